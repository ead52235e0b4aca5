#include "walk/walk_session.h"

#include "support/pdf_tools.h"
#include "support/temp_root.h"
#include "support/user_install.h"
#include "support/x_hand.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace walk {
namespace {

constexpr int k_poll_ms = 25;

QString readlink_exe(int pid)
{
    return QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget();
}

// "NAME X Y W H [MORE...]" after "target: ": NAME may hold blanks (window
// titles), the numbers are the last words.
std::optional<std::pair<QString, QList<int>>> split_target(const QString& text, int numbers)
{
    QStringList words = text.split(' ');
    if (words.size() < numbers + 1)
        return std::nullopt;
    QList<int> values;
    for (qsizetype i = words.size() - numbers; i < words.size(); ++i) {
        bool ok = false;
        values << words[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return std::make_pair(words.mid(0, words.size() - numbers).join(' '), values);
}

// The installation of the walk that runs now (its programs are the walk's).
std::mutex g_current_mutex;
QString g_current_data;

QList<int> programs_below(const QString& data)
{
    QList<int> pids;
    if (data.isEmpty())
        return pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (number && readlink_exe(pid).startsWith(data))
            pids << pid;
    }
    return pids;
}

}  // namespace

QList<int> running_walk_programs()
{
    QString data;
    {
        std::lock_guard<std::mutex> lock(g_current_mutex);
        data = g_current_data;
    }
    return programs_below(data);
}

QMap<QString, FileFacts> user_files(const QString& root)
{
    QMap<QString, FileFacts> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = base.relativeFilePath(path);
        if (!is_user_file(relative))
            continue;
        QFile f(path);
        FileFacts facts;
        facts.size = QFileInfo(path).size();
        if (f.open(QIODevice::ReadOnly))
            facts.digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
        files.insert(relative, facts);
    }
    return files;
}

int printed_pages(const QString& pdf_dir)
{
    static QMap<QString, int> known;  // path and size -> pages
    int pages = 0;
    for (const QFileInfo& f : QDir(pdf_dir).entryInfoList({"*.pdf"}, QDir::Files)) {
        const QString key = f.absoluteFilePath() + "@" + QString::number(f.size());
        if (!known.contains(key)) {
            const std::optional<PdfInfo> info = pdf_info(f.absoluteFilePath());
            known.insert(key, info ? info->pages : 1);
        }
        pages += known.value(key);
    }
    return pages;
}

int printed_history_lines(const QString& root)
{
    int lines = 0;
    QDirIterator it(root + "/data", {"printed.hst", "Printed.hst", "PRINTED.HST"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            lines += static_cast<int>(f.readAll().count('\n'));
    }
    return lines;
}

QStringList part_files(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (name.startsWith('.') && name.contains(".jk-part-") && !path.contains("/stand-in/"))
            found << path;
    }
    return found;
}

Session::Session(WalkOptions options) : m_options(std::move(options))
{
    m_clock.start();
}

Session::~Session()
{
    stop_everything();
}

void Session::say(const QString& text) const
{
    if (m_options.verbose)
        std::fprintf(stderr, "walk: %s\n", qPrintable(text));
}

bool Session::prepare(QString* why)
{
    static int walk_number = 0;
    m_root =
        QString("%1/walk-%2-%3").arg(m_options.work_dir).arg(QCoreApplication::applicationPid()).arg(++walk_number);
    QDir(m_root).removeRecursively();
    QDir().mkpath(m_root + "/walk");
    QDir().mkpath(m_root + "/pdf");
    m_program_dir = m_root + "/data/Tessaly/Jacketeer";
    {
        std::lock_guard<std::mutex> lock(g_current_mutex);
        g_current_data = m_root + "/data/";
    }
    const QString installed = install_build(m_root, m_env);
    // The root is the session's runtime folder too: the user's own.
    QFile::setPermissions(m_root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!installed.isEmpty()) {
        *why = "the installation failed: " + installed;
        return false;
    }
    // The walker's own wiring, none of it in the user's folders: the
    // stand-in's copy and its faults file, the PDF printer, the display,
    // the followed script.
    m_env.insert("JACKETEER_STAND_IN", m_root + "/stand-in");
    m_env.insert("JACKETEER_STAND_IN_FAULTS", m_root + "/walk/faults.txt");
    m_env.insert("JACKETEER_PRINTERS", "Test PDF");
    m_env.insert("JACKETEER_PDF_DIR", m_root + "/pdf");
    m_env.insert("JACKETEER_FATAL_GUARDS", "1");
    m_env.insert("JACKETEER_TEST_FOLLOW", "1");
    m_env.insert("QT_QPA_PLATFORM", "xcb");
    m_env.insert("DISPLAY", m_options.display);
    m_env.insert("JACKETEER_JRELEASE", built_program("jrelease"));
    set_faults("normal");
    m_hand = std::make_unique<XHand>(m_options.display);
    return true;
}

void Session::set_faults(const QString& mode)
{
    m_fault = mode;
    if (mode != QLatin1String("normal"))
        for (PendingDownload& d : m_pending)
            d.faulted = true;
    QFile f(m_root + "/walk/faults.txt.new");
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (mode != "normal")
            f.write((mode + "\n").toUtf8());
        f.close();
        QFile::remove(m_root + "/walk/faults.txt");
        f.rename(m_root + "/walk/faults.txt");
    }
}

bool Session::start_program(const QStringList& arguments, bool wait_ready, QString* why, bool real)
{
    ++m_start;
    m_real = real;
    m_script_path = QString("%1/walk/script-%2.txt").arg(m_root).arg(m_start);
    m_log_path = QString("%1/walk/log-%2.txt").arg(m_root).arg(m_start);
    QFile(m_script_path).open(QIODevice::WriteOnly | QIODevice::Truncate);
    QFile(m_log_path).open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_log.clear();
    m_log_offset = 0;
    m_stale_answers = 0;
    m_pending.clear();
    m_block.reset();
    m_selection = {};
    // The clipboard went with the run that copied: the walk's display has
    // no clipboard manager to keep it, so the next run pastes nothing.
    m_copied = {};
    m_move_tool = false;
    m_needed_box.clear();
    QProcessEnvironment env = m_env;
    if (real)
        env.insert("JACKETEER_REAL_DIALOGS", "1");
    env.insert("JACKETEER_TEST_SCRIPT", m_script_path);
    env.insert("JACKETEER_TEST_LOG", m_log_path);
    m_script_run = std::make_unique<QProcess>();
    m_script_run->setProcessEnvironment(env);
    m_script_run->setProcessChannelMode(QProcess::MergedChannels);
    m_script_run->setStandardOutputFile(QString("%1/walk/run-%2.out").arg(m_root).arg(m_start));
    m_script_run->start(
        "bash", QStringList{QString(JK_SOURCE_DIR) + "/scripts/run-with-stand-in.sh", m_program_dir} + arguments);
    if (!m_script_run->waitForStarted(10000)) {
        *why = "the stand-in script did not start";
        return false;
    }
    if (!wait_ready)
        return true;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        read_log();
        bool asked = false;
        for (const QString& line : m_log) {
            if (line.startsWith("ready: "))
                return true;
            // Its own end before it was ready (the stand-in script may wait
            // on for a Freshen meanwhile).
            if (line.startsWith("exit: ")) {
                *why = "jacketeer ended before it was ready (" + line + ")";
                return false;
            }
            // A question of the start-up waits in a real dialog; the
            // script's commands run only once the start-up is done.
            asked = asked || line.startsWith("prompt: ") || line.startsWith("input: ");
        }
        if (real && asked && t.elapsed() > 4000) {
            say("  (the start-up asks in a real dialog before the script runs: started again with the scripted ones)");
            stop_everything();
            return start_program(arguments, wait_ready, why, false);
        }
        if (m_script_run->state() == QProcess::NotRunning) {
            *why = "jacketeer ended before it was ready";
            return false;
        }
        QThread::msleep(k_poll_ms);
    }
    *why = "jacketeer was not ready within two minutes";
    return false;
}

QList<int> Session::program_pids() const
{
    return programs_below(m_root + "/data/");
}

