// The renderers of the cover types on a recording printer and on the
// preview's paper: where each picture goes, for chosen templates and pages,
// with the cut and fold lines print_cover adds.

#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_print_fixture.h"
#include "covers/cover_renderers.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "covers/print_cover.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using C = TemplateCategory;

// Takes text rather than numbers, so a case can hand over "" or "wide" and test a cell that is no
// number. Cells left out become "0", not empty, because an empty length can make a renderer fail:
// a DVD case with four values gets six zeros.
QStringList measures(std::initializer_list<const char*> values)
{
    QStringList out;
    for (const char* v : values)
        out << QString::fromLatin1(v);
    while (out.size() < 10)
        out << QStringLiteral("0");
    return out;
}

// The pictures that reached the page (a refused one is recorded too).
QStringList only_pictures(const QStringList& log)
{
    // Works on the text form of the log: cut and fold lines drop out by their first word, and a
    // picture the printer turned down by its ending, so the result counts pictures really drawn.
    QStringList out;
    for (const QString& l : log)
        if (l.startsWith(QLatin1String("picture")) && !l.endsWith(QLatin1String(" refused")))
            out << l;
    return out;
}

// In twips (1440 to the inch) landscape legal is 20160 x 12240 and landscape letter 15840 x 12240;
// portrait swaps the sides. The expected positions build on these sizes, less the printer's
// margin.
const char* const legal = "8 1/2 x 14";
const char* const letter = "8 1/2 x 11";

using Renderers = CoverPrintFixture;

