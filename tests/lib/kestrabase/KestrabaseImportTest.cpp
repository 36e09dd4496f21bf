// The provider text rules (units, chemical types, groups, active amounts with their problem lines and the
// unresolved list) and the Merado import from dBase files written here and from a chemical database file: each
// table's row rules, the registration-number copies, the error file, the shipped table map's order, a failure
// half-way leaving the database as it was, and the compaction refused while another program holds the file.

#include "KestrabaseImportFixture.h"

#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseTextRules.h"
#include "lib/ovdata/unMDBUtil.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/Engine.h"
#include "platform/dbf/DbfTable.h"
#include "tests/support/KilledWriter.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Lists of rows compared as text, so that a failure shows them.
std::string J(const QStringList &Rows)
{
    return Rows.join(u'\n').toStdString();
}
// Both arguments are joined into one text, so a row must hold no line break of its own: one row
// with a break inside would equal two rows. A list built in braces needs parentheses around it,
// because the preprocessor splits the arguments at its commas. A number passed instead of a list
// makes that many empty strings, so 8 gives seven line breaks.
#define EXPECT_ROWS(A, B) EXPECT_EQ(QStringList(A).join(u'\n').toStdString(), QStringList(B).join(u'\n').toStdString())

using namespace KestrabaseTextRules;
using namespace KestrabaseImport;

namespace {

// A missing value shows as "~", while a valid but empty string stays empty, so the expected rows
// can tell the two apart.
QString Str(const QVariant &V)
{
    return V.isValid() ? V.toString() : QStringLiteral("~");
}

} // namespace

TEST(KestrabaseTextRules, UsesAndGroupTextsGiveTheirLetterAndGroup)
{
    // With just these two units "l" gives 6, since case does not matter, "L " gives nothing
    // because the blank at its end counts, and "kg" gives nothing because the list lacks it.
    const std::vector<TUnit> units = {{QStringLiteral("g"), 1}, {QStringLiteral("L"), 6}};
    struct TCase {
        TExtractInfoType Type;
        QVariant Field;
        QString Expected;
    };
    const QVariant none;
    for (const TCase &c : {
             // Texts that name two kinds get one letter: the growth regulator goes before the
             // herbicide, the fungicide before the insecticide. "Inorganic fertiliser" contains
             // the words of "Organic fertiliser" and must still give nothing. Group texts keep the
             // spelling they came in, and a group at the very end of the text, as in "Herbicide of
             // Group C", is not taken.
             TCase{eitChemType, QStringLiteral("Plant growth regulator and herbicide"), QStringLiteral("R")},
             TCase{eitChemType, QStringLiteral("Fungicide and insecticide"), QStringLiteral("F")},
             TCase{eitChemType, QStringLiteral("Inorganic fertiliser"), QStringLiteral("~")},
             TCase{eitChemType, QStringLiteral("Organic fertiliser"), QStringLiteral("G")},
             TCase{eitChemType, QStringLiteral("Spray oil"), QStringLiteral("O")},
             TCase{eitChemType, QStringLiteral("  Algicide "), QStringLiteral("H")},
             TCase{eitChemType, QStringLiteral("Ins/ miticide"), QStringLiteral("I")},
             TCase{eitChemType, QStringLiteral("Surfactant"), QStringLiteral("W")},
             TCase{eitChemType, QStringLiteral("Bait"), QStringLiteral("~")},
             TCase{eitChemGroup1, QStringLiteral("Group B herbicide"), QStringLiteral("Group B")},
             TCase{eitChemGroup1, QStringLiteral("GROUP 1A insecticide"), QStringLiteral("GROUP 1A")},
             TCase{eitChemGroup1, QStringLiteral("Group 3 fungicide"), QStringLiteral("~")},
             TCase{eitChemGroup1, QStringLiteral("Herbicide of Group C"), QStringLiteral("~")},
             TCase{eitChemGroup1, QStringLiteral("Fungicide group 11B and group A x"), QStringLiteral("group A")},
             TCase{eitUnitID, QStringLiteral("l"), QStringLiteral("6")},
             TCase{eitUnitID, QStringLiteral("L "), QStringLiteral("~")},
             TCase{eitUnitID, QStringLiteral("kg"), QStringLiteral("~")},
             // A provider table without the column gives nothing.
             TCase{eitUnitID, none, QStringLiteral("~")},
             TCase{eitChemType, none, QStringLiteral("~")},
             TCase{eitChemGroup1, none, QStringLiteral("~")},
         }) {
        SCOPED_TRACE(c.Field.toString().toStdString());
        EXPECT_EQ(Str(ExtractInfoFromField(c.Type, c.Field, units)), c.Expected);
    }
}

