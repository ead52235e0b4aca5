#pragma once
// The scripted test mode of a program (platform/test_mode.h): the verb
// table of its "do:" commands (script_verbs.h), the runner that takes them
// from the script (script_runner.h), the verbs that answer the real dialogs
// (dialog_answers.h) and report what a user can click (screen_targets.h).
//
// A program's main starts it when test_mode::active(); the programs'
// libraries never link this one: what a verb reads of a window the window
// gives through Qt's object tree or a small read-only interface of its own.

namespace scripted {

// Starts the scripted mode of the main program: its verbs, and the
// commands of the script, which run one at a time from the event loop once
// the program is ready (platform/program_ready.h), by a runner that lives
// on the window that said so.
void start();

// The same for Freshen, whose commands drive its update wizard
// (widget_verbs.h, wizard_verbs.h).
void start_freshen();

// The commands of the script, run one at a time from the event loop once
// the program is ready, by a runner on the window that said so (the part
// both starts share).
void run_when_ready();

}  // namespace scripted
