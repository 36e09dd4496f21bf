// The worked areas of a job through the activity wizard with the program wired, on the spray operation, which needs
// no area: an area of nothing, below nothing or beyond any number is refused by the area page with its message, and
// nothing is saved; an area above its paddock's asks first, and No stays on the page.

#include "tests/vek/program/WiredSprayJob.h"
#include "vek/base/VekMessage.h"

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

TEST_F(AreaShares, AnAreaOfNothingBelowNothingOrBeyondAnyNumberIsRefusedOnEveryOperation)
{
    const double refused[] = {0, -5, -0.001, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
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

TEST_F(AreaShares, AnAreaAboveItsPaddocksAsksFirst)
{
    for (const double area : {1e9, 1e300}) {
        SCOPED_TRACE(area);
        for (const int answer : {VekMessage::mrNo, VekMessage::mrYes}) {
            Shell.Messages.clear();
            Shell.MessageAnswers = {answer};
            bool stayed = false;
            Run({Choose(false), Next(), PickAreas(true), WorkedAreas(60, area), Next(),
                 [&] {
                     stayed = Page<TAreaPanelForm>() != nullptr;
                     ovWizard::WizardForm->Cancel->click();
                 }});
            EXPECT_EQ(stayed, answer == VekMessage::mrNo);
            QStringList asked;
            for (const auto &m : Shell.Messages)
                if (m.Text.contains(QStringLiteral("is greater than")))
                    asked << m.Text;
            EXPECT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
        }
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = %1").arg(Day)), "0");
}
