#pragma once
// The test data export window: a file name (with Browse) and a season of the kind's records; OK writes the file and
// closes the window, a failure is shown and the window stays.

#include "vek/base/widgets/KeyForms.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmCSVExport : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmCSVExport(int Kind, QWidget *Parent = nullptr);

    QLineEdit *edtFileName;
    QComboBox *cbxYear;
    QPushButton *btnBrowse, *btnOK, *btnCancel;

    // Writes the file; nothing without a season or a file name.
    void OKClick();

private:
    void BrowseClick();
    int FKind;
};

namespace TestRecordForms {

void ShowTestDataExport(int Kind);

} // namespace TestRecordForms