// A test writes the provider's files, enters the map rows that pair them with our tables, runs the
// import with the database closed, and compares what the reopened database holds with expected
// rows or with a snapshot taken before.
class KestrabaseImportTest : public KestrabaseImportFixture {
protected:
    // The pair holds the target table first and the provider's table second. The list's order
    // becomes the process order, starting at 1 on each call, so a test that maps twice clears
    // TableImportMap in between.
    void Map(const QList<QPair<QString, QString>> &Rows)
    {
        int order = 0;
        for (const auto &[t, c] : Rows)
            Insert(QStringLiteral("TableImportMap"),
                   {"CompanyCode", "Enabled", "ProcessOrder", "KestrabaseTableName", "CompanyTableName"},
                   {QStringLiteral("Merado"), true, ++order, t, c});
    }
    // Returns what the import returned and opens the database again after a failure too, so that
    // the caller can look at the rows in both cases.
    bool Run(TImportDatabaseType Type = idtMeradoDBase, bool ShowTables = false, QStringList *Labels = nullptr)
    {
        // The import gets a folder and a title but no handle to this database, so the test lets go
        // of its own before the call.
        FDb->Close();
        TImportFeedback feedback;
        feedback.ProgressLabel = [Labels](const QString &T) {
            if (Labels)
                *Labels << T;
        };
        const bool ok = DoImportData_Merado({Type, Folder(), ShowTables, QStringLiteral("Merado Data Import")}, feedback);
        FDb->Open();
        return ok;
    }
    QStringList ErrorFile()
    {
        QFile f(ErrorFileName());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<none>")};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Writes seven small provider tables and maps them. Names are spelled differently from file to
    // file and some rows lack a key value, so that one run meets the row rules; Version sets the
    // variant of the dBase files.
    void WriteMeradoFiles(uchar Version)
    {
        // Both spellings of the first product come out as one name. The row whose product is blank
        // is dropped, so three of the four rows are stored.
        Dbf("CONSTIT", {{"PRODUCT", 'C', 40, 0}, {"CONSTITUEN", 'C', 40, 0}},
            {{" ROUNDUP max ", "Glyphosate"}, {"ROUNDUP MAX", "Simazine"}, {"  ", "Orphan"},
             {"Mildew Gold", "Copper"}},
            Version);
        // One text feeds two outcomes: glyphosate is read as 450 g/L and stored as 450 with units
        // 1 and 6, while simazine stands after a bracket instead of a blank and becomes a problem
        // line. The second product has an empty text, which leaves its constituent without an
        // amount and without a problem line.
        Dbf("PRODUCT",
            {{"PRODUCT", 'C', 40, 0}, {"NRACODE", 'C', 10, 0}, {"BRAND", 'C', 30, 0}, {"MEASURE", 'C', 10, 0},
             {"USES", 'C', 60, 0}, {"ADVANTAGES", 'C', 120, 0}, {"REGISTERED", 'L', 1, 0}},
            {{"ROUNDUP MAX", "4410", "agri co", "L", "Group M herbicide", "450 g/L glyphosate (simazine)", true},
             {"MILDEW GOLD", "7700", "agri co", "kg", "Fungicide", "", true}},
            Version);
        // The notes are taken apart: the phone line stays in NOTES, while the mobile number and
        // the mail address without its angle brackets go to columns of their own. The accents
        // check that letters beyond ASCII come through.
        Dbf("COMPANY", {{"BRAND", 'C', 30, 0}, {"COMP_NAME", 'C', 35, 0}, {"NOTES", 'C', 200, 0}},
            {{"agri co", QStringLiteral("Soci\u00e9t\u00e9 Agri"), QStringLiteral("Phone 02 9999 1111\r\nMobile: 0411 222 333\r\nEmail: <sales@agri.example>")}},
            Version);
        Dbf("EFFECT", {{"CONSTITUEN", 'C', 40, 0}, {"PESTNAME", 'C', 40, 0}},
            {{"glyphosate", "Ryegrass"}, {"glyphosate", " "}, {"", "Oats"}}, Version);
        Dbf("MODEDESC", {{"MODE", 'C', 1, 0}, {"DESCRIPT", 'C', 60, 0}}, {{"A", "Amino acid synthesis"}}, Version);
        Dbf("GROUPS", {{"GROUPNAME", 'C', 20, 0}, {"MODE", 'C', 1, 0}},
            {{"M", "A"}, {"N", "Q"}, {"O", "Q"}, {"P", "q"}}, Version);
        // The row brings no registration number. The expected 4410 has to be copied from the
        // product, whose name is spelled in another case there.
        Dbf("REGISTRY", {{"PESTNAME", 'C', 40, 0}, {"PRODUCT", 'C', 40, 0}, {"STATE", 'C', 3, 0}},
            {{"Ryegrass", "Roundup MAX", "SA"}}, Version);
        // The order matters. Products come after constituents, because reading ADVANTAGES fills in
        // amounts on constituent rows that must exist by then. Groups come after modes, because a
        // mode not found is added as "Unknown". REGISTRY is last, so a failure there comes after
        // the other six tables.
        Map({{QStringLiteral("Kestrabase_CONSTIT"), QStringLiteral("CONSTIT")},
             {QStringLiteral("Kestrabase_PRODUCT"), QStringLiteral("PRODUCT")},
             {QStringLiteral("Kestrabase_COMPANY"), QStringLiteral("COMPANY")},
             {QStringLiteral("Kestrabase_Effect"), QStringLiteral("EFFECT")},
             {QStringLiteral("Kestrabase_MODEDESC"), QStringLiteral("MODEDESC")},
             {QStringLiteral("Kestrabase_Groups"), QStringLiteral("GROUPS")},
             {QStringLiteral("Kestrabase_REGISTRY"), QStringLiteral("REGISTRY")}});
    }
    QStringList InfoPestRows()
    {
        QStringList all;
        // The registration-number copies run over both providers: those two tables are left out here.
        for (const char *t : {"Kestrabase_PRODUCT", "Kestrabase_COMPANY", "Kestrabase_Groups", "Kestrabase_MODEDESC",
                              "Kestrabase_Effect"})
            all << AllRows(QLatin1String(t), QStringLiteral("WHERE CompanyCode = 'InfoPest'"));
        return all;
    }
};

// The same products go through the rules twice. On the first pass a pair with a problem keeps null
// amounts and is entered in KRNUnresolvedActives. On the second the pair is found there without
// values of its own, and what was derived before the problem is stored, with 0 for the rest.
TEST_F(KestrabaseImportTest, ActiveAmountsAreDerivedOrListedOnceAsUnresolved)
{
    struct TCase {
        const char *Product, *Constituent, *Advantages;
        // Amount|Numerator|Denominator after the first import, and after the second (the pair listed by then
        // resolves with what had been derived before the problem).
        const char *First, *Second;
        const char *Problem; // the error line's message, or "" for none
    };
    // The text sought is an amount, a unit, a slash, a unit, a blank and the constituent; P3 to
    // P10 each spoil one part of it. The denominator is looked up before the numerator: P8 stops
    // at "ha" and keeps 0 for both units although "g" is known, while P9 has resolved "L" to 6
    // before it stops at "oz". In P10 an amount of 0 counts as none.
    const TCase cases[] = {
        {"P1", "Glyphosate", "Contains 450 g/L glyphosate as the salt", "450|1|6", "450|1|6", ""},
        {"P2", "simazine", "5 g/l simazine", "5|1|6", "5|1|6", ""},
        {"P3", "diuron", "450 g/L glyphosate", "~|~|~", "0|0|0", "Constituent does not exist in Advantages Field"},
        {"P4", "diuron", "500 g/L (diuron)", "~|~|~", "0|0|0", "Constituent found but previous char not a space."},
        {"P5", "diuron", "500 g diuron", "~|~|~", "0|0|0", "Numerator unit not found."},
        {"P6", "diuron", "500 g/ diuron", "~|~|~", "0|0|0", "Denominator unit not found."},
        {"P7", "diuron", "g/L diuron", "~|~|~", "0|0|0", "Amount not found."},
        {"P8", "diuron", "500 g/ha diuron", "~|~|~", "500|0|0", "Denominator Unit not found in Units List."},
        {"P9", "diuron", "500 oz/L diuron", "~|~|~", "500|0|6", "Numerator Unit not found in Units List."},
        {"P10", "diuron", "0 g/L diuron", "~|~|~", "0|0|0", "Amount not found."},
        {"P11", "", "500 g/L diuron", "~|~|~", "~|~|~", "No Constituent found"},
    };
    for (const TCase &c : cases)
        Insert(QStringLiteral("Kestrabase_CONSTIT"), {"CompanyCode", "PRODUCT", "CONSTITUEN"},
               {QStringLiteral("Merado"), QString::fromUtf8(c.Product), QString::fromUtf8(c.Constituent)});
    for (int pass = 0; pass < 2; ++pass) {
        // A new object for each pass starts with an empty error list, so the count of 9 holds for
        // one pass and not for both together.
        TActiveRules rules(*FDb, QStringLiteral("Merado"));
        // The constituents are loaded first, as the rules look for their names in the product's
        // text. The call for a product returns true for the problem cases as well; a problem shows
        // in Errors, not in the result.
        rules.LoadConstituents();
        for (const TCase &c : cases)
            EXPECT_TRUE(rules.ExtractProductActives(QString::fromUtf8(c.Product), QString::fromUtf8(c.Advantages)));
        // One line per problem on each pass.
        EXPECT_EQ(rules.Errors.size(), 9);
        // Eleven cases less P1 and P2, which resolve, make nine lines. One match per problem case
        // accounts for all nine, so no line is left that could belong to P1 or P2.
        for (const TCase &c : cases) {
            SCOPED_TRACE(std::string(c.Product) + " pass " + std::to_string(pass));
            EXPECT_ROWS(Select(QStringLiteral("SELECT Amount, NumeratorUnitID, DenominatorUnitID FROM Kestrabase_CONSTIT "
                                            "WHERE PRODUCT = '%1'").arg(QLatin1String(c.Product)),
                             {QStringLiteral("Amount"), QStringLiteral("NumeratorUnitID"), QStringLiteral("DenominatorUnitID")}),
                      QStringList{QString::fromUtf8(pass == 0 ? c.First : c.Second)});
            const QString suffix = QStringLiteral(" - ") + QString::fromUtf8(c.Problem);
            EXPECT_EQ(std::count_if(rules.Errors.begin(), rules.Errors.end(),
                                    [&](const QString &l) {
                                        // The quote and comma after the name keep "P1" from
                                        // matching the lines of P10 and P11. For a case without a
                                        // problem nothing is counted.
                                        return *c.Problem && l.startsWith(QStringLiteral("Product : \"%1\",").arg(QLatin1String(c.Product))) &&
                                               l.endsWith(suffix);
                                    }),
                      *c.Problem ? 1 : 0);
        }
    }
    // The pairs go in once over both passes; the empty constituent not at all.
    EXPECT_ROWS(Select(QStringLiteral("SELECT Product, Constituent, CompanyCode FROM KRNUnresolvedActives ORDER BY Product"),
                     {QStringLiteral("Product"), QStringLiteral("Constituent"), QStringLiteral("CompanyCode")})
                  .size(),
              8);
    // The line's layout, with what had been found before the problem.
    TActiveRules rules(*FDb, QStringLiteral("Merado"));
    rules.LoadConstituents();
    // The line shows the text and the constituent in lower case, so "HA" and "Diuron" are expected
    // as "ha" and "diuron". The pair is in the unresolved list by now and still gets its line.
    rules.ExtractProductActives(QStringLiteral("P8"), QStringLiteral("500 g/HA Diuron"));
    EXPECT_ROWS(rules.Errors, QStringList{QStringLiteral(
                                "Product : \"P8\", Advantage : \"500 g/ha diuron\", Constituent : \"diuron\", "
                                "Denominator : \"ha\", Numerator : \"g\", Amount : 500, Denominator UnitID : 0, "
                                "Numerator UnitID : 0 - Denominator Unit not found in Units List.")});
}

// Both constituents fail in the text: no amount stands before diuron, and copper has the unknown
// unit "ha". The rows in KRNUnresolvedActives decide what is stored for them.
TEST_F(KestrabaseImportTest, TheMaintainersValuesResolveAListedActive)
{
    Insert(QStringLiteral("Kestrabase_CONSTIT"), {"CompanyCode", "PRODUCT", "CONSTITUEN"},
           {QStringLiteral("Merado"), QStringLiteral("Mix"), QStringLiteral("Diuron")});
    Insert(QStringLiteral("Kestrabase_CONSTIT"), {"CompanyCode", "PRODUCT", "CONSTITUEN"},
           {QStringLiteral("Merado"), QStringLiteral("Mix"), QStringLiteral("Copper")});
    // Listed as "MIX" and "diuron" but stored as "Mix" and "Diuron": the pair is found without
    // regard to case. The amount above 0 is taken together with unit 4, and the denominator left
    // null is stored as 0.
    Insert(QStringLiteral("KRNUnresolvedActives"), {"CompanyCode", "Product", "Constituent", "Amount", "NumeratorUnitID"},
           {QStringLiteral("Merado"), QStringLiteral("MIX"), QStringLiteral("diuron"), 250.0, 4});
    // Found with amount 0 and no units: what was derived before the problem stands.
    Insert(QStringLiteral("KRNUnresolvedActives"), {"CompanyCode", "Product", "Constituent", "Amount"},
           {QStringLiteral("Merado"), QStringLiteral("Mix"), QStringLiteral("copper"), 0.0});
    TActiveRules rules(*FDb, QStringLiteral("Merado"));
    rules.LoadConstituents();
    // For copper the rules get as far as 500 before "ha" fails, so the listed 0 gives way to 500
    // with both units 0.
    rules.ExtractProductActives(QStringLiteral("Mix"), QStringLiteral("Diuron 500 g/ha copper"));
    EXPECT_ROWS(Select(QStringLiteral("SELECT CONSTITUEN, Amount, NumeratorUnitID, DenominatorUnitID FROM Kestrabase_CONSTIT "
                                    "WHERE PRODUCT = 'Mix' ORDER BY CONSTITUEN"),
                     {QStringLiteral("CONSTITUEN"), QStringLiteral("Amount"), QStringLiteral("NumeratorUnitID"),
                      QStringLiteral("DenominatorUnitID")}),
              (QStringList{QStringLiteral("Copper|500|0|0"), QStringLiteral("Diuron|250|4|0")}));
    // A value from the list does not silence the problem line: both constituents are reported
    // although both rows were filled.
    EXPECT_EQ(rules.Errors.size(), 2);
}

// The loads run one prepared insert over all the rows of a table: each row stands alone, so a null or a missing
// value after a row that had one stores null, and a value is stored as its column's type.
TEST_F(KestrabaseImportTest, OnePreparedInsertStoresEachRowAsItsOwn)
{
    {
        // The types decide how a value is stored, so the text "14" goes into the integer column as
        // a number. The inner block ends the insert before the table is read.
        TTableInsert insert(*FDb, QStringLiteral("TableImportMap"),
                            {QStringLiteral("CompanyCode"), QStringLiteral("Enabled"), QStringLiteral("ProcessOrder"),
                             QStringLiteral("KestrabaseTableName")},
                            {ftString, ftBoolean, ftInteger, ftString});
        // QVariant() and a value missing at the end, as in the third row, store null. QString()
        // makes a valid variant and stores an empty text, so the fourth row ends with nothing
        // after the last bar and not with "~".
        for (const QVariantList &row : {QVariantList{QStringLiteral("Test"), true, 11, QStringLiteral("A")},
                                        QVariantList{QStringLiteral("Test"), QVariant(), 12, QVariant()},
                                        QVariantList{QStringLiteral("Test"), false, 13},
                                        QVariantList{QStringLiteral("Test"), true, QStringLiteral("14"), QString()}})
            insert.Insert(row);
    }
    EXPECT_ROWS(Select(QStringLiteral("SELECT CompanyCode, Enabled, ProcessOrder, KestrabaseTableName FROM TableImportMap "
                                    "WHERE CompanyCode = 'Test' ORDER BY ProcessOrder"),
                     {QStringLiteral("CompanyCode"), QStringLiteral("Enabled"), QStringLiteral("ProcessOrder"),
                      QStringLiteral("KestrabaseTableName")}),
              (QStringList{QStringLiteral("Test|True|11|A"), QStringLiteral("Test|~|12|~"),
                           QStringLiteral("Test|False|13|~"), QStringLiteral("Test|True|14|")}));
    // Filtering on Enabled checks the stored value and not just its display: the null of 12 and
    // the False of 13 drop out, leaving 11 and 14.
    EXPECT_ROWS(Select(QStringLiteral("SELECT ProcessOrder FROM TableImportMap WHERE CompanyCode = 'Test' AND Enabled = True "
                                    "ORDER BY ProcessOrder"),
                     {QStringLiteral("ProcessOrder")}),
              (QStringList{QStringLiteral("11"), QStringLiteral("14")}));
}

// The second round imports over the rows of the first, so it also shows that the provider's old
// rows are replaced and not doubled.
TEST_F(KestrabaseImportTest, AMeradoImportFromDBaseFilesFollowsEachTablesRules)
{
    for (uchar version : {uchar(0x03), uchar(0xF5)}) {
        SCOPED_TRACE(int(version));
        Shown.clear();
        WriteMeradoFiles(version);
        const QStringList infoPest = InfoPestRows();
        QStringList labels;
        ASSERT_TRUE(Run(idtMeradoDBase, true, &labels)) << BoxTexts().join(u'\n').toStdString();
        EXPECT_TRUE(labels.contains(QStringLiteral("Kestrabase_CONSTIT / CONSTIT")));
        // The constituents file has no registration numbers; 4410 and 7700 are copied from the
        // products of the same name. Amount and units stand just on the row whose text was
        // resolved.
        EXPECT_ROWS(Select(QStringLiteral("SELECT PRODUCT, CONSTITUEN, NRACODE, Amount, NumeratorUnitID, DenominatorUnitID "
                                        "FROM Kestrabase_CONSTIT WHERE CompanyCode = 'Merado' ORDER BY CONSTITUEN"),
                         {QStringLiteral("PRODUCT"), QStringLiteral("CONSTITUEN"), QStringLiteral("NRACODE"),
                          QStringLiteral("Amount"), QStringLiteral("NumeratorUnitID"), QStringLiteral("DenominatorUnitID")}),
                  (QStringList{QStringLiteral("Mildew Gold|Copper|7700|~|~|~"),
                               QStringLiteral("Roundup MAX|Glyphosate|4410|450|1|6"),
                               QStringLiteral("Roundup MAX|Simazine|4410|~|~|~")}));
        // MEASURE "L" and "kg" become units 6 and 4. "Group M herbicide" gives both the type H and
        // the group, "Fungicide" the type F and no group.
        EXPECT_ROWS(Select(QStringLiteral("SELECT PRODUCT, BRAND, UNITID, CHEMTYPE, CHEMGROUP1, INDUSTRYTYPE FROM "
                                        "Kestrabase_PRODUCT WHERE CompanyCode = 'Merado' ORDER BY PRODUCT"),
                         {QStringLiteral("PRODUCT"), QStringLiteral("BRAND"), QStringLiteral("UNITID"),
                          QStringLiteral("CHEMTYPE"), QStringLiteral("CHEMGROUP1"), QStringLiteral("INDUSTRYTYPE")}),
                  (QStringList{QStringLiteral("Mildew Gold|Agri Co.|4|F|~|V"),
                               QStringLiteral("Roundup MAX|Agri Co.|6|H|Group M|V")}));
        EXPECT_ROWS(Select(QStringLiteral("SELECT BRAND, COMP_NAME, NOTES, Mobile, Email FROM Kestrabase_COMPANY WHERE CompanyCode = 'Merado'"),
                         {QStringLiteral("BRAND"), QStringLiteral("COMP_NAME"), QStringLiteral("NOTES"), QStringLiteral("Mobile"), QStringLiteral("Email")}),
                  QStringList{QStringLiteral("Agri Co.|Soci\u00e9t\u00e9 Agri|Phone 02 9999 1111|0411 222 333|sales@agri.example")});
        EXPECT_ROWS(Select(QStringLiteral("SELECT CONSTITUEN, PestName FROM Kestrabase_Effect WHERE CompanyCode = 'Merado'"),
                         {QStringLiteral("CONSTITUEN"), QStringLiteral("PestName")}),
                  QStringList{QStringLiteral("glyphosate|Ryegrass")});
        // "Q" is added once, "q" (another case) once more; "A" was imported with the modes.
        EXPECT_ROWS(Select(QStringLiteral("SELECT MODE, DESCRIPT, INFO FROM Kestrabase_MODEDESC WHERE CompanyCode = 'Merado' "
                                        "ORDER BY DESCRIPT, MODE"),
                         {QStringLiteral("MODE"), QStringLiteral("DESCRIPT"), QStringLiteral("INFO")}),
                  (QStringList{QStringLiteral("A|Amino acid synthesis|~"), QStringLiteral("Q|Unknown|Unknown"),
                               QStringLiteral("q|Unknown|Unknown")}));
        EXPECT_ROWS(Select(QStringLiteral("SELECT NRACODE FROM Kestrabase_REGISTRY WHERE CompanyCode = 'Merado'"),
                         {QStringLiteral("NRACODE")}),
                  QStringList{QStringLiteral("4410")});
        EXPECT_ROWS(InfoPestRows(), infoPest);
        // Simazine is bracketed in the text: one line, sorted file, shown.
        const QStringList lines = ErrorFile();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - Constituent found but previous char not a space.")));
        EXPECT_EQ(Shown, QStringList{ErrorFileName()});
        EXPECT_EQ(Integrity(), QStringLiteral("ok"));
        // The indexes came back.
        EXPECT_FALSE(Select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), {QStringLiteral("name")}).isEmpty());
        // The next variant starts from the same lists (a listed pair would resolve the bracketed simazine).
        Execute(QStringLiteral("DELETE FROM TableImportMap"));
        Execute(QStringLiteral("DELETE FROM KRNUnresolvedActives"));
    }
}

