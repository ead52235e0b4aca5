#include "platform/gui/gui_seams.h"

#include "platform/test_mode.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons buttons_for(PromptButtons b)
{
    switch (b) {
    case PromptButtons::ok_cancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::yes_no:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::yes_no_cancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::retry_cancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::abort_retry_ignore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case PromptButtons::ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon_for(PromptIcon i)
{
    switch (i) {
    case PromptIcon::information:
        return QMessageBox::Information;
    case PromptIcon::warning:
        return QMessageBox::Warning;
    case PromptIcon::critical:
        return QMessageBox::Critical;
    case PromptIcon::question:
        return QMessageBox::Question;
    case PromptIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer answer_for(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return PromptAnswer::cancel;
    case QMessageBox::Yes:
        return PromptAnswer::yes;
    case QMessageBox::No:
        return PromptAnswer::no;
    case QMessageBox::Retry:
        return PromptAnswer::retry;
    case QMessageBox::Abort:
        return PromptAnswer::abort;
    case QMessageBox::Ignore:
        return PromptAnswer::ignore;
    default:
        return PromptAnswer::ok;
    }
}

// The window manager writes the title in the frame's title bar, beside the
// window's icon and its buttons, in its own face (mostly bold and often
// larger than ours), and cuts it short when the box is narrower: a short
// question under a long title ("The image has been changed") would lose the
// middle of its title. The box is made wide enough for the title in a bold
// face a fifth larger than its own, with an icon and three buttons beside it.
void widen_for_title(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const int room = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) * 6 / 5 + 4 * 24 + 24;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

PromptAnswer WidgetPrompter::message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title)
{
    test_mode::log("prompt", text);
    QMessageBox box(icon_for(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    buttons_for(buttons), m_parent);
    box.setTextFormat(Qt::PlainText);
    // A text the user may need elsewhere (an address, a path) can be
    // selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    widen_for_title(box);
    const PromptAnswer a = answer_for(box.exec());
    // The close box of a box with a Cancel button answers Cancel.
    return a;
}

std::optional<QString> WidgetPrompter::input(const QString& prompt, const QString& title, const QString& default_text)
{
    test_mode::log("input", prompt);
    QInputDialog dlg(m_parent);
    dlg.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    dlg.setLabelText(prompt);
    // Prompts carry texts from files (language texts, titles): never rich text.
    for (QLabel* label : dlg.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dlg.setTextValue(default_text);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}
