/*
 * Keeps one table from verb name to handler and finds a command's handler by its leading words.
 * Names and commands are both split at blanks and rejoined with single ones, so extra blanks never
 * prevent a match.
 */
#include "scripted/script_verbs.h"

#include "platform/test_mode.h"

#include <QHash>

namespace script_verbs {
namespace {

QHash<QString, VerbHandler>& verbs()
{
    static QHash<QString, VerbHandler> table;
    return table;
}

}  // namespace

void add_verb(const QString& name, const VerbHandler& handler)
{
    const QString key = name.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    if (key.isEmpty() || !handler)
        return;
    verbs().insert(key, handler);
}

bool run_command(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Longest name first: with "report" and "report widths" both added, "report widths a" tries
    // three words, then two, and stops there.
    for (qsizetype n = words.size(); n > 0; --n) {
        const auto found = verbs().constFind(words.first(n).join(QLatin1Char(' ')));
        if (found == verbs().constEnd())
            continue;
        // A copy: the handler may add verbs, which can move the table's
        // entries.
        const VerbHandler handler = found.value();
        handler(words, command);
        return true;
    }
    test_mode::log(QStringLiteral("do"), QStringLiteral("unknown verb: ") + command);
    return false;
}

void clear_verbs()
{
    verbs().clear();
}

}  // namespace script_verbs
