#include "app/guarded.h"

#include "app/log.h"
#include "platform/process.h"
#include "platform/test_mode.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

std::atomic<bool> fatal{false};

}  // namespace

bool fatal_guards() noexcept
{
    return fatal.load(std::memory_order_relaxed);
}

void set_fatal_guards(bool on) noexcept
{
    fatal.store(on, std::memory_order_relaxed);
}

void report_failed_step(QAnyStringView step, const QString& reason) noexcept
{
    QString line;
    try {
        line = step.toString() + QStringLiteral(": ") + reason;
    } catch (...) {
        // Out of memory for the text: the step still counts as failed.
    }
    // The log list belongs to the main window; a failure there must not
    // turn the step's failure into the caller's.
    try {
        add_log(line, 2);
    } catch (...) {
    }
    try {
        test_mode::log(QStringLiteral("guard"), line);
    } catch (...) {
    }
    if (fatal_guards()) {
        std::fprintf(stderr, "failed step, ending: %s\n", line.toLocal8Bit().constData());
        std::fflush(nullptr);
        std::abort();
    }
}

namespace guard_detail {

void report_current_exception(QAnyStringView step)
{
    if (process_ending())
        throw;
    QString reason = QStringLiteral("unknown error");
    try {
        throw;
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    report_failed_step(step, reason);
}

}  // namespace guard_detail
