#include "freshen/ui/frm_scan.h"

#include "platform/gui/place.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/window_icons.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>


namespace freshen {

frm_scan::frm_scan(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_scan"));
    // No caption text.
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px_qround(4005), twips::to_px_qround(1200));
    setWindowIcon(resource_icon(icon_resource::program));
    lbl_scan = new QLabel(QStringLiteral("Scanning your computer for Tessaly products"), this);
    lbl_scan->setObjectName(QStringLiteral("lbl_scan"));
    place(lbl_scan, 120, 240, 3735, 255);
    fit_caption(lbl_scan);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    place(ProgressBar1, 120, 600, 3735, 255);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frm_scan::pause()
{
    // The window goes on drawing and answering meanwhile; the wait itself
    // sleeps (processing events until a deadline would spin the processor
    // for the whole second).
    QEventLoop wait;
    QTimer::singleShot(1000, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec();
}

void frm_scan::run(frm_main& wizard)
{
    show();
    wizard.fetch_update_list();
    ProgressBar1->setMaximum(3);
    ProgressBar1->setValue(0);
    // One step a key, a second each, whatever is found.
    scan_flags found;
    for (int step = 0; step < scan_step_count; ++step) {
        scan_step(step, found);
        ProgressBar1->setValue(step + 1);
        if (step == 0)
            scripted_dialogs::answer(QStringLiteral("scan"), *this);
        pause();
    }
    wizard.load_form(found);
    close();
}

}  // namespace freshen
