#pragma once
// Registration of the program's own list types in the classes root of the
// registry: the wanted-covers list ("ZCN", ".zcn") and the print list
// ("ZPL", ".zpl"). A registered type has
//   HKCR\.zcn                              default value "Jacketeer.zcn"
//   HKCR\Jacketeer.zcn\shell\Open\command  default value "\"<program folder>/jacketeer\" \"%1\""
// The rows are the other-types list of the shell integration window; this
// is its model, so the rules are used and tested without the window.

#include <QList>
#include <QString>

struct OtherFileType {
    QString text;         // "ZCN"; the extension is "." and this in lower case
    QString description;  // "Covers Needed List"
    bool ticked = false;  // registered for the program
};

// The rows of the other-types list, in list order (row 1 "ZCN", row 2 "ZPL").
QList<OtherFileType>& other_file_types();

// Puts the two rows back, unticked.
void reset_other_file_types();

// ".zcn" for "ZCN".
QString extension_of(const OtherFileType& row);

// The class name of a registered extension: "Jacketeer.zcn".
QString class_name_of(const QString& extension);

// True when the extension's classes-root key names the program's class.
bool is_registered_to_program(const QString& extension);

// Ticks each row whose extension is registered to the program (the part of
// filling the integration lists that concerns the other-types list).
void tick_registered_file_types();

// Ticked rows: the extension's key and the class key with its open command
// are written. Unticked rows: both keys are removed. Failures are passed over.
void register_file_types();

// The default shell integration of a first installation or an upgrade: both
// list types ticked and registered. The main program hands this to the
// installation check (set_shell_integration_step).
void apply_default_file_types();
