// jk_walk: random, seeded walks of a user's actions through the real
// programs, from a new user's empty home, with the invariants checked after
// every step.
//
//   jk_walk [--seeds N] [--seed S] [--steps N] [--minutes M] [--out DIR]
//           [--replay FILE] [--shrink] [--shrink-runs N] [--gate LIST]
//
// --seed S walks that seed only (the same seed repeats the walk); else
// --seeds N walks seeds drawn from the clock (each printed). --minutes M
// bounds the whole run: no walk starts a step after it. A failing walk
// writes its steps to DIR/walk-failure-SEED.txt; with --shrink (or SHRINK=1)
// it is then shrunk by replaying subsequences, each from a fresh empty home,
// and the short sequence is printed and written to
// DIR/walk-shrunk-SEED-INVARIANT.txt (at most N replays, default 40, for
// each invariant the walk broke). A walk goes on after a broken invariant
// where the program still answers, so one walk can find several. --replay FILE walks the steps of a file (and
// shrinks them with --shrink). --gate LIST (or WALK_GATE) names the
// invariants, comma-separated, whose break fails a walk (default: all);
// a break of any other is printed as "walk finding: ..." and written to the
// failure file, and fails nothing. The exit status is 1 when a walk failed.
// Ended by SIGINT or SIGTERM, jk_walk first ends what it started: the
// processes below it and the programs of the walk's installation, each by
// its process id.

#include "support/window_manager.h"
#include "support/xvfb_display.h"
#include "walk/walk_core.h"
#include "walk/walk_session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <QDirIterator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

void print(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

int g_signal_pipe[2] = {-1, -1};

void on_signal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signal_pipe[1], &byte, 1);
}

// The processes whose parent is pid, read from /proc.
QList<int> children_of(int pid)
{
    QList<int> found;
    QDirIterator it("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool number = false;
        const int child = it.fileName().toInt(&number);
        if (!number)
            continue;
        QFile stat(it.filePath() + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toInt() == pid)
            found << child;
    }
    return found;
}

// What this run started: every process below it, and the programs of the
// walk that runs (jacketeer starts its companions detached).
QList<int> started_processes()
{
    QList<int> all = walk::running_walk_programs();
    QList<int> todo{static_cast<int>(::getpid())};
    while (!todo.isEmpty()) {
        for (int child : children_of(todo.takeFirst()))
            if (!all.contains(child)) {
                all << child;
                todo << child;
            }
    }
    return all;
}

