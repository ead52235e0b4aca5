/*
 * Implements the printer's drawing surface by passing its calls to the current printer, and gives
 * the unit scale for either kind of surface. The page size is asked for afresh each time, so a
 * change of paper or orientation shows in the next measurement. That is why the paper must be set
 * before the page is turned or measured.
 */
#include "covers/render_surface.h"

#include "covers/cover_placement.h"
#include "covers/paper_sizes.h"
#include "platform/print/paper_codes.h"
#include "platform/print/printer_device.h"

int RenderSurface::units_per_inch() const
{
    return is_preview() ? preview_units_per_inch : printer_units_per_inch;
}

bool PrinterSurface::set_paper(const QString& paper_name)
{
    return set_printer_paper(paper_name);
}

double PrinterSurface::width() const
{
    return printer().scale_width();
}

double PrinterSurface::height() const
{
    return printer().scale_height();
}

bool PrinterSurface::place(CoverImage, const QImage& picture, const QRectF& rect)
{
    return printer().paint_picture(picture, rect.left(), rect.top(), rect.width(), rect.height());
}

bool fits_page(const QRectF& rect, double width, double height)
{
    constexpr double slack = 0.5;
    return rect.left() >= -slack && rect.top() >= -slack && rect.right() <= width + slack &&
           rect.bottom() <= height + slack;
}

void PrinterSurface::turn_page_to_fit(const Footprint& footprint)
{
    // The footprint is worked out anew for each page size; a centred cover wider than the page
    // gets a negative left edge and so fails the test.
    if (fits_page(footprint(width(), height()), width(), height()))
        return;
    PrinterDevice& p = printer();
    const int was = p.orientation();
    const int other = was == paper_codes::landscape ? paper_codes::portrait : paper_codes::landscape;
    if (!p.set_orientation(other))
        return;
    // Measured again: the printable area of a turned page need not be the
    // old one turned, when the margins differ.
    if (!fits_page(footprint(width(), height()), width(), height()))
        p.set_orientation(was);
}

QString PrinterSurface::last_error() const
{
    return printer().last_error();
}
