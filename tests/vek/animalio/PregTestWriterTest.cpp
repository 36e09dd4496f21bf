// Pregnancy tests from a delimited file through the import screen's data, the engine and the writer: tests grouped
// by day, mob and paddock into activities with their SA_PregTests, job and weight rows and the flags; embryos make
// a test pregnant; a replaced tag's test is staged; two dates make two groups; fates of staged tests; and a failure
// at the second group's activity leaves every table and flag as before, the log ending "Import Aborted".

#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/CSVImport.h"
#include "vek/animalio/PregTestWriter.h"
#include "vek/db/BulkTables.h"

#include <gtest/gtest.h>

using namespace CSVImport;

namespace {

class PregTests : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        Registry::Entry<ImportMatching::TImportMatchScreen>() = [this](ImportMatching::TImportMatchModel &M) {
            const bool imported = M.Import();
            Log = M.Log.Lines.Text();
            return imported;
        };
    }
    void TearDown() override
    {
        Registry::Entry<ImportMatching::TImportMatchScreen>() = nullptr;
        TAnimalIOFixture::TearDown();
    }
    // The fixture file imported with the fields assigned by position.
    bool Import(const QStringList &Fields)
    {
        TCSVImportState s(itPregTests);
        EXPECT_TRUE(s.LoadCSVFile(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/pregtests.csv"))));
        for (int i = 0; i < Fields.size(); ++i)
            s.SetRowField(i, Fields[i]);
        s.DefaultDate = SysUtils::EncodeDate(2024, 9, 2);
        s.MatingID = 55;
        Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
        return s.Continue();
    }
    static QStringList Snapshot()
    {
        QStringList all;
        for (const char *sql : {"SELECT * FROM SA_PregTests ORDER BY JobNo, AnimalID",
                                "SELECT * FROM LS_MobRecs ORDER BY JobNo",
                                "SELECT * FROM SA_Jobs ORDER BY JobNo, AnimalID",
                                "SELECT * FROM SA_WeightRecs ORDER BY AnimalID, TheDate",
                                "SELECT AnimalID, JustImported, MissingImportData, FateID, FateDate FROM SA_AllAnimals "
                                "ORDER BY AnimalID"})
            all << QueryRows(QLatin1String(sql));
        return all;
    }
    QString Log;
};

} // namespace

