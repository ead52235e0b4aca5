/*
 * Loads the paper templates from Templates.dat into one global table per category and gives access
 * to their cells. load_templates empties the tables, reads the count and version, then walks the
 * sections named "1" up to the count: the Type key picks the table, add_row appends a row and
 * k_keys says which key fills which column. Rows are numbered from 1, and row 0 stands for "no
 * row". A load that stops early keeps the rows read so far.
 */
#include "covers/mod_templates.h"

#include "app/find_file.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/value_convert.h"
#include "platform/folders.h"
#include "platform/ini_reader.h"
#include "platform/prompter.h"

#include <QLocale>

TemplateTable disc_templates;
TemplateTable jewel_templates;
TemplateTable dvd_templates;
TemplateTable inlay_templates;
TemplateTable minidisc_templates;
TemplateTable vhs_templates;
TemplateTable zip_templates;

std::int16_t template_section_count = 0;
QString template_version;

namespace {

const QString k_file_name = QStringLiteral("Templates.dat");

struct Key {
    const char* name;
    const char* fallback;  // value when the key is missing
    bool measurement;      // "." becomes the locale's decimal separator
};

// The keys of a template section in column order.
constexpr Key k_keys[] = {
    {"Template_Name", "", false},  {"TopX1", "", true},   {"TopY1", "", true},   {"Height1", "", true},
    {"Width1", "", true},          {"TopX2", "", true},   {"TopY2", "", true},   {"Height2", "", true},
    {"Width2", "", true},          {"Circle1", "", true}, {"Circle2", "", true}, {"Paper_Size", "", false},
    {"Certified", "False", false},
};
// load_templates indexes k_keys by column number up to col_certified, so a new column needs its
// key at the same position here.
static_assert(std::size(k_keys) == col_certified + 1);

bool valid_cell(int row, int column, int count)
{
    return row >= 1 && row <= count && column >= 0 && column < template_columns;
}

// The decimal separator as the user's locale writes 1.2: its second character.
QChar locale_decimal_separator()
{
    // A German locale writes "1,2", which gives the comma.
    const QString sample = QLocale().toString(1.2);
    return sample.size() >= 2 ? sample.at(1) : QLatin1Char('.');
}

void report_failure()
{
    QString text = get_text(QStringLiteral("21111"));
    if (text.isEmpty())
        text = QStringLiteral("The paper templates could not be loaded.");
    prompter().message(text, PromptButtons::ok, PromptIcon::critical);
}

}  // namespace

QString TemplateTable::cell(int row, int column) const
{
    // Row 0, a row beyond the count and a column out of range read as empty text instead of
    // reaching into the array.
    if (!valid_cell(row, column, m_count))
        return {};
    return m_rows[std::size_t(row)][std::size_t(column)];
}

int TemplateTable::add_row()
{
    if (m_count >= max_templates)
        return 0;
    // The count grows before the row is used, so the first row is 1 and m_rows needs max_templates
    // + 1 entries. set_cell also relies on this, as it ignores rows beyond the count.
    ++m_count;
    m_rows[std::size_t(m_count)].fill(QString());
    return m_count;
}

void TemplateTable::set_cell(int row, int column, const QString& text)
{
    if (valid_cell(row, column, m_count))
        m_rows[std::size_t(row)][std::size_t(column)] = text;
}

void TemplateTable::clear()
{
    for (auto& row : m_rows)
        row.fill(QString());
    m_count = 0;
}

TemplateRowChoice TemplateTable::find(const QString& name) const
{
    int row = 1;
    // Stops at the last row without comparing it, so a name that is not there yields that row: of
    // three rows, {3, false}. An empty table gives {1, false}, and of equal names the first wins.
    // The parameter hides the method name(), hence this->.
    while (row < m_count && this->name(row) != name)
        ++row;
    return {row, m_count >= 1 && this->name(row) == name};
}

TemplateTable& template_table(TemplateCategory category)
{
    switch (category) {
    case TemplateCategory::disc:
        return disc_templates;
    case TemplateCategory::jewel:
        return jewel_templates;
    case TemplateCategory::dvd:
        return dvd_templates;
    case TemplateCategory::inlay:
        return inlay_templates;
    case TemplateCategory::minidisc_jewel:
        return minidisc_templates;
    case TemplateCategory::vhs:
        return vhs_templates;
    case TemplateCategory::zipdisc:
        // Leaves the switch for the return below, which gives the function a result on every path.
        break;
    }
    return zip_templates;
}

QString templates_file_path()
{
    const QString shared = folders::shared_path();
    const QString found = find_file_nocase(shared, k_file_name);
    // For a missing file this is the path it would have, so the result does not prove that the
    // file exists.
    return found.isEmpty() ? shared + QLatin1Char('/') + k_file_name : found;
}

void load_templates()
{
    // Without this a second load would append to the rows of the first.
    for (const TemplateCategoryInfo& c : template_categories())
        template_table(c.category).clear();
    template_section_count = 0;
    template_version.clear();

    const QChar separator = locale_decimal_separator();
    // Asks find_file_nocase directly, because templates_file_path never returns the empty text
    // that marks a missing file.
    const QString path = find_file_nocase(folders::shared_path(), k_file_name);
    const bool present = !path.isEmpty();
    if (!present)
        prompter().message(QStringLiteral("Templates missing"), PromptButtons::ok);
    // A missing file is read as an empty one: the count falls back to 0, the version to "1.0.5",
    // and the loop below does not run.
    const ini::IniText file = present ? ini::IniText::from_file(path, file_caps::templates) : ini::IniText();

    std::int16_t count = 0;
    // If this fails, the tables, the section count and the version all stay cleared.
    if (!convert::to_int16(file.value(QStringLiteral("TEMPLATE_COUNT"), QStringLiteral("Count"), QStringLiteral("0")),
                           count)) {
        report_failure();
        return;
    }
    template_section_count = count;
    template_version = file.value(QStringLiteral("TEMPLATE_INFO"), QStringLiteral("Version"), QStringLiteral("1.0.5"));

    if (present) {
        reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::templates_record);
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::templates_record, QStringLiteral("installed"), QStringLiteral("1"));
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::templates_record, QStringLiteral("version"), template_version);
    }

    // i is an int so that it can pass the largest 16-bit count: after 32767 it reaches 32768. A
    // count of zero or less reads nothing.
    for (int i = 1; i <= count; ++i) {
        const QString section = QString::number(i);
        const std::optional<TemplateCategory> category =
            category_of_type_key(file.value(section, QStringLiteral("Type"), QString()));
        // A section with an unknown or missing Type is passed over without a message but still
        // counts in template_section_count, which can therefore exceed the rows loaded.
        if (!category)
            continue;
        TemplateTable& table = template_table(*category);
        const int row = table.add_row();
        // A full table ends the whole load, so later sections of other categories are not read
        // either.
        if (row == 0) {
            report_failure();
            return;
        }
        for (int column = 0; column <= col_certified; ++column) {
            const Key& key = k_keys[column];
            QString value = file.value(section, QLatin1String(key.name), QLatin1String(key.fallback));
            // The file writes measurements with a point; "4.75" becomes "4,75" in a German locale.
            // Names and paper sizes keep their points.
            if (key.measurement)
                value.replace(QLatin1Char('.'), separator);
            table.set_cell(row, column, value);
        }
    }
}
