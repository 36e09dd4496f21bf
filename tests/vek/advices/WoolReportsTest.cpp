// The wool reports' data and the mob groups on a client made from schema/ beside another business unit: two
// shearings carrying lots of every wool type with their bales and mob shares, a sale, a "No Sale" lot and a
// crutching. The selector's entries and selection, each listing's lines, groups, footers and weighted averages,
// the report hauteur, and the mob groups' members, save (a fault undoing it) and report.

#include "tests/vek/advices/EditLogOn.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "vek/advices/WoolMobGroups.h"
#include "vek/advices/WoolReports.h"
#include "vek/advices/WoolSales.h"
#include "vek/db/EditOrDelete.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QScopeGuard>

using namespace WoolReports;

// Builds a small wool client and checks every report as text. SetUp stores shearings, lots, bales,
// a sale and mob shares whose figures agree with each other, plus rows of a second business unit
// that must not appear in any result. Build or a single report method turns selected shearings
// into a TListing, and Dump flattens its nested groups into strings to compare. The last test
// follows mob groups from naming through saving, a failed save and the report to deletion. The
// expected figures all rest on the seed rows, so changing one of those changes many lines.
class WoolReportsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // Spring starts 1000 days after Autumn, so it comes first wherever the newest shearing
        // leads. Shearing 391 belongs to client 2.
        for (const char *row : {"(301, 1, 'Spring', 45000)", "(302, 1, 'Autumn', 44000)", "(391, 2, 'Other', 45000)"})
            Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES ") +
                 QLatin1String(row));
        int id = 1;
        // One brand for each wool type. The long names bring their own SQL quotes because the
        // others must go in as a bare NULL; AAA alone has one, which shows up in the New Zealand
        // brand text.
        for (const auto &[brand, descr, type, longName] :
             {std::tuple{41, "AAA", "F", "'Anna'"}, std::tuple{42, "BBB", "P", "NULL"},
              std::tuple{43, "CCC", "B", "NULL"}, std::tuple{44, "OOO", "O", "NULL"},
              std::tuple{45, "LLL", "L", "NULL"}})
            Exec(
                QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType, LongName) "
                               "VALUES (%1, 0, %2, '%3', '%4', %5)")
                    .arg(id++)
                    .arg(brand)
                    .arg(QLatin1String(descr), QLatin1String(type), QLatin1String(longName)));
        // Lots: 71 sold, 72 "No Sale" without micron, 73 and 74 never linked; the other unit's 91.
        for (const char *row : {"(71, 1, 301, '1', 'AFY', 41, 4, 800, 560, 10, 14, 20, 70, 1, 90, 35, 30, 801)",
                                "(72, 1, 301, '2', 'PCS', 42, 1, 200, 120, 5, 8, 0, 60, 2, 70, 30, 50, -1)",
                                "(73, 1, 302, '1', 'AFY', 41, 1, 100, 70, 9, 12, 18, 70, 0, 80, 0, 0, NULL)",
                                "(74, 1, 302, '2', 'LMB', 45, 1, 50, 35, 4, 6, 0, 70, 0, 0, 0, 0, NULL)",
                                "(91, 2, 391, '1', 'AFY', 41, 9, 999, 999, 99, 99, 30, 99, 0, 0, 0, 0, NULL)"})
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, Buyerstype, "
                                "WoolBrandID, Bales, GWeight, CWeight, GPrice, CPrice, Micron, SchYld, Vmb, Length, "
                                "Strength, BreakM, SummaryID) VALUES ") +
                 QLatin1String(row));
        // The stored totals agree with lot 71, the one lot linked to sale 801: 800 kg at 10.00
        // gross 8000, and 800 kg in 4 bales average 200.
        Exec(QStringLiteral(
            "INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber, TheDate, "
            "TotalGreasyKg, TotalCleanKg, Bales, Gross, AvgYield, AvgMicron, AvWgt) VALUES (801, 1, 301, "
            "'A1', 45010, 800, 560, 4, 8000, 70, 20, 200)"));
        for (const char *row : {"(11, 1, 'E1')", "(12, 1, 'W1')", "(19, 2, 'X9')"})
            Exec(QStringLiteral("INSERT INTO LS_MobsList (MobID, ClientID, MobCode) VALUES ") + QLatin1String(row));
        // North is the only paddock with a name. The wethers carry paddock -1, which the reports
        // print as *Yards*.
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, ClientID, Pdk) VALUES (21, 1, 'North')"));
        // The ewes on North and the wethers in the yards contributed to Spring; the ewes also to Autumn.
        for (const char *row :
             {"(1, 301, 5001, 11, 100, 21, 45000, 'Ewes')", "(1, 301, 5002, 12, 50, -1, 45000, 'Wethers')",
              "(1, 302, 5003, 11, 90, 21, 44000, 'Ewes')", "(2, 391, 5009, 19, 10, 21, 45000, 'X')"})
            Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally, PdkID, TheDate, "
                                "[Group]) VALUES ") +
                 QLatin1String(row));
        // Bale 1 holds both mobs' wool (two rows), bale 2 the ewes', bale 3 the wethers' pieces; Autumn's bales 1
        // and 2.
        for (const char *row :
             {"(1, 301, 1, 41, 71, 5001, 400)", "(1, 301, 1, 41, 71, 5002, 400)", "(1, 301, 2, 41, 71, 5001, 400)",
              "(1, 301, 3, 42, 72, 5002, 200)", "(1, 302, 1, 41, 73, 5003, 100)", "(1, 302, 2, 45, 74, 5003, 50)",
              "(2, 391, 1, 41, 91, 5009, 999)"})
            Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                "WoolKey, Weight) VALUES ") +
                 QLatin1String(row));
        // The shares follow from the bales: the ewes have half of bale 1 and all of bale 2, 200 +
        // 400 = 600 kg, and the wethers the other 200 kg of bale 1. Together they make the 800 kg
        // of lot 71. A change to one table needs the same change in the other.
        for (const char *row : {"(1, 5001, 71, 600)", "(1, 5002, 71, 200)", "(1, 5002, 72, 200)", "(1, 5003, 73, 100)",
                                "(1, 5003, 74, 50)", "(2, 5009, 91, 999)"})
            Exec(QStringLiteral("INSERT INTO LS_MobWoolLots (ClientID, WoolKey, WoolLotID, GWeight) VALUES ") +
                 QLatin1String(row));
        // The ewes' shearing and, the same day, a crutching of them.
        for (const char *row :
             {"(1, 11, 21, 45000, 301, 0, 9)", "(1, 11, 21, 45000, 301, -1, 14)", "(1, 12, -1, 45000, 301, 0, 9)"})
            Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, MobID, PdkID, TheDate, ShearingID, IsCrutching, "
                                "ActivityID) VALUES ") +
                 QLatin1String(row));
    }
    // Flattens a listing depth first: a group's heading, its lines, its subgroups, then its
    // footer. The number of marks gives the depth, so ">>" is a heading inside another group. An
    // empty heading still shows as [], while an empty footer is left out.
    static QStringList Dump(const TListing &L)
    {
        QStringList out;
        // A lambda cannot call itself by name, so it is held in a std::function and captured by
        // reference.
        const std::function<void(const QList<TGroup> &, int)> groups = [&](const QList<TGroup> &Groups, int Depth) {
            for (const TGroup &g : Groups) {
                out << QString(Depth, u'>') + QStringLiteral("[") + g.Heading + QStringLiteral("]");
                for (const QStringList &line : g.Lines)
                    out << QString(Depth, u' ') + line.join(u'|');
                groups(g.Groups, Depth + 1);
                if (!g.Footer.isEmpty())
                    out << QString(Depth, u'=') + g.FooterCaption + u'|' + g.Footer.join(u'|');
            }
        };
        // Top-level groups start at depth 1. The summary below is always marked "==", just like a
        // footer at depth 2, so the two are told apart by place and caption.
        groups(L.Groups, 1);
        if (!L.Summary.isEmpty())
            out << QStringLiteral("==") + L.SummaryCaption + u'|' + L.Summary.join(u'|');
        return out;
    }
};

