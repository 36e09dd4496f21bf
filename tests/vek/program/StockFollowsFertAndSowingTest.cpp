// The stock on hand follows a liquid fertiliser and a sowing through their whole life, with the program wired and
// batches and stores tracked: each saved through the activity wizard over two batches picked in the batch picker,
// edited in the job editor (its rate changed and one batch swapped for a third in the picker), then deleted
// through the record deletion. After each step the stock per item, store and batch is the purchases less exactly
// the job's stored usage, and the picker of a later job lists each batch apart with that same stock.

#include "tests/vek/entry/SowingJobFixture.h"
#include "tests/vek/program/WiredSprayJob.h"

#include "vek/db/RecsIDs.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/FertPanel.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/inventory/InvStock.h"
#include "vek/records/forms/DiaryRows.h"

namespace {

namespace CF = CroppingFixture;
using PadEditRecs::PadEditRecsForm;

constexpr int Shed = 3, ConLiquid = 501;
const TDateTime JobDay = 45453;
const QString ShedName = QStringLiteral("Chemical Shed");

// The three batches of an item bought into the shed before the job: the quantities in its purchase unit.
struct TBatches {
    double First, Second, Third;
};

// What the stock walk needs of either job: the item, its kind and purchases, the usage its stored records hold.
class TStockWalk {
public:
    virtual ~TStockWalk() = default;
    virtual int Item() const = 0;
    virtual int Kind() const = 0;
    virtual TBatches Bought() const = 0;
    virtual QString BatchPrefix() const = 0;
    // The job's usage of the batch (empty: of every batch) in the item's purchase unit, from its stored rows.
    virtual double Used(const QString &Batch) const = 0;

    QString Batch(int N) const { return BatchPrefix() + QString::number(N); }
    static double Stock(int Item, int Kind, const QString &Batch, TDateTime AsAt = JobDay + 0.999999)
    {
        return Batch.isEmpty()
                   ? InvStock::CalculateStockOnHand(0, 1, Item, 0, AsAt, QString(), Kind)
                   : InvStock::CalculateStockOnHand(InvStock::soBatch | InvStock::soLocation, 1, Item, Shed, AsAt,
                                                    Batch, Kind);
    }
    // After each step: every batch and the whole item are the purchases less the job's usage.
    void ExpectStockIsPurchasesLessUsage(const char *Step) const
    {
        SCOPED_TRACE(Step);
        const TBatches b = Bought();
        const double bought[] = {b.First, b.Second, b.Third};
        for (int n = 1; n <= 3; ++n)
            EXPECT_NEAR(Stock(Item(), Kind(), Batch(n)), bought[n - 1] - Used(Batch(n)), 1e-9) << Batch(n).toStdString();
        EXPECT_NEAR(Stock(Item(), Kind(), QString()), b.First + b.Second + b.Third - Used(QString()), 1e-9);
    }
    // The picker of a later line of the item lists each batch in the shed apart, with the stock of the step.
    void ExpectPickerShowsTheStock(const char *Step) const
    {
        SCOPED_TRACE(Step);
        QStringList shown, expected;
        InPicker([&shown](TPickBatchNosForm *Form) {
            for (const auto &row : Form->Lookup)
                shown << row.Display + QStringLiteral("|") + QString::number(row.SOH, 'f', 4);
            Form->btCancel()->click();
        });
        QString text;
        PickBatchNos::ShowPickBatchNumbers(Formulae::GetNextPrimaryID(), Item(), text, JobDay + 1, Kind(), 1, 0, 0);
        for (int n = 1; n <= 3; ++n)
            expected << Batch(n) + QStringLiteral(" / ") + ShedName + QStringLiteral("|") +
                            QString::number(Stock(Item(), Kind(), Batch(n), JobDay + 1.999999), 'f', 4);
        EXPECT_EQ(shown, expected);
    }

