// Printing one cover window: refusal of an empty window, a two-piece cover
// with one of its pictures, the records of a printed cover (printed.hst,
// statistics), the discarded documents of a declined template, a failing
// renderer or a failing printer, and the printer set-up.

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_print_fixture.h"
#include "covers/cover_renderers.h"
#include "covers/cover_types.h"
#include "covers/cut_fold_lines.h"
#include "covers/mod_templates.h"
#include "covers/print_cover.h"
#include "platform/codec1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using C = TemplateCategory;

// Reads without text translation, so CR LF pairs and Windows-1252 bytes are compared as they were
// written. A file that cannot be opened gives "<missing>", which keeps it apart from an empty one.
QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Prepares a DVD full cover with one template, cut lines and one copy. The window has no pictures
// at first; tests that need them call fill_cover.
class PrintCover : public CoverPrintFixture {
protected:
    void SetUp() override
    {
        CoverPrintFixture::SetUp();
        settings.CutLines = true;
        settings.Print_Copies = 1;
        // The DVD full cover of the acceptance: legal landscape, centred.
        add_template(C::dvd, {QStringLiteral("Alpha Single DVD Case [Legal]"),
                              {"5.375", "3.625", "7.25", "10.75", "0", "0", "0", "0", "0", "0"},
                              QStringLiteral("8 1/2 x 14")});
        // The layout drawn follows this member of the window and not settings.Mode.
        cover.last_mode = cover_mode::dvd_full_cover;
        cover.cover_type = QStringLiteral("DVD");
        current_title = QStringLiteral("Some Title");
    }

    QString history() const { return printed_history_path(); }

    // The template's 10.75 x 7.25 inches are 15480 x 10440 twips at 1440 to the inch. Centred on
    // the 20160 x 12240 page, the edges lie at 2340, 17820, 900 and 11340. The right and bottom
    // lines stand 5 twips inside their edges, at 17815 and 11335, which equals the line width.
    const QStringList k_dvd_cut_lines = {"line 0,900 to 20160,900 w5", "line 2340,0 to 2340,12240 w5",
                                         "line 0,11335 to 20160,11335 w5", "line 17815,0 to 17815,12240 w5"};
};

TEST_F(PrintCover, EmptyWindowShowsTheTextAndPrintsNothing)
{
    // Refusal happens before the printer is touched: the user gets text 21116, the log gets 21105,
    // and neither history nor statistics change.
    EXPECT_EQ(print_cover(window()), PrintOutcome::refused);
    EXPECT_EQ(prompts.texts(), QStringList{text("21116")});
    EXPECT_EQ(log_lines, QStringList{text("21105")});
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_FALSE(QFile::exists(history()));
    EXPECT_EQ(pending_stats.Sent_To_Printer, 0);
}

TEST_F(PrintCover, NoCoverWindowIsRefusedLikeAnEmptyOne)
{
    // Without a cover window the outcome and the prompt must be the same as for a window without
    // pictures.
    cover_open = false;
    EXPECT_EQ(print_cover(window()), PrintOutcome::refused);
    EXPECT_EQ(prompts.texts(), QStringList{text("21116")});
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    EXPECT_FALSE(QFile::exists(history()));
}

TEST_F(PrintCover, TextCoverWithoutPicturesIsPrinted)
{
    // fill_cover is left out on purpose. The text layout is exempt from the picture check, so the
    // window that would be refused as a full cover prints and enters the history.
    cover.last_mode = cover_mode::dvd_text_cover;
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(file_bytes(history()), "Some Title");
}

TEST_F(PrintCover, ThreeCopiesGiveOneHistoryLineAndThreeEvents)
{
    // Copies are a setting of one document, so there is one document end and one history line. The
    // statistics count copies instead, and both the pending and the total figure rise by 3.
    settings.Print_Copies = 3;
    fill_cover();
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(recording.copies(), 3);
    EXPECT_EQ(recording.documents_ended(), 1);
    EXPECT_EQ(file_bytes(history()), "Some Title");
    EXPECT_EQ(pending_stats.Sent_To_Printer, 3);
    EXPECT_EQ(total_stats.Sent_To_Printer, 3);
    EXPECT_EQ(status_texts, QStringList{text("21108")});
}

