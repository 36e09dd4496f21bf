// A sowing job through the activity wizard, offscreen, on the cropping fixture with soil moisture on: two paddocks
// (Top, whose season has crops A and B, and Creek, whose season has none), two wheat varieties (Mace the main crop,
// with a seed batch and a seed dressing dosed per tonne of seed with a batch), the seed details filled and 20 % of
// the cost in the next season. Every record is checked against values worked out here. Also: the seed-details
// arithmetic and the row rules of the page, the existing-crop choices and crop codes of the test, the perennial
// planting, and the dressing picker's modes.
#include "tests/vek/entry/SowingJobFixture.h"

#include "platform/dbcontrols/DBGrid.h"
#include "vek/records/WorkTables.h"

#include "vek/db/AreaUnit.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Units.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/CropPost.h"
#include "vek/entry/panels/CropPanel.h"
#include "vek/entry/panels/PickChems.h"
#include "vek/records/forms/CropFixRecs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;

namespace {

using namespace SowingJobSteps;

// The type adds nothing to the fixture; it gives the tests below a suite of their own.
class SowingJob : public TSowingJobFixture {};

// The values the page shows are copied into locals during the run, because the page is gone once
// the job is saved. The records are then read back with SQL and compared as rows joined with "|".
TEST_F(SowingJob, TwoPaddocksTwoVarietiesWithBatchDressingSeedDetailsAndNextSeason)
{
    // An earlier whole-paddock record of Top, for the user to give to the new crop.
    ExecValues(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, ConID, "
                              "TotCst, PABRID) VALUES (1, 900, 10, '2024', '#', 60, 45400, 102, 12, 0)"));
    // The answer has to be in place before Run, since the clash question comes up while the steps
    // are being carried out.
    AnswerClash(&AnotherMainCrop);
    // The start value of -1 tells a form that never opened from one that opened with no rows.
    int fixRows = -1;
    QString required, seedTitle;
    // The steps run in the order listed, so a lambda between two page moves sees the page the
    // earlier step led to. The reading step stands after EnterSowing and before Finish, when the
    // page is filled but not yet left.
    const bool saved =
        Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}, {CF::PdkCreek, 40}}), Next(), EnterSowing(),
             [&] {
                 TCropPanelForm *page = CropPage();
                 required = page->stKgOrLbsSeedPerAreaRequired->text();
                 seedTitle = page->SeedDetailsTitle->text();
                 WizardForm->resize(980, 660);
                 // The picture is written only when the environment variable names a folder; an
                 // ordinary run leaves no file behind.
                 if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                     WizardForm->grab().save(dir + QStringLiteral("/sowing-page.png"));
                 // This is set up before Finish because the form with the earlier records opens
                 // during that step. The handler has to press OK itself, as nobody is there to
                 // close a modal form.
                 InNextModal<TCropFixRecsForm>([&](TCropFixRecsForm *Form) {
                     fixRows = Form->grdRecordList->rowCount();
                     Form->btOK->click();
                 });
             },
             Finish()});
    // The traps are checked ahead of the result, so that their texts are printed even when the
    // assertion below ends the test.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    ASSERT_TRUE(saved) << Notes().toStdString();
    // 150 seeds/m2 x 10000 m2/ha x 0.04 g x 100/90 x 100/90, in kg.
    EXPECT_EQ(required, QStringLiteral("74.07 "));
    EXPECT_EQ(seedTitle, QStringLiteral("Seed Details for Main Crop"));
    // Two paddocks are sown but one question is expected: Top already has crops in the season and
    // Creek has none to clash with.
    EXPECT_EQ(ClashCaptions, QStringList{QStringLiteral("Wheat Mace")});
    // The one row is the record inserted at the start of the test, for job 900.
    EXPECT_EQ(fixRows, 1);

    // Top's new crop is C (A and B are taken), Creek's is A. Mace: 500 a tonne is 0.5 a kg, at 100 kg/ha: 50 an
    // area unit; Scepter 0.4 x 50 = 20. The records keep 80 % of each area's cost.
    const QString job = Scalar(QStringLiteral("SELECT First(JobNo) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day));
    // TotCst is area x cost per area unit x 80 %. For Mace on Top that is 60 x 50 = 3000, of which
    // 2400 stays; for Scepter on Creek it is 40 x 20 = 800, of which 640 stays. The job number
    // read above is appended to all four rows, so linked areas must share one number. Only Mace
    // has the batch S-1; Scepter's is blank.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, VarietyId, MainCrop, Area, WorkedArea, SowRate, Cost, "
                                       "TotCst, YrPercent, BatchNo, SeedEstablishmentRate, SeedWeight, "
                                       "SeedWeightScale, Germination, SeedFieldLossPerc, SoilMoisture, SeedGraded, "
                                       "SeedInoculation, JobNo FROM CropRecs WHERE TheDate = %1 ORDER BY PdkID, "
                                       "VarietyId")
                            .arg(SowingJobSteps::Day)),
              (QStringList{"10|C|51|True|60|60|100|500|2400|80|S-1|150|40|1|90|10|25.5|-1|0|" + job,
                           "10|C|52|False|60|60|50|400|960|80||150|40|1|90|10|25.5|-1|0|" + job,
                           "11|A|51|True|40|40|100|500|1600|80|S-1|150|40|1|90|10|25.5|-1|0|" + job,
                           "11|A|52|False|40|40|50|400|640|80||150|40|1|90|10|25.5|-1|0|" + job}));
    // The main crop's summaries under the drawn codes, with the seed details.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, CropID, VarietyID, Area FROM CropStats WHERE [Year] = "
                                       "'2024' AND PdkID IN (10, 11) ORDER BY PdkID, CropCode")),
              (QStringList{"10|A|5|51|60", "10|B|6|-|30", "10|C|5|51|60", "11|A|5|51|40"}));
    // The filter on the establishment rate leaves out Top's older crops A and B, so this also
    // shows that the seed details were not written onto them. The graded flag reads True here and
    // -1 in the sowing records.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, SeedEstablishmentRate, SeedWeight, SeedWeightScale, "
                                       "Germination, SeedFieldLossPerc, SoilMoisture, SeedGraded, SeedInoculation FROM "
                                       "CropStats WHERE [Year] = '2024' AND SeedEstablishmentRate > 0 ORDER BY PdkID")),
              (QStringList{"10|C|150|40|1|90|10|25.5|True|False", "11|A|150|40|1|90|10|25.5|True|False"}));
    // The seed batch on each Mace record, and the next season's 20 % of each record's whole cost.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT r.PdkID, b.BatchNo, b.BatchPC FROM CropRecs r INNER JOIN ChemRecsBatch b "
                                 "ON r.BatchID = b.BatchID WHERE r.TheDate = %1 ORDER BY r.PdkID")
                      .arg(SowingJobSteps::Day)),
        (QStringList{"10|S-1|100", "11|S-1|100"}));
    // These are the other 20 % of each cost: 3000 gives 600 and 1200 gives 240 on Top, 2000 gives
    // 400 and 800 gives 160 on Creek. Together with the 80 % above they make up the whole, so a
    // change to the split must keep both queries in step.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT r.PdkID, r.VarietyId, a.[Year], a.TotCst, a.SrcTable FROM CropRecs r "
                                 "INNER JOIN YearAlloc a ON r.YearPCID = a.YearPCID WHERE r.TheDate = %1 ORDER BY "
                                 "r.PdkID, r.VarietyId")
                      .arg(SowingJobSteps::Day)),
        (QStringList{"10|51|2025|600|S", "10|52|2025|240|S", "11|51|2025|400|S", "11|52|2025|160|S"}));
    // The dressing: 2 L per tonne of seed, 10 t sown over 100 ha: 0.2 L/ha, 20 L over the job at 10 a litre
    // (200), shared 60/40; 80 % stays on the records.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT c.PdkID, c.CropCode, c.ConID, c.Rate, c.AmountToDeductFromInventory, "
                                 "c.TotCst, c.BatchNo, b.BatchNo FROM (ChemRecs c INNER JOIN CropRecs r ON "
                                 "c.SeedDressingsKey = r.SeedDressingsKey) LEFT JOIN ChemRecsBatch b ON c.BatchID "
                                 "= b.BatchID WHERE r.TheDate = %1 ORDER BY c.PdkID")
                      .arg(SowingJobSteps::Day)),
        (QStringList{"10|C|401|0.2|12|96|D-9|D-9", "11|A|401|0.2|8|64|D-9|D-9"}));
    // Both dressing records have a next-season share too. Their allocations carry the source "C",
    // where those of the sowing records carry "S".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs c INNER JOIN YearAlloc a ON c.YearPCID = a.YearPCID "
                                    "WHERE c.ConID = 401 AND a.SrcTable = 'C'")),
              "2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropRecs FROM PA_Diary WHERE TheDate = %1").arg(SowingJobSteps::Day)), "True");
    // Top, picked on the map, links each sowing record and the new crop's summary to its block; Creek has no link.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, r.VarietyId, l.ObjectID, l.CropCode FROM CropRecs r INNER JOIN "
                                       "MapLinks l ON r.MapId = l.DataLinkID WHERE r.TheDate = %1 ORDER BY r.PdkID, "
                                       "r.VarietyId")
                            .arg(SowingJobSteps::Day)),
              (QStringList{"10|51|6010|C", "10|52|6010|C"}));
    // The inner join above drops a record without a link, so it can't tell a null MapId from one
    // that points nowhere. This count checks that Creek's records hold no link number at all.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE TheDate = %1 AND PdkID = 11 AND MapId IS NOT "
                                    "NULL")
                         .arg(SowingJobSteps::Day)),
              "0");
    // The summary has its own MapID, apart from those of the sowing records, and it must lead to
    // the same block.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT l.ObjectID FROM CropStats s INNER JOIN MapLinks l ON s.MapID = "
                                    "l.DataLinkID WHERE s.PdkID = 10 AND s.CropCode = 'C'")),
              "6010");
    // The earlier whole-paddock record went to Top's new crop.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SundRecs WHERE JobNo = 900")), "C");
    // This one reads the work database, not the main one: after a save the page's working rows
    // must be gone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecsWork"), Work), "0");
}