// Each case prints one cover with cut and fold lines on and compares what
// reached the paper. Pictures: full 640x480, left 300x400, right 500x400.
TEST_F(Renderers, EveryCoverTypePrintsWhereItsTemplatePutsItWithItsLines)
{
    // TopX1 and TopY1 are distances back from the page centre. In the first DVD case the centre is
    // 10080,6120, so left is 10080 - 5.375 x 1440 = 2340 and top is 6120 - 3.625 x 1440 = 900;
    // 10.75 x 7.25 inches gives 15480 x 10440. A VHS cover is centred by its size alone: (15840 -
    // 11520) / 2 = 2160.
    struct Case {
        const char* name;
        QString mode;
        C category;
        // A second piece lies below the centre, so TopY2 is added, not subtracted. On portrait
        // letter the centre is 6120,7920: TopY1 of 5 gives 7920 - 7200 = 720, TopY2 of 0.5 gives
        // 7920 + 720 = 8640. Disc labels take their side from Circle1, so 4.65 inches gives 6696
        // whatever Height1 and Width1 hold.
        QStringList template_measures;
        const char* paper;
        const char* media_type;  // "CD" and "VCD" print portrait
        // The margin shrinks the page on both sides. With 360, portrait letter falls to 11520 x
        // 15120, and the ZIP case's 5760 square lands at (11520 - 5760) / 2 = 2880 and (15120 -
        // 5760) / 2 = 4680.
        double margin;           // printer margin on every side, twips
        // Compared in drawing order: pictures, cut lines (w5), fold lines (w1). The far cut lines
        // sit one line width inside the edge: 900 + 10440 - 5 = 11335 in the first DVD case. Its
        // folds lie 360 either side of the centre 10080 and run 200 past the cover at both ends,
        // from 700 to 11540. Jewel case outlines take no such step inwards: 2722 + 6797 = 9519.
        QStringList expected;
        // Set for jewel cases that test only which pictures are printed, so their outlines are not
        // compared. The shape of a piece decides: a square takes img_left, a 4.8 x 4 piece
        // img_right, and two pieces alike print the same picture twice.
        bool pictures_only = false;
    };
    // In a split cover the picture with the spine takes 0.5233 of the width, the other 0.4767,
    // with one unit between them. For 7200 twips that is 3767.76 and 3432.24, and the right
    // picture starts at 4320 + 3767.76 + 1 = 8088.76. These values are not rounded. A cover too
    // wide for the page divides the page width instead: 15840 x 0.5233 = 8289.072.
    const Case cases[] = {
        {"DVD full cover centred on legal landscape",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         legal,
         "DVD",
         0,
         {"picture 640x480 at 2340,900 size 15480x10440", "line 0,900 to 20160,900 w5", "line 2340,0 to 2340,12240 w5",
          "line 0,11335 to 20160,11335 w5", "line 17815,0 to 17815,12240 w5", "line 9720,700 to 9720,11540 w1",
          "line 10440,700 to 10440,11540 w1"}},
        {"DVD full cover wider than the page starts at the left edge",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"7.5", "3.625", "7.25", "15"}),
         legal,
         "DVD",
         0,
         {"picture 640x480 at 0,900 size 20160x10440", "line 0,900 to 20160,900 w5", "line 0,0 to 0,12240 w5",
          "line 0,11335 to 20160,11335 w5", "line 20155,0 to 20155,12240 w5", "line 9720,700 to 9720,11540 w1",
          "line 10440,700 to 10440,11540 w1"}},
        // 2317.5 goes up to 2318, 922.5 and 10462.5 down to 922 and 10462;
        // the lines stay centred on the page.
        {"DVD full cover rounds halves to even",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.390625", "3.609375", "7.265625", "10.75"}),
         legal,
         "DVD",
         0,
         {"picture 640x480 at 2318,922 size 15480x10462", "line 0,889 to 20160,889 w5", "line 2340,0 to 2340,12240 w5",
          "line 0,11346 to 20160,11346 w5", "line 17815,0 to 17815,12240 w5", "line 9720,689 to 9720,11551 w1",
          "line 10440,689 to 10440,11551 w1"}},
        {"split cover with the spine on the back",
         cover_mode::dvd_split_back,
         C::dvd,
         measures({"2.5", "3.625", "7.25", "5"}),
         letter,
         "DVD",
         0,
         {"picture 300x400 at 4320,900 size 3767.76x10440", "picture 500x400 at 8088.76,900 size 3432.24x10440",
          "line 0,900 to 15840,900 w5", "line 4320,0 to 4320,12240 w5", "line 0,11335 to 15840,11335 w5",
          "line 11515,0 to 11515,12240 w5", "line 7560,700 to 7560,11540 w1", "line 8280,700 to 8280,11540 w1"}},
        {"split cover with the spine on the front",
         cover_mode::dvd_split_front,
         C::dvd,
         measures({"2.5", "3.625", "7.25", "5"}),
         letter,
         "DVD",
         0,
         {"picture 300x400 at 4320,900 size 3432.24x10440", "picture 500x400 at 7753.24,900 size 3767.76x10440",
          "line 0,900 to 15840,900 w5", "line 4320,0 to 4320,12240 w5", "line 0,11335 to 15840,11335 w5",
          "line 11515,0 to 11515,12240 w5", "line 7560,700 to 7560,11540 w1", "line 8280,700 to 8280,11540 w1"}},
        {"split cover wider than the page spans it",
         cover_mode::dvd_split_back,
         C::dvd,
         measures({"6", "3.625", "7.25", "12"}),
         letter,
         "DVD",
         0,
         {"picture 300x400 at 0,900 size 8289.072x10440", "picture 500x400 at 8290.072,900 size 7550.928x10440",
          "line 0,900 to 15840,900 w5", "line 0,0 to 0,12240 w5", "line 0,11335 to 15840,11335 w5",
          "line 15835,0 to 15835,12240 w5", "line 7560,700 to 7560,11540 w1", "line 8280,700 to 8280,11540 w1"}},
        {"VHS cover centred whatever TopX1 says",
         cover_mode::vhs_full_cover,
         C::vhs,
         measures({"1", "2", "7.5", "8"}),
         letter,
         "DVD",
         0,
         {"picture 640x480 at 2160,720 size 11520x10800", "line 0,720 to 15840,720 w5", "line 2160,0 to 2160,12240 w5",
          "line 0,11515 to 15840,11515 w5", "line 13675,0 to 13675,12240 w5", "line 7110,520 to 7110,11720 w1",
          "line 8730,520 to 8730,11720 w1"}},
        {"no-fold in-lay has no fold line",
         cover_mode::dvd_no_fold_inlay,
         C::inlay,
         measures({"2.375", "3.5625", "7.125", "4.75"}),
         letter,
         "DVD",
         0,
         {"picture 640x480 at 4500,990 size 6840x10260", "line 0,990 to 15840,990 w5", "line 4500,0 to 4500,12240 w5",
          "line 0,11245 to 15840,11245 w5", "line 11335,0 to 11335,12240 w5"}},
        {"single-fold in-lay folds on the centre line",
         cover_mode::dvd_single_fold_inlay,
         C::inlay,
         measures({"4.75", "3.5625", "7.125", "9.5"}),
         letter,
         "DVD",
         0,
         {"picture 640x480 at 1080,990 size 13680x10260", "line 0,990 to 15840,990 w5", "line 1080,0 to 1080,12240 w5",
          "line 0,11245 to 15840,11245 w5", "line 14755,0 to 14755,12240 w5", "line 7920,790 to 7920,11450 w1"}},
        {"in-lay wider than the page is squeezed to it",
         cover_mode::dvd_single_fold_inlay,
         C::inlay,
         measures({"6", "3.5625", "7.125", "12"}),
         letter,
         "DVD",
         0,
         {"picture 640x480 at 0,990 size 15840x10260", "line 0,990 to 15840,990 w5", "line 0,0 to 0,12240 w5",
          "line 0,11245 to 15840,11245 w5", "line 15835,0 to 15835,12240 w5", "line 7920,790 to 7920,11450 w1"}},
        {"mini-disc case centred, no fold lines",
         cover_mode::minidisc_case,
         C::minidisc_jewel,
         measures({"1.375", "1.375", "2.75", "2.75"}),
         letter,
         "DVD",
         0,
         {"picture 640x480 at 5940,4140 size 3960x3960", "line 0,4140 to 15840,4140 w5", "line 5940,0 to 5940,12240 w5",
          "line 0,8095 to 15840,8095 w5", "line 9895,0 to 9895,12240 w5"}},
        {"mini-disc case ignores TopX1 and TopY1",
         cover_mode::minidisc_case,
         C::minidisc_jewel,
         measures({"3", "2", "2.75", "2.75"}),
         letter,
         "DVD",
         0,
         {"picture 640x480 at 5940,4140 size 3960x3960", "line 0,4140 to 15840,4140 w5", "line 5940,0 to 5940,12240 w5",
          "line 0,8095 to 15840,8095 w5", "line 9895,0 to 9895,12240 w5"}},
        {"ZIP case 4 inches wide on an 8 inch page",
         cover_mode::zip_disc_case,
         C::zipdisc,
         measures({"0", "0", "4", "4"}),
         letter,
         "VCD",
         360,
         {"picture 640x480 at 2880,4680 size 5760x5760", "line 0,4680 to 11520,4680 w5", "line 2880,0 to 2880,15120 w5",
          "line 0,10435 to 11520,10435 w5", "line 8635,0 to 8635,15120 w5", "line 5580,4480 to 5580,10640 w1",
          "line 5940,4480 to 5940,10640 w1"}},
        {"disc label with two labels, no lines",
         cover_mode::disc_label,
         C::disc,
         measures({"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"}),
         letter,
         "CD",
         0,
         {"picture 300x400 at 2880,720 size 6480x6480", "picture 500x400 at 2880,8640 size 6480x6480"}},
        {"disc label without TopX2 prints one label",
         cover_mode::disc_label,
         C::disc,
         measures({"2.25", "5", "4.5", "4.5", "", "0.5", "4.5", "4.5", "4.5", "1.625"}),
         letter,
         "CD",
         0,
         {"picture 300x400 at 2880,720 size 6480x6480"}},
        {"disc label squares follow Circle1, not Height1 and Width1",
         cover_mode::disc_label,
         C::disc,
         measures({"2.25", "5", "1", "1", "2.25", "0.5", "4.5", "4.5", "4.65", "1.625"}),
         letter,
         "CD",
         0,
         {"picture 300x400 at 2880,720 size 6696x6696", "picture 500x400 at 2880,8640 size 6696x6696"}},
        {"jewel case: square front first, wider back second, two outlines",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "4.72", "4.72", "2.97", "0.25", "4.65", "5.94"}),
         letter,
         "VCD",
         0,
         {"picture 300x400 at 2722,720 size 6797x6797", "picture 500x400 at 1843,8280 size 8554x6696",
          "line 2722,720 to 9519,720 w5", "line 2722,720 to 2722,7517 w5", "line 9519,720 to 9519,7517 w5",
          "line 2722,7517 to 9519,7517 w5", "line 1843,8280 to 10397,8280 w5", "line 1843,8280 to 1843,14976 w5",
          "line 10397,8280 to 10397,14976 w5", "line 1843,14976 to 10397,14976 w5"}},
        {"jewel case with the wider piece listed first gives it the back",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.97", "5", "4.65", "5.94", "2.36", "0.25", "4.72", "4.72"}),
         letter,
         "VCD",
         0,
         {"picture 500x400 at 1843,720 size 8554x6696", "picture 300x400 at 2722,8280 size 6797x6797",
          "line 1843,720 to 10397,720 w5", "line 1843,720 to 1843,7416 w5", "line 10397,720 to 10397,7416 w5",
          "line 1843,7416 to 10397,7416 w5", "line 2722,8280 to 9519,8280 w5", "line 2722,8280 to 2722,15077 w5",
          "line 9519,8280 to 9519,15077 w5", "line 2722,15077 to 9519,15077 w5"}},
        {"jewel case with two equal squares prints the front twice",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "4.72", "4.72", "2.36", "0.25", "4.72", "4.72"}),
         letter,
         "VCD",
         0,
         {"picture 300x400 at 2722,720 size 6797x6797", "picture 300x400 at 2722,8280 size 6797x6797"},
         true},
        {"jewel case with two equal 1.2 to 1 pieces prints the back twice",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.4", "5", "4", "4.8", "2.4", "0.25", "4", "4.8"}),
         letter,
         "VCD",
         0,
         {"picture 500x400 at 2664,720 size 6912x5760", "picture 500x400 at 2664,8280 size 6912x5760"},
         true},
        {"jewel case whose second piece has no width prints the front alone",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "4.72", "4.72", "2.97", "0.25", "4.65", "0"}),
         letter,
         "VCD",
         0,
         {"picture 300x400 at 2722,720 size 6797x6797"},
         true},
        {"jewel case whose second piece has no height prints the front alone",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "4.72", "4.72", "2.97", "0.25", "0", "5.94"}),
         letter,
         "VCD",
         0,
         {"picture 300x400 at 2722,720 size 6797x6797"},
         true},
    };
    // The cases share one test, so each pass first drops the rows and the printer of the pass
    // before; otherwise old rows or drawing entries would mix into the comparison.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_all_templates();
        recording = RecordingPrinter();
        recording.set_margins(c.margin);
        settings.CutLines = true;
        settings.FoldLines = true;
        settings.Print_Copies = 1;
        add_template(c.category, {QStringLiteral("Chosen"), c.template_measures, QString::fromLatin1(c.paper)});
        fill_cover();
        // print_cover receives only the window, so the case reaches it through these fields:
        // last_mode picks the renderer, cover_type the way the page is first turned. The template
        // was already selected by add_template.
        cover.last_mode = c.mode;
        cover.cover_type = QString::fromLatin1(c.media_type);

        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        const QStringList drawn = c.pictures_only ? only_pictures(recording.drawing_log()) : recording.drawing_log();
        EXPECT_EQ(drawn, c.expected);
        EXPECT_EQ(recording.documents_ended(), 1);
        // Where fold lines were drawn at width 1, a 5 here shows that the earlier width was put
        // back.
        EXPECT_EQ(recording.draw_width(), 5);
    }
}

