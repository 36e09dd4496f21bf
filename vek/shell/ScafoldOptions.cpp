// The main window's option loading: the feature flags read, the menu rules applied, the client flags and the
// refresh after a dataset switch.

#include "vek/shell/ScafoldForm.h"

#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/OptionBox97.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/ScafoldMenus.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/base/VekMessage.h"

#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/InvSOH_Tolerances.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Country.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/records/WorkTables.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/AttachmentHold.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

namespace {

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(Routine, Text);
}

// A permission node's write right by the rules' names.
QHash<QString, bool> WriteRights()
{
    QHash<QString, bool> rights;
    TVekPermission *root = UserCaps::Permissions();
    if (!root)
        return rights;
    auto put = [&rights](const char *Name, const TPermission *Node) {
        if (Node)
            rights.insert(QString::fromLatin1(Name), Node->Write());
    };
    put("Cropping", root->Cropping);
    put("Livestock", root->Livestock);
    put("Tests", root->Tests);
    put("Pasture", root->Pasture);
    put("GPDiary", root->GPDiary);
    put("Mapping", root->Mapping);
    put("EOMLocking", root->LivestockEOMLocking);
    if (root->GlobalRoles) {
        put("IARAdmin", root->GlobalRoles->IARAdmin);
        put("ConfigAdmin", root->GlobalRoles->ConfigAdmin);
        put("RegionalAdmin", root->GlobalRoles->RegionalAdmin);
    }
    if (root->LivestockEOMLocking) {
        put("IslandManager", root->LivestockEOMLocking->IslandManager);
        put("OperationsManager", root->LivestockEOMLocking->OperationsManager);
    }
    return rights;
}

void Apply(QAction *Item, const ProgramOptions::TItemState &State)
{
    if (!Item)
        return;
    if (State.Visible)
        Item->setVisible(*State.Visible);
    if (State.Enabled)
        Item->setEnabled(*State.Enabled);
    if (State.Caption)
        Item->setText(*State.Caption);
    if (State.Hint) {
        // A "|" starts the long hint only.
        const QString hint = *State.Hint;
        const int bar = hint.indexOf(QLatin1Char('|'));
        Item->setStatusTip(bar >= 0 ? hint.mid(bar + 1) : hint);
        Item->setToolTip(bar >= 0 ? hint.left(bar) : hint);
    }
}

} // namespace

