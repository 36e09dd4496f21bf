/*
 * Keeps the summary row of each crop in a paddock-year in step with the activity records it is
 * computed from. The open, make and delete routines work on the one CropStats dataset of the
 * records module, moving it to other rows by replacing its SQL and putting the former text back
 * where asked. Recalculation instead opens a live query of its own and sums the record tables
 * again for the requested kinds. The choice between the normal and the budget table runs through
 * both ways. The make routines report errors through the error trap, while the open and delete
 * routines rethrow them.
 */
#include "vek/records/CropStatsCosts.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"

namespace CropStatsCosts {

namespace {

using namespace FPYStatsCosts;

// Marks whole-paddock rows, which count towards each crop of the paddock-year when
// PaddockCostsAllocationMode is 1.
const QString Hash = QStringLiteral("#");
// Marks costs that belong to no crop, so there is no summary row to recompute for them.
const QString NotAllocated = QStringLiteral("@");

// Must follow the same test as BudgetCondition and the BudgetID assignment in AppendRow, or rows
// would be sought in one table with the rules of the other.
QString SummaryTable()
{
    return BudgetTablesInUse() ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
}

// The budget's condition on the summary rows, with the budget tables in use.
QString BudgetCondition()
{
    return BudgetTablesInUse() ? QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID)
                               : QString();
}

// The dataset belongs to the records module and is shared, so routines here save its SQL before
// changing it.
TovQuery *CropStatsQuery()
{
    return dbRecs::GetRecs()->Query(QStringLiteral("CropStats"));
}

// Puts the records module's CropStats dataset on the rows of Condition and opens it; with Restore the former SQL
// goes back afterwards (closing it) whatever happens.
bool OpenOnCondition(const QString &Condition, bool Restore)
{
    TovQuery *q = CropStatsQuery();
    const QString saved = q->SQLText();
    try {
        q->Close();
        q->SetSQL(QStringLiteral("SELECT * FROM ") + SummaryTable() + QStringLiteral(" WHERE ") + Condition +
                  BudgetCondition());
        q->Open();
        // Read while the dataset is still open. With Restore the caller gets only this answer;
        // without it the dataset stays open on the rows found.
        const bool found = !q->IsEmpty();
        if (Restore) {
            q->Close();
            q->SetSQL(saved);
        }
        return found;
    } catch (...) {
        if (Restore) {
            q->Close();
            q->SetSQL(saved);
        }
        throw;
    }
}

QString CropCondition(int PdkID, const QString &Year, const QString &CropCode)
{
    return Global::GetPdkYearCropWhereClause(PdkID, Year, CropCode, false);
}

// The record rows of one table that a crop's costs read: the crop's own and, with costs allocated by crop area,
// the whole-paddock rows.
QString CropRecordWhere(const QString &Table, int PdkID, const QString &Year, const QString &CropCode, bool WithHash)
{
    // For crop A with WithHash in mode 1 the condition accepts rows coded A or #; in any other
    // case only those coded A. Sowings and harvests are read without the # rows.
    QString crops = QStringLiteral("(CropCode = ") + dbUtil::Quote(CropCode) + QStringLiteral(")");
    if (WithHash && Version::PaddockCostsAllocationMode == 1)
        crops =
            QStringLiteral("((CropCode = %1) OR (CropCode = %2))").arg(dbUtil::Quote(CropCode), dbUtil::Quote(Hash));
    // The clause built with true brings its own WHERE, which is why callers append the result
    // straight after the table name. The summary queries pass false and write the WHERE
    // themselves.
    return Global::GetPdkYearWhereClause(PdkID, Year, true) + QStringLiteral(" AND ") + RecordFilter(Table) +
           QStringLiteral(" AND ") + crops;
}

std::unique_ptr<TovQuery> Records(const QString &Columns, const QString &Table, const QString &Where)
{
    return dbUtil::OpenQuery(QStringLiteral("SELECT %1 FROM %2").arg(Columns, Table) + Where, dbUtil::ooReRaise);
}

bool Has(const dbRecs::TRecsIDSet &Kinds, int Kind)
{
    return Kinds.test(size_t(Kind));
}

// Replaces NULL with 0 in the float and currency columns of the current row, which must already be
// in edit or insert state.
void ZeroNullFloats(TDataSet *DataSet)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField *f = DataSet->Field(i);
        if ((f->DataType() == ftFloat || f->DataType() == ftCurrency) && f->IsNull())
            f->SetAsFloat(0);
    }
}

