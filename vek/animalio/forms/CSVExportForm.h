#pragma once
// The animal file export ("Export to CSV File", its fixed-width and SIL kinds): a five-page wizard that chooses a
// saved export format, edits its columns, chooses the animals, sets the file and value settings, and writes the
// file; and the animal list the export pages embed.

#include "vek/animalio/CSVExport.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TFrameFieldFormats;
class TProgress;

namespace CSVExportForm {
// The export file's save dialog: (in/out file name, title, filter, default extension, in/out filter index) ->
// chosen. Filled with Qt's own dialog ("dlgExportFile"); tests replace it through Registry::Entry<>.
struct TExportFileDialog : std::function<bool(QString &FileName, const QString &Title, const QString &Filter,
                                              const QString &DefaultExt, int &FilterIndex)> {
    using std::function<bool(QString &, const QString &, const QString &, const QString &, int &)>::function;
};
// Qt's own dialog, the entry's filling.
bool QtExportFileDialog(QString &FileName, const QString &Title, const QString &Filter, const QString &DefaultExt,
                        int &FilterIndex);
// The export screen of the kind (0 delimited, 1 fixed width, 4 SIL), modally.
void ShowCSVExport(int Kind);
} // namespace CSVExportForm

// The animals an export takes: a menu of ready selections, the list, the display options and the hand-over to the
// user's RptFilter1 rows.
class TFrameExportAnimalList : public QWidget {
    Q_OBJECT
public:
    explicit TFrameExportAnimalList(QWidget *parent = nullptr);

    QListWidget *lstAnimals = nullptr;
    QPushButton *btnShowAnimals = nullptr, *btnToolsAnimals = nullptr, *btnSelectAll = nullptr, *btnSelNone = nullptr,
                *btnInvert = nullptr;
    QMenu *popmShowAnimals = nullptr, *popmToolsAnimals = nullptr;
    QActionGroup *agShowAnimals = nullptr;

    // Ticks the display items from the user's settings.
    void LoadDisplayOptions();
    // Ticks the first show item of the tag and lists its selection; a tag no item carries, or a negative one, does
    // nothing.
    void ShowAnimalsByTag(int Tag);
    // The selection (every listed animal when none is selected) into RptFilter1; the number written.
    int WriteSelectionToFilter(TProgress *Progress);
    QAction *GetCheckedShowItem() const;
    // Lists the item's selection; false, changing nothing, for an item without one.
    bool ShowAnimals(QAction *Item);

private:
    void DisplayItemClick(QAction *Item, int Option);
};

class TfmCSVExport : public QDialog {
    Q_OBJECT
public:
    explicit TfmCSVExport(int Kind, QWidget *parent = nullptr);
    ~TfmCSVExport() override;

    enum TPage { pgFormat = 0, pgColumns = 1, pgAnimals = 2, pgSetup = 3, pgProgress = 4 };
    int Kind() const { return FKind; }
    int Page() const;

    QLabel *lblTitle = nullptr;
    QStackedWidget *pcWizard = nullptr;
    TFrameFieldFormats *FrameFieldFormats = nullptr;
    QTableWidget *grdColumns = nullptr;
    QPushButton *btnMoveUp = nullptr, *btnMoveDown = nullptr, *btnInsert = nullptr, *btnDelete = nullptr,
                *btnFilter = nullptr;
    QAction *miShowBP = nullptr, *miShowLP = nullptr, *miShowOther = nullptr;
    TFrameExportAnimalList *FrameAnimals = nullptr;
    QLineEdit *edFileName = nullptr, *edDateFormat = nullptr;
    QPushButton *btnBrowse = nullptr;
    QComboBox *cbQuote = nullptr, *cbYes = nullptr, *cbNo = nullptr;
    QLabel *lblExample = nullptr, *lblProgress = nullptr;
    QCheckBox *chkHeadings = nullptr, *chkEIDSpace = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btnBack = nullptr, *btnNext = nullptr, *btnExport = nullptr, *btnClose = nullptr,
                *btnSaveFormat = nullptr;

    CSVExport::TExportColumns Columns;
    CSVExport::TExportSettings Settings;
    int FormatID() const { return FFormatID; }

    // The handlers the controls call; tests call them too.
    void NextClick();
    void BackClick();
    void ExportClick();
    void SaveFormatClick();
    void BrowseClick();
    void MoveRow(int Step);
    void InsertRow();
    void DeleteRow();
    // The Field cell's list of a row's type (empty: a plain text).
    QStringList FieldNames(const QString &Type) const;

private:
    void ShowPage(int Page);
    void UpdateButtons();
    void LoadSelectedFormat();
    void RefreshColumns();
    void RefreshColumnRow(int Row);
    void ReadColumnCell(int Row, int Col);
    void ReadSetup();
    void ShowSetup();
    void FillNameLists();
    QString ServiceFilter() const;
    int FKind = 0;
    int FFormatID = -1;
    int FFilterIndex = 1;
    bool FRefreshing = false;
    QStringList FAnimalCaptions, FTraitNames, FWeightNames, FBVNames;
};