    // Runs Step in the next batch picker; a step that stops short leaves the picker cancelled, never open.
    static void InPicker(const std::function<void(TPickBatchNosForm *)> &Step)
    {
        InNextModal<TPickBatchNosForm>([Step](TPickBatchNosForm *Form) {
            Step(Form);
            if (Form->isVisible())
                Form->reject();
        });
    }
    // Picks the batches of the current line in the picker as a user does: the first batch takes Share of the
    // line, the second what is left.
    static void PickTwo(TPickBatchNosForm *Form, const QString &First, const QString &Second, double Share)
    {
        TovTable *t = Form->tbPickRecs();
        ASSERT_TRUE(t->IsEmpty());
        t->Append();
        const double whole = t->FieldByName(QStringLiteral("Quantity"))->AsFloat();
        ASSERT_GT(whole, 0);
        t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->SetAsString(First + QStringLiteral(" / ") + ShedName);
        t->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(whole * Share);
        t->Post();
        t->Append();
        t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->SetAsString(Second + QStringLiteral(" / ") + ShedName);
        t->Post();
        Form->OK()->click();
    }
    // Swaps the batch Old of the current line for New in the picker, its quantity kept.
    static void Swap(TPickBatchNosForm *Form, const QString &Old, const QString &New)
    {
        TovTable *t = Form->tbPickRecs();
        ASSERT_TRUE(t->Locate(QStringLiteral("BatchNo"), Old));
        t->Edit();
        t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->SetAsString(New + QStringLiteral(" / ") + ShedName);
        t->Post();
        Form->OK()->click();
    }
    // The purchases of the three batches into the shed, by the item's key column.
    void Buy(const char *KeyColumn) const
    {
        const TBatches b = Bought();
        const double bought[] = {b.First, b.Second, b.Third};
        for (int n = 1; n <= 3; ++n)
            ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, InventoryID, %1, TheDate, Quantity, Cost, "
                                      "BatchNo, LocID, Purchase, TransactionType) VALUES (1, %2, %3, 45400, %4, 1, "
                                      "'%5', %6, -1, 'P')")
                           .arg(QLatin1String(KeyColumn))
                           .arg(8100 + n + Item() * 10)
                           .arg(Item())
                           .arg(bought[n - 1])
                           .arg(Batch(n))
                           .arg(Shed));
    }
};

// Stores and batches tracked, the shed an inventory store; the job editor and the record deletion wired.
void TrackStores()
{
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                              "VALUES (1, 3, 'Chemical Shed', 0, -1)"));
    ProgramOptions::Flags().InvLocationTracking = true;
    ProgramOptions::Flags().Inventory = true;
}
void UntrackStores()
{
    ProgramOptions::Flags().InvLocationTracking = false;
    ProgramOptions::Flags().Inventory = false;
    Registry::Entry<PadWizGlobals::TJobEditorHooks>() = {};
}

// Opens the job of the day's Table rows in the job editor on the record kind of Table and runs Steps there.
bool EditJob(const QString &Table, const QString &CropCode, const std::vector<std::function<void()>> &Steps)
{
    const int job = dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT MIN(JobNo) FROM %1 WHERE TheDate = %2").arg(Table).arg(JobDay), 0);
    return RunModalSteps(
        Steps,
        [&] {
            TDiaryGridRowInfo row;
            row.JobNo = job;
            row.TheDate = JobDay;
            row.RecsID = dbRecs::GetRecsIDForTableName(Table);
            row.Year = CF::SeasonNew;
            row.PdkID = CF::PdkTop;
            row.CropCode = CropCode;
            bool changed = false;
            return PadEditRecs::EditJob(row, changed);
        },
        [] { return PadEditRecsForm && PadEditRecsForm->isVisible(); },
        [] {
            if (PadEditRecsForm)
                PadEditRecsForm->Cancel->click();
        });
}

template <class T> T *EditorPage()
{
    for (const auto &p : PadEditRecsForm->Panels)
        if (auto *page = qobject_cast<T *>(p->Form.data()))
            return page;
    return nullptr;
}

