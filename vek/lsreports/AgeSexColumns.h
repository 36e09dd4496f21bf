#pragma once
// The columns of the age-sex-category table: "Mixed", then the ten years from eight before the current year to the
// one after it, and a total. The crosstab names its columns by the years born ("Mixed" for mixed ages); a year
// before the first column's counts as mixed, a year after the last is not counted.

#include <QString>
#include <QStringList>

#include <array>

namespace AgeSexColumns {

constexpr int kColumns = 11;
using TCounters = std::array<int, kColumns>;

// "Mixed", CurrentYear - 8, ..., CurrentYear + 1.
QStringList Headings(int CurrentYear);
// The column a crosstab field counts in: 0 for "Mixed" and for a whole-number year above 0 before CurrentYear - 8,
// 1 to 10 for the years of the headings, -1 for any other field.
int ColumnOf(const QString &FieldName, int CurrentYear);
int Total(const TCounters &Counters);
void Add(TCounters &Into, const TCounters &From);

} // namespace AgeSexColumns
