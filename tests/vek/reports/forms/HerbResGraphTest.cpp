// The herbicide resistance graph on the cropping fixture with herbicide applications over eleven seasons: the
// groups offered, the ten stacked seasons counting each chosen group's hits on the chosen paddock, the window
// moved and the paddock switched, the note when there is nothing to count, and the chooser's row and the menu's
// screen opening the options.
#include "vek/reports/forms/HerbResGraph.h"

#include "tests/vek/reports/forms/GraphFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/HerbResGraphs.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

// Seeds the cropping fixture with four consumables and seven applications, then checks the
// resistance graph built from them. The chosen areas and groups live in ReportSelections, shared
// by the whole process, so they are cleared before and after each test of the fixture. The graph
// tests fill them through Choose, install a modal runner that receives the dialog instead of a
// user, and only then call ShowHerbicideResistanceGraph with the text from HitsSQL. Inside the
// runner, Seasons flattens the bar series to strings that can be compared.
class HerbResGraphTest : public TGraphFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the inserts below go into the tables it
        // prepares.
        TGraphFixture::SetUp();
        ReportSelections::ResetSelections();
        const auto exec = [](const QString &SQL, const dbUtil::TBoundValues &Values = {}) {
            dbUtil::ExecBoundSQL(SQL, Values);
        };
        // A letter group by its resistance letter; first and second groups of their own; a non-herbicide's group.
        const QString con = QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, "
                                           "ResistGroup, ChemGroup, ChemScndGroup) VALUES (1, :I, :N, 1, :T, :R, :G, :S)");
        // Each row covers one way to get a group: 901 has only a lower-case letter, which is
        // counted as "M Group"; 902 carries a first and a second group; 903 has spaces round its
        // name, which the list drops; 904 is not a herbicide, so its "1B" must not be offered.
        for (const auto &[id, name, type, resist, group, second] :
             {std::tuple<int, const char *, const char *, const char *, QVariant, QVariant>{
                  901, "Knockdown", "H", "m", QVariant(), QVariant()},
              {902, "Pre-emergent", "H", "", QStringLiteral("D Group"), QStringLiteral("K Group")},
              {903, "Broadleaf", "H", "", QStringLiteral(" Group 4 (Phenoxy) "), QVariant()},
              {904, "Insecticide 1B", "I", "", QStringLiteral("1B"), QVariant()}})
            exec(con, {{QStringLiteral("I"), id},
                       {QStringLiteral("N"), QString::fromLatin1(name)},
                       {QStringLiteral("T"), QString::fromLatin1(type)},
                       {QStringLiteral("R"), QString::fromLatin1(resist)},
                       {QStringLiteral("G"), group},
                       {QStringLiteral("S"), second}});
        struct THit {
            int Pdk, Year, ConID;
        };
        // Top gets 901 once in 2014, twice in 2016 and once each in 2018 and 2024, plus 902 in
        // 2017; Creek gets a single hit in 2020. The repeated 2016 row checks that two
        // applications in a season count as 2.
        const THit hits[] = {{PdkTop, 2014, 901}, {PdkTop, 2016, 901}, {PdkTop, 2016, 901}, {PdkTop, 2018, 901},
                             {PdkTop, 2024, 901}, {PdkTop, 2017, 902}, {PdkCreek, 2020, 901}};
        // Incremented before use, so the seven records become jobs 901 to 907. The test without
        // hits deletes by JobNo > 900 and depends on this range.
        int job = 900;
        for (const THit &h : hits)
            exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, "
                                "ConID) VALUES (1, :J, :P, :Y, 'A', :D, 0, :C)"),
                 {{QStringLiteral("J"), ++job},
                  {QStringLiteral("P"), h.Pdk},
                  {QStringLiteral("Y"), QString::number(h.Year)},
                  {QStringLiteral("D"), SysUtils::EncodeDate(h.Year, 6, 1)},
                  {QStringLiteral("C"), h.ConID}});
    }
    void TearDown() override
    {
        ReportSelections::ResetSelections();
        TGraphFixture::TearDown();
    }
    static QString HitsSQL()
    {
        // The query text is held in a local string because the sort order is set on it in place.
        QString sql = BrowseQueries::BrowseSQL(QStringLiteral("HerbResGroups"));
        dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
        return sql;
    }
    // Adds to the current selection without clearing it, so it relies on the reset in SetUp. The
    // order of the areas matters: the first is the paddock the graph opens on.
    static void Choose(const QStringList &Areas, const QStringList &Groups)
    {
        for (const QString &a : Areas)
            ReportSelections::SelectedAreas().Add(a);
        for (const QString &g : Groups)
            ReportSelections::SelectedItems().Add(g);
    }
};

