// The rebuild of the crop and paddock-season summaries: the work list, the stale-row rules, plans recomputed but
// not created, the budget pass ending in actuals, the full rebuild giving back what the after-save recalculations
// write, abort, the hidden one-paddock rebuild, and the livestock unit-cost repair.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/paddocks/forms/PaddocksForms.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace CF = CroppingFixture;

// Work entries print as "pdk/season" in failures.
inline void PrintTo(const CalculateTotals::TWorkEntry &E, std::ostream *Out)
{
    *Out << E.PdkID << '/' << E.Season.toStdString();
}

using TEntry = CalculateTotals::TWorkEntry;

namespace {

// The season most tests work in, kept as text because the [Year] values are compared as quoted
// strings.
const QString Year = QStringLiteral("2024");

// The totals window stays up a second after its run, so that a person sees it end; in these tests its closing timer
// fires as soon as the run ends (the close still goes through that timer).
class TCloseWhenDone : public QObject {
public:
    // The filter is installed on the application, so it sees the events of windows created deep
    // inside the calls under test, which a test has no pointer to beforehand.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // The Show event comes before the run has ended, so the shorter interval is in place by
        // the time the closing timer is started. A form that is not shown gets no such event and
        // keeps its own interval.
        if (Event->type() == QEvent::Show)
            if (auto *form = dynamic_cast<TCalcTotalsForm *>(Watched))
                form->Timer1->setInterval(0);
        // False lets the event go on to its receiver; true would swallow it and the window would
        // miss its own Show handling.
        return false;
    }
};

// Gives each test a fresh cropping data set with a default formulae record, and holds the helpers
// that read summary rows back as plain text. Budget mode, the crop-only flag and the configuration
// are shared by the whole process, so the tear-down resets them whatever the test did.
class CalculateTotalsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3, 6});
        // Tests below update this record's Year1 and Year2, the stored data span, with plain
        // UPDATE statements, which would change nothing if the record did not exist.
        Formulae::CreateDefaultFormulaeRecordOn(QStringLiteral("VekLocal"));
        qApp->installEventFilter(&CloseWhenDone);
    }
    void TearDown() override
    {
        // The filter is a member of the fixture, so it is taken off the application before the
        // fixture goes.
        qApp->removeEventFilter(&CloseWhenDone);
        // The livestock test turns this flag on and leaves it on, as does a test that stops at a
        // failed assertion.
        Version::Flags().UseCropOnly = false;
        // A test can end while still in budget mode, as the one for budgets without a season does.
        // The mode is left first and the context reset after it.
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    TCloseWhenDone CloseWhenDone;
    // Every row of a table, each as its values joined by "|", in a fixed order.
    QStringList Rows(const QString &Table, const QString &Order)
    {
        // Order has to tell the rows apart completely: rows that tie could come back in another
        // sequence and make two equal tables look different.
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Table, Order), dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList values;
            // The field name goes in with the value, so a failure shows which column differs. A
            // row reads like "PdkID=1|Year=2024|...".
            for (int i = 0; i < q->FieldCount(); ++i)
                if (q->Field(i)->FieldName() != QLatin1String("AutoID")) // a counter, new with every row
                    values << q->Field(i)->FieldName() + QLatin1Char('=') + q->Field(i)->AsString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    // One list with the actual and budget rows of both summary tables. Two calls can be compared
    // with a single equality, which is how the full rebuild is checked against the after-save
    // recalculations.
    QStringList Summaries()
    {
        QStringList all;
        for (const char *table : {"CropStats", "CropStats_Budget"})
            all << Rows(QLatin1String(table), QStringLiteral("PdkID, [Year], CropCode, BudgetID"));
        for (const char *table : {"fpystats", "fpystats_Budget"})
            all << Rows(QLatin1String(table), QStringLiteral("PdkID, [Year], BudgetID"));
        return all;
    }
    // Joins the crop codes of one paddock season in order: rows for A and C give "AC", no rows
    // give an empty string, and a doubled row would show as "AA". This reads clearly because the
    // tests use one-letter codes.
    QString Codes(int PdkID, const QString &Season, const QString &Table = QStringLiteral("CropStats"))
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT CropCode FROM %1 WHERE PdkID = %2 AND [Year] = '%3' ORDER BY CropCode")
                .arg(Table)
                .arg(PdkID)
                .arg(Season),
            dbUtil::ooReRaise);
        QString codes;
        for (q->First(); !q->Eof(); q->Next())
            codes += q->Field(0)->AsString();
        return codes;
    }
    // The default is true, so a setting that is missing reads as true. A false result therefore
    // means that false was really stored.
    bool RefreshAllData() { return ConfigFiler::GetConfigBoolean(6, QStringLiteral("RefreshAllData"), true); }
    // Adds a main sowing (MainCrop is -1, true). PABRID decides what kind it is: 0 makes it an
    // actual one, -1 a plan's, and the fixture's constants a recommendation's or a budget's.
    void Sowing(int PdkID, const QString &Season, const QString &Code, int PABRID, double Area)
    {
        // Job numbers start at 7001, and a later test removes its own sowings by JobNo > 7000, so
        // the two numbers belong together. Each arg() call fills the lowest marker still open, so
        // the calls must stay in the order of the columns; the one with two arguments fills %3 and
        // %4.
        Exec(
            QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate, "
                           "MainCrop, CropId, VarietyId, TotCst) VALUES (1, %1, %2, '%3', '%4', %5, %6, 45400, -1, %7, "
                           "0, 80)")
                .arg(++m_job + 7000)
                .arg(PdkID)
                .arg(Season, Code)
                .arg(Area)
                .arg(PABRID)
                .arg(CF::CropBarley));
    }
    // Counts up within one test and is not turned back when sowings are deleted, so a number is
    // not used twice.
    int m_job = 0;
};

} // namespace

