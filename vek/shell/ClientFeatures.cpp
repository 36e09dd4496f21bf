/*
 * Works out which features apply to the open client dataset and turns them into settings, table
 * rows and menu states. SetClientSpecificFeatureFlags fills the shared ClientFlags() from the
 * edition flags, the stored settings and the country, and SetOperationsAndActivities later reads
 * that same object, so the flags must be derived first. The menu functions work differently: they
 * read only their parameters and return a map of item states, leaving it to the caller to apply
 * them.
 */
#include "vek/shell/ClientFeatures.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Country.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/PadDisplay.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureMasterCrop.h"
#include "vek/vineyard/ViticultureOnly.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"

#include <QApplication>

namespace ClientFeatures {

namespace {

void Trace(const QString &Text)
{
    dbUtil::DebugLogLine(Text);
}

// Reads a Boolean key at a location and writes the result back there.
bool ReadBack(int Location, const QString &Key, bool Default, bool Allowed)
{
    // When Allowed is false the key is not even read, and false is stored over whatever was there.
    // A setting of true therefore does not survive a start in which the feature is not allowed:
    // the next allowed start finds false, and Default no longer matters because the key now
    // exists.
    const bool value = Allowed && ConfigFiler::GetConfigBoolean(Location, Key, Default);
    ConfigFiler::SetConfigBoolean(Location, Key, value);
    return value;
}

} // namespace

// The order matters: VitOnly comes first because the livestock, single-animal, horticulture and
// cotton flags below all depend on it.
void SetClientSpecificFeatureFlags()
{
    const QString routine = QStringLiteral("Scafold.SetProgramOptions.SetClientSpecificFeatureFlags()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    const Version::TVersionFlags &v = Version::Flags();
    TClientFlags &f = ClientFlags();
    const int client = MultiClient::CurrentClientID;
    // Selects settings location 3 instead of 4 for the single-animal and Corvalume keys, and
    // decides whether precision mapping has a key at all. Livestock and horticulture test
    // UseEnterprise alone, so with UseKZQ on and UseEnterprise off, Livestock is kept at location
    // 4 while UseIAR is kept at 3.
    const bool enterpriseMode = v.UseEnterprise || v.UseKZQ;
    const bool vitEdition = v.UseViticulture;
    const bool cropOnly = v.UseCropOnly;

    Trace(QStringLiteral("Viticulture - Verifying VitOnly Flag"));
    f.VitOnly = ViticultureOnly::IsVitOnlyDataset(client);
    ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), f.VitOnly, client);
    if (f.VitOnly) {
        Trace(QStringLiteral("Start Viticulture - Verifying defaults"));
        try {
            Trace(QStringLiteral("Verifying Master Crop"));
            // VitiVerifyMasterCrop takes no arguments, so the crop name is put in place before it
            // is called. Writing the name back leaves an explicit value in the settings even when
            // the default was used.
            ViticultureOnly::MasterCropName =
                ConfigFiler::GetConfigString(4, QStringLiteral("VitOnlyMasterCrop"), QStringLiteral("Grapes"));
            ConfigFiler::SetConfigString(4, QStringLiteral("VitOnlyMasterCrop"), ViticultureOnly::MasterCropName);
            ViticultureOnly::VitiVerifyMasterCrop();
            Trace(QStringLiteral("Verifying Hardwired Crop Monitoring Items"));
            ViticultureOnly::VitiAddHardwiredCMonItems();
            Trace(QStringLiteral("Verifying Promoted flag"));
            ViticultureOnly::VitiAutoPromoteCurrentDataset();
        } catch (...) {
            // The closing trace line is written on failure too, so the log stays paired. The
            // rethrow then leaves the routine: VitOnly is already set, but the flags below and the
            // copies at the end keep their earlier values.
            Trace(QStringLiteral("End Viticulture - Verifying defaults"));
            throw;
        }
        Trace(QStringLiteral("End Viticulture - Verifying defaults"));
    }

    Trace(QStringLiteral("Livestock - Verifying Livestock Flag"));
    {
        // A viticulture-only dataset, the viticulture edition and the crop-only edition each rule
        // livestock out. When allowed is true UseLivestock is true as well, so a missing key means
        // on and only a stored false turns livestock off.
        const bool allowed = v.UseLivestock && !cropOnly && !f.VitOnly && !vitEdition;
        f.Livestock = ReadBack(v.UseEnterprise ? 3 : 4, QStringLiteral("Livestock"), v.UseLivestock, allowed);
    }

