// The text cover window and the print preview window in the test process,
// inside a main window: their controls, "Add Text", the text cover's
// showing, hiding and erasing by the cover-type code, the preview's
// captions, paper list and sizes, File > Print Preview, and the preview
// painting the sheet through the renderers.

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/mod_reg.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/print_cover.h"
#include "covers/print_wanted_list.h"
#include "covers/text_cover.h"
#include "covers/ui/cover_ui_fixture.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_preview.h"
#include "covers/ui/frm_text_cover.h"
#include "mainwindow/frm_main.h"
#include "support/plain_text.h"
#include "support/provider_hooks.h"
#include "platform/print/recording_printer.h"
#include "platform/prompter.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// Fifteen twips go to one pixel and qRound takes the nearest: 5773 twips give 384.87, so 385
// pixels, and 4529 give 301.93, so 302.
int px(int twips)
{
    return qRound(twips / 15.0);
}

// Position and size are each rounded on their own, so the right and bottom edges come from two
// rounded numbers, not from rounding left + width or top + height.
QRect twips_rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Each test starts with a shown main window, fresh settings and the shipped language. Text cover
// windows live in that main window's child area, and previews take it as their parent.
class TextPreviewWindows : public CoverUiFixture {
protected:
    void SetUp() override
    {
        CoverUiFixture::SetUp();
        use_shipped_language();
        reset_settings();
        // Tests that need another paper list set this again before they build a preview, because
        // the list is filled in the preview's constructor.
        paper_class = 1;
        install_fakes();
        install_cover_services();
        main = std::make_unique<frm_main>();
        // The global only points at the window; the unique_ptr owns it.
        main_window = main.get();
        main->resize(1200, 800);
        main->show();
        // Set last, so log holds only lines written after the main window is up. The sink writes
        // through this fixture and must not be called once the fixture is gone.
        set_log_sink([this](int, const QString& line) { log << line; });
    }

    // The main window goes first, while what the base fixture set up is still there.
    void TearDown() override
    {
        release_main_window();
        CoverUiFixture::TearDown();
    }

    // A DVD template on legal paper, selected.
    static void add_dvd_template()
    {
        TemplateTable& t = dvd_templates;
        const int row = t.add_row();
        // The cells hold numbers as the user's locale writes them: with a decimal comma, 5.375 is
        // stored as 5,375.
        const QString sep = QLocale().decimalPoint();
        t.set_cell(row, col_template_name, QStringLiteral("Alpha Single DVD Case [Legal]"));
        const QStringList m = {"5.375", "3.625", "7.25", "10.75"};
        // The four numbers fill neighbouring columns from col_top_x1 on, so this relies on those
        // columns staying next to each other and in this order.
        for (int i = 0; i < m.size(); ++i)
            t.set_cell(row, col_top_x1 + i, QString(m[i]).replace('.', sep));
        t.set_cell(row, col_paper_size, QStringLiteral("8 1/2 x 14"));
        t.set_cell(row, col_certified, QStringLiteral("True"));
        // The template is chosen by name, so this text must match the name cell above exactly.
        settings.DVD_Template = QStringLiteral("Alpha Single DVD Case [Legal]");
    }
};

TEST_F(TextPreviewWindows, TextCoverWindowHasItsControlsAtTheirPlaces)
{
    // Called without an argument, this makes the window if there is none; with false it only
    // returns one that already exists, or null.
    frm_text_cover* w = text_cover_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Text Cover");
    EXPECT_EQ(w->form_type, "text");
    // 8850 x 6300 twips are 590 x 420 pixels.
    EXPECT_EQ(w->size(), QSize(px(8850), px(6300)));
    EXPECT_EQ(w->picX->geometry(), twips_rect(120, 120, 8560, 5773));
    EXPECT_EQ(w->lbl_txtcaption->geometry(), twips_rect(3120, 6000, 1215, 255));
    EXPECT_EQ(w->txt_caption->geometry(), twips_rect(4440, 6000, 2745, 270));
    EXPECT_EQ(w->cmd_font->geometry(), twips_rect(7320, 6000, 1335, 255));
    EXPECT_EQ(w->lbl_txtcaption->text(), "Movie Title:  ");
    EXPECT_TRUE(w->lbl_txtcaption->alignment() & Qt::AlignRight);
    EXPECT_EQ(w->cmd_font->text(), "Add Text");
    EXPECT_EQ(w->txt_caption->maxLength(), 20);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* c : {w->picX, static_cast<QWidget*>(w->txt_caption), static_cast<QWidget*>(w->cmd_font)})
        EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
    ASSERT_NE(w->sub_window(), nullptr);
    const Qt::WindowFlags flags = w->sub_window()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // One window for the whole program.
    EXPECT_EQ(text_cover_window(), w);
}

