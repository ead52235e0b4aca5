#include "mainwindow/mode_owner.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "editor/editor_provider.h"
#include "library/job.h"
#include "library/library_provider.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Whether a batch mode switched off is the running job's own.
bool own_mode(ModeSwitch which, JobKind job)
{
    switch (which) {
    case ModeSwitch::multi_download:
        return job == JobKind::download;
    case ModeSwitch::multi_print:
        return job == JobKind::print || job == JobKind::local_print;
    case ModeSwitch::multi_upload:
        return job == JobKind::upload;
    default:
        return false;
    }
}

const char* view_item(ModeSwitch which)
{
    switch (which) {
    case ModeSwitch::download:
        return "mnu_view_download";
    case ModeSwitch::browser:
        return "mnu_view_browser";
    case ModeSwitch::multi_download:
        return "mnu_view_multidownload";
    case ModeSwitch::multi_print:
        return "mnu_view_multiprint";
    case ModeSwitch::multi_upload:
        return "mnu_view_multiupload";
    case ModeSwitch::image_tool:
        return "mnu_view_imgtool";
    case ModeSwitch::logging:
        return "mnu_view_logging";
    case ModeSwitch::preview:
        return "mnu_view_preview";
    case ModeSwitch::assets:
        return "mnu_view_assets";
    case ModeSwitch::none:
        break;
    }
    return nullptr;
}

}  // namespace

ModeMeeting meeting_of(const ModeRequest& request, const ModeFlags& now, std::optional<JobKind> job)
{
    ModeMeeting m;
    switch (request.road) {
    case ModeRoad::view_menu:
        switch (request.which) {
        case ModeSwitch::download:
        case ModeSwitch::browser:
            m.asked << Command::module_switch;
            break;
        case ModeSwitch::multi_download:
        case ModeSwitch::multi_print:
        case ModeSwitch::multi_upload:
            if (!request.on && job && own_mode(request.which, *job))
                m.ends_job = true;
            else
                m.asked << Command::batch_mode;
            break;
        case ModeSwitch::image_tool:
            // Leaving the editor gives the side pane back: only the way in
            // takes anything away.
            if (request.on)
                m.asked << Command::image_tool;
            break;
        default:
            break;
        }
        break;
    case ModeRoad::options_save:
        if (request.downloads && *request.downloads != now.downloads)
            m.asked << Command::module_switch;
        // A box left ticked over a list a cover type left switches
        // Multi-Print on again.
        if (request.multi_print && *request.multi_print && (!now.multi_print || now.list_left))
            m.asked << Command::batch_mode;
        // Every batch keeps MultiPrint on: unticking it ends the one that
        // runs, whichever it is.
        if (request.multi_print && !*request.multi_print && now.multi_print) {
            if (job)
                m.ends_job = true;
            else
                m.asked << Command::batch_mode;
        }
        break;
    case ModeRoad::image_window:
        // The first image window brings the editor in as View > Image Tool
        // does; with the editor in, another takes nothing away.
        if (request.on && !now.img_tool)
            m.asked << Command::image_tool;
        break;
    case ModeRoad::start_restore:
    case ModeRoad::print_list:
    case ModeRoad::opened_file:
    case ModeRoad::multi_closed:
    case ModeRoad::cover_type:
    case ModeRoad::cover_closed:
    case ModeRoad::new_image:
    case ModeRoad::program_end:
        // A list or a picture opened was asked for as File > Open, a cover
        // type's layout as its Cover Templates item, the New Image dialog as
        // File > New; the start, a batch's end, a window's close and the
        // program's end meet nothing.
        break;
    }
    return m;
}

