#pragma once
// The printers the programs can print to, in the system's order: the CUPS
// printers as the print system lists them, then one printer of our own that
// writes PDF files, "Print to PDF".
//
// Test override: JACKETEER_PRINTERS lists printer names separated by ";"
// ("PDF A;PDF B"). When it is set, the list holds exactly those names, each
// a printer that writes PDF files, and no CUPS printer; set but empty, the
// list is empty (no printer installed).

#include <QList>
#include <QString>

struct InstalledPrinter {
    QString name;
    bool pdf = false;  // writes a PDF file rather than going to CUPS
};

inline const QString pdf_printer_name = QStringLiteral("Print to PDF");

QList<InstalledPrinter> installed_printers();

// Name of the system's default printer; empty when there is none or the
// override is in force.
QString default_printer_name();