// One click lays the title down twice: turned by 90 degrees for the spine, then upright for the
// front.
TEST_F(TextPreviewWindows, AddTextDrawsTheTypedTitleInTheBoxesTextColour)
{
    frm_text_cover* w = text_cover_window();
    w->txt_caption->setText("Matrix!");
    w->cmd_font->click();
    // Read from the box rather than written as a constant, so the check follows whatever palette
    // the box has.
    const QColor colour = w->picX->palette().color(QPalette::ButtonText);
    const QString family = title_font_family();
    EXPECT_EQ(text_cover_picture().operations(),
              (QList<TextOperation>{{"Matrix!", 4525, 2200, 90, 24, family, colour},
                                    {"Matrix!", 5800, 2200, 0, 24, family, colour}}));
    // A changed title overprints; the title stays in its box.
    w->txt_caption->setText("Heat");
    w->cmd_font->click();
    // Two operations for each click: the first title's pair is kept and the second is added to it.
    EXPECT_EQ(text_cover_picture().operations().size(), 4);
    EXPECT_EQ(w->txt_caption->text(), "Heat");
    // The box shows the picture: background and text.
    const QImage shown = w->picX->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), QSize(571, 385));
    // The scale of 1/15 turns the picture's twips into pixels. Both sides are brought to one
    // format because images of different formats never compare equal.
    EXPECT_EQ(shown, text_cover_picture().compose(1.0 / 15).convertToFormat(QImage::Format_RGB32));
}

TEST_F(TextPreviewWindows, TextCoverBackgroundIsMadeWhenTheWindowFirstShowsIt)
{
    // The services are installed as at start: the background is promised,
    // not made.
    EXPECT_TRUE(text_cover_picture().has_background());
    EXPECT_FALSE(text_cover_picture().background_made());
    // The main window's own first showing needs no text cover picture.
    QApplication::processEvents();
    // The pending show and paint events have run by now, so a background made by the main window's
    // painting would be noticed here.
    EXPECT_FALSE(text_cover_picture().background_made());

    cover_services().show_text_cover(true);
    frm_text_cover* w = text_cover_window(false);
    ASSERT_NE(w, nullptr);
    // Grabbing paints the box at once, which needs the finished background.
    const QImage shown = w->picX->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(text_cover_picture().background_made());
    // The box shows what a picture made at start would have shown.
    TextCoverPicture made_at_start;
    // This second picture is given its background directly, so the comparison shows that making it
    // late changes no pixel.
    made_at_start.set_background(text_cover_background());
    EXPECT_EQ(shown, made_at_start.compose(1.0 / 15));
}

TEST_F(TextPreviewWindows, CoverTypeCodeShowsHidesAndErasesTheTextCover)
{
    // Drawn straight into the program's one text cover picture, before any window exists; the text
    // is there when the window opens.
    text_cover_picture().draw_title("Heat", Qt::black);
    cover_services().show_text_cover(true);
    frm_text_cover* w = text_cover_window(false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->sub_window()->isVisible());
    EXPECT_EQ(main->mdi()->activeSubWindow(), w->sub_window());

    // Hiding leaves the drawn text alone; only erasing removes it, and even then the background
    // stays.
    cover_services().show_text_cover(false);
    EXPECT_FALSE(w->sub_window()->isVisible());
    EXPECT_EQ(text_cover_picture().operations().size(), 2);

    cover_services().erase_text_cover();
    EXPECT_TRUE(text_cover_picture().operations().isEmpty());
    EXPECT_FALSE(text_cover_picture().background().isNull());
}

TEST_F(TextPreviewWindows, TextCoverLayoutShowsTheWindowAndPrintsItsPicture)
{
    settings.Mode = cover_mode::dvd_text_cover;
    settings.Case_Type.clear();
    settings.Print_Copies = 1;
    open_cover_window();
    frm_text_cover* w = text_cover_window(false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->sub_window()->isVisible());
    w->txt_caption->setText("Heat");
    w->cmd_font->click();
    // Drops what opening the windows may have logged, so the lines read below come from printing
    // alone.
    recording.clear_log();
    // The cover window holds no picture; the text cover is printed all the
    // same, centred on legal landscape, the only picture on the page.
    ASSERT_EQ(print_cover(active_cover.data()), PrintOutcome::printed);
    QStringList pictures;
    for (const QString& l : recording.drawing_log())
        if (l.startsWith("picture"))
            pictures << l;
    // Legal landscape is 20160 x 12240 twips, so the margins are (20160 - 15480) / 2 = 2340 and
    // (12240 - 10440) / 2 = 900. The picture has 4 pixels to each 15 twips: 8560 x 4 / 15 =
    // 2282.7, so 2283.
    EXPECT_EQ(pictures, QStringList{"picture 2283x1539 at 2340,900 size 15480x10440"});
}

