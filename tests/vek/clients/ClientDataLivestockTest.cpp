// The livestock and individual-animal steps of the client data updates.

#include "tests/vek/clients/ClientDataFixture.h"

namespace {

// Inserts old-style rows with ExecAll, runs named update steps with RunStep and compares what is
// left in the tables. Rows returns a record as one string, with its columns joined by a bar and
// NULL shown as <null>, so an expectation covers changed and untouched columns together. Inserts
// that name VEKQueriesLocal fill the master lists, the others the client's own tables. Within a
// test the order matters, since later steps and expectations read rows that earlier ones inserted
// or changed. One test goes through InitialiseClientData instead of RunStep, to cover the recorded
// flags that decide whether a step runs.
class ClientDataLivestock : public TClientDataFixture {};

// The source rows differ in BCDExcept, Sequence and an existing target row, so one result shows
// which are copied, skipped or left alone. CSIn arrives as CS and BodyWgt as BW.
TEST_F(ClientDataLivestock, AttributesAreCopiedFromStockingRowsOnceAndPlaced)
{
    // Job 12 carries 'A' in BCDExcept and must give no attribute row; B, C and D are the values
    // that count. Job 11 has no sequence, which matters for the second run because NULL = NULL is
    // not true in SQL.
    ExecAll(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, TheDate, [Sequence], MobID, PdkID, [Group], DSE, CSIn, "
                           "BodyWgt, BCDExcept, URI, X, Y, Z, [GUID]) VALUES "
                           "(3, 10, 45000, 1, 5, 6, 'Ewes', 1.5, 3, 60, 'B', 'u1', 1, 2, 3, 'g1'), "
                           "(3, 11, 45001, NULL, 5, 6, NULL, 1, 2, 50, 'C', 'u2', 4, 5, 6, 'g2'), "
                           "(3, 12, 45002, 1, 5, 6, NULL, 1, 2, 50, 'A', 'u3', 7, 8, 9, 'g3'), "
                           "(3, 13, 45003, 1, 7, 6, NULL, 1, 2, 50, 'D', 'u4', 7, 8, 9, 'g4')"));
    // This row already stands for job 13, so the copy must neither add a second one nor fill this
    // one: its BW stays 0 although the stocking row says 50.
    ExecAll(QStringLiteral("INSERT INTO LS_Attributes (JobNo, [Sequence], MobID, PdkID, BCDExcept, BW) VALUES (13, 1, 7, 6, 'D', 0)"));
    for (int run = 0; run < 2; ++run)
        RunStep(QStringLiteral("PopulateLSAttributes"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, JobNo, TheDate, [Sequence], MobID, PdkID, [Group], DSE, CS, BW, BCDExcept, "
                                  "URI, X, Y, Z, [GUID] FROM LS_Attributes ORDER BY JobNo")),
              (QStringList{"3|10|45000|1|5|6|Ewes|1.5|3|60|B|u1|1|2|3|g1",
                           "3|11|45001|<null>|5|6|<null>|1|2|50|C|u2|4|5|6|g2",
                           "0|13|<null>|1|7|6|<null>|<null>|<null>|0|D|<null>|<null>|<null>|<null>|<null>"}))
        << "a row with a NULL sequence is found again on the second run";

    // Job 13 gets its position here, 7, 8, 9 from the stocking row of the same job, because the
    // copy passed it over. Jobs 10 and 11 keep the coordinates they were copied with.
    RunStep(QStringLiteral("UpdateLSAttribXYZ2"));
    RunStep(QStringLiteral("SetAttributeVisibility2"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, X, Y, Z, Display FROM LS_Attributes ORDER BY JobNo")),
              (QStringList{"10|1|2|3|1", "11|4|5|6|1", "13|7|8|9|1"}));
}

