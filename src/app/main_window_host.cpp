#include "app/main_window_host.h"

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
