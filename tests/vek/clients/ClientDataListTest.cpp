// The step list of the client data updates: its order, its conditions and the forced and never-forced rules.

#include "tests/vek/clients/ClientDataFixture.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "vek/vineyard/ViticultureOnly.h"

#include "vek/rainfall/RainfallData.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/db/GlobalSystem.h"

namespace {

using ClientData::TClientDataConditions;

// Checks which update steps are listed, in what order, and what happens when they are run. The
// first tests build the list through Names and compare it with kFullList, taking out the names
// that a condition, an option or an earlier run should remove. The runner test then goes through
// InitialiseClientData to see steps run and be skipped. The last test runs the whole list twice
// over seeded data and compares the database after each pass. The settings link these parts: a
// step's name is also the key under which it is recorded as done, and building a forced list reads
// those records.
class ClientDataList : public TClientDataFixture {
protected:
    // Returns the names in list order without calling a step's Proc, so the client tables stay as
    // they are. Building is not entirely free of effects, though: it gives the database its unique
    // ID, as a test below relies on.
    QStringList Names(TValidateOptions Options, const TClientDataConditions &C)
    {
        QStringList names;
        for (const DataUpdates::TUpdateStep &step : ClientData::BuildClientDataSteps(Options, C))
            names << step.Name;
        return names;
    }
    // Records a step as done without running it, under the same section and key that the runner
    // tests read. The name must match the listed one exactly, or the record has no effect on the
    // list.
    static void Done(const char *Name) { ConfigFiler::SetConfigBoolean(6, QString::fromLatin1(Name), true); }
};

// The expected order as well as the contents: the tests compare whole lists, so a step that moves
// fails them just as a missing one does. Tests copy this list and remove names from the copy,
// which leaves the order of the rest intact. A new step has to be entered here at its place, and
// in the livestock or forced lists below if those rules apply to it.
const QStringList kFullList = {
    "SetConsumableContaminants", "FixDupConsumables1", "FixDupVEK6DBConfigFlag1", "RemoveDuplicateTestItems1",
    "UpdateClientID2", "PABRDefaults1", "VitiMasterLists1", "VitiRecs1", "VitiMapMeradoIDs1", "PEXFactors1",
    "PestStageDefaults1", "PastureRecsToPA_Diary1", "MigrateProduceAcquirers1", "MigrateLabrListToContacts2",
    "MigrateLSSuppliersToContacts1", "MigrateInvSuppliersToContacts1", "SetPermanentStaff", "SetHarvestDest",
    "FixInvLocID1", "UpdateOpAct1", "UpdateOpAct2", "PopulateLSAttributes", "InitIARAnimalMobPdk2",
    "FixAgistment1162Issue", "SystemMinLSRebuildDate2", "RemoveEIDSpaces", "UpdateSAJobFields", "UpdateIARAssignDates",
    "RemoveRogueSplits3", "UpdateBirthsActivityID", "UpdateShearing3", "UpdateLSAttribXYZ2", "SetShearingNames2",
    "SetSelectByIAR3", "SetLS_SplitsGroupField1", "UpdateLSOperation4", "UpdateLSOperation5", "AddLSEventTypes4",
    "UpdateSACSVExportFormat", "UpdateLSAlterNumRecs1", "UpdateCSVFormats", "UpdateSAWeights", "UpdateSAWeights2", "DefaultSequence",
    "SetDateSequence8", "SetSequenceAssignToMob", "SetAttributeVisibility2", "SetDefaultIARStatus",
    "UpdateCottonMicronaire2", "UpdateMachOps1", "UpdateWorkList1", "UpdateNullInventoryID1", "UpdateCatMG",
    "DefaultSA_AllAnimalsForFieldSET", "UpdateGPDiary1", "SystemNewKSeedUnit2", "SystemNewCMUnit2",
    "SystemNewFluidOunceUnit1", "SystemNewImperialBaleUnit1", "SystemNewImperialAreaTypeUnits1",
    "SystemUpdateImperialUnits1", "SystemUpdateUnitFlags2", "SystemUpdateVolumetricUnits1", "UpdateLS_AttributesBW1",
    "UpdateLS_Matings1", "UpdatePerennials1", "FixJobAndLabourRowRecs1", "UpdatePerennialRowLengths1",
    "AddGeneralOverheadsFarm1", "FixChemSprayRecords1", "FixChemSprayRecords2", "FixCropRecsSeedDetails1",
    "DefaultWaterSourceReportUnitID1", "UpdatePABRHasRecheckDateFlag", "AddNewCropStatsIsActiveField",
    "FixFilter_AreasRecs1", "RemoveFodderCrops1", "UpdateChemRecsTgtRemoveOrphanRecords1", "UpdateDailyWeatherRecords1",
    "UpdateClearLegacyMapIDs1", "UpdateMapLinksRemoveDuplicates1", "CreateUserMap1", "SetMobYesNoDefaults1"};

TEST_F(ClientDataList, EveryConditionMetListsAllEightyThreeStepsInOrder)
{
    // The count is checked apart from the comparison, so that changing the list in both places
    // still calls for a deliberate change here.
    EXPECT_EQ(kFullList.size(), 83);
    EXPECT_EQ(Names({}, AllOn()), kFullList);
    // With no options both kinds of data are processed, so the empty set and the two options
    // together must give the same list.
    EXPECT_EQ(Names({vdVEKData, vdMappingData}, AllOn()), kFullList) << "client data is processed with vdVEKData";
}

// Each case starts from AllOn and changes one condition, then compares the complete list. That
// shows the named steps are gone and also that no other step went with them.
TEST_F(ClientDataList, ConditionsLeaveOutTheirSteps)
{
    // The steps a crop-only installation does without. There are 31 of them, so that case expects
    // 83 - 31 = 52 names.
    const QStringList livestock = {
        "PopulateLSAttributes", "InitIARAnimalMobPdk2", "FixAgistment1162Issue", "SystemMinLSRebuildDate2",
        "RemoveEIDSpaces", "UpdateSAJobFields", "UpdateIARAssignDates", "RemoveRogueSplits3", "UpdateBirthsActivityID",
        "UpdateShearing3", "UpdateLSAttribXYZ2", "SetShearingNames2", "SetSelectByIAR3", "SetLS_SplitsGroupField1",
        "UpdateLSOperation4", "UpdateLSOperation5", "AddLSEventTypes4", "UpdateSACSVExportFormat", "UpdateLSAlterNumRecs1",
        "UpdateCSVFormats", "UpdateSAWeights", "UpdateSAWeights2", "DefaultSequence", "SetDateSequence8",
        "SetSequenceAssignToMob", "SetAttributeVisibility2", "SetDefaultIARStatus", "UpdateCatMG",
        "DefaultSA_AllAnimalsForFieldSET", "UpdateLS_AttributesBW1", "UpdateLS_Matings1"};
    struct TCase {
        const char *What;
        std::function<void(TClientDataConditions &)> Change;
        QStringList Missing;
    };
    // Some conditions list steps when true and others remove them: CropOnly, Enterprise and
    // FixAgistment1162Issue are left false by AllOn and drop steps once set. A step may also
    // depend on two conditions: SystemMinLSRebuildDate2 goes for a crop-only installation and also
    // when VEK6DB is false.
    const TCase cases[] = {
        {"not viticulture-only", [](auto &c) { c.VitOnlyDataset = false; },
         {"VitiMasterLists1", "VitiRecs1", "VitiMapMeradoIDs1"}},
        {"crop-only installation", [](auto &c) { c.CropOnly = true; }, livestock},
        {"no horticulture", [](auto &c) { c.Horticulture = false; }, {"FixJobAndLabourRowRecs1", "FixFilter_AreasRecs1"}},
        {"enterprise mode", [](auto &c) { c.Enterprise = true; }, {"UpdateClientID2"}},
        {"client 0", [](auto &c) { c.ClientID = 0; }, {"UpdateClientID2"}},
        {"schema not yet applied", [](auto &c) { c.VEK6DB = false; },
         {"MigrateInvSuppliersToContacts1", "SystemMinLSRebuildDate2"}},
        {"agistment fixed on this installation", [](auto &c) { c.FixAgistment1162Issue = true; },
         {"FixAgistment1162Issue"}},
        {"weather or rainfall not used", [](auto &c) { c.WeatherAndRainfall = false; }, {"UpdateDailyWeatherRecords1"}},
    };
    for (const TCase &t : cases) {
        TClientDataConditions c = AllOn();
        t.Change(c);
        QStringList expected = kFullList;
        for (const QString &name : t.Missing)
            expected.removeOne(name);
        // Each case builds its own conditions and its own expected list, so nothing carries over,
        // and the text in What tells which case failed.
        EXPECT_EQ(Names({}, c), expected) << t.What;
    }
}

TEST_F(ClientDataList, MappingDataAloneListsOnlyTheClientIDStampAndTheUserMap)
{
    // UpdateClientID2 is in this short list because it also stamps the mapping tables. It still
    // obeys its own condition: with Enterprise set, the user map step alone is left.
    EXPECT_EQ(Names({vdMappingData}, AllOn()), (QStringList{"UpdateClientID2", "CreateUserMap1"}));
    TClientDataConditions c = AllOn();
    c.Enterprise = true;
    EXPECT_EQ(Names({vdMappingData}, c), QStringList{"CreateUserMap1"});
    EXPECT_FALSE(Names({vdVEKData}, AllOn()).contains(QStringLiteral("CreateUserMap1"))) << "client data only";
}

// Two rules are told apart here. Steps in neverForced may appear in a forced list until they have
// run once; those in notWhenForced are absent from a forced list from the start, and once done
// they are absent from a normal one too.
TEST_F(ClientDataList, ForcedRunsLeaveOutTheStepsThatMustNotRunTwice)
{
    const QStringList neverForced = {"VitiMasterLists1",        "MigrateProduceAcquirers1",
                                     "MigrateLabrListToContacts2", "MigrateLSSuppliersToContacts1",
                                     "MigrateInvSuppliersToContacts1", "SystemMinLSRebuildDate2",
                                     "AddNewCropStatsIsActiveField"};
    const QStringList notWhenForced = {"UpdateLS_Matings1", "UpdatePerennials1"};

    // Nothing has run yet: a forced run lists the never-forced steps, never the two left out of forced runs.
    QStringList expected = kFullList;
    for (const QString &name : notWhenForced)
        expected.removeOne(name);
    // With nothing recorded, the forced list is the full list less two: 83 - 2 = 81.
    EXPECT_EQ(Names({vdForceDataUpdates}, AllOn()), expected);

    // Once they ran: gone from a forced run; a normal run still lists them (the runner skips done steps).
    for (const QString &name : neverForced + notWhenForced)
        Done(name.toLatin1().constData());
    // Now the seven in neverForced go as well, which leaves 81 - 7 = 74 names in the forced list.
    for (const QString &name : neverForced)
        expected.removeOne(name);
    EXPECT_EQ(Names({vdForceDataUpdates}, AllOn()), expected);
    QStringList normal = kFullList;
    for (const QString &name : notWhenForced)
        normal.removeOne(name);
    // The normal list has 81 names: the seven are back, because skipping a done step is otherwise
    // the runner's task and not the list's.
    EXPECT_EQ(Names({}, AllOn()), normal) << "a done step left out of forced runs is not listed at all";
}

// The ID must be made once and then kept. A second build with other options has to find the stored
// value and leave it alone, or the database would change identity with each start.
TEST_F(ClientDataList, BuildingTheListGivesTheDatabaseItsIdentity)
{
    EXPECT_TRUE(Global::GetUniqueDataBaseID().isEmpty());
    Names({vdMappingData}, AllOn());
    const QString id = Global::GetUniqueDataBaseID();
    EXPECT_FALSE(id.isEmpty());
    Names({}, AllOn());
    EXPECT_EQ(Global::GetUniqueDataBaseID(), id);
}

TEST_F(ClientDataList, CurrentConditionsComeFromTheSettingsAndEditionFlags)
{
    // A value other than the fixture's 3, so that a client number fixed in the code would be
    // noticed.
    MultiClient::CurrentClientID = 5;
    TClientDataConditions c = ClientData::CurrentConditions();
    EXPECT_EQ(c.ClientID, 5);
    // The baseline matters: with all seven flags false before anything is set, each true value
    // further down is due to the settings made in between.
    EXPECT_FALSE(c.VitOnlyDataset || c.CropOnly || c.Horticulture || c.Enterprise || c.VEK6DB ||
                 c.FixAgistment1162Issue || c.WeatherAndRainfall);

    // The dataset's own flag, read through the vineyard rules.
    VineyardServices::Register();
    ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true);
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("VEK6DB"), true);
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("FixAgistment1162Issue"), true);
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseHorticulture"), true);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("Weather"), true);
    // No crop-only flag is set in this test up to here, yet CropOnly is expected to be true below:
    // it follows from the viticulture setup.
    Version::Flags().UseViticulture = true;
    c = ClientData::CurrentConditions();
    EXPECT_TRUE(c.VitOnlyDataset && c.CropOnly && c.Horticulture && c.VEK6DB && c.FixAgistment1162Issue);
    EXPECT_FALSE(c.WeatherAndRainfall) << "both modules are needed";
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("Rainfall"), true);
    EXPECT_TRUE(ClientData::CurrentConditions().WeatherAndRainfall);

    // The main window's flag wins over the setting once installed.
    Registry::Entry<ClientData::THorticultureFlag>() = [] { return false; };
    // The UseHorticulture setting is still true at this point, so false can come only from the
    // installed function. TearDown empties that entry again.
    EXPECT_FALSE(ClientData::CurrentConditions().Horticulture);

    // The crop-diary edition never has viticulture-only datasets.
    Version::Flags() = Version::TVersionFlags();
    // The flags were just put back to their defaults, which takes UseViticulture away, while the
    // dataset's VitOnly flag is still stored as true. The edition therefore outweighs what the
    // dataset says about itself.
    Version::Flags().UseCropOnly = true;
    EXPECT_FALSE(ClientData::CurrentConditions().VitOnlyDataset);
}

