/*
 * Writes a list of named map objects out as comma-separated text, and merges received positions
 * back into such a list and a map layer. Both functions work on a string list whose strings are
 * the names and whose object slots point at the map objects. The merge makes two passes over the
 * received entries, a count and then the changes, with the question between them, so a refusal
 * leaves list and layer untouched.
 */
#include "lib/ovmapbase/MapWaypoints.h"

#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QSet>

namespace MapWaypoints {

const QString PrefixSetting = QStringLiteral("WayPointPrefix");
const QString DefaultPrefix = QStringLiteral("WPT");

// Built at the first call and handed out by reference, so a callback assigned here is what later
// merges see.
TMapWaypointHooks &MapWaypointHooks()
{
    static TMapWaypointHooks hooks;
    return hooks;
}

void WaypointsToText(TStringList &Waypoints, QStringList &Lines)
{
    Lines.clear();
    // Addresses of all objects the map manager knows. List entries are only compared with them,
    // never followed, so a pointer to a deleted object can be tested.
    QSet<const TMapObject *> live;
    TMapManager::Instance()->EnumAllObjects([&live](TMapObject *Object, void *, bool &) { live.insert(Object); },
                                            nullptr);
    Lines << QStringLiteral("Waypoint,Longitude,Latitude");
    // Runs backwards because Delete moves later entries down; the indexes still to be visited stay
    // right.
    for (int i = Waypoints.Count() - 1; i >= 0; --i)
        if (!live.contains(Waypoints.ObjectAs<TMapObject>(i)))
            Waypoints.Delete(i);
    for (int i = 0; i < Waypoints.Count(); ++i) {
        const TMapObject *object = Waypoints.ObjectAs<TMapObject>(i);
        // Such an object has no Point(0) to read; it gives no line but stays in the list.
        if (object->PointCount() == 0)
            continue;
        Lines << QLatin1Char('"') + Waypoints.Strings(i) + QLatin1Char('"') + QLatin1Char(',') +
                     QString::number(object->Point(0)->GetX(), 'f', 9) + QLatin1Char(',') +
                     QString::number(object->Point(0)->GetY(), 'f', 9);
    }
}

bool TransferWayPointsToMapObjects(TStringList &Waypoints, const QList<TReceivedWaypoint> &Received,
                                   TMapLayer *Layer)
{
    int added = 0, existing = 0, elsewhere = 0;
    // Counts only. With three names received, one of them known and on another layer, added is 2,
    // existing 1 and elsewhere 1.
    for (const TReceivedWaypoint &w : Received) {
        const int i = Waypoints.IndexOf(w.Name);
        if (i < 0) {
            ++added;
            continue;
        }
        ++existing;
        if (Waypoints.ObjectAs<TMapObject>(i)->Layer() != Layer)
            ++elsewhere;
    }
    if (existing > 0) {
        QString text = SysUtils::Format(QStringLiteral("Out of the %d waypoints received, there are:\r\n\r\n%d point(s) that "
                                                       "will be added to layer \"%s\", \r\n\r\n%d point(s) already exist"),
                                        {int(Received.size()), added, Layer->Description(), existing});
        if (elsewhere > 0)
            text += SysUtils::Format(QStringLiteral(" (%d are on a different layer)"), {elsewhere});
        text += QStringLiteral(" and will have their coordinates updated.\r\n\r\n");
        if (elsewhere > 0)
            text += QStringLiteral("If you want all the waypoints to be added to the one layer, ensure that other "
                                   "layers \r\nwith waypoints of the same name are hidden before importing these "
                                   "waypoints.\r\n\r\n");
        text += QStringLiteral("Proceed?\r\n\r\n");
        const auto &ask = MapWaypointHooks().AskYesNo;
        // Without a hook the application's own question is asked, and any answer other than Yes,
        // Cancel included, stops the merge.
        const bool yes = ask ? ask(QStringLiteral("Waypoints Downloaded!"), text)
                             : AppHooks::AskYesNoCancel(text) == TAppAnswer::Yes;
        if (!yes)
            return false;
    }
    for (const TReceivedWaypoint &w : Received) {
        // Looked up afresh, because this loop extends the list: a new name received twice is
        // created by its first entry and moved by its second.
        const int i = Waypoints.IndexOf(w.Name);
        if (i < 0) {
            TMapObject *point = TMapObject::CreatePoint(Layer, w.Longitude, w.Latitude, 0, 0xFF0000, w.Name, 0x0000FF,
                                                        8, fuFontFixed);
            point->Tag = 1;
            Waypoints.AddObject(w.Name, static_cast<void *>(point));
        } else {
            // A known waypoint keeps its layer and label; only its first vertex moves.
            TMapPoint *p = Waypoints.ObjectAs<TMapObject>(i)->Point(0);
            p->SetX(w.Longitude);
            p->SetY(w.Latitude);
        }
    }
    AppHooks::ShowMessage(SysUtils::Format(QStringLiteral("%d waypoints downloaded."), {int(Received.size())}));
    return true;
}

} // namespace MapWaypoints
