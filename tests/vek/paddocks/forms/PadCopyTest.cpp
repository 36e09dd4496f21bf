// The copy screen on the cropping fixture, driven as the user drives it: the grid (dedup without the date column,
// selection, Select All / Invert), the notes before anything is chosen, the area choice over the job context, and
// the apply in its three modes checked row by row: job numbers with and without linking, spray rows, costs scaled
// per kind, sowing crop codes through the existing-crop question, recommendations and plans, dates moved into a
// budget, map links, and a failure half-way that leaves every table as it was with the form open.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/dbDirect.h"
#include "vek/paddocks/forms/PadCopy.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

namespace CF = CroppingFixture;

namespace {

// SelectAllAndApply enters this date, and literal expectations count from it: 26 days on is
// 2024-09-10, 55 days on is 2024-10-09, and the diary is looked up under #8/15/2024#. Change them
// together.
const TDateTime CopyDay = SysUtils::EncodeDate(2024, 8, 15);

// With VEK_SHOT_DIR set the form is saved there as the user sees it.
void SaveShot(QWidget *Window, const QString &Name)
{
    // Without the variable the function returns before Show, so an ordinary run never puts the
    // form on screen.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // The form gets its layout and first paint only once it is shown and its events have run, so
    // both come before the grab. It is hidden again because the modal runner in Copy works on a
    // form that it does not show.
    Window->show();
    QApplication::processEvents();
    Window->grab().save(dir + QLatin1Char('/') + Name);
    Window->hide();
}

// One area the area-page hook reports as chosen. Code "#" means the whole paddock, a letter one
// crop on it. Worked is the area the copies are scaled to, so a source of 10 units copied with
// Worked 4 gets four tenths of its totals.
struct TTarget {
    int PdkID;
    QString Code;
    double Worked;
    // Only a value above zero makes the hook mark the area as taken from the map; the default
    // leaves it undrawn.
    int MapObjectID = -999;
};

// Runs the real copy form against the cropping database, with its surroundings replaced: a
// registry hook answers the area page, and a modal runner installed by Copy drives the dialogs.
// Tests set Targets and ClashAnswer first, run Copy, then query the tables for the new rows.
class PadCopyTest : public TVekDataFixture {
protected:
    // Owns the object that the global Direct points to. TearDown sets Direct to null before
    // destroying it, so the global never dangles.
    std::unique_ptr<TDirect> FDirect;
    // Each call to Items adds a query here, and it stays open until TearDown because the items
    // carry record numbers that refer to it.
    std::vector<std::unique_ptr<TovQuery>> FSources;
    // The hook reads this when the area page opens, not when it is installed, so a test can change
    // it between runs of Copy.
    QList<TTarget> Targets;
    // The existing-crop question's answer (a radio button's name; empty: never expected) and how often it came.
    QString ClashAnswer;
    // Counts on across several runs of Copy within one test; a loop that expects one question per
    // case has to set it back to zero itself.
    int ClashCount = 0;
    // One entry for each opening of the area page, as operation|operation ID|year|number of areas
    // already chosen. It shows what the form handed over.
    QStringList AreaPageState;

    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        PABR::ResetPABRContext();
        // The existing-crop question is the entry panels' dialog, as at start-up.
        CropClashForm::Register();
        FDirect = std::make_unique<TDirect>();
        Direct = FDirect.get();
        WizardData().Reset();
        // New IDs stand clear of the fixture's job numbers.
        Formulae::GetNextPrimaryID();
        // Copies are found by JobNo > 1000, so the counter must start above that. 5000 also stays
        // clear of IDs the tests insert by hand, such as spray row 77 and budget 900.
        Exec(QStringLiteral("UPDATE Formulae SET PrimaryId = 5000"));
        // Takes the place of the area page: notes the state it was given, swaps the area list for
        // Targets and reports acceptance. It captures this, so it must not outlive the fixture.
        Registry::Entry<PadCopy::TChooseAreasHook>() = [this](int) {
            TWizardData &d = WizardData();
            // Noted before the list is cleared, since the last part is the number of areas carried
            // over from an earlier choice.
            AreaPageState << QStringLiteral("%1|%2|%3|%4")
                                 .arg(d.Operation->Operation)
                                 .arg(d.Operation->OperationID)
                                 .arg(d.Year)
                                 .arg(d.AreaList->Count());
            // Opening the page again replaces the choice. Without the clearing, a second opening
            // would add the same areas twice.
            d.AreaList->ClearAndFree();
            for (const TTarget &t : Targets) {
                auto a = std::make_unique<TAreaInfo>();
                a->PdkID = t.PdkID;
                a->FarmID = t.PdkID == CF::PdkVines ? CF::FarmSouth : CF::FarmNorth;
                a->Farm = a->FarmID == CF::FarmSouth ? QStringLiteral("South") : QStringLiteral("North");
                a->Pdk = dBLists::GetPdkName(t.PdkID);
                // The year comes from the form through the wizard data, so the form must have
                // settled its season before the areas are chosen.
                a->Year = d.Year;
                a->CropCode = t.Code;
                a->WorkedArea = t.Worked;
                a->MapObjectID = t.MapObjectID;
                a->FromMap = t.MapObjectID > 0;
                // Ownership passes to the area list; the pointer is empty afterwards.
                d.AreaList->Add(std::move(a));
            }
            return true;
        };
    }
    void TearDown() override
    {
        // The registry and the modal runner outlive the fixture, while their lambdas refer to this
        // fixture or to locals of a finished test. They are cleared here, which also happens when
        // an ASSERT ends a test body early.
        Registry::Entry<PadCopy::TChooseAreasHook>() = nullptr;
        Registry::Entry<PadCopy::TBudgetDialogHook>() = nullptr;
        KeyForms::SetModalRunner(nullptr);
        // Set back without checking whether the test turned it on, so the switch cannot carry over
        // into the next test; the budget mode and PABR context below are treated the same way.
        CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, false);
        PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        WizardData().Reset();
        FSources.clear();
        Direct = nullptr;
        FDirect.reset();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Copy items for the rows of a record table, from a query kept open for the test.
    TCopyInfoList Items(int RecsID, const QString &Where)
    {
        const QString table = dbRecs::GetTableNameForRecsID(RecsID);
        // Where goes into the SQL as it stands, so it must be a complete condition. The order by
        // AutoRecID keeps the item order the same from run to run.
        FSources.push_back(dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY AutoRecID").arg(table, Where),
                                             dbUtil::ooReRaise));
        TovQuery *q = FSources.back().get();
        TCopyInfoList list;
        for (q->First(); !q->Eof(); q->Next()) {
            auto info = std::make_shared<TCopyInfo>();
            // The PABR ID is read from the record itself, so a budget, recommendation or plan row
            // brings its own ID along with its fields.
            PadGlobals::SetCommonFieldDataValues(*info, q, RecsID, PABR::GetRecordPABRID(q));
            info->RecNo = q->RecNo();
            // The text holds the record's own ID. Two rows of a table therefore differ, while one
            // row loaded twice gives equal texts, which the test of the grid's duplicate handling
            // relies on.
            info->ItemText = QStringLiteral("%1 %2").arg(table).arg(info->AutoRecID);
            info->RateText = QStringLiteral("1");
            list << info;
        }
        return list;
    }

    // Runs the copy screen; Drive acts on the form as the user does (the areas hook answers the area page, the
    // clash answer the existing-crop question). Gives the screen's result.
    bool Copy(const TCopyInfoList &List, const QString &Season, const std::function<void(TPadCopyForm &)> &Drive,
              quint8 Flags = 1)
    {
        // Receives both dialogs. The crop question arrives nested, while Drive is still inside the
        // click on Apply, so the runner has to tell them apart by type.
        KeyForms::SetModalRunner([&](QDialog *Form) {
            if (auto *clash = qobject_cast<TCropClashForm *>(Form)) {
                ++ClashCount;
                // A non-fatal check, so that an unexpected question is reported and the dialog
                // still gets closed below.
                EXPECT_FALSE(ClashAnswer.isEmpty()) << "unexpected crop question";
                if (auto *b = clash->findChild<QRadioButton *>(ClashAnswer))
                    b->setChecked(true);
                // The second answer needs a crop from the list as well; the last entry is taken.
                if (ClashAnswer == QLatin1String("RadioButton2"))
                    clash->cbExisting->setCurrentIndex(clash->cbExisting->count() - 1);
                clash->btOK()->click();
                return clash->result();
            }
            auto *form = qobject_cast<TPadCopyForm *>(Form);
            Drive(*form);
            // Passes on whatever Drive left behind. The result is 0 until the form has been
            // accepted, and the tests read that as the form still being open.
            return form->result();
        });
        return PadCopy::ShowCopyActivities(List, Season, Flags, CF::PdkTop);
    }
    // Selects every activity, sets the date, chooses the areas and applies.
    static void SelectAllAndApply(TPadCopyForm &Form, bool Link = false)
    {
        Form.SelectAll->click();
        Form.edTheDate->SetValue(CopyDay);
        // The change handler is called directly after the value is set, because the season follows
        // from it: 1 April 2025 gives season 2025 at once.
        Form.edTheDateChange();
        // Comes after the date, as the hook stamps each area with the season the form has by then.
        Form.ChooseAreas->click();
        // Set even when false: the form remembers this option from one run to the next, so a
        // remembered tick would otherwise change the job numbers.
        Form.cbxLink->setChecked(Link);
        Form.btnApply->click();
    }

    // Rows of the copies (JobNo above the fixture's) of a table, ordered by paddock and job.
    QStringList Copies(const QString &Table, const QString &Columns)
    {
        // The limit of 1000 parts the copies from the source rows. AutoRecID settles the order
        // where a paddock has several rows under one job.
        return QueryRows(QStringLiteral("SELECT %1 FROM %2 WHERE JobNo > 1000 ORDER BY PdkID, JobNo, AutoRecID").arg(Columns, Table));
    }
    int Count(const QString &SQL) { return Scalar(SQL).toInt(); }
};

