/*
 * Creates the agistment farm and its paddocks on demand, and answers questions about mobs that are
 * agisted away. The two Make functions look for an existing row first and insert only when there
 * is none, so they can be called repeatedly. They report any exception and return false, while the
 * mob flag and the mob list let exceptions reach the caller. Making a paddock does not make the
 * farm row; that takes its own call to MakeAgistmentFarm.
 */
#include "vek/livestock/LSAgistment.h"

#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"

namespace LSAgistment {

bool MakeAgistmentFarm()
{
    try {
        std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(QStringLiteral("SELECT FarmID FROM Farms WHERE FarmID = -10"), {});
        if (q->IsEmpty())
            LSBoundSQL::Insert(QStringLiteral("Farms"), {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                                                         {QStringLiteral("FarmID"), LSLookups::kAgistmentFarmID},
                                                         {QStringLiteral("Farm"), LSLookups::GetAgistmentFarmName()},
                                                         {QStringLiteral("UserPick"), LSBoundSQL::YesNo(true)}});
        // Reached both when the row was already there and when it has just been inserted.
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.MakeAgistmentFarm()"));
        return false;
    }
}

// PdkID is an output to be used only after true: it is set before the insert, so a failed insert
// can leave a number that belongs to no paddock.
bool MakeAgistmentPdkUsingQuvoStation(const QString &PdkName, int &PdkID, bool ShowExistsMessage, int AgistedToClientID)
{
    try {
        // The name is matched within the current client and the agistment farm, so a paddock of
        // the same name on another farm does not count.
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT PdkID FROM PdkStats WHERE ClientID = :cl AND FarmID = -10 AND ") +
                dbUtil::SameNameCondition(QStringLiteral("Pdk"), QStringLiteral("pdk")),
            {{QStringLiteral("cl"), MultiClient::CurrentClientID}, {QStringLiteral("pdk"), PdkName}});
        if (!q->IsEmpty()) {
            // The existing paddock is returned as it stands; the AgistedToClientID passed in is
            // not written to it.
            PdkID = q->Field(0)->AsInteger();
            if (ShowExistsMessage)
                VekMessage::ShowMessageBox(QStringLiteral("New Agistment Paddock"), QStringLiteral("Please Note"),
                                           QStringLiteral("Agistment Paddock already exists."), VekMessage::mkNote,
                                           VekMessage::taCenter);
            return true;
        }
        PdkID = Formulae::GetNextPrimaryID();
        // LifeEnd is null, so the new paddock has no end date, and an AgistedToClientID of -1 is
        // also stored as null rather than as a number.
        LSBoundSQL::Insert(QStringLiteral("PdkStats"),
                           {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                            {QStringLiteral("FarmID"), LSLookups::kAgistmentFarmID},
                            {QStringLiteral("PdkID"), PdkID},
                            {QStringLiteral("Pdk"), PdkName},
                            {QStringLiteral("IsCurrent"), LSBoundSQL::YesNo(true)},
                            {QStringLiteral("HasADG"), LSBoundSQL::YesNo(true)},
                            {QStringLiteral("LifeBegin"), double(LSJobServices::GetTodaysDate())},
                            {QStringLiteral("LifeEnd"), QVariant()},
                            {QStringLiteral("Size"), 0.0},
                            {QStringLiteral("AArea"), 0.0},
                            {QStringLiteral("SeedArea"), 0.0},
                            {QStringLiteral("DseArea"), 0.0},
                            {QStringLiteral("AgistedToClientID"),
                             AgistedToClientID == -1 ? QVariant() : QVariant(AgistedToClientID)}});
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("ls_Globals.MakeAgistmentPdkUsingQuvoStation()"));
        return false;
    }
}

bool IsMobOnAgistment(int MobID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT OnAgistment FROM LS_MobsList WHERE MobID = :m"), {{QStringLiteral("m"), MobID}});
    // The flag is stored as -1 for true. The empty test must come first so that no field is read
    // without a row.
    return !q->IsEmpty() && q->Field(0)->AsInteger() == -1;
}

LSStockingQueries::TMobPdkList FillAgistedAwayMobsOutline(int AtSequence, bool IncludeAllRows, TDateTime AtDate,
                                                          const QString &Category, int ValueShown)
{
    // The farm is selected by its name, so the name given here must be the one MakeAgistmentFarm
    // stored. An empty Category is swapped for the constant that stands for all of them.
    LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkListAtDate(
        LSStockingQueries::mtOutline, LSLookups::GetAgistmentFarmName(),
        Category.isEmpty() ? LSStockingQueries::AllCategories : Category, IncludeAllRows, AtDate, 0, AtSequence,
        ValueShown, false, false, false, false, 0, 0);
    // The yards belong to no agistment: neither their node nor a mob standing there.
    std::erase_if(list.Items, [](const LSStockingQueries::TMobPdkItem &Item) {
        // A row with a mob is judged by its paddock, where -1 is the yards; a node without a mob
        // has only its text to go by. Trimming and ignoring case make " *yards* " match too, while
        // "Yards" without the asterisks stays in the list.
        return Item.Mob ? Item.Mob->PdkID == -1
                        : Item.Text.trimmed().compare(QLatin1String("*Yards*"), Qt::CaseInsensitive) == 0;
    });
    return list;
}

} // namespace LSAgistment
