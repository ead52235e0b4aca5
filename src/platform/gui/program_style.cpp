#include "platform/gui/program_style.h"

#include "platform/gui/lazy_icon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace {

// The pictures Qt's common style gives the horizontal extension button,
// one per size (8 x 5, 16 x 10 and 32 x 20 pixels), pointing the other way
// for a right-to-left layout.
QStringList extension_pictures(bool right_to_left)
{
    const QString stem = right_to_left ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-")
                                       : QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-");
    return {stem + QStringLiteral("8.png"), stem + QStringLiteral("16.png"), stem + QStringLiteral("32.png")};
}

// Qt's own pictures of that button, read as PNG at the first draw: read
// without a named format, they would have Qt try (and load) every image
// format plugin while the menu bar is built.
QIcon read_png_icon(const QStringList& files)
{
    QIcon made;
    for (const QString& file : files) {
        QImageReader reader(file, QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            made.addPixmap(QPixmap::fromImage(image));
    }
    return made;
}

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The base style's choice: the option's direction, else the
    // application's.
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    const QStringList files = extension_pictures(direction == Qt::RightToLeft);
    return lazy_icon([files] { return read_png_icon(files); }, QStringLiteral("jacketeer-png-icon"));
}