TEST_F(KestrabaseImportTest, AMapWithoutRowsCopiesTheNumbersAndWritesAnEmptyFile)
{
    Insert(QStringLiteral("Kestrabase_CONSTIT"), {"CompanyCode", "PRODUCT", "CONSTITUEN"},
           {QStringLiteral("Merado"), QStringLiteral("Mildew Stop"), QStringLiteral("Mancozeb")});
    ASSERT_TRUE(Run());
    EXPECT_ROWS(ErrorFile(), QStringList());
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_ROWS(Select(QStringLiteral("SELECT NRACODE FROM Kestrabase_CONSTIT WHERE CompanyCode = 'Merado' AND PRODUCT = 'Mildew Stop'"),
                     {QStringLiteral("NRACODE")}),
              QStringList{QStringLiteral("6000")});
}

// Two failures are measured against one snapshot: the first in a table within the map, the second
// just before the last table, when the others had been handled.
TEST_F(KestrabaseImportTest, AFailureHalfWayLeavesTheDatabaseAsItWas)
{
    WriteMeradoFiles(0x03);
    // A damaged file: its header counts more records than it holds.
    QFile f(Folder() + QStringLiteral("GROUPS.dbf"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Bytes 4 to 7 of a dBase header hold the number of records, lowest byte first. With four
    // records, 0x7F at offset 5 makes the count 4 + 127 * 256 = 32516, far beyond the rows in the
    // file.
    f.seek(5);
    f.write(QByteArray(1, char(0x7F)));
    f.close();
    const QStringList before = Snapshot();
    EXPECT_FALSE(Run());
    EXPECT_ROWS(Snapshot(), before);
    EXPECT_EQ(Integrity(), QStringLiteral("ok"));
    ASSERT_FALSE(Recorded.Boxes.isEmpty());
    const QString box = Recorded.Boxes.last().Text;
    EXPECT_TRUE(box.startsWith(QStringLiteral("Merado Data Import\n\nTable : Kestrabase_Groups (GROUPS)\n\nLine : 0\n\n")))
        << box.toStdString();
    // The backup made for the import must be gone after an orderly failure; a killed import is the
    // case that leaves one behind.
    EXPECT_FALSE(QFileInfo::exists(BackupFileName(File())));

    // A table failing after others were written: the same.
    Dbf("GROUPS", {{"GROUPNAME", 'C', 20, 0}, {"MODE", 'C', 1, 0}}, {{"M", "A"}});
    // The hook gets the target's name before that table is loaded, so the exception falls between
    // two tables and no file needs to be damaged for it.
    BeforeTableHook() = [](const QString &T) {
        if (T == QLatin1String("Kestrabase_REGISTRY"))
            throw Exception(QStringLiteral("Injected"));
    };
    EXPECT_FALSE(Run());
    EXPECT_ROWS(Snapshot(), before);
    EXPECT_TRUE(BoxTexts().join(u'\n').contains(QStringLiteral("Table : Kestrabase_REGISTRY (REGISTRY)\n\nLine : 0\n\nInjected")))
        << BoxTexts().join(u'\n').toStdString();
}

TEST_F(KestrabaseImportTest, AUniqueIndexThatCannotComeBackFailsTheImport)
{
    // Loaded without indexes, two hazards of one schedule break the unique index when it is made again.
    Dbf("HAZARD", {{"SCHEDULE", 'C', 2, 0}, {"LEVEL", 'C', 20, 0}}, {{"S5", "Caution"}, {"S5", "Again"}});
    Map({{QStringLiteral("Kestrabase_HAZARD"), QStringLiteral("HAZARD")}});
    const QStringList before = Snapshot();
    EXPECT_FALSE(Run());
    EXPECT_ROWS(Snapshot(), before);
    EXPECT_TRUE(BoxTexts().join(u'\n').contains(QStringLiteral("dbKestrabase.RestoreIndexes()"))) << J(BoxTexts());
    EXPECT_EQ(std::count_if(Recorded.Boxes.begin(), Recorded.Boxes.end(),
                            [](const TAppMessageRequest &B) { return B.Text.contains(QStringLiteral("Process Complete")); }),
              0);
}

// The process ends in the middle of a write and runs no clean-up of its own, so the old state has
// to come back from what lies on disk.
TEST_F(KestrabaseImportTest, AnImportKilledHalfWayLeavesTheDatabaseAsItWas)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QStringLiteral("PRODUCT NUMBER %1 OF THE PROVIDER'S LIST").arg(i), QStringLiteral("Uses")});
    Dbf("PRODUCT", {{"PRODUCT", 'C', 60, 0}, {"USES", 'C', 60, 0}}, rows);
    Map({{QStringLiteral("Kestrabase_PRODUCT"), QStringLiteral("PRODUCT")}});
    const QStringList before = Snapshot();
    FDb->Close();
    TEngine::Instance().DetachIdle();
    // The backup copy fits; the provider's new rows need pages past the limit.
    const long limit = long(QFileInfo(File()).size()) + 16384;
    // The import dies and the test goes on, so the call runs in a process of its own. An import
    // that finished within the limit would fail this check.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(limit, [this] {
        DoImportData_Merado({idtMeradoDBase, Folder(), false, QStringLiteral("Merado Data Import")}, {});
    }));
    // Nothing is restored by hand here: opening the file has to be enough to get the old rows
    // back.
    FDb->Open();
    EXPECT_EQ(Integrity(), QStringLiteral("ok"));
    EXPECT_ROWS(Snapshot(), before);
    // The next import starts afresh over the backup the killed one left.
    ASSERT_TRUE(Run());
    EXPECT_EQ(Select(QStringLiteral("SELECT PRODUCT FROM Kestrabase_PRODUCT WHERE CompanyCode = 'Merado'"), {}).size(), 3000);
    EXPECT_FALSE(QFileInfo::exists(BackupFileName(File())));
}

