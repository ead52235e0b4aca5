// The text of a print list: what is written for a download list and a local
// list, how a list's text is read back (the first line's rules, the entries'
// titles, refused entries), and that what is written reads back the same.

#include "library/print_list.h"
#include "platform/codec1252.h"
#include "platform/safe_names.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QSet>

#include <string>

namespace {

class PrintList : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // Only the paths in `files` exist.
    PathCheck files_among(const QStringList& files) const
    {
        return [files](const QString& p) { return files.contains(p); };
    }

    static QList<PrintListRow> accepted(const PrintListReading& r)
    {
        QList<PrintListRow> rows;
        for (const PrintListEntry& e : r.entries)
            if (!e.refused)
                rows.append(e.row);
        return rows;
    }

    static QStringList sources(const QList<PrintListRow>& rows)
    {
        QStringList out;
        for (const PrintListRow& r : rows)
            out << r.source;
        return out;
    }
    static QStringList titles(const QList<PrintListRow>& rows)
    {
        QStringList out;
        for (const PrintListRow& r : rows)
            out << r.title;
        return out;
    }
};

TEST_F(PrintList, ThreeTitlesInADownloadListAreFourLinesThatReadBackAsTheSameRows)
{
    const QList<PrintListRow> rows = {
        {"The Matrix", "The Matrix"},
        {"Crouching Tiger, Hidden Dragon", "Crouching Tiger, Hidden Dragon"},
        {"Heat", "Heat"},
    };
    const QString text = print_list_text(rows, PrintListKind::download);
    EXPECT_EQ(text, "Download on the Fly\r\nThe Matrix\r\nCrouching Tiger, Hidden Dragon\r\nHeat\r\n");

    const PrintListReading back = read_print_list_text(text, files_among({}), is_safe_cover_name);
    EXPECT_TRUE(back.has_kind);
    EXPECT_EQ(back.kind, PrintListKind::download);
    // The comma does not split the title.
    EXPECT_EQ(titles(accepted(back)), titles(rows));
    EXPECT_EQ(sources(accepted(back)), sources(rows));
    EXPECT_EQ(back.entries.size(), 3);
}

TEST_F(PrintList, TwoLocalFilesAreTwoLinesThatReadBackBothRowsTheFirstIncluded)
{
    const QStringList files = {"/covers/DVD/Big_Movie_full.jpg", "/covers/CD/Heat-cd.jpg"};
    const QList<PrintListRow> rows = {{"Big Movie", files[0]}, {"Heat-cd.jpg", files[1]}};
    const QString text = print_list_text(rows, PrintListKind::local);
    EXPECT_EQ(text, files[0] + "\r\n" + files[1] + "\r\n");

    const PrintListReading back = read_print_list_text(text, files_among(files), is_safe_cover_name);
    EXPECT_EQ(back.kind, PrintListKind::local);
    EXPECT_EQ(sources(accepted(back)), files);
    EXPECT_EQ(titles(accepted(back)), (QStringList{"Big Movie", "Heat-cd.jpg"}));
}

TEST_F(PrintList, TheKindASavedQueueTakes)
{
    const QString file = "/covers/DVD/Heat_full.jpg";
    struct Case {
        bool downloads;
        QString first_source;
        PrintListKind expected;
    } cases[] = {
        {true, "Heat", PrintListKind::download},
        {true, "", PrintListKind::download},
        // A queue of local files stays a local list in download mode too.
        {true, file, PrintListKind::local},
        {false, "Heat", PrintListKind::local},
        {false, file, PrintListKind::local},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saved_print_list_kind(c.downloads, c.first_source, files_among({file})), c.expected)
            << c.downloads << " " << qPrintable(c.first_source);
}

TEST_F(PrintList, AnEmptyQueueWritesTheMarkerAloneOrNothing)
{
    EXPECT_EQ(print_list_text({}, PrintListKind::download), "Download on the Fly\r\n");
    EXPECT_EQ(print_list_text({}, PrintListKind::local), "");
}

