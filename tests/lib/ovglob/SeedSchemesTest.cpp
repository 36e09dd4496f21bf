// The colour schemes installed with the program: stored on first use, with their values, readable, never
// replacing what the user stored, and read from the seed itself where the machine store is read-only.
#include "lib/ovglob/GlobalTools.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/SysUtils.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <optional>

namespace {

// Order does not matter: the names are compared as a set, and their number is the count of
// distinct looks expected.
const QStringList SchemeNames = {"Default", "Beaches",   "Blue Yonder", "Forrest", "Harvest", "Sunset",
                                 "Billabong", "Summer", "Autumn",      "Winter",  "Spring"};

class SeedSchemes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests may change or clear the seed path, so it is kept here and put back in TearDown.
        m_seed = GlobalTools::SchemeSeedFile();
        // Removes everything stored earlier, including the version mark, so that each test sees a
        // first use.
        Store()->DeleteKey(QStringLiteral("Software\\Olvenmar"));
    }
    void TearDown() override
    {
        // One test has already called DoneUnit by the time this runs, so a second call must do no
        // harm.
        GlobalTools::DoneUnit();
        GlobalTools::SetSchemeSeedFile(m_seed);
    }
    // The root is looked up on each call and not kept, because a test closes the roots and opens
    // them again at another place.
    static TRegistryStore *Store() { return TRegistryStore::Root(HKEY_LOCAL_MACHINE); }
    // Depends on ovGlobal for the colour depth, so it can be used only between InitUnit and
    // DoneUnit.
    static QString Key(const QString &name) { return GlobalTools::SchemesKey(ovGlobal->ColourDepth) + '\\' + name; }

    QString m_seed;
};

// Takes 0xRRGGBB as the seed file writes it. A TColor has red in the lowest byte, so 0x102030
// becomes 0x302010.
TColor Rgb(uint rgb)
{
    return ovColors::FromQColor(QColor::fromRgb(QRgb(rgb)));
}

double Contrast(TColor a, TColor b)
{
    return ovColors::ContrastRatio(ovColors::ToQColor(a), ovColors::ToQColor(b));
}

}  // namespace

