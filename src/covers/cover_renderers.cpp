#include "covers/cover_renderers.h"

#include "app/language.h"
#include "app/log.h"
#include "app/value_convert.h"
#include "covers/cover_placement.h"
#include "covers/cover_services.h"
#include "covers/cover_state.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "covers/render_failure.h"
#include "covers/render_surface.h"
#include "platform/prompter.h"

#include <QLocale>

#include <optional>
#include <stdexcept>

namespace {

PrinterSurface& printer_surface()
{
    static PrinterSurface surface;
    return surface;
}

RenderSurface* surface_for(const QString& target)
{
    if (target == render_target::print)
        return &printer_surface();
    if (target == render_target::large_preview)
        return &preview_paper();
    return nullptr;
}

// A template is certified when its Certified text reads as true ("True" in
// any letter case, or a number other than 0); anything else, the "False"
// the loader stores for a missing key included, asks the question.
bool certified(const QString& text)
{
    bool value = false;
    return convert::to_bool(text.trimmed(), value) && value;
}

// One row of a category's template table.
struct TemplateRow {
    const TemplateTable* table;
    int row;

    QString text(int column) const { return table->cell(row, column); }
    QString name() const { return text(col_template_name); }
    // A length in inches, written with the user's decimal separator.
    double number(int column) const
    {
        bool ok = false;
        const double v = QLocale().toDouble(text(column).trimmed(), &ok);
        if (!ok)
            throw RenderFailure("template length is not a number");
        return v;
    }
};

// The template lookup and the untested-template question; std::nullopt when
// the user declined (print_cancelled is then set).
std::optional<TemplateRow> find_template_row(TemplateCategory category)
{
    const TemplateTable& table = template_table(category);
    const TemplateRowChoice choice = table.find(template_setting(category));
    const TemplateRow row{&table, choice.row};
    if (choice.matched && !previewing && !certified(row.text(col_certified))) {
        const PromptAnswer answer =
            prompter().message(k_untested_template_question, PromptButtons::yes_no, PromptIcon::question);
        if (answer != PromptAnswer::yes) {
            print_cancelled = true;
            return std::nullopt;
        }
    }
    return row;
}

struct Page {
    double width;
    double height;
    int units_per_inch;
};

// Where a renderer puts its cover on a page of width x height at u units
// to the inch: the rectangle of everything it draws.
using Footprint = QRectF (*)(const TemplateRow& t, double width, double height, int u);

// Centred at the template's size, whatever TopX1 and TopY1 say.
QRectF centred_footprint(const TemplateRow& t, double width, double height, int u)
{
    const double w = t.number(col_width1) * u;
    const double h = t.number(col_height1) * u;
    return QRectF(width / 2 - w / 2, height / 2 - h / 2, w, h);
}

// The first piece where the template puts it.
QRectF first_piece_footprint(const TemplateRow& t, double width, double height, int u)
{
    return QRectF(width / 2 - t.number(col_top_x1) * u, height / 2 - t.number(col_top_y1) * u, t.number(col_width1) * u,
                  t.number(col_height1) * u);
}

bool has_second_label(const TemplateRow& t)
{
    return !t.text(col_top_x2).isEmpty() && !t.text(col_top_y2).isEmpty();
}

// One or two squares of Circle1 inches.
QRectF disc_label_footprint(const TemplateRow& t, double width, double height, int u)
{
    const double d = t.number(col_circle1) * u;
    QRectF r(width / 2 - t.number(col_top_x1) * u, height / 2 - t.number(col_top_y1) * u, d, d);
    if (has_second_label(t))
        r = r.united(QRectF(width / 2 - t.number(col_top_x2) * u, height / 2 + t.number(col_top_y2) * u, d, d));
    return r;
}

// The pieces that have a size.
QRectF jewel_case_footprint(const TemplateRow& t, double width, double height, int u)
{
    const QRectF first = first_piece_footprint(t, width, height, u);
    const QRectF second(width / 2 - t.number(col_top_x2) * u, height / 2 + t.number(col_top_y2) * u,
                        t.number(col_width2) * u, t.number(col_height2) * u);
    QRectF r;
    for (const QRectF& piece : {first, second}) {
        if (piece.width() > 0 && piece.height() > 0)
            r = r.isNull() ? piece : r.united(piece);
    }
    return r;
}

// Units, paper, the page's orientation and the first piece, in that order:
// the page size depends on the paper, and the orientation on whether the
// cover fits.
Page set_up_first_piece(RenderSurface& surface, const TemplateRow& t, Footprint footprint)
{
    CoverPlacement& c = cover_placement;
    c.units_per_inch = static_cast<std::int16_t>(surface.units_per_inch());
    if (!surface.set_paper(t.text(col_paper_size)))
        throw RenderFailure("paper refused");
    const int u = surface.units_per_inch();
    surface.turn_page_to_fit(
        [&t, footprint, u](double width, double height) { return footprint(t, width, height, u); });
    const Page page{surface.width(), surface.height(), surface.units_per_inch()};
    c.piece1_left = render_units(page.width / 2 - t.number(col_top_x1) * page.units_per_inch);
    c.piece1_top = render_units(page.height / 2 - t.number(col_top_y1) * page.units_per_inch);
    c.piece1_height = render_units(t.number(col_height1) * page.units_per_inch);
    c.piece1_width = render_units(t.number(col_width1) * page.units_per_inch);
    return page;
}

// The surface a renderer draws on and the cover window whose pictures it
// draws there.
class Sheet {
public:
    Sheet(RenderSurface& surface, const CoverState* cover) : m_surface(surface), m_cover(cover) {}

