#pragma once
// The paddock dialog: adds a paddock to a farm, or renames a paddock and corrects its areas (offering the arable
// area change to the paddock's records). It speaks in the user's own paddock and farm words. A paddock name is
// unique per farm, ignoring case and surrounding blanks.

#include "vek/base/widgets/KeyForms.h"
#include "vek/paddocks/PdkRegister.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;

class TAddNewPdkForm : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    // DataSet is a PdkStats table or live query: add appends to it (through ShowForm), rename edits its current
    // row. Farm is the farm preselected on add (by name).
    TAddNewPdkForm(TDataSet *DataSet, bool Rename, const QString &Farm, QWidget *Parent = nullptr);

    QLabel *paTitle() const { return FTitle; }
    QLabel *lbFarm() const { return FFarmLabel; }
    QLabel *lbName() const { return FNameLabel; }
    QComboBox *cbFarm() const { return FFarm; }
    QLineEdit *edPdk() const { return FPdk; }
    QLineEdit *edSize() const { return FSize; }
    QLineEdit *edAArea() const { return FAArea; }
    QLineEdit *edSeedArea() const { return FSeedArea; }

    // The chosen farm's ID, -1 when none.
    int ChosenFarmID() const;
    QString ChosenFarm() const;

    // The total area typed on add fills the arable and maximum workable areas.
    void AreaChange();
    void btOKClick();
    // The chosen farm remembered for the next add.
    void FormClose();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    // A failed check: the note, the control focused.
    void Refuse(const QString &Text, QWidget *Focus);
    // What the boxes hold, for the checks and the save.
    PdkRegister::TPaddockEntry Entry() const;
    bool Checked();
    void SaveNew();
    // False when the area question was cancelled: nothing is saved and the dialog stays.
    bool SaveRename();

    TDataSet *FDataSet;
    bool FRename;
    bool FShown = false;
    double FOriginalAArea = 0;

    QLabel *FTitle;
    QLabel *FFarmLabel;
    QLabel *FNameLabel;
    QComboBox *FFarm;
    QLineEdit *FPdk;
    QLineEdit *FSize;
    QLineEdit *FAArea;
    QLineEdit *FSeedArea;
};

namespace AddNewPdk {

constexpr int HelpContextPaddock = 15004;

// Adds a paddock on the chosen farm; DataSet may be nullptr (the dialog then appends through its own query). On
// OK gives the new paddock's trimmed name and ID and the chosen farm's trimmed name and ID. FarmID is the
// caller's farm, which the dialog finds by its name Farm.
bool ShowAddPaddock(TDataSet *DataSet, int FarmID, const QString &Farm, QString &NewPdkName, int &NewPdkID,
                    QString &NewFarm, int &NewFarmID);
// Renames the paddock DataSet is positioned on and corrects its areas; the row is cancelled unless OK.
bool ShowRenamePaddock(TDataSet *DataSet, const QString &Farm);

} // namespace AddNewPdk
