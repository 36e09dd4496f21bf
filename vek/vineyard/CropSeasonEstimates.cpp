/*
 * Reads, creates and changes the estimate rows that tie a perennial planting to a season.
 * AddMissingEstimates makes the rows with empty dates, UpdateEstimate fills them and
 * GetCropSeasonEstimate reads one date back. UpdateEstimate never inserts, so a planting needs its
 * row first. A date of 0 stands for NULL in both directions.
 */
#include "vek/vineyard/CropSeasonEstimates.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/db/URI.h"

namespace CropSeasonEstimates {

TDateTime GetCropSeasonEstimate(int PerennialID, const QString &Season, const QString &FieldName)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    // A column name cannot be bound as a parameter, so FieldName goes into the text as it is and
    // must be a column of the table. The season is bound.
    query.SetSQL(QStringLiteral("SELECT ") + FieldName + QStringLiteral(" FROM CropSeasonEstimates ") +
                 QStringLiteral(" WHERE (PerennialID = %1) AND ([Year] = :Season)").arg(PerennialID));
    query.ParamByName(QStringLiteral("Season")).SetAsString(Season);
    query.Open();
    if (query.IsEmpty() || query.Field(0)->IsNull())
        return 0;
    return query.Field(0)->AsFloat();
}

int AddMissingEstimates(const QString &Season, int ClientID)
{
    bool numeric = false;
    const int year = Season.toInt(&numeric);
    // CropYear is compared as a number below, so a season such as "2023/24" adds nothing.
    if (!numeric)
        return 0;
    // For season 2024 a planting with CropYear 2023 or none qualifies, and one with 2025 does not.
    // The NOT IN part skips plantings that already have a row, so a repeated call adds no
    // duplicates.
    std::unique_ptr<TovQuery> plantings = dbUtil::OpenQuery(
        QStringLiteral("SELECT AutoRecID FROM PerennialCropDetails WHERE (Current <> 0) AND ((CropYear IS NULL) OR "
                       "(VAL(CropYear) <= %1)) AND (AutoRecID NOT IN (SELECT PerennialID FROM CropSeasonEstimates %2))")
            .arg(year)
            .arg(Global::GetYearWhereClause(Season, true)),
        dbUtil::ooReRaise);
    int added = 0;
    TovQuery insert;
    insert.SetDatabaseName(dbUtil::CurrentDataAlias);
    insert.SetSQL(QStringLiteral("INSERT INTO CropSeasonEstimates (ClientID, PerennialID, [Year], EstimatedBudBurst, "
                                 "EstimatedHarvestDate, URI) VALUES (:ClientID, :PerennialID, :Season, NULL, NULL, "
                                 ":URI)"));
    // The same statement is run for each planting, so every parameter is set again, with a new URI
    // for each row.
    for (plantings->First(); !plantings->Eof(); plantings->Next()) {
        insert.ParamByName(QStringLiteral("ClientID")).SetAsInteger(ClientID);
        insert.ParamByName(QStringLiteral("PerennialID")).SetAsInteger(plantings->Field(0)->AsInteger());
        insert.ParamByName(QStringLiteral("Season")).SetAsString(Season);
        insert.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
        insert.ExecSQL();
        ++added;
    }
    return added;
}

QString BrowseSQL(int FarmID, int CropID, const QString &Season)
{
    QString where = QStringLiteral(" WHERE (CropID = %1) AND ([Year] = %2)").arg(CropID).arg(dbUtil::Quote(Season));
    if (FarmID != -999)
        where += QStringLiteral(" AND (FarmID = %1)").arg(FarmID);
    return QStringLiteral("SELECT * FROM CropSeasonEstimatesBrowse") + where +
           QStringLiteral(" ORDER BY Farm,Pdk,CropName,Variety,RootStock,Clone");
}

void UpdateEstimate(int PerennialID, const QString &Season, TDateTime BudBurst, TDateTime HarvestDate)
{
    TovQuery update;
    update.SetDatabaseName(dbUtil::CurrentDataAlias);
    update.SetSQL(QStringLiteral("UPDATE CropSeasonEstimates SET EstimatedBudBurst = :BudBurst, EstimatedHarvestDate = "
                                 ":Harvest WHERE (PerennialID = :PerennialID) AND ([Year] = :Season)"));
    // Clear stores NULL, so a removed date does not come back as day 0 of the calendar.
    const auto date = [&update](const char *Param, TDateTime Value) {
        if (Value > 0)
            update.ParamByName(QLatin1String(Param)).SetAsDateTime(Value);
        else
            update.ParamByName(QLatin1String(Param)).Clear();
    };
    date("BudBurst", BudBurst);
    date("Harvest", HarvestDate);
    update.ParamByName(QStringLiteral("PerennialID")).SetAsInteger(PerennialID);
    update.ParamByName(QStringLiteral("Season")).SetAsString(Season);
    update.ExecSQL();
}

} // namespace CropSeasonEstimates
