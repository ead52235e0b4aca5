#include "covers/ui/frm_print.h"

#include "app/language.h"
#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/printer_choices.h"
#include "covers/template_categories.h"
#include "covers/ui/print_command.h"
#include "app/main_window_host.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"
#include "platform/print/printer_device.h"
#include "platform/prompter.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace {

QPointer<frm_print> g_print_form;

// The printer whose copies box is locked at one copy (exact name).
const QString k_distiller = QStringLiteral("Acrobat Distiller");

// Selects an entry from code and runs the list's Click handler, as a
// selection by the user does; Qt itself raises no event for a selection
// made from code (and none at all for the entry already selected).
template <typename Handler>
void select_entry(QComboBox* box, int index, Handler&& handler)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
    handler();
}

QString load_failure_text()
{
    return QStringLiteral("Error Loading Print Form Settings\r\n"
                          "Should this error continue try to exit app and delete settings.dat"
                          "If continues run Freshen in REPAIR mode");
}

}  // namespace

frm_print::frm_print(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_print"));
    setWindowTitle(QStringLiteral("Select Printer and then Print"));
    // A fixed dialog border with a close box, without minimise and maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::to_px_qround(7020), twips::to_px_qround(6180));
    // The dialog's own font, for the labels, lists and the copies box; the
    // places below were laid out for it.
    QFont dialog_font(QStringLiteral("MS Sans Serif"));
    dialog_font.setStyleHint(QFont::SansSerif);
    dialog_font.setPointSizeF(8.25);
    setFont(dialog_font);

    lbl_destination = new QLabel(QStringLiteral("Print Destination"), this);
    place(lbl_destination, 240, 120, 3135, 255);
    lst_printers = new QListWidget(this);
    lst_printers->setObjectName(QStringLiteral("lst_printers"));
    // Every row in the dialog's own face, as its labels and lists: a large
    // bold serif made the printers' names ("Print to PDF" among them) stand
    // out of the dialog and cut the longer ones off.
    place(lst_printers, 240, 480, 3135, 3765);

    lbl_quality = new QLabel(QStringLiteral("Print Quality"), this);
    place(lbl_quality, 360, 4560, 2415, 375);
    lbl_quality->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmb_quality = new QComboBox(this);
    cmb_quality->setObjectName(QStringLiteral("cmb_quality"));
    place(cmb_quality, 360, 4800, 3015, 315);

    lbl_copies = new QLabel(QStringLiteral("Number of Copies:  "), this);
    // Designed as 1320, 5340, 1455 x 255 for a narrower font: the label keeps
    // its right edge at the copies box and may reach left to the quality
    // list's edge, so its text is not cut.
    place(lbl_copies, 360, 5340, 2415, 255);
    lbl_copies->setAlignment(Qt::AlignRight | Qt::AlignTop);
    txt_copies = new QLineEdit(QStringLiteral("1"), this);
    txt_copies->setObjectName(QStringLiteral("txt_copies"));
    txt_copies->setMaxLength(3);
    place(txt_copies, 2760, 5280, 495, 285);

    lbl_template_list = new QLabel(QStringLiteral("Individual Cover Type Templates"), this);
    place(lbl_template_list, 3600, 120, 3135, 255);
    for (int k = 0; k < template_category_count; ++k) {
        QLabel* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl_template_%1").arg(k));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(label, 3720, 600 + 720 * k, 2415, 375);
        lbl_template[std::size_t(k)] = label;
        QComboBox* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cmb_template_%1").arg(k));
        place(box, 3720, 840 + 720 * k, 3015, 315);
        cmb_template[std::size_t(k)] = box;
        connect(box, &QComboBox::activated, this, [this, k] { cmb_template_Click(k); });
    }

    QFont button_font(QStringLiteral("Microsoft Sans Serif"));
    button_font.setStyleHint(QFont::SansSerif);
    button_font.setPointSizeF(8.25);
    cmd_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    cmd_cancel->setFont(button_font);
    place(cmd_cancel, 3600, 5760, 1605, 315);
    cmd_print = new QPushButton(QStringLiteral("&Print"), this);
    cmd_print->setObjectName(QStringLiteral("cmd_print"));
    cmd_print->setFont(button_font);
    place(cmd_print, 5280, 5760, 1605, 315);
    // Enter presses neither button: printing is always a deliberate click.
    for (QPushButton* b : {cmd_cancel, cmd_print}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Texts from the language file are shown as they are written.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);

    connect(lst_printers, &QListWidget::currentRowChanged, this, [this] { lst_printers_Click(); });
    connect(cmb_quality, &QComboBox::activated, this, [this] { cmb_quality_Click(); });
    connect(txt_copies, &QLineEdit::textChanged, this, [this] { txt_copies_Change(); });
    txt_copies->installEventFilter(this);
    connect(cmd_print, &QPushButton::clicked, this, [this] { cmd_print_Click(); });
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { cmd_cancel_Click(); });
}

