#include "app/settings_file.h"

#include "app/cls_blowfish.h"
#include "app/cover_filters.h"
#include "app/log.h"
#include "app/settings.h"
#include "app/site_config.h"
#include "app/value_convert.h"
#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/busy_cursor.h"
#include "platform/codec1252.h"
#include "platform/folders.h"
#include "platform/ini_reader.h"
#include "platform/prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <variant>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Member = std::variant<QString SettingsRecord::*, bool SettingsRecord::*, std::int16_t SettingsRecord::*,
                            std::int32_t SettingsRecord::*, QDate SettingsRecord::*>;

// One key of the file. written: the spelling the writer uses when it differs
// from the field's name (the reader matches either, names being compared
// without regard to case).
struct Field {
    const char* key;
    Member member;
    const char* def;  // nullptr: computed default (see default_text)
    const char* written = nullptr;
};

struct Section {
    const char* name;
    std::initializer_list<Field> fields;
    int blank_lines;  // empty lines after the section's last key
};

using R = SettingsRecord;

const Section k_registration{"REGISTRATION",
                             {
                                 {"First_Run", &R::First_Run, "True"},
                                 {"Times_Run", &R::Times_Run, "1"},
                                 {"PrevList_Date", &R::PrevList_Date, nullptr},
                                 {"Last_Update", &R::Last_Update, ""},
                             },
                             1};

const Section k_settings{"SETTINGS",
                         {
                             {"Mode", &R::Mode, "DVD Full Cover"},
                             {"Case_Type", &R::Case_Type, "1 or 2 Disc Case"},
                             {"MultiPrint", &R::MultiPrint, "False", "Multiprint"},
                             {"Downloads", &R::Downloads, "False"},
                             {"File_Browser", &R::File_Browser, "False"},
                             {"ImgTool", &R::ImgTool, "False"},
                             {"Download_Mode", &R::Download_Mode, "DVD"},
                             {"Sorting", &R::Sorting, "None"},
                             {"Logging_Level", &R::Logging_Level, "2"},
                             {"Show_Assets", &R::Show_Assets, "True"},
                             {"Show_Logging", &R::Show_Logging, "True"},
                             {"Show_Preview", &R::Show_Preview, "True"},
                             {"Check_Update", &R::Check_Update, "True"},
                             {"Cover_Segment", &R::Cover_Segment, "A"},
                             {"List_Frequency", &R::List_Frequency, "30"},
                             {"CutLines", &R::CutLines, "True"},
                             {"FoldLines", &R::FoldLines, "False"},
                             {"Jpeg_Quality", &R::Jpeg_Quality, "70"},
                             {"Options_Tab", &R::Options_Tab, "0"},
                             {"Delete_Covers", &R::Delete_Covers, "False"},
                             // Not one of the search window's modes: it falls back
                             // to its own default only when the field is empty.
                             {"Search_Mode", &R::Search_Mode, "QV, then ZiZaruri"},
                             {"Search_Type", &R::Search_Type, "DVD Covers"},
                             {"Use_Default_Path", &R::Use_Default_Path, "True"},
                             {"Covers_Path", &R::Covers_Path, nullptr},
                             {"Use_Server1", &R::Use_Server1, "True"},
                             {"Use_Server2", &R::Use_Server2, "False"},
                             {"Use_Server3", &R::Use_Server3, "False"},
                             {"Server3_Path", &R::Server3_Path, ""},
                         },
                         1};

const Section k_covers_needed{"COVERS_NEEDED",
                              {
                                  {"CN_Exact_Match", &R::CN_Exact_Match, "True"},
                                  {"CN_Load", &R::CN_Load, "True"},
                              },
                              1};

// The last four keys are written only when Save_Printer is on.
const Section k_printer{"PRINTER",
                        {
                            {"CMD_Close_Print_Success", &R::CMD_Close_Print_Success, "True"},
                            {"Save_Printer", &R::Save_Printer, "False"},
                            {"No_8x11_Nag", &R::No_8x11_Nag, "False"},
                            {"Print_Copies", &R::Print_Copies, "1"},
                            {"Paper_Size", &R::Paper_Size, "5"},
                            {"Selected_Printer", &R::Selected_Printer, "Disabled"},
                            {"Quality", &R::Quality, "High Resolution"},
                        },
                        1};
