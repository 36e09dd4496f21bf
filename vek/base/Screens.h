#pragma once
// The screens of other parts of the program, reached by the name of their creator routine ("ShowSoilTestRecords"):
// each part connects its own screens when it is built (RegisterScreen), and a command whose screen is not
// connected tells the user plainly that it is not available. The main window's commands add their menu
// conventions on top (ScafoldCommands.h); views below the main window open screens through OpenScreenFor.
// Code names a screen it opens as Screen<"ShowSoilTestRecords">(): every name so written is noted when the program
// is loaded, and names held in data are noted when they are wired (NoteOpenedScreen), so that a test can check that
// every screen the code opens is connected (OpenedScreens(), RegisteredScreens()).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <cstddef>
#include <functional>

namespace ScafoldCommands {

using TScreen = std::function<QVariant(const QVariantList &Args)>;

template <std::size_t N> struct TScreenName {
    char Text[N]{};
    constexpr TScreenName(const char (&Name)[N]) { std::copy_n(Name, N, Text); }
};

namespace Detail {
void NoteOpened(const char *Creator);
template <TScreenName Name> struct TOpenedNote {
    static const bool Noted;
};
template <TScreenName Name> const bool TOpenedNote<Name>::Noted = (NoteOpened(Name.Text), true);
} // namespace Detail

// The name of a screen that this code opens.
template <TScreenName Name> const QString &Screen()
{
    static_cast<void>(Detail::TOpenedNote<Name>::Noted);
    static const QString name = QString::fromLatin1(Name.Text);
    return name;
}
// Notes a screen name that code holds in data (a command table) and opens later.
void NoteOpenedScreen(const QString &Creator);
// Every screen name code opens (written with Screen<> or noted), sorted.
QStringList OpenedScreens();
// Every connected creator, sorted.
QStringList RegisteredScreens();

// Connects (or, with an empty function, disconnects) a creator.
void RegisterScreen(const QString &Creator, TScreen Screen);
bool ScreenAvailable(const QString &Creator);
// The connected creator, or an empty function.
TScreen FindScreen(const QString &Creator);
// Disconnects every creator (tests).
void ResetScreens();

// A menu caption as a name: "..." and accelerators dropped, "&&" kept as "&", trimmed.
QString PlainCaption(QString Caption);
// The note that the screen named What (a caption) is not available in this program.
void ShowScreenNotAvailable(const QString &What);
// Opens the creator's screen with Args, or, without one, the note naming What. A failure of the screen goes to the
// error trap under Context. Returns what the screen returns (invalid without a screen or after a failure).
QVariant OpenScreenFor(const QString &What, const QString &Creator, const QVariantList &Args, const QString &Context);

} // namespace ScafoldCommands
