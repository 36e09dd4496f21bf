#pragma once
// The pattern the configuration lists share: a list form with a heading, a read-only grid over a live query and
// Add, Edit, Delete and Close; and a record dialog that names one row (a name unique in its table, a change of
// letter case alone accepted) and says whether data entry offers it.

#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/ListMaintenance.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDBGrid;
class TDataSet;
class TDataSource;
class TovQuery;

class TListMaintenanceForm : public QDialog {
    Q_OBJECT
public:
    TListMaintenanceForm(const QString &Name, const QString &Caption, const QString &Heading, QWidget *Parent);
    ~TListMaintenanceForm() override;

    TovQuery *Query() const { return FQuery.get(); }
    TDBGrid *grd() const { return FGrid; }
    QPushButton *btnAdd() const { return FAdd; }
    QPushButton *btnEdit() const { return FEdit; }
    QPushButton *btnDelete() const { return FDelete; }

    virtual void btnAddClick() = 0;
    virtual void btnEditClick() = 0;
    virtual void btnDeleteClick() = 0;
    virtual void SetButtons() = 0;

protected:
    // Runs Add; when it adds nothing the list goes back to the row it was on.
    void AddKeepingRow(const std::function<bool()> &Add);
    void ReopenQuery();
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    TDBGrid *FGrid;
    QPushButton *FAdd;
    QPushButton *FEdit;
    QPushButton *FDelete;
    QPushButton *FClose;
};

class TNamedRecordDialog : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    struct TWords {
        QString ItemName;       // "Spray Nozzle"
        QString MessageCaption; // "Spray Nozzles"
        QString Table;          // where names are unique
        QString NameField;
        QString EditedTwiceText; // the refusal of a rename; empty: the same text as for a new name
        QString AddFailure;      // routine text of a failed add
    };
    TNamedRecordDialog(const TWords &Words, TDataSet *Query, bool IsEdit, QWidget *Parent);

    QLineEdit *edName() const { return FName; }
    QCheckBox *cbxIsCurrent() const { return FIsCurrent; }
    bool IsEdit() const { return FIsEdit; }

    // Caption, picture mask and the controls from the row.
    virtual void FormShow();
    // Validates; when valid copies the controls into the row and closes with OK.
    void btOKClick();

    // Starts the row (append or edit), shows the dialog and posts or cancels; True on OK.
    static bool Run(TNamedRecordDialog &Form, TDataSet *Query);

protected:
    // The row's own values for a new record (its ID ...), and copies of the dialog's extra controls.
    virtual void AssignNew() = 0;
    virtual void CopyExtras() {}

    TWords FWords;
    TDataSet *FQuery;
    bool FIsEdit;
    QString FStartName;
    QLineEdit *FName;
    QCheckBox *FIsCurrent;

private:
    bool Validate();
    void Refuse(const QString &Text);
};
