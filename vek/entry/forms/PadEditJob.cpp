/*
 * Brings a saved job back into the entry pages and carries out the record changes that saving it
 * needs. FindJobPages works out which pages the job has, LoadJobAreas fills the shared WizardData
 * with its areas, and LoadWorkTables copies the stored records into the work tables behind the
 * pages. LoadJobAreas has to come first, because the later steps read its job number, area list
 * and worked total. ClearWorkTables also belongs before loading, since the loader skips child rows
 * whose key it already finds. The rest deletes, splits, converts or rescales records, working by
 * job number on the client file or directly on the work tables.
 */
#include "vek/entry/forms/PadEditJob.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/VineRows.h"
#include "vek/db/Global.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/entry/panels/MultiPanel.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/WorkTables.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/ManagementGroups.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace PadEditJob {

namespace {

const QString Work = QStringLiteral("work");

// The returned pointer owns the open query, so a caller has to hold it in a local for as long as
// it reads fields from it.
std::unique_ptr<TovQuery> Main(const QString &SQL)
{
    return dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
}

// A missing field and a null one both give the default. The record tables differ in their columns,
// so callers can ask for any key by name and simply test the result for being above 0.
int IntOf(TDataSet *D, const char *Name, int Default = 0)
{
    TField *f = D->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : Default;
}

// Missing and null both count as 0, so a caller that divides by the result has to allow for 0, as
// the SafeDivide calls do.
double FloatOf(TDataSet *D, const char *Name)
{
    TField *f = D->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

QString TextOf(TDataSet *D, const char *Name)
{
    TField *f = D->FindField(QLatin1String(Name));
    return f ? f->AsString() : QString();
}

// The two codes "@" and "#" count as one here. LoadJobAreas and PrepareMapObjects both pass their
// codes through this, and JobAreaOf finds no area for an "@" record if either side stops doing so.
QString Normalised(const QString &CropCode)
{
    return CropCode == QLatin1String("@") ? QStringLiteral("#") : CropCode;
}

using PadGlobals::CopyRowsToWork;

// The item key of a page's entry rows: rows of the same key are one item of the job.
QStringList ItemKeyFields(int RecsID)
{
    switch (RecsID) {
    case rcChemical:
        return {QStringLiteral("ConID"), QStringLiteral("SeedDressingsKey")};
    case rcFertiliser:
    case rcSundries:
        return {QStringLiteral("ConID")};
    case rcSowing:
        return {QStringLiteral("VarietyId")};
    case rcMachinery:
    case rcManual:
        return {QStringLiteral("MethodID")};
    case rcFodder:
    case rcHay:
    case rcStraw:
        return {QStringLiteral("VarietyId")};
    // The empty list means that records are not folded while loading: ItemAlreadyLoaded answers
    // false and every record gets an entry row. Harvest and irrigation rely on this, as
    // LoadHarvTotals and LoadIrriTotals merge their rows afterwards.
    default:
        return {};
    }
}

// Whether E already has a row of the current row's item (E's current row, the new one, left alone).
bool ItemAlreadyLoaded(TDataSet *E, const QStringList &Keys, const QList<QVariantList> &Loaded, TDataSet *Q)
{
    if (Keys.isEmpty())
        return false;
    QVariantList values;
    for (const QString &k : Keys) {
        TField *f = Q->FindField(k);
        values << (f && !f->IsNull() ? f->Value() : QVariant());
    }
    // The comparison runs on Loaded, the keys LoadWorkTables has collected from posted rows, so
    // the cursor and the state of E stay untouched.
    Q_UNUSED(E);
    for (const QVariantList &row : Loaded) {
        bool same = true;
        // Null matches only null. A chemical with ConID 5 and no SeedDressingsKey is therefore a
        // different item from one with ConID 5 and SeedDressingsKey 0, and both get a row. A
        // column the query lacks counts as null.
        for (int i = 0; i < values.size() && same; ++i)
            same = row.at(i).isNull() ? values.at(i).isNull() : (!values.at(i).isNull() && row.at(i) == values.at(i));
        if (same)
            return true;
    }
    return false;
}

// Has to build its list in the same order and with the same null handling as ItemAlreadyLoaded,
// because the two lists are compared position by position.
QVariantList KeyValues(TDataSet *Q, const QStringList &Keys)
{
    QVariantList values;
    for (const QString &k : Keys) {
        TField *f = Q->FindField(k);
        values << (f && !f->IsNull() ? f->Value() : QVariant());
    }
    return values;
}

// Callers run this before the matching DELETE, while the Select still finds the rows that are
// about to go. Without a log object the deletion simply goes on unlogged.
void LogDeletes(const QString &Table, const QString &Select)
{
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->LogDeletesForSQL(Table, Select);
}

// Maps an activity to its page kind within the two tables that several kinds share. For
// observations the result is the CMonType; for the other harvests it is 0 and HarvType gets the
// letter. Activity 18 also returns 0, so a caller tells the two groups apart by whether HarvType
// was filled. An unknown activity gives -1 and leaves both outputs as they were.
int SubtypeForActivity(int ActivityID, int &RecsID, QString &HarvType)
{
    switch (ActivityID) {
    case 6:
        RecsID = rcPests;
        return 1;
    case 17:
        RecsID = rcWeeds;
        return 2;
    case 18:
        RecsID = rcCropObs;
        return 0;
    case 20:
        RecsID = rcYieldEst;
        return 3;
    case 29:
        RecsID = rcContaminants;
        return 4;
    case 1:
        RecsID = rcStraw;
        HarvType = QStringLiteral("S");
        return 0;
    case 8:
        RecsID = rcFodder;
        HarvType = QStringLiteral("F");
        return 0;
    case 10:
        RecsID = rcHay;
        HarvType = QStringLiteral("H");
        return 0;
    default:
        return -1;
    }
}

} // namespace

// Builds the list in three steps: pages for the tables that hold records of the job, then the
// further pages of the operation whose primary activity fits the job, then the ordering. Pages
// that HasPage turns down are left out, and an empty HasPage gives no pages at all. OperationID
// stays -1 when no operation matches.
std::vector<TJobPage> FindJobPages(int JobNo, int RowRecsID, const std::function<bool(const TJobPage &)> &HasPage,
                                   int &OperationID)
{
    OperationID = -1;
    struct TName {
        QString Name;
        int CMonType = 0;
        QString HarvType;
    };
    QList<TName> names;
    const auto listed = [&names](const QString &Name) {
        return std::any_of(names.begin(), names.end(), [&](const TName &n) { return n.Name == Name; });
    };
    // The template is repeated for the cropping tables and each SELECT returns its own table name
    // as a constant, so the result has one row for a table with records of this job and none for
    // the others.
    const QString sql = PadGlobals::BuildSQLFromAllCroppingRecs(
        QStringLiteral("SELECT DISTINCT \"%s\" AS TableName FROM %s WHERE (%s.JobNo = ") + QString::number(JobNo) +
            QStringLiteral(")"),
        QStringLiteral("UNION ALL"), QVariant(), 0);
    std::unique_ptr<TovQuery> tables = Main(sql);
    for (tables->First(); !tables->Eof(); tables->Next()) {
        const QString name = tables->Fields()[0]->AsString().toLower();
        if (name == QLatin1String("cmonrecs")) {
            std::unique_ptr<TovQuery> types =
                Main(QStringLiteral("SELECT Distinct CMonType FROM CMonrecs WHERE JobNo = %1").arg(JobNo));
            for (types->First(); !types->Eof(); types->Next()) {
                // The array is indexed by CMonType, so type 2 gives "weedrecs". Its order has to
                // agree with the numbers SubtypeForActivity returns, or a page would load and
                // delete the observations of another kind.
                static const char *pseudo[] = {"cobsrecs", "pestrecs", "weedrecs", "yieldestrecs", "contaminantsrecs"};
                const int type = types->Fields()[0]->AsInteger();
                if (type < 0 || type > 4)
                    throw Exception(QStringLiteral("Unsupported CMon Type ") + types->Fields()[0]->AsString());
                if (!listed(QLatin1String(pseudo[type])))
                    names.append({QLatin1String(pseudo[type]), type, QString()});
            }
        } else if (name == QLatin1String("harvrecsother")) {
            std::unique_ptr<TovQuery> types =
                Main(QStringLiteral("SELECT Distinct HarvType FROM HarvRecsOther WHERE JobNo = %1").arg(JobNo));
            for (types->First(); !types->Eof(); types->Next()) {
                // Upper-casing makes "h" and "H" records of one job fall on the same name, which
                // the listed check below then adds once. A letter other than F, S or H stops the
                // load with an exception.
                const QString type = types->Fields()[0]->AsString().toUpper();
                QString pseudo;
                if (type == QLatin1String("F"))
                    pseudo = QStringLiteral("foddrecs");
                else if (type == QLatin1String("S"))
                    pseudo = QStringLiteral("strawrecs");
                else if (type == QLatin1String("H"))
                    pseudo = QStringLiteral("hayrecs");
                else
                    throw Exception(QStringLiteral("Unsupported Harvest Other Type ") + types->Fields()[0]->AsString());
                if (!listed(pseudo))
                    names.append({pseudo, 0, type});
            }
        } else if (!listed(name)) {
            names.append({name, 0, QString()});
        }
    }

    // The row's own record table, or the one a sowing or harvest job is entered by.
    int primary = RowRecsID;
    // The first match wins, whichever record the user picked. A job with both croprecs and
    // chemrecs opens as a sowing even when the chemical row was chosen, and one with harvrecs and
    // hayrecs opens as a harvest.
    if (listed(QStringLiteral("croprecs")))
        primary = rcSowing;
    else if (listed(QStringLiteral("harvrecs")))
        primary = rcHarvest;
    else if (listed(QStringLiteral("hayrecs")))
        primary = rcHay;
    else if (listed(QStringLiteral("strawrecs")))
        primary = rcStraw;
    else if (listed(QStringLiteral("foddrecs")))
        primary = rcFodder;
    else if ((RowRecsID == rcManual || RowRecsID == rcMachinery) && names.size() > 1) {
        // A work row that belongs to a larger job gives way to the first table that is neither
        // machinery nor manual, in the order the union returned them. With machrecs and chemrecs
        // the primary becomes chemical; with just machrecs and manurecs it stays the row's own
        // kind.
        for (const TName &n : names)
            if (n.Name != QLatin1String("machrecs") && n.Name != QLatin1String("manurecs")) {
                primary = dbRecs::GetRecsIDForTableName(n.Name);
                break;
            }
        if (primary == 1)
            throw Exception(QStringLiteral("PadEditRecs.Unable to select alternate activity!?"));
    }

    std::vector<TJobPage> pages;
    // TableName is filled in before HasPage is asked, so the callback can use it and every
    // returned page carries it.
    const auto add = [&](TJobPage Page) {
        Page.TableName = dbRecs::GetTableNameForRecsID(Page.RecsID);
        if (HasPage && HasPage(Page))
            pages.push_back(Page);
    };
    int primaryActivity = 0;
    for (const TName &n : names) {
        TJobPage page;
        page.RecsID = dbRecs::GetRecsIDForTableName(n.Name);
        page.ActivityID = dbRecs::GetActivityIDForRecsID(page.RecsID);
        page.HarvType = n.HarvType;
        page.CMonType = n.CMonType;
        // Taken before the page is offered to HasPage, so the operation is still found when the
        // primary page itself is turned down. If the primary kind has no records in the job the
        // value stays 0 and the operation lookup is skipped.
        if (page.RecsID == primary)
            primaryActivity = page.ActivityID;
        add(page);
    }

    if (primaryActivity > 0) {
        std::unique_ptr<TovQuery> ops = Main(
            QStringLiteral("SELECT OperationID FROM Operations WHERE (PrimaryActivityID = %1) ORDER BY OperationID")
                .arg(primaryActivity));
        if (!ops->IsEmpty()) {
            // When several operations share the primary activity, the ORDER BY makes the one with
            // the lowest OperationID win.
            OperationID = ops->Fields()[0]->AsInteger();
            std::unique_ptr<TovQuery> acts = Main(
                QStringLiteral("SELECT ActivityID, ProcessOrder FROM OperationActivities WHERE (OperationID = %1) AND "
                               "(ActivityID <> 0) AND (Enabled <> 0) AND (IsVisible <> 0) AND (UserID = %2) ORDER BY "
                               "ProcessOrder")
                    .arg(OperationID)
                    .arg(AppContext::UserID()));
            // A user without activity rows of their own for the operation falls back to the rows
            // of all users. The same activity can then come up several times; the later row finds
            // the page already listed and merely replaces its ProcessOrder.
            if (acts->IsEmpty())
                acts = Main(QStringLiteral("SELECT ActivityID, ProcessOrder FROM OperationActivities WHERE "
                                           "(OperationID = %1) AND (ActivityID <> 0) AND (Enabled <> 0) AND "
                                           "(IsVisible <> 0) ORDER BY ProcessOrder")
                                .arg(OperationID));
            for (acts->First(); !acts->Eof(); acts->Next()) {
                const int activity = acts->Fields()[0]->AsInteger();
                const int order = acts->Fields()[1]->AsInteger();
                const QString table = dbRecs::GetTableNameForActivityID(activity, true);
                TJobPage page;
                page.ActivityID = activity;
                page.ProcessOrder = order;
                // The value remains for activities outside CMonRecs. BuildRecordSelectSQL and
                // DeletePageRows read CMonType just for the observation kinds, which get their
                // real type below.
                page.CMonType = 255;
                if (table.compare(QLatin1String("CMonRecs"), Qt::CaseInsensitive) == 0) {
                    // Takes the harvest letter that an observation must not have. If it comes back
                    // filled, the activity belongs to the other harvest table and the exception
                    // below is raised.
                    QString none;
                    page.CMonType = SubtypeForActivity(activity, page.RecsID, none);
                    if (page.CMonType < 0 || !none.isEmpty())
                        throw Exception(QStringLiteral("Unsupported CMon Activity Type ") + QString::number(activity));
                } else if (table.compare(QLatin1String("HarvRecsOther"), Qt::CaseInsensitive) == 0) {
                    if (SubtypeForActivity(activity, page.RecsID, page.HarvType) < 0 || page.HarvType.isEmpty())
                        throw Exception(QStringLiteral("Unsupported Harvest Activity Type ") +
                                        QString::number(activity));
                } else {
                    page.RecsID = dbRecs::GetRecsIDForActivityID(activity, true);
                }
                // Matching goes by RecsID. A page that already has records only takes over the
                // operation's order, while an activity without records is added as an empty page
                // to be filled in. Contaminants are the exception: that page appears just when the
                // job already has such records.
                auto found = std::find_if(pages.begin(), pages.end(),
                                          [&](const TJobPage &p) { return p.RecsID == page.RecsID; });
                if (found != pages.end())
                    found->ProcessOrder = order;
                else if (page.RecsID != rcContaminants)
                    add(page);
            }
        }
    }
    OrderJobPages(pages);
    return pages;
}

// The result is ascending by ProcessOrder, but pages of equal order may change places: orders 5a,
// 5b, 1 become 1, 5b, 5a, because the first 5 is swapped to the end. Replacing the loops with a
// stable sort would therefore change the page sequence.
void OrderJobPages(std::vector<TJobPage> &Pages)
{
    const auto has = [&Pages](std::initializer_list<int> IDs) {
        return std::any_of(Pages.begin(), Pages.end(),
                           [&](const TJobPage &p) { return std::find(IDs.begin(), IDs.end(), p.RecsID) != IDs.end(); });
    };
    // Beside one of the listed kinds the work pages get the fixed orders 100 and 101, so machinery
    // comes before manual and both follow pages with a lower order. Without such a page they keep
    // the order the operation gave them.
    if (Pages.size() > 1 && has({rcMachinery, rcManual}) &&
        has({rcChemical, rcFertiliser, rcIrrigation, rcHarvest, 8, rcFodder, rcHay, rcStraw})) {
        for (TJobPage &p : Pages) {
            if (p.RecsID == rcMachinery)
                p.ProcessOrder = 100;
            else if (p.RecsID == rcManual)
                p.ProcessOrder = 101;
        }
    }
    // The exchange sort: whatever lies later and orders lower than the page now at i changes places with it.
    for (size_t i = 0; i < Pages.size(); ++i)
        for (size_t j = i + 1; j < Pages.size(); ++j)
            if (Pages[j].ProcessOrder < Pages[i].ProcessOrder)
                std::swap(Pages[i], Pages[j]);
}

int HelpContextForActivity(int ActivityID)
{
    return TMultiPanelForm::PageHelpContext(ActivityID);
}

// Selects the page's records of the job together with the cropped area and PerennialID of the
// matching crop summary. The LEFT JOIN keeps a record that has no summary row; both values then
// come out as 0 and not null.
QString BuildRecordSelectSQL(int JobNo, int RecsID, int CMonType, const QString &HarvType)
{
    const QString table = dbRecs::GetTableNameForRecsID(RecsID);
    QString join = QStringLiteral(
        "IIf( ([CropStats].[Area] Is Null), 0, [CropStats].[Area]) AS CroppedArea, IIf( ([CropStats].[PerennialID] "
        "Is Null), 0, [CropStats].[PerennialID]) as PerennialID FROM (%s LEFT JOIN CropStats ON (%s.CropCode = "
        "CropStats.CropCode) AND (%s.Year = CropStats.Year) AND (%s.PdkID = CropStats.PdkID) AND (%s.ClientID = "
        "CropStats.ClientID)%BudgetID%) ");
    const PABR::TPABRContext &context = PABR::Context();
    if (context.CurrentPABRMode == PABR::ptBudget && context.PABRConversion == 0) {
        // The table name has to be replaced before the %BudgetID% text goes in. That text already
        // contains CropStats_Budget, and the other order would turn it into
        // CropStats_Budget_Budget.
        join.replace(QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        join.replace(QStringLiteral("%BudgetID%"), QStringLiteral(" AND (CropStats_Budget.BudgetID = %s.PABRID)"));
    } else {
        join.remove(QStringLiteral("%BudgetID%"));
    }
    // Has to follow the budget replacement, because the inserted condition has a %s of its own
    // that must become the table name too.
    join.replace(QStringLiteral("%s"), table);
    QString sql = QStringLiteral("SELECT [") + table + QStringLiteral("].*, ") + join +
                  QStringLiteral(" WHERE (JobNo = ") + QString::number(JobNo) + QStringLiteral(") ");
    // Several page kinds share one table here, so the job number alone would bring in the records
    // of the sibling pages. The seed dressings among the chemicals are left out for the same
    // reason when soil moisture sowing is enabled; LoadSeedDressings fetches them for the sowing
    // page.
    if (RecsID == rcCropObs || RecsID == rcWeeds || RecsID == rcPests || RecsID == rcYieldEst ||
        RecsID == rcContaminants)
        sql += QStringLiteral(" AND (") + table + QStringLiteral(".CmonType = ") + QString::number(CMonType) +
               QStringLiteral(")");
    else if (RecsID == rcFodder || RecsID == rcHay || RecsID == rcStraw)
        sql += QStringLiteral(" AND (") + table + QStringLiteral(".HarvType = ") + dbUtil::Quote(HarvType) +
               QStringLiteral(")");
    else if (RecsID == rcChemical && PadWizGlobals::IsSowingSoilMoistureEnabled())
        sql += QStringLiteral(" AND ((") + table + QStringLiteral(".SeedDressingsKey IS NULL) OR (") + table +
               QStringLiteral(".SeedDressingsKey <= 0))");
    // The oldest record comes first. LoadWorkTables makes the first record of an item its entry
    // row, so this order decides whose values the page shows.
    return sql + QStringLiteral(" ORDER BY ") + table + QStringLiteral(".AutoRecID");
}

// Empties the child work tables for the kinds the job has. The batch and harvest reading tables
// are emptied in any case, because LoadWorkTables copies a batch or a reading key only when the
// table has no rows for it yet, and rows left from an earlier job would pass for already loaded.
void ClearWorkTables(const dbRecs::TRecsIDSet &JobTables)
{
    if (JobTables.test(rcMachinery) || JobTables.test(rcManual))
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM LabrRecsWork"));
    if (JobTables.test(rcChemical))
        for (const char *t : {"ChemRecsSprayWork", "ChemRecsTgtWork", "ChemRecsWeatherWork"})
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsBatchWork"));
    if (JobTables.test(rcSowing)) {
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM SeedRecsWork"));
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM CropRecsSeedDressings"));
    }
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM HarvRecsMonWork"));
}

// Starts the shared job data afresh and builds one area per paddock, year and crop from the
// records in Q, with the totals the pages calculate with. Q is left on its first record.
void LoadJobAreas(TDataSet *Q, const TJobRow &Row, const dbRecs::TRecsIDSet &JobTables)
{
    TWizardData &d = WizardData();
    d.JobNo = Row.JobNo;
    d.TheDate = Row.TheDate;
    d.TheTime = Row.TheTime;
    d.Year = Row.Year;
    d.TotalWorkedArea = 0;
    d.TotalCropArea = 0;
    if (!d.AreaList)
        d.AreaList = std::make_unique<TAreaList>();
    d.AreaList->ClearAndFree();
    d.CostUnitID = 0;
    d.CostPackID = 0;
    d.MachOpID = 0;
    d.HarvestUnits = 0;
    d.AppliedTonnes = 0;
    d.WaterRate = 0;
    d.SprayMixID = 0;
    d.SprayerTypeID = -999;
    d.SprayerMethodID = -999;
    const bool sowing = JobTables.test(rcSowing);
    const bool harvestOther = JobTables.test(rcFodder) || JobTables.test(rcHay) || JobTables.test(rcStraw);
    // The largest value that any record of the job holds in one table for this area, or 0 without
    // records. The clause compares the stored crop code, so the calls below have to come before
    // the area's CropCode is changed to "#".
    const auto largest = [&Row](const QString &Table, const QString &Field, const TAreaInfo &A) {
        return dbUtil::GetSQLFloat(
            QStringLiteral("SELECT Max(%1) FROM %2 WHERE (JobNo = %3) AND ").arg(Field, Table).arg(Row.JobNo) +
                Global::GetPdkYearCropWhereClause(A.PdkID, A.Year, A.CropCode, false),
            dbUtil::CurrentDataAlias, 0);
    };
    for (Q->First(); !Q->Eof(); Q->Next()) {
        auto area = std::make_unique<TAreaInfo>();
        area->LoadFromDataset(Q);
        area->CropCode = TextOf(Q, "CropCode");
        area->Year = TextOf(Q, "Year");
        // In valve mode the areas are taken as loaded, one per record. They skip the duplicate
        // check, the change of crop code and the totals, which therefore stay at the 0 set above.
        if (d.ValveIrrigation) {
            d.AreaList->Add(std::move(area));
            continue;
        }
        // The area recorded on the sowing takes precedence over the one from the crop summary, as
        // long as it is above 0.
        if (sowing) {
            const double sown = largest(QStringLiteral("CropRecs"), QStringLiteral("Area"), *area);
            if (sown > 0)
                area->CropArea = sown;
        }
        // The job's tables can hold different areas for one paddock, and the largest counts: 10 in
        // MachRecs and 12.5 in ChemRecs give a worked area of 12.5. With no recorded area at all
        // the crop area stands in, so that rates per area still have something to divide by.
        double worked = 0;
        for (const char *t : {"ChemRecs", "FertRecs", "IrriRecs", "MachRecs", "ManuRecs", "SundRecs", "HarvRecsOther"})
            worked = std::max(worked, largest(QLatin1String(t), QStringLiteral("Area"), *area));
        worked = std::max(worked, largest(QStringLiteral("CropRecs"), QStringLiteral("WorkedArea"), *area));
        if (!(worked > 0) && area->CropArea > 0)
            worked = area->CropArea;
        area->WorkedArea = worked;
        if (d.EditActivityID == 15 || sowing) {
            area->CropID = -1;
            area->VarietyID = -1;
            area->OriginalCropCode = area->CropCode;
        } else if (d.EditActivityID == 8 &&
                   (area->CropCode == QLatin1String("#") || area->CropCode == QLatin1String("@"))) {
            area->CropID = -1;
            area->VarietyID = -1;
            area->CropCode = QStringLiteral("#");
            area->OriginalCropCode = QStringLiteral("#");
        } else if ((!Q->FindField(QStringLiteral("CropID")) && !Q->FindField(QStringLiteral("VarietyID"))) ||
                   harvestOther) {
            // A fodder record's crop and variety are the fodder's, not the area's: the area's come from its summary.
            int crop = -1, variety = -1;
            // If the lookup fails, an ordinary area keeps the ids LoadFromDataset gave it, while a
            // fodder, hay or straw job gets -1, so that the harvested product's crop does not
            // stand in for the crop on the area.
            if (dBLists::GetCropAndVarietyForCropCode(area->PdkID, area->Year, area->CropCode, crop, variety)) {
                area->CropID = crop;
                area->VarietyID = variety;
                area->CropName = dBLists::GetCropName(crop);
                area->VarietyText = dBLists::GetCropVariety(variety);
            } else if (harvestOther) {
                area->CropID = -1;
                area->VarietyID = -1;
            }
        }
        // OriginalCropCode has to be set before the normalising on the next line. A record stored
        // under "@" then keeps "@" here while CropCode becomes "#", and MarkConvertedRows needs
        // the stored code to find the rows again.
        area->OriginalCropCode = area->CropCode;
        area->CropCode = Normalised(area->CropCode);
        // For this activity the crop code is not compared: two records of one farm, paddock and
        // year are a single area even if their crops differ. Otherwise IndexOfSameArea decides.
        if (d.EditActivityID == 15) {
            bool same = false;
            for (int i = 0; i < d.AreaList->Count() && !same; ++i) {
                const TAreaInfo *a = d.AreaList->Items(i);
                same = a->FarmID == area->FarmID && a->PdkID == area->PdkID && a->Year == area->Year;
            }
            if (same)
                continue;
        } else if (d.AreaList->IndexOfSameArea(*area) >= 0) {
            continue;
        }
        // Added after the duplicate check, so three chemicals on one paddock of 10 count as 10 and
        // not as 30. LoadHarvOtherRow, LoadHarvTotals and LoadWorkTables divide or multiply by
        // this total.
        d.TotalWorkedArea += area->WorkedArea;
        d.TotalCropArea += area->CropArea;
        d.AreaList->Add(std::move(area));
    }
    Q->First();
}

namespace {

// The job's area of the paddock and crop; a sowing's records may be of the crop sown on the paddock's area.
TAreaInfo *JobAreaOf(int PdkID, const QString &CropCode, bool Sowing)
{
    // An exact crop match anywhere in the list wins over the "#" area of the paddock, which is
    // merely remembered for a sowing while the loop goes on. The returned pointer still belongs to
    // AreaList, so changes made through it reach the job's own area.
    const TAreaList *areas = WizardData().AreaList.get();
    TAreaInfo *paddock = nullptr;
    for (int i = 0; areas && i < areas->Count(); ++i) {
        TAreaInfo *a = areas->Items(i);
        if (a->PdkID != PdkID)
            continue;
        if (a->CropCode.compare(CropCode, Qt::CaseInsensitive) == 0)
            return a;
        if (Sowing && a->CropCode == QLatin1String("#") && !paddock)
            paddock = a;
    }
    return paddock;
}

// A sub-area of the job already drawn on the data-entry layer with the same points.
bool AlreadyDrawn(const TMapObject *Object)
{
    // Points are compared exactly and in sequence, which suits copies made by CopyToLayer. The
    // same outline begun at another corner counts as a different shape. The object itself is
    // skipped so that it cannot match itself.
    const TWizardData &d = WizardData();
    for (int id : d.SubAreaMapObjects ? *d.SubAreaMapObjects : QList<int>())
        if (const TMapObject *drawn = TMapManager::Instance()->FindObjectID(id); drawn && drawn != Object) {
            bool same = drawn->PointCount() == Object->PointCount();
            for (int i = 0; same && i < drawn->PointCount(); ++i)
                same = drawn->Point(i)->GetX() == Object->Point(i)->GetX() &&
                       drawn->Point(i)->GetY() == Object->Point(i)->GetY();
            if (same)
                return true;
        }
    return false;
}

} // namespace

// Collects the data links of the records in Q and, when the map lists exist, gives the map an
// entry for each object found. LoadJobAreas has to run first, because objects whose paddock and
// crop are not in AreaList are skipped. DataLinkIDs is added to and not cleared, so several pages
// can share one list.
void PrepareMapObjects(TDataSet *Q, int RecsID, int PABRID, bool Budget, QList<int> &DataLinkIDs)
{
    const auto trace = [](const QString &Text) {
        dbUtil::DebugLog(QStringLiteral("PadEditRecs.PrepareFormsForEditing.PrepareMapObjects()"), Text);
    };
    trace(QStringLiteral("Start"));
    TWizardData &d = WizardData();
    // Without the data-entry map's lists only the links are collected: the old records' links still go on save.
    const bool selecting = d.MapAreaInfo && d.SubAreaMapObjects && d.SubAreaAreaInfo;
    TMapManager *store = TMapManager::Instance();
    for (Q->First(); !Q->Eof(); Q->Next()) {
        // The zone's link decides which objects are shown. The record's own MapID is still
        // collected when both are set, or that link would be missing from the list.
        int link = IntOf(Q, "ZoneMapID");
        if (link > 0) {
            if (const int own = IntOf(Q, "MapID"); own > 0 && !DataLinkIDs.contains(own))
                DataLinkIDs.append(own);
        } else {
            link = IntOf(Q, "MapID");
        }
        const int pdk = IntOf(Q, "PdkID");
        const QString crop = Normalised(TextOf(Q, "CropCode"));
        trace(SysUtils::Format(QStringLiteral("PdkID %d, CropCode %s, DataLinkID %d"), {pdk, crop, link}));
        QList<int> objects;
        if (link > 0 && MapLinks::FetchObjectIDsForDataLinkID(0, link, objects) > 0) {
            if (!DataLinkIDs.contains(link))
                DataLinkIDs.append(link);
        } else {
            trace(QStringLiteral("No specific DataLinkID objects found."));
            // Zero marks the objects fetched next as the paddock's own and not the record's. The
            // checks of link further down then treat none of them as a sub-area, and the paddock's
            // link stays out of DataLinkIDs.
            link = 0;
            objects.clear();
            if (const int own =
                    MapLinks::GetPaddockDataLinkID(PABRID, pdk, TextOf(Q, "Year"), Budget, TextOf(Q, "CropCode"));
                own > 0)
                MapLinks::FetchObjectIDsForDataLinkID(0, own, objects);
        }
        trace(SysUtils::Format(QStringLiteral("Using %d objects from DataLinkID %d"), {int(objects.size()), link}));
        if (!selecting)
            continue;
        for (int i = 0; i < objects.size(); ++i) {
            const int id = objects.at(i);
            trace(SysUtils::Format(QStringLiteral("Processing ObjectID %d (%d of %d), PdkID %d CropCode %s"),
                                   {id, i + 1, int(objects.size()), pdk, crop}));
            TAreaInfo *area = JobAreaOf(pdk, crop, RecsID == rcSowing);
            if (!area) {
                trace(QStringLiteral("  AreaInfo Not found?! .. skipped"));
                continue;
            }
            // Each object gets a copy, because one area may have several objects and each needs
            // its own MapObjectID and measured WorkedArea. Writing these into the job's area would
            // let the last object overwrite the others.
            std::unique_ptr<TAreaInfo> copy = AreaInfo::CloneAreaInfo(*area);
            copy->DataLinkID = link;
            TMapObject *object = store->ForceLoadObjectID(id);
            if (!object) {
                trace(SysUtils::Format(QStringLiteral("  MapObjectID %d no longer exists?! .. skipped"), {id}));
                continue;
            }
            // The saved rows link the object the record was linked to, whatever the page draws; a record linked by
            // its crop alone is saved so again.
            if (link > 0 && area->MapObjectID <= 0) {
                area->MapObjectID = id;
                area->DataLinkID = link;
            }
            TMapObject *measured = object;
            if (link > 0 && MapLinks::IsSubAreaObject(link, id)) {
                trace(QStringLiteral("  It's a SubArea"));
                // Set before the duplicate check, so an area whose object matches a shape that is
                // already drawn is flagged as well.
                area->FreshlyDrawn = area->FreshlyDrawn || area->MapObjectID == id;
                if (AlreadyDrawn(object)) {
                    trace(QStringLiteral("  Map Object Found - its a SubArea same as one that's already loaded .. "
                                         "ignored"));
                    continue;
                }
                // The sub-area is edited as a copy on the data-entry layer. Without that layer the
                // stored object itself goes into the list and nothing is hidden.
                TMapObject *drawn = d.DataEntryLayer ? object->CopyToLayer(d.DataEntryLayer) : nullptr;
                if (!drawn) {
                    copy->MapObjectID = id;
                } else {
                    trace(SysUtils::Format(QStringLiteral("  Map Object Found - its a new SubArea (New ObjectID: %d)"),
                                           {drawn->GetID()}));
                    copy->OldMapObjectID = id;
                    // Hides the stored object so that the outline does not show twice.
                    // OldMapObjectID is what lets ReleaseMapObjects find it and make it visible
                    // again.
                    object->SetFlags(object->Flags() & ~ofVisible);
                    copy->MapObjectID = drawn->GetID();
                    measured = drawn;
                    d.SubAreaMapObjects->append(drawn->GetID());
                    // A second clone is needed because SubAreaAreaInfo and MapAreaInfo each own
                    // their entries, and copy itself may be moved into MapAreaInfo below.
                    std::unique_ptr<TAreaInfo> entry = AreaInfo::CloneAreaInfo(*copy);
                    entry->OldMapObjectID = id; // the clone leaves it out
                    d.SubAreaAreaInfo->Add(std::move(entry));
                }
            } else {
                copy->MapObjectID = id;
                trace(QStringLiteral("  It's a Non SubArea"));
            }
            // The worked area of the map entry comes from the measured shape, scaled and rounded
            // to three decimals. The job's area in AreaList keeps the worked area found from the
            // records.
            copy->WorkedArea = Global::RoundToDecimals(3, measured->Area() / PadGlobals::AreaScale());
            // Several records of a job often point at the same paddock object, which must enter
            // the list once. A fresh sub-area copy has an id of its own, so for those AlreadyDrawn
            // does the filtering.
            bool known = false;
            for (int j = 0; j < d.MapAreaInfo->Count() && !known; ++j)
                known = d.MapAreaInfo->Items(j)->MapObjectID == copy->MapObjectID;
            if (!known) {
                trace(QStringLiteral("MapAreaInfo.Add ") + AreaInfo::GetAreaInfoDebugText(*copy));
                d.MapAreaInfo->Add(std::move(copy));
            }
        }
    }
    Q->First();
    trace(QStringLiteral("End"));
}

// Undoes the hiding done by PrepareMapObjects. It reads the old ids from SubAreaAreaInfo, so it
// has to run before that list is emptied. Objects that are no longer in the map store are skipped.
void ReleaseMapObjects()
{
    const TAreaList *drawn = WizardData().SubAreaAreaInfo.get();
    for (int i = 0; drawn && i < drawn->Count(); ++i)
        if (const int id = drawn->Items(i)->OldMapObjectID; id > 0)
            if (TMapObject *object = TMapManager::Instance()->FindObjectID(id))
                object->SetFlags(object->Flags() | ofVisible);
}

namespace {

// The seed dressings of a sown variety's record, as the dressing picker keeps them: under the record's key, each
// with its batch rows. Their rates stay per area unit here; the sowing page turns them back per tonne of seed.
void LoadSeedDressings(int Key)
{
    // The check looks under JobNo because the update below stores the dressing key there. That
    // makes a second call with the same key do nothing; without the update the dressings would be
    // copied again.
    if (Key <= 0 ||
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM CropRecsSeedDressings WHERE JobNo = %1").arg(Key),
                                0, dbUtil::CurrentWorkAlias) > 0)
        return;
    CopyRowsToWork(QStringLiteral("SELECT * FROM ChemRecs WHERE SeedDressingsKey = %1").arg(Key),
                   QStringLiteral("CropRecsSeedDressings"));
    dbUtil::ExecWorkSQL(
        QStringLiteral("UPDATE CropRecsSeedDressings SET JobNo = %1, RateConverted = NULL WHERE SeedDressingsKey = %1")
            .arg(Key));
    std::unique_ptr<TovQuery> batches =
        Main(QStringLiteral("SELECT BatchID FROM ChemRecs WHERE (SeedDressingsKey = %1) AND (BatchID > 0)").arg(Key));
    for (batches->First(); !batches->Eof(); batches->Next())
        CopyRowsToWork(
            QStringLiteral("SELECT * FROM ChemRecsBatch WHERE BatchID = %1").arg(batches->Fields()[0]->AsInteger()),
            QStringLiteral("ChemRecsBatchWork"));
}

// The text that groups a delivery's per-area records back into one load.
QString HarvLoadText(TDataSet *Q)
{
    // Records that agree in all seven values count as one load. LoadHarvRow and LoadHarvTotals
    // both build the text from stored records, before any package conversion; built from a
    // converted row it would not match. The separator keeps neighbours apart, so "1" and "23"
    // differ from "12" and "3".
    QStringList parts;
    for (const char *f : {"Class", "Receipt", "HarvDestID", "UnitPrice", "Discounts", "Premiums", "PackID"})
        parts << Q->FieldByName(QLatin1String(f))->AsString();
    return parts.join(QLatin1Char('|'));
}

// The result is above 0 in every case, so callers may divide by it. No package, or one without a
// usable multiple, counts as 1 and leaves quantities and prices unchanged.
double PackMultiples(int PackID)
{
    const double m = PackID > 0 ? Units::GetPackageMultiples(PackID) : 1;
    return m > 0 ? m : 1;
}

bool IsHarvestOther(int Kind)
{
    return Kind == 8 || Kind == rcFodder || Kind == rcHay || Kind == rcStraw;
}

// A delivery record shown as the page keeps it: in packages with the package's prices. On a job of several areas
// the record's quantity becomes its area's row of the load (numbered -1, -2, ... per load until the totals give it its
// key).
void LoadHarvRow(TDataSet *Q, TDataSet *E, QHash<QString, int> &LoadKeys)
{
    const auto set = [E](const char *F, double V) {
        if (TField *f = E->FindField(QLatin1String(F)))
            f->SetAsFloat(V);
    };
    const auto get = [E](const char *F) { return FloatOf(E, F); };
    // Quantities are divided and prices multiplied by the package size, which leaves the value
    // alone: 1000 units at 0.5 with a multiple of 20 become 50 packages at 10, both worth 500.
    // This has to happen before BasePrice and TotalValue are worked out, as they read the
    // converted figures back from the row.
    if (const int pack = IntOf(Q, "PackID"); pack > 0) {
        const double m = PackMultiples(pack);
        for (const char *f : {"TotUnits", "TotCottonUnits"})
            set(f, FloatOf(Q, f) / m);
        for (const char *f : {"UnitPrice", "UnitPriceLint", "BasePrice", "Discounts", "Premiums"})
            set(f, FloatOf(Q, f) * m);
    }
    set("BasePrice", get("UnitPrice") + get("Discounts") - get("Premiums"));
    set("TotalValue", get("UnitPrice") * get("TotUnits"));
    TWizardData &d = WizardData();
    if (d.AreaList->Count() < 2)
        return;
    const QString key = PickHarvQtyPerArea::AreaKey(IntOf(Q, "PdkID"), TextOf(Q, "Year"), TextOf(Q, "CropCode"));
    TAreaInfo *area = PadGlobals::FindSameAreaObject(key, d.AreaList.get());
    if (!area)
        return;
    const QString load = HarvLoadText(Q);
    // Loads are numbered from 1 in the order they are met, and the rows are stored under the
    // negative number. That keeps them apart from final keys until LoadHarvTotals swaps in the key
    // from GetNextPrimaryID.
    if (!LoadKeys.contains(load))
        LoadKeys.insert(load, int(LoadKeys.size()) + 1);
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvRecsQtyPerAreaWork (HarvQtyPerAreaKey, PdkIDYearCropCode, "
                                        "AreaDisplay, Qty) VALUES (:k, :a, :d, :q)"),
                         {{QStringLiteral("k"), -LoadKeys.value(load)},
                          {QStringLiteral("a"), key},
                          {QStringLiteral("d"), PickHarvQtyPerArea::AreaDisplay(*area)},
                          {QStringLiteral("q"), get("TotUnits")}},
                         dbUtil::CurrentWorkAlias);
}

// A hay, fodder or straw record shown as the page keeps it: in packages with the package's price, with its income,
// its yield over the job's worked area and the crop's harvest units. Every area's record holds the row's whole
// quantity, so the first one gives the row.
void LoadHarvOtherRow(TDataSet *Q, TDataSet *E)
{
    const auto set = [E](const char *F, const QVariant &V) {
        if (TField *f = E->FindField(QLatin1String(F)))
            f->SetValue(V);
    };
    // As an example, 6000 units at 0.2 in packages of 500 show as 12 packages at 100 with an
    // income of 1200, and on a worked area of 8 the yield is 1.5. TotalWorkedArea must already be
    // filled by LoadJobAreas.
    const double m = PackMultiples(IntOf(Q, "PackID"));
    const double units = FloatOf(Q, "TotUnits") / m, price = FloatOf(Q, "UnitPrice") * m;
    set("TotUnits", units);
    set("UnitPrice", price);
    set("Income", units * price);
    set("YieldPer", Global::RoundToDecimals(2, Global::SafeDivide(units, WizardData().TotalWorkedArea)));
    set("Monitoring", QStringLiteral("(space)"));
    // When the crop is not found, the row keeps the Unit and UnitPer it already had.
    std::unique_ptr<TovQuery> crop = Main(
        QStringLiteral("SELECT HarvestUnit, HarvestUnitPer FROM CropNames WHERE CropID = %1").arg(IntOf(Q, "CropId")));
    if (!crop->Eof()) {
        set("Unit", crop->Fields()[0]->Value());
        set("UnitPer", crop->Fields()[1]->Value());
    }
}

// One row per delivered load: the per-area records of a load summed into the row of its first record, the others
// dropped; on a job of several areas the load's area rows take the load's new key.
void LoadHarvTotals(int JobNo, const QHash<QString, int> &LoadKeys)
{
    // Units and Cotton are summed over the load's records. The prices and the package come from
    // the first record and are still per stored unit. Others holds quoted URIs, ready for the IN
    // list of the delete.
    struct TLoad {
        QString FirstURI;
        int PackID = 0;
        double Units = 0, Cotton = 0, Price = 0, Discounts = 0, Premiums = 0;
        QStringList Others;
    };
    // The hash has no order of its own, so this list keeps the loads in record order, and new keys
    // are handed out in that order.
    QList<QString> order;
    QHash<QString, TLoad> loads;
    std::unique_ptr<TovQuery> rows =
        Main(QStringLiteral("SELECT * FROM HarvRecs WHERE JobNo = %1 ORDER BY AutoRecID").arg(JobNo));
    // A cotton module is recorded whole on every area: one record gives the load.
    const TWizardData &job = WizardData();
    const bool cotton = dBLists::IsCottonCropName(
        dbUtil::GetSQLString(QStringLiteral("SELECT CropType FROM CropNames WHERE CropID = %1")
                                 .arg(job.AreaList ? job.AreaList->GetCommonCropID() : -1),
                             QString(), dbUtil::CurrentDataAlias));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString text = HarvLoadText(rows.get());
        const bool first = !loads.contains(text);
        if (first) {
            order.append(text);
            TLoad l;
            l.FirstURI = TextOf(rows.get(), "URI");
            l.PackID = IntOf(rows.get(), "PackID");
            l.Price = FloatOf(rows.get(), "UnitPrice");
            l.Discounts = FloatOf(rows.get(), "Discounts");
            l.Premiums = FloatOf(rows.get(), "Premiums");
            loads.insert(text, l);
        } else {
            loads[text].Others.append(dbUtil::Quote(TextOf(rows.get(), "URI")));
        }
        TLoad &l = loads[text];
        // Two areas with 30 and 20 give a load of 50. A cotton module recorded as 30 on both areas
        // stays 30, because just its first record is counted.
        if (first || !cotton) {
            l.Units += FloatOf(rows.get(), "TotUnits");
            l.Cotton += FloatOf(rows.get(), "TotCottonUnits");
        }
    }
    const TWizardData &d = job;
    const bool split = d.AreaList->Count() > 1;
    for (const QString &text : order) {
        const TLoad &l = loads[text];
        // The same conversion as in LoadHarvRow, now applied to the summed quantity. The row of
        // the first record is overwritten with it, so the figure posted for one area is replaced
        // by that of the whole load.
        const double m = l.PackID < 1 ? 1 : PackMultiples(l.PackID);
        const double units = l.Units / m, price = l.Price * m;
        QString sets = QStringLiteral("TotUnits = %1, TotCottonUnits = %2, UnitPrice = %3, Discounts = %4, Premiums "
                                      "= %5, TotalValue = %6, AvgUnitsPerHa = %7")
                           .arg(dbUtil::FloatToSQL(units), dbUtil::FloatToSQL(l.Cotton / m), dbUtil::FloatToSQL(price),
                                dbUtil::FloatToSQL(l.Discounts * m), dbUtil::FloatToSQL(l.Premiums * m),
                                dbUtil::FloatToSQL(units * price),
                                dbUtil::FloatToSQL(Global::SafeDivide(units, d.TotalWorkedArea)));
        // On several areas the load row and its per-area rows share a key. The rows that
        // LoadHarvRow stored as -1, for instance, are changed to the new key here, so the page can
        // find the split of the quantity again.
        if (split) {
            const int key = Formulae::GetNextPrimaryID();
            sets += QStringLiteral(", HarvQtyPerAreaKey = %1").arg(key);
            if (LoadKeys.contains(text))
                dbUtil::ExecWorkSQL(
                    QStringLiteral(
                        "UPDATE HarvRecsQtyPerAreaWork SET HarvQtyPerAreaKey = %1 WHERE HarvQtyPerAreaKey = %2")
                        .arg(key)
                        .arg(-LoadKeys.value(text)));
        }
        dbUtil::ExecWorkSQL(
            QStringLiteral("UPDATE HarvRecsWork SET %1 WHERE URI = %2").arg(sets, dbUtil::Quote(l.FirstURI)));
        // By the load's own records: loads differing only in price or package keep their rows.
        if (!l.Others.isEmpty())
            dbUtil::ExecWorkSQL(
                QStringLiteral("DELETE FROM HarvRecsWork WHERE URI IN (%1)").arg(l.Others.join(QLatin1Char(','))));
    }
    // Has to come after the loop. Until a load has its final key, its area rows still carry a
    // negative number that no row of HarvRecsWork has, and this statement would remove them.
    if (split)
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork WHERE (HarvQtyPerAreaKey IS NULL) OR "
                                           "(HarvQtyPerAreaKey NOT IN (SELECT HarvQtyPerAreaKey FROM HarvRecsWork))"));
}

