// What the running user may do: the permission tree, the command-line switches and the enterprise rules.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/db/Version.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Checks of the UserCaps answers, with every test starting from reset user flags. The edition
// flags, company flags, permission inputs and role group are reached through static calls rather
// than held by the fixture, so a value left behind would reach the next test. SetUp therefore
// clears the user flags and TearDown puts the rest back. Tree turns the permission objects into
// text that can be compared, and SetCompany switches one company on or off.
class Permissions : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        UserCaps::ResetUserFlags();
    }
    void TearDown() override
    {
        Version::Flags() = {};
        Version::ResetCompanySettings();
        // The inputs may hold lambdas that captured local variables of a test body by reference.
        // Those locals are gone by the time TearDown runs, so the callbacks have to be dropped
        // before anything reads the permission tree again.
        UserCaps::SetPermissionInputs({});
        UserCaps::SetAdminRoleGroup(QString());
        UserCaps::ResetUserFlags();
        TVekDataFixture::TearDown();
    }
    // The name table and the flag table share one index, so the position of the matching name
    // selects the flag. The comparison is exact, including case, and an unknown name changes
    // nothing and raises no error. The other companies keep their state, so several can be on at
    // once.
    static void SetCompany(const char *name, bool on)
    {
        for (int i = 0; i < Version::CompanyCount; ++i)
            if (qstrcmp(Version::CompanyNames[size_t(i)], name) == 0)
                Version::CompanyFlags()[size_t(i)] = on;
    }
    // One line per node in creation order: "Parent.Node|Caption|available|writable".
    static QStringList Tree()
    {
        QStringList lines;
        // The root is fetched anew on each call, so a snapshot taken after UpdateUserIsAdmin shows
        // the state of that moment.
        TVekPermission *root = UserCaps::Permissions();
        // The path is a label written by hand here, not read from the node. It is needed because
        // captions repeat: "Budgeting" belongs to both Cropping and Livestock, and "Machinery
        // Events" appears three times. The four texts are filled in by a single arg call, so a
        // percent sign followed by a digit in a caption is not taken for a placeholder.
        auto node = [&lines](const QString &path, TPermission *p) {
            lines << QStringLiteral("%1|%2|%3|%4")
                         .arg(path, p->Caption(), p->Available() ? QStringLiteral("A") : QStringLiteral("-"),
                              p->Write() ? QStringLiteral("W") : QStringLiteral("-"));
        };
        TGlobalPermission *g = root->GlobalRoles;
        node(QStringLiteral("Global.CropQuickAdd"), g->CropQuickAdd);
        node(QStringLiteral("Global.IARAdmin"), g->IARAdmin);
        node(QStringLiteral("Global.LSQuickAdd"), g->LSQuickAdd);
        node(QStringLiteral("Global.MachineryEvents"), g->MachineryEvents);
        node(QStringLiteral("Global.MapAdmin"), g->MapAdmin);
        node(QStringLiteral("Global.RegionalAdmin"), g->RegionalAdmin);
        node(QStringLiteral("Global.SeedAndFertAgronomist"), g->SeedAndFertAgronomist);
        node(QStringLiteral("Global.ConfigAdmin"), g->ConfigAdmin);
        node(QStringLiteral("Global.BrelmossSyncUser"), g->BrelmossSyncUser);
        node(QStringLiteral("Cropping"), root->Cropping);
        node(QStringLiteral("Cropping.Budgeting"), root->Cropping->Budgeting);
        node(QStringLiteral("Cropping.CreateChemMixes"), root->Cropping->CreateChemMixes);
        node(QStringLiteral("Cropping.ConfigureCroppingLists"), root->Cropping->ConfigureCroppingLists);
        node(QStringLiteral("Cropping.ConsumablesInventory"), root->Cropping->ConsumablesInventory);
        node(QStringLiteral("Cropping.HarvestInventory"), root->Cropping->HarvestInventory);
        // The children of this node carry the short prefix "EOM." instead of the name of their
        // parent, and the expected lines have to use the same prefix.
        TLivestockEOMLocking *eom = root->LivestockEOMLocking;
        node(QStringLiteral("LivestockEOMLocking"), eom);
        node(QStringLiteral("EOM.FarmManager"), eom->FarmManager);
        node(QStringLiteral("EOM.FarmManagerSupervisor"), eom->FarmManagerSupervisor);
        node(QStringLiteral("EOM.OperationsManager"), eom->OperationsManager);
        node(QStringLiteral("EOM.IslandManager"), eom->IslandManager);
        node(QStringLiteral("EOM.MachineryEvents"), eom->MachineryEvents);
        node(QStringLiteral("GPDiary"), root->GPDiary);
        node(QStringLiteral("Livestock"), root->Livestock);
        node(QStringLiteral("Livestock.Wool"), root->Livestock->Wool);
        node(QStringLiteral("Livestock.Budgeting"), root->Livestock->Budgeting);
        node(QStringLiteral("Livestock.SANEditing"), root->Livestock->SANEditing);
        node(QStringLiteral("MachineryEvents"), root->MachineryEvents);
        node(QStringLiteral("Mapping"), root->Mapping);
        node(QStringLiteral("Pasture"), root->Pasture);
        node(QStringLiteral("Tests"), root->Tests);
        node(QStringLiteral("Weather"), root->Weather);
        node(QStringLiteral("FarmManager"), root->FarmManager);
        return lines;
    }
};

} // namespace

