// A sowing recorded through the activity wizard, opened in the job editor: the seed details refilled from the
// records, the dressings per tonne of seed again, the main crop's row kept, and saved unchanged without doubling
// the dressings; then the main variety changed, the summary and the old variety's records following it.
#include "tests/vek/entry/SowingJobFixture.h"
#include "tests/vek/support/QueryRows.h"

#include "vek/entry/forms/PadEditRecs.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/base/Registry.h"

#include <QMenu>

namespace {

using namespace SowingJobSteps;
using PadEditRecs::PadEditRecsForm;

// Each test records a sowing with MakeSowing, reopens it with Edit, and works on the open form
// through EditorPage before a last step clicks Save. Results are then read back from the database,
// either as a whole with Snapshot or with a narrow query. The steps share the global
// PadEditRecsForm, so they make sense only while Edit is running.
class SowingEdit : public TSowingJobFixture {
protected:
    void SetUp() override
    {
        TSowingJobFixture::SetUp();
        PadEditRecs::Register();
    }
    void TearDown() override
    {
        // The hooks live in a process-wide registry, so they are emptied here, before the base
        // teardown, to keep this editor from staying hooked up for later tests.
        Registry::Entry<PadWizGlobals::TJobEditorHooks>() = {};
        TSowingJobFixture::TearDown();
    }
    // Returns the new job number as text. A failed wizard run is only an EXPECT, because ASSERT
    // cannot be used in a function that returns a value; callers must therefore check for an empty
    // result before going on.
    QString MakeSowing()
    {
        AnswerClash(&AnotherMainCrop);
        EXPECT_TRUE(Run(
            {Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}, {CF::PdkCreek, 40}}), Next(), EnterSowing(), Finish()}))
            << Shell.TrapTexts().join('\n').toStdString();
        // Drops what the wizard still holds, so that the editor's contents have to come from the
        // saved records.
        WizardData().Reset();
        return Scalar(QStringLiteral("SELECT First(JobNo) FROM CropRecs WHERE TheDate = %1").arg(Day));
    }
    // Opens the editor on the job and runs the steps against it. The row names just one of the two
    // sown paddocks, yet the job number covers both, and the tests expect both to be saved.
    static bool Edit(const QString &Job, const std::vector<std::function<void()>> &Steps)
    {
        return RunModalSteps(
            Steps,
            [&Job] {
                TDiaryGridRowInfo row;
                row.JobNo = Job.toInt();
                // Must be the same day as the fixture's Day, by which MakeSowing finds the job;
                // Snapshot repeats this literal too.
                row.TheDate = 45453;
                row.RecsID = 9;
                row.Year = CF::SeasonNew;
                row.PdkID = CF::PdkTop;
                row.CropCode = QStringLiteral("C");
                bool changed = false;
                return PadEditRecs::EditJob(row, changed);
            },
            [] { return PadEditRecsForm && PadEditRecsForm->isVisible(); },
            [] {
                // Way out through Cancel, guarded because the form may already be gone.
                if (PadEditRecsForm)
                    PadEditRecsForm->Cancel->click();
            });
    }
    // Finds the first panel holding a crop page; qobject_cast gives null for other kinds of page.
    // The form itself is not checked, so call this only from a step, and check the result for
    // null.
    static TCropPanelForm *EditorPage()
    {
        for (const auto &p : PadEditRecsForm->Panels)
            if (auto *page = qobject_cast<TCropPanelForm *>(p->Form.data()))
                return page;
        return nullptr;
    }
    // Flattens the stored sowing into labelled text lines that can be compared as one list. Job
    // numbers and dressing keys are left out, so a save that rewrites rows under new keys still
    // compares equal.
    QStringList Snapshot()
    {
        QStringList rows;
        for (const QString &r : QueryRows(QStringLiteral(
                 "SELECT PdkID, CropCode, VarietyId, MainCrop, Area, SowRate, Cost, TotCst, YrPercent, BatchNo, "
                 "SeedEstablishmentRate, SeedWeight, Germination, SoilMoisture FROM CropRecs WHERE TheDate = 45453 "
                 "ORDER BY PdkID, VarietyId")))
            rows << QStringLiteral("CropRecs:") + r;
        // The left join keeps a dressing that has no batch row, so it still shows up in the
        // comparison.
        for (const QString &r : QueryRows(QStringLiteral(
                 "SELECT c.PdkID, c.CropCode, c.ConID, c.Rate, c.AmountToDeductFromInventory, c.TotCst, c.BatchNo, "
                 "b.BatchNo FROM (ChemRecs c INNER JOIN CropRecs r ON c.SeedDressingsKey = r.SeedDressingsKey) LEFT "
                 "JOIN ChemRecsBatch b ON c.BatchID = b.BatchID ORDER BY c.PdkID")))
            rows << QStringLiteral("Dressings:") + r;
        for (const QString &r : QueryRows(QStringLiteral(
                 "SELECT PdkID, CropCode, CropID, VarietyID, Area, SeedEstablishmentRate FROM CropStats WHERE "
                 "[Year] = '2024' AND PdkID IN (10, 11) ORDER BY PdkID, CropCode")))
            rows << QStringLiteral("CropStats:") + r;
        // Whole-table counts catch extra rows that the filtered queries above would miss, such as
        // a second set of dressings no longer tied to the sowing's key.
        rows << QStringLiteral("Counts:") +
                    Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ChemRecs) & '/' & (SELECT COUNT(*) FROM "
                                          "ChemRecsBatch) & '/' & (SELECT COUNT(*) FROM YearAlloc)"));
        return rows;
    }
};

