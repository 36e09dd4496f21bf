// The country settings: measurement system, the locale's formats and the Countries rows read across databases.
#include "tests/support/TestSupport.h"
#include "tests/vek/db/CountryFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/ClientList.h"
#include "vek/db/Country.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

using CountryTests::CountrySettings;

// Constructing a TCountry does more than read a row: it also sets the global unit flag and format
// settings, which is why the fixture saves the flag and puts it back.
TEST_F(CountrySettings, CountryThreeIsImperialAndItsLocaleSetsTheFormats)
{
    // Tracing has to be on before the object is made, because the text checked below is written to
    // the debug log while the country is applied.
    dbUtil::DebugMode = true;
    TCountry us(3);
    EXPECT_FALSE(Units::UseMetricUnits);
    EXPECT_EQ(us.Name, QStringLiteral("United States"));
    EXPECT_EQ(us.LocaleID, 1033);
    EXPECT_TRUE(us.IsCountry(3));
    const TFormatSettings &fs = SysUtils::FormatSettings();
    // Format strings here write the month as a lower-case m, so the expected text is "m/d/yy", not
    // the "M/d/yy" that QLocale uses.
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("M/d/yy").replace(QLatin1Char('M'), QLatin1Char('m')));
    EXPECT_EQ(fs.DateSeparator, QLatin1Char('/'));
    EXPECT_EQ(fs.CurrencyString, QStringLiteral("$"));
    // Both name arrays count from zero, and the week begins with Sunday, whereas QLocale numbers
    // days from Monday as 1.
    EXPECT_EQ(fs.LongMonthNames[0], QStringLiteral("January"));
    EXPECT_EQ(fs.LongDayNames[0], QStringLiteral("Sunday"));
    const QString trace = QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName()));
    EXPECT_TRUE(trace.contains(QStringLiteral("Application UOM is Imperial"))) << trace.toStdString();

    // Back to Australia: metric, day first.
    us.SetID(1);
    // SetID on a live object must apply the units and formats again, not just load the other row.
    EXPECT_TRUE(Units::UseMetricUnits);
    EXPECT_TRUE(SysUtils::FormatSettings().ShortDateFormat.startsWith(QLatin1Char('d')));
    // "ddddd" stands for the short date format. 4 March 2026 begins "4/" with the day first and
    // would begin "3/" with the month first; comparing two characters leaves the rest of the
    // format open.
    EXPECT_EQ(SysUtils::FormatDateTime(QStringLiteral("ddddd"), SysUtils::EncodeDate(2026, 3, 4)).left(2),
              QStringLiteral("4/"));
}

TEST_F(CountrySettings, MissingCountriesAndTheStartUpObject)
{
    // No row has the ID -1, and the object is still made: metric units, an empty name and locale
    // 0.
    TCountry none(-1);
    EXPECT_TRUE(Units::UseMetricUnits);
    EXPECT_EQ(none.Name, QString());
    EXPECT_EQ(none.LocaleID, 0);
    // The static lookups need no object. A result of 0 from GetLocaleID does not prove that the
    // country is absent, since the fixture's row 4 stores 0 as its locale too.
    EXPECT_EQ(TCountry::GetCountryName(2), QStringLiteral("New Zealand"));
    EXPECT_EQ(TCountry::GetLocaleID(99), 0);
    EXPECT_TRUE(Country::CountriesSource().startsWith(QStringLiteral("Countries IN '")));

    // The start-up object follows the global setting, -1 without one.
    EXPECT_EQ(Country::CreateCountryObject(), nullptr) << "no settings store: creation fails and is traced";
}