namespace ProgramOptions {

TOptionInputs CurrentInputs()
{
    TOptionInputs in;
    const Version::TVersionFlags &v = Version::Flags();
    in.UseViticulture = v.UseViticulture;
    in.UseTalmerend = v.UseTalmerend;
    in.UseCropOnlyFile = v.UseCropOnly;
    in.UseEnterprise = v.UseEnterprise;
    in.UseKZQ = v.UseKZQ;
    in.SecondViticultureEdition = v.SecondViticultureEdition;
    in.UseMultiClient = v.UseMultiClient;
    in.UseDataMerging = v.UseDataMerging;
    in.UseConsumableInterfacing = v.UseConsumableInterfacing;
    in.UseCapitalPaddocksFile = v.UseCapitalPaddocks;
    in.UseLivestockModule = v.UseLivestock;
    in.UseSA = v.UseSA;
    const ClientFeatures::TClientFlags &c = ClientFeatures::ClientFlags();
    in.UsePrecisionMaps = c.UsePrecisionMaps;
    in.VitOnly = c.VitOnly;
    in.Livestock = c.Livestock;
    in.UseIAR = c.UseIAR;
    in.UseHorticulture = c.UseHorticulture;
    in.UseCorvalume = c.UseCorvalume;
    in.HasCottonCrops = c.HasCottonCrops;
    in.IsQuvo = CompanySettings::IsQuvo();
    in.IsOrbanvale = CompanySettings::IsOrbanvale();
    in.IsQexaril = CompanySettings::IsQexaril();
    in.IsVantrelGroup = CompanySettings::IsVantrelGroup();
    in.IsWendmoor = CompanySettings::IsWendmoor();
    in.IsPemberlo = CompanySettings::IsPemberlo();
    in.IsTolvane = CompanySettings::IsTolvane();
    in.CattleStation = ProgramOptions::Flags().CattleStation;
    in.IsAdmin = UserCaps::UserIsAdmin();
    in.IsReadOnlyUser = UserCaps::IsReadOnlyUser();
    in.UserAbility4 = UserCaps::UserAbilities().contains(4);
    in.Write = WriteRights();
    in.PrivateDataPathMode = MultiClient::PrivateDataMode();
    in.HasMultipleClients = MultiClient::HasMultipleClients();
    in.CanCreateClients = MultiClient::CanCreateClients();
    in.PastureProgramLinked = Global::IsPastureProgramLinked();
    const QDir program(Global::GetAppPath());
    in.RemoteSupportFileExists = QFile::exists(program.filePath(QStringLiteral("RemoteSupport.exe")));
    in.ProjectDataDumpExists = QFile::exists(program.filePath(QStringLiteral("ProjectDataDump.exe")));
    if (in.UseIAR)
        in.BreedValueCount = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(ClientID) FROM sa_breedvalues"), 0);
    if (const TCountry *country = Country::CountryObject())
        in.CountryID = country->CountryID;
    in.AppTitle = QApplication::applicationName().isEmpty() ? QStringLiteral("VEK") : QApplication::applicationName();
    const QString paddock = Global::FarmPaddockTermsCapitalised().Paddock;
    if (!paddock.isEmpty())
        in.PaddockWordCapitalised = paddock;
    in.LongSAN = CompanySettings::LivestockTerms().LSLongSAN;
    in.ShortSAN = CompanySettings::LivestockTerms().LSShortSAN;
    return in;
}

bool RightsAllow(const QString &Item)
{
    const TOptionInputs user = CurrentInputs();
    if (user.IsAdmin)
        return true;
    TOptionInputs administrator = user;
    administrator.IsAdmin = true;
    const QHash<QString, TItemState> asUser = EvaluateMenuRules(user, Flags());
    const QHash<QString, TItemState> asAdministrator = EvaluateMenuRules(administrator, Flags());
    const auto usable = [](const QHash<QString, TItemState> &States, const QString &Name) {
        const TItemState state = States.value(Name);
        return state.Visible.value_or(true) && state.Enabled.value_or(true);
    };
    static const QHash<QString, QString> parents = [] {
        QHash<QString, QString> map;
        for (const ScafoldMenus::TMenuItemDef &def : ScafoldMenus::MenuItemDefs())
            map.insert(def.Name, def.Parent);
        return map;
    }();
    for (QString name = Item; !name.isEmpty(); name = parents.value(name))
        if (usable(asAdministrator, name) && !usable(asUser, name))
            return false;
    return true;
}

} // namespace ProgramOptions

