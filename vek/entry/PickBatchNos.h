#pragma once
// What the batch and location picker decides without its window: the captions of its three configurations, the
// inventory rows it offers (with the batch and location each stands for), the texts it shows and returns, the
// share it proposes for a new row, the questions it asks, and the marking of unspecified batches and locations in
// the batch work rows while it is open.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace PickBatchNos {

inline const QString Unspecified = QStringLiteral("Un-specified");
// The stock of a row that cannot be told.
constexpr double UnknownStockOnHand = 987654321.987654321;
bool IsUnknownStock(double Value);
// Empty or "Un-specified" in any case.
bool IsUnspecifiedBatch(const QString &Batch);

// Batch numbers (of the kind, mandatory) and storage locations tracked.
struct TBatchConfig {
    bool BatchTracking = false;
    bool LocationTracking = false;
};
struct TCaptions {
    QString Form, Title, Column;
};
TCaptions Captions(const TBatchConfig &Config);

// The inventory rows of an item of an inventory kind (InvStock::TInvKind: a variety for seed, else a consumable)
// bought by the job date and not expired by then; finished ones left out when asked. The batch reads
// "Un-specified" where batches of the type are not tracked, the location "Un-specified" (LocID -2) where locations
// are not.
QString LookupSQL(int ItemID, int Kind, TDateTime JobDate, bool LeaveOutFinished, const TBatchConfig &Config);

// The text of a row's batch and location as the grid shows it.
QString DisplayText(const QString &Batch, const QString &Location, const TBatchConfig &Config);
// The text the line's batch cell gets: empty for no row, "(Multiple)" for more than one.
struct TPickedRow {
    QString BatchNo, Location;
    int LocID = -2;
};
QString SummaryText(const QList<TPickedRow> &Rows, const TBatchConfig &Config);

// What a new row proposes: the quantity and share not yet allocated.
struct TProposal {
    double Quantity = 0, BatchPC = 0;
};
TProposal ProposeNewRow(double LineQuantity, double TotalQty, double TotalPC);
// The question at OK when the rows do not add up; empty when they do.
QString TotalsQuestion(double LineQuantity, double TotalQty, double TotalPC, const QString &UnitName);
// The question when an actual's row lacks what is tracked.
QString IncompleteQuestion(const TBatchConfig &Config);

// While the picker is open the work rows hold "Un-specified" and -2; stored rows hold null.
void MarkUnspecified();
void ClearUnspecified();

} // namespace PickBatchNos
