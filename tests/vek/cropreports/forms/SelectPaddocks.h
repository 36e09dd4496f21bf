#pragma once
// The crop report tests' selector stand-in: the paddocks as the selectors list them (client, farm and names read
// from PdkStats; an unknown paddock as "Gone" of the farm "Elsewhere").

#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/reports/ReportSelections.h"

#include <initializer_list>

inline void SelectPaddocks(std::initializer_list<int> Pdks)
{
    using namespace ReportSelections;
    SelectedAreas().Clear();
    SelectedAreas().SetOwnsObjects(true);
    for (int id : Pdks) {
        const QStringList row = QueryRows(QStringLiteral("SELECT PdkStats.FarmID, Farms.Farm, PdkStats.Pdk FROM PdkStats "
                                                         "LEFT JOIN Farms ON Farms.FarmID = PdkStats.FarmID WHERE "
                                                         "PdkStats.PdkID = %1")
                                              .arg(id));
        const QStringList cells = row.value(0, QStringLiteral("99|Elsewhere|Gone")).split(u'|');
        auto *a = new TReportAreaObject;
        a->ClientID = CroppingFixture::ClientID;
        a->PdkID = id;
        a->FarmID = cells.value(0).toInt();
        a->Farm = cells.value(1);
        a->Pdk = cells.value(2);
        SelectedAreas().AddObject(a->Pdk, a);
    }
}
