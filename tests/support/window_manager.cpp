/*
 * Runs openbox as a child process of the test and talks to the X display it manages. The
 * constructor does all the waiting and leaves its result in the ready, missing and why fields, so
 * a caller looks at those before relying on the window manager. Pausing and resuming work by
 * signals to that same process, which the destructor has to take into account. The two free
 * functions need no WindowManager object: one sends a request over a short-lived X connection of
 * its own, the other reads a window's geometry from the text xwininfo prints.
 */
#include "support/window_manager.h"

#include "support/log_wait.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <optional>

#include <dlfcn.h>
#include <sys/types.h>

namespace {

// How long openbox may take to manage the screen: a minute, for a two-core
// machine under a full build.
constexpr int k_wm_start_wait_ms = 60000;

// The X event of a client message, laid out as Xlib's XClientMessageEvent
// in its 192-byte XEvent (a union padded to 24 longs).
struct ClientMessageEvent {
    int type;
    unsigned long serial;
    int send_event;
    void* display;
    unsigned long window;
    unsigned long message_type;
    int format;
    long data[5];
};
union XEventBytes {
    ClientMessageEvent message;
    long pad[24];
};

constexpr int k_client_message = 33;
constexpr long k_substructure_notify_mask = 1L << 19;
constexpr long k_substructure_redirect_mask = 1L << 20;
// _NET_WM_STATE's actions, and the source of a request made by a user.
constexpr long k_state_remove = 0;
constexpr long k_state_add = 1;
constexpr long k_source_user = 2;

using OpenDisplayCall = void* (*)(const char*);
using CloseDisplayCall = int (*)(void*);
using InternAtomCall = unsigned long (*)(void*, const char*, int);
using DefaultRootWindowCall = unsigned long (*)(void*);
using SendEventCall = int (*)(void*, unsigned long, int, long, void*);
using SyncCall = int (*)(void*, int);

}  // namespace

// Each early return leaves m_ready false. A missing program also sets m_missing, so that a caller
// can tell it from a start that failed.
WindowManager::WindowManager(const QString& display)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) {
        m_missing = true;
        m_why = QStringLiteral("openbox is not installed");
        return;
    }
    if (!m_home.isValid()) {
        m_why = QStringLiteral("no folder for the window manager's home");
        return;
    }
    // The folder is new for each object, so a line in this file can only come from the openbox
    // started below.
    const QString ready_file = m_home.path() + QStringLiteral("/started");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/cache"));
    m_process.setProcessEnvironment(env);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // With stderr merged into stdout, the readAll in the failure text below holds both.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // openbox runs its start-up command once it manages the screen; the
    // line it writes is what the test waits for.
    m_process.start(program, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                              QStringLiteral("sh -c 'echo openbox: managing >> %1'").arg(ready_file)});
    // This wait and the one for the start-up line each get the full limit, so the constructor can
    // take longer than one minute.
    if (!m_process.waitForStarted(k_wm_start_wait_ms)) {
        m_why = program + " did not start: " + m_process.errorString();
        return;
    }
    m_ready = wait_for_lines(
        ready_file,
        [this](const QStringList& lines) {
        return index_of_prefix(lines, QStringLiteral("openbox: managing")) >= 0 ||
               m_process.state() == QProcess::NotRunning;
        },
        k_wm_start_wait_ms);
    // The wait also ends when openbox has exited, so its success alone does not prove a running
    // window manager.
    m_ready = m_ready && m_process.state() == QProcess::Running;
    if (!m_ready)
        m_why = QStringLiteral("openbox did not come up within %1 s; it wrote: %2")
                    .arg(k_wm_start_wait_ms / 1000)
                    .arg(QString::fromLocal8Bit(m_process.readAll()).trimmed());
}

WindowManager::~WindowManager()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A process stopped by pause() does not act on SIGTERM until it is continued; without this the
    // wait below would run its full 10 seconds and end in a kill.
    resume();
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void WindowManager::pause()
{
    // QProcess gives 0 as the id of a process that is not running, and kill with 0 signals the
    // caller's whole process group: the test itself.
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void WindowManager::resume()
{
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

bool x_request_maximised(const QString& display, const QString& window_id, bool maximised)
{
    bool id_ok = false;
    // Base 16 accepts the "0x" prefix: "0x1a" gives 26.
    const unsigned long window = window_id.toULong(&id_ok, 16);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!id_ok || !x11)
        return false;
    const auto open = reinterpret_cast<OpenDisplayCall>(dlsym(x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplayCall>(dlsym(x11, "XCloseDisplay"));
    const auto intern = reinterpret_cast<InternAtomCall>(dlsym(x11, "XInternAtom"));
    const auto root_of = reinterpret_cast<DefaultRootWindowCall>(dlsym(x11, "XDefaultRootWindow"));
    const auto send = reinterpret_cast<SendEventCall>(dlsym(x11, "XSendEvent"));
    const auto sync = reinterpret_cast<SyncCall>(dlsym(x11, "XSync"));
    bool sent = false;
    // One symbol not found leaves d null, which skips the request and returns false.
    void* d = (open && close && intern && root_of && send && sync) ? open(display.toLocal8Bit().constData()) : nullptr;
    if (d) {
        XEventBytes event{};
        event.message.type = k_client_message;
        event.message.send_event = 1;
        event.message.display = d;
        event.message.window = window;
        event.message.message_type = intern(d, "_NET_WM_STATE", 0);
        event.message.format = 32;
        event.message.data[0] = maximised ? k_state_add : k_state_remove;
        // Both directions travel in one message, so the window manager gets a single request for
        // the whole change.
        event.message.data[1] = static_cast<long>(intern(d, "_NET_WM_STATE_MAXIMIZED_VERT", 0));
        event.message.data[2] = static_cast<long>(intern(d, "_NET_WM_STATE_MAXIMIZED_HORZ", 0));
        event.message.data[3] = k_source_user;
        // Window managers listen on the root window with these masks. A nonzero result says that
        // the event was sent, not that anyone acted on it.
        sent = send(d, root_of(d), 0, k_substructure_redirect_mask | k_substructure_notify_mask, &event) != 0;
        // Flushes the request and waits until the server has processed it, before the connection
        // closes.
        sync(d, 0);
        close(d);
    }
    dlclose(x11);
    return sent;
}

QRect x_window_rect(const QString& display, const QString& window_id)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window_id});
    // Also false when xwininfo could not be started.
    if (!p.waitForFinished(10000))
        return {};
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const auto number = [&text](const char* label) {
        // The match is case-sensitive, so "Width" passes over "Border width". The sign is optional
        // because a window can lie partly off the screen: "Absolute upper-left X:  -5" gives -5.
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(text);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = number("Absolute upper-left X");
    const auto y = number("Absolute upper-left Y");
    const auto w = number("Width");
    const auto h = number("Height");
    // Tests for a missing value, not for zero: a window at 0,0 is a valid answer.
    if (!x || !y || !w || !h)
        return {};
    return QRect(*x, *y, *w, *h);
}
