/*
 * Moves weighing attributes between the saved LS_Attributes rows and the work table LSAttributes,
 * where wizard pages keep them by line number. Copying and adding tallies fill a line from a saved
 * job, reading and checking serve the pages, and ApplyWorkLineAttributesEx writes the line into
 * the wizard's current job. OpenWork and ExecWork reach the work table, while LSBoundSQL and
 * dbUtil serve the saved rows. The job being written comes from the shared LSWizardData, so that
 * has to be set up before a line is applied.
 */
#include "vek/livestock/LSWorkLines.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSStockingEngine.h"

#include <cmath>

namespace LSWorkLines {

namespace {

// Opens a query on the work database and hands it to the caller, who owns it. The text is set
// before the binds, because the parameters to be filled are those it names.
std::unique_ptr<TovQuery> OpenWork(const QString &SQL, const LSBoundSQL::TBinds &Binds)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentWorkAlias);
    q->SetSQL(SQL);
    for (const auto &b : Binds)
        q->ParamByName(b.first).SetValue(b.second);
    q->Open();
    return q;
}

// The counterpart of OpenWork for statements that return no rows.
void ExecWork(const QString &SQL, const LSBoundSQL::TBinds &Binds)
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentWorkAlias);
    q.SetSQL(SQL);
    for (const auto &b : Binds)
        q.ParamByName(b.first).SetValue(b.second);
    q.ExecSQL();
}

} // namespace

// Copies each matching row, so a line can receive several. The JobNo written is that of the row
// found, which is FallbackJobNo when JobNo is 0. Rows already on the line stay, so a second call
// for the same job doubles them.
void CopyJobAttributesToWork(int LineNo, int JobNo, int MobID, int PdkID, int FallbackJobNo, const QString &SRYearBorn)
{
    std::unique_ptr<TovQuery> rows = LSBoundSQL::Open(
        QStringLiteral("SELECT JobNo, TallyWeighed, BW, MinBW, MaxBW, DSE, CS, Wet, WOSB, WeightNameID, IsActual, "
                       "MobID, PdkID FROM LS_Attributes WHERE JobNo = :j AND MobID = :m AND PdkID = :p AND BCDExcept = "
                       "'B' AND (SRYearBorn = :y OR SRYearBorn IS NULL)"),
        {{QStringLiteral("j"), JobNo == 0 ? FallbackJobNo : JobNo},
         {QStringLiteral("m"), MobID},
         {QStringLiteral("p"), PdkID},
         {QStringLiteral("y"), SRYearBorn}});
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Paired with the select list by position: names[i] is the work column for Field(i), so
        // TallyWeighed goes to Tally and BW to AveWeight. A column added to one list belongs at
        // the same place in the other, and the 13 of the loop grows with it.
        const char *names[] = {"JobNo", "Tally", "AveWeight",    "MinWeight", "MaxWeight", "DSE",  "CS",
                               "Wet",   "WOSB",  "WeightNameID", "IsActual",  "MobID",     "PdkID"};
        QStringList columns{QStringLiteral("[LineNo]")}, params{QStringLiteral(":l")};
        LSBoundSQL::TBinds binds{{QStringLiteral("l"), LineNo}};
        for (int i = 0; i < 13; ++i) {
            columns << QStringLiteral("[%1]").arg(QLatin1String(names[i]));
            params << QStringLiteral(":c%1").arg(i);
            // A null is handed on as an empty QVariant, so that a value not recorded does not turn
            // into 0 or false in the work table.
            binds.append(
                {QStringLiteral("c%1").arg(i), rows->Field(i)->IsNull() ? QVariant() : rows->Field(i)->AsVariant()});
        }
        ExecWork(QStringLiteral("INSERT INTO LSAttributes (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                 binds);
    }
}

void AddWeighedTallyToWorkLine(int LineNo, int JobNo, int MobID, int PdkID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT TallyWeighed FROM LS_Attributes WHERE JobNo = :j AND MobID = :m AND PdkID = :p AND "
                       "BCDExcept = 'B'"),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("m"), MobID}, {QStringLiteral("p"), PdkID}});
    // Without a weighed row for this job, mob and paddock the line keeps its tallies.
    if (q->IsEmpty())
        return;
    ExecWork(QStringLiteral("UPDATE LSAttributes SET Tally = Tally + :t WHERE [LineNo] = :l"),
             {{QStringLiteral("t"), q->Field(0)->AsInteger()}, {QStringLiteral("l"), LineNo}});
}

// Takes the row with the lowest AutoID as the line's first. The field numbers below follow the
// order of the select list.
TWorkLineAttributes ReadWorkLineAttributes(int LineNo)
{
    TWorkLineAttributes a;
    std::unique_ptr<TovQuery> q =
        OpenWork(QStringLiteral("SELECT TOP 1 Tally, AveWeight, MinWeight, MaxWeight, DSE, CS, WOSB, IsActual, Wet, "
                                "WeightNameID FROM LSAttributes WHERE [LineNo] = :l ORDER BY AutoID"),
                 {{QStringLiteral("l"), LineNo}});
    if (q->IsEmpty())
        return a;
    a.Tally = q->Field(0)->AsInteger();
    a.AveWeight = q->Field(1)->AsFloat();
    a.MinWeight = q->Field(2)->AsFloat();
    a.MaxWeight = q->Field(3)->AsFloat();
    a.DSE = q->Field(4)->AsFloat();
    a.CS = q->Field(5)->AsFloat();
    a.WOSB = q->Field(6)->AsFloat();
    a.IsActual = q->Field(7)->AsBoolean();
    a.Wet = q->Field(8)->AsBoolean();
    a.WeightNameID = q->Field(9)->AsInteger();
    return a;
}

