#include "platform/gui/window_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPixmap>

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
    case icon_resource::image_window:
        return QStringLiteral("image_window");
    default:
        return {};
    }
}

// One of our own PNGs, compiled into the program as a resource: no file a
// user could replace is read here, so this read needs no bound. The format
// is named and not guessed: guessing asks
// every image format plugin installed whether it reads the file, which
// loads them all (and their libraries) at the program's start.
QImage read_png(const QString& file)
{
    QImageReader reader(file, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon load_icon(const QString& name)
{
    QIcon icon;
    // The build renders each icon once per size into ":/icons/<size>/", so
    // the window system can pick the one that fits instead of scaling one.
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = sizes.filePath(size + QLatin1Char('/') + name + QStringLiteral(".png"));
        const int px = size.toInt();
        if (px <= 0 || !QFile::exists(file))
            continue;
        const QImage image = read_png(file);
        if (image.size() == QSize(px, px))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Each icon is read once: the program and its main window show the same
// one. The pictures go with the application object.
QHash<int, QIcon>& loaded_icons()
{
    static QHash<int, QIcon> icons;
    return icons;
}

void drop_loaded_icons()
{
    loaded_icons().clear();
}

}  // namespace

QIcon resource_icon(int id)
{
    const QString name = icon_name(id);
    if (name.isEmpty())
        return {};
    QHash<int, QIcon>& icons = loaded_icons();
    if (const auto it = icons.constFind(id); it != icons.constEnd())
        return it.value();
    const QIcon icon = load_icon(name);
    if (icons.isEmpty())
        qAddPostRoutine(drop_loaded_icons);
    icons.insert(id, icon);
    return icon;
}
