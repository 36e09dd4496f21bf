/*
 * Reloads a combo box from a freshly opened, name-ordered country query that is freed on return.
 */
#include "vek/db/widgets/CountryCombo.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Country.h"
#include "vek/db/dbUtil.h"

#include <QComboBox>

#include <memory>

namespace Country {

void FillCountryCombo(QComboBox *Combo, int /*Options*/)
{
    Combo->clear();
    std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(
        QStringLiteral("SELECT [Name], CountryID FROM %1 ORDER BY [Name]").arg(Country::CountriesSource()));
    // A query that did not become active adds nothing, so the combo stays empty.
    for (query->First(); query->Active() && !query->Eof(); query->Next())
        Combo->addItem(query->Fields()[0]->AsString(), query->Fields()[1]->AsInteger());
}

} // namespace Country