TEST_F(CalculateTotalsTest, WorkListByPaddockNameOverTheSpanOfRecordsAndStoredYears)
{
    // The work list reaches to the current year in some cases, so the expected spans are worked
    // out from today's date rather than written down.
    const int now = QDate::currentDate().year();
    // Another client's paddock in the shared file is not ours to rebuild.
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (2, 1, 99, 'Another')"));
    // In order of paddock name, which is the order the list must have. Paddock 99 belongs to
    // client 2 and is missing on purpose.
    const QList<int> byName = {CF::PdkCreek, CF::PdkHill, CF::PdkOffice, CF::PdkTop, CF::PdkVines};
    // Paddocks form the outer loop and seasons the inner one: for 2023 to 2024 the list starts
    // 2023/Creek, 2024/Creek, 2023/Hill. The comparison covers the order as well as the content.
    const auto expected = [&byName](int First, int Last) {
        QList<TEntry> list;
        for (int pdk : byName)
            for (int y = First; y <= Last; ++y)
                list.append({QString::number(y), pdk});
        return list;
    };
    struct Case {
        const char *what;
        QString year1, year2; // stored data span; empty: NULL
        int first, last;
    };
    // The records cover 2023 to 2024. A stored span of 2019 to 2020 gives 2019 to 2024: the
    // earlier start and the later end win. This year is added when no span is stored, but not in
    // that second case, where the list stops at 2024.
    const Case cases[] = {
        {"records 2023-2024 widened to this year", "", "", 2023, now},
        {"stored span reaching further back, records beyond it", "2019", "2020", 2019, 2024},
        {"stored span beyond this year", "2021", QString::number(now + 2), 2021, now + 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text becomes a bare NULL, not a quoted empty string, so the column is really
        // unset.
        Exec(QStringLiteral("UPDATE Formulae SET Year1 = %1, Year2 = %2")
                 .arg(c.year1.isEmpty() ? QStringLiteral("NULL") : dbUtil::Quote(c.year1),
                      c.year2.isEmpty() ? QStringLiteral("NULL") : dbUtil::Quote(c.year2)));
        // Paddock -999 asks for the whole client instead of one paddock.
        EXPECT_EQ(CalculateTotals::BuildWorkList(-999, QString(), false, QString()), expected(c.first, c.last));
    }
    // Budget mode: one entry per paddock, each with the budget's season; one paddock: the one pair.
    QList<TEntry> budget;
    // A budget has one season, so the span of years plays no part and each paddock appears once.
    for (int pdk : byName)
        budget.append({QStringLiteral("2024"), pdk});
    EXPECT_EQ(CalculateTotals::BuildWorkList(-999, QString(), true, QStringLiteral("2024")), budget);
    EXPECT_EQ(CalculateTotals::BuildWorkList(CF::PdkTop, QStringLiteral("2023"), false, QString()),
              (QList<TEntry>{{QStringLiteral("2023"), CF::PdkTop}}));
    // In budget mode the budget's season wins over the one passed in: 2023 is asked for and 2025
    // comes back.
    EXPECT_EQ(CalculateTotals::BuildWorkList(CF::PdkTop, QStringLiteral("2023"), true, QStringLiteral("2025")),
              (QList<TEntry>{{QStringLiteral("2025"), CF::PdkTop}}));
    // Without any records: the stored span, or only this year.
    for (const QString &table : CF::RecordTables())
        Exec(QStringLiteral("DELETE FROM %1").arg(table));
    // With the span cleared too, nothing is left to take years from, so first and last both fall
    // back to this year.
    Exec(QStringLiteral("UPDATE Formulae SET Year1 = NULL, Year2 = NULL"));
    EXPECT_EQ(CalculateTotals::BuildWorkList(-999, QString(), false, QString()), expected(now, now));
}

TEST_F(CalculateTotalsTest, OnePaddockHiddenRebuildDropsStaleRowsAndKeepsWhatHoldsData)
{
    // Set to true first, so that the false read after the rebuild must have been written by it.
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("RefreshAllData"), true);
    // Top 2024: wheat (A) has its actual sowing; barley (B) has none; a plan sowing (D) and a recommendation (E)
    // never make a row in actuals; a new actual sowing (C) makes one.
    Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = %1 AND [Year] = '2024' AND CropCode = 'A'")
             .arg(CF::PdkTop));
    // The four codes cover the outcomes: A has lost its row but has a sowing, B has a row but no
    // sowing, C is a new actual sowing, and D and E are not actual.
    Sowing(CF::PdkTop, Year, QStringLiteral("C"), 0, 12);
    Sowing(CF::PdkTop, Year, QStringLiteral("D"), -1, 5);
    Sowing(CF::PdkTop, Year, QStringLiteral("E"), CF::RecommendationID, 5);
    // A machinery record whose stored total is stale is put right by the rebuild.
    Exec(QStringLiteral("UPDATE MachRecs SET TotCst = 1 WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop));
    EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(CF::PdkTop, Year, false));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // A is created again, B is dropped, C is added, and D and E get no row.
    EXPECT_EQ(Codes(CF::PdkTop, Year), QStringLiteral("AC"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE PdkID = %1 AND [Year] = '2024' AND TotCst = 1")
                         .arg(CF::PdkTop)),
              "0");
    EXPECT_FALSE(RefreshAllData());
    // The other season and paddocks are untouched. A planting's row needs no sowing, but goes with its paddock
    // season when that has no records left.
    EXPECT_EQ(Codes(CF::PdkTop, QStringLiteral("2023")), QStringLiteral("AB"));
    // Vines has a planting but no 2024 records at this point, so its row goes. The chemical record
    // added next brings it back, with that record's 30 as its cost.
    EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(CF::PdkVines, Year, false));
    EXPECT_EQ(Codes(CF::PdkVines, Year), QString());
    Exec(
        QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate, TotCst) "
                       "VALUES (1, 7900, %1, '2024', 'A', 15, 0, 45400, 30)")
            .arg(CF::PdkVines));
    EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(CF::PdkVines, Year, false));
    EXPECT_EQ(Codes(CF::PdkVines, Year), QStringLiteral("A"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkVines)),
        "30");

    // Paddock seasons without records: the row goes only when it holds no amount and no note.
    struct Row {
        // One paddock season with an otherwise empty summary row. The statement in set gives it
        // something to hold and may use %1 for the paddock; an empty one leaves the row bare. The
        // pairs of paddock and season are all different, so one case cannot keep another's row
        // alive.
        const char *what;
        int pdk;
        const char *set;
        bool kept;
        // Most cases use this season; the two that set 2032 do so because their data is written
        // for that year.
        const char *season = "2031";
    };
    const Row rows[] = {
        {"empty", CF::PdkCreek, "", false},
        {"a note", CF::PdkHill, "UPDATE fpystats SET Notes = 'fence' WHERE PdkID = %1 AND [Year] = '2031'", true},
        {"other costs", CF::PdkOffice,
         "INSERT INTO OtherCostRecs (ClientID, OtherCostID, TotalAmount, FarmID, PdkID, [Year], PABRID) VALUES "
         "(1, 1, 5, -20, %1, '2031', 0)",
         true},
        {"other income", CF::PdkTop,
         "INSERT INTO OtherCostRecs (ClientID, OtherCostID, TotalAmount, FarmID, PdkID, [Year], PABRID) VALUES "
         "(1, 2, 7, 1, %1, '2031', 0)",
         true},
        // 25 of the fertiliser job of 2024 is carried into 2032.
        {"costs carried from another season", CF::PdkTop,
         "INSERT INTO YearAlloc (ClientID, YearPCID, [Year], [Percent], TotCst, SrcTable) VALUES (1, 7000, '2032', 10, "
         "25, 'F')",
         true, "2032"},
        // Only the total holds it: the insurance of the planting's crop.
        {"insurance of a planting", CF::PdkVines,
         "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, PerennialID, InsCost) "
         "VALUES (1, %1, '2032', 'A', 7, 71, 15, 1, 250)",
         true, "2032"},
    };
    // The items have to exist before the loop, since the cost records refer to them by number.
    // Type 0 marks a cost and -1 an income; the cases use one of each.
    Exec(QStringLiteral(
        "INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES (1, 'Rates', 0)"));
    Exec(QStringLiteral(
        "INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES (2, 'Agistment', -1)"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString season = QLatin1String(r.season);
        // The row is put in with its keys alone, so whatever keeps it must come from the case's
        // own statement.
        Exec(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year]) VALUES (1, 1, %1, '%2')")
                 .arg(r.pdk)
                 .arg(season));
        const QString set = QString::fromLatin1(r.set);
        // The statement for carried costs names no paddock. Calling arg() on a text without a
        // marker only makes Qt print a warning, so it is passed on as it is.
        if (!set.isEmpty())
            Exec(set.contains(QLatin1String("%1")) ? set.arg(r.pdk) : set);
        // The rebuild reports success whether it removes the row or keeps it; the count that
        // follows tells the two apart.
        EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(r.pdk, season, false));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'")
                             .arg(r.pdk)
                             .arg(season)),
                  r.kept ? "1" : "0");
    }
    // Being kept is not enough: the row must also have been filled in. The 25 comes from the
    // YearAlloc record, which finds its paddock through job 7000.
    EXPECT_EQ(
        Scalar(
            QStringLiteral("SELECT CarriedCosts FROM fpystats WHERE PdkID = %1 AND [Year] = '2032'").arg(CF::PdkTop)),
        "25");
    // The 250 of insurance stands in the crop row, and the rebuilt paddock season has to take it
    // into its total.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Total FROM fpystats WHERE PdkID = %1 AND [Year] = '2032'").arg(CF::PdkVines)),
        "250");
}

