#include "platform/gui/program_style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

#include <optional>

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

// An icon whose pictures are read at its first use; the files are Qt's own
// resources, compiled into its library.
class PngIconEngine : public QIconEngine {
public:
    explicit PngIconEngine(QStringList files) : m_files(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("jacketeer-png-icon"); }
    QIconEngine* clone() const override { return new PngIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_icon) {
            QIcon made;
            for (const QString& file : m_files) {
                QImageReader reader(file, QByteArrayLiteral("png"));
                reader.setAutoDetectImageFormat(false);
                const QImage image = reader.read();
                if (!image.isNull())
                    made.addPixmap(QPixmap::fromImage(image));
            }
            m_icon = made;
        }
        return *m_icon;
    }

    QStringList m_files;
    std::optional<QIcon> m_icon;
};

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The base style's choice: the option's direction, else the
    // application's.
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    return QIcon(new PngIconEngine(extension_pictures(direction == Qt::RightToLeft)));
}
