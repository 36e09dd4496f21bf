// Movement rows, the whereabouts they give an animal and the status changes that go with them.

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/Context.h"

#include <gtest/gtest.h>

using namespace Whereabouts;

namespace {

const TDateTime kDay = SysUtils::EncodeDate(2026, 5, 4);

struct TRow {
    int Job, Sequence;
    TDateTime Date;
    int ToMob, ToPdk;
};

struct TCase {
    const char *Name;
    int Status;
    std::vector<TRow> Rows;
    const char *Expected; // MobID|PdkID
};

} // namespace

TEST_F(TVekDataFixture, WhereaboutsFollowTheLatestMovementRow)
{
    const TDateTime placed = SysUtils::EncodeDate(1901, 1, 1);
    const std::vector<TCase> cases = {
        {"no rows", 0, {}, "-99|-99"},
        {"no rows, killed", 4, {}, "-9|-9"},
        {"the placement row", 0, {{-1, -3, placed, 5, 7}}, "5|7"},
        {"two rows of one date: the higher sequence", 0, {{10, 3, kDay, 5, 7}, {11, 2, kDay, 6, 8}}, "5|7"},
        {"a later date over a higher sequence", 0, {{10, 9, kDay - 1, 5, 7}, {11, 1, kDay, 6, 8}}, "6|8"},
        {"equal date and sequence: the last written", 0, {{10, 2, kDay, 5, 7}, {11, 2, kDay, 6, 8}}, "6|8"},
        {"taken out of every mob", 0, {{10, 1, kDay - 1, 5, 7}, {11, 1, kDay, 0, 0}}, "0|0"},
        {"the yards", 1, {{10, 1, kDay, 5, -1}}, "5|-1"},
        {"dead", 3, {{10, 1, kDay, 5, 7}}, "-9|-9"},
        {"killed", 4, {{10, 1, kDay, 5, 7}}, "-9|-9"},
        {"lost", 5, {{10, 1, kDay, 5, 7}}, "-9|-9"},
        {"sold stays placed", 6, {{10, 1, kDay, 5, 7}}, "5|7"},
    };
    int animal = 100;
    for (const TCase &c : cases) {
        ++animal;
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, MobID, PdkID, RecalcWhereabouts) "
                            "VALUES (1, %1, %2, 1, 1, -1)")
                 .arg(animal)
                 .arg(c.Status));
        for (const TRow &r : c.Rows)
            InsertSAStkdPdk(animal, r.Job, r.Sequence, 1153, r.Date, 1, 1, r.ToMob, r.ToPdk, 0);
        RecalculateWhereabouts(animal);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, RecalcWhereabouts FROM SA_AllAnimals WHERE "
                                           "AnimalID = %1")
                                .arg(animal)),
                  QStringList{QString::fromLatin1(c.Expected) + QStringLiteral("|False")})
            << c.Name;
    }
    // Placement rows of older data have no ordering key and take part alike.
    Exec("UPDATE SA_StkdPdks SET DateSequence = NULL");
    RecalculateWhereabouts(105);
    EXPECT_EQ(QueryRows("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 105"), QStringList{"6|8"});
    // An animal not yet stored is left alone.
    RecalculateWhereabouts(0);
}

TEST_F(TVekDataFixture, MovementRowsAreWrittenWithKeyURIAndClient)
{
    AppContext::CurrentClientID = 3;
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status) VALUES (3, 7, NULL)");
    InsertSAStkdPdk(7, 40, -2, 1153, kDay + 0.75, -99, -99, 5, 9, 0);
    InsertSAStkdPdk(7, -1, -3, -1, SysUtils::EncodeDate(1901, 1, 1), -99, -99, 4, 4, 2);
    EXPECT_EQ(
        QueryRows("SELECT ClientID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, ToPdkID, "
                  "OperationID FROM SA_StkdPdks ORDER BY AutoRecID"),
        (QStringList{
            QStringLiteral("3|40|%1|0|-99|-99|5|9|1153").arg(SysUtils::DateToStr(kDay)),
            QStringLiteral("2|-1|%1|-3|-99|-99|4|4|-1").arg(SysUtils::DateToStr(SysUtils::EncodeDate(1901, 1, 1)))}));
    EXPECT_EQ(
        dbUtil::GetSQLFloat(QStringLiteral("SELECT DateSequence FROM SA_StkdPdks WHERE JobNo = 40"), QString(), 0),
        std::trunc(kDay));
    EXPECT_DOUBLE_EQ(MakeDateSequence(-3, SysUtils::EncodeDate(1901, 1, 1)), 366.99999997);
    EXPECT_EQ(QueryRows("SELECT Count(DISTINCT URI) FROM SA_StkdPdks WHERE URI <> ''"), QStringList{"2"});
    // The status NULL reads as current: the latest row places it.
    EXPECT_EQ(QueryRows("SELECT MobID, PdkID FROM SA_AllAnimals"), QStringList{"5|9"});
    AppContext::CurrentClientID = 1;
}

