/*
 * Supplies the data behind the existing-crop question and passes the question itself to whatever
 * dialog is registered. The paddock's arable area and the coverage test work together: an area
 * that can't be determined comes back as a value the test rejects. Queries are opened to re-raise
 * their errors, so a failure reaches the caller instead of looking like an empty season.
 */
#include "vek/entry/CropClash.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Registry.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace CropClash {

double GetPaddockAArea(int PdkID)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = %1").arg(PdkID), dbUtil::ooReRaise);
    // No row or several give -1 and a null area gives 0; AreasCoverPaddock turns down both.
    if (q->RecordCount() != 1)
        return -1;
    return q->Field(0)->IsNull() ? 0 : q->Field(0)->AsFloat();
}

// A paddock of unknown arable area (no single paddock row) is covered by nothing: without the check any areas would
// pass and a replacement would be offered for a small block.
bool AreasCoverPaddock(double ExistingArea, double NewArea, double AArea)
{
    // With an AArea of 100, areas of 92 and 95 cover the paddock, while 85 and 95 do not, since
    // each must reach the limit by itself.
    return AArea > 0 && ExistingArea >= 0.9 * AArea && NewArea >= 0.9 * AArea;
}

QList<TExistingCrop> ExistingCrops(int PdkID, const QString &Year)
{
    // The statement is written against CropStats in both modes. In budget mode the table name is
    // replaced last, after both conditions are appended, so that columns and conditions all refer
    // to the budget table.
    const bool budget = PABR::InBudgetMode();
    const QString table = budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    QString sql = QStringLiteral(
        "SELECT CropStats.PdkID, CropStats.Area, CropStats.CropCode, CropStats.HarvType, CropStats.PerennialID, "
        "CropNames.CropName, CropVarieties.Variety FROM (CropStats LEFT JOIN CropNames ON CropStats.CropID = "
        "CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID ");
    sql += Global::GetPdkYearWhereClause(PdkID, Year, true, QStringLiteral("CropStats"));
    if (budget) {
        sql += QStringLiteral(" AND ") +
               PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, QStringLiteral("CropStats"));
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), table);
    }
    QList<TExistingCrop> crops;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        // The added character keeps at(0) valid for an empty or null crop code; such a crop is
        // listed with '#' as its letter.
        const QString code = q->FieldByName(QStringLiteral("CropCode"))->AsString() + QLatin1Char('#');
        crops.append({dBLists::GetFormattedDisplay_SeedingPlantingItem(q.get()), code.at(0)});
    }
    return crops;
}

void RetirePlanting(int PerennialAutoRecID, const QString &Year)
{
    // For Year "2024" the planting gets '2023', quoted because the year is written as text.
    dbUtil::ExecSQLOnAlias(QStringLiteral("Update PerennialCrops Set RetiredYear = %1 Where AutoRecID = %2")
                               .arg(dbUtil::QuoteSQLString(QString::number(Year.trimmed().toInt() - 1)))
                               .arg(PerennialAutoRecID),
                           dbUtil::CurrentDataAlias);
}

int ShowExistingCropDialogEx(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID,
                             int PerennialAutoRecID, double ExistingArea, double NewArea, const QString &Year,
                             QString &CropCode)
{
    // With no dialog registered, CropCode stays as the caller passed it.
    const auto &ask = Registry::Entry<TCropClashQuestion>().Ask;
    if (!ask)
        return ecCheckAreas;
    return ask(Caption, PdkID, ExistingCropID, NewCropID, PerennialAutoRecID, ExistingArea, NewArea, Year, CropCode);
}

int ShowExistingCropDialog(const QString &Caption, int PdkID, const QString &Year, QString &CropCode)
{
    return ShowExistingCropDialogEx(Caption, PdkID, -1, -1, -1, 0, 0, Year, CropCode);
}

} // namespace CropClash