int Session::jacketeer_pid() const
{
    for (int pid : program_pids())
        if (readlink_exe(pid) == m_program_dir + "/jacketeer")
            return pid;
    return 0;
}

bool Session::wait_leaving(const QStringList& answers)
{
    if (wait_program_end(m_real ? 8000 : m_options.answer_ms))
        return true;
    if (!m_real)
        return false;
    std::optional<Broken> ignored;
    answer_dialogs(answers, &ignored, true);
    return wait_program_end(m_options.answer_ms);
}

bool Session::wait_program_end(int ms)
{
    if (!m_script_run)
        return true;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (jacketeer_pid() == 0)
            return true;
        QThread::msleep(k_poll_ms);
    }
    return false;
}

bool Session::stop_everything()
{
    // Only what this walk started: jacketeer and its companions (programs
    // of this walk's own installation), then the stand-in script, which
    // ends its stand-ins.
    for (int round = 0; round < 2; ++round) {
        for (int pid : program_pids())
            ::kill(pid, round == 0 ? SIGTERM : SIGKILL);
        if (!program_pids().isEmpty())
            QThread::msleep(500);
    }
    if (m_script_run) {
        if (m_script_run->state() != QProcess::NotRunning) {
            m_script_run->terminate();
            if (!m_script_run->waitForFinished(15000)) {
                m_script_run->kill();
                m_script_run->waitForFinished(5000);
            }
        }
        m_script_run.reset();
    }
    return true;
}

void Session::append(const QStringList& lines)
{
    QFile f(m_script_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    m_needed_box = needed_box_after(m_needed_box, lines);
    m_batch_chosen = m_batch_chosen || chooses_batch_mode(lines);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8() + "\n";
        m_stale_answers += line.startsWith("message: ");
    }
    f.write(bytes);
}

void Session::read_log()
{
    QFile f(m_log_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    f.seek(m_log_offset);
    const QByteArray more = f.readAll();
    const qsizetype end = more.lastIndexOf('\n');
    if (end < 0)
        return;
    m_log_offset += end + 1;
    for (const QByteArray& line : more.left(end).split('\n')) {
        m_log << QString::fromUtf8(line);
        // A scripted box took the first answer written for it, if any.
        if (line.startsWith("answer: ") && m_stale_answers > 0)
            --m_stale_answers;
    }
}

bool Session::command(const QStringList& lines, int* first_line)
{
    read_log();
    if (first_line)
        *first_line = static_cast<int>(m_log.size());
    const QString mark = QString("m%1").arg(++m_mark);
    append(lines + QStringList{"do: mark " + mark});
    QElapsedTimer t;
    t.start();
    int from = static_cast<int>(m_log.size());
    while (t.elapsed() < m_options.answer_ms) {
        read_log();
        for (int i = from; i < m_log.size(); ++i)
            if (m_log[i] == "mark: " + mark)
                return true;
        from = static_cast<int>(m_log.size());
        if (jacketeer_pid() == 0)
            return false;
        QThread::msleep(k_poll_ms);
    }
    return false;
}

bool Session::observe(Observation& o, int since_line)
{
    int first = 0;
    const QString shot = m_root + "/walk/screen.bmp";
    QFile::remove(shot);
    if (!command({"do: report windows", "do: report assets", "do: report menus", "do: report state", "do: report count",
                  "do: report section", "do: report panes", "do: report targets", "do: grab " + shot},
                 &first))
        return false;
    o = Observation{};
    {
        const QImage image(shot);
        if (!image.isNull())
            o.screen = QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                                QCryptographicHash::Md5);
    }
    for (int i = since_line; i < first && i < m_log.size(); ++i)
        note_step_line(o, m_log[i]);
    for (int i = first; i < m_log.size(); ++i) {
        const QString& line = m_log[i];
        if (line.startsWith("windows: "))
            o.windows = line.mid(9).split(" | ", Qt::SkipEmptyParts);
        else if (line.startsWith("assets: "))
            o.assets = line.mid(8).split(" | ", Qt::SkipEmptyParts);
        else if (line.startsWith("menus: "))
            o.menus = line.mid(7).split(' ', Qt::SkipEmptyParts);
        else if (line.startsWith("state: "))
            o.state = line.mid(7);
        else if (line.startsWith("count: ")) {
            o.count_read = true;
            o.count_shown = line.endsWith(" | shown");
        } else if (line.startsWith("section: "))
            // The search box stands in the section box's place while search
            // results are listed: either is the pane's section control.
            o.section_shown = !line.mid(9).trimmed().isEmpty();
        else if (line.startsWith("panes: "))
            o.panes = line.mid(7);
        else if (line.startsWith("target: widget:"))
            o.controls << line.mid(15).section(' ', 0, 0);
    }
    o.files = user_files(m_root);
    for (auto it = o.files.cbegin(); it != o.files.cend(); ++it)
        if (it.key().endsWith(".zcn")) {
            QFile f(m_root + "/" + it.key());
            if (f.open(QIODevice::ReadOnly))
                o.list_rows.insert(it.key(), static_cast<int>(f.readAll().count('\n')));
        }
    for (auto it = m_last.files.cbegin(); it != m_last.files.cend(); ++it)
        if (!o.files.contains(it.key()) && QFileInfo::exists(m_root + "/" + it.key() + ".bak")) {
            // Still the user's: it must come back (or stay set aside), so
            // it stays in the account until then.
            o.moved_aside << it.key();
            o.files.insert(it.key(), it.value());
        }
    o.pdf_pages = printed_pages(m_root + "/pdf");
    o.printed_lines = printed_history_lines(m_root);
    m_observed_end = static_cast<int>(m_log.size());
    return true;
}

Places Session::places() const
{
    return {m_root + "/stand-in", m_root + "/home"};
}

QStringList Session::saved_lists() const
{
    QStringList lists;
    for (const QString& name : QDir(m_root + "/home").entryList({"*.zpl"}, QDir::Files, QDir::Name))
        lists << m_root + "/home/" + name;
    return lists;
}

bool Session::carry_out(const QStringList& lines, const QString& title)
{
    QStringList batch;
    const auto flush = [&] {
        const bool ok = batch.isEmpty() || command(batch);
        batch.clear();
        return ok;
    };
    int asked_from = static_cast<int>(m_log.size());
    for (const QString& line : lines) {
        if (const std::optional<QString> item = view_menu_choice(line)) {
            if (!flush())
                return false;
            std::optional<MenuItem> found;
            if (!read_menu_item(*item, &found))
                return false;
            if (!in_reach(found)) {
                m_out_of_reach = *item;
                return true;
            }
        }
        if (line.startsWith("do: needed type ")) {
            // A user types into a box they see: one the window area cuts
            // off (its window pushed aside beyond the area's edge) cannot
            // be typed into, and the step is not taken.
            if (!flush())
                return false;
            const QString box = line.section(' ', 3, 3);
            if (!target("widget:" + box)) {
                m_out_of_reach = "the wanted window's box " + box;
                return true;
            }
        }
        if (!line.startsWith("walk: ")) {
            if (line.startsWith("do: press cmd_download"))
                asked_from = static_cast<int>(m_log.size());
            batch << line;
            if (line == QLatin1String("do: on-modal press cmd_save 1") && (!flush() || !close_refused_options()))
                return false;
            continue;
        }
        if (!flush())
            return false;
        const QString what = line.mid(6);
        if (what == QLatin1String("wait")) {
            // As a user waits for the cover before going on, a while: a
            // stand-in that holds its answers is not waited out.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < std::min(m_options.download_ms, 15000)) {
                read_log();
                if (download_end(title, m_log.mid(asked_from)) != DownloadEnd::pending)
                    break;
                // A press that asked for nothing (no button to press, a
                // question instead) is not waited for.
                bool asked_nothing = false;
                for (const QString& l : m_log.mid(asked_from))
                    asked_nothing = asked_nothing || l.startsWith("do: press") || l.startsWith("prompt: ");
                if (asked_nothing)
                    break;
                if (jacketeer_pid() == 0)
                    return false;
                QThread::msleep(100);
            }
        } else if (what.startsWith("on ") || what.startsWith("off ")) {
            // The item as a user finds it who opens its menu: one that is
            // hidden or disabled there cannot be chosen (and a hidden one
            // may keep its tick). A mode the step needs that cannot be
            // switched on ends the step's road; one that cannot be switched
            // off stays on, and the user goes on.
            const QString item = what.section(' ', 1);
            const bool want_on = what.startsWith("on ");
            std::optional<MenuItem> found;
            if (!read_menu_item(item, &found))
                return false;
            if (chooses_item(found, want_on)) {
                batch << "do: menu " + item;
            } else if (want_on && !in_reach(found) && (!found || !found->checked)) {
                m_out_of_reach = item;
                return true;
            }
        } else if (what.startsWith("window ")) {
            const QString caption = what.mid(7).section(" | ", 0, 0);
            int first = 0;
            if (!command({"do: report windows"}, &first))
                return false;
            bool shown = false;
            for (int i = first; i < m_log.size(); ++i)
                if (m_log[i].startsWith("windows: "))
                    for (const QString& w : m_log[i].mid(9).split(" | ", Qt::SkipEmptyParts))
                        shown = shown || w.startsWith(caption);
            if (!shown)
                batch << what.section(" | ", 1);
        }
        if (!flush())
            return false;
    }
    return flush();
}

