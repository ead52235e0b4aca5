#include "app/app_fixture.h"
#include "app/cover_filters.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"

#include <optional>

namespace {

const QString& k_record_key = reg_keys::filtercovers_record;

class CoverFiltersTest : public AppFixture {
protected:
    // The user's language with the filter messages, as at a normal start.
    void use_english_texts()
    {
        write_text("Jacketeer/language.dat", "[Language_Count]\nCount=1\n[1]\nCover=English\n[English]\n"
                                             "21084=None on.\n21085=Turn one on.\n21086=English is on again.\n"
                                             "21115=Filter list cut short.\n");
        user_language = QStringLiteral("English");
    }
    void write_filter_file(const QString& text) { write_text("Common Files/Jacketeer Shared/Filtercovers.dat", text); }
};

TEST_F(CoverFiltersTest, FirstRowNamedInTheTitleDecidesElseTheEnglishSetting)
{
    cover_filters = {{"English", "True"},  {"French", "False"},
                     {"German", "True"},   {"", "False"},  // a gap in the filter file names no language
                     {"Spanish", "Maybe"}, {"Français", "False"}};
    struct Case {
        const char* title;
        bool english;
        bool shown;
    } cases[] = {
        {"Le Film French", true, false},
        {"LE FILM (FRENCH)", true, false},        // capitals in the title
        {"der film german", true, true},          // capitals in the name
        {"Heimat German French", true, false},    // French comes first in the file
        {"French Kiss German Cut", true, false},  // whatever the order in the title
        {"The Frenchman's Creek", true, false},   // inside a longer word
        {"English Patient French", true, true},   // English row first
        {"El Film Spanish", true, false},         // a flag that is neither True nor False hides
        {"Plain Title", true, true},              // no language named: the English setting
        {"Plain Title", false, false},
        {"", true, true},
        // Letters beyond ASCII in the title or in the name.
        {"Été Film (FRENCH)", true, false},
        {"Le film FRANÇAIS", true, false},
        {"Été", true, true},
    };
    for (const auto& c : cases) {
        settings.English = c.english;
        EXPECT_EQ(is_cover_language_shown(QString::fromUtf8(c.title)), c.shown) << c.title << " English=" << c.english;
    }
}

TEST_F(CoverFiltersTest, TheCatalogueLoadsByteTestAnswersAsTheTextTest)
{
    // A catalogue load tests the bytes of a title of plain ASCII, its "_"
    // standing for blanks, in place: it must answer what the test of the
    // title's text answers, whatever the names' lengths, cases and shared
    // beginnings and wherever in the title a name stands.
    const QList<QList<CoverFilterRow>> filters = {
        {{"English", "True"}, {"French", "False"}, {"German", "True"}, {"Spanish", "False"}},
        // Names of one and two bytes, a name inside another, one that
        // begins another, names that share their first two bytes.
        {{"Spanish", "True"}, {"Span", "False"}, {"x", "False"}, {"Fr", "True"}, {"French", "False"}},
        {{"Frisian", "False"}, {"French", "True"}, {"Fred", "False"}, {"anis", "True"}, {"Q", "True"}},
        // Blanks, "_", capitals and signs in the names; a gap.
        {{"Brazilian Portuguese", "False"},
         {"Old_Norse", "False"},
         {"", "False"},
         {"GREEK", "True"},
         {"(jp)", "False"},
         {"Portuguese", "True"}},
        // One long name only, and a name longer than the titles.
        {{"Norwegian Nynorsk Language Edition", "False"}},
        {{"ab", "False"}, {"ba", "True"}},
        {{"aaa", "False"}, {"aab", "True"}},
    };
    const char* const titles[] = {
        "",
        "x",
        "Q",
        "Plain_Title",
        "Le_Film_(French)",
        "LE_FILM_(FRENCH)",
        "french",
        "Frenc",
        "Heimat_German_French",
        "French_Kiss_Spanish_Cut",
        "The_Frenchman's_Creek",
        "Spanis",
        "SPANISH",
        "Spanx",
        "Fred_and_Frisian",
        "Frisia",
        "Brazilian_Portuguese",
        "Brazilian Portuguese",
        "brazilian_portuguesE_(GREEK)",
        "Brazilian__Portuguese",
        "Old_Norse",
        "Old Norse",
        "Greek_(JP)",
        "(jp",
        "Norwegian_Nynorsk_Language_Edition",
        "Norwegian_Nynorsk_Language_Editio",
        "xNorwegian Nynorsk Language Editionx",
        "bab",
        "abab",
        "aab",
        "aaab",
        "aaaab",
        "Echo_Legend_123456",
        "Vortex-Xeno-99",
    };
    for (const QList<CoverFilterRow>& rows : filters) {
        cover_filters = rows;
        for (const bool english : {true, false}) {
            settings.English = english;
            const CoverLanguageTest test;
            for (const char* title : titles) {
                QString text = QString::fromLatin1(title);
                text.replace(u'_', u' ');
                EXPECT_EQ(test.shown_ascii(QByteArrayView(title)), is_cover_language_shown(text))
                    << title << " English=" << english << " first filter " << rows.front().name.toStdString();
            }
        }
    }
}

TEST_F(CoverFiltersTest, EmptyFilterListLeavesEveryTitleToTheEnglishSetting)
{
    for (bool english : {true, false}) {
        settings.English = english;
        EXPECT_EQ(is_cover_language_shown("Le Film French"), english);
    }
}

TEST_F(CoverFiltersTest, CheckTurnsEnglishOnOnlyWhenNoLanguageIsOn)
{
    struct Case {
        const char* name;
        QList<CoverFilterRow> before;
        QStringList flags_after;
        bool english_after;
        QStringList messages;
    } cases[] = {
        {"all off with an English row",
         {{"French", "False"}, {"English", "False"}, {"German", "False"}},
         {"False", "True", "False"},
         true,
         {"English is on again."}},
        {"one on", {{"French", "True"}, {"English", "False"}}, {"True", "False"}, false, {}},
        {"all off, no English row",
         {{"French", "False"}, {"German", "False"}},
         {"False", "False"},
         false,
         {"None on.\r\nTurn one on."}},
        {"only a row spelt english", {{"english", "False"}}, {"False"}, false, {"None on.\r\nTurn one on."}},
        {"no rows", {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        use_english_texts();
        cover_filters = c.before;
        check_cover_filters();
        QStringList flags;
        for (const auto& row : cover_filters)
            flags << row.flag;
        EXPECT_EQ(flags, c.flags_after);
        EXPECT_EQ(settings.English, c.english_after);
        EXPECT_EQ(prompts.texts(), c.messages);

        // The next start finds the stored flags and passes silently.
        prompts.clear_texts();
        check_cover_filters();
        if (c.english_after) {
            EXPECT_TRUE(prompts.texts().isEmpty());
        }
    }
}

TEST_F(CoverFiltersTest, LoadingFillsNamesKeepsFlagsAndRecordsTheFile)
{
    QString thirty_three = "[Filter_Count]\nCount=33\n";
    for (int i = 1; i <= 33; ++i)
        thirty_three += QStringLiteral("[%1]\nCover=L%1\n").arg(i);

    struct Case {
        const char* name;
        QString file;
        QStringList names;
        std::optional<QString> version;
        bool failure_message;
    } cases[] = {
        {"three languages",
         "[Filter_Count]\nCount=3\n[LANGUAGE_INFO]\nVersion=1.2.3\n[1]\nCover=English\n"
         "[2]\nCover=French\n[3]\nCover=German\n",
         {"English", "French", "German"},
         "1.2.3",
         false},
        {"no version", "[Filter_Count]\nCount=1\n[1]\nCover=English\n", {"English"}, "1.0.0", false},
        {"no languages", "[LANGUAGE_INFO]\nVersion=1.0.1\n", {}, "1.0.1", false},
        {"count not a number", "[Filter_Count]\nCount=x\n[1]\nCover=English\n", {}, std::nullopt, true},
        {"more than 31", thirty_three, {}, "1.0.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        use_english_texts();
        write_filter_file(c.file);
        cover_filters = {{"Old", "True"}, {"Older", "False"}};
        load_cover_filters();
        QStringList names, flags;
        for (const auto& row : cover_filters) {
            names << row.name;
            flags << row.flag;
        }
        if (QLatin1String(c.name) == QLatin1String("more than 31")) {
            EXPECT_EQ(names.size(), max_cover_filters);
            EXPECT_EQ(names.last(), "L31");
        } else {
            EXPECT_EQ(names, c.names);
        }
        // The flags of rows that were there stay: the settings own them.
        if (flags.size() >= 2) {
            EXPECT_EQ(flags.mid(0, 2), (QStringList{"True", "False"}));
        }
        if (c.version) {
            EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_record_key, "installed"), "1");
            EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_record_key, "version"), *c.version);
        }
        EXPECT_EQ(prompts.texts(), c.failure_message ? QStringList{"Filter list cut short."} : QStringList{});
    }
}

TEST_F(CoverFiltersTest, MissingFilterFileRecordsStartsFreshenAndEnds)
{
    QString record_at_start;
    starts.on_start = [&](const RecordingLauncher::Start&) {
        record_at_start = reg_get_text(HKEY_LOCAL_MACHINE, k_record_key, "version");
    };
    EXPECT_THROW(load_cover_filters(), ProcessEnded);
    EXPECT_EQ(events(), (QStringList{"prompt: Language File Missing, acquire from Freshen", "answer: OK",
                                     "start: freshen", "exit: 0"}));
    EXPECT_EQ(record_at_start, "0.0.0");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_record_key, "installed"), "1");
}

TEST_F(CoverFiltersTest, ShippedFilterFileListsEnglishFirst)
{
    QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/Filtercovers.dat"), root->shared_dir() + "/Filtercovers.dat");
    load_cover_filters();
    ASSERT_EQ(cover_filters.size(), 19);
    EXPECT_EQ(cover_filters.first().name, "English");
    EXPECT_EQ(cover_filters[1].name, "French");
    EXPECT_EQ(cover_filters.last().name, "Korean");
    EXPECT_TRUE(prompts.texts().isEmpty());
}

}  // namespace