// Refusing the clash must undo the attempt completely: the page stays open, the area has no new
// code and the database has no sowing.
TEST_F(SowingJob, WhoopsKeepsThePageAndTheOldCodeAndNothingIsSaved)
{
    AnswerClash([](TCropClashForm *Form) { Form->btOK()->click(); }); // "Whoops!" is selected at start
    QString codeAfter;
    bool stayed = false;
    // The result of Run is not used, because this job is meant to end unsaved. The last step runs
    // after Finish and looks at where the wizard has stopped.
    Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}}), Next(),
         [] { AddVariety(CropPage(), CF::VarietyMace, 100); }, Finish(),
         [&] {
             stayed = CropPage() != nullptr;
             // The code is read from the wizard's own area, not from the database. A code drawn
             // for the new crop and left there would be carried into the next try.
             codeAfter = WizardData().AreaList->Items(0)->CropCode;
         }});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(codeAfter, QStringLiteral("#"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)), "0");
}

// Choosing an existing crop sends the sowing to that crop's code. No new code is drawn, the record
// is not a main crop, and the count of summaries stays the same.
TEST_F(SowingJob, ReSeedingWritesUnderTheChosenCropWithoutASummary)
{
    AnswerClash([](TCropClashForm *Form) {
        Form->RadioButton2->setChecked(true);
        Form->cbExisting->setCurrentIndex(1); // after "(Please Choose)": A
        Form->btOK()->click();
    });
    // The count is taken before the run and compared afterwards, so the test doesn't depend on how
    // many summaries the fixture holds.
    const QString statsBefore = Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats"));
    ASSERT_TRUE(Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}}), Next(),
                     [] { AddVariety(CropPage(), CF::VarietyMace, 100); }, Finish()}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, MainCrop FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)),
              QStringList{"A|False"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats")), statsBefore);
}