TEST_F(CalculateTotalsTest, APlanOrRecommendationSowingBringsItsCropsCostsUpToDate)
{
    // Top 2024, crop A: its actual sowing is not the main one, so the crop row stays but only a main sowing of a plan
    // or recommendation has its costs recomputed (the one actual chemical of 120); a budget's does not.
    Exec(QStringLiteral("UPDATE CropRecs SET MainCrop = 0 WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop));
    struct Case {
        const char *what;
        int pabr; // of the main sowing; 1: none
        const char *chem;
    };
    // The rebuild runs with ChemCost set to 999, which no record adds up to. Finding 999
    // afterwards means the costs were left alone, and 120 means they were recomputed from the
    // actual chemical.
    const Case cases[] = {
        {"no main sowing", 1, "999"},
        {"a plan's", -1, "120"},
        {"a recommendation's", CF::RecommendationID, "120"},
        {"a budget's", CF::BudgetID, "999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the sowing of the case before. The fixture's own sowings have to have numbers up
        // to 7000 to survive this, as the crop row depends on the actual one.
        Exec(QStringLiteral("DELETE FROM CropRecs WHERE JobNo > 7000"));
        Exec(
            QStringLiteral("UPDATE CropStats SET ChemCost = 999 WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop));
        // The value 1 stands for no sowing at all, so this case runs with the non-main actual
        // sowing alone.
        if (c.pabr != 1)
            Sowing(CF::PdkTop, Year, QStringLiteral("A"), c.pabr, 60);
        EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(CF::PdkTop, Year, false));
        // The row stays in all four cases, because the actual sowing is still there even though it
        // is not the main one.
        EXPECT_EQ(Codes(CF::PdkTop, Year), QStringLiteral("A"));
        EXPECT_EQ(
            Scalar(
                QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop)),
            c.chem);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CalculateTotalsTest, APlantingHasRowsFromItsEstablishedToItsRetiredSeason)
{
    // The seasons are pointers so that an unset one can be told from a text; it is stored as NULL
    // and leaves that end open.
    struct Planting {
        int id;
        const char *established, *retired; // nullptr: not set
    };
    // The numbers start at 2 because planting 1 comes with the fixture. It has to appear in the
    // expected lists too.
    const Planting plantings[] = {
        {2, "2024", "2024"},  // its only season
        {3, "2010", "2023"},  // retired before 2024
        {4, "2025", nullptr}, // established after 2024
        {5, nullptr, nullptr},
    };
    // Gives an SQL literal, with quotes already in it, so the statement below has no quotes around
    // its markers. The parameter hides the file's own Year inside the lambda.
    const auto text = [](const char *Year) {
        return Year ? QStringLiteral("'%1'").arg(QLatin1String(Year)) : QStringLiteral("NULL");
    };
    // The insert is the same for the four plantings apart from the number, the two seasons and the
    // map link, so a difference in the result comes from the seasons.
    for (const Planting &p : plantings)
        Exec(
            QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, CropYear, "
                           "RetiredYear, [Current], MapLinkID) VALUES (%1, 1, %2, %3, %4, 2, %5, %6, True, %7)")
                .arg(p.id)
                .arg(CF::PdkVines)
                .arg(CF::CropShiraz)
                .arg(CF::VarietyShiraz)
                .arg(text(p.established), text(p.retired))
                .arg(7100 + p.id));
    // Rows left from before for the two that do not stand in 2024.
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area, PerennialID) VALUES "
                        "(1, %1, '2024', 'X', %2, 2, 3)")
             .arg(CF::PdkVines)
             .arg(CF::CropShiraz));
    // X belongs to planting 3 and Y to planting 4. Neither stands in 2024, so the rebuild of that
    // season has to take both rows away.
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area, PerennialID) VALUES "
                        "(1, %1, '2024', 'Y', %2, 2, 4)")
             .arg(CF::PdkVines)
             .arg(CF::CropShiraz));
    // Records keep both paddock seasons.
    for (const char *season : {"2023", "2024"})
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate, "
                            "TotCst) VALUES (1, 7900, %1, '%2', 'A', 15, 0, 45000, 30)")
                 .arg(CF::PdkVines)
                 .arg(QLatin1String(season)));
    struct Case {
        const char *season;
        QStringList standing; // PerennialID of the season's rows
    };
    // Both end seasons count. Planting 2 is established and retired in 2024 and has a row there;
    // planting 3, retired in 2023, still has one in 2023 but not in 2024. Planting 4 starts in
    // 2025 and is in neither list, while 5 has no limits and is in both.
    const Case cases[] = {
        {"2023", {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}},
        {"2024", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.season);
        EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(CF::PdkVines, QLatin1String(c.season), false));
        // The rows of plantings 2, 3 and 5 in these lists were not put in by the test, so this
        // also shows that the rebuild creates missing rows. X carries the number 3, so it would
        // show up in 2024 if it had stayed.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT PerennialID FROM CropStats WHERE PdkID = %1 AND [Year] = '%2' ORDER "
                                           "BY PerennialID")
                                .arg(CF::PdkVines)
                                .arg(QLatin1String(c.season))),
                  c.standing);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CalculateTotalsTest, ABudgetWithoutASeasonIsRebuiltForThisYear)
{
    // The chemicals are stored under this year, so a budget rebuilt for another season would have
    // no cost to show.
    const QString now = QString::number(QDate::currentDate().year());
    // Budget 610's season is empty, 611's never set; each has a chemical of this year on Creek.
    struct Budget {
        int id;
        const char *season;
        int cost;
    };
    // The season is written as SQL text, quotes included, because NULL and an empty string have to
    // reach the column as two different values.
    const Budget budgets[] = {{610, "''", 70}, {611, "NULL", 30}};
    for (const Budget &b : budgets) {
        // The record is made first and its season overwritten afterwards, which puts it in exactly
        // the state wanted, whatever the insert wrote there.
        PABR::InsertPABRRecord(1, b.id, QStringLiteral("Budget %1").arg(b.id), 3, 0, 0, 0, 1, 0, false);
        Exec(QStringLiteral("UPDATE PABR SET Season = %1 WHERE PABRID = %2").arg(QLatin1String(b.season)).arg(b.id));
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate, "
                            "TotCst) VALUES (1, %1, %2, '%3', 'A', 50, %4, 46000, %5)")
                 .arg(7900 + b.id)
                 .arg(CF::PdkCreek)
                 .arg(now)
                 .arg(b.id)
                 .arg(b.cost));
    }
    // Limited to the two budgets made here, so the fixture's own budget does not get into the
    // comparison.
    const QString rebuilt = QStringLiteral("SELECT BudgetID, PdkID, [Year], Chem FROM fpystats_Budget WHERE BudgetID "
                                           "IN (610, 611) ORDER BY BudgetID, PdkID, [Year]");
    // One row per budget and none for the other paddocks, in the form BudgetID|PdkID|Year|Chem.
    // The different costs of 70 and 30 show that neither budget picked up the other's record.
    const QStringList expected = {QStringLiteral("610|%1|%2|70").arg(CF::PdkCreek).arg(now),
                                  QStringLiteral("611|%1|%2|30").arg(CF::PdkCreek).arg(now)};
    // Started in actuals, the full rebuild still goes through the budgets, so neither has to be
    // selected first.
    EXPECT_TRUE(CalculateTotals::ShowCalculateAllTotals());
    EXPECT_EQ(QueryRows(rebuilt), expected);

    // The one-paddock rebuild in the budget's mode takes the same season, whatever season it is given.
    Exec(QStringLiteral("DELETE FROM fpystats_Budget WHERE BudgetID = 610"));
    // The row of 610 has just been deleted and that of 611 has not. The same expected list
    // therefore checks two things: 610 is written again and 611 is left as it was.
    PadGlobals::SetBudgetMode(true, 610);
    EXPECT_TRUE(CalculateTotals::CalculateTotalsForPaddockYear(CF::PdkCreek, QStringLiteral("2024"), false));
    EXPECT_EQ(QueryRows(rebuilt), expected);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CalculateTotalsTest, FullRebuildGivesBackWhatTheAfterSaveRecalculationsWriteAndEndsInActuals)
{
    // The planting has records in both seasons, so its rows stay with their paddock seasons.
    for (const char *season : {"2023", "2024"})
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate, "
                            "TotCst) VALUES (1, 7900, %1, '%2', 'A', 15, 0, 45000, 30)")
                 .arg(CF::PdkVines)
                 .arg(QLatin1String(season)));
    // Starting from empty tables means that each row found afterwards was made by the rebuild, not
    // left over from the fixture.
    for (const char *table : {"CropStats", "CropStats_Budget", "fpystats", "fpystats_Budget"})
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    EXPECT_TRUE(CalculateTotals::ShowCalculateAllTotals());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_FALSE(PABR::InBudgetMode());
    // The budget passes change the current context as they go, so the run has to set it back to no
    // budget at its end.
    EXPECT_EQ(PABR::Context().CurrentPABRID, PABR::NoPABRID);
    EXPECT_FALSE(RefreshAllData());
    // Taken before the recalculations start, as the reference for both comparisons below.
    const QStringList rebuilt = Summaries();
    // Top 2024's sown crop and the planting's rows of both seasons among them.
    EXPECT_EQ(Codes(CF::PdkTop, Year), QStringLiteral("A"));
    EXPECT_EQ(Codes(CF::PdkVines, QStringLiteral("2023")), QStringLiteral("A"));
    EXPECT_EQ(Codes(CF::PdkVines, Year), QStringLiteral("A"));

    // The after-save recalculations of every summary row change nothing.
    const dbRecs::TRecsIDSet kinds = [] {
        // Kinds 3 to 49 with 43 taken out. The set is built inside a lambda so that the result can
        // be const.
        dbRecs::TRecsIDSet k = FPYStatsCosts::KindRange(3, 49);
        k.reset(43);
        return k;
    }();
    // Actuals go first, then the fixture's budget. The mode is switched before the queries are
    // opened because the recalculations take no budget argument: they follow the current mode, and
    // the table suffix has to match it.
    for (bool budget : {false, true}) {
        if (budget)
            PadGlobals::SetBudgetMode(true, CF::BudgetID);
        const QString suffix = budget ? QStringLiteral("_Budget") : QString();
        std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(
            QStringLiteral("SELECT PdkID, [Year], CropCode, Area FROM CropStats%1").arg(suffix), dbUtil::ooReRaise);
        // The area is passed on from the stored row, so the recalculation works with the same
        // figure as the rebuild wrote.
        for (crops->First(); !crops->Eof(); crops->Next())
            CropStatsCosts::RecalcCropStatsCosts(crops->Field(0)->AsInteger(), crops->Field(1)->AsString(),
                                                 crops->Field(2)->AsString(), crops->Field(3)->AsFloat(), kinds, false);
        std::unique_ptr<TovQuery> seasons =
            dbUtil::OpenQuery(QStringLiteral("SELECT PdkID, [Year] FROM fpystats%1").arg(suffix), dbUtil::ooReRaise);
        for (seasons->First(); !seasons->Eof(); seasons->Next())
            FPYStatsCosts::UpdateFPYCosts(seasons->Field(0)->AsInteger(), seasons->Field(1)->AsString(), kinds, false);
        // Budget mode is left again here, since the rebuild further down is meant to start in
        // actuals.
        if (budget)
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    }
    // Rows() leaves out AutoID, so this compares the figures and keys and not the counters. A
    // difference would mean that the full rebuild and the after-save path calculate something
    // differently.
    EXPECT_EQ(Summaries(), rebuilt);

    // From empty summary tables the menu's rebuild brings every row back, column by column.
    for (const char *table : {"CropStats", "CropStats_Budget", "fpystats", "fpystats_Budget"})
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The first rebuild has cleared the flag. It is raised again so that the check below shows
    // this second run clearing it too.
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("RefreshAllData"), true);
    EXPECT_TRUE(CalculateTotals::ShowCalculateAllTotals());
    EXPECT_EQ(Summaries(), rebuilt);
    EXPECT_FALSE(RefreshAllData());
    // The budget's paddock season came back; its crop row had no budget sowing and stays away.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Chem FROM fpystats_Budget WHERE PdkID = %1 AND BudgetID = %2")
                         .arg(CF::PdkTop)
                         .arg(CF::BudgetID)),
              "200");
    EXPECT_EQ(Codes(CF::PdkTop, Year, QStringLiteral("CropStats_Budget")), QString());
    EXPECT_EQ(Codes(CF::PdkVines, Year), QStringLiteral("A"));

    // Started in budget mode, the first pass is the budget's (actual rows are left as they are) and the run
    // ends in actuals.
    Exec(QStringLiteral("DELETE FROM fpystats_Budget"));
    // A Chem of 1 is a mark that a recalculation would overwrite. If the actual rows still hold it
    // after the run, the pass did not touch them.
    Exec(QStringLiteral("UPDATE fpystats SET Chem = 1"));
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    EXPECT_TRUE(CalculateTotals::ShowCalculateAllTotals());
    // The run was started in budget mode and does not return to it: the mode and the current
    // budget are both cleared, not restored.
    EXPECT_FALSE(PABR::InBudgetMode());
    EXPECT_EQ(PABR::Context().CurrentPABRID, PABR::NoPABRID);
    // The table was emptied before the run, so this one row was written by the budget pass.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats_Budget")), "1");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats WHERE Chem <> 1")), "0");
}

