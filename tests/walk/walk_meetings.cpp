// The walker's meetings that need no running program: the table of what a
// command does while a transfer or a job runs, the text of a meeting step,
// and the invariants on what the walker saw of one meeting.

#include "walk/walk_core.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace walk {
namespace {

// The work modes that make a job of the multi window's list.
const QStringList k_batch_modes = {"mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_multiupload"};
const QStringList k_module_items = {"mnu_view_download", "mnu_view_browser"};

// The batch mode whose job runs.
QString own_mode(const QString& running)
{
    if (running == QLatin1String("job-download"))
        return "mnu_view_multidownload";
    if (running == QLatin1String("job-print"))
        return "mnu_view_multiprint";
    return {};
}

bool is_job(const QString& running)
{
    return running.startsWith(QLatin1String("job-"));
}

// "Cover 1" of "Cover 1 - Blue Summit".
QString window_name(const QString& caption)
{
    return caption.section(" - ", 0, 0);
}

// Whether a caption (or a file name) shows the title: as it is, or with
// '_' for its blanks, as the file a cover is loaded from names it.
bool names_title(const QString& text, const QString& title)
{
    if (title.isEmpty())
        return false;
    return text.contains(title) || text.contains(QString(title).replace(' ', '_'));
}

// The titles whose cover arrived, by the lines a user saw: "Cover
// downloaded "TITLE"" (the log's line of a cover loaded into its window).
QStringList arrived_titles(const QStringList& lines)
{
    static const QRegularExpression arrived(R"re(^log: \d+ Cover downloaded "(.*)"$)re");
    QStringList titles;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = arrived.match(line);
        if (m.hasMatch() && !titles.contains(m.captured(1)))
            titles << m.captured(1);
    }
    return titles;
}

QString caption_of(const QStringList& windows, const QString& name)
{
    for (const QString& w : windows)
        if (window_name(w) == name)
            return w;
    return {};
}

QString quoted(const QString& text)
{
    return "\"" + text + "\"";
}

}  // namespace

std::optional<Meeting> parse_meeting(const QString& parameter)
{
    const qsizetype colon = parameter.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    Meeting m;
    m.running = parameter.left(colon).trimmed();
    if (!meeting_states().contains(m.running))
        return std::nullopt;
    for (const QString& raw : parameter.mid(colon + 1).split(',', Qt::SkipEmptyParts)) {
        const QString command = raw.trimmed();
        if (!meeting_commands().contains(command.section(' ', 0, 0)))
            return std::nullopt;
        m.commands << command;
    }
    if (m.commands.isEmpty())
        return std::nullopt;
    return m;
}

const QStringList& meeting_states()
{
    static const QStringList states = {"catalogue", "single", "job-download", "job-print"};
    return states;
}

const QStringList& meeting_commands()
{
    static const QStringList commands = {"template",    "media",        "on",          "off",     "side-button",
                                         "remove-row",  "open-list",    "save",        "save-as", "compare",
                                         "print",       "print-all",    "update-list", "freshen", "close-cover",
                                         "close-multi", "close-wanted", "exit",        "options"};
    return commands;
}

