/*
 * Turns a span index into a season range, a report title and an Access crosstab query. The
 * functions share no state: the caller takes the last season from EndSeason and binds it with the
 * start season to the query's two parameters.
 */
#include "vek/reports/CropRotations.h"

namespace CropRotations {

int SeasonCount(int Span)
{
    switch (Span) {
    case spThree:
        return 3;
    case spTen:
        return 10;
    // spFive lands here along with unknown indexes; Caption falls back to "Five" in the same way,
    // so title and range agree.
    default:
        return 5;
    }
}

int EndSeason(int Start, int Span)
{
    // The start season counts too: three seasons from 2020 end in 2022.
    return Start + SeasonCount(Span) - 1;
}

QString Caption(int Span, const QString &StartText)
{
    const char *what = Span == spThree ? "Three" : Span == spTen ? "Ten" : "Five";
    return QStringLiteral("%1 Year Crop Rotation Report starting : %2").arg(QLatin1String(what), StartText);
}

QString CrosstabSQL(int Span, bool Concise)
{
    // The cell is worked out for a paddock's season without rows too, its aggregates (the count included) Null
    // there, so the empty group's text is decided inside the cell on the count taken as 0.
    const QString noCrop = Concise ? QStringLiteral("'No Crop'") : QStringLiteral("' '");
    // A yield of 120 from an area of 50 reads like "Whe/Mace [2.4]"; a zero yield gets its fixed
    // text. With several rows in a cell, Max keeps the text that sorts last and the suffix marks
    // the concise cell with "*". The ten-season cell has only the crop name, with no such mark.
    const QString crop =
        Span == spTen
            ? QStringLiteral("Max(Left(CropNames.CropName, 10))")
            : QStringLiteral("Max(Left(CropNames.CropName, 3) & '/' & Left(CropVarieties.Variety, 15) & "
                             "IIf(CropStats.TotYield = 0, ' [0.0]', ' [' & Format(CropStats.TotYield / "
                             "CropStats.Area, '#0.0') & ']')) & IIf(Count(CropStats.CropCode) > 1, '%1', '')")
                  .arg(Concise ? QStringLiteral("*") : QStringLiteral(" "));
    const QString rows = Concise ? QStringLiteral("PaddockList.Farm, PaddockList.Pdk")
                                 : QStringLiteral("PaddockList.Farm, PaddockList.Pdk, CropStats.CropCode");
    const QString heads = Concise ? QStringLiteral("PaddockList.Farm, PaddockList.Pdk AS Paddock")
                                  : QStringLiteral("PaddockList.Farm, PaddockList.Pdk AS Paddock, CropStats.CropCode");
    // The four texts go in with one arg() call, so nothing inside an inserted piece is taken for a
    // placeholder. A paddock without a CropStats row in the range gets no line, since the inner
    // join and the WHERE leave nothing to group.
    return QStringLiteral("TRANSFORM IIf(Nz(Count(CropStats.CropCode), 0) = 0, %1, %2) AS Crops "
                          "SELECT %3 "
                          "FROM ((CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) "
                          "LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) "
                          "LEFT JOIN CropVarieties ON (CropStats.CropID = CropVarieties.CropID) AND "
                          "(CropStats.VarietyID = CropVarieties.VarietyID) "
                          "WHERE (CropStats.[Year] >= :AStart) AND (CropStats.[Year] <= :AEnd) "
                          "GROUP BY %4 "
                          "ORDER BY PaddockList.Farm, PaddockList.Pdk "
                          "PIVOT CropStats.[Year]")
        .arg(noCrop, crop, heads, rows);
}

} // namespace CropRotations
