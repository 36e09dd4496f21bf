#pragma once
// The agistment, transfer and produce reports: the entries of the "Mob Agistments and Transfers" selector with their
// statements over two dates; the figures of an agistment line (its rate per head, per week for stock leaving or
// returning, its total and what it adds to the expected income); a mob's current tally; the transfer's direction;
// the produce selector's entries with their standard reports, filter fields and statements.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <optional>

namespace Agistments {

enum TEntry : int { aeInOut, aeAwayReturn, aeTransfers, kEntryCount };

QString EntryCaption(int Entry);
QString Story(int Entry);
// The entry's statement of the number changes from From to To, sorted as the entry sorts (by business unit first
// for a listing grouped by business unit).
QString ReportSQL(int Entry, TDateTime From, TDateTime To, bool ByBusinessUnit = false);

// One agistment line's figures. Misc is the line's miscellaneous income (in and out) or costs (away and return).
struct TLine {
    double Rate = 0;      // per head, less the misc per head; per head per week for stock leaving or returning
    bool Weekly = false;  // the rate was made weekly over the line's days (the days are shown)
    bool HasTotal = false; // the line's total (TotCost less misc) prints and adds up
    double Total = 0;
};
TLine LineFigures(bool AwayReturn, double Tally, double CostPerHead, double Misc, double TotalDays, double TotCost);
// What an in-and-out line adds to its category's expected income as at AsAt: an arrival |Tally x rate / 7 x the
// whole days from its date|, a line of stock leaving the same amount taken off.
double ExpectedIncome(const TLine &Line, double Tally, TDateTime Date, TDateTime AsAt);
// The head of the mob in its current stocked rows; none when it has no current rows.
std::optional<double> CurrentMobTally(int MobID);
// "Transfered From: " for a transfer in (1165), else "Transfered To: ".
QString TransferDirection(int ActivityID);

// The produce reports.
enum TProduceEntry : int { peByMobs, peByPaddocks, kProduceEntryCount };
struct TProduceInfo {
    const char *Caption, *Report, *FilterFields, *Order;
};
const TProduceInfo &ProduceInfo(int Entry);
// The entry's story, the paddock term filled in for the listing by paddocks.
QString ProduceStory(int Entry, const QString &PaddockTerm);
// 3 (paddocks) for the listing by paddocks, else 2 (mobs).
int ProduceSelectorKind(int Entry);
// The produce types of the item list (every one but "Wool").
QString ProduceTypesSQL();
// The produce records from From to To in the entry's order.
QString ProduceSQL(int Entry, TDateTime From, TDateTime To);

} // namespace Agistments
