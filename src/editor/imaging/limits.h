#pragma once
// The size limits of every picture the imaging operations make: one cap on
// each side, and a byte budget per picture so that a huge turn or canvas is
// refused before it is allocated. Tests lower the budget with
// set_allocation_limit and put it back with reset_allocation_limit.

#include <QImage>
#include <QString>

#include <cstdint>

namespace imaging {

// The largest side, in pixels, of any picture an operation returns.
inline constexpr int max_side = 16384;

// The default byte budget of one picture: 1 GiB.
inline constexpr std::int64_t default_allocation_limit = std::int64_t{1} << 30;

std::int64_t allocation_limit();
void set_allocation_limit(std::int64_t bytes);
void reset_allocation_limit();

// Why a result of width × height pixels cannot be made, or "" when it can:
// a side below 1, a side above max_side, or more than allocation_limit()
// bytes at 4 bytes a pixel.
QString refusal(int width, int height);

// A new RGB32 picture of that size, or a null picture when refusal() is not
// empty or the allocation fails; reason (when given) receives the refusal.
QImage make_picture(int width, int height, QString* reason = nullptr);

// The picture in RGB32 (the one format the operations work in).
QImage as_rgb32(const QImage& image);

}  // namespace imaging