TEST_F(CalculateTotalsTest, AbortHalfWayLeavesTheQuestionForNextTime)
{
    // Raised beforehand, because the test is about the flag staying up when the run is not
    // finished.
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("RefreshAllData"), true);
    // A span that does not fit the records of 2023 and 2024. A run that got as far as updating the
    // stored span would replace it, so finding 2015 again shows that it stopped earlier.
    Exec(QStringLiteral("UPDATE Formulae SET Year1 = '2015', Year2 = '2016'"));
    // The user presses Abort when the first step is half done and confirms.
    QTimer::singleShot(0, [] {
        // ShowCalculateAllTotals does not return until its window is done, so the timer is set
        // beforehand and fires inside the window's own event loop. By then the form exists and can
        // be found among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<TCalcTotalsForm *>(w))
                QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, form, [form](int Value) {
                    // Later changes of the bar also satisfy the first condition, so Aborted keeps
                    // the button from being clicked again. The stage text holds the click to the
                    // first step.
                    if (Value >= 50 && !form->Aborted && form->laStage->text().startsWith(QLatin1String("Step 1")))
                        form->btAbort->click();
                });
    });
    // The answer has to be waiting before the run, because the question comes up in the middle of
    // it.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_FALSE(CalculateTotals::ShowCalculateAllTotals());
    // An assertion, since the lines below index both messages. The first is the question and the
    // second the notice that follows a confirmed abort.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Calculate Totals"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you want to abort this process?"));
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[1].Text,
              QStringLiteral("Because you aborted the procedure, not all totals may be correct."));
    // Still true, so the rebuild remains due; a completed run would have stored false.
    EXPECT_TRUE(RefreshAllData());
    // Neither step 2 nor the stored span ran.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 FROM Formulae")), "2015");
    // An aborted run has to leave the mode in order as well, not just a completed one.
    EXPECT_FALSE(PABR::InBudgetMode());
}