// The printer set-up turns the page by the window's media type; a cover
// that only the other orientation holds turns it back, and prints at its
// true size with its lines on the turned page.
TEST_F(Renderers, CoverThatFitsOnlyTheTurnedPagePrintsThereAtItsTrueSize)
{
    // A DVD cover 15480 twips wide does not fit portrait legal (12240), so the page turns to
    // landscape. Two disc labels reach down to 8640 + 6480 = 15120, past landscape letter's 12240,
    // so there it turns to portrait. The mini-disc case fits as it is and shows that the page is
    // turned only on need.
    struct Case {
        const char* name;
        QString mode;
        C category;
        QStringList template_measures;
        const char* paper;
        const char* media_type;
        // 1 is portrait, 2 landscape. The last case is 17280 twips wide, more than either side of
        // letter paper, so the page stays portrait and the cover is squeezed to 12240; its top is
        // 7920 - 5130 = 2790.
        int orientation;  // of the page printed on
        QStringList pictures;
        // One line is enough to tell which page the lines were laid out for: where cut lines cross
        // the whole page, the far end is the page width, 20160 on landscape legal and 12240 on
        // portrait letter. Disc labels get no lines even with CutLines on.
        QString first_line;  // empty: no line
    } cases[] = {
        {"split cover in a CD window prints on legal landscape",
         cover_mode::dvd_split_back,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         legal,
         "CD",
         2,
         {"picture 300x400 at 2340,900 size 8100.684x10440", "picture 500x400 at 10441.684,900 size 7379.316x10440"},
         "line 0,900 to 20160,900 w5"},
        {"DVD full cover in a CD window prints on legal landscape",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         legal,
         "CD",
         2,
         {"picture 640x480 at 2340,900 size 15480x10440"},
         "line 0,900 to 20160,900 w5"},
        {"disc label in a DVD window prints on letter portrait",
         cover_mode::disc_label,
         C::disc,
         measures({"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"}),
         letter,
         "DVD",
         1,
         {"picture 300x400 at 2880,720 size 6480x6480", "picture 500x400 at 2880,8640 size 6480x6480"},
         QString()},
        {"jewel case in a DVD window prints on letter portrait",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "4.72", "4.72", "2.97", "0.25", "4.65", "5.94"}),
         letter,
         "DVD",
         1,
         {"picture 300x400 at 2722,720 size 6797x6797", "picture 500x400 at 1843,8280 size 8554x6696"},
         "line 2722,720 to 9519,720 w5"},
        {"a cover that fits the media type's page stays on it",
         cover_mode::minidisc_case,
         C::minidisc_jewel,
         measures({"1.375", "1.375", "2.75", "2.75"}),
         letter,
         "DVD",
         2,
         {"picture 640x480 at 5940,4140 size 3960x3960"},
         "line 0,4140 to 15840,4140 w5"},
        {"a cover that fits neither page is squeezed on the media type's",
         cover_mode::dvd_single_fold_inlay,
         C::inlay,
         measures({"6", "3.5625", "7.125", "12"}),
         letter,
         "CD",
         1,
         {"picture 640x480 at 0,2790 size 12240x10260"},
         "line 0,2790 to 12240,2790 w5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_all_templates();
        recording = RecordingPrinter();
        settings.CutLines = true;
        settings.FoldLines = false;
        settings.Print_Copies = 1;
        add_template(c.category, {QStringLiteral("Chosen"), c.template_measures, QString::fromLatin1(c.paper)});
        fill_cover();
        cover.last_mode = c.mode;
        cover.cover_type = QString::fromLatin1(c.media_type);

        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        EXPECT_EQ(recording.orientation(), c.orientation);
        EXPECT_EQ(only_pictures(recording.drawing_log()), c.pictures);
        const QList<PrintCall> lines = recording.calls_of(PrintCall::Kind::line);
        // Calling first() on an empty list is not allowed, so a cover without lines becomes the
        // empty text before the comparison.
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.first().describe(), c.first_line);
    }
}

