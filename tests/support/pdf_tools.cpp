/*
 * Learns about a PDF by running poppler's tools as child programs, then parsing what they print or
 * loading the files they write into a temporary folder that goes away on return. A tool's non-zero
 * exit code becomes an empty result, not an exception. The bounds functions work on images alone,
 * so they serve rendered pages and other pictures alike. The artifact functions hand out paths
 * below the build folder.
 */
#include "support/pdf_tools.h"

#include <cstdlib>

#include "support/program_run.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>

namespace {

std::optional<QByteArray> run(const QString& program, const QStringList& args)
{
    ProgramRun r = run_program(program, args, 60000);
    if (r.exit_code != 0)
        return std::nullopt;
    return std::move(r.stdout_bytes);
}

}  // namespace

std::optional<PdfInfo> pdf_info(const QString& pdf)
{
    // pdfinfo runs twice: the first run tells the page count, which the second needs as its last
    // page to list a size for each page.
    const std::optional<QByteArray> first = run(QStringLiteral("pdfinfo"), {pdf});
    if (!first)
        return std::nullopt;
    PdfInfo info;
    // MultilineOption lets ^ match at the start of each line, not just at the start of the output.
    const QRegularExpression pages_re(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pages_re.match(QString::fromUtf8(*first));
    if (!m.hasMatch())
        return std::nullopt;
    info.pages = m.captured(1).toInt();
    const std::optional<QByteArray> sizes =
        run(QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(info.pages), pdf});
    if (!sizes)
        return std::nullopt;
    // A line "Page    2 size: 595.32 x 841.92 pts" gives QSizeF(595.32, 841.92).
    const QRegularExpression size_re(QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                     QRegularExpression::MultilineOption);
    auto it = size_re.globalMatch(QString::fromUtf8(*sizes));
    while (it.hasNext()) {
        const auto s = it.next();
        info.page_sizes.append(QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble()));
    }
    return info;
}

QString pdf_text(const QString& pdf)
{
    // The final "-" sends the text to standard output, where run picks it up.
    const std::optional<QByteArray> out =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return out ? QString::fromUtf8(*out) : QString();
}

namespace {

QImage page_image(const QString& pdf, int page, int dpi, const QString& png_path, bool grey)
{
    // The image is loaded in full before this folder is removed, so it stays valid after the
    // return.
    QTemporaryDir tmp;
    const QString stem = tmp.filePath(QStringLiteral("page"));
    QStringList args = {QStringLiteral("-f"),  QString::number(page), QStringLiteral("-l"),
                        QString::number(page), QStringLiteral("-r"),  QString::number(dpi)};
    if (grey)
        args << QStringLiteral("-gray");
    // With -singlefile the output is named stem + ".png", without a page number that would have to
    // be guessed.
    args << QStringLiteral("-png") << QStringLiteral("-singlefile") << pdf << stem;
    const std::optional<QByteArray> out = run(QStringLiteral("pdftoppm"), args);
    if (!out)
        return {};
    const QImage image(stem + QStringLiteral(".png"));
    if (!image.isNull() && !png_path.isEmpty()) {
        // QFile::copy does not overwrite, so an older picture has to go first.
        QFile::remove(png_path);
        QFile::copy(stem + QStringLiteral(".png"), png_path);
    }
    return image;
}

}  // namespace

QImage pdf_page_image(const QString& pdf, int page, int dpi, const QString& png_path)
{
    return page_image(pdf, page, dpi, png_path, true);
}

QImage pdf_page_colour_image(const QString& pdf, int page, int dpi, const QString& png_path)
{
    return page_image(pdf, page, dpi, png_path, false);
}

QList<QByteArray> pdf_embedded_jpegs(const QString& pdf, QByteArray* complaint)
{
    QTemporaryDir tmp;
    const ProgramRun r =
        run_program(QStringLiteral("pdfimages"), {QStringLiteral("-j"), pdf, tmp.filePath(QStringLiteral("img"))});
    // Set before the exit code is looked at, so the caller gets the tool's messages for a failed
    // run too.
    if (complaint)
        *complaint = r.stderr_text.toUtf8();
    QList<QByteArray> out;
    if (r.exit_code != 0)
        return out;
    // pdfimages numbers its files with leading zeros (img-000, img-001), so sorting by name keeps
    // the order in which it took them out.
    const QStringList names = QDir(tmp.path()).entryList({QStringLiteral("img-*")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(tmp.filePath(name));
        // An entry is added for other formats too, so that an index in the list still matches the
        // image's number. A .jpg that cannot be opened gets the same text.
        out << (name.endsWith(QStringLiteral(".jpg")) && f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                                     : QByteArray("not a JPEG stream"));
    }
    return out;
}

QRect dark_bounds(const QImage& image, int threshold, const QRect& within)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // A null within means the whole image. One that lies outside the image leaves an empty area,
    // the loops do not run and the result is empty.
    const QRect area = within.isNull() ? gray.rect() : within.intersected(gray.rect());
    // Start values that the first dark pixel replaces on all four sides; right still at -1
    // afterwards means that none was found.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // Both corners belong to the rectangle: dark columns 10 to 19 give a width of 10.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QString artifacts_dir(const QString& sub)
{
    // JK_BINARY_DIR is a string literal set by the build, joined here to the one beside it at
    // compile time.
    const QString dir = QStringLiteral(JK_BINARY_DIR "/artifacts/") + sub;
    QDir().mkpath(dir);
    return dir;
}

QString fresh_artifact(const QString& sub, const QString& name)
{
    const QString path = QDir(artifacts_dir(sub)).filePath(name);
    QFile::remove(path);
    return path;
}

QString write_grey_picture(const QString& path, int grey)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(grey, grey, grey));
    image.save(path);
    return path;
}

QRect colour_bounds(const QImage& image, QRgb colour, int tolerance)
{
    // Starts null, and uniting a null rectangle with a pixel's gives just that pixel's, so the
    // first match needs no special case.
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison is strict and made per channel: with a tolerance of 24 a difference
            // of 23 matches and 24 does not.
            if (std::abs(qRed(p) - qRed(colour)) < tolerance && std::abs(qGreen(p) - qGreen(colour)) < tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) < tolerance)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}
