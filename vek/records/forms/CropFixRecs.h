#pragma once
// "Associate Costs with this Crop...": after a sowing or planting is saved, the earlier records of the same
// paddocks and season that were booked to the paddock as a whole ("#") or to no crop ("@") are listed, ticked,
// and moved to the new crop on OK; a record larger than the sown area is split, the crop taking the sown share.
// The move is the crop-code reassignment; the dialog builds its entries and lets the user choose.

#include "platform/rtl/SysUtils.h"
#include "vek/records/CropCodeReAssignment.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TAreaList;
class TovQuery;

class TCropFixRecsForm : public QDialog {
public:
    explicit TCropFixRecsForm(QWidget *Parent = nullptr);
    ~TCropFixRecsForm() override;

    QLabel *pnlTitle = nullptr;
    QTableWidget *grdRecordList = nullptr;
    QLabel *lblNote = nullptr;
    QProgressBar *pgProgress = nullptr;
    QPushButton *btSelectAll = nullptr, *btAllocate = nullptr, *btDeAllocate = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

    TCropCodeReAssignmentObjList List;

    // One entry per earlier "#" or "@" record of the areas' paddocks in the season up to JobDate; true when the
    // list has entries. A failure is reported and leaves the list empty.
    bool FillObjectsList(const TAreaList &Areas, const QString &Season, TDateTime JobDate);
    void FillGrid();
    void UpdateSelectAllCaption();
    void UpdateNote();

    void ToggleRow(int Row);
    void SelectAllClick();
    // Selected entries that could be split: the whole record to the new crop, or back to the split.
    void AllocateRemaining(bool Allocate);
    void OKClick();

private:
    void FillEntries(const TAreaList &Areas, const QString &Season, TDateTime JobDate);
    void PaintRow(int Row);

    // What an entry's split was when it was listed, for de-allocating.
    struct TSplitAside {
        bool CanSplit = false;
        double NewArea = 0, RemainderArea = 0;
    };
    std::map<const TCropCodeReAssignmentObj *, TSplitAside> FAside;
    // The record queries stay open: the entries hold bookmarks into them.
    std::vector<std::unique_ptr<TovQuery>> FQueries;
    bool FAllSelected = true;
};

namespace CropFixRecs {

// Shows the dialog for the areas of a sowing (one per paddock sown, with the new crop's code, crop, variety and
// worked area). True when there was nothing to associate, or OK was pressed and the records were moved.
bool ShowCropFixRecs(const TAreaList &Areas, const QString &Season, TDateTime JobDate);

} // namespace CropFixRecs
