#pragma once
// The steps of the cover library that the jobs, the print lists and the
// wanted lists carry out: the jobs and the file opener hand over to them.
// Until those parts install their own, each default does nothing.

#include "app/provider.h"

class LibraryServices {
public:
    virtual ~LibraryServices() = default;

    // Reads the print list (open_path when it is not empty).
    virtual void read_print_list() {}
    // Reads the wanted list (open_path when it is not empty).
    virtual void open_needed_list() {}
    // The roaming wanted list arrived ("roaming.zcn" in the program folder)
    // or failed (ok false).
    virtual void roaming_fetched(bool ok) {}
    // The roaming wanted list has been sent (the upload poll has logged the
    // result).
    virtual void roaming_sent(bool ok) {}
    // Compares the wanted list with the catalogue; printed true marks the
    // rows a multi-print has just printed and saves the list.
    virtual void compare_needed_list(bool printed) {}
    // Sends the pending usage statistics to the maker's server.
    virtual void send_stats() {}
};

inline LibraryServices& library_services()
{
    return Provider<LibraryServices>::get();
}
