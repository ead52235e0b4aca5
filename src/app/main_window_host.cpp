/*
 * Holds one process-wide pointer to the main window's host and supplies the behaviour used when
 * none is installed. In that case a mode change only writes the requested flags to the settings
 * and the batch globals.
 */
#include "app/main_window_host.h"

#include "app/app_state.h"
#include "app/settings.h"

namespace {

MainWindowHost*& installed()
{
    static MainWindowHost* host = nullptr;
    return host;
}

}  // namespace

MainWindowHost& main_host()
{
    // Stands in while the pointer is null, so callers get a usable reference before a host is set
    // and after set_main_host(nullptr).
    static MainWindowHost no_window;
    MainWindowHost* host = installed();
    return host ? *host : no_window;
}

MainWindowHost* set_main_host(MainWindowHost* host)
{
    // Returned so that a caller can put the earlier host back; nothing here deletes either one.
    MainWindowHost* previous = installed();
    installed() = host;
    return previous;
}

QStringList TitleRows::all() const
{
    QStringList out;
    const int n = count();
    out.reserve(n);
    for (int row = 0; row < n; ++row)
        out << at(row);
    return out;
}

void store_requested_flags(const ModeRequest& request)
{
    // The print-list reader's tick of Multi-Print carries its flag.
    if (request.road == ModeRoad::opened_file && request.which == ModeSwitch::multi_print && request.on)
        settings.MultiPrint = true;
    // Every batch ends with the multi window, whichever of them it was.
    if (request.road == ModeRoad::multi_closed) {
        settings.MultiPrint = false;
        multi_upload = false;
        multi_download = false;
    }
    // An unset optional leaves its flag alone, while a set false clears it. Running after the
    // resets above, a multi_closed request with multi_print true still ends with MultiPrint on.
    const auto take = [](bool& flag, const std::optional<bool>& wanted) {
        if (wanted)
            flag = *wanted;
    };
    take(settings.Downloads, request.downloads);
    take(settings.File_Browser, request.file_browser);
    take(settings.MultiPrint, request.multi_print);
    take(multi_upload, request.multi_upload);
    take(settings.ImgTool, request.img_tool);
    take(settings.Show_Logging, request.show_logging);
    take(settings.Show_Preview, request.show_preview);
    take(settings.Show_Assets, request.show_assets);
}

ModeAnswer MainWindowHost::change_work_modes(const ModeRequest& request)
{
    store_requested_flags(request);
    return {};
}

bool MainWindowHost::download_module_shown()
{
    return settings.Downloads;
}
