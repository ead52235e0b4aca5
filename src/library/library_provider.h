#pragma once
// What the cover library (catalogue, downloads, batch jobs, wanted lists,
// search) offers the main window and the cover windows. The defaults read
// the catalogue into the side pane through the main window's host; what
// needs the library's windows or the transfer program does nothing until
// the library installs its provider at start.

#include "app/provider.h"

#include <QString>

class QWidget;

class LibraryProvider {
public:
    virtual ~LibraryProvider() = default;

    // Catalogue age check at start; clears flag when it starts a catalogue
    // download (the start-up then skips the version check).
    virtual void check_up2date(bool& flag) {}

    // Version check at start.
    virtual void check_for_updates() {}

    // File > Get Updated List.
    virtual void update_cover_list() {}

    // Tools > Covers Needed: the wanted window emptied; false when the user
    // kept the list it held (nothing was loaded).
    virtual bool show_needed_window() { return true; }

    // Tools > Search, modal over owner.
    virtual void show_search(QWidget* owner) {}

    // Reads the catalogue titles of a media type (title_tables) and lists the
    // section of Cover_Segment (library/cover_list.h); false when the
    // catalogue, a section marker or the file could not be read (text 21037
    // in the log and the status bar, an empty list). A missing catalogue
    // also logs text 21036, once in the provider's life (one run).
    virtual bool load_cover_list(const QString& media_type);

    // Lists the section of Cover_Segment and the letter the side pane shows,
    // and writes the count label.
    virtual void show_cover_section(const QString& media_type);

    // Opens open_path by its ending and empties it: the command line, File >
    // Open Cover, a file dropped on a cover window. Default: a picture or a
    // list file is accepted; any other ending gets text 21088.
    virtual void open_file();

    // The side pane's Download button (and the two double-clicks).
    virtual void do_download() {}

    // The batch jobs the Print command starts: the queued Multi-Download or
    // download-and-print job from the list's first row; Multi-Print of local
    // files; the Multi-Upload of the list.
    virtual void start_batch() {}
    virtual void print_local_queue() {}
    virtual void start_upload_job() {}
    // The program closes (why: "Jacketeer is closing"): a running job ends
    // with its summary headed by why, the transfer out is cancelled and
    // every Varevu this program started is ended.
    virtual void end_transfers(const QString& why) {}
    // Stops the running job: its summary box, headed by why, says how far
    // it came. Nothing when no job runs.
    virtual void cancel_job(const QString& why) {}

    // Tools > Upload a Cover: one picture chosen in a dialog, sent to the
    // maker's server.
    virtual void upload_cover() {}

    // View > History: the history of kind "Download", "Print" or "Upload"
    // in its viewer; View > Weeks New Cover List in the same viewer.
    virtual void show_history(const QString& kind) {}
    virtual void show_new_covers() {}
    // View > Usage Statistics: the totals in frm_stats.
    virtual void show_usage_stats() {}

    // File > Save (save_as false: the file saved to before, when there is
    // one) and File > Save As of the multi window in Multi-Print: the job
    // list as a print list.
    virtual void save_print_list(bool save_as) {}

private:
    bool m_missing_list_logged = false;
};

inline LibraryProvider& library_provider()
{
    return Provider<LibraryProvider>::get();
}
