// The history viewer over a main window, opened from View > History as a
// user opens it: its places, the caption and buttons of each kind, the
// file's text or "22304", Clear History and Close; the new-covers list in
// the same window; and the lines the downloads leave in download.hst.

#include "app/mod_fileio.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "library/ui/frm_list.h"
#include "library/ui/library_ui_fixture.h"
#include "support/file_contents.h"
#include "support/window_answer.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// What the viewer showed while it was open.
struct Seen {
    QString caption;
    QString text;
    QString clear;
    QString close;
    QRect box;
    QSize size;
    bool modal = false;
};

class HistoryViewer : public LibraryUiFixture {
protected:
    // Copies everything into plain values, so the answers can be checked after the window has
    // gone. The braces fill Seen by position, so the order here must follow the order of its
    // fields. toPlainText gives line breaks as "\n", which is why files written with "\r\n" are
    // compared with "\n" below.
    static Seen seen(const frm_list& w)
    {
        return {w.windowTitle(),
                w.txt_readme()->toPlainText(),
                w.cmd_clear()->text(),
                w.cmd_close()->text(),
                w.txt_readme()->geometry(),
                w.size(),
                w.isModal()};
    }

    // Opens the menu item; act works the open window; answers what the
    // window showed before act.
    Seen open(const char* item, const std::function<void(frm_list&)>& act = {})
    {
        Seen s;
        int shown = 0;
        // Set up before the menu item is triggered, since the window is worked while trigger()
        // runs; the count checked afterwards catches a window that never opened or opened twice.
        const WindowAnswer<frm_list> answer(QStringLiteral("history_viewer"), [&](frm_list& w) {
            ++shown;
            // Taken before act runs, so a click on Clear or Close cannot change what the caller
            // gets back.
            s = seen(w);
            if (act)
                act(w);
        });
        menu(item)->trigger();
        EXPECT_EQ(shown, 1) << item;
        return s;
    }

    QString path(const char* file) const { return root.program_dir() + "/" + file; }
};