// Recomputes the current row of DataSet (a live crop summary query) for CropCode.
void UpdateRow(TDataSet *Row, const QString &CropCode, const dbRecs::TRecsIDSet &Kinds, bool Quiet)
{
    try {
        Row->Edit();
        const int pdk = Row->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const QString year = Row->FieldByName(QStringLiteral("Year"))->AsString();
        // The basis for sharing whole-paddock rows, taken from the summary row unless a main
        // sowing below supplies a newer area.
        double cropArea = Row->FieldByName(QStringLiteral("Area"))->AsFloat();
        auto set = [&](const char *Column, double Value) {
            Row->FieldByName(QLatin1String(Column))->SetAsFloat(Value);
        };
        // Has to run before the other kinds, because it may change cropArea and the sections below
        // share out costs by it.
        if (Has(Kinds, rkSowing)) {
            double mainCost = 0, mainArea = 0, secondary = 0;
            auto q = Records(QStringLiteral("MainCrop, TotCst, Area"), QStringLiteral("CropRecs"),
                             CropRecordWhere(QStringLiteral("CropRecs"), pdk, year, CropCode, false));
            for (q->First(); !q->Eof(); q->Next()) {
                if (q->Field(0)->AsBoolean()) {
                    // The last main sowing read stands for the crop; another main row is not secondary.
                    mainCost = q->Field(1)->AsFloat();
                    mainArea = q->Field(2)->AsFloat();
                } else {
                    secondary += q->Field(1)->AsFloat();
                }
            }
            // Without a main area the row keeps its stored Area. The seed columns are written
            // either way, so they fall to 0 once the last sowing is gone.
            if (mainArea != 0) {
                set("Area", mainArea);
                cropArea = mainArea;
            }
            set("SeedCostsMain", mainCost);
            set("SeedCostsSecondary", secondary);
            set("SeedCost", mainCost + secondary);
        }
        // Paired by index with costColumns: a kind added or moved here needs the same change
        // there.
        const std::pair<int, const char *> consumables[] = {
            {rkFert, "FertRecs"}, {rkChem, "ChemRecs"}, {rkIrri, "IrriRecs"}, {rkSundries, "SundRecs"}};
        const char *const costColumns[] = {"FertCost", "ChemCost", "IrriCost", "SundCost"};
        for (size_t i = 0; i < std::size(consumables); ++i) {
            // The stored cost of a kind that was not asked for stays as it is.
            if (!Has(Kinds, consumables[i].first))
                continue;
            const QString table = QLatin1String(consumables[i].second);
            auto q = Records(QStringLiteral("CropCode, Area, TotCst"), table,
                             CropRecordWhere(table, pdk, year, CropCode, true));
            double cost = 0;
            for (q->First(); !q->Eof(); q->Next()) {
                const double area = q->Field(1)->AsFloat(), total = q->Field(2)->AsFloat();
                // A whole-paddock row of 500 over area 100 gives a crop of area 40 its share of
                // 200. A row whose area is no larger than the crop's counts in full, and the test
                // for 0 keeps the division defined.
                if (q->Field(0)->AsString() == Hash && area != 0 && area > cropArea)
                    cost += total * cropArea / area;
                else
                    cost += total;
            }
            set(costColumns[i], cost);
        }
        // These kinds feed the same harvest columns, so any one of them recomputes the whole group
        // from both tables.
        if (Has(Kinds, rkHarv) || Has(Kinds, rkHarvOther) || Has(Kinds, rkFodder) || Has(Kinds, rkHay) ||
            Has(Kinds, rkStraw)) {
            // The constant first column gives both halves the same shape, so one loop can test the
            // type. UNION ALL matters: a plain UNION would merge two equal loads into one and lose
            // yield.
            const QString sql = QStringLiteral("SELECT '' AS HarvType, TotUnits, UnitPrice FROM HarvRecs") +
                                CropRecordWhere(QStringLiteral("HarvRecs"), pdk, year, CropCode, false) +
                                QStringLiteral(" UNION ALL SELECT HarvType, TotUnits, UnitPrice FROM HarvRecsOther") +
                                CropRecordWhere(QStringLiteral("HarvRecsOther"), pdk, year, CropCode, false);
            auto q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            // Prices are averages weighted by units: 10 units at 200 and 30 at 220 give 8600 / 40
            // = 215. Straw is kept apart in yield and price, but its income is included in TotInc.
            // A yield of 0 gives a price of 0 instead of a division by zero.
            double yield = 0, income = 0, strawYield = 0, strawIncome = 0;
            for (q->First(); !q->Eof(); q->Next()) {
                const double units = q->Field(1)->AsFloat(), amount = units * q->Field(2)->AsFloat();
                if (q->Field(0)->AsString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
                    strawYield += units;
                    strawIncome += amount;
                } else {
                    yield += units;
                    income += amount;
                }
            }
            set("AvgHarvPrice", yield != 0 ? income / yield : 0.0);
            set("TotYield", yield);
            set("TotInc", income + strawIncome);
            set("StrawAvgPrice", strawYield != 0 ? strawIncome / strawYield : 0.0);
            set("StrawTotYield", strawYield);
        }
        // Machinery and manual work add up in the same labour and contract columns, so a change in
        // either kind has to read both tables again.
        if (Has(Kinds, rkMach) || Has(Kinds, rkManu)) {
            double work = 0, fuel = 0, labour = 0, contract = 0;
            auto add = [&](const QString &Table, bool Machinery) {
                // The first five columns are in the same order for both tables, so the loop can
                // share their indexes; 5 and 6 exist only for machinery.
                auto q = Records(Machinery ? QStringLiteral("CropCode, Area, yrpercent, Labour, Contract, OHeads, Fuel")
                                           : QStringLiteral("CropCode, Area, yrpercent, Labour, Contract"),
                                 Table, CropRecordWhere(Table, pdk, year, CropCode, true));
                for (q->First(); !q->Eof(); q->Next()) {
                    const double percent = q->Field(2)->AsFloat();
                    // The crop summary counts a job without a year share (0 or NULL) in full.
                    const double share = (percent != 100 && percent != 0) ? percent * 0.01 : 1.0;
                    double area = q->Field(1)->AsFloat();
                    // Labour, Contract, OHeads and Fuel are multiplied by area, so capping the
                    // area is enough to share a whole-paddock job. For a job of area 100, a crop
                    // of area 40, Labour 20 and a year share of 50 percent, the crop gets 20 * 40
                    // * 0.5 = 400.
                    if (q->Field(0)->AsString() == Hash)
                        area = std::min(area, cropArea);
                    const double factor = area * share;
                    labour += q->Field(3)->AsFloat() * factor;
                    contract += q->Field(4)->AsFloat() * factor;
                    if (Machinery) {
                        work += q->Field(5)->AsFloat() * factor;
                        fuel += q->Field(6)->AsFloat() * factor;
                    }
                }
            };
            add(QStringLiteral("MachRecs"), true);
            add(QStringLiteral("ManuRecs"), false);
            set("WorkCosts", work);
            set("FuelCosts", fuel);
            set("LabrCosts", labour);
            set("ContractCosts", contract);
        }
        // Also covers columns of kinds not recomputed in this call, so the posted row holds no
        // NULL amounts.
        ZeroNullFloats(Row);
        Row->Post();
    } catch (...) {
        // Drops the half-written row, so the columns change together or not at all.
        if (Row->State() == dsEdit || Row->State() == dsInsert)
            Row->Cancel();
        // Nothing is rethrown here: one failing row does not by itself stop the loop in
        // RecalcCropStatsCosts, and with Quiet the failure leaves no message.
        if (!Quiet)
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CropStatsCosts.UpdateRecsData()"));
    }
}