TEST_F(ClientDataList, TheRunnerRunsEachStepOnceAndOnlyForAnAdministrator)
{
    // FixDupConsumables1 serves as the probe, since its effect can be read from the names: the
    // second 'Urea' becomes 'Urea1' once the step has run.
    ExecAll(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (1, 'Urea'), (2, 'Urea')"));
    const auto names = [&] { return Rows(QStringLiteral("SELECT Consumable FROM Consumables ORDER BY ConID")); };
    UserCaps::SetUserIsAdmin(false);
    ClientData::InitialiseClientData({}, nullptr);
    EXPECT_EQ(names(), (QStringList{"Urea", "Urea"}));
    // Nothing may be recorded for a user who is not an administrator. If it were, the
    // administrator's later run would skip the step and the duplicate would stay.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("FixDupConsumables1"), false));

    UserCaps::SetUserIsAdmin(true);
    EXPECT_NO_THROW(ClientData::InitialiseClientData({}, nullptr)) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(names(), (QStringList{"Urea", "Urea1"}));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("FixDupConsumables1"), false));
    EXPECT_TRUE(Shell.Messages.isEmpty()) << "no step failed";

    // Done steps are skipped until every step is forced.
    ExecAll(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (3, 'Urea')"));
    // The new duplicate stays, because the step is recorded as done and does not look at the data
    // again.
    ClientData::InitialiseClientData({}, nullptr);
    EXPECT_EQ(names(), (QStringList{"Urea", "Urea1", "Urea"}));
    // Forced, the step runs once more and has to avoid a name already in use: 'Urea1' is taken by
    // item 2, so item 3 becomes 'Urea2'.
    ClientData::InitialiseClientData({vdForceDataUpdates}, nullptr);
    EXPECT_EQ(names(), (QStringList{"Urea", "Urea1", "Urea2"}));

    ClientData::InstallSwitchService();
    EXPECT_TRUE(bool(Registry::Entry<MultiClient::TSwitchServices>().InitialiseClientData));
    // The client fixture's own TearDown does not reset this entry, so the test empties it itself;
    // otherwise the real updates would stay installed for whatever runs next.
    Registry::Entry<MultiClient::TSwitchServices>().InitialiseClientData = nullptr;
}

} // namespace

