// Image > Brightness and Contrast and Image > Colorize on a real main window
// in the test process: the dialogs as they open, the slider and check box
// events against the previews on the reduced copy, the colour button, and
// Apply and Cancel against the picture and its undo copy. A recording
// component keeps every call the dialogs make; the expected pictures come
// from the imaging functions themselves.

#include "image_ui_fixture.h"

#include "app/language.h"
#include "app/main_window_host.h"
#include "editor/imaging/filters.h"
#include "editor/imaging/limits.h"
#include "editor/imaging/resample.h"
#include "editor/tool_state.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/frm_imgx_brightness.h"
#include "editor/ui/frm_imgx_colorize.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/tool_palette.h"
#include "platform/color_dialogs.h"
#include "queued_colors.h"
#include "platform/twips.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One call a dialog made on a component: which component (0 the dialog's
// own, 1 the reduced copy), the operation, its arguments and the size of
// the picture it ran on.
struct Call {
    // Numbered in the order of making, from the fixture's counter. The numbers mean this only
    // while the counter starts at 0 for the dialog under test.
    int component = 0;
    QString op;
    // Flags are kept as 0 or 1 beside the numbers, so a colorize call reads as colour, opacity,
    // hue, saturation, luminance.
    QList<int> args;
    QSize size;
};

// Writes each call to the log and then hands it to the real component, so the dialogs get true
// pictures while the tests see which arguments they came from.
class RecordingComponent final : public imaging::Component {
public:
    RecordingComponent(std::vector<Call>& calls, int id) : m_calls(calls), m_id(id) {}

    void import_picture(const QImage& picture, const QString& undo_text) override
    {
        // The size comes from the picture handed in, because before the base call width() and
        // height() do not yet speak of it.
        m_calls.push_back({m_id, QStringLiteral("import"), {}, picture.size()});
        Component::import_picture(picture, undo_text);
    }
    bool resize(int width, int height, int method) override
    {
        // Logged before the base call, so the size is that of the source: reducing 200 x 120 with
        // {130, 0, 4} is logged at 200 x 120, not at 130 x 78.
        record(QStringLiteral("resize"), {width, height, method});
        return Component::resize(width, height, method);
    }
    bool brightness_contrast(int brightness, int contrast) override
    {
        record(QStringLiteral("brightness_contrast"), {brightness, contrast});
        return Component::brightness_contrast(brightness, contrast);
    }
    bool colorize(imaging::ColorValue color, bool hue, bool saturation, bool luminance) override
    {
        record(QStringLiteral("colorize"), {color.color, color.opacity, hue, saturation, luminance});
        return Component::colorize(color, hue, saturation, luminance);
    }

private:
    // Has to be called before the base operation, since it reads the component's size as it stands
    // at that moment.
    void record(const QString& op, QList<int> args)
    {
        m_calls.push_back({m_id, op, std::move(args), QSize(width(), height())});
    }
    // Refers to the fixture's vector, which keeps the calls after a dialog and its components are
    // gone; the tests read it once the dialog has closed.
    std::vector<Call>& m_calls;
    int m_id;
};

// The colour the colorize dialog opens with. Red is the low byte: 0x3F is 63, 0xBE is green 190
// and 0xBB is blue 187.
constexpr std::int32_t k_opening = 0x00BBBE3F;

// Takes red from the lowest byte and blue from the third, the reverse of a QRgb, so a colour value
// must not be handed to qRed() and the like.
imaging::Rgb rgb_of(std::int32_t color)
{
    return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

// The inverse of rgb_of. Each channel has to be within 0 to 255, or its upper bits would run into
// the next channel; {255, 0, 0} gives 0x0000FF.
std::int32_t color_of(imaging::Rgb rgb)
{
    return rgb.red | (rgb.green << 8) | (rgb.blue << 16);
}

// Puts a recording component and a queued colour chooser under the dialogs. A test sets an answer,
// a function that runs with the open dialog, and then starts the command; the command comes back
// once the dialog is done, so the answer may use the test's locals by reference.
class BrightnessColorize : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        // The full-size component is made first and gets 0, the one for the reduced copy gets 1;
        // calls_of() relies on this order.
        image_adjust::set_component_factory([this] {
            const int id = made++;
            return std::make_unique<RecordingComponent>(calls, id);
        });
        // A click on the colour button takes the next answer from this queue instead of waiting
        // for a user.
        set_color_dialogs(&colors);
    }

    // A 200 x 120 picture of three ramps: red across, green down, blue
    // against the red; every result differs from pixel to pixel.
    static QImage ramps()
    {
        // The factors fit this size: red ends at 199 * 255 / 199 = 255, green at 119 * 2 = 238 and
        // blue at 255 - 199 = 56. A larger picture would need others to stay within a byte.
        QImage image(200, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 255 / 199, y * 2, 255 - x));
        return image;
    }
    // The reduced copy the previews run on for a preview side.
    static QImage reduced(const QImage& picture, int side) { return imaging::resize(picture, side, 0, 4); }
    // The calls of one component and operation.
    std::vector<Call> calls_of(int component, const char* op) const
    {
        // Copies, in the order of the calls, so a result taken before an act stays as it was while
        // the log grows.
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.component == component && c.op == QLatin1String(op))
                out.push_back(c);
        return out;
    }
    static void key(QWidget* dialog, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Delivered to the dialog itself and handled before the call returns, so the caller can
        // check the outcome on the next line. The event stays owned here, which is why it can live
        // on the stack.
        QApplication::sendEvent(dialog, &press);
    }
    static void choose(const char* item)
    {
        QAction* a = main_host().menu_item(QString::fromLatin1(item));
        // A failed ASSERT leaves this helper but not the test that called it, so tests that need
        // the dialog check for themselves that it ran.
        ASSERT_NE(a, nullptr) << item;
        // Triggering the item runs the whole dialog, with its answer function, before the next
        // line.
        a->trigger();
        settle();
    }
    static QAction* undo_item() { return main_host().menu_item(QStringLiteral("mnu_edit_undo")); }

    std::vector<Call> calls;
    // Set back to 0, together with clearing the calls, before a further dialog whose calls are
    // looked at; otherwise its components would be numbered from 2 on.
    int made = 0;
    QueuedColors colors;
};

