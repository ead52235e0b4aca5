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
    if (settings.MultiPrint && !multi_download)
        return settings.Downloads ? MultiJob::download_print_list : MultiJob::print_local_files;
    if (multi_download)
        return MultiJob::multi_download;
    return MultiJob::none;
}

QString multi_job_confirmation(MultiJob job, int queue_count)
{
    QString first;
    switch (job) {
    case MultiJob::download_print_list:
        first = get_text(QStringLiteral("21098"));
        break;
    case MultiJob::print_local_files:
        first = get_text(QStringLiteral("21102"));
        break;
    case MultiJob::multi_download:
        first = get_text(QStringLiteral("21121"));
        break;
    case MultiJob::upload:
        first = get_text(QStringLiteral("21128"));
        break;
    case MultiJob::none:
        return {};
    }
    QString box = first + QLatin1Char(' ') + QString::number(queue_count) + QLatin1Char(' ') +
                  get_text(QStringLiteral("21060")) + k_crlf;
    // Nothing is printed by an upload.
    if (job != MultiJob::upload)
        box += get_text(QStringLiteral("21099")) + k_crlf;
    // Only the download jobs need the connection to stay up.
    if (job == MultiJob::download_print_list || job == MultiJob::multi_download)
        box += get_text(QStringLiteral("21100")) + k_crlf;
    return box + k_crlf + get_text(QStringLiteral("21101"));
}

QString paper_prompt(const QString& layout)
{
    return QStringLiteral("Please Ensure the Appropriate Paper is loaded ") + k_crlf + QStringLiteral("for the ") +
           layout + QStringLiteral(" covers about to print");
}

bool letter_warning_due()
{
    return settings.Mode == cover_mode::dvd_full_cover && settings.Paper_Size == paper::letter_code &&
           !settings.No_8x11_Nag && !previewing;
}
