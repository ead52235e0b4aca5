#pragma once
// Printing the wanted-covers list as a plain text page: a heading in 12
// points, a rule across the printable width 300 twips below it, then the
// list in 10 points as one stream of lines that runs on to further pages
// without repeating the heading. Always portrait. Nothing is written to
// printed.hst and no statistics event is counted.
//
// The list text is built by the wanted-covers window: it begins with two
// line breaks, a header "Count |  ID NUMBER  |    TITLE ", a rule of
// underscores, two line breaks, then one line per cover, each ending in a
// line break (CR LF).

#include <QString>

// The list built by the wanted-covers window's print commands for the
// printer dialog to hand over.
extern QString print_text;

// True for the list of covers already printed ("Print List (Awaiting
// Removal)"), false for the covers awaiting print.
extern bool print_list_mode;

// The heading of each list.
inline const QString k_heading_printed = QStringLiteral("Recent Covers Printed");
inline const QString k_heading_awaiting = QStringLiteral("Covers Currently Not Available");
// The wanted-covers window's status text after a list went to the printer.
inline const QString k_list_sent_text = QStringLiteral("List sent to Printer");

// print_wanted_list: prints list_text under the heading of print_list_mode
// on the printer the settings choose (setup_printer with printing_list set,
// so portrait, with the saved quality and copies). Each step is passed over
// when the printer refuses it and the next one runs. The wanted-covers
// window's status text then says "List sent to Printer" when the document
// was ended (followed by ": " and the file's name when the printer wrote a
// file, whose path the log gives), and text 21064 (nothing was printed) when no document was
// begun or the printer refused to end it (the document is then thrown
// away). printing_list and print_list_mode are cleared either way. True
// when the list went to the printer.
bool print_wanted_list(const QString& list_text);
