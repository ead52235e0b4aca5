#include "mainwindow/frm_main.h"

#include "app/app_state.h"
#include "app/app_version.h"
#include "app/cover_filters.h"
#include "app/installation_check.h"
#include "app/language.h"
#include "app/log.h"
#include "app/menu_texts.h"
#include "app/mod_reg.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "mainwindow/frm_splash.h"
#include "mainwindow/main_services.h"
#include "platform/process.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

frm_main* main_window = nullptr;

namespace {

const QString k_main_key = QStringLiteral("Software\\Tessaly\\Jacketeer\\Main");
const QString k_bottom_key = QStringLiteral("Software\\Tessaly\\Jacketeer\\Main\\bottom");
const QString k_dlbar_key = QStringLiteral("Software\\Tessaly\\Jacketeer\\Main\\DLBar");
const QString k_machine_key = QStringLiteral("Software\\Tessaly\\Jacketeer");

constexpr int k_twips_per_pixel = 15;

// Runs one start-up step; a failing step is passed over and the next runs.
template <typename F>
void guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

void stage(frm_splash* splash, const QString& text)
{
    test_mode::log("stage", text);
    if (splash)
        splash->set_status(text);
    // Let the splash show the new stage.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A registry number: a single-precision number as the user's locale writes
// it, with no group separators.
QString number_text(double twips)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<float>(twips), 'g', 7);
}

// Reads a registry number back: nothing stored counts as 0, a text that is
// no number gives std::nullopt (the property stays as it was).
std::optional<double> read_number(const QString& key, const QString& name)
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, key, name);
    if (!v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    double d = QLocale().toDouble(v.toString().trimmed(), &ok);
    if (!ok)
        d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

}  // namespace

frm_main::frm_main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frm_main");
    setWindowTitle(QStringLiteral("Jacketeer"));
    // Design size 15240 x 9615 twips at 165, 735.
    setGeometry(165 / k_twips_per_pixel, 735 / k_twips_per_pixel, 15240 / k_twips_per_pixel,
                9615 / k_twips_per_pixel);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName("mdi");
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    layout->addWidget(m_mdi, 1);

    // The bottom area: log list and preview picture (laid out in full by the
    // pane code).
    m_pic_bottom = new QWidget(central);
    m_pic_bottom->setObjectName("pic_bottom");
    auto* bottom = new QHBoxLayout(m_pic_bottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    m_lst_error = new QTreeWidget(m_pic_bottom);
    m_lst_error->setObjectName("lst_error");
    m_lst_error->setColumnCount(2);
    m_lst_error->setHeaderLabels({QStringLiteral("count"), QStringLiteral("Description")});
    m_lst_error->setRootIsDecorated(false);
    m_lst_error->setUniformRowHeights(true);
    m_lst_error->header()->resizeSection(0, 50);
    bottom->addWidget(m_lst_error, 3);
    m_img_preview = new QLabel(m_pic_bottom);
    m_img_preview->setObjectName("img_preview");
    m_img_preview->setAlignment(Qt::AlignCenter);
    m_img_preview->setMinimumWidth(120);
    bottom->addWidget(m_img_preview, 1);
    layout->addWidget(m_pic_bottom);
    setCentralWidget(central);
    statusBar()->setObjectName("sbar_main");

    m_splash = new frm_splash(this);

    build_menus();
    register_menu_texts();
    connect_commands();

    set_log_sink([this](int number, const QString& text) { add_log_row(number, text); });
}

frm_main::~frm_main()
{
    set_log_sink({});
    clear_menu_texts();
    if (main_window == this)
        main_window = nullptr;
}

void frm_main::add_log_row(int number, const QString& text)
{
    auto* row = new QTreeWidgetItem(m_lst_error, {QString::number(number), text});
    m_lst_error->scrollToItem(row);
}

void frm_main::Load(const QString& command_line)
{
    m_command_line = command_line;
    pre_splash = true;
    setWindowState(Qt::WindowMaximized);
    show();
    activateWindow();
    setEnabled(false);
    pre_splash = false;
    m_splash->Load();
    setEnabled(true);
    test_mode::log("ready", windowTitle());
    if (test_mode::active())
        QTimer::singleShot(0, this, [this] { run_scripted_commands(); });
}

void frm_main::run_scripted_commands()
{
    // End-to-end tests drive the running program with "do:" lines of the
    // test script: "do: menu mnu_file_exit" picks a menu item, "do: close"
    // presses the close box, "do: grab FILE" saves a picture of the window.
    while (const std::optional<QString> command = test_mode::next_answer("do")) {
        const QStringList words = command->split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "menu") {
            if (QAction* a = item(words.value(1), words.value(2, "-1").toInt()))
                a->trigger();
        } else if (words.value(0) == "close") {
            close();
        } else if (words.value(0) == "grab" && words.size() > 1) {
            // The window as a user sees it, for a person to look at.
            grab().save(command->section(' ', 1));
        }
    }
}

