// The keys of the entry work tables: a second row with the same key is refused as a duplicate key (the error the
// panels' duplicate note looks for), a null key field counting as 0; rows differing in one key field are kept.
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Errors.h"

#include <gtest/gtest.h>

namespace {

using WorkTableKeys = TVekDataFixture;

TEST_F(WorkTableKeys, SameKeyIsADuplicateNullCountingAsZero)
{
    struct TCase {
        const char *Table;
        const char *Columns;
        const char *First;
        const char *Duplicate; // the same key, a null for a 0 where the key allows
        const char *Other;     // one key field differs
    };
    const TCase cases[] = {
        {"ChemRecsWork", "ConID, SeedDressingsKey, Rate", "5, null, 1", "5, 0, 2", "5, 3, 1"},
        {"ChemRecsTgtWork", "ChemRecsKey, TargetID, Result", "7, 2, 1", "7, 2, 2", "7, 3, 1"},
        {"WorkRecsWork", "MethodId, Area", "4, 10", "4, 20", "5, 10"},
        {"ManuRecsWork", "MethodId, Hours", "null, 1", "0, 2", "5, 1"},
        {"FertRecsWork", "ConID, MixID, Rate", "5, null, 1", "5, 0, 2", "5, 3, 1"},
        {"SundRecsWork", "ConId, Quantity", "5, 1", "5, 2", "6, 1"},
        {"PastureRecsDetWork", "SpeciesID, Result", "31, 50", "31, 20", "32, 50"},
        {"HarvRecsMonWork", "HarvRecsKey, HarvMonId, MonItemValue", "1, null, 1", "1, 0, 2", "2, null, 1"},
        {"JobRowRecs", "JobNo, PdkID, PerennialID, SectionID, RowID, RowNumber", "9, 1, 2, null, 4, 'a'",
         "9, 1, 2, 0, 4, 'b'", "9, 1, 2, 0, 5, 'a'"},
        {"LabrRowRecs", "JobNo, PdkID, PerennialID, SectionID, RowID, WorkRecsKey, LabrID, RowNumber",
         "9, 1, 2, 3, 4, 6, 7, 'a'", "9, 1, 2, 3, 4, 6, 7, 'b'", "9, 1, 2, 3, 4, 6, 8, 'a'"},
    };
    const QString work = QStringLiteral("VekWorkLocal");
    for (const TCase &c : cases) {
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(c.Table), QLatin1String(c.Columns));
        Exec(insert.arg(QLatin1String(c.First)), work);
        Exec(insert.arg(QLatin1String(c.Other)), work);
        bool duplicate = false;
        try {
            Exec(insert.arg(QLatin1String(c.Duplicate)), work);
        } catch (const std::exception &e) {
            duplicate = Errors::IsDuplicateKeyError(e);
        }
        EXPECT_TRUE(duplicate) << c.Table;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(c.Table)), work), "2") << c.Table;
    }
}

} // namespace
