#include "vek/clients/UserCaps.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/WinNetUtils.h"

#include <memory>
#include <optional>

namespace UserCaps {
namespace {

TPermissionInputs g_inputs;
QString g_adminGroup;
std::unique_ptr<TVekPermission> g_tree;
QSet<int> g_abilities{1, 2, 3, 4, 5};
std::optional<bool> g_adminOverride;
bool g_admin = false;
bool g_adminComputed = false;
bool g_readOnly = false;
bool g_readOnlyComputed = false;
bool g_readWrite = false;
bool g_readWriteComputed = false;

bool IsQuvo()
{
    return Version::CompanyFlag("quvo");
}
bool IsPemberlo()
{
    return Version::CompanyFlag("pemberlo");
}
bool IsWendmoor()
{
    return Version::CompanyFlag("wendmoor");
}

bool CropOnlyEdition()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly || f.UseViticulture;
}

bool EnterpriseMode()
{
    return Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
}

QString FarmWord()
{
    return g_inputs.FarmWord ? g_inputs.FarmWord() : QStringLiteral("Farm");
}

// The account is a member of the installation's administrators group.
bool QualifiesAsAdmin()
{
    return !g_adminGroup.isEmpty() && WinNetUtils::IsMemberOfGroup(g_adminGroup);
}

} // namespace
} // namespace UserCaps

using namespace UserCaps;

TPermission::TPermission(QObject *Owner, bool Available, const QString &Caption) : QObject(Owner), FCaption(Caption)
{
    TPermission::SetAvailable(Available);
}

void TPermission::SetAvailable(bool Value)
{
    FAvailable = Value;
    if (!Value)
        FWrite = false;
}

TCropPermission::TCropPermission(QObject *Owner, bool Available, const QString &Caption)
    : TPermission(Owner, Available, Caption)
{
    Budgeting = new TPermission(this, true, QStringLiteral("Budgeting"));
    CreateChemMixes = new TPermission(this, IsWendmoor(), QStringLiteral("Create Chemical Mixes"));
    ConfigureCroppingLists = new TPermission(this, false, QStringLiteral("Maintain Configuration"));
    ConsumablesInventory = new TPermission(this, IsWendmoor(), QStringLiteral("Inventory of Consumables"));
    HarvestInventory = new TPermission(this, IsWendmoor(), QStringLiteral("Inventory of Harvest Produce"));
}

bool TCropPermission::WriteAllowed() const
{
    if (g_inputs.CroppingFeaturesOff && g_inputs.CroppingFeaturesOff())
        return true;
    return TPermission::WriteAllowed();
}

TLivestockPermission::TLivestockPermission(QObject *Owner, bool Available, const QString &Caption)
    : TPermission(Owner, Available, Caption)
{
    const bool livestock = !CropOnlyEdition();
    Wool = new TPermission(this, livestock, QStringLiteral("Wool"));
    Budgeting = new TPermission(this, livestock, QStringLiteral("Budgeting"));
    const QString san = g_inputs.StockAdviceShortName ? g_inputs.StockAdviceShortName() : QStringLiteral("SAN");
    SANEditing = new TPermission(this, false, QStringLiteral("%1 Editing").arg(san));
}

bool TLivestockPermission::WriteAllowed() const
{
    if (g_inputs.LivestockFeaturesOff && g_inputs.LivestockFeaturesOff())
        return true;
    return TPermission::WriteAllowed();
}

TLivestockEOMLocking::TLivestockEOMLocking(QObject *Owner, bool Available, const QString &Caption)
    : TPermission(Owner, Available, Caption)
{
    const QString farm = FarmWord();
    FarmManager =
        new TPermission(this, IsQuvo() || IsPemberlo(),
                        IsQuvo() ? QStringLiteral("Station Manager") : QStringLiteral("%1 Manager").arg(farm));
    FarmManagerSupervisor = new TPermission(this, IsPemberlo(), QStringLiteral("%1 Manager Supervisor").arg(farm));
    OperationsManager = new TPermission(this, IsPemberlo(), QStringLiteral("Operations Manager"));
    IslandManager = new TPermission(this, IsPemberlo(), QStringLiteral("Island Manager"));
    MachineryEvents = new TPermission(this, IsPemberlo(), QStringLiteral("Machinery Events"));
}

TGlobalPermission::TGlobalPermission(QObject *Owner) : QObject(Owner)
{
    CropQuickAdd = new TPermission(this, IsPemberlo(), QStringLiteral("Cropping Quick Add"));
    IARAdmin = new TPermission(this, Version::Flags().UseSA && !IsQuvo(), QStringLiteral("IAR Administrator"));
    LSQuickAdd = new TPermission(this, IsPemberlo(), QStringLiteral("Livestock Quick Add"));
    MachineryEvents = new TPermission(this, false, QStringLiteral("Machinery Events"));
    MapAdmin = new TPermission(this, !IsQuvo(), QStringLiteral("Mapping Administrator"));
    RegionalAdmin = new TPermission(this, IsPemberlo(), QStringLiteral("Regional Administrator"));
    SeedAndFertAgronomist = new TPermission(this, IsPemberlo(), QStringLiteral("Seed & Fertilizer Agronomist"));
    ConfigAdmin = new TPermission(this, IsWendmoor(), QStringLiteral("Maintain Configuration"));
    BrelmossSyncUser = new TPermission(this, true, QStringLiteral("Brelmoss Synchronization"));
}

bool TGlobalPermission::IsAdmin()
{
    return UserIsAdmin();
}

bool TGlobalPermission::IsReadWriteUser()
{
    return UserCaps::IsReadWriteUser();
}

bool TGlobalPermission::IsReadOnlyUser()
{
    return UserCaps::IsReadOnlyUser();
}

