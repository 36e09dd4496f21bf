#pragma once
// The parts of a Visual ID (tag, year, number) and the per-client format that composes and splits them.

#include <QString>

// The default visual-ID format (per client) and whether new visual IDs must follow it (global).
namespace VIDFormat {
struct TVIDFormat {
    bool IncYear = true, IncTag = true;
    int TagDigits = 5, YearDigits = 4, NumDigits = 4;
    int YearOrder = 0, TagOrder = 1, NumberOrder = 2;
    bool LeadingZeros = true;
    QString Separator;
};
// The in-memory format.
TVIDFormat &Format();
void LoadVIDFormat();
void SaveVIDFormat();
bool GetEnforceVIDFormat();
void SetEnforceVIDFormat(bool Value);
} // namespace VIDFormat

namespace VisualIDFormat {

// A year of 1000 or more as it is; 80 or less is 2000 + year; 81 to 999 is 1900 + year.
int ExpandVIDYear(int Year);
// The parts read back by the in-memory format: each part takes its fixed width from where the last one ended
// (plus the separator), a part that is not a number reads as 0, and reading stops after the number. The year is
// returned as its digits stand.
void SplitVisualID(const QString &VisualID, QString &Prefix, int &Year, int &Number);

} // namespace VisualIDFormat
