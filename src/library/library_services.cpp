/*
 * Default library steps that do no work of their own: each passes its name to
 * test_mode::log_service(), and the bool arguments are ignored, so the log call does not carry
 * them.
 */
#include "library/library_services.h"

#include "platform/test_mode.h"

void LibraryServices::read_print_list()
{
    test_mode::log_service("read_print_list");
}

void LibraryServices::open_needed_list()
{
    test_mode::log_service("open_needed_list");
}

void LibraryServices::roaming_fetched(bool)
{
    test_mode::log_service("roaming_fetched");
}

void LibraryServices::roaming_sent(bool)
{
    test_mode::log_service("roaming_sent");
}

void LibraryServices::compare_needed_list(bool)
{
    test_mode::log_service("compare_needed_list");
}

void LibraryServices::send_stats()
{
    test_mode::log_service("send_stats");
}
