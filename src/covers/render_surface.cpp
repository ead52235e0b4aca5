#include "covers/render_surface.h"

#include "covers/cover_placement.h"
#include "covers/paper_sizes.h"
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

QString PrinterSurface::last_error() const
{
    return printer().last_error();
}
