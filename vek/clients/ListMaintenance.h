#pragma once
// The deletion the configuration lists share (their forms are in forms/ListMaintenance.h).

#include <QString>

#include <functional>

class TDataSet;

namespace ListMaintenance {

// Deletes the current record of a list in one transaction: Prepare runs first (statements that keep other
// records), then the confirmed deletion of every row carrying the key; False and nothing changed when refused or
// failed (failures go to the error trap under FailureRoutine).
bool DeleteInTransaction(TDataSet *Query, const QString &ItemName, const QString &NameField, const QString &KeyField,
                         const std::function<bool(const QString &ID)> &Prepare,
                         const std::function<void(const QString &ID)> &Finish, const QString &FailureRoutine);

} // namespace ListMaintenance
