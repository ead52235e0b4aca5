// The meeting steps of a walk: a transfer or a job held at the stand-in
// while the user gives commands, then let go (walk_core.h, "Meetings").

#include "walk/walk_session.h"

#include "support/pdf_tools.h"
#include "support/x_hand.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace walk {
namespace {

// The catalogue's titles a meeting asks for, by media type, and the cover
// type their covers are laid out as: one "_full.jpg" each (a DVD full
// cover), or a jewel case's "-front.jpg" and "-back.jpg". The full covers
// first: their rows print one page each, and a type switch shows on them.
struct MediaTitles {
    QString media;
    QString cover_item;
    QString file_end;
    QStringList titles;
};
const QList<MediaTitles>& meeting_titles()
{
    static const QList<MediaTitles> titles = {
        {"DVD",
         "mnu_mode_case_1",
         "_full.jpg",
         {"Blue Summit", "Harbor Lights", "Iron Meadow", "Glass Lighthouse", "Midnight Garden", "Yellow Kite",
          "2 Rivers", "The Long Corridor"}},
        {"PSX2",
         "mnu_mode_case_1",
         "_full.jpg",
         {"Arctic Rally", "Castle Builders", "Deep Reef", "Gravity Circus", "Lantern Quest", "Orbit Station",
          "Pixel Pilots", "Stone Guardians", "Tidal Run"}},
        {"XBOX",
         "mnu_mode_case_1",
         "_full.jpg",
         {"Apex Drift", "Bolt Brigade", "Cinder Keep", "Echo Canyon", "Frost Harbor", "Granite Legion", "Lunar Outpost",
          "Night Courier", "Zephyr Cup"}},
        {"PSX",
         "mnu_mode_jewel",
         "-front.jpg",
         {"3D Puzzle Tower", "Brick Racer", "Crystal Caves", "Dune Patrol", "Frog Kingdom", "Hover League",
          "Marble Maze", "Neon Alley", "Robot Garden", "Sky Ferry"}},
        {"VCD",
         "mnu_mode_jewel",
         "-front.jpg",
         {"1000 Steps", "Bamboo Bridge", "Coastal Walks", "Desert Song", "Garden Tour", "Kite Festival",
          "Mountain Rail", "Paper Kites", "River Market", "Village Bakers"}},
    };
    return titles;
}

QString exe_of(int pid)
{
    return QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget();
}

// The rows of a multi window line ("multi: progress N | TITLE: STATUS | ...").
QStringList rows_of(const QString& line)
{
    QStringList parts = line.mid(7).split(" | ");
    if (!parts.isEmpty())
        parts.removeFirst();
    return parts;
}

// "x,y,wxh" of a child-place line's part.
QRect rect_of(const QString& text)
{
    const QStringList xy = text.section('x', 0, 0).split(',');
    const QString size = text.section(',', 2);
    if (xy.size() < 3)
        return {};
    return QRect(xy[0].toInt(), xy[1].toInt(), size.section('x', 0, 0).toInt(), size.section('x', 1).toInt());
}

// The titles of the rows (each as many times as it is listed).
QStringList row_titles(const QStringList& rows)
{
    QStringList titles;
    for (const QString& row : rows)
        titles << row.section(": ", 0, -2);
    return titles;
}

}  // namespace

