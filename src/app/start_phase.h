#pragma once
// The start-up's road to its first "ready": work that the start asks for
// but that need not run on that road (a network request, whose library the
// program loads at its first transfer) waits for the road's end and then
// runs in the order it was asked for. Outside a start, and once the start
// has let it go, such work runs at once.

#include <QObject>

#include <functional>

namespace start_phase {

// The start-up is on its road: work handed to after_start waits.
void hold();

// The road's end ("ready", or a command line about to be handled): what
// waited runs now, in order; from here on nothing waits.
void release();

// Runs then at once, or at release() while the start holds; nothing runs
// for a context that has gone by then.
void after_start(QObject* context, std::function<void()> then);

}  // namespace start_phase
