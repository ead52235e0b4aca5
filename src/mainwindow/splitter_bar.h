#pragma once
// The main window's splitters: thin bars that report a press, the pointer's
// moves while pressed and the release, and leave every rule of what moves to
// the window (the bottom pane model). Not QSplitter: the window's drag rules
// (bounds, pushes, refusals) are its own.
//
// PaneBar is the bar in front of each bottom pane: a splitter with an "x"
// close button at its top and two vertical grip lines.

#include <QFrame>

class QToolButton;

class SplitterBar : public QFrame {
    Q_OBJECT

public:
    // cursor: the sizing cursor shown over the bar; draggable false makes a
    // bar without mouse handling (the log pane's bar).
    SplitterBar(Qt::CursorShape cursor, bool draggable, QWidget* parent = nullptr);

signals:
    void pressed();
    void released();
    // Pointer position in pixels from the top left of the bar's inner area
    // (inside its border). Reported while a button is held after a press
    // on the bar, wherever the pointer is.
    void moved(QPointF inner_position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF inner(const QMouseEvent* event) const;
    bool m_draggable;
};

class PaneBar : public SplitterBar {
    Q_OBJECT

public:
    // grip_x: the two grip lines' places in twips from the bar's left.
    PaneBar(bool draggable, double grip_x1, double grip_x2, QWidget* parent = nullptr);

    QToolButton* close_button() const { return m_close; }

    // Lower end of the grip lines in pixels (the upper end is 24, 360 twips).
    void set_grip_bottom(int y);
    int grip_bottom() const { return m_grip_bottom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* m_close = nullptr;
    double m_grip_x[2];
    int m_grip_bottom = 144;
};
