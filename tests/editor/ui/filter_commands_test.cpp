// The Filter menu and Resize Canvas on the real main window over an image
// window: every entry's exact arguments as a recording component receives
// them, the undo copy and the result put back, the parameter dialog's rows,
// its OK, Cancel and close box, and the canvas limits.

#include "image_ui_fixture.h"

#include "app/log.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "editor/imaging/filters.h"
#include "editor/imaging/resample.h"
#include "editor/tool_state.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/frm_imgx_dialog.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/tool_palette.h"
#include "platform/color_dialogs.h"
#include "queued_colors.h"
#include "platform/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// The real component, with each operation written down as "name args"
// before it runs, and a line when it goes saying whether it still held a
// picture.
class FilterRecordingComponent : public imaging::Component {
public:
    explicit FilterRecordingComponent(QStringList& calls) : m_calls(calls) {}
    ~FilterRecordingComponent() override
    {
        m_calls << (is_empty() ? QStringLiteral("gone empty") : QStringLiteral("gone holding"));
    }

    bool canvas(int width, int height, imaging::ColorValue fill, int x, int y) override
    {
        note(QStringLiteral("canvas %1 %2 %3/%4 %5 %6")
                 .arg(width)
                 .arg(height)
                 .arg(fill.color, 6, 16, QLatin1Char('0'))
                 .arg(fill.opacity)
                 .arg(x)
                 .arg(y));
        return Component::canvas(width, height, fill, x, y);
    }
    bool blur(int amount, int size, std::optional<bool> third) override
    {
        note(QStringLiteral("blur %1 %2%3")
                 .arg(amount)
                 .arg(size)
                 .arg(third ? (*third ? QStringLiteral(" True") : QStringLiteral(" False")) : QString()));
        return Component::blur(amount, size, third);
    }
    bool blur_gaussian(int amount) override
    {
        note(QStringLiteral("blur_gaussian %1").arg(amount));
        return Component::blur_gaussian(amount);
    }
    bool despeckle() override
    {
        note(QStringLiteral("despeckle"));
        return Component::despeckle();
    }
    bool edge_detection(int amount) override
    {
        note(QStringLiteral("edge_detection %1").arg(amount));
        return Component::edge_detection(amount);
    }
    bool gamma(double value) override
    {
        note(QStringLiteral("gamma %1").arg(value));
        return Component::gamma(value);
    }
    bool intensify(int amount) override
    {
        note(QStringLiteral("intensify %1").arg(amount));
        return Component::intensify(amount);
    }
    bool sharpen(int amount) override
    {
        note(QStringLiteral("sharpen %1").arg(amount));
        return Component::sharpen(amount);
    }
    bool soften(int amount) override
    {
        note(QStringLiteral("soften %1").arg(amount));
        return Component::soften(amount);
    }
    bool unsharp_mask(double& threshold, double& amount, double& radius) override
    {
        note(QStringLiteral("unsharp_mask %1 %2 %3").arg(threshold).arg(amount).arg(radius));
        return Component::unsharp_mask(threshold, amount, radius);
    }
    bool auto_brightness(int low, int high, bool even) override
    {
        note(QStringLiteral("auto_brightness %1 %2 %3").arg(low).arg(high).arg(even ? 1 : 0));
        return Component::auto_brightness(low, high, even);
    }
    bool emboss(int angle, int elevation, int offset, bool texture) override
    {
        note(QStringLiteral("emboss %1 %2 %3 %4").arg(angle).arg(elevation).arg(offset).arg(texture ? 1 : 0));
        return Component::emboss(angle, elevation, offset, texture);
    }
    bool red_eye(int left, int top, int right, int bottom, int level, int range) override
    {
        note(QStringLiteral("red_eye %1 %2 %3 %4 %5 %6")
                 .arg(left)
                 .arg(top)
                 .arg(right)
                 .arg(bottom)
                 .arg(level)
                 .arg(range));
        return Component::red_eye(left, top, right, bottom, level, range);
    }

private:
    void note(const QString& call) { m_calls << call; }
    QStringList& m_calls;
};

