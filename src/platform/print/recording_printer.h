#pragma once
// A printer for tests: prints nothing and records every call, in twips.
//
// Each call becomes one PrintCall and one line of log(), for example
//   select 1                     printer 1 of printer_names() made current
//   orientation 2
//   paper 9
//   quality -4
//   copies 3
//   draw_width 5
//   font_size 12
//   picture 640x480 at 1440,720 size 15480x10440
//   line 0,3600 to 15840,3600 w5
//   text 0,0 "Covers Currently Not Available"
//   new_page
//   end_doc
//   kill_doc
// Numbers are written in the C locale without trailing zeros (100, 100.5).
// A refused call is recorded too, with " refused" appended, so a test sees
// what was tried.
//
// The page is the whole sheet of the paper in force, in the orientation in
// force, less margins that a test may set; the printers, the paper, the
// height of a text line and calls to refuse can be set up by the test.

#include "platform/print/printer_device.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>

#include <functional>

struct PrintCall {
    enum class Kind {
        select_printer,
        orientation,
        paper,
        quality,
        copies,
        draw_width,
        font_size,
        picture,
        line,
        text,
        new_page,
        end_doc,
        kill_doc
    };
    explicit PrintCall(Kind k) : kind(k) {}

    Kind kind;
    double value = 0;      // the number of a setter or a selection
    QRectF rect;           // picture: left, top, width, height
    QSize image_size;      // picture: size of the picture in pixels
    qint64 image_key = 0;  // picture: QImage::cacheKey of the picture
    QLineF segment;        // line
    int width = 0;         // line: draw width in force
    QPointF at;            // text: top-left of the line
    QString text;          // text: the line
    int document = 0;      // number of the document the call belongs to, from 1
    int page = 0;          // page of that document, from 1; 0 outside a document
    bool refused = false;

    QString describe() const;
};

class RecordingPrinter : public PrinterDevice {
public:
    // Starts with one printer, "Recording Printer", portrait letter paper.
    RecordingPrinter();

    // --- set-up by the test
    void set_printers(const QStringList& names);  // the first one becomes current; empty: none
    void set_margins(double twips) { m_margin = twips; }
    // The system's default printer (a position in the list; -1: none, the
    // first is taken) and the quality every printer starts with.
    void set_default_printer(int index) { m_default_printer = index; }
    void set_default_quality(int quality) { m_default_quality = quality; }
    // The file every ended document is said to have been written to, as a
    // printer of PDF files names it; empty (the default): a print queue.
    void set_output_file(const QString& path) { m_output_file = path; }
    void set_line_height(double twips) { m_line_height = twips; }  // 0: font size x 24 twips
    void refuse_paper(int code) { m_refused_papers.insert(code); }
    // That picture (by QImage::cacheKey) is refused whenever it is painted.
    void refuse_picture(const QImage& picture) { m_refused_pictures.insert(picture.cacheKey()); }
    // Every later call of that kind is refused (and recorded as refused).
    void refuse(PrintCall::Kind kind) { m_refused_kinds.insert(kind); }
    void allow_all()
    {
        m_refused_kinds.clear();
        m_refused_papers.clear();
        m_refused_pictures.clear();
    }

    // --- what was recorded
    const QList<PrintCall>& calls() const { return m_calls; }
    QStringList log() const;
    // Only pictures, lines, texts and new pages: what ends up on paper.
    QStringList drawing_log() const;
    QList<PrintCall> calls_of(PrintCall::Kind kind) const;
    int documents_ended() const { return m_ended; }
    int documents_killed() const { return m_killed; }
    int pages() const { return m_page; }  // pages of the open or last document
    void clear_log() { m_calls.clear(); }

    // --- the device
    QStringList printer_names() const override { return m_printers; }
    bool select_printer(int index) override;
    QString device_name() const override;
    int default_printer_index() const override;
    int default_print_quality(int) const override { return m_default_quality; }
    int orientation() const override { return m_orientation; }
    bool set_orientation(int orientation) override;
    int paper_size() const override { return m_paper; }
    bool set_paper_size(int code) override;
    int print_quality() const override { return m_quality; }
    bool set_print_quality(int quality) override;
    int copies() const override { return m_copies; }
    bool set_copies(int copies) override;
    bool set_draw_width(int pixels) override;
    bool set_font_size(double points) override;
    double scale_width() const override;
    double scale_height() const override;
    bool paint_picture(const QImage& picture, double left, double top, double width, double height) override;
    bool document_open() const override { return m_open; }
    bool end_doc() override;
    bool kill_doc() override;
    QString last_output_file() const override { return m_output_file; }

protected:
    bool draw_line(double x1, double y1, double x2, double y2) override;
    bool draw_text_line(double x, double y, const QString& text) override;
    double text_line_height() const override;
    bool start_new_page() override;

private:
    bool record(PrintCall call);
    // Records the call as refused and fails with error.
    bool record_refused(PrintCall call, const QString& error);
    // A setter's call: refused with error, or recorded and then value stored
    // in *field (when the record is not refused in turn).
    bool record_setting(PrintCall::Kind kind, int value, bool refused, const QString& error, int* field);
    // Records the call, then apply() the setting; a setting apply() refuses
    // marks the record refused.
    bool record_applied(PrintCall::Kind kind, double value, const std::function<bool()>& apply);
    // Whether a call of this kind opens a document: a printer is there and
    // the test does not refuse the kind.
    bool opens_document(PrintCall::Kind kind) const;
    // A drawing call: opens the document when it may, then records the call.
    bool record_drawing(const PrintCall& call);
    // end_doc and kill_doc: closes an open document and counts it in *counter.
    bool record_close(PrintCall::Kind kind, int* counter);
    void open_document();

    QStringList m_printers;
    int m_current = -1;
    int m_default_printer = -1;
    int m_default_quality = quality_high;
    QString m_output_file;
    int m_orientation = 1;
    int m_paper = 1;
    int m_quality = quality_high;
    int m_copies = 1;
    double m_margin = 0;
    double m_line_height = 0;
    QSet<int> m_refused_papers;
    QSet<qint64> m_refused_pictures;
    QSet<PrintCall::Kind> m_refused_kinds;
    QList<PrintCall> m_calls;
    bool m_open = false;
    int m_document = 0;
    int m_page = 0;
    int m_ended = 0;
    int m_killed = 0;
};
