/*
 * Loads and saves a farm's numbers of one kind through one code path, building the SQL from the
 * table, key and value columns that belong to the kind. The health board kind alone has a species
 * column, which the select, update and insert add when it is needed. Save compares the given list
 * with a fresh Load, matching rows by ID.
 */
#include "vek/paddocks/FarmNumbers.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QSet>

namespace FarmNumbers {

namespace {

struct TTable {
    QString Name, IDField, ValueField;
};

TTable TableOf(TKind Kind)
{
    switch (Kind) {
    case nkSupply:
        return {QStringLiteral("FarmSupplyNumbers"), QStringLiteral("SupplyNumberID"), QStringLiteral("SupplyNumber")};
    case nkLicence:
        return {QStringLiteral("FarmLicenceNumbers"), QStringLiteral("FarmLicenceNumberID"),
                QStringLiteral("LicenceNumber")};
    case nkHealthBoard:
        break;
    }
    // Health board numbers leave the switch by break, so the function returns a table on every
    // path.
    return {QStringLiteral("FarmHealthBoardNumbers"), QStringLiteral("FarmHealthBoardID"), QStringLiteral("AHBNumber")};
}

} // namespace

QList<TNumber> Load(TKind Kind, int FarmID)
{
    const TTable t = TableOf(Kind);
    // Empty for the other two kinds: their select has two columns, so field 2 may be read for
    // health board numbers only.
    const QString species = Kind == nkHealthBoard ? QStringLiteral(", LivestockTypeID") : QString();
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE FarmID = :FarmID ORDER BY %1")
                                   .arg(t.IDField, t.ValueField, species, t.Name),
                               {{QStringLiteral("FarmID"), FarmID}});
    QList<TNumber> numbers;
    for (q->First(); !q->Eof(); q->Next())
        numbers << TNumber{q->Field(0)->AsInteger(), q->Field(1)->AsString(),
                           Kind == nkHealthBoard ? q->Field(2)->AsInteger() : 0};
    return numbers;
}

// With 5, 6 and 7 stored and a list holding 5, 7 and 0, row 6 is deleted, 5 and 7 are updated and
// the last is inserted. An empty list deletes all the farm's numbers of the kind.
void Save(TKind Kind, int FarmID, QList<TNumber> &Numbers)
{
    const TTable t = TableOf(Kind);
    QSet<int> kept;
    for (const TNumber &n : Numbers)
        if (n.ID != 0)
            kept.insert(n.ID);
    for (const TNumber &stored : Load(Kind, FarmID))
        if (!kept.contains(stored.ID)) {
            const QString where = QStringLiteral(" WHERE %1 = %2").arg(t.IDField).arg(stored.ID);
            // The log selects the row by the same condition as the delete, so it has to run while
            // the row still exists.
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->LogDeletesForSQL(t.Name, QStringLiteral("SELECT * FROM ") + t.Name + where);
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM ") + t.Name + where);
        }
    const bool species = Kind == nkHealthBoard;
    for (TNumber &n : Numbers) {
        // Species is bound only for the kind whose statements name that parameter.
        dbUtil::TBoundValues values = {{QStringLiteral("Number"), n.Number}};
        if (species)
            values << std::pair(QStringLiteral("Species"), n.LivestockTypeID);
        if (n.ID != 0) {
            values << std::pair(QStringLiteral("ID"), n.ID);
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET %2 = :Number%3 WHERE %4 = :ID")
                                     .arg(t.Name, t.ValueField,
                                          species ? QStringLiteral(", LivestockTypeID = :Species") : QString(),
                                          t.IDField),
                                 values);
            continue;
        }
        // Stored in the caller's list, so that saving the same list again updates this row instead
        // of inserting a second one.
        n.ID = Formulae::GetNextPrimaryID();
        values << std::pair(QStringLiteral("ID"), n.ID) << std::pair(QStringLiteral("FarmID"), FarmID)
               << std::pair(QStringLiteral("ClientID"), AppContext::CurrentClientID);
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (%2, FarmID, ClientID, %3%4) VALUES (:ID, :FarmID, "
                                            ":ClientID, :Number%5)")
                                 .arg(t.Name, t.IDField, t.ValueField,
                                      species ? QStringLiteral(", LivestockTypeID") : QString(),
                                      species ? QStringLiteral(", :Species") : QString()),
                             values);
    }
}

QList<QPair<int, QString>> LivestockTypes()
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT TypeID, TypeName FROM LiveStockTypes"), dbUtil::ooReRaise);
    QList<QPair<int, QString>> types;
    for (q->First(); !q->Eof(); q->Next())
        types << qMakePair(q->Field(0)->AsInteger(), q->Field(1)->AsString());
    return types;
}

} // namespace FarmNumbers