bool Session::close_refused_options()
{
    // With the real dialogs the box that refused stands over the dialog:
    // answer_dialogs answers both after the step.
    if (m_real)
        return true;
    int first = 0;
    if (!command({"do: report state"}, &first))
        return false;
    QString modal;
    for (int i = first; i < m_log.size(); ++i)
        if (m_log[i].startsWith("state: "))
            modal = m_log[i].section(" | modal: ", 1).section(" | ", 0, 0);
    if (modal != QLatin1String("Options"))
        return true;
    say("  (the options were not saved: the dialog is closed with Cancel)");
    return command({"do: on-modal press cmd_save 0"});
}

bool Session::bring_forward(const Action& action, bool* moved)
{
    if (moved)
        *moved = false;
    const QString caption = step_window(action.lines);
    if (caption.isEmpty())
        return true;
    int first = 0;
    if (!command({"do: report windows", "do: report state"}, &first))
        return false;
    QStringList windows;
    QString state;
    for (int i = first; i < m_log.size(); ++i) {
        if (m_log[i].startsWith("windows: "))
            windows = m_log[i].mid(9).split(" | ", Qt::SkipEmptyParts);
        else if (m_log[i].startsWith("state: "))
            state = m_log[i];
    }
    if (window_reach(caption, windows, state) != Reach::behind)
        return true;
    if (moved)
        *moved = true;
    return command({"do: window-menu " + caption});
}

bool Session::read_menu_item(const QString& item, std::optional<MenuItem>* found)
{
    int first = 0;
    if (!command({"do: report items " + menu_of(item)}, &first))
        return false;
    found->reset();
    for (int i = first; i < m_log.size(); ++i)
        if (m_log[i].startsWith("items: "))
            *found = menu_item(m_log[i].mid(7), item);
    return true;
}

bool Session::reachable_from_menu_bar(const QString& item)
{
    int first = 0;
    if (!command({"do: report state", "do: report items " + menu_of(item)}, &first))
        return false;
    QStringList bar;
    std::optional<MenuItem> found;
    for (int i = first; i < m_log.size(); ++i) {
        if (m_log[i].startsWith("state: "))
            bar = menu_bar_of(m_log[i]);
        else if (m_log[i].startsWith("items: "))
            found = menu_item(m_log[i].mid(7), item);
    }
    return on_menu_bar(bar, item, found);
}

bool Session::press(const QString& button)
{
    int first = 0;
    return command({"do: press " + button}, &first) && press_taken(m_log.mid(first));
}

bool Session::answer_dialogs(const QStringList& preferred, std::optional<Broken>* broken, bool leaving)
{
    if (!m_real)
        return false;
    bool answered = false;
    QString modal;
    QStringList tried;
    // The boxes the program has shown so far: a box of the same text shown
    // anew (one for each row of a job) is another box, answered afresh.
    const auto boxes_shown = [this] {
        return std::count_if(m_log.cbegin(), m_log.cend(), [](const QString& l) { return l.startsWith("prompt: "); });
    };
    qsizetype boxes = boxes_shown();
    for (int round = 0; round < 40; ++round) {
        int first = 0;
        if (!command({"do: report state"}, &first)) {
            *broken = jacketeer_pid() == 0 ? Broken{"crash", "jacketeer ended while a dialog was answered"}
                                           : Broken{"no-answer", "the program did not answer with a dialog open"};
            return answered;
        }
        modal.clear();
        for (int i = first; i < m_log.size(); ++i)
            if (m_log[i].startsWith("state: "))
                modal = m_log[i].section(" | modal: ", 1).section(" | ", 0, 0);
        if (modal.isEmpty() || modal == QLatin1String("none"))
            return answered;
        if (const qsizetype now = boxes_shown(); now != boxes) {
            boxes = now;
            tried.clear();
        }
        bool file_dialog = false;
        QStringList buttons;
        for (const Target& t : targets()) {
            file_dialog = file_dialog || t.name == QLatin1String("widget:fileNameEdit");
            if (t.name.startsWith("button:"))
                buttons << t.name.mid(7);
        }
        // A press that left the same dialog open (another window's button
        // of that text) is not tried again on it.
        QStringList candidates;
        if (file_dialog)
            candidates << "do: cancel-file-dialog";
        const QStringList best = leaving ? leaving_answers(modal, preferred) : preferred;
        for (const QString& b : best + QStringList{"OK", "No", "Cancel", "Close", "Yes"})
            if (buttons.contains(b))
                candidates << "do: answer-message " + b;
        candidates << "do: on-modal close";
        QString line;
        for (const QString& c : candidates)
            if (line.isEmpty() && !tried.contains(modal + "\n" + c))
                line = c;
        if (line.isEmpty())
            break;
        tried << modal + "\n" + line;
        say(QString("  (the dialog \"%1\" answered: %2)").arg(modal, line.mid(4)));
        m_answered << modal;
        answered = true;
        if (!command({line})) {
            *broken = jacketeer_pid() == 0 ? Broken{"crash", "jacketeer ended while a dialog was answered"}
                                           : Broken{"no-answer", "the program did not answer with a dialog open"};
            return answered;
        }
    }
    *broken = Broken{"no-answer", "a dialog stays open whatever is pressed: " + modal};
    return answered;
}

void Session::wait_for_job(int since, const QStringList& preferred, std::optional<Broken>* broken)
{
    read_log();
    if (!job_running(m_log.mid(since)))
        return;
    say("  (waiting for the job to end)");
    // The program's own lines, not the walker's reports: the job's news.
    const auto news = [this, since] {
        qsizetype n = 0;
        for (qsizetype l = since; l < m_log.size(); ++l)
            n += m_log[l].startsWith("status: ") || m_log[l].startsWith("log: ") || m_log[l].startsWith("prompt: ") ||
                 m_log[l].startsWith("pdf: ");
        return n;
    };
    qsizetype heard = news();
    qsizetype prompts_seen = 0;
    QElapsedTimer quiet;
    quiet.start();
    while (job_running(m_log.mid(since)) && quiet.elapsed() < m_options.download_ms) {
        if (jacketeer_pid() == 0)
            return;
        // A box of the job (a question on its way, a row that failed)
        // holds it until it is answered.
        qsizetype prompts = 0;
        for (qsizetype l = since; l < m_log.size(); ++l)
            prompts += m_log[l].startsWith("prompt: ");
        if (prompts != prompts_seen) {
            prompts_seen = prompts;
            answer_dialogs(preferred, broken);
            if (*broken)
                return;
        }
        QThread::msleep(100);
        read_log();
        if (const qsizetype now = news(); now != heard) {
            heard = now;
            quiet.restart();
        }
    }
    answer_dialogs(preferred, broken);
}

