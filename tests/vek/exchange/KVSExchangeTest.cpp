// The livestock information system's files from fixture stock return datasets, compared line by line as they were
// sent (the sender records them; each file is deleted afterwards), the refusals (a negative closing tally, a mob
// without a weight), LastSNCDate, and the list import's name, variant and station rules.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/exchange/ListExchangeFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/base/LogViewer.h"
#include "vek/base/MailSender.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/exchange/KVSExchange.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class KVSExchangeTest : public TListExchange {
  protected:
    void SetUp() override
    {
        TListExchange::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, S("VekLocal"));
        Registry::Entry<MailSender::TEmailSender>() = [this](const QStringList &Files, const QString &Subject, bool,
                                                             bool, QString &) {
            QFile f(Files.value(0));
            f.open(QIODevice::ReadOnly);
            Sent << Subject;
            SentLines = Win1252::Decode(f.readAll()).split(S("\r\n"));
            return true;
        };
        Registry::Entry<LogViewer::TLogViewer>().Show = [this](const QString &File, const QString &Caption, int, int,
                                                               bool, int) {
            QFile f(File);
            f.open(QIODevice::ReadOnly);
            Viewed << Caption + S(": ") + Win1252::Decode(f.readAll());
            return true;
        };
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Shown << R.Heading + S(" | ") + R.Text;
            return int(VekMessage::mrYes);
        });
        Exec(S("DELETE FROM ClientBudget"), S("VEKCBLocal"));
        Exec(S("INSERT INTO ClientBudget (ID, ChildName, ChildType, ChildMDB) VALUES (1, 'North', 'CLIENT', 'c.mdb')"),
             S("VEKCBLocal"));
        AppContext::Current.Session.CurrentClientID = 1;
        Exec(S("INSERT INTO QV_Stations (StationID, Station, CurrentStation) VALUES (7, 'North Station', True)"));
        const QString work = WorkFile();
        RawSQL(work, S("CREATE TABLE Src (CatID INTEGER, SubCatID TEXT, Sex TEXT, Category TEXT, SubCategory TEXT, "
                       "shortname TEXT, YearBrn TEXT, tally INTEGER, theDate REAL)"));
        RawSQL(work, S("CREATE TABLE Losses (CatID INTEGER, SubCatID TEXT, Sex TEXT, Category TEXT, SubCategory TEXT, "
                       "shortname TEXT, YearBrn TEXT, Loss INTEGER, LossDate REAL)"));
        RawSQL(work, S("INSERT INTO Src VALUES (1, 'W', 'M', 'Merino <fine>', 'Wethers', 'WTH', '2024', 100, 46100)"));
        RawSQL(work, S("INSERT INTO Src VALUES (1, 'E', 'F', 'Merino <fine>', 'Ewes', '', '2023', 250, 46100)"));
        RawSQL(work, S("INSERT INTO Losses VALUES (1, 'E', 'F', 'Merino <fine>', 'Ewes', '', '2023', 3, 46150)"));
        KVSExchange::TInputs &in = KVSExchange::Inputs();
        in = KVSExchange::TInputs();
        in.StockReturnSource = S("SELECT * FROM Src ORDER BY CatID, SubCatID, Sex");
        in.LossesQuery = S("SELECT * FROM Losses WHERE LossDate >= :TheDate");
        in.StockNumbersQuery = S("SELECT Category, CatID, SubCatID, SubCategory, StockClass, YearBorn, Sum(Opening) AS "
                                 "Opening, Sum(Closing) AS Closing FROM stockreturn GROUP BY Category, CatID, SubCatID, "
                                 "SubCategory, StockClass, YearBorn ORDER BY SubCatID");
        in.ClosingNumbersQuery = S("SELECT Category, StockClass, YearBorn, Sum(Closing) AS Closing FROM stockreturn "
                                   "GROUP BY Category, StockClass, YearBorn");
        in.AsAtDate = 46101;
        in.FromDate = 46101; // 20/03/2026
        in.ToDate = 46203;   // 30/06/2026
        in.ExportDate = 46203;
        in.Caption = S("Stock Returns");
    }
    void TearDown() override
    {
        KVSExchange::Inputs() = KVSExchange::TInputs();
        VekMessage::SetPresenter({});
        Registry::Entry<MailSender::TEmailSender>() = nullptr;
        Registry::Entry<LogViewer::TLogViewer>() = LogViewer::TLogViewer();
        Registry::Entry<ClientDataServices::TImportContactsFromTable>() = nullptr;
        ConfigFiler::FinaliseConfigFiler();
        TListExchange::TearDown();
    }
    QString File() const { return Dir() + S("/kvs.xml"); }
    QStringList Sent, SentLines, Viewed, Shown;
};