// The parameter is the state of the link box: off gives each area its own job, on gives one job
// spanning the areas.
class PadCopyLinking : public PadCopyTest, public testing::WithParamInterface<bool> {};

TEST_P(PadCopyLinking, JobNumbersSprayRowsAndMapLinks)
{
    const bool link = GetParam();
    {
        // The areas are 11 units in all and are not in paddock order, whereas the queries sort by
        // paddock. Only Top is drawn on the map, as object 801.
        Targets = {{CF::PdkCreek, QStringLiteral("#"), 4}, {CF::PdkTop, QStringLiteral("B"), 5, 801},
                   {CF::PdkVines, QStringLiteral("#"), 2}};
        // Record kind 3 is ChemRecs and 10 is MachRecs. The two rows belong to one job, which lets
        // the test check that their copies stay together.
        TCopyInfoList list = Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
        list << Items(10, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
        ASSERT_EQ(list.size(), 2);
        ASSERT_TRUE(Copy(list, CF::SeasonNew, [&](TPadCopyForm &F) {
            F.cbxRelocate->setChecked(true);
            SelectAllAndApply(F, link);
        }));

        // Chemical and machinery copies per area: the area's code (a crop's copy onto a whole paddock stays "#"
        // without its sowing), area, date, season and costs scaled to the area.
        const QStringList chem = Copies(QStringLiteral("ChemRecs"),
                                        QStringLiteral("PdkID, CropCode, Area, [Year], Format(TheDate, 'yyyy-mm-dd'), "
                                                       "TotCst, YrPercent, PABRID, Applied, PcWater"));
        // Each copy costs 12 per area unit: 5 units give 60, 4 give 48 and 2 give 24.
        EXPECT_EQ(chem, (QStringList{"10|B|5|2024|2024-08-15|60|100|0|False|0", "11|#|4|2024|2024-08-15|48|100|0|False|0",
                                     "13|#|2|2024|2024-08-15|24|100|0|False|0"}));
        // Hours and cost follow the area too, at 0.3 hours and 30 of cost per unit, so 4 units
        // give 1.2 and 120. The dash is how a NULL is printed.
        EXPECT_EQ(Copies(QStringLiteral("MachRecs"), QStringLiteral("PdkID, Hours, TotCst, WorkRecsKey")),
                  (QStringList{"10|1.5|150|-", "11|1.2|120|-", "13|0.6|60|-"}));
        // Job numbers: three new ones, or one spanning the areas; the machinery record shares its area's job.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT JobNo FROM ChemRecs WHERE JobNo > 1000)")),
                  link ? 1 : 3);
        // Joined on the paddock as well as the job. With linking, one job has three rows in each
        // table, and the job number alone would match 3 x 3 = 9 pairs instead of 3.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ChemRecs c INNER JOIN MachRecs m ON c.JobNo = m.JobNo AND "
                                       "c.PdkID = m.PdkID WHERE c.JobNo > 1000")),
                  3);
        // The source job had no spray row: it gets the default one, and each new job a copy of it.
        const QString sourceSpray = Scalar(QStringLiteral("SELECT SprayID FROM ChemRecs WHERE JobNo = %1").arg(CF::JobChemAndMach));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT WaterRate, BandPc, ConfigPc FROM ChemRecsSpray WHERE SprayID = %1").arg(sourceSpray)),
                  QStringList{"50|100|100"});
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT SprayID FROM ChemRecs WHERE JobNo > 1000)")),
                  link ? 1 : 3);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT s.WaterRate, s.BandPc, s.SprayerMethodID FROM ChemRecsSpray s "
                                           "INNER JOIN ChemRecs c ON c.SprayID = s.SprayID WHERE c.JobNo > 1000")),
                  QStringList{"50|100|-"});
        // The source's row plus one per new job: 1 + 1 when linked, 1 + 3 when not.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray")), link ? 2 : 4);
        // The drawn area: one link ID shared by its two copies, its link saved once; the others have none.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, COUNT(*), COUNT(DISTINCT MapId) FROM (SELECT PdkID, MapId FROM "
                                           "ChemRecs WHERE JobNo > 1000 AND MapId > 0 UNION ALL SELECT PdkID, MapId FROM "
                                           "MachRecs WHERE JobNo > 1000 AND MapId > 0) GROUP BY PdkID")),
                  QStringList{"10|2|1"});
        // Only the chemical copies are joined, so the link they share with the machinery copy is
        // listed once. A link saved twice would show as a second row.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT l.ObjectID, l.PdkID FROM MapLinks l INNER JOIN ChemRecs c ON "
                                           "c.MapId = l.DataLinkID WHERE c.JobNo > 1000")),
                  QStringList{"801|10"});
        // Summaries and diary follow; the view is told where to go.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate = #8/15/2024#")), 1);
        // The summary of a paddock must agree with its copied row: 4 units at 12 make 48.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Chem FROM FPYStats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkCreek)),
                  QStringLiteral("48"));
        const PadCopy::TCopyTarget &target = PadCopy::LastCopyTarget();
        EXPECT_TRUE(target.Valid);
        // The view is sent to the last copy, so the paddock and farm come from the last entry of
        // Targets and the kind from the last record of the list.
        EXPECT_EQ(target.PdkID, CF::PdkVines);
        EXPECT_EQ(target.FarmID, CF::FarmSouth);
        EXPECT_EQ(target.RecsID, 10);
        EXPECT_EQ(target.Date, CopyDay);
        // An error during the apply is trapped and shown rather than thrown to the caller, so an
        // empty list is part of a successful copy.
        EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    }
    // The options are kept for the next time.
    EXPECT_EQ(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadCopyLink"), !link), link);
}
// The source job's 800 L of water over its 10 area units: each new job's total water is that rate on the areas it
// covers, one job over both areas when linked.
TEST_P(PadCopyLinking, TotalWaterFollowsTheAreasOfTheNewJob)
{
    const bool link = GetParam();
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, BandPc, ConfigPc, TotalWater, URI) "
                        "VALUES (1, 77, 80, 100, 100, 800, 'SPRAY77')"));
    Exec(QStringLiteral("UPDATE ChemRecs SET SprayID = 77 WHERE JobNo = %1").arg(CF::JobChemAndMach));
    // At 80 per unit the two areas need 320 and 400 as separate jobs. Linked, they share one spray
    // row for 9 units, and both report 720.
    Targets = {{CF::PdkCreek, QStringLiteral("#"), 4}, {CF::PdkVines, QStringLiteral("#"), 5}};
    ASSERT_TRUE(Copy(Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach)), CF::SeasonNew,
                     [&](TPadCopyForm &F) { SelectAllAndApply(F, link); }));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT c.PdkID, s.WaterRate, s.TotalWater FROM ChemRecs c INNER JOIN "
                                       "ChemRecsSpray s ON s.SprayID = c.SprayID WHERE c.JobNo > 1000 ORDER BY c.PdkID")),
              link ? (QStringList{"11|80|720", "13|80|720"}) : (QStringList{"11|80|320", "13|80|400"}));
    // Copying must leave the source's own spray row at its total.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotalWater FROM ChemRecsSpray WHERE SprayID = 77")), QStringLiteral("800"));
}
INSTANTIATE_TEST_SUITE_P(LinkOffAndOn, PadCopyLinking, testing::Bool());

