#include "scripted/script_runner.h"

#include "platform/gui/input_barrier.h"

#include "platform/atomic_file.h"
#include "scripted/dialog_answers.h"
#include "scripted/screen_targets.h"
#include "platform/gui/text_widths.h"
#include "scripted/script_verbs.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

constexpr int k_wait_poll_ms = 50;
// How often a running command is checked for a modal dialog it opened.
constexpr int k_modal_poll_ms = 50;
// How often a followed script is read again once its commands ran out.
constexpr int k_follow_poll_ms = 50;

}  // namespace

ScriptRunner::ScriptRunner(QObject* parent) : QObject(parent)
{
    m_wait_timer.setInterval(k_wait_poll_ms);
    connect(&m_wait_timer, &QTimer::timeout, this, [this] { check_wait(); });
    // "report widths STEP": every text on the screen that does not fit its
    // place (text_widths.h), in any program that runs a script.
    script_verbs::add_verb(QStringLiteral("report widths"), [](const QStringList&, const QString& command) {
        report_text_widths(command.section(' ', 2));
    });
    // "report targets": what a user can click now (screen_targets.h).
    screen_targets::register_verbs();
    // "answer-file-dialog NAME", "answer-message TEXT" ...: the real dialogs
    // answered through their widgets (dialog_answers.h).
    dialog_answers::register_verbs();
    // "mark TEXT": a line the script's writer waits for, to know that every
    // command before it has run.
    script_verbs::add_verb(QStringLiteral("mark"), [](const QStringList&, const QString& command) {
        test_mode::log(QStringLiteral("mark"), command.section(' ', 1));
    });
    // "disk-full BYTES": every whole-file write from now on has room for
    // BYTES bytes and then fails as on a full disk; "disk-full off" ends it.
    script_verbs::add_verb(QStringLiteral("disk-full"), [](const QStringList& words, const QString&) {
        bool number = false;
        const qint64 room = words.value(1).toLongLong(&number);
        set_atomic_write_room(number && room >= 0 ? room : -1);
        test_mode::log(QStringLiteral("disk-full"),
                       number && room >= 0 ? QString::number(room) : QStringLiteral("off"));
    });
}

void ScriptRunner::start()
{
    m_finished = false;
    schedule_next();
}

void ScriptRunner::schedule_next()
{
    QTimer::singleShot(0, this, [this] { run_next(); });
}

void ScriptRunner::run_next()
{
    // The writer of a followed script sends a user's input through the
    // window system, then appends the commands that look at its effect: the
    // barrier brings that input in before they run. The
    // input may open a modal dialog, which then takes the commands over.
    if (test_mode::following() && test_mode::has_answer(QStringLiteral("do")) &&
        step_hands_over([] { bring_in_sent_input(); }))
        return;
    const std::optional<QString> command = test_mode::next_answer(QStringLiteral("do"));
    if (!command) {
        if (test_mode::following())
            QTimer::singleShot(k_follow_poll_ms, this, [this] { run_next(); });
        else
            m_finished = true;
        return;
    }
    if (command->section(' ', 0, 0) == QLatin1String("wait-log"))
        start_wait(*command);
    else if (!step_hands_over([&command] { script_verbs::run_command(*command); }))
        schedule_next();
}

bool ScriptRunner::step_hands_over(const std::function<void()>& step)
{
    // A step may open a modal dialog and sit in its event loop until the
    // dialog closes; the next command then has to run inside that loop.
    bool handed_over = false;
    const QPointer<QWidget> modal_before = QApplication::activeModalWidget();
    QTimer modal_watch;
    modal_watch.setInterval(k_modal_poll_ms);
    connect(&modal_watch, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modal_before) {
            handed_over = true;
            modal_watch.stop();
            schedule_next();
        }
    });
    modal_watch.start();
    // The step may end the program and take the main window, and this
    // runner with it, away.
    const QPointer<ScriptRunner> self(this);
    step();
    if (!self)
        return true;
    modal_watch.stop();
    return handed_over;
}

void ScriptRunner::start_wait(const QString& command)
{
    // "wait-log SECONDS PREFIX": the prefix is everything after the blank
    // that ends the number, blanks included.
    const QString arguments = command.section(' ', 1);
    const qsizetype blank = arguments.indexOf(' ');
    bool number = false;
    const double seconds = arguments.left(blank).toDouble(&number);
    const QString prefix = blank < 0 ? QString() : arguments.mid(blank + 1);
    if (!number || !std::isfinite(seconds) || seconds < 0 || prefix.isEmpty()) {
        test_mode::log(QStringLiteral("do"), QStringLiteral("wait-log: expects SECONDS PREFIX: ") + command);
        schedule_next();
        return;
    }
    m_wait_prefix = prefix;
    m_wait_ms = static_cast<qint64>(seconds * 1000);
    m_wait_clock.start();
    m_wait_timer.start();
    check_wait();
}

void ScriptRunner::check_wait()
{
    const QStringList lines = test_mode::log_lines();
    for (qsizetype i = m_last_match + 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(m_wait_prefix)) {
            m_last_match = i;
            m_lines_read = lines.size();
            m_wait_timer.stop();
            // A test writes its line after it has sent input through the
            // window system (a drag of the X test hand): the input may still
            // wait in this program's queue. The barrier brings everything
            // sent before it in, so the next command sees the input's effect.
            bring_in_sent_input();
            schedule_next();
            return;
        }
    }
    if (lines.size() > m_lines_read) {
        test_mode::log(
            QStringLiteral("wait-log"),
            QStringLiteral("%1 lines, none after the last match starts with %2").arg(lines.size()).arg(m_wait_prefix));
        // The line just written is no news for the next reading.
        m_lines_read = lines.size() + 1;
    }
    if (m_wait_clock.elapsed() >= m_wait_ms) {
        m_wait_timer.stop();
        test_mode::log(QStringLiteral("wait-timeout"), m_wait_prefix);
        schedule_next();
    }
}
