#pragma once
// The decisions of the print command that need no window: which multi job a
// print starts and the box that confirms it, the paper prompt before the
// covers of a media type, and whether the letter-paper warning is due.

#include <QString>

// The job a print starts, by the work mode (tested in this order):
// Multi-Upload sends the queued files to the maker's server;
// Multi-Print in the Download Module mode downloads and prints a print list;
// Multi-Print otherwise prints the queued local files; Multi-Download
// downloads each queued cover (and prints it when View > Multi-Print is
// checked too); with none of them the open cover windows are printed.
enum class MultiJob { upload, download_print_list, print_local_files, multi_download, none };
MultiJob multi_job();

// The text of the box that confirms a multi job of queue_count covers; the
// empty text for MultiJob::none. The two download jobs add a line about the
// downloads that the local files' box has not; the upload's box has neither
// the printer's line nor the downloads' one. A Multi-Download prints only
// when prints says so (View > Multi-Print checked beside it): otherwise its
// box promises the downloads alone, without the printer's line.
QString multi_job_confirmation(MultiJob job, int queue_count, bool prints = true);

// True when job fetches catalogue covers (a Multi-Download, a download print
// list) and the cover type mode has no pictures on the server: only DVD full
// covers, jewel cases and disc labels are fetched. Such a job is refused
// before its confirmation is asked for, with text 21062.
bool job_cannot_fetch(MultiJob job, const QString& mode);

// The prompt shown before the first cover of a layout ("DVD Full Cover")
// prints.
QString paper_prompt(const QString& layout);

// True when printing now must warn about letter paper: the cover type is
// the DVD full cover, Paper_Size is letter (code 1), the warning has not
// been switched off (No_8x11_Nag) and nothing is being previewed.
bool letter_warning_due();
