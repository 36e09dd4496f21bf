/*
 * Answers small questions for the client data updates and passes larger jobs to the code that owns
 * them. Seasons, plan types, WHERE conditions, captions and stock-unit ratings are worked out here
 * from settings and SQL. The viticulture rules, the contacts import and the diary, costs and
 * weather rebuilds are reached through Registry entries filled by their owners. An empty entry
 * makes the contacts import and the weather rebuild raise, while the others do nothing or give
 * False.
 */
#include "vek/clients/ClientDataServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/clients/SwitchOptions.h"
#include "vek/base/Registry.h"

namespace ClientDataServices {

namespace {

QString Qualified(const QString &TableAlias, const QString &Field)
{
    return TableAlias.isEmpty() ? Field : TableAlias + QLatin1Char('.') + Field;
}

QString KeyedWhere(const QString &KeyField, int Key, int PdkID, const QString &Year, const QString &CropCode,
                   const QString &TableAlias, bool AddWhere)
{
    // Without an alias, key 7, paddock 3, year 2024 and crop WHT give (PABRID = 7) AND (PdkID = 3)
    // AND ([Year] = '2024') AND (CropCode = 'WHT'). Year and crop go in with the last call, which
    // fills its four places at once, so a percent sign in their text is not taken for a place
    // marker.
    const QString text = QStringLiteral(" (%1 = %2) AND (%3 = %4) AND (%5 = %6) AND (%7 = %8) ")
                             .arg(Qualified(TableAlias, KeyField))
                             .arg(Key)
                             .arg(Qualified(TableAlias, QStringLiteral("PdkID")))
                             .arg(PdkID)
                             .arg(Qualified(TableAlias, QStringLiteral("[Year]")), dbUtil::Quote(Year),
                                  Qualified(TableAlias, QStringLiteral("CropCode")), dbUtil::Quote(CropCode));
    return AddWhere ? QStringLiteral(" WHERE") + text : text;
}

} // namespace

QString QueriesInClause()
{
    // The installation's queries alias; without one, the file the session gives the queries database.
    QString file = Global::GetAliasPath(Global::TVekAlias::VekQueries);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::QueriesAlias);
    return QStringLiteral(" IN ") + dbUtil::Quote(file);
}

int CalculateSeason(TDateTime Date)
{
    // A TDateTime of 0 is what an unset date holds, as in a new TCostsAndDiaryValidateItem, so it
    // is refused and not turned into a season.
    if (Date <= 0)
        throw Exception(QStringLiteral("Supplied date is invalid"));
    int year = 0, month = 0, day = 0;
    SysUtils::DecodeDate(Date, year, month, day);
    const int cycleMonth = ConfigFiler::GetConfigInteger(3, QStringLiteral("CropCycleMonth"), 1);
    const int seasonYear = ConfigFiler::GetConfigInteger(3, QStringLiteral("SeasonYear"), 1);
    // A cycle that starts in January to April counts as the calendar year, whatever SeasonYear
    // says.
    if (cycleMonth < 5)
        return year;
    // SeasonYear 0 names a season after the year it ends in: with cycle month 7, August 2023 gives
    // 2024 and March 2023 gives 2023.
    if (seasonYear == 0 && month >= cycleMonth)
        return year + 1;
    // SeasonYear 1 names it after the year it starts in: with cycle month 7, March 2024 gives 2023
    // and August 2024 gives 2024.
    if (seasonYear == 1 && month < cycleMonth)
        return year - 1;
    return year;
}

int GetPABRType(int PABRID)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT PABRType FROM PABR WHERE PABRID = %1").arg(PABRID), 0,
                                   QString());
}

QString BuildPABRIDPdkIDYearCropCodeWhere(int PABRID, int PdkID, const QString &Year, const QString &CropCode,
                                          const QString &TableAlias, bool AddWhere)
{
    return KeyedWhere(QStringLiteral("PABRID"), PABRID, PdkID, Year, CropCode, TableAlias, AddWhere);
}

QString BuildBudgetIDPdkIDYearCropCodeWhere(int BudgetID, int PdkID, const QString &Year, const QString &CropCode,
                                            const QString &TableAlias, bool AddWhere)
{
    return KeyedWhere(QStringLiteral("BudgetID"), BudgetID, PdkID, Year, CropCode, TableAlias, AddWhere);
}

