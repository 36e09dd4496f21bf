// The InfoPest import from the provider file set written here (FoxPro and dBase variants, files of different dates)
// through the shipped map rows, work tables and saved queries: the code filter, the kept group codes, the
// "Un-Specified" names, the residue limits cleaned, the units and chemical groups split, the reference rows, the
// merged brand, the version date, the trace, the work tables emptied and the residue reports over both providers;
// a target spelled in another case and a disabled row; every index there again after an import, a unique one that
// cannot come back failing it; a failing saved query and a kill in the fill pass leaving
// the database as it was.

#include "KestrabaseImportFixture.h"

#include "lib/kestrabase/KestrabaseInfoPest.h"
#include "lib/kestrabase/KestrabaseTypes.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/dbf/DbfTable.h"
#include "tests/support/KilledWriter.h"

#include <QDir>
#include <QFile>

using namespace KestrabaseImport;

namespace {

#define EXPECT_ROWS(A, B) EXPECT_EQ(QStringList(A).join(u'\n').toStdString(), QStringList(B).join(u'\n').toStdString())

// WorkRows returns the counts in this order, and the expected list in the test follows it.
const char *const kWorkTables[] = {"Temp_DEALER", "Temp_PRODUCT", "Temp_ACTIVE", "Temp_CONSTIT",
                                   "Temp_USAGE",  "Temp_HOST",    "Temp_RESIDUE"};

// The tests write the provider's seven files into the import folder, run the import on a database
// whose map comes from the shipped template, and read the result back. Data goes from a file to
// its Temp_ table and from there through a saved query into our table.
class KestrabaseInfoPestTest : public KestrabaseImportFixture {
protected:
    // The base's SetUp goes first, because the map rows are loaded into the database it sets up.
    // The tests here enter no map of their own; they change single rows of the shipped one where
    // they need to.
    void SetUp() override
    {
        KestrabaseImportFixture::SetUp();
        ASSERT_TRUE(
            ovXMLDB::XMLtoDB(TestSupport::SourcePath(QStringLiteral("resources/templates/KestrabaseImportMap.xml")),
                             QStringLiteral("KestrabaseSeed"), nullptr, {}, {}, dbOlvenmar, {}, {}));
    }
    // The date of a file is part of the input: the import stores the oldest one as the provider's
    // version date. This method hides the one of the base and calls it by its qualified name.
    void Dbf(const char *Name, const std::vector<DbfTable::TField> &Fields, const std::vector<QVariantList> &Rows,
             uchar Version, const QDate &Changed)
    {
        KestrabaseImportFixture::Dbf(Name, Fields, Rows, Version);
        QFile f(Folder() + QLatin1String(Name) + QStringLiteral(".dbf"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Set after the rows are written, since writing gives the file the current time. The time
        // of day plays no part in the expected version date.
        ASSERT_TRUE(f.setFileTime(QDateTime(Changed, QTime(10, 30)), QFileDevice::FileModificationTime));
    }
    // The provider's files; PRODUCT is the oldest. Extras adds a product no constituent row names and a
    // constituent row without a code for a product that has one.
    void WriteProviderFiles(uchar Version, bool Extras = false)
    {
        // Five of the files share this day. PRODUCT is older and RESIDUE newer, so neither the
        // date of the first file nor the newest one can pass for the oldest.
        const QDate day(2021, 6, 1);
        // The longest value of each field wins when a brand is merged: the name comes from the
        // second row and the web address from the third, although the third has a blank name and a
        // shorter phone number. The dealer without a name gets "Un-Specified".
        Dbf("DEALER",
            {{"BRAND", 'C', 50, 0},
             {"NAME", 'C', 35, 0},
             {"PHONE", 'C', 20, 0},
             {"EMAIL", 'C', 100, 0},
             {"WEBSITE", 'C', 100, 0}},
            {{"Agrico", "Agri Co", "02 1234", "", ""},
             {"Agrico", "Agri Company Pty Ltd", "02 1234 5678", "sales@agrico.example", ""},
             {"Agrico", " ", "1234", "a@b", "www.agrico.example"},
             {"Solo", "", "", "", ""}},
            Version, day);
        // Three of these six products come in; the codes "0" and "" and the group "X" keep the
        // others out. "IK" gives the type I, the text with a comma fills both chemical groups, and
        // "Stale" must not survive as a second group.
        std::vector<QVariantList> products{
            {"101", "Weedout 450", "4501", "Agrico", "H", "Group M herbicide", "Stale", true},
            {"102", "Bugaway", "4502", "Agrico", "IK", "organophosphate, pyrethroid", "", true},
            {"0", "Zero Code", "4503", "Agrico", "H", "", "", true},
            {"", "No Code", "4504", "Agrico", "H", "", "", true},
            {"105", "Fert Plus", "4505", "Agrico", "X", "", "", true},
            {"106", "Dipper", "4506", "Solo", "V", "  ", "", false}};
        // These rows would change the counts and notes the other tests expect, so they come in on
        // request.
        if (Extras)
            products.push_back({"107", "Plain Soap", "4507", "Solo", "S", "", "", true});
        Dbf("PRODUCT",
            {{"PROD_CODE", 'C', 10, 0},
             {"PRODUCT", 'C', 100, 0},
             {"NRA_NO", 'C', 10, 0},
             {"BRAND", 'C', 50, 0},
             {"PRODUCT_GR", 'C', 2, 0},
             {"CHEMGROUP1", 'C', 50, 0},
             {"CHEMGROUP2", 'C', 50, 0},
             {"REGISTERED", 'L', 1, 0}},
            products, Version, QDate(2020, 3, 4));
        Dbf("ACTIVE", {{"CONSTITUEN", 'C', 100, 0}, {"GROUPNAME", 'C', 50, 0}},
            {{"Glyphosate", "M"}, {"Chlorpyrifos", "1B"}}, Version, day);
        // Four forms of unit text: "G/l" gives two units, "g /L" loses its numerator to the blank,
        // "percent" has no slash and gives none, and "g/ha" names a unit the database may lack.
        // The last row belongs to a product that is not loaded.
        std::vector<QVariantList> constituents{{"101", "Weedout 450", "4501", "Glyphosate", 1, 450.0, "G/l"},
                                               {"102", "Bugaway", "4502", "Chlorpyrifos", 1, 500.0, "g /L"},
                                               {"102", "Bugaway", "4502", "Oil", 2, 10.0, "percent"},
                                               {"106", "Dipper", "4506", "Cypermethrin", 1, 100.0, "g/ha"},
                                               {"0", "Zero Code", "4503", "Glyphosate", 1, 1.0, "g/L"}};
        if (Extras)
            constituents.push_back({"", "Weedout 450", "4501", "Amitrole", 2, 250.0, "g/L"});
        Dbf("CONSTIT",
            {{"PROD_CODE", 'C', 10, 0},
             {"PRODUCT", 'C', 100, 0},
             {"NRACODE", 'C', 10, 0},
             {"CONSTITUEN", 'C', 100, 0},
             {"SEQUENCE", 'N', 3, 0},
             {"AMOUNT", 'N', 10, 2},
             {"ACTIVE_UNI", 'C', 20, 0}},
            constituents, Version, day);
        Dbf("USAGE",
            {{"PROD_CODE", 'C', 10, 0},
             {"PRODUCT", 'C', 100, 0},
             {"NRACODE", 'C', 10, 0},
             {"PESTNAME", 'C', 100, 0},
             {"STATE", 'C', 3, 0},
             {"APP_NOTE", 'C', 254, 0}},
            {{"101", "Weedout 450", "4501", "Ryegrass", "NSW", "Spot spray"}}, Version, day);
        // The empty name is stored as "Un-Specified" rather than dropped.
        Dbf("HOST", {{"NAME", 'C', 100, 0}}, {{"Ryegrass"}, {""}}, Version, day);
        // Each of the three limit columns can become a row for its own standard. The marks go:
        // "*0.05" gives 0.05, " T0.1" gives 0.1 and "2E " gives 2. An empty limit and a lone "*"
        // give no row, so the six limits here make four rows.
        Dbf("RESIDUE",
            {{"CONSTITUEN", 'C', 100, 0},
             {"COMMODITY", 'C', 100, 0},
             {"NRA_MRL", 'C', 10, 0},
             {"ANZFA_MRL", 'C', 10, 0},
             {"CODEX_MRL", 'C', 10, 0}},
            {{"Glyphosate", "Grapes", "*0.05", " T0.1", "2E "}, {"Chlorpyrifos", "Grapes", "0.5", "", "*"}}, Version,
            QDate(2022, 1, 1));
    }
    bool Run(bool Trace = false)
    {
        FDb->Close();
        const bool ok = DoImportData_InfoPest({Folder(), QStringLiteral("InfoPest Data Import"), Trace}, {});
        FDb->Open();
        return ok;
    }
    // The queries passed in join their fields into one column named R, with "|" between them. Nz
    // turns a null into "~" there, so that it cannot be taken for an empty text.
    QStringList Rows(const QString &SQL) { return Select(SQL, {QStringLiteral("R")}); }
    QStringList WorkRows()
    {
        QStringList counts;
        // Each count carries its table's name, so a failure tells which table was not emptied.
        for (const char *t : kWorkTables)
            counts << Rows(QStringLiteral("SELECT '%1:' & COUNT(*) AS R FROM %1").arg(QLatin1String(t)));
        return counts;
    }
    QStringList Trace()
    {
        QFile f(ImportLogFileName());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<none>")};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// The whole import runs once per file variant, the second time over the result of the first. The
// expected rows are the same both times, so nothing may be doubled, and the unit "ha" added in the
// first round must be found again in the second under its ID 7.
TEST_F(KestrabaseInfoPestTest, TheProviderFilesFillTheTablesThroughTheSavedQueries)
{
    const QString merado = QStringLiteral("WHERE CompanyCode = 'Merado'");
    const QStringList meradoRows = AllRows(QStringLiteral("Kestrabase_PRODUCT"), merado) +
                                   AllRows(QStringLiteral("Kestrabase_CONSTIT"), merado) +
                                   AllRows(QStringLiteral("Kestrabase_COMPANY"), merado);
    for (const uchar variant : {uchar(0xF5), uchar(0x03)}) {
        SCOPED_TRACE(int(variant));
        Recorded.Boxes.clear();
        WriteProviderFiles(variant);
        ASSERT_TRUE(Run()) << BoxTexts().join(u'\n').toStdString();
        EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join(u'\n').toStdString();
        // Codes "0" and empty are not loaded, group "X" is dropped; the groups as the text names them, two split.
        EXPECT_ROWS(Rows(QStringLiteral("SELECT PRODUCT & '|' & NRACODE & '|' & Nz(CHEMTYPE, '~') & '|' & "
                                        "Nz(CHEMGROUP1, '~') & '|' & Nz(CHEMGROUP2, '~') & '|' & INDUSTRYTYPE & '|' & "
                                        "REGISTERED AS R FROM Kestrabase_PRODUCT WHERE CompanyCode = 'InfoPest' "
                                        "ORDER BY PRODUCT")),
                    (QStringList{"Bugaway|4502|I|Organophosphate|Pyrethroid|B|-1", "Dipper|4506|V|~|~|B|0",
                                 "Weedout 450|4501|H|Group M|~|B|-1"}));
        // Units split at the slash: the blank before it keeps the numerator from matching; no slash, no unit; a
        // unit the units lack ("ha") is added as the file gives it.
        EXPECT_ROWS(Rows(QStringLiteral("SELECT PRODUCT & '|' & NRACODE & '|' & CONSTITUEN & '|' & Amount & '|' & "
                                        "Sequence & '|' & Nz(NumeratorUnitID, '~') & '|' & Nz(DenominatorUnitID, '~') "
                                        "AS R FROM Kestrabase_CONSTIT WHERE CompanyCode = 'InfoPest' ORDER BY "
                                        "PRODUCT, Sequence")),
                    (QStringList{"Bugaway|4502|Chlorpyrifos|500|1|~|6", "Bugaway|4502|Oil|10|2|~|~",
                                 "Dipper|4506|Cypermethrin|100|1|1|7", "Weedout 450|4501|Glyphosate|450|1|1|6"}));
        EXPECT_ROWS(Rows(QStringLiteral("SELECT CONSTITUEN & '|' & GROUPNAME AS R FROM Kestrabase_ACTIVE WHERE "
                                        "CompanyCode = 'InfoPest' ORDER BY CONSTITUEN")),
                    (QStringList{"Chlorpyrifos|1B", "Glyphosate|M"}));
        EXPECT_ROWS(
            Rows(QStringLiteral("SELECT PRODUCT & '|' & NRACODE & '|' & PESTNAME & '|' & STATE & '|' & APP_NOTE "
                                "AS R FROM Kestrabase_REGISTRY WHERE CompanyCode = 'InfoPest'")),
            QStringList{"Weedout 450|4501|Ryegrass|NSW|Spot spray"});
        EXPECT_ROWS(Rows(QStringLiteral("SELECT PESTNAME AS R FROM Kestrabase_PEST WHERE CompanyCode = 'InfoPest' "
                                        "ORDER BY PESTNAME")),
                    (QStringList{"Ryegrass", "Un-Specified"}));
        // One row per standard with a limit, cleaned of its marks; the reports read them beside Merado's table.
        EXPECT_ROWS(Rows(QStringLiteral("SELECT CONSTITUEN & '|' & COUNTRY & '|' & MRL & '|' & COMMODITY AS R FROM "
                                        "Kestrabase_RESLEVEL ORDER BY CONSTITUEN, COUNTRY")),
                    (QStringList{"Chlorpyrifos|NRA|0.5|Grapes", "Glyphosate|ANZFA|0.1|Grapes",
                                 "Glyphosate|Codex|2|Grapes", "Glyphosate|NRA|0.05|Grapes"}));
        // The Japan row is not in the provider's RESIDUE file; it shows that the report joins
        // limits the database already had to the groups of the active constituents.
        EXPECT_ROWS(Select(QStringLiteral("SELECT * FROM rptMRLByCountry WHERE Country IN ('NRA', 'Japan')"),
                           {"Country", "CONSTITUEN", "MRL", "GroupName", "CompanyCode"}),
                    (QStringList{"Japan|Glyphosate|0.5|M|InfoPest", "NRA|Chlorpyrifos|0.5|1B|InfoPest",
                                 "NRA|Glyphosate|0.05|M|InfoPest"}));
        // Three rows of one brand merged into one holding the longest of each field; a nameless dealer named.
        EXPECT_ROWS(Rows(QStringLiteral("SELECT BRAND & '|' & COMP_NAME & '|' & Nz(PHONE, '~') & '|' & Nz(Email, '~') "
                                        "& '|' & Nz(WebSite, '~') & '|' & Nz(ImportCode, '~') AS R FROM "
                                        "Kestrabase_COMPANY WHERE CompanyCode = 'InfoPest' ORDER BY BRAND")),
                    (QStringList{"Agrico|Agri Company Pty Ltd|02 1234 5678|sales@agrico.example|www.agrico.example|"
                                 "KRN_Merge",
                                 "Solo|Un-Specified|~|~|~|~"}));
        // The reference rows once: the fixture's three states and the five missing ones.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) & '|' & COUNT(STATE_NAME) AS R FROM Kestrabase_STATE")),
                  QStringList{"8|8"});
        // The standards behind the three limit columns are entered as countries, one row each,
        // also after the second round.
        EXPECT_ROWS(Rows(QStringLiteral("SELECT Name & '|' & CompanyCode AS R FROM Kestrabase_Country ORDER BY Name")),
                    (QStringList{"ANZFA|InfoPest", "Codex|InfoPest", "NRA|InfoPest"}));
        EXPECT_ROWS(Rows(QStringLiteral("SELECT MODE & '|' & CompanyCode AS R FROM Kestrabase_MODEDESC WHERE "
                                        "CompanyCode = 'InfoPest'")),
                    QStringList{"A|InfoPest"});
        // The oldest file's day.
        EXPECT_EQ(
            Select(QStringLiteral("SELECT VersionDate FROM VERSION WHERE CompanyCode = 'InfoPest'"), {"VersionDate"}),
            QStringList{SysUtils::DateToStr(SysUtils::EncodeDate(2020, 3, 4))});
        // The work tables just pass the data on. A row left in one would be there when the next
        // import fills it.
        EXPECT_ROWS(WorkRows(), (QStringList{"Temp_DEALER:0", "Temp_PRODUCT:0", "Temp_ACTIVE:0", "Temp_CONSTIT:0",
                                             "Temp_USAGE:0", "Temp_HOST:0", "Temp_RESIDUE:0"}));
        EXPECT_ROWS(AllRows(QStringLiteral("Kestrabase_PRODUCT"), merado) +
                        AllRows(QStringLiteral("Kestrabase_CONSTIT"), merado) +
                        AllRows(QStringLiteral("Kestrabase_COMPANY"), merado),
                    meradoRows);
        EXPECT_EQ(Integrity(), QStringLiteral("ok"));
        // No trace unless asked for; the products left out are named.
        EXPECT_FALSE(QFileInfo::exists(ImportLogFileName()));
        // The notes are shown because three products were left out. The list is cleared
        // afterwards, as the next round compares the whole of it.
        EXPECT_EQ(Shown, QStringList{NotesFileName()});
        Shown.clear();
    }
}

// A chemical database whose units are empty, as the program ships it: the constituents' units come in as the files
// give them, each text once, so that an amount reads with its unit; a text with a blank at its end still names none.
TEST_F(KestrabaseInfoPestTest, UnitsTheDatabaseLacksComeInAsTheFilesGiveThem)
{
    // Starting with no units, the IDs follow the order of the constituents: the first one brings
    // "G" and "l", and "ha" comes last.
    Execute(QStringLiteral("DELETE FROM Kestrabase_Units"));
    WriteProviderFiles(0xF5);
    ASSERT_TRUE(Run()) << BoxTexts().join(u'\n').toStdString();
    // Left joins keep the constituents that have no unit. "g /L" finds "l" but no numerator and
    // reads "500 /l"; "percent" gives neither and reads "10 /". The "g" of "g/ha" finds the "G"
    // that is there and shows in that spelling.
    EXPECT_ROWS(Rows(QStringLiteral("SELECT c.PRODUCT & '|' & c.Amount & ' ' & Nz(n.Unit, '') & '/' & Nz(d.Unit, '') "
                                    "AS R FROM (Kestrabase_CONSTIT AS c LEFT JOIN Kestrabase_Units AS n ON "
                                    "c.NumeratorUnitID = n.UnitID) LEFT JOIN Kestrabase_Units AS d ON "
                                    "c.DenominatorUnitID = d.UnitID WHERE c.CompanyCode = 'InfoPest' ORDER BY "
                                    "c.PRODUCT, c.Sequence")),
                (QStringList{"Bugaway|500 /l", "Bugaway|10 /", "Dipper|100 G/ha", "Weedout 450|450 G/l"}));
    // Units are found without regard to case, so "L" and "g" are the "l" and "G" the first product brought.
    EXPECT_ROWS(Rows(QStringLiteral("SELECT Unit & '|' & LongUnit AS R FROM Kestrabase_Units ORDER BY UnitID")),
                (QStringList{"G|G", "l|l", "ha|ha"}));
}

TEST_F(KestrabaseInfoPestTest, TheTraceGoesToTheUsersFolderWhenAskedFor)
{
    WriteProviderFiles(0xF5);
    ASSERT_TRUE(Run(true));
    // The log is shown after the notes. It belongs in the import folder, and the temporary folder
    // must stay free of it.
    EXPECT_EQ(Shown, (QStringList{NotesFileName(), ImportLogFileName()}));
    EXPECT_TRUE(ImportLogFileName().startsWith(Folder()));
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(QStringLiteral("Kestrabase_ImportLog.txt"))));
    const QStringList trace = Trace();
    // The blank at the end belongs to the text, as the lines are compared character for character.
    const QString cond = QStringLiteral(" WHERE (CompanyCode = 'InfoPest') ");
    const QString date = QStringLiteral("InfoPest_UpdateDateVersion() ... begin");
    const QString dateEnd = QStringLiteral("InfoPest_UpdateDateVersion() ... end");
    const QString edit = QStringLiteral("   Editing a Product;Constituen");
    // The date routine runs seven times, as often as there are provider files. Four of the runs
    // are followed by a fill routine of the target's own, for products, constituents, registry and
    // residue levels; the other three have no fill lines after them. States, modes and brands come
    // after the tables.
    EXPECT_ROWS(trace,
                (QStringList{date,
                             dateEnd,
                             date,
                             dateEnd,
                             QStringLiteral("InfoPest_FillProductTable() ... begin"),
                             QStringLiteral("  Clearing Table : DELETE FROM Kestrabase_PRODUCT") + cond,
                             QStringLiteral("InfoPest_FillProductTable() ... end"),
                             date,
                             dateEnd,
                             date,
                             dateEnd,
                             QStringLiteral("InfoPest_FillConstitTable() ... begin"),
                             QStringLiteral("  Clearing Table : DELETE FROM Kestrabase_CONSTIT") + cond,
                             QStringLiteral("qryTemp2.SQL.Text = INSERT INTO [Kestrabase_CONSTIT] (PRODUCT, NRACODE, "
                                            "CONSTITUEN, SEQUENCE, AMOUNT, COMPANYCODE) SELECT Product, NRACode, "
                                            "CONSTITUEN, SEQUENCE, AMOUNT, COMPANYCODE FROM [QryKestrabase_CONSTIT]"),
                             QStringLiteral("  Updating Units ..."),
                             edit,
                             QStringLiteral("   Attempting Post to edit - Weedout 450:Glyphosate"),
                             edit,
                             QStringLiteral("   Attempting Post to edit - Bugaway:Chlorpyrifos"),
                             edit,
                             QStringLiteral("   Attempting Post to edit - Bugaway:Oil"),
                             edit,
                             QStringLiteral("   Attempting Post to edit - Dipper:Cypermethrin"),
                             QStringLiteral("InfoPest_FillConstitTable() ... end"),
                             date,
                             dateEnd,
                             QStringLiteral("InfoPest_FillRegistryTable() ... begin"),
                             QStringLiteral("  Clearing Table : DELETE FROM Kestrabase_REGISTRY") + cond,
                             QStringLiteral("InfoPest_FillRegistryTable() ... end"),
                             date,
                             dateEnd,
                             date,
                             dateEnd,
                             QStringLiteral("InfoPest_FillResLevelTable() ... begin"),
                             QStringLiteral(" Clearing Table : DELETE FROM Kestrabase_RESLEVEL") + cond,
                             QStringLiteral("InfoPest_FillResLevelTable() ... end"),
                             QStringLiteral("InfoPest_UpdateStateAndCountryTableFields() ... begin"),
                             QStringLiteral("InfoPest_UpdateStateAndCountryTableFields() ... end"),
                             QStringLiteral("InfoPest_UpdateModeDesc() ... begin"),
                             QStringLiteral("  Clearing Table : DELETE FROM Kestrabase_MODEDESC") + cond,
                             QStringLiteral("InfoPest_UpdateModeDesc() ... end"),
                             QStringLiteral("InfoPest_RemoveDuplicateBrands() ... begin"),
                             QStringLiteral("InfoPest_RemoveDuplicateBrands() ... end")}));
    // Written anew by the next traced run, even over a file the user made read-only.
    ASSERT_TRUE(QFile::setPermissions(ImportLogFileName(), QFileDevice::ReadOwner));
    ASSERT_TRUE(Run(true));
    // Equal length shows that the file was started afresh; lines added to the old ones would have
    // doubled it.
    EXPECT_EQ(Trace().size(), trace.size());
}

TEST_F(KestrabaseInfoPestTest, ATargetInAnotherCaseTakesTheGeneralRoutineAndADisabledRowIsOnlyEmptied)
{
    WriteProviderFiles(0x03);
    QFile::remove(Folder() + QStringLiteral("HOST.dbf"));
    // The target's name picks the routine, and there case counts: "Kestrabase_Constit" still names
    // the table for the database, but not the routine that fills in its units.
    Execute(QStringLiteral("UPDATE TableImportMap SET KestrabaseTableName = 'Kestrabase_Constit' WHERE CompanyCode = "
                           "'InfoPest' AND CompanyTableName = 'CONSTIT'"));
    Execute(QStringLiteral("UPDATE TableImportMap SET Enabled = False WHERE CompanyCode = 'InfoPest' AND "
                           "CompanyTableName = 'HOST'"));
    // This row has to go although its map row is disabled and nothing is loaded for it. HOST.dbf
    // was removed, so the test also shows that a disabled row needs no file.
    Execute(QStringLiteral("INSERT INTO Temp_HOST (NAME) VALUES ('Left over')"));
    Execute(QStringLiteral("DELETE FROM VERSION"));
    const QStringList pests = AllRows(QStringLiteral("Kestrabase_PEST"));
    ASSERT_TRUE(Run()) << BoxTexts().join(u'\n').toStdString();
    // The four constituents are loaded as usual, but their unit fields stay null, since the
    // routine that splits a text such as "G/l" did not run.
    EXPECT_ROWS(
        Rows(QStringLiteral("SELECT CONSTITUEN & '|' & Nz(NumeratorUnitID, '~') & '|' & Nz(DenominatorUnitID, "
                            "'~') AS R FROM Kestrabase_CONSTIT WHERE CompanyCode = 'InfoPest' ORDER BY CONSTITUEN")),
        (QStringList{"Chlorpyrifos|~|~", "Cypermethrin|~|~", "Glyphosate|~|~", "Oil|~|~"}));
    // A provider without a version row gains one.
    EXPECT_EQ(Select(QStringLiteral("SELECT VersionDate FROM VERSION WHERE CompanyCode = 'InfoPest'"), {"VersionDate"}),
              QStringList{SysUtils::DateToStr(SysUtils::EncodeDate(2020, 3, 4))});
    EXPECT_ROWS(AllRows(QStringLiteral("Kestrabase_PEST")), pests);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) AS R FROM Temp_HOST")), QStringList{"0"});
}

TEST_F(KestrabaseInfoPestTest, AFailingSavedQueryLeavesTheDatabaseAsItWas)
{
    // Query is the saved query to drop, Step the routine named in the box, Message a part of the
    // box's text and Traced a part of the log.
    struct TCase {
        const char *Query, *Step, *Message, *Traced;
    };
    for (const TCase &c : {
             // Each case's query goes for good: the later ones are filled before the earlier ones.
             TCase{"QryKestrabase_PEST", "FillKestrabaseTables",
                   "InfoPest_FillKestrabaseTables() : Unable to retrieve Field List for Table \"Kestrabase_PEST\"",
                   "TempTableName = Temp_HOST"},
             TCase{"QryKestrabase_REGISTRY", "FillRegistryTable", "QryKestrabase_REGISTRY",
                   "*ERROR* FillRegistryTable() : SQL = INSERT INTO [Kestrabase_REGISTRY]"},
             TCase{"QryKestrabase_PRODUCT", "FillProductTable",
                   "InfoPest_FillProductTable() : Unable to retrieve Field List for Table \"Kestrabase_PRODUCT\"",
                   "QueryName = QryKestrabase_PRODUCT"},
         }) {
        SCOPED_TRACE(c.Query);
        WriteProviderFiles(0x03);
        Recorded.Boxes.clear();
        // Dropped before the snapshot is taken, so that the missing query itself does not count as
        // a change made by the import.
        Execute(QStringLiteral("DROP VIEW %1").arg(QLatin1String(c.Query)));
        const QStringList before = Snapshot();
        EXPECT_FALSE(Run(true));
        EXPECT_ROWS(Snapshot(), before);
        EXPECT_EQ(Integrity(), QStringLiteral("ok"));
        ASSERT_FALSE(Recorded.Boxes.isEmpty());
        const TAppMessageRequest &box = Recorded.Boxes.last();
        EXPECT_EQ(box.Heading, QStringLiteral("Error"));
        EXPECT_TRUE(box.Text.startsWith(QStringLiteral("InfoPest Data Import\n") + QLatin1String(c.Step) +
                                        QStringLiteral("\n\n")))
            << box.Text.toStdString();
        EXPECT_TRUE(box.Text.contains(QLatin1String(c.Message))) << box.Text.toStdString();
        // The log is a file outside the database, so it outlives the undone import and still tells
        // where the run stopped.
        EXPECT_TRUE(Trace().join(u'\n').contains(QLatin1String(c.Traced))) << Trace().join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(BackupFileName(File())));
    }
}

