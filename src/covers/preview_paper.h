#pragma once
// The print preview's paper as the renderers see it: a sheet of
// width() by height() preview units (480 to the inch) holding three image
// holders, img_full, img_left and img_right, that the renderers place and
// fill. The preview window shows it by painting it; nothing is drawn on the
// sheet itself, so the preview never shows cut or fold lines.

#include "covers/render_surface.h"

#include <QImage>
#include <QRectF>

#include <array>

class QPainter;

class PreviewPaper final : public RenderSurface {
public:
    struct Holder {
        QRectF rect;     // preview units, relative to the sheet's top-left corner
        QImage picture;  // null: the holder is empty
    };

    // The size of the sheet in preview units (the print preview sets it from
    // the chosen paper before a renderer runs).
    void set_size(double width, double height);
    const Holder& holder(CoverImage which) const { return m_holders[std::size_t(which)]; }
    // Empties the three holders and puts them at 0, 0 with no size.
    void clear();

    bool is_preview() const override { return true; }
    bool set_paper(const QString&) override { return true; }
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    bool place(CoverImage holder, const QImage& picture, const QRectF& rect) override;
    QString last_error() const override { return {}; }

    // Paints the white sheet and the holders' pictures stretched into their
    // rectangles, clipped to the sheet, at pixels_per_unit device pixels per
    // preview unit (1/15 on screen: one unit is a twip there). Scaled
    // pictures are kept between redraws while holder and scale stay.
    void paint(QPainter& painter, double pixels_per_unit) const;

private:
    struct Scaled {
        qint64 key = 0;
        QSize size;
        QImage image;
    };

    double m_width = 0;
    double m_height = 0;
    std::array<Holder, 3> m_holders;
    mutable std::array<Scaled, 3> m_scaled;
};

// The one preview paper of the program.
PreviewPaper& preview_paper();
