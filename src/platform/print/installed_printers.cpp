/*
 * Answers from the JACKETEER_PRINTERS variable when it is set and from QPrinterInfo otherwise,
 * asking afresh on each call.
 */
#include "platform/print/installed_printers.h"

#include <QPrinterInfo>

QList<InstalledPrinter> installed_printers()
{
    QList<InstalledPrinter> list;
    if (qEnvironmentVariableIsSet("JACKETEER_PRINTERS")) {
        const QString names = qEnvironmentVariable("JACKETEER_PRINTERS");
        // Empty parts are dropped, so "PDF A;;PDF B;" gives two printers.
        for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            list.append({name, true});
        return list;
    }
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        list.append({name, false});
    list.append({pdf_printer_name, true});
    return list;
}

QString default_printer_name()
{
    if (qEnvironmentVariableIsSet("JACKETEER_PRINTERS"))
        return {};
    return QPrinterInfo::defaultPrinterName();
}
