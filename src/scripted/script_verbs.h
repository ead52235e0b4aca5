#pragma once
// The commands of the scripted test mode: each "do: ..." line of the test
// script (test_mode.h) is one command, a verb followed by its words,
// separated by blanks ("do: menu mnu_file_exit", "do: report panes").
//
// Each part of the program adds the verbs it answers for when it starts, so
// the commands reach the windows without the main window knowing them all.
// A verb name is one or more words ("drop", "report printer"); a command
// runs the verb whose name matches the most leading words, so "report
// panes" and "report printer" can belong to different parts.
//
// Adding a verb under a name that is taken replaces the old handler: a
// window made afresh (a new main window, the cover services installed
// again) takes its verbs over from the one before.
//
// Used from the GUI thread only, like the windows the handlers drive.

#include <QString>
#include <QStringList>

#include <functional>

namespace script_verbs {

// words: every word of the command, the verb's own words first; command:
// the whole command text, for verbs whose last argument may hold blanks.
using VerbHandler = std::function<void(const QStringList& words, const QString& command)>;

// Adds (or replaces) the verb name; blanks inside the name are normalised
// to one. An empty name or an empty handler adds nothing.
void add_verb(const QString& name, const VerbHandler& handler);

// Runs the command's verb with its words. False, with "do: unknown verb:
// COMMAND" in the test log, when no verb matches (an empty command too).
bool run_command(const QString& command);

// Forgets every verb (tests).
void clear_verbs();

}  // namespace script_verbs
