#pragma once
// The screens of other parts of the program, reached by the name of their creator routine ("ShowSoilTestRecords"):
// each part connects its own screens when it is built (RegisterScreen), and a command whose screen is not
// connected tells the user plainly that it is not available yet. The main window's commands add their menu
// conventions on top (ScafoldCommands.h); views below the main window open screens through OpenScreenFor.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace ScafoldCommands {

using TScreen = std::function<QVariant(const QVariantList &Args)>;
// Connects (or, with an empty function, disconnects) a creator.
void RegisterScreen(const QString &Creator, TScreen Screen);
bool ScreenAvailable(const QString &Creator);
// The connected creator, or an empty function.
TScreen FindScreen(const QString &Creator);
// Disconnects every creator (tests).
void ResetScreens();

// A menu caption as a name: "..." and accelerators dropped, "&&" kept as "&", trimmed.
QString PlainCaption(QString Caption);
// The note that the screen named What (a caption) is not available in this version yet.
void ShowScreenNotAvailable(const QString &What);
// Opens the creator's screen with Args, or, without one, the note naming What. A failure of the screen goes to the
// error trap under Context. Returns what the screen returns (invalid without a screen or after a failure).
QVariant OpenScreenFor(const QString &What, const QString &Creator, const QVariantList &Args, const QString &Context);

} // namespace ScafoldCommands
