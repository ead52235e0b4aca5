#include "platform/gui/window_icons.h"

#include "platform/gui/icon_pixels.h"
#include "platform/gui/lazy_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QResource>
#include <QSet>

#include <algorithm>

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

QString icon_file(const QDir& sizes, const QString& size, const QString& name)
{
    return sizes.filePath(size + QLatin1Char('/') + name + QStringLiteral(".pixels"));
}

// One picture of ours, compiled into the program as the pixels a pixmap
// holds (icon_pixels.h) and wrapped where it lies: a resource's bytes stay
// for the program's life. The build stores them uncompressed; compressed
// bytes would have to be copied out, and give no picture instead.
QImage read_pixels(const QString& file)
{
    const QResource resource(file);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return icon_pixels_image(resource.data(), resource.size());
}

// The pictures of one icon, one per size the build rendered: the build
// renders each icon once per size into ":/icons/<size>/", so the window
// system can pick the one that fits instead of scaling one.
QList<QImage> read_icon_images(const QString& name)
{
    QList<QImage> images;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int px = size.toInt();
        if (px <= 0)
            continue;
        QImage image = read_pixels(icon_file(sizes, size, name));
        if (image.size() == QSize(px, px))
            images << std::move(image);
    }
    return images;
}

// Whether the build compiled in any picture of the icon, told from the
// resource names alone (no picture is read).
bool has_icon_pictures(const QString& name)
{
    const QDir sizes(QStringLiteral(":/icons"));
    const QStringList found = sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(found.cbegin(), found.cend(), [&](const QString& size) {
        return size.toInt() > 0 && QFile::exists(icon_file(sizes, size, name));
    });
}

QMutex& icon_images_lock()
{
    static QMutex lock;
    return lock;
}

// The pictures read ahead and not yet made into their icon's pixmaps.
QHash<int, QList<QImage>>& icon_images_read()
{
    static QHash<int, QList<QImage>> read;
    return read;
}

// The icons whose pictures have been read.
QSet<int>& icons_read()
{
    static QSet<int> read;
    return read;
}

// Each icon's pictures are read once, on whichever thread asks first; a
// thread that asks meanwhile waits for them.
void read_icon_images_once(int id)
{
    const QMutexLocker hold(&icon_images_lock());
    if (icons_read().contains(id))
        return;
    icon_images_read().insert(id, read_icon_images(icon_name(id)));
    icons_read().insert(id);
}

// The pictures read ahead, handed over to the icon that is made of them:
// the icon keeps them as its pixmaps, and they are not held twice. Read
// again should another icon of the same number be made.
QList<QImage> take_icon_images(int id)
{
    read_icon_images_once(id);
    const QMutexLocker hold(&icon_images_lock());
    if (const auto it = icon_images_read().find(id); it != icon_images_read().end()) {
        QList<QImage> images = std::move(it.value());
        icon_images_read().erase(it);
        return images;
    }
    return read_icon_images(icon_name(id));
}

// A window's icon is first drawn when the window is created, well after
// the start has set it, and its pictures can be read on another thread
// meanwhile (read_icon_ahead).
QIcon icon_of_images(int id)
{
    QIcon made;
    for (QImage& image : take_icon_images(id))
        made.addPixmap(QPixmap::fromImage(std::move(image)));
    return made;
}

// Each icon is made once: the program and its main window show the same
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
    // A window given the icon asks at once whether it is empty; the pictures
    // are read only when they are drawn or handed to the window system.
    const QIcon icon = lazy_icon([id] { return icon_of_images(id); }, QStringLiteral("jacketeer-resource-icon"),
                                 [name] { return !has_icon_pictures(name); });
    if (icons.isEmpty())
        qAddPostRoutine(drop_loaded_icons);
    icons.insert(id, icon);
    return icon;
}

bool icon_pictures_read(int id)
{
    const QMutexLocker hold(&icon_images_lock());
    return icons_read().contains(id);
}

void read_icon_ahead(int id)
{
    if (!icon_name(id).isEmpty())
        read_icon_images_once(id);
}