TEST_F(PrintCover, PrinterThatWritesAFileNamesItInTheStatusAndTheLog)
{
    // The status shows the bare file name and the log the full path. When a downloaded picture was
    // deleted, the log text changes from 21108 to 21106, but the status keeps naming the output
    // file.
    struct Case {
        const char* name;
        QString file;  // empty: a print queue
        bool delete_covers;
        QString status;
        QString log;  // empty: no line
    } cases[] = {
        {"print queue", QString(), false, text("21108"), text("21108") + ": Recording Printer"},
        {"PDF file", "/home/user/covers/jacketeer-20240102-030405.pdf", false,
         text("21031") + ": jacketeer-20240102-030405.pdf",
         text("21108") + ": /home/user/covers/jacketeer-20240102-030405.pdf"},
        {"PDF file, downloaded picture deleted", "/tmp/a.pdf", true, text("21031") + ": a.pdf",
         text("21106") + ": /tmp/a.pdf"},
    };
    // Filling once is enough for all cases, as a print outside multi-print leaves the pictures in
    // the window.
    fill_cover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording.set_output_file(c.file);
        settings.Delete_Covers = c.delete_covers;
        // A downloaded picture that the print deletes.
        cover.fetched_files.clear();
        // The file is written anew because the deletion text appears only when a file was really
        // removed.
        if (c.delete_covers)
            cover.fetched_files << root->write("Covers/DVD/alien.jpg", "jpeg");
        status_texts.clear();
        log_lines.clear();
        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        EXPECT_EQ(status_texts, QStringList{c.status});
        EXPECT_EQ(log_lines, c.log.isEmpty() ? QStringList() : QStringList{c.log});
    }
}

TEST_F(PrintCover, NoCopiesCountNoEvent)
{
    // With 0 copies the print still counts as printed and enters the history; only the statistics
    // stay at 0.
    settings.Print_Copies = 0;
    fill_cover();
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(pending_stats.Sent_To_Printer, 0);
    EXPECT_EQ(file_bytes(history()), "Some Title");
}

TEST_F(PrintCover, HistoryLinesAreAppendedWithCrLfAndNoFinalBreak)
{
    // The line break is written before a new title and never after it: "A" and then Alien give
    // "A", CR LF, "Alien", while a new or empty file gets no break at all. The title comes from
    // current_title, or from the window when that is empty. If both are empty, the file keeps its
    // bytes.
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // std::nullopt: no file yet
        QString title;
        QByteArray after;
        QString window_title;  // the window's cover_title
    } cases[] = {
        {"new file", std::nullopt, QStringLiteral("Alien"), "Alien", QString()},
        {"empty file", QByteArray(), QStringLiteral("Alien"), "Alien", QString()},
        {"existing lines", QByteArray("Old One\r\nOld Two"), QStringLiteral("Alien"), "Old One\r\nOld Two\r\nAlien",
         QString()},
        {"title in Windows-1252", QByteArray("A"), QStringLiteral("Am\u00e9lie"), "A\r\nAm\xe9lie", QString()},
        {"the title being printed, not the window's", QByteArray("A"), QStringLiteral("Alien"), "A\r\nAlien",
         QStringLiteral("alien_full")},
        // A cover opened from a file was never named by a download.
        {"no title: the window's", QByteArray("A"), QString(), "A\r\nThe Thing", QStringLiteral("The Thing")},
        {"no title anywhere: no empty line", QByteArray("A"), QString(), "A", QString()},
    };
    fill_cover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before has to go, or the case that expects a new file would append
        // to it.
        QFile::remove(history());
        if (c.before)
            root->write(QDir(root->root()).relativeFilePath(history()), *c.before);
        current_title = c.title;
        cover.cover_title = c.window_title;
        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        EXPECT_EQ(file_bytes(history()), c.after);
        // A print without a current title takes over the window's title, so current_title changes
        // here; a title that was already set stays.
        EXPECT_EQ(current_title, c.title.isEmpty() ? c.window_title : c.title);
    }
}

