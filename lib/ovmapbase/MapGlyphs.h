#pragma once
// The two fonts that ship with the map: "Olvenmar Hatch Patterns" (tiling fill patterns, one a character) and
// "Olvenmar Symbols" (map symbols). They are not installed fonts here: each character the style and symbol
// dialogs offer is a vector path of our own, in a unit em square (0,0 top left to 1,1), looked up by font name.

#include <QChar>
#include <QPainterPath>
#include <QString>

namespace MapGlyphs {

extern const QString HatchFontName;
extern const QString SymbolFontName;
// The characters offered: the fill patterns "!" to "Z" without "I" ("!" is solid), and the 65 symbols in the
// order of the symbol picker.
QString FillPatternChars();
QString SymbolChars();
// True for the two names (without regard to case).
bool IsGlyphFont(const QString &FontName);
// The glyph of a character in one of the two fonts; an empty path for any other character or font.
QPainterPath GlyphPath(const QString &FontName, QChar Char);

} // namespace MapGlyphs
