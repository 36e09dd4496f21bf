#pragma once
// The titles of the entry pages and the job editor: whether the job is a plan, a recommendation, a verifiable
// record or a budget, in that kind's colour, and a banner while a job is converted from one kind to another.

#include <QString>

class QLabel;
class QWidget;

namespace PadGlobals {

// Puts the record kind into a title: in the job editor (EditMode) as a prefix ("Plan :", with the plan or
// recommendation name on the dialog title), in the wizard as a suffix ("(Plan)"); the old kind text is removed
// first, so decorating again changes nothing. Plans, recommendations and verifiable records get their colour.
void DecorateTitle(QLabel *Title, bool EditMode, bool IsDialogTitle, const QString &Name);
// The banner "Converting %s to %s" above the title while a conversion runs; one per form.
void AddConversionBanner(QLabel *Title);
// The captions of an entry page (its "DialogTitle", "ChemSprayTitle" and "SeedDetailsTitle" labels) and the
// visibility of its "AllocateCosts1" action; in the job editor also the banner panel below the title.
void DecorateEntryPage(QWidget *Form, QWidget *Banner, int ActivityID, const QString &Name, bool EditMode);

} // namespace PadGlobals
