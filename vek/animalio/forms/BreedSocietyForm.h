#pragma once
// The breed society screen in its weight import mode ("Import NZ Breed Society Animal Weights" or "Import BreedPlan
// Australia Animal Weights"): the weight file, the traits that hold the four scan measurements (remembered per user,
// never one trait for two), and Continue storing the file's weights, scans, performance groups and fates
// (vek/animalio/BreedSocietyFiles.h).

#include "vek/animalio/BreedSocietyFiles.h"

#include <QDialog>

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFrameExportAnimalList;

class TfmImportNZBreedSocietyWeight : public QDialog {
    Q_OBJECT
public:
    enum TMode : int { smImport = 0, smAnimalExport = 1, smMatureExport = 2 };
    explicit TfmImportNZBreedSocietyWeight(QWidget *parent = nullptr, int Mode = smImport);
    int Mode() const { return FMode; }

    QLabel *lblTitle = nullptr, *lblProgress = nullptr;
    QLineEdit *edFileName = nullptr;
    QPushButton *btnFileLocation = nullptr, *btnViewFile = nullptr, *btnContinue = nullptr, *btnCancel = nullptr,
                *btnHelp = nullptr;
    std::array<QComboBox *, 4> cbxTraits{};
    std::array<QPushButton *, 4> btnAddTrait{};
    QCheckBox *chkViewLog = nullptr;
    // The export modes: the animal selection first, then the file (save button), the breed society code (animal
    // export) or the traits and the mature weight type (mature weight export).
    QWidget *pgSelect = nullptr, *pgOptions = nullptr;
    TFrameExportAnimalList *FrameAnimals = nullptr;
    QPushButton *btnFileSave = nullptr;
    QLineEdit *edBreedSocietyCode = nullptr;
    QComboBox *cbMatureWeight = nullptr;
    QLabel *lblStep1 = nullptr, *lblCode = nullptr, *lblMatureWeight = nullptr, *lblLastStep = nullptr;
    std::array<QLabel *, 4> lblTraits{};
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
    void FileSaveClick();
    // The animals chosen on the selection page (every listed one when none is chosen), in list order.
    QList<int> ChosenAnimals();

private:
    void ExportAnimals();
    void ExportMatureWeights();
    // Reads and stores the file; false when it stopped before storing anything and the screen stays open.
    bool Import();
    BreedSocietyFiles::TTraitChoices FChoices{};
    bool FImportRan = false, FFilling = false;
    int FMode = smImport;
};

namespace BreedSocietyForm {
// The screen in import mode, modally; the trait choices saved afterwards when an import ran.
void ShowBreedSocietyWeightImport();
// The screen in animal export mode.
void ShowBreedSocietyAnimalExport();
// The screen in mature weight export mode; the trait choices saved afterwards when an export ran.
void ShowBreedSocietyMatureWeightExport();
} // namespace BreedSocietyForm