// A liquid fertiliser in litres at 5 L per area unit over Top and Creek (worked 60 and 40).
class LiquidFertiliserStock : public TWiredSprayJob, public TStockWalk {
protected:
    void SetUp() override
    {
        TWiredSprayJob::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                  "VALUES (6, 'L', 'Litres', 'L', 1, True, False)"));
        Units::RefreshUnitsList();
        AddFertiliserOperation();
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, "
                                  "CurrentlyInUse, ApplUnits, PurchUnits, Cost, DefaultRate) VALUES (1, 501, 'UAN', "
                                  "9, 1, -1, 6, 6, 1.2, 5)"));
        BatchNoTracking::InventoryBatchNoTracking()->Fertilisers.Mandatory = true;
        TrackStores();
        Buy("ConID");
    }
    void TearDown() override
    {
        UntrackStores();
        PadWizard::UnregisterPageFactory(7);
        Units::DestroyUnitsList();
        TWiredSprayJob::TearDown();
    }
    int Item() const override { return ConLiquid; }
    int Kind() const override { return InvStock::ikLiquidFertiliser; }
    TBatches Bought() const override { return {400, 300, 200}; }
    QString BatchPrefix() const override { return QStringLiteral("L-"); }
    double Used(const QString &Batch) const override
    {
        const QString sql =
            Batch.isEmpty()
                ? QStringLiteral("SELECT Nz(SUM(Rate * Area), 0) FROM FertRecs WHERE ConID = 501")
                : QStringLiteral("SELECT Nz(SUM(f.Rate * f.Area * b.BatchPC / 100), 0) FROM FertRecs f INNER JOIN "
                                 "ChemRecsBatch b ON b.BatchID = f.BatchID WHERE f.ConID = 501 AND b.BatchNo = '%1'")
                      .arg(Batch);
        return dbUtil::GetSQLFloat(sql, QStringLiteral("VekLocal"), 0);
    }
    // The fertiliser line at 5 L per area unit, its litres taken 60 % from L-1 and the rest from L-2.
    static void EnterLine(TFertPanelForm *Page)
    {
        TovQuery *rows = Page->NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConLiquid);
        rows->FieldByName(QStringLiteral("Rate"))->SetAsFloat(5);
        rows->Post();
        InPicker([](TPickBatchNosForm *Form) {
            PickTwo(Form, QStringLiteral("L-1"), QStringLiteral("L-2"), 0.6);
        });
        Page->BatchDlgCustomDlg();
        Global::PostIfEditing(rows);
    }
};

