#pragma once
// What the consumable dialogs share: the settings that shape them (read from the program at each opening, or
// given by a test), and the small steps every one of them takes on the caller's record.

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

class TDataSet;
class TLists;
class TovTable;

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
// The main window's client flags that Options reads (Registry::Entry<TClientFlags>()); start-up connects them, an
// empty one reads false.
struct TClientFlags {
    std::function<bool()> UseHorticulture;
    std::function<bool()> UseCorvalume;
};
// Tests install their own settings (Registry::Entry<TOptionsSource>()); empty: the program's.
struct TOptionsSource : std::function<TDialogOptions()> {
    using std::function<TDialogOptions()>::function;
};

// The input mask of list item names: the first letter of each word is made upper case, "*?" refused.
inline const QString kNameMask = QStringLiteral("*[![*?]*[{#, ,.,;,,;;,:,;[,;],(,),}],#,@]");
// What the mask does to a typed name.
QString ApplyNameMask(const QString &Text);

bool Editing(TDataSet *DataSet);
// Writes a control's value into the record (put into edit when needed); TheDate becomes today when it changed.
// Text the field may not hold (InputRanges) is not written.
void WriteField(TDataSet *DataSet, const QString &FieldName, const QVariant &Value);
// The unit ID of a field, 0 for null.
int UnitOf(TDataSet *DataSet, const QString &FieldName);
// "L" or "M" after the unit's kind, else "ML" (Wide: "A", "L", "M" or "O", else "MLAO").
QString ApplicationKinds(int PurchaseUnit, bool Wide);
// The note of a failed check: caption, "Please Note", a centred note.
void CheckNote(const QString &Caption, const QString &Text);
// The refusal of the add and edit name checks, or empty; an edited row refused gets its name at opening back.
QString NameCheck(TDataSet *DataSet, const QString &KindWord, bool Adding, const QVariant &NameAtOpening);

// The add and edit name checks of OK: the refusal shown under Caption; true when the name was refused.
bool NameRefused(TDataSet *DataSet, const QString &KindWord, bool Adding, const QVariant &NameAtOpening,
                 const QString &Caption);
// A refused unit change: the units at opening saved back and the row left in edit.
void PutBackUnits(TDataSet *DataSet, std::initializer_list<std::pair<QString, int>> UnitsAtOpening);
// A new consumable's ConID (and its accounting code when interfacing); Type < 0 leaves the type as it is.
int StampNewConsumable(TDataSet *DataSet, int Type, bool Interfacing);
// Posts the row and runs After in one transaction; on failure a row no longer in edit is refreshed (it was rolled
// back with the rest) and the failure goes on.
void PostInTransaction(TDataSet *DataSet, const std::function<void()> &After);
// Before a dialog opens: the lists module's datasets reopened (when the module exists) and the units list read again.
void ReopenForDialog(std::initializer_list<TovTable *(TLists::*)() const> ListsTables);

} // namespace ConsumableDialogs