// Each row has a value in at most one of the count columns, so the final ActivityID shows which
// column decided it. Job 6 has none and must stay NULL.
TEST_F(ClientDataLivestock, MobStatisticsActivitiesAndTheInstallationWideAgistmentFix)
{
    // Jobs 1 and 2 both start at 1162 and differ in Agistments: 5 moves job 1 to 1156, while 0
    // leaves job 2 at 1162.
    ExecAll(QStringLiteral("INSERT INTO LS_MobStats (JobNo, ActivityID, Agistments, Births, Deaths, [Add]) VALUES "
                           "(1, 1162, 5, NULL, NULL, NULL), (2, 1162, 0, NULL, NULL, NULL), (3, NULL, NULL, 4, NULL, NULL), "
                           "(4, NULL, NULL, NULL, 2, NULL), (5, NULL, NULL, NULL, NULL, 1), (6, NULL, NULL, NULL, NULL, NULL)"));
    RunStep(QStringLiteral("FixAgistment1162Issue"));
    // Births give 1162 (job 3). Deaths and additions both give 1154 in the next step (jobs 4 and
    // 5).
    RunStep(QStringLiteral("UpdateBirthsActivityID"));
    RunStep(QStringLiteral("UpdateLSAlterNumRecs1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, ActivityID FROM LS_MobStats ORDER BY JobNo")),
              (QStringList{"1|1156", "2|1162", "3|1162", "4|1154", "5|1154", "6|<null>"}));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("FixAgistment1162Issue"), false))
        << "recorded for the installation, so other client databases do not list it";
    // The conditions read the same flag, so they must report the fix as done once the step has
    // run.
    EXPECT_TRUE(ClientData::CurrentConditions().FixAgistment1162Issue);
}

// Three blocks share one database: splits against moves, defaults for empty columns, then the two
// lists taken from the master database. The moves inserted first are read again in the SelectByIAR
// check.
TEST_F(ClientDataLivestock, SplitsMovesShearingsAndTheOperationLists)
{
    ExecAll(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID, [Group], SelectByIAR) VALUES "
                           "(3, 1, 5, 6, 7, 'Weaners', NULL), (3, 2, 5, 6, 7, '', 0)"));
    // Split 9 has no move with its job number, which makes it the rogue one. Split 1 has a move
    // but no group, and split 2 has a group that must survive.
    ExecAll(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, PdkId, GoneToPdkId, GoneToMobID, [Group]) VALUES "
                           "(3, 1, 6, 7, 5, NULL), (3, 2, 6, 7, 5, 'Keep'), (3, 9, 6, 7, 5, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO LS_StkdPdks (JobNo, MobID, PdkID) VALUES (9, 5, 6), (1, 5, 6)"));
    RunStep(QStringLiteral("RemoveRogueSplits3"));
    // Runs after the rogue split is gone and takes the missing group from the move of the same
    // job, so split 1 becomes 'Weaners'.
    RunStep(QStringLiteral("SetLS_SplitsGroupField1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, [Group] FROM LS_Splits ORDER BY JobNo")), (QStringList{"1|Weaners", "2|Keep"}));
    // Removing split 9 also removes the stocking row of job 9; the row of job 1 stays because its
    // move exists.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo FROM LS_StkdPdks")), QStringList{"1"});

    // Date literals between # signs are read month first, so #3/5/2021# is 5 March and the missing
    // name becomes 'March 2021'. A name already given, 'Spring', is kept.
    ExecAll(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, StartDate, ShearYear, [Name]) VALUES (1, #3/5/2021#, '2021', NULL), "
                           "(2, #10/1/2020#, '2020', 'Spring')"));
    ExecAll(QStringLiteral("INSERT INTO LS_WoolBales (Shipped) VALUES (NULL), (-1)"));
    ExecAll(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, Shipped) VALUES (1, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO LS_MobStats (JobNo, SelectByIAR) VALUES (1, NULL)"));
    // DefaultSequence falls back on the job number: job 4 without a sequence gets 4, while job 5
    // keeps its 2.
    ExecAll(QStringLiteral("INSERT INTO ls_MobRecs (JobNo, SelectByIAR, [Sequence]) VALUES (4, NULL, NULL), (5, -1, 2)"));
    ExecAll(QStringLiteral("INSERT INTO LS_Harvest (JobNo, SelectByIAR) VALUES (1, NULL)"));
    for (const char *step : {"SetShearingNames2", "UpdateShearing3", "SetSelectByIAR3", "DefaultSequence"})
        RunStep(QString::fromLatin1(step));
    EXPECT_EQ(Rows(QStringLiteral("SELECT [Name] FROM LS_Shearings ORDER BY ShearingID")), (QStringList{"March 2021", "Spring"}));
    // UNION ALL keeps equal rows, where a plain UNION would fold the zeros together and hide a
    // table that was missed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Shipped FROM LS_WoolBales UNION ALL SELECT Shipped FROM LS_WoolLots")),
              (QStringList{"0", "-1", "0"}));
    // Four zeros are expected from three tables because LS_Moves has two rows, one of them already
    // 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SelectByIAR FROM LS_MobStats UNION ALL SELECT SelectByIAR FROM LS_Moves UNION ALL "
                                  "SELECT SelectByIAR FROM LS_Harvest")),
              (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, SelectByIAR, [Sequence] FROM ls_MobRecs ORDER BY JobNo")),
              (QStringList{"4|0|4", "5|-1|2"}));

    ExecAll(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1, 1, 'Old move'), (2, 0, 'Spray')"));
    // The master list holds two rows of group 1 and one of group 0. Row 900 must not reach the
    // client, as the step deals with group 1 alone.
    ExecAll(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation, MonoActivity, Info, "
                           "Disabled, LSEventID, LSAssociated, LSQuickAdd) VALUES (1151, 30, 1, 'Move', -1, 'Moves', 0, 4, "
                           "-1, 0), (1160, 31, 1, 'Sale', 0, NULL, 0, 5, -1, -1), (900, 1, 0, 'Crop op', 0, NULL, 0, 0, 0, 0)"),
            QStringLiteral("VEKQueriesLocal"));
    ExecAll(QStringLiteral("INSERT INTO LS_EventTypes (ClientID, EventID, [Description], [Order]) VALUES (3, 1, 'Old', 1)"));
    ExecAll(QStringLiteral("INSERT INTO LS_EventTypes (ClientID, EventID, [Description], [Order]) VALUES (7, 1, 'Birth', 2), "
                           "(7, 2, 'Death', 1)"),
            QStringLiteral("VEKQueriesLocal"));
    RunStep(QStringLiteral("UpdateLSOperation4"));
    RunStep(QStringLiteral("AddLSEventTypes4"));
    // The client's old group 1 row is replaced by the master's two, while its own 'Spray' in group
    // 0 stays with its empty columns.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OperationID, PrimaryActivityID, GroupID, Operation, MonoActivity, Info, Disabled, "
                                  "LSEventID, LSAssociated, LSQuickAdd FROM Operations ORDER BY OperationID")),
              (QStringList{"2|<null>|0|Spray|<null>|<null>|<null>|<null>|<null>|<null>",
                           "1151|30|1|Move|-1|Moves|0|4|-1|0", "1160|31|1|Sale|0|<null>|0|5|-1|-1"}));
    // The client's 'Old' entry gives way to the master's event 1. The copies carry ClientID 0, not
    // the 7 they have in the master list.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, EventID, [Description], [Order] FROM LS_EventTypes ORDER BY EventID")),
              (QStringList{"0|1|Birth|2", "0|2|Death|1"}));
}

