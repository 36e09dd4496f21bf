#pragma once
// What the herbicide resistance graph reads: the groups offered (the 26 letter groups, then the herbicides' own
// group texts), the hits query in its order, a chosen area's paddock and farm, and the hits of each group of one
// paddock in each season of a ten-season window.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TDataSet;

namespace HerbResGraphs {

constexpr int Seasons = 10;

// "A Group" to "Z Group", then every trimmed, non-empty first and then second group of the herbicides not yet
// listed.
QStringList HerbicideGroupItems();

// The hits query's text, ordered by farm, paddock, group and season.
QString OrderedSQL(const QString &SQL);

// An area text "paddock: farm" split at its first ":" (the farm after ": ").
struct TArea {
    QString Pdk, Farm;
};
TArea SplitArea(const QString &Text);

// One group's hits in each season of the window, first season first.
struct TGroupHits {
    QString Group;
    std::array<int, Seasons> Hits{};
};
// The groups of Farm and Pdk in the order of Rows (farm, paddock, group, season), each counting its consecutive
// rows of every season of the window from FirstSeason; rows outside the window are passed over.
std::vector<TGroupHits> CountHits(TDataSet &Rows, const QString &Farm, const QString &Pdk, int FirstSeason);

QString Title(const QString &Farm, const QString &Pdk, int FirstSeason);

} // namespace HerbResGraphs
