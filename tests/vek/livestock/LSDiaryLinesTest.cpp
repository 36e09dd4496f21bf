// The lines of the livestock diary on the fixture client with one job of each record kind: the texts, icons and
// money of each kind, the filters, the order of lines, and the report table.

#include "vek/db/FarmFilterServices.h"
#include "tests/vek/livestock/LSDataTest.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSDiaryLines.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSSettings.h"

#include <QScopeGuard>

using namespace LivestockFixture;
using namespace LSDiaryLines;

namespace {

// The fixture's hand-written jobs run from 901 to 916, so this range keeps out records whose job
// numbers the engine gave, such as job 1000.
const QString TestJobs = QStringLiteral("JobNo >= 900 AND JobNo < 1000");

// Flattens a line to nine fields, so one comparison checks them all. The tests pick single fields
// out by position, counted from 0: 2 mob, 3 paddock, 4 item, 5 number, 6 rate, 7 cost, 8 total.
// Changing the order here breaks every section() call below.
QString LineText(const TDiaryLine &L)
{
    return QStringList{QString::number(L.Icon),
                       L.Income ? QStringLiteral("in") : QStringLiteral("-"),
                       L.MobText,
                       L.PdkText,
                       L.ItemText,
                       L.NumberText,
                       L.RateText,
                       L.CostText,
                       L.TotalText}
        .join(u'|');
}

} // namespace

// Runs the diary listing with options and hidden kinds held as members, so a test can change one
// setting between two calls and compare the results over the same records.
class TLSDiaryLinesTest : public TLSDataTest {
protected:
    void SetUp() override
    {
        TLSDataTest::SetUp();
        // Most expected texts below name the mob by its code and show money, so both options start
        // switched on; tests of the other settings change them locally.
        Options.ShowCodes = Options.ShowCosts = true;
    }
    void TearDown() override
    {
        // The farm filter and the estimated deaths flag live outside the fixture object. Left set,
        // they would carry over into the next test and change its lines.
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        ProgramOptions::Flags().LSEstDeaths = false;
        TLSDataTest::TearDown();
    }
    // Lists one record kind into a fresh grid and returns its lines as texts in grid order.
    // Options and Hidden are read at each call. The result of ListDiaryRecords is dropped, so a
    // kind that lists nothing simply gives an empty list.
    QStringList Lines(const QString &Kind, const QString &Filter = TestJobs, const QStringList &Mobs = {})
    {
        TDiaryLines grid;
        ListDiaryRecords(Kind, Filter, Hidden, Options, Mobs, &grid, nullptr);
        QStringList texts;
        for (const TDiaryLine &l : grid.Lines())
            texts << LineText(l);
        return texts;
    }

    TDiaryOptions Options;
    // Kinds are hidden by number: 23 stands for the treatments (vetrecs) and 45 for shearing and
    // crutching.
    THiddenKinds Hidden;
};

