#include "vek/inventory/InvStockTake.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/InvStock.h"

#include <cmath>

namespace InvStockTake {

namespace {

QString IDList(const QList<int> &IDs)
{
    QStringList out;
    for (int id : IDs)
        out << QString::number(id);
    return out.join(QStringLiteral(", "));
}

constexpr double Millionth = 0.000001;

} // namespace

bool SelectionListsRows(const TSelection &Selection)
{
    if (Selection.LocationTracking && Selection.Locations.isEmpty())
        return false;
    return !Selection.FilterTypes || !Selection.Types.isEmpty();
}

QString GenerationSQL(const TSelection &Selection)
{
    const QString batch = InvStock::BatchNoSQLExpression(QStringLiteral("InventoryRecords"), false);
    const bool byBatch = batch != QLatin1String("(NULL)");
    const QString location =
        QStringLiteral("IIf((InventoryRecords.LocID IS NULL) OR (InventoryRecords.LocID <= 0), 'Un-specified', "
                       "HarDsLst.Destination)");
    const QString item = QStringLiteral("IIf(InventoryRecords.ConID IS NULL, InventoryRecords.VarietyID, "
                                        "InventoryRecords.ConID)");
    QStringList group{QStringLiteral("InventoryRecords.ClientID")};
    if (Selection.LocationTracking)
        group << location << QStringLiteral("InventoryRecords.LocID");
    group << QStringLiteral("InventoryRecords.Type") << QStringLiteral("InventoryRecords.ChemType")
          << QStringLiteral("InventoryRecords.DisplayItem") << QStringLiteral("InventoryRecords.Consumable")
          << QStringLiteral("Consumables.ACCode") << QStringLiteral("InventoryRecords.Variety") << item
          << QStringLiteral("InventoryRecords.ConID") << QStringLiteral("InventoryRecords.VarietyID");
    if (byBatch)
        group << batch;
    group << QStringLiteral("Consumables.Cost");
    QString sql =
        QStringLiteral("SELECT InventoryRecords.ClientID, ") +
        (Selection.LocationTracking ? location + QStringLiteral(" AS Location, InventoryRecords.LocID AS LocID, ")
                                    : QStringLiteral("NULL AS Location, 0 AS LocID, ")) +
        QStringLiteral("InventoryRecords.Type, InventoryRecords.ChemType, InventoryRecords.DisplayItem, "
                       "InventoryRecords.Consumable, InventoryRecords.Variety, ") +
        item +
        QStringLiteral(" AS InvConID, InventoryRecords.ConID, InventoryRecords.VarietyID, ") +
        (byBatch ? batch : QStringLiteral("NULL")) +
        QStringLiteral(" AS BatchNo, MAX(InventoryRecords.TheDate) AS TheDate, IIf(MAX(IIf(InventoryRecords.Finished "
                       "<> 0, 1, 0)) = 1, -1, 0) AS Finished, MAX(InventoryRecords.MergeJobNo) AS MergeJobNo, "
                       "MAX(Nz(InventoryRecords.PurchUnitCon, Nz(InventoryRecords.PurchUnitSund, "
                       "InventoryRecords.PurchUnitCrop))) AS Unit, Consumables.ACCode AS ItemNo, Consumables.Cost AS "
                       "Cost FROM (InventoryRecords LEFT JOIN HarDsLst ON InventoryRecords.LocID = HarDsLst.HarvDestID) "
                       "LEFT JOIN Consumables ON InventoryRecords.ConID = Consumables.ConID");
    if (Selection.ItemID > 0)
        dbUtil::InsertSQLWhere(sql, QStringLiteral(" ((InventoryRecords.ConID = %1) OR (InventoryRecords.VarietyID = "
                                                   "%1)) ")
                                        .arg(Selection.ItemID));
    if (Selection.LocationTracking) {
        QList<int> ids = Selection.Locations;
        const bool none = ids.removeAll(-2) > 0;
        QStringList parts;
        if (!ids.isEmpty())
            parts << QStringLiteral("(InventoryRecords.LocID IN (%1))").arg(IDList(ids));
        if (none)
            parts << QStringLiteral(" ((InventoryRecords.LocID IS NULL) OR (InventoryRecords.LocID <= 0)) ");
        if (!parts.isEmpty())
            dbUtil::InsertSQLWhere(sql, QStringLiteral(" (") + parts.join(QStringLiteral(" OR ")) +
                                            QStringLiteral(") "));
    }
    if (Selection.FilterTypes) {
        QList<int> codes;
        bool none = false;
        for (int t : Selection.Types)
            t <= 0 ? void(none = true) : codes.append(t);
        QStringList parts;
        if (!codes.isEmpty())
            parts << QStringLiteral("(InventoryRecords.Type IN (%1))").arg(IDList(codes));
        if (none)
            parts << QStringLiteral(" ((InventoryRecords.Type IS NULL) OR (InventoryRecords.Type <= 0)) ");
        if (!parts.isEmpty())
            dbUtil::InsertSQLWhere(sql, QStringLiteral(" (") + parts.join(QStringLiteral(" OR ")) +
                                            QStringLiteral(") "));
    }
    return sql + QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
}

int Generate(const TSelection &Selection, bool BatchTracking, TDateTime AsAt,
             const std::function<bool(int Row, int Count)> &Progress)
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM InvSOH"));
    if (!SelectionListsRows(Selection))
        return 0;
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(GenerationSQL(Selection), dbUtil::ooReRaise);
    std::unique_ptr<TovQuery> soh = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM InvSOH"), true);
    const int count = rows->RecordCount();
    const int options = (BatchTracking ? InvStock::soBatch : 0) |
                        (Selection.LocationTracking ? InvStock::soLocation : 0);
    int number = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        ++number;
        soh->Append();
        for (int i = 0; i < rows->Fields().Count(); ++i) {
            TField *f = rows->Fields()[i];
            if (TField *target = soh->FindField(f->FieldName()))
                target->SetValue(f->Value());
        }
        const int itemID = rows->FieldByName(QStringLiteral("InvConID"))->AsInteger();
        const int type = rows->FieldByName(QStringLiteral("Type"))->AsInteger();
        soh->FieldByName(QStringLiteral("Consumable"))->SetAsString(
            rows->FieldByName(QStringLiteral("DisplayItem"))->AsString());
        soh->FieldByName(QStringLiteral("ConID"))->SetAsInteger(itemID);
        const double stock = InvStock::CalculateStockOnHand(
            options, AppContext::CurrentClientID, itemID, rows->FieldByName(QStringLiteral("LocID"))->AsInteger(), AsAt,
            rows->FieldByName(QStringLiteral("BatchNo"))->AsString(),
            type == InvStock::ikSeed ? InvStock::ikSeed : InvStock::ikChemical);
        soh->FieldByName(QStringLiteral("SOH"))->SetAsFloat(stock);
        soh->FieldByName(QStringLiteral("Finished"))->SetAsBoolean(BatchTracking && std::fabs(stock) <= Millionth);
        soh->Post();
        if (Progress && !Progress(number, count)) {
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM InvSOH"));
            return 0;
        }
    }
    return number;
}

