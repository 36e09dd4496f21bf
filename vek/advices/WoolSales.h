#pragma once
// Wool sales of a shearing (LS_WoolSales) and the figures worked from its lots: making and deleting a sale, the
// unsold check, the purge of sales no lot refers to, the lots and shearings of the pick dialog, the custom lot
// summary, and the recalculation of each sale's totals and of the shearing's summary row (LS_WoolSummaries) with the
// lamb marks of the contributions. Every statement names the current client.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <functional>
#include <QString>

namespace WoolSales {

// The figures of a set of lots (the lots of one sale, a choice of lots, or every lot of a shearing). Every division
// gives 0 when its divisor is 0.
struct TLotFigures {
    double GreasyKg = 0, CleanKg = 0, Gross = 0, Bales = 0, FleeceBales = 0, PiecesBales = 0;
    int Lots = 0;
    double MicronWeight = 0; // sum of micron x greasy kg
    double MicronGreasy = 0; // greasy kg of the lots with a micron above 0
    void Add(double GWeight, double CWeight, double GPrice, double LotBales, double Micron, const QString &WoolType);
    double Micron() const;
    double AvWgt() const;   // greasy kg per bale
    double AvLot() const;   // bales per lot
    double AvYield() const; // clean kg / greasy kg x 100
};

// Deletes the rows of Table that Where selects (its values bound, every one a number), the rows handed to the
// edit/delete log first; the number deleted.
int LoggedDelete(const QString &Table, const QString &Where, const QList<QPair<QString, QVariant>> &Binds);

// A blank sale number is stored as this.
QString SaleNumberOrNone(const QString &Number);
// A sale of the shearing with this date and number exists (the number compared as stored).
bool SaleExists(int ShearingID, TDateTime Date, const QString &Number);
// Adds the sale (a blank number made "none"); its new SaleID, or -1 when the date and number are taken.
int AddSale(int ShearingID, TDateTime Date, const QString &Number);
// Unlinks the sale's lots and deletes the sale, in one transaction.
void DeleteSale(int SaleID);
// Some lot of the shearing is not linked to an existing sale of that shearing.
bool IsAnyWoolLotUnsold(int ShearingID);
// Deletes the shearing's sales that no lot of the shearing has as its sale; the number deleted.
int PurgeUnusedWoolSales(int ShearingID);

struct TSale {
    int SaleID = 0;
    QString SaleNumber;
    TDateTime TheDate = 0;
    double TotalGreasyKg = 0, TotalCleanKg = 0, Bales = 0, Flcs = 0, Pcs = 0, Gross = 0, AvgYield = 0, AvgMicron = 0,
           AvWgt = 0, AvLot = 0;
};
// The shearing's sales by date, then ID.
QList<TSale> SalesOf(int ShearingID);

// A lot as the pick dialog lists it, in the database's order.
struct TPickLot {
    int WoolLotID = 0;
    QString LotNumber, Descr, WoolType, BuyersType;
};
QList<TPickLot> PickLots(int ShearingID);
// A shearing that has a summary row, by start date (every summary row has its SummaryID, the key). Selected
// when the summary belongs to the super summary.
struct TPickShearing {
    QString Name;
    int SummaryID = 0;
    bool Selected = false;
};
QList<TPickShearing> PickShearings(int SuperSummaryID);

// The figures of the chosen lots of the shearing (lots no longer there skipped).
TLotFigures LotSummary(int ShearingID, const QList<int> &WoolLotIDs);

// Rewrites the totals of every sale the shearing's sold lots name; the sale IDs that have no sale row are
// skipped and handed back in Missing. Errors propagate.
void UpdateWoolSales(int ShearingID, QList<int> &Missing);

// Marks the contributions of every mob that gave lambs' wool (a bale of a brand of type "L") in the shearing and
// clears the mark of the others, in one transaction.
void UpdateLambMobs(int ShearingID);

// The seven costs of a summary row, in the order of the expenses page.
constexpr int CostCount = 7;
extern const char *const CostColumns[CostCount];

// The stored income figures and costs of a shearing's summary row.
struct TSummary {
    int SummaryID = 0;
    double SumTally = 0, SumTotGfw = 0, SumBales = 0, AvWgt = 0, AvGfw = 0, SumFlcs = 0, SumPcs = 0, SumLambs = 0,
           SumLots = 0, Aveyield = 0, SumTotCfw = 0, AvCfw = 0, AveMicron = 0, SumGross = 0, SumNet = 0;
    double Costs[CostCount] = {};
    double TotalCosts() const;
    double Net() const { return SumGross - TotalCosts(); }
};
bool ReadSummary(int ShearingID, TSummary &Summary);
// A summary row by its SummaryID (a shearing's or a super summary).
bool ReadSummaryByID(int SummaryID, TSummary &Summary);

// Super summaries: rows of LS_WoolSummaries that add up the summaries of their member shearings.
struct TSuperSummary {
    int SummaryID = 0;
    QString Name;
};
// By name.
QList<TSuperSummary> SuperSummaries();
// Adds a super summary; its SummaryID, or -1 when a summary row already has the name (letter case folded). The
// name is trimmed and cut to 40 characters; -1 too when it is then empty.
int AddSuperSummary(const QString &Name);
// Deletes the super summary and its member links, in one transaction.
void DeleteSuperSummary(int SuperSummaryID);
// Makes the summaries the super summary's members and writes its figures, in one transaction; a member that is no
// summary row undoes it all and is handed back (else 0).
int CalcSuperSummaryFigures(int SuperSummaryID, const QList<int> &MemberSummaryIDs);
// The figures again over the members that still have a summary (as the shearing picker lists them).
void RecalcWoolSuperSummary(int SuperSummaryID);
// The super summaries having the shearing's summary as a member.
QList<int> SuperSummariesOf(int ShearingID);
// Every super summary having the shearing's summary as a member recomputed.
void UpdateWoolSuperSummaries(int ShearingID);
// The "Fleeces : Pieces Ratio" text.
QString RatioText(double FleeceBales, double PiecesBales);
// Recomputes the income figures of the shearing's summary row over all its lots (sold or not) and its net from the
// stored costs, and writes them (the row made first when missing). Errors propagate.
void UpdateWoolSummary(int ShearingID);
// Sets the seven cost columns of the shearing's summary row and its net.
void WriteCosts(int ShearingID, const double (&Costs)[CostCount]);
// The shearing cost of the shearing's shearing and crutching records.
double ShearingRecordsCost(int ShearingID);

// The whole recalculation of one shearing without a window: every lot saved again, each sale's totals (missing
// sales handed back), the lamb marks unless LambMarks is off, and the summary row. Errors propagate.
void RecalculateShearing(int ShearingID, bool LambMarks, QList<int> &Missing);

// The one-time conversion of the client's legacy wool statistics (LS_WoolStat), unless it ran before (the client
// setting "FixLegacyWoolStats") and Force is off. A client without statistics rows only has the setting set. The
// statistics become sales, greasy prices of 50 or more are taken as cents, clean weights and prices follow the
// yield, the summary rows of the shearings with statistics are made again with their legacy costs, shearings
// without year or month go with their wool rows, and every shearing is recalculated; Progress is called before
// each shearing (its 1-based number, the count and the label "year  month") and False from it stops the run. All
// of it is one transaction: 1 when it ran to the end or had run before (the setting set), 2 when it was stopped
// or failed (everything as before, the setting unset). Errors propagate after the rollback.
// The conversion has work to do: not run before (or Force) and the client has statistics rows; a client without
// any only has the setting set.
bool LegacyConversionDue(bool Force);
using TConversionProgress = std::function<bool(int Number, int Count, const QString &Label)>;
int FixupLegacyWoolTables(bool Force, const TConversionProgress &Progress);

} // namespace WoolSales
