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
// configuration window), "ShowLivestockCategoriesMaintenance" (the category to select; true when anything changed)
// and "ShowMobNotes" (read-only) through Register, and offers the categories maintenance as the picker of the
// category whose sub-categories are copied.
void Register(const TScreenRegistrar &Register);

} // namespace LSForms
