// The graph chooser's rows: which appear per kind over the feature options, units and paddock word, their texts
// and fixed image indices, and the creator registry that hides rows nobody has registered.
#include "vek/reports/GraphChooser.h"

#include "vek/base/Registry.h"

#include <gtest/gtest.h>

using namespace GraphChooser;

namespace {

// A row appears only if its creator's name is registered, so this list has to hold each name that
// an expected row depends on. A name left out here makes its rows vanish from the results instead
// of raising an error.
const QStringList kAllCreators = {"ShowPaddockIncomeGraph",
                                  "ShowPaddockGrossMarginGraph",
                                  "ShowHerbicideResistanceGraphOptions",
                                  "ShowHarvestDeliveriesGraph",
                                  "ShowSoilLeafTestGraphs",
                                  "ShowFeedWedgeGraph",
                                  "ShowIrrigationGraph",
                                  "ShowPastureGrowthRateGraph",
                                  "ShowPastureCoverGraph",
                                  "ShowCropIncomeGraph",
                                  "ShowAreaUsageGraph",
                                  "ShowCropGrossMarginGraph",
                                  "ShowWUEComparisonGraph",
                                  "ShowWUEvsYieldGraphOptions",
                                  "ShowCropCostsGraph",
                                  "ShowCropMonitoringGraphSelector",
                                  "ShowLeafSapGraphSelector",
                                  "ShowDailyEnvironmentalGraph",
                                  "ShowMonthlyRainTotalsGraph",
                                  "ShowCumulativeRainTotalsGraph",
                                  "ShowMonthlyRainPatternGraph",
                                  "ShowAnnualRainTotalsGraph",
                                  "ShowAnnualRainTotalsForMonthGraph",
                                  "ShowGrowingSeasonDecilesGraph",
                                  "ShowCumulativeRainFrequencyGraph",
                                  "ShowRelativeRainFrequencyGraph",
                                  "ShowGrazingHistoryGraph",
                                  "ShowGrazingComparisonGraph",
                                  "ShowAgeSexGraph",
                                  "ShowWoolHistoryGraph"};

// Gives each test an empty creator registry and a log of the creators called. A test registers
// what it needs, loads the rows of a kind, and may run an entry's Creator to see in Opened which
// function was reached and with which argument.
class GraphChooserTest : public ::testing::Test {
protected:
    void SetUp() override { Registry::Reset(); }
    // The registered lambdas hold a pointer to this fixture, so they have to be gone before it is
    // destroyed.
    void TearDown() override { Registry::Reset(); }
    // Every creator registered, each noting its name and argument in Opened.
    void RegisterAll()
    {
        // The name is captured by value, because the creators run long after the loop has ended.
        for (const QString &name : kAllCreators)
            RegisterGraphCreator(name,
                                 [this, name](int Arg) { Opened << name + QLatin1Char(' ') + QString::number(Arg); });
    }
    // One "name argument" text per call, in the order of the calls.
    QStringList Opened;
};

// "title/image" of every row of Kind.
QStringList Rows(int Kind, const TConditions &C)
{
    // Keeps the order in which LoadStrings returns the entries, so a comparison with the result
    // checks order as well as content. The image number is included because it belongs to the row
    // and not to its position.
    QStringList rows;
    for (const TEntry &e : LoadStrings(Kind, C)) {
        const TEntryParts parts = SplitEntry(e.Text);
        rows << parts.Title + QLatin1Char('/') + QString::number(parts.Image);
    }
    return rows;
}

// Switches on the listed options and supplies the two unit texts. The metric setting, crop cycle
// month, paddock word and Perennial flag keep their defaults, and tests change them on their own
// copy.
TConditions AllOn()
{
    TConditions c;
    auto &f = c.Flags;
    // Perennial is not among these, so the harvest deliveries row in the "all paddock" case comes
    // from the other options; the "perennial harvest" case covers that flag alone.
    f.Chemicals = f.Crops = f.SoilTests = f.Pasture = f.Irrigation = f.WUE = f.Cmon = f.LeafTests = f.Sap = true;
    f.DailyWeather = f.WoolSystem = true;
    // This text becomes part of a row title, as in "$ / mm Available Water Comparison".
    c.MoneyPerRain = QStringLiteral("$ / mm");
    c.MassPerAreaPerRain = QStringLiteral("Kg / Ha / mm");
    return c;
}

} // namespace

