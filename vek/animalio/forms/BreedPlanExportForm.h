#pragma once
// The identification scheme and breeding-service export screen: in NLIS mode ("Export NLIS Files") the sale and
// death lines of the animals chosen through the animal search, in LambPlan mode ("Export LambPlan Files") the
// header of a LambPlan traits file (vek/animalio/NLISExport.h).

#include <QDialog>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class TAnimalObj;

class TfmExportBreedPlan : public QDialog {
    Q_OBJECT
public:
    explicit TfmExportBreedPlan(QWidget *parent = nullptr, bool LambPlan = false);
    ~TfmExportBreedPlan() override;
    bool LambPlanMode() const { return FLambPlan; }

    QLabel *lblTitle = nullptr, *lblStep4 = nullptr, *lblStep5 = nullptr, *lblStep6 = nullptr, *lblFileName = nullptr,
           *lblProgress = nullptr;
    QComboBox *cbDataType = nullptr;
    QPushButton *btnFilter = nullptr, *btnTools = nullptr, *btnFileLocation = nullptr, *btnExport = nullptr,
                *btnCancel = nullptr;
    QListWidget *lbxAnimals = nullptr;
    QMenu *popmTools = nullptr;
    QDateEdit *dtpDate = nullptr;
    QProgressBar *pbProgress = nullptr;

    // The animals of the search's statement, none selected.
    void LoadAnimals(const QString &SQL);
    void FilterClick();
    void FileLocationClick();
    void UpdateExport();
    // Asks before replacing a file, builds the lines and writes them whole; the number of lines, -1 when the user
    // kept the old file.
    int Export();
    int LineCount() const { return FLines; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &Name);

private:
    void FillList();
    void DisplayItemClick(QAction *Item, int Option);
    bool FLambPlan = false;
    QString FFileName;
    int FLines = 0;
    std::vector<std::unique_ptr<TAnimalObj>> FAnimals;
};

namespace BreedPlanExportForm {
void ShowNLISExport();
void ShowLambPlanExport();
} // namespace BreedPlanExportForm