namespace {

// Helpers for comparing the client database before and after a pass. They cover the database
// VekLocal; seeds put into the other databases are input for the steps and are not compared.
class ClientDataTwice : public TClientDataFixture {
protected:
    // Every table of the client database but the settings, each as its sorted rows.
    QStringList Snapshot()
    {
        TStringList tables;
        ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QString(), false, false, tables);
        QStringList all;
        for (int i = 0; i < tables.Count(); ++i) {
            const QString table = tables[i];
            // The settings hold the records of which steps are done, along with other bookkeeping
            // of the runs. A difference there would say nothing about whether a step altered
            // client data twice.
            if (table.compare(QStringLiteral("Config"), Qt::CaseInsensitive) == 0)
                continue;
            // The statement asks for no order, so the rows are sorted as text before they are
            // compared. A step that deletes and reinserts the same rows then counts as no change,
            // while an extra duplicate still shows as one more line.
            QStringList rows = Rows(QStringLiteral("SELECT * FROM [%1]").arg(table));
            rows.sort();
            for (const QString &row : rows)
                all << table + QStringLiteral(": ") + row;
        }
        return all;
    }
    // Runs every listed step as the runner does, recording each as done; a step that raises fails the test.
    void RunAll(TValidateOptions Options)
    {
        // The daily weather rebuild, as the program connects it.
        RainfallData::Register();
        // The list is built before the first step runs, so the records written inside the loop
        // affect the next call of RunAll and not this one.
        for (const DataUpdates::TUpdateStep &step : ClientData::BuildClientDataSteps(Options, AllOn())) {
            // A step that raises does not end the loop: the failure is noted under its name, the
            // step is still recorded as done, and the later ones run, so one pass reports all the
            // steps that raise.
            EXPECT_NO_THROW(step.Proc()) << step.Name.toStdString();
            ConfigFiler::SetConfigBoolean(6, step.Name, true);
        }
    }
};