ModeFlags ModeOwner::flags() const
{
    ModeFlags f;
    f.downloads = settings.Downloads || w.item("mnu_view_download")->isChecked();
    f.file_browser = settings.File_Browser || w.item("mnu_view_browser")->isChecked();
    f.multi_print = settings.MultiPrint || (w.m_multi && w.m_multi->isVisible());
    f.multi_download = multi_download;
    f.multi_upload = multi_upload;
    f.img_tool = !w.m_LeftBar->isHidden();
    f.list_left = !settings.MultiPrint && w.m_multi && w.m_multi->isVisible();
    return f;
}

namespace {

std::optional<JobKind> running_job_kind()
{
    const Job* job = running_job();
    return job ? std::optional<JobKind>(job->kind()) : std::nullopt;
}

}  // namespace

QString ModeOwner::refused(const ModeRequest& request)
{
    const ModeMeeting meeting = meeting_of(request, flags(), running_job_kind());
    // A switch an Options' save makes is refused as the save.
    const bool options = request.road == ModeRoad::options_save;
    for (Command asked : meeting.asked) {
        const Command named = options ? Command::options_save : asked;
        const QString why = refusal(asked, named);
        if (why.isEmpty())
            continue;
        refuse(asked, named);
        return why;
    }
    return {};
}

ModeAnswer ModeOwner::change(const ModeRequest& request)
{
    // An image window's road asks before the window is made
    // (work_modes_refusal); one that has come gets the editor's menus.
    const bool asked_before = request.road == ModeRoad::image_window;
    if (const QString why = asked_before ? QString() : refused(request); !why.isEmpty()) {
        // The item keeps the check mark it had.
        if (request.road == ModeRoad::view_menu)
            if (const char* name = view_item(request.which))
                w.item(name)->setChecked(!request.on);
        return {false, why};
    }
    const ModeMeeting meeting = meeting_of(request, flags(), running_job_kind());
    if (meeting.ends_job) {
        guarded("cancel job", [] { library_provider().cancel_job(QStringLiteral("the mode was switched off")); });
        if (request.road == ModeRoad::view_menu) {
            // The mode ends with its window; the cover windows, the job's
            // among them, keep what they show (no new layout of the active
            // one).
            w.set_multiple_selection(false);
            end_batch_window(request.which == ModeSwitch::multi_upload);
            settle_side_pane();
            w.lay_out_panes();
            return {};
        }
    }
    switch (request.road) {
    case ModeRoad::view_menu:
        view_switch(request.which, request.on);
        break;
    case ModeRoad::options_save:
        options_save(request);
        break;
    case ModeRoad::image_window:
        if (request.on) {
            image_tool(true);
        } else {
            // The last image window gone (File > Close All): the editor's
            // mode ends with it.
            settings.ImgTool = false;
            w.item("mnu_view_imgtool")->setChecked(false);
            image_tool(false);
        }
        break;
    case ModeRoad::start_restore:
        if (request.which == ModeSwitch::image_tool) {
            // The same steps as View > Image Tool on.
            w.item("mnu_view_imgtool")->setChecked(true);
            image_tool(true);
            guarded("start image tool", [] { editor_provider().start_image_tool(); });
        } else
            start_restore();
        break;
    case ModeRoad::print_list:
        print_list(request);
        break;
    case ModeRoad::multi_closed:
        multi_closed(request);
        break;
    case ModeRoad::opened_file:
        opened_file(request);
        return {};
    case ModeRoad::new_image:
        w.item("mnu_view_imgtool")->setChecked(true);
        store_requested_flags(request);
        return {};
    case ModeRoad::cover_type:
    case ModeRoad::cover_closed:
    case ModeRoad::program_end:
        // Flags under the marks: nothing shown changes, so nothing is laid
        // out anew.
        store_requested_flags(request);
        return {};
    }
    // The start lists the catalogue by its media-type box, later.
    if (request.road != ModeRoad::start_restore)
        settle_side_pane();
    w.lay_out_panes();
    return {};
}

