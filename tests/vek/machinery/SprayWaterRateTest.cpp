// The three water-rate routines on calibration rows of the client database: each formula, the order of its two
// checks deciding the message, and the rate's text.
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/SprayWaterRate.h"

#include <gtest/gtest.h>

namespace {

// Rate texts name a volume unit, so each test needs unit rows and a known unit system. The metric
// flag belongs to Units rather than to the fixture, so a value left changed here would carry over
// into later tests.
class SprayWaterRateTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        for (const char *row :
             {"6, 'L', 'Litres', 'L', 1, True, False", "24, 'gal', 'Gallons', 'L', 3.785, False, True"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
        // Comes after the inserts so that the list is built with the litre and gallon rows
        // present.
        Units::RefreshUnitsList();
    }
    void TearDown() override
    {
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        TVekDataFixture::TearDown();
    }

private:
    bool m_metric = true;
};

TEST_F(SprayWaterRateTest, EachSprayerTypeItsFormulaAndChecks)
{
    using TRoutine = void (*)(TDataSet *, double &, QString &);
    struct TCase {
        TRoutine Routine;
        const char *Values; // TotalOutput, Speed, StripWidth
        double Rate;
        const char *Message;
    };
    // The first row agrees with 20 x 600 / (8 x 15) = 100, the second with 1200 x 10 / (10 x 12) =
    // 100. A refused row expects rate 0 and the reason as its message; null, 0 and a negative
    // speed are all refused.
    const TCase cases[] = {
        {SprayWaterRate::CalcGroundSprayWaterRate, "20, 8, 15", 100, "Water per sprayed Hectare = 100.00 Litre"},
        {SprayWaterRate::CalcSprayWaterRate, "1200, 10, 12", 100, "Water per sprayed Hectare = 100.00 Litre"},
        // 10 x 6 / 7 x 100 / 3: the rate is kept whole, its text has two decimals.
        {SprayWaterRate::CalcCanopySprayWaterRate, "10, 7, 3", 10.0 * 6 / 7 * 100 / 3,
         "Water per sprayed Hectare = 285.71 Litre"},
        // The canopy routine checks the speed first, the others the width.
        {SprayWaterRate::CalcCanopySprayWaterRate, "10, 0, 0", 0, "No speed entered. Can not calculate output"},
        {SprayWaterRate::CalcCanopySprayWaterRate, "10, 7, null", 0,
         "No spray strip width entered. Can not calculate output"},
        {SprayWaterRate::CalcGroundSprayWaterRate, "20, 0, 0", 0,
         "No spray strip width entered. Can not calculate output"},
        {SprayWaterRate::CalcGroundSprayWaterRate, "20, -1, 15", 0, "No speed entered. Can not calculate output"},
        {SprayWaterRate::CalcSprayWaterRate, "1200, null, null", 0,
         "No spray strip width entered. Can not calculate output"},
        {SprayWaterRate::CalcSprayWaterRate, "1200, null, 12", 0, "No speed entered. Can not calculate output"},
    };
    int job = 0;
    Units::UseMetricUnits = true;
    for (const TCase &c : cases) {
        // Values is a ready-made SQL fragment for the last three columns, so a case can hold null
        // as easily as a number. Jobs are numbered from 1 in table order, and the end of the test
        // relies on JobNo 1 being the ground case 20, 8, 15.
        Exec(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, Action, TotalOutput, Speed, StripWidth) VALUES "
                            "(%1, 1, %2)")
                 .arg(++job)
                 .arg(QLatin1String(c.Values)));
        std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM MachineryQARecs WHERE JobNo = %1").arg(job), dbUtil::ooReRaise);
        // Starting values that no case expects: a routine that refuses the input but leaves its
        // outputs untouched fails both checks.
        double rate = -1;
        QString message = QStringLiteral("left over");
        c.Routine(row.get(), rate, message);
        EXPECT_DOUBLE_EQ(rate, c.Rate) << c.Values;
        EXPECT_EQ(message, QLatin1String(c.Message)) << c.Values;
    }
    // The rate's text names the volume unit in use.
    Units::UseMetricUnits = false;
    std::unique_ptr<TovQuery> row =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MachineryQARecs WHERE JobNo = 1"), dbUtil::ooReRaise);
    double rate = 0;
    QString message;
    // Same row, other unit system: the figure stays 100.00, not scaled by 3.785, and only the
    // unit's name changes.
    SprayWaterRate::CalcGroundSprayWaterRate(row.get(), rate, message);
    EXPECT_EQ(message, QStringLiteral("Water per sprayed Hectare = 100.00 Gallon"));
}

} // namespace
