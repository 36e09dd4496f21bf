// Movement rows, the whereabouts they give an animal and the status changes that go with them.

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Whereabouts;

namespace {

// A whole date with no time part, so a test can shift it by days (kDay - 1) or add a time of day
// (kDay + 0.75) and know what remains once the fraction is dropped.
const TDateTime kDay = SysUtils::EncodeDate(2026, 5, 4);

// Holds just the arguments of InsertSAStkdPdk that vary between cases; operation, origin and
// client are fixed in the loop that writes the rows.
struct TRow {
    int Job, Sequence;
    TDateTime Date;
    int ToMob, ToPdk;
};

// Rows are written in the order listed, which matters where date and sequence tie. Expected leaves
// out the recalculation flag; the check appends "|False" to it.
struct TCase {
    const char *Name;
    int Status;
    std::vector<TRow> Rows;
    const char *Expected; // MobID|PdkID
};

} // namespace

// Runs each case on an animal of its own, numbered from 101 in table order, so the rows of one
// case cannot reach another. The rule checked is that the later date wins, then the higher
// sequence, then the row written last.
TEST_F(TVekDataFixture, WhereaboutsFollowTheLatestMovementRow)
{
    const TDateTime placed = SysUtils::EncodeDate(1901, 1, 1);
    // Statuses 3, 4 and 5 give -9|-9 whatever rows exist, even none. Under the other statuses
    // tried, the latest row decides, and an animal without rows gets -99|-99. A row leading to 0|0
    // is a real position and is not taken for a missing one.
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
        // The animal starts at 1|1 with the recalculation flag set. No case expects 1|1 or a set
        // flag, so a recalculation that did nothing would fail every case.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, MobID, PdkID, RecalcWhereabouts) "
                            "VALUES (1, %1, %2, 1, 1, -1)")
                 .arg(animal)
                 .arg(c.Status));
        for (const TRow &r : c.Rows)
            InsertSAStkdPdk(animal, r.Job, r.Sequence, 1153, r.Date, 1, 1, r.ToMob, r.ToPdk, 0);
        // InsertSAStkdPdk already recalculates the animal it writes for, but the cases without
        // rows never call it, so the recalculation is asked for here in every case.
        RecalculateWhereabouts(animal);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, RecalcWhereabouts FROM SA_AllAnimals WHERE "
                                           "AnimalID = %1")
                                .arg(animal)),
                  QStringList{QString::fromLatin1(c.Expected) + QStringLiteral("|False")})
            << c.Name;
    }
    // Placement rows of older data have no ordering key and take part alike.
    Exec("UPDATE SA_StkdPdks SET DateSequence = NULL");
    // Animal 105 is the fifth case, "a later date over a higher sequence", so a case inserted
    // above it would shift this number. If rows without a key were skipped, the animal would have
    // no rows left to go by and would fall to -99|-99 instead of 6|8.
    RecalculateWhereabouts(105);
    EXPECT_EQ(QueryRows("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 105"), QStringList{"6|8"});
    // An animal not yet stored is left alone.
    RecalculateWhereabouts(0);
}

