/*
 * Turns each device operation into an ESyncError with one shared text, so a sync flow stops at its
 * first real use of a device.
 */
#include "lib/ovsync/SyncDevices.h"

namespace SyncDevices {
const QString NotAvailableText = QStringLiteral("Hand-held synchronisation is not available on this system.");
}

namespace {
// Being noreturn lets the methods with a result end in this call without a return statement.
[[noreturn]] void Refuse()
{
    throw ESyncError(SyncDevices::NotAvailableText);
}
} // namespace

void TUnavailableHotSync::SetEnabled(bool Value)
{
    // Disabling is accepted quietly, so clean-up code may switch the control off even though
    // enabling it was refused.
    if (Value)
        Refuse();
}

void TUnavailableHotSync::GetTableFromPalmPilot(const QString &, const QString &, const QString &, int, bool, bool)
{
    Refuse();
}

void TUnavailableHotSync::CopyTableToPalmPilot(const QString &, const QString &, const QString &, int, bool, bool)
{
    Refuse();
}

QStringList TUnavailableRemoteAccess::FindFiles(const QString &, const QString &)
{
    Refuse();
}

bool TUnavailableRemoteAccess::CopyFromDevice(const QString &, const QString &, const TSyncProgressEvent &)
{
    Refuse();
}

bool TUnavailableRemoteAccess::CopyToDevice(const QString &, const QString &, const TSyncProgressEvent &)
{
    Refuse();
}

bool TUnavailableRemoteAccess::RunApplication(const QString &, const QString &)
{
    Refuse();
}

QStringList TUnavailableRemoteAccess::RunningProcesses()
{
    Refuse();
}
