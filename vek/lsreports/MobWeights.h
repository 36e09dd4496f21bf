#pragma once
// The mob weight reports: the entries of the "Mob Weight History Reports" selector and their stories; the window of
// the monthly weights (the months ending with a month of a year), the cell a month prints in, a mob's line of
// monthly average weights with its gain and daily gain; the weight bands' statement and band headings.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <array>

namespace MobWeights {

enum TEntry : int { weMonthly, weBands, kEntryCount };

QString EntryCaption(int Entry);
QString Story(int Entry);

// Months months ending with EndMonth of Year: the first month and its year, the first and last days.
struct TWindow {
    int StartMonth = 1, StartYear = 2000;
    TDateTime StartDate = 0, EndDate = 0;
};
TWindow Window(int Year, int Months, int EndMonth);
// "<caption> for <n> month period to the end of <long month> <year>".
QString MonthlyTitle(const QString &Caption, int Year, int Months, int EndMonth);
// The cell (1 for the window's first month) that month Month prints in.
int CellOf(int Month, int Months, int EndMonth);

// One mob's line: the average weight of each cell (0 blank), the gain from the first weighed month to the last, the
// daily gain over the days weighed.
struct TMobLine {
    bool Weighed = false;
    std::array<double, 12> Cells{};
    double Gain = 0, DailyGain = 0;
    int Days = 0;
};
TMobLine MobLine(int MobID, int Year, int Months, int EndMonth);

// The stocking rows weighed between the bound :lo and :hi with their band Int(BodyWgt / :span) + 1, by band,
// category and sub-category.
QString WeightBandSQL();
// " : <low> - <high>" of a band of the width.
QString BandRange(int Band, int Width);

} // namespace MobWeights