// Covers what InsertSAStkdPdk works out for itself: the client, the stored sequence, the date
// without its time, the ordering key and the URI. It also shows that writing a row updates the
// animal's whereabouts without a separate call.
TEST_F(TVekDataFixture, MovementRowsAreWrittenWithKeyURIAndClient)
{
    // The current client is global state, so the test puts 1 back as its last step. The checks in
    // between are EXPECTs, which carry on after a mismatch and so still reach that step.
    AppContext::CurrentClientID = 3;
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status) VALUES (3, 7, NULL)");
    // The last argument is the client, and 0 stands for the current one, here 3. Sequence -2 is
    // stored as 0, and the 0.75 (18:00) is dropped from the day.
    InsertSAStkdPdk(7, 40, -2, 1153, kDay + 0.75, -99, -99, 5, 9, 0);
    // A client other than 0 is taken as given, here 2 although the current client is 3. Sequence
    // -3 is kept as it is, unlike the -2 above.
    InsertSAStkdPdk(7, -1, -3, -1, SysUtils::EncodeDate(1901, 1, 1), -99, -99, 4, 4, 2);
    // AutoRecID gives the order of writing, so the row of 1901 comes second although its date is
    // by far the earlier.
    EXPECT_EQ(
        QueryRows("SELECT ClientID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, ToPdkID, "
                  "OperationID FROM SA_StkdPdks ORDER BY AutoRecID"),
        (QStringList{
            QStringLiteral("3|40|%1|0|-99|-99|5|9|1153").arg(SysUtils::DateToStr(kDay)),
            QStringLiteral("2|-1|%1|-3|-99|-99|4|4|-1").arg(SysUtils::DateToStr(SysUtils::EncodeDate(1901, 1, 1)))}));
    // The key is the day plus a small share for the sequence. With the time dropped and sequence
    // 0, exactly the whole day remains, so an exact comparison is possible.
    EXPECT_EQ(
        dbUtil::GetSQLFloat(QStringLiteral("SELECT DateSequence FROM SA_StkdPdks WHERE JobNo = 40"), QString(), 0),
        std::trunc(kDay));
    // Each sequence step is worth 0.00000001 of a day. 1 January 1901 is day 367, and 367 - 3 *
    // 0.00000001 = 366.99999997, so a negative sequence sorts just before its own day.
    EXPECT_DOUBLE_EQ(MakeDateSequence(-3, SysUtils::EncodeDate(1901, 1, 1)), 366.99999997);
    // A count of 2 over two rows means that each got a URI that is not empty and that the two
    // differ.
    EXPECT_EQ(QueryRows("SELECT Count(DISTINCT URI) FROM SA_StkdPdks WHERE URI <> ''"), QStringList{"2"});
    // The status NULL reads as current: the latest row places it.
    EXPECT_EQ(QueryRows("SELECT MobID, PdkID FROM SA_AllAnimals"), QStringList{"5|9"});
    AppContext::CurrentClientID = 1;
}

// Every animal starts at 2|2 with one stored movement row leading to 6|8. The last two columns
// therefore tell whether a change recalculated: 6|8 or -9|-9 if it did, 2|2 if it left the
// whereabouts alone.
TEST_F(TVekDataFixture, StatusChangesWriteTheirColumnsAndRecalculateUnlessGone)
{
    // Change receives the animal's number. In Expected, %1 takes the text of kDay; a case that
    // expects no date has no %1 and shows "-" for the emptied column.
    struct TStatusCase {
        const char *Name;
        std::function<void(int)> Change;
        const char *Expected; // Status|StatusDate|Sex|OffFarm|MobID|PdkID
    };
    const QString day = SysUtils::DateToStr(kDay);
    // The mob and paddock passed in do not become the position: 5 and 7 go in, yet the animal ends
    // at 6|8 from its movement row. What they do is clear OffFarm, which starts True and stays
    // True for -99|-99 and for 0|0. The two cases of status 3 differ in the route taken:
    // SetAnimalDead keeps 2|2, while UpdateAnimalStatus recalculates to -9|-9.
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
        // Written with plain SQL because InsertSAStkdPdk would recalculate at once and move the
        // animal to 6|8 before the status change under test.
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
    // The date that GetMobPdkLastStockingDate returns when it has no stocking to report.
    const TDateTime start = SysUtils::EncodeDate(1901, 1, 1);
    // The date literals are month first, so #3/9/2026# is 9 March. For mob 5 on paddock 7 the
    // later date has the lower sequence, so picking by sequence would give 1 March. The row for
    // paddock 8 is later still and must not count for paddock 7.
    for (const char *values : {"(1, 5, 7, #3/1/2026#, 4)", "(1, 5, 7, #3/9/2026#, 1)", "(1, 5, 8, #4/1/2026#, 1)",
                               "(1, 0, 0, #4/1/2026#, 1)"})
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, TheDate, Sequence) VALUES ") +
             QLatin1String(values));
    EXPECT_EQ(GetMobPdkLastStockingDate(5, 7), SysUtils::EncodeDate(2026, 3, 9));
    EXPECT_EQ(GetMobPdkLastStockingDate(6, 7), start);
    // A row for 0|0 dated 1 April 2026 does exist, yet the answer is the start date: mob 0 on
    // paddock 0 is not treated as a stocking.
    EXPECT_EQ(GetMobPdkLastStockingDate(0, 0), start);
}