TEST_F(PadCopyTest, SprayRowKeepsItsSprayerOnlyWithTheSprayersMachinery)
{
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, BandPc, ConfigPc, NozzleID, "
                        "SprayerMethodID, URI) VALUES (1, 77, 80, 50, 100, 3, 2, 'SPRAY77')"));
    Exec(QStringLiteral("UPDATE ChemRecs SET SprayID = 77 WHERE JobNo = %1").arg(CF::JobChemAndMach));
    Targets = {{CF::PdkCreek, QStringLiteral("A"), 4}};
    for (const bool withMachinery : {false, true}) {
        SCOPED_TRACE(withMachinery ? "with machinery" : "spray only");
        // Spray rows made in the first round stay in their table, but the query below reaches them
        // through ChemRecs and so sees only the current copy.
        Exec(QStringLiteral("DELETE FROM ChemRecs WHERE JobNo > 1000"));
        TCopyInfoList list = Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
        if (withMachinery)
            list << Items(10, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
        ASSERT_TRUE(Copy(list, CF::SeasonNew, [](TPadCopyForm &F) { SelectAllAndApply(F); }));
        // Nozzle, rate and band are kept in both rounds. Only the sprayer method depends on the
        // machinery record being copied too, and is NULL without it.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT s.WaterRate, s.BandPc, s.NozzleID, s.SprayerMethodID "
                                           "FROM ChemRecsSpray s INNER JOIN ChemRecs c ON c.SprayID = s.SprayID WHERE "
                                           "c.JobNo > 1000")),
                  QStringList{withMachinery ? "80|50|3|2" : "80|50|3|-"});
        // The copy has a spray row of its own even when nothing in it changed, so a later edit of
        // one job does not alter the other.
        EXPECT_NE(Scalar(QStringLiteral("SELECT SprayID FROM ChemRecs WHERE JobNo > 1000")), QStringLiteral("77"));
    }
    // The source's own row is used, not replaced by a default one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SprayID FROM ChemRecs WHERE JobNo = %1").arg(CF::JobChemAndMach)),
              QStringLiteral("77"));
}

