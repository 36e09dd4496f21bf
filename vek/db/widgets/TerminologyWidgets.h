#pragma once
// The user's own words applied to the texts of controls (see vek/db/Terminology.h for the words and the rewriting).

#include <QString>

class QObject;

namespace Global {

// The control's name occurs in "PdkInfo,FarmInfo" (any case): it shows the user's own data.
bool IsFarmPaddockInfoControl(const QObject *Control);
// Labels, actions (menu items), group boxes: their caption; outlines: every node; combo and list boxes: every
// item, the selection kept. With StripMarker the marker is removed from the texts set.
void ApplyTerminologyToComponent(const QString &FormName, QObject *Component, bool StripMarker);
// A combo box's items or a label's caption converted to the current measurement system.
void ObjectToMeasurementSystem(QObject *Component);
// The other cost and income words in a control's texts.
void ApplyOtherCostTermsToComponent(QObject *Component);

} // namespace Global