// ---- Brightness and contrast ----

TEST_F(BrightnessColorize, BrightnessOpensWithTheUnadjustedReducedCopy)
{
    const QImage picture = ramps();
    open(picture);
    // Expectations inside an answer that is not called would pass unseen; this flag proves that
    // the dialog came up.
    bool ran = false;
    answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust Brightness and Contrast"));
        EXPECT_EQ(d.lblBrightness->text(), QStringLiteral("Brightness: 0"));
        EXPECT_EQ(d.lblContrast->text(), QStringLiteral("Contrast: 0"));
        EXPECT_FALSE(d.chkDelayedPreview->isChecked());
        EXPECT_TRUE(d.chkRealTimePreview->isChecked());
        for (QScrollBar* bar : {d.scrBrightness, d.scrContrast}) {
            EXPECT_EQ(bar->value(), 0);
            EXPECT_EQ(bar->minimum(), -100);
            EXPECT_EQ(bar->maximum(), 100);
            EXPECT_EQ(bar->singleStep(), 1);
            EXPECT_EQ(bar->pageStep(), 10);
        }
        // A tool window with a caption and no close box.
        EXPECT_EQ(d.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(d.btnApply->isDefault());
        EXPECT_EQ(d.size(), QSize(486, 192));
        // The unadjusted copy, 130 pixels wide, centred right of the
        // sliders and above the Real-Time box.
        const QImage expected = reduced(picture, 130);
        // The height follows the width: 120 * 130 / 200 = 78.
        ASSERT_EQ(expected.size(), QSize(130, 78));
        EXPECT_EQ(d.preview_picture(), expected);
        EXPECT_EQ(d.picPreview->geometry(), QRect(twips::to_px_qround(4957), twips::to_px_qround(510), 130, 78));
        d.btnCancel->click();
    });
    // Started from the menu so that the item's link to the command is tested too; most other tests
    // call the command directly.
    choose("mnu_image_brightness");
    ASSERT_TRUE(ran);
    // The full-size copy, then the reduced one made from it.
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ(calls[0].component, 0);
    EXPECT_EQ(calls[0].op, QStringLiteral("import"));
    EXPECT_EQ(calls[0].size, QSize(200, 120));
    EXPECT_EQ(calls_of(1, "resize").size(), 1U);
    // Width 130 and height 0, which leaves the height to the picture's proportions.
    EXPECT_EQ(calls_of(1, "resize")[0].args, (QList<int>{130, 0, 4}));
    // The first preview is the plain copy itself, without an adjustment by 0 and 0 being run for
    // it.
    EXPECT_TRUE(calls_of(1, "brightness_contrast").empty());
}

// A picture taller than wide: the reduced copy stays within the preview
// side both ways, and the preview box within the dialog.
TEST_F(BrightnessColorize, TallPictureKeepsThePreviewWithinItsSide)
{
    const struct {
        bool colorize;
        // For a tall picture the width is worked out from the side: 100 * 130 / 400 = 32.5 gives
        // 32, and 100 * 120 / 400 gives 30.
        QList<int> resize;
    } rows[] = {{false, {32, 130, 4}}, {true, {30, 120, 4}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.colorize ? "colorize" : "brightness");
        // Turning gives 120 x 200, and scaled() then stretches that to exactly 100 x 400, since it
        // does not keep proportions unless told to.
        frm_img_tool* w = open(ramps().transformed(QTransform().rotate(90)).scaled(100, 400));
        calls.clear();
        made = 0;
        // Takes the dialogs' common base, so the same checks serve both kinds.
        const auto drive = [&](AdjustDialog& d) {
            EXPECT_EQ(d.preview_picture().size(), QSize(r.resize[0], r.resize[1]));
            EXPECT_TRUE(d.rect().contains(d.picPreview->geometry())) << d.picPreview->geometry().y();
            d.btnCancel->click();
        };
        if (r.colorize) {
            answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) { drive(d); });
            image_colorize();
        } else {
            answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) { drive(d); });
            image_brightness();
        }
        ASSERT_EQ(calls_of(1, "resize").size(), 1U);
        EXPECT_EQ(calls_of(1, "resize")[0].args, r.resize);
        w->set_dirty(false);
        close(w);
    }
}