TEST_F(PadCopyTest, CostsScaledPerKind)
{
    // 100 is half of a full 200 over 10 units. At 20 per unit, 5 units cost 100 at 100 percent,
    // and the deduction goes from 30 to 15.
    Exec(QStringLiteral("UPDATE ChemRecs SET TotCst = 100, YrPercent = 50, AmountToDeductFromInventory = 30 WHERE "
                        "JobNo = %1").arg(CF::JobChemAndMach));
    // 12.5 over 10 units is 0.125 for a tenth of a unit, which must round up to 0.13. The quantity
    // goes from 20 to 0.2.
    Exec(QStringLiteral("UPDATE SundRecs SET TotCst = 12.5, Quantity = 20 WHERE JobNo = %1").arg(CF::JobSundries));
    Exec(QStringLiteral("UPDATE IrriRecs SET TotOp = 1000 WHERE JobNo = %1").arg(CF::JobIrri));
    // Labour and contract are rates, so they are not divided by the source area: (20 + 5) x 4
    // units = 100. Hours are a total, so 5 over 10 units becomes 2 for 4.
    Exec(QStringLiteral("UPDATE ManuRecs SET Hours = 5, Labour = 20, Contract = 5 WHERE JobNo = %1").arg(CF::JobManual));
    // Each source is of 10 area units; the total that follows the area is the stock deduction, the output or the
    // quantity.
    const struct {
        const char *name;
        int recsID, job;
        double area;
        const char *total;
        const char *expected; // TotCst|YrPercent|Hours|total (- where the kind has none)
    } cases[] = {
        {"chemical: full cost of a 50 % share", 3, CF::JobChemAndMach, 5, "AmountToDeductFromInventory",
         "100|100|-|15"},
        {"fertiliser: 60 of 60 %", 5, CF::JobFert, 4, nullptr, "40|100|-|-"},
        {"irrigation", 4, CF::JobIrri, 4, "TotOp", "6|-|-|400"},
        {"sundries: half away from zero", 14, CF::JobSundries, 0.1, "Quantity", "0.13|-|-|0.2"},
        {"manual: rates per area, hours scaled", 6, CF::JobManual, 4, nullptr, "100|100|2|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM %1 WHERE JobNo > 1000").arg(dbRecs::GetTableNameForRecsID(c.recsID)));
        Targets = {{CF::PdkCreek, QStringLiteral("A"), c.area}};
        ASSERT_TRUE(Copy(Items(c.recsID, QStringLiteral("JobNo = %1").arg(c.job)), CF::SeasonNew,
                         [](TPadCopyForm &F) { SelectAllAndApply(F); }));
        const QString table = dbRecs::GetTableNameForRecsID(c.recsID);
        // Columns are asked for only where the kind is tested on them. NULL fills the other
        // places, so each row keeps the same four parts as its expected text.
        const bool hasYr = c.recsID == 3 || c.recsID == 5 || c.recsID == 6;
        const bool hasHours = c.recsID == 6;
        EXPECT_EQ(Copies(table, QStringLiteral("TotCst, %1, %2, %3")
                                    .arg(hasYr ? QStringLiteral("YrPercent") : QStringLiteral("NULL"),
                                         hasHours ? QStringLiteral("Hours") : QStringLiteral("NULL"),
                                         c.total ? QLatin1String(c.total) : QLatin1String("NULL"))),
                  QStringList{QString::fromLatin1(c.expected)});
    }
}