class FilterCommands : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        settings.Logging_Level = 3;
        set_log_sink([this](int, const QString& text) { log << text; });
    }
    void TearDown() override
    {
        set_log_sink({});
        ImageUiFixture::TearDown();
    }

    void record()
    {
        image_adjust::set_component_factory([this]() -> std::unique_ptr<imaging::Component> {
            return std::make_unique<FilterRecordingComponent>(calls);
        });
    }
    // The operations recorded, without the components' ends.
    QStringList operations() const
    {
        QStringList out;
        for (const QString& c : calls)
            if (!c.startsWith(QLatin1String("gone ")))
                out << c;
        return out;
    }
    void choose(const QString& name, int index = -1)
    {
        QAction* a = main->item(name, index);
        ASSERT_NE(a, nullptr) << name.toStdString() << " " << index;
        a->trigger();
        settle();
    }
    // Runs a command whose parameter dialog answer answers.
    void with_dialog(const QString& name, const std::function<void(frm_imgX_dialog&)>& answer)
    {
        answers.set(QStringLiteral("imgx_dialog"), answer);
        choose(name);
        answers.take_back(QStringLiteral("imgx_dialog"));
    }
    // A picture with detail everywhere, so every filter changes it.
    static QImage detailed(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb((x * 29 + y * 3) & 0xff, (x * x + y * 17) & 0xff, ((x ^ y) * 9) & 0xff));
        return image;
    }

    QStringList calls;
    QStringList log;
};

// Every direct entry of the Filter menu, through its menu item, runs one
// operation with the entry's exact values on the window's picture: Blur
// 100 % alone passes the third value, Soften is 25 x (index + 1), the
// Decrease entries are negative. Each takes the undo copy, puts the result
// back, leaves the move tool current and the component empty.
TEST_F(FilterCommands, EveryFilterEntryPassesItsExactArguments)
{
    const struct {
        const char* menu;
        int index;
        const char* call;
    } entries[] = {
        {"mnu_filters_blur_action", 0, "blur 25 7"},
        {"mnu_filters_blur_action", 1, "blur 50 7"},
        {"mnu_filters_blur_action", 2, "blur 75 7"},
        {"mnu_filters_blur_action", 3, "blur 100 7 False"},
        {"mnu_filters_blur_action", 4, "blur_gaussian 25"},
        {"mnu_filters_blur_action", 5, "blur_gaussian 50"},
        {"mnu_filters_blur_action", 6, "blur_gaussian 75"},
        {"mnu_filters_blur_action", 7, "blur_gaussian 100"},
        {"mnu_filters_blur_action", 8, "blur_gaussian 300"},
        {"mnu_filters_blur_action", 9, "blur_gaussian 500"},
        {"mnu_filter_despeckle", -1, "despeckle"},
        {"mnu_filter_edge_detectio_action", 0, "edge_detection 25"},
        {"mnu_filter_edge_detectio_action", 1, "edge_detection 50"},
        {"mnu_filter_edge_detectio_action", 2, "edge_detection 75"},
        {"mnu_filter_edge_detectio_action", 3, "edge_detection 100"},
        {"mnu_filters_gamma_action", 0, "gamma 0.75"},
        {"mnu_filters_gamma_action", 1, "gamma 0.5"},
        {"mnu_filters_gamma_action", 2, "gamma 1.25"},
        {"mnu_filters_gamma_action", 3, "gamma 1.5"},
        {"mnu_filters_intensify_action", 0, "intensify 25"},
        {"mnu_filters_intensify_action", 1, "intensify 50"},
        {"mnu_filters_intensify_action", 2, "intensify 100"},
        {"mnu_filters_intensify_action", 3, "intensify -25"},
        {"mnu_filters_intensify_action", 4, "intensify -50"},
        {"mnu_filters_intensify_action", 5, "intensify -100"},
        {"mnu_filters_sharpen_action", 0, "sharpen 25"},
        {"mnu_filters_sharpen_action", 1, "sharpen 50"},
        {"mnu_filters_sharpen_action", 2, "sharpen 75"},
        {"mnu_filters_sharpen_action", 3, "sharpen 100"},
        {"mnu_filters_soften_action", 0, "soften 25"},
        {"mnu_filters_soften_action", 1, "soften 50"},
        {"mnu_filters_soften_action", 2, "soften 75"},
        {"mnu_filters_soften_action", 3, "soften 100"},
        {"mnu_filters_unsharp_mask_action", 0, "unsharp_mask 0 1 2.4"},
        {"mnu_filters_unsharp_mask_action", 1, "unsharp_mask 8 5 2.6"},
        {"mnu_filters_unsharp_mask_action", 2, "unsharp_mask 0 29 5"},
        {"mnu_filters_unsharp_mask_action", 3, "unsharp_mask 0 5 10"},
    };
    record();
    const QImage before = detailed({24, 16});
    frm_img_tool* w = open(before);
    for (const auto& e : entries) {
        SCOPED_TRACE(testing::Message() << e.menu << " " << e.index);
        calls.clear();
        select_tool(tool_id::pen);
        w->doc.picture = before;
        w->doc.undo = QImage();
        w->set_dirty(false);
        choose(QString::fromLatin1(e.menu), e.index);
        EXPECT_EQ(calls, QStringList({QString::fromLatin1(e.call), QStringLiteral("gone empty")}));
        EXPECT_EQ(w->doc.undo, before);
        EXPECT_NE(w->doc.picture, before);
        EXPECT_EQ(w->doc.picture.size(), before.size());
        EXPECT_TRUE(w->doc.dirty);
        EXPECT_EQ(current_tool, tool_id::move);
        EXPECT_TRUE(main->item(QStringLiteral("mnu_edit_undo"))->isEnabled());
        EXPECT_FALSE(main->item(QStringLiteral("mnu_edit_redo"))->isEnabled());
    }
}