TEST_F(TLSDiaryLinesTest, EachKindGivesItsItemIconNumberRateAndMoney)
{
    // Only job 910 gets a note, so its icon is 106 while the other MobRecs kinds keep their plain
    // numbers.
    Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 910, 'Drench batch 7')"));
    // The values come from job 914 (1.2, 55 and 3) and are shown with two decimals. The first
    // label is a setting, so it is fetched and not written out.
    const QString attributes = LSSettings::DSEName() + QStringLiteral(":1.20 BW:55.00 CS:3.00");
    // The money follows from the fixture rows. The two rows of sale 905 make one line: 5 + 3 = 8
    // head, 500 + 300 = 800, and 800 / 8 = 100 a head, with the misc costs of 10 and 6 left out.
    // Purchase 906 gives 500 / 10 = 50, also without its misc cost. Supplement 911 gives 12 / 20 =
    // 0.60 and crutching 912 gives 40 / 20 = 2.00. The deaths of job 904 belong to another
    // operation and must not appear under numrecs.
    const struct {
        const char *Kind;
        QStringList Expected;
    } cases[] = {
        {"movrecs", {QStringLiteral("1|-|M-22-001-01A|Top (Riv)|From: Yards|20|||")}},
        {"splitrecs", {QStringLiteral("19|-|F-22-002-01A|Flat (Riv)|Joined from M-22-001-01A|15|||")}},
        {"numrecs",
         // one job's two adjustments share a key: the later goes first
         {QStringLiteral("2|-|N-22-003-01B|Yards|Losses|3|||"), QStringLiteral("2|-|N-22-003-01B|Yards|Deaths|2|||"),
          QStringLiteral("2|-|N-22-003-01B|Yards|Est. Deaths|1|||")}},
        {"salrecs", {QStringLiteral("8|in|X-MX-004-01B|Yards| |8||$100.00|$800.00")}},
        {"pchrecs", {QStringLiteral("9|-|U-22-005-02A|Ridge (Hil)| |10||$50.00|$500.00")}},
        {"bthrecs", {QStringLiteral("10|-|X-MX-004-01B|Flat (Riv)|Mothers: F-22-002-01A|4|||")}},
        {"trnrecs", {QStringLiteral("12|-|U-22-005-02A|Gully (Hil)||6||$30.00|$0.00")}},
        {"agtawayrecs", {QStringLiteral("17|-|U-22-005-02A|Gully (Hil)|To - Hillside|-2||$0.00|$0.00")}},
        // the job with notes raises the icon by 100; the cost per head is the total over the number
        {"vetrecs", {QStringLiteral("106|-|M-22-001-01A|Top (Riv)||20|2|$1.50|$30.00")}},
        {"suprecs", {QStringLiteral("11|-|M-22-001-01A|Top (Riv)||20|0.5|$0.60|$12.00")}},
        {"shearingrecs", {QStringLiteral("22|-|M-22-001-01A|Top (Riv)|Crutching Event|20|0|$2.00|$40.00")}},
        {"prgrecs", {QStringLiteral("13|-|F-22-002-01A|Flat (Riv)|Pregnancy Test|15|80%|$0.00|$0.00")}},
        {"matrecs", {QStringLiteral("5|-|F-22-002-01A|Flat (Riv)|Autumn 2024|15|4%|$2.00|$30.00")}},
        {"attrecs", {QStringLiteral("3|-|M-22-001-01A|Top (Riv)|%1|12|||").arg(attributes)}},
        {"lserrorrecs", {QStringLiteral("21|-|N-22-003-01B|Ridge (Hil)|<< Tally Problem >>|-3|||")}},
        {"agtrecs", {}},
    };
    // The movement is numbered by the engine, so it is listed without the job range. That also
    // lets in the movement row of split 901, and the single expected line shows that this row is
    // not listed as a movement of its own.
    for (const auto &c : cases)
        EXPECT_EQ(
            Lines(QLatin1String(c.Kind), QLatin1String(c.Kind) == QLatin1String("movrecs") ? QString() : TestJobs),
            c.Expected)
            << c.Kind;
    // Estimated deaths get their own icon when the setting is on.
    ProgramOptions::Flags().LSEstDeaths = true;
    // The estimated death of job 903 is the last of the three lines, and its icon goes from 2 to
    // 26. TearDown switches the flag off again.
    EXPECT_EQ(Lines(QStringLiteral("numrecs")).last(), QStringLiteral("26|-|N-22-003-01B|Yards|Est. Deaths|1|||"));
}

