// Draws the New Image dialog's three start pictures as JPEG files into the
// folder named on the command line: a light card with the cut edge, the
// safe margin and the folds of the cover kind, in plain lines.
//
//   make_templates FOLDER

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>
#include <initializer_list>

namespace {

struct Template {
    const char* file;
    int width;
    int height;
    // Fold lines, as x positions.
    std::initializer_list<int> folds;
};

QImage draw(const Template& t)
{
    QImage image(t.width, t.height, QImage::Format_RGB32);
    image.fill(QColor(0xf6, 0xf4, 0xee));
    QPainter p(&image);
    // The cut edge.
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
    p.drawRect(0, 0, t.width - 1, t.height - 1);
    // The safe margin, dashed.
    const int margin = 18;
    QPen dashed(QColor(0xc4, 0xc8, 0xd8), 1, Qt::DashLine);
    p.setPen(dashed);
    p.drawRect(margin, margin, t.width - 1 - 2 * margin, t.height - 1 - 2 * margin);
    // The folds, from edge to edge.
    p.setPen(QPen(QColor(0x8c, 0x96, 0xb4), 1, Qt::DashDotLine));
    for (const int x : t.folds)
        p.drawLine(x, 0, x, t.height - 1);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_templates FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // A DVD case's wrap (back, spine, front), a CD's front insert, a CD's
    // back insert with its two side strips.
    const Template templates[] = {
        {"template1.jpg", 1207, 800, {576, 631}},
        {"template2.jpg", 650, 650, {}},
        {"template3.jpg", 826, 650, {36, 789}},
    };
    for (const Template& t : templates) {
        const QString path = folder + QStringLiteral("/") + QString::fromLatin1(t.file);
        if (!draw(t).save(path, "JPEG", 90)) {
            std::fprintf(stderr, "make_templates: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