// One row per water source (per source and valve in valve mode) with the job's totals: the hours and depth of the
// longest record, the summed output and cost; in valve mode the output in the valve rows' entry unit.
void LoadIrriTotals(int JobNo, bool ValveMode)
{
    int entryUnit = 0, storedUnit = 0;
    double entryScale = 1, storedScale = 1;
    PadWizGlobals::GetIrrigationUnitConversion(true, storedUnit, storedScale, entryScale, entryUnit);
    const QString groups = ValveMode ? QStringLiteral("PumpID, ValveID") : QStringLiteral("PumpID");
    // First(URI) names the one work row of a group that is updated and kept. Hours and depth use
    // Max because the areas are watered together, while output and cost are added up.
    std::unique_ptr<TovQuery> sums = Main(
        QStringLiteral("SELECT %2, Max(IIf(Hours > 0, Hours, 0)) AS TotHrs, Sum(TotOp) AS TotOut, Sum(TotCst) AS "
                       "TotalCost, Max(UnitID) AS Units, Max(AppRate) AS Totalmm, First(URI) AS FirstURI FROM IrriRecs "
                       "WHERE JobNo = %1 GROUP BY %2")
            .arg(JobNo)
            .arg(groups));
    // In SQL a comparison "= NULL" matches nothing, so records without a pump or valve need IS
    // NULL. Otherwise their group would be neither updated nor reduced to one row.
    const auto condition = [](TField *F, const char *Name) {
        return F->IsNull() ? QStringLiteral("%1 IS NULL").arg(QLatin1String(Name))
                           : QStringLiteral("%1 = %2").arg(QLatin1String(Name)).arg(F->AsInteger());
    };
    for (sums->First(); !sums->Eof(); sums->Next()) {
        QString where = condition(sums->FieldByName(QStringLiteral("PumpID")), "PumpID");
        if (ValveMode)
            where += QStringLiteral(" AND ") + condition(sums->FieldByName(QStringLiteral("ValveID")), "ValveID");
        const double hours = sums->FieldByName(QStringLiteral("TotHrs"))->AsFloat();
        double total = sums->FieldByName(QStringLiteral("TotOut"))->AsFloat();
        int unit = sums->FieldByName(QStringLiteral("Units"))->AsInteger();
        // The stored total is converted to the entry unit before OutPut is worked out from it, so
        // both figures are in the same unit. A record without a unit keeps its number as it
        // stands.
        if (ValveMode && unit > 0) {
            total = Units::UnitConvert(unit, entryUnit, total);
            unit = entryUnit;
        }
        // With 24 as depth, 6 hours and a total of 1200, the row gets 4 as its rate per hour and
        // 200 as its hourly output.
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE IrriRecsWork SET Hours = :h, TotOp = :t, AppRatePerHour = :r, OutPut = :o, TotCst "
                           "= :c, UnitID = :u WHERE (%1)")
                .arg(where),
            {{QStringLiteral("h"), hours},
             {QStringLiteral("t"), total},
             {QStringLiteral("r"), Global::SafeDivide(sums->FieldByName(QStringLiteral("Totalmm"))->AsFloat(), hours)},
             {QStringLiteral("o"), Global::SafeDivide(total, hours)},
             {QStringLiteral("c"), sums->FieldByName(QStringLiteral("TotalCost"))->AsFloat()},
             {QStringLiteral("u"), unit}},
            dbUtil::CurrentWorkAlias);
        // Runs with the same condition as the update, so it removes the group's other records and
        // leaves the kept row alone.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM IrriRecsWork WHERE (URI <> :u) AND (%1)").arg(where),
                             {{QStringLiteral("u"), sums->FieldByName(QStringLiteral("FirstURI"))->AsString()}},
                             dbUtil::CurrentWorkAlias);
    }
}

