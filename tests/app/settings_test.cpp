/*
 * Tests how the settings travel between the program's global state and the enciphered
 * settings.dat. A save turns settings, saved_paper_size, the two counter sets and cover_filters
 * into one text, enciphers it and replaces the file; a load goes the other way and falls back to
 * defaults when there is no usable text. The tests therefore set the globals, save, wipe them,
 * load and compare, or plant a file with write_plain and load it. Failures are watched through a
 * prompter, a log sink and cursor hooks that refer to locals, so a test has to unhook them before
 * it ends.
 */
#include "app/cls_blowfish.h"
#include "app/cover_filters.h"
#include "app/log.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "platform/busy_cursor.h"
#include "platform/codec1252.h"
#include "platform/prompter.h"
#include "support/file_contents.h"
#include "support/no_file_override.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh process state: zero record, no filter rows, US English dates.
class SettingsTest : public ::testing::Test {
protected:
    // Dates in the file follow the default locale, so it is fixed here: "3/9/21" must read as 9
    // March 2021, month first, whatever the machine is set to.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        reset_program_state();
    }
    // Runs after a failed ASSERT too, so the locale and the globals do not leak into the next
    // test.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        reset_program_state();
    }

    // Writes a plain settings text as settings.dat, enciphered with key.
    void write_plain(const QByteArray& plain, const QString& key = "7BANJOS")
    {
        // EncryptByte works in place, hence the copy. The default key is the one load_settings
        // accepts; passing another makes a file that loads as defaults. An ASSERT in this helper
        // leaves the helper only, not the test that called it. The QFile closes on return, so a
        // load that follows sees the whole content.
        QByteArray bytes = plain;
        clsBlowfish cipher;
        cipher.EncryptByte(bytes, key);
        QFile f(settings_path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The covers folder changes with the temporary root, so the golden file holds @COVERS@ in its
    // place, and the real path with its closing slash is put in here.
    QString golden_defaults() const
    {
        QString text = codec1252::decode(read_bytes(test_data("settings/defaults.txt")));
        return text.replace("@COVERS@", root.covers_dir() + "/");
    }

    // As a member it exists before SetUp and until after TearDown, so both resets of the program
    // state run while the temporary folders are there.
    TempRoot root;
};

TEST_F(SettingsTest, DefaultsTextEqualsGoldenFile)
{
    // nullopt stands for having no settings text, which fills the globals with the defaults
    // without touching a file.
    parse_settings(std::nullopt);
    // The default is today's date, so it is replaced by the day that the golden file carries.
    settings.PrevList_Date = QDate(2026, 12, 14);
    const QString text = settings_text();
    const QString golden = golden_defaults();
    // Stops with a plain reason if the golden file could not be read, instead of printing a long
    // difference.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(text, golden);
    // Start and end are also pinned literally, so the section order, the CR LF line ends and the
    // blank line after a section hold even if the golden file is regenerated.
    EXPECT_TRUE(text.startsWith("[REGISTRATION]\r\nFirst_Run=False\r\nTimes_Run=1\r\nPrevList_Date=12/14/2026\r\n"
                                "Last_Update=\r\n\r\n[SETTINGS]\r\n"));
    EXPECT_TRUE(text.endsWith("Sent_To_Printer=0\r\n\r\n"));
    // Save_Printer is False by default, and the printer keys are written only when it is True.
    EXPECT_FALSE(text.contains("Print_Copies"));
}

TEST_F(SettingsTest, MissingFileLoadsDefaultsWithTodaysDate)
{
    load_settings();
    EXPECT_EQ(settings.Mode, "DVD Full Cover");
    EXPECT_EQ(settings.Logging_Level, 2);
    EXPECT_EQ(settings.Times_Run, 1);
    EXPECT_EQ(settings.PrevList_Date, QDate::currentDate());
    EXPECT_EQ(settings.Covers_Path, root.covers_dir() + "/");
    EXPECT_EQ(settings.Paper_Size, 5);
    // A load keeps the paper code twice: in settings, where the printing code may change it, and
    // here, from where a save takes it.
    EXPECT_EQ(saved_paper_size, 5);
    EXPECT_EQ(settings.Selected_Printer, "Disabled");
    EXPECT_TRUE(settings.English);
    // Loading defaults must not create the file; that is left to the first save.
    EXPECT_FALSE(QFileInfo::exists(settings_path()));
}

TEST_F(SettingsTest, FirstSaveCreatesPrivateEncipheredFile)
{
    load_settings();
    save_settings();
    const QFileInfo info(settings_path());
    ASSERT_TRUE(info.exists());
    // Masks out the owner's bits and requires the rest to be zero, so neither the group nor others
    // may read or write the file.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
    const QByteArray bytes = read_bytes(settings_path());
    EXPECT_FALSE(bytes.contains("[SETTINGS]"));
    EXPECT_FALSE(bytes.contains("DVD Full Cover"));
    // Blowfish works in blocks of 8 bytes, so the container has to be a whole number of them.
    EXPECT_EQ(bytes.size() % 8, 0);
    // The exact list also shows that the save left no temporary file behind, hidden ones included.
    EXPECT_EQ(QDir(root.program_dir()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"settings.dat", "site.ini"}));
}