TEST_F(TLSDiaryLinesTest, MobTextFollowsTheDisplayOptionsWithAmpersandsDoubled)
{
    // The name has 20 characters. Doubling the ampersand would make 21, and the expected text is
    // 20 long with the final "s" gone. The code in front does not count towards that length.
    Exec(QStringLiteral("UPDATE LS_MobStats SET [Group] = 'Ewes & Lambs of Tops' WHERE JobNo = 906"));
    // With both options off the code is still shown, so a line is not left without a mob.
    const struct {
        bool Codes, Descriptions;
        const char *Mob;
    } cases[] = {
        {true, true, "U-22-005-02A: Ewes && Lambs of Top"},
        {false, true, "Ewes && Lambs of Top"},
        {true, false, "U-22-005-02A"},
        {false, false, "U-22-005-02A"},
    };
    for (const auto &c : cases) {
        Options.ShowCodes = c.Codes;
        Options.ShowDescriptions = c.Descriptions;
        // value(0) gives an empty string when nothing was listed, so a missing line fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(Lines(QStringLiteral("pchrecs")).value(0).section(u'|', 2, 2), QLatin1String(c.Mob));
    }
    // Without costs the money columns stay empty.
    Options.ShowCosts = false;
    // Taking the fields from 7 to the end leaves cost and total, so a lone "|" means both are
    // empty.
    EXPECT_EQ(Lines(QStringLiteral("pchrecs")).value(0).section(u'|', 7), QStringLiteral("|"));
}

TEST_F(TLSDiaryLinesTest, FarmMobEditedActivityAndCurrentFilters)
{
    // The farm filter keeps the yards and drops an excluded farm's records.
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) { return Farm != FarmHillName; };
    // Purchase 906 lies in Ridge on the excluded farm, while sale 905 has paddock -1, the yards,
    // which the filter lets through. The callback stays registered after the option is switched
    // off, and the purchase coming back shows that the option decides.
    Options.ApplyFarmFilter = true;
    EXPECT_TRUE(Lines(QStringLiteral("pchrecs")).isEmpty());
    EXPECT_EQ(Lines(QStringLiteral("salrecs")).size(), 1);
    Options.ApplyFarmFilter = false;
    EXPECT_EQ(Lines(QStringLiteral("pchrecs")).size(), 1);

    // The mob filter keeps a split whose source mob is chosen.
    Options.ApplyMobFilter = true;
    // The line of split 901 shows the ewes' mob, which the rams joined. It passes here only
    // because the source mob is compared as well. The number changes all belong to the wethers,
    // hence none for the rams and three for the wethers.
    const QStringList rams{QString::number(MobRams)};
    EXPECT_EQ(Lines(QStringLiteral("splitrecs"), TestJobs, rams).size(), 1);
    EXPECT_TRUE(Lines(QStringLiteral("numrecs"), TestJobs, rams).isEmpty());
    EXPECT_EQ(Lines(QStringLiteral("numrecs"), TestJobs, {QString::number(MobWethers)}).size(), 3);
    Options.ApplyMobFilter = false;

    // Edited records only.
    Options.EditedOnly = true;
    // Both rows of sale 905 are marked edited (-1), and the number changes carry 0.
    EXPECT_EQ(Lines(QStringLiteral("salrecs")).size(), 1);
    EXPECT_TRUE(Lines(QStringLiteral("numrecs")).isEmpty());
    EXPECT_TRUE(Lines(QStringLiteral("vetrecs")).isEmpty()); // treatments keep no edited mark
    Options.EditedOnly = false;

    // A row without a mob is never a line.
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, ActivityID, "
                        "Purchases) VALUES (1, 941, 941, %1, -99, 12, 1150, 3)")
             .arg(Day(9)));
    // Job 941 is inside the job range and has a purchase count, so its mob -99 is what keeps it
    // out and the count at 1.
    EXPECT_EQ(Lines(QStringLiteral("pchrecs")).size(), 1);

    // A hidden kind lists nothing, only while the activity filter applies.
    Hidden.set(23);
    Options.ApplyActivityFilter = true;
    EXPECT_TRUE(Lines(QStringLiteral("vetrecs")).isEmpty());
    Options.ApplyActivityFilter = false;
    EXPECT_EQ(Lines(QStringLiteral("vetrecs")).size(), 1);

    // Current mob-paddock status lines only with ShowCurrent.
    const QString current = QStringLiteral("JobNo >= 1000");
    // These status lines come from records the engine numbered, so the filter starts at job 1000,
    // beyond the fixture's own jobs.
    EXPECT_TRUE(Lines(QStringLiteral("pdkrecs"), current).isEmpty());
    Options.ShowCurrent = true;
    EXPECT_TRUE(
        Lines(QStringLiteral("pdkrecs"), current)
            .contains(QStringLiteral("18|-|F-22-002-01A|Yards|Mob-%1 Total|50|||").arg(LSSettings::PaddockWord())));
}

