#pragma once
// The program's entry: one instance per installation, the Common Files
// folder, the main window and the whole start-up behind the splash.

#include <QString>

// Path of the Common Files folder as the start found it.
extern QString common_files_path;

// Runs the start-up; returns false when another instance runs (after a
// message saying so) or the start cannot go on; the process then ends.
// command_line is the text after the program's name.
bool start_program(const QString& command_line);

// The command line the classic way: the arguments after the program's name
// joined by blanks.
QString command_line_text(const QStringList& arguments);