void ModeOwner::view_switch(ModeSwitch which, bool on)
{
    // A mode the user chooses is his own, also over an opened list's.
    if (which != ModeSwitch::logging && which != ModeSwitch::preview && which != ModeSwitch::assets)
        modes_before_opened_list.reset();
    switch (which) {
    case ModeSwitch::download:
        download_module(on);
        break;
    case ModeSwitch::browser:
        file_browser(on);
        break;
    case ModeSwitch::multi_download:
        multi_download_mode(on);
        break;
    case ModeSwitch::multi_print:
        multi_print_mode(on);
        break;
    case ModeSwitch::multi_upload:
        multi_upload_mode(on);
        break;
    case ModeSwitch::image_tool:
        settings.ImgTool = on;
        if (on) {
            image_tool(true);
            guarded("start image tool", [] { editor_provider().start_image_tool(); });
        } else {
            image_tool(false);
            guarded("stop editor timers", [] { editor_provider().stop_editor_timers(); });
        }
        break;
    case ModeSwitch::logging:
    case ModeSwitch::preview:
    case ModeSwitch::assets:
        pane(which, on);
        break;
    case ModeSwitch::none:
        break;
    }
}

void ModeOwner::download_module(bool on)
{
    w.item("mnu_view_download")->setChecked(on);
    settings.Downloads = on;
    w.item("mnu_view_browser")->setChecked(false);
    settings.File_Browser = false;
    w.show_side_pane(settings.Downloads);
    if (settings.Downloads) {
        // The catalogue's covers are printed as a cover type too: the menu
        // that chooses it stays, as at a start with the pane open; only the
        // image editor's menus take its place.
        w.menu("mnu_cover_templates")->menuAction()->setVisible(!w.menu("mnu_image")->menuAction()->isVisible());
        w.m_cmd_download->setText(get_text("21013"));
        // settle_side_pane gives the face whole: the titles, the count and
        // the button.
    } else if (w.m_multi && w.m_multi->isVisible()) {
        w.show_side_pane(settings.File_Browser);
        w.m_Drive1->show();
        w.m_Dir1->show();
        w.m_File1->show();
        w.m_cmd_download->setText(get_text("21009"));
    } else if (!w.menu("mnu_image")->menuAction()->isVisible()) {
        w.menu("mnu_cover_templates")->menuAction()->setVisible(true);
    }
}

void ModeOwner::file_browser(bool on)
{
    w.item("mnu_view_browser")->setChecked(on);
    settings.File_Browser = on;
    w.item("mnu_view_download")->setChecked(false);
    settings.Downloads = false;
    w.show_side_pane(settings.File_Browser);
    if (settings.File_Browser) {
        w.menu("mnu_cover_templates")->menuAction()->setVisible(true);
        w.show_catalogue_face(false);
        w.m_cmd_download->setText(get_text("21016"));
        w.m_cmd_download->show();
    }
}

void ModeOwner::multi_download_mode(bool on)
{
    w.item("mnu_view_multidownload")->setChecked(on);
    multi_download = on;
    multi_upload = false;
    if (multi_download) {
        guarded("stop editor timers", [] { editor_provider().stop_editor_timers(); });
        settings.MultiPrint = true;
        w.set_multiple_selection(true);
        if (!w.item("mnu_view_download")->isChecked())
            download_module(true);
        else
            take_module_marks();
    }
    switch_print_batch(multi_download, "21120", "21125");
}

void ModeOwner::multi_print_mode(bool on)
{
    w.item("mnu_view_multiprint")->setChecked(on);
    settings.MultiPrint = on;
    if (settings.MultiPrint && multi_upload) {
        settings.Downloads = false;
        multi_upload = false;
        w.item("mnu_view_multiupload")->setChecked(false);
    }
    if (settings.MultiPrint) {
        take_module_marks();
        w.set_multiple_selection(true);
        guarded("prepare multiprint cover", [this] { w.prepare_multiprint_cover_window(); });
        w.show_side_pane(true);
    }
    switch_print_batch(settings.MultiPrint, "21008", "21009");
}