TEST_F(CalculateTotalsTest, ARunningOrStartedFormDoesNotRunAgain)
{
    // The form is driven directly here, without the functions that normally create it, so the test
    // can set Running by hand and call RunCalculation more than once on the same object.
    TCalcTotalsForm form;
    // Kind 2 with a paddock and a season is the one-paddock rebuild; the result for Top 2024 below
    // shows it at work.
    form.Kind = 2;
    form.PdkID = CF::PdkTop;
    form.Season = Year;
    form.ShowWindow = false;
    // A sowing without a crop row makes it visible whether a calculation has run: the codes change
    // from "AB" to "AC" when it does.
    Sowing(CF::PdkTop, Year, QStringLiteral("C"), 0, 12);
    // Stands for a calculation in progress. The call must return without touching any rows, so C
    // is still missing and B still there.
    form.Running = true;
    form.RunCalculation();
    EXPECT_EQ(Codes(CF::PdkTop, Year), QStringLiteral("AB"));
    // The refused call must not count as a start, otherwise this next one would do nothing either.
    form.Running = false;
    form.RunCalculation();
    EXPECT_TRUE(form.Completed);
    EXPECT_EQ(Codes(CF::PdkTop, Year), QStringLiteral("AC"));
    // Started: a second activation of the same form does nothing.
    Sowing(CF::PdkTop, Year, QStringLiteral("F"), 0, 3);
    // Running is false again by now, so it is the earlier start that blocks this call. F has an
    // actual sowing and would get a row if the calculation ran.
    form.RunCalculation();
    EXPECT_EQ(Codes(CF::PdkTop, Year), QStringLiteral("AC"));
}

