#include "app/main_window_host.h"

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
    static MainWindowHost no_window;
    MainWindowHost* host = installed();
    return host ? *host : no_window;
}

MainWindowHost* set_main_host(MainWindowHost* host)
{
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

ModeAnswer MainWindowHost::change_work_modes(const ModeRequest& request)
{
    const auto take = [](bool& flag, const std::optional<bool>& wanted) {
        if (wanted)
            flag = *wanted;
    };
    take(settings.Downloads, request.downloads);
    take(settings.MultiPrint, request.multi_print);
    take(settings.ImgTool, request.img_tool);
    take(settings.Show_Logging, request.show_logging);
    take(settings.Show_Preview, request.show_preview);
    take(settings.Show_Assets, request.show_assets);
    // The print-list reader's tick of Multi-Print carries its flag.
    if (request.road == ModeRoad::opened_file && request.which == ModeSwitch::multi_print && request.on)
        settings.MultiPrint = true;
    return {};
}

bool MainWindowHost::download_module_shown()
{
    return settings.Downloads;
}
