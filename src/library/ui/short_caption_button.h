#pragma once
// A push button in a place of fixed size: a caption wider than the place is
// painted shortened with "…" at its end, and the tooltip then holds the whole
// caption. text() is always the whole caption.

#include <QPushButton>

class ShortCaptionButton : public QPushButton {
public:
    explicit ShortCaptionButton(const QString& text, QWidget* parent = nullptr);

    // The caption as painted when it is shortened; empty when it shows whole.
    QString shortened() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
};