    bool is_preview() const { return m_surface.is_preview(); }

    // Draws the window's picture `source` into rect; on the preview through
    // the image holder `holder`. A holder without a picture leaves its
    // place on the paper blank, so a cover with one of its two pictures
    // prints the one it has; false then. (The preview still places its
    // holder, which the empty picture empties.)
    bool draw(CoverImage holder, CoverImage source, double left, double top, double width, double height) const
    {
        const QImage& picture = this->picture(source);
        if (picture.isNull() && !is_preview())
            return false;
        if (!m_surface.place(holder, picture, QRectF(left, top, width, height)))
            throw RenderFailure("picture refused");
        return true;
    }

    bool draw(CoverImage image, double left, double top, double width, double height) const
    {
        return draw(image, image, left, top, width, height);
    }

private:
    // The untested-template question runs the event loop before anything
    // is drawn: the window may have closed meanwhile.
    const QImage& picture(CoverImage which) const
    {
        const CoverState* cover = m_cover.get();
        if (!cover)
            throw RenderFailure("no cover window");
        return cover->picture(which);
    }

    RenderSurface& m_surface;
    ConstCoverWatch m_cover;
};

template <typename Body>
bool run_renderer(const QString& mode, Body&& body)
{
    try {
        body();
        return true;
    } catch (const ToldRenderFailure&) {
        // The user was told why in its own words; a second report would
        // give one event two accounts.
        return false;
    } catch (const std::exception&) {
    }
    add_log(get_text(QStringLiteral("21110")) + QStringLiteral(":  ") + mode, 2);
    return false;
}

// The opening every renderer shares: the category's template row (with the
// untested-template question), then the first piece set up on surface, then
// body(sheet, page, row, placement), the sheet drawing cover's pictures.
// Nothing is drawn when the user declines the question or surface is null
// (an unknown target).
template <typename Body>
void with_first_piece(const CoverState* cover, TemplateCategory category, RenderSurface* surface, Footprint footprint,
                      Body&& body)
{
    // Taken before the question, which may run the event loop.
    const Sheet sheet(surface ? *surface : printer_surface(), cover);
    const std::optional<TemplateRow> t = find_template_row(category);
    if (!t || !surface)
        return;
    const Page p = set_up_first_piece(*surface, *t, footprint);
    body(sheet, p, *t, cover_placement);
}

// A renderer for the surface target names, its failures logged under mode.
template <typename Body>
bool render_on_target(const CoverState* cover, const QString& mode, TemplateCategory category, const QString& target,
                      Footprint footprint, Body&& body)
{
    return run_renderer(mode, [&] { with_first_piece(cover, category, surface_for(target), footprint, body); });
}

bool render_split_cover(const CoverState* cover, const QString& mode, double left_share, double right_share)
{
    return run_renderer(mode, [&] {
        RenderSurface& surface = previewing ? static_cast<RenderSurface&>(preview_paper()) : printer_surface();
        cover_placement.units_per_inch = static_cast<std::int16_t>(surface.units_per_inch());
        with_first_piece(cover, TemplateCategory::dvd, &surface, centred_footprint,
                         [&](const Sheet& s, const Page& p, const TemplateRow&, CoverPlacement& c) {
            const double a = left_share;
            const double b = right_share;
            const double w = c.piece1_width;
            const double h = c.piece1_height;
            c.draw_top = render_units(p.height / 2 - h / 2);
            if (!s.is_preview()) {
                if (p.width >= w) {
                    c.draw_left = render_units(p.width / 2 - w / 2);
                    s.draw(CoverImage::left, c.draw_left, c.draw_top, w * a, h);
                    s.draw(CoverImage::right, c.draw_left + w * a + 1, c.draw_top, w * b, h);
                } else {
                    // Shrunk to the page width; piece1_width keeps the template's.
                    s.draw(CoverImage::left, 0, c.draw_top, p.width * a, h);
                    s.draw(CoverImage::right, p.width * a + 1, c.draw_top, p.width * b, h);
                }
                return;
            }
            if (p.width >= w) {
                c.draw_left = render_units(p.width / 2 - w / 2);
                s.draw(CoverImage::left, c.draw_left, c.draw_top, w * a, h);
            } else {
                s.draw(CoverImage::left, 0, c.draw_top, w * a, h);
            }
            // The right picture is placed as if the cover filled the paper's width.
            s.draw(CoverImage::right, p.width * a + 1, c.draw_top, w * b, h);
        });
    });
}

// VHS cover and in-lays: centred, squeezed to the page when wider.
bool render_centred_cover(const CoverState* cover, const QString& mode, TemplateCategory category,
                          const QString& target)
{
    return render_on_target(cover, mode, category, target, centred_footprint,
                            [&](const Sheet& s, const Page& p, const TemplateRow&, CoverPlacement& c) {
        c.draw_top = render_units(p.height / 2 - c.piece1_height / 2.0);
        double left = 0;
        if (p.width >= c.piece1_width) {
            c.draw_left = render_units(p.width / 2 - c.piece1_width / 2.0);
            left = c.draw_left;
        } else {
            c.piece1_width = render_units(p.width);
        }
        s.draw(CoverImage::full, left, c.draw_top, c.piece1_width, c.piece1_height);
    });
}

// Mini-disc and ZIP cases: centred whatever TopX1 and TopY1 say, no limit.
bool render_small_case(const CoverState* cover, const QString& mode, TemplateCategory category, const QString& target)
{
    return render_on_target(cover, mode, category, target, centred_footprint,
                            [&](const Sheet& s, const Page& p, const TemplateRow&, CoverPlacement& c) {
        c.draw_top = render_units(p.height / 2 - c.piece1_height / 2.0);
        c.draw_left = render_units(p.width / 2 - c.piece1_width / 2.0);
        s.draw(CoverImage::full, c.draw_left, c.draw_top, c.piece1_width, c.piece1_height);
    });
}

}  // namespace

