#include "platform/test_mode.h"

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace test_mode {
namespace {

struct Answer {
    QString kind;  // lower case
    QString value;
    // Where the line ends in the file (the byte after its line break).
    qint64 end = -1;
};

struct Script {
    bool loaded = false;
    QString path;
    QList<Answer> answers;
    // Followed scripts: the bytes of the file taken so far, every one of
    // them part of a complete line.
    qint64 taken = 0;
};

QMutex g_mutex;
Script g_script;

// A script read whole: the byte after the last command taken by the program
// that started this one.
constexpr const char* k_commands_from = "JACKETEER_TEST_COMMANDS_FROM";

// Whether this program follows its script, and from which byte of it:
// -1 before the first look.
QMutex g_follow_mutex;
int g_follow = -1;
qint64 g_follow_from = 0;

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

void add_line(QString line, qint64 end)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
        return;
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return;
    QString value = line.mid(colon + 1);
    if (value.startsWith(' '))
        value.remove(0, 1);
    g_script.answers.append({line.left(colon).trimmed().toLower(), value, end});
}

qint64 follow_from()
{
    QMutexLocker lock(&g_follow_mutex);
    return g_follow_from;
}

// A followed script takes the complete lines written after the ones it has
// taken; a line still being written waits for its line break.
void take_new_lines()
{
    QFile f(g_script.path);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= g_script.taken || !f.seek(g_script.taken))
        return;
    const QByteArray more = f.readAll();
    qsizetype start = 0;
    for (qsizetype brk = more.indexOf('\n'); brk >= 0; brk = more.indexOf('\n', start)) {
        add_line(QString::fromUtf8(more.mid(start, brk - start)), g_script.taken + brk + 1);
        start = brk + 1;
    }
    g_script.taken += start;
}

void load_locked()
{
    const QString path = env("JACKETEER_TEST_SCRIPT");
    if (g_script.loaded && g_script.path == path) {
        if (following() && !path.isEmpty())
            take_new_lines();
        return;
    }
    g_script = Script{};
    g_script.loaded = true;
    g_script.path = path;
    if (path.isEmpty())
        return;
    if (following()) {
        g_script.taken = follow_from();
        take_new_lines();
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A program started by one that ran commands of this script (Freshen,
    // to which the program hands over as it ends) runs only the commands
    // after the last one taken there: run again, a "grab" would overwrite
    // that program's picture with its own.
    bool number = false;
    const qint64 commands_from = qgetenv(k_commands_from).toLongLong(&number);
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype brk = all.indexOf('\n', start);
        if (brk < 0)
            brk = all.size();
        const qint64 end = brk + 1;
        const qsizetype before = g_script.answers.size();
        add_line(QString::fromUtf8(all.mid(start, brk - start)), end);
        if (number && end <= commands_from && g_script.answers.size() > before &&
            g_script.answers.last().kind == QLatin1String("do"))
            g_script.answers.removeLast();
        start = brk + 1;
    }
}

}  // namespace

bool active()
{
    return !qgetenv("JACKETEER_TEST_SCRIPT").isEmpty();
}

bool real_dialogs()
{
    return active() && qgetenv("JACKETEER_REAL_DIALOGS") == "1";
}

bool following()
{
    QMutexLocker lock(&g_follow_mutex);
    if (g_follow < 0) {
        const QByteArray value = qgetenv("JACKETEER_TEST_FOLLOW");
        bool number = false;
        const qint64 from = value.startsWith("from:") ? value.mid(5).toLongLong(&number) : 0;
        g_follow = active() && (value == "1" || (number && from >= 0)) ? 1 : 0;
        g_follow_from = g_follow ? from : 0;
    }
    return g_follow == 1;
}

void log(const QString& kind, const QString& text)
{
    const QString path = env("JACKETEER_TEST_LOG");
    if (path.isEmpty())
        return;
    QMutexLocker lock(&g_mutex);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString one_line = text;
    one_line.replace("\r\n", "\\n").replace('\n', "\\n").replace('\r', "\\n");
    f.write((kind + ": " + one_line + "\n").toUtf8());
}

QStringList log_lines()
{
    const QString path = env("JACKETEER_TEST_LOG");
    if (path.isEmpty())
        return {};
    QMutexLocker lock(&g_mutex);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Every entry ends with its line break: a last piece without one is an
    // entry another program is still writing, not yet a line.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    lines.removeLast();
    return lines;
}

std::optional<QString> next_answer(const QString& kind)
{
    QMutexLocker lock(&g_mutex);
    load_locked();
    const QString k = kind.toLower();
    for (int i = 0; i < g_script.answers.size(); ++i) {
        if (g_script.answers[i].kind == k) {
            const Answer a = g_script.answers.takeAt(i);
            // A program started from now on (Freshen, to which the program
            // hands over as it ends) follows the script from the line after
            // this command: the commands after it are its own.
            if (k == QLatin1String("do") && a.end >= 0) {
                if (following())
                    qputenv("JACKETEER_TEST_FOLLOW", "from:" + QByteArray::number(a.end));
                else
                    qputenv(k_commands_from, QByteArray::number(a.end));
            }
            return a.value;
        }
    }
    return std::nullopt;
}

bool has_answer(const QString& kind)
{
    QMutexLocker lock(&g_mutex);
    load_locked();
    const QString k = kind.toLower();
    return std::any_of(g_script.answers.cbegin(), g_script.answers.cend(),
                       [&k](const Answer& a) { return a.kind == k; });
}

void reset()
{
    QMutexLocker lock(&g_mutex);
    g_script = Script{};
    qunsetenv(k_commands_from);
    QMutexLocker follow_lock(&g_follow_mutex);
    g_follow = -1;
}

}  // namespace test_mode
