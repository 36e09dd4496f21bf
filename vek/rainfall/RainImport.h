#pragma once
// Rainfall text files read into a station's DayTotal and MonthTot rows: the program's own LST file (fixed
// columns, 1-based positions of the line as stored), the Rainman SIM file, the generic CSV file and the Bureau of
// Meteorology's monthly CSV ("One month per line"). Values are read with the regional decimal separator and stored
// without unit conversion.

#include <QString>
#include <QStringList>

namespace RainImport {

enum class TFormat { LST, SIM, CSV, BOM };

// One accepted line. A no-day line carries a month's total (WetDays from the LST wet-day field, else 0).
struct TParsedLine {
    QString Year;
    int Month = 1;
    int Day = 0;
    double Value = 0;
    bool NoDay = false;
    int WetDays = 0;
    // False when the value's text is there but no number (the value then reads as 0).
    bool ValueIsNumber = true;
};

// False for a line that is skipped (too short, no valid year). A month field that is not a number raises
// EConvertError. Column9 reads the LST file's alternative layout.
bool ParseLSTLine(const QString &Line, bool Column9, TParsedLine &Parsed);
// SIM and generic CSV lines (Format SIM or CSV).
bool ParseSIMOrCSVLine(const QString &Line, TFormat Format, TParsedLine &Parsed);
bool ParseBOMLine(const QString &Line, TParsedLine &Parsed);

// The BOM header test: at least six fields, fields 2 to 5 naming the station number, year, month and monthly
// precipitation (any case).
bool IsBOMHeader(const QString &Line);
// The message shown when the header fails that test.
QString BOMHeaderProblem();

// A file as the import reads it.
struct TRainFile {
    QStringList Lines;
    TFormat Format = TFormat::LST;
    bool Column9 = false;
    bool Parse(int Index, TParsedLine &Parsed) const;
};

// The span of years of a file: the years offered run from Last down to First, none when First is after Last.
// Raises when a year cannot be read (a one-line LST or SIM file among them: its first line is never scanned), and
// when First or Last is no year from 1 to 9999.
// GetMetYears also decides the LST layout (File.Column9).
struct TYearSpan {
    int First = 0;
    int Last = 0;
    QStringList Years() const;
};
TYearSpan GetMetYears(TRainFile &File);
TYearSpan GetSIMYears(const TRainFile &File);
// Generic CSV, or BOM (after the header test, which the caller makes) from line 2 and the last line.
TYearSpan GetCSVYears(const TRainFile &File);

// True when there is no line at Next or its year or month (read where the format holds them, 0 when unreadable)
// differs from Year and Month.
bool IsLastLineOfMonth(const TRainFile &File, int Next, const QString &Year, int Month);

// Twelve lines for each year of the span: the file is read as monthly totals.
bool TwelveLinesPerYear(const TRainFile &File, int StartYear, int EndYear);

struct TImportChoice {
    int GaugeID = 0;
    int StartYear = 0;
    int EndYear = 0;
    bool Daily = false;
    bool Overwrite = true;
};
// The lines of the span that cannot be stored, one text each naming the line ("Line 3 (20260231,9.9): 31/02/2026 is
// no day"): a month that is no month, a day its month does not have, a reading that is no number or below 0.
// Empty when the file can be imported.
QStringList ProblemLines(const TRainFile &File, const TImportChoice &Choice);

// Writes the file's lines of the span into the station's rows in one transaction of the client database; Season
// months from Formulae. "Overwrite" first removes the station-years of the span. A file with problem lines is
// refused before anything is written. A failure rolls everything of the call back and propagates. Every month of a
// daily row the file touched ends with the row's own total and wet days, and its year's totals with them.
void ImportRainfall(const TRainFile &File, const TImportChoice &Choice);

} // namespace RainImport
