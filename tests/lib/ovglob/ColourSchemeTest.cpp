// Colour schemes: defaults, registry and dataset storage, font texts, shadows and the palette.
#include "lib/ovglob/GlobalTools.h"
#include "platform/db/MemTable.h"
#include "platform/registry/RegistryStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Gives each case a new ovGlobal over an emptied registry branch, so a scheme saved by one case
// cannot be found by the next.
class ColourScheme : public ::testing::Test {
protected:
    // These cases are about the bare store, so the schemes installed with the program stay out of it.
    void SetUp() override
    {
        m_seed = GlobalTools::SchemeSeedFile();
        GlobalTools::SetSchemeSeedFile(QString());
        // The key has to go before InitUnit, because the new object loads its scheme from the
        // store as it is made.
        Store()->DeleteKey(QStringLiteral("Software\\Olvenmar"));
        GlobalTools::InitUnit();
        // A fatal failure in SetUp keeps the test body from running, so the cases can use ovGlobal
        // without a check of their own.
        ASSERT_NE(ovGlobal, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, and m_seed is filled before anything
        // there can fail, so the seed file setting is put back in that case too.
        GlobalTools::DoneUnit();
        GlobalTools::SetSchemeSeedFile(m_seed);
    }
    // The seed file name in force before the case. It is global to the program, so other tests
    // depend on its return.
    QString m_seed;

    static TRegistryStore *Store() { return TRegistryStore::Root(HKEY_LOCAL_MACHINE); }
    // The path of one scheme's key: the schemes key of the colour depth, a backslash and the
    // scheme name.
    static QString Key(const QString &depth, const QString &name)
    {
        return GlobalTools::SchemesKey(depth) + QLatin1Char('\\') + name;
    }
};

// Compares the four parts of a style with EXPECT, so one run reports all parts that differ. The
// font colour is a field of its own, as a QFont carries none.
void ExpectStyle(const TStyle &s, TColor color, int size, const QString &face, TColor fontColor)
{
    EXPECT_EQ(s.Color, color);
    EXPECT_EQ(s.Font.pointSize(), size);
    EXPECT_EQ(s.Font.family(), face);
    EXPECT_EQ(s.FontColor, fontColor);
}

}  // namespace

TEST_F(ColourScheme, MissingSchemeGivesTheLoadDefaults)
{
    // An unknown name raises nothing: the defaults are loaded and the name is still kept, as the
    // last check shows.
    ovGlobal->SetScheme(QStringLiteral("Nowhere"));
    EXPECT_EQ(ovGlobal->ShadowColor, 0);
    EXPECT_EQ(ovGlobal->ShadowX, 7);
    EXPECT_EQ(ovGlobal->ShadowY, 6);
    EXPECT_TRUE(ovGlobal->UseGlyphs);
    // Five surfaces with five roles each make 25 styles. Role 4 is the one with a different
    // default, yellow instead of the button face colour.
    for (TControlStyle *surface : {&ovGlobal->DBGridStyle, &ovGlobal->StringGridStyle, &ovGlobal->OutlineStyle,
                                   &ovGlobal->FormStyle, &ovGlobal->DialogStyle})
        for (int r = 0; r < 5; ++r)
            ExpectStyle(surface->Role(r), r == 4 ? clYellow : clBtnFace, 8, QStringLiteral("Arial"), 0);
    EXPECT_EQ(ovGlobal->GetScheme(), QStringLiteral("Nowhere"));
}

TEST_F(ColourScheme, GetSchemeIsDefaultBeforeAnySetScheme)
{
    EXPECT_EQ(ovGlobal->GetScheme(), QStringLiteral("Default"));
    // An emptied name must also read as "Default", so callers never get an empty scheme name.
    ovGlobal->SchemeName.clear();
    EXPECT_EQ(ovGlobal->GetScheme(), QStringLiteral("Default"));
}

