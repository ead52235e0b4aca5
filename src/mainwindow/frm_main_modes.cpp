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
    connect(item("mnu_view_download"), &QAction::triggered, this, [this] { mnu_view_download_Click(); });
    connect(item("mnu_view_browser"), &QAction::triggered, this, [this] { mnu_view_browser_Click(); });
    connect(item("mnu_view_multidownload"), &QAction::triggered, this, [this] { mnu_view_multidownload_Click(); });
    connect(item("mnu_view_multiprint"), &QAction::triggered, this, [this] { mnu_view_multiprint_Click(); });
    connect(item("mnu_view_multiupload"), &QAction::triggered, this, [this] { mnu_view_multiupload_Click(); });
    connect(item("mnu_view_imgtool"), &QAction::triggered, this, [this] { mnu_view_imgtool_Click(); });
}

bool frm_main::mode_switch_meets_job(const char* name, std::optional<JobKind> own)
{
    const Job* job = running_job();
    QAction* switched = item(name);
    if (!job)
        return false;
    // The running job's own batch mode switched off stops the job, with its
    // summary; the switch then goes on.
    const bool own_mode =
        own && (job->kind() == *own || (*own == JobKind::print && job->kind() == JobKind::local_print));
    if (own_mode && !switched->isChecked()) {
        guarded("cancel job", [] { library_provider().cancel_job(QStringLiteral("the mode was switched off")); });
        // The mode ends with its window; the cover windows, the job's among
        // them, keep what they show (no new layout of the active one).
        set_multiple_selection(false);
        force_unload_multi();
        add_log(*own == JobKind::upload ? QStringLiteral("Disabled the Multi-Upload Module")
                                        : QStringLiteral("Disabled the Multi-Print Module"),
                3);
        return true;
    }
    // Any other switch would change the job's list, its windows or what it
    // does with its covers: the item keeps its check mark.
    if (refuse(own ? Command::batch_mode : Command::module_switch)) {
        switched->setChecked(!switched->isChecked());
        return true;
    }
    return false;
}

