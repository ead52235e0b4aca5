// The catalogue reader: sections and markers, lines and their quirks, the
// language filter, refused titles, the table cap, the section list and its
// count label, the failures of a load, the title lookup and the new-covers
// file.

#include "app/cover_filters.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "library/library_provider.h"
#include "platform/codec1252.h"
#include "support/hostile_files.h"
#include "support/no_file_override.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The side pane as the catalogue sees it: the list, the count label, the
// section box's text and the status bar.
class PaneHost final : public MainWindowHost {
public:
    PaneHost() : m_previous(set_main_host(this)) {}
    ~PaneHost() override { set_main_host(m_previous); }
    PaneHost(const PaneHost&) = delete;
    PaneHost& operator=(const PaneHost&) = delete;

    QString letter;
    QStringList rows{"old row"};
    QString label = "old label";
    QStringList status;
    bool fail_showing = false;

    QString cover_section_letter() override { return letter; }
    void clear_cover_titles() override { rows.clear(); }
    void show_cover_titles(const QStringList& titles, const QString& caption) override
    {
        if (fail_showing)
            throw std::runtime_error("list gone");
        rows = titles;
        label = caption;
    }
    void set_status_text(const QString& text) override { status << text; }

private:
    MainWindowHost* m_previous;
};

class CoverListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        QFile::copy(QString(JK_SOURCE_DIR) + "/data/language.dat", root.program_dir() + "/language.dat");
        user_language = "English";
        settings.Logging_Level = 3;
        cover_filters = {{"French", "False"}, {"German", "True"}};
        settings.English = true;
        set_log_sink([this](int, const QString& text) { log << text; });
    }
    void TearDown() override { reset_program_state(); }

    void write_catalogue(const QByteArray& bytes) { root.write("Jacketeer/cover_list.dat", bytes); }

    // The titles of one section of a catalogue text, read into fresh tables.
    static QStringList section_titles(const QString& catalogue, const QString& media, SectionKind kind)
    {
        TitleTables t;
        if (const std::optional<QString> s = find_cover_section(catalogue, media, kind))
            parse_cover_section(media, *s, kind, t);
        return kind == SectionKind::new_ ? t.new_titles : t.cover_titles;
    }

    QStringList refused() const
    {
        QStringList out;
        for (const QString& l : log)
            if (l.startsWith("Catalogue title refused: "))
                out << l.mid(25);
        return out;
    }

    TempRoot root;
    QStringList log;
};

