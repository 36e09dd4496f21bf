#pragma once
// A paddock's twelve monthly pasture growth rates and its four feed-on-offer watch points. The rates are held as
// the grid shows them: twelve texts with one decimal, column 0 being the month the season breaks in (settings
// "SeasonBreak", location 3). Filling and saving work on that text form so the setup screen and its tests share
// one path.

#include <QString>
#include <QStringList>

namespace GrowthRates {

constexpr int Months = 12;

// The season's first month (1-12; 4 when never stored).
int SeasonBreak();
// The calendar month (1-12) of grid column Column (0-11).
int ColumnMonth(int SeasonBreak, int Column);
// The short month names heading the twelve columns.
QStringList ColumnHeaders(int SeasonBreak);

// Where a fill reads its values from.
enum TSource { gsPaddock, gsDefaults, gsPastureRecords };
// The query of a source (a paddock's stored rates, the defaults, or the monthly average of the paddock's pasture
// records) and its value field.
QString SourceSQL(TSource Source, int PdkID);
QString SourceValueField(TSource Source);
// Fills the twelve cells from a source. A month without a row gives "0.0"; the stored-rates fill replaces every
// cell, the other two keep a negative cell where the source has 0.
void Fill(QStringList &Cells, int SeasonBreak, TSource Source, int PdkID);

// A typed cell as the grid keeps it: the number to 4 decimals shown with one ("0.0"); other text "0.0".
QString CellText(const QString &Typed);
// Twelve "0.0" cells.
QStringList EmptyCells();

// Replaces the paddock's stored rates by the twelve cells (every month, zeros included).
void Save(int PdkID, int SeasonBreak, const QStringList &Cells);
void DeleteRates(int PdkID);

// The watch-point defaults of the client (location 3).
struct TWatchPoints {
    int AtBreak = 500, Low = 500, High = 2500, Residual = 2000;
};
TWatchPoints WatchPointDefaults();

} // namespace GrowthRates
