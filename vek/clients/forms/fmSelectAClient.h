#pragma once
// The "Client Selection" dialog: lists the registered clients, shows which one is open (bold and green), and lets
// the user open another client, return to the main client, edit a client's details or delete a client.

#include "vek/db/ClientList.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class TovPanel;
class TovQuery;

class TfrmSelectAClient : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmSelectAClient(QWidget *Parent = nullptr);
    ~TfrmSelectAClient() override;

    TovPanel *pnlMaster() const { return FMaster; }
    QListWidget *lbxNames() const { return FNames; }
    QCheckBox *cbShowInactive() const { return FShowInactive; }
    QStatusBar *StatusBar() const { return FStatusBar; }
    // The status bar's two panels.
    QLabel *StatusPanel(int Index) const { return Index == 0 ? FPanel0 : FPanel1; }
    QPushButton *btnMaster() const { return FMasterButton; }
    QPushButton *btnSelect() const { return FSelect; }
    QPushButton *btnEdit() const { return FEdit; }
    QPushButton *btnDelete() const { return FDelete; }
    QPushButton *btnHelp() const { return FHelp; }
    QPushButton *btnClose() const { return FClose; }
    TovQuery *qyClient() const { return FClient.get(); }

    int CurrentID = 0;
    // The entries the list items show; item i shows entry i.
    const TClientList &ClientEntries() const { return FEntries; }

    void FormShow();
    void RefreshLists();
    void ShowMainDatasetName();
    void FillClientNames();
    // The selected entry's ID, -1 when nothing is selected.
    int GetSelectedClientID() const;
    bool OpenSelectedClient();
    void UpdateButtons();
    void UpdateStatusBar();
    QString ShortenDatabasePath(const QString &Path) const;
    int IndexOfClientID(int ID) const;

    void lbxNamesClick();
    void lbxNamesDblClick();
    void btnSelectClick();
    void btnMasterClick();
    void btnEditClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    TClientList FEntries;
    std::unique_ptr<TovQuery> FClient;
    std::unique_ptr<TovQuery> FMasterInfo;
    TovPanel *FBudgets;
    TovPanel *FMaster;
    QListWidget *FNames;
    QCheckBox *FShowInactive;
    QStatusBar *FStatusBar;
    QLabel *FPanel0;
    QLabel *FPanel1;
    QPushButton *FMasterButton;
    QPushButton *FSelect;
    QPushButton *FEdit;
    QPushButton *FDelete;
    QPushButton *FHelp;
    QPushButton *FClose;
    bool FClickAttached = true;
    bool FShown = false;

    TClientInfo *SelectedEntry() const;
    void ReadCurrentID();
};

namespace fmSelectAClient {

// Shows the dialog; True when a client was switched to.
bool SelectAClient();

} // namespace fmSelectAClient