TEST_F(WoolReportsTest, TheSelectorListsEachReportsEntriesAndBuildsTheSelection)
{
    // The latest start date puts this shearing at the head of the shearing lists. It has no rows
    // in LS_WoolRecs, so the mob groups' list must leave it out.
    Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (303, 1, 'Empty', "
                        "46000)"));
    const int super = WoolSales::AddSuperSummary(QStringLiteral("Season"));
    ASSERT_GT(super, 0);
    const auto texts = [](int Report) {
        QStringList shown;
        for (const TEntry &e : SelectorEntries(Report))
            shown << e.Text;
        return shown;
    };
    // The newest shearing first; the mob groups only those with contributing mobs; the super summaries by name.
    EXPECT_EQ(texts(wrMobCuts), (QStringList{"Empty", "Spring", "Autumn"}));
    EXPECT_EQ(texts(wrSales), texts(wrMobCuts));
    EXPECT_EQ(texts(wrMobGroups), (QStringList{"Spring", "Autumn"}));
    EXPECT_EQ(texts(wrSuperSummary), QStringList{"Season"});
    // An ID of 0 would be dropped by SelectionOf, so an entry meant to be chosen needs another
    // one.
    EXPECT_NE(SelectorEntries(wrSuperSummary)[0].ID, 0);
    // Nothing chosen: every entry; an entry of ID 0 is left out.
    const QList<TEntry> entries{{"A", 301}, {"B", 0}, {"C", 302}};
    EXPECT_EQ(SelectionOf(entries, {}), (QList<int>{301, 302}));
    // The second argument holds positions counted from 0: 1 is B, dropped for its ID of 0, and 2
    // is C, which gives 302.
    EXPECT_EQ(SelectionOf(entries, {1, 2}), QList<int>{302});
    // Choosing only B gives an empty list and does not fall back to all entries, as choosing
    // nothing does. An empty result is the case that EmptySelectionText has a message for.
    EXPECT_EQ(SelectionOf(entries, {1}), QList<int>());
    EXPECT_EQ(EmptySelectionText(wrSuperSummary), QStringLiteral("Please select some Summaries before continuing"));
    EXPECT_EQ(EmptySelectionText(wrBales), QStringLiteral("Please select some Shearings before continuing"));
    EXPECT_EQ(ReportEntries().size(), wrReportCount);
}