Cell meeting_cell(const QString& command, const QString& running, const QStringList& before)
{
    const QString verb = command.section(' ', 0, 0);
    const QString item = command.section(' ', 1);
    const bool catalogue = running == QLatin1String("catalogue");
    const bool single = running == QLatin1String("single");
    const bool job = is_job(running);
    if (verb == QLatin1String("template") || verb == QLatin1String("media"))
        return single || job ? Cell::refused : Cell::ahead;
    if (verb == QLatin1String("on") || verb == QLatin1String("off")) {
        if (job && verb == QLatin1String("off") && item == own_mode(running))
            return Cell::cancelled;
        // A batch mode switched on while a cover is on its way would turn
        // the side pane's Cancel into "Add to ...", the other module into
        // "Load Cover", and the module switched off would take the button
        // away: the download could no longer be cancelled.
        if (single && verb == QLatin1String("on") && k_batch_modes.contains(item))
            return Cell::refused;
        if (single && k_module_items.contains(item))
            return Cell::refused;
        // The editor's panes would take the side pane away with it.
        if (single && verb == QLatin1String("on") && item == QLatin1String("mnu_view_imgtool"))
            return Cell::refused;
        return job ? Cell::refused : Cell::ahead;
    }
    if (verb == QLatin1String("options")) {
        // Tools > Options' Save & Exit with a work mode's box changed
        // ("options chk_multiprint off"): as the View menu's switch of
        // that mode. Unticking Multi-Print ends any batch mode, so a job's.
        const QString box = item.section(' ', 0, 0);
        const bool on = item.section(' ', 1, 1) == QLatin1String("on");
        if (job)
            return box == QLatin1String("chk_multiprint") && !on ? Cell::cancelled : Cell::refused;
        if (single && box == QLatin1String("chk_multiprint") && on)
            return Cell::refused;
        if (single && box == QLatin1String("chk_download"))
            return Cell::refused;
        return Cell::ahead;
    }
    if (verb == QLatin1String("side-button")) {
        if (job)
            return Cell::refused;
        // A batch mode switched on earlier in the meeting (and not refused)
        // makes it "Add to ...": its rows are added, what runs goes on.
        bool batch = false;
        for (const QString& c : before) {
            const QString mode = c.section(' ', 1);
            const QString box = c.section(' ', 1, 1);
            const bool batch_on = (c.startsWith(QLatin1String("on ")) && k_batch_modes.contains(mode)) ||
                                  (c.startsWith(QLatin1String("options ")) && box == QLatin1String("chk_multiprint") &&
                                   c.endsWith(QLatin1String(" on")));
            const bool batch_off = (c.startsWith(QLatin1String("off ")) && k_batch_modes.contains(mode)) ||
                                   (c.startsWith(QLatin1String("options ")) && box == QLatin1String("chk_multiprint") &&
                                    c.endsWith(QLatin1String(" off")));
            if (batch_on && meeting_cell(c, running) == Cell::ahead)
                batch = true;
            if (batch_off)
                batch = false;
        }
        if (batch)
            return Cell::ahead;
        return catalogue ? Cell::queued : Cell::cancelled;
    }
    if (verb == QLatin1String("remove-row") || verb == QLatin1String("open-list") || verb == QLatin1String("compare"))
        return job ? Cell::refused : Cell::ahead;
    if (verb == QLatin1String("save") || verb == QLatin1String("save-as") || verb == QLatin1String("close-cover") ||
        verb == QLatin1String("close-wanted"))
        return Cell::ahead;
    if (verb == QLatin1String("print"))
        // In a batch mode File > Print is the job's own print: a second
        // job is refused.
        return job ? Cell::refused : Cell::ahead;
    if (verb == QLatin1String("print-all")) {
        // During a job the multi window's button is the job's Cancel.
        if (job)
            return Cell::cancelled;
        return catalogue ? Cell::queued : Cell::refused;
    }
    if (verb == QLatin1String("update-list"))
        return Cell::refused;
    if (verb == QLatin1String("freshen") || verb == QLatin1String("exit"))
        return Cell::cancelled;
    if (verb == QLatin1String("close-multi"))
        return job ? Cell::cancelled : Cell::ahead;
    return Cell::ahead;
}

bool is_refusal_line(const QString& line)
{
    static const QRegularExpression refusal(
        R"(^(status: |log: \d+ )(Cover list downloading|Download running|Upload running|Multi-Download running|)"
        R"(Multi-Print running|Multi-Upload running|Wanted list exchange running): .+ after it$)");
    return refusal.match(line).hasMatch();
}

unsigned meeting_allow(const Meeting& meeting)
{
    unsigned allow = allow_silent | allow_window_close | allow_asset_replace | allow_type_windows;
    // Its pages are judged by check_meeting, which knows the job's kind.
    allow |= allow_print;
    // The user's Save and Save As, and Compare, which saves the wanted
    // list first.
    for (const QString& c : meeting.commands)
        if (c == QLatin1String("save") || c == QLatin1String("save-as") || c == QLatin1String("compare"))
            allow |= allow_file_change;
    return allow;
}

