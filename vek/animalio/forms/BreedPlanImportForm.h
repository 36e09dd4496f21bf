#pragma once
// The BreedPlan import screen ("Import BreedPlan Files"): the data type, the file, and Continue, which reads the file
// (vek/animalio/BreedPlanFiles.h) and hands its records to the matching engine.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfmImportBreedPlan : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportBreedPlan(QWidget *parent = nullptr);

    QComboBox *cbDataType = nullptr;
    QLineEdit *edFileName = nullptr;
    QPushButton *btnFileLocation = nullptr, *btnContinue = nullptr, *btnCancel = nullptr;
    QLabel *lblStep3 = nullptr, *lblProgress = nullptr;
    QProgressBar *pbProgress = nullptr;

    void SetFileName(const QString &FileName);
    void actImportUpdate();
    void btnFileLocationClick();
    void actImportExecute();

private:
    // Reads the shown file as the selected data type and hands it over; false when it stopped on an unreadable
    // record (the screen stays open).
    bool ReadFixedWidthFile();
};

namespace BreedPlanImportForm {
// The backup notice, then the screen in BreedPlan mode, shown modally.
void ShowBreedPlanImport();
} // namespace BreedPlanImportForm
