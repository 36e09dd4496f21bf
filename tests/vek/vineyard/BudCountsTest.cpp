// Bud counts: the work table of one vintage from the stored pairs, the save of every pair, new vintages with and
// without copied targets, the copy of targets between vintages, and the transactions of the save and the insert.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/BudCounts.h"

#include "lib/ovdata/ovData.h"

#include <memory>

using namespace BudCounts;

namespace {

// The name holds a single quote, double quotes, a percent sign and an underscore, characters with
// a meaning in SQL strings or LIKE patterns, so a load that pasted it into a statement unescaped
// would fail or give another name.
const QString kClient = QStringLiteral("O'Neil \"Vines\" 100%_");

// The seeds set client 1 against client 2. Client 1 has crops in 2011 and 2012 but stored pairs in
// 2011 alone, so the tests can tell a vintage with crops from a vintage with counts.
class BudCountsData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // FormatSettings gives a reference to shared settings, so the assignment below reaches
        // later conversions as well. The copy taken here is what TearDown puts back.
        m_format = SysUtils::FormatSettings();
        SysUtils::FormatSettings() = TFormatSettings::Australian();
        // LoadBudCountsWork fills BusinessUnitName from this source, which is why the rows
        // expected of Work begin with kClient.
        Registry::Entry<AppContext::TClientNameSource>() = [] { return kClient; };
        // Block 4 changes from crop A, variety 80, in 2011 to crop B, variety 81, in 2012, so a
        // new vintage shows which year its crop was taken from. There is no crop row for 2013.
        for (const char *sql : {
                 "INSERT INTO CropNames (CropID, CropName) VALUES (7, 'Shiraz')",
                 "INSERT INTO CropNames (CropID, CropName) VALUES (8, 'Merlot')",
                 "INSERT INTO PdkStats (ClientID, PdkID, Pdk, IsCode, AArea) VALUES (1, 3, 'Block ''A'' \"x\" 5%_', 11, "
                 "2.5)",
                 "INSERT INTO PdkStats (ClientID, PdkID, Pdk, IsCode, AArea) VALUES (1, 4, 'Block B', 12, 4)",
                 "INSERT INTO PdkStats (ClientID, PdkID, Pdk, IsCode, AArea) VALUES (2, 9, 'Other client', 13, 1)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) VALUES (1, 3, '2011', "
                 "'A', 7, 70)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) VALUES (1, 4, '2011', "
                 "'A', 8, 80)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) VALUES (1, 3, '2012', "
                 "'A', 7, 70)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) VALUES (1, 4, '2012', "
                 "'B', 8, 81)",
             })
            Exec(QLatin1String(sql));
        // 2011: block A 100 / 90, block B 40 / 0; another client's pair in 2011 too.
        Pair(1, 501, 3, 2011, "A", 7, 70, 100, 90);
        // An actual count of 0 is stored as a row of its own, so this pair is complete and must
        // load like the one above.
        Pair(1, 502, 4, 2011, "A", 8, 80, 40, 0);
        Pair(2, 503, 9, 2011, "A", 7, 70, 5, 5);
        // A monitoring row of another item is no bud count.
        Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, ProblemID, Reading, "
                            "CropId) VALUES (1, 600, 3, '2011', 'A', 15, 3, 7)"));
    }
    void TearDown() override
    {
        // The settings go back before the base class tears down, so nothing after this test sees
        // the Australian formats.
        SysUtils::FormatSettings() = m_format;
        TVekDataFixture::TearDown();
    }
    // Stores one pair as two CMonRecs rows that share the job number, dated 1 March of the year.
    // That date is the one SaveBudCounts returns later.
    void Pair(int Client, int Job, int Pdk, int Year, const char *Crop, int CropID, int Variety, double Target,
              double Actual)
    {
        // Item -102 carries the target and -103 the actual: job 501 becomes a -102 row with 100
        // and a -103 row with 90. The marker %4 stands twice in the text, and one arg call with
        // the year fills both the year column and the date.
        for (const auto &[item, reading] : {std::pair{-102, Target}, std::pair{-103, Actual}})
            Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, CmonType, "
                                "ProblemID, Reading, CropId, VarietyId, PABRID) VALUES (%1, %2, %3, '%4', '%5', "
                                "#3/1/%4#, 3, %6, %7, %8, %9, 0)")
                     .arg(Client)
                     .arg(Job)
                     .arg(Pdk)
                     .arg(Year)
                     .arg(QLatin1String(Crop))
                     .arg(item)
                     .arg(reading)
                     .arg(CropID)
                     .arg(Variety));
    }
    // Turns each record into one string with its cells joined by a bar, so a single list
    // comparison checks values, row count and row order together. The default alias is the
    // client's data; Work passes the alias of the work tables.
    static QStringList Rows(const QString &SQL, const QString &Alias = QStringLiteral("VekLocal"))
    {
        TovQuery q;
        q.SetDatabaseName(Alias);
        q.SetSQL(SQL);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next()) {
            QStringList cells;
            // A null cell gets a text of its own, as it would otherwise be hard to tell from an
            // empty string in the joined row.
            for (int i = 0; i < q.FieldCount(); ++i)
                cells << (q.Fields()[i]->IsNull() ? QStringLiteral("<null>") : q.Fields()[i]->AsString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The query has no ORDER BY, so the expected lists count on the table giving block A before
    // block B.
    static QStringList Work()
    {
        return Rows(QStringLiteral("SELECT BusinessUnitName, PaddockName, PaddockCode, CropName, Area, [Year], "
                                   "TargetCount, ActualCount, PdkId, CropID, CropCode, VarietyID, JobNo, "
                                   "OldTargetCount, OldActualCount, Changed FROM BudCountsWork"),
                    QStringLiteral("VekWorkLocal"));
    }
    // Sorts by ascending ProblemID within a job, so the actual row (-103) comes before the target
    // row (-102). No client filter is added: a caller that wants client 1 alone must say so in
    // Where.
    static QStringList Counts(const QString &Where = QStringLiteral("ProblemID IN (-102, -103)"))
    {
        return Rows(QStringLiteral("SELECT ClientID, JobNo, PdkID, [Year], CropCode, CmonType, ProblemID, Reading, "
                                   "CropId, VarietyId, PABRID FROM CMonRecs WHERE ") +
                    Where + QStringLiteral(" ORDER BY [Year], PdkID, JobNo, ProblemID"));
    }

private:
    TFormatSettings m_format;
};

} // namespace

