#pragma once
// The per-crop configuration tables (nutrients removed, growth stages, pests and diseases, crop monitoring items,
// harvest monitoring items): one crop's rows with the names looked up from their master lists each time a row
// is shown, for the crop setup screen and the pick dialogs.

#include "lib/ovdata/ovData.h"

#include <QString>

#include <memory>

namespace CropDataModel {

// The master crop of a viticulture-only dataset; it carries the configuration copied to every grape crop.
inline constexpr int kMasterCropID = -999;

enum TCropDetail : int { cdNutrRemoved, cdGrowthStages, cdPestList, cdCMonItems, cdHarvMonSel };

// The table of the kind.
QString CropDetailTable(TCropDetail Kind);
// "Disease" for target type 0, else "Pest".
QString PestItemTypeName(int ItemType);

} // namespace CropDataModel

// One crop's rows of a per-crop table, live, with its looked-up columns:
//   nutrients removed: Nutrient, ShortName, CACode
//   growth stages: Stage, ShortName, CACode (viticulture-only: MeradoGrowthStageID)
//   pests: ItemName, ItemType ("Disease" or "Pest"), ShortName, CACode (viticulture-only: MeradoID)
//   crop monitoring items: Item ("Item Not Found" without its master row), ShortName, CACode
//   harvest monitoring items: Item, ShortName, CACode
class TCropDetailData {
public:
    TCropDetailData(CropDataModel::TCropDetail Kind, bool VitOnly);
    ~TCropDetailData();
    TCropDetailData(const TCropDetailData &) = delete;
    TCropDetailData &operator=(const TCropDetailData &) = delete;

    // (Re)opens the rows of the crop, with the master list read afresh. Errors propagate.
    void Open(int CropID);
    void Close();
    TovQuery *Detail() const { return FDetail.get(); }
    // The master list the lookups read (reopened after a master row changed under them).
    TovQuery *Master() const { return FMaster.get(); }

private:
    void AddLookup(const QString &Name, int Size, const QString &MasterKey, const QString &Result,
                   const QString &DetailKey, bool Integer = false);

    CropDataModel::TCropDetail FKind;
    std::unique_ptr<TovQuery> FMaster;
    std::unique_ptr<TovQuery> FDetail;
};
