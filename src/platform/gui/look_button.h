#pragma once
// A button of the image editor drawn in one of three looks with the system
// colours: flat (button face, no edge), raised (button face, light top and
// left edges, dark right and bottom edges) and sunken (the scroll-bar
// colour, dark top and left edges, light right and bottom edges). The look
// is set by its owner, never by the pointer: the hover passes and the
// selection draw it. A click is a press and a release on the button.

#include <QAbstractButton>

class LookButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { flat, raised, sunken };

    explicit LookButton(QWidget* parent = nullptr);

    Look look() const { return m_look; }
    void set_look(Look look);

    // The button's picture, drawn centred; a null picture draws none.
    void set_picture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

    QSize sizeHint() const override { return {28, 28}; }

    // The three looks' colours.
    static QColor face_color(const QPalette& palette);
    static QColor highlight_color(const QPalette& palette);
    static QColor shadow_color(const QPalette& palette);
    static QColor scroll_bar_color(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look = Look::flat;
    QPixmap m_picture;
};

// The etched line of the editor's panes: a shadow line with a highlight line
// beside it (below a horizontal one, right of a vertical one).
class EtchedLine : public QWidget {
    Q_OBJECT

public:
    explicit EtchedLine(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
};
