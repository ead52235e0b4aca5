// The text tool over the DejaVu fonts: the font list's rows, order, scroll
// range, hover and choice; the style list; the two lists and the value
// selector closing each other; Apply Text drawing the typed lines into the
// picture where the box stands; and "do: type".

#include "image_ui_fixture.h"

#include "app/main_window_host.h"
#include "editor/color_pane.h"
#include "editor/editor_provider.h"
#include "editor/tool_state.h"
#include "editor/tools/text_commit.h"
#include "editor/ui/frm_img_fonts.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/tool_palette.h"
#include "platform/gui/look_button.h"
#include "platform/twips.h"
#include "support/pdf_tools.h"
#include "support/private_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <optional>

namespace {

using Look = LookButton::Look;

// The box of the strongly red pixels of a picture; empty when none.
QRect strong_red_box(const QImage& picture)
{
    // A null QRect united with a rectangle gives that rectangle, so the first matching pixel
    // starts the box and later ones only widen it.
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // Red ink blended over white keeps its red at 255 while green and blue fall with
            // coverage: 255 * (1 - a) drops below 110 once about 57 % of the pixel is covered.
            // Faint edge pixels therefore don't count, and neither does white (green 255) or black
            // (red 0).
            if (qRed(c) > 160 && qGreen(c) < 110 && qBlue(c) < 110)
                box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

// The red bands of a picture, top to bottom: runs of rows with red pixels.
QList<QRect> red_bands(const QImage& picture)
{
    QList<QRect> bands;
    std::optional<int> start;
    // The loop goes one row past the picture, so a band that touches the bottom edge is closed as
    // well.
    for (int y = 0; y <= picture.height(); ++y) {
        // The height check comes first, so the extra row counts as not red without being looked
        // at.
        const bool red = y < picture.height() && !strong_red_box(picture.copy(0, y, picture.width(), 1)).isEmpty();
        if (red && !start)
            start = y;
        if (!red && start) {
            // Row y is the first one without red, so red rows 10 to 14 are closed at y = 15 with a
            // strip 5 rows high.
            const QRect box = strong_red_box(picture.copy(0, *start, picture.width(), y - *start));
            // The box was measured inside the copied strip; moving it down by the strip's first
            // row puts it back in picture coordinates.
            bands << box.translated(0, *start);
            start.reset();
        }
    }
    return bands;
}

// Puts the main window into image-tool mode before each test and gives the tests mouse events, a
// ready text window and a reference rendering to measure ink against.
class TextTool : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        editor_provider().setup_image_toolbars();
        main->item(QStringLiteral("mnu_view_imgtool"))->trigger();  // image-tool mode on
        settle();
    }

    // The three accessors dereference what they are given, so they are for use once SetUp has
    // built the image toolbars.
    static frm_img_toolbar& bars() { return *img_toolbar(); }
    static frm_img_fonts& fonts() { return *bars().fonts(); }
    static frm_img_font_style& styles() { return *bars().font_styles(); }

    // A mouse event as the window system delivers it to a widget.
    static void mouse(QWidget* w, QEvent::Type type, QPoint at)
    {
        // Qt reports no button for a move, and the held buttons are the state after the event: the
        // left button is in the set on a press and already gone on a release. Moves sent here are
        // plain hovering, not drags.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take the event over, so the event can
        // live on the stack and its effects can be checked on the next line.
        QApplication::sendEvent(w, &event);
    }
    static void click_at(QWidget* w, QPoint at)
    {
        mouse(w, QEvent::MouseButtonPress, at);
        mouse(w, QEvent::MouseButtonRelease, at);
    }

    // A white picture in a window at the zoom, the text tool chosen, the
    // text size in points, red as the drawing colour.
    frm_img_tool* text_window(double zoom, double points, const QImage& picture = plain({400, 300}))
    {
        // The caller closes the window it gets back; the tests clear its dirty flag before they
        // do.
        frm_img_tool* w = open(picture);
        main_host().set_zoom_factor(zoom);
        w->set_zoom(0, 0);
        settle();
        select_tool(tool_id::text);
        // The size goes into the shared tool settings rather than into the window, so it has to be
        // set before the click that opens the text box.
        tool_settings[setting_id::text_size].value = points;
        // The engine takes the foreground as the drawing colour at each press.
        color_pane().set_box_color(0, 0x000000FF);
        w->doc.draw_color = Qt::red;
        return w;
    }

