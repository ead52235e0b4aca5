/*
 * Keeps the rows of one multi job and the position of the walk through them, and holds the running
 * job in g_running. A job is built, handed to start_job(), which takes ownership, and destroyed by
 * end_running_job(). In between, set_status() and note_arrived() store what became of a row,
 * advance() moves on, and summary() words the count that done() makes from the stored results.
 */
#include "library/job.h"

#include "app/language.h"
#include "app/main_window_host.h"

#include <utility>

namespace {

// The constructor increments before it reads, so the first job gets id 1.
quint64 g_last_job_id = 0;
std::unique_ptr<Job> g_running;

QString success_text(JobKind kind)
{
    switch (kind) {
    case JobKind::download:
        return get_text(QStringLiteral("21028"));
    case JobKind::upload:
        return get_text(QStringLiteral("21055"));
    case JobKind::print:
    case JobKind::local_print:
        break;
    }
    return get_text(QStringLiteral("21031"));
}

}  // namespace

Job::Job(JobKind kind, QList<JobRow> rows)
    : m_kind(kind)
    , m_id(++g_last_job_id)
    , m_prints(kind == JobKind::print || kind == JobKind::local_print)
    , m_rows(std::move(rows))
{
}

void Job::set_types(const QString& media_type, const QString& cover_type)
{
    m_media_type = media_type;
    m_cover_type = cover_type;
}

int Job::index_of_line(quint64 line) const
{
    for (int i = 0; i < row_count(); ++i)
        if (m_rows.at(i).line == line)
            return i;
    return -1;
}

bool Job::advance()
{
    // With 3 rows, position 2 becomes 3, one past the end: at_row() then turns false and current()
    // has no row to return. An empty job ends here on the first call (0 >= -1).
    if (m_position >= row_count() - 1) {
        m_position = row_count();
        return false;
    }
    ++m_position;
    return true;
}

void Job::set_status(int index, const QString& status)
{
    // The -1 that index_of_line() gives for an unknown line ends here, before the list or the
    // window is touched.
    if (index < 0 || index >= row_count())
        return;
    m_rows[index].status = status;
    main_host().set_multi_line_status(m_rows.at(index).line, status);
}

void Job::note_arrived(int index)
{
    if (index >= 0 && index < row_count())
        m_rows[index].arrived = true;
}

int Job::done() const
{
    // Success is recognised by comparing texts, so a status must equal this string exactly to
    // count.
    const QString success = success_text(m_kind);
    int done = 0;
    for (const JobRow& row : m_rows) {
        // A multi-download that prints each cover marks its rows as
        // printed: the count still says how many covers arrived.
        if ((m_kind == JobKind::download && row.arrived) || row.status == success)
            ++done;
    }
    return done;
}

QString Job::summary() const
{
    const QString tally = QString::number(done()) + QLatin1Char(' ') + get_text(QStringLiteral("21059")) +
                          QLatin1Char(' ') + QString::number(row_count()) + QLatin1Char(' ') +
                          get_text(QStringLiteral("21060"));
    switch (m_kind) {
    case JobKind::download:
        return get_text(QStringLiteral("21124")) + QLatin1Char(' ') + tally;
    case JobKind::upload:
        return get_text(QStringLiteral("21056")) + QLatin1Char(' ') + tally;
    case JobKind::print:
    case JobKind::local_print:
        break;
    }
    return get_text(QStringLiteral("21058")) + QStringLiteral(": ") + tally;
}

QString Job::name() const
{
    switch (m_kind) {
    case JobKind::download:
        return QStringLiteral("Multi-Download");
    case JobKind::upload:
        return QStringLiteral("Multi-Upload");
    case JobKind::print:
    case JobKind::local_print:
        break;
    }
    return QStringLiteral("Multi-Print");
}

Job* running_job()
{
    return g_running.get();
}

Job& start_job(std::unique_ptr<Job> job)
{
    // The assignment destroys the job held before, so pointers from an earlier running_job()
    // dangle. job must not be null, as it is dereferenced next.
    g_running = std::move(job);
    return *g_running;
}

void end_running_job()
{
    g_running.reset();
}