TEST_F(TLSDiaryLinesTest, NewArrivalsMoveTimesAndUnknownPaddocks)
{
    // Paddock 0 as the source reads as new arrivals, and 77 is a paddock the lookups do not know.
    // The time 0.375 is a fraction of a day: 0.375 x 24 = 9 o'clock.
    InsertRows(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, Sequence, TheDate, TheTime, MobID, FromPdkID, "
                              "ToPdkID, Tally, Display, [Group])"),
               {QStringLiteral("1, 920, 920, %1, 0.375, 103, 0, 77, 5, -1, ''").arg(Day(20))});
    InsertRows(QStringLiteral("INSERT INTO LS_MobRecs (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, ActivityID, "
                              "Tally, RateHd, Cost, TtlCst, [Group])"),
               {QStringLiteral("1, 921, 921, %1, 103, 77, 1, 5, 1, 0, 0, ''").arg(Day(20))});
    // Starting at 920 leaves out the fixture's own jobs, such as supplement 911, which would
    // otherwise be listed too.
    const QString filter = QStringLiteral("JobNo >= 920 AND JobNo < 1000");
    EXPECT_EQ(
        Lines(QStringLiteral("movrecs"), filter),
        QStringList{QStringLiteral("1|-|N-22-003-01B|Unknown %1|New Arrivals|5|||").arg(LSSettings::PaddockWord())});
    // The same unknown paddock reads differently by kind: a movement names it as unknown, a
    // supplement shows 16 spaces.
    EXPECT_EQ(Lines(QStringLiteral("suprecs"), filter).value(0).section(u'|', 3, 3), QString(16, u' '));
    Options.ShowMoveTimes = true;
    // The expected time goes through TimeToStr, so the check holds under whatever time format is
    // set.
    EXPECT_EQ(Lines(QStringLiteral("movrecs"), filter).value(0).section(u'|', 4, 4),
              QStringLiteral("New Arrivals [") + SysUtils::TimeToStr(0.375) + u']');
}

TEST(LSDiaryLineOrder, LinesGoByKeyAndBeforeEqualKeys)
{
    TDiaryLines grid;
    const auto line = [](const char *Mob, int Key) {
        TDiaryLine l;
        l.MobText = QLatin1String(Mob);
        l.SortKey = Key;
        return l;
    };
    // Place puts a line before those with an equal key. Step by step: a; b a; b c a; b c a d; e b
    // c a d. Lines with equal keys therefore end up in the reverse of the order they were placed.
    for (const TDiaryLine &l : {line("a", 5), line("b", 3), line("c", 5), line("d", 9), line("e", 3)})
        grid.Place(l);
    QStringList order;
    for (const TDiaryLine &l : grid.Lines())
        order << l.MobText;
    EXPECT_EQ(order, (QStringList{"e", "b", "c", "a", "d"}));
    // The band goes up whenever the job differs from the line above, not once per distinct job: 7,
    // 7, 8, 7 gives 0, 0, 1, 2. The second run of job 7 gets a new band, and the fifth line, whose
    // job was not set, gets band 3.
    grid.Lines()[0].JobNo = 7, grid.Lines()[1].JobNo = 7, grid.Lines()[2].JobNo = 8, grid.Lines()[3].JobNo = 7;
    grid.BandByJob();
    QList<int> bands;
    for (const TDiaryLine &l : grid.Lines())
        bands << l.Band;
    EXPECT_EQ(bands, (QList<int>{0, 0, 1, 2, 3}));
}