TEST_F(Permissions, TreeOfADesktopAdministratorPerEditionAndCompany)
{
    // Default edition, no company; then a Pemberlo crop-only installation with the individual-animal module
    // and its own words.
    UserCaps::UpdateUserIsAdmin();
    // The whole list is compared, order included, so a node added to Tree or moved in it needs the
    // same change here. Availability and write access are separate answers: "Global.LSQuickAdd" is
    // expected as "-|W", not available yet writable.
    EXPECT_EQ(Tree(), (QStringList{
                          "Global.CropQuickAdd|Cropping Quick Add|-|-",
                          "Global.IARAdmin|IAR Administrator|-|-",
                          "Global.LSQuickAdd|Livestock Quick Add|-|W",
                          "Global.MachineryEvents|Machinery Events|-|-",
                          "Global.MapAdmin|Mapping Administrator|A|W",
                          "Global.RegionalAdmin|Regional Administrator|-|-",
                          "Global.SeedAndFertAgronomist|Seed & Fertilizer Agronomist|-|-",
                          "Global.ConfigAdmin|Maintain Configuration|-|-",
                          "Global.BrelmossSyncUser|Brelmoss Synchronization|A|W",
                          "Cropping|Cropping|A|W",
                          "Cropping.Budgeting|Budgeting|A|W",
                          "Cropping.CreateChemMixes|Create Chemical Mixes|-|-",
                          "Cropping.ConfigureCroppingLists|Maintain Configuration|-|-",
                          "Cropping.ConsumablesInventory|Inventory of Consumables|-|-",
                          "Cropping.HarvestInventory|Inventory of Harvest Produce|-|-",
                          "LivestockEOMLocking|EOM Locking|-|-",
                          "EOM.FarmManager|Farm Manager|-|-",
                          "EOM.FarmManagerSupervisor|Farm Manager Supervisor|-|-",
                          "EOM.OperationsManager|Operations Manager|-|-",
                          "EOM.IslandManager|Island Manager|-|-",
                          "EOM.MachineryEvents|Machinery Events|-|-",
                          "GPDiary|General Purpose Diary|A|W",
                          "Livestock|Livestock|A|W",
                          "Livestock.Wool|Wool|A|W",
                          "Livestock.Budgeting|Budgeting|A|W",
                          "Livestock.SANEditing|SAN Editing|-|-",
                          "MachineryEvents|Machinery Events|-|-",
                          "Mapping|Mapping|A|W",
                          "Pasture|Pasture Monitoring|A|W",
                          "Tests|Laboratory Test Results|A|W",
                          "Weather|Weather|A|W",
                          "FarmManager|Farm Manager|-|-",
                      }));
    // IsReadOnly is checked on one node from each side: Cropping is "A|W" in the list above and
    // MachineryEvents is "-|-".
    EXPECT_FALSE(UserCaps::Permissions()->Cropping->IsReadOnly());
    EXPECT_TRUE(UserCaps::Permissions()->MachineryEvents->IsReadOnly());

    // The second half builds on the first without a reset in between. The company, the edition
    // flags and the words are all in place before UpdateUserIsAdmin runs again.
    SetCompany("pemberlo", true);
    Version::Flags().UseCropOnly = true;
    Version::Flags().UseSA = true;
    // The first two inputs stay empty. The third supplies the word that stands in for "Farm", so
    // "Farm Manager Supervisor" becomes "Station Manager Supervisor". The fourth stands in for
    // "SAN", so "SAN Editing" becomes "Advice Editing".
    UserCaps::SetPermissionInputs(
        {{}, {}, [] { return QStringLiteral("Station"); }, [] { return QStringLiteral("Advice"); }});
    UserCaps::UpdateUserIsAdmin();
    const QStringList tree = Tree();
    // Only lines that matter for this installation are looked up, each as a complete line, and a
    // failure prints the whole tree. The state of a parent does not carry over to its children
    // here: LivestockEOMLocking stays "-|-" while EOM.FarmManager below it is "A|W".
    for (const char *line :
         {"Global.CropQuickAdd|Cropping Quick Add|A|W", "Global.IARAdmin|IAR Administrator|A|W",
          "Global.RegionalAdmin|Regional Administrator|A|W", "EOM.FarmManager|Station Manager|A|W",
          "EOM.FarmManagerSupervisor|Station Manager Supervisor|A|W", "LivestockEOMLocking|EOM Locking|-|-",
          "Livestock|Livestock|-|-", "Livestock.Wool|Wool|-|-", "Livestock.SANEditing|Advice Editing|-|-",
          "Pasture|Pasture Monitoring|-|-", "FarmManager|Station Manager|-|-"})
        EXPECT_TRUE(tree.contains(QString::fromLatin1(line))) << line << "\n" << tree.join('\n').toStdString();
}