    // "M" drawn in red in the font at the screen's resolution with its line's
    // top left at (0, 0): where the ink of a line starting there lies.
    static QRect reference_ink(const QFont& font, double dpi, const QString& text = QStringLiteral("M"))
    {
        QImage ref(600, 300, QImage::Format_RGB32);
        ref.fill(Qt::white);
        // Images record their resolution in dots per metre: 96 dpi is 96 / 0.0254 = 3779.5,
        // rounded to 3780. It must be set before the painter starts, because a font sized in
        // points gets its pixel height from the device: 40 points at 96 dpi are about 53 pixels.
        const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
        ref.setDotsPerMeterX(dpm);
        ref.setDotsPerMeterY(dpm);
        QPainter p(&ref);
        p.setFont(font);
        p.setPen(Qt::red);
        // Left and top alignment put the line's corner, not its baseline, at (0, 0), so callers
        // can translate the result by the point where a box stands.
        p.drawText(QRectF(0, 0, 600, 300), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        // The painter is finished before the pixels are read.
        p.end();
        return strong_red_box(ref);
    }
};

TEST_F(TextTool, FontListHoldsTheSystemFontsInOrderWithTheFirstOnTheBar)
{
    EXPECT_EQ(fonts().names(), PrivateFonts::families());
    EXPECT_EQ(bars().LblFont()->text(), QStringLiteral(" DejaVu Sans"));
    EXPECT_EQ(bars().lblFontStyle()->text(), QStringLiteral(" Normal"));
    // -1 stands for no highlighted row; the list has not seen the pointer yet.
    EXPECT_EQ(fonts().hover_index(), -1);
    for (int i = 0; i < fonts().font_count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts().lblFontName(i), QStringLiteral(" ") + PrivateFonts::families().value(i));
        // The sample in its own font at 12 points, as tall as the measuring
        // label's "gGpOQsTl|" in that font.
        const QFont sample = fonts().sample_font(i);
        EXPECT_EQ(sample.family(), PrivateFonts::families().value(i));
        EXPECT_DOUBLE_EQ(sample.pointSizeF(), 12.0);
        // The measuring label is given the row's font and resized to fit it, so the height
        // expected below follows each font's own metrics.
        fonts().lblFontTest()->setFont(sample);
        fonts().lblFontTest()->adjustSize();
        EXPECT_EQ(fonts().sample_rect(i).height(), fonts().lblFontTest()->height());
        EXPECT_EQ(fonts().lblFontTest()->text(), QStringLiteral("gGpOQsTl|"));
        // The name line in the window's own font, the sample under it.
        EXPECT_EQ(fonts().name_rect(i).height(), QFontMetrics(fonts().font()).height());
        // QRect::bottom() is the last row inside the rectangle, so + 1 means that the sample
        // follows the name with no gap.
        EXPECT_EQ(fonts().sample_rect(i).top(), fonts().name_rect(i).bottom() + 1);
        if (i > 0) {
            // + 2 leaves one free pixel row for the separator: a sample ending at 39 has the line
            // at 40 and the next name at 41.
            EXPECT_EQ(fonts().name_rect(i).top(), fonts().sample_rect(i - 1).bottom() + 2);
        }
        EXPECT_EQ(fonts().name_rect(i).width(), fonts().FontBg()->contentsRect().width());
    }
    // The list ends with the last sample, so there is no room in it for a separator after the last
    // row.
    EXPECT_EQ(fonts().FontScroll()->height(), fonts().sample_rect(fonts().font_count() - 1).bottom() + 1);
}