// The picture a filter puts back is the component's result for the whole
// picture, and Edit > Undo brings the picture from before it back.
TEST_F(FilterCommands, BlurThenUndoBringsThePictureBack)
{
    const QImage original = detailed({30, 20});
    frm_img_tool* w = open(original);
    choose(QStringLiteral("mnu_filters_blur_action"), 1);
    EXPECT_EQ(w->doc.picture, imaging::blur(original, 50));
    choose(QStringLiteral("mnu_edit_undo"));
    EXPECT_EQ(w->doc.picture, original);
}

// Despeckle too takes the undo copy and empties its component.
TEST_F(FilterCommands, DespeckleTakesTheUndoCopyAndEmptiesTheComponent)
{
    record();
    QImage salted = ImageUiFixture::plain({9, 9}, Qt::black);
    salted.setPixel(4, 4, qRgb(255, 255, 255));
    frm_img_tool* w = open(salted);
    choose(QStringLiteral("mnu_filter_despeckle"));
    EXPECT_EQ(calls, QStringList({QStringLiteral("despeckle"), QStringLiteral("gone empty")}));
    EXPECT_EQ(w->doc.undo, salted);
    EXPECT_EQ(w->doc.picture.pixel(4, 4), qRgb(0, 0, 0));
    choose(QStringLiteral("mnu_edit_undo"));
    EXPECT_EQ(w->doc.picture, salted);
}

// A floating pasted selection is laid down first: the whole picture is
// filtered, the selection is gone, and Undo brings back the picture with
// the paste laid in it.
TEST_F(FilterCommands, AFloatingSelectionIsSettledBeforeTheFilter)
{
    frm_img_tool* w = open(ImageUiFixture::quadrants({40, 30}));
    QGuiApplication::clipboard()->setImage(ImageUiFixture::plain({6, 6}, Qt::magenta));
    choose(QStringLiteral("mnu_edit_paste"));
    ASSERT_TRUE(w->doc.select_area_shown);
    const QImage laid = w->doc.picture;
    ASSERT_EQ(laid.pixel(2, 2), QColor(Qt::magenta).rgb());

    choose(QStringLiteral("mnu_filters_sharpen_action"), 3);
    EXPECT_FALSE(w->doc.select_area_shown);
    EXPECT_EQ(w->doc.picture, imaging::sharpen(laid, 100));
    EXPECT_FALSE(w->doc.undo_of_selection);
    choose(QStringLiteral("mnu_edit_undo"));
    EXPECT_EQ(w->doc.picture, laid);
    QGuiApplication::clipboard()->clear();
}

