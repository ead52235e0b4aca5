#include "covers/text_cover.h"

#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "app/value_convert.h"
#include "covers/cover_placement.h"
#include "covers/cover_types.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "covers/render_failure.h"
#include "covers/render_surface.h"
#include "platform/twips.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The title's cell height in twips; the screen's 15 twips to the pixel make
// it 24 pixels.
constexpr int k_title_height_twips = 360;

// Where the title goes, in twips: the spine text's left edge of its cell
// (the cell lies to the left of it) and centre line, the front text's top
// and centre line; 200 twips are counted per character.
constexpr int k_spine_x = 4525;
constexpr int k_spine_centre_y = 2900;
constexpr int k_front_y = 2200;
constexpr int k_front_centre_x = 6500;
constexpr int k_twips_per_half_character = 100;

// The printed cover in inches.
constexpr double k_cover_width_inches = 10.75;
constexpr double k_cover_height_inches = 7.25;

QFont title_font(const TextOperation& op, double pixels)
{
    QFont font(op.family);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Black);
    font.setPixelSize(std::max(1, qRound(pixels)));
    return font;
}

}  // namespace

int title_pixel_size()
{
    return static_cast<int>(convert::round_half_even(double(k_title_height_twips) / twips::per_screen_pixel));
}

QString title_font_family()
{
    // Nearest first: Arial's own sans, the faces made to its measures, then
    // the common free sans faces.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name :
             {"Arial Black", "Arial", "Liberation Sans", "Arimo", "DejaVu Sans", "Nimbus Sans", "FreeSans"}) {
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

void TextCoverPicture::set_background(const QImage& background)
{
    m_background = background;
    m_make_background = {};
    m_operations.clear();
    changed();
}

void TextCoverPicture::set_background_maker(std::function<QImage()> make)
{
    m_background = QImage();
    m_make_background = std::move(make);
    m_operations.clear();
    changed();
}

const QImage& TextCoverPicture::background() const
{
    if (m_make_background) {
        // Taken out first: a maker runs once, whatever it gives.
        const std::function<QImage()> make = std::exchange(m_make_background, {});
        m_background = make();
    }
    return m_background;
}

void TextCoverPicture::erase_drawing()
{
    m_operations.clear();
    changed();
}

void TextCoverPicture::draw_title(const QString& title, const QColor& colour)
{
    const QString text = title.left(max_title_length);
    if (text.isEmpty())
        return;
    const int n = static_cast<int>(text.size());
    const int pixels = title_pixel_size();
    const QString family = title_font_family();
    const TextOperation spine{text,   k_spine_x, k_spine_centre_y - n * k_twips_per_half_character, 90, pixels,
                              family, colour};
    const TextOperation front{text,  k_front_centre_x - n * k_twips_per_half_character, k_front_y, 0, pixels, family,
                              colour};
    for (const TextOperation& op : {spine, front}) {
        if (!m_operations.contains(op))
            m_operations.append(op);
    }
    changed();
}

void TextCoverPicture::paint(QPainter& painter, const QSizeF& size) const
{
    const double sx = size.width() / text_cover_width;
    const double sy = size.height() / text_cover_height;
    const QRectF area(QPointF(0, 0), size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (const QImage& picture = background(); picture.isNull())
        painter.fillRect(area, Qt::white);
    else
        painter.drawImage(area, picture);
    for (const TextOperation& op : m_operations) {
        // The cell height in twips, then in device units.
        const QFont font = title_font(op, op.pixel_size * twips::per_screen_pixel * sy);
        painter.save();
        painter.translate(op.x * sx, op.y * sy);
        painter.rotate(op.rotation);
        painter.setFont(font);
        painter.setPen(op.colour);
        // Transparent: the background shows between the letters.
        painter.drawText(QPointF(0, QFontMetricsF(font, painter.device()).ascent()), op.text);
        painter.restore();
    }
    painter.restore();
}

QImage TextCoverPicture::compose(double pixels_per_twip) const
{
    const QSize size(std::max(1, qRound(text_cover_width * pixels_per_twip)),
                     std::max(1, qRound(text_cover_height * pixels_per_twip)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    return image;
}

void TextCoverPicture::changed() const
{
    if (m_listener)
        m_listener();
}

TextCoverPicture& text_cover_picture()
{
    static TextCoverPicture picture;
    return picture;
}

QImage text_cover_background(int width, int height)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = image.width();
    const double h = image.height();
    // Twips of the box to pixels of the picture.
    const double sx = w / text_cover_width;

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0xf7, 0xf9, 0xfc));
    sky.setColorAt(1, QColor(0xc8, 0xd4, 0xe4));
    p.fillRect(image.rect(), sky);

    // The front: a soft light from its upper middle.
    const QRectF front(4280 * sx, 0, w - 4280 * sx, h);
    QRadialGradient glow(front.center().x(), h * 0.35, front.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 200));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(front, glow);

    // The back: faint rules where a synopsis would go.
    p.setPen(QPen(QColor(0xa9, 0xb8, 0xcc), std::max(1.0, h / 600)));
    for (int i = 0; i < 8; ++i) {
        const double y = h * (0.55 + i * 0.045);
        p.drawLine(QPointF(w * 0.06, y), QPointF(4280 * sx - w * 0.06, y));
    }

    // The spine: a band around x 4280 wide enough for the title's cell.
    const QRectF spine(4020 * sx, 0, 520 * sx, h);
    QLinearGradient band(spine.left(), 0, spine.right(), 0);
    band.setColorAt(0, QColor(0xb4, 0xc2, 0xd6));
    band.setColorAt(0.5, QColor(0xd6, 0xdf, 0xeb));
    band.setColorAt(1, QColor(0xb4, 0xc2, 0xd6));
    p.fillRect(spine, band);
    p.setPen(QPen(QColor(0x8d, 0x9f, 0xb8), std::max(1.0, w / 1200)));
    p.drawLine(spine.topLeft(), spine.bottomLeft());
    p.drawLine(spine.topRight(), spine.bottomRight());

    // A thin frame at the case's edge.
    p.setPen(QPen(QColor(0x8d, 0x9f, 0xb8), std::max(1.0, w / 600)));
    p.setBrush(Qt::NoBrush);
    const double inset = std::max(1.0, w / 400);
    p.drawRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset));
    p.end();
    return image;
}

