/*
 * Builds the state in which print tests run and takes it apart afterwards. SetUp fills settings
 * and template tables, creates the main window, then replaces library and cover callbacks with
 * lambdas that append to string lists. The helpers write a picture to disk, open a cover on it and
 * read back what the recording printer received. Tests therefore check lists and counters, and the
 * helpers rely on SetUp having run.
 */
#include "covers/ui/print_ui_fixture.h"

#include "app/language.h"
#include "app/log.h"
#include "app/mod_reg.h"
#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_nag.h"
#include "covers/ui/frm_print.h"
#include "library/media_types.h"
#include "library/ui/open_files.h"

#include <QComboBox>
#include <QDir>
#include <QLocale>
#include <QMdiSubWindow>

QString PrintUiFixture::text(const char* key)
{
    return get_text(QString::fromLatin1(key));
}

void PrintUiFixture::SetUp()
{
    CoverUiFixture::SetUp();
    use_shipped_language();

    // The reset precedes the assignments and add_template calls, which put their own values on top
    // of the defaults.
    reset_settings();
    settings.Print_Copies = 1;
    settings.CutLines = true;
    for (const TemplateCategoryInfo& c : template_categories())
        add_template(c.category, c.default_template, c.default_paper);

    recording.set_printers({QStringLiteral("Test Printer")});
    install_fakes();
    // As the program does: the main window first, then the services, which
    // connect its menus.
    main = std::make_unique<frm_main>();
    main_window = main.get();
    install_cover_services();
    library_hooks.emplace();
    // The handlers below capture this and only append a name, so a batch command leaves a trace in
    // call order without doing its work.
    LibraryHooks* library = (*library_hooks).operator->();
    library->on_start_batch = [this] { batch_calls << "start_batch"; };
    library->on_print_local_queue = [this] { batch_calls << "print_local_queue"; };
    library->on_start_upload_job = [this] { batch_calls << "start_upload_job"; };
    library->on_end_transfers = [this](const QString&) { batch_calls << "end_transfers"; };
    library->on_cancel_job = [this](const QString&) { batch_calls << "cancel_job"; };
    // The catalogue is not what these tests are about.
    library->on_load_cover_list = [](const QString&) { return true; };
    host.emplace(&status);
    cover_service_hooks.emplace();
    (*cover_service_hooks)->on_print_wanted_list = [this] { wanted_list_prints << "printed"; };

    cover_templates_menu().clear_checks();
    {
        QComboBox* box = main->cmb_type();
        // Signals stay blocked while the box is refilled, so clearing it and selecting DVD trigger
        // no handlers connected to the box.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(media_type_names());
        box->setCurrentIndex(box->findText(QStringLiteral("DVD")));
    }
    // After the main window, which takes the log for its list.
    set_log_sink([this](int, const QString& line) { log << line; });

    // The count rises before on_modal runs, so a callback sees 1 during the first dialog.
    m_print_answer.emplace(QStringLiteral("print_dialog"), [this](frm_print& dialog) {
        ++modal_shows;
        if (on_modal)
            on_modal(dialog);
    });
}

void PrintUiFixture::TearDown()
{
    // The answer's lambda captures the fixture, so it goes first, then any dialogs still loaded,
    // then the main window, before the base class tears down.
    m_print_answer.reset();
    frm_print::ensure_unloaded();
    if (frm_nag* nag = frm_nag::loaded_form())
        delete nag;
    release_main_window();
    CoverUiFixture::TearDown();
}

QString PrintUiFixture::write_picture(const QString& title, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = root.root() + "/" + title + ".png";
    image.save(path);
    return path;
}

frm_cover* PrintUiFixture::open_cover(const QString& media_type, const QString& title, QSize size)
{
    // Returns null if no cover became active. The type is set before the picture is loaded.
    open_cover_window();
    frm_cover* w = active_cover;
    if (!w)
        return nullptr;
    w->cover_type = media_type;
    load_cover_image(write_picture(title, size));
    set_cover_title(title);
    return w;
}

void PrintUiFixture::add_template(TemplateCategory category, const QString& name, const QString& paper)
{
    TemplateTable& table = template_table(category);
    const int row = table.add_row();
    const QStringList measures = {"5.375", "3.625", "7.25", "10.75", "0", "0", "0", "0", "0", "0"};
    table.set_cell(row, col_template_name, name);
    for (int i = 0; i < measures.size(); ++i) {
        QString v = measures[i];
        // Cells hold text in the default locale's format: with a decimal comma, "5.375" is stored
        // as "5,375".
        v.replace(QLatin1Char('.'), QLocale().decimalPoint());
        table.set_cell(row, col_top_x1 + i, v);
    }
    table.set_cell(row, col_paper_size, paper);
    table.set_cell(row, col_certified, QStringLiteral("True"));
    // A second call for the same category adds another row, and the later name and paper become
    // the settings.
    template_setting(category) = name;
    paper_setting(category) = paper;
}

QStringList PrintUiFixture::printed_pictures() const
{
    QStringList sizes;
    for (const PrintCall& c : recording.calls_of(PrintCall::Kind::picture))
        sizes << QStringLiteral("%1x%2").arg(c.image_size.width()).arg(c.image_size.height());
    return sizes;
}
