// The Merado provider's data imported through the program itself on a fresh home folder: the browser's "Import
// Merado Data..." opens the maintenance dialog, the folder of the provider's dBase files is chosen and imported;
// the error file is shown in the log viewer (the program's chemical database has no units yet, so no amount is read); the data folder's chemical database then holds the provider's new rows in place of its old ones, the other
// provider's rows unchanged, and the error file lists the constituent whose amount could not be read.

#include "platform/dbf/DbfTable.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <array>
#include <QTemporaryDir>

namespace {

// Joins rows with line breaks into a std::string, so a failed EXPECT_EQ prints plain text instead
// of Qt's containers. The comparison depends on row order, which is why the queries that return
// several products sort them.
std::string J(const QStringList &Rows)
{
    return Rows.join(u'\n').toStdString();
}

// A first start makes the data folder's chemical database; then it holds the registered products given (provider,
// product, registration number, brand).
bool StartedWithProducts(const QString &Home, const std::vector<std::array<const char *, 4>> &Products)
{
    // The browser is only opened and closed here, because the run itself creates the database file
    // that the inserts below need. The 1 matches the single form named in the script.
    if (!ScriptedRunDone(ScriptedJourney(Home, QStringLiteral("ChemicalDatabase1"),
                                         QStringLiteral("KestrabaseMainForm: btnClose"), QString()),
                         1))
        return false;
    const QString copy = Home + QStringLiteral("/Documents/VEK/Kestrabase.mdb");
    // The values go between the SQL quotes exactly as given, so callers must pass names without
    // apostrophes. Each product is stored as registered, and columns not listed, such as CHEMTYPE,
    // stay NULL.
    for (const auto &[code, product, number, brand] : Products) {
        const QString sql = QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, "
                                           "REGISTERED) VALUES ('%1', '%2', '%3', '%4', 1)")
                                .arg(QLatin1String(code), QLatin1String(product), QLatin1String(number),
                                     QLatin1String(brand));
        // A statement that worked returns an empty list. The failure is recorded with ADD_FAILURE
        // and a false result, since gtest's ASSERT macros can't be used in a function that returns
        // a value.
        if (Rows(copy, sql, true) != QStringList()) {
            ADD_FAILURE() << sql.toStdString();
            return false;
        }
    }
    return true;
}

// Folder must end with a slash, because the table name is appended to it directly.
void WriteProviderFiles(const QString &Folder)
{
    // Each field is given as name, dBase type, width and decimals, and each row lists its values
    // in that same field order.
    const auto dbf = [&Folder](const char *Name, const std::vector<DbfTable::TField> &Fields,
                               const std::vector<QVariantList> &Rows) {
        DbfTable::Write(Folder + QLatin1String(Name) + QStringLiteral(".dbf"), Fields, Rows);
    };
    // The table has neither an amount nor a registration number. The test therefore expects a NULL
    // Amount for both constituents, and the number 8801, which only the PRODUCT table below
    // supplies.
    dbf("CONSTIT", {{"PRODUCT", 'C', 40, 0}, {"CONSTITUEN", 'C', 40, 0}},
        {{"VINEGUARD 450", "Glyphosate"}, {"VINEGUARD 450", "Diuron"}});
    // The spelling here differs from what the import should store: "VINEGUARD 450" is expected
    // back as "Vineguard 450" and "agrico" as "Agrico". USES carries two facts in one text: "Group
    // M herbicide" must become CHEMTYPE H and CHEMGROUP1 "Group M".
    dbf("PRODUCT",
        {{"PRODUCT", 'C', 40, 0}, {"NRACODE", 'C', 10, 0}, {"BRAND", 'C', 30, 0}, {"MEASURE", 'C', 10, 0},
         {"USES", 'C', 60, 0}, {"ADVANTAGES", 'C', 120, 0}, {"REGISTERED", 'L', 1, 0}},
        {{"VINEGUARD 450", "8801", "agrico", "L", "Group M herbicide", "450 g/L glyphosate", true}});
    dbf("COMPANY", {{"BRAND", 'C', 30, 0}, {"COMP_NAME", 'C', 35, 0}}, {{"agrico", "Agri Company"}});
    // The product is spelled in mixed case here but in capitals in PRODUCT, and no number is
    // given. The test still expects this row to get 8801, so the two spellings have to be matched.
    dbf("REGISTRY", {{"PESTNAME", 'C', 40, 0}, {"PRODUCT", 'C', 40, 0}, {"STATE", 'C', 3, 0}},
        {{"Ryegrass", "Vineguard 450", "SA"}});
    // The provider's other tables arrive empty.
    for (const char *name : {"HAZARD", "ACTIVE", "MODEDESC", "GROUPS", "PEST", "EFFECT", "WINEWHP", "COUNTRY",
                             "CNTRYRES", "HOSTMRL"})
        dbf(name, {{"CONSTITUEN", 'C', 40, 0}}, {});
}

