// The Print command in the test process: the open cover windows printed by
// layout with the paper prompts, the category check and the printer
// dialog, the letter-paper warning on the way, and the multi modes'
// confirmations and runs.

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_types.h"
#include "covers/paper_sizes.h"
#include "covers/print_command_rules.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_nag.h"
#include "covers/print_cover.h"
#include "covers/ui/frm_print.h"
#include "covers/ui/frm_text_cover.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/print_command.h"
#include "covers/ui/print_ui_fixture.h"
#include "library/job.h"
#include "library/job_queue.h"
#include "mainwindow/frm_multi.h"
#include "support/pdf_tools.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// These tests run File > Print from the command to the recording printer, with prompts, status
// lines, log lines and batch calls captured by the fixture. A test opens cover windows, sets the
// global settings and mode flags, queues the prompt answers or an on_modal handler, and then calls
// the command. Depending on that state the command prints the open covers, brings up the printer
// dialog or the letter-paper warning, or confirms a multi job. The settings, flags and recorders
// are shared by the cases within a test, so loops reset what they compare before each call.
class PrintCommand : public PrintUiFixture {
protected:
    void SetUp() override
    {
        PrintUiFixture::SetUp();
        // With the saved printer in force a print goes out without the dialog. Tests that want the
        // dialog turn this off or leave a category's paper or template empty.
        settings.Save_Printer = true;
    }

    // Column 1 of the assets list holds the cover type, read from top to bottom, so the result
    // also shows the order of the rows.
    QStringList asset_types() const
    {
        QStringList types;
        for (int i = 0; i < main->lst_assets()->topLevelItemCount(); ++i)
            types << main->lst_assets()->topLevelItem(i)->text(1);
        return types;
    }

    // The opening quote of the title is part of the pattern, so a line that has the same words
    // without a quoted title is not counted.
    int printed_log_lines() const { return int(log.filter(text("21068") + " \"").size()); }

    // The multi job window with rows in its job list.
    frm_multi* multi_with_rows(int rows)
    {
        // The job list may still hold rows from an earlier call, so it is emptied first. The new
        // rows stay blank, because the tests need their number and not their content.
        frm_multi* multi = main->open_multi(false);
        QAbstractItemModel* model = static_cast<QAbstractItemView*>(multi->lst_multi())->model();
        model->removeRows(0, model->rowCount());
        if (rows > 0)
            model->insertRows(0, rows);
        return multi;
    }
};

TEST_F(PrintCommand, OpenCoversPrintGroupedByLayoutWithAPaperPromptPerLayout)
{
    // Each window is laid out for the cover type current when it opens.
    const auto open_as = [this](const QString& mode, const QString& title, QSize size) {
        // Mode and Case_Type are set before the window opens, since the window takes its layout
        // from them. The case size is cleared for VHS so that the DVD value does not carry over.
        settings.Mode = mode;
        settings.Case_Type = mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
        open_cover("DVD", title, size);
    };
    // The widths 100, 200 and 300 identify the covers in the printer's record, where a picture
    // appears by its size.
    open_as(cover_mode::vhs_full_cover, "Alpha", {100, 50});
    open_as(cover_mode::dvd_full_cover, "Beta", {200, 50});
    open_as(cover_mode::vhs_full_cover, "Gamma", {300, 50});

    EXPECT_TRUE(mnu_file_print_Click());
    // Printing has put the rows in order by type. Beta, opened second, comes first, and the two
    // VHS covers follow in the order they were opened.
    EXPECT_EQ(asset_types(),
              (QStringList{cover_mode::dvd_full_cover, cover_mode::vhs_full_cover, cover_mode::vhs_full_cover}));
    // Three covers need two prompts, because Alpha and Gamma share a layout and follow one
    // another.
    EXPECT_EQ(prompts.texts(),
              (QStringList{paper_prompt(cover_mode::dvd_full_cover), paper_prompt(cover_mode::vhs_full_cover)}));
    EXPECT_EQ(printed_pictures(), (QStringList{"200x50", "100x50", "300x50"}));
    EXPECT_EQ(recording.documents_ended(), 3);
    EXPECT_EQ(printed_log_lines(), 3);
    EXPECT_EQ(modal_shows, 0);
    // The last window printed is the active one.
    EXPECT_EQ(active_cover->cover_title, "Gamma");

    // Only VHS covers left: that layout was announced last, so no prompt.
    close(main->mdi()->subWindowList(QMdiArea::CreationOrder).at(1)->widget());
    // Prompts and printer calls are cleared so that the second run is judged by itself.
    prompts.clear_texts();
    recording.clear_log();
    EXPECT_TRUE(mnu_file_print_Click());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(printed_pictures(), (QStringList{"100x50", "300x50"}));
}

