/*
 * Answers the questions and carries out the requests that other windows put to the main window, by
 * reading or changing the widgets and counters of one frm_main. Simple requests go straight
 * through, while choosing a section or media type also runs the handler a user's pick would run.
 * The batch window can be absent, so the methods that reach into it look it up on the spot and
 * fall back to a neutral answer. Changes of work mode are handed on as a ModeRequest, and the
 * flags they depend on live in the shared settings and batch globals.
 */
#include "mainwindow/main_window_host_impl.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/settings.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

QWidget* FrmMainHost::dialog_owner()
{
    return &m_window;
}

// Qt wraps the child in a QMdiSubWindow owned by the window area and returns the wrapper. That
// wrapper, not the child, is what activate_child_window and child_windows deal in.
QMdiSubWindow* FrmMainHost::add_child_window(QWidget* child, int window_flags)
{
    return m_window.mdi()->addSubWindow(child, Qt::WindowFlags(window_flags));
}

void FrmMainHost::activate_child_window(QMdiSubWindow* sub)
{
    m_window.mdi()->setActiveSubWindow(sub);
}

QList<QMdiSubWindow*> FrmMainHost::child_windows()
{
    // Creation order stays the same when the user activates another window; stacking order would
    // change with each activation.
    return m_window.mdi()->subWindowList(QMdiArea::CreationOrder);
}

QMdiArea* FrmMainHost::window_area()
{
    return m_window.mdi();
}

// Measures in pixels and hands the results out in twips. The height is that of the whole main
// window with its frame and title bar, while the splitter position is relative to the window
// area's viewport.
FreeArea FrmMainHost::free_area()
{
    FreeArea a;
    QWidget* viewport = m_window.mdi()->viewport();
    a.main_height = twips::to_twips(m_window.frameGeometry().height());
    // With the side pane away the free area reaches the window area's right
    // edge.
    QWidget* bar = m_window.picVBar();
    // isHidden tests the bar's own state, so a bar that is meant to show counts even while the
    // main window itself is not on screen.
    if (bar && !bar->isHidden()) {
        // The point goes through the main window's coordinates because the bar and the viewport
        // need not be parent and child. With the bar at x 700 in the main window and the viewport
        // starting at x 100, splitter_left is 600 pixels before the conversion.
        const QPoint p = viewport->mapFrom(&m_window, bar->mapTo(&m_window, QPoint(0, 0)));
        a.splitter_left = twips::to_twips(p.x());
    } else {
        a.splitter_left = twips::to_twips(viewport->width());
    }
    QWidget* pane = m_window.picDLBar();
    a.side_pane_visible = pane && !pane->isHidden();
    return a;
}

// The main window takes the owner last here but first in add_owned_asset_row. Title and type are
// both QString, so the compiler would not notice the two being swapped.
void FrmMainHost::add_asset_row(QObject* owner, const QString& title, const QString& type)
{
    m_window.add_asset_row(title, type, owner);
}

void FrmMainHost::remove_asset_row(QObject* owner, const QString& title)
{
    m_window.remove_asset_row(title, owner);
}

void FrmMainHost::rename_asset_row(QObject* owner, const QString& old_title, const QString& new_title,
                                   const QString& type)
{
    m_window.rename_asset_row(old_title, new_title, type, owner);
}

void FrmMainHost::sort_asset_rows()
{
    // Column 1 is the second text that asset_row returns, so rows are grouped by that text and not
    // by title. Indexes passed to asset_row before a sort may name other rows after it.
    m_window.lst_assets()->sortItems(1, Qt::AscendingOrder);
}

int FrmMainHost::asset_row_count()
{
    return m_window.lst_assets()->topLevelItemCount();
}

// topLevelItem gives null for a negative index or one past the end, which becomes an empty
// optional. A caller can walk from 0 to asset_row_count() - 1 or stop at the first empty answer.
std::optional<AssetRow> FrmMainHost::asset_row(int index)
{
    const QTreeWidgetItem* row = m_window.lst_assets()->topLevelItem(index);
    if (!row)
        return std::nullopt;
    return AssetRow{row->text(0), row->text(1)};
}

