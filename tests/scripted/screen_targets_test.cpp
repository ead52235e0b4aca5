// What "report targets" lists, in the test process on the offscreen
// platform: the part of a widget a user sees (cut by its parents, without
// what a widget stacked over it covers), the controls of the working window
// by name or by their text, and the entries of an open menu.

#include "scripted/screen_targets.h"

#include "support/event_wait.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

QStringList names(const QList<screen_targets::Target>& targets, const QString& prefix = {})
{
    QStringList found;
    for (const screen_targets::Target& t : targets)
        if (t.name.startsWith(prefix))
            found << t.name;
    return found;
}

TEST(ScreenTargets, SeenPlaceIsThePartAUserSees)
{
    // A window at (100, 50) holding a 200 x 100 panel at (10, 10).
    QWidget window;
    window.setGeometry(100, 50, 400, 300);
    auto* panel = new QWidget(&window);
    panel->setGeometry(10, 10, 200, 100);
    window.show();
    ASSERT_TRUE(run_events_until([&] { return window.mapToGlobal(QPoint(0, 0)) == QPoint(100, 50); }, 5000));
    const QPoint panel_origin(110, 60);

    struct Case {
        const char* name;
        QRect child;       // in the panel
        QRect over;        // a later sibling over it, or empty
        bool see_through;  // the one over it lets the pointer through
        QRect seen;        // global, empty: nothing shows
    } cases[] = {
        {"inside its parent", {20, 30, 50, 20}, {}, false, QRect(20, 30, 50, 20).translated(panel_origin)},
        {"half out of its parent", {180, 0, 40, 20}, {}, false, QRect(180, 0, 20, 20).translated(panel_origin)},
        {"wholly out of it", {300, 0, 40, 20}, {}, false, {}},
        {"left half covered", {0, 0, 40, 20}, {0, 0, 20, 20}, false, QRect(20, 0, 20, 20).translated(panel_origin)},
        {"covered by one the pointer passes",
         {0, 0, 40, 20},
         {0, 0, 20, 20},
         true,
         QRect(0, 0, 40, 20).translated(panel_origin)},
        {"wholly covered", {0, 0, 40, 20}, {0, 0, 60, 60}, false, {}},
        // Covered in its middle: the largest part left.
        {"middle covered", {0, 0, 100, 20}, {30, 0, 10, 20}, false, QRect(40, 0, 60, 20).translated(panel_origin)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = std::make_unique<QWidget>(panel);
        child->setGeometry(c.child);
        child->show();
        std::unique_ptr<QWidget> over;
        if (!c.over.isEmpty()) {
            over = std::make_unique<QWidget>(panel);
            over->setGeometry(c.over);
            over->setAttribute(Qt::WA_TransparentForMouseEvents, c.see_through);
            over->show();
        }
        EXPECT_EQ(screen_targets::seen_place(child.get()), c.seen);
        child->hide();
        EXPECT_EQ(screen_targets::seen_place(child.get()), QRect()) << "hidden";
    }
}

TEST(ScreenTargets, ControlsOfTheModalDialogByNameOrText)
{
    QDialog dialog;
    dialog.setWindowTitle("Choose");
    dialog.setGeometry(50, 50, 400, 200);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName("txt_name");
    name->setGeometry(10, 10, 100, 20);
    auto* kind = new QComboBox(&dialog);
    kind->setObjectName("cmb_kind");
    kind->setEditable(true);
    kind->setGeometry(10, 40, 100, 20);
    auto* save = new QPushButton("&Save && Close", &dialog);
    save->setGeometry(10, 70, 100, 20);
    auto* gone = new QPushButton("Gone", &dialog);
    gone->setObjectName("cmd_gone");
    gone->setEnabled(false);
    gone->setGeometry(10, 100, 100, 20);
    auto* label = new QLabel("A label", &dialog);
    label->setObjectName("lbl_text");
    label->setGeometry(10, 130, 100, 20);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(run_events_until([&] { return screen_targets::working_window() == &dialog; }, 5000));

    const QList<screen_targets::Target> all = screen_targets::collect();
    // The combo box's own line edit is part of it; the disabled button and
    // the label take no click.
    EXPECT_EQ(names(all, "widget:") + names(all, "button:"),
              (QStringList{"widget:txt_name", "widget:cmb_kind", "button:Save & Close"}));
    EXPECT_TRUE(names(all, "window:").contains("window:Choose"));
    for (const screen_targets::Target& t : all)
        if (t.name == "widget:txt_name")
            EXPECT_EQ(t.place, QRect(name->mapToGlobal(QPoint(0, 0)), QSize(100, 20)));
    EXPECT_EQ(screen_targets::modal_text(), "Choose");
}

TEST(ScreenTargets, EntriesOfTheOpenMenu)
{
    QWidget window;
    window.setGeometry(0, 0, 300, 200);
    window.show();
    QMenu menu(&window);
    menu.setObjectName("mnu_test");
    menu.addAction("&Open")->setObjectName("mnu_test_open");
    menu.addSeparator();
    menu.addAction("Unnamed &Entry\tCtrl+E");
    menu.addAction("Off")->setEnabled(false);
    menu.addAction("Hidden")->setVisible(false);
    QMenu* more = menu.addMenu("More");
    more->setObjectName("mnu_test_more");
    EXPECT_TRUE(names(screen_targets::collect(), "action:").isEmpty()) << "no menu open";

    menu.popup(QPoint(40, 30));
    ASSERT_TRUE(run_events_until([&] { return menu.isVisible(); }, 5000));
    const QList<screen_targets::Target> all = screen_targets::collect();
    EXPECT_EQ(names(all, "action:"),
              (QStringList{"action:mnu_test_open", "action:Unnamed Entry", "action:mnu_test_more"}));
    for (const screen_targets::Target& t : all)
        if (t.name == "action:mnu_test_open")
            EXPECT_EQ(t.place, menu.actionGeometry(menu.actions().first()).translated(menu.pos()));
    EXPECT_EQ(screen_targets::open_menus(), QStringList{"mnu_test"});
    menu.hide();
}

}  // namespace
