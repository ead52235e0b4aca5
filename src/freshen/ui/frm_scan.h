#pragma once
// Freshen's scan window: while the update list loads in the background it
// looks for the maker's three products in the registry, a second a step
// with a progress bar, then hands over to the wizard.

#include "freshen/ui/frm_wizard.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace freshen {

class frm_scan : public QWidget {
public:
    explicit frm_scan(QWidget* parent = nullptr);

    // Shows the window, starts the list loading in wizard, scans and hands
    // over: wizard.load_form with what was found, then this window closes.
    void run(frm_main& wizard);

    // Returns after one second (a monotonic one), the window's events
    // running meanwhile.
    static void pause();

    QLabel* lbl_scan = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

}  // namespace freshen