TEST_F(KestrabaseImportTest, AChemicalDatabaseFileIsReadAsTheAccessSource)
{
    const QString source = Folder() + QStringLiteral("Kestrabase.mdb");
    {
        QFile bad(source);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("Standard Jet DB, not ours");
    }
    Map({{QStringLiteral("Kestrabase_PEST"), QStringLiteral("PEST")}});
    const QStringList before = Snapshot();
    EXPECT_FALSE(Run(idtMeradoAccess));
    EXPECT_ROWS(Snapshot(), before);
    EXPECT_TRUE(BoxTexts().join(u'\n').contains(QStringLiteral("is not a database this system can read.")));

    QFile::remove(source);
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), source);
    {
        TovDatabase other(ovData::ovSession());
        other.SetDatabaseName(QStringLiteral("OtherKestrabase"));
        other.Params().Add(QStringLiteral("PATH=") + source);
        other.Open();
        // One row for each provider. The Merado import takes its own and leaves "Not Taken", which
        // must be missing from the result.
        for (const char *sql : {"INSERT INTO Kestrabase_PEST (CompanyCode, PESTNAME) VALUES ('Merado', 'Mealybug')",
                                "INSERT INTO Kestrabase_PEST (CompanyCode, PESTNAME) VALUES ('InfoPest', 'Not Taken')"})
            other.Execute(QLatin1String(sql));
        other.Close();
    }
    TEngine::Instance().DetachIdle();
    ASSERT_TRUE(Run(idtMeradoAccess)) << BoxTexts().join(u'\n').toStdString();
    EXPECT_ROWS(Select(QStringLiteral("SELECT CompanyCode, PESTNAME FROM Kestrabase_PEST ORDER BY CompanyCode, PESTNAME"),
                     {QStringLiteral("CompanyCode"), QStringLiteral("PESTNAME")}),
              (QStringList{QStringLiteral("InfoPest|Annual Ryegrass"), QStringLiteral("InfoPest|Downy Mildew"),
                           QStringLiteral("InfoPest|Wild Oats"), QStringLiteral("Merado|Mealybug")}));
}

