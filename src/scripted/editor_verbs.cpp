/*
 * Puts three commands into the script verb table as lambdas that capture nothing. Each looks up
 * the tool, colour pane or widget when its command runs, so it reports the state of that moment,
 * not of registration. Two answer with one log line; the third writes an image file and logs only
 * when it finds no panel.
 */
#include "scripted/editor_verbs.h"

#include "app/main_window_host.h"
#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/tool_state.h"
#include "platform/test_mode.h"
#include "scripted/script_verbs.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>

namespace scripted {

void add_editor_verbs()
{
    script_verbs::add_verb(QStringLiteral("report tool"), [](const QStringList&, const QString&) {
        test_mode::log(QStringLiteral("tool"),
                       QStringLiteral("current %1 | last %2").arg(current_tool).arg(main_host().last_tool()));
    });
    script_verbs::add_verb(QStringLiteral("report colors"), [](const QStringList&, const QString&) {
        auto rgb = [](std::int32_t value) {
            const color_value::Components c = color_value::clamped(value);
            return QStringLiteral("%1 %2 %3").arg(c.red).arg(c.green).arg(c.blue);
        };
        const ColorPane& pane = color_pane();
        // The bars part is the pane's own label text, not worked out from fg or bg, so the line
        // can show them disagreeing.
        test_mode::log(QStringLiteral("colors"),
                       QStringLiteral("fg ") + rgb(pane.foreground()) + QStringLiteral(" | bg ") +
                           rgb(pane.background()) + QStringLiteral(" | box ") +
                           QString::number(pane.selected_color_box) + QStringLiteral(" | bars ") + pane.lbl_color[0] +
                           ' ' + pane.lbl_color[1] + ' ' + pane.lbl_color[2]);
    });
    script_verbs::add_verb(QStringLiteral("grab-colors"), [](const QStringList&, const QString& command) {
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QLatin1String("ColorsBg")) {
                // Everything after the first space is the file name, so "grab-colors /tmp/a b.png"
                // saves to "/tmp/a b.png"; the suffix picks the image format.
                w->grab().save(command.section(' ', 1));
                return;
            }
        }
        test_mode::log(QStringLiteral("do"), QStringLiteral("grab-colors: no colour pane"));
    });
}

}  // namespace scripted