TEST_F(SowingEdit, SavedUnchangedKeepsTheSowingAndItsDressings)
{
    const QString job = MakeSowing();
    ASSERT_FALSE(job.isEmpty());
    const QStringList before = Snapshot();
    QString estRate, dressingRate, required;
    // Each flag starts at the opposite of its expected value, so a step that never ran fails the
    // checks below.
    bool mainReadOnly = false, clearAllEnabled = true, deleteRefused = false;
    ASSERT_TRUE(Edit(job, {[&] {
                               TCropPanelForm *page = EditorPage();
                               ASSERT_TRUE(page);
                               estRate = page->edtEstRate->text();
                               required = page->stKgOrLbsSeedPerAreaRequired->text();
                               // Read while the editor is still open, before Save. The stored rate
                               // comes to 0.2 x 100 = 20 L in all, and 20 / 10 t gives the 2
                               // expected below.
                               dressingRate =
                                   QueryRows(QStringLiteral("SELECT Rate FROM CropRecsSeedDressings"), true).join(',');
                               TovQuery *rows = page->NewRecs.get();
                               // Moves to the main crop's row; the read-only check and the Delete
                               // below both act on the current row.
                               ASSERT_TRUE(rows->Locate(QStringLiteral("VarietyId"), CF::VarietyMace));
                               mainReadOnly = rows->FieldByName(QStringLiteral("MainCrop"))->ReadOnly();
                               // Raised by hand so that the menu's handlers set the item states
                               // without the menu being shown.
                               Q_EMIT page->ToolsMenu->aboutToShow();
                               clearAllEnabled = page->ClearAll->isEnabled();
                               deleteRefused = !page->CanDeleteMainCropRow(false);
                               // Deleting it is refused with the note.
                               try {
                                   rows->Delete();
                               } catch (const EAbort &) {
                               }
                               // Both rows must still be there after the refused delete.
                               EXPECT_EQ(rows->RecordCount(), 2);
                           },
                           [] { PadEditRecsForm->Save->click(); }}))
        << Shell.TrapTexts().join('\n').toStdString() << Shell.Messages.value(0).Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(estRate, QStringLiteral("150"));
    // The trailing space is part of the compared text.
    EXPECT_EQ(required, QStringLiteral("74.07 "));
    // Stored at 0.2 L/ha; 10 t of seed over 100 ha: 2 L per tonne again.
    EXPECT_EQ(dressingRate, QStringLiteral("2"));
    EXPECT_TRUE(mainReadOnly);
    EXPECT_FALSE(clearAllEnabled);
    EXPECT_TRUE(deleteRefused);
    // One message in total, so asking CanDeleteMainCropRow and then trying the Delete must not
    // each show the note. It also guards the at(0) that follows.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("You cannot delete an existing Main Crop Seeding / Planting "
                                                        "record whilst in edit mode."));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SowingEdit, AChangedMainVarietyMovesTheSummaryAndTheOldVarietysRecords)
{
    const QString job = MakeSowing();
    ASSERT_FALSE(job.isEmpty());
    // A harvest of the old variety on each new crop.
    ExecValues(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, VarietyID, "
                              "TheDate, PABRID) VALUES (1, 950, 10, '2024', 'C', 5, 51, 45460, 0), (1, 950, 11, "
                              "'2024', 'A', 5, 51, 45460, 0)"));
    ASSERT_TRUE(Edit(job, {[&] {
                               TCropPanelForm *page = EditorPage();
                               ASSERT_TRUE(page);
                               TovQuery *rows = page->NewRecs.get();
                               ASSERT_TRUE(rows->Locate(QStringLiteral("VarietyId"), CF::VarietyMace));
                               rows->Edit();
                               rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(53);
                               // Post puts the new variety into the page's rows; the stored
                               // records are expected to follow on Save, in the next step.
                               rows->Post();
                           },
                           [] { PadEditRecsForm->Save->click(); }}))
        << Shell.TrapTexts().join('\n').toStdString() << Shell.Messages.value(0).Text.toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, VarietyID FROM CropStats WHERE [Year] = '2024' AND "
                                       "PdkID IN (10, 11) AND SeedEstablishmentRate > 0 ORDER BY PdkID")),
              (QStringList{"10|C|53", "11|A|53"}));
    // Both harvests go from variety 51 to 53, although the edit touched only the sowing row.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, VarietyID FROM HarvRecs WHERE JobNo = 950 ORDER BY PdkID")),
              (QStringList{"10|53", "11|53"}));
}

} // namespace
