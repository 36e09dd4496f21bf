// The Merado provider's data imported through the program itself on a fresh home folder: the browser's "Import
// Merado Data..." opens the maintenance dialog, the folder of the provider's dBase files is chosen and imported;
// the error file is shown in the log viewer (the program's chemical database has no units yet, so no amount is read); the data folder's chemical database then holds the provider's new rows in place of its old ones, the other
// provider's rows unchanged, and the error file lists the constituent whose amount could not be read.

#include "platform/dbf/DbfTable.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

std::string J(const QStringList &Rows)
{
    return Rows.join(u'\n').toStdString();
}

void WriteProviderFiles(const QString &Folder)
{
    const auto dbf = [&Folder](const char *Name, const std::vector<DbfTable::TField> &Fields,
                               const std::vector<QVariantList> &Rows) {
        DbfTable::Write(Folder + QLatin1String(Name) + QStringLiteral(".dbf"), Fields, Rows);
    };
    dbf("CONSTIT", {{"PRODUCT", 'C', 40, 0}, {"CONSTITUEN", 'C', 40, 0}},
        {{"VINEGUARD 450", "Glyphosate"}, {"VINEGUARD 450", "Diuron"}});
    dbf("PRODUCT",
        {{"PRODUCT", 'C', 40, 0}, {"NRACODE", 'C', 10, 0}, {"BRAND", 'C', 30, 0}, {"MEASURE", 'C', 10, 0},
         {"USES", 'C', 60, 0}, {"ADVANTAGES", 'C', 120, 0}, {"REGISTERED", 'L', 1, 0}},
        {{"VINEGUARD 450", "8801", "agrico", "L", "Group M herbicide", "450 g/L glyphosate", true}});
    dbf("COMPANY", {{"BRAND", 'C', 30, 0}, {"COMP_NAME", 'C', 35, 0}}, {{"agrico", "Agri Company"}});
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
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(home.path(), QStringLiteral("ChemicalDatabase1"),
                                                QStringLiteral("KestrabaseMainForm: btnClose"), QString()),
                                1));
    const QString copy = data + QStringLiteral("Kestrabase.mdb");
    for (const QString &sql :
         {QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, REGISTERED) VALUES "
                         "('Merado', 'Old Merado Brew', '1', 'AgriCo', 1)"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, REGISTERED) VALUES "
                         "('InfoPest', 'Fungo', '7000', 'AgriCo', 1)")})
        ASSERT_EQ(Rows(copy, sql, true), QStringList()) << sql.toStdString();
    WriteProviderFiles(source.path() + u'/');

    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("ChemicalDatabase1"),
        QStringLiteral("KestrabaseMainForm: ImportData1 btnClose;DataMaint: btnSelFolder grab btnOk;"
                       "dlgBrowseForFolder: fileNameEdit=%1 buttonBox;frmImportLog: Memo1?=diuron grab btnClose")
            .arg(source.path()),
        QStringLiteral("chem-import-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | Merado Data Import")).size(), 1) << Transcript(run);
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT CompanyCode || '|' || PRODUCT || '|' || BRAND || '|' || IFNULL(CHEMTYPE, '') || "
                                        "'|' || IFNULL(CHEMGROUP1, '') || '|' || IFNULL(UNITID, '') FROM Kestrabase_PRODUCT ORDER BY 1"))), J((QStringList{QStringLiteral("InfoPest|Fungo|AgriCo|||"),
                           QStringLiteral("Merado|Vineguard 450|Agrico|H|Group M|")})))
        << Transcript(run);
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT CONSTITUEN || '|' || NRACODE || '|' || IFNULL(Amount, '-') FROM "
                                        "Kestrabase_CONSTIT WHERE CompanyCode = 'Merado' ORDER BY 1"))), J((QStringList{QStringLiteral("Diuron|8801|-"), QStringLiteral("Glyphosate|8801|-")})));
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT NRACODE FROM Kestrabase_REGISTRY WHERE CompanyCode = 'Merado'"))), J(QStringList{QStringLiteral("8801")}));
    EXPECT_EQ(J(Rows(copy, QStringLiteral("SELECT Product || '|' || Constituent FROM KRNUnresolvedActives"))), J(QStringList{QStringLiteral("Vineguard 450|diuron"), QStringLiteral("Vineguard 450|glyphosate")}));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("CRC Merado Chemical Database Import Errors.txt")))
        << Transcript(run);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Kestrabase.old")));
}

} // namespace