// The characters are limited to what a value can carry through the file: the accented ones and the
// euro sign exist in code page 1252, and there are no quotes, since reading drops those around a
// value. Brackets and slashes are in, as they have no meaning inside a value.
QString random_text(QRandomGenerator& rng)
{
    static const QString alphabet = QString::fromUtf8("abcXYZ 019_-.,/\\()[]éü€ñß");
    // The upper bound is exclusive, so lengths run from 0 to 39: empty texts occur, and the
    // 254-character limit on reading is not reached.
    const int n = rng.bounded(0, 40);
    QString s;
    for (int i = 0; i < n; ++i)
        s += alphabet[rng.bounded(alphabet.size())];
    // Values lose blanks at both ends on reading: keep them inside.
    return s.trimmed();
}

TEST_F(SettingsTest, SaveThenLoadRoundTripsEveryKeyWithRandomValues)
{
    // A fixed seed gives the same values on each run, so a failing round can be repeated.
    QRandomGenerator rng(20261214);
    cover_filters = {{"English", "True"}, {"French", "False"}, {"German", "True"}};
    for (int round = 0; round < 20; ++round) {
        SettingsRecord r;
        // Text fields.
        for (QString* t : {&r.Last_Update,
                           &r.Mode,
                           &r.Case_Type,
                           &r.Download_Mode,
                           &r.Sorting,
                           &r.Cover_Segment,
                           &r.Search_Mode,
                           &r.Search_Type,
                           &r.Covers_Path,
                           &r.Server3_Path,
                           &r.Selected_Printer,
                           &r.Quality,
                           &r.Disc_Template,
                           &r.DVD_Template,
                           &r.Inlay_Template,
                           &r.Jewel_Template,
                           &r.MiniDisc_Jewel_Template,
                           &r.VHS_Template,
                           &r.ZipDisc_Template,
                           &r.Disc_Paper,
                           &r.DVD_Paper,
                           &r.Inlay_Paper,
                           &r.Jewel_Paper,
                           &r.MiniDisc_Jewel_Paper,
                           &r.VHS_Paper,
                           &r.ZipDisc_Paper,
                           &r.FTP_Host,
                           &r.FTP_Username,
                           &r.FTP_Password,
                           &r.FTP_Path,
                           &r.FTP_Prefix})
            *t = random_text(rng);
        // Save_Printer, First_Run and English are missing from this list because they cannot be
        // random on their own; they are set below. A new field has to be added to the list for its
        // type, or the test tries it with its start value alone.
        for (bool* b : {&r.MultiPrint,       &r.Downloads,     &r.File_Browser,
                        &r.ImgTool,          &r.Show_Assets,   &r.Show_Logging,
                        &r.Show_Preview,     &r.Check_Update,  &r.CutLines,
                        &r.FoldLines,        &r.Delete_Covers, &r.Use_Default_Path,
                        &r.Use_Server1,      &r.Use_Server2,   &r.Use_Server3,
                        &r.CN_Exact_Match,   &r.CN_Load,       &r.CMD_Close_Print_Success,
                        &r.No_8x11_Nag,      &r.Show_A3,       &r.Show_A4,
                        &r.Show_A5,          &r.Show_Legal,    &r.Show_Letter,
                        &r.Filter_Languages, &r.Roaming_User,  &r.EXT_Open,
                        &r.EXT_Print,        &r.Default_APP})
            *b = rng.bounded(2) == 1;
        // Covers the whole 16-bit range, as the bound 32768 is exclusive and the largest value is
        // 32767.
        for (std::int16_t* i : {&r.Logging_Level, &r.List_Frequency, &r.Jpeg_Quality, &r.Options_Tab, &r.Print_Copies,
                                &r.Paper_Size, &r.Shell_Tab})
            *i = static_cast<std::int16_t>(rng.bounded(-32768, 32768));
        // generate gives 32 unsigned bits; the cast turns the upper half of them into negative
        // counts, so the sign is tried as well.
        r.Times_Run = static_cast<std::int32_t>(rng.generate());
        r.PrevList_Date = QDate(1950, 1, 1).addDays(rng.bounded(0, 36000));
        r.Save_Printer = true;  // so the printer keys are written too
        r.First_Run = false;    // always written as False
        // The filter row named "English" carries the English setting.
        r.English = rng.bounded(2) == 1;
        // The flags have to be exactly "True" or "False": a save writes a blank flag as False, so
        // a blank one would not come back equal. Row 0 must agree with r.English, since both are
        // stored in the same key.
        cover_filters[0].flag = r.English ? "True" : "False";
        cover_filters[1].flag = rng.bounded(2) ? "True" : "False";
        cover_filters[2].flag = rng.bounded(2) ? "True" : "False";
        const auto filters = cover_filters;
        StatsCounters pending{1, -2, 3, static_cast<std::int32_t>(rng.generate()), 5, 6, 7};
        StatsCounters total{static_cast<std::int32_t>(rng.generate()), 9, 10, 11, 12, 13, 14};

        settings = r;
        // The save writes this code, not settings.Paper_Size. Without the line the file would hold
        // an older code and the comparison with r would fail.
        saved_paper_size = r.Paper_Size;
        pending_stats = pending;
        total_stats = total;
        save_settings();

        // Wipes what the load must fill, so that equality cannot come from values still in memory.
        // The filter rows stay and lose only their flags, because a load finds the flags by the
        // names of the rows.
        settings = SettingsRecord{};
        pending_stats = {};
        total_stats = {};
        for (auto& row : cover_filters)
            row.flag.clear();
        load_settings();
        EXPECT_EQ(settings, r) << "round " << round << "\n" << qPrintable(settings_text());
        EXPECT_EQ(saved_paper_size, r.Paper_Size);
        EXPECT_EQ(pending_stats, pending);
        EXPECT_EQ(total_stats, total);
        for (int i = 0; i < filters.size(); ++i)
            EXPECT_EQ(cover_filters[i].flag, filters[i].flag);
    }
}

