/*
 * Prepares the machinery work reports and totals their job areas. BuildRun gets its query from
 * NarrowedSQL and its period text from Suffix, then takes sort, report name and filter fields from
 * the Runs table by entry and by paddocks or crops. While a report prints, EndingRow gives the row
 * a group ends on and TJobAreaTally adds up the group before it, keeping an operation total and a
 * report total between calls. Reset has to come before the first group of each printing.
 */
#include "vek/cropreports/MachineryReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/cropreports/BudgetAndDates.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QSet>

namespace MachineryReports {

namespace {

// The sort, the standard report and its filter fields; the last two are empty for the entry that
// has no standard report. [Operation] in a sort is a placeholder that BuildRun replaces.
struct TEntryRun {
    const char *Order, *Report, *Filter;
};

// Per entry, by paddocks then by crops.
const TEntryRun Runs[4][2] = {
    {{"Farm;Pdk;MachRecs.Year;MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID", "qrep_OpsByPdk", "Farm;Pdk;Year;Operation"},
     {"Farm;CropName;Variety;Pdk;MachRecs.Year;MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID", "qrep_OpsByCrop",
      "Variety;CropName;Year;Operation"}},
    {{"[Operation];Farm;Pdk;MachRecs.Year;MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID", "qrep_OpsByOps",
      "Farm;Pdk;Year;Operation"},
     {"[Operation];CropName;Variety;MachRecs.Year;MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID", "qrep_COpsByOps",
      "Variety;CropName;Year;Operation"}},
    {{"Machine;[Operation];Farm;Pdk;MachRecs.Year;MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID",
      "qrep_OpsByMachine", "Farm;Pdk;Year;Machine"},
     {"Machine;[Operation];CropName;MachRecs.Year;MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID",
      "qrep_CopsByMachine", "Variety;Cropname;Year;Machine"}},
    {{"Farm;Pdk;CropName;Variety;[Operation];MachRecs.[Year];MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID", "", ""},
     {"Farm;Pdk;CropName;Variety;[Operation];MachRecs.[Year];MachRecs.TheDate;MachRecs.JobNo;MachRecs.AutoRecID", "", ""}}};

} // namespace

QString Suffix(const QString &Table, const TWorkRecordsInput &In)
{
    // With two dates no season is chosen: the dates name the period.
    QString suffix = In.TwoDates && In.SeasonText == QLatin1String("9999") ? QString() : In.SeasonText, sql;
    // The statement passed here is empty and thrown away; the call is made for its effect on the
    // suffix.
    BudgetAndDates::Narrow(sql, suffix, Table, In.BudgetID > 0 ? In.BudgetID : 0, In.BudgetName, In.TwoDates,
                           In.FromDate, In.ToDate);
    // A blank result falls back to 9999, the value that stands for no chosen season above.
    return suffix.trimmed().isEmpty() ? QStringLiteral("9999") : suffix;
}

QString NarrowedSQL(const QString &BrowseName, const QString &Table, const TWorkRecordsInput &In)
{
    QString sql = BrowseQueries::BrowseSQL(BrowseName), ignored;
    // The browse query's own order is removed, and the caller sets the one it needs.
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    // A negative budget number is treated as 0, the same as in Suffix, so that query and suffix
    // describe the same records.
    const int budget = In.BudgetID > 0 ? In.BudgetID : 0;
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(budget, false, Table));
    BudgetAndDates::Narrow(sql, ignored, Table, budget, In.BudgetName, In.TwoDates, In.FromDate, In.ToDate);
    return sql;
}

TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    // This has to precede the Runs lookup, which has rows 0 to 3 and no bounds check of its own.
    if (In.Entry == eUsageByMachine || In.Entry < 0 || In.Entry > eUsageByMachine) {
        out.Nothing = true;
        return out;
    }
    const QString table = QStringLiteral("MachRecs");
    QString sql = NarrowedSQL(In.ByCrops ? QStringLiteral("CropWorkRecs") : QStringLiteral("WorkRecs"), table, In);
    // By crops a whole-paddock record joins each crop of its paddock-season: of the budget's own crops only.
    if (In.BudgetID > 0 && In.ByCrops)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(MachRecs.PABRID = CropStats_Budget.BudgetID)"));
    out.Suffix = Suffix(table, In);
    const TEntryRun &run = Runs[In.Entry][In.ByCrops ? 1 : 0];
    // The sort goes in before the replacement below, because it brings the [Operation] placeholder
    // with it.
    dbUtil::SetSQLTextSortOrder(sql, QLatin1String(run.Order), QString());
    // The operation is an expression: the sort uses it.
    sql.replace(QStringLiteral("[Operation]"),
                QStringLiteral("IIF(MachRecs.MachOpID = 0, MachOps.Description, MR_MachOps.Description)"));
    out.SQL = sql;
    out.ReportName = QLatin1String(run.Report);
    out.FilterFields = QLatin1String(run.Filter);
    out.Listing = In.Entry == eByPdkCropOps;
    out.JobAreas = In.Entry == eByOperation;
    return out;
}

void TJobAreaTally::Reset()
{
    FOperation = FReport = 0;
}

// Walks back from Last, a zero-based row, while MachOpID stays the same, and counts each job's
// area once. Rows of job 7 with 40, job 7 with 40 and job 8 with 25, alike in the other key
// fields, give 65 and not 105. The rows must be sorted so that an operation's records lie
// together. Call it once per group, since each call adds to the report total; a bad row or empty
// data gives 0 and leaves that total unchanged.
double TJobAreaTally::AddOperation(TDataSet *DataSet, int Last)
{
    FOperation = 0;
    if (!DataSet || DataSet->IsEmpty() || Last < 0 || Last >= DataSet->RecordCount())
        return 0;
    TField *op = DataSet->FieldByName(QStringLiteral("MachOpID"));
    TField *area = DataSet->FieldByName(QStringLiteral("Area"));
    QList<TField *> key;
    // Columns the query does not have are left out of the key, so by paddocks and by crops can
    // share this code.
    for (const char *name : {"Operation", "ClientID", "JobNo", "PdkID", "Year", "CropCode"})
        if (TField *f = DataSet->FindField(QLatin1String(name)))
            key << f;
    const QVariant operation = DataSet->ValueAt(Last, op);
    QSet<QString> counted;
    QString job;
    for (int row = Last; row >= 0 && DataSet->ValueAt(row, op) == operation; --row) {
        job.clear();
        // The separator keeps neighbouring values apart: 1 and 23 must not give the same key as 12
        // and 3.
        for (TField *f : key)
            job += DataSet->ValueAt(row, f).toString() + QChar(0x1F);
        if (counted.contains(job))
            continue;
        counted.insert(job);
        const double a = DataSet->ValueAt(row, area).toDouble();
        FOperation += a;
        FReport += a;
    }
    return FOperation;
}

// An area of 65 gives "(Job Area : 65)", with at most three decimals shown.
QString TJobAreaTally::Caption(double Area)
{
    return QStringLiteral("(") +
           SysUtils::Format(QStringLiteral("Job Area : %s"), {SysUtils::FormatFloat(QStringLiteral("########0.###"), Area)}) +
           QStringLiteral(")");
}

int EndingRow(TDataSet *DataSet)
{
    if (!DataSet || DataSet->IsEmpty())
        return -1;
    // RecNo counts from 1 and AddOperation from 0; the -1 for empty data is a row AddOperation
    // answers with 0.
    return DataSet->RecNo() - 1;
}

} // namespace MachineryReports