TEST_F(KestrabaseInfoPestTest, EveryIndexIsThereAgainAfterAnImportAndAUniqueOneThatCannotComeBackFailsIt)
{
    // The database's own indexes and the logical names kept for them, of every table.
    const auto indexes = [this] {
        // SQLite keeps no SQL text for the indexes it makes itself for keys. A null there would
        // turn the whole joined line into null, and group_concat leaves nulls out, so ifnull puts
        // an empty text in its place. Sorting makes the list independent of the order in which the
        // indexes were made.
        const QString sql = QStringLiteral(
            "SELECT group_concat(d, char(10)) FROM (SELECT name || ' ' || ifnull(sql, '') AS d FROM \"%1\".sqlite_master "
            "WHERE type = 'index' UNION ALL SELECT TableName || '.' || IndexName || '(' || Fields || ')' || IsUnique "
            "FROM \"%1\".MSysIndexes ORDER BY 1)");
        // The marker stands twice in the text, and one arg call fills both places with the schema
        // name.
        return TEngine::Instance().Scalar(sql.arg(FDb->Schema())).toString().split(u'\n');
    };
    const QStringList before = indexes();
    // Without this check a query that finds nothing would let the later comparisons pass on two
    // empty lists. The 1 at the end is IsUnique: this index allows a constituent once per
    // provider.
    ASSERT_TRUE(before.contains(QStringLiteral("Kestrabase_ACTIVE.CONSTITUEN(CompanyCode;CONSTITUEN)1")))
        << before.join(u'\n').toStdString();
    WriteProviderFiles(0x03);
    ASSERT_TRUE(Run()) << BoxTexts().join(u'\n').toStdString();
    EXPECT_ROWS(indexes(), before);
    // Loaded without its indexes, an active listed twice breaks the unique one when it is made again.
    WriteProviderFiles(0x03);
    // Replaces the good ACTIVE file. Both rows get the key InfoPest and Glyphosate and differ just
    // in their group, "M" and "9", so the unique index on provider and constituent cannot be made.
    Dbf("ACTIVE", {{"CONSTITUEN", 'C', 100, 0}, {"GROUPNAME", 'C', 50, 0}}, {{"Glyphosate", "M"}, {"Glyphosate", "9"}},
        0x03, QDate(2021, 6, 1));
    Recorded.Boxes.clear();
    // Taken after the good import, so the failed one must bring back that import's rows.
    const QStringList rows = Snapshot();
    EXPECT_FALSE(Run());
    EXPECT_ROWS(Snapshot(), rows);
    // The list from before the first import still holds: the undone run leaves the indexes in
    // place as well as the rows.
    EXPECT_ROWS(indexes(), before);
    EXPECT_TRUE(BoxTexts().join(u'\n').contains(QStringLiteral("dbKestrabase.RestoreIndexes()")))
        << BoxTexts().join(u'\n').toStdString();
}