TEST(ChemicalDatabaseImportJourney, TheBrowsersMeradoImportReplacesTheProvidersRowsFromItsDBaseFiles)
{
    QTemporaryDir home, source;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString copy = data + QStringLiteral("Kestrabase.mdb");
    // One row for each provider: the Merado one has to disappear in the import, while the InfoPest
    // one has to survive it untouched.
    ASSERT_TRUE(StartedWithProducts(home.path(), {{"Merado", "Old Merado Brew", "1", "AgriCo"},
                                                  {"InfoPest", "Fungo", "7000", "AgriCo"}}));
    WriteProviderFiles(source.path() + u'/');

    // Entries are separated by semicolons, each naming a form and then the steps for it. The
    // folder dialog has an entry of its own, which fills in the source folder once btnSelFolder
    // has opened it. The %1 in the screenshot name is not filled in here but passed on as it
    // stands.
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("ChemicalDatabase1"),
        QStringLiteral("KestrabaseMainForm: {Ctrl+Shift+0} ImportData1 btnClose;DataMaint: btnSelFolder grab btnOk;"
                       "dlgBrowseForFolder: fileNameEdit=%1 buttonBox;frmImportLog: Memo1?=diuron grab btnClose")
            .arg(source.path()),
        QStringLiteral("chem-import-%1.png"));
    // The 4 matches the forms in the script: browser, maintenance dialog, folder dialog and log
    // viewer. An ASSERT stops the test here, since the database checks below mean nothing after an
    // incomplete run.
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | Merado Data Import")).size(), 1) << Transcript(run);
    // IFNULL is needed because joining a NULL with || makes the whole row NULL. The InfoPest row
    // ends in "|||" since its last three columns were never set, and the Merado row ends in one
    // "|" because only its UNITID is missing.
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT CompanyCode || '|' || PRODUCT || '|' || BRAND || '|' || IFNULL(CHEMTYPE, '') || "
                                        "'|' || IFNULL(CHEMGROUP1, '') || '|' || IFNULL(UNITID, '') FROM Kestrabase_PRODUCT ORDER BY 1"))), J((QStringList{QStringLiteral("InfoPest|Fungo|AgriCo|||"),
                           QStringLiteral("Merado|Vineguard 450|Agrico|H|Group M|")})))
        << Transcript(run);
    // The "-" stands for a NULL Amount, which keeps a missing amount distinct from an amount of
    // zero.
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT CONSTITUEN || '|' || NRACODE || '|' || IFNULL(Amount, '-') FROM "
                                        "Kestrabase_CONSTIT WHERE CompanyCode = 'Merado' ORDER BY 1"))), J((QStringList{QStringLiteral("Diuron|8801|-"), QStringLiteral("Glyphosate|8801|-")})));
    // The provider's REGISTRY table has no number column, so 8801 can only be there if the import
    // looked it up through the product name.
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT NRACODE FROM Kestrabase_REGISTRY WHERE CompanyCode = 'Merado'"))), J(QStringList{QStringLiteral("8801")}));
    // Both constituents are recorded as unresolved, in lower case, although the constituents table
    // above keeps them as "Diuron" and "Glyphosate".
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT Product || '|' || Constituent FROM KRNUnresolvedActives"))), J(QStringList{QStringLiteral("Vineguard 450|diuron"), QStringLiteral("Vineguard 450|glyphosate")}));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("CRC Merado Chemical Database Import Errors.txt")))
        << Transcript(run);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Kestrabase.old")));
}

