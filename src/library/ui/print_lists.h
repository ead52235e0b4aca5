#pragma once
// Print lists (".zpl"): the job queue of a multi-print kept in a file, as a
// download list of catalogue titles or a local list of picture paths.

// File > Save (save_as false) and File > Save As while the multi window is
// in Multi-Print.
void save_print_list(bool save_as);
// Reads the print list open_path into the job queue and the multi window.
void read_print_list();
// False for a regular file at path that cannot be read at all (larger
// than the lists' cap, no right to read it): the user has been told why,
// and nothing is to be opened, so no window holds a list that a File >
// Save could write over the file. True for a file that reads, and for
// nothing or no regular file there, which read_print_list says itself.
bool print_list_readable(const QString& path);
