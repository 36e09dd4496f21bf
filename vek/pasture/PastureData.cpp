/*
 * Ties the pasture plan's shared state to the client-switched signal; the static connection is
 * tested first, so repeated calls add no second reset.
 */
#include "vek/pasture/PastureData.h"

#include "vek/db/DataChanges.h"
#include "vek/pasture/PBGlobals.h"

#include <QObject>

namespace PastureData {

void Register()
{
    static QMetaObject::Connection connection;
    if (connection)
        return;
    connection = QObject::connect(&DataChanges::Notifier(), &TDataChanges::ClientSwitched,
                                  [](int) { PB_Globals::ResetState(); });
}

} // namespace PastureData