TEST_F(KestrabaseInfoPestTest, AnImportKilledInTheFillPassLeavesTheDatabaseAsItWas)
{
    WriteProviderFiles(0xF5);
    const QStringList before = Snapshot();
    FDb->Close();
    TEngine::Instance().DetachIdle();
    // SQLite's rollback journal lies beside the database under this name and holds the old content
    // of changed pages until the commit.
    const QString journal = File() + QStringLiteral("-journal");
    // The starting limit of 1 GiB (1 << 30) lets the run reach the hook. The hook is set inside
    // the process that gets killed, so it ends there together with the lowered limit, and the
    // later import runs without them.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(1L << 30, [&] {
        // Pages the fill changes go to the journal first: the first one past its size now ends the run.
        BeforeTableHook() = [&journal](const QString &T) {
            // Products and constituents are filled before the registry, as the trace shows, so the
            // kill falls in the middle of the fill.
            if (T != QLatin1String("Kestrabase_REGISTRY"))
                return;
            // Soft and hard limit are one byte above the journal's size. A write past RLIMIT_FSIZE
            // raises SIGXFSZ, which by default ends the process; the limit holds for whatever file
            // the process writes, not for the journal alone.
            const rlimit limit{rlim_t(QFileInfo(journal).size() + 1), rlim_t(QFileInfo(journal).size() + 1)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
        DoImportData_InfoPest({Folder(), QStringLiteral("InfoPest Data Import"), false}, {});
    }));
    // Reopening has to bring the old rows back from what the killed run left on disk.
    FDb->Open();
    EXPECT_EQ(Integrity(), QStringLiteral("ok"));
    EXPECT_ROWS(Snapshot(), before);
    // The next import starts afresh over the backup the killed one left.
    ASSERT_TRUE(Run());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) AS R FROM Kestrabase_PRODUCT WHERE CompanyCode = 'InfoPest'")),
              QStringList{"3"});
    EXPECT_FALSE(QFileInfo::exists(BackupFileName(File())));
}

} // namespace
namespace {

// A product the files give comes in whole or is named as left out, with why: no code, a group the database does not
// keep; one without a constituent row comes in and is named; a constituent row without a code of a product that came
// in is named with its product.
TEST_F(KestrabaseInfoPestTest, AProductLeftOutOrWithoutAnActiveIsNamedWithWhy)
{
    WriteProviderFiles(0xF5, true);
    ASSERT_TRUE(Run()) << BoxTexts().join(u'\n').toStdString();
    // Four products come in, but "Dipper" has REGISTERED false and is missing from this list.
    // "Plain Soap" is in it although it has no active constituent.
    EXPECT_ROWS(Rows(QStringLiteral("SELECT PRODUCT AS R FROM Kestrabase_RegisteredProducts WHERE CompanyCode = "
                                    "'InfoPest' ORDER BY PRODUCT")),
                (QStringList{"Bugaway", "Plain Soap", "Weedout 450"}));
    // The Amitrole row names a product that came in, yet it is not attached to it by name: without
    // a code it is left out.
    EXPECT_ROWS(Rows(QStringLiteral("SELECT CONSTITUEN AS R FROM Kestrabase_CONSTIT WHERE CompanyCode = 'InfoPest' AND "
                                    "PRODUCT = 'Weedout 450'")),
                QStringList{"Glyphosate"});
    EXPECT_EQ(Shown, QStringList{NotesFileName()});
    QFile notes(NotesFileName());
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    // Products without a code come first, then the one with an unknown group, the constituent row
    // without a code and the product without an active. The constituent row of "Zero Code" gets no
    // line of its own, because its product was left out.
    EXPECT_ROWS(QString::fromUtf8(notes.readAll()).split(u'\n', Qt::SkipEmptyParts),
                (QStringList{"Zero Code : left out, the product file gives it no product code (PROD_CODE above 0).",
                             "No Code : left out, the product file gives it no product code (PROD_CODE above 0).",
                             "Fert Plus : left out, its product group \"X\" is not one of the groups the chemical "
                             "database keeps.",
                             "Weedout 450 : its active constituent \"Amitrole\" left out, the constituents file gives "
                             "it no product code (PROD_CODE above 0).",
                             "Plain Soap : imported without an active constituent, the constituents file gives none "
                             "for it."}));
}

} // namespace