TEST_F(PregTests, TestsAreGroupedIntoActivitiesWithTheirRowsAndFlags)
{
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True WHERE AnimalID = 5"));
    ASSERT_TRUE(Import({"VisualID", "Pregnant", "Embryo", "Weight"}));
    EXPECT_TRUE(Log.contains(QStringLiteral("Import Complete"))) << Log.toStdString();
    // No date column: every test on the default day, grouped by where each animal was then.
    const QString day = SysUtils::DateToStr(SysUtils::EncodeDate(2024, 9, 2));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, MatingID, MobID, PdkID, TheDate, ConID, MethodID, Tally, "
                                       "DueDate IS NULL FROM LS_MobRecs WHERE MatingID = 55 ORDER BY MobID, PdkID")),
              (QStringList{QStringLiteral("1|55|0|0|%1|-1|-1|1|-1").arg(day),
                           QStringLiteral("1|55|102|10|%1|-1|-1|3|-1").arg(day),
                           QStringLiteral("1|55|102|11|%1|-1|-1|1|-1").arg(day)}));
    // Under the built-in pregnancy activity, so that the diary lists them as pregnancy tests.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT ActivityID FROM LS_MobRecs WHERE MatingID = 55")),
              QStringList{QStringLiteral("-2")});
    // AF00002's two embryos make it pregnant; the replaced tag's test is AF00003's; predictions stay empty.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT p.ClientID, a.VisualID, p.Pregnant, p.Embryo, p.PredictedBirthDate IS "
                                       "NULL FROM SA_PregTests p INNER JOIN SA_AllAnimals a ON a.AnimalID = p.AnimalID "
                                       "INNER JOIN LS_MobRecs m ON m.JobNo = p.JobNo WHERE m.MatingID = 55 ORDER BY "
                                       "a.VisualID, p.Pregnant")),
              (QStringList{"1|AF00001|-1|1|-1", "1|AF00001|0|0|-1", "1|AF00002|-1|2|-1", "1|AF00003|-1|0|-1",
                           "1|AF00004|0|0|-1"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT count(*), min(OperationID), max(OperationID) FROM SA_Jobs j INNER JOIN "
                                       "LS_MobRecs m ON m.JobNo = j.JobNo WHERE m.MatingID = 55")),
              QStringList{"5|1171|1171"});
    // The weighing of the day: the later line's.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, Weight FROM SA_WeightRecs w WHERE TheDate = %1 ORDER BY "
                                       "AnimalID")
                            .arg(SysUtils::EncodeDate(2024, 9, 2))),
              QStringList{"1|415"});
    // Flags: the tested animals only, missing data where no embryo count was given.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, JustImported, MissingImportData FROM SA_AllAnimals WHERE "
                                       "AnimalID <= 5 ORDER BY AnimalID")),
              (QStringList{"1|True|False", "2|True|False", "3|True|True", "4|True|True", "5|False|False"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CSVType FROM SA_ImportedTextFiles")), QStringList{"13"});
}

TEST_F(PregTests, StagedTestsOnTwoDaysMakeTwoGroupsAndFatesAreLookedUp)
{
    Exec(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalCode) VALUES (78, 1, 'Culled', 'C')"));
    ImportMatching::TImportInputs in = Inputs(ImportMatching::ikPregTests);
    in.MatingID = 9;
    ImportMatching::TImportMatchModel m(in);
    std::vector<PregTestWriter::TStagedTest> tests(3);
    tests[0] = {1, SysUtils::EncodeDate(2024, 1, 5), true, QString(), 0, true, 0, 0, QStringLiteral("Culled"), -99, -99};
    tests[1] = {1, SysUtils::EncodeDate(2024, 2, 5), false, QStringLiteral("3"), 0, true, 40, 0, QStringLiteral("Nowhere"), -99, -99};
    tests[2] = {2, SysUtils::EncodeDate(2024, 1, 5), false, QString(), 0, false, 0, 0, QString(), -99, -99};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { PregTestWriter::CreatePregnancyTestRecords(m, tests); });
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate, Tally FROM LS_MobRecs WHERE MatingID = 9 ORDER BY TheDate")),
              (QStringList{SysUtils::DateToStr(SysUtils::EncodeDate(2024, 1, 5)) + QStringLiteral("|2"),
                           SysUtils::DateToStr(SysUtils::EncodeDate(2024, 2, 5)) + QStringLiteral("|1")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, PredictedBirthGroup, FoetalAge FROM SA_PregTests WHERE "
                                       "FoetalAge = 40")),
              QStringList{"1|3|40"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FateID, FateDate FROM SA_AllAnimals WHERE AnimalID = 1")),
              QStringList{QStringLiteral("78|") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 1, 5))});
    EXPECT_TRUE(m.Log.Lines.Text().contains(QStringLiteral("Nowhere"))) << m.Log.Lines.Text().toStdString();
}

TEST_F(PregTests, AFailureAtTheSecondGroupLeavesEverythingAsBefore)
{
    // A date column makes two days, so two groups.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True, MissingImportData = True WHERE AnimalID = 5"));
    const QStringList before = Snapshot();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Fail BEFORE INSERT ON ls_MobRecs WHEN (SELECT count(*) FROM "
                                        "ls_MobRecs WHERE MatingID = 55) >= 1 BEGIN SELECT RAISE(ABORT, 'injected'); "
                                        "END"));
    TCSVImportState s(itPregTests);
    ASSERT_TRUE(s.LoadCSVFile(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/pregtests.csv"))));
    s.SetRowField(0, QStringLiteral("VisualID"));
    s.SetRowField(1, QStringLiteral("PregTestDate")); // not dates: the import day, except ...
    s.SetRowField(2, QStringLiteral("Embryo"));
    s.SetRowField(3, QStringLiteral("Weight"));
    s.DefaultDate = SysUtils::EncodeDate(2024, 9, 2);
    s.MatingID = 55;
    for (TDataLine &line : s.DataLines)
        if (line.Record.Values.value(0) == QLatin1String("AF00002"))
            line.Record.Values[1] = QStringLiteral("3/10/2024");
    // ... AF00002's line, whose date the screen's lines carry through.
    ImportPrompts::TKnownAnswersObj::Reset();
    Registry::Entry<ImportPrompts::TUnknownValuePrompt>() = nullptr;
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    ASSERT_TRUE(s.Continue());
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER Fail"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Log.contains(QStringLiteral("Create Pregnancy Tests Error; "))) << Log.toStdString();
    EXPECT_TRUE(Log.trimmed().contains(QStringLiteral("Import Aborted"))) << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("Import Complete"))) << Log.toStdString();
}
