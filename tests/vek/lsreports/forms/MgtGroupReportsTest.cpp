// The management group summary on two groups of 2024 (one named with both quote kinds, 30 ha over two paddock
// crops; one of 0 ha) and a group of 2023: sprays of a herbicide, a wetter and a type-E chemical, a fertiliser line of
// $500 at $2, a plan that never counts, machinery of a built-in operation and of a user's operation standing for land
// preparation, a harvest with a price, pasture monitoring. The sections by activities and split option; each line's
// columns; the type, operation and group footers; the three styles; a failing section skipped with its trap; the
// selector's lists and the messages for no groups and nothing to report; through StartupServices::Connect().

#include "tests/support/TestSupport.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/lsreports/MgtGroupSummary.h"
#include "vek/lsreports/forms/MgtGroupReports.h"
#include "vek/records/PadOperations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

using namespace MgtGroupSummary;
using PadOperations::GetOperationName;

// Either kind of quote would end an SQL literal written with it, so this name works only where
// group names are passed as bound values or properly quoted.
const QString Hostile = QStringLiteral("O'Brien \"North\" group");

// Tests the summary at two levels on the same rows: BuildSections and Walk, whose lines are
// flattened to texts, and the printed listing, whose items Recorder keeps by name. Message boxes
// are collected in Messages instead of being shown.
class MgtGroupReportsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        // Dates between # signs are month first: #5/3/2024# is 3 May and prints as 3/05/2024. The
        // first group has two rows, 20 + 10 = 30 ha. The planned spray is marked by PABRID -1, and
        // its cost of 999 would stand out in any total it slipped into. The user's operation 20
        // points to built-in operation 3 through InternalMachOpID, which is what brings the ripper
        // under land preparation. The two pasture readings share a job and a date, so they have to
        // come out as one averaged line.
        const QStringList rows{
            "INSERT INTO PdkGroups (GroupID, ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES (1, 1, '2024', "
            ":G, 10, 'A', 20)",
            "INSERT INTO PdkGroups (GroupID, ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES (2, 1, '2024', "
            ":G, 11, 'A', 10)",
            "INSERT INTO PdkGroups (GroupID, ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES (3, 1, '2024', "
            "'Bare', 12, 'A', 0)",
            "INSERT INTO PdkGroups (GroupID, ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES (4, 1, '2023', "
            "'Old', 10, 'A', 20)",
            "INSERT INTO Units (UnitID, Unit) VALUES (1, 'L')",
            "INSERT INTO Units (UnitID, Unit) VALUES (2, 'kg')",
            "INSERT INTO Units (UnitID, Unit) VALUES (3, 't')",
            "INSERT INTO Consumables (ClientID, ConID, Consumable, ChemType, ApplUnits) VALUES (1, 1, 'Glyphosate', 'H', 1)",
            "INSERT INTO Consumables (ClientID, ConID, Consumable, ChemType, ApplUnits) VALUES (1, 2, 'Wetter', 'W', 1)",
            "INSERT INTO Consumables (ClientID, ConID, Consumable, ChemType, ApplUnits) VALUES (1, 3, 'Bait', 'E', 2)",
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ApplUnits) VALUES (1, 4, 'Urea', 2, 2)",
            // Glyphosate over both paddock crops of the group in one job; the wetter; the bait; a plan.
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate, Cost, Area, "
            "TotCst) VALUES (1, 1, 10, '2024', 'A', #5/3/2024#, 0, 1, 1.5, 8, 20, 240)",
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate, Cost, Area, "
            "TotCst) VALUES (1, 1, 11, '2024', 'A', #5/3/2024#, 0, 1, 1.5, 8, 10, 120)",
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate, Cost, Area, "
            "TotCst) VALUES (1, 2, 10, '2024', 'A', #5/4/2024#, 0, 2, 0.2, 5, 20, 20)",
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate, Cost, Area, "
            "TotCst) VALUES (1, 3, 10, '2024', 'A', #5/5/2024#, 0, 3, 2, 3, 20, 120)",
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate, Cost, Area, "
            "TotCst) VALUES (1, 4, 10, '2024', 'A', #5/6/2024#, -1, 1, 9, 9, 20, 999)",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate, Cost, Area, "
            "TotCst) VALUES (1, 5, 10, '2024', 'A', #4/20/2024#, 0, 4, 12.5, 2, 20, 500)",
            "INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 1, 'Boomspray')",
            "INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 2, 'Ripper')",
            "INSERT INTO MachOps (MachOpID, Description, InternalMachOpID) VALUES (8, 'Chemical Application', 8)",
            "INSERT INTO MachOps (MachOpID, Description, InternalMachOpID) VALUES (20, 'Deep ripping', 3)",
            "INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, MachOpID, Area, "
            "TotCst) VALUES (1, 1, 10, '2024', 'A', #5/3/2024#, 0, 1, 8, 20, 60)",
            "INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, MachOpID, Area, "
            "TotCst) VALUES (1, 6, 10, '2024', 'A', #3/1/2024#, 0, 2, 20, 20, 300)",
            "INSERT INTO CropNames (ClientID, CropID, CropName, HarvestUnit) VALUES (1, 1, 'Wheat', 3)",
            "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 1, 1, 'Scepter')",
            "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CropID, VarietyID, "
            "UnitPrice, TotUnits, Area) VALUES (1, 7, 10, '2024', 'A', #11/20/2024#, 0, 1, 1, 300, 50, 20)",
            "INSERT INTO PastureRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, PGR, Tdm) VALUES (1, 8, "
            "10, '2024', 'A', #6/1/2024#, 0, 40, 1500)",
            "INSERT INTO PastureRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, PGR, Tdm) VALUES (1, 8, "
            "10, '2024', 'A', #6/1/2024#, 0, 50, 1700)",
        };
        // Binds G just for the statements that contain the placeholder; the others run with no
        // values.
        for (const QString &sql : rows)
            dbUtil::ExecBoundSQL(sql, sql.contains(QLatin1String(":G")) ? dbUtil::TBoundValues{{QStringLiteral("G"), Hostile}}
                                                                        : dbUtil::TBoundValues{});
        QRPreview::RegisterPreviewHandler(Recorder);
        // The lambda captures the fixture, so TearDown has to remove it before the fixture object
        // goes. Heading and text are joined with a bar, so one comparison checks both.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &Box) {
            Messages << Box.Heading + QStringLiteral(" | ") + Box.Text;
            return 1;
        });
    }
    void TearDown() override
    {
        // Both hooks live outside the fixture and are taken out before the base class clears up,
        // so no later test prints or reports into this object.
        QRPreview::RegisterPreviewHandler(nullptr);
        VekMessage::SetPresenter(nullptr);
        TVekDataFixture::TearDown();
    }
    // BuildSections picks its activities by name, so the tests turn the operation constants into
    // the program's own names instead of repeating them as literals.
    static QStringList Names(std::initializer_list<int> Ops)
    {
        QStringList names;
        for (int op : Ops)
            names << GetOperationName(op);
        return names;
    }
    // Keeps the order of the sections, which is part of what the callers compare.
    static QStringList Captions(const QList<TSqlData> &Sections)
    {
        QStringList c;
        for (const TSqlData &s : Sections)
            c << s.Caption;
        return c;
    }
    // Each line of the walk as "kind:name|columns".
    static QStringList Texts(const QList<TReportLine> &Lines)
    {
        // Indexed by Kind, so the entries must stand in the order of the enumeration: group,
        // operation and type headers, the line, then the type, operation and group footers. A new
        // kind needs its entry here at the same place.
        static const char *kinds[] = {"G", "O", "T", "L", "TF", "OF", "GF"};
        QStringList out;
        for (const TReportLine &l : Lines) {
            // Empty columns are kept, so a missing figure shows as two bars together:
            // "L:1/03/2024|20|Ripper|||15.00|300.00|" has no rate and no unit cost. The test for
            // footers is a comparison with lkTypeFooter and relies on the three footer kinds
            // coming last.
            QString t = QLatin1String(kinds[l.Kind]) + QLatin1Char(':');
            if (l.Kind == lkLine)
                t += QStringList{l.Date, l.LineArea, l.Item, l.Rate, l.UnitCost, l.CostPerHa, l.TotalCost, l.TotalIncome}
                         .join(u'|');
            else if (l.Kind >= lkTypeFooter)
                t += QStringList{l.Name, l.CostPerHa, l.TotalCost, l.TotalIncome, l.NetPerHa}.join(u'|');
            else
                t += l.Name;
            out << t;
        }
        return out;
    }
    // Gives an empty list for an item that was not printed, which is how the tests check that a
    // style leaves a column or footer out.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
    // In the order shown, so a comparison with the whole list also proves that no other message
    // came up.
    QStringList Messages;
};

} // namespace

