// Client data update steps of the livestock and individual-animal modules.

#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientDataSteps.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace ClientDataSteps {

namespace {

using dbUtil::ExecSQL;

// Both names go into the SQL as they stand, so a caller must bracket a reserved word itself.
// Values already set are kept, and a second run finds nothing to do.
void SetZeroWhereNull(const QString &Table, const QString &Field)
{
    ExecSQL(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL").arg(Table, Field));
}

// Equal, or both NULL: rows whose key holds a NULL are found again, not copied again.
QString SameOrBothNull(const QString &A, const QString &B)
{
    // The outer brackets hold the OR together when PopulateLSAttributes joins several of these
    // with AND.
    return QStringLiteral("((%1 = %2) OR ((%1 IS NULL) AND (%2 IS NULL)))").arg(A, B);
}

} // namespace

// Copies the stocking rows marked B, C or D that have no counterpart yet, judged by JobNo,
// Sequence, MobID and PdkID together. ClientID is not part of that comparison.
void PopulateLSAttributes()
{
    QStringList same;
    for (const char *field : {"JobNo", "[Sequence]", "MobID", "PdkID"})
        same << SameOrBothNull(QStringLiteral("A.") + QLatin1String(field), QStringLiteral("S.") + QLatin1String(field));
    // The two column lists pair up by position, so CSIn lands in CS and BodyWgt in BW; a column
    // added to one must be added at the same place in the other. The URI and GUID of the stocking
    // row are carried over, not made anew.
    ExecSQL(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, TheDate, [Sequence], MobID, PdkID, [Group], DSE, "
                           "CS, BW, BCDExcept, URI, X, Y, Z, [GUID]) SELECT S.ClientID, S.JobNo, S.TheDate, "
                           "S.[Sequence], S.MobID, S.PdkID, S.[Group], S.DSE, S.CSIn, S.BodyWgt, S.BCDExcept, S.URI, "
                           "S.X, S.Y, S.Z, S.[GUID] FROM LS_StkdPdks AS S WHERE (S.BCDExcept IN ('B', 'C', 'D')) AND "
                           "NOT EXISTS (SELECT * FROM LS_Attributes AS A WHERE %1)")
                .arg(same.join(QStringLiteral(" AND "))));
}

// Rows whose Agistments is NULL or 0 keep 1162, the same activity that UpdateBirthsActivityID
// gives to births. The flag is set after the update, not before it.
void FixAgistment1162Issue()
{
    ExecSQL(QStringLiteral("UPDATE LS_MobStats SET ActivityID = 1156 WHERE (ActivityID = 1162) AND (Agistments <> 0)"));
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("FixAgistment1162Issue"), true);
}

// The operation decides the target: 1154 fills AlterType, 1160 SalePrice and 1161 PurchasePrice.
// CINT rounds to a whole number, so "12.6" becomes 13, while CDbl keeps the decimals. Comment
// keeps its text.
void UpdateSAJobFields()
{
    // Only comments that read as numbers move: one free-text comment must not stop the others.
    ExecSQL(QStringLiteral("UPDATE SA_Jobs SET AlterType = CINT(Comment) WHERE (OperationID = 1154) AND (Comment IS "
                           "NOT NULL) AND IsNumeric(Comment)"));
    ExecSQL(QStringLiteral("UPDATE SA_Jobs SET SalePrice = CDbl(Comment) WHERE (OperationID = 1160) AND (Comment IS "
                           "NOT NULL) AND IsNumeric(Comment)"));
    ExecSQL(QStringLiteral("UPDATE SA_Jobs SET PurchasePrice = CDbl(Comment) WHERE (OperationID = 1161) AND (Comment "
                           "IS NOT NULL) AND IsNumeric(Comment)"));
}

// A job counts as rogue when it has splits but no move at all; one matching move is enough to keep
// it. Its stocking rows are deleted along with the splits.
void RemoveRogueSplits3()
{
    std::unique_ptr<TovQuery> jobs = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT JobNo FROM ls_Splits WHERE NOT EXISTS (SELECT * FROM ls_Moves WHERE "
                       "ls_Moves.JobNo = ls_Splits.JobNo)"),
        dbUtil::ooReRaise);
    for (jobs->First(); !jobs->Eof(); jobs->Next()) {
        // A NULL JobNo equals no move, so it does turn up in this list. Read as an integer it
        // would pass for a job number and could delete another job's rows.
        if (jobs->Field(0)->IsNull())
            continue;
        const int job = jobs->Field(0)->AsInteger();
        for (const char *table : {"LS_Moves", "LS_StkdPdks", "LS_Splits"})
            ExecSQL(QStringLiteral("DELETE FROM %1 WHERE (JobNo = %2)").arg(QLatin1String(table)).arg(job));
    }
}

