#pragma once
// "Trait Item": adds a trait definition or edits one, with the client's use of it; in edit mode the trait's
// records follow a renamed or removed list item and a changed valid range at once, when confirmed.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitDefs.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TRightEdit;

class TfmTraitListEdit : public T_KeyForm {
    Q_OBJECT
public:
    // TraitID 0 adds a trait.
    explicit TfmTraitListEdit(int TraitID, QWidget *Parent = nullptr);

    QLabel *pnlTitle, *lblTraitType, *lblCreateType, *lblRangeFrom, *lblRangeTo, *lblUnit, *lblDecimalPlaces,
        *lblListItems;
    TRightEdit *edtLongName, *edtShortName, *edtRangeFrom, *edtRangeTo, *edtUnit, *edtExportName;
    QComboBox *cbxTraitType, *cbxCreateType;
    QPlainTextEdit *mmComment;
    QListWidget *lbxListItems;
    QPushButton *btnTools, *btnOK, *btnCancel;
    QMenu *mnuTools;
    QAction *miAdd, *miEdit, *miDelete;
    QCheckBox *chbxApplyRange, *chkCurrent, *chkDeletable, *chkUseClient, *chkValidateOnImport;
    QSpinBox *spnDecimalPlaces;

    bool AddMode() const { return FAdd; }
    // The type index: 0 numeric, 1 text, 2 list, 3 yes/no, 4 date.
    int TypeIndex() const;
    // The checks of OK in their order; True when the dialog may close.
    bool CheckOK();
    // The dialog's values on the definition (the trait as opened in edit mode).
    TraitDefs::TTraitDef Result() const;
    bool UsedByClient() const;

    void AddListItem();
    void EditListItem();
    void DeleteListItem();

protected:
    // Insert, Enter and Delete on the list items add, edit and delete one.
    bool FormKeyPress(QKeyEvent *Event) override;

private:
    void ApplyLayout();
    void RangeEnabling();
    bool RangeChecks();
    QFormLayout *FForm;
    QHBoxLayout *FListRow, *FRangeRow;
    bool FAdd;
    bool FService = false, FSystem = false;
    TraitDefs::TTraitDef FTrait;
    QStringList FItemsAtOpening;
};

namespace TraitEditForm {

// Add mode; on OK saves the trait, sets LongName to its long name and answers True.
bool AddTraitItem(QString &LongName);
// Edit mode for the trait of that ID; on OK saves it, sets LongName and answers True.
bool EditTraitItem(int TraitID, QString &LongName);

} // namespace TraitEditForm
