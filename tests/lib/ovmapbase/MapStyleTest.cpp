// Object styles: the dataset columns in any subset, the 44-byte registry image, the texts and the font registry.
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmapbase/MapStyle.h"
#include "lib/ovutil/NTReg.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QFont>

using namespace MapModelFixture;

namespace {

// Runs one object style record through the forms it can take: dataset columns, a binary registry
// value, descriptive text and a QFont. Distinct() supplies the style that the save, image and copy
// tests start from, and InitStyle() gives the defaults they measure against. A style holds its
// font as an ID, so the later tests also follow font names through the map manager M and the Fonts
// table. The last test needs no database and checks the drawn glyph outlines directly.
class MapStyle : public MapModel {};

// The values are picked so that a mix-up shows: 0x00112233 has a different value in each byte,
// 0x0405 fills both bytes of the width, and the negative height and orientation show whether the
// sign survives.
TMapObjectStyle Distinct()
{
    TMapObjectStyle s;
    s.stLineColor = 0x00112233;
    s.stLineWidth = 0x0405;
    s.stLineStyle = 3;
    s.stFillColor = 0x00667788;
    s.stFillStyle = mfTransparentChar;
    s.stFillChar = u'X';
    s.stFontID = 10002;
    s.stFontStyle = fsBold | fsStrikeOut;
    s.stFontHeight = -14;
    s.stFontUnits = fuFontMetres;
    s.stFontColor = 0x00ABCDEF;
    s.stFontEscapement = 900;
    s.stFontOrientation = -450;
    return s;
}

// Each case selects other columns of the same row, so a difference between the cases comes from
// which columns are present and not from the data.
TEST_F(MapStyle, LoadStyleReadsAnySubsetOfTheColumns)
{
    dbMapUtil::MapSQLExec(QStringLiteral(
        "INSERT INTO Objects (ObjectID, stLineColor, stLineWidth, stFillChar, stFontStyle, stFontHeight, stFontUnits, "
        "stFontOrientation) VALUES (1, 255, 3, '', 5, 18, 2, 77)"));
    // Set to 12 so that the height of 30 expected without a stFontHeight column cannot have come
    // from this variable.
    DefaultFontHeight = 12;
    TMapObjectStyle defaults;
    InitStyle(defaults);
    const struct {
        const char *Columns;
        std::int32_t LineColor, Height;
        std::uint8_t FontStyle;
        char16_t FillChar;
        std::int32_t Orientation;
    } cases[] = {
        // No style column at all: the defaults, but a height of 30.
        {"ObjectID", 0, 30, 0, u' ', 0},
        {"stFontHeight", 0, 18, 0, u' ', 0},
        // 5 is italic (1) and bold (4); an empty fill character reads as a blank.
        {"stFontStyle, stFillChar", 0, 30, fsBold | fsItalic, u' ', 0},
        {"*", 255, 18, fsBold | fsItalic, u' ', 77},
    };
    for (const auto &c : cases) {
        auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT %1 FROM Objects").arg(QLatin1String(c.Columns)));
        TMapObjectStyle s;
        // The style has not been through InitStyle, so LoadStyle must cope with a fresh record and
        // supply the values of missing columns without help from the caller.
        LoadStyle(s, q.get());
        EXPECT_EQ(s.stLineColor, c.LineColor) << c.Columns;
        EXPECT_EQ(s.stFontHeight, c.Height) << c.Columns;
        EXPECT_EQ(s.stFontStyle, c.FontStyle) << c.Columns;
        EXPECT_EQ(s.stFillChar, c.FillChar) << c.Columns;
        EXPECT_EQ(s.stFontOrientation, c.Orientation) << c.Columns;
        // A column that is there but empty reads as 0; a missing one keeps the default.
        const bool all = QLatin1String(c.Columns) == QLatin1String("*");
        EXPECT_EQ(s.stFillColor, all ? 0 : defaults.stFillColor) << c.Columns;
        // The 0 read from an empty stFillStyle means mfSolid, so an empty column gives a solid
        // fill where a missing one gives a clear fill.
        EXPECT_EQ(s.stFillStyle, all ? mfSolid : mfClear) << c.Columns;
    }
}

TEST_F(MapStyle, TheDatasetFormLosesStrikeOutAndTheRegistryImageKeepsIt)
{
    const TMapObjectStyle style = Distinct();
    {
        // The query is asked for live because the row is appended and posted through it.
        auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM Objects"), {spMapRequestLive});
        q->Append();
        // The ID is set by hand; the next block finds the row again by this 7.
        q->FieldByName(QStringLiteral("ObjectID"))->SetAsInteger(7);
        // SaveStyle only fills fields of the current record, so it has to stand between Append or
        // Edit and Post.
        SaveStyle(style, q.get());
        q->Post();
    }
    // Bold (4) with underline (2) is 6; bold alone is 4, and strike-out has no bit.
    TMapObjectStyle underlined = style;
    underlined.stFontStyle = fsBold | fsUnderline;
    {
        auto q =
            dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM Objects WHERE ObjectID=7"), {spMapRequestLive});
        EXPECT_EQ(q->FieldByName(QStringLiteral("stFontStyle"))->AsInteger(), 4);
        TMapObjectStyle back;
        LoadStyle(back, q.get());
        TMapObjectStyle expected = style;
        // Strike-out is the one difference allowed, so the comparison of whole records also proves
        // that the negative height and orientation came through the columns.
        expected.stFontStyle = fsBold;
        EXPECT_EQ(back, expected);
        // The second save overwrites a row that already has a style: the column must go from 4 to
        // 6, not merely gain a value.
        q->Edit();
        SaveStyle(underlined, q.get());
        q->Post();
        EXPECT_EQ(q->FieldByName(QStringLiteral("stFontStyle"))->AsInteger(), 6);
    }
    SaveStyleToRegistry(style, QStringLiteral("Polygon"));
    TMapObjectStyle back;
    LoadStyleFromRegistry(back, QStringLiteral("Polygon"));
    EXPECT_EQ(back, style);
    EXPECT_TRUE(Hooks.Messages.isEmpty());
}

TEST_F(MapStyle, TheRegistryImageIsFortyFourLittleEndianBytes)
{
    // The pads bring each four-byte field to an offset that is a multiple of 4: fill colour at 8,
    // font ID at 16, height at 24, font colour at 32. Negative numbers are two's complement, so
    // -14 is FFFFFFF2 and is stored as f2 ff ff ff. The fill character takes a single byte. The
    // style byte is 09 where the dataset column holds 4 for the same style, so the two forms
    // number their bits differently and a value cannot be moved across unchanged.
    const QByteArray expected = QByteArray::fromHex("33221100"   // line colour
                                                    "0504"       // line width
                                                    "03"         // line style
                                                    "00"         // pad
                                                    "88776600"   // fill colour
                                                    "0c"         // fill style 12
                                                    "58"         // "X"
                                                    "0000"       // pad
                                                    "12270000"   // font ID 10002
                                                    "09"         // bold and strike-out
                                                    "000000"     // pad
                                                    "f2ffffff"   // height -14
                                                    "03"         // metres
                                                    "000000"     // pad
                                                    "efcdab00"   // font colour
                                                    "84030000"   // escapement 900
                                                    "3efeffff"); // orientation -450
    // Stops the test if the hex text itself has the wrong length, since the odd sizes below are
    // cut from it.
    ASSERT_EQ(expected.size(), 44);
    EXPECT_EQ(StyleToImage(Distinct()), expected);

    // A stored value of another size is not read: the default style stays.
    TMapObjectStyle defaults;
    InitStyle(defaults);
    for (const int size : {43, 45}) {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        // The value has to lie where LoadStyleFromRegistry looks. A missing value gives the
        // defaults as well, so with another key here the size check would no longer be tested and
        // the test would still pass.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Olvenmar\\Mapping"), true));
        // For 43 this drops the last byte and adds nothing; for 45, left() returns all 44 bytes
        // and one extra byte of 1 follows.
        const QByteArray odd = expected.left(size) + QByteArray(std::max(0, size - 44), '\1');
        reg.WriteBinaryData(QStringLiteral("Odd"), odd.constData(), int(odd.size()));
        // Starting from Distinct() and not from the defaults shows that a refused value resets the
        // caller's style and does not leave it as it was.
        TMapObjectStyle read = Distinct();
        LoadStyleFromRegistry(read, QStringLiteral("Odd"));
        EXPECT_EQ(read, defaults) << size;
    }
    TMapObjectStyle missing = Distinct();
    LoadStyleFromRegistry(missing, QStringLiteral("Never written"));
    EXPECT_EQ(missing, defaults);
}

TEST_F(MapStyle, TextsAndCopies)
{
    // fuFontImperial is a named unit but has no text, so it reads the same as the undefined 9.
    const std::pair<int, const char *> units[] = {
        {fuFontFixed, "Points"},  {fuFontMillimetres, "Millimetres"}, {fuFontCentimetres, "Centimetres"},
        {fuFontMetres, "Metres"}, {fuFontKilometres, "Kilometres"},   {fuFontImperial, "(unknown units)"},
        {9, "(unknown units)"}};
    for (const auto &[unit, text] : units)
        EXPECT_EQ(FontUnitsAsText(unit), QLatin1String(text)) << unit;

    TMapObjectStyle s;
    InitStyle(s);
    EXPECT_EQ(FontStyleDesc(s), QStringLiteral("Font: Arial, 12 Points high"));
    s.stFontID = 424242;
    s.stFontHeight = 3;
    s.stFontUnits = fuFontMetres;
    EXPECT_EQ(FontStyleDesc(s), QStringLiteral("Font: Arial, 3 Metres high")); // an unknown ID shows as Arial

    const TMapObjectStyle source = Distinct();
    TMapObjectStyle copy;
    // The source comes first. Orientation is not carried over: the source has -450 and the copy
    // ends with 0. Once it is set by hand the records are equal, so it is the only field that
    // differs.
    CopyStyle(source, copy);
    EXPECT_EQ(copy.stFontOrientation, 0);
    copy.stFontOrientation = source.stFontOrientation;
    EXPECT_EQ(copy, source);
}

TEST_F(MapStyle, ANewFontNameIsStoredOnceWhateverItsCase)
{
    const int arial = M->GetFontID(QStringLiteral("Arial"));
    const int first = M->GetFontID(QStringLiteral("Olvenmar Symbols"));
    // The lookup ignores case, and asking for an unknown name adds it, so this call must find the
    // row made by the call before it.
    EXPECT_EQ(M->GetFontID(QStringLiteral("OLVENMAR symbols")), first);
    EXPECT_NE(first, arial);
    // The table keeps the spelling that was asked for first, and the new font's ID sorts after
    // Arial's.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FontID, FontName FROM Fonts ORDER BY FontID")),
              QStringLiteral("%1|Arial;%2|Olvenmar Symbols").arg(arial).arg(first));
    EXPECT_EQ(M->GetFontName(first), QStringLiteral("Olvenmar Symbols"));
    EXPECT_EQ(M->GetFontName(-5), QStringLiteral("Arial"));

