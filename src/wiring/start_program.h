#pragma once
// The program's entry: one instance per installation, the Common Files
// folder, the main window and the whole start-up behind the splash.

#include <QString>

// Path of the Common Files folder as the start found it.
extern QString common_files_path;

// What the program's main decides for this start.
struct StartChoices {
    // A first start without a stored language lets the user choose one in
    // the chooser window; off, the built-in chooser takes the script's
    // answer or the first listed language (a run nobody watches).
    bool language_window = true;
    // The test log learns when the main window is first painted
    // ("painted: frm_main") and every picture buffer a reader is about to
    // make ("picture buffer: W x H"): what the user waited for and what a
    // file cost, seen from outside the program.
    bool trace_to_test_log = false;
};

// Runs the start-up; returns false when another instance runs (after a
// message saying so) or the start cannot go on; the process then ends.
// command_line is the text after the program's name.
bool start_program(const QString& command_line, const StartChoices& choices = {});

// The command line the classic way: the arguments after the program's name
// joined by blanks.
QString command_line_text(const QStringList& arguments);