// Appends a summary row with every money column 0. Throws a duplicate-key error from the post.
void AppendRow(TDataSet *q, int PdkID, const QString &Year, const QString &CropCode, int CropID, int VarietyID,
               double Area, int MapID, int PerennialID)
{
    q->Append();
    // Done first, so that the real Area assigned further down is not overwritten with 0.
    for (int i = 0; i < q->FieldCount(); ++i) {
        TField *f = q->Field(i);
        if (f->DataType() == ftFloat || f->DataType() == ftCurrency)
            f->SetAsFloat(0);
    }
    q->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
    q->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkID);
    q->FieldByName(QStringLiteral("Year"))->SetAsString(Year);
    q->FieldByName(QStringLiteral("CropCode"))->SetAsString(CropCode);
    q->FieldByName(QStringLiteral("CropID"))->SetAsInteger(CropID);
    q->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(VarietyID);
    q->FieldByName(QStringLiteral("Area"))->SetAsFloat(Area);
    q->FieldByName(QStringLiteral("InsCost"))->SetAsFloat(0);
    // Ids of 0 or less mean there is none, and the column is left unassigned; MakeCropStatsRec
    // passes 0 here for that reason.
    if (PerennialID > 0)
        q->FieldByName(QStringLiteral("PerennialID"))->SetAsInteger(PerennialID);
    if (MapID > 0)
        q->FieldByName(QStringLiteral("MapID"))->SetAsInteger(MapID);
    // Gives the row the same id that BudgetCondition builds its filter from, so later lookups
    // under this budget can find it.
    if (BudgetTablesInUse())
        q->FieldByName(QStringLiteral("BudgetID"))->SetAsInteger(PABR::Context().CurrentPABRID);
    q->FieldByName(QStringLiteral("IsActive"))->SetAsBoolean(true);
    q->Post();
}

