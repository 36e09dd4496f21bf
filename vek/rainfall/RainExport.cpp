/*
 * Turns a station's stored monthly and daily rows into text lines and writes them as one file. The
 * file name picks the form, RainfallFileLines reads both tables and collects every line in memory,
 * and WriteRainfallFile then encodes and stores the text. Each station-year goes out either as
 * daily lines or as twelve monthly ones, decided while its daily rows are walked.
 */
#include "vek/rainfall/RainExport.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainfallTotals.h"

#include <memory>

namespace RainExport {

namespace {

QString TwoDigits(int Number)
{
    return Number < 10 ? QLatin1Char('0') + QString::number(Number) : QString::number(Number);
}

double Stored(TField *Field)
{
    return Field->IsNull() ? 0.0 : Field->AsFloat();
}

// The LST form is positional: counted from 0, the year starts at 10, the month at 15, the day at
// 18 and the value at 25, which is where ParseLSTLine looks. Changing a literal's length here
// breaks the reading back.
QString DailyLine(bool LST, const QString &Year, int Month, int Day, double Value)
{
    if (!LST)
        return SysUtils::Format(QStringLiteral("%s%s%s,%6.2f"), {Year, TwoDigits(Month), TwoDigits(Day), Value});
    return QStringLiteral("dr DAYTOT ") + Year + QLatin1Char(' ') + TwoDigits(Month) + QLatin1Char(' ') +
           TwoDigits(Day) + QStringLiteral(" 0 0 ") + SysUtils::Format(QStringLiteral("%6.2f"), {Value}) +
           QStringLiteral("  1  1  1  0#");
}

// Day "00" marks a month's total for the import. The value again starts at 25 and the wet days at
// 32, both counted from 0.
QString MonthlyLine(bool LST, const QString &Year, int Month, double Total, double Wets)
{
    if (!LST)
        return SysUtils::Format(QStringLiteral("%s%s%s,%6.2f"), {Year, TwoDigits(Month), QStringLiteral("00"), Total});
    return QStringLiteral("dr MONTOT ") + Year + QLatin1Char(' ') + TwoDigits(Month) + QStringLiteral(" 00 0 0 ") +
           SysUtils::Format(QStringLiteral("%6.1f"), {Total}) + QLatin1Char(' ') +
           SysUtils::Format(QStringLiteral("%2d"), {qRound(Wets)}) + QStringLiteral("  1  1  0#");
}

} // namespace

bool IsLSTFileName(const QString &FileName)
{
    return FileName.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive);
}

QStringList RainfallFileLines(int GaugeID, bool LST)
{
    const dbUtil::TBoundValues id{{QStringLiteral("GaugeID"), GaugeID}};
    std::unique_ptr<TovQuery> months = dbUtil::OpenBoundQuery(
        QStringLiteral("Select year, jantot, febtot, martot, aprtot, maytot, juntot, jultot, augtot, septot, octtot, "
                       "novtot, dectot,  janwet, febwet, marwet, aprwet, maywet, junwet, julwet, augwet, sepwet, "
                       "octwet, novwet, decwet  from monthtot where GaugeID = :GaugeID order by year"),
        id);
    std::unique_ptr<TovQuery> days = dbUtil::OpenBoundQuery(
        QStringLiteral("select * from daytotal where GaugeID = :GaugeID order by Year, Month"), id);
    QStringList lines;
    for (months->First(); !months->Eof(); months->Next()) {
        const QString year = months->Field(0)->AsString();
        bool daily = false;
        // The daily rows are walked again for each station-year. They come in month order, so the
        // year's first row decides: January turns daily lines on, a later month ends the walk and
        // leaves the year to the monthly lines.
        for (days->First(); !days->Eof(); days->Next()) {
            if (days->FieldByName(QStringLiteral("Year"))->AsString() != year)
                continue;
            daily = daily || days->FieldByName(QStringLiteral("Month"))->AsInteger() == 1;
            if (!daily)
                break;
            const int month = days->FieldByName(QStringLiteral("Month"))->AsInteger();
            int day = 0;
            for (int i = 0; i < days->FieldCount(); ++i)
                if (Rainfall::IsDayField(days->Field(i)->FieldName()))
                    lines << DailyLine(LST, year, month, ++day, Stored(days->Field(i)));
        }
        if (daily)
            continue;
        // Field 0 is the year, 1 to 12 the totals and 13 to 24 the wet days, so March takes fields
        // 3 and 15.
        for (int m = 1; m <= 12; ++m)
            lines << MonthlyLine(LST, year, m, Stored(months->Field(m)), Stored(months->Field(12 + m)));
    }
    return lines;
}

void WriteRainfallFile(const QString &FileName, const QStringList &Lines)
{
    QString text;
    for (const QString &line : Lines)
        text += line + QStringLiteral("\r\n");
    TextFiles::WriteFileWhole(FileName, Win1252::Encode(text));
}

void ExportRainfallFile(int GaugeID, const QString &FileName)
{
    WriteRainfallFile(FileName, RainfallFileLines(GaugeID, IsLSTFileName(FileName)));
}

} // namespace RainExport
