#pragma once
// The drawing style of map objects, layers and report objects: a small value record with its defaults, its
// dataset columns, its 44-byte registry image and its texts. A style names its font by an ID of the map
// manager's font registry. Colours are TColor integers (low byte red) until they are painted.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QFont;
class TDataSet;
class TFieldsByName;

using TMapColor = std::int32_t;

enum TMapObjectFillStyle : std::uint8_t {
    mfSolid,
    mfClear,
    mfHorizontal,
    mfVertical,
    mfFDiagonal,
    mfBDiagonal,
    mfCross,
    mfDiagCross,
    mfBitmapTile,
    mfBitmapFill,
    mfText,
    mfChar,
    mfTransparentChar
};

// The look of a point object, kept in its style's stFontEscapement.
enum TMapPointType : std::uint8_t { ptStandard, ptFixedCircle };

enum TMapFontUnits : std::uint8_t {
    fuFontFixed,
    fuFontMillimetres,
    fuFontCentimetres,
    fuFontMetres,
    fuFontKilometres,
    fuFontImperial
};

enum TMapStyleClass { scFill, scLine, scText };

// The text style set: bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out.
enum TMapFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TMapObjectStyle {
    TMapColor stLineColor = 0;
    std::uint16_t stLineWidth = 0;
    std::uint8_t stLineStyle = 0; // the GUI pen styles: 0 solid ... 5 clear
    TMapColor stFillColor = 0;
    std::uint8_t stFillStyle = 0; // TMapObjectFillStyle
    char16_t stFillChar = 0;
    std::int32_t stFontID = 0;
    std::uint8_t stFontStyle = 0; // TMapFontStyle bits
    std::int32_t stFontHeight = 0;
    std::uint8_t stFontUnits = 0; // TMapFontUnits
    TMapColor stFontColor = 0;
    // Tenths of a degree; a point object keeps its TMapPointType in the low byte instead.
    std::int32_t stFontEscapement = 0;
    // Tenths of a degree; a point object keeps the radius of a fixed circle in tenths of a millimetre instead.
    std::int32_t stFontOrientation = 0;

    bool operator==(const TMapObjectStyle &) const = default;
};

// Read by InitStyle; the program may change them.
extern std::int32_t DefaultFontHeight;
extern TMapFontUnits DefaultFontUnits;

constexpr int MapStyleImageSize = 44;

void InitStyle(TMapObjectStyle &Style);
// Twelve fields; stFontOrientation keeps the default 0.
void CopyStyle(const TMapObjectStyle &Source, TMapObjectStyle &Dest);
// Any subset of the thirteen columns; a missing stFontHeight column reads as 30.
void LoadStyle(TMapObjectStyle &Style, TDataSet *DataSet);
// The same, with the style columns looked up once for many rows.
void LoadStyle(TMapObjectStyle &Style, TFieldsByName &Fields);
// The thirteen style columns in the table's order, the order StyleColumns gives them in.
inline constexpr std::array<const char *, 13> StyleColumnNames = {
    "stLineColor", "stLineWidth",  "stLineStyle",  "stFillColor",      "stFillStyle",       "stFillChar", "stFontColor",
    "stFontID",    "stFontStyle",  "stFontHeight", "stFontEscapement", "stFontOrientation", "stFontUnits"};
inline constexpr int StyleFillCharColumn = 5;
// A style from its stored columns, by their places in StyleColumnNames: Read gives a column's value (a number
// column's integer; the fill character column's first character, a space for an empty text) or false for a column
// the row does not have, which keeps its default. LoadStyle reads through it.
void StyleFromColumns(TMapObjectStyle &Style, const std::function<bool(int Column, int &Value)> &Read);
// Into the current row, which must be in edit or insert state; the caller posts.
void SaveStyle(const TMapObjectStyle &Style, TDataSet *DataSet);
// The thirteen columns SaveStyle writes and their stored values, in the table's order.
QList<std::pair<QLatin1StringView, QVariant>> StyleColumns(const TMapObjectStyle &Style);
// The 44-byte registry image (pad bytes 0) and back; another size is not read.
QByteArray StyleToImage(const TMapObjectStyle &Style);
bool StyleFromImage(const QByteArray &Image, TMapObjectStyle &Style);
// Under the current user's "\Software\Olvenmar\Mapping". A save failure is shown, never raised.
void SaveStyleToRegistry(const TMapObjectStyle &Style, const QString &ValueName);
void LoadStyleFromRegistry(TMapObjectStyle &Style, const QString &ValueName);
QString FontUnitsAsText(int Units);
QString FontStyleDesc(const TMapObjectStyle &Style);
// A GUI font carries no colour here: the text colour travels beside it.
void AssignFontToStyle(const QFont &Font, TMapColor FontColour, TMapObjectStyle &Style);
void AssignStyleToFont(const TMapObjectStyle &Style, QFont &Font, TMapColor &FontColour);