    Trace(QStringLiteral("Livestock - Verifying Single Animal Flag"));
    {
        const bool allowed = v.UseSA && !cropOnly && !f.VitOnly && !vitEdition;
        const int location = enterpriseMode ? 3 : 4;
        // Outside enterprise mode the module flag is written first, so the key never narrows it there.
        if (!enterpriseMode)
            ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), v.UseSA);
        // Outside enterprise mode the result is simply allowed. With UseSA on in a
        // viticulture-only dataset, for example, the key is first written true and then false
        // here.
        f.UseIAR = ReadBack(location, QStringLiteral("UseIAR"), v.UseSA, allowed);
    }

    Trace(QStringLiteral("Mapping - Verifying Precision Mapping Flag"));
    // Unlike the other flags, this one is not written back. In enterprise mode a missing key means
    // off; elsewhere the edition flag decides and the key is not consulted.
    f.UsePrecisionMaps =
        enterpriseMode ? ConfigFiler::GetConfigBoolean(3, QStringLiteral("UsePDP"), false) : v.UsePrecisionMaps;

    Trace(QStringLiteral("Horticulture - Verifying Horticulture Flag"));
    {
        // Any of these three forces horticulture terms on, whatever the stored key says. Only the
        // enterprise edition can also turn them on by the key; in the other branch the key is
        // written but not read.
        const bool byEdition = f.VitOnly || vitEdition || v.UseTalmerend;
        if (v.UseEnterprise) {
            f.UseHorticulture = byEdition || ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseHorticulture"), false);
            ConfigFiler::SetConfigBoolean(3, QStringLiteral("UseHorticulture"), f.UseHorticulture);
        } else {
            f.UseHorticulture = byEdition;
            ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseHorticulture"), f.UseHorticulture);
        }
    }

    Trace(QStringLiteral("Corvalume - Verifying Corvalume Flag"));
    {
        const TCountry *country = Country::CountryObject();
        // Without a known country the pointer is null and the feature counts as not allowed, so
        // false is stored. Even when allowed it stays off until the key is set, because the
        // default is false.
        const bool allowed = OlvenmarAcceptance && country && country->IsCountry(3);
        f.UseCorvalume = ReadBack(enterpriseMode ? 3 : 4, QStringLiteral("UseCorvalume"), false, allowed);
    }

    UpdateCottonFlag();

    // The copies the other units read.
    Global::SetVitOnly(f.VitOnly);
    // These copies are set last, so an exception earlier in the routine leaves them as they were.
    BrowseSupport::ClientFlags().ViticultureOnly = f.VitOnly;
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

