#pragma once
// "Client Selection": reads one list file into each of several registered clients (never the main one), bringing
// each client's database schema up to date first, and returns to the client that was current.

#include "vek/base/widgets/KeyForms.h"
#include "vek/exchange/forms/ListGroups.h"

class QLabel;
class QListWidget;
class QPushButton;

class TfrmClientListImport : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmClientListImport(QWidget *Parent = nullptr);

    QListWidget *lbClients = nullptr;
    QPushButton *btSelectAll = nullptr;
    QPushButton *btDeselectAll = nullptr;
    QPushButton *btInvertSelection = nullptr;
    QLabel *lblDatabaseName = nullptr;
    TListGroups Groups;
    QLabel *stFileName = nullptr;
    QPushButton *btnBrowse = nullptr;
    QCheckBox *cbImportMissing = nullptr;
    QCheckBox *cbUpdateCosts = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btHelp = nullptr;
    QString ChosenFile;
    int CurrentClientID = 0; // the client current when the dialog was shown

    void FormShow();
    void btSelectAllClick();
    void btDeselectAllClick();
    void btInvertSelectionClick();
    void RestoreAllClick();
    void btnBrowseClick();
    void btOKClick();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    bool FShown = false;
};

namespace ClientListImportDialog {

// Shows the dialog; true when it closed with OK.
bool ImportConfigurationListsForClients();

} // namespace ClientListImportDialog