// The machinery and manual rows of a harvest job costed per harvest unit: each area's record keeps the component
// times its share of the harvest (the shares add up to 1), so the page's component is the records' sum, not their
// average by area; a manual row, which keeps no cost units of its own, is costed by the job's harvest units again.
void LoadHarvestCostedWork(bool Machinery, int JobNo)
{
    const TWizardData &d = WizardData();
    // LoadJobAreas sets HarvestUnits to 0, so this has an effect only if the harvest quantity was
    // filled in between. Without it the averages by area stay in place.
    if (!(d.HarvestUnits > 0))
        return;
    const QString table = Machinery ? QStringLiteral("MachRecs") : QStringLiteral("ManuRecs");
    const QString work = Machinery ? QStringLiteral("WorkRecsWork") : QStringLiteral("ManuRecsWork");
    // Each pair names a cost component and the WorkList column with its cost type. Manual work has
    // just the first two, which is why the query adds OHeads and Fuel for machinery alone.
    QList<QPair<QString, QString>> components{{QStringLiteral("Labour"), QStringLiteral("LabourCostType")},
                                              {QStringLiteral("Contract"), QStringLiteral("ContractCostType")}};
    if (Machinery)
        components << QPair{QStringLiteral("OHeads"), QStringLiteral("WorkCostType")}
                   << QPair{QStringLiteral("Fuel"), QStringLiteral("FuelCostType")};
    std::unique_ptr<TovQuery> methods =
        Main(QStringLiteral("SELECT r.MethodID, %1Sum(r.Labour) AS Labour, Sum(r.Contract) AS Contract, "
                            "First(w.WorkCostType) AS WorkCostType, First(w.FuelCostType) AS FuelCostType, "
                            "First(w.LabourCostType) AS LabourCostType, First(w.ContractCostType) AS ContractCostType "
                            "FROM %2 r INNER JOIN WorkList w ON w.MethodID = r.MethodID WHERE r.JobNo = %3 GROUP BY "
                            "r.MethodID")
                 .arg(Machinery ? QStringLiteral("Sum(r.OHeads) AS OHeads, Sum(r.Fuel) AS Fuel, ") : QString(), table)
                 .arg(JobNo));
    for (methods->First(); !methods->Eof(); methods->Next()) {
        QStringList sets;
        // Only the components with cost type H are replaced by their sum. If two areas keep 6 and
        // 4 of a fuel cost per harvest unit, the row gets 10. Components of other types keep the
        // average written by LoadWorkTables.
        for (const auto &[field, letter] : std::as_const(components))
            if (methods->FieldByName(letter)->AsString().trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) ==
                0)
                sets << field + QStringLiteral(" = ") + dbUtil::FloatToSQL(methods->FieldByName(field)->AsFloat());
        if (sets.isEmpty())
            continue;
        if (!Machinery)
            sets << QStringLiteral("CostUnit = ") + dbUtil::FloatToSQL(d.HarvestUnits);
        dbUtil::ExecWorkSQL(QStringLiteral("UPDATE %1 SET %2 WHERE MethodID = %3")
                                .arg(work, sets.join(QStringLiteral(", ")))
                                .arg(methods->Fields()[0]->AsInteger()));
    }
}

} // namespace

