// A crop monitoring job through the activity wizard, offscreen, on the cropping fixture: two areas, two readings,
// written for the first area only under the monitoring kind, with the diary row.
#include "tests/vek/entry/SprayJobFixture.h"

#include "vek/entry/panels/CmonPanel.h"

namespace {

// Takes a monitoring job through the whole wizard, from the choice of operation to the stored
// records. SetUp adds the activity, its operation and the two steps of that operation to what the
// spray fixture provides, because the wizard builds its pages from these rows. The test then hands
// Run a list of actions that are carried out in order, one or more for each page. The result is
// read back from the database, not from the pages.
class CmonWizard : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (18, 'Crop "
                                  "Monitoring', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1148, 18, 0, 'Crop Monitoring')"));
        // Step 1 is activity 0 and can't finish; step 2 is activity 18 and can. Finish therefore
        // belongs after the readings, as in the list of actions below.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1148, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1148, 2, 18, -1, 0, -1, -1)"));
        ExecValues(
            QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (7, 'Plant height'), (8, 'Tillers')"));
    }
    void TearDown() override
    {
        // Page factories are registered by activity number and would outlast this test, so those
        // of the five monitoring activities are taken out again.
        for (int activity : {6, 17, 18, 20, 29})
            PadWizard::UnregisterPageFactory(activity);
        TSprayJobFixture::TearDown();
    }
};

TEST_F(CmonWizard, ReadingsOfTwoAreasGoToTheFirst)
{
    const auto choose = [] {
        auto *f = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
        // Selects the operation that is not the fixture's chemical one. If several qualified, the
        // last would win.
        for (int i = 0; i < f->lbOperations->count(); ++i)
            if (!f->lbOperations->item(i)->text().contains(QLatin1String("Chemical")))
                f->lbOperations->setCurrentRow(i);
        f->rbActual->setChecked(true);
    };
    const auto enter = [] {
        auto *page = Page<TCmonPanelForm>();
        // Page gives null when another kind of page is current. The message then names the page
        // that was reached, and the return leaves only this lambda.
        ASSERT_TRUE(page) << (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm
                                  ? ovWizard::WizardForm->CurrentForm->metaObject()->className()
                                  : "none");
        TovQuery *rows = page->NewRecs.get();
        for (const auto &[item, reading] : {std::pair{7, 45.0}, {8, 3.0}}) {
            rows->Append();
            rows->FieldByName(QStringLiteral("ProblemID"))->SetAsInteger(item);
            rows->FieldByName(QStringLiteral("Reading"))->SetAsFloat(reading);
            rows->Post();
        }
    };
    ASSERT_TRUE(Run({choose, Next(), PickAreas(true), Next(), enter, Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Rows are looked up by date, as the test doesn't set the job number itself. Both readings
    // stand under paddock 10 with kind 0, though two areas were picked.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, ProblemID, Reading, CmonType FROM CMonRecs WHERE "
                                       "TheDate = %1 ORDER BY ProblemID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|A|7|45|0", "10|A|8|3|0"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CObsRecs FROM PA_Diary WHERE TheDate = %1").arg(SprayJob::Day)), "True");
}

} // namespace