TEST_F(CountrySettings, TheListSeparatorFollowsTheLocalesDecimalSeparator)
{
    // A decimal comma takes the semicolon, so that lists of numbers stay readable.
    const struct {
        int Country;
        QChar Decimal, List;
    } cases[] = {{3, u'.', u','}, {2, u'.', u','}};
    // Each pass builds a new object, and its constructor replaces the global formats read by the
    // two checks.
    for (const auto &c : cases) {
        TCountry country(c.Country);
        EXPECT_EQ(SysUtils::FormatSettings().DecimalSeparator, c.Decimal) << c.Country;
        EXPECT_EQ(SysUtils::FormatSettings().ListSeparator, c.List) << c.Country;
    }
    // This asks by locale number alone, so no Countries row is needed. With a decimal comma,
    // "1,5;2,5" is clearly two numbers, where "1,5,2,5" could be two or four.
    const TFormatSettings southAfrica = Country::FormatSettingsForLocale(7177);
    ASSERT_EQ(southAfrica.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(southAfrica.ListSeparator, QLatin1Char(';'));
}

// Whatever the machine's locale, a date the date boxes write is a date they read back: a locale whose short date
// names the month (the C locale's) keeps the program's numeric one.
TEST(CountryFormats, ShortDatesReadBackInEveryLocale)
{
    // The copy is declared before the guard that refers to it, so it outlives the guard. The guard
    // also runs when an ASSERT leaves the test early, which keeps a changed format from reaching
    // later tests.
    const TFormatSettings saved = SysUtils::FormatSettings();
    const auto restore = qScopeGuard([&] { SysUtils::FormatSettings() = saved; });
    const struct {
        QLocale Locale;
        const char *Written;
    } cases[] = {{QLocale::c(), "28/12/2026"},
                 {QLocale(QLocale::English, QLocale::UnitedStates), "12/28/26"},
                 {QLocale(QLocale::German, QLocale::Germany), "28.12.26"},
                 {QLocale(QLocale::English, QLocale::Australia), "28/12/26"}};
    for (const auto &c : cases) {
        SysUtils::FormatSettings() = Country::FormatSettingsFor(c.Locale);
        // A day above 12 cannot be taken for a month, so a swapped day and month cannot pass
        // unnoticed.
        const TDateTime day = SysUtils::EncodeDate(2026, 12, 28);
        const QString written = SysUtils::DateToStr(day);
        EXPECT_EQ(written, QString::fromLatin1(c.Written)) << c.Locale.name().toStdString();
        TDateTime read = 0;
        ASSERT_TRUE(SysUtils::TryStrToDate(written, read)) << written.toStdString();
        // Three of the texts carry only "26" as the year, so equality also shows that the reader
        // puts it back in 2026.
        EXPECT_EQ(read, day) << written.toStdString();
    }
}

// Money carries its symbol and two decimals whatever the machine's locale: one without a currency of its own (the
// C locale's) keeps the program's dollar, so the captions built from it read "Total $" and "$ / Hd".
TEST(CountryFormats, MoneyCarriesItsSymbolInEveryLocale)
{
    const TFormatSettings saved = SysUtils::FormatSettings();
    const auto restore = qScopeGuard([&] { SysUtils::FormatSettings() = saved; });
    const struct {
        QLocale Locale;
        const char *Money, *Negative, *Total;
    } cases[] = {{QLocale::c(), "$1,200.00", "-$6.50", "Total $"},
                 {QLocale(QLocale::English, QLocale::UnitedStates), "$1,200.00", nullptr, "Total $"},
                 {QLocale(QLocale::English, QLocale::Australia), "$1,200.00", nullptr, "Total $"}};
    for (const auto &c : cases) {
        SysUtils::FormatSettings() = Country::FormatSettingsFor(c.Locale);
        const std::string name = c.Locale.name().toStdString();
        EXPECT_EQ(SysUtils::Format(QStringLiteral("%m"), {1200.0}), QString::fromUtf8(c.Money)) << name;
        // A null Negative means that the locale's negative layout is not pinned. Without this
        // check the null would turn into an empty string and the comparison would fail.
        if (c.Negative) {
            EXPECT_EQ(SysUtils::Format(QStringLiteral("%m"), {-6.5}), QString::fromUtf8(c.Negative)) << name;
        }
        EXPECT_EQ(Global::GetTotalCurrencyCaption(), QString::fromUtf8(c.Total)) << name;
        // The money text goes in as an argument, never as a format string, so its symbol and comma
        // must come through two further Format calls unchanged.
        EXPECT_EQ(SysUtils::Format(QStringLiteral("%d at %s"),
                                   {100, SysUtils::Format(QStringLiteral("%s per Head"),
                                                          {SysUtils::Format(QStringLiteral("%m"), {1200.0})})}),
                  QStringLiteral("100 at $1,200.00 per Head"))
            << name;
    }
    // A locale's own currency is kept.
    SysUtils::FormatSettings() = Country::FormatSettingsFor(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SysUtils::FormatSettings().CurrencyString, QStringLiteral("\u20AC"));
}

TEST(ClientList, AddressLineAndDuplicates)
{
    TClientInfo info;
    info.PostCode = QStringLiteral("2650");
    info.State = QStringLiteral("NSW");
    // The postcode comes before the state, and an empty Address1 still leaves the space that would
    // have followed it.
    EXPECT_EQ(ClientList::ClientAddressLine(info), QStringLiteral(" 2650 NSW"));
    info.Address1 = QStringLiteral("1 Main Rd");
    EXPECT_EQ(ClientList::ClientAddressLine(info), QStringLiteral("1 Main Rd 2650 NSW"));

    TClientList list;
    auto entry = std::make_unique<TClientInfo>(info);
    entry->Name = QStringLiteral("Home");
    list.Add(std::move(entry));
    // The copy is taken while the list still has the entry. It has its own owner, so its fields
    // must remain readable after Clear.
    std::unique_ptr<TClientInfo> kept = ClientList::DuplicateClientInfo(*list.GetItem(0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(kept->Name, QStringLiteral("Home"));
    EXPECT_EQ(kept->PostCode, QStringLiteral("2650"));
}
