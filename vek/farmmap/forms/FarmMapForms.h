#pragma once
// The farm map screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace FarmMapForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowJobMapReport" (arguments: the record table, the title, the job number and the paddock, -1 for
// every paddock; true when the user closed the report with OK) and "ShowImageManager" (the farm map window's image
// list shown or hidden), "ShowMapReports" (the thematic map reports dialog), "PickVRTProject" (the chosen prescription
// project's ID, 0 for none) and "ShowVRTProject" (the project's ID; its set-up on the farm map's view) through
// Register.
void Register(const TScreenRegistrar &Register);

} // namespace FarmMapForms
