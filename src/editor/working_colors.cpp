/*
 * Keeps one replaceable function that supplies both colours, and answers with WorkingColors'
 * defaults while none is installed.
 */
#include "editor/working_colors.h"

#include <utility>

namespace {

std::function<WorkingColors()>& reader()
{
    static std::function<WorkingColors()> r;
    return r;
}

}  // namespace

WorkingColors working_colors()
{
    return reader() ? reader()() : WorkingColors{};
}

void set_working_colors_reader(std::function<WorkingColors()> r)
{
    reader() = std::move(r);
}
