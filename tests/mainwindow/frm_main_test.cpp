// The main window in the test process: menus, log, commands and the roads
// that must not end the program.

#include "main_window_fixture.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/menu_texts.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_splash.h"
#include "platform/gui/look_button.h"
#include "platform/file_dialogs.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "platform/url_opener.h"
#include "support/provider_hooks.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QAbstractButton>
#include <QLabel>
#include <QFile>
#include <QMdiArea>
#include <QMetaMethod>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

namespace {

// A child window that refuses to close (an image window whose user keeps it).
class RefusingChild : public QWidget {
protected:
    // An ignored close event makes QWidget::close() return false and leaves the widget open, which
    // is all the closing code gets to know of a refusal.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

class MainWindowTest : public MainWindowFixture {
protected:
    // Gives the object names of the top-level menus that show, from left to right. Names are
    // compared rather than titles, because titles change with the language.
    QStringList visible_top_menus() const
    {
        QStringList out;
        for (QAction* a : main->menuBar()->actions())
            if (a->isVisible())
                out << a->objectName();
        return out;
    }

    // Wraps the widget in a sub-window of the MDI area and shows it. The MDI area owns the
    // sub-window and with it the widget, so callers pass new objects and delete nothing.
    QMdiSubWindow* add_child(QWidget* w, const QString& title)
    {
        w->setWindowTitle(title);
        QMdiSubWindow* sub = main->mdi()->addSubWindow(w);
        sub->show();
        return sub;
    }
};

TEST_F(MainWindowTest, StartUpSwitchesLeaveTheMenusOfCoverWork)
{
    // These are the switches for cover work without an open cover. The expected list therefore
    // lacks the edit, image and filter menus, while the cover templates and the format menu stay.
    main->imgMenuShow(false);
    main->coverMenuShow(false);
    main->NonImageMenuShow(true);
    EXPECT_EQ(visible_top_menus(), (QStringList{"mnu_file", "mnu_cover_templates", "mnu_view", "mnu_format",
                                                "mnu_tools", "mnu_window", "mnu_help"}));
    EXPECT_FALSE(main->item("mnu_file_open_url")->isVisible());
    EXPECT_FALSE(main->item("mnu_file_export")->isVisible());
    // A new user starts a wanted list from either menu.
    EXPECT_TRUE(main->item("mnu_file_new_needed")->isVisible());
    EXPECT_TRUE(main->item("mnu_tool_cneeded")->isVisible());
    EXPECT_FALSE(main->item("mnu_edit_redo")->isEnabled());
}

TEST_F(MainWindowTest, MenuSwitchTable)
{
    // The four flags are the visibility expected of the Cover Templates, Format, Image and Edit
    // menus once the steps have run on a new window. The "coverMenuShow alone" case shows the
    // starting point: the other three are visible without any call.
    struct Case {
        const char* name;
        std::function<void(frm_main&)> steps;
        bool cover_templates, format, image, edit;
    } cases[] =
        {
            {"enter the editor",
             [](frm_main& m) {
        m.imgMenuShow(true);
        m.NonImageMenuShow(false);
             },
             false, false, true, true},
            {"leave the editor",
             [](frm_main& m) {
        m.imgMenuShow(true);
        m.NonImageMenuShow(false);
        // The Image menu goes off before NonImageMenuShow(true), and the order matters. That call
        // brings the cover templates back only when the Image menu is hidden; the next case makes
        // it with the Image menu showing and ends with the templates hidden.
        m.imgMenuShow(false);
        m.NonImageMenuShow(true);
             },
             true, true, false, false},
      {"NonImageMenuShow while the Image menu shows hides the templates",
       [](frm_main& m) {
        m.imgMenuShow(true);
        m.NonImageMenuShow(true);
       },
       false, true, true, true},
        {"coverMenuShow alone", [](frm_main& m) { m.coverMenuShow(false); }, false, true, true, true},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window has to go before the new one is built. Assigning from make_unique alone
        // would construct the second while the first still lives. The global main_window is then
        // pointed at the new window, since the old address is dead.
        main.reset();  // one main window at a time: it owns the menu texts and the log
        main = std::make_unique<frm_main>();
        main_window = main.get();
        c.steps(*main);
        EXPECT_EQ(main->menu("mnu_cover_templates")->menuAction()->isVisible(), c.cover_templates);
        EXPECT_EQ(main->menu("mnu_format")->menuAction()->isVisible(), c.format);
        EXPECT_EQ(main->menu("mnu_image")->menuAction()->isVisible(), c.image);
        EXPECT_EQ(main->menu("mnu_edit")->menuAction()->isVisible(), c.edit);
    }
}

TEST_F(MainWindowTest, EnteringTheEditorEndsDownloadAndBrowserModes)
{
    settings.Downloads = true;
    settings.File_Browser = true;
    main->item("mnu_view_download")->setChecked(true);
    // Takes the road an image window takes when it comes or goes. Only coming in ends the two side
    // pane modes; the call with false is made first, to show that leaving touches neither of them.
    const auto image_window = [this](bool on) {
        main->change_work_modes({.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = on});
    };
    image_window(false);
    EXPECT_TRUE(settings.Downloads);  // leaving changes no mode
    image_window(true);
    EXPECT_FALSE(settings.Downloads);
    EXPECT_FALSE(settings.File_Browser);
    EXPECT_FALSE(main->item("mnu_view_download")->isChecked());
}

TEST_F(MainWindowTest, LanguageChangeKeepsTheCaptionsOfKeylessItems)
{
    QFile f(root.program_dir() + "/language.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file gives texts for three keys only: the File menu and the first two sharpen entries.
    // Any other keyed item, such as mnu_file_exit, has no text in this language, which is what
    // sets it apart from the items without a key.
    f.write("[Language_Count]\r\nCount=2\r\n[1]\r\nCover=English\r\n[2]\r\nCover=Pig Latin\r\n"
            "[Pig Latin]\r\n10000=&Ilefay\r\n10652=Arpensh 25%\r\n10653=Arpensh 50%\r\n");
    f.close();
    // The language is a global that apply_menu_texts() works from, so it is set before the call
    // and emptied again at the end of the test.
    user_language = "Pig Latin";
    apply_menu_texts();
    EXPECT_EQ(main->menu("mnu_file")->title(), "&Ilefay");
    EXPECT_EQ(main->item("mnu_filters_sharpen_action", 0)->text(), "Arpensh 25%");
    EXPECT_EQ(main->item("mnu_filters_sharpen_action", 1)->text(), "Arpensh 50%");
    // A keyed item with no text in the language goes blank, as the file says.
    EXPECT_EQ(main->item("mnu_file_exit")->text(), "");
    for (const char* keyless : {"mnu_file_page_setup", "mnu_file_print", "mnu_file_print_preview",
                                "mnu_view_multidownload", "mnu_view_usage"})
        EXPECT_FALSE(main->item(keyless)->text().isEmpty()) << keyless;
    EXPECT_EQ(main->item("mnu_file_print")->text(), "&Print");
    user_language.clear();
}

TEST_F(MainWindowTest, EveryKeyedMenuItemExists)
{
    // Goes through the whole table of keys, so a key whose menu name or index matches no item in
    // the window is reported by name.
    for (const MenuTextKey& k : menu_text_keys())
        EXPECT_NE(main->item(k.menu, k.index), nullptr) << k.menu << " " << k.index;
}

// The menu tree as the user meets it: one line an item, indented by depth,
// with a control array's items folded into one line of its count. Tests and
// walks reach items by name, so only this sees an item at the wrong level.
void describe_menu(const QList<QAction*>& actions, qsizetype depth, QStringList* out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        qsizetype same = 1;
        // Counts the neighbours that share the name. Unnamed actions are never folded, since an
        // empty name does not mark them as one control array, and equal names apart from each
        // other stay separate lines.
        while (i + same < actions.size() && !a->objectName().isEmpty() &&
               actions[i + same]->objectName() == a->objectName())
            ++same;
        *out << indent + a->objectName() + (same > 1 ? QStringLiteral(" x%1").arg(same) : QString());
        if (a->menu())
            describe_menu(a->menu()->actions(), depth + 1, out);
        // Steps over the rest of the run; the loop's own increment does the last step. For the ten
        // blur items "same" is 10, so i moves on by 9 here and by 1 in the loop.
        i += same - 1;
    }
}

TEST_F(MainWindowTest, TheMenuTreeHasTheLevelsOfTheMenuTable)
{
    // Two spaces at the start of a line stand for one level of depth, as describe_menu() writes
    // them, so the indentation in this text is part of what is tested. " x10" after a name means
    // ten neighbouring items of that name.
    const char* const expected = R"(mnu_file
  mnu_file_update
  spf1
  mnu_file_new
    mnu_file_new_cover
    mnu_file_new_imgtool
    mnu_file_new_needed
    mnu_file_new_list
  mnu_file_open
    mnu_file_open_cover
    mnu_file_open_in_editor
    mnu_file_open_url
  mnu_file_close
  mnu_file_close_all
  spc1
  mnu_file_save
  mnu_file_save_as
  spf2
  mnu_file_export
  mnu_file_import
    mnu_file_select_twain
    mnu_file_acquire
  spc2
  mnu_file_page_setup
  mnu_file_print
  mnu_file_print_preview
  spc3
  mnu_file_exit
mnu_cover_templates
  mnu_mode_disc
  mnu_mode_jewel
  mnu_mode_dvd_full
    mnu_mode_case_1
    mnu_mode_case_3
    mnu_mode_case_5
    mnu_mode_case_7
  mnu_mode_dvd_no_fold
  mnu_mode_dvd_single_fold
  mnu_mode_dvd_split
    mnu_mode_dvd_back
    mnu_mode_dvd_front
  mnu_mode_dvd_txt
  mnu_mode_mini_case
  mnu_mode_vhs_full
  mnu_mode_zip_case
mnu_edit
  mnu_edit_undo
  mnu_edit_redo
  spc4
  mnu_edit_cut
  mnu_edit_copy
  mnu_edit_paste
  mnu_edit_delete
  mnu_edit_select_all
  mnu_edit_select_none
  spc5
  mnu_edit_preferences
    mnu_edit_preferences_system
mnu_view
  mnu_view_assets
  mnu_view_cover
    mnu_view_download
    mnu_view_browser
  mnu_view_imgtool
  mnu_view_logging
  mnu_view_multidownload
  mnu_view_multiprint
  mnu_view_multiupload
  mnu_view_preview
  spc6
  mnu_view_usage
  mnu_view_history
    mnu_view_history_download
    mnu_view_history_print
    mnu_view_history_upload
  mnu_view_newcovers
mnu_format
  mnu_format_cutlines
  mnu_format_foldlines
mnu_image
  mnu_image_brightness
  mnu_image_colorize
  spi1
  mnu_image_resize
  mnu_image_canvas
  mnu_image_rotate
  mnu_image_border
mnu_filter
  mnu_filter_autobrightness
  mnu_filter_blur
    mnu_filters_blur_action x10
  mnu_filter_despeckle
  mnu_filter_edge_detection
    mnu_filter_edge_detectio_action x4
  mnu_filter_emboss
  mnu_filter_gamma
    mnu_filters_gamma_action x4
  mnu_filter_intensity
    mnu_filters_intensify_action x6
  mnu_filter_redeye_reduction
  mnu_filter_sharpen
    mnu_filters_sharpen_action x4
  mnu_filter_soften
    mnu_filters_soften_action x4
  mnu_filter_unsharpen
    mnu_filters_unsharp_mask_action x4
mnu_tools
  mnu_tool_cneeded
  spc7
  mnu_tool_search
  mnu_tool_upload
  spc8
  mnu_tool_options
  mnu_tool_assoc
mnu_window
  mnu_windows_cascade
  mnu_windows_horzontal
  mnu_windows_vertical
  mnu_windows_icons
mnu_help
  mnu_help_contents
  sph1
  mnu_help_homepage
  mnu_help_support
  sph2
  mnu_help_freshen
  sph3
  mnu_help_about)";
    QStringList tree;
    describe_menu(main->menuBar()->actions(), 0, &tree);
    EXPECT_EQ(tree.join('\n').toStdString(), expected);
}

// Every object of a window as a line: where it sits, what it shows and which
// of its signals are connected; sorted, so that two windows built in another
// order compare.
QStringList window_description(const QWidget& window)
{
    // isSignalConnected() is a protected member of QObject. Naming it through a derived class is
    // allowed, and the resulting member pointer has the type of the QObject member, so it can be
    // called on an object that is no Peek.
    struct Peek : QObject {
        static bool connected(const QObject* o, const QMetaMethod& signal)
        {
            return (o->*(&Peek::isSignalConnected))(signal);
        }
    };
    // Builds the way from the window down to the object, a name and a class for each step. The
    // class keeps unnamed objects of different kinds apart, and the window itself is left out, so
    // two windows give the same paths.
    const auto path = [&window](const QObject* o) {
        QStringList names;
        for (; o && o != &window; o = o->parent())
            names.prepend(o->objectName() + ':' + o->metaObject()->className());
        return names.join('/');
    };
    QStringList lines;
    for (const QObject* o : window.findChildren<QObject*>()) {
        QString line = path(o);
        if (const auto* w = qobject_cast<const QWidget*>(o))
            line += QStringLiteral(" hidden=%1 enabled=%2").arg(w->isHidden()).arg(w->isEnabled());
        if (const auto* a = qobject_cast<const QAction*>(o))
            line += QStringLiteral(" text=%1 keys=%2 checkable=%3 checked=%4 visible=%5 enabled=%6")
                        .arg(a->text(), a->shortcut().toString())
                        .arg(a->isCheckable())
                        .arg(a->isChecked())
                        .arg(a->isVisible())
                        .arg(a->isEnabled());
        if (const auto* l = qobject_cast<const QLabel*>(o))
            line += " label=" + l->text();
        if (const auto* b = qobject_cast<const QAbstractButton*>(o))
            line += " button=" + b->text();
        const QMetaObject* meta = o->metaObject();
        // Starts at method 0 and so covers inherited signals too, such as the triggered() of an
        // action. Only whether something is connected is noted; the number of connections and
        // their receivers do not appear in the line.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal && Peek::connected(o, m))
                line += " connected=" + QString::fromLatin1(m.name());
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

TEST_F(MainWindowTest, AWindowBuiltForItsFirstPaintEndsUpAsTheWholeWindow)
{
    frm_main whole;
    // This window gets just what its first paint needs, while "whole" is built in one go. The
    // missing menus and panes are checked before complete_build(), because afterwards the two
    // should no longer differ.
    frm_main late(nullptr, frm_main::Build::first_paint);
    // The first showing has no menus and no panes yet.
    EXPECT_EQ(late.menuWidget(), nullptr);
    EXPECT_EQ(late.findChild<QWidget*>(QStringLiteral("picDLBar")), nullptr);
    EXPECT_EQ(late.findChild<QWidget*>(QStringLiteral("pic_bottom")), nullptr);

    // The lines of one window that the other lacks, each way.
    const auto differences = [](const QStringList& expected, const QStringList& got) {
        // Only for the text of a failure. The test itself compares the two sorted lists as a
        // whole, which also notices a line that occurs a different number of times.
        QStringList out;
        for (const QString& line : expected)
            if (!got.contains(line))
                out << "missing: " + line;
        for (const QString& line : got)
            if (!expected.contains(line))
                out << "extra: " + line;
        return out.join('\n').toStdString();
    };
    late.complete_build();
    const QStringList expected = window_description(whole);
    const QStringList got = window_description(late);
    EXPECT_TRUE(got == expected) << differences(expected, got);
    // A second call builds nothing twice.
    late.complete_build();
    const QStringList again = window_description(late);
    // Building something twice would add lines or connect signals on new objects, and the lists
    // would then no longer be equal.
    EXPECT_TRUE(again == expected) << differences(expected, again);
}

TEST_F(MainWindowTest, LogNumbersFollowTheLevelSetting)
{
    struct Case {
        // A message is logged when its level is not above the setting. With setting 0 and levels
        // 0, 1, 0, the messages m0 and m2 get in; with -1 not even level 0 does.
        int setting;
        std::vector<int> levels;
        QStringList rows;  // "number text" of the rows added
    } cases[] = {
        {-1, {0, 1, 2, 3}, {}},
        {0, {0, 1, 0}, {"1 m0", "2 m2"}},
        {2, {3, 2, 3, 0}, {"1 m1", "2 m3"}},
        {3, {3, 0}, {"1 m0", "2 m1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        main.reset();
        main = std::make_unique<frm_main>();
        // The counter is global and outlives the window, so it is reset for the numbers to start
        // at 1 in each case. It counts rows added and not calls: in the case with setting 2, m1 is
        // the first row and gets number 1.
        log_counter = 0;
        settings.Logging_Level = static_cast<std::int16_t>(c.setting);
        for (size_t i = 0; i < c.levels.size(); ++i)
            add_log("m" + QString::number(i), c.levels[i]);
        QStringList rows;
        for (int i = 0; i < main->lst_error()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = main->lst_error()->topLevelItem(i);
            rows << it->text(0) + " " + it->text(1);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(log_counter, c.rows.size());
    }
}

TEST_F(MainWindowTest, CloseBoxWithARefusingChildKeepsTheProgramAndWritesNothing)
{
    main->show();
    // One child that agrees to close and one that does not: a single refusal must be enough to
    // keep the main window open.
    add_child(new QWidget, "Cover 1");
    QMdiSubWindow* refusing = add_child(new RefusingChild, "Untitled 1");
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(refusing->isVisible());
    // Neither the settings file nor the window's place in the registry may exist yet, so the
    // saving has to come after the children have agreed to close.
    EXPECT_FALSE(QFile::exists(root.program_dir() + "/settings.dat"));
    EXPECT_FALSE(reg_get_value(HKEY_CURRENT_USER, reg_keys::main_window, "top").isValid());
}

TEST_F(MainWindowTest, FileExitStopsWhenAnImageWindowRefuses)
{
    main->show();
    auto* image = new RefusingChild;
    // The property marks the child as one that asks before it closes. It is set before the child
    // joins the MDI area, so the window is marked from the moment the program can find it there.
    image->setProperty(k_asks_before_closing, true);
    add_child(image, "Untitled 1");
    main->unload_app();  // returns: the image window kept the program running
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(QFile::exists(root.program_dir() + "/settings.dat"));
}

TEST_F(MainWindowTest, CloseAllStopsAtAWindowThatRefuses)
{
    main->show();
    add_child(new QWidget, "Cover 1");
    add_child(new RefusingChild, "Untitled 1");
    add_child(new QWidget, "Cover 2");
    // The count is set by hand to a value that a reset would change. After the refusal it must
    // still be 3, although one of the children would have closed.
    main->LoadCover_Count = 3;
    main->item("mnu_file_close_all")->trigger();  // must come back, not loop
    EXPECT_EQ(main->LoadCover_Count, 3);          // nothing reset after a refusal

    // Gives the refusing sub-window a plain widget instead, so that the second run meets no
    // refusal. The child is found by a dynamic_cast because it has no Q_OBJECT macro and
    // qobject_cast could not tell it apart.
    for (QMdiSubWindow* s : main->mdi()->subWindowList())
        if (dynamic_cast<RefusingChild*>(s->widget()))
            s->setWidget(new QWidget);
    // Switched on so that finding it off afterwards shows that closing the last window left the
    // editor mode, along with the two counts going back to 0.
    settings.ImgTool = true;
    main->item("mnu_file_close_all")->trigger();
    EXPECT_TRUE(main->mdi()->subWindowList().isEmpty() ||
                std::all_of(main->mdi()->subWindowList().begin(), main->mdi()->subWindowList().end(),
                            [](QMdiSubWindow* s) { return !s->isVisible(); }));
    EXPECT_EQ(main->LoadCover_Count, 0);
    EXPECT_EQ(main->loadImage_Count, 0);
    EXPECT_FALSE(settings.ImgTool);
    EXPECT_TRUE(main->menu("mnu_cover_templates")->menuAction()->isVisible());
}

TEST_F(MainWindowTest, RaiseErrorShowsDescriptionAndSourceOnTwoLines)
{
    main->RaiseError("File not found", "frm_img_tool");
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().first(), "Error: File not found\r\nSource: frm_img_tool");
}

TEST_F(MainWindowTest, HelpPagesOpenTheSiteAndLogTheVisit)
{
    QFile site(root.program_dir() + "/site.ini");
    ASSERT_TRUE(site.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The address is written without a slash at its end. The homepage is expected with one added,
    // and the forum path follows after a single slash.
    site.write("[Site]\r\nweb_site=https://covers.example.org\r\n");
    site.close();
    main->item("mnu_help_homepage")->trigger();
    main->item("mnu_help_support")->trigger();
    EXPECT_EQ(urls.opened, (QStringList{"https://covers.example.org/",
                                        "https://covers.example.org/modules.php?name=Forums&file=viewforum&f=1"}));
    ASSERT_EQ(main->lst_error()->topLevelItemCount(), 2);
    EXPECT_EQ(main->lst_error()->topLevelItem(0)->text(1), "Accessing Jacketeer Homepage");
    EXPECT_EQ(main->lst_error()->topLevelItem(1)->text(1), "Accessing the Support Site");
}

TEST_F(MainWindowTest, OpenCoverOffersTheFiltersAndLogsACancel)
{
    // No answer has been queued for this first dialog, so nothing gets opened. The checks that
    // follow look at what the program asked for.
    main->item("mnu_file_open_cover")->trigger();
    ASSERT_EQ(dialogs.requests().size(), 1);
    const FileDialogRequest& r = dialogs.requests().first();
    EXPECT_EQ(r.filter.split(";;").size(), 27);
    EXPECT_EQ(r.selected_filter, "JPG files (*.jpg)");
    EXPECT_TRUE(r.file_name.isEmpty());
    EXPECT_TRUE(main->isEnabled());
    // Opening reads the file: no new name is taken.
    EXPECT_FALSE(r.allow_new_name);

    QString opened;
    ScopedHooks<LibraryHooks> library;
    // Notes the global path at the moment the library is told to open a file. That shows the path
    // is set before the call, and that the missing file was not handed over as the last one.
    library->on_open_file = [&opened] { opened = open_path; };
    const QString cover = root.write("cover.jpg", "JPEG");
    // The two answers are used up in this order by one trigger. Together with the dialog of the
    // first trigger that makes three requests, and only the missing file gives a message.
    dialogs.queue(root.root() + "/missing.jpg");
    dialogs.queue(cover);
    main->item("mnu_file_open_cover")->trigger();
    EXPECT_EQ(opened, cover);
    // The missing name was refused and the dialog shown again.
    EXPECT_EQ(dialogs.requests().size(), 3);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains("File not found")) << qPrintable(prompts.texts().first());
    open_path.clear();
}

// Thrown in place of ending the process, so the test can carry on from where the program would
// have stopped. Its type is its own, so the catch below takes no other exception for the end of
// the program.
struct FreshenEnded {
    int code = 0;
};

// Notes whether the main window showed when each message came.
class WindowNotingPrompter : public ScriptedPrompter {
public:
    explicit WindowNotingPrompter(const QWidget* window) : m_window(window) {}
    PromptAnswer message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) override
    {
        // The window's state is noted before the message is passed on, so entry n of window_shown
        // belongs to text n of the scripted prompter.
        window_shown.append(m_window->isVisible());
        return ScriptedPrompter::message(text, buttons, icon, title);
    }
    QList<bool> window_shown;

private:
    const QWidget* m_window;
};

TEST_F(MainWindowTest, FreshenThatIsMissingIsNamedOnceTheWindowsHaveClosed)
{
    main->show();
    // No freshen in the temporary shared folder: the message names it, and
    // comes after the close steps, when the main window is gone. The
    // program ends all the same (a throwing hook keeps the test process).
    QPointer<QMdiSubWindow> child = add_child(new QWidget, "Untitled 1");
    WindowNotingPrompter noting(main.get());
    set_prompter(&noting);
    // The hook must not return, because the code after the call counts on the process being gone.
    // Throwing leaves that code and comes back to the test.
    set_end_process_hook([](int code) { throw FreshenEnded{code}; });
    bool ended = false;
    try {
        main->item("mnu_help_freshen")->trigger();
    } catch (const FreshenEnded&) {
        ended = true;
    }
    // The hook and the prompter are put back before the first check. An ASSERT that fails returns
    // at once, and the global would otherwise still point at "noting", which ends with this
    // function.
    set_end_process_hook({});
    set_prompter(&prompts);
    EXPECT_TRUE(ended);
    // The QPointer turns null when the sub-window is deleted, so both ways of being closed are
    // accepted: destroyed or only hidden.
    EXPECT_TRUE(child.isNull() || !child->isVisible());
    ASSERT_EQ(noting.texts().size(), 1);
    EXPECT_TRUE(noting.texts().first().contains("freshen", Qt::CaseInsensitive));
    EXPECT_EQ(noting.window_shown, QList<bool>{false});
}

}  // namespace

namespace {

TEST(Splash, StatusLineSitsInThePictureAndNamesTheStage)
{
    QWidget host;
    host.resize(1000, 800);
    frm_splash splash(&host);
    // The splash keeps its own 500 by 500 pixels and does not take the size of its 1000 by 800
    // host.
    EXPECT_EQ(splash.size(), QSize(500, 500));
    EXPECT_EQ(splash.status(), "Loading...");
    splash.set_status("Loading...Settings");
    EXPECT_EQ(splash.status(), "Loading...Settings");
    const QLabel* status = splash.findChild<QLabel*>("lblStatus");
    ASSERT_NE(status, nullptr);
    // The line runs from x 24 to 344 and from y 344 to 360, so it lies wholly within the 500 by
    // 500 picture.
    EXPECT_EQ(status->geometry(), QRect(24, 344, 321, 17));
    QDir().mkpath(QString(JK_BINARY_DIR) + "/artifacts");
    // The picture is written for a person to look at. Nothing depends on it, and a failed save
    // does not fail the test.
    splash.grab().save(QString(JK_BINARY_DIR) + "/artifacts/splash.png");
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ImageToolModeShowsTheEditorPanesAroundTheChildWindows)
{
    main->resize(1200, 800);
    main->show();
    // Handles the waiting layout and resize events, so that the geometry noted next is the settled
    // one. It serves as the measure for the width the MDI area must get back when the editor is
    // off.
    QApplication::processEvents();
    const QRect before = main->mdi()->geometry();
    struct Case {
        const char* name;
        bool on;
    } cases[] = {{"on", true}, {"off", false}, {"on again", true}};
    // The third pass switches the mode on again, which shows that the panes come back to the same
    // places after having been hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->change_work_modes({.road = ModeRoad::view_menu, .which = ModeSwitch::image_tool, .on = c.on});
        for (QWidget* pane : {main->LeftBar(), main->TopBar(), main->RightBar()})
            EXPECT_EQ(pane->isVisible(), c.on) << pane->objectName().toStdString();
        const QRect mdi = main->mdi()->geometry();
        if (c.on) {
            // Edge to edge between them: no gap, no overlap.
            EXPECT_EQ(mdi.left(), main->LeftBar()->geometry().right() + 1);
            // QRect::right() is the last column inside the rectangle, left plus width minus 1. Two
            // rectangles that touch therefore differ by 1 at the shared edge, and the same holds
            // for bottom() in the next check.
            EXPECT_EQ(mdi.right() + 1, main->RightBar()->geometry().left());
            EXPECT_EQ(mdi.top(), main->TopBar()->geometry().bottom() + 1);
            EXPECT_EQ(main->LeftBar()->geometry().top(), mdi.top());
            EXPECT_EQ(main->RightBar()->geometry().top(), mdi.top());
            // The top pane spans the whole width, and the side panes begin below it at the height
            // of the MDI area.
            EXPECT_EQ(main->TopBar()->width(), main->centralWidget()->width());
        } else {
            EXPECT_EQ(mdi.left(), 0);
            EXPECT_EQ(mdi.top(), 0);
            EXPECT_EQ(mdi.width(), before.width());
        }
    }
}

TEST_F(MainWindowTest, ToolButtonsStandInTwoColumnsOfSeven)
{
    // Top row first, left column then right column.
    const int rows[7][2] = {{5, 0}, {7, 13}, {6, 1}, {4, 3}, {9, 12}, {10, 2}, {11, 8}};
    for (int r = 0; r < 7; ++r) {
        // The table names each index from 0 to 13 once, so a failure is traced by its row and not
        // by a button number.
        SCOPED_TRACE(r);
        const QRect left = main->Cmd(rows[r][0])->geometry();
        const QRect right = main->Cmd(rows[r][1])->geometry();
        EXPECT_EQ(left.size(), QSize(28, 28));  // 420 twips
        EXPECT_EQ(right.top(), left.top());
        EXPECT_EQ(right.left(), left.right() + 1);
        if (r > 0) {
            // Compared with the row above by "greater than" and not by an exact distance, because
            // separators stand between some of the rows.
            EXPECT_GT(left.top(), main->Cmd(rows[r - 1][0])->geometry().bottom());
        }
    }
    // The separators above the first row, between rows 2 and 3 and rows 6
    // and 7; the colour boxes below the last row.
    EXPECT_LT(main->SplitH(0)->geometry().bottom(), main->Cmd(5)->y());
    EXPECT_GT(main->SplitH(1)->y(), main->Cmd(7)->geometry().bottom());
    EXPECT_LT(main->SplitH(1)->geometry().bottom(), main->Cmd(6)->y());
    EXPECT_GT(main->SplitH(2)->y(), main->Cmd(10)->geometry().bottom());
    EXPECT_LT(main->SplitH(2)->geometry().bottom(), main->Cmd(11)->y());
    EXPECT_GT(main->ColorsBg()->y(), main->Cmd(11)->geometry().bottom());
    // The first index past the end gives a null pointer: the separators run from 0 to 2 and the
    // buttons from 0 to 13.
    EXPECT_EQ(main->SplitH(3), nullptr);
    EXPECT_EQ(main->Cmd(14), nullptr);
    EXPECT_EQ(main->Cmd(0)->toolTip(), QStringLiteral("Cursor/Move Tool"));
    EXPECT_EQ(main->Cmd(11)->toolTip(), QStringLiteral("UnknownTool"));
}

}  // namespace
