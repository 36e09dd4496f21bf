#pragma once
// The treatments, supplementary feeding and shearing reports: the selector's eight entries (the two shearing entries
// with the wool system only), each with its source statement, sort, story, item list and listing; a report's
// statement over two dates; the batch split of a record; the feeds' rate per head per day.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace Treatments {

enum TEntry : int {
    teTreatByMobs,
    teTreatByActivities,
    teTreatByPaddocks,
    teFeedByMobs,
    teFeedByFeeds,
    teFeedByPaddocks,
    teShearingByShearing,
    teShearingByMobs,
    kEntryCount
};
// The five listings.
enum TListing : int { tlMobs, tlActivities, tlPaddocks, tlFeeds, tlPaddockFeeds };
// The mob listing's modes.
enum TMode : int { tmTreatments, tmFeeding, tmShearing };
// What the item list holds.
enum TItems : int { tiActivities, tiFeeds, tiShearings };

struct TEntryInfo {
    const char *Caption, *Source, *Sort, *Story;
    TListing Listing;
    TMode Mode;
    bool ByShearing;
};
const TEntryInfo &Info(int Entry);
// The entries offered: all eight with the wool system, else the six treatment and feeding entries.
QList<int> Entries(bool WoolSystem);
// 3 (all paddocks) for the two paddock entries, else 2 (mobs).
int SelectorKind(int Entry);
TItems ItemsOf(int Entry);
// The livestock activities a treatment may be: the activity list without feeding (0 and below), shearing and
// crutching.
QString TreatmentActivitiesSQL();

// " Between <from> and <to>".
QString PeriodText(TDateTime From, TDateTime To);
// The entry's source with each row's category, shearing name and total quantity (rate x tally), its records from
// From to To, sorted as the entry sorts.
QString ReportSQL(int Entry, TDateTime From, TDateTime To);
// The days between the dates (not counting both ends).
int PeriodDays(TDateTime From, TDateTime To);
// The record filter's fields of a listing ("Category;MobCode;Activity" and the like).
QString FilterFields(TListing Listing, TMode Mode);

// One batch of a record's split: its number and its percentage ("#########0.#" and "%").
struct TBatchLine {
    QString BatchNo, Percent;
};
// The batches of a record's BatchID by number; none for a BatchID of 0 or less.
QList<TBatchLine> BatchLines(int BatchID);

// Sum(quantity) / Sum(tally) / days, each division 0 for a zero divisor.
double RatePerHeadPerDay(double Quantity, double Tally, int PeriodDays);

} // namespace Treatments
