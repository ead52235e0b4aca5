#pragma once
// The brightness and contrast dialog: one slider for each value (-100 to
// 100), a preview of the picture on a reduced copy, and Apply, which adjusts
// the whole picture once with an undo copy taken first. "Real-Time Preview"
// previews while a thumb is dragged, "Delayed Preview" only when a value
// settles; at most one of the two is checked, and with neither the preview
// box stays empty. Each preview starts again from the unadjusted copy, so
// the values act absolutely.

#include "editor/ui/adjust_dialog.h"

class QCheckBox;
class QLabel;
class QScrollBar;

class frm_imgx_brightness final : public AdjustDialog {
    Q_OBJECT
public:
    explicit frm_imgx_brightness(QWidget* parent = nullptr);

    void Setup(frm_img_tool* window) override;
    void btnApply_Click() override;
    // "LABEL | LABEL | values B C | delayed 0|1 | real-time 0|1 | PREVIEW",
    // the preview's part as preview_state() gives it.
    QString shown_state() const override;

    // A preview with the sliders as they stand (a held thumb where it is).
    void preview();

    QLabel* lblBrightness = nullptr;
    QScrollBar* scrBrightness = nullptr;
    QLabel* lblContrast = nullptr;
    QScrollBar* scrContrast = nullptr;
    QCheckBox* chkDelayedPreview = nullptr;
    QCheckBox* chkRealTimePreview = nullptr;

private:
    void Form_Load();
    // A slider's event: dragging while its thumb is held, else its value
    // settled.
    void slider_event(QScrollBar* bar, QLabel* label, const QString& prefix, bool dragging);
    void check_click(QCheckBox* clicked, QCheckBox* other);
    void set_caption(QLabel* label, const QString& text);
};