QString cover_type_of_item(const QString& item)
{
    static const QMap<QString, QString> types = {
        {"mnu_mode_disc", "CD\\DVD Disc Label"},
        {"mnu_mode_jewel", "CD\\VCD Jewel Case"},
        {"mnu_mode_case_1", "DVD Full Cover"},
        {"mnu_mode_case_3", "DVD Full Cover"},
        {"mnu_mode_case_5", "DVD Full Cover"},
        {"mnu_mode_case_7", "DVD Full Cover"},
        {"mnu_mode_dvd_no_fold", "DVD No Fold In-Lay"},
        {"mnu_mode_dvd_single_fold", "DVD Single Fold In-Lay"},
        {"mnu_mode_dvd_back", "DVD Split Cover (Spline w/ Back)"},
        {"mnu_mode_dvd_front", "DVD Split Cover (Spline w/ Front)"},
        {"mnu_mode_dvd_txt", "DVD Text Cover"},
        {"mnu_mode_mini_case", "Mini-Disc Case"},
        {"mnu_mode_vhs_full", "VHS Full Cover"},
        {"mnu_mode_zip_case", "ZIP Disc Case"},
    };
    return types.value(item);
}

QString cover_type_ticked(const QStringList& checked)
{
    for (const QString& item : checked)
        if (const QString type = cover_type_of_item(item); !type.isEmpty())
            return type;
    return {};
}

JobEnd job_end(const QStringList& lines_since_start)
{
    static const QRegularExpression summary(
        R"(^prompt: (?:(Multi-Download|Multi-Print|Multi-Upload) cancelled: .*?(?:\\n|\s)+)?)"
        R"((Downloaded|Printed:|Uploaded) (\d+) of (\d+) covers\.)");
    // Boxes that end a job at its row: a cover type without downloads, an
    // error of the multi-print.
    static const QStringList stops = {"Covers of this type cannot be downloaded",
                                      "The multi-print stopped because of an error."};
    JobEnd end;
    for (const QString& line : lines_since_start) {
        if (const QRegularExpressionMatch m = summary.match(line); m.hasMatch()) {
            end.kind = JobEnd::Kind::summary;
            end.line = line.mid(8);
            end.cancelled = !m.captured(1).isEmpty();
            end.verb = m.captured(2);
            end.verb.remove(':');
            end.done = m.captured(3).toInt();
            end.rows = m.captured(4).toInt();
            return end;
        }
        if (line.startsWith(QLatin1String("prompt: ")) &&
            std::any_of(stops.cbegin(), stops.cend(), [&](const QString& s) { return line.contains(s); })) {
            end.kind = JobEnd::Kind::stopped;
            end.line = line.mid(8);
            return end;
        }
    }
    return end;
}

std::optional<QPoint> multi_row_point(const QImage& shown, const QRect& list, const QRect& window, int row)
{
    if (shown.isNull() || row < 0)
        return std::nullopt;
    // The text of the first column, inside the list (a narrow window's
    // list ends before its frame and the next window's).
    const int left = list.left() - window.left() + 4;
    const int right = std::min(shown.width(), list.right() - window.left() + 1);
    const int top = list.top() - window.top();
    QList<std::pair<int, int>> bands;
    int start = -1;
    for (int y = std::max(0, top); y < std::min(shown.height(), top + list.height()); ++y) {
        bool ink = false;
        for (int x = std::max(0, left); x < std::min(right, left + 200) && !ink; ++x)
            ink = qGray(shown.pixel(x, y)) < 100;
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            bands.append({start, y});
            start = -1;
        }
    }
    if (bands.size() < row + 1)
        return std::nullopt;
    // Well inside the first column, however narrow the list is.
    const QPoint at(list.left() + std::min(60, list.width() / 2),
                    window.top() + (bands[row].first + bands[row].second) / 2);
    if (!list.contains(at))
        return std::nullopt;
    return at;
}

bool requested(const QString& title, const QStringList& requests)
{
    const QString server = QString(title).replace(' ', '_');
    for (const QString& request : requests) {
        const QString path = QUrl::fromPercentEncoding(request.toUtf8());
        if (path.contains("/" + server + "_full.jpg") || path.contains("/" + server + "-front.jpg") ||
            path.contains("/" + server + "-back.jpg") || path.contains("/" + server + "-cd.jpg"))
            return true;
    }
    return false;
}

