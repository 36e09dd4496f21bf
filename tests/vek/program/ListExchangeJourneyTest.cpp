// The configuration lists through the program itself: the demonstration data's lists exported from the main
// window's "Export Configuration Lists..." through its dialog and file dialog, a fresh client added, and the file
// read into it with "Import Configuration Lists..."; the stored rows of the new client carry the demonstration's
// lists with their references resolved by name, and the import log is shown at the end.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// The database files under the home folder's data folder.
QStringList DatabaseFiles(const QString &Home)
{
    QStringList files;
    QDirIterator it(Home, {S("*.mdb"), S("*.MDB")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

TEST(ListExchangeJourney, TheDemonstrationListsExportedAndImportedIntoAFreshClient)
{
    QTemporaryDir home;
    const QString file = home.filePath(S("ListData.XML"));
    const QString dialogs =
        S("Tpt_ExportListsForm1: btnBrowse; ExportListsFileDialog: fileNameEdit=") + ScriptedText(file) +
        S(" buttonBox; Tpt_ExportListsForm1: grab btOK; frmClientAdd: edtChildName=Fresh%20Start btnOK; "
          "Tpt_RestoreDataForm1: btnBrowse; ImportListsFileDialog: fileNameEdit=") +
        ScriptedText(file) + S(" buttonBox; Tpt_RestoreDataForm1: grab btOK; frmImportLog: grab btnClose");
    // The same file a second time: nothing new is added.
    const QString again = S("; Tpt_RestoreDataForm1: btnBrowse; ImportListsFileDialog: fileNameEdit=") + ScriptedText(file) +
                          S(" buttonBox; Tpt_RestoreDataForm1: btOK; frmImportLog: btnClose");
    const TRun run = ScriptedJourney(
        home.path(), S("DemoSwitch,ExportConfigurationLists2,mniAddClient,ImportConfigurationLists1,ImportConfigurationLists1"),
        dialogs + again, S("list-exchange-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 12)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, S("not available")), QStringList()) << Transcript(run);
    ASSERT_TRUE(QFile::exists(file)) << Transcript(run);

    const QString demo = home.filePath(S("Documents/VEK/Budgets/Budget1.mdb"));
    const QString fresh = home.filePath(S("Documents/VEK/Clients/CLIENT1.mdb"));
    ASSERT_TRUE(QFile::exists(demo) && QFile::exists(fresh)) << DatabaseFiles(home.path()).join(u'\n').toStdString();
    // Each list of the demonstration, its references given as names, is in the new client.
    const char *const lists[] = {
        "SELECT CropName FROM CropNames",
        "SELECT C.CropName, V.Variety FROM CropVarieties V INNER JOIN CropNames C ON V.CropID = C.CropID",
        "SELECT K.Consumable, A.LongUnit, P.LongUnit FROM (Consumables K LEFT JOIN Units A ON K.ApplUnits = A.UnitID) "
        "LEFT JOIN Units P ON K.PurchUnits = P.UnitID",
        "SELECT K.Consumable, N.Nutrient, F.[Percent] FROM (FertNutrList F INNER JOIN Consumables K ON F.ConID = K.ConID) "
        "INNER JOIN MasterNutrients N ON F.NutrientID = N.NutrientID",
        "SELECT C.CropName, N.Nutrient, R.Amount FROM (CropNutrRemoved R INNER JOIN CropNames C ON R.CropID = C.CropID) "
        "INNER JOIN MasterNutrients N ON R.NutrientId = N.NutrientID",
        "SELECT Category FROM LS_Categories",
        "SELECT C.Category, S.SubCatID, S.SubCategory FROM LS_SubCats S INNER JOIN LS_Categories C ON S.CatID = C.CatID",
        "SELECT Activity FROM LS_Activity WHERE UserDefined <> 0",
        "SELECT Pdk FROM PdkStats",
        // Each paddock under its own farm, whose key is new in the client.
        "SELECT F.Farm, P.Pdk FROM PdkStats P INNER JOIN Farms F ON P.FarmID = F.FarmID",
        "SELECT LongUnit FROM Units",
    };
    int carried = 0;
    for (const char *sql : lists) {
        SCOPED_TRACE(sql);
        const QStringList source = Rows(demo, S(sql));
        const QStringList target = Rows(fresh, S(sql));
        for (const QString &row : source)
            EXPECT_TRUE(target.contains(row)) << row.toStdString() << "\n" << target.join(u'\n').toStdString();
        carried += int(source.size());
    }
    EXPECT_GT(carried, 50);
    // Names were matched, not appended again, by the second import.
    for (const char *sql : {"SELECT CropName, Count(*) FROM CropNames GROUP BY CropName HAVING Count(*) > 1",
                            "SELECT Variety, Count(*) FROM CropVarieties GROUP BY Variety HAVING Count(*) > 1",
                            "SELECT Consumable, Count(*) FROM Consumables GROUP BY Consumable HAVING Count(*) > 1",
                            "SELECT ConID, NutrientID, Count(*) FROM FertNutrList GROUP BY ConID, NutrientID HAVING Count(*) > 1",
                            "SELECT Category, Count(*) FROM LS_Categories GROUP BY Category HAVING Count(*) > 1"})
        EXPECT_EQ(Rows(fresh, S(sql)), QStringList()) << sql;
    // The log of the last import: its heading and end line, and no errors.
    QStringList logs;
    QDirIterator it(home.path(), {S("IMPORT.LOG")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        logs << it.next();
    ASSERT_EQ(logs.size(), 1);
    QFile log(logs[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.startsWith(S("Import Log for Fresh Start\r\n"))) << text.left(500).toStdString();
    EXPECT_TRUE(text.contains(S("******** End of Import Log ********"))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("Error :"))) << text.toStdString();
    // The same file a second time inserts nothing.
    EXPECT_FALSE(text.contains(S("Record Inserted :"))) << text.toStdString();
}

// A list file that is not whole, an empty file and a picture named like a list file are each refused with a plain
// message before anything is written, and the dialog stays for another file.
TEST(ListExchangeJourney, AFileThatIsNotAWholeListFileIsRefusedAndWritesNothing)
{
    QTemporaryDir home;
    const QString file = home.filePath(S("ListData.XML"));
    const TRun exported = ScriptedJourney(
        home.path(), S("DemoSwitch,ExportConfigurationLists2,mniAddClient"),
        S("Tpt_ExportListsForm1: btnBrowse; ExportListsFileDialog: fileNameEdit=") + ScriptedText(file) +
            S(" buttonBox; Tpt_ExportListsForm1: btOK; frmClientAdd: edtChildName=Fresh%20Start btnOK"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(exported, 4)) << Transcript(exported);
    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray text = whole.readAll();
    ASSERT_GT(text.size(), 30000);
    struct TBad {
        const char *Name;
        QByteArray Bytes;
        const char *Says;
    };
    const TBad bad[] = {
        {"cut.XML", text.left(26000), "ends before its lists do: it is not whole, and nothing was imported."},
        {"empty.XML", QByteArray(), "is not a list file of this program: nothing was imported."},
        {"picture.XML", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not a list file of this program"},
    };
    QString dialogs;
    for (const TBad &b : bad) {
        QFile out(home.filePath(S(b.Name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(b.Bytes);
        out.close();
        dialogs += S("Tpt_RestoreDataForm1: btnBrowse; ImportListsFileDialog: fileNameEdit=") + ScriptedText(out.fileName()) +
                   S(" buttonBox; Tpt_RestoreDataForm1: btOK btCancel; ");
    }
    dialogs.chop(2);
    const QString fresh = home.filePath(S("Documents/VEK/Clients/CLIENT1.mdb"));
    const char *const tables[] = {"Consumables", "Units", "Farms", "PdkStats", "CropNames", "LS_Categories"};
    QStringList before;
    for (const char *t : tables)
        before << Rows(fresh, S("SELECT Count(*) FROM ") + S(t));
    const TRun run = ScriptedJourney(home.path(), S("ImportConfigurationLists1,ImportConfigurationLists1,ImportConfigurationLists1"),
                                     dialogs, S("list-refused-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 9)) << Transcript(run);
    for (const TBad &b : bad)
        EXPECT_EQ(Matching(run.Lines, S("Message: Import Configuration Lists | Problem | The file \"") +
                                          home.filePath(S(b.Name)) + S("\" ") + S(b.Says))
                      .size(),
                  1)
            << b.Name << '\n' << Transcript(run);
    // No import ran, so no log was shown.
    EXPECT_EQ(Matching(run.Lines, S("Dialog: frmImportLog")), QStringList()) << Transcript(run);
    QStringList after;
    for (const char *t : tables)
        after << Rows(fresh, S("SELECT Count(*) FROM ") + S(t));
    EXPECT_EQ(after, before);
}

// A client series: "Import Configuration Lists for Clients..." reads the demonstration's file into the chosen
// client of the register (never the main dataset) and comes back to the client open before.
TEST(ListExchangeJourney, TheListsImportedIntoAClientOfTheRegisterFromTheMainDataset)
{
    QTemporaryDir home;
    const QString file = home.filePath(S("ListData.XML"));
    const QString dialogs =
        S("Tpt_ExportListsForm1: btnBrowse; ExportListsFileDialog: fileNameEdit=") + ScriptedText(file) +
        S(" buttonBox; Tpt_ExportListsForm1: btOK; frmClientAdd: edtChildName=Second btnOK; "
          "TfrmClientListImport: grab btnBrowse; ImportListsFileDialog: fileNameEdit=") +
        ScriptedText(file) + S(" buttonBox; TfrmClientListImport: btSelectAll grab btOK; frmImportLog: grab btnClose");
    const TRun run = ScriptedJourney(home.path(),
                                     S("DemoSwitch,ExportConfigurationLists2,mniAddClient,ReturnToMainDataset1,"
                                       "ImportConfigurationListsforaClient1"),
                                     dialogs, S("list-exchange-clients-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 8)) << Transcript(run);
    // Back on the main dataset after the series.
    EXPECT_EQ(Matching(run.Lines, S("Command: ImportConfigurationListsforaClient1")),
              QStringList({S("Command: ImportConfigurationListsforaClient1 -> 7.2.9  ~  Main Dataset")}))
        << Transcript(run);
    const QString demo = home.filePath(S("Documents/VEK/Budgets/Budget1.mdb"));
    const QString second = home.filePath(S("Documents/VEK/Clients/CLIENT1.mdb"));
    const QString main = home.filePath(S("Documents/VEK/VEK.mdb"));
    const char *varieties = "SELECT C.CropName, V.Variety FROM CropVarieties V INNER JOIN CropNames C ON V.CropID = C.CropID";
    const QStringList source = Rows(demo, S(varieties));
    ASSERT_FALSE(source.isEmpty());
    const QStringList target = Rows(second, S(varieties));
    for (const QString &row : source)
        EXPECT_TRUE(target.contains(row)) << row.toStdString();
    // The main dataset was not offered and took nothing.
    const QStringList untouched = Rows(main, S(varieties));
    EXPECT_FALSE(std::all_of(source.begin(), source.end(), [&untouched](const QString &Row) { return untouched.contains(Row); }))
        << untouched.join(u'\n').toStdString();
}

} // namespace