TEST_F(TextPreviewWindows, ClosedTextCoverWindowComesBackWithItsPicture)
{
    frm_text_cover* w = text_cover_window();
    w->txt_caption->setText("Heat");
    w->cmd_font->click();
    cover_services().show_text_cover(true);
    w->sub_window()->close();
    // Closing only schedules the deletion, and an ordinary processEvents would not carry it out,
    // so the deferred deletes are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text_cover_window(false), nullptr);
    // Close All finds no hidden window left behind.
    for (QMdiSubWindow* sub : main->mdi()->subWindowList())
        EXPECT_NE(sub->widget() ? sub->widget()->objectName() : QString(), "frm_text_cover");
    cover_services().show_text_cover(true);
    ASSERT_NE(text_cover_window(false), nullptr);
    // The text outlives the window because the picture belongs to the program, not to the window
    // that shows it.
    EXPECT_EQ(text_cover_picture().operations().size(), 2);
}

TEST_F(TextPreviewWindows, PreviewLoadsItsCaptionsPapersAndSizes)
{
    add_dvd_template();
    settings.Case_Type = case_size::six_or_seven;
    // Mode, case, paper class and paper number must all be set before the preview is built. Paper
    // number 17 is the 11 x 17 entry.
    paper_class = 3;
    settings.Paper_Size = 17;
    // The constructor does all the work checked here, up to setting previewing; the window is
    // never shown, and no cover is needed.
    frm_preview preview(nullptr, main.get());
    EXPECT_EQ(preview.windowTitle(), get_text("22901"));
    EXPECT_EQ(preview.windowTitle(), "Print Preview");
    EXPECT_EQ(preview.lbl_paper_size->text(), "Paper Size");
    EXPECT_EQ(preview.cmd_close->text(), "Close");
    QStringList items;
    for (int i = 0; i < preview.cmb_papersize->count(); ++i)
        items << preview.cmb_papersize->itemText(i);
    EXPECT_EQ(items, QStringList({"11 x 17", "8 1/2 x 14", "A3, 297 x 420 mm"}));
    EXPECT_EQ(preview.cmb_papersize->currentText(), "11 x 17");
    EXPECT_TRUE(preview.cmb_papersize->isEnabled());
    EXPECT_EQ(preview.lbl_paper_size->geometry(), twips_rect(240, 120, 975, 375));
    EXPECT_EQ(preview.cmb_papersize->geometry(), twips_rect(1200, 80, 3015, 315));
    // The sheet is 7000 wide and keeps the paper's shape: 7000 x 11 / 17 = 4529.4, cut to 4529.
    EXPECT_EQ(preview.pic_paper->geometry(), twips_rect(240, 480, 7000, 4529));
    // The window is the sheet plus 480 across and 1520 down: 7000 + 480 and 4529 + 1520. The Close
    // button moves with it.
    EXPECT_EQ(preview.size(), QSize(px(7480), px(6049)));
    EXPECT_EQ(preview.cmd_close->geometry(), twips_rect(5990, 5149, 1215, 375));
    EXPECT_TRUE(previewing);
    EXPECT_TRUE(log.contains("Show Print Preview"));

    preview.cmd_close->click();
    EXPECT_FALSE(previewing);
    EXPECT_EQ(preview.result(), QDialog::Accepted);
}

TEST_F(TextPreviewWindows, DiscLabelPreviewCannotChangeItsPaper)
{
    TemplateTable& t = disc_templates;
    const int row = t.add_row();
    t.set_cell(row, col_template_name, QStringLiteral("Avery [US] Regular"));
    t.set_cell(row, col_paper_size, QStringLiteral("8 1/2 x 11"));
    settings.Disc_Template = QStringLiteral("Avery [US] Regular");
    settings.Mode = cover_mode::disc_label;
    paper_class = 0;
    // Deliberately not the template's paper: building the preview must replace it with number 1, 8
    // 1/2 x 11.
    settings.Paper_Size = 5;
    frm_preview preview(nullptr, main.get());
    EXPECT_EQ(preview.cmb_papersize->count(), 6);
    EXPECT_EQ(preview.cmb_papersize->currentText(), "8 1/2 x 11");
    EXPECT_FALSE(preview.cmb_papersize->isEnabled());
    // Upright, at 500 units to the inch: 8.5 x 500 = 4250 and 11 x 500 = 5500.
    EXPECT_EQ(preview.pic_paper->size(), QSize(px(4250), px(5500)));
    EXPECT_EQ(settings.Paper_Size, 1);
    EXPECT_EQ(preview.model().disc_template, "Avery [US] Regular");
}