// Fills the entry dataset E and the child work tables of one page from its stored records Q.
// CostAllocation changes only when the first record carries a year split, and step 3 uses it again
// for manual work. SprayLoaded is kept by the caller across pages, so the job's spray details are
// loaded once. On return Q is back on its first record and E, if open, has been reopened.
void LoadWorkTables(const TJobPage &Page, TDataSet *Q, TDataSet *E, PadWizGlobals::TYearPercents &CostAllocation,
                    bool &SprayLoaded)
{
    TWizardData &d = WizardData();
    const int job = d.JobNo;
    const int kind = Page.RecsID;
    // 1. The year split, from the first row.
    if (kind == rcChemical || kind == rcFertiliser || kind == rcManual || kind == rcSowing || kind == rcMachinery) {
        Q->First();
        TField *percent = Q->FindField(QStringLiteral("YrPercent"));
        if (!Q->IsEmpty() && percent && Q->FindField(QStringLiteral("YearPCID")) && percent->AsFloat() < 100) {
            // Slot 0 is the entry season and the next four are the later years in order. A record
            // with 60 percent and YearAlloc rows of 25 and 15 gives 60, 25, 15, 0, 0. An entry
            // percentage of 0 is read as 100.
            CostAllocation = {percent->AsFloat() == 0 ? 100 : percent->AsFloat(), 0, 0, 0, 0};
            std::unique_ptr<TovQuery> later =
                Main(QStringLiteral("SELECT YearAlloc.* FROM YearAlloc WHERE YearPCID = %1 ORDER BY Year")
                         .arg(IntOf(Q, "YearPCID")));
            int i = 1;
            for (later->First(); !later->Eof() && i <= 4; later->Next(), ++i)
                CostAllocation[size_t(i)] = FloatOf(later.get(), "Percent");
        }
    }
    // 2. One entry row per item, and the child rows.
    const QStringList keys = ItemKeyFields(kind);
    QList<QVariantList> loaded;
    QHash<QString, int> loadKeys; // a delivery's per-area rows, numbered 1, 2, ... until the load has its key
    E->DisableControls();
    try {
        if (kind == rcPasture && !Q->IsEmpty()) {
            // The quality reading of every area, and each species once: the species rows are stored for every
            // area under the one job number, and the save writes each species for every area again.
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PastureRecsWork"));
            // These rows go straight into the work tables and not through E, so the page sees them
            // after the reopening at the end.
            CopyRowsToWork(QStringLiteral("SELECT * FROM PastureRecs WHERE JobNo = %1 ORDER BY AutoRecID").arg(job),
                           QStringLiteral("PastureRecsWork"));
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PastureRecsDetWork"));
            CopyRowsToWork(QStringLiteral("SELECT * FROM PastureRecsDet WHERE JobNo = %1").arg(job),
                           QStringLiteral("PastureRecsDetWork"), QStringLiteral("SpeciesID"));
        }
        // The record loop is skipped for pasture, whose rows are already copied. For other kinds
        // it visits every record, because folded records may still have child rows of their own.
        for (Q->First(); kind != rcPasture && !Q->Eof(); Q->Next()) {
            bool rowLoaded = false;
            if (!ItemAlreadyLoaded(E, keys, loaded, Q)) {
                const double cost = FloatOf(Q, "Cost");
                // The rate per area of this one record, which is then spread over the whole job: a
                // quantity of 20 on an area of 10 gives 2, and with 35 worked the row starts with
                // 70. Step 3 later writes the sum of the recorded quantities over it.
                const double rate = Global::SafeDivide(FloatOf(Q, "Quantity"), FloatOf(Q, "Area"));
                E->Append();
                try {
                    dbUtil::CopyRecordFields(Q, E, QString());
                    if (kind == rcFertiliser || kind == rcSundries) {
                        if (TField *f = E->FindField(QStringLiteral("Cost")))
                            f->SetAsFloat(cost);
                    }
                    if (kind == rcSundries) {
                        if (TField *f = E->FindField(QStringLiteral("Quantity")))
                            f->SetAsFloat(rate * d.TotalWorkedArea);
                    }
                    if (kind == rcHarvest)
                        LoadHarvRow(Q, E, loadKeys);
                    if (IsHarvestOther(kind))
                        LoadHarvOtherRow(Q, E);
                    E->Post();
                    // Recorded after the Post has succeeded, so a row that was refused does not
                    // count as loaded.
                    loaded.append(KeyValues(Q, keys));
                    rowLoaded = true;
                    if (kind == rcSowing)
                        LoadSeedDressings(IntOf(Q, "SeedDressingsKey"));
                } catch (const std::exception &e) {
                    // A duplicate key means the work table already holds such a row, so the new
                    // one is dropped and loading goes on, including the child rows below. Any
                    // other error goes to the outer handler, which switches the controls back on
                    // before passing it further.
                    if (!Errors::IsDuplicateKeyError(e))
                        throw;
                    E->Cancel();
                }
            }
            // Done for each record and not just for the one that became the entry row, since every
            // record has targets under its own ChemRecsKey.
            if (kind == rcChemical) {
                if (const int key = IntOf(Q, "ChemRecsKey"); key > 0)
                    CopyRowsToWork(QStringLiteral("SELECT * FROM ChemRecsTgt WHERE ChemRecsKey = %1").arg(key),
                                   QStringLiteral("ChemRecsTgtWork"));
            }
            // Several records, and also several pages, can refer to one batch. The count keeps its
            // rows from being copied twice, which would double the batch quantities on the page.
            if (kind == rcChemical || kind == rcFertiliser || kind == rcSowing || kind == rcSundries) {
                if (const int batch = IntOf(Q, "BatchID");
                    batch > 0 &&
                    dbUtil::GetSQLIntegerEx(
                        QStringLiteral("SELECT COUNT(*) FROM ChemRecsBatchWork WHERE BatchID = %1").arg(batch), 0,
                        dbUtil::CurrentWorkAlias) == 0)
                    CopyRowsToWork(QStringLiteral("SELECT * FROM ChemRecsBatch WHERE BatchID = %1").arg(batch),
                                   QStringLiteral("ChemRecsBatchWork"));
            }
            // A delivery needs every record's readings (the loads are summed later); a hay, fodder or straw row only
            // those of the record it was loaded from, the other areas' being copies.
            if (kind == rcHarvest || (IsHarvestOther(kind) && rowLoaded)) {
                // The readings are stored per HarvRecsKey, and the count again keeps a key from
                // being copied twice.
                if (const int key = IntOf(Q, "HarvRecsKey");
                    key >= 1 &&
                    dbUtil::GetSQLIntegerEx(
                        QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork WHERE HarvRecsKey = %1").arg(key), 0,
                        dbUtil::CurrentWorkAlias) == 0)
                    CopyRowsToWork(QStringLiteral("SELECT ClientID, HarvRecsKey, HarvMonID, MonItemValue, "
                                                  "URI FROM HarvRecsMon WHERE HarvRecsKey = %1")
                                       .arg(key),
                                   QStringLiteral("HarvRecsMonWork"));
            }
            if (kind == rcChemical && !SprayLoaded) {
                // Set before the lookup, so a job without stored spray details gets one default
                // row and not one per record or page.
                SprayLoaded = true;
                const int spray = dbUtil::GetSQLIntegerEx(
                    QStringLiteral("SELECT First(SprayID) FROM ChemRecs WHERE (JobNo = %1) AND ((SeedDressingsKey IS "
                                   "NULL) OR (SeedDressingsKey <= 0)) AND (SprayID > 0)")
                        .arg(job),
                    -999, dbUtil::CurrentDataAlias);
                if (spray >= 1) {
                    CopyRowsToWork(QStringLiteral("SELECT * FROM ChemRecsSpray WHERE SprayID = %1").arg(spray),
                                   QStringLiteral("ChemRecsSprayWork"));
                    CopyRowsToWork(QStringLiteral("SELECT * FROM ChemRecsWeather WHERE SprayID = %1").arg(spray),
                                   QStringLiteral("ChemRecsWeatherWork"));
                } else {
                    // The default spray conditions go into the work table only: the save writes them as for any
                    // job, and nothing reaches the client file while the job is only looked at.
                    dbUtil::ExecWorkSQL(
                        QStringLiteral("INSERT INTO ChemRecsSprayWork (ClientID, SprayID, WaterRate, BandPC, ConfigPC, "
                                       "TankVolume, TotalWater, URI) VALUES (%1, 0, 50, 100, 100, 0, 0, %2)")
                            .arg(AppContext::CurrentClientID)
                            .arg(dbUtil::Quote(URI::GenerateURI())));
                }
            }
        }
    } catch (...) {
        // Balances the DisableControls above. Without it the grids bound to E would stay frozen
        // after an error.
        E->EnableControls();
        throw;
    }
    E->EnableControls();

    // 3. The job's totals per item.
    if (kind == rcChemical) {
        // The entry row was copied from one area's record, so its amount covers that area alone.
        // The sum over the job replaces it, unless the sum is null or not above 0.
        std::unique_ptr<TovQuery> sums = Main(
            QStringLiteral("SELECT ConID, Sum(AmountToDeductFromInventory) AS Amount FROM ChemRecs WHERE JobNo = %1 "
                           "GROUP BY ConID")
                .arg(job));
        for (sums->First(); !sums->Eof(); sums->Next())
            if (!sums->Fields()[1]->IsNull() && sums->Fields()[1]->AsFloat() > 0)
                dbUtil::ExecWorkSQL(
                    QStringLiteral("UPDATE ChemRecsWork SET AmountToDeductFromInventory = %1 WHERE ConID = %2")
                        .arg(dbUtil::FloatToSQL(sums->Fields()[1]->AsFloat()))
                        .arg(sums->Fields()[0]->AsInteger()));
    } else if (kind == rcIrrigation) {
        LoadIrriTotals(job, d.ValveIrrigation);
    } else if (kind == rcHarvest) {
        LoadHarvTotals(job, loadKeys);
    } else if (kind == rcSundries) {
        // Quantities below 0 count as 0 in the sum, while the costs are added up as they are.
        std::unique_ptr<TovQuery> sums =
            Main(QStringLiteral(
                     "SELECT ConID, Sum(IIf(Quantity > 0, Quantity, 0)) AS Qty, Sum(TotCst) AS Cost FROM SundRecs "
                     "WHERE JobNo = %1 GROUP BY ConID")
                     .arg(job));
        for (sums->First(); !sums->Eof(); sums->Next())
            dbUtil::ExecWorkSQL(QStringLiteral("UPDATE SundRecsWork SET Quantity = %1, TotCst = %2 WHERE ConID = %3")
                                    .arg(dbUtil::FloatToSQL(sums->Fields()[1]->AsFloat()))
                                    .arg(dbUtil::FloatToSQL(sums->Fields()[2]->AsFloat()))
                                    .arg(sums->Fields()[0]->AsInteger()));
    } else if (kind == rcMachinery || kind == rcManual) {
        // Staff and contract lines folded per person, then one row per method with the job's hours and the
        // area-weighted cost components; machinery also with the job's area, manual tasks with the job's cost.
        const QString table = kind == rcMachinery ? QStringLiteral("MachRecs") : QStringLiteral("ManuRecs");
        const bool machinery = kind == rcMachinery;
        // K, L, O and F are sums of component times area, to be divided by WA. A contract cost of
        // 10 on an area of 20 and 16 on an area of 10 gives (200 + 160) / 30 = 12. W and C are the
        // smallest keys of the method, under which all its labour lines are gathered.
        std::unique_ptr<TovQuery> methods =
            Main(QStringLiteral("SELECT MethodID, Sum(IIf(Hours > 0, Hours, 0)) AS H, Min(WorkRecsKey) AS W, "
                                "Min(ContractRecsKey) AS C, Sum(IIf(Area > 0, Area, 0)) AS A, Sum(Area) AS WA, %2 "
                                "Sum(Contract * Area) AS K, Sum(Labour * Area) AS L, Sum(TotCst) AS T FROM %3 WHERE "
                                "JobNo = %1 GROUP BY MethodID")
                     .arg(job)
                     .arg(machinery ? QStringLiteral("Sum(OHeads * Area) AS O, Sum(Fuel * Area) AS F,") : QString())
                     .arg(table));
        // Each person's lines go under the key the method's row keeps (its smallest), also for a person who
        // worked only on a later area: under that area's own key the save would not find them.
        QHash<int, QVariant> methodKeys[2];
        for (methods->First(); !methods->Eof(); methods->Next())
            for (int k = 0; k < 2; ++k)
                methodKeys[k].insert(methods->Fields()[0]->AsInteger(),
                                     methods->FieldByName(QLatin1String(k == 0 ? "W" : "C"))->Value());
        for (int k = 0; k < 2; ++k) {
            const QString key = k == 0 ? QStringLiteral("WorkRecsKey") : QStringLiteral("ContractRecsKey");
            // Staff and contract lines both live in LabrRecs under the column WorkRecsKey; only
            // the column of the parent row differs. That is why the join uses the chosen key on
            // the parent's side alone, as the deletes in DeletePageRows do.
            std::unique_ptr<TovQuery> lines = Main(
                QStringLiteral("SELECT %3.MethodID, LabrRecs.LabrID, Sum(IIf(LabrRecs.HoursWorked Is Null, 0, "
                               "LabrRecs.HoursWorked)) AS Hours, Sum(LabrRecs.TotalCost) AS Cost, "
                               "Max(IIf(LabrRecs.HoursWorked > 0, LabrRecs.TotalCost / LabrRecs.HoursWorked, 0)) AS "
                               "PerHour, Min(LabrRecs.NumItems) AS Items, Min(LabrRecs.RatePerItem) AS PerItem, "
                               "Min(LabrRecs.ReceiptNumber) AS Receipt, Min(LabrRecs.URI) AS FirstURI FROM LabrRecs "
                               "INNER JOIN %3 ON (LabrRecs.ClientID = %3.ClientID) AND (LabrRecs.WorkRecsKey = %3.%1) "
                               "WHERE %3.JobNo = %2 GROUP BY LabrRecs.LabrID, %3.JobNo, %3.MethodID")
                    .arg(key)
                    .arg(job)
                    .arg(table));
            for (lines->First(); !lines->Eof(); lines->Next())
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, "
                                   "Rate, NumItems, RatePerItem, ReceiptNumber, URI) VALUES (:c, :k, :l, :h, :t, :r, "
                                   ":n, :p, :e, :u)"),
                    {{QStringLiteral("c"), AppContext::CurrentClientID},
                     {QStringLiteral("k"), methodKeys[k].value(lines->Fields()[0]->AsInteger())},
                     {QStringLiteral("l"), lines->Fields()[1]->Value()},
                     {QStringLiteral("h"), lines->Fields()[2]->Value()},
                     {QStringLiteral("t"), lines->Fields()[3]->Value()},
                     {QStringLiteral("r"), lines->Fields()[4]->Value()},
                     {QStringLiteral("n"), lines->Fields()[5]->Value()},
                     {QStringLiteral("p"), lines->Fields()[6]->Value()},
                     {QStringLiteral("e"), lines->Fields()[7]->Value()},
                     {QStringLiteral("u"), lines->Fields()[8]->Value()}},
                    dbUtil::CurrentWorkAlias);
        }
        for (methods->First(); !methods->Eof(); methods->Next()) {
            const auto value = [&](const char *F) { return methods->FieldByName(QLatin1String(F))->AsFloat(); };
            const double weights = value("WA");
            // Without any recorded area the weighted average has no divisor, so the component
            // becomes 0.
            const auto avg = [&](const char *F) { return weights > 0 ? value(F) / weights : 0.0; };
            const QString keys =
                QStringLiteral("Hours = %1, WorkRecsKey = %2, ContractRecsKey = %3, Contract = %4, Labour = %5")
                    .arg(dbUtil::FloatToSQL(value("H")),
                         dbUtil::IntOrNull(methods->FieldByName(QStringLiteral("W"))->AsInteger()),
                         dbUtil::IntOrNull(methods->FieldByName(QStringLiteral("C"))->AsInteger()),
                         dbUtil::FloatToSQL(avg("K")), dbUtil::FloatToSQL(avg("L")));
            const int method = methods->Fields()[0]->AsInteger();
            if (machinery) {
                dbUtil::ExecWorkSQL(
                    QStringLiteral("UPDATE WorkRecsWork SET Area = %1, OHeads = %2, Fuel = %3, %4 WHERE MethodID = %5")
                        .arg(dbUtil::FloatToSQL(value("A")), dbUtil::FloatToSQL(avg("O")), dbUtil::FloatToSQL(avg("F")),
                             keys)
                        .arg(method));
            } else {
                // The record keeps the entry season's part of the cost; the page shows the whole job's.
                double total = value("T");
                // If the entry season bears 60 percent and the records add up to 300, the page
                // shows 500. This reads the split found in step 1, so that step has to come first.
                if (CostAllocation[0] > 0 && CostAllocation[0] < 100)
                    total = total * 100 / CostAllocation[0];
                dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ManuRecsWork SET TotCst = %1, %2 WHERE MethodID = %3")
                                        .arg(dbUtil::FloatToSQL(total), keys)
                                        .arg(method));
            }
        }
        // Has to follow the updates above, because it overwrites the averages of the components
        // that are costed per harvest unit.
        LoadHarvestCostedWork(kind == rcMachinery, job);
    }
    // The totals were written to the work tables by SQL, behind the dataset's back. Reopening
    // makes E read the changed rows and drop the ones that were merged away.
    if (E->Active()) {
        E->Close();
        E->Open();
    }
    Q->First();
}