void frm_main::form_setup()
{
    frm_splash* splash = m_splash;

    stage(splash, QStringLiteral("Loading...Program Language"));
    guarded([] { load_user_language(); });
    guarded([] { apply_menu_texts(); });
    guarded([this] { read_placement(); });
    guarded([this] {
        menu("mnu_cover_templates")->menuAction()->setVisible(false);
        menu("mnu_image")->menuAction()->setVisible(false);
        menu("mnu_filter")->menuAction()->setVisible(false);
    });
    guarded([this] {
        imgMenuShow(false);
        coverMenuShow(false);
        NonImageMenuShow(true);
    });

    stage(splash, QStringLiteral("Loading...Performing Check"));
    guarded([] { check_installation(); });

    stage(splash, QStringLiteral("Loading...Download Module Filters"));
    guarded([] { load_cover_filters(); });

    stage(splash, QStringLiteral("Loading...Settings"));
    guarded([] { load_settings(); });
    guarded([this] { set_main_caption(); });

    stage(splash, QStringLiteral("Loading...Paper Templates"));
    guarded([] { main_services().load_templates(); });

    stage(splash, QStringLiteral("Loading...Form Controls"));
    guarded([this] { read_pane_sizes(); });
    startup_done = true;

    stage(splash, QStringLiteral("Loading...Checking for Updates"));
    guarded([] {
        bool flag = false;
        main_services().check_up2date(flag);
    });
    if (startup_done)
        guarded([] { main_services().check_for_updates(); });
    else
        startup_done = true;

    if (!m_command_line.isEmpty()) {
        stage(splash, QStringLiteral("Loading...Command-Line Parameter"));
        guarded([this] { command_line_stage(); });
    }

    stage(splash, QStringLiteral("Loading...Load Complete"));
    splash->hide();
}

void frm_main::command_line_stage()
{
    // The whole command line names one file; only a leading "/p " (lower
    // case) asks for a print.
    const bool print = m_command_line.startsWith(QLatin1String("/p "));
    open_path = (print ? m_command_line.mid(3) : m_command_line).remove('"');
    guarded([] { main_services().open_file(); });
    if (!print)
        return;
    bool printed = false;
    guarded([&printed] { printed = main_services().start_print(); });
    // Ending after an unsent print would lose the file from view without a
    // word: the program stays open with the print road's own message.
    if (printed && settings.CMD_Close_Print_Success)
        end_process_now(0);
}

void frm_main::set_main_caption()
{
    setWindowTitle(get_text("00000") + " " + app_version::text());
}

void frm_main::read_placement()
{
    // The window opens maximised; the stored placement is read (a value that
    // is no number leaves its property) and written back at exit, but the
    // maximised window does not move.
    QRect g = geometry();
    if (auto v = read_number(k_main_key, "top"))
        g.moveTop(qRound(*v / k_twips_per_pixel));
    if (auto v = read_number(k_main_key, "left"))
        g.moveLeft(qRound(*v / k_twips_per_pixel));
    if (auto v = read_number(k_main_key, "width"))
        g.setWidth(qRound(*v / k_twips_per_pixel));
    if (auto v = read_number(k_main_key, "height"))
        g.setHeight(qRound(*v / k_twips_per_pixel));
    if (!isMaximized() && g.width() > 0 && g.height() > 0)
        setGeometry(g);
}

void frm_main::read_pane_sizes()
{
    if (auto v = read_number(k_bottom_key, "logs_left"))
        m_panes.logs_left = *v;
    if (auto v = read_number(k_bottom_key, "preview_left"))
        m_panes.preview_left = *v;
    if (auto v = read_number(k_bottom_key, "assets_left"))
        m_panes.assets_left = *v;
    if (auto v = read_number(k_bottom_key, "bottom_height"))
        m_panes.bottom_height = *v;
    if (auto v = read_number(k_dlbar_key, "width"))
        m_panes.dlbar_width = std::max(*v, 3000.0);
    if (m_panes.bottom_height < 500 && (settings.Show_Logging || settings.Show_Preview || settings.Show_Assets))
        m_panes.bottom_height = 2010;
    m_pic_bottom->setFixedHeight(std::max(0, qRound(m_panes.bottom_height / k_twips_per_pixel)));
}

void frm_main::write_registry_values()
{
    reg_create_key(HKEY_CURRENT_USER, k_bottom_key);
    reg_create_key(HKEY_CURRENT_USER, k_dlbar_key);
    reg_set_value(HKEY_LOCAL_MACHINE, k_machine_key, "version", app_version::text());

    const QRect g = frameGeometry();
    reg_set_value(HKEY_CURRENT_USER, k_main_key, "top", number_text(g.top() * k_twips_per_pixel));
    reg_set_value(HKEY_CURRENT_USER, k_main_key, "left", number_text(g.left() * k_twips_per_pixel));
    reg_set_value(HKEY_CURRENT_USER, k_main_key, "width", number_text(g.width() * k_twips_per_pixel));
    reg_set_value(HKEY_CURRENT_USER, k_main_key, "height", number_text(g.height() * k_twips_per_pixel));

    reg_set_value(HKEY_CURRENT_USER, k_bottom_key, "logs_left", number_text(m_panes.logs_left));
    reg_set_value(HKEY_CURRENT_USER, k_bottom_key, "preview_left", number_text(m_panes.preview_left));
    reg_set_value(HKEY_CURRENT_USER, k_bottom_key, "assets_left", number_text(m_panes.assets_left));
    reg_set_value(HKEY_CURRENT_USER, k_bottom_key, "bottom_height", number_text(m_panes.bottom_height));
    reg_set_value(HKEY_CURRENT_USER, k_dlbar_key, "width", number_text(m_panes.dlbar_width));
}

void frm_main::unload_step(int cancel)
{
    m_unloading = true;
    guarded([] { save_settings(); });
    if (cancel == 0)
        guarded([] { main_services().close_tool_windows(); });
    guarded([this] { write_registry_values(); });
    end_process_now(0);
}

void frm_main::unload_app()
{
    // Unsaved image edits get their own question, as on the close-box road;
    // a window that refuses keeps the program running. Other windows are
    // not asked anything.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (!sub->widget() || !sub->widget()->property(k_asks_before_closing).toBool())
            continue;
        if (!sub->close())
            return;
    }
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
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    unload_step(0);
}
