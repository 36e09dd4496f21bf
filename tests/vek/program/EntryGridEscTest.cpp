// Esc in an entry grid with the program wired: on the spray page of the activity wizard a posted row whose Rate is
// being edited is put back and the job goes on (one row, Finish enabled); Esc with no row in edit still closes the
// wizard.

#include "tests/vek/program/WiredSprayJob.h"

#include "platform/dbcontrols/DBGrid.h"

#include <QTest>

namespace {

using namespace SprayJob;

class EntryGridEsc : public TWiredSprayJob {};

} // namespace

TEST_F(EntryGridEsc, EscInTheSprayGridPutsTheEditedRowBackAndKeepsTheJob)
{
    double rateBefore = -1, rateAfter = -1, rateTyped = -1;
    int countAfter = -1;
    bool finishAfter = false, openAfter = false, editingAfter = true;
    bool closedByEsc = false;
    Run({Choose(false), Next(), PickAreas(true), Next(), PostHerbicide(),
         [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *lines = page->NewRecs.get();
             rateBefore = lines->FieldByName(QStringLiteral("Rate"))->AsFloat();
             // The user types a new rate into the row, then presses Esc in the grid.
             lines->Edit();
             lines->FieldByName(QStringLiteral("Rate"))->SetAsFloat(rateBefore + 7);
             rateTyped = lines->FieldByName(QStringLiteral("Rate"))->AsFloat();
             page->Selections->setFocus();
             QTest::keyClick(page->Selections, Qt::Key_Escape);
             openAfter = ovWizard::WizardForm && ovWizard::WizardForm->isVisible();
             editingAfter = lines->State() == dsEdit || lines->State() == dsInsert;
             rateAfter = lines->FieldByName(QStringLiteral("Rate"))->AsFloat();
             countAfter = WizardData().EntryRowCount;
             finishAfter = ovWizard::WizardForm && ovWizard::WizardForm->Commit->isEnabled();
         },
         [&] {
             // With no row in edit the key goes on to the wizard, which closes as it always did.
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             QTest::keyClick(page->Selections, Qt::Key_Escape);
             closedByEsc = !ovWizard::WizardForm || !ovWizard::WizardForm->isVisible();
         }});
    EXPECT_NE(rateTyped, rateBefore);
    EXPECT_TRUE(openAfter);
    EXPECT_FALSE(editingAfter);
    EXPECT_EQ(rateAfter, rateBefore);
    EXPECT_EQ(countAfter, 1);
    EXPECT_TRUE(finishAfter);
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
