#pragma once
// The imaging component: one working picture with the operations of the
// editor's Filter and Image menus. A command imports the window's picture,
// runs one operation and exports the result; the adjustment dialogs keep
// their own component for their previews.
//
// Every operation changes the current picture in place before it returns
// and keeps the picture it replaced, so that undo() brings it back. An
// operation whose result the size limits refuse (limits.h), or that finds
// no picture, changes nothing and returns false; refusal() then says why.
// The operations are virtual so that a test can record the calls a command
// makes.

#include "editor/imaging/fill.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace imaging {

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // ---- The picture ----
    // The picture becomes the current one (in RGB32), the selection the
    // whole of it, the undo copy gone. The undo text ("No Undo" on imports)
    // is kept for the record only.
    virtual void import_picture(const QImage& picture, const QString& undo_text = QStringLiteral("No Undo"));
    // Another component's current picture, copied (an image object).
    void import_from(const Component& source);
    // The current picture at its pixel size; null when there is none.
    QImage export_picture() const { return m_image; }
    bool is_empty() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // Removes the current picture (and its undo copy): the component is empty.
    void remove_image();

    // The selection rectangle (left, top, width, height): after an import
    // the whole picture.
    QRect selection() const { return m_selection; }
    void set_selection(const QRect& rect) { m_selection = rect; }

    // ---- Undo of the last operation ----
    bool can_undo() const { return !m_undo.isNull(); }
    // The picture before the last operation back, exactly; false when none.
    bool undo();

    // Why the last operation changed nothing ("" when it ran), and the size
    // it would have made (empty when no size was at stake).
    const QString& refusal() const { return m_refusal; }
    QSize refused_size() const { return m_refused_size; }

    // ---- Transforms ----
    // A canvas of width x height filled with the fill, the picture at (x, y).
    virtual bool canvas(int width, int height, ColorValue fill, int x, int y);
    // One of the 22 methods (resample.h); height 0 keeps the proportion.
    virtual bool resize(int width, int height, int method);
    // Clockwise by degrees; the corners a turn uncovers take the fill. The
    // flags are not used.
    virtual bool rotate(double degrees, ColorValue fill, int flags = 0);

    // ---- Filters ----
    // The 3 x 3 mean blended by amount; size and the third value are
    // accepted as the menu passes them and not used.
    virtual bool blur(int amount, int size, std::optional<bool> third = std::nullopt);
    virtual bool blur_gaussian(int amount);
    virtual bool despeckle();
    virtual bool edge_detection(int amount);
    virtual bool gamma(double value);
    // Negative amounts decrease the intensity.
    virtual bool intensify(int amount);
    virtual bool sharpen(int amount);
    virtual bool soften(int amount);
    // Threshold, amount and radius (the sigma of the blur).
    virtual bool unsharp_mask(double& threshold, double& amount, double& radius);
    virtual bool auto_brightness(int low, int high, bool even);
    virtual bool emboss(int angle, int elevation, int offset, bool texture);
    // Over the rectangle from (left, top) to (right, bottom), right and
    // bottom excluded, held to the picture.
    virtual bool red_eye(int left, int top, int right, int bottom, int level, int range);
    virtual bool brightness_contrast(int brightness, int contrast);
    virtual bool colorize(ColorValue color, bool hue, bool saturation, bool luminance);

protected:
    // Takes a result: the old picture becomes the undo copy. A null result
    // is a refusal with its reason and the size it would have had.
    bool take(QImage result, const QString& reason, QSize wanted = {});
    // False, with a refusal, when there is no picture.
    bool has_picture();

private:
    QImage m_image;
    QImage m_undo;
    QRect m_selection;
    QString m_refusal;
    QSize m_refused_size;
};

}  // namespace imaging