bool IsAttributeTallyWithin(int LineNo, int Max)
{
    std::unique_ptr<TovQuery> q =
        OpenWork(QStringLiteral("SELECT Count(*), Sum(Tally) FROM LSAttributes WHERE [LineNo] = :l"),
                 {{QStringLiteral("l"), LineNo}});
    // Sum over no rows is null, so the count is tested first. With rows of 60 and 50 and a Max of
    // 100 the total of 110 gives false.
    if (q->Field(0)->AsInteger() == 0)
        return true;
    const int total = q->Field(1)->AsInteger();
    return total >= 0 && total <= Max;
}

// DSE and CS are set to 0 at once, so a caller gets zeros when the line has no rows or when the
// job already holds an attribute row for this mob and paddock. That second case keeps a repeated
// call from writing the rows twice.
void ApplyWorkLineAttributesEx(int LineNo, int MobID, int PdkID, int OldTotal, int NewTotal, double &DSE, double &CS,
                               bool Display, bool WithAttributeChanges)
{
    DSE = 0;
    CS = 0;
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    if (dbUtil::GetSQLIntegerDef(
            QStringLiteral("SELECT Count(*) FROM LS_Attributes WHERE JobNo = %1 AND MobID = %2 AND "
                           "PdkID = %3")
                .arg(w.JobNo)
                .arg(MobID)
                .arg(PdkID),
            0) > 0)
        return;
    std::unique_ptr<TovQuery> rows =
        OpenWork(QStringLiteral("SELECT Tally, DSE, CS, AveWeight, MinWeight, MaxWeight, WeightNameID, AttributeID, "
                                "[Group] FROM LSAttributes WHERE [LineNo] = :l ORDER BY AutoID"),
                 {{QStringLiteral("l"), LineNo}});
    for (rows->First(); !rows->Eof(); rows->Next()) {
        DSE = rows->Field(1)->AsFloat();
        CS = rows->Field(2)->AsFloat();
        double tally = rows->Field(0)->AsInteger();
        // The scaling is skipped unless both totals are positive, which also rules out a division
        // by zero. Going from 100 to 50 head, a tally of 35 becomes 17.5 and is stored as 18,
        // while 25 becomes 12.5 and is stored as 12. Rounding is done row by row, so the scaled
        // rows need not add up exactly to NewTotal.
        if (OldTotal > 0 && NewTotal > 0)
            tally = std::nearbyint(tally * NewTotal / OldTotal); // halves to even
        if (tally == 0)
            break;
        const double weight = rows->Field(3)->AsFloat(), minWeight = rows->Field(4)->AsFloat(),
                     maxWeight = rows->Field(5)->AsFloat();
        const int attributeID = rows->Field(7)->AsInteger();
        if (WithAttributeChanges)
            LSStockingEngine::AttributeChanges(PdkID, MobID, rows->Field(6)->AsInteger(), LSJobServices::LSEditJobDate,
                                               DSE, CS, weight, -1, minWeight, maxWeight, tally, 0, true, false, false,
                                               false, true, 0, 0, 0, 0, attributeID, 0, 0, QStringLiteral("B"), true);
        // The job number and sequence are read from w for the write below, so they have to be
        // allocated before it.
        w.AllocateJobNumbers();
        LSJobRecords::TAttributeValues v;
        v.DSE = DSE;
        v.CS = CS;
        v.BW = weight;
        v.MinBW = minWeight;
        v.MaxBW = maxWeight;
        v.TallyWeighed = tally;
        v.WeightNameID = -1;
        // Written as the wizard always wrote it: a weighing line marks the row pregnant.
        v.Pregnant = true;
        v.AttributeID = attributeID;
        v.Display = Display;
        // Written under code "B", the one by which CopyJobAttributesToWork and
        // AddWeighedTallyToWorkLine find the row again.
        LSJobRecords::UpdateAttributes(w.JobNo, w.Sequence(), MobID, LSJobServices::LSEditJobDate, PdkID,
                                       rows->Field(8)->AsString(), QStringLiteral("B"), v, -1);
    }
}

// For callers that have no use for the DSE and CS handed back.
void ApplyWorkLineAttributes(int LineNo, int MobID, int PdkID, int OldTotal, int NewTotal, bool Display,
                             bool WithAttributeChanges)
{
    double dse = 0, cs = 0;
    ApplyWorkLineAttributesEx(LineNo, MobID, PdkID, OldTotal, NewTotal, dse, cs, Display, WithAttributeChanges);
}

} // namespace LSWorkLines
