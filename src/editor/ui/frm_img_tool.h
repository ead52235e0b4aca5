#pragma once
// The image window: one picture the user edits, as a child of the main
// window's window area. It holds the document (picture, undo copy, floating
// selection, text box, change flag, zoom) and shows it on a view surface
// inside a viewport with two scroll bars: only the part under the viewport
// is stretched at a zoom other than 100 %, the whole picture copied one to
// one at exactly 100 %. The outlines of the selection and of the crop, and
// the drawing tools' rubber bands, are drawn inverted over the view.
//
// Its life: Load on the first show (placement from the registry, child
// number), Activate each time it becomes the active child, the layout pass
// on every resize and realignment, setup_image after a command put a picture
// in (fit zoom, assets row), and the close prompt for a changed picture.

#include "app/main_window_host.h"
#include "editor/image_doc.h"
#include "editor/paint_engine.h"
#include "editor/tools/view_input.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QMdiSubWindow;
class QPlainTextEdit;
class QScrollBar;
class frm_img_tool;

// The view surface (PaintArea): the picture at the zoom, a one-pixel edge
// around it. View coordinates start inside the edge.
class ImageViewSurface final : public QWidget {
    Q_OBJECT
public:
    explicit ImageViewSurface(frm_img_tool* window, QWidget* parent);

    // The inner area's top left inside the widget.
    static constexpr int k_edge = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    frm_img_tool* m_window;
};

// One pointer event the view was given: press, move or release, its button
// (none for a move), the place in view coordinates, the buttons held after
// it, and whether the view took it (a window that takes no input sets it
// aside).
struct ViewPointerEvent {
    const char* what = "";
    Qt::MouseButton button = Qt::NoButton;
    QPointF at;
    Qt::MouseButtons held;
    bool taken = false;
};

// Who hears of every pointer event an image window's view is given, taken
// or set aside; nobody until one is set (an empty function: nobody again).
void set_view_pointer_listener(std::function<void(const ViewPointerEvent&)> listener);

// One rubber band or marker drawn over the view (view coordinates).
struct ViewShape {
    enum class Kind { rectangle, ellipse, line };
    Kind kind = Kind::rectangle;
    bool shown = false;
    bool dotted = false;
    bool inverting = true;
    QColor color;
    QRectF box;  // a line runs from its top left to its bottom right
};

class frm_img_tool final : public QWidget, public AsksBeforeClosing {
    Q_OBJECT
public:
    bool ask_to_close() override;
    void forget_close_answer() override;
    // A new window, hidden, in the main window's window area (a top-level
    // window without one). Its Load runs when it is first shown.
    explicit frm_img_tool(QWidget* parent = nullptr);
    ~frm_img_tool() override;

    // ---- Life ----
    // Shows the window (Load on the first show) and makes it the active
    // child, which runs Activate.
    void show_window();
    // Puts the picture in at its full size, the view surface fitted to it at
    // 100 %; path is the file it came from (empty: from nowhere on disk).
    void put_picture(const QImage& picture, const QString& path);
    // The picture was written whole to a file the user named: from now on
    // that file (in the writer's format given) is the window's own, which
    // its title, the close question and the next save dialog name.
    void take_file(const QString& path, const QString& format);
    // After a command put a picture in: the active child becomes current and
    // the editor's panes show; a picture larger than the viewport is fitted
    // and the window gets its assets row with the title (once).
    void setup_image(const QString& title);
    void SetDirtyFalse();
    // The save dialog for this window's picture (image_files.h).
    void pSaveImage();
    // The default extension of the save dialog's filter index, its save
    // type code through type; empty and type untouched outside 1 to 10.
    QString pGetDefaultExtension(int filter_index, int& type) const;
    // The layout pass.
    void Resize();

    // ---- Zoom and scrolling ----
    // Applies the main window's zoom around the zoom point (view
    // coordinates). The picture does not count as changed.
    void set_zoom(int x, int y);
    // Scroll positions as fractions of the bars' ranges (negative: that bar
    // stays), then the outlines and the view follow.
    void RealignZoom(double fx, double fy);
    double GetZoomFactor() const { return doc.zoom; }
    // The magnifier's step around a view position.
    void magnifier_step(bool up, QPointF at);

    // ---- Pointer and keys, as the view's events run them ----
    void PaintArea_MouseDown(view_input::Button button, QPointF at);
    void PaintArea_MouseMove(QPointF at);
    void PaintArea_MouseUp(view_input::Button button, QPointF at);
    void PaintArea_Key(bool alt_held);
    void PaintArea_GotFocus();
    void TextInput_Key();
    // The text box emptied, its measuring label back to "M", and hidden.
    void drop_text();
    void show_pixel_color(double px, double py);

    // ---- State ----
    QString caption() const;
    QMdiSubWindow* frame() const { return m_sub; }
    // The change flag, mirrored in the window's asks-before-closing mark.
    void set_dirty(bool dirty);
    // Sets the change flag when the picture the view shows (a floating
    // selection laid on it) differs from before, as it was before a command.
    void mark_changed_since(const QImage& before);
    // No realignment is in progress (input reaches the window).
    bool accepts_input() const { return m_realigning == 0; }
    // The view surface sized again for the picture at the zoom (after the
    // picture changed size), and the visible part of the view redrawn.
    void fit_view_to_picture();
    void redraw_view();
    // The inner size of the view surface (the zoomed picture).
    QSize view_inner_size() const;

    // How the last redraw went: stretched (with the picture's rectangle
    // that was stretched) or copied one to one; and how many redraws ran.
    struct Redraw {
        bool stretched = false;
        QRect source;
        int count = 0;
    };
    const Redraw& last_redraw() const { return m_redraw; }
    // The view as the user sees it: the viewport's contents.
    QImage grab_view();

    ImageDoc doc;
    std::int16_t my_id = 0;
    // The save dialog's filter index, kept from one use to the next.
    int save_filter_index = 1;

    // The controls, named as the painting engine reaches them.
    QWidget* Back = nullptr;
    ImageViewSurface* PaintArea = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QPlainTextEdit* TextInput = nullptr;
    QLabel* lblTextSize = nullptr;
    // Rubber bands and markers of the drawing tools.
    ViewShape DrawBox, DrawCircle, FollowLine, Temp, Temp2;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ImageViewSurface;

    void ensure_loaded();
    void Load();
    void Activate();
    void layout_pass();
    void set_surface_size();
    void set_caption();
    void relay_outlines();
    void draw_visible(bool always_stretch);
    void write_placement();
    void HScroll1_Change();
    void VScroll1_Change();
    void apply_pointer(view_input::Pointer pointer);
    void report_zoom();
    // The close prompt; false when the close is cancelled.
    bool ask_before_closing();
    // Makes the window the active one, shown on top and not minimised.
    void come_to_front();
    bool save_on_close();

    std::unique_ptr<paint::PaintContext> m_paint_context;
    QMdiSubWindow* m_sub = nullptr;
    bool m_loaded = false;
    bool m_closed = false;
    // The user let the window close (ask_to_close): its close asks no more.
    bool m_close_answered = false;
    int m_realigning = 0;
    // The stretched part under the viewport with the view position it
    // starts at (at zooms other than 100 %; at 100 % the view draws the
    // picture itself).
    QImage m_stretched;
    QPoint m_stretched_at;
    bool m_one_to_one = true;
    Redraw m_redraw;
    QRect m_written_placement;
};
