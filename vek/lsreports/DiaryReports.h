#pragma once
// The livestock activities diary reports: the entries of the "Livestock Activities Diary Reports" selector by mode,
// their stories; the activity kinds offered (the diary's kinds with a record table, reclassifications and weanings
// never); the kinds left out of a report; the date condition and the title; the category rows removed from the
// report table.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSDiaryLines.h"

#include <QList>
#include <QString>

namespace DiaryReports {

enum TEntry : int { deByDate, deByPaddock, deByActivity };

// The report list: the third entry only in the Pemberlo mode.
QStringList Entries(bool Pemberlo);
QString Story(int Entry, const QString &PaddockTerm);

struct TKind {
    QString Text;
    int RecsID = 0;
};
// One kind per Boolean column of the diary naming a record table other than 42 and 48.
QList<TKind> Kinds();
// 42 and 48 always; with some kinds chosen, every offered kind not chosen (IDs above 55 ignored).
LSDiaryLines::THiddenKinds Excluded(const QList<int> &Offered, const QList<int> &Chosen);
// "TheDate >= '<from>' and TheDate <= '<to>'" with the short date strings.
QString DateCondition(TDateTime From, TDateTime To);
// "<from> to <to>".
QString Title(TDateTime From, TDateTime To);
// Removes the report rows of the categories not chosen, when some but not all are; False when nothing is removed.
bool RemoveCategories(const QList<int> &NotChosen, int Chosen);

} // namespace DiaryReports