// Saves, loads and compares the text with the one before, then saves again without a change and
// compares the two files after deciphering.
TEST_F(SettingsTest, TwoSavesWithNoChangeWriteTheSameText)
{
    load_settings();
    const QString first = settings_text();
    save_settings();
    load_settings();
    EXPECT_EQ(settings_text(), first);
    // The containers differ (random first block) but hold the same text.
    const QByteArray a = read_bytes(settings_path());
    save_settings();
    const QByteArray b = read_bytes(settings_path());
    EXPECT_NE(a, b);
    EXPECT_EQ(decipher_settings_bytes(a), decipher_settings_bytes(b));
}

TEST_F(SettingsTest, FileWrittenUnderAnotherKeyLoadsDefaults)
{
    // Both values differ from the defaults ("DVD Full Cover" and 2), so the checks show whether
    // anything from this file was taken.
    write_plain("[SETTINGS]\r\nMode=VHS Full Cover\r\nLogging_Level=3\r\n", "OTHERKEY");
    load_settings();
    EXPECT_EQ(settings.Mode, "DVD Full Cover");
    EXPECT_EQ(settings.Logging_Level, 2);
}

TEST_F(SettingsTest, DamagedFilesLoadDefaults)
{
    // Two of the sizes fail on length alone: 5 bytes are less than one block, and 23 = 2 * 8 + 7
    // leaves a partial one. The 64 bytes are 8 whole blocks and have to be refused by their
    // content.
    const QByteArray cases[] = {
        QByteArray(),          // empty file
        QByteArray("short"),   // shorter than a container
        QByteArray(23, 'x'),   // not whole blocks
        QByteArray(64, '\0'),  // blocks, but no valid size descriptor
    };
    for (const QByteArray& bytes : cases) {
        // The zero record holds neither of the values checked below, so they must come from this
        // load and not from the case before.
        settings = SettingsRecord{};
        QFile f(settings_path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // The load happens in the same scope, so the buffered bytes have to be written out now.
        f.close();
        load_settings();
        EXPECT_EQ(settings.Mode, "DVD Full Cover") << bytes.size();
        EXPECT_EQ(settings.Times_Run, 1) << bytes.size();
    }
}

TEST_F(SettingsTest, PlainTextThatIsEmptyLoadsDefaults)
{
    // Unlike the empty file among the damaged ones, this is a valid container that deciphers to
    // nothing; it must give the defaults too.
    write_plain(QByteArray());
    load_settings();
    EXPECT_EQ(settings.Mode, "DVD Full Cover");
    EXPECT_EQ(settings.Logging_Level, 2);
}

TEST_F(SettingsTest, UnknownSectionsAndKeysAreDroppedOnSave)
{
    // Section names match without regard to case, so [SETTINGS] and [settings] are two sections of
    // one name.
    write_plain("[REGISTRATION]\r\nTimes_Run=7\r\n[MYSTERY]\r\nFoo=bar\r\n[SETTINGS]\r\nUnknown_Key=1\r\n"
                "Mode=VHS Full Cover\r\n[settings]\r\nMode=Second Section\r\n");
    load_settings();
    EXPECT_EQ(settings.Times_Run, 7);
    EXPECT_EQ(settings.Mode, "VHS Full Cover");  // the first of two sections counts
    // The text is built afresh from the globals, so whatever the load had no field for is gone
    // from it.
    const QString text = settings_text();
    EXPECT_FALSE(text.contains("MYSTERY"));
    EXPECT_FALSE(text.contains("Foo"));
    EXPECT_FALSE(text.contains("Unknown_Key"));
    EXPECT_FALSE(text.contains("Second Section"));
}

// check runs after plain has been enciphered and loaded. It reads the globals, so it needs no
// arguments, and its failures carry the trace with the case's name.
struct ParseCase {
    const char* name;
    const char* plain;
    std::function<void()> check;
};

TEST_F(SettingsTest, ParseEdgeCases)
{
    const QString long_value(300, 'x');
    const ParseCase cases[] =
        {
            {"empty Boolean keeps the start-up zero", "[SETTINGS]\r\nShow_Logging=\r\nMode=\r\n",
             [] {
        // Three outcomes side by side: an empty Boolean does not convert and stays false, an empty
        // text is taken as empty and not as the default, and Show_Preview, whose key is absent,
        // gets its default True.
        EXPECT_FALSE(settings.Show_Logging);
        EXPECT_EQ(settings.Mode, "");
        EXPECT_TRUE(settings.Show_Preview);
             }},
            {"names without regard to case", "[settings]\r\nmultiprint=True\r\n",
             [] { EXPECT_TRUE(settings.MultiPrint); }},
            {"blanks and quotes dropped",
             "[SETTINGS]\r\nMode=  \"DVD Split Cover (Spline w/ Back)\"  \r\n"
             "Sorting='Title'\r\n",
             [] {
        // The blanks outside the quotes go first, then the pair of quotes; what stands between
        // them is kept, parentheses and slash included. Single quotes work the same way.
        EXPECT_EQ(settings.Mode, "DVD Split Cover (Spline w/ Back)");
        EXPECT_EQ(settings.Sorting, "Title");
             }},
                    {"Boolean as number", "[SETTINGS]\r\nCutLines=0\r\nFoldLines=-1\r\nShow_Assets=yes\r\n",
                     [] {
        // A number other than 0, such as -1, is true.
        EXPECT_FALSE(settings.CutLines);
        EXPECT_TRUE(settings.FoldLines);
        EXPECT_FALSE(settings.Show_Assets);  // "yes" does not convert: zero value stays
                     }},
        {"integers round half to even",
         "[SETTINGS]\r\nLogging_Level=2.5\r\nList_Frequency=3.5\r\n"
         "Jpeg_Quality=40000\r\n",
         [] {
        // 2.5 lies between 2 and 3 and goes to the even 2, 3.5 goes to 4. 40000 is above 32767,
        // the largest 16-bit value, so the field stays as it was before the load, here 0.
        EXPECT_EQ(settings.Logging_Level, 2);
        EXPECT_EQ(settings.List_Frequency, 4);
        EXPECT_EQ(settings.Jpeg_Quality, 0);  // out of range: unchanged
         }},
        {"printer keys absent give their defaults", "[PRINTER]\r\nSave_Printer=False\r\n",
         [] {
        // The section is there but these keys are not, as a save with Save_Printer off leaves it;
        // the load then supplies the defaults itself.
        EXPECT_EQ(settings.Print_Copies, 1);
        EXPECT_EQ(settings.Paper_Size, 5);
        EXPECT_EQ(settings.Selected_Printer, "Disabled");
        EXPECT_EQ(settings.Quality, "High Resolution");
         }},
        {"paper code that does not convert falls back to legal", "[PRINTER]\r\nPaper_Size=A4\r\n",
         [] {
        // Differs from the other integers, which keep their old value when the text does not
        // convert: the paper code gets 5 in both places.
        EXPECT_EQ(settings.Paper_Size, 5);
        EXPECT_EQ(saved_paper_size, 5);
         }},
        {"counter that is no number stays 0",
         "[STATS]\r\nDownloads=many\r\nUploads=4\r\n[TOTAL_STATS]\r\n"
         "Uploads_failed=9\r\n",
         [] {
        // [STATS] fills pending_stats and [TOTAL_STATS] fills total_stats. A bad counter does not
        // stop the one after it, and "Uploads_failed" reaches Uploads_Failed because the case of a
        // name does not count.
        EXPECT_EQ(pending_stats.Downloads, 0);
        EXPECT_EQ(pending_stats.Uploads, 4);
        EXPECT_EQ(total_stats.Uploads_Failed, 9);
         }},
        {"date in another format does not convert", "[REGISTRATION]\r\nPrevList_Date=31.12.2020\r\n",
         [] { EXPECT_FALSE(settings.PrevList_Date.isValid()); }},
        {"a line that cannot be read is passed over, the read goes on",
         "[SETTINGS]\r\nthis line holds no key\r\n=no name\r\nMultiPrint=True\r\n"
         "[no closing bracket\r\nMode=ignored here\r\n[PRINTER]\r\nPrint_Copies=3\r\n",
         [] {
        // MultiPrint comes after a line without an equals sign and one without a name,
        // Print_Copies after a section line that is not closed, so both show that reading went on.
        EXPECT_TRUE(settings.MultiPrint);
        EXPECT_EQ(settings.Print_Copies, 3);
         }},
        {"date in the locale's form", "[REGISTRATION]\r\nPrevList_Date=3/9/21\r\n",
         [] { EXPECT_EQ(settings.PrevList_Date, QDate(2021, 3, 9)); }},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A load leaves a field alone when its text does not convert, so the cases that expect 0
        // or false depend on this reset.
        settings = SettingsRecord{};
        pending_stats = {};
        total_stats = {};
        write_plain(c.plain);
        load_settings();
        c.check();
    }
    // A long value comes back as its first 254 characters.
    settings = SettingsRecord{};
    // 300 characters go in, and the file holds them all; the cut to 254 happens on reading.
    write_plain(("[SETTINGS]\r\nMode=" + long_value + "\r\n").toLatin1());
    load_settings();
    EXPECT_EQ(settings.Mode, QString(254, 'x'));
}

TEST_F(SettingsTest, PrinterKeysAreWrittenOnlyWithSavePrinter)
{
    // With no file the defaults apply, so Save_Printer is False and the four keys that follow
    // No_8x11_Nag are left out.
    load_settings();
    EXPECT_FALSE(settings_text().contains("Print_Copies"));
    EXPECT_TRUE(settings_text().contains("[PRINTER]\r\nCMD_Close_Print_Success=True\r\nSave_Printer=False\r\n"
                                         "No_8x11_Nag=False\r\n\r\n[TEMPLATE]"));

    // The printing code may put another paper code into the field; the file
    // keeps the code that was loaded.
    settings.Save_Printer = true;
    // The field says 9 while the loaded code is 5, so Paper_Size=5 in the text shows which of the
    // two is written.
    settings.Paper_Size = 9;
    EXPECT_TRUE(settings_text().contains("Print_Copies=1\r\nPaper_Size=5\r\nSelected_Printer=Disabled\r\n"
                                         "Quality=High Resolution\r\n\r\n[TEMPLATE]"));
}

TEST_F(SettingsTest, LanguageFlagsAreWrittenPerRowInRowOrder)
{
    load_settings();
    // Set after the load, which would otherwise overwrite the flags. The blank flag of French has
    // to come out as False, and Filter_Languages follows the last row.
    cover_filters = {{"English", "True"}, {"French", ""}, {"German", "False"}};
    EXPECT_TRUE(settings_text().contains(
        "[Languages]\r\nEnglish=True\r\nFrench=False\r\nGerman=False\r\nFilter_Languages=True\r\n\r\n\r\n"
        "[FTP_INFORMATION]"));
}

TEST_F(SettingsTest, EnglishRowFlagCarriesTheEnglishSetting)
{
    cover_filters = {{"English", ""}, {"French", ""}};
    write_plain("[Languages]\r\nEnglish=False\r\nFrench=True\r\n");
    load_settings();
    // One language, French, is on, so the filter check has no reason to turn English back on and
    // the stored False stands.
    EXPECT_FALSE(settings.English);
    EXPECT_EQ(cover_filters[0].flag, "False");
    EXPECT_EQ(cover_filters[1].flag, "True");

    // No [Languages] section: every row is off (the filter check then turns
    // English on).
    cover_filters = {{"French", "True"}, {"German", "True"}};
    // The rows start as "True", so the "False" found afterwards was set by the load and is not
    // left over.
    write_plain("[SETTINGS]\r\nMode=x\r\n");
    load_settings();
    EXPECT_EQ(cover_filters[0].flag, "False");
    EXPECT_EQ(cover_filters[1].flag, "False");
}

// With no settings file the defaults themselves turn "English" on: a new
// user is told nothing. A stored file with every language off is the user's
// own choice being overridden, and the user is told.
TEST_F(SettingsTest, EnglishIsTurnedOnSilentlyOnlyWithoutASettingsFile)
{
    // Stands in for the message box and keeps the texts. set_prompter takes its address, so it has
    // to be withdrawn before this local goes.
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    struct Case {
        const char* name;
        std::optional<QByteArray> plain;  // nullopt: no settings.dat
        int messages;
    } cases[] = {
        {"no settings file", std::nullopt, 0},
        {"a stored file with every language off", QByteArray("[Languages]\r\nFrench=False\r\nEnglish=False\r\n"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settings_path());
        prompts.clear_texts();
        settings = SettingsRecord{};
        // English is the second row here, so it must be found by its name and not by its position.
        cover_filters = {{"French", ""}, {"English", ""}};
        if (c.plain)
            write_plain(*c.plain);
        load_settings();
        EXPECT_EQ(cover_filters[1].flag, "True");
        EXPECT_TRUE(settings.English);
        // Both cases end with English on; the number of messages is what tells them apart.
        EXPECT_EQ(prompts.texts().size(), c.messages);
    }
    set_prompter(nullptr);
}

// A save that cannot write leaves the old file as it was and is never
// silent: a message names the file and the reason, the log has it at level 2.
TEST_F(SettingsTest, FailedSaveTellsWhichFileAndWhyAndKeepsTheOldFile)
{
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    QStringList log_lines;
    set_log_sink([&log_lines](int, const QString& text) { log_lines << text; });
    const QString site = root.program_dir() + "/site.ini";
    // Kept so that mend can put back the exact content, with the key the next save needs.
    const QByteArray site_text = read_bytes(site);

    struct Case {
        const char* name;
        // spoil makes the next save fail and mend undoes just that. They come as a pair, since the
        // next case begins with a save that has to succeed.
        std::function<void()> spoil;
        std::function<void()> mend;
        // Compared as a part of the message, so "ermission denied" matches with a capital or a
        // small first letter.
        QString reason;  // a part of the reason shown
    } cases[] =
        {
            {"no settings_key in site.ini",
             [&] {
        QFile f(site);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Site]\r\nweb_site=http://jacketeer.test/\r\n");
             },
             [&] {
        QFile f(site);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(site_text);
            },
            "settings_key"},
      {"a folder that may not be written",
       [&] { QFile::setPermissions(root.program_dir(), QFile::ReadOwner | QFile::ExeOwner); },
       [&] { QFile::setPermissions(root.program_dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); },
       "ermission denied"},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = SettingsRecord{};
        load_settings();
        // Puts a good file in place first; its bytes are the ones that must survive the failed
        // save.
        settings.Mode = "Mini-Disc Case";
        save_settings();
        const QByteArray old_bytes = read_bytes(settings_path());
        ASSERT_FALSE(old_bytes.isEmpty());
        // Clears what the preparation may have caused, so the counts below belong to the failing
        // save alone.
        prompts.clear_texts();
        log_lines.clear();
        settings.Logging_Level = 2;

        c.spoil();
        // Differs from the saved Mode, so a write that did go through would have something new to
        // store.
        settings.Mode = "VHS Full Cover";
        {
            // The save meets the folder's mode as its owner would, root too
            // (it writes on this thread).
            const NoFileOverride as_owner;
            save_settings();
        }
        // Done before the checks, because a failed ASSERT returns at once and would leave the
        // folder without write permission.
        c.mend();

        const QString path = QDir::toNativeSeparators(settings_path());
        // ASSERT, because the next lines read element 0, which must exist.
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].contains("\"" + path + "\"")) << prompts.texts()[0].toStdString();
        EXPECT_TRUE(prompts.texts()[0].contains(c.reason)) << prompts.texts()[0].toStdString();
        ASSERT_EQ(log_lines.size(), 1);
        EXPECT_TRUE(log_lines[0].contains(path) && log_lines[0].contains(c.reason)) << log_lines[0].toStdString();
        // A strong check: a save starts with a random block, so even a rewrite of the same
        // settings would change the bytes.
        EXPECT_EQ(read_bytes(settings_path()), old_bytes);
    }
    // Below level 2 the log keeps quiet; the message still shows.
    settings.Logging_Level = 1;
    log_lines.clear();
    prompts.clear_texts();
    QFile f(site);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Site]\r\n");
    // Closed by hand because the save below reads site.ini while f is still in scope; f is then
    // opened again to restore the content.
    f.close();
    save_settings();
    EXPECT_TRUE(log_lines.isEmpty());
    EXPECT_EQ(prompts.texts().size(), 1);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(site_text);
    f.close();

    set_log_sink({});
    set_prompter(nullptr);
}

