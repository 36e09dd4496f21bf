#pragma once
// Puts the entry pages built so far into the activity wizard's page registry; start-up calls it once.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace EntryPanels {

void RegisterEntryPanels();

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// The entry panels' library at start-up: the pages (RegisterEntryPanels), the back-dating dialog for the list
// screens and, through Register, by name ("ShowBackDater": kind, crop) for the crop setup.
void Register(const TScreenRegistrar &Register);

// Opens another area's screen by its creator's name (What names it for the user); start-up connects it to the
// program's screens (Registry::Entry<TOpenScreen>()). Unset, nothing opens and the answer is invalid.
struct TOpenScreen : std::function<QVariant(const QString &What, const QString &Creator, const QVariantList &Args)> {
    using std::function<QVariant(const QString &What, const QString &Creator, const QVariantList &Args)>::function;
};

} // namespace EntryPanels