// Sections follow the chosen activities in the report's order; split by type the chemicals and machinery come
// apart, the application operations only with machinery chosen too.
TEST_F(MgtGroupReportsTest, SectionsByActivitiesAndTheSplitOption)
{
    // Several cases name the activities out of order, such as machinery before chemicals, to show
    // that the sections keep a fixed order and not the order of choice. In the long case the
    // fodder, hay and straw activities each give a section with the caption "Other Harvesting
    // details", hence the three equal entries. A name that matches no activity gives no section.
    const struct {
        const char *Name;
        QStringList Activities;
        bool Split;
        QStringList Captions;
    } cases[] = {
        {"chemical alone", Names({opChemical}), false, {GetOperationName(opChemical)}},
        {"chemical split",
         Names({opChemical}),
         true,
         {"Seed Dressings", "Herbicides", "Insecticides", "Regulators", "Defoliants", "Fungicides", "Wetters and Oils"}},
        {"chemical and machinery split",
         Names({opMachinery, opChemical}),
         true,
         {"Seed Dressings", "Herbicides", "Insecticides", "Regulators", "Defoliants", "Fungicides", "Wetters and Oils",
          "Chemical Application Operations", "Land Preparation", "Planting and Seeding Operations", "Harvest Operations",
          "Other Machinery Operations"}},
        {"fertiliser and machinery split",
         Names({opFertiliser, opMachinery}),
         true,
         {"Fertilisers", "Fertiliser Application Operations", "Land Preparation", "Planting and Seeding Operations",
          "Harvest Operations", "Other Machinery Operations"}},
        {"everything in order",
         Names({opPasture, opStraw, opHay, opHarvest, opManual, opMachinery, opIrrigation, opSundries, opFertiliser,
                opChemical, opSowing, opFodder}),
         false,
         {GetOperationName(opSowing), GetOperationName(opChemical), "Fertilisers", "Sundries",
          GetOperationName(opIrrigation), GetOperationName(opMachinery), GetOperationName(opManual),
          "Harvest Information", "Other Harvesting details", "Other Harvesting details", "Other Harvesting details",
          "Pasture Monitoring details"}},
        {"nothing known", QStringList{QStringLiteral("Rainfall")}, false, {}},
    };
    // The case name goes into the failure text, as the loop would otherwise not show which row
    // failed.
    for (const auto &c : cases)
        EXPECT_EQ(Captions(BuildSections(c.Activities, c.Split)), c.Captions) << c.Name;
}

