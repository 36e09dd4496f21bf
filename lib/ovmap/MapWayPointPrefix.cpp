/*
 * Lets the user edit the prefix for new waypoints. The form's constructor loads the stored prefix,
 * or the default when none is stored, into the edit box; ShowMapWayPointPrefixDlg runs the form
 * modally and writes the text back under the same setting once it is accepted.
 */
#include "lib/ovmap/MapWayPointPrefix.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapWaypoints.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWaypointPrefixForm::TWaypointPrefixForm(QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    auto *text = new QLabel(QStringLiteral("Waypoints are numbered automatically.  If you want to use a prefix, enter "
                                           "it below..."));
    text->setWordWrap(true);
    body->addWidget(text);
    auto *form = new QFormLayout;
    edPrefix = new QLineEdit(ConfigFiler::GetConfigString(MapWaypoints::PrefixSetting, MapWaypoints::DefaultPrefix));
    form->addRow(QStringLiteral("Prefix"), edPrefix);
    body->addLayout(form);
    const MapDialogFrame::TButtons buttons = MapDialogFrame::Build(
        this, QStringLiteral("Default Waypoint Prefix"), QStringLiteral("Default Waypoint Prefix"), body, 0);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

namespace MapWayPointPrefix {

bool ShowMapWayPointPrefixDlg()
{
    TWaypointPrefixForm form;
    if (form.exec() != QDialog::Accepted)
        return false;
    // The text is stored as typed: it is not trimmed, and an emptied box stores an empty prefix.
    ConfigFiler::SetConfigString(MapWaypoints::PrefixSetting, form.edPrefix->text());
    return true;
}

} // namespace MapWayPointPrefix
