/*
 * Shows the single letter-paper warning and leads on to the printer dialog once a button has
 * closed it. form() creates and loads the dialog on demand and g_nag_form keeps hold of it. Both
 * buttons end in Unload, which lets go of the dialog and opens the printer dialog when no preview
 * is open; only OK stores the check box in the settings.
 */
#include "covers/ui/frm_nag.h"

#include "app/guarded.h"
#include "app/language.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/ui/frm_print.h"
#include "app/main_window_host.h"
#include "platform/gui/place.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Empties itself when the dialog is destroyed, for instance together with its parent, so form()
// then makes a new one.
QPointer<frm_nag> g_nag_form;

}  // namespace

frm_nag::frm_nag(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_nag"));
    setWindowTitle(QStringLiteral("8 1/2 x 11 Paper"));
    // A fixed dialog border without a close box: one of the buttons answers.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips::to_px_qround(6030), twips::to_px_qround(2205));
    move(twips::to_px_qround(2760), twips::to_px_qround(3750));

    lbl_nag = new QLabel(this);
    lbl_nag->setObjectName(QStringLiteral("lbl_nag"));
    lbl_nag->setTextFormat(Qt::PlainText);
    lbl_nag->setWordWrap(true);
    lbl_nag->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lbl_nag, 240, 120, 4335, 1575);
    chk_nag = new QCheckBox(QStringLiteral("Do not show this Warning anymore"), this);
    chk_nag->setObjectName(QStringLiteral("chk_nag"));
    place(chk_nag, 360, 1800, 5055, 375);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    place(OKButton, 4680, 120, 1215, 375);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    place(CancelButton, 4680, 600, 1215, 375);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

frm_nag& frm_nag::form()
{
    if (!g_nag_form) {
        auto* warning = new frm_nag(main_host().dialog_owner());
        g_nag_form = warning;
        warning->Load();
    }
    return *g_nag_form;
}

frm_nag* frm_nag::loaded_form()
{
    return g_nag_form.data();
}

void frm_nag::Load()
{
    setWindowTitle(get_text(QStringLiteral("22601")));
    CancelButton->setText(get_text(QStringLiteral("22607")));
    OKButton->setText(get_text(QStringLiteral("22606")));
    // The last three texts are joined with nothing between them, so any space between the
    // sentences has to come with the texts.
    lbl_nag->setText(get_text(QStringLiteral("22602")) + QStringLiteral("\r\n\r\n") +
                     get_text(QStringLiteral("22603")) + get_text(QStringLiteral("22604")) +
                     get_text(QStringLiteral("22605")));
}

void frm_nag::show_warning()
{
    show();
    raise();
    activateWindow();
    setFocus();
    scripted_dialogs::answer(QStringLiteral("nag"), *this);
}

void frm_nag::OKButton_Click()
{
    // The box is stored in either state, so OK with a clear box writes false.
    settings.No_8x11_Nag = chk_nag->isChecked();
    Unload();
}

void frm_nag::CancelButton_Click()
{
    // Cancel leaves the setting as it was, but Unload still leads on to the printer dialog.
    Unload();
}

void frm_nag::reject()
{
    // Escape answers nothing: the warning has no close box either.
}

void frm_nag::Unload()
{
    // The object lives on until the event loop deletes it. Emptying the pointer now makes a form()
    // call in the meantime create a new warning instead of returning the closing one.
    if (g_nag_form == this)
        g_nag_form = nullptr;
    hide();
    // Not deleted at once, because this runs inside the clicked signal of a button the dialog
    // owns.
    deleteLater();
    // The warning was read before the printer dialog; now the dialog
    // follows it (not modal), unless the preview is what is open.
    if (!previewing)
        guarded("show print dialog", [] { frm_print::form().show_modeless(); });
}
