#pragma once
// The state of the cover transfer that runs (or ran last): shared by the
// single download, the batch jobs, the loader that puts a fetched cover into
// its window and the printing code. Widget-free; one per program.

#include <QString>
#include <QStringList>

#include <cstdint>

// The title of the cover being transferred is current_title (app/app_state.h).

// current_title with every blank as "_": the request's server_file and the
// base of the image file names.
extern QString server_name;
// The local image looked for last; deleted when a download is cancelled. In
// a multi-print the path of the printed cover, which print_cover deletes
// when Delete_Covers is set.
extern QString local_file;
// The request kind of the running transfer: "list" or a media type in lower
// case.
extern QString transfer_kind;
// The last result read back from Varevu: "True" or "False".
extern QString transfer_result;
// A cover download started by the Download button runs (or waits for the
// catalogue request to end); the button cancels.
extern bool transfer_busy;
// A catalogue request is under way: from File > Get Updated List (or the
// start-up check), while it waits for the companions to record themselves,
// until its answer has been taken. Varevu has one request slot: no cover is
// asked for meanwhile, and no second catalogue request is made.
extern bool catalogue_busy;
// An upload request is out (a cover's, a multi-upload row's or the wanted
// list's send): from its sending until its result has been read. Its
// request values stay in the slot meanwhile.
extern bool upload_busy;
// The image files of the cover a batch has put into the cover window (the
// two labels of a disc-label sheet both); while it is not empty a print in
// a batch deletes these when Delete_Covers is set, instead of local_file.
extern QStringList batch_cover_files;
// Images placed for the current cover: 0, 1 (one disc label of a sheet) or 2.
extern std::int16_t images_loaded;
// The loader placed the last image without failure.
extern bool image_loaded_ok;

// Everything above back to its state at start.
void reset_transfer_state();
