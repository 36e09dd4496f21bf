#pragma once
// The Save As dialog of map views: a name among the stored views of one view type, with the overwrite question
// and the deleting of a stored view.

#include "lib/ovmap/MapView.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TMapViewSaveAsForm : public QDialog {
    Q_OBJECT
public:
    TMapViewSaveAsForm(const QString &Name, TMapViewType ViewType, QWidget *Parent = nullptr);
    QListWidget *MapViewList;
    QLineEdit *SaveName;
    QPushButton *btnOK;
    QPushButton *btnDelete;
    // The ID of the stored view of that name, ignoring case; -1 for a new name.
    int ViewIDOf(const QString &Name) const;
    void FillList();
    void OKClick();
    // An empty name raises; a stored view is deleted after the warning.
    void DeleteClick();

private:
    TMapViewType FViewType;
};

namespace MapViewSaveAs {

// True on OK with the name and the ID of the stored view of that name (-1 for a new one).
bool MapViewSaveAsDlg(QString &Name, int &ViewID, TMapViewType ViewType);

} // namespace MapViewSaveAs
