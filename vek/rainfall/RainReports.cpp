/*
 * Turns a station's stored day columns into Monday-to-Sunday totals. FillWeeklyRainfall empties
 * the work table, reads the monthly rows in date order and keeps one running week, which it writes
 * when a day of a later week turns up and once more at the end; MondayOf supplies the week starts.
 */
#include "vek/rainfall/RainReports.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace RainReports {

TDateTime MondayOf(TDateTime Date)
{
    // The floor drops the time of day. Monday goes back (2 + 5) % 7 = 0 days and Sunday (1 + 5) %
    // 7 = 6, so a Sunday closes its week.
    const double day = std::floor(Date);
    // DayOfWeek: 1 Sunday ... 7 Saturday; Monday is 2.
    return day - ((SysUtils::DayOfWeek(day) + 5) % 7);
}

int FillWeeklyRainfall(int GaugeID, const QString &Station, TDateTime From, TDateTime To)
{
    const QString work = dbUtil::CurrentWorkAlias;
    dbUtil::ExecBoundSQL(QStringLiteral("delete from dailyrain"), {}, work);
    const double from = std::floor(From), to = std::floor(To);
    // The query narrows by whole years only; the loop's date test applies From and To. The running
    // week relies on the order by year and month.
    std::unique_ptr<TovQuery> days = dbUtil::OpenBoundQuery(
        QStringLiteral("select * from daytotal where (gaugeid = :ID) and (int(Year) >= :First) and (int(Year) <= :Last) "
                       "order by gaugeid, year, month"),
        {{QStringLiteral("ID"), GaugeID},
         {QStringLiteral("First"), SysUtils::YearOf(from)},
         {QStringLiteral("Last"), SysUtils::YearOf(to)}});
    int weeks = 0;
    double weekStart = MondayOf(from), sum = 0;
    const auto insert = [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO dailyrain (gauge, thedate, rainfall) VALUES (:Gauge, :Date, :Rain)"),
                             {{QStringLiteral("Gauge"), Station},
                              {QStringLiteral("Date"), weekStart},
                              {QStringLiteral("Rain"), sum}},
                             work);
        ++weeks;
    };
    for (days->First(); !days->Eof(); days->Next()) {
        const int year = days->FieldByName(QStringLiteral("Year"))->AsString().trimmed().toInt();
        const int month = days->FieldByName(QStringLiteral("Month"))->AsInteger();
        for (int d = 1; d <= 31; ++d) {
            TDateTime date = 0;
            if (!SysUtils::TryEncodeDate(year, month, d, date) || date < from || date > to)
                continue;
            TField *f = days->FieldByName(QStringLiteral("Day%1").arg(d));
            const double value = f->IsNull() ? 0.0 : f->AsFloat();
            if (date > weekStart + 6) {
                insert();
                weekStart = MondayOf(date);
                sum = value;
            } else {
                sum += value;
            }
        }
    }
    // The last week is still open here. With no day in the span this writes the first week with a
    // total of 0, so the result is at least 1.
    insert();
    return weeks;
}

} // namespace RainReports