TEST_F(KVSExchangeTest, TheOpeningStockNumbersAreWrittenSentAndDeleted)
{
    KVSExchange::ExportOpeningStockNumbers(File(), nullptr);
    EXPECT_EQ(Sent, QStringList({S("Opening Stock Numbers - North Station")}));
    EXPECT_FALSE(QFile::exists(File()));
    const QStringList expected{
        S("<?xml version=\"1.0\"?>"), S("<root>"), S("  <StationID>7</StationID>"), S("  <BudgetName> </BudgetName>"),
        S("  <fromdate>20/03/2026</fromdate>"), S("  <todate>30/06/2026</todate>"), S("  <tables>"),
        S("    <StockNumbers>"), S("      <record>"), S("        <Category>Merino &lt;fine&gt;</Category>"),
        S("        <CatID>1</CatID>"), S("        <StockClass> </StockClass>"), S("        <YearBorn>2023</YearBorn>"),
        S("        <Opening>253</Opening>"), S("        <Closing></Closing>"),
        S("        <TallyChangeType>Opening Stock        </TallyChangeType>"),
        S("        <TheDate>30/06/2026        </TheDate>"), S("      </record>"), S("      <record>"),
        S("        <Category>Merino &lt;fine&gt;</Category>"), S("        <CatID>1</CatID>"),
        S("        <StockClass>WTH</StockClass>"), S("        <YearBorn>2024</YearBorn>"),
        S("        <Opening>100</Opening>"), S("        <Closing></Closing>"),
        S("        <TallyChangeType>Opening Stock        </TallyChangeType>"),
        S("        <TheDate>30/06/2026        </TheDate>"), S("      </record>"), S("    </StockNumbers>"),
        S("  </tables>"), S("</root>"), QString()};
    EXPECT_EQ(SentLines, expected);
    // The work table holds one row per source row and per loss since the day before, the sex code from the
    // sub-category, a blank stock class where the source has none.
    EXPECT_EQ(QueryRows(S("SELECT farmid, sex, subcatid, stockclass, Opening FROM stockreturn ORDER BY subcatid, Opening"),
                        true),
              QStringList({S("-1|F|E| |3"), S("-1|F|E| |250"), S("-1|M|W|WTH|100")}));
}

TEST_F(KVSExchangeTest, StockNumberChangesAreRefusedWhileAClosingTallyIsNegative)
{
    // More ewes gone than there were: the closing tally is below zero.
    RawSQL(WorkFile(), S("UPDATE Src SET tally = -50 WHERE SubCatID = 'E'"));
    KVSExchange::ExportStockNumberChanges(File(), nullptr);
    EXPECT_EQ(Sent, QStringList());
    EXPECT_FALSE(QFile::exists(File()));
    ASSERT_EQ(Viewed.size(), 1);
    EXPECT_EQ(Viewed[0], S("ZeroStockReturn.Txt: Herd : Merino <fine>, Stock Class :  , Year : 2023, Tally : -50\r\n"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(S("Problem | One or more of your stock's closing numbers were found with tallies "
                                      "less than zero and cannot be sent to KVS.")));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("LastSNCDate"), -1), -1);
}