constexpr int k_printer_always = 3;

const Section k_template{"TEMPLATE",
                         {
                             {"Disc_Template", &R::Disc_Template, "Avery [US] Regular"},
                             {"DVD_Template", &R::DVD_Template, "Alpha Single DVD Case [Legal]"},
                             {"Inlay_Template", &R::Inlay_Template, "No Fold Inlay"},
                             {"Jewel_Template", &R::Jewel_Template, "Avery [US] Regular"},
                             {"MiniDisc_Jewel_Template", &R::MiniDisc_Jewel_Template, "Generic Mini-Disc Case"},
                             {"VHS_Template", &R::VHS_Template, "Generic VHS"},
                             {"ZipDisc_Template", &R::ZipDisc_Template, "Generic Zip Cover"},
                             {"Disc_Paper", &R::Disc_Paper, "8 1/2 x 11"},
                             {"DVD_Paper", &R::DVD_Paper, "8 1/2 x 14"},
                             {"Inlay_Paper", &R::Inlay_Paper, "8 1/2 x 11"},
                             {"Jewel_Paper", &R::Jewel_Paper, "8 1/2 x 11"},
                             {"MiniDisc_Jewel_Paper", &R::MiniDisc_Jewel_Paper, "8 1/2 x 11"},
                             {"VHS_Paper", &R::VHS_Paper, "8 1/2 x 11"},
                             {"ZipDisc_Paper", &R::ZipDisc_Paper, "8 1/2 x 11"},
                             {"Show_A3", &R::Show_A3, "True"},
                             {"Show_A4", &R::Show_A4, "True"},
                             {"Show_A5", &R::Show_A5, "True"},
                             {"Show_Legal", &R::Show_Legal, "True"},
                             {"Show_Letter", &R::Show_Letter, "True"},
                         },
                         2};

// [Languages]: the filter rows' flags come first (from cover_filters), then
// these. English has no line of its own: the row named "English" carries it.
const Section k_languages{"Languages",
                          {
                              {"English", &R::English, "True"},
                              {"Filter_Languages", &R::Filter_Languages, "True"},
                          },
                          2};

const Section k_ftp{"FTP_INFORMATION",
                    {
                        {"FTP_Host", &R::FTP_Host, ""},
                        {"FTP_Username", &R::FTP_Username, ""},
                        {"FTP_Password", &R::FTP_Password, ""},
                        {"FTP_Path", &R::FTP_Path, ""},
                        {"FTP_Prefix", &R::FTP_Prefix, ""},
                        {"Roaming_User", &R::Roaming_User, "False"},
                    },
                    2};

const Section k_shell{"SHELL_EXTENSIONS",
                      {
                          {"Shell_Tab", &R::Shell_Tab, "0"},
                          {"EXT_Open", &R::EXT_Open, "True"},
                          {"EXT_Print", &R::EXT_Print, "True"},
                          {"Default_APP", &R::Default_APP, "False"},
                      },
                      2};

struct Counter {
    const char* key;
    std::int32_t StatsCounters::*member;
    const char* written = nullptr;
};

const Counter k_counters[] = {
    {"Downloads", &StatsCounters::Downloads},
    {"Downloads_Failed", &StatsCounters::Downloads_Failed},
    {"ListUpdate", &StatsCounters::ListUpdate},
    {"ListUpdate_Failed", &StatsCounters::ListUpdate_Failed},
    {"Uploads", &StatsCounters::Uploads},
    {"Uploads_Failed", &StatsCounters::Uploads_Failed, "Uploads_failed"},
    {"Sent_To_Printer", &StatsCounters::Sent_To_Printer},
};

QString default_text(const Field& f)
{
    if (f.def)
        return QString::fromLatin1(f.def);
    if (f.member.index() == 4)  // PrevList_Date: today, as the locale writes it
        return convert::date_text(QDate::currentDate());
    return folders::covers_path();  // Covers_Path
}

// Converts text into the field; a text that does not convert leaves it.
void store(R& r, const Member& m, const QString& text)
{
    std::visit(
        [&](auto member) {
        using T = std::remove_cvref_t<decltype(r.*member)>;
        if constexpr (std::is_same_v<T, QString>)
            r.*member = text;
        else if constexpr (std::is_same_v<T, bool>)
            convert::to_bool(text, r.*member);
        else if constexpr (std::is_same_v<T, std::int16_t>)
            convert::to_int16(text, r.*member);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            convert::to_int32(text, r.*member);
        else
            convert::to_date(text, r.*member);
        },
        m);
}