std::vector<Broken> check_meeting(const MeetingRecord& r)
{
    std::vector<Broken> broken;
    const bool job = is_job(r.meeting.running);
    QStringList given;
    for (const MeetingCommand& c : r.commands)
        if (c.given)
            given << c.command;
    const auto cell_of = [&](qsizetype index) {
        QStringList before;
        for (qsizetype i = 0; i < index; ++i)
            if (r.commands[i].given)
                before << r.commands[i].command;
        return meeting_cell(r.commands[index].command, r.meeting.running, before);
    };

    // A cover appears only in the window its request named or in a new
    // one: a window that was open before and named none of the arriving
    // covers names one now.
    const QStringList arrived = arrived_titles(r.lines);
    QStringList own = {r.named_window, r.job_window};
    if (r.job_kind == QLatin1String("print"))
        own << "Muliti-Print";
    // A cover may take an empty cover window (the current one, which the
    // screen does not show while another window is in front): only a
    // window that showed a cover is another cover's.
    for (const QString& title : arrived) {
        for (const QString& was : r.windows_before) {
            const QString name = window_name(was);
            if (own.contains(name) || names_title(was, title) || name == was)
                continue;
            const QString now = caption_of(r.windows_after, name);
            if (names_title(now, title))
                broken.push_back(
                    {"cover-elsewhere", QString("%1 arrived into %2, which another cover's window was (%3)")
                                            .arg(quoted(title), quoted(now), quoted(was))});
        }
    }
    for (const QString& line : r.lines)
        if (line.startsWith(QLatin1String("log: ")) && line.endsWith(QLatin1String(" Cover loaded: \"\"")))
            broken.push_back({"cover-elsewhere", "a cover arrived into a window that names no cover: " + line});

    // It is laid out in the type it was asked in: a type switch the table
    // refuses that went ahead all the same must not lay out the cover
    // already on its way.
    if (!r.type_before.isEmpty() && !r.type_after.isEmpty() && r.type_before != r.type_after) {
        QStringList titles = arrived;
        for (const QString& t : std::as_const(titles)) {
            for (const QString& row : r.assets_after) {
                if (asset_identity(row) != t)
                    continue;
                const QString type = row.mid(t.size() + 1);
                if (type == r.type_after)
                    broken.push_back({"cover-retyped", QString("%1, asked for as %2, arrived laid out as %3")
                                                           .arg(quoted(t), quoted(r.type_before), quoted(type))});
            }
        }
    }

    // Every job that started ends with its summary or a box that says why
    // it stopped; one that a command cancelled says so in its summary.
    if (r.job_started) {
        const JobEnd end = job_end(r.lines);
        QString cancelled_by;
        for (qsizetype i = 0; i < r.commands.size() && r.held; ++i)
            if (r.commands[i].given && cell_of(i) == Cell::cancelled && cancelled_by.isEmpty())
                cancelled_by = r.commands[i].command;
        if (end.kind == JobEnd::Kind::none)
            broken.push_back(
                {"job-unended", QString("the multi-%1 of %2 row(s) ended with no summary and no word%3")
                                    .arg(r.job_kind)
                                    .arg(r.job_titles.size())
                                    .arg(cancelled_by.isEmpty() ? QString() : " (after \"" + cancelled_by + "\")")});
        else if (!cancelled_by.isEmpty() && end.kind == JobEnd::Kind::summary && !end.cancelled)
            broken.push_back({"job-unended", QString("\"%1\" cancels the multi-%2, yet its summary names no why: %3")
                                                 .arg(cancelled_by, r.job_kind, end.line)});
    }

    // Each row marked done had its request reach the stand-in (or its cover
    // on disk), and a printed row has its page.
    QStringList founded;
    QStringList remaining = r.job_titles;
    for (const QString& t : r.removed)
        remaining.removeOne(t);
    for (const QString& t : std::as_const(remaining))
        if (r.on_disk.contains(t) || requested(t, r.requests))
            founded << t;
    if (r.job_started) {
        const JobEnd end = job_end(r.lines);
        if (end.kind == JobEnd::Kind::summary && end.done > static_cast<int>(founded.size()))
            broken.push_back({"row-unfounded", QString("\"%1\", yet of its rows %2 only %3 reached the stand-in or "
                                                       "were on disk (%4)")
                                                   .arg(end.line, QString("(%1)").arg(remaining.join(", ")))
                                                   .arg(founded.size())
                                                   .arg(founded.join(", "))});
        if (end.kind == JobEnd::Kind::summary && end.verb == QLatin1String("Printed") && end.done > r.new_pages)
            broken.push_back(
                {"row-unfounded", QString("\"%1\", yet %2 page(s) came out").arg(end.line).arg(r.new_pages)});
    }
    int printed_rows = 0;
    for (const QString& row : r.rows_end) {
        const QString title = row.section(": ", 0, -2);
        const QString status = row.section(": ", -1);
        if (status != QLatin1String("Printed") && status != QLatin1String("Loaded"))
            continue;
        printed_rows += status == QLatin1String("Printed");
        if (!r.on_disk.contains(title) && !requested(title, r.requests))
            broken.push_back({"row-unfounded", QString("the row %1 is marked \"%2\", yet no request for it reached "
                                                       "the stand-in and its cover was not on disk")
                                                   .arg(quoted(title), status)});
    }
    if (printed_rows > r.new_pages)
        broken.push_back(
            {"row-unfounded",
             QString("%1 row(s) are marked printed, yet %2 page(s) came out").arg(printed_rows).arg(r.new_pages)});

    // Nothing prints unless a print job was started; a job keeps the kind
    // it started with.
    bool may_print = r.job_started && r.job_kind == QLatin1String("print");
    for (qsizetype i = 0; i < r.commands.size(); ++i) {
        const QString& c = r.commands[i].command;
        if (r.commands[i].given && (c == QLatin1String("print") || c == QLatin1String("print-all")) &&
            (cell_of(i) == Cell::ahead || cell_of(i) == Cell::queued))
            may_print = true;
    }
    const JobEnd end = job_end(r.lines);
    if (r.job_started && r.job_kind == QLatin1String("download") && end.verb == QLatin1String("Printed"))
        broken.push_back({"printed-unstarted", "the multi-download ended as a print job: " + end.line});
    if (!may_print && (r.new_pages > 0 || !r.printed_titles.isEmpty()))
        broken.push_back(
            {"printed-unstarted", QString("%1 page(s) and %2 printed.hst line(s) (%3) with no print job "
                                          "started (%4)")
                                      .arg(r.new_pages)
                                      .arg(r.printed_titles.size())
                                      .arg(r.printed_titles.join(", "), r.job_started ? "a multi-" + r.job_kind + " ran"
                                                                                      : r.meeting.running + " ran")});
    for (const QString& t : r.printed_titles)
        if (r.removed.contains(t) && !remaining.contains(t))
            broken.push_back({"printed-unstarted", quoted(t) + " was printed after the user removed its row"});

    // A single download or the list let go arrives or fails by name (a
    // cancel names it), unless jacketeer ended meanwhile.
    if (r.held && !r.program_ended &&
        (r.meeting.running == QLatin1String("single") || r.meeting.running == QLatin1String("catalogue"))) {
        const QString what = r.meeting.running == QLatin1String("single") ? r.title : QString("cover list");
        if (download_end(what, r.lines) == DownloadEnd::pending)
            broken.push_back(
                {"download-never-ended",
                 QString("the %1 of %2, let go, neither arrived nor failed by name")
                     .arg(r.meeting.running == QLatin1String("single") ? "download" : "update", quoted(what))});
    }

    // A single download that no command cancels goes on: it is not
    // cancelled all the same.
    if (r.held && !r.program_ended && r.meeting.running == QLatin1String("single")) {
        bool cancelling = false;
        for (qsizetype i = 0; i < r.commands.size(); ++i)
            cancelling = cancelling || (r.commands[i].given && cell_of(i) == Cell::cancelled);
        const QString cancelled = "Download cancelled " + quoted(r.title);
        for (const QString& line : r.lines)
            if (!cancelling && line.startsWith(QLatin1String("log: ")) && line.endsWith(cancelled)) {
                broken.push_back(
                    {"download-dropped",
                     QString("%1 while no command cancels it (%2)").arg(line.section(' ', 2), given.join(", "))});
                break;
            }
    }

    // No Varevu of the run outlives jacketeer.
    if (!r.varevu_left.isEmpty())
        broken.push_back({"varevu-left", "still running after jacketeer ended: " + r.varevu_left.join(", ")});

    // A refused command says so, and keeps the ticks it would have changed.
    if (r.held) {
        for (qsizetype i = 0; i < r.commands.size(); ++i) {
            const MeetingCommand& c = r.commands[i];
            if (!c.given || cell_of(i) != Cell::refused)
                continue;
            const bool said = std::any_of(c.lines.cbegin(), c.lines.cend(), is_refusal_line);
            if (!said)
                broken.push_back({"refusal-unsaid", QString("\"%1\" while the %2 ran: no \"... running: ... after "
                                                            "it\" in the status bar or the log")
                                                        .arg(c.command, r.meeting.running)});
            const QString verb = c.command.section(' ', 0, 0);
            if ((verb == QLatin1String("template") || verb == QLatin1String("on") || verb == QLatin1String("off") ||
                 verb == QLatin1String("options")) &&
                c.checked_before != c.checked_after)
                broken.push_back({"refusal-unsaid", QString("\"%1\" while the %2 ran changed the ticks: %3 became %4")
                                                        .arg(c.command, r.meeting.running, c.checked_before.join(' '),
                                                             c.checked_after.join(' '))});
        }
    }
    (void)job;
    return broken;
}