// The letter that marks a page kind's year splits. An empty result means the kind has none, which
// DeleteYearSplits uses as its test. The five kinds are the same ones for which LoadWorkTables
// reads a split.
QString YearSplitSource(int RecsID)
{
    switch (RecsID) {
    case rcChemical:
        return QStringLiteral("C");
    case rcFertiliser:
        return QStringLiteral("F");
    case rcManual:
        return QStringLiteral("M");
    case rcSowing:
        return QStringLiteral("S");
    case rcMachinery:
        return QStringLiteral("W");
    default:
        return {};
    }
}

// A mode outside the listed groups, such as 0 or 6, keeps the given id. ConversionGivesNewNumber
// works on the same mode numbers, so a new mode needs an entry in both.
int ConvertedPABRID(int ConvertMode, int PABRID)
{
    switch (ConvertMode) {
    case 1:
    case 3:
    case 5:
    case 7:
        return 0;
    case 2:
    case 4:
        return -1;
    case 8:
    case 9:
    case 10:
        return -2;
    default:
        return PABRID;
    }
}

// Modes 1 and 8 depend on RetainPlans: if the plan records stay, the converted ones cannot share
// their job number. With RetainPlans false these two modes keep the number, as do the modes that
// are not listed.
bool ConversionGivesNewNumber(int ConvertMode, bool RetainPlans)
{
    switch (ConvertMode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
        return true;
    case 1:
    case 8:
        return RetainPlans;
    default:
        return false;
    }
}