// The group named with both quote kinds, not split: its lines column by column (the plan left out, the glyphosate
// summed over both paddock crops), the harvest's price and income, the pasture's averages, the footers; the empty
// group's per-hectare figures are 0.
TEST_F(MgtGroupReportsTest, TheWalkOfAGroupWithItsLinesAndFooters)
{
    // The harvest gives income and no costs: 50 t x 300 = 15000. The pasture line shows averages,
    // (40 + 50) / 2 = 45 and (1500 + 1700) / 2 = 1600, and no money at all.
    const QList<TSqlData> sections =
        BuildSections(Names({opChemical, opFertiliser, opHarvest, opPasture}), false);
    // Bare has no records in any section, so its header is followed straight by its footer, with
    // no operation header between. Its area of 0 has to give 0.00 per hectare and not a failed
    // division.
    const QList<TReportLine> lines = Walk({Hostile, QStringLiteral("Bare")}, QStringLiteral("2024"), sections, {}, {});
    const QString chem = GetOperationName(opChemical), fert = GetOperationName(opFertiliser),
                  harvest = GetOperationName(opHarvest), pasture = GetOperationName(opPasture);
    // A line's cost per hectare is rate times unit cost: 1.5 x 8 = 12.00, and 360 = 240 + 120 over
    // 20 + 10 ha. A footer divides by the group's 30 ha and not by the area treated, so the
    // chemicals' 360 + 20 + 120 = 500 give 16.67. The fertiliser line shows both: 25.00 on its own
    // 20 ha, 16.67 in the footer. No "T:" or "OF:" lines appear, because the walk is not split.
    EXPECT_EQ(Texts(lines),
              (QStringList{
                  QStringLiteral("G:") + Hostile,
                  QStringLiteral("O:") + chem,
                  "L:3/05/2024|30|Glyphosate|1.5 L|8.00|12.00|360.00|",
                  "L:4/05/2024|20|Wetter|0.2 L|5.00|1.00|20.00|",
                  "L:5/05/2024|20|Bait|2 kg|3.00|6.00|120.00|",
                  "TF:" + chem + "|16.67|500.00||",
                  QStringLiteral("O:") + fert,
                  "L:20/04/2024|20|Urea|12.5 kg|2.00|25.00|500.00|",
                  "TF:Fertilisers|16.67|500.00||",
                  QStringLiteral("O:") + harvest,
                  "L:20/11/2024|20|Wheat/Scepter|50 t|300.00|||15000.00",
                  "TF:Harvest Information|||15000.00|",
                  QStringLiteral("O:") + pasture,
                  "L:1/06/2024|0.0|PGR/FOO|45/1600 Kg||||",
                  "TF:Pasture Monitoring details||||",
                  // 1000 / 30 ha and (15000 - 1000) / 30 ha.
                  QStringLiteral("GF:") + Hostile + "|33.33|1000.00|15000.00|466.67",
                  "G:Bare",
                  "GF:Bare|0.00|0.00|0.00|0.00",
              }));
    // The group header carries the sum of the group's paddock crops, 20 + 10, which is the divisor
    // of its footers.
    EXPECT_EQ(lines.first().Area, 30);
}

