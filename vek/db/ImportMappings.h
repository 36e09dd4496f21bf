#pragma once
// The stored pairs of the import matching (ImportInfo): which incoming value of an import file stands for which
// master list entry, per import type and source field. Values come from outside files and the lists: always bound.

#include <QList>
#include <QString>

namespace ImportMappings {

struct TMapping {
    QString Incoming, Mapped;
};

// The pairs of the import type and source field, in stored order.
QList<TMapping> LoadMappings(int ImportType, const QString &SourceField);
// Stores each pair, replacing any pair of the same incoming value or the same master entry; all pairs or none
// (one transaction on the client database, or the caller's). Errors propagate.
void SaveMappings(int ImportType, const QString &SourceField, const QList<TMapping> &Mappings);

} // namespace ImportMappings
