#pragma once
// The country the program runs for: its measurement system and the locale whose number, date and currency formats
// the whole program uses. Countries are rows of the query-definition database's Countries table.

#include "platform/rtl/SysUtils.h"

#include <QLocale>
#include <QString>

#include <memory>

class TCountry {
public:
    // SetID, then the name from Countries.
    explicit TCountry(int CountryID);

    int CountryID = -1;
    QString Name;
    int LocaleID = 0;

    // Sets the measurement system (country 3 is the one imperial country) and the program's formats from the
    // country's locale.
    void SetID(int CountryID);
    void SetName(const QString &Value) { Name = Value; }
    bool IsCountry(int ID) const { return CountryID == ID; }
    static int DefaultCountryID() { return 0; }

    static QString GetCountryName(int CountryID);
    // 0 when the country has no row.
    static int GetLocaleID(int CountryID);
};

namespace Country {

// "Countries IN '<query-definition database file>'": the file of the queries alias (the machine's), else the
// session's file of the queries database.
QString CountriesSource();
// The formats of a Windows locale identifier; 0 (or one not known) gives the system locale's.
TFormatSettings FormatSettingsForLocale(int LocaleID);
// The formats of a locale.
TFormatSettings FormatSettingsFor(const QLocale &Locale);

// The program's country; nullptr when none was made or making it failed.
TCountry *CountryObject();
// Made at start-up from the global setting "Country" (location 4, default -1); failures leave it absent.
TCountry *CreateCountryObject();
void FreeCountryObject();

} // namespace Country
