#include "scripted/wizard_verbs.h"

#include "platform/test_mode.h"
#include "scripted/script_verbs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace scripted {
namespace {

// The wizard is Freshen's top-level window of that name.
QWidget* wizard()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frm_main"))
            return w;
    return nullptr;
}

// Adds a verb that acts on the wizard; without one it says so.
using WizardRun = std::function<void(QWidget& wizard, const QStringList& words, const QString& command)>;

void add_wizard_verb(const QString& name, const WizardRun& run)
{
    script_verbs::add_verb(name, [name, run](const QStringList& words, const QString& command) {
        if (QWidget* w = wizard())
            run(*w, words, command);
        else
            test_mode::log(QStringLiteral("do"), name + QStringLiteral(": there is no wizard"));
    });
}

template <class W>
W* control(QWidget& wizard, const char* name)
{
    return wizard.findChild<W*>(QString::fromLatin1(name));
}

void press(QWidget& wizard, const char* name)
{
    if (auto* button = control<QPushButton>(wizard, name))
        button->click();
}

// A label that shows a long text cut to its width has the whole text as
// its tooltip.
QString whole_text(const QLabel* label)
{
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

QString bar_text(const QProgressBar* bar)
{
    return bar ? QStringLiteral("%1/%2").arg(bar->value()).arg(bar->maximum()) : QStringLiteral("?/?");
}

void report_label(const QString& kind, const QLabel* label)
{
    if (label)
        test_mode::log(kind, label->text() + QStringLiteral(" | tip ") + label->toolTip());
}

}  // namespace

void add_wizard_verbs()
{
    add_wizard_verb(QStringLiteral("next"),
                    [](QWidget& w, const QStringList&, const QString&) { press(w, "cmd_next"); });
    add_wizard_verb(QStringLiteral("back"),
                    [](QWidget& w, const QStringList&, const QString&) { press(w, "cmd_back"); });
    add_wizard_verb(QStringLiteral("cancel"),
                    [](QWidget& w, const QStringList&, const QString&) { press(w, "cmd_cancel"); });
    add_wizard_verb(QStringLiteral("close"), [](QWidget& w, const QStringList&, const QString&) { w.close(); });
    add_wizard_verb(QStringLiteral("row"), [](QWidget& w, const QStringList& words, const QString& command) {
        // The row's text is everything between the verb and the last word.
        const QString state = words.value(words.size() - 1);
        const QString text = command.section(QLatin1Char(' '), 1, -2);
        auto* list = control<QTreeWidget>(w, "lst_available");
        const QList<QTreeWidgetItem*> found =
            list ? list->findItems(text, Qt::MatchExactly) : QList<QTreeWidgetItem*>();
        if (found.isEmpty() || (state != QLatin1String("on") && state != QLatin1String("off"))) {
            test_mode::log(QStringLiteral("do"), QStringLiteral("row: no row ") + text);
            return;
        }
        found.first()->setCheckState(0, state == QLatin1String("on") ? Qt::Checked : Qt::Unchecked);
    });
    add_wizard_verb(QStringLiteral("report progress"), [](QWidget& w, const QStringList&, const QString&) {
        const auto* status = control<QLabel>(w, "lbl_status");
        test_mode::log(QStringLiteral("progress"), QStringLiteral("single %1 total %2 label %3")
                                                       .arg(bar_text(control<QProgressBar>(w, "probbar_single")),
                                                            bar_text(control<QProgressBar>(w, "progbar_total")),
                                                            status ? whole_text(status) : QString()));
    });
    add_wizard_verb(QStringLiteral("report file-label"), [](QWidget& w, const QStringList&, const QString&) {
        report_label(QStringLiteral("file-label"), control<QLabel>(w, "lbl_dfile"));
    });
    add_wizard_verb(QStringLiteral("report status-panel"), [](QWidget& w, const QStringList&, const QString&) {
        report_label(QStringLiteral("status-panel"), control<QLabel>(w, "status_panel"));
    });
    add_wizard_verb(QStringLiteral("report end-line"), [](QWidget& w, const QStringList&, const QString&) {
        const auto* line = control<QLabel>(w, "lbl_updated2");
        test_mode::log(QStringLiteral("end-line"),
                       line && line->isVisible() ? line->text() : QStringLiteral("(hidden)"));
    });
    add_wizard_verb(QStringLiteral("grab"), [](QWidget& w, const QStringList&, const QString& command) {
        const QString file = command.section(QLatin1Char(' '), 1);
        if (file.isEmpty() || !w.grab().save(file))
            test_mode::log(QStringLiteral("do"), QStringLiteral("grab: cannot save ") + file);
    });
}

}  // namespace scripted
