/*
 * Converts a style record between memory, dataset columns, a fixed 44-byte image in the registry,
 * and a QFont with a separate colour. Loading from columns or from the registry starts with
 * InitStyle, so whatever the source lacks keeps a usable value. Both LoadStyle overloads end in
 * StyleFromColumns, and SaveStyle writes what StyleColumns lists, so the two directions share one
 * column order. The registry functions wrap StyleToImage and StyleFromImage, which must agree on
 * every offset. Font IDs are turned into names, and names into IDs, through the shared TMapManager
 * instance.
 */
#include "lib/ovmapbase/MapStyle.h"

#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/FieldsByName.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovutil/NTReg.h"
#include "platform/db/DB.h"

#include <QFont>
#include <QtEndian>

#include <cmath>
#include <cstring>

std::int32_t DefaultFontHeight = 12;
TMapFontUnits DefaultFontUnits = fuFontFixed;

namespace {

const QString StyleKey = QStringLiteral("\\Software\\Olvenmar\\Mapping");

// Dataset form of the text style: italic 1, underline 2, bold 4; strike-out is not stored.
int FontStyleToColumn(std::uint8_t Style)
{
    return (Style & fsItalic ? 1 : 0) | (Style & fsUnderline ? 2 : 0) | (Style & fsBold ? 4 : 0);
}

// Exact inverse of FontStyleToColumn for the three stored bits: 5 gives fsBold | fsItalic = 3.
// Higher bits in the column are ignored, so a loaded style never has strike-out set.
std::uint8_t FontStyleFromColumn(int Value)
{
    return std::uint8_t((Value & 4 ? fsBold : 0) | (Value & 1 ? fsItalic : 0) | (Value & 2 ? fsUnderline : 0));
}

// T is named at each call because it fixes how many bytes are written. Offset plus the size of T
// must stay inside the image, which isn't checked here. The byte order is little-endian on any
// host, so the image doesn't depend on the machine.
template <typename T> void Put(QByteArray &Image, int Offset, T Value)
{
    qToLittleEndian(Value, Image.data() + Offset);
}

template <typename T> T Get(const QByteArray &Image, int Offset)
{
    return qFromLittleEndian<T>(Image.constData() + Offset);
}

} // namespace

void InitStyle(TMapObjectStyle &Style)
{
    // Clears the whole record first, so a field added to the struct later starts from its own
    // initialiser even if it isn't listed below.
    Style = TMapObjectStyle();
    Style.stLineColor = 0;
    Style.stLineWidth = 1;
    Style.stLineStyle = 0;
    Style.stFillColor = 0x0086E07C;
    Style.stFillStyle = mfClear;
    Style.stFillChar = u' ';
    Style.stFontColor = 0;
    // The ID comes from the manager's registry, so each InitStyle, and with it each load, needs a
    // working TMapManager instance.
    Style.stFontID = TMapManager::Instance()->GetFontID(QStringLiteral("Arial"));
    Style.stFontStyle = 0;
    Style.stFontHeight = DefaultFontHeight;
    Style.stFontEscapement = 0;
    Style.stFontUnits = DefaultFontUnits;
    Style.stFontOrientation = 0;
}

void CopyStyle(const TMapObjectStyle &Source, TMapObjectStyle &Dest)
{
    // Resets Dest first, so the one field not copied below, stFontOrientation, ends as 0 instead
    // of keeping what Dest held before.
    InitStyle(Dest);
    Dest.stLineColor = Source.stLineColor;
    Dest.stLineWidth = Source.stLineWidth;
    Dest.stLineStyle = Source.stLineStyle;
    Dest.stFillColor = Source.stFillColor;
    Dest.stFillStyle = Source.stFillStyle;
    Dest.stFillChar = Source.stFillChar;
    Dest.stFontColor = Source.stFontColor;
    Dest.stFontID = Source.stFontID;
    Dest.stFontStyle = Source.stFontStyle;
    Dest.stFontHeight = Source.stFontHeight;
    Dest.stFontEscapement = Source.stFontEscapement;
    Dest.stFontUnits = Source.stFontUnits;
}