bool Session::on_disk(const QString& title, const QString& media) const
{
    QString end = "_full.jpg";
    for (const MediaTitles& m : meeting_titles())
        if (m.media == media)
            end = m.file_end;
    const QDir folder(m_program_dir + "/Covers/" + media);
    const QString name = QString(title).replace(' ', '_') + end;
    for (const QString& file : folder.entryList(QDir::Files))
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Session::titles_off_disk(const QString& media, int count)
{
    QStringList found;
    for (const MediaTitles& m : meeting_titles())
        if (m.media == media)
            for (const QString& title : m.titles)
                if (found.size() < count && !on_disk(title, media))
                    found << title;
    return found;
}

QStringList Session::multi_rows()
{
    // The window's picture is kept (the last one), to be looked at.
    const QString file = m_root + "/walk/multi.png";
    int first = 0;
    if (!command({"do: grab-multi " + file}, &first))
        return {};
    for (int i = first; i < m_log.size(); ++i)
        if (m_log[i].startsWith("multi: "))
            return rows_of(m_log[i]);
    return {};
}

QString Session::active_child()
{
    int first = 0;
    if (!command({"do: report state"}, &first))
        return {};
    for (int i = first; i < m_log.size(); ++i)
        if (m_log[i].startsWith("state: "))
            return m_log[i].section(" | active: ", 1).section(" | ", 0, 0).section(" / ", 1).section(" - ", 0, 0);
    return {};
}

Session::CoverShot Session::cover_shot()
{
    CoverShot shot;
    const QString file = m_root + "/walk/covers.png";
    QFile::remove(file);
    int first = 0;
    // Side by side, as Window > Tile Vertically lays them out, every cover
    // window shows the top left of its cover.
    if (!command({"do: menu mnu_windows_vertical", "do: report child-places", "do: report targets",
                  "do: grab screen " + file},
                 &first))
        return shot;
    shot.screen = QImage(file);
    QFile::remove(file);
    // The screen as it stays: a window laid out anew may still be painting
    // (the grab waits a while, a loaded machine may take longer).
    for (int again = 0; again < 4; ++again) {
        if (!command({"do: grab screen " + file}))
            return shot;
        const QImage next(file);
        QFile::remove(file);
        if (next == shot.screen)
            break;
        shot.screen = next;
    }
    QMap<QString, QRect> seen;
    for (int i = first; i < m_log.size(); ++i) {
        const QString& line = m_log[i];
        if (line.startsWith("child-place: ")) {
            const QString caption = line.mid(13).section(" | ", 0, 0);
            const QString name = caption.section(" - ", 0, 0);
            if (!is_cover_window(name) || line.section(" | ", 1, 1) == QLatin1String("minimised"))
                continue;
            const qsizetype at = line.indexOf(" frame=");
            if (at < 0)
                continue;
            shot.surface.insert(name, rect_of(line.mid(at + 7).section(' ', 0, 0)));
        } else if (line.startsWith("target: window:")) {
            // "target: window:CAPTION X Y W H": the part of the window
            // that shows.
            QStringList words = line.mid(15).split(' ');
            if (words.size() < 5)
                continue;
            const QRect r(words[words.size() - 4].toInt(), words[words.size() - 3].toInt(),
                          words[words.size() - 2].toInt(), words[words.size() - 1].toInt());
            words.resize(words.size() - 4);
            seen.insert(words.join(' ').section(" - ", 0, 0), r);
        }
    }
    for (auto it = shot.surface.cbegin(); it != shot.surface.cend(); ++it) {
        // Inside its frame, below the title bar: the part of the window
        // that shows, from its frame's corner.
        const QRect shown = seen.value(it.key()).intersected(it->adjusted(6, 30, -6, -6));
        if (!shown.isEmpty())
            shot.shown.insert(it.key(), shown.translated(-it->topLeft()));
    }
    return shot;
}

std::optional<Broken> Session::unobstructed_shot(CoverShot& shot)
{
    // A box that shows late (a picture that could not be read, a job's
    // summary) stands over the cover windows: it is answered, as a user
    // does, and the windows are shot again.
    for (int round = 0; round < 4; ++round) {
        shot = cover_shot();
        std::optional<Broken> stuck;
        const bool answered = answer_dialogs({"OK"}, &stuck);
        if (stuck)
            return stuck;
        if (!answered)
            return std::nullopt;
        say("  (a dialog stood over the cover windows: they are shot again)");
    }
    return std::nullopt;
}

bool Session::double_click_row(int row)
{
    if (!m_hand || !m_hand->ok())
        return false;
    // Nothing selected first: the press of the double click selects the
    // row under the pointer, the double click removes what is selected.
    if (!command({"do: click lst_multi -"}))
        return false;
    std::optional<Target> list = target("widget:lst_multi");
    std::optional<Target> window = target("window:Multi");
    multi_rows();
    const QImage shown(m_root + "/walk/multi.png");
    if (!list || !window || shown.isNull())
        return false;
    const std::optional<QPoint> at = multi_row_point(shown, list->rect, window->rect, row);
    if (!at)
        return false;
    m_hand->move_to(*at);
    m_hand->press();
    m_hand->release();
    m_hand->press();
    m_hand->release();
    command({});
    return true;
}

QStringList Session::varevu_outliving(int ms)
{
    QElapsedTimer t;
    t.start();
    QList<int> left;
    do {
        left.clear();
        for (int pid : program_pids())
            if (exe_of(pid).endsWith("/varevu"))
                left << pid;
        if (left.isEmpty())
            return {};
        QThread::msleep(100);
    } while (t.elapsed() < ms);
    QStringList names;
    for (int pid : left) {
        names << QString("varevu (%1)").arg(pid);
        ::kill(pid, SIGKILL);
    }
    return names;
}

QStringList Session::printed_history() const
{
    QStringList lines;
    QDirIterator it(m_root + "/data", {"printed.hst", "Printed.hst", "PRINTED.HST"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    for (QString& l : lines)
        l = l.trimmed();
    return lines;
}

std::optional<Broken> Session::meeting_step(const Step& step, int index)
{
    const std::optional<Meeting> meeting = parse_meeting(step.parameter);
    if (!meeting)
        return std::nullopt;
    const QString& running = meeting->running;
    const bool job = running.startsWith("job-");
    const QString own_mode = running == "job-download" ? "mnu_view_multidownload" : "mnu_view_multiprint";
    const auto gone = [this](const QString& where) {
        return jacketeer_pid() == 0 ? Broken{"crash", "jacketeer ended " + where}
                                    : Broken{"no-answer", "the program did not answer " + where};
    };
    MeetingRecord r;
    r.meeting = *meeting;

    // What came before settles first: a cover on its way, a box.
    {
        QElapsedTimer waited;
        waited.start();
        while (cover_coming() && waited.elapsed() < 10000)
            QThread::msleep(100);
        std::optional<Broken> stuck;
        answer_dialogs({}, &stuck);
        if (stuck)
            return stuck;
    }

    // The road: the single download's or the job's media type and titles,
    // none on disk; a fresh multi window for a job; the wanted window when
    // a command needs it.
    QString media;
    QString cover_item;
    QStringList titles;
    // The first media type with titles enough off disk, else the one with
    // the most.
    for (const MediaTitles& m : meeting_titles()) {
        const QStringList t = titles_off_disk(m.media, job ? 4 : 2);
        if (t.size() > titles.size() && titles.size() < (job ? 4 : 2)) {
            titles = t;
            media = m.media;
            cover_item = m.cover_item;
        }
    }
    if (running != "catalogue" && titles.size() < (job ? 3 : 2)) {
        say("  (every cover of the meeting is on disk already: nothing to hold)");
        return std::nullopt;
    }
    // The last title is the side pane button's other title.
    const QString other_title = titles.isEmpty() ? QString() : titles.takeLast();
    QStringList road;
    if (running != "catalogue") {
        // The image editor takes the Cover Templates menu off the bar.
        road << "walk: off mnu_view_imgtool";
        for (const QString& mode : {"mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_multiupload"})
            road << "walk: off " + QString(mode);
        road << "walk: on mnu_view_download"
             << "do: choose cmb_type " + media << "do: choose cmb_letter Complete List"
             << "walk: on " + cover_item;
    }
    const bool wants_needed = std::any_of(meeting->commands.cbegin(), meeting->commands.cend(), [](const QString& c) {
        return c == QLatin1String("compare") || c == QLatin1String("close-wanted");
    });
    if (wants_needed) {
        road << "walk: window Covers Needed | do: menu mnu_tool_cneeded"
             << "do: needed type txt_needed " + other_title << "do: press frm_needed/cmd_add"
             << "do: answer-message OK";
        // A list without its file is saved into the home by its Compare
        // (with the real dialogs; the scripted one is cancelled).
        if (meeting->commands.contains("compare"))
            road << "do: press frm_needed/cmd_compare"
                 << "do: answer-file-dialog " + m_root + "/home/wanted.zcn";
    }
    if (!road.isEmpty()) {
        m_out_of_reach.clear();
        if (!carry_out(road, {}))
            return gone("on the way to the meeting");
        if (!m_out_of_reach.isEmpty()) {
            say("  (" + m_out_of_reach + " is out of reach: no meeting)");
            return std::nullopt;
        }
        std::optional<Broken> stuck;
        answer_dialogs({"OK", "Yes"}, &stuck);
        if (stuck)
            return stuck;
    }
    if (job) {
        // A fresh list: the multi window closed (which ends its modes) and
        // the job's mode switched on again.
        if (!command({"do: close-window Multi"}))
            return gone("on the way to the meeting");
        m_out_of_reach.clear();
        if (!carry_out({"walk: on " + own_mode}, {}))
            return gone("on the way to the meeting");
        if (!m_out_of_reach.isEmpty()) {
            say("  (" + m_out_of_reach + " is out of reach: no meeting)");
            return std::nullopt;
        }
        // Scripted answers that no box took would answer the job's
        // question: the empty list's box takes them first.
        for (int i = 0; i < 6 && !m_real && m_stale_answers > 0; ++i) {
            const int before = m_stale_answers;
            if (!command({"do: press frm_multi/cmd_print"}))
                return gone("on the way to the meeting");
            if (m_stale_answers >= before)
                break;
        }
        // A row done before the one held: a cover on disk goes first.
        if (meeting->commands.contains("remove-row done"))
            for (const MediaTitles& m : meeting_titles())
                for (const QString& t : m.titles)
                    if (m.media == media && on_disk(t, media) && !titles.contains(t)) {
                        titles.prepend(t);
                        break;
                    }
        QStringList adding;
        for (const QString& t : std::as_const(titles))
            adding << "do: click lst_covers " + t << "do: press cmd_download";
        if (!command(adding))
            return gone("on the way to the meeting");
    }
    // The road is checked as a step of its own.
    {
        Observation now;
        if (!observe(now, 0))
            return gone("on the way to the meeting");
        Action road_action;
        road_action.name = "road";
        road_action.allow =
            allow_silent | allow_window_close | allow_asset_replace | allow_type_windows | allow_cover_hide;
        // The wanted list the road saves for Compare, over the one saved
        // before (the user says Yes to replacing it).
        if (meeting->commands.contains("compare"))
            road_action.allow |= allow_file_change;
        for (const Broken& b : check_step(road_action, m_last, now))
            m_side_broken.push_back(b);
        m_last = now;
    }

    // What shows before the ask.
    r.windows_before = m_last.windows;
    QStringList checked = checked_items();
    r.type_before = cover_type_ticked(checked);
    // The cover window the program works on: the active one, or the one
    // last made active while another window (the multi window, the wanted
    // window) is in front.
    QString active_before = active_child();
    if (!is_cover_window(active_before)) {
        static const QRegularExpression activated(R"(^status: (.*) is Active form$)");
        for (qsizetype l = m_log.size() - 1; l >= 0; --l)
            if (const QRegularExpressionMatch m = activated.match(m_log[l]);
                m.hasMatch() && is_cover_window(m.captured(1).section(" - ", 0, 0))) {
                active_before = m.captured(1).section(" - ", 0, 0);
                break;
            }
    }
    CoverShot shot_before;
    if (auto b = unobstructed_shot(shot_before))
        return b;
    const int pages_before = printed_pages(m_root + "/pdf");
    const QStringList history_before = printed_history();
    if (job) {
        r.job_kind = running == "job-download" ? "download" : "print";
        r.job_titles = row_titles(multi_rows());
        for (const QString& t : std::as_const(r.job_titles))
            if (on_disk(t, media))
                r.on_disk << t;
        // An empty cover window, active at the start, may become the job's.
        if (is_cover_window(active_before) && m_last.windows.contains(active_before))
            r.job_window = active_before;
    }
    const QList<int> requests_from = stand_in_request_counts();

    // The request held, then asked for. Let go, the stand-in answers
    // normally: what was held arrives, and so does what the commands asked
    // for, so that where it goes shows.
    set_faults("hold");
    read_log();
    const int ask_line = static_cast<int>(m_log.size());
    QStringList ask;
    QString held_title;
    if (running == "catalogue") {
        ask << "do: menu mnu_file_update";
    } else if (running == "single") {
        held_title = titles.value(0);
        r.title = held_title;
        ask << "do: click lst_covers " + held_title << "do: press cmd_download";
    } else {
        if (!m_real)
            ask << "message: OK";
        ask << "do: press frm_multi/cmd_print";
    }
    if (!command(ask)) {
        set_faults("normal");
        return gone("after the meeting's ask");
    }
    {
        std::optional<Broken> stuck;
        answer_dialogs({"OK"}, &stuck);
        if (stuck) {
            set_faults("normal");
            return stuck;
        }
    }
    if (running == "single")
        r.named_window = active_child();
    // The request reaches the stand-in and waits there.
    {
        QElapsedTimer t;
        t.start();
        while (!r.held && t.elapsed() < 15000 && jacketeer_pid() != 0) {
            const QStringList since = stand_in_requests_since(requests_from);
            if (running == "catalogue")
                r.held =
                    std::any_of(since.cbegin(), since.cend(), [](const QString& l) { return l.contains("clist.txt"); });
            else if (running == "single")
                r.held = requested(held_title, since);
            else
                r.held = std::any_of(r.job_titles.cbegin(), r.job_titles.cend(),
                                     [&](const QString& title) { return requested(title, since); });
            read_log();
            if (job && !r.job_started)
                r.job_started = m_log.mid(ask_line).contains("status: Working through the job list...");
            if (!r.held)
                QThread::msleep(50);
        }
        read_log();
        if (job)
            r.job_started = m_log.mid(ask_line).contains("status: Working through the job list...");
    }
    say(r.held ? QString("  (the %1 is held at the stand-in)").arg(running)
               : QString("  (the %1 never reached the stand-in: no meeting)").arg(running));

    // The commands, each as the user gives it.
    bool ended = false;
    QStringList rows_seen;
    if (r.held) {
        for (const QString& command_text : meeting->commands) {
            MeetingCommand mc;
            mc.command = command_text;
            mc.checked_before = checked_items();
            const QString verb = command_text.section(' ', 0, 0);
            const QString word = command_text.section(' ', 1);
            read_log();
            const int from = static_cast<int>(m_log.size());
            QStringList lines;
            QStringList preferred = {"OK"};
            QStringList rows_before;
            if (verb == "template") {
                mc.given = reachable_from_menu_bar(word);
                lines << "do: menu " + word;
            } else if (verb == "media") {
                lines << "do: choose cmb_type " + word;
            } else if (verb == "on" || verb == "off") {
                std::optional<MenuItem> item;
                if (!read_menu_item(word, &item))
                    return gone("during the meeting");
                mc.given = chooses_item(item, verb == "on");
                lines << "do: menu " + word;
            } else if (verb == "options") {
                lines << "do: menu mnu_tool_options"
                      << "do: on-modal tab 0"
                      << "do: on-modal check " + word << "do: on-modal press cmd_save 1";
            } else if (verb == "side-button") {
                lines << "do: click lst_covers " + other_title << "do: press cmd_download";
            } else if (verb == "remove-row") {
                rows_before = multi_rows();
                // "done": the first row, done already when a cover on disk
                // could go first.
                mc.given = !rows_before.isEmpty() && command({"do: window-menu Multi"}) &&
                           double_click_row(word == "done" ? 1 : word.toInt());
            } else if (verb == "open-list") {
                const QStringList lists = saved_lists();
                const QString file = lists.isEmpty()
                                         ? m_root + "/stand-in/content/jacketeersoft/dvd/Harbor_Lights_full.jpg"
                                         : lists.first();
                lines << "open: " + file << "do: menu mnu_file_open_cover"
                      << "do: answer-file-dialog " + file;
            } else if (verb == "save" || verb == "save-as") {
                lines << (verb == "save" ? "do: menu mnu_file_save" : "do: menu mnu_file_save_as")
                      << "do: answer-file-dialog " + m_root + "/home/meeting-" + verb;
                preferred = {"Yes", "OK"};
            } else if (verb == "compare") {
                lines << "walk: window Covers Needed | do: menu mnu_tool_cneeded"
                      << "do: needed tick chk_method 1"
                      << "do: press frm_needed/cmd_compare";
            } else if (verb == "print") {
                lines << "print_dialog: Test PDF"
                      << "do: menu mnu_file_print";
            } else if (verb == "print-all") {
                lines << "do: press frm_multi/cmd_print";
            } else if (verb == "update-list") {
                lines << "do: menu mnu_file_update";
            } else if (verb == "close-cover") {
                QString name = r.named_window;
                if (!is_cover_window(name))
                    name = active_child();
                QString caption;
                Observation o;
                if (!observe(o, static_cast<int>(m_log.size())))
                    return gone("during the meeting");
                for (const QString& w : std::as_const(o.windows))
                    if (w.section(" - ", 0, 0) == name ||
                        (caption.isEmpty() && is_cover_window(w.section(" - ", 0, 0))))
                        caption = w;
                mc.given = !caption.isEmpty();
                lines << "message: No"
                      << "do: close-window " + caption << "do: answer-message No";
                preferred = {"No", "OK"};
            } else if (verb == "close-multi") {
                lines << "do: close-window Multi";
            } else if (verb == "close-wanted") {
                lines << "message: No"
                      << "do: close-window Covers Needed"
                      << "do: answer-message No";
                preferred = {"No", "OK"};
            } else if (verb == "exit" || verb == "freshen") {
                lines << "message: No"
                      << "message: No"
                      << "message: No"
                      << "message: No" << (verb == "exit" ? "do: menu mnu_file_exit" : "do: menu mnu_help_freshen")
                      << "do: answer-message No"
                      << "do: answer-message No"
                      << "do: answer-message No"
                      << "do: answer-message No";
            }
            say("  meeting: " + command_text + (mc.given ? QString() : QString(" (not given)")));
            if (verb == "exit" || verb == "freshen") {
                append(lines);
                if (!wait_leaving({"No", "OK"}))
                    return Broken{"exit-hang", "jacketeer did not end after " + command_text + " in a meeting"};
                ended = true;
                read_log();
                mc.lines = m_log.mid(from);
                r.commands << mc;
                break;
            }
            if (mc.given && verb != "remove-row") {
                if (!carry_out(lines, {}))
                    return gone("during the meeting");
                std::optional<Broken> stuck;
                answer_dialogs(preferred, &stuck);
                if (stuck)
                    return stuck;
            }
            if (verb == "remove-row" && mc.given) {
                const QStringList rows_after = multi_rows();
                QStringList left = row_titles(rows_after);
                for (const QString& t : row_titles(rows_before))
                    if (!left.removeOne(t))
                        r.removed << t;
            }
            mc.checked_after = checked_items();
            read_log();
            for (int l = from; l < m_log.size(); ++l) {
                if (is_seen_line(m_log[l]) || m_log[l].startsWith("log: "))
                    mc.lines << m_log[l];
                // A script verb that could not act (a button hidden or
                // disabled, no such window): the user could not give it.
                if (m_log[l].startsWith("do: "))
                    mc.given = false;
            }
            r.commands << mc;
            if (jacketeer_pid() == 0)
                return Broken{"crash", "jacketeer ended during the meeting (" + command_text + ")"};
        }
        if (job && !ended)
            rows_seen = multi_rows();
    }

    // Once jacketeer has ended, no Varevu of its run may go on: looked at
    // while the request is still held, then let go.
    r.program_ended = ended;
    if (ended)
        r.varevu_left = varevu_outliving(3000);
    set_faults("normal");

    // What ran ends: the download or the list arrives or fails, the job
    // tells its summary (its boxes answered as they come), or it shows
    // nothing new with no Varevu of its own at work.
    if (!ended) {
        QElapsedTimer t;
        t.start();
        QElapsedTimer quiet;
        quiet.start();
        qsizetype heard = m_log.size();
        qsizetype prompts = 0;
        while (t.elapsed() < 45000 && jacketeer_pid() != 0) {
            read_log();
            const QStringList since = m_log.mid(ask_line);
            if (running == "single" && download_end(held_title, since) != DownloadEnd::pending)
                break;
            if (running == "catalogue" && download_end("cover list", since) != DownloadEnd::pending)
                break;
            if (job && (!r.job_started || job_end(since).kind != JobEnd::Kind::none))
                break;
            const qsizetype prompts_now = since.filter(QRegularExpression("^prompt: ")).size();
            if (m_real && prompts_now != prompts) {
                prompts = prompts_now;
                // A box of the job holds it until it is answered; its rows
                // as they were first.
                if (const QStringList rows = multi_rows(); !rows.isEmpty())
                    rows_seen = rows;
                std::optional<Broken> stuck;
                answer_dialogs({"OK"}, &stuck);
                if (stuck)
                    return stuck;
            }
            if (m_log.size() != heard) {
                heard = m_log.size();
                quiet.restart();
            }
            bool varevu = false;
            for (int pid : program_pids())
                varevu = varevu || exe_of(pid).endsWith("/varevu");
            if (varevu)
                quiet.restart();
            // Between rows the poll takes a second to read an answer; a job
            // whose transfer was cancelled and that asks for nothing more
            // has stopped.
            const bool cancelled = job && since.filter("Download cancelled").size() > 0;
            if (quiet.elapsed() > (cancelled ? 1500 : 4000))
                break;
            QThread::msleep(100);
        }
        if (job)
            if (const QStringList rows = multi_rows(); !rows.isEmpty())
                rows_seen = rows;
        std::optional<Broken> stuck;
        answer_dialogs({"OK"}, &stuck);
        if (stuck)
            return stuck;
    }
    read_log();
    for (int l = ask_line; l < m_log.size(); ++l)
        if (is_seen_line(m_log[l]) || m_log[l].startsWith("log: "))
            r.lines << m_log[l];
    r.answered = m_answered;
    for (const QString& text : std::as_const(m_answered))
        r.lines << "prompt: " + text.section(": ", 1);
    r.requests = stand_in_requests_since(requests_from);
    r.rows_end = rows_seen;
    r.new_pages = printed_pages(m_root + "/pdf") - pages_before;
    QStringList history = printed_history();
    for (const QString& l : history_before)
        history.removeOne(l);
    r.printed_titles = history;

    if (ended) {
        // A Freshen the meeting started is closed (it follows the script
        // from after its command), then jacketeer starts again.
        append({"do: close"});
        QElapsedTimer t;
        t.start();
        while (!program_pids().isEmpty() && t.elapsed() < 10000)
            QThread::msleep(100);
        for (int pid : program_pids())
            if (exe_of(pid).endsWith("/freshen"))
                ::kill(pid, SIGKILL);
        if (auto b = check_clean_end())
            return b;
        if (m_script_run)
            m_script_run->waitForFinished(60000);
        QString why;
        m_want_real = true;
        if (!start_program({}, true, &why, m_want_real))
            return Broken{"start-failed", why};
    } else {
        Observation now;
        if (!observe(now, static_cast<int>(m_log.size())))
            return gone("after the meeting");
        r.windows_after = now.windows;
        r.assets_after = now.assets;
        r.type_after = cover_type_ticked(checked_items());
        CoverShot shot_after;
        if (auto b = unobstructed_shot(shot_after))
            return b;
        QMap<QString, PicturePair> pictures;
        for (auto it = shot_before.shown.cbegin(); it != shot_before.shown.cend(); ++it) {
            if (!shot_after.shown.contains(it.key()))
                continue;
            // A cover window lays its picture out from its corner, whatever
            // its size: the part shown both times is compared.
            const QRect frame_before = shot_before.surface.value(it.key());
            const QRect frame_after = shot_after.surface.value(it.key());
            const QRect common = it->intersected(shot_after.shown.value(it.key()));
            if (common.width() < 20 || common.height() < 20)
                continue;
            pictures.insert(it.key(), {shot_before.screen.copy(common.translated(frame_before.topLeft())),
                                       shot_after.screen.copy(common.translated(frame_after.topLeft()))});
        }
        const QStringList exempt = acted_on_windows(r, active_before);
        for (const Broken& b : pictures_changed(pictures, exempt))
            m_side_broken.push_back(b);
        // What changed is kept in the walk's folder, to be looked at.
        if (!pictures_changed(pictures, exempt).empty())
            for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
                const QString base = QString("%1/walk/step-%2-%3-").arg(m_root).arg(index).arg(it.key());
                it->before.save(base + "before.png");
                it->after.save(base + "after.png");
            }
    }
    for (const Broken& b : check_meeting(r))
        m_side_broken.push_back(b);
    return std::nullopt;
}

std::optional<Broken> Session::list_check()
{
    const QStringList rows = multi_rows();
    if (rows.isEmpty())
        return std::nullopt;
    // Rows a job has worked on may stay shown after it: only a list whose
    // rows all wait is compared.
    for (const QString& row : rows) {
        const QString status = row.section(": ", -1);
        if (status == QLatin1String("Printed") || status == QLatin1String("Loaded") ||
            status == QLatin1String("Downloaded"))
            return std::nullopt;
    }
    read_log();
    if (job_running(m_log))
        return std::nullopt;
    const int from = static_cast<int>(m_log.size());
    m_answered.clear();
    // The job's question is answered Cancel: by the script's answer, or in
    // the real box.
    if (!command(m_real ? QStringList{"do: press frm_multi/cmd_print"}
                        : QStringList{"message: Cancel", "do: press frm_multi/cmd_print"}))
        return jacketeer_pid() == 0 ? Broken{"crash", "jacketeer ended at Print All"}
                                    : Broken{"no-answer", "the program did not answer Print All"};
    std::optional<Broken> stuck;
    answer_dialogs({"Cancel"}, &stuck);
    if (stuck)
        return stuck;
    read_log();
    QStringList seen = m_log.mid(from);
    seen += m_answered;
    // What the check itself showed is no news of the next step.
    m_observed_end = static_cast<int>(m_log.size());
    const std::optional<int> counted = job_question_rows(seen);
    say(QString("  (the multi window shows %1 row(s); its Print All counts %2)")
            .arg(rows.size())
            .arg(counted ? QString::number(*counted) : QString("nothing")));
    return list_differs(rows, counted);
}

std::optional<Broken> Session::preview_step(const Step& step, int index)
{
    const auto gone = [this](const QString& where) {
        return jacketeer_pid() == 0 ? Broken{"crash", "jacketeer ended " + where}
                                    : Broken{"no-answer", "the program did not answer " + where};
    };
    // A cover to preview: a picture dropped on the active cover window when
    // it shows none (a new one opened when none is active).
    {
        QString name = active_child();
        if (!is_cover_window(name) || name == QLatin1String("Muliti-Print")) {
            if (!command({"do: menu mnu_file_new_cover"}))
                return gone("on the way to the preview");
            name = active_child();
        }
        Observation o;
        if (!observe(o, static_cast<int>(m_log.size())))
            return gone("on the way to the preview");
        // An empty cover window's caption is its name alone.
        if (is_cover_window(name) && o.windows.contains(name)) {
            const QString picture = m_root + "/stand-in/content/jacketeersoft/dvd/Blue_Summit_full.jpg";
            if (!command({"do: drop " + picture}))
                return gone("on the way to the preview");
            std::optional<Broken> stuck;
            answer_dialogs({"OK"}, &stuck);
            if (stuck)
                return stuck;
            say("  (a picture dropped on \"" + name + "\")");
        }
    }
    if (step.parameter.startsWith("other ")) {
        const QString item = step.parameter.section(' ', 1);
        const QString first = active_child();
        Observation o;
        if (!observe(o, static_cast<int>(m_log.size())))
            return gone("on the way to the preview");
        QString caption;
        for (const QString& w : std::as_const(o.windows))
            if (w.section(" - ", 0, 0) == first)
                caption = w;
        if (!is_cover_window(first) || first == QLatin1String("Muliti-Print") || caption.isEmpty()) {
            say("  (no cover window is active: no other window beside it)");
        } else {
            // Cover Templates is on the menu bar outside the Download
            // Module: the user switches that off to reach it.
            if (!reachable_from_menu_bar(item) && !carry_out({"walk: off mnu_view_download"}, {}))
                return gone("on the way to the preview");
            if (!reachable_from_menu_bar(item)) {
                say("  (" + item + " is out of reach: no other window beside it)");
            } else {
                if (!command({"do: menu mnu_file_new_cover", "do: menu " + item, "do: window-menu " + caption}))
                    return gone("on the way to the preview");
                say("  (a new cover window laid out by " + item + ", then \"" + caption + "\" brought forward)");
            }
        }
    }
    // The preview draws the active window; the print prints every open one.
    QString previewed_title;
    {
        const QString name = active_child();
        Observation o;
        if (!observe(o, static_cast<int>(m_log.size())))
            return gone("on the way to the preview");
        for (const QString& w : std::as_const(o.windows))
            if (w.section(" - ", 0, 0) == name)
                previewed_title = w.section(" - ", 1);
    }
    const QString shot = QString("%1/walk/preview-%2.png").arg(m_root).arg(index);
    QFile::remove(shot);
    int first = 0;
    if (!command({"do: preview " + shot}, &first))
        return gone("with the print preview");
    QString reported;
    for (int i = first; i < m_log.size(); ++i)
        if (m_log[i].startsWith("preview: papers="))
            reported = m_log[i];
    std::optional<Broken> stuck;
    answer_dialogs({}, &stuck);
    if (stuck)
        return stuck;
    const QImage previewed(shot);
    if (reported.isEmpty() || previewed.isNull()) {
        say("  (no preview showed: nothing to compare)");
        return std::nullopt;
    }
    const int pages_before = printed_pages(m_root + "/pdf");
    int print_from = 0;
    if (!command({"print_dialog: Test PDF", "do: menu mnu_file_print"}, &print_from))
        return gone("with the print");
    answer_dialogs({"OK"}, &stuck);
    if (stuck)
        return stuck;
    // The page is written by the print system in its own time; a print
    // refused or failed says so.
    QElapsedTimer waited;
    waited.start();
    const auto said_no = [&] {
        read_log();
        for (int i = print_from; i < m_log.size(); ++i)
            if (is_seen_line(m_log[i]) &&
                (m_log[i].contains("refused") || m_log[i].contains("not printed") || m_log[i].contains("failed")))
                return true;
        return false;
    };
    while (printed_pages(m_root + "/pdf") <= pages_before && waited.elapsed() < 15000 && !said_no())
        QThread::msleep(100);
    if (printed_pages(m_root + "/pdf") <= pages_before) {
        say("  (nothing printed: the preview is not compared)");
        return std::nullopt;
    }
    // The previewed window's own page: it may print after other windows'.
    const auto previewed_page = [&] {
        read_log();
        const QString file = printed_file_of(m_log, print_from, previewed_title);
        return QFileInfo::exists(file) ? file : QString();
    };
    while (!previewed_title.isEmpty() && previewed_page().isEmpty() && waited.elapsed() < 15000 && !said_no())
        QThread::msleep(100);
    QString pdf = previewed_page();
    if (pdf.isEmpty()) {
        const QFileInfoList pdfs = QDir(m_root + "/pdf").entryInfoList({"*.pdf"}, QDir::Files, QDir::Time);
        if (pdfs.isEmpty())
            return std::nullopt;
        pdf = pdfs.first().absoluteFilePath();
    }
    const std::optional<PdfInfo> info = pdf_info(pdf);
    const QString page_file = QString("%1/walk/printed-%2.png").arg(m_root).arg(index);
    const QImage page = pdf_page_image(pdf, info ? info->pages : 1, 30, page_file);
    if (page.isNull())
        return std::nullopt;
    const InkBox shown = preview_ink(previewed, preview_sheet(reported));
    const InkBox printed = page_ink(page);
    say(QString("  (the preview's cover: %1 x %2 of its sheet; the printed one: %3 x %4 of the page)")
            .arg(shown.width, 0, 'f', 2)
            .arg(shown.height, 0, 'f', 2)
            .arg(printed.width, 0, 'f', 2)
            .arg(printed.height, 0, 'f', 2));
    if (auto b = preview_differs(shown, printed))
        m_side_broken.push_back(*b);
    else {
        QFile::remove(shot);
        QFile::remove(page_file);
    }
    return std::nullopt;
}

}  // namespace walk