QString fixture_text()
{
    QFile f(test_data("catalogue/cover_list.dat"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return codec1252::decode(f.readAll());
}

}  // namespace

TEST_F(CoverListTest, LinesBecomeTitlesWithTheOldReadersQuirks)
{
    struct Case {
        const char* name;
        QString section;  // the current PSX section, markers included
        QStringList titles;
        QStringList refused;
    } cases[] = {
        {"back and front in a row fold into one title",
         "[PSX]\r\nA_B-back.jpg\r\nA_B-front.jpg\r\n[/PSX]",
         {"A B"},
         {}},
        {"the same pair with a line between gives the title twice",
         "[PSX]\r\nA-back.jpg\r\nB-back.jpg\r\nA-front.jpg\r\n[/PSX]",
         {"A", "B", "A"},
         {}},
        {"a lower-case start marker starts the section and becomes its first title",
         "[psx]\r\nA-back.jpg\r\nA-front.jpg\r\n[/PSX]",
         {"[psx]", "A"},
         {}},
        {"a lower-case end marker ends it", "[PSX]\r\nA-back.jpg\r\n[/psx]\r\nB-back.jpg\r\n[/PSX]", {"A"}, {}},
        {"CR LF: an empty line is one empty title, which breaks a fold",
         "[PSX]\r\nA-back.jpg\r\n\r\nA-front.jpg\r\n[/PSX]",
         {"A", "A"},
         {""}},
        {"CR LF: a second empty line repeats the empty title and is skipped",
         "[PSX]\r\nA-back.jpg\r\n\r\n\r\nB-back.jpg\r\n[/PSX]",
         {"A", "B"},
         {""}},
        {"LF: an empty line is absorbed", "[PSX]\nA-back.jpg\n\nA-front.jpg\n[/PSX]", {"A"}, {}},
        {"the last title on the end marker's line is lost", "[PSX]\r\nA-cd.jpg\r\nB-cd.jpg[/PSX]\r\n", {"A"}, {}},
        {"a start marker with its end marker on the next line", "[PSX]\r\n[/PSX]\r\n", {}, {}},
        {"suffixes go wherever they stand", "[PSX]\r\nA_full.jpg_B_full.jpg\r\nC-cd.jpgD\r\n[/PSX]", {"A B", "CD"}, {}},
        {"suffixes go in their order: -cd.jpg before _full.jpg",
         "[PSX]\r\nA-cd.jp_full.jpgg\r\n[/PSX]",
         {"A-cd.jpg"},
         {}},
        {"a new-covers marker inside the section is taken out too",
         "[PSX]\r\nA-cd.jpg\r\n[NEWPSX]\r\nB-cd.jpg\r\n[/NEWPSX]C-cd.jpg\r\n[/PSX]",
         {"A", "B", "C"},
         {}},
        {"another media type's markers stay", "[PSX]\r\n[PSX2]\r\nA-cd.jpg\r\n[/PSX]", {"[PSX2]", "A"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(section_titles(c.section, "PSX", SectionKind::current), c.titles);
        EXPECT_EQ(refused(), c.refused);
    }
}

TEST_F(CoverListTest, CrLfLfAndCrGiveTheSameTitles)
{
    const QStringList lines = {"[DVD]",  "Star_Gate_full.jpg", "Moon-back.jpg", "Moon-front.jpg", "1_2_3-cd.jpg",
                               "[/DVD]", "[NEWDVD]",           "Sun_full.jpg",  "[/NEWDVD]"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QString(end).toUtf8().toHex().toStdString());
        const QString text = lines.join(QString::fromLatin1(end)) + QString::fromLatin1(end);
        EXPECT_EQ(section_titles(text, "DVD", SectionKind::current), (QStringList{"Star Gate", "Moon", "1 2 3"}));
        EXPECT_EQ(section_titles(text, "DVD", SectionKind::new_), QStringList{"Sun"});
    }
}

TEST_F(CoverListTest, TitlesThatCouldLeadAPathAstrayAreLoggedAndLeftOut)
{
    // A refused title is logged as the log shows it: control characters
    // written out.
    struct Case {
        QString line;
        QString title;
        bool kept;
        QString logged = {};
    } cases[] = {
        {"..-back.jpg", "..", false},
        {"a/b_full.jpg", "a/b", false},
        {"a\\b_full.jpg", "a\\b", false},
        {".x_full.jpg", ".x", false},
        {"c:d_full.jpg", "c:d", false},
        {"a*_full.jpg", "a*", false},
        {"a?_full.jpg", "a?", false},
        {"tab\there_full.jpg", "tab\there", false, "tab\\there"},
        {QString("nul") + QChar(0) + "_full.jpg", QString("nul") + QChar(0), false, "nul\\x00"},
        {QString("c1") + QChar(0x81) + "_full.jpg", QString("c1") + QChar(0x81), false, "c1\\x81"},
        {"x..y_full.jpg", "x..y", true},
        {"Ali_&_Bo's,_Inc._full.jpg", "Ali & Bo's, Inc.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        for (const SectionKind kind : {SectionKind::current, SectionKind::new_}) {
            log.clear();
            const QString text = "[DVD]\r\nBefore_full.jpg\r\n" + c.line +
                                 "\r\n[/DVD]\r\n[NEWDVD]\r\nBefore_full.jpg\r\n" + c.line + "\r\n[/NEWDVD]\r\n";
            const QStringList expect = c.kept ? QStringList{"Before", c.title} : QStringList{"Before"};
            EXPECT_EQ(section_titles(text, "DVD", kind), expect);
            EXPECT_EQ(refused(), c.kept ? QStringList{} : QStringList{c.logged.isEmpty() ? c.title : c.logged});
        }
    }
    // A refused title still becomes the previous title: its front is not
    // refused again, nor listed.
    log.clear();
    EXPECT_EQ(
        section_titles("[PSX]\r\n..-back.jpg\r\n..-front.jpg\r\nB-back.jpg\r\n[/PSX]", "PSX", SectionKind::current),
        QStringList{"B"});
    EXPECT_EQ(refused(), QStringList{".."});
    // Refusals are logged at level 2 only.
    log.clear();
    settings.Logging_Level = 1;
    section_titles("[PSX]\r\n.x-cd.jpg\r\n[/PSX]", "PSX", SectionKind::current);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(CoverListTest, LanguageFilterKeepsOutCurrentTitlesAndTheirSecondLine)
{
    const QString text = "[PSX]\r\nCrash_(French)-back.jpg\r\nCrash_(French)-front.jpg\r\nCrash-back.jpg\r\n"
                         "Crash-front.jpg\r\n[/PSX]\r\n[NEWPSX]\r\nRally_(French)-back.jpg\r\n"
                         "Rally_(French)-front.jpg\r\n[/NEWPSX]\r\n";
    struct Case {
        bool filter;
        QStringList current;
    } cases[] = {{true, {"Crash"}}, {false, {"Crash (French)", "Crash"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        settings.Filter_Languages = c.filter;
        EXPECT_EQ(section_titles(text, "PSX", SectionKind::current), c.current);
        // The new covers are never filtered.
        EXPECT_EQ(section_titles(text, "PSX", SectionKind::new_), QStringList{"Rally (French)"});
    }
}

TEST_F(CoverListTest, ATableStopsAtTwentyThousandTitlesSilently)
{
    QString many;
    for (int i = 1; i <= k_max_catalogue_titles + 1; ++i)
        many += QString("T%1_full.jpg\r\n").arg(i);
    // Reading ends at the 20,001st title: a refused title behind it is
    // never read.
    const QString text = "[DVD]\r\n" + many + "..x/y_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n" + many + "[/NEWDVD]\r\n";
    for (const SectionKind kind : {SectionKind::current, SectionKind::new_}) {
        log.clear();
        const QStringList titles = section_titles(text, "DVD", kind);
        ASSERT_EQ(titles.size(), k_max_catalogue_titles);
        EXPECT_EQ(titles.last(), QString("T%1").arg(k_max_catalogue_titles));
        EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    }
    // Both tables of one load, each capped on its own.
    write_catalogue(codec1252::encode(text));
    PaneHost host;
    settings.Cover_Segment = "New Covers";
    ASSERT_TRUE(load_cover_list("DVD"));
    EXPECT_EQ(title_tables.cover_count(), k_max_catalogue_titles);
    EXPECT_EQ(title_tables.new_count(), k_max_catalogue_titles);
    EXPECT_EQ(host.label, "20000 Total DVD Covers     20000  Covers in Section");
}

// A load finds a section on the file's bytes and decodes only as much of it
// as its table takes; whatever the file, it must read what the whole
// decoded catalogue gives.
class CatalogueLoadTest : public CoverListTest {
protected:
    struct Read {
        bool ok = false;
        TitleTables tables;
        QStringList refused;
    };

    // Both sections of media read from the whole decoded catalogue.
    Read read_whole(const QByteArray& bytes, const QString& media)
    {
        log.clear();
        const QString text = codec1252::decode(bytes);
        Read r;
        if (const std::optional<QString> s = find_cover_section(text, media, SectionKind::current)) {
            r.ok = true;
            parse_cover_section(media, *s, SectionKind::current, r.tables);
            if (const std::optional<QString> f = find_cover_section(text, media, SectionKind::new_))
                parse_cover_section(media, *f, SectionKind::new_, r.tables);
        }
        r.refused = refused();
        return r;
    }

    Read load(const QByteArray& bytes, const QString& media)
    {
        write_catalogue(bytes);
        log.clear();
        PaneHost host;
        Read r;
        r.ok = load_cover_list(media);
        r.tables = title_tables;
        r.refused = refused();
        return r;
    }

    void expect_same(const QByteArray& bytes, const QString& media, const std::string& name)
    {
        const Read whole = read_whole(bytes, media);
        const Read loaded = load(bytes, media);
        EXPECT_EQ(loaded.ok, whole.ok) << name;
        EXPECT_EQ(loaded.tables.cover_titles, whole.tables.cover_titles) << name;
        EXPECT_EQ(loaded.tables.new_titles, whole.tables.new_titles) << name;
        EXPECT_EQ(loaded.refused, whole.refused) << name;
    }
};

// Lines of the same title (a repeated line is skipped) filling exactly
// bytes bytes; at least 250.
QByteArray repeated_lines(const QByteArray& name, qsizetype bytes)
{
    const QByteArray lf = name + "_full.jpg\n";
    const QByteArray crlf = name + "_full.jpg\r\n";
    const qsizetype n = lf.size();
    QByteArray out;
    while (bytes - out.size() > crlf.size() * crlf.size())
        out += crlf;
    // The rest as LF lines and CR LF lines, one byte longer.
    qsizetype rest = bytes - out.size();
    for (qsizetype longer = rest % n; longer > 0; --longer, rest -= crlf.size())
        out += crlf;
    for (; rest > 0; rest -= n)
        out += lf;
    EXPECT_EQ(out.size(), bytes);
    return out;
}

TEST_F(CatalogueLoadTest, MarkersAreFoundOnTheBytesAsInTheDecodedText)
{
    // Every byte in place of each letter of "[DVD]", "[/DVD]" and
    // "[NEWDVD]", each before the real marker: only "d", "v", "n", "e", "w"
    // in either case may stand for a letter of the marker.
    for (int b = 0; b < 256; ++b) {
        QByteArray odd_forms;
        for (const QByteArray& form : {QByteArray("[DVD]"), QByteArray("[/DVD]"), QByteArray("[NEWDVD]")}) {
            for (qsizetype at = 1; at + 1 < form.size(); ++at) {
                QByteArray odd = form;
                odd[at] = static_cast<char>(b);
                odd_forms += odd + "\r\nX" + QByteArray::number(at) + "_full.jpg\r\n";
            }
        }
        const QByteArray bytes = "A_full.jpg\r\n" + odd_forms + "[DVD]\r\nC_full.jpg\r\n" + odd_forms +
                                 "D_full.jpg\r\n[/DVD]\r\n" + odd_forms + "[NEWDVD]\r\nE_full.jpg\r\n" + odd_forms +
                                 "[/NEWDVD]\r\n";
        expect_same(bytes, "DVD", "byte " + std::to_string(b));
    }
}

TEST_F(CatalogueLoadTest, LargeSectionsReadAsTheWholeDecodedCatalogueReadsThem)
{
    QByteArray titles;
    for (int i = 1; i <= 2 * k_max_catalogue_titles; ++i)
        titles += QByteArray("Title_") + QByteArray::number(i) + (i % 97 == 0 ? "_(French)" : "") + "_full.jpg\r\n";
    QByteArray plain;
    for (int i = 1; i <= k_max_catalogue_titles + 10; ++i)
        plain += QByteArray("Title_") + QByteArray::number(i) + "_full.jpg\r\n";
    QByteArray long_titles;
    for (int i = 1; i <= 5000; ++i)
        long_titles += QByteArray(400, 'L') + QByteArray::number(i) + "_full.jpg\r\n";
    // More bytes than a load keeps of a section even at its second read.
    QByteArray longer_titles;
    for (int i = 1; i <= 12000; ++i)
        longer_titles += QByteArray(400, 'M') + QByteArray::number(i) + "_full.jpg\r\n";
    // Three titles in four kept out by the language filter: the titles the
    // table takes run far past the first part.
    QByteArray mostly_filtered;
    for (int i = 1; i <= 3 * k_max_catalogue_titles; ++i)
        mostly_filtered +=
            QByteArray("Title_") + QByteArray::number(i) + (i % 4 != 0 ? "_(French)" : "") + "_full.jpg\r\n";
    const qsizetype first = k_catalogue_first_part_bytes;
    // Title 20,000's line ends this far into the "[DVD]" section.
    const qsizetype capped = QByteArray("[DVD]\r\n").size() + plain.indexOf("Title_20001_full");

    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"more titles than a table takes",
         "[CD]\r\n" + titles + "[/CD]\r\n[DVD]\r\n" + titles + "[/DVD]\r\n[NEWDVD]\r\n" + titles + "[/NEWDVD]\r\n"},
        {"fewer titles than a table takes, in more bytes than the first part",
         "[DVD]\r\n" + long_titles + "[/DVD]\r\n[NEWDVD]\r\n" + long_titles + "[/NEWDVD]\r\n"},
        // The first part ends inside a marker after the 20,000th title: cut
        // there, "B[DVD]\r" reads as a safe 20,001st title "B" that ends the
        // reading; whole, the marker and its line end go and "B/z" is a
        // refused title before the 20,001st.
        {"a marker cut by the first part's end", "[DVD]\r\n" + plain.first(plain.indexOf("Title_20001_full")) +
                                                     repeated_lines("Title_20000", first - capped - 7) +
                                                     "B[DVD]\r\n/z_full.jpg\r\n" + titles +
                                                     "[/DVD]\r\n[NEWDVD]\r\n[/NEWDVD]\r\n"},
        // The markers of the section shown across the pieces the file is
        // read in (64 KiB).
        {"markers across the pieces of the read",
         "[CD]\r\n" + repeated_lines("Pad", 65536 - 8) + "[DVD]\r\n" + repeated_lines("Pad", 65536 - 6) + "[/DVD]\r\n" +
             repeated_lines("Pad", 65536 - 12) + "[NEWDVD]\r\nNew_full.jpg\r\n[/NEWDVD]\r\n[/CD]\r\n"},
        {"a section without its end marker", "[DVD]\r\n" + titles + "[NEWDVD]\r\n" + titles + "[/NEWDVD]\r\n"},
        {"fewer titles than a table takes, in more bytes than a second read keeps",
         "[DVD]\r\n" + longer_titles + "[/DVD]\r\n[NEWDVD]\r\n" + longer_titles + "[/NEWDVD]\r\n"},
        {"titles the language filter mostly keeps out",
         "[DVD]\r\n" + mostly_filtered + "[/DVD]\r\n[NEWDVD]\r\nNew_full.jpg\r\n[/NEWDVD]\r\n"},
        {"a small current section and a long new-covers section",
         "[DVD]\r\nOne_full.jpg\r\nTwo_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n" + long_titles + "[/NEWDVD]\r\n"},
    };
    // Where the cuts fall, as the cases mean them.
    EXPECT_EQ(cases[2].bytes.indexOf("B[DVD]\r\n") + 7, first);
    EXPECT_EQ(cases[3].bytes.indexOf("[DVD]"), 65534);
    EXPECT_EQ(cases[3].bytes.indexOf("[/DVD]"), 2 * 65536 - 1);
    EXPECT_EQ(cases[3].bytes.indexOf("[NEWDVD]"), 3 * 65536 - 5);
    settings.Filter_Languages = true;
    for (const Case& c : cases) {
        expect_same(c.bytes, "DVD", c.name);
        expect_same(c.bytes, "CD", c.name);
    }
}

TEST_F(CatalogueLoadTest, OddLinesReadFromTheBytesAsFromTheDecodedText)
{
    // A load cleans, compares, filters and checks each title on the bytes
    // and makes its text only when it is listed: every line must give what
    // the decoded text gives.
    struct Case {
        const char* name;
        QByteArray lines;  // the lines of the "[DVD]" section
    } cases[] = {
        {"a suffix inside the line", "A_full.jpg_B_full.jpg\r\nC-cd.jpg-D\r\n"},
        {"two suffixes, taken out in their order", "E-front.jpg-back.jpg\r\nF_full.jpg-cd.jpg\r\n"},
        {"a suffix the removal brings together stays", "G-ba-back.jpgck.jpg\r\nH_fu_full.jpgll.jpg\r\n"},
        {"a suffix that is the whole line gives an empty title", "-back.jpg\r\nI_full.jpg\r\n"},
        {"lines that end in another .jpg", "J.jpg\r\nK__full.jpg\r\nL-cd.jpg.jpg\r\n"},
        {"back and front of one title folded, with a line end carried", "M-back.jpg\r\n\nM-front.jpg\r\n"},
        {"bytes beyond ASCII", "\x80uro_full.jpg\r\n\x8a\x9f_full.jpg\r\n\xc9t\xe9_full.jpg\r\n\xff_full.jpg\r\n"},
        {"bytes that decode to control characters are refused",
         "N\x81_full.jpg\r\nO\x9d_full.jpg\r\nP\x7f_full.jpg\r\nQ\x01_full.jpg\r\n"},
        {"titles that could lead a path astray are refused",
         ".R_full.jpg\r\nS/T_full.jpg\r\nU\\V_full.jpg\r\nW:X*Y?_full.jpg\r\n..jpg\r\n"},
        {"languages beyond ASCII in the titles",
         "Z_(Fr\xe9nch)_full.jpg\r\nZ_(FRENCH)_\xe9_full.jpg\r\nZ_(german)_full.jpg\r\nZ_(Germ\xe1n)_full.jpg\r\n"},
        {"titles that name two languages", "Y_(German)_(French)_full.jpg\r\nY_(French)_(German)_full.jpg\r\n"},
        {"names with several dots", "A.B_full.jpg\r\nC.D.E-cd.jpg\r\nF.jpg_full.jpg\r\nG..-back.jpg\r\n"},
        {"dots that begin no suffix",
         "Mr._Smith_full.jpg\r\nH.\r\nI.jp\r\nJ.jpgx\r\nK.JPG\r\nL-BACK.jpg\r\n.jpg\r\nM_full.jp_\r\n"},
        {"suffixes without their dot", "N-back\r\nO_fulljpg\r\nP-cdjpg\r\n"},
        {"a blank and a \"_\" are the same title", "Q_R-back.jpg\r\nQ R-front.jpg\r\nS T_full.jpg\r\nS_T-cd.jpg\r\n"},
        {"LF, CR and LF CR line ends", "T_full.jpg\nU_full.jpg\rV_full.jpg\n\rW_full.jpg\n\nX_full.jpg\r\r"},
        {"a line without its end runs into the next", "Y_full.jpg"},
        {"language names in other cases and with blanks",
         "Z_(GERMAN)_full.jpg\r\nZ_(fReNcH)-back.jpg\r\nZ_Old_Norse-cd.jpg\r\nZ_(Fr)_full.jpg\r\n"},
    };
    const QList<QList<CoverFilterRow>> filters = {
        {{"French", "False"}, {"German", "True"}},
        // The first row a title holds decides, also a later language first
        // in the title.
        {{"German", "False"}, {"French", "True"}, {"", "False"}},
        // The Kelvin sign folds onto "k": a name beyond ASCII can hold an
        // ASCII title.
        {{QString::fromUtf8("\u212A"), "False"}, {QString::fromUtf8("Fr\u00e9nch"), "False"}},
        // Names of one and two bytes, with a blank, with "_", in capitals.
        {{"Old Norse", "False"}, {"Fr", "True"}, {"x", "False"}, {"Old_Norse", "True"}, {"GERMAN", "False"}},
    };
    for (const QList<CoverFilterRow>& rows : filters) {
        cover_filters = rows;
        for (const bool english : {true, false}) {
            settings.English = english;
            for (const bool filter : {false, true}) {
                settings.Filter_Languages = filter;
                for (const Case& c : cases) {
                    const QByteArray bytes =
                        "[DVD]\r\n" + c.lines + "Kilo_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n" + c.lines + "[/NEWDVD]\r\n";
                    expect_same(bytes, "DVD",
                                std::string(c.name) + (filter ? ", filtered" : "") + (english ? ", English" : "") +
                                    ", first filter " + rows.front().name.toStdString());
                }
            }
        }
    }
}

TEST_F(CatalogueLoadTest, LineEndsAndMarkersReadFromTheBytesAsFromTheDecodedText)
{
    // Whole catalogues: the line ends of the file, a last line without its
    // end, and markers inside a section (taken out in their order, each
    // form every place it stood before its own removal).
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"LF only",
         "[DVD]\nA_full.jpg\nB-back.jpg\nB-front.jpg\n\nC_full.jpg\n[/DVD]\n[NEWDVD]\nD_full.jpg\n[/NEWDVD]\n"},
        {"CR only",
         "[DVD]\rA_full.jpg\rB-back.jpg\rB-front.jpg\r\rC_full.jpg\r[/DVD]\r[NEWDVD]\rD_full.jpg\r[/NEWDVD]\r"},
        {"mixed line ends",
         "[DVD]\r\nA_full.jpg\nB_full.jpg\rC_full.jpg\n\rD_full.jpg\r\n\r\n[/DVD]\n[NEWDVD]\r[/NEWDVD]"},
        {"a last line without its end", "[DVD]\r\nA_full.jpg\r\nB_full.jpg[/DVD]\r\n[NEWDVD]\r\nC_full.jpg[/NEWDVD]"},
        {"no line end at all", "[DVD]A_full.jpg[/DVD][NEWDVD]B_full.jpg[/NEWDVD]"},
        {"the file ends inside the new section", "[DVD]\r\nA_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\nB_full.jpg"},
        {"a second start marker inside", "[DVD]\r\nA_full.jpg\r\n[DVD]\r\nB_full.jpg\r\n[DVD]C_full.jpg\r\n[/DVD]\r\n"},
        {"markers side by side", "[DVD][DVD]\r\n[DVD]\n[NEWDVD][/NEWDVD]\r\nA_full.jpg\r\n[/DVD]\r\n"},
        {"a marker that a removal brings together",
         "[DVD]\r\n[[DVD]\r\nDVD]\r\nA_full.jpg\r\n[[NEWDVD]NEWDVD]\r\nB_full.jpg\r\n[/DVD]\r\n"},
        {"markers in lower case and of other types inside",
         "[DVD]\r\n[dvd]\r\nA_full.jpg\r\n[NEWdvd]\r\n[CD]\r\n[/CD]\r\nB_full.jpg\r\n[/DVD]\r\n"},
        {"brackets that begin no marker", "[DVD]\r\n[A]_full.jpg\r\n[_[_full.jpg\r\n[\r\n[/DV\r\n[/DVD]\r\n"},
        {"a lower-case start marker", "[dvd]\r\nA_full.jpg\r\n[/DVD]\r\n[newdvd]\r\nB_full.jpg\r\n[/NEWDVD]\r\n"},
    };
    for (const Case& c : cases)
        expect_same(c.bytes, "DVD", c.name);
    // The media type comes from the settings file: one with "[" and "]"
    // gives markers whose occurrences can overlap, of which the removal
    // takes the first.
    expect_same("[]X[]\r\nA_full.jpg\r\n[]X[]X[]X[]\r\nB_full.jpg\r\n[]X[]X[]C_full.jpg\r\n[/]X[]\r\n"
                "[NEW]X[]X[]\r\n[/NEW]X[]\r\n",
                "]X[", "overlapping markers");
}

TEST_F(CoverListTest, SectionsOfALoadedCatalogueListWhatTheTitlesAsTextsList)
{
    // The side pane's rows of a load are made from the bytes of the
    // section; the same tables given as texts must list the same rows.
    write_catalogue("[DVD]\r\nAlien_full.jpg\r\nalien_3_full.jpg\r\n_Blank_full.jpg\r\n9_Lives_full.jpg\r\n"
                    "\x8a\x61rka_full.jpg\r\n\x9a\x61rka_full.jpg\r\n\xc9t\xe9_full.jpg\r\n\xe9t\xe9_full.jpg\r\n"
                    "0_full.jpg\r\n-back.jpg\r\n[/DVD]\r\n[NEWDVD]\r\nNova_full.jpg\r\n[/NEWDVD]\r\n");
    PaneHost host;
    settings.Cover_Segment = "Complete List";
    ASSERT_TRUE(load_cover_list("DVD"));
    const TitleTables loaded = title_tables;
    const TitleTables as_texts{loaded.cover_titles.list(), loaded.new_titles.list()};
    ASSERT_EQ(as_texts.cover_titles.list().size(), 9);
    for (const QString& letter : {QString("Complete List"), QString("New Covers"), QString("0-9"), QString("A"),
                                  QString("a"), QString("B"), QString::fromUtf8("\u0160"), QString::fromUtf8("\u0161"),
                                  QString::fromUtf8("\u00c9"), QString("E"), QString(""), QString("AB")}) {
        SCOPED_TRACE(letter.toStdString());
        const std::shared_ptr<const TitleRows> rows = cover_section_rows(loaded, letter, letter);
        EXPECT_EQ(rows->all(), cover_section(as_texts, letter, letter));
        QStringList one_by_one;
        for (int row = rows->count() - 1; row >= 0; --row)
            one_by_one.prepend(rows->at(row));
        EXPECT_EQ(one_by_one, rows->all());
    }
}

TEST_F(CoverListTest, SearchAndCompareAfterTheListShowsFindWhatTheTextsFind)
{
    write_catalogue("[DVD]\r\nAlien_full.jpg\r\nAliens_full.jpg\r\nThe_ALIEN_full.jpg\r\n\xc9T\xc9_full.jpg\r\n"
                    "Predator_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n[/NEWDVD]\r\n");
    PaneHost host;
    settings.Cover_Segment = "A";
    host.letter = "A";
    ASSERT_TRUE(load_cover_list("DVD"));
    EXPECT_EQ(host.rows, (QStringList{"Alien", "Aliens"}));
    const QStringList texts = {"Alien", "Aliens", "The ALIEN", QString::fromUtf8("ÉTÉ"), "Predator"};
    for (const auto& [text, exact] : {std::pair{QString("alien"), false}, std::pair{QString("alien"), true},
                                      std::pair{QString::fromUtf8("été"), true}, std::pair{QString(""), false}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(find_titles(title_tables.cover_titles, text, exact), find_titles(texts, text, exact));
    }
}

TEST_F(CoverListTest, ListedRowsKeepTheirTitlesWhenTheCatalogueIsLoadedAgain)
{
    // The list shows rows made from a load's bytes until it is filled
    // again: a later load (another media type, a new catalogue) must not
    // change or free what the shown rows read.
    write_catalogue("[DVD]\r\nAlien_full.jpg\r\nBeta_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\nNova_full.jpg\r\n[/NEWDVD]\r\n");
    PaneHost host;
    settings.Cover_Segment = "Complete List";
    ASSERT_TRUE(load_cover_list("DVD"));
    const std::shared_ptr<const TitleRows> shown = cover_section_rows(title_tables, "Complete List", "");
    const std::shared_ptr<const TitleRows> fresh = cover_section_rows(title_tables, "New Covers", "");
    write_catalogue("[DVD]\r\nOmega_and_a_much_longer_title_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n[/NEWDVD]\r\n");
    ASSERT_TRUE(load_cover_list("DVD"));
    title_tables = {};
    EXPECT_EQ(shown->all(), (QStringList{"Alien", "Beta"}));
    EXPECT_EQ(fresh->all(), QStringList{"Nova"});
}

TEST_F(CoverListTest, TheFixtureCatalogueListsEachMediaType)
{
    const QString text = fixture_text();
    struct Case {
        const char* media;
        QStringList current, fresh;
    } cases[] = {
        {"CD", {"Abbey Road", "Blue Train", "1984 Live"}, {"Zebra Days"}},
        // "[/psx]" ends the section that "[PSX]" starts; PSX2 is its own.
        {"PSX", {"Alpha Centauri", "alien Harbour", "Bravo Team", "3 Kingdoms", "Crash (French)"}, {"Bravo Team 2"}},
        {"PSX2", {"Alpine Racer", "Dark Cloud"}, {}},
        {"DVD", {QString::fromUtf8("Amélie"), "The Long Road", "Delta Force (German)"}, {}},
        {"VCD", {}, {}},
        {"XBOX", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        for (const SectionKind kind : {SectionKind::current, SectionKind::new_})
            EXPECT_TRUE(find_cover_section(text, c.media, kind).has_value());
        EXPECT_EQ(section_titles(text, c.media, SectionKind::current), c.current);
        EXPECT_EQ(section_titles(text, c.media, SectionKind::new_), c.fresh);
    }
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
}

// What may replace the catalogue the user has: every media type's two
// sections, each with its start and end marker. A catalogue cut short at any
// point of its last section, or after its first sections, is refused.
TEST_F(CoverListTest, OnlyACatalogueWithEverySectionWholeReadsWhole)
{
    const QString whole = fixture_text();
    ASSERT_FALSE(whole.isEmpty());
    const qsizetype last_end = whole.lastIndexOf("[/NEWXBOX]");
    ASSERT_GT(last_end, 0);
    struct Case {
        const char* name;
        QString text;
        bool reads_whole;
    } cases[] = {
        {"the fixture catalogue", whole, true},
        {"its end markers in lower case", QString(whole).replace("[/NEWXBOX]", "[/newxbox]"), true},
        {"without its last line end", whole.left(last_end + 10), true},
        {"cut inside the last end marker", whole.left(last_end + 5), false},
        {"cut before the last end marker", whole.left(last_end), false},
        {"cut after the first sections", whole.left(whole.indexOf("[/DVD]")), false},
        {"one section marker only", "[DVD]\r\nBlue_Summit_full.jpg\r\n", false},
        {"a media type left out", QString(whole).remove(whole.indexOf("[VCD]"), 5), false},
        {"a new-covers section left out", QString(whole).remove("[NEWPSX2]\r\n[/NEWPSX2]\r\n"), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogue_reads_whole(c.text), c.reads_whole);
        EXPECT_EQ(catalogue_bytes_read_whole(codec1252::encode(c.text)), c.reads_whole);
    }
}

TEST_F(CoverListTest, SectionsListTheirTitlesUnderTheCountLabel)
{
    // A suffix may stand before the title: what is left of the line files
    // the title under its own first letter.
    write_catalogue("[DVD]\r\nAlien_full.jpg\r\nalien_3_full.jpg\r\n-front.jpgAmber_full.jpg\r\n"
                    "_Blank_Start_full.jpg\r\n'Quoted'_full.jpg\r\n"
                    "9_Lives_full.jpg\r\nBeta_full.jpg\r\n\xc9t\xe9_full.jpg\r\n[/DVD]\r\n"
                    "[NEWDVD]\r\nNova_full.jpg\r\n[/NEWDVD]\r\n");
    PaneHost host;
    const QStringList all = {"Alien",    "alien 3", "Amber", " Blank Start",
                             "'Quoted'", "9 Lives", "Beta",  QString::fromUtf8("Été")};
    struct Case {
        const char* segment;
        const char* letter;  // the section box's text
        QStringList rows;
    } cases[] = {
        {"Complete List", "Complete List", all},
        {"New Covers", "New Covers", {"Nova"}},
        {"0-9", "0-9", {"9 Lives"}},
        {"A", "A", {"Alien", "alien 3", "Amber"}},
        {"b", "b", {"Beta"}},
        {"E", "E", {}},
        {"\xc9", "\xc9", {QString::fromUtf8("Été")}},
        {"Q", "Q", {}},
        // Any other section compares with the section box's text.
        {"Z", "a", {"Alien", "alien 3", "Amber"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        settings.Cover_Segment = QString::fromLatin1(c.segment);
        host.letter = QString::fromLatin1(c.letter);
        ASSERT_TRUE(load_cover_list("DVD"));
        EXPECT_EQ(host.rows, c.rows);
        // The first number counts the current titles, also for the new ones.
        EXPECT_EQ(host.label, QString("8 Total DVD Covers     %1  Covers in Section").arg(c.rows.size()));
        // Changing the section only refills the list.
        host.rows.clear();
        show_cover_section("DVD");
        EXPECT_EQ(host.rows, c.rows);
    }
    EXPECT_EQ(cover_count_caption(title_tables, "PSX", 0), "8 Total PSX Covers     0  Covers in Section");
    EXPECT_TRUE(host.status.isEmpty());
}

TEST_F(CoverListTest, AnEmptySectionShowsNoTitlesAndCountsZero)
{
    write_catalogue("[VCD]\r\n[/VCD]\r\n[NEWVCD]\r\n[/NEWVCD]\r\n");
    PaneHost host;
    settings.Cover_Segment = "Complete List";
    ASSERT_TRUE(load_cover_list("VCD"));
    EXPECT_TRUE(host.rows.isEmpty());
    EXPECT_EQ(host.label, "0 Total VCD Covers     0  Covers in Section");
}

TEST_F(CoverListTest, AFailedLoadLeavesTheListEmptyAndTheLabelAsItWas)
{
    const QString unreadable = get_text("21037");
    ASSERT_FALSE(unreadable.isEmpty());
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        QStringList current;
    } cases[] = {
        {"no current section", "[NEWDVD]\r\nB_full.jpg\r\n[/NEWDVD]\r\n", {}},
        {"the end marker before the start marker", "[/DVD]\r\n[DVD]\r\nA_full.jpg\r\n[NEWDVD]\r\n[/NEWDVD]\r\n", {}},
        {"another media type only", "[PSX]\r\n[/PSX]\r\n[NEWPSX]\r\n[/NEWPSX]\r\n", {}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_catalogue(c.file);
        PaneHost host;
        log.clear();
        settings.Cover_Segment = "Complete List";
        EXPECT_FALSE(load_cover_list("DVD"));
        EXPECT_TRUE(host.rows.isEmpty());
        EXPECT_EQ(host.label, "old label");
        EXPECT_EQ(log, QStringList{unreadable});
        EXPECT_EQ(host.status, QStringList{unreadable});
        // What was read before the failure stays.
        EXPECT_EQ(title_tables.cover_titles, c.current);
        EXPECT_TRUE(title_tables.new_titles.isEmpty());
    }
}

TEST_F(CoverListTest, AMissingNewCoversSectionStillListsTheCurrentTitles)
{
    const QString current = "[DVD]\r\nAlien_full.jpg\r\nBeta_full.jpg\r\n[/DVD]\r\n";
    struct Case {
        const char* name;
        QByteArray file;
        const char* segment;
        QStringList rows;
    } cases[] = {
        {"no new-covers section", current.toLatin1(), "Complete List", {"Alien", "Beta"}},
        {"no end marker of the new covers",
         (current + "[NEWDVD]\r\nNova_full.jpg\r\n").toLatin1(),
         "Complete List",
         {"Alien", "Beta"}},
        {"another type's new covers only",
         (current + "[NEWPSX]\r\nNova_full.jpg\r\n[/NEWPSX]\r\n").toLatin1(),
         "Complete List",
         {"Alien", "Beta"}},
        {"a letter section", current.toLatin1(), "B", {"Beta"}},
        {"the new covers themselves", current.toLatin1(), "New Covers", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_catalogue(c.file);
        PaneHost host;
        host.letter = QString::fromLatin1(c.segment);
        log.clear();
        settings.Cover_Segment = QString::fromLatin1(c.segment);
        EXPECT_TRUE(load_cover_list("DVD"));
        EXPECT_EQ(host.rows, c.rows);
        EXPECT_EQ(host.label, QString("2 Total DVD Covers     %1  Covers in Section").arg(c.rows.size()));
        EXPECT_EQ(title_tables.cover_titles, (QStringList{"Alien", "Beta"}));
        EXPECT_TRUE(title_tables.new_titles.isEmpty());
        // Said in the log, not as a failure in the status bar.
        EXPECT_EQ(log, QStringList{"The catalogue has no new covers of DVD"});
        EXPECT_TRUE(host.status.isEmpty());
    }
}

TEST_F(CoverListTest, AMissingCatalogueIsSaidOnceAndNeverCalledUnreadable)
{
    PaneHost host;
    const QString missing = get_text("21036");
    title_tables = {QStringList{"stale"}, QStringList{"stale"}};
    EXPECT_FALSE(load_cover_list("CD"));
    // One missing file is one line: not also a file that could not be read.
    EXPECT_EQ(log, QStringList{missing});
    EXPECT_EQ(host.status, QStringList{missing});
    EXPECT_EQ(title_tables, TitleTables{});
    EXPECT_TRUE(host.rows.isEmpty());
    EXPECT_EQ(host.label, "old label");

    // The provider logs it once per run; each load still fails, and the
    // status bar says why each time.
    log.clear();
    host.status.clear();
    LibraryProvider provider;
    EXPECT_FALSE(provider.load_cover_list("CD"));
    EXPECT_FALSE(provider.load_cover_list("PSX"));
    EXPECT_EQ(log, QStringList{missing});
    EXPECT_EQ(host.status, (QStringList{missing, missing}));

    // Found without regard to case once it is there.
    log.clear();
    QFile::copy(test_data("catalogue/cover_list.dat"), root.program_dir() + "/Cover_List.DAT");
    settings.Cover_Segment = "Complete List";
    EXPECT_TRUE(provider.load_cover_list("CD"));
    EXPECT_EQ(host.rows, (QStringList{"Abbey Road", "Blue Train", "1984 Live"}));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(CoverListTest, AnUnreadableCatalogueFailsWithoutTheMissingText)
{
    const QString path = root.program_dir() + "/cover_list.dat";
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* cause;  // what the user reads after the failure
    } cases[] =
        {
            {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
             "it is not a regular file"},
            {"a link to an endless file",
             [&] {
        const QString endless = root.root() + "/endless";
        return make_hostile_file(HostileFile::endless, endless) && QFile::link(endless, path);
             },
             "it is 8589934592 bytes, larger than the 67108864 bytes (64 MB) a cover list may be"},
            {"a file without read rights",
             [&] {
        write_catalogue(fixture_text().toLatin1());
        return QFile::setPermissions(path, QFileDevice::Permissions());
             },
             "Permission denied"},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        ASSERT_TRUE(c.make());
        PaneHost host;
        log.clear();
        {
            // A mode that forbids reading binds root too (the catalogue
            // is read on this thread).
            const NoFileOverride as_owner;
            EXPECT_FALSE(load_cover_list("CD"));
        }
        // The failure's own text, with its cause.
        QString said = get_text("21037");
        said.chop(1);
        said += QStringLiteral(": ") + c.cause + QLatin1Char('.');
        EXPECT_EQ(log, QStringList{said});
        EXPECT_EQ(host.status, QStringList{said});
        EXPECT_TRUE(host.rows.isEmpty());
        EXPECT_EQ(host.label, "old label");
    }
}

TEST_F(CoverListTest, AListThatCannotBeFilledSaysSo)
{
    write_catalogue(fixture_text().toLatin1());
    PaneHost host;
    settings.Cover_Segment = "Complete List";
    host.fail_showing = true;
    EXPECT_TRUE(load_cover_list("CD"));
    EXPECT_EQ(log, QStringList{get_text("21041")});
    EXPECT_TRUE(host.status.isEmpty());
}

TEST_F(CoverListTest, OneLookupFindsContainedOrEqualTitlesAfterLowerCasing)
{
    const QStringList titles = {"Alien",   "Aliens", "alien 3", "The ALIEN", "Ali_en", QString::fromUtf8("ÉTÉ"),
                                "Predator"};
    struct Case {
        QString text;
        bool exact;
        QStringList found;
    } cases[] = {
        {"alien", false, {"Alien", "Aliens", "alien 3", "The ALIEN"}},
        {"alien", true, {"Alien"}},
        {"ALIEN 3", true, {"alien 3"}},
        {"ali", false, {"Alien", "Aliens", "alien 3", "The ALIEN", "Ali_en"}},
        // Blanks and "_" count as they stand.
        {"ali en", false, {}},
        {"ali_en", true, {"Ali_en"}},
        {QString::fromUtf8("été"), true, {QString::fromUtf8("ÉTÉ")}},
        {"", false, titles},
        {"", true, {}},
        {"alien ", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.exact ? " exact" : " contained"));
        EXPECT_EQ(find_titles(titles, c.text, c.exact), c.found);
    }
}

TEST_F(CoverListTest, NewCoversFileListsEachTypesNewTitlesInTableOrder)
{
    // LF line ends, sections out of order, a pair to fold, a lower-case
    // marker, a refused title, a title the language filter would hide, a
    // Windows-1252 letter; no new section for DVD and XBOX.
    write_catalogue("[NEWVCD]\nMoon-back.jpg\nMoon-front.jpg\n[/NEWVCD]\n"
                    "[NEWcd]\nAbbey_Road-cd.jpg\n..-cd.jpg\nCaf\xe9_(French)-cd.jpg\n[/NEWCD]\n"
                    "[DVD]\nOld_full.jpg\n[/DVD]\n"
                    "[NEWPSX2]\n[/NEWPSX2]\n"
                    "[NEWPSX]\r\nA-back.jpg\r\nA-front.jpg\r\nB-back.jpg\r\n[/NEWPSX]\r\n");
    settings.Filter_Languages = true;
    root.write("Jacketeer/new_covers.txt", "an older and much longer list that must go entirely");
    ASSERT_TRUE(write_new_covers_file());
    QFile f(root.program_dir() + "/new_covers.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[CD]\r\n[NEWcd]\r\nAbbey Road\r\nCaf\xe9 (French)\r\n"
                                      "[DVD]\r\n"
                                      "[PSX]\r\nA\r\nB\r\n"
                                      "[PSX2]\r\n"
                                      "[VCD]\r\nMoon\r\n"
                                      "[XBOX]\r\n"));
    EXPECT_EQ(refused(), QStringList{".."});
    // No temporary file stays behind, and the tables are not touched.
    EXPECT_EQ(QDir(root.program_dir()).entryList({"*new_covers*"}, QDir::Files | QDir::Hidden),
              QStringList{"new_covers.txt"});
    EXPECT_EQ(title_tables, TitleTables{});
}

TEST_F(CoverListTest, NewCoversFileWithoutACatalogueHoldsTheHeadingsAlone)
{
    ASSERT_TRUE(write_new_covers_file());
    QFile f(root.program_dir() + "/new_covers.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[CD]\r\n[DVD]\r\n[PSX]\r\n[PSX2]\r\n[VCD]\r\n[XBOX]\r\n"));
    // A program folder that cannot take the file: the old one stays.
    root.write("Jacketeer/new_covers.txt", "the old list");
    QFile::setPermissions(root.program_dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const NoFileOverride as_owner;
        EXPECT_FALSE(write_new_covers_file());
    }
    QFile::setPermissions(root.program_dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile old(root.program_dir() + "/new_covers.txt");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old list"));
    EXPECT_EQ(QDir(root.program_dir()).entryList({"*new_covers*"}, QDir::Files | QDir::Hidden),
              QStringList{"new_covers.txt"});
}
