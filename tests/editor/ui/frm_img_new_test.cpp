// The New Image dialog: its captions and presets, the locking of the size
// boxes, the default names counted since start or Close All, and the
// picture OK makes (a preset's start picture, a plain custom colour), or a
// message and no window for a side out of range.

#include "app/main_window_host.h"
#include "app/settings.h"
#include "editor/ui/frm_img_new.h"
#include "editor/ui/image_windows.h"
#include "editor/color_pane.h"
#include "editor/color_maths.h"
#include "image_ui_fixture.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each test drives the dialog through new_image_with: it hands over a callback that runs while the
// dialog is open, and its checks follow once the menu trigger has returned. Whatever a check needs
// from the dialog is therefore copied into locals inside the callback, which also has to press
// Cancel or OK to end the dialog. A picture made by OK is fetched in the callback with made() and
// examined afterwards as an ordinary image window. The tests share the main window, the settings,
// the colour pane and the recorded prompts with the fixture, so loops tidy up after each row.
class NewImage : public ImageUiFixture {
protected:
    // File > New > Cover in ImgTool with the dialog driven by act.
    void new_image_with(const std::function<void(frm_img_new&)>& act)
    {
        // The answer is registered before the menu item is triggered, because the trigger is what
        // opens the dialog the callback acts on.
        answers.set(QStringLiteral("new_image"), [act](frm_img_new& d) { act(d); });
        main_host().menu_item(QStringLiteral("mnu_file_new_imgtool"))->trigger();
        settle();
    }
    static void choose(frm_img_new& d, const char* preset)
    {
        // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) then
        // clears the selection. A misspelt preset thus shows up as a wrong state later, not as an
        // error here.
        d.cmb_type->setCurrentIndex(d.cmb_type->findText(QString::fromLatin1(preset)));
    }
};

