/*
 * Supports irrigation planning from soil moisture readings: it groups readings for display,
 * prepares dates and shoot lengths, and predicts when the next irrigation is due. The prediction
 * draws a straight line through the tension of an earlier date and that of the given reading, and
 * follows it to the threshold. When the input does not allow this, the prediction comes back as
 * constructed, without days or date.
 */
#include "vek/vineyard/IrrigationScheduling.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/MeradoIrrigation.h"

#include <cmath>
#include <memory>

using namespace SysUtils;

namespace IrrigationScheduling {

QList<TReadingGroup> ReadingGroups(int Order)
{
    QString order;
    if (Order == soByYear)
        order = QStringLiteral("ORDER BY SoilMoistureRecs.[Year] Desc,PdkStats.Pdk");
    else if (Order == soByPaddock)
        order = QStringLiteral("ORDER BY PdkStats.Pdk,SoilMoistureRecs.[Year] Desc");
    else
        throw Exception(QStringLiteral("Unknown Order by type"));
    // Grouping without any aggregate gives each paddock and season once, however many readings
    // they have.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT PdkStats.Pdk, SoilMoistureRecs.PdkID, SoilMoistureRecs.[Year] FROM SoilMoistureRecs "
                       "INNER JOIN PdkStats ON SoilMoistureRecs.PdkId = PdkStats.PdkID Group By PdkStats.Pdk, "
                       "SoilMoistureRecs.PdkID, SoilMoistureRecs.[Year] ") +
            order,
        dbUtil::ooReRaise);
    QList<TReadingGroup> groups;
    for (; !rows->Eof(); rows->Next())
        groups << TReadingGroup{rows->Fields()[0]->AsString(), rows->Fields()[1]->AsInteger(),
                                rows->Fields()[2]->AsString()};
    return groups;
}

int NodeKey(int PdkID, const QString &Season)
{
    return PdkID + Season.trimmed().toInt();
}

// Lengths of 0 or less count as not measured and do not lower the average: 10, 0, 10 and 11 give
// 31 / 3, returned as 10.33. The trip through text does the rounding to two decimals.
double AverageShootLength(const QList<double> &Lengths)
{
    double sum = 0;
    int count = 0;
    for (double length : Lengths)
        if (length > 0) {
            sum += length;
            ++count;
        }
    return StrToFloat(FormatFloat(QStringLiteral("#########0.##"), Global::SafeDivide(sum, count)));
}

TDateTime MoveDateToSeason(TDateTime Date, int Season, TDateTime Today)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Date > 0 ? Date : Today, year, month, day);
    // EncodeDate would be given an impossible date otherwise: 29 February 2024 moved to 2023
    // becomes 28 February.
    if (month == 2 && day == 29 && !IsLeapYear(Season))
        day = 28;
    return EncodeDate(Season, month, day);
}

bool StageOffered(int StageNumber)
{
    // Numbers of 0 or less are offered without asking the model about the stage.
    return StageNumber <= 0 || !MeradoWeatherAndModels::StageHasNoIrrigationAdvice(StageNumber);
}

QString AppearanceHint(int Index)
{
    static const char *const kHints[] = {
        "Shoot tip leaves light and bright green.\nOther leaves dull green.\nTendrils NOT wilting at midday.",
        "Shoot tip leaves light and bright green.\nOther leaves dull green.\nTendrils wilting at midday.",
        "Shoot growth stopped.\nAll leaves (including shoot tip leaves) dull green.",
        "Shoot tips dead.",
        "Tendrils dead and some missing.",
        "Exposed basal leaves yellow.",
        "Exposed basal leaves missing.",
    };
    return Index >= 0 && Index <= 6 ? QLatin1String(kHints[Index]) : QString();
}

TPrediction PredictNextIrrigation(const QString &Threshold, const TReading &Reading)
{
    TPrediction result;
    bool ok = false;
    const int threshold = Threshold.trimmed().toInt(&ok);
    if (Threshold.trimmed().isEmpty() || !ok || threshold <= 0)
        return result;
    // The index counts from 0 and the fields from 1, so index 0 reads TensionAtDepth1; an index
    // outside 0 to 2 gives no prediction.
    const int depth = Reading.TensionUsedIndex + 1;
    if (depth < 1 || depth > 3)
        return result;
    const QString field = QStringLiteral("TensionAtDepth%1").arg(depth);
    // The block's own readings: the same paddock, season and crop.
    const QString block = Global::GetPdkYearCropWhereClause(Reading.PdkID, Reading.Year, Reading.CropCode, false);
    const double d1 = std::floor(Reading.TheDate);
    // Takes the latest reading date other than this one. If that date is later than the reading,
    // the check on d0 and d1 below ends the prediction.
    const double d0 = dbUtil::GetSQLFloat(QStringLiteral("SELECT Max(TheDate) FROM SoilMoistureRecs WHERE") + block +
                                              QStringLiteral(" AND (TheDate <> ") + dbUtil::DateToSQL(d1) +
                                              QLatin1Char(')'),
                                          QString(), -1);
    if (d0 <= 0)
        return result;
    const double t0 = dbUtil::GetSQLFloat(QStringLiteral("SELECT Max(%1) FROM SoilMoistureRecs WHERE").arg(field) + block +
                                              QStringLiteral(" AND (TheDate = ") + dbUtil::DateToSQL(d0) +
                                              QLatin1Char(')'),
                                          QString(), 0);
    const double t1 = Reading.Tension;
    // Only a rising tension over a positive time gives a usable line; this also keeps the rate
    // above 0 for the division below.
    if (!(t0 > 0 && t0 < t1 && d0 < d1))
        return result;
    // With tension 20 on day 100, 40 on day 110 and a threshold of 60, the rate is 2 a day and (60
    // - 40) / 2 gives 10 days, so day 120.
    const double rate = (t1 - t0) / (d1 - d0);
    const double days = Global::SafeDivide(threshold - t1, rate);
    // Negative days mean the threshold is already passed. A reading exactly on it gives 0 days and
    // the reading's own date.
    if (days < 0 || days >= 1000)
        return result;
    const int n = int(std::nearbyint(days));
    result.Days = QString::number(n) + QLatin1Char(' ') + QStringLiteral("Days").toLower();
    result.Date = FormatDateTime(QStringLiteral("ddd. d mmm yyyy"), d1 + n);
    return result;
}

} // namespace IrrigationScheduling
