#pragma once
// Runs the "do:" commands of the test script (platform/test_mode.h) one at a
// time from the event loop: after each command control goes back to the
// event loop before the next one starts, so that timers (transfer polls,
// the download timers of the library) run between commands as they would
// between a user's clicks.
//
// Most commands are verbs of the verb table (script_verbs.h). One
// belongs to the runner itself, because only the runner can hold the next
// command back while the event loop goes on:
//
//   wait-log SECONDS PREFIX
//       waits until the test log holds a line that starts with PREFIX (the
//       rest of the command, blanks included) after the line the previous
//       wait-log matched; the first wait-log looks at the whole log. The log
//       is read again every 50 ms. A reading that finds more lines than
//       the one before it and none of them the awaited one writes
//       "wait-log: N lines, none after the last match starts with PREFIX"
//       (N: the lines it read), so that a test sees which lines the wait
//       has looked at. When SECONDS (a decimal number) pass without such a
//       line, it writes "wait-timeout: PREFIX" to the test log and the
//       commands go on; a later wait then still searches after the last
//       line that was matched.
//
// A followed script (JACKETEER_TEST_FOLLOW) has no end: out of commands, the
// runner reads the file again every 50 ms and runs what was appended.
//
// "mark TEXT" writes "mark: TEXT" to the test log.
//
// A command that opens a modal dialog returns only when the dialog closes:
// once a new modal dialog shows, the commands after it run while it is open
// (so that "press" can answer it), and nothing more is started when the
// command that opened it finally returns.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class ScriptRunner : public QObject {
public:
    explicit ScriptRunner(QObject* parent = nullptr);

    // Starts the commands from the event loop; no command runs before the
    // caller returns to it.
    void start();

    // True once every command of the script has been started; never for a
    // followed script.
    bool finished() const { return m_finished; }

private:
    void schedule_next();
    void run_next();
    // Runs the step; true when it handed the commands over (it opened a
    // modal dialog, whose loop runs the next ones) or took the runner away.
    bool step_hands_over(const std::function<void()>& step);
    void start_wait(const QString& command);
    void check_wait();

    bool m_finished = false;
    // The log line the last wait-log matched; -1 before any match.
    qsizetype m_last_match = -1;
    // How many lines the last reading found, the runner's own line counted.
    qsizetype m_lines_read = 0;
    QTimer m_wait_timer;
    QElapsedTimer m_wait_clock;
    qint64 m_wait_ms = 0;
    QString m_wait_prefix;
};