TEST_F(SeedSchemes, EveryNamedSchemeIsStoredOnFirstUseAndLoadsItsValues)
{
    GlobalTools::InitUnit();  // loading "Default" is the first use
    const auto stored = Store()->EnumKeys(GlobalTools::SchemesKey(ovGlobal->ColourDepth));
    // Stops the test before the result is dereferenced if the key could not be listed.
    ASSERT_TRUE(stored);
    // Comparing sets finds both a missing scheme and an extra one, whatever order the store lists
    // them in.
    EXPECT_EQ(QSet<QString>(stored->begin(), stored->end()), QSet<QString>(SchemeNames.begin(), SchemeNames.end()));
    EXPECT_EQ(ovGlobal->FormStyle.Normal.Color, Rgb(0xD8D8D4)) << "Default is loaded at construction";

    // A few values of each scheme, as the seed file writes them (#RRGGBB).
    struct Row {
        const char *name;
        // gridNormal is checked against both the database grid and the string grid, which are
        // expected to share it.
        uint gridTitle, gridNormal, form, dialogTitle;
    };
    const Row rows[] = {
        {"Default", 0x1F3A68, 0xFFFFFF, 0xD8D8D4, 0x1F3A68},     {"Beaches", 0x16607A, 0xFFFDF6, 0xF1E6CC, 0x16607A},
        {"Blue Yonder", 0x1E4B87, 0xFFFFFF, 0xD6E4F3, 0x1E4B87}, {"Forrest", 0x2C5530, 0xFBFDF8, 0xD6E3CF, 0x2C5530},
        {"Harvest", 0x6E4416, 0xFFFBEF, 0xEEDFB8, 0x6E4416},     {"Sunset", 0x7F2636, 0xFFF8F2, 0xF4D9C6, 0x7F2636},
        {"Billabong", 0x2C585C, 0xFCFEFC, 0xD5E2DA, 0x2C585C},   {"Summer", 0x9A4600, 0xFFFFFF, 0xFDF0C4, 0x9A4600},
        {"Autumn", 0x5F3219, 0xFFF9F2, 0xEAD6C0, 0x5F3219},      {"Winter", 0x344456, 0xFFFFFF, 0xDEE3EA, 0x344456},
        {"Spring", 0x3B6420, 0xFFFFFF, 0xE4F0D6, 0x3B6420},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // SetScheme refills the one ovGlobal object, so the values must be read again after each
        // call.
        ovGlobal->SetScheme(QString::fromLatin1(r.name));
        EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, Rgb(r.gridTitle));
        EXPECT_EQ(ovGlobal->DBGridStyle.Normal.Color, Rgb(r.gridNormal));
        EXPECT_EQ(ovGlobal->StringGridStyle.Normal.Color, Rgb(r.gridNormal));
        EXPECT_EQ(ovGlobal->FormStyle.Normal.Color, Rgb(r.form));
        EXPECT_EQ(ovGlobal->DialogStyle.Title.Color, Rgb(r.dialogTitle));
        EXPECT_EQ(ovGlobal->DialogStyle.Title.FontColor, clWhite);
        EXPECT_EQ(ovGlobal->DialogStyle.Title.Font.pointSize(), 10);
        EXPECT_TRUE(ovGlobal->DialogStyle.Title.Font.bold());
        EXPECT_EQ(ovGlobal->DBGridStyle.Normal.Font.family(), QStringLiteral("Arial"));
        EXPECT_TRUE(ovGlobal->UseGlyphs);
        EXPECT_EQ(ovGlobal->ShadowX, 7);
        EXPECT_EQ(ovGlobal->ShadowY, 6);
        // Stored the way saving a scheme stores it: colour numbers, and a string-grid section.
        const QString grid = Key(QString::fromLatin1(r.name)) + QStringLiteral("\\StringGrid");
        // Colours are stored as decimal TColor numbers: Default's title 0x1F3A68 becomes 0x683A1F,
        // which is 6830623.
        EXPECT_EQ(Store()->ReadValue(grid, QStringLiteral("TitleColor"))->ToString(),
                  QString::number(Rgb(r.gridTitle)));
        // The parts are size, face, style letters and colour; 16777215 is 0xFFFFFF, white. The
        // grid title is size 8, while the dialog title above is size 10.
        EXPECT_EQ(Store()->ReadValue(grid, QStringLiteral("TitleFont"))->ToString(),
                  QStringLiteral("8,\"Arial\",B,16777215"));
    }
}

TEST_F(SeedSchemes, EverySchemeIsReadableAndItsOwn)
{
    GlobalTools::InitUnit();
    // Takes one entry per scheme. Two schemes with equal colours would merge into one entry and
    // make the final count too small.
    QSet<QString> looks;
    for (const QString &name : SchemeNames) {
        SCOPED_TRACE(name.toStdString());
        ovGlobal->SetScheme(name);
        const TControlStyle *surfaces[] = {&ovGlobal->DBGridStyle, &ovGlobal->OutlineStyle, &ovGlobal->FormStyle,
                                           &ovGlobal->DialogStyle};
        for (const TControlStyle *surface : surfaces)
            for (int r = 0; r < 5; ++r) {
                // Role() is not const, hence the cast. The styles themselves are changeable
                // members of ovGlobal, and nothing is written through the reference.
                TStyle &role = const_cast<TControlStyle *>(surface)->Role(r);
                // 4.5 is the least contrast between text and background accepted here, for each of
                // the five roles of each surface.
                EXPECT_GE(Contrast(role.FontColor, role.Color), 4.5) << TControlStyle::RoleNames()[r].toStdString();
                EXPECT_NE(role.Color, clBtnFace) << "no grey load default left";
            }
        // String grids draw their titles on the Fixed colour in the Title font; empty read-only cells and
        // the grid itself also take the Fixed colour.
        EXPECT_GE(Contrast(ovGlobal->DBGridStyle.Title.FontColor, ovGlobal->DBGridStyle.Fixed.Color), 4.5);
        // Selected cells draw white on navy whatever the scheme; the grid's body must differ from that.
        EXPECT_NE(ovGlobal->DBGridStyle.Normal.Color, clNavy);
        // The pair of grid title colour and form colour is what identifies a scheme's look.
        looks << QStringLiteral("%1/%2").arg(ovGlobal->DBGridStyle.Title.Color).arg(ovGlobal->FormStyle.Normal.Color);
    }
    EXPECT_EQ(looks.size(), SchemeNames.size()) << "no two schemes look the same";
}