TEST_F(Permissions, SwitchesOfTheCommandLine)
{
    // Each row is one command line with the answers expected after the update. A switch counts
    // with a slash or a dash and in either case, while the bare word "reporter" has no effect. The
    // two switches act on different answers: "/reporter" takes away administration, the abilities
    // and the write access of the tree but leaves IsReadWriteUser true, whereas "/readonly" turns
    // the read-only answers round and leaves Cropping writable. Given together, both effects
    // apply.
    const struct {
        QStringList params;
        bool admin, readOnly, readWrite;
        QSet<int> abilities;
        bool croppingWrite, lsQuickAdd;
    } cases[] = {
        {{}, true, false, true, {1, 2, 3, 4, 5}, true, true},
        {{QStringLiteral("/reporter")}, false, false, true, {}, false, false},
        {{QStringLiteral("-REPORTER")}, false, false, true, {}, false, false},
        {{QStringLiteral("reporter")}, true, false, true, {1, 2, 3, 4, 5}, true, true},
        {{QStringLiteral("/readonly")}, true, true, false, {1, 2, 3, 4, 5}, true, true},
        {{QStringLiteral("-ReadOnly"), QStringLiteral("/reporter")}, false, true, false, {}, false, false},
        // The administrator switch asks; a desktop user is one anyway.
        {{QStringLiteral("/admin")}, true, false, true, {1, 2, 3, 4, 5}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.params.join(' ').toStdString());
        // The order matters: clear what the previous row left, set the new command line, then let
        // UpdateUserIsAdmin work out the user from it.
        UserCaps::ResetUserFlags();
        Global::SetParamList(c.params);
        UserCaps::UpdateUserIsAdmin();
        EXPECT_EQ(UserCaps::UserIsAdmin(), c.admin);
        // The permission classes have their own administrator query, which must agree with the one
        // of UserCaps in every row.
        EXPECT_EQ(TGlobalPermission::IsAdmin(), c.admin);
        EXPECT_EQ(UserCaps::IsReadOnlyUser(), c.readOnly);
        EXPECT_EQ(UserCaps::IsReadWriteUser(), c.readWrite);
        EXPECT_EQ(UserCaps::UserAbilities(), c.abilities);
        EXPECT_EQ(UserCaps::Permissions()->Cropping->Write(), c.croppingWrite);
        EXPECT_EQ(UserCaps::Permissions()->GlobalRoles->LSQuickAdd->Write(), c.lsQuickAdd);
    }
}

