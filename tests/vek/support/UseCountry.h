#pragma once
// Makes country ID (0 Australia, 1 New Zealand, ...) the program's country: a row of the countries list and the
// setting, with the country object made again. Tests free it in their tear-down (Country::FreeCountryObject).

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Country.h"
#include "vek/db/dbUtil.h"

inline void UseCountry(int ID)
{
    dbUtil::ExecQueriesSQL(QStringLiteral("DELETE FROM Countries WHERE CountryID = %1").arg(ID + 1));
    dbUtil::ExecQueriesSQL(
        QStringLiteral("INSERT INTO Countries (CountryID, Name, LocaleID) VALUES (%1, 'C%1', 0)").arg(ID + 1));
    ConfigFiler::SetConfigInteger(4, QStringLiteral("Country"), ID);
    Country::FreeCountryObject();
    Country::CreateCountryObject();
}
