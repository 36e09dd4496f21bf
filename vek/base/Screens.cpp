/*
 * Keeps two separate tables: the connected screens, which OpenScreenFor looks up and runs, and the
 * names that code says it opens, which are only collected for comparison. Opening a screen does
 * not note its name, and ResetScreens leaves the noted names in place.
 */
#include "vek/base/Screens.h"

#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <mutex>

namespace ScafoldCommands {

namespace {

QHash<QString, TScreen> &Screens()
{
    static QHash<QString, TScreen> screens;
    return screens;
}

// A set under a lock: names are noted while the program is loaded, before anything else runs.
struct TOpenedNames {
    std::mutex Lock;
    QSet<QString> Names;
};

// The set is built on the first call, so a name noted by a static initializer of another unit
// finds it ready, whatever order the units are initialized in.
TOpenedNames &Opened()
{
    static TOpenedNames opened;
    return opened;
}

QStringList Sorted(QStringList List)
{
    List.sort();
    return List;
}

} // namespace

void Detail::NoteOpened(const char *Creator)
{
    NoteOpenedScreen(QString::fromLatin1(Creator));
}

void NoteOpenedScreen(const QString &Creator)
{
    TOpenedNames &o = Opened();
    std::lock_guard<std::mutex> guard(o.Lock);
    o.Names.insert(Creator);
}

QStringList OpenedScreens()
{
    TOpenedNames &o = Opened();
    std::lock_guard<std::mutex> guard(o.Lock);
    return Sorted(o.Names.values());
}

QStringList RegisteredScreens()
{
    return Sorted(Screens().keys());
}

void RegisterScreen(const QString &Creator, TScreen Screen)
{
    if (Screen)
        Screens().insert(Creator, std::move(Screen));
    else
        Screens().remove(Creator);
}

bool ScreenAvailable(const QString &Creator)
{
    return Screens().contains(Creator);
}

TScreen FindScreen(const QString &Creator)
{
    return Screens().value(Creator);
}

void ResetScreens()
{
    Screens().clear();
}

QString PlainCaption(QString Caption)
{
    // "&&" is parked as one control character while the single ampersands go, then comes back as
    // "&": "&Crops && Soil..." becomes "Crops & Soil".
    Caption.remove(QStringLiteral("...")).replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Caption.remove(QLatin1Char('&')).replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return Caption.trimmed();
}

void ShowScreenNotAvailable(const QString &What)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("\"%1\" is not available in this program.").arg(PlainCaption(What)),
                               VekMessage::mkNote, VekMessage::taCenter);
}

QVariant OpenScreenFor(const QString &What, const QString &Creator, const QVariantList &Args, const QString &Context)
{
    // This is a copy, so the function stays alive even if the screen's own code replaces or
    // disconnects its entry while it runs.
    const TScreen screen = FindScreen(Creator);
    if (!screen) {
        ShowScreenNotAvailable(What);
        return {};
    }
    try {
        return screen(Args);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Context);
        return {};
    }
}

} // namespace ScafoldCommands
