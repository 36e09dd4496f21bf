// What the livestock wizard offers and remembers, the pick-list regroupings and lookups, and the stocking-rate
// paddock outline.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/ovStrings.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Terminology.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"

#include <QComboBox>

using namespace LivestockFixture;

namespace {

// Checks what the livestock wizard decides from its switches (operations, captions, pages), what
// it remembers per user, and the lists, outlines and grids it builds from the tables.
// Switch-dependent tests fill a TSwitches, push it through Apply into the process-wide program
// flags and then call the routine; TearDown pushes the defaults back. The wizard's own data is a
// second piece of shared state that some tests set before a call. The page-plan and band tests
// take all their input as arguments and need no fixture.
struct TSwitches {
    // The defaults are the baseline that tests go back to with Apply(TSwitches()): breeding,
    // harvest and wool on, the rest off. A case only names what differs. A new switch has to be
    // written in Apply too, or it has no effect.
    bool AgistIn = false, AgistAway = false, Transfers = false, TransfersIn = false, CattleStation = false,
         Quvo = false, EstDeaths = false, Breeding = true, Harvest = true, Wool = true;
};

// Writes the whole set, switches that are off included, so that a case in a loop does not inherit
// anything from the case before it.
void Apply(const TSwitches &S)
{
    ProgramOptions::Flags().LSAgistIn = S.AgistIn;
    ProgramOptions::Flags().LSAgistAway = S.AgistAway;
    ProgramOptions::Flags().LSTransfers = S.Transfers;
    ProgramOptions::Flags().CattleStation = S.CattleStation;
    ProgramOptions::Flags().LSBreeding = S.Breeding;
    ProgramOptions::Flags().WoolSystem = S.Wool;
    ProgramOptions::Flags().LSTransfersIn = S.TransfersIn;
    ProgramOptions::Flags().LSEstDeaths = S.EstDeaths;
    ProgramOptions::Flags().LSHarvest = S.Harvest;
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, S.Quvo);
}

} // namespace

class PageSupport : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // The per-user settings in the client-register database.
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKCBLocal"));
        // The remembered choices are kept per user, so the saves and loads of a test all go under
        // this one name.
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), false);
    }
    void TearDown() override
    {
        Apply(TSwitches());
        // The settings are closed while the fixture is still up; the base TearDown comes last.
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TLivestockTest::TearDown();
    }
};