// Each series (a season) as "season: group=hits ...".
QStringList Seasons(TgraHerbRes &Form)
{
    QStringList seasons;
    for (TBarSeries *s : Form.Series)
        seasons << s->Title + QStringLiteral(": ") + ChartPoints(*s).join(u' ');
    return seasons;
}

TEST_F(HerbResGraphTest, TheGroupsOfferedAreTheLettersThenTheHerbicidesOwn)
{
    THerbiResRepForm1 form;
    form.FillHerbiGroups();
    QStringList items;
    for (int i = 0; i < form.AvailableItems->count(); ++i)
        items << form.AvailableItems->item(i)->text();
    // The 26 letter groups plus "Group 4 (Phenoxy)" make 27: the D and K groups of 902 coincide
    // with letters and are not listed twice. It is an assertion because the checks below index
    // into the list.
    ASSERT_EQ(items.size(), 27) << items.join(u',').toStdString();
    EXPECT_EQ(items.first(), QStringLiteral("A Group"));
    EXPECT_EQ(items[25], QStringLiteral("Z Group"));
    EXPECT_EQ(items.last(), QStringLiteral("Group 4 (Phenoxy)"));
    EXPECT_EQ(form.btDoIt->text(), QStringLiteral("Generate Graph"));
}

TEST_F(HerbResGraphTest, TenSeasonsOfHitsPerGroupOnTheChosenPaddock)
{
    // M is passed before D, yet the bars come out as D then M, so the order of choosing does not
    // decide the order on the graph.
    Choose({QStringLiteral("Top: North"), QStringLiteral("Creek: North")},
           {QStringLiteral("M Group"), QStringLiteral("D Group")});
    QStringList shown;
    // The runner must be installed before the graph is asked for. Its findings leave through
    // "shown", which stays empty if no dialog appears, so the comparison at the end also proves
    // that the runner was called.
    KeyForms::SetModalRunner([&shown](QDialog *Dialog) {
        auto &form = *static_cast<TgraHerbRes *>(Dialog);
        // Eleven seasons on file: the window starts at the tenth newest. The second group of the pre-emergent
        // is not chosen.
        EXPECT_EQ(form.YearStart->count(), 11);
        // The list runs from the newest season down: 2024 at index 0, 2015 at index 9 and 2014 at
        // index 10.
        EXPECT_EQ(form.YearStart->itemText(0), QStringLiteral("2024"));
        EXPECT_EQ(form.YearStart->currentText(), QStringLiteral("2015"));
        EXPECT_EQ(form.cbPaddock->currentText(), QStringLiteral("Top: North"));
        EXPECT_EQ(form.Chart().Title,
                  QStringList{"Herbicide Group Hits for North: Top for 10 years starting 2015"});
        // Read before the boxes below are changed, since each change rebuilds the series.
        shown = Seasons(form);
        SaveShot(&form, QStringLiteral("herbicide-resistance.png"));
        const QString printed = PrintedText(form);
        for (const char *text : {"Herbicide Group Hits for North: Top for 10 years starting 2015", "Number of Hits",
                                 "Herbicide Groups", "M Group", "2016", "2024"})
            EXPECT_TRUE(printed.contains(QLatin1String(text))) << text << " in " << printed.toStdString();

        // Changing the index is enough to redraw the graph. The window becomes 2014 to 2023, so
        // position 2 is 2016 and the hit of 2024 is no longer counted.
        form.YearStart->setCurrentIndex(10); // 2014: the first hit comes in, the last goes out
        EXPECT_EQ(Seasons(form).first(), QStringLiteral("2014: D Group=0 M Group=1"));
        EXPECT_EQ(Seasons(form)[2], QStringLiteral("2016: D Group=0 M Group=2"));
        EXPECT_EQ(Seasons(form).last(), QStringLiteral("2023: D Group=0 M Group=0"));
        // The start year stays at 2014 when the paddock changes, so position 6 is 2020. D Group
        // has no hit on Creek and gets no bar there, while on Top its hit of 2017 gives it a zero
        // in the other seasons.
        form.cbPaddock->setCurrentIndex(1);
        EXPECT_EQ(Seasons(form)[6], QStringLiteral("2020: M Group=1"));
        EXPECT_EQ(form.Chart().Title.value(0),
                  QStringLiteral("Herbicide Group Hits for North: Creek for 10 years starting 2014"));
        return 0;
    });
    HerbResGraph::ShowHerbicideResistanceGraph(HitsSQL());
    EXPECT_EQ(shown, (QStringList{"2015: D Group=0 M Group=0", "2016: D Group=0 M Group=2",
                                  "2017: D Group=1 M Group=0", "2018: D Group=0 M Group=1",
                                  "2019: D Group=0 M Group=0", "2020: D Group=0 M Group=0",
                                  "2021: D Group=0 M Group=0", "2022: D Group=0 M Group=0",
                                  "2023: D Group=0 M Group=0", "2024: D Group=0 M Group=1"}));
}

