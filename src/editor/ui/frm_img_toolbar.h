#pragma once
// The hidden window that holds the fourteen tool option bars, the tools'
// cursors and the style rows' hover timers. It is never shown: at the
// set-up its bars move into the main window's top bar, one per tool id,
// and select_tool shows the current tool's bar. Also the three popups that
// drop from the bars: the value selector and the two font lists, children
// of the main window that float over the top bar and the image windows.

#include "editor/ui/frm_img_fonts.h"

#include <QCursor>
#include <QFrame>
#include <QList>
#include <QPointer>

#include <array>

class LookButton;
class QLabel;
class QTimer;

// The value selector: a track with a block dragged along it; its tag is
// the setting entry it edits, in decimal digits. Every move of the block
// writes the setting's value (CalcPos).
class frm_img_selector : public QFrame {
    Q_OBJECT

public:
    explicit frm_img_selector(QWidget* parent);

    QWidget* bar() const { return m_bar; }
    QWidget* block() const { return m_block; }
    QString tag;

    // The block's place turned into the value of the setting the tag names:
    // stored unrounded, shown rounded with its unit in the option bar's
    // label, and for the text size handed to the active image window's
    // font. A tag that is no index from 0 to 10 throws.
    void CalcPos();

    // The pointer on the block, x in pixels of the block.
    void ScrollBlock_MouseDown(double x);
    void ScrollBlock_MouseMove(double x);
    void ScrollBlock_MouseUp();
    bool block_dragging() const { return m_block_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_bar = nullptr;
    QWidget* m_block = nullptr;
    bool m_block_dragging = false;
    int m_block_down_x = 0;
};

class frm_img_toolbar : public QWidget {
    Q_OBJECT

public:
    // Hidden; popup_parent is the main window, which the popups float on.
    explicit frm_img_toolbar(QWidget* parent);

    QWidget* DrawToolbar(int tool) const;
    QLabel* ToolIcon(int tool) const;
    const QCursor& MyCursor(int tool) const;
    // Drop-down button and value label of a setting entry; nullptr for the
    // entries without (1, 3 and the spare ones).
    LookButton* CmdDropDown(int entry) const;
    QLabel* lblSelector(int entry) const;
    LookButton* Cmd(int style) const { return m_Cmd.value(style); }
    LookButton* Cmd2(int style) const { return m_Cmd2.value(style); }
    LookButton* Cmd3(int type) const { return m_Cmd3.value(type); }
    LookButton* CmdButton(int action) const { return m_CmdButton.value(action); }
    LookButton* CmdFont() const { return m_CmdFont; }
    LookButton* CmdFontStyle() const { return m_CmdFontStyle; }
    QLabel* LblFont() const { return m_LblFont; }
    QLabel* lblFontStyle() const { return m_lblFontStyle; }
    QLabel* lblZoom() const { return m_lblZoom; }
    QLabel* lblAngle() const { return m_lblAngle; }
    QLabel* ColorPick() const { return m_ColorPick; }
    QLabel* lblRed() const { return m_lblRed; }
    QLabel* lblGreen() const { return m_lblGreen; }
    QLabel* lblBlue() const { return m_lblBlue; }
    QLabel* ClipBoardTemp() const { return m_ClipBoardTemp; }
    QTimer* CmdTimer() const { return m_CmdTimer; }
    QTimer* CircleTimer() const { return m_CircleTimer; }
    QTimer* BrushTimer() const { return m_BrushTimer; }

    frm_img_selector* selector() const { return m_selector; }
    frm_img_fonts* fonts() const;
    frm_img_font_style* font_styles() const;

    // Drop-downs: at most one is down, and the value selector is shown
    // exactly while one is.
    bool drop_down_pressed(int entry) const;
    void ClickDropDown(int entry);
    // Every drop-down up, the selector hidden.
    void UnClickButton();
    // A drop-down drawn down or up; drawing one up closes an open font
    // list and font style list. Entries without a button draw nothing.
    void DrawButton(int entry, bool down);

    // The font list and font style list opened or closed. Opening one
    // raises the drop-downs, hides the value selector and closes the other
    // list: at most one of the three popups is open.
    void ShowHideFonts();
    void ShowHideFontStyle();
    bool fonts_shown() const { return m_fonts_shown; }
    bool font_style_shown() const { return m_font_style_shown; }

    // The active image window's pending text drawn into the picture.
    void ApplyText();

    // The bar of a read-out whose text was just set laid out again at once:
    // each control as wide as its text needs, the bar as wide as its
    // controls (which it also becomes at the next turn of the event loop).
    static void fit_bar_of(QWidget* read_out);

protected:
    // A bar that changes its width moves the coordinates box clear of it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_bars();
    QWidget* new_bar(int tool);

    std::array<QWidget*, 14> m_DrawToolbar{};
    std::array<QLabel*, 14> m_ToolIcon{};
    std::array<QCursor, 14> m_MyCursor;
    std::array<LookButton*, 11> m_CmdDropDown{};
    std::array<QLabel*, 11> m_lblSelector{};
    std::array<bool, 11> m_drop_down_pressed{};
    QList<LookButton*> m_Cmd;
    QList<LookButton*> m_Cmd2;
    QList<LookButton*> m_Cmd3;
    QList<LookButton*> m_CmdButton;
    LookButton* m_CmdFont = nullptr;
    LookButton* m_CmdFontStyle = nullptr;
    QLabel* m_LblFont = nullptr;
    QLabel* m_lblFontStyle = nullptr;
    QLabel* m_lblZoom = nullptr;
    QLabel* m_lblAngle = nullptr;
    QLabel* m_ColorPick = nullptr;
    QLabel* m_lblRed = nullptr;
    QLabel* m_lblGreen = nullptr;
    QLabel* m_lblBlue = nullptr;
    QLabel* m_ClipBoardTemp = nullptr;
    QTimer* m_CmdTimer = nullptr;
    QTimer* m_CircleTimer = nullptr;
    QTimer* m_BrushTimer = nullptr;
    QPointer<frm_img_selector> m_selector;
    QPointer<frm_img_fonts> m_fonts;
    QPointer<frm_img_font_style> m_font_styles;
    bool m_fonts_shown = false;
    bool m_font_style_shown = false;
};