TEST_F(NewImage, DialogOpensWithItsCaptionsPresetsAndTheFirstName)
{
    QString state;
    bool main_enabled = true;
    QStringList entries;
    QSize size;
    QStringList captions;
    new_image_with([&](frm_img_new& d) {
        state = d.shown_state();
        // Read while the dialog is up: the main window has to be disabled here and enabled again
        // after Cancel.
        main_enabled = main->isEnabled();
        for (int i = 0; i < d.cmb_type->count(); ++i)
            entries << d.cmb_type->itemText(i);
        // The size is expected at 15 twips a pixel: 5955 / 15 = 397 and 3795 / 15 = 253.
        size = d.size();
        captions << d.windowTitle() << d.Label1[0]->text() << d.Label1[1]->text() << d.Label1[2]->text()
                 << d.Label1[3]->text() << d.Frame1->title() << d.Frame2->title() << d.Option1[0]->text()
                 << d.Option1[1]->text() << d.Option1[2]->text() << d.Command1[0]->text() << d.Command1[1]->text();
        const QString shot = fresh_artifact("editor", "new_image_dialog.png");
        d.grab().save(shot);
        d.Command1_Click(0);
    });
    // The state string joins the preset, the size with its lock mark, the name, the chosen
    // background and, when there are some, the disabled choices.
    EXPECT_EQ(state, QStringLiteral("Default DVD Size | 1207 x 800 (locked) | Untitled 1 | White | disabled: "
                                    "Foreground, Background"));
    EXPECT_FALSE(main_enabled);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(entries, (QStringList{"Default DVD Size", "Default CD/VCD Front Size", "Default CD/VCD Back Size",
                                    "Default CD Disc Label Size", "Custom"}));
    // 5955 x 3795 twips.
    EXPECT_EQ(size, QSize(397, 253));
    EXPECT_EQ(captions, (QStringList{"New Image", "Name:", "Width:", "Height:", "Cover Type:", "Image", "Background",
                                     "White", "Foreground", "Background", "Cancel", "OK"}));
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(NewImage, PresetSelectionLocksTheBoxesAndCustomUnlocksThem)
{
    QStringList states;
    new_image_with([&](frm_img_new& d) {
        // Foreground is set before the first preset is picked. White is the choice at opening, so
        // a preset that reset the background would show in the states.
        d.Option1[1]->setChecked(true);
        // Custom comes once after the opening DVD preset and once after the front preset, and has
        // to give 400 x 300 both times, not the size left by the preset before it.
        for (const char* preset : {"Custom", "Default CD/VCD Back Size", "Default CD/VCD Front Size", "Custom",
                                   "Default DVD Size", "Default CD Disc Label Size"}) {
            choose(d, preset);
            states << d.shown_state();
        }
        d.Command1_Click(0);
    });
    // A locked preset still reports Foreground as chosen although that choice is disabled: locking
    // greys the option without unchecking it.
    const auto locked = [](const char* preset, int w, int h) {
        return QStringLiteral("%1 | %2 x %3 (locked) | Untitled 1 | Foreground | disabled: Foreground, Background")
            .arg(QString::fromLatin1(preset))
            .arg(w)
            .arg(h);
    };
    const QString custom = QStringLiteral("Custom | 400 x 300 | Untitled 1 | Foreground");
    EXPECT_EQ(states,
              (QStringList{custom, locked("Default CD/VCD Back Size", 825, 650),
                           locked("Default CD/VCD Front Size", 650, 650), custom, locked("Default DVD Size", 1207, 800),
                           locked("Default CD Disc Label Size", 650, 650)}));
}

TEST_F(NewImage, PresetsGiveTheirStartPictureAtTheSizeTheDialogShows)
{
    const struct {
        const char* preset;
        QSize box;
        // The number passed to new_image_template. The disc label uses picture 2, the same as the
        // front.
        int picture;
    } rows[] = {
        {"Default DVD Size", {1207, 800}, 1},
        {"Default CD/VCD Front Size", {650, 650}, 2},
        {"Default CD/VCD Back Size", {825, 650}, 3},
        {"Default CD Disc Label Size", {650, 650}, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.preset);
        // Starts as null so that the assertion below also catches a callback that never ran or an
        // OK that made no window.
        frm_img_tool* made = nullptr;
        new_image_with([&](frm_img_new& d) {
            choose(d, r.preset);
            d.Command1_Click(1);
            // Fetched after the OK click but still inside the callback, while the dialog is there
            // to be asked.
            made = d.made();
        });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(current_image_window().data(), made);
        EXPECT_EQ(made->doc.picture.size(), r.box);
        EXPECT_EQ(made->doc.cover_type, QString::fromLatin1(r.preset));
        EXPECT_TRUE(made->doc.opened_path.isEmpty());
        // The start picture from the top left corner, as much of it as the
        // picture holds (the back's is a column wider than its preset).
        const QImage start = new_image_template(r.picture).convertToFormat(QImage::Format_RGB32);
        // A null start picture would shrink the shared area to nothing and make the comparison
        // below meaningless.
        ASSERT_FALSE(start.isNull());
        // For the back, 826 x 650 cut to the box of 825 x 650 leaves 825 x 650, so the picture's
        // last column is not compared.
        const QRect shared = QRect(QPoint(0, 0), start.size()).intersected(QRect(QPoint(0, 0), r.box));
        // QImage treats pictures of different pixel formats as unequal, hence the conversion of
        // the start picture to RGB32 above.
        EXPECT_EQ(made->doc.picture.copy(shared), start.copy(shared));
        // With the flag cleared the close has no changes to ask about, and the next row starts
        // without this window.
        made->set_dirty(false);
        ASSERT_TRUE(close(made));
    }
}

TEST_F(NewImage, StartPicturesHaveTheirOwnSizes)
{
    EXPECT_EQ(new_image_template(1).size(), QSize(1207, 800));
    EXPECT_EQ(new_image_template(2).size(), QSize(650, 650));
    EXPECT_EQ(new_image_template(3).size(), QSize(826, 650));
    // 0 and 4 lie on either side of the numbers in use, and both give a null image, not a
    // neighbour's picture.
    EXPECT_TRUE(new_image_template(0).isNull());
    EXPECT_TRUE(new_image_template(4).isNull());
}

TEST_F(NewImage, CustomPictureIsFilledWithTheChosenColour)
{
    // Box 0 holds the foreground and box 1 the background, so option 1 is expected in the colour
    // of box 0 and option 2 in that of box 1. Both are set before the dialog opens.
    color_pane().set_box_color(0, color_value::build(200, 30, 40));
    color_pane().set_box_color(1, color_value::build(10, 120, 220));
    const struct {
        int option;
        QColor colour;
    } rows[] = {
        {0, Qt::white},
        {1, QColor(200, 30, 40)},
        {2, QColor(10, 120, 220)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.option);
        frm_img_tool* made = nullptr;
        new_image_with([&](frm_img_new& d) {
            // Custom has to come before the sizes are typed: choosing it puts 400 x 300 into the
            // boxes and would overwrite them. It also enables the two coloured backgrounds.
            choose(d, "Custom");
            d.txtWidth->setText(QStringLiteral("300"));
            d.txtHeight->setText(QStringLiteral("200"));
            d.txtName->setText(QStringLiteral("Poster"));
            d.Option1[static_cast<size_t>(r.option)]->setChecked(true);
            d.Command1_Click(1);
            made = d.made();
        });
        ASSERT_NE(made, nullptr);
        const QImage& pic = made->doc.picture;
        ASSERT_EQ(pic.size(), QSize(300, 200));
        // Three corners and the middle; 299 and 199 are the last column and row of a 300 x 200
        // picture.
        for (const QPoint at : {QPoint(0, 0), QPoint(299, 0), QPoint(150, 100), QPoint(299, 199)})
            EXPECT_EQ(QColor(pic.pixel(at)), r.colour) << at.x() << "," << at.y();
        // The view shows the whole box centred in the window.
        const QImage view = made->grab_view();
        const QPoint centre(view.width() / 2, view.height() / 2);
        // Half of 300 x 200 is 150 x 100, so offsets of 145 and 95 land 5 pixels inside the
        // picture's corners at 100%.
        for (const QPoint off : {QPoint(0, 0), QPoint(-145, -95), QPoint(145, 95)})
            EXPECT_EQ(view.pixelColor(centre + off), r.colour) << off.x() << "," << off.y();
        EXPECT_EQ(made->doc.tag, QStringLiteral("Poster"));
        EXPECT_EQ(made->caption(), QStringLiteral("Poster - 100%"));
        EXPECT_EQ(made->doc.cover_type, QStringLiteral("Custom"));
        EXPECT_TRUE(settings.ImgTool);
        EXPECT_TRUE(main_host().menu_item(QStringLiteral("mnu_view_imgtool"))->isChecked());
        EXPECT_TRUE(main->isEnabled());
        made->set_dirty(false);
        ASSERT_TRUE(close(made));
    }
}

TEST_F(NewImage, NamesCountEveryNewAlsoCancelledOnesUntilCloseAll)
{
    QStringList names;
    const auto cancel = [&](frm_img_new& d) {
        // The name is read before Cancel, as the dialog proposed it.
        names << d.txtName->text();
        d.Command1_Click(0);
    };
    new_image_with(cancel);
    new_image_with(cancel);
    new_image_with(cancel);
    // No image window is open at this point; Close All restarts the count all the same.
    main_host().menu_item(QStringLiteral("mnu_file_close_all"))->trigger();
    settle();
    new_image_with(cancel);
    EXPECT_EQ(names, (QStringList{"Untitled 1", "Untitled 2", "Untitled 3", "Untitled 1"}));
    EXPECT_TRUE(windows().isEmpty());
}

// Cancel, as OK, ticks View > Image Tool with its flag; with no window the
// editor does not come in: the Download Module keeps its side pane.
TEST_F(NewImage, CancelTicksTheImageToolAloneAndLeavesTheSidePane)
{
    main->item("mnu_view_download")->trigger();
    ASSERT_FALSE(main->picDLBar()->isHidden());
    // Makes sure the flag starts off, otherwise the check after Cancel would prove nothing.
    ASSERT_FALSE(settings.ImgTool);
    new_image_with([](frm_img_new& d) { d.Command1_Click(0); });
    EXPECT_TRUE(settings.ImgTool);
    EXPECT_TRUE(main->item("mnu_view_imgtool")->isChecked());
    EXPECT_FALSE(main->picDLBar()->isHidden());
    EXPECT_TRUE(settings.Downloads);
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(NewImage, SidesOutOfRangeGiveAMessageAndNoWindow)
{
    const struct {
        const char* width;
        // Rows with numbers pair one bad side, 0 or 16385, with a 200 or 300 that is accepted
        // elsewhere, so width and height are each tested alone. The last two rows hold text that
        // is no number.
        const char* height;
    } rows[] = {{"0", "200"}, {"300", "0"}, {"16385", "200"}, {"300", "16385"}, {"abc", "200"}, {"", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.width) + " x " + r.height);
        // The messages are counted per row; without this the second row would already see two.
        prompts.clear_texts();
        bool still_open = false;
        bool main_enabled = true;
        new_image_with([&](frm_img_new& d) {
            choose(d, "Custom");
            d.txtWidth->setText(QString::fromLatin1(r.width));
            d.txtHeight->setText(QString::fromLatin1(r.height));
            // OK with a bad side leaves the dialog open, so its state is read next and the Cancel
            // below is what ends it.
            d.Command1_Click(1);
            still_open = d.isVisible();
            main_enabled = main->isEnabled();
            d.Command1_Click(0);
        });
        // One message even for the last row, where both sides are bad.
        EXPECT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(still_open) << "the dialog stays for a correction";
        EXPECT_FALSE(main_enabled);
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_TRUE(main->isEnabled());
    }
}

}  // namespace
