// A grain delivery download imported through the program itself, on the demonstration data of a fresh home folder:
// "Harvest Deliveries..." opens the import window and its file dialog, the file of two deliverers is read for the
// first, its crop area found through the season's stored match, and the loads imported; imported again, the same
// harvest record is updated.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class HarvestDeliveryJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"); }
    void Run(const QString &Commands, const QStringList &Dialogs)
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        const TRun run = RunProgram(
            Home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
            {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
             {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
             {QStringLiteral("VEK_SCREENSHOT"),
              shots.isEmpty() ? QString() : shots + QStringLiteral("/harvest-delivery-%1.png")}});
        ASSERT_TRUE(ScriptedRunDone(run, int(Dialogs.size())));
    }
    // The demonstration data made, with the season's stored match of the file's commodity, variety and paddock to
    // the demonstration's wheat on River Flat in 2026.
    void StoreRiverFlatMatch()
    {
        Run(QStringLiteral("DemoSwitch"), {});
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Rows(Data(),
                       QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue, "
                                      "Season) VALUES (10, 'Commodity,Variety,Paddock', 'WHEAT,Scepter,River 1', "
                                      "'Wheat,Scepter,River Flat,A', '2026')"),
                       true),
                  QStringList());
    }
};

TEST_F(HarvestDeliveryJourney, ADeliveryFileIsImportedFromTheMainWindowAndImportedAgain)
{
    StoreRiverFlatMatch();
    if (HasFatalFailure())
        return;
    const QString file = Home.path() + QStringLiteral("/loads.xml");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type><Season>2026</Season>"
                "</Header>\n<Grower><Deliverer>500</Deliverer><DelivererName>J Farms</DelivererName>\n"
                "<Load><LoadNumber>N'7</LoadNumber><Commodity>WHEAT</Commodity><Variety>Scepter</Variety>"
                "<VarietyPercentage>100</VarietyPercentage><Paddock>River 1</Paddock>"
                "<PaddockPercentage>100</PaddockPercentage><Property>Home</Property><Site>Kwinana J</Site>"
                "<LoadGrade>H2</LoadGrade><Price>310</Price><NettTonnes>22.5</NettTonnes><TareDate>05122026</TareDate>"
                "<TestName>Protein</TestName><TestResult>12.5</TestResult></Load></Grower>\n"
                "<Grower><Deliverer>5001</Deliverer><DelivererName>Other</DelivererName>\n"
                "<Load><LoadNumber>Z1</LoadNumber><Commodity>WHEAT</Commodity><Variety>Scepter</Variety>"
                "<VarietyPercentage>100</VarietyPercentage><Paddock>River 1</Paddock>"
                "<PaddockPercentage>100</PaddockPercentage><Property>Home</Property><Site>Kwinana J</Site>"
                "<LoadGrade>H2</LoadGrade><Price>1</Price><NettTonnes>99</NettTonnes><TareDate></TareDate></Load>"
                "</Grower></Message>\n");
    }
    // The log is not shown after the run: the box is cleared once and kept so.
    QStringList dialogs{QStringLiteral("od: fileNameEdit=") + file + QStringLiteral(" buttonBox"),
                        QStringLiteral("fmImportCBHHarvestData: cbxShowLog grab btnImport"), QStringLiteral("fmProgress:")};
    Run(QStringLiteral("DemoSwitch,ImportHarvestDeliveries1"), dialogs);
    if (HasFatalFailure())
        return;
    const QString records = QStringLiteral(
        "SELECT h.Receipt, h.TotUnits, h.UnitPrice, h.Area, d.Destination, h.Class, COUNT(m.HarvMonID) FROM (HarvRecs h "
        "LEFT JOIN HarDsLst d ON d.HarvDestID = h.HarvDestID) LEFT JOIN HarvRecsMon m ON m.HarvRecsKey = h.HarvRecsKey "
        "WHERE h.Receipt = 'N''7' GROUP BY h.JobNo, h.Receipt, h.TotUnits, h.UnitPrice, h.Area, d.Destination, h.Class");
    // The site was added as a destination, the grade as a class of the demonstration's wheat, the test as an item.
    const QStringList imported{"N'7|22.5|310.0|64.5|Kwinana J|H2|1"};
    EXPECT_EQ(Rows(Data(), records), imported);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT SourceField, IncomingValue, MappedValue, Season FROM ImportInfo WHERE "
                                          "ImportType = 10 ORDER BY SourceField")),
              QStringList({"Commodity,Variety,Paddock|WHEAT,Scepter,River 1|Wheat,Scepter,River Flat,A|2026",
                           "LoadGrade|H2|H2|2026", "Site|Kwinana J|Kwinana J|2026", "TestName|Protein|Protein|2026"}));
    const QStringList job = Rows(Data(), QStringLiteral("SELECT JobNo, TheDate FROM HarvRecs WHERE Receipt = 'N''7'"));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Item FROM HarvMonMaster WHERE Item = 'Protein'")).size(), 1);
    // The second import of the same file updates the same record.
    dialogs[1] = QStringLiteral("fmImportCBHHarvestData: btnImport");
    Run(QStringLiteral("DemoSwitch,ImportHarvestDeliveries1"), dialogs);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Rows(Data(), records), imported);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT JobNo, TheDate FROM HarvRecs WHERE Receipt = 'N''7'")), job);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM ImportInfo WHERE ImportType = 10 AND Season = '2026'")),
              QStringList({"4"}));
}

