#pragma once
// Small control helpers the livestock wizard's pages share: lookup items into a combo, a remembered choice
// selected again, the page caption of the wizard window.

#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSLookups.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QVBoxLayout;
class QWidget;
class TovWizardPanel;

namespace LSPageControls {

void FillCombo(QComboBox *Combo, const LSLookups::TLookupItems &Items);
// The item of ID; the first item when none has it.
void SelectID(QComboBox *Combo, int ID);
QStringList ItemTexts(const QComboBox *Combo);
// The edited job's rows read back into an outline of the mobs, with the page's farm and category combos.
LSEditRecs::TLSEditResult SetupOutlineEdit(int RecsID, const QComboBox *Farm, const QComboBox *Category);
// "<operation> for <long job date>" on the running wizard.
void SetWizardCaption();

// The page's wizard panel filling the form, its title in bold and the hidden "View Mode Only" note beside it; the
// layout the page's controls go on.
struct TPageFrame {
    TovWizardPanel *Panel = nullptr;
    QLabel *Title = nullptr, *OnlyView = nullptr;
    QVBoxLayout *Layout = nullptr;
};
TPageFrame MakePageFrame(QWidget *Form, const QString &Title);

} // namespace LSPageControls
