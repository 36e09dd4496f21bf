/*
 * Carries the SyncWithQB flags of the zone layers from the zones into a work table and back again.
 * FillZoneLayers has to run before WriteBackZoneLayers, which writes whatever the work table holds
 * by then. Both use the current client, so the client must stay the same between the two calls.
 */
#include "vek/paddocks/ZoneLayerFlags.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <memory>

namespace ZoneLayers {

bool CanEditZoneLayers()
{
    if (!UserCaps::UserIsAdmin())
        return false;
    if (CompanySettings::IsWendmoor()) {
        TVekPermission *root = UserCaps::Permissions();
        // Each link of the rights chain is tested before it is used, so a missing object counts as
        // having no write right.
        const bool configWrite =
            root && root->GlobalRoles && root->GlobalRoles->ConfigAdmin && root->GlobalRoles->ConfigAdmin->Write();
        return configWrite;
    }
    return true;
}

void FillZoneLayers()
{
    try {
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM PdkZoneLayers"), dbUtil::CurrentWorkAlias);
    } catch (const Exception &) {
        // An empty list results.
    }
    try {
        // One connection holds both files: the client table is reached through its attached schema.
        TDatabase *client = ovData::ovSession()->OpenDatabase(dbUtil::CurrentDataAlias);
        // DISTINCT covers the pair, so a layer whose zones hold different flags gets one line for
        // each flag value.
        dbUtil::ExecSQLOnAlias(
            QStringLiteral("INSERT INTO PdkZoneLayers (LayerName, SyncWithQB) SELECT DISTINCT LayerName, SyncWithQB "
                           "FROM [%1].PdkZones WHERE ClientID = %2")
                .arg(client->Schema())
                .arg(MultiClient::CurrentClientID),
            dbUtil::CurrentWorkAlias);
    } catch (const Exception &) {
    }
}

void WriteBackZoneLayers()
{
    std::unique_ptr<TovQuery> layers = std::make_unique<TovQuery>();
    layers->SetDatabaseName(dbUtil::CurrentWorkAlias);
    layers->SetSQL(QStringLiteral("SELECT LayerName, SyncWithQB FROM PdkZoneLayers ORDER BY LayerName"));
    layers->Open();
    std::unique_ptr<TovQuery> update = std::make_unique<TovQuery>();
    update->SetDatabaseName(dbUtil::CurrentDataAlias);
    // Layer names are bound, never pasted into the statement.
    update->SetSQL(
        QStringLiteral("UPDATE PdkZones SET SyncWithQB = :Flag WHERE (ClientID = :Client) AND (LayerName = :Layer)"));
    for (layers->First(); !layers->Eof(); layers->Next()) {
        TField *flag = layers->FieldByName(QStringLiteral("SyncWithQB"));
        // The null test comes first, so an empty flag is written back to the zones as false.
        update->ParamByName(QStringLiteral("Flag")).SetAsBoolean(!flag->IsNull() && flag->AsBoolean());
        update->ParamByName(QStringLiteral("Client")).SetAsInteger(MultiClient::CurrentClientID);
        update->ParamByName(QStringLiteral("Layer"))
            .SetAsString(layers->FieldByName(QStringLiteral("LayerName"))->AsString());
        update->ExecSQL();
    }
}

} // namespace ZoneLayers
