// Esc in the data grid of a dialog with the program wired: in the pasture covers dialog of the livestock wizard a
// cover being typed is taken back and the dialog stays; Esc with no row in edit closes it as it always did.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/StartupServices.h"

#include "platform/dbcontrols/DBGrid.h"
#include "vek/lswizard/PastureCovers.h"

#include <QTest>

namespace {

class DialogGridEsc : public LSWizardRun {
protected:
    void SetUp() override
    {
        StartupServices::Connect();
        LSWizardRun::SetUp();
        // The dialog lists the indicator paddocks.
        Exec(QStringLiteral("UPDATE PdkStats SET IsIndicatorPdk = -1, [Size] = 40"));
    }
};

} // namespace

TEST_F(DialogGridEsc, EscInThePastureCoversGridTakesBackTheCoverAndKeepsTheDialog)
{
    bool answered = false, openAfter = false, editingAfter = true, closedByEsc = false;
    QString coverAfter = QStringLiteral("?");
    WhenShown<TPastureCoversForm>([&](TPastureCoversForm *F) {
        answered = !F->tbPastureRecs->IsEmpty();
        if (!answered) {
            F->reject();
            return;
        }
        F->tbPastureRecs->First();
        F->tbPastureRecs->Edit();
        F->Field("Tdm")->SetAsFloat(1500);
        F->grd->setFocus();
        QTest::keyClick(F->grd, Qt::Key_Escape);
        openAfter = F->isVisible();
        editingAfter = F->tbPastureRecs->State() == dsEdit;
        coverAfter = F->Field("Tdm")->AsString();
        QTest::keyClick(F->grd, Qt::Key_Escape);
        closedByEsc = !F->isVisible();
        if (!closedByEsc)
            F->reject();
    });
    LSWizard::ShowPastureCovers({}, {}, 0, Day(20));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(openAfter);
    EXPECT_FALSE(editingAfter);
    EXPECT_EQ(coverAfter, QString());
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PastureRecs")), "0");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
