// The printer dialog in the test process: the printer list and its
// selection, the "Acrobat Distiller" lock, the quality list, the copies
// box, the template lists, Page Setup, Cancel and the close box.

#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/mod_templates.h"
#include "covers/printer_choices.h"
#include "covers/ui/cover_type_menu.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/print_command.h"
#include "covers/ui/print_ui_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

namespace {

// These tests drive the printer dialog against a recording printer and the program's global
// settings. A test first puts printers, templates and settings in place, then calls fresh_dialog,
// because the dialog takes its lists and selections from them while it loads. After that it works
// the widgets and reads both the widgets and the settings, since a choice goes back into the
// settings at once and not when Print is pressed. SetUp and TearDown swap the default locale
// around every test, so the number texts are read the same way on any machine.
class PrinterDialog : public PrintUiFixture {
protected:
    void SetUp() override
    {
        PrintUiFixture::SetUp();
        // QLocale() is a copy of the default in force, so it has to be taken before setDefault
        // replaces it.
        m_locale = QLocale();
        // A locale whose decimal separator is the point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        PrintUiFixture::TearDown();
    }

    // A fresh dialog, set up from the settings as they are now.
    frm_print& fresh_dialog()
    {
        // The old form goes first, or form() could hand back a dialog filled from earlier
        // settings. References from an earlier call are dead after this.
        frm_print::ensure_unloaded();
        settle();
        return frm_print::form();
    }