TEST_F(SowingJob, TwoAreasOfOnePaddockInOneRunGetDistinctNewCodes)
{
    // Both areas of Creek (no crop yet): without keeping the codes handed out they would both be A and merge.
    AnswerClash(&AnotherMainCrop);
    ASSERT_TRUE(Run({Choose(), Next(),
                     [] {
                         auto *page = qobject_cast<TAreaPanelForm *>(WizardForm->CurrentForm.data());
                         // A failed assertion inside a lambda leaves that lambda only; the steps
                         // after it still run.
                         ASSERT_TRUE(page);
                         for (double worked : {10.0, 20.0}) {
                             TAreaInfo area;
                             area.LoadForPaddock(CF::PdkCreek);
                             area.Year = CF::SeasonNew;
                             area.WorkedArea = worked;
                             page->AddSelection(&area);
                         }
                     },
                     Next(), [] { AddVariety(CropPage(), CF::VarietyMace, 100); },
                     [] {
                         // The grid may hold one row per paddock: give the job two areas of Creek.
                         TWizardData &d = WizardData();
                         if (d.AreaList->Count() == 1) {
                             auto second = AreaInfo::CloneAreaInfo(*d.AreaList->Items(0));
                             // The copy keeps the paddock, season and code of the first area,
                             // which is what makes the two compete for the same new code. Only its
                             // areas are changed.
                             second->WorkedArea = second->CropArea = 20;
                             d.AreaList->Add(std::move(second));
                             // The area was put into the list directly, past the page, so the
                             // job's totals have to be worked out again to take it in.
                             PadWizGlobals::CalcJobAreaTotals();
                         }
                     },
                     Finish()}));
    // If the second area had been given the code of the first, there would be one summary, A,
    // instead of two.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode FROM CropStats WHERE PdkID = 11 AND [Year] = '2024' ORDER BY "
                                       "CropCode")),
              (QStringList{"A", "B"}));
}

