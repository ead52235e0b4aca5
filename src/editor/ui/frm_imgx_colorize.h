#pragma once
// The colorize dialog: the picture tinted with one colour, whose hue,
// saturation and luminance are applied as three check boxes choose. The
// colour is the colour button's; the three sliders (bytes, 0 to 255) only
// set it, and the button opens the colour chooser. The preview runs on a
// reduced copy, starting again from the uncoloured copy each time; Apply
// colorizes the whole picture once with an undo copy taken first.
//
// At opening the button's colour (red 63, green 190, blue 187) counts,
// although the sliders stand at 127 each: the first slider movement
// replaces it by the colour of the three slider values.

#include "editor/ui/adjust_dialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QScrollBar;

class frm_imgx_colorize final : public AdjustDialog {
    Q_OBJECT
public:
    explicit frm_imgx_colorize(QWidget* parent = nullptr);

    // The colour the dialog opens with, 0x00BBGGRR.
    static constexpr std::int32_t opening_color = 0x00BBBE3F;

    void Setup(frm_img_tool* window) override;
    void btnApply_Click() override;
    // "CAPTION on|off" for each box, "sliders H S L | colour R G B |
    // real-time 0|1", then the preview's part as preview_state() gives it.
    QString shown_state() const override;

    // The preview copy colorized as the controls stand, and shown.
    void update_preview();
    // The colour chooser from the button's colour; a chosen colour goes to
    // the button, the captions and the sliders.
    void btnColor_Click();
    // The button's colour, 0x00BBGGRR.
    std::int32_t color() const { return m_color; }

    QCheckBox* chkHue = nullptr;
    QScrollBar* scrHue = nullptr;
    QCheckBox* chkSat = nullptr;
    QScrollBar* scrSat = nullptr;
    QCheckBox* chkLum = nullptr;
    QScrollBar* scrLum = nullptr;
    QPushButton* btnColor = nullptr;
    QCheckBox* chkRealTimePreview = nullptr;

private:
    void Form_Load();
    void slider_event(int index, bool dragging);
    void set_color(std::int32_t color);

    std::array<QCheckBox*, 3> m_boxes = {};
    std::array<QScrollBar*, 3> m_sliders = {};
    std::int32_t m_color = opening_color;
};
