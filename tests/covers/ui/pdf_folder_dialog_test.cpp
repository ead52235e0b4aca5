// The PDF printer's folder dialog driven through the real QFileDialog
// widget: File > Print of an open cover, the printer dialog's Print button,
// the folder picked in the dialog, and the PDF file and the remembered
// folder checked. The other print tests answer the dialog through the
// scripted seam or name the folder in the environment.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/print_command.h"
#include "covers/ui/print_ui_fixture.h"
#include "platform/gui/gui_seams.h"
#include "platform/print/qt_printer_device.h"
#include "support/env_guard.h"
#include "support/pdf_tools.h"
#include "support/real_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

class PdfFolderRealDialog : public PrintUiFixture {
protected:
    void SetUp() override
    {
        PrintUiFixture::SetUp();
        // No folder named beforehand: the printer asks for one.
        env.unset("JACKETEER_PDF_DIR");
        // The dialog's first folder is the home folder: one of the test's.
        QDir().mkpath(home());
        env.set("HOME", home());
        pdf_printer = std::make_unique<QtPrinterDevice>();
        set_printer(pdf_printer.get());
        widget_dialogs.set_parent(main.get());
        set_file_dialogs(&widget_dialogs);
        settings.Save_Printer = false;
    }
    void TearDown() override
    {
        set_file_dialogs(nullptr);
        set_printer(&recording);
        set_pdf_folder_memory({});
        PrintUiFixture::TearDown();
        pdf_printer.reset();
        env.restore();
    }

    QString home() const { return root.root() + "/home"; }

    EnvGuard env;
    std::unique_ptr<QtPrinterDevice> pdf_printer;
    WidgetFileDialogs widget_dialogs;
};

TEST_F(PdfFolderRealDialog, PdfLandsInThePickedFolderWhichIsRemembered)
{
    const QString chosen = root.root() + "/chosen pdf";
    ASSERT_TRUE(QDir().mkpath(chosen));
    open_cover("DVD", "Alpha");
    RealFileDialogDriver driver;
    driver.add({.filter = {}, .name = chosen});
    on_modal = [](frm_print& dialog) { dialog.cmd_print->click(); };
    EXPECT_TRUE(mnu_file_print_Click());
    ASSERT_EQ(modal_shows, 1);
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    EXPECT_EQ(driver.problems(), QStringList());
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].file_mode, QFileDialog::Directory);

    const QString pdf = pdf_printer->last_output_file();
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), chosen);
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    EXPECT_EQ(pdf_printer->pdf_folder(), chosen);
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::print, "pdf_folder").toString(), chosen);

    // A printer of the next run has no folder yet: its dialog starts in
    // the remembered one.
    pdf_printer = std::make_unique<QtPrinterDevice>();
    set_printer(pdf_printer.get());
    driver.add({.filter = {}, .name = chosen});
    EXPECT_TRUE(mnu_file_print_Click());
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(QDir(driver.seen()[0].directory).canonicalPath(), QDir(home()).canonicalPath());
    EXPECT_EQ(QDir(driver.seen()[1].directory).canonicalPath(), QDir(chosen).canonicalPath());
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), 2);
}

}  // namespace
