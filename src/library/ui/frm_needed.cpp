#include "library/ui/frm_needed.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/print_wanted_list.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/layout_cover.h"
#include "library/cover_list.h"
#include "library/job_queue.h"
#include "library/meetings.h"
#include "library/ui/downloads.h"
#include "library/ui/in_quotes.h"
#include "library/ui/roaming_exchange.h"
#include "library/ui/uploads.h"
#include "library/unread_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/gui/place.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "platform/twips.h"
#include "preferences/preferences_provider.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

QPointer<frm_needed> g_form;

// The window's design place (twips), kept where a saved value is no number.
constexpr int k_design_left = 150;
constexpr int k_design_top = 435;

// The area below the menu bar: down to the status bar's lower edge.
constexpr int k_client_width = 6135;
constexpr int k_client_height = 4590;

const QString k_roaming_name = QStringLiteral("roaming.zcn");

// A saved place: absent reads as 0, a value that is no number leaves the
// design place.
int placement_value(const char* name, int design)
{
    QVariant value;
    const RegRead read = reg_read_value(HKEY_CURRENT_USER, reg_keys::cover_needed, QString::fromLatin1(name), value);
    if (read == RegRead::absent)
        return 0;
    if (read != RegRead::found)
        return design;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<std::int32_t>::max())
        return design;
    return static_cast<int>(std::nearbyint(number));
}

// A cover window that shows something of the user's: a picture or a title.
bool holds_cover(const frm_cover* cover)
{
    if (!cover)
        return false;
    if (!cover->cover_title.isEmpty())
        return true;
    for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        if (cover->has_picture(which))
            return true;
    return false;
}

QTreeWidgetItem* make_item(const WantedRow& row)
{
    auto* item = new QTreeWidgetItem(QStringList{row.id, row.title, row.printed});
    return item;
}

// The window's frame in the window area, or the window itself without one.
QWidget* frame_of(frm_needed* w, QMdiSubWindow* sub)
{
    return sub ? static_cast<QWidget*>(sub) : static_cast<QWidget*>(w);
}

// clear_cover ends what the jobs left behind, their request values and the
// download poll with them; a roaming exchange under way is no job, and the
// transfer slot keeps it until its answer has been read.
//
// A cover window the user filled and the wanted window set aside (spared)
// keeps its pictures, its caption and its assets row: the job state goes
// without it.
void clear_cover_sparing(frm_cover* spared = nullptr)
{
    frm_cover* current = active_cover;
    frm_cover* emptied = spared && current == spared ? nullptr : current;
    guarded("clear cover", [emptied] { clear_cover(emptied); });
}

// Before a send replaces a list on the server that was fetched only in
// part: true when the user wants it replaced. Kept, the list is not sent.
bool may_replace_server_copy(frm_needed& w)
{
    const PromptAnswer answer = prompter().message(
        QStringLiteral("The list on the server (\"%1\") could be read only in part: the covers that were not read "
                       "would be lost from it. Replace it with this list of %2 covers?")
            .arg(roaming_server_copy())
            .arg(w.row_count()),
        PromptButtons::yes_no, PromptIcon::warning, w.windowTitle());
    if (answer == PromptAnswer::yes)
        return true;
    w.set_status_text(QStringLiteral("List not sent: the list on the server was read only in part"));
    add_log(QStringLiteral("The Covers Needed list was not sent: the list on the server ") +
                in_quotes(roaming_server_copy()) +
                QStringLiteral(" was read only in part, and the covers not read would be lost"),
            1);
    // The end of the exchange, for the scripted test mode to wait on.
    test_mode::log(QStringLiteral("roaming"), QStringLiteral("kept"));
    return false;
}

}  // namespace

// ---- The window ----

frm_needed& frm_needed::form()
{
    if (!g_form)
        g_form = new frm_needed();
    return *g_form;
}

frm_needed* frm_needed::existing()
{
    return g_form.data();
}