TEST_F(CalculateTotalsTest, LivestockUnitCostsDerivedFromTheStoredTotal)
{
    // The mob records below refer to consumable 300, so it is put in first. Both its units are 0.
    Exec(QStringLiteral("INSERT INTO Consumables (ConID, PurchUnits, ApplUnits) VALUES (300, 0, 0)"));
    struct Case {
        const char *what;
        // Numbers as text, because they go into the statement as they stand and one of them has to
        // be NULL.
        QString tally, cost, labour, total, rate;
        QString expected; // Cost after the repair
    };
    // Tally x cost + labour is compared with twice the stored total. First row: 10 x 2 + 0 = 20,
    // within 30, so the cost stays 2. Second: 10 x 9 + 10 = 100, beyond 80, so the cost becomes
    // (40 - 10) / 10 = 3. Last: 0 x 9 + 40 = 40, beyond 20, but there is no tally to divide by, so
    // the cost is 0. Without a stored total there is nothing to derive from, and 9 stays.
    const Case cases[] = {
        {"within twice the total: untouched", "10", "2", "0", "15", "1", "2"},
        {"beyond: derived from the total", "10", "9", "10", "40", "1", "3"},
        {"no stored total: untouched", "10", "9", "0", "NULL", "1", "9"},
        {"zero stored total: untouched", "10", "9", "0", "0", "1", "9"},
        {"tally 0 rewritten: cost 0", "0", "9", "40", "10", "1", "0"},
    };
    // The records are numbered 1 to 5 in the order of the cases. The checking loop counts the same
    // way, so the order ties a record to its expected cost.
    int id = 0;
    for (const Case &c : cases)
        Exec(QStringLiteral("INSERT INTO LS_MobRecs (AutoRecID, ClientID, ConID, UnitID, RateHd, Tally, Cost, Labour, "
                            "TtlCst, TheDate, [Group]) VALUES (%1, 1, 300, 1, %2, %3, %4, %5, %6, 45400, 'Ewes')")
                 .arg(++id)
                 .arg(c.rate, c.tally, c.cost, c.labour, c.total));
    // Two answers are queued: No for the first call and Yes for the second.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    EXPECT_FALSE(CalculateTotals::ShowRebuildLivestockCosts()); // No: nothing
    // Record 2 is the one to look at, because the repair would turn its 9 into 3.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM LS_MobRecs WHERE AutoRecID = 2")), "9");
    EXPECT_TRUE(CalculateTotals::ShowRebuildLivestockCosts());
    ASSERT_GE(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Livestock Activities"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("This process will recalculate the \"costs\" field for all your "
                                                     "Livestock records.\n\nDo you wish to proceed?"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Started again from 0 so that the numbers match those given at the insert.
    id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM LS_MobRecs WHERE AutoRecID = %1").arg(++id)), c.expected);
    }
    // A crop-only edition has no livestock: nothing is touched.
    Exec(QStringLiteral("UPDATE LS_MobRecs SET Cost = 9 WHERE AutoRecID = 2"));
    Version::Flags().UseCropOnly = true;
    // A Yes is ready in case the question is asked, so an unchanged cost cannot come from a
    // refusal. The return value is not checked here, only the data.
    Shell.MessageAnswers = {VekMessage::mrYes};
    CalculateTotals::ShowRebuildLivestockCosts();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM LS_MobRecs WHERE AutoRecID = 2")), "9");
}

