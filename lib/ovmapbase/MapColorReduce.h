#pragma once
// Colour reduction of rate images: a palette of at most 16 or 256 colours chosen from the picture's own colours by
// median cut, and every pixel mapped to its nearest palette colour (least sum of squared channel differences),
// without dithering.

#include <QImage>

namespace MapColorReduce {

// 1, 4 or 8 for a palette picture (by its colour count), else 24 or 32.
int BitCount(const QImage &Image);
// An 8-bit palette copy with at most 2^Bits colours; a picture with no more colours keeps them exactly.
QImage ReduceColors(const QImage &Source, int Bits);

} // namespace MapColorReduce