void ModeOwner::switch_print_batch(bool on, const char* print_caption, const char* side_caption)
{
    if (on) {
        open_print_batch(print_caption, side_caption);
    } else {
        w.set_multiple_selection(false);
        end_batch_window(false);
    }
    guarded("layout cover", [] { cover_provider().layout_cover(); });
}

void ModeOwner::open_print_batch(const char* print_caption, const char* side_caption)
{
    w.open_multi(false)->cmd_print()->setText(get_text(print_caption));
    w.m_cmd_download->setText(get_text(side_caption));
    add_log(QStringLiteral("Enabled the Multi-Print Module"), 3);
    w.open_multi(true);
}

void ModeOwner::multi_upload_mode(bool on)
{
    w.item("mnu_view_multiupload")->setChecked(on);
    multi_upload = on;
    if (multi_upload) {
        settings.MultiPrint = true;
        settings.Downloads = false;
        w.item("mnu_view_multiprint")->setChecked(false);
        w.item("mnu_view_download")->setChecked(false);
        w.show_side_pane(true);
        w.show_catalogue_face(false);
        w.open_multi(true);
        w.m_cmd_download->setText(get_text("21011"));
        w.open_multi(false)->cmd_print()->setText(get_text("21010"));
        add_log(QStringLiteral("Enabled the Multi-Upload Module"), 3);
    } else {
        w.force_unload_multi();
        add_log(QStringLiteral("Disabled the Multi-Upload Module"), 3);
    }
}

void ModeOwner::end_batch_window(bool upload)
{
    w.force_unload_multi();
    add_log(
        upload ? QStringLiteral("Disabled the Multi-Upload Module") : QStringLiteral("Disabled the Multi-Print Module"),
        3);
}

void ModeOwner::image_tool(bool on)
{
    if (on) {
        // Entering the editor closes the side pane and ends its two
        // modules: what it takes is kept, and leaving the editor gives it
        // back. The panes' sizes stay the user's (lay_out_panes).
        if (w.m_LeftBar->isHidden() && !w.m_before_editor) {
            frm_main::BeforeEditor b;
            b.downloads = settings.Downloads;
            b.file_browser = settings.File_Browser;
            b.download_mark = w.item("mnu_view_download")->isChecked();
            b.browser_mark = w.item("mnu_view_browser")->isChecked();
            b.side_pane = !w.m_picDLBar->isHidden();
            w.m_before_editor = b;
        }
        w.imgMenuShow(true);
        w.NonImageMenuShow(false);
        w.show_side_pane(false);
        settings.Downloads = false;
        settings.File_Browser = false;
        w.item("mnu_view_download")->setChecked(false);
        w.item("mnu_view_browser")->setChecked(false);
        return;
    }
    w.imgMenuShow(false);
    w.NonImageMenuShow(true);
    if (!w.m_before_editor)
        return;
    const frm_main::BeforeEditor b = *w.m_before_editor;
    w.m_before_editor.reset();
    // A module the user chose in the editor stands.
    if (settings.Downloads || settings.File_Browser || w.item("mnu_view_download")->isChecked() ||
        w.item("mnu_view_browser")->isChecked())
        return;
    settings.Downloads = b.downloads;
    settings.File_Browser = b.file_browser;
    w.item("mnu_view_download")->setChecked(b.download_mark);
    w.item("mnu_view_browser")->setChecked(b.browser_mark);
    w.show_side_pane(b.side_pane);
}

void ModeOwner::pane(ModeSwitch which, bool on)
{
    struct Pane {
        ModeSwitch which;
        bool& flag;
    } panes[] = {{ModeSwitch::logging, settings.Show_Logging},
                 {ModeSwitch::preview, settings.Show_Preview},
                 {ModeSwitch::assets, settings.Show_Assets}};
    // The panes are laid out anew from here on.
    w.m_start_arrangement = false;
    for (Pane& p : panes) {
        if (p.which != which)
            continue;
        p.flag = on;
        w.item(view_item(which))->setChecked(on);
    }
}

