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

#include <functional>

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

    // Where a cover would lie on a page of width x height units.
    using Footprint = std::function<QRectF(double width, double height)>;
    // Called after set_paper: a cover that does not fit the page as it is
    // turned, but fits the page turned the other way, turns the page, so
    // that no cover is squeezed or cut off for the sake of the orientation
    // its media type prints in. In every other case the page stays as it
    // is. The preview's paper is sized by the preview and never turns.
    virtual void turn_page_to_fit(const Footprint& footprint) { (void)footprint; }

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
    void turn_page_to_fit(const Footprint& footprint) override;
    bool place(CoverImage holder, const QImage& picture, const QRectF& rect) override;
    QString last_error() const override;
};

// Whether rect lies on a page of width x height (half a unit of rounding
// allowed at each edge).
bool fits_page(const QRectF& rect, double width, double height);
