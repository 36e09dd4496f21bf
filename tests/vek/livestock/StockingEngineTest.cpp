// The stocking engine: each case applies jobs through the engine in wizard mode and compares the stocking,
// attribute and movement rows of the mob column by column. Job numbers are shown as F (the fixture's mob
// creation) and J1, J2... (the case's jobs in order); dates as days of July 2024.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSStockingEngine.h"

#include <functional>
#include <optional>

using namespace LivestockFixture;

namespace {

// A case starts from ResetEwes, sends its jobs through Run, and then reads the mob's rows back as
// text. Stocking, Attributes and Moves each return one string per row with columns joined by a
// bar, so a failed comparison prints whole rows. JobLabel and DayText replace job numbers and
// dates with short forms, which keeps the expected rows independent of the numbers a run hands
// out.
class StockingEngine : public TLivestockTest {
public:
    using TLivestockTest::Day;
    // Jobs in the order they were applied, each with the number it got. The position in this list
    // is what JobLabel prints, so nothing may be inserted or reordered between a run and the
    // reading of its rows.
    QList<TJob> Jobs;

    // The ewes back to their state after the fixture: 50 head in the yards since 1 July.
    void ResetEwes()
    {
        // Without this the next case's first job would be labelled after the jobs of the case
        // before it, not J1.
        Jobs.clear();
        // The rows are removed for this mob alone, so the other mobs of the fixture keep theirs.
        // The mob's own record in LS_MobsList stays too.
        for (const char *table : {"LS_StkdPdks", "LS_Attributes", "LS_Moves"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE MobID = %2").arg(QLatin1String(table)).arg(MobEwes));
        // Writes the single open row that the cases start from: 50 head, day 1, no time, code #.
        // It leaves no attribute or move rows, which is why a case whose jobs write none can
        // expect empty lists.
        LSStockingEngine::CrateNewMob(Yards, MobEwes, QStringLiteral("F-22-002-01A mob"), StartDate(), 50,
                                      QStringLiteral("#"), 500, 500, 0, 0, 0);
    }

    // The job is taken by value, so the number it receives here does not reach the caller's
    // variable. A case can therefore copy its job afterwards and run the copy as a new one.
    void Run(TJob Job)
    {
        Apply(Job, false);
        // This has to follow Apply, because JobLabel matches on the JobNo that the job holds after
        // it has been applied.
        Jobs << Job;
    }

    QString JobLabel(int JobNo) const
    {
        // Jobs are matched by number and named by position: the second job run gives J2. A number
        // not found in the list falls through to F, so a row written by an unexpected job would
        // also show as F.
        for (int i = 0; i < Jobs.size(); ++i)
            if (Jobs[i].JobNo == JobNo)
                return QStringLiteral("J%1").arg(i + 1);
        return QStringLiteral("F");
    }

    QString DayText(TField *F) const
    {
        if (F->IsNull())
            return QStringLiteral("-");
        // Counting from 30 June makes 1 July print as 1 and 30 June itself as 0. The subtraction
        // is done in floating point, so a date column that also held a time would show it, as in
        // 5.25.
        const double d = F->AsFloat() - double(Day(30, 6));
        return QString::number(d, 'g', 10);
    }

    static QString TimeText(TField *F)
    {
        // The time is a fraction of a day, 0.25 being six in the morning. A null prints as a dash
        // and a stored midnight as 0. The cases rely on the difference: a move given time 0 writes
        // 0, while a re-stock given no time leaves the column null.
        return F->IsNull() ? QStringLiteral("-") : QString::number(F->AsFloat(), 'g', 10);
    }

    // JobNo|PdkID|Tally|Current|TheDate|TheTime|OutDate|OutTime|DaysIn|ComeFrom|GoneTo|BCD|Group|ArrivedOn|CsIn|DSE|BW
    QStringList Stocking(int MobID) const
    {
        // Rows come back by date, then Sequence, then StkdID, not in the order they were written.
        // A job run second but dated earlier therefore stands before the first one's rows.
        // Sequence is selected for the ordering and is not printed.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT JobNo, PdkID, Tally, [Current], TheDate, TheTime, OutDate, OutTime, DaysIn, "
                           "ComeFromPdkID, GoneToPdkID, BCDExcept, [Group], ArrivedOn, CsIn, DSE, BodyWgt, Sequence "
                           "FROM LS_StkdPdks WHERE MobID = %1 ORDER BY TheDate, Sequence, StkdID")
                .arg(MobID),
            dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            // Null has to stay distinct from zero, since a ComeFrom or DaysIn of 0 is a real value
            // in these rows.
            auto t = [&](int i) { return q->Field(i)->IsNull() ? QStringLiteral("-") : q->Field(i)->AsString(); };
            rows << QStringList{JobLabel(q->Field(0)->AsInteger()),
                                t(1),
                                t(2),
                                q->Field(3)->AsBoolean() ? QStringLiteral("cur") : QStringLiteral("closed"),
                                DayText(q->Field(4)),
                                TimeText(q->Field(5)),
                                DayText(q->Field(6)),
                                TimeText(q->Field(7)),
                                t(8),
                                t(9),
                                t(10),
                                t(11),
                                t(12),
                                DayText(q->Field(13)),
                                t(14),
                                t(15),
                                t(16)}
                        .join(u'|');
        }
        return rows;
    }

