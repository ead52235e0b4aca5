/*
 * Lets the user pick a scanner and brings scanned pictures into new image windows. Both commands
 * make the scanner call through run_beside under a WindowLock whose block ends before a chooser,
 * message or picture window appears. What links them is the device name in the registry:
 * select_scan_source writes it through keep_device, and acquire_scan reads it back through
 * chosen_scan_device. Neither has to run first, since acquire_scan passes on whatever name it
 * reads, even an empty one.
 */
#include "editor/ui/image_scan.h"

#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/window_lock.h"
#include "platform/prompter.h"
#include "platform/scan/twain.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <thread>
#include <utility>

namespace {

void no_scanner()
{
    prompter().message(get_text_or("21143", "No scanner available"), PromptButtons::ok, PromptIcon::information);
}

// Runs work on a worker thread while the windows go on painting.
template <typename Work>
void run_beside(Work work)
{
    // The worker posts quit to this loop instead of calling it directly. If work ends before exec
    // starts, the posted quit waits in the queue and still ends the loop; a direct call would be
    // lost and exec would not return.
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop can end while the worker is still returning from invokeMethod, so the join keeps
    // loop and work alive until the thread is done with them. A std::thread destroyed unjoined
    // would terminate the program.
    worker.join();
}

// The chooser: the devices in a list, the kept one selected.
class ScanSourceDialog final : public QDialog {
public:
    ScanSourceDialog(const QList<scan::ScanDevice>& devices, const QString& kept, QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("frm_scan_source"));
        setWindowTitle(get_text_or("21145", "Select Scanner"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(get_text_or("21146", "Scanners:"), this));
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lst_sources"));
        for (const scan::ScanDevice& d : devices) {
            auto* row = new QListWidgetItem(
                d.description.isEmpty() ? d.name : d.name + QStringLiteral(" - ") + d.description, list);
            // The bare name travels with the row because the shown text may hold more: name "A"
            // with description "Flatbed" reads "A - Flatbed", yet chosen() gives "A", which can be
            // matched with the kept name next time.
            row->setData(Qt::UserRole, d.name);
            if (d.name == kept)
                list->setCurrentItem(row);
        }
        // Reached when no device was kept or the kept one is not in the list; OK then still has a
        // row to return.
        if (!list->currentItem() && list->count() > 0)
            list->setCurrentRow(0);
        layout->addWidget(list);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        resize(420, 260);
    }

    QString chosen() const
    {
        const QListWidgetItem* row = list->currentItem();
        return row ? row->data(Qt::UserRole).toString() : QString();
    }

    QListWidget* list = nullptr;
};

void keep_device(const QString& name)
{
    reg_create_key(HKEY_CURRENT_USER, reg_keys::scanner);
    reg_set_value(HKEY_CURRENT_USER, reg_keys::scanner, QStringLiteral("device"), name);
}

}  // namespace

QString chosen_scan_device()
{
    return reg_get_value(HKEY_CURRENT_USER, reg_keys::scanner, QStringLiteral("device")).toString();
}

void select_scan_source()
{
    QWidget* owner = main_host().dialog_owner();
    QList<scan::ScanDevice> devices;
    QString error;
    {
        const WindowLock lock(owner);
        run_beside([&] { devices = scan::twain().devices(&error); });
    }
    if (devices.isEmpty()) {
        if (!error.isEmpty())
            add_log(QStringLiteral("Scanner: ") + error, 1);
        no_scanner();
        return;
    }
    ScanSourceDialog dialog(devices, chosen_scan_device(), owner);
    run_dialog(dialog, QStringLiteral("scan_source"));
    // Cancel leaves the device kept earlier untouched, and an empty name never replaces it.
    if (dialog.result() == QDialog::Accepted && !dialog.chosen().isEmpty())
        keep_device(dialog.chosen());
}

void acquire_scan()
{
    scan::ScanOutcome outcome;
    {
        const WindowLock lock(main_host().dialog_owner());
        const QString device = chosen_scan_device();
        run_beside([&] { outcome = scan::twain().acquire(device); });
    }
    if (outcome.no_device) {
        no_scanner();
        return;
    }
    if (!outcome.images.isEmpty()) {
        main_host().show_image_menus(true);
        for (const QImage& picture : std::as_const(outcome.images)) {
            auto* w = new frm_img_tool();
            current_image_window() = w;
            w->setWindowTitle(QStringLiteral("Untitled"));
            // Asked before show_window, so the answer reflects the windows already there and not
            // the new one.
            const bool maximized = main_host().image_windows_maximized();
            w->show_window();
            if (maximized && w->frame())
                w->frame()->showMaximized();
            w->put_picture(picture, QString());
            w->Resize();
        }
    }
    // Checked after the pictures are opened, so a scan that failed partway shows both its pictures
    // and the reason.
    if (!outcome.error.isEmpty())
        prompter().message(get_text_or("21144", "The scan did not succeed:") + QStringLiteral("\n") + outcome.error,
                           PromptButtons::ok, PromptIcon::warning);
}