TEST_F(PrintCommand, RowsWithoutAnOpenCoverWindowAndWindowsWithoutATitleArePassedOver)
{
    // No cover window at all: nothing printed, nothing logged.
    EXPECT_FALSE(mnu_file_print_Click());
    EXPECT_EQ(printed_log_lines(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty());

    open_cover_window();  // holds no picture and has no title
    // A row in the assets list with no window behind it.
    main->add_asset_row("Gone", "DVD");
    frm_cover* hidden = open_cover("DVD", "Hidden");
    // The window still exists and still has its title and picture; being hidden is enough to leave
    // it out.
    hidden->sub_window()->hide();
    // Two windows share a title. Rows are matched to windows by title, so the widths 111 and 222
    // show which one was found.
    frm_cover* first = open_cover("VCD", "Twin", {111, 50});
    open_cover("VCD", "Twin", {222, 50});

    // Called directly, without the printer dialog's part, so the result depends on the windows and
    // rows alone.
    print_open_covers();
    // Both "Twin" rows find the first window of that title.
    EXPECT_EQ(printed_pictures(), (QStringList{"111x50", "111x50"}));
    // The window printed last becomes the active one. That is the first Twin, even though the
    // second was opened after it.
    EXPECT_EQ(active_cover.data(), first);
    EXPECT_EQ(prompts.texts(), (QStringList{paper_prompt(cover_mode::dvd_full_cover)}));
}

TEST_F(PrintCommand, RefusedCoverIsNotLoggedAsPrinted)
{
    frm_cover* w = open_cover("DVD", "Empty");
    // Empties the window after its row is in the list, so the cover is still tried and the refusal
    // comes from the printing itself.
    w->new_cover();
    print_open_covers();
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_EQ(printed_log_lines(), 0);
    EXPECT_TRUE(prompts.texts().contains(text("21116")));
}

TEST_F(PrintCommand, CategoryCheckDecidesBetweenTheSavedPrinterAndTheDialog)
{
    // save_printer_after is what the check returns and also what it leaves in the setting. An
    // empty paper or template turns the saved printer off, and with it off the dialog has to
    // appear: "vhs paper empty" starts true, ends false and shows the dialog once.
    struct Case {
        const char* name;
        QString mode;
        QString vhs_paper;
        QString vhs_template;
        bool save_printer;
        bool printed_at_once;
        bool save_printer_after;
    } cases[] = {
        {"vhs paper empty", cover_mode::vhs_full_cover, "", "Generic VHS", true, false, false},
        {"vhs template empty", cover_mode::vhs_full_cover, "8 1/2 x 11", "", true, false, false},
        {"vhs set", cover_mode::vhs_full_cover, "8 1/2 x 11", "Generic VHS", true, true, true},
        {"not saved", cover_mode::vhs_full_cover, "8 1/2 x 11", "Generic VHS", false, false, false},
        // The text cover has no category: nothing is checked.
        {"text cover", cover_mode::dvd_text_cover, "", "", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Mode = c.mode;
        settings.VHS_Paper = c.vhs_paper;
        settings.VHS_Template = c.vhs_template;
        settings.Save_Printer = c.save_printer;
        // Zero marks the code as not yet set, which is how the text cover case shows that the
        // check left it alone.
        settings.Paper_Size = 0;
        modal_shows = 0;
        on_modal = [](frm_print& dialog) { dialog.cmd_cancel_Click(); };
        EXPECT_EQ(check_category_paper(), c.save_printer_after);
        EXPECT_EQ(settings.Save_Printer, c.save_printer_after);
        // The direct call above may have cleared the setting, so it is put back to let start_print
        // run its own check from the same start.
        settings.Save_Printer = c.save_printer;
        start_print();
        EXPECT_EQ(modal_shows, c.printed_at_once ? 0 : 1);
        EXPECT_EQ(settings.Save_Printer, c.save_printer_after);
        // The paper setting's code is what the renderer will ask for.
        if (c.mode == cover_mode::vhs_full_cover)
            EXPECT_EQ(settings.Paper_Size, paper_code(c.vhs_paper));
        else
            EXPECT_EQ(settings.Paper_Size, 0);
        settle();
    }
}

TEST_F(PrintCommand, DialogsPrintButtonPrintsTheOpenCovers)
{
    settings.Save_Printer = false;
    recording.set_printers({"A", "B"});
    open_cover("DVD", "Alpha");
    on_modal = [](frm_print& dialog) {
        EXPECT_EQ(dialog.caption(), PrintUiFixture::text("23001"));
        EXPECT_EQ(dialog.cmd_print->text(), PrintUiFixture::text("23008"));
        // Row 1 is "B", while "A" is the first printer, so the checks below can tell a real choice
        // from a default.
        dialog.lst_printers->setCurrentRow(1);
        dialog.cmd_print->click();
    };
    EXPECT_TRUE(mnu_file_print_Click());
    EXPECT_EQ(modal_shows, 1);
    EXPECT_EQ(recording.documents_ended(), 1);
    EXPECT_EQ(settings.Selected_Printer, "B");
    // The setting alone would not be enough: the printer device has to have been switched to the
    // same name.
    EXPECT_EQ(recording.device_name(), "B");
    EXPECT_EQ(frm_print::loaded_form(), nullptr);
}

TEST_F(PrintCommand, LetterPaperWarningComesBeforeTheDialogAndOkWithTheBoxEndsIt)
{
    // Letter paper with the DVD full cover is the combination that brings up the warning.
    settings.DVD_Paper = paper::letter;
    open_cover("DVD", "Alpha");

    // The warning does not block, so the command returns while it is still open, with false
    // because nothing has been printed yet.
    EXPECT_FALSE(mnu_file_print_Click());
    frm_nag* nag = frm_nag::loaded_form();
    ASSERT_NE(nag, nullptr);
    EXPECT_TRUE(nag->isVisible());
    EXPECT_EQ(nag->windowTitle(), text("22601"));
    EXPECT_EQ(nag->lbl_nag->text(), text("22602") + "\r\n\r\n" + text("22603") + text("22604") + text("22605"));
    EXPECT_FALSE(nag->chk_nag->isChecked());
    // For a person to look at.
    nag->grab().save(artifacts_dir("covers") + "/letter_warning.png");
    EXPECT_EQ(settings.Paper_Size, paper::letter_code);
    // Nothing prints while the warning is open, and the dialog waits for it.
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_EQ(modal_shows, 0);
    // The dialog is already loaded behind the warning but hidden, and it is not counted as a modal
    // show.
    ASSERT_NE(frm_print::loaded_form(), nullptr);
    EXPECT_TRUE(frm_print::loaded_form()->isHidden());

    nag->chk_nag->setChecked(true);
    // OK stores the box's state, closes the warning and brings up the waiting dialog.
    nag->OKButton->click();
    EXPECT_TRUE(settings.No_8x11_Nag);
    EXPECT_EQ(frm_nag::loaded_form(), nullptr);
    frm_print* dialog = frm_print::loaded_form();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog is visible but was not opened modally, so on_modal does not run here and the test
    // presses its button directly.
    EXPECT_EQ(modal_shows, 0);
    dialog->cmd_print->click();
    EXPECT_EQ(recording.documents_ended(), 1);
    settle();

    // Switched off: the next print goes straight to the printer.
    EXPECT_TRUE(mnu_file_print_Click());
    // The paper is still letter; the stored setting alone keeps the warning away.
    EXPECT_EQ(frm_nag::loaded_form(), nullptr);
    EXPECT_EQ(recording.documents_ended(), 2);
}

TEST_F(PrintCommand, LetterPaperWarningCancelPrintsNothingAndKeepsTheSetting)
{
    settings.DVD_Paper = paper::letter;
    open_cover("DVD", "Alpha");
    mnu_file_print_Click();
    frm_nag* nag = frm_nag::loaded_form();
    ASSERT_NE(nag, nullptr);
    // The box is ticked on purpose: Cancel has to ignore it, or the warning would be switched off
    // by a print that was called off.
    nag->chk_nag->setChecked(true);
    nag->CancelButton->click();
    EXPECT_FALSE(settings.No_8x11_Nag);
    EXPECT_EQ(recording.documents_ended(), 0);
    // The printer dialog follows; its Cancel prints nothing either.
    frm_print* dialog = frm_print::loaded_form();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->cmd_cancel->click();
    EXPECT_EQ(recording.documents_ended(), 0);
}

TEST_F(PrintCommand, LetterPaperWarningOnlyForTheDvdFullCoverOnLetter)
{
    // The first row warns; the others change one condition at a time: the paper, the switched-off
    // warning, and the cover type.
    struct Case {
        QString mode;
        QString paper;
        bool nag_off;
        bool warned;
    } cases[] = {
        {cover_mode::dvd_full_cover, paper::letter, false, true},
        {cover_mode::dvd_full_cover, paper::legal, false, false},
        {cover_mode::dvd_full_cover, paper::letter, true, false},
        {cover_mode::dvd_split_back, paper::letter, false, false},
    };
    open_cover("DVD", "Alpha");
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + " " + c.paper).toStdString());
        settings.Mode = c.mode;
        settings.DVD_Paper = c.paper;
        settings.No_8x11_Nag = c.nag_off;
        mnu_file_print_Click();
        EXPECT_EQ(frm_nag::loaded_form() != nullptr, c.warned);
        // A warning left loaded would count as one for the next case, so it is deleted here.
        if (frm_nag* nag = frm_nag::loaded_form())
            delete nag;
        // The warning may have loaded the dialog behind it, so that goes as well before the next
        // case.
        frm_print::ensure_unloaded();
        settle();
    }
}

