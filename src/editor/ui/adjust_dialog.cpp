/*
 * Carries a modal adjustment from opening to closing. run makes the dialog, copies the target's
 * picture into the full-size component and then calls Setup; that order matters, because
 * make_preview derives its reduced copy from the full-size one. Apply ends in finish_apply and
 * Cancel in btnCancel_Click, and both close through unload, which acts once and reports m_applied
 * as the dialog's result.
 */
#include "editor/ui/adjust_dialog.h"

#include "app/main_window_host.h"
#include "editor/adjust_rules.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_windows.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include <cstdlib>

namespace {

// The preview resize's method: a triangle filter.
constexpr int k_preview_method = 4;

}  // namespace

AdjustDialog::AdjustDialog(QWidget* parent, const QString& kind, int inner_width, int inner_height)
    : QDialog(parent), m_kind(kind), m_component(image_adjust::make_component())
{
    // A fixed tool window: a caption without a close box, no task bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The design sizes are twips, 15 to the pixel, so an inner width of 3000 becomes 200 pixels.
    setFixedSize(twips::to_px_qround(inner_width), twips::to_px_qround(inner_height));
    setModal(true);
    // The controls' design sizes are for the dialogs' small font.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    picPreview = new QLabel(this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    btnApply = new QPushButton(this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnApply->setAutoDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog are auto-default unless told otherwise; with it off here, Enter
    // still means Apply while Cancel has the focus.
    btnCancel->setAutoDefault(false);
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApply_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

AdjustDialog::~AdjustDialog() = default;

// Replaces the base class's handling so that Escape runs the same path as the Cancel button.
// unload ends in done, which does not call reject, so this does not recurse.
void AdjustDialog::reject()
{
    btnCancel_Click();
}

void AdjustDialog::btnCancel_Click()
{
    hide();
    unload();
}

void AdjustDialog::unload()
{
    // The first call decides the result; a later one, such as a Cancel after Apply, changes
    // nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    release_preview();
    hide();
    // done ends the modal loop with the result, so m_applied has to be set before unload is
    // called, as finish_apply does.
    if (isModal())
        done(m_applied ? QDialog::Accepted : QDialog::Rejected);
}

QScrollBar* AdjustDialog::make_slider(const char* name, int minimum, int maximum, int value)
{
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    // The value settles when the thumb is let go; while it is held only
    // the thumb's position moves.
    bar->setTracking(false);
    return bar;
}

void AdjustDialog::make_preview(int side, int left, int right, int top, int bottom)
{
    m_preview = image_adjust::make_component();
    m_preview->import_from(ImgX());
    const QSize args = adjust_rules::preview_resize_arguments(QSize(ImgX().width(), ImgX().height()), side);
    m_preview->resize(args.width(), args.height(), k_preview_method);
    // Shown before the place is worked out, because centred_place needs the size that show_preview
    // stores in m_shown.
    show_preview(m_preview->export_picture());
    const QPoint at = adjust_rules::centred_place(m_shown.size(), left, right, top, bottom);
    picPreview->move(twips::to_px_qround(at.x()), twips::to_px_qround(at.y()));
    // Under the other controls, should a tall picture reach them.
    picPreview->lower();
}

void AdjustDialog::show_preview(const QImage& picture)
{
    m_shown = picture;
    if (picture.isNull()) {
        picPreview->clear();
        return;
    }
    picPreview->setPixmap(QPixmap::fromImage(picture));
    // The box takes the picture's size but keeps its top left; make_preview is what moves it.
    picPreview->resize(picture.size());
}

void AdjustDialog::clear_preview()
{
    m_shown = QImage();
    picPreview->clear();
}

void AdjustDialog::release_preview()
{
    // Frees the component alone: the picture last shown stays in m_shown and in the box.
    m_preview.reset();
}

void AdjustDialog::finish_apply(bool ran)
{
    // Set for a refused operation too, so the dialog then also closes as accepted.
    m_applied = true;
    // The pointer turns null if the image window was destroyed meanwhile; the result is then
    // dropped and the dialog just unloads.
    if (frm_img_tool* w = m_window.data()) {
        current_image_window() = w;
        w->setFocus();
        if (ran)
            image_adjust::put_back(*w, ImgX().export_picture());
        else
            image_adjust::report_refusal(ImgX());
    }
    unload();
}

QString AdjustDialog::preview_state() const
{
    if (m_shown.isNull())
        return QStringLiteral("preview empty");
    // Integer halves pick the centre pixel: a 101 x 50 preview is read at (50, 25).
    const QRgb c = m_shown.pixel(m_shown.width() / 2, m_shown.height() / 2);
    return QStringLiteral("preview %1 %2 %3x%4 | centre %5 %6 %7")
        .arg(picPreview->x())
        .arg(picPreview->y())
        .arg(m_shown.width())
        .arg(m_shown.height())
        .arg(qRed(c))
        .arg(qGreen(c))
        .arg(qBlue(c));
}

namespace adjust_dialog {

void run(const std::function<std::unique_ptr<AdjustDialog>(QWidget* owner)>& make)
{
    // The view is redrawn after the dialog even when Apply put a picture in.
    image_adjust::run_dialog_command([&](frm_img_tool& target) {
        // Owned here, so the dialog and both its components are gone when the command returns.
        const std::unique_ptr<AdjustDialog> dialog = make(main_host().dialog_owner());
        dialog->ImgX().import_picture(target.doc.picture, QStringLiteral("No Undo"));
        dialog->Setup(&target);
        run_dialog(*dialog, dialog->script_kind());
        // Left open by its answer: as Cancel.
        if (dialog->isVisible())
            dialog->btnCancel_Click();
        return false;
    });
}

}  // namespace adjust_dialog
