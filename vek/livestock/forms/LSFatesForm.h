#pragma once
// The livestock fates: the maintenance window "Livestock Fates and Disposal Codes" (causes of death and culling
// reasons edited in a grid, with the disposal types and codes that outside registries expect), and the small
// dialog in which the single-animal editor records an animal's fate and fate date.

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class TDBGrid;
class TDataSource;
class TovQuery;

class TFatesForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TFatesForm(QWidget *Parent = nullptr);
    ~TFatesForm() override;

    QLabel *paHeading;
    QTabBar *tcLSFates;
    TDBGrid *grdFates;
    QPushButton *btClose, *btNewType, *btAdd, *btEdit, *btDelete;
    TovQuery *qryFates() const { return FQuery.get(); }

    bool CanEdit = false;
    bool StatusChanged = false;
    QString SortField = QStringLiteral("Name");
    QString SortDir = QStringLiteral("ASC");

    // Applies the modes and rights, opens the list and sizes the window (ShowLSFates' steps before showing).
    void Prepare();
    void FillDisposalTypes();
    void OpenFates();
    // The title button of a column (by field name); only Name, DisposalType and DisposalCode sort.
    void grdFatesTitleButtonClick(const QString &FieldName);
    void tcLSFatesChange(int Index);
    void btAddClick();
    void btEditClick();
    void btDeleteClick();
    void btNewTypeClick();
    void btCloseClick();

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    bool FOwnTransaction = false;

    void SetEditRights();
    void ApplyColumns();
    void UpdateButtons();
    void FocusName();
    bool PostPending();
    void NewRecord();
    void BeforePost();
    void AfterPost();
    void PostFailed();
    void BeforeDelete();
    void Guarded(const QString &Routine, const std::function<void()> &Step);
};

class TfmFateAddEdit : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmFateAddEdit(QWidget *Parent = nullptr);

    QLabel *paTitle;
    QRadioButton *rbDeath, *rbCulling;
    QComboBox *cbxDisposalTypes, *cbxFateName;
    QDateEdit *edtFateDate;
    QPushButton *btOK, *btCancel, *btnConfigureFates;

    bool AddMode = false;
    int GivenFateID = -1;
    TDateTime GivenDate = 0;
    int LoadedTypeID = -1;

    // Index 0 death causes, 1 culling reasons.
    void FillDisposalTypes(int Kind);
    void FillFateNames();
    void cbxDisposalTypesChange();
    void cbxFateNameChange();
    bool CanAccept() const;
    void btnConfigureFatesClick();
    int ChosenTypeID() const;
    int ChosenFateID() const;
};

namespace LSFates {

void ShowLSFates();
// The chosen fate, or FateID when cancelled (FateName and NewFateDate then unchanged).
int EditFateDetails(int FateID, const QString &Title, QString &FateName, TDateTime FateDate, TDateTime &NewFateDate);
// The chosen fate, or -1 when cancelled.
int AddFateDetails(QString &FateName, TDateTime &FateDate);

} // namespace LSFates
