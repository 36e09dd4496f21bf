#pragma once
// The animal file import screen ("Import From CSV File" and its three other types): the file, the lines before
// the headings, the column layout the user assigns, its saved formats, the default date or the reproductive season,
// and Continue, which hands the prepared lines to the matching engine. It shows and edits the import's data
// (vek/animalio/CSVImport.h).

#include "vek/animalio/CSVImport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QAction;

namespace CSVImportForm {
// The file dialog of Step 1: (in/out file name, start folder, filter, in/out filter index) -> chosen. Filled with
// Qt's own dialog ("dlgImportFile"); tests replace it through Registry::Entry<TImportFileDialog>().
struct TImportFileDialog
    : std::function<bool(QString &FileName, const QString &Folder, const QString &Filter, int &FilterIndex)> {
    using std::function<bool(QString &, const QString &, const QString &, int &)>::function;
};
// Qt's own dialog, the entry's filling.
bool QtImportFileDialog(QString &FileName, const QString &Folder, const QString &Filter, int &FilterIndex);
// The backup note, then the screen of the type, modally.
void ShowAnimalImport(int ImportType);
} // namespace CSVImportForm

class TfmCSVImport : public QDialog {
    Q_OBJECT
public:
    explicit TfmCSVImport(QWidget *parent = nullptr);
    ~TfmCSVImport() override;

    CSVImport::TCSVImportState State;

    QLabel *lblHeading = nullptr, *lblNote = nullptr, *pnlFile = nullptr, *lblStep2 = nullptr, *lblStep4 = nullptr,
           *lblSeason = nullptr;
    QPushButton *btnBrowse = nullptr, *btnViewFile = nullptr, *btnNewTrait = nullptr, *btnNewBV = nullptr,
                *btnAnimalFields = nullptr, *btnLoadFormat = nullptr, *btnSaveFormat = nullptr, *btnFilter = nullptr,
                *btnAddRow = nullptr, *btnDeleteRow = nullptr, *btnCancel = nullptr, *btnContinue = nullptr;
    QAction *miShowBP = nullptr, *miShowLP = nullptr, *miShowOther = nullptr;
    QSpinBox *seLinesBefore = nullptr;
    QTableWidget *grdLayout = nullptr;
    QLineEdit *edDefaultDate = nullptr;
    QCheckBox *chkImportDuplicates = nullptr;
    QComboBox *cbSeason = nullptr;

    void SetImportType(int Type);
    // The handlers the controls call; tests call them too.
    void BrowseClick();
    // Reads the file as a browse does, without the dialog.
    void OpenFile(const QString &FileName);
    void ViewFileClick();
    void LoadFormatClick();
    void SaveFormatClick();
    void ContinueClick();
    // The Field list a row's drop-down offers.
    QStringList FieldList(int Row) const;
    // The trait filter's condition.
    QString TraitFilter() const;

    // The grid shown again from the layout.
    void RefreshGrid();

private:
    void ApplyType();
    void RefreshRow(int Row);
    void RefreshButtons();
    void ReadLayoutCell(int Row, int Column);
    void FilterClick(QAction *Item, const char *Setting);
    void ReloadLists();
    QStringList FTraitNames, FBVNames, FAnimalCaptions;
    int FFilterIndex = 1;
    bool FRefreshing = false;
};
