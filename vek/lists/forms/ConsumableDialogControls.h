#pragma once
// The consumable dialogs' shared steps on their controls: the unit combos, OK and its failures, the panel sizes and
// the typed names. What they share of the record is ConsumableDialogs.h.

#include "vek/lists/ConsumableDialogs.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QDialog;
class QLineEdit;
class QWidget;
class TDataSet;
class TwwDBComboBox;

namespace ConsumableDialogs {

// Fills a unit combo (FillUnitsList with FirstFill ? 7 : 39) and shows UnitID.
void FillUnitCombo(TwwDBComboBox *Combo, const QString &Kinds, bool FirstFill, int UnitID);
int ComboUnit(const TwwDBComboBox *Combo);
// An OK that failed: the busy cursor reset, the error trap shown with the dialog's data (Abort there is taken as
// the answer) and the dialog closed with Cancel.
void CancelAfterFailure(QDialog *Dialog, TDataSet *DataSet, const QString &Context);
// Runs the work of OK: Abort closes the dialog with Cancel, any other failure as CancelAfterFailure says.
void RunOK(QDialog *Dialog, TDataSet *DataSet, const QString &Context, const std::function<void()> &Work);
// Sets the width and height of the dialog from the visible panels of its data panel (each plus 1), plus 20.
void SizeToPanels(QWidget *Form, QWidget *DataPanel, int ButtonBarHeight);
// The name mask applied to what was typed into Edit, the cursor kept; the masked text.
QString MaskTypedName(QLineEdit *Edit, const QString &Text);
// A purchase unit of another kind takes the application unit with it; refills the application units.
void FollowPurchaseUnit(TDataSet *DataSet, TwwDBComboBox *ApplUnits, bool Wide, bool &ApplUnitsFilled);
// PutBackUnits for a purchase and an application unit, their combos showing them again.
void PutBackUnits(TDataSet *DataSet, TwwDBComboBox *PurchaseUnits, int PurchAtOpening, TwwDBComboBox *ApplUnits,
                  int ApplAtOpening);
// Cancels what the dialog left in edit on DataSet.
void CancelIfEditing(TDataSet *DataSet);

// Shows a consumable dialog on DataSet's current row (appended or edited) and leaves nothing pending; Before and
// After see the form before it shows and after it closed.
template <class TForm>
bool ShowDialog(TDataSet *DataSet, bool Adding, const std::function<void(TForm &)> &Before = {},
                const std::function<void(TForm &)> &After = {})
{
    bool result = false;
    {
        TForm form(DataSet, Adding);
        if (Before)
            Before(form);
        result = TForm::ShowForm(&form, DataSet, Adding ? 0 : 1);
        if (After)
            After(form);
    }
    CancelIfEditing(DataSet);
    return result;
}

} // namespace ConsumableDialogs
