/*
 * Translates between paper names and the printer's paper codes, and applies a named paper to the
 * current printer. Both translations fall back to legal, so an unlisted name comes back as "8 1/2
 * x 14" after a round trip. Setting the paper goes through the same lookup and leaves its code in
 * the shared settings.
 */
#include "covers/paper_sizes.h"

#include "app/settings.h"
#include "platform/print/printer_device.h"

std::int16_t paper_code(const QString& name)
{
    // Tested in this order; the first match wins.
    if (name == paper::letter)
        return paper::letter_code;
    if (name == paper::a3)
        return paper::a3_code;
    if (name == paper::a4)
        return paper::a4_code;
    if (name == paper::tabloid)
        return paper::tabloid_code;
    if (name == paper::a5)
        return paper::a5_code;
    return paper::legal_code;
}

QString paper_name(int code)
{
    switch (code) {
    case paper::letter_code:
        return paper::letter;
    case paper::a3_code:
        return paper::a3;
    case paper::a4_code:
        return paper::a4;
    case paper::a5_code:
        return paper::a5;
    case paper::tabloid_code:
        return paper::tabloid;
    default:
        return paper::legal;
    }
}

bool set_printer_paper(const QString& name)
{
    // Stored before the printer is asked, so the setting keeps 17 even when the device is given 3.
    settings.Paper_Size = paper_code(name);
    PrinterDevice& device = printer();
    if (device.device_name() == QLatin1String("Acrobat Distiller") && settings.Paper_Size == paper::tabloid_code)
        return device.set_paper_size(paper::distiller_tabloid_code);
    return device.set_paper_size(settings.Paper_Size);
}

QStringList papers_for_class(int paper_class)
{
    QStringList papers;
    // The tests add up: class 2 passes the first two and gives tabloid, A3, legal and A4; class 4
    // passes none and gives an empty list.
    if (paper_class <= 3)
        papers << paper::tabloid << paper::a3 << paper::legal;
    if (paper_class <= 2)
        papers << paper::a4;
    if (paper_class <= 1)
        papers << paper::letter;
    if (paper_class <= 0)
        papers << paper::a5;
    return papers;
}
