/*
 * Offers the graphs that can be opened for a kind of data (0 paddock, 1 crop, 2 rain, 3 livestock)
 * as a list of texts, each with a callback. Graph screens first register a creator under a name;
 * LoadStrings then walks the fixed table of the kind, drops rows whose condition fails or whose
 * creator is not registered, and fills in the user's own words and units. CurrentConditions
 * gathers the settings these tests and texts depend on. Each text carries title, description and
 * image number in one string, which SplitEntry takes apart again for display.
 */
#include "vek/reports/GraphChooser.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/records/PadGlobals.h"

namespace GraphChooser {

namespace {

// Stands between an entry's text and its image number. LoadStrings writes it and SplitEntry cuts
// at its first occurrence, so it must not turn up in a row's text or in a word filled into it.
const QString kImageMark = QStringLiteral("!KRN!");

// One row of a kind's table: its text with "%s" places, the image, when it is shown and what it opens.
struct TRow {
    // Title and description are separated by the first "~". The "%s" places may be in either part.
    QString Text;
    // The image index is stated for each row and is independent of the row's position in the
    // table.
    int Image;
    // Called without a check for an empty function, so a row without a condition needs Always
    // here.
    std::function<bool(const TConditions &)> Shown;
    QString Creator; // the routine's name, then its argument after a blank when it takes one
    // Gives the words for the "%s" places in the order they occur in Text, so the two must be
    // changed together.
    std::function<QStringList(const TConditions &)> Arguments;
    // When set, the filled text also passes through Global::ApplyTerminologyToText.
    bool Terminology = false;
};

bool Always(const TConditions &)
{
    return true;
}

// Puts the arguments into the "%s" places from left to right, one place per argument. Surplus
// arguments are ignored, and places without an argument stay as "%s". Each search starts again at
// the beginning of the text, so an argument that itself contained "%s" would take up the next
// argument.
QString Fill(QString Text, const QStringList &Arguments)
{
    for (const QString &a : Arguments) {
        const qsizetype at = Text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        Text.replace(at, 2, a);
    }
    return Text;
}

// Builds the table of a kind afresh on each call; the order of the rows is the order in which the
// entries are offered. A kind outside 0 to 3 gives an empty table and so an empty list.
std::vector<TRow> Rows(int Kind)
{
    using C = const TConditions &;
    // The paddock word in lower case, for use in the middle of a sentence; rows that open with the
    // word pass c.PaddockWord unchanged.
    auto p = [](C c) { return c.PaddockWord.toLower(); };
    const auto none = [](C) { return QStringList(); };
    switch (Kind) {
    // The image numbers run 0, 1, 2, 5, 6, 7, 8, 3, 4 here. When moving a row, keep its number
    // with it.
    case 0:
        return {
            {QStringLiteral("Income and Expenses~Select one, all or several %s and see All Income and Expense Items "
                            "as pie segments on a Pie Graph."),
             0, Always, QStringLiteral("ShowPaddockIncomeGraph"), [p](C c) { return QStringList{p(c)}; }},
            {QStringLiteral("Gross Margin Comparison~Select one, all or several %s and see the gross margins of each "
                            "%s shown as bars on a Bar Graph."),
             1, Always, QStringLiteral("ShowPaddockGrossMarginGraph"),
             [p](C c) {
                 // The same word twice, because the description has two places and Fill uses up
                 // one argument for each.
                 return QStringList{p(c), p(c)};
             }},
            {QStringLiteral("Herbicide Resistance~This bar chart shows the number of \"hits\" of selected herbicide "
                            "group chemicals over selected years on selected %s "),
             2, [](C c) { return c.Flags.Chemicals; }, QStringLiteral("ShowHerbicideResistanceGraphOptions"),
             [p](C c) { return QStringList{p(c)}; }},
            {QStringLiteral("%s Harvest Deliveries~This bar chart shows the harvest deliveries from a %s between two "
                            "dates. (Applicable to crops harvested over extended periods eg. Strawberries)"),
             5, [](C c) { return c.Flags.Crops || c.Flags.Perennial; }, QStringLiteral("ShowHarvestDeliveriesGraph"),
             [p](C c) {
                 // The title takes the word as configured, the description its lower-case form:
                 // with "Paddock" this gives "Paddock Harvest Deliveries" and "deliveries from a
                 // paddock".
                 return QStringList{c.PaddockWord, p(c)};
             }},
            {QStringLiteral("%s Soil && Leaf Tests~These graphs shows changes and comparisons of soil && leaf test "
                            "results in %s.See also : Leaf && Sap Test graphs under Crop Graphs"),
             6, [](C c) { return c.Flags.SoilTests || c.Flags.LeafTests; }, QStringLiteral("ShowSoilLeafTestGraphs"),
             [p](C c) {
                 return QStringList{c.PaddockWord, p(c)};
             },
             true},
            {QStringLiteral("Feed Wedge~This bar chart shows your Paddock Pasture Covers at a selected date in "
                            "descending order of available pasture."),
             7, [](C c) { return c.Flags.Pasture; }, QStringLiteral("ShowFeedWedgeGraph"), none},
            {QStringLiteral("Irrigation Records~This bar chart shows Irrigation Records applied over a selected Area "
                            "for a selected Season."),
             8, [](C c) { return c.Flags.Irrigation; }, QStringLiteral("ShowIrrigationGraph 0"), none},
            {QStringLiteral("Pasture Growth Rate~This line graph shows the change in pasture growth rates as recorded "
                            "between two selected dates "),
             3, [](C c) { return c.Flags.Pasture; }, QStringLiteral("ShowPastureGrowthRateGraph"), none},
            {QStringLiteral("Pasture Covers and TDM Production~This line graph shows the change in pasture covers "
                            "and total dry matter production recorded between two selected dates "),
             4, [](C c) { return c.Flags.Pasture; }, QStringLiteral("ShowPastureCoverGraph"), none},
        };
    // The braces are needed: without them the later case labels would jump past the initialised
    // lambdas below, which C++ does not allow.
    case 1: {
        // Shared by the four rows that open ShowWUEComparisonGraph. They use one registered
        // creator and differ only in the argument 1 to 4, so a single registration makes all four
        // available. The row comparing efficiency with yield has its own test, as it needs metric
        // units as well.
        const auto wue = [](C c) { return c.Flags.WUE; };
        const auto mass = [](C c) { return QStringList{c.MassPerAreaPerRain}; };
        return {
            {QStringLiteral("Income and Expenses~Select one, all or several Crops and Varieties see Net Income and "
                            "all Expense Items as pie segments on a Pie Graph."),
             0, Always, QStringLiteral("ShowCropIncomeGraph"), none},
            {QStringLiteral("Cropped Areas Graph~This pie graph shows the areas cropped for each crop type for a "
                            "season."),
             1, Always, QStringLiteral("ShowAreaUsageGraph"), none},
            {QStringLiteral("Gross Margin Comparison~Select one, all or several Crops and Varieties and see the gross "
                            "margins of each shown as bars on a Bar Graph."),
             2, Always, QStringLiteral("ShowCropGrossMarginGraph"), none},
            {QStringLiteral("%s Available Water Comparison~This bar chart compares the Net %s Values of selected "
                            "cropped areas for a season. "),
             3, wue, QStringLiteral("ShowWUEComparisonGraph 1"),
             [](C c) {
                 return QStringList{c.MoneyPerRain, c.MoneyPerRain};
             }},
            {QStringLiteral("Percentage of Potential Yield~This bar chart compares crops Percentages of Potential "
                            "Yield for selected cropped areas for a season. "),
             4, wue, QStringLiteral("ShowWUEComparisonGraph 2"), none},
            {QStringLiteral("Water Use Efficiency Comparison~This bar chart shows the Crop Yields in %s of Available "
                            "Water for selected cropped areas for a season."),
             5, wue, QStringLiteral("ShowWUEComparisonGraph 3"), mass},
            {QStringLiteral("Water Use Efficiency vs Yield~This line graph shows the Crop Yields in %s of Available "
                            "Water for selected crops vs Yield over seasons."),
             6, [](C c) { return c.Flags.WUE && c.Metric; }, QStringLiteral("ShowWUEvsYieldGraphOptions"), mass},
            {QStringLiteral("Available Water Comparison~This bar chart shows the effective water in mm. Available to "
                            "selected cropped areas for a season."),
             7, wue, QStringLiteral("ShowWUEComparisonGraph 4"), none},
            {QStringLiteral("Crop Costs and Income vs Yields~This bar chart shows the costs and the income per "
                            "harvest unit and the yield for selected crops for a season."),
             8, Always, QStringLiteral("ShowCropCostsGraph"), none},
            {QStringLiteral("Crop Monitoring Line Graphs ~These graphs show line graphs for selected monitoring items "
                            "in a selected season for each selected crop ."),
             9, [](C c) { return c.Flags.Cmon; }, QStringLiteral("ShowCropMonitoringGraphSelector 1"), none},
            {QStringLiteral("Crop Monitoring Bar Graphs~These graphs show comparison bar graphs of selected "
                            "monitoring items in a selected season."),
             10, [](C c) { return c.Flags.Cmon; }, QStringLiteral("ShowCropMonitoringGraphSelector 2"), none},
            {QStringLiteral("Leaf Test Results~These graphs show Leaf Test line graphs for selected test items in a "
                            "selected season for each selected crop ."),
             11, [](C c) { return c.Flags.LeafTests; }, QStringLiteral("ShowLeafSapGraphSelector 1"), none, true},
            {QStringLiteral("Sap Test Results~These graphs show Sap Analysis line graphs for selected test items in a "
                            "selected season for each selected crop ."),
             12, [](C c) { return c.Flags.Sap; }, QStringLiteral("ShowLeafSapGraphSelector 2"), none},
            {QStringLiteral("Irrigation Records~This bar chart shows Irrigation Records applied over a selected Area "
                            "for a selected Season."),
             13, [](C c) { return c.Flags.Irrigation; }, QStringLiteral("ShowIrrigationGraph 1"), none},
        };
    }
    // The daily data row comes first although its image is 8. The deciles row needs metric units
    // and a crop cycle month of at most 5; month 6 hides it.
    case 2:
        return {
            {QStringLiteral("Daily Environmental Data~This line graph shows the various environmental data values "
                            "recorded for a weather station "),
             8, [](C c) { return c.Flags.DailyWeather; }, QStringLiteral("ShowDailyEnvironmentalGraph"), none},
            {QStringLiteral("Monthly Totals~This bar graph shows monthly totals for a selected rainfall station-year "
                            "compared to long term averages or another years data"),
             0, Always, QStringLiteral("ShowMonthlyRainTotalsGraph"), none},
            {QStringLiteral("Cumulative Totals~This line graph shows monthly totals for a selected rainfall "
                            "station-year compared to long term averages or another years data"),
             1, Always, QStringLiteral("ShowCumulativeRainTotalsGraph"), none},
            {QStringLiteral("Monthly Rainfall Pattern over Years~This line chart shows a rainfall station's monthly "
                            "totals for five year periods compared to long term averages. "),
             2, Always, QStringLiteral("ShowMonthlyRainPatternGraph"), none},
            {QStringLiteral("Annual Totals~This bar chart shows annual rainfall totals for a selected station over a "
                            "span of selected years. "),
             3, Always, QStringLiteral("ShowAnnualRainTotalsGraph"), none},
            {QStringLiteral("Annual Totals for a Selected Month~This bar chart shows annual rainfall totals for a "
                            "selected station over a span of selected years. "),
             4, Always, QStringLiteral("ShowAnnualRainTotalsForMonthGraph"), none},
            {QStringLiteral("Deciles for Growing Season Rainfall~This line graph shows the 1, 5 and 9 rainfall "
                            "deciles for a selected station plotted against a selected year"),
             5, [](C c) { return c.Metric && c.CropCycleMonth <= 5; }, QStringLiteral("ShowGrowingSeasonDecilesGraph"),
             none},
            {QStringLiteral("Cumulative Frequencies~This bar chart shows the cumulative frequencies of annual and "
                            "monthly rainfallsfor a selected station based on the long term rainfall data."),
             6, Always, QStringLiteral("ShowCumulativeRainFrequencyGraph"), none},
            {QStringLiteral("Relative Frequencies~This bar chart shows the relative frequencies (chance) of annual "
                            "and monthly rainfallsfor a selected station based on the long term rainfall data."),
             7, Always, QStringLiteral("ShowRelativeRainFrequencyGraph"), none},
        };
    case 3:
        return {
            {QStringLiteral("%s Grazing Histories~This bar graph shows monthly %s grazing days/unit area totals for "
                            "selected %s for a 12 month period also showing monthly rainfall."),
             0, Always, QStringLiteral("ShowGrazingHistoryGraph"),
             [p](C c) {
                 // Three places in order: the paddock word that opens the title, then the
                 // livestock unit and the lower-case paddock word in the description.
                 return QStringList{c.PaddockWord, c.LivestockUnit, p(c)};
             }},
            {QStringLiteral("Grazing Histories Comparison~This bar graph compares %s grazing days/unit area totals for "
                            "selected %s for a 12 month period."),
             1, Always, QStringLiteral("ShowGrazingComparisonGraph"),
             [p](C c) {
                 return QStringList{c.LivestockUnit, p(c)};
             }},
            {QStringLiteral("Age-Sex Numbers~This bar graph shows stacked bars of age groups and their tallies for "
                            "selected cateogries"),
             2, Always, QStringLiteral("ShowAgeSexGraph"), none},
            {QStringLiteral("Wool History Graphs~These graphs show Wool Micron, Yield, Cuts Per Head and Returns per "
                            "Kilogram and per Head over all years"),
             3, [](C c) { return c.Flags.WoolSystem; }, QStringLiteral("ShowWoolHistoryGraph"), none},
        };
    default:
        return {};
    }
}

} // namespace

// Name must equal the first word of a row's Creator, without the argument: "ShowIrrigationGraph",
// not "ShowIrrigationGraph 1". Registering a name again replaces its creator, and an empty
// function hides the rows that use it. Lists already built keep the creator they were given.
void RegisterGraphCreator(const QString &Name, std::function<void(int)> Creator)
{
    Registry::Entry<TGraphCreators>().ByName[Name] = std::move(Creator);
}

// Takes a snapshot of the settings; a later change to options, units or terms needs a new call and
// a new LoadStrings.
TConditions CurrentConditions()
{
    TConditions c;
    c.Flags = ProgramOptions::Flags();
    c.Metric = Units::UseMetricUnits;
    c.PaddockWord = Global::FarmPaddockTerms().Paddock;
    c.LivestockUnit = Global::LivestockUnitLabel();
    // The format's "%s" becomes the currency symbol here, which also matters to Fill: a "%s" left
    // in an argument would be taken for the next place.
    c.MoneyPerRain =
        Global::GetPerRainFormat().replace(QStringLiteral("%s"), SysUtils::FormatSettings().CurrencyString);
    // Only the unit is wanted, so the number's place is emptied and the blank beside it trimmed: a
    // format shaped like "%s unit" leaves "unit".
    c.MassPerAreaPerRain = Global::GetMassPerAreaPerRainFormat().replace(QStringLiteral("%s"), QString()).trimmed();
    // Passed because GetSeasonSettings takes a second argument; only the month is kept in the
    // conditions.
    int seasonYear = 1;
    PadGlobals::GetSeasonSettings(c.CropCycleMonth, seasonYear);
    return c;
}

// Returns the entries ready for display, each with the call that opens its graph. The conditions
// come in as a parameter, so the result depends only on them, the kind, the registered creators
// and, for marked rows, the terminology.
std::vector<TEntry> LoadStrings(int Kind, const TConditions &Conditions)
{
    const auto &creators = Registry::Entry<TGraphCreators>().ByName;
    std::vector<TEntry> entries;
    for (const TRow &row : Rows(Kind)) {
        // Looks up only the part before the first blank, as the rest is the argument.
        const auto creator = creators.find(row.Creator.section(QLatin1Char(' '), 0, 0));
        // The comparison with end() must stay ahead of creator->second, which may not be read for
        // a name that was not found.
        if (!row.Shown(Conditions) || creator == creators.end() || !creator->second)
            continue;
        // "ShowLeafSapGraphSelector 2" gives 2. A row without an argument yields an empty string,
        // which toInt turns into 0, so its creator is called with 0, just as for the explicit
        // "ShowIrrigationGraph 0".
        const int argument = row.Creator.section(QLatin1Char(' '), 1).toInt();
        QString text = Fill(row.Text, row.Arguments(Conditions));
        // Runs after Fill, so the inserted words are covered too, and before the image mark is
        // added, so the mark and number stay untouched.
        if (row.Terminology)
            text = Global::ApplyTerminologyToText(text);
        // The callback holds its own copy of the creator and the argument, so it stays valid after
        // the local variables are gone and does not refer back into the registry's map.
        entries.push_back(
            {text + kImageMark + QString::number(row.Image), [open = creator->second, argument] { open(argument); }});
    }
    return entries;
}

QString Heading(int Kind, const QString &PaddockWord)
{
    // The first word is empty because kind 0 takes PaddockWord instead. qBound keeps the index
    // inside the array: a kind above 3 reads as "Livestock", a negative one gets the empty word.
    static const QString words[] = {QString(), QStringLiteral("Crop"), QStringLiteral("Rain"),
                                    QStringLiteral("Livestock")};
    return QStringLiteral("Select %1 Graph...").arg(Kind == 0 ? PaddockWord : words[qBound(0, Kind, 3)]);
}

// Reverses the joining done in LoadStrings: "Annual Totals~This bar chart!KRN!3" gives the title
// "Annual Totals", the description "This bar chart" and image 3. Text without a mark or tilde is
// accepted too and becomes the title alone.
TEntryParts SplitEntry(const QString &Text)
{
    TEntryParts parts;
    const qsizetype mark = Text.indexOf(kImageMark);
    const QString body = mark < 0 ? Text : Text.left(mark);
    bool ok = false;
    const int image = mark < 0 ? -1 : Text.mid(mark + kImageMark.size()).toInt(&ok);
    // ok stays false when there is no mark, as toInt is then not called, and becomes false when
    // the text after the mark is not a whole number; both cases give -1 for no image.
    parts.Image = ok ? image : -1;
    // Searches the body, not the full text, so the mark and number never reach the description.
    // Only the first tilde divides; further ones remain in the description.
    const qsizetype tilde = body.indexOf(QLatin1Char('~'));
    parts.Title = tilde < 0 ? body : body.left(tilde);
    parts.Description = tilde < 0 ? QString() : body.mid(tilde + 1);
    return parts;
}

} // namespace GraphChooser
