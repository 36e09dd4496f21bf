#pragma once
// "Edit Breeding Information": one animal's breed composition edited in the work table SA_BreedInfo, checked and
// saved on OK; a failed save keeps the window open with the rows as typed.

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfmBreeding : public QDialog {
public:
    explicit TfmBreeding(int AnimalID, QWidget *Parent = nullptr);
    ~TfmBreeding() override;

    // OK: posts the row being edited, checks and saves; True when the window may close.
    bool Accept();
    // Refills the breed drop-down from the breed list.
    void FillBreeds();

    TDBGrid *grdBreeds;
    QComboBox *cbxBreeds; // the breed list the drop-down offers (not shown)
    QPushButton *btnInsert, *btnDelete, *btnPost, *btnCancelRow, *btnOK, *btnCancel, *btnBreeds;
    std::unique_ptr<TovQuery> qryBreeds;

private:
    int FAnimalID;
    std::unique_ptr<TDataSource> dsBreeds;
};

namespace BreedingForm {
// Shows the window for the animal; True when it was saved with OK.
bool EditBreedComposition(int AnimalID);
} // namespace BreedingForm