TVekPermission::TVekPermission()
{
    const QString farm = FarmWord();
    const bool livestock = !CropOnlyEdition();
    GlobalRoles = new TGlobalPermission(this);
    Cropping = new TCropPermission(this, true, QStringLiteral("Cropping"));
    LivestockEOMLocking = new TLivestockEOMLocking(this, false, QStringLiteral("EOM Locking"));
    GPDiary = new TPermission(this, true, QStringLiteral("General Purpose Diary"));
    Livestock = new TLivestockPermission(this, livestock, QStringLiteral("Livestock"));
    MachineryEvents = new TPermission(this, false, QStringLiteral("Machinery Events"));
    Mapping = new TPermission(this, true, QStringLiteral("Mapping"));
    Pasture = new TPermission(this, livestock, QStringLiteral("Pasture Monitoring"));
    Tests = new TPermission(this, true, QStringLiteral("Laboratory Test Results"));
    Weather = new TPermission(this, true, QStringLiteral("Weather"));
    FarmManager = new TPermission(this, false, QStringLiteral("%1 Manager").arg(farm));
}

void TVekPermission::SetAll(QObject *Component, bool Value, bool Changed)
{
    for (QObject *child : Component->children()) {
        if (auto *p = dynamic_cast<TPermission *>(child)) {
            p->SetWrite(Value);
            if (!p->Available() && p->WriteAllowed())
                p->SetWrite(false);
            SetAll(p, Value, Changed);
        } else if (auto *g = dynamic_cast<TGlobalPermission *>(child)) {
            SetAll(g, Value, Changed);
        }
    }
}

void TVekPermission::AssignAdmin()
{
    dbUtil::DebugLog(QStringLiteral("UserCaps.TVekPermission.AssignAdmin()"), QStringLiteral("Start"));
    SetAll(this, true);
    SetAll(GlobalRoles, true);
    GlobalRoles->LSQuickAdd->SetWrite(true);
    dbUtil::DebugLog(QStringLiteral("UserCaps.TVekPermission.AssignAdmin()"), QStringLiteral("End"));
}

void TVekPermission::ClearAll()
{
    SetAll(this, false);
    SetAll(GlobalRoles, false);
}

namespace UserCaps {

void SetPermissionInputs(const TPermissionInputs &Inputs)
{
    g_inputs = Inputs;
}

QString AdminRoleGroup()
{
    return g_adminGroup;
}

void SetAdminRoleGroup(const QString &Group)
{
    g_adminGroup = Group;
}

bool HasSwitch(const QString &Name)
{
    for (const QString &p : Global::ParamList())
        if ((p.startsWith(QLatin1Char('/')) || p.startsWith(QLatin1Char('-'))) &&
            p.mid(1).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool UserIsAdmin()
{
    if (g_adminOverride)
        return *g_adminOverride;
    if (!EnterpriseMode())
        return !HasSwitch(QStringLiteral("reporter"));
    if (!g_adminComputed) {
        // Before the first client switch only the administrator shortcut of a member of the group gives rights.
        g_admin = HasSwitch(QStringLiteral("admin")) && QualifiesAsAdmin();
        g_adminComputed = true;
    }
    return g_admin;
}

void UpdateUserIsAdmin()
{
    dbUtil::DebugLog(QStringLiteral("UserCaps.UpdateUserIsAdmin()"), QStringLiteral("Start"));
    const bool readOnlySwitch = dbUtil::IsReadOnlyMode();
    g_admin = !readOnlySwitch && (!EnterpriseMode() || QualifiesAsAdmin());
    if (!readOnlySwitch) {
        const int mode = EnterpriseMode() ? Version::Flags().AccessMode : 0;
        if (mode == 2 || mode == 3) {
            g_admin = false;
            g_readWrite = mode == 2;
            g_readOnly = mode == 3;
            g_readWriteComputed = g_readOnlyComputed = true;
        }
    }
    g_adminComputed = true;
    RebuildPermissions(MultiClient::CurrentClientID, MultiClient::GetUserID());
    const bool privateData = MultiClient::PrivateDataMode();
    ConfigFiler::SetConfigUserName(privateData ? Global::GetWindowsUserName() : QString(),
                                   TGlobalPermission::IsAdmin());
    dbUtil::DebugLog(QStringLiteral("UserCaps.UpdateUserIsAdmin()"), QStringLiteral("End"));
}

bool IsReadOnlyUser()
{
    return g_readOnlyComputed ? g_readOnly : dbUtil::IsReadOnlyMode();
}

bool IsReadWriteUser()
{
    return g_readWriteComputed ? g_readWrite : !dbUtil::IsReadOnlyMode();
}

TVekPermission *Permissions()
{
    if (!g_tree)
        g_tree = std::make_unique<TVekPermission>();
    return g_tree.get();
}

void RebuildPermissions(int, int)
{
    g_tree.reset();
    ResetUserAbilities();
    g_tree = std::make_unique<TVekPermission>();
    if (HasSwitch(QStringLiteral("reporter"))) {
        g_abilities.clear();
        g_tree->ClearAll();
    } else {
        g_tree->AssignAdmin();
    }
}

void SaveUserPermissions(int, int, TVekPermission *, TGlobalPermission *) {}

QSet<int> UserAbilities()
{
    return g_abilities;
}

void ResetUserAbilities()
{
    g_abilities = {1, 2, 3, 4, 5};
}

void ResetUserFlags()
{
    g_adminOverride.reset();
    g_admin = g_adminComputed = false;
    g_readOnly = g_readOnlyComputed = false;
    g_readWrite = g_readWriteComputed = false;
    ResetUserAbilities();
    g_tree.reset();
}

void SetUserIsAdmin(bool Value)
{
    g_adminOverride = Value;
}

} // namespace UserCaps