void SetOperationsAndActivities(const ProgramOptions::TProgramFlags &Flags, bool IsAdmin, bool IsOrbanvale)
{
    if (!IsAdmin)
        return;
    const TClientFlags &f = ClientFlags();
    // One transaction for the whole set: each statement on its own would be a commit (and its journal's syncs) of
    // its own whenever it changes a row, as on a dataset's first start.
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("OperationsAndActivities"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    try {
        db.StartTransaction();
        // The display name depends on UseHorticulture. It is built once and used in all three
        // statements, so the activity, its operations and the PaddockYear entry carry the same
        // wording.
        const QString name = dbUtil::Quote(dbRecs::GetDisplayNameForRecsID(9, f.UseHorticulture));
        dbUtil::RunSQL(QStringLiteral("UPDATE Activities SET Activity = ") + name +
                       QStringLiteral(" WHERE ActivityID = 15"));
        dbUtil::RunSQL(QStringLiteral("UPDATE Operations SET Operation = ") + name +
                       QStringLiteral(" WHERE PrimaryActivityID = 15"));
        dbUtil::RunSQL(QStringLiteral("UPDATE Config SET Value3 = ") + name + QStringLiteral(" WHERE ([Domain] = ") +
                       dbUtil::Quote(QStringLiteral("PaddockYear")) + QStringLiteral(") AND (Value4 = 'CropRecs')"));

        // The promoted flag is looked up only for a viticulture-only dataset; for others it is
        // false without a read.
        const bool promoted = f.VitOnly && ViticultureOnly::VitiGetConfigFlag(QStringLiteral("VitOnlyPromoted"),
                                                                              MultiClient::CurrentClientID);
        // The column stores the opposite of the argument: with Flags.Hay false, operation 1140
        // gets Disabled = 1.
        auto operation = [](bool On, int ID) {
            dbUtil::RunSQL(
                QStringLiteral("UPDATE Operations SET Disabled = %1 WHERE OperationID = %2").arg(On ? 0 : 1).arg(ID));
        };
        operation(promoted, 1177);
        operation(Flags.Hay, 1140);
        operation(Flags.Straw, 1141);
        operation(Flags.Fodder, 1142);
        const int disabled = f.VitOnly ? 0 : 1;
        for (int id = 20; id <= 26; ++id)
            dbUtil::RunSQL(
                QStringLiteral("UPDATE Activities SET Disabled = %1 WHERE ActivityID = %2").arg(disabled).arg(id));
        for (int id : {1177, 1179})
            dbUtil::RunSQL(
                QStringLiteral("UPDATE Operations SET Disabled = %1 WHERE OperationID = %2").arg(disabled).arg(id));
        PadGlobals::SetPastureMonitoringVisibility(Flags.Pasture);

        // The activity filter is saved back over the whole table below: it must start from what the statements
        // above wrote, or the save would undo them.
        ListRefresh::LoadDisabledActivities();
        ListRefresh::SetActivityEnabled(20, promoted);
        ListRefresh::SetActivityEnabled(10, Flags.Hay);
        ListRefresh::SetActivityEnabled(1, Flags.Straw);
        ListRefresh::SetActivityEnabled(8, Flags.Fodder);
        ListRefresh::SetActivityEnabled(20, f.VitOnly);
        ListRefresh::SetActivityEnabled(27, Flags.Pasture);
        ListRefresh::SaveDisabledActivities();
        // After the save: these change the in-memory activity filter only, until its next save.
        if (!IsOrbanvale)
            ListRefresh::SetActivityEnabled(29, false);
        ListRefresh::SetActivityEnabled(28, false);

        dbUtil::RunSQL(QStringLiteral("UPDATE Activities SET UsesCroppedAreas = ") +
                       (Version::AreaSelectionMode == 1 ? QStringLiteral("1") : QStringLiteral("0")) +
                       QStringLiteral(" WHERE ActivityID = 15"));
        db.Commit();
    } catch (...) {
        // The set is undone whole; the message tells what stopped it.
        if (db.InTransaction())
            try {
                // A failing rollback is swallowed so that the message below still appears. By then
                // the inner handler has ended, so current_exception() again yields the error that
                // stopped the update. Nothing is rethrown, and the caller carries on.
                db.Rollback();
            } catch (...) {
            }
        VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Error"),
                                   QStringLiteral("TScafoldForm.SetOperationsAndActivities()\n\n") +
                                       AppHooks::ExceptionMessage(std::current_exception()),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
}

// The stored setting is read before SetRecordEditsDeletes is called, so the test sees the previous
// state. Stored false with LoginLogout true empties the log; stored true keeps its rows. The crop
// diary edition stores false and returns at once, whatever LoginLogout says, and leaves the log
// alone.
void SetEditsAndDeletesRecording(bool CropDiaryEdition, bool LoginLogout)
{
    if (CropDiaryEdition) {
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), false);
        return;
    }
    const bool recording = ConfigFiler::GetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), false);
    // Switching recording on always starts with an empty log.
    if (!recording && LoginLogout)
        dbUtil::ExecSQLNoError(QStringLiteral("DELETE FROM EditDelete"));
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(LoginLogout);
}

bool GetStaffHoursMenuItems()
{
    return ConfigFiler::GetConfigBoolean(4, QStringLiteral("StaffHours"), false);
}

// Needs an up-to-date VitOnly. Viticulture-only rules cotton out only in the enterprise edition:
// with CottonCrops and VitOnly both true but UseEnterprise false, the flag stays true.
void UpdateCottonFlag()
{
    TClientFlags &f = ClientFlags();
    f.HasCottonCrops = dBLists::CottonCrops && !(Version::Flags().UseEnterprise && f.VitOnly);
    BrowseSupport::ClientFlags().HasCottonCrops = f.HasCottonCrops;
}

QHash<QString, ProgramOptions::TItemState> CottonMenuStates(const ProgramOptions::TOptionInputs &In)
{
    QHash<QString, ProgramOptions::TItemState> states;
    auto both = [&states](const char *Item, bool Value) {
        states[QString::fromLatin1(Item)].Visible = Value;
        states[QString::fromLatin1(Item)].Enabled = Value;
    };
    // Applies the enterprise exclusion to the inputs again, so the result does not depend on
    // whether HasCottonCrops was already narrowed.
    const bool cotton = In.HasCottonCrops && !(In.UseEnterprise && In.VitOnly);
    const bool cd = In.CropDiary();
    both("CottonRecords1", cotton);
    both("CottonGinningReports1", cotton);
    both("ImportCottonGinningResults1", cotton && !cd);
    both("CottonModulesandGinningResults1", cotton && !cd);
    return states;
}