TEST_F(TVekDataFixture, JobRowsAreWrittenWithTheirValuesBound)
{
    AppContext::CurrentClientID = 4;
    // Holds both kinds of quote, so neither quote character could simply be put round it in an SQL
    // text. It arrives unchanged only if it is bound as a value.
    const QString comment = QStringLiteral("O'Brien \"big\" mob");
    AnimalJobs::InsertSAJob(7, 50, -2, kDay, 1154, 12, comment, 2, 0, 0, 0);
    AnimalJobs::InsertSAJob(8, 51, 3, kDay, 1160, -1, QString(), 0, 1234.5, 0.25, 2);
    // Sequence and client follow the same rules as for movement rows: -2 is stored as 0 and 3 is
    // kept, client 0 becomes the current client 4 and client 2 is taken as given.
    EXPECT_EQ(QueryRows("SELECT ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, SAID, Comment, AlterType, "
                        "SalePrice, PurchasePrice FROM SA_Jobs ORDER BY AnimalID"),
              (QStringList{QStringLiteral("4|7|50|0|%1|1154|12|%2|2|0|0").arg(SysUtils::DateToStr(kDay), comment),
                           QStringLiteral("2|8|51|3|%1|1160|-1|-|0|1234.5|0.25").arg(SysUtils::DateToStr(kDay))}));
    EXPECT_EQ(QueryRows("SELECT Count(DISTINCT URI) FROM SA_Jobs WHERE URI <> ''"), QStringList{"2"});
    AppContext::CurrentClientID = 1;
}

// A recalculation that fails after the movement row went in: the caller's rollback leaves every animal table as it
// was, and the writers open no transaction of their own.
TEST_F(TVekDataFixture, AFailedRecalculationIsUndoneWithTheCallersTransaction)
{
    // Works on a connection of its own to the client file, beside the one the program holds.
    // SQLite allows one writer at a time, so call it only while the program has no transaction
    // open. The connection is closed before the result is checked, because a failed ASSERT returns
    // from the lambda at once.
    const auto raw = [this](const QString &SQL) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << SQL.toStdString();
    };
    // Reads every column of the three tables into one list in a fixed order, so comparing two
    // snapshots finds a changed value as well as an added or missing row.
    const auto snapshot = [] {
        QStringList all;
        for (const char *t : {"SA_AllAnimals", "SA_StkdPdks", "SA_Jobs"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
        return all;
    };
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, MobID, PdkID) VALUES (1, 7, 0, 5, 7)");
    // Has to come before the trigger is created, since this call also updates SA_AllAnimals and
    // would be aborted by it.
    InsertSAStkdPdk(7, -1, -3, -1, kDay - 9, -99, -99, 5, 7, 0);
    const QStringList before = snapshot();
    // RAISE(ABORT) undoes just the statement that fired the trigger and leaves the transaction
    // open. The rows written earlier in it therefore disappear only if the caller rolls back,
    // which is what the test is after.
    raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON SA_AllAnimals BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END"));
    EXPECT_THROW(dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(),
                                          [] {
                                              // This insert succeeds, as the trigger watches
                                              // SA_AllAnimals alone, so a job row is waiting to be
                                              // undone when the next call throws.
                                              AnimalJobs::InsertSAJob(7, 40, 1, kDay, 1153, 1, QString(), 0, 0, 0, 0);
                                              InsertSAStkdPdk(7, 40, 1, 1153, kDay, 5, 7, 6, 8, 0);
                                          }),
                 std::exception);
    raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    EXPECT_EQ(snapshot(), before);
    // The exception must not leave a transaction open behind it, or later writes would silently
    // join it.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