TEST_F(WoolReportsTest, TheReportHauteurRoundsAndCountsALowMiddleBreakAs45)
{
    // Each sum is spelled out term by term so that a wrong factor can be traced. The first comes
    // to 46.8 + 16.45 + 19 - 0.45 - 8.55 - 3.5 = 69.75, printed as 69.8 in the listings. A middle
    // break of 30 counts as 45, while 50 is used as it is and lowers the result to 68.80. The
    // strength of 34.5 rounds up to 35. With all values zero the result is -12.05: it is not cut
    // off at 0.
    const struct {
        double Length, Strength, Micron, Vmb, BreakM, Hauteur;
    } cases[] = {
        {90, 35, 20, 1, 30, 46.8 + 16.45 + 19 - 0.45 - 0.19 * 45 - 3.5},
        {90, 35, 20, 1, 50, 46.8 + 16.45 + 19 - 0.45 - 0.19 * 50 - 3.5},
        // Length and strength rounded first.
        {89.6, 34.5, 20, 1, 45, 46.8 + 16.45 + 19 - 0.45 - 0.19 * 45 - 3.5},
        {0, 0, 0, 0, 0, -0.19 * 45 - 3.5},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ReportHauteur(c.Length, c.Strength, c.Micron, c.Vmb, c.BreakM), c.Hauteur, 1e-9) << c.BreakM;
    // The long name is used only when the flag is set and there is one; otherwise the short
    // description stands alone.
    EXPECT_EQ(BrandText(QStringLiteral("AAA"), QStringLiteral("Anna"), true), QStringLiteral("Anna (AAA)"));
    EXPECT_EQ(BrandText(QStringLiteral("AAA"), QString(), true), QStringLiteral("AAA"));
    EXPECT_EQ(BrandText(QStringLiteral("AAA"), QStringLiteral("Anna"), false), QStringLiteral("AAA"));
}

