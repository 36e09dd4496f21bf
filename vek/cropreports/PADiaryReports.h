#pragma once
// The paddock activities diary reports' data: the activity kinds the diary holds, and what Generate hands the diary
// layer (the exclusions of the chosen kinds, the record kinds, the date and project condition) before it lists the
// diary report table.

#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"

#include <QList>
#include <QPair>
#include <QString>

namespace PADiaryReports {

// The activity kinds that occur in the diary: (display name, record-table ID), one per Boolean column of PA_Diary
// (its catalogue's definitions) of the actual records that some row sets.
QList<QPair<QString, int>> ActivityItems();

// With some activities chosen, every other listed one (IDs 0 to 55) is left out; with none, none is.
dbRecs::TRecsIDSet Exclusions(const QList<int> &Listed, const QList<int> &Chosen);
// 1 actuals, 4 plans, 16 verifiable records.
int RecordKinds(bool Actuals, bool Plans, bool Verifiable);
// The diary layer's condition: the two "%s" its table, the dates, and the project when one is chosen.
QString Condition(TDateTime From, TDateTime To, int ProjectID);
// "1/06/2024 to 30/06/2024".
QString CaptionSuffix(TDateTime From, TDateTime To);

} // namespace PADiaryReports