// With another kind of child active, or none, no entry runs anything.
TEST_F(FilterCommands, ANonImageActiveChildChangesNothing)
{
    record();
    frm_img_tool* w = open(detailed({12, 12}));
    const QImage before = w->doc.picture;
    const QImage undo_before = w->doc.undo;
    w->set_dirty(false);
    select_tool(tool_id::pen);
    QMdiSubWindow* other = main->mdi()->addSubWindow(new QWidget);
    other->show();
    main->mdi()->setActiveSubWindow(other);
    settle();
    int opened = 0;
    answers.set(QStringLiteral("imgx_dialog"), [&opened](frm_imgX_dialog& d) {
        ++opened;
        d.cmdOK_Click();
    });
    const struct {
        const char* menu;
        int index;
    } entries[] = {{"mnu_filters_blur_action", 0},      {"mnu_filter_despeckle", -1},
                   {"mnu_filters_gamma_action", 2},     {"mnu_filters_unsharp_mask_action", 1},
                   {"mnu_filter_autobrightness", -1},   {"mnu_filter_emboss", -1},
                   {"mnu_filter_redeye_reduction", -1}, {"mnu_image_canvas", -1}};
    for (const auto& e : entries)
        choose(QString::fromLatin1(e.menu), e.index);
    answers.take_back(QStringLiteral("imgx_dialog"));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(w->doc.picture, before);
    EXPECT_EQ(w->doc.undo, undo_before);
    EXPECT_FALSE(w->doc.dirty);
    EXPECT_EQ(current_tool, tool_id::pen);
    other->close();
    settle();
}

