/*
 * Keeps one handler per dialog kind in a shared table that install edits and answer consults
 * before running the handler synchronously.
 */
#include "platform/gui/scripted_dialogs.h"

#include <QHash>
#include <QString>
#include <QWidget>

namespace scripted_dialogs {

namespace {

QHash<QString, handler>& handlers()
{
    // Built on first use, so install works even during static initialization.
    static QHash<QString, handler> table;
    return table;
}

}  // namespace

void install(const QString& kind, const handler& answer)
{
    // Inserting replaces any earlier handler of that kind.
    if (answer)
        handlers().insert(kind, answer);
    else
        handlers().remove(kind);
}

bool answer(const QString& kind, QWidget& dialog)
{
    const auto found = handlers().constFind(kind);
    if (found == handlers().cend())
        return false;
    // A copy: the handler may install others while it runs.
    const handler run = found.value();
    dialog.show();
    run(dialog);
    return true;
}

}  // namespace scripted_dialogs