// UpdateLSOperation4 is marked as done beforehand, so the start-up run skips it and
// UpdateLSOperation5 has to bring the rows.
TEST_F(ClientDataLivestock, AStoreThatCopiedNoLivestockOperationsGetsThemFromTheMasterListOnce)
{
    // Made while the master list was empty: the first copy ran and was recorded with nothing to copy.
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("UpdateLSOperation4"), true);
    ExecAll(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                           "(1153, 1153, 1, 'Livestock Movements'), (1154, 1154, 1, 'Alter Mob Numbers'), "
                           "(1143, 3, 0, 'Chemical Applications')"),
            QStringLiteral("VEKQueriesLocal"));
    // A lambda, so the table is queried afresh at each call and the same check serves both
    // start-up runs.
    const auto livestock = [&] {
        return Rows(QStringLiteral("SELECT OperationID, Operation FROM Operations WHERE GroupID = 1 ORDER BY OperationID"));
    };
    ClientData::InitialiseClientData({}, nullptr);
    EXPECT_EQ(livestock(), (QStringList{"1153|Livestock Movements", "1154|Alter Mob Numbers"}));
    // This flag is what keeps the second start-up run from copying the deleted operation back.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("UpdateLSOperation5"), false));
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    // Once: a row the client removed afterwards stays removed.
    ExecAll(QStringLiteral("DELETE FROM Operations WHERE OperationID = 1154"));
    ClientData::InitialiseClientData({}, nullptr);
    EXPECT_EQ(livestock(), QStringList{"1153|Livestock Movements"});
}

