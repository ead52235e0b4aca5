#pragma once
// What the meeting tests share: the real jacketeer on a virtual X display
// with the real varevu against the local web server, covers of distinct
// colours on the server and in the DVD catalogue, a request the server
// holds while the user gives another command, and the readings of what
// the program said and showed: a refusal in the status bar and the log, a
// job's summary box, the multi window's rows, the open windows.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "platform/registry_store.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/log_wait.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"
#include "support/x_hand.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <functional>

// A cover of the server: its server name, the title the catalogue shows,
// the colour it is painted in.
struct ServedCover {
    QString name;
    QString title;
    QColor colour;
};

// The DVD covers a job is made of, in the order of its rows.
inline const QList<ServedCover> k_job_covers = {
    {"The_Long_Road", "The Long Road", QColor(230, 120, 20)},
    {"Night_Train", "Night Train", QColor(30, 160, 60)},
    {"Blue_Summit", "Blue Summit", QColor(200, 40, 160)},
};

// The user's own picture: deep blue.
inline const QColor k_own_colour(20, 50, 190);

// The kinds of job a user starts from the multi window.
enum class Job { multi_download, multi_print };

class MeetingEndToEnd : public WebServerEndToEnd {
protected:
    void SetUp() override
    {
        WebServerEndToEnd::SetUp();
        if (!inst)
            return;
        save_dvd_pdf_settings();
        add_dvd_titles(*inst, {"Night_Train", "Blue_Summit"});
        for (const ServedCover& c : k_job_covers)
            server->put(dvd_path(c.name), titled_jpeg(QSize(1075, 725), c.title, c.colour, c.colour));
        m_settings = read_bytes(inst->program_dir() + "/settings.dat");
    }

