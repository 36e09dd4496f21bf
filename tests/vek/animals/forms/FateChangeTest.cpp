// Fate changes of one animal: the mob adjustment for every pair of fates (none, in the pick list, outside it) with
// and without a date, its rows compared column by column, the death cause that follows a change between two
// pick-list fates; the edit save of the single animal editor writing the fate, the status and the whereabouts
// after the adjustment, the stock numbers rebuilt once as a rebuild from the first date gives them, and a failure
// inside the adjustment leaving every table as it was.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/animals/GroupEdit.h"
#include "vek/animals/forms/SingleEditForm.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

constexpr int None = -1, Pick = 41, Pick2 = 42, Other = 43, OtherActive = 44;

class FateChange : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        for (const auto &[id, pick, inactive] : {std::tuple{Pick, -1, -1}, std::tuple{Pick2, -1, -1},
                                                 std::tuple{Other, 0, -1}, std::tuple{OtherActive, 0, 0}})
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, "
                                                "InPickList, MakesAnimalInactive) VALUES (:F, 1, :N, 1, :P, :I)"),
                                 {{QStringLiteral("F"), id},
                                  {QStringLiteral("N"), QStringLiteral("Fate %1").arg(id)},
                                  {QStringLiteral("P"), pick},
                                  {QStringLiteral("I"), inactive}});
    }
    static TDateTime FateDay() { return LivestockFixture::StartDate() + 20; }
    // The adjustment rows of the animal's fate jobs.
    static QStringList Adjustments(int AnimalID)
    {
        const QString a = QString::number(AnimalID);
        return QStringList{QStringLiteral("stats")}
               << QueryRows(QStringLiteral("SELECT M.ActivityID, M.MobID, M.PdkID, M.TheDate, M.Deaths, M.DeathsSA, "
                                           "M.DeathsReinst FROM LS_MobStats AS M INNER JOIN SA_Jobs AS J ON J.JobNo = "
                                           "M.JobNo WHERE J.OperationID = 1154 AND J.AnimalID = ") + a)
               << QStringLiteral("causes")
               << QueryRows(QStringLiteral("SELECT D.MobID, D.PdkID, D.FateID, D.NumberOfDeaths FROM LS_DeathCauses AS "
                                           "D INNER JOIN SA_Jobs AS J ON J.JobNo = D.JobNo WHERE J.OperationID = 1154 "
                                           "AND J.AnimalID = ") + a)
               << QStringLiteral("jobs")
               << QueryRows(QStringLiteral("SELECT TheDate, OperationID, SAID, Comment, AlterType, ClientID FROM "
                                           "SA_Jobs WHERE JobNo > 0 AND OperationID = 1154 AND AnimalID = ") + a)
               << QStringLiteral("moves")
               << QueryRows(QStringLiteral("SELECT TheDate, OperationID, FromMobID, FromPdkID, ToMobID, ToPdkID FROM "
                                           "SA_StkdPdks WHERE JobNo > 0 AND OperationID = 1154 AND AnimalID = ") + a);
    }
    QStringList Snapshot()
    {
        QStringList all;
        for (const char *table : {"SA_AllAnimals", "SA_VIDList", "SA_StkdPdks", "SA_Jobs", "SA_VID_Transfer",
                                  "SA_EID_Transfer", "LS_MobStats", "LS_DeathCauses", "LS_StkdPdks"})
            all << QLatin1String(table) << QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    }
    TScriptedShell Shell;
};

