#pragma once
// Exec lines of desktop entries. A desktop file's Exec value is read twice
// by the desktop: first as a string value (backslash escapes), then as a
// command line whose arguments may be double-quoted, with `"`, `` ` ``, `$`
// and `\` escaped by a backslash inside the quotes; `%` starts a field code,
// so a literal one is written `%%`. The program path is always quoted, so a
// folder such as "my $dir" stays one argument and expands nothing; files
// reach the program only through a field code.

#include <QString>
#include <QStringList>

namespace desktop_exec {

// One argument as the command line wants it: unchanged when it holds no
// character that needs quoting, else in double quotes with the four
// characters escaped. `%` becomes `%%` either way.
QString quote_argument(const QString& argument, bool always_quote = false);

// The string-value escaping of a desktop file: `\` as `\\`, and a newline,
// tab or carriage return as `\n`, `\t`, `\r`.
QString escape_string(const QString& value);

// The Exec value as it stands in the file: the program (always quoted), the
// fixed arguments, then the field code as it is ("%f").
QString exec_value(const QString& program, const QStringList& arguments, const QString& field_code);

}  // namespace desktop_exec