TEST_F(GraphChooserTest, RowsPerKindFollowOptionsUnitsAndCropCycle)
{
    RegisterAll();
    // Default conditions: the rows that still appear depend on no option.
    TConditions none;
    TConditions all = AllOn();
    // Differs from the full set only in the units. The crop list then lacks "Water Use Efficiency
    // vs Yield" and the rain list lacks the growing season deciles.
    TConditions imperial = AllOn();
    imperial.Metric = false;
    // Metric units with a later crop cycle month also remove the deciles row, so that row needs
    // both conditions to be right.
    TConditions lateCycle = AllOn();
    lateCycle.CropCycleMonth = 6;
    // A single flag on top of the defaults, which shows that it alone is enough for the harvest
    // deliveries row.
    TConditions perennialOnly;
    perennialOnly.Flags.Perennial = true;
    // Kinds 0 to 3 are paddock, crop, rain and livestock graphs. Image numbers stay fixed when
    // rows drop out: the imperial crop list goes from 5 to 7, and the daily data row comes first
    // in the rain list with image 8. Titles are compared exactly, including the space at the end
    // of "Crop Monitoring Line Graphs " and the doubled ampersand, which Qt shows as a single one
    // where it marks shortcuts.
    struct Case {
        const char *name;
        int kind;
        const TConditions *c;
        QStringList rows;
    } cases[] = {
        {"no options", 0, &none, {"Income and Expenses/0", "Gross Margin Comparison/1"}},
        {"all paddock",
         0,
         &all,
         {"Income and Expenses/0", "Gross Margin Comparison/1", "Herbicide Resistance/2",
          "Paddock Harvest Deliveries/5", "Paddock Soil && Leaf Tests/6", "Feed Wedge/7", "Irrigation Records/8",
          "Pasture Growth Rate/3", "Pasture Covers and TDM Production/4"}},
        {"perennial harvest",
         0,
         &perennialOnly,
         {"Income and Expenses/0", "Gross Margin Comparison/1", "Paddock Harvest Deliveries/5"}},
        {"crops none",
         1,
         &none,
         {"Income and Expenses/0", "Cropped Areas Graph/1", "Gross Margin Comparison/2",
          "Crop Costs and Income vs Yields/8"}},
        {"crops all metric",
         1,
         &all,
         {"Income and Expenses/0", "Cropped Areas Graph/1", "Gross Margin Comparison/2",
          "$ / mm Available Water Comparison/3", "Percentage of Potential Yield/4", "Water Use Efficiency Comparison/5",
          "Water Use Efficiency vs Yield/6", "Available Water Comparison/7", "Crop Costs and Income vs Yields/8",
          "Crop Monitoring Line Graphs /9", "Crop Monitoring Bar Graphs/10", "Leaf Test Results/11",
          "Sap Test Results/12", "Irrigation Records/13"}},
        {"crops imperial",
         1,
         &imperial,
         {"Income and Expenses/0", "Cropped Areas Graph/1", "Gross Margin Comparison/2",
          "$ / mm Available Water Comparison/3", "Percentage of Potential Yield/4", "Water Use Efficiency Comparison/5",
          "Available Water Comparison/7", "Crop Costs and Income vs Yields/8", "Crop Monitoring Line Graphs /9",
          "Crop Monitoring Bar Graphs/10", "Leaf Test Results/11", "Sap Test Results/12", "Irrigation Records/13"}},
        {"rain none",
         2,
         &none,
         {"Monthly Totals/0", "Cumulative Totals/1", "Monthly Rainfall Pattern over Years/2", "Annual Totals/3",
          "Annual Totals for a Selected Month/4", "Deciles for Growing Season Rainfall/5", "Cumulative Frequencies/6",
          "Relative Frequencies/7"}},
        {"rain imperial",
         2,
         &imperial,
         {"Daily Environmental Data/8", "Monthly Totals/0", "Cumulative Totals/1",
          "Monthly Rainfall Pattern over Years/2", "Annual Totals/3", "Annual Totals for a Selected Month/4",
          "Cumulative Frequencies/6", "Relative Frequencies/7"}},
        {"rain late crop cycle",
         2,
         &lateCycle,
         {"Daily Environmental Data/8", "Monthly Totals/0", "Cumulative Totals/1",
          "Monthly Rainfall Pattern over Years/2", "Annual Totals/3", "Annual Totals for a Selected Month/4",
          "Cumulative Frequencies/6", "Relative Frequencies/7"}},
        {"livestock none",
         3,
         &none,
         {"Paddock Grazing Histories/0", "Grazing Histories Comparison/1", "Age-Sex Numbers/2"}},
        {"livestock wool",
         3,
         &all,
         {"Paddock Grazing Histories/0", "Grazing Histories Comparison/1", "Age-Sex Numbers/2",
          "Wool History Graphs/3"}},
    };
    // The case name is printed on failure, since the row lists alone do not tell which conditions
    // were used.
    for (const Case &c : cases)
        EXPECT_EQ(Rows(c.kind, *c.c), c.rows) << c.name;
    // A kind past the last one gives an empty list, even with all creators registered.
    EXPECT_TRUE(Rows(4, all).isEmpty());
}