void TScafoldForm::SetProgramOptions(bool AlsoLocalCompany)
{
    if (Global::ApplicationTerminated())
        return;
    const QString routine = QStringLiteral("Scafold.SetProgramOptions()");
    Trace(routine, QStringLiteral("Start"));
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([&] {
        Global::EndBusyCursor();
        Trace(routine, QStringLiteral("End"));
    });
    UserCaps::UpdateUserIsAdmin();
    dbRecs::CreateGlobalAreaUnitObject();
    ClientFeatures::SetClientSpecificFeatureFlags();
    // The client's Visual ID format, as the options now applied may have changed it.
    VIDFormat::LoadVIDFormat();

    ProgramOptions::TOptionInputs in = ProgramOptions::CurrentInputs();
    ProgramOptions::TProgramFlags &flags = ProgramOptions::Flags();
    Trace(routine, QStringLiteral("Start Set Menu and Program Feature Flags"));
    {
        const auto end = qScopeGuard([&] { Trace(routine, QStringLiteral("End Set Menu and Program Feature Flags")); });
        ProgramOptions::ReadProgramFlags(in, flags);
        // The area records list the overheads farm, name it and count irrigated areas by these.
        AreaInfo::OverheadPaddocksInUse = flags.GeneralOverheads;
        AreaInfo::GeneralOverheadsName = flags.GeneralOverheadsDefaultName;
        AreaInfo::IrrigationInUse = flags.Irrigation;
        // The work-table and vine-row rules of the records library follow these options.
        PadGlobals::InventoryInUse = flags.Inventory;
        PadGlobals::InvLocationTracking = flags.InvLocationTracking;
        PadGlobals::RowSelectionInUse = flags.RowSelection;
        PadWizGlobals::ViticultureOnlyDataset = ClientFeatures::ClientFlags().VitOnly;
        Version::AreaSelectionMode = 0;
        Version::PaddockCostsAllocationMode = 1;
        Version::PaddockYearViewListMode = 0;

        // Chemical database prerequisites.
        Trace(routine, QStringLiteral("Start Set Kestrabase Menu and Flags"));
        if (flags.UseKestrabase) {
            const QString problems = ProgramOptions::KestrabasePrerequisiteProblems(
                Global::GetAppPath(), Global::GetAliasPath(Global::TVekAlias::KRNKestrabase));
            if (!problems.isEmpty()) {
                VekMessage::ShowMessageBox(in.AppTitle, QStringLiteral("Please Note"),
                                           QStringLiteral("Unable to locate the Chemical Database prerequisites \n\n") +
                                               problems + QStringLiteral("\n\nPlease try reinstalling this Application."),
                                           VekMessage::mkNote, VekMessage::taCenter);
                flags.UseKestrabase = false;
            }
            dbUtil::DebugLogLine(QStringLiteral("Chemical Database set to ") +
                                 (flags.UseKestrabase ? QStringLiteral("ON") : QStringLiteral("OFF")));
            if (!flags.UseKestrabase)
                dbUtil::DebugLogLine(problems);
        } else {
            dbUtil::DebugLogLine(QStringLiteral("Chemical Database set to OFF"));
            if (in.UseCorvalume)
                dbUtil::DebugLogLine(QStringLiteral("Reason : Corvalume installed"));
            if (in.CropDiary())
                dbUtil::DebugLogLine(QStringLiteral("Reason : Lite edition installed"));
        }
        Trace(routine, QStringLiteral("End Set Kestrabase menu and flags"));

        // The copies other units read.
        BrowseSupport::TModuleSwitches &sw = BrowseSupport::ModuleSwitches();
        sw.Chemicals = flags.Chemicals;
        sw.Fertilisers = flags.Fertilisers;
        sw.Crops = flags.Crops;
        sw.Perennial = flags.Perennial;
        sw.Cmon = flags.Cmon;
        sw.Weeds = flags.Weeds;
        sw.Pests = flags.Pests;
        sw.NutrientRemoval = flags.NutrientRemoval;
        sw.Irrigation = flags.Irrigation;
        sw.Inventory = flags.Inventory;
        sw.Manual = flags.Manual;
        sw.Machinery = flags.Machinery;
        sw.Pasture = flags.Pasture;
        sw.SoilTests = flags.SoilTests;
        sw.WaterTests = flags.WaterTests;
        sw.LeafTests = flags.LeafTests;
        sw.Sap = flags.Sap;
        sw.Staff = flags.Staff;
        sw.Sundries = flags.Sundries;
        sw.WaterSources = flags.WaterSources;
        BrowseSupport::ClientFlags().CapitalProjects = flags.UseCapitalProjects;
        BrowseSupport::ClientFlags().ProjectsFeature = flags.UseProjects;
        CompanySettings::SetUseProjects(flags.UseProjects);
        ListFillServices::SetWoolSystem(flags.WoolSystem);

        if (flags.GeneralOverheads)
            if (const auto &refresh = Registry::Entry<ScafoldServices::TServices>().RefreshFarmFilter)
                refresh();
        Global::LoadOtherCostItemCaptions();
        if (TInventoryBatchNoTracking *tracking = BatchNoTracking::InventoryBatchNoTracking())
            tracking->LoadSettings({flags.Inventory, ListFillServices::CompanyFlag("marrick"), in.CropDiary()});
        // The tolerances follow the client: the settings screen and the consumables list read them.
        if (TInvSOH_Tolerances *tolerances = BatchNoTracking::InvSOH_Tolerances())
            tolerances->LoadTolerances();

        ApplyMenuRules(in, flags, AlsoLocalCompany);
    }
    ProgramOptions::LastInputs() = in;

    // Data merging, edit recording and the pop-up copies.
    Global::LoadLoggedOutState();
    // The utilities pop-up is copied once, below, after the data-merging items' states.
    SetDataMergeMenuItems(false);
    ClientFeatures::SetEditsAndDeletesRecording(in.CropDiary(), flags.LoginLogout);
    Global::CopyMenuItemsToPopup(Item(QStringLiteral("BackUpandRestoreDataFiles1")), Popup(QStringLiteral("UtilitiesMenu")));
    Global::CopyMenuItemsToPopup(Item(QStringLiteral("Help1")), Popup(QStringLiteral("HelpMenu")));
    OptionBox(QStringLiteral("btnBackupRestore"))->SetDropDownMenu(Popup(QStringLiteral("UtilitiesMenu")));
    OptionBox(QStringLiteral("btnHelpMenu"))->SetDropDownMenu(Popup(QStringLiteral("HelpMenu")));

    Trace(routine, QStringLiteral("OnExecute()"));
    if (const auto &terms = Registry::Entry<ScafoldServices::TServices>().ApplyFormTerminology)
        terms(this);
    Trace(routine, QStringLiteral("Set Farm Filter display"));
    ShowFarmFilterStatus();
    Trace(routine, QStringLiteral("Set Toolbar display"));
    RestoreToolbarLayout();
    FStatusBar->setVisible(flags.ScrStatusbar);
    FStatusBar->CropDiaryEdition = in.CropDiary();
    FStatusBar->CropOnlyEdition = in.CropOnly();
    FStatusBar->LivestockFeatures = in.Livestock;
    // A hidden demonstration switch keeps no shortcut.
    QAction *demo = Item(QStringLiteral("DemoSwitch"));
    demo->setShortcut(demo->isVisible() ? QKeySequence(QStringLiteral("Alt+F7")) : QKeySequence());

    Trace(routine, QStringLiteral("SetOperationsAndActivities()"));
    ClientFeatures::SetOperationsAndActivities(flags, in.IsAdmin, in.IsOrbanvale);
    Trace(routine, QStringLiteral("SetLogoLayouts()"));
    SetLogoLayouts();
    Global::RefreshActiveForm(true);
}

