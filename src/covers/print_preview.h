#pragma once
// The print preview without its window: which papers it offers, the size of
// the white box that stands for the sheet, the window around it, and the
// drawing of the previewed cover window in its own layout (last_mode, as
// File > Print prints it) on it through the renderers, at 480 units per
// inch with `previewing` set, so no untested-template question is asked and
// no cut or fold lines are drawn.
//
// The box sizes are fixed numbers in twips that keep each paper's
// proportions with the long side at most 7000; the renderers take them as
// preview units, so the cover looks a little smaller or larger against the
// sheet than on paper (96 percent on letter and legal, 93 on A4 and A5, 113
// on A3, 117 on 11 x 17).

#include "covers/cover_state.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Portrait for the disc label and the jewel case, landscape for every other
// cover type.
bool preview_is_portrait(const QString& mode);

// The box of a paper code (1, 5, 8, 9, 11, 17) in twips, width x height;
// std::nullopt for any other code (the box then keeps its size).
std::optional<QSize> preview_box_size(int paper_code, bool portrait);

// The papers a paper class offers, in text order: "11 x 17",
// "8 1/2 x 11", "8 1/2 x 14", "A3, 297 x 420 mm", "A4, 210 x 297 mm",
// "A5, 148 x 210 mm", as far as the class has them.
QStringList preview_papers(int paper_class);

// The window around a box, in twips: the box plus 480 across and 1520 down;
// the Close button 1490 in from the right and 900 up from the bottom.
struct PreviewWindowSize {
    int width = 0;
    int height = 0;
    int close_left = 0;
    int close_top = 0;
    bool operator==(const PreviewWindowSize&) const = default;
};
PreviewWindowSize preview_window_size(const QSize& box);

// Design places of the box and the Close button's size, in twips.
inline constexpr int preview_box_left = 240;
inline constexpr int preview_box_top = 480;
inline constexpr int preview_close_width = 1215;
inline constexpr int preview_close_height = 375;

// One showing of the preview window, from its load to its close.
class PrintPreview {
public:
    // The preview of cover, the window the command was given. Without one
    // (nullptr) it previews the current cover type (Mode), which only the
    // text cover can draw: its picture lives in the text cover window.
    explicit PrintPreview(const CoverState* cover);

    // The cover type drawn: the window's layout, else Mode.
    const QString& mode() const { return m_mode; }
    // The papers offered are those of the window's layout and case size (a
    // layout that is no cover type, or no window: paper_class).
    std::int16_t paper_class() const { return m_paper_class; }

    // The load: the papers of paper_class; for the disc label and the jewel
    // case the paper of the selected template's row (the first row of that
    // name, else the last row), locked; otherwise the paper of Paper_Size,
    // open to choice. The chosen paper is drawn at once; then previewing is
    // set and "Show Print Preview" logged at level 2.
    //
    // A preselected paper that the list does not offer (a paper class
    // without it, a template whose paper is empty or not offered) is still
    // drawn: the box shows the paper the cover would print on, and the
    // list shows no selection until the user chooses one (if the list is
    // open to choice).
    void load();

    // The user's choice in the list: Paper_Size becomes the paper's code,
    // previewing is set and the cover drawn again on the new box. The
    // choice stays in Paper_Size after the window closes, so the next
    // preview starts with it.
    void choose_paper(const QString& name);

    // Sizes the box (render target "Large_Preview" only), then runs the
    // renderer of mode() on the preview's paper with the window's pictures
    // (none once the window has closed: the renderer then fails and logs).
    void render_preview(const QString& target);

    // The box from Paper_Size and the orientation of mode(), and the window
    // around it.
    void size_preview_paper();

    // The window closes: previewing ends.
    void close();

    const QStringList& papers() const { return m_papers; }
    // The paper selected in the list; empty when none is.
    const QString& selected_paper() const { return m_selected; }
    bool locked() const { return m_locked; }
    QSize box() const { return m_box; }
    PreviewWindowSize window() const { return preview_window_size(m_box); }

    // The template whose paper the preview was fixed to.
    QString disc_template;
    QString jewel_template;

private:
    void show_first_paper(const QString& name, bool locked);

    ConstCoverWatch m_cover;
    QString m_mode;
    std::int16_t m_paper_class = 0;
    QStringList m_papers;
    QString m_selected;
    bool m_locked = false;
    // Until a paper sizes it: letter, portrait.
    QSize m_box{4250, 5500};
};
