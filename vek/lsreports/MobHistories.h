#pragma once
// The mob history reports: the entries of the mob history selector (operations and transactions, movements,
// whereabouts, lost and found, and the tally history a key shows), their stories and statements; the rules of the
// mob history listing (which rows pass, how a date and time print).

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace MobHistories {

enum TEntry : int { heOperations, heMovements, heWhereabouts, heLostAndFound, heTallyHistory, kEntryCount };

QString EntryCaption(int Entry);
QString Story(int Entry);
// Entries 0, 1 and 3: " Between <from> and <to>", the movements' with " Mob Movements only: " in front.
QString TitleSuffix(int Entry, TDateTime From, TDateTime To);
// The statement of an entry: the history views with the period and their sort; the whereabouts' stocking rows by
// category, mob, farm and paddock; the losses among the number changes of the period; the mob list of the tally
// history.
QString EntrySQL(int Entry, TDateTime From, TDateTime To);
// A history row shows when its paddock is the yards (whatever the farm filter says) or its farm passes the filter.
bool PassesFarmFilter(const QString &Pdk, const QString &Farm);
// The date, and " HH:NN AM/PM" after it when the time is set and above midnight.
QString DateAndTime(TDateTime Date, TDateTime Time);

} // namespace MobHistories