TEST_F(SowingJob, AllCodesTakenReportsTheMaximum)
{
    // Creek gets a summary for each character of the alphabet in the 2024 season, so no code is
    // left to draw.
    for (const QChar c : PadWizGlobals::CropCodeAlphabet)
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID) VALUES (1, 11, "
                                  "'2024', '%1', 5)")
                       .arg(c));
    AnswerClash(&AnotherMainCrop);
    bool stayed = false;
    Run({Choose(), Next(), PickPaddocks({{CF::PdkCreek, 40}}), Next(),
         [] { AddVariety(CropPage(), CF::VarietyMace, 100); }, Finish(), [&] { stayed = CropPage() != nullptr; }});
    // Running out of codes is reported as a trapped error and leaves the user on the page, not
    // halfway through a save.
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(
        Shell.TrapTexts().join('\n').contains("You have reached the maximum number of allowed Crop Codes! (42)"))
        << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(SowingJob, APerennialWithoutACurrentPlantingGetsOne)
{
    // Creek has no Shiraz planting: one is made of the paddock's arable area (50) and the season, and the summary
    // points at it.
    Exec(QStringLiteral("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 11 WHERE CropID = 7"));
    AnswerClash(&AnotherMainCrop);
    ASSERT_TRUE(Run({Choose(), Next(), PickPaddocks({{CF::PdkCreek, 40}}), Next(),
                     [] { AddVariety(CropPage(), CF::VarietyShiraz, 100); }, Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The new row's number isn't known beforehand, so the whole row is fetched and its first part
    // is used further down. The sown area is 40, so an Area of 50 shows that it came from the
    // paddock and not from the job.
    const QStringList planting = QueryRows(
        QStringLiteral("SELECT AutoRecID, Area, CropYear FROM PerennialCrops WHERE PdkID = 11 AND CropID = 7"));
    ASSERT_EQ(planting.size(), 1);
    EXPECT_TRUE(planting.at(0).endsWith(QStringLiteral("|50|2024"))) << planting.at(0).toStdString();
    // The part before the first "|" is AutoRecID, the number the summary must hold to point at the
    // new planting.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PerennialID FROM CropStats WHERE PdkID = 11 AND [Year] = '2024'")),
              planting.at(0).section('|', 0, 0));
}

// The checks run as one step because they need the live page and its rows. They build on one
// another: each starts from the rows, the current row and the cleared messages the one before has
// left.
TEST_F(SowingJob, RowRulesMainCropRateAndVarietyDefaults)
{
    // The variety's last sowing gives rate, spacing and depth.
    Exec(QStringLiteral("UPDATE CropRecs SET VarietyId = 51, SowRate = 80, RowSpacing = 22, SowDepth = 4"));
    Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}, {CF::PdkCreek, 40}}), Next(), [this] {
             TCropPanelForm *page = CropPage();
             ASSERT_TRUE(page);
             // The pointer is borrowed; the page owns the rows.
             TovQuery *rows = page->NewRecs.get();
             rows->Append();
             // Setting the variety is enough to fill the rest of the row. The defaults must be
             // there at once, before the row is posted, as the next checks read them while it is
             // still being entered.
             rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(CF::VarietyMace);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("SowRate"))->AsFloat(), 80);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("Rowspacing"))->AsFloat(), 22);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("SowDepth"))->AsFloat(), 4);
             // A cell's editor holds the value without its unit, so that a cell tabbed through keeps it.
             for (const char *name : {"Cost", "SowRate", "SowDepth", "Rowspacing"}) {
                 TField *field = rows->FieldByName(QLatin1String(name));
                 // An empty field would have no unit to show, and the comparison of the two texts
                 // below would then say nothing.
                 EXPECT_FALSE(field->IsNull()) << name;
                 EXPECT_EQ(field->Text(), field->AsString()) << name;
                 EXPECT_NE(field->DisplayText(), field->AsString()) << name;
             }
             // Total for the job's 100 and back.
             EXPECT_EQ(rows->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), 8000);
             // The two fields work each other out through the job's area: 80 x 100 gives the total
             // of 8000, and a total of 5000 gives back 5000 / 100 = 50.
             rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(5000);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("SowRate"))->AsFloat(), 50);
             // A job of no area gives no rate, not an error.
             const double area = WizardData().TotalWorkedArea;
             // The total area is the divisor when a rate is worked out from a total. It is set to
             // zero here for one check and put back right after it, since the later checks count
             // on 100.
             WizardData().TotalWorkedArea = 0;
             rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(500);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("SowRate"))->AsFloat(), 0);
             WizardData().TotalWorkedArea = area;
             // The total is entered again to bring the rate back from 0 to 50, which the cost
             // check needs: 0.5 a kg x 50 = 25.
             rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(5000);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("CostHa"))->AsFloat(), 25);
             rows->Post();
             // The first row becomes the main crop without being marked by the user.
             EXPECT_TRUE(rows->FieldByName(QStringLiteral("MainCrop"))->AsBoolean());
             // A second row is not the main crop until it is marked, and then the only one.
             AddVariety(page, VarietyScepter, 40);
             EXPECT_FALSE(rows->FieldByName(QStringLiteral("MainCrop"))->AsBoolean());
             rows->Edit();
             rows->FieldByName(QStringLiteral("MainCrop"))->SetAsBoolean(true);
             rows->Post();
             // The count is read from the work table, so it also covers the Mace row, which is not
             // the current one. Posting the mark on Scepter must have taken it off Mace.
             EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecsWork WHERE MainCrop <> 0"), Work), "1");
             EXPECT_EQ(Scalar(QStringLiteral("SELECT VarietyId FROM CropRecsWork WHERE MainCrop <> 0"), Work), "52");
             // A row without a variety is dropped.
             rows->Append();
             rows->FieldByName(QStringLiteral("SowRate"))->SetAsFloat(3);
             // The row has a rate but no variety. It is discarded without an error, and the count
             // stays at the two rows posted before.
             Global::PostIfEditing(rows);
             EXPECT_EQ(rows->RecordCount(), 2);
             // A variety already on the page is refused with the note.
             rows->Append();
             rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(CF::VarietyMace);
             // The refusal shows its note and then raises EAbort, so that the row isn't stored and
             // whatever called Post stops as well.
             EXPECT_THROW(rows->Post(), EAbort);
             // The refused row is still being entered and has to be cancelled before another can
             // be appended.
             rows->Cancel();
             // value(0) gives an empty entry when there is no message, so a note that didn't come
             // fails the comparison instead of reading past the end of the list.
             EXPECT_EQ(Shell.Messages.value(0).Text,
                       QStringLiteral("You have already entered this item. Please select another before continuing."));
             // Clearing the list makes the next message the first one again.
             Shell.Messages.clear();
             // A variety gone from the list is named and the row left as it was.
             rows->Append();
             rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(999);
             EXPECT_EQ(rows->FieldByName(QStringLiteral("CropId"))->AsInteger(), 0);
             rows->Cancel();
             EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Variety ID #999 not found in CropVarieties"));
             // The rows read again after "Clear All" still take their variety's data.
             page->ClearAllRows();
             AddVariety(page, CF::VarietyMace, 10);
             // The rows are reached through the page again, since "Clear All" has had them read
             // anew. A crop number here shows that setting the variety still fills the row
             // afterwards.
             EXPECT_EQ(page->NewRecs->FieldByName(QStringLiteral("CropId"))->AsInteger(), CF::CropWheat);
         }});
}