// Posts a new row; a duplicate key (another writer was first) looks the row up again.
template <typename TAppend, typename TRelocate> void AppendOrRelocate(TDataSet *q, TAppend Append, TRelocate Relocate)
{
    // Append and Relocate must both work on q: whichever succeeds, q is left on the wanted row for
    // the caller to read.
    try {
        Append();
    } catch (const std::exception &e) {
        // Any other error goes on with the insert still pending; the make routines cancel it in
        // their own handlers.
        if (!Errors::IsDuplicateKeyError(e))
            throw;
        // The rejected row must be dropped before Relocate closes the dataset and gives it new
        // SQL.
        if (q->State() == dsInsert)
            q->Cancel();
        if (!Relocate())
            throw Exception(QStringLiteral("Append caused duplicate and relocate failed!?"));
    }
}

} // namespace

// Returns whether the crop has a summary row. With RestoreSQL this is a pure existence test, since
// the dataset is closed again afterwards.
bool OpenCropStatsRec(int PdkID, const QString &Year, const QString &CropCode, bool RestoreSQL)
{
    return OpenOnCondition(CropCondition(PdkID, Year, CropCode), RestoreSQL);
}

// Opens the rows of all crops in the paddock-year, not just one.
bool OpenCropStatsForPdkYear(int PdkID, const QString &Year, bool RestoreSQL)
{
    return OpenOnCondition(Global::GetPdkYearWhereClause(PdkID, Year, false), RestoreSQL);
}

// Searches by PerennialID instead of crop code, because the code of such a row is only chosen when
// the row is made.
bool OpenPerennialCropStatsRec(int PdkID, const QString &Year, int PerennialID, bool RestoreSQL)
{
    return OpenOnCondition(QStringLiteral("(PdkID = %1) AND ([Year] = %2) AND (PerennialID = %3)")
                               .arg(QString::number(PdkID), dbUtil::Quote(Year), QString::number(PerennialID)),
                           RestoreSQL);
}

void RecalcCropStatsCosts(int PdkID, const QString &Year, const QString &CropCode, double Area,
                          const dbRecs::TRecsIDSet &Kinds, bool Quiet)
{
    // The area used for sharing comes from the summary row or its main sowing in UpdateRow, so the
    // value passed in has no effect on the result.
    Q_UNUSED(Area);
    if (CropCode == NotAllocated)
        return;
    // The shared dataset would show stale values after the rows change; it rereads when next opened.
    CropStatsQuery()->Close();
    // A whole-paddock record can change the share of every crop, so # selects all summary rows of
    // the paddock-year: with crops A and B, both are recomputed.
    const QString condition =
        CropCode == Hash ? Global::GetPdkYearWhereClause(PdkID, Year, false) : CropCondition(PdkID, Year, CropCode);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ") + SummaryTable() +
                                                        QStringLiteral(" WHERE ") + condition + BudgetCondition(),
                                                    dbUtil::ooLive | dbUtil::ooReRaise);
    // Each row is computed under its own crop code, not the CropCode argument, which may be #. If
    // no summary row exists the loop does nothing; rows are never created here.
    for (q->First(); !q->Eof(); q->Next())
        UpdateRow(q.get(), q->FieldByName(QStringLiteral("CropCode"))->AsString(), Kinds, Quiet);
}