TEST_F(PrintCover, DecliningAnUntestedTemplateDiscardsThePageInSingleAndMultiPrint)
{
    // A template whose Certified cell is False makes the print ask before it goes on.
    template_table(C::dvd).set_cell(1, col_certified, QStringLiteral("False"));
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-print" : "single print");
        // A new recorder for each pass keeps the drawing log and the document counts of the first
        // print out of the second.
        recording = RecordingPrinter();
        settings.MultiPrint = multi;
        fill_cover();
        prompts.queue_answer(PromptAnswer::no);
        EXPECT_EQ(print_cover(window()), PrintOutcome::declined);
        EXPECT_TRUE(recording.drawing_log().isEmpty()) << recording.drawing_log().join('\n').toStdString();
        EXPECT_EQ(recording.documents_ended(), 0);
        EXPECT_FALSE(recording.document_open());
        // Saying No to a template is not the same as cancelling, so this flag must stay off in
        // multi-print too.
        EXPECT_FALSE(print_cancelled);
        EXPECT_FALSE(QFile::exists(history()));
        EXPECT_EQ(pending_stats.Sent_To_Printer, 0);
        EXPECT_TRUE(status_texts.isEmpty());
    }
}

TEST_F(PrintCover, TwoPieceCoverWithOnePicturePrintsWhatItHas)
{
    // Letter portrait: the disc labels at 2880,720 and 2880,8640, 6480
    // twips square; the jewel case's square front at 2880,720 (6840 x 6840)
    // and its wider back at 2160,8640 (7920 x 6660). Legal landscape: the
    // split cover at 2340,900, 15480 x 10440. Pictures: left 300x400,
    // right 500x400.
    add_template(C::disc, {QStringLiteral("Two Labels"),
                           {"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"},
                           QStringLiteral("8 1/2 x 11")});
    // The expected picture sizes are these inches times 1440, height before width: 4.75 gives the
    // front's 6840, and 4.625 by 5.5 gives the back's height of 6660 and width of 7920.
    add_template(C::jewel, {QStringLiteral("Front And Back"),
                            {"2.25", "5", "4.75", "4.75", "2.75", "0.5", "4.625", "5.5", "0", "0"},
                            QStringLiteral("8 1/2 x 11")});
    // Position and size are both checked, because a lone picture drawn in the other one's place
    // would still be one picture on the page. Disc labels take no cut lines; the jewel case and
    // the split covers get their four even with half the cover absent.
    struct Case {
        const char* name;
        QString mode;
        const char* media_type;
        CoverImage missing;
        QList<QRectF> pictures;  // where the pictures that reached the page went
        QList<QSize> sizes;      // and which pictures they were
        int lines;
    } cases[] = {
        {"disc label without label 2",
         cover_mode::disc_label,
         "CD",
         CoverImage::right,
         {QRectF(2880, 720, 6480, 6480)},
         {QSize(300, 400)},
         0},
        {"disc label without label 1",
         cover_mode::disc_label,
         "CD",
         CoverImage::left,
         {QRectF(2880, 8640, 6480, 6480)},
         {QSize(500, 400)},
         0},
        {"jewel case with its front only: the front and its outline",
         cover_mode::jewel_case,
         "VCD",
         CoverImage::right,
         {QRectF(2880, 720, 6840, 6840)},
         {QSize(300, 400)},
         4},
        {"jewel case with its back only",
         cover_mode::jewel_case,
         "VCD",
         CoverImage::left,
         {QRectF(2160, 8640, 7920, 6660)},
         {QSize(500, 400)},
         4},
        {"split cover with its back half only",
         cover_mode::dvd_split_back,
         "DVD",
         CoverImage::right,
         {QRectF(2340, 900, 15480 * spine_share, 10440)},
         {QSize(300, 400)},
         4},
        {"split cover with its front half only",
         cover_mode::dvd_split_front,
         "DVD",
         CoverImage::left,
         {QRectF(2340 + 15480 * panel_share + 1, 900, 15480 * spine_share, 10440)},
         {QSize(500, 400)},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording = RecordingPrinter();
        log_lines.clear();
        QFile::remove(history());
        // The case before took pictures out of the window, so all of them are put back first.
        fill_cover();
        // The full picture goes as well, which leaves the window with a single picture.
        cover.set_picture(CoverImage::full, QImage());
        cover.set_picture(c.missing, QImage());
        cover.last_mode = c.mode;
        cover.cover_type = QString::fromLatin1(c.media_type);
        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        QList<QRectF> places;
        QList<QSize> sizes;
        for (const PrintCall& call : recording.calls_of(PrintCall::Kind::picture)) {
            places << call.rect;
            sizes << call.image_size;
        }
        EXPECT_EQ(places, c.pictures);
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(recording.calls_of(PrintCall::Kind::line).size(), c.lines);
        EXPECT_EQ(recording.documents_ended(), 1);
        EXPECT_EQ(recording.documents_killed(), 0);
        // A picture that is not there is no failure of the renderer, unlike one that the printer
        // refuses.
        EXPECT_FALSE(log_lines.contains("Renderer failed:  " + c.mode)) << log_lines.join('\n').toStdString();
        EXPECT_EQ(file_bytes(history()), "Some Title");
    }
}

TEST_F(PrintCover, FailingRendererKillsItsPartPageAndRecordsNothing)
{
    // A disc label whose second picture the printer refuses: label 1 is
    // drawn, then the renderer fails; the page with label 1 must not go out.
    clear_all_templates();
    add_template(C::disc, {QStringLiteral("Avery"),
                           {"2.25", "5", "4.5", "4.5", "2.25", "0.5", "4.5", "4.5", "4.5", "1.625"},
                           QStringLiteral("8 1/2 x 11")});
    fill_cover();
    // The refusal is tied to the right picture, so the left one goes through and the page is half
    // drawn when the failure comes.
    recording.refuse_picture(cover.picture(CoverImage::right));
    cover.last_mode = cover_mode::disc_label;
    cover.cover_type = QStringLiteral("CD");
    EXPECT_EQ(print_cover(window()), PrintOutcome::failed);
    // Killing discards the page, while ending the document would send it out. Exactly one kill and
    // no end are therefore the sign that label 1 stayed off the paper.
    EXPECT_EQ(recording.documents_killed(), 1);
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_EQ(log_lines, QStringList{"Renderer failed:  CD\\DVD Disc Label"});
    EXPECT_FALSE(QFile::exists(history()));
    EXPECT_EQ(pending_stats.Sent_To_Printer, 0);
    EXPECT_TRUE(status_texts.isEmpty());
}

TEST_F(PrintCover, PaperTooSmallDiscardsThePageOfLoneCutLines)
{
    // With TopY1 raised from 3.625 to 5 the cover no longer fits the paper. The user is told once,
    // and a page that may hold nothing but cut lines must not be ended as a document.
    template_table(C::dvd).set_cell(1, col_top_y1, QStringLiteral("5"));
    fill_cover();
    EXPECT_EQ(print_cover(window()), PrintOutcome::failed);
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_FALSE(QFile::exists(history()));
}

TEST_F(PrintCover, PrinterRefusingTheEndKillsTheDocumentSoTheNextPrintStartsClean)
{
    fill_cover();
    // The refusal comes at the very last step, when the cover is already drawn. If the document
    // stayed open, the next print would add its picture to the same one.
    recording.refuse(PrintCall::Kind::end_doc);
    EXPECT_EQ(print_cover(window()), PrintOutcome::failed);
    ASSERT_EQ(prompts.texts().size(), 1);
    // The prompt is the printer's own reason, a line break and then text 21109.
    EXPECT_TRUE(prompts.texts().first().endsWith("\r\n" + text("21109")));
    EXPECT_FALSE(prompts.texts().first().startsWith("\r\n"));  // the printer's reason comes first
    EXPECT_FALSE(recording.document_open());
    EXPECT_FALSE(QFile::exists(history()));
    EXPECT_EQ(pending_stats.Sent_To_Printer, 0);

    recording.allow_all();
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    // The ended document holds the second print alone.
    int ended_document = 0;
    // Refused calls are recorded too, so the failed end has to be passed over. What remains is the
    // number of the last document that really ended.
    for (const PrintCall& call : recording.calls())
        if (call.kind == PrintCall::Kind::end_doc && !call.refused)
            ended_document = call.document;
    int pictures = 0;
    for (const PrintCall& call : recording.calls())
        if (call.kind == PrintCall::Kind::picture && call.document == ended_document)
            ++pictures;
    // A picture left over from the first print would make this 2.
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(file_bytes(history()), "Some Title");
}

TEST_F(PrintCover, LinesFollowTheLayoutOfTheWindowBeingPrinted)
{
    // The current cover type says disc label (no lines); the window is laid
    // out as a DVD full cover and gets the DVD full cover's lines.
    settings.Mode = cover_mode::disc_label;
    fill_cover();
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    // The first entry of the drawing log is the picture, so the comparison starts at the second.
    EXPECT_EQ(recording.drawing_log().mid(1), k_dvd_cut_lines);
}

TEST_F(PrintCover, MeritLineTemplateTakesNoLinesOnTheDvdFullCoverOnly)
{
    // Under this template the full cover gets neither cut nor fold lines, although both switches
    // are on. The split cover with the same template still gets four cut lines and two fold lines,
    // 6 in all.
    struct Case {
        QString mode;
        int lines;
    } cases[] = {{cover_mode::dvd_full_cover, 0}, {cover_mode::dvd_split_back, 6}};
    settings.FoldLines = true;
    template_table(C::dvd).set_cell(1, col_template_name, k_template_without_lines);
    // The setting has to carry the same name as the table row, so that the renamed template is the
    // chosen one.
    settings.DVD_Template = k_template_without_lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        recording = RecordingPrinter();
        fill_cover();
        cover.last_mode = c.mode;
        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        EXPECT_EQ(recording.calls_of(PrintCall::Kind::line).size(), c.lines);
    }
}