// The InfoPest provider's files, as this program defines the set: dealers, products (one without a code, one of a
// group the chemical database does not keep, one no constituent names), actives, constituents, uses, hosts and
// residue limits.
void WriteInfoPestFiles(const QString &Folder)
{
    const auto dbf = [&Folder](const char *Name, const std::vector<DbfTable::TField> &Fields,
                               const std::vector<QVariantList> &Rows) {
        DbfTable::Write(Folder + QLatin1String(Name) + QStringLiteral(".dbf"), Fields, Rows, 0xF5);
    };
    // Two rows share the brand "Cropcare". The test expects a single company row, with the name
    // and phone number of the second one.
    dbf("DEALER", {{"BRAND", 'C', 50, 0}, {"NAME", 'C', 35, 0}, {"PHONE", 'C', 20, 0}},
        {{"Cropcare", "Cropcare", "1800 111"}, {"Cropcare", "Cropcare Australia Pty Ltd", "02 9999 0000"}});
    // Each product covers one case: code 11 is complete, code 0 counts as having no code, code 12
    // has the unknown group X, and code 13 has a valid group S but no row in CONSTIT. Changing a
    // row here also changes the notes text the test compares.
    dbf("PRODUCT",
        {{"PROD_CODE", 'C', 10, 0}, {"PRODUCT", 'C', 100, 0}, {"NRA_NO", 'C', 10, 0}, {"BRAND", 'C', 50, 0},
         {"PRODUCT_GR", 'C', 2, 0}, {"CHEMGROUP1", 'C', 50, 0}, {"REGISTERED", 'L', 1, 0}},
        {{"11", "Mildew Shield", "6601", "Cropcare", "F", "Group Y fungicide", true},
         {"0", "Withdrawn Shield", "6602", "Cropcare", "F", "", true},
         {"12", "Garden Feed", "6603", "Cropcare", "X", "", true},
         {"13", "Plain Wetter", "6604", "Cropcare", "S", "", true}});
    dbf("ACTIVE", {{"CONSTITUEN", 'C', 100, 0}, {"GROUPNAME", 'C', 50, 0}}, {{"Mancozeb", "Y"}});
    dbf("CONSTIT",
        {{"PROD_CODE", 'C', 10, 0}, {"PRODUCT", 'C', 100, 0}, {"NRACODE", 'C', 10, 0}, {"CONSTITUEN", 'C', 100, 0},
         {"SEQUENCE", 'N', 3, 0}, {"AMOUNT", 'N', 10, 2}, {"ACTIVE_UNI", 'C', 20, 0}},
        {{"11", "Mildew Shield", "6601", "Mancozeb", 1, 750.0, "g/kg"}});
    dbf("USAGE",
        {{"PROD_CODE", 'C', 10, 0}, {"PRODUCT", 'C', 100, 0}, {"NRACODE", 'C', 10, 0}, {"PESTNAME", 'C', 100, 0},
         {"STATE", 'C', 3, 0}},
        {{"11", "Mildew Shield", "6601", "Downy Mildew", "SA"}});
    dbf("HOST", {{"NAME", 'C', 100, 0}}, {{"Downy Mildew"}});
    // The limit is text with a leading star. The test expects "*5" to be stored as 5.0, with NRA,
    // the prefix of the column name, as its COUNTRY.
    dbf("RESIDUE", {{"CONSTITUEN", 'C', 100, 0}, {"COMMODITY", 'C', 100, 0}, {"NRA_MRL", 'C', 10, 0}},
        {{"Mancozeb", "Grapes", "*5"}});
}

