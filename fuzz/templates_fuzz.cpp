// The paper templates over arbitrary bytes as Templates.dat: no crash, no
// table beyond its 100 rows, no cell longer than 254 characters, and every
// row's name found again by name.

#include "fuzz_support.h"

#include "covers/mod_templates.h"
#include "covers/template_categories.h"

#include <cstdint>

namespace {

using fuzz::check;

QString g_templates_file;

const TemplateCategory k_categories[] = {
    TemplateCategory::disc,           TemplateCategory::jewel, TemplateCategory::dvd,     TemplateCategory::inlay,
    TemplateCategory::minidisc_jewel, TemplateCategory::vhs,   TemplateCategory::zipdisc,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("templates_fuzz");
    g_templates_file = fuzz::shared_folder() + "/Templates.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::write_file(g_templates_file, fuzz::bytes_of(data, size));
    load_templates();
    for (const TemplateCategory category : k_categories) {
        const TemplateTable& table = template_table(category);
        check(table.count() >= 0 && table.count() <= max_templates);
        for (int row = 1; row <= table.count(); ++row) {
            for (int column = 0; column < template_columns; ++column)
                check(table.cell(row, column).size() <= 254);
            const TemplateRowChoice choice = table.find(table.name(row));
            check(choice.matched && choice.row <= row && table.name(choice.row) == table.name(row));
        }
        check(table.cell(table.count() + 1, 0).isEmpty());
    }
    return 0;
}