// A stored 0 counts as births too, since only NULL is excluded. UpdateLSAlterNumRecs1 also takes
// only rows without an activity, so for a row with both births and deaths the step that runs first
// decides.
void UpdateBirthsActivityID()
{
    ExecSQL(QStringLiteral("UPDATE LS_MobStats SET ActivityID = 1162 WHERE (ActivityID IS NULL) AND (Births IS NOT NULL)"));
}

void UpdateShearing3()
{
    SetZeroWhereNull(QStringLiteral("LS_WoolBales"), QStringLiteral("Shipped"));
    SetZeroWhereNull(QStringLiteral("LS_WoolLots"), QStringLiteral("Shipped"));
}

void UpdateLSAttribXYZ2()
{
    // X alone decides whether a row is filled; Y and Z are then overwritten with it, so the three
    // values come from the same stocking row.
    ExecSQL(QStringLiteral("UPDATE LS_Attributes INNER JOIN LS_StkdPdks ON (LS_Attributes.PdkID = LS_StkdPdks.PdkID) "
                           "AND (LS_Attributes.MobID = LS_StkdPdks.MobID) AND (LS_Attributes.JobNo = "
                           "LS_StkdPdks.JobNo) SET LS_Attributes.X = LS_StkdPdks.X, LS_Attributes.Y = LS_StkdPdks.Y, "
                           "LS_Attributes.Z = LS_StkdPdks.Z WHERE LS_Attributes.X IS NULL"));
}

void SetShearingNames2()
{
    // A shearing that starts in March with ShearYear 2021 becomes "March 2021". Names already
    // given are kept.
    ExecSQL(QStringLiteral("UPDATE LS_Shearings SET [Name] = Format(StartDate,\"mmmm\") & \" \" & ShearYear WHERE [Name] IS NULL"));
}

void SetSelectByIAR3()
{
    for (const char *table : {"LS_MobRecs", "LS_MobStats", "LS_Moves", "LS_Harvest"})
        SetZeroWhereNull(QLatin1String(table), QStringLiteral("SelectByIAR"));
}

void SetLS_SplitsGroupField1()
{
    // A split takes the group of the move with the same client, job, mob, origin and destination
    // paddock. Moves without a group are left out, so they cannot blank a group the split already
    // has.
    ExecSQL(QStringLiteral("UPDATE LS_Splits INNER JOIN LS_Moves ON (LS_Splits.ClientID = LS_Moves.ClientID) AND "
                           "(LS_Splits.JobNo = LS_Moves.JobNo) AND (LS_Splits.GoneToPdkId = LS_Moves.ToPdkID) AND "
                           "(LS_Splits.GoneToMobID = LS_Moves.MobID) AND (LS_Splits.PdkId = LS_Moves.FromPdkID) SET "
                           "LS_Splits.[Group] = LS_Moves.[Group] WHERE (LS_Moves.[Group] IS NOT NULL) AND "
                           "(LS_Moves.[Group] <> '')"));
}

// Replaces the operations of group 1 as a whole and leaves other groups alone. The delete comes
// first so that the copied rows do not meet their old versions. One column list serves both INSERT
// and SELECT, which keeps the positions matched.
void UpdateLSOperation4()
{
    const QString columns = QStringLiteral("OperationID, PrimaryActivityID, GroupID, Operation, MonoActivity, Info, "
                                           "Disabled, LSEventID, LSAssociated, LSQuickAdd");
    ExecSQL(QStringLiteral("DELETE FROM Operations WHERE GroupID = 1"));
    ExecSQL(QStringLiteral("INSERT INTO Operations (%1) SELECT %1 FROM Operations%2 WHERE GroupID = 1")
                .arg(columns, ClientDataServices::QueriesInClause()));
}

