// Whole delivery-file imports on a client with hostile names: matched, stored and found again; a load failing, a
// cancel and a failing save of the matches part-way; a delivery into an on-farm store in the harvest stock; and an
// import killed anywhere, after which every load is whole or absent.
#include "tests/vek/inventory/DeliveryImport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/HarvestDelivery.h"
#include "vek/inventory/HarvestStock.h"
#include "vek/base/Errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Paddock, variety, grade and site names holding both quotes, "&", "%", "_", "*", ";" and commas.
const QString kNorth = QStringLiteral("North \"Top\"; 50% O'Brien");
const QString kCreek = QStringLiteral("Creek_*, & Co");
const QString kVariety = QStringLiteral("Mace \"W\"; 10%");
const QString kGrade = QStringLiteral("APW1 'x' \"y\" %_*;");
// A class made from a grade loses the characters a class may not hold and is cut to 10.
const QString kClass = QStringLiteral("APW1 'x' y");
const QString kStore = QStringLiteral("Farm Silo \"B\"; 'old'");

QString Xml(const QString &Text)
{
    return Text.toHtmlEscaped();
}

class DeliveryRunTest : public TVekDataFixture {
protected:
    QStringList Traps;
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        GlobalFileIO::CreateGlobalFileIO();
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine + QStringLiteral(": ") + R.Message;
            return int(Errors::trIgnore);
        });
        ExecValues(QStringLiteral("INSERT INTO PABR (PABRID, PABRType) VALUES (0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        for (const auto &[id, name] : {std::pair{10, kNorth}, std::pair{11, kCreek}})
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, :ID, 1, "
                                                ":Name)"),
                                 {{"ID", id}, {"Name", name}});
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 1, 'Wheat')"));
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES "
                                            "(1, 5, 1, :V)"),
                             {{"V", kVariety}});
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) "
                                  "VALUES (1, 10, '2011', 'A', 1, 5, 40), (1, 11, '2011', 'A', 1, 5, 20)"));
        ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (ClientID, HarvMonID, Item) VALUES (1, 3, 'Protein')"));
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, "
                                            "InventoryStore) VALUES (1, 8, :S, -1, -1)"),
                             {{"S", kStore}});
    }
    void TearDown() override
    {
        Errors::SetPresenter(nullptr);
        GlobalFileIO::FreeGlobalFileIO();
        TVekDataFixture::TearDown();
    }

    // Loads L1..Ln of deliverer 123, by turns on the two paddocks, 10 t each with one protein test; odd loads go
    // to the farm's store, even ones to the port; day n of November by the compact date.
    QString WriteFile(int Loads, const QString &PaddockPercentage = QStringLiteral("100"))
    {
        QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type>"
                                      "<Season>2011</Season></Header>\n<Grower><Deliverer>123</Deliverer>"
                                      "<DelivererName>Smith &amp; Co</DelivererName>\n");
        for (int n = 1; n <= Loads; ++n) {
            QString load = QStringLiteral("<Load><LoadNumber>L#N</LoadNumber><Commodity>Wheat</Commodity>"
                                          "<Variety>#V</Variety><VarietyPercentage>100</VarietyPercentage>"
                                          "<Paddock>#P</Paddock><PaddockPercentage>#C</PaddockPercentage>"
                                          "<Property>Home</Property><Site>#S</Site><LoadGrade>#G</LoadGrade>"
                                          "<Price>250</Price><NettTonnes>10</NettTonnes><TareDate>#D112011</TareDate>"
                                          "<TESTS><Test><TestName>Protein</TestName><TestResult>1#T.5</TestResult>"
                                          "</Test></TESTS></Load>\n");
            load.replace(QStringLiteral("#N"), QString::number(n))
                .replace(QStringLiteral("#V"), Xml(kVariety))
                .replace(QStringLiteral("#P"), Xml(n % 2 ? kNorth : kCreek))
                .replace(QStringLiteral("#S"), Xml(n % 2 ? kStore : QStringLiteral("KWI")))
                .replace(QStringLiteral("#G"), Xml(kGrade))
                .replace(QStringLiteral("#D"), QStringLiteral("%1").arg(1 + (n - 1) % 28, 2, 10, QLatin1Char('0')))
                .replace(QStringLiteral("#T"), QString::number(n % 10))
                .replace(QStringLiteral("#C"), PaddockPercentage);
            text += load;
        }
        text += QStringLiteral("</Grower></Message>\n");
        const QString path = m_files.filePath(QStringLiteral("delivery.xml"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }

    HarvestDelivery::TImportResult Import(const QString &Path, TProgress *Progress = nullptr)
    {
        return ImportDeliveries(Path, QString(), [](const QString &Paddock) { return Paddock; }, Progress);
    }

    // Each load's record with its destination, its note's load line and its tests.
    static QStringList Loads()
    {
        return QueryRows(QStringLiteral(
            "SELECT h.Receipt, h.PdkID, h.TotUnits, h.Class, d.Destination, (SELECT COUNT(*) FROM JobNotes n WHERE "
            "n.JobNo = h.JobNo), (SELECT Sum(m.MonItemValue) FROM HarvRecsMon m WHERE m.HarvRecsKey = h.HarvRecsKey) "
            "FROM HarvRecs h LEFT JOIN HarDsLst d ON d.HarvDestID = h.HarvDestID ORDER BY h.TheDate, h.Receipt"));
    }
    static QString Load(int N)
    {
        return QStringLiteral("L%1|%2|10|%3|%4|1|1%5.5")
            .arg(N)
            .arg(N % 2 ? 10 : 11)
            .arg(kClass, N % 2 ? kStore : QStringLiteral("KWI"))
            .arg(N % 10);
    }
    static QStringList FirstLoads(int N)
    {
        QStringList rows;
        for (int n = 1; n <= N; ++n)
            rows << Load(n);
        return rows;
    }
    // What a part-way stop must leave: the first N loads whole, costed and in the diary; the work tables gone; the
    // season's matches not saved.
    void ExpectFirstLoadsOnly(int N, const HarvestDelivery::TImportResult &Result)
    {
        EXPECT_FALSE(Result.Completed);
        EXPECT_EQ(Result.Added, N);
        EXPECT_EQ(Loads(), FirstLoads(N));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, TotYield FROM CropStats ORDER BY PdkID")),
                  (QStringList{QStringLiteral("10|%1").arg(10 * ((N + 1) / 2)), QStringLiteral("11|%1").arg(10 * (N / 2))}));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE HarvRecs <> 0")),
                  QStringList{QString::number(N)});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ImportInfo")), QStringList{"0"});
        EXPECT_EQ(dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'")
                                              .arg(HarvestDelivery::WorkTable),
                                          -1, QStringLiteral("VekWorkLocal")),
                  0);
    }
    QTemporaryDir m_files;
};