TEST_F(Renderers, PieceValuesStayForTheLinesRoundedHalfToEven)
{
    // Three values end in exactly one half: 10080 - 5.390625 x 1440 = 2317.5, 6120 - 3.609375 x
    // 1440 = 922.5 and 7.265625 x 1440 = 10462.5. Rounding halves up would give 923 and 10463, so
    // the top and the height are what prove the half-to-even rule; 2318 fits both rules.
    add_template(C::dvd, {QStringLiteral("Odd"), measures({"5.390625", "3.609375", "7.265625", "10.75"}),
                          QString::fromLatin1(legal)});
    fill_cover();
    // The renderer is called directly, without the printer set-up that print_cover brings, so the
    // test turns the page itself. On portrait legal the centre would be at 6120 across and the
    // expected left would not hold.
    recording.set_orientation(2);
    ASSERT_TRUE(render_dvd_full_cover(window(), render_target::print));
    EXPECT_EQ(cover_placement.units_per_inch, 1440);
    EXPECT_EQ(cover_placement.piece1_left, 2318);     // 2317.5
    EXPECT_EQ(cover_placement.piece1_top, 922);       // 922.5
    EXPECT_EQ(cover_placement.piece1_height, 10462);  // 10462.5
    EXPECT_EQ(cover_placement.piece1_width, 15480);
    EXPECT_EQ(cover_placement.draw_left, 2318);
    EXPECT_EQ(cover_placement.draw_top, 922);
    EXPECT_EQ(recording.paper_size(), 5);
    EXPECT_EQ(settings.Paper_Size, 5);
}

TEST_F(Renderers, TopAtThePageEdgeGivesThePaperMessageAndDrawsNothing)
{
    // TopY1 4.25 inches on a page 8.5 inches high: piece1_top is exactly 0.
    add_template(C::dvd,
                 {QStringLiteral("Tall"), measures({"5.375", "4.25", "7.25", "10.75"}), QString::fromLatin1(legal)});
    fill_cover();
    recording.set_orientation(2);
    // The height of 10440 would fit the page's 12240, so the top alone stops this cover: 4.25 x
    // 1440 = 6120 is exactly half the page, and a top of 0 already counts as off the paper.
    EXPECT_FALSE(render_dvd_full_cover(window(), render_target::print));
    EXPECT_EQ(prompts.texts(),
              QStringList{"Paper is too small for Print Dimensions in the Template.DAT file for template Tall"});
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    // A cover that does not fit is a failure, not a cancelled print: the result is false and the
    // flag stays clear, the reverse of answering No to the template question.
    EXPECT_FALSE(print_cancelled);
    // The message is the one report: no log line says the cover failed too.
    EXPECT_EQ(log_lines, QStringList{});
}

