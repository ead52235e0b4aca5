#pragma once
// The text cover: a DVD case cover that carries a typed title instead of a
// downloaded picture. The title is drawn twice over a background picture:
// running downward along the spine and across the front. The picture is
// printed, or shown on the print preview, as a full DVD cover of
// 10.75 x 7.25 inches centred on the page.
//
// The picture is kept widget-free, as its background and the list of text
// drawn on it since it was last erased, in the twips of the text cover
// window's picture box: 8560 x 5773, the proportions of the printed cover
// (1.4828 : 1), so x = 4280 is the spine and the right half the front. One
// painter serves the window, the preview and the printer; only the scale
// differs (a twip is 1/15 of a screen pixel).

#include "platform/twips.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

inline constexpr int text_cover_width = 8560;   // twips
inline constexpr int text_cover_height = 5773;  // twips
inline constexpr int max_title_length = 20;     // characters the title box takes

// Character height of the title in screen pixels: 360 twips, 24 pixels.
int title_pixel_size();

// The title's font family: "Arial Black" when installed, else the nearest
// installed sans family, drawn in its boldest weight.
QString title_font_family();

// One text drawn on the picture.
struct TextOperation {
    QString text;
    int x = 0;           // twips: top-left corner of the first character cell,
    int y = 0;           // in the text's own direction
    int rotation = 0;    // degrees clockwise: 90 the spine (letters' tops to
                         // the right, running down), 0 the front
    int pixel_size = 0;  // character height in screen pixels
    QString family;
    QColor colour;

    bool operator==(const TextOperation&) const = default;
};

class TextCoverPicture {
public:
    // The background picture, stretched over the whole box; drawing it
    // erases the text drawn so far.
    void set_background(const QImage& background);
    // As set_background, with a picture that make draws the first time the
    // background is needed (the picture painted or composed, or asked for),
    // and that is kept from then on: a program that never shows or prints
    // its text cover does not pay for it.
    void set_background_maker(std::function<QImage()> make);
    // True when there is a background, made or still to be made.
    bool has_background() const { return !m_background.isNull() || bool(m_make_background); }
    // True once the background picture exists (false while it is still to
    // be made, and without one).
    bool background_made() const { return !m_background.isNull(); }
    // The background; makes it when it is still to be made.
    const QImage& background() const;

    // Erases the text; the background stays.
    void erase_drawing();

    // draw_text_cover_title: draws title (its first 20 characters) in colour
    // on what is there. With n characters the spine text starts at
    // x 4525, y 2900 - n x 100 (centred on y 2900, 200 twips counted per
    // character) and the front text at x 6500 - n x 100, y 2200. An empty
    // title draws nothing. A text drawn again at the same place in the same
    // font and colour adds nothing: the picture stays as it is.
    void draw_title(const QString& title, const QColor& colour);

    // The text drawn since the last erase, in drawing order.
    const QList<TextOperation>& operations() const { return m_operations; }

    // Paints the picture stretched into 0, 0, size (device units).
    void paint(QPainter& painter, const QSizeF& size) const;

    // The picture at pixels_per_twip (1/15: the screen's size, 571 x 385).
    QImage compose(double pixels_per_twip) const;

    // Called after each change (the window repaints).
    void set_listener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void changed() const;

    // Made from m_make_background on first use; the maker then goes.
    mutable QImage m_background;
    mutable std::function<QImage()> m_make_background;
    QList<TextOperation> m_operations;
    std::function<void()> m_listener;
};

// The one text cover picture of the program.
TextCoverPicture& text_cover_picture();

// The background picture the switch to the text cover puts into the box: a
// light case design (back, spine band, front) on which the title's default
// black shows; made at width x height pixels.
QImage text_cover_background(int width = 2283, int height = 1540);

// Scale of the picture handed to the printer: 4 pixels per screen pixel,
// about 212 dots per inch on the printed cover.
inline constexpr double text_cover_print_scale = 4.0 / twips::per_screen_pixel;

// The paper of a printed text cover: the paper of the selected DVD template
// when a DVD template row carries that name, else the empty name, which
// the printer set-up takes as legal paper (code 5).
QString text_cover_paper();

// render_text_cover: draws the picture on the print preview's paper while
// `previewing`, else on the printer (after setting text_cover_paper()). The
// cover is 10.75 x 7.25 inches (5160 x 3480 preview units, 15480 x 10440
// twips), centred on the page; the printer's page turns when only the
// other orientation holds the cover (render_surface.h); a page narrower
// than the cover gets it from its left edge, squeezed to its width at full
// height. Writes
// units_per_inch, piece1_width, piece1_height, draw_top and, when the cover
// fits the width, draw_left; piece1_left and piece1_top stay. No template,
// so no question and no print_cancelled. A failure (paper or picture
// refused) ends the drawing, is logged at level 2 as text 21110, ":  " and
// the cover type, and gives false.
bool render_text_cover_picture();
