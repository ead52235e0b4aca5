#pragma once
// The cover window: a child window of the main window that holds one cover
// while the user prepares it for print. One picture for the whole cover
// (img_full) or two side by side (img_left, img_right), framed by six guide
// lines, two labels over the pictures and a "Reverse" button that exchanges
// the two pictures. The layouts of the cover types (arrange_cover_window.h)
// move and size all of them.
//
// Measures are twips (15 to the screen pixel): the window's Left, Top,
// Width and Height are its outer rectangle in the main window's client area
// (the multiple-document area), control places are relative to its client
// area. The twips a layout or the placement gave are kept, so they read
// back exactly while the window stays where they put it.

#include "covers/cover_layouts.h"
#include "covers/cover_state.h"
#include "covers/cover_window_rules.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <array>

class PictureHolder;
class QLabel;
class QMdiSubWindow;
class QMimeData;
class QPushButton;

// A guide line, by its end points in twips.
struct GuideLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool visible = true;
    bool operator==(const GuideLine&) const = default;
};

class frm_cover : public QWidget, public CoverState {
    Q_OBJECT

public:
    // A new window in the main window's area, not yet loaded and hidden.
    // Its first use loads it (ensure_loaded).
    explicit frm_cover(QWidget* parent = nullptr);
    ~frm_cover() override;

    // Runs the Load handler once, at the window's first use.
    void ensure_loaded();
    // Loads the window laid out in the cover type mode and case size
    // case_type (a cover asked for in them) instead of the user's type.
    // Only before its first use.
    void ensure_loaded_as(const QString& mode, const QString& case_type);
    bool loaded() const { return m_loaded; }
    // The window has closed (its Unload ran); it goes away with the next
    // pass of the event loop.
    bool unloaded() const { return m_unloaded; }

    // Shows the window and makes it the main window's active child window.
    void show_window();

    // Public methods: force_unload closes the window (its Unload runs);
    // new_cover empties the three pictures and hides them.
    void force_unload();
    void new_cover();

    QString caption() const;
    void set_caption(const QString& caption);
    // Sets cover_title and the property by which the assets list finds the
    // window.
    void set_cover_title(const QString& title);
    // The window no longer holds the cover its title names: the title goes,
    // its row leaves the assets list and the caption is the window's name
    // ("Cover N") again. Nothing happens without a title.
    void forget_cover_title();
    // The window's row in the assets list shows its layout (last_mode) in
    // the Type column; nothing without a title.
    void list_layout_type();

    // Cover windows loaded and not yet unloaded that the user can see (the
    // hidden window of Multi-Print is not one of them).
    static int shown_count();
    // The window is shown (its Visible).
    bool shown() const;

    // Outer placement in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    WindowBox box() const { return {Left(), Top(), Width(), Height()}; }
    void set_box(const WindowBox& box);
    void set_Left(double twips);
    void set_Top(double twips);
    void set_Width(double twips);
    void set_Height(double twips);

    // Controls.
    PictureHolder* img_full = nullptr;
    PictureHolder* img_left = nullptr;
    PictureHolder* img_right = nullptr;
    QLabel* lbl_left = nullptr;
    QLabel* lbl_right = nullptr;
    QPushButton* cmd_reverse = nullptr;
    PictureHolder* holder(CoverImage which) const;

    // Line1 to Line6 (number 1 to 6); lines_changed() redraws them.
    GuideLine& Line(int number) { return m_lines.at(std::size_t(number - 1)); }
    const GuideLine& Line(int number) const { return m_lines.at(std::size_t(number - 1)); }
    void lines_changed();

    // A control's rectangle in twips as last placed, and placing it.
    LayoutRect control_box(const QWidget* control) const;
    void place_control(QWidget* control, const LayoutRect& box);
    void move_control(QWidget* control, int left, int top);

    QMdiSubWindow* sub_window() const { return m_sub; }

    // The event handlers, as the window's events run them.
    void Activate();
    void MouseMove();
    void OLEDragDrop(const QMimeData* data);
    void cmd_reverse_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void image_changed(CoverImage which) override;

private:
    void Load(const QString& mode, const QString& case_type);
    void Unload();
    void apply_outer_geometry();
    // Moves a window that the stored place put beyond the window area just
    // inside it.
    void keep_inside_window_area();

    QMdiSubWindow* m_sub = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
    WindowBox m_box;  // twips as last set
    std::array<GuideLine, 6> m_lines;
    QHash<const QWidget*, LayoutRect> m_boxes;
};
