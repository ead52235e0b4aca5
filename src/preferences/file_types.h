#pragma once
// The file types the program ties to itself in the classes root of the
// registry, and the lists of the shell integration window that hold the
// user's wishes: the image types (eighteen formats, one or more extensions
// each), the program's own list types ("ZCN" .zcn, "ZPL" .zpl) and the two
// context commands, with the default-application box. The lists live here,
// apart from the window, so the installation can fill and apply them without
// showing anything, and a later opening of the window shows what they hold.
//
// Rows written for a registered extension (".jpg"; class "Jacketeer.jpg"):
//   HKCR\.jpg                                     default "Jacketeer.jpg"
//   HKCR\Jacketeer.jpg                            (no value)
//   HKCR\Jacketeer.jpg\shell\Open\command         default the open command
//   HKCR\Jacketeer.jpg\shell\ZebNOpen             default "Open With Jacketeer"
//   HKCR\Jacketeer.jpg\shell\ZebNOpen\command     default the open command
//   HKCR\Jacketeer.jpg\shell\Jacketeer            default "Jacketeer NOW"
//   HKCR\Jacketeer.jpg\shell\Jacketeer\command    default the print command
// Own types get the Open command always and never the two context verbs;
// image types get Open only through the default-application box and the
// context verbs by the ticks of the context list.
//
// The open command is "\"<program folder>/jacketeer\" \"%1\"", the print
// command "\"<program folder>/jacketeer\" /p \"%1\"". The rows are the
// record; anything derived from them (desktop files) is never read back.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of the own-types list.
struct OtherFileType {
    QString text;         // "ZCN"; the extension is "." and this in lower case
    QString description;  // "Covers Needed List"
    bool ticked = false;

    bool operator==(const OtherFileType&) const = default;
};

// One row of the image-types list.
struct ImageFileType {
    QString format;       // "JPEG"
    QString description;  // "JPEG"
    QString extensions;   // "jpg jpeg": lower case, no dots, single blanks
    bool ticked = false;

    bool operator==(const ImageFileType&) const = default;
};

// One row of the context-commands list.
struct ContextCommand {
    QString text;  // "View with Jacketeer"
    bool ticked = false;

    bool operator==(const ContextCommand&) const = default;
};

// Rows of the context list and the verbs they govern.
inline constexpr int context_view_row = 0;   // "View with Jacketeer": verb ZebNOpen, EXT_Open
inline constexpr int context_print_row = 1;  // "Print with Jacketeer": verb Jacketeer, EXT_Print

// The lists of the shell integration window and its default-application box.
// A load that is not unloaded holds them; a new load starts empty.
struct IntegrationModel {
    QList<ImageFileType> images;    // filled: the eighteen formats, in order
    QList<OtherFileType> other;     // filled: "ZCN", "ZPL"
    QList<ContextCommand> context;  // filled: view, print
    bool make_default = false;      // the default-application box
    // What the filling found and the user has not changed since, so that OK
    // can tell the user's own ticks from the read-back's: each image row
    // ticked by the read-back, and the default box ticked by the settings.
    QList<bool> images_found;
    bool make_default_found = false;
    int tab = 0;          // the tab shown
    bool loaded = false;  // held by a load (the installation's or the window's)

    bool operator==(const IntegrationModel&) const = default;
};

// The program's one model.
IntegrationModel& integration_model();

// Back to an unloaded model with empty lists (the window's unload).
void unload_integration_model();

// The rows the filling adds, unticked, in list order.
QList<ImageFileType> image_type_rows();
QList<OtherFileType> other_type_rows();
QStringList context_command_texts();

// Same as integration_model().other (the own-types list).
QList<OtherFileType>& other_file_types();

// The test state: the model unloaded and no registration listener.
void reset_other_file_types();

// Called after every registration pass (the window's OK, the installation's
// own types, the image types applied after the settings), once the rows are
// written: what is derived from the classes root is rebuilt there. asked
// holds the extensions (with their dots) whose desktop default the user
// asked for in this pass; the desktop's default of any other type stays the
// user's. One listener; an empty function removes it.
using RegistrationListener = std::function<void(const QStringList& asked_defaults)>;
void set_registration_listener(RegistrationListener listener);
void notify_registration_done(const QStringList& asked_defaults = {});

// ".zcn" for "ZCN".
QString extension_of(const OtherFileType& row);

// The extensions of an image row with their dots, in the order written:
// "bmp dib rle" gives ".bmp", ".dib", ".rle". Every blank ends a word; an
// empty word (doubled blanks) names no extension and is passed over.
QStringList extensions_of(const ImageFileType& row);

// The class name of an extension: "Jacketeer.zcn".
QString class_name_of(const QString& extension);

// "\"<program folder>/jacketeer\" \"%1\"" and the same with " /p " before "%1".
QString open_command();
QString print_command();

// Verb keys and the texts of the two context verbs.
inline constexpr const char* verb_open = "Open";
inline constexpr const char* verb_view = "ZebNOpen";
inline constexpr const char* verb_print = "Jacketeer";
inline constexpr const char* verb_view_text = "Open With Jacketeer";
inline constexpr const char* verb_print_text = "Jacketeer NOW";

// True when the extension's default value is exactly the program's class
// for it (case-sensitive).
bool is_registered_to_program(const QString& extension);

// Removes what the registration wrote for one extension: the class key with
// everything below it, and the extension's default value when it names the
// class. Other values and subkeys of the extension key stay; an extension
// key left with no value and no subkey goes.
void remove_file_type(const QString& extension);

// Applies the ticks of the own-types list: a ticked row writes the extension,
// the class and the Open command; an unticked row is removed. Failures are
// passed over.
void register_file_types();

// The shell integration of a first installation or an upgrade, before the
// settings are read: the lists filled, both own types ticked and registered.
// The image types wait for apply_image_types_after_settings. The main
// program hands this to the installation check (set_shell_integration_step).
void apply_default_file_types();
