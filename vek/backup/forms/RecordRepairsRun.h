#pragma once
// The dataset maintenance screen's repair modes, which the main menu's maintenance items start without showing
// the screen: 3 the livestock duplicates, 4 the cropping duplicates, 5 invalid crop codes, 6 the labour costs.
// The cropping repairs recalculate every paddock and season they touched afterwards.

#include "vek/base/Registry.h"

#include <QStringList>

#include <functional>

namespace DataMaintenance {

// The repair of a mode; false for a mode without one.
bool RunRepair(int Mode);

// Mode 4's work, without its question and what follows it: each group of sowing records recorded twice has the
// records of its copies' crop codes moved to the kept sowing and the copies deleted (a group a transaction), then
// each other record recorded twice loses its copies. Affected gathers the paddock-seasons changed. False when a
// kept sowing of the whole paddock ("#") stopped it, after its note, before anything changed. Errors propagate.
bool FixP2PCroppingDuplicates(QStringList &Affected);

// Recalculates the totals of each paddock-season key in order (RecordRepairs::AffectedKey), with the paddock
// records' plan set to the key's budget for a budget key (type 3) and to none otherwise; the plan is none again
// afterwards, also after an error.
void RecalculateAffected(const QStringList &Affected);

// The current client's database reopened and validated after the cropping duplicates repair (tests record it);
// empty: the client switch with the data updates.
struct TClientRevalidation : std::function<void()> {
    using function::function;
    using function::operator=;
};

} // namespace DataMaintenance
