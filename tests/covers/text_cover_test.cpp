// The text cover: the text operations a typed title draws (where, turned
// how far, how large), overprinting, erasing, and its renderer on the
// preview's paper and on the printer, alone and through print_cover.

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_print_fixture.h"
#include "covers/test_services.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "covers/print_cover.h"
#include "covers/text_cover.h"
#include "platform/print/paper_codes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <functional>

namespace {

using C = TemplateCategory;

// Sets the program up as if the DVD text cover had been chosen, and provides a service that calls
// the real renderer, so that print_cover() gets its picture from the same code the tests call
// directly.
class TextCover : public CoverPrintFixture {
protected:
    void SetUp() override
    {
        CoverPrintFixture::SetUp();
        // The text cover picture is shared by all tests. Setting a background also erases the
        // drawn text, so this one call clears both left-overs of an earlier test.
        text_cover_picture().set_background(QImage());
        // Held in an optional so that the provider starts here, after the base class is set up,
        // and can be ended in TearDown before the base class is taken down.
        m_services.emplace(std::make_unique<TextCoverRendering>());
        settings.Mode = cover_mode::dvd_text_cover;
        settings.DVD_Template.clear();
        cover.last_mode = cover_mode::dvd_text_cover;
        cover.cover_type = QStringLiteral("DVD");
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the service goes while the fixture's state still exists.
        m_services.reset();
        text_cover_picture().set_background(QImage());
        CoverPrintFixture::TearDown();
    }

    std::optional<ScopedProvider<CoverServices>> m_services;

    // An operation as draw_title() must produce it, with the size written out as 24; the first
    // test ties that number to title_pixel_size().
    static TextOperation op(const QString& text, int x, int y, int rotation)
    {
        return {text, x, y, rotation, 24, title_font_family(), QColor(Qt::black)};
    }

