#pragma once
// The record dialogs of the master lists that crops and fertilisers pick from: growth stages, crop monitoring
// items, harvest monitoring items, targets (pests, diseases, weeds and pasture species) and nutrients. One dialog
// class serves them all; each member keeps its own order of checks, its own default short name and its own
// follow-up (a refresh of the docked view after a rename, a marked pick list). Also here: giving a crop its
// standard growth stages, and removing a target with everything that refers to it.

#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;

namespace MasterItemDialogs {

// The checks of OK, each member runs its own list in its own order.
enum TCheck {
    ckEmptyName,     // "\"<label>\" must have a value"
    ckAddDuplicate,  // add mode: "<label> \"<name>\" already exists"
    ckEditDuplicate, // edit mode: "Edited <label> already exists", the former name put back
    ckWeedType,      // weeds kind: the type becomes 2
    ckEmptyType      // "\"Item Type\" must have a value"
};

enum TMember { mGrowthStage, mCMonItem, mHarvMonItem, mTarget, mNutrient, mPestStage };

struct TMasterMember {
    TMember Member;
    QString FormName;
    QString Table;
    QString KeyField;
    QString NameField;
    QString ItemLabel;  // "Growth Stage": captions, notes
    QString Heading;
    int HelpContext = 0;
    QString NameCaption;
    QString AddFailure; // the error trap's routine when no ID can be drawn
    QList<TCheck> Checks;
    bool ShortNameMask = false;
    // The default short name drops `";./:*?\|<>`, turns control characters into blanks and collapses blanks.
    bool CleanShortName = false;
    bool TrimName = false;
    // The full validation also runs when the focus leaves the name and enters the CA code.
    bool ValidateOnLeave = false;
    // The notes' caption when it is not the dialog's.
    QString NoteCaption;
    // "Include in current data entry picklist?" bound to IsCurrent (new rows start current).
    bool HasIsCurrent = false;
    bool ShortNameUpper = false;
    bool DefaultShortName = true;
};

// The member's definition (kind 1 of targets: weeds and pasture species).
TMasterMember Member(TMember Which, int TargetKind = 0);

} // namespace MasterItemDialogs

// The record dialog: adds a master item (the dataset appended) or edits the current one.
class TMasterItemDialog : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TMasterItemDialog(const MasterItemDialogs::TMasterMember &Member, TDataSet *DataSet, bool IsEdit,
                      int TargetKind = 0, QWidget *Parent = nullptr);

    QComboBox *edtGS() const { return FNameCombo; }
    QLineEdit *edtName() const { return FName; }
    QLineEdit *edtShortName() const { return FShortName; }
    QLineEdit *edtCACode() const { return FCACode; }
    QLabel *lblCACode() const { return FCACodeLabel; }
    QLineEdit *edMeradoID() const { return FMerado; }
    QComboBox *cbPests() const { return FType; }
    QCheckBox *chkContaminant() const { return FContaminant; }
    QCheckBox *cbxIsCurrent() const { return FIsCurrent; }
    QStringList Suggestions() const { return FSuggestions; }

    // The name as typed (combo or edit).
    QString NameText() const;
    void SetNameText(const QString &Text);
    // The focus leaves the name control (or, for short names of targets, the short name).
    void NameExit();
    void CACodeEnter();
    // OK: copies the controls into the row, validates, and closes as the mode says.
    void btOKClick();

    bool NameChanged() const { return FNameChanged; }
    bool ListChanged() const { return FListChanged; }
    // A failed post of a rename, for the caller to raise after the dialog.
    std::exception_ptr PostError() const { return FPostError; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildSuggestions();
    void LoadControls();
    void CopyControls();
    // The first failing check, noted; False when valid.
    bool Invalid();
    void Refuse(const QString &Text, QWidget *Focus);
    bool NameExists(const QString &Name) const;
    int SelectedType() const;

    MasterItemDialogs::TMasterMember FMember;
    TDataSet *FDataSet;
    bool FIsEdit;
    int FKind;
    QVariant FFormerName;
    QVariant FFormerType;
    bool FNameChanged = false;
    bool FListChanged = false;
    std::exception_ptr FPostError;
    QStringList FSuggestions;

    QComboBox *FNameCombo = nullptr;
    QLineEdit *FName = nullptr;
    QLineEdit *FShortName;
    QLabel *FCACodeLabel;
    QLineEdit *FCACode;
    QLabel *FMeradoLabel = nullptr;
    QLineEdit *FMerado = nullptr;
    QLabel *FTypeLabel = nullptr;
    QComboBox *FType = nullptr;
    QCheckBox *FContaminant = nullptr;
    QCheckBox *FIsCurrent = nullptr;
};

class TfrmGrowthStagesMaster : public TMasterItemDialog {
    Q_OBJECT
public:
    using TMasterItemDialog::TMasterItemDialog;
};

namespace MasterItemDialogs {

// The default short name of a growth stage: the first three characters of the name, cleaned.
QString DefaultGrowthStageShortName(const QString &Stage);

// ---- Growth stages
bool AddGrowthStage(TDataSet *Master);
bool EditGrowthStage(TDataSet *Master);
// Closes and reopens the lists module's growth stage tables, so lookups elsewhere see current names.
void ReopenGrowthStageLists();
// Gives the crop a growth stage for every name (master stages made where missing, names matched without regard
// to case); the number of crop stages added. Each failing name is reported and skipped.
int AddGrowthStagesToCrop(const QVariant &CropID, const QStringList &Names);

// ---- Crop and harvest monitoring items
bool AddMonItem(TDataSet *Master);
bool EditMonItem(TDataSet *Master);
bool AddHarvMonItem(TDataSet *Master);
bool EditHarvMonItem(TDataSet *Master);

// ---- Targets: kind 0 crop pests and diseases, 1 weeds and pasture species
bool AddTargetItem(TDataSet *Master, int Kind);
bool EditTargetItem(TDataSet *Master);
// Deletes the target with every row that refers to it (both questions, one transaction); true when deleted.
bool RemoveTargetItem(TDataSet *Master);

// The two questions of a list item's deletion (the words of the generic deletion): the item itself, then the
// number of rows that will go. True for Yes.
bool AskDeleteItem(const QString &Caption, const QString &ItemWord, const QString &Name);
bool AskDeleteRows(const QString &Caption, int Rows);

// ---- Nutrients
bool AddMasterNutrient(TDataSet *Master);
bool EditMasterNutrient(TDataSet *Master);
inline bool ShowNewMasterNutrientDialog(TDataSet *Master)
{
    return AddMasterNutrient(Master);
}

// ---- Pest growth stages
bool AddPestGrowthStage(TDataSet *Master);
bool EditPestGrowthStage(TDataSet *Master);

} // namespace MasterItemDialogs
