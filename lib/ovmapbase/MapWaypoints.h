#pragma once
// Waypoints: named positions exchanged with GPS receivers, each a Point object tagged 1 with its name as a label.
// The map's waypoints become a text to send, and received ones are merged into a layer. Numbers are written with
// "." whatever the locale. The question the merge asks goes through MapWaypointHooks(), filled by the map's window
// library; the prefix dialog lives there too.

#include "lib/ovmapbase/MapStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TStringList;

namespace MapWaypoints {

// One received waypoint as the caller lays it out: a name of at most 55 characters and its position.
struct TReceivedWaypoint {
    QString Name;
    double Latitude = 0;
    double Longitude = 0;
};

struct TMapWaypointHooks {
    // A task-modal Yes/No warning with that title; true for Yes. Empty: the application's question.
    std::function<bool(const QString &Title, const QString &Text)> AskYesNo;
};
TMapWaypointHooks &MapWaypointHooks();

// The setting of the prefix new waypoints are named with, and its default.
extern const QString PrefixSetting;
extern const QString DefaultPrefix;

// Waypoints: names with their Point objects. Lines gets the header and one line per waypoint with a vertex; an
// entry whose object is no longer on a loaded map is taken out of Waypoints.
void WaypointsToText(TStringList &Waypoints, QStringList &Lines);
// Received names not in Waypoints become new waypoints on Layer, known ones are moved; the user is asked first when
// some are known. False when the answer was not Yes (nothing changed).
bool TransferWayPointsToMapObjects(TStringList &Waypoints, const QList<TReceivedWaypoint> &Received,
                                   TMapLayer *Layer);

} // namespace MapWaypoints
