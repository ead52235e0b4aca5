// The bottom panes of the main window (log, preview, assets) with their
// bars and splitters, the assets list, the placing of the client area and
// the window's own resize handling. The rules live in bottom_panes and
// window_geometry (twips); this file applies them to the controls.

#include "mainwindow/frm_main.h"

#include "app/settings.h"
#include "editor/editor_provider.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/mode_owner.h"
#include "mainwindow/splitter_bar.h"
#include "platform/test_mode.h"
#include "platform/twips.h"
#include "platform/window_place.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

enum Pane { logs_pane = 0, preview_pane = 1, assets_pane = 2 };

// Splitters 50 twips thick; the editor's top bar 495 twips high.
constexpr double k_splitter_thickness = 50;
constexpr double k_top_bar_height = 495;
// The editor's tool bar on the left and its colour pane on the right.
constexpr double k_left_bar_width = 990;
constexpr double k_right_bar_width = 2250;

QRect px_rect(const TwipsRect& r)
{
    return QRect(twips::to_px(r.left), twips::to_px(r.top), twips::to_px(r.width), twips::to_px(r.height));
}

// The log list keeps its newest line in sight whole. A line is added and
// scrolled to at once, but the list lays out its scroll bars later: a
// horizontal scroll bar that comes with a long line (or with a narrower
// pane) takes its height from the rows' area after the scroll, and would
// hide half of the last row. So while the list shows its end, a change of
// its vertical range scrolls it to the end again; a user who scrolled up
// to read older lines stays where they are.
void follow_log_end(QTreeWidget* list)
{
    QScrollBar* rows = list->verticalScrollBar();
    auto at_end = std::make_shared<bool>(true);
    QObject::connect(rows, &QScrollBar::valueChanged, list,
                     [rows, at_end](int value) { *at_end = value == rows->maximum(); });
    QObject::connect(rows, &QScrollBar::rangeChanged, list, [rows, at_end](int, int maximum) {
        if (*at_end)
            rows->setValue(maximum);
    });
}

}  // namespace

void frm_main::build_bottom_panes(QWidget* parent)
{
    m_picHBar = new SplitterBar(Qt::SizeVerCursor, true, parent);
    m_picHBar->setObjectName("picHBar");
    m_picHBar->hide();

    m_pic_bottom = new QWidget(parent);
    m_pic_bottom->setObjectName("pic_bottom");
    m_pic_bottom->hide();
    m_pic_bottom->installEventFilter(this);

    m_pic_logs_bar = new PaneBar(false, 120, 80, m_pic_bottom);
    m_pic_logs_bar->setObjectName("pic_logs_bar");
    m_pic_logs_bar->close_button()->setObjectName("cmd_logs");
    m_pic_logs = new QWidget(m_pic_bottom);
    m_pic_logs->setObjectName("pic_logs");
    m_lst_error = new QTreeWidget(m_pic_logs);
    m_lst_error->setObjectName("lst_error");
    m_lst_error->setColumnCount(2);
    m_lst_error->setHeaderLabels({QStringLiteral("count"), QStringLiteral("Description")});
    m_lst_error->setRootIsDecorated(false);
    m_lst_error->setUniformRowHeights(true);
    follow_log_end(m_lst_error);

    m_pic_preview_bar = new PaneBar(true, 80, 120, m_pic_bottom);
    m_pic_preview_bar->setObjectName("pic_preview_bar");
    m_pic_preview_bar->close_button()->setObjectName("cmd_preview");
    m_pic_preview = new QFrame(m_pic_bottom);
    m_pic_preview->setObjectName("pic_preview");
    m_pic_preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pic_cover_preview = new QWidget(m_pic_preview);
    m_pic_cover_preview->setObjectName("pic_cover_preview");
    m_img_preview = new QLabel(m_pic_cover_preview);
    m_img_preview->setObjectName("img_preview");
    // The image stretches its picture over its own size.
    m_img_preview->setScaledContents(true);

    m_pic_assets_bar = new PaneBar(true, 120, 80, m_pic_bottom);
    m_pic_assets_bar->setObjectName("pic_assets_bar");
    m_pic_assets_bar->close_button()->setObjectName("cmd_assets");
    m_pic_assets = new QWidget(m_pic_bottom);
    m_pic_assets->setObjectName("pic_assets");
    m_lst_assets = new QTreeWidget(m_pic_assets);
    m_lst_assets->setObjectName("lst_assets");
    m_lst_assets->setColumnCount(3);
    m_lst_assets->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Status")});
    m_lst_assets->setRootIsDecorated(false);
    m_lst_assets->setUniformRowHeights(true);

    apply_bottom_geometry();
}

