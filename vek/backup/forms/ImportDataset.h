#pragma once
// The "Import Data..." window in its recommendations mode: a recommendation file read, its source areas mapped
// to the client's paddocks and cropped areas (automatically where the names agree, by hand with the Space bar,
// double clicks, Shift+Up/Down and drags between the two lists), the recommendations of the selected area
// listed, and the mapped recommendations imported as the client's own; and in its ginning results mode a gin's
// combined module and bale file read, its paddock and variety pairs mapped by hand to the season's cotton fields
// and every mapped module imported as a harvest record with its bales.

#include "platform/dbcontrols/Grids.h"
#include "vek/backup/RecmdExchange.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class TDataSet;
class XMLListImport;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// An area list: the gestures handed to the window.
class TAreaGrid : public TStringGrid {
    Q_OBJECT
  public:
    explicit TAreaGrid(QWidget *Parent = nullptr);
    std::function<void(QKeyEvent *Event, bool &Handled)> OnKey;
    std::function<void()> OnDblClick;
    std::function<void(int Col, int Row)> OnPress;
    std::function<void(const QPoint &Global)> OnRelease;
    std::function<void()> OnStartDrag;
    std::function<void()> OnEnter;
    bool Dragging = false;

  protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void GridMouseDown(QMouseEvent *Event) override;
    void GridDblClick(QMouseEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

  private:
    QPoint FPress;
    bool FPressed = false;
};

class TImportDataset : public QDialog {
    Q_OBJECT
  public:
    explicit TImportDataset(int Mode, QWidget *Parent = nullptr);
    ~TImportDataset() override;

    void LoadDataFile(const QString &FileName);
    void AutoAssignAreas();
    bool ConfirmUncroppedMapping(int LocalRow);
    // Operation 0 moves, 1 and 2 exchange; Append puts a move into a new last row.
    void MoveAreaItem(TStringGrid *Source, int SourceCol, int SourceRow, TStringGrid *Target, int TargetCol,
                      int TargetRow, int Operation, bool Append);
    void SelectAreaRow(TStringGrid *Grid, int Row);
    void UpdateImportButtons();
    void ResetAreaLists();
    // The gestures of the lists (the handlers the controls call).
    void SpaceOrDoubleClick(TStringGrid *Grid);
    bool ShiftMove(TStringGrid *Grid, bool Up);
    bool CanDrop(TStringGrid *From, TStringGrid *To, int Col, int Row) const;
    void Drop(TStringGrid *From, TStringGrid *To, int Col, int Row);
    bool DoImportRecommendations();
    void btnRecmdBrowseClick();
    void btnOkClick();
    void btnGinBrowseClick();
    // Ginning results: the file read into the work table, the season's cotton fields, the destinations.
    void LoadGinFile(const QString &FileName);
    void GinSeasonChange();
    void FillGinHarvestDestinations();
    void DoImportGinningResults(bool &Cancel);
    // The mode's two area lists.
    TAreaGrid *SourceGrid() const { return ImportMode == 3 ? grdGinSourceAreas : grdRecmdSourceAreas; }
    TAreaGrid *LocalGrid() const { return ImportMode == 3 ? grdGinDestAreas : grdRecmdDestAreas; }

    // The table rows now listed (those of the selected area that pass the filter).
    std::vector<int> ListedRows();
    // The area item of a grid cell; null when it holds none.
    static TAreaInfo *Item(const TStringGrid *Grid, int Col, int Row);

    int ImportMode = 2;
    bool Activated = false;
    QString ExtractedFile;
    RecmdExchange::TRecmdTable Table;
    bool FilterOn = false;
    TStringGrid *SelectedGrid = nullptr;
    int SelectedRow = -1;
    int SelectedCol = -1;
    QHash<int, int> ShadeList;
    int LastShade = -1;

    QLabel *pnlTitle = nullptr;
    QStackedWidget *nb = nullptr;
    QLabel *stRecmdFileName = nullptr;
    QPushButton *btnRecmdBrowse = nullptr;
    QLabel *stRecmdSeason = nullptr;
    QLabel *stRecmdFrom = nullptr;
    QLabel *stRecmdTo = nullptr;
    TAreaGrid *grdRecmdSourceAreas = nullptr;
    TAreaGrid *grdRecmdDestAreas = nullptr;
    QTableWidget *grdRecmd = nullptr;
    QCheckBox *cbxRecmdExcludePrior = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    QLabel *stGinFileName = nullptr;
    QPushButton *btnGinBrowse = nullptr;
    QLabel *stGinGrowerID = nullptr;
    QLabel *stGinGrowerName = nullptr;
    QLabel *stGinGin = nullptr;
    QComboBox *cbGinSeasons = nullptr;
    QComboBox *cbGinHarvDests = nullptr;
    QPushButton *btnGinHarvDests = nullptr;
    QLabel *lblGinOnePriceUnit = nullptr;
    QLineEdit *edGinPriceFactor = nullptr;
    QLabel *lblGinPriceUnit = nullptr;
    QLineEdit *edGinWeightFactor = nullptr;
    QLabel *lblGinWeightUnit = nullptr;
    QPushButton *btnGinExchangeRates = nullptr;
    QPushButton *btnGinConversion = nullptr;
    TAreaGrid *grdGinSourceAreas = nullptr;
    TAreaGrid *grdGinDestAreas = nullptr;
    bool GinRows = false; // the work table holds rows

  protected:
    void showEvent(QShowEvent *Event) override;

  private:
    void FillSourceAreasGrid();
    // The client's paddocks (WithPaddocks) and the season's cropped areas (the cotton ones only with CottonOnly).
    void FillLocalAreasGrid(TStringGrid *Grid, bool WithPaddocks, const QString &Season, bool CottonOnly);
    void ShowListedRows();
    void SetPeriodTexts();
    void FreeItems(TStringGrid *Grid);
    void StartDrag(TAreaGrid *Grid);
    void EndDrag(TAreaGrid *Grid, const QPoint &Global);
    bool ExcludePrior() const;
    QString PickFile(const QString &Filter, const QString &Suffix);
    void BuildGinPage();
    void FillGinSourceAreas();
    QString FFileName;
};

namespace ImportDataset {

// The recommendation import's before-post event of the list import: a list row that no mapped row of Table uses
// is cancelled and its post given up with a silent abort, so that only the lists the recommendations need arrive.
void KeepUsedListRowsHook(const RecmdExchange::TRecmdTable &Table, XMLListImport &Importer, TDataSet &Row);

// Mode 2 imports recommendation files, mode 3 ginning results. True when the window closed with Import.
bool ShowImportDataset(int Mode);

} // namespace ImportDataset
