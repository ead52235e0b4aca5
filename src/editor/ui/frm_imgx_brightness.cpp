/*
 * Lets the user try brightness and contrast on a reduced copy and applies them to the whole
 * picture on Apply. Slider signals pass through slider_event, which renews the caption and asks
 * adjust_rules whether a preview is due; check box signals pass through check_click, which keeps
 * the two preview modes exclusive. Both end in preview, which does nothing until preview_image
 * returns a copy, so Setup has to come first.
 */
#include "editor/ui/frm_imgx_brightness.h"

#include "app/language.h"
#include "editor/adjust_rules.h"
#include "editor/ui/frm_img_tool.h"
#include "platform/gui/place.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The design, in twips.
constexpr int k_brightness_inner_width = 7290;
constexpr int k_brightness_inner_height = 2880;
constexpr int k_slider_left = 150;
constexpr int k_slider_width = 4425;
// Used for placing the check box and again in Setup as the lower limit of the preview area, so
// both move together.
constexpr int k_real_time_top = 2190;

}  // namespace

frm_imgx_brightness::frm_imgx_brightness(QWidget* parent)
    : AdjustDialog(parent, QStringLiteral("brightness"), k_brightness_inner_width, k_brightness_inner_height)
{
    setObjectName(QStringLiteral("frm_imgX_brightcontrast"));
    lblBrightness = new QLabel(this);
    lblBrightness->setObjectName(QStringLiteral("lblBrightness"));
    scrBrightness = make_slider("scrBrightness", -100, 100, 0);
    lblContrast = new QLabel(this);
    lblContrast->setObjectName(QStringLiteral("lblContrast"));
    scrContrast = make_slider("scrContrast", -100, 100, 0);
    chkDelayedPreview = new QCheckBox(this);
    chkDelayedPreview->setObjectName(QStringLiteral("chkDelayedPreview"));
    chkRealTimePreview = new QCheckBox(this);
    chkRealTimePreview->setObjectName(QStringLiteral("chkRealTimePreview"));
    chkRealTimePreview->setChecked(true);

    for (QLabel* l : {lblBrightness, lblContrast})
        l->setAlignment(Qt::AlignCenter);
    place(lblBrightness, 1905, 210, 945, 195);
    place(scrBrightness, k_slider_left, 600, k_slider_width, 165);
    place(lblContrast, 1950, 990, 795, 195);
    place(scrContrast, k_slider_left, 1380, k_slider_width, 165);
    place(chkDelayedPreview, 4830, 2460, 1695, 225);
    place(chkRealTimePreview, 4830, k_real_time_top, 1875, 225);
    place(picPreview, 4890, 150, 2205, 1905);
    place(btnApply, 840, 2220, 1395, 465);
    place(btnCancel, 2610, 2220, 1395, 465);

    // Connected only after the sliders and the checked box have their opening state, so building
    // the dialog triggers no preview. sliderMoved reports a thumb being dragged, valueChanged a
    // new value; the last argument tells slider_event which of the two it was.
    connect(scrBrightness, &QScrollBar::sliderMoved, this,
            [this] { slider_event(scrBrightness, lblBrightness, QStringLiteral("Brightness: "), true); });
    connect(scrBrightness, &QScrollBar::valueChanged, this,
            [this] { slider_event(scrBrightness, lblBrightness, QStringLiteral("Brightness: "), false); });
    connect(scrContrast, &QScrollBar::sliderMoved, this,
            [this] { slider_event(scrContrast, lblContrast, QStringLiteral("Contrast: "), true); });
    connect(scrContrast, &QScrollBar::valueChanged, this,
            [this] { slider_event(scrContrast, lblContrast, QStringLiteral("Contrast: "), false); });
    connect(chkDelayedPreview, &QCheckBox::toggled, this,
            [this] { check_click(chkDelayedPreview, chkRealTimePreview); });
    connect(chkRealTimePreview, &QCheckBox::toggled, this,
            [this] { check_click(chkRealTimePreview, chkDelayedPreview); });
    Form_Load();
}