TEST_F(KVSExchangeTest, StockNumberChangesCarryTheClosingNumbersAndThePeriodsChangesAndAdvanceLastSNCDate)
{
    Exec(S("INSERT INTO LS_Categories (CatID, Category) VALUES (1, 'Merino <fine>')"));
    Exec(S("INSERT INTO LS_StockNumbers (AutoRecID, JobNo, MobID, TheDate, SRCatID, SRSubCatID, YearNumber, "
           "TallyChangeType, TallyChange) VALUES (1, 5, 3, 46150, 1, 2, 2023, 6, -3)"));
    Exec(S("INSERT INTO LS_StockNumbers (AutoRecID, JobNo, MobID, TheDate, SRCatID, SRSubCatID, YearNumber, "
           "TallyChangeType, TallyChange) VALUES (2, 6, 3, 46300, 1, 2, 2023, 6, -1)"));
    KVSExchange::ExportStockNumberChanges(File(), nullptr);
    ASSERT_EQ(Sent, QStringList({S("Stock Number Changes - North Station")}));
    EXPECT_FALSE(QFile::exists(File()));
    QStringList tables, kinds;
    for (const QString &l : SentLines) {
        if (l.startsWith(S("    <")) && !l.startsWith(S("    </")))
            tables << l.trimmed();
        if (l.contains(S("<TallyChangeType>")))
            kinds << l.trimmed();
    }
    EXPECT_EQ(tables, QStringList(3, S("<StockNumbers>")));
    EXPECT_EQ(kinds, QStringList({S("<TallyChangeType>Opening Stock        </TallyChangeType>"),
                                  S("<TallyChangeType>Opening Stock        </TallyChangeType>"),
                                  S("<TallyChangeType>Closing Stock        </TallyChangeType>"),
                                  S("<TallyChangeType>Closing Stock        </TallyChangeType>"),
                                  S("<TallyChangeType>6</TallyChangeType>")}));
    // Opening rows are dated with the from-date, closing ones with the to-date; the change of the period only.
    EXPECT_EQ(SentLines.count(S("        <TheDate>20/03/2026        </TheDate>")), 2);
    EXPECT_EQ(SentLines.count(S("        <TheDate>30/06/2026        </TheDate>")), 2);
    EXPECT_TRUE(SentLines.contains(S("        <JobNo>5</JobNo>")));
    EXPECT_TRUE(SentLines.contains(S("        <TallyChange>-3</TallyChange>")));
    EXPECT_FALSE(SentLines.contains(S("        <JobNo>6</JobNo>")));
    for (const QString &l : SentLines)
        EXPECT_FALSE(l.contains(S("<SubCatID>")) || l.contains(S("<MobID>")) || l.contains(S("<SubCategory>")))
            << l.toStdString();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("LastSNCDate"), -1), 46203);
    // A later run for an earlier period leaves the date where it is.
    KVSExchange::Inputs().ToDate = 46150;
    KVSExchange::ExportStockNumberChanges(File(), nullptr);
    EXPECT_EQ(Sent.size(), 2);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("LastSNCDate"), -1), 46203);
}

