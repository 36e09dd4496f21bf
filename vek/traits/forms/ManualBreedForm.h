#pragma once
// "Manual Breed Composition": asked during an animal import for one animal's breeds and shares, with the choice of
// giving every further animal of the import the same composition.

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TfmManualBreedComposition : public QDialog {
public:
    explicit TfmManualBreedComposition(const QString &VisualID, QWidget *Parent = nullptr);

    // The breed of a row by name (empty for none) and its share as typed; a share is kept only above 0.
    void SetBreed(int Row, const QString &Name);
    void SetPercentage(int Row, const QString &Text);
    QString Breed(int Row) const;
    QString Percentage(int Row) const;
    // 100 less the shares of the rows with both a breed and a share (a share that is no number counts 0).
    double Remainder() const;
    bool Complete() const;
    // The Down and Right keys: to the last row, adding one after a last row with both cells filled; the Left key.
    void MoveOn();
    void MoveBack();
    // OK and Cancel with their checks and questions; True when the window may close.
    bool CanAccept();
    bool CanCancel();
    // The filled rows with a listed breed: breed ID and share as typed.
    QList<std::pair<int, QString>> Answer() const;

    QLabel *pnlTitle, *lblRemainder;
    QTableWidget *grdBreeds;
    QCheckBox *chkApplyToAll;
    QPushButton *btnOK, *btnCancel;
    QList<std::pair<int, QString>> BreedList; // breed ID and name, by name

    void reject() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void AddRow();
    void UpdateRemainder();
    bool Filled(int Row) const;
};

namespace ManualBreedForm {
// Shows the window for the animal; True after OK, with Breeds (emptied first) and ApplyToAll filled; after Cancel
// False with Breeds empty and ApplyToAll false.
bool AskManualBreedComposition(int AnimalID, const QString &VisualID, bool &ApplyToAll,
                               QList<std::pair<int, QString>> &Breeds);
} // namespace ManualBreedForm