TEST_F(Renderers, CoverTallerThanThePageGivesThePaperMessage)
{
    // Here the top is well inside the page, 6120 - 1440 = 4680, but 9 inches make 12960 twips
    // against the page's 12240, so the height brings the message.
    add_template(C::dvd, {QStringLiteral("Huge"), measures({"5.375", "1", "9", "10.75"}), QString::fromLatin1(legal)});
    fill_cover();
    recording.set_orientation(2);
    EXPECT_FALSE(render_dvd_full_cover(window(), render_target::print));
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(recording.drawing_log().isEmpty());
}

TEST_F(Renderers, UntestedTemplateAsksOnThePrinterAndNoLeavesPaperAndPageAlone)
{
    add_template(C::dvd, {QStringLiteral("New"), measures({"5.375", "3.625", "7.25", "10.75"}),
                          QString::fromLatin1(legal), QStringLiteral("False")});
    fill_cover();
    prompts.queue_answer(PromptAnswer::no);
    // Declining returns true, and only print_cancelled tells the caller about the stop. Code that
    // looks at the result alone would take this for a printed cover.
    EXPECT_TRUE(render_dvd_full_cover(window(), render_target::print));
    EXPECT_EQ(prompts.texts(), QStringList{k_untested_template_question});
    EXPECT_TRUE(print_cancelled);
    // The whole printer log must be empty, not just its drawing part: the question comes before
    // the paper is set.
    EXPECT_TRUE(recording.log().isEmpty()) << recording.log().join('\n').toStdString();
    EXPECT_EQ(settings.Paper_Size, 0);

    // Yes prints.
    print_cancelled = false;
    prompts.queue_answer(PromptAnswer::yes);
    EXPECT_TRUE(render_dvd_full_cover(window(), render_target::print));
    EXPECT_FALSE(print_cancelled);
    EXPECT_EQ(only_pictures(recording.drawing_log()).size(), 1);
}