TEST_F(PageSupport, OperationsOfferedPerSwitchesEditingAndTheRestrictedList)
{
    // Offered and Hidden are samples, not complete lists: an operation in neither is not checked
    // for that case.
    struct TCase {
        const char *Name;
        TSwitches S;
        bool Edit, Restricted;
        QList<int> Offered, Hidden;
    };
    TSwitches agist;
    agist.AgistIn = agist.AgistAway = true;
    TSwitches agistInOnly;
    agistInOnly.AgistIn = true;
    TSwitches station;
    station.CattleStation = station.Transfers = station.EstDeaths = true;
    // Starts as a copy of station, so the client-company cases also have the cattle station,
    // transfers and estimated deaths on. Whatever differs between the two comes from the one added
    // switch.
    TSwitches quvo = station;
    quvo.Quvo = true;
    TSwitches none;
    none.Breeding = none.Harvest = none.Wool = false;
    // Pairs of cases isolate one input. Editing turns the agistment answers round: 1156 is hidden
    // for a new job and offered when editing, 1183 the reverse. The client company swaps 1175 for
    // 1185. The restricted list hides 1154, 1181 and 1183, which the same switches offer without
    // it.
    const QList<TCase> cases = {
        {"agistment, new", agist, false, false, {1153, 1181, 1183, 1154}, {1156, 1168, 1172, 1173, 1155, 1184}},
        {"agistment, editing", agist, true, false, {1156, 1168, 1172, 1173}, {1183}},
        {"one agistment switch", agistInOnly, false, false, {1183}, {1156}},
        {"cattle station", station, false, false, {1174, 1175}, {1166, 1185}},
        {"client company", quvo, false, false, {1174, 1185}, {1175}},
        {"features off", none, false, false, {1153}, {1157, 1162, 1171, 1159, 1182, 1165, 1183}},
        {"restricted", agist, false, true, {1153, 1160}, {1154, 1183, 1181}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Apply(c.S);
        for (int op : c.Offered) {
            // The caption is passed by reference and may be rewritten, so each call gets a fresh
            // one.
            QString caption = QStringLiteral("x");
            EXPECT_TRUE(LSPageSupport::IsLSOperationAvailable(caption, op, false, c.Restricted, c.Edit)) << op;
        }
        for (int op : c.Hidden) {
            QString caption = QStringLiteral("x");
            EXPECT_FALSE(LSPageSupport::IsLSOperationAvailable(caption, op, false, c.Restricted, c.Edit)) << op;
        }
    }
    // 1165 is listed when a job is edited whatever its switch.
    Apply(TSwitches());
    QString caption = QStringLiteral("Transfers In");
    EXPECT_FALSE(LSPageSupport::IsLSOperationAvailable(caption, 1165, false, false, false));
    // The wizard's own edit state opens 1165 here; the Edit argument stays false in both calls.
    // The state remains set for the caption checks below.
    LSJobServices::LSWizardData().IsEdit = true;
    EXPECT_TRUE(LSPageSupport::IsLSOperationAvailable(caption, 1165, false, false, false));

    // Captions.
    struct TCaption {
        TSwitches S;
        int Op;
        bool Alternative;
        QString Expected;
    };
    // Each caption starts as "Harvest", so 1159 without the alternative shows a text left alone
    // and the others show a replacement. The client company wins over the cattle station: quvo has
    // both switches on, yet 1174 reads "Group Transfer".
    for (const TCaption &c : QList<TCaption>{{TSwitches(), 1159, true, QStringLiteral("Milk Production")},
                                             {TSwitches(), 1159, false, QStringLiteral("Harvest")},
                                             {TSwitches(), 1182, true, QStringLiteral("Wool Production")},
                                             {quvo, 1174, false, QStringLiteral("Group Transfer")},
                                             {station, 1174, false, QStringLiteral("Stock Transfers Out")},
                                             {quvo, 1165, false, QStringLiteral("Group Transfers In")}}) {
        Apply(c.S);
        QString text = QStringLiteral("Harvest");
        // The answer is ignored because only the caption matters here; it is set even for 1165,
        // whose switch is off in quvo.
        LSPageSupport::IsLSOperationAvailable(text, c.Op, c.Alternative, false, false);
        EXPECT_EQ(text, c.Expected) << c.Op;
    }
}

TEST(PagePlan, PagesPerOperationAndMode)
{
    using LSPageSupport::TPlanModes;
    struct TCase {
        int Op;
        TPlanModes M;
        QList<int> Pages;
    };
    // A default TPlanModes is the mob mode. MultiSelectAlterNum has to be turned off explicitly
    // for the single-selection case, unlike the other modes, which are turned on.
    TPlanModes mob, animal, map, editAnimal, quvo, animalSingle;
    animal.AnimalMode = true;
    map.FromMap = true;
    editAnimal.AnimalMode = editAnimal.IsEdit = true;
    quvo.QuvoClient = true;
    animalSingle.AnimalMode = true;
    animalSingle.MultiSelectAlterNum = false;
    // The page lists are compared in order, as the sequence of pages is part of the plan. Coming
    // from the map drops 121 from 1153. For 1154 in animal mode, page 159 is added either by
    // editing or by single selection. An empty plan is a valid answer, as for 1177.
    const QList<TCase> cases = {
        {1153, mob, {121, 100}},
        {1153, animal, {121, 100, 140}},
        {1153, map, {100}},
        {1154, animal, {103}},
        {1154, editAnimal, {103, 159}},
        {1154, animalSingle, {103, 159}},
        {1160, mob, {105, 119}},
        {1160, quvo, {105}},
        {1160, animal, {105, 119, 149, 150, 151}},
        {1175, quvo, {}},
        {1183, mob, {131}},
        {1177, mob, {}},
        {1158, animal, {101, 147, 122}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(LSPageSupport::GetLSPagePlan(c.Op, c.M), c.Pages) << c.Op;
}

TEST_F(PageSupport, JobKindsSettingsAndLookups)
{
    // A mob-attribute job resolves to the kind its rows show, in the fixed order of the sources.
    Exec(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID, Tally) VALUES (1, 500, %1, "
                        "-1, %2, 5)")
             .arg(MobEwes)
             .arg(PdkTop));
    // Job 501 gets both a split and a move. It must resolve to 40, the split's kind, and not to
    // 24, which the same move gives job 500; this pins the order in which the tables are tried.
    Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, MobID) VALUES (1, 501, %1)").arg(MobEwes));
    Exec(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID, Tally) VALUES (1, 501, %1, "
                        "-1, %2, 5)")
             .arg(MobEwes)
             .arg(PdkTop));
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, ActivityID, MobID) VALUES (1, 502, 1160, %1)")
             .arg(MobEwes));
    Exec(QStringLiteral("INSERT INTO LS_Weanings (ClientID, JobNo, MobID) VALUES (1, 503, %1)").arg(MobEwes));
    // Job 502 is recognised by the activity 1160 in its statistics row. Job 504 has no rows in any
    // of the tables and keeps the 44 that was passed in.
    for (const auto &[job, kind] : QList<std::pair<int, int>>{{500, 24}, {501, 40}, {502, 25}, {503, 48}, {504, 44}})
        EXPECT_EQ(LSEditRecs::ResolveLSJobRecsID(44, job), kind) << job;
    // Only kind 44 is resolved. Another kind comes back as it is, although job 502's rows would
    // lead to 25.
    EXPECT_EQ(LSEditRecs::ResolveLSJobRecsID(24, 502), 24);

    // Remembered combo choices: one setting under both spellings of the stock-type key; an item gone falls back to
    // the first; an empty combo is left alone and saves nothing; an item without a numeric ID saves -1.
    QComboBox combo, empty;
    // The item's data is what gets saved, not its position: Cattle is at index 1 but the setting
    // holds 7.
    combo.addItem(QStringLiteral("Sheep"), 3);
    combo.addItem(QStringLiteral("Cattle"), 7);
    combo.setCurrentIndex(1);
    LSPageSupport::SaveWizStockType(&combo);
    EXPECT_EQ(LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey), 7);
    // Moves the selection away first, so that finding index 1 afterwards proves the load brought
    // it back.
    combo.setCurrentIndex(0);
    LSPageSupport::LoadWizStockType(&combo);
    EXPECT_EQ(combo.currentIndex(), 1);
    // The saved 7 now belongs to no item: the combo holds Sheep with 3 and Goats with 9. Selecting
    // Goats before the load makes the fall back to index 0 visible.
    combo.removeItem(1);
    combo.addItem(QStringLiteral("Goats"), 9);
    combo.setCurrentIndex(1);
    LSPageSupport::LoadWizStockType(&combo);
    EXPECT_EQ(combo.currentIndex(), 0);
    LSPageSupport::LoadWizFromFarm(&empty);
    EXPECT_EQ(empty.currentIndex(), -1);
    LSPageSupport::SaveWizFromFarm(&empty);
    // -1 is also what a key that was never written reads as.
    EXPECT_EQ(LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey), -1);
    // Stores 5 beforehand, because a missing setting reads -1 too. Only with an earlier value does
    // the -1 at the end prove that the save wrote something.
    LSPageSupport::SaveComboConfigID(LSPageSupport::WizMateSeasonKey, 5);
    combo.addItem(QStringLiteral("No season"));
    combo.setCurrentIndex(2);
    LSPageSupport::SaveWizMateSeason(&combo);
    EXPECT_EQ(LSPageSupport::LoadComboConfigID(LSPageSupport::WizMateSeasonKey), -1);

    // Trading notices only on a cattle station, for the wizard's own kind.
    TSwitches station;
    station.CattleStation = true;
    Apply(station);
    // Kind 25 is the one that belongs to operation 1160, as with job 502 above. Kind 26 is refused
    // even on a cattle station because the wizard is not on its operation.
    LSJobServices::LSWizardData().OperationID = 1160;
    EXPECT_TRUE(LSPageSupport::JobNeedsSAN(25));
    EXPECT_FALSE(LSPageSupport::JobNeedsSAN(26));
    Apply(TSwitches());
    EXPECT_FALSE(LSPageSupport::JobNeedsSAN(25));

    // The doubled quotes are SQL's spelling of one, so the stored name is O'Brien's "fox". The
    // look-up has to match both kinds of quote; an unknown name gives -1.
    Exec(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name) VALUES (7, 1, 'O''Brien''s \"fox\"')"));
    EXPECT_EQ(LSPageSupport::GetFateIDByName(QStringLiteral("O'Brien's \"fox\"")), 7);
    EXPECT_EQ(LSPageSupport::GetFateIDByName(QStringLiteral("Crow")), -1);
}