TEST_F(HerbResGraphTest, NothingToCountGivesTheNoteAndNoGraph)
{
    // Takes out the seven applications added in SetUp; the consumables stay.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ChemRecs WHERE JobNo > 900"), {});
    QStringList notes;
    // Caption, heading and text are joined with bars so that one comparison covers the whole
    // message, and the list also shows that it came up just once.
    VekMessage::SetPresenter([&notes](const VekMessage::TMessageRequest &r) {
        notes << r.Caption + QLatin1Char('|') + r.Heading + QLatin1Char('|') + r.Text;
        return 1;
    });
    int shown = 0;
    // The comma expression counts the dialog and then returns 0 as its result.
    KeyForms::SetModalRunner([&shown](QDialog *) { return ++shown, 0; });
    HerbResGraph::ShowHerbicideResistanceGraph(HitsSQL());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(notes, QStringList{"Herbicide Resistance Graphs|Please Note|There were no records found using your Graph "
                                 "Options.\n\nPlease adjust your Graph Options and try again."});
}

TEST_F(HerbResGraphTest, TheChoosersRowOpensTheOptions)
{
    // Registration has to precede LoadStrings, which supplies the rows searched below.
    HerbResGraph::RegisterGraphs();
    QStringList opened;
    KeyForms::SetModalRunner([&opened](QDialog *Dialog) {
        opened << Dialog->windowTitle();
        return 0;
    });
    GraphChooser::TConditions conditions;
    conditions.Flags.Chemicals = true;
    // The row is found by its image number, not its title, and its Creator is run as the chooser
    // would. The single title expected afterwards also shows that no second row opened a dialog.
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(0, conditions))
        if (GraphChooser::SplitEntry(e.Text).Image == 2)
            e.Creator();
    EXPECT_EQ(opened, QStringList{"Herbicide Resistance Graph"});
}

// Needs no fixture, as splitting is plain text work.
TEST(HerbResGraphs, AnAreaTextSplitsAtItsFirstColon)
{
    // The space after the first colon is optional and is dropped, a later colon stays in the farm
    // ("North: East"), and a text without a colon is all paddock with an empty farm.
    for (const auto &[text, pdk, farm] :
         {std::tuple<const char *, const char *, const char *>{"Top: North", "Top", "North"},
          {"Top:North: East", "Top", "North: East"},
          {"Top", "Top", ""}}) {
        const HerbResGraphs::TArea a = HerbResGraphs::SplitArea(QString::fromLatin1(text));
        EXPECT_EQ(a.Pdk, QString::fromLatin1(pdk)) << text;
        EXPECT_EQ(a.Farm, QString::fromLatin1(farm)) << text;
    }
}

} // namespace
