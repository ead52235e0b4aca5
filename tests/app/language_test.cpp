/*
 * Checks how the program finds its language file, looks up texts, lists the languages and settles
 * on one at start, and whether the shipped data files hold what the code needs. Most tests write a
 * language.dat into the scratch program folder, set user_language or the stored choice, and
 * compare texts, prompts, starts and registry records. Lookups depend on user_language, which the
 * tests share with the tested code, so each case sets it or has it loaded first. When no usable
 * language is left, the program hands over to Freshen and ends, which shows as ProcessEnded. The
 * last tests need no fixture and read the source tree under JK_SOURCE_DIR.
 */
#include "app/app_fixture.h"
#include "app/language.h"
#include "app/menu_texts.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/ini_reader.h"
#include "support/test_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

// The record of the language file itself, kept under the machine root; the user's choice is stored
// under reg_keys::jacketeer instead.
const QString& k_language_key = reg_keys::language_record;

// A language file of two languages with the texts the lookups below need.
QString two_language_file()
{
    // Each odd entry serves one lookup rule: "00000" beside "0" for keys compared as text, quotes
    // around blanks, an empty value, and 300 characters for the length limit. The French section
    // holds only two keys.
    return QStringLiteral("[Language_Count]\n"
                          "Count=2\n"
                          "[LANGUAGE_INFO]\n"
                          "Version=2.1.0\n"
                          "[1]\n"
                          "Cover=English\n"
                          "[2]\n"
                          "Cover=French\n"
                          "[English]\n"
                          "00000=Jacketeer\n"
                          "0=the key zero\n"
                          "10000=&File\n"
                          "21115=Ends with a full stop.\n"
                          "quoted=\"  Plain  \"\n"
                          "empty=\n"
                          "long=") +
           QString(300, QLatin1Char('x')) +
           QStringLiteral("\n"
                          "[French]\n"
                          "00000=Jacketeer FR\n"
                          "10000=&Fichier\n");
}

class LanguageTest : public AppFixture {
protected:
    // The "Jacketeer" folder is the program folder, so this is the file that get_text() reads.
    void write_language_file(const QString& text) { write_text("Jacketeer/language.dat", text); }
};

TEST_F(LanguageTest, GetTextLooksUpTheKeyAsTextInTheUsersSection)
{
    write_language_file(two_language_file());
    // A missing key, section or language gives the empty text; no row falls back to another
    // language or reports an error.
    struct Case {
        const char* language;
        const char* key;
        QString expected;
    } cases[] = {
        {"English", "00000", "Jacketeer"},
        {"English", "0", "the key zero"},                // "0" is its own key ...
        {"English", "000", ""},                          // ... and "000" another, missing one
        {"English", "21115", "Ends with a full stop."},  // no last character dropped
        {"English", "21001", ""},                        // missing key
        {"Klingon", "00000", ""},                        // missing section
        {"french", "00000", "Jacketeer FR"},             // section names ignore case
        {"English", "quoted", "  Plain  "},
        {"English", "empty", ""},
        {"English", "long", QString(254, QLatin1Char('x'))},  // 300 characters come back as 254
        {"", "00000", ""},                                    // no language chosen
    };
    for (const auto& c : cases) {
        // Set directly, without the registry or the chooser, so that only the lookup is under
        // test.
        user_language = QString::fromLatin1(c.language);
        EXPECT_EQ(get_text(QString::fromLatin1(c.key)), c.expected) << c.language << " " << c.key;
    }
}

TEST_F(LanguageTest, GetTextGivesTheEmptyTextWhenTheFileIsMissing)
{
    user_language = QStringLiteral("English");
    // Asked before the file exists as well, so that a remembered "missing" would show in the next
    // lookup.
    EXPECT_EQ(get_text(QStringLiteral("00000")), QString());
    write_language_file(two_language_file());
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("Jacketeer"));
    QFile::remove(root->program_dir() + "/language.dat");
    // The text read a moment ago must not outlive its file.
    EXPECT_EQ(get_text(QStringLiteral("00000")), QString());
}

