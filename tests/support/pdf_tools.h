#pragma once
// Checks of printed PDF files with poppler's command-line tools (pdfinfo,
// pdftoppm, pdftotext), run through QProcess.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

struct PdfInfo {
    int pages = 0;
    QList<QSizeF> page_sizes;  // points, per page, as pdfinfo reports them
};

// pdfinfo of every page; std::nullopt when the tool fails.
std::optional<PdfInfo> pdf_info(const QString& pdf);

// The text of the whole file (pdftotext -layout); empty when the tool fails.
QString pdf_text(const QString& pdf);

// One page (from 1) rendered in grey at dpi, kept as a PNG at png_path when
// that is not empty; a null image when the tool fails.
QImage pdf_page_image(const QString& pdf, int page, int dpi, const QString& png_path = {});
// The same in colour.
QImage pdf_page_colour_image(const QString& pdf, int page, int dpi, const QString& png_path = {});

// The image streams of the PDF as poppler's pdfimages takes them out, in
// page order, one for each time a page draws an image: a JPEG stream byte
// for byte as the PDF holds it, any other stream as the text "not a JPEG
// stream". *complaint, when given, receives what pdfimages said on its
// error output (poppler mends a broken cross-reference table, saying so only
// there). Empty when the tool fails.
QList<QByteArray> pdf_embedded_jpegs(const QString& pdf, QByteArray* complaint = nullptr);

// The smallest rectangle holding every pixel darker than threshold (0 to
// 255); an empty rectangle when there is none.
QRect dark_bounds(const QImage& image, int threshold = 128, const QRect& within = {});

// The smallest rectangle holding every pixel whose red, green and blue each
// lie within tolerance of colour's (a screenshot's or a page's); empty when
// none does.
QRect colour_bounds(const QImage& image, QRgb colour, int tolerance = 24);

// Writes a 600 x 400 picture of one grey (0 to 255) as path (its format
// by the file ending); path.
QString write_grey_picture(const QString& path, int grey);

// Folder for pictures the tests leave for a person to look at:
// <build>/artifacts/<sub>, made when missing.
QString artifacts_dir(const QString& sub);

// The path of picture name in artifacts_dir(sub), with the picture of an
// earlier run removed, so that a run that fails to write it leaves none.
QString fresh_artifact(const QString& sub, const QString& name);
