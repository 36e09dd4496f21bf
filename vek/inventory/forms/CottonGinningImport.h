#pragma once
// The ginning results import window: a gin's results file chosen, its gin assigned to a harvest destination, a
// season chosen and the file's columns mapped to bale fields, then imported; the run's log is shown afterwards.

#include "vek/base/widgets/KeyForms.h"
#include "vek/inventory/CottonGinning.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfmImportCottonGinningCSV : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmImportCottonGinningCSV(QWidget *Parent = nullptr);

    QLineEdit *edFileName, *edGin;
    QPushButton *btnBrowse, *btnNewDest, *btnImport, *btnCancel;
    QComboBox *cbDestination, *cbSeason;
    QTableWidget *grdMapping;

    // Loads the file and applies the saved mapping; a file without lines leaves the mapping empty.
    void LoadCSVFile(const QString &Path);
    // The chosen target of each heading, in heading order.
    QStringList Mapping() const;
    // The Import button: checks, saves the mapping, imports, shows the log and closes with OK.
    void ImportClick();
    const CottonGinning::TImportResult &Result() const { return FResult; }

protected:
    bool FormKeyPress(QKeyEvent *Event) override;

private:
    void BrowseClick();
    void FillDestinations();
    void Problem(const QString &Text);
    CottonGinning::TGinningFile FFile;
    CottonGinning::TImportResult FResult;
};

namespace CottonGinningForms {

void ShowImportCottonGinningCSV();

} // namespace CottonGinningForms
