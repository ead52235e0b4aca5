// jk_walk: random, seeded walks of a user's actions through the real
// programs, from a new user's empty home, with the invariants checked after
// every step.
//
//   jk_walk [--seeds N] [--seed S] [--steps N] [--minutes M] [--out DIR]
//           [--replay FILE] [--shrink] [--shrink-runs N]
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
// shrinks them with --shrink). The exit status is 1 when a walk failed.

#include "support/window_manager.h"
#include "support/xvfb_display.h"
#include "walk/walk_core.h"
#include "walk/walk_session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void print(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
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
};

bool parse(const QStringList& args, Options& o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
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
        if (!result.failed) {
            print(QString("walk seed %1 passed: %2 steps in %3 s")
                      .arg(walk.name)
                      .arg(result.steps_done)
                      .arg(t.elapsed() / 1000));
            continue;
        }
        ++failures;
        int last_step = 0;
        for (const walk::Finding& f : result.findings)
            last_step = std::max(last_step, f.step);
        const walk::Sequence done(walk.steps.begin(),
                                  walk.steps.begin() + std::min<int>(last_step + 1, walk.steps.size()));
        const QString file = o.out + "/walk-failure-" + walk.name + ".txt";
        QString header;
        for (const walk::Finding& f : result.findings) {
            const QString at = f.step >= 0 ? walk::step_text(walk.steps[f.step]) : QString("the start");
            header +=
                QString("# after step %1 (%2): %3: %4\n").arg(f.step).arg(at, f.broken.invariant, f.broken.detail);
            print(QString("walk seed %1 FAILED after step %2 (%3): %4: %5")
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
            // The same invariant broken counts as the same failure; each
            // replay stops where it breaks.
            const walk::Sequence prefix(walk.steps.begin(),
                                        walk.steps.begin() + std::min<int>(std::max(f.step, 0) + 1, walk.steps.size()));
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
