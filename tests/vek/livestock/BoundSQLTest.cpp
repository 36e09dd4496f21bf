// The engine's bound statements keep their queries from one call to the next: a kept query runs each call with
// only that call's values, and the same text read inside its own read still works.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSBoundSQL.h"

using namespace LivestockFixture;

class BoundSQL : public TLivestockTest {};

TEST_F(BoundSQL, AKeptQueryTakesOnlyEachCallsValuesAndServesANestedReadOfItsText)
{
    const QString insert =
        QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, Tally) VALUES (:c, :j, :m, :t)");
    LSBoundSQL::Exec(insert, {{QStringLiteral("c"), ClientID},
                              {QStringLiteral("j"), 900},
                              {QStringLiteral("m"), MobRams},
                              {QStringLiteral("t"), 7}});
    // The second call gives no tally: it is null, as in a query of its own, not the first call's 7.
    LSBoundSQL::Exec(insert,
                     {{QStringLiteral("c"), ClientID}, {QStringLiteral("j"), 901}, {QStringLiteral("m"), MobEwes}});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, MobID, Tally FROM LS_Moves WHERE JobNo >= 900 ORDER BY JobNo")),
              QStringList({QStringLiteral("900|%1|7").arg(MobRams), QStringLiteral("901|%1|-").arg(MobEwes)}));

    const QString read = QStringLiteral("SELECT MobID FROM LS_Moves WHERE JobNo = :j");
    QStringList seen;
    LSBoundSQL::Read(read, {{QStringLiteral("j"), 900}}, [&](TovQuery &Outer) {
        LSBoundSQL::Read(read, {{QStringLiteral("j"), 901}},
                         [&](TovQuery &Inner) { seen << Inner.Field(0)->AsString(); });
        seen << Outer.Field(0)->AsString();
    });
    LSBoundSQL::Read(read, {{QStringLiteral("j"), 901}}, [&](TovQuery &Q) { seen << Q.Field(0)->AsString(); });
    EXPECT_EQ(seen, QStringList({QString::number(MobEwes), QString::number(MobRams), QString::number(MobEwes)}));
}
