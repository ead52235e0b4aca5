#include "platform/print/qt_printer_device.h"

#include "platform/file_dialogs.h"
#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/print/jpeg_pass_through.h"
#include "platform/print/paper_codes.h"
#include "platform/test_mode.h"
#include "platform/twips.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Device pixels of the replay per twip.
double pixels_per_twip(const QPrinter& p)
{
    return p.resolution() / double(twips::per_inch);
}

QFont text_font(double points)
{
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// Whole-sheet PDF pages: a PDF has no unprintable margin.
void make_full_page(QPrinter& p)
{
    p.setFullPage(true);
    p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

PdfFolderMemory& pdf_folder_memory()
{
    static PdfFolderMemory memory;
    return memory;
}

bool is_folder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Where the folder dialog starts: never a folder that is not there (a
// missing "Documents" would leave the dialog wherever it likes).
QString pdf_dialog_start()
{
    const PdfFolderMemory& memory = pdf_folder_memory();
    const QString last = memory.recall ? memory.recall() : QString();
    return is_folder(last) ? last : QDir::homePath();
}

QString unused_pdf_name(const QDir& folder)
{
    const QString stem =
        QStringLiteral("jacketeer-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = stem + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(folder.filePath(name)); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf");
    return name;
}

// Removes the hidden files that prints of earlier versions, killed before
// they renamed their own temporary file, left in folder: regular files of
// exactly that name form, owned by this user, never a link.
void remove_old_pdf_leftovers(const QDir& folder)
{
    static const QRegularExpression k_old_partial(QStringLiteral(R"(^\.jacketeer-\d{8}-\d{6}(-\d+)?\.pdf\.part$)"));
    const uid_t me = ::geteuid();
    for (const QString& name :
         folder.entryList({QStringLiteral(".jacketeer-*.pdf.part")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (k_old_partial.match(name).hasMatch() && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == me)
            ::unlink(path.constData());
    }
}

}  // namespace

void set_pdf_folder_memory(PdfFolderMemory memory)
{
    pdf_folder_memory() = std::move(memory);
}

QtPrinterDevice::QtPrinterDevice()
{
    m_printers = installed_printers();
    if (m_printers.isEmpty())
        return;
    make_printer(m_printers.at(default_printer_index()));
}

QtPrinterDevice::~QtPrinterDevice() = default;

QStringList QtPrinterDevice::printer_names() const
{
    m_printers = installed_printers();
    QStringList names;
    for (const InstalledPrinter& p : std::as_const(m_printers))
        names.append(p.name);
    return names;
}

int QtPrinterDevice::default_printer_index() const
{
    if (m_printers.isEmpty())
        return -1;
    const QString preferred = default_printer_name();
    for (qsizetype i = 0; i < m_printers.size(); ++i) {
        if (!preferred.isEmpty() && m_printers[i].name == preferred && !m_printers[i].pdf)
            return static_cast<int>(i);
    }
    return 0;
}

int QtPrinterDevice::default_print_quality(int index) const
{
    if (index < 0 || index >= m_printers.size() || m_printers[index].pdf)
        return quality_high;
    const QPrinter probe(QPrinterInfo::printerInfo(m_printers[index].name), QPrinter::HighResolution);
    const int dpi = probe.resolution();
    return dpi > 0 ? dpi : quality_high;
}

bool QtPrinterDevice::select_printer(int index)
{
    if (index < 0 || index >= m_printers.size())
        return fail(QStringLiteral("There is no printer number %1").arg(index));
    if (m_open)
        return fail(QStringLiteral("The printer cannot be changed while a document is printing"));
    make_printer(m_printers.at(index));
    clear_error();
    return true;
}

void QtPrinterDevice::make_printer(const InstalledPrinter& entry)
{
    m_current = entry;
    if (entry.pdf) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        make_full_page(*m_printer);
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(entry.name), QPrinter::HighResolution);
    }
    m_paper = paper_codes::code_of(m_printer->pageLayout().pageSize());
    update_queue_margins();
    m_quality = quality_high;
    m_copies = 1;
}

QString QtPrinterDevice::device_name() const
{
    return m_current ? m_current->name : QString();
}

int QtPrinterDevice::orientation() const
{
    if (!m_printer)
        return paper_codes::portrait;
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? paper_codes::landscape
                                                                           : paper_codes::portrait;
}

bool QtPrinterDevice::set_orientation(int orientation)
{
    if (!m_printer)
        return fail(QStringLiteral("No printer is installed"));
    if (orientation != paper_codes::portrait && orientation != paper_codes::landscape)
        return fail(QStringLiteral("Invalid orientation %1").arg(orientation));
    if (!m_printer->setPageOrientation(orientation == paper_codes::landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait))
        return fail(QStringLiteral("The printer refused the orientation"));
    update_queue_margins();
    clear_error();
    return true;
}

int QtPrinterDevice::paper_size() const
{
    return m_paper;
}

bool QtPrinterDevice::set_paper_size(int code)
{
    if (!m_printer)
        return fail(QStringLiteral("No printer is installed"));
    const std::optional<QPageSize> size = paper_codes::page_size(code);
    if (!size)
        return fail(QStringLiteral("Paper size %1 is not supported").arg(code));
    if (!m_current->pdf) {
        bool supported = false;
        for (const QPageSize& s : QPrinterInfo::printerInfo(m_current->name).supportedPageSizes())
            supported = supported || s.isEquivalentTo(*size);
        if (!supported)
            return fail(QStringLiteral("The printer has no paper of size %1").arg(code));
    }
    if (!m_printer->setPageSize(*size))
        return fail(QStringLiteral("The printer refused paper size %1").arg(code));
    if (m_current->pdf)
        make_full_page(*m_printer);
    m_paper = code;
    update_queue_margins();
    clear_error();
    return true;
}

bool QtPrinterDevice::set_print_quality(int quality)
{
    if (!m_printer)
        return fail(QStringLiteral("No printer is installed"));
    if (quality == 0 || quality < quality_high || quality > 9600)
        return fail(QStringLiteral("Invalid print quality %1").arg(quality));
    m_quality = quality;
    clear_error();
    return true;
}

bool QtPrinterDevice::set_copies(int copies)
{
    if (!m_printer)
        return fail(QStringLiteral("No printer is installed"));
    if (copies < 1 || copies > 9999)
        return fail(QStringLiteral("Invalid number of copies %1").arg(copies));
    m_copies = copies;
    clear_error();
    return true;
}

// The printable area in pixels at 1440 dots per inch is the area in twips,
// to the nearest twip (the layout's point and millimetre forms are rounded
// coarser than that).
double QtPrinterDevice::scale_width() const
{
    return m_printer ? current_layout().paintRectPixels(twips::per_inch).width() : 0.0;
}

double QtPrinterDevice::scale_height() const
{
    return m_printer ? current_layout().paintRectPixels(twips::per_inch).height() : 0.0;
}

QPageLayout QtPrinterDevice::current_layout() const
{
    const QPageLayout layout = m_printer->pageLayout();
    if (m_current->pdf)
        return layout;
    return QPageLayout(layout.pageSize(), layout.orientation(), m_queue_margins, QPageLayout::Point, QMarginsF());
}

// A queue's unprintable strips belong to the sheet as it lies in the
// printer. The print system keeps a PPD's margins of the upright sheet
// whatever the orientation, but turns a landscape page a quarter turn
// anticlockwise onto the upright sheet (a PPD's landscape orientation when
// it names none, and cups-pdf's): the landscape page's left edge lies on
// the sheet's bottom, its top on the sheet's left edge.
void QtPrinterDevice::update_queue_margins()
{
    m_queue_margins = QMarginsF();
    if (!m_printer || m_current->pdf)
        return;
    QPrinter upright(QPrinterInfo::printerInfo(m_current->name), QPrinter::HighResolution);
    upright.setPageSize(m_printer->pageLayout().pageSize());
    upright.setPageOrientation(QPageLayout::Portrait);
    // The printer's own strips are the layout's least margins; its margins
    // proper are a default of the page layout, wider where the printer
    // could print closer to the edge.
    QPageLayout layout = upright.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF m = layout.minimumMargins();
    m_queue_margins = orientation() == paper_codes::landscape ? QMarginsF(m.bottom(), m.left(), m.top(), m.right()) : m;
}

void QtPrinterDevice::open_document()
{
    if (m_open)
        return;
    m_open = true;
    m_pages = {Page{current_layout(), {}}};
}

bool QtPrinterDevice::add_op(Op op)
{
    if (!m_printer)
        return fail(QStringLiteral("No printer is installed"));
    open_document();
    m_pages.last().ops.append(std::move(op));
    clear_error();
    return true;
}

bool QtPrinterDevice::paint_picture(const QImage& picture, double left, double top, double width, double height)
{
    if (picture.isNull())
        return fail(QStringLiteral("There is no picture to print"));
    Op op(Op::Kind::picture);
    op.image = picture;
    op.rect = QRectF(left, top, width, height);
    return add_op(std::move(op));
}

bool QtPrinterDevice::draw_line(double x1, double y1, double x2, double y2)
{
    Op op(Op::Kind::line);
    op.segment = QLineF(x1, y1, x2, y2);
    op.pen_pixels = draw_width();
    return add_op(std::move(op));
}

bool QtPrinterDevice::draw_text_line(double x, double y, const QString& text)
{
    Op op(Op::Kind::text);
    op.at = QPointF(x, y);
    op.text = text;
    op.font_size = font_size();
    return add_op(std::move(op));
}

double QtPrinterDevice::text_line_height() const
{
    if (!m_printer)
        return 0.0;
    const QFontMetricsF metrics(text_font(font_size()), m_printer.get());
    return metrics.lineSpacing() / pixels_per_twip(*m_printer);
}

bool QtPrinterDevice::start_new_page()
{
    if (!m_printer)
        return fail(QStringLiteral("No printer is installed"));
    open_document();
    m_pages.append(Page{current_layout(), {}});
    return true;
}

bool QtPrinterDevice::kill_doc()
{
    m_pages.clear();
    m_open = false;
    clear_error();
    return true;
}

bool QtPrinterDevice::end_doc()
{
    // Names only what this document wrote.
    m_last_output.clear();
    if (!m_open) {
        clear_error();
        return true;
    }
    const bool ok = m_current->pdf ? deliver_pdf() : send_to_cups();
    m_pages.clear();
    m_open = false;
    if (ok)
        clear_error();
    return ok;
}

int QtPrinterDevice::replay_resolution() const
{
    switch (m_quality) {
    case quality_draft:
        return 150;
    case quality_low:
        return 300;
    case quality_medium:
        return 600;
    case quality_high:
        return 1200;
    default:
        return m_quality;
    }
}

// The whole sheet of a page's layout: the replay paints from the sheet's
// corner and moves each page's drawing onto its printable area itself.
static QPageLayout whole_sheet(const QPageLayout& layout)
{
    QPageLayout sheet(layout.pageSize(), layout.orientation(), QMarginsF(), QPageLayout::Point, QMarginsF());
    sheet.setMode(QPageLayout::FullPageMode);
    return sheet;
}

bool QtPrinterDevice::replay(QPrinter& out, int repeat, const QHash<qint64, PassingPicture>& stand_ins)
{
    out.setResolution(replay_resolution());
    out.setFullPage(true);
    if (!out.setPageLayout(whole_sheet(m_pages.first().layout)))
        return fail(QStringLiteral("The printer refused the page layout"));
    QPainter g;
    if (!g.begin(&out))
        return fail(QStringLiteral("The printer could not start the document"));
    const double scale = pixels_per_twip(out);
    bool first = true;
    for (int copy = 0; copy < repeat; ++copy) {
        for (const Page& page : std::as_const(m_pages)) {
            if (!first) {
                if (!out.setPageLayout(whole_sheet(page.layout)) || !out.newPage()) {
                    g.end();
                    return fail(QStringLiteral("The printer could not start a new page"));
                }
            }
            first = false;
            const QPointF origin = page.layout.paintRectPixels(out.resolution()).topLeft();
            QTransform twips_to_device = QTransform::fromTranslate(origin.x(), origin.y());
            twips_to_device.scale(scale, scale);
            for (const Op& op : page.ops) {
                switch (op.kind) {
                case Op::Kind::picture:
                    g.setTransform(twips_to_device);
                    if (const auto it = stand_ins.constFind(op.image.cacheKey()); it != stand_ins.cend())
                        g.drawImage(op.rect, it->stand_in);
                    else
                        g.drawImage(op.rect, op.image);
                    break;
                case Op::Kind::line: {
                    g.setTransform(twips_to_device);
                    QPen pen(Qt::black);
                    pen.setWidthF(op.pen_pixels / scale);
                    pen.setCapStyle(Qt::RoundCap);
                    g.setPen(pen);
                    g.drawLine(op.segment);
                    break;
                }
                case Op::Kind::text: {
                    // Text is drawn in device pixels so that the font's point
                    // size means points on paper.
                    g.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
                    const QFont font = text_font(op.font_size);
                    g.setFont(font);
                    g.setPen(Qt::black);
                    const QFontMetricsF metrics(font, &out);
                    g.drawText(QPointF(op.at.x() * scale, op.at.y() * scale + metrics.ascent()), op.text);
                    break;
                }
                }
            }
        }
    }
    if (!g.end())
        return fail(QStringLiteral("The printer could not finish the document"));
    return true;
}

std::optional<QString> QtPrinterDevice::choose_pdf_folder()
{
    const QString from_env = qEnvironmentVariable("JACKETEER_PDF_DIR");
    if (!from_env.isEmpty()) {
        QDir().mkpath(from_env);
        return from_env;
    }
    if (is_folder(m_pdf_folder))
        return m_pdf_folder;
    FileDialogRequest request;
    request.title = QStringLiteral("Save PDF Files In");
    request.initial_dir = pdf_dialog_start();
    // End-to-end tests see where the dialog started.
    test_mode::log(QStringLiteral("pdf-folder-start"), request.initial_dir);
    const std::optional<QString> chosen = file_dialogs().choose_folder(request);
    if (!chosen || !is_folder(*chosen))
        return std::nullopt;
    m_pdf_folder = *chosen;
    if (pdf_folder_memory().remember)
        pdf_folder_memory().remember(*chosen);
    return chosen;
}

bool QtPrinterDevice::deliver_pdf()
{
    const std::optional<QString> folder_path = choose_pdf_folder();
    if (!folder_path)
        return fail(QStringLiteral("No folder was chosen for the PDF file"));
    const QDir folder(*folder_path);
    const QString name = unused_pdf_name(folder);
    const QString final_path = folder.filePath(name);
    const auto not_written = [&](const QString& reason) {
        return fail(QStringLiteral("The PDF file could not be written in ") + folder.path() + QStringLiteral(": ") +
                    reason);
    };

    // Qt's printer writes only to a file it names itself: the shared
    // writer's named temporary file, which a print killed at any moment
    // leaves to the next write's clean-up in this folder.
    remove_old_pdf_leftovers(folder);
    AtomicFileWriter file;
    if (!file.open_named(final_path))
        return not_written(file.reason());
    QPrinter out(QPrinter::HighResolution);
    out.setOutputFormat(QPrinter::PdfFormat);
    out.setOutputFileName(file.temporary_path());
    out.setCreator(QStringLiteral("Jacketeer"));
    out.setDocName(name);
    make_full_page(out);
    // Qt's writer would encode each picture again only for the pass-through
    // to throw that away: it draws a stand-in for each picture that passes,
    // and the whole document again, pictures and all, should the PDF it
    // wrote not take the files' bytes.
    const QHash<qint64, PassingPicture> passing = passing_pictures();
    if (!replay(out, m_copies, passing))
        return false;
    QString reason;
    if (std::optional<QByteArray> passed = pictures_passed_through(file.temporary_path(), passing)) {
        file.cancel();
        if (!write_file_atomically(final_path, *passed, std::nullopt, &reason))
            return not_written(reason);
    } else {
        if (!passing.isEmpty()) {
            QPrinter again(QPrinter::HighResolution);
            again.setOutputFormat(QPrinter::PdfFormat);
            again.setOutputFileName(file.temporary_path());
            again.setCreator(QStringLiteral("Jacketeer"));
            again.setDocName(name);
            make_full_page(again);
            if (!replay(again, m_copies))
                return false;
        }
        if (!file.commit())
            return not_written(file.reason());
    }
    m_last_output = final_path;
    test_mode::log(QStringLiteral("pdf"), final_path);
    return true;
}

QHash<qint64, QtPrinterDevice::PassingPicture> QtPrinterDevice::passing_pictures() const
{
    QHash<qint64, PassingPicture> passing;
    QList<qint64> seen;
    for (const Page& page : m_pages) {
        for (const Op& op : page.ops) {
            if (op.kind != Op::Kind::picture || seen.contains(op.image.cacheKey()))
                continue;
            seen << op.image.cacheKey();
            std::optional<QByteArray> jpeg = unchanged_jpeg_file(op.image);
            const std::optional<JpegFrame> frame = jpeg ? passable_jpeg_frame(*jpeg) : std::nullopt;
            if (!frame || frame->size != op.image.size())
                continue;
            // A black-and-white picture of the same size, which Qt writes
            // as it stands (one bit a pixel, compressed to next to nothing)
            // with the keys of any opaque picture, and places exactly as it
            // would the picture: a stand-in of another size would move the
            // picture's edges by a rounding. Each picture has its own, so
            // that Qt's writer keeps them apart as it would the pictures.
            QImage stand_in(op.image.size(), QImage::Format_Mono);
            stand_in.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
            stand_in.fill(1);
            passing.insert(op.image.cacheKey(), PassingPicture{std::move(*jpeg), std::move(stand_in)});
        }
    }
    return passing;
}

std::optional<QByteArray> QtPrinterDevice::pictures_passed_through(const QString& pdf_path,
                                                                   const QHash<qint64, PassingPicture>& passing) const
{
    if (passing.isEmpty())
        return std::nullopt;
    // Qt's writer meets each distinct picture once, in drawing order.
    QList<DrawnPicture> drawn;
    QList<qint64> seen;
    for (const Page& page : m_pages) {
        for (const Op& op : page.ops) {
            if (op.kind != Op::Kind::picture || seen.contains(op.image.cacheKey()))
                continue;
            seen << op.image.cacheKey();
            const auto it = passing.constFind(op.image.cacheKey());
            if (it == passing.cend())
                drawn << DrawnPicture{op.image.size(), std::nullopt, {}};
            else
                drawn << DrawnPicture{op.image.size(), it->jpeg, it->stand_in.size()};
        }
    }
    BoundedReadResult read = read_bounded_file(pdf_path, std::numeric_limits<std::int64_t>::max());
    if (read.status == BoundedRead::ok && pass_jpegs_through(read.bytes, drawn))
        return std::move(read.bytes);
    return std::nullopt;
}

bool QtPrinterDevice::send_to_cups()
{
    // The print system takes a document for a queue that is gone or
    // stopped without a word to the sender: asked first, the user hears of
    // it now instead of finding no page.
    const QString& name = m_current->name;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return fail(QStringLiteral("The printer \"%1\" cannot be reached").arg(name));
    if (info.state() == QPrinter::Error)
        return fail(QStringLiteral("The printer \"%1\" is stopped and takes no document").arg(name));
    QPrinter out(info, QPrinter::HighResolution);
    out.setCopyCount(m_copies);
    out.setDocName(QStringLiteral("Jacketeer"));
    m_last_output.clear();
    if (!replay(out, 1))
        return false;
    // End-to-end tests see which queue got the document and the printable
    // area its first page was laid out on.
    const QRect area = m_pages.first().layout.paintRectPixels(twips::per_inch);
    test_mode::log(QStringLiteral("print-queue"), QStringLiteral("%1 | printable %2 x %3 twips at %4, %5")
                                                      .arg(name)
                                                      .arg(area.width())
                                                      .arg(area.height())
                                                      .arg(area.left())
                                                      .arg(area.top()));
    return true;
}