// Split by type: the type-E bait is in no section, each type has its header and footer, the operation footers close
// each operation; the built-in and the user's machinery operations land in their own sections; with hidden
// financials the fertiliser's total column counts 250 units.
TEST_F(MgtGroupReportsTest, SplitByTypeAndHiddenFinancials)
{
    // The split is given twice, to BuildSections for the sections and in the options for Walk, and
    // the two have to agree.
    TOptions split;
    split.SplitByType = true;
    const QString chem = GetOperationName(opChemical), mach = GetOperationName(opMachinery);
    const QStringList texts = Texts(Walk({Hostile}, QStringLiteral("2024"),
                                         BuildSections(Names({opChemical, opMachinery}), true), split, {}));
    // Types without records, such as the seed dressings, leave neither header nor footer.
    // Boomspray belongs to the chemical operation, so that one totals 360 + 20 + 60 = 440, and 440
    // / 30 = 14.67. Its 60 is 3.00 per hectare on the 20 ha of the line but 2.00 over the group's
    // 30 ha. The group's 440 + 300 = 740 gives 24.67, and with no income the net figure is the
    // same amount below zero.
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("G:") + Hostile,
                         QStringLiteral("O:") + chem,
                         "T:Herbicides",
                         "L:3/05/2024|30|Glyphosate|1.5 L|8.00|12.00|360.00|",
                         "TF:Herbicides|12.00|360.00||",
                         "T:Wetters and Oils",
                         "L:4/05/2024|20|Wetter|0.2 L|5.00|1.00|20.00|",
                         "TF:Wetters and Oils|0.67|20.00||",
                         "T:Chemical Application Operations",
                         "L:3/05/2024|20|Boomspray|||3.00|60.00|",
                         "TF:Chemical Application Operations|2.00|60.00||",
                         "OF:" + chem + "|14.67|440.00||",
                         QStringLiteral("O:") + mach,
                         "T:Land Preparation",
                         "L:1/03/2024|20|Ripper|||15.00|300.00|",
                         "TF:Land Preparation|10.00|300.00||",
                         "OF:" + mach + "|10.00|300.00||",
                         QStringLiteral("GF:") + Hostile + "|24.67|740.00|0.00|-24.67",
                     }));
    TOptions hidden;
    hidden.HideFinancials = true;
    const QList<TReportLine> fert =
        Walk({Hostile}, QStringLiteral("2024"), BuildSections(Names({opFertiliser}), false), hidden, {});
    ASSERT_GT(fert.size(), 2);
    // 12.5 kg x 20 ha = 250, where the same column would otherwise show the cost of 500.00.
    EXPECT_EQ(fert.at(2).TotalCost, QStringLiteral("250.00"));
}

// A section whose statement fails is reported with its operation and caption, and the others still print.
TEST_F(MgtGroupReportsTest, AFailingSectionIsReportedAndSkipped)
{
    QList<TSqlData> sections = BuildSections(Names({opChemical, opFertiliser}), false);
    // The caption and the operation stay as built and just the statement is broken, so the trap
    // can still be checked for the right names.
    sections.first().SQL = QStringLiteral("SELECT NoSuchColumn FROM ChemRecs");
    QStringList traps;
    // Walk hands a failure to this callback and goes on with the next section; the exception and
    // the dataset are not needed here.
    const QList<TReportLine> lines =
        Walk({Hostile}, QStringLiteral("2024"), sections, {},
             [&traps](std::exception_ptr, TDataSet *, const QString &Routine) { traps << Routine; });
    const QString chem = GetOperationName(opChemical);
    // The text is operation, then caption. Unsplit chemicals use the operation's name as their
    // caption, so it appears twice.
    EXPECT_EQ(traps, QStringList{chem + QStringLiteral(" : ") + chem});
    // The failed section leaves no type footer, not even one of zeros, and the fertiliser's
    // figures are the same as without the failure.
    EXPECT_EQ(Texts(lines).filter(QStringLiteral("TF:")), QStringList{QStringLiteral("TF:Fertilisers|16.67|500.00||")});
}

