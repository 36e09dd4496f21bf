#pragma once
// Paddock operations and their activities: what the activity wizard lists and the association screen arranges.
// An operation has a primary activity and an ordered set of associated activities, each one kind of record and
// one entry page.

#include "vek/db/ListObject.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TOperation : public TListObject {
public:
    QString Operation;
    int OperationID = 0;
    bool UsesPaddocks = false, UsesCroppedAreas = false, MultipleAllowed = false, UniqueCrops = false,
         NeedArea = false;
};

class TPadActivity : public TListObject {
public:
    QString Activity;
    int ActivityID = 0; // 0: the area page
    bool UsesPaddocks = false, UsesCroppedAreas = false, MultipleAllowed = false, UniqueCrops = false,
         NeedArea = false;
    bool CanFinish = false, CanDisable = false, Enabled = false, IsVisible = false;
};

// One item of a named mix of entry rows.
class TMixInfo : public TListObject {
public:
    int ItemID = 0;
    bool MainCrop = false;
    double Rate = 0, RowSpacing = 0, SowDepth = 0, ConcentrationFactor = 0, PCWater = 0;
};

namespace PadOperations {

// The name, the ID and the nine flags.
void CopyPadActivity(TPadActivity &Destination, const TPadActivity &Source);

// The catalogue: display name ("Unknown Operation (n)" outside it), icon index (-999 for none), help context
// (0 for none: the wizard's stays).
QString GetOperationName(int OperationID);
int GetOperationIconIndex(int OperationID);
int GetOperationHelpContext(int OperationID);
// The help context of an entry page.
int GetActivityHelpContext(int ActivityID);
// -1 for an unknown operation.
int GetPrimaryActivityID(int OperationID);
// The entry panels' tip text; the default tip without one.
QString GetActivityTips(int ActivityID);

// The operation's visible activities in page order (any user's rows), with the flags folded into the operation.
void LoadOperationActivities(TOperation &Operation, std::vector<std::unique_ptr<TPadActivity>> &Activities);

} // namespace PadOperations