void frm_main::connect_panes()
{
    // One flag serves all four splitters: set by a press on any of them,
    // cleared by a release on any of them.
    for (SplitterBar* bar : {static_cast<SplitterBar*>(m_pic_preview_bar), static_cast<SplitterBar*>(m_pic_assets_bar),
                             m_picHBar, m_picVBar}) {
        connect(bar, &SplitterBar::pressed, this, [this] { bar_dragging = true; });
        connect(bar, &SplitterBar::released, this, [this] { bar_dragging = false; });
    }
    connect(m_pic_preview_bar, &SplitterBar::moved, this, [this](QPointF p) {
        if (!bar_dragging)
            return;
        drag_preview_bar(m_bottom, twips::to_twips(p.x()));
        keep_user_bars();
        apply_bottom_geometry();
    });
    connect(m_pic_assets_bar, &SplitterBar::moved, this, [this](QPointF p) {
        if (!bar_dragging)
            return;
        drag_assets_bar(m_bottom, twips::to_twips(p.x()));
        keep_user_bars();
        apply_bottom_geometry();
    });
    connect(m_picHBar, &SplitterBar::moved, this, [this](QPointF p) {
        if (!bar_dragging)
            return;
        drag_bottom_splitter(m_bottom, twips::to_twips(p.y()));
        m_user_panes.bottom_height = m_bottom.height;
        lay_out_client();
    });
    connect(m_picVBar, &SplitterBar::moved, this, [this](QPointF p) {
        if (!bar_dragging)
            return;
        m_dlbar_width = drag_side_splitter(m_dlbar_width, twips::to_twips(p.x()));
        m_user_panes.dlbar_width = m_dlbar_width;
        lay_out_client();
    });

    connect(m_pic_logs_bar->close_button(), &QToolButton::clicked, this, [this] { close_pane(logs_pane); });
    connect(m_pic_preview_bar->close_button(), &QToolButton::clicked, this, [this] { close_pane(preview_pane); });
    connect(m_pic_assets_bar->close_button(), &QToolButton::clicked, this, [this] { close_pane(assets_pane); });
    // The menu has already toggled the check mark: the check mark, not the
    // flag, is the starting point.
    connect(item("mnu_view_logging"), &QAction::triggered, this, [this] { toggle_pane(logs_pane); });
    connect(item("mnu_view_preview"), &QAction::triggered, this, [this] { toggle_pane(preview_pane); });
    connect(item("mnu_view_assets"), &QAction::triggered, this, [this] { toggle_pane(assets_pane); });

    connect(m_lst_assets, &QTreeWidget::itemClicked, this, [this] { lst_assets_Click(); });
}

void frm_main::apply_bottom_geometry()
{
    const BottomPanes& b = m_bottom;
    m_pic_logs_bar->setVisible(b.logs_shown);
    m_pic_logs->setVisible(b.logs_shown);
    m_pic_preview_bar->setVisible(b.preview_shown);
    m_pic_preview->setVisible(b.preview_shown);
    m_pic_assets_bar->setVisible(b.assets_shown);
    m_pic_assets->setVisible(b.assets_shown);

    m_pic_logs_bar->setGeometry(px_rect(b.logs_bar));
    m_pic_preview_bar->setGeometry(px_rect(b.preview_bar));
    m_pic_assets_bar->setGeometry(px_rect(b.assets_bar));
    for (PaneBar* bar : {m_pic_logs_bar, m_pic_preview_bar, m_pic_assets_bar})
        bar->set_grip_bottom(twips::to_px(b.grip_bottom));

    m_pic_logs->setGeometry(px_rect(b.logs));
    m_lst_error->setGeometry(0, 0, m_pic_logs->width(), m_pic_logs->height());
    m_lst_error->header()->resizeSection(0, twips::to_px(600));
    if (b.logs.width - 800 >= 0)
        m_lst_error->header()->resizeSection(1, twips::to_px(b.logs.width - 800));

    m_pic_preview->setGeometry(px_rect(b.preview));
    m_pic_cover_preview->setGeometry(px_rect(b.cover_preview));
    m_img_preview->setGeometry(px_rect(b.image));

    m_pic_assets->setGeometry(px_rect(b.assets));
    m_lst_assets->setGeometry(0, 0, m_pic_assets->width(), m_pic_assets->height());
    m_lst_assets->header()->resizeSection(0, twips::to_px(b.assets.width * 0.4));
    m_lst_assets->header()->resizeSection(1, twips::to_px(b.assets.width * 0.38));
    m_lst_assets->header()->resizeSection(2, twips::to_px(b.assets.width * 0.2));
}

