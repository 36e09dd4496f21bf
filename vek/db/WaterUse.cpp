/*
 * Works out the water available to a crop and the yield that rainfall could support, from monthly
 * gauge totals, irrigation records and the formula settings. The crop functions take a data row
 * positioned by the caller and run their own queries from its fields. The two yield functions
 * share one formula, one reading its rain from the table and the other receiving the totals.
 */
#include "vek/db/WaterUse.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace WaterUse {

namespace {

// In calendar order, since month m is read as entry m - 1; the names also serve as the column list
// of the rainfall query.
const char *const MonthTotals[] = {"Jantot", "Febtot", "Martot", "Aprtot", "Maytot", "Juntot",
                                   "Jultot", "Augtot", "Septot", "Octtot", "Novtot", "DecTot"};

double Setting(const char *Field, double Default)
{
    QVariant value;
    Formulae::GetFormulaeValue(QLatin1String(Field), Default, QString(), value);
    return value.isNull() ? Default : value.toDouble();
}

// A column absent from the row counts as 0, just like a null, so callers can pass rows from
// differing queries.
double FieldValue(TDataSet *Row, const QString &Name)
{
    TField *field = Row->FindField(Name);
    return field && !field->IsNull() ? field->AsFloat() : 0.0;
}

} // namespace

// Soil moisture plus the weighted rain of the twelve months ending with CropEndMonth, less the
// run-off loss.
double CalcCropSeasonRainfall(TDataSet *Row)
{
    if (!Row || Row->IsEmpty())
        return 0;
    const int endMonth = int(FieldValue(Row, QStringLiteral("CropEndMonth")));
    int year = SysUtils::StrToIntDef(Row->FieldByName(QStringLiteral("Year"))->AsString().trimmed(), 0);
    // A harvest date takes precedence over the Year field. Where harvest falls in the calendar
    // year after the end month, the year steps back: harvest in January 2012 with end month 12
    // gives 2011.
    if (TField *harvest = Row->FindField(QStringLiteral("MaxOfTheDate")); harvest && !harvest->IsNull()) {
        quint16 y = 0, m = 0, d = 0;
        SysUtils::DecodeDate(harvest->AsDateTime(), y, m, d);
        year = y;
        if (std::abs(endMonth - int(m)) > 6)
            --year;
    }
    double result = FieldValue(Row, QStringLiteral("SoilMoisture"));
    // An end month of 4 in 2011 needs May to December 2010 and January to April 2011, so the
    // window opens in 2010. End month 12 fits within one year.
    const int firstYear = endMonth == 12 ? year : year - 1;
    QStringList months;
    for (const char *m : MonthTotals)
        months << QLatin1String(m);
    std::unique_ptr<TovQuery> rain = dbUtil::OpenQuery(
        QStringLiteral("SELECT ClientID, [Year], %1 FROM MonthTot WHERE GaugeID = %2 AND ([Year] >= %3 AND [Year] <= "
                       "%4) ORDER BY [Year]")
            .arg(months.join(QStringLiteral(", ")))
            .arg(int(FieldValue(Row, QStringLiteral("GaugeID"))))
            .arg(dbUtil::Quote(QString::number(firstYear)), dbUtil::Quote(QString::number(firstYear + 1))),
        dbUtil::ooReRaise);
    // With no rain recorded, the soil moisture is returned as it is, without the run-off
    // deduction.
    if (rain->IsEmpty())
        return result;
    // Reads whichever rain row is current, so the cursor must be on the right year. For May, 40
    // with PercRain05 at 50 adds 20.
    const auto weighted = [&rain, Row](int Month) {
        return rain->FieldByName(QLatin1String(MonthTotals[Month - 1]))->AsFloat() *
               FieldValue(Row, QStringLiteral("PercRain%1").arg(Month, 2, 10, QLatin1Char('0'))) / 100.0;
    };
    rain->First();
    // If the earlier year has no row, the first row is already the later year; it must then be
    // used for the later months without moving on.
    const bool firstRowOfWindow = rain->FieldByName(QStringLiteral("Year"))->AsString().trimmed() ==
                                  QString::number(firstYear);
    if (endMonth >= 1 && endMonth <= 11) {
        if (firstRowOfWindow) {
            for (int m = endMonth + 1; m <= 12; ++m)
                result += weighted(m);
            rain->Next();
        }
        if (!rain->Eof())
            for (int m = 1; m <= endMonth; ++m)
                result += weighted(m);
    } else if (endMonth == 12 && firstRowOfWindow) {
        for (int m = 1; m <= 12; ++m)
            result += weighted(m);
    }
    return result - FieldValue(Row, QStringLiteral("LossToRunOff"));
}