TEST_F(ColourScheme, RegistryRoundTripAndStringGridFollowsDataGrid)
{
    // SaveToFile writes just into a scheme key that exists, so the key is made first. Without it
    // the save below would store nothing.
    ASSERT_TRUE(Store()->CreateKey(Key(ovGlobal->ColourDepth, QStringLiteral("Billabong"))));
    ovGlobal->ShadowX = 3;
    ovGlobal->ShadowY = 4;
    ovGlobal->ShadowColor = 0x123456;
    ovGlobal->UseGlyphs = false;
    ovGlobal->MarginLeft = 9;
    ovGlobal->DBGridStyle.Normal.Color = 0x00FF00;
    ovGlobal->DBGridStyle.Title.Font.setFamily(QStringLiteral("Tahoma"));
    ovGlobal->DBGridStyle.Title.Font.setPointSize(11);
    ovGlobal->DBGridStyle.Title.Font.setBold(true);
    ovGlobal->DBGridStyle.Title.FontColor = 255;
    ovGlobal->StringGridStyle.Normal.Color = 0x0000FF;  // written, never read back
    ovGlobal->DialogStyle.Required.Color = clSilver;
    ovGlobal->SaveToFile(QStringLiteral("Billabong"));

    // Without a new object the values would still be in memory and the loads below would prove
    // nothing. ShadowX going from 3 back to 7 shows that the old state is gone.
    GlobalTools::InitUnit();  // a fresh object loads "Default"
    EXPECT_EQ(ovGlobal->ShadowX, 7);
    ovGlobal->SetScheme(QStringLiteral("Billabong"));
    EXPECT_EQ(ovGlobal->ShadowX, 3);
    EXPECT_EQ(ovGlobal->ShadowY, 4);
    EXPECT_EQ(ovGlobal->ShadowColor, 0x123456);
    EXPECT_FALSE(ovGlobal->UseGlyphs);
    EXPECT_EQ(ovGlobal->MarginLeft, 9);
    EXPECT_EQ(ovGlobal->DBGridStyle.Normal.Color, 0x00FF00);
    EXPECT_EQ(ovGlobal->DialogStyle.Required.Color, clSilver);
    ExpectStyle(ovGlobal->DBGridStyle.Title, clBtnFace, 11, QStringLiteral("Tahoma"), 255);
    EXPECT_TRUE(ovGlobal->DBGridStyle.Title.Font.bold());
    // The string grid was saved with Normal.Color 0x0000FF, yet after loading it must show the
    // data grid's 0x00FF00, and likewise for the other roles and their fonts.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(ovGlobal->StringGridStyle.Role(r).Color, ovGlobal->DBGridStyle.Role(r).Color);
        EXPECT_EQ(ovGlobal->StringGridStyle.Role(r).Font, ovGlobal->DBGridStyle.Role(r).Font);
    }
    // Looks at the raw text, since stored schemes depend on this format: size, quoted face, style
    // letters and colour, in that order, under the surface's own subkey.
    const auto stored = Store()->ReadValue(Key(ovGlobal->ColourDepth, QStringLiteral("Billabong")) +
                                               QStringLiteral("\\DBGrid"),
                                           QStringLiteral("TitleFont"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ToString(), QStringLiteral("11,\"Tahoma\",B,255"));
}

TEST_F(ColourScheme, SavingNeedsAnExistingSchemeKey)
{
    // The save is silently dropped for a scheme without a key, and it must not create the key as a
    // side effect.
    ovGlobal->SaveToFile(QStringLiteral("Unknown"));
    EXPECT_FALSE(Store()->KeyExists(Key(ovGlobal->ColourDepth, QStringLiteral("Unknown"))));
}