TEST_F(TLSDiaryLinesTest, TheDayFilterReadsInTheShortDateFormatDayOrMonthFirst)
{
    for (const char *format : {"dd/mm/yyyy", "m/d/yyyy"}) {
        SysUtils::FormatSettings().ShortDateFormat = QLatin1String(format);
        SysUtils::FormatSettings().DateSeparator = u'/';
        EXPECT_EQ(Lines(QStringLiteral("numrecs"), DateFilter(Day(7))).size(), 3) << format;
        EXPECT_TRUE(Lines(QStringLiteral("numrecs"), DateFilter(Day(8))).isEmpty()) << format;
    }
    // The loop leaves m/d/yyyy in force, so the day and month have no leading zeros.
    EXPECT_EQ(DateFilter(Day(7)), QStringLiteral("TheDate='7/7/2024'"));
}

TEST_F(TLSDiaryLinesTest, AMissingDatasetIsNamedAndSkipped)
{
    // The scripted shell has to exist before the call, since it collects the message that the
    // listing shows.
    TScriptedShell shell;
    EXPECT_FALSE(ListDiaryRecords(QStringLiteral("nosuchrecs"), QString(), Hidden, Options, {}, nullptr, nullptr));
    // Stops the test here when no message came, as the next line reads the first one.
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("No dataset found (nosuchrecs)"));
}

TEST_F(TLSDiaryLinesTest, TheReportTableGetsTheLinesOfOneDateOrOfARange)
{
    // The report of a single date needs a diary row for that date, so the diary is built from the
    // records first.
    LADiary::RebuildLADiary(0, false, false, false);
    // Both lines of job 902 share a job number, so Item settles their order: Deaths before Losses,
    // the opposite of the diary grid.
    const QString columns = QStringLiteral("SELECT JobNo, Mob, [Group], Activity, Item, Number, Farm, Pdk, RateHd, "
                                           "Cost, TotCost, Notes FROM LaDiaryReport ORDER BY JobNo, Item");
    FillDiaryReportTable(true, DateFilter(Day(7)), Hidden, Day(7), true, true, true);
    EXPECT_EQ(QueryRows(columns, true),
              (QStringList{"902|N-22-003-01B|N-22-003-01B mob|Alter Mob Numbers|Deaths|2||Yards||||",
                           "902|N-22-003-01B|N-22-003-01B mob|Alter Mob Numbers|Losses|3||Yards||||",
                           "903|N-22-003-01B|N-22-003-01B mob|Alter Mob Numbers|Est. Deaths|1||Yards||||"}));
    // A date without a diary row leaves the table as it was.
    FillDiaryReportTable(true, DateFilter(Day(25)), Hidden, Day(25), true, true, true);
    // The three rows are those of 7 July from the call before; an emptied table would give 0.
    EXPECT_EQ(QueryRows(columns, true).size(), 3);
    // A range: every kind, the filter choosing the dates.
    FillDiaryReportTable(false, QStringLiteral("TheDate >= '8/07/2024' AND TheDate <= '9/07/2024'"), Hidden, 0, true,
                         false, false);
    // Jobs 902 and 903 are gone, so a fill replaces the earlier rows and does not add to them.
    // Births have no money, hence their two empty columns.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT JobNo, Activity, Cost, TotCost FROM LaDiaryReport ORDER BY JobNo"), true),
        (QStringList{"905|Livestock Sales|$100.00|$800.00", "906|Livestock Purchases|$50.00|$500.00",
                     "907|Livestock Births||"}));
}