// The three lists are loaded one after another into the same window, so the short list after the
// long one also checks that the scroll bar goes away and the window shrinks again.
TEST_F(TextTool, ListShorterThanItsFrameShrinksAndLongerOneScrolls)
{
    struct Case {
        const char* name;
        int count;
    } cases[] = {{"two fonts", 2}, {"forty fonts", 40}, {"three fonts", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names;
        // The three families are reused in turn and the number keeps the names apart: row 4 gets
        // the second family with " 4" after it.
        for (int i = 0; i < c.count; ++i)
            names << PrivateFonts::families().value(i % 3) + QStringLiteral(" ") + QString::number(i);
        fonts().load(names);
        const int height = fonts().FontScroll()->height();
        const int inner = fonts().FontBg()->contentsRect().height();
        QScrollBar* bar = fonts().VScroll1();
        // At 15 twips to a pixel, 3105 twips are 207 pixels. The frame takes one pixel at the top
        // and one at the bottom, so a list of up to 205 pixels fits without scrolling.
        if (height <= twips::to_px(3105) - 2) {
            // The window as tall as the list (and its frame), no scroll bar.
            EXPECT_TRUE(bar->isHidden());
            EXPECT_EQ(inner, height);
            EXPECT_EQ(fonts().height(), height + 2);
            continue;
        }
        ASSERT_FALSE(bar->isHidden());
        EXPECT_EQ(fonts().height(), twips::to_px(3105));
        EXPECT_EQ(bar->pageStep(), inner);
        // One step is the average row height rounded to a whole pixel, since rows differ in height
        // with their fonts: 1510 pixels over 40 fonts would be 37.75, so 38.
        EXPECT_EQ(bar->singleStep(), static_cast<int>(std::nearbyint(static_cast<double>(height) / c.count)));
        EXPECT_EQ(bar->height(), inner);
        EXPECT_EQ(bar->x() + bar->width(), fonts().FontBg()->contentsRect().right() + 1);
        // At the largest value the last row's sample ends at the frame's
        // inner bottom.
        bar->setValue(bar->maximum());
        // The list moves up by the bar's value, so this holds only if the maximum is the list's
        // height less the visible height: 1500 pixels seen through 205 would give 1295.
        EXPECT_EQ(fonts().FontScroll()->y() + fonts().sample_rect(c.count - 1).bottom() + 1, inner);
        bar->setValue(bar->singleStep());
        EXPECT_EQ(fonts().FontScroll()->y(), -bar->singleStep());
        // Loading put the new list's first name on the bar, and scrolling has not changed it.
        EXPECT_EQ(bars().LblFont()->text(), QStringLiteral(" ") + names.first());
    }
}

TEST_F(TextTool, PointerHighlightsOneFontRowAtATime)
{
    bars().CmdFont()->click();
    QWidget* rows = fonts().FontScroll();
    const QPalette& pal = rows->palette();
    // The pixels are read close to the right edge, away from where the row's text starts, to get
    // the background and not a letter.
    const int x = rows->width() - 3;
    struct Case {
        int row;
        bool on_sample;
    } steps[] = {{1, true}, {1, false}, {0, false}, {2, true}};
    // The steps run on one open list, so each also checks that the previous row's highlight is
    // gone. The second step stays in row 1 and only goes from the sample to the name, which must
    // leave the highlight as it is.
    for (const Case& s : steps) {
        SCOPED_TRACE(s.row);
        const QRect r = s.on_sample ? fonts().sample_rect(s.row) : fonts().name_rect(s.row);
        mouse(rows, QEvent::MouseMove, r.center());
        EXPECT_EQ(fonts().hover_index(), s.row);
        const QImage shot = rows->grab().toImage();
        for (int i = 0; i < fonts().font_count(); ++i) {
            const QColor want = pal.color(i == s.row ? QPalette::Highlight : QPalette::Window);
            // One pixel near the top of the name and one near the bottom of the sample: the
            // highlight has to cover both parts of the row.
            EXPECT_EQ(QColor(shot.pixel(x, fonts().name_rect(i).top() + 1)), want) << "row " << i;
            EXPECT_EQ(QColor(shot.pixel(x, fonts().sample_rect(i).bottom() - 1)), want) << "row " << i;
            // The separator in the window's text colour (the last one
            // stands just below the list).
            if (i + 1 < fonts().font_count()) {
                EXPECT_EQ(QColor(shot.pixel(x, fonts().sample_rect(i).bottom() + 1)), pal.color(QPalette::WindowText));
            }
        }
    }
}

TEST_F(TextTool, ChosenFontReachesTheBarAndTheActiveWindowsText)
{
    struct Case {
        const char* name;
        bool window;
        int row;
    } cases[] = {{"serif with a window", true, 2}, {"mono without a window", false, 1}};
    // Both cases share the toolbar, so the second starts with the serif font of the first still
    // chosen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frm_img_tool* w = nullptr;
        if (c.window) {
            w = text_window(100, 30);
            click(w, {40, 30});
            w->TextInput->insertPlainText(QStringLiteral("Wide text"));
        }
        bars().CmdFont()->click();
        ASSERT_TRUE(fonts().isVisible());
        // The click lands on the sample; the row is chosen by its place in the list, in
        // FontScroll's own coordinates.
        click_at(fonts().FontScroll(), fonts().sample_rect(c.row).center());
        const QString family = PrivateFonts::families().value(c.row);
        EXPECT_EQ(bars().LblFont()->text(), QStringLiteral(" ") + family);
        EXPECT_FALSE(bars().fonts_shown());
        EXPECT_FALSE(fonts().isVisible());
        EXPECT_EQ(bars().CmdFont()->look(), Look::raised);
        if (!w) {
            // The next text box takes the bar's font.
            frm_img_tool* later = text_window(100, 30);
            click(later, {40, 30});
            EXPECT_EQ(later->doc.font.family(), family);
            EXPECT_EQ(later->TextInput->font().family(), family);
            EXPECT_EQ(later->lblTextSize->font().family(), family);
            // The flag is cleared first so that closing has no change to ask about.
            later->set_dirty(false);
            ASSERT_TRUE(close(later));
            continue;
        }
        EXPECT_EQ(w->doc.font.family(), family);
        EXPECT_EQ(w->TextInput->font().family(), family);
        EXPECT_EQ(w->lblTextSize->font().family(), family);
        // The label holds the same text in the same font, and its size hint gives the box its
        // size; a font change that missed either one would leave the box too small or too large.
        EXPECT_EQ(w->TextInput->size(), w->lblTextSize->sizeHint());
        EXPECT_EQ(w->TextInput->toPlainText(), QStringLiteral("Wide text"));
        w->set_dirty(false);
        ASSERT_TRUE(close(w));
    }
}