// Replaces the paddock word and livestock unit, then looks rows up by their changed titles. A
// title that failed to pick up the new word would not be found at all.
TEST_F(GraphChooserTest, TextsCarryTheWordsAndUnits)
{
    RegisterAll();
    TConditions c = AllOn();
    c.PaddockWord = QStringLiteral("Block");
    c.LivestockUnit = QStringLiteral("DSE");
    const auto description = [&c](int Kind, const char *Title) {
        for (const TEntry &e : LoadStrings(Kind, c))
            if (SplitEntry(e.Text).Title == QLatin1String(Title))
                return SplitEntry(e.Text).Description;
        return QStringLiteral("<none>");
    };
    // Only the heading of kind 0 uses the paddock word; the other three are the same for any word.
    EXPECT_EQ(Heading(0, c.PaddockWord), "Select Block Graph...");
    EXPECT_EQ(Heading(1, c.PaddockWord), "Select Crop Graph...");
    EXPECT_EQ(Heading(2, c.PaddockWord), "Select Rain Graph...");
    EXPECT_EQ(Heading(3, c.PaddockWord), "Select Livestock Graph...");
    // Compares just the end of a longer text, the part where the word is inserted.
    EXPECT_TRUE(description(0, "Herbicide Resistance")
                    .endsWith("\"hits\" of selected herbicide group chemicals over "
                              "selected years on selected block "));
    // The word is lower-cased inside sentences: "Block" in headings and titles becomes "block"
    // here.
    EXPECT_EQ(description(0, "Gross Margin Comparison"),
              "Select one, all or several block and see the gross margins of each block shown as bars on a Bar Graph.");
    EXPECT_EQ(description(0, "Block Harvest Deliveries"),
              "This bar chart shows the harvest deliveries from a block between two dates. (Applicable to crops "
              "harvested over extended periods eg. Strawberries)");
    // The money unit turns up twice, in the title used for the lookup and in the description.
    EXPECT_EQ(description(1, "$ / mm Available Water Comparison"),
              "This bar chart compares the Net $ / mm Values of selected cropped areas for a season. ");
    // Here the yield unit goes into the description only, so the title stays the same for any
    // unit.
    EXPECT_EQ(description(1, "Water Use Efficiency vs Yield"),
              "This line graph shows the Crop Yields in Kg / Ha / mm of Available Water for selected crops vs Yield "
              "over seasons.");
    // Takes both replaced texts, the livestock unit as given and the paddock word in lower case.
    EXPECT_EQ(description(3, "Block Grazing Histories"),
              "This bar graph shows monthly DSE grazing days/unit area totals for selected block for a 12 month "
              "period also showing monthly rainfall.");
    EXPECT_EQ(description(2, "Cumulative Frequencies"),
              "This bar chart shows the cumulative frequencies of annual and monthly rainfallsfor a selected station "
              "based on the long term rainfall data.");
}