// What a slider does to its label, its value and the preview, with the
// preview boxes as the row sets them.
TEST_F(BrightnessColorize, BrightnessSliderEventsAgainstThePreviewBoxes)
{
    enum class Boxes { real_time, delayed, neither };
    // A page moves by 10 and a step by 1, held within -100 to 100: a page up from 95 would be 105
    // and ends at 100. A step up at 100 changes nothing, so no preview follows.
    enum class Act { drag, drag_release, set, step_up, step_down, page_up, page_down };
    const struct {
        const char* what;
        Boxes boxes;
        bool contrast;  // else brightness
        int start;      // set before the act, with no preview box checked
        Act act;
        int to;
        const char* label;
        // While a thumb is dragged the value stays at its start: dragged to -35, the label says
        // -35 but the value is still 0 until the release.
        int value;
        bool previews;  // a preview with the slider at value (dragged: its thumb)
    } rows[] = {
        {"real time: dragging previews", Boxes::real_time, false, 0, Act::drag, -35, "Brightness: -35", 0, true},
        {"real time: contrast too", Boxes::real_time, true, 0, Act::drag, 40, "Contrast: 40", 0, true},
        {"delayed: dragging only labels", Boxes::delayed, false, 0, Act::drag, -35, "Brightness: -35", 0, false},
        {"delayed: the release previews", Boxes::delayed, false, 0, Act::drag_release, -35, "Brightness: -35", -35,
         true},
        {"neither: only the label", Boxes::neither, false, 0, Act::set, 20, "Brightness: 20", 20, false},
        {"neither: a release only labels", Boxes::neither, true, 0, Act::drag_release, 7, "Contrast: 7", 7, false},
        {"a track click moves by 10", Boxes::real_time, false, 0, Act::page_up, 0, "Brightness: 10", 10, true},
        {"an arrow click by 1", Boxes::real_time, true, 0, Act::step_down, 0, "Contrast: -1", -1, true},
        {"within 100", Boxes::real_time, false, 95, Act::page_up, 0, "Brightness: 100", 100, true},
        {"within -100", Boxes::delayed, true, -99, Act::page_down, 0, "Contrast: -100", -100, true},
        {"an arrow click to the end", Boxes::real_time, false, 99, Act::step_up, 0, "Brightness: 100", 100, true},
        {"at the end an arrow does nothing", Boxes::real_time, false, 100, Act::step_up, 0, "Brightness: 100", 100,
         false},
    };
    const QImage picture = ramps();
    open(picture);
    const QImage copy = reduced(picture, 130);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The log and the counter go back together, so that component 1 is this row's reduced copy
        // and the counts are this row's own.
        calls.clear();
        made = 0;
        answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
            QScrollBar* bar = r.contrast ? d.scrContrast : d.scrBrightness;
            QLabel* label = r.contrast ? d.lblContrast : d.lblBrightness;
            d.chkRealTimePreview->click();  // both unchecked while the start is set
            // With no box checked, setting the start changes the label and the value but runs no
            // preview.
            bar->setValue(r.start);
            if (r.boxes == Boxes::real_time)
                d.chkRealTimePreview->click();
            if (r.boxes == Boxes::delayed)
                d.chkDelayedPreview->click();
            // Counted after the boxes are set, because checking one previews at once; from here on
            // each further call belongs to the act.
            const size_t before = calls_of(1, "brightness_contrast").size();
            const QImage shown_before = d.preview_picture();
            switch (r.act) {
            case Act::drag:
            case Act::drag_release:
                // Marks the thumb as held, so moving it changes the slider position and not the
                // value. Letting go is what settles the value; a plain drag row ends with the
                // thumb still held.
                bar->setSliderDown(true);
                bar->setSliderPosition(r.to);
                if (r.act == Act::drag_release)
                    bar->setSliderDown(false);
                break;
            case Act::set:
                bar->setValue(r.to);
                break;
            case Act::step_up:
                // Goes through Qt's own action for an arrow click, so the step size and the limits
                // of the bar apply as they do for a user.
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                break;
            case Act::step_down:
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
                break;
            case Act::page_up:
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                break;
            case Act::page_down:
                bar->triggerAction(QAbstractSlider::SliderPageStepSub);
                break;
            }
            EXPECT_EQ(label->text(), QString::fromLatin1(r.label));
            EXPECT_EQ(bar->value(), r.value);
            const std::vector<Call> after = calls_of(1, "brightness_contrast");
            if (r.previews) {
                ASSERT_EQ(after.size(), before + 1);
                // The thumb and not the value: in a drag to -35 the value is still 0 but the
                // preview has to be that of -35. Once settled, both are the same.
                const int at = bar->sliderPosition();
                // The slider that was not moved still stands at 0.
                const QList<int> args = r.contrast ? QList<int>{0, at} : QList<int>{at, 0};
                EXPECT_EQ(after.back().args, args);
                EXPECT_EQ(after.back().size, copy.size());
                EXPECT_EQ(d.preview_picture(), imaging::brightness_contrast(copy, args[0], args[1]));
            } else {
                // Both are checked: no adjustment was run, and the picture shown is the one from
                // before the act.
                EXPECT_EQ(after.size(), before);
                EXPECT_EQ(d.preview_picture(), shown_before);
            }
            d.btnCancel->click();
        });
        image_brightness();
    }
}

// The real-time box is checked at the opening, so D moves the check to the other box, and a second
// D leaves neither checked. Each row starts again from a newly opened dialog.
TEST_F(BrightnessColorize, BrightnessPreviewBoxesExcludeEachOther)
{
    const struct {
        const char* clicks;  // D delayed, R real-time
        bool delayed;
        bool real_time;
        bool shown;
    } rows[] = {
        {"D", true, false, true},    {"R", false, false, false}, {"DR", false, true, true},
        {"DD", false, false, false}, {"RD", true, false, true},
    };
    const QImage picture = ramps();
    open(picture);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.clicks);
        answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
            // Moved before the clicks, so a preview that comes back after having been taken away
            // must use the slider's present value.
            d.scrBrightness->setValue(30);
            for (const char* c = r.clicks; *c; ++c)
                (*c == 'D' ? d.chkDelayedPreview : d.chkRealTimePreview)->click();
            EXPECT_EQ(d.chkDelayedPreview->isChecked(), r.delayed);
            EXPECT_EQ(d.chkRealTimePreview->isChecked(), r.real_time);
            if (r.shown) {
                EXPECT_EQ(d.preview_picture(), imaging::brightness_contrast(reduced(picture, 130), 30, 0));
                EXPECT_FALSE(d.picPreview->pixmap().isNull());
            } else {
                // With neither box checked the preview is taken away, both the picture kept by the
                // dialog and the one on its label.
                EXPECT_TRUE(d.preview_picture().isNull());
                EXPECT_TRUE(d.picPreview->pixmap().isNull());
            }
            d.btnCancel->click();
        });
        image_brightness();
    }
}