TEST_F(LanguageTest, LanguageFileIsFoundWhateverTheCaseOfItsName)
{
    // On a file system that tells upper and lower case apart this is not language.dat, so both the
    // lookup and the list have to search for another spelling.
    write_text("Jacketeer/Language.DAT", two_language_file());
    user_language = QStringLiteral("English");
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("Jacketeer"));
    load_language_list();
    EXPECT_EQ(language_names, (QStringList{"English", "French"}));
}

// The texts are read through a cached reader that looks only at the file's
// exact name while it names a file: every change of which file is the
// language file still shows at the next lookup.
TEST_F(LanguageTest, GetTextFollowsTheFileThatIsTheLanguageFileNow)
{
    const QString folder = root->program_dir();
    // The caption names the file it was written to, so each lookup shows which of the two was
    // read.
    const auto file_with = [](const char* caption) {
        return QStringLiteral("[English]\n00000=") + QLatin1String(caption) + QStringLiteral("\n");
    };
    user_language = QStringLiteral("English");
    // No exact name exists yet, so the other spelling has to be found.
    write_text("Jacketeer/LANGUAGE.DAT", file_with("upper"));
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("upper"));
    // The exact name comes first once it is there ...
    write_text("Jacketeer/language.dat", file_with("exact"));
    // Both files are there now, and the reader has already settled on the other one.
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("exact"));
    // ... the other spelling again once it is gone ...
    ASSERT_TRUE(QFile::remove(folder + "/language.dat"));
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("upper"));
    write_text("Jacketeer/language.dat", file_with("exact"));
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("exact"));
    // ... or when the exact name is a folder, which is no language file.
    ASSERT_TRUE(QFile::remove(folder + "/language.dat"));
    // The folder has exactly the name looked for, so a test for mere existence would take it for
    // the file.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("language.dat")));
    EXPECT_EQ(get_text(QStringLiteral("00000")), QStringLiteral("upper"));
    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("language.dat")));
    ASSERT_TRUE(QFile::remove(folder + "/LANGUAGE.DAT"));
    // With both gone, the reader must not answer from what it read before.
    EXPECT_EQ(get_text(QStringLiteral("00000")), QString());
}

TEST_F(LanguageTest, LanguageListIsReadAndTheFileRecorded)
{
    // arg() replaces each %1, so the number serves as section and in the name: sections(2) gives
    // [1] with L1 and [2] with L2.
    auto sections = [](int n) {
        QString s;
        for (int i = 1; i <= n; ++i)
            s += QStringLiteral("[%1]\nCover=L%1\n").arg(i);
        return s;
    };
    // The list stops at 31 names: a count of 33 gives the same names as a count of 31, but with a
    // message.
    QStringList thirty_one;
    for (int i = 1; i <= 31; ++i)
        thirty_one << QStringLiteral("L%1").arg(i);

    // A missing count is taken as zero without a message and the file is still recorded, with
    // 1.0.0 when it gives no version. A count that is no number brings the message and no record.
    // A gap keeps its place as an empty name, so that the later names keep their numbers.
    struct Case {
        const char* name;
        QString file;
        QStringList names;
        std::optional<QString> recorded_version;  // nullopt: no record written
        bool failure_message;
    } cases[] = {
        {"two languages", two_language_file(), {"English", "French"}, "2.1.0", false},
        {"no version", "[Language_Count]\nCount=1\n[1]\nCover=English\n", {"English"}, "1.0.0", false},
        {"no count", "[LANGUAGE_INFO]\nVersion=3.0.0\n[1]\nCover=English\n", {}, "3.0.0", false},
        {"count zero", "[Language_Count]\nCount=0\n", {}, "1.0.0", false},
        {"a gap in the list",
         "[Language_Count]\nCount=3\n[1]\nCover=A\n[3]\nCover=C\n",
         {"A", "", "C"},
         "1.0.0",
         false},
        {"count not a number", "[Language_Count]\nCount=many\n[1]\nCover=English\n", {}, std::nullopt, true},
        {"more than 31", "[Language_Count]\nCount=33\n" + sections(33), thirty_one, "1.0.0", true},
        {"exactly 31", "[Language_Count]\nCount=31\n" + sections(31), thirty_one, "1.0.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        write_language_file(c.file);
        load_language_list();
        EXPECT_EQ(language_names, c.names);
        // The last index, so an empty list gives -1.
        EXPECT_EQ(language_last(), c.names.size() - 1);
        if (c.recorded_version) {
            EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_language_key, "installed"), "1");
            EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_language_key, "version"), *c.recorded_version);
        } else {
            // A list that could not be read at all leaves no record of the file.
            EXPECT_FALSE(reg_get_value(HKEY_LOCAL_MACHINE, k_language_key, "version").isValid());
        }
        // Read before any language is chosen: the message has a fixed wording.
        EXPECT_EQ(prompts.texts().size(), c.failure_message ? 1 : 0);
        // The EXPECT above does not stop the test, so the list has to be checked again before
        // first() is used on it.
        if (c.failure_message && !prompts.texts().isEmpty()) {
            // Only that there is some text is checked here; the wording is compared in
            // DamagedLanguageFileUsesTheStoredLanguageOrHandsOver.
            EXPECT_FALSE(prompts.texts().first().isEmpty());
        }
    }
}

