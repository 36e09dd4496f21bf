#include "vek/clients/UnitsOfMeasure.h"

#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

namespace UnitsOfMeasure {

TUnitsDialogs &UnitsDialogs()
{
    static TUnitsDialogs dialogs;
    return dialogs;
}

QString StandardUnitsSQL(bool Metric)
{
    return QStringLiteral("SELECT Units.* FROM Units WHERE (Units.UserDefined = 0) AND (Units.UnitID > 0)") +
           QStringLiteral(" AND ((Units.Type = ") + dbUtil::Quote(QStringLiteral("O")) +
           (Metric ? QStringLiteral(") OR (Units.IsMetric <> 0))") : QStringLiteral(") OR (Units.IsImperial <> 0))")) +
           QStringLiteral(" ORDER BY Units.Type, Units.Scale, Units.LongUnit");
}

bool DeletePackage(int PackID, const QString &PackName, bool HarvestUnit, const QString &Caption)
{
    if (VekMessage::AskYesNoCancel(Caption, Caption, QStringLiteral("\nAre you sure you want to Delete this record?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    const QString id = QString::number(PackID);
    const QStringList tables = HarvestUnit ? QStringList{QStringLiteral("HarvRecs"), QStringLiteral("HarvRecsOther"),
                                                         QStringLiteral("Inventory")}
                                           : QStringList{QStringLiteral("Inventory")};
    QVariant used;
    dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, tables, dbUtil::taSum, QStringLiteral("Count(*)"),
                                  QStringLiteral("WHERE PackID = ") + id, false, 0, true, used);
    if (used.toInt() > 0 &&
        VekMessage::AskYesNoYesDefault(
            Caption, QStringLiteral("Confirmation"),
            QStringLiteral("You are about to remove a package which has been used to record Inventory and/or Harvest "
                           "Delivery records.\n\nIf you proceed then these records will be reset to their respective "
                           "default units.\n\nYou may need to edit these records afterwards and manually adjust any "
                           "amounts accordingly.") +
                QStringLiteral("\n\nDo you wish to proceed?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    // Inventory rows lose the package by name and by ID: a row left pointing at a deleted package could not be
    // shown any more.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Inventory SET Package = '<none>', PackID = NULL WHERE (package = "
                                        ":Pack) OR (PackID = ") +
                             id + QStringLiteral(")"),
                         {{QStringLiteral("Pack"), PackName}});
    if (HarvestUnit) {
        dbUtil::RunSQL(QStringLiteral("UPDATE HarvRecs SET PackID = NULL WHERE PackID = ") + id);
        dbUtil::RunSQL(QStringLiteral("UPDATE HarvRecsOther SET PackID = NULL WHERE PackID = ") + id);
    }
    dbUtil::DeleteWhere(QStringLiteral("Packages"), QStringLiteral("PackName = ") + dbUtil::QuoteSQLString(PackName));
    return true;
}

} // namespace UnitsOfMeasure
