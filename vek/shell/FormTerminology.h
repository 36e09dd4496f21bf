#pragma once
// The main window's terminology hook: walks a whole form and passes each caption, hint, column title and grid
// heading through ApplyTerminology, so the user's own words for farm and paddock (and the unit words) show on
// every screen. It runs whenever the form styling updates a form, so it must (and does) leave text it already
// rewrote alone. The same hook lets a favourite report's replay see each form that becomes active.

#include <QString>

#include <functional>

class QWidget;

namespace FormTerminology {

// Forms of these classes are left untouched (a plain substring test on the class name).
extern const QString ExcludedForms;
// Protects "&&" in menu captions while single "&" are removed.
inline const QString AmpersandPlaceholder = QStringLiteral("!KRN_STRAMP!");

// Control may be any widget; the form worked on is its window.
void ApplyFormTerminology(QWidget *Control);
// Installs ApplyFormTerminology as the styling service's update event (the main window does this when it is
// created); Install(false) removes it.
void InstallFormTerminologyHook(bool Install);

// The menu-caption step: "&&" kept, other "&" removed, then ApplyTerminology; True when Caption changed.
bool ApplyMenuCaptionTerminology(const QString &FormClass, QString &Caption);

// ---- Favourite-report replay
using TActivateHandler = std::function<void(QWidget *Form)>;
// While a favourite report is replayed every form that is shown gets the favourites window's activation handler;
// the handler the form had is kept in SavedActivateHandler.
extern bool ReplayingFavourite;
extern QWidget *FavouritesWindow;
extern TActivateHandler FavouritesActivateHandler;
extern TActivateHandler SavedActivateHandler;
// A form's activation handler (runs when the form becomes the active window); empty removes it.
void SetOnActivate(QWidget *Form, TActivateHandler Handler);
TActivateHandler OnActivate(QWidget *Form);

} // namespace FormTerminology
