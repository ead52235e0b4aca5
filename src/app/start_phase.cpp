#include "app/start_phase.h"

#include <QList>
#include <QPointer>

#include <utility>

namespace start_phase {
namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};

bool g_held = false;
QList<Waiting> g_waiting;

}  // namespace

void hold()
{
    g_held = true;
}

void release()
{
    g_held = false;
    // A piece of work may hand on more work: that runs at once now.
    const QList<Waiting> waiting = std::exchange(g_waiting, {});
    for (const Waiting& w : waiting)
        if (w.context)
            w.then();
}

void after_start(QObject* context, std::function<void()> then)
{
    if (!g_held) {
        then();
        return;
    }
    g_waiting.append({context, std::move(then)});
}

}  // namespace start_phase
