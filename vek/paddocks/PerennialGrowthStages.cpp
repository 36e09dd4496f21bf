/*
 * Carries the growth stages of plantings between the client's tables and the work table
 * CropPhenologyWork. FillWorkTable copies the plantings in, ApplyStageToCrop changes and marks
 * rows there, and WriteBack takes the marked rows to PerennialCrops, so the three belong in that
 * order. WriteBack goes by the RecordModified mark alone. SetPerennialGrowthStage passes the work
 * table by and updates one planting directly.
 */
#include "vek/paddocks/PerennialGrowthStages.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <memory>

namespace CropPhenology {

namespace {

// The client database's schema name on the one connection, so that work statements reach its tables.
QString ClientSchema()
{
    return ovData::ovSession()->OpenDatabase(dbUtil::CurrentDataAlias)->Schema();
}

} // namespace

// Replaces the whole content, so marked changes that WriteBack has not yet carried over are lost.
void FillWorkTable()
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM CropPhenologyWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO CropPhenologyWork (ClientID, AutoRecID, FarmID, PdkID, CropID, "
                                       "VarietyID, Farm, Pdk, CropName, Variety, Area, Rootstock, Clone, GrowthID, "
                                       "GrowthIDLastUpdated, RecordModified) SELECT ClientID, AutoRecID, FarmID, "
                                       "PdkID, CropID, VarietyID, Farm, Pdk, CropName, Variety, Area, Rootstock, "
                                       "Clone, GrowthID, GrowthIDLastUpdated, False FROM [%1].PerennialCropDetails")
                            .arg(ClientSchema()));
}

// Goes by crop, not by planting: with crop 7 in three paddocks, one call changes and marks three
// rows, whatever their variety.
void ApplyStageToCrop(int CropID, int GrowthID, TDateTime Date)
{
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE CropPhenologyWork SET GrowthID = %1,GrowthIDLastUpdated = %2,"
                                       "RecordModified = True  WHERE CropID = %3")
                            .arg(GrowthID)
                            .arg(dbUtil::DateToSQL(Date))
                            .arg(CropID));
}

void WriteBack()
{
    // The marks stay set afterwards, so a second call without a refill writes the same rows again.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT * FROM CropPhenologyWork WHERE (RecordModified <> 0)"), dbUtil::ooReRaise);
    TovQuery update;
    update.SetDatabaseName(dbUtil::CurrentDataAlias);
    update.SetSQL(QStringLiteral("UPDATE PerennialCrops SET GrowthID = :GrowthID, GrowthIDLastUpdated = :TheDate "
                                 "WHERE (ClientID = :ClientID) AND (AutoRecID = :AutoRecID)"));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // A row whose stage was emptied keeps no stage; its date is stored as given.
        TField *stage = rows->FieldByName(QStringLiteral("GrowthID"));
        TField *date = rows->FieldByName(QStringLiteral("GrowthIDLastUpdated"));
        TParam &growth = update.ParamByName(QStringLiteral("GrowthID"));
        // The type is set first because a cleared parameter has no value to take it from.
        growth.SetDataType(ftInteger);
        if (stage->IsNull())
            growth.Clear();
        else
            growth.SetAsInteger(stage->AsInteger());
        TParam &when = update.ParamByName(QStringLiteral("TheDate"));
        when.SetDataType(ftDateTime);
        // An observation of 14 May 15:30 is stored as 14 May 00:00.
        if (date->IsNull())
            when.Clear();
        else
            when.SetAsDateTime(SysUtils::DateOf(date->AsDateTime()));
        update.ParamByName(QStringLiteral("ClientID"))
            .SetAsInteger(rows->FieldByName(QStringLiteral("ClientID"))->AsInteger());
        update.ParamByName(QStringLiteral("AutoRecID"))
            .SetAsInteger(rows->FieldByName(QStringLiteral("AutoRecID"))->AsInteger());
        update.ExecSQL();
    }
}

// The work table is not touched: rows already loaded there show the former stage until
// FillWorkTable runs again.
void SetPerennialGrowthStage(int AutoRecID, int GrowthID, TDateTime Date)
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(QStringLiteral("UPDATE PerennialCrops SET GrowthID = :GrowthID, GrowthIDLastUpdated = :TheDate "
                            "WHERE AutoRecID = :AutoRecID"));
    q.ParamByName(QStringLiteral("GrowthID")).SetAsInteger(GrowthID);
    q.ParamByName(QStringLiteral("TheDate")).SetAsDateTime(SysUtils::DateOf(Date));
    q.ParamByName(QStringLiteral("AutoRecID")).SetAsInteger(AutoRecID);
    q.ExecSQL();
}

} // namespace CropPhenology
