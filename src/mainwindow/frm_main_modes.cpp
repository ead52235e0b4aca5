// The work modes of the main window: Download Module, File Browser and the
// batch modes Multi-Print, Multi-Download and Multi-Upload. Each View command
// toggles its own check mark and takes the new mark as its flag; other steps
// may set a flag without its mark, so a flag and its mark can differ.

#include "mainwindow/frm_main.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "editor/editor_provider.h"
#include "library/job.h"
#include "library/library_provider.h"
#include "library/meetings.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/mode_owner.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

void frm_main::connect_modes()
{
    connect(menu("mnu_view"), &QMenu::aboutToShow, this, [this] { view_menu_opens(); });
    // Each item has turned its check mark over already: the new mark is the
    // switch asked for.
    const std::pair<const char*, ModeSwitch> switches[] = {
        {"mnu_view_download", ModeSwitch::download},
        {"mnu_view_browser", ModeSwitch::browser},
        {"mnu_view_multidownload", ModeSwitch::multi_download},
        {"mnu_view_multiprint", ModeSwitch::multi_print},
        {"mnu_view_multiupload", ModeSwitch::multi_upload},
        {"mnu_view_imgtool", ModeSwitch::image_tool},
    };
    for (const auto& [name, switched] : switches) {
        QAction* a = item(name);
        const ModeSwitch which = switched;
        connect(a, &QAction::triggered, this, [this, a, which] {
            change_work_modes({.road = ModeRoad::view_menu, .which = which, .on = a->isChecked()});
        });
    }
}

ModeAnswer frm_main::change_work_modes(const ModeRequest& request)
{
    return m_modes->change(request);
}

QString frm_main::work_modes_refusal(const ModeRequest& request)
{
    return m_modes->refused(request);
}

void frm_main::view_menu_opens()
{
    // The batch commands follow the two modules as the user sees them: a
    // cover type that switches the flags off (the text cover, VHS) leaves
    // the module's check mark, and the side pane it shows, as they were.
    const bool catalogue = settings.Downloads || item("mnu_view_download")->isChecked();
    const bool browser = settings.File_Browser || item("mnu_view_browser")->isChecked();
    // A batch mode stays on when a module is switched under it (Download
    // Covers chosen during Multi-Upload, switched off during Multi-Print):
    // its ticked item stays choosable, so that the user can end it there.
    const auto offer = [this](const char* name, bool usable) {
        QAction* a = item(name);
        a->setEnabled(usable || a->isChecked());
    };
    offer("mnu_view_multidownload", catalogue);
    offer("mnu_view_multiupload", !catalogue);
    offer("mnu_view_multiprint", catalogue || browser);
}

void frm_main::show_side_pane(bool show)
{
    // The owner of the modes lays the panes out once its change is made.
    if (show)
        give_side_pane_face();
    m_picVBar->setVisible(show);
    m_picDLBar->setVisible(show);
}

void frm_main::show_catalogue_face(bool catalogue)
{
    m_lst_covers->setVisible(catalogue);
    m_cmb_letter->setVisible(catalogue);
    m_lbl_count->setVisible(catalogue);
    // The search box stands in the section box's place, on the catalogue
    // face only.
    if (!catalogue)
        m_txt_search->hide();
    m_Drive1->setVisible(!catalogue);
    m_Dir1->setVisible(!catalogue);
    m_File1->setVisible(!catalogue);
    // The options' Save lays the pane out for the catalogue alone and
    // disables the file lists: the file face, once chosen, is the user's to
    // use again.
    if (!catalogue) {
        m_Drive1->setEnabled(true);
        m_Dir1->setEnabled(true);
        m_File1->setEnabled(true);
    }
}

void frm_main::set_multiple_selection(bool on)
{
    m_lst_covers->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

frm_multi* frm_main::open_multi(bool show)
{
    if (!m_multi) {
        m_multi = new frm_multi;
        QMdiSubWindow* sub = m_mdi->addSubWindow(m_multi);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->hide();
        connect(m_multi, &frm_multi::closed, this, [this] { multi_closed(); });
    }
    if (show) {
        QWidget* sub = m_multi->parentWidget();
        sub->show();
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sub));
        m_multi->setFocus();
    }
    return m_multi;
}

void frm_main::force_unload_multi()
{
    if (m_multi)
        m_multi->parentWidget()->close();
}

void frm_main::multi_closed()
{
    // The window is gone even before Qt deletes it.
    m_multi = nullptr;
    change_work_modes({.road = ModeRoad::multi_closed});
}

void frm_main::prepare_multiprint_cover_window()
{
    // One hidden cover window serves every switch-on of Multi-Print: the one
    // made before is reused while it lives.
    m_multiprint_cover = cover_provider().prepare_multiprint_cover(m_multiprint_cover.data());
}

QWidget* frm_main::prepared_multiprint_window()
{
    prepare_multiprint_cover_window();
    return m_multiprint_cover.data();
}

void frm_main::prepare_multiprint_cover()
{
    guarded("prepare multiprint cover", [this] { prepare_multiprint_cover_window(); });
    guarded("layout cover", [] { cover_provider().layout_cover(); });
}
