#pragma once
// What the consumable dialogs share: the settings that shape them (read from the program at each opening, or
// given by a test), and the small steps every one of them takes on the caller's record.

#include <QString>
#include <QVariant>

#include <functional>

class QDialog;

class QComboBox;
class QWidget;
class TDataSet;
class TwwDBComboBox;

namespace ConsumableDialogs {

struct TDialogOptions {
    bool Metric = true;
    bool ConsumableInterfacing = false;
    bool Orbanvale = false;
    bool VitOnly = false;
    bool Horticulture = false;
    // Label-product mode.
    bool LabelProducts = false;
    // The crop-diary (Sedrowick) edition.
    bool CropDiaryEdition = false;
    // The chemical database is the source of products.
    bool ChemicalDatabaseInUse = false;
    // The client's country (the master fertilisers offered).
    int CountryID = 0;
};

// The program's settings of the moment, unless a source is installed.
TDialogOptions Options();
// Tests install their own settings; nullptr puts the program's back.
void SetOptionsSource(std::function<TDialogOptions()> Source);

// The input mask of list item names: the first letter of each word is made upper case, "*?" refused.
inline const QString kNameMask = QStringLiteral("*[![*?]*[{#, ,.,;,,;;,:,;[,;],(,),}],#,@]");
// What the mask does to a typed name.
QString ApplyNameMask(const QString &Text);

bool Editing(TDataSet *DataSet);
// Writes a control's value into the record (put into edit when needed); TheDate becomes today when it changed.
void WriteField(TDataSet *DataSet, const QString &FieldName, const QVariant &Value);
// The unit ID of a field, 0 for null.
int UnitOf(TDataSet *DataSet, const QString &FieldName);
// Fills a unit combo (FillUnitsList with FirstFill ? 7 : 39) and shows UnitID.
void FillUnitCombo(TwwDBComboBox *Combo, const QString &Kinds, bool FirstFill, int UnitID);
int ComboUnit(const TwwDBComboBox *Combo);
// "L" or "M" after the unit's kind, else "ML" (Wide: "A", "L", "M" or "O", else "MLAO").
QString ApplicationKinds(int PurchaseUnit, bool Wide);
// The note of a failed check: caption, "Please Note", a centred note.
void CheckNote(const QString &Caption, const QString &Text);
// An OK that failed: the busy cursor reset, the error trap shown with the dialog's data (Abort there is taken as
// the answer) and the dialog closed with Cancel.
void CancelAfterFailure(QDialog *Dialog, TDataSet *DataSet, const QString &Context);
// The refusal of the add and edit name checks, or empty; an edited row refused gets its name at opening back.
QString NameCheck(TDataSet *DataSet, const QString &KindWord, bool Adding, const QVariant &NameAtOpening);
// Sets the width and height of the dialog from the visible panels of its data panel (each plus 1), plus 20.
void SizeToPanels(QWidget *Form, QWidget *DataPanel, int ButtonBarHeight);

} // namespace ConsumableDialogs