TEST_F(Renderers, CertifiedTextsThatReadAsTrueAskNothing)
{
    // "Yes" and an empty cell count as untested, so an unexpected text leads to a question rather
    // than to silent printing. The result is true whether or not the question came, so the
    // recorded prompts are what tells the cases apart.
    struct Case {
        const char* certified;
        bool asks;
    } cases[] = {{"True", false}, {"true", false}, {"1", false}, {"False", true},
                 {"", true},      {"Yes", true},   {"0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.certified);
        clear_all_templates();
        prompts.clear_texts();
        add_template(C::zipdisc, {QStringLiteral("Zip"), measures({"0", "0", "4", "4"}), QString::fromLatin1(letter),
                                  QString::fromLatin1(c.certified)});
        fill_cover();
        EXPECT_TRUE(render_zip_case(window(), render_target::print));
        EXPECT_EQ(!prompts.texts().isEmpty(), c.asks);
    }
}

TEST_F(Renderers, DecliningASplitCoverStillSetsTheUnitsOfItsTarget)
{
    add_template(C::dvd, {QStringLiteral("New"), measures({"2.5", "3.625", "7.25", "5"}), QString::fromLatin1(letter),
                          QStringLiteral("False")});
    fill_cover();
    prompts.queue_answer(PromptAnswer::no);
    // 480 is the preview's unit, put here as an earlier preview would leave it. The placement is
    // shared, so the renderer has to set the printer's 1440 before it asks; otherwise a No would
    // leave preview units behind.
    cover_placement.units_per_inch = 480;
    EXPECT_TRUE(render_split_cover_back(window()));
    EXPECT_TRUE(print_cancelled);
    EXPECT_EQ(cover_placement.units_per_inch, 1440);
    EXPECT_TRUE(recording.log().isEmpty());
}

TEST_F(Renderers, UnknownTemplateNameUsesTheLastRowAndAnEmptyTableFails)
{
    // The rows are 1, 2 and 3 inches wide, so piece1_width tells which one was used. add_template
    // selects each row as it adds it, which is why the setting is overwritten only after the last
    // call.
    add_template(C::zipdisc, {QStringLiteral("One"), measures({"0", "0", "1", "1"}), QString::fromLatin1(letter)});
    add_template(C::zipdisc, {QStringLiteral("Two"), measures({"0", "0", "2", "2"}), QString::fromLatin1(letter)});
    add_template(C::zipdisc, {QStringLiteral("Three"), measures({"0", "0", "3", "3"}), QString::fromLatin1(letter)});
    settings.ZipDisc_Template = QStringLiteral("Missing");
    fill_cover();
    EXPECT_TRUE(render_zip_case(window(), render_target::print));
    EXPECT_EQ(cover_placement.piece1_width, 3 * 1440);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // No row at all: row 1 is used, its empty lengths are no numbers.
    clear_all_templates();
    recording.clear_log();
    EXPECT_FALSE(render_zip_case(window(), render_target::print));
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    // The line is the language text 21110, two spaces and the cover type. It is logged although
    // the renderer was called directly.
    EXPECT_EQ(log_lines, QStringList{"Renderer failed:  ZIP Disc Case"});
}

TEST_F(Renderers, FullTableLookupStaysWithinItsHundredRows)
{
    // Row i is i inches wide, so the width names the row. toLatin1() gives a temporary, but it
    // lives to the end of the add_template statement and measures() copies its text before that,
    // so the pointer in the list stays valid.
    for (int i = 1; i <= 100; ++i)
        add_template(C::zipdisc,
                     {QStringLiteral("Zip %1").arg(i), measures({"0", "0", "1", QString::number(i).toLatin1()}),
                      QString::fromLatin1(letter)});
    ASSERT_EQ(zip_templates.count(), 100);
    settings.ZipDisc_Template = QStringLiteral("Zip 101");
    fill_cover();
    EXPECT_TRUE(render_zip_case(window(), render_target::print));
    // The name is missing, so the last row answers: 100 x 1440 = 144000. That is far wider than
    // any page used here, which shows that piece1_width keeps the template's size, not the
    // squeezed one.
    EXPECT_EQ(cover_placement.piece1_width, 100 * 1440);
}

TEST_F(Renderers, FailuresStopTheRendererAndAreLoggedWithTheCoverType)
{
    // Failures come at different depths: a cell that is no number or a refused paper stops the
    // render before anything is drawn, while a refused second label leaves the first on the page.
    // TopX1 of a mini-disc case must be a number although it does not move the picture, and
    // Circle2 is needed even for a single label.
    struct Case {
        const char* name;
        C category;
        QString mode;
        QStringList template_measures;
        bool refuse_right;    // the printer refuses the cover window's img_right
        bool refuse_paper;    // the printer refuses the template's paper
        int pictures_before;  // pictures drawn before the failure
    } cases[] = {
        {"width that is no number", C::dvd, cover_mode::dvd_full_cover, measures({"5.375", "3.625", "7.25", "wide"}),
         false, false, 0},
        {"empty TopX1", C::minidisc_jewel, cover_mode::minidisc_case, measures({"", "1", "2", "2"}), false, false, 0},
        {"one-label disc template without Circle2", C::disc, cover_mode::disc_label,
         measures({"2.25", "5", "4.5", "4.5", "", "", "4.5", "4.5", "4.5", ""}), false, false, 0},
        {"label 2 refused by the printer", C::disc, cover_mode::disc_label,
         measures({"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"}), true, false, 1},
        {"paper refused", C::vhs, cover_mode::vhs_full_cover, measures({"4", "3", "6", "8"}), false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_all_templates();
        recording = RecordingPrinter();
        log_lines.clear();
        add_template(c.category, {QStringLiteral("T"), c.template_measures, QString::fromLatin1(letter)});
        fill_cover();
        // The refusal names the picture now in the window, so it has to follow fill_cover, which
        // makes new images in each pass.
        if (c.refuse_right)
            recording.refuse_picture(cover.picture(CoverImage::right));
        if (c.refuse_paper)
            recording.refuse_paper(1);
        EXPECT_FALSE(render_cover_for_print(window(), c.mode));
        EXPECT_EQ(only_pictures(recording.drawing_log()).size(), c.pictures_before);
        // One line per failure, ending in the mode that was handed over. The flag checked next
        // stays clear, so a failure cannot be mistaken for a user's No.
        EXPECT_EQ(log_lines, QStringList{"Renderer failed:  " + c.mode});
        EXPECT_FALSE(print_cancelled);
    }
}

TEST_F(Renderers, OtherTargetTextOnlyLooksTheTemplateUp)
{
    // The target is neither print nor preview. The lookup still asks about an uncertified
    // template, but no paper is set, nothing is drawn and the result is true.
    add_template(C::vhs, {QStringLiteral("New"), measures({"4", "3", "6", "8"}), QString::fromLatin1(letter),
                          QStringLiteral("False")});
    fill_cover();
    EXPECT_TRUE(render_vhs_cover(window(), QStringLiteral("Small_Preview")));
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(recording.log().isEmpty());
}

TEST_F(Renderers, NoCoverWindowDrawsNothingAndFails)
{
    // The template is complete and certified by Row's default, so the missing window is what makes
    // the render fail. With cover_open false, window() gives a null pointer, which the renderer
    // has to accept.
    add_template(C::vhs, {QStringLiteral("V"), measures({"4", "3", "6", "8"}), QString::fromLatin1(letter)});
    cover_open = false;
    EXPECT_FALSE(render_vhs_cover(window(), render_target::print));
    EXPECT_TRUE(recording.drawing_log().isEmpty());
}

// The preview: 480 units to the inch on the preview's paper; no question,
// no paper, and the pictures go into the paper's image holders.
TEST_F(Renderers, PreviewPlacesTheHoldersAtAThirdOfTheSize)
{
    // What a holder must contain after the render. The three test pictures differ in size, so the
    // size tells which one arrived.
    struct Holder {
        CoverImage which;
        QRectF rect;
        QSize picture;
    };
    struct Case {
        const char* name;
        QString mode;
        C category;
        QStringList template_measures;
        // In 480ths of an inch, 6720 x 4080 is landscape legal, 5280 x 4080 landscape letter and
        // 4080 x 5280 portrait letter. The papers 5000 wide are chosen to be too small for the DVD
        // cover.
        QSizeF paper;
        // A holder need not show the picture of the same name. In the jewel case the second piece
        // goes to the left holder with img_right, at 2040 - 2.97 x 480 = 614.4, rounded to 614,
        // and 2640 + 0.25 x 480 = 2760. The first piece has no size, so the right holder stays
        // empty.
        QList<Holder> holders;
    };
    const QSize full(640, 480), left(300, 400), right(500, 400);
    // The DVD cover is centred by size: (6720 - 5160) / 2 = 780 and (4080 - 3480) / 2 = 300. Where
    // it is too large it keeps a rim, 100 at the sides and 50 above and below, decided separately
    // for width and height. The split cover's right picture starts at 6720 x 0.5233 + 1 =
    // 3517.576, from the paper's width, but is 2400 x 0.4767 = 1144.08 wide, from the cover's.
    const Case cases[] = {
        {"DVD full cover centred",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         {6720, 4080},
         {{CoverImage::full, {780, 300, 5160, 3480}, full}}},
        {"DVD full cover placed left by its template is still centred",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"9", "3.625", "7.25", "10.75"}),
         {6720, 4080},
         {{CoverImage::full, {780, 300, 5160, 3480}, full}}},
        {"DVD full cover taller than the paper is inset",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         {5000, 3000},
         {{CoverImage::full, {100, 50, 4800, 2900}, full}}},
        {"DVD full cover only wider than the paper",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         {5000, 4080},
         {{CoverImage::full, {100, 300, 4800, 3480}, full}}},
        {"split cover: the right picture as if the cover filled the paper",
         cover_mode::dvd_split_back,
         C::dvd,
         measures({"2.5", "3.625", "7.25", "5"}),
         {6720, 4080},
         {{CoverImage::left, {2160, 300, 1255.92, 3480}, left},
          {CoverImage::right, {3517.576, 300, 1144.08, 3480}, right}}},
        {"VHS cover wider than the paper fills its width",
         cover_mode::vhs_full_cover,
         C::vhs,
         measures({"1", "2", "7.5", "12"}),
         {5280, 4080},
         {{CoverImage::full, {0, 240, 5280, 3600}, full}}},
        {"mini-disc case centred",
         cover_mode::minidisc_case,
         C::minidisc_jewel,
         measures({"3", "2", "2.75", "2.75"}),
         {5280, 4080},
         {{CoverImage::full, {1980, 1380, 1320, 1320}, full}}},
        {"disc label: two labels",
         cover_mode::disc_label,
         C::disc,
         measures({"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"}),
         {4080, 5280},
         {{CoverImage::left, {960, 240, 2160, 2160}, left}, {CoverImage::right, {960, 2880, 2160, 2160}, right}}},
        {"jewel case: first piece without size, the second still shows",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "0", "0", "2.97", "0.25", "4.65", "5.94"}),
         {4080, 5280},
         {{CoverImage::left, {614, 2760, 2851, 2232}, right}, {CoverImage::right, {0, 0, 0, 0}, QSize(0, 0)}}},
    };
    previewing = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_all_templates();
        // Without this, a holder filled by the case before could pass for one filled by this case.
        preview_paper().clear();
        preview_paper().set_size(c.paper.width(), c.paper.height());
        // Uncertified on purpose: on the printer such a template brings the question, so the empty
        // prompt list after the loop shows that the preview does not ask.
        add_template(c.category,
                     {QStringLiteral("P"), c.template_measures, QString::fromLatin1(letter), QStringLiteral("False")});
        fill_cover();
        EXPECT_TRUE(render_cover_for_preview(window(), c.mode));
        EXPECT_EQ(cover_placement.units_per_inch, 480);
        for (const Holder& h : c.holders) {
            const PreviewPaper::Holder& got = preview_paper().holder(h.which);
            EXPECT_EQ(got.rect, h.rect) << int(h.which);
            EXPECT_EQ(got.picture.size(), h.picture) << int(h.which);
        }
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(recording.log().isEmpty());
}

