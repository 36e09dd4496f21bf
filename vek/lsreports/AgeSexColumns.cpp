/*
 * Fixes which years the age-sex table covers and adds up its counters; Headings and ColumnOf each
 * derive the window from CurrentYear, so a change to one must be made in the other.
 */
#include "vek/lsreports/AgeSexColumns.h"

#include <numeric>

namespace AgeSexColumns {

QStringList Headings(int CurrentYear)
{
    QStringList h{QStringLiteral("Mixed")};
    for (int y = CurrentYear - 8; y <= CurrentYear + 1; ++y)
        h << QString::number(y);
    return h;
}

int ColumnOf(const QString &FieldName, int CurrentYear)
{
    if (FieldName.compare(QLatin1String("Mixed"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int year = FieldName.trimmed().toInt(&ok);
    if (!ok || year <= 0)
        return -1;
    if (year < CurrentYear - 8)
        return 0;
    // With CurrentYear 2024 the window starts at 2016, so 2016 gives 1, 2024 gives 9 and 2025
    // gives 10.
    if (year <= CurrentYear + 1)
        return year - (CurrentYear - 8) + 1;
    return -1;
}

int Total(const TCounters &Counters)
{
    return std::accumulate(Counters.begin(), Counters.end(), 0);
}

void Add(TCounters &Into, const TCounters &From)
{
    for (int i = 0; i < kColumns; ++i)
        Into[size_t(i)] += From[size_t(i)];
}

} // namespace AgeSexColumns
