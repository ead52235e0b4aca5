#pragma once
// Every file that reaches the program goes through open_file, which decides
// by the file's ending what it is; the loader puts a downloaded or opened
// cover picture into the current cover window and names it.

#include <QString>

class frm_cover;
struct TransferRequest;

// True for the endings that are turned into JPEG before they are shown
// (the last four characters of a path, in lower case: ".png", "tiff", ...).
bool is_convertible_image(const QString& ending);

// Opens open_path by its ending and empties it.
void open_file();

// Converts open_path to temp.jpg in the program folder and opens that.
void convert_to_jpeg();

// What the load of a fetched cover did.
struct CoverLoad {
    // Every picture of the cover was placed.
    bool ok = false;
    // The pictures of the cover the window holds now: 1 for one disc label
    // of a sheet of two, 2 for a whole cover (0: none).
    int images = 0;
    // A fetched picture gave no picture and was deleted: the cover is to be
    // fetched once more.
    bool refetch = false;
};

// Loads the cover a request fetched into window: the files the request
// named, laid out in the type it was asked in, whatever work mode, cover
// type or media type the user has chosen since; logs it, records it in
// download.hst, notes the files as the window's and names the window after
// it. The active window is left as the user's focus made it.
// first_label_of_sheet: a disc label that the next row's label joins on one
// sheet.
CoverLoad load_fetched_cover(const TransferRequest& request, frm_cover* window, bool first_label_of_sheet = false);

// Loads one picture file of the user's into window (the current cover
// window when none is named); false when it gives no picture.
bool load_cover_image(const QString& path);
bool load_cover_image(frm_cover* window, const QString& path);

// Names the current cover window and its row in the assets list after a
// picture loaded into it (the second picture of a window joins its name).
void set_cover_title(const QString& title);