void ModeOwner::options_save(const ModeRequest& r)
{
    const bool batch_before = flags().multi_print;
    // The image editor's box is a start-up setting: it acts at the next
    // start.
    store_requested_flags(r);
    // A batch unticked ends with its window, as from the View menu: a
    // window left hidden would go on showing nobody its list.
    if (batch_before && !settings.MultiPrint && w.m_multi) {
        w.set_multiple_selection(false);
        end_batch_window(multi_upload);
    }
    controls_follow_batch();
    // The modules and panes as the dialog left them, their marks with them.
    w.item("mnu_view_download")->setChecked(settings.Downloads);
    if (settings.Downloads || settings.File_Browser || settings.MultiPrint)
        w.show_side_pane(true);
    else
        w.show_side_pane(false);
    w.item("mnu_view_logging")->setChecked(settings.Show_Logging);
    w.item("mnu_view_preview")->setChecked(settings.Show_Preview);
    w.item("mnu_view_assets")->setChecked(settings.Show_Assets);
}

void ModeOwner::print_list(const ModeRequest& r)
{
    store_requested_flags(r);
    controls_follow_batch();
}

void ModeOwner::opened_file(const ModeRequest& r)
{
    // Flags under the marks, but for the print-list reader's tick of
    // Multi-Print: nothing shown changes, so nothing is laid out anew.
    if (r.which == ModeSwitch::multi_print && r.on)
        w.item("mnu_view_multiprint")->setChecked(true);
    store_requested_flags(r);
}

void ModeOwner::start_restore()
{
    // Multi-Download and Multi-Upload are never on at start; the catalogue
    // list's multiple selection and Multi-Print's hidden cover window come
    // with the Multi-Print command, not here.
    w.item("mnu_view_multiprint")->setChecked(settings.MultiPrint);
    if (settings.MultiPrint)
        open_print_batch("21008", "21009");
    w.item("mnu_view_download")->setChecked(settings.Downloads);
    w.item("mnu_view_browser")->setChecked(settings.File_Browser);
    if (settings.Downloads || settings.File_Browser) {
        w.show_side_pane(true);
        w.show_catalogue_face(settings.Downloads);
    }
    w.item("mnu_view_multiupload")->setChecked(multi_upload);
    w.item("mnu_view_assets")->setChecked(settings.Show_Assets);
    w.item("mnu_view_logging")->setChecked(settings.Show_Logging);
    w.item("mnu_view_preview")->setChecked(settings.Show_Preview);
}

void ModeOwner::multi_closed(const ModeRequest& r)
{
    // The three batch flags end with the window; their marks and the
    // controls follow.
    store_requested_flags(r);
    // A job whose list it was stops, and says how far it came.
    guarded("cancel job", [] { library_provider().cancel_job(QStringLiteral("the multi window was closed")); });
    w.item("mnu_view_multidownload")->setChecked(false);
    w.item("mnu_view_multiprint")->setChecked(false);
    w.item("mnu_view_multiupload")->setChecked(false);
    w.set_multiple_selection(false);
    w.set_status_text(get_text("21127"));
    if (settings.Downloads)
        w.m_cmd_download->setText(QStringLiteral("Download"));
    else if (settings.File_Browser)
        w.m_cmd_download->setText(QStringLiteral("Load Cover"));
    last_save_name.clear();
}

void ModeOwner::take_module_marks()
{
    if (w.item("mnu_view_download")->isChecked())
        settings.Downloads = true;
    else if (w.item("mnu_view_browser")->isChecked())
        settings.File_Browser = true;
}

