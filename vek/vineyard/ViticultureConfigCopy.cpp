/*
 * Spreads the master crop's settings over the other grape crops with SQL built at run time. One
 * routine replaces whole sets of rows in the configuration tables, the other overwrites single
 * columns of the crop rows themselves. Both pass the same permission test first and do their
 * writing inside one transaction. The master crop is only read, so changes made directly on
 * another grape crop are lost at the next copy.
 */
#include "vek/vineyard/ViticultureConfigCopy.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureMasterCrop.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QCoreApplication>

#include <functional>

namespace ViticultureOnly {

namespace {

bool MayCopy()
{
    return IsVitOnlyDataset(AppContext::CurrentClientID) && AppContext::UserIsAdmin();
}

} // namespace

QStringList DefaultCropConfigurationTables()
{
    return {QStringLiteral("GrowthStages"), QStringLiteral("CMonItems"),      QStringLiteral("HarvMonSel"),
            QStringLiteral("PestList"),     QStringLiteral("HarvestClasses"), QStringLiteral("CropNutrRemoved")};
}

bool VitiUpdateCropConfigurationItems(const QStringList &Tables, int Options)
{
    if (!MayCopy())
        return false;
    // For an unpromoted dataset, options 0 returns true silently, 2 shows the note and returns
    // true, 1 copies without a note, and 3 shows the note and copies.
    if (!VitiGetConfigFlag(QStringLiteral("VitOnlyPromoted"), AppContext::CurrentClientID)) {
        if (Options & ccWarnUnpromoted)
            VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                                       QStringLiteral("This dataset has not yet been promoted to a Viticulture "
                                                      "Specific dataset..."),
                                       VekMessage::mkNote, VekMessage::taCenter);
        // Nothing to do for a dataset not promoted: that is no failure.
        if (!(Options & ccRunUnpromoted))
            return true;
    }
    const QStringList tables = Tables.isEmpty() ? DefaultCropConfigurationTables() : Tables;
    // The insert below repeats these three conditions. They must stay the same, or crops would be
    // emptied without being refilled, or filled without being emptied.
    const QString grapes = QStringLiteral("SELECT CropID FROM CropNames WHERE (CropID > 0) AND (Viticulture <> 0) AND (CropID <> %1)")
                               .arg(kMasterCropID);
    return RunInOneTransaction(QStringLiteral("VitiUpdateCropConfigurationItems"), [&] {
        for (const QString &table : tables) {
            // The table's own columns; CropID and URI are given per copy.
            QStringList columns, values;
            // The condition 1 = 0 returns no rows but still gives the field list, so a column
            // added to a table is copied without a change here.
            std::unique_ptr<TovQuery> shape =
                dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(table), dbUtil::ooReRaise);
            for (int i = 0; i < shape->FieldCount(); ++i) {
                const QString name = shape->Field(i)->FieldName();
                columns << QStringLiteral("[%1]").arg(name);
                if (name.compare(QStringLiteral("CropID"), Qt::CaseInsensitive) == 0)
                    values << QStringLiteral("CropNames.CropID");
                else if (name.compare(QStringLiteral("URI"), Qt::CaseInsensitive) == 0)
                    values << QStringLiteral("NULL");
                else
                    values << QStringLiteral("M.[%1]").arg(name);
            }
            // Deleting comes first, otherwise the old rows would remain beside the copies. If the
            // master crop has no rows in a table, the other grape crops end with none as well.
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM [%1] WHERE CropID IN (%2)").arg(table, grapes));
            // The join has no condition linking the two tables, so every master row is paired with
            // every grape crop: 4 master rows and 3 crops give 12 new rows.
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [%1] AS M, CropNames WHERE "
                                           "(M.CropID = %4) AND (CropNames.Viticulture <> 0) AND "
                                           "(CropNames.CropID > 0) AND (CropNames.CropID <> %4)")
                                .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                     QString::number(kMasterCropID)));
        }
    });
}

// Does not look at the promotion flag, unlike the table copy.
bool VitiUpdateGrowingSeasonDataForVitiVariety()
{
    if (!MayCopy())
        return false;
    QStringList fields = {QStringLiteral("CropEndMonth"), QStringLiteral("PotentialYieldGS"),
                          QStringLiteral("LossToRunoff")};
    // The month is padded to two digits, giving PercRain01 to PercRain12.
    for (int month = 1; month <= 12; ++month)
        fields << QStringLiteral("PercRain%1").arg(month, 2, 10, QLatin1Char('0'));
    QStringList sets;
    // The master crop's row must exist: a subselect that finds no row yields null in SQL, and that
    // would be written to the other crops.
    for (const QString &f : fields)
        sets << QStringLiteral("%1 = (SELECT M.%1 FROM CropNames AS M WHERE M.CropID = %2)").arg(f).arg(kMasterCropID);
    return RunInOneTransaction(QStringLiteral("VitiUpdateGrowingSeasonDataForVitiVariety"), [&] {
        dbUtil::ExecSQL(QStringLiteral("UPDATE CropNames SET %1 WHERE (Viticulture <> 0) AND (CropID <> %2)")
                            .arg(sets.join(QStringLiteral(", ")))
                            .arg(kMasterCropID));
    });
}

} // namespace ViticultureOnly
