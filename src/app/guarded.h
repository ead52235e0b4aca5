#pragma once
// Steps that stand alone: a step that fails is passed over and the next one
// runs. The classic program's procedures went on after a failed statement;
// here a step that throws is the failure.
//
// A failure is never silent: "STEP: REASON" goes to the program log at
// level 2 and to the test log (when one is named) as
// "guard: STEP: REASON". With fatal guards on (the scripted test mode turns
// them on when its script asks), the process then aborts, so that an
// end-to-end test cannot pass over a fault that the user would never see.
//
// Guard only what can throw: a file or a text being read, a renderer, a
// transfer, or a call into another part of the program through its service
// slots. A plain assignment or a widget setter needs no guard.

#include <QAnyStringView>
#include <QString>

// Writes the failure of a named step and, when fatal guards are on, aborts.
// Never throws, even when the log itself fails.
void report_failed_step(QAnyStringView step, const QString& reason) noexcept;

// True when a failed step ends the process; off unless set_fatal_guards
// turned it on.
bool fatal_guards() noexcept;

// Turns fatal guards on or off for the rest of the process (the scripted
// test mode, scripted/faults/fault_switches.h).
void set_fatal_guards(bool on) noexcept;

namespace guard_detail {
// Called from a catch handler: reports the exception being handled for
// step. An exception thrown on the way out of end_process_now (a test's
// hook) is passed on, since the process has ended and nothing may resume.
void report_current_exception(QAnyStringView step);
}  // namespace guard_detail

// Runs step; whatever it throws is reported under name and swallowed.
template <typename F>
void guarded(QAnyStringView name, F&& step)
{
    try {
        step();
    } catch (...) {
        guard_detail::report_current_exception(name);
    }
}
