#pragma once
// The row picker: the rows of perennial plantings that a job covered (JobRowRecs) or that one worker of a labour
// line did (LabrRowRecs), picked in a grid of the work table. A planting with no picked rows stands for all its
// rows, so on OK a planting picked whole or not at all keeps no rows.

#include "vek/db/widgets/PickForms.h"

#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class TAreaList;

class TPickRowsForm : public T_PickRecsForm {
    Q_OBJECT
public:
    // WorkRecsKey 0 or below picks the job's rows.
    TPickRowsForm(int WorkRecsKey, int LabrID, const QString &WorkerName, QWidget *Parent = nullptr);
    ~TPickRowsForm() override;

    QLabel *lblHeader, *stArea, *stRows, *stPlants;
    QPushButton *btnSelectAll, *btnSelectNone, *btnViewBy;
    QMenu *ViewByMenu;
    QComboBox *cbAreas;

    bool LabourMode() const { return FWorkRecsKey > 0; }
    QString TableName() const;
    QString FilterText() const { return FFilter; }
    // Filter_Areas from the job's plantings, the saved sort order, the totals and the rows; false (nothing to
    // show) when the area filter cannot be written.
    bool Prepare();
    // 1 area / section / row, 2 row / section / area, 3 section / row / area.
    int SortIndex() const { return FSortIndex; }
    void SetSortIndex(int Tag);
    void FillRows();
    void RefreshTotals();
    // Space: the current row flipped.
    void ToggleCurrent();
    void SelectAll(bool Selected);
    // Cancel: the filter's rows as they were at opening.
    void Restore();
    void SetSelected(bool Selected);

    int TotalRows = 0, TotalPlants = 0, SelRows = 0, SelPlants = 0;
    double TotalArea = 0, SelArea = 0;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    const int FWorkRecsKey, FLabrID;
    QString FFilter;
    int FSortIndex = 1;
    bool FActivated = false, FMarking = false;
    std::unique_ptr<TAreaList> FAreas;
    QList<bool> FBands; // by grid row: drawn in the band colour

    void TakeGridSelection();
    void Remark();
    void OKClick();
    void Normalise();
    void SetWorkedAreas();
};

namespace PickRows {

// The job's rows; true on OK, which sets the job's selected rows and plants and each area's worked area.
bool ShowPickJobRows();
// One worker's rows of a cost line; true on OK. RowCount and PlantCount are the picked counts on every return.
bool ShowPickLabourRows(int WorkRecsKey, int LabrID, const QString &WorkerName, int &RowCount, int &PlantCount);

} // namespace PickRows