TEST_F(HistoryViewer, EachKindShowsItsFileUnderItsCaption)
{
    struct Case {
        const char* item;
        const char* file;
        const char* caption;
        // A QString, not a key like caption, because just the print history takes its button text
        // from the language file; the other two are fixed English words.
        QString clear;
        // What is left of each line's closing double quote: the download
        // and upload histories' end mark is not shown, a printed title is
        // shown as it stands.
        const char* shown_end;
    } cases[] = {
        {"mnu_view_history_download", "download.hst", "22309", "Clear History", ""},
        {"mnu_view_history_print", "printed.hst", "22301", text("22302"), "\""},
        {"mnu_view_history_upload", "uploads.hst", "22308", "Clear History", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Each line carries its file's name, so text from a wrong file would show. For
        // download.hst the file holds `download.hst one"`, a line break and `download.hst two"`,
        // and the viewer must show both lines without the quote; printed.hst keeps its quotes.
        write_bytes(path(c.file), QByteArray(c.file) + " one\"\r\n" + c.file + " two\"");
        const Seen s = open(c.item);
        EXPECT_EQ(s.caption, text(c.caption));
        EXPECT_EQ(s.text, QString(c.file) + " one" + c.shown_end + "\n" + c.file + " two" + c.shown_end);
        EXPECT_EQ(s.clear, c.clear);
        EXPECT_EQ(s.close, text("22303"));
        // The other files stay out of it.
        for (const Case& other : cases)
            if (other.file != c.file) {
                EXPECT_FALSE(s.text.contains(other.file));
            }
        // Leaves the next kind to start with no history file but its own.
        QFile::remove(path(c.file));
    }
}

TEST_F(HistoryViewer, AMissingOrEmptyHistoryShowsTheEmptyText)
{
    for (const char* item : {"mnu_view_history_download", "mnu_view_history_print", "mnu_view_history_upload"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(open(item).text, text("22304"));
    }
    // A file of no bytes must read the same as no file at all.
    write_bytes(path("uploads.hst"), "");
    EXPECT_EQ(open("mnu_view_history_upload").text, text("22304"));
}

TEST_F(HistoryViewer, ClearDeletesOnlyItsOwnFileAndShowsTheEmptyText)
{
    struct Case {
        const char* item;
        const char* file;
    } cases[] = {
        {"mnu_view_history_download", "download.hst"},
        {"mnu_view_history_print", "printed.hst"},
        {"mnu_view_history_upload", "uploads.hst"},
    };
    // All three files are written anew on each pass, because the pass before deleted one of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (const Case& any : cases)
            write_bytes(path(any.file), "Heat\"");
        QString after;
        open(c.item, [&](frm_list& w) {
            w.cmd_clear()->click();
            // Read while the window is still open: the click itself must change the text, without
            // a reopening.
            after = w.txt_readme()->toPlainText();
        });
        EXPECT_EQ(after, text("22304"));
        // Compares pointers, not letters. That works because both names come from the same table:
        // an entry equals itself, and names with different text cannot share an address.
        for (const Case& any : cases)
            EXPECT_EQ(QFile::exists(path(any.file)), any.file != c.file) << any.file;
        // Opened again, until the next event.
        EXPECT_EQ(open(c.item).text, text("22304"));
    }
}

TEST_F(HistoryViewer, ThePrintHistoryIsFoundInAnyLetterCase)
{
    write_bytes(path("Printed.HST"), "Heat");
    EXPECT_EQ(open("mnu_view_history_print").text, "Heat");
    // Clearing must remove the file under the name it really has on the disk, not under the
    // lower-case one.
    open("mnu_view_history_print", [](frm_list& w) { w.cmd_clear()->click(); });
    EXPECT_FALSE(QFile::exists(path("Printed.HST")));
}

TEST_F(HistoryViewer, TheWindowStandsAtItsDesignPlacesAndCloseEndsIt)
{
    // Both start at values the checks below refuse, so the test fails if the window is never
    // worked.
    bool visible_after_close = true;
    int result = -1;
    const Seen s = open("mnu_view_history_print", [&](frm_list& w) {
        EXPECT_EQ(w.cmd_clear()->geometry(), QRect(184, 368, 113, 17));
        EXPECT_EQ(w.cmd_close()->geometry(), QRect(304, 368, 89, 17));
        EXPECT_TRUE(w.txt_readme()->isReadOnly());
        EXPECT_EQ(w.txt_readme()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        w.cmd_close()->click();
        visible_after_close = w.isVisible();
        result = w.result();
    });
    // The places fit together: the box ends at 8 + 385 = 393, as the Close button does at 304 +
    // 89, and 8 more pixels give the window's width of 401.
    EXPECT_EQ(s.box, QRect(8, 8, 385, 361));
    EXPECT_EQ(s.size, QSize(401, 389));
    EXPECT_FALSE(visible_after_close);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(HistoryViewer, TheNewCoversListUsesTheSameWindowAndClearsNothing)
{
    struct Case {
        const char* name;
        // No value means the file is absent, an empty array means it exists with no bytes; both
        // show the same text, but the last checks tell them apart.
        std::optional<QByteArray> file;
        QString shown;
    } cases[] = {
        {"listed", QByteArray("[DVD]\r\nHeat\r\n"), "[DVD]\nHeat\n"},
        {"missing", std::nullopt, text("22305") + ", " + text("22306")},
        {"empty", QByteArray(), text("22305") + ", " + text("22306")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "missing" case would find the list written by "listed".
        QFile::remove(path("new_covers.txt"));
        if (c.file)
            write_bytes(path("new_covers.txt"), *c.file);
        // A history that a wrongly aimed Clear would delete; it must outlast the click.
        write_bytes(path("download.hst"), "Heat\"");
        Seen s;
        QString after_clear;
        // Answers the window directly, since open() goes through a menu item and this list is
        // shown by a call.
        const WindowAnswer<frm_list> answer(QStringLiteral("history_viewer"), [&](frm_list& w) {
            s = seen(w);
            EXPECT_TRUE(w.history_type.isEmpty());
            w.cmd_clear()->click();
            after_clear = w.txt_readme()->toPlainText();
        });
        show_new_covers();
        EXPECT_EQ(s.caption, "New Covers");
        EXPECT_EQ(s.text, c.shown);
        EXPECT_EQ(after_clear, c.shown);
        EXPECT_EQ(QFile::exists(path("new_covers.txt")), c.file.has_value());
        EXPECT_TRUE(QFile::exists(path("download.hst")));
    }
}

TEST_F(HistoryViewer, TwoJewelCaseDownloadsFromNothingLeaveFourLines)
{
    settings.Mode = cover_mode::jewel_case;
    settings.Download_Mode = QStringLiteral("CD");
    for (const char* name : {"Heat-front.jpg", "Heat-back.jpg", "Big_Movie-front.jpg", "Big_Movie-back.jpg"})
        make_cover("CD", name);
    // Makes sure that the lines compared at the end all come from the two downloads.
    ASSERT_FALSE(QFile::exists(path("download.hst")));
    list_titles({"Heat", "Big Movie"});
    // Both pictures on disk: each loads at once, without Varevu.
    for (const char* title : {"Heat", "Big Movie"}) {
        select_title(title);
        press_download();
    }
    // Front comes before back, title by title. The line break stands between entries, so four
    // entries have three breaks and the file ends with the last quote.
    EXPECT_EQ(read_bytes(path("download.hst")),
              QByteArray("Heat-front.jpg\"\r\nHeat-back.jpg\"\r\nBig_Movie-front.jpg\"\r\nBig_Movie-back.jpg\""));
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(open("mnu_view_history_download").text,
              "Heat-front.jpg\nHeat-back.jpg\nBig_Movie-front.jpg\nBig_Movie-back.jpg");
}

}  // namespace
