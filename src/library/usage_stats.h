#pragma once
// Reporting the usage counters to the maker's web site. The pending
// counters (app/settings.h) go out as one GET of
// "<web_site>/modules.php?name=Jacketeer_Stats&op=update&db_user=..." with
// the seven counts; tmr_stats then waits for that request's own answer. A
// 2xx answer with an empty body is the server's receipt: the values that
// were reported are taken off the pending counters (events counted while
// the report was under way stay pending). Any other answer, or none, keeps
// them for the next report. The totals are never lowered. In the test mode
// the verdict on each answer goes to the test log ("stats-report: ...").

#include "app/settings.h"
#include "net/async_get.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

// The seven counters added up, wide enough for all of them at their top.
qint64 stats_sum(const StatsCounters& s);

// The report address for the counters on web_site (a bare host gets
// "http://"); db_user and every value percent-encoded. An invalid QUrl when
// web_site is empty or not an http(s) address.
QUrl stats_report_url(const QString& web_site, const QString& db_user, const StatsCounters& pending);

// True when an answer is the server's receipt: a 2xx status with an empty
// body.
bool stats_answer_accepted(net::GetError error, long status, const QByteArray& body);

// pending minus reported, counter by counter, never below 0.
void subtract_reported(StatsCounters& pending, const StatsCounters& reported);

class UsageStats : public QObject {
    Q_OBJECT
public:
    UsageStats();

    // Sends the pending counters to site.ini's web_site as db_user and
    // switches tmr_stats on. While a report is still waiting for its answer
    // a new one is not sent (the next counted event sends again).
    void send();
    // True from send() until tmr_stats has judged the answer.
    bool waiting() const { return m_timer.isActive(); }

private:
    void check_answer();

    net::AsyncGet m_get;
    QTimer m_timer;  // tmr_stats
    StatsCounters m_reported;
};
