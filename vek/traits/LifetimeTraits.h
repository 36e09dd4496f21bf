#pragma once
// The register columns of the animal details view as the lifetime traits page keeps them: per column a display
// name and whether the register offers it, in the global setting "LT_" + column name (written only for an
// administrator: the settings store skips global writes for anyone else).

#include <QList>
#include <QString>
#include <QStringList>

namespace LifetimeTraits {

struct TLifetimeRow {
    QString Column, DisplayName, Type;
    bool Visible = false;
    bool operator==(const TLifetimeRow &) const = default;
};

// One row per column of the view that is not always shown, sorted by name: its data type in words, its setting's
// display name (default the column name) and visible flag ("True").
QList<TLifetimeRow> LoadRows();
// The columns always shown, by their captions, sorted.
QStringList FixedCaptions();
// Paired columns tick together: "flagged" with "flaggedcomment", "fatename" with "fatedate" (letter case
// ignored). The partner's row index of a column, or -1.
int PartnerRow(const QList<TLifetimeRow> &Rows, int Row);
// True when global settings may be written (an administrator).
bool WritesAllowed();
// Writes every row's setting, top to bottom; a display name that is empty or already used by an earlier row
// (letter case ignored) becomes the column name first, in Rows too.
void ApplyRows(QList<TLifetimeRow> &Rows);

} // namespace LifetimeTraits
