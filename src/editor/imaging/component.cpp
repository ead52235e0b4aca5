/*
 * Keeps a working picture and the one it replaced, and treats each transform or filter as one
 * exchange between them. An operation first asks has_picture(), then builds a new picture beside
 * the untouched current one and hands it to take(), which either swaps it in or records a refusal.
 * Because an operation changes the picture only in take(), a refused one leaves picture, undo copy
 * and selection as they were. The selection is only stored: no operation here limits itself to it.
 */
#include "editor/imaging/component.h"

#include "editor/imaging/filters.h"
#include "editor/imaging/limits.h"
#include "editor/imaging/resample.h"

#include <QPainter>

#include <algorithm>

namespace imaging {

void Component::import_picture(const QImage& picture, const QString& /*undo_text*/)
{
    // A null picture empties the component; its rect() is then empty too, so no selection outlives
    // the picture.
    m_image = picture.isNull() ? QImage() : as_rgb32(picture);
    m_undo = QImage();
    m_selection = m_image.rect();
    m_refusal.clear();
    m_refused_size = {};
}

void Component::import_from(const Component& source)
{
    // The call is virtual, so an override of import_picture() sees this import too.
    import_picture(source.m_image);
}

void Component::remove_image()
{
    m_image = QImage();
    m_undo = QImage();
    m_selection = {};
}

bool Component::undo()
{
    if (m_undo.isNull())
        return false;
    // The swap brings the old picture back and the next line drops the undone one, so a second
    // undo() returns false until another operation has run.
    std::swap(m_image, m_undo);
    m_undo = QImage();
    m_selection = m_image.rect();
    return true;
}

bool Component::has_picture()
{
    if (!m_image.isNull())
        return true;
    m_refusal = QStringLiteral("there is no picture");
    m_refused_size = {};
    return false;
}

bool Component::take(QImage result, const QString& reason, QSize wanted)
{
    if (result.isNull()) {
        // The text must not stay empty here, since an empty refusal means that the operation ran.
        m_refusal = reason.isEmpty() ? QStringLiteral("the picture could not be made") : reason;
        m_refused_size = wanted;
        return false;
    }
    m_refusal.clear();
    m_refused_size = {};
    // Moving hands the pixels over without copying them. The old picture must reach the undo copy
    // before the result takes its place.
    m_undo = std::move(m_image);
    m_image = std::move(result);
    // A result of the same size keeps a selection the caller set; after a change of size it would
    // no longer fit, so it becomes the whole picture.
    if (m_image.size() != m_undo.size())
        m_selection = m_image.rect();
    return true;
}

bool Component::canvas(int width, int height, ColorValue fill, int x, int y)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::canvas(m_image, width, height, fill, x, y, &why);
    return take(std::move(out), why, QSize(width, height));
}

bool Component::resize(int width, int height, int method)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::resize(m_image, width, height, method, &why);
    // The height may be 0, so the refused size is worked out from the picture, not read from the
    // arguments.
    return take(std::move(out), why, resize_target(m_image.size(), width, height));
}

bool Component::rotate(double degrees, ColorValue fill, int /*flags*/)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::rotate(m_image, degrees, fill, &why);
    return take(std::move(out), why, rotated_size(m_image.size(), degrees));
}

bool Component::blur(int amount, int /*size*/, std::optional<bool> /*third*/)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::blur(m_image, amount, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::blur_gaussian(int amount)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::blur_gaussian(m_image, amount, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::despeckle()
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::despeckle(m_image, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::edge_detection(int amount)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::edge_detection(m_image, amount, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::gamma(double value)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::gamma(m_image, value, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::intensify(int amount)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::intensify(m_image, amount, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::sharpen(int amount)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::sharpen(m_image, amount, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::soften(int amount)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::soften(m_image, amount, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::unsharp_mask(double& threshold, double& amount, double& radius)
{
    if (!has_picture())
        return false;
    QString why;
    // The three references are passed on by value, so the caller's variables keep what they held.
    QImage out = imaging::unsharp_mask(m_image, threshold, amount, radius, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::auto_brightness(int low, int high, bool even)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::auto_brightness(m_image, low, high, even, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::emboss(int angle, int elevation, int offset, bool texture)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::emboss(m_image, angle, elevation, offset, texture, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::red_eye(int left, int top, int right, int bottom, int level, int range)
{
    if (!has_picture())
        return false;
    // QRect counts both corner points in, hence the - 1: left 10 and right 20 cover columns 10 to
    // 19.
    const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized() & m_image.rect();
    // An empty area still counts as an operation that ran: the copy becomes the picture and undo()
    // has something to give back.
    if (area.isEmpty())
        return take(m_image.copy(), QString(), m_image.size());
    QString why;
    // The filter judges each pixel alone, so a cut-out gives the same pixels as the whole picture
    // would.
    QImage part = imaging::red_eye(m_image.copy(area), level, range, &why);
    if (part.isNull())
        return take(QImage(), why, m_image.size());
    QImage out = m_image.copy();
    if (out.isNull())
        return take(QImage(), QString(), m_image.size());
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), part);
    // Painting must end before the picture is moved away from under the painter.
    painter.end();
    return take(std::move(out), QString(), m_image.size());
}

bool Component::brightness_contrast(int brightness, int contrast)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::brightness_contrast(m_image, brightness, contrast, &why);
    return take(std::move(out), why, m_image.size());
}

bool Component::colorize(ColorValue color, bool hue, bool saturation, bool luminance)
{
    if (!has_picture())
        return false;
    QString why;
    QImage out = imaging::colorize(m_image, color, hue, saturation, luminance, &why);
    return take(std::move(out), why, m_image.size());
}

}  // namespace imaging