// The text has four items: size, face, style letters and font colour. Unreadable numbers are
// replaced one by one, while a wrong number of items discards the whole text.
TEST(SchemeFontText, ParsesCommaText)
{
    struct Case {
        QString text;
        int size;
        QString face;
        bool bold, italic, underline;
        TColor colour;
    };
    // In "8,Arial,0," the last comma makes an empty fourth item, which reads as colour 0. The
    // negative colour is the signed form of 0xFF000008: 4278190088 - 4294967296 = -16777208. A
    // space also separates items outside quotes, so the unquoted Times New Roman counts as three
    // and the text has six items, not four.
    const std::vector<Case> cases = {
        {"10,Tahoma,BU,255", 10, "Tahoma", true, false, true, 255},
        {"8,Arial,0,", 8, "Arial", false, false, false, 0},
        {"12,\"MS Sans Serif\",I,-16777208", 12, "MS Sans Serif", false, true, false, TColor(0xFF000008)},
        {"x,Verdana,IUB,y", 8, "Verdana", true, true, true, 0},
        // Not four items: the fallback font.
        {"10,Tahoma", 8, "Arial", false, false, false, clBtnText},
        {"10,Times New Roman,B,0", 8, "Arial", false, false, false, clBtnText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TStyle s;
        // The style starts out bold so that the parser has to clear the flag. Otherwise
        // "8,Arial,0," would pass even if old flags were left in place.
        s.Font.setBold(true);
        GlobalTools::FontFromText(c.text, s);
        EXPECT_EQ(s.Font.pointSize(), c.size);
        EXPECT_EQ(s.Font.family(), c.face);
        EXPECT_EQ(s.Font.bold(), c.bold);
        EXPECT_EQ(s.Font.italic(), c.italic);
        EXPECT_EQ(s.Font.underline(), c.underline);
        EXPECT_EQ(s.FontColor, c.colour);
    }
}

TEST(SchemeTexts, FlatTextDropsEveryAmpersand)
{
    // A doubled ampersand is not kept as a literal one: both go, which leaves the two spaces
    // around them in "Fish  Chips".
    const std::vector<std::pair<QString, QString>> cases = {
        {"&OK", "OK"}, {"Fish && Chips", "Fish  Chips"}, {"&&&", ""}, {"plain", "plain"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TovGlobal::FlatText(in), out) << in.toStdString();
}

TEST_F(ColourScheme, FlatStyleSwitchesShadowsAndBevels)
{
    // One call changes four fields together. The way back is checked for the shadows and panel
    // bevels.
    ovGlobal->SetFlatStyle(true);
    EXPECT_TRUE(ovGlobal->FlatStyle);
    EXPECT_FALSE(ovGlobal->UseShadows);
    EXPECT_FALSE(ovGlobal->UsePanelBevels);
    EXPECT_EQ(ovGlobal->BevelOuter, bvNone);
    ovGlobal->SetFlatStyle(false);
    EXPECT_TRUE(ovGlobal->UseShadows);
    EXPECT_TRUE(ovGlobal->UsePanelBevels);
}

TEST_F(ColourScheme, PaletteHas200DifferentColoursStartingWithTheFixedSixteen)
{
    const auto &p = GlobalTools::ovPalette();
    // A set drops duplicates, so a size of 200 means that at least 200 entries differ. Two equal
    // colours among 200 would give 199.
    QSet<TColor> seen(p.begin(), p.end());
    EXPECT_EQ(seen.size(), 200);
    // Fixed entries are checked by position, since the order matters to code that picks by index.
    // TColor holds red in the lowest byte, so 0x000080 is dark red and 0xFF0040 is blue 255, green
    // 0, red 64.
    EXPECT_EQ(p[2], 0x000080);
    EXPECT_EQ(p[12], 0xFF0040);
    EXPECT_EQ(p[15], 0xC0C0C0);
    EXPECT_EQ(ovGlobal->GetPalette().size(), 200);
}

TEST_F(ColourScheme, ShadowTilesTakeTheFormColourLessTwentyOne)
{
    ovGlobal->FormStyle.Normal.Color = 0x0A6480;  // R 128, G 100, B 10
    // The tiles are tinted when this is called, so it has to follow the change of the form colour.
    // Each channel drops by 21: 128 gives 107, 100 gives 79, and 10 is held at 0 instead of going
    // negative.
    ovGlobal->PrepareShadowImageList();
    const QImage &edge = ovGlobal->ShadowImages[1];
    ASSERT_EQ(edge.size(), QSize(10, 10));
    EXPECT_EQ(QColor(edge.pixel(0, 0)), QColor(107, 79, 0));
    EXPECT_EQ(qAlpha(edge.pixel(0, 9)), 0) << "white stays transparent";
    // White gives 255 - 21 = 234 in all channels. Had the second call worked on the tiles already
    // tinted, traces of the first colour would show here.
    ovGlobal->FormStyle.Normal.Color = 0xFFFFFF;
    ovGlobal->PrepareShadowImageList();
    EXPECT_EQ(QColor(ovGlobal->ShadowImages[1].pixel(0, 0)), QColor(234, 234, 234)) << "the old tint is replaced";
}

TEST(SchemeBlend, WhiteTakesTheSecondPictureOthersMix)
{
    // The output image starts out null, so Blend has to give it a size before writing pixels.
    QImage a(2, 1, QImage::Format_RGB32), b(2, 1, QImage::Format_RGB32), out;
    a.setPixel(0, 0, qRgb(255, 255, 255));
    a.setPixel(1, 0, qRgb(100, 0, 200));
    b.setPixel(0, 0, qRgb(1, 2, 3));
    b.setPixel(1, 0, qRgb(200, 100, 0));
    // The factor is the share of the second picture. For the second pixel that is 100 * 0.75 + 200
    // * 0.25 = 125, then 0 + 100 * 0.25 = 25, then 200 * 0.75 + 0 = 150. White in the first
    // picture counts as a hole, so there the second picture's pixel comes through unmixed.
    TovGlobal::Blend(a, b, out, 0.25);
    EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(1, 2, 3));
    EXPECT_EQ(QColor(out.pixel(1, 0)), QColor(125, 25, 150));
}

TEST_F(ColourScheme, DatasetStorage)
{
    TMemTable table;
    // The table has fields for the data grid's normal role and the form's normal colour, but none
    // for the other surfaces. There is one shadow offset field, Shadowx, and none for y.
    for (const char *name : {"SchemeName", "TextureFileName", "ToolbarTexture", "DBGridNormalFontName",
                             "DBGridNormalFontStyle"})
        table.FieldDefs().Add(QLatin1String(name), ftString, 200);
    table.FieldDefs().Add(QStringLiteral("Is256Color"), ftBoolean);
    table.FieldDefs().Add(QStringLiteral("UseGlyphs"), ftBoolean);
    for (const char *name : {"Shadowx", "ShadowColor", "MarginTop", "MarginLeft", "MarginBottom", "MarginRight",
                             "StairCaseX", "StairCaseY", "DBGridNormalColor", "DBGridNormalFontSize",
                             "DBGridNormalFontColor", "FormNormalColor"})
        table.FieldDefs().Add(QLatin1String(name), ftInteger);
    table.CreateTable();

    // A null dataset is reported as an exception, and loading and saving word it differently, so
    // both texts are pinned.
    EXPECT_EQ(TestSupport::MessageOf([] { ovGlobal->LoadFromDatabase(QStringLiteral("x"), nullptr); }),
              QStringLiteral("No Dataset for Scheme"));
    EXPECT_EQ(TestSupport::MessageOf([] { ovGlobal->SaveToDatabase(QStringLiteral("x"), nullptr); }),
              QStringLiteral("No ds for Scheme"));

    ovGlobal->ShadowX = 5;
    ovGlobal->ShadowColor = 77;
    ovGlobal->DBGridStyle.Normal.Color = 0x112233;
    ovGlobal->DBGridStyle.Normal.Font.setFamily(QStringLiteral("Tahoma"));
    ovGlobal->DBGridStyle.Normal.Font.setPointSize(9);
    ovGlobal->DBGridStyle.Normal.Font.setItalic(true);
    ovGlobal->FormStyle.Normal.Color = 0x445566;
    // Saving takes the full row name with the colour depth in front, while LoadFromDatabase below
    // is given the bare "Summer" and adds the depth itself. Mixing the two up would miss the row.
    const QString row = ovGlobal->ColourDepth + QStringLiteral(".Summer");
    ovGlobal->SaveToDatabase(row, &table);
    ovGlobal->SaveToDatabase(row.toLower(), &table);  // the same row, found without regard to case
    EXPECT_EQ(table.RecordCount(), 1);

    // The new object has the default values again, so what is checked below can have come just
    // from the table.
    GlobalTools::InitUnit();
    ovGlobal->LoadFromDatabase(QStringLiteral("Summer"), &table);
    EXPECT_EQ(ovGlobal->ShadowX, 5);
    EXPECT_EQ(ovGlobal->ShadowY, 5) << "one stored offset serves both";
    EXPECT_EQ(ovGlobal->ShadowColor, 77);
    EXPECT_EQ(ovGlobal->DBGridStyle.Normal.Color, 0x112233);
    EXPECT_EQ(ovGlobal->DBGridStyle.Normal.Font.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(ovGlobal->DBGridStyle.Normal.Font.pointSize(), 9);
    EXPECT_TRUE(ovGlobal->DBGridStyle.Normal.Font.italic());
    // This colour was never set on the string grid. It comes from the data grid, as it does when
    // loading from the registry.
    EXPECT_EQ(ovGlobal->StringGridStyle.Normal.Color, 0x112233);
    EXPECT_EQ(ovGlobal->FormStyle.Normal.Color, 0x445566);
    EXPECT_FALSE(table.Filtered()) << "the caller's dataset is left as it was";
}

TEST_F(ColourScheme, CopyRegistryToDatabaseWritesEverySchemeOfBothBranches)
{
    for (const char *name : {"Autumn", "Winter"}) {
        // As for any save to the registry, the key must exist first. ColourDepth then selects the
        // branch that SaveToFile writes to, so it has to match the depth used here.
        ASSERT_TRUE(Store()->CreateKey(Key(QStringLiteral("High"), QLatin1String(name))));
        ovGlobal->ColourDepth = QStringLiteral("High");
        // Different shadow colours, 11 and 22, show later that a row holds its own scheme's values
        // and not those of the scheme loaded last.
        ovGlobal->ShadowColor = QLatin1String(name) == QLatin1String("Autumn") ? 11 : 22;
        ovGlobal->SaveToFile(QLatin1String(name));
    }
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("SchemeName"), ftString, 100);
    table.FieldDefs().Add(QStringLiteral("TextureFileName"), ftString, 200);
    table.FieldDefs().Add(QStringLiteral("ToolbarTexture"), ftString, 200);
    table.FieldDefs().Add(QStringLiteral("Is256Color"), ftBoolean);
    table.FieldDefs().Add(QStringLiteral("UseGlyphs"), ftBoolean);
    for (const char *name : {"Shadowx", "ShadowColor", "MarginTop", "MarginLeft", "MarginBottom", "MarginRight",
                             "StairCaseX", "StairCaseY"})
        table.FieldDefs().Add(QLatin1String(name), ftInteger);
    table.CreateTable();
    ovGlobal->CopyRegistryToDatabase(&table);
    // The copy moves ColourDepth as it works through the branches and leaves it at "256", although
    // it was "High" before. Callers that need the old depth must set it again.
    EXPECT_EQ(ovGlobal->ColourDepth, QStringLiteral("256"));
    // Just the High branch was given schemes here, so two rows are the full result.
    ASSERT_EQ(table.RecordCount(), 2);
    // The row name is depth, dot and scheme name, the same form SaveToDatabase is given in the
    // case above.
    ASSERT_TRUE(table.Locate(QStringLiteral("SchemeName"), QVariant(QStringLiteral("High.Winter"))));
    EXPECT_EQ(table.FieldByName(QStringLiteral("ShadowColor"))->AsInteger(), 22);
    EXPECT_FALSE(table.FieldByName(QStringLiteral("Is256Color"))->AsBoolean());
}
