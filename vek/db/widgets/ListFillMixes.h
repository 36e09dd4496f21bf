#pragma once
// Mixes (named sets of list items applied together) in an outline (mix names with their members below) or a
// menu whose items each apply one mix, and a few other two-level outlines.

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QObject;
class TMultiOutline;
class TovQuery;

namespace dBLists {

// The handler of a mix menu item; the item's data holds the member ID of the mix's first row.
using TMixClickEvent = std::function<void(QAction *Item)>;

// Target: an outline (mix names with their members as children) or a QMenu (one item per mix). Any other
// target raises EBadParam "Lists.FillMixes()" (reported to the error trap).
void FillMixes(QObject *Target, TovQuery *MixQuery, TMixClickEvent OnClick = {});
void FillChemMixes(TMultiOutline *Outline);
void FillFertMixes(TMultiOutline *Outline);
void FillMachMixes(TMultiOutline *Outline);
void FillCropMixes(TMultiOutline *Outline);
void FillVetMixes(TMultiOutline *Outline);
void FillSuppFeedMixes(TMultiOutline *Outline);
void FillTransportMixes(TMultiOutline *Outline);
void FillSANOtherChargesMixes(TMultiOutline *Outline);
// Births templates: their names only.
void FillBirthsMixes(TMultiOutline *Outline);
// Crop-monitoring mixes of one kind, for every crop (CropID 0) or the given one, in an outline or a menu.
void FillCMonMixes(QObject *Target, int CmonType, int CropID, TMixClickEvent OnClick = {});
// Inventory items (of one consumable type when positive): "Item(type name)" in a list box, or under their type
// names in an outline.
void FillInventoryItemsByType(QObject *Control, int ConsumableType);
// Crops in harvest stock with their varieties below.
void FillInvHarvCropVarieties(QObject *Outline);
// Rain gauges with the years of their monthly totals, newest first.
void FillGaugeYear(QObject *Outline);
// Fertilisers with their nutrient percentages; blends too when asked.
void FillFertNutrBlends(QObject *Outline, bool IncludeBlends);
// "Produce Item" with every produce item of the register and "Wool" below it.
void FillProduceItems(TMultiOutline *Outline);

} // namespace dBLists

// A new query with the lists module's component name and SQL of one of its mix queries, for callers that fill
// from a query of their own.
namespace ListFillMixQueries {
std::unique_ptr<TovQuery> CreateMixQuery(const QString &Name);
// The crop-monitoring mixes of one kind for every crop (CropID 0) or the given one.
std::unique_ptr<TovQuery> CreateCMonMixQuery(int CmonType, int CropID);
} // namespace ListFillMixQueries