// The first pass is normal and records its steps as done; the second is forced. Since the nine
// names that the forced rules exclude are recorded by then, the second pass repeats the other 74,
// and those are the steps shown here to be repeatable.
TEST_F(ClientDataTwice, RunningTheWholeListTwiceChangesNothingTheSecondTime)
{
    // Held in a named variable so that it lasts until the test ends; an unnamed temporary would be
    // gone before the first pass.
    const TVitOnlyByFlag edition;
    ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true);
    ExecAll(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Home Farm')"), QStringLiteral("VEKCBLocal"));
    ExecAll(QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (-999, 'Grapes', -1), (7, 'Shiraz', -1)"));
    // The first pass should turn the three equal names into Urea, Urea1 and Urea2, which a second
    // pass must accept as they are and not number again.
    ExecAll(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (1, 'Urea'), (2, 'Urea'), (3, 'Urea'), (4, 'A*')"));
    ExecAll(QStringLiteral("INSERT INTO LeafTest (Id, LongName, ClientID) VALUES (1, 'Boron ppm', 0), (2, 'Calcium (%)', 0)"));
    ExecAll(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName) VALUES (5, 'Botrytis')"));
    ExecAll(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (20, 'ton', 'Tons', 'M', 1), "
                           "(25, 'ac', 'Acres', 'A', 1), (31, 'x', 'x', 'L', 1)"));
    ExecAll(QStringLiteral("INSERT INTO Updates (UpdateName, Data1, Data2, Data3) VALUES ('PexUnitFactor1', '20', NULL, '1.5'), "
                           "('WeatherStationTypes1', 'Davis', '2', NULL), ('MeradoGrowthStages', '5', 'Budburst', 'EL4')"),
            QStringLiteral("VEKQueriesLocal"));
    ExecAll(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1151, 1, 'Move')"),
            QStringLiteral("VEKQueriesLocal"));
    ExecAll(QStringLiteral("INSERT INTO CottonMicronaire (MicronID, Micronaire) VALUES (1, 'G4'), (2, 'G5')"),
            QStringLiteral("VEKQueriesLocal"));
    // The client's IDs are crossed against the lookup above, where G4 is 1 and G5 is 2. This is a
    // hard case for a repeat: a step that exchanged the two IDs without first looking at the names
    // would change them back in the second pass.
    ExecAll(QStringLiteral("INSERT INTO CottonMicronaire (MicronID, Micronaire) VALUES (2, 'G4'), (1, 'G5')"));
    ExecAll(QStringLiteral("INSERT INTO CottRecs (JobNo, MicronID) VALUES (1, 1), (2, 2)"));
    ExecAll(QStringLiteral("INSERT INTO PastureRecs (JobNo, TheDate) VALUES (1, #8/1/2020#)"));
    ExecAll(QStringLiteral("INSERT INTO Acquirers (AcquirerID, Acquirer) VALUES (1, 'Mill')"));
    ExecAll(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, Supplier, SupplierType) VALUES (100, 'Maker', 3)"));
    ExecAll(QStringLiteral("INSERT INTO Inventory (InvID, LocID, InventoryID) VALUES (1, 4, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, [Sequence], MobID, PdkID, BCDExcept, X) VALUES "
                           "(3, 10, NULL, 5, 6, 'B', 1)"));
    ExecAll(QStringLiteral("INSERT INTO LS_MobStats (JobNo, MobID, PdkID, ActivityID, Agistments, Births, AvgWeight) VALUES "
                           "(10, 5, 6, 1162, 1, NULL, 40), (11, 5, 6, NULL, NULL, 2, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, StartDate, ShearYear) VALUES (1, #3/5/2021#, '2021')"));
    // The space inside the electronic ID gives RemoveEIDSpaces something to do in the first pass.
    ExecAll(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID, ElectronicID) VALUES "
                           "(3, 1, 5, 6, '982 0001')"));
    ExecAll(QStringLiteral("INSERT INTO SA_StkdPdks (AnimalID, JobNo, TheDate, [Sequence]) VALUES (1, 50, 45000, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO SA_Matings (ClientID, JobNo, SireAID, DamAID) VALUES (3, 1, 10, 20)"));
    // With the factor 0.5 the row's 90 becomes a length of 45. The second pass must work it out
    // from VineSpace again and not from the result, which would halve it to 22.5.
    ExecAll(QStringLiteral("INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, CropID, VarietyID, PlantsPerMetre) VALUES "
                           "(3, 10, 501, 1, 2, 0.5)"));
    ExecAll(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, VineSpace) VALUES "
                           "(3, 501, 1, 1, 90)"));
    ExecAll(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, VineFirstRow) VALUES (3, 501, 1, 9)"));
    // This fodder harvest moves to '#' in the first pass and the statistics of crop 'A' go. The
    // '#' row seeded next must remain after both passes, although the harvest then matches it.
    ExecAll(QStringLiteral("INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, TheDate, Area, "
                           "HarvType) VALUES (3, 1, 10, '2020', 'A', 0, 45000, 12, 'F')"));
    ExecAll(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode) VALUES (3, 10, '2020', 'A'), "
                           "(3, 10, '2020', '#')"));
    // Two identical links, of which one may go. The repeat finds a single link and must leave it.
    ExecAll(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES "
                           "(3, 1, 1, 'A', 1, '2020'), (3, 1, 1, 'A', 1, '2020')"));
    ExecAll(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1) VALUES (3, 1, '2020', 1, 4)"));

    RunAll({});
    const QStringList first = Snapshot();
    // Guards against an empty success: if the first pass had changed nothing, two equal snapshots
    // would prove nothing about repeating it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Consumables WHERE Consumable IN ('Urea1', 'Urea2')")),
              QStringLiteral("2"))
        << "the first run did change the data";
    RunAll({vdForceDataUpdates});
    // Compares complete text lists, so a changed field, a lost row or an added one in a table
    // other than Config fails the test.
    EXPECT_EQ(Snapshot(), first);
}

} // namespace