void frm_main::lay_out_client()
{
    // Not before every part of the client area exists.
    if (!m_pic_bottom || !m_picDLBar)
        return;
    const int cw = m_client->width();
    const int ch = m_client->height();
    int top = 0;
    if (!m_TopBar->isHidden()) {
        m_TopBar->setGeometry(0, 0, cw, twips::to_px(k_top_bar_height));
        top = m_TopBar->height();
    }
    // The editor's tool bar and colour pane below the top bar, the full
    // height at the left and at the right.
    int left = 0;
    if (!m_LeftBar->isHidden()) {
        const int w = twips::to_px(k_left_bar_width);
        m_LeftBar->setGeometry(0, top, w, ch - top);
        left = w;
    }
    int right = cw;
    if (!m_RightBar->isHidden()) {
        const int w = twips::to_px(k_right_bar_width);
        m_RightBar->setGeometry(right - w, top, w, ch - top);
        right -= w;
    }
    // The side pane takes the full height at the right, its splitter on its
    // left; the bottom panes span what is left of the width.
    if (!m_picDLBar->isHidden()) {
        const int w = twips::to_px(m_dlbar_width);
        m_picDLBar->setGeometry(right - w, top, w, ch - top);
        right -= w;
        lay_out_side_pane(m_side, m_dlbar_width, twips::to_twips(ch - top));
        apply_side_geometry();
    }
    if (!m_picVBar->isHidden()) {
        const int w = twips::to_px(k_splitter_thickness);
        m_picVBar->setGeometry(right - w, top, w, ch - top);
        right -= w;
    }
    int bottom = ch;
    set_bottom_width(m_bottom, twips::to_twips(std::max(0, right - left)));
    if (!m_pic_bottom->isHidden()) {
        const int h = twips::to_px(m_bottom.height);
        m_pic_bottom->setGeometry(left, bottom - h, right - left, h);
        bottom -= h;
    }
    if (!m_picHBar->isHidden()) {
        const int h = twips::to_px(k_splitter_thickness);
        m_picHBar->setGeometry(left, bottom - h, right - left, h);
        bottom -= h;
    }
    m_mdi->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    apply_bottom_geometry();
}

void frm_main::set_bottom_bar()
{
    lay_out_panes();
}

void frm_main::lay_out_panes()
{
    m_bottom.logs_shown = settings.Show_Logging;
    m_bottom.preview_shown = settings.Show_Preview;
    m_bottom.assets_shown = settings.Show_Assets;
    const bool any = bottom_pane_visible(m_bottom);
    m_pic_bottom->setVisible(any);
    m_picHBar->setVisible(any);
    if (!m_picDLBar->isHidden())
        fit_side_pane(m_client->width());
    lay_out_client();
    place_user_bars();
    apply_bottom_geometry();
}

void frm_main::place_user_bars()
{
    m_bottom.logs_bar.left = m_user_panes.logs_left;
    m_bottom.preview_bar.left = m_user_panes.preview_left;
    m_bottom.assets_bar.left = m_user_panes.assets_left;
    // In the room the user gave them the bars stand where he put them; a
    // narrower bottom pane (the side pane or the editor's panes beside it, a
    // narrower window) moves them left in proportion and keeps every pane
    // in reach. The user's places themselves never change here.
    if (m_bottom.width <= 0 || (m_user_bottom_width > 0 && m_bottom.width >= m_user_bottom_width))
        lay_out_bottom_panes(m_bottom);
    else
        fit_bottom_panes(m_bottom, m_user_bottom_width);
    if (m_start_arrangement)
        arrange_bottom_after_setup(m_bottom, settings.Show_Logging, settings.Show_Assets);
}

void frm_main::keep_user_bars()
{
    m_user_panes.logs_left = m_bottom.logs_bar.left;
    m_user_panes.preview_left = m_bottom.preview_bar.left;
    m_user_panes.assets_left = m_bottom.assets_bar.left;
    m_user_bottom_width = m_bottom.width;
    m_start_arrangement = false;
}

void frm_main::close_pane(int pane)
{
    static const ModeSwitch panes[] = {ModeSwitch::logging, ModeSwitch::preview, ModeSwitch::assets};
    change_work_modes({.road = ModeRoad::view_menu, .which = panes[pane], .on = false});
}