namespace {

TEST_F(CalculateTotalsTest, PaddockNamesShowTheirAmpersandAsItIs)
{
    // In Qt a single ampersand in a text can mark a shortcut key and a doubled one stands for the
    // character itself, so a name with an ampersand shows whether the label's text was altered on
    // the way.
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = 'Smith & Sons' WHERE PdkID = %1").arg(CF::PdkTop));
    // Filled from inside the run through a reference. The run ends before this function does, so
    // the list outlives the connection that writes to it.
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        // The label changes with the paddock being worked on, so its text is collected at each
        // change of the bar; once the run is over the name may have been replaced.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<TCalcTotalsForm *>(w))
                QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, form,
                                 [form, &shown](int) { shown << form->laPdk->text(); });
    });
    EXPECT_TRUE(CalculateTotals::ShowCalculateAllTotals());
    // filter() keeps the entries that contain the text, so the name may have other words around it
    // in the label.
    EXPECT_FALSE(shown.filter(QStringLiteral("Smith & Sons")).isEmpty()) << shown.join(u'|').toStdString();
    // A name escaped for display would read "Smith && Sons", which the check above does not match;
    // this one rules it out for all the texts seen.
    EXPECT_TRUE(shown.filter(QStringLiteral("&&")).isEmpty()) << shown.join(u'|').toStdString();
}