// On SIGINT or SIGTERM: a thread, woken by the handler through a pipe,
// ends what the run started, then the run itself.
void end_on_signal()
{
    if (::pipe(g_signal_pipe) != 0)
        return;
    std::thread([] {
        unsigned char number = 0;
        while (::read(g_signal_pipe[0], &number, 1) != 1) {
        }
        std::fprintf(stderr, "jk_walk: signal %d: ending the programs this run started\n", number);
        for (int round = 0; round < 20; ++round) {
            const QList<int> left = started_processes();
            if (left.isEmpty())
                break;
            for (int pid : left)
                ::kill(pid, round < 10 ? SIGTERM : SIGKILL);
            ::usleep(200000);
        }
        ::_exit(128 + number);
    }).detach();
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

struct Options {
    QList<quint64> seeds;
    int seed_count = 3;
    int steps = 40;
    double minutes = 0;
    QString out;
    QString replay;
    bool shrink = false;
    int shrink_runs = 40;
    QString gate = qEnvironmentVariable("WALK_GATE");
};

bool parse(const QStringList& args, Options& o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = args.value(i + 1);
        if (a == "--seed") {
            for (const QString& s : v.split(',', Qt::SkipEmptyParts))
                o.seeds << s.toULongLong();
            ++i;
        } else if (a == "--seeds") {
            o.seed_count = v.toInt();
            ++i;
        } else if (a == "--steps") {
            o.steps = v.toInt();
            ++i;
        } else if (a == "--minutes") {
            o.minutes = v.toDouble();
            ++i;
        } else if (a == "--out") {
            o.out = v;
            ++i;
        } else if (a == "--replay") {
            o.replay = v;
            ++i;
        } else if (a == "--shrink-runs") {
            o.shrink_runs = v.toInt();
            ++i;
        } else if (a == "--gate") {
            o.gate = v;
            ++i;
        } else if (a == "--shrink") {
            o.shrink = true;
        } else {
            std::fprintf(stderr, "jk_walk: unknown argument %s\n", qPrintable(a));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments(), o))
        return 2;
    if (qEnvironmentVariable("SHRINK") == "1")
        o.shrink = true;
    QString why_gate;
    const std::optional<QStringList> gate = walk::parse_gate(o.gate, &why_gate);
    if (!gate) {
        std::fprintf(stderr, "jk_walk: --gate: %s\n", qPrintable(why_gate));
        return 2;
    }
    end_on_signal();
    if (o.out.isEmpty())
        o.out = QString(JK_BINARY_DIR) + "/walk";
    QDir().mkpath(o.out);

    XvfbDisplay display({"-screen", "0", "1280x1024x24"});
    if (display.display().isEmpty()) {
        print("jk_walk: no virtual display: " + display.failure());
        return 2;
    }
    WindowManager manager(display.display());
    if (!manager.ok()) {
        print("jk_walk: no window manager: " + manager.why());
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    const qint64 budget_ms = o.minutes > 0 ? static_cast<qint64>(o.minutes * 60000) : 0;
    const auto walk_once = [&](const walk::Sequence& steps, bool verbose, qint64 deadline, const QString& stop_at) {
        walk::WalkOptions w;
        w.work_dir = o.out;
        w.display = display.display();
        w.verbose = verbose;
        w.deadline_ms = deadline;
        w.stop_at = stop_at;
        w.gate = *gate;
        walk::Session session(w);
        return session.run(steps);
    };

    struct Walk {
        QString name;
        walk::Sequence steps;
    };
    QList<Walk> walks;
    if (!o.replay.isEmpty()) {
        QFile f(o.replay);
        if (!f.open(QIODevice::ReadOnly)) {
            print("jk_walk: cannot read " + o.replay);
            return 2;
        }
        QString why;
        const auto steps = walk::parse_sequence(QString::fromUtf8(f.readAll()), &why);
        if (!steps) {
            print("jk_walk: " + o.replay + ": " + why);
            return 2;
        }
        walks.append({"replay", *steps});
    } else {
        QList<quint64> seeds = o.seeds;
        if (seeds.isEmpty()) {
            const quint64 base = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) % 1000000;
            for (int i = 0; i < o.seed_count; ++i)
                seeds << base + static_cast<quint64>(i) * 7919;
        }
        for (quint64 seed : seeds)
            walks.append({QString::number(seed), walk::draw_sequence(seed, o.steps)});
    }

    int failures = 0;
    for (int w = 0; w < walks.size(); ++w) {
        const Walk& walk = walks[w];
        // Each walk gets its share of what is left of the budget.
        qint64 deadline = 0;
        if (budget_ms > 0) {
            const qint64 left = budget_ms - clock.elapsed();
            if (left <= 0) {
                print("jk_walk: the time is up before walk " + walk.name);
                break;
            }
            deadline = left / (walks.size() - w);
        }
        print("walk seed " + walk.name + ":");
        for (const walk::Step& s : walk.steps)
            print("  " + walk::step_text(s));
        QElapsedTimer t;
        t.start();
        const walk::Outcome result = walk_once(walk.steps, true, deadline, QString());
        if (!result.failed)
            print(QString("walk seed %1 passed: %2 steps in %3 s%4")
                      .arg(walk.name)
                      .arg(result.steps_done)
                      .arg(t.elapsed() / 1000)
                      .arg(result.findings.empty()
                               ? QString()
                               : QString(" (%1 finding(s) outside the gate)").arg(result.findings.size())));
        if (result.findings.empty())
            continue;
        if (result.failed)
            ++failures;
        int last_step = 0;
        for (const walk::Finding& f : result.findings)
            last_step = std::max(last_step, f.step);
        const walk::Sequence done(
            walk.steps.begin(), walk.steps.begin() + std::min<qsizetype>(last_step + 1, qsizetype(walk.steps.size())));
        const QString file = o.out + "/walk-failure-" + walk.name + ".txt";
        QString header;
        for (const walk::Finding& f : result.findings) {
            const QString at = f.step >= 0 ? walk::step_text(walk.steps[f.step]) : QString("the start");
            header += QString("# after step %1 (%2): %3%4: %5\n")
                          .arg(f.step)
                          .arg(at, f.gated ? QString() : QString("finding: "), f.broken.invariant, f.broken.detail);
            if (f.gated)
                print(QString("walk seed %1 FAILED after step %2 (%3): %4: %5")
                          .arg(walk.name)
                          .arg(f.step)
                          .arg(at, f.broken.invariant, f.broken.detail));
            else
                print(QString("walk finding: seed %1 after step %2 (%3): %4: %5")
                          .arg(walk.name)
                          .arg(f.step)
                          .arg(at, f.broken.invariant, f.broken.detail));
        }
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(("# seed " + walk.name + "\n" + header + walk::sequence_text(done)).toUtf8());
        print("  its steps are in " + file);
        if (!o.shrink)
            continue;
        for (const walk::Finding& f : result.findings) {
            if (!f.gated)
                continue;
            // The same invariant broken counts as the same failure; each
            // replay stops where it breaks.
            const walk::Sequence prefix(
                walk.steps.begin(),
                walk.steps.begin() + std::min<qsizetype>(std::max(f.step, 0) + 1, qsizetype(walk.steps.size())));
            int runs = 0;
            const walk::Sequence shrunk = walk::shrink(
                prefix,
                [&](const walk::Sequence& candidate) {
                ++runs;
                const walk::Outcome again = walk_once(candidate, false, 0, f.broken.invariant);
                bool same = false;
                for (const walk::Finding& g : again.findings)
                    same = same || g.broken.invariant == f.broken.invariant;
                print(QString("  shrink %1 try %2 (%3 steps): %4")
                          .arg(f.broken.invariant)
                          .arg(runs)
                          .arg(candidate.size())
                          .arg(same ? "fails" : "passes"));
                return same;
                },
                o.shrink_runs);
            const QString shrunk_file = o.out + "/walk-shrunk-" + walk.name + "-" + f.broken.invariant + ".txt";
            QFile sf(shrunk_file);
            if (sf.open(QIODevice::WriteOnly | QIODevice::Truncate))
                sf.write(
                    ("# seed " + walk.name + ": " + f.broken.invariant + "\n" + walk::sequence_text(shrunk)).toUtf8());
            print(QString("walk seed %1, %2, shrunk to %3 step(s) (%4 replays), in %5:")
                      .arg(walk.name, f.broken.invariant)
                      .arg(shrunk.size())
                      .arg(runs)
                      .arg(shrunk_file));
            for (const walk::Step& st : shrunk)
                print("  " + walk::step_text(st));
        }
    }
    print(QString("jk_walk: %1 walk(s), %2 failed, %3 s").arg(walks.size()).arg(failures).arg(clock.elapsed() / 1000));
    return failures ? 1 : 0;
}
