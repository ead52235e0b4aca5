#pragma once
// What the printer dialog offers and how it reads the user's choices,
// without its widgets: the print qualities and the text each stores in the
// Quality setting, the check of the copies box, and the template list of
// each template category with the entry it selects.

#include "covers/template_categories.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

struct QualityEntry {
    QString name;   // shown in the list: "High Resolution"
    QString value;  // stored in Quality: -3 medium, -4 high, or dots per inch
};

// The six entries in list order.
const QList<QualityEntry>& quality_entries();

// The Quality text of an entry shown as name; "-4" (high) for any other
// text.
QString quality_value(const QString& name);

// The list position (0 to 5) of the entry that stores quality; -1 for a
// text that none stores (a quality name such as "High Resolution", "150").
int quality_index(const QString& quality);

// The copies box after a change: the text it keeps and the Print_Copies it
// gives. A text that reads as a number (in locale) whose whole-number part
// (rounded down) is 1 to 100 is kept, and Print_Copies is that number
// rounded half to even ("9.5" gives 10, "2.5" gives 2). Anything else, the
// empty text included, becomes "1" and 1.
struct CopiesChoice {
    QString text;
    std::int16_t copies;
};
CopiesChoice check_copies(const QString& text, const QLocale& locale = QLocale());

// The caption over a category's template list ("CD\DVD Disc Label").
QString template_list_caption(TemplateCategory category);

// A category's template list: the names of its table's rows in
// alphabetical order, and the entry to select. The entry is the name of the
// row the category's template setting finds: its first row of that name, or
// the last row when none has it. An empty table selects nothing.
struct TemplateList {
    QStringList names;
    QStringList papers;  // the paper of each name, in the same order
    bool has_selection = false;
    QString selected;
};
TemplateList template_list(TemplateCategory category);