QList<Session::Target> Session::targets()
{
    int first = 0;
    QList<Target> found;
    if (!command({"do: report targets"}, &first))
        return found;
    for (int i = first; i < m_log.size(); ++i) {
        if (!m_log[i].startsWith("target: "))
            continue;
        const QString text = m_log[i].mid(8);
        if (text.startsWith("picture:")) {
            if (auto t = split_target(text, 7))
                found << Target{
                    t->first,
                    QRect(t->second[0], t->second[1], t->second[2], t->second[3]),
                    {QString::number(t->second[4]), QString::number(t->second[5]), QString::number(t->second[6])}};
        } else if (auto t = split_target(text, 4)) {
            found << Target{t->first, QRect(t->second[0], t->second[1], t->second[2], t->second[3]), {}};
        }
    }
    return found;
}

std::optional<Session::Target> Session::target(const QString& name)
{
    for (const Target& t : targets())
        if (t.name == name)
            return t;
    return std::nullopt;
}

std::optional<Session::Target> Session::picture(bool* active)
{
    // The active image window's picture (the editor's commands act on it),
    // else the last listed (choose_picture).
    int first = 0;
    QString caption;
    if (command({"do: report state"}, &first))
        for (int i = first; i < m_log.size(); ++i)
            if (m_log[i].startsWith("state: ")) {
                const QString a = m_log[i].section(" | active: ", 1).section(" | ", 0, 0);
                caption = a.section(" / ", -1);
            }
    const QList<Target> all = targets();
    QList<ScreenTarget> places;
    for (const Target& t : all)
        places << ScreenTarget{t.name, t.rect};
    const PictureChoice choice = choose_picture(places, caption);
    if (active)
        *active = choice.active;
    if (choice.index < 0)
        return std::nullopt;
    return all[choice.index];
}

QImage Session::grab_picture()
{
    // Kept in the walk's folder, to be looked at when the pixels break.
    return grab_to("grab-picture", QString("picture-%1.png").arg(m_mark + 1), true);
}

QImage Session::grab_to(const QString& verb, const QString& name, bool keep)
{
    const QString path = m_root + "/walk/" + name;
    QFile::remove(path);
    if (!command({"do: " + verb + " " + path}))
        return {};
    QImage image(path);
    if (!keep)
        QFile::remove(path);
    return image;
}