    // JobNo|PdkID|Group|BCD|DSE|CS|BW|Display, the case's jobs only.
    QStringList Attributes(int MobID) const
    {
        // AutoRecID gives the order of writing, so the expected lists also fix which paddock a job
        // writes first.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT JobNo, PdkID, [Group], BCDExcept, DSE, CS, BW, Display, Sequence FROM LS_Attributes "
                           "WHERE MobID = %1 ORDER BY AutoRecID")
                .arg(MobID),
            dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row{JobLabel(q->Field(0)->AsInteger())};
            // Columns 1 to 7 are printed. Sequence, at index 8, is left out of the text.
            for (int i = 1; i < 8; ++i)
                row << (q->Field(i)->IsNull() ? QStringLiteral("-") : q->Field(i)->AsString());
            rows << row.join(u'|');
        }
        return rows;
    }

    // JobNo|From|To|Tally|Group|TheDate|Display
    QStringList Moves(int MobID) const
    {
        // These rows are also in the order of writing. Unlike the other two readers this one puts
        // no dash for a null, except in the date.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT JobNo, FromPdkID, ToPdkID, Tally, [Group], TheDate, Display FROM LS_Moves WHERE "
                           "MobID = %1 ORDER BY AutoRecID")
                .arg(MobID),
            dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringList{JobLabel(q->Field(0)->AsInteger()),
                                q->Field(1)->AsString(),
                                q->Field(2)->AsString(),
                                q->Field(3)->AsString(),
                                q->Field(4)->AsString(),
                                DayText(q->Field(5)),
                                q->Field(6)->AsString()}
                        .join(u'|');
        return rows;
    }

    // Each destination is a paddock, a head count and a weight, where a weight of 0 leaves the
    // weight as it was. The group is the same for each move built here, so it shows which rows
    // take their group from the job and which keep the one they had.
    static TJob Move(int MobID, int From, QList<TDest> Dests, int DayOfJuly, double Time = 0)
    {
        TJob j;
        j.Kind = jkMove;
        j.MobID = MobID;
        j.FromPdkID = From;
        j.Dests = Dests;
        j.Date = Day(DayOfJuly);
        j.Time = Time;
        j.Group = QStringLiteral("Mob group");
        return j;
    }
};

// One scenario: the jobs to run on the reset ewes and the rows expected afterwards. The three
// lists use the column order of the readers with the same names.
struct TEngineCase {
    const char *Name;
    std::function<void(StockingEngine &)> Jobs;
    QStringList Stocking, Attributes, Moves;
};

} // namespace