void DeleteJobRecords(const QString &Table, const QString &Where, const QString &Child, const QString &ReadKey,
                      const QString &ChildKey, bool DeleteParent)
{
    // The child rows have to go first, because their keys can be read only while the parent rows
    // exist. ReadKey is the parent's column and ChildKey the child's; they differ for contract
    // labour. Where comes without the word WHERE, since it is placed behind it in several
    // statements.
    if (!Child.isEmpty()) {
        std::unique_ptr<TovQuery> rows = Main(QStringLiteral("SELECT [") + Table + QStringLiteral("].* FROM [") +
                                              Table + QStringLiteral("] WHERE ") + Where);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // A parent without a key has no child rows and is skipped. Without this check a null
            // key would be turned into a number and used in the delete.
            TField *key = rows->FindField(ReadKey);
            if (!key || key->IsNull() || key->AsString().isEmpty())
                continue;
            const QString condition = ChildKey + QStringLiteral(" = ") + QString::number(key->AsInteger());
            LogDeletes(Child, QStringLiteral("SELECT * FROM [") + Child + QStringLiteral("] WHERE ") + condition);
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM [") + Child + QStringLiteral("] WHERE ") + condition);
        }
    }
    // False lets a caller clear one child table and then call again for a second one through the
    // same parent rows. Only the last call may remove the parents.
    if (DeleteParent) {
        LogDeletes(Table, QStringLiteral("SELECT * FROM [") + Table + QStringLiteral("] WHERE ") + Where);
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM [") + Table + QStringLiteral("] WHERE ") + Where);
    }
}