TEST_F(PrintCover, CutAndFoldSwitchesChooseTheLines)
{
    // The fold lines lie 360 twips, a quarter inch, to either side of the page centre at 10080,
    // which gives 9720 and 10440. They run from 700 to 11540, 200 twips beyond the cover's top
    // edge at 900 and its bottom edge at 11340.
    struct Case {
        bool cut;
        bool fold;
        QStringList lines;
    } cases[] = {
        {false, false, {}},
        {false, true, {"line 9720,700 to 9720,11540 w1", "line 10440,700 to 10440,11540 w1"}},
        {true, false, k_dvd_cut_lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("cut %1 fold %2").arg(c.cut).arg(c.fold).toStdString());
        recording = RecordingPrinter();
        settings.CutLines = c.cut;
        settings.FoldLines = c.fold;
        fill_cover();
        EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
        EXPECT_EQ(recording.drawing_log().mid(1), c.lines);
        // Fold lines are drawn with width 1, so the width has to be set back to 5 or the next cut
        // lines would come out thin.
        EXPECT_EQ(recording.draw_width(), 5);
    }
}

TEST_F(PrintCover, FoldOffsetsByCoverType)
{
    // Offsets are inches from the centre of the page, one for each fold line: 0.25 becomes the 360
    // twips seen in the fold line test. Layouts without a fold give an empty list, and so does a
    // name in other letter case.
    struct Case {
        QString mode;
        QList<double> inches;
    } cases[] = {
        {cover_mode::dvd_single_fold_inlay, {0}},
        {cover_mode::dvd_full_cover, {-0.25, 0.25}},
        {cover_mode::dvd_split_back, {-0.25, 0.25}},
        {cover_mode::dvd_split_front, {-0.25, 0.25}},
        {cover_mode::zip_disc_case, {-0.125, 0.125}},
        {cover_mode::vhs_full_cover, {-0.5625, 0.5625}},
        {cover_mode::dvd_text_cover, {}},
        {cover_mode::dvd_no_fold_inlay, {}},
        {cover_mode::minidisc_case, {}},
        {cover_mode::jewel_case, {}},
        {cover_mode::disc_label, {}},
        {QStringLiteral("dvd full cover"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fold_offsets(c.mode), c.inches) << c.mode.toStdString();
}

TEST_F(PrintCover, CoverEdgesAreCentredOrSpanAWiderPage)
{
    // The order is left, right, top, bottom. Centring gives (20160 - 15480) / 2 = 2340 and 2340 +
    // 15480 = 17820 across, and (12240 - 10440) / 2 = 900 down.
    EXPECT_EQ(cover_edges(20160, 12240, 15480, 10440), (CoverEdges{2340, 17820, 900, 11340}));
    // A cover 17280 wide would run from -720 to 16560 on a page of 15840. Across the page the
    // edges are held to 0 and 15840; the height has no such limit, as the next case shows.
    EXPECT_EQ(cover_edges(15840, 12240, 17280, 10440), (CoverEdges{0, 15840, 900, 11340}));
    // Taller than the page: edges outside it.
    EXPECT_EQ(cover_edges(15840, 12240, 7200, 14400), (CoverEdges{4320, 11520, -1080, 13320}));
    // Halves to even: 6120 - 5231.5 = 888.5 gives 888, 6120 + 5231.5 = 11351.5 gives 11352.
    EXPECT_EQ(cover_edges(20160, 12240, 15480, 10463), (CoverEdges{2340, 17820, 888, 11352}));
}

TEST_F(PrintCover, DeleteCoversDeletesWhatDownloadsBroughtIntoThePrintedWindowOnly)
{
    fill_cover();
    const QString fetched =
        root->write(QDir(root->root()).relativeFilePath(root->covers_dir() + "/DVD/alien.jpg"), "jpeg");
    // A cover downloaded into another window before: not this print's.
    const QString other =
        root->write(QDir(root->root()).relativeFilePath(root->covers_dir() + "/DVD/other.jpg"), "jpeg");
    // Deletion goes by this list and not by the folder: other.jpg lies beside alien.jpg but is not
    // listed, so it must stay.
    cover.fetched_files = {fetched};
    settings.Delete_Covers = true;
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_FALSE(QFile::exists(fetched));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(status_texts, QStringList{text("21106")});

    // Nothing deleted: the status does not say a picture was. A picture of
    // the user's own, opened into the window, is never a download's.
    status_texts.clear();
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(status_texts, QStringList{text("21108")});
    EXPECT_TRUE(QFile::exists(other));
    // The file already gone: the same.
    status_texts.clear();
    // Listing the deleted file again shows that a path whose file is missing does not count as a
    // deletion; the status stays at 21108.
    cover.fetched_files = {fetched};
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(status_texts, QStringList{text("21108")});
}

TEST_F(PrintCover, MultiPrintEmptiesTheWindowForTheNextCover)
{
    // In multi-print the window is used for one cover after another. Pictures, image paths or
    // fetched files left behind would be taken for part of the next cover, so a print has to clear
    // them all.
    settings.MultiPrint = true;
    fill_cover();
    left_image_path = QStringLiteral("/covers/a.jpg");
    right_image_path = QStringLiteral("/covers/b.jpg");
    cover.fetched_files = {QStringLiteral("/covers/a.jpg")};
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_FALSE(cover.has_picture(CoverImage::full));
    EXPECT_FALSE(cover.has_picture(CoverImage::left));
    EXPECT_FALSE(cover.has_picture(CoverImage::right));
    EXPECT_TRUE(left_image_path.isEmpty());
    EXPECT_TRUE(right_image_path.isEmpty());
    EXPECT_TRUE(cover.fetched_files.isEmpty());

    // Outside multi-print the same cover prints again.
    settings.MultiPrint = false;
    fill_cover();
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    // One document comes from the multi-print and two from printing the same window twice. The
    // second of those works only because the pictures were left in place.
    EXPECT_EQ(recording.documents_ended(), 3);
}

TEST_F(PrintCover, UnknownLayoutDrawsNoCoverButTheRestRuns)
{
    fill_cover();
    // Layout names are compared with their letter case, so this one matches no renderer. That is
    // not treated as a failure: the print ends as printed, without a picture.
    cover.last_mode = QStringLiteral("dvd full cover");
    EXPECT_EQ(print_cover(window()), PrintOutcome::printed);
    EXPECT_TRUE(recording.calls_of(PrintCall::Kind::picture).isEmpty());
}

class SetupPrinter : public CoverPrintFixture {};

TEST_F(SetupPrinter, ChoosesTheSavedPrinterOrTheFirst)
{
    // The numbers are places in the installed list, from 0. With B, A, B installed the later B at
    // 2 is taken; a name that is gone or differs in letter case falls back to 0. The result is
    // false only when no printer is installed.
    struct Case {
        const char* name;
        QStringList installed;
        QString selected;
        int chosen;  // -1: none chosen
    } cases[] = {
        {"saved printer", {"A", "B", "C"}, "B", 1},
        {"the later of two of that name", {"B", "A", "B"}, "B", 2},
        {"saved printer gone: the first", {"A", "B"}, "Gone", 0},
        {"names match with case", {"A", "B"}, "b", 0},
        {"no printer installed", {}, "A", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording = RecordingPrinter();
        recording.set_printers(c.installed);
        // Drops whatever the preparation recorded, so the selections below come from the call
        // under test.
        recording.clear_log();
        settings.Selected_Printer = c.selected;
        EXPECT_EQ(select_saved_printer(), c.chosen >= 0);
        const QList<PrintCall> selects = recording.calls_of(PrintCall::Kind::select_printer);
        if (c.chosen < 0) {
            EXPECT_TRUE(selects.isEmpty());
        } else {
            ASSERT_FALSE(selects.isEmpty());
            // Only the last selection counts, so a choice that is replaced by a later one on the
            // way is allowed.
            EXPECT_EQ(selects.last().value, c.chosen);
        }
    }
}

TEST_F(SetupPrinter, OrientationQualityAndCopies)
{
    // Orientation 2 is landscape, for DVD and PSX here, and 1 is portrait. Printing a list forces
    // portrait even for a DVD window. A quality that is not a number, such as an empty text or
    // "High Resolution", must leave the printer's quality alone, so no call is expected.
    struct Case {
        const char* media_type;
        bool list;
        const char* quality;
        int copies;
        int orientation;
        std::optional<int> quality_set;
    } cases[] = {
        {"DVD", false, "-4", 1, 2, -4},         {"CD", false, "600", 2, 1, 600},
        {"VCD", false, "", 1, 1, std::nullopt}, {"PSX", false, "High Resolution", 1, 2, std::nullopt},
        {"DVD", true, "-3", 1, 1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media_type);
        recording = RecordingPrinter();
        // Starting from 1 makes sure that the 5 expected below was set by setup_printer.
        recording.set_draw_width(1);
        cover.cover_type = QString::fromLatin1(c.media_type);
        printing_list = c.list;
        settings.Quality = QString::fromLatin1(c.quality);
        settings.Print_Copies = static_cast<std::int16_t>(c.copies);
        setup_printer(window());
        EXPECT_EQ(recording.orientation(), c.orientation);
        EXPECT_EQ(recording.draw_width(), 5);
        EXPECT_EQ(printer_line_width, 5);
        EXPECT_EQ(recording.copies(), c.copies);
        const QList<PrintCall> q = recording.calls_of(PrintCall::Kind::quality);
        if (c.quality_set) {
            ASSERT_EQ(q.size(), 1);
            EXPECT_EQ(q.first().value, *c.quality_set);
        } else {
            EXPECT_TRUE(q.isEmpty());
        }
    }
}

TEST_F(SetupPrinter, WantedListPrintsPortraitWithoutACoverWindow)
{
    cover_open = false;
    printing_list = true;
    // Landscape is set beforehand, so the portrait value can only come from the set-up.
    recording.set_orientation(2);
    setup_printer(window());
    EXPECT_EQ(recording.orientation(), 1);
}

TEST_F(SetupPrinter, RefusedCopiesLeaveTheRestAndTheLineWidthIsReadBack)
{
    // The printer does not take 0 copies and stays at 1, and the set-up carries on after that.
    settings.Print_Copies = 0;
    recording.refuse(PrintCall::Kind::draw_width);
    setup_printer(window());
    EXPECT_EQ(recording.copies(), 1);
    // The width is read back from the printer: the wanted 5 was refused, so the variable must hold
    // the 1 that is really in force.
    EXPECT_EQ(printer_line_width, 1);
}

}  // namespace

namespace {

// The user closes the window while the untested-template question stands
// open, then answers Yes.
class ClosingPrompter : public Prompter {
public:
    // Keeps a reference only, so the window has to outlive the prompter.
    explicit ClosingPrompter(CoverState& window) : m_window(window) {}
    PromptAnswer message(const QString& text, PromptButtons, PromptIcon, const QString&) override
    {
        texts << text;
        // The window is withdrawn before the answer is returned, so the print resumes after a Yes
        // with a window that is no longer there.
        m_window.withdraw();
        return PromptAnswer::yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList texts;

private:
    CoverState& m_window;
};

}  // namespace

TEST_F(PrintCover, WindowClosedDuringTheTemplateQuestionPrintsNothing)
{
    // Without this the template would raise no question and the window would never be closed.
    template_table(C::dvd).set_cell(1, col_certified, QStringLiteral("False"));
    fill_cover();
    ClosingPrompter closing(cover);
    set_prompter(&closing);
    const PrintOutcome outcome = print_cover(window());
    // The scripted prompter is put back before the checks, because the closing one is a local
    // object and must not stay the current prompter after the test body ends.
    set_prompter(&prompts);
    EXPECT_EQ(outcome, PrintOutcome::failed);
    EXPECT_EQ(closing.texts.size(), 1);
    // Lines may be in the log already when the question is asked; a picture would mean that the
    // withdrawn cover was still drawn.
    for (const QString& call : recording.drawing_log())
        EXPECT_FALSE(call.startsWith("picture")) << call.toStdString();
    EXPECT_EQ(recording.documents_ended(), 0);
    EXPECT_FALSE(recording.document_open());
    EXPECT_FALSE(QFile::exists(history()));
    EXPECT_EQ(pending_stats.Sent_To_Printer, 0);
}
