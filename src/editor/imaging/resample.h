#pragma once
// The imaging operations that change a picture's size or place: resize by one
// of 22 methods, rotate, canvas and border. Each takes a picture in any
// format, works in RGB32 and returns a new RGB32 picture; a result the size
// limits refuse (limits.h) comes back null with the reason in *reason.
// Whole numbers from real ones round halves to the even neighbour; channel
// values are held to 0..255.

#include "editor/imaging/fill.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace imaging {

// The resize methods by number. Triangle: 0, 4, 6, 8, 14, 19; Catmull-Rom:
// 1, 21; nearest: 2; area average when shrinking, nearest when enlarging: 3;
// box: 5; Hamming windowed sinc: 7; Gaussian (sigma 0.5): 9; Bell: 10;
// B-spline: 11; cubic with B 0 and C 0.75: 12, with C 1: 13; Lanczos3: 15;
// Mitchell: 16; Hanning windowed sinc: 20; plain sinc over 4 pixels: 17;
// Hermite: 18. A number outside 0..21 counts as triangle.
inline constexpr int resize_method_count = 22;

// The size a resize of old to width × height makes: height 0 keeps the
// proportion (old height × width / old width) and a side below 1 becomes 1.
// A side above max_side stays as asked: resize() refuses it.
QSize resize_target(QSize old, int width, int height);

// Resizes to resize_target(). Separable: each result row first gathers the
// source rows (kept unrounded, held to 0..255), then the columns. Result
// pixel x samples around c = (x + 0.5) / f, f = new side / old side, from the
// source pixels i with floor(c - R + 0.5) <= i < floor(c + R + 0.5), where
// R = support × s and s = max(1, 1 / f), each weighted K((i + 0.5 - c) / s),
// the weights normalised; pixels beyond an edge repeat the edge. Nearest
// takes source pixel floor((x + 0.5) / f). Area average weighs each source
// pixel by the part of it the result pixel covers.
QImage resize(const QImage& image, int width, int height, int method, QString* reason = nullptr);

// The size of a turn by degrees: quarter turns swap or keep the sides
// exactly; other angles give round(|W cos| + |H sin|) × round(|W sin| + |H cos|).
QSize rotated_size(QSize old, double degrees);

// Turns the picture clockwise by degrees (negative: anticlockwise). Quarter
// turns move pixels exactly. Other angles map each result pixel centre about
// the centre of the result back to the same offset about the source centre
// and sample bilinearly; a sample beyond the picture takes the fill.
QImage rotate(const QImage& image, double degrees, ColorValue fill, QString* reason = nullptr);

// A new picture of width × height filled with the fill, the old picture laid
// on it with its top left at (x, y) (parts beyond the new picture cut off).
QImage canvas(const QImage& image, int width, int height, ColorValue fill, int x, int y, QString* reason = nullptr);

// Frames the picture in black: a canvas of round(W + 2t) × round(H + 2t)
// with the picture at (round(t), round(t)). A negative thickness counts as 0.
QImage border(const QImage& image, double thickness, QString* reason = nullptr);

}  // namespace imaging