// The need for at least one row applies to going forward. A user who came to the page by mistake
// must be able to go back without entering anything.
TEST_F(SowingJob, LeavingWithoutRowsIsRefusedAndBackIsFree)
{
    bool refused = false, backed = false;
    Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}}), Next(),
         [&] {
             // Finish is off without rows; the page's own leaving check still refuses.
             EXPECT_FALSE(WizardForm->Commit->isEnabled());
             TCropPanelForm *page = CropPage();
             // The handler is called directly because the button that would lead to it is
             // disabled. Only EAbort is caught, so another kind of exception is not taken for a
             // refusal.
             try {
                 page->ovWizardPanel1->OnExit(page);
             } catch (const EAbort &) {
                 refused = true;
             }
         },
         [] { WizardForm->Previous->click(); }, [&] { backed = CropPage() == nullptr; }});
    EXPECT_TRUE(refused);
    EXPECT_TRUE(backed);
    // This guards the at(0) below, which must not be called on an empty list.
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.at(0).Text,
              QStringLiteral("Please add at least one Crop Variety on the grid before proceeding."));
}

// Sets up just what the rate arithmetic needs, the unit list and the area unit object, without the
// wizard. Both are global, so they are built for each test and taken down after it.
class SowingRates : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Scale is the size of a unit in the base unit of its type: kilograms for mass, litres for
        // volume, square metres for area. A gram is 0.001 and a hectare 10000. The tests below
        // pass these UnitIDs as plain numbers.
        ExecValues(QStringLiteral(
            "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (1, 'g', 'Grams', 'M', 0.001, "
            "True), (2, 'kg', 'Kilograms', 'M', 1, True), (3, 't', 'Tonnes', 'M', 1000, True), (19, 'lb', 'Pounds', "
            "'M', 0.4536, False), (20, 'ton', 'Tons', 'M', 907.2, False), (21, 'oz', 'Ounces', 'M', 0.02835, False), "
            "(6, 'L', 'Litres', 'L', 1, True), (10, 'm2', 'Square Metres', 'A', 1, True), (11, 'ha', 'Hectares', 'A', "
            "10000, True)"));
        // The list is refreshed after the insert, or it would not hold these units.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, with the database fixture last.
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
};