// Adds up AppRate for the row's paddock, year and crop, also counting records whose crop code is
// "#" or "@". The WHERE is appended, so the IrriRainQry text must not end in a clause of its own.
double SumIrrigationForCrop(TDataSet *Row)
{
    const auto text = [Row](const char *Name) {
        return dbUtil::QuoteSQLString(Row->FieldByName(QLatin1String(Name))->AsString());
    };
    std::unique_ptr<TovQuery> irrigation = dbUtil::OpenQuery(
        BrowseQueries::BrowseSQL(QStringLiteral("IrriRainQry")) +
            QStringLiteral(" WHERE [Paddocklist].[Farm] = %1 AND [PaddockList].[Pdk]=%2 AND [IrriRecs].[Year]=%3 AND "
                           "[IrriRecs].[CropCode] IN (%4,%5,%6)")
                .arg(text("Farm"), text("Pdk"), text("Year"), text("CropCode"), dbUtil::Quote(QStringLiteral("#")),
                     dbUtil::Quote(QStringLiteral("@"))),
        dbUtil::ooReRaise);
    double sum = 0;
    for (irrigation->First(); !irrigation->Eof(); irrigation->Next())
        sum += irrigation->FieldByName(QStringLiteral("AppRate"))->AsFloat();
    return sum;
}

double PotentialYieldForGaugeYear(const QString &Year, int GaugeID)
{
    const double potYield = Setting("PotYield", 15), runOff = Setting("RunOff", 110), summerShare = Setting("SummerRn", 30);
    // Capped at 6 because the query selects six month columns and the seventh field is GSR. With
    // 4, January to April are summed; 0 or less adds nothing.
    const int summerMonths = std::min(int(Setting("gsrstart", 4)), 6);
    std::unique_ptr<TovQuery> rain = dbUtil::OpenQuery(
        QStringLiteral("SELECT JanTot, FebTot, MarTot, AprTot, MayTot, JunTot, GSR FROM Monthtot WHERE [year] = %1 AND "
                       "GaugeID = %2")
            .arg(dbUtil::Quote(Year), QString::number(GaugeID)),
        dbUtil::ooReRaise);
    if (rain->IsEmpty())
        return 0;
    double summer = 0;
    for (int m = 0; m < summerMonths; ++m)
        summer += std::round(rain->Field(m)->AsFloat());
    double result = 0;
    // With the default settings, GSR 300 and summer rain 100 give (300 + 30 - 110) x 15 x 0.001 =
    // 3.3. A negative outcome is returned as 0.
    if (potYield > 0)
        result = (rain->FieldByName(QStringLiteral("GSR"))->AsFloat() + summer * summerShare * 0.01 - runOff) * potYield *
                 0.001;
    return result > 0 ? result : 0;
}

// Unlike the gauge version, the result is not held at zero: with the defaults, GSR 50 and no
// summer rain give -0.9.
double PotentialYield(int GSR, int SummerRain)
{
    return (SummerRain * Setting("SummerRn", 30) * 0.01 + GSR - Setting("RunOff", 110)) * Setting("PotYield", 15) *
           0.001;
}

} // namespace WaterUse
