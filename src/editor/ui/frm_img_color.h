#pragma once
// The colour picker: a hue bar and a shade square from which the user takes
// the foreground or the background colour. A click on a colour box opens
// it with the main window disabled; every pick reaches the active image
// window at once, OK writes the colour into the box, Cancel leaves the box.
// Made at its first opening and then only shown and hidden: closing it
// hides it.

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

class frm_img_color : public QWidget {
    Q_OBJECT

public:
    frm_img_color();

    // Opened for a colour box (0 foreground, 1 background).
    void open(int index);
    // OK (1) or Cancel (0).
    void Command1_Click(int index);

    // The pointer on the square and on the hue bar, in pixels inside their
    // edges.
    void ColorSel_MouseDown(double x, double y);
    void ColorSel_MouseMove(double x, double y);
    void ColorSel_MouseUp(double x, double y);
    void ColorMap_MouseDown();
    void ColorMap_MouseMove(double y);
    void ColorMap_MouseUp(double y);

    // The state, as the window shows it.
    int picker_box() const { return m_picker_box; }
    QString title() const;
    QColor new_color() const { return m_new_color; }
    QColor old_color() const { return m_old_color; }
    QString rgb_text(int i) const;
    int hue_row() const { return m_hue_row; }
    // The outer ring's left and top inside the square.
    QPointF ring() const { return m_ring[0]; }
    const QImage& square() const { return m_square; }
    const QImage& hue_bar() const { return m_hue_bar; }
    QWidget* ColorSel() const { return m_ColorSel; }
    QWidget* ColorMap() const { return m_ColorMap; }

    // The inner sizes of the square and the hue bar.
    static constexpr int k_square = 255;
    static constexpr int k_bar_width = 13;
    static constexpr int k_bar_height = 255;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void fill_color_square(QRgb hue);
    void pick_at(double x, double y);
    void enable_all(bool enabled);
    void back_to_main_window();

    bool m_loaded = false;
    int m_picker_box = 0;
    bool m_hue_dragging = false;
    bool m_square_dragging = false;
    int m_hue_row = 0;
    std::array<QPointF, 2> m_ring;
    QColor m_new_color = Qt::black;
    QColor m_old_color = Qt::black;
    QImage m_square;
    QImage m_hue_bar;

    QLabel* m_lblTitle = nullptr;
    QWidget* m_ColorSel = nullptr;
    QWidget* m_ColorMap = nullptr;
    QWidget* m_NewColor = nullptr;
    QWidget* m_OldColor = nullptr;
    std::array<QLabel*, 3> m_Label1{};
    std::array<QLabel*, 3> m_lblRGB{};
    std::array<QPushButton*, 2> m_Command1{};
};

// The one picker, made on first use; nullptr before.
frm_img_color* color_picker_window();
// A click on a colour box: the picker opened for it.
void open_color_picker(int index);
// The picker hidden (the editor's tool windows closed).
void hide_color_picker();