TVariances Variances(double Calculated, double Observed, double Cost)
{
    const double calc = Global::RoundToDecimals(6, Calculated);
    const double variance = Global::RoundToDecimals(6, Observed - calc);
    const double percent = calc != 0 ? variance * 100 / calc : (variance != 0 ? 100 : 0);
    return {Global::RoundToDecimals(1, variance), Global::RoundToDecimals(2, Cost * variance),
            Global::RoundToDecimals(2, percent)};
}

QString ToleranceDecision(const QString &Decision, const TVariances &Variances, double PercentTolerance,
                          double ValueTolerance)
{
    const QString d = Decision.trimmed();
    if (!d.isEmpty() && d != QLatin1String("I"))
        return Decision;
    const bool within =
        std::fabs(Variances.Percent) <= PercentTolerance && std::fabs(Variances.Value) <= ValueTolerance;
    return within ? QStringLiteral("I") : QString();
}

bool IsUnresolved(std::optional<double> Observed, const QString &Decision, std::optional<double> QtyVariance,
                  const QString &Reason)
{
    if (!Observed || !QtyVariance || Decision.isEmpty())
        return true;
    return Decision != QLatin1String("I") && Reason.trimmed().isEmpty();
}

QList<TCountedRow> CountedRows(const QString &OrderBy, const QString &Filter)
{
    QString sql = QStringLiteral("SELECT * FROM InvSOH");
    if (!Filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + Filter;
    if (!OrderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + OrderBy;
    std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(sql, dbUtil::ooReRaise);
    QList<TCountedRow> rows;
    for (q->First(); !q->Eof(); q->Next()) {
        TCountedRow r;
        r.ItemID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
        r.Type = q->FieldByName(QStringLiteral("Type"))->AsInteger();
        r.LocID = q->FieldByName(QStringLiteral("LocID"))->AsInteger();
        r.BatchNo = q->FieldByName(QStringLiteral("BatchNo"))->AsString();
        r.Calculated = q->FieldByName(QStringLiteral("SOH"))->AsFloat();
        if (TField *f = q->FieldByName(QStringLiteral("ObservedSOH")); !f->IsNull())
            r.Observed = f->AsFloat();
        r.Decision = q->FieldByName(QStringLiteral("TransactionType"))->AsString();
        r.Reason = q->FieldByName(QStringLiteral("Reason"))->AsString();
        rows << r;
    }
    return rows;
}

int AdjustStock(const QList<TCountedRow> &Rows, bool LocationTracking, TDateTime Day,
                const std::function<void(int Row, int Count)> &Progress)
{
    int written = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        int number = 0;
        for (const TCountedRow &r : Rows) {
            ++number;
            if (Progress)
                Progress(number, int(Rows.size()));
            if (!r.Observed || std::fabs(*r.Observed - r.Calculated) <= Millionth)
                continue;
            // The item's rows up to the day, at its location, of its batch where the kind's tracking is mandatory.
            QString match = QStringLiteral("((Inventory.ConID = :Item) OR (Inventory.VarietyID = :Item)) AND "
                                           "(Inventory.TheDate <= %1)")
                                .arg(dbUtil::DateToSQL(std::floor(static_cast<double>(Day))));
            dbUtil::TBoundValues params{{QStringLiteral("Item"), r.ItemID}};
            if (LocationTracking) {
                if (r.LocID > 0) {
                    match += QStringLiteral(" AND (Inventory.LocID = :Loc)");
                    params.append({QStringLiteral("Loc"), r.LocID});
                } else
                    match += QStringLiteral(" AND ((Inventory.LocID IS NULL) OR (Inventory.LocID <= 0))");
            }
            QString chemType;
            if (r.Type == InvStock::ikChemical)
                {
                std::unique_ptr<TovQuery> con = dbUtil::OpenBoundQuery(
                    QStringLiteral("SELECT ChemType FROM Consumables WHERE ConID = :Item"),
                    {{QStringLiteral("Item"), r.ItemID}});
                if (!con->IsEmpty())
                    chemType = con->Field(0)->AsString();
            }
            if (InvStock::IsBatchNoTrackingMandatory(r.Type, chemType)) {
                if (!r.BatchNo.isEmpty()) {
                    match += QStringLiteral(" AND (Inventory.BatchNo = :Batch)");
                    params.append({QStringLiteral("Batch"), r.BatchNo});
                } else
                    match += QStringLiteral(" AND ((Inventory.BatchNo IS NULL) OR (Inventory.BatchNo = '') OR "
                                            "(Inventory.BatchNo = 'Un-specified'))");
            }
            const bool consumed = std::fabs(*r.Observed) <= Millionth;
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Inventory SET Finished = %1 WHERE ").arg(consumed ? -1 : 0) +
                                     match,
                                 params);
            std::unique_ptr<TovQuery> latest = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT TOP 1 * FROM Inventory WHERE ") + match +
                    QStringLiteral(" ORDER BY Inventory.TheDate DESC, Inventory.InvID DESC"),
                params);
            if (latest->IsEmpty())
                continue;
            std::unique_ptr<TovQuery> row =
                dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Inventory WHERE InventoryID = -999"),
                                  dbUtil::ooLive | dbUtil::ooReRaise);
            row->Append();
            dbUtil::CopyRecordFields(latest.get(), row.get(), QStringLiteral("InvID"));
            row->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(Formulae::GetNextPrimaryID());
            row->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(std::floor(static_cast<double>(Day)));
            row->FieldByName(QStringLiteral("Purchase"))->SetAsBoolean(false);
            row->FieldByName(QStringLiteral("UseThisCost"))->SetAsBoolean(false);
            row->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(*r.Observed - r.Calculated);
            row->FieldByName(QStringLiteral("Package"))->SetAsString(QString());
            row->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            row->FieldByName(QStringLiteral("ExportStatusCode"))->Clear();
            row->FieldByName(QStringLiteral("TransactionType"))->SetAsString(r.Decision);
            row->FieldByName(QStringLiteral("Comment"))->SetAsString(r.Reason);
            URI::AssignURI(row.get(), 1);
            row->Post();
            ++written;
        }
    });
    return written;
}

} // namespace InvStockTake
