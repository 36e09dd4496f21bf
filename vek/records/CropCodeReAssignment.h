#pragma once
// Moving activity records from one crop code of their paddock-season to another. The calling screen builds one
// entry per record (what it is, where it is in the screen's dataset, the new crop and the amounts it keeps); the
// list then applies the selected entries. A record bigger than its new crop is split: it keeps the share that
// fits, and a copy with all its detail rows (CopyActivityRecords) carries the remainder on the paddock ("#" when
// paddock costs are shared out over the crops, else "@"). Each entry is applied in one transaction (remainder
// copy, re-code, map links), so a failure leaves that record as it was; the summaries follow after the commit.

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TProgress;

// One record to move. NewCropID and NewVarietyID of -999 leave the record's columns as they are.
struct TCropCodeReAssignmentObj {
    bool Selected = false;
    QString TableCaption;
    QString TableName;
    int RecsID = 0;
    // The screen's open dataset of the record table and the record's place in it. Without a dataset the record
    // is read by its AutoRecID.
    TDataSet *DataSet = nullptr;
    TBookmark Bookmark = -1;
    int ClientID = 0;
    int PABRID = 0;
    QString Year;
    TDateTime TheDate = 0;
    QString OldCropCode;
    QString NewCropCode;
    int NewCropID = -999;
    int NewVarietyID = -999;
    int PdkID = 0;
    QString PdkName;
    int JobNo = 0;
    int AutoRecID = 0;
    int CMonType = -1;
    QString Description;
    int DataLinkID = -1; // the record's map link; -1 when it has none
    bool Band = false;
    bool Split = false;
    double OriginalArea = 0, NewArea = 0, RemainderArea = 0;
    double OriginalTotCst = 0, NewTotCst = 0, RemainderTotCst = 0;
    double OriginalQuantity = 0, NewQuantity = 0, RemainderQuantity = 0; // sundries only
    double OriginalAmountToDeduct = 0, NewAmountToDeduct = 0, RemainderAmountToDeduct = 0;
};

class TCropCodeReAssignmentObjList {
public:
    int Add(std::unique_ptr<TCropCodeReAssignmentObj> Entry);
    void Clear() { FItems.clear(); }
    TCropCodeReAssignmentObj *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    int Count() const { return int(FItems.size()); }
    int SelectedCount() const;
    // Orders the entries by season text, date, job number and AutoRecID.
    void Sort();
    // Alternates Band per job: consecutive entries of one job share a band, the first job's band is true.
    void SetBands();

    // Optional; shows the share of entries gone through.
    TProgress *Progress = nullptr;

    // Applies the selected entries in list order, each in its own transaction. The first failure is reported
    // through the error trap and ends the run with false; the entries before it keep their changes.
    bool ProcessList();

private:
    std::vector<std::unique_ptr<TCropCodeReAssignmentObj>> FItems;
};

namespace CropCodeReAssignment {

// The monitoring type of a record kind stored in CMonRecs: 0 crop observations (15), 1 weeds (16), 2 pests (17),
// 3 yield estimates (19), 4 contaminants (22), -1 for any other kind.
int GetCMonTypeForRecsID(int RecsID);

// Called inside the transaction of an entry: 1 after the remainder copy is written, 2 after the record is
// re-coded. Lets a test inject a failure there (Registry::Entry<TProcessStageHook>()). Empty in the program.
struct TProcessStageHook : std::function<void(int Stage)> {
    using std::function<void(int Stage)>::function;
};

} // namespace CropCodeReAssignment