TEST_F(PadCopyTest, SowingCropCodesThroughTheExistingCropQuestion)
{
    Exec(QStringLiteral("UPDATE CropRecs SET WorkedArea = 10 WHERE JobNo = %1").arg(CF::JobSowing));
    // A spray of the same crop in the sowing's job follows the sowing's new code onto the whole paddock.
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, TotCst, "
                        "URI) VALUES (1, %1, %2, '2024', 'A', 10, #5/6/2024#, 0, 30, 'SPRAY1')")
             .arg(CF::JobSowing)
             .arg(CF::PdkTop));
    const QString tables = QStringLiteral("SELECT (SELECT COUNT(*) FROM CropRecs) & '/' & (SELECT COUNT(*) FROM "
                                          "ChemRecs) & '/' & (SELECT COUNT(*) FROM CropStats)");
    // Taken before the first case, and valid only there, since later cases add rows. The answer
    // that writes nothing therefore has to stay first in the list.
    const QString before = Scalar(tables);
    const struct {
        const char *answer;
        const char *crops;     // the sowing copy: CropCode|MainCrop|WorkedArea|TotCst
        const char *spray;     // the spray copy's code
        int newCropStats;      // crop rows made on Creek
    } cases[] = {
        {"RadioButton3", nullptr, nullptr, 0}, // "Whoops!": nothing written, the form stays open
        {"RadioButton1", "B|True|4|18", "B", 1},
        {"RadioButton2", "A|False|4|18", "A", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        Exec(QStringLiteral("DELETE FROM CropRecs WHERE JobNo > 1000"));
        Exec(QStringLiteral("DELETE FROM ChemRecs WHERE JobNo > 1000"));
        // Crop A on Creek stays, as it is what raises the question. Crops made by an earlier case
        // go, or the next free code would no longer be B.
        Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = %1 AND CropCode <> 'A'").arg(CF::PdkCreek));
        ClashAnswer = QString::fromLatin1(c.answer);
        ClashCount = 0;
        Targets = {{CF::PdkCreek, QStringLiteral("#"), 4}};
        // Both records go onto the same paddock in one apply, yet the question may come only once:
        // the spray takes the code settled for the sowing.
        TCopyInfoList list = Items(9, QStringLiteral("JobNo = %1").arg(CF::JobSowing));
        list << Items(3, QStringLiteral("JobNo = %1").arg(CF::JobSowing));
        bool stayedOpen = false;
        const bool applied = Copy(list, CF::SeasonNew, [&](TPadCopyForm &F) {
            SelectAllAndApply(F);
            // Read before the reject, because a rejected dialog also has the result 0.
            stayedOpen = F.result() == 0;
            if (stayedOpen)
                F.reject();
        });
        EXPECT_EQ(ClashCount, 1);
        // A null crops text marks the case in which the user backs out; the checks after the
        // continue apply to copies that were made.
        if (!c.crops) {
            EXPECT_FALSE(applied);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(Scalar(tables), before);
            continue;
        }
        ASSERT_TRUE(applied);
        EXPECT_EQ(Copies(QStringLiteral("CropRecs"), QStringLiteral("CropCode, MainCrop, WorkedArea, TotCst")),
                  QStringList{QString::fromLatin1(c.crops)});
        EXPECT_EQ(Copies(QStringLiteral("ChemRecs"), QStringLiteral("CropCode")), QStringList{QString::fromLatin1(c.spray)});
        // A new crop's row: the sowing's crop, the copied area.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, CropID, Area FROM CropStats WHERE PdkID = %1 AND [Year] = "
                                           "'2024' AND CropCode <> 'A'")
                                .arg(CF::PdkCreek)),
                  c.newCropStats ? QStringList{"B|5|4"} : QStringList());
    }
}

TEST_F(PadCopyTest, TwoNewCropsOnOnePaddockGetTwoCodesAndTheirSeedLines)
{
    // Season 2025 has no crops: no question, the next free codes in turn. Orbanvale copies the seed lines too.
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    // A second sowing in the same job, with another crop and code, so one target paddock has to
    // take two new crops.
    Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, WorkedArea, TheDate, "
                        "PABRID, MainCrop, CropId, TotCst, URI) VALUES (1, %1, %2, '2024', 'B', 10, 10, #5/6/2024#, 0, "
                        "-1, %3, 20, 'BARLEY1')")
             .arg(CF::JobSowing)
             .arg(CF::PdkTop)
             .arg(CF::CropBarley));
    Targets = {{CF::PdkCreek, QStringLiteral("#"), 5}};
    // The steps are written out because SelectAllAndApply would enter a date in season 2024, where
    // the paddock already has a crop.
    ASSERT_TRUE(Copy(Items(9, QStringLiteral("JobNo = %1").arg(CF::JobSowing)), CF::SeasonNew, [](TPadCopyForm &F) {
        F.SelectAll->click();
        F.edTheDate->SetValue(SysUtils::EncodeDate(2025, 4, 1));
        F.edTheDateChange();
        EXPECT_EQ(F.edSeason->text(), QStringLiteral("2025"));
        F.ChooseAreas->click();
        F.btnApply->click();
    }));
    EXPECT_EQ(ClashCount, 0);
    EXPECT_EQ(Copies(QStringLiteral("CropRecs"), QStringLiteral("CropCode, CropId, [Year]")),
              (QStringList{"A|5|2025", "B|6|2025"}));
    // Each new crop is given the full 5 units of the target; the area is not divided between them.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, CropID, Area FROM CropStats WHERE PdkID = %1 AND [Year] = '2025' "
                                       "ORDER BY CropCode")
                            .arg(CF::PdkCreek)),
              (QStringList{"A|5|5", "B|6|5"}));
    // The barley row was inserted without seed lines, so only the first sowing has one to copy,
    // and it carries that sowing's crop.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, LineNo, CropId FROM SeedRecs WHERE JobNo > 1000 AND URI <> ''")),
              QStringList{"11|1|5"});
}

