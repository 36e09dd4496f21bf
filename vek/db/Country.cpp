#include "vek/db/Country.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaUnit.h"

#include <QLocale>

#include <utility>

namespace {

std::unique_ptr<TCountry> &TheCountry()
{
    static std::unique_ptr<TCountry> country;
    return country;
}

// Windows locale identifiers the program's countries use.
QLocale LocaleFor(int LocaleID)
{
    switch (LocaleID) {
    case 3081:
        return QLocale(QLocale::English, QLocale::Australia);
    case 5129:
        return QLocale(QLocale::English, QLocale::NewZealand);
    case 1033:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2057:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 7177:
        return QLocale(QLocale::English, QLocale::SouthAfrica);
    default:
        return QLocale::system();
    }
}

// A Qt date or time picture in the runtime's letters: months m, minutes n, the am/pm marker AMPM.
QString RuntimePicture(const QString &Qt, bool Time)
{
    QString out;
    for (qsizetype i = 0; i < Qt.size(); ++i) {
        const QChar c = Qt[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype end = Qt.indexOf(QLatin1Char('\''), i + 1);
            out += QLatin1Char('"') + Qt.mid(i + 1, (end < 0 ? Qt.size() : end) - i - 1) + QLatin1Char('"');
            i = end < 0 ? Qt.size() : end;
        } else if (!Time && c == QLatin1Char('M')) {
            out += QLatin1Char('m');
        } else if (Time && c == QLatin1Char('m')) {
            out += QLatin1Char('n');
        } else if (Time && (c == QLatin1Char('A') || c == QLatin1Char('a'))) {
            out += QStringLiteral("AMPM");
            if (i + 1 < Qt.size() && Qt[i + 1].toUpper() == QLatin1Char('P'))
                ++i;
        } else if (Time && c == QLatin1Char('t')) {
            // Time zones have no runtime letter.
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

QChar FirstSeparator(const QString &Picture, QChar Default)
{
    for (QChar c : Picture)
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('"'))
            return c;
    return Default;
}

// The locale's month and day names.
void FillNames(TFormatSettings &Settings, const QLocale &l)
{
    for (int m = 0; m < 12; ++m) {
        Settings.ShortMonthNames[size_t(m)] = l.monthName(m + 1, QLocale::ShortFormat);
        Settings.LongMonthNames[size_t(m)] = l.monthName(m + 1, QLocale::LongFormat);
    }
    // Index 0 is Sunday; Qt counts Monday as 1 and Sunday as 7.
    for (int d = 0; d < 7; ++d) {
        Settings.ShortDayNames[size_t(d)] = l.dayName(d == 0 ? 7 : d, QLocale::ShortFormat);
        Settings.LongDayNames[size_t(d)] = l.dayName(d == 0 ? 7 : d, QLocale::LongFormat);
    }
}

} // namespace

namespace Country {

QString CountriesSource()
{
    // The installation's queries alias; without one, the file the session gives the queries database.
    QString file = Global::GetAliasPath(Global::TVekAlias::VekQueries);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::QueriesAlias);
    return QStringLiteral("Countries IN ") + dbUtil::Quote(file);
}

TFormatSettings FormatSettingsForLocale(int LocaleID)
{
    return FormatSettingsFor(LocaleFor(LocaleID));
}

TFormatSettings FormatSettingsFor(const QLocale &l)
{
    TFormatSettings fs = TFormatSettings::Australian();
    // The date boxes read back only numbers: a short date that names its month (the C locale's "d MMM yyyy")
    // keeps the program's own.
    if (const QString date = RuntimePicture(l.dateFormat(QLocale::ShortFormat), false);
        !date.contains(QStringLiteral("mmm"), Qt::CaseInsensitive)) {
        fs.ShortDateFormat = date;
        fs.DateSeparator = FirstSeparator(fs.ShortDateFormat, QLatin1Char('/'));
    }
    fs.LongDateFormat = RuntimePicture(l.dateFormat(QLocale::LongFormat), false);
    fs.ShortTimeFormat = RuntimePicture(l.timeFormat(QLocale::ShortFormat), true);
    fs.LongTimeFormat = RuntimePicture(l.timeFormat(QLocale::LongFormat), true);
    fs.TimeSeparator = FirstSeparator(fs.LongTimeFormat, QLatin1Char(':'));
    fs.TimeAMString = l.amText();
    fs.TimePMString = l.pmText();
    fs.DecimalSeparator = l.decimalPoint().at(0);
    fs.ThousandSeparator = l.groupSeparator().isEmpty() ? QChar() : l.groupSeparator().at(0);
    // Locales have no list separator of their own here: a decimal comma takes the semicolon, as Windows does.
    fs.ListSeparator = fs.DecimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    // A locale without a currency of its own (the C locale's) keeps the program's: its symbol and patterns.
    if (l.currencySymbol(QLocale::CurrencySymbol).trimmed().isEmpty()) {
        FillNames(fs, l);
        return fs;
    }
    fs.CurrencyString = l.currencySymbol(QLocale::CurrencySymbol);
    // The currency patterns from how the locale writes 1 and -1.
    const QString one = l.toCurrencyString(1.0, fs.CurrencyString, 0);
    const QString minus = l.toCurrencyString(-1.0, fs.CurrencyString, 0);
    const QString generic[] = {QStringLiteral("$1"), QStringLiteral("1$"), QStringLiteral("$ 1"),
                               QStringLiteral("1 $")};
    for (int i = 0; i < 4; ++i)
        if (QString(generic[i]).replace(QLatin1Char('$'), fs.CurrencyString) ==
            QString(one).replace(QChar(0xA0), QLatin1Char(' ')))
            fs.CurrencyFormat = i;
    const char *const negative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    for (int i = 0; i < 16; ++i)
        if (QString::fromLatin1(negative[i]).replace(QLatin1Char('$'), fs.CurrencyString) ==
            QString(minus).replace(QChar(0xA0), QLatin1Char(' ')))
            fs.NegCurrFormat = i;
    fs.CurrencyDecimals = 2;
    FillNames(fs, l);
    return fs;
}

TCountry *CountryObject()
{
    return TheCountry().get();
}

TCountry *CreateCountryObject()
{
    const QString routine = QStringLiteral("Country.CreateCountryObject()");
    try {
        const int id = ConfigFiler::GetConfigInteger(4, QStringLiteral("Country"), -1);
        TheCountry() = std::make_unique<TCountry>(id);
        dbUtil::DebugLog(routine,
                         QStringLiteral("Country Object created and Country Code set to ") + QString::number(id));
    } catch (const std::exception &e) {
        TheCountry().reset();
        dbUtil::DebugLog(routine, QString::fromUtf8(e.what()));
        dbUtil::DebugLog(routine, QStringLiteral("Country object set to NIL"));
    }
    return TheCountry().get();
}

void FreeCountryObject()
{
    TheCountry().reset();
}

} // namespace Country

TCountry::TCountry(int CountryID)
{
    SetID(CountryID);
    Name = GetCountryName(CountryID);
}

void TCountry::SetID(int ID)
{
    const QString routine = QStringLiteral("Country.SetID()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    CountryID = ID;
    Units::UseMetricUnits = ID != 3;
    dbUtil::DebugLog(routine, QStringLiteral("Application UOM is ") +
                                  (Units::UseMetricUnits ? QStringLiteral("Metric") : QStringLiteral("Imperial")));
    dbUtil::DebugLog(routine, dbRecs::CreateGlobalAreaUnitObject()
                                  ? QStringLiteral("Global Area Unit created successfully")
                                  : QStringLiteral("Global Area Unit NOT created"));
    LocaleID = GetLocaleID(ID);
    SysUtils::FormatSettings() = Country::FormatSettingsForLocale(LocaleID);
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

QString TCountry::GetCountryName(int CountryID)
{
    return dbUtil::GetSQLString(
        QStringLiteral("SELECT [Name] FROM %1 WHERE CountryID = %2 ").arg(Country::CountriesSource()).arg(CountryID),
        QString(), dbUtil::CurrentDataAlias);
}

int TCountry::GetLocaleID(int CountryID)
{
    return dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT [LocaleID] FROM %1 WHERE CountryID = %2 ")
                                        .arg(Country::CountriesSource())
                                        .arg(CountryID),
                                    0);
}
