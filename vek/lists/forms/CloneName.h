#pragma once
// The small name dialog for one vineyard clone (under its variety) or one rootstock: adds a row or renames one,
// refusing an empty name and a name the list already holds.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace CloneName {

enum TCloneKind : int { ckClone = 0, ckRootstock = 1 };

class TAddCloneName : public QDialog {
    Q_OBJECT
public:
    // Name empty: adds a row. Otherwise edits the row found by ID (and SecondID when above 0); raises
    // "Unable to locate Edit Record" when it is gone.
    TAddCloneName(int Kind, const QString &Name, int ID, int SecondID, QWidget *Parent = nullptr);

    QLineEdit *edName() const { return FName; }
    // The checks, the edit log and the write; false (the dialog stays open) after a note.
    bool btOKClick();

    QString SavedName() const { return FSavedName; }
    int SavedID() const { return FSavedID; }
    int SavedSecondID() const { return FSavedSecondID; }

private:
    void Note(const QString &Text);

    int FKind;
    QString FTable, FNameField, FLabel, FKeyField, FSecondKey;
    QString FStartName;
    int FID, FSecondID;
    bool FIsEdit;
    QLineEdit *FName;
    QString FSavedName;
    int FSavedID = -1, FSavedSecondID = -1;
};

// True when OK was pressed; then Name, ID and (when one was given, i.e. not -1) SecondID hold the saved row's
// values. Kind 0: a clone (ID its VarietyID, SecondID its CloneID); kind 1: a rootstock (ID its RootstockID).
bool ShowCloneNameDialog(int Kind, QString &Name, int &ID, int &SecondID);

} // namespace CloneName
