#pragma once
// The text tool's two popups: the font list (every font of the system, a
// name line and a 12-point sample per row, sorted without regard to case)
// and the font style list (Normal, Bold, Italic, Bold Italic). Both are
// borderless children of the main window that the text bar's drop-down
// buttons open; a click on a row sets the text bar's read-out and the
// active image window's text font, and closes the list.

#include "editor/font_list_rules.h"

#include <QFrame>
#include <QFont>
#include <QLabel>
#include <QStringList>

#include <array>
#include <vector>

class QScrollBar;
class frm_img_toolbar;
class FontRowsView;

class frm_img_fonts : public QFrame {
    Q_OBJECT

public:
    // Builds the list from the system's fonts, hidden. bars is the option
    // bars' window, whose LblFont starts as the first font in order.
    frm_img_fonts(frm_img_toolbar* bars, QWidget* parent);

    // The list built again from these names (the set-up passes the
    // system's fonts): rows, heights, scroll bar, the text bar's LblFont.
    void load(const QStringList& names);

    // The list's parts, its rows laid out (see ensure_rows).
    QWidget* FontBg() const;
    QScrollBar* VScroll1() const;
    QWidget* FontScroll() const;
    QLabel* lblFontTest() const { return m_lblFontTest; }

    int font_count() const { return static_cast<int>(m_names.size()); }
    const QStringList& names() const { return m_names; }
    // Row i's name line caption (a blank and the name) and its sample's font.
    QString lblFontName(int i) const { return QStringLiteral(" ") + m_names.value(i); }
    QFont sample_font(int i) const;
    const std::vector<font_list::Row>& rows() const;
    // Row i's name line and sample on FontScroll.
    QRect name_rect(int i) const;
    QRect sample_rect(int i) const;
    int hover_index() const { return m_hover_index; }

    // The pointer over row i: that row in the active title bar's colours,
    // the one before back in the window's.
    void highlight_font_row(int i);
    // Row i chosen: the text bar's read-out, the list closed, the active
    // image window's text font.
    void choose_font(int i);

protected:
    // The rows are laid out before the list first shows.
    void setVisible(bool visible) override;

private:
    friend class FontRowsView;
    void scroll_to(int value);
    // The names of the list and the text bar's LblFont; the rows wait.
    void take_names(const QStringList& names);
    // Each row's sample height comes from its font, which has to be
    // loaded to be measured: the rows of the names taken are measured and
    // laid out (with the list's height and scroll bar) when the list first
    // shows or is asked about them, not while the editor sets up, so that
    // a user who never opens the list never loads every font's file.
    void ensure_rows() const;
    void lay_out_rows();

    frm_img_toolbar* m_bars;
    QFrame* m_FontBg = nullptr;
    QScrollBar* m_VScroll1 = nullptr;
    FontRowsView* m_FontScroll = nullptr;
    QLabel* m_lblFontTest = nullptr;
    QStringList m_names;
    std::vector<QFont> m_sample_fonts;
    std::vector<font_list::Row> m_rows;
    bool m_rows_laid_out = false;
    int m_hover_index = -1;
};

class frm_img_font_style : public QFrame {
    Q_OBJECT

public:
    frm_img_font_style(frm_img_toolbar* bars, QWidget* parent);

    // Row i: " Normal", " Bold", " Italic", " Bold Italic".
    QLabel* lblStyle(int i) const { return m_lblStyle.at(static_cast<std::size_t>(i)); }
    static bool row_bold(int i) { return i == 1 || i == 3; }
    static bool row_italic(int i) { return i == 2 || i == 3; }
    // The rows' font before its style: the system's plain sans font at 8.25
    // points.
    static QFont base_font();
    int hover_index() const { return m_hover_index; }

    void highlight_style_row(int i);
    // Row i chosen: the list closed, the text bar's read-out in that style,
    // the active image window's text bold and italic.
    void choose_style(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frm_img_toolbar* m_bars;
    QWidget* m_StyleBg = nullptr;
    std::array<QLabel*, 4> m_lblStyle{};
    int m_hover_index = 0;
};
