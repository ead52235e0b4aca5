#pragma once
// The status bar's first panel. Its window gives it a width (a share of the
// window, or the narrower width a cover window sets); a text longer than
// that takes more of the bar while the bar has room beside the panel, and is
// shortened only where the bar has none: cut after its last whole word that
// fits, with "…", and shown whole in the panel's tooltip. A text cut at the
// pixel in the middle of a word ("…it does not read as a pictu") reads as
// another text, or as none.

#include <QLabel>
#include <QString>

class QFontMetrics;

// The text as it fits width pixels in that font: whole when it fits, else
// its words up to the last one that fits with "…" behind it; a first word
// that alone is too wide is cut within itself, also with "…".
QString elide_at_word_end(const QString& text, const QFontMetrics& metrics, int width);

class StatusPanel : public QLabel {
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // What the panel says; text() is what it shows of it.
    void set_whole_text(const QString& text);
    const QString& whole_text() const { return m_whole; }

    // The width the window gives the panel, in pixels: the panel is never
    // narrower, and wider only for a text that needs it.
    void set_least_width(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fit();

    QString m_whole;
    int m_least = 0;
};