TEST_F(KestrabaseImportTest, TheShippedMapPlacesConstituentsAndModesFirst)
{
    ASSERT_TRUE(ovXMLDB::XMLtoDB(TestSupport::SourcePath(QStringLiteral("resources/templates/KestrabaseImportMap.xml")),
                                 QStringLiteral("KestrabaseSeed"), nullptr, {}, {}, dbOlvenmar, {}, {}));
    QStringList order;
    // The rows come back in the order in which the import works through them, so positions in this
    // list can be compared. Names go to upper case because the map may spell the tables in mixed
    // case.
    for (const TMapRow &row : ReadImportMap(*FDb, QStringLiteral("Merado"))) {
        order << row.KestrabaseTableName.toUpper();
        // Every table is ours and has the provider's column.
        EXPECT_NO_THROW(Select(QStringLiteral("SELECT TOP 1 CompanyCode FROM [%1]").arg(row.KestrabaseTableName), {}))
            << row.KestrabaseTableName.toStdString();
    }
    ASSERT_GE(order.size(), 10);
    // Products fill in amounts on constituent rows, and groups add a mode that is not there yet,
    // so both orders are needed for a right result.
    EXPECT_LT(order.indexOf(QStringLiteral("KESTRABASE_CONSTIT")), order.indexOf(QStringLiteral("KESTRABASE_PRODUCT")));
    EXPECT_LT(order.indexOf(QStringLiteral("KESTRABASE_MODEDESC")), order.indexOf(QStringLiteral("KESTRABASE_GROUPS")));
    // indexOf gives -1 for a missing name, which would pass the comparison with the products as
    // the smaller number.
    EXPECT_GE(order.indexOf(QStringLiteral("KESTRABASE_CONSTIT")), 0);
}

