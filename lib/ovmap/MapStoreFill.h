#pragma once
// The lists the map dialogs pick from: the layers of a map (string grid, tree, combo box) and the stored images
// (outline, list view, check list box), each with the same items in the same order and the same objects.

#include "lib/ovmapbase/MapStore.h"

#include <Qt>

class QWidget;

namespace MapStoreFill {

// What a tree node, list item or combo item carries: the layer (group node: none) or the image ID.
constexpr int ObjectRole = Qt::UserRole;
// A tree node's image index and selected-image index (-1: none), as the dialogs' image lists number them.
constexpr int ImageIndexRole = Qt::UserRole + 1;
constexpr int SelectedImageIndexRole = Qt::UserRole + 2;

} // namespace MapStoreFill

namespace MapStore {

// A string grid, a tree (visible layers checked) or a combo box (sorted); the layer of SelectedLayerID is
// selected. Any other control raises.
void FillLayers(TMap *Map, QWidget *Control, int SelectedLayerID);
void FillLayers2(TMap *Map, QWidget *Control, TMapLayer *Layer);
// The groups that load with the map into a combo box, SelectedGroup (else the first) selected.
void FillLayerGroups(TMap *Map, QWidget *Control, TMapLayerGroup *SelectedGroup);
// The layers of a group into a combo box.
void FillLayers(TMapLayerGroup *Group, QWidget *Control);
// The stored images of the client, newest description first: a multi-select outline (general and precision
// images), a list view (QTreeWidget: description, where the picture is, its system, its corners) or a checkable
// list (file names). GroupID -1 and AreaID -1 take any, GroupID -2 images of no farm; Year -1 any year.
void FillImages(QWidget *Control, int SelectedImageID, bool Precision, int GroupID, int AreaID, int Year);

} // namespace MapStore
