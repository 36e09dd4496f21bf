#pragma once
// The small pictures the styling and the outline draw, painted by the program itself and kept by name:
// "MO_PLUS" .. "MO_CHILDLEAF" (outline pictures), "BM_SHADOWS" (five 10 x 10 shadow tiles on white) and
// "BM_OK", "BM_CANCEL", "BM_HELP", "BM_NO" (three 16 x 16 button states side by side).

#include <QIcon>
#include <QImage>
#include <QString>

namespace Glyphs {

// A fresh copy of the named picture; a null image for an unknown name.
QImage Bitmap(const QString &name);

// A button icon from a three-state glyph strip (normal, disabled, pressed).
QIcon ButtonIcon(const QImage &strip);

}  // namespace Glyphs
