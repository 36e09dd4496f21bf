/*
 * Handles the controls that the consumable dialogs have in common: it fills unit combos, sizes
 * panels, masks typed names and closes a dialog whose OK failed. The unit functions write the
 * PurchUnits and ApplUnits fields of the dataset before they refill the combos, so record and
 * screen agree. RunOK wraps a dialog's own work and turns its exceptions into a cancelled dialog.
 */
#include "vek/lists/forms/ConsumableDialogControls.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Units.h"
#include "vek/db/dBLists.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace ConsumableDialogs {

void FillUnitCombo(TwwDBComboBox *Combo, const QString &Kinds, bool FirstFill, int UnitID)
{
    // Without the blocker, refilling would fire the combo's change signals as if the user had
    // picked a unit.
    const QSignalBlocker block(Combo);
    dBLists::FillUnitsList(Combo, Kinds, FirstFill ? 7 : 39);
    if (UnitID <= 0 || !Combo->SetValue(QString::number(UnitID)))
        Combo->setCurrentIndex(-1);
}

int ComboUnit(const TwwDBComboBox *Combo)
{
    return Combo->Value().toInt();
}

// Must be called from inside a catch block, since std::current_exception() is null elsewhere.
void CancelAfterFailure(QDialog *Dialog, TDataSet *DataSet, const QString &Context)
{
    Global::ResetBusyCursor();
    try {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, Context);
    } catch (const EAbort &) {
    }
    Dialog->done(2);
}

void RunOK(QDialog *Dialog, TDataSet *DataSet, const QString &Context, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (const EAbort &) {
        Dialog->done(2);
    } catch (...) {
        CancelAfterFailure(Dialog, DataSet, Context);
    }
}

void SizeToPanels(QWidget *Form, QWidget *DataPanel, int ButtonBarHeight)
{
    int top = 0;
    for (QObject *child : DataPanel->children()) {
        auto *panel = qobject_cast<QWidget *>(child);
        // Tests isHidden() rather than isVisible(), because children of a form not yet shown
        // report themselves as not visible.
        if (!panel || panel->isHidden())
            continue;
        // Panels 30 and 50 high land at 0 and 31 and leave top at 82; with a button bar of 40 the
        // form becomes 142 high.
        panel->move(0, top);
        top += panel->height() + 1;
    }
    DataPanel->setGeometry(0, 0, DataPanel->width(), top);
    Form->resize(DataPanel->width() + 10, top + 20 + ButtonBarHeight);
}

QString MaskTypedName(QLineEdit *Edit, const QString &Text)
{
    const QString masked = ApplyNameMask(Text);
    Global::ShowMaskedText(Edit, Text, masked);
    return masked;
}

void FollowPurchaseUnit(TDataSet *DataSet, TwwDBComboBox *ApplUnits, bool Wide, bool &ApplUnitsFilled)
{
    const int purchase = UnitOf(DataSet, QStringLiteral("PurchUnits"));
    const int appl = UnitOf(DataSet, QStringLiteral("ApplUnits"));
    // The application unit is replaced when it is unknown or its type code differs from the
    // purchase unit's; another unit of the same type stays.
    if (purchase > 0 && Units::GetUnitInfo(purchase, 1) &&
        (!Units::GetUnitInfo(appl, 1) || Units::GetUnitTypeCode(appl) != Units::GetUnitTypeCode(purchase)))
        WriteField(DataSet, QStringLiteral("ApplUnits"), purchase);
    FillUnitCombo(ApplUnits, ApplicationKinds(purchase, Wide), !ApplUnitsFilled,
                  UnitOf(DataSet, QStringLiteral("ApplUnits")));
    ApplUnitsFilled = true;
}

void PutBackUnits(TDataSet *DataSet, TwwDBComboBox *PurchaseUnits, int PurchAtOpening, TwwDBComboBox *ApplUnits,
                  int ApplAtOpening)
{
    PutBackUnits(DataSet,
                 {{QStringLiteral("PurchUnits"), PurchAtOpening}, {QStringLiteral("ApplUnits"), ApplAtOpening}});
    FillUnitCombo(PurchaseUnits, QStringLiteral("ML"), false, PurchAtOpening);
    FillUnitCombo(ApplUnits, ApplicationKinds(PurchAtOpening, false), false, ApplAtOpening);
}

void CancelIfEditing(TDataSet *DataSet)
{
    Global::CancelIfEditing(DataSet);
}

} // namespace ConsumableDialogs
