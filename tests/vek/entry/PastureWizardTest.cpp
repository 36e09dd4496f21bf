// The pasture page in the activity wizard, offscreen, on the cropping fixture: without a reading the user may go
// back to the areas but not on to the next page.
#include "tests/vek/entry/SprayJobFixture.h"

#include "vek/entry/panels/PastureMonitoring.h"
#include "vek/records/PadOperations.h"

#include <QPushButton>

namespace {

// Drives the wizard through a pasture job by a list of steps, deletes the reading the page starts
// with, and notes which page is current after Back and after Next. SetUp adds the activity, the
// operation and its page order to the spray fixture before the wizard opens, because the first
// step looks the operation up by name in the list. The steps write what they see into locals of
// the test, which are checked once Run has returned.
class PastureWizard : public TSprayJobFixture {
protected:
    // The operations catalogue has no pasture operation: the page is reached through one of its own.
    static constexpr int PastureOperation = 1190;
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (27, 'Pasture "
                                  "Monitoring', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(%1, 27, 0, 'Pasture Monitoring')")
                       .arg(PastureOperation));
        // ProcessOrder puts activity 0 first, the pasture page (27) second and activity 16 third,
        // so Next on the pasture page has somewhere to go and staying there means a refusal.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, %1, 1, 0, 0, 0, -1, -1), "
                                  "(1, %1, 2, 27, -1, 0, -1, -1), (1, %1, 3, 16, -1, 0, -1, -1)")
                       .arg(PastureOperation));
    }
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(27);
        TSprayJobFixture::TearDown();
    }
};

TEST_F(PastureWizard, WithoutAReadingBackIsAllowedAndOnIsRefused)
{
    enum TShown { None, Areas, Pasture, Other };
    const auto shown = [] {
        if (Page<TAreaPanelForm>())
            return Areas;
        if (Page<TPastureMonitoringForm>())
            return Pasture;
        return ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm ? Other : None;
    };
    // The row must exist first, as deleting it is what makes the reading missing. A failed ASSERT
    // leaves just this lambda; the steps after it still run.
    const auto noReading = [] {
        auto *page = Page<TPastureMonitoringForm>();
        ASSERT_TRUE(page);
        ASSERT_FALSE(page->tbPastureQuality->IsEmpty());
        page->tbPastureQuality->Delete();
    };
    // Start values that match no expected result, so a step that never ran fails the checks below.
    TShown afterBack = None, afterNext = None;
    int messagesAfterBack = -1;
    Run({[] {
             auto *f = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
             for (int i = 0; i < f->lbOperations->count(); ++i)
                 if (f->lbOperations->item(i)->text() == PadOperations::GetOperationName(PastureOperation))
                     f->lbOperations->setCurrentRow(i);
             f->rbActual->setChecked(true);
         },
         Next(), PickAreas(true), Next(), noReading, Back(),
         [&] {
             afterBack = shown();
             // Counted here because the later Next adds the refusal to the same lists.
             messagesAfterBack = int(Shell.Messages.size() + Shell.Traps.size());
         },
         Next(), noReading, Next(), [&] { afterNext = shown(); }});
    EXPECT_EQ(afterBack, Areas);
    EXPECT_EQ(messagesAfterBack, 0);
    EXPECT_EQ(afterNext, Pasture);
    // The refusal may be recorded as a trap or as a message, so both lists are joined and the text
    // must occur once in the two together.
    QStringList told = Shell.TrapTexts();
    for (const auto &m : Shell.Messages)
        told << m.Text;
    EXPECT_EQ(told.filter(QStringLiteral("Please enter some Pasture Quality Data")).size(), 1)
        << told.join('\n').toStdString();
}

} // namespace
