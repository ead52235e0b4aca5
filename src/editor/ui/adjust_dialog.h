#pragma once
// What the brightness and colorize dialogs share: a fixed tool window
// without a close box, out of the task bar and centred on its owner; its own
// imaging component holding the full-size copy of the window's picture;
// a second component with the reduced copy the previews run on, shown in
// the preview box; Apply (Enter) and Cancel (Escape); and the command that
// opens such a dialog over the active image window.
//
// The dialogs are laid out in twips (15 to the pixel); the outer size of
// their design is their inner area here, the window system adding its
// frame outside it.

#include "editor/imaging/component.h"
#include "platform/gui/window_view.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollBar;
class frm_img_tool;

class AdjustDialog : public QDialog, public WindowView {
    Q_OBJECT
public:
    // The dialog's own component (the full-size copy of the picture).
    imaging::Component& ImgX() { return *m_component; }
    // The reduced copy's component; nullptr before Setup and once released.
    imaging::Component* preview_image() const { return m_preview.get(); }
    // The picture the preview box shows; null when it is empty.
    QImage preview_picture() const { return m_shown; }

    // Keeps the image window the result goes back to and builds the
    // preview from the full-size copy.
    virtual void Setup(frm_img_tool* window) = 0;
    virtual void btnApply_Click() = 0;
    // Hides and unloads the dialog; the picture stays as it was.
    void btnCancel_Click();
    // True once Apply ran.
    bool applied() const { return m_applied; }

    // The dialog's kind ("brightness", "colorize"), as the dialogs' seam
    // (platform/gui/scripted_dialogs.h) and the scripted log name it.
    QString script_kind() const { return m_kind; }

    // Escape and the window system's close: Cancel.
    void reject() override;

    ~AdjustDialog() override;

    QLabel* picPreview = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // inner_width x inner_height twips; kind as script_kind() gives it.
    AdjustDialog(QWidget* parent, const QString& kind, int inner_width, int inner_height);

    // A horizontal slider of the dialog from minimum to maximum, at value;
    // its value settles when the thumb is let go.
    QScrollBar* make_slider(const char* name, int minimum, int maximum, int value);

    // The reduced copy made from the full-size copy for a preview side,
    // shown in the preview box, the box centred between left and right,
    // top and bottom (twips).
    void make_preview(int side, int left, int right, int top, int bottom);
    // The preview box takes a picture (at its own size) or is emptied.
    void show_preview(const QImage& picture);
    void clear_preview();
    // The reduced copy let go.
    void release_preview();
    // Apply's common end: the window focused and made current, the undo
    // copy taken and the result put in when the operation ran (a refused
    // one told instead), the dialog unloaded.
    void finish_apply(bool ran);
    // The preview box's part of the state: "preview X Y WxH | centre R G B"
    // (pixels within the dialog) or "preview empty".
    QString preview_state() const;

    QPointer<frm_img_tool> m_window;

private:
    void unload();

    QString m_kind;
    std::unique_ptr<imaging::Component> m_component;
    std::unique_ptr<imaging::Component> m_preview;
    QImage m_shown;
    bool m_applied = false;
    bool m_unloaded = false;
};

namespace adjust_dialog {

// Runs the command of an adjustment dialog over the active image window:
// none (or one without a picture) changes nothing. Otherwise the current
// tool remembered and the move tool made current, the picture copied into
// the dialog's component, Setup, the dialog shown modal (or handed to the
// answer installed for its kind), then the view redrawn at the window's zoom
// and the remembered tool made current again.
void run(const std::function<std::unique_ptr<AdjustDialog>(QWidget* owner)>& make);

}  // namespace adjust_dialog