TEST_F(PageSupport, TradingRowsMissingTheirValueStopWithTheColumnsCaption)
{
    TSwitches quvo;
    quvo.Quvo = true;
    Apply(quvo);
    LSJobServices::LSWizardData().OperationName = QStringLiteral("Sales");
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, AvgWeight) VALUES (1, 600, 1, 300)"));
    // A weight of 0 counts as not entered. The first row's 300 is fine, so the check must go on to
    // the second row, and one such row is enough to stop the whole job.
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, AvgWeight) VALUES (1, 600, 2, 0)"));
    auto rows = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = 600 ORDER BY MobID"));
    EXPECT_FALSE(LSPageSupport::TestFieldValuesEntered(25, rows.get(), QStringLiteral("AvgWeight"), true));
    // The column is found whatever its case, and the kind selects the caption: the same column is
    // "Estimated Weight" for 25 and "Avg. Mob Weight (kg)" for 26.
    EXPECT_FALSE(LSPageSupport::TestFieldValuesEntered(26, rows.get(), QStringLiteral("avgweight"), true));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please check all your entries are assigned an...\n\n\"Estimated "
                                                     "Weight\"\n\n...value before continuing."));
    EXPECT_TRUE(Shell.Messages[1].Text.contains(QStringLiteral("\"Avg. Mob Weight (kg)\"")));
    // A table without the column: False without a message; an empty table: True.
    EXPECT_FALSE(LSPageSupport::TestFieldValuesEntered(25, rows.get(), QStringLiteral("NoSuchColumn"), true));
    auto empty = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = 601"));
    EXPECT_TRUE(LSPageSupport::TestFieldValuesEntered(25, empty.get(), QStringLiteral("AvgWeight"), true));
    // Still the two messages from above, so neither of the last two calls showed one.
    EXPECT_EQ(Shell.Messages.size(), 2);
}

