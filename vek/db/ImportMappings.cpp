/*
 * Reads and replaces the stored value pairs of one import type and source field. Both functions
 * select their rows through the same bound condition, so saving touches the set that loading
 * returns. Stored pairs that clash with none of the new ones are kept.
 */
#include "vek/db/ImportMappings.h"

#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

namespace ImportMappings {

namespace {

// The callers have to bind T and S under these names.
const QString kCondition = QStringLiteral("(ImportType = :T) AND (SourceField = :S)");

} // namespace

QList<TMapping> LoadMappings(int ImportType, const QString &SourceField)
{
    const std::unique_ptr<TovQuery> query =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT IncomingValue, MappedValue FROM ImportInfo WHERE ") + kCondition,
                               {{QStringLiteral("T"), ImportType}, {QStringLiteral("S"), SourceField}});
    QList<TMapping> mappings;
    for (query->First(); !query->Eof(); query->Next())
        mappings.append({query->Field(0)->AsString(), query->Field(1)->AsString()});
    return mappings;
}

void SaveMappings(int ImportType, const QString &SourceField, const QList<TMapping> &Mappings)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const TMapping &m : Mappings) {
            // One set of values serves both statements, as each uses all four parameters.
            const dbUtil::TBoundValues values{{QStringLiteral("T"), ImportType},
                                              {QStringLiteral("S"), SourceField},
                                              {QStringLiteral("M"), m.Incoming},
                                              {QStringLiteral("V"), m.Mapped}};
            // Clearing on either side keeps the pairs one to one: with A-X and B-Y stored, saving
            // A-Y removes both. Within one call, a later pair likewise displaces an earlier one it
            // clashes with.
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ImportInfo WHERE ") + kCondition +
                                     QStringLiteral(" AND ((IncomingValue = :M) OR (MappedValue = :V))"),
                                 values);
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, "
                                                "MappedValue) VALUES (:T, :S, :M, :V)"),
                                 values);
        }
    });
}

} // namespace ImportMappings
