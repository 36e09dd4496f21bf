// The data the listings read, over a database made from the schema.
#pragma once

#include "tests/vek/support/VekDataFixture.h"

#include <QString>
#include <QStringList>

#include <optional>

// "INSERT INTO t (...) VALUES (...), (...)" as one statement per row (the dialect takes one row per INSERT).
QStringList SplitValues(const QString &Sql);

// What the reports read of the program back to its start: the program, edition and company flags, the reports'
// budget, the farm filter and the mail sender.
void ResetReportOwners();
// The farm filter of a user who included only these farms (trimmed, lower case); nullopt: all farms.
void SetIncludedFarms(const std::optional<QStringList> &Farms);

class ListingFixture : public TVekDataFixture {
protected:
    void ExecAll(const QString &Sql, const QString &Database = QStringLiteral("VekLocal"))
    {
        for (const QString &statement : SplitValues(Sql))
            Exec(statement, Database);
    }
    void SetUp() override;
    void TearDown() override;
    // farms x paddocks x seasons rows of CropStats; area of row (f, p, s) = f * 10 + p + s / 10.
    void AddCropRows(int Farms, int Paddocks, int Seasons);
    // Wheat (Mace) on the first paddock of each farm, barley (Spartacus) on the second.
    void NameCrops();
    // The program's span of data years begins in that year (the year pickers offer it).
    void StartDataYearsIn(const QString &Year);
    static double AreaOf(int Farm, int Paddock, int Season) { return Farm * 10 + Paddock + Season / 10.0; }
};