TEST_F(PrintCommand, ClosingTheWarningWhilePreviewingShowsNoDialog)
{
    for (const bool ok : {true, false}) {
        // While previewing, neither button may load the printer dialog, so both ways out are
        // tried.
        previewing = true;
        frm_nag& nag = frm_nag::form();
        nag.show_warning();
        if (ok)
            nag.OKButton->click();
        else
            nag.CancelButton->click();
        EXPECT_EQ(frm_nag::loaded_form(), nullptr);
        EXPECT_EQ(frm_print::loaded_form(), nullptr);
        settle();
    }
    // Box clear and OK: the warning stays on.
    previewing = false;
    // Starts switched off, so the false below can only come from OK storing the clear box.
    settings.No_8x11_Nag = true;
    frm_nag::form().show_warning();
    frm_nag::loaded_form()->OKButton->click();
    EXPECT_FALSE(settings.No_8x11_Nag);
}

TEST_F(PrintCommand, MultiJobsAreConfirmedWithTheirJobCount)
{
    // box_first is how the confirmation begins, calls is what the job code is asked to do. A
    // cancelled box leaves calls empty. With both flags set, Multi-Download decides the wording
    // and the call, even where downloads is false.
    struct Case {
        const char* name;
        bool multiprint;
        bool multi_download;
        bool downloads;
        PromptAnswer answer;
        QString box_first;
        QStringList calls;
    } cases[] = {
        {"print list download", true, false, true, PromptAnswer::ok, text("21098"), {"start_batch"}},
        {"local files", true, false, false, PromptAnswer::ok, text("21102"), {"print_local_queue"}},
        {"local files cancelled", true, false, false, PromptAnswer::cancel, text("21102"), {}},
        // View > Multi-Print is not checked beside it: the job only
        // downloads, and its box says so.
        {"multi-download", true, true, false, PromptAnswer::ok, "Jacketeer will download", {"start_batch"}},
        {"multi-download cancelled", true, true, true, PromptAnswer::cancel, "Jacketeer will download", {}},
    };
    // The open cover gives the command something it could print, so zero documents shows that the
    // multi job took over.
    open_cover("DVD", "Alpha");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.MultiPrint = c.multiprint;
        multi_download = c.multi_download;
        settings.Downloads = c.downloads;
        // Multi-Download asks no paper question: not even the dialog.
        settings.Save_Printer = !c.multi_download;
        queue_count = 12;
        batch_calls.clear();
        prompts.clear_texts();
        // The answer has to be waiting before the command runs, since the confirmation is answered
        // during the call.
        prompts.queue_answer(c.answer);
        mnu_file_print_Click();
        ASSERT_EQ(prompts.texts().size(), 1);
        const QString box = prompts.texts().first();
        EXPECT_TRUE(box.startsWith(c.box_first + " 12 " + text("21060") + "\r\n")) << box.toStdString();
        // The download line belongs to jobs that fetch something: it is absent for "local files"
        // and present for Multi-Download even with Downloads off.
        EXPECT_EQ(box.contains(text("21100")), c.downloads || c.multi_download);
        EXPECT_EQ(batch_calls, c.calls);
        EXPECT_EQ(modal_shows, 0);
        // Confirming a job must not use up the count; it is still 12 after either answer.
        EXPECT_EQ(queue_count, 12);
        EXPECT_EQ(recording.documents_ended(), 0);
    }
}

