// The worked areas of a job through the activity wizard with the program wired, on the spray operation, which needs
// no area: two areas of no size share the line once (half each, never the whole line per area); an area below
// nothing or beyond any number is refused by the area page with its message, and nothing is saved.

#include "tests/vek/program/WiredSprayJob.h"

#include <limits>

namespace {

using namespace SprayJob;

class AreaShares : public TWiredSprayJob {
protected:
    // The two areas of the job with these worked areas.
    static std::function<void()> WorkedAreas(double First, double Second)
    {
        return [First, Second] {
            auto *page = Page<TAreaPanelForm>();
            ASSERT_TRUE(page);
            ASSERT_EQ(page->grdSelectedAreas->RowCount(), 3);
            page->SetRowWorkedArea(1, First);
            page->SetRowWorkedArea(2, Second);
        };
    }
};

} // namespace

TEST_F(AreaShares, TwoAreasOfNoSizeShareTheLineOnce)
{
    double deducted = 0, cost = 0;
    const auto line = [&] {
        TovQuery *lines = Page<TChemPanelForm>()->NewRecs.get();
        deducted = lines->FieldByName(QStringLiteral("AmountToDeductFromInventory"))->AsFloat();
        cost = lines->FieldByName(QStringLiteral("TotCst"))->AsFloat();
    };
    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), WorkedAreas(0, 0), Next(), PostHerbicide(20), line,
                     Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(deducted, 20);
    const QString half = QStringLiteral("|0|%1|%2").arg(deducted / 2).arg(cost / 2);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, AmountToDeductFromInventory, TotCst FROM ChemRecs WHERE "
                                       "TheDate = %1 ORDER BY PdkID")
                            .arg(Day)),
              (QStringList{QStringLiteral("10") + half, QStringLiteral("11") + half}));
}

TEST_F(AreaShares, AnAreaBelowNothingOrBeyondAnyNumberIsRefusedOnEveryOperation)
{
    const double refused[] = {-5, -0.001, std::numeric_limits<double>::quiet_NaN()};
    for (const double area : refused) {
        SCOPED_TRACE(area);
        Shell.Messages.clear();
        bool stayed = false;
        EXPECT_FALSE(Run({Choose(false), Next(), PickAreas(true), WorkedAreas(60, area), Next(),
                          [&] { stayed = Page<TAreaPanelForm>() != nullptr; }}));
        EXPECT_TRUE(stayed);
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Please specify the Worked Area before proceeding.\n\nPlease try "
                                                  "again.")))
            << texts.join(u'\n').toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = %1").arg(Day)), "0");
}
