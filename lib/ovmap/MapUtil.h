#pragma once
// The map package's small widget helpers: the file dialog that remembers its folder, button drop-down menus and
// the object kinds in a selection control.

#include "lib/ovmapbase/MapUtil.h"

#include <vector>

class QFileDialog;
class QHBoxLayout;
class QLabel;
class QMenu;
class QObject;
class QWidget;
class TMapView;

namespace MapUtil {

// Runs the dialog from the folder last used ("MA_LastPath"), with "All Files" added to the filter unless it
// has one; Filter "@" keeps the dialog's own. True when accepted.
bool DialogExecute(QFileDialog *Dialog, const QString &Filter);
// Pops the menu up under a button (any widget); other senders do nothing.
void PopMenu(QMenu *Menu, QObject *Sender);
// A combo box (other controls are left alone) filled with the names of the object kinds of Types, in that order
// (codes not in the kind table add nothing); the item of Selected is chosen, else the first.
void FillObjectTypes(QObject *Control, const std::vector<int> &Types, int Selected);
// A map window's status bar: two sunken panels of those widths in a row that ends in a stretch.
QHBoxLayout *StatusPanels(QWidget *Parent, QLabel *&Panel1, int Width1, QLabel *&Panel2, int Width2);
// A view's notice on a map window's status panels: the object changed (its measure, or nothing) on Measure, the
// position under the mouse (in the view's coordinate system and display) on Position; other notices pass by.
void ShowOnStatusPanels(const TMapView *View, int Statistic, const void *Data, QLabel *Measure, QLabel *Position);

} // namespace MapUtil