frm_needed::frm_needed()
{
    setObjectName(QStringLiteral("frm_needed"));
    setWindowTitle(QStringLiteral("Covers Needed"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menu_bar = new QMenuBar(this);
    m_menu_bar->setObjectName(QStringLiteral("mnu_bar"));
    // Inside the child window, never the desktop's global menu bar.
    m_menu_bar->setNativeMenuBar(false);
    layout->setMenuBar(m_menu_bar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("needed_client"));
    m_client->setFixedSize(twips::to_px_qround(k_client_width), twips::to_px_qround(k_client_height));
    // The window's controls are laid out for the classic 8.25-point dialog
    // font; a larger one cuts the check boxes' texts.
    QFont dialog_font = m_client->font();
    dialog_font.setPointSizeF(8.25);
    m_client->setFont(dialog_font);
    layout->addWidget(m_client);

    m_lst_needed = new QTreeWidget(m_client);
    m_lst_needed->setObjectName(QStringLiteral("lst_needed"));
    place(m_lst_needed, 120, 120, 5895, 2415);
    m_lst_needed->setHeaderLabels({QStringLiteral("#"), QStringLiteral("DVD Cover Name"), QStringLiteral("Printed")});
    m_lst_needed->setRootIsDecorated(false);
    m_lst_needed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lst_needed->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lst_needed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lst_needed->setColumnWidth(0, twips::to_px_qround(615));
    m_lst_needed->setColumnWidth(1, twips::to_px_qround(4080));
    m_lst_needed->setColumnWidth(2, twips::to_px_qround(840));

    m_label1 = new QLabel(QStringLiteral("ID"), m_client);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(m_label1, 120, 2760, 375, 255);
    m_txt_id = new QLineEdit(m_client);
    m_txt_id->setObjectName(QStringLiteral("txt_id"));
    place(m_txt_id, 480, 2640, 615, 375);
    m_label2 = new QLabel(QStringLiteral("TITLE"), m_client);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(m_label2, 1200, 2760, 495, 255);
    m_txt_needed = new QLineEdit(m_client);
    m_txt_needed->setObjectName(QStringLiteral("txt_needed"));
    place(m_txt_needed, 1800, 2640, 3495, 375);
    m_cmd_add = new QPushButton(QStringLiteral("ADD"), m_client);
    m_cmd_add->setObjectName(QStringLiteral("cmd_add"));
    m_cmd_add->setAutoDefault(false);
    place(m_cmd_add, 5400, 2640, 615, 375);
    m_chk_exact = new QCheckBox(QStringLiteral("Find Exact Matches"), m_client);
    m_chk_exact->setObjectName(QStringLiteral("chk_exact"));
    place(m_chk_exact, 1800, 3120, 1815, 255);
    m_chk_method = new QCheckBox(QStringLiteral("Load Matches"), m_client);
    m_chk_method->setObjectName(QStringLiteral("chk_method"));
    place(m_chk_method, 3720, 3120, 1455, 255);
    m_progress = new QProgressBar(m_client);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    place(m_progress, 120, 3480, 5895, 255);
    m_lbl_loaded = new QLabel(QStringLiteral("Covers Needed Count:  0"), m_client);
    m_lbl_loaded->setObjectName(QStringLiteral("lbl_loaded"));
    place(m_lbl_loaded, 120, 3840, 3135, 255);
    m_cmd_compare = new QPushButton(QStringLiteral("Compare"), m_client);
    m_cmd_compare->setObjectName(QStringLiteral("cmd_compare"));
    m_cmd_compare->setAutoDefault(false);
    place(m_cmd_compare, 4560, 3840, 1455, 255);
    m_status_bar = new QStatusBar(m_client);
    m_status_bar->setObjectName(QStringLiteral("StatusBar1"));
    m_status_bar->setSizeGripEnabled(false);
    m_status_panel = new QLabel(m_status_bar);
    m_status_panel->setObjectName(QStringLiteral("StatusBar1_panel1"));
    m_status_bar->addWidget(m_status_panel, 1);
    place(m_status_bar, 0, 4215, 6135, 375);

    build_menus();

    connect(m_cmd_add, &QPushButton::clicked, this, [this] { cmd_add_Click(); });
    connect(m_cmd_compare, &QPushButton::clicked, this, [this] { cmd_compare_Click(); });
    connect(m_lst_needed, &QTreeWidget::itemDoubleClicked, this, [this] { lst_needed_DblClick(); });
    m_txt_id->installEventFilter(this);
    m_txt_needed->installEventFilter(this);

    // A fixed single border without minimise or maximise buttons.
    m_sub = main_host().add_child_window(
        this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (m_sub) {
        m_sub->setObjectName(QStringLiteral("frm_needed_frame"));
        m_sub->hide();
        // The user's drag moves the frame: its place is recorded then.
        m_sub->installEventFilter(this);
    }
}

frm_needed::~frm_needed() = default;

QAction* frm_needed::add_item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The window's own widgets take the shortcut while it has the focus.
        addAction(a);
    }
    return a;
}

QAction* frm_needed::own_shortcut(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (QAction* a : actions())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return a;
    return nullptr;
}

bool frm_needed::event(QEvent* event)
{
    // The main window's menu has Ctrl+O, Ctrl+S and Ctrl+P as well, and Qt
    // fires neither of two shortcuts in reach of the same key. While the
    // focus is in this window (the key comes up from its widgets) its own
    // File menu claims its keys before the shortcuts are looked up, and the
    // key press that follows runs the item.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (QAction* own = own_shortcut(*key)) {
            if (event->type() == QEvent::KeyPress)
                own->trigger();
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void frm_needed::build_menus()
{
    QMenu* file = m_menu_bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnu_file"));
    file->menuAction()->setObjectName(QStringLiteral("mnu_file"));
    add_item(file, "mnu_reset", QStringLiteral("&Reset"), {});
    file->addSeparator();
    QAction* roam = add_item(file, "mnu_roam", QStringLiteral("Roaming List (Server Based)"), {});
    roam->setCheckable(true);
    file->addSeparator();
    add_item(file, "mnu_open", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    add_item(file, "mnu_save", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    add_item(file, "mnu_print", QStringLiteral("&Print List (Awaiting to Print)     "),
             QKeySequence(Qt::CTRL | Qt::Key_P));
    add_item(file, "mnu_phistory", QStringLiteral("Print List (Awaiting Removal)"), QKeySequence(Qt::CTRL | Qt::Key_H));
    file->addSeparator();
    add_item(file, "mnu_exit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* data = m_menu_bar->addMenu(QStringLiteral("&Data"));
    data->setObjectName(QStringLiteral("mnu_data"));
    data->menuAction()->setObjectName(QStringLiteral("mnu_data"));
    QMenu* sorting = data->addMenu(QStringLiteral("&Sorting"));
    sorting->setObjectName(QStringLiteral("mnu_sort"));
    sorting->menuAction()->setObjectName(QStringLiteral("mnu_sort"));
    for (const char* name : {"mnu_sort_number", "mnu_sort_printed", "mnu_sort_title"}) {
        const QString n = QString::fromLatin1(name);
        const QString caption = n.endsWith(QLatin1String("number"))    ? QStringLiteral("Sort By &Number")
                                : n.endsWith(QLatin1String("printed")) ? QStringLiteral("Sort By &Printed")
                                                                       : QStringLiteral("Sort By &Title");
        add_item(sorting, name, caption, {})->setCheckable(true);
    }
    add_item(data, "mnu_remove", QStringLiteral("&Remove Printed"), {});

    connect(item(QStringLiteral("mnu_reset")), &QAction::triggered, this, [this] { mnu_reset_Click(); });
    connect(roam, &QAction::triggered, this, [this] { mnu_roam_Click(); });
    connect(item(QStringLiteral("mnu_open")), &QAction::triggered, this, [this] { mnu_open_Click(); });
    connect(item(QStringLiteral("mnu_save")), &QAction::triggered, this, [this] { mnu_save_Click(); });
    connect(item(QStringLiteral("mnu_print")), &QAction::triggered, this, [this] { mnu_print_Click(); });
    connect(item(QStringLiteral("mnu_phistory")), &QAction::triggered, this, [this] { mnu_phistory_Click(); });
    connect(item(QStringLiteral("mnu_exit")), &QAction::triggered, this, [this] { mnu_exit_Click(); });
    connect(item(QStringLiteral("mnu_sort_number")), &QAction::triggered, this,
            [this] { sort_Click(QStringLiteral("Number")); });
    connect(item(QStringLiteral("mnu_sort_printed")), &QAction::triggered, this,
            [this] { sort_Click(QStringLiteral("Printed")); });
    connect(item(QStringLiteral("mnu_sort_title")), &QAction::triggered, this,
            [this] { sort_Click(QStringLiteral("Title")); });
    connect(item(QStringLiteral("mnu_remove")), &QAction::triggered, this, [this] { mnu_remove_Click(); });
}

QAction* frm_needed::item(const QString& name) const
{
    for (QAction* a : m_menu_bar->findChildren<QAction*>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void frm_needed::setup_form()
{
    setWindowTitle(get_text("22701"));
    const auto set = [this](const char* name, const char* key) {
        if (QAction* a = item(QString::fromLatin1(name)))
            a->setText(get_text(key));
    };
    set("mnu_file", "22702");
    set("mnu_reset", "22703");
    set("mnu_roam", "22704");
    set("mnu_open", "22705");
    set("mnu_save", "22706");
    set("mnu_exit", "22707");
    set("mnu_data", "22708");
    set("mnu_sort", "22709");
    set("mnu_sort_number", "22710");
    set("mnu_sort_title", "22711");
    m_label1->setText(get_text("22712"));
    m_label2->setText(get_text("22713"));
    m_chk_exact->setText(get_text("22714"));
    m_chk_method->setText(get_text("22715"));
    m_lbl_loaded->setText(get_text("22716"));
    m_cmd_add->setText(get_text("22717"));
    m_cmd_compare->setText(get_text("21015"));
    // A check box whose text runs past its designed width takes the room
    // up to its right-hand neighbour (the next box, the list's right edge).
    const auto fit = [](QCheckBox* box, int right_px) {
        const int wanted = std::min(box->sizeHint().width(), right_px - box->x());
        if (wanted > box->width())
            box->resize(wanted, box->height());
    };
    fit(m_chk_exact, m_chk_method->x() - 2);
    fit(m_chk_method, m_lst_needed->geometry().right() + 1);
}

void frm_needed::set_modified(bool on)
{
    m_modified = on;
    setProperty(k_asks_before_closing, on);
}

QString frm_needed::status_text() const
{
    return m_status_panel->text();
}

void frm_needed::set_status_text(const QString& t)
{
    m_status_panel->setText(t);
}

// ---- Rows ----

QList<WantedRow> frm_needed::rows() const
{
    QList<WantedRow> out;
    out.reserve(m_lst_needed->topLevelItemCount());
    for (int i = 0; i < m_lst_needed->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = m_lst_needed->topLevelItem(i);
        out.append({it->text(0), it->text(1), it->text(2)});
    }
    return out;
}

int frm_needed::row_count() const
{
    return m_lst_needed->topLevelItemCount();
}

void frm_needed::append_rows(const QList<WantedRow>& rows)
{
    QList<QTreeWidgetItem*> items;
    for (const WantedRow& r : rows)
        items.append(make_item(r));
    m_lst_needed->addTopLevelItems(items);
}

void frm_needed::clear_rows()
{
    m_lst_needed->clear();
}

void frm_needed::show_count(const char* key)
{
    m_lbl_loaded->setText(get_text(key) + QStringLiteral(":  ") + QString::number(row_count()));
}

// ---- Placement, load and unload ----

void frm_needed::move_to(int left, int top)
{
    frame_of(this, m_sub)->move(twips::to_px_qround(left), twips::to_px_qround(top));
}

int frm_needed::left_twips() const
{
    return static_cast<int>(twips::to_twips(m_sub ? m_sub->x() : x()));
}

int frm_needed::top_twips() const
{
    return static_cast<int>(twips::to_twips(m_sub ? m_sub->y() : y()));
}

void frm_needed::Form_Load()
{
    m_loaded = true;
    setup_form();
    item(QStringLiteral("mnu_roam"))->setChecked(settings.Roaming_User);
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::one_or_two;
    set_aside_filled_cover();
    guarded("layout cover", [] { cover_provider().layout_cover(); });
    m_cmd_compare->setText(get_text("21015"));
    if (m_sub)
        m_sub->adjustSize();
    move_to(placement_value("frm_left", k_design_left), placement_value("frm_top", k_design_top));
    m_progress->setValue(0);
    m_chk_exact->setChecked(settings.CN_Exact_Match);
    m_chk_method->setChecked(settings.CN_Load);
    set_modified(false);
}

void frm_needed::save_place() const
{
    reg_create_key(HKEY_CURRENT_USER, reg_keys::cover_needed);
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_needed, QStringLiteral("frm_top"), QString::number(top_twips()));
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_needed, QStringLiteral("frm_left"), QString::number(left_twips()));
}

void frm_needed::Form_Unload()
{
    save_place();
    batch_from_wanted = false;
    m_loaded = false;
    // Nothing is left to ask about once the window is gone.
    set_modified(false);
    frame_of(this, m_sub)->hide();
    clear_cover_sparing(m_hidden_cover);
    bring_back_hidden_cover();
}

void frm_needed::show_emptied()
{
    hide_active_cover();
    set_aside_filled_cover();
    if (!m_loaded)
        Form_Load();
    clear_rows();
    m_txt_id->clear();
    m_txt_needed->clear();
    show_count("22716");
    m_cmd_compare->setText(get_text("21015"));
    show();
    if (m_sub) {
        m_sub->show();
        main_host().activate_child_window(m_sub);
    }
    raise();
    activateWindow();
    m_lst_needed->setFocus(Qt::OtherFocusReason);
}

void frm_needed::hide_active_cover()
{
    frm_cover* cover = active_cover;
    // Only a window the user sees is set aside to come back on close:
    // Multi-Print's own cover window is current but never shown, and must
    // not appear when this window closes.
    if (!cover || !cover->shown())
        return;
    (cover->sub_window() ? static_cast<QWidget*>(cover->sub_window()) : cover)->hide();
    m_hidden_cover = cover;
}

void frm_needed::set_aside_filled_cover()
{
    // Laying the current window out for the wanted list's covers, or
    // clearing it for the list's jobs, would empty it: one that shows the
    // user's cover is set aside instead (it keeps its own type and
    // picture), and the list's covers open windows of their own. The Window
    // menu or this window's close makes it current again.
    if (frm_cover* cover = active_cover; holds_cover(cover))
        set_cover_aside(cover);
}

void frm_needed::bring_back_hidden_cover()
{
    frm_cover* cover = std::exchange(m_hidden_cover, nullptr);
    // One closed meanwhile (the main window closes its children one by
    // one) stays closed; one the user brought back stays where it is.
    if (!cover || cover->unloaded() || cover->shown())
        return;
    guarded("show cover", [cover] { cover->show_window(); });
}

bool frm_needed::ask_to_keep_rows(const QString& question)
{
    if (!m_loaded || !m_modified || row_count() == 0)
        return true;
    const PromptAnswer answer =
        prompter().message(question, PromptButtons::yes_no_cancel, PromptIcon::question, windowTitle());
    if (answer == PromptAnswer::cancel)
        return false;
    if (answer == PromptAnswer::no) {
        // Dropped by the user's own choice: nothing is left to ask about.
        set_modified(false);
        return true;
    }
    if (!settings.Roaming_User) {
        do_save();
        // A save that wrote nothing keeps the rows.
        return !m_modified;
    }
    set_status_text(get_text("22720"));
    add_log(get_text("22721"), 1);
    // The send goes on without the rows: they are in the copy on its way.
    // A send that was refused keeps them.
    if (!send_roaming_copy())
        return false;
    set_modified(false);
    return true;
}

bool frm_needed::ask_before_closing()
{
    return ask_to_keep_rows(QStringLiteral("The Covers Needed list has changed. Save it before the window closes?"));
}

bool frm_needed::ask_before_replacing()
{
    return ask_to_keep_rows(
        QStringLiteral("The Covers Needed list has changed. Save it before another list takes its place?"));
}

void frm_needed::closeEvent(QCloseEvent* event)
{
    if (!m_loaded) {
        event->accept();
        return;
    }
    if (!ask_before_closing()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frm_needed::show_refusal(const QString& why)
{
    set_status_text(why);
    // Once what runs has ended the window says no more that it runs.
    note_refusal_shown([window = QPointer<frm_needed>(this), why] {
        if (window && window->status_text() == why)
            window->set_status_text(QString());
    });
}

void frm_needed::mnu_exit_Click()
{
    if (m_sub)
        m_sub->close();
    else
        close();
}

// ---- Rows by hand ----

void frm_needed::cmd_add_Click()
{
    const QString title = m_txt_needed->text();
    if (title.isEmpty())
        return;
    if (!needed_title_writable(title)) {
        prompter().message(QStringLiteral("This title cannot be kept in a Covers Needed file: a title with a comma, "
                                          "or one that begins with a blank or a double quote, may not hold a "
                                          "double quote."),
                           PromptButtons::ok, PromptIcon::warning);
        return;
    }
    if (row_count() >= k_wanted_rows_max) {
        prompter().message(QStringLiteral("The Covers Needed list is full (%1 covers).").arg(k_wanted_rows_max),
                           PromptButtons::ok, PromptIcon::warning);
        return;
    }
    if (m_txt_id->text().isEmpty())
        m_txt_id->setText(QStringLiteral("1"));
    const QString id = m_txt_id->text();
    if (!needed_id_readable(id)) {
        prompter().message(QStringLiteral("The number must be a whole number from 1 to %1: a Covers Needed file "
                                          "cannot keep \"%2\".")
                               .arg(k_wanted_rows_max)
                               .arg(id),
                           PromptButtons::ok, PromptIcon::warning);
        return;
    }
    QTreeWidgetItem* row = make_item({id, title, QStringLiteral("False")});
    m_lst_needed->addTopLevelItem(row);

    bool ok = false;
    const double number = id.trimmed().toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) < 1e15)
        m_txt_id->setText(QString::number(static_cast<qint64>(std::floor(number)) + 1));

    m_txt_needed->clear();
    m_lst_needed->clearSelection();
    m_lst_needed->setCurrentItem(row);
    row->setSelected(true);
    m_lst_needed->scrollToItem(row);
    show_count("22716");
    set_modified(true);
}

void frm_needed::txt_id_GotFocus()
{
    m_txt_id->clear();
}

void frm_needed::txt_id_Enter()
{
    m_txt_needed->setFocus(Qt::OtherFocusReason);
}

void frm_needed::txt_needed_Enter()
{
    cmd_add_Click();
    set_modified(true);
}

bool frm_needed::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sub && event->type() == QEvent::Move) {
        // File > Exit of the main window ends the program without this
        // window's unload: a place the user gave the shown window is kept
        // at once, so the next start shows the window there.
        if (m_loaded && !m_sub->isHidden())
            save_place();
    } else if (watched == m_txt_id && event->type() == QEvent::FocusIn) {
        txt_id_GotFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_txt_id) {
                txt_id_Enter();
                return true;
            }
            if (watched == m_txt_needed) {
                txt_needed_Enter();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_needed::lst_needed_DblClick()
{
    const QList<QTreeWidgetItem*> selected = m_lst_needed->selectedItems();
    for (QTreeWidgetItem* it : selected) {
        delete it;
        set_modified(true);
    }
    show_count("22716");
}

void frm_needed::sort_Click(const QString& word)
{
    const QString own = QStringLiteral("mnu_sort_") + word.toLower();
    QAction* mine = item(own);
    // The item's own mark has toggled by the time its handler runs.
    const bool on = mine->isChecked();
    for (const char* name : {"mnu_sort_number", "mnu_sort_printed", "mnu_sort_title"})
        item(QString::fromLatin1(name))->setChecked(false);
    mine->setChecked(on);
    if (!on) {
        settings.Sorting = QStringLiteral("None");
        return;
    }
    settings.Sorting = word;
    const int column = word == QLatin1String("Number") ? 0 : word == QLatin1String("Title") ? 1 : 2;
    // Once, by the column's text; rows added later go at the end.
    m_lst_needed->sortItems(column, Qt::AscendingOrder);
}

void frm_needed::mnu_roam_Click()
{
    // The item checks itself when triggered.
    settings.Roaming_User = item(QStringLiteral("mnu_roam"))->isChecked();
}

void frm_needed::mnu_reset_Click()
{
    if (!ask_before_replacing())
        return;
    open_path.clear();
    m_file_name.clear();
    m_partly_read_file.clear();
    clear_rows();
    m_chk_exact->setChecked(settings.CN_Exact_Match);
    m_chk_method->setChecked(settings.CN_Load);
    m_txt_id->clear();
    m_txt_needed->clear();
    show_count("21030");
    m_cmd_compare->setText(get_text("21015"));
}

void frm_needed::mnu_open_Click()
{
    // The file's rows are added to those in the list: rows typed and not
    // saved stay unsaved with them.
    if (row_count() == 0)
        set_modified(false);
    do_open();
}

void frm_needed::mnu_save_Click()
{
    do_save();
}

// ---- Files ----

void frm_needed::do_open()
{
    if (!settings.Roaming_User) {
        open_needed_list();
        return;
    }
    // The password is only tested here, never shown or logged.
    if (settings.FTP_Host.isEmpty() || settings.FTP_Username.isEmpty() || settings.FTP_Password.isEmpty()) {
        if (prompter().message(QStringLiteral("FTP server path is not setup.  Setup now?"), PromptButtons::yes_no,
                               PromptIcon::question) == PromptAnswer::yes)
            preferences_provider().show_options(main_host().dialog_owner());
        return;
    }
    if (const QString why = refusal(Command::roaming_exchange); !why.isEmpty()) {
        refuse(Command::roaming_exchange);
        show_refusal(why);
        return;
    }
    set_status_text(get_text("22718"));
    add_log(get_text("22719"), 1);
    if (!start_roaming_fetch()) {
        set_status_text(QStringLiteral("Download Failed"));
        add_log(QStringLiteral("Failed to Retrieve Covers Needed List"), 1);
    }
}

void frm_needed::do_save()
{
    if (!settings.Roaming_User) {
        // A list that has its file is saved to it, as Compare saves it; a
        // file read only in part is written over only under a name the user
        // gave again, for the rows not read would be lost.
        if (!m_file_name.isEmpty() && m_partly_read_file != m_file_name) {
            if (write_needed_list(m_file_name)) {
                set_modified(false);
                add_log(get_text("21023") + QLatin1Char(' ') + in_quotes(m_file_name), 1);
            }
            return;
        }
        save_needed_list_as();
        return;
    }
    set_status_text(get_text("22720"));
    add_log(get_text("22721"), 1);
    send_roaming_copy();
}

bool frm_needed::send_roaming_copy()
{
    if (row_count() == 0) {
        set_status_text(QStringLiteral("No Data to Save"));
        add_log(QStringLiteral("The Covers Needed list is empty: nothing was sent to the server"), 1);
        return false;
    }
    if (const QString why = refusal(Command::roaming_exchange); !why.isEmpty()) {
        refuse(Command::roaming_exchange);
        show_refusal(why);
        return false;
    }
    if (m_server_copy_partly_read && !may_replace_server_copy(*this))
        return false;
    if (!write_needed_list(roaming_list_path())) {
        set_status_text(QStringLiteral("Upload Failed"));
        return false;
    }
    if (m_partly_read_file == roaming_list_path())
        m_partly_read_file.clear();
    if (!start_roaming_send()) {
        set_status_text(QStringLiteral("Upload Failed"));
        add_log(QStringLiteral("Failed to Upload List to Server"), 1);
        return false;
    }
    return true;
}

// ---- Compare ----

void frm_needed::cmd_compare_Click()
{
    compare_needed_list(m_cmd_compare->text() == get_text("21061"));
}

void frm_needed::compare_needed_list(bool update)
{
    if (m_file_name.isEmpty()) {
        if (m_modified)
            do_save();
        else
            prompter().message(get_text("21022"), PromptButtons::ok);
        return;
    }
    if (row_count() == 0) {
        prompter().message(QStringLiteral("No Data to Save"), PromptButtons::ok);
        return;
    }
    const auto save = [this] {
        if (!m_partly_read_file.isEmpty() && m_partly_read_file == m_file_name) {
            set_status_text(QStringLiteral("List not saved: its file was read only in part"));
            add_log(QStringLiteral("The Covers Needed list was not saved to ") + in_quotes(m_file_name) +
                        QStringLiteral(": that file could be read only in part, and the rows not read would be lost"),
                    1);
            return;
        }
        if (write_needed_list(m_file_name)) {
            set_modified(false);
            add_log(get_text("21023") + QLatin1Char(' ') + in_quotes(m_file_name), 1);
        }
    };
    if (!update) {
        save();
        run_needed_compare();
        return;
    }
    run_needed_compare();
    save();
    m_cmd_compare->setText(get_text("21015"));
}

void frm_needed::run_needed_compare()
{
    if (row_count() == 0) {
        prompter().message(QStringLiteral("No Data to Save"), PromptButtons::ok);
        return;
    }
    const QString caption = m_cmd_compare->text();
    if (caption == get_text("21015")) {
        // A compare empties the cover window and replaces the job list: a
        // running job's are its own until it has ended.
        if (const QString why = refusal(Command::compare_load_matches); !why.isEmpty()) {
            refuse(Command::compare_load_matches);
            show_refusal(why);
            return;
        }
        batch_from_wanted = true;
        queue_or_show_matches(m_chk_exact->isChecked(), m_chk_method->isChecked());
        frame_of(this, m_sub)->hide();
        // Multi-Print's cover window (the active cover once the matches are
        // loaded for a multi-print) prints out of sight and is never shown:
        // the user goes on in the multi job window.
        frm_cover* cover = active_cover;
        if (cover && cover->cover_prefix != QLatin1String("Muliti-Print"))
            guarded("show cover", [cover] { cover->show_window(); });
        m_progress->setValue(0);
    } else if (caption == get_text("21061")) {
        mark_printed_rows();
        if (m_chk_exact->isChecked())
            m_lbl_loaded->setText(QStringLiteral("Covers Needed Count:  ") + QString::number(row_count()));
    }
}

void frm_needed::queue_or_show_matches(bool exact, bool load)
{
    clear_cover_sparing();
    if (load) {
        // The matches are catalogue covers for a multi-print: the work
        // modes are switched on as the user switches them (View > Download
        // Covers, View > Multi-Print) when they are off.
        guarded("catalogue covers", [] {
            QAction* a = main_host().menu_item(QStringLiteral("mnu_view_download"));
            if (!settings.Downloads && a)
                a->trigger();
        });
        guarded("multi-print", [] {
            QAction* a = main_host().menu_item(QStringLiteral("mnu_view_multiprint"));
            if (a && !a->isChecked())
                a->trigger();
        });
        guarded("open multi window", [] { main_host().open_multi_window(); });
        main_host().clear_multi_rows();
        queue_count = 0;
    }
    const QList<WantedRow> wanted = rows();
    m_progress->setMaximum(static_cast<int>(wanted.size()));
    m_progress->setValue(0);
    const QStringList matches = find_needed_matches(wanted, title_tables.cover_titles, exact, [this] {
        m_progress->setValue(m_progress->value() + 1);
        repaint();
    });
    int listed = 0;
    if (load) {
        for (const QString& title : matches) {
            const int row = add_job(title, title);
            if (row == 0) {
                main_host().set_status_text(get_text("21129"));
                add_log(get_text("21129"), 2);
                break;
            }
            main_host().add_multi_row(title, row);
        }
        listed = main_host().multi_row_count();
        if (listed > 0)
            guarded("sync queue", [] { main_host().sync_multi_queue(); });
    } else {
        main_host().show_search_results(matches);
        listed = static_cast<int>(matches.size());
    }
    if (listed > 0)
        add_log(get_text("21024") + QLatin1Char(' ') + in_quotes(QString::number(listed)) + QLatin1Char(' ') +
                    get_text(exact ? "21026" : "21025"),
                1);
}

void frm_needed::mark_printed_rows()
{
    QStringList printed;
    const int lines = main_host().multi_row_count();
    const QString done = get_text("21031");
    for (int line = 1; line <= lines; ++line)
        if (main_host().multi_row_status(line).value_or(QString()) == done)
            printed << main_host().multi_row_title(line).value_or(QString());
    QList<WantedRow> list = rows();
    for (const int index : ::mark_printed_rows(list, printed)) {
        add_log(get_text("21032") + QLatin1Char(' ') + in_quotes(list.at(index).title) + QLatin1Char(' ') +
                    get_text("21033"),
                1);
        if (QTreeWidgetItem* it = m_lst_needed->topLevelItem(index))
            it->setText(2, QStringLiteral("True"));
    }
}

void frm_needed::mnu_remove_Click()
{
    QList<WantedRow> list = rows();
    const QStringList removed = ::remove_printed_rows(list);
    if (removed.isEmpty())
        return;
    const QString path = folders::app_path() + QStringLiteral("/cn_printed.txt");
    // The marking logged each of them as printed already; the log says
    // what happens to them now.
    for (const QString& title : removed) {
        add_log(QStringLiteral("Removed the printed cover ") + in_quotes(title) +
                    QStringLiteral(" from the Covers Needed list"),
                1);
        append_text_line(title, path);
    }
    clear_rows();
    append_rows(list);
    show_count("22716");
}

void frm_needed::print_list(bool printed)
{
    print_list_mode = printed;
    print_text = needed_print_text(rows(), printed);
    // The file keeps the last list built; cn_printed.txt stays the removed
    // titles' own.
    write_text_file(folders::app_path() + QStringLiteral("/cn_print_list.txt"), print_text);
    printing_list = true;
    previewing = false;
    frm_print& dialog = frm_print::form();
    dialog.set_caption(get_text("23001"));
    dialog.show_modal();
}

void frm_needed::mnu_print_Click()
{
    print_list(false);
}

void frm_needed::mnu_phistory_Click()
{
    print_list(true);
}

// ---- The free functions ----

QString roaming_list_path()
{
    return folders::app_path() + QLatin1Char('/') + k_roaming_name;
}

QString roaming_server_copy()
{
    // The folder as Varevu changes into it, written the way an address is.
    QString folder = settings.FTP_Path;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QStringLiteral("ftp://") + settings.FTP_Host + QLatin1Char('/') +
           (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + settings.FTP_Prefix + k_roaming_name;
}

bool write_needed_list(const QString& path)
{
    frm_needed* w = frm_needed::existing();
    if (path.isEmpty() || !w || w->row_count() == 0)
        return false;
    QString reason;
    if (write_list_file(path, needed_list_text(w->rows()), &reason))
        return true;
    const QString account = failed_save_account(path, reason);
    prompter().message(QStringLiteral("Failed to Save to Destination Path\n\n") + account, PromptButtons::ok,
                       PromptIcon::warning);
    add_log(QStringLiteral("Failed to Save the Covers Needed List to ") + in_quotes(path) + QStringLiteral(": ") +
                QString(account).replace(QLatin1Char('\n'), QLatin1Char(' ')),
            1);
    return false;
}

NeededRead read_needed_list(const QString& path, const QString& source)
{
    // Only a regular file is a list: anything else of that name is said for
    // what it is, not read (a FIFO would give nothing, or wait).
    if (const QString what = what_is_not_a_file(path); !what.isEmpty()) {
        if (what == QLatin1String("not there")) {
            // The path the user gave, and for a link the place it points
            // to: a dangling link otherwise reads as a name that is not
            // there, though the user can see it in the folder.
            const QFileInfo given(path);
            const QString link_to = given.isSymLink() ? given.symLinkTarget() : QString();
            QString said = QStringLiteral("File Not Found\n\n") + path;
            if (!link_to.isEmpty())
                said += QStringLiteral("\nThis is a link to ") + link_to + QStringLiteral(", which is not there.");
            add_log(QStringLiteral("Not read as a Covers Needed list: ") + in_quotes(path) +
                        (link_to.isEmpty() ? QStringLiteral(" is not there")
                                           : QStringLiteral(" is a link to ") + in_quotes(link_to) +
                                                 QStringLiteral(", which is not there")),
                    1);
            prompter().message(said, PromptButtons::ok);
        } else {
            const QString said = QStringLiteral("This is ") + what + QStringLiteral(", not a Covers Needed list.");
            add_log(
                QStringLiteral("Not read as a Covers Needed list: ") + in_quotes(path) + QStringLiteral(" is ") + what,
                1);
            prompter().message(said + QStringLiteral("\n\n") + path, PromptButtons::ok, PromptIcon::warning);
        }
        return NeededRead::missing;
    }
    frm_needed& w = frm_needed::form();
    BoundedReadResult file = read_bounded_file(path, file_caps::list);
    if (file.status != BoundedRead::ok) {
        // Nothing of the file came in: the user is told why, and the list
        // does not become the file's, so no Save writes it over the rows
        // that were never read.
        const QString cause =
            unread_file_cause(path, file.status, file.reason, file_caps::list, QStringLiteral("a Covers Needed list"));
        add_log(QStringLiteral("The Covers Needed list ") + in_quotes(path) + QStringLiteral(" could not be read: ") +
                    cause,
                1);
        w.set_status_text(QStringLiteral("The list could not be read"));
        const QString warning =
            source.isEmpty()
                ? QStringLiteral("The Covers Needed list \"%1\" could not be read: %2.\n\nNo covers were read from it; "
                                 "the file is left as it is.")
                      .arg(path, cause)
                : QStringLiteral("The list on the server (\"%1\", fetched to \"%2\") could not be read: %3.\n\nNo "
                                 "covers were read from it; the list on the server is kept as it is until you confirm "
                                 "that this list replaces it.")
                      .arg(source, path, cause);
        prompter().message(warning, PromptButtons::ok, PromptIcon::warning);
        return NeededRead::unread;
    }
    NeededListRead read = read_needed_list_text(codec1252::decode_lossless(file.bytes));
    file.bytes.clear();
    const int room = k_wanted_rows_max - w.row_count();
    const bool full = read.rows.size() > room;
    if (full) {
        read.rows.resize(std::max(room, 0));
        add_log(QStringLiteral("The Covers Needed list is full: the rest of ") + in_quotes(path) +
                    QStringLiteral(" was not read"),
                1);
    }
    w.append_rows(read.rows);
    if (full || !read.completed) {
        // The list holds only part of the file: the user is told, and the
        // file stays as it is until he saves the list himself.
        if (!full)
            add_log(QStringLiteral("The rest of ") + in_quotes(path) + QStringLiteral(" could not be read"), 1);
        w.set_partly_read_file(path);
        w.show_count("21030");
        // The copy that matters is the one the rows came from: a fetched
        // list's local file is only its carrier.
        const QString warning =
            source.isEmpty()
                ? QStringLiteral("Covers read from \"%2\": %1. The rest of the file could not be read; the file is "
                                 "left as it is until you save the list.")
                      .arg(read.rows.size())
                      .arg(path)
                : QStringLiteral("Covers read from the list on the server (\"%2\", fetched to \"%3\"): %1. The rest "
                                 "of it could not be read; the list on the server is kept as it is until you confirm "
                                 "that this list replaces it.")
                      .arg(read.rows.size())
                      .arg(source, path);
        prompter().message(warning, PromptButtons::ok, PromptIcon::warning);
        return NeededRead::part;
    }
    add_log(get_text("21027") + QLatin1Char(' ') + in_quotes(path) + QLatin1Char(' ') + get_text("21028") +
                QLatin1Char(' ') + in_quotes(QString::number(w.row_count())) + QLatin1Char(' ') + get_text("21029"),
            1);
    w.show_count("21030");
    return NeededRead::whole;
}

namespace {

// After rows were read into the list from source (a file, or the roaming
// copy when file is empty): the file the list now belongs to. Into an empty
// list a file brings its own list; rows added to rows already there make a
// list of two, whose Save asks for a name instead of writing either list
// over the other's file. The roaming copy's rows are no local file's.
void note_rows_read(frm_needed& w, int rows_before, const QString& file)
{
    const bool added = w.row_count() > rows_before;
    if (rows_before == 0 && !file.isEmpty()) {
        w.set_file_name(file);
        return;
    }
    if (!added)
        return;
    if (!w.file_name().isEmpty())
        add_log(QStringLiteral("The Covers Needed list is no longer that of ") + in_quotes(w.file_name()) +
                    QStringLiteral(": File > Save asks for its file"),
                2);
    w.set_file_name(QString());
    // Neither file holds the list as it is now.
    if (rows_before > 0)
        w.set_modified(true);
}

}  // namespace

void open_needed_list()
{
    frm_needed& w = frm_needed::form();
    QString path = open_path;
    if (path.isEmpty()) {
        FileDialogRequest request;
        request.filter = qt_filter(QStringLiteral("Jacketeer ") + get_text("21029") +
                                   QStringLiteral("(*.zcn)|*.zcn|All Files (*.*)|*.*"));
        request.initial_dir = folders::app_path();
        const std::optional<QString> chosen = file_dialogs().open_file(request);
        if (!chosen || chosen->isEmpty())
            return;
        path = *chosen;
    }
    // The list keeps its file until the read has brought rows: a file that
    // is not there leaves the list as it was, its file too.
    const int rows_before = w.row_count();
    if (const NeededRead read = read_needed_list(path); read == NeededRead::missing || read == NeededRead::unread)
        return;
    note_rows_read(w, rows_before, path);
}

bool save_needed_list_as()
{
    frm_needed& w = frm_needed::form();
    FileDialogRequest request;
    request.filter = qt_filter(QStringLiteral("Jacketeer Covers Needed(*.zcn)|*.zcn|All Files (*.*)|*.*"));
    request.initial_dir = folders::app_path();
    const std::optional<QString> chosen = file_dialogs().save_file(request);
    if (!chosen || chosen->isEmpty())
        return false;
    w.set_file_name(*chosen);
    if (!write_needed_list(*chosen))
        return false;
    w.set_modified(false);
    w.set_partly_read_file(QString());
    return true;
}

bool show_needed_window()
{
    frm_needed& w = frm_needed::form();
    if (!w.ask_before_replacing()) {
        // The list stays as it is, in front.
        if (QMdiSubWindow* sub = w.frame()) {
            sub->show();
            main_host().activate_child_window(sub);
        }
        return false;
    }
    w.show_emptied();
    // A new list asks for its own file rather than saving over the last one.
    w.set_file_name(QString());
    w.set_partly_read_file(QString());
    return true;
}

void set_aside_cover_for_needed_list()
{
    frm_needed& w = frm_needed::form();
    w.hide_active_cover();
    w.set_aside_filled_cover();
}

bool may_replace_needed_list()
{
    frm_needed* w = frm_needed::existing();
    return !w || w->ask_before_replacing();
}

void roaming_fetched(bool ok)
{
    // The end of the exchange, for the scripted test mode to wait on.
    test_mode::log(QStringLiteral("roaming"), ok ? QStringLiteral("fetched") : QStringLiteral("not fetched"));
    if (!ok)
        return;
    const int rows_before = frm_needed::form().row_count();
    const NeededRead read = read_needed_list(roaming_list_path(), roaming_server_copy());
    if (read == NeededRead::missing)
        return;
    if (read == NeededRead::unread) {
        // The list on the server was not read at all: a send would put the
        // local list in its place unasked.
        frm_needed::form().set_server_copy_partly_read(true);
        return;
    }
    if (frm_needed* w = frm_needed::existing()) {
        w->set_server_copy_partly_read(read == NeededRead::part);
        note_rows_read(*w, rows_before, QString());
    }
}

void roaming_sent(bool ok)
{
    test_mode::log(QStringLiteral("roaming"), ok ? QStringLiteral("sent") : QStringLiteral("not sent"));
    if (ok)
        if (frm_needed* w = frm_needed::existing()) {
            w->set_modified(false);
            // The list on the server is the one the user confirmed.
            w->set_server_copy_partly_read(false);
        }
}

void compare_needed_list(bool update)
{
    frm_needed& w = frm_needed::form();
    if (update) {
        // The end of a multi-print brings the window back in its Update
        // List state.
        w.cmd_compare()->setText(get_text("21061"));
        w.hide_active_cover();
        w.show();
        if (QMdiSubWindow* sub = w.frame()) {
            sub->show();
            main_host().activate_child_window(sub);
        }
    }
    w.compare_needed_list(update);
}

void set_needed_status_text(const QString& t)
{
    if (frm_needed* w = frm_needed::existing())
        w->set_status_text(t);
}
