/*
 * Drives the editor's modal dialogs from a test script. add_editor_dialogs() ties an answer
 * function to each dialog kind; when run, that function logs the dialog's state, fetches the next
 * answer of its kind from test_mode and turns it into clicks and typed text on the real controls.
 * Most of them repeat this while the dialog stays open, and running out of answers leads to
 * Cancel, so a short script cannot leave a loop spinning. The scanner chooser differs: it takes a
 * single answer, and none means OK.
 */
#include "scripted/editor_dialogs.h"

#include "editor/ui/adjust_dialog.h"
#include "editor/ui/frm_img_color.h"
#include "editor/ui/frm_img_new.h"
#include "editor/ui/frm_imgx_border.h"
#include "editor/ui/frm_imgx_dialog.h"
#include "editor/ui/frm_imgx_resize.h"
#include "editor/ui/frm_imgx_rotate.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/text_widths.h"
#include "platform/test_mode.h"
#include "scripted/widget_verbs.h"
#include "scripted/window_clicks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdlib>
#include <optional>
#include <vector>

namespace scripted {

namespace {

// A "dialog_widths: STEP" answer walks the shown windows for texts wider
// than their place (the dialog just shown among them).
void report_widths_if_asked()
{
    if (const std::optional<QString> step = test_mode::next_answer(QStringLiteral("dialog_widths")))
        report_text_widths(step->trimmed());
}

// A "KIND_grab: FILE" answer: the dialog's picture as first shown.
void grab_if_asked(QWidget& dialog, const QString& kind)
{
    // The key is built from the kind, so "resize" reads "resize_grab". Without such an answer no
    // picture is taken.
    if (const std::optional<QString> file = test_mode::next_answer(kind + QStringLiteral("_grab")))
        dialog.grab().save(file->trimmed());
}

// Gives null for a row outside the array, including a negative one, so the callers' conditions can
// reject a bad row number from the script without indexing past the end.
template <class T>
T* element(const std::vector<T*>& array, int index)
{
    return index >= 0 && index < static_cast<int>(array.size()) ? array[static_cast<size_t>(index)] : nullptr;
}

// "imgx_dialog:" ok, close, cancel, set N TEXT, tick N, untick N, color N
// (none left: Cancel).
void answer_parameters(frm_imgX_dialog& dialog)
{
    grab_if_asked(dialog, QStringLiteral("imgx_dialog"));
    while (!dialog.unloaded()) {
        test_mode::log(QStringLiteral("imgx-dialog"), dialog.shown_state());
        // With no answer left this is an empty string, whose verb is empty too; it reaches the
        // last branch below and presses Cancel without logging a complaint.
        const QString answer = test_mode::next_answer(QStringLiteral("imgx_dialog")).value_or(QString()).trimmed();
        const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = words.value(0).toLower();
        // A missing or non-numeric row becomes 0, so "tick" alone acts on row 0.
        const int row = words.value(1).toInt();
        if (verb == QLatin1String("ok")) {
            press_in(dialog, QStringLiteral("cmdOK"));
        } else if (verb == QLatin1String("close")) {
            dialog.close();
        } else if (verb == QLatin1String("set") && element(dialog.txtText, row)) {
            // Everything from the third word on is the text: "set 1 Old paper" puts "Old paper"
            // into row 1, and "set 1" empties that row's box.
            element(dialog.txtText, row)->setText(answer.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty));
        } else if ((verb == QLatin1String("tick") || verb == QLatin1String("untick")) &&
                   element(dialog.chkCheck, row)) {
            QCheckBox* box = element(dialog.chkCheck, row);
            // A click toggles the box, so it is made only when the state differs from the wanted
            // one; "tick" on a ticked box changes nothing.
            if (box->isChecked() != (verb == QLatin1String("tick")))
                box->click();
        } else if (verb == QLatin1String("color") && element(dialog.cmdColor, row)) {
            element(dialog.cmdColor, row)->click();
        } else {
            // An unknown verb and a row that does not exist both end here: the answer is logged,
            // then the dialog is cancelled, so a mistyped line ends the dialog instead of being
            // passed over.
            if (!answer.isEmpty() && verb != QLatin1String("cancel"))
                test_mode::log(QStringLiteral("imgx-dialog"), QStringLiteral("no such answer: ") + answer);
            press_in(dialog, QStringLiteral("cmdCancel"));
        }
    }
}

// One "resize:" action on the open dialog (frm_imgx_resize.h lists them).
void resize_action(frm_imgX_resize& dialog, const QString& answer)
{
    const QString verb = answer.section(QLatin1Char(' '), 0, 0);
    const QString rest = answer.section(QLatin1Char(' '), 1);
    const auto type_into = [&](QLineEdit* box) {
        // setText() would work on a disabled box as well, which a user could not do, so this case
        // is logged and the text left alone.
        if (!box->isEnabled()) {
            test_mode::log(QStringLiteral("resize"), box->objectName() + QStringLiteral(" is disabled"));
            return;
        }
        // A click into the box first, as a user's.
        click_at(box, box->rect());
        box->setText(rest);
    };
    if (verb == QLatin1String("percent")) {
        dialog.opt_type[0]->click();
        dialog.txt_percent->setText(rest);
    } else if (verb == QLatin1String("pixels")) {
        dialog.opt_type[1]->click();
    } else if (verb == QLatin1String("width")) {
        type_into(dialog.txt_width);
    } else if (verb == QLatin1String("height")) {
        type_into(dialog.txt_height);
    } else if (verb == QLatin1String("ratio")) {
        // Any word other than "on" clears the box.
        dialog.chk_ratio->setChecked(rest == QLatin1String("on"));
    } else if (verb == QLatin1String("spin")) {
        // The upper arrow of a vertical scroll bar lowers its value, hence "up" is the Sub step.
        // Any other word counts as down.
        dialog.VScroll1->triggerAction(rest == QLatin1String("up") ? QAbstractSlider::SliderSingleStepSub
                                                                   : QAbstractSlider::SliderSingleStepAdd);
    } else if (verb == QLatin1String("method")) {
        // Text that is not a number becomes 0 and so picks the first entry.
        dialog.cmb_method->setCurrentIndex(rest.toInt());
    } else if (verb == QLatin1String("grab")) {
        dialog.grab().save(rest);
    } else if (verb == QLatin1String("ok")) {
        dialog.cmd_resize[1]->click();
    } else if (verb == QLatin1String("close")) {
        dialog.close();
    } else {
        // cmd_resize[0] is pressed for "cancel" and for an unknown action, the latter logged
        // first; cmd_resize[1] is the one for "ok".
        if (verb != QLatin1String("cancel"))
            test_mode::log(QStringLiteral("resize"), QStringLiteral("no action ") + answer);
        dialog.cmd_resize[0]->click();
    }
}

void answer_resize(frm_imgX_resize& dialog)
{
    // An action may close the dialog and also destroy it. The pointer turns null in that case, and
    // it must be tested before the reference is used, so the order of the loop's condition
    // matters. The other answer functions with such a pointer rely on the same order.
    QPointer<frm_imgX_resize> alive(&dialog);
    grab_if_asked(dialog, QStringLiteral("resize"));
    while (alive && dialog.isVisible()) {
        test_mode::log(QStringLiteral("resize"), dialog.shown_state());
        const QString answer = test_mode::next_answer(QStringLiteral("resize")).value_or(QString()).trimmed();
        // The empty answer is turned into "cancel" here, so that resize_action() does not log it
        // as an unknown action.
        resize_action(dialog, answer.isEmpty() ? QStringLiteral("cancel") : answer);
    }
}

// "rotate:" left, half, right, angle N, grab FILE, ok, cancel.
void answer_rotate(frm_imgX_rotate& dialog)
{
    QPointer<frm_imgX_rotate> alive(&dialog);
    // No event loop runs meanwhile: the script's next command waits for
    // this one.
    grab_if_asked(dialog, QStringLiteral("rotate"));
    while (alive && dialog.isVisible()) {
        test_mode::log(QStringLiteral("rotate"), dialog.shown_state());
        const QString answer = test_mode::next_answer(QStringLiteral("rotate")).value_or(QString()).trimmed();
        // Only the verb is lowered; the rest keeps its case, which matters for a file name after
        // "grab".
        const QString word = answer.section(QLatin1Char(' '), 0, 0).toLower();
        const QString rest = answer.section(QLatin1Char(' '), 1).trimmed();
        if (word == QLatin1String("left")) {
            dialog.cmd_direction[0]->click();
        } else if (word == QLatin1String("half")) {
            dialog.cmd_direction[1]->click();
        } else if (word == QLatin1String("right")) {
            dialog.cmd_direction[2]->click();
        } else if (word == QLatin1String("angle")) {
            dialog.txt_angle->setText(rest);
        } else if (word == QLatin1String("grab")) {
            dialog.grab().save(rest);
        } else if (word == QLatin1String("ok")) {
            dialog.cmd_rotate[1]->click();
        } else {
            // Running out of answers and "cancel" end the dialog quietly; other unknown words are
            // logged before the same button is pressed.
            if (!answer.isEmpty() && word != QLatin1String("cancel"))
                test_mode::log(QStringLiteral("rotate"), QStringLiteral("no such answer: ") + answer);
            dialog.cmd_rotate[0]->click();
        }
    }
}

// "border:" a thickness as typed (then OK), grab FILE, cancel.
void answer_border(frm_imgX_border& dialog)
{
    QPointer<frm_imgX_border> alive(&dialog);
    grab_if_asked(dialog, QStringLiteral("border"));
    while (alive && dialog.isVisible()) {
        test_mode::log(QStringLiteral("border"), dialog.shown_state());
        // Kept as an optional because here an empty answer differs from none: an empty one is
        // typed into the box and confirmed, while a missing one cancels. If the dialog is still
        // open after OK, the loop logs its state and takes the next answer.
        const std::optional<QString> answer = test_mode::next_answer(QStringLiteral("border"));
        const QString trimmed = answer.value_or(QString()).trimmed();
        if (!answer || trimmed.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0) {
            // The word "cancel" is matched in any case, but "grab " is not, and it needs a blank
            // and a file after it; a bare "grab" is typed as a thickness.
            dialog.cmd_create[0]->click();
        } else if (trimmed.startsWith(QLatin1String("grab "))) {
            dialog.grab().save(trimmed.mid(5).trimmed());
        } else {
            // The text as typed, blanks and all.
            dialog.txt_thickness->setText(*answer);
            dialog.cmd_create[1]->click();
        }
    }
}

// One action on a slider dialog; false when it names no control.
bool adjust_action(AdjustDialog& dialog, const QStringList& words)
{
    // The verbs that need no slider are handled first, since everything after them treats the
    // second word as the object name of a scroll bar and fails when there is none.
    const QString verb = words.value(0);
    const QString name = words.value(1);
    if (verb == QLatin1String("apply")) {
        dialog.btnApply->click();
        return true;
    }
    if (verb == QLatin1String("cancel")) {
        dialog.btnCancel->click();
        return true;
    }
    if (verb == QLatin1String("grab")) {
        // The words were split at blanks and are joined again with single ones, so a run of blanks
        // in a file name shrinks to one.
        dialog.grab().save(words.mid(1).join(QLatin1Char(' ')));
        return true;
    }
    if (verb == QLatin1String("click")) {
        auto* button = dialog.findChild<QAbstractButton*>(name);
        if (!button)
            return false;
        button->click();
        return true;
    }
    auto* bar = dialog.findChild<QScrollBar*>(name);
    if (!bar)
        return false;
    const int n = words.value(2).toInt();
    if (verb == QLatin1String("set")) {
        bar->setValue(n);
    } else if (verb == QLatin1String("step") || verb == QLatin1String("page")) {
        const bool small = verb == QLatin1String("step");
        const auto action = small
                                ? (n < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd)
                                : (n < 0 ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        // The sign chooses the direction and the size the number of clicks: "step NAME -3"
        // triggers three single steps down, and 0 does nothing. Separate actions make the bar send
        // its signals for each step, as repeated clicks do.
        for (int i = 0; i < std::abs(n); ++i)
            bar->triggerAction(action);
    } else if (verb == QLatin1String("drag")) {
        // The slider must be down before it moves, so that Qt treats the move as a drag and emits
        // sliderMoved. It stays held after this action, which lets the script see the state in
        // mid-drag until "release" comes.
        bar->setSliderDown(true);
        bar->setSliderPosition(n);
    } else if (verb == QLatin1String("release")) {
        bar->setSliderDown(false);
    } else {
        return false;
    }
    return true;
}

// The slider dialogs ("brightness:", "colorize:"): apply, cancel, grab FILE,
// click BUTTON, set|step|page|drag BAR N, release BAR (none left: Cancel).
void answer_adjust(AdjustDialog& dialog)
{
    // One function serves both slider dialogs; the kind read here selects the answers and labels
    // the log. It is a copy, so it can still be used once the dialog has gone.
    const QString kind = dialog.script_kind();
    QPointer<AdjustDialog> alive(&dialog);
    grab_if_asked(dialog, kind);
    // The opening state is logged once here, and later states only after an action, so each action
    // gives one state line as long as the dialog stays open.
    test_mode::log(kind, dialog.shown_state());
    while (alive && dialog.isVisible()) {
        const QString answer = test_mode::next_answer(kind).value_or(QString()).trimmed();
        if (answer.isEmpty()) {
            press_in(dialog, QStringLiteral("btnCancel"));
            return;
        }
        const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An unknown verb with a valid slider name is reported in the same way as a missing
        // control. The loop then goes on, unlike in the dialogs where a wrong answer cancels.
        if (!adjust_action(dialog, words))
            test_mode::log(kind, QStringLiteral("no control ") + words.value(1));
        // Apply or Cancel may have closed the dialog during the action, so it is tested again
        // before its state is read.
        if (alive && dialog.isVisible())
            test_mode::log(kind, dialog.shown_state());
    }
}

// The order must match the dialog's Option1 buttons, because the position found here is used as
// the index there. The loop that reads it counts to 3, so a new entry needs that bound changed
// too.
const char* const k_new_image_options[] = {"White", "Foreground", "Background"};

// "new_image:" a cover type's name, "Custom W H OPTION", or cancel (none
// left: Cancel).
void answer_new_image(frm_img_new& dialog)
{
    QPointer<frm_img_new> alive(&dialog);
    grab_if_asked(dialog, QStringLiteral("new_image"));
    while (alive && dialog.isVisible()) {
        test_mode::log(QStringLiteral("new-image"), dialog.shown_state());
        const QString answer = test_mode::next_answer(QStringLiteral("new_image")).value_or(QString()).trimmed();
        if (answer.isEmpty() || answer.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0) {
            dialog.Command1[0]->click();
            return;
        }
        QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "Custom 300 200 Foreground" selects the Custom entry, types 300 and 200 and checks
        // Option1[1]. The words are matched with their case, and an unknown or missing option
        // leaves the dialog's own choice as it was.
        if (words.first() == QLatin1String("Custom")) {
            dialog.cmb_type->setCurrentIndex(dialog.cmb_type->findText(QStringLiteral("Custom")));
            dialog.txtWidth->setText(words.value(1));
            dialog.txtHeight->setText(words.value(2));
            for (int i = 0; i < 3; ++i)
                if (words.value(3) == QLatin1String(k_new_image_options[i]))
                    dialog.Option1[static_cast<size_t>(i)]->setChecked(true);
        } else {
            // The whole answer is looked up, so a cover type's name may contain blanks; it must
            // match an entry exactly, case included.
            const int at = dialog.cmb_type->findText(answer);
            // An unknown name cancels, since pressing OK would go on with whichever type was
            // selected before.
            if (at < 0) {
                test_mode::log(QStringLiteral("new-image"), QStringLiteral("no cover type named ") + answer);
                dialog.Command1[0]->click();
                return;
            }
            dialog.cmb_type->setCurrentIndex(at);
        }
        dialog.Command1[1]->click();
    }
}

void log_color_picker(const frm_img_color& picker)
{
    const QColor old = picker.old_color();
    // Both coordinates are logged 6 higher than ring() returns them: a ring at 10, 20 appears as
    // "ring 16 26".
    const QPointF ring = picker.ring();
    test_mode::log(QStringLiteral("color-picker"),
                   picker.title() + QStringLiteral(" | new ") + picker.rgb_text(0) + ' ' + picker.rgb_text(1) + ' ' +
                       picker.rgb_text(2) +
                       QStringLiteral(" | old %1 %2 %3").arg(old.red()).arg(old.green()).arg(old.blue()) +
                       QStringLiteral(" | hue row %1").arg(picker.hue_row()) +
                       QStringLiteral(" | ring %1 %2").arg(ring.x() + 6).arg(ring.y() + 6));
}

// "color_picker:" pick X Y, hue Y, then ok or cancel (none left: Cancel).
void answer_color_picker(frm_img_color& picker)
{
    log_color_picker(picker);
    // Only "pick" and "hue" with enough words go round again. Everything else leaves the loop:
    // "ok" presses button 1, while "cancel", no answer, an unknown verb or a "pick" lacking a
    // coordinate presses button 0.
    for (;;) {
        const QString answer = test_mode::next_answer(QStringLiteral("color_picker")).value_or(QString()).trimmed();
        const QStringList words = answer.split(' ', Qt::SkipEmptyParts);
        const QString verb = words.value(0).toLower();
        if (verb == QLatin1String("pick") && words.size() >= 3) {
            const double x = words[1].toDouble();
            const double y = words[2].toDouble();
            // Press and release at the same point make a plain click, without a drag between them.
            picker.ColorSel_MouseDown(x, y);
            picker.ColorSel_MouseUp(x, y);
            log_color_picker(picker);
            continue;
        }
        if (verb == QLatin1String("hue") && words.size() >= 2) {
            picker.ColorMap_MouseDown();
            picker.ColorMap_MouseUp(words[1].toDouble());
            log_color_picker(picker);
            continue;
        }
        // Unlike the other dialogs' pictures, this one is taken at the end, just before the
        // closing button, so it shows the picked colour. Pending events are run first to let
        // outstanding updates reach the widgets.
        if (const std::optional<QString> file = test_mode::next_answer(QStringLiteral("color_picker_grab"))) {
            QCoreApplication::processEvents();
            picker.grab().save(file->trimmed());
        }
        press_in(picker, QStringLiteral("Command1"), verb == QLatin1String("ok") ? 1 : 0);
        return;
    }
}

// The scanner chooser logs its devices and the selection, and takes
// "scan_source: NAME" (or "cancel"; nothing: OK on the selection).
void answer_scan_source(QDialog& dialog)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lst_sources"));
    QStringList names;
    // The names come from the items' user data and not from their visible text, and the script's
    // answer is compared with these. A missing list simply leaves the names empty.
    for (int i = 0; list && i < list->count(); ++i)
        names << list->item(i)->data(Qt::UserRole).toString();
    const QListWidgetItem* current = list ? list->currentItem() : nullptr;
    test_mode::log(QStringLiteral("scan-source"), names.join(QStringLiteral(", ")) + QStringLiteral(" | selected: ") +
                                                      (current ? current->data(Qt::UserRole).toString() : QString()));
    const QString answer = test_mode::next_answer(QStringLiteral("scan_source")).value_or(QString()).trimmed();
    if (answer.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0) {
        dialog.reject();
        return;
    }
    if (!answer.isEmpty()) {
        const qsizetype at = names.indexOf(answer);
        if (at < 0) {
            test_mode::log(QStringLiteral("scan-source"), QStringLiteral("no scanner named ") + answer);
            dialog.reject();
            return;
        }
        // The list cannot be null here, as a name was found and the names come only from its
        // items. Their order is the row order, so the index serves as the row.
        list->setCurrentRow(static_cast<int>(at));
    }
    dialog.accept();
}

}  // namespace

