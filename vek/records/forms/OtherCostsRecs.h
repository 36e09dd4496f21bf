#pragma once
// "Other Costs and Income": costs and income of a season that no activity record carries, entered for a farm as
// a whole (shared out over the farm's current paddocks by arable area) or for single paddocks. The paddock-year
// summaries of the paddocks touched are rebuilt once, on Close.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TDBGrid;
class TDataSet;
class TDataSource;
class TovQuery;

class TfmOtherCostsRecs : public QDialog {
public:
    // PdkID -999 when opened for a farm.
    TfmOtherCostsRecs(int FarmID, int PdkID, const QString &Year, const QString &FarmName, const QString &PdkName,
                      QWidget *Parent = nullptr);
    ~TfmOtherCostsRecs() override;

    QLabel *pnlFarmTitle = nullptr, *pnlPdkTitle = nullptr;
    QCheckBox *cbxShowFarmWideCosts = nullptr;
    TDBGrid *grdFarm = nullptr, *grdPdk = nullptr;
    QPushButton *btnItems = nullptr, *btnClose = nullptr;
    std::unique_ptr<TovQuery> qryFarmCosts, qryPdkCosts;

    // Paddocks whose totals the Close rebuilds, in the order they were touched: name and PdkID, each once.
    const QList<QPair<QString, int>> &ChangedPdks() const { return FChanged; }
    bool Changed() const { return !FChanged.isEmpty(); }

    // The paddock list, the item lists and both grids' rows, read again.
    void FillAndOpen();
    // Appends a row at the end of the farm (Farm true) or paddock grid.
    void AppendRow(bool Farm);
    // Ctrl+Delete: nothing on an empty grid or a shared-out paddock row.
    void DeleteRow(bool Farm);
    // Posts a pending edit of the grid's rows; false when the post failed (reported).
    bool PostPending(bool Farm);
    // Replaces the shared-out rows of the current farm row (none left when Deleting).
    void UpdateAndProRateCostsToPdks(bool Deleting);
    // "Close": posts pending edits and rebuilds the totals of the changed paddocks.
    void CloseClick();

private:
    int FFarmID, FPdkID;
    QString FYear, FFarmName, FPdkName;
    int FPABRID = 0;
    bool FUpdating = false;
    bool FSilentCancel = false;
    QList<QPair<QString, int>> FChanged;
    QList<QPair<QString, int>> FPaddocks; // of the paddock list
    QHash<int, bool> FItemTypes;          // item: income
    std::unique_ptr<TDataSource> dsFarm, dsPdk;

    void SetupQueries();
    void SetupGrid(TDBGrid *Grid, bool Farm);
    void OpenPdkCosts();
    void Reattach(TDBGrid *Grid, TDataSource *Source);
    void AddChangedPdk(int PdkID);
    void AddAllPaddocksToChanged();
    void NewRecord(TDataSet *DataSet, bool Farm);
    void BeforePost(TDataSet *DataSet);
    void ItemChanged(TDataSet *DataSet);
    void FarmRowScrolled();
    void PdkRowScrolled();
    bool IsSharedOutRow() const;
    void ItemsClick();
};

namespace OtherCostsRecs {

// Shows the dialog modally; always true (it closes with Close). Changed is true when at least one paddock's
// totals were rebuilt.
bool ShowOtherCostsRecs(int FarmID, int PdkID, const QString &Year, const QString &FarmName, const QString &PdkName,
                        bool &Changed);

} // namespace OtherCostsRecs
