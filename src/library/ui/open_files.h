#pragma once
// Every file that reaches the program goes through open_file, which decides
// by the file's ending what it is; the loader puts a downloaded or opened
// cover picture into the current cover window and names it.

#include <QString>

#include <functional>

// True for the endings that are turned into JPEG before they are shown
// (the last four characters of a path, in lower case: ".png", "tiff", ...).
bool is_convertible_image(const QString& ending);

// Opens open_path by its ending and empties it.
void open_file();

// Converts open_path to temp.jpg in the program folder and opens that.
void convert_to_jpeg();

// Loads a downloaded cover (download mode: text is the title, the transfer
// state tells the files) or a local picture (text is its path) into the
// current cover window, logs it and records it in download.hst.
void load_downloaded_cover(const QString& text);

// Loads the cover the transfer has fetched: the files its request was for
// (transfer_state.h), whatever work mode, cover type or media type the user
// has chosen since; logs it, records it and names the window after it.
void load_fetched_cover();

// Loads one picture file into the current cover window; sets
// image_loaded_ok.
void load_cover_image(const QString& path);

// Names the current cover window and its row in the assets list.
void set_cover_title(const QString& title);

// What a failed load in download mode calls once it has deleted the picture:
// the download engine's refetch_after_failed_load. A test may put a recorder
// in its place; an empty function puts the engine's back.
void set_failed_load_refetch(std::function<void()> refetch);
