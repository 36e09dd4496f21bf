#pragma once
// The treatments a livestock file names, matched on the wizard's page that follows the file page: the work table
// LS_TreatmentCSV holds one row per treatment read from the file (written by the file page) with the activity,
// batch and dose this system gives it. Here are the rules of that page that need no window: its Next and Finish
// buttons, and the removal of rows whose activity is no longer listed. Nothing of the
// table is written into the job's records.

#include "vek/lspages/LSTreatments.h"

#include <QSet>
#include <QString>

namespace LSTreatmentCSV {

inline const QString WorkTable = QStringLiteral("LS_TreatmentCSV");
// The page's number in the wizard.
constexpr int kPage = 998;

// The wizard's buttons on the page. Matched: the current row has an activity. With pages after this one the user
// goes on with Next; as the last page the job finishes here. View-only: neither.
struct TButtons {
    bool Next = false, Finish = false;
    bool operator==(const TButtons &) const = default;
};
TButtons ButtonsFor(bool Matched, bool PagesFollow, bool ViewOnly);

// Deletes every row whose VEKOperationID is not one of Activities (an unmatched row included); returns how many
// went.
int DropUnlistedRows(const QSet<int> &Activities);

} // namespace LSTreatmentCSV