QString written_value(const R& r, const Member& m)
{
    return std::visit(
        [&](auto member) -> QString {
            using T = std::remove_cvref_t<decltype(r.*member)>;
            if constexpr (std::is_same_v<T, QString>)
                return r.*member;
            else if constexpr (std::is_same_v<T, bool>)
                return convert::bool_text(r.*member);
            else if constexpr (std::is_same_v<T, QDate>)
                return convert::date_text(r.*member);
            else
                return QString::number(r.*member);
        },
        m);
}

void read_section(const ini::IniText& ini, const Section& s)
{
    for (const Field& f : s.fields)
        store(settings, f.member, ini.value(s.name, f.key, default_text(f)));
}

void read_counters(const ini::IniText& ini, const char* section, StatsCounters& c)
{
    for (const Counter& k : k_counters)
        convert::to_int32(ini.value(section, k.key, "0"), c.*k.member);
}

// A value may not break out of its line: a line break would start a new key
// or section in the file.
QString clean_value(QString v)
{
    v.remove('\r');
    v.remove('\n');
    v.remove(QChar(0));
    return v;
}

// Key names come from the downloaded filter file: no "=", no line break, and
// no "[" at the start, which would read as a section.
QString clean_key(QString k)
{
    k.remove('\r');
    k.remove('\n');
    k.remove(QChar(0));
    k.remove('=');
    while (k.startsWith('['))
        k.remove(0, 1);
    return k;
}

void write_line(QString& out, const QString& key, const QString& value)
{
    out += clean_key(key) + "=" + clean_value(value) + "\r\n";
}

void write_header(QString& out, const char* name)
{
    out += QStringLiteral("[") + name + "]\r\n";
}

void write_blank_lines(QString& out, int n)
{
    for (int i = 0; i < n; ++i)
        out += "\r\n";
}

void write_section(QString& out, const Section& s, int count = -1)
{
    write_header(out, s.name);
    int i = 0;
    for (const Field& f : s.fields) {
        if (count >= 0 && i++ >= count)
            break;
        write_line(out, f.written ? f.written : f.key, written_value(settings, f.member));
    }
}

void write_counters(QString& out, const char* section, const StatsCounters& c)
{
    write_header(out, section);
    for (const Counter& k : k_counters)
        write_line(out, k.written ? k.written : k.key, QString::number(c.*k.member));
    write_blank_lines(out, 1);
}

clsBlowfish& settings_cipher()
{
    static clsBlowfish cipher;
    return cipher;
}

}  // namespace

QString settings_path()
{
    return folders::app_path() + "/settings.dat";
}

QString settings_key()
{
    return site_config::settings_key();
}

void parse_settings(const std::optional<QString>& text)
{
    const ini::IniText ini(text.value_or(QString()));

    read_section(ini, k_registration);
    read_section(ini, k_settings);

    for (CoverFilterRow& row : cover_filters)
        row.flag = ini.value(k_languages.name, row.name, "False");
    read_section(ini, k_languages);
    // Without a settings text every flag is a default, not a choice of the
    // user that the check would be overriding.
    check_cover_filters(!text.has_value());

    read_section(ini, k_covers_needed);
    read_section(ini, k_template);

    read_section(ini, k_printer);
    // A paper code that does not convert would otherwise stay 0 at start-up
    // and be written back as 0: fall back to legal, the default.
    std::int16_t paper = 0;
    if (!convert::to_int16(ini.value(k_printer.name, "Paper_Size", "5"), paper))
        settings.Paper_Size = 5;
    saved_paper_size = settings.Paper_Size;

    read_section(ini, k_ftp);
    read_section(ini, k_shell);
    read_counters(ini, "STATS", pending_stats);
    read_counters(ini, "TOTAL_STATS", total_stats);
}