TEST_F(TextTool, StyleRowsSetBoldAndItalicOnTheBarAndTheText)
{
    const QStringList captions = {" Normal", " Bold", " Italic", " Bold Italic"};
    frm_img_tool* w = text_window(200, 20);
    click(w, {30, 20});
    w->TextInput->insertPlainText(QStringLiteral("Styled"));
    // Bold first, so that Normal has to take it back.
    for (const int row : {1, 3, 2, 0}) {
        SCOPED_TRACE(row);
        // Row 1 is bold, row 2 italic and row 3 both, so bold holds for 1 and 3 and italic from 2
        // up.
        const bool bold = row == 1 || row == 3;
        const bool italic = row >= 2;
        QLabel* l = styles().lblStyle(row);
        EXPECT_EQ(l->text(), captions[row]);
        EXPECT_EQ(l->font().family(), frm_img_font_style::base_font().family());
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 8.25);
        EXPECT_EQ(l->font().bold(), bold);
        EXPECT_EQ(l->font().italic(), italic);

        bars().CmdFontStyle()->click();
        ASSERT_TRUE(styles().isVisible());
        click_at(l, l->rect().center());
        EXPECT_FALSE(styles().isVisible());
        EXPECT_FALSE(bars().font_style_shown());
        EXPECT_EQ(bars().CmdFontStyle()->look(), Look::raised);
        EXPECT_EQ(bars().lblFontStyle()->text(), captions[row]);
        EXPECT_EQ(bars().lblFontStyle()->font().bold(), bold);
        EXPECT_EQ(bars().lblFontStyle()->font().italic(), italic);
        // The document's font draws into the picture, the box's font shows the typing and the
        // label's font measures it, so a style has to reach all three.
        for (const QFont& f : {w->doc.font, w->TextInput->font(), w->lblTextSize->font()}) {
            EXPECT_EQ(f.bold(), bold);
            EXPECT_EQ(f.italic(), italic);
        }
        // The picture's size stays 20 points; the box shows it at 200 %.
        EXPECT_DOUBLE_EQ(w->doc.font.pointSizeF(), 20.0);
        EXPECT_DOUBLE_EQ(w->TextInput->font().pointSizeF(), 40.0);
        EXPECT_EQ(w->TextInput->size(), w->lblTextSize->sizeHint());
    }
}

