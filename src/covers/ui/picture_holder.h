#pragma once
// A picture holder of a cover window: shows its picture stretched to its
// whole rectangle, like the classic image control with stretching on.
//
// The picture stays as it was given (the cover's own, which the print
// reads); what the box shows is scaled from a reduced copy of it, made once
// at up to twice the box's size, so a resize scales a small copy instead of
// the whole picture. The copy is made again only for a new picture or a box
// that has outgrown it; the scaled picture is kept until the picture or the
// size changes.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class PictureHolder : public QWidget {
public:
    explicit PictureHolder(QWidget* parent = nullptr);

    // A null image shows nothing.
    void set_picture(const QImage& picture);
    // The picture as given, whole.
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What a box of the given size is scaled from: the reduced copy, made or
    // made again when it is too small for the box, or the picture itself
    // when that is no larger than the copy would be.
    const QImage& source_for(QSize box);

    QImage m_picture;
    QImage m_reduced;  // null while the picture itself serves
    QPixmap m_scaled;
};