void frm_main::mnu_view_imgtool_Click()
{
    modes_before_opened_list.reset();
    // The item has turned its check over already.
    settings.ImgTool = item("mnu_view_imgtool")->isChecked();
    if (settings.ImgTool) {
        imgMenuShow(true);
        NonImageMenuShow(false);
        guarded("start image tool", [] { editor_provider().start_image_tool(); });
    } else {
        imgMenuShow(false);
        NonImageMenuShow(true);
        guarded("stop editor timers", [] { editor_provider().stop_editor_timers(); });
    }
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

void frm_main::take_module_marks()
{
    // A ticked module is on for the batch that starts now, also after a
    // cover type switched its flag off under the mark.
    if (item("mnu_view_download")->isChecked())
        settings.Downloads = true;
    else if (item("mnu_view_browser")->isChecked())
        settings.File_Browser = true;
}

void frm_main::show_side_pane(bool show)
{
    m_picVBar->setVisible(show);
    m_picDLBar->setVisible(show);
    fit_panes_to_room();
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
    // The window has cleared the three batch flags; their marks and the
    // controls follow. The window is gone even before Qt deletes it.
    m_multi = nullptr;
    // A job whose list it was stops, and says how far it came.
    guarded("cancel job", [] { library_provider().cancel_job(QStringLiteral("the multi window was closed")); });
    item("mnu_view_multidownload")->setChecked(false);
    item("mnu_view_multiprint")->setChecked(false);
    item("mnu_view_multiupload")->setChecked(false);
    set_multiple_selection(false);
    set_status_text(get_text("21127"));
    if (settings.Downloads)
        m_cmd_download->setText(QStringLiteral("Download"));
    else if (settings.File_Browser)
        m_cmd_download->setText(QStringLiteral("Load Cover"));
    last_save_name.clear();
}

void frm_main::mnu_view_download_Click()
{
    if (mode_switch_meets_job("mnu_view_download", std::nullopt))
        return;
    modes_before_opened_list.reset();
    settings.Downloads = item("mnu_view_download")->isChecked();
    item("mnu_view_browser")->setChecked(false);
    settings.File_Browser = false;
    show_side_pane(settings.Downloads);
    if (settings.Downloads) {
        // The catalogue's covers are printed as a cover type too: the menu
        // that chooses it stays, as at a start with the pane open; only the
        // image editor's menus take its place.
        menu("mnu_cover_templates")->menuAction()->setVisible(!menu("mnu_image")->menuAction()->isVisible());
        show_catalogue_face(true);
        // A count emptied by a work mode without the catalogue (the options
        // saved while the File Browser showed) is given again with the titles.
        if (m_lbl_count->text().isEmpty())
            guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
        m_cmd_download->setText(get_text("21013"));
        // A work mode with every module off (Options saved so) took the
        // button away; the module brings it back.
        m_cmd_download->show();
    } else if (m_multi && m_multi->isVisible()) {
        show_side_pane(settings.File_Browser);
        m_Drive1->show();
        m_Dir1->show();
        m_File1->show();
        m_cmd_download->setText(get_text("21009"));
    } else if (!menu("mnu_image")->menuAction()->isVisible()) {
        menu("mnu_cover_templates")->menuAction()->setVisible(true);
    }
}

void frm_main::mnu_view_browser_Click()
{
    if (mode_switch_meets_job("mnu_view_browser", std::nullopt))
        return;
    modes_before_opened_list.reset();
    settings.File_Browser = item("mnu_view_browser")->isChecked();
    item("mnu_view_download")->setChecked(false);
    settings.Downloads = false;
    show_side_pane(settings.File_Browser);
    if (settings.File_Browser) {
        menu("mnu_cover_templates")->menuAction()->setVisible(true);
        show_catalogue_face(false);
        m_cmd_download->setText(get_text("21016"));
        m_cmd_download->show();
    }
}

void frm_main::mnu_view_multidownload_Click()
{
    if (mode_switch_meets_job("mnu_view_multidownload", JobKind::download))
        return;
    modes_before_opened_list.reset();
    multi_download = item("mnu_view_multidownload")->isChecked();
    multi_upload = false;
    if (multi_download) {
        guarded("stop editor timers", [] { editor_provider().stop_editor_timers(); });
        settings.MultiPrint = true;
        set_multiple_selection(true);
        if (!item("mnu_view_download")->isChecked())
            item("mnu_view_download")->trigger();
        else
            take_module_marks();
        open_multi(false)->cmd_print()->setText(get_text("21120"));
        m_cmd_download->setText(get_text("21125"));
        add_log(QStringLiteral("Enabled the Multi-Print Module"), 3);
        open_multi(true);
    } else {
        set_multiple_selection(false);
        force_unload_multi();
        add_log(QStringLiteral("Disabled the Multi-Print Module"), 3);
    }
    guarded("layout cover", [] { cover_provider().layout_cover(); });
}

void frm_main::mnu_view_multiprint_Click()
{
    if (mode_switch_meets_job("mnu_view_multiprint", JobKind::print))
        return;
    modes_before_opened_list.reset();
    settings.MultiPrint = item("mnu_view_multiprint")->isChecked();
    if (settings.MultiPrint && multi_upload) {
        settings.Downloads = false;
        multi_upload = false;
        item("mnu_view_multiupload")->setChecked(false);
    }
    if (settings.MultiPrint) {
        take_module_marks();
        set_multiple_selection(true);
        guarded("prepare multiprint cover", [this] { prepare_multiprint_cover_window(); });
        show_side_pane(true);
        open_multi(false)->cmd_print()->setText(get_text("21008"));
        m_cmd_download->setText(get_text("21009"));
        add_log(QStringLiteral("Enabled the Multi-Print Module"), 3);
        open_multi(true);
    } else {
        set_multiple_selection(false);
        force_unload_multi();
        add_log(QStringLiteral("Disabled the Multi-Print Module"), 3);
    }
    guarded("layout cover", [] { cover_provider().layout_cover(); });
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

void frm_main::mnu_view_multiupload_Click()
{
    if (mode_switch_meets_job("mnu_view_multiupload", JobKind::upload))
        return;
    modes_before_opened_list.reset();
    multi_upload = item("mnu_view_multiupload")->isChecked();
    if (multi_upload) {
        settings.MultiPrint = true;
        settings.Downloads = false;
        item("mnu_view_multiprint")->setChecked(false);
        item("mnu_view_download")->setChecked(false);
        show_side_pane(true);
        show_catalogue_face(false);
        open_multi(true);
        m_cmd_download->setText(get_text("21011"));
        open_multi(false)->cmd_print()->setText(get_text("21010"));
        add_log(QStringLiteral("Enabled the Multi-Upload Module"), 3);
    } else {
        force_unload_multi();
        add_log(QStringLiteral("Disabled the Multi-Upload Module"), 3);
    }
}

void frm_main::apply_work_mode()
{
    const bool print = settings.MultiPrint;
    const bool upload = multi_upload;
    const bool downloads = settings.Downloads;
    auto file_lists = [this](bool on) {
        for (QWidget* w :
             {static_cast<QWidget*>(m_Drive1), static_cast<QWidget*>(m_Dir1), static_cast<QWidget*>(m_File1)}) {
            w->setEnabled(on);
            w->setVisible(on);
        }
    };
    auto catalogue = [this](bool on) {
        m_lst_covers->setVisible(on);
        m_cmb_letter->setVisible(on);
        if (!on)
            m_txt_search->hide();
    };
    auto marks = [this](bool multiprint, bool multiupload) {
        item("mnu_view_multiprint")->setChecked(multiprint);
        item("mnu_view_multiupload")->setChecked(multiupload);
    };
    auto hide_multi = [this] {
        if (m_multi)
            m_multi->parentWidget()->hide();
    };

    if (print && upload && !downloads) {
        open_multi(true);
        m_cmd_download->setText(get_text("21011"));
        marks(false, true);
        m_cmd_download->show();
        set_multiple_selection(true);
        m_lbl_count->clear();
        file_lists(true);
        catalogue(false);
    } else if (print && downloads && !upload) {
        open_multi(true);
        m_cmd_download->setText(get_text("21009"));
        marks(true, false);
        set_multiple_selection(true);
        guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
        m_lbl_count->show();
        file_lists(false);
        catalogue(true);
    } else if (print && !downloads && !upload) {
        frm_multi* w = open_multi(false);
        w->lst_multi()->setVisible(true);
        w->lst_multi()->setEnabled(true);
        w->multi_progress()->setVisible(true);
        w->multi_progress()->setEnabled(true);
        m_cmd_download->setText(get_text("21009"));
        marks(true, false);
        m_cmd_download->show();
        set_multiple_selection(true);
        m_lbl_count->clear();
        file_lists(true);
        catalogue(false);
    } else if (downloads && !print && !upload) {
        hide_multi();
        m_cmd_download->setText(get_text("21013"));
        marks(false, false);
        m_cmd_download->show();
        set_multiple_selection(false);
        guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
        m_lbl_count->show();
        file_lists(false);
        catalogue(true);
    } else if (!downloads && !print && !upload) {
        hide_multi();
        m_cmd_download->setText(get_text("21013"));
        marks(false, false);
        m_cmd_download->hide();
        set_multiple_selection(false);
        m_lbl_count->clear();
        file_lists(false);
        catalogue(false);
    }
    if (settings.Search_Mode.isEmpty())
        settings.Search_Mode = get_text("21014");
    set_main_caption();
}
