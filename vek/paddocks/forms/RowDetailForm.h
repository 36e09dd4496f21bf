#pragma once
// The rows of a perennial crop's layout, one line per row with its section, row number, plant spaces and length:
// row numbers may always be edited; plant spaces and lengths only while no recorded job uses the rows.

#include <QDialog>

#include <memory>

class QLabel;
class QModelIndex;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TRowDetail : public QDialog {
    Q_OBJECT
public:
    // Mode bit 0: view only; bit 1: rows in use (plant spaces and lengths read-only).
    TRowDetail(int PerennialID, int Mode, double PlantSpacing, QWidget *Parent = nullptr);
    ~TRowDetail() override;

    TovQuery *qryRowDetails() const { return FQuery.get(); }
    TDBGrid *gdRowDetail() const { return FGrid; }
    QLabel *stNumRows() const { return FNumRows; }
    QPushButton *btnClose() const { return FClose; }
    QPushButton *btnDeleteRowsWithZeroPlantSpaces() const { return FDeleteZero; }
    // A row was saved or rows were deleted.
    bool Changed() const { return FChanged; }

    void CloseClick();
    void DeleteRowsWithZeroPlantSpaces();

private:
    void OpenRows();
    // Moving into a read-only column goes on to the next editable one (view only: nothing stays selected).
    void ColumnEntered(const QModelIndex &Current, const QModelIndex &Previous);

    int FPerennialID;
    int FMode;
    double FPlantSpacing;
    bool FChanged = false;
    bool FSetting = false;
    bool FMovingColumn = false;
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    TDBGrid *FGrid;
    QLabel *FNumRows;
    QPushButton *FClose;
    QPushButton *FDeleteZero;
};

namespace RowDetail {

// Shows the rows of the crop; true only when closed with Close, not view only, and a row was saved or rows were
// deleted.
bool ShowRowDetails(int PerennialID, int Mode, double PlantSpacing);

} // namespace RowDetail