// Animal 7 is placed in 5|7 ten days earlier, goes to 6|-1 at sequence 2 of kDay and returns to
// 5|7 at sequence 4. The three look-ups are asked about moments between these rows; they differ in
// what they give when nothing is found.
TEST_F(TVekDataFixture, PositionsBeforeAJob)
{
    for (const char *values : {"(1, 5, 'M5', 'Weaners', 3, 'W')", "(1, 6, 'M6', 'Steers', 4, 'S')"})
        Exec(QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, QMZDescription, CatID, SubCatID) "
                            "VALUES ") +
             QLatin1String(values));
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')");
    Exec("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 7, 'North')");
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status) VALUES (1, 7, 0)");
    InsertSAStkdPdk(7, -1, -3, -1, kDay - 10, -99, -99, 5, 7, 0);
    InsertSAStkdPdk(7, 40, 2, 1153, kDay, 5, 7, 6, -1, 0);
    InsertSAStkdPdk(7, 41, 4, 1153, kDay, 6, -1, 5, 7, 0);
    struct TAt {
        int Sequence;
        TDateTime Date;
        const char *Expected; // found|MobID|PdkID|mob code|paddock
    };
    // The same text can come from different rows. Sequence 2 falls back to the placement row of
    // ten days before, while -1 and 99999999 reach the row of sequence 4, which leads to 5|7 as
    // well. Only sequence 3 stops between the two movements of the day.
    const std::vector<TAt> cases = {
        {2, kDay, "1|5|7|M5|North"},        // before is strict: the row of sequence 2 does not count
        {3, kDay, "1|6|-1|M6|*Yards*"},     // the yards
        {-1, kDay, "1|5|7|M5|North"},       // -1 sees the whole day
        {99999999, kDay, "1|5|7|M5|North"}, // as does 99999999
        {1, kDay - 11, "0|-99|-99||"},      // nothing earlier
    };
    for (const TAt &c : cases) {
        // The variables start with values that no case expects, so a look-up that finds nothing
        // has to overwrite them with -99 and empty texts to pass.
        int mob = 0, pdk = 0;
        QString code = QStringLiteral("x"), name = QStringLiteral("x");
        const bool found = GetAnimalPositionAt(7, c.Sequence, mob, c.Date, pdk, code, name);
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5").arg(int(found)).arg(mob).arg(pdk).arg(code, name),
                  QLatin1String(c.Expected))
            << c.Sequence << " " << c.Date;
    }
    int mob = 1, pdk = 1;
    QString code, name;
    EXPECT_FALSE(GetAnimalPositionAt(0, -1, mob, kDay, pdk, code, name));
    EXPECT_EQ(mob, -99);

    TDateTime found = 0;
    GetAnimalPositionBefore(7, 3, found, kDay, mob, pdk);
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(mob).arg(pdk).arg(found), QStringLiteral("6|-1|%1").arg(kDay));
    // With no earlier row this look-up gives 0|0 and hands back the date it was asked about, where
    // GetAnimalPositionAt gives -99|-99 and returns false.
    GetAnimalPositionBefore(7, 1, found, kDay - 11, mob, pdk);
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(mob).arg(pdk).arg(found), QStringLiteral("0|0|%1").arg(kDay - 11));
    // The overload that takes the animal's number as text. With -1 it sees the whole day and lands
    // on the row of sequence 4.
    GetAnimalPositionBefore(QStringLiteral("7"), -1, found, kDay, mob, pdk);
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(mob).arg(pdk).arg(found), QStringLiteral("5|7|%1").arg(kDay));

    // The details of the row before: both ends with their mobs' descriptions and categories; nothing earlier
    // clears every value.
    const auto details = [](const TAnimalPositionDetails &d) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(d.TheDate)
            .arg(d.ToMobID)
            .arg(d.ToPdkID)
            .arg(d.ToMobCode, d.ToQMZDesc)
            .arg(d.ToCatID)
            .arg(d.ToSubCatID, d.ToPdk)
            .arg(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(d.FromMobID)
                     .arg(d.FromPdkID)
                     .arg(d.FromMobCode, d.FromQMZDesc)
                     .arg(d.FromCatID)
                     .arg(d.FromSubCatID, d.FromPdk));
    };
    TAnimalPositionDetails d;
    GetAnimalPositionDetails(7, 3, kDay, d);
    EXPECT_EQ(details(d), QStringLiteral("%1|6|-1|M6|Steers|4|S|*Yards*|5|7|M5|Weaners|3|W|North").arg(kDay));
    // The same object is passed again, still filled by the call above, so every zero and empty
    // text expected next proves that the old value was cleared.
    GetAnimalPositionDetails(7, 1, kDay - 11, d);
    EXPECT_EQ(details(d), QStringLiteral("0|0|0|||0|||0|0|||0||"));
}

// Each animal has one row, from 5|7 to 0|0, and only the operation differs. The operations marked
// true really leave it at 0|0; for 1153 and 1162 the look-up answers with the row's origin, 5|7.
TEST_F(TVekDataFixture, ATakenOutAnimalStandsWhereItCameFromUnlessTheJobMeansIt)
{
    const std::vector<std::pair<int, bool>> operations = {{1160, true}, {1156, true},  {1168, true}, {1172, true},
                                                          {1173, true}, {1165, true},  {1166, true}, {1174, true},
                                                          {1154, true}, {1153, false}, {1162, false}};
    int animal = 300;
    for (const auto &[operation, zero] : operations) {
        ++animal;
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status) VALUES (1, %1, 0)").arg(animal));
        InsertSAStkdPdk(animal, 50, 1, operation, kDay, 5, 7, 0, 0, 0);
        int mob = 0, pdk = 0;
        QString code, name;
        EXPECT_TRUE(GetAnimalPositionAt(animal, -1, mob, kDay, pdk, code, name));
        EXPECT_EQ(QStringLiteral("%1|%2").arg(mob).arg(pdk), zero ? QStringLiteral("0|0") : QStringLiteral("5|7"))
            << operation;
    }
    // The selected stored animals of a list take their positions; the others are left alone.
    TAnimalList list;
    // These numbers depend on the loop above: 310 and 311 got the last two operations, 1153 and
    // 1162, so both stand at 5|7. Only 310 is selected, so 311 has to keep its 1|1, as has the
    // selected entry with number 0.
    for (const auto &[id, selected] : std::vector<std::pair<int, bool>>{{310, true}, {311, false}, {0, true}}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->Selected = selected;
        a->MobID = a->PdkID = 1;
        // The list takes over the object and the pointer is empty afterwards, so the checks read
        // the animals back through Items.
        list.Add(std::move(a));
    }
    FillAnimalPositions(list, -1, kDay);
    EXPECT_EQ(QStringLiteral("%1|%2 %3|%4 %5|%6")
                  .arg(list.Items(0)->MobID)
                  .arg(list.Items(0)->PdkID)
                  .arg(list.Items(1)->MobID)
                  .arg(list.Items(1)->PdkID)
                  .arg(list.Items(2)->MobID)
                  .arg(list.Items(2)->PdkID),
              QStringLiteral("5|7 1|1 1|1"));
}