namespace {

// Both tests take their cases from here, so the engine is held to the same rows with and without
// remembered rows.
QList<TEngineCase> EngineCases()
{
    return {
        {"all 50 head out closes the remainder at once",
         [](StockingEngine &t) {
             // The fixture's row closes after 5 - 1 = 4 days. The yards still get a row for the
             // remainder of 0, opened and closed at the same moment and carrying those 4 days, so
             // no empty row is left current.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 50, 0}}, 5));
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|0|4|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|0|closed|5|0|5|0|4|-1|10|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|50|cur|5|0|-|-|-|-1|-|#|Mob group|5|0|1.5|0")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J1|-1|10|50|Mob group|5|-1")}},
        {"20 of 50 out leaves a current remainder with the former row's origin",
         [](StockingEngine &t) {
             // Leaving at 5.25 after arriving on day 1 with no time gives 4.25 days. The remainder
             // is 50 - 20 = 30. It keeps the old row's origin 0 and group, and has no arrival date
             // because nothing arrived.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 0}}, 5, 0.25));
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|0.25|4.25|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|30|cur|5|0.25|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|20|cur|5|0.25|-|-|-|-1|-|#|Mob group|5|0|1.5|0")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J1|-1|10|20|Mob group|5|-1")}},
        {"a second move into the paddock merges and keeps the first arrival",
         [](StockingEngine &t) {
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 0}}, 5));
             // The 20 head already there are closed after 8 - 5 = 3 days, and a new row holds 20 +
             // 10 = 30. ArrivedOn stays 5, the day of the first arrival. The yards go from 30 to
             // 20.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 10, 0}}, 8));
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|0|4|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|30|closed|5|0|8|0|3|0|10|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|20|closed|5|0|8|0|3|-1|10|#|Mob group|5|0|1.5|0"),
          QStringLiteral("J2|-1|20|cur|8|0|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J2|10|30|cur|8|0|-|-|-|-1|-|#|Mob group|5|0|1.5|0")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|#|1.5|0|0|0"),
          QStringLiteral("J2|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J2|10|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J1|-1|10|20|Mob group|5|-1"), QStringLiteral("J2|-1|10|10|Mob group|8|-1")}},
        {"two moves into one paddock in one job add to the job's row",
         [](StockingEngine &t) {
             // The second destination is added to the row the first one wrote, giving 30 in one
             // row and 50 - 20 - 10 = 20 left behind. The movement rows are not merged: 20 and 10
             // stay apart.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 0}, {PdkTop, 10, 0}}, 5));
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|0|4|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|20|cur|5|0|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|30|cur|5|0|-|-|-|-1|-|#|Mob group|5|0|1.5|0")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J1|-1|10|20|Mob group|5|-1"), QStringLiteral("J1|-1|10|10|Mob group|5|-1")}},
        {"a move into a paddock whose current row is later takes that row's moment",
         [](StockingEngine &t) {
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 0}}, 10));
             // Top's open row starts on day 10, so the new row of 20 + 10 = 30 is dated 10 and the
             // old one closes after 0 days. The movement row still shows day 8, the date the job
             // asked for.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 10, 0}}, 8));
         },
         {QStringLiteral("F|-1|50|closed|1|-|8|0|7|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J2|-1|40|cur|8|0|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|-1|30|cur|10|0|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|20|closed|10|0|10|0|0|-1|10|#|Mob group|10|0|1.5|0"),
          QStringLiteral("J2|10|30|cur|10|0|-|-|-|10|-|#|Mob group|10|0|1.5|0")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|#|1.5|0|0|0"),
          QStringLiteral("J2|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J2|10|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J1|-1|10|20|Mob group|10|-1"), QStringLiteral("J2|-1|10|10|Mob group|8|-1")}},
        {"two destinations of one mob in one job",
         [](StockingEngine &t) {
             // The yards are reduced by both destinations in one remainder, 50 - 20 - 10 = 20. The
             // attribute rows are written in the order Top, yards, Ridge, unlike a single
             // destination, where the yards come first.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 0}, {PdkRidge, 10, 0}}, 5));
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|0|4|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|20|cur|5|0|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|20|cur|5|0|-|-|-|-1|-|#|Mob group|5|0|1.5|0"),
          QStringLiteral("J1|12|10|cur|5|0|-|-|-|-1|-|#|Mob group|5|0|1.5|0")},
         {QStringLiteral("J1|10|Mob group|#|1.5|0|0|0"), QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"),
          QStringLiteral("J1|12|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J1|-1|10|20|Mob group|5|-1"), QStringLiteral("J1|-1|12|10|Mob group|5|-1")}},
        {"a move out of a paddock the mob never stood in leaves a negative remainder",
         [](StockingEngine &t) {
             // With no row to reduce, Gully gets one of 0 - 5 = -5, so the mob still totals 50 - 5
             // + 5 = 50. That row takes the job's group, having no former one to keep. The yards
             // row is untouched and no movement row is written.
             t.Run(StockingEngine::Move(MobEwes, PdkGully, {{PdkTop, 5, 0}}, 5));
         },
         {QStringLiteral("F|-1|50|cur|1|-|-|-|0|0|-|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|13|-5|cur|5|0|-|-|-|0|-|#|Mob group|-|0|1.5|0"),
          QStringLiteral("J1|10|5|cur|5|0|-|-|-|13|-|#|Mob group|5|0|1.5|0")},
         {QStringLiteral("J1|13|Mob group|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|#|1.5|0|0|0")},
         {}},
        {"an arrival with a changed weight",
         [](StockingEngine &t) {
             // The weight marks the arrival with code B and sets Display to 1 in its attribute
             // row. The head left in the yards keep code # and weight 0.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 42.5}}, 5));
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|0|4|0|10|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|30|cur|5|0|-|-|-|0|-|#|F-22-002-01A mob|-|0|1.5|0"),
          QStringLiteral("J1|10|20|cur|5|0|-|-|-|-1|-|B|Mob group|5|0|1.5|42.5")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|#|1.5|0|0|0"), QStringLiteral("J1|10|Mob group|B|1.5|0|42.5|1")},
         {QStringLiteral("J1|-1|10|20|Mob group|5|-1")}},
        {"a re-stock on the current row, later and earlier than it",
         [](StockingEngine &t) {
             // Creating a mob that already stands there adds to it: 50 + 10 = 60 in a new row from
             // day 5, with the job's code and group but the first arrival date. No attribute or
             // movement rows follow.
             TJob later;
             later.Kind = jkCreate;
             later.MobID = MobEwes;
             later.FromPdkID = Yards;
             later.Date = StockingEngine::Day(5);
             later.Tally = 10;
             later.Code = QStringLiteral("N");
             later.Group = QStringLiteral("Restocked");
             t.Run(later);
             TJob earlier = later;
             // This date lies before the current row's, so the new row takes that row's day 5, not
             // 30 June. The tally grows to 60 + 5 = 65 and the row in between closes after 0 days.
             earlier.Date = StockingEngine::Day(30, 6);
             earlier.Tally = 5;
             t.Run(earlier);
         },
         {QStringLiteral("F|-1|50|closed|1|-|5|-|4|0|-1|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|60|closed|5|-|5|-|0|0|-1|N|Restocked|1|0|1.5|0"),
          QStringLiteral("J2|-1|65|cur|5|-|-|-|0|-1|-|N|Restocked|1|0|1.5|0")},
         {},
         {}},
        {"an attribute change with several values given",
         [](StockingEngine &t) {
             TJob a;
             a.Kind = jkAttributes;
             a.MobID = MobEwes;
             a.FromPdkID = Yards;
             a.Date = StockingEngine::Day(6);
             // Three values change but the row carries a single code, B. The values appear in a
             // different order in the two tables: CS, DSE, weight as 3, 2, 40 in stocking, and
             // DSE, CS, weight as 2, 3, 40 in attributes.
             a.CS = 3;
             a.DSE = 2;
             a.BodyWgt = 40;
             t.Run(a);
         },
         {QStringLiteral("F|-1|50|closed|1|-|6|-|5|0|-1|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|50|cur|6|-|-|-|0|0|-|B|F-22-002-01A mob|1|3|2|40")},
         {QStringLiteral("J1|-1|F-22-002-01A mob|B|2|3|40|1")},
         {}},
        {"an attribute change where the mob never stood writes nothing",
         [](StockingEngine &t) {
             TJob a;
             a.Kind = jkAttributes;
             a.MobID = MobEwes;
             // A move out of this same paddock writes a negative row, but an attribute change
             // finds no stocking to change and leaves the mob's rows as they were.
             a.FromPdkID = PdkGully;
             a.Date = StockingEngine::Day(6);
             a.CS = 3;
             t.Run(a);
         },
         {QStringLiteral("F|-1|50|cur|1|-|-|-|0|0|-|#|F-22-002-01A mob|1|0|1.5|0")},
         {},
         {}},
        {"a group rename, then a move later that day, names cut to 20",
         [](StockingEngine &t) {
             TJob r;
             r.Kind = jkRename;
             r.MobID = MobEwes;
             r.FromPdkID = Yards;
             r.Date = StockingEngine::Day(6);
             // The first 20 characters end after "ewe". The apostrophe and the double quotes have
             // to reach the rows unchanged.
             r.Group = QStringLiteral("O'Brien's \"best\" ewes of the year");
             t.Run(r);
             // The renamed row closes after half a day. The head that stay keep the shortened
             // name, while those that arrive in Top take the move's group.
             t.Run(StockingEngine::Move(MobEwes, Yards, {{PdkTop, 20, 0}}, 6, 0.5));
         },
         {QStringLiteral("F|-1|50|closed|1|-|6|-|5|0|-1|#|F-22-002-01A mob|1|0|1.5|0"),
          QStringLiteral("J1|-1|50|closed|6|-|6|0.5|0.5|0|10|G|O'Brien's \"best\" ewe|1|0|1.5|0"),
          QStringLiteral("J2|-1|30|cur|6|0.5|-|-|-|0|-|#|O'Brien's \"best\" ewe|-|0|1.5|0"),
          QStringLiteral("J2|10|20|cur|6|0.5|-|-|-|-1|-|#|Mob group|6|0|1.5|0")},
         {QStringLiteral("J1|-1|O'Brien's \"best\" ewe|G|1.5|0|0|0"),
          QStringLiteral("J2|-1|O'Brien's \"best\" ewe|#|1.5|0|0|0"), QStringLiteral("J2|10|Mob group|#|1.5|0|0|0")},
         {QStringLiteral("J2|-1|10|20|Mob group|6|-1")}},
    };
}

