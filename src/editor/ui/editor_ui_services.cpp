#include "editor/ui/editor_ui_services.h"

#include "app/main_window_host.h"
#include "editor/editor_provider.h"
#include "editor/tool_state.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/image_files.h"
#include "editor/ui/frm_img_new.h"
#include "editor/ui/image_open.h"
#include "editor/ui/image_scan.h"
#include "editor/ui/color_pane_ui.h"
#include "editor/ui/frm_img_color.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The editor's operations that need its windows.
// The editor's panes (its tool bar, top bar and colour pane) are hidden
// until image-tool mode or an image window shows them: their controls, the
// option bars with their pictures and the fonts list are made the first
// time one of the panes is shown, not at start.
class PanesShownWatcher final : public QObject {
public:
    explicit PanesShownWatcher(QWidget* window) : QObject(window)
    {
        for (QWidget* pane : panes())
            pane->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent && parent() == main_host().dialog_owner()) {
            for (QWidget* pane : panes())
                pane->removeEventFilter(this);
            deleteLater();
            build_panes();
        }
        return QObject::eventFilter(watched, event);
    }

    // The main window's panes that the editor fills.
    static QList<QWidget*> panes()
    {
        QList<QWidget*> made;
        MainWindowHost& host = main_host();
        for (QWidget* pane : {host.editor_left_bar(), host.editor_top_bar(), host.editor_right_bar()})
            if (pane)
                made << pane;
        return made;
    }

    static void build_panes()
    {
        img_toolbar();
        build_color_pane();
    }
};

// Makes the editor's panes when first shown (at once when one is shown
// already); once per main window.
void build_panes_when_shown()
{
    QWidget* window = main_host().dialog_owner();
    if (!window)
        return;
    static QPointer<QWidget> watched;
    if (watched == window)
        return;
    watched = window;
    for (QWidget* pane : PanesShownWatcher::panes()) {
        if (!pane->isHidden()) {
            PanesShownWatcher::build_panes();
            return;
        }
    }
    new PanesShownWatcher(window);
}

class EditorWindowsProvider final : public EditorProvider {
public:
    // Start-up: what the first window shows of the editor is made now,
    // the rest when the editor is first used.
    void setup_image_toolbars() override
    {
        defer_image_toolbars();
        build_panes_when_shown();
    }
    void start_image_tool() override { ::start_image_tool(); }
    void stop_editor_timers() override { ::stop_editor_timers(); }
    void close_tool_windows() override
    {
        ::close_tool_windows();
        hide_color_picker();
    }
    QRect current_option_bar() override { return ::current_option_bar(); }
    void save_image(bool save_as) override { save_active_image(save_as); }
    void export_cover() override { export_active_cover(); }
    void open_in_editor() override { ::open_in_editor(); }
    void open_from_url() override { ::open_from_url(); }
    void new_image() override { ::new_image(); }
    void select_scan_source() override { ::select_scan_source(); }
    void acquire_scan() override { ::acquire_scan(); }
    void set_color_bars() override
    {
        ::set_color_bars();
        build_panes_when_shown();
    }
    void load_swatches(const QString& name) override { ::load_swatches(name); }
};

}  // namespace

void install_editor_services()
{
    Provider<EditorProvider>::install(std::make_unique<EditorWindowsProvider>());
    install_image_window_ops();
    connect_edit_menu();
    connect_image_menus();
}