// Each listing over both shearings of this client: its groups (">" a heading, "=" a footer, "==" the summary) and
// lines, column by column.
TEST_F(WoolReportsTest, EachListingsLinesGroupsAndFooters)
{
    // The summaries: net per head from each row's own net and tally.
    for (const char *row : {"(601, 1, 301, 0, 5, 1000, 700, 150, 300, 9000, 8700, 20, 70)",
                            "(602, 1, 302, 0, 2, 150, 105, 90, 180, 1100, 920, 18, 70)"})
        Exec(QStringLiteral(
                 "INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary, SumBales, "
                 "SumTotGfw, SumTotCfw, SumTally, SumNet, SumGross, SumShearing, AveMicron, Aveyield) VALUES ") +
             QLatin1String(row));
    // The cost per head comes to 2.00 on every level: 300 / 150 for Spring, 180 / 90 for Autumn
    // and 480 / 240 for the report. The text is made with %m because the currency format depends
    // on the locale.
    const QString money2 = SysUtils::Format(QStringLiteral("%m"), {2.0});
    const auto m = [](double V) { return SysUtils::Format(QStringLiteral("%m"), {V}); };
    // Prices are weighted by kilograms. The wethers' 200 kg at 10.00 and 200 kg at 5.00 make
    // 3000.00, and over 400 kg that is 7.50. Their tally of 50 stands on both lines but counts
    // once, so the wool per head is 400 / 50 = 8.00. The report total is 10100.00 / 1150 = 8.78,
    // worked out from the kilograms and not from the averages above it.
    const struct {
        // In the test listings a value of 0 counts as not measured, and its kilograms are left out
        // of that column's average. The report's micron is (800 x 20 + 100 x 18) / 900 = 19.78,
        // without the 250 kg that have none. The yield is known for all lots and is divided by the
        // full 1150 kg.
        int Report;
        // Crutching is left out in all of these cases, as the crutching row would repeat the ewes'
        // lines; the next test counts it. Only the lot tests ask for the New Zealand text, which
        // is why their brand reads Anna (AAA).
        bool ExcludeCrutching, NewZealand;
        // The bales run in order of bale number across both shearings, 1, 1, 2, 2, 3, so the
        // headings switch between Spring and Autumn and each footer covers a single bale. In the
        // type ratios each wool type has a pair of columns, kilograms and share: Spring's 800 of
        // 1000 kg is 80.0%.
        QStringList Dump;
    } cases[] = {
        {wrMobCuts,
         true,
         false,
         {">[Shearing : Spring]", ">>[Mob : E1  Ewes     Paddock : North]", "  1|AAA|AFY|600.0|6000.00|10.00||100",
          "==Mob Totals and Averages:||||600.0|6000.00|10.00|6.00|100", ">>[Mob : W1  Wethers     Paddock : *Yards*]",
          "  1|AAA|AFY|200.0|2000.00|10.00||50", "  2|BBB|PCS|200.0|1000.00|5.00||50",
          "==Mob Totals and Averages:||||400.0|3000.00|7.50|8.00|50",
          "=Shearing Totals and Averages :||||1000.0|9000.00|9.00|6.67|150", ">[Shearing : Autumn]",
          ">>[Mob : E1  Ewes     Paddock : North]", "  1|AAA|AFY|100.0|900.00|9.00||90",
          "  2|LLL|LMB|50.0|200.00|4.00||90", "==Mob Totals and Averages:||||150.0|1100.00|7.33|1.67|90",
          "=Shearing Totals and Averages :||||150.0|1100.00|7.33|1.67|90",
          "==Report Totals and Averages :||||1150.0|10100.00|8.78|4.79|240"}},
        // The micron and strength of the wethers' pieces (none) do not lower their mob's averages.
        {wrMobTests,
         true,
         false,
         {">[Shearing : Spring]", ">>[Mob : E1  Ewes     Tally : 100     Paddock : North]",
          "  1|AAA|AFY|600.0|10.00|20.00|70.0|1.0|90.0|0.0|35.0|69.8|",
          "==Mob Totals and Averages:||||600.0||20.00|70.0|1.0|90.0|0.0|35.0||6.00",
          ">>[Mob : W1  Wethers     Tally : 50     Paddock : *Yards*]",
          "  1|AAA|AFY|200.0|10.00|20.00|70.0|1.0|90.0|0.0|35.0|69.8|",
          "  2|BBB|PCS|200.0|5.00|0.00|60.0|2.0|70.0|0.0|30.0|36.6|",
          "==Mob Totals and Averages:||||400.0||20.00|65.0|1.5|80.0|0.0|32.5||8.00",
          "=Shearing Totals and Averages :||||1000.0||20.00|68.0|1.2|86.0|0.0|34.0||6.67", ">[Shearing : Autumn]",
          ">>[Mob : E1  Ewes     Tally : 90     Paddock : North]",
          "  1|AAA|AFY|100.0|9.00|18.00|70.0|0.0|80.0|0.0|0.0|46.7|",
          "  2|LLL|LMB|50.0|4.00|0.00|70.0|0.0|0.0|0.0|0.0|-12.1|",
          "==Mob Totals and Averages:||||150.0||18.00|70.0|0.0|80.0|0.0|0.0||1.67",
          "=Shearing Totals and Averages :||||150.0||18.00|70.0|0.0|80.0|0.0|0.0||1.67",
          "==Report Totals and Averages :||||1150.0||19.78|68.3|1.2|85.5|0.0|34.0||4.79"}},
        // By shearing name, the brands by their New Zealand text; the shearing has no footer.
        {wrLotTests,
         true,
         true,
         {">[Shearing : Autumn]", ">>[Wool Brand : Anna (AAA)]",
          "  AFY|1|100.0|9.00|70.0|12.00|18.00|70.0|0.0|80.0|0.0|0.0|0.0|0.0|0.0|46.7",
          "==Totals & Averages :|||100.0|9.00|70.0|12.00|18.00|70.0|0.0|80.0|0.0|0.0|0.0|0.0|0.0|",
          ">>[Wool Brand : LLL]", "  LMB|2|50.0|4.00|35.0|6.00|0.00|70.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|-12.1",
          "==Totals & Averages :|||50.0|4.00|35.0|6.00|0.00|70.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|", ">[Shearing : Spring]",
          ">>[Wool Brand : Anna (AAA)]",
          "  AFY|1|800.0|10.00|560.0|14.00|20.00|70.0|1.0|90.0|0.0|35.0|0.0|30.0|0.0|69.8",
          "==Totals & Averages :|||800.0|10.00|560.0|14.00|20.00|70.0|1.0|90.0|0.0|35.0|0.0|30.0|0.0|",
          ">>[Wool Brand : BBB]", "  PCS|2|200.0|5.00|120.0|8.00|0.00|60.0|2.0|70.0|0.0|30.0|0.0|50.0|0.0|36.6",
          "==Totals & Averages :|||200.0|5.00|120.0|8.00|0.00|60.0|2.0|70.0|0.0|30.0|0.0|50.0|0.0|",
          "==Totals & Averages :|||1150.0|8.78|785.0|12.55|19.78|68.3|1.2|85.5|0.0|34.0|0.0|34.0|0.0|"}},
        {wrTypeRatios,
         true,
         false,
         {">[]", " Autumn|100.0|66.7%|||||||50.0|33.3%", " Spring|800.0|80.0%|200.0|20.0%||||||"}},
        {wrSales,
         true,
         false,
         {">[Shearing : Spring]", " " + SysUtils::DateToStr(45010) + "|A1|4|200.0|800.0|20.00|70.0|8000.00|560.0",
          "=Totals & Averages :|||4|200.0|800.0|20.00|70.0|8000.00|560.0",
          "==Totals & Averages :|||4|200.0|800.0|20.00|70.0|8000.00|560.0"}},
        // "No Sale" (-1) and never linked lots are unsold; no shearing heading.
        {wrUnsold,
         true,
         false,
         {">[]", " 1|AAA|100.0|Autumn", " 2|LLL|50.0|Autumn", ">[]", " 2|BBB|200.0|Spring", "==Totals :|||350.0|"}},
        {wrSummary,
         true,
         false,
         {">[Shearing : Spring]",
          " |5|0.0|0.0|0.0|1000.0|20.00|70.0|150|" + m(9000) + "|" + m(8700) + "|" + m(300) + "|" + money2 + "|0",
          "=Totals & Averages :||5|200.0|6.7|4.7|1000.0|20.00|70.0|150|" + m(9000) + "|" + m(8700) + "|" + m(300) +
              "|" + money2 + "|0",
          ">[Shearing : Autumn]",
          " |2|0.0|0.0|0.0|150.0|18.00|70.0|90|" + m(1100) + "|" + m(920) + "|" + m(180) + "|" + money2 + "|0",
          "=Totals & Averages :||2|75.0|1.7|1.2|150.0|18.00|70.0|90|" + m(1100) + "|" + m(920) + "|" + m(180) + "|" +
              money2 + "|0",
          "==Totals & Averages :||7|164.3|4.8|3.4|1150.0|19.74|70.0|240|" + m(10100) + "|" + m(9620) + "|" + m(480) +
              "|" + money2 + "|0"}},
        // One line a bale (bale 1 holds two mobs); a new group whenever the shearing or brand changes.
        {wrBales,
         true,
         false,
         {">[Shearing : Spring]", ">>[AAA]", "  1|F|1|400.0|AFY", "==AAA||||400.0|", "=Shearing: Spring||||400.0|",
          ">[Shearing : Autumn]", ">>[AAA]", "  1|F|1|100.0|AFY", "==AAA||||100.0|", "=Shearing: Autumn||||100.0|",
          ">[Shearing : Spring]", ">>[AAA]", "  2|F|1|400.0|AFY", "==AAA||||400.0|", "=Shearing: Spring||||400.0|",
          ">[Shearing : Autumn]", ">>[LLL]", "  2|L|2|50.0|LMB",  "==LLL||||50.0|",  "=Shearing: Autumn||||50.0|",
          ">[Shearing : Spring]", ">>[BBB]", "  3|P|2|200.0|PCS", "==BBB||||200.0|", "=Shearing: Spring||||200.0|"}},
    };
    for (const auto &c : cases) {
        // Adds the report's title to a failure message, as all cases share the same checks.
        SCOPED_TRACE(ReportTitle(c.Report).toStdString());
        TOptions options;
        options.ExcludeCrutching = c.ExcludeCrutching;
        const TListing listing = Build(c.Report, {301, 302}, options, c.NewZealand);
        EXPECT_EQ(listing.Title, ReportTitle(c.Report));
        EXPECT_EQ(Dump(listing), c.Dump);
        // A line with more or fewer values than there are columns would print under the wrong
        // headings. This looks at the lines directly in the first group; value(0) gives an empty
        // group if there is none, so the loop then does not run.
        for (const QStringList &line : listing.Groups.value(0).Lines)
            EXPECT_EQ(line.size(), listing.Columns.size());
    }
    // Only the selection is reported; the other unit's rows never are.
    EXPECT_EQ(Dump(Build(wrUnsold, {302, 391}, {}, false)),
              (QStringList{">[]", " 1|AAA|100.0|Autumn", " 2|LLL|50.0|Autumn", "==Totals :|||150.0|"}));
}

