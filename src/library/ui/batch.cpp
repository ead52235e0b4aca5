#include "library/ui/batch.h"

#include "platform/test_mode.h"

namespace {

void note(const char* what)
{
    test_mode::log(QStringLiteral("service"), QString::fromLatin1(what));
}

}  // namespace

void queue_selection()
{
    note("queue_selection");
}

void start_batch()
{
    note("start_batch");
}

void batch_next_cover()
{
    note("batch_next_cover");
}

void print_step()
{
    note("print_step");
}

void batch_advance()
{
    note("batch_advance");
}

void batch_summary()
{
    note("batch_summary");
}

void print_local_queue()
{
    note("print_local_queue");
}