// A prompter that notes what the registry record holds when it is asked.
class RecordWatchingPrompter : public ScriptedPrompter {
public:
    // The record is read before the call is passed on, so it shows the registry as it stood when
    // the message came up. Passing it on keeps the prompt and its answer in events().
    PromptAnswer message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) override
    {
        record_at_message.append(reg_get_text(HKEY_LOCAL_MACHINE, k_language_key, "version"));
        return ScriptedPrompter::message(text, buttons, icon, title);
    }
    QStringList record_at_message;
};

TEST_F(LanguageTest, MissingLanguageFileShowsMessageRecordsStartsFreshenAndEndsInThatOrder)
{
    RecordWatchingPrompter watching;
    set_prompter(&watching);
    QString record_at_start;
    // Runs at the moment of the start, which makes it possible to tell a record written before
    // Freshen from one written after it.
    starts.on_start = [&](const RecordingLauncher::Start&) {
        record_at_start = reg_get_text(HKEY_LOCAL_MACHINE, k_language_key, "version");
    };

    bool ended = false;
    // Caught by hand instead of with EXPECT_THROW, because the exit code has to be read from the
    // exception.
    try {
        load_user_language();
    } catch (const ProcessEnded& e) {
        ended = true;
        EXPECT_EQ(e.code, 0);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(events(), (QStringList{"prompt: Language File Missing, acquire from Freshen", "answer: OK",
                                     "start: freshen", "exit: 0"}));
    // A list with one empty entry: there was exactly one message, and no version was stored at
    // that time.
    EXPECT_EQ(watching.record_at_message, QStringList{QString()});  // nothing recorded before the message
    EXPECT_EQ(record_at_start, "0.0.0");                            // recorded before Freshen starts
    ASSERT_EQ(starts.starts.size(), 1);
    EXPECT_EQ(starts.starts[0].program, root->shared_dir() + "/freshen");
    EXPECT_TRUE(starts.starts[0].args.isEmpty());
    EXPECT_FALSE(starts.starts[0].hidden);
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_language_key, "installed"), "1");
}

TEST_F(LanguageTest, FreshenThatCannotStartIsReportedBeforeTheEnd)
{
    starts.fail = true;
    // The list reader hands over on its own; load_user_language() is not needed for it.
    EXPECT_THROW(load_language_list(), ProcessEnded);
    const QStringList e = events();
    // The six lines are prompt, answer, start, second prompt, answer and exit, and the checks
    // below go by these positions. The failed start has its line as well.
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[2], "start: freshen");
    EXPECT_TRUE(e[3].startsWith("prompt: Freshen could not be started")) << e[3].toStdString();
    EXPECT_TRUE(e[3].contains(root->shared_dir() + "/freshen"));
    EXPECT_EQ(e[5], "exit: 0");
}

