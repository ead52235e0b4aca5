#pragma once
// A multi job: the covers of a Multi-Download, a Multi-Print (of catalogue
// covers or of local files) or a Multi-Upload, taken from the multi window's
// list when the job starts. Widget-free; at most one runs (running_job()).
//
// The job owns its rows: each carries the identity of its line in the multi
// window (not its place in the list or the queue), its title, its source (a
// catalogue title or a file's path) and the status the job gave it. Only the
// job writes a row's status and the summary. Its kind, the media and cover
// type its covers are fetched in, and whether it prints what it fetched are
// fixed when it starts: a mode switched later changes none of them. A job
// ends once, with its summary box, or with a message that says why it
// stopped (end()).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>

enum class JobKind {
    // Catalogue covers fetched into windows of their own (and printed one by
    // one when prints() says so).
    download,
    // Catalogue covers fetched and printed one by one.
    print,
    // The user's own picture files printed one by one.
    local_print,
    // The user's own picture files sent to the maker's server.
    upload,
};

struct JobRow {
    // The line of the multi window that shows the row.
    quint64 line = 0;
    QString title;
    QString source;
    QString status;
    // The row's cover arrived (a multi-download counts these).
    bool arrived = false;
};

class Job {
public:
    Job(JobKind kind, QList<JobRow> rows);

    JobKind kind() const { return m_kind; }
    quint64 id() const { return m_id; }
    // Whether a cover is printed once it has arrived.
    bool prints() const { return m_prints; }
    void set_prints(bool prints) { m_prints = prints; }
    // The media and cover type the job's covers are fetched and laid out in.
    const QString& media_type() const { return m_media_type; }
    const QString& cover_type() const { return m_cover_type; }
    void set_types(const QString& media_type, const QString& cover_type);
    // The cover window the job's covers go into (a Multi-Print's hidden
    // window); null for a Multi-Download, whose covers each get one.
    QObject* window() const { return m_window; }
    void set_window(QObject* window) { m_window = window; }
    // A print of disc labels: the window whose label waits for the second
    // label of its sheet (a Multi-Download gives each label a window of its
    // own, so it is not always the window the next label arrives in); null
    // when none waits or its window has closed.
    QObject* label_window() const { return m_label_window; }
    void set_label_window(QObject* window) { m_label_window = window; }
    // The row whose label waits in label_window(); -1 when none waits.
    int label_row() const { return m_label_row; }
    void set_label_row(int row) { m_label_row = row; }

    // A row whose image would not load is fetched once more, not again
    // and again (by its line).
    bool refetched(quint64 line) const { return m_refetched.contains(line); }
    void note_refetched(quint64 line) { m_refetched.insert(line); }

    // The walk over rows that end at once (a cover found on disk): while
    // one runs, a row that ends only marks the next one as due, and the
    // walk takes it.
    bool walking() const { return m_walking; }
    void set_walking(bool walking) { m_walking = walking; }
    void mark_next_due() { m_next_due = true; }
    // Whether a row was due; it is taken.
    bool take_next_due() { return std::exchange(m_next_due, false); }

    const QList<JobRow>& rows() const { return m_rows; }
    int row_count() const { return static_cast<int>(m_rows.size()); }
    // The row being done (0-based), and whether one is left.
    int position() const { return m_position; }
    bool at_row() const { return m_position >= 0 && m_position < row_count(); }
    const JobRow& row(int index) const { return m_rows.at(index); }
    const JobRow& current() const { return m_rows.at(m_position); }
    // The row of a line, -1 when the job has none.
    int index_of_line(quint64 line) const;
    // On to the next row; false when that was the last.
    bool advance();
    bool is_last() const { return m_position == row_count() - 1; }

    // Writes a row's status, here and in the multi window.
    void set_status(int index, const QString& status);
    void note_arrived(int index);

    // The rows whose kind's success the job recorded: downloaded (arrived)
    // for a Multi-Download, printed for a Multi-Print, uploaded for a
    // Multi-Upload.
    int done() const;
    // The summary's line: "Downloaded 2 of 3 covers." and the like.
    QString summary() const;

    // Stopped before its last row: why ("the multi window was closed").
    const QString& cancelled() const { return m_cancelled; }
    void cancel(const QString& why) { m_cancelled = why; }
    // The word the refusals and the cancel name the job by:
    // "Multi-Download", "Multi-Print", "Multi-Upload".
    QString name() const;

private:
    JobKind m_kind;
    quint64 m_id;
    bool m_prints;
    QString m_media_type;
    QString m_cover_type;
    QPointer<QObject> m_window;
    QPointer<QObject> m_label_window;
    int m_label_row = -1;
    QSet<quint64> m_refetched;
    bool m_walking = false;
    bool m_next_due = false;
    QList<JobRow> m_rows;
    int m_position = 0;
    QString m_cancelled;
};

// The job that runs; nullptr when none does.
Job* running_job();
// Makes job the running one; the one before, if any, is gone.
Job& start_job(std::unique_ptr<Job> job);
// The running job is over (after its summary or its message).
void end_running_job();