TEST_F(SeedSchemes, InstallingNeverReplacesAStoredSchemeAndRunsOncePerVersion)
{
    // The user's own Billabong, stored before the installed schemes ever were.
    GlobalTools::SetSchemeSeedFile(QString());
    // Has to come before the next lines, which reach ovGlobal directly or through Key.
    GlobalTools::InitUnit();
    ASSERT_TRUE(Store()->CreateKey(Key(QStringLiteral("Billabong"))));
    // 3 marks the user's copy, because every installed scheme has a ShadowX of 7.
    ovGlobal->ShadowX = 3;
    ovGlobal->SaveToFile(QStringLiteral("Billabong"));
    GlobalTools::SetSchemeSeedFile(m_seed);

    // With the seed path back, this is the first use that can install. Billabong already has
    // stored values and is passed over, while the others are added.
    ovGlobal->SetScheme(QStringLiteral("Billabong"));
    EXPECT_EQ(ovGlobal->ShadowX, 3) << "the stored scheme stays";
    // The user's copy never had a title colour set, so it shows clBtnFace. The seed's 0x2C585C
    // here would mean that the two had been mixed.
    EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, clBtnFace);
    ovGlobal->SetScheme(QStringLiteral("Harvest"));
    EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, Rgb(0x6E4416));

    // A scheme deleted after the installation stays deleted.
    ASSERT_TRUE(Store()->DeleteKey(Key(QStringLiteral("Harvest"))));
    // The version mark is still stored, so nothing is installed again. Choosing a missing scheme
    // gives the load defaults and must not create its key either.
    ovGlobal->SetScheme(QStringLiteral("Harvest"));
    EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, clBtnFace);
    EXPECT_FALSE(Store()->KeyExists(Key(QStringLiteral("Harvest"))));

    // An installation cut short (no version mark, an empty scheme key) is completed on the next use.
    ASSERT_TRUE(Store()->DeleteValue(GlobalTools::SchemesKey(ovGlobal->ColourDepth), QStringLiteral("SeedVersion")));
    ASSERT_TRUE(Store()->DeleteKey(Key(QStringLiteral("Sunset"))));
    // A key without values counts as unfinished and is filled, unlike Billabong's key, which has
    // values and is left alone.
    ASSERT_TRUE(Store()->CreateKey(Key(QStringLiteral("Sunset"))));
    ovGlobal->SetScheme(QStringLiteral("Sunset"));
    EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, Rgb(0x7F2636));
    ovGlobal->SetScheme(QStringLiteral("Harvest"));
    // Without the mark, a scheme the user deleted cannot be told from one never installed.
    EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, Rgb(0x6E4416)) << "missing again, so installed again";
    ovGlobal->SetScheme(QStringLiteral("Billabong"));
    EXPECT_EQ(ovGlobal->ShadowX, 3);
}

