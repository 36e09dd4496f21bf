#pragma once
// The new-client dialog: adds a client (a business unit in enterprise mode) or edits the details of one. Outside
// enterprise mode adding posts the register row, then under a progress window creates the client's database,
// switches to it, copies the configuration lists of the main dataset and switches to it again; any failure or
// Cancel removes the row and the files again and leaves the program on client 1. In enterprise mode the unit's
// row and its per-unit options are stored in the main database.

#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TovQuery;

// What the client selection dialog learns of an edited client.
class TIF_ClientRec {
public:
    int ClientID = 0;
    QString ParentMDB, ChildMDB, ChildType, ChildName;
    bool Flag1 = false, Flag2 = false, Flag3 = false;
    QString Text;
};

class TfrmClientAdd : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmClientAdd(QWidget *Parent = nullptr);
    ~TfrmClientAdd() override;

    QGroupBox *gbDetails() const { return FDetails; }
    QWidget *Panel(const QString &Name) const;
    // The edit (or combo box) bound to a field of ClientBudget, or of one of the unbound Corvalume edits.
    QWidget *Control(const QString &Name) const;
    QLineEdit *edtChildName() const { return FChildName; }
    QLineEdit *edtCorvalumePassword() const { return FCorvalumePassword; }
    QComboBox *cbRegion() const { return FRegion; }
    QComboBox *cbCompanyName() const { return FCompany; }
    QListWidget *clbOptions() const { return FOptions; }
    QPushButton *btnOK() const { return FOK; }
    QPushButton *btnCancel() const { return FCancel; }
    QPushButton *btnHelp() const { return FHelp; }
    TovQuery *qryClients() const { return FClients.get(); }

    bool Adding() const { return FAdding; }
    int NewClientID() const { return FNewClientID; }
    // The item of an option by its caption, or nullptr.
    QListWidgetItem *OptionItem(const QString &Caption) const;

    void SetupForAdd();
    // False when the client has no register row.
    bool SetupForEdit(int ClientID);
    void ArrangeClientPanels();
    void LoadClientOptions(int ClientID);
    void SaveClientOptions(int ClientID);
    bool LocalGetConfigBooleanOptionWithDefault(bool PerUnit, const QString &Domain, bool Default);
    void LocalSetConfigBooleanOptionWithDefault(bool PerUnit, int ClientID, const QString &Domain, bool Value);
    void SetConfigLookupDataset(int ClientID);

    // The OK button; raises for an empty name (the dialog stays open).
    void btnOKClick();
    void btNewRegionClick();
    void btNewCompanyNameClick();
    // Whether the edited row had changes when OK was pressed (edit mode).
    bool Modified() const { return FModified; }
    // The creation run of the add path, inside the progress window.
    void CreateNewClientDataset(bool &Cancelled);

private:
    struct TBound {
        QWidget *Control;
        QString Field;
    };
    int FClientID = -1;
    QString FNewName;
    bool FAdding = false;
    bool FLoading = false;
    bool FModified = false;
    bool FOfferListCopy = false;
    int FNewClientID = 0;
    std::unique_ptr<TovQuery> FClients;
    std::unique_ptr<TovQuery> FConfigLookup;
    QGroupBox *FDetails;
    QList<TBound> FBound;
    QList<QWidget *> FPanels;
    QLineEdit *FChildName;
    QLineEdit *FCorvalumePassword;
    QComboBox *FRegion;
    QComboBox *FCompany;
    QListWidget *FOptions;
    QPushButton *FOK;
    QPushButton *FCancel;
    QPushButton *FHelp;

    void LoadControls();
    void StoreControls();
    void FillRegionAndCompany();
    void ClientsBeforePost();
    bool PanelShown(const QString &Name) const;
};

namespace fmClientAdd {

// The six texts that depend on the mode, set at each opening.
struct TWording {
    QString Refusal, ErrorPrefix, AddCaption, ProgressTitle, ProgressOperation, NameTerm;
};
TWording Wording();

// Shows the dialog in add mode; the new client's ID when it was created, else -1.
int AddClientRec();
// Shows the dialog in edit mode; True when the user confirmed and the row was saved. ClientRec (when given) is
// filled only when the row had changed.
bool EditClientRec(int ClientID, TIF_ClientRec *ClientRec);
// Copies the configuration tables of the main dataset into the current (new) client dataset.
void FillNewClientDatasetWithConfigLists(bool CopyAll);

// The open dialog, or nullptr.
TfrmClientAdd *frmClientAdd();

// The program's type-list editor (Registry::Entry<TTypeListEditor>(), filled at start-up) over one column of the
// list: its field, label, width and control kind as the editor takes them; True on OK. Without it the region and
// company name lists are not edited.
struct TTypeListEditor {
    std::function<bool(const QString &ListName, const QString &Caption, const QString &Field, const QString &Label,
                       int Width, int ControlKind)>
        EditTypeCodes;
};

// Least forms of settings other screens own: the About box's in-house acceptance mode and the current client's
// Corvalume flag of the client flags. Both False until those screens set them.
bool &InHouseAcceptanceMode();
bool &UseCorvalume();

} // namespace fmClientAdd
