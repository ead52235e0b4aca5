/*
 * Turns each call on the printer into a PrintCall entry in m_calls, holding just enough state to
 * answer as a device would. Setters, drawing calls and the two closing calls each have a helper of
 * their own, and these append through record() or record_refused(). Order matters around the
 * document: a drawing call opens it before being recorded, so that its entry carries the new
 * document and page, while a closing call is recorded before the document closes. A refused call
 * still leaves an entry, but changes no setting and opens no document.
 */
#include "platform/print/recording_printer.h"

#include "platform/print/paper_codes.h"

namespace {

// Twelve significant digits hide rounding noise, so 0.1 + 0.2 is written 0.3. A value of 1e12 or
// more would switch to exponent form.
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
        // Both strings go in through one arg() call, so a printed text that itself holds %1 or %2
        // is logged as it stands.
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

int RecordingPrinter::default_printer_index() const
{
    if (m_printers.isEmpty())
        return -1;
    // The position may be -1, or beyond a list that was replaced after it was set: position 5
    // among two printers gives 0.
    return m_default_printer >= 0 && m_default_printer < m_printers.size() ? m_default_printer : 0;
}

QString RecordingPrinter::device_name() const
{
    return m_current >= 0 && m_current < m_printers.size() ? m_printers.at(m_current) : QString();
}

// Stamps the call with the open document and page, or 0 for both outside a document, then refuses
// or appends it. The test's own refusals are checked first, so their error wins over that of a
// missing printer.
bool RecordingPrinter::record(PrintCall call)
{
    call.document = m_open ? m_document : 0;
    call.page = m_open ? m_page : 0;
    // describe() runs here while refused is still false, so the error text lacks the " refused"
    // suffix that the log line gets.
    if (m_refused_kinds.contains(call.kind))
        return record_refused(call, QStringLiteral("Refused by the test: ") + call.describe());
    // The closing calls pass without a printer, so a document still open when set_printers()
    // empties the list can be closed.
    if (m_current < 0 && call.kind != PrintCall::Kind::end_doc && call.kind != PrintCall::Kind::kill_doc)
        return record_refused(call, QStringLiteral("No printer is installed"));
    m_calls.append(call);
    clear_error();
    return true;
}

bool RecordingPrinter::record_refused(PrintCall call, const QString& error)
{
    call.refused = true;
    m_calls.append(call);
    return fail(error);
}

// The caller works out refused beforehand. *field is written only once record() has accepted the
// call, so a refused setter leaves the former value in force.
bool RecordingPrinter::record_setting(PrintCall::Kind kind, int value, bool refused, const QString& error, int* field)
{
    PrintCall c(kind);
    c.value = value;
    if (refused)
        return record_refused(c, error);
    if (!record(c))
        return false;
    *field = value;
    return true;
}

bool RecordingPrinter::record_applied(PrintCall::Kind kind, double value, const std::function<bool()>& apply)
{
    PrintCall c(kind);
    c.value = value;
    if (!record(c))
        return false;
    if (!apply()) {
        // last() is the entry that record() has just appended. This holds only while apply()
        // records nothing itself.
        m_calls.last().refused = true;
        return false;
    }
    return true;
}

// Mirrors the two refusals in record(). A condition added there belongs here too, or a refused
// drawing call would open a document.
bool RecordingPrinter::opens_document(PrintCall::Kind kind) const
{
    return m_current >= 0 && !m_refused_kinds.contains(kind);
}

bool RecordingPrinter::record_drawing(const PrintCall& call)
{
    if (opens_document(call.kind))
        open_document();
    return record(call);
}

// Closing with no document open is recorded and succeeds, but counts nothing. m_page is left
// alone, so pages() still answers for the document just closed.
bool RecordingPrinter::record_close(PrintCall::Kind kind, int* counter)
{
    if (!record(PrintCall(kind)))
        return false;
    if (m_open) {
        m_open = false;
        ++*counter;
    }
    return true;
}

// Does nothing when a document is already open, so each drawing call may come through here.
// Numbers run on through the printer's life: the second document is 2, starting again at page 1.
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
    // An open document refuses the selection as well, even for a valid index.
    return record_setting(PrintCall::Kind::select_printer, index, index < 0 || index >= m_printers.size() || m_open,
                          QStringLiteral("There is no printer number %1").arg(index), &m_current);
}

