// The open gates page: Finish is allowed at once and nothing is written; the notes row of the drawn job number is
// removed by the wizard's own save.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/lswizard/OpenGatesPage.h"

#include <QCheckBox>

class OpenGates : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1167, 1, 'Open Gates')"));
    }
    QStringList Everything() const
    {
        QStringList all;
        // The attribute rows are left out: the shell's replay adds those the older jobs lack.
        for (const char *t : {"LS_StkdPdks", "LS_Moves", "LS_MobStats", "LS_Splits", "LS_DeathCauses"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    }
};

TEST_F(OpenGates, FinishIsAllowedAtOnceAndWritesNothingButTheNotesRowGoes)
{
    // A stale notes row under the number the wizard draws next.
    const int next = Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")).toInt();
    Exec(QStringLiteral("INSERT INTO JobNotes (JobNo, ClientID, Notes) VALUES (%1, 1, 'stale')").arg(next));
    const QStringList before = Everything();
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Open Gates")),
        [] {
            auto *p = Page<TOpenGatesFrm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->cbFromFarm->count(), 0);
            EXPECT_EQ(p->moMobCodes->ItemCount(), 0);
            EXPECT_TRUE(p->cbExpanded->isChecked());
            EXPECT_EQ(p->Button1->text(), QStringLiteral("Open Gates"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            // Notes typed for a job that records nothing are not kept either.
            *LSJobServices::LSWizardData().JobNotes << QStringLiteral("Gates open for the winter");
            Shot(WizardForm, QStringLiteral("ls_open_gates.png"));
            WizardForm->Commit->click();
        },
        [] { EXPECT_EQ(WizardForm->CurrentPosition, 0); },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobNotes")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Attributes WHERE JobNo >= %1").arg(next)),
              QStringLiteral("0"));
    EXPECT_GT(Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")).toInt(), next);
}
