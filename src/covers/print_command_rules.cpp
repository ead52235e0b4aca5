/*
 * Decides from the shared mode flags and settings what a print command does and what the user is
 * told first. The job found by multi_job is meant to be passed on to the confirmation text and to
 * the check for cover types that cannot be fetched. Nothing here changes any state.
 */
#include "covers/print_command_rules.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_types.h"
#include "covers/paper_sizes.h"

namespace {

const QString k_crlf = QStringLiteral("\r\n");

}  // namespace

MultiJob multi_job()
{
    if (multi_upload)
        return MultiJob::upload;
    // With Multi-Print and Multi-Download both on, this test fails and the next one returns
    // multi_download; whether that job also prints is left to the prints argument of the
    // confirmation.
    if (settings.MultiPrint && !multi_download)
        return settings.Downloads ? MultiJob::download_print_list : MultiJob::print_local_files;
    if (multi_download)
        return MultiJob::multi_download;
    return MultiJob::none;
}

QString multi_job_confirmation(MultiJob job, int queue_count, bool prints)
{
    // Only a Multi-Download may leave the printer alone.
    if (job != MultiJob::multi_download)
        prints = job != MultiJob::upload;
    QString first;
    switch (job) {
    case MultiJob::download_print_list:
        first = get_text(QStringLiteral("21098"));
        break;
    case MultiJob::print_local_files:
        first = get_text(QStringLiteral("21102"));
        break;
    case MultiJob::multi_download:
        first = prints ? get_text(QStringLiteral("21121")) : QStringLiteral("Jacketeer will download");
        break;
    case MultiJob::upload:
        first = get_text(QStringLiteral("21128"));
        break;
    case MultiJob::none:
        return {};
    }
    QString box = first + QLatin1Char(' ') + QString::number(queue_count) + QLatin1Char(' ') +
                  get_text(QStringLiteral("21060")) + k_crlf;
    if (prints)
        box += get_text(QStringLiteral("21099")) + k_crlf;
    // Only the download jobs need the connection to stay up.
    if (job == MultiJob::download_print_list || job == MultiJob::multi_download)
        box += get_text(QStringLiteral("21100")) + k_crlf;
    // The text so far ends in a line break, so the extra one leaves a blank line. An upload of 3
    // covers gives text 21128, " 3 ", text 21060, the blank line and text 21101.
    return box + k_crlf + get_text(QStringLiteral("21101"));
}

bool job_cannot_fetch(MultiJob job, const QString& mode)
{
    // Uploads and local files need no pictures from the server, so their cover type doesn't
    // matter.
    if (job != MultiJob::multi_download && job != MultiJob::download_print_list)
        return false;
    return mode != cover_mode::dvd_full_cover && mode != cover_mode::jewel_case && mode != cover_mode::disc_label;
}

QString paper_prompt(const QString& layout)
{
    return QStringLiteral("Please Ensure the Appropriate Paper is loaded ") + k_crlf + QStringLiteral("for the ") +
           layout + QStringLiteral(" covers about to print");
}

bool letter_warning_due()
{
    // Mode is the program's setting, not the layout of an open window. The preview holds
    // previewing true from its load to its close, which silences the warning meanwhile.
    return settings.Mode == cover_mode::dvd_full_cover && settings.Paper_Size == paper::letter_code &&
           !settings.No_8x11_Nag && !previewing;
}