// Each parameter dialog's caption, key and rows as the command builds them,
// and what its OK passes with the values left as they came.
TEST_F(FilterCommands, ParameterDialogsHoldTheirRowsAndOkPassesTheirValues)
{
    const struct {
        const char* menu;
        const char* state;
        const char* call;
    } cases[] = {
        {"mnu_filter_autobrightness",
         "AutoBrightness | auto_brightness | Low Threshold:=8; High Threshold:=248; Even Distribution=0",
         "auto_brightness 8 248 0"},
        {"mnu_filter_emboss", "Emboss | emboss | Angle:=45; Elevation:=45; Offset:=4; Use image as texture=0",
         "emboss 45 45 4 0"},
        {"mnu_filter_redeye_reduction",
         "Red Eye Reduction | Red Eye Reduction | Saturation Level [0..100]:=50; Color Range [0..100]:=50",
         "red_eye 0 0 26 18 50 50"},
        {"mnu_image_canvas",
         "Resize Canvas | resize canvas | Width:=26; Height:=18; Offset X:=0; Offset Y:=0; "
         "Background Color:=0 0 0; Opacity:=255",
         "canvas 26 18 000000/255 0 0"},
    };
    record();
    frm_img_tool* w = open(detailed({26, 18}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        calls.clear();
        QString state;
        with_dialog(QString::fromLatin1(c.menu), [&state](frm_imgX_dialog& d) {
            state = d.shown_state();
            d.cmdOK_Click();
        });
        EXPECT_EQ(state, QString::fromLatin1(c.state));
        EXPECT_EQ(operations(), QStringList(QString::fromLatin1(c.call)));
        EXPECT_TRUE(calls.endsWith(QStringLiteral("gone empty")));
    }
    EXPECT_EQ(w->doc.picture.size(), QSize(26, 18));
}

// Typed values as OK reads them: the number the text starts with, rounded
// half to even; thresholds and opacity held to 0..255; the tick.
TEST_F(FilterCommands, OkReadsTheTypedValues)
{
    using Type = std::function<void(frm_imgX_dialog&)>;
    const struct {
        const char* menu;
        Type type;
        const char* call;
    } cases[] =
        {
            {"mnu_filter_autobrightness",
             [](frm_imgX_dialog& d) {
        d.txtText[0]->setText(QStringLiteral("12abc"));
        d.txtText[1]->setText(QString());
        d.chkCheck[2]->click();
             },
             "auto_brightness 12 0 1"},
            {"mnu_filter_autobrightness",
             [](frm_imgX_dialog& d) {
        d.txtText[0]->setText(QStringLiteral("-7"));
        d.txtText[1]->setText(QStringLiteral("300"));
             },
             "auto_brightness 0 255 0"},
      {"mnu_filter_emboss",
       [](frm_imgX_dialog& d) {
        d.txtText[0]->setText(QStringLiteral("7.5"));
        d.txtText[1]->setText(QStringLiteral("6.5"));
        d.txtText[2]->setText(QStringLiteral("-2.5"));
        d.chkCheck[3]->click();
       },
       "emboss 8 6 -2 1"},
        {"mnu_filter_redeye_reduction",
         [](frm_imgX_dialog& d) {
        d.txtText[0]->setText(QStringLiteral("80%"));
        d.txtText[1]->setText(QStringLiteral(" 10"));
         },
         "red_eye 0 0 26 18 80 10"},
        {"mnu_image_canvas",
         [](frm_imgX_dialog& d) {
        d.txtText[0]->setText(QStringLiteral("30.5"));
        d.txtText[1]->setText(QStringLiteral("20 px"));
        d.txtText[2]->setText(QStringLiteral("2"));
        d.txtText[3]->setText(QStringLiteral("-1"));
        d.txtText[5]->setText(QStringLiteral("999"));
         },
         "canvas 30 20 000000/255 2 -1"},
        };
    record();
    frm_img_tool* w = open(detailed({26, 18}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        calls.clear();
        with_dialog(QString::fromLatin1(c.menu), [&c](frm_imgX_dialog& d) {
            c.type(d);
            d.cmdOK_Click();
        });
        EXPECT_EQ(operations(), QStringList(QString::fromLatin1(c.call)));
        choose(QStringLiteral("mnu_edit_undo"));
    }
    EXPECT_EQ(w->doc.picture.size(), QSize(26, 18));
}

// Cancel and the close box leave the picture and the undo copy as they
// were, for every command of the dialog; the component goes empty.
TEST_F(FilterCommands, CancelAndCloseBoxLeavePictureAndUndo)
{
    record();
    frm_img_tool* w = open(detailed({20, 14}));
    choose(QStringLiteral("mnu_filters_soften_action"), 0);
    const QImage picture = w->doc.picture;
    const QImage undo = w->doc.undo;
    ASSERT_FALSE(undo.isNull());
    for (const char* menu :
         {"mnu_filter_autobrightness", "mnu_filter_emboss", "mnu_filter_redeye_reduction", "mnu_image_canvas"}) {
        for (bool close_box : {false, true}) {
            SCOPED_TRACE(testing::Message() << menu << (close_box ? " close box" : " Cancel"));
            calls.clear();
            bool cancelled = false;
            with_dialog(QString::fromLatin1(menu), [&](frm_imgX_dialog& d) {
                d.txtText[0]->setText(QStringLiteral("3"));
                if (close_box)
                    d.close();
                else
                    d.cmdCancel->click();
                cancelled = d.Cancelled;
            });
            EXPECT_TRUE(cancelled);
            EXPECT_EQ(calls, QStringList(QStringLiteral("gone empty")));
            EXPECT_EQ(w->doc.picture, picture);
            EXPECT_EQ(w->doc.undo, undo);
        }
    }
}

// The canvas with its defaults leaves the picture but takes an undo copy
// and counts the window as changed; after Cancel the view is still redrawn,
// which changes nothing. The tool chosen before comes back, where the
// filters leave the move tool.
TEST_F(FilterCommands, CanvasDefaultsTakeAnUndoCopyAndTheToolComesBack)
{
    const QImage original = detailed({21, 13});
    frm_img_tool* w = open(original);
    const struct {
        bool ok;
        bool undo_taken;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        w->doc.undo = QImage();
        w->set_dirty(false);
        select_tool(tool_id::rectangle);
        int tool_inside = -1;
        with_dialog(QStringLiteral("mnu_image_canvas"), [&](frm_imgX_dialog& d) {
            tool_inside = current_tool;
            c.ok ? d.cmdOK_Click() : d.cmdCancel_Click();
        });
        EXPECT_EQ(tool_inside, tool_id::move);
        EXPECT_EQ(current_tool, tool_id::rectangle);
        EXPECT_EQ(w->doc.picture, original);
        EXPECT_EQ(w->doc.undo.isNull(), !c.undo_taken);
        if (c.undo_taken) {
            EXPECT_EQ(w->doc.undo, original);
        }
        EXPECT_EQ(w->doc.dirty, c.ok);
    }
}

// A canvas larger than the picture, in a colour chosen with the colour
// button, the picture placed at the typed offsets; the chooser starts from
// the button's colour, and a cancelled chooser keeps it.
TEST_F(FilterCommands, CanvasColourComesFromTheColourButton)
{
    QueuedColors colors;
    colors.answers = {std::nullopt, std::int32_t{0x00ff8000}};
    set_color_dialogs(&colors);
    const QImage original = ImageUiFixture::plain({10, 8}, Qt::white);
    frm_img_tool* w = open(original);
    QList<int> changed;
    with_dialog(QStringLiteral("mnu_image_canvas"), [&](frm_imgX_dialog& d) {
        QObject::connect(&d, &frm_imgX_dialog::ControlChanged, &d,
                         [&changed](int index, QWidget*) { changed << index; });
        d.txtText[0]->setText(QStringLiteral("14"));
        d.txtText[2]->setText(QStringLiteral("4"));
        d.cmdColor[4]->click();  // cancelled
        EXPECT_EQ(d.color_of(4), 0);
        d.cmdColor[4]->click();
        EXPECT_EQ(d.color_of(4), 0x00ff8000);
        d.cmdOK_Click();
    });
    EXPECT_EQ(colors.initials, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(changed, (QList<int>{0, 2, 4}));
    ASSERT_EQ(w->doc.picture.size(), QSize(14, 8));
    EXPECT_EQ(w->doc.picture.pixel(0, 0), qRgb(0x00, 0x80, 0xff));
    EXPECT_EQ(w->doc.picture.pixel(4, 0), qRgb(255, 255, 255));
    EXPECT_EQ(w->doc.picture.pixel(13, 7), qRgb(255, 255, 255));
    set_color_dialogs(nullptr);
}

// A canvas side beyond 16384 or below 1 changes nothing: picture and undo
// copy stay, the refused size is logged and the user told.
TEST_F(FilterCommands, CanvasBeyondTheCapsChangesNothing)
{
    const struct {
        const char* width;
        const char* height;
        const char* size;
    } cases[] = {{"16385", "10", "16385 x 10"}, {"0", "10", "0 x 10"}};
    frm_img_tool* w = open(detailed({16, 12}));
    choose(QStringLiteral("mnu_filters_blur_action"), 0);
    const QImage picture = w->doc.picture;
    const QImage undo = w->doc.undo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        log.clear();
        prompts.clear_texts();
        with_dialog(QStringLiteral("mnu_image_canvas"), [&c](frm_imgX_dialog& d) {
            d.txtText[0]->setText(QString::fromLatin1(c.width));
            d.txtText[1]->setText(QString::fromLatin1(c.height));
            d.cmdOK_Click();
        });
        EXPECT_EQ(w->doc.picture, picture);
        EXPECT_EQ(w->doc.undo, undo);
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].contains(QString::fromLatin1(c.size))) << prompts.texts()[0].toStdString();
        EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("16384")));
        const QString logged = log.join(QLatin1Char('\n'));
        EXPECT_TRUE(logged.contains(QStringLiteral("refused"))) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QString::fromLatin1(c.size) + QStringLiteral(" pixels"))) << logged.toStdString();
    }
}

