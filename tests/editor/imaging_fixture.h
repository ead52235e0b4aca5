#pragma once
// The pictures the imaging tests compare against ImageMagick 6: a generated
// picture with gradients, hard edges, a checkerboard and a noise band from a
// fixed seed, the call of Debian's convert by its package path, and the
// per-channel difference of two pictures.

#include <QImage>
#include <QString>
#include <QStringList>

namespace imaging_fixture {

// The generated test picture (640 × 480 unless asked otherwise), RGB32:
// a colour gradient on the top third, hard-edged blocks and a checkerboard
// in the middle, and a noise band from a fixed seed at the bottom.
QImage test_picture(int width = 640, int height = 480);

// Debian's ImageMagick 6 convert, called by its package path.
QString convert_path();
bool have_convert();

// Runs convert with input written as a PNG, then args, and reads the PNG it
// writes; a null picture when convert fails (error receives its output).
QImage run_convert(const QImage& input, const QStringList& args, QString* error = nullptr);

struct Difference {
    double mean = 0;  // mean absolute difference per channel value
    int max = 0;      // largest absolute difference of any channel
    bool same_size = false;
};

// The difference of a and b over their pixels, leaving out border pixels
// along each edge.
Difference difference(const QImage& a, const QImage& b, int border = 0);

// Writes both pictures to the editor artifacts under name (for a failing case).
void keep_pictures(const QString& name, const QImage& ours, const QImage& theirs);

}  // namespace imaging_fixture
