#pragma once
// The livestock screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace LSForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowLSDiary" (arguments: Embedded, default true; the date, default 0), "ShowMobsAndCategories" (the mobs
// configuration window), "ShowLivestockCategoriesMaintenance" (the category to select; true when anything changed),
// "ShowMobNotes" (read-only) and the setup lists ("ShowLSFates", "ShowLSActivitiesSetup", "ShowMatingSeasons",
// "ShowLSProduceConfig" with the page) through Register; offers the categories maintenance as the picker of the
// category whose sub-categories are copied, and gives the causes-of-deaths dialog the fates window.
void Register(const TScreenRegistrar &Register);

} // namespace LSForms