TEST_F(DeliveryRunTest, APaddockShareIsAWholePercentOrTheWholeLoad)
{
    const struct {
        const char *Percentage, *Units;
    } cases[] = {{"50", "5"}, {"33.3", "10"}, {"0", "10"}, {"150", "10"}, {"25", "2.5"}, {"x", "10"}, {"", "10"}};
    for (const auto &c : cases) {
        EXPECT_TRUE(Import(WriteFile(1, QLatin1String(c.Percentage))).Completed) << c.Percentage;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT TotUnits FROM HarvRecs WHERE Receipt = 'L1'")),
                  QStringList{QLatin1String(c.Units)})
            << c.Percentage;
    }
}

TEST_F(DeliveryRunTest, AFileWithoutPricesOrTestsIsImportedWhole)
{
    const QString path = WriteFile(2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    text.replace(QStringLiteral("<Price>250</Price>"), QString());
    text.replace(QRegularExpression(QStringLiteral("<TESTS>.*?</TESTS>")), QString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    const HarvestDelivery::TImportResult result = Import(path);
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Added, 2);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Receipt, UnitPrice, TotUnits, HarvRecsKey IS NULL FROM HarvRecs ORDER BY Receipt")),
              (QStringList{QStringLiteral("L1|0|10|-1"), QStringLiteral("L2|0|10|-1")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMon")), QStringList{QStringLiteral("0")});
}

TEST_F(DeliveryRunTest, HostileNamesAreMatchedStoredAndFoundAgainOnASecondImport)
{
    const QString path = WriteFile(4);
    const HarvestDelivery::TImportResult first = Import(path);
    EXPECT_TRUE(first.Completed);
    EXPECT_EQ(first.Added, 4);
    EXPECT_EQ(Loads(), FirstLoads(4));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Class, BasePrice FROM HarvestClasses")), QStringList{kClass + "|250"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Destination FROM HarDsLst ORDER BY HarvDestID")),
              (QStringList{kStore, "KWI"}));
    const QStringList matches = QueryRows(QStringLiteral("SELECT * FROM ImportInfo ORDER BY 1, 2, 3, 4"));
    ASSERT_FALSE(matches.isEmpty());
    EXPECT_TRUE(matches.join(QLatin1Char('\n')).contains(kNorth));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join('\n').toStdString();

    // The second import finds the same records, classes, destinations and matches, and adds nothing.
    const HarvestDelivery::TImportResult second = Import(path);
    EXPECT_TRUE(second.Completed);
    EXPECT_EQ(second.Added, 0);
    EXPECT_EQ(second.Updated, 4);
    EXPECT_EQ(second.NewMasterItems, 0);
    EXPECT_EQ(Loads(), FirstLoads(4));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvestClasses")), QStringList{"1"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarDsLst")), QStringList{"2"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ImportInfo ORDER BY 1, 2, 3, 4")), matches);

    // The two loads into the farm's store are its stock: 20 t of the grade at the load price.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Destination, CropName, Variety, Class, SumOfTotUnits, MaxOfUnitPrice "
                                       "FROM (%1) AS s")
                            .arg(HarvestStock::StockListSQL({}))),
              QStringList{QStringLiteral("%1|Wheat|%2|%3|20|250").arg(kStore, kVariety, kClass)});
}