// OK runs only the operation whose key matches exactly, capitals included:
// "Red Eye Reduction" with its capitals, the others in lower case.
TEST_F(FilterCommands, OperationKeysCompareExactly)
{
    const struct {
        const char* menu;
        const char* key;
        bool runs;
    } cases[] = {
        {"mnu_filter_redeye_reduction", "Red Eye Reduction", true},
        {"mnu_filter_redeye_reduction", "red eye reduction", false},
        {"mnu_filter_redeye_reduction", "Red Eye Reduction ", false},
        {"mnu_filter_emboss", "emboss", true},
        {"mnu_filter_emboss", "Emboss", false},
        {"mnu_filter_autobrightness", "Auto_Brightness", false},
        {"mnu_image_canvas", "Resize Canvas", false},
    };
    record();
    frm_img_tool* w = open(detailed({10, 10}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        calls.clear();
        w->doc.undo = QImage();
        with_dialog(QString::fromLatin1(c.menu), [&c](frm_imgX_dialog& d) {
            d.current_dialog = QString::fromLatin1(c.key);
            d.cmdOK_Click();
        });
        EXPECT_EQ(!operations().isEmpty(), c.runs) << calls.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(!w->doc.undo.isNull(), c.runs);
    }
}

// Rows of types 0, 3, 0 in the widgets: the check box carries its caption
// and its label is hidden, the third row sits below that hidden label, the
// first text box is 60 twips (4 pixels) above its label, and the dialog is
// as tall as its rows with OK and Cancel 190 twips below the last label.
TEST_F(FilterCommands, DialogRowsArePlacedAsTheRowsSay)
{
    frm_imgX_dialog d;
    d.AddControl(QStringLiteral("First:"), QStringLiteral("1"), 0);
    d.AddControl(QStringLiteral("Tick me"), true, 3);
    d.AddControl(QStringLiteral("Third:"), QStringLiteral("3"), 0);
    d.AddControl(QStringLiteral("Not a row"), QStringLiteral("x"), 7);
    d.show();
    settle();
    ASSERT_EQ(d.m_ControlCount, 3);
    const auto& rows = d.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].label_top, rows[0].label_top + rows[0].label_height + 190);
    EXPECT_EQ(rows[2].label_top, rows[1].label_top + rows[1].label_height + 190);

    EXPECT_TRUE(d.lblLabel[0]->isVisible());
    EXPECT_FALSE(d.lblLabel[1]->isVisible());
    EXPECT_TRUE(d.lblLabel[2]->isVisible());
    EXPECT_EQ(d.lblLabel[0]->text(), QStringLiteral("First:"));
    EXPECT_EQ(d.chkCheck[1]->text(), QStringLiteral("Tick me"));
    EXPECT_TRUE(d.chkCheck[1]->isChecked());
    EXPECT_EQ(d.txtText[1], nullptr);
    EXPECT_EQ(d.chkCheck[0], nullptr);

    EXPECT_EQ(d.lblLabel[0]->y() - d.txtText[0]->y(), 4);
    EXPECT_EQ(d.txtText[2]->y(), d.lblLabel[2]->y());
    EXPECT_EQ(d.chkCheck[1]->y(), twips::to_px_qround(rows[1].label_top));
    EXPECT_EQ(d.lblLabel[2]->y(), twips::to_px_qround(rows[2].label_top));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(twips::to_px_qround(rows[static_cast<size_t>(i)].label_height),
                  d.lblLabel[static_cast<size_t>(i)]->height());

    const int inner = parameter_rows::inner_height(rows[2]);
    EXPECT_EQ(d.height(), twips::to_px_qround(inner));
    EXPECT_EQ(d.width(), twips::to_px_qround(5415));
    EXPECT_EQ(d.picBottom->y(), twips::to_px_qround(inner - 735));
    EXPECT_EQ(d.picBottom->y() + d.picBottom->height(), d.height());
    EXPECT_TRUE(d.cmdOK->isDefault());
    d.cmdCancel_Click();
}

