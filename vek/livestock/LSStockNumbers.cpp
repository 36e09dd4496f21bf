/*
 * Supplies the mob-list query text and the entry point of the stock-number rebuild, which goes to
 * an installed rebuilder or else to the batch.
 */
#include "vek/livestock/LSStockNumbers.h"

#include "platform/rtl/Classes.h"
#include "vek/base/Registry.h"

namespace LSStockNumbers {

namespace {


} // namespace

QString MobsListForReportsSQL()
{
    // The LEFT JOINs keep a mob that has no matching category or subcategory, with those names
    // null.
    return QStringLiteral(
        "SELECT LS_MobsList.MobID, LS_MobsList.ClientID, LS_MobsList.MobCode, LS_MobsList.Sex, "
        "LS_MobsList.YearBorn, LS_MobsList.Tag, LS_MobsList.Nickname, LS_Categories.Category, LS_SubCats.SubCategory "
        "FROM (LS_MobsList LEFT JOIN LS_Categories ON LS_Categories.CatID = LS_MobsList.CatID) "
        "LEFT JOIN LS_SubCats ON LS_SubCats.ClientID = LS_MobsList.ClientID AND LS_SubCats.CatID = LS_MobsList.CatID "
        "AND LS_SubCats.SubCatID = LS_MobsList.SubCatID");
}


void RebuildStockNumbers(int Options, const TStringList &BusinessUnits, TDateTime StartDate)
{
    // An empty std::function tests false, which selects the batch below.
    if (Registry::Entry<TRebuilder>()) {
        Registry::Entry<TRebuilder>()(Options, BusinessUnits, StartDate);
        return;
    }
    RebuildStockNumbersForBusinessUnits(Options, &BusinessUnits, nullptr, StartDate);
}

} // namespace LSStockNumbers