QString text_cover_paper()
{
    const TemplateRowChoice choice = dvd_templates.find(settings.DVD_Template);
    return choice.matched ? dvd_templates.cell(choice.row, col_paper_size) : QString();
}

bool render_text_cover_picture()
{
    try {
        static PrinterSurface printer_surface;
        RenderSurface& surface = previewing ? static_cast<RenderSurface&>(preview_paper()) : printer_surface;
        CoverPlacement& c = cover_placement;
        const int u = previewing ? preview_units_per_inch : printer_units_per_inch;
        c.units_per_inch = static_cast<std::int16_t>(u);
        c.piece1_width = render_units(k_cover_width_inches * u);
        c.piece1_height = render_units(k_cover_height_inches * u);
        // The printer's paper before the page is measured; the preview's
        // paper is the box the preview sized.
        if (!surface.set_paper(text_cover_paper()))
            throw RenderFailure("paper refused");
        const double cover_width = c.piece1_width;
        const double cover_height = c.piece1_height;
        surface.turn_page_to_fit([cover_width, cover_height](double width, double height) {
            return QRectF(width / 2 - cover_width / 2, height / 2 - cover_height / 2, cover_width, cover_height);
        });
        const double page_width = surface.width();
        const double page_height = surface.height();
        c.draw_top = render_units(page_height / 2 - c.piece1_height / 2.0);
        double left = 0;
        if (page_width >= c.piece1_width) {
            c.draw_left = render_units(page_width / 2 - c.piece1_width / 2.0);
            left = c.draw_left;
        } else {
            // Squeezed to the page's width, not cropped; the height stays.
            c.piece1_width = render_units(page_width);
        }
        const QImage picture = text_cover_picture().compose(text_cover_print_scale);
        if (!surface.place(CoverImage::full, picture, QRectF(left, c.draw_top, c.piece1_width, c.piece1_height)))
            throw RenderFailure("picture refused");
        return true;
    } catch (const std::exception&) {
    }
    add_log(get_text(QStringLiteral("21110")) + QStringLiteral(":  ") + cover_mode::dvd_text_cover, 2);
    return false;
}
