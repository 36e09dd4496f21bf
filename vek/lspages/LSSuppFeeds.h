#pragma once
// The feed lines of a supplementary feeding job: one row per feed given to every chosen mob, kept in the same work
// table as the treatment lines and saved the same way (one LS_MobRecs row per line and mob, with the lines' labour
// and batch rows). Here is what differs: the feeds listed, the units a chosen feed brings, the numeric key limits
// of the columns, the saved feed mixes and the save of an edited job.

#include "vek/livestock/LSLookups.h"
#include "vek/lspages/LSTreatments.h"

class TDataSet;

namespace LSSuppFeeds {

// The consumable kind of supplementary feeds (and of their batch rules).
constexpr int kFeeds = 32;
// The activity every feed line is written with.
constexpr int kFeedLineActivity = 1;

// The feeds of the feeding activity, those in use unless a job is being edited; with MarkRetired (the company's
// Pemberlo setting) a feed no longer in use carries " <R>" after its name.
LSLookups::TLookupItems FeedItems(int FeedingActivityID, bool Editing, bool MarkRetired);
// The chosen feed's units, and its cost unless KeepCost, onto the line (being edited or put into edit). A feed
// has no default rate.
void LoadConsumableUnits(TDataSet &Line, bool KeepCost);
// A chosen feed's line made fresh: no units, quantity, costs or labour.
void ClearEntryCosts(TDataSet &Line);

// The members of the client's saved feed mix of that name (the name bound, never pasted), in their order.
QList<LSTreatments::TMixMember> FeedMixMembers(const QString &MixName);

// The lines saved (inside the caller's transaction; a failure is raised). An edited job first loses only its
// LS_MobRecs rows and the labour rows of its lines.
void PostFeeds(const LSTreatments::TTreatmentJob &Job, bool Editing, TDataSet &Lines,
               const TKeyedList<TMobObj> &Mobs);

} // namespace LSSuppFeeds
