#pragma once
// The matching screen of the animal imports ("Import Data to Master List Data"): the existing animals with the
// incoming IDs matched to them, the unmatched IDs, the options and Import. It shows and edits the engine's model;
// the rules and the writers are the model's.

#include "vek/animalio/ImportMatching.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TImportMatchGrid;
class TProgress;

class TfmImportBreedPlanMatch : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportBreedPlanMatch(ImportMatching::TImportMatchModel &Model, QWidget *parent = nullptr);
    ~TfmImportBreedPlanMatch() override;

    TImportMatchGrid *grd = nullptr;
    QListWidget *lb = nullptr;
    QLabel *lblInfo = nullptr, *lblImportTo = nullptr, *lblImportFrom = nullptr, *pnlInfo = nullptr,
           *lbProgress = nullptr;
    QPushButton *btnUp = nullptr, *btnDown = nullptr, *btnImport = nullptr, *btnCancel = nullptr;
    QRadioButton *rbCreateNew = nullptr, *rbMatchedOnly = nullptr;
    QCheckBox *chkUpdateVIDs = nullptr, *chkUpdateData = nullptr, *chkCreateMobAttribs = nullptr, *chkViewLog = nullptr;
    QRadioButton *rbCalcBreedPercentages = nullptr, *rbUsePrimaryBreed = nullptr, *rbUserConfiguredBP = nullptr,
                 *rbBreedCompNone = nullptr;
    QGroupBox *gbxAttribs = nullptr;
    QWidget *pnlImportOnEID = nullptr;
    QLabel *lblEIDKeyImport = nullptr, *lblEIDMatchCount = nullptr;
    QProgressBar *pbProgress = nullptr;

    // The handlers the controls call; tests call them too.
    void lbMouseDown();
    void grdMouseDown(int Col, int Row);
    // Source: the list or the grid a drag began in.
    bool grdDragOver(QObject *Source, int Col, int Row) const;
    void grdDragDrop(QObject *Source, int Col, int Row);
    bool lbDragOver(QObject *Source) const;
    void lbDragDrop(QObject *Source);
    // Space or double click in the grid (FromGrid) or the list.
    void MoveMatchedItem(bool FromGrid);
    // Shift+Up (-1) and Shift+Down (1), and the buttons.
    void MoveCurrentRow(int Step);
    // The Import action: the question, the mappings, the writer, the log; closes with OK unless the user said no.
    void actImportExecute();
    void actImportUpdate();

    int DragListIndex() const { return FDragIndex; }
    int DragRow() const { return FDragRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh();
    void ReadOptions();
    void ShowLog();
    void StartDrag(QObject *Source);

    ImportMatching::TImportMatchModel &M;
    TProgress *FProgress = nullptr;
    int FDragIndex = -1, FDragRow = -1;
    bool FDragging = false;
    QObject *FDragSource = nullptr;
    QPoint FListPress;
};

namespace ImportMatchForm {
// Shows the matching screen of the model modally (through the key forms' modal runner); true when it closed by
// Import.
bool ShowImportMatch(ImportMatching::TImportMatchModel &Model);
} // namespace ImportMatchForm
