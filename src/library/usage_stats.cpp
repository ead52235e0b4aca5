/*
 * Builds the report address from the pending counters, sends it, and settles the counters once the
 * answer is in. A successful send keeps a copy of the counters and starts a timer; each timeout
 * looks whether the request has ended, and the first one that finds it ended judges the answer.
 * Only an accepted answer lowers the pending counters, by the copy and not to zero.
 */
#include "library/usage_stats.h"

#include "app/site_config.h"
#include "net/url_path.h"
#include "platform/test_mode.h"

#include <QUrlQuery>

#include <algorithm>

namespace {

constexpr int k_answer_check_ms = 2000;

}  // namespace

qint64 stats_sum(const StatsCounters& s)
{
    // The first operand is widened so that the whole chain adds in 64 bits: seven counters at
    // 2147483647 make 15032385529, which 32 bits cannot hold.
    return qint64(s.Downloads) + s.Downloads_Failed + s.ListUpdate + s.ListUpdate_Failed + s.Uploads +
           s.Uploads_Failed + s.Sent_To_Printer;
}

QUrl stats_report_url(const QString& web_site, const QString& db_user, const StatsCounters& pending)
{
    QUrl url = net::site_url(web_site, QStringLiteral("/modules.php"));
    if (!url.isValid())
        return {};

    // Values go in already encoded, so that "&", "=" and blanks in the user
    // field arrive as its own text.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), QStringLiteral("Jacketeer_Stats"));
    query.addQueryItem(QStringLiteral("op"), QStringLiteral("update"));
    query.addQueryItem(QStringLiteral("db_user"), net::percent_encoded(db_user));
    const std::pair<const char*, std::int32_t> counts[] = {
        {"d_s", pending.Downloads},          {"d_f", pending.Downloads_Failed}, {"cl_s", pending.ListUpdate},
        {"cl_f", pending.ListUpdate_Failed}, {"u_s", pending.Uploads},          {"u_f", pending.Uploads_Failed},
        {"pntd", pending.Sent_To_Printer},
    };
    for (const auto& [key, value] : counts)
        query.addQueryItem(QString::fromLatin1(key), QString::number(value));
    url.setQuery(query);
    return url;
}

bool stats_answer_accepted(net::GetError error, long status, const QByteArray& body)
{
    // A 200 answer that carries a page is refused by the body test.
    return error == net::GetError::none && status >= 200 && status <= 299 && body.isEmpty();
}

void subtract_reported(StatsCounters& pending, const StatsCounters& reported)
{
    // With 5 pending and 3 reported, 2 stay; with 1 pending and 3 reported, the -2 becomes 0.
    const auto lower = [](std::int32_t& value, std::int32_t by) { value = std::max<std::int32_t>(0, value - by); };
    lower(pending.Downloads, reported.Downloads);
    lower(pending.Downloads_Failed, reported.Downloads_Failed);
    lower(pending.ListUpdate, reported.ListUpdate);
    lower(pending.ListUpdate_Failed, reported.ListUpdate_Failed);
    lower(pending.Uploads, reported.Uploads);
    lower(pending.Uploads_Failed, reported.Uploads_Failed);
    lower(pending.Sent_To_Printer, reported.Sent_To_Printer);
}

UsageStats::UsageStats() : m_get(qint64(64) << 10)
{
    m_timer.setInterval(k_answer_check_ms);
    connect(&m_timer, &QTimer::timeout, this, &UsageStats::check_answer);
}

void UsageStats::send()
{
    // The timer test covers the time between the request's end and the next timeout: m_get is idle
    // by then, but a new start would replace an answer and a copy not yet judged.
    if (waiting() || m_get.busy())
        return;
    const QUrl url = stats_report_url(site_config::web_site(), site_config::db_user(), pending_stats);
    if (!url.isValid())
        return;
    if (!m_get.start(QString::fromLatin1(url.toEncoded())))
        return;
    // Copied in the same call that built the address, so it holds the counts sent.
    m_reported = pending_stats;
    m_timer.start();
}

void UsageStats::check_answer()
{
    if (m_get.busy())
        return;
    m_timer.stop();
    const bool accepted = stats_answer_accepted(m_get.error(), m_get.status(), m_get.body());
    if (accepted)
        subtract_reported(pending_stats, m_reported);
    test_mode::log(QStringLiteral("stats-report"), accepted ? QStringLiteral("received, the reported counts taken off")
                                                            : QStringLiteral("not received, the counts stay pending"));
}
