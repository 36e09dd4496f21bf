#include "vek/livestock/LSStockNumbers.h"

#include "platform/rtl/Classes.h"

namespace LSStockNumbers {

namespace {

TRebuilder &Installed()
{
    static TRebuilder rebuilder;
    return rebuilder;
}

} // namespace

QString MobsListForReportsSQL()
{
    return QStringLiteral(
        "SELECT LS_MobsList.MobID, LS_MobsList.ClientID, LS_MobsList.MobCode, LS_MobsList.Sex, "
        "LS_MobsList.YearBorn, LS_MobsList.Tag, LS_MobsList.Nickname, LS_Categories.Category, LS_SubCats.SubCategory "
        "FROM (LS_MobsList LEFT JOIN LS_Categories ON LS_Categories.CatID = LS_MobsList.CatID) "
        "LEFT JOIN LS_SubCats ON LS_SubCats.ClientID = LS_MobsList.ClientID AND LS_SubCats.CatID = LS_MobsList.CatID "
        "AND LS_SubCats.SubCatID = LS_MobsList.SubCatID");
}

void SetRebuilder(TRebuilder Rebuilder)
{
    Installed() = std::move(Rebuilder);
}

void RebuildStockNumbers(int Options, const TStringList &BusinessUnits, TDateTime StartDate)
{
    if (Installed()) {
        Installed()(Options, BusinessUnits, StartDate);
        return;
    }
    RebuildStockNumbersForBusinessUnits(Options, &BusinessUnits, nullptr, StartDate);
}

} // namespace LSStockNumbers
