#pragma once
// "Assign Ear Tags and Traits to Animals...": one new animal for each chosen un-assigned tag, sharing the common
// details entered once and one record of each trait row shown. Opened from the main menu, the register's Tools
// menu and the livestock wizard (where parents and mob are not available and the birth date follows the job).

#include "vek/animals/BulkAdd.h"
#include "vek/animals/TagList.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

class TfmBulkAdd : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmBulkAdd(bool Wizard, QWidget *Parent = nullptr);
    ~TfmBulkAdd() override;

    QListWidget *lbxLeft, *lbxRight;
    QPushButton *btnInclude, *btnIncAll, *btnExclude, *btnExcAll;
    QLabel *lblCount;
    QComboBox *cbxSex;
    QDateEdit *cbxBirthDate, *cbxTraitDate;
    QLineEdit *edtTattoo, *edtNickname, *edtSireVID, *edtDamVID, *edtMobPdk, *edtOtherID;
    QPushButton *btnSire, *btnDam, *btnMobPdk;
    QPlainTextEdit *mmComments;
    QCheckBox *chkOffFarm;
    QLabel *lblTraitDate;
    QScrollArea *sbTraits;
    QPushButton *btnTraitList, *btnInsertTrait, *btnRemoveTrait;
    QMenu *pmInsertTrait, *pmRemoveTrait;
    QPushButton *btnApply, *btnClose, *btnHelp, *btnVIDList, *btnClearDetails;

    // One trait row: its trait, caption and editor.
    struct TTraitRow {
        TTraitObj Trait;
        QLabel *Label = nullptr;
        QWidget *Editor = nullptr;
    };
    const QList<TTraitRow> &TraitRows() const { return FRows; }
    const QList<TTraitObj> &Traits() const { return FTraits; }

    // Moves the selected entries (All: every entry) into the selected list, or back.
    void MoveTags(bool ToSelected, bool All);
    // Shows or stops showing the trait (as the trait menus' items do), keeping the choice.
    void InsertTrait(int TraitID);
    void RemoveTrait(int TraitID);
    void ClearDetails();
    void PickParent(bool Sire);
    void PickMobPdk();
    // Adds one animal per selected entry; the number added.
    int Apply();
    void ShowTraitsList();
    void ShowTagList();

private:
    void LoadTags();
    void LoadTraits();
    void AddTraitRow(const TTraitObj &Trait);
    void LayoutTraitRows();
    void UpdateTraitButtons();
    void UpdateCount();
    BulkAdd::TTraitValue RowValue(const TTraitRow &Row) const;
    TTraitObj *FindTrait(int TraitID);

    bool FWizard;
    std::unique_ptr<TTagList> FTags;
    QList<TTraitObj> FTraits;
    QList<TTraitRow> FRows;
    QGridLayout *FRowsLayout = nullptr;
    QWidget *FRowsWidget = nullptr;
    int FSireID = -1, FDamID = -1, FMobID = -99, FPdkID = -99;
};

namespace BulkAddForm {

// Shows the dialog modally; True when it was closed with "&Close".
bool Execute(bool Wizard);
// The livestock wizard's job date and operation.
void WizardJob(TDateTime &Date, int &OperationID);

} // namespace BulkAddForm