TEST_F(FateChange, EveryPairOfFatesWithAndWithoutADate)
{
    // Dates as the rows show them.
    const QString day = SysUtils::DateToStr(FateDay());
    const QString now = SysUtils::DateToStr(SysUtils::EncodeDate(2024, 8, 1));
    const QStringList removal{"stats", "1154|102|10|" + day + "|1|1|0", "causes", "102|10|41|1",
                              "jobs", day + "|1154|-1|2|2|1", "moves", day + "|1154|102|10|0|0"};
    const auto reinstatement = [](const QString &Day, int) {
        return QStringList{"stats", "1154|102|10|" + Day + "|0|0|1", "causes", "jobs", Day + "|1154|-1|3|3|1",
                           "moves", Day + "|1154|0|0|102|10"};
    };
    const QStringList nothing{"stats", "causes", "jobs", "moves"};
    struct TCase {
        int Old, New;
        bool Dated;
        bool Changed;
        int Status;
        QStringList Rows;
    } cases[] = {
        {None, None, true, false, 0, nothing},
        {None, Pick, true, true, 3, removal},
        {None, Pick, false, false, 3, nothing},
        {None, Other, true, false, 8, nothing},
        {None, OtherActive, true, false, 0, nothing},
        {Pick, None, true, true, 0, reinstatement(day, 0)},
        // Without a date only a cleared pick-list fate moves the animal, on today's date.
        {Pick, None, false, true, 0, reinstatement(now, 0)},
        {Pick, Other, true, true, 8, reinstatement(day, 0)},
        {Pick, Other, false, false, 8, nothing},
        {Other, Pick, true, true, 3, removal},
        {Other, None, true, false, 0, nothing},
        {Other, None, false, false, 0, nothing},
        {Other, OtherActive, true, false, 0, nothing},
        {Pick, Pick2, true, false, 3, nothing},
    };
    TDatabase *db = dbUtil::MainDatabaseObject();
    for (const TCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2, %3").arg(c.Old).arg(c.New).arg(c.Dated).toStdString());
        db->StartTransaction();
        bool changed = true;
        TDateTime date = 0;
        const int status = LSJobAnimals::ApplyFateChange(
            Sire, c.Old, c.New, 5, c.Dated ? SysUtils::DateToStr(FateDay()) : QString(), changed, date);
        EXPECT_EQ(changed, c.Changed);
        EXPECT_EQ(status, c.Status);
        EXPECT_DOUBLE_EQ(date, c.Dated ? FateDay() : SysUtils::EncodeDate(2024, 8, 1) + 0.5);
        EXPECT_EQ(Adjustments(Sire), c.Rows);
        db->Rollback();
    }
    // An animal outside every mob on the date is neither taken out nor reinstated.
    bool changed = true;
    TDateTime date = 0;
    LSJobAnimals::ApplyFateChange(Sire, None, Pick, 0, SysUtils::DateToStr(LivestockFixture::StartDate() - 1), changed,
                                  date);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Adjustments(Sire), nothing);
}

TEST_F(FateChange, BetweenTwoPickListFatesTheLatestJobsDeathCauseFollows)
{
    LSJobAnimals::RecordFateRemoval(Sire, LivestockFixture::MobEwes, LivestockFixture::PdkTop, FateDay(), Pick);
    // Another cause of the same job for another mob stays as it is.
    const QString job = QueryRows(QStringLiteral("SELECT MAX(JobNo) FROM SA_Jobs WHERE AnimalID = 1")).first();
    Exec(QStringLiteral("INSERT INTO LS_DeathCauses (ClientID, JobNo, MobID, PdkID, FateID, NumberOfDeaths) VALUES "
                        "(1, %1, 101, 10, 41, 1)")
             .arg(job)
             .toUtf8()
             .constData());
    bool changed = true;
    TDateTime date = 0;
    EXPECT_EQ(LSJobAnimals::ApplyFateChange(Sire, Pick, Pick2, 3, SysUtils::DateToStr(FateDay()), changed, date), 3);
    EXPECT_FALSE(changed);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, FateID FROM LS_DeathCauses WHERE JobNo = ") + job +
                        QStringLiteral(" ORDER BY AutoRecID")),
              (QStringList{"102|42", "101|41"}));
    // A cause under another fate is not the animal's: nothing changes.
    LSJobAnimals::ApplyFateChange(Sire, Other, Pick2, 3, QString(), changed, date);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, FateID FROM LS_DeathCauses WHERE JobNo = ") + job +
                        QStringLiteral(" ORDER BY AutoRecID")),
              (QStringList{"102|42", "101|41"}));
}