// The lists' deletions rebuild a paddock-season's totals through the hook the paddocks connect at start-up, hidden.
TEST_F(CalculateTotalsTest, RegisterConnectsTheListsDeletionsToTheHiddenRebuild)
{
    // The hook may be set from earlier in the same process. Emptying it first makes sure that the
    // one found below was put there by Register.
    RecDeleteServices::ResetServices();
    EXPECT_FALSE(Registry::Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear);
    QStringList screens;
    // The registrar passed in just notes the names and drops the functions, so no screen is
    // created.
    PaddocksForms::Register(
        [&](const QString &Creator, std::function<QVariant(const QVariantList &)>) { screens << Creator; });
    EXPECT_TRUE(screens.contains(QStringLiteral("RecalculateLivestockCosts"))) << screens.join(u'|').toStdString();
    // A copy, not a reference: the next line empties the registry entry, so that it does not reach
    // later tests, and the copy can still be called.
    const auto totals = Registry::Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear;
    RecDeleteServices::ResetServices();
    // Calling an empty std::function throws, so the test stops here if nothing was connected.
    ASSERT_TRUE(totals);
    Exec(QStringLiteral("UPDATE MachRecs SET TotCst = 1 WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop));
    const QString stale =
        QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE PdkID = %1 AND [Year] = '2024' AND TotCst = 1")
            .arg(CF::PdkTop);
    // Makes sure there is a stale record to begin with. If the fixture had no machinery for this
    // season, the final count of 0 would prove nothing.
    ASSERT_NE(Scalar(stale), "0");
    // The rebuild is called just as the deletions of the lists would call it. The total of 1 is
    // gone afterwards, so the hook reaches the real calculation.
    totals(CF::PdkTop, Year, true);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(Scalar(stale), "0");
}

} // namespace
