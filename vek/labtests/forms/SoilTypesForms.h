#pragma once
// The soil types: the list window "Soil Types List" (Add, Edit, Delete, Close) and the one-field record dialog that
// adds or edits a soil type with its capitalising entry picture.

#include "vek/base/widgets/KeyForms.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

// The record dialog: "Add a Soil Type Item" or "Edit a Soil Type Item".
class TfrmSoilList : public T_KeyDlgForm {
    Q_OBJECT
public:
    // SoilID 0 adds.
    explicit TfrmSoilList(int SoilID, QWidget *Parent = nullptr);
    QLineEdit *edtSoil;
    // The soil type added or saved; 0 until OK succeeded.
    int Saved() const { return FSaved; }

protected:
    void done(int Result) override;

private:
    int FSoilID;
    QString FRemembered;
    int FSaved = 0;
};

class TfrmSoilListList : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmSoilListList(QWidget *Parent = nullptr);
    QTableWidget *grdSoil;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btClose, *btHelp;
    // The soil type of the current row; 0 with none.
    int CurrentSoilID() const;
    void Reload(int SoilID);
    void AddClick();
    void EditClick();
    void DeleteClick();

protected:
    bool FormKeyPress(QKeyEvent *Event) override;

private:
    void UpdateButtons();
};

namespace SoilTypesForms {

// True when the list window was left by its Close button.
bool ShowSoilTypesList();
// The add dialog: true when a soil type was added.
bool AddSoilType();

} // namespace SoilTypesForms
