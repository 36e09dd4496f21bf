// The drawing library's code linked into a program (the tests'): its drawer is used in place of the library file.
#include "platform/charts/Chart.h"

extern "C" void VekChartDraw(TChart &Chart, QPainter &Painter, const QRectF &Rect);

namespace {
[[maybe_unused]] const bool linkedDrawer = (SetChartDrawer(&VekChartDraw), true);
}
