#pragma once
// The prescription projects of the map database (VRTProjects, through the variable-rate data module): "VRT
// Projects" lists them, makes a new one and answers the one chosen; the project's set-up edits its name, date,
// controller file kind, pixel size, fallback rate, area unit and comment.

class QWidget;
class TMapView;

namespace VRTProjects {

// The chosen project's ID; 0 when the user chose none.
int PickVRTProject(QWidget *Parent = nullptr);
// The set-up of project ProjectID on the map view (which may be null); True when it was saved. A project that is
// not there says so.
bool ShowVRTProject(int ProjectID, TMapView *MapView, QWidget *Parent = nullptr);

} // namespace VRTProjects
