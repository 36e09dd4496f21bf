/*
 * Makes sure the master crop exists and has its standard values. It first settles a name that does
 * not clash with a grape variety, stores that name in the configuration when it changes, and then
 * writes the crop row. The name is shared program state, so it has to be settled before the row is
 * filled.
 */
#include "vek/vineyard/ViticultureMasterCrop.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/ViticultureOnly.h"

namespace ViticultureOnly {

QString MasterCropName = QStringLiteral("Grapes");

namespace {

// A grape crop other than the master carries the name (without regard to case).
bool GrapeCropNamed(const QString &Name)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("SELECT Count(*) FROM CropNames WHERE CropID <> -999 AND Viticulture <> 0 AND ") +
                 dbUtil::SameNameCondition(QStringLiteral("CropName"), QStringLiteral("Name")));
    query.ParamByName(QStringLiteral("Name")).SetAsString(Name);
    query.Open();
    return query.Field(0)->AsInteger() > 0;
}

} // namespace

void VitiVerifyMasterCrop()
{
    if (!IsVitOnlyDataset(AppContext::CurrentClientID) || !AppContext::UserIsAdmin())
        return;
    ovData::Initialise();
    const QString grapes = QStringLiteral("Grapes");
    // With a variety called "Grapes" the master becomes "KRN_Grapes". On later runs that name is
    // free but "Grapes" is still taken, so neither branch applies and it stays. Once the variety
    // is gone, the master returns to "Grapes".
    if (GrapeCropNamed(MasterCropName)) {
        MasterCropName = QStringLiteral("KRN_") + grapes;
        ConfigFiler::SetConfigString(6, QStringLiteral("VitOnlyMasterCrop"), MasterCropName);
    } else if (!GrapeCropNamed(grapes)) {
        MasterCropName = grapes;
        ConfigFiler::SetConfigString(6, QStringLiteral("VitOnlyMasterCrop"), MasterCropName);
    }
    TovQuery crop;
    crop.SetDatabaseName(dbUtil::CurrentDataAlias);
    crop.SetRequestLive(true);
    // The -999 here must equal kMasterCropID, which is written to the row below.
    crop.SetSQL(QStringLiteral("SELECT * FROM CropNames WHERE (CropID = -999)"));
    crop.Open();
    if (crop.IsEmpty())
        crop.Append();
    else
        crop.Edit();
    // Without a base unit both "per" columns are set to an empty value.
    const TUnitInfo *area = Units::GetBaseUnitForType(QStringLiteral("A"));
    const auto set = [&crop](const char *Field, const QVariant &Value) {
        crop.FieldByName(QLatin1String(Field))->SetAsVariant(Value);
    };
    set("CropID", kMasterCropID);
    set("CropName", MasterCropName);
    set("CropType", QStringLiteral("Vine"));
    set("ShortName", QStringLiteral("GRP"));
    set("HarvestUnit", Units::UseMetricUnits ? 3 : 20);
    set("PlantUnits", 18);
    set("HarvestUnitPer", area ? QVariant(area->UnitID) : QVariant());
    set("PlantUnitsPer", area ? QVariant(area->UnitID) : QVariant());
    set("Viticulture", true);
    crop.Post();
}

} // namespace ViticultureOnly
