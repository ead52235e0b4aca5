/*
 * Puts the program's global state at a known start around each cover window test and builds the
 * main window on top of it. Settings and fakes go in before the window is made; on release the
 * host and hooks go first, then the window, then the global state.
 */
#include "covers/ui/cover_ui_fixture.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/frm_cover.h"
#include "platform/print/printer_device.h"
#include "support/program_state.h"

#include <QApplication>
#include <QFile>

void CoverUiFixture::SetUp()
{
    reset_program_state();
}

void CoverUiFixture::TearDown()
{
    // The test's host and hooks first: they put back what they replaced.
    host.reset();
    cover_service_hooks.reset();
    library_hooks.reset();
    reset_program_state();
}

void CoverUiFixture::reset_settings()
{
    // Clears every field not set below, so no earlier value carries over.
    settings = SettingsRecord{};
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::one_or_two;
    settings.Download_Mode = QStringLiteral("DVD");
    settings.Logging_Level = 3;
    multi_download = false;
    multi_upload = false;
}

void CoverUiFixture::use_shipped_language()
{
    // QFile::copy does not overwrite: a language.dat already there stays.
    QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/language.dat"), root.program_dir() + "/language.dat");
    user_language = QStringLiteral("English");
}

void CoverUiFixture::install_fakes()
{
    set_prompter(&prompts);
    set_printer(&recording);
    reg_create_key(HKEY_CURRENT_USER, reg_keys::cover_window);
    reset_all_providers();
}

void CoverUiFixture::make_main_window()
{
    reset_settings();
    install_fakes();
    install_cover_services();
    main = std::make_unique<frm_main>();
    main_window = main.get();
}

void CoverUiFixture::release_main_window()
{
    host.reset();
    cover_service_hooks.reset();
    library_hooks.reset();
    // Cleared before the window is destroyed, so nothing run by its destructor or by settle()
    // finds a dangling pointer.
    main_window = nullptr;
    main.reset();
    settle();
    reset_program_state();
}

void CoverUiFixture::close(QWidget* window)
{
    // The window must not be null: the cast would fail and close() be called through it.
    if (auto* cover = qobject_cast<frm_cover*>(window))
        cover->force_unload();
    else
        window->close();
    settle();
}

void CoverUiFixture::settle()
{
    QApplication::processEvents();
    // Outside an event loop processEvents() leaves deleteLater() objects alive; a null receiver
    // sends the deletes for all of them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