TEST_F(KVSExchangeTest, LiveWeightsAreAveragedPerClassAndRefusedForAMobWithoutAWeight)
{
    RawSQL(ClientFile(), S("CREATE TABLE Weights (MobID INTEGER, PdkID INTEGER, WDate REAL, Tally INTEGER, BodyWgt "
                           "REAL, Category TEXT, CatID INTEGER, StockClass TEXT, YearBorn TEXT)"));
    RawSQL(ClientFile(), S("INSERT INTO Weights VALUES (1, 10, 46100, 100, 50, 'Merino', 1, 'WTH', '2024')"));
    RawSQL(ClientFile(), S("INSERT INTO Weights VALUES (2, 11, 46200, 50, 56, 'Merino', 1, 'WTH', '2024')"));
    RawSQL(ClientFile(), S("INSERT INTO Weights VALUES (3, 12, 46140, 20, 40.5, 'Merino', 1, 'EWE', '2023')"));
    KVSExchange::TInputs &in = KVSExchange::Inputs();
    in.MobListQuery = S("SELECT * FROM Weights WHERE MobID IN (1, 2, 3) ORDER BY MobID");
    in.WeightsQuery = S("SELECT * FROM Weights WHERE MobID = :MobID AND PdkID = :PdkID AND WDate <= :TheDate");
    KVSExchange::ExportLiveWeights(File(), nullptr);
    ASSERT_EQ(Sent, QStringList({S("Livestock Weights - North Station")}));
    EXPECT_FALSE(QFile::exists(File()));
    const QStringList body = SentLines.mid(SentLines.indexOf(S("  <tables>")));
    EXPECT_EQ(body, QStringList({S("  <tables>"), S("    <OpeningClosingLiveWeight>"), S("      <record>"),
                                 S("        <Category>Merino</Category>"), S("        <CatID>1</CatID>"),
                                 S("        <StockClass>WTH</StockClass>"), S("        <YearNumber>2024</YearNumber>"),
                                 S("        <TheDate>30/06/2026</TheDate>"), S("        <Weight>52.00</Weight>"),
                                 S("      </record>"), S("      <record>"), S("        <Category>Merino</Category>"),
                                 S("        <CatID>1</CatID>"), S("        <StockClass>EWE</StockClass>"),
                                 S("        <YearNumber>2023</YearNumber>"), S("        <TheDate>30/06/2026</TheDate>"),
                                 S("        <Weight>40.50</Weight>"), S("      </record>"),
                                 S("    </OpeningClosingLiveWeight>"), S("  </tables>"), S("</root>"), QString()}));
    EXPECT_EQ(SentLines.value(4), S("  <exportdate>30/06/2026</exportdate>"));
    // Mob 2's only weight comes after an earlier export date.
    Sent.clear();
    in.ExportDate = 46150;
    KVSExchange::ExportLiveWeights(File(), nullptr);
    EXPECT_EQ(Sent, QStringList());
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_EQ(Shown.value(0), S("Problem | There are mobs which do not have weights recorded against them on or before "
                                "this date\nPlease ensure all mobs have weights recorded before continuing the Export"));
}

class KVSListImportTest : public KVSExchangeTest {
  protected:
    void SetUp() override
    {
        KVSExchangeTest::SetUp();
        Registry::Entry<ClientDataServices::TImportContactsFromTable>() = [this](const QString &Table,
                                                                                  const QString &Field,
                                                                                  const QList<int> &) {
            Contacts << Table + S(".") + Field;
        };
        dbUtil::ExecQueriesSQL(S("DELETE FROM FieldList WHERE ForeignKeyTable = 'QV_Breeds'"));
        dbUtil::ExecQueriesSQL(S("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey, ForeignKeyTable, "
                                 "ForeignKeyField) VALUES ('LS_MobStats', 'BreedID', 1, 0, 'QV_Breeds', 'BreedID')"));
        Exec(S("INSERT INTO QV_Breeds (BreedID, Breed) VALUES (1, 'Angus')"));
        Exec(S("INSERT INTO QV_Breeds (BreedID, Breed) VALUES (2, 'Aberdeen Angus')"));
        Exec(S("INSERT INTO QV_Breeds (BreedID, Breed) VALUES (3, 'Herford')"));
        Exec(S("INSERT INTO LS_MobStats (JobNo, BreedID, SupplierID) VALUES (1, 2, 5)"));
        Exec(S("INSERT INTO QV_Stations (StationID, Station) VALUES (5, 'River Downs')"));
        Exec(S("INSERT INTO QV_san (SANID, ConsigneeID, ConsignedToID) VALUES (1, 5, 7)"));
    }
    QString Lists()
    {
        return WriteFile({{S("BreedsList"),
                           {{{S("Breed"), S("Angus")}},
                            {{S("Breed"), S("angus")}},
                            {{S("Breed"), S("Aberdeen Angus")}, {S("original"), S("Angus")}, {S("isvariant"), S("TRUE")}},
                            {{S("Breed"), S("Herford")}, {S("original"), S("Hereford")}, {S("isvariant"), S("true")}}}},
                          {S("StationList"),
                           {{{S("Station"), S("river downs")}, {S("StationID"), S("9")}},
                            {{S("Station"), S("South & Co")}, {S("StationID"), S("12")}}}},
                          {S("NamesList"), {{{S("SupplierName"), S("Elders")}, {S("SupplierType"), S(" 2 ")}}}},
                          {S("Unknown"), {{{S("Breed"), S("Ignored")}}}}},
                         S("kvs-lists.xml"));
    }
    QStringList Contacts;
};