    // A name holding both quote characters is stored as it stands.
    const QString odd = QStringLiteral("Bob's \"Best\" Font");
    // An apostrophe and double quotes would each end a quoted SQL text early if the name were
    // pasted into a statement unescaped.
    const int oddID = M->GetFontID(odd);
    TMapManager::SetDatabaseName(QString());
    EXPECT_EQ(M->GetFontID(QStringLiteral("Unsaved")), 0); // no database: nothing added
    TMapManager::SetDatabaseName(MapAlias);                // reloads the registry from Fonts
    // The registry was reloaded after the name was added, so a match here shows that the name
    // reached the table and was not just held in memory.
    EXPECT_EQ(M->GetFontName(oddID), odd);

    // The two shipped glyph sets behind their names.
    EXPECT_EQ(M->GetFillFont().family(), QStringLiteral("Olvenmar Hatch Patterns"));
    EXPECT_EQ(M->GetFillFont().pointSize(), 35);
    EXPECT_EQ(M->GetSymbolFont().family(), QStringLiteral("Olvenmar Symbols"));
    // Compares addresses, not values: repeated calls hand out a reference to the same font object.
    EXPECT_EQ(&M->GetFillFont(), &M->GetFillFont());
}

TEST_F(MapStyle, GUIFontsBothWays)
{
    QFont font(QStringLiteral("Courier"));
    font.setPixelSize(20);
    font.setBold(true);
    font.setStrikeOut(true);
    TMapObjectStyle s;
    InitStyle(s);
    // The colour is passed on its own because a QFont carries none.
    AssignFontToStyle(font, 0x00FF00, s);
    EXPECT_EQ(s.stFontColor, 0x00FF00);
    EXPECT_EQ(M->GetFontName(s.stFontID), QStringLiteral("Courier"));
    EXPECT_EQ(s.stFontStyle, fsBold | fsStrikeOut);
    // A height in pixels is stored as a negative number, so 20 pixels become -20 and
    // AssignStyleToFont turns them back into 20.
    EXPECT_EQ(s.stFontHeight, -20);
    QFont back;
    TMapColor colour = 0;
    AssignStyleToFont(s, back, colour);
    EXPECT_EQ(colour, 0x00FF00);
    EXPECT_EQ(back.family(), QStringLiteral("Courier"));
    EXPECT_TRUE(back.bold() && back.strikeOut() && !back.italic());
    EXPECT_EQ(back.pixelSize(), 20);
}