void frm_main::toggle_pane(int pane)
{
    static const char* const items[] = {"mnu_view_logging", "mnu_view_preview", "mnu_view_assets"};
    static const ModeSwitch panes[] = {ModeSwitch::logging, ModeSwitch::preview, ModeSwitch::assets};
    change_work_modes(
        {.road = ModeRoad::view_menu, .which = panes[pane], .on = item(QString::fromLatin1(items[pane]))->isChecked()});
}

PaneSizes frm_main::pane_sizes() const
{
    return m_user_panes;
}

void frm_main::set_status_text(const QString& text)
{
    m_status_panel->set_whole_text(text);
    test_mode::log("status", text);
}

namespace {

// The role under which a row keeps the window that owns it.
constexpr int k_owner_role = Qt::UserRole + 1;

QVariant owner_key(QObject* owner)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(owner));
}

// Two windows may show the same title: a window's row is found by its
// owner as well, so that one window never takes away or renames another's.
bool row_of(const QTreeWidgetItem* row, const QString& title, QObject* owner)
{
    return row->text(0) == title && (!owner || row->data(0, k_owner_role) == owner_key(owner));
}

}  // namespace

void frm_main::add_asset_row(const QString& title, const QString& type, QObject* owner)
{
    auto* added = new QTreeWidgetItem(m_lst_assets, {title});
    if (owner)
        added->setData(0, k_owner_role, owner_key(owner));
    for (int i = 0; i < m_lst_assets->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_lst_assets->topLevelItem(i);
        if (row->text(0) == title && row->text(1).isEmpty())
            row->setText(1, type);
    }
}

void frm_main::remove_asset_row(const QString& title, QObject* owner)
{
    for (int i = 0; i < m_lst_assets->topLevelItemCount(); ++i) {
        if (row_of(m_lst_assets->topLevelItem(i), title, owner)) {
            delete m_lst_assets->takeTopLevelItem(i);
            return;
        }
    }
}

void frm_main::add_owned_asset_row(QObject* owner, const QString& title, const QString& type)
{
    auto* added = new QTreeWidgetItem(m_lst_assets, {title});
    added->setData(0, k_owner_role, owner_key(owner));
    const int count = m_lst_assets->topLevelItemCount();
    bool given = false;
    for (int i = 0; i < count; ++i) {
        // Past the row before the last with the type given: the walk ends.
        if (given && i >= count - 1)
            break;
        QTreeWidgetItem* row = m_lst_assets->topLevelItem(i);
        if (row->text(0) == title && row->text(1).isEmpty()) {
            row->setText(1, type);
            given = true;
        }
    }
}

void frm_main::remove_owned_asset_rows(QObject* owner)
{
    const QVariant key = owner_key(owner);
    for (int i = m_lst_assets->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lst_assets->topLevelItem(i)->data(0, k_owner_role) == key)
            delete m_lst_assets->takeTopLevelItem(i);
}

void frm_main::set_editor_label(const QString& name, const QString& text)
{
    if (auto* label = findChild<QLabel*>(name))
        label->setText(text);
}

void frm_main::show_picked_color(const QColor& color)
{
    if (auto* box = findChild<QWidget*>(QStringLiteral("ColorPick"))) {
        QPalette p = box->palette();
        p.setColor(QPalette::Window, color);
        box->setPalette(p);
        box->setAutoFillBackground(true);
    }
    set_editor_label(QStringLiteral("lblRed"), QString::number(color.red()));
    set_editor_label(QStringLiteral("lblGreen"), QString::number(color.green()));
    set_editor_label(QStringLiteral("lblBlue"), QString::number(color.blue()));
}

void frm_main::rename_asset_row(const QString& old_title, const QString& new_title, const QString& type, QObject* owner)
{
    for (int i = 0; i < m_lst_assets->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_lst_assets->topLevelItem(i);
        if (row_of(row, old_title, owner)) {
            row->setText(0, new_title);
            row->setText(1, type);
            return;
        }
    }
}

void frm_main::clear_asset_rows()
{
    m_lst_assets->clear();
}

void frm_main::lst_assets_Click()
{
    const QList<QTreeWidgetItem*> selected = m_lst_assets->selectedItems();
    if (selected.isEmpty())
        return;
    const QString title = selected.first()->text(0);
    // The child windows in the order in which they were loaded; the first
    // visible one with that title (case counts) comes forward. Its own
    // activation makes a cover window the active cover; an image window
    // leaves the active cover as it was.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible() || !sub->widget())
            continue;
        const QVariant t = sub->widget()->property(k_cover_title_property);
        if (!t.isValid() || t.toString() != title)
            continue;
        sub->showNormal();
        m_mdi->setActiveSubWindow(sub);
        sub->widget()->setFocus();
        return;
    }
}