// A grade of a commodity that names no crop of the client gets no class: its load is still imported, on the crop row
// it was matched to, with no class; the grades of crops get theirs.
TEST_F(DeliveryRunTest, AGradeOfACommodityNamingNoCropAddsNoClassAndItsLoadHasNone)
{
    const QString path = WriteFile(3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    for (QString &line : lines)
        if (line.contains(QStringLiteral("<LoadNumber>L2</LoadNumber>")))
            line.replace(QStringLiteral("<Commodity>Wheat</Commodity>"), QStringLiteral("<Commodity>Canola</Commodity>"))
                .replace(Xml(kGrade), QStringLiteral("CM1"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    f.close();
    const HarvestDelivery::TImportResult result = Import(path);
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Added, 3);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Class, CropID FROM HarvestClasses")), QStringList{kClass + "|1"});
    QStringList expected = FirstLoads(3);
    expected[1] = QStringLiteral("L2|11|10|-|KWI|1|12.5"); // the class left empty (NULL)
    EXPECT_EQ(Loads(), expected);
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join('\n').toStdString();
}

TEST_F(DeliveryRunTest, ALoadFailingPartWayIsUndoneAloneAndTheEarlierLoadsStayWhole)
{
    // The third load's note cannot be written: its record and tests, written before it, go with it.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailThirdNote BEFORE INSERT ON JobNotes WHEN NEW.Notes LIKE "
                                        "'%<TareDate>=03112011%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const HarvestDelivery::TImportResult result = Import(WriteFile(5));
    ExpectFirstLoadsOnly(2, result);
    ASSERT_EQ(Traps.size(), 1);
    EXPECT_TRUE(Traps[0].contains("disk full")) << Traps[0].toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMon")), QStringList{"2"});
}

TEST_F(DeliveryRunTest, ACancelAtTheThirdLoadKeepsTheTwoBefore)
{
    TProgress progress;
    QObject::connect(&progress, &TProgress::progressChanged, [&](int Position, int) {
        if (Position >= 40)
            progress.cancel();
    });
    ExpectFirstLoadsOnly(2, Import(WriteFile(5), &progress));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join('\n').toStdString();
}

TEST_F(DeliveryRunTest, AFailingSaveOfTheMatchesKeepsTheEarlierMatchesAndTheImportedLoads)
{
    const QString path = WriteFile(2);
    ASSERT_TRUE(Import(path).Completed);
    const QStringList matches = QueryRows(QStringLiteral("SELECT * FROM ImportInfo ORDER BY 1, 2, 3, 4"));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailMatches BEFORE INSERT ON ImportInfo BEGIN SELECT "
                                        "RAISE(ABORT, 'locked'); END"));
    const HarvestDelivery::TImportResult again = Import(WriteFile(3));
    EXPECT_EQ(again.Updated, 2);
    EXPECT_EQ(again.Added, 1);
    EXPECT_EQ(Loads(), FirstLoads(3));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ImportInfo ORDER BY 1, 2, 3, 4")), matches);
    EXPECT_EQ(Traps.size(), 1) << Traps.join('\n').toStdString();
}

// A file of 500 loads imported in a child killed at moments spread over its run: reopened, the client holds some of
// the loads, each with its note and test, never a record without them.
TEST_F(DeliveryRunTest, AnImportKilledAnywhereLeavesEveryLoadWholeOrAbsent)
{
    const QString path = WriteFile(500);
    const char *state = "SELECT (SELECT COUNT(*) FROM HarvRecs) * 1000000 + (SELECT COUNT(*) FROM HarvRecs h WHERE "
                        "(SELECT COUNT(*) FROM JobNotes n WHERE n.JobNo = h.JobNo) <> 1 OR (SELECT COUNT(*) FROM "
                        "HarvRecsMon m WHERE m.HarvRecsKey = h.HarvRecsKey) <> 1)";
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const auto import = [&] {
        if (!Import(path).Completed)
            throw std::runtime_error("import stopped");
    };
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    const long span = long(clock.nsecsElapsed() / 1000);
    ASSERT_EQ(KilledChild::Read(ClientFile(), state), 500LL * 1000000);
    constexpr int Runs = 8;
    int cut = 0;
    for (int run = 1; run <= Runs; ++run) {
        saved.Restore();
        KilledChild::RunKilledAfter(span * run / (Runs + 1), import);
        const long long found = KilledChild::Read(ClientFile(), state);
        EXPECT_EQ(found % 1000000, 0) << "run " << run << ": " << found % 1000000 << " loads not whole";
        cut += found < 500LL * 1000000 ? 1 : 0;
    }
    EXPECT_GT(cut, 0) << "no run was cut short";
}

} // namespace

namespace {

// Inside a caller's transaction the import commits no batch of its own: the caller decides, and a rollback takes
// every load back.
TEST_F(DeliveryRunTest, InsideACallersTransactionTheCallerDecides)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    const HarvestDelivery::TImportResult result = Import(WriteFile(150));
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Added, 150);
    ASSERT_TRUE(db->InTransaction());
    db->Rollback();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecs")), QStringList{"0"});
}

} // namespace