    // What a run before left, gone: the settings as SetUp wrote them, no
    // request or answer of a Varevu, no fetched cover, no history, a
    // server that has been asked nothing.
    void start_afresh()
    {
        write_bytes(inst->program_dir() + "/settings.dat", m_settings);
        for (const char* value : {"server_file", "file_type", "http_success", "results", "vcd_image", "request_mark",
                                  "answer_mark", "failure_reason"})
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, QString::fromLatin1(value));
        for (const char* media : {"/DVD", "/CD", "/VCD"})
            QDir(inst->covers_dir() + media).removeRecursively();
        for (const char* history : {"/printed.hst", "/download.hst"})
            QFile::remove(inst->program_dir() + history);
        server->clear_faults();
        server->clear_requests();
    }

    void TearDown() override
    {
        // A hold left by a failed assertion would keep a Varevu of the
        // program waiting.
        if (server)
            server->clear_faults();
        WebServerEndToEnd::TearDown();
    }

    // The server path of a DVD cover.
    static QString dvd_path(const QString& name) { return k_dvd + name + "_full.jpg"; }
    // Where a fetched DVD cover lands.
    QString dvd_file(const QString& name) const { return inst->covers_dir() + "/DVD/" + name + "_full.jpg"; }

    // The catalogue face with the complete DVD list.
    static QStringList catalogue_face()
    {
        return {"do: menu mnu_view_download", "do: choose cmb_type DVD", "do: choose cmb_letter Complete List"};
    }

    // A job of the three covers as a user makes it: its View item, each
    // title added with the side pane's button, the multi window's button
    // and the confirmation.
    static QStringList job_steps(Job job)
    {
        QStringList steps = catalogue_face();
        steps << (job == Job::multi_print ? "do: menu mnu_view_multiprint" : "do: menu mnu_view_multidownload");
        for (const ServedCover& c : k_job_covers)
            steps << "do: click lst_covers " + c.title << "do: press cmd_download";
        steps << "do: press cmd_print"
              // The confirmation of the job.
              << "message: OK";
        return steps;
    }

    // The user's own picture on the disk, opened into a cover window of
    // its own (Cover 1) with File > Open Cover.
    QStringList own_picture_steps()
    {
        const QString path = inst->root() + "/pictures/Harbor_Lights_full.jpg";
        QDir().mkpath(inst->root() + "/pictures");
        write_bytes(path, titled_jpeg(QSize(1075, 725), "Mine", k_own_colour, k_own_colour));
        return {"open: " + path, "do: menu mnu_file_open_cover"};
    }

    // The lines that tell the script where the test is.
    static QString held_line() { return QStringLiteral("test: the server holds the cover"); }
    static QString released_line() { return QStringLiteral("test: the server lets the cover go"); }
    static QString user_line() { return QStringLiteral("test: the user acted"); }
    static QString ended_line() { return QStringLiteral("test: the download has ended"); }
    static QString wait_held() { return "do: wait-log 30 " + held_line(); }
    static QString wait_released() { return "do: wait-log 30 " + released_line(); }
    static QString wait_user() { return "do: wait-log 30 " + user_line(); }

    // The program started with script while the server holds the request
    // for held_path: once the program asked for it, the script is told
    // (held_line); when user is given, it runs once the program has
    // written a line starting with user_after, and the script is told
    // (user_line); once the program has written a line starting with
    // acted, before_release looks (when given), the server lets the
    // request go, the script is told (released_line), and after_release
    // runs (when given). The run ends within end_ms.
    struct Held {
        QString held_path;
        QString acted;
        QString user_after = {};
        std::function<void()> user = {};
        std::function<void()> before_release = {};
        std::function<void()> after_release = {};
        int end_ms = 90000;
    };
    void run_held(const QStringList& script, const Held& h)
    {
        server->set_fault("hold", h.held_path);
        start(script);
        ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + h.held_path); }, 60000)) << log_text();
        tell_program(held_line());
        if (h.user) {
            ASSERT_TRUE(wait_until([&] { return !lines_after_held(h.user_after).isEmpty(); }, 60000)) << log_text();
            h.user();
            tell_program(user_line());
        }
        ASSERT_TRUE(wait_until([&] { return !lines_after_held(h.acted).isEmpty(); }, 60000)) << log_text();
        if (h.before_release)
            h.before_release();
        server->clear_faults();
        tell_program(released_line());
        if (h.after_release)
            h.after_release();
        ASSERT_TRUE(program->waitForFinished(h.end_ms)) << log_text();
        EXPECT_EQ(program->exitCode(), 0);
    }

    // Once the server has let the cover go: waits until the single download
    // has ended (its cover loaded, or it failed or was cancelled), then
    // tells the script (ended_line). For Held::after_release.
    void tell_when_the_download_ended()
    {
        const auto ended = [this] {
            for (const QString& line : lines_after_held("status: "))
                if (line.startsWith("status: " + text("21076")) || line.startsWith("status: " + text("21077")) ||
                    line.startsWith("status: " + text("21078").chopped(1)))
                    return true;
            return !lines_after_held("log: ").filter("Download cancelled").isEmpty();
        };
        EXPECT_TRUE(wait_until(ended, 60000)) << log_text();
        tell_program(ended_line());
    }

    // The lines of the test log after the server held the request, that
    // start with prefix.
    QStringList lines_after_held(const QString& prefix) const { return after(inst->log_lines(), held_line(), prefix); }

    // The lines after the first line that is marker, that start with
    // prefix.
    static QStringList after(const QStringList& log, const QString& marker, const QString& prefix)
    {
        const qsizetype from = log.indexOf(marker);
        return from < 0 ? QStringList() : lines(log.mid(from + 1), prefix);
    }
    // The lines between the first marker and the first line after it that
    // is end (to the log's end when there is none), that start with
    // prefix.
    static QStringList between(const QStringList& log, const QString& marker, const QString& end, const QString& prefix)
    {
        const qsizetype from = log.indexOf(marker);
        if (from < 0)
            return {};
        const qsizetype to = log.indexOf(end, from + 1);
        return lines(log.mid(from + 1, to < 0 ? -1 : to - from - 1), prefix);
    }

    // The windows of a "windows: " line other than the multi window, which
    // a job may close as it ends.
    static QString without_multi(const QString& windows_line)
    {
        QStringList windows = windows_line.mid(QStringLiteral("windows: ").size()).split(" | ");
        windows.removeAll("Multi");
        return windows.join(" | ");
    }

    // The texts of the refusals the program gave for a command while
    // running ran ("Multi-Print running", ...), in the status bar and in
    // the log, after the server held the request.
    static QStringList refusals(const QStringList& log, const QString& running, const QString& kind)
    {
        static const QRegularExpression log_number("^log: \\d+ ");
        QStringList out;
        for (QString line : after(log, held_line(), kind + ": ")) {
            line = kind == "log" ? line.remove(log_number) : line.mid(kind.size() + 2);
            if (line.startsWith(running + ": ") && line.endsWith(" after it"))
                out << line;
        }
        return out;
    }
    // The command was refused while running ran: the status bar said so,
    // and the log in the same words.
    static void expect_refused(const QStringList& log, const QString& running)
    {
        const std::string all = log.join('\n').toStdString();
        const QStringList status = refusals(log, running, "status");
        ASSERT_FALSE(status.isEmpty()) << "no status \"" << running.toStdString() << ": ... after it\"\n" << all;
        EXPECT_TRUE(refusals(log, running, "log").contains(status.first())) << status.first().toStdString() << "\n"
                                                                            << all;
    }

    // The summary of a job that ran to its end: "Printed: 3 of 3 covers.",
    // "Downloaded 3 of 3 covers.".
    static QString summary(Job job, int done, int rows)
    {
        const QString tally = QString("%1 %2 %3 %4").arg(done).arg(text("21059")).arg(rows).arg(text("21060"));
        return job == Job::multi_print ? text("21058") + ": " + tally : text("21124") + " " + tally;
    }
    // The summary box of a job that was cancelled: why, then the summary.
    static QString cancelled_summary(Job job, const QString& why, int done, int rows)
    {
        const QString kind = job == Job::multi_print ? "Multi-Print" : "Multi-Download";
        return kind + " cancelled: " + why + "\\n" + summary(job, done, rows);
    }
    // What the summary boxes of the run said.
    static QStringList summaries(const QStringList& log)
    {
        QStringList out;
        for (const QString& line : lines(log, "prompt: "))
            if (line.contains(text("21058") + ": ") || line.contains(text("21124") + " ") ||
                line.contains(" cancelled"))
                out << line.mid(QStringLiteral("prompt: ").size());
        return out;
    }

    // The requests the server got for a cover.
    int requests_for(const QString& path) const { return static_cast<int>(server->requests().count("GET " + path)); }

    // printed.hst's lines.
    QStringList printed_history() const
    {
        const QString all = QString::fromUtf8(read_bytes(inst->program_dir() + "/printed.hst"));
        return all.isEmpty() ? QStringList() : all.split("\r\n");
    }

    // The Varevu processes of the run, by the lines "started: PID varevu".
    static QList<qint64> varevu_pids(const QStringList& log)
    {
        QList<qint64> out;
        for (const QString& line : lines(log, "started: "))
            if (line.section(' ', 2).endsWith("varevu"))
                out << line.section(' ', 1, 1).toLongLong();
        return out;
    }

    // The Varevu that was started for the request the server holds: the
    // last one the log names as started once the server was asked.
    qint64 held_varevu() const
    {
        const QList<qint64> pids = varevu_pids(inst->log_lines());
        return pids.isEmpty() ? -1 : pids.last();
    }
    // Whether the process has ended by the time timeout_ms has passed.
    static bool ends_within(qint64 pid, int timeout_ms)
    {
        return pid > 0 && wait_until([pid] { return !process_still_running(pid); }, timeout_ms);
    }
    // Whether the request's values are gone from the registry (the program
    // took its answer, or dropped the request).
    static bool request_values_gone()
    {
        QVariant value;
        return reg_get_value_status(HKEY_CURRENT_USER, reg_keys::varevu, QStringLiteral("server_file"), value) ==
               registry::not_found;
    }

    // The script's steps that let the test double-click the row titled
    // title in the multi window, as a user does: the window brought to the
    // front, the row selected and grabbed with and without its selection
    // (the rows between tell where it is on the screen), the window's
    // place; then the script waits for the test's double click. The
    // pictures are named by stem, the run's own: ctest runs this program's
    // shards side by side, and a picture another test's program wrote (or
    // its test removed) in the moment between this program's grab and
    // this test's look would show no selection, or none at all.
    QStringList double_click_steps(const QString& title, const QString& stem)
    {
        m_selected_png = fresh_artifact("library", stem + "_row_selected.png");
        m_unselected_png = fresh_artifact("library", stem + "_row_unselected.png");
        return {"do: window-menu Multi",
                "do: click lst_multi " + title,
                "do: grab-multi " + m_selected_png,
                "do: click lst_multi",
                "do: grab-multi " + m_unselected_png,
                "do: click lst_multi " + title,
                "do: report child-places",
                wait_user()};
    }
    // The test's double click on the selected row, once the script has
    // reported the places; to be run as Held::user with user_after
    // "child-area: ".
    void double_click_selected_row()
    {
        const QImage selected(m_selected_png);
        const QImage unselected(m_unselected_png);
        ASSERT_FALSE(selected.isNull()) << log_text();
        ASSERT_EQ(selected.size(), unselected.size());
        QRect changed;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                if (selected.pixel(x, y) != unselected.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty()) << "the selection shows nowhere";
        QPoint frame(-1, -1);
        for (const QString& line : lines_after_held("child-place: Multi |")) {
            const QRegularExpressionMatch m = QRegularExpression(" frame=(-?\\d+),(-?\\d+),").match(line);
            if (m.hasMatch())
                frame = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
        }
        ASSERT_NE(frame, QPoint(-1, -1)) << log_text();
        XHand hand(display->display());
        ASSERT_TRUE(hand.ok()) << hand.why().toStdString();
        hand.move_to(frame + QPoint(changed.left() + 8, changed.center().y()));
        hand.press();
        hand.release();
        hand.press();
        hand.release();
    }

    QByteArray m_settings;
    QString m_selected_png;
    QString m_unselected_png;
};
