#pragma once
// "Select Traits for Client": which traits and weight types the current client uses.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitDefs.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class TfmLocalTraits : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmLocalTraits(const QStringList &Excluded, QWidget *Parent = nullptr);
    QLabel *pnlTitle;
    QTabWidget *pgcPages;
    QListWidget *lstTraits, *lstWeights;
    QPushButton *btnSelectAll, *btnUnselectAll, *btnInvert, *btnOK, *btnCancel;

    // The ticked IDs of both pages.
    QList<int> Chosen() const;

private:
    void SetAll(int How); // 0 untick, 1 tick, 2 invert
};

namespace LocalTraitsForm {

// Shows the dialog; on OK the client's choice is stored in one transaction (a failure goes to the error trap as
// "Save" and leaves the previous choice). True when closed with OK.
bool SelectClientTraits(const QStringList &Excluded);

} // namespace LocalTraitsForm