bool RecordingPrinter::set_orientation(int orientation)
{
    return record_setting(PrintCall::Kind::orientation, orientation,
                          orientation != paper_codes::portrait && orientation != paper_codes::landscape,
                          QStringLiteral("Invalid orientation %1").arg(orientation), &m_orientation);
}

bool RecordingPrinter::set_paper_size(int code)
{
    // Refused when the test has barred the code, or when paper_codes has no page size for it.
    return record_setting(PrintCall::Kind::paper, code,
                          m_refused_papers.contains(code) || !paper_codes::page_size(code),
                          QStringLiteral("Paper size %1 is not supported").arg(code), &m_paper);
}

bool RecordingPrinter::set_print_quality(int quality)
{
    // Positive values pass, as do negative ones down to quality_high; 0 is refused.
    return record_setting(PrintCall::Kind::quality, quality, quality == 0 || quality < quality_high,
                          QStringLiteral("Invalid print quality %1").arg(quality), &m_quality);
}

bool RecordingPrinter::set_copies(int copies)
{
    return record_setting(PrintCall::Kind::copies, copies, copies < 1,
                          QStringLiteral("Invalid number of copies %1").arg(copies), &m_copies);
}

bool RecordingPrinter::set_draw_width(int pixels)
{
    return record_applied(PrintCall::Kind::draw_width, pixels, [&] { return PrinterDevice::set_draw_width(pixels); });
}

bool RecordingPrinter::set_font_size(double points)
{
    return record_applied(PrintCall::Kind::font_size, points, [&] { return PrinterDevice::set_font_size(points); });
}

double RecordingPrinter::scale_width() const
{
    if (m_current < 0)
        return 0.0;
    // The margin comes off both sides: a sheet 12240 twips wide with a margin of 720 leaves 10800.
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
    // Copies of a QImage share this key until one of them is modified, which lets a test match an
    // entry to the picture it painted.
    c.image_key = picture.cacheKey();
    // This check and the next come before record_drawing(), so a null or barred picture does not
    // open a document.
    if (picture.isNull())
        return record_refused(c, QStringLiteral("There is no picture to print"));
    if (m_refused_pictures.contains(picture.cacheKey()))
        return record_refused(c, QStringLiteral("Refused by the test: ") + c.describe());
    return record_drawing(c);
}

bool RecordingPrinter::draw_line(double x1, double y1, double x2, double y2)
{
    PrintCall c(PrintCall::Kind::line);
    c.segment = QLineF(x1, y1, x2, y2);
    c.width = draw_width();
    return record_drawing(c);
}

bool RecordingPrinter::draw_text_line(double x, double y, const QString& text)
{
    PrintCall c(PrintCall::Kind::text);
    c.at = QPointF(x, y);
    c.text = text;
    return record_drawing(c);
}

double RecordingPrinter::text_line_height() const
{
    // 24 twips a point is 1.2 times the font size, a point being 20 twips: 10 points give 240.
    return m_line_height > 0 ? m_line_height : font_size() * 24;
}

// The page number moves on before the call is recorded, so the entry belongs to the page it
// starts: 2 for a first call, then 3. A refused call moves nothing.
bool RecordingPrinter::start_new_page()
{
    // Must be read before open_document(), which sets m_open and would make both cases look alike.
    const bool was_open = m_open;
    if (opens_document(PrintCall::Kind::new_page)) {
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
    return record_close(PrintCall::Kind::end_doc, &m_ended);
}

bool RecordingPrinter::kill_doc()
{
    return record_close(PrintCall::Kind::kill_doc, &m_killed);
}

QStringList RecordingPrinter::log() const
{
    QStringList lines;
    for (const PrintCall& c : m_calls)
        lines.append(c.describe());
    return lines;
}

// Refused drawing calls are listed too, told apart by their suffix. Settings and closing calls are
// left out.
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
