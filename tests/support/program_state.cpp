#include "support/program_state.h"

#include "access/mod_ftp.h"
#include "app/app_state.h"
#include "app/cover_filters.h"
#include "app/installation_check.h"
#include "app/language.h"
#include "app/log.h"
#include "app/menu_texts.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_services.h"
#include "covers/cover_state.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/cut_fold_lines.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "covers/print_wanted_list.h"
#include "covers/template_categories.h"
#include "covers/text_cover.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_nag.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/frm_text_cover.h"
#include "covers/ui/print_command.h"
#include "editor/color_pane.h"
#include "editor/imaging/limits.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/ui/image_adjust.h"
#include "library/cover_list.h"
#include "library/job_queue.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/batch.h"
#include "library/ui/downloads.h"
#include "library/ui/open_files.h"
#include "mainwindow/frm_main.h"
#include "platform/busy_cursor.h"
#include "platform/color_dialogs.h"
#include "platform/desktop_mirror.h"
#include "platform/file_dialogs.h"
#include "platform/gui/picture_writer.h"
#include "platform/launcher.h"
#include "platform/print/printer_device.h"
#include "platform/process.h"
#include "platform/program_clock.h"
#include "platform/prompter.h"
#include "scripted/script_verbs.h"
#include "platform/test_mode.h"
#include "platform/url_opener.h"
#include "preferences/file_types.h"
#include "support/engine_calls.h"
#include "support/provider_hooks.h"

void reset_program_state()
{
    // The dialogs kept between uses go first: they hold listeners on the
    // state below. With a main window gone they went with it already.
    delete frm_nag::loaded_form();
    delete frm_print::loaded_form();
    delete text_cover_window(false);
    // The engine's calls watched afresh for the tests of the window's
    // hand-over (the program itself watches nothing).
    engine_calls::watch();
    fail_picture_writes_after(-1);
    imaging::reset_allocation_limit();

    // Seams: back to none, which is the scripted or recording fallback.
    set_prompter(nullptr);
    set_file_dialogs(nullptr);
    set_color_dialogs(nullptr);
    set_url_opener(nullptr);
    set_launcher(nullptr);
    set_printer(nullptr);
    set_end_process_hook({});
    set_busy_cursor_hooks({});
    test_mode::reset();

    reset_all_providers();
    script_verbs::clear_verbs();

    // app: settings, shared flags, log, language, filters, menu texts.
    settings = SettingsRecord{};
    saved_paper_size = 0;
    pending_stats = {};
    total_stats = {};
    startup_done = false;
    open_path.clear();
    multi_download = false;
    multi_upload = false;
    current_title.clear();
    last_save_name.clear();
    batch_from_wanted = false;
    modes_before_opened_list.reset();
    cover_click = false;
    log_counter = 0;
    set_log_sink({});
    user_language.clear();
    language_names.clear();
    set_language_chooser({});
    cover_filters.clear();
    clear_menu_texts();
    reset_installation_flags();
    set_shell_integration_step({});
    set_after_settings_step({});
    set_registration_listener({});
    unload_integration_model();
    desktop_mirror::set_log_sink({});

    // covers: what printing and the renderers share, the templates, the
    // Cover Templates menu, the preview paper and the text cover picture.
    left_image_path.clear();
    right_image_path.clear();
    printing_list = false;
    cover_placement = CoverPlacement{};
    previewing = false;
    print_cancelled = false;
    print_text.clear();
    print_list_mode = false;
    printer_line_width = 0;
    paper_class = 0;
    for (const TemplateCategoryInfo& c : template_categories())
        template_table(c.category).clear();
    template_section_count = 0;
    template_version.clear();
    cover_templates_menu() = CoverTemplatesMenu{};
    preview_paper() = PreviewPaper{};
    text_cover_picture() = TextCoverPicture{};
    active_cover = nullptr;
    last_cover_number = 0;
    last_announced_type.clear();

    // editor: the drawing tool state and the colour pane, and the imaging
    // component the commands make.
    reset_tool_state();
    reset_color_pane();
    image_adjust::set_component_factory({});

    // library: the job queue and the catalogue titles.
    queue.clear_rows(1, queue_last_row);
    queue_copy.clear_rows(1, queue_last_row);
    queue_count = 0;
    batch_index = 0;
    title_tables = {};
    // The transfer owner with nothing out, the running job, the pause
    // timer and the loader the real one.
    reset_batch();
    reset_transfer();
    reset_meetings();
    reset_downloads();
    program_clock::set_now(std::nullopt);

    // preferences, the main program and the transfer program. The start's
    // common_files_path is left: only start_program writes it, which no test
    // runs in its own process, and it would tie in the whole program start.
    reset_other_file_types();
    main_window = nullptr;
    varevu::set_ftp_factory({});
}