TEST_F(FateChange, TheEditSaveWritesTheFateAndRebuildsTheStockNumbersOnce)
{
    LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, LivestockFixture::StartDate(), false, false, false);
    const QString stockedRows = QStringLiteral("SELECT MobID, PdkID, TheDate, Tally, [Current] FROM LS_StkdPdks ORDER "
                                               "BY MobID, PdkID, TheDate, Tally");
    const QStringList stockedBefore = QueryRows(stockedRows);
    TfmSingleEdit form;
    form.PrepareEdit(Sire);
    // The stored fate is outside the pick list: the fate may be changed.
    EXPECT_TRUE(form.edtStatusFate->isEnabled());
    EXPECT_TRUE(form.btnStatusFate->isEnabled());
    LSJobAnimals::TSingleAnimal values = form.Values();
    values.FateID = Pick;
    values.FateDate = FateDay();

    // A failure inside the adjustment stores nothing.
    const QStringList before = Snapshot();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailCause BEFORE INSERT ON LS_DeathCauses BEGIN SELECT "
                                        "RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(LSJobAnimals::SaveEditedSingleAnimal(values, form.LoadedVisualID(), form.LoadedElectronicID(),
                                                          false, true, form.StoredFateID()));
    EXPECT_EQ(Snapshot(), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailCause"));

    LSJobAnimals::SaveEditedSingleAnimal(values, form.LoadedVisualID(), form.LoadedElectronicID(), false, true,
                                         form.StoredFateID());
    // Gone from the mob by its fate: status 3 and its whereabouts follow the adjustment.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FateID, FateDate, Status, MobID, PdkID FROM SA_AllAnimals WHERE "
                                       "AnimalID = 1")),
              QStringList{QStringLiteral("41|%1|3|-9|-9").arg(SysUtils::DateToStr(FateDay()))});
    EXPECT_EQ(Adjustments(Sire).mid(0, 2),
              (QStringList{"stats", QStringLiteral("1154|102|10|%1|1|1|0").arg(SysUtils::DateToStr(FateDay()))}));
    // The stock numbers the save rebuilt are those of a rebuild from the first date.
    const QStringList stocked = QueryRows(stockedRows);
    EXPECT_NE(stocked, stockedBefore);
    LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, LivestockFixture::StartDate(), false, false, false);
    EXPECT_EQ(QueryRows(stockedRows), stocked);
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // Now the stored fate is in the pick list: the editor leaves the fate alone.
    TfmSingleEdit again;
    again.PrepareEdit(Sire);
    EXPECT_FALSE(again.edtStatusFate->isEnabled());
    EXPECT_FALSE(again.btnStatusFate->isEnabled());
    EXPECT_FALSE(again.btnClearFate->isEnabled());
}

