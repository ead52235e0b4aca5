#pragma once
// Scripted mode for end-to-end tests of the real programs.
//
// JACKETEER_TEST_SCRIPT names a text file of answers, one per line, written
// "kind: value" ("message: Cancel", "input: My title", "open: /tmp/a.jpg",
// "save:" for a cancelled dialog). Blank lines and lines starting with "#"
// are skipped. Each prompt or dialog takes the first unused answer of its
// kind; with none left it takes its default (OK, cancel, no file).
//
// A running main program also takes "do: ..." lines as commands once its
// start-up is complete (scripted/script_verbs.h), one at a time from its
// event loop; "do: wait-log SECONDS PREFIX" holds the next one back until
// the log has a line starting with PREFIX (scripted/script_runner.h). The
// programs' mains start the scripted mode's library for this
// (scripted/scripted_mode.h).
//
// With JACKETEER_TEST_FOLLOW=1 as well, the script is followed while the
// program runs: complete lines (ending in a line break) appended to the file
// are taken as if they had stood there from the start, answers and "do:"
// commands alike, and the runner of the commands waits for more instead of
// ending when it runs out. A program it starts follows the script from the
// line after the command that was taken last (the variable then reads
// "from:BYTE"): when the program hands over to Freshen as it ends, Freshen
// runs the commands written after the one that started it, and none twice.
// A script that is not followed is read whole by every program, but a
// program started after commands were taken runs only the commands after
// the last of them (JACKETEER_TEST_COMMANDS_FROM=BYTE); it takes answers of
// the other kinds from the whole script, as the program that started it.
//
// With JACKETEER_REAL_DIALOGS=1 as well, the programs keep their real
// message boxes, input boxes, file and colour dialogs (platform/gui/
// gui_seams.h); the script's answers of those kinds are then not used, and
// the dialogs are answered through their widgets (the "answer-..." verbs of
// scripted/dialog_answers.h, or real pointer input).
//
// JACKETEER_TEST_LOG names a file to which every prompt text, start-up stage,
// program start and opened address is appended as "kind: text", one line
// each, flushed at once so a test can read it while the program runs.

#include <QString>
#include <QStringList>

#include <optional>

namespace test_mode {

// True when JACKETEER_TEST_SCRIPT is set: no real window may wait for a person.
bool active();

// True when the real dialogs are kept (JACKETEER_REAL_DIALOGS=1 in test
// mode).
bool real_dialogs();

// True when the script is followed (JACKETEER_TEST_FOLLOW "1" or "from:N"
// in test mode, as it was when this program first looked).
bool following();

// Appends "kind: text" to the test log, when one is named. Line breaks in
// text are written as "\n" so each entry stays on one line.
void log(const QString& kind, const QString& text);

// The lines of the test log written so far, by this process and by the
// programs it started; empty when no log is named or it cannot be read.
QStringList log_lines();

// The next unused scripted answer of that kind.
std::optional<QString> next_answer(const QString& kind);

// Whether an unused answer of that kind is there (a followed script read
// again first); nothing is used up.
bool has_answer(const QString& kind);

// Forgets the loaded script and its consumed answers, and whether it is
// followed (tests that change the environment between cases).
void reset();

}  // namespace test_mode
