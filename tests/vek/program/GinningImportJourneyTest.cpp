// A gin's combined module and ginning results file through the program itself, on the demonstration data of a
// fresh home folder with a cotton crop on River Flat: "Cotton Modules and Ginning Results..." reads the file, its
// paddock and variety pair is dragged onto the local cotton field and the modules are imported. The stored harvest
// and cotton records are checked; imported again, each module is replaced, and the other field's record of the
// same number stays.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class GinningImportJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"); }
    TRun Import(const QString &File)
    {
        return ScriptedJourney(Home.path(), QStringLiteral("DemoSwitch,CottonModulesandGinningResults1"),
                               QStringLiteral("od: fileNameEdit=") + ScriptedText(File) +
                                   QStringLiteral(" buttonBox; ImportDataset: cbGinSeasons=2026 "
                                                  "grdGinSourceAreas[0,1]>>grdGinDestAreas[1,1] grab btnOk"),
                               QStringLiteral("ginning-import-%1.png"));
    }
    QStringList Modules() const
    {
        return Rows(Data(),
                    QStringLiteral("SELECT p.Pdk, h.[Year], h.Receipt, d.Destination, h.TotUnits, "
                                   "h.TotCottonUnits, h.TurnOut, h.UnitPriceLint, h.UnitPrice, (SELECT "
                                   "group_concat(c.BaleNumbers || '=' || c.NetIncome, ' ') FROM CottRecs c WHERE "
                                   "c.HarvRecsKey = h.HarvRecsKey) FROM HarvRecs h JOIN PdkStats p ON p.PdkID = "
                                   "h.PdkID LEFT JOIN HarDsLst d ON d.HarvDestID = h.HarvDestID WHERE h.CropID = "
                                   "99001 ORDER BY h.Receipt, h.[Year]"));
    }
};

TEST_F(GinningImportJourney, AGinsModulesAreImportedOntoTheMappedCottonFieldAndReplacedWhenImportedAgain)
{
    const TRun demo = ScriptedJourney(Home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(demo.Finished) << Transcript(demo);
    // Cotton on River Flat in 2026 and, with a module of the same number, on another paddock in 2025.
    for (const char *sql :
         {"INSERT INTO CropNames (ClientID, CropID, CropName, CropType) SELECT ClientID, 99001, 'Cotton', 'Cotton' "
          "FROM "
          "PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) SELECT ClientID, 99002, 99001, 'Sicot 71' "
          "FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, IsActive, PABRID) SELECT "
          "ClientID, PdkID, '2026', 'Q', 99001, 99002, 10, -1, 0 FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, VarietyID, PABRID, "
          "Receipt, Class, TotUnits) SELECT ClientID, 99003, 99003, PdkID, '2025', 'Q', 99001, 99002, 0, 'M-7', 'M-7', "
          "900 FROM PdkStats WHERE Pdk <> 'River Flat' ORDER BY PdkID LIMIT 1",
          "INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) SELECT ClientID, 99004, "
          "'Namoi Gin', 0, 0 FROM PdkStats WHERE Pdk = 'River Flat'"})
        ASSERT_EQ(Rows(Data(), QString::fromLatin1(sql), true), QStringList()) << sql;
    const QString other = Rows(Data(), QStringLiteral("SELECT Pdk FROM PdkStats WHERE Pdk <> 'River Flat' ORDER BY "
                                                      "PdkID LIMIT 1"))
                              .value(0);
    const QString file = Home.path() + QStringLiteral("/gin results.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Module M-7 with two bales, module M-8 without; the grower's name holds both quote kinds and a comma.
        const QByteArray head = "G1,\"O'Neil \"\"Big\"\", Ltd\",\"Namoi Gin\",\"River Flat\",\"Sicot 71\",,1,,,1,5,";
        f.write("; Namoi Gin results\r\n");
        f.write(head +
                "M-7,12032026,1500,460,50,800,20,1.4,0,0.3,0.1,B1,227,31,1,3,36,45,29,1.5,,0.01,,,,,,0.02,,,,,,\r\n");
        f.write(head + "M-7,12032026,1500,460,50,800,20,1.4,0,0.3,0.1,B2,230,,,,,4.5,,1.5,,,,,,,,,,,,,,\r\n");
        f.write(head + "M-8,13032026,1000,400,30,500,10,1.2,0,0.3,0,,,,,,,,,,,,,,,,,,,,,,,\r\n");
    }
    const QStringList expected{
        other + "|2025|M-7||900.0|||||",
        "River Flat|2026|M-7|Namoi Gin|1500.0|457.0|30.47|1.5|0.61|B1=338.23 B2=345.0",
        "River Flat|2026|M-8|Namoi Gin|1000.0|400.0|40.0|1.2|0.63|",
    };
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const TRun run = Import(file);
        ASSERT_TRUE(ScriptedRunDone(run, 2));
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Import combined Cotton Modules")),
                  QStringList{QStringLiteral("Message: Import combined Cotton Modules and Ginning Results | Please "
                                             "Note | Process Complete -> 6")})
            << Transcript(run);
        EXPECT_EQ(Modules().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM CottRecs c JOIN HarvRecs h ON h.HarvRecsKey = "
                                              "c.HarvRecsKey WHERE h.CropID = 99001")),
                  QStringList{"2"});
    }
}

} // namespace
