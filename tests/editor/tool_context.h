#pragma once
// A painting context without a window, for the engine's and the tools'
// tests: the two working colours as fields, the crop question answered from
// a queue (No when empty) and counted, a view scrolled and sized as set, and
// everything the engine hands out (the picked colour, the angle read-out,
// the Edit menu's states, realignments, the text box) recorded. Presses come as the window makes them: the drawing
// positions set to the unrounded press point first, the engine then given it rounded.

#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/paint_engine.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include <QList>
#include <QPoint>
#include <QSize>

#include <optional>
#include <string>
#include <utility>

class ToolContext final : public paint::PaintContext {
public:
    // As a window starts: black on white, an 800 x 600 view.
    static ToolContext black_on_white()
    {
        ToolContext ctx;
        ctx.fore = 0x00000000;
        ctx.back = 0x00FFFFFF;
        ctx.shown = QSize(800, 600);
        return ctx;
    }

    std::int32_t fore = color_value::build(255, 0, 0);
    std::int32_t back = color_value::build(0, 0, 255);
    // Which box the picked colour goes to: 0 the foreground, 1 the
    // background.
    int selected_box = 0;
    std::optional<std::int32_t> taken;
    QString readout;
    bool readout_centred = true;
    int readout_changes = 0;
    bool undo_on = false;
    bool redo_on = true;
    QList<bool> crop_answers;
    int crop_questions = 0;
    QPoint scrolled;
    QSize shown{1600, 1000};
    QList<std::pair<double, double>> realigns;
    int repaints = 0;
    QString font_name = QStringLiteral("DejaVu Sans");
    struct Box {
        QPointF at;
        QFont font;
        std::int32_t text_color = 0;
        std::int32_t back_color = 0;
    };
    std::optional<Box> text_box;

    std::int32_t foreground() const override { return fore; }
    std::int32_t background() const override { return back; }
    void take_color(std::int32_t value) override
    {
        taken = value;
        (selected_box == 0 ? fore : back) = value;
    }
    void set_angle_readout(const QString& text, bool centred) override
    {
        readout = text;
        readout_centred = centred;
        ++readout_changes;
    }
    void set_undo_enabled(bool on) override { undo_on = on; }
    void set_redo_enabled(bool on) override { redo_on = on; }
    bool confirm_crop() override
    {
        ++crop_questions;
        return crop_answers.isEmpty() ? false : crop_answers.takeFirst();
    }
    QPoint scroll() const override { return scrolled; }
    QSize visible() const override { return shown; }
    void realign(double fx, double fy) override { realigns.append({fx, fy}); }
    void repaint() override { ++repaints; }
    QString text_font_name() const override { return font_name; }
    void show_text_box(QPointF view_at, const QFont& font, std::int32_t text_color, std::int32_t back_color) override
    {
        text_box = Box{view_at, font, text_color, back_color};
    }
};

// The engine's calls for one stroke, the press point given in picture
// pixels, unrounded, as the window hands it over.
struct Stroke {
    ImageDoc& doc;
    ToolContext& ctx;
    double zoom = 100;

    static int whole(double v) { return static_cast<int>(convert::round_half_even(v)); }

    void press(QPointF at)
    {
        doc.draw_position = at;
        doc.selected_draw_position = at - QPointF(doc.selection.topLeft());
        paint::apply_tool(doc, ctx, whole(at.x()), whole(at.y()), zoom, true);
    }
    void drag(int x, int y) { paint::apply_tool(doc, ctx, x, y, zoom, true); }
    void release(int x, int y) { paint::apply_tool(doc, ctx, x, y, zoom, false); }
};

// A picture of one colour.
inline QImage plain(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
inline QImage plain(QSize size, QRgb colour)
{
    return plain(size.width(), size.height(), colour);
}

// A floating selection of one colour at a place on the picture.
inline void float_selection(ImageDoc& doc, QRect rect, QRgb colour)
{
    doc.selected = plain(rect.width(), rect.height(), colour);
    doc.selected_back = plain(rect.width(), rect.height(), qRgb(255, 255, 255));
    doc.selection = rect;
    doc.select_area_shown = true;
}

// A picture of one colour with a floating selection laid over it at its
// place, as the view refresh leaves the picture.
inline QImage with_selection_laid(QImage picture, const ImageDoc& doc)
{
    for (int y = 0; y < doc.selected.height(); ++y)
        for (int x = 0; x < doc.selected.width(); ++x)
            if (picture.rect().contains(doc.selection.x() + x, doc.selection.y() + y))
                picture.setPixel(doc.selection.x() + x, doc.selection.y() + y, doc.selected.pixel(x, y));
    return picture;
}

// The pixels of a picture that have a colour: "x,y" in row order, blank
// separated.
inline std::string pixels_of(const QImage& image, QRgb colour)
{
    QStringList found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found << QString::number(x) + "," + QString::number(y);
    return found.join(' ').toStdString();
}
