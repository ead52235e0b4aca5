#include "platform/file_dialogs.h"

#include "platform/test_mode.h"

#include <QDir>
#include <QFileInfo>

namespace {
FileDialogs* g_file_dialogs = nullptr;
}

QString qt_filter(const DialogFilter& f)
{
    QStringList patterns;
    for (const QString& p : f.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        // "*.*" is the classic "all files"; here it would pass over every
        // name without a dot.
        patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    const QString list = patterns.join(QLatin1Char(' '));
    // Qt reads the patterns from the parentheses at the end of a filter,
    // separated by blanks. A description that already ends in its patterns
    // keeps its wording with them in Qt's form; any other gets them added.
    const QString own = QLatin1Char('(') + f.patterns + QLatin1Char(')');
    if (f.description.endsWith(own))
        return f.description.chopped(own.size()) + QLatin1Char('(') + list + QLatin1Char(')');
    return f.description + QStringLiteral(" (") + list + QLatin1Char(')');
}

QString dialog_filter_text(const QList<DialogFilter>& filters)
{
    QStringList parts;
    for (const DialogFilter& f : filters)
        parts << qt_filter(f);
    return parts.join(QStringLiteral(";;"));
}

QList<DialogFilter> classic_filters(const QString& classic)
{
    QList<DialogFilter> filters;
    if (classic.isEmpty())
        return filters;
    const QStringList pieces = classic.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        filters.append({pieces.at(i), pieces.at(i + 1)});
    return filters;
}

QString qt_filter(const QString& classic)
{
    return dialog_filter_text(classic_filters(classic));
}

QStringList dialog_filter_list(const QString& filter)
{
    return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

QString filter_default_suffix(const QString& filter)
{
    // The patterns are the blank-separated list in the parentheses that
    // end the filter; a filter without them is a pattern list itself.
    QString patterns = filter.trimmed();
    if (patterns.endsWith(QLatin1Char(')'))) {
        const qsizetype open = patterns.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            patterns = patterns.mid(open + 1, patterns.size() - open - 2);
    }
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString ending = first.mid(2);
    for (const QChar c : {QLatin1Char('*'), QLatin1Char('?'), QLatin1Char('['), QLatin1Char(']')})
        if (ending.contains(c))
            return {};
    return ending;
}

QString with_filter_ending(const QString& path, const QString& filter)
{
    const QString ending = filter_default_suffix(filter);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (ending.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('.')) || QFileInfo(path).isDir())
        return path;
    return path + QLatin1Char('.') + ending;
}

QString dialog_start_folder(const FileDialogRequest& request)
{
    if (!request.initial_dir.isEmpty() && QFileInfo(request.initial_dir).isDir())
        return request.initial_dir;
    return QDir::homePath();
}

std::optional<QString> ScriptedFileDialogs::answer(const char* kind, const FileDialogRequest& request,
                                                   int* filter_number)
{
    m_requests.append(request);
    // Where a real dialog would open; before the dialog's own line, which
    // the lines of its answer follow.
    test_mode::log(QString::fromLatin1(kind) + "-dialog-folder", dialog_start_folder(request));
    test_mode::log(QString::fromLatin1(kind) + "-dialog", request.title);
    std::optional<QString> a;
    if (!m_answers.isEmpty()) {
        const Queued q = m_answers.takeFirst();
        a = q.answer;
        if (filter_number)
            *filter_number = q.filter_number;
    } else {
        // Each save dialog takes the next "save_filter:" line there is.
        if (filter_number)
            if (auto scripted = test_mode::next_answer(QString::fromLatin1(kind) + "_filter"))
                *filter_number = scripted->trimmed().toInt();
        if (auto scripted = test_mode::next_answer(QString::fromLatin1(kind)))
            a = scripted->isEmpty() ? std::nullopt : std::optional<QString>(*scripted);
    }
    return a;
}

std::optional<QString> ScriptedFileDialogs::open_file(const FileDialogRequest& request)
{
    return answer("open", request);
}

std::optional<QString> ScriptedFileDialogs::save_file(const FileDialogRequest& request, QString* chosen_filter)
{
    int number = 0;
    std::optional<QString> path = answer("save", request, &number);
    const QStringList filters = dialog_filter_list(request.filter);
    QString filter = request.selected_filter.isEmpty() ? filters.value(0) : request.selected_filter;
    if (number >= 1 && number <= filters.size())
        filter = filters.at(number - 1);
    if (!path)
        return path;
    test_mode::log("save-filter", filter);
    if (chosen_filter)
        *chosen_filter = filter;
    return with_filter_ending(*path, filter);
}

std::optional<QString> ScriptedFileDialogs::choose_folder(const FileDialogRequest& request)
{
    return answer("folder", request);
}

FileDialogs& file_dialogs()
{
    static ScriptedFileDialogs fallback;
    return g_file_dialogs ? *g_file_dialogs : fallback;
}

void set_file_dialogs(FileDialogs* d)
{
    g_file_dialogs = d;
}
