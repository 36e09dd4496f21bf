#pragma once
// Moving an activity record from one crop area of its paddock-season to another: the pending changes and the
// routine that applies them. With a split, the part of the record that the target crop cannot take stays booked
// to the paddock as a whole ("#") as a copy of the record. Each change is applied in one transaction (split copy,
// re-code, map link and both crops' costs), so a failure leaves the record as it was.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>
#include <vector>

class QProgressBar;

// One amount of a record shared out by a split: the total read from the record, the part that moves with the
// crop and the part left on the paddock. Present is false when the record's table has no such column.
struct TReAssignedAmount {
    bool Present = false;
    double Total = 0;
    double Moved = 0;
    double Remaining = 0;
};

// One pending crop-code change of a record.
struct TCropCodeReAssignmentObj {
    bool Active = true;
    QString TableName;
    int RecsID = 0;
    QString DisplayName;
    int ClientID = 0;
    int PABRID = 0;
    QString Year;
    TDateTime TheDate = 0;
    int PdkID = 0;
    QString PdkName;
    QString OldCropCode;
    QString NewCropCode;
    int JobNo = 0;
    int AutoRecID = 0;
    int CMonType = -1;
    int MapID = -1;      // -1: the table has no map object
    int CropID = -999;   // -999: the table has no CropID (left alone)
    int VarietyID = -999;
    double Area = 0;
    bool Split = false;
    double AreaMoved = 0;
    double AreaRemaining = 0;
    TReAssignedAmount TotCst, Quantity, AmountToDeductFromInventory;
};

class TCropCodeReAssignmentObjList {
public:
    void Add(const TCropCodeReAssignmentObj &Change) { FItems.push_back(Change); }
    int Count() const { return int(FItems.size()); }
    TCropCodeReAssignmentObj &Item(int Index) { return FItems.at(size_t(Index)); }
    // Optional: stepped once per change.
    void SetProgressBar(QProgressBar *Bar) { FProgress = Bar; }

    // Applies every active change, each in its own transaction. A failure is reported through the error trap,
    // that change is rolled back, and the result is false.
    bool ProcessList();

private:
    void ProcessOne(const TCropCodeReAssignmentObj &Change);

    std::vector<TCropCodeReAssignmentObj> FItems;
    QProgressBar *FProgress = nullptr;
};

namespace CropCodeReAssignment {

// The monitoring type of a record kind stored in CMonRecs: 0 crop observations (15), 1 weeds (16), 2 pests (17),
// 3 yield estimates (19), 4 contaminants (22), -1 for any other kind.
int GetCMonTypeForRecsID(int RecsID);

// Called inside the transaction of a change: 1 after the split copy is written, 2 after the record is re-coded.
// Lets a test inject a failure there. Empty in the program.
void SetProcessStageHook(std::function<void(int Stage)> Hook);

} // namespace CropCodeReAssignment