TEST_F(TextPreviewWindows, ChoosingAPaperResizesTheSheetAndTheWindow)
{
    add_dvd_template();
    settings.Mode = cover_mode::vhs_full_cover;
    settings.Paper_Size = 5;
    frm_preview preview(nullptr, main.get());
    const int a4 = preview.cmb_papersize->findText("A4, 210 x 297 mm");
    ASSERT_GE(a4, 0);
    preview.cmb_papersize->setCurrentIndex(a4);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit preview.cmb_papersize->activated(a4);
    EXPECT_EQ(settings.Paper_Size, 9);
    // 4250 x 297 / 210 = 6010.7, cut to 6010. Window and button follow: 6010 + 480 = 6490, and
    // 6010 - 1010 = 5000.
    EXPECT_EQ(preview.pic_paper->size(), QSize(px(6010), px(4250)));
    EXPECT_EQ(preview.size(), QSize(px(6490), px(5770)));
    EXPECT_EQ(preview.cmd_close->pos(), QPoint(px(5000), px(4870)));
}

TEST_F(TextPreviewWindows, PreviewPaintsTheCoverOnTheWhiteSheet)
{
    add_dvd_template();
    settings.Paper_Size = 5;
    open_cover_window();
    ASSERT_TRUE(active_cover);
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(20, 40, 160));
    active_cover->set_picture(CoverImage::full, picture);
    frm_preview preview(active_cover.data(), main.get());
    const QImage sheet = preview.pic_paper->grab().toImage();
    // Legal landscape: the cover at 920, 385, 5160 x 3480 units.
    EXPECT_EQ(sheet.size(), QSize(px(7000), px(4250)));
    // The middle of the cover, half of 5160 and of 3480 in from its corner. The corner itself
    // centres it: (7000 - 5160) / 2 = 920 and (4250 - 3480) / 2 = 385.
    EXPECT_EQ(sheet.pixelColor(px(920 + 2580), px(385 + 1740)), QColor(20, 40, 160));
    EXPECT_EQ(sheet.pixelColor(5, 5), QColor(Qt::white));
    // Three pixels left of the cover's edge at half the sheet's height, so a cover drawn too wide
    // or too far left fails.
    EXPECT_EQ(sheet.pixelColor(px(920) - 3, px(2125)), QColor(Qt::white));
    // Nothing reaches the printer: no lines, no page.
    EXPECT_TRUE(recording.drawing_log().isEmpty());
}

TEST_F(TextPreviewWindows, PrintPreviewMenuShowsThePreviewModallyAndEndsItOnClose)
{
    add_dvd_template();
    settings.Paper_Size = 5;
    bool seen = false;
    bool previewing_while_shown = false;
    // Triggering the menu item does not return until the modal preview ends, so the look at it and
    // its closing are queued first and run in the preview's own event loop.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<frm_preview*>(QApplication::activeModalWidget());
        seen = preview != nullptr;
        previewing_while_shown = previewing;
        if (preview)
            preview->close();
    });
    main->item("mnu_file_print_preview")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(previewing_while_shown);
    EXPECT_FALSE(previewing);
}

TEST_F(TextPreviewWindows, PrinterDialogPrintsTheWantedListThroughItsHook)
{
    QStringList status;
    ScopedHooks<CoverLibraryHooks> library;
    // The hook fills status by reference, so status is declared before library and is destroyed
    // after it.
    library->on_set_needed_status_text = [&](const QString& t) { status << t; };
    print_text = QStringLiteral("\r\n\r\n1 | 42 | Heat\r\n");
    printing_list = true;
    cover_services().print_wanted_list();
    // The entry is printed as one line of text, without its line end.
    EXPECT_TRUE(recording.log().contains("text 0,1068 \"1 | 42 | Heat\""));
    EXPECT_EQ(status, QStringList{"List sent to Printer"});
    EXPECT_FALSE(printing_list);
    // print_text is a global, so it is emptied here rather than left for the next test.
    print_text.clear();
}

TEST_F(TextPreviewWindows, PreviewShowsItsLanguageTextsLiterally)
{
    QFile f(root.program_dir() + "/language.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Language_Count]\r\nCount=1\r\n[1]\r\nCover=English\r\n[English]\r\n22902=<b>x</b>\r\n");
    // Closed before the preview is built, so the new text is on disk when it is looked up.
    f.close();
    add_dvd_template();
    frm_preview preview(nullptr, main.get());
    EXPECT_EQ(preview.lbl_paper_size->text(), "<b>x</b>");
    // A QLabel left to itself guesses the format and would show this text as a bold x. Comparing
    // text() alone would not notice, since it returns the markup either way.
    EXPECT_TRUE(shows_literally(*preview.lbl_paper_size));
}

}  // namespace