TEST_F(LanguageTest, StoredLanguageDecidesWhetherTheChooserShows)
{
    // A stored name counts when it is in the list, whatever its letter case, and user_language
    // then takes the list's spelling: "FRENCH" gives "French".
    struct Case {
        const char* name;
        std::optional<QString> stored;
        bool chooser_shown;
        QString language;
    } cases[] = {
        {"listed name", QStringLiteral("French"), false, "French"},
        {"listed name in other letters", QStringLiteral("FRENCH"), false, "French"},
        {"nothing stored", std::nullopt, true, "English"},
        {"empty text stored", QString(), true, "English"},
        {"name no longer listed", QStringLiteral("Klingon"), true, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        write_language_file(two_language_file());
        // The key has to be created first; without this branch the user has no stored choice at
        // all.
        if (c.stored) {
            reg_create_key(HKEY_CURRENT_USER, reg_keys::jacketeer);
            reg_set_value(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language", *c.stored);
        }
        int shown = 0;
        // Stands in for the window and picks the first name, so each row that shows it ends with
        // English.
        set_language_chooser([&](const QStringList& names) {
            ++shown;
            EXPECT_EQ(names, (QStringList{"English", "French"}));
            // This call both sets user_language and writes the choice to the registry, as the
            // checks below confirm.
            store_language_choice(names.first());
        });
        load_user_language();
        EXPECT_EQ(shown, c.chooser_shown ? 1 : 0);
        EXPECT_EQ(user_language, c.language);
        if (c.chooser_shown) {
            EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language"), c.language);
        }
    }
}

TEST_F(LanguageTest, FirstChoiceIsStoredUnderAUserKeyThatDidNotExistAndNotAskedAgain)
{
    write_language_file(two_language_file());
    // Makes sure the key is really absent, since storing the choice has to create it.
    ASSERT_FALSE(registry::Store::global().key_exists(registry::current_user, reg_keys::jacketeer));

    // The built-in chooser of the scripted mode takes a scripted language.
    const QString script = root->write("script.txt", "language: French\n");
    // Has to be set before the load, which is where the chooser looks for its scripted answer.
    qputenv("JACKETEER_TEST_SCRIPT", script.toLocal8Bit());
    load_user_language();
    EXPECT_EQ(user_language, "French");
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language"), "French");
    EXPECT_TRUE(events().contains("chooser: English|French"));
    EXPECT_EQ(get_text("10000"), "&Fichier");

    // The next start.
    user_language.clear();
    int shown = 0;
    // This chooser stores nothing: were it shown, the count and the empty language would both give
    // it away.
    set_language_chooser([&](const QStringList&) { ++shown; });
    load_user_language();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(user_language, "French");
}

// A language file that gives no language to show the window in is as good
// as a missing one: the same road to Freshen, never a window without menus
// or caption. A stored language whose texts are in the file is used,
// whatever the list says.
TEST_F(LanguageTest, DamagedLanguageFileUsesTheStoredLanguageOrHandsOver)
{
    const QStringList hand_over = {"prompt: Language File Missing, acquire from Freshen", "answer: OK",
                                   "start: freshen", "exit: 0"};
    const QString list_failure = "prompt: The list of languages in the language file could not be read completely.";
    // A stored language is used when its texts are in the file, even if the count cannot be read
    // or the list leaves it out. Otherwise the chooser offers only listed languages that have
    // texts: with French listed but empty, it offers English alone. With nothing to offer, the
    // hand-over follows, after the list failure message if there was one.
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QString> stored;
        QString language;     // empty: the hand-over
        QStringList offered;  // the chooser's names; empty: no chooser
        QStringList events;
    } cases[] = {
        {"random bytes", test_bytes(4096, 15), std::nullopt, "", {}, hand_over},
        {"random bytes, a language stored", test_bytes(4096, 15), QStringLiteral("English"), "", {}, hand_over},
        {"empty file", "", std::nullopt, "", {}, hand_over},
        {"lists no language",
         "[Language_Count]\r\nCount=0\r\n[English]\r\n00000=Jacketeer\r\n",
         std::nullopt,
         "",
         {},
         hand_over},
        {"count no number, English stored",
         "[Language_Count]\r\nCount=x\r\n[1]\r\nCover=English\r\n[English]\r\n00000=Jacketeer\r\n",
         QStringLiteral("English"),
         "English",
         {},
         {list_failure, "answer: OK"}},
        {"count no number, nothing stored",
         "[Language_Count]\r\nCount=x\r\n[1]\r\nCover=English\r\n[English]\r\n00000=Jacketeer\r\n",
         std::nullopt,
         "",
         {},
         QStringList{list_failure, "answer: OK"} + hand_over},
        {"stored language not listed but in the file",
         "[Language_Count]\r\nCount=1\r\n[1]\r\nCover=English\r\n[English]\r\n00000=Jacketeer\r\n"
         "[French]\r\n00000=Jacketeer FR\r\n",
         QStringLiteral("French"),
         "French",
         {},
         {}},
        {"stored language listed but without texts",
         "[Language_Count]\r\nCount=2\r\n[1]\r\nCover=English\r\n[2]\r\nCover=French\r\n"
         "[English]\r\n00000=Jacketeer\r\n[French]\r\n",
         QStringLiteral("French"),
         "English",
         {"English"},
         {}},
        {"no listed language has texts",
         "[Language_Count]\r\nCount=2\r\n[1]\r\nCover=English\r\n[2]\r\nCover=French\r\n",
         std::nullopt,
         "",
         {},
         hand_over},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Written as bytes, since the rows with random bytes are not text.
        root->write("Jacketeer/language.dat", c.file);
        if (c.stored) {
            reg_create_key(HKEY_CURRENT_USER, reg_keys::jacketeer);
            reg_set_value(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language", *c.stored);
        }
        QStringList offered;
        set_language_chooser([&](const QStringList& names) {
            offered = names;
            // value(0) gives an empty text for an empty list, where first() must not be called.
            store_language_choice(names.value(0));
        });
        bool ended = false;
        try {
            load_user_language();
        } catch (const ProcessEnded&) {
            ended = true;
        }
        // An empty language in the table stands for the hand-over, which ends the program.
        EXPECT_EQ(ended, c.language.isEmpty());
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(offered, c.offered);
        if (ended) {
            // The damaged file gets the same 0.0.0 record as a missing one.
            EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_language_key, "version"), "0.0.0");
        } else {
            EXPECT_EQ(user_language, c.language);
            // Not only a name was settled on: its section really yields the program's caption.
            EXPECT_FALSE(get_text("00000").isEmpty());
        }
    }
}

