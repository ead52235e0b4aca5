/*
 * Answers the printer dialog and the letter-paper warning from the test script in place of a user.
 * add_cover_dialogs() ties a handler to each dialog kind; the handler logs what the window shows,
 * takes the next queued answer, sets the controls and presses a button. The press comes last, so
 * the controls already hold the scripted choice by then.
 */
#include "scripted/cover_dialogs.h"

#include "covers/ui/frm_nag.h"
#include "covers/ui/frm_print.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/test_mode.h"
#include "scripted/window_clicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace scripted {

namespace {

void log_print_dialog(const frm_print& dialog)
{
    QStringList printers;
    for (int row = 0; row < dialog.lst_printers->count(); ++row)
        printers << dialog.lst_printers->item(row)->text();
    // Null when no row is current; the log then has an empty printer name.
    const QListWidgetItem* current = dialog.lst_printers->currentItem();
    test_mode::log(QStringLiteral("print-dialog"),
                   dialog.caption() + QStringLiteral(" | printers: ") + printers.join(QStringLiteral(", ")) +
                       QStringLiteral(" | printer: ") + (current ? current->text() : QString()) +
                       QStringLiteral(" | quality: ") + dialog.cmb_quality->currentText() +
                       QStringLiteral(" | copies: ") + dialog.txt_copies->text() +
                       (dialog.txt_copies->isReadOnly() ? QStringLiteral(" (locked)") : QString()) +
                       QStringLiteral(" | button: ") + dialog.cmd_print->text());
    // The faces the printer list and a label are drawn in, as the window
    // system resolves them.
    const auto face = [](const QWidget* w) {
        // QFontInfo tells the font really used, which can differ from the one the widget asked
        // for.
        const QFontInfo f(w->font());
        // Cuts a foundry suffix: "Helvetica [Adobe]" is logged as "Helvetica".
        return f.family().section(QStringLiteral(" ["), 0, 0) + QLatin1Char(' ') + QString::number(f.pointSizeF()) +
               (f.bold() ? QStringLiteral(" bold") : QString());
    };
    test_mode::log(QStringLiteral("print-dialog-faces"), QStringLiteral("list=") + face(dialog.lst_printers) +
                                                             QStringLiteral(" | label=") +
                                                             face(dialog.lbl_destination));
}

// "print_dialog:" cancel, print (or none), or a printer's name (the last of
// that name selected, then Print).
void answer_print_dialog(frm_print& dialog)
{
    log_print_dialog(dialog);
    const QString answer = test_mode::next_answer(QStringLiteral("print_dialog")).value_or(QString()).trimmed();
    // Returns before the grab line is asked for, so a cancelled dialog leaves a
    // "print_dialog_grab:" answer in place for a later one.
    if (answer.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0) {
        press_in(dialog, QStringLiteral("cmd_cancel"));
        return;
    }
    if (!answer.isEmpty() && answer.compare(QLatin1String("print"), Qt::CaseInsensitive) != 0) {
        // Case counts here, though not for the two command words: "laserjet" does not find
        // "LaserJet".
        const QList<QListWidgetItem*> rows =
            dialog.lst_printers->findItems(answer, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (rows.isEmpty()) {
            // An unknown name is only logged; Print is still pressed below, with the selection as
            // it stood.
            test_mode::log(QStringLiteral("print-dialog"), QStringLiteral("no printer named ") + answer);
        } else {
            // The later of two equal names, as a print selects it.
            dialog.lst_printers->setCurrentItem(rows.last());
        }
    }
    if (const std::optional<QString> file = test_mode::next_answer(QStringLiteral("print_dialog_grab"))) {
        // Lets pending events run first, so the picture shows the printer just selected.
        QCoreApplication::processEvents();
        dialog.grab().save(file->trimmed());
    }
    press_in(dialog, QStringLiteral("cmd_print"));
}

// "nag:" ok or cancel, "+never" ticking the box first (none: OK).
void answer_nag(frm_nag& warning)
{
    test_mode::log(QStringLiteral("nag"), warning.lbl_nag->text());
    const QString answer =
        test_mode::next_answer(QStringLiteral("nag")).value_or(QStringLiteral("ok")).trimmed().toLower();
    // "OK+Never" arrives as "ok" and "never". The box word counts in any place, but "cancel" only
    // as the first part: "never+cancel" ticks the box and presses OK.
    const QStringList parts = answer.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (parts.contains(QLatin1String("never")))
        warning.chk_nag->setChecked(true);
    if (parts.value(0) == QLatin1String("cancel"))
        press_in(warning, QStringLiteral("CancelButton"));
    else
        press_in(warning, QStringLiteral("OKButton"));
}

}  // namespace

void add_cover_dialogs()
{
    // The dialog shown after the letter-paper warning is answered as the
    // modal one is.
    scripted_dialogs::install_for<frm_print>(QStringLiteral("print_dialog"), answer_print_dialog);
    // Both kinds share one handler and so draw on the same queue of "print_dialog:" lines, in the
    // order the dialogs appear.
    scripted_dialogs::install_for<frm_print>(QStringLiteral("print_dialog_modeless"), answer_print_dialog);
    scripted_dialogs::install_for<frm_nag>(QStringLiteral("nag"), answer_nag);
}

}  // namespace scripted