// The first case in full: 150 x 10000 is 1,500,000 seeds a hectare, at 0.00004 kg each 60 kg.
// Divided by 0.9 for germination that is 66.67, and by 0.9 again for the field loss 74.07 kg.
// Germination of 0 or a loss of 100 would divide by zero, and a loss of 150 would give a negative
// rate; the answer for all three is 0.
TEST_F(SowingRates, RequiredSowRateAndItsZeroCases)
{
    const struct {
        const char *name;
        double est, weight;
        // 1 means the weight is given per 1000 seeds, 0 per single seed, and -1 that no scale is
        // chosen. 40 g per 1000 seeds is 0.04 g a seed, so the first two cases must give the same
        // rate.
        int scale;
        double germination, loss;
        // Picks the units of weight and rate: grams to kilograms when true, ounces to pounds when
        // false. The imperial case is 10 x 43560 = 435,600 seeds at 1/16 lb, or 27,225 lb.
        bool metric;
        double expected;
    } cases[] = {
        // 150 x 10000 x 0.00004 kg x 100/90 x 100/90.
        {"per 1000 seeds", 150, 40, 1, 90, 10, true, 150 * 10000 * 0.00004 * 100 / 90 * 100 / 90},
        {"per seed", 150, 0.04, 0, 90, 10, true, 150 * 10000 * 0.00004 * 100 / 90 * 100 / 90},
        {"no germination", 150, 40, 1, 0, 10, true, 0},
        {"loss of everything", 150, 40, 1, 90, 100, true, 0},
        {"loss beyond everything", 150, 40, 1, 90, 150, true, 0},
        {"no weight scale", 150, 40, -1, 90, 10, true, 0},
        // Ounces per seed to pounds: 1/16.
        {"imperial", 10, 1, 0, 100, 0, false, 10 * 43560.0 * (0.02835 / 0.4536)},
    };
    // The last argument is the size of the area unit in the small unit the seeds are counted by:
    // 10000 square metres to the hectare or 43560 square feet to the acre. The small tolerance
    // allows for rounding when the factors are multiplied in another order.
    for (const auto &c : cases)
        EXPECT_NEAR(CropPost::RequiredSowRate(c.est, c.weight, c.scale, c.germination, c.loss, c.metric,
                                              c.metric ? 10000 : 43560),
                    c.expected, 1e-9)
            << c.name;
}

TEST_F(SowingRates, RatesPerAreaUnitAndSeedInTonnes)
{
    EXPECT_DOUBLE_EQ(CropPost::SowRatePerAreaUnit(0.01, 10), 100); // 0.01 per m2 is 100 per ha
    EXPECT_DOUBLE_EQ(CropPost::SowRatePerAreaUnit(80, 11), 80);
    EXPECT_DOUBLE_EQ(CropPost::SowRatePerAreaUnit(80, 6), 80); // not an area: as it is
    // Unit 2 is the kilogram: 50 x 100 = 5000 kg, which is 5 t.
    EXPECT_DOUBLE_EQ(CropPost::QuantityInTonnes(2, 50, 100), 5);
    // Unit 6 is the litre, which has no weight to convert, so the plain product 50 x 2 = 100 comes
    // back.
    EXPECT_DOUBLE_EQ(CropPost::QuantityInTonnes(6, 50, 2), 100);
}

} // namespace

namespace {

using namespace SowingJobSteps;

// For tests that may turn on the company switch. It is turned off here and not at the end of a
// test, because a failed assertion leaves the test body early and the setting would carry over to
// the next one.
class SowingJobMore : public TSowingJobFixture {
protected:
    void TearDown() override
    {
        CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, false);
        TSowingJobFixture::TearDown();
    }
};

// The false passed to PickPaddocks leaves the areas unlinked. Each paddock is then a job by
// itself, and its dressing has to follow it there.
TEST_F(SowingJobMore, AreasNotLinkedKeepTheirDressingsUnderTheirOwnNumbers)
{
    AnswerClash(&AnotherMainCrop);
    ASSERT_TRUE(Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}, {CF::PdkCreek, 40}}, false), Next(),
                     EnterSowing(), Finish()}))
        << Shell.TrapTexts().join('\n').toStdString();
    // Each area's sowing records and dressings share one number of its own.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, COUNT(DISTINCT JobNo) FROM (SELECT PdkID, JobNo FROM CropRecs "
                                       "WHERE TheDate = %1 UNION ALL SELECT PdkID, JobNo FROM ChemRecs WHERE ConID = "
                                       "%2) AS r GROUP BY PdkID ORDER BY PdkID")
                            .arg(SowingJobSteps::Day)
                            .arg(ConDressing)),
              (QStringList{"10|1", "11|1"}));
    // The grouped query shows one number within each paddock, but that would also hold if both
    // paddocks had the same one. Two different numbers in all rule that out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT JobNo) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)), "2");
}