TEST_F(BudCountsData, AVintageLoadsOneRowPerPairOfTheCurrentClient)
{
    // 2012 has crops but no stored pair, so it is not listed.
    EXPECT_EQ(Vintages(), (QList<int>{2011}));
    LoadBudCountsWork(2011);
    const QString client = kClient + QLatin1Char('|');
    // The old counts start equal to the current ones and Changed starts as False. Client 2's job
    // 503 and the row of item 15 share the vintage but must not show up here.
    EXPECT_EQ(Work(), (QStringList{client + "Block 'A' \"x\" 5%_|11|Shiraz|2.5|2011|100|90|3|7|A|70|501|100|90|False",
                                   client + "Block B|12|Merlot|4|2011|40|0|4|8|A|80|502|40|0|False"}));
    // Another vintage empties the table first.
    LoadBudCountsWork(2012);
    EXPECT_EQ(Work(), QStringList());
    // An empty work table counts as unchanged.
    EXPECT_FALSE(HasChangedRows());
}

TEST_F(BudCountsData, SavingRewritesEveryPairInOneTransaction)
{
    LoadBudCountsWork(2011);
    // Stands in for an edit in the grid: the new target and the Changed mark are set together,
    // while OldTargetCount keeps 100.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE BudCountsWork SET TargetCount = 120, Changed = True WHERE JobNo = 501"));
    EXPECT_TRUE(HasChangedRows());
    // An unchanged pair is written too: its stored reading goes back to the grid's.
    Exec(QStringLiteral("UPDATE CMonRecs SET Reading = 7 WHERE JobNo = 502 AND ProblemID = -103"));
    // The save returns the date of the stored rows, here the 1 March 2011 that Pair wrote.
    EXPECT_DOUBLE_EQ(SaveBudCounts(), SysUtils::EncodeDate(2011, 3, 1));
    // Job 501 has its new target 120, and the actual of job 502 is back from 7 to the 0 held in
    // the work table although its row was never marked.
    EXPECT_EQ(Counts(QStringLiteral("ClientID = 1 AND ProblemID IN (-102, -103)")),
              (QStringList{"1|501|3|2011|A|3|-103|90|7|70|0", "1|501|3|2011|A|3|-102|120|7|70|0",
                           "1|502|4|2011|A|3|-103|0|8|80|0", "1|502|4|2011|A|3|-102|40|8|80|0"}));

    // A failure on the last pair rolls back the earlier ones as well.
    const QStringList before = Counts();
    // Every target must differ from its stored value before the failing save. Job 501 would go
    // from 120 to 121, so an update that survived the failure shows up in the comparison.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE BudCountsWork SET TargetCount = TargetCount + 1"));
    // ABORT in SQLite undoes the failing statement alone and leaves the transaction and its
    // earlier updates in place. The stored rows can therefore match the old ones only if
    // SaveBudCounts itself rolls back.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER BudFault BEFORE UPDATE ON CMonRecs WHEN NEW.JobNo = 502 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(SaveBudCounts());
    EXPECT_EQ(Counts(), before);
    // The failed save must also close its transaction, or the next one would start inside it.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(BudCountsData, ANewVintageGetsAPairPerCroppedBlock)
{
    // The day is passed in rather than read from the clock, so the stored TheDate can be checked
    // below.
    const TDateTime today = SysUtils::EncodeDate(2012, 7, 2);
    // The seeds give crops to both blocks in 2012 and to none in 2013. Stored counts play no part,
    // as 2012 has none yet.
    EXPECT_TRUE(CropsExistFor(2012));
    EXPECT_FALSE(CropsExistFor(2013));
    // With copying switched off the source vintage is passed as 0 and the blocks come from the
    // crop rows of 2012.
    AddVintage(2012, false, 0, today);
    QStringList rows = Counts(QStringLiteral("[Year] = '2012'"));
    // Two blocks with two rows each. The assertion stops the test here on another count, because
    // the lines below index into the list.
    ASSERT_EQ(rows.size(), 4);
    // One new JobNo per block, shared by the target and the actual row; readings 0; block B's crop of 2012.
    const QString jobA = rows[0].section('|', 1, 1), jobB = rows[2].section('|', 1, 1);
    // The new job numbers are not known beforehand, so they are read from the second cell of rows
    // 0 and 2 and built into the expected text.
    EXPECT_NE(jobA, jobB);
    EXPECT_EQ(rows, (QStringList{"1|" + jobA + "|3|2012|A|3|-103|0|7|70|0", "1|" + jobA + "|3|2012|A|3|-102|0|7|70|0",
                                 "1|" + jobB + "|4|2012|B|3|-103|0|8|81|0", "1|" + jobB + "|4|2012|B|3|-102|0|8|81|0"}));
    // The literal is month first: 7/2/2012 is the 2 July passed in above.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CMonRecs WHERE [Year] = '2012' AND TheDate = #7/2/2012#")),
              QStringLiteral("4"));
    // The new pairs make 2012 a vintage even though their readings are still 0.
    EXPECT_EQ(Vintages(), (QList<int>{2011, 2012}));
    // The start value -1 is no possible result, so an output left unset would be noticed.
    int low = -1, high = -1;
    // The range takes in vintages with pairs before the given one and leaves the given one out:
    // for 2012 it is 2011 to 2011, for 2013 it is 2011 to 2012.
    CopyFromRange(2012, low, high);
    EXPECT_EQ(QStringLiteral("%1-%2").arg(low).arg(high), QStringLiteral("2011-2011"));
    CopyFromRange(2013, low, high);
    EXPECT_EQ(QStringLiteral("%1-%2").arg(low).arg(high), QStringLiteral("2011-2012"));
}

