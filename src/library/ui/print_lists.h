#pragma once
// Print lists (".zpl"): the job queue of a multi-print kept in a file, as a
// download list of catalogue titles or a local list of picture paths.

// File > Save (save_as false) and File > Save As while the multi window is
// in Multi-Print.
void save_print_list(bool save_as);
// Reads the print list open_path into the job queue and the multi window.
void read_print_list();