TEST_F(GraphChooserTest, UnregisteredRowsAreLeftOutAndCreatorsGetTheirArgument)
{
    TConditions c = AllOn();
    // All options are on, but SetUp has emptied the registry, so not one row may appear.
    EXPECT_TRUE(LoadStrings(1, c).empty());
    // Three names are enough for six rows, because several rows can share a creator. Capturing the
    // pointer by value is sufficient here, as string literals last for the whole run.
    for (const char *name : {"ShowCropCostsGraph", "ShowWUEComparisonGraph", "ShowIrrigationGraph"})
        RegisterGraphCreator(QString::fromLatin1(name), [this, name](int Arg) {
            Opened << QString::fromLatin1(name) + ' ' + QString::number(Arg);
        });
    EXPECT_EQ(Rows(1, c), (QStringList{"$ / mm Available Water Comparison/3", "Percentage of Potential Yield/4",
                                       "Water Use Efficiency Comparison/5", "Available Water Comparison/7",
                                       "Crop Costs and Income vs Yields/8", "Irrigation Records/13"}));
    // Runs the creators in row order, so the log below can be matched with the rows above one by
    // one.
    for (const TEntry &e : LoadStrings(1, c))
        e.Creator();
    // The argument tells apart the rows that share a creator: the water use comparison rows with
    // images 3, 4, 5 and 7 pass 1, 2, 3 and 4. The irrigation row of the crop list passes 1.
    EXPECT_EQ(Opened, (QStringList{"ShowWUEComparisonGraph 1", "ShowWUEComparisonGraph 2", "ShowWUEComparisonGraph 3",
                                   "ShowWUEComparisonGraph 4", "ShowCropCostsGraph 0", "ShowIrrigationGraph 1"}));
    // Drops the six calls logged so far, so that the last check sees only what follows.
    Opened.clear();
    // Three of the names are registered a second time. The single entry expected below shows that
    // a repeated registration does not lead to two calls.
    RegisterAll();
    for (const TEntry &e : LoadStrings(0, c))
        if (SplitEntry(e.Text).Title == QLatin1String("Irrigation Records"))
            e.Creator();
    // The same creator as in the crop list, but the paddock list passes 0, so the graph can tell
    // which list it was opened from.
    EXPECT_EQ(Opened, QStringList{"ShowIrrigationGraph 0"});
}

// Needs no fixture, because splitting a text does not involve the registry.
TEST(GraphChooser, SplitEntryReadsTitleDescriptionAndImage)
{
    // The first "~" ends the title and "!KRN!" ends the description, so in "A~b~c!KRN!12" the
    // second "~" stays in the description "b~c" and the image is 12. The image is -1 both when the
    // marker is followed by something other than a number and when there is no marker. Without a
    // "~" the description is empty.
    struct Case {
        const char *text, *title, *description;
        int image;
    } cases[] = {
        {"A~b~c!KRN!12", "A", "b~c", 12},
        {"A!KRN!x", "A", "", -1},
        {"A~b", "A", "b", -1},
    };
    for (const Case &c : cases) {
        const TEntryParts p = SplitEntry(QString::fromLatin1(c.text));
        EXPECT_EQ(p.Title, c.title) << c.text;
        EXPECT_EQ(p.Description, c.description) << c.text;
        EXPECT_EQ(p.Image, c.image) << c.text;
    }
}
