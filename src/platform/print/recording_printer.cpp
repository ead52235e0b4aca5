#include "platform/print/recording_printer.h"

#include "platform/print/paper_codes.h"

namespace {

QString num(double v)
{
    return QString::number(v, 'g', 12);
}

QString pair(double a, double b)
{
    return num(a) + QLatin1Char(',') + num(b);
}

}  // namespace

QString PrintCall::describe() const
{
    QString s;
    switch (kind) {
    case Kind::select_printer:
        s = QStringLiteral("select ") + num(value);
        break;
    case Kind::orientation:
        s = QStringLiteral("orientation ") + num(value);
        break;
    case Kind::paper:
        s = QStringLiteral("paper ") + num(value);
        break;
    case Kind::quality:
        s = QStringLiteral("quality ") + num(value);
        break;
    case Kind::copies:
        s = QStringLiteral("copies ") + num(value);
        break;
    case Kind::draw_width:
        s = QStringLiteral("draw_width ") + num(value);
        break;
    case Kind::font_size:
        s = QStringLiteral("font_size ") + num(value);
        break;
    case Kind::picture:
        s = QStringLiteral("picture %1x%2 at %3 size %4x%5")
                .arg(image_size.width())
                .arg(image_size.height())
                .arg(pair(rect.left(), rect.top()), num(rect.width()), num(rect.height()));
        break;
    case Kind::line:
        s = QStringLiteral("line %1 to %2 w%3")
                .arg(pair(segment.x1(), segment.y1()), pair(segment.x2(), segment.y2()))
                .arg(width);
        break;
    case Kind::text:
        s = QStringLiteral("text %1 \"%2\"").arg(pair(at.x(), at.y()), this->text);
        break;
    case Kind::new_page:
        s = QStringLiteral("new_page");
        break;
    case Kind::end_doc:
        s = QStringLiteral("end_doc");
        break;
    case Kind::kill_doc:
        s = QStringLiteral("kill_doc");
        break;
    }
    if (refused)
        s += QStringLiteral(" refused");
    return s;
}

RecordingPrinter::RecordingPrinter()
{
    set_printers({QStringLiteral("Recording Printer")});
}

void RecordingPrinter::set_printers(const QStringList& names)
{
    m_printers = names;
    m_current = names.isEmpty() ? -1 : 0;
}

QString RecordingPrinter::device_name() const
{
    return m_current >= 0 && m_current < m_printers.size() ? m_printers.at(m_current) : QString();
}

bool RecordingPrinter::record(PrintCall call)
{
    call.document = m_open ? m_document : 0;
    call.page = m_open ? m_page : 0;
    if (m_refused_kinds.contains(call.kind)) {
        call.refused = true;
        m_calls.append(call);
        return fail(QStringLiteral("Refused by the test: ") + call.describe());
    }
    if (m_current < 0 && call.kind != PrintCall::Kind::end_doc && call.kind != PrintCall::Kind::kill_doc) {
        call.refused = true;
        m_calls.append(call);
        return fail(QStringLiteral("No printer is installed"));
    }
    m_calls.append(call);
    clear_error();
    return true;
}

void RecordingPrinter::open_document()
{
    if (m_open)
        return;
    m_open = true;
    ++m_document;
    m_page = 1;
}

bool RecordingPrinter::select_printer(int index)
{
    PrintCall c(PrintCall::Kind::select_printer);
    c.value = index;
    if (index < 0 || index >= m_printers.size() || m_open) {
        c.refused = true;
        m_calls.append(c);
        return fail(QStringLiteral("There is no printer number %1").arg(index));
    }
    if (!record(c))
        return false;
    m_current = index;
    return true;
}

bool RecordingPrinter::set_orientation(int orientation)
{
    PrintCall c(PrintCall::Kind::orientation);
    c.value = orientation;
    if (orientation != paper_codes::portrait && orientation != paper_codes::landscape) {
        c.refused = true;
        m_calls.append(c);
        return fail(QStringLiteral("Invalid orientation %1").arg(orientation));
    }
    if (!record(c))
        return false;
    m_orientation = orientation;
    return true;
}

bool RecordingPrinter::set_paper_size(int code)
{
    PrintCall c(PrintCall::Kind::paper);
    c.value = code;
    if (m_refused_papers.contains(code) || !paper_codes::page_size(code)) {
        c.refused = true;
        m_calls.append(c);
        return fail(QStringLiteral("Paper size %1 is not supported").arg(code));
    }
    if (!record(c))
        return false;
    m_paper = code;
    return true;
}

