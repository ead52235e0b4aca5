/*
 * Drives the print preview: it picks the paper to start with, sizes the preview sheet for it and
 * has the cover rendered onto it. Loading empties the shared sheet, then selects the template's
 * paper or the saved one. Every paper choice ends in render_preview, which sizes the sheet from
 * Paper_Size before the renderer runs. Choosing a paper here therefore changes the same setting
 * that printing uses.
 */
#include "covers/print_preview.h"

#include "app/guarded.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_renderers.h"
#include "covers/cover_state.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/paper_sizes.h"
#include "covers/preview_paper.h"

#include <algorithm>

namespace {

// The boxes keep each paper's proportions, not a common scale: "11 x 17" is 4529 by 7000, while
// the smaller letter sheet is 4250 by 5500.
struct BoxRow {
    int code;
    QSize portrait;
};

// Landscape is the portrait box turned.
constexpr BoxRow k_boxes[] = {
    {paper::letter_code, {4250, 5500}}, {paper::legal_code, {4250, 7000}}, {paper::a3_code, {4950, 7000}},
    {paper::a4_code, {4250, 6010}},     {paper::a5_code, {2995, 4250}},    {paper::tabloid_code, {4529, 7000}},
};

// Design places of the three image holders on the box, in preview units.
const QRectF k_full_design(120, 0, 1935, 1215);
const QRectF k_left_design(240, 120, 855, 855);
const QRectF k_right_design(1200, 120, 735, 855);

}  // namespace

bool preview_is_portrait(const QString& mode)
{
    return mode == cover_mode::disc_label || mode == cover_mode::jewel_case;
}

std::optional<QSize> preview_box_size(int paper_code, bool portrait)
{
    for (const BoxRow& row : k_boxes) {
        // Turned for landscape: A4 gives 4250 by 6010 upright and 6010 by 4250 on its side.
        if (row.code == paper_code)
            return portrait ? row.portrait : row.portrait.transposed();
    }
    return std::nullopt;
}

QStringList preview_papers(int paper_class)
{
    QStringList papers = papers_for_class(paper_class);
    // Sorting by text replaces the offering order, so "11 x 17" comes before "8 1/2 x 14", and the
    // A sizes follow.
    std::sort(papers.begin(), papers.end());
    return papers;
}

PreviewWindowSize preview_window_size(const QSize& box)
{
    // A portrait letter box of 4250 by 5500 gives a window of 4730 by 7020, with the close button
    // at 3240, 6120.
    PreviewWindowSize w;
    w.width = box.width() + 480;
    w.height = box.height() + 1520;
    w.close_left = w.width - 1490;
    w.close_top = w.height - 900;
    return w;
}

PrintPreview::PrintPreview(const CoverState* cover)
    : m_cover(cover), m_mode(cover ? cover->last_mode : settings.Mode), m_paper_class(::paper_class)
{
    if (cover) {
        // A layout and case type without a class of their own keep the program-wide class taken
        // above.
        if (const std::optional<std::int16_t> c = paper_class_of(cover->last_mode, cover->case_type))
            m_paper_class = *c;
    }
}

void PrintPreview::load()
{
    // The sheet starts empty, its holders at their design places.
    PreviewPaper& sheet = preview_paper();
    // Must come before the three place calls, since clearing also resets the holders' rectangles.
    sheet.clear();
    sheet.place(CoverImage::full, QImage(), k_full_design);
    sheet.place(CoverImage::left, QImage(), k_left_design);
    sheet.place(CoverImage::right, QImage(), k_right_design);

    m_papers = preview_papers(m_paper_class);
    m_selected.clear();
    const QString& mode = m_mode;
    if (mode == cover_mode::disc_label || mode == cover_mode::jewel_case) {
        const bool disc = mode == cover_mode::disc_label;
        const TemplateTable& table = disc ? disc_templates : jewel_templates;
        const QString& wanted = disc ? settings.Disc_Template : settings.Jewel_Template;
        // The matched flag is ignored: an unknown template name uses the table's last row. An
        // empty table gives row 1, whose cells read as empty, so the paper name is empty and
        // paper_code turns it into legal.
        const int row = table.find(wanted).row;
        show_first_paper(table.cell(row, col_paper_size), true);
        (disc ? disc_template : jewel_template) = table.name(row);
    } else {
        // An unknown saved code becomes the legal paper's name here; if that paper is offered,
        // choosing it also stores code 5.
        show_first_paper(paper_name(settings.Paper_Size), false);
    }
    previewing = true;
    add_log(QStringLiteral("Show Print Preview"), 2);
}

void PrintPreview::show_first_paper(const QString& name, bool locked)
{
    m_locked = locked;
    // When the paper isn't in the list, m_selected stays empty as load left it, but the preview is
    // still rendered.
    if (m_papers.contains(name)) {
        m_selected = name;
        choose_paper(name);
        return;
    }
    // Not offered: the template's paper is still the one it prints on;
    // Paper_Size names a paper already.
    if (locked)
        settings.Paper_Size = paper_code(name);
    previewing = true;
    guarded("render preview", [this] { render_preview(render_target::large_preview); });
}

void PrintPreview::choose_paper(const QString& name)
{
    if (m_papers.contains(name))
        m_selected = name;
    // Set even for a name that isn't offered, which leaves the selection alone; it must precede
    // the rendering, which reads the box size from it.
    settings.Paper_Size = paper_code(name);
    previewing = true;
    guarded("render preview", [this] { render_preview(render_target::large_preview); });
}

void PrintPreview::render_preview(const QString& target)
{
    if (target == render_target::large_preview)
        size_preview_paper();
    // A failure inside a renderer is logged by the renderer itself.
    render_cover_for_preview(m_cover.get(), m_mode);
}

void PrintPreview::size_preview_paper()
{
    const bool portrait = preview_is_portrait(m_mode);
    // A code without a box keeps the previous m_box, so the sheet stays at its last size.
    if (const std::optional<QSize> size = preview_box_size(settings.Paper_Size, portrait))
        m_box = *size;
    preview_paper().set_size(m_box.width(), m_box.height());
}

void PrintPreview::close()
{
    // Only the flag is reset; the pictures stay on the shared sheet until something clears or
    // replaces them, as the next load does.
    previewing = false;
}
