#pragma once
// The deletion services' defaults that need the screens: the "Crop Record Delete" dialog and the main window's
// enabled state.

class QWidget;

namespace RecDeleteServices {

// The modal "Crop Record Delete" dialog.
bool ShowCropRecDeleteDialog(int Flags, bool &Keep, bool &DeletePerennial, QWidget *Parent = nullptr);
// The first top-level main window of the application, enabled or disabled.
void SetApplicationMainWindowEnabled(bool Enabled);
// Makes the two above the defaults of ShowCropRecDelete and SetMainWindowEnabled (ListsForms::Register).
void InstallScreenDefaults();

} // namespace RecDeleteServices
