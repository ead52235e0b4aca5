#pragma once
// What a cover renderer draws on: the printer's page or the print
// preview's paper. One renderer serves both; only the surface, its unit and
// what "drawing a picture" means differ.
//
//   printer   1440 units (twips) to the inch; the page is the printable
//             area of the current paper; a picture is painted onto the page.
//   preview   480 units to the inch; the page is the preview's paper box;
//             a picture is shown by one of the paper's three image holders,
//             placed at the rectangle.

#include "covers/cover_state.h"

#include <QImage>
#include <QRectF>
#include <QString>

class RenderSurface {
public:
    virtual ~RenderSurface() = default;

    virtual bool is_preview() const = 0;
    int units_per_inch() const;

    // Sets the paper a template is made for (a paper name, paper_sizes.h)
    // before anything is measured; the preview sets none. False when the
    // printer refuses it.
    virtual bool set_paper(const QString& paper_name) = 0;

    // The page in units.
    virtual double width() const = 0;
    virtual double height() const = 0;

    // Draws picture stretched into rect. The printer paints it (a null
    // picture is refused); the preview places its image holder `holder` at
    // rect and gives it the picture (a null picture empties the holder).
    virtual bool place(CoverImage holder, const QImage& picture, const QRectF& rect) = 0;

    // Why the last refused call was refused.
    virtual QString last_error() const = 0;
};

// The current printer (printer_device.h) as a surface.
class PrinterSurface final : public RenderSurface {
public:
    bool is_preview() const override { return false; }
    bool set_paper(const QString& paper_name) override;
    double width() const override;
    double height() const override;
    bool place(CoverImage holder, const QImage& picture, const QRectF& rect) override;
    QString last_error() const override;
};