std::int32_t FrmMainHost::cover_pos_x()
{
    return m_window.Cover_PosX;
}

std::int32_t FrmMainHost::cover_pos_y()
{
    return m_window.Cover_PosY;
}

void FrmMainHost::set_cover_pos(std::int32_t x, std::int32_t y)
{
    m_window.Cover_PosX = x;
    m_window.Cover_PosY = y;
}

std::int16_t FrmMainHost::next_child_number()
{
    // The count is raised before it is returned: at 4, the call stores and returns 5. Asking
    // therefore uses up a number, and nothing in this class gives one back.
    return ++m_window.child_count;
}

void FrmMainHost::set_active_child(std::int16_t id)
{
    m_window.child_id = id;
}

void FrmMainHost::count_cover_windows(int delta)
{
    m_window.LoadCover_Count += delta;
}

void FrmMainHost::count_image_windows(int delta)
{
    m_window.loadImage_Count += delta;
}

std::int32_t FrmMainHost::loaded_image_count()
{
    return m_window.loadImage_Count;
}

void FrmMainHost::set_active_app(const QString& kind)
{
    m_window.active_app = kind;
}

void FrmMainHost::add_owned_asset_row(QObject* owner, const QString& title, const QString& type)
{
    m_window.add_owned_asset_row(owner, title, type);
}

void FrmMainHost::remove_owned_asset_rows(QObject* owner)
{
    m_window.remove_owned_asset_rows(owner);
}

double FrmMainHost::zoom_factor()
{
    return m_window.ZoomFactor;
}

void FrmMainHost::set_zoom_factor(double zoom)
{
    m_window.ZoomFactor = zoom;
}

bool FrmMainHost::image_windows_maximized()
{
    return m_window.current_maximized;
}

void FrmMainHost::set_image_windows_maximized(bool maximized)
{
    m_window.current_maximized = maximized;
}

// The answer is dropped because ModeOwner::change does not ask for a refusal on the image_window
// road. With show false that road also clears the editor setting, unticks its menu item and gives
// back the side pane the editor had closed.
void FrmMainHost::show_image_menus(bool show)
{
    // An image window brings the editor in: a change of the work modes.
    m_window.change_work_modes({.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = show});
}

void FrmMainHost::set_pointer_coords(const QString& text)
{
    m_window.set_editor_label(QStringLiteral("lblCoords"), text);
}

void FrmMainHost::set_drag_area(const QString& text)
{
    m_window.set_editor_label(QStringLiteral("lblArea"), text);
}

void FrmMainHost::set_zoom_label(const QString& text)
{
    m_window.set_editor_label(QStringLiteral("lblZoom"), text);
}

void FrmMainHost::show_picked_color(const QColor& color)
{
    m_window.show_picked_color(color);
}

std::int16_t FrmMainHost::last_tool()
{
    return m_window.last_tool;
}

void FrmMainHost::set_last_tool(std::int16_t tool)
{
    m_window.last_tool = tool;
}

QWidget* FrmMainHost::editor_top_bar()
{
    return m_window.TopBar();
}

QWidget* FrmMainHost::editor_left_bar()
{
    return m_window.LeftBar();
}

QWidget* FrmMainHost::editor_colors_panel()
{
    return m_window.ColorsBg();
}

QWidget* FrmMainHost::editor_right_bar()
{
    return m_window.RightBar();
}

QWidget* FrmMainHost::coords_box()
{
    return m_window.CoordsInfo();
}

LookButton* FrmMainHost::tool_button(int tool)
{
    return m_window.Cmd(tool);
}

QTimer* FrmMainHost::tool_hover_timer()
{
    return m_window.CmdTimer();
}

// Only the horizontal position is worked out anew; the box keeps its y. The width used is the top
// bar's inside its frame, and nothing moves while either widget is missing.
void FrmMainHost::place_coords_box(std::optional<double> option_bar_right)
{
    QWidget* coords = m_window.CoordsInfo();
    QWidget* top_bar = m_window.TopBar();
    if (!coords || !top_bar)
        return;
    coords->move(coords_box_left(top_bar->contentsRect().width(), coords->width(), option_bar_right), coords->y());
}

