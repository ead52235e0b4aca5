#include "library/needed_list.h"

// Filled in with the wanted lists; until then every list is empty.

QString needed_list_text(const QList<WantedRow>&)
{
    return {};
}

bool needed_title_writable(const QString&)
{
    return true;
}

NeededListRead read_needed_list_text(const QString&)
{
    return {};
}

QString pad4(const QString&)
{
    return {};
}

QString needed_print_text(const QList<WantedRow>&, bool)
{
    return {};
}

QList<int> mark_printed_rows(QList<WantedRow>&, const QStringList&)
{
    return {};
}

QStringList remove_printed_rows(QList<WantedRow>&)
{
    return {};
}

QStringList find_needed_matches(const QList<WantedRow>&, const QStringList&, bool, const std::function<void()>&)
{
    return {};
}
