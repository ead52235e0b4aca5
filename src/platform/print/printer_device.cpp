/*
 * Keeps the print position, line width, font size and refusal message that printer devices share,
 * and leaves the drawing to the device's own draw_line, draw_text_line and start_new_page. The
 * position moves only after such a call succeeds. Callers reach the device through printer(),
 * which prefers an installed one over the system device.
 */
#include "platform/print/printer_device.h"

#include "platform/print/qt_printer_device.h"

#include <QCoreApplication>

namespace {

// Not owned: whoever installs a device keeps it alive until another one or nullptr replaces it.
PrinterDevice* g_installed = nullptr;
QtPrinterDevice* g_system = nullptr;

// Made at first use and deleted with the application object, while the
// printing system it holds is still there.
PrinterDevice& system_printer()
{
    if (!g_system) {
        g_system = new QtPrinterDevice();
        qAddPostRoutine([] {
            delete g_system;
            g_system = nullptr;
        });
    }
    return *g_system;
}

}  // namespace

int PrinterDevice::default_printer_index() const
{
    return printer_names().isEmpty() ? -1 : 0;
}

int PrinterDevice::default_print_quality(int) const
{
    return quality_high;
}

bool PrinterDevice::set_draw_width(int pixels)
{
    if (pixels < 1 || pixels > 32767)
        return fail(QStringLiteral("Invalid line width %1").arg(pixels));
    m_draw_width = pixels;
    clear_error();
    return true;
}

bool PrinterDevice::set_font_size(double points)
{
    // Written as a negation so that NaN is refused too.
    if (!(points > 0) || points > 2048)
        return fail(QStringLiteral("Invalid font size %1").arg(points));
    m_font_size = points;
    clear_error();
    return true;
}

bool PrinterDevice::line(double x1, double y1, double x2, double y2)
{
    if (!draw_line(x1, y1, x2, y2))
        return false;
    m_x = x2;
    m_y = y2;
    clear_error();
    return true;
}

bool PrinterDevice::print_text(const QString& text)
{
    QString normalised = text;
    // CR LF goes first, or each pair would count as two breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    const double height = text_line_height();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_x = 0;
        // At the top of a page even a line taller than the page is drawn, not moved again. With
        // 240-twip lines on a 15000-twip page, one at 14800 would end at 15040 and moves.
        if (m_y > 0 && m_y + height > scale_height()) {
            if (!new_page())
                return false;
        }
        // A refusal here keeps the lines already drawn, with the position at the refused one.
        if (!draw_text_line(m_x, m_y, lines[i]))
            return false;
        m_x = 0;
        m_y += height;
    }
    clear_error();
    return true;
}

bool PrinterDevice::new_page()
{
    if (!start_new_page())
        return false;
    m_x = 0;
    m_y = 0;
    clear_error();
    return true;
}

bool PrinterDevice::fail(const QString& error)
{
    m_error = error;
    return false;
}

PrinterDevice& printer()
{
    return g_installed ? *g_installed : system_printer();
}

void set_printer(PrinterDevice* device)
{
    g_installed = device;
}