TEST_F(Permissions, AreasWhoseFeaturesAreOffAreAlwaysWritableButNotTheirChildren)
{
    // A reporter has no write access to Cropping or Livestock otherwise, so a true answer below
    // can only come from the area being switched off.
    Global::SetParamList({QStringLiteral("/reporter")});
    bool livestockOff = true;
    bool croppingOff = false;
    // The lambdas capture by reference, so the test can switch an area off later by changing a
    // local variable, without setting the inputs again.
    UserCaps::SetPermissionInputs({[&] { return livestockOff; }, [&] { return croppingOff; }, {}, {}});
    UserCaps::UpdateUserIsAdmin();
    TVekPermission *root = UserCaps::Permissions();
    EXPECT_TRUE(root->Livestock->Write());
    EXPECT_FALSE(root->Livestock->Wool->Write());
    EXPECT_FALSE(root->Cropping->Write());
    // No update follows this change and the same root pointer is used, so the test also requires
    // Write to ask the input at the time of the call and not to keep an earlier answer.
    croppingOff = true;
    EXPECT_TRUE(root->Cropping->Write());
    EXPECT_FALSE(root->Cropping->Budgeting->Write());
    // Saving a user's rights stores nothing and changes nothing.
    const QStringList before = Tree();
    UserCaps::SaveUserPermissions(1, 0, root, root->GlobalRoles);
    EXPECT_EQ(Tree(), before);
}

TEST_F(Permissions, EnterpriseAdministratorsNeedTheSwitchAndTheGroup)
{
    // The test takes a group the running account really belongs to, its primary group, because
    // membership is decided by the system's accounts. Either lookup returns null when the account
    // or the group has no entry, and the test is then skipped.
    const passwd *pw = getpwuid(geteuid());
    const group *own = pw ? getgrgid(pw->pw_gid) : nullptr;
    if (!own)
        GTEST_SKIP() << "the account's primary group has no name on this machine";
    // The name is copied at once because getgrgid returns storage that a later group lookup may
    // overwrite.
    const QString member = QString::fromLocal8Bit(own->gr_name);
    Version::Flags().UseEnterprise = true;
    // The column "before" is the answer of UserIsAdmin ahead of the update and "after" the one
    // following it. Ahead of the update both the switch and membership are needed, and the access
    // mode plays no part. After it, a member in mode 1 is an administrator even without the
    // switch, as the second row shows. Modes 2 and 3 take administration away, and mode 3 also
    // makes the user read-only. Unlike on the desktop, "/readonly" ends administration here too.
    const struct {
        QString group;
        QStringList params;
        int accessMode;
        bool before, after, readOnly, readWrite;
    } cases[] = {
        {member, {QStringLiteral("/admin")}, 1, true, true, false, true},
        {member, {}, 1, false, true, false, true},
        {QStringLiteral("no-such-group-vek"), {QStringLiteral("/admin")}, 1, false, false, false, true},
        {QString(), {QStringLiteral("/admin")}, 1, false, false, false, true},
        {member, {QStringLiteral("/admin")}, 3, true, false, true, false},
        {member, {QStringLiteral("/admin")}, 2, true, false, false, true},
        {member, {QStringLiteral("/admin"), QStringLiteral("/readonly")}, 1, true, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QString(c.group + QLatin1Char(' ') + c.params.join(' ') + QStringLiteral(" mode %1").arg(c.accessMode))
                .toStdString());
        UserCaps::ResetUserFlags();
        UserCaps::SetAdminRoleGroup(c.group);
        Version::Flags().AccessMode = c.accessMode;
        Global::SetParamList(c.params);
        // This has to be read before UpdateUserIsAdmin, which replaces the answer: in the mode 3
        // row it goes from true to false.
        EXPECT_EQ(UserCaps::UserIsAdmin(), c.before);
        UserCaps::UpdateUserIsAdmin();
        EXPECT_EQ(UserCaps::UserIsAdmin(), c.after);
        EXPECT_EQ(UserCaps::IsReadOnlyUser(), c.readOnly);
        EXPECT_EQ(UserCaps::IsReadWriteUser(), c.readWrite);
    }
}