TEST_F(TVekDataFixture, StatusChangesWriteTheirColumnsAndRecalculateUnlessGone)
{
    struct TStatusCase {
        const char *Name;
        std::function<void(int)> Change;
        const char *Expected; // Status|StatusDate|Sex|OffFarm|MobID|PdkID
    };
    const QString day = SysUtils::DateToStr(kDay);
    const std::vector<TStatusCase> cases = {
        {"current, placed", [](int a) { SetAnimalCurrent(a, 5, 7, kDay); }, "0|%1|F|False|6|8"},
        {"agisted away", [](int a) { SetAnimalAgistedAway(a, 5, 7, kDay); }, "1|%1|F|False|6|8"},
        {"no mob or paddock leaves off-farm", [](int a) { SetAnimalCurrent(a, -99, -99, kDay); }, "0|%1|F|True|6|8"},
        {"transferred out", [](int a) { SetAnimalTransferredOut(a, kDay); }, "2|%1|F|True|2|2"},
        {"dead keeps the old whereabouts", [](int a) { SetAnimalDead(a, kDay); }, "3|%1|F|True|2|2"},
        {"sold live", [](int a) { SetAnimalSoldLive(a, kDay); }, "6|%1|F|True|2|2"},
        {"sold slaughtered", [](int a) { SetAnimalSoldSlaughtered(a, kDay); }, "7|%1|F|True|2|2"},
        {"no date, a sex", [](int a) { UpdateAnimalStatus(a, 0, 0, 8, QVariant(), QStringLiteral("M"), 0); },
         "8|-|M|True|6|8"},
        {"dead recalculated", [](int a) { UpdateAnimalStatus(a, 0, 0, 3, kDay, QString(), 0); }, "3|%1|F|True|-9|-9"},
    };
    int animal = 200;
    for (const TStatusCase &c : cases) {
        ++animal;
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, StatusDate, Sex, OffFarm, MobID, "
                            "PdkID) VALUES (1, %1, 0, #1/1/2020#, 'F', True, 2, 2)")
                 .arg(animal));
        Exec(QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, ToMobID, ToPdkID) "
                            "VALUES (1, %1, 9, #1/2/2026#, 1, 6, 8)")
                 .arg(animal));
        c.Change(animal);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Status, StatusDate, Sex, OffFarm, MobID, PdkID FROM SA_AllAnimals "
                                           "WHERE AnimalID = %1")
                                .arg(animal)),
                  QStringList{QString::fromLatin1(c.Expected).arg(day)})
            << c.Name;
    }
}

TEST_F(TVekDataFixture, LastStockingDateOfAMobOnAPaddock)
{
    const TDateTime start = SysUtils::EncodeDate(1901, 1, 1);
    for (const char *values : {"(1, 5, 7, #3/1/2026#, 4)", "(1, 5, 7, #3/9/2026#, 1)", "(1, 5, 8, #4/1/2026#, 1)",
                               "(1, 0, 0, #4/1/2026#, 1)"})
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, TheDate, Sequence) VALUES ") +
             QLatin1String(values));
    EXPECT_EQ(GetMobPdkLastStockingDate(5, 7), SysUtils::EncodeDate(2026, 3, 9));
    EXPECT_EQ(GetMobPdkLastStockingDate(6, 7), start);
    EXPECT_EQ(GetMobPdkLastStockingDate(0, 0), start);
}

TEST_F(TVekDataFixture, JobRowsAreWrittenWithTheirValuesBound)
{
    AppContext::CurrentClientID = 4;
    const QString comment = QStringLiteral("O'Brien \"big\" mob");
    AnimalJobs::InsertSAJob(7, 50, -2, kDay, 1154, 12, comment, 2, 0, 0, 0);
    AnimalJobs::InsertSAJob(8, 51, 3, kDay, 1160, -1, QString(), 0, 1234.5, 0.25, 2);
    EXPECT_EQ(QueryRows("SELECT ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, SAID, Comment, AlterType, "
                        "SalePrice, PurchasePrice FROM SA_Jobs ORDER BY AnimalID"),
              (QStringList{QStringLiteral("4|7|50|0|%1|1154|12|%2|2|0|0").arg(SysUtils::DateToStr(kDay), comment),
                           QStringLiteral("2|8|51|3|%1|1160|-1|-|0|1234.5|0.25").arg(SysUtils::DateToStr(kDay))}));
    EXPECT_EQ(QueryRows("SELECT Count(DISTINCT URI) FROM SA_Jobs WHERE URI <> ''"), QStringList{"2"});
    AppContext::CurrentClientID = 1;
}
