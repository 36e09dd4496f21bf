#pragma once
// "Default Waypoint Prefix": the prefix new waypoints are named with, kept in the settings store.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TWaypointPrefixForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaypointPrefixForm(QWidget *Parent = nullptr);
    QLineEdit *edPrefix;
    QPushButton *btnOK, *btnCancel;
};

namespace MapWayPointPrefix {
// True on OK, which stores the prefix.
bool ShowMapWayPointPrefixDlg();
} // namespace MapWayPointPrefix