TEST_F(PageSupport, StockingRateOutlineAndDestinationNames)
{
    Move(MobEwes, Yards, {{PdkRidge, 50, 0}}, Day(10), QStringLiteral("Ewes"));
    // A paddock out of use is offered only when asked; an empty one in use always.
    Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = 0 WHERE PdkID = %1").arg(PdkGully));
    // Bend has no area and no stock. It tests both that an empty paddock in use is listed and that
    // its area is taken as 1.
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, DseArea) VALUES (1, 2, 14, 'Bend', 0)"));
    LSGrazingCalcs::TPdkItems items = LSGrazingCalcs::FillStockingRatesOutline(FarmHillName, false, false);
    QStringList shape;
    // Each item becomes level:name:paddock:area. The name is cut at "[" because the rate follows
    // there, and trimmed because the text keeps its padding. Headings carry no paddock and read
    // 0:0; the yards' heading has a blank name.
    for (const LSGrazingCalcs::TPdkItem &i : items)
        shape << QStringLiteral("%1:%2:%3:%4")
                     .arg(i.Level)
                     .arg(i.Text.section(u'[', 0, 0).trimmed())
                     .arg(i.Pdk ? i.Pdk->PdkID : 0)
                     .arg(i.Pdk ? i.Pdk->DSEArea : 0);
    // The paddocks of Hillside in use, stocked or not (no area counts as 1), and the yards under their own node.
    EXPECT_EQ(shape,
              (QStringList{QStringLiteral("0::0:0"), QStringLiteral("1:*Yards*:-1:1"), QStringLiteral("0:Hillside:0:0"),
                           QStringLiteral("1:Bend:14:1"), QStringLiteral("1:Ridge:12:50")}));
    // Only a stocked paddock shows its rate.
    EXPECT_TRUE(items[4].Text.contains(QStringLiteral("[")));
    // The rate reads "[50.0 ...]", no stray blank inside its brackets.
    EXPECT_TRUE(items[4].Text.endsWith(QLatin1Char(']')) && !items[4].Text.contains(QStringLiteral(" ]")))
        << items[4].Text.toStdString();
    // Without stock the text ends after the name, with its blank; there are no empty brackets.
    EXPECT_EQ(items[3].Text, QStringLiteral("Bend "));
    // The five items from above plus Gully, which the second argument lets in although it is out
    // of use.
    EXPECT_EQ(LSGrazingCalcs::FillStockingRatesOutline(FarmHillName, true, false).size(), 6u);

    items = LSGrazingCalcs::FillStockingRatesOutline(LSGrazingCalcs::AllFarmsItemText(), true, false);
    // Counts only the items that carry a paddock, so the farm headings do not matter.
    int paddocks = 0;
    for (const LSGrazingCalcs::TPdkItem &i : items)
        paddocks += i.Pdk ? 1 : 0;
    EXPECT_EQ(paddocks, 6); // five paddocks and the yards
    // The rate and the padding are cut off and the first three letters of the farm are added in
    // brackets. The yards, passed without a farm, get no suffix.
    EXPECT_EQ(LSPickLists::DestinationName(QStringLiteral("Ridge            [2.0 LU ]"), FarmHillName, true),
              QStringLiteral("Ridge (Hil)"));
    EXPECT_EQ(LSPickLists::DestinationName(QStringLiteral("*Yards* "), QString(), true), QStringLiteral("*Yards*"));
}