bool render_dvd_full_cover(const CoverState* cover, const QString& target)
{
    return render_on_target(cover, cover_mode::dvd_full_cover, TemplateCategory::dvd, target, first_piece_footprint,
                            [&](const Sheet& s, const Page& p, const TemplateRow& t, CoverPlacement& c) {
        if (s.is_preview()) {
            // Centred whatever TopX1 and TopY1 say; a cover that does not
            // fit the paper is shown in a frame inset by 100 units.
            c.draw_top = render_units(p.height / 2 - c.piece1_height / 2.0);
            if (p.width >= c.piece1_width && p.height >= c.piece1_height) {
                c.draw_left = render_units(p.width / 2 - c.piece1_width / 2.0);
                s.draw(CoverImage::full, c.draw_left, c.draw_top, c.piece1_width, c.piece1_height);
            } else if (p.height < c.piece1_height) {
                s.draw(CoverImage::full, 100, 50, p.width - 200, p.height - 100);
            } else {
                s.draw(CoverImage::full, 100, c.draw_top, p.width - 200, c.piece1_height);
            }
            return;
        }
        if (c.piece1_left < 0)
            c.piece1_left = 0;
        if (p.width < c.piece1_width)
            c.piece1_width = render_units(p.width);
        if (p.height < c.piece1_height || c.piece1_top <= 0) {
            // Nothing is drawn; the print of this page is a failure, so no
            // page of lone cut lines goes out.
            prompter().message(k_paper_too_small_text + t.name(), PromptButtons::ok, PromptIcon::warning);
            throw ToldRenderFailure("paper too small");
        }
        c.draw_top = c.piece1_top;
        if (p.width >= c.piece1_width) {
            c.draw_left = c.piece1_left;
            s.draw(CoverImage::full, c.draw_left, c.draw_top, c.piece1_width, c.piece1_height);
        } else {
            // The rounded width still passes the page by a fraction.
            c.piece1_width = render_units(p.width);
            s.draw(CoverImage::full, 0, c.draw_top, c.piece1_width, c.piece1_height);
        }
    });
}

