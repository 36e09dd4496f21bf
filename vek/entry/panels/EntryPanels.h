#pragma once
// Puts the entry pages built so far into the activity wizard's page registry; start-up calls it once.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace EntryPanels {

void RegisterEntryPanels();

// Opens another area's screen by its creator's name (What names it for the user); start-up connects it to the
// program's screens (Registry::Entry<TOpenScreen>()). Unset, nothing opens and the answer is invalid.
struct TOpenScreen : std::function<QVariant(const QString &What, const QString &Creator, const QVariantList &Args)> {
    using std::function<QVariant(const QString &What, const QString &Creator, const QVariantList &Args)>::function;
};

} // namespace EntryPanels
