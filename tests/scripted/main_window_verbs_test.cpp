// The main window's scripted commands and the widget verbs both programs
// share, run through the verb table as the scripted test mode runs them.

#include "mainwindow/main_window_fixture.h"

#include "scripted/main_window_verbs.h"
#include "scripted/script_verbs.h"
#include "scripted/widget_verbs.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QPushButton>

namespace {

class MainWindowVerbs : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        env.set("JACKETEER_TEST_LOG", log_path());
        // The window's verbs that the scripted mode's library holds, after
        // the shared ones as the scripted mode adds them.
        scripted::add_widget_verbs();
        scripted::add_main_window_verbs();
    }

    QString log_path() const { return root.root() + "/test.log"; }
    QStringList log() const { return read_lines(log_path()); }

    // Runs the command with a fresh test log: clicked (which the test's
    // buttons or rows fill) then holds only want_clicked, and the log only
    // want_logged (either empty: nothing).
    void expect_clicks(const QString& command, QStringList& clicked, const QString& want_clicked,
                       const QString& want_logged)
    {
        QFile::remove(log_path());
        clicked.clear();
        script_verbs::run_command(command);
        EXPECT_EQ(clicked, want_clicked.isEmpty() ? QStringList{} : QStringList{want_clicked});
        EXPECT_EQ(log(), want_logged.isEmpty() ? QStringList{} : QStringList{want_logged});
    }

    EnvGuard env;
};

TEST_F(MainWindowVerbs, CommandsReachTheWindowAndSayWhatTheyCannotDo)
{
    show_main();
    const QString picture = root.root() + "/window shot.png";
    struct Case {
        QString command;
        QString logged;  // the log line the command writes; empty: none
    } cases[] = {
        {"report panes", "panes: logs_left="},
        {"report preview", "preview: pane="},
        {"grab", "do: grab: no file named"},
        {"grab " + picture, ""},
        {"grab " + root.root() + "/no such folder/shot.png", "do: grab: cannot save "},
        // A menu item, list or splitter that is not there changes nothing.
        {"menu mnu_no_such_item", ""},
        {"click lst_no_such_list Alpha", "do: click: no widget lst_no_such_list"},
        {"drag no_such_bar 10 0", ""},
        {"report nothing", "do: unknown verb: report nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        QFile::remove(log_path());
        script_verbs::run_command(c.command);
        const QStringList lines = log();
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().startsWith(c.logged)) << lines.first().toStdString();
        }
    }
    // The picture's name holds a blank: the whole rest of the command names it.
    EXPECT_FALSE(QImage(picture).isNull());
}

TEST_F(MainWindowVerbs, VerbsOfAClosedWindowOnlySaySo)
{
    main_window = nullptr;
    main.reset();
    struct Case {
        const char* command;
        const char* logged;
    } cases[] = {
        {"close", "do: close: there is no main window"},
        {"report label lbl_count", "do: report label: there is no main window"},
        {"menu mnu_file_exit", "do: menu: there is no main window"},
        {"report panes", "do: report panes: there is no main window"},
    };
    for (const Case& c : cases) {
        QFile::remove(log_path());
        EXPECT_TRUE(script_verbs::run_command(c.command)) << c.command;
        EXPECT_EQ(log(), QStringList{c.logged}) << c.command;
    }
}

