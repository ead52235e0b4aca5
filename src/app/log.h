#pragma once
// The program's log: numbered lines in the main window's log list. A line is
// added only when its level is within the Logging_Level setting (-1 nothing,
// 0 minimal, 1 extended, 2 extensive, 3 everything); the numbers have no
// gaps. The log lives for the run only; nothing is written to a file (the
// scripted test mode copies each line to the test log).

#include <QString>

#include <functional>

// Number of lines added since the start, which is also the number of the
// newest line.
extern int log_counter;

// Adds a line when level <= Logging_Level. Control characters in the text
// (a name read from a damaged or binary file) are shown escaped, as by
// escape_controls.
void add_log(const QString& text, int level);

// text with every control character written out: tab, line feed and
// carriage return as \t, \n and \r, any other (C0, DEL, C1) as \xNN; all
// else as it is.
QString escape_controls(const QString& text);

// Where the lines go: the main window's list (number, text). Without a sink
// the lines are only counted.
using LogSink = std::function<void(int number, const QString& text)>;
void set_log_sink(LogSink sink);