TEST_F(Renderers, PreviewPaintsTheSheetAndItsPictures)
{
    previewing = true;
    preview_paper().set_size(6720, 4080);
    add_template(C::dvd,
                 {QStringLiteral("P"), measures({"5.375", "3.625", "7.25", "10.75"}), QString::fromLatin1(legal)});
    fill_cover();
    ASSERT_TRUE(render_cover_for_preview(window(), cover_mode::dvd_full_cover));
    // One unit is a twip on screen: 15 units to the pixel.
    QImage screen(448, 272, QImage::Format_RGB32);
    // Grey differs from both sheet and cover, so a white pixel proves that the sheet was painted.
    screen.fill(Qt::gray);
    QPainter painter(&screen);
    preview_paper().paint(painter, 1.0 / 15);
    painter.end();
    EXPECT_EQ(screen.pixelColor(10, 10), QColor(Qt::white));       // the sheet
    EXPECT_EQ(screen.pixelColor(224, 136), QColor(Qt::darkBlue));  // the cover's middle
    EXPECT_EQ(screen.pixelColor(51, 19), QColor(Qt::white));       // just outside: 780 / 15 = 52
    // The first pixel inside the cover's corner: 52 across, as above, and 300 / 15 = 20 down.
    EXPECT_EQ(screen.pixelColor(52, 20), QColor(Qt::darkBlue));
}

}  // namespace

namespace {

// A window of its own: its three pictures in one colour apiece.
void fill_window(CoverState& window, QColor full, QColor left, QColor right)
{
    // With one colour per picture a single pixel is enough to recognise it later, provided the
    // caller passes colours that all differ.
    for (const auto& [which, colour] :
         {std::pair{CoverImage::full, full}, std::pair{CoverImage::left, left}, std::pair{CoverImage::right, right}}) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        window.set_picture(which, picture);
    }
}

// The colours of the pictures that reached the printer, in drawing order.
QList<QColor> printed_colours(const RecordingPrinter& printer, const QList<const CoverState*>& windows)
{
    // Qt gives copies of an image the same cacheKey until one is changed, so the recorded key
    // leads back to the window's picture even if a copy was drawn. A picture from none of the
    // windows adds nothing, which leaves the list too short for the comparison.
    QList<QColor> out;
    for (const PrintCall& call : printer.calls_of(PrintCall::Kind::picture)) {
        for (const CoverState* w : windows)
            for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
                if (w->picture(which).cacheKey() == call.image_key)
                    out << w->picture(which).pixelColor(0, 0);
    }
    return out;
}

