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
#include "library/transfer_state.h"
#include "library/ui/downloads.h"
#include "library/ui/frm_needed.h"
#include "library/ui/in_quotes.h"
#include "platform/folders.h"
#include "platform/gui/picture_reader.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QStringList>

#include <stdexcept>

namespace {

std::function<void()>& failed_load_refetch()
{
    static std::function<void()> refetch;
    return refetch;
}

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

// Puts the file into the current cover window; throws when there is no
// window or the file gives no picture. The picture is read (unless the
// caller has read it already) before anything of the window changes, so a
// failed load leaves the window as it was.
void place_picture(const QString& path, QImage picture)
{
    frm_cover* cover = active_cover;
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

// Puts path (read already as picture; a null picture: read here) into the
// current cover window. A fetched cover that gives no picture is deleted and
// fetched again; the user's own file stays as it is.
void load_read_picture(const QString& path, const QImage& picture, bool fetched);

// Names the current cover window and its assets row; a window's second
// picture shows as shown in its caption.
void name_cover_window(const QString& title, const QString& shown);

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
        image_loaded_ok = false;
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
    if (!cover)
        new_window = true;
    else if (settings.Download_Mode == QLatin1String("CD") || settings.Download_Mode == QLatin1String("VCD"))
        // A jewel case takes two pictures.
        new_window = cover->has_picture(CoverImage::left) && cover->has_picture(CoverImage::right);
    else
        new_window = !cover_window_shown_untitled();
    if (new_window)
        guarded("open cover window", [] { open_cover_window(); });
    load_read_picture(text, picture, false);
    name_cover_window(name, name);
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
    // A list works in a batch mode of its own for this run (the print
    // list's Multi-Print, the wanted list's downloads); the modules the user
    // chose are what the next start opens.
    if ((print_list || wanted_list) && !modes_before_opened_list)
        modes_before_opened_list = UserModes{settings.Downloads, settings.File_Browser, settings.MultiPrint};

    if (print_list) {
        settings.MultiPrint = true;
        guarded("clear cover", [] { clear_cover(); });
        guarded("read print list", [] { library_services().read_print_list(); });
    } else if (wanted_list && !may_replace_needed_list()) {
        // The user keeps the rows he has not saved: nothing is opened.
        add_log(in_quotes(open_path) + QStringLiteral(" was not opened: the Covers Needed list was kept"), 2);
    } else if (wanted_list) {
        settings.MultiPrint = true;
        settings.Downloads = true;
        guarded("set cover aside", [] { set_aside_cover_for_needed_list(); });
        guarded("clear cover", [] { clear_cover(); });
        guarded("show needed window", [] { library_provider().show_needed_window(); });
        guarded("open needed list", [] { library_services().open_needed_list(); });
    } else if (shown_as_is) {
        settings.Downloads = false;
        settings.MultiPrint = false;
        load_downloaded_cover(open_path);
    } else if (converted) {
        settings.Downloads = false;
        settings.MultiPrint = false;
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

void load_downloaded_cover(const QString& text)
{
    if (settings.Downloads)
        load_fetched_cover();
    else
        load_local_cover(text);
}

void load_fetched_cover()
{
    open_window_for_multi_download();

    // The files the request was for: a cover type or media type chosen
    // while it was out names files that were never fetched.
    const TransferSlot& slot = transfer_slot();
    const QString mode = slot.cover_type().isEmpty() ? settings.Mode : slot.cover_type();
    const QString media = slot.media_type().isEmpty() ? settings.Download_Mode : slot.media_type();
    QString title;
    if (mode == cover_mode::dvd_full_cover) {
        note_loaded(local_file, local_file);
        load_read_picture(local_file, QImage(), true);
        images_loaded = 2;
        title = current_title;
    } else if (mode == cover_mode::jewel_case || mode == cover_mode::disc_label) {
        if (!is_safe_cover_name(server_name)) {
            add_log(QStringLiteral("Refused the cover name \"") + server_name + QLatin1Char('"'), 2);
            image_loaded_ok = false;
            return;
        }
        const QString base = media_local_folder(media) + server_name;
        if (mode == cover_mode::jewel_case) {
            note_loaded(base + QStringLiteral("-front.jpg"), server_name + QStringLiteral("-front.jpg"));
            note_loaded(base + QStringLiteral("-back.jpg"), server_name + QStringLiteral("-back.jpg"));
            if (frm_cover* cover = active_cover)
                cover->import_ = 1;
            // Front left, back right. A front that failed has been
            // deleted and is being fetched again with its back: the
            // back waits for that fetch.
            load_read_picture(base + QStringLiteral("-front.jpg"), QImage(), true);
            if (image_loaded_ok)
                load_read_picture(base + QStringLiteral("-back.jpg"), QImage(), true);
            images_loaded = 2;
        } else {
            note_loaded(base + QStringLiteral("-cd.jpg"), server_name + QStringLiteral("-cd.jpg"));
            load_read_picture(base + QStringLiteral("-cd.jpg"), QImage(), true);
            // Two labels to a sheet; the last row of a job completes a
            // sheet on its own.
            if (batch_index < queue_count)
                ++images_loaded;
            else
                images_loaded = 2;
        }
        title = server_name;
    } else {
        // No transfer is started for the other cover types.
        return;
    }
    name_cover_window(title, current_title);
}

void load_cover_image(const QString& path)
{
    load_read_picture(path, QImage(), settings.Downloads);
}

namespace {

void load_read_picture(const QString& path, const QImage& picture, bool fetched)
{
    try {
        if (!path.isEmpty())
            place_picture(path, picture);
        image_loaded_ok = true;
    } catch (const std::exception& failure) {
        image_loaded_ok = false;
        add_log(QStringLiteral("Could not load \"") + path + QStringLiteral("\": ") +
                    QString::fromStdString(failure.what()),
                2);
        if (!main_host().multi_list_enabled() || fetched)
            show_message(QStringLiteral("21087"));
        // A damaged download is fetched anew. A picture that never reached
        // a window is whole: it stays.
        if (fetched && active_cover) {
            delete_file(path);
            guarded("fetch again", [] {
                if (failed_load_refetch())
                    failed_load_refetch()();
                else
                    refetch_after_failed_load();
            });
        }
        return;
    }
    // The job list shows the row as loaded; a list without that row
    // changes nothing of the load.
    if (multi_download)
        main_host().set_multi_row_status(batch_index, get_text(QStringLiteral("21028")));
}

void name_cover_window(const QString& title, const QString& shown)
{
    frm_cover* cover = active_cover;
    if (!cover)
        return;
    // The assets list's Type column shows the layout the window is set up
    // for, as everywhere else (the print command groups and asks for paper
    // by it).
    if (cover->cover_title.isEmpty()) {
        cover->set_cover_title(title);
        cover->set_caption(cover->cover_prefix + QStringLiteral(" - ") + title);
        main_host().add_asset_row(title, cover->last_mode);
        return;
    }
    // The window's second picture.
    const QString old_title = cover->cover_title;
    cover->set_caption(cover->cover_prefix + QStringLiteral(" - ") + old_title + QStringLiteral("    ") + shown);
    for (int i = 0; const std::optional<AssetRow> row = main_host().asset_row(i); ++i) {
        if (row->title != old_title)
            continue;
        const QString joined = old_title + QStringLiteral(" & ") + title;
        cover->set_cover_title(joined);
        main_host().rename_asset_row(old_title, joined, cover->last_mode);
        return;
    }
}

}  // namespace

void set_cover_title(const QString& title)
{
    // A download's second picture shows in the caption as the catalogue
    // lists it; a local file by its name, since current_title then names
    // whatever was downloaded last.
    name_cover_window(title, settings.Downloads ? current_title : title);
}

void set_failed_load_refetch(std::function<void()> refetch)
{
    failed_load_refetch() = std::move(refetch);
}
