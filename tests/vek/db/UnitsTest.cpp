// The units list from the Units table: names, conversion, base units of each measurement system, packages.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <sqlite3.h>

using namespace Units;

namespace {

// The fixture fills the Units table with nine units and one package, and the tests load them with
// RefreshUnitsList into a list shared by the lookup functions. Lookups and conversions then work
// on that list, so a change to the table shows only after another refresh. The choice of base,
// smallest and largest units also depends on the global UseMetricUnits, which the tests switch.
// Scales count within one type and one system: kg is 1000 to the gram's 1, lb is 16 to the ounce's
// 1.
class UnitsOfMeasure : public TVekDataFixture {
protected:
    // The rows are chosen for their edges: "hg" is user-defined and smaller than the gram, "each"
    // belongs to both systems, "qt" has a scale of 0, and "x" has a type letter without a name.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The global is saved before a test can switch it, so that TearDown can put it back for
        // the tests that follow.
        m_metric = UseMetricUnits;
        // ID, short, long, type, scale, metric, imperial, user-defined
        for (const char *row :
             {"(1, 'g', 'grams', 'M', 1, True, False, False)", "(2, 'kg', 'kilos', 'M', 1000, True, False, False)",
              "(50, 'hg', 'half grams', 'M', 0.5, True, False, True)",
              "(19, 'lb', 'pounds', 'M', 16, False, True, False)", "(21, 'oz', 'ounces', 'M', 1, False, True, False)",
              "(16, 'each', 'each', 'O', 1, True, True, False)", "(14, 'mtr', 'metres', 'D', 1, True, False, False)",
              "(23, 'qt', 'quarts', 'L', 0, False, True, False)",
              "(12, 'x', 'Custom twelve', 'Q', 2, True, False, False)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                "UserDefined) VALUES ") +
                 QLatin1String(row));
        // Refers to unit 2, the kilogram, from which the package takes its scale of 1000 and its
        // type M.
        Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID) VALUES "
                            "(7, '20 kg bag', 'bag', 20, 2)"));
    }
    // The packages and the units list outlive a test, so they are released here; otherwise the
    // next test could find this one's units. The base fixture is taken down last, in the reverse
    // of the setup order.
    void TearDown() override
    {
        UseMetricUnits = m_metric;
        FreePackagesTable();
        DestroyUnitsList();
        TVekDataFixture::TearDown();
    }

private:
    bool m_metric = true;
};

} // namespace

TEST_F(UnitsOfMeasure, LoadsNamesTypesAndScales)
{
    // Must be set before the first refresh, because the trace of that load is checked at the end.
    dbUtil::DebugMode = true;
    RefreshUnitsList();
    ASSERT_EQ(GetUnitsList()->Count(), 9);
    struct Case {
        int id;
        int flags;
        const char *name;
    };
    // Names do not all come from the table: unit 14 is stored as 'mtr' but shown as "m", and unit
    // 2 as 'kilos' but shown as "Kilograms", while 12 and 50 keep their stored names. The flags
    // combine, and unSingular turns "Metres" into "Metre" but leaves "Quarts". An unknown ID gives
    // a placeholder instead of an error.
    const Case cases[] = {
        {14, unShort, "m"},
        {14, unLong, "Metres"},
        {14, unLong | unSingular, "Metre"},
        {23, unLong | unSingular, "Quarts"},
        {16, 0, "ea"},
        {1, unShort, "g"},
        {2, unLong, "Kilograms"},
        {12, unLong, "Custom twelve"},
        {50, unShort, "hg"},
        {99, unShort, "NA?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetUnitName(c.id, c.flags), QLatin1String(c.name)) << c.id << " " << c.flags;
    EXPECT_EQ(GetUnitTypeName(14), QStringLiteral("Distance"));
    // Type Q is not among the named types, and it gives the same answer as a unit that does not
    // exist.
    EXPECT_EQ(GetUnitTypeName(12), QStringLiteral("Undefined"));
    EXPECT_EQ(GetUnitTypeName(99), QStringLiteral("Undefined"));
    // The type letter may be lower case here, unlike in GetBaseUnitForType, which compares it
    // exactly.
    EXPECT_EQ(UnitTypeName(QStringLiteral("v")), QStringLiteral("Volume"));
    EXPECT_EQ(GetUnitTypeCode(99), QStringLiteral("?"));
    // A scale of 1 for an unknown unit leaves a value unchanged when multiplied or divided by it.
    EXPECT_EQ(GetUnitScale(99), 1.0);
    // With 1 as second argument a missing unit gives null; without it, as in the next check, the
    // same lookup raises.
    EXPECT_EQ(GetUnitInfo(99, 1), nullptr);
    EXPECT_EQ(TestSupport::MessageOf([] { GetUnitInfo(99); }), QStringLiteral("Unit 99 not found!"));

    // A second load empties the list first.
    RefreshUnitsList();
    // Still nine and not eighteen.
    EXPECT_EQ(GetUnitsList()->Count(), 9);
    const QString trace = QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName()));
    EXPECT_TRUE(trace.contains(QStringLiteral("Global Units List created successfully")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Global Units List already exists, cleared successfully")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Units List Refreshed")));
}