TEST_F(SettingsTest, ValuesAndRowNamesCannotInjectLinesOrSections)
{
    load_settings();
    // Written as it stands, this value would start a section of its own with a false password
    // line.
    settings.Mode = "DVD Full Cover\r\n[FTP_INFORMATION]\r\nFTP_Password=stolen";
    settings.FTP_Password = "secret";
    // Row names become key names, so they lose more than values do. "[Evil]\r\nFTP_Host=elsewhere"
    // drops the opening bracket, the line break and the equals sign and comes out as
    // "Evil]FTP_Hostelsewhere"; "Ki=swahili" becomes "Kiswahili".
    cover_filters = {{"[Evil]\r\nFTP_Host=elsewhere", "True"}, {"Ki=swahili", "False"}};
    const QString text = settings_text();
    EXPECT_TRUE(text.contains("\r\nEvil]FTP_Hostelsewhere=True\r\n"));
    EXPECT_TRUE(text.contains("\r\nKiswahili=False\r\n"));
    save_settings();

    settings = SettingsRecord{};
    load_settings();
    // In a value only the line break has to go. Brackets and the equals sign may stay, because the
    // text is on one line after the first equals sign and is read as a whole.
    EXPECT_EQ(settings.Mode, "DVD Full Cover[FTP_INFORMATION]FTP_Password=stolen");
    EXPECT_EQ(settings.FTP_Password, "secret");
    EXPECT_EQ(settings.FTP_Host, "");
}

