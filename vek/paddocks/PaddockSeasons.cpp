/*
 * Adds one FPYStats row for a paddock and season through a live query, which serves both as the
 * test for an existing row and as the place to append the new one.
 */
#include "vek/paddocks/PaddockSeasons.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <memory>

namespace PdkYearSetupNew {

bool AddPaddockSeason(int FarmID, int PdkID, const QString &Season)
{
    std::unique_ptr<TovQuery> row =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM FPYStats WHERE (PdkID = %1) AND ([Year] = %2) ")
                              .arg(PdkID)
                              .arg(dbUtil::QuoteSQLString(Season)),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    if (row->RecordCount() > 0)
        return false;
    row->Append();
    // Every amount starts at 0: the floating-point and currency columns, whatever the table holds.
    for (int i = 0; i < row->FieldCount(); ++i) {
        TField *f = row->Fields()[i];
        if (f->DataType() == ftFloat || f->DataType() == ftCurrency || f->DataType() == ftBCD)
            f->SetAsFloat(0);
    }
    // The identifying fields are set after the zeroing loop, so the loop cannot overwrite them.
    row->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkID);
    row->FieldByName(QStringLiteral("Year"))->SetAsString(Season);
    dbUtil::SetFieldIfExists(row.get(), QStringLiteral("FarmID"), FarmID);
    dbUtil::SetFieldIfExists(row.get(), QStringLiteral("ClientID"), MultiClient::CurrentClientID);
    row->Post();
    // Runs only after the post has succeeded. The season should be a plain year, since toInt gives
    // 0 for any other text.
    Formulae::UpdateFormulaeYears(Season.toInt());
    return true;
}

} // namespace PdkYearSetupNew
