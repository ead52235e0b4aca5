#pragma once
// Language texts and the program language. Every user-visible text is looked
// up by a five-digit key ("21115") in the user's section of language.dat in
// the program folder; the file lists the languages it holds, and the user's
// choice lives in the current user's registry key as `user_language`.
//
// language.dat (Windows-1252, private-profile form):
//   [Language_Count] Count=N       number of languages
//   [LANGUAGE_INFO]  Version=x.y.z version of the file (default "1.0.0")
//   [1] ... [N]      Cover=<name>  name of language 1 ... N
//   [<name>]         <key>=<text>  the texts of one language

#include <QString>
#include <QStringList>

#include <functional>

inline constexpr int max_languages = 31;

// Name of the user's language: the section get_text reads. Empty until
// load_user_language sets it.
extern QString user_language;

// The listed language names in file order, at most max_languages.
extern QStringList language_names;
inline int language_last()
{
    return static_cast<int>(language_names.size()) - 1;
}

// Path of the language file, found without regard to case; empty when the
// program folder holds none.
QString language_file_path();

// The text of key in the user's language: the key is matched as text ("0" and
// "00000" differ), at most 254 characters come back, and a missing key,
// section or file gives the empty text. Never fails.
QString get_text(const QString& key);
// get_text, or the control's design text when the key has no text.
QString get_text_or(const char* key, const char* design);

// Fills language_names from the file and records the file's version under
// the machine key "Software\Tessaly\Jacketeer\Language". A Count that is not
// a number or a list longer than 31 stops the reading with message "21115";
// the names read so far stay. A missing file shows "Language File Missing,
// acquire from Freshen", records "0.0.0", starts Freshen and ends the program.
void load_language_list();

// Loads the list, then takes the stored `user_language` when the file holds
// texts for it (a section with keys), whether or not the list names it;
// otherwise (nothing stored, or no texts for it) shows the chooser with the
// listed languages that have texts, which sets user_language. When no
// language with texts is left (an empty or garbled file), or the chooser
// sets none, the road of a missing file follows: message, record "0.0.0",
// Freshen started, the program ended.
void load_user_language();

// The chooser: shows the names (modally) and returns when the user has set a
// language, by calling store_language_choice. The main program installs the
// window; without one (the scripted test mode) the first listed name is taken,
// or the listed name given by a script line "language: NAME", and the
// offered names are logged as "chooser: A|B|C".
using LanguageChooser = std::function<void(const QStringList& names)>;
void set_language_chooser(LanguageChooser chooser);  // empty: the built-in one

// "Set Language": makes name the user's language and stores it under the
// current user's key, creating the key first (at a user's very first start it
// does not exist yet). An empty name (a file that lists no language) stores
// nothing.
void store_language_choice(const QString& name);
