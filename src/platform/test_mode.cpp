#include "platform/test_mode.h"

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace test_mode {
namespace {

struct Script {
    bool loaded = false;
    QString path;
    QList<QPair<QString, QString>> answers;  // kind (lower case), value
    // Followed scripts: the bytes of the file taken so far, every one of
    // them part of a complete line.
    qint64 taken = 0;
};

QMutex g_mutex;
Script g_script;

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

void add_line(QString line)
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
    g_script.answers.append({line.left(colon).trimmed().toLower(), value});
}

// A followed script takes the complete lines written after the ones it has
// taken; a line still being written waits for its line break.
void take_new_lines()
{
    QFile f(g_script.path);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= g_script.taken || !f.seek(g_script.taken))
        return;
    const QByteArray more = f.readAll();
    const qsizetype end = more.lastIndexOf('\n');
    if (end < 0)
        return;
    g_script.taken += end + 1;
    const QStringList lines = QString::fromUtf8(more.left(end)).split('\n');
    for (const QString& line : lines)
        add_line(line);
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
        take_new_lines();
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (const QString& line : lines)
        add_line(line);
}

}  // namespace

bool active()
{
    return !qgetenv("JACKETEER_TEST_SCRIPT").isEmpty();
}

bool following()
{
    return active() && qgetenv("JACKETEER_TEST_FOLLOW") == "1";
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

void log_service(const char* what)
{
    log(QStringLiteral("service"), QString::fromLatin1(what));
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
        if (g_script.answers[i].first == k) {
            const QString v = g_script.answers[i].second;
            g_script.answers.removeAt(i);
            return v;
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
                       [&k](const QPair<QString, QString>& a) { return a.first == k; });
}

void reset()
{
    QMutexLocker lock(&g_mutex);
    g_script = Script{};
}

}  // namespace test_mode
