#include "platform/gui/window_icons.h"

#include <QDir>
#include <QFile>

namespace {

QString icon_name(int id)
{
    switch (id) {
    case icon_resource::program:
        return QStringLiteral("jacketeer");
    case icon_resource::cover:
        return QStringLiteral("cover");
    case icon_resource::text_cover:
        return QStringLiteral("text_cover");
    default:
        return {};
    }
}

}  // namespace

QIcon resource_icon(int id)
{
    const QString name = icon_name(id);
    QIcon icon;
    if (name.isEmpty())
        return icon;
    // The build renders each icon once per size into ":/icons/<size>/", so
    // the window system can pick the one that fits instead of scaling one.
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = sizes.filePath(size + QLatin1Char('/') + name + QStringLiteral(".png"));
        const int px = size.toInt();
        if (px > 0 && QFile::exists(file))
            icon.addFile(file, QSize(px, px));
    }
    return icon;
}
