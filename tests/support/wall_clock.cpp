#include "support/wall_clock.h"

#include <QSaveFile>

namespace {

// Replaces the whole file at once (a new file renamed over the old one): a
// program looking at its clock meanwhile reads the old setting or the new.
bool write_clock(const QString& file, const QByteArray& text)
{
    QSaveFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}

}  // namespace

bool stand_wall_clock(const QString& file, const QDateTime& shown)
{
    return write_clock(file, QByteArray::number(shown.toMSecsSinceEpoch()) + '\n');
}

bool run_wall_clock(const QString& file, const QDateTime& shown)
{
    const qint64 real = QDateTime::currentMSecsSinceEpoch();
    return write_clock(file, QByteArray::number(shown.toMSecsSinceEpoch()) + ' ' + QByteArray::number(real) + '\n');
}
