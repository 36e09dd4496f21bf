#pragma once
// The selection controls of farms and paddocks (groups and areas), whose entries read "Area / Group".

#include "lib/ovmapbase/MapGroupArea.h"

#include <functional>

class QAction;
class QObject;
class QWidget;

namespace MapGroupArea {

// A combo box of farms (item data GroupID); Default is not used. Other controls are left alone.
void FillMapDataGroups(QWidget *Control, bool AddNone);
void FillMapDataGroupsDefault(QWidget *Control, const QString &Default, bool AddNone);
// A combo box of "Area / Group" entries (item data: the length of the area part), keeping the selected text; or
// a QMenu with one submenu per farm (data GroupID) of paddock actions (data AreaID) that call OnClick.
void FillMapDataAreaGroups(QObject *Component, bool AddNone, const std::function<void(QAction *Item)> &OnClick);
// The names of a combo box's selected entry; both empty otherwise.
void GetMapDataAreaGroup(QWidget *Control, QString &Group, QString &Area);
void GetMapDataAreaGroup(QWidget *Control, int &GroupID, int &AreaID);
// Selects the entry of those IDs, else the first; a control that is not a combo box raises.
void SetMapDataAreaGroupIndex(QWidget *Control, int GroupID, int AreaID);

} // namespace MapGroupArea