// Group edit's rows, each its own transaction: plain columns with the open points' rules, and fate changes whose
// adjustments move mob numbers on two dates; a failure inside the third row's adjustment keeps rows one and two and
// leaves row three and every livestock table as they were.
TEST_F(FateChange, GroupEditRowsAreWrittenOneByOneWithTheirFateAdjustments)
{
    using LSJobAnimals::TGroupEditRow;
    const auto columnRow = [](int AnimalID, const QString &Detail, const QString &Text) {
        TGroupEditRow row;
        row.AnimalID = AnimalID;
        QVariant value;
        if (GroupEdit::ColumnValue(Detail, Text, value))
            row.Columns.append({GroupEdit::DetailColumn(Detail), value});
        return row;
    };
    Exec("UPDATE SA_AllAnimals SET YearOfBirth = 2020, ParentalProbability = 0.5 WHERE AnimalID IN (1, 3)");
    std::vector<TGroupEditRow> rows;
    rows.push_back(columnRow(Sire, QStringLiteral("TATTOO"), QStringLiteral("T-1")));
    rows.push_back(columnRow(Sire, QStringLiteral("YEAROFBIRTH"), QStringLiteral("twenty")));
    rows.push_back(columnRow(Daughter, QStringLiteral("PARENTALPROBABILITY"), QStringLiteral("x")));
    rows.push_back(columnRow(Daughter, QStringLiteral("BIRTHRANK"), QStringLiteral("2")));
    rows.push_back(columnRow(999, QStringLiteral("TATTOO"), QStringLiteral("gone")));
    TDateTime earliest = 0;
    EXPECT_EQ(LSJobAnimals::SaveGroupEditRows(rows, earliest), 4);
    EXPECT_EQ(earliest, 999999);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, Tattoo, YearOfBirth, ParentalProbability, BirthRank FROM "
                                       "SA_AllAnimals WHERE AnimalID IN (1, 3) ORDER BY AnimalID")),
              (QStringList{"1|T-1|2020|0.5|-", "3|-|2020|-1|2"}));

    // Fate changes: the sire on the 5th, the daughter on the 1st of a month, then the cycle animal, whose adjustment
    // fails.
    LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, LivestockFixture::StartDate(), false, false, false);
    const TDateTime first = LivestockFixture::StartDate() + 31, fifth = first + 4;
    const auto fateRow = [](int AnimalID, TDateTime Date) {
        TGroupEditRow row;
        row.AnimalID = AnimalID;
        row.FateChange = true;
        row.NewFateID = Pick;
        row.FateDateText = SysUtils::DateToStr(Date);
        return row;
    };
    rows = {fateRow(Sire, fifth), fateRow(Daughter, first), fateRow(CycleA, first)};
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailThird BEFORE INSERT ON LS_DeathCauses WHEN (SELECT COUNT(*) "
                                        "FROM LS_DeathCauses) >= 2 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QString cycleRow = QStringLiteral("SELECT FateID, FateDate, Status, MobID, PdkID FROM SA_AllAnimals WHERE "
                                            "AnimalID = 7");
    const QStringList cycleBefore = QueryRows(cycleRow);
    const QString cycleJobs = QStringLiteral("SELECT JobNo, OperationID FROM SA_Jobs WHERE AnimalID = 7 UNION ALL SELECT "
                                             "JobNo, ToPdkID FROM SA_StkdPdks WHERE AnimalID = 7");
    const QStringList cycleJobsBefore = QueryRows(cycleJobs);
    EXPECT_ANY_THROW(LSJobAnimals::SaveGroupEditRows(rows, earliest));
    EXPECT_EQ(QueryRows(cycleRow), cycleBefore);
    EXPECT_EQ(QueryRows(cycleJobs), cycleJobsBefore);
    // Two adjustments stand, the third left no statistics row.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_MobStats AS M INNER JOIN SA_Jobs AS J ON J.JobNo = "
                                       "M.JobNo WHERE J.OperationID = 1154 AND J.JobNo > 0 AND J.AnimalID IN (1, 3, "
                                       "7)")),
              QStringList{"2"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, FateID, FateDate, Status FROM SA_AllAnimals WHERE AnimalID IN "
                                       "(1, 3) ORDER BY AnimalID")),
              (QStringList{QStringLiteral("1|41|%1|3").arg(SysUtils::DateToStr(fifth)),
                           QStringLiteral("3|41|%1|3").arg(SysUtils::DateToStr(first))}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_DeathCauses")), QStringList{"2"});
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailThird"));
    // Without the failure the cycle animal's row goes through too, and the earliest move is the 1st.
    rows = {fateRow(CycleA, first)};
    EXPECT_EQ(LSJobAnimals::SaveGroupEditRows(rows, earliest), 1);
    EXPECT_EQ(earliest, first);
    EXPECT_EQ(QueryRows(cycleRow).value(0).section(u'|', 0, 0), QStringLiteral("41"));
}

} // namespace