bool render_split_cover_back(const CoverState* cover)
{
    return render_split_cover(cover, cover_mode::dvd_split_back, spine_share, panel_share);
}

bool render_split_cover_front(const CoverState* cover)
{
    return render_split_cover(cover, cover_mode::dvd_split_front, panel_share, spine_share);
}

bool render_vhs_cover(const CoverState* cover, const QString& target)
{
    return render_centred_cover(cover, cover_mode::vhs_full_cover, TemplateCategory::vhs, target);
}

bool render_no_fold_inlay(const CoverState* cover, const QString& target)
{
    return render_centred_cover(cover, cover_mode::dvd_no_fold_inlay, TemplateCategory::inlay, target);
}

bool render_single_fold_inlay(const CoverState* cover, const QString& target)
{
    return render_centred_cover(cover, cover_mode::dvd_single_fold_inlay, TemplateCategory::inlay, target);
}

bool render_disc_label(const CoverState* cover, const QString& target)
{
    return render_on_target(cover, cover_mode::disc_label, TemplateCategory::disc, target, disc_label_footprint,
                            [&](const Sheet& s, const Page& p, const TemplateRow& t, CoverPlacement& c) {
        const int u = p.units_per_inch;
        // Every number is read before anything is drawn.
        const bool second = has_second_label(t);
        if (second) {
            c.piece2_left = render_units(p.width / 2 - t.number(col_top_x2) * u);
            c.piece2_top = render_units(p.height / 2 + t.number(col_top_y2) * u);
        }
        c.piece2_height = render_units(t.number(col_height2) * u);
        c.piece2_width = render_units(t.number(col_width2) * u);
        c.label_diameter = render_units(t.number(col_circle1) * u);
        (void)t.number(col_circle2);
        const double d = c.label_diameter;
        s.draw(CoverImage::left, c.piece1_left, c.piece1_top, d, d);
        if (second)
            s.draw(CoverImage::right, c.piece2_left, c.piece2_top, d, d);
    });
}

