#include "support/real_file_dialog.h"

#include "support/event_wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// How often the driver looks for a dialog or a box: each look is cheap, and
// the dialog's own event loop runs between two looks.
constexpr int k_look_ms = 5;

QPushButton* button_of(QFileDialog* dialog, QDialogButtonBox::ButtonRole role)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return nullptr;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

// Arrow keys on the box, as a user picks with the keyboard: each step
// activates its entry, which is what makes the dialog take the filter (a
// plain setCurrentIndex would change only the text shown).
bool pick_entry(QComboBox* combo, int index)
{
    while (combo->currentIndex() != index) {
        const int before = combo->currentIndex();
        const int key = before < index ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(combo, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(combo, &release);
        if (combo->currentIndex() == before)
            return false;
    }
    return true;
}

}  // namespace

RealFileDialogDriver::RealFileDialogDriver()
{
    connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
    m_timer.start(k_look_ms);
}

bool RealFileDialogDriver::all_taken() const
{
    return m_turns.isEmpty() && (!m_current || !m_current->isVisible());
}

bool RealFileDialogDriver::wait_all_taken(int timeout_ms)
{
    return run_events_until([this] { return all_taken(); }, timeout_ms);
}

void RealFileDialogDriver::look()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible()) {
            m_boxes << box->text();
            box->done(box_answer);
            return;
        }
    }
    if (m_current && m_current->isVisible()) {
        if (!m_pressed)
            return;  // the press is still queued
        // Qt kept the dialog open after the press: it refused the name.
        if (m_turns.isEmpty())
            give_up(m_current, QStringLiteral("\"%1\" still open after its last turn").arg(m_current->windowTitle()));
        else
            take_turn(m_current);
        return;
    }
    for (QWidget* w : windows) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        if (m_turns.isEmpty()) {
            give_up(dialog, QStringLiteral("\"%1\" shown with no turn queued").arg(dialog->windowTitle()));
            return;
        }
        take_turn(dialog);
        return;
    }
}

void RealFileDialogDriver::take_turn(QFileDialog* dialog)
{
    const FileDialogTurn turn = m_turns.takeFirst();
    m_current = dialog;
    m_pressed = false;

    SeenFileDialog seen;
    seen.title = dialog->windowTitle();
    seen.accept_mode = dialog->acceptMode();
    seen.file_mode = dialog->fileMode();
    seen.asked_native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.confirms_replace = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    seen.directory = dialog->directory().absolutePath();
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (combo)
        for (int i = 0; i < combo->count(); ++i)
            seen.filters << combo->itemText(i);
    seen.filter_shown = dialog->selectedNameFilter();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    seen.name_shown = edit ? edit->text() : QString();
    seen.suffix_shown = dialog->defaultSuffix();
    m_seen.append(seen);

    QPushButton* button = nullptr;
    if (turn.cancel) {
        button = button_of(dialog, QDialogButtonBox::RejectRole);
    } else {
        if (!turn.filter.isEmpty()) {
            int index = -1;
            for (int i = 0; combo && i < combo->count() && index < 0; ++i)
                if (combo->itemText(i).simplified() == turn.filter.simplified())
                    index = i;
            if (index < 0 || !pick_entry(combo, index)) {
                give_up(dialog, QStringLiteral("\"%1\" offers no file type \"%2\" (it offers: %3)")
                                    .arg(seen.title, turn.filter, seen.filters.join(QStringLiteral(" | "))));
                return;
            }
        }
        if (!turn.name.isEmpty()) {
            if (!edit) {
                give_up(dialog, QStringLiteral("\"%1\" has no file-name box").arg(seen.title));
                return;
            }
            // Into the box as a user clicks it and types: with the focus
            // there, the dialog lets go of the file it had selected in its
            // list (a start name, a file clicked), which would otherwise
            // win over the typed name.
            dialog->activateWindow();
            QApplication::setActiveWindow(dialog);
            edit->setFocus(Qt::MouseFocusReason);
            if (!edit->hasFocus()) {
                give_up(dialog, QStringLiteral("\"%1\": the file-name box takes no focus").arg(seen.title));
                return;
            }
            edit->setText(turn.name);
        }
        button = button_of(dialog, QDialogButtonBox::AcceptRole);
        if (button && !button->isEnabled()) {
            give_up(dialog, QStringLiteral("\"%1\": the %2 button is disabled with the name \"%3\"")
                                .arg(seen.title, button->text(), edit ? edit->text() : QString()));
            return;
        }
    }
    if (!button) {
        give_up(dialog, QStringLiteral("\"%1\" has no button to press").arg(seen.title));
        return;
    }
    m_seen.last().filter_at_accept = dialog->selectedNameFilter();
    m_seen.last().suffix_at_accept = dialog->defaultSuffix();
    if (!turn.grab_to.isEmpty() && !dialog->grab().save(turn.grab_to, "PNG"))
        m_problems << QStringLiteral("\"%1\" could not be saved as a picture to %2").arg(seen.title, turn.grab_to);
    // Queued: a message box that the press puts up runs its own event loop,
    // which must not sit inside this timer's call (the timer would stop
    // until the box closed, and the box would never be answered).
    QPointer<QPushButton> pressed(button);
    QMetaObject::invokeMethod(
        this,
        [this, pressed] {
        if (pressed)
            pressed->click();
        m_pressed = true;
        },
        Qt::QueuedConnection);
}

void RealFileDialogDriver::give_up(QFileDialog* dialog, const QString& problem)
{
    m_problems << problem;
    m_current = dialog;
    m_pressed = true;
    dialog->reject();
}