// Has to run before DeletePageRows, which removes the rows the split ids are read from. With
// Edited null the whole job is covered; otherwise only the splits on the rows of that paddock and
// crop.
void DeleteYearSplits(const TJobPage &Page, int JobNo, const TAreaInfo *Edited)
{
    if (YearSplitSource(Page.RecsID).isEmpty())
        return;
    // The splits of the job's rows of this table, read from the rows themselves.
    QString sql = QStringLiteral("SELECT DISTINCT YearPCID FROM [%1] WHERE (JobNo = %2) AND (YearPCID > 0) ")
                      .arg(Page.TableName)
                      .arg(JobNo);
    if (Edited)
        sql += QStringLiteral(" AND (PdkID = %1) AND (CropCode = %2) ")
                   .arg(Edited->PdkID)
                   .arg(dbUtil::Quote(Edited->CropCode));
    std::unique_ptr<TovQuery> ids = Main(sql);
    for (ids->First(); !ids->Eof(); ids->Next())
        if (!ids->Fields()[0]->IsNull())
            dbUtil::ExecSQL(
                QStringLiteral("DELETE FROM YearAlloc WHERE YearPCID = %1").arg(ids->Fields()[0]->AsInteger()));
}

// Takes the ids that PrepareMapObjects collected. The option passed on restricts the erasing to
// sub-areas, although the log entry is made for the link as a whole.
void EraseDataLinks(const QList<int> &DataLinkIDs)
{
    for (int id : DataLinkIDs) {
        const QString where = QStringLiteral(" WHERE DataLinkID = %1").arg(id);
        LogDeletes(QStringLiteral("MapLinks"), QStringLiteral("SELECT MapLinks.* FROM MapLinks") + where);
        MapLinks::EraseMapDataLinks(id, MapLinks::elSubAreasOnly);
    }
}

// Apart from the type filters, the conditions go by job number alone, so all areas of the job lose
// their rows. Records that are to stay must already be under another number. AllAreas matters just
// for chemicals, where it decides whether the spray and weather rows go too; they are shared by
// the job's records and have to stay while some of those remain.
void DeletePageRows(const TJobPage &Page, int JobNo, bool AllAreas)
{
    const QString w = QStringLiteral(" (JobNo = %1) ").arg(JobNo);
    const QString jobWhere = QStringLiteral(" WHERE (JobNo = %1) ").arg(JobNo);
    const bool soilMoisture = PadWizGlobals::IsSowingSoilMoistureEnabled();
    switch (Page.RecsID) {
    case rcChemical: {
        if (AllAreas) {
            // The spray ids are read from ChemRecs, so this block has to come before the chemical
            // records are deleted below.
            std::unique_ptr<TovQuery> sprays = Main(QStringLiteral("SELECT DISTINCT SprayID FROM ChemRecs ") +
                                                    jobWhere + QStringLiteral(" AND (SprayID > 0)"));
            for (sprays->First(); !sprays->Eof(); sprays->Next()) {
                const QString id = sprays->Fields()[0]->AsString();
                if (id.isEmpty())
                    continue;
                for (const char *t : {"ChemRecsSpray", "ChemRecsWeather"}) {
                    const QString where = QStringLiteral(" WHERE SprayID = ") + id;
                    LogDeletes(QLatin1String(t), QStringLiteral("SELECT * FROM ") + QLatin1String(t) + where);
                    dbUtil::ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t) + where);
                }
            }
        }
        // The same filter as in BuildRecordSelectSQL. The chemical page does not load the seed
        // dressings when soil moisture sowing is enabled, so it must not delete them either; the
        // sowing page does that.
        const QString where =
            soilMoisture ? w + QStringLiteral(" AND ((SeedDressingsKey IS NULL) OR (SeedDressingsKey <= 0)) ") : w;
        // Targets first with the parents kept, then batches together with the parents. If the
        // first call removed the records, the second would find no BatchID and leave the batch
        // rows behind.
        DeleteJobRecords(QStringLiteral("ChemRecs"), where, QStringLiteral("ChemRecsTgt"),
                         QStringLiteral("ChemRecsKey"), QStringLiteral("ChemRecsKey"), false);
        DeleteJobRecords(QStringLiteral("ChemRecs"), where, QStringLiteral("ChemRecsBatch"), QStringLiteral("BatchID"),
                         QStringLiteral("BatchID"), true);
        break;
    }
    case rcFertiliser:
    case rcSowing:
    case rcSundries:
        if (Page.RecsID == rcSowing && soilMoisture) {
            // The counterpart of the chemical page's filter: only records tied to a sown variety,
            // with their targets and batches. This happens before the sowing records themselves
            // go.
            const QString where =
                w + QStringLiteral(" AND ((SeedDressingsKey IS NOT NULL) AND (SeedDressingsKey > 0)) ");
            DeleteJobRecords(QStringLiteral("ChemRecs"), where, QStringLiteral("ChemRecsTgt"),
                             QStringLiteral("ChemRecsKey"), QStringLiteral("ChemRecsKey"), false);
            DeleteJobRecords(QStringLiteral("ChemRecs"), where, QStringLiteral("ChemRecsBatch"),
                             QStringLiteral("BatchID"), QStringLiteral("BatchID"), true);
        }
        DeleteJobRecords(Page.TableName, w, QStringLiteral("ChemRecsBatch"), QStringLiteral("BatchID"),
                         QStringLiteral("BatchID"), true);
        break;
    case rcManual:
    case rcMachinery:
        // Labour lines are found through the staff key first and through the contract key second,
        // both against the same LabrRecs column. The parent rows have to survive the first call.
        DeleteJobRecords(Page.TableName, w, QStringLiteral("LabrRecs"), QStringLiteral("WorkRecsKey"),
                         QStringLiteral("WorkRecsKey"), false);
        DeleteJobRecords(Page.TableName, w, QStringLiteral("LabrRecs"), QStringLiteral("ContractRecsKey"),
                         QStringLiteral("WorkRecsKey"), true);
        break;
    case rcHarvest:
        DeleteJobRecords(QStringLiteral("HarvRecs"), w, QStringLiteral("HarvRecsMon"), QStringLiteral("HarvRecsKey"),
                         QStringLiteral("HarvRecsKey"), true);
        break;
    case rcFodder:
    case rcHay:
    case rcStraw:
        // Fodder, hay and straw share this table, so without the HarvType condition saving one
        // page would delete the records of the others.
        DeleteJobRecords(QStringLiteral("HarvRecsOther"),
                         w + QStringLiteral(" AND (HarvType = ") + dbUtil::Quote(Page.HarvType) + QStringLiteral(")"),
                         QStringLiteral("HarvRecsMon"), QStringLiteral("HarvRecsKey"), QStringLiteral("HarvRecsKey"),
                         true);
        break;
    case rcCropObs:
    case rcWeeds:
    case rcPests:
    case rcYieldEst:
    case rcContaminants:
        // The observation kinds share one table as well, and CmonType keeps the delete to this
        // page's kind. There are no child tables to clear, hence the empty names.
        DeleteJobRecords(QStringLiteral("CmonRecs"),
                         w + QStringLiteral(" AND (CmonType = ") + QString::number(Page.CMonType) + QStringLiteral(")"),
                         QString(), QString(), QString(), true);
        break;
    case rcPasture:
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM PastureRecsDet WHERE ") + w);
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM PastureRecs WHERE ") + w);
        break;
    default:
        DeleteJobRecords(Page.TableName, w, QString(), QString(), QString(), true);
        break;
    }
}

