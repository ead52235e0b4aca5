/*
 * Turns what the printer dialog shows and takes in into stored values and back. Print quality is
 * translated both ways through one fixed table, the copies text is parsed into a number, and a
 * category's template table becomes a sorted list with one entry selected. No setting is written
 * here; the template list only reads the category's current one.
 */
#include "covers/printer_choices.h"

#include "app/value_convert.h"
#include "covers/mod_templates.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

const QList<QualityEntry>& quality_entries()
{
    static const QList<QualityEntry> entries = {
        {QStringLiteral("Medium Resolution"), QStringLiteral("-3")},
        {QStringLiteral("High Resolution"), QStringLiteral("-4")},
        {QStringLiteral("300dpi"), QStringLiteral("300")},
        {QStringLiteral("600dpi"), QStringLiteral("600")},
        {QStringLiteral("1200dpi"), QStringLiteral("1200")},
        {QStringLiteral("2400dpi"), QStringLiteral("2400")},
    };
    return entries;
}

QString quality_value(const QString& name)
{
    // The match is exact, case included, so "medium resolution" finds no entry and gives "-4".
    for (const QualityEntry& e : quality_entries()) {
        if (e.name == name)
            return e.value;
    }
    return QStringLiteral("-4");
}

int quality_index(const QString& quality)
{
    const QList<QualityEntry>& entries = quality_entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].value == quality)
            return i;
    }
    return -1;
}

CopiesChoice check_copies(const QString& text, const QLocale& locale)
{
    const CopiesChoice one{QStringLiteral("1"), 1};
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    // A NaN has to be stopped here: both comparisons below are false for it, so it would pass as a
    // valid count.
    if (!ok || !std::isfinite(number))
        return one;
    // The range is tested on the number rounded down, not on the result: "0.9" becomes 0 and is
    // refused, though it would round to 1.
    const double whole = std::floor(number);
    if (whole <= 0 || whole > 100)
        return one;
    return {text, static_cast<std::int16_t>(convert::round_half_even(number))};
}

QString template_list_caption(TemplateCategory category)
{
    switch (category) {
    case TemplateCategory::disc:
        return QStringLiteral("CD\\DVD Disc Label");
    case TemplateCategory::jewel:
        return QStringLiteral("CD\\VCD Jewel Case");
    case TemplateCategory::dvd:
        return QStringLiteral("DVD Case Cover");
    case TemplateCategory::inlay:
        return QStringLiteral("DVD (No Fold / Single) In-Lay");
    case TemplateCategory::minidisc_jewel:
        return QStringLiteral("Mini-Disc Case");
    case TemplateCategory::vhs:
        // The caption as the dialog has always shown it.
        return QStringLiteral("VHS Ful Case Cover");
    case TemplateCategory::zipdisc:
        break;
    }
    return QStringLiteral("ZIP Disc Case");
}

TemplateList template_list(TemplateCategory category)
{
    const TemplateTable& table = template_table(category);
    TemplateList list;
    // Table rows count from 1. Row numbers are sorted instead of names, so that each name and its
    // paper come from the same row.
    std::vector<int> rows(static_cast<std::size_t>(table.count()));
    std::iota(rows.begin(), rows.end(), 1);
    // Alphabetical without regard to case, as a sorted list box shows them;
    // names equal but for case keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [&table](int a, int b) {
        return QString::compare(table.name(a), table.name(b), Qt::CaseInsensitive) < 0;
    });
    for (int row : rows) {
        list.names << table.name(row);
        list.papers << table.cell(row, col_paper_size);
    }
    // The selected name is read from the row found, not from the setting, so a setting that
    // matches no row still selects a listed name.
    if (table.count() > 0) {
        list.has_selection = true;
        list.selected = table.name(table.find(template_setting(category)).row);
    }
    return list;
}