void frm_imgx_brightness::Form_Load()
{
    setWindowTitle(get_text_or("23800", "Adjust Brightness and Contrast"));
    set_caption(lblBrightness, get_text_or("23801", "Brightness: 0"));
    set_caption(lblContrast, get_text_or("23802", "Contrast: 0"));
    chkDelayedPreview->setText(get_text_or("23803", "Delayed Preview"));
    chkRealTimePreview->setText(get_text_or("23804", "Real-Time Preview"));
    btnApply->setText(get_text_or("23805", "&Apply"));
    btnCancel->setText(get_text_or("23806", "&Cancel"));
}

void frm_imgx_brightness::set_caption(QLabel* label, const QString& text)
{
    // Sized to its text, which stays centred where the design centred it.
    const double centre = label == lblBrightness ? 1905 + 945 / 2.0 : 1950 + 795 / 2.0;
    label->setText(text);
    const int width = label->sizeHint().width();
    // The halving drops the remainder: a label 61 pixels wide starts 30 pixels left of the centre.
    label->setGeometry(twips::to_px_qround(centre) - width / 2, label->y(), width, label->height());
}

void frm_imgx_brightness::Setup(frm_img_tool* window)
{
    m_window = window;
    // The preview gets the area right of the sliders and above the Real-Time box: from 150 + 4425
    // = 4575 to 7290 twips across, and from 0 to 2190 down.
    const int side = adjust_rules::brightness_preview_side(k_brightness_inner_width, k_slider_left + k_slider_width,
                                                           k_real_time_top);
    make_preview(side, k_slider_left + k_slider_width, k_brightness_inner_width, 0, k_real_time_top);
}

void frm_imgx_brightness::preview()
{
    imaging::Component* image = preview_image();
    if (!image)
        return;
    // sliderPosition follows a held thumb even where value() has not caught up with it.
    image->brightness_contrast(scrBrightness->sliderPosition(), scrContrast->sliderPosition());
    show_preview(image->export_picture());
    // The result must be exported before this undo, which takes the copy back to its unadjusted
    // state; without it each preview would add to the one before.
    image->undo();
}

void frm_imgx_brightness::slider_event(QScrollBar* bar, QLabel* label, const QString& prefix, bool dragging)
{
    // The caption follows each event, even when no preview comes of it.
    set_caption(label, adjust_rules::slider_caption(prefix, bar->sliderPosition()));
    if (adjust_rules::brightness_previews(dragging, chkDelayedPreview->isChecked(), chkRealTimePreview->isChecked()))
        preview();
}

void frm_imgx_brightness::check_click(QCheckBox* clicked, QCheckBox* other)
{
    // Unchecking the other box fires its toggled signal, which enters this method again with the
    // roles swapped. That inner call finds its own box unchecked, so it goes no deeper; it sees
    // the first box checked and previews, and then the outer call goes on.
    if (clicked->isChecked())
        other->setChecked(false);
    if (chkDelayedPreview->isChecked() || chkRealTimePreview->isChecked())
        preview();
    else
        clear_preview();
}

void frm_imgx_brightness::btnApply_Click()
{
    // The preview is released before the whole picture is adjusted. The full run takes value(),
    // the settled numbers, where preview takes the thumb positions.
    release_preview();
    hide();
    const bool ran = ImgX().brightness_contrast(scrBrightness->value(), scrContrast->value());
    finish_apply(ran);
}

QString frm_imgx_brightness::shown_state() const
{
    return QStringLiteral("%1 | %2 | values %3 %4 | delayed %5 | real-time %6 | %7")
        .arg(lblBrightness->text(), lblContrast->text())
        .arg(scrBrightness->value())
        .arg(scrContrast->value())
        .arg(chkDelayedPreview->isChecked() ? 1 : 0)
        .arg(chkRealTimePreview->isChecked() ? 1 : 0)
        .arg(preview_state());
}
