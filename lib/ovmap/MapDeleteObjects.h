#pragma once
// The Delete Layer Objects dialog: which objects of the visible layers a bulk delete takes. The view deletes.

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class TMapDeleteObjectsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapDeleteObjectsForm(QWidget *Parent = nullptr);
    QRadioButton *rbRestrict;
    QListWidget *lbPartial;
    QRadioButton *rbAll;
    QCheckBox *cbDeleteEmpty;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    // Neither option chosen raises; the dialog stays open.
    void OKClick();
};

namespace MapDeleteObjects {

// Restrict: only objects in the window; ExcludePartial: not those crossing its edge.
bool ShowMapDeleteObjectsDlg(bool &Restrict, bool &ExcludePartial, bool &DeleteEmptyLayers);

} // namespace MapDeleteObjects
