#pragma once
// One picture the user edits, without its window: the full-size picture and
// where it came from, the one-level undo copy, the floating selection and
// the outlines on the view, the text box, the change flag, the zoom and the
// stroke in progress. The image window shows it; the pointer input and the
// painting engine work on it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace paint {
struct PaintContext;
}

struct ImageDoc {
    // The world the painting engine reaches around this picture (its
    // window); none: the engine works silently.
    paint::PaintContext* context = nullptr;

    // The full-size picture: every tool draws here.
    QImage picture;
    // The path of the file the picture came from, a URL, or the name of a
    // new picture; the caption starts with it. Empty: nowhere on disk.
    QString tag;
    // Where the picture was opened from and the kind of file it was, for the
    // file commands (empty for a new picture).
    QString opened_path;
    QString opened_type;

    // The one-level undo copy: of the picture, or of the floating selection
    // while one floats.
    QImage undo;
    // Whether Edit > Undo and Edit > Redo are offered for this picture. Each
    // window keeps its own, so that an Undo in one window and work in another
    // never hand the first one's Undo back; the Edit menu shows the active
    // window's.
    bool undo_offered = true;
    bool redo_offered = false;

    // The floating selection: its pixels, and its place and size in picture
    // coordinates.
    QImage selected;
    QRect selection;
    // The outline of the floating selection on the view (view pixels), kept
    // when hidden: a press inside its bounds moves the selection.
    bool select_area_shown = false;
    QRectF select_area;
    // What lies under the floating selection: what the picture shows in its
    // rectangle once the selection leaves it.
    QImage selected_back;
    // The undo copy was taken of the floating selection (at undo_rect on the
    // picture) rather than of the picture. Then the rest of that moment is
    // kept beside it, so that Undo brings back the selection and the
    // picture exactly as they were: the picture the selection lay on, its
    // underlay and its outline on the view.
    bool undo_of_selection = false;
    QRect undo_rect;
    QImage undo_picture;
    QImage undo_back;
    QRectF undo_area;
    // The rubber bands on the view (view pixels), hidden at rest: the
    // rectangle's and the ellipse's outline, and the pen's straight line or
    // the gradient's guide.
    std::optional<QRectF> draw_box;
    std::optional<QRectF> draw_circle;
    std::optional<QLineF> follow_line;
    // The outline of the crop rectangle on the view.
    bool crop_area_shown = false;
    QRectF crop_area;

    // The text tool's box: shown while text is typed, at its place on the
    // view.
    bool text_shown = false;
    QString text;
    // Where the text tool placed the box, in picture pixels: a change of
    // zoom places a shown box there again.
    QPointF text_at;

    // The colour the picture is drawn in (the foreground as the colour pane
    // last handed it over) and the font its text is drawn in (the font
    // list's family, the style list's bold and italic, the text size).
    QColor draw_color = Qt::black;
    QFont font;

    // The picture counts as changed: asked about on close. Opening, zooming
    // and scrolling leave it as it is; only what changes the picture sets it.
    bool dirty = false;
    // The picture as the last left press found it (sharing its pixels until
    // the stroke draws): the release compares the picture with it.
    QImage stroke_base;
    // The zoom of the view in percent.
    double zoom = 100;
    // The last pointer position on the view (view coordinates); none until
    // the first left press or any release.
    std::optional<double> zoom_x;
    std::optional<double> zoom_y;
    // The magnifier zooms in (true) or out.
    bool zoomin = false;

    // A left press on the view has not come up yet.
    bool button_held = false;
    // The picture position of the last left press.
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    // The drawing position of the picture and of the floating selection
    // (picture coordinates, unrounded; the selection's relative to it).
    QPointF draw_position;
    QPointF selected_draw_position;

    // The title of the window's row in the assets list (empty until the
    // first set-up) and its Type column.
    QString cover_title;
    QString cover_type;
};
