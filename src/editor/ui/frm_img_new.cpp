/*
 * Runs the modal dialog that asks for a new image's name, size, type and background, and makes the
 * image window from the answers. new_image() disables the owner window, fills the type list and
 * runs the dialog. A change of type goes through cmb_type_Click(), which fills and locks the
 * fields to suit the preset. Both buttons end in Command1_Click(), which enables the owner again,
 * and on OK paints the first picture and hands it to a new window.
 */
#include "editor/ui/frm_img_new.h"

#include "app/language.h"
#include "app/main_window_host.h"
#include "editor/new_image_presets.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/color_pane.h"
#include "platform/prompter.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {

// Places a control by its design place in twips; without a size it takes
// its own.
void place_or_fit(QWidget* w, int left, int top, int width = 0, int height = 0)
{
    w->move(twips::to_px(left), twips::to_px(top));
    if (width > 0 && height > 0)
        w->resize(twips::to_px(width), twips::to_px(height));
    else
        w->adjustSize();
}

// A label before its box: at its design place, moved left as far as its
// text needs to end just before the box.
void place_label(QLabel* l, int left, int top, int box_left)
{
    // Four pixels are left before the box. With left at 48 and the box at 88, the label ends at
    // 84: a text 50 wide starts at 34, while one 20 wide keeps the start at 48 and is aligned
    // right.
    const int box = twips::to_px(box_left) - 4;
    const int width = std::max(l->sizeHint().width(), box - twips::to_px(left));
    l->setGeometry(std::max(0, box - width), twips::to_px(top), width, l->sizeHint().height());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// In the order of Option1. shown_state() uses these fixed names, so its text does not change with
// the language of the captions.
const char* const k_option_names[] = {"White", "Foreground", "Background"};

}  // namespace

// Numbers outside 1 to 3 give a null image. Presets use 0 to say that they have no template.
QImage new_image_template(int number)
{
    if (number < 1 || number > 3)
        return {};
    return QImage(QStringLiteral(":/templates/template%1.jpg").arg(number));
}