TEST_F(TextTool, PointerHighlightsOneStyleRowAndTheFirstOnlyAfterAnother)
{
    bars().CmdFontStyle()->click();
    const QColor highlight = styles().palette().color(QPalette::Highlight);
    // A row counts as lit when its label's own Window colour is the highlight colour; no pixels
    // are read.
    auto lit = [&](int i) { return styles().lblStyle(i)->palette().color(QPalette::Window) == highlight; };
    struct Step {
        int row;
        std::array<bool, 4> lit;
    } steps[] = {
        // The list starts with row 0 as its hover row: nothing to change.
        {0, {false, false, false, false}},
        {2, {false, false, true, false}},
        {3, {false, false, false, true}},
        {0, {true, false, false, false}},
    };
    // The steps build on each other. The last one returns to row 0 from row 3, and this time the
    // hover row does change, so row 0 lights up.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        QLabel* l = styles().lblStyle(s.row);
        mouse(l, QEvent::MouseMove, l->rect().center());
        EXPECT_EQ(styles().hover_index(), s.row);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lit(i), s.lit[static_cast<std::size_t>(i)]) << "row " << i;
    }
}

TEST_F(TextTool, AtMostOneOfTheListsAndTheValueSelectorIsOpen)
{
    select_tool(tool_id::text);
    enum Click { font, style, size };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        bool fonts_open;
        bool style_open;
        bool selector_open;
    } cases[] = {
        {"font list opens", {font}, true, false, false},
        {"font button twice closes it", {font, font}, false, false, false},
        {"style list closes the font list", {font, style}, false, true, false},
        {"font list closes the style list", {style, font}, true, false, false},
        {"size drop-down closes the font list", {font, size}, false, false, true},
        {"font list closes the selector", {size, font}, true, false, false},
        {"style list closes the selector", {size, style}, false, true, false},
        {"style button twice closes it", {style, style}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bars().UnClickButton();
        // The two ShowHide calls toggle, so each is made only when its list is open; without the
        // check a closed list would be opened before the case begins.
        if (bars().fonts_shown())
            bars().ShowHideFonts();
        if (bars().font_style_shown())
            bars().ShowHideFontStyle();
        for (const Click k : c.clicks) {
            if (k == font)
                bars().CmdFont()->click();
            else if (k == style)
                bars().CmdFontStyle()->click();
            else
                bars().CmdDropDown(setting_id::text_size)->click();
        }
        // The toolbar's flag, the list's visibility and the button's look are checked separately,
        // because a list closed by another button must leave all three in step.
        EXPECT_EQ(bars().fonts_shown(), c.fonts_open);
        EXPECT_EQ(fonts().isVisible(), c.fonts_open);
        EXPECT_EQ(bars().CmdFont()->look(), c.fonts_open ? Look::sunken : Look::raised);
        EXPECT_EQ(bars().font_style_shown(), c.style_open);
        EXPECT_EQ(styles().isVisible(), c.style_open);
        EXPECT_EQ(bars().CmdFontStyle()->look(), c.style_open ? Look::sunken : Look::raised);
        EXPECT_EQ(bars().selector()->isVisible(), c.selector_open);
        EXPECT_EQ(bars().drop_down_pressed(setting_id::text_size), c.selector_open);
    }
}