// Builds the field lookup for a single row. When reading many rows, create one TFieldsByName and
// call the other overload.
void LoadStyle(TMapObjectStyle &Style, TDataSet *DataSet)
{
    TFieldsByName fields(DataSet);
    LoadStyle(Style, fields);
}

void LoadStyle(TMapObjectStyle &Style, TFieldsByName &Fields)
{
    StyleFromColumns(Style, [&Fields](int Column, int &Value) {
        // Built on the first call and then shared, so the thirteen names aren't converted to
        // QString again for every row.
        static const auto names = [] {
            std::array<QString, StyleColumnNames.size()> made;
            for (size_t c = 0; c < made.size(); ++c)
                made[c] = QLatin1StringView(StyleColumnNames[c]);
            return made;
        }();
        TField *f = Fields.Find(names[size_t(Column)]);
        if (!f)
            return false;
        // The added space guarantees a first character: an empty text gives 32 (a space), while
        // "A" becomes "A " and gives 65.
        Value = Column == StyleFillCharColumn ? QString(f->AsString() + QLatin1Char(' ')).at(0).unicode()
                                              : f->AsInteger();
        return true;
    });
}

void StyleFromColumns(TMapObjectStyle &Style, const std::function<bool(int Column, int &Value)> &Read)
{
    InitStyle(Style);
    int value = 0;
    // Writes the field only when Read succeeds, so an absent column leaves the default in place.
    // The cast narrows to the field's own type without a range check: a stored line width of 65537
    // would arrive as 1 in the 16-bit field.
    auto read = [&](int Column, auto &Field) {
        if (Read(Column, value))
            Field = static_cast<std::remove_reference_t<decltype(Field)>>(value);
    };
    read(0, Style.stLineColor);
    read(1, Style.stLineWidth);
    read(2, Style.stLineStyle);
    read(3, Style.stFillColor);
    read(4, Style.stFillStyle);
    read(StyleFillCharColumn, Style.stFillChar);
    read(6, Style.stFontColor);
    read(7, Style.stFontID);
    // Read directly and not through the helper, because the column's bits must be rearranged
    // before they fit stFontStyle.
    if (Read(8, value))
        Style.stFontStyle = FontStyleFromColumn(value);
    // Replaces the DefaultFontHeight set by InitStyle, so it must stand between InitStyle and the
    // read of column 9. A row without a height column gets 30, whatever the program's default is.
    Style.stFontHeight = 30;
    read(9, Style.stFontHeight);
    read(10, Style.stFontEscapement);
    read(11, Style.stFontOrientation);
    read(12, Style.stFontUnits);
}

QList<std::pair<QLatin1StringView, QVariant>> StyleColumns(const TMapObjectStyle &Style)
{
    // Values are paired with names purely by position, so this order must follow StyleColumnNames.
    // The fill character is the only text value, and SaveStyle relies on that type to choose its
    // setter.
    const QVariant values[] = {int(Style.stLineColor),
                               int(Style.stLineWidth),
                               int(Style.stLineStyle),
                               int(Style.stFillColor),
                               int(Style.stFillStyle),
                               QString(QChar(Style.stFillChar)),
                               int(Style.stFontColor),
                               int(Style.stFontID),
                               FontStyleToColumn(Style.stFontStyle),
                               int(Style.stFontHeight),
                               int(Style.stFontEscapement),
                               int(Style.stFontOrientation),
                               int(Style.stFontUnits)};
    // Catches a column added on one side only. It compares counts, so two swapped entries would
    // still compile.
    static_assert(std::size(values) == StyleColumnNames.size());
    QList<std::pair<QLatin1StringView, QVariant>> columns;
    columns.reserve(qsizetype(StyleColumnNames.size()));
    for (size_t c = 0; c < StyleColumnNames.size(); ++c)
        columns.append({QLatin1StringView(StyleColumnNames[c]), values[c]});
    return columns;
}

