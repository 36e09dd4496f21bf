#pragma once
// Detail lines of a job being entered (labour lines, batches, spray targets, harvest monitoring readings) live in
// work tables of the work database under the key the entry screen gave them; on save they are copied under the
// record row's new key into the client database. Also the inventory batch and storage-location rules the entry
// screens check before saving, the batch quantity helpers and the labour notice.

#include "vek/db/Context.h"
#include <QString>

class TField;

namespace PadGlobals {

// Batch number texts: "Un-specified" is stored as no batch; "(space)" means nothing was chosen.
extern const QString UnspecifiedBatchNo;
extern const QString SpaceBatchNo;

// Copies the work lines of WorkKey under NewKey (nothing unless both are above 0), one bound INSERT per line: the
// current client, a fresh URI, numbers NULL read as 0, IDs 0 or below and empty texts as NULL. Labour hours and
// cost are multiplied by Factor. Errors go to the error trap; lines written before stay.
void InsertLabrRecs(int WorkKey, int NewWorkRecsKey, double Factor);
// The batch lines carry the job they were used by (JobNo, when above 0).
void InsertBatchRecs(int WorkBatchID, int NewBatchID, int JobNo = 0);
void InsertChemTargetsRecs(int WorkChemRecsKey, int NewChemRecsKey);
void InsertHarvMonRecs(int WorkHarvRecsKey, int NewHarvRecsKey);

// Copies the rows of a client-database query into a work table (an edited job's lines loaded for its pages),
// field by field where both have the field, AutoRecID left out; with OnceBy only the first row of each value of
// that field. Raises on failure.
void CopyRowsToWork(const QString &MainSQL, const QString &WorkTable, const QString &OnceBy = QString());
// Logs (outside the Sedrowick edition) and deletes the ChemRecsBatch lines of BatchID.
void DeleteBatchRecs(int BatchID);
// Deletes the batch work lines of BatchID.
void DeleteBatchWorkRec(int BatchID);
// Replaces the batch work lines of BatchID by one line holding the whole quantity.
void InsertBatchWorkRec(int BatchID, const QString &BatchNo, double Quantity);
// Quantity = Total x BatchPC / 100 on the work lines of BatchID that hold both.
void ApplyBatchPercentagesToQuantity(int BatchID, double Total);
// Multiplies every batch work line's quantity by Factor.
void ScaleBatchWorkQuantities(double Factor);

// Flag bits of ValidateInvTrackingRules.
enum TInvTrackingFlag : int {
    itCheckBatch = 1,
    itAskBatch = 2,
    itCheckLocation = 4,
    itAskLocation = 8,
    itActualsOnly = 16
};
// True when the tracking rules are met; False with Continue telling whether the user chose to go on anyway.
bool ValidateInvTrackingRules(const QString &Caption, int Flags, const QString &BatchNo, bool &Continue,
                              const QString &Location);
// The program options the rules follow (the inventory feature, the storage-location option); the main window's
// option step sets them, as the records library sits below the window.
inline bool &InventoryInUse = AppContext::Current.Settings.InventoryInUse;
inline bool &InvLocationTracking = AppContext::Current.Settings.InvLocationTracking;
// Whether batch numbers and storage locations are mandatory (inventory in use).
bool BatchNumbersTracked();
bool LocationsTracked();

// The labour-lines notice, once while Shown stays True, and only when the work key has labour lines.
void ShowLabourRecordsNotice(int WorkRecsKey, bool &Shown);

} // namespace PadGlobals