// The expected place is the view point times 100 / zoom: (100, 50) at 200 % is picture pixel (50,
// 25), and (40, 30) at 50 % is (80, 60).
TEST_F(TextTool, ApplyTextDrawsWhereTheBoxStandsInPictureCoordinates)
{
    struct Case {
        const char* name;
        double zoom;
        QPointF view;
        QPointF picture;
        int dpi_recorded;  // 0: as made
    } cases[] = {
        {"at 200 %", 200, {100, 50}, {50, 25}, 0},
        {"at 100 %", 100, {100, 50}, {100, 50}, 0},
        {"at 50 %", 50, {40, 30}, {80, 60}, 0},
        {"a picture that records 300 dpi", 100, {100, 50}, {100, 50}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = plain({400, 300});
        if (c.dpi_recorded > 0) {
            // 300 dpi is 300 / 0.0254 = 11811 dots per metre.
            picture.setDotsPerMeterX(static_cast<int>(std::lround(c.dpi_recorded / 0.0254)));
            picture.setDotsPerMeterY(picture.dotsPerMeterX());
        }
        frm_img_tool* w = text_window(c.zoom, 40, picture);
        w->set_dirty(false);
        click(w, c.view);
        ASSERT_TRUE(w->TextInput->isVisibleTo(w));
        w->TextInput->setFocus();
        w->TextInput->insertPlainText(QStringLiteral("M"));
        bars().CmdButton(0)->click();  // Apply Text

        const QRect ink = strong_red_box(w->doc.picture);
        // The reference uses the text box's resolution, not the picture's. Text sized by a
        // recorded 300 dpi would come out about three times as large as on a 96 dpi screen and
        // fail the width and height checks.
        const QRect want = reference_ink(w->doc.font, w->TextInput->logicalDpiY()).translated(c.picture.toPoint());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.left(), want.left(), 1);
        EXPECT_NEAR(ink.top(), want.top(), 1);
        EXPECT_NEAR(ink.width(), want.width(), 1);
        EXPECT_NEAR(ink.height(), want.height(), 1);
        // Drawing the text must not change the resolution that the picture records.
        EXPECT_EQ(w->doc.picture.dotsPerMeterY(), picture.dotsPerMeterY());
        // The box emptied and hidden, the picture changed and shown.
        EXPECT_TRUE(w->TextInput->isHidden());
        EXPECT_TRUE(w->TextInput->toPlainText().isEmpty());
        EXPECT_EQ(w->lblTextSize->text(), QStringLiteral("M"));
        EXPECT_TRUE(w->doc.dirty);
        EXPECT_FALSE(strong_red_box(w->grab_view()).isEmpty());
        w->set_dirty(false);
        ASSERT_TRUE(close(w));
    }
}

