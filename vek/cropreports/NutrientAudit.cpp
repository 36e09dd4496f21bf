/*
 * Builds the audit's crosstab queries and reads a suffix back to learn what kind of run it
 * describes. BuildAuditRun strips the order from the query and returns the sort fields apart, so
 * that SortedSQL can put an order on later. TAuditRun has no mode flag, so the suffix format and
 * ReadSuffix must change together.
 */
#include "vek/cropreports/NutrientAudit.h"

#include "vek/db/dbUtil.h"

namespace NutrientAudit {

namespace {

QString Crosstab(const QString &View, bool Dated)
{
    // The same field list serves SELECT and GROUP BY, because a crosstab must group each row
    // heading it selects.
    QString heads = QStringLiteral("%1.Farm, %1.Pdk, %1.FarmID, %1.PdkID, %1.[Year], %1.Type").arg(View);
    QString order = QStringLiteral("%1.Farm, %1.Pdk, %1.[Year]").arg(View);
    if (Dated) {
        heads += QStringLiteral(", %1.THEDATE").arg(View);
        order += QStringLiteral(", %1.THEDATE").arg(View);
    }
    return QStringLiteral("TRANSFORM Sum(%1.Kilograms) AS SumOfKilograms SELECT %2 FROM %1 GROUP BY %2 ORDER BY %3 "
                          "PIVOT %1.NutrientID")
        .arg(View, heads, order);
}

} // namespace

QString SeasonsSQL()
{
    return Crosstab(QStringLiteral("NutrientAudit"), false);
}

QString DatesSQL()
{
    return Crosstab(QStringLiteral("NUTRIENTAUDITBYDATE"), true);
}

TAuditRun BuildAuditRun(bool TwoDates, TDateTime FromDate, TDateTime ToDate, const QString &SeasonSuffix)
{
    TAuditRun run;
    if (TwoDates) {
        run.SQL = DatesSQL();
        dbUtil::SetSQLTextSortOrder(run.SQL, QString(), QString());
        run.Suffix = QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                           {SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)});
        // Both end dates are included.
        dbUtil::InsertSQLWhere(run.SQL, QStringLiteral("thedate >= ") + dbUtil::DateToSQL(FromDate) +
                                            QStringLiteral(" and thedate <=") + dbUtil::DateToSQL(ToDate));
        run.SortFields = QStringLiteral("Farm;Pdk;Year;TheDate");
    } else {
        run.SQL = SeasonsSQL();
        dbUtil::SetSQLTextSortOrder(run.SQL, QString(), QString());
        run.Suffix = SeasonSuffix;
        run.SortFields = QStringLiteral("Farm;Pdk;Year");
    }
    return run;
}

TSuffixInfo ReadSuffix(const QString &Suffix)
{
    TSuffixInfo info;
    if (Suffix == QLatin1String("9999"))
        return info;
    info.Titled = true;
    // "2021" has four characters and reads as season 2021, while " Between 1/07/2020 and
    // 30/06/2021" is longer and means dates mode. A short text that is no positive number, such as
    // "0", is titled but sets neither flag.
    info.DatesMode = Suffix.trimmed().size() > 4;
    bool ok = false;
    const int season = Suffix.trimmed().toInt(&ok);
    info.SingleSeason = ok && season > 0 && !info.DatesMode;
    return info;
}

QString SortedSQL(const QString &SQL, const QString &SortFields)
{
    QString sql = SQL;
    dbUtil::SetSQLTextSortOrder(sql, SortFields, QString());
    return sql;
}

} // namespace NutrientAudit
