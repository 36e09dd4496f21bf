#pragma once
// Four countries in the queries database made from schema/; the measurement system and the country object put
// back afterwards.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Country.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

namespace CountryTests {

class CountrySettings : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        for (const char *row :
             {"(1, 'Australia', 3081)", "(3, 'United States', 1033)", "(2, 'New Zealand', 5129)", "(4, 'Anywhere', 0)"})
            dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO Countries (CountryID, Name, LocaleID) VALUES ") +
                                   QLatin1String(row));
    }
    void TearDown() override
    {
        Units::UseMetricUnits = m_metric;
        Country::FreeCountryObject();
        TVekDataFixture::TearDown(); // pins the formats again
    }

private:
    bool m_metric = true;
};

} // namespace CountryTests