TEST_F(PrintCommand, MultiUploadWithAnEmptyListSaysSoAndSendsNothing)
{
    multi_upload = true;
    settings.MultiPrint = true;
    multi_with_rows(0);
    queue_count = 0;
    // An arbitrary mark: still finding 7 afterwards shows that the empty list stopped the command
    // before it touched the job's position.
    batch_index = 7;
    mnu_file_print_Click();
    EXPECT_EQ(prompts.texts(), (QStringList{text("21070")}));
    EXPECT_TRUE(batch_calls.isEmpty());
    EXPECT_EQ(batch_index, 7);
}

TEST_F(PrintCommand, MultiUploadAsksWithTheFileCountFirst)
{
    multi_upload = true;
    settings.MultiPrint = true;
    // maximum is the progress bar's upper end after the command. Cancelled, it keeps the 100 set
    // below; confirmed, it becomes 3, the number of rows in the list. The batch position stays at
    // 7 in both cases.
    struct Case {
        const char* name;
        PromptAnswer answer;
        QStringList calls;
        int batch_index;
        int maximum;
    } cases[] = {
        {"cancelled", PromptAnswer::cancel, {}, 7, 100},
        // Confirmed, the job starts, the progress over the list's rows.
        {"confirmed", PromptAnswer::ok, {"start_upload_job"}, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frm_multi* multi = multi_with_rows(3);
        // Set away from the row count, so that a changed maximum can be told from one left alone.
        multi->multi_progress()->setMaximum(100);
        multi->multi_progress()->setValue(2);
        queue_count = 3;
        batch_index = 7;
        batch_calls.clear();
        prompts.clear_texts();
        prompts.queue_answer(c.answer);
        mnu_file_print_Click();
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts().first().startsWith(text("21128") + " 3 " + text("21060") + "\r\n"))
            << prompts.texts().first().toStdString();
        // Nothing is printed and nothing downloaded: neither line is there.
        EXPECT_FALSE(prompts.texts().first().contains(text("21099")));
        EXPECT_FALSE(prompts.texts().first().contains(text("21100")));
        EXPECT_EQ(batch_calls, c.calls);
        EXPECT_EQ(batch_index, c.batch_index);
        EXPECT_EQ(multi->multi_progress()->maximum(), c.maximum);
        EXPECT_EQ(modal_shows, 0);
        EXPECT_EQ(recording.documents_ended(), 0);
    }
}