TEST_F(SettingsTest, HourglassShowsDuringLoadAndSaveAndIsAlwaysRestored)
{
    int depth = 0;
    int max_depth = 0;
    // The first hook runs when the hourglass appears, the second when it goes. depth must be back
    // at 0 after a call, and max_depth keeps the highest level, which shows that it appeared at
    // all.
    set_busy_cursor_hooks({[&] { max_depth = std::max(max_depth, ++depth); }, [&] { --depth; }});
    load_settings();
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(depth, 0);
    max_depth = 0;
    save_settings();
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(depth, 0);
    // write_plain enciphers this text, so despite its wording the load gets a proper container,
    // one whose text has no section or key. The cursor must be restored on this path as well.
    write_plain("garbage that is not a container");
    load_settings();
    EXPECT_EQ(depth, 0);
    set_busy_cursor_hooks({});
}

TEST_F(SettingsTest, NoPlainCopyAppearsWhileLoadingAndSaving)
{
    // Both are touched by the two threads at once, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> plain_seen{0};
    const QString dir = root.program_dir();
    std::thread watcher([&] {
        while (!stop) {
            for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
                if (name == "site.ini")
                    continue;
                QFile f(dir + "/" + name);
                // A file can be renamed or removed between the listing and the open, so a failed
                // open is passed over and not counted.
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains("[SETTINGS]"))
                    ++plain_seen;
            }
        }
    });
    load_settings();
    for (int i = 0; i < 50; ++i) {
        // A changing value gives the repeated saves different texts; the repetition gives the
        // watcher many chances to catch a plain file.
        settings.Times_Run = i;
        save_settings();
        load_settings();
    }
    // The watcher uses locals of this test and must be joined before they go; destroying a thread
    // that is still joinable ends the program. The count is read after the join, when it is final.
    stop = true;
    watcher.join();
    EXPECT_EQ(plain_seen, 0);
    EXPECT_FALSE(QFileInfo::exists(dir + "/settings.tmp"));
}

