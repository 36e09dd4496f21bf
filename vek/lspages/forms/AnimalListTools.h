#pragma once
// The "Tools" menu of the livestock pages that list animals: select all, none or the others, then the five
// display options of the animals' names (tags 1 to 5: nickname, other ID, tattoo, electronic ID, sex).

#include <functional>

class QAction;
class QMenu;
class QPushButton;

struct TAnimalListTools {
    QMenu *Menu = nullptr;
    QAction *SelectAll = nullptr, *UnselectAll = nullptr, *Invert = nullptr;
    QAction *Show[5] = {};
};

// The menu of the button ("popmTools", its items "mniSelectAll" ... "mniShow1" to "mniShow5"); a display option
// toggled calls OnShow with its tag, guarded.
TAnimalListTools MakeAnimalListTools(QPushButton *Button, const std::function<void(int Option)> &OnShow);
