#pragma once
// The global helper module, continued: the running environment. The command-line switch test, the user's logon
// name, the user-interface language and the help file, and the "not implemented" notice (the main window lives on
// the base floor's widgets, ActiveForm.h; the repaint of the active window in BusyCursor.h).

#include "vek/base/BusyCursor.h"
#include "vek/db/Context.h"

#include <QString>

namespace Global {

// ---- Command line
// True when one parameter, less one leading "/", equals Switch without regard to case ("-" is not stripped).
bool HasCommandLineSwitch(const QString &Switch);

// ---- User and language
// The logon name of the user running the program, or "(unknown)".
QString GetWindowsUserName();
// Tests give another logon name; empty puts the real one back.
void SetWindowsUserNameOverride(const QString &Name);
// The user-interface language code; empty counts as "EN".
QString LanguageCode();
void SetLanguageCode(const QString &Code);
bool IsLanguage(const QString &Code);

// ---- Help
// Installs the help file for the language ("vek.chm" becomes "vek_EN.chm" from the program folder when that
// exists, else "vek.chm" from the program folder); an empty name removes it.
void SetHelpFile(const QString &FileName);
// The file the help requests go to; empty without one.
QString HelpFile();
// Shows help for a context number or a topic of the installed file (nothing without one).
void ShowHelpContext(int Context);
void ShowHelpTopic(const QString &Topic);

// ---- Notices
// "Function has not been implemented yet." as a note.
void ShowNotImplemented();

} // namespace Global

namespace Global {

// ---- Links to the maker's pasture program
// True when the pasture program is installed and set up to use this program's data (in multi-client mode
// without the central mode only while client 1 is current). Never raises.
bool IsPastureProgramLinked();
// The pasture program's folder from the registry with "Dusqualen.exe".
QString GetPastureProgramPath();
// Writes "SharedMappingData" and sets the shared-map mode.
void SetSharedMappingData(bool Value);
bool SharedMapMode();
// Sets the mode for this run only (private data folders switch it off).
void SetSharedMapMode(bool Value);

// ---- Client edition and log-out state
// The display name of the client firm whose company flag is on, or empty.
QString GetClientEditionName();

// The current user's livestock permission (set by the user-rights code; kept in the context).
using TLivestockPermission = AppContext::TLivestockPermission;
TLivestockPermission LivestockPermission();
void SetLivestockPermission(TLivestockPermission Value);

// The current client's dataset is logged out for editing elsewhere; livestock may still be edited.
bool LoggedOut();
bool AllowLSEdit();
// Reloads both flags for the current client.
void LoadLoggedOutState();
// Sets and stores both flags (settings location 3), unless the livestock permission is read-only.
void SetLoggedOutState(bool LoggedOut, bool AllowLSEdit);

} // namespace Global
