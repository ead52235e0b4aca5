#include "covers/print_wanted_list.h"

#include "app/language.h"
#include "app/log.h"
#include "covers/cover_services.h"
#include "covers/print_cover.h"
#include "platform/print/printer_device.h"

#include <QDir>
#include <QFileInfo>

QString print_text;
bool print_list_mode = false;

namespace {

constexpr double k_heading_points = 12;
constexpr double k_list_points = 10;
// Space between the heading's line and the rule, in twips.
constexpr double k_rule_gap = 300;

void set_needed_status(const QString& text)
{
    cover_library_services().set_needed_status_text(text);
}

}  // namespace

bool print_wanted_list(const QString& list_text)
{
    // The wanted list is printed portrait whatever cover window is open.
    printing_list = true;
    setup_printer(nullptr);
    PrinterDevice& p = printer();
    const QString heading = print_list_mode ? k_heading_printed : k_heading_awaiting;
    // A new document starts at the page's top-left corner.
    if (!p.document_open()) {
        p.set_current_x(0);
        p.set_current_y(0);
    }
    p.set_font_size(k_heading_points);
    p.print_text(heading);
    p.set_font_size(k_list_points);
    const double y = p.current_y() + k_rule_gap;
    p.line(0, y, p.scale_width(), y);
    p.print_text(list_text);
    // Ending a document that never began sends nothing: that is no print.
    const bool begun = p.document_open();
    const bool sent = p.end_doc() && begun;
    if (!sent && p.document_open())
        p.kill_doc();
    if (!sent) {
        set_needed_status(get_text(QStringLiteral("21064")));
    } else if (const QString written = p.last_output_file(); written.isEmpty()) {
        set_needed_status(k_list_sent_text);
    } else {
        // A printer that writes files: the user is told which one, as for a
        // cover, and the log where it is.
        set_needed_status(k_list_sent_text + QStringLiteral(": ") + QFileInfo(written).fileName());
        add_log(k_list_sent_text + QStringLiteral(": ") + QDir::toNativeSeparators(written), 1);
    }
    printing_list = false;
    print_list_mode = false;
    return sent;
}