// A download whose loads carry no price and no tests is imported to its end (the work tables take every column the
// import reads, whatever the file holds).
TEST_F(HarvestDeliveryJourney, ADownloadWithoutPricesOrTestsIsImported)
{
    StoreRiverFlatMatch();
    if (HasFatalFailure())
        return;
    const QString file = Home.path() + QStringLiteral("/bare.xml");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type><Season>2026</Season>"
                "</Header>\n<Grower><Deliverer>500</Deliverer><DelivererName>J Farms</DelivererName>\n"
                "<Load><LoadNumber>B1</LoadNumber><Commodity>WHEAT</Commodity><Variety>Scepter</Variety>"
                "<VarietyPercentage>100</VarietyPercentage><Paddock>River 1</Paddock>"
                "<PaddockPercentage>100</PaddockPercentage><Property>Home</Property><Site>Kwinana J</Site>"
                "<LoadGrade>H2</LoadGrade><NettTonnes>20</NettTonnes><TareDate>05122026</TareDate></Load></Grower>\n"
                "</Message>\n");
    }
    Run(QStringLiteral("DemoSwitch,ImportHarvestDeliveries1"),
        {QStringLiteral("od: fileNameEdit=") + file + QStringLiteral(" buttonBox"),
         QStringLiteral("fmImportCBHHarvestData: cbxShowLog btnImport"), QStringLiteral("fmProgress:")});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Receipt, TotUnits, UnitPrice, HarvRecsKey IS NULL FROM HarvRecs WHERE "
                                          "Receipt = 'B1'")),
              QStringList{QStringLiteral("B1|20.0|0.0|1")});
}

// With no stored match, the red page is matched on screen: the file's commodity, variety and paddock moved onto the
// demonstration's wheat on Top Ridge by a double-click and the down button, then imported; the match is stored.
TEST_F(HarvestDeliveryJourney, TheRedPageIsMatchedOnScreenAndTheMatchStored)
{
    Run(QStringLiteral("DemoSwitch"), {});
    if (HasFatalFailure())
        return;
    const QString file = Home.path() + QStringLiteral("/loads.xml");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type><Season>2026</Season>"
                "</Header>\n<Grower><Deliverer>500</Deliverer><DelivererName>J Farms</DelivererName>\n"
                "<Load><LoadNumber>S1</LoadNumber><Commodity>WHEAT</Commodity><Variety>Scepter</Variety>"
                "<VarietyPercentage>100</VarietyPercentage><Paddock>River 1</Paddock>"
                "<PaddockPercentage>100</PaddockPercentage><Property>Home</Property><Site>Kwinana J</Site>"
                "<LoadGrade>H2</LoadGrade><Price>310</Price><NettTonnes>20</NettTonnes><TareDate>05122026</TareDate>"
                "<TestName>Protein</TestName><TestResult>12.5</TestResult></Load></Grower></Message>\n");
    }
    // The file's only item is double-clicked onto the first free row (River Flat's wheat) and moved down to Top
    // Ridge's by the button; the other three pages are looked at and left to add their items.
    const QString riverFlat = QStringLiteral("Wheat%20Scepter%20:%20River%20Flat%20(64.5Ha)%20(A)");
    const QStringList dialogs{
        QStringLiteral("od: fileNameEdit=") + file + QStringLiteral(" buttonBox"),
        QStringLiteral("fmImportCBHHarvestData: stMapPart?=Part%201%20of%204 lb@@40x8 grd=") + riverFlat +
            QStringLiteral(" btnDown grab btnNext btnNext btnNext stMapPart?=Part%204%20of%204 grab cbxShowLog btnImport"),
        QStringLiteral("fmProgress:")};
    Run(QStringLiteral("DemoSwitch,ImportHarvestDeliveries1"), dialogs);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT h.Receipt, h.TotUnits, h.Area, p.Pdk, d.Destination, h.Class FROM "
                                          "(HarvRecs h LEFT JOIN HarDsLst d ON d.HarvDestID = h.HarvDestID) LEFT JOIN "
                                          "PdkStats p ON p.PdkID = h.PdkID WHERE h.Receipt = 'S1'")),
              QStringList({"S1|20.0|118.0|Top Ridge|Kwinana J|H2"}));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT IncomingValue, MappedValue FROM ImportInfo WHERE ImportType = 10 AND "
                                          "SourceField = 'Commodity,Variety,Paddock'")),
              QStringList({"WHEAT,Scepter,River 1|Wheat,Scepter,Top Ridge,A"}));
}

} // namespace