TEST_F(BrightnessColorize, BrightnessPreviewsStartFromTheUnadjustedCopy)
{
    const QImage picture = ramps();
    open(picture);
    const QImage copy = reduced(picture, 130);
    answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
        d.scrBrightness->setValue(50);
        d.scrContrast->setValue(-30);
        // Replaces the 50 from before. The preview must be that of 20 and -30 on the plain copy,
        // not of three adjustments laid one on the other.
        d.scrBrightness->setValue(20);
        EXPECT_EQ(d.preview_picture(), imaging::brightness_contrast(copy, 20, -30));
        ASSERT_NE(d.preview_image(), nullptr);
        // The component behind the preview still holds the plain copy after three previews, so an
        // adjustment cannot build on an earlier one.
        EXPECT_EQ(d.preview_image()->export_picture(), copy);
        d.btnCancel->click();
    });
    image_brightness();
}

// The texts come from the user's language when the dialogs load; a moved
// slider's caption takes the English prefix whatever the language.
TEST_F(BrightnessColorize, TextsFromTheLanguageAndEnglishPrefixes)
{
    // The texts 23800 to 23806 belong to the brightness dialog and 23900 to 23906 to the colorize
    // dialog: the title first, Apply and Cancel last.
    QFile file(root.program_dir() + "/language.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Language_Count]\r\nCount=1\r\n[1]\r\nCover=Proef\r\n[Proef]\r\n"
               "23800=Helderheid\r\n23801=Helder 0\r\n23802=Kontras 0\r\n23803=Later\r\n23804=Dadelik\r\n"
               "23805=&Toepas\r\n23806=&Kanselleer\r\n"
               "23900=Kleur\r\n23901=Tint\r\n23902=Versadiging\r\n23903=Lig\r\n23904=Dadelik\r\n"
               "23905=&Toepas\r\n23906=&Kanselleer\r\n");
    // Closing writes out what is still buffered, so the program finds the whole file when it reads
    // the texts.
    file.close();
    // Names the section that holds the texts, and has to be set before the dialogs load.
    user_language = QStringLiteral("Proef");
    open(ramps());
    bool ran = false;
    answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Helderheid"));
        EXPECT_EQ(d.lblBrightness->text(), QStringLiteral("Helder 0"));
        EXPECT_EQ(d.lblContrast->text(), QStringLiteral("Kontras 0"));
        EXPECT_EQ(d.chkDelayedPreview->text(), QStringLiteral("Later"));
        EXPECT_EQ(d.chkRealTimePreview->text(), QStringLiteral("Dadelik"));
        EXPECT_EQ(d.btnApply->text(), QStringLiteral("&Toepas"));
        EXPECT_EQ(d.btnCancel->text(), QStringLiteral("&Kanselleer"));
        d.scrBrightness->setValue(-35);
        // One page from 0 makes 10, and the translated "Kontras 0" gives way to the English
        // caption.
        d.scrContrast->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(d.lblBrightness->text(), QStringLiteral("Brightness: -35"));
        EXPECT_EQ(d.lblContrast->text(), QStringLiteral("Contrast: 10"));
        d.btnCancel->click();
    });
    image_brightness();
    EXPECT_TRUE(ran);
    // Cleared so that the second check speaks for the colorize dialog alone.
    ran = false;
    answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kleur"));
        EXPECT_EQ(d.chkHue->text(), QStringLiteral("Tint"));
        EXPECT_EQ(d.chkSat->text(), QStringLiteral("Versadiging"));
        EXPECT_EQ(d.chkLum->text(), QStringLiteral("Lig"));
        EXPECT_EQ(d.chkRealTimePreview->text(), QStringLiteral("Dadelik"));
        d.scrSat->setValue(3);
        // A slider changes its own caption and no other: hue keeps the translated text while
        // saturation takes the English one.
        EXPECT_EQ(d.chkHue->text(), QStringLiteral("Tint"));
        EXPECT_EQ(d.chkSat->text(), QStringLiteral("Sat: 3"));
        d.btnCancel->click();
    });
    image_colorize();
    EXPECT_TRUE(ran);
}

// ---- Colorize ----

TEST_F(BrightnessColorize, ColorizeOpensTintedWithTheOpeningColour)
{
    const QImage picture = ramps();
    open(picture);
    bool ran = false;
    answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust Hue, Saturation and Luminance"));
        EXPECT_EQ(d.chkHue->text(), QStringLiteral("Hue 255"));
        EXPECT_EQ(d.chkSat->text(), QStringLiteral("Sat 255"));
        EXPECT_EQ(d.chkLum->text(), QStringLiteral("Lum 255"));
        EXPECT_TRUE(d.chkHue->isChecked());
        EXPECT_TRUE(d.chkSat->isChecked());
        EXPECT_FALSE(d.chkLum->isChecked());
        EXPECT_FALSE(d.chkRealTimePreview->isChecked());
        for (QScrollBar* bar : {d.scrHue, d.scrSat, d.scrLum}) {
            // The captions say 255, the sliders stand at 127 and the button has a colour of its
            // own; the three agree only after a slider has moved.
            EXPECT_EQ(bar->value(), 127);
            EXPECT_EQ(bar->minimum(), 0);
            EXPECT_EQ(bar->maximum(), 255);
            EXPECT_EQ(bar->pageStep(), 10);
        }
        EXPECT_EQ(d.color(), k_opening);
        EXPECT_EQ(d.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(d.btnApply->isDefault());
        // Tinted with red 63, green 190, blue 187, hue and saturation only,
        // although the sliders stand at 127.
        const QImage copy = reduced(picture, 120);
        EXPECT_EQ(d.preview_picture(), imaging::colorize(copy, {k_opening, 255}, true, true, false));
        EXPECT_NE(d.preview_picture(),
                  imaging::colorize(copy, {color_of(imaging::hsl_to_rgb({127, 127, 127})), 255}, true, true, false));
        EXPECT_EQ(d.picPreview->geometry(), QRect(twips::to_px_qround(4927), twips::to_px_qround(1215), 120, 72));
        d.btnCancel->click();
    });
    choose("mnu_image_colorize");
    ASSERT_TRUE(ran);
    const std::vector<Call> tints = calls_of(1, "colorize");
    // Unlike the brightness dialog, this one runs its adjustment once for the opening preview.
    ASSERT_EQ(tints.size(), 1U);
    EXPECT_EQ(tints[0].args, (QList<int>{k_opening, 255, 1, 1, 0}));
    // The reduced copy for side 120: 120 * 120 / 200 = 72 high.
    EXPECT_EQ(tints[0].size, QSize(120, 72));
    EXPECT_EQ(calls_of(1, "resize")[0].args, (QList<int>{120, 0, 4}));
}