TEST_F(PrintCommand, PrintDuringARunningJobIsRefusedBeforeAnyDialogAndTheMultiButtonStopsTheJob)
{
    frm_cover* w = open_cover("DVD", "Alpha");
    frm_multi* multi = multi_with_rows(2);
    queue_count = 2;
    struct Case {
        const char* name;
        bool multi_print;
        QString refusal;
    } cases[] = {
        // Print All would start a second job over the first one's list.
        {"Multi-Print", true, "Multi-Print running: start the job after it"},
        // A print of the open covers would print the job's window.
        {"no batch mode", false, "Multi-Print running: print after it"},
    };
    // Started once, before the loop: both cases meet the same running job, and it is still running
    // when the button is tried at the end.
    start_job(std::make_unique<Job>(JobKind::print, QList<JobRow>{{1, "A", "A"}, {2, "B", "B"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.MultiPrint = c.multi_print;
        batch_calls.clear();
        status.clear();
        mnu_file_print_Click();
        EXPECT_TRUE(batch_calls.isEmpty()) << batch_calls.join(' ').toStdString();
        // The refusal is a single status line and not a prompt, and its wording depends on whether
        // a multi mode is on.
        EXPECT_EQ(status, QStringList{c.refusal});
        EXPECT_EQ(modal_shows, 0);
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(queue_count, 2);
        // The refused print must leave the open window as it was, picture included.
        EXPECT_TRUE(w->has_picture(CoverImage::full));
        EXPECT_EQ(recording.documents_ended(), 0);
    }
    // The multi window's button stops the job instead of starting one.
    batch_calls.clear();
    // The same button starts a job when none is running, so the one recorded call has to be the
    // cancel and not a start.
    multi->cmd_print()->click();
    EXPECT_EQ(batch_calls, QStringList{"cancel_job"});
    EXPECT_EQ(modal_shows, 0);
}

TEST_F(PrintCommand, TextCoverChosenInTheMenuPrintsThroughFilePrintWithoutAnyPicture)
{
    open_cover_window();  // never holds a picture: no row in the assets list
    frm_cover* w = active_cover;
    main->item("mnu_mode_dvd_txt")->trigger();
    frm_text_cover* text_window = text_cover_window(false);
    ASSERT_NE(text_window, nullptr);
    text_window->txt_caption->setText("Heat");
    text_window->cmd_font->click();
    // A new type for the window: the printer dialog comes up; Print prints.
    on_modal = [](frm_print& dialog) { dialog.cmd_print->click(); };

    EXPECT_TRUE(mnu_file_print_Click());
    EXPECT_EQ(modal_shows, 1);
    // The text cover adds no row to the assets list, so the print cannot have come from going
    // through the rows.
    EXPECT_EQ(main->lst_assets()->topLevelItemCount(), 0);
    // The text cover's picture, once, at its true size on legal landscape.
    ASSERT_EQ(recording.calls_of(PrintCall::Kind::picture).size(), 1);
    // At 1440 units to the inch, legal landscape is 20160 by 12240. The picture is 15480 by 10440,
    // or 10.75 by 7.25 inches, and it is centred: (20160 - 15480) / 2 = 2340 and (12240 - 10440) /
    // 2 = 900.
    EXPECT_EQ(recording.calls_of(PrintCall::Kind::picture).first().rect, QRectF(2340, 900, 15480, 10440));
    EXPECT_EQ(recording.documents_ended(), 1);
    EXPECT_EQ(active_cover.data(), w);
    // The caption typed into the text window serves as the title in the log.
    EXPECT_EQ(log.filter(text("21068") + " \"Heat\" "),
              QStringList{text("21068") + " \"Heat\" " + text("21031").toLower()});
    QFile history(printed_history_path());
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    // The whole file is compared, so a second entry for the same print would fail here.
    EXPECT_EQ(history.readAll(), "Heat");

    // Its window closed, the text cover is no longer there to print.
    text_window->sub_window()->hide();
    // The first print's calls have to go, or the check for no picture would find the old one.
    recording.clear_log();
    on_modal = [](frm_print& dialog) { dialog.cmd_print->click(); };
    EXPECT_FALSE(mnu_file_print_Click());
    EXPECT_TRUE(recording.calls_of(PrintCall::Kind::picture).isEmpty());
}

TEST_F(PrintCommand, TextCoverPrintsOnceWhetherItsWindowHasARowOrThereIsNoCoverWindow)
{
    // The text cover can be reached through a row or through its own window. The last case has
    // both, and it must still print once.
    struct Case {
        const char* name;
        bool cover_window;
        bool with_row;  // the window held a picture before it became the text cover
    } cases[] = {
        {"shown by the start-up, no cover window", false, false},
        {"window without a row", true, false},
        {"window with a row", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is assigned in place, so a pointer to it held as the current printer stays
        // good. The assignment also drops its printer list, which is why that is set again.
        recording = RecordingPrinter();
        recording.set_printers({QStringLiteral("Test Printer")});
        settings.Save_Printer = true;
        frm_cover* w = nullptr;
        if (c.cover_window) {
            w = c.with_row ? open_cover("DVD", "Alpha") : (open_cover_window(), active_cover.data());
        }
        settings.Mode = cover_mode::dvd_text_cover;
        settings.Case_Type.clear();
        layout_cover();
        // Set again after layout_cover, because a change of cover type can turn the saved printer
        // off and the dialog would then come up.
        settings.Save_Printer = true;
        ASSERT_NE(text_cover_window(false), nullptr);
        ASSERT_FALSE(text_cover_window(false)->sub_window()->isHidden());

        EXPECT_TRUE(mnu_file_print_Click());
        EXPECT_EQ(recording.documents_ended(), 1);
        // The size is that of the text cover's picture. In the case with a row, the window's own
        // picture must not appear beside it.
        EXPECT_EQ(printed_pictures(), QStringList{"2283x1539"});
        if (w)
            close(w);
        // The next case may open a cover window, which takes its layout from the mode, so the text
        // cover must not still be set.
        settings.Mode = cover_mode::dvd_full_cover;
    }
}

TEST_F(PrintCommand, CoverFromAFileIsRecordedUnderItsFileName)
{
    open_cover("DVD", "The Thing");
    // With no current title, the name in the log and in the history has to come from the window's
    // own title.
    current_title.clear();
    EXPECT_TRUE(mnu_file_print_Click());
    EXPECT_EQ(log.filter(text("21068") + " \""),
              QStringList{text("21068") + " \"The Thing\" " + text("21031").toLower()});
    QFile history(printed_history_path());
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll(), "The Thing");
}

TEST_F(PrintCommand, PdfPrinterNamesItsFileInTheStatusBarAndTheLog)
{
    const QString pdf = root.root() + "/pdf/jacketeer-20240102-030405.pdf";
    // The recorder merely reports this path as its output, so the test is about how the name is
    // passed on.
    recording.set_output_file(pdf);
    open_cover("DVD", "Alpha");
    EXPECT_TRUE(mnu_file_print_Click());
    // value() gives an empty string when the list is empty, so a missing status line fails the
    // comparison instead of reading out of range. The status bar shows the bare file name, while
    // the log below has the full path with the system's separators.
    EXPECT_EQ(status.value(status.size() - 1), text("21031") + ": jacketeer-20240102-030405.pdf")
        << status.join('|').toStdString();
    EXPECT_TRUE(log.contains(text("21108") + ": " + QDir::toNativeSeparators(pdf))) << log.join('\n').toStdString();
}

}  // namespace