// Gives the top left corner of the central widget in the main window's own coordinates, or (0, 0)
// when there is no central widget.
QPoint FrmMainHost::client_origin()
{
    QWidget* client = m_window.centralWidget();
    return client ? client->mapTo(&m_window, QPoint(0, 0)) : QPoint();
}

QString FrmMainHost::active_app()
{
    return m_window.active_app;
}

void FrmMainHost::set_status_text(const QString& text)
{
    m_window.set_status_text(text);
}

void FrmMainHost::set_status_panel_width(int twips)
{
    // The parameter does not hide the namespace of the same name, since a name before :: is looked
    // up among namespaces and types and skips variables. The converted width is a lower bound for
    // the panel, and without a panel the request is dropped.
    if (StatusPanel* panel = m_window.status_panel())
        panel->set_least_width(twips::to_px_qround(twips));
}

QAction* FrmMainHost::menu_item(const QString& name)
{
    return m_window.item(name);
}

QAction* FrmMainHost::menu_array_item(const QString& name, int index)
{
    return m_window.item(name, index);
}

void FrmMainHost::show_cover_menus(bool show)
{
    m_window.coverMenuShow(show);
}

// An unknown type or the one already chosen ends the call early, so the handler does not run for a
// choice that changes nothing. findText matches the whole text and its case by default and gives
// -1 when nothing fits.
void FrmMainHost::choose_media_type(const QString& media_type)
{
    QComboBox* box = m_window.cmb_type();
    const int index = box->findText(media_type);
    if (index < 0 || index == box->currentIndex())
        return;
    // Qt keeps the box's activated signal for picks made by the user, so the handler is called by
    // hand. The box must hold the new entry before that call.
    box->setCurrentIndex(index);
    m_window.cmb_type_Click();
}

QString FrmMainHost::cover_section_letter()
{
    return m_window.cmb_letter()->currentText();
}

void FrmMainHost::clear_cover_titles()
{
    m_window.lst_covers()->clear();
}

void FrmMainHost::show_cover_titles(const QStringList& titles, const QString& count_caption)
{
    m_window.lst_covers()->set_titles(titles);
    section_shown(count_caption);
}

void FrmMainHost::show_cover_rows(std::shared_ptr<const TitleRows> rows, const QString& count_caption)
{
    m_window.lst_covers()->set_rows(std::move(rows));
    section_shown(count_caption);
}

// Shared last step of show_cover_titles and show_cover_rows. It runs after the list is filled and
// sets the count, then leaves the search view if that was on.
void FrmMainHost::section_shown(const QString& count_caption)
{
    m_window.lbl_count()->setText(count_caption);
    // A section listed again (Options saved, a media type chosen) ends the
    // search results: the box over the list names the section shown.
    if (m_window.txt_search()->isVisibleTo(&m_window)) {
        // isVisibleTo asks whether a widget would show if the main window did, so this also works
        // while the main window is hidden. The section box returns only if the cover list itself
        // is on view.
        m_window.txt_search()->hide();
        m_window.cmb_letter()->setVisible(m_window.lst_covers()->isVisibleTo(&m_window));
    }
}

// Puts the search box in the place of the section box and leaves the count label alone;
// set_cover_count_caption changes that. The next section listed undoes the swap in section_shown.
void FrmMainHost::show_search_results(const QStringList& titles)
{
    m_window.lst_covers()->set_titles(titles);
    m_window.cmb_letter()->hide();
    m_window.txt_search()->show();
}

// Works as choose_media_type does: a section not in the box, or the current one, is ignored, and
// otherwise the box changes before its handler runs.
void FrmMainHost::choose_cover_section(const QString& section)
{
    QComboBox* box = m_window.cmb_letter();
    const int index = box->findText(section);
    if (index < 0 || index == box->currentIndex())
        return;
    box->setCurrentIndex(index);
    m_window.cmb_letter_Click();
}

int FrmMainHost::cover_title_count()
{
    return m_window.lst_covers()->count();
}

