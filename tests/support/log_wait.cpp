/*
 * Waits on a log by reading the whole file, handing its lines to a test and sleeping on an inotify
 * watch of its folder until an entry with the file's name changes. The watch belongs to a single
 * wait_for_lines call; wait_for_line is that same wait with a prefix test built on
 * index_of_prefix. The prefix helpers work on lines already read and touch no file.
 */
#include "support/log_wait.h"

#include "support/file_contents.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The longest sleep between two looks when no change is reported.
constexpr qint64 k_look_anyway_ms = 1000;

// An inotify watch on a folder, closed with the object.
class FolderWatch {
public:
    explicit FolderWatch(const QString& folder)
    {
        // Non-blocking, because drain_names reads until the queue is empty; a blocking read would
        // hang there past the deadline.
        m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        // The folder is watched, not the file, so the wait can begin before the file exists and
        // also notices one moved into place.
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                             IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Sleeps until an entry named name changes or wait_ms pass.
    void wait(const QByteArray& name, qint64 wait_ms)
    {
        if (m_fd < 0) {
            // No watch to be had: a plain tick.
            ::usleep(static_cast<useconds_t>(std::min<qint64>(wait_ms, 20) * 1000));
            return;
        }
        QDeadlineTimer deadline(wait_ms);
        while (!deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(deadline.remainingTime()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return;
            // Changes to other files in the folder wake poll too. Their events are read away and
            // the loop sleeps on for what is left of the time.
            if (drain_names().contains(name))
                return;
        }
    }

private:
    // The names of the entries in the events read now.
    QList<QByteArray> drain_names()
    {
        QList<QByteArray> names;
        // Large enough for the longest event: 16 bytes of header and a name of up to 256 bytes
        // with its NUL.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return names;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names << QByteArray(event->name);
                // len counts the NUL padding behind the name, so the step uses it and not the
                // name's own length.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int m_fd = -1;
};

}  // namespace

bool wait_for_lines(const QString& path, const std::function<bool(const QStringList&)>& done, int timeout_ms)
{
    const QFileInfo info(path);
    // The watch is set before the first look, so that no change after that
    // look goes unnoticed.
    FolderWatch watch(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    const QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        // Looking before checking the deadline gives a timeout of 0 one look, and lets a change
        // during the last sleep still count.
        if (done(read_lines(path)))
            return true;
        if (deadline.hasExpired())
            return false;
        // With 2500 ms left this sleeps at most 1000, with 300 left at most 300.
        watch.wait(name, std::min(deadline.remainingTime(), k_look_anyway_ms));
    }
}

bool wait_for_line(const QString& path, const QString& prefix, int timeout_ms)
{
    return wait_for_lines(
        path, [&](const QStringList& lines) { return index_of_prefix(lines, prefix) >= 0; }, timeout_ms);
}

int index_of_prefix(const QStringList& lines, const QString& prefix, int from)
{
    for (int i = std::max(0, from); i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}

QStringList lines_with_prefix(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

int count_with_prefix(const QStringList& lines, const QString& prefix)
{
    return static_cast<int>(lines_with_prefix(lines, prefix).size());
}