TEST_F(KVSListImportTest, NamesVariantsAndStationsFollowTheirRules)
{
    KVSExchange::ImportKVSLists(Lists(), nullptr);
    // The same name changes nothing, another case is added; the variant is merged into Angus with its mob stats;
    // the variant whose original is missing takes that name.
    EXPECT_EQ(QueryRows(S("SELECT Breed FROM QV_Breeds ORDER BY BreedID")),
              QStringList({S("Angus"), S("Hereford"), S("angus")}));
    EXPECT_EQ(Scalar(S("SELECT IsCurrent FROM QV_Breeds WHERE BreedID > 3")), S("True"));
    EXPECT_EQ(QueryRows(S("SELECT BreedID, SupplierID FROM LS_MobStats")), QStringList({S("1|9")}));
    // River Downs took KVS's number and its notices followed; South & Co came in with its own.
    EXPECT_EQ(QueryRows(S("SELECT StationID, Station FROM QV_Stations ORDER BY StationID")),
              QStringList({S("7|North Station"), S("9|River Downs"), S("12|South & Co")}));
    EXPECT_EQ(QueryRows(S("SELECT ConsigneeID, ConsignedToID FROM QV_san")), QStringList({S("9|7")}));
    EXPECT_EQ(QueryRows(S("SELECT Supplier, SupplierType, IsCurrent FROM QV_Suppliers")),
              QStringList({S("Elders|2|True")}));
    EXPECT_EQ(Contacts, QStringList({S("QV_Suppliers.Supplier")}));
    const QStringList log = LogLines();
    EXPECT_EQ(log.mid(0, 2), QStringList({S("Import Log for List tables from KVS"), S("Date Imported : ") + Today()}));
    for (const char *line : {"Record Inserted : Breed = angus", "Record Inserted : Station = South & Co, StationID = 12",
                             "Record Inserted : Supplier = Elders, SupplierType = 2"})
        EXPECT_TRUE(log.contains(S(line))) << line << "\n" << log.join(u'\n').toStdString();
}

TEST_F(KVSListImportTest, AFailingReferenceUpdateTakesThatMergeBack)
{
    RawSQL(ClientFile(), S("CREATE TRIGGER NoMove BEFORE UPDATE OF BreedID ON LS_MobStats BEGIN SELECT RAISE(ABORT, "
                           "'locked'); END"));
    KVSExchange::ImportKVSLists(Lists(), nullptr);
    EXPECT_EQ(QueryRows(S("SELECT BreedID, Breed FROM QV_Breeds WHERE BreedID = 2")), QStringList({S("2|Aberdeen Angus")}));
    EXPECT_EQ(QueryRows(S("SELECT BreedID FROM LS_MobStats")), QStringList({S("2")}));
    // The rest of the file went on.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM QV_Suppliers")), S("1"));
}

} // namespace