TEST_F(WoolReportsTest, CrutchingTalliesAndTheSummaryOnlyBaleLayout)
{
    // With the crutching counted, the ewes' crutching row of the same day repeats their share.
    TOptions options;
    options.ExcludeCrutching = false;
    const QStringList cuts = Dump(MobWoolCuts({301}, options));
    // The crutching row matches the same mob, paddock and day, so the line comes twice and the
    // kilograms and value double to 1200.0 and 12000.00. The price stays at 10.00, but the tally
    // of 100 counts once, so the wool per head doubles from 6.00 to 12.00.
    EXPECT_EQ(cuts.mid(1, 4),
              (QStringList{">>[Mob : E1  Ewes     Paddock : North]", "  1|AAA|AFY|600.0|6000.00|10.00||100",
                           "  1|AAA|AFY|600.0|6000.00|10.00||100",
                           "==Mob Totals and Averages:||||1200.0|12000.00|10.00|12.00|100"}));
    // Summary only: no headings but the kilograms', no group headings, unframed footers.
    options.SummaryOnly = true;
    // The options are reused from above, which has no bearing on the expected bale lines.
    const TListing bales = WoolBales({302}, options, false);
    EXPECT_TRUE(bales.SummaryOnly);
    EXPECT_FALSE(bales.FooterFrames);
    QStringList headings;
    for (const TColumn &c : bales.Columns)
        headings << c.Heading;
    EXPECT_EQ(headings, (QStringList{"", "", "", "Total Greasy Kg", ""}));
    // The headings are blank, not dropped, so the groups keep their depth and the brand footers
    // still name the brand. With one shearing selected nothing breaks up its bales, and its footer
    // adds both: 100 + 50 = 150.0.
    EXPECT_EQ(Dump(bales), (QStringList{">[]", ">>[]", "  1|F|1|100.0|AFY", "==AAA||||100.0|", ">>[]",
                                        "  2|L|2|50.0|LMB", "==LLL||||50.0|", "=Shearing: Autumn||||150.0|"}));
}