TEST_F(KestrabaseImportTest, CompactionIsRefusedSilentlyWhileAnotherProgramHoldsTheFile)
{
    FDb->Close();
    TEngine::Instance().DetachIdle();
    // A flock belongs to the opened file and not to the process, so a second descriptor on the
    // engine's lock file acts like another program's. The shared kind taken here is enough to
    // refuse the compaction.
    const int fd = ::open(QFile::encodeName(TEngine::LockFileName(File())).constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_FALSE(CompactKestrabase());
    EXPECT_TRUE(Recorded.Boxes.isEmpty());
    // The compaction itself refuses a file another program holds, not only one this program has open.
    EXPECT_NE(TestSupport::MessageOf([this] { TMDBUtil().CompactDB(File()); }).indexOf(QStringLiteral("in use by another program")), -1);
    ::close(fd);
    // With the descriptor closed the lock is gone and the compaction runs. The first callback
    // reads the progress caption and the second sets it, so the old caption is expected back at
    // the end.
    QString caption = QStringLiteral("Overall Progress :");
    QStringList shown;
    EXPECT_TRUE(CompactKestrabase([&] { return caption; }, [&](const QString &T) { shown << T; }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Compacting Data :"), caption}));
    FDb->Open();
    EXPECT_EQ(Integrity(), QStringLiteral("ok"));
    EXPECT_ROWS(Select(QStringLiteral("SELECT PRODUCT FROM Kestrabase_PRODUCT WHERE NRACODE = '7000'"), {QStringLiteral("PRODUCT")}),
              QStringList{QStringLiteral("Fungo")});
}

TEST_F(KestrabaseImportTest, AnOlderFileGainsTheShippedMapRowsOnceAndKeepsTheRowsItHas)
{
    // The shipped file beside the program, with the map rows.
    const QString shipped = FDir.filePath(QStringLiteral("Shipped.mdb"));
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), shipped);
    {
        TovDatabase db(ovData::ovSession());
        db.SetDatabaseName(QStringLiteral("KestrabaseShipped"));
        db.Params().Add(QStringLiteral("PATH=") + shipped);
        db.Open();
        ASSERT_TRUE(ovXMLDB::XMLtoDB(TestSupport::SourcePath(QStringLiteral("resources/templates/KestrabaseImportMap.xml")),
                                     QStringLiteral("KestrabaseShipped"), nullptr, {}, {}, dbOlvenmar, {}, {}));
        db.Close();
    }
    // The user switched one table off and named its source differently (target spelled in capitals).
    Insert(QStringLiteral("TableImportMap"),
           {QStringLiteral("CompanyCode"), QStringLiteral("Enabled"), QStringLiteral("ProcessOrder"),
            QStringLiteral("KestrabaseTableName"), QStringLiteral("CompanyTableName")},
           {QStringLiteral("merado"), false, 5, QStringLiteral("KESTRABASE_PEST"), QStringLiteral("MYPEST")});
    const QStringList cols{QStringLiteral("CompanyCode"), QStringLiteral("KestrabaseTableName"),
                           QStringLiteral("CompanyTableName"), QStringLiteral("Enabled")};
    const QString all = QStringLiteral("SELECT CompanyCode, KestrabaseTableName, CompanyTableName, Enabled FROM "
                                       "TableImportMap ORDER BY ProcessOrder, KestrabaseTableName");
    // Counted in a lambda run on the spot, so that this connection to the shipped file is gone
    // before SeedImportMap reads the file. Taking the count from the file keeps the test
    // independent of the template's length.
    const QStringList shippedRows = [&] {
        TovDatabase db(ovData::ovSession());
        db.SetDatabaseName(QStringLiteral("KestrabaseShipped"));
        db.Params().Add(QStringLiteral("PATH=") + shipped);
        db.SetReadOnly(true);
        db.Open();
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KestrabaseShipped"));
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM TableImportMap"));
        q.Open();
        return QStringList{q.Field(0)->AsString()};
    }();
    const int count = shippedRows.constFirst().toInt();
    ASSERT_GE(count, 10);
    // The shipped row for PEST has its match in the user's row, found without regard to case and
    // in spite of the other source name, and is not added. With 20 shipped rows 19 would come in,
    // and the second call finds nothing left to add.
    EXPECT_EQ(dbKestrabase::SeedImportMap(*FDb, shipped), count - 1);
    EXPECT_EQ(dbKestrabase::SeedImportMap(*FDb, shipped), 0);
    // The same file is never its own source.
    EXPECT_EQ(dbKestrabase::SeedImportMap(*FDb, File()), 0);
    // A missing shipped file is no failure: the map stays as it is and the result is 0.
    EXPECT_EQ(dbKestrabase::SeedImportMap(*FDb, FDir.filePath(QStringLiteral("missing.mdb"))), 0);
    const QStringList rows = Select(all, cols);
    EXPECT_EQ(rows.size(), count);
    EXPECT_EQ(rows.constFirst().toStdString(), "merado|KESTRABASE_PEST|MYPEST|False");
    // The seeded map drives the import: its enabled rows are read back, the user's disabled one is not.
    const std::vector<TMapRow> map = ReadImportMap(*FDb, QStringLiteral("Merado"));
    // With false as the third argument the disabled rows are read too. The user's PEST row is the
    // one disabled row of Merado, hence the difference of 1.
    const int merado = int(ReadImportMap(*FDb, QStringLiteral("Merado"), false).size());
    EXPECT_EQ(int(map.size()), merado - 1);
    EXPECT_EQ(merado + int(ReadImportMap(*FDb, QStringLiteral("InfoPest"), false).size()), count);
    for (const TMapRow &row : map)
        EXPECT_NE(row.KestrabaseTableName.toUpper(), QStringLiteral("KESTRABASE_PEST"));
}
