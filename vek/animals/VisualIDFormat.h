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
// The in-memory format, shared by the whole program.
TVIDFormat &Format();
// Whether the format has been read from the client's settings since the start or the last client switch.
bool Loaded();
// Reads the client's format and marks it loaded.
void LoadVIDFormat();
// Loads the format unless it is loaded.
void EnsureVIDFormat();
// Puts a whole format in memory as if it had been loaded (a screen's or a test's choices).
void UseFormat(const TVIDFormat &Value);
// Forgets that the format is loaded, so that its next use reads it again (a client switch).
void UnloadVIDFormat();
// Writes the in-memory format to the client's settings; nothing while it is not loaded, so defaults never
// overwrite a client's format that was never read.
void SaveVIDFormat();
bool GetEnforceVIDFormat();
void SetEnforceVIDFormat(bool Value);
// Whether new Visual IDs must follow the client's format: only in the enterprise editions and while the global
// setting is on.
bool IsVIDFormatEnforced();
// Reloads the format whenever the client switches (once per program; later calls do nothing).
void WatchClientSwitches();
} // namespace VIDFormat

namespace VisualIDFormat {

// A year of 1000 or more as it is; 80 or less is 2000 + year; 81 to 999 is 1900 + year.
int ExpandVIDYear(int Year);
// The expanded year in the format's year width: two digits for a width of 2 or less, four for more.
QString FormatVIDYear(int Year);
// A Visual ID by the in-memory format (loaded first when it is not): the parts in their positions, the separator
// between two parts; the prefix as given, the number padded with zeros to its width when leading zeros are on (a
// longer number kept whole). When two parts claim one position the year wins over the prefix, the prefix over the
// number.
QString ComposeVisualID(const QString &Prefix, int Year, int Number);
// Empty when all three are empty; else ComposeVisualID with the year and number read as integers (0 when not a
// number).
QString ComposeVisualIDFromTexts(const QString &Prefix, const QString &Year, const QString &Number);
// A text as an integer, 0 when it is not one.
int IntOrZero(const QString &Text);
// The parts read back by the in-memory format: each part takes its fixed width from where the last one ended
// (plus the separator), a part that is not a number reads as 0, and reading stops after the number. The year is
// returned as its digits stand.
void SplitVisualID(const QString &VisualID, QString &Prefix, int &Year, int &Number);

} // namespace VisualIDFormat