TEST_F(PadCopyTest, RecommendationGetsItsOwnHeaderAndPlanItsNumber)
{
    Targets = {{CF::PdkCreek, QStringLiteral("A"), 4}};
    TCopyInfoList list = Items(5, QStringLiteral("JobNo = %1").arg(CF::JobRecommendation));
    list << Items(3, QStringLiteral("JobNo = %1").arg(CF::JobPlan));
    ASSERT_TRUE(Copy(list, CF::SeasonNew, [](TPadCopyForm &F) { SelectAllAndApply(F); }));
    // Copied on 15 Aug: the re-check stays 26 days after the record, the end 55 days.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT p.PABRType, p.PABRName, p.RecNum, Format(p.StartOrRecheckedDate, 'yyyy-mm-dd'), "
                                       "Format(p.EndDate, 'yyyy-mm-dd'), p.HasRecheckDate, p.Season, p.BudgetType FROM "
                                       "FertRecs f INNER JOIN PABR p ON f.PABRID = p.PABRID WHERE f.JobNo > 1000")),
              QStringList{"1|1 - 00002|2|2024-09-10|2024-10-09|True|2024|0"});
    // Had the copy kept the source's header, the dates checked above would belong to the original
    // recommendation.
    EXPECT_NE(Scalar(QStringLiteral("SELECT PABRID FROM FertRecs WHERE JobNo > 1000")), QString::number(CF::RecommendationID));
    // A plan has no header row of its own. It keeps the PABR ID -1 and is found through
    // PlannedJobs by its new job number.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT c.PABRID, p.PlanNo, p.PABRName, p.Season FROM ChemRecs c INNER JOIN "
                                       "PlannedJobs p ON p.JobNo = c.JobNo WHERE c.JobNo > 1000")),
              QStringList{"-1|2|REDG - 00002|2024"});
}