void AddLSEventTypes4()
{
    ExecSQL(QStringLiteral("DELETE FROM LS_EventTypes"));
    // ClientID is written as 0 whatever the source holds; the other columns are copied unchanged.
    ExecSQL(QStringLiteral("INSERT INTO LS_EventTypes (ClientID, EventID, [Description], [Order]) SELECT 0, EventID, "
                           "[Description], [Order] FROM LS_EventTypes%1")
                .arg(ClientDataServices::QueriesInClause()));
}

void UpdateSACSVExportFormat()
{
    ExecSQL(QStringLiteral("UPDATE SA_CSVFormats SET IsExport = 1 WHERE IsExport IS NULL"));
    SetZeroWhereNull(QStringLiteral("SA_CSVFormats"), QStringLiteral("CSVType"));
}

void UpdateLSAlterNumRecs1()
{
    QStringList any;
    for (const char *field : {"Rations", "RationsSA", "RationsReinst", "Deaths", "DeathsSA", "DeathsReinst", "Losses",
                              "LossesSA", "Found", "Strays", "StraysIn", "StraysOut", "Corrections", "[Add]", "Remove"})
        any << QStringLiteral("(%1 IS NOT NULL)").arg(QLatin1String(field));
    // The brackets around %1 are needed because AND binds tighter than OR: without them, rows that
    // already have an activity would be overwritten too. One filled column is enough, and a stored
    // 0 counts as filled.
    ExecSQL(QStringLiteral("UPDATE LS_MobStats SET ActivityID = 1154 WHERE (ActivityID IS NULL) AND (%1)")
                .arg(any.join(QStringLiteral(" OR "))));
}

void UpdateCSVFormats()
{
    ExecSQL(QStringLiteral("UPDATE SA_CSVFormats SET ExportKind = NULL WHERE ExportKind = ''"));
}

void UpdateSAWeights()
{
    for (const char *field : {"IsBreedPlan", "IsLambPlan", "AllowMultiple"})
        SetZeroWhereNull(QStringLiteral("SA_WeightList"), QLatin1String(field));
}

void UpdateSAWeights2()
{
    ExecSQL(QStringLiteral("UPDATE SA_WeightList SET ValidateOnImport = False"));
    ExecSQL(QStringLiteral("UPDATE SA_WeightRecs SET IsValidWeight = True"));
}

// Fills only missing sequences. SetDateSequence8 calculates with Sequence, and a NULL there would
// make its result NULL.
void DefaultSequence()
{
    for (const char *table : {"sa_StkdPdks", "ls_MobRecs"})
        ExecSQL(QStringLiteral("UPDATE %1 SET [Sequence] = JobNo WHERE [Sequence] IS NULL").arg(QLatin1String(table)));
}

// Builds one sort key from the day and the sequence: day 45000 with Sequence 250 gives
// 45000.0000025. INT drops the time of day, so the sequence alone orders rows within a day. That
// holds while Sequence stays below 100000000; beyond it a row would sort into the next day.
void SetDateSequence8()
{
    ExecSQL(QStringLiteral("UPDATE sa_StkdPdks SET DateSequence = INT(TheDate) + (Sequence/100000000) "));
}

void SetSequenceAssignToMob()
{
    // With -1 the key falls just below the whole day, 44999.99999999 for day 45000, so these rows
    // sort before the others of that date. The old key is cleared here and the call below works it
    // out again for the whole table.
    ExecSQL(QStringLiteral("UPDATE SA_StkdPdks SET [Sequence] = -1, [DateSequence] = NULL WHERE ([JobNo] = -1) AND "
                           "([Sequence] = 0)"));
    SetDateSequence8();
}

void SetAttributeVisibility2()
{
    // B, C and D are the codes PopulateLSAttributes copies, and its insert does not fill Display.
    ExecSQL(QStringLiteral("UPDATE LS_Attributes SET Display = 1 WHERE BCDExcept IN ('B', 'C', 'D')"));
}

void SetDefaultIARStatus()
{
    SetZeroWhereNull(QStringLiteral("sa_AllAnimals"), QStringLiteral("Status"));
}

void UpdateCatMG()
{
    SetZeroWhereNull(QStringLiteral("LS_Categories"), QStringLiteral("MatingGroups"));
}

void DefaultSA_AllAnimalsForFieldSET()
{
    // A missing value becomes 1 here, not 0 as in most steps. SET is an SQL keyword, hence the
    // brackets.
    ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET [SET] = 1 WHERE [SET] IS NULL"));
}

} // namespace ClientDataSteps
