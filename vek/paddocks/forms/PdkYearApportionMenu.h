#pragma once
// The season view's "Manually Aportion Job Costs..." submenu: its fixed items, its state and its crop items.

#include "vek/paddocks/PdkYearApportion.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace PdkYearApportion {

// Applies the state to the submenu (its first two actions are the fixed items).
void ApplyApportionMenuState(QMenu *Menu, const TApportionMenuState &State);
// The submenu with its two fixed items, ready for BuildApportionMenu.
QMenu *CreateApportionMenu(QWidget *Parent);

// Removes the items from FirstRemovable on, attaches Handler to the two fixed items, and adds a separator and one
// item per crop area of the list (none of either for an empty list).
void BuildApportionMenu(QMenu *Menu, int FirstRemovable, const std::function<void(QAction *)> &Handler,
                        const QString &SQL);

} // namespace PdkYearApportion