TEST_F(PageSupport, OutlineRegroupingLocatorsAndLookups)
{
    LSPickLists::TMobItems source;
    // Builds a mob that the receiving item then owns. Headings in the source have a null mob, so
    // code walking an outline must check before it reads one.
    auto mob = [](int ID, int Pdk, const QString &PdkName, const QString &Group, int Tally) {
        auto m = std::make_unique<TMobObj>();
        m->MobID = ID;
        m->PdkID = Pdk;
        m->Pdk = PdkName;
        m->MobCode = QStringLiteral("CODE%1").arg(ID);
        m->Group = Group;
        m->Tally = Tally;
        return m;
    };
    source.push_back({QStringLiteral("Top"), 0, nullptr});
    source.push_back({QString(), 1, mob(1, 10, QStringLiteral("Top"), QStringLiteral("Lambs"), 20)});
    source.push_back({QString(), 1, mob(2, 10, QStringLiteral("Top"), QStringLiteral("lambs"), 5)});
    source.push_back({QString(), 1, mob(3, 11, QStringLiteral("Flat"), QStringLiteral("Ewes"), 7)});
    // The headings are made anew from the mobs' paddocks: the source has no heading for Flat, yet
    // the result has one. Empty item texts in the source do no harm because the new texts come
    // from the mobs.
    const LSPickLists::TMobItems byGroup = LSPickLists::CreateOutlineFromOutline(source, 2);
    QStringList texts;
    for (const auto &i : byGroup)
        texts << QStringLiteral("%1:%2").arg(i.Level).arg(i.Text);
    // Exact group names are summed; a group differing only in case is not added again.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("0:Top"), QStringLiteral("1:Lambs                [20]"),
                                  QStringLiteral("0:Flat"), QStringLiteral("1:Ewes                 [7]")}));
    const LSPickLists::TMobItems byMob = LSPickLists::CreateOutlineFromOutline(source, 0);
    // By mob, each of the three mobs gets a heading and one line below it, 3 x 2 = 6 items. That
    // puts the first mob's line at index 1 and the second mob's heading, with its code, at index
    // 2.
    ASSERT_EQ(byMob.size(), 6u);
    // Centring "Top" in 20 places leaves 17 blanks, 8 to the left and 9 to the right.
    EXPECT_EQ(byMob[1].Text,
              ovStrings::PadStr(QStringLiteral("Top"), 20, QLatin1Char(' '), 2) + QStringLiteral(" - Lambs [20]"));
    EXPECT_EQ(LSPickLists::LocateTextInOutline(byMob, QStringLiteral("code2"), true), 2);
    // This position counts from 0 with the heading included: the heading is 0 and the third mob is
    // 3.
    EXPECT_EQ(LSPickLists::LocateMobInOutline(source, 3), 3);
    // Group and paddock must both match. The group is compared without regard to case, unlike in
    // the regrouping above; the right group in paddock 10 is not found.
    EXPECT_EQ(LSPickLists::LocateGroupPdkInOutline(source, QStringLiteral("EWES"), 11), 3);
    EXPECT_EQ(LSPickLists::LocateGroupPdkInOutline(source, QStringLiteral("Ewes"), 10), -1);

    // Centring gives the left side the smaller half.
    for (const auto &[text, width, expected] :
         QList<std::tuple<QString, int, QString>>{{QStringLiteral("ab"), 5, QStringLiteral(" ab  ")},
                                                  {QStringLiteral("ab"), 6, QStringLiteral("  ab  ")},
                                                  {QStringLiteral("abc"), 6, QStringLiteral(" abc  ")}})
        EXPECT_EQ(ovStrings::PadStr(text, width, QLatin1Char(' '), 2), expected) << text.toStdString();

    TKeyedList<TMobObj> rows;
    // An empty list starts the numbering at 1, while a null list is an error and throws.
    EXPECT_EQ(LSPickLists::GetNextAutoIdFromStringList(&rows), 1);
    // The row's ID is held in BodyWgt and its fraction is cut, not rounded: 7.9 counts as 7, so
    // the next ID is 8 and a search for 7 finds the second row, index 1.
    rows.Add(QStringLiteral("a"), mob(1, 1, QString(), QString(), 1))->BodyWgt = 3.0;
    rows.Add(QStringLiteral("b"), mob(2, 1, QString(), QString(), 1))->BodyWgt = 7.9;
    EXPECT_EQ(LSPickLists::GetNextAutoIdFromStringList(&rows), 8);
    EXPECT_EQ(LSPickLists::FindMobObjByRowID(&rows, 7), 1);
    EXPECT_THROW(LSPickLists::GetNextAutoIdFromStringList(nullptr), Exception);

    // For the yards only the paddock name is written and the farm keeps what the caller had in it.
    // A caller reusing the variable must clear it itself.
    QString farm = QStringLiteral("kept"), pdk;
    LSPickLists::GetPaddockAndFarm(-1, farm, pdk);
    EXPECT_EQ(pdk, QStringLiteral("Yards"));
    EXPECT_EQ(farm, QStringLiteral("kept"));
    LSPickLists::GetPaddockAndFarm(PdkGully, farm, pdk);
    EXPECT_EQ(pdk + u'/' + farm, QStringLiteral("Gully/Hillside"));

    // A job's mobs must still stand where they were: none recorded is no; a mob moved away later is no with a note.
    EXPECT_FALSE(LSPickLists::AreJobMobsAvailable(700, true, Day(1), Day(5)));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The mixed mob is recorded in the yards and still stands there, so the job passes.
    Exec(QStringLiteral("INSERT INTO LS_MobRecs (ClientID, JobNo, MobID, PdkID) VALUES (1, 700, %1, %2)")
             .arg(MobMixed)
             .arg(Yards));
    EXPECT_TRUE(LSPickLists::AreJobMobsAvailable(700, true, Day(1), Day(5)));
    // The ewes are recorded on Gully but do not stand there. One such mob refuses the whole job
    // even though the mixed mob is still in place, and the note names the last date passed,
    // Day(5).
    Exec(QStringLiteral("INSERT INTO LS_MobRecs (ClientID, JobNo, MobID, PdkID) VALUES (1, 700, %1, %2)")
             .arg(MobEwes)
             .arg(PdkGully));
    EXPECT_FALSE(LSPickLists::AreJobMobsAvailable(700, true, Day(1), Day(5)));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("Friday 5th. July 2024")))
        << Shell.Messages[0].Text.toStdString();
}

