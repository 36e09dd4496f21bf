// Repeat / Copy of a treatment job: one job per day of the range with new numbers, its own sequence, batch and labour
// rows; a failure on a later day leaves nothing of the copy.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSJobCopy.h"

using namespace LivestockFixture;

namespace {

class JobCopy : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // Job 500: a drench of the rams on Top on 5 July with a batch of two lots and one labour row.
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ConID, RateHd, "
                            "ActivityID, Tally, BatchID, MobRecsKey, Sequence, URI) VALUES (1, 500, %1, %2, %3, 9, "
                            "2.5, 2, 50, 77, 88, 500, 'OLD')")
                 .arg(MobRams)
                 .arg(PdkTop)
                 .arg(dbUtil::DateToSQL(Day(5))));
        InsertRows(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC, LocID, "
                                  "Quantity, URI)"),
                   {QStringLiteral("1, 500, 77, 'LOT-A', 60, 3, 10, 'B1'"),
                    QStringLiteral("1, 500, 77, 'LOT-B', 40, 3, 5, 'B2'")});
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) VALUES "
                            "(1, 88, 4, 1.5, 45, 'L1')"));
    }
    static QStringList Counts()
    {
        return QueryRows(QStringLiteral("SELECT (SELECT Count(*) FROM ls_MobRecs), (SELECT Count(*) FROM "
                                        "ChemRecsBatch), (SELECT Count(*) FROM LabrRecs)"));
    }
};

} // namespace

TEST_F(JobCopy, EachDayAJobWithItsOwnNumbersSequenceBatchAndLabour)
{
    const QList<int> jobs = LSJobCopy::CopyLivestockJob(500, Day(10), Day(12));
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(QSet<int>(jobs.begin(), jobs.end()).size(), 3);
    for (int i = 0; i < 3; ++i) {
        const int job = jobs[i];
        SCOPED_TRACE(job);
        EXPECT_NE(job, 500);
        // The job number is also the sequence; the rest of the row as the original, with a URI of its own.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sequence, TheDate, MobID, PdkID, ConID, RateHd, Tally FROM "
                                           "ls_MobRecs WHERE JobNo = %1")
                                .arg(job)),
                  QStringList{QStringLiteral("%1|%2|%3|%4|9|2.5|50")
                                  .arg(job)
                                  .arg(SysUtils::DateToStr(Day(10 + i)))
                                  .arg(MobRams)
                                  .arg(PdkTop)});
        EXPECT_NE(Scalar(QStringLiteral("SELECT URI FROM ls_MobRecs WHERE JobNo = %1").arg(job)),
                  QStringLiteral("OLD"));
        const int batch = Scalar(QStringLiteral("SELECT BatchID FROM ls_MobRecs WHERE JobNo = %1").arg(job)).toInt();
        const int key = Scalar(QStringLiteral("SELECT MobRecsKey FROM ls_MobRecs WHERE JobNo = %1").arg(job)).toInt();
        EXPECT_NE(batch, 77);
        EXPECT_NE(key, 88);
        EXPECT_EQ(
            QueryRows(QStringLiteral("SELECT JobNo, BatchNo, BatchPC, LocID, Quantity FROM ChemRecsBatch WHERE "
                                     "BatchID = %1 ORDER BY BatchNo")
                          .arg(batch)),
            (QStringList{QStringLiteral("%1|LOT-A|60|3|10").arg(job), QStringLiteral("%1|LOT-B|40|3|5").arg(job)}));
        EXPECT_EQ(
            QueryRows(
                QStringLiteral("SELECT LabrID, HoursWorked, TotalCost FROM LabrRecs WHERE WorkRecsKey = %1").arg(key)),
            QStringList{QStringLiteral("4|1.5|45")});
    }
    // The original keeps its place.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sequence, BatchID, MobRecsKey, URI FROM ls_MobRecs WHERE JobNo = 500")),
              QStringList{QStringLiteral("500|77|88|OLD")});
    EXPECT_EQ(Counts(), QStringList{QStringLiteral("4|8|4")});
}

TEST_F(JobCopy, AFailureOnTheSecondDayLeavesNothingOfTheCopy)
{
    const QStringList before = Counts();
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON ls_MobRecs WHEN NEW.TheDate >= %1 BEGIN "
                       "SELECT RAISE(ABORT, 'injected fault'); END")
            .arg(double(Day(11))));
    EXPECT_THROW(LSJobCopy::CopyLivestockJob(500, Day(10), Day(12)), std::exception);
    EXPECT_EQ(Counts(), before);
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
}
