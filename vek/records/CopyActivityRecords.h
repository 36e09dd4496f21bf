#pragma once
// Copies of activity records with every detail row that hangs off them (spray, weather, batch, target, labour,
// row, year-allocation, plan and note rows), under fresh keys. The copy is made in two phases: the source rows are
// gathered into per-user scratch tables of the work database ("ZTempCA_" + table + "_" + user) where every key is
// renumbered, then the prepared rows are appended to the real tables with new URIs. The whole copy is one
// transaction (a savepoint inside a caller's), so a failure leaves no partial copy behind.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <vector>

class TProgress;

namespace PadGlobals {

// One record to copy: where its source row is, what the copy is to carry.
struct TCopyActivityRecordsObj {
    int Flags = 0; // 64: copy the list's requests as they are (the only mode)
    // The kind whose table holds the source row; only that table is searched, so rows of two tables that share
    // an AutoRecID are never both copied.
    int SourceRecsID = -999;
    int SourceClientID = -999;
    int SourcePABRID = -999;
    QString SourceYear;
    int SourcePdkID = -999;
    QString SourceCropCode;
    int SourceJobNo = -999;
    TDateTime SourceDate = 0;
    int SourceAutoRecID = -999;
    int DestClientID = -999;
    int DestPABRID = -999; // carried along: a copy keeps its source's PABRID
    QString DestYear;
    int DestPdkID = -999; // compared with the source only (valve irrigation); a copy keeps its source's paddock
    QString DestCropCode;
    TDateTime DestDate = 0; // carried along
    int NewJobNo = -999;
    double NewArea = 0;
    double NewTotCst = 0;
    double NewQuantity = 0; // sundries only
    double NewAmountToDeduct = 0;
    TProgress *Progress = nullptr;

    void Clear() { *this = TCopyActivityRecordsObj(); }
};
using TCopyActivityRecordsObjList = std::vector<TCopyActivityRecordsObj *>;

// One summary recalculation a copy asks for.
struct TRecalcSummaryCostsObj {
    int RecsID = 0;
    int ActivityID = 0;
    int ClientID = 0;
    int PdkID = 0;
    QString Year;
    QString CropCode;
    TDateTime TheDate = 0;
    // Client, paddock, year, crop code, RecsID, activity and whole day, joined by ";".
    QString Key() const;
};

// What the copies of one caller share across calls: the spray IDs drawn per job and old spray, the jobs whose
// job-level rows (notes, plans, chosen rows) were copied already, and, when DeferRecalcs is set, the
// recalculations for the caller to run once its own transaction is committed.
struct TCopyActivityRecordsShared {
    std::map<QString, int> SprayIDs;
    std::set<QString> CopiedJobs;
    bool DeferRecalcs = false;
    std::vector<TRecalcSummaryCostsObj> Recalcs;
    std::set<QString> RecalcKeys;
};

// Copies the records the requests of List name; Request supplies the flags and the progress controls. Returns
// the number of source and detail rows selected, -1 when the list is empty or nothing was selected, 0 when the
// copy failed (reported through the error trap; nothing of it is kept).
int CopyActivityRecords(const TCopyActivityRecordsObj *Request, const TCopyActivityRecordsObjList *List,
                        TCopyActivityRecordsShared *Shared = nullptr);

// Runs the summary recalculations (UpdateCostsAndDiaryForRecord), in order.
void RunRecalcSummaryCosts(const std::vector<TRecalcSummaryCostsObj> &Recalcs);

// Called with the name of each real table before its rows are appended; lets a test inject a failure there
// (Registry::Entry<TCopyActivityRecordsHook>()). Empty in the program.
struct TCopyActivityRecordsHook : std::function<void(const QString &Table)> {
    using std::function<void(const QString &Table)>::function;
};

} // namespace PadGlobals