TEST(ChemicalDatabaseImportJourney, TheBrowsersInfoPestImportReplacesTheProvidersRowsFromItsFiles)
{
    QTemporaryDir home, source;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString copy = data + QStringLiteral("Kestrabase.mdb");
    // The roles are the reverse of the Merado test: here the InfoPest row must be replaced and the
    // Merado row must stay.
    ASSERT_TRUE(StartedWithProducts(home.path(), {{"InfoPest", "Old InfoPest Brew", "1", "Cropcare"},
                                                  {"Merado", "Vineguard 450", "8801", "Agrico"}}));
    WriteInfoPestFiles(source.path() + u'/');

    // QString::arg replaces only the lowest-numbered marker, so the folder goes into %1 while the
    // %20 in "Plain%20Wetter" stays in the script. It stands for the space, which would otherwise
    // separate two steps.
    const TRun run =
        ScriptedJourney(home.path(), QStringLiteral("ChemicalDatabase1"),
                        QStringLiteral("KestrabaseMainForm: {Ctrl+Shift+0} ImportInfoPestChemicalDatabaseFromCD1 "
                                       "btnClose;DataMaint: btnSelFolder grab "
                                       "btnOk;dlgBrowseForFolder: fileNameEdit=%1 buttonBox;"
                                       "frmImportLog: Memo1?=Plain%20Wetter grab btnClose")
                            .arg(source.path()),
                        QStringLiteral("chem-infopest-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 4)) << Transcript(run);
    // The products left out, and the one without an active, are named with why before the completion message.
    QFile notes(data + QStringLiteral("InfoPest Chemical Database Import Notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    // The whole file is compared, so wording, order and line ends all count. The notes follow the
    // order of the product file: code 0, then 12, then 13. The file is opened without text mode,
    // so its line ends are read as they were written.
    EXPECT_EQ(QString::fromUtf8(notes.readAll()).toStdString(),
              "Withdrawn Shield : left out, the product file gives it no product code (PROD_CODE above 0).\n"
              "Garden Feed : left out, its product group \"X\" is not one of the groups the chemical database keeps.\n"
              "Plain Wetter : imported without an active constituent, the constituents file gives none for it.\n");
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | InfoPest Data Import")).size(), 1)
        << Transcript(run);
    // "Withdrawn Shield" and "Garden Feed" must be absent, while "Plain Wetter" is kept with an
    // empty group. The Merado row still has the empty CHEMTYPE and CHEMGROUP1 it was seeded with.
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT CompanyCode || '|' || PRODUCT || '|' || BRAND || '|' || IFNULL(CHEMTYPE, '') || '|' || "
                                        "IFNULL(CHEMGROUP1, '') FROM Kestrabase_PRODUCT ORDER BY 1"))),
              J(QStringList{QStringLiteral("InfoPest|Mildew Shield|Cropcare|F|Group Y"),
                            QStringLiteral("InfoPest|Plain Wetter|Cropcare|S|"),
                            QStringLiteral("Merado|Vineguard 450|Agrico||")}))
        << Transcript(run);
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT BRAND || '|' || COMP_NAME || '|' || PHONE || '|' || ImportCode FROM "
                                        "Kestrabase_COMPANY WHERE CompanyCode = 'InfoPest'"))),
              J(QStringList{QStringLiteral("Cropcare|Cropcare Australia Pty Ltd|02 9999 0000|KRN_Merge")}));
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT CONSTITUEN || '|' || COUNTRY || '|' || MRL FROM Kestrabase_RESLEVEL"))),
              J(QStringList{QStringLiteral("Mancozeb|NRA|5.0")}));
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT PESTNAME || '|' || STATE FROM Kestrabase_REGISTRY WHERE CompanyCode = "
                                        "'InfoPest'"))),
              J(QStringList{QStringLiteral("Downy Mildew|SA")}));
    // The working table has to be emptied but still exist, since the count could not be read from
    // a dropped table.
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT COUNT(*) FROM Temp_PRODUCT"))), J(QStringList{QStringLiteral("0")}));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Kestrabase.old")));
}

} // namespace