// The expected values follow ((row - 1) / n) * n + 1 in whole numbers: row 6 in bands of 3 gives 5
// / 3 = 1, then 1 * 3 + 1 = 4. Row 0, the fixed row, and a band size of 0 both give 1, so neither
// leads to a row above the first or to a division by zero.
TEST(PickLists, BandFirstRows)
{
    // Bands of N rows below the fixed row: the first row of the band holding the row.
    for (const auto &[row, n, first] : QList<std::tuple<int, int, int>>{{0, 3, 1},
                                                                        {1, 3, 1},
                                                                        {2, 3, 1},
                                                                        {3, 3, 1},
                                                                        {4, 3, 4},
                                                                        {6, 3, 4},
                                                                        {7, 3, 7},
                                                                        {1, 1, 1},
                                                                        {5, 1, 5},
                                                                        {8, 4, 5},
                                                                        {9, 4, 9},
                                                                        {12, 4, 9},
                                                                        {13, 4, 13},
                                                                        {4, 0, 1}})
        EXPECT_EQ(LSPickLists::GetBandFirstRow(row, n), first) << row << " of bands of " << n;
}

TEST_F(PageSupport, SmallListsSuppliersAndTheEstimatedDeathsGrid)
{
    // The lists as their items, in their orders.
    Exec(QStringLiteral("DELETE FROM LivestockTypes"));
    // Goats go in first and get the highest ID, so the expected order, by ID, matches neither the
    // order of insertion nor the alphabet.
    InsertRows(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName)"),
               {QStringLiteral("5, 'Goats'"), QStringLiteral("0, 'Cattle'"), QStringLiteral("1, 'Sheep'")});
    EXPECT_EQ(LSPageSupport::FillLivestockTypeList(),
              (LSLookups::TLookupItems{
                  {QStringLiteral("Cattle"), 0}, {QStringLiteral("Sheep"), 1}, {QStringLiteral("Goats"), 5}}));
    InsertRows(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate)"),
               {QStringLiteral("1, 1, 'Autumn 2023', %1").arg(double(Day(1, 4, 2023))),
                QStringLiteral("2, 1, 'Spring 2024', %1").arg(double(Day(1, 9, 2024))),
                QStringLiteral("3, 1, 'Autumn 2024', %1").arg(double(Day(1, 4, 2024)))});
    // Newest start date first; the IDs 2, 3, 1 show that neither the ID nor the name sets the
    // order.
    EXPECT_EQ(LSPageSupport::FillShearingList(), (LSLookups::TLookupItems{{QStringLiteral("Spring 2024"), 2},
                                                                          {QStringLiteral("Autumn 2024"), 3},
                                                                          {QStringLiteral("Autumn 2023"), 1}}));
    InsertRows(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, NationalLivestockNumber)"),
               {QStringLiteral("40, 1, 'Saleyards', 'NE123456'"), QStringLiteral("41, 1, 'Neighbour', NULL")});
    EXPECT_EQ(LSPageSupport::GetSupplierNationalLivestockNumber(40), QStringLiteral("NE123456"));
    // A supplier without a number and a supplier that does not exist give the same empty text, so
    // a caller cannot tell them apart.
    EXPECT_EQ(LSPageSupport::GetSupplierNationalLivestockNumber(41), QString());
    EXPECT_EQ(LSPageSupport::GetSupplierNationalLivestockNumber(42), QString());

    // 20 of the ewes go to the Top on the 10th: the grid lists the sheep as they stand, by sex, sub-category and
    // year born; before the move, as they stood then.
    Move(MobEwes, Yards, {{PdkTop, 20}}, Day(10), QStringLiteral("F-22-002-01A mob"));
    // Writes a row as its cells followed by mob/paddock, so the comparison also covers the object
    // behind the row. A row without a mob fails the check but is still printed, as 0/0, and does
    // not end the run with a null access.
    const auto cells = [](const LSPageSupport::TMobGridRows &Rows) {
        QStringList out;
        for (const auto &r : Rows) {
            EXPECT_TRUE(r.Mob && r.Mob->DaysIn == 0 && r.Mob->MobCode == r.Cells.value(0));
            out << r.Cells.join(u'|') +
                       QStringLiteral("|%1/%2").arg(r.Mob ? r.Mob->MobID : 0).arg(r.Mob ? r.Mob->PdkID : 0);
        }
        return out;
    };
    const QStringList now = cells(LSPageSupport::FillEstDeathsGrid(-1, CatSheep, Day(20)));
    // Four sheep mobs make five rows because the ewes now stand in two places, 30 in the yards and
    // 20 on Top.
    EXPECT_EQ(now.size(), 5) << now.join('\n').toStdString();
    // Sorts a copy, because the order of the two ewe rows is not fixed; the grid's own order is
    // checked separately from the third row on.
    QStringList sorted = now;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QStringList{"F-22-002-01A|F-22-002-01A mob|*Yards*|30|0.000||102/-1",
                                   "F-22-002-01A|F-22-002-01A mob|Top|20|0.000||102/10",
                                   "M-22-001-01A|M-22-001-01A mob|*Yards*|50|0.000||101/-1",
                                   "N-22-003-01B|N-22-003-01B mob|*Yards*|50|0.000||103/-1",
                                   "X-MX-004-01B|X-MX-004-01B mob|*Yards*|50|0.000||104/-1"}))
        << now.join('\n').toStdString();
    // The two ewe rows (one sex, sub-category and year) come first, in either order.
    EXPECT_EQ(now.mid(2), (QStringList{"M-22-001-01A|M-22-001-01A mob|*Yards*|50|0.000||101/-1",
                                       "N-22-003-01B|N-22-003-01B mob|*Yards*|50|0.000||103/-1",
                                       "X-MX-004-01B|X-MX-004-01B mob|*Yards*|50|0.000||104/-1"}));
    // On the 5th the move has not happened yet: all 50 ewes are in the yards and the grid has four
    // rows.
    EXPECT_EQ(cells(LSPageSupport::FillEstDeathsGrid(-1, CatSheep, Day(5))).first(),
              QStringLiteral("F-22-002-01A|F-22-002-01A mob|*Yards*|50|0.000||102/-1"));
    EXPECT_EQ(cells(LSPageSupport::FillEstDeathsGrid(-1, CatSheep, Day(5))).size(), 4);
    EXPECT_EQ(cells(LSPageSupport::FillEstDeathsGrid(-1, CatCattle, Day(20))),
              QStringList{"U-22-005-02A|U-22-005-02A mob|*Yards*|20|0.000||105/-1"});
    EXPECT_TRUE(LSPageSupport::FillEstDeathsGrid(-1, 0, Day(20)).empty());

    // The grid's rows found by mob and paddock below the fixed row, and in a list and an outline.
    const LSPageSupport::TMobGridRows grid = LSPageSupport::FillEstDeathsGrid(-1, CatSheep, Day(20));
    // The last argument is the number of fixed rows, and the result includes it, so the matching
    // entry is grid[top - 1]. The wethers, fourth in the grid, are therefore found at 4 and not at
    // 3.
    const int top = LSPickLists::FindMobIDPdkIDInObject(&grid, MobEwes, PdkTop, 0, 1);
    ASSERT_GE(top, 1);
    EXPECT_EQ(grid[top - 1].Cells.value(2), QStringLiteral("Top"));
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(&grid, MobWethers, Yards, 0, 1), 4);
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(&grid, MobWethers, PdkTop, 0, 1), -1);
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(&grid, MobWethers, Yards, 1, 1), -1);
    // The cast gives the null pointer a type so that the right version is chosen; a null grid
    // answers -1 like a mob that is not there.
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(static_cast<const LSPageSupport::TMobGridRows *>(nullptr), MobWethers,
                                                  Yards, 0, 1),
              -1);
    LSPickLists::TMobItems outline;
    outline.push_back({QStringLiteral("Top"), 0, nullptr});
    // The grid keeps its own mob, so the outline and the list below each receive a copy to own.
    outline.push_back({QString(), 1, LSMobObjects::CopyMobObject(*grid[top - 1].Mob)});
    // In an outline this search counts from 1: the mob is the second item and gives 2.
    // LocateMobInOutline counts from 0, so the two results must not be mixed.
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(&outline, MobEwes, PdkTop), 2);
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(&outline, MobEwes, Yards), -1);
    TKeyedList<TMobObj> list;
    list.Add(QStringLiteral("a"), LSMobObjects::CopyMobObject(*grid[3].Mob));
    list.Add(QStringLiteral("b"), LSMobObjects::CopyMobObject(*grid[top - 1].Mob));
    // In a keyed list the position counts from 0, so the second entry gives 1.
    EXPECT_EQ(LSPickLists::FindMobIDPdkIDInObject(&list, MobEwes, PdkTop), 1);

    // A failure goes to the error trap with the routine's name and leaves what was made.
    Raw(QStringLiteral("DROP VIEW ls_CurrentStkdPdks"));
    EXPECT_TRUE(LSPageSupport::FillEstDeathsGrid(-1, CatSheep, Day(20)).empty());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().value(0).startsWith(QStringLiteral("ls_Globals.FillEstDeathsGrid()")))
        << Shell.TrapTexts().join('\n').toStdString();
}