void SaveStyle(const TMapObjectStyle &Style, TDataSet *DataSet)
{
    for (const auto &[column, value] : StyleColumns(Style)) {
        // A table may have only some of the style columns; those it lacks are skipped, which
        // mirrors how loading treats them.
        TField *f = DataSet->FindField(column);
        if (!f)
            continue;
        if (value.typeId() == QMetaType::QString)
            f->SetAsString(value.toString());
        else
            f->SetAsInteger(value.toInt());
    }
}

QByteArray StyleToImage(const TMapObjectStyle &Style)
{
    // Zero-filled so that the gaps between fields (bytes 7, 14-15, 21-23 and 29-31) are the same
    // each time and equal styles give equal images. The offsets are a stored format: moving one
    // makes existing registry values read wrongly. The last field starts at 40 and takes 4 bytes,
    // which gives the 44. A fill character of 256 or above doesn't fit its single byte and is
    // stored as '?'.
    QByteArray image(MapStyleImageSize, '\0');
    Put<std::int32_t>(image, 0, Style.stLineColor);
    Put<std::uint16_t>(image, 4, Style.stLineWidth);
    Put<std::uint8_t>(image, 6, Style.stLineStyle);
    Put<std::int32_t>(image, 8, Style.stFillColor);
    Put<std::uint8_t>(image, 12, Style.stFillStyle);
    // One byte of the program's single-byte character set.
    Put<std::uint8_t>(image, 13, std::uint8_t(Style.stFillChar < 256 ? Style.stFillChar : '?'));
    Put<std::int32_t>(image, 16, Style.stFontID);
    Put<std::uint8_t>(image, 20, Style.stFontStyle);
    Put<std::int32_t>(image, 24, Style.stFontHeight);
    Put<std::uint8_t>(image, 28, Style.stFontUnits);
    Put<std::int32_t>(image, 32, Style.stFontColor);
    Put<std::int32_t>(image, 36, Style.stFontEscapement);
    Put<std::int32_t>(image, 40, Style.stFontOrientation);
    return image;
}

bool StyleFromImage(const QByteArray &Image, TMapObjectStyle &Style)
{
    // The size check comes before any field is touched, so a false result leaves Style unchanged,
    // and every Get below stays within the image.
    if (Image.size() != MapStyleImageSize)
        return false;
    Style.stLineColor = Get<std::int32_t>(Image, 0);
    Style.stLineWidth = Get<std::uint16_t>(Image, 4);
    Style.stLineStyle = Get<std::uint8_t>(Image, 6);
    Style.stFillColor = Get<std::int32_t>(Image, 8);
    Style.stFillStyle = Get<std::uint8_t>(Image, 12);
    Style.stFillChar = Get<std::uint8_t>(Image, 13);
    Style.stFontID = Get<std::int32_t>(Image, 16);
    // Keeps only the four defined style bits and drops anything else found in the byte.
    Style.stFontStyle = Get<std::uint8_t>(Image, 20) & 0x0F;
    Style.stFontHeight = Get<std::int32_t>(Image, 24);
    Style.stFontUnits = Get<std::uint8_t>(Image, 28);
    Style.stFontColor = Get<std::int32_t>(Image, 32);
    Style.stFontEscapement = Get<std::int32_t>(Image, 36);
    Style.stFontOrientation = Get<std::int32_t>(Image, 40);
    return true;
}

void SaveStyleToRegistry(const TMapObjectStyle &Style, const QString &ValueName)
{
    try {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        // The second argument, true, lets the key be created on the first save; the load passes
        // false and treats a missing key as nothing stored.
        if (!reg.OpenKey(StyleKey, true))
            throw Exception(QStringLiteral("Unable to open the key ") + StyleKey);
        const QByteArray image = StyleToImage(Style);
        reg.WriteBinaryData(ValueName, image.constData(), int(image.size()));
    } catch (const std::exception &e) {
        AppHooks::ShowMessage(QStringLiteral("Unable to save style") + QStringLiteral(" - ") +
                              AppHooks::ExceptionMessage(std::current_exception()));
        (void)e;
    }
}

