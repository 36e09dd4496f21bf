#pragma once
// Monthly-basis station-years with chosen month totals, for the decile and rainfall tests.

#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Count station-years of the station from FirstYear on; Totals(i) gives the twelve month totals of the i-th (from 1).
inline void AddMonthlyYears(int GaugeID, int FirstYear, int Count,
                            const std::function<std::array<double, 12>(int Index)> &Totals)
{
    for (int i = 1; i <= Count; ++i) {
        QStringList values;
        for (double total : Totals(i))
            values << QString::number(total);
        dbUtil::ExecSQLOnAlias(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, "
                                              "AprTot, MayTot, JunTot, JulTot, AugTot, SepTot, OctTot, NovTot, DecTot) "
                                              "VALUES (1, %1, '%2', %3)")
                                   .arg(GaugeID)
                                   .arg(FirstYear + i - 1)
                                   .arg(values.join(QStringLiteral(", "))),
                               QStringLiteral("VekLocal"));
    }
}
