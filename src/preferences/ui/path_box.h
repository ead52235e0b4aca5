#pragma once
// A text box for a folder path. A path wider than the box shows shortened in
// the middle with "…" (its start and its last folders stay in sight) while
// the box is not being edited, and the tooltip then holds the whole path;
// with the keyboard focus the box edits the whole text as any text box does.
// text() is always the whole path.

#include <QLineEdit>

class PathBox : public QLineEdit {
public:
    explicit PathBox(QWidget* parent = nullptr);

    // The text painted while the box is not edited; empty when it paints
    // the whole path.
    QString shortened() const { return m_shortened; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The room the text has inside the frame and the margins, in pixels.
    QRect text_room() const;
    void shorten();

    QString m_shortened;
};
