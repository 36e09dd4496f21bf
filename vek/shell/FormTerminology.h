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

} // namespace FormTerminology
