#pragma once
// The breeding-service import screen: in BreedPlan mode ("Import BreedPlan Files") the data type and the file, in
// LambPlan mode ("Import LambPlan Files") a dBase table and the traits date; Continue reads the file or table
// (vek/animalio/BreedPlanFiles.h) and hands its records to the matching engine.

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TfmImportBreedPlan : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportBreedPlan(QWidget *parent = nullptr, bool LambPlan = false);
    bool LambPlanMode() const { return FLambPlan; }

    QComboBox *cbDataType = nullptr;
    QLineEdit *edFileName = nullptr;
    QPushButton *btnFileLocation = nullptr, *btnContinue = nullptr, *btnCancel = nullptr;
    QLabel *lblStep3 = nullptr, *lblStep4 = nullptr, *lblProgress = nullptr;
    QDateTimeEdit *dtpTraitsDate = nullptr;
    QProgressBar *pbProgress = nullptr;
    // A destination weight list with its "New..." button and a weighing date step: kept on the screen, hidden in
    // both modes.
    QListWidget *lbWeights = nullptr;
    QPushButton *btnNewWeight = nullptr;
    QLabel *lblWeighingDate = nullptr;
    QDateTimeEdit *dtpWeighingDate = nullptr;

    void SetFileName(const QString &FileName);
    void actImportUpdate();
    void btnFileLocationClick();
    void actImportExecute();

private:
    // Reads the shown file as the selected data type and hands it over; false when it stopped on an unreadable
    // record (the screen stays open).
    bool ReadFixedWidthFile();
    void ReadLambPlanTable();
    bool FLambPlan = false;
};

namespace BreedPlanImportForm {
// The backup notice, then the screen in BreedPlan mode, shown modally.
void ShowBreedPlanImport();
// The same notice, then the screen in LambPlan mode.
void ShowLambPlanImport();
} // namespace BreedPlanImportForm
