// The print command's decisions without windows: the multi job of a work
// mode, its confirmation box, the paper prompt and when the letter-paper
// warning is due.

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_types.h"
#include "covers/covers_fixture.h"
#include "covers/paper_sizes.h"
#include "covers/print_command_rules.h"
#include "platform/codec1252.h"

#include <QDir>

namespace {

// Works with a language file in which each text is T followed by its key, so an expected string
// shows which keys were used and in what order.
class PrintCommandRules : public CoversFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it creates the root. The write below goes to the same path
        // as its language file and takes that file's place.
        CoversFixture::SetUp();
        QString language = QStringLiteral("[English]\r\n");
        for (const char* key : {"21060", "21098", "21099", "21100", "21101", "21102", "21121", "21128"})
            language += QString::fromLatin1(key) + "=T" + QString::fromLatin1(key) + "\r\n";
        root->write(QDir(root->root()).relativeFilePath(root->program_dir() + "/language.dat"),
                    codec1252::encode(language));
    }
};

TEST_F(PrintCommandRules, WorkModeChoosesTheMultiJob)
{
    // Multi-Download wins over Multi-Print: the third case has both on and gives multi_download.
    // The downloads switch matters only with Multi-Print on and Multi-Download off, where it
    // divides download_print_list from print_local_files; alone it gives none.
    struct Case {
        bool multiprint;
        bool multi_download;
        bool downloads;
        bool multi_upload;
        MultiJob job;
    } cases[] = {
        {true, false, true, false, MultiJob::download_print_list},
        {true, false, false, false, MultiJob::print_local_files},
        {true, true, true, false, MultiJob::multi_download},
        {false, true, false, false, MultiJob::multi_download},
        {false, false, true, false, MultiJob::none},
        {false, false, false, false, MultiJob::none},
        // Multi-Upload goes with Multi-Print on and never prints.
        {true, false, false, true, MultiJob::upload},
        {true, false, true, true, MultiJob::upload},
    };
    for (const Case& c : cases) {
        // The job is worked out from these four program-wide values and takes no arguments, so
        // each case has to set them all or it would inherit one from the case before.
        settings.MultiPrint = c.multiprint;
        multi_download = c.multi_download;
        settings.Downloads = c.downloads;
        multi_upload = c.multi_upload;
        EXPECT_EQ(multi_job(), c.job) << c.multiprint << c.multi_download << c.downloads << c.multi_upload;
    }
}

TEST_F(PrintCommandRules, ConfirmationBoxesCarryTheJobCount)
{
    // The first line is the question, the count and the noun, here T21098, 12 and T21060. The
    // notes follow on lines of their own, and an empty line sets off the closing text T21101.
    EXPECT_EQ(multi_job_confirmation(MultiJob::download_print_list, 12),
              "T21098 12 T21060\r\nT21099\r\nT21100\r\n\r\nT21101");
    // The local files need no connection: no line of 21100.
    EXPECT_EQ(multi_job_confirmation(MultiJob::print_local_files, 12), "T21102 12 T21060\r\nT21099\r\n\r\nT21101");
    // A count of 0 is shown like any other and does not suppress the box.
    EXPECT_EQ(multi_job_confirmation(MultiJob::multi_download, 0), "T21121 0 T21060\r\nT21099\r\nT21100\r\n\r\nT21101");
    // An upload neither prints nor downloads.
    EXPECT_EQ(multi_job_confirmation(MultiJob::upload, 3), "T21128 3 T21060\r\n\r\nT21101");
    // Without a job there is no box, so the text is empty whatever the count.
    EXPECT_TRUE(multi_job_confirmation(MultiJob::none, 3).isEmpty());
}

TEST(PaperPrompt, NamesTheMediaType)
{
    // The media type is put in as given, and the blank before the CR LF belongs to the text.
    EXPECT_EQ(paper_prompt("DVD"),
              "Please Ensure the Appropriate Paper is loaded \r\nfor the DVD covers about to print");
}

TEST_F(PrintCommandRules, LetterWarningOnlyForTheDvdFullCoverOnLetter)
{
    // The first case is the one that warns. Each later case changes a single thing in it (the
    // paper, the switched-off warning, the preview or the layout), so each condition alone must be
    // enough to hold the warning back.
    struct Case {
        QString mode;
        std::int16_t paper_size;
        bool nag_off;
        bool previewing;
        bool due;
    } cases[] = {
        {cover_mode::dvd_full_cover, paper::letter_code, false, false, true},
        {cover_mode::dvd_full_cover, paper::legal_code, false, false, false},
        {cover_mode::dvd_full_cover, paper::a4_code, false, false, false},
        {cover_mode::dvd_full_cover, paper::letter_code, true, false, false},
        {cover_mode::dvd_full_cover, paper::letter_code, false, true, false},
        {cover_mode::dvd_split_front, paper::letter_code, false, false, false},
        {cover_mode::vhs_full_cover, paper::letter_code, false, false, false},
    };
    for (const Case& c : cases) {
        settings.Mode = c.mode;
        settings.Paper_Size = c.paper_size;
        settings.No_8x11_Nag = c.nag_off;
        previewing = c.previewing;
        EXPECT_EQ(letter_warning_due(), c.due) << c.mode.toStdString() << " " << c.paper_size;
    }
}

}  // namespace