bool render_jewel_case(const CoverState* cover, const QString& target)
{
    return render_on_target(cover, cover_mode::jewel_case, TemplateCategory::jewel, target, jewel_case_footprint,
                            [&](const Sheet& s, const Page& p, const TemplateRow& t, CoverPlacement& c) {
        const int u = p.units_per_inch;
        c.piece2_left = render_units(p.width / 2 - t.number(col_top_x2) * u);
        c.piece2_top = render_units(p.height / 2 + t.number(col_top_y2) * u);
        c.piece2_height = render_units(t.number(col_height2) * u);
        c.piece2_width = render_units(t.number(col_width2) * u);

        // The relatively wider piece gets the back, the other the front.
        const double r1 = c.piece1_width != 0 && c.piece1_height != 0 ? double(c.piece1_width) / c.piece1_height : 0;
        const double r2 = c.piece2_width != 0 && c.piece2_height != 0 ? double(c.piece2_width) / c.piece2_height : 0;
        const CoverImage front = CoverImage::left;
        const CoverImage back = CoverImage::right;
        CoverImage first = front;
        CoverImage second = back;
        if (r2 != 0 && r1 > r2) {
            first = back;
            second = front;
        } else if (r1 == r2 && r2 > 1.1) {
            first = back;
            second = back;
        } else if (r1 == r2 && r2 < 1.1) {
            first = front;
            second = front;
        }
        // On the preview the first piece is shown by img_right, the second by
        // img_left. A piece whose picture the window lacks stays blank, and
        // gets no outline either.
        c.piece1_blank = false;
        c.piece2_blank = false;
        if (c.piece1_width > 0 && c.piece1_height > 0)
            c.piece1_blank =
                !s.draw(CoverImage::right, first, c.piece1_left, c.piece1_top, c.piece1_width, c.piece1_height);
        if (!(c.piece2_width > 0 && c.piece2_height > 0))
            return;
        c.piece2_blank =
            !s.draw(CoverImage::left, second, c.piece2_left, c.piece2_top, c.piece2_width, c.piece2_height);
    });
}

bool render_minidisc_case(const CoverState* cover, const QString& target)
{
    return render_small_case(cover, cover_mode::minidisc_case, TemplateCategory::minidisc_jewel, target);
}

bool render_zip_case(const CoverState* cover, const QString& target)
{
    return render_small_case(cover, cover_mode::zip_disc_case, TemplateCategory::zipdisc, target);
}

bool render_text_cover()
{
    return cover_services().render_text_cover();
}

namespace {

bool render_cover(const CoverState* cover, const QString& mode, const QString& target)
{
    if (mode == cover_mode::dvd_full_cover)
        return render_dvd_full_cover(cover, target);
    if (mode == cover_mode::dvd_split_front)
        return render_split_cover_front(cover);
    if (mode == cover_mode::dvd_split_back)
        return render_split_cover_back(cover);
    if (mode == cover_mode::dvd_text_cover)
        return render_text_cover();
    if (mode == cover_mode::dvd_no_fold_inlay)
        return render_no_fold_inlay(cover, target);
    if (mode == cover_mode::dvd_single_fold_inlay)
        return render_single_fold_inlay(cover, target);
    if (mode == cover_mode::disc_label)
        return render_disc_label(cover, target);
    if (mode == cover_mode::jewel_case)
        return render_jewel_case(cover, target);
    if (mode == cover_mode::minidisc_case)
        return render_minidisc_case(cover, target);
    if (mode == cover_mode::vhs_full_cover)
        return render_vhs_cover(cover, target);
    if (mode == cover_mode::zip_disc_case)
        return render_zip_case(cover, target);
    return true;
}

}  // namespace

bool render_cover_for_print(const CoverState* cover, const QString& mode)
{
    return render_cover(cover, mode, render_target::print);
}

bool render_cover_for_preview(const CoverState* cover, const QString& mode)
{
    return render_cover(cover, mode, render_target::large_preview);
}