bool RecordingPrinter::set_print_quality(int quality)
{
    PrintCall c(PrintCall::Kind::quality);
    c.value = quality;
    if (quality == 0 || quality < quality_high) {
        c.refused = true;
        m_calls.append(c);
        return fail(QStringLiteral("Invalid print quality %1").arg(quality));
    }
    if (!record(c))
        return false;
    m_quality = quality;
    return true;
}

bool RecordingPrinter::set_copies(int copies)
{
    PrintCall c(PrintCall::Kind::copies);
    c.value = copies;
    if (copies < 1) {
        c.refused = true;
        m_calls.append(c);
        return fail(QStringLiteral("Invalid number of copies %1").arg(copies));
    }
    if (!record(c))
        return false;
    m_copies = copies;
    return true;
}

bool RecordingPrinter::set_draw_width(int pixels)
{
    PrintCall c(PrintCall::Kind::draw_width);
    c.value = pixels;
    if (!record(c))
        return false;
    if (!PrinterDevice::set_draw_width(pixels)) {
        m_calls.last().refused = true;
        return false;
    }
    return true;
}

bool RecordingPrinter::set_font_size(double points)
{
    PrintCall c(PrintCall::Kind::font_size);
    c.value = points;
    if (!record(c))
        return false;
    if (!PrinterDevice::set_font_size(points)) {
        m_calls.last().refused = true;
        return false;
    }
    return true;
}

double RecordingPrinter::scale_width() const
{
    if (m_current < 0)
        return 0.0;
    return paper_codes::sheet_twips(m_paper, m_orientation).width() - 2 * m_margin;
}

double RecordingPrinter::scale_height() const
{
    if (m_current < 0)
        return 0.0;
    return paper_codes::sheet_twips(m_paper, m_orientation).height() - 2 * m_margin;
}

bool RecordingPrinter::paint_picture(const QImage& picture, double left, double top, double width, double height)
{
    PrintCall c(PrintCall::Kind::picture);
    c.rect = QRectF(left, top, width, height);
    c.image_size = picture.size();
    c.image_key = picture.cacheKey();
    if (picture.isNull()) {
        c.refused = true;
        m_calls.append(c);
        return fail(QStringLiteral("There is no picture to print"));
    }
    if (m_current >= 0 && !m_refused_kinds.contains(PrintCall::Kind::picture))
        open_document();
    return record(c);
}

bool RecordingPrinter::draw_line(double x1, double y1, double x2, double y2)
{
    PrintCall c(PrintCall::Kind::line);
    c.segment = QLineF(x1, y1, x2, y2);
    c.width = draw_width();
    if (m_current >= 0 && !m_refused_kinds.contains(PrintCall::Kind::line))
        open_document();
    return record(c);
}

bool RecordingPrinter::draw_text_line(double x, double y, const QString& text)
{
    PrintCall c(PrintCall::Kind::text);
    c.at = QPointF(x, y);
    c.text = text;
    if (m_current >= 0 && !m_refused_kinds.contains(PrintCall::Kind::text))
        open_document();
    return record(c);
}

double RecordingPrinter::text_line_height() const
{
    return m_line_height > 0 ? m_line_height : font_size() * 24;
}

bool RecordingPrinter::start_new_page()
{
    const bool was_open = m_open;
    if (m_current >= 0 && !m_refused_kinds.contains(PrintCall::Kind::new_page)) {
        open_document();
        if (was_open)
            ++m_page;
        else
            m_page = 2;  // a new page as the first call leaves page 1 blank
    }
    return record(PrintCall(PrintCall::Kind::new_page));
}

bool RecordingPrinter::end_doc()
{
    PrintCall c(PrintCall::Kind::end_doc);
    if (!record(c))
        return false;
    if (m_open) {
        m_open = false;
        ++m_ended;
    }
    return true;
}

bool RecordingPrinter::kill_doc()
{
    PrintCall c(PrintCall::Kind::kill_doc);
    if (!record(c))
        return false;
    if (m_open) {
        m_open = false;
        ++m_killed;
    }
    return true;
}

QStringList RecordingPrinter::log() const
{
    QStringList lines;
    for (const PrintCall& c : m_calls)
        lines.append(c.describe());
    return lines;
}

QStringList RecordingPrinter::drawing_log() const
{
    QStringList lines;
    for (const PrintCall& c : m_calls) {
        if (c.kind == PrintCall::Kind::picture || c.kind == PrintCall::Kind::line || c.kind == PrintCall::Kind::text ||
            c.kind == PrintCall::Kind::new_page)
            lines.append(c.describe());
    }
    return lines;
}

QList<PrintCall> RecordingPrinter::calls_of(PrintCall::Kind kind) const
{
    QList<PrintCall> out;
    for (const PrintCall& c : m_calls) {
        if (c.kind == kind)
            out.append(c);
    }
    return out;
}
