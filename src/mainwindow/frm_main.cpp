#include "mainwindow/frm_main.h"

#include "mainwindow/mode_owner.h"
#include "mainwindow/main_window_host_impl.h"

#include "app/app_state.h"
#include "app/app_version.h"
#include "app/cover_filters.h"
#include "app/installation_check.h"
#include "app/language.h"
#include "app/log.h"
#include "app/menu_texts.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/start_phase.h"
#include "covers/cover_provider.h"
#include "covers/cover_templates_menu.h"
#include "covers/print_cover.h"
#include "editor/editor_provider.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/job.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/frm_splash.h"
#include "platform/gui/first_paint.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/gui/screen_reach.h"
#include "platform/process.h"
#include "platform/program_ready.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "platform/twips.h"

#include <functional>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

frm_main* main_window = nullptr;

namespace {

// The exit status of "jacketeer /p LIST" when the list's job left rows it
// could not print; 0 when it printed them all.
constexpr int k_exit_rows_not_printed = 1;
// ... and when the list named queued no cover at all (not there, not
// readable, or naming nothing), so nothing was printed.
constexpr int k_exit_list_not_printed = 2;

void stage(frm_splash* splash, const QString& text)
{
    test_mode::log("stage", text);
    if (splash)
        splash->set_status(text);
    // Let the splash show the new stage.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

frm_main::frm_main(QWidget* parent, Build build) : QMainWindow(parent)
{
    setObjectName("frm_main");
    setWindowTitle(QStringLiteral("Jacketeer"));
    // Design size 15240 x 9615 twips at 165, 735.
    setGeometry(twips::to_px_truncated(165), twips::to_px_truncated(735), twips::to_px_truncated(15240),
                twips::to_px_truncated(9615));

    // The client area: the editor's top bar, the child windows, the side
    // pane on the right with its splitter, the bottom panes with theirs.
    // Placed by hand (lay_out_client) from the twips the panes keep.
    m_client = new QWidget(this);
    m_client->setObjectName("client");
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    // The image editor's top bar (pixel scale, 495 twips high), hidden until
    // the editor shows it, with the coordinates box at its right end.
    m_TopBar = new QWidget(m_client);
    m_TopBar->setObjectName("TopBar");
    m_TopBar->hide();
    m_CoordsInfo = new QFrame(m_TopBar);
    m_CoordsInfo->setObjectName("CoordsInfo");
    m_CoordsInfo->setGeometry(0, 2, 205, 29);
    auto* lblCoords = new QLabel(QStringLiteral("0, 0"), m_CoordsInfo);
    lblCoords->setObjectName("lblCoords");
    lblCoords->setGeometry(4, 0, 96, 29);
    auto* lblArea = new QLabel(QStringLiteral("0 x 0"), m_CoordsInfo);
    lblArea->setObjectName("lblArea");
    lblArea->setGeometry(104, 0, 96, 29);

    build_editor_panes(m_client);

    m_mdi = new QMdiArea(m_client);
    m_mdi->setObjectName("mdi");
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    m_mdi->viewport()->installEventFilter(this);

    // A top-level window of its own: where it is made among the children
    // does not matter.
    m_splash = new frm_splash(this);

    if (build == Build::whole)
        build_beside_cover_area();

    set_log_sink([this](int number, const QString& text) { add_log_row(number, text); });
    m_host = std::make_unique<FrmMainHost>(*this);
    set_main_host(m_host.get());
    m_modes = std::make_unique<ModeOwner>(*this);
    m_user_panes = {m_bottom.logs_bar.left, m_bottom.preview_bar.left, m_bottom.assets_bar.left, m_bottom.height,
                    m_dlbar_width};
}

frm_main::~frm_main()
{
    if (&main_host() == m_host.get())
        set_main_host(nullptr);
    set_log_sink({});
    cover_templates_menu().set_listener({});
    clear_menu_texts();
    if (main_window == this)
        main_window = nullptr;
}

void frm_main::build_status_bar()
{
    statusBar()->setObjectName("StatusBar1");
    m_status_panel = new StatusPanel(statusBar());
    m_status_panel->setObjectName("status_panel");
    statusBar()->addWidget(m_status_panel);
}

void frm_main::build_beside_cover_area()
{
    m_completed = true;
    build_side_pane(m_client);
    build_bottom_panes(m_client);
    build_status_bar();
    build_menus();
    register_menu_texts();
    connect_commands();
    connect_panes();
    connect_side_pane();
    connect_modes();
}

void frm_main::complete_build()
{
    if (m_completed)
        return;
    if (m_before_complete)
        std::exchange(m_before_complete, {})();
    build_beside_cover_area();
    // The client area's sizes so far reached only the cover area.
    lay_out_client();
}

void frm_main::paint_then_complete()
{
    if (m_completed)
        return;
    // Where the window system has already exposed the window (at once on
    // the offscreen platform; on X11 when its answer to the mapping is
    // there), the window paints what it has; its menus, status bar and
    // panes come right after, the panes hidden until the start-up shows
    // them. Input waits, as for the splash's stages.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    complete_build();
}

void frm_main::add_log_row(int number, const QString& text)
{
    complete_build();
    auto* row = new QTreeWidgetItem(m_lst_error, {QString::number(number), text});
    m_lst_error->scrollToItem(row);
}

void frm_main::Load(const QString& command_line, const std::function<void()>& shown)
{
    m_command_line = command_line;
    // Work the stages ask for that can wait runs once "ready" is reached.
    start_phase::hold();
    pre_splash = true;
    setWindowState(Qt::WindowMaximized);
    show();
    activateWindow();
    if (m_first_painted)
        when_first_painted(this, m_first_painted);
    setEnabled(false);
    paint_then_complete();
    if (shown)
        shown();
    pre_splash = false;
    m_splash->Load();
    setEnabled(true);
    test_mode::log("ready", windowTitle());
    start_phase::release();
    // The scripted test mode starts its commands now: each part of the
    // program is in place.
    program_ready(*this);
}

void frm_main::form_setup()
{
    frm_splash* splash = m_splash;

    stage(splash, QStringLiteral("Loading...Program Language"));
    guarded("load user language", [] { load_user_language(); });
    apply_menu_texts();
    read_placement();
    menu("mnu_cover_templates")->menuAction()->setVisible(false);
    menu("mnu_image")->menuAction()->setVisible(false);
    menu("mnu_filter")->menuAction()->setVisible(false);
    // The window's resize handling runs once, now that pre_splash is over.
    main_resize();
    imgMenuShow(false);
    coverMenuShow(false);
    NonImageMenuShow(true);

    stage(splash, QStringLiteral("Loading...Performing Check"));
    guarded("check installation", [] { check_installation(); });

    stage(splash, QStringLiteral("Loading...Download Module Filters"));
    guarded("load cover filters", [] { load_cover_filters(); });

    stage(splash, QStringLiteral("Loading...Settings"));
    guarded("load settings", [] { load_settings(); });
    guarded("shell integration after settings", [] { run_after_settings_step(); });
    set_main_caption();

    stage(splash, QStringLiteral("Loading...Paper Templates"));
    guarded("load templates", [] { cover_provider().load_templates(); });

    stage(splash, QStringLiteral("Loading...Form Controls"));
    form_controls();
    startup_done = true;

    stage(splash, QStringLiteral("Loading...Checking for Updates"));
    update_checks();

    if (!m_command_line.isEmpty()) {
        // A command line's file may be printed and the program end before
        // "ready": what the start asked for goes out first.
        start_phase::release();
        stage(splash, QStringLiteral("Loading...Command-Line Parameter"));
        command_line_stage();
    }

    stage(splash, QStringLiteral("Loading...Load Complete"));
    splash->hide();
}

void frm_main::update_checks()
{
    guarded("check up2date", [] {
        bool flag = false;
        library_provider().check_up2date(flag);
    });
    // A catalogue download that the age check started clears startup_done;
    // that start runs no version check, and the flag is set again here, so
    // the side pane's section box works while the download runs.
    if (startup_done)
        guarded("check for updates", [] { library_provider().check_for_updates(); });
    else
        startup_done = true;
}

void frm_main::command_line_stage()
{
    test_mode::log(QStringLiteral("command-line"), m_command_line);
    // The whole command line names one file; only a leading "/p " (lower
    // case) asks for a print.
    const bool print = m_command_line.startsWith(QLatin1String("/p "));
    open_path = (print ? m_command_line.mid(3) : m_command_line).remove('"');
    const QString named = open_path;
    guarded("open file", [] { library_provider().open_file(); });
    if (!print)
        return;
    // The print job is what the user waits for now, with its own windows
    // and questions: the start-up's splash would only stand in front of
    // them until the job ends.
    if (m_splash)
        m_splash->hide();
    // A print list that queued nothing has nothing to print: its job would
    // only announce "0 covers" and then stop with an error. Nor has a list of
    // the user's own files none of which is there any more: its job would
    // announce them and print none. The list's own reading said why when the
    // file or its pictures are not there; otherwise it is said here.
    const bool print_list = named.right(4).compare(QLatin1String(".zpl"), Qt::CaseInsensitive) == 0;
    const auto none_there = [] {
        if (settings.Downloads || queue_rows_in_use() == 0)
            return false;
        for (int row = 1; row <= queue_rows_in_use(); ++row)
            if (QFileInfo::exists(queue.at(row, queue_source)))
                return false;
        return true;
    };
    if (print_list && (queue_count == 0 || none_there())) {
        if (QFileInfo::exists(named) && queue_count == 0)
            prompter().message(
                QStringLiteral("Nothing was printed: the print list holds no covers to print.\n\n") + named,
                PromptButtons::ok, PromptIcon::warning);
        add_log(QStringLiteral("Nothing was printed from the print list \"") + named + QLatin1Char('"'), 1);
        if (settings.CMD_Close_Print_Success) {
            guarded("end transfers", [] { library_provider().end_transfers(QStringLiteral("Jacketeer is closing")); });
            end_process_now(k_exit_list_not_printed);
        }
        return;
    }
    const int printed_before = printed_cover_count();
    const int unprinted_before = unprinted_cover_count();
    guarded("start print", [] { cover_provider().start_print(); });
    // A job of catalogue covers fetches its rows one after another through
    // Varevu: the print is over when the job has shown its summary, not
    // when the first row has been sent.
    wait_for_job_rows();
    const bool printed = printed_cover_count() > printed_before;
    // A job that ran to its summary with rows it could not print (a file
    // gone, a cover the server did not send) has told the user so; whoever
    // ran the command learns it from the exit status.
    const bool rows_failed = unprinted_cover_count() > unprinted_before;
    // Ending after a print that never began would lose the file from view
    // without a word: the program stays open with the print road's own
    // message.
    if ((printed || rows_failed) && settings.CMD_Close_Print_Success) {
        guarded("end transfers", [] { library_provider().end_transfers(QStringLiteral("Jacketeer is closing")); });
        end_process_now(rows_failed ? k_exit_rows_not_printed : 0);
    }
}

void frm_main::wait_for_job_rows()
{
    // A row may also wait behind the start-up's catalogue request, which
    // holds the slot until its answer: the job runs on after it.
    const auto job_runs = [] { return running_job() != nullptr; };
    if (!job_runs())
        return;
    // The window stays disabled meanwhile; the job's own boxes (its
    // summary) come up over it.
    QEventLoop job;
    QTimer look;
    look.setInterval(100);
    connect(&look, &QTimer::timeout, &job, [&job, job_runs] {
        if (!job_runs())
            job.quit();
    });
    look.start();
    job.exec();
}

void frm_main::set_main_caption()
{
    setWindowTitle(get_text("00000") + " " + app_version::text());
}

void frm_main::read_placement()
{
    // The window opens maximised; the stored placement is read (a value that
    // is no number, is not finite or lies beyond ten screen extents leaves
    // its property) and written back at exit, but the maximised window does
    // not move.
    const QSizeF screen = screen_size_twips();
    auto stored = [](const char* name, double extent) {
        return twips::within_screen_reach(read_registry_number(reg_keys::main_window, name), extent);
    };
    QRect g = geometry();
    if (auto v = stored("top", screen.height()))
        g.moveTop(twips::to_px_qround(*v));
    if (auto v = stored("left", screen.width()))
        g.moveLeft(twips::to_px_qround(*v));
    if (auto v = stored("width", screen.width()))
        g.setWidth(twips::to_px_qround(*v));
    if (auto v = stored("height", screen.height()))
        g.setHeight(twips::to_px_qround(*v));
    if (!isMaximized() && g.width() > 0 && g.height() > 0)
        setGeometry(g);
}

void frm_main::write_registry_values()
{
    const QString& placement = reg_keys::main_window;
    const QString& bottom = reg_keys::main_window_bottom;
    reg_create_key(HKEY_CURRENT_USER, bottom);
    reg_create_key(HKEY_CURRENT_USER, reg_keys::main_window_dlbar);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", app_version::text());

    const QRect g = frameGeometry();
    reg_set_value(HKEY_CURRENT_USER, placement, "top", registry_number_text(twips::to_twips(g.top())));
    reg_set_value(HKEY_CURRENT_USER, placement, "left", registry_number_text(twips::to_twips(g.left())));
    reg_set_value(HKEY_CURRENT_USER, placement, "width", registry_number_text(twips::to_twips(g.width())));
    reg_set_value(HKEY_CURRENT_USER, placement, "height", registry_number_text(twips::to_twips(g.height())));

    // The panes' places in twips as the window keeps them (the widgets show
    // them rounded to pixels).
    const PaneSizes panes = pane_sizes();
    reg_set_value(HKEY_CURRENT_USER, bottom, "logs_left", registry_number_text(panes.logs_left));
    reg_set_value(HKEY_CURRENT_USER, bottom, "preview_left", registry_number_text(panes.preview_left));
    reg_set_value(HKEY_CURRENT_USER, bottom, "assets_left", registry_number_text(panes.assets_left));
    reg_set_value(HKEY_CURRENT_USER, bottom, "bottom_height", registry_number_text(panes.bottom_height));
    reg_set_value(HKEY_CURRENT_USER, reg_keys::main_window_dlbar, "width", registry_number_text(panes.dlbar_width));
}

void frm_main::unload_step(int cancel)
{
    m_unloading = true;
    if (modes_before_opened_list) {
        // An opened list's batch was for this run: the next start opens the
        // modules the user had chosen.
        change_work_modes({.road = ModeRoad::program_end,
                           .downloads = modes_before_opened_list->downloads,
                           .file_browser = modes_before_opened_list->file_browser,
                           .multi_print = modes_before_opened_list->multi_print});
    }
    guarded("save settings", [] { save_settings(); });
    if (cancel == 0)
        guarded("close tool windows", [] { editor_provider().close_tool_windows(); });
    write_registry_values();
    // A transfer still out is nobody's once this run is gone: its Varevu
    // would answer the next run's request.
    guarded("end transfers", [] { library_provider().end_transfers(QStringLiteral("Jacketeer is closing")); });
    end_process_now(0);
}

bool frm_main::ask_closing_questions()
{
    // Every window that asks puts its question before any window closes:
    // one the user keeps calls the whole end off, and the windows that
    // agreed before it stay open as they are, to be asked again next time.
    QList<QPointer<QWidget>> agreed;
    const auto call_off = [&agreed] {
        for (const QPointer<QWidget>& w : agreed)
            if (auto* asks = dynamic_cast<AsksBeforeClosing*>(w.data()))
                asks->forget_close_answer();
        return false;
    };
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        auto* asks = dynamic_cast<AsksBeforeClosing*>(sub->widget());
        if (!asks)
            continue;
        if (!asks->ask_to_close())
            return call_off();
        agreed << sub->widget();
    }
    // A window that asks in its close step alone (none that the user has
    // met yet) closes here, before the rest.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (!sub->widget() || dynamic_cast<AsksBeforeClosing*>(sub->widget()) ||
            !sub->widget()->property(k_asks_before_closing).toBool())
            continue;
        if (!sub->close())
            return call_off();
    }
    return true;
}

void frm_main::unload_app()
{
    // Each window holding unsaved work (a changed picture, a changed wanted
    // list) asks its own question, as on the close-box road; a window that
    // refuses keeps the program running.
    if (!ask_closing_questions())
        return;
    unload_step(1);
}

void frm_main::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // Every child window goes through its own close step first; one that
    // refuses stops the whole close.
    if (!close_children_for_exit(QStringLiteral("Jacketeer is closing"))) {
        event->ignore();
        return;
    }
    event->accept();
    unload_step(0);
}

bool frm_main::close_children_for_exit(const QString& why)
{
    // The windows that ask first (unsaved changes): one that stays open
    // keeps the program and every window, and whatever runs goes on.
    if (!ask_closing_questions())
        return false;
    // Then what runs stops, named by why (a job with its summary), before
    // the windows it fills close under it.
    guarded("end transfers", [&why] { library_provider().end_transfers(why); });
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (!sub->close())
            return false;
    }
    return true;
}
