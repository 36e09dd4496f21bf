#pragma once
// The paddocks screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace PaddocksForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects the totals', the phenology, the season view's, the farms and paddocks list's and the map assignment
// screens through Register, and fills what the libraries below ask of the paddocks screens: the paddock services'
// screens, the records' progress window and area change, the wizard's area page and project link, the diary's
// project, copy and season view, the budgets' deletion and dialogs.
void Register(const TScreenRegistrar &Register);

} // namespace PaddocksForms