TEST_F(UnitsOfMeasure, ConvertsCompatibleUnitsAndRaisesForOthers)
{
    RefreshUnitsList();
    // The value is multiplied by the source scale and divided by the target's: 1000 * 1 / 1000 =
    // 1.
    EXPECT_DOUBLE_EQ(UnitConvert(1, 2, 1000), 1);
    EXPECT_DOUBLE_EQ(UnitConvert(99, 99, 5), 5); // same ID, even unknown
    EXPECT_DOUBLE_EQ(UnitConvert(99, 2, 5), 5);  // unknown: unchanged
    EXPECT_TRUE(UnitsCompatible(1, 2));
    // Both are masses, but one is metric and the other imperial; the next pair shares the system
    // and differs in type. Either difference is enough.
    EXPECT_FALSE(UnitsCompatible(1, 19));
    EXPECT_FALSE(UnitsCompatible(1, 14));
    EXPECT_FALSE(UnitsCompatible(99, 1));
    // To a scale of 0 gives 0.
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                        "(60, 'z', 'zero', 'M', 0, True, False)"));
    // The new unit is only in the table so far; the list has to be loaded again before it can be
    // converted to.
    RefreshUnitsList();
    // 3 kg would be 3 * 1000 / 0, so the zero scale has to be caught before the division.
    EXPECT_DOUBLE_EQ(UnitConvert(2, 60, 3), 0);

    const QString lf = QStringLiteral("\n\r\n\r");
    const QString message = TestSupport::MessageOf([] { UnitConvert(1, 19, 1); });
    // The descriptions are taken from the units themselves, so the check covers the layout of the
    // message and the order, source before target.
    EXPECT_TRUE(message.startsWith(QStringLiteral("VEK was unable to convert Unit...") + lf +
                                   GetUnitInfo(1)->Description() + lf + QStringLiteral("to") + lf +
                                   GetUnitInfo(19)->Description() + lf + QStringLiteral("Reason :") + lf))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Units Of Measure (Imperial/Metric) are differerent")));
    EXPECT_TRUE(TestSupport::MessageOf([] {
                    UnitConvert(1, 14, 1);
                }).endsWith(QStringLiteral("Reason :") + lf + QStringLiteral("Unit Types are different")));
}

// All answers are limited to units of the current system, so the same type letter gives other
// units once UseMetricUnits is switched.
TEST_F(UnitsOfMeasure, BaseSmallestAndLargestUnitsFollowTheMeasurementSystem)
{
    RefreshUnitsList();
    // Turns a missing unit into -1, so that "none" can be compared like an ID.
    auto id = [](TUnitInfo *u) { return u ? u->UnitID : -1; };
    UseMetricUnits = true;
    EXPECT_EQ(id(GetBaseUnitForType(QStringLiteral("M"))), 1);
    // The standard variant passes over the user's "hg" with its 0.5 and gives the gram; the next
    // call counts it and gives 50.
    EXPECT_EQ(id(GetSmallestStandardUnitForType(QStringLiteral("M"))), 1);
    EXPECT_EQ(id(GetSmallestUnitForType(QStringLiteral("M"))), 50);
    EXPECT_EQ(id(GetLargestUnitForType(QStringLiteral("M"))), 2);
    EXPECT_EQ(id(GetBaseUnitForType(QStringLiteral("O"))), 16);
    EXPECT_EQ(id(GetBaseUnitForType(QStringLiteral("m"))), -1); // letters compared exactly
    UseMetricUnits = false;
    EXPECT_EQ(id(GetBaseUnitForType(QStringLiteral("M"))), 21);
    EXPECT_EQ(id(GetLargestUnitForType(QStringLiteral("M"))), 19);
    // Metres are the only distance unit and are metric, so the imperial system has none.
    EXPECT_EQ(id(GetBaseUnitForType(QStringLiteral("D"))), -1);
}

