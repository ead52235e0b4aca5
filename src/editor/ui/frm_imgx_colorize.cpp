/*
 * Recolours the picture with a colour set by three sliders or picked in a colour dialog. Both
 * routes store it in m_color, which the button shows and which preview and Apply pass to the
 * component together with the three check boxes. The hue, saturation and luminance rows are
 * handled by index, so m_boxes, m_sliders and k_prefixes must keep the same order. Setup has to
 * run before a preview can appear.
 */
#include "editor/ui/frm_imgx_colorize.h"

#include "app/language.h"
#include "editor/adjust_rules.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/imaging/filters.h"
#include "platform/color_dialogs.h"
#include "platform/gui/place.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The design, in twips.
constexpr int k_colorize_inner_width = 7260;
constexpr int k_colorize_inner_height = 2775;
// The lower edge of the third slider, placed at 90 + 240 * 2 = 570 with a height of 165. This and
// the next constant repeat numbers from the constructor's layout and must change with them.
constexpr int k_lum_bottom = 570 + 165;
constexpr int k_real_time_right = 2520 + 1875;

const char* const k_prefixes[] = {"Hue: ", "Sat: ", "Lum: "};

QCheckBox* make_box(QWidget* parent, const char* name, bool checked)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Red sits in the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
imaging::Rgb rgb_of(std::int32_t color)
{
    return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

// The reverse of rgb_of. Nothing is masked, so a part outside 0 to 255 would spill into its
// neighbours' bits.
std::int32_t color_of(imaging::Rgb rgb)
{
    return rgb.red | (rgb.green << 8) | (rgb.blue << 16);
}

}  // namespace

frm_imgx_colorize::frm_imgx_colorize(QWidget* parent)
    : AdjustDialog(parent, QStringLiteral("colorize"), k_colorize_inner_width, k_colorize_inner_height)
{
    setObjectName(QStringLiteral("frm_imgX_colorize"));
    chkHue = make_box(this, "chkHue", true);
    scrHue = make_slider("scrHue", 0, 255, 127);
    chkSat = make_box(this, "chkSat", true);
    scrSat = make_slider("scrSat", 0, 255, 127);
    chkLum = make_box(this, "chkLum", false);
    scrLum = make_slider("scrLum", 0, 255, 127);
    btnColor = new QPushButton(this);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    btnColor->setAutoDefault(false);
    chkRealTimePreview = make_box(this, "chkRealTimePreview", false);
    m_boxes = {chkHue, chkSat, chkLum};
    m_sliders = {scrHue, scrSat, scrLum};

    for (int i = 0; i < 3; ++i) {
        place(m_boxes[static_cast<size_t>(i)], 60, 60 + 240 * i, 1395, 225);
        place(m_sliders[static_cast<size_t>(i)], 1110, 90 + 240 * i, 6015, 165);
    }
    place(btnColor, 810, 1140, 1005, 435);
    place(chkRealTimePreview, 2520, 1320, 1875, 225);
    place(picPreview, 4920, 840, 2205, 1905);
    place(btnApply, 840, 2220, 1395, 465);
    place(btnCancel, 2610, 2220, 1395, 465);
    // The first colour comes from opening_color, not from the sliders, which start at 127. It
    // stays until a slider signal or a picked colour replaces it.
    set_color(opening_color);

    for (int i = 0; i < 3; ++i) {
        QScrollBar* bar = m_sliders[static_cast<size_t>(i)];
        connect(bar, &QScrollBar::sliderMoved, this, [this, i] { slider_event(i, true); });
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { slider_event(i, false); });
        // A toggled box previews at once, whether or not the real-time box is checked.
        connect(m_boxes[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this] { update_preview(); });
    }
    connect(btnColor, &QPushButton::clicked, this, [this] { btnColor_Click(); });
    Form_Load();
}

void frm_imgx_colorize::Form_Load()
{
    setWindowTitle(get_text_or("23900", "Adjust Hue, Saturation and Luminance"));
    chkHue->setText(get_text_or("23901", "Hue 255"));
    chkSat->setText(get_text_or("23902", "Sat 255"));
    chkLum->setText(get_text_or("23903", "Lum 255"));
    chkRealTimePreview->setText(get_text_or("23904", "Real-Time Preview"));
    btnApply->setText(get_text_or("23905", "&Apply"));
    btnCancel->setText(get_text_or("23906", "&Cancel"));
}

