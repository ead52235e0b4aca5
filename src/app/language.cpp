#include "app/language.h"

#include "app/find_file.h"
#include "app/freshen_handover.h"
#include "app/installation_record.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/value_convert.h"
#include "platform/folders.h"
#include "platform/ini_reader.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <memory>

QString user_language;
QStringList language_names;

namespace {

LanguageChooser g_chooser;

const QString k_language_file = QStringLiteral("language.dat");

std::unique_ptr<ini::IniFile>& cached_language_file()
{
    static std::unique_ptr<ini::IniFile> file;
    return file;
}

// One cached reader of the language file; a new one when the path changes.
ini::IniFile& language_file(const QString& path)
{
    std::unique_ptr<ini::IniFile>& file = cached_language_file();
    if (!file || file->path() != path)
        file = std::make_unique<ini::IniFile>(path, file_caps::language);
    return *file;
}

// The text of the language file as language_file_path() finds it now, or
// nothing when there is none. Every text of the menus and panes is looked
// up here: while the file keeps its exact name, the reader's own look at it
// (which it takes anyway to see a changed file) is the only one, and the
// folder is searched only when that name names no file.
const ini::IniText* current_language_text()
{
    std::unique_ptr<ini::IniFile>& cached = cached_language_file();
    if (cached && cached->path() == folders::app_path() + QLatin1Char('/') + k_language_file) {
        const ini::IniText& text = cached->text();
        if (cached->was_regular_file())
            return &text;
    }
    const QString path = language_file_path();
    return path.isEmpty() ? nullptr : &language_file(path).text();
}

// The list is read before any language is chosen, so its failure message may
// find no text under its key; it then falls back to a fixed English wording.
void report_language_list_failure()
{
    QString text = get_text(QStringLiteral("21115"));
    if (text.isEmpty())
        text = QStringLiteral("The list of languages in the language file could not be read completely.");
    prompter().message(text, PromptButtons::ok, PromptIcon::warning);
}

// The listed spelling of name (compared without regard to case, as section
// names are), or the empty text when it is not listed.
QString listed_name(const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const QString& n : language_names) {
        if (!n.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

// True when the language file holds texts for name: a section of that name
// with at least one key. Only such a language gives the window its menus and
// caption.
bool has_texts(const QString& name)
{
    if (name.isEmpty())
        return false;
    const ini::IniText* text = current_language_text();
    return text && !text->keys(name).isEmpty();
}

void builtin_chooser(const QStringList& names)
{
    test_mode::log(QStringLiteral("chooser"), names.join(QLatin1Char('|')));
    QString choice = names.value(0);
    if (const auto scripted = test_mode::next_answer(QStringLiteral("language"))) {
        const QString listed = listed_name(scripted->trimmed());
        if (!listed.isEmpty())
            choice = listed;
    }
    store_language_choice(choice);
}

}  // namespace

QString language_file_path()
{
    return find_file_nocase(folders::app_path(), k_language_file);
}

QString get_text(const QString& key)
{
    if (user_language.isEmpty() || key.isEmpty())
        return {};
    const ini::IniText* text = current_language_text();
    if (!text)
        return {};
    return text->value(user_language, key, {}).left(ini::max_value_length);
}

QString get_text_or(const char* key, const char* design)
{
    const QString text = get_text(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromLatin1(design) : text;
}

void load_language_list()
{
    const QString path = language_file_path();
    if (path.isEmpty())
        hand_over_missing_file(reg_keys::language_record);

    ini::IniFile& file = language_file(path);
    language_names.clear();

    std::int16_t count = 0;
    if (!convert::to_int16(file.value(QStringLiteral("Language_Count"), QStringLiteral("Count"), QStringLiteral("0")),
                           count, QLocale::c())) {
        report_language_list_failure();
        return;
    }

    const QString version =
        file.value(QStringLiteral("LANGUAGE_INFO"), QStringLiteral("Version"), QStringLiteral("1.0.0"));
    write_installation_record(reg_keys::language_record, version);

    for (int i = 1; i <= count; ++i) {
        if (i > max_languages) {
            report_language_list_failure();
            return;
        }
        language_names.append(file.value(QString::number(i), QStringLiteral("Cover"), {}));
    }
}

void load_user_language()
{
    load_language_list();
    // The stored language counts as long as the file holds its texts, also
    // when the list of languages is damaged (a Count that is no number).
    const QString stored = reg_get_text(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("user_language"));
    if (has_texts(stored)) {
        const QString listed = listed_name(stored);
        user_language = listed.isEmpty() ? stored : listed;
        return;
    }
    // Nothing usable stored: the user chooses among the listed languages
    // that have texts. A language without texts would leave every caption
    // blank for good.
    QStringList offered;
    for (const QString& name : language_names) {
        if (has_texts(name))
            offered << name;
    }
    // An empty, garbled or text-less file is as good as none: without a
    // language the main window would open with no menus and no caption.
    if (offered.isEmpty())
        hand_over_missing_file(reg_keys::language_record);
    if (g_chooser)
        g_chooser(offered);
    else
        builtin_chooser(offered);
    if (user_language.isEmpty())
        hand_over_missing_file(reg_keys::language_record);
}

void set_language_chooser(LanguageChooser chooser)
{
    g_chooser = std::move(chooser);
}

void store_language_choice(const QString& name)
{
    if (name.isEmpty())
        return;
    user_language = name;
    reg_create_key(HKEY_CURRENT_USER, reg_keys::jacketeer);
    reg_set_value(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("user_language"), name);
}