    static QStringList entries(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

private:
    QLocale m_locale;
};

TEST_F(PrinterDialog, PrintersInTheSystemsOrderWithTheLaterOfTwoEqualNamesSelected)
{
    // Rows 0 and 2 carry the same name, and the setting holds a name and not a row, so it cannot
    // tell them apart. The later match wins, which gives row 2.
    recording.set_printers({"A", "Acrobat Distiller", "A"});
    settings.Selected_Printer = "A";
    frm_print& d = fresh_dialog();
    ASSERT_EQ(d.lst_printers->count(), 3);
    EXPECT_EQ(d.lst_printers->item(0)->text(), "A");
    EXPECT_EQ(d.lst_printers->item(1)->text(), "Acrobat Distiller");
    EXPECT_EQ(d.lst_printers->currentRow(), 2);
    EXPECT_FALSE(d.txt_copies->isReadOnly());

    // Nothing chosen yet: the current printer's name, again the later row.
    settings.Selected_Printer.clear();
    settings.Save_Printer = false;
    EXPECT_EQ(fresh_dialog().lst_printers->currentRow(), 2);
    // Loading also writes the selected row's name back, so the empty setting now reads "A".
    EXPECT_EQ(settings.Selected_Printer, "A");

    recording.set_printers({});
    EXPECT_EQ(fresh_dialog().lst_printers->count(), 0);
    // With no rows there is no current item, which Qt reports as row -1.
    EXPECT_EQ(fresh_dialog().lst_printers->currentRow(), -1);
}

TEST_F(PrinterDialog, SavedPrinterThatIsNotInstalledGivesWayToTheDefaultPrinter)
{
    struct Case {
        const char* name;
        QString selected;
        bool save_printer;
        // A row in the list A, B, C set below: 1 stands for "B" and 2 for "C".
        int default_printer;  // -1: the system has none
        int row;
    } cases[] = {
        {"the setting's default \"Disabled\"", "Disabled", true, 1, 1},
        {"a printer since removed", "Gone", false, 2, 2},
        {"no name with the saved printer in force", "", true, 1, 1},
        {"no default printer: the first", "Disabled", true, -1, 0},
        {"a name that matches but for case", "b", true, 2, 2},
        {"an installed printer stays chosen", "B", true, 2, 1},
    };
    recording.set_printers({"A", "B", "C"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default printer has to be set before the load, which looks it up when the saved name
        // matches no row. "b" shows this: it is not taken for "B" in row 1, so the default, row 2,
        // is selected.
        recording.set_default_printer(c.default_printer);
        settings.Selected_Printer = c.selected;
        settings.Save_Printer = c.save_printer;
        frm_print& d = fresh_dialog();
        EXPECT_EQ(d.lst_printers->currentRow(), c.row);
        // The fallback replaces the stored name too: "Gone" becomes "C", so dialog and setting
        // agree on the printer.
        EXPECT_EQ(settings.Selected_Printer, d.lst_printers->item(c.row)->text());
    }
}

TEST_F(PrinterDialog, AcrobatDistillerLocksTheCopiesBoxAtOne)
{
    // The third name differs from the second in case alone and must not lock the box.
    recording.set_printers({"A", "Acrobat Distiller", "acrobat distiller"});
    settings.Selected_Printer = "A";
    frm_print& d = fresh_dialog();
    // setText emits textChanged, so the number is stored without the box losing the focus.
    d.txt_copies->setText("5");
    EXPECT_EQ(settings.Print_Copies, 5);

    d.lst_printers->setCurrentRow(1);
    EXPECT_EQ(settings.Selected_Printer, "Acrobat Distiller");
    EXPECT_EQ(d.txt_copies->text(), "1");
    EXPECT_TRUE(d.txt_copies->isReadOnly());
    // Locking the box also brings the stored number down, from the 5 set above to 1.
    EXPECT_EQ(settings.Print_Copies, 1);

    // Another printer unlocks the box and leaves its text; the name must
    // match exactly.
    d.lst_printers->setCurrentRow(2);
    EXPECT_FALSE(d.txt_copies->isReadOnly());
    EXPECT_EQ(d.txt_copies->text(), "1");

    // The lock has to hold as well when the dialog loads with this printer already selected and no
    // row is changed by hand.
    settings.Selected_Printer = "Acrobat Distiller";
    frm_print& again = fresh_dialog();
    EXPECT_EQ(again.txt_copies->text(), "1");
    EXPECT_TRUE(again.txt_copies->isReadOnly());
}

TEST_F(PrinterDialog, CopiesBoxKeepsOneToAHundred)
{
    // Text outside 1 to 100 goes back to 1 and not to the nearer limit: "101" gives 1. A fraction
    // in range keeps its text while the stored number is rounded, halves to the even neighbour:
    // 9.5 is stored as 10, 2.5 as 2. "0.5" is below 1 and is replaced.
    struct Case {
        QString typed;
        QString shown;
        int copies;
    } cases[] = {
        {"0", "1", 1},      {"101", "1", 1},   {"abc", "1", 1}, {"", "1", 1},    {"100", "100", 100},
        {"9.5", "9.5", 10}, {"2.5", "2.5", 2}, {"-3", "1", 1},  {"0.5", "1", 1}, {"7", "7", 7},
    };
    frm_print& d = fresh_dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // No case expects 42, so a text or number left by the case before cannot pass for a
        // result.
        d.txt_copies->setText("42");
        d.txt_copies->setText(c.typed);
        EXPECT_EQ(d.txt_copies->text(), c.shown);
        EXPECT_EQ(settings.Print_Copies, c.copies);
    }
}

TEST_F(PrinterDialog, CopiesBoxShowsOneAtLoadAndLeavesTheSavedNumber)
{
    settings.Print_Copies = 3;
    frm_print& d = fresh_dialog();
    EXPECT_EQ(d.txt_copies->text(), "1");
    // The 1 shown at load must not be stored as if it had been typed, or opening the dialog would
    // lose the saved 3.
    EXPECT_EQ(settings.Print_Copies, 3);
    // A saved number below the range is the exception: the load raises 0 to 1.
    settings.Print_Copies = 0;
    fresh_dialog();
    EXPECT_EQ(settings.Print_Copies, 1);
}

TEST_F(PrinterDialog, QualityListStoresItsValuesAndOneThatIsNoEntryTakesThePrintersOwn)
{
    // Quality is stored as text: "-4" for high, "-3" for medium, otherwise the bare dpi number.
    // Rows that leave out the last member use a printer whose own resolution is high. "150"
    // matches no entry, so a 300 dpi printer turns it into "300", with or without the saved
    // printer.
    struct Case {
        QString quality;
        bool save_printer;
        QString selected;                    // the entry selected at load; empty: none
        QString quality_after;               // Quality after the load
        int printer_default = quality_high;  // the printer's own resolution
    } cases[] = {
        {"", false, "High Resolution", "-4"},
        {"600", true, "600dpi", "600"},
        {"-3", false, "Medium Resolution", "-3"},
        // A quality that is none of the entries, the setting's default
        // "High Resolution" included, takes the printer's own resolution.
        {"", true, "High Resolution", "-4"},
        {"High Resolution", true, "High Resolution", "-4"},
        {"High Resolution", false, "600dpi", "600", 600},
        {"150", false, "300dpi", "300", 300},
        {"150", true, "Medium Resolution", "-3", quality_medium},
        // A resolution the list has no entry for: high.
        {"", true, "High Resolution", "-4", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality.toStdString() + " printer " + std::to_string(c.printer_default));
        // Set before the load, because the dialog asks for the printer's own resolution while it
        // picks the entry.
        recording.set_default_quality(c.printer_default);
        settings.Quality = c.quality;
        settings.Save_Printer = c.save_printer;
        frm_print& d = fresh_dialog();
        EXPECT_EQ(entries(d.cmb_quality),
                  (QStringList{"Medium Resolution", "High Resolution", "300dpi", "600dpi", "1200dpi", "2400dpi"}));
        EXPECT_EQ(d.cmb_quality->currentIndex() < 0 ? QString() : d.cmb_quality->currentText(), c.selected);
        EXPECT_EQ(settings.Quality, c.quality_after);
    }
    // The user's choice is stored at once.
    frm_print& d = fresh_dialog();
    d.cmb_quality->setCurrentIndex(4);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
    // itself. Index 4 is "1200dpi", stored as "1200".
    emit d.cmb_quality->activated(4);
    EXPECT_EQ(settings.Quality, "1200");
}

TEST_F(PrinterDialog, TemplateListsAreSortedAndASettingThatNamesNoRowTakesTheSelectedRow)
{
    // The rows go in as Zeta, alpha, Mid. Sorted without regard to case they read alpha, Mid,
    // Zeta; a plain comparison would put "alpha" last.
    dvd_templates.clear();
    add_template(TemplateCategory::dvd, "Zeta", "8 1/2 x 14");
    add_template(TemplateCategory::dvd, "alpha", "8 1/2 x 11");
    add_template(TemplateCategory::dvd, "Mid", "A4, 210 x 297 mm");
    zip_templates.clear();
    settings.DVD_Template = "No Such Template";
    settings.ZipDisc_Template = "Generic Zip Cover";

    frm_print& d = fresh_dialog();
    const int dvd = int(TemplateCategory::dvd);
    EXPECT_EQ(entries(d.cmb_template[dvd]), (QStringList{"alpha", "Mid", "Zeta"}));
    // The last row of the table, not of the sorted list, is selected and
    // written back.
    EXPECT_EQ(d.cmb_template[dvd]->currentText(), "Mid");
    EXPECT_EQ(settings.DVD_Template, "Mid");
    // The tooltip is the template's paper. Sorted index 2 is Zeta, added first, so its paper has
    // to move with its name.
    EXPECT_EQ(d.cmb_template[dvd]->itemData(2, Qt::ToolTipRole).toString(), "8 1/2 x 14");
    // An empty table: an empty list, nothing selected, the setting kept.
    const int zip = int(TemplateCategory::zipdisc);
    EXPECT_EQ(d.cmb_template[zip]->count(), 0);
    EXPECT_EQ(settings.ZipDisc_Template, "Generic Zip Cover");

    const QStringList captions = {
        "CD\\DVD Disc Label", "CD\\VCD Jewel Case", "DVD Case Cover", "DVD (No Fold / Single) In-Lay",
        "Mini-Disc Case",     "VHS Ful Case Cover", "ZIP Disc Case"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(d.lbl_template[std::size_t(k)]->text(), captions[k]);

    // A choice is written to the category's setting; the paper is not.
    const QString paper_before = settings.DVD_Paper;
    d.cmb_template[dvd]->setCurrentIndex(0);
    emit d.cmb_template[dvd]->activated(0);
    EXPECT_EQ(settings.DVD_Template, "alpha");
    EXPECT_EQ(settings.DVD_Paper, paper_before);
}

TEST_F(PrinterDialog, WantedListLeavesTheTemplateListsEmptyAndPrintsTheList)
{
    // A cover is open on purpose: the zero documents below then show that Print took the wanted
    // list instead of the cover.
    open_cover("DVD", "Alpha");
    // Has to be set before the load, which decides there whether to fill the template lists.
    printing_list = true;
    frm_print& d = fresh_dialog();
    for (QComboBox* box : d.cmb_template)
        EXPECT_EQ(box->count(), 0);
    d.cmd_print->click();
    EXPECT_EQ(wanted_list_prints.size(), 1);
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_EQ(frm_print::loaded_form(), nullptr);
}

TEST_F(PrinterDialog, PageSetupPrintsNothingAndItsChoicesStay)
{
    recording.set_printers({"A", "B"});
    settings.Selected_Printer = "A";
    add_template(TemplateCategory::dvd, "Other DVD", "8 1/2 x 14");
    open_cover("DVD", "Alpha");
    const int dvd = int(TemplateCategory::dvd);
    for (const bool close_with_button : {true, false}) {
        SCOPED_TRACE(close_with_button ? "button" : "cancel");
        // Choices made in Page Setup stay, so both settings are put back before the second round;
        // otherwise it would pass on the first round's values.
        settings.Selected_Printer = "A";
        settings.DVD_Template = "Alpha Single DVD Case [Legal]";
        printing_list = false;
        // Runs while the dialog is up, inside the Page Setup call below, and has to end by closing
        // the dialog.
        on_modal = [&](frm_print& dialog) {
            // As if the wanted list were being printed meanwhile.
            printing_list = true;
            EXPECT_EQ(dialog.caption(), text("23010"));
            EXPECT_EQ(dialog.cmd_print->text(), text("23011"));
            dialog.lst_printers->setCurrentRow(1);
            const int other = dialog.cmb_template[dvd]->findText("Other DVD");
            dialog.cmb_template[dvd]->setCurrentIndex(other);
            emit dialog.cmb_template[dvd]->activated(other);
            if (close_with_button)
                dialog.cmd_print->click();
            else
                dialog.cmd_cancel->click();
        };
        mnu_file_page_setup_Click();
        EXPECT_EQ(recording.documents_ended(), 0);
        EXPECT_TRUE(wanted_list_prints.isEmpty());
        EXPECT_EQ(settings.Selected_Printer, "B");
        EXPECT_EQ(settings.DVD_Template, "Other DVD");
        EXPECT_EQ(frm_print::loaded_form(), nullptr);
        // Cancel ends a wanted-list print; the Page Setup button does not.
        EXPECT_EQ(printing_list, close_with_button);
        settle();
    }
    // The next Print shows the Print caption again.
    printing_list = false;
    EXPECT_EQ(fresh_dialog().cmd_print->text(), text("23008"));

    // File > Page Setup is the menu's way there.
    frm_print::ensure_unloaded();
    settle();
    // The two rounds above have counted their own shows, so the count restarts here.
    modal_shows = 0;
    on_modal = [](frm_print& dialog) { dialog.cmd_cancel->click(); };
    main->item("mnu_file_page_setup")->trigger();
    EXPECT_EQ(modal_shows, 1);
}

TEST_F(PrinterDialog, CloseBoxUnloadsAndLeavesTheWantedListPrint)
{
    printing_list = true;
    frm_print& d = fresh_dialog();
    d.show();
    // Closes the window without going through Cancel, which would have cleared printing_list.
    d.close();
    EXPECT_EQ(frm_print::loaded_form(), nullptr);
    EXPECT_TRUE(printing_list);
    settle();
}

TEST_F(PrinterDialog, CaptionsComeFromTheLanguageFile)
{
    frm_print& d = fresh_dialog();
    EXPECT_EQ(d.caption(), "Select Printer and then Print");
    EXPECT_EQ(d.lbl_destination->text(), text("23009"));
    EXPECT_EQ(d.lbl_quality->text(), text("23003"));
    EXPECT_EQ(d.lbl_copies->text(), text("23004"));
    EXPECT_EQ(d.cmd_cancel->text(), text("23007"));
    EXPECT_EQ(d.cmd_print->text(), text("23008"));
    EXPECT_EQ(d.size(), QSize(468, 412));
}

TEST_F(PrinterDialog, CoverTypeCommandsUnloadTheDialog)
{
    frm_print& d = fresh_dialog();
    d.show();
    // Changing the cover type takes the open dialog down with it, so d must not be used after this
    // call.
    run_cover_type_command(CoverMenuItem::mnu_mode_vhs_full);
    EXPECT_EQ(frm_print::loaded_form(), nullptr);
    settle();
}

}  // namespace