std::vector<Broken> pictures_changed(const QMap<QString, PicturePair>& pictures, const QStringList& exempt)
{
    std::vector<Broken> broken;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        if (exempt.contains(it.key()))
            continue;
        const QImage a = it->before.convertToFormat(QImage::Format_RGB32);
        const QImage b = it->after.convertToFormat(QImage::Format_RGB32);
        if (a.isNull() || b.isNull())
            continue;
        if (a.size() != b.size()) {
            broken.push_back({"picture-changed", QString("the picture of %1 is %2x%3 now, was %4x%5")
                                                     .arg(quoted(it.key()))
                                                     .arg(b.width())
                                                     .arg(b.height())
                                                     .arg(a.width())
                                                     .arg(a.height())});
            continue;
        }
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                differing += pa[x] != pb[x];
        }
        const qint64 all = qint64(a.width()) * a.height();
        // A focus frame or a caret may differ.
        if (differing * 10 > all)
            broken.push_back(
                {"picture-changed", QString("%1 of the %2 shown pixels of %3 changed with no command on it")
                                        .arg(differing)
                                        .arg(all)
                                        .arg(quoted(it.key()))});
    }
    return broken;
}

QStringList acted_on_windows(const MeetingRecord& record, const QString& active)
{
    QStringList acted;
    // The window the request named, and the job's own; an empty one any
    // cover may take (cover-elsewhere).
    acted << record.named_window << record.job_window << "Muliti-Print";
    for (const QString& w : record.windows_before)
        if (is_cover_window(w))
            acted << w;
    for (qsizetype i = 0; i < record.commands.size(); ++i) {
        const MeetingCommand& c = record.commands[i];
        if (!c.given)
            continue;
        QStringList before;
        for (qsizetype j = 0; j < i; ++j)
            if (record.commands[j].given)
                before << record.commands[j].command;
        const Cell cell = meeting_cell(c.command, record.meeting.running, before);
        if (cell == Cell::refused)
            continue;
        const QString verb = c.command.section(' ', 0, 0);
        // A cover type, a media type or a work mode switched lays the
        // active window out anew, a picture opens into it, the wanted
        // list's matches show there.
        // So does one the command makes active (the multi window closed
        // by a mode switched off hands on to a cover window).
        if (verb == QLatin1String("template") || verb == QLatin1String("media") || verb == QLatin1String("open-list") ||
            verb == QLatin1String("compare") || verb == QLatin1String("on") || verb == QLatin1String("off") ||
            verb == QLatin1String("options")) {
            acted << active;
            static const QRegularExpression activated(R"(^status: (.*) is Active form$)");
            for (const QString& line : c.lines)
                if (const QRegularExpressionMatch m = activated.match(line); m.hasMatch())
                    acted << window_name(m.captured(1));
        }
    }
    acted.removeAll(QString());
    acted.removeDuplicates();
    return acted;
}

}  // namespace walk
