#pragma once
// The printer: one current printer for the whole program, driven in twips.
//
// Lengths are twips (1440 to the inch), measured from the top-left corner of
// the printable area, which is scale_width() by scale_height() twips for the
// paper and orientation in force. A document begins with the first drawing
// call (picture, line, text or new page) and goes to the printer at
// end_doc(); kill_doc() throws away everything drawn since the last end.
//
// Every setter and drawing call returns false when the printer refuses it
// (the printer then keeps its previous state and last_error() says why).
// Callers decide what a refusal means: the cover renderers stop at the first
// one, the printer set-up passes over a refused step.

#include <QImage>
#include <QString>
#include <QStringList>

// Print quality: the classic named levels are negative numbers, a positive
// number is dots per inch.
inline constexpr int quality_draft = -1;
inline constexpr int quality_low = -2;
inline constexpr int quality_medium = -3;
inline constexpr int quality_high = -4;

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // Device names of the installed printers in the system's order; a name
    // may appear twice. select_printer takes a position in this list.
    virtual QStringList printer_names() const = 0;
    virtual bool select_printer(int index) = 0;
    // Device name of the current printer; empty when there is none.
    virtual QString device_name() const = 0;
    // Position in printer_names() of the system's default printer, else of
    // the first printer; -1 when none is installed.
    virtual int default_printer_index() const;
    // The print quality the printer at that position prints at when it is
    // asked for none (a quality as above: named level or dots per inch).
    virtual int default_print_quality(int index) const;

    // 1 portrait, 2 landscape (paper_codes::portrait, paper_codes::landscape).
    virtual int orientation() const = 0;
    virtual bool set_orientation(int orientation) = 0;

    // Paper by its paper number (paper_codes); 0 when the printer's own paper
    // is none of the known numbers.
    virtual int paper_size() const = 0;
    virtual bool set_paper_size(int code) = 0;

    virtual int print_quality() const = 0;
    virtual bool set_print_quality(int quality) = 0;

    virtual int copies() const = 0;
    virtual bool set_copies(int copies) = 0;

    // Width of drawn lines in pixels of the device, 1 to 32767.
    virtual int draw_width() const { return m_draw_width; }
    virtual bool set_draw_width(int pixels);

    // Size of printed text in points, above 0 and at most 2048.
    virtual double font_size() const { return m_font_size; }
    virtual bool set_font_size(double points);

    // The current print position: where the next text line starts. A line
    // leaves it at the line's end point; text leaves it at the start of the
    // next line; a new page puts it at 0, 0.
    double current_x() const { return m_x; }
    double current_y() const { return m_y; }
    void set_current_x(double x) { m_x = x; }
    void set_current_y(double y) { m_y = y; }

    // The printable area of the page in twips, for the current paper and
    // orientation; 0 when there is no printer.
    virtual double scale_width() const = 0;
    virtual double scale_height() const = 0;

    // Draws the whole picture stretched into the rectangle. A null picture
    // is refused.
    virtual bool paint_picture(const QImage& picture, double left, double top, double width, double height) = 0;
    // A line in the current draw width, from (x1, y1) to (x2, y2).
    virtual bool line(double x1, double y1, double x2, double y2);
    // Prints text at the current position in the current font size. Each
    // line break (CR LF, LF or CR) starts a new line at the left edge; a line
    // that would pass the bottom of the page goes to the top of a new page.
    // Afterwards the position is at the left edge below the last line.
    bool print_text(const QString& text);
    // Ends the page and starts the next one.
    virtual bool new_page();

    // True between the first drawing call and end_doc() or kill_doc().
    virtual bool document_open() const = 0;
    // Sends the document to the printer. With no open document there is
    // nothing to send and the call succeeds.
    virtual bool end_doc() = 0;
    // Discards the open document: nothing of it is printed.
    virtual bool kill_doc() = 0;

    // Why the last refused call was refused.
    QString last_error() const { return m_error; }

    // The file the last end_doc() wrote (a printer that writes PDF files);
    // empty when it went to a print queue or wrote nothing.
    virtual QString last_output_file() const { return {}; }

protected:
    // The device's drawing of one line segment and one text line, in twips,
    // after the checks and before the position is moved; and the height of
    // a text line in the current font size.
    virtual bool draw_line(double x1, double y1, double x2, double y2) = 0;
    virtual bool draw_text_line(double x, double y, const QString& text) = 0;
    virtual double text_line_height() const = 0;
    virtual bool start_new_page() = 0;

    bool fail(const QString& error);
    void clear_error() { m_error.clear(); }

private:
    int m_draw_width = 1;
    double m_font_size = 10;
    double m_x = 0;
    double m_y = 0;
    QString m_error;
};

// The current printer. Until one is installed, the system's printers
// (a QtPrinterDevice made at first use; needs the GUI application object).
PrinterDevice& printer();
void set_printer(PrinterDevice* device);  // nullptr goes back to the system one