TEST_F(SettingsTest, FailedWriteLeavesPreviousFileReadable)
{
    load_settings();
    settings.Mode = "Mini-Disc Case";
    save_settings();
    // Without write permission on the folder no new file can be created in it, so the write fails
    // before settings.dat is replaced.
    QFile::setPermissions(root.program_dir(), QFile::ReadOwner | QFile::ExeOwner);
    settings.Mode = "VHS Full Cover";
    {
        const NoFileOverride as_owner;
        // Called directly and not through save_settings, to see the returned bool.
        EXPECT_FALSE(encrypt_settings(settings_text()));
    }
    QFile::setPermissions(root.program_dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    settings = SettingsRecord{};
    load_settings();
    EXPECT_EQ(settings.Mode, "Mini-Disc Case");
    // The folder's mode was all that stood in the way.
    settings.Mode = "VHS Full Cover";
    // The guard is in force again, so this success shows that it was not the guard itself that
    // made the first write fail.
    const NoFileOverride as_owner;
    EXPECT_TRUE(encrypt_settings(settings_text()));
}

TEST_F(SettingsTest, JsettingsShowsAndWritesTheFile)
{
    const QString tool = built_program("jsettings");
    ASSERT_FALSE(tool.isEmpty());
    parse_settings(std::nullopt);
    settings.PrevList_Date = QDate(2026, 12, 14);
    save_settings();

    QProcess show;
    // Without a file name the tool shows the program's own settings.dat, the one saved just above.
    show.start(tool, {"show"});
    ASSERT_TRUE(show.waitForFinished(10000));
    EXPECT_EQ(show.exitCode(), 0);
    // The tool writes its output in code page 1252, like the file's text, so it is decoded before
    // the comparison.
    EXPECT_EQ(codec1252::decode(show.readAllStandardOutput()), golden_defaults());

    const QString plain = root.write("plain.txt", "[SETTINGS]\r\nMode=ZIP Disc Case\r\n");
    const QString out = root.program_dir() + "/other.dat";
    EXPECT_EQ(QProcess::execute(tool, {"write", plain, out}), 0);
    QProcess show2;
    show2.start(tool, {"show", out});
    ASSERT_TRUE(show2.waitForFinished(10000));
    // The text comes back byte for byte: write and show add no defaults and drop nothing, unlike a
    // load followed by a save.
    EXPECT_EQ(show2.readAllStandardOutput(), QByteArray("[SETTINGS]\r\nMode=ZIP Disc Case\r\n"));
    EXPECT_FALSE(read_bytes(out).contains("Mode="));

    // A file that does not decipher is an error, not an empty text.
    const QString junk = root.write("junk.dat", QByteArray(40, 'j'));
    // 40 bytes are 5 whole blocks, so the length is acceptable and the content must be what makes
    // the tool exit with 1.
    EXPECT_EQ(QProcess::execute(tool, {"show", junk}), 1);
}

// The settings files in the program folder besides site.ini, sorted.
QStringList settings_files_in(const QString& folder)
{
    // Hidden brings in names that begin with a dot, and System brings in links whose target is
    // gone, so leftovers of either kind show up in the list.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.removeAll("site.ini");
    names.sort();
    return names;
}

// lstat looks at the path itself and does not follow a link. The mask drops the file type and
// keeps the permission bits, so -1, the answer for a path that cannot be examined, matches no real
// mode.
mode_t settings_mode_of(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// Files beside settings.dat whose names only look like a temporary file of
// a save are the user's: a save keeps each byte for byte. What the writer
// itself left when its process died before the rename goes.
TEST_F(SettingsTest, SaveRemovesOnlyTheWritersOwnLeftovers)
{
    load_settings();
    save_settings();
    const QString dir = root.program_dir();
    // Near misses of the writer's own name, ".settings.dat.jk-part-" and eight characters: the
    // last one here lacks just the leading dot.
    const QStringList users = {"settings.dat.backup", "settings.dat.before", "settings.dat.ABCDEF",
                               "settings.dat.a1B2c3", ".settings.dat.tmp",   "settings.dat.jk-part-abcd1234"};
    for (const QString& name : users)
        write_bytes(dir + "/" + name, "the user's copy " + name.toUtf8());

    // What a save whose process ended in the instant between naming its new
    // file and renaming it left: the writer's own name, the user's own file.
    write_bytes(dir + "/.settings.dat.jk-part-abcd1234", "half a save");
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "/.settings.dat.jk-part-abcd1234").constData(), 0600), 0);

    settings.Mode = "VHS Full Cover";
    save_settings();
    for (const QString& name : users)
        EXPECT_EQ(read_bytes(dir + "/" + name), "the user's copy " + name.toUtf8()) << name.toStdString();
    QStringList expected = users;
    expected << "settings.dat";
    expected.sort();
    // The whole list is compared, so the planted leftover must be gone, the user's files must be
    // there and nothing new may have appeared. expected is sorted as the helper sorts.
    EXPECT_EQ(settings_files_in(dir), expected);
    settings = SettingsRecord{};
    load_settings();
    EXPECT_EQ(settings.Mode, "VHS Full Cover");
}