    // The pictures that reached the page, as the recording describes them.
    QStringList pictures() const
    {
        // The recording also logs a picture the printer turned down, marked as refused; leaving
        // those out lets an empty list mean that nothing was printed.
        QStringList out;
        for (const QString& l : recording.drawing_log())
            if (l.startsWith(QLatin1String("picture")) && !l.endsWith(QLatin1String(" refused")))
                out << l;
        return out;
    }
};

// Half the text's length, 100 per character, is taken off each centre. Seven characters start at
// 2900 - 700 = 2200 on the spine and 6500 - 700 = 5800 on the front; twenty start at 900 and 4500.
// The spine's x and the front's y stay the same for every length.
TEST_F(TextCover, TitleIsDrawnDownTheSpineAndAcrossTheFront)
{
    EXPECT_EQ(title_pixel_size(), 24);
    EXPECT_FALSE(title_font_family().isEmpty());
    struct Case {
        QString title;
        QList<TextOperation> expected;
    };
    const QString seven = QStringLiteral("Matrix!");
    const QString twenty = QStringLiteral("The Twentieth Letter");
    const Case cases[] = {
        // Nothing typed: nothing drawn.
        {QString(), {}},
        // 200 twips per character centre the spine text on y 2900 and the
        // front text on x 6500.
        {seven, {op(seven, 4525, 2200, 90), op(seven, 5800, 2200, 0)}},
        {twenty, {op(twenty, 4525, 900, 90), op(twenty, 4500, 2200, 0)}},
        {QStringLiteral("A"), {op("A", 4525, 2800, 90), op("A", 6400, 2200, 0)}},
        // The title box takes 20 characters; the picture draws no more.
        {twenty + QStringLiteral("XY"), {op(twenty, 4525, 900, 90), op(twenty, 4500, 2200, 0)}},
    };
    // The last case proves the cut at 20 only if this title is exactly that long.
    ASSERT_EQ(twenty.size(), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Titles pile up on the picture, so each case has to start from an empty one.
        text_cover_picture().erase_drawing();
        text_cover_picture().draw_title(c.title, Qt::black);
        EXPECT_EQ(text_cover_picture().operations(), c.expected);
    }
}

TEST_F(TextCover, PressingAgainOverprintsAndOnlyANewTitleAddsText)
{
    TextCoverPicture& picture = text_cover_picture();
    picture.draw_title("Alien", Qt::black);
    // The factor is pixels per twip: 1440 / 15 gives the screen's 96 pixels per inch.
    const QImage once = picture.compose(1.0 / 15);
    picture.draw_title("Alien", Qt::black);
    // One title makes two operations, spine and front. Drawing the same title again must add none
    // and leave each pixel as it was, soft edges included.
    EXPECT_EQ(picture.operations().size(), 2);
    EXPECT_EQ(picture.compose(1.0 / 15), once);

    // A different title is drawn over the first; both stay.
    picture.draw_title("Aliens", Qt::black);
    // Five characters start at 2400 and 6000, six at 2300 and 5900; the older pair stays in front
    // of the newer one in the list.
    EXPECT_EQ(picture.operations(), (QList<TextOperation>{op("Alien", 4525, 2400, 90), op("Alien", 6000, 2200, 0),
                                                          op("Aliens", 4525, 2300, 90), op("Aliens", 5900, 2200, 0)}));
    EXPECT_NE(picture.compose(1.0 / 15), once);
}

TEST_F(TextCover, ErasingKeepsTheBackgroundAndANewBackgroundErasesToo)
{
    QImage grey(40, 30, QImage::Format_RGB32);
    grey.fill(QColor(180, 180, 180));
    TextCoverPicture& picture = text_cover_picture();
    picture.set_background(grey);
    const QImage plain = picture.compose(1.0 / 15);
    // The box of 8560 x 5773 twips divided by 15 and rounded. The 40 x 30 picture is stretched
    // over it, and its own size has no effect.
    EXPECT_EQ(plain.size(), QSize(571, 385));
    EXPECT_EQ(qGray(plain.pixel(10, 10)), 180);

    picture.draw_title("Heat", Qt::black);
    picture.erase_drawing();
    EXPECT_TRUE(picture.operations().isEmpty());
    EXPECT_EQ(picture.compose(1.0 / 15), plain);

    picture.draw_title("Heat", Qt::black);
    // Setting the very same picture again still counts as a new background and erases the text.
    picture.set_background(grey);
    EXPECT_TRUE(picture.operations().isEmpty());
}

TEST_F(TextCover, AMadeBackgroundIsMadeOnceWhenThePictureIsFirstNeeded)
{
    QImage grey(40, 30, QImage::Format_RGB32);
    grey.fill(QColor(180, 180, 180));
    TextCoverPicture& picture = text_cover_picture();
    picture.set_background(grey);
    // The picture set directly serves as the yardstick: one that comes from a maker must look
    // exactly the same.
    const QImage eager = picture.compose(1.0 / 15);

    // The ways of needing the picture. Each is tried with a fresh maker, since one that has
    // already run would hide whether this use triggers it.
    struct Use {
        const char* name;
        std::function<void(const TextCoverPicture&)> run;
    };
    const Use uses[] =
        {
            {"compose", [](const TextCoverPicture& p) { p.compose(1.0 / 15); }},
            {"paint",
             [](const TextCoverPicture& p) {
        QImage target(20, 20, QImage::Format_RGB32);
        QPainter painter(&target);
        p.paint(painter, QSizeF(20, 20));
             }},
            {"background", [](const TextCoverPicture& p) { EXPECT_EQ(p.background().size(), QSize(40, 30)); }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        int made = 0;
        // Gives the maker something to erase; otherwise the emptiness check below would prove
        // nothing.
        picture.draw_title("Heat", Qt::black);
        // The counter is captured by reference. It lives for one round only, which is enough
        // because the maker runs during that round and is not called again.
        picture.set_background_maker([&made, grey] {
            ++made;
            return grey;
        });
        // A new background erases the text, as a picture set at once does.
        EXPECT_TRUE(picture.operations().isEmpty());
        // Typing and erasing need no picture.
        picture.draw_title("Heat", Qt::black);
        picture.erase_drawing();
        EXPECT_EQ(made, 0);
        // A maker that is still waiting already counts as a background; only background_made()
        // tells that the picture is not there yet.
        EXPECT_TRUE(picture.has_background());
        EXPECT_FALSE(picture.background_made());

        use.run(picture);
        // The second use must take the picture the first one made, so the counter stays at 1.
        use.run(picture);
        EXPECT_EQ(made, 1);
        EXPECT_TRUE(picture.background_made());
        EXPECT_EQ(picture.compose(1.0 / 15), eager);
        EXPECT_EQ(made, 1);
    }

    // A picture set before the maker ran replaces it: the maker never runs.
    int made = 0;
    picture.set_background_maker([&made] {
        ++made;
        return QImage();
    });
    // Comes before anything has needed the picture, so the waiting maker is dropped without being
    // called.
    picture.set_background(grey);
    EXPECT_EQ(picture.compose(1.0 / 15), eager);
    EXPECT_EQ(made, 0);

    // A maker that gives no picture leaves the box white, once.
    picture.set_background_maker([&made] {
        ++made;
        return QImage();
    });
    EXPECT_EQ(qGray(picture.compose(1.0 / 15).pixel(10, 10)), 255);
    // Before the maker ran this would have been true; its null image turns the answer to false.
    EXPECT_FALSE(picture.has_background());
    picture.compose(1.0 / 15);
    // The counter was still 0 after the part above, so 1 after two calls of compose() means the
    // failed attempt is not repeated.
    EXPECT_EQ(made, 1);
}

TEST_F(TextCover, SpineTextRunsDownLeftOfItsLineAndFrontTextAcrossBelowItsTop)
{
    // Black on white at the screen's size: the spine cell is x 4165 to
    // 4525, from y 2200 down; the front line is y 2200 to 2560 from x 5800.
    TextCoverPicture& picture = text_cover_picture();
    // Seven wide letters leave ink along the whole text, and their length gives round starts: y
    // 2200 on the spine and x 5800 on the front.
    picture.draw_title("MMMMMMM", Qt::black);
    const QImage image = picture.compose(1.0 / 15);
    // Tells whether any pixel in the rectangle, edges included, is darker than mid-grey. The
    // limits are clamped to the image, so pixel() is never asked for a point outside it.
    auto dark_in = [&image](int left, int top, int right, int bottom) {
        for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
            for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    // Spine: inside its cell, below its start, and nothing right of it
    // before the front text.
    EXPECT_TRUE(dark_in(278, 147, 302, 384));
    EXPECT_FALSE(dark_in(270, 0, 310, 144));
    EXPECT_FALSE(dark_in(305, 0, 384, 384));
    // Front: one line from y 2200, starting at x 5800.
    EXPECT_TRUE(dark_in(387, 147, 570, 172));
    EXPECT_FALSE(dark_in(387, 0, 570, 144));
    EXPECT_FALSE(dark_in(387, 176, 570, 384));
}

TEST_F(TextCover, PreviewCentresTheCoverOnTheLetterLandscapeBox)
{
    text_cover_picture().draw_title("Heat", Qt::black);
    previewing = true;
    preview_paper().set_size(5500, 4250);
    // Arbitrary marks: the renderer reports its position in draw_left and draw_top and must leave
    // these two fields as they were.
    cover_placement.piece1_left = 77;
    cover_placement.piece1_top = 88;
    ASSERT_TRUE(render_text_cover_picture());
    const PreviewPaper::Holder& full = preview_paper().holder(CoverImage::full);
    // At 480 units per inch the 10.75 x 7.25 inch cover is 5160 x 3480, and half of what remains
    // gives (5500 - 5160) / 2 = 170 and (4250 - 3480) / 2 = 385.
    EXPECT_EQ(full.rect, QRectF(170, 385, 5160, 3480));
    EXPECT_FALSE(full.picture.isNull());
    EXPECT_EQ(cover_placement.units_per_inch, 480);
    EXPECT_EQ(cover_placement.piece1_width, 5160);
    EXPECT_EQ(cover_placement.piece1_height, 3480);
    EXPECT_EQ(cover_placement.draw_left, 170);
    EXPECT_EQ(cover_placement.draw_top, 385);
    EXPECT_EQ(cover_placement.piece1_left, 77);
    EXPECT_EQ(cover_placement.piece1_top, 88);
    // Nothing goes to the printer while previewing.
    EXPECT_TRUE(recording.log().isEmpty());
}

TEST_F(TextCover, PreviewNarrowerThanTheCoverSqueezesItFromTheLeftEdge)
{
    previewing = true;
    preview_paper().set_size(4250, 5500);
    cover_placement.draw_left = 99;
    ASSERT_TRUE(render_text_cover_picture());
    // Only the width gives way: 5160 shrinks to the paper's 4250 and the left edge is 0. The
    // height stays, centred at (5500 - 3480) / 2 = 1010.
    EXPECT_EQ(preview_paper().holder(CoverImage::full).rect, QRectF(0, 1010, 4250, 3480));
    EXPECT_EQ(cover_placement.piece1_width, 4250);
    // A squeezed cover doesn't write draw_left, so the mark set above survives.
    EXPECT_EQ(cover_placement.draw_left, 99);
}

TEST_F(TextCover, PrinterCentresTheCoverOnLegalLandscape)
{
    recording.set_orientation(paper_codes::landscape);
    // Drops the entry of the orientation call, so that the first entry is the renderer's choice of
    // paper.
    recording.clear_log();
    ASSERT_TRUE(render_text_cover_picture());
    EXPECT_EQ(recording.log().value(0), "paper 5");
    // In twips the cover is 15480 x 10440 on a page of 20160 x 12240, hence 2340 and 900 for the
    // corner. The picture has four times the screen's resolution: 8560 x 4 / 15 is 2283 pixels.
    EXPECT_EQ(pictures(), QStringList{"picture 2283x1539 at 2340,900 size 15480x10440"});
    EXPECT_EQ(cover_placement.units_per_inch, 1440);
    EXPECT_EQ(cover_placement.draw_left, 2340);
    EXPECT_EQ(cover_placement.draw_top, 900);
    EXPECT_EQ(settings.Paper_Size, 5);
}

TEST_F(TextCover, PrinterPaperIsTheSelectedDvdTemplatesElseLegal)
{
    struct Case {
        const char* name;
        // Null and empty differ here: a null paper with selected false adds no template, while an
        // empty one adds a template that names no paper.
        QString template_paper;  // empty: no DVD template at all
        bool selected;
        int code;
    };
    const Case cases[] = {
        {"no DVD template", QString(), false, 5},
        {"selected A4 template", QStringLiteral("A4, 210 x 297 mm"), true, 9},
        {"selected letter template", QStringLiteral("8 1/2 x 11"), true, 1},
        {"a template that is not the selected one", QStringLiteral("A4, 210 x 297 mm"), false, 5},
        {"selected template without a paper", QStringLiteral(""), true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_all_templates();
        if (!c.template_paper.isNull() || c.selected)
            add_template(C::dvd, {QStringLiteral("Case"), {"5.375", "3.625", "7.25", "10.75"}, c.template_paper});
        // "Another" matches no row, and the paper must then be legal rather than that of the one
        // template present.
        settings.DVD_Template = c.selected ? QStringLiteral("Case") : QStringLiteral("Another");
        recording.set_orientation(paper_codes::landscape);
        recording.clear_log();
        ASSERT_TRUE(render_text_cover_picture());
        EXPECT_EQ(recording.log().value(0), QStringLiteral("paper %1").arg(c.code));
        // Centred on whatever page that paper gives.
        const QList<PrintCall> drawn = recording.calls_of(PrintCall::Kind::picture);
        ASSERT_EQ(drawn.size(), 1);
        // The position follows the paper: on letter landscape, 15840 wide, the left edge is 180
        // instead of the 2340 of legal.
        EXPECT_EQ(drawn[0].rect.left(), qRound((recording.scale_width() - 15480) / 2));
        EXPECT_EQ(drawn[0].rect.top(), qRound((recording.scale_height() - 10440) / 2));
    }
}

TEST_F(TextCover, PortraitPageTurnsLandscapeForTheCoverAtItsTrueSize)
{
    // A CD window prints portrait; the cover fits only legal landscape.
    cover.cover_type = QStringLiteral("CD");
    settings.CutLines = true;
    settings.Print_Copies = 1;
    ASSERT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(recording.orientation(), paper_codes::landscape);
    // The lines cross the whole page at the cover's edges. The far ones are drawn 5 twips, one
    // line width, inside: 900 + 10440 - 5 = 11335 and 2340 + 15480 - 5 = 17815.
    EXPECT_EQ(recording.drawing_log(),
              QStringList({"picture 2283x1539 at 2340,900 size 15480x10440", "line 0,900 to 20160,900 w5",
                           "line 2340,0 to 2340,12240 w5", "line 0,11335 to 20160,11335 w5",
                           "line 17815,0 to 17815,12240 w5"}));
}

TEST_F(TextCover, PageNarrowerThanTheCoverEitherWayGetsItSqueezedAtFullHeight)
{
    // Legal with margins of 1000 twips: 10240 x 18160 portrait, too narrow
    // for the cover's 15480 twips, and 18160 x 10240 landscape, too low for
    // its 10440: the page stays as the media type set it.
    recording.set_margins(1000);
    recording.set_orientation(paper_codes::portrait);
    recording.clear_log();
    cover_placement.draw_left = 55;
    ASSERT_TRUE(render_text_cover_picture());
    // The page is 10240 x 18160 here, so the width drops to 10240 at x 0, and the full height is
    // centred at (18160 - 10440) / 2 = 3860.
    EXPECT_EQ(pictures(), QStringList{"picture 2283x1539 at 0,3860 size 10240x10440"});
    EXPECT_EQ(recording.orientation(), paper_codes::portrait);
    EXPECT_EQ(cover_placement.piece1_width, 10240);
    // As in the preview, squeezing leaves draw_left at the mark set before.
    EXPECT_EQ(cover_placement.draw_left, 55);
}

TEST_F(TextCover, RendererFailuresAreLoggedAndGiveFalse)
{
    struct Case {
        const char* name;
        std::function<void(RecordingPrinter&)> break_printer;
    };
    const Case cases[] = {
        {"picture refused", [](RecordingPrinter& p) { p.refuse(PrintCall::Kind::picture); }},
        {"paper refused", [](RecordingPrinter& p) { p.refuse_paper(5); }},
        {"no printer", [](RecordingPrinter& p) { p.set_printers({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new value clears the refusals of the case before while the object itself
        // stays the same one.
        recording = RecordingPrinter();
        c.break_printer(recording);
        log_lines.clear();
        EXPECT_FALSE(render_text_cover_picture());
        // Comparing the whole list makes sure that a failure is logged once, whichever step it
        // came from.
        EXPECT_EQ(log_lines, QStringList{text("21110") + ":  DVD Text Cover"});
        EXPECT_TRUE(pictures().isEmpty());
    }
}

TEST_F(TextCover, PrintCoverPrintsTheTextCoverWithItsCutLinesOnly)
{
    settings.CutLines = true;
    // Switched on to show that it has no effect: the expected drawing below holds the four cut
    // lines and no fold line.
    settings.FoldLines = true;
    settings.Print_Copies = 1;
    text_cover_picture().draw_title("Heat", Qt::black);
    // The cover window holds no picture: the text cover lives elsewhere.
    ASSERT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(recording.drawing_log(),
              QStringList({"picture 2283x1539 at 2340,900 size 15480x10440", "line 0,900 to 20160,900 w5",
                           "line 2340,0 to 2340,12240 w5", "line 0,11335 to 20160,11335 w5",
                           "line 17815,0 to 17815,12240 w5"}));
    // The page must also be sent, once for the one copy asked for.
    EXPECT_EQ(recording.documents_ended(), 1);
}

TEST_F(TextCover, AFailingTextCoverPrintsNothingAndRecordsNothing)
{
    settings.Print_Copies = 1;
    current_title = QStringLiteral("Heat");
    // The failure comes at the drawing step, after the paper has been accepted, so a document
    // could already have been begun; the checks below require that none is ended.
    recording.refuse(PrintCall::Kind::picture);
    EXPECT_EQ(print_cover(window()), PrintOutcome::failed);
    EXPECT_EQ(recording.documents_ended(), 0);
    // History and statistics are for covers that came out, so a failed one must leave no file and
    // no count.
    EXPECT_FALSE(QFile::exists(printed_history_path()));
    EXPECT_EQ(total_stats.Sent_To_Printer, 0);
    EXPECT_TRUE(log_lines.contains(text("21110") + ":  DVD Text Cover"));
}

TEST_F(TextCover, BackgroundIsLightEnoughForBlackTextAtTheBoxProportions)
{
    const QImage background = text_cover_background();
    // The picture is stretched over the text cover's box, so other proportions would distort it.
    // The tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(double(background.width()) / background.height(), 8560.0 / 5773, 0.002);
    // Sampled over the whole picture: no part is dark.
    for (int y = 0; y < background.height(); y += 37)
        for (int x = 0; x < background.width(); x += 41)
            ASSERT_GT(qGray(background.pixel(x, y)), 120) << x << "," << y;
}

}  // namespace
