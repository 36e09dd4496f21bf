#pragma once
// What the records' data and screens reach of the main window's library: the paddock diary's record-kind legend on
// the main window's status bar, and the farm filter.

class QWidget;
class TScafoldStatusBar;

namespace PadGlobals {

// The legend on a given bar and window (the main window's, or a test's): options as ShowDiaryStatusBarLegend.
void ApplyDiaryStatusBarLegend(TScafoldStatusBar *Bar, QWidget *Window, int Options);

} // namespace PadGlobals

namespace RecordsWiring {

// The diary's status bar entry (the legend on the main window's bar while a diary or season view is docked there)
// and the farm filter entry.
void Register();

} // namespace RecordsWiring
