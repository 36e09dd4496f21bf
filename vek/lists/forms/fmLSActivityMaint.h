#pragma once
// The livestock activities (LS_Activity: the veterinary treatments and manual tasks livestock records name): the
// dialog that adds or renames one, and the deletion of an activity with its methods.

#include "vek/base/widgets/KeyForms.h"

class QLineEdit;
class TDataSet;

class TfrmLSActivityMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    // Table: LS_Activity, positioned on (or appended to) the activity.
    TfrmLSActivityMaint(TDataSet *Table, const QString &Caption, QWidget *Parent = nullptr);

    QLineEdit *edActivity() const { return FActivity; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void OKClick();

    TDataSet *FTable;
    QLineEdit *FActivity;
};

namespace fmLSActivityMaint {

// True when a change was saved.
bool EditLSActivity(int ActivityId);
// The new ActivityId, or -1.
int AddLSActivity();
// Unlinks the activity's products and deletes it with its methods. Outside a transaction the user confirms the
// number of rows first (No or Cancel undoes it all); inside the caller's transaction nothing is asked and the
// caller decides. True when deleted (or left to the caller's transaction).
bool DeleteLSActivity(int ActivityId);

} // namespace fmLSActivityMaint
