/*
 * Collects one entry per record to recompute and walks the entries in the order they were added,
 * opening the owning client before a record's costs are updated and its diary day is validated.
 * The open client is shared state in MultiClient, so the switch must come before the two
 * recalculation calls. Register ties this to the client data updates by installing a handler that
 * fills a fresh list per call and processes it at once. Errors leave as exceptions, and the return
 * to the starting client is attempted on that path too.
 */
#include "vek/records/CostsAndDiaryValidate.h"

#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadWizGlobals.h"

void TCostsAndDiaryValidateObjList::Add(int ClientID, int ActivityID, TDateTime TheDate, int PdkID,
                                        const QString &Year, const QString &CropCode, double Area,
                                        const dbRecs::TRecsIDSet &RecsIDs)
{
    auto item = std::make_unique<TCostsAndDiaryValidateObj>();
    item->ClientID = ClientID;
    item->ActivityID = ActivityID;
    item->TheDate = TheDate;
    item->PdkID = PdkID;
    item->Year = Year;
    item->CropCode = CropCode;
    item->Area = Area;
    item->RecsIDs = RecsIDs;
    // The vector holds pointers, so an entry obtained from Items keeps its address when later
    // additions make the vector grow.
    FItems.push_back(std::move(item));
}

TCostsAndDiaryValidateObj *TCostsAndDiaryValidateObjList::Items(int Index) const
{
    // A bad index throws std::out_of_range; a negative one turns into a huge size_t and is caught
    // the same way.
    return FItems.at(static_cast<std::size_t>(Index)).get();
}

void TCostsAndDiaryValidateObjList::ProcessList(std::uint16_t SwitchOptions, std::uint16_t ValidateOptions,
                                                TProgress *Progress)
{
    const int startClient = MultiClient::CurrentClientID;
    if (FItems.empty())
        return;
    const TSwitchOptions switchOptions = TSwitchOptions::FromBits(SwitchOptions);
    const TValidateOptions validateOptions = TValidateOptions::FromBits(ValidateOptions);
    bool switched = false;
    // Switches back and lowers the cursor when the walk ends by an exception; a failure of the way back is not
    // allowed to hide the one that ended the walk.
    struct TWayOut {
        // A reference, so the destructor sees the flag as it stands when the walk ends, not as it
        // was when the guard was built.
        bool &Switched;
        int Client;
        TSwitchOptions Switch;
        TValidateOptions Validate;
        TProgress *Bar;
        ~TWayOut()
        {
            try {
                if (Switched && MultiClient::CurrentClientID != Client)
                    MultiClient::SwitchToClient(Client, Switch, Validate, Bar);
            } catch (...) {
            }
            Global::EndBusyCursor();
        }
    };
    Global::BeginBusyCursor();
    TWayOut wayOut{switched, startClient, switchOptions, validateOptions, Progress};
    for (const auto &item : FItems) {
        // With client 5 open and entries for 5, 7, 7 and 5, this switches before the second and
        // the fourth entry; client 5 is then open at the end and no return switch is needed.
        if (item->ClientID != MultiClient::CurrentClientID) {
            // Set before the attempt, so a switch that fails halfway still leads to the way back.
            switched = true;
            bool ok = false;
            try {
                ok = MultiClient::SwitchToClient(item->ClientID, switchOptions, validateOptions, Progress);
            } catch (const std::exception &) {
                // The switch has put the previous client back; the failure is told below, naming the client.
                ok = false;
            }
            if (!ok)
                throw Exception(
                    QStringLiteral("PadGlobals.TCostsAndDiaryValidateObjList.ProcessList() failed switching to "
                                   "ClientID : %1")
                        .arg(item->ClientID));
        }
        PadWizGlobals::UpdateCostsAndDiaryForRecord(item->ActivityID, item->PdkID, item->Year, true, item->RecsIDs,
                                                    item->Area, item->CropCode, item->TheDate);
        PadGlobals::ValidatePAD(MultiClient::CurrentClientID, PadGlobals::vpReportErrors, item->TheDate);
    }
    // After a complete walk the way back is part of the work: its failure is told, not swallowed.
    if (switched && MultiClient::CurrentClientID != startClient) {
        // Cleared first, so that the guard does not attempt the same return again when this one
        // fails.
        switched = false;
        if (!MultiClient::SwitchToClient(startClient, switchOptions, validateOptions, Progress))
            throw Exception(QStringLiteral("PadGlobals.TCostsAndDiaryValidateObjList.ProcessList() failed switching "
                                           "to ClientID : %1")
                                .arg(startClient));
    }
}

namespace CostsAndDiaryValidate {

void Register()
{
    Registry::Entry<ClientDataServices::TCostsAndDiaryRecalculation>().Process =
        [](const QList<ClientDataServices::TCostsAndDiaryValidateItem> &Items) {
            TCostsAndDiaryValidateObjList list;
            for (const ClientDataServices::TCostsAndDiaryValidateItem &item : Items) {
                dbRecs::TRecsIDSet kinds;
                kinds.set(static_cast<std::size_t>(item.RecsID));
                list.Add(item.ClientID, dbRecs::GetActivityIDForRecsID(item.RecsID), item.TheDate, item.PdkID,
                         item.Year, item.CropCode, item.Area, kinds);
            }
            // Runs before the handler returns, so a failed switch reaches the caller as an
            // exception.
            list.ProcessList(TSwitchOptions{soFastSwitch, soBypassSetMainPanelNil}.Bits(), 0, nullptr);
        };
}

} // namespace CostsAndDiaryValidate