// Moves the records of one area out of a job into a job number of their own, then reduces the
// batch quantities of the records that stay.
void SplitEditedArea(int OldJobNo, int NewJobNo, const TAreaInfo &Edited, double TotalWorked, double EditedWorked)
{
    dbRecs::TRecsIDSet tables;
    for (int id = 3; id <= 22; ++id)
        if (id != 18)
            tables.set(size_t(id));
    // The clause is asked for with true because it follows SET directly and has to bring the word
    // WHERE. The places that add it to an existing condition pass false. The old job number is
    // still needed, since the same area may have other jobs.
    PadGlobals::SQLExecuteOnAllCroppingRecs(
        tables, QStringLiteral("UPDATE"),
        QStringLiteral(" SET JobNo = ") + QString::number(NewJobNo) +
            Global::GetPdkYearCropWhereClause(Edited.PdkID, Edited.Year, Edited.CropCode, true) +
            QStringLiteral(" AND (JobNo = ") + QString::number(OldJobNo) + QStringLiteral(")"),
        QStringLiteral("PadEditRecsForm - SavePanelFormData()"), 4);
    // The batch rows of the records left under the old number hold the whole job's quantities; they keep the
    // part of the job that stays.
    const double factor = Global::SafeDivide(TotalWorked - EditedWorked, TotalWorked);
    if (factor > 0)
        for (const char *table : {"ChemRecs", "FertRecs", "CropRecs", "SundRecs"})
            dbUtil::ExecSQL(
                QStringLiteral("UPDATE %1 INNER JOIN ChemRecsBatch ON %1.BatchID = ChemRecsBatch.BatchID SET "
                               "ChemRecsBatch.Quantity = (ChemRecsBatch.Quantity * %2) WHERE (%1.JobNo = %3)")
                    .arg(QLatin1String(table), dbUtil::FloatToSQL(factor))
                    .arg(OldJobNo));
}

void MarkConvertedRows(const TJobPage &Page, int OldJobNo, int NewJobNo, const TAreaList &Areas,
                       const TAreaList &SavedAreas, int ConvertMode)
{
    for (int i = 0; i < Areas.Count(); ++i) {
        const TAreaInfo *a = Areas.Items(i);
        // Only areas that were actually saved are marked. An area left out of the conversion keeps
        // its rows unmarked.
        if (SavedAreas.IndexOfSameArea(*a) < 0)
            continue;
        dbUtil::ExecSQL(
            QStringLiteral("UPDATE [") + Page.TableName + QStringLiteral("] SET Applied = 1 ") +
            QStringLiteral(" WHERE (JobNo = %1)").arg(OldJobNo) + QStringLiteral(" AND ") +
            Global::GetPdkYearCropWhereClause(
                a->PdkID, a->Year, a->OriginalCropCode.isEmpty() ? a->CropCode : a->OriginalCropCode, false));
    }
    // Does not depend on the page, so calling this for several pages of one job writes the same
    // number again.
    if (ConvertMode == 1)
        dbUtil::ExecSQL(QStringLiteral("UPDATE PlannedJobs SET ConvertedToJobNo = %1 WHERE (JobNo = %2)")
                            .arg(NewJobNo)
                            .arg(OldJobNo));
}

void CopyProjectLink(int OldJobNo, int NewJobNo)
{
    // Gives the new job the project of the old one. Nothing is written when the old job has none
    // or the new one already belongs to a project, so a repeated call adds no second link.
    const int project =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT ProjectID FROM ProjectJobs WHERE JobNo = %1").arg(OldJobNo), 0,
                                dbUtil::CurrentDataAlias);
    if (project <= 0)
        return;
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT ProjectID FROM ProjectJobs WHERE JobNo = %1").arg(NewJobNo), 0,
                                dbUtil::CurrentDataAlias) > 0)
        return;
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (%1, %2, "
                                   "%3, %4)")
                        .arg(AppContext::CurrentClientID)
                        .arg(Formulae::GetNextPrimaryID())
                        .arg(project)
                        .arg(NewJobNo));
}

// Names the work columns that follow a change of area. The order counts for irrigation, where
// UpdateWorkRecsFromAreaChange replaces the first name depending on the pump.
QStringList RescaleFields(int RecsID, bool FromAreaDialog, bool Budget, bool ValveMode)
{
    switch (RecsID) {
    case rcChemical:
        return {QStringLiteral("TotUnits"), QStringLiteral("AmountToDeductFromInventory"), QStringLiteral("TotCst")};
    case rcFertiliser:
    case rcSowing:
        return {QStringLiteral("TotUnits"), QStringLiteral("TotCst")};
    case rcIrrigation:
        return ValveMode ? QStringList{QStringLiteral("Hours"), QStringLiteral("TotCst")}
                         : QStringList{QStringLiteral("TotOp"), QStringLiteral("TotCst")};
    case rcManual:
        // Coming from the area dialog, the hours stay as entered and the cost follows the area.
        // ScaleLabourWorkRows makes the same distinction by scaling the rate and not the hours.
        return FromAreaDialog ? QStringList{QStringLiteral("TotCst")}
                              : QStringList{QStringLiteral("Hours"), QStringLiteral("TotCst")};
    case rcHarvest:
        // Delivered quantities follow the area just in a budget changed from the area dialog. In
        // the other cases they are left as entered and only the cost is scaled.
        return FromAreaDialog && Budget ? QStringList{QStringLiteral("TotUnits"), QStringLiteral("TotalValue"),
                                                      QStringLiteral("TotCottonUnits")}
                                        : QStringList{QStringLiteral("TotCst")};
    case rcMachinery:
        return FromAreaDialog ? QStringList{QStringLiteral("Area")}
                              : QStringList{QStringLiteral("Hours"), QStringLiteral("Area")};
    case rcSundries:
        return {QStringLiteral("Quantity"), QStringLiteral("TotCst")};
    case 21:
        return {QStringLiteral("Inspection"), QStringLiteral("TotCst")};
    default:
        return {QStringLiteral("TotCst")};
    }
}

namespace {

// A ratio not above 0 (or not a number) scales by 1.
bool ValidRatio(double &Factor, double &Divisor)
{
    const double r = Factor / Divisor;
    // The negated comparison also catches a ratio that is not a number, such as 0 / 0. A division
    // like 5 / 0 does pass r > 0 and is caught by the second test. Both arguments are reset, so
    // callers can go on scaling without looking at the result.
    if (!(r > 0) || !std::isfinite(r)) {
        Factor = Divisor = 1;
        return false;
    }
    return true;
}

// Gives text such as "TotalCost * 12 / 10", leaving the arithmetic to the database. A divisor of 0
// has to be ruled out beforehand, which the callers do through ValidRatio.
QString ScaledSQL(const QString &Field, double Factor, double Divisor)
{
    QString s = Field + QStringLiteral(" * ") + dbUtil::FloatToSQL(Factor);
    if (Divisor != 1)
        s += QStringLiteral(" / ") + dbUtil::FloatToSQL(Divisor);
    return s;
}

} // namespace

void UpdateWorkRecsFromAreaChange(TDataSet *E, int RecsID, const QStringList &Fields, double Factor, double Divisor)
{
    if (!E || !E->Active() || E->IsEmpty())
        return;
    // A row still being typed in is posted first, so that its newest values are scaled and moving
    // through the dataset does not meet an open edit.
    if (E->State() == dsEdit || E->State() == dsInsert)
        E->Post();
    ValidRatio(Factor, Divisor);
    // Irrigation rows keep their totals; their change handlers recompute them over the new area (outside valve mode
    // from the hours, or the rate per hour of a pump measured by depth).
    const bool irrigation = RecsID == rcIrrigation;
    if (irrigation)
        Factor = Divisor = 1;
    E->DisableControls();
    const TBookmark mark = E->GetBookmark();
    try {
        for (E->First(); !E->Eof(); E->Next()) {
            bool edited = false;
            // A fresh copy for each row, because the first name may be replaced for this row's
            // pump and must not carry over to the next one.
            QStringList names = Fields;
            TField *pumpID = irrigation ? E->FindField(QStringLiteral("PumpID")) : nullptr;
            if (pumpID && !WizardData().ValveIrrigation && !names.isEmpty()) {
                std::unique_ptr<TovQuery> pump = dbUtil::OpenBoundQuery(
                    QStringLiteral("SELECT UnitID FROM PumpList WHERE (ClientID = :c) AND (PumpID = :p)"),
                    {{QStringLiteral("c"), AppContext::CurrentClientID}, {QStringLiteral("p"), pumpID->AsInteger()}});
                const int unit = pump->IsEmpty() ? 0 : pump->Fields()[0]->AsInteger();
                names[0] = unit == 31 || unit == 32 ? QStringLiteral("AppRatePerHour") : QStringLiteral("Hours");
            }
            for (const QString &name : names) {
                TField *f = E->FindField(name);
                // Null stays null; scaling it would write a 0 the user never entered. Rows without
                // any field to change are not put into edit mode at all.
                if (!f || f->ReadOnly() || f->IsNull())
                    continue;
                if (!edited) {
                    E->Edit();
                    edited = true;
                }
                if (irrigation) {
                    // Writing the same value back looks idle, but it is meant to set off the
                    // field's change handler, which recomputes the irrigation row.
                    f->SetAsFloat(f->AsFloat());
                    continue;
                }
                // Without the change handler: the panel's linked quantities would follow and scale again.
                auto handler = std::move(f->OnChange);
                f->OnChange = nullptr;
                f->SetAsFloat(f->AsFloat() * Factor / Divisor);
                f->OnChange = std::move(handler);
            }
            if (edited)
                E->Post();
        }
    } catch (...) {
        if (E->State() == dsEdit)
            E->Cancel();
        E->EnableControls();
        throw;
    }
    // Returns the user to the row they were on, provided it can still be found after the posts.
    if (E->BookmarkValid(mark))
        E->GotoBookmark(mark);
    E->EnableControls();
}

// Scales all labour lines in the work table. With 8 hours at 30 costing 240 and a factor of 1.5,
// the cost becomes 360 either way: from the area dialog as 8 hours at 45, otherwise as 12 hours at
// 30. Only one of rate and hours may be scaled, or the two would no longer multiply to the cost.
// Null values remain null.
void ScaleLabourWorkRows(double Factor, bool FromAreaDialog, double Divisor)
{
    ValidRatio(Factor, Divisor);
    QString sql =
        QStringLiteral("UPDATE LabrRecsWork SET TotalCost = IIF((TotalCost IS NOT NULL) OR (TotalCost > 0.0), "
                       "%1, TotalCost),RatePerItem = IIF((RatePerItem IS NOT NULL) OR (RatePerItem > 0.0), %2, "
                       "RatePerItem),")
            .arg(ScaledSQL(QStringLiteral("TotalCost"), Factor, Divisor),
                 ScaledSQL(QStringLiteral("RatePerItem"), Factor, Divisor));
    if (FromAreaDialog)
        sql += QStringLiteral("Rate = IIF((Rate IS NOT NULL) OR (Rate > 0.0), %1, Rate)")
                   .arg(ScaledSQL(QStringLiteral("Rate"), Factor, Divisor));
    else
        sql += QStringLiteral("HoursWorked = IIF((HoursWorked IS NOT NULL) OR (HoursWorked > 0.0), %1, HoursWorked)")
                   .arg(ScaledSQL(QStringLiteral("HoursWorked"), Factor, Divisor));
    dbUtil::ExecWorkSQL(sql);
}

// Covers every batch row in the work table, whichever page it belongs to, so it should run once
// per change of area. Going from 20 to 25 turns a quantity of 40 into 50.
void ScaleBatchWorkRows(double Factor, double Divisor)
{
    ValidRatio(Factor, Divisor);
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ChemRecsBatchWork SET Quantity = %1 WHERE Quantity IS NOT NULL")
                            .arg(ScaledSQL(QStringLiteral("Quantity"), Factor, Divisor)));
}

} // namespace PadEditJob
