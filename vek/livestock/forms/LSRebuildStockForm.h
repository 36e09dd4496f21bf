#pragma once
// The "Rebuild Stock Numbers" dialog: all transactions or from a date, the earliest pending transaction proposed,
// the lower bound of a server database (with its override key, Ctrl+Shift+9), and the rebuild of the current
// business unit or, in all-business-units mode, the batch.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/forms/LSDialogBase.h"

class QDateEdit;
class QLabel;
class QRadioButton;

class TfmRebuildStockNumbers : public TLSDialog {
public:
    explicit TfmRebuildStockNumbers(QWidget *Parent = nullptr);

    QRadioButton *rbAll, *rbDate;
    QDateEdit *TheDate;
    QLabel *lblInfo, *lblOverride, *lblStatus;
    int Mode = 0;
    bool VEK6DB = false;

    TDateTime ChosenDate() const;
    void SetChosenDate(TDateTime Date);
    // Shows the pending (or given) date: the date chosen, "First Pending Transaction:" with it, From Date checked.
    void ShowPendingDate(TDateTime Date);
    // The date edit and the information follow From Date.
    void RadioClick();
    // The override of the lower bound.
    void Override();
    // "Rebuild": the current business unit's rebuild, or the batch in all-business-units mode.
    void RebuildClick();

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
};

namespace LSRebuildStock {
// Shows the dialog in Mode (the batch bits); a FromDate other than 0 is proposed. True when a rebuild ran.
bool ShowRebuildStockNumbers(int Mode, TDateTime FromDate);
} // namespace LSRebuildStock
