// What every export of the installer library shares: the warning box, the install log and the documents folder
// it lives in, and the library's state between calls.
#pragma once

#include <QString>

#include <functional>

namespace InstallSupport {

// A modal box captioned "Install" with the warning icon. Without a display (no window system, or the offscreen
// platform) the text goes to standard error instead, so an unattended installation never waits on it.
void ShowInstallWarning(const QString &Text);
// Tests take the warnings here instead; a null handler puts the box back.
void SetWarningHandler(std::function<void(const QString &Text)> Handler);
// True when boxes and dialogs can be shown: a widget application on a real window system, made on first need
// when the host has none and a display is there.
bool CanShowWindows();

// Appends one entry to "VEKInstall.txt": the time stamp "d/m/yyyy hh:nn.ss" of the program clock, the indent and
// the text, whose continuation lines keep the indent. An entry starting with "end" (any case) first takes two
// blanks off the indent; one starting with "begin" adds two after it is written. Failures are swallowed.
void WriteInstallLog(const QString &Text);
// The current user's documents folder with a trailing '/', looked up once.
QString GetMyDocumentsFolder();
// "<documents>/VEK/VEKInstall.txt".
QString InstallLogPath();

// A text value of a machine setting (the registry stand-in, read only); "" when it is missing.
QString MachineSetting(const QString &Key, const QString &Name);

// What unloading the library does: the server connection closed, the indent, the cached folder and the warning
// handler cleared.
void ResetLibraryState();

} // namespace InstallSupport