TEST_F(SeedSchemes, AReadOnlyMachineStoreReadsTheSeedItself)
{
    // Declared outside the block so that the directory outlives the store opened in it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The variable is set first and the roots are closed after it, so that the next Root()
        // call opens the store in the temporary directory.
        TestSupport::TScopedEnv relocated("VEK_REGISTRY_DIR", dir.path());
        TRegistryStore::CloseRoots();
        ASSERT_NE(Store(), nullptr);  // creates the machine file
        // The file must exist before its permissions can be changed, and it has to be opened again
        // afterwards for the store to notice them.
        TRegistryStore::CloseRoots();
        const QString file = TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
        // If the store can still be written, the rest would prove nothing, so the test stops here.
        ASSERT_TRUE(Store()->ReadOnly());

        GlobalTools::InitUnit();
        EXPECT_EQ(ovGlobal->FormStyle.Normal.Color, Rgb(0xD8D8D4));
        ovGlobal->SetScheme(QStringLiteral("Billabong"));
        EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, Rgb(0x2C585C));
        EXPECT_EQ(ovGlobal->DBGridStyle.Title.FontColor, clWhite);
        // An unknown name is no error; it gives the load defaults, just as with a writable store.
        ovGlobal->SetScheme(QStringLiteral("Nowhere"));
        EXPECT_EQ(ovGlobal->DBGridStyle.Title.Color, clBtnFace);
        // The values above therefore came from the seed and not from stored keys.
        EXPECT_FALSE(Store()->KeyExists(GlobalTools::SchemesKey(ovGlobal->ColourDepth)));
        GlobalTools::DoneUnit();
        // The file is made writable again before the temporary directory is removed.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        TRegistryStore::CloseRoots();
    }
    // The variable has its old value again once the block ends. Closing here makes later tests
    // open the usual store.
    TRegistryStore::CloseRoots();
}

TEST(SchemeSeedText, MalformedLinesAreRefusedWithTheirLineNumber)
{
    struct Case {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"Version=1\nX=1", "Colour schemes, line 2: a value before the first section"},
        {"[Billabong]\n", "Colour schemes, line 1: a section is [scheme\\section]"},
        {"[Billabong\\Form]\nNormalColor=#12345", "Colour schemes, line 2: \"#12345\" is not a colour"},
        {"[Billabong\\Form]\nNormalColor=teal", "Colour schemes, line 2: \"teal\" is not a colour"},
        {"; c\n[Billabong\\Form]\nNormalFont=8,\"Arial\"", "Colour schemes, line 3: a font is size,\"face\",letters,colour"},
        {"[Billabong\\Form]\nNormalFont=8,\"Arial\",B,#GG0000",
         "Colour schemes, line 2: \"#GG0000\" is not a colour"},
        {"[Billabong\\Form]\njust text", "Colour schemes, line 2: expected name=value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TestSupport::MessageOf([&] { GlobalTools::ParseSchemeSeed(QString::fromLatin1(c.text)); }),
                  QString::fromLatin1(c.message))
            << c.text;

    // Covers both ways to write a colour: #RRGGBB has its bytes swapped, so #FF0000 becomes 255,
    // while a plain number such as 255 is kept as it is.
    const auto schemes = GlobalTools::ParseSchemeSeed(
        QStringLiteral("[Dusk\\Form]\nNormalColor=#102030\nNormalFont=9,\"Tahoma\",BI,#FF0000\n[Dusk\\DBGrid]\n"
                       "TitleColor=255\n"));
    // These two checks stop the test before the indexing below could run past the end.
    ASSERT_EQ(schemes.size(), 1);
    ASSERT_EQ(schemes[0].Keys.size(), 3) << "Form, DBGrid and its string-grid copy";
    EXPECT_EQ(schemes[0].Keys[0].Values[0].second.ToString(), QString::number(0x302010));
    EXPECT_EQ(schemes[0].Keys[0].Values[1].second.ToString(), QStringLiteral("9,\"Tahoma\",BI,255"));
    // The seed text has no StringGrid section; the parser adds it behind DBGrid with the same
    // values.
    EXPECT_EQ(schemes[0].Keys[2].Name, QStringLiteral("StringGrid"));
    EXPECT_EQ(schemes[0].Keys[2].Values[0].second.ToString(), QStringLiteral("255"));
}