// Calls the seed details twice when they must be refused, first without a row and then on a row
// that is not the main crop, and then checks how seed lines from the work table are saved.
TEST_F(SowingJobMore, OrbanvaleSeedLinesFollowTheMainCrop)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    AnswerClash(&AnotherMainCrop);
    bool seedButton = false;
    ASSERT_TRUE(Run({Choose(), Next(), PickPaddocks({{CF::PdkCreek, 40}}), Next(),
                     [&] {
                         TCropPanelForm *page = CropPage();
                         // isVisibleTo asks whether the button would show if the page did, so the
                         // answer doesn't depend on the window being on screen.
                         seedButton = page->btnSeedDetail->isVisibleTo(page);
                         // Seed details need a row, and then the main crop's.
                         page->SeedDetailClick();
                         AddVariety(page, CF::VarietyMace, 100);
                         AddVariety(page, VarietyScepter, 20);
                         // Scepter was added last and is the current row, while Mace is the main
                         // crop, so this call brings the second message.
                         page->SeedDetailClick();
                         // Two seed lines, as the seed details dialog leaves them.
                         ExecValues(QStringLiteral("INSERT INTO SeedRecsWork (ClientID, JobNo, [LineNo], Area, CropId, "
                                                   "VarietyId) VALUES (0, 0, 1, 5, 5, 51), (0, 0, 2, 7, 5, 51)"),
                                    Work);
                     },
                     Finish()}))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(seedButton);
    // The exact count shows that nothing else was reported, and it guards the two at() calls
    // below.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("Please select at least one Variety before proceeding."));
    EXPECT_EQ(Shell.Messages.at(1).Text, QStringLiteral("Seed Details can only be recorded for a Seeding / Planting "
                                                        "record marked as a \"Main Crop\"."));
    const QString job = Scalar(QStringLiteral("SELECT First(JobNo) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day));
    // The lines went in with client 0, job 0 and areas 5 and 7. They must come out under client 1
    // and the sowing's job number, both with the 40 sown on Creek.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, [LineNo], Area FROM SeedRecs WHERE JobNo = %1 ORDER BY "
                                       "[LineNo]")
                            .arg(job)),
              (QStringList{"1|1|40", "1|2|40"}));
}

TEST_F(SowingJobMore, ReplantingACropTitlesThePageAndKeepsNoMainCrop)
{
    QString title, seedTitle, firstColumn;
    int crop = 0;
    // Both flags start at the value that fails the test, so a page step that didn't run can't pass
    // for a good result.
    bool readOnly = false, anyMain = true;
    Run({Choose(), Next(),
         [] {
             auto *page = qobject_cast<TAreaPanelForm *>(WizardForm->CurrentForm.data());
             ASSERT_TRUE(page);
             TAreaInfo *found = nullptr;
             // The list counts from 1. A row may give no area, so the pointer is tested before its
             // paddock and code are read, and the search stops at the first match.
             for (int i = 1; i <= page->moCroppedAreas->ItemCount() && !found; ++i)
                 if (TAreaInfo *item = ListFillAreaRows::AreaOf(page->moCroppedAreas->Items(i)->Data);
                     item && item->PdkID == CF::PdkTop && item->CropCode == QLatin1String("A"))
                     found = item;
             ASSERT_TRUE(found);
             page->AddSelection(found);
         },
         Next(),
         [&] {
             TCropPanelForm *page = CropPage();
             ASSERT_TRUE(page);
             AddVariety(page, CF::VarietyMace, 30);
             title = page->DialogTitle->text();
             seedTitle = page->SeedDetailsTitle->text();
             // With an existing crop chosen, the mark is locked as well as off, so the user can't
             // turn a re-planting into a main crop.
             readOnly = page->NewRecs->FieldByName(QStringLiteral("MainCrop"))->ReadOnly();
             anyMain = page->NewRecs->FieldByName(QStringLiteral("MainCrop"))->AsBoolean();
             crop = page->NewRecs->FieldByName(QStringLiteral("CropId"))->AsInteger();
             firstColumn = page->Selections->ColumnField(0)->FieldName();
             WizardForm->resize(980, 660);
             if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                 WizardForm->grab().save(dir + QStringLiteral("/sowing-page-replanting.png"));
         },
         Finish()});
    EXPECT_EQ(title, QStringLiteral("Under Sowing or Re-Planting the Main Crop (Wheat Mace)"));
    EXPECT_EQ(seedTitle, QStringLiteral("Seed Details"));
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(anyMain);
    // The page's columns and handlers stay after the rows are read again.
    EXPECT_EQ(firstColumn, QStringLiteral("VarietyId"));
    EXPECT_EQ(crop, CF::CropWheat);
    // The re-planting lands on the crop chosen, which keeps its summary; no crop is made.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, MainCrop FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)),
              QStringList{"10|A|False"});
    // The count is still 2, the crops A and B that Top had at the start.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = 10 AND [Year] = '2024'")), "2");
}