// Items that no rule touches get no entry in the map. The visible helper sets Visible alone and
// leaves Enabled at the default of TItemState, whereas both sets the two together.
QHash<QString, ProgramOptions::TItemState> EvaluateClientRules(const ProgramOptions::TOptionInputs &In,
                                                               const ProgramOptions::TProgramFlags &Flags,
                                                               const TClientRuleInputs &Client)
{
    using ProgramOptions::TItemState;
    QHash<QString, TItemState> states;
    auto visible = [&states](const char *Item, bool Value) { states[QString::fromLatin1(Item)].Visible = Value; };
    auto both = [&states](const char *Item, bool Value) {
        states[QString::fromLatin1(Item)].Visible = Value;
        states[QString::fromLatin1(Item)].Enabled = Value;
    };
    // In the crop diary edition StaffRecords1 gets no entry at all, rather than an entry that
    // hides it.
    const bool cd = In.CropDiary();

    // The company-dependent items.
    if (Client.AlsoLocalCompany) {
        visible("Projects1", Flags.UseProjects);
        if (In.CropOnly())
            visible("N5", false);
        visible("miGrowerRep", In.IsQexaril);
        visible("QuvoReports", In.IsQuvo && In.Livestock);
        visible("KVS1", In.IsQuvo);
        // This reference points into the hash and an insertion can move the entries, so it must
        // not be used after the next item is added below.
        TItemState &san = states[QStringLiteral("ShowSAN")];
        san.Visible = In.CattleStation && In.Livestock;
        // The two-argument form replaces both markers in one pass, so a percent sign inside a
        // configured term is not taken for a marker. "Stock Advice Notice" and "SAN" give "Print
        // any Stock Advice Notice (SAN)...".
        san.Caption = QStringLiteral("Print any %1 (%2)...").arg(In.LongSAN, In.ShortSAN);
        san.Hint = QStringLiteral("View and Print any %1...").arg(In.ShortSAN);
        if (In.CattleStation) {
            visible("LivestockServices1", true);
            if (In.IsQuvo)
                states[QStringLiteral("LivestockServices1")].Caption =
                    QStringLiteral("Livestock Transport, Yards and Other Charges...");
        }
        // IsQuvo is tested first, so its caption wins even when CattleStation or UseIAR is also
        // on.
        states[QStringLiteral("LSProduce")].Caption =
            In.IsQuvo                         ? QStringLiteral("Livestock Breeds and Market Category Lists...")
            : (In.CattleStation || In.UseIAR) ? QStringLiteral("Livestock Produce Items and Breeds Lists...")
                                              : QStringLiteral("Livestock Produce Items...");
        // "Customise" is enabled exactly when the program rules show it.
        states[QStringLiteral("Customise")].Enabled = !In.IsReadOnlyUser;
        visible("mniPaymentTypes1", false);
    }

    // Individual animals.
    for (const char *item : {"SAReports", "SAReports1", "SATraitTaskFormula", "SingleAnimal", "SADLGainRepSel1"})
        visible(item, In.Livestock && In.UseIAR);

    // Cotton.
    states.insert(CottonMenuStates(In));

    // Data merging.
    const bool master = Flags.LoginLogout && (Flags.LoginLogoutType == 0 || Flags.LoginLogoutType == 2);
    // Type 0 is master only, type 1 remote only and type 2 both, so with type 2 the two groups of
    // items appear together. With LoginLogout off, both are false whatever the type.
    const bool remote = Flags.LoginLogout && (Flags.LoginLogoutType == 1 || Flags.LoginLogoutType == 2);
    both("DataMergingforMaster1", master);
    both("DataMergingforRemote1", remote);
    if (Client.MultiClientVisible) {
        both("LogOutaClientsData1", master);
        both("LogInClientData1", master);
    }
    both("ResetLoggedOutStatus1", master && Client.LoggedOut);
    both("ResetLSLoggedOutStatus1", master && Client.LoggedOut && !Client.AllowLSEdit);
    // RecordEditsDeletes splits the remote items: while recording is off the reset is offered, and
    // while it is on the update file can be created. The latter rule sets only Enabled, not
    // Visible.
    both("ResetRecordEdits", remote && !Client.RecordEditsDeletes);
    both("RefreshOverwriteDatafromMasterDataset1", remote);
    states[QStringLiteral("CreateUpdatefileforMasterDataset1")].Enabled = remote && Client.RecordEditsDeletes;

    // Staff hours.
    if (!cd)
        both("StaffRecords1", Client.StaffHours);
    return states;
}

} // namespace ClientFeatures
