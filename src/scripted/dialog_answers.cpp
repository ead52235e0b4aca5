/*
 * Lets script commands answer the Qt dialog that is currently waiting, through its own widgets.
 * Each command text is cut down to its argument, shown_dialog() finds the dialog by type, and the
 * matching function fills in the text and clicks the real button. Each path through those
 * functions logs an "answered" line before it presses or rejects, so the log keeps its order even
 * when the press opens a further dialog. No state is kept between commands; the dialog is looked
 * up anew each time.
 */
#include "scripted/dialog_answers.h"

#include "scripted/script_verbs.h"
#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace dialog_answers {
namespace {

void answered(const QString& what)
{
    test_mode::log(QStringLiteral("answered"), what);
}

// The shown dialog of that type a user answers now: the modal one when it
// is of that type, else the last shown one there is.
template <typename Dialog>
Dialog* shown_dialog()
{
    if (auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget()); modal && modal->isVisible())
        return modal;
    Dialog* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            found = d;
    return found;
}

// Finds the button by its role and not its label, so the caption may differ from dialog to dialog.
// The first match wins; null means that no button box under the dialog has that role, which
// callers must check.
QAbstractButton* button_with_role(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role)
                return b;
    return nullptr;
}

QString without_mnemonic(QString text)
{
    // A doubled "&" stands for a literal one, so it is parked as character 1 while the single
    // marks are removed: "Save && &Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

void answer_file_dialog(const QString& name)
{
    QFileDialog* dialog = shown_dialog<QFileDialog>();
    if (!dialog) {
        answered(QStringLiteral("none"));
        return;
    }
    const auto refuse = [&](const QString& why) {
        answered(QStringLiteral("refused file-dialog %1: %2").arg(name, why));
        dialog->reject();
    };
    // This is the object name of the box inside Qt's own file dialog widget; when no such visible
    // child exists, the command is refused rather than left waiting.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || !edit->isVisible()) {
        refuse(QStringLiteral("no file-name box"));
        return;
    }
    // Into the box as a user clicks it and types: with the focus there the
    // dialog lets go of a file selected in its list, which would otherwise
    // win over the typed name.
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    edit->setFocus(Qt::MouseFocusReason);
    edit->setText(name);
    // The button is looked at only after the text is in, because the file dialog enables or
    // disables it according to the typed name.
    QAbstractButton* accept = button_with_role(dialog, QDialogButtonBox::AcceptRole);
    if (!accept || !accept->isEnabled()) {
        refuse(accept ? QStringLiteral("the %1 button is disabled").arg(without_mnemonic(accept->text()))
                      : QStringLiteral("no button to accept"));
        return;
    }
    answered(QStringLiteral("file-dialog ") + name);
    accept->click();
}

void cancel_file_dialog()
{
    QFileDialog* dialog = shown_dialog<QFileDialog>();
    if (!dialog) {
        answered(QStringLiteral("none"));
        return;
    }
    answered(QStringLiteral("file-dialog cancelled"));
    if (QAbstractButton* cancel = button_with_role(dialog, QDialogButtonBox::RejectRole))
        cancel->click();
    else
        dialog->reject();
}

void answer_message(const QString& text)
{
    if (QMessageBox* box = shown_dialog<QMessageBox>()) {
        for (QAbstractButton* b : box->buttons()) {
            // The comparison is exact and case-sensitive. The function returns straight after the
            // click, since the box and its button list may no longer be valid; a box without a
            // match falls through to "none".
            if (b->isVisible() && b->isEnabled() && without_mnemonic(b->text()) == text) {
                answered(QStringLiteral("message ") + text);
                b->click();
                return;
            }
        }
    }
    answered(QStringLiteral("none"));
}

void answer_input(const QString& text)
{
    QInputDialog* dialog = shown_dialog<QInputDialog>();
    // A missing dialog gives a null button, so the one test below covers no dialog, no accept
    // button and a disabled one.
    QAbstractButton* ok = dialog ? button_with_role(dialog, QDialogButtonBox::AcceptRole) : nullptr;
    if (!ok || !ok->isEnabled()) {
        answered(QStringLiteral("none"));
        return;
    }
    dialog->setTextValue(text);
    answered(QStringLiteral("input ") + text);
    ok->click();
}

// The rest of the command after the verb's name, blanks included.
QString argument(const QString& command)
{
    // For "answer-file-dialog my file.png" the first blank is at 18, so the result is "my
    // file.png" from position 19. A verb alone gives an empty string.
    const QString trimmed = command.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : trimmed.mid(blank + 1);
}

}  // namespace

void register_verbs()
{
    // The handlers that need text use the whole command and ignore the word list, so that blanks
    // inside a name or caption survive.
    script_verbs::add_verb(QStringLiteral("answer-file-dialog"),
                           [](const QStringList&, const QString& command) { answer_file_dialog(argument(command)); });
    script_verbs::add_verb(QStringLiteral("cancel-file-dialog"),
                           [](const QStringList&, const QString&) { cancel_file_dialog(); });
    script_verbs::add_verb(QStringLiteral("answer-message"),
                           [](const QStringList&, const QString& command) { answer_message(argument(command)); });
    script_verbs::add_verb(QStringLiteral("answer-input"),
                           [](const QStringList&, const QString& command) { answer_input(argument(command)); });
}

}  // namespace dialog_answers
