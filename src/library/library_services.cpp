#include "library/library_services.h"

#include "platform/test_mode.h"

namespace {

void note(const char* what)
{
    test_mode::log(QStringLiteral("service"), QString::fromLatin1(what));
}

}  // namespace

void LibraryServices::batch_next_cover()
{
    note("batch_next_cover");
}

void LibraryServices::print_step()
{
    note("print_step");
}

void LibraryServices::batch_advance()
{
    note("batch_advance");
}

void LibraryServices::read_print_list()
{
    note("read_print_list");
}

void LibraryServices::open_needed_list()
{
    note("open_needed_list");
}

void LibraryServices::roaming_fetched(bool)
{
    note("roaming_fetched");
}

void LibraryServices::roaming_sent()
{
    note("roaming_sent");
}

void LibraryServices::compare_needed_list(bool)
{
    note("compare_needed_list");
}

void LibraryServices::send_stats()
{
    note("send_stats");
}