// A settings file that is there but may not be read is no missing file:
// it is kept aside as an undecipherable one is, or, where it cannot be
// moved, left in place, and the user is told. The defaults of that run are
// never written over it. Root meets the file's mode here as its owner does
// (NoFileOverride on this thread, where load and save run).
TEST_F(SettingsTest, SettingsThatCannotBeReadAreNeverReplacedByDefaults)
{
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    const QString dir = root.program_dir();
    const QString shown = QDir::toNativeSeparators(settings_path());
    // The system's own wording for the error, so the check matches whatever text this machine uses
    // for it.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    struct Case {
        const char* name;
        bool folder_writable;
    } cases[] = {
        {"kept aside in a folder that may be written", true},
        {"left in place in a folder that may not be written", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file that the case before kept aside, which would otherwise be counted
        // again.
        for (const QString& name : settings_files_in(dir))
            ASSERT_TRUE(QFile::remove(dir + "/" + name));
        parse_settings(std::nullopt);
        // FoldLines is off by default, so it tells later whether the stored settings or the
        // defaults are in force.
        settings.FoldLines = true;
        settings.FTP_Host = "ftp.example.org";
        save_settings();
        const QByteArray saved = read_bytes(settings_path());
        ASSERT_FALSE(saved.isEmpty());
        // Write-only: the save could replace it, the load cannot read it.
        ASSERT_EQ(::chmod(QFile::encodeName(settings_path()).constData(), 0200), 0);
        // Done last, after the save has put the file there, since nothing can be created or moved
        // in the folder from here on.
        if (!c.folder_writable)
            ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        prompts.clear_texts();
        settings = SettingsRecord{};
        {
            const NoFileOverride as_owner;
            load_settings();
            EXPECT_FALSE(settings.FoldLines) << "the run goes on with defaults";
            settings.Mode = "VHS Full Cover";
            save_settings();  // as at exit
        }
        // The folder becomes writable again before the first check that could end the test.
        ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        ASSERT_FALSE(prompts.texts().isEmpty());
        EXPECT_TRUE(
            prompts.texts().first().startsWith("Your settings could not be read from \"" + shown + "\": " + denied))
            << prompts.texts().first().toStdString();
        const QStringList kept = QDir(dir).entryList({"settings.dat.unreadable-*"}, QDir::Files);
        if (c.folder_writable) {
            ASSERT_EQ(kept.size(), 1) << settings_files_in(dir).join(' ').toStdString();
            // Same bytes under another name: the file was moved aside and not written anew.
            EXPECT_EQ(read_bytes(dir + "/" + kept.first()), saved);
            EXPECT_EQ(settings_mode_of(dir + "/" + kept.first()), mode_t(0200)) << "no right is given back";
            EXPECT_TRUE(prompts.texts().first().contains(kept.first()));
            // Only the load had something to tell. With the old file out of the way, the save at
            // exit could write and gave no message.
            EXPECT_EQ(prompts.texts().size(), 1);
        } else {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(read_bytes(settings_path()), saved);
            // The save at exit says it did not write, and why.
            ASSERT_EQ(prompts.texts().size(), 2) << prompts.texts().join('\n').toStdString();
            EXPECT_TRUE(prompts.texts()[1].startsWith("Your settings could not be saved to \"" + shown + "\""));
            EXPECT_TRUE(prompts.texts()[1].contains(denied)) << prompts.texts()[1].toStdString();
            EXPECT_EQ(settings_files_in(dir), QStringList{"settings.dat"});
        }
        // What was kept still holds the user's settings.
        const QString holder = c.folder_writable ? dir + "/" + kept.value(0) : settings_path();
        // value(0) gives an empty string for an empty list, but that branch is taken only where
        // kept was checked to hold one name.
        const std::optional<QByteArray> plain = decipher_settings_bytes(read_bytes(holder));
        ASSERT_TRUE(plain.has_value());
        EXPECT_TRUE(plain->contains("FoldLines=True"));
        EXPECT_TRUE(plain->contains("FTP_Host=ftp.example.org"));
        ::chmod(QFile::encodeName(holder).constData(), 0600);
    }
    set_prompter(nullptr);
}