TEST_F(BrightnessColorize, ColorizeSliderEventsSetTheColourAndPreview)
{
    enum class Act { drag, drag_release, set, page_up };
    const struct {
        const char* what;
        bool real_time;
        int slider;  // 0 hue, 1 saturation, 2 luminance
        Act act;
        int to;
        const char* caption;
        imaging::Hsl hsl;  // the colour the button takes
        // With real time off, a release or a settled value still previews; the box adds the
        // previews during a drag.
        bool previews;
    } rows[] = {
        {"dragging without real time", false, 0, Act::drag, 0, "Hue: 0", {0, 127, 127}, false},
        {"the release previews", false, 0, Act::drag_release, 0, "Hue: 0", {0, 127, 127}, true},
        {"dragging with real time", true, 2, Act::drag, 200, "Lum: 200", {127, 127, 200}, true},
        {"a settled value", false, 1, Act::set, 30, "Sat: 30", {127, 30, 127}, true},
        {"a track click", false, 2, Act::page_up, 0, "Lum: 137", {127, 127, 137}, true},
    };
    const QImage picture = ramps();
    open(picture);
    const QImage copy = reduced(picture, 120);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) {
            // The box is unchecked at the opening, so one click turns it on.
            if (r.real_time)
                d.chkRealTimePreview->click();
            QScrollBar* bar = std::array{d.scrHue, d.scrSat, d.scrLum}[static_cast<size_t>(r.slider)];
            QCheckBox* box = std::array{d.chkHue, d.chkSat, d.chkLum}[static_cast<size_t>(r.slider)];
            // Taken after the box was clicked and before the slider moves, so a row without a
            // preview is compared with what was shown just before its act.
            const QImage shown_before = d.preview_picture();
            switch (r.act) {
            case Act::drag:
            case Act::drag_release:
                bar->setSliderDown(true);
                bar->setSliderPosition(r.to);
                if (r.act == Act::drag_release)
                    bar->setSliderDown(false);
                break;
            case Act::set:
                bar->setValue(r.to);
                break;
            case Act::page_up:
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                break;
            }
            EXPECT_EQ(box->text(), QString::fromLatin1(r.caption));
            // One moved slider rebuilds the colour from all three, the others at their 127:
            // saturation set to 30 gives hue 127, saturation 30, luminance 127. The opening colour
            // is lost by this.
            const std::int32_t colour = color_of(imaging::hsl_to_rgb(r.hsl));
            // Holds for a drag without preview too: the caption and the button's colour follow the
            // thumb at once, and the preview alone waits for the release.
            EXPECT_EQ(d.color(), colour);
            if (r.previews)
                EXPECT_EQ(d.preview_picture(), imaging::colorize(copy, {colour, 255}, true, true, false));
            else
                EXPECT_EQ(d.preview_picture(), shown_before);
            d.btnCancel->click();
        });
        image_colorize();
    }
}

// Each row opens the dialog anew with hue and saturation on and luminance off, and flips one box.
// The preview follows though the real-time box is unchecked, and the colour stays the opening one,
// since no slider moved.
TEST_F(BrightnessColorize, ColorizeChannelBoxesPreviewAtOnce)
{
    const struct {
        const char* box;
        bool hue, saturation, luminance;
    } rows[] = {
        {"chkHue", false, true, false},
        {"chkSat", true, false, false},
        {"chkLum", true, true, true},
    };
    const QImage picture = ramps();
    open(picture);
    const QImage copy = reduced(picture, 120);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box);
        answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) {
            d.findChild<QCheckBox*>(QString::fromLatin1(r.box))->click();
            EXPECT_EQ(d.preview_picture(), imaging::colorize(copy, {k_opening, 255}, r.hue, r.saturation, r.luminance));
            d.btnCancel->click();
        });
        image_colorize();
    }
}