TEST(MapGlyphs, EveryOfferedCharacterHasItsOwnGlyphInTheEmSquare)
{
    using namespace MapGlyphs;
    EXPECT_EQ(FillPatternChars().size(), 57);
    EXPECT_FALSE(FillPatternChars().contains(QLatin1Char('I')));
    EXPECT_EQ(SymbolChars().size(), 65);
    // The unit square is widened by 1e-9 on each side, so rounding in a bounding box that touches
    // the edge does not fail the test.
    const QRectF em(-1e-9, -1e-9, 1 + 2e-9, 1 + 2e-9);
    for (const auto &[font, chars] : {std::pair{HatchFontName, FillPatternChars()}, {SymbolFontName, SymbolChars()}}) {
        QList<QPainterPath> seen;
        for (const QChar c : chars) {
            const QPainterPath glyph = GlyphPath(font, c);
            EXPECT_FALSE(glyph.isEmpty()) << c.toLatin1();
            EXPECT_TRUE(em.contains(glyph.boundingRect())) << c.toLatin1();
            // Each glyph is compared with all earlier ones of its font, so two characters that
            // share an outline are reported by name.
            for (int k = 0; k < seen.size(); ++k)
                EXPECT_NE(glyph, seen[k]) << font.toStdString() << " " << c.toLatin1() << " as " << chars[k].toLatin1();
            seen << glyph;
        }
    }
    // "!" is the solid fill; the other patterns leave gaps.
    QPainterPath cell;
    // The cell stays 0.01 inside the em square, so the result does not hang on how contains()
    // treats edges that coincide.
    cell.addRect(0.01, 0.01, 0.98, 0.98);
    EXPECT_TRUE(GlyphPath(HatchFontName, QLatin1Char('!')).contains(cell));
    EXPECT_FALSE(GlyphPath(HatchFontName, QLatin1Char('"')).contains(cell));
    // A character that is not offered and a font that is not a glyph font both give an empty path,
    // so the caller can test for that.
    EXPECT_TRUE(GlyphPath(HatchFontName, QLatin1Char('I')).isEmpty());
    EXPECT_TRUE(GlyphPath(QStringLiteral("Arial"), QLatin1Char('A')).isEmpty());
    EXPECT_TRUE(IsGlyphFont(QStringLiteral("olvenmar symbols")));
}

} // namespace