// Runs the same replacement twice, once with an annual and once with a new perennial. In both the
// old planting ends in the season before and the old crop's code is used again; they differ in
// whether the summary points at a new planting or at none.
TEST_F(SowingJobMore, ReplacingThePlantingRetiresItTheSeasonBefore)
{
    // The Shiraz block covers Vines (17 of 18 arable units).
    Exec(QStringLiteral("UPDATE CropStats SET Area = 17 WHERE PdkID = 13"));
    const struct {
        const char *name;
        int variety;
        int choice;
        // Tells whether the summary must point at a planting made by this run, or at none.
        bool newPlanting;
    } cases[] = {
        {"an annual replaces the planting", CF::VarietyMace, ecReplacePerennial, false},
        {"a new planting replaces the old", CF::VarietyShiraz, ecReplaceWithPerennial, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has retired this planting and put another crop on the summary, so both
        // are set back before the wizard is run again.
        Exec(QStringLiteral("UPDATE PerennialCrops SET RetiredYear = NULL WHERE AutoRecID = 1"));
        Exec(QStringLiteral("UPDATE CropStats SET CropID = 7, VarietyID = 71, PerennialID = 1 WHERE PdkID = 13 AND "
                            "[Year] = '2024'"));
        QString offered;
        AnswerClash([&](TCropClashForm *Form) {
            // The choice's text is kept only if the form really offers it. Its button could be
            // checked in code even when hidden, so without this the test would not notice a
            // missing offer.
            offered = Form->rbReplacingCrop->isVisibleTo(Form) ? Form->rbReplacingCrop->text() : QString();
            Form->rbReplacingCrop->setChecked(true);
            Form->btOK()->click();
        });
        // The highest number before the run, to show later that a new planting was added and that
        // the highest isn't still an old one.
        const QString before = Scalar(QStringLiteral("SELECT Max(AutoRecID) FROM PerennialCrops"));
        ASSERT_TRUE(Run({Choose(), Next(), PickPaddocks({{CF::PdkVines, 17}}), Next(),
                         [&c] { AddVariety(CropPage(), c.variety, 10); }, Finish()}))
            << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_FALSE(offered.isEmpty());
        // The season sown is 2024, so the old planting's last season is 2023.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT RetiredYear FROM PerennialCrops WHERE AutoRecID = 1")), "2023");
        // The sowing goes onto the old crop's code, which takes the new crop (and the new planting, or none).
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM CropRecs WHERE PdkID = 13 AND TheDate = %1 AND VarietyId "
                                        "= %2")
                             .arg(SowingJobSteps::Day)
                             .arg(c.variety)),
                  "A");
        // The dash is what a summary without a planting is expected to read as.
        const QString planting =
            c.newPlanting ? Scalar(QStringLiteral("SELECT Max(AutoRecID) FROM PerennialCrops")) : QStringLiteral("-");
        if (c.newPlanting) {
            EXPECT_NE(planting, before);
        }
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT VarietyID, PerennialID FROM CropStats WHERE PdkID = 13 AND [Year] "
                                           "= '2024'")),
                  QStringList{QString::number(c.variety) + QLatin1Char('|') + planting});
        // Removes this case's sowing so that the next one starts without it.
        Exec(QStringLiteral("DELETE FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day));
    }
}

// A save is all or nothing. The error comes from the dressing, and the sowing records, crop
// summaries and batches must not be kept without it.
TEST_F(SowingJobMore, AFailingPostKeepsNothingOfTheSowing)
{
    AnswerClash(&AnotherMainCrop);
    const QString stats = Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats"));
    const bool saved =
        Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}, {CF::PdkCreek, 40}}), Next(), EnterSowing(),
             [] {
                 // The dressing leaves the consumables before the save.
                 dbUtil::ExecSQL(QStringLiteral("DELETE FROM Consumables WHERE ConID = 401"));
             },
             Finish()});
    // What Run returns is not decisive here; the check fails only if it reports a save and sowing
    // records are there too.
    EXPECT_FALSE(saved && Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)) != "0");
    EXPECT_TRUE(Shell.TrapTexts().join('\n').contains("Consumable Information not found for ConID : 401!?"))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)), "0");
    // Each table is checked by itself, so a row left in one of them shows even if the others were
    // undone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats")), stats);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsBatch")), "0");
    // A transaction left open would take in whatever is written next, so the failed save must have
    // closed its own.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

// The variety is added without a batch while the inventory is in use. Finish asks about it and the
// answer No keeps the page; going back afterwards must not ask again.
TEST_F(SowingJobMore, AMissingSeedBatchIsAskedAboutOnlyGoingForward)
{
    PadGlobals::InventoryInUse = true;
    Shell.MessageAnswers = {VekMessage::mrNo};
    bool stayed = false, backed = false;
    Run({Choose(), Next(), PickPaddocks({{CF::PdkCreek, 40}}), Next(),
         [] { AddVariety(CropPage(), CF::VarietyMace, 100); }, Finish(), [&] { stayed = CropPage() != nullptr; },
         [] { WizardForm->Previous->click(); }, [&] { backed = CropPage() == nullptr; }});
    // The global setting is put back before the checks, so that a failed assertion can't leave it
    // on for later tests.
    PadGlobals::InventoryInUse = false;
    Shell.MessageAnswers.clear();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(backed);
    // Exactly one message: it came from Finish, and the step back added none.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages.at(0).Text.contains(QLatin1String("batch numbers")))
        << Shell.Messages.at(0).Text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE TheDate = %1").arg(SowingJobSteps::Day)), "0");
}

} // namespace