// A chosen colour goes through hue, saturation and luminance to the
// sliders; the button ends with the colour the sliders rebuild, unless no
// slider moved.
TEST_F(BrightnessColorize, ColorizeColourButton)
{
    // Two colours with the same hue, saturation and luminance bytes, and
    // one whose round trip through the bytes changes it.
    QHash<int, std::int32_t> seen;
    // Found by search, so the test does not depend on a fixed pair. Staying below 64 in each
    // channel keeps it to 262144 colours, and it stops at the first pair that fits.
    std::optional<std::pair<std::int32_t, std::int32_t>> twins;
    for (int r = 0; r < 64 && !twins; ++r)
        for (int g = 0; g < 64 && !twins; ++g)
            for (int b = 0; b < 64 && !twins; ++b) {
                const imaging::Hsl hsl = imaging::rgb_to_hsl({r, g, b});
                // Packs the three bytes into one number, so colours with the same slider settings
                // share a key: hue 1, saturation 2, luminance 3 give 65536 + 512 + 3 = 66051.
                const int key = (hsl.hue << 16) | (hsl.saturation << 8) | hsl.luminance;
                const std::int32_t c = color_of({r, g, b});
                const std::int32_t rebuilt = color_of(imaging::hsl_to_rgb(hsl));
                // The second of the two must differ from the first's rebuilt
                // colour too, or the check could not tell.
                if (seen.contains(key) && c != rebuilt && hsl.hue != 127)
                    twins = {seen[key], c};
                else if (!seen.contains(key))
                    seen.insert(key, c);
            }
    ASSERT_TRUE(twins.has_value());
    std::optional<std::int32_t> rebuilt_differs;
    // A coarse grid is enough to find one such colour: 37 x 24 x 20 steps, at most 17760 colours.
    for (int r = 0; r < 256 && !rebuilt_differs; r += 7)
        for (int g = 0; g < 256 && !rebuilt_differs; g += 11)
            for (int b = 0; b < 256 && !rebuilt_differs; b += 13) {
                const imaging::Hsl hsl = imaging::rgb_to_hsl({r, g, b});
                // The sliders open at 127. A colour with no byte of 127 makes each of them move,
                // so the rebuilt colour and all three captions are put to the test.
                if (hsl.hue != 127 && hsl.saturation != 127 && hsl.luminance != 127 &&
                    color_of(imaging::hsl_to_rgb(hsl)) != color_of({r, g, b}))
                    rebuilt_differs = color_of({r, g, b});
            }
    ASSERT_TRUE(rebuilt_differs.has_value());
    const auto hsl_of = [](std::int32_t c) { return imaging::rgb_to_hsl(rgb_of(c)); };
    // The colour after its way through the slider bytes, which may differ a little from the one
    // chosen.
    const auto rebuilt = [&](std::int32_t c) { return color_of(imaging::hsl_to_rgb(hsl_of(c))); };

    const struct {
        const char* what;
        // An empty entry is a cancelled chooser. In the row with two colours of equal bytes, the
        // first choice moves the sliders and the second finds them already in place.
        std::vector<std::optional<std::int32_t>> chosen;  // one click each
        // The second of the pair is kept exactly as chosen, because no slider moves and so nothing
        // rebuilds it. The search made sure that it differs from the rebuilt first colour, so the
        // two outcomes can be told apart.
        std::int32_t colour;
        imaging::Hsl sliders;
        bool captions_changed;
    } rows[] = {
        {"cancelled: nothing changes", {std::nullopt}, k_opening, {127, 127, 127}, false},
        {"rebuilt from the sliders", {rebuilt_differs}, rebuilt(*rebuilt_differs), hsl_of(*rebuilt_differs), true},
        {"pure red", {0x000000FF}, rebuilt(0x0000FF), hsl_of(0x0000FF), true},
        {"no slider moves: kept as chosen", {twins->first, twins->second}, twins->second, hsl_of(twins->first), true},
        {"cancelled after a choice", {0x000000FF, std::nullopt}, rebuilt(0x0000FF), hsl_of(0x0000FF), true},
    };
    const QImage picture = ramps();
    open(picture);
    const QImage copy = reduced(picture, 120);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        colors.answers = r.chosen;
        // Emptied for each row, so that entry i belongs to click i of this dialog.
        colors.initials.clear();
        answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) {
            // The button's colour before the coming click, brought up to date after each one.
            // After a first choice the chooser must start from the rebuilt colour, not from the
            // one that was picked.
            std::int32_t before = d.color();
            for (size_t i = 0; i < r.chosen.size(); ++i) {
                d.btnColor->click();
                // The chooser starts from the button's colour.
                ASSERT_EQ(colors.initials.size(), i + 1);
                EXPECT_EQ(colors.initials[i], before);
                before = d.color();
            }
            EXPECT_EQ(d.color(), r.colour);
            EXPECT_EQ(d.scrHue->value(), r.sliders.hue);
            EXPECT_EQ(d.scrSat->value(), r.sliders.saturation);
            EXPECT_EQ(d.scrLum->value(), r.sliders.luminance);
            if (r.captions_changed) {
                EXPECT_EQ(d.chkHue->text(), QStringLiteral("Hue: %1").arg(r.sliders.hue));
                EXPECT_EQ(d.chkSat->text(), QStringLiteral("Sat: %1").arg(r.sliders.saturation));
                EXPECT_EQ(d.chkLum->text(), QStringLiteral("Lum: %1").arg(r.sliders.luminance));
            } else {
                // A cancelled chooser leaves even the opening caption, which has no colon.
                EXPECT_EQ(d.chkHue->text(), QStringLiteral("Hue 255"));
            }
            // The preview uses the button's final colour; after a cancel that is the colour it had
            // before the click.
            EXPECT_EQ(d.preview_picture(), imaging::colorize(copy, {r.colour, 255}, true, true, false));
            d.btnCancel->click();
        });
        image_colorize();
    }
}

// ---- Apply and Cancel, both dialogs ----

