#pragma once
// The breed society screen in its weight import mode ("Import NZ Breed Society Animal Weights" or "Import BreedPlan
// Australia Animal Weights"): the weight file, the traits that hold the four scan measurements (remembered per user,
// never one trait for two), and Continue storing the file's weights, scans, performance groups and fates
// (vek/animalio/BreedSocietyFiles.h).

#include "vek/animalio/BreedSocietyFiles.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfmImportNZBreedSocietyWeight : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportNZBreedSocietyWeight(QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr, *lblProgress = nullptr;
    QLineEdit *edFileName = nullptr;
    QPushButton *btnFileLocation = nullptr, *btnViewFile = nullptr, *btnContinue = nullptr, *btnCancel = nullptr,
                *btnHelp = nullptr;
    std::array<QComboBox *, 4> cbxTraits{};
    std::array<QPushButton *, 4> btnAddTrait{};
    QCheckBox *chkViewLog = nullptr;
    QProgressBar *pbProgress = nullptr;

    const BreedSocietyFiles::TTraitChoices &Choices() const { return FChoices; }
    // True once an import's processing ran: the choices are then saved when the screen closes.
    bool ImportRan() const { return FImportRan; }
    TImportEventLog Log;

    void SetFileName(const QString &Name);
    void FillTraitLists();
    void TraitChosen(int Measure);
    void FileLocationClick();
    void ViewFileClick();
    void actImportUpdate();
    void actImportExecute();

private:
    // Reads and stores the file; false when it stopped before storing anything and the screen stays open.
    bool Import();
    BreedSocietyFiles::TTraitChoices FChoices{};
    bool FImportRan = false, FFilling = false;
};

namespace BreedSocietyForm {
// The screen in import mode, modally; the trait choices saved afterwards when an import ran.
void ShowBreedSocietyWeightImport();
} // namespace BreedSocietyForm
