#pragma once
// The New Farm / Paddock dialog: adds a paddock of the map-data database, and its farm when that is new. A farm
// typed into the farm box that is not listed yet is stored at once.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TMapDataNewAreaForm : public QDialog {
    Q_OBJECT
public:
    TMapDataNewAreaForm(const QString &FarmName, const QString &PaddockName, QWidget *Parent = nullptr);

    QComboBox *cbGroup;
    QLineEdit *edArea;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // A farm name left in the box that the list lacks becomes a farm row and an entry of the list.
    void GroupNotInList();
    // Checks the names, finds or adds the farm, adds the paddock and closes; errors keep the dialog open.
    void OKClick();

private:
    void FillGroups();
    void AddArea(const QString &Group, int GroupID, const QString &Area);
};

namespace MapDataNewArea {

// The names prefill the boxes; on OK they receive the farm and paddock entered.
bool ShowMapDataNewAreaDlg(QString &FarmName, QString &PaddockName);

} // namespace MapDataNewArea
