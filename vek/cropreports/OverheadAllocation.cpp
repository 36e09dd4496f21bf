/*
 * Routes overhead records through the shared table AnnualReportWork and supplies the report
 * section that reads them back. PopulateOverheadsWorkTable has to run before the section's SQL
 * does: it empties the table, runs the selected sections' queries for each overhead paddock, and
 * appends the results through AppendOverheadRows. The section from AddOnFarmOverheadARDIToList
 * holds only a query, so it shows whatever the last population left. The two sides meet on
 * RecordType 1 and the PABRID, which the writer stamps on each row and the section filters by.
 */
#include "vek/cropreports/OverheadAllocation.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"

namespace OverheadAllocation {

using namespace AnnualSections;

// Every selected column except the two sums is also in the GROUP BY, so only rows alike in all of
// them merge: two such rows with Totcst 40 and 60 come back as one with TotCst 100, while a
// different JobNo keeps them apart. A column added to the SELECT must be added to the GROUP BY as
// well.
const QString OverheadsOnFarmSQL = QStringLiteral(
    "SELECT AnnualReportWork.ClientID, AnnualReportWork.PABRID, AnnualReportWork.PdkID, AnnualReportWork.Farm, "
    "AnnualReportWork.Pdk, AnnualReportWork.[Year], AnnualReportWork.TheDate, AnnualReportWork.JobNo, "
    "AnnualReportWork.Item, AnnualReportWork.Area, AnnualReportWork.AArea, AnnualReportWork.Rate, "
    "AnnualReportWork.Unit, AnnualReportWork.Cost, AnnualReportWork.Costperha, AnnualReportWork.Incomeperha, "
    "Sum(AnnualReportWork.Totcst) AS TotCst, Sum(AnnualReportWork.Totinc) AS Totinc FROM AnnualReportWork "
    "GROUP BY AnnualReportWork.ClientID, AnnualReportWork.PABRID, AnnualReportWork.PdkID, AnnualReportWork.Farm, "
    "AnnualReportWork.Pdk, AnnualReportWork.[Year], AnnualReportWork.TheDate, AnnualReportWork.JobNo, "
    "AnnualReportWork.Item, AnnualReportWork.Area, AnnualReportWork.AArea, AnnualReportWork.Rate, "
    "AnnualReportWork.Unit, AnnualReportWork.Cost, AnnualReportWork.Costperha, AnnualReportWork.Incomeperha");

const QString PopulateRoutine = QStringLiteral("TAnnualPdkSummaryRep.PopulateOverheadsWorkTable()");
const QString AddSectionRoutine = QStringLiteral("TAnnualPdkSummaryRep.AddOnFarmOverheadARDIToList()");

namespace {

// Holding the hook in a function-local static means it is constructed on first use, whatever the
// order in which other files' statics are initialised. An empty function means no hook is set.
TSectionQueryHook &Hook()
{
    static TSectionQueryHook hook;
    return hook;
}

} // namespace

void SetSectionQueryHook(TSectionQueryHook H)
{
    Hook() = std::move(H);
}

void AddOnFarmOverheadARDIToList(TARDIList &List, bool AllocateOverheads, int PABRID)
{
    if (!AllocateOverheads)
        return;
    // The section joins List only in the last step, so a failure while its SQL is being built is
    // reported and leaves the list as it was.
    try {
        auto s = std::make_unique<TARDI>();
        s->ActivityID = opOverheadAllocation;
        s->Heading = s->Caption = PadOperations::GetOperationName(opGeneralOverheads);
        s->TableName = QStringLiteral("AnnualReportWork");
        s->Flags = afOverheadRows | afOnFarmOverhead;
        s->SQL = OverheadsOnFarmSQL;
        // These two conditions match the RecordType and PABRID that AppendOverheadRows writes;
        // changing either side alone would leave the section without its rows.
        dbUtil::InsertSQLWhere(s->SQL, QStringLiteral("RecordType = 1"));
        dbUtil::InsertSQLWhere(s->SQL, PABR::BuildPABRIDWhere(PABRID));
        List.push_back(std::move(s));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), AddSectionRoutine);
    }
}

int AppendOverheadRows(TDataSet *Rows, TDataSet *Work, const QString &Pdk, int PABRID, int ClientID)
{
    // The caller keeps both datasets open and owns them; this loop only moves the cursor of Rows
    // and posts to Work. An empty Rows writes nothing and returns 0.
    int written = 0;
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        Work->Append();
        Work->FieldByName(QStringLiteral("RecordType"))->SetAsInteger(1);
        dbUtil::CopyRecordFields(Rows, Work, QStringLiteral("Rate, Cost, Costperha, Incperha"));
        // The clearing comes after the field copy, so these zeros stand whatever the copy brought
        // over.
        for (const char *zero : {"Rate", "Cost", "CostperHa", "IncomeperHa"})
            Work->FieldByName(QLatin1String(zero))->SetAsFloat(0);
        Work->FieldByName(QStringLiteral("Unit"))->SetAsString(QString());
        Work->FieldByName(QStringLiteral("Item"))->SetAsString(Pdk);
        Work->FieldByName(QStringLiteral("PABRID"))->SetAsInteger(PABRID);
        Work->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(ClientID);
        Work->Post();
        ++written;
    }
    return written;
}

void ClearOverheadsWorkTable()
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM AnnualReportWork"));
}

int PopulateOverheadsWorkTable(const TPopulateRequest &R)
{
    // Clearing comes before the allocation test, so that a run without allocation cannot show rows
    // left by an earlier paddock.
    ClearOverheadsWorkTable();
    if (!R.AllocateOverheads)
        return 0;
    // Declared outside the try so that the count of the sections already finished is still
    // returned after a failure.
    int written = 0;
    try {
        // Opened live because AppendOverheadRows appends and posts through this query.
        std::unique_ptr<TovQuery> work = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM AnnualReportWork"), dbUtil::ooLive | dbUtil::ooReRaise);
        if (!(R.Flags & afOnFarmOverhead) || !R.IsCurrent)
            return 0;
        std::unique_ptr<TovQuery> paddocks =
            dbUtil::OpenQuery(OverheadsGlobal::BuildOverheadPaddocksSQL(true, false, false), dbUtil::ooReRaise);
        TARDIList sections;
        BuildARDIList(sections, false, R.SelectedItems, R.PABRID);
        // The number runs on across paddocks: two paddocks with three sections each give the hook
        // 1 to 6.
        int number = 0;
        for (paddocks->First(); !paddocks->Eof(); paddocks->Next()) {
            const int pdkID = paddocks->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            const QString pdk = paddocks->FieldByName(QStringLiteral("Pdk"))->AsString();
            for (const auto &section : sections) {
                // The flag has to be set before BuildSectionSQL is given the section below. The
                // sections are shared by all paddocks, and setting it again has no further effect.
                section->Flags |= afOverheadRows;
                if (Hook())
                    Hook()(++number);
                std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
                    BuildSectionSQL(*section, R.ClientID, R.Season, pdkID, R.PABRID), dbUtil::ooReRaise);
                written += AppendOverheadRows(rows.get(), work.get(), pdk, R.PABRID, R.ClientID);
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), PopulateRoutine);
    }
    return written;
}

double ProRate(double Amount, double Area, double TotalArea)
{
    return OverheadsGlobal::CalculateProRateredOverheadTotalForArea(Amount, Area, TotalArea);
}

} // namespace OverheadAllocation
