#pragma once
// The paper templates: where on a sheet of label or paper stock the pieces
// of a cover go. Read once at start from Templates.dat in the shared folder
// into one table per template category; read-only afterwards.
//
// Templates.dat (Windows-1252, private-profile form, read by ini::IniText):
//   [TEMPLATE_COUNT] Count=N          number of template sections
//   [TEMPLATE_INFO]  Version=x.y.z    version of the file
//   [1] ... [N]      Type=DVD_Template (a template category's key)
//                    Template_Name, TopX1, TopY1, Height1, Width1, TopX2,
//                    TopY2, Height2, Width2, Circle1, Circle2, Paper_Size,
//                    Certified
// Lengths are inches written with "." as the decimal point. TopX1 and TopY1
// are the distances from the page centre leftwards and upwards to the first
// piece's top-left corner; TopX2 leftwards and TopY2 downwards to the second
// piece's. Circle1 and Circle2 are the outer and inner diameters of a disc
// label. Paper_Size is a paper name (paper_sizes.h); Certified is "True" for
// a template whose printed output has been checked against the real stock.

#include "covers/template_categories.h"

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int max_templates = 100;    // templates per category
inline constexpr int template_columns = 16;  // cells per row; 13 to 15 stay empty

// Cells of a template row.
enum TemplateColumn : int {
    col_template_name = 0,
    col_top_x1 = 1,
    col_top_y1 = 2,
    col_height1 = 3,
    col_width1 = 4,
    col_top_x2 = 5,
    col_top_y2 = 6,
    col_height2 = 7,
    col_width2 = 8,
    col_circle1 = 9,
    col_circle2 = 10,
    col_paper_size = 11,
    col_certified = 12,
};

// The template row a setting selects.
struct TemplateRowChoice {
    int row;       // 1 to the count; 1 for an empty table
    bool matched;  // false: no row has the name, row is the last one examined
};

// One category's templates: rows 1 to count() of 16 text cells each. Row 0
// and every row above the count read as empty cells.
class TemplateTable {
public:
    std::int16_t count() const { return m_count; }

    // The cell's text; empty outside rows 1 to count() and columns 0 to 15.
    QString cell(int row, int column) const;
    QString name(int row) const { return cell(row, col_template_name); }

    // Adds an empty row after the last one and returns its number; 0 when the
    // table already holds max_templates rows.
    int add_row();
    // Sets a cell of a row in use; other rows and columns are left alone.
    void set_cell(int row, int column, const QString& text);
    void clear();

    // The row whose Template_Name is exactly name: the first of rows 1 to the
    // count; when none has it, the last row examined (the row at the count,
    // row 1 of an empty table), with matched false.
    TemplateRowChoice find(const QString& name) const;

private:
    std::int16_t m_count = 0;
    std::array<std::array<QString, template_columns>, max_templates + 1> m_rows;
};

extern TemplateTable disc_templates;
extern TemplateTable jewel_templates;
extern TemplateTable dvd_templates;
extern TemplateTable inlay_templates;
extern TemplateTable minidisc_templates;
extern TemplateTable vhs_templates;
extern TemplateTable zip_templates;

TemplateTable& template_table(TemplateCategory category);

// Count and Version as the last load read them.
extern std::int16_t template_section_count;
extern QString template_version;

// Path of Templates.dat in the shared folder, found without regard to case;
// the exact spelling when the folder holds none.
QString templates_file_path();

// Empties the seven tables and reads Templates.dat into them.
//  - Measurements (TopX1 to Circle2) are stored with the decimal separator
//    of the user's locale in place of every "."; the other cells as read.
//    Values are cut to 254 characters, nothing is trimmed or checked.
//  - Sections 1 to Count are read in order; a section whose Type is none of
//    the seven keys (exact text) is passed over.
//  - The machine record gets installed "1" and version = Version (default
//    "1.0.5") before the first section is read.
//  - No file: the message "Templates missing"; no templates, and the record
//    is left as it is (the installation check has marked the file missing
//    with version "0.0.0", so the updater still offers it).
//  - A Count that is not a 16-bit number, or a 101st template of one
//    category: the message of text 21111 and the load ends there; what was
//    stored before stays.
void load_templates();
