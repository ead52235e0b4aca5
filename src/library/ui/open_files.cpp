#include "library/ui/open_files.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/layout_cover.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "library/media_types.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "library/ui/frm_needed.h"
#include "library/ui/in_quotes.h"
#include "library/ui/print_lists.h"
#include "platform/folders.h"
#include "platform/gui/picture_reader.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QStringList>

#include <stdexcept>

namespace {

// The endings converted to JPEG before they are shown: the last four
// characters of a path in lower case, so the four-letter extensions stand
// without their dot.
const QStringList& convertible_endings()
{
    static const QStringList endings = {
        ".dib", ".emf", ".icb", ".ico", "jpeg", ".pbm", ".pcd", ".pcx", ".pgm", ".png", ".ppm",
        ".psd", ".psp", ".rle", ".sgi", ".tga", ".tif", "tiff", ".vda", ".vst", "wbmp", ".wmf",
    };
    return endings;
}

QString history_path()
{
    return folders::app_path() + QStringLiteral("/download.hst");
}

QString temp_jpeg_path()
{
    return folders::app_path() + QStringLiteral("/temp.jpg");
}

void show_message(const QString& key)
{
    prompter().message(get_text(key), PromptButtons::ok, PromptIcon::information);
}

// Log line and history line of one loaded file: the log names it as given,
// the history as the caller records it, followed by a double quote.
void note_loaded(const QString& logged, const QString& recorded)
{
    add_log(get_text(QStringLiteral("21074")) + QStringLiteral(" \"") + logged + QLatin1Char('"'), 1);
    append_text_line(recorded + QLatin1Char('"'), history_path());
}

bool cover_window_shown_untitled()
{
    const frm_cover* cover = active_cover;
    return cover && cover->shown() && cover->cover_title.isEmpty();
}

// The picture holder a file goes into by the window's arrangement; none for
// the text cover and the other layouts, which take no picture. Moves the
// window's import_ on to the other picture of a two-picture layout.
std::optional<CoverImage> take_holder(frm_cover& cover, const QString& path)
{
    switch (cover.last_type) {
    case arrangement_full:
        left_image_path = path;
        return CoverImage::full;
    case arrangement_two:
        if (cover.import_ == 1) {
            left_image_path = path;
            cover.import_ = 2;
            return CoverImage::left;
        }
        if (cover.import_ == 2) {
            right_image_path = path;
            cover.import_ = 1;
            return CoverImage::right;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Puts the file into cover; throws when there is no window or the file
// gives no picture. The picture is read (unless the caller has read it
// already) before anything of the window changes, so a failed load leaves
// the window as it was.
void place_picture(frm_cover* cover, const QString& path, QImage picture)
{
    if (!cover)
        throw std::runtime_error("there is no cover window");
    if (cover->last_type != arrangement_full && cover->last_type != arrangement_two)
        return;
    QString reason;
    if (picture.isNull())
        picture = read_picture(path, &reason);
    if (picture.isNull())
        throw std::runtime_error(reason.toStdString());
    if (const std::optional<CoverImage> which = take_holder(*cover, path)) {
        cover->set_picture(*which, picture);
        cover->set_image_visible(*which, true);
    }
}

// Puts path (read already as picture; a null picture: read here) into
// cover; false when it gives no picture. A fetched cover that
// gives none is deleted (refetch then says it is to be fetched again); the
// user's own file stays as it is. A fetched one that fails is told in a box
// only at its last fetch (last_fetch): a first failure is fetched again
// without a word.
bool load_read_picture(frm_cover* cover, const QString& path, const QImage& picture, bool fetched,
                       bool* refetch = nullptr, bool last_fetch = true);

// Names cover and its assets row; a window's second picture adds its title
// to them.
void name_cover_window(frm_cover* cover, const QString& title);

// Each cover of a multi-download gets a window of its own.
void open_window_for_multi_download()
{
    if (multi_download && !cover_window_shown_untitled())
        guarded("open cover window", [] { open_cover_window(); });
}

// A picture of the user's own, named by its path.
void load_local_cover(const QString& text)
{
    open_window_for_multi_download();
    const QString name = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    // The user's own file is read before anything is said of it or opened
    // for it: one that is missing or no readable picture (a FIFO, a folder,
    // a file without read rights) opens no empty window and is no "Cover
    // loaded" line nor history line, and the user hears why, whether or not
    // a job list is open.
    QString reason;
    const QImage picture = read_picture(text, &reason);
    if (picture.isNull()) {
        add_log(QStringLiteral("Could not open \"") + text + QStringLiteral("\": ") + reason, 1);
        main_host().set_status_text(get_text(QStringLiteral("21087")));
        prompter().message(
            get_text(QStringLiteral("21087")) + QStringLiteral("\n\n") + text + QStringLiteral("\n") + reason,
            PromptButtons::ok, PromptIcon::warning);
        return;
    }
    note_loaded(name, name);
    const frm_cover* cover = active_cover;
    bool new_window = false;
    if (!cover || !cover->shown())
        // A window the user cannot see takes no picture: Multi-Print's
        // own, current but never shown, or one the wanted window set aside.
        new_window = true;
    else if (settings.Download_Mode == QLatin1String("CD") || settings.Download_Mode == QLatin1String("VCD"))
        // A jewel case takes two pictures.
        new_window = cover->has_picture(CoverImage::left) && cover->has_picture(CoverImage::right);
    else
        new_window = !cover_window_shown_untitled();
    if (new_window)
        guarded("open cover window", [] { open_cover_window(); });
    load_read_picture(active_cover, text, picture, false);
    name_cover_window(active_cover, name);
}

}  // namespace

bool is_convertible_image(const QString& ending)
{
    return convertible_endings().contains(ending);
}

void open_file()
{
    // The last four characters (the whole path when shorter), lower case.
    const QString ending = open_path.right(4).toLower();
    const bool print_list = ending == QLatin1String(".zpl");
    const bool wanted_list = ending == QLatin1String(".zcn");
    const bool shown_as_is =
        ending == QLatin1String(".jpg") || ending == QLatin1String(".gif") || ending == QLatin1String(".bmp");
    const bool converted = is_convertible_image(ending);
    if (print_list || wanted_list || shown_as_is || converted)
        test_mode::log(QStringLiteral("open-file"), open_path);
    // A job's list and its windows are the job's until it has ended.
    if (refuse(Command::open_file)) {
        open_path.clear();
        return;
    }
    // A print list that cannot be read opens nothing: the multi window, its
    // list and the modes stay as they were.
    if (print_list && !print_list_readable(open_path)) {
        open_path.clear();
        return;
    }
    // A list works in a batch mode of its own for this run (the print
    // list's Multi-Print, the wanted list's downloads); the modules the user
    // chose are what the next start opens.
    if ((print_list || wanted_list) && !modes_before_opened_list)
        modes_before_opened_list = UserModes{settings.Downloads, settings.File_Browser, settings.MultiPrint};

    // The flags a road sets under the marks, through the window's owner of
    // its modes.
    const auto set_flags = [](bool downloads, bool multi_print) {
        main_host().change_work_modes(
            {.road = ModeRoad::opened_file, .downloads = downloads, .multi_print = multi_print});
    };
    if (print_list) {
        guarded("multi-print flag",
                [] { main_host().change_work_modes({.road = ModeRoad::opened_file, .multi_print = true}); });
        // The list replaces the list, not the user's cover: his window
        // keeps its pictures, caption and assets row, and the list's covers
        // go into Multi-Print's own window.
        guarded("clear job list", [] { clear_job_list(); });
        guarded("read print list", [] { library_services().read_print_list(); });
    } else if (wanted_list && !may_replace_needed_list()) {
        // The user keeps the rows he has not saved: nothing is opened.
        add_log(in_quotes(open_path) + QStringLiteral(" was not opened: the Covers Needed list was kept"), 2);
    } else if (wanted_list) {
        guarded("needed list flags", [&] { set_flags(true, true); });
        guarded("set cover aside", [] { set_aside_cover_for_needed_list(); });
        guarded("clear cover", [] { clear_cover(); });
        guarded("show needed window", [] { library_provider().show_needed_window(); });
        guarded("open needed list", [] { library_services().open_needed_list(); });
    } else if (shown_as_is) {
        guarded("picture flags", [&] { set_flags(false, false); });
        load_local_cover(open_path);
    } else if (converted) {
        guarded("picture flags", [&] { set_flags(false, false); });
        convert_to_jpeg();
    } else {
        show_message(QStringLiteral("21088"));
    }
    open_path.clear();
}

void convert_to_jpeg()
{
    // An earlier conversion's or export's picture must never stand in for
    // this one: the old file goes first, and a failed conversion opens
    // nothing.
    const QString target = temp_jpeg_path();
    delete_file(target);
    QString reason;
    const QImage picture = read_picture(open_path, &reason);
    if (picture.isNull() || !write_jpeg_file(picture, target, 100, &reason)) {
        add_log(QStringLiteral("Could not convert \"") + open_path + QStringLiteral("\": ") + reason, 2);
        show_message(QStringLiteral("21087"));
        return;
    }
    open_path = target;
    open_file();
}

CoverLoad load_fetched_cover(const TransferRequest& request, frm_cover* window, bool first_label_of_sheet)
{
    CoverLoad result;
    const QString& mode = request.cover_type;
    // The request named the files it brings; a cover type without images of
    // its own asked for none.
    if (request.files.isEmpty())
        return result;
    if (mode == cover_mode::dvd_full_cover) {
        const QString& file = request.files.first();
        note_loaded(file, file);
        result.ok = load_read_picture(window, file, QImage(), true, &result.refetch, request.again);
        result.images = 2;
    } else if (mode == cover_mode::jewel_case && request.files.size() == 2) {
        const QString& back = request.files.at(0);
        const QString& front = request.files.at(1);
        note_loaded(front, request.server_name + QStringLiteral("-front.jpg"));
        note_loaded(back, request.server_name + QStringLiteral("-back.jpg"));
        if (window)
            window->import_ = 1;
        // Front left, back right. A front that failed has been deleted and
        // is fetched again with its back: the back waits for that fetch.
        result.ok = load_read_picture(window, front, QImage(), true, &result.refetch, request.again);
        if (result.ok)
            result.ok = load_read_picture(window, back, QImage(), true, &result.refetch, request.again);
        result.images = 2;
    } else if (mode == cover_mode::disc_label) {
        const QString& file = request.files.first();
        note_loaded(file, request.server_name + QStringLiteral("-cd.jpg"));
        result.ok = load_read_picture(window, file, QImage(), true, &result.refetch, request.again);
        // Two labels to a sheet.
        result.images = first_label_of_sheet ? 1 : 2;
    } else {
        return result;
    }
    // A cover that does not show names no window: the window stays as it
    // was for its fetch once more, or for the user.
    if (!result.ok)
        return result;
    if (window)
        window->fetched_files << request.files;
    // Every cover type is named by its title as the catalogue shows it
    // (blanks, not the server's underscores).
    name_cover_window(window, request.title);
    return result;
}

bool load_cover_image(const QString& path)
{
    return load_cover_image(active_cover, path);
}

bool load_cover_image(frm_cover* window, const QString& path)
{
    // The user's own picture takes the window's place: no download's file
    // goes with its print.
    if (window && window->last_type == arrangement_full)
        window->fetched_files.clear();
    return load_read_picture(window, path, QImage(), false);
}

namespace {

bool load_read_picture(frm_cover* cover, const QString& path, const QImage& picture, bool fetched, bool* refetch,
                       bool last_fetch)
{
    try {
        if (!path.isEmpty())
            place_picture(cover, path, picture);
        return true;
    } catch (const std::exception& failure) {
        add_log(QStringLiteral("Could not load \"") + path + QStringLiteral("\": ") +
                    QString::fromStdString(failure.what()),
                2);
        if (fetched ? last_fetch : !main_host().multi_list_enabled())
            show_message(QStringLiteral("21087"));
        // A damaged download is fetched anew. A picture that never reached
        // a window is whole: it stays.
        if (fetched && cover) {
            delete_file(path);
            if (refetch)
                *refetch = true;
        }
        return false;
    }
}

void name_cover_window(frm_cover* cover, const QString& title)
{
    if (!cover)
        return;
    // The assets list's Type column shows the layout the window is set up
    // for, as everywhere else (the print command groups and asks for paper
    // by it).
    if (cover->cover_title.isEmpty()) {
        cover->set_cover_title(title);
        cover->set_caption(cover->cover_prefix + QStringLiteral(" - ") + title);
        main_host().add_asset_row(cover, title, cover->last_mode);
        return;
    }
    // The window's second picture.
    const QString old_title = cover->cover_title;
    cover->set_caption(cover->cover_prefix + QStringLiteral(" - ") + old_title + QStringLiteral("    ") + title);
    for (int i = 0; const std::optional<AssetRow> row = main_host().asset_row(i); ++i) {
        if (row->title != old_title)
            continue;
        const QString joined = old_title + QStringLiteral(" & ") + title;
        cover->set_cover_title(joined);
        main_host().rename_asset_row(cover, old_title, joined, cover->last_mode);
        return;
    }
}

}  // namespace

void set_cover_title(const QString& title)
{
    name_cover_window(active_cover, title);
}