TEST_F(UnitsOfMeasure, WithoutIsMetricTheMetricFlagIsNotImperial)
{
    // An older database: the column and the engine's guard of its Boolean values go (outside the program's
    // dialect, which has no triggers). It has no views either: a connection without the engine's functions cannot
    // expand those that use them, and dropping a column checks every view.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
    QStringList drops;
    sqlite3_stmt *views = nullptr;
    // The view names are collected first and dropped later, so the schema is not changed while it
    // is being read.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'view'", -1, &views, nullptr),
              SQLITE_OK);
    while (sqlite3_step(views) == SQLITE_ROW)
        drops << QStringLiteral("DROP VIEW \"%1\";")
                     .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(views, 0))));
    // Has to come before the close: SQLite refuses to close a connection that still has an
    // unfinished statement.
    sqlite3_finalize(views);
    // Order matters: the views and triggers go first, since SQLite will not drop a column that a
    // trigger still uses.
    const QByteArray sql = (drops.join(u' ') +
                            QStringLiteral(" DROP TRIGGER \"Units$yni$IsMetric\"; DROP TRIGGER \"Units$ynu$IsMetric\"; "
                                           "ALTER TABLE Units DROP COLUMN IsMetric"))
                               .toUtf8();
    // The result is kept and checked after the close, because a failing ASSERT returns at once and
    // would leave the connection open.
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    RefreshUnitsList();
    EXPECT_TRUE(GetUnitInfo(1)->IsMetric);
    EXPECT_FALSE(GetUnitInfo(19)->IsMetric);
    EXPECT_FALSE(GetUnitInfo(16)->IsMetric); // both flags in the table, imperial wins
    // The missing column is handled as a normal case, so no error may have been reported to the
    // shell.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(UnitsOfMeasure, PackagesAndLoadingErrors)
{
    RefreshUnitsList();
    // Package 7 holds 20 of unit 2. The multiple is its own; the scale and type checked below
    // belong to the unit.
    EXPECT_DOUBLE_EQ(GetPackageMultiples(7), 20);
    EXPECT_EQ(GetPackageName(7), QStringLiteral("20 kg bag"));
    EXPECT_EQ(GetPackageShortName(7), QStringLiteral("bag"));
    EXPECT_DOUBLE_EQ(GetPackageUnitScale(7), 1000);
    EXPECT_EQ(GetPackageUnitType(7), QStringLiteral("M"));
    EXPECT_EQ(TestSupport::MessageOf([] { GetPackageName(8); }), QStringLiteral("Package 8 not found!"));

    // Makes the next load fail. The error is trapped and reported, not raised, and the list ends
    // up empty instead of keeping the units loaded before.
    Exec(QStringLiteral("DROP TABLE Units"));
    RefreshUnitsList();
    // An ASSERT, since the next line reads the first entry.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Units.RefreshUnitsList()"));
    EXPECT_EQ(GetUnitsList()->Count(), 0);
}

TEST_F(UnitsOfMeasure, CommonUnitsForTotalsSkipUserDefinedUnitsAndRefuseOtherTypes)
{
    RefreshUnitsList();
    UseMetricUnits = true;
    struct Case {
        int A, B, Smaller;
    };
    // g 1, kg 1000, the user's hg 0.5; metres are another type; 0 and an unknown unit are none.
    const Case smaller[] = {{2, 1, 1}, {1, 2, 1}, {2, 2, 2}, {50, 2, 50}, {2, 14, -1}, {0, 2, -1}, {2, 0, -1},
                            {-1, 2, -1}, {99, 2, -1}};
    // The order of the two arguments does not matter, and equal units give that unit. A
    // user-defined unit may be the answer here: hg with kg gives 50.
    for (const Case &c : smaller)
        EXPECT_EQ(SmallerCompatibleUnit(c.A, c.B), c.Smaller) << c.A << " " << c.B;
    // The user's hg is smaller than a gram but never the base of a total; the largest metric mass is kg.
    EXPECT_EQ(SmallestUnitOfSameType(2), 1);
    EXPECT_EQ(SmallestUnitOfSameType(50), 1);
    // The argument only supplies the type; the answer may be another unit, here kg for the gram.
    EXPECT_EQ(GetLargestStandardUnitOfType(1), 2);
    EXPECT_EQ(GetLargestStandardUnitOfType(14), 14);
    for (const int none : {0, 99})
        EXPECT_EQ(SmallestUnitOfSameType(none), -1) << none;
    EXPECT_EQ(GetLargestStandardUnitOfType(99), -1);
    // Quarts are imperial only: none of their type in the metric system.
    EXPECT_EQ(GetLargestStandardUnitOfType(23), -1);
    UseMetricUnits = false;
    // A metric unit may be asked about in the imperial system: the gram leads to the pound, and in
    // the next check kg leads to the ounce.
    EXPECT_EQ(GetLargestStandardUnitOfType(1), 19);
    EXPECT_EQ(SmallestUnitOfSameType(2), 21);
}