TEST_F(BrightnessColorize, ApplyAdjustsTheWholePictureAfterAnUndoCopy)
{
    enum class How { enter, click };
    const struct {
        const char* what;
        bool colorize;
        How how;
        // Works on the open dialog before Apply; rows that pass an empty function apply the
        // opening state.
        std::function<void(AdjustDialog&)> set;
        std::function<QImage(const QImage&)> expect;
        // The arguments expected in the log for the full-size component, with the channel flags as
        // 0 or 1.
        QList<int> args;
    } rows[] =
        {
            {"brightness at 0, 0 still runs",
             false,
             How::click,
             [](AdjustDialog&) {},
             [](const QImage& p) { return imaging::brightness_contrast(p, 0, 0); },
             {0, 0}},
            {"brightness 40, contrast -20 by Enter",
             false,
             How::enter,
             [](AdjustDialog& d) {
        // The cast holds because this row's colorize flag is false, so the dialog it is given is
        // the brightness one.
        static_cast<frm_imgx_brightness&>(d).scrBrightness->setValue(40);
        static_cast<frm_imgx_brightness&>(d).scrContrast->setValue(-20);
             },
             [](const QImage& p) { return imaging::brightness_contrast(p, 40, -20); },
             {40, -20}},
            {"colorize as it opens, by Enter",
             true,
             How::enter,
             [](AdjustDialog&) {},
             [](const QImage& p) {
        return imaging::colorize(p, {k_opening, 255}, true, true, false);
             },
             {k_opening, 255, 1, 1, 0}},
      {"colorize with no channel still runs",
       true,
       How::click,
       [](AdjustDialog& d) {
        auto& c = static_cast<frm_imgx_colorize&>(d);
        // Hue and saturation are on at the opening and luminance is off, so these two clicks leave
        // no channel at all.
        c.chkHue->click();
        c.chkSat->click();
       },
       [](const QImage& p) {
        return imaging::colorize(p, {k_opening, 255}, false, false, false);
      },
      {k_opening, 255, 0, 0, 0}},
      };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A new window for each row, so the picture is unadjusted and the undo copy is not left
        // over from the row before.
        const QImage picture = ramps();
        frm_img_tool* w = open(picture);
        // A tool chosen beforehand, to see that it is current again once the dialog is gone.
        select_tool(tool_id::airbrush);
        calls.clear();
        made = 0;
        // Starts false, so the check after the dialog also fails when the answer did not run.
        bool preview_gone = false;
        const auto drive = [&](AdjustDialog& d) {
            r.set(d);
            if (r.how == How::enter)
                key(&d, Qt::Key_Return);
            else
                d.btnApply->click();
            // Looked at inside the answer, while the dialog still exists: Apply itself lets go of
            // the preview component, not the end of the dialog.
            preview_gone = d.preview_image() == nullptr;
            EXPECT_FALSE(d.isVisible());
            EXPECT_TRUE(d.applied());
        };
        if (r.colorize) {
            answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) { drive(d); });
            image_colorize();
        } else {
            answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) { drive(d); });
            image_brightness();
        }
        settle();
        EXPECT_TRUE(preview_gone);
        const std::vector<Call> ran = calls_of(0, r.colorize ? "colorize" : "brightness_contrast");
        // One run on the full-size component, whatever number of previews came before; those are
        // logged under component 1.
        ASSERT_EQ(ran.size(), 1U);
        EXPECT_EQ(ran[0].args, r.args);
        EXPECT_EQ(ran[0].size, picture.size());
        EXPECT_EQ(w->doc.picture, r.expect(picture));
        // The undo copy is of the picture before the adjustment, which is what the undo below
        // brings back.
        EXPECT_EQ(w->doc.undo, picture);
        EXPECT_TRUE(w->doc.dirty);
        ASSERT_NE(undo_item(), nullptr);
        EXPECT_TRUE(undo_item()->isEnabled());
        EXPECT_EQ(current_tool, tool_id::airbrush);
        choose("mnu_edit_undo");
        EXPECT_EQ(w->doc.picture, picture);
        w->set_dirty(false);
        close(w);
    }
}

TEST_F(BrightnessColorize, CancelLeavesPictureAndUndoCopy)
{
    enum class How { escape, click, left_open };
    const struct {
        const char* what;
        bool colorize;
        How how;
    } rows[] = {
        {"brightness by Escape", false, How::escape},    {"brightness by Cancel", false, How::click},
        {"brightness left open", false, How::left_open}, {"colorize by Escape", true, How::escape},
        {"colorize by Cancel", true, How::click},        {"colorize left open", true, How::left_open},
    };
    const QImage picture = ramps();
    frm_img_tool* w = open(picture);
    // Stands for an older undo copy. It differs from the picture, so a copy made by a cancelled
    // dialog would show.
    const QImage earlier = plain({200, 120}, Qt::green);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        w->doc.undo = earlier;
        select_tool(tool_id::pen);
        calls.clear();
        made = 0;
        // Noted before the command, since the view is redrawn even when the dialog is cancelled.
        const int redraws = w->last_redraw().count;
        const auto drive = [&](AdjustDialog& d) {
            // Values moved and previewed first.
            d.findChildren<QScrollBar*>().first()->setValue(50);
            if (r.how == How::escape)
                key(&d, Qt::Key_Escape);
            else if (r.how == How::click)
                d.btnCancel->click();
            // In the left_open rows the answer returns without pressing anything, so there is no
            // closed state to check here; the picture and the undo copy are checked below for
            // these rows too.
            if (r.how != How::left_open) {
                EXPECT_FALSE(d.isVisible());
                EXPECT_FALSE(d.applied());
            }
        };
        if (r.colorize) {
            answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) { drive(d); });
            image_colorize();
        } else {
            answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) { drive(d); });
            image_brightness();
        }
        settle();
        EXPECT_TRUE(calls_of(0, r.colorize ? "colorize" : "brightness_contrast").empty());
        // Proves that an adjustment was previewed, so the cancel had something to throw away.
        EXPECT_FALSE(calls_of(1, r.colorize ? "colorize" : "brightness_contrast").empty());
        EXPECT_EQ(w->doc.picture, picture);
        EXPECT_EQ(w->doc.undo, earlier);
        // The view re-zoomed all the same, and the pen current again.
        EXPECT_GT(w->last_redraw().count, redraws);
        EXPECT_EQ(current_tool, tool_id::pen);
    }
}