void ModeOwner::settle_side_pane()
{
    // A ticked module whose pane shows shows its face whole: a road that
    // emptied the face (the options saved in the image editor, a batch
    // ended) leaves no pane of a list without its titles or its button.
    if (w.m_picDLBar->isHidden() || multi_upload)
        return;
    if (w.item("mnu_view_browser")->isChecked() && !w.item("mnu_view_download")->isChecked()) {
        if (w.m_File1->isHidden() || !w.m_File1->isEnabled())
            w.show_catalogue_face(false);
        if (w.m_cmd_download->isHidden()) {
            if (!settings.MultiPrint)
                w.m_cmd_download->setText(get_text("21016"));
            w.m_cmd_download->show();
        }
        return;
    }
    if (!w.item("mnu_view_download")->isChecked())
        return;
    w.m_lst_covers->show();
    if (w.m_txt_search->isHidden())
        w.m_cmb_letter->show();
    w.m_lbl_count->show();
    w.m_Drive1->hide();
    w.m_Dir1->hide();
    w.m_File1->hide();
    // A count emptied by a work mode without the catalogue is given again
    // with the titles.
    if (w.m_lbl_count->text().isEmpty())
        guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
    w.m_cmd_download->show();
}

void ModeOwner::controls_follow_batch()
{
    const bool print = settings.MultiPrint;
    const bool upload = multi_upload;
    const bool downloads = settings.Downloads;
    auto file_lists = [this](bool on) {
        for (QWidget* c :
             {static_cast<QWidget*>(w.m_Drive1), static_cast<QWidget*>(w.m_Dir1), static_cast<QWidget*>(w.m_File1)}) {
            c->setEnabled(on);
            c->setVisible(on);
        }
    };
    auto catalogue = [this](bool on) {
        w.m_lst_covers->setVisible(on);
        w.m_cmb_letter->setVisible(on);
        if (!on)
            w.m_txt_search->hide();
    };
    auto marks = [this](bool multiprint, bool multiupload) {
        w.item("mnu_view_multiprint")->setChecked(multiprint);
        w.item("mnu_view_multiupload")->setChecked(multiupload);
    };
    auto hide_multi = [this] {
        if (w.m_multi)
            w.m_multi->parentWidget()->hide();
    };

    if (print && upload && !downloads) {
        w.open_multi(true);
        w.m_cmd_download->setText(get_text("21011"));
        marks(false, true);
        w.m_cmd_download->show();
        w.set_multiple_selection(true);
        w.m_lbl_count->clear();
        file_lists(true);
        catalogue(false);
    } else if (print && downloads && !upload) {
        w.open_multi(true);
        w.m_cmd_download->setText(get_text("21009"));
        marks(true, false);
        w.set_multiple_selection(true);
        guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
        w.m_lbl_count->show();
        file_lists(false);
        catalogue(true);
    } else if (print && !downloads && !upload) {
        frm_multi* m = w.open_multi(false);
        m->lst_multi()->setVisible(true);
        m->lst_multi()->setEnabled(true);
        m->multi_progress()->setVisible(true);
        m->multi_progress()->setEnabled(true);
        w.m_cmd_download->setText(get_text("21009"));
        marks(true, false);
        w.m_cmd_download->show();
        w.set_multiple_selection(true);
        w.m_lbl_count->clear();
        file_lists(true);
        catalogue(false);
    } else if (downloads && !print && !upload) {
        hide_multi();
        w.m_cmd_download->setText(get_text("21013"));
        marks(false, false);
        w.m_cmd_download->show();
        w.set_multiple_selection(false);
        guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
        w.m_lbl_count->show();
        file_lists(false);
        catalogue(true);
    } else if (!downloads && !print && !upload) {
        hide_multi();
        w.m_cmd_download->setText(get_text("21013"));
        marks(false, false);
        w.m_cmd_download->hide();
        w.set_multiple_selection(false);
        w.m_lbl_count->clear();
        file_lists(false);
        catalogue(false);
    }
    if (settings.Search_Mode.isEmpty())
        settings.Search_Mode = get_text("21014");
    w.set_main_caption();
}