void TScafoldForm::ApplyMenuRules(const ProgramOptions::TOptionInputs &In, const ProgramOptions::TProgramFlags &Flags,
                                  bool AlsoLocalCompany)
{
    const QHash<QString, ProgramOptions::TItemState> states = ProgramOptions::EvaluateMenuRules(In, Flags);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        Apply(Item(it.key()), it.value());

    // The quality-assurance records: the document register entries of the quality-assurance pop-up.
    QAction *qa = Item(QStringLiteral("QARecords"));
    Global::CopyMenuItems(Item(QStringLiteral("ZandrelQA")), qa);
    if (QMenu *menu = qa->menu(); menu && menu->actions().size() > 1)
        for (int i = 0; i < 2; ++i) {
            QAction *first = menu->actions().constFirst();
            menu->removeAction(first);
            Global::FreeMenuItem(first);
        }

    ClientFeatures::TClientRuleInputs client;
    client.LoggedOut = Global::LoggedOut();
    client.AllowLSEdit = Global::AllowLSEdit();
    client.RecordEditsDeletes = ConfigFiler::GetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), false);
    client.StaffHours = ClientFeatures::GetStaffHoursMenuItems();
    client.MultiClientVisible = Item(QStringLiteral("MultiClient1"))->isVisible();
    client.AlsoLocalCompany = AlsoLocalCompany;
    const auto clientStates = ClientFeatures::EvaluateClientRules(In, Flags, client);
    for (auto it = clientStates.cbegin(); it != clientStates.cend(); ++it)
        Apply(Item(it.key()), it.value());
}