// Covers text turned into typed columns, defaults for NULL flags and the sort key built from date
// and sequence.
TEST_F(ClientDataLivestock, IndividualAnimalFieldsFormatsAndWeights)
{
    // The operation decides where the comment's number goes: 1154 to AlterType, 1160 to SalePrice,
    // 1161 to PurchasePrice. Text such as 'cash', a NULL comment and job 7 with another operation
    // must leave the three columns NULL.
    ExecAll(QStringLiteral("INSERT INTO SA_Jobs (AnimalID, JobNo, OperationID, Comment) VALUES (1, 1, 1154, '2'), "
                           "(1, 2, 1160, '125.5'), (1, 3, 1161, '80'), (1, 4, 1160, 'cash'), (1, 5, 1161, NULL), "
                           "(1, 6, 1154, 'n/a'), (1, 7, 1, '9')"));
    RunStep(QStringLiteral("UpdateSAJobFields"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, AlterType, SalePrice, PurchasePrice FROM SA_Jobs ORDER BY JobNo")),
              (QStringList{"1|2|<null>|<null>", "2|<null>|125.5|<null>", "3|<null>|<null>|80", "4|<null>|<null>|<null>",
                           "5|<null>|<null>|<null>", "6|<null>|<null>|<null>", "7|<null>|<null>|<null>"}));

    ExecAll(QStringLiteral("INSERT INTO SA_CSVFormats (IsExport, CSVType, ExportKind) VALUES (NULL, NULL, ''), (0, 2, 'NLIS')"));
    RunStep(QStringLiteral("UpdateSACSVExportFormat"));
    RunStep(QStringLiteral("UpdateCSVFormats"));
    // A missing IsExport becomes 1, not the -1 seen in other flag columns, and a missing CSVType
    // becomes 0. The second format has its values and keeps them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsExport, CSVType, ExportKind FROM SA_CSVFormats ORDER BY FormatID")),
              (QStringList{"1|0|<null>", "0|2|NLIS"}));

    ExecAll(QStringLiteral("INSERT INTO SA_WeightList (WeightID, IsBreedPlan, IsLambPlan, AllowMultiple, ValidateOnImport) "
                           "VALUES (1, NULL, -1, NULL, -1)"));
    ExecAll(QStringLiteral("INSERT INTO SA_WeightRecs (IsValidWeight) VALUES (0), (NULL)"));
    RunStep(QStringLiteral("UpdateSAWeights"));
    RunStep(QStringLiteral("UpdateSAWeights2"));
    // The NULL flags become 0 and IsLambPlan keeps its -1, but ValidateOnImport is reset to 0 even
    // though it was set.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsBreedPlan, IsLambPlan, AllowMultiple, ValidateOnImport FROM SA_WeightList")),
              QStringList{"0|-1|0|0"});
    // Not just a default for NULL: a stored 0 is turned into -1 as well.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsValidWeight FROM SA_WeightRecs")), (QStringList{"-1", "-1"}));

    ExecAll(QStringLiteral("INSERT INTO SA_StkdPdks (AnimalID, JobNo, TheDate, [Sequence]) VALUES (1, 50, 45000.75, NULL), "
                           "(1, -1, 45001, 0), (1, 60, 45002, 7)"));
    RunStep(QStringLiteral("DefaultSequence"));
    RunStep(QStringLiteral("SetSequenceAssignToMob"));
    // DateSequence is the whole day plus the sequence divided by 100,000,000. Job 50 drops the .75
    // of its date and gets 45000 + 0.0000005. Job -1 ends with sequence -1, so 45001 - 0.00000001
    // gives 45000.99999999, which sorts before the other entries of that day.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, [Sequence], DateSequence FROM SA_StkdPdks ORDER BY AutoRecID")),
              (QStringList{"50|50|45000.0000005", "-1|-1|45000.99999999", "60|7|45002.00000007"}));

    ExecAll(QStringLiteral("INSERT INTO SA_AllAnimals (AnimalID, Status, [SET]) VALUES (1, NULL, NULL), (2, 3, 0)"));
    ExecAll(QStringLiteral("INSERT INTO LS_Categories (CatID, MatingGroups) VALUES (1, NULL), (2, 4)"));
    RunStep(QStringLiteral("SetDefaultIARStatus"));
    RunStep(QStringLiteral("DefaultSA_AllAnimalsForFieldSET"));
    RunStep(QStringLiteral("UpdateCatMG"));
    // The defaults differ, 0 for Status and 1 for SET, and apply to NULL alone: the second
    // animal's SET of 0 is a real value and stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AnimalID, Status, [SET] FROM SA_AllAnimals ORDER BY AnimalID")),
              (QStringList{"1|0|1", "2|3|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MatingGroups FROM LS_Categories ORDER BY CatID")), (QStringList{"0", "4"}));
}

} // namespace
