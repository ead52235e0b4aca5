/*
 * Registers the command that logs the wizard's progress: each run looks up two bars and a label by
 * object name and writes them as one line.
 */
#include "scripted/wizard_verbs.h"

#include "platform/test_mode.h"
#include "scripted/widget_verbs.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace scripted {
namespace {

template <class W>
W* control(QWidget& wizard, const char* name)
{
    return wizard.findChild<W*>(QString::fromLatin1(name));
}

// A label that shows a long text cut to its width has the whole text as
// its tooltip.
QString whole_text(const QLabel* label)
{
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

QString bar_text(const QProgressBar* bar)
{
    // A bar at 3 of 10 reads "3/10"; a missing bar still fills its place in the line.
    return bar ? QStringLiteral("%1/%2").arg(bar->value()).arg(bar->maximum()) : QStringLiteral("?/?");
}

}  // namespace

void add_wizard_verbs()
{
    add_program_verb(QStringLiteral("report progress"), [](QWidget& w, const QStringList&, const QString&) {
        const auto* status = control<QLabel>(w, "lbl_status");
        // One arg() call fills the three places in a single pass, so a "%1" inside the status text
        // stays as written.
        test_mode::log(QStringLiteral("progress"), QStringLiteral("single %1 total %2 label %3")
                                                       .arg(bar_text(control<QProgressBar>(w, "probbar_single")),
                                                            bar_text(control<QProgressBar>(w, "progbar_total")),
                                                            status ? whole_text(status) : QString()));
    });
}

}  // namespace scripted
