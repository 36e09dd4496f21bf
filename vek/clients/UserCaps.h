#pragma once
// What the running user may do: one tree of permissions naming the program's areas, each available or not and
// writable or not, the user-wide flags (administrator, read-only, read-write) and the user's abilities.
// Rights are not stored per user: a user has every right of the available areas, or none when started as a
// reporting user ("/reporter"). The tree is rebuilt at every client switch: never keep a node across one.

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class TPermission : public QObject {
public:
    TPermission(QObject *Owner, bool Available, const QString &Caption);

    // The write right as the program reads it (WriteAllowed).
    bool Write() const { return WriteAllowed(); }
    // Sets the stored right only.
    void SetWrite(bool Value) { FWrite = Value; }
    bool Available() const { return FAvailable; }
    const QString &Caption() const { return FCaption; }
    // Not available also takes the write right away.
    virtual void SetAvailable(bool Value);
    virtual bool WriteAllowed() const { return FWrite; }
    bool IsReadOnly() const { return !WriteAllowed(); }

private:
    bool FWrite = false;
    bool FAvailable = false;
    QString FCaption;
};

class TCropPermission : public TPermission {
public:
    TCropPermission(QObject *Owner, bool Available, const QString &Caption);
    // Always writable while the cropping features are switched off (nothing to protect).
    bool WriteAllowed() const override;
    TPermission *Budgeting, *CreateChemMixes, *ConfigureCroppingLists, *ConsumablesInventory, *HarvestInventory;
};

class TLivestockPermission : public TPermission {
public:
    TLivestockPermission(QObject *Owner, bool Available, const QString &Caption);
    // Always writable while the livestock features are switched off.
    bool WriteAllowed() const override;
    TPermission *Wool, *Budgeting, *SANEditing;
};

class TLivestockEOMLocking : public TPermission {
public:
    TLivestockEOMLocking(QObject *Owner, bool Available, const QString &Caption);
    TPermission *FarmManager, *FarmManagerSupervisor, *OperationsManager, *IslandManager, *MachineryEvents;
};

// The program-wide roles; not a permission itself.
class TGlobalPermission : public QObject {
public:
    explicit TGlobalPermission(QObject *Owner);
    static bool IsAdmin();
    static bool IsReadWriteUser();
    static bool IsReadOnlyUser();
    TPermission *CropQuickAdd, *IARAdmin, *LSQuickAdd, *MachineryEvents, *MapAdmin, *RegionalAdmin,
        *SeedAndFertAgronomist, *ConfigAdmin, *BrelmossSyncUser;
};

// The root of the tree, owned by the unit.
class TVekPermission : public QObject {
public:
    TVekPermission();
    TGlobalPermission *GlobalRoles;
    TCropPermission *Cropping;
    TLivestockEOMLocking *LivestockEOMLocking;
    TPermission *GPDiary;
    TLivestockPermission *Livestock;
    TPermission *MachineryEvents, *Mapping, *Pasture, *Tests, *Weather, *FarmManager;

    // Every right of every available area, and LSQuickAdd whether available or not.
    void AssignAdmin();
    void ClearAll();
    // For each permission owned by Component, in creation order: the right := Value, taken back from an area
    // that is not available; then the same below it. Changed is for a store of user rights, which there is not.
    void SetAll(QObject *Component, bool Value, bool Changed = false);
};

namespace UserCaps {

// What the tree is built from besides the edition and company flags: the feature switches and terms of other
// parts of the program. Each member may be left empty (features on, "Farm", "SAN").
struct TPermissionInputs {
    std::function<bool()> LivestockFeaturesOff;
    std::function<bool()> CroppingFeaturesOff;
    std::function<QString()> FarmWord;
    std::function<QString()> StockAdviceShortName;
};
void SetPermissionInputs(const TPermissionInputs &Inputs);

// The Unix group of the installation's administrators (the server setting "VekAdminRole"); empty: nobody
// qualifies for administrator rights in enterprise mode.
QString AdminRoleGroup();
void SetAdminRoleGroup(const QString &Group);

// A parameter "/" or "-" followed by Name, without regard to case.
bool HasSwitch(const QString &Name);

// Desktop installations: True unless started with "reporter". Enterprise mode: the kept value, computed at the
// first question from the "admin" switch and membership of the administrators group.
bool UserIsAdmin();
// Recomputes the user-wide flags and rebuilds the tree; the settings user follows (global settings are written
// by administrators only).
void UpdateUserIsAdmin();
bool IsReadOnlyUser();
bool IsReadWriteUser();
// The tree; never null after the first call. Re-fetch it after a client switch.
TVekPermission *Permissions();
// Frees and re-creates the tree with every right (or none for a reporting user). The IDs are not used: rights are
// not kept per client or user.
void RebuildPermissions(int ClientID, int UserID);
// There is no store of user rights: does nothing.
void SaveUserPermissions(int ClientID, int UserID, TVekPermission *Root, TGlobalPermission *GlobalRoles);

// Abilities 1 to 5 (4: delete commands are offered); none for a reporting user.
QSet<int> UserAbilities();
void ResetUserAbilities();

// Forgets every computed flag (a new run, for tests and a restart of the start-up).
void ResetUserFlags();
// Fixes the administrator flag whatever the rules say (tools and tests); ResetUserFlags removes it.
void SetUserIsAdmin(bool Value);

} // namespace UserCaps