void FrmMainHost::set_cover_count_caption(const QString& caption)
{
    m_window.lbl_count()->setText(caption);
}

QStringList FrmMainHost::selected_cover_titles()
{
    return m_window.lst_covers()->selected_titles();
}

void FrmMainHost::set_download_caption(const QString& text)
{
    m_window.cmd_download()->setText(text);
}

QString FrmMainHost::download_caption()
{
    return m_window.cmd_download()->text();
}

QString FrmMainHost::file_list_folder()
{
    return m_window.File1()->path();
}

QStringList FrmMainHost::selected_file_names()
{
    return m_window.File1()->selected_names();
}

bool FrmMainHost::has_multi_window()
{
    return m_window.multi() != nullptr;
}

// The batch form sits inside a subwindow, and it is this parent that gets hidden. Testing the form
// alone would miss a window whose wrapper is hidden.
bool FrmMainHost::multi_window_shown()
{
    const frm_multi* w = m_window.multi();
    return w && w->parentWidget() && !w->parentWidget()->isHidden();
}

int FrmMainHost::multi_row_count()
{
    frm_multi* multi = m_window.multi();
    return multi ? static_cast<QAbstractItemView*>(multi->lst_multi())->model()->rowCount() : 0;
}

void FrmMainHost::clear_multi_rows()
{
    if (frm_multi* multi = m_window.multi()) {
        QAbstractItemModel* rows = static_cast<QAbstractItemView*>(multi->lst_multi())->model();
        rows->removeRows(0, rows->rowCount());
    }
}

// Qt's progress bar ignores a value outside its range, so a larger maximum has to be set first.
// With the maximum at 10, a value of 12 leaves the bar as it was.
void FrmMainHost::set_multi_progress(int value)
{
    if (frm_multi* multi = m_window.multi())
        multi->multi_progress()->setValue(value);
}

void FrmMainHost::set_multi_progress_maximum(int maximum)
{
    // Qt resets the bar if its current value no longer fits the new range, so progress has to be
    // set again after lowering the maximum below it.
    if (frm_multi* multi = m_window.multi())
        multi->multi_progress()->setMaximum(maximum);
}

QString FrmMainHost::multi_button_text()
{
    frm_multi* multi = m_window.multi();
    return multi ? multi->cmd_print()->text() : QString();
}

bool FrmMainHost::set_multi_row_status(int row, const QString& status)
{
    frm_multi* multi = m_window.multi();
    // Rows count from 1 here and from 0 in the list. With three rows, 1 to 3 become 0 to 2, while
    // 0 and 4 return false and change nothing.
    if (!multi || row < 1 || row > static_cast<QAbstractItemView*>(multi->lst_multi())->model()->rowCount())
        return false;
    multi->set_row_status(row - 1, status);
    return true;
}

// Without a batch window the answer is true, so a caller cannot take true as a sign that the list
// exists.
bool FrmMainHost::multi_list_enabled()
{
    const frm_multi* multi = m_window.multi();
    // The list's own setting: the main window is still disabled during a
    // command-line print, which would otherwise give each file of a local
    // list that does not load a box of its own.
    return !multi || static_cast<QWidget*>(multi->lst_multi())->isEnabledTo(multi);
}

// MultiPrint alone does not tell a print batch, since ModeOwner also sets it for downloads and
// uploads. Both other flags must be off before the cover window is prepared, and that happens
// before the batch window opens.
void FrmMainHost::open_multi_window()
{
    // A multi-print (a print list opened, the wanted covers queued) loads
    // each cover into the hidden cover window, as View > Multi-Print sets
    // it up; the user's own cover windows are left alone.
    if (settings.MultiPrint && !multi_upload && !multi_download)
        m_window.prepare_multiprint_cover();
    m_window.open_multi(true);
}

void FrmMainHost::show_multi_queue()
{
    if (frm_multi* multi = m_window.multi())
        multi->show_queue();
}

QList<int> FrmMainHost::multi_listed_jobs()
{
    const frm_multi* multi = m_window.multi();
    return multi ? multi->listed_jobs() : QList<int>();
}