void frm_imgx_colorize::set_color(std::int32_t color)
{
    // Keeps the 24 colour bits and drops whatever the top byte holds.
    m_color = color & 0xFFFFFF;
    const imaging::Rgb c = rgb_of(m_color);
    btnColor->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: 1px solid "
                                           "#808080; }")
                                .arg(c.red)
                                .arg(c.green)
                                .arg(c.blue));
}

void frm_imgx_colorize::Setup(frm_img_tool* window)
{
    m_window = window;
    // The preview area lies right of the real-time box and below the sliders: from 2520 + 1875 =
    // 4395 to 7260 twips across, and from 735 to 2775 down.
    const int side = adjust_rules::colorize_preview_side(k_colorize_inner_height, k_lum_bottom);
    make_preview(side, k_real_time_right, k_colorize_inner_width, k_lum_bottom, k_colorize_inner_height);
    // Comes after make_preview because it needs the reduced copy; it shows the opening colour
    // before any control is touched.
    update_preview();
}

void frm_imgx_colorize::update_preview()
{
    imaging::Component* image = preview_image();
    if (!image)
        return;
    image->colorize({m_color, 255}, chkHue->isChecked(), chkSat->isChecked(), chkLum->isChecked());
    show_preview(image->export_picture());
    // Takes the copy back after the export, so the next colour acts on the original tones and not
    // on an already coloured picture.
    image->undo();
}

void frm_imgx_colorize::slider_event(int index, bool dragging)
{
    m_boxes[static_cast<size_t>(index)]->setText(adjust_rules::slider_caption(
        QString::fromLatin1(k_prefixes[index]), m_sliders[static_cast<size_t>(index)]->sliderPosition()));
    // The colour is rebuilt from all three sliders, whichever one moved and whether its box is
    // checked or not. It has to be set before the preview below, which reads m_color.
    set_color(
        color_of(imaging::hsl_to_rgb({scrHue->sliderPosition(), scrSat->sliderPosition(), scrLum->sliderPosition()})));
    if (adjust_rules::colorize_previews(dragging, chkRealTimePreview->isChecked()))
        update_preview();
}

void frm_imgx_colorize::btnColor_Click()
{
    const std::optional<std::int32_t> chosen = color_dialogs().choose_color(m_color, QStringLiteral("Color"));
    // No colour came back from the dialog, so colour, captions and sliders stay as they are.
    if (!chosen)
        return;
    set_color(*chosen);
    const imaging::Hsl hsl = imaging::rgb_to_hsl(rgb_of(m_color));
    const int values[] = {hsl.hue, hsl.saturation, hsl.luminance};
    // The captions are written here because setValue sends no signal for a slider that already
    // holds the value, and slider_event would then not renew its caption.
    for (size_t i = 0; i < 3; ++i)
        m_boxes[i]->setText(adjust_rules::slider_caption(QString::fromLatin1(k_prefixes[i]), values[i]));
    // A slider whose value changes recolours the button from the three
    // sliders as they stand and previews.
    for (size_t i = 0; i < 3; ++i)
        m_sliders[i]->setValue(values[i]);
    // Needed when all three sliders already stood at the new values: no signal fires then, and the
    // picked colour would not reach the preview.
    update_preview();
}

void frm_imgx_colorize::btnApply_Click()
{
    release_preview();
    hide();
    // Takes m_color and not the sliders, so a picked colour that moved no slider is applied
    // exactly as chosen.
    const bool ran = ImgX().colorize({m_color, 255}, chkHue->isChecked(), chkSat->isChecked(), chkLum->isChecked());
    finish_apply(ran);
}

QString frm_imgx_colorize::shown_state() const
{
    QStringList parts;
    for (QCheckBox* box : m_boxes)
        parts << box->text() + (box->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
    // Colour and slider values are reported separately because m_color need not come from the
    // sliders, as with the opening colour.
    const imaging::Rgb c = rgb_of(m_color);
    parts << QStringLiteral("sliders %1 %2 %3").arg(scrHue->value()).arg(scrSat->value()).arg(scrLum->value());
    parts << QStringLiteral("colour %1 %2 %3").arg(c.red).arg(c.green).arg(c.blue);
    parts << QStringLiteral("real-time %1").arg(chkRealTimePreview->isChecked() ? 1 : 0);
    parts << preview_state();
    return parts.join(QStringLiteral(" | "));
}
