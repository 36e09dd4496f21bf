#pragma once
// The livestock diary's activity filter: the record kinds a user may hide, and the kinds hidden anyway because
// their feature is switched off (those never make the filter count as on).

#include "vek/livestock/LSDiaryLines.h"

#include <QList>
#include <QString>

namespace LADiaryFilter {

using LSDiaryLines::THiddenKinds;

struct TActivityKind {
    int RecsID = 0;
    QString Caption;
};

// The kinds of the diary table's columns, in column order, that the filter offers under the client's features.
QList<TActivityKind> DiaryActivityKinds();
// Optionally empties the set, then adds the kinds of switched-off features.
void AddDisabledFeatureKinds(THiddenKinds &HiddenKinds, bool ClearFirst);
// True when the set hides a kind that no switched-off feature explains.
bool IsActivityFilterActive(const THiddenKinds &HiddenKinds);
// The hidden set of the kinds left unchecked (IDs above 55 ignored) with the switched-off kinds added.
THiddenKinds HiddenKindsFromUnchecked(const QList<int> &Unchecked);

} // namespace LADiaryFilter