TEST_F(LanguageTest, MenuTextsFollowTheUsersLanguage)
{
    write_language_file(two_language_file());
    // Texts as they would stand before any language is applied; each of them has to be replaced,
    // the third by an empty text.
    QStringList captions = {"design 1", "design 2", "design 3"};
    register_menu_text("10000", [&](const QString& t) { captions[0] = t; });
    register_menu_text("00000", [&](const QString& t) { captions[1] = t; });
    register_menu_text("10903", [&](const QString& t) { captions[2] = t; });  // not in this file

    struct Case {
        const char* language;
        QStringList captions;
    } cases[] = {
        {"English", {"&File", "Jacketeer", ""}},
        {"French", {"&Fichier", "Jacketeer FR", ""}},
        {"Klingon", {"", "", ""}},
    };
    // The callbacks are registered once and run again for each language, and captions carries over
    // between rows. The Klingon row therefore shows that missing texts clear the French ones
    // instead of leaving them.
    for (const auto& c : cases) {
        user_language = QString::fromLatin1(c.language);
        apply_menu_texts();
        EXPECT_EQ(captions, c.captions) << c.language;
    }
}

// Every key the program asks for: get_text("NNNNN") anywhere in the sources,
// and the menu key table.
QSet<QString> keys_the_code_asks_for()
{
    QSet<QString> keys;
    // Matches a literal key, bare or inside QStringLiteral(), with blanks or line breaks after the
    // brackets. A key passed in a variable is not found this way.
    const QRegularExpression call(QStringLiteral(R"re(get_text\(\s*(?:QStringLiteral\(\s*)?"([^"]*)")re"));
    QDirIterator it(QStringLiteral(JK_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is passed over; the known keys in the next test guard
        // against a scan that finds too little.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto m = call.globalMatch(text);
        while (m.hasNext())
            keys.insert(m.next().captured(1));
    }
    // Menu keys stand in a table and not in get_text() calls, so the scan alone would miss them.
    for (const MenuTextKey& k : menu_text_keys())
        keys.insert(QString::fromLatin1(k.key));
    return keys;
}

TEST(ShippedLanguageFile, HoldsATextForEveryKeyTheCodeAsksFor)
{
    // With an empty set the loop over the keys below would pass without checking anything.
    const QSet<QString> keys = keys_the_code_asks_for();
    // The scan must see the calls it is meant to check.
    for (const char* known : {"21092", "21086", "21115", "10060", "10655"})
        ASSERT_TRUE(keys.contains(QString::fromLatin1(known))) << known;

    const ini::IniText file = ini::IniText::from_file(QStringLiteral(JK_SOURCE_DIR "/data/language.dat"));
    const int count = file.value("Language_Count", "Count").toInt();
    // toInt() gives 0 for a missing or unreadable count, and the loop below would then check no
    // language at all.
    ASSERT_GE(count, 1);
    EXPECT_EQ(file.value("1", "Cover"), "English");
    EXPECT_EQ(file.value("English", "00000"), "Jacketeer");
    // The language sections are numbered from 1, up to and including the count.
    for (int i = 1; i <= count; ++i) {
        const QString language = file.value(QString::number(i), "Cover");
        for (const QString& key : keys)
            EXPECT_FALSE(file.value(language, key).isEmpty())
                << language.toStdString() << " lacks " << key.toStdString();
    }
}

TEST(ShippedLanguageFile, MenuKeyTableNamesEachKeyOnce)
{
    QSet<QString> seen;
    // Five digits with a leading 1: "10652" passes, "00000" does not.
    const QRegularExpression five_digits(QStringLiteral("^1\\d{4}$"));
    for (const MenuTextKey& k : menu_text_keys()) {
        const QString key = QString::fromLatin1(k.key);
        EXPECT_TRUE(five_digits.match(key).hasMatch()) << k.menu;
        // Two menu entries with one key would always show the same text.
        EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " twice";
        seen.insert(key);
    }
    // "Filter > Sharpen" items take "10652" to "10655" in item order.
    QStringList sharpen;
    // Index and key are joined, as in "0:10652", so the comparison covers the pairs and also their
    // order in the table.
    for (const MenuTextKey& k : menu_text_keys())
        if (QLatin1String(k.menu) == QLatin1String("mnu_filters_sharpen_action"))
            sharpen << QStringLiteral("%1:%2").arg(k.index).arg(QLatin1String(k.key));
    EXPECT_EQ(sharpen, (QStringList{"0:10652", "1:10653", "2:10654", "3:10655"}));
}

TEST(ShippedDataFiles, AreWindows1252WithCrLfLineEnds)
{
    for (const char* name : {"language.dat", "Filtercovers.dat"}) {
        QFile f(QStringLiteral(JK_SOURCE_DIR "/data/") + QLatin1String(name));
        // Opened without QIODevice::Text, which could convert line ends and hide what is being
        // checked.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name;
        // Each "\r\n" holds one "\n", so equal counts mean that no line ends in a bare line feed.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name;
        // A UTF-8 byte order mark would stand in front of the first line's text.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name;
    }
}

}  // namespace