// The colours the preview's three holders show (full, left, right); an
// empty holder gives an invalid colour.
QList<QColor> previewed_colours()
{
    QList<QColor> out;
    for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right}) {
        const QImage& picture = preview_paper().holder(which).picture;
        // A null image has no pixel to read, so it is mapped to an invalid colour first. The list
        // thus keeps three entries, one fixed place per holder.
        out << (picture.isNull() ? QColor() : picture.pixelColor(0, 0));
    }
    return out;
}

}  // namespace

// Two cover windows with pictures of their own, the current cover type
// (Mode) another type still: each renderer draws the window it is handed,
// in that window's pictures, on the printer and on the preview.
TEST_F(Renderers, EachRendererDrawsTheWindowItIsHanded)
{
    struct Case {
        const char* name;
        QString mode;
        C category;
        QStringList template_measures;
        QList<CoverImage> printed;  // the window's pictures, in drawing order
        // One entry means the full holder, with the other two empty; two entries are the left and
        // right holders in that order. The jewel case prints left then right but fills the holders
        // the other way round.
        QList<CoverImage> holders;  // the window's picture in each preview holder
    };
    using I = CoverImage;
    const Case cases[] = {
        {"DVD full cover",
         cover_mode::dvd_full_cover,
         C::dvd,
         measures({"5.375", "3.625", "7.25", "10.75"}),
         {I::full},
         {I::full}},
        {"split cover, spine with the back",
         cover_mode::dvd_split_back,
         C::dvd,
         measures({"2.5", "3.625", "7.25", "5"}),
         {I::left, I::right},
         {I::left, I::right}},
        {"split cover, spine with the front",
         cover_mode::dvd_split_front,
         C::dvd,
         measures({"2.5", "3.625", "7.25", "5"}),
         {I::left, I::right},
         {I::left, I::right}},
        {"VHS cover", cover_mode::vhs_full_cover, C::vhs, measures({"1", "2", "7.5", "8"}), {I::full}, {I::full}},
        {"no-fold in-lay",
         cover_mode::dvd_no_fold_inlay,
         C::inlay,
         measures({"2.375", "3.5625", "7.125", "4.75"}),
         {I::full},
         {I::full}},
        {"single-fold in-lay",
         cover_mode::dvd_single_fold_inlay,
         C::inlay,
         measures({"4.75", "3.5625", "7.125", "9.5"}),
         {I::full},
         {I::full}},
        {"mini-disc case",
         cover_mode::minidisc_case,
         C::minidisc_jewel,
         measures({"1.375", "1.375", "2.75", "2.75"}),
         {I::full},
         {I::full}},
        {"ZIP case", cover_mode::zip_disc_case, C::zipdisc, measures({"3", "2", "2.75", "2.75"}), {I::full}, {I::full}},
        {"disc label, two labels",
         cover_mode::disc_label,
         C::disc,
         measures({"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"}),
         {I::left, I::right},
         {I::left, I::right}},
        // The square front (img_left) on the first piece, which the
        // preview shows by img_right; the wider back on the second.
        {"jewel case",
         cover_mode::jewel_case,
         C::jewel,
         measures({"2.36", "5", "4.72", "4.72", "2.97", "0.25", "4.65", "5.94"}),
         {I::left, I::right},
         {I::right, I::left}},
    };
    // The six colours all differ, so a renderer that drew the other window, or the wrong picture
    // of the right one, would fail the comparison.
    CoverState first;
    fill_window(first, QColor(10, 20, 200), QColor(200, 20, 10), QColor(20, 200, 10));
    CoverState second;
    fill_window(second, QColor(250, 250, 0), QColor(0, 250, 250), QColor(250, 0, 250));
    // No case uses this cover type, so a renderer that went by the setting instead of its
    // arguments would not give the expected pictures.
    settings.Mode = cover_mode::dvd_text_cover;
    for (const Case& c : cases) {
        for (const CoverState* window : {&first, &second}) {
            SCOPED_TRACE(std::string(c.name) + (window == &first ? ", first window" : ", second window"));
            clear_all_templates();
            add_template(c.category, {QStringLiteral("T"), c.template_measures, QString::fromLatin1(letter)});

            previewing = false;
            recording = RecordingPrinter();
            EXPECT_TRUE(render_cover_for_print(window, c.mode));
            QList<QColor> expected;
            for (CoverImage which : c.printed)
                expected << window->picture(which).pixelColor(0, 0);
            // Both windows are searched, so a picture from the wrong one shows up as a wrong
            // colour rather than as a missing entry.
            EXPECT_EQ(printed_colours(recording, {&first, &second}), expected);

            previewing = true;
            preview_paper().clear();
            preview_paper().set_size(7000, 4250);
            EXPECT_TRUE(render_cover_for_preview(window, c.mode));
            QList<QColor> shown;
            // Brings the case's one or two pictures into the order of previewed_colours(), with an
            // invalid colour where the holder must stay empty.
            if (c.holders.size() == 1)
                shown = {window->picture(c.holders[0]).pixelColor(0, 0), QColor(), QColor()};
            else
                shown = {QColor(), window->picture(c.holders[0]).pixelColor(0, 0),
                         window->picture(c.holders[1]).pixelColor(0, 0)};
            EXPECT_EQ(previewed_colours(), shown);
        }
    }
    // The list is not cleared between passes, so a failure logged by any case on either target is
    // still here, and the streamed text names its cover type.
    EXPECT_TRUE(log_lines.isEmpty()) << log_lines.join('\n').toStdString();
}