frm_print& frm_print::form()
{
    if (!g_print_form) {
        auto* dialog = new frm_print(main_host().dialog_owner());
        g_print_form = dialog;
        dialog->Load();
    }
    return *g_print_form;
}

frm_print* frm_print::loaded_form()
{
    return g_print_form.data();
}

void frm_print::ensure_unloaded()
{
    if (frm_print* dialog = g_print_form)
        dialog->unload();
}

void frm_print::Load()
{
    setWindowIcon(resource_icon(icon_resource::program));
    try {
        set_form_language();
        setup_print_dialog();
    } catch (const std::exception&) {
        prompter().message(QStringLiteral("Error Setting up Form Print"), PromptButtons::ok, PromptIcon::critical);
    }
}

void frm_print::set_form_language()
{
    lbl_destination->setText(get_text(QStringLiteral("23009")));
    lbl_quality->setText(get_text(QStringLiteral("23003")));
    lbl_copies->setText(get_text(QStringLiteral("23004")));
    cmd_cancel->setText(get_text(QStringLiteral("23007")));
    cmd_print->setText(get_text(QStringLiteral("23008")));
}

void frm_print::setup_print_dialog()
{
    try {
        lst_printers->show();
        txt_copies->show();
        for (int k = 0; k < template_category_count; ++k) {
            cmb_template[std::size_t(k)]->show();
            lbl_template[std::size_t(k)]->show();
        }
        {
            // Filled without a selection: the first entry added is not chosen.
            const QSignalBlocker blocker(cmb_quality);
            cmb_quality->clear();
            for (const QualityEntry& e : quality_entries())
                cmb_quality->addItem(e.name);
            cmb_quality->setCurrentIndex(-1);
        }
        // While the wanted list is printed the template lists stay empty.
        if (!printing_list)
            fill_template_lists();
        fill_printer_list();
        if (!settings.Save_Printer) {
            if (settings.Selected_Printer.isEmpty())
                settings.Selected_Printer = printer().device_name();
            if (settings.Quality.isEmpty())
                select_entry(cmb_quality, cmb_quality->findText(QStringLiteral("High Resolution")),
                             [this] { cmb_quality_Click(); });
        }
        if (settings.Print_Copies == 0)
            settings.Print_Copies = 1;
        // Of two printers with the same name the later one is the printer
        // that a print selects, so it is the one shown.
        int printer_row = -1;
        for (int row = lst_printers->count() - 1; row >= 0 && printer_row < 0; --row) {
            if (lst_printers->item(row)->text() == settings.Selected_Printer)
                printer_row = row;
        }
        // A saved name that is no installed printer ("Disabled", the
        // setting's default, or a printer since removed) would leave the
        // dialog without a printer: the system's default printer is offered.
        if (printer_row < 0 && lst_printers->count() > 0)
            printer_row = std::clamp(printer().default_printer_index(), 0, lst_printers->count() - 1);
        if (printer_row >= 0) {
            {
                const QSignalBlocker blocker(lst_printers);
                lst_printers->setCurrentRow(printer_row);
            }
            lst_printers_Click();
        }
        int quality = quality_index(settings.Quality);
        // Likewise a quality that is none of the entries ("High Resolution",
        // the setting's default, is a name, not a value): the printer's own
        // resolution, or high when the list has no entry for it.
        if (quality < 0) {
            quality = quality_index(QString::number(printer().default_print_quality(printer_row)));
            if (quality < 0)
                quality = quality_index(QString::number(quality_high));
        }
        select_entry(cmb_quality, quality, [this] { cmb_quality_Click(); });
    } catch (const std::exception&) {
        prompter().message(load_failure_text(), PromptButtons::ok, PromptIcon::critical);
    }
}