frm_img_new::frm_img_new(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_img_new"));
    // Fixed border, no minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px(5955), twips::to_px(3795));
    setModal(true);

    for (auto*& l : Label1)
        l = new QLabel(this);
    txtName = new QLineEdit(QStringLiteral("Untitled"), this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cmb_type = new QComboBox(this);
    cmb_type->setObjectName(QStringLiteral("cmb_type"));
    cmb_type->setEditable(false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Moved into the frame before being placed, so that their positions, like those of the boxes
    // beside them, count from the frame's corner.
    Label1[1]->setParent(Frame1);
    Label1[2]->setParent(Frame1);
    txtWidth = new QLineEdit(QStringLiteral("400"), Frame1);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtHeight = new QLineEdit(QStringLiteral("300"), Frame1);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    for (QLineEdit* box : {txtWidth, txtHeight})
        box->setAlignment(Qt::AlignRight);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    for (size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = new QRadioButton(Frame2);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    }
    for (size_t i = 0; i < Command1.size(); ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // i is captured by value, so each button keeps its own number: 0 is Cancel and 1 is OK.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(static_cast<int>(i)); });
    }
    Command1[1]->setDefault(true);

    place_or_fit(txtName, 1320, 60, 2955, 315);
    place_or_fit(cmb_type, 1320, 480, 3015, 315);
    place_or_fit(Frame1, 720, 960, 3615, 1155);
    place_or_fit(txtWidth, 780, 300, 975, 285);
    place_or_fit(txtHeight, 780, 660, 975, 285);
    place_or_fit(Frame2, 720, 2280, 3615, 1335);
    place_or_fit(Option1[0], 180, 300);
    place_or_fit(Option1[1], 180, 600);
    place_or_fit(Option1[2], 180, 900);
    place_or_fit(Command1[1], 4560, 2880, 1155, 315);
    place_or_fit(Command1[0], 4560, 3240, 1155, 315);

    // One choice can send both signals and run the handler twice. That does no harm, as a second
    // run sets the same values again.
    connect(cmb_type, &QComboBox::currentIndexChanged, this, [this] { cmb_type_Click(); });
    connect(cmb_type, &QComboBox::currentTextChanged, this, [this] { cmb_type_Click(); });
    Form_Load();
}

void frm_img_new::Form_Load()
{
    setWindowTitle(get_text_or("23400", "New Image"));
    Label1[0]->setText(get_text_or("23401", "Name:"));
    Label1[1]->setText(get_text_or("23402", "Width:"));
    Label1[2]->setText(get_text_or("23403", "Height:"));
    Label1[3]->setText(get_text_or("23404", "Cover Type:"));
    Frame1->setTitle(get_text_or("23405", "Image"));
    Frame2->setTitle(get_text_or("23406", "Background"));
    Option1[0]->setText(get_text_or("23407", "White"));
    Option1[1]->setText(get_text_or("23408", "Foreground"));
    Option1[2]->setText(get_text_or("23409", "Background"));
    Command1[0]->setText(get_text_or("23410", "Cancel"));
    Command1[1]->setText(get_text_or("23411", "OK"));
    // Placed only after the captions are set, because place_label() measures the text in the
    // current language.
    place_label(Label1[0], 720, 120, 1320);
    place_label(Label1[3], 360, 480, 1320);
    place_label(Label1[1], 180, 360, 780);
    place_label(Label1[2], 180, 720, 780);
    // The constructor fitted these buttons while they had no caption, so they are fitted again
    // here.
    for (QRadioButton* o : Option1)
        o->adjustSize();
}

void frm_img_new::cmb_type_Click()
{
    // Everything is unlocked first, so that going from a template preset to another type does not
    // leave its locks behind. A type without a preset keeps the sizes already in the boxes.
    txtWidth->setReadOnly(false);
    txtHeight->setReadOnly(false);
    for (QRadioButton* o : Option1)
        o->setEnabled(true);
    const std::optional<NewImagePreset> preset = new_image_preset(cmb_type->currentText());
    if (!preset)
        return;
    txtWidth->setText(QString::number(preset->width));
    txtHeight->setText(QString::number(preset->height));
    // A preset without a template only suggests a size: the boxes stay open for editing and all
    // three backgrounds can be chosen.
    if (preset->template_number == 0)
        return;
    // A selected option stays selected when disabled; presets do not use it.
    Option1[1]->setEnabled(false);
    Option1[2]->setEnabled(false);
    txtHeight->setReadOnly(true);
    txtWidth->setReadOnly(true);
}

void frm_img_new::Command1_Click(int index)
{
    std::optional<QSize> size;
    if (index == 1) {
        // Checked before anything else is touched. On a bad size the dialog stays open with its
        // entries, the owner stays disabled, and the user can correct the numbers.
        size = new_image_size(txtWidth->text(), txtHeight->text());
        if (!size) {
            prompter().message(get_text_or("21142", "Width and height must be whole numbers from 1 to 16384."),
                               PromptButtons::ok, PromptIcon::warning);
            return;
        }
    }
    // Done for OK and Cancel alike, before the dialog goes away. new_image() later takes an
    // enabled owner as the sign that a button was handled.
    if (QWidget* owner = main_host().dialog_owner())
        owner->setEnabled(true);
    main_host().change_work_modes({.road = ModeRoad::new_image, .img_tool = true});
    if (index == 1) {
        const QString name = txtName->text();
        const std::optional<NewImagePreset> preset = new_image_preset(cmb_type->currentText());
        // size holds a value here, because an OK with a bad size has already returned above.
        QImage picture(*size, QImage::Format_RGB32);
        if (preset && preset->template_number > 0) {
            // The start picture at its own size in the box.
            picture.fill(Qt::white);
            QPainter p(&picture);
            // Drawn unscaled from the top left corner. White remains where the template does not
            // reach, and whatever goes beyond the picture is cut off.
            p.drawImage(0, 0, new_image_template(preset->template_number));
        } else {
            // The background colour is the last case, so it would also be used if no option were
            // checked.
            picture.fill(Option1[0]->isChecked()   ? QColor(Qt::white)
                         : Option1[1]->isChecked() ? foreground_color()
                                                   : background_color());
        }
        // Made without a parent, so the window does not go when the dialog is destroyed at the end
        // of new_image().
        auto* w = new frm_img_tool();
        m_made = w;
        // The new window is already the current one when it is shown and given its picture.
        current_image_window() = w;
        hide();
        w->doc.tag = name;
        w->setWindowTitle(name + QStringLiteral(" - 100%"));
        w->show_window();
        w->put_picture(picture, QString());
        w->Resize();
        w->doc.cover_type = cmb_type->currentText();
        w->setup_image(name);
    }
    unload_form();
}

void frm_img_new::unload_form()
{
    unload_once(*this, m_unloaded, false);
}

QString frm_img_new::shown_state() const
{
    QString option;
    for (int i = 0; i < 3; ++i)
        if (Option1[static_cast<size_t>(i)]->isChecked())
            option = QString::fromLatin1(k_option_names[i]);
    // Only a template preset disables options, so this list stays empty for the other types.
    QStringList disabled;
    for (int i = 0; i < 3; ++i)
        if (!Option1[static_cast<size_t>(i)]->isEnabled())
            disabled << QString::fromLatin1(k_option_names[i]);
    // The texts go into one arg() call, which fills all the places in a single pass, so a "%1"
    // typed as the name stays as it is. A locked preset might read "Type | 400 x 300 (locked) |
    // Untitled 1 | White | disabled: Foreground, Background".
    return QStringLiteral("%1 | %2 x %3%4 | %5 | %6%7")
        .arg(cmb_type->currentText(), txtWidth->text(), txtHeight->text(),
             txtWidth->isReadOnly() ? QStringLiteral(" (locked)") : QString(), txtName->text(), option,
             disabled.isEmpty() ? QString() : QStringLiteral(" | disabled: ") + disabled.join(QStringLiteral(", ")));
}

void new_image()
{
    QWidget* owner = main_host().dialog_owner();
    if (owner)
        owner->setEnabled(false);
    main_host().count_image_windows(1);
    frm_img_new dialog(owner);
    dialog.cmb_type->clear();
    for (const NewImagePreset& p : new_image_presets())
        dialog.cmb_type->addItem(p.name);
    dialog.cmb_type->setCurrentIndex(0);
    // setCurrentIndex() sends no signal when the first entry is already current, so the handler is
    // called directly to bring the fields in line with it.
    dialog.cmb_type_Click();
    dialog.txtName->setText(QStringLiteral("Untitled ") + QString::number(main_host().loaded_image_count()));
    dialog.Option1[0]->setChecked(true);
    centre_on_screen(dialog);
    run_dialog(dialog, QStringLiteral("new_image"));
    // Closed some other way (the window system): as Cancel.
    if (owner && !owner->isEnabled())
        dialog.Command1_Click(0);
}
