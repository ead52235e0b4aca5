#pragma once
// A picture holder of a cover window: shows its picture stretched to its
// whole rectangle, like the classic image control with stretching on.
// The scaled picture is kept until the picture or the size changes.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class PictureHolder : public QWidget {
public:
    explicit PictureHolder(QWidget* parent = nullptr);

    // A null image shows nothing.
    void set_picture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QPixmap m_scaled;
};