// A floating selection is laid into the picture first: the dialog works on
// the whole picture with the selection where it floats, and the undo copy
// is of that picture.
TEST_F(BrightnessColorize, FloatingSelectionIsSettledFirst)
{
    for (const bool colorize : {false, true}) {
        SCOPED_TRACE(colorize ? "colorize" : "brightness");
        // Grey with a red square at 10 to 29 both ways, so the pixels show where the selection
        // ended up.
        QImage picture = plain({200, 100}, QColor(128, 128, 128));
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        frm_img_tool* w = open(picture);
        // The red square selected and moved 40 to the right: it floats.
        select_tool(tool_id::select_area);
        w->PaintArea_MouseDown(view_input::Button::left, {10, 10});
        w->PaintArea_MouseMove({30, 30});
        w->PaintArea_MouseUp(view_input::Button::left, {30, 30});
        select_tool(tool_id::move);
        // Pressed inside the selection and pulled from 15 to 55, so the square goes from 10 to 29
        // across to 50 to 69.
        w->PaintArea_MouseDown(view_input::Button::left, {15, 15});
        w->PaintArea_MouseMove({55, 15});
        w->PaintArea_MouseUp(view_input::Button::left, {55, 15});
        // Without a selection still floating at this point, the rest would prove nothing.
        ASSERT_TRUE(w->doc.select_area_shown);
        QImage settled;
        const auto drive = [&](AdjustDialog& d) {
            // The selection is already laid down when the dialog is open, and the dialog's
            // component holds that same picture.
            EXPECT_FALSE(w->doc.select_area_shown);
            // Taken before Apply changes the picture, as the base for both the expected result and
            // the expected undo copy.
            settled = w->doc.picture.copy();
            EXPECT_EQ(d.ImgX().export_picture(), settled);
            d.btnApply->click();
        };
        if (colorize) {
            answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) { drive(d); });
            image_colorize();
        } else {
            answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
                d.scrBrightness->setValue(20);
                drive(d);
            });
            image_brightness();
        }
        settle();
        // Still null if the answer did not run.
        ASSERT_FALSE(settled.isNull());
        // 55, 15 lies in the square's new place and 15, 15 in its old one, which must no longer be
        // red.
        EXPECT_EQ(settled.pixel(55, 15), qRgb(255, 0, 0));
        EXPECT_NE(settled.pixel(15, 15), qRgb(255, 0, 0));
        EXPECT_EQ(w->doc.undo, settled);
        EXPECT_EQ(w->doc.picture, colorize ? imaging::colorize(settled, {k_opening, 255}, true, true, false)
                                           : imaging::brightness_contrast(settled, 20, 0));
        w->set_dirty(false);
        close(w);
    }
}

// A picture too large for the allocation limit: Apply changes nothing,
// says so and logs it.
TEST_F(BrightnessColorize, RefusedApplyChangesNothing)
{
    for (const bool colorize : {false, true}) {
        SCOPED_TRACE(colorize ? "colorize" : "brightness");
        const QImage picture = ramps();
        frm_img_tool* w = open(picture);
        const QImage earlier = plain({200, 120}, Qt::green);
        w->doc.undo = earlier;
        // Earlier messages are dropped, so the single text expected below comes from this Apply.
        prompts.clear_texts();
        const auto drive = [&](AdjustDialog& d) {
            // Room for the reduced copy only.
            imaging::set_allocation_limit(200 * 120 * 4 - 1);
            d.btnApply->click();
            // Lifted as soon as Apply returns, so the limit touches neither the next round nor
            // other tests.
            imaging::reset_allocation_limit();
        };
        if (colorize) {
            answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) { drive(d); });
            image_colorize();
        } else {
            answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) { drive(d); });
            image_brightness();
        }
        settle();
        EXPECT_EQ(w->doc.picture, picture);
        // A refused adjustment must not have replaced the undo copy either.
        EXPECT_EQ(w->doc.undo, earlier);
        ASSERT_EQ(prompts.texts().size(), 1);
        // The message names the size of the picture that was refused.
        EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("200 x 120"))) << prompts.texts()[0].toStdString();
        w->set_dirty(false);
        close(w);
    }
}

// With no image window active, or another kind of window, neither command
// makes a component, opens its dialog or changes the tool.
TEST_F(BrightnessColorize, NothingWithoutAnActiveImageWindow)
{
    const struct {
        const char* what;
        bool other_window;
    } rows[] = {{"no child window", false}, {"a child window of another kind", true}};
    for (const auto& r : rows) {
        for (const bool colorize : {false, true}) {
            SCOPED_TRACE(testing::Message() << r.what << (colorize ? " colorize" : " brightness"));
            QMdiSubWindow* other = nullptr;
            if (r.other_window) {
                // The child holds a plain widget and is made active, so there is an active child
                // window but no image window.
                other = main->mdi()->addSubWindow(new QWidget);
                other->show();
                main->mdi()->setActiveSubWindow(other);
                settle();
            }
            select_tool(tool_id::eraser);
            made = 0;
            bool shown = false;
            // Both dialogs get an answer, so either one would be noticed if it came up, and closed
            // again instead of waiting.
            answers.set(QStringLiteral("brightness"), [&](frm_imgx_brightness& d) {
                shown = true;
                d.btnApply->click();
            });
            answers.set(QStringLiteral("colorize"), [&](frm_imgx_colorize& d) {
                shown = true;
                d.btnApply->click();
            });
            if (colorize)
                image_colorize();
            else
                image_brightness();
            EXPECT_FALSE(shown);
            // The counter stands at 0 still, so the command stopped before making even the
            // full-size component.
            EXPECT_EQ(made, 0);
            EXPECT_EQ(current_tool, tool_id::eraser);
            if (other) {
                other->close();
                // Deleted at once, and the events settled, so the next round does not start with
                // this window.
                delete other;
                settle();
            }
        }
    }
}

}  // namespace