void TScafoldForm::SetCottonMenuItems()
{
    // The options of the last loading with the cotton flag of now: nothing else is read again.
    ClientFeatures::UpdateCottonFlag();
    ProgramOptions::TOptionInputs &in = ProgramOptions::LastInputs();
    in.HasCottonCrops = ClientFeatures::ClientFlags().HasCottonCrops;
    const auto states = ClientFeatures::CottonMenuStates(in);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        Apply(Item(it.key()), it.value());
    Global::CopyMenuItemsToPopup(Item(QStringLiteral("BackUpandRestoreDataFiles1")), Popup(QStringLiteral("UtilitiesMenu")));
}

void TScafoldForm::SetDataMergeMenuItems(bool CopyPopup)
{
    // The data-merging sub-menus carry their state down to every item under them.
    for (const char *name : {"DataMergingforMaster1", "DataMergingforRemote1"}) {
        QAction *item = Item(QString::fromLatin1(name));
        Global::SetMenuItemEnabledRecursive(item, item->isVisible());
    }
    if (CopyPopup)
        Global::CopyMenuItemsToPopup(Item(QStringLiteral("BackUpandRestoreDataFiles1")), Popup(QStringLiteral("UtilitiesMenu")));
}

void TScafoldForm::AfterDatasetSwitch(int Options)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::EndBusyCursor(); });
    if (MultiClient::CurrentClientID == 2) {
        SetLogoLayouts();
        FDemoLabel->setVisible(!(Version::Flags().UseEnterprise || Version::Flags().UseKZQ));
        Item(QStringLiteral("DemoSwitch"))->setText(QStringLiteral("Switch to Main Database"));
    } else {
        Item(QStringLiteral("DemoSwitch"))->setText(QStringLiteral("Switch to Demonstration Data"));
        FDemoLabel->setVisible(false);
    }
    Global::RefreshActiveForm(true);
    if (Options & 1)
        SetProgramOptions(true);
    const bool cropDiary = Version::Flags().UseCropOnly && !Version::Flags().UseViticulture;
    if ((Options & 2) && !cropDiary) {
        const auto &services = Registry::Entry<ScafoldServices::TServices>();
        if (services.ShowReminderPopup)
            services.ShowReminderPopup();
        if (ProgramOptions::Flags().MachMaintenaceAndScheduling && UserCaps::IsReadWriteUser() &&
            services.ShowMachineServicePopup)
            services.ShowMachineServicePopup();
    }
    SelectClientOnActivation = false;
    if (Options & 4)
        ShowDefaultScreen(true);
}

void TScafoldForm::RefreshAfterClientSwitch(bool ShowReminders)
{
    // The refresh reads the new client's settings, lists and reminders, closing and opening its files as it goes.
    const TAttachmentHold hold;
    try {
        Global::LoadFarmPaddockTerms(false);
        ListRefresh::MarkAllListsChanged();
        AfterDatasetSwitch(ShowReminders ? 7 : 5);
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
    Global::RefreshActiveForm(false);
}

void TScafoldForm::SetStaffHoursRecording(bool On)
{
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("StaffHours"), On);
    QAction *staff = Item(QStringLiteral("StaffRecords1"));
    staff->setVisible(ClientFeatures::GetStaffHoursMenuItems());
    staff->setEnabled(staff->isVisible());
}
