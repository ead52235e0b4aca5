/*
 * Puts off building an icon until Qt asks for something that needs it. The engine behind the
 * returned QIcon keeps the maker function, and its drawing, pixmap and size calls go through
 * icon(), which runs the maker on first use and holds the result.
 */
#include "platform/gui/lazy_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <utility>

namespace {

class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(std::function<QIcon()> make, QString key, std::function<bool()> is_null)
        : m_make(std::move(make)), m_key(std::move(key)), m_is_null(std::move(is_null))
    {
    }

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
    // While no icon is held, m_is_null answers if it was given; otherwise the real icon is asked,
    // which makes it if need be.
    bool isNull() override { return !m_icon && m_is_null ? m_is_null() : icon().isNull(); }
    QString key() const override { return m_key; }
    // A copy taken before the first use has an empty m_icon too, so it runs the maker again for
    // itself.
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    QString m_key;
    std::function<bool()> m_is_null;
    std::optional<QIcon> m_icon;
};

}  // namespace

QIcon lazy_icon(std::function<QIcon()> make, const QString& key, std::function<bool()> is_null)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new LazyIconEngine(std::move(make), key, std::move(is_null)));
}