TEST_F(PadCopyTest, CopyToBudgetMovesDatesIntoTheBudget)
{
    // A weekly budget of season 2025, added through "New..."; the copy is made from the actuals of 2024, one week
    // later.
    int askedFor = 0;
    // Answers the "New..." dialog. The argument works both ways: it comes in as the budget to
    // start from, here none, and goes out as the one created, which the form must then select.
    Registry::Entry<PadCopy::TBudgetDialogHook>() = [&](int &BudgetID) {
        askedFor = BudgetID;
        PABR::InsertPABRRecord(CF::ClientID, 900, QStringLiteral("Weekly 2025"), PABR::ptBudget,
                               SysUtils::EncodeDate(2025, 1, 6), SysUtils::EncodeDate(2025, 12, 29), 0, 1, 2025, true);
        BudgetID = 900;
        return true;
    };
    PABR::Context().PABRConversion = 6;
    // Taken after the conversion is changed, so the comparison at the end covers a state the test
    // has set itself and not just defaults.
    const PABR::TPABRContext before = PABR::Context();
    Targets = {{CF::PdkCreek, QStringLiteral("#"), 4}};
    QStringList timings, steps;
    QString caption;
    // Start as true, so that the checks for false fail if the form was never driven.
    bool relocateShown = true, dateShown = true;
    TCopyInfoList list = Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
    list << Items(10, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
    const bool applied = Copy(list, CF::SeasonNew,
                              [&](TPadCopyForm &F) {
                                  caption = F.paTitle->text();
                                  // Asked relative to the form, because the form itself is not on
                                  // screen and a plain visibility test would be false for every
                                  // control.
                                  relocateShown = F.cbxRelocate->isVisibleTo(&F);
                                  dateShown = F.paDate->isVisibleTo(&F);
                                  steps << F.lblStepBudget->text() << F.lblStepActivities->text() << F.lblStepApply->text();
                                  EXPECT_EQ(F.cbBudgets->currentText(), QStringLiteral("Budget 2024"));
                                  F.btnBudgetNew->click();
                                  EXPECT_EQ(F.cbBudgets->currentText(), QStringLiteral("Weekly 2025"));
                                  // The list runs from 26 weeks down to 26 weeks up with "None" in
                                  // the middle, so the shift is the index less 26: index 25 is one
                                  // week down, 27 one week up.
                                  for (int i : {0, 25, 26, 27, 52})
                                      timings << F.cbTimings->itemText(i);
                                  EXPECT_EQ(F.cbTimings->currentText(), QStringLiteral("None"));
                                  // The entry's data is the signed shift itself, so the choice
                                  // does not depend on the position in the list.
                                  F.cbTimings->setCurrentIndex(F.cbTimings->findData(1));
                                  F.SelectAll->click();
                                  F.ChooseAreas->click();
                                  SaveShot(&F, QStringLiteral("PadCopyToBudget.png"));
                                  F.btnApply->click();
                              });
    ASSERT_TRUE(applied);
    EXPECT_EQ(askedFor, PABR::NoPABRID);
    EXPECT_EQ(caption, QStringLiteral("Copy Actuals activities to Budget for the selected Paddock"));
    EXPECT_EQ(steps, (QStringList{"Step &1 : Select the Budget to assign the selected Activities...",
                                  "Step &2 : Select the Activities you want to copy...", "Step &5 : Apply..."}));
    EXPECT_FALSE(relocateShown);
    EXPECT_FALSE(dateShown);
    EXPECT_EQ(timings, (QStringList{"Down by 26 Weeks", "Down by 1 Week", "None", "Up by 1 Week", "Up by 26 Weeks"}));
    // Monday 6 May 2024 + 1 week = 13 May, in 2025 a Tuesday, whose week starts on Monday 12 May 2025.
    EXPECT_EQ(Copies(QStringLiteral("ChemRecs"), QStringLiteral("PABRID, [Year], Format(TheDate, 'yyyy-mm-dd'), Area")),
              QStringList{"900|2025|2025-05-12|4"});
    // The area page saw the budget's season; the caller's PABR state is back.
    EXPECT_EQ(AreaPageState, QStringList{"Area Selection for Activity Copy|-999|2025|0"});
    // The form switches to the budget while it works; the caller must get its former mode, ID and
    // conversion back.
    EXPECT_EQ(PABR::Context().CurrentPABRMode, before.CurrentPABRMode);
    EXPECT_EQ(PABR::Context().CurrentPABRID, before.CurrentPABRID);
    EXPECT_EQ(PABR::Context().PABRConversion, 6);
}

TEST_F(PadCopyTest, BudgetCopyDateRules)
{
    const auto d = [](int y, int m, int day) { return SysUtils::EncodeDate(y, m, day); };
    const TDateTime first = d(2026, 1, 1), last = d(2026, 12, 31);
    // The timing counts months or weeks depending on monthly, and shift counts years. The result
    // is the start of a period, held between first and last.
    const struct {
        const char *name;
        TDateTime source;
        int timing;
        bool monthly;
        int shift;
        TDateTime expected;
    } cases[] = {
        {"week up, next year, Monday before", d(2025, 3, 5), 1, false, 1, d(2026, 3, 9)},
        {"first week of a month starts on the Monday after", d(2025, 6, 3), 0, false, 1, d(2026, 6, 8)},
        {"months down", d(2025, 5, 20), -2, true, 1, d(2026, 3, 1)},
        {"29 February into a common year", d(2024, 2, 29), 0, true, 2, d(2026, 2, 1)},
        {"29 February weekly", d(2024, 2, 29), 0, false, 2, d(2026, 2, 23)},
        {"before the first period", d(2025, 1, 2), -1, true, 1, first},
        {"after the last period", d(2025, 12, 20), 2, true, 1, last},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadCopy::BudgetCopyDate(c.source, c.timing, c.monthly, c.shift, first, last), c.expected) << c.name;
}

TEST_F(PadCopyTest, WithinTheCurrentBudgetKeepsDatesAndSeason)
{
    // Must be set before the form opens, since the mode decides which panels appear and how the
    // steps are numbered.
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    Targets = {{CF::PdkCreek, QStringLiteral("A"), 4}};
    QStringList steps;
    ASSERT_TRUE(Copy(Items(3, QStringLiteral("JobNo = %1").arg(CF::JobBudget)), QStringLiteral("2024"), [&](TPadCopyForm &F) {
        EXPECT_FALSE(F.paDate->isVisibleTo(&F));
        EXPECT_FALSE(F.paBudget->isVisibleTo(&F));
        steps << F.lblStepActivities->text() << F.lblStepAreas->text() << F.lblStepApply->text();
        // This still enters the August date in the hidden date box. The copy must ignore it and
        // keep 6 May.
        SelectAllAndApply(F);
    }));
    EXPECT_EQ(steps, (QStringList{"Step &1 : Select the Activities you want to copy...",
                                  "Step &2 : Select Area's to assign to the selected Activities...", "Step &4 : Apply..."}));
    EXPECT_EQ(Copies(QStringLiteral("ChemRecs"), QStringLiteral("PABRID, [Year], Format(TheDate, 'yyyy-mm-dd'), TotCst")),
              QStringList{"600|2024|2024-05-06|80"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate = #5/6/2024# AND ChemRecs <> 0")), 1);
}

TEST_F(PadCopyTest, FailureHalfWayLeavesEveryTableAndKeepsTheFormOpen)
{
    // The copy writes two jobs onto the first area, then meets a record kind it cannot copy.
    const QStringList tables = {"ChemRecs", "MachRecs", "ChemRecsSpray", "CropStats", "FPYStats", "PA_Diary",
                                "PlannedJobs", "PABR", "MapLinks"};
    // Whole rows are compared, not counts, so a changed field is noticed as well as an added row.
    // The table name ahead of its rows shows where a difference lies.
    auto snapshot = [&] {
        QStringList all;
        for (const QString &t : tables)
            all << t << QueryRows(QStringLiteral("SELECT * FROM %1").arg(t));
        return all;
    };
    const QStringList before = snapshot();
    // The first area is drawn on the map, so the undoing has a link to cover as well as the
    // records.
    Targets = {{CF::PdkCreek, QStringLiteral("A"), 4, 801}, {CF::PdkVines, QStringLiteral("#"), 3}};
    TCopyInfoList list = Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
    list << Items(10, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
    TCopyInfoList pasture = Items(20, QStringLiteral("JobNo = %1").arg(CF::JobPasture));
    // Without this row nothing would fail, and the test would be checking an ordinary copy.
    ASSERT_EQ(pasture.size(), 1);
    list << pasture;
    bool open = false;
    const bool applied = Copy(list, CF::SeasonNew, [&](TPadCopyForm &F) {
        SelectAllAndApply(F);
        open = F.result() == 0;
        F.reject();
    });
    EXPECT_FALSE(applied);
    EXPECT_TRUE(open);
    // The message names the step that trapped the error, followed by the error's own text. There
    // must be exactly one.
    EXPECT_EQ(Shell.TrapTexts(), QStringList{"Pad Copy Apply: Unsupported Activity in Pad Copy"});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(PABR::Context().CurrentPABRMode, PABR::ptActual);
}

TEST_F(PadCopyTest, GridSelectionNotesAndAreaChoice)
{
    // Nothing to copy: the note and no screen.
    EXPECT_FALSE(PadCopy::ShowCopyActivities({}, CF::SeasonNew, 1, CF::PdkTop));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Text,
              QStringLiteral("No Activities were found for copying.\n\nCopyable Activities include...\n\nPlanting, "
                             "Chemical Spraying Applications, Fertilising, Irrigation, Machinery and Manual Tasks, and "
                             "Sundry Items."));
    // Cleared so that the notes gathered at the end come from the form alone.
    Shell.Messages.clear();

    // Two records whose texts are equal are listed once without the date column.
    TCopyInfoList list = Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
    list << Items(9, QStringLiteral("JobNo = %1").arg(CF::JobSowing));
    // Loads the same record again as a separate item with the same text, the case that must be
    // listed once.
    list << Items(3, QStringLiteral("JobNo = %1").arg(CF::JobChemAndMach));
    // A null entry in the list has to be passed over: four entries with one null and one duplicate
    // leave two rows.
    list.insert(1, nullptr);
    Targets = {{CF::PdkCreek, QStringLiteral("#"), 4}};
    QStringList notes;
    Copy(list, CF::SeasonNew, [&](TPadCopyForm &F) {
        EXPECT_EQ(F.ActivityGrid->ColCount(), 3);
        EXPECT_EQ(F.ActivityGrid->Cells(2, 0), QStringLiteral("Rate / Qty"));
        ASSERT_EQ(F.ListedItems().size(), 2);
        EXPECT_EQ(F.ListedItems().at(0)->RecsID, 3); // sorted by job
        EXPECT_FALSE(F.btnApply->isEnabled());
        // The handler is called directly, because a disabled button ignores a click. Its own check
        // must hold without the button's state.
        F.btnApplyClick();
        F.ChooseAreas->click();
        // Selecting: a click on the sowing's row, Space on the chemical's, Invert, Select All / None.
        F.ActivityGridMouseDown(2);
        // Row 0 holds the headings, so grid row 2 is the second listed item.
        EXPECT_EQ(F.SelectedItems(), QList<const TCopyInfo *>{F.ListedItems().at(1)});
        // Space acts on the current row, so the row is moved first. The sowing's selection must
        // survive this.
        F.ActivityGrid->SetRow(1);
        QTest::keyClick(F.ActivityGrid, Qt::Key_Space);
        EXPECT_EQ(F.SelectedItems().size(), 2);
        F.Invert->click();
        EXPECT_TRUE(F.SelectedItems().isEmpty());
        F.SelectAll->click();
        EXPECT_EQ(F.SelectedItems().size(), 2);
        EXPECT_EQ(F.SelectAll->text(), QStringLiteral("S&elect None"));
        EXPECT_FALSE(F.btnApply->isEnabled());
        F.btnApplyClick();
        // With a sowing among them the area page offers whole paddocks only; it starts from the chosen areas.
        F.ChooseAreas->click();
        // The second opening must find the one area chosen by the first, which the state noted by
        // the hook shows as the count going from 0 to 1.
        F.ChooseAreas->click();
        EXPECT_EQ(F.TargetAreas().Count(), 1);
        EXPECT_TRUE(F.btnApply->isEnabled());
        // The operation belongs to the area page only while it is open and is gone from the shared
        // wizard data afterwards.
        EXPECT_EQ(WizardData().Operation, nullptr);
        // With everything selected the button works the other way and clears the selection. Apply
        // goes grey again although the areas are still chosen.
        F.SelectAll->click();
        EXPECT_EQ(F.SelectAll->text(), QStringLiteral("S&elect All"));
        EXPECT_FALSE(F.btnApply->isEnabled());
        F.reject();
    }, 0);
    for (const auto &m : Shell.Messages)
        notes << m.Text;
    EXPECT_EQ(notes, (QStringList{"Please select some Activities to copy before proceeding.",
                                  "Please select some Activities to copy before proceeding.",
                                  "Please select some Area(s) (Step 3) to assign to your selected Activities before "
                                  "proceeding."}));
    // No date is entered here, so the form uses the season of the current day, and the expected
    // text has to be worked out in the same way.
    const QString today = QString::number(PadGlobals::CalculateSeason(SysUtils::Date()));
    EXPECT_EQ(AreaPageState, (QStringList{"Area Selection for Activity Copy|32767|" + today + "|0",
                                          "Area Selection for Activity Copy|32767|" + today + "|1"}));
}

} // namespace