TEST(LSDiaryDates, DateLabelsJoinTheKindsWithTheTallyErrorMarkInFront)
{
    THiddenKinds hidden;
    hidden.set(23);
    // A kind is normally named by its dataset name without "recs", while a few have a text of
    // their own. The tally error adds no name, only the mark, which stands even when no other kind
    // is left.
    const struct {
        QStringList Marked;
        const char *Text;
    } cases[] = {
        {{"movrecs", "numrecs"}, "mov,num"},
        {{"movrecs", "lserrorrecs"}, "*  mov"},
        {{"lserrorrecs"}, "*  "},
        {{"vetrecs"}, ""}, // hidden
        {{"pdkrecs"}, ""}, // current status only
        {{"srreclassrecs"}, "Reclass"},
        {{"groupnamechangerecs", "quvogrpsalesrecs", "trnrecs"}, "Group Name Change,Grp Sales,trn"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateKindsText(c.Marked, hidden), QLatin1String(c.Text)) << c.Marked.join(u',').toStdString();
}

TEST(LSDiaryDates, AYearChangeMovesByWholeMonths)
{
    // 29 February less 12 months falls on the last day of the shorter month, 28 February 2023, and
    // does not run over into March. Adding 48 months reaches another leap year and keeps the 29th.
    const TDateTime leap = SysUtils::EncodeDate(2024, 2, 29);
    EXPECT_EQ(DateInYear(leap, 2023), SysUtils::EncodeDate(2023, 2, 28));
    EXPECT_EQ(DateInYear(leap, 2028), SysUtils::EncodeDate(2028, 2, 29));
    EXPECT_EQ(DateInYear(SysUtils::EncodeDate(2024, 7, 5), 2021), SysUtils::EncodeDate(2021, 7, 5));
}

TEST_F(TLSDiaryLinesTest, TheDateListHasMonthsAndDatesNewestFirst)
{
    // Job 915 is the tally problem of 13 July. It has to go before the rebuild, which makes the
    // diary from the records.
    Exec(QStringLiteral("DELETE FROM LS_StkdPdks WHERE JobNo = 915")); // no tally error in this story
    LADiary::RebuildLADiary(0, false, false, false);
    Hidden.set(45); // shearing and crutching hidden
    QStringList texts;
    // The "# " is added by the test alone, to tell month nodes from date nodes in the joined
    // texts.
    for (const TDiaryDateNode &n : DiaryDateNodes(2024, Hidden))
        texts << (n.Month ? QStringLiteral("# ") : QString()) + n.Text;
    // The shearing of the 11th is hidden; the attribute row of the 12th is not one the diary lists.
    EXPECT_EQ(texts,
              (QStringList{"# July", "11-Thu   (mat,sup,vet,prg)", "10-Wed   (trn,agtaway)", "9-Tue   (pch,bth)",
                           "8-Mon   (sal)", "7-Sun   (num)", "6-Sat   (split)", "5-Fri   (mov)", "1-Mon   (num)"}));
    EXPECT_TRUE(DiaryDateNodes(2023, Hidden).empty());
}

TEST_F(TLSDiaryLinesTest, TheClientCompanyModeHasItsOwnTexts)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // Puts the company switch back however the test ends, so later tests do not run with the
    // client's texts.
    const auto restore = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false); });
    EXPECT_EQ(TLSData::GetSANTypeName(2), QStringLiteral("Group Transfer In"));
    EXPECT_EQ(TLSData::GetSANTypeName(3), QStringLiteral("Group Transfer"));
    // The item text is chosen when the line is listed: the same job 1000 reads "Recoveries" here
    // and "Add (Tally Update)" once the switch is off.
    EXPECT_EQ(Lines(QStringLiteral("numrecs"), QStringLiteral("JobNo = 1000")).value(0).section(u'|', 4, 4),
              QStringLiteral("Recoveries"));
    // In this mode the body weight has another label, and the CS value of 3 in job 914 is left
    // out.
    EXPECT_EQ(Lines(QStringLiteral("attrecs")).value(0).section(u'|', 4, 4),
              LSSettings::DSEName() + QStringLiteral(":1.20 KgLW:55.00"));
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
    EXPECT_EQ(TLSData::GetSANTypeName(2), QStringLiteral("Transfers In"));
    EXPECT_EQ(Lines(QStringLiteral("numrecs"), QStringLiteral("JobNo = 1000")).value(0).section(u'|', 4, 4),
              QStringLiteral("Add (Tally Update)"));
}
