#pragma once
// The dialog that adds or edits one laboratory test item (soil, leaf, water or sap) on the screen's own table: the
// names, guides, result type, notes and code. OK refuses an empty name and a name the table already holds.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;
class TDataSet;

class TfrmSoilTestEdit : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    // Table names the kind of test (the heading and help context follow it); the row is already appended or in edit.
    TfrmSoilTestEdit(TDataSet *DataSet, const QString &Table, bool IsEdit, QWidget *Parent = nullptr);

    QLineEdit *edLongName() const { return FLongName; }
    QLineEdit *edShortName() const { return FShortName; }
    QLineEdit *edMeradoID() const { return FMerado; }
    QLineEdit *edGuideLow() const { return FGuideLow; }
    QLineEdit *edGuideHigh() const { return FGuideHigh; }
    QRadioButton *rbText() const { return FText; }
    QRadioButton *rbNumeric() const { return FNumeric; }
    QWidget *gbType() const { return FTypeGroup; }
    QPlainTextEdit *edNotes() const { return FNotes; }
    QLineEdit *edCACode() const { return FCACode; }
    QWidget *paCACode() const { return FCACodePanel; }
    QLabel *lblHeading() const { return FHeading; }
    QString OpeningName() const { return FOpeningName; }

    // OK: copies the controls into the row and checks it; the dialog closes only when the row may be posted.
    void btOKClick();

private:
    void LoadControls();
    void CopyControls();
    void Refuse(const QString &Caption, const QString &Text);

    TDataSet *FDataSet;
    QString FTable;
    bool FIsEdit;
    QString FOpeningName;
    QLabel *FHeading;
    QLineEdit *FLongName, *FShortName, *FMerado, *FGuideLow, *FGuideHigh, *FCACode;
    QLabel *FMeradoLabel;
    QWidget *FTypeGroup, *FCACodePanel;
    QRadioButton *FText, *FNumeric;
    QPlainTextEdit *FNotes;
};

namespace SoilTestEdit {

// The dialog in add mode on Table's dataset (a new row appended); true after OK.
bool AddTestItem(TDataSet *Table, const QString &TableName);
// The dialog in edit mode on the dataset's current row; true after OK.
bool EditTestItem(TDataSet *Table, const QString &TableName);

} // namespace SoilTestEdit