// settings.dat as a link to another file of the user's: the save never
// writes through it. Settings the link leads to are read, and the save
// then fails with its reason and leaves the link; a file that holds no
// settings of ours is kept aside as the link it is, and a new settings.dat
// is written beside it. The linked file keeps its bytes and mode.
TEST_F(SettingsTest, ASettingsFileThatIsALinkIsNeverWrittenThrough)
{
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    const QString dir = root.program_dir();
    struct Case {
        const char* name;
        bool holds_settings;
    } cases[] = {
        {"a link to settings", true},
        {"a link to a file of other content", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a link removes the link itself and leaves the file it points to.
        for (const QString& name : settings_files_in(dir))
            ASSERT_TRUE(QFile::remove(dir + "/" + name));
        const QString linked = root.root() + "/elsewhere.dat";
        QFile::remove(linked);
        QByteArray bytes = "the user's notes, no settings";
        // A real save makes the content, so the link leads to bytes that decipher. settings.dat is
        // then removed to make room for the link of that name.
        if (c.holds_settings) {
            parse_settings(std::nullopt);
            settings.FoldLines = true;
            save_settings();
            bytes = read_bytes(settings_path());
            ASSERT_TRUE(QFile::remove(settings_path()));
        }
        write_bytes(linked, bytes);
        // Group may read here, which a file made by a save does not allow, so a save that went
        // through the link would show in the mode as well.
        ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), 0640), 0);
        ASSERT_TRUE(QFile::link(linked, settings_path()));
        prompts.clear_texts();

        settings = SettingsRecord{};
        load_settings();
        // True only if the load followed the link and read the settings behind it; with the other
        // content the defaults apply, where FoldLines is off.
        EXPECT_EQ(settings.FoldLines, c.holds_settings);
        settings.Mode = "VHS Full Cover";
        save_settings();

        EXPECT_EQ(read_bytes(linked), bytes);
        EXPECT_EQ(settings_mode_of(linked), mode_t(0640));
        const QStringList kept = QDir(dir).entryList({"settings.dat.unreadable-*"}, QDir::System | QDir::Files);
        if (c.holds_settings) {
            EXPECT_EQ(QFileInfo(settings_path()).symLinkTarget(), linked);
            // The load read the settings and was silent, so the one message is the save's refusal.
            ASSERT_EQ(prompts.texts().size(), 1);
            EXPECT_TRUE(prompts.texts()[0].startsWith("Your settings could not be saved to \"" +
                                                      QDir::toNativeSeparators(settings_path()) + "\": is a link"))
                << prompts.texts()[0].toStdString();
            EXPECT_TRUE(kept.isEmpty());
        } else {
            ASSERT_EQ(kept.size(), 1);
            // The link was renamed as a link: it still points to the same file, which was neither
            // copied nor moved.
            EXPECT_EQ(QFileInfo(dir + "/" + kept.first()).symLinkTarget(), linked);
            // The new settings.dat has to be a file of its own that deciphers, so the save did go
            // through once the link was out of the way.
            EXPECT_FALSE(QFileInfo(settings_path()).isSymLink());
            EXPECT_TRUE(decipher_settings_bytes(read_bytes(settings_path())).has_value());
        }
    }
    set_prompter(nullptr);
}

}  // namespace