// Each dialog's widths are reported first when a "dialog_widths" answer
// asks; the scan source chooser has none of its own to check.
void add_editor_dialogs()
{
    using scripted_dialogs::install_for;
    install_for<frm_imgX_dialog>(QStringLiteral("imgx_dialog"), answer_parameters, report_widths_if_asked);
    install_for<frm_imgX_resize>(QStringLiteral("resize"), answer_resize, report_widths_if_asked);
    install_for<frm_imgX_rotate>(QStringLiteral("rotate"), answer_rotate, report_widths_if_asked);
    install_for<frm_imgX_border>(QStringLiteral("border"), answer_border, report_widths_if_asked);
    // The same class is installed under two kinds with the same function, which asks the dialog
    // for its kind to read the right answers.
    install_for<AdjustDialog>(QStringLiteral("brightness"), answer_adjust, report_widths_if_asked);
    install_for<AdjustDialog>(QStringLiteral("colorize"), answer_adjust, report_widths_if_asked);
    install_for<frm_img_new>(QStringLiteral("new_image"), answer_new_image, report_widths_if_asked);
    install_for<frm_img_color>(QStringLiteral("color_picker"), answer_color_picker, report_widths_if_asked);
    // Installed for plain QDialog, so answer_scan_source() has to find the list by its object name
    // instead of through a member.
    install_for<QDialog>(QStringLiteral("scan_source"), answer_scan_source);
}

}  // namespace scripted
