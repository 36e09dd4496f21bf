#pragma once
// Wool mob groups: named groups of the contributing mobs of shearings (LS_WoolMobGroupNames, with the members in
// LS_WoolMobGroupRptWork), kept from one use to the next, and their report: the wool of every stored group by wool
// type with its test averages. Every statement names the current client; names are bound.

#include "vek/advices/WoolReports.h"

#include <QList>
#include <QString>

namespace WoolMobGroups {

struct TGroupName {
    int WoolGroupID = 0;
    QString Name;
};
// The client's groups by name, the names trimmed.
QList<TGroupName> GroupNames();
// A group has the name, letter case folded.
bool GroupNameTaken(const QString &Name);
// Adds a group of that name (trimmed, cut to 20 characters) and hands back its ID.
int AddGroup(const QString &Name);
// Deletes the group's members and its name, in one transaction (both logged).
void DeleteGroup(int WoolGroupID);

// A contributing mob of a shearing on a paddock with its greasy kilograms (its shares of the lots).
struct TMobWool {
    QString ShearingName;
    int ShearingID = 0, PdkID = 0, MobID = 0, Tally = 0;
    QString Group, MobCode;
    double Kg = 0;
};
// Every contributing mob of the selected shearings, the newest shearing first.
QList<TMobWool> AvailableMobs(const QList<int> &Selection);
// The stored members of the group among the selected shearings (a member whose contribution is gone is left out).
QList<TMobWool> GroupMobs(int WoolGroupID, const QList<int> &Selection);
// Makes Members the group's members within the selected shearings (members of the other shearings stay), each
// combination once, in one transaction; a failure undoes it all and propagates.
void SaveGroupMobs(int WoolGroupID, const QList<TMobWool> &Members, const QList<int> &Selection);

// "Bellies", "Fleeces", "Lambs", "Pieces", "Oddments" or "na".
QString WoolTypeText(const QString &WoolType);
// The report of every stored group by wool type; the percentages take Total kilograms as 100 %.
WoolReports::TListing MobGroupsReport(bool SummaryOnly, double Total);

} // namespace WoolMobGroups
