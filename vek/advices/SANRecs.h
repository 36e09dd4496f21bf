#pragma once
// The stock advice notice of one livestock job: its type's wording, the checks on its row, the snapshots that put
// an edited notice back on Cancel, and the save that writes the notice's supplier, National Livestock Number and
// number into the job's mob statistics.

#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"

#include <QString>

#include <functional>

namespace SANRecs {

// The consignee caption of a type, " :" appended; type 12 takes FormCaption.
QString ConsigneeCaption(int SANType, const QString &FormCaption);
// The notice column the consignee list is bound to.
QString ConsigneeColumn(int SANType);
// The column naming the job's supplier (types 1, 2, 4: the consignee; 0, 3, 5: the consigned-to), else empty.
QString SupplierColumn(int SANType);
// New transport and charge lines: the station pays, except on sales and transfers in.
inline bool StationPaysByDefault(int SANType)
{
    return SANType != 0 && SANType != 2;
}
// "%.5d".
QString NumberText(int SANID);
// The issuing stations: farms and notice stations, as Stn and ID.
QString StationsSQL();
// StationID names a farm or a notice station.
bool IsKnownStation(int StationID);

// The job's notice number; a new notice (numbered by GetNextSANID) when the job has none, Created then set.
int OpenOrCreateNotice(int JobNo, int SANType, TDateTime JobDate, int StationID, bool &Created);

// The message refusing the notice row's post, or empty. ClientCompany: client-company mode.
QString StationCheck(int StationID, bool ClientCompany);
QString TravelledWellCheck(int SANType, bool TravelledWell, const QString &Notes, bool ClientCompany);

// The rows of a notice in its four tables, as they were when the dialog opened.
struct TNoticeSnapshots {
    dbUtil::TDatasetSnapshot San, Transport, Charges, Decl;
};
TNoticeSnapshots TakeSnapshots(int SANID);
// All four tables back as snapshotted, in one transaction.
void RestoreSnapshots(const TNoticeSnapshots &Snapshots, int SANID);

struct TMobStatsUpdate {
    int SANType = 0;
    int SANID = 0;
    int JobNo = 0;
    int ConsigneeID = 0;
    int ConsignedToID = 0;
    QString NationalLivestockNumber; // trimmed; empty stores NULL
    bool WizardRunning = false;
};
// Writes the supplier, the number and the National Livestock Number into the wizard's selections, the work
// statistics and the job's LS_MobStats rows (types 6 and 7 never get the number there). Returns the supplier (-1
// for types without one). Errors propagate; run it inside the save's transaction.
int UpdateMobStatsFromSAN(const TMobStatsUpdate &Update);

// The dialog's save: Posts (the notice's datasets) and the mob statistics update in one transaction (the caller's
// when one is open). Any failure rolls back all of it and propagates.
int SaveNotice(const std::function<void()> &Posts, const TMobStatsUpdate &Update);

// Cancel of a notice the dialog made: gone with its rows, the job's supplier and notice ID cleared.
void DeleteNewNotice(int JobNo);

} // namespace SANRecs