void LoadStyleFromRegistry(TMapObjectStyle &Style, const QString &ValueName)
{
    // Set before the registry is touched, so each early return and the catch below leave a
    // complete default style.
    InitStyle(Style);
    try {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKey(StyleKey, false) || !reg.ValueExists(ValueName))
            return;
        const int size = reg.GetDataSize(ValueName);
        // Checked before the read, so the buffer is only made and filled for a value of exactly
        // the image size.
        if (size != MapStyleImageSize)
            return;
        QByteArray image(size, '\0');
        reg.ReadBinaryData(ValueName, image.data(), size);
        // Decodes into a copy and assigns it only on success, so Style is either wholly the
        // default or wholly the stored one.
        TMapObjectStyle read = Style;
        if (StyleFromImage(image, read))
            Style = read;
    } catch (const std::exception &) {
        // A registry read never fails its caller: the default style stays.
    }
}

// Takes an int, so a raw stored number can be passed; a value with no case gets the placeholder
// text and raises no error.
QString FontUnitsAsText(int Units)
{
    switch (Units) {
    case fuFontFixed:
        return QStringLiteral("Points");
    case fuFontMillimetres:
        return QStringLiteral("Millimetres");
    case fuFontCentimetres:
        return QStringLiteral("Centimetres");
    case fuFontMetres:
        return QStringLiteral("Metres");
    case fuFontKilometres:
        return QStringLiteral("Kilometres");
    default:
        return QStringLiteral("(unknown units)");
    }
}

// With Arial, a height of 12 and fuFontFixed this gives "Font: Arial, 12 Points high".
QString FontStyleDesc(const TMapObjectStyle &Style)
{
    return QStringLiteral("Font: ") + TMapManager::Instance()->GetFontName(Style.stFontID) + QStringLiteral(", ") +
           QString::number(Style.stFontHeight) + QLatin1Char(' ') + FontUnitsAsText(Style.stFontUnits) +
           QStringLiteral(" high");
}

// Changes only the font's ID, colour, style bits and height; units, escapement and orientation
// keep what the style had. pixelSize() is -1 for a font sized in points, so its height is
// converted at 96 pixels per inch: 10 points is 10 * 96 / 72 = 13.33, stored as -13.
void AssignFontToStyle(const QFont &Font, TMapColor FontColour, TMapObjectStyle &Style)
{
    Style.stFontID = TMapManager::Instance()->GetFontID(Font.family());
    Style.stFontColor = FontColour;
    Style.stFontStyle = std::uint8_t((Font.bold() ? fsBold : 0) | (Font.italic() ? fsItalic : 0) |
                                     (Font.underline() ? fsUnderline : 0) | (Font.strikeOut() ? fsStrikeOut : 0));
    // A font's height in the GUI library's sense: negative for a character height in pixels.
    Style.stFontHeight = Font.pixelSize() > 0 ? -Font.pixelSize() : -int(std::lround(Font.pointSizeF() * 96 / 72));
}

void AssignStyleToFont(const TMapObjectStyle &Style, QFont &Font, TMapColor &FontColour)
{
    Font.setFamily(TMapManager::Instance()->GetFontName(Style.stFontID));
    FontColour = Style.stFontColor;
    Font.setBold(Style.stFontStyle & fsBold);
    Font.setItalic(Style.stFontStyle & fsItalic);
    Font.setUnderline(Style.stFontStyle & fsUnderline);
    Font.setStrikeOut(Style.stFontStyle & fsStrikeOut);
    // The sign is dropped because QFont takes positive sizes only: -13 sets 13 pixels. A height of
    // 0 leaves the font's present size alone. A font that was sized in points comes back sized in
    // pixels.
    if (Style.stFontHeight != 0)
        Font.setPixelSize(std::abs(Style.stFontHeight));
}