// A dialog closed with its close box is gone with its rows: the next
// command's dialog holds only its own.
TEST_F(FilterCommands, AReopenedDialogShowsOnlyTheNewRows)
{
    open(detailed({10, 10}));
    with_dialog(QStringLiteral("mnu_filter_emboss"), [](frm_imgX_dialog& d) { d.close(); });
    int rows = -1;
    QStringList captions;
    with_dialog(QStringLiteral("mnu_filter_redeye_reduction"), [&](frm_imgX_dialog& d) {
        rows = d.m_ControlCount;
        for (const QLabel* l : d.findChildren<QLabel*>())
            if (l->isVisible())
                captions << l->text();
        captions << QString::number(d.findChildren<QLineEdit*>().size());
        captions << QString::number(d.findChildren<QCheckBox*>().size());
        d.cmdCancel_Click();
    });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("Saturation Level [0..100]:"), QStringLiteral("Color Range [0..100]:"),
                           QStringLiteral("2"), QStringLiteral("0")}));
    EXPECT_EQ(main->findChildren<frm_imgX_dialog*>().size(), 0);
}

// The Emboss dialog's OK on the real component: the window gets exactly
// the component's result, and the picture stays untouched until OK.
TEST_F(FilterCommands, EmbossOkPutsTheComponentsResultIn)
{
    const QImage original = detailed({25, 15});
    frm_img_tool* w = open(original);
    const QImage undo_at_open = w->doc.undo;
    bool untouched_while_open = false;
    with_dialog(QStringLiteral("mnu_filter_emboss"), [&](frm_imgX_dialog& d) {
        d.txtText[0]->setText(QStringLiteral("120"));
        untouched_while_open = w->doc.picture == original && w->doc.undo == undo_at_open;
        d.cmdOK_Click();
    });
    EXPECT_TRUE(untouched_while_open);
    EXPECT_EQ(w->doc.picture, imaging::emboss(original, 120, 45, 4, false));
    EXPECT_EQ(w->doc.undo, original);
    EXPECT_TRUE(w->doc.dirty);
}

}  // namespace
