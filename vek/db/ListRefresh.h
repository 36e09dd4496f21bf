#pragma once
// What the running program knows about record tables: per cache ("consumer") which record tables' data is still
// current, and the activity filter (activities disabled in the database and those hidden only for this run).
// GUI thread only.

#include <bitset>

namespace ListRefresh {

// One bit per record-table number 0 to 55.
using TRecsSet = std::bitset<56>;
// Consumer keys: the paddock/season view, the paddock activity records module, the livestock diary.
enum TConsumerKey : unsigned char { ckPdkYear = 0, ckRecs = 1, ckLSDiary = 2 };

// Tells the change notifier that ListNo changed (nothing above 55); every consumer's set follows the notifier's
// ListChanged (-1 every list) and ClientSwitched, whoever tells them.
void MarkListChanged(unsigned char ListNo);
// Tells the notifier that every list changed; a client switch calls it.
void MarkAllListsChanged();
// ListNo is current for the consumer (whose set is made empty on first use); false above 55.
bool IsListUpToDate(unsigned char ListNo, unsigned char ConsumerKey);
void MarkListUpToDate(unsigned char ListNo, unsigned char ConsumerKey);
// Frees every consumer's set (program end).
void FreeListRefreshSets();
// Consumers registered so far.
int ConsumerCount();

// Reloads the disabled activities (ActivityID < 100) from the client's Activities table. Database errors reach
// the caller.
void LoadDisabledActivities();
// Writes the hidden list into Activities.Disabled (IDs below 100).
void SaveDisabledActivities();
// Enabled: out of both lists; otherwise into both (once). Rebuilds the hidden record tables.
void SetActivityEnabled(int ActivityID, bool Enabled);
// Hides or shows for this run only; the disabled list stays.
void SetActivityVisible(int ActivityID, bool Visible);
// Empties the disabled list and the hidden record tables; the hidden list stays.
void ClearDisabledActivities();
bool IsActivityEnabled(int ActivityID);
bool IsActivityEnabledInDatabase(int ActivityID);
// The user hides more than the database disables.
bool IsLocalActivityFilterActive();
// The record tables of every hidden or disabled activity.
const TRecsSet &HiddenRecordTables();

} // namespace ListRefresh
