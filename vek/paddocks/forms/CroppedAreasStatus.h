#pragma once
// Which cropped areas of the season being entered are current: only current areas are offered on the area page.
// The season's areas (actuals, or the current budget's) are copied into the work database for the session user,
// ticked in a grid, and every listed area's flag is written back on OK.

#include <QDialog>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfrmCroppedAreasStatusMaint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCroppedAreasStatusMaint(QWidget *Parent = nullptr);
    ~TfrmCroppedAreasStatusMaint() override;

    QLabel *pnlTitle;
    TDBGrid *grd;
    QPushButton *btClose;
    QPushButton *btnCancel;
    QPushButton *Tools;
    QPushButton *btnHelp;
    QMenu *SortByMenu;
    TovQuery *qryGrid() const { return FGrid.get(); }

    // The Tag of the checked sort item (0 to 4).
    int SortIndex() const;
    // Checks the item of the Tag without re-sorting.
    void SetSortIndex(int Tag);
    // Reloads the work rows from the client database (FullReload) or only re-sorts the kept rows.
    void RefreshGrid(bool FullReload);
    // Writes every listed area's flag back; false keeps the screen open.
    bool PostChanges();

protected:
    void done(int Result) override;

private:
    bool LoadWorkRows();
    void SortItemClick(int Tag);

    std::unique_ptr<TovQuery> FGrid;
    std::unique_ptr<TDataSource> FSource;
};

namespace CroppedAreasStatus {

// Shows the status screen for the season and record set of the activity being entered; true when the user
// confirmed and the flags were written. The session user's work rows are removed however it ends.
bool ShowCroppedAreasStatus();

} // namespace CroppedAreasStatus