TEST_F(BudCountsData, ANewVintageMayTakeTheTargetsOfAnEarlierOne)
{
    // The blocks of the vintage copied from, with its targets; the actuals start at 0.
    AddVintage(2013, true, 2011, SysUtils::EncodeDate(2012, 7, 2));
    // 2013 has no crop rows, so crop and variety can only come from 2011. Block B gets A and 80,
    // not the B and 81 of its 2012 crop.
    const QStringList rows = Counts(QStringLiteral("[Year] = '2013'"));
    ASSERT_EQ(rows.size(), 4);
    // Cutting at the third cell drops the client and the new job number, which the test cannot
    // foresee.
    EXPECT_EQ(rows[1].section('|', 2), QStringLiteral("3|2013|A|3|-102|100|7|70|0"));
    EXPECT_EQ(rows[0].section('|', 2), QStringLiteral("3|2013|A|3|-103|0|7|70|0"));
    EXPECT_EQ(rows[3].section('|', 2), QStringLiteral("4|2013|A|3|-102|40|8|80|0"));

    // A failure on the second block's rows leaves none of the vintage.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER BudFault BEFORE INSERT ON CMonRecs WHEN NEW.PdkID = 4 BEGIN "
                                        "SELECT RAISE(ABORT, 'injected'); END"));
    // Taken after 2013 was added, so the comparison shows both that 2013 stays and that block A's
    // rows for 2014, inserted before the failure on block 4, are gone.
    const QStringList before = Counts();
    EXPECT_ANY_THROW(AddVintage(2014, true, 2011, SysUtils::EncodeDate(2012, 7, 2)));
    EXPECT_EQ(Counts(), before);
}