void FrmMainHost::add_multi_row(const QString& title, int queue_row)
{
    if (frm_multi* multi = m_window.multi())
        multi->add_job_line(title, queue_row);
}

void FrmMainHost::sync_multi_queue()
{
    if (frm_multi* multi = m_window.multi())
        multi->sync_to_queue();
}

QList<quint64> FrmMainHost::multi_lines()
{
    const frm_multi* multi = m_window.multi();
    return multi ? multi->lines() : QList<quint64>();
}

// The line is a value of the kind multi_lines returns and is passed on unchanged, without the
// shift from 1 to 0 that set_multi_row_status makes. False means there is no window or the window
// did not take the status.
bool FrmMainHost::set_multi_line_status(quint64 line, const QString& status)
{
    frm_multi* multi = m_window.multi();
    return multi && multi->set_line_status(line, status);
}

std::optional<QString> FrmMainHost::multi_row_title(int row)
{
    const frm_multi* multi = m_window.multi();
    // Testing for row 1 or higher comes before the subtraction, and a row past the end gives a
    // null item. Both cases end as an empty optional, which differs from a row whose text is
    // empty.
    const QTreeWidgetItem* item = multi && row >= 1 ? multi->lst_multi()->topLevelItem(row - 1) : nullptr;
    if (!item)
        return std::nullopt;
    return item->text(0);
}

std::optional<QString> FrmMainHost::multi_row_status(int row)
{
    const frm_multi* multi = m_window.multi();
    const QTreeWidgetItem* item = multi && row >= 1 ? multi->lst_multi()->topLevelItem(row - 1) : nullptr;
    if (!item)
        return std::nullopt;
    return item->text(1);
}

int FrmMainHost::multi_progress()
{
    const frm_multi* multi = m_window.multi();
    return multi ? multi->multi_progress()->value() : 0;
}

void FrmMainHost::focus_multi_list()
{
    if (frm_multi* multi = m_window.multi())
        static_cast<QWidget*>(multi->lst_multi())->setFocus(Qt::OtherFocusReason);
}

void FrmMainHost::set_multi_button_running(bool running)
{
    frm_multi* multi = m_window.multi();
    if (!multi)
        return;
    // The running caption wins over any mode. When the job ends, the mode flags choose the same
    // caption keys that ModeOwner uses on opening: download is tested first, then upload, and
    // print is what remains.
    const char* key = running ? "21044" : multi_download ? "21120" : multi_upload ? "21010" : "21008";
    multi->cmd_print()->setText(get_text(QString::fromLatin1(key)));
}

QWidget* FrmMainHost::multiprint_window()
{
    return m_window.prepared_multiprint_window();
}

void FrmMainHost::close_multi_window()
{
    m_window.force_unload_multi();
}

// repaint draws at once, where update would wait for the event loop, so progress shows even while
// a job keeps that loop busy.
void FrmMainHost::repaint_job_progress()
{
    if (frm_multi* multi = m_window.multi())
        multi->repaint();
    QTreeWidget* log = m_window.lst_error();
    // Brings the newest log entry into view before the log is drawn: with five entries, that is
    // index 4. An empty log has no last item to scroll to.
    if (log->topLevelItemCount() > 0)
        log->scrollToItem(log->topLevelItem(log->topLevelItemCount() - 1));
    log->repaint();
}

void FrmMainHost::cascade_child_windows()
{
    m_window.activateWindow();
    m_window.setFocus(Qt::OtherFocusReason);
    m_window.cmd_arrange(0);
}

ModeAnswer FrmMainHost::change_work_modes(const ModeRequest& request)
{
    return m_window.change_work_modes(request);
}

QString FrmMainHost::work_modes_refusal(const ModeRequest& request)
{
    return m_window.work_modes_refusal(request);
}

bool FrmMainHost::download_module_shown()
{
    // The setting and the check mark can differ, because some roads in ModeOwner store flags
    // without touching the marks. Either one counts, as in ModeOwner::flags.
    return settings.Downloads || m_window.item("mnu_view_download")->isChecked();
}

void FrmMainHost::shell_freshen()
{
    m_window.shell_freshen();
}