TEST_F(TextTool, EachTypedLineStartsAtTheSameXOneLineSpacingLower)
{
    struct Case {
        const char* name;
        QString text;
        // Counts the lines that leave ink, so "M\n\nM" has 2 although it is three lines long.
        int lines;
    } cases[] = {
        {"three lines", "MM\nM\nMMM", 3},
        {"a blank line between", "M\n\nM", 2},
        {"one long line", "MMMMMMMMMMMMMMMMMMMMMMMM", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frm_img_tool* w = text_window(100, 16, plain({600, 300}));
        click(w, {20, 10});
        w->TextInput->insertPlainText(c.text);
        bars().CmdButton(0)->click();
        // "M" has no part below the baseline, so clear rows remain between the lines and each
        // gives its own band. The long line must stay one band, which shows that it is not
        // wrapped.
        const QList<QRect> bands = red_bands(w->doc.picture);
        ASSERT_EQ(bands.size(), c.lines);
        // The metrics are taken for the text box as the device, so the spacing is in pixels at the
        // resolution the text is drawn at.
        const int spacing = QFontMetrics(w->doc.font, w->TextInput).lineSpacing();
        const QStringList lines = text_commit::lines_of(c.text);
        int line = 0;
        for (int i = 0; i < bands.size(); ++i, ++line) {
            while (lines.value(line).isEmpty())
                ++line;
            EXPECT_EQ(bands[i].left(), bands[0].left()) << "band " << i;
            EXPECT_EQ(bands[i].top() - bands[0].top(), line * spacing) << "band " << i;
        }
        w->set_dirty(false);
        ASSERT_TRUE(close(w));
    }
}

TEST_F(TextTool, EmptyOrHiddenBoxDrawsNothing)
{
    struct Case {
        const char* name;
        bool shown;
    } cases[] = {{"empty box", true}, {"hidden box", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frm_img_tool* w = text_window(100, 30);
        // QImage shares its pixels until one copy is written to, so this keeps the old picture
        // even if the document's is drawn on later.
        const QImage before = w->doc.picture;
        w->set_dirty(false);
        if (c.shown)
            click(w, {50, 50});
        // Cleared again after the click, so the flag checked below can only come from pressing
        // Apply Text.
        w->set_dirty(false);
        // A marker text: it survives if nothing is committed and is replaced if the box is.
        w->lblTextSize->setText(QStringLiteral("kept"));
        bars().CmdButton(0)->click();
        EXPECT_EQ(w->doc.picture, before);
        EXPECT_TRUE(w->TextInput->isHidden());
        // Only a shown box is committed: the label reset, the picture
        // marked changed.
        EXPECT_EQ(w->lblTextSize->text(), c.shown ? QStringLiteral("M") : QStringLiteral("kept"));
        // Committing an empty box marks the picture changed even though its pixels are the same.
        EXPECT_EQ(w->doc.dirty, c.shown);
        w->set_dirty(false);
        ASSERT_TRUE(close(w));
    }
}

TEST_F(TextTool, ChoosingAnotherToolOnThePaletteCommitsTheText)
{
    frm_img_tool* w = text_window(100, 30);
    main->Cmd(tool_id::text)->click();  // the text tool chosen by its button
    click(w, {60, 40});
    w->TextInput->insertPlainText(QStringLiteral("M"));
    // Apply Text is not pressed here; choosing the pen alone has to commit the text.
    main->Cmd(tool_id::pen)->click();
    // At 100 % view and picture coordinates are the same, so the click point is used as it is.
    const QRect want = reference_ink(w->doc.font, w->TextInput->logicalDpiY()).translated(60, 40);
    const QRect ink = strong_red_box(w->doc.picture);
    EXPECT_NEAR(ink.left(), want.left(), 1);
    EXPECT_NEAR(ink.top(), want.top(), 1);
    EXPECT_TRUE(w->TextInput->isHidden());
    EXPECT_EQ(current_tool, tool_id::pen);
    w->set_dirty(false);
}

TEST_F(TextTool, PrintedLinesSurviveAPictureThatCannotBePaintedOn)
{
    QImage indexed(120, 60, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Index 0 is white in the colour table above.
    indexed.fill(0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(20);
    // QPainter cannot paint on an Indexed8 image, so print_lines has to replace the picture it is
    // given with one in another format. The table has only white and black, so red ink in the
    // result also shows that the new format can hold the drawing colour.
    text_commit::print_lines(indexed, f, Qt::red, {5, 5}, {QStringLiteral("M")}, 96);
    EXPECT_NE(indexed.format(), QImage::Format_Indexed8);
    EXPECT_FALSE(strong_red_box(indexed).isEmpty());
}

TEST_F(TextTool, OpenFontListScreenshot)
{
    select_tool(tool_id::text);
    open(plain({400, 300}));
    select_tool(tool_id::text);
    bars().CmdFont()->click();
    mouse(fonts().FontScroll(), QEvent::MouseMove, fonts().sample_rect(1).center());
    settle();
    const QImage shot = main->grab().toImage();
    ASSERT_TRUE(shot.save(fresh_artifact("editor", "font_list.png")));
    // The list shows under its button, its highlighted row in the title
    // bar's colour.
    const QPoint row = fonts().FontScroll()->mapTo(main.get(), fonts().sample_rect(1).center());
    // This point is 5 pixels in from the list window's left edge, level with the middle of the
    // highlighted row. mapTo needs the main window to be an ancestor of the list, so the list has
    // to stay a child inside it.
    const QPoint row_right(fonts().mapTo(main.get(), QPoint(5, 0)).x(), row.y());
    EXPECT_EQ(QColor(shot.pixel(row_right)), fonts().palette().color(QPalette::Highlight));
    EXPECT_GT(fonts().mapTo(main.get(), QPoint(0, 0)).y(), bars().CmdFont()->mapTo(main.get(), QPoint(0, 0)).y());
}

}  // namespace