std::optional<Broken> Session::pointer_step(const Step& step)
{
    // The editor with the real pointer: every place comes from the
    // program's own report of where things are on the screen.
    m_pointer_note.clear();
    if (step.action == "editor-clipboard") {
        if (!picture()) {
            // The scripted answer for a walk with the scripted dialogs, the
            // file named in Qt's own dialog for one with the real dialogs.
            const QString file = m_root + "/stand-in/content/jacketeersoft/dvd/Blue_Summit_full.jpg";
            command({"open: " + file, "do: menu mnu_file_open_in_editor", "do: answer-file-dialog " + file});
            m_selection = {};
            m_block.reset();
            m_move_tool = false;
        }
        // As a user who means to copy in the editor makes it the editor
        // again first: outside it (View > Image Tool switched off, a multi
        // mode) its Edit menu and tool bar are gone.
        if (!reachable_from_menu_bar("mnu_edit_copy")) {
            std::optional<MenuItem> image_tool;
            if (!read_menu_item("mnu_view_imgtool", &image_tool) || !chooses_item(image_tool, true)) {
                m_pointer_note = "the editor is not in use, and View > Image Tool is out of reach";
                return std::nullopt;
            }
            command({"do: menu mnu_view_imgtool"});
            m_move_tool = false;
        }
        const Step parts[] = {{"editor-select", "large"},
                              {"editor-copy", step.parameter},
                              {"editor-paste", step.parameter},
                              {"editor-move", "diagonal"}};
        for (const Step& part : parts) {
            if (auto b = pointer_step(part))
                return b;
            // A part that could not be done ends the round: the next would
            // work on a selection or a copy that was never made.
            if (!m_pointer_note.isEmpty())
                return std::nullopt;
        }
        return std::nullopt;
    }
    if (!m_hand || !m_hand->ok()) {
        m_pointer_note = "no pointer: " + (m_hand ? m_hand->why() : QString());
        return std::nullopt;
    }
    bool active = false;
    const std::optional<Target> pic = picture(&active);
    if (!pic) {
        m_pointer_note = "no picture shown";
        return std::nullopt;
    }
    // What the walker knows of the editor (the selection, the pasted
    // block) is of the window it worked in: in another one, or one it
    // cannot tell is that one, it knows neither.
    if (!active || pic->name != m_editor_window) {
        m_selection = {};
        m_block.reset();
    }
    m_editor_window = pic->name;
    const int zoom = std::max(1, pic->extra.value(0).toInt());
    const QPoint origin(pic->extra.value(1).toInt(), pic->extra.value(2).toInt());
    const auto to_screen = [&](QPoint p) {
        return QPoint(origin.x() + p.x() * zoom / 100 + zoom / 200, origin.y() + p.y() * zoom / 100 + zoom / 200);
    };
    // The part of the picture the window shows, in picture pixels.
    const QRect area = pic->rect;
    const QPoint view_top_left(std::max(0, (area.left() - origin.x()) * 100 / zoom),
                               std::max(0, (area.top() - origin.y()) * 100 / zoom));
    const QPoint view_bottom_right((area.right() - origin.x()) * 100 / zoom, (area.bottom() - origin.y()) * 100 / zoom);
    const QRect shown(view_top_left, view_bottom_right);

    const auto menu_command = [&](const QString& menu, const QString& entry, bool real) {
        if (!real)
            return command({"do: menu " + entry});
        const std::optional<Target> title = target("menu:" + menu);
        if (!title)
            return command({"do: menu " + entry});
        m_hand->move_to(title->rect.center());
        m_hand->press();
        m_hand->release();
        command({});
        const std::optional<Target> item = target("action:" + entry);
        if (!item) {
            m_pointer_note = entry + " is not in the open menu";
            // The menu closed again by a click on its title.
            m_hand->move_to(title->rect.center());
            m_hand->press();
            m_hand->release();
            return command({});
        }
        m_hand->move_to(item->rect.center());
        m_hand->press();
        m_hand->release();
        return command({});
    };

    if (step.action == "editor-select") {
        const bool large = step.parameter == "large";
        QRect want(shown.topLeft() + QPoint(8, 6), QSize(large ? 90 : 40, large ? 60 : 30));
        want = want.intersected(shown.adjusted(0, 0, -4, -4));
        if (want.width() < 6 || want.height() < 6) {
            m_pointer_note = "the shown part is too small";
            return std::nullopt;
        }
        // Outside the editor (Image Tool off, a multi mode) its tool bar is
        // hidden: no tool can be chosen, and a drag would act with whatever
        // tool is current.
        if (!press("LeftBar/Cmd 5")) {
            m_pointer_note = "the select tool is out of reach: the editor's tool bar is hidden";
            return std::nullopt;
        }
        m_move_tool = false;
        m_hand->drag(to_screen(want.topLeft()), to_screen(want.bottomRight() + QPoint(1, 1)), 10);
        command({});
        m_selection = want;
        // The new selection settles the pasted block where it lies and
        // lifts other pixels: a move now carries those, not the copy.
        m_block.reset();
        return std::nullopt;
    }
    // Outside the editor its Edit menu leaves the menu bar: Copy and Paste
    // are not there to choose, whatever the hidden items would do.
    if ((step.action == "editor-copy" || step.action == "editor-paste") &&
        !reachable_from_menu_bar(step.action == "editor-copy" ? "mnu_edit_copy" : "mnu_edit_paste")) {
        m_pointer_note = "the Edit menu is not on the menu bar";
        return std::nullopt;
    }
    if (step.action == "editor-copy") {
        const QImage before = grab_picture();
        menu_command("mnu_edit", "mnu_edit_copy", step.parameter == "pointer-menu");
        // Without a selection the walker made, what Copy puts on the
        // clipboard is not known to it.
        m_copied = {};
        if (!m_selection.isEmpty() && !before.isNull()) {
            m_copied = before.copy(m_selection);
            m_copied_from = m_selection.topLeft();
        }
        return std::nullopt;
    }
    if (step.action == "editor-paste") {
        menu_command("mnu_edit", "mnu_edit_paste", step.parameter == "pointer-menu");
        if (m_copied.isNull())
            return std::nullopt;
        // The copy comes in at the view's top left, or over the place it
        // was copied from while that is still selected: where it matches.
        m_move_tool = true;
        const QImage after = grab_picture();
        if (after.isNull())
            return std::nullopt;
        std::optional<QString> differs;
        for (const QPoint at : {view_top_left, m_copied_from}) {
            differs = block_differs(m_copied, after, at.x(), at.y());
            if (!differs) {
                m_block = at;
                m_selection = QRect(at, m_copied.size());
                return std::nullopt;
            }
        }
        m_block.reset();
        return Broken{"block-pixels", "the pasted block is not the copied one: " + *differs};
    }
    if (step.action == "editor-move") {
        if (!m_move_tool && !press("LeftBar/Cmd 0")) {
            m_pointer_note = "the move tool is out of reach: the editor's tool bar is hidden";
            return std::nullopt;
        }
        m_move_tool = true;
        if (m_selection.isEmpty()) {
            m_pointer_note = "nothing selected";
            return std::nullopt;
        }
        // Far enough that a block moved by screen pixels instead of picture
        // pixels lands off by more than the check's few pixels of play at
        // the zooms a picture opens at (70%, 80%).
        QPoint delta_screen = step.parameter == "right"  ? QPoint(80, 0)
                              : step.parameter == "down" ? QPoint(0, 60)
                                                         : QPoint(60, 48);
        const QPoint from = to_screen(m_selection.center());
        m_hand->drag(from, from + delta_screen, 10);
        command({});
        const QPoint delta(delta_screen.x() * 100 / zoom, delta_screen.y() * 100 / zoom);
        m_selection.translate(delta);
        if (!m_block || m_copied.isNull())
            return std::nullopt;
        *m_block += delta;
        const QImage after = grab_picture();
        if (after.isNull())
            return std::nullopt;
        if (const auto differs = block_differs(m_copied, after, m_block->x(), m_block->y()))
            return Broken{"block-pixels", "the moved block is not the copied one: " + *differs};
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Broken> Session::check_downloads(bool at_end)
{
    read_log();
    QSet<int> used;
    for (qsizetype i = 0; i < m_pending.size();) {
        const PendingDownload& d = m_pending[i];
        QStringList since;
        QList<int> index;
        for (int l = d.start_line; l < m_log.size(); ++l)
            if (!used.contains(l)) {
                since << m_log[l];
                index << l;
            }
        const DownloadEnd end = download_end(d.title, since);
        if (end == DownloadEnd::failed_unnamed)
            return Broken{"download-failure-unnamed",
                          QString("the download of \"%1\" failed without naming it").arg(d.title)};
        // The stand-in serves what it holds while it has no fault mode: a
        // failure without a request there is the program's own.
        if (end == DownloadEnd::failed_named && !d.faulted)
            if (const std::optional<QString> told =
                    unsent_failure(d.title, since, stand_in_requests_since(d.requests_from)))
                return Broken{"request-not-sent", QString("the download of \"%1\" failed, yet no request for it "
                                                          "reached the stand-in, which had no fault mode: %2")
                                                      .arg(d.title, *told)};
        if (end != DownloadEnd::pending) {
            m_pending.removeAt(i);
            continue;
        }
        if (m_clock.elapsed() - d.asked_ms > m_options.download_ms || at_end)
            return Broken{"download-never-ended",
                          QString("the download of \"%1\" neither arrived nor failed within %2 s")
                              .arg(d.title)
                              .arg((m_clock.elapsed() - d.asked_ms) / 1000)};
        ++i;
    }
    return std::nullopt;
}

QList<QStringList> Session::stand_in_requests() const
{
    QList<QStringList> logs;
    for (const char* name : {"http-main", "http-second"}) {
        QStringList lines;
        QFile f(QString("%1/stand-in/logs/%2.log").arg(m_root, name));
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        logs << lines;
    }
    return logs;
}

QList<int> Session::stand_in_request_counts() const
{
    QList<int> counts;
    for (const QStringList& lines : stand_in_requests())
        counts << static_cast<int>(lines.size());
    return counts;
}

QStringList Session::stand_in_requests_since(const QList<int>& from) const
{
    QStringList since;
    const QList<QStringList> logs = stand_in_requests();
    for (qsizetype i = 0; i < logs.size(); ++i)
        since += logs[i].mid(from.value(i, 0));
    return since;
}

QStringList Session::checked_items()
{
    int first = 0;
    QStringList checked;
    if (command({"do: report state"}, &first))
        for (int i = first; i < m_log.size(); ++i)
            if (m_log[i].startsWith("state: "))
                checked = m_log[i].section(" | checked: ", 1).section(" | ", 0, 0).split(' ', Qt::SkipEmptyParts);
    return checked;
}

QImage Session::grab_screen()
{
    return grab_to("grab", QString("screen-%1.bmp").arg(m_mark + 1), false);
}

bool Session::cover_coming()
{
    read_log();
    return std::any_of(m_pending.cbegin(), m_pending.cend(), [this](const PendingDownload& d) {
        return d.title != "cover list" && download_end(d.title, m_log.mid(d.start_line)) == DownloadEnd::pending;
    });
}

std::optional<Broken> Session::bring_back_covers(const Observation& before, const QImage& shot_before,
                                                 const QList<Target>& targets_before, Observation& now, int since_line)
{
    // A window is known by its caption's first part: the rest follows what
    // it shows.
    QStringList shown;
    for (const QString& w : now.windows)
        shown << w.section(" - ", 0, 0);
    // A cover that arrived after the last observation names itself in the
    // caption the window had when the screen was shot before the step.
    QMap<QString, QString> shot_captions;
    for (const Target& t : targets_before)
        if (t.name.startsWith("window:"))
            shot_captions.insert(t.name.mid(7).section(" - ", 0, 0), t.name.mid(7));
    QStringList hidden;
    for (const QString& w : before.windows)
        if (is_cover_window(w.section(" - ", 0, 0)) && !shown.contains(w.section(" - ", 0, 0)))
            hidden << shot_captions.value(w.section(" - ", 0, 0), w);
    // A cover still on its way may empty the window it goes into, and name
    // it again when it comes.
    const bool cover_on_its_way = cover_coming();
    if (hidden.isEmpty())
        return std::nullopt;
    // Its picture as it was, without the frame and the caption bar.
    const auto inside = [](const QImage& shot, QRect r) {
        r = r.adjusted(6, 32, -6, -6).intersected(shot.rect());
        return r.isEmpty() ? QImage() : shot.copy(r).convertToFormat(QImage::Format_RGB32);
    };
    for (const QString& caption : hidden) {
        int first = 0;
        const QString name = caption.section(" - ", 0, 0);
        if (!command({"do: window-menu " + name}, &first))
            return Broken{"no-answer", "the program did not answer Window > " + caption};
        bool listed = true;
        for (int i = first; i < m_log.size(); ++i)
            listed = listed && !m_log[i].startsWith("do: window-menu");
        // Its download failed meanwhile (its answer may come after the
        // step's own observation): that closed the empty window.
        if (!listed && empty_download_window_closed(caption, m_log.mid(since_line)))
            continue;
        if (!listed)
            return Broken{"cover-not-back", "the Window menu has no entry for the hidden \"" + caption + "\""};
        Observation back;
        if (!observe(back, static_cast<int>(m_log.size())))
            return Broken{"no-answer", "the program did not answer after Window > " + caption};
        // A cover that arrived meanwhile names itself in the caption
        // ("Cover 1" became "Cover 1 - Crystal Caves").
        QString back_caption;
        for (const QString& w : back.windows)
            if (w == caption || (back_caption.isEmpty() && w.section(" - ", 0, 0) == name))
                back_caption = w;
        if (back_caption.isEmpty())
            return Broken{"cover-not-back",
                          QString("Window > \"%1\" shows: %2").arg(caption, back.windows.join(" | "))};
        QStringList rows;
        for (const QString& row : back.assets)
            rows << asset_identity(row);
        for (const QString& row : before.assets)
            if (!rows.contains(asset_identity(row)))
                return Broken{"cover-not-back",
                              QString("\"%1\" is back, but \"%2\" is not in the assets list").arg(caption, row)};
        // A window that showed a cover comes back with it, not empty.
        if (caption.contains(" - ") && !back_caption.contains(" - ") && !cover_on_its_way)
            return Broken{"cover-not-back", QString("\"%1\" came back empty, as \"%2\"").arg(caption, back_caption)};
        QRect was;
        for (const Target& t : targets_before)
            if (t.name == "window:" + caption)
                was = t.rect;
        QRect is;
        for (const Target& t : targets())
            if (t.name == "window:" + caption)
                is = t.rect;
        const QImage shot_after = grab_screen();
        const QImage a = inside(shot_before, was);
        const QImage b = inside(shot_after, is);
        // Only a window that shows what it showed is compared pixel by pixel.
        if (back_caption == caption && !a.isNull() && !b.isNull() && a.size() == b.size()) {
            qint64 differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    differing += a.pixel(x, y) != b.pixel(x, y);
            // The window as it was shown, give or take a focus frame. Read
            // off the screen, another window over it or a cover that came
            // meanwhile also differ: its own invariant, apart from the
            // window's return itself.
            if (differing * 10 > static_cast<qint64>(a.width()) * a.height())
                return Broken{"cover-pixels",
                              QString("\"%1\" is back, but %2 of its %3 pixels differ from before it was hidden")
                                  .arg(caption)
                                  .arg(differing)
                                  .arg(static_cast<qint64>(a.width()) * a.height())};
        }
        now = back;
    }
    return std::nullopt;
}

std::optional<Broken> Session::check_clean_end()
{
    // Companions end with the main window; a Freshen that the run started
    // may go on, nothing else.
    QElapsedTimer t;
    t.start();
    QList<int> left;
    do {
        left.clear();
        for (int pid : program_pids())
            if (!readlink_exe(pid).endsWith("/freshen"))
                left << pid;
        if (left.isEmpty())
            break;
        QThread::msleep(100);
    } while (t.elapsed() < 15000);
    if (!left.isEmpty()) {
        QStringList names;
        for (int pid : left)
            names << QFileInfo(readlink_exe(pid)).fileName();
        return Broken{"companion-left", "still running after File > Exit: " + names.join(", ")};
    }
    const QStringList parts = part_files(m_root);
    if (!parts.isEmpty())
        return Broken{"part-left", "hidden temporaries after a clean exit: " + parts.join(", ")};
    return std::nullopt;
}

std::optional<Broken> Session::perform(const Step& step, const Action& action, int index)
{
    const QStringList lines = step_lines(action, step.parameter, places());
    const QString title = step.action == "update-list" ? QString("cover list") : download_title(step.parameter);
    const bool cover_download = action.downloads && step.action != "update-list";
    switch (action.how) {
    case How::script: {
        QStringList modes_at_press;
        if (cover_download) {
            // While a cover comes the button is Cancel: a user waits for it.
            const auto cover_pending = [this] {
                for (const PendingDownload& d : m_pending)
                    if (d.title != "cover list")
                        return true;
                return false;
            };
            // A user waits a little; then the press is the Cancel of the
            // one that runs.
            QElapsedTimer waited;
            waited.start();
            while (cover_pending() && waited.elapsed() < 10000) {
                if (auto b = check_downloads(false))
                    return b;
                QThread::msleep(100);
            }
            // A user downloads from the Download Module.
            // The menu item switches the module, so only when it is off (a
            // modal dialog hides the button from the targets, not the
            // module; the file browser shows the button as Load Cover).
            if (!checked_items().contains("mnu_view_download"))
                command({"do: menu mnu_view_download"});
            // The modes the press meets, before a switch in the same step.
            modes_at_press = checked_items();
        }
        read_log();
        const int start = static_cast<int>(m_log.size());
        // Varevu may ask the stand-in before the step's lines are all done.
        const QList<int> requests_from = stand_in_request_counts();
        if (!carry_out(lines, title)) {
            if (jacketeer_pid() == 0)
                return Broken{"crash", "jacketeer ended during the step"};
            return Broken{"no-answer",
                          QString("the program did not answer within %1 s").arg(m_options.answer_ms / 1000)};
        }
        if (cover_download) {
            // The Download button the step pressed was not there to press
            // while nothing hid it (no dialog, no batch mode, no file
            // browser, the download module ticked): the user cannot give
            // the command at all.
            bool missing = false;
            for (int l = start; l < m_log.size(); ++l)
                missing = missing || m_log[l].startsWith("do: press: cmd_download is hidden or disabled");
            int first = 0;
            if (missing && command({"do: report state"}, &first)) {
                QString state;
                for (int i = first; i < m_log.size(); ++i)
                    if (m_log[i].startsWith("state: "))
                        state = m_log[i];
                const QStringList checked =
                    state.section(" | checked: ", 1).section(" | ", 0, 0).split(' ', Qt::SkipEmptyParts);
                bool hidden_on_purpose = !state.contains("| modal: none |") || !checked.contains("mnu_view_download");
                for (const char* mode : {"mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_multiupload",
                                         "mnu_view_browser", "mnu_view_imgtool"})
                    hidden_on_purpose = hidden_on_purpose || checked.contains(mode);
                if (!hidden_on_purpose)
                    return Broken{"nothing-happened",
                                  "View > Download Covers is ticked, yet the catalogue pane has no Download button to "
                                  "press for \"" +
                                      title + "\""};
            }
        }
        if (action.downloads) {
            // A download refused at once (another one runs, nothing chosen)
            // says so and is not waited for.
            // A script verb that could not act ("do: press: cmd_download is
            // hidden or disabled", under a modal dialog) asked for nothing.
            bool refused = false;
            for (int l = start; l < m_log.size(); ++l)
                if (m_log[l].startsWith("prompt:") || m_log[l].contains("is running") ||
                    m_log[l].contains("running:") || m_log[l].contains("cancelled") || m_log[l].startsWith("do: "))
                    refused = true;
            // In the multi modes the button adds the title to the Multi
            // window's list ("Add to List", "Add to Downloads", "Add to
            // Uploads"), with the file browser it loads a file ("Load
            // Cover"): no download is asked for.
            if (!refused && cover_download) {
                refused = !modes_at_press.contains("mnu_view_download");
                for (const char* multi : {"mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_multiupload"})
                    refused = refused || modes_at_press.contains(multi);
            }
            if (!refused)
                m_pending.append({title, start, m_clock.elapsed(), index, requests_from, m_fault != "normal"});
        }
        if (step.action == "editor-open" || step.action == "editor-new") {
            m_selection = {};
            m_block.reset();
            m_move_tool = false;
        }
        // The window closed may be the one the walker worked in, and the
        // next one active may show the same file under the same caption.
        if (step.action == "close-window" || step.action == "close-all") {
            m_selection = {};
            m_block.reset();
            m_editor_window.clear();
        }
        // The zoom tool is the current tool now: a drag after it moves
        // nothing until the move tool is chosen again.
        if (step.action == "editor-zoom")
            m_move_tool = false;
        // An undo may take back a paste or a move: where the block lies
        // now is not known, only that its pixels were checked before.
        if (step.action == "editor-undo")
            m_block.reset();
        return std::nullopt;
    }
    case How::pointer:
        return pointer_step(step);
    case How::start:
        return std::nullopt;
    case How::faults:
        set_faults(step.parameter);
        return std::nullopt;
    case How::meeting:
        return meeting_step(step, index);
    case How::preview:
        return preview_step(step, index);
    case How::exit:
    case How::real_start:
    case How::print_list: {
        QStringList windows;
        if (!m_real) {
            int first = 0;
            if (command({"do: report windows"}, &first))
                for (int i = first; i < m_log.size(); ++i)
                    if (m_log[i].startsWith("windows: "))
                        windows = m_log[i].mid(9).split(" | ", Qt::SkipEmptyParts);
        }
        append(leaving_lines(lines, windows));
        // A question on the way out that "No" does not answer (a transfer
        // that runs): the user goes on leaving.
        const bool ended = wait_leaving({"Yes", "OK"});
        if (!ended)
            return Broken{"exit-hang", "jacketeer did not end after File > Exit"};
        if (auto b = check_clean_end())
            return b;
        m_script_run->waitForFinished(60000);
        QString why;
        if (action.how == How::print_list) {
            // The list the walk saved, or one that is not there.
            const QStringList lists = saved_lists();
            const QString list = lists.isEmpty() ? m_root + "/home/list.zpl" : lists.first();
            // The list is printed, then the main window stays as at any
            // start. Its start-up asks in a dialog (the print of the list,
            // or that it is not there): the scripted ones answer it.
            m_want_real = true;
            if (start_program({"/p", list}, true, &why, false))
                return std::nullopt;
            // The program may end the run itself after the command-line
            // print, as its settings ask: a clean end, then a new start.
            read_log();
            const std::optional<int> code = ended_after_command_line_print(m_log);
            if (!code)
                return Broken{"start-failed", why};
            say(QString("  (the command-line print ended the program with status %1: started again)").arg(*code));
            if (!wait_program_end(m_options.answer_ms))
                return Broken{"exit-hang", "jacketeer did not end after its command-line print"};
            if (auto b = check_clean_end())
                return b;
            m_script_run->waitForFinished(60000);
            if (!start_program({}, true, &why, m_want_real))
                return Broken{"start-failed", why};
            return std::nullopt;
        }
        m_want_real = true;
        if (!start_program({}, true, &why, m_want_real))
            return Broken{"start-failed", why};
        return std::nullopt;
    }
    case How::kill: {
        const int pid = jacketeer_pid();
        if (pid)
            ::kill(pid, SIGKILL);
        wait_program_end(10000);
        // Its Varevu ends with it.
        if (const QStringList left = varevu_outliving(3000); !left.isEmpty())
            m_side_broken.push_back({"varevu-left", "still running after a kill of jacketeer: " + left.join(", ")});
        if (m_script_run)
            m_script_run->waitForFinished(60000);
        QString why;
        m_want_real = true;
        if (!start_program({}, true, &why, m_want_real))
            return Broken{"start-failed", why};
        return std::nullopt;
    }
    }
    return std::nullopt;
}

Outcome Session::run(const Sequence& sequence)
{
    Outcome outcome;
    QStringList seen_invariants;
    // True when the walk must end here.
    const auto note = [&](int step, const Broken& b) {
        const bool gated = m_options.gate.isEmpty() || m_options.gate.contains(b.invariant);
        // Each break is told; the first of each invariant is kept.
        const bool again = seen_invariants.contains(b.invariant);
        say(QString("  %1 after step %2: %3: %4")
                .arg(QString(gated ? "BROKEN" : "finding") + (again ? " again" : ""))
                .arg(step)
                .arg(b.invariant, b.detail));
        if (!again) {
            seen_invariants << b.invariant;
            outcome.findings.push_back({step, b, gated});
        }
        outcome.failed = outcome.failed || gated;
        if (m_options.stop_at_first || b.invariant == m_options.stop_at)
            return true;
        // Where the program no longer answers the walk cannot go on.
        return QStringList{"start-failed", "no-answer", "crash", "exit-hang", "print-list-hang"}.contains(b.invariant);
    };
    const auto finish = [&] {
        set_faults("normal");
        stop_everything();
        // WALK_KEEP=1 keeps a passing walk's folder too, to look at.
        if (outcome.findings.empty() && qEnvironmentVariable("WALK_KEEP") != "1")
            QDir(m_root).removeRecursively();
        else
            say("the walk's folder is kept: " + m_root);
        {
            std::lock_guard<std::mutex> lock(g_current_mutex);
            g_current_data.clear();
        }
        return outcome;
    };
    QString why;
    if (!prepare(&why) || !start_program({}, true, &why)) {
        note(-1, {"start-failed", why});
        return finish();
    }
    std::size_t first = 0;
    if (!sequence.empty() && sequence.front().action == "interrupted-start") {
        // The first start ended by the machine (kill -9) as soon as the
        // language is chosen, before it has done more; then a new start.
        first = 1;
        const int pid = jacketeer_pid();
        if (pid)
            ::kill(pid, SIGKILL);
        wait_program_end(10000);
        if (m_script_run)
            m_script_run->waitForFinished(60000);
        if (!start_program({}, true, &why)) {
            note(0, {"start-failed", why});
            return finish();
        }
        outcome.steps_done = 1;
    }
    // A new user's start fetches the cover list; the walk begins once it
    // has ended, as a new user waits for the list.
    // The stand-ins' request logs begin with the run.
    m_pending.append({"cover list", 0, m_clock.elapsed(), -1, {}, m_fault != "normal"});
    {
        QElapsedTimer t;
        t.start();
        while (!m_pending.isEmpty() && t.elapsed() < m_options.download_ms) {
            if (auto b = check_downloads(false)) {
                m_pending.clear();
                if (note(static_cast<int>(first) - 1, *b))
                    return finish();
            }
            QThread::msleep(100);
        }
    }
    if (!observe(m_last, 0)) {
        note(static_cast<int>(first) - 1, {"no-answer", "the first start did not answer"});
        return finish();
    }
    for (std::size_t i = first; i < sequence.size(); ++i) {
        if (m_options.deadline_ms > 0 && m_clock.elapsed() > m_options.deadline_ms)
            break;
        const Step& step = sequence[i];
        const Action* action = find_action(step.action);
        if (!action || action->how == How::start)
            continue;
        say(QString("step %1: %2 (at %3 s)").arg(i).arg(step_text(step)).arg(m_clock.elapsed() / 1000));
        m_pointer_note.clear();
        m_answered.clear();
        {
            // What showed meanwhile (a download's message) and the road to
            // the action, each checked as a step of its own.
            std::vector<Broken> before_step;
            std::optional<Broken> stuck;
            bool changed = answer_dialogs({}, &stuck);
            if (!stuck && !action->setup.isEmpty()) {
                const QString title = download_title(step.parameter);
                if (!carry_out(setup_lines(*action, step.parameter, places()), title))
                    stuck = jacketeer_pid() == 0 ? Broken{"crash", "jacketeer ended on the way to the step"}
                                                 : Broken{"no-answer", "the program did not answer on the way"};
                else
                    answer_dialogs({}, &stuck);
                changed = true;
            }
            if (!stuck && !(action->allow & allow_cover_hide)) {
                bool moved = false;
                if (!bring_forward(*action, &moved))
                    stuck = Broken{"no-answer", "the program did not answer on the way"};
                changed = changed || moved;
            }
            if (stuck)
                before_step.push_back(*stuck);
            Observation now;
            if (!stuck && changed && observe(now, 0)) {
                Action road;
                road.name = "road";
                road.allow = allow_silent | allow_window_close | allow_asset_replace | allow_type_windows;
                for (const Broken& b : check_step(road, m_last, now))
                    before_step.push_back(b);
                m_last = now;
            }
            bool end = false;
            for (const Broken& b : before_step)
                end = note(static_cast<int>(i), b) || end;
            if (end)
                return finish();
        }
        read_log();
        QStringList between;
        for (int l = std::min(m_observed_end, static_cast<int>(m_log.size())); l < m_log.size(); ++l)
            if (is_seen_line(m_log[l]))
                between << m_log[l];
        // What a cover window showed before a step that may hide it. A
        // cover that arrived after its own step's check is on the screen
        // now: what the step may hide is the screen as it is, its title in
        // the caption and its row in the assets list, so the user's world
        // is observed afresh (and checked as a wait) first.
        QImage shot_before;
        QList<Target> targets_before;
        if (action->allow & allow_cover_hide) {
            // A user who opens a window over the cover windows sees the
            // cover on its way come first, a while.
            QElapsedTimer waited;
            waited.start();
            while (cover_coming() && waited.elapsed() < 10000)
                QThread::msleep(100);
            // A cover window brought back after the step before may stand
            // over the window this step works in: the user brings that
            // forward first, so that what the step does there shows.
            if (!bring_forward(*action) &&
                note(static_cast<int>(i) - 1, {"no-answer", "the program did not answer on the way"}))
                return finish();
            Observation fresh;
            if (observe(fresh, static_cast<int>(m_log.size()))) {
                Action waiting;
                waiting.name = "wait";
                waiting.allow = allow_silent | allow_window_close | allow_asset_replace;
                bool end = false;
                for (const Broken& b : check_step(waiting, m_last, fresh))
                    end = note(static_cast<int>(i) - 1, b) || end;
                if (end)
                    return finish();
                m_last = fresh;
            }
            targets_before = targets();
            shot_before = grab_screen();
        }
        read_log();
        const int since = static_cast<int>(m_log.size());
        const int start_before = m_start;
        // The files of a download still on its way are its own until it
        // ends (a cancelled one takes them away).
        QStringList in_flight;
        for (const PendingDownload& d : m_pending)
            if (d.title != "cover list")
                in_flight << QString(d.title).replace(' ', '_');
        std::vector<Broken> broken;
        m_out_of_reach.clear();
        m_side_broken.clear();
        const bool box_held_it = types_what_the_box_may_hold(step, m_needed_box);
        m_batch_chosen = false;
        if (auto b = perform(step, *action, static_cast<int>(i)))
            broken.push_back(*b);
        // A menu item the step needs that a user cannot choose: the step
        // is not taken, and may change nothing.
        Action taken = *action;
        if (action->how == How::meeting)
            if (const std::optional<Meeting> m = parse_meeting(step.parameter))
                taken.allow = meeting_allow(*m);
        if (!m_out_of_reach.isEmpty()) {
            say("  (" + m_out_of_reach + " is out of the user's reach: the step is not taken)");
            taken.allow |= allow_silent;
        }
        if (box_held_it) {
            say("  (the box may hold \"" + step.parameter + "\" already: typing it again may change nothing)");
            taken.allow |= allow_silent;
        }
        if (broken.empty() && (action->how == How::script || action->how == How::pointer)) {
            // A dialog the step opened and left open is answered as its
            // user would; its question is part of what the step did.
            QStringList preferred;
            for (const QString& a : action->answers)
                preferred << QString(a).replace("{}", step.parameter);
            std::optional<Broken> stuck;
            answer_dialogs(preferred, &stuck);
            if (!stuck)
                wait_for_job(since, preferred, &stuck);
            if (stuck)
                broken.push_back(*stuck);
        }
        if (!m_pointer_note.isEmpty())
            say("  (" + m_pointer_note + ")");
        Observation now;
        bool observed = false;
        if (broken.empty()) {
            if (!observe(now, m_start != start_before ? 0 : since))
                broken.push_back(m_start == start_before && jacketeer_pid() == 0
                                     ? Broken{"crash", "jacketeer ended after the step"}
                                     : Broken{"no-answer", "the program did not answer the reports"});
            else
                observed = true;
            now.between_lines = between;
        }
        if (observed) {
            Observation before = m_last;
            for (auto it = before.files.begin(); it != before.files.end();) {
                bool own = false;
                for (const QString& name : in_flight)
                    own = own || QFileInfo(it.key()).fileName().startsWith(name);
                it = own ? before.files.erase(it) : std::next(it);
            }
            if (m_start != start_before) {
                // A new start: the user's files are checked against before,
                // the screen starts afresh.
                before.windows.clear();
                before.assets.clear();
                before.menus.clear();
                before.state.clear();
                before.screen.clear();
            }
            const std::vector<Broken> found = check_step(taken, before, now);
            broken.insert(broken.end(), found.begin(), found.end());
            // The roads that may lose the print list's rows while the multi
            // window goes on showing them.
            static const QStringList list_roads = {"open-cancel-rows", "open-cover",      "options-mode",
                                                   "imgtool-trip",     "download-toggle", "save-print-list"};
            const bool multi_shown = std::any_of(now.windows.cbegin(), now.windows.cend(), [](const QString& w) {
                return w.section(" - ", 0, 0) == QLatin1String("Multi");
            });
            // Print All is pressed only where it asks before it prints: in a
            // batch mode. Without one the multi window's button prints the
            // open covers at once.
            const QStringList checked =
                now.state.section(" | checked: ", 1).section(" | ", 0, 0).split(' ', Qt::SkipEmptyParts);
            const bool batch = checked.contains(QLatin1String("mnu_view_multiprint")) ||
                               checked.contains(QLatin1String("mnu_view_multidownload")) ||
                               checked.contains(QLatin1String("mnu_view_multiupload"));
            // A picture opened with File > Open Cover ends the batch flags
            // under their ticks (the View menu keeps them for the run): the
            // ticks no longer tell a batch mode until one is chosen again.
            // Only an item the program was sent counts: a step's "walk: on"
            // finds the stale tick and leaves it as it is.
            if (m_start != start_before || m_batch_chosen)
                m_batch_ticks_only = false;
            if (step.action == QLatin1String("open-cover") && step.parameter != QLatin1String("cancel"))
                m_batch_ticks_only = true;
            if (list_roads.contains(step.action) && multi_shown && batch && !m_batch_ticks_only &&
                m_start == start_before)
                if (auto b = list_check())
                    broken.push_back(*b);
            if (action->allow & allow_cover_hide)
                if (auto b = bring_back_covers(before, shot_before, targets_before, now, since))
                    broken.push_back(*b);
            // A print job's summary ("Printed: 0 of 0 covers.") with no print
            // command before it: the job ran unasked, even where no page came
            // out because no printer had been chosen yet.
            if (m_start != start_before)
                m_print_asked = false;
            if (action->allow & allow_print) {
                m_print_asked = true;
                m_print_step = static_cast<int>(i);
                m_print_from = m_start != start_before ? 0 : since;
            }
            QString summary;
            for (const QString& line : now.between_lines + now.seen_lines)
                if (line.startsWith("prompt: Printed:"))
                    summary = line.mid(8);
            // With the real dialogs the summary is a message box the walker
            // answered, before the step or during it.
            for (const QString& text : std::as_const(m_answered))
                if (text.contains("Printed:"))
                    summary = text.mid(text.indexOf("Printed:"));
            // The summary of a print command comes within its step (which
            // waits for its job's end) or shows right before the next one: a
            // command asks for that long, and longer only while the job it
            // started runs. A command whose summary never came (no list to
            // print, a question cancelled) asks for nothing later.
            read_log();
            const bool asked =
                m_print_asked && (static_cast<int>(i) - m_print_step <= 1 ||
                                  job_running(m_log.mid(std::min(m_print_from, static_cast<int>(m_log.size())))));
            if (!summary.isEmpty() && !asked)
                broken.push_back({"printed-unasked", "a print job ran without a print command: " + summary});
            if (!summary.isEmpty())
                m_print_asked = false;
        }
        broken.insert(broken.end(), m_side_broken.begin(), m_side_broken.end());
        m_side_broken.clear();
        if (auto b = check_downloads(false)) {
            broken.push_back(*b);
            // Reported once: the download is not waited for again.
            m_pending.clear();
        }
        outcome.steps_done = static_cast<int>(i) + 1;
        bool end = false;
        for (const Broken& b : broken)
            end = note(static_cast<int>(i), b) || end;
        if (end)
            return finish();
        if (observed)
            m_last = now;
    }
    // The downloads still on their way get their time to end.
    QElapsedTimer t;
    t.start();
    while (!m_pending.isEmpty()) {
        const bool over = t.elapsed() > m_options.download_ms;
        if (auto b = check_downloads(over)) {
            note(outcome.steps_done - 1, *b);
            break;
        }
        if (over)
            break;
        QThread::msleep(200);
    }
    // What arrived meanwhile is checked as after any step: a user who only
    // waited has given no command.
    Observation last;
    if (jacketeer_pid() != 0 && observe(last, 0)) {
        Action waiting;
        waiting.name = "wait";
        waiting.allow = allow_silent | allow_window_close | allow_asset_replace;
        for (const Broken& b : check_step(waiting, m_last, last))
            note(outcome.steps_done - 1, b);
    }
    return finish();
}

}  // namespace walk