QString GetOperationName(int OperationID)
{
    if (OperationID == 1177)
        return dbRecs::GetDisplayNameForRecsID(19);
    if (OperationID == 1179)
        return QStringLiteral("Pests and Diseases Models");
    return QStringLiteral("Unknown Operation (%1)").arg(OperationID);
}

bool IsVitOnlyDataset(int ClientID)
{
    const auto &rule = Registry::Entry<TViticultureDatasets>().IsVitOnlyDataset;
    return rule && rule(ClientID);
}

void PropagateVitiMasterConfig(const QStringList &Tables)
{
    if (const auto &copy = Registry::Entry<TViticultureDatasets>().UpdateCropConfigurationItems)
        copy(Tables);
}

void ImportContactsFromTable(const QString &SourceTable, const QString &NameField, const QList<int> &Kinds)
{
    if (NameField.isEmpty())
        throw Exception(
            QStringLiteral("Inv_Lists.ImportContacts() - Contact Name field from Source Dataset not specified"));
    if (SourceTable.isEmpty())
        throw Exception(QStringLiteral("Inv_Lists.ImportContacts() - Source Dataset Name not specified"));
    const TImportContactsFromTable &import = Registry::Entry<TImportContactsFromTable>();
    if (!import)
        throw Exception(QStringLiteral("The contacts import is not available."));
    import(SourceTable, NameField, Kinds);
}

void RemoveDuplicateMapLinks(int ClientID)
{
    QString condition;
    // The filter is put on M, but M.ClientID equals the outer row's, so it limits the deleted rows
    // too. Client 5 gives M.ClientID = 5, 0 is replaced by the current client, and -999 adds no
    // filter.
    if (ClientID != -999)
        condition =
            QStringLiteral(" AND (M.ClientID = %1)").arg(ClientID > 0 ? ClientID : MultiClient::CurrentClientID);
    // The two AutoRecIDs only have to differ, so both rows of an equal pair match, not just the
    // later one. A NULL in one of the compared columns makes its comparison untrue, so such a row
    // matches nothing.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM MapLinks WHERE EXISTS (SELECT * FROM MapLinks AS M WHERE "
                                   "(M.AutoRecID <> MapLinks.AutoRecID) AND (M.ClientID = MapLinks.ClientID) AND "
                                   "(M.DataLinkID = MapLinks.DataLinkID) AND (M.PdkID = MapLinks.PdkID) AND "
                                   "(M.CropCode = MapLinks.CropCode) AND (M.ObjectID = MapLinks.ObjectID) AND "
                                   "(M.[Year] = MapLinks.[Year])%1)")
                        .arg(condition));
}

double GetMobDefaultLSUnitRating(int MobID)
{
    const double rating = dbUtil::GetSQLFloat(
        QStringLiteral("SELECT LS_Categories.DefaultLSUnitRating FROM LS_MobsList INNER JOIN LS_Categories ON "
                       "LS_MobsList.CatID = LS_Categories.CatID WHERE LS_MobsList.MobID = %1")
            .arg(MobID),
        QString(), 0);
    // A stored rating of 0 or below counts as missing too: 0.7 stays 0.7, while 0 gives 1.
    return rating > 0 ? rating : 1;
}

void ValidatePAD(int ClientID, int Options, TDateTime Date)
{
    if (Registry::Entry<ClientDataServices::TValidatePAD>())
        Registry::Entry<ClientDataServices::TValidatePAD>()(ClientID, Options, Date);
}

void ProcessCostsAndDiary(const QList<TCostsAndDiaryValidateItem> &Items)
{
    if (Items.isEmpty())
        return;
    if (const TProcessCostsAndDiary &recalculate = Registry::Entry<TCostsAndDiaryRecalculation>().Process)
        recalculate(Items);
}

void UpdateWeatherStationData(int ClientID)
{
    const TWeatherStationRebuild &rebuild = Registry::Entry<TWeatherStationRebuild>();
    if (!rebuild)
        throw Exception(QStringLiteral("The daily weather rebuild is not available."));
    rebuild(ClientID > 0 ? ClientID : MultiClient::CurrentClientID);
}

} // namespace ClientDataServices
