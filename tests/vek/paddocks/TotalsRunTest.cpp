// The totals rebuild without its window: what it reports through the progress object and the display as it goes,
// and a cancel through the progress object stopping it before the stored span and the budgets.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Progress.h"
#include "vek/db/Formulae.h"
#include "vek/paddocks/CalculateTotals.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"

#include <QRegularExpression>
#include <QStringList>

namespace CF = CroppingFixture;

namespace {

class TotalsRun : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3, 6});
        Formulae::CreateDefaultFormulaeRecordOn(QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigBoolean(6, QStringLiteral("RefreshAllData"), true);
        Exec(QStringLiteral("UPDATE Formulae SET Year1 = '2015', Year2 = '2016'"));
    }
    void TearDown() override
    {
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    bool RefreshAllData() { return ConfigFiler::GetConfigBoolean(6, QStringLiteral("RefreshAllData"), true); }

    // Everything a run shows, in order: "stage:", "title:", "heading:", "caption<n>:" and "line<n>:" entries.
    QStringList Shown;
    QList<int> Positions;
    CalculateTotals::TTotalsDisplay Recorder()
    {
        CalculateTotals::TTotalsDisplay d;
        d.Title = [this](const QString &T) { Shown << QStringLiteral("title:") + T; };
        d.Heading = [this](const QString &H) { Shown << QStringLiteral("heading:") + H; };
        d.Caption = [this](int L, const QString &C) { Shown << QStringLiteral("caption%1:%2").arg(L).arg(C); };
        d.Line = [this](int L, const QString &T) { Shown << QStringLiteral("line%1:%2").arg(L).arg(T); };
        return d;
    }
    void Follow(TProgress &Progress)
    {
        QObject::connect(&Progress, &TProgress::textChanged, &Progress,
                         [this](const QString &T) { Shown << QStringLiteral("stage:") + T; });
        QObject::connect(&Progress, &TProgress::progressChanged, &Progress,
                         [this](int Position, int) { Positions << Position; });
    }
};

} // namespace

TEST_F(TotalsRun, AHeadlessRunReportsItsStagesPaddocksAndBudgetsAndCompletes)
{
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = 'Smith & Sons' WHERE PdkID = %1").arg(CF::PdkTop));
    TProgress progress;
    Follow(progress);
    CalculateTotals::TTotalsRun run(progress, Recorder());
    EXPECT_TRUE(run.UpdateAllRecs(-999, QString()));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_FALSE(RefreshAllData());
    EXPECT_FALSE(PABR::InBudgetMode());

    const QStringList stages = Shown.filter(QRegularExpression(QStringLiteral("^stage:")));
    ASSERT_GE(stages.size(), 3) << Shown.join(u'|').toStdString();
    EXPECT_EQ(stages[0], QStringLiteral("stage:Preparing ... Please wait"));
    EXPECT_EQ(stages[1], QStringLiteral("stage:Step 1 of 2 : Cropping Activities"));
    EXPECT_TRUE(stages[2].startsWith(QLatin1String("stage:Step 2 of 2 : "))) << stages[2].toStdString();
    // Paddock names reach the display as they are; the crop line's caption is hidden for the paddock step.
    EXPECT_TRUE(Shown.contains(QStringLiteral("line0:Smith & Sons")));
    EXPECT_TRUE(Shown.contains(QStringLiteral("caption2:Crop :")));
    EXPECT_TRUE(Shown.contains(QStringLiteral("caption2:")));
    // The budget pass after the actuals: its title and the budget's name.
    const qsizetype title = Shown.indexOf(QStringLiteral("title:Calculating Budget Totals"));
    ASSERT_GE(title, 0);
    EXPECT_GT(title, Shown.indexOf(stages[2]));
    EXPECT_FALSE(Shown.mid(title).filter(QRegularExpression(QStringLiteral("^heading:.+"))).isEmpty());
    // Each step's bar goes up to its end.
    EXPECT_TRUE(Positions.contains(100)) << Positions.size();
}

TEST_F(TotalsRun, ACancelThroughTheProgressStopsBeforeTheSpanAndTheBudgets)
{
    // Without a display nothing yields: the cancel comes from whoever follows the progress, here half-way through
    // the first step.
    TProgress progress;
    QObject::connect(&progress, &TProgress::progressChanged, &progress, [&progress](int Position, int) {
        if (Position >= 50 && progress.text().startsWith(QLatin1String("Step 1")))
            progress.cancel();
    });
    CalculateTotals::TTotalsRun run(progress);
    EXPECT_FALSE(run.UpdateAllRecs(-999, QString()));
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(RefreshAllData());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year1 FROM Formulae")), "2015");
    EXPECT_FALSE(PABR::InBudgetMode());
    EXPECT_TRUE(progress.text().startsWith(QLatin1String("Step 1"))) << progress.text().toStdString();

    // Cancelled before it starts: the one-paddock run stops at its first paddock and does not complete.
    TProgress cancelled;
    cancelled.cancel();
    CalculateTotals::TTotalsRun none(cancelled);
    EXPECT_FALSE(none.UpdateAllRecs(CF::PdkTop, CF::SeasonNew));
    EXPECT_TRUE(RefreshAllData());
}