QString settings_text()
{
    QString out;
    write_header(out, k_registration.name);
    write_line(out, "First_Run", "False");
    for (const Field& f : k_registration.fields)
        if (qstrcmp(f.key, "First_Run") != 0)
            write_line(out, f.key, written_value(settings, f.member));
    write_blank_lines(out, k_registration.blank_lines);

    write_section(out, k_settings);
    write_blank_lines(out, k_settings.blank_lines);

    write_section(out, k_covers_needed);
    write_blank_lines(out, k_covers_needed.blank_lines);

    if (settings.Save_Printer) {
        write_section(out, k_printer, k_printer_always);
        write_line(out, "Print_Copies", QString::number(settings.Print_Copies));
        write_line(out, "Paper_Size", QString::number(saved_paper_size));
        write_line(out, "Selected_Printer", settings.Selected_Printer);
        write_line(out, "Quality", settings.Quality);
    } else {
        write_section(out, k_printer, k_printer_always);
    }
    write_blank_lines(out, k_printer.blank_lines);

    write_section(out, k_template);
    write_blank_lines(out, k_template.blank_lines);

    write_header(out, k_languages.name);
    for (const CoverFilterRow& row : cover_filters)
        write_line(out, row.name, row.flag.isEmpty() ? QStringLiteral("False") : row.flag);
    write_line(out, "Filter_Languages", convert::bool_text(settings.Filter_Languages));
    write_blank_lines(out, k_languages.blank_lines);

    write_section(out, k_ftp);
    write_blank_lines(out, k_ftp.blank_lines);

    write_section(out, k_shell);
    write_blank_lines(out, k_shell.blank_lines);

    write_counters(out, "STATS", pending_stats);
    write_counters(out, "TOTAL_STATS", total_stats);
    return out;
}

std::optional<QByteArray> decipher_settings_bytes(const QByteArray& container)
{
    const QString key = settings_key();
    if (key.isEmpty() || container.isEmpty())
        return std::nullopt;
    QByteArray bytes = container;
    if (!settings_cipher().DecryptByte(bytes, key))
        return std::nullopt;
    return bytes;
}

QByteArray encipher_settings_bytes(const QByteArray& plain)
{
    QByteArray bytes = plain;
    settings_cipher().EncryptByte(bytes, settings_key());
    return bytes;
}

bool write_private_file(const QString& path, const QByteArray& bytes, QString* reason)
{
    return write_file_atomically(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, reason);
}

namespace {

// The last load found no settings text: a first start, whose record of
// defaults already counts that start.
bool g_started_without_settings = false;

}  // namespace

namespace {

// Why the file at the settings path holds settings we cannot read and must
// keep: a non-empty file that does not decipher under this installation's
// key (a changed or damaged settings_key in site.ini, a damaged file), a
// regular file too large to be ours, or a file that is there but cannot be
// read at all (no read right, an I/O error: the system's reason). Empty when
// there is nothing to keep: no file, an empty one, one that deciphers, or
// something that is no regular file (a FIFO, a link to a device), which
// holds no settings to lose and which the save's writer refuses to replace.
QString unreadable_reason(const QString& path, const BoundedReadResult& read, bool deciphers)
{
    switch (read.status) {
    case BoundedRead::ok:
        if (read.bytes.isEmpty() || deciphers)
            return {};
        return QStringLiteral("it does not decipher with the settings_key of this installation");
    case BoundedRead::refused: {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
            return QStringLiteral("it is %1").arg(read.reason);
        return {};
    }
    case BoundedRead::failed: {
        // Settings the user may well have, only not for us now: never
        // taken for a missing file that defaults may replace.
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            return read.reason;
        return {};
    }
    case BoundedRead::missing:
        break;
    }
    return {};
}

// Moves the unreadable settings file aside under a name with the date and
// time, which no later save touches, and makes it private: it may hold the
// FTP password. Returns the new path, empty when it could not be moved.
QString keep_aside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        return {};
    const QString stem = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString target = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        const QByteArray to = QFile::encodeName(target);
        // Never over an earlier kept file: that one holds settings too.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        // A link was moved itself; its target's mode is not ours to change.
        // Rights are only taken away: a file its owner made unreadable
        // stays so.
        if (S_ISREG(st.st_mode))
            ::chmod(to.constData(), st.st_mode & (S_IRUSR | S_IWUSR));
        return target;
    }
    return {};
}