TEST_F(MainWindowVerbs, PressFindsAButtonByParentNameAndIndex)
{
    show_main();
    // Two control arrays of one name in two panels, and a hidden member.
    auto* left = new QWidget(main->centralWidget());
    left->setObjectName("PanelA");
    auto* right = new QWidget(main->centralWidget());
    right->setObjectName("PanelB");
    QStringList clicked;
    auto add = [&clicked](QWidget* parent, const QString& name, int index, bool visible) {
        auto* b = new QPushButton(parent);
        b->setObjectName(name);
        b->setProperty("index", index);
        b->setVisible(visible);
        QObject::connect(b, &QPushButton::clicked, b, [&clicked, parent, name, index] {
            clicked << parent->objectName() + "/" + name + " " + QString::number(index);
        });
    };
    for (int i = 0; i < 3; ++i) {
        add(left, "Btn", i, i != 2);
        add(right, "Btn", i, true);
    }
    add(right, "Solo", -1, true);
    left->show();
    right->show();
    struct Case {
        QString command;
        QString clicked;  // empty: none
        QString logged;   // empty: no line
    } cases[] = {
        {"press PanelB/Btn 1", "PanelB/Btn 1", ""},
        {"press PanelA/Btn 0", "PanelA/Btn 0", ""},
        {"press PanelA/Btn 2", "", "do: press: PanelA/Btn 2 is hidden or disabled"},
        {"press PanelB/Btn 2", "PanelB/Btn 2", ""},
        {"press PanelA/Btn 7", "", "do: press: no button PanelA/Btn 7"},
        {"press PanelC/Btn 0", "", "do: press: no button PanelC/Btn 0"},
        {"press Solo", "PanelB/Solo -1", ""},
        {"press PanelB/Solo", "PanelB/Solo -1", ""},
        {"press PanelA/Solo", "", "do: press: no button PanelA/Solo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        expect_clicks(c.command, clicked, c.clicked, c.logged);
    }
}

// "report label" reads a label of the window by its object name as a user
// sees it; "report status-panel" the status bar's panel.
TEST_F(MainWindowVerbs, LabelsAreReportedByNameAsAUserSeesThem)
{
    show_main();
    auto* panel = new QWidget(main->centralWidget());
    auto add = [panel](const QString& name, const QString& text, const QString& tip, bool visible) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setToolTip(tip);
        label->setVisible(visible);
    };
    add("lbl_shown", "Whole te…", "Whole text of the label", true);
    add("lbl_plain", "Short", QString(), true);
    add("lbl_hidden", "Not seen", QString(), false);
    panel->show();
    main->status_panel()->setText("Ready");
    main->status_panel()->setToolTip(QString());
    struct Case {
        QString command;
        QString logged;
    } cases[] = {
        {"report label lbl_shown", "label: lbl_shown | Whole te… | tip Whole text of the label"},
        {"report label lbl_plain", "label: lbl_plain | Short | tip "},
        {"report label lbl_hidden", "label: lbl_hidden | (hidden)"},
        {"report label lbl_no_such_label", "label: lbl_no_such_label | (none)"},
        {"report status-panel", "status-panel: Ready | tip "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        QFile::remove(log_path());
        script_verbs::run_command(c.command);
        EXPECT_EQ(log(), QStringList{c.logged});
    }
}

// "click" gives a list's row a real click, brought into view first: the
// list's own click signals run, as for a user's click.
TEST_F(MainWindowVerbs, ClickReachesAListsRowAsAUsersClickDoes)
{
    show_main();
    auto* list = new QListWidget(main->centralWidget());
    list->setObjectName("lst_rows");
    list->setGeometry(0, 0, 200, 100);
    for (int i = 0; i < 200; ++i)
        list->addItem(QString("Row %1").arg(i));
    auto* tree = new QTreeWidget(main->centralWidget());
    tree->setObjectName("lst_tree");
    tree->setGeometry(0, 120, 300, 100);
    tree->setColumnCount(2);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const char* text : {"First", "Second", "Third"})
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text, "other"}));
    auto* hidden = new QListWidget(main->centralWidget());
    hidden->setObjectName("lst_hidden");
    hidden->addItem("Row 1");
    hidden->hide();
    QStringList clicked;
    QObject::connect(hidden, &QListWidget::itemClicked, hidden,
                     [&clicked](QListWidgetItem* item) { clicked << item->text(); });
    list->show();
    tree->show();
    QObject::connect(list, &QListWidget::itemClicked, list,
                     [&clicked](QListWidgetItem* item) { clicked << item->text(); });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [&clicked](QTreeWidgetItem* item, int column) {
        clicked << item->text(0) + " " + QString::number(column);
    });
    struct Case {
        QString command;
        QString clicked;  // empty: none
        QString logged;   // empty: no line
    } cases[] = {
        {"click lst_rows Row 2", "Row 2", ""},
        // Far below the rows the list shows.
        {"click lst_rows Row 150", "Row 150", ""},
        {"click lst_tree Second", "Second 0", ""},
        {"click lst_rows Row 999", "", "do: click: lst_rows has no row Row 999 and no free space"},
        {"click lst_hidden Row 1", "", "do: click: lst_hidden is hidden"},
        {"click lst_nothing Row 1", "", "do: click: no widget lst_nothing"},
        {"click lst_tree Third", "Third 0", ""},
        // The tree's free space below its rows: no row clicked, none left
        // selected.
        {"click lst_tree other", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        expect_clicks(c.command, clicked, c.clicked, c.logged);
    }
    // The clicked row is the one selected, alone.
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), "Row 150");
    EXPECT_EQ(tree->selectedItems().size(), 0);
}

}  // namespace
