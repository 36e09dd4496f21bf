#pragma once
// The spray diary records' and the application record sheet's data: a job's row of the spray record built from
// its diary rows (areas once, chemicals once, the first area's targets, blank lines keeping levels), the spray
// weather and machine lines of its comments, the record's date wording and grower details, and the record sheet's
// area lines, batch shares and machine-and-operator columns. The softness scorecard's query and figures.

#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TDataSet;

namespace SprayRecords {

// One row of a query, by column name (case as the query gives it).
using TRow = QHash<QString, QVariant>;
// The rows of an open dataset from its current position to its end (or Most rows, leaving the dataset on the
// last one read), after its record filter.
std::vector<TRow> ReadRows(TDataSet *DataSet, int Most = -1);
QString Str(const TRow &Row, const QString &Name);
double Num(const TRow &Row, const QString &Name);

// The memos of one job's row of the spray record.
struct TJobRow {
    QString JobNo, TheDate, GrowthStage, Notes;
    int ClientID = 0, SprayID = 0;
    QStringList Crops, Pdks, Targets, Chems, WHP, Units, CF, WR, Rates, TotalChem;
};
// Walks the rows of the job at Index (the rows of one job are consecutive) and leaves Index at the next job's
// first row. Viticulture: an area is a crop variety on a paddock, two varieties of a crop on one paddock give one
// crop and paddock line, a target already listed adds a blank line; general: an area is a crop short name on a
// paddock, printed with its area, every row of the first area adds its target line and each chemical's total is
// its rate times the job's summed area. AreaUnit is the short area unit the general form prints with the area.
TJobRow WalkJob(const std::vector<TRow> &Rows, size_t &Index, bool Viticulture);

// A spray's weather reading.
struct TReading {
    TDateTime Start = 0, Stop = 0; // 0 when not recorded
    QString WindStr, WindDir, DeltaT, Temp, Humidity, CloudCoverPC;
};
// The comments' weather lines: "Start/Finish", "Wind", "DeltaT" and "Weather", from the readings in start-time
// order (the wind and weather of the last reading).
QStringList SprayWeatherLines(const std::vector<TReading> &Readings, const QString &SpeedUnit);
// The comments' machine and operator lines: each named machine once, followed by its operators.
void AddMachineAndOperatorLines(QStringList &Comments, const QString &Machine, const QStringList &Operators);

// The date wording under the record header: all seasons, one season or the two dates.
QString DateWording(const QString &Suffix, bool DatesMode);
// The four grower-detail lines of a client register row (name, address, state and postcode, phone and fax).
QStringList GrowerLines(const QString &Name, const QString &Address1, const QString &Address2, const QString &State,
                        const QString &PostCode, const QString &Phone, const QString &Fax);

// ---- The application record sheet

// A job's area line: farm and paddock, the crop, variety and harvest caption, the area with its unit and the crop
// code; each name cut to 30 characters.
QString AreaLine(const QString &Farm, const QString &Pdk, const QString &CropName, const QString &Variety,
                 const QString &HarvCaption, double Area, const QString &AreaUnit, const QString &CropCode);
struct TBatch {
    QString BatchNo;
    double BatchPC = 0;
};
// The rate, batch number and quantity lines of one chemical of a job: without batches one line with the job's
// total (the row's quantity when the total is none); each batch's share of the job total at the same rate; a batch
// number listed before adds nothing.
struct TChemLines {
    QStringList Rates, BatchNos, Qty;
};
void AddChemicalLines(TChemLines &Lines, double Rate, double RowQty, double JobTotal, bool Batched,
                      const std::vector<TBatch> &Batches);
// Equipment and operators from the job's (machine, operator) pairs in machine order: a machine once, level with
// its first operator, a blank line for each further operator.
void MachinesAndOperators(const std::vector<std::pair<QString, QString>> &Pairs, QStringList &Methods,
                          QStringList &Operators);

// ---- The softness scorecard

// The scorecard's query for a grouping (0 paddocks, 1 farms, 2 regions) and plan (0 actual records).
QString SoftnessSQL(int Grouping, int BudgetID);
// "[2010/11]" for season 2011.
QString VintageText(const QString &Year);
// A score per area in "##########.0"; blank without area.
QString ScorePerArea(double Score, double Area);

} // namespace SprayRecords