// Each case from the ewes' reset state; Remembered runs the jobs with the engine keeping the current rows in memory,
// as the rebuild's replay does.
void CheckCases(StockingEngine &T, bool Remembered)
{
    for (const TEngineCase &c : EngineCases()) {
        SCOPED_TRACE(c.Name);
        // The reset deletes rows directly in the tables, so it runs before the scope below opens
        // and after the previous case's scope has ended. Remembered rows are then never older than
        // the reset.
        T.ResetEwes();
        {
            // The scope lasts to the end of this block. The optional lets one block serve both
            // modes: left empty, the jobs run without any scope.
            std::optional<LSStockingEngine::TCurrentRowsScope> scope;
            if (Remembered)
                scope.emplace();
            c.Jobs(T);
        }
        // These checks do not stop the loop, so one failing case still lets the others run, and
        // the trace names the case that failed.
        EXPECT_EQ(T.Stocking(MobEwes), c.Stocking);
        EXPECT_EQ(T.Attributes(MobEwes), c.Attributes);
        EXPECT_EQ(T.Moves(MobEwes), c.Moves);
    }
}

} // namespace

TEST_F(StockingEngine, Cases)
{
    // Without a scope, this run gives the plain behaviour that the run with remembered rows is
    // measured against.
    CheckCases(*this, false);
}

// The rows the engine looks up from memory are those it finds by reading the history: every case writes the same.
TEST_F(StockingEngine, CasesWithTheCurrentRowsInMemoryWriteTheSameRows)
{
    CheckCases(*this, true);
}
