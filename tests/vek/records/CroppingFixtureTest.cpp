// The cropping fixture holds what the record tests rely on, and scales as asked.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

namespace {

class CroppingData : public TVekDataFixture {};

TEST_F(CroppingData, EveryKindOfRecordAndItsHeaders)
{
    EXPECT_EQ(CroppingFixture::Build(), 0);
    for (const QString &table : CroppingFixture::RecordTables())
        EXPECT_NE(Scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table)), QStringLiteral("0")) << table.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT HarvType FROM HarvRecsOther)")),
              QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT CmonType FROM CMonRecs)")),
              QStringLiteral("5"));
    // One job in two tables.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs, MachRecs WHERE ChemRecs.JobNo = MachRecs.JobNo")),
              QStringLiteral("1"));
    // Every record names a PABR row: the fixed rows, the recommendation and the budget.
    for (const QString &table : CroppingFixture::RecordTables())
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM [%1] LEFT JOIN PABR ON [%1].PABRID = PABR.PABRID "
                                        "WHERE PABR.PABRID IS NULL")
                             .arg(table)),
                  QStringLiteral("0"))
            << table.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR")), QStringLiteral("5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PlannedJobs")), QStringLiteral("1"));
    // Paddocks: one not current, one on the overheads farm, one with a planting; the agistment farm exists.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE IsCurrent = 0")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Pdk FROM PdkStats WHERE FarmID = -20")), QStringLiteral("Office"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkID FROM PerennialCrops")), QStringLiteral("13"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = -10")), QStringLiteral("Agistment"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT [Year] FROM CropStats)")),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sum(TotCst) FROM YearAlloc")), QStringLiteral("40"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BudgetID FROM CropStats_Budget")), QStringLiteral("600"));
}

TEST_F(CroppingData, ScalesPaddocksSeasonsAndJobs)
{
    const CroppingFixture::TSize size{4, 2, 5};
    // Jobs on the three current cropped base paddocks and the extra ones, every season.
    const int expected = (3 + 4) * (2 + 2) * 5;
    EXPECT_EQ(CroppingFixture::Build(size), expected);
    QStringList parts;
    for (const QString &table : CroppingFixture::RecordTables())
        parts << QStringLiteral("SELECT JobNo FROM [%1] WHERE JobNo >= 100000").arg(table);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM (%1)").arg(parts.join(QStringLiteral(" UNION ALL ")))),
              QString::number(expected));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats")), QStringLiteral("9"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Min([Year]) FROM fpystats")), QStringLiteral("2021"));
}

} // namespace