TEST_F(LiquidFertiliserStock, TheStockFollowsTheJobSavedEditedWithABatchSwappedAndDeleted)
{
    ExpectStockIsPurchasesLessUsage("before the job");
    ASSERT_TRUE(Run({ChooseFertiliser(), Next(), PickAreas(true), Next(),
                     [] {
                         auto *page = Page<TFertPanelForm>();
                         ASSERT_TRUE(page);
                         EnterLine(page);
                     },
                     Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    WizardData().Reset();
    // 5 L over 100 area units, 300 from L-1 and 200 from L-2.
    EXPECT_NEAR(Used(QStringLiteral("L-1")), 300, 1e-9);
    EXPECT_NEAR(Used(QStringLiteral("L-2")), 200, 1e-9);
    ExpectStockIsPurchasesLessUsage("after saving");
    ExpectPickerShowsTheStock("after saving");

    // The job editor: 4 L per area unit, and L-2's share swapped for L-3.
    ASSERT_TRUE(EditJob(QStringLiteral("FertRecs"), QStringLiteral("A"),
                        {[] {
                             auto *page = EditorPage<TFertPanelForm>();
                             ASSERT_TRUE(page);
                             TovQuery *rows = page->NewRecs.get();
                             ASSERT_TRUE(rows->Locate(QStringLiteral("ConID"), ConLiquid));
                             rows->Edit();
                             rows->FieldByName(QStringLiteral("Rate"))->SetAsFloat(4);
                             rows->Post();
                             InPicker([](TPickBatchNosForm *Form) {
                                 Swap(Form, QStringLiteral("L-2"), QStringLiteral("L-3"));
                             });
                             page->BatchDlgCustomDlg();
                             Global::PostIfEditing(rows);
                         },
                         [] { PadEditRecsForm->Save->click(); }}))
        << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_NEAR(Used(QStringLiteral("L-1")), 240, 1e-9);
    EXPECT_NEAR(Used(QStringLiteral("L-2")), 0, 1e-9);
    EXPECT_NEAR(Used(QStringLiteral("L-3")), 160, 1e-9);
    ExpectStockIsPurchasesLessUsage("after editing");
    ExpectPickerShowsTheStock("after editing");

    DeleteRecordsOn(QStringLiteral("FertRecs"), SprayJob::Day);
    EXPECT_EQ(Used(QString()), 0);
    ExpectStockIsPurchasesLessUsage("after deleting");
    EXPECT_NEAR(Stock(ConLiquid, Kind(), QStringLiteral("L-1")), 400, 1e-9);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Mace sown at 100 kg per hectare over Top and Creek (worked 60 and 40), its seed bought in tonnes.
class TWiredSowing : public SowingJobSteps::TSowingJobFixture {
protected:
    void SetUp() override
    {
        StartupServices::Connect();
        TSowingJobFixture::SetUp();
    }
};

class SowingStock : public TWiredSowing, public TStockWalk {
protected:
    void SetUp() override
    {
        TWiredSowing::SetUp();
        TrackStores();
        Buy("VarietyID");
    }
    void TearDown() override
    {
        UntrackStores();
        TWiredSowing::TearDown();
    }
    int Item() const override { return CF::VarietyMace; }
    int Kind() const override { return InvStock::ikSeed; }
    TBatches Bought() const override { return {8, 6, 5}; }
    QString BatchPrefix() const override { return QStringLiteral("S-"); }
    double Used(const QString &Batch) const override
    {
        // Sown in kilograms, bought in tonnes.
        const QString sql =
            Batch.isEmpty()
                ? QStringLiteral("SELECT Nz(SUM(SowRate * Area / 1000), 0) FROM CropRecs WHERE VarietyID = %1")
                      .arg(CF::VarietyMace)
                : QStringLiteral("SELECT Nz(SUM(c.SowRate * c.Area / 1000 * b.BatchPC / 100), 0) FROM CropRecs c "
                                 "INNER JOIN ChemRecsBatch b ON b.BatchID = c.BatchID WHERE c.VarietyID = %1 AND "
                                 "b.BatchNo = '%2'")
                      .arg(CF::VarietyMace)
                      .arg(Batch);
        return dbUtil::GetSQLFloat(sql, QStringLiteral("VekLocal"), 0);
    }
};

TEST_F(SowingStock, TwoSeedBatchesFollowTheSowingSavedEditedWithABatchSwappedAndDeleted)
{
    using namespace SowingJobSteps;
    ExpectStockIsPurchasesLessUsage("before the job");
    AnswerClash(&AnotherMainCrop);
    ASSERT_TRUE(Run({Choose(), Next(), PickPaddocks({{CF::PdkTop, 60}, {CF::PdkCreek, 40}}), Next(),
                     [] {
                         TCropPanelForm *page = CropPage();
                         ASSERT_TRUE(page);
                         AddVariety(page, CF::VarietyMace, 100);
                         TovQuery *rows = page->NewRecs.get();
                         InPicker([](TPickBatchNosForm *Form) {
                             PickTwo(Form, QStringLiteral("S-1"), QStringLiteral("S-2"), 0.7);
                         });
                         page->BatchDlgCustomDlg();
                         Global::PostIfEditing(rows);
                     },
                     Finish()}))
        << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    WizardData().Reset();
    // 100 kg over 100 ha is 10 t: 7 from S-1 and 3 from S-2.
    EXPECT_NEAR(Used(QStringLiteral("S-1")), 7, 1e-9);
    EXPECT_NEAR(Used(QStringLiteral("S-2")), 3, 1e-9);
    ExpectStockIsPurchasesLessUsage("after saving");
    ExpectPickerShowsTheStock("after saving");

    // The job editor: 80 kg per hectare, and S-2's share swapped for S-3. A changed sowing rate leaves the batch rows'
    // kilograms as they were (only a changed total spreads itself over them), so the picker asks whether to go on
    // with totals short of the line; the user goes on and the shares stay 70/30.
    Shell.MessageAnswers = {6};
    ASSERT_TRUE(EditJob(QStringLiteral("CropRecs"), QStringLiteral("C"),
                        {[] {
                             auto *page = EditorPage<TCropPanelForm>();
                             ASSERT_TRUE(page);
                             TovQuery *rows = page->NewRecs.get();
                             ASSERT_TRUE(rows->Locate(QStringLiteral("VarietyId"), CF::VarietyMace));
                             rows->Edit();
                             rows->FieldByName(QStringLiteral("SowRate"))->SetAsFloat(80);
                             rows->Post();
                             InPicker([](TPickBatchNosForm *Form) {
                                 Swap(Form, QStringLiteral("S-2"), QStringLiteral("S-3"));
                             });
                             page->BatchDlgCustomDlg();
                             Global::PostIfEditing(rows);
                         },
                         [] { PadEditRecsForm->Save->click(); }}))
        << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Messages.last().Text.startsWith(
        QStringLiteral("The Total Quantity specified for this Item does not equal 8000.000 kg")));
    EXPECT_NEAR(Used(QStringLiteral("S-1")), 5.6, 1e-9);
    EXPECT_NEAR(Used(QStringLiteral("S-2")), 0, 1e-9);
    EXPECT_NEAR(Used(QStringLiteral("S-3")), 2.4, 1e-9);
    ExpectStockIsPurchasesLessUsage("after editing");
    ExpectPickerShowsTheStock("after editing");

    DeleteRecordsOn(QStringLiteral("CropRecs"), Day);
    EXPECT_EQ(Used(QString()), 0);
    ExpectStockIsPurchasesLessUsage("after deleting");
    EXPECT_NEAR(Stock(CF::VarietyMace, Kind(), QStringLiteral("S-1")), 8, 1e-9);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