bool MakeCropStatsRec(int PdkID, const QString &Year, const QString &CropCode, int CropID, int VarietyID, double Area,
                      int MapID, bool RestoreSQL)
{
    TovQuery *q = CropStatsQuery();
    const QString saved = q->SQLText();
    bool result = false;
    try {
        // An existing row is kept as it is; CropID, VarietyID, Area and MapID are used only when a
        // new one is appended.
        if (!OpenCropStatsRec(PdkID, Year, CropCode, false)) {
            AppendOrRelocate(
                q, [&] { AppendRow(q, PdkID, Year, CropCode, CropID, VarietyID, Area, MapID, 0); },
                [&] { return OpenCropStatsRec(PdkID, Year, CropCode, false); });
        }
        result = true;
        // A failure here turns the result to false although the summary row is already posted.
        UpdateOtherProRateCosts(PdkID, Year);
    } catch (...) {
        result = false;
        if (q->State() == dsInsert || q->State() == dsEdit)
            q->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), q, QStringLiteral("CropStatsCosts.MakeCropStatsRec"));
    }
    // Reached after success and after a reported error alike, because the handler above does not
    // rethrow. Without RestoreSQL a successful call leaves the dataset open on the crop's row.
    if (RestoreSQL) {
        q->Close();
        q->SetSQL(saved);
    }
    return result;
}

void MakePerennialCropStatsRec(int PdkID, int PerennialID, const QString &Year, int CropID, int VarietyID, int MapID,
                               double Area, bool RecalcOtherCosts, bool RestoreSQL, QString &CropCode)
{
    // Stays empty when no row could be found or made. If only the later UpdateOtherProRateCosts
    // fails, the code is already filled in, so a code does not prove that the whole call
    // succeeded.
    CropCode.clear();
    TovQuery *q = CropStatsQuery();
    const QString saved = q->SQLText();
    try {
        if (OpenPerennialCropStatsRec(PdkID, Year, PerennialID, false)) {
            CropCode = q->FieldByName(QStringLiteral("CropCode"))->AsString();
        } else {
            const QString code = PadWizGlobals::GetNextFreeCropCode(PdkID, Year, QStringLiteral("A"));
            AppendOrRelocate(
                q, [&] { AppendRow(q, PdkID, Year, code, CropID, VarietyID, Area, MapID, PerennialID); },
                [&] { return OpenPerennialCropStatsRec(PdkID, Year, PerennialID, false); });
            // Read from the dataset and not taken from code: after a duplicate key, the relocated
            // row may have been written by someone else under a different crop code.
            CropCode = q->FieldByName(QStringLiteral("CropCode"))->AsString();
        }
        if (RecalcOtherCosts)
            UpdateOtherProRateCosts(PdkID, Year);
    } catch (...) {
        if (q->State() == dsInsert || q->State() == dsEdit)
            q->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), q,
                                     QStringLiteral("CropStatsCosts.MakePerennialCropStatsRec()"));
    }
    if (RestoreSQL) {
        q->Close();
        q->SetSQL(saved);
    }
}

void DeleteCropStatsRec(int PdkID, const QString &Year, const QString &CropCode)
{
    TovQuery *q = CropStatsQuery();
    const QString saved = q->SQLText();
    try {
        // A crop without a summary row is no error; the SQL is simply put back.
        if (OpenCropStatsRec(PdkID, Year, CropCode, false)) {
            // The log has to see the row before Delete, while its field values can still be read.
            // There may be no log, in which case the row is deleted without an entry.
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->BeforeDelete(q, SummaryTable());
            q->Delete();
        }
    } catch (...) {
        // Restores the shared dataset before the error goes on, so the next user does not find it
        // on this crop's condition.
        q->Close();
        q->SetSQL(saved);
        throw;
    }
    q->Close();
    q->SetSQL(saved);
}

void UpdateMapLinksCropCode(int PdkID, const QString &Year, const QString &OldCropCode, int DataLinkID,
                            const QString &NewCropCode)
{
    Q_UNUSED(OldCropCode);
    // Records without a map link carry -1, so there is nothing to update.
    if (DataLinkID <= 0)
        return;
    // The row is chosen by link, paddock and season; the old crop code takes no part, so the link
    // gets the new code whatever it held before.
    dbUtil::ExecSQL(
        QStringLiteral("UPDATE MapLinks SET CropCode = %1 WHERE (DataLinkID = %2) AND (PdkID = %3) AND "
                       "([Year] = %4)")
            .arg(dbUtil::Quote(NewCropCode), QString::number(DataLinkID), QString::number(PdkID), dbUtil::Quote(Year)));
}

} // namespace CropStatsCosts
