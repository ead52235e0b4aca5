#pragma once
// The printer device over QPrinter: the installed CUPS printers and the
// "Print to PDF" printer (installed_printers.h).
//
// Drawing calls are kept as a list of pages and replayed onto a QPrinter at
// end_doc(), so that kill_doc() can discard a document for real: nothing of
// a killed document reaches the print system or the disk. Each page is laid
// out with the paper and orientation in force when its first drawing call
// came; a change during a page applies from the next page on.
//
// The printable area is the printer's imageable area for CUPS printers and
// the whole sheet for PDF printers. A queue's imageable area is that of the
// upright sheet; a landscape page is laid out on it turned as the print
// system turns landscape pages onto the sheet (a quarter turn anticlockwise),
// and the replay paints from the sheet's corner with each page's drawing
// moved onto its printable area. Print quality becomes the resolution of
// the replay: a positive value is dots per inch, draft 150, low 300, medium
// 600, high 1200.
//
// PDF printers write one file per document, named
// "jacketeer-YYYYMMDD-hhmmss.pdf" ("-2", "-3" ... added when taken), into:
//   1. the folder named by JACKETEER_PDF_DIR, when set (made when missing);
//   2. otherwise the folder chosen earlier in this run;
//   3. otherwise the folder picked in the folder dialog of the FileDialogs
//      seam (file_dialogs.h; in the scripted test mode a "folder: PATH"
//      line); a cancel, or a path that is no folder, fails the document.
//      The dialog starts in the folder chosen last (kept between runs by
//      the PdfFolderMemory below) while that still exists, else in the
//      home folder. A folder chosen in this run that has since gone is
//      asked for again.
// The file is written under a hidden temporary name in that folder and
// renamed when complete; each written path is logged to the test log as
// "pdf: PATH", and the folder dialog's first folder as
// "pdf-folder-start: PATH". Copies of a PDF document are written one after the other
// into the one file.

#include "platform/print/installed_printers.h"
#include "platform/print/printer_device.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

// Where the folder of the PDF files is remembered from one run to the next;
// the program keeps it with its own settings. Without one (the default)
// nothing is remembered.
struct PdfFolderMemory {
    std::function<QString()> recall;
    std::function<void(const QString& folder)> remember;
};
void set_pdf_folder_memory(PdfFolderMemory memory);

class QtPrinterDevice : public PrinterDevice {
public:
    // Starts with the system's default printer, or the first listed one.
    QtPrinterDevice();
    ~QtPrinterDevice() override;

    QStringList printer_names() const override;
    bool select_printer(int index) override;
    QString device_name() const override;
    int default_printer_index() const override;
    // A PDF printer's is high (1200 dots per inch); a CUPS printer's is the
    // resolution Qt's CUPS support gives a high-resolution printer for the
    // queue. With Qt 6.4 that is 1200 whatever the PPD's own default
    // resolution: Qt keeps that default to itself.
    int default_print_quality(int index) const override;

    int orientation() const override;
    bool set_orientation(int orientation) override;
    int paper_size() const override;
    bool set_paper_size(int code) override;
    int print_quality() const override { return m_quality; }
    bool set_print_quality(int quality) override;
    int copies() const override { return m_copies; }
    bool set_copies(int copies) override;

    double scale_width() const override;
    double scale_height() const override;

    bool paint_picture(const QImage& picture, double left, double top, double width, double height) override;
    bool document_open() const override { return m_open; }
    bool end_doc() override;
    bool kill_doc() override;

    // The folder PDF files go to once chosen in this run (empty before), and
    // a way to set it beforehand.
    QString pdf_folder() const { return m_pdf_folder; }
    void set_pdf_folder(const QString& folder) { m_pdf_folder = folder; }

    QString last_output_file() const override { return m_last_output; }

protected:
    bool draw_line(double x1, double y1, double x2, double y2) override;
    bool draw_text_line(double x, double y, const QString& text) override;
    double text_line_height() const override;
    bool start_new_page() override;

private:
    struct Op {
        enum class Kind { picture, line, text };
        explicit Op(Kind k) : kind(k) {}
        Kind kind;
        QImage image;
        QRectF rect;     // picture: target rectangle, twips
        QLineF segment;  // line: twips
        int pen_pixels = 1;
        QPointF at;  // text: top-left of the line, twips
        QString text;
        double font_size = 10;
    };
    struct Page {
        QPageLayout layout;
        QList<Op> ops;
    };

    void make_printer(const InstalledPrinter& entry);
    // The paper, orientation and printable area in force: a queue's with
    // its printable margins turned with the page (m_queue_margins).
    QPageLayout current_layout() const;
    void update_queue_margins();
    // The first drawing call opens a document on its first page.
    void open_document();
    bool add_op(Op op);
    int replay_resolution() const;
    // A picture whose unchanged JPEG file will take its place in the PDF:
    // what Qt's writer draws instead.
    struct PassingPicture {
        QByteArray jpeg;
        QImage stand_in;
    };
    // Draws the document on out, repeat times; a picture found in
    // stand_ins (by its cache key) is drawn as its stand-in.
    bool replay(QPrinter& out, int repeat, const QHash<qint64, PassingPicture>& stand_ins = {});
    bool deliver_pdf();
    // The document's pictures whose JPEG files may pass through.
    QHash<qint64, PassingPicture> passing_pictures() const;
    // The PDF Qt wrote at pdf_path, drawn with passing's stand-ins, with
    // the files' bytes in their place; none when the PDF could not be
    // changed.
    std::optional<QByteArray> pictures_passed_through(const QString& pdf_path,
                                                      const QHash<qint64, PassingPicture>& passing) const;
    bool send_to_cups();
    std::optional<QString> choose_pdf_folder();

    mutable QList<InstalledPrinter> m_printers;
    std::optional<InstalledPrinter> m_current;
    std::unique_ptr<QPrinter> m_printer;  // holds the settings; never painted on
    int m_paper = 0;
    QMarginsF m_queue_margins;  // points, of the page as it is oriented
    int m_quality = quality_high;
    int m_copies = 1;
    bool m_open = false;
    QList<Page> m_pages;
    QString m_pdf_folder;
    QString m_last_output;
};