// The listing in each style (the bait of type E left out when split: 360 + 20 + 60 + 500 + 300 over 30 ha): the
// full one prints every line with the headings, summary only keeps the group
// header, type footers and group footer, hidden financials the lines under "Total Units" and no footer. The full
// listing's PDF reads back with the group's totals.
TEST_F(MgtGroupReportsTest, TheListingInItsThreeStyles)
{
    const QStringList activities = Names({opChemical, opFertiliser, opMachinery});
    // The picture and the PDF are wanted for the first listing alone; both settings are cleared
    // after it, so the later runs do not replace them.
    Recorder->Shot = QStringLiteral("mgt-group-summary-split.png");
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("mgt.pdf"));
    // The three flags are hidden financials, summary only and split by type, in that order.
    MgtGroupReports::ShowManagementGroupSummary(false, false, true, activities, {Hostile}, QStringLiteral("2024"));
    Recorder->Shot.clear();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Management Group Summary Report"));
    EXPECT_EQ(Named(QStringLiteral("lblGroupName")), QStringList{Hostile});
    EXPECT_EQ(Named(QStringLiteral("lblGroupArea")), QStringList{QStringLiteral("30.0")});
    // Boomspray comes before the urea because the application operations print with the chemicals;
    // the ripper waits for the machinery section.
    EXPECT_EQ(Named(QStringLiteral("txtItem")),
              (QStringList{"Glyphosate", "Wetter", "Boomspray", "Urea", "Ripper"}));
    EXPECT_EQ(Named(QStringLiteral("lblTotalHead")), QStringList{QStringLiteral("Total Costs")});
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    // No harvest is among the activities, so the income is 0.00, and below it the net income per
    // hectare is the cost with its sign turned: 1240 / 30 = 41.33.
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Total Costs and Total Income :")),
              QStringLiteral("Total Costs and Total Income : ") + Hostile + QStringLiteral(" 1240.00 0.00"));
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Costs and Net income per Ha")),
              QStringLiteral("Costs and Net income per Ha (Arable Area): 41.33 -41.33"));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("lsreports-mgt-group-summary-split.png"), 0.01));
    // Cleared once the page has been read and compared.
    Recorder->PdfFile.clear();

    MgtGroupReports::ShowManagementGroupSummary(false, true, true, activities, {Hostile}, QStringLiteral("2024"));
    EXPECT_TRUE(Named(QStringLiteral("txtItem")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblOperation")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblFooterName1")).isEmpty());
    // The five types with records: herbicides, wetters, chemical application, fertilisers and land
    // preparation. The number in the item name is the footer's level, 0 for a type, 1 for an
    // operation and 2 for the group.
    EXPECT_EQ(Named(QStringLiteral("lblFooterName0")).size(), 5);
    // The lines are left out of the print but still counted, so the group's total is that of the
    // full listing.
    EXPECT_EQ(Named(QStringLiteral("lblFooterTotal2")), QStringList{QStringLiteral("1240.00")});

    // Both hidden financials and summary only are set here, to see which one wins.
    MgtGroupReports::ShowManagementGroupSummary(true, true, false, activities, {Hostile}, QStringLiteral("2024"));
    EXPECT_EQ(Named(QStringLiteral("lblTotalHead")), QStringList{QStringLiteral("Total Units")});
    EXPECT_TRUE(Named(QStringLiteral("lblUnitCostHead")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("txtIncome")).isEmpty());
    // Summary only gives way to the full report: the lines print, no footer does.
    EXPECT_FALSE(Named(QStringLiteral("txtItem")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblFooterName2")).isEmpty());

    // An activity without sections has nothing to print: the message comes instead and the count
    // of reports stays at 3.
    MgtGroupReports::ShowManagementGroupSummary(false, false, false, {QStringLiteral("Rainfall")}, {Hostile},
                                                QStringLiteral("2024"));
    EXPECT_EQ(Recorder->Calls, 3);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Please Note | There were no records found using your Report Options."
                                                   "\n\nPlease adjust your Report Options and try again.")});
}