// The look-up of many animals at once gives what the one-animal look-up gives each of them, across its batches of
// animals, for every kind of history: none, earlier days only, rows of the day with lower and higher sequences,
// and two rows of one date and sequence.
TEST_F(TVekDataFixture, PositionsOfManyAnimalsAtOnceMatchTheOneByOneLookUp)
{
    // With 1203 animals spread over four kinds of history, 300 have no rows and each other kind
    // has 301.
    constexpr int kAnimals = 1203;
    QList<int> ids;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (int a = 1; a <= kAnimals; ++a) {
            ids << a;
            // The rows are written without a DateSequence, so both look-ups have to cope with a
            // missing key on all of them.
            const auto row = [this, a](int Job, int Sequence, TDateTime Date, int Mob, int Pdk) {
                Exec(QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, ToMobID, "
                                    "ToPdkID) VALUES (1, %1, %2, %3, %4, %5, %6)")
                         .arg(a)
                         .arg(Job)
                         .arg(Date)
                         .arg(Sequence)
                         .arg(Mob)
                         .arg(Pdk));
            };
            // Where a look-up lands depends on the sequence asked for. For kind 2, sequence 1
            // gives the placement 5|7, sequences 3 and 4 give 6|-1, and 5 gives the row of
            // sequence 4. Kind 3 has nothing before sequence 3 and gives 6|8, the later written,
            // from sequence 4 on.
            switch (a % 4) {
            case 0:
                break;
            case 1:
                row(-1, -3, kDay - 10, a % 7, a % 5);
                break;
            case 2:
                row(-1, -3, kDay - 10, 5, 7);
                row(40, 2, kDay, 6, -1);
                row(41, 4, kDay, a % 9, 8);
                break;
            case 3:
                row(40, 3, kDay, 5, 7);
                row(41, 3, kDay, 6, 8);
                break;
            }
        }
    });
    ids << 999999; // no such animal
    for (const auto &[sequence, date] : {std::pair{1, kDay}, std::pair{3, kDay}, std::pair{4, kDay},
                                         std::pair{5, kDay}, std::pair{-1, kDay}, std::pair{1, kDay - 11}}) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(sequence).arg(date).toStdString());
        const QHash<int, QPair<int, int>> all = GetAnimalPositionsBefore(ids, sequence, date);
        int found = 0;
        for (const int id : std::as_const(ids)) {
            TDateTime at = 0;
            int mob = 0, pdk = 0;
            GetAnimalPositionBefore(id, sequence, at, date, mob, pdk);
            // The one-animal look-up returns nothing to say whether it found a row, so this is
            // inferred from its not-found answer: the date asked about with 0|0. Animal 105 is
            // placed in 0|0 (105 % 7 and 105 % 5 are both 0) but is still counted, because its
            // row's date is kDay - 10. A row of the asked day leading to 0|0 could not be told
            // apart, so the data above has none.
            const bool has = at != date || mob != 0 || pdk != 0;
            found += has ? 1 : 0;
            ASSERT_EQ(all.contains(id), has) << id;
            if (has) {
                ASSERT_EQ(all.value(id), qMakePair(mob, pdk)) << id;
            }
        }
        // The loop only checks the animals it asked about; equal counts also rule out extra
        // entries in the result.
        EXPECT_EQ(all.size(), found);
    }
    EXPECT_TRUE(GetAnimalPositionsBefore({}, -1, kDay).isEmpty());
}
