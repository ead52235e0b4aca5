#include "app/version_compare.h"

#include <QStringList>

namespace {

bool is_number(const QString& part)
{
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Compares two digit texts of the same length without converting them, so a
// part of any length compares right: -1, 0 or 1.
int compare_same_length(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<bool> is_newer_version(const QString& first, const QString& second)
{
    if (first == second)
        return false;
    const QStringList a = first.split(QLatin1Char('.'));
    const QStringList b = second.split(QLatin1Char('.'));
    const qsizetype pairs = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        // An empty or missing part is "0".
        const QString pa = a.value(i).isEmpty() ? QStringLiteral("0") : a.value(i);
        const QString pb = b.value(i).isEmpty() ? QStringLiteral("0") : b.value(i);
        if (pb.size() > pa.size())
            return true;
        if (!is_number(pa) || !is_number(pb))
            return std::nullopt;
        // Here pb is not longer than pa; a shorter pb is a smaller number
        // unless pa has leading zeros, so compare the numbers themselves.
        QString na = pa;
        QString nb = pb;
        while (na.size() > 1 && na.front() == QLatin1Char('0'))
            na.remove(0, 1);
        while (nb.size() > 1 && nb.front() == QLatin1Char('0'))
            nb.remove(0, 1);
        const int c = na.size() != nb.size() ? (nb.size() > na.size() ? 1 : -1) : compare_same_length(nb, na);
        if (c > 0)
            return true;
        if (c < 0)
            return false;
    }
    return false;
}