TEST_F(BudCountsData, TargetsCopyFromAPastVintageWithOrWithoutOverwrite)
{
    // 2012 holds block A's target 0 and block B's 33 (same crop and variety as in 2011).
    Pair(1, 510, 3, 2012, "A", 7, 70, 0, 5);
    Pair(1, 511, 4, 2012, "A", 8, 80, 33, 6);
    // True because 2011 holds targets; the last test shows False once no counts are left.
    EXPECT_TRUE(TargetsOutside(2012));
    // Without overwrite a target is filled only where it is 0: block A goes from 0 to 100 and
    // block B keeps its 33. The actuals 5 and 6 are not touched.
    CopyTargets(2012, 2011, false);
    EXPECT_EQ(Counts(QStringLiteral("[Year] = '2012'")),
              (QStringList{"1|510|3|2012|A|3|-103|5|7|70|0", "1|510|3|2012|A|3|-102|100|7|70|0",
                           "1|511|4|2012|A|3|-103|6|8|80|0", "1|511|4|2012|A|3|-102|33|8|80|0"}));
    // With overwrite block B's 33 gives way to the 40 of 2011, while block A already has the same
    // 100.
    CopyTargets(2012, 2011, true);
    EXPECT_EQ(Counts(QStringLiteral("[Year] = '2012' AND ProblemID = -102")),
              (QStringList{"1|510|3|2012|A|3|-102|100|7|70|0", "1|511|4|2012|A|3|-102|40|8|80|0"}));
    // The copied-from vintage is left as it was.
    EXPECT_EQ(Counts(QStringLiteral("[Year] = '2011' AND ClientID = 1 AND ProblemID = -102")),
              (QStringList{"1|501|3|2011|A|3|-102|100|7|70|0", "1|502|4|2011|A|3|-102|40|8|80|0"}));
}

TEST_F(BudCountsData, NothingToCopyFromGivesARangeOfNothing)
{
    // Removes the pairs of both clients and the row of item 15, while crops and blocks stay.
    Exec(QStringLiteral("DELETE FROM CMonRecs"));
    int low = -1, high = -1;
    CopyFromRange(2012, low, high);
    // With no vintage to copy from both ends are set to 0 in place of the -1 they came in with.
    EXPECT_EQ(QStringLiteral("%1-%2").arg(low).arg(high), QStringLiteral("0-0"));
    EXPECT_FALSE(TargetsOutside(2012));
    EXPECT_EQ(Vintages(), QList<int>());
}
