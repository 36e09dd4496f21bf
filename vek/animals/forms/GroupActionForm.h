#pragma once
// The register's group delete and detach window: the animals offered from the register's chosen animals, all it
// shows, or all the client's animals, picked in a multi-select list and confirmed; the delete runs in batches in one
// transaction that "&Cancel" (after asking) rolls back, the detach writes a detach row per animal.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/GroupActions.h"
#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TAnimalList;

class TfmSAGroupAction : public T_KeyForm {
public:
    TfmSAGroupAction(int Mode, const TAnimalList *Selected, bool FellBack, QWidget *Parent = nullptr);

    QLabel *pnlTitle;
    QGroupBox *gbSource;
    QRadioButton *rbIARMainSelected, *rbIARMainAll, *rbAll;
    QCheckBox *chkDeleteAssigned;
    QWidget *pnlDate;
    QDateEdit *edTheDate;
    QListWidget *lbxAnimals;
    QPushButton *btnSelectAll, *btnSelectNone, *btnInvertSelection, *btnOK, *btnCancel;
    QProgressBar *ProgressBar;
    QLabel *StatusPanels[2];

    int Mode() const { return FMode; }
    int Source() const;
    // Refills the list from the chosen source.
    void FillList();
    // The AnimalIDs of the selected entries in list order.
    QList<int> SelectedAnimalIDs() const;
    // OK: asks, runs the mode's action on Yes, and closes with OK whatever the answer.
    void Confirm();

private:
    void RunGroupDelete();
    void UpdateStatus();
    int FMode;
    const TAnimalList *FSelected;
    bool FCancelRequested = false, FRunning = false;
};

namespace GroupActionForm {

// The window in delete or detach mode for the register's list and its fall-back flag; True when it closed with OK.
bool DeleteAnimals(const TAnimalList *Selected, bool FellBack);
bool DetachAnimals(const TAnimalList *Selected, bool FellBack);

} // namespace GroupActionForm
