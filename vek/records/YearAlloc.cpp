/*
 * Works out how much of a job's cost each season of a paddock bears, and rebuilds the
 * paddock-season summaries afterwards. A job number or an SQL text is first turned into a list of
 * distinct paddock-seasons. The recalculation then walks that list, works the full cost back from
 * each allocation row and hands it to UpdateYearAlloc(). Within a season the shares are written
 * before its summary is rebuilt.
 */
#include "vek/records/YearAlloc.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/base/Errors.h"

namespace PadGlobals {

namespace {

bool HasArea(const TAreaList &List, int PdkID, const QString &Year)
{
    for (int i = 0; i < List.Count(); ++i)
        if (List.Items(i)->PdkID == PdkID && List.Items(i)->Year.trimmed() == Year.trimmed())
            return true;
    return false;
}

void RebuildSummary(int PdkID, const QString &Year)
{
    FPYStatsCosts::UpdateFPYCosts(PdkID, Year, FPYStatsCosts::KindRange(3, 22), false);
}

} // namespace

void UpdateYearAlloc(int YearPCID, double FullCost)
{
    try {
        dbUtil::ExecSQL(QStringLiteral("UPDATE YearAlloc SET TotCst = ([YearAlloc].[Percent] * 0.01) * ") +
                        dbUtil::FormatFloatSQL(QStringLiteral("0.00"), FullCost) +
                        QStringLiteral(" WHERE YearAlloc.YearPCID = ") + QString::number(YearPCID));
    } catch (const EDatabaseError &) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.UpdateYearAlloc()"));
    }
}

void FillAreaListFromSQL(const QString &SQL, TAreaList *List, bool Clear, bool WithJobYear)
{
    if (!List)
        return;
    if (Clear)
        List->ClearAndFree();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int pdk = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        if (!HasArea(*List, pdk, q->FieldByName(QStringLiteral("Year"))->AsString()))
            List->Add(AreaInfo::CreateAreaInfoFromDataset(q.get()));
        // The job's own season may differ from the season the row is allocated to, and both need
        // recalculating. A row with PdkID 12, Year 2021 and JobYear 2020 gives two areas; with
        // JobYear 2021 the area just added is found and nothing more is added.
        if (WithJobYear) {
            const QString jobYear = q->FieldByName(QStringLiteral("JobYear"))->AsString();
            if (!HasArea(*List, pdk, jobYear)) {
                std::unique_ptr<TAreaInfo> area = AreaInfo::CreateAreaInfoFromDataset(q.get());
                area->Year = jobYear;
                List->Add(std::move(area));
            }
        }
    }
}

void RecalcYearAllocForAreaList(TAreaList *List, bool RecalcPerSeason)
{
    if (!List)
        return;
    Global::BeginBusyCursor();
    // The destructor ends the busy cursor on every way out, including an exception from a query
    // opened with ooReRaise.
    struct TBusy {
        ~TBusy() { Global::EndBusyCursor(); }
    } busy;
    for (int i = 0; i < List->Count(); ++i) {
        const TAreaInfo &area = *List->Items(i);
        // Keys compared as text: the paddock number followed by the season.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM YearAllocByRec WHERE (Trim(CStr(PdkID)) & Trim([Year])) = ") +
                dbUtil::Quote(QString::number(area.PdkID) + area.Year.trimmed()) +
                QStringLiteral(" ORDER BY PdkID, [Year]"),
            dbUtil::ooReRaise);
        int lastPdk = area.PdkID;
        QString lastJobYear = area.Year;
        bool any = false;
        for (q->First(); !q->Eof();) {
            any = true;
            // The key fields are copied before Next(), because afterwards the dataset stands on
            // another row or at its end.
            const int pdk = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            const QString year = q->FieldByName(QStringLiteral("Year"))->AsString();
            lastPdk = pdk;
            lastJobYear = q->FieldByName(QStringLiteral("JobYear"))->AsString();
            double percent = q->FieldByName(QStringLiteral("YrPercent"))->AsFloat();
            // A percentage of zero or null counts as 100, which also keeps the division below
            // defined. A cost of 250 at 25 percent gives a full cost of 1000, and a row holding 40
            // percent is then written as 400.
            if (percent == 0)
                percent = 100;
            const double fullCost = q->FieldByName(QStringLiteral("jobTotCst"))->AsFloat() / percent * 100;
            UpdateYearAlloc(q->FieldByName(QStringLiteral("YearPCID"))->AsInteger(), fullCost);
            q->Next();
            // Rebuilds once per season, after its last row. This relies on the ORDER BY, which
            // keeps rows of one PdkID and Year together.
            if (RecalcPerSeason && (q->Eof() || q->FieldByName(QStringLiteral("PdkID"))->AsInteger() != pdk ||
                                    q->FieldByName(QStringLiteral("Year"))->AsString() != year))
                RebuildSummary(pdk, year);
        }
        // The record's own season, or the area's when nothing is allocated.
        RebuildSummary(any ? lastPdk : area.PdkID, any ? lastJobYear : area.Year);
    }
}

void RecalcYearAllocForJob(const QString &JobNo)
{
    TAreaList list;
    // Text that is not a whole number becomes 0 here, so only digits and a sign can enter the
    // statement.
    FillAreaListFromSQL(QStringLiteral("SELECT ClientID, PdkID, [year], JobYear FROM YearAllocByRec WHERE (JobNo = ") +
                            QString::number(JobNo.trimmed().toInt()) +
                            QStringLiteral(") GROUP BY ClientID, PdkID, [year], JobYear"),
                        &list, true, true);
    RecalcYearAllocForAreaList(&list, true);
    list.ClearAndFree();
}

} // namespace PadGlobals