void frm_print::fill_template_lists()
{
    for (const TemplateCategoryInfo& info : template_categories()) {
        const int k = static_cast<int>(info.category);
        QComboBox* box = cmb_template[std::size_t(k)];
        const TemplateList list = template_list(info.category);
        {
            const QSignalBlocker blocker(box);
            box->clear();
            for (int i = 0; i < list.names.size(); ++i) {
                box->addItem(list.names[i]);
                // The paper the template prints on, for a person choosing.
                box->setItemData(i, list.papers.value(i), Qt::ToolTipRole);
            }
            box->setCurrentIndex(-1);
        }
        lbl_template[std::size_t(k)]->setText(template_list_caption(info.category));
        if (list.has_selection) {
            const int index = box->findText(list.selected);
            if (index >= 0)
                select_entry(box, index, [this, k] { cmb_template_Click(k); });
        }
    }
}

void frm_print::fill_printer_list()
{
    lst_printers->clear();
    lst_printers->addItems(printer().printer_names());
}

void frm_print::lst_printers_Click()
{
    const QListWidgetItem* row = lst_printers->currentItem();
    if (!row)
        return;
    settings.Selected_Printer = row->text();
    if (row->text() == k_distiller) {
        if (txt_copies->text() != QLatin1String("1"))
            txt_copies->setText(QStringLiteral("1"));
        txt_copies->setReadOnly(true);
    } else {
        txt_copies->setReadOnly(false);
    }
}

void frm_print::cmb_quality_Click()
{
    settings.Quality = quality_value(cmb_quality->currentText());
}

void frm_print::cmb_template_Click(int k)
{
    if (k < 0 || k >= template_category_count)
        return;
    template_setting(static_cast<TemplateCategory>(k)) = cmb_template[std::size_t(k)]->currentText();
}

void frm_print::txt_copies_Change()
{
    const CopiesChoice choice = check_copies(txt_copies->text());
    if (choice.text != txt_copies->text()) {
        // The box never keeps an invalid value; the change runs the check
        // again on the replacement.
        txt_copies->setText(choice.text);
        return;
    }
    settings.Print_Copies = choice.copies;
}

void frm_print::cmd_print_Click()
{
    QPointer<frm_print> self(this);
    hide();
    try {
        // The Print caption prints; Page Setup's caption only closes.
        if (cmd_print->text() == get_text(QStringLiteral("23008"))) {
            unload();
            if (printing_list)
                cover_services().print_wanted_list();
            else
                confirm_and_print();
        }
    } catch (const std::exception&) {
    }
    if (self) {
        cmd_print->setText(get_text(QStringLiteral("23008")));
        unload();
    }
}

void frm_print::cmd_cancel_Click()
{
    printing_list = false;
    hide();
    unload();
}

void frm_print::unload()
{
    if (g_print_form == this)
        g_print_form = nullptr;
    hide();
    deleteLater();
}

void frm_print::show_modal()
{
    if (scripted_dialogs::answer(QStringLiteral("print_dialog"), *this))
        return;
    centre_on_screen();
    exec();
}

void frm_print::show_modeless()
{
    centre_on_screen();
    show();
    raise();
    activateWindow();
    scripted_dialogs::answer(QStringLiteral("print_dialog_modeless"), *this);
}

void frm_print::centre_on_screen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frm_print::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Line1 to Line4: the frame around the template lists.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawRect(QRect(QPoint(twips::to_px_qround(3600), twips::to_px_qround(480)),
                           QPoint(twips::to_px_qround(6840), twips::to_px_qround(5640))));
}

void frm_print::closeEvent(QCloseEvent* event)
{
    // The close box unloads the dialog and leaves printing_list as it is.
    event->accept();
    unload();
}

void frm_print::reject()
{
    close();
}

bool frm_print::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the copies box checks it like a change does.
    if (watched == txt_copies && event->type() == QEvent::MouseButtonRelease)
        txt_copies_Change();
    return QDialog::eventFilter(watched, event);
}