// The selector through the program's wiring: the seasons newest first, the season's groups, the activities by name;
// "Hide Financials" forces the full style; Generate with nothing chosen reports every group and activity. Without any
// group the command says so and shows no selector.
TEST_F(MgtGroupReportsTest, TheSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    // Preview handler and presenter are set again after Connect(), so that this test's hooks are
    // in force whatever the wiring has set.
    QRPreview::RegisterPreviewHandler(Recorder);
    VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &Box) {
        Messages << Box.Heading + QStringLiteral(" | ") + Box.Text;
        return 1;
    });
    // The selector is expected to list the first two operations and to leave the third out. The
    // first two names have to match GetOperationName, since the list is compared with Names().
    for (const char *op : {"(1143, 1, 0, 'Chemical')", "(1145, 1, 0, 'Fertiliser')", "(1148, 1, 0, 'Hidden')"})
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES ") +
             QLatin1String(op));
    // The activity that the operations above refer to by PrimaryActivityID 1.
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (1, 'Spraying', 0)"));
    // Counts the dialogs opened, so that the second command can be shown to open none.
    int shown = 0;
    // Takes the place of the modal loop and works the dialog the way a user would before returning
    // a result.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TREP_ManagementGroups *>(Dialog);
        EXPECT_TRUE(form);
        // EXPECT_TRUE lets the lambda run on, so a dialog of another class has to leave here
        // before it is used.
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        QStringList seasons, groups, activities;
        for (int i = 0; i < form->cbSeason->count(); ++i)
            seasons << form->cbSeason->itemText(i);
        for (int i = 0; i < form->lbGroups->count(); ++i)
            groups << form->lbGroups->item(i)->text();
        for (int i = 0; i < form->lbActivities->count(); ++i)
            activities << form->lbActivities->item(i)->text();
        EXPECT_EQ(form->ReportTitle->text(), QStringLiteral("Management Group Summary Report"));
        // The newest season is also the one selected at the start, as the groups below are those
        // of 2024.
        EXPECT_EQ(seasons, (QStringList{"2024", "2023"}));
        // The group with two paddock crops is listed once, and the group of 2023 is missing.
        EXPECT_EQ(groups, (QStringList{"Bare", Hostile}));
        EXPECT_EQ(activities, Names({opChemical, opFertiliser}));
        SaveShot(form, QStringLiteral("mgt-group-selector.png"));
        // The summary style is chosen first, so that ticking "Hide Financials" has something to
        // override.
        form->rbSummary->setChecked(true);
        form->cbxHideFinancials->setChecked(true);
        EXPECT_TRUE(form->rbFull->isChecked());
        // Unticked again, so that the report below is the normal one.
        form->cbxHideFinancials->setChecked(false);
        // Nothing is selected in either list at this point, which the report takes as every group
        // and every activity.
        form->btDoIt->click();
        // Index 1 is 2023. Changing the season refills the groups, leaving the one of that year.
        form->cbSeason->setCurrentIndex(1);
        EXPECT_EQ(form->lbGroups->count(), 1);
        form->hide();
        return 2;
    });
    // The runner refers to this test's locals and must be gone before they are; the guard also
    // covers an early return by ASSERT.
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("Management Group Reports..."),
                                   QStringLiteral("ShowManagementGroupReports"), {}, QStringLiteral("test"));
    EXPECT_EQ(shown, 1);
    // One report from the one click: opening the selector or changing the season prints nothing.
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Named(QStringLiteral("lblGroupName")), (QStringList{"Bare", Hostile}));
    // A failing section is skipped and the report still prints, so an SQL error in the wired
    // program would show up in these traps and not in the checks above.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    Exec(QStringLiteral("DELETE FROM PdkGroups"));
    ScafoldCommands::OpenScreenFor(QStringLiteral("Management Group Reports..."),
                                   QStringLiteral("ShowManagementGroupReports"), {}, QStringLiteral("test"));
    // Still 1 from the first command: without groups the selector is not opened.
    EXPECT_EQ(shown, 1);
    // This is the whole list, so the first command, which did print its report, showed no message.
    EXPECT_EQ(Messages, QStringList{QStringLiteral("No Management Groups Found? | VEK could not find any Management "
                                                   "Groups in your database \n\nManagement Groups are set up while using "
                                                   "the Add Activities Wizard")});
}