void frm_main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    main_resize();
}

void frm_main::main_resize()
{
    if (pre_splash || !m_status_panel)
        return;
    guarded("current option bar", [this] {
        const QRect bar = editor_provider().current_option_bar();
        const std::optional<double> bar_right =
            bar.isEmpty() ? std::nullopt : std::optional<double>(bar.left() + bar.width());
        const int x = coords_box_left(m_TopBar->contentsRect().width(), m_CoordsInfo->width(), bar_right);
        m_CoordsInfo->move(x, m_CoordsInfo->y());
    });
    // A window squeezed to exactly 1680 x 405 twips (112 x 27 pixels) is
    // given a usable size again. The new size runs this handling once more.
    const QRect frame = frameGeometry();
    const double w = twips::to_twips(frame.width());
    const double h = twips::to_twips(frame.height());
    const double nw = reset_window_width(w);
    const double nh = reset_window_height(h);
    if ((nw != w || nh != h) && !isMaximized())
        resize(width() + twips::to_px(nw - w), height() + twips::to_px(nh - h));
    if (const std::optional<double> panel = status_panel_width(twips::to_twips(frameGeometry().width())))
        m_status_panel->set_least_width(twips::to_px(*panel));
}

void frm_main::fit_side_pane(int client_width)
{
    int bars = 0;
    if (!m_LeftBar->isHidden())
        bars += twips::to_px(k_left_bar_width);
    if (!m_RightBar->isHidden())
        bars += twips::to_px(k_right_bar_width);
    if (!m_picVBar->isHidden())
        bars += twips::to_px(k_splitter_thickness);
    const double beside =
        std::max(k_min_cover_width, m_pic_bottom->isHidden() ? 0.0 : bottom_panes_least_width(m_bottom));
    m_dlbar_width = fit_side_pane_width(m_user_panes.dlbar_width, twips::to_twips(client_width - bars), beside);
}

bool frm_main::eventFilter(QObject* watched, QEvent* event)
{
    // Before the panes are built (the window's first showing) the cover
    // area is all there is of the client area.
    if (watched == m_client && event->type() == QEvent::Resize && !m_pic_bottom && m_mdi)
        m_mdi->setGeometry(m_client->rect());
    if (watched == m_client && event->type() == QEvent::Resize && m_pic_bottom && m_picDLBar) {
        // The panes are laid out from the sizes the user gave them for the
        // room they have now: every pane stays inside the window and keeps at
        // least its least size, the side pane and the bottom pane's height
        // giving way first; the room back gives them back.
        const auto* resize = static_cast<QResizeEvent*>(event);
        const QSize size = resize->size();
        const int top = m_TopBar->isHidden() ? 0 : twips::to_px(k_top_bar_height);
        if (!m_picDLBar->isHidden())
            fit_side_pane(size.width());
        if (!m_pic_bottom->isHidden()) {
            set_bottom_height(m_bottom, fit_bottom_height(m_user_panes.bottom_height,
                                                          twips::to_twips(size.height() - top), k_splitter_thickness));
        }
        lay_out_client();
        if (!m_pic_bottom->isHidden()) {
            place_user_bars();
            apply_bottom_geometry();
        }
    }
    // A window area made smaller (the editor's panes shown, the side pane
    // opened) keeps its child windows in reach: one that the new edge would
    // leave out of reach moves back until the user can reach it.
    if (m_mdi && watched == m_mdi->viewport() && event->type() == QEvent::Resize && m_mdi->isVisible()) {
        const QSize area = static_cast<QResizeEvent*>(event)->size();
        for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
            if (sub->isHidden() || sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
                continue;
            // The least size in pixels (200 x 150).
            const QPointF at = window_place::in_reach(
                sub->pos(), sub->size(), area,
                QSizeF(twips::to_px(window_place::least_width), twips::to_px(window_place::least_height)));
            if (at.toPoint() != sub->pos())
                sub->move(at.toPoint());
        }
    }
    // The user sees the panes from their first paint after the start-up
    // (the window is disabled under the splash until then).
    if (watched == m_pic_bottom && event->type() == QEvent::Paint && isEnabled() && !pre_splash)
        m_bottom.seen = true;
    // A click or a double-click on the read-only search-results box (a
    // double-click ends with a release as well).
    if (watched == m_txt_search && event->type() == QEvent::MouseButtonRelease)
        txt_search_Click();
    return QMainWindow::eventFilter(watched, event);
}