// Keeps an unreadable settings file out of the way of the next save. False
// when it is still in place (it could not be moved): then nothing may be
// written over it.
bool keep_unreadable_settings(const QString& path, const QString& reason, bool tell_user)
{
    const QString kept = keep_aside(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (kept.isEmpty()) {
        add_log(QStringLiteral("Settings in %1 could not be read (%2) nor kept aside").arg(shown, reason), 0);
        if (tell_user)
            prompter().message(QStringLiteral("Your settings could not be read from \"%1\": %2.\n\n"
                                              "The program runs on default settings and will not save them "
                                              "over that file.")
                                   .arg(shown, reason),
                               PromptButtons::ok, PromptIcon::warning);
        return false;
    }
    const QString kept_shown = QDir::toNativeSeparators(kept);
    add_log(QStringLiteral("Settings in %1 could not be read (%2); kept as %3").arg(shown, reason, kept_shown), 0);
    if (tell_user)
        prompter().message(QStringLiteral("Your settings could not be read from \"%1\": %2.\n\n"
                                          "The file was kept as \"%3\". The program runs on default settings.")
                               .arg(shown, reason, kept_shown),
                           PromptButtons::ok, PromptIcon::warning);
    return true;
}

// A crash between a write and its rename leaves the temporary file, which
// holds settings too and would stay for ever: removed once a save has put a
// whole file in place. Only the writer's own names are looked at: a user's
// "settings.dat.backup" or "settings.dat.before" is never touched.
void remove_stray_temporaries(const QString& path)
{
    const QFileInfo final_file(path);
    const QDir folder = final_file.absoluteDir();
    const uid_t me = ::geteuid();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!is_atomic_write_temporary(name, final_file.fileName()))
            continue;
        const QByteArray n = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (::lstat(n.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me)
            ::unlink(n.constData());
    }
}

}  // namespace

bool settings_were_missing()
{
    return g_started_without_settings;
}

void load_settings()
{
    BusyCursor busy;
    const QString path = settings_path();
    const BoundedReadResult read = read_bounded_file(path, file_caps::settings);
    std::optional<QByteArray> plain;
    if (read.status == BoundedRead::ok)
        plain = decipher_settings_bytes(read.bytes);
    // A file that holds no text at all is no better than a missing one.
    g_started_without_settings = !plain || plain->isEmpty();
    if (g_started_without_settings)
        parse_settings(std::nullopt);
    else
        parse_settings(codec1252::decode(*plain));

    // Without a key this installation can read no file and writes none
    // either, so the file stays where it is for the day the key is back.
    if (settings_key().isEmpty())
        return;
    const QString reason = unreadable_reason(path, read, plain.has_value());
    if (!reason.isEmpty())
        keep_unreadable_settings(path, reason, true);
}

void save_settings()
{
    QString reason;
    if (encrypt_settings(settings_text(), &reason))
        return;
    // At exit the run's changes are lost with the process: the user must
    // know, and the file and the reason named let him mend the cause. A
    // fixed wording, as the system's reason is not translated either.
    const QString path = QDir::toNativeSeparators(settings_path());
    add_log(QStringLiteral("Settings not saved to %1: %2").arg(path, reason), 2);
    prompter().message(QStringLiteral("Your settings could not be saved to \"%1\": %2.\n\n"
                                      "The settings file was left as it was.")
                           .arg(path, reason),
                       PromptButtons::ok, PromptIcon::warning);
}

bool encrypt_settings(const QString& text, QString* reason)
{
    BusyCursor busy;
    // Without the site's key a file would be written that no program of
    // this installation could read again.
    if (settings_key().isEmpty()) {
        if (reason)
            *reason = QStringLiteral("the site configuration (site.ini) holds no settings_key");
        return false;
    }
    // The file may have become unreadable since the load (the key in
    // site.ini changed, another copy put in place): it is kept, never
    // written over.
    const QString path = settings_path();
    const BoundedReadResult current = read_bounded_file(path, file_caps::settings);
    const bool deciphers = current.status == BoundedRead::ok && decipher_settings_bytes(current.bytes).has_value();
    const QString unreadable = unreadable_reason(path, current, deciphers);
    if (!unreadable.isEmpty() && !keep_unreadable_settings(path, unreadable, false)) {
        if (reason)
            *reason = QStringLiteral("the settings file there could not be read (%1) and could not be kept aside")
                          .arg(unreadable);
        return false;
    }
    if (!write_private_file(path, encipher_settings_bytes(codec1252::encode(text)), reason))
        return false;
    remove_stray_temporaries(path);
    return true;
}