// ---- Mob groups

namespace {

// Shows each contribution as shearing, mob code, group, paddock, tally and kilograms, so that
// lists of them can be compared at a glance in a failure message.
QStringList Mobs(const QList<WoolMobGroups::TMobWool> &List)
{
    QStringList shown;
    for (const WoolMobGroups::TMobWool &m : List)
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(m.ShearingName, m.MobCode, m.Group)
                     .arg(m.PdkID)
                     .arg(m.Tally)
                     .arg(m.Kg);
    return shown;
}

} // namespace

TEST_F(WoolReportsTest, MobGroupsKeepTheirMembersAndSaveThemWhole)
{
    using namespace WoolMobGroups;
    // The name holds what would break a statement put together as text: both kinds of quotes, a
    // semicolon, a %2 that a later arg call would fill in, and a letter outside ASCII.
    const QString hostile = QString::fromUtf8("O'Neil \"x\"; %2 \u00e9");
    const int ewes = AddGroup(hostile);
    const int wethers = AddGroup(QStringLiteral("Wethers"));
    // Each new group is stored under this client with a uri that is not empty; -1 is true.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Desc], ClientID, Len(uri) > 0 FROM LS_WoolMobGroupNames ORDER BY "
                                       "WoolGroupID")),
              (QStringList{hostile + "|1|-1", "Wethers|1|-1"}));
    // Names are compared without regard to case, and that includes the accented letter.
    EXPECT_TRUE(GroupNameTaken(QString::fromUtf8("o'neil \"X\"; %2 \u00c9")));
    EXPECT_FALSE(GroupNameTaken(QStringLiteral("Ewes")));
    const QList<TMobWool> available = AvailableMobs({301, 302});
    // The newest shearing first, each contribution with its shares of the lots.
    EXPECT_EQ(Mobs(available),
              (QStringList{"Spring|E1|Ewes|21|100|600", "Spring|W1|Wethers|-1|50|400", "Autumn|E1|Ewes|21|90|150"}));
    // A member given twice is stored once.
    SaveGroupMobs(ewes, {available[0], available[2], available[0]}, {301, 302});
    // The last argument lists the shearings on show. A save replaces the group's members within
    // those shearings only, so both are passed when the whole group is meant.
    SaveGroupMobs(wethers, {available[1]}, {301, 302});
    const QString members = QStringLiteral(
        "SELECT WoolGroupID, ShearingID, PdkId, MobID, ClientID FROM LS_WoolMobGroupRptWork ORDER BY 1, 2");
    // The rows are sorted by group number, so the expected order relies on the ewes' group having
    // been added first.
    EXPECT_EQ(QueryRows(members),
              (QStringList{QStringLiteral("%1|301|21|11|1").arg(ewes), QStringLiteral("%1|302|21|11|1").arg(ewes),
                           QStringLiteral("%1|301|-1|12|1").arg(wethers)}));
    // The result is limited to the shearings asked for; the Autumn member is stored but not
    // returned.
    EXPECT_EQ(Mobs(GroupMobs(ewes, {301})), QStringList{"Spring|E1|Ewes|21|100|600"});
    // Saved with only Spring shown, the Autumn member stays.
    SaveGroupMobs(ewes, {}, {301});
    // The empty list removed the Spring member, because Spring was on show, and did not touch
    // Autumn.
    EXPECT_EQ(Mobs(GroupMobs(ewes, {301, 302})), QStringList{"Autumn|E1|Ewes|21|90|150"});
    // Puts the Spring member back, so the group again holds both contributions, 600 + 150 = 750
    // kg, for the report below.
    SaveGroupMobs(ewes, {available[0]}, {301});

    // A fault half-way: every member as before.
    const QStringList before = QueryRows(members);
    // The condition lets mob 11 in and stops mob 12. A save that fails part of the way has then
    // already changed the table, and has to bring back the old members as well as drop the new
    // one.
    Raw(QStringLiteral("CREATE TRIGGER fail_member BEFORE INSERT ON LS_WoolMobGroupRptWork WHEN NEW.MobID = 12 BEGIN "
                       "SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(SaveGroupMobs(wethers, {available[0], available[1]}, {301, 302}));
    Raw(QStringLiteral("DROP TRIGGER fail_member"));
    EXPECT_EQ(QueryRows(members), before);

    // The report: every stored group by wool type, the weighted sums over all of a group's kilograms, the
    // percentages of the shown group's kilograms (the ewes', 750).
    const TListing report = MobGroupsReport(false, 750);
    // The ewes' fleece micron is (600 x 20 + 100 x 18) / 700 = 19.71. Unlike in the listings
    // above, kilograms without a micron stay in the divisor, so the last line shows 17800 / 1150 =
    // 15.48. The shares are taken of the 750 kg passed in: 700 kg give 93.33, and all 1150 kg give
    // 153.33, as the wethers' group is not part of the 750.
    EXPECT_EQ(Dump(report),
              (QStringList{">[Wool Brand : Fleeces]",
                           " " + hostile + "|700.0|19.71|70.0|0.9|88.6|0.0|30.0|0.0|25.7|0.0|93.33",
                           " Wethers|200.0|20.00|70.0|1.0|90.0|0.0|35.0|0.0|30.0|0.0|26.67",
                           "=Totals :||900.0|19.78|70.0|0.9|88.9|0.0|31.1|0.0|26.7|0.0|120.00", ">[Wool Brand : Lambs]",
                           " " + hostile + "|50.0|0.00|70.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|6.67",
                           "=Totals :||50.0|0.00|70.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|6.67", ">[Wool Brand : Pieces]",
                           " Wethers|200.0|0.00|60.0|2.0|70.0|0.0|30.0|0.0|50.0|0.0|26.67",
                           "=Totals :||200.0|0.00|60.0|2.0|70.0|0.0|30.0|0.0|50.0|0.0|26.67",
                           "==Totals :||1150.0|15.48|68.3|1.0|81.7|0.0|29.6|0.0|29.6|0.0|153.33"}));
    EXPECT_EQ(report.HeadingHeight, 40);

    // A contribution that is gone leaves its group and the report.
    Exec(QStringLiteral("DELETE FROM LS_WoolRecs WHERE WoolKey = 5003"));
    // The Autumn member is only passed over when reading; its row is still stored, as the
    // deletions logged at the end show.
    EXPECT_EQ(Mobs(GroupMobs(ewes, {301, 302})), QStringList{"Spring|E1|Ewes|21|100|600"});
    // Row 1 is the first line under the first heading, and its second part is the kilograms. The
    // ewes' fleeces drop from 700.0 to 600.0 with Autumn's 100 kg gone.
    EXPECT_EQ(Dump(MobGroupsReport(true, 600)).value(1).section(u'|', 1, 1), QStringLiteral("600.0"));

    // Deleting a group takes its members and its name, logged.
    const TEditLogOn logging;
    // The edit log is on only while the object above lives, so the deletion has to happen in its
    // scope.
    DeleteGroup(ewes);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Desc] FROM LS_WoolMobGroupNames")), QStringList{"Wethers"});
    EXPECT_EQ(QueryRows(members), QStringList{QStringLiteral("%1|301|-1|12|1").arg(wethers)});
    // Each deleted row is logged on its own: one name and two members, among them the Autumn one
    // whose contribution was gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TableName, EditOrDelete FROM EditDelete ORDER BY 1")),
              (QStringList{"LS_WoolMobGroupNames|D", "LS_WoolMobGroupRptWork|D", "LS_WoolMobGroupRptWork|D"}));
}
