#pragma once
// The livestock gross margins: the entries of the "Livestock Gross Margin Reports" selector and their stories; the
// money of the income and expense sources over a period; the livestock net of the period (the first source's
// income less the larger expense); which source the mob listing reads; the paddock statements and a stocking
// row's livestock-unit grazing days.
//
// The sources are the client database's views ls_IncExp1 and ls_IncExp2 (the second, until a second source is
// defined, the first's rows). One row per dated livestock record with money, each amount counted once as the
// trading pages store it: a sale brings in its value and other income and costs its costs; a purchase, a group
// transfer in, a return from agistment and a mob sent away on agistment cost their value (which holds their costs);
// a group transfer out brings in its value less its costs; other stock leaving after agistment bring in their
// value; other stock arriving on agistment count nothing; any other row brings in its other income and costs its
// costs; the treatments and feeding of the mob records cost their total cost. Rows in the yards carry the paddock
// "Yards". netperhead is the net over the head moved, 0 without head.

#include "platform/rtl/SysUtils.h"

#include <QSet>
#include <QString>

#include <functional>

class TDataSet;

namespace GrossMargins {

enum TEntry : int { gmByMobs, gmByPaddocks, gmSpecial, kEntryCount };

QString EntryCaption(int Entry);
// The entry's explanatory text with the user's paddock term; the combined report's for Combined.
QString Story(int Entry, bool Combined, const QString &PaddockTerm);

struct TMoney {
    double Income = 0, Expense = 0;
};
// The sums of a source over the period (0 without rows).
TMoney PeriodMoney(const QString &Source, TDateTime From, TDateTime To);
// The rows of a source over the period that Accept lets through, added up row by row.
TMoney PeriodMoneyOf(const QString &Source, TDateTime From, TDateTime To, const std::function<bool(TDataSet *)> &Accept);
// Income of the first source less the larger of the two expenses.
double LivestockNet(const TMoney &First, const TMoney &Second);
// The source the mob listing reads: the second when its expense is the greater, ties to the first.
QString MobSource(double FirstExpense, double SecondExpense);
// The mob listing's rows of the source over the period, by category, mob and date.
QString MobListingSQL(const QString &Source, TDateTime From, TDateTime To);

// The paddock statement: every paddock but the yards with its stocking rows and their effective rating; with the
// mob the rows' MobID; RightJoins writes the same joins the other way round. Every column the listings read is
// named, as the engine names the columns of a right join apart ("PdkID:1").
QString PaddockSQL(bool WithMob, bool RightJoins);
// The livestock-unit grazing days of the paddock statement's current row over the period (0 without stocking).
double GrazingDays(TDataSet *Row, TDateTime From, TDateTime To);

// The grazing days of the statement's rows that Pass lets through (every row without Pass).
double SumGrazingDays(const QString &SQL, TDateTime From, TDateTime To, const std::function<bool(TDataSet *)> &Pass);

// A row's MobID is among the chosen mobs.
bool MobChosen(TDataSet *Row, const QSet<int> &Mobs);
// The Special report's two passes: money rows of the chosen mobs on chosen paddocks or in the yards; grazing rows
// of the chosen mobs on chosen paddocks.
bool SpecialMoneyRow(TDataSet *Row, const QSet<int> &Mobs);
bool SpecialGrazingRow(TDataSet *Row, const QSet<int> &Mobs);

} // namespace GrossMargins
