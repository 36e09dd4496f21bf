// The animal fixture as the other animal tests see it: each animal once in the details, the rows of one animal
// removed everywhere by the generic delete while the others keep theirs.

#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/db/RecordDeletion.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSequencedTables.h"

#include <gtest/gtest.h>

namespace {

class AnimalRegister : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Registry::Entry<dbUtil::TClock>() = [tick = 0]() mutable {
            return SysUtils::EncodeDate(2024, 8, 1) + 0.5 + 1e-8 * ++tick;
        };
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        Animals = AnimalFixture::Build(3);
    }
    void TearDown() override
    {
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        TVekDataFixture::TearDown();
    }
    int Animals = 0;
};

// Rows per SA_ table that holds AnimalID, for the animal and for the others.
QStringList RowsOf(const QStringList &Tables, int AnimalID)
{
    QStringList rows;
    for (const QString &t : Tables)
        rows << t + QLatin1Char(' ') +
                    QueryRows(QStringLiteral(
                                  "SELECT Nz(Sum(IIf(AnimalID = %1, 1, 0)), 0), Nz(Sum(IIf(AnimalID <> %1, 1, 0)), 0) "
                                  "FROM [%2]")
                                  .arg(AnimalID)
                                  .arg(t))
                        .join(u',');
    return rows;
}

} // namespace

TEST_F(AnimalRegister, EveryAnimalOnceInTheDetailsAndPlacedByItsRows)
{
    EXPECT_EQ(Animals, 13);
    EXPECT_EQ(QueryRows("SELECT Count(*), Count(DISTINCT AnimalID) FROM SA_AllAnimalsDetails"), QStringList{"13|13"});
    // The daughter moved to the flat, the grandson to the yards, the neuter died in the fate job, the dam was
    // detached and assigned again.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, Pdk, JobNo FROM SA_AllAnimalsDetails WHERE "
                                 "AnimalID IN (%1, %2, %3, %4) ORDER BY AnimalID")
                      .arg(AnimalFixture::Dam)
                      .arg(AnimalFixture::Daughter)
                      .arg(AnimalFixture::Neuter)
                      .arg(AnimalFixture::Grandson)),
        (QStringList{QStringLiteral("2|%1|%2|Top|-1").arg(LivestockFixture::MobEwes).arg(LivestockFixture::PdkTop),
                     QStringLiteral("3|%1|%2|Flat|%3")
                         .arg(LivestockFixture::MobEwes)
                         .arg(LivestockFixture::PdkFlat)
                         .arg(AnimalFixture::JobMove),
                     QStringLiteral("4|-9|-9|-|%1").arg(AnimalFixture::JobFate),
                     QStringLiteral("6|-9|-9|-|%1").arg(AnimalFixture::JobYards)}));
}

TEST_F(AnimalRegister, TheGenericDeleteTakesOneAnimalsRowsFromEveryTable)
{
    ListsTestSupport::RegisterClientTables();
    QStringList tables;
    for (const QString &t : dbUtil::RegisteredTables(false))
        if (t.startsWith(QLatin1String("SA_"), Qt::CaseInsensitive) &&
            t.compare(QLatin1String("SA_Animals"), Qt::CaseInsensitive) != 0 &&
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(t), dbUtil::ooReRaise)
                ->FindField(QStringLiteral("AnimalID")))
            tables << t;
    const QStringList before = RowsOf(tables, AnimalFixture::Daughter);
    unDBDelete::DBDelAll(QStringLiteral("SA_*"), QStringLiteral("AnimalID"), QString::number(AnimalFixture::Daughter),
                         false, false, false);
    const QStringList after = RowsOf(tables, AnimalFixture::Daughter);
    ASSERT_EQ(after.size(), before.size());
    int had = 0;
    for (int i = 0; i < before.size(); ++i) {
        const QStringList b = before[i].section(u' ', 1).split(u'|'), a = after[i].section(u' ', 1).split(u'|');
        had += b[0].toInt() > 0;
        EXPECT_EQ(a[0], QStringLiteral("0")) << after[i].toStdString();
        EXPECT_EQ(a[1], b[1]) << after[i].toStdString();
    }
    // The daughter had rows of her own in the register, her records, periods and jobs.
    EXPECT_GE(had, 8) << before.join(u'\n').toStdString();
}
