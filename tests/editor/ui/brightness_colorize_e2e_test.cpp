// The real jacketeer under a virtual display: Image > Brightness and
// Contrast and Image > Colorize run from the menu with scripted answers.
// The dialogs' pictures are kept in the build folder's artifacts/editor;
// the preview each shows is checked at its centre, in the logged state and
// on the dialog's picture, against the imaging functions on the reduced
// copy; Apply changes the picture and Edit > Undo brings it back.

#include "editor/imaging/filters.h"
#include "editor/imaging/resample.h"
#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QRegularExpression>

#include <functional>

namespace {

class BrightnessColorizeEndToEnd : public EditorEndToEnd {
protected:
    // A 300 x 200 picture of ramps, saved as a PNG in the installation.
    QImage make_picture(const QString& path)
    {
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
        EXPECT_TRUE(image.save(path, "PNG"));
        return image;
    }
};

// The preview of a logged state line: its place and size within the
// dialog, and the colour at its centre.
struct PreviewState {
    QRect box;
    QRgb centre = 0;
};

std::optional<PreviewState> preview_of(const QString& line)
{
    static const QRegularExpression re(
        QStringLiteral(R"(preview (-?\d+) (-?\d+) (\d+)x(\d+) \| centre (\d+) (\d+) (\d+)$)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const auto n = [&](int i) { return m.captured(i).toInt(); };
    return PreviewState{QRect(n(1), n(2), n(3), n(4)), qRgb(n(5), n(6), n(7))};
}

QRgb centre_of(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

// Checks a dialog's preview, by its last state line and on its picture,
// against the expected preview picture.
void expect_preview(const QStringList& states, const QString& shot, const QImage& expected)
{
    ASSERT_FALSE(states.isEmpty());
    const std::optional<PreviewState> p = preview_of(states.last());
    ASSERT_TRUE(p.has_value()) << states.last().toStdString();
    EXPECT_EQ(p->box.size(), expected.size());
    EXPECT_EQ(p->centre, centre_of(expected)) << states.last().toStdString();
    const QImage dialog = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(dialog.isNull()) << shot.toStdString();
    ASSERT_TRUE(dialog.rect().contains(p->box)) << states.last().toStdString();
    EXPECT_EQ(dialog.pixel(p->box.x() + expected.width() / 2, p->box.y() + expected.height() / 2), centre_of(expected));
    EXPECT_EQ(dialog.copy(p->box), expected);
}

TEST_F(BrightnessColorizeEndToEnd, BrightnessPreviewsAppliesAndUndoes)
{
    const QString path = inst->root() + "/ramps.png";
    const QImage picture = make_picture(path);
    const QString shot = fresh_artifact("editor", "brightness_dialog_e2e.png");
    const QString after = fresh_artifact("editor", "brightness_applied.png");
    const QString undone = fresh_artifact("editor", "brightness_undone.png");
    const QStringList steps = {
        "message: No",
        "do: report image",
        "brightness: drag scrBrightness 40",
        "brightness: release scrBrightness",
        "brightness: set scrContrast -20",
        "brightness: grab " + shot,
        "brightness: apply",
        "do: menu mnu_image_brightness",
        "do: report image",
        "do: grab " + fresh_artifact("editor", "brightness_applied_window.png"),
        "do: grab-picture " + after,
        "do: menu mnu_edit_undo",
        "do: grab-picture " + undone,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QStringList states = lines_with_prefix(log, "brightness: ");
    ASSERT_EQ(states.size(), 5) << all;  // opening, drag, release, set, grab
    const QImage copy = imaging::resize(picture, 130, 0, 4);
    EXPECT_TRUE(states[0].startsWith("brightness: Brightness: 0 | Contrast: 0 | values 0 0 | delayed 0 | real-time 1"))
        << all;
    EXPECT_EQ(preview_of(states[0])->centre, centre_of(copy)) << all;
    // Real time: the dragged thumb previews before the value settles.
    EXPECT_TRUE(states[1].contains("Brightness: 40 | Contrast: 0 | values 0 0")) << all;
    EXPECT_EQ(preview_of(states[1])->centre, centre_of(imaging::brightness_contrast(copy, 40, 0))) << all;
    EXPECT_TRUE(states[3].contains("Brightness: 40 | Contrast: -20 | values 40 -20")) << all;
    expect_preview(states, shot, imaging::brightness_contrast(copy, 40, -20));

    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(" | 300x200 | ")) << all;
    EXPECT_TRUE(reports[1].contains(" | 300x200 | ")) << all;
    // Unchanged as opened; the applied brightness changed it, pixel for
    // pixel as the filter gives it.
    EXPECT_TRUE(reports[0].contains(" | dirty 0 | ")) << all;
    EXPECT_EQ(QImage(after).convertToFormat(QImage::Format_RGB32), imaging::brightness_contrast(picture, 40, -20));
    EXPECT_EQ(QImage(undone).convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(BrightnessColorizeEndToEnd, ColorizeChosenColourAppliesAndUndoes)
{
    const QString path = inst->root() + "/ramps.png";
    const QImage picture = make_picture(path);
    const QString shot = fresh_artifact("editor", "colorize_dialog_e2e.png");
    const QString after = fresh_artifact("editor", "colorize_applied.png");
    const QString undone = fresh_artifact("editor", "colorize_undone.png");
    const QStringList steps = {
        "message: No",
        "colorize_grab: " + fresh_artifact("editor", "colorize_dialog_opening.png"),
        "colorize: click chkSat",
        "colorize: click btnColor",
        "color: 200 40 90",
        "colorize: grab " + shot,
        "colorize: apply",
        "do: menu mnu_image_colorize",
        "do: grab-picture " + after,
        "do: menu mnu_edit_undo",
        "do: grab-picture " + undone,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QImage copy = imaging::resize(picture, 120, 0, 4);
    const QStringList states = lines_with_prefix(log, "colorize: ");
    ASSERT_EQ(states.size(), 4) << all;  // opening, saturation box, colour, grab
    // Opening: tinted with red 63, green 190, blue 187, hue and saturation.
    EXPECT_TRUE(states[0].startsWith(
        "colorize: Hue 255 on | Sat 255 on | Lum 255 off | sliders 127 127 127 | colour 63 190 187 | real-time 0"))
        << all;
    EXPECT_EQ(preview_of(states[0])->centre, centre_of(imaging::colorize(copy, {0x00BBBE3F, 255}, true, true, false)))
        << all;
    // The chooser starts from the button's colour; the chosen one goes
    // through the sliders' bytes.
    EXPECT_GE(index_of_prefix(log, "color-dialog: Color | 63 190 187"), 0) << all;
    const imaging::Hsl hsl = imaging::rgb_to_hsl({200, 40, 90});
    const imaging::Rgb rebuilt = imaging::hsl_to_rgb(hsl);
    const std::int32_t colour = rebuilt.red | (rebuilt.green << 8) | (rebuilt.blue << 16);
    EXPECT_TRUE(
        states[2].contains(QStringLiteral("Hue: %1 on | Sat: %2 off | Lum: %3 off | sliders %1 %2 %3 | colour %4 %5 %6")
                               .arg(hsl.hue)
                               .arg(hsl.saturation)
                               .arg(hsl.luminance)
                               .arg(rebuilt.red)
                               .arg(rebuilt.green)
                               .arg(rebuilt.blue)))
        << all;
    expect_preview(states, shot, imaging::colorize(copy, {colour, 255}, true, false, false));

    EXPECT_EQ(QImage(after).convertToFormat(QImage::Format_RGB32),
              imaging::colorize(picture, {colour, 255}, true, false, false));
    EXPECT_EQ(QImage(undone).convertToFormat(QImage::Format_RGB32), picture);
}

}  // namespace