TEST_F(PrintList, TheListDecidesItsKind)
{
    const QString file = "/covers/DVD/Heat_full.jpg";
    const QString other = "/covers/DVD/Alien_full.jpg";
    struct Case {
        const char* name;
        QString text;
        bool has_kind;
        PrintListKind kind;
        QStringList sources;  // every entry, refused ones too
        QList<bool> refused;
        QList<bool> missing;  // of the entries, those that name no file
    } cases[] = {
        {"marker",
         "Download on the Fly\r\nHeat\r\nAlien\r\n",
         true,
         PrintListKind::download,
         {"Heat", "Alien"},
         {false, false},
         {false, false}},
        {"existing path",
         file + "\r\n" + other + "\r\n",
         true,
         PrintListKind::local,
         {file, other},
         {false, false},
         {false, false}},
        // Any other first line is no entry of the download list it starts.
        {"other text", "Heat\r\nAlien\r\n", true, PrintListKind::download, {"Alien"}, {false}, {false}},
        // A first file that is gone: the files after it still make a local
        // list, in which the gone one keeps its row, marked missing.
        {"missing first file",
         "/covers/DVD/Gone_full.jpg\r\n" + file + "\r\n",
         true,
         PrintListKind::local,
         {"/covers/DVD/Gone_full.jpg", file},
         {false, false},
         {true, false}},
        {"missing first files, an existing one later",
         "/covers/DVD/Gone_full.jpg\r\n/covers/DVD/Lost_full.jpg\r\n" + other + "\r\n",
         true,
         PrintListKind::local,
         {"/covers/DVD/Gone_full.jpg", "/covers/DVD/Lost_full.jpg", other},
         {false, false, false},
         {true, true, false}},
        // Every file gone: still the list of those files, not catalogue
        // titles.
        {"every file gone",
         "/covers/DVD/Gone_full.jpg\r\n/covers/DVD/Lost_full.jpg\r\n",
         true,
         PrintListKind::local,
         {"/covers/DVD/Gone_full.jpg", "/covers/DVD/Lost_full.jpg"},
         {false, false},
         {true, true}},
        // A line that is no full path names no file of its own: refused.
        {"relative line in a local list",
         file + "\r\nrel.jpg\r\n",
         true,
         PrintListKind::local,
         {file, "rel.jpg"},
         {false, true},
         {false, false}},

        {"a further marker is no entry",
         "Download on the Fly\r\nHeat\r\nDownload on the Fly\r\nAlien",
         true,
         PrintListKind::download,
         {"Heat", "Alien"},
         {false, false},
         {false, false}},
        {"marker text in a local list",
         file + "\r\nDownload on the Fly\r\n",
         true,
         PrintListKind::local,
         {file, "Download on the Fly"},
         {false, true},
         {false, false}},
        {"empty lines are skipped",
         "\r\n\r\nDownload on the Fly\r\n\r\nHeat\r\n\r\n",
         true,
         PrintListKind::download,
         {"Heat"},
         {false},
         {false}},
        {"LF and CR line ends",
         "Download on the Fly\nHeat\rAlien\n",
         true,
         PrintListKind::download,
         {"Heat", "Alien"},
         {false, false},
         {false, false}},
        {"no last line end", "Download on the Fly\r\nHeat", true, PrintListKind::download, {"Heat"}, {false}, {false}},
        {"empty text", "", false, PrintListKind::download, {}, {}, {}},
        {"only line ends", "\r\n\n\r", false, PrintListKind::download, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const PrintListReading r = read_print_list_text(c.text, files_among({file, other}), is_safe_cover_name);
        EXPECT_EQ(r.has_kind, c.has_kind) << c.name;
        if (c.has_kind) {
            EXPECT_EQ(r.kind, c.kind) << c.name;
        }
        // Only the download list without the marker reads a line as none.
        EXPECT_EQ(r.first_line_dropped, std::string(c.name) == "other text") << c.name;
        QStringList got;
        QList<bool> refused;
        QList<bool> missing;
        for (const PrintListEntry& e : r.entries) {
            got << e.row.source;
            refused << e.refused;
            missing << e.missing;
        }
        EXPECT_EQ(got, c.sources) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(missing, c.missing) << c.name;
    }
}

TEST_F(PrintList, UnsafeTitlesOfADownloadListAndLinesThatAreNoFullPathInALocalListAreRefused)
{
    const PrintListReading download =
        read_print_list_text("Download on the Fly\r\nHeat\r\n../../etc/passwd\r\na:b\r\n.hidden\r\nAlien\r\n",
                             files_among({}), is_safe_cover_name);
    QStringList refused;
    for (const PrintListEntry& e : download.entries)
        if (e.refused)
            refused << e.row.source;
    EXPECT_EQ(refused, (QStringList{"../../etc/passwd", "a:b", ".hidden"}));
    EXPECT_EQ(sources(accepted(download)), (QStringList{"Heat", "Alien"}));

    const QString a = "/covers/a.jpg";
    const QString b = "/covers/b.jpg";
    const PrintListReading local = read_print_list_text(a + "\r\n/covers/gone.jpg\r\nnot a path\r\n" + b + "\r\n",
                                                        files_among({a, b}), is_safe_cover_name);
    EXPECT_EQ(local.kind, PrintListKind::local);
    // The gone file keeps its row, to be counted among those not printed.
    EXPECT_EQ(sources(accepted(local)), (QStringList{a, "/covers/gone.jpg", b}));
    EXPECT_EQ(local.entries.size(), 4);
}

TEST_F(PrintList, TitlesDropTheFolderTheFullSuffixAndUnderscores)
{
    struct Case {
        const char* line;
        const char* title;
    } cases[] = {
        {"/covers/DVD/Big_Movie_full.jpg", "Big Movie"},
        {"Big_Movie_full.jpg", "Big Movie"},
        // Only "_full.jpg" goes: other pictures keep ".jpg".
        {"/covers/CD/Heat-cd.jpg", "Heat-cd.jpg"},
        {"/covers/DVD/Heat_FULL.jpg", "Heat FULL.jpg"},
        {"A_full.jpg_B_full.jpg", "A B"},
        {"Crouching Tiger, Hidden Dragon", "Crouching Tiger, Hidden Dragon"},
        {"/folder/", ""},
        {"C:\\Covers\\Heat_full.jpg", "C:\\Covers\\Heat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print_list_title(c.line), c.title) << c.line;
}

// A print list goes to its file and back unchanged: catalogue titles and
// paths in any script, in Windows-1252 byte for byte when it can hold them.
TEST(PrintListText, ListsOfAnyScriptReadBackFromTheFileExactly)
{
    const QString covers = QString::fromUtf8("/home/user/Обложки/");
    const QSet<QString> files = {covers + "Alien_full.jpg", covers + QString::fromUtf8("Крик_full.jpg"),
                                 "/home/user/Covers/Am\u00e9lie_full.jpg"};
    const PathCheck is_file = [&](const QString& p) { return files.contains(p); };
    const PathCheck any_name = [](const QString&) { return true; };
    struct Case {
        const char* name;
        PrintListKind kind;
        QList<PrintListRow> rows;
        bool code_page;
    } cases[] = {
        {"titles the code page holds",
         PrintListKind::download,
         {{QString::fromUtf8("Amélie"), QString::fromUtf8("Amélie")}, {"Alien", "Alien"}},
         true},
        {"titles it does not",
         PrintListKind::download,
         {{QString::fromUtf8("Крик"), QString::fromUtf8("Крик")},
          {QString::fromUtf8("千と千尋の神隠し"), QString::fromUtf8("千と千尋の神隠し")}},
         false},
        {"files in a folder it holds",
         PrintListKind::local,
         {{"Am\u00e9lie", "/home/user/Covers/Am\u00e9lie_full.jpg"}},
         true},
        {"files in a folder it does not",
         PrintListKind::local,
         {{"Alien", covers + "Alien_full.jpg"},
          {QString::fromUtf8("Крик"), covers + QString::fromUtf8("Крик_full.jpg")}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = print_list_text(c.rows, c.kind);
        const QByteArray bytes = codec1252::encode_lossless(text);
        EXPECT_EQ(bytes == codec1252::encode(text), c.code_page);
        const PrintListReading back = read_print_list_text(codec1252::decode_lossless(bytes), is_file, any_name);
        EXPECT_EQ(back.kind, c.kind);
        ASSERT_EQ(back.entries.size(), c.rows.size());
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            EXPECT_FALSE(back.entries[i].refused) << i;
            EXPECT_EQ(back.entries[i].row.source, c.rows[i].source) << i;
            EXPECT_EQ(back.entries[i].row.title, c.rows[i].title) << i;
        }
    }
}

}  // namespace
