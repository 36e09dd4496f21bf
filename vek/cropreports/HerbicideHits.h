#pragma once
// The herbicide resistance group hits: the groups offered for choice and the applications of actual records, one
// row per application and group, in the listing's order.

#include <QString>
#include <QStringList>

namespace HerbicideHits {

// "A Group" to "Z Group", then the herbicides' own groups and second groups not yet listed.
QStringList GroupItems();
// The applications' query of actual records, without an order.
QString HitsSQL();

} // namespace HerbicideHits
