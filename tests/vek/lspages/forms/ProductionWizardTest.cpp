// Livestock production through the livestock wizard: two mobs chosen, a produce item picked with its unit and
// price, the quantity's value and the page's total, the rows saved per mob by head; a failing write rolls the job
// back and keeps the wizard open; an edit loads one line per item, rewrites a change and writes nothing unchanged;
// the items maintained again drop a line whose item is gone.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lspages/forms/Commodity.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SelectTreatMobs.h"

// Drives the livestock wizard page by page against a test database and compares the LS_Harvest
// rows it leaves. The static helpers return closures, which the tests list in page order: activity
// and date, then mobs, then the produce line, then a press of Commit. They share figures, so the
// 70 head and 14 kg entered there are what the expected rows are worked out from. The option flag,
// the units list and the page factories live outside the fixture, so TearDown puts each back
// before the base class finishes.
class ProductionWizard : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1159, 1, "
                            "'Livestock Production')"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (60, 'kg', "
                            "'Kilograms', 'M', 1, True)"));
        // Comes after the insert so that the list is built with unit 60 in it; the page later
        // shows the quantity as "14 kg".
        Units::RefreshUnitsList();
        // Wool at 4 per unit is the item the tests enter. Milk gets no line in any of them and
        // serves as the item deleted in the edit test.
        for (const char *row : {"1, 'Wool', 4, 60", "2, 'Milk', 0.5, 60"})
            Exec(QStringLiteral("INSERT INTO LS_HarvestTypes (HarvestID, Item, Price, UnitID) VALUES (%1)")
                     .arg(QLatin1String(row)));
        LSPagesForms::Register();
        // Production is offered where the program's livestock production option is on.
        SavedHarvest = ProgramOptions::Flags().LSHarvest;
        ProgramOptions::Flags().LSHarvest = true;
    }
    void TearDown() override
    {
        ProgramOptions::Flags().LSHarvest = SavedHarvest;
        for (int page : {101, 110})
            LSWizard::UnregisterPageFactory(page);
        Units::DestroyUnitsList();
        LSWizardRun::TearDown();
    }
    bool SavedHarvest = false;
    static TField *F(TovQuery *q, const char *Name) { return q->FieldByName(QLatin1String(Name)); }
    static std::function<void()> ChooseProduction()
    {
        return [] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            const QList<QListWidgetItem *> found =
                f->lbActivity->findItems(QStringLiteral("Livestock Production"), Qt::MatchExactly);
            // Asserted, not merely expected, because found[0] is read next and an empty list would
            // crash the run.
            ASSERT_EQ(found.size(), 1);
            f->lbActivity->setCurrentItem(found[0]);
            // Harvest() compares the stored TheDate with this same day, so the two must change
            // together.
            f->TheDate->SetValue(Day(20));
            WizardForm->Next->click();
        };
    }
    // The ewes of the top (20 of 50) and the wethers of the flat (all 50).
    static std::function<void()> ChooseMobs()
    {
        return [] {
            auto *p = Page<TSelectTreatMobs>();
            ASSERT_TRUE(p);
            QComboBox *farm = p->MobChoice.Farm;
            farm->setCurrentIndex(farm->findText(FarmRiverName));
            // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal
            // is sent by hand for the page to react to the farm.
            Q_EMIT farm->activated(farm->currentIndex());
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobWethers, PdkFlat);
            const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            // The order in which the mobs are held is not assumed: the ewes' grid row is looked
            // up, one more than their index in Mobs.
            const int ewesRow = w.Mobs.Objects(0)->MobID == MobEwes ? 1 : 2;
            p->Selected->SetCells(4, ewesRow, QStringLiteral("20"));
            // Carries the typed cell into the job's count: 20 ewes and 50 wethers make the 70
            // checked next.
            p->SetSelectedCount(ewesRow);
            EXPECT_EQ(w.TotalTally, 70);
            WizardForm->Next->click();
        };
    }
    // 14 kg of wool: the item's unit and price, and 56.00 of value.
    static std::function<void()> EnterWool()
    {
        return [] {
            auto *p = Page<TCommodityFrm2>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->DialogTitle->text(), QStringLiteral("Livestock Produce Details for 70 livestock"));
            TovQuery *q = p->NewRecs.get();
            q->Append();
            // Setting the item alone must fill in the unit and the price, which are read back
            // before anything else is set.
            F(q, "HarvestID")->SetAsInteger(1);
            EXPECT_EQ(F(q, "UnitID")->AsInteger(), 60);
            EXPECT_DOUBLE_EQ(F(q, "UnitPrice")->AsFloat(), 4);
            // An item with no quantity yet is not enough to finish.
            EXPECT_FALSE(p->UpdateWizardButtons());
            F(q, "TotalYield")->SetAsFloat(12.5);
            EXPECT_DOUBLE_EQ(F(q, "TotVal")->AsFloat(), 50);
            // A second quantity shows that the value follows each change: 12.5 x 4 = 50, then 14 x
            // 4 = 56.
            F(q, "TotalYield")->SetAsFloat(14);
            EXPECT_DOUBLE_EQ(F(q, "TotVal")->AsFloat(), 56);
            EXPECT_EQ(F(q, "TotalYield")->DisplayText(), QStringLiteral("14 kg"));
            q->Post();
            // Read after the Post, when the line's 56 counts in the page's total.
            EXPECT_EQ(p->TotCostHa->text(), SysUtils::Format(QStringLiteral("Total Value: %m"), {56.0}));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_production_details.png"));
        };
    }
    // Rows come in the order of their keys. The date is compared inside the query, so the last
    // column reads -1 when it matches Day(20).
    static QStringList Harvest()
    {
        return QueryRows(QStringLiteral("SELECT HarvestID, MobID, PdkID, [Group], Tally, CurrentMobTally, TotalYield, "
                                        "UnitPrice, UnitID, TotVal, TheDate = %1 FROM LS_Harvest ORDER BY AutoRecID")
                             .arg(double(Day(20))));
    }
};

TEST_F(ProductionWizard, AnItemOfTwoMobsIsSavedPerMobByHeadAndReplaysNoNumbers)
{
    // Taken before the job so that the closing comparison proves production leaves the stocking
    // figures alone.
    const QStringList stocking = Stocking();
    EXPECT_TRUE(Run({ChooseProduction(), ChooseMobs(), EnterWool(), [] { WizardForm->Commit->click(); }}));
    // The wethers get 14 x 50 / 70 = 10 kg, worth 40, and the ewes 14 x 20 / 70 = 4 kg, worth 16.
    // The ewes' row holds both the 20 head chosen and the mob's 50.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // 14 kg shared by head: 50 and 20 of the 70.
    EXPECT_EQ(Harvest(), (QStringList{QStringLiteral("1|103|11|Wethers|50|50|10|4|60|40|-1"),
                                      QStringLiteral("1|102|10|Ewes|20|50|4|4|60|16|-1")}));
    // Counts the lines entered, not the rows stored: one line of wool became two rows.
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 1);
    EXPECT_EQ(Stocking(), stocking);
}

TEST_F(ProductionWizard, AFailingSecondRowRollsTheJobBackAndKeepsTheWizardOpen)
{
    EXPECT_TRUE(Run({ChooseProduction(), ChooseMobs(), EnterWool(), [this] {
                         // The trigger lets the first mob's row in and aborts the second, so an
                         // empty table afterwards can only come from a rollback.
                         Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_Harvest WHEN (SELECT "
                                            "Count(*) FROM LS_Harvest) >= 1 BEGIN SELECT RAISE(ABORT, 'injected "
                                            "fault'); END"));
                         // Cleared so that the single trap counted below belongs to this press of
                         // Commit.
                         Shell.Traps.clear();
                         auto *p = Page<TCommodityFrm2>();
                         WizardForm->Commit->click();
                         ASSERT_EQ(Shell.Traps.size(), 1);
                         EXPECT_TRUE(Shell.Traps[0].Routine.endsWith(QStringLiteral(" PanelPost, please report")))
                             << Shell.Traps[0].Routine.toStdString();
                         // The same page object must still be showing, with its entered line
                         // intact for the second try.
                         EXPECT_EQ(Page<TCommodityFrm2>(), p);
                         EXPECT_EQ(Harvest(), QStringList());
                         // With the trigger gone, the second Commit saves both rows from the same
                         // page, and Run can return true.
                         Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_EQ(Harvest().size(), 2);
}

TEST_F(ProductionWizard, AnEditLoadsOneLinePerItemRewritesAChangeAndWritesNothingUnchanged)
{
    ASSERT_TRUE(Run({ChooseProduction(), ChooseMobs(), EnterWool(), [] { WizardForm->Commit->click(); }}));
    // Opens the wizard on the saved job through its diary entry; the query's current row supplies
    // the job number, sequence and date.
    const auto edit = [this](std::vector<std::function<void()>> Steps) {
        return RunWizardSteps(Steps, [] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_Harvest"), dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 31);
        });
    };
    const auto next = [] { WizardForm->Next->click(); };
    // The two plain Next steps pass the first page and the mob selection without changing them.
    ASSERT_TRUE(edit({next, next, [] {
                          auto *p = Page<TCommodityFrm2>();
                          ASSERT_TRUE(p);
                          TovQuery *q = p->NewRecs.get();
                          ASSERT_EQ(q->RecordCount(), 1);
                          // The two stored rows are summed back into one line: 10 + 4 kg and 40 +
                          // 16 of value.
                          EXPECT_DOUBLE_EQ(F(q, "TotalYield")->AsFloat(), 14);
                          EXPECT_DOUBLE_EQ(F(q, "TotVal")->AsFloat(), 56);
                          // Only the quantity changed: the job is written again.
                          q->Edit();
                          F(q, "TotalYield")->SetAsFloat(28);
                          q->Post();
                          WizardForm->Commit->click();
                      }}));
    // Doubling the quantity to 28 doubles each share: 20 kg worth 80 and 8 kg worth 32, with the
    // heads unchanged.
    const QStringList rewritten{QStringLiteral("1|103|11|Wethers|50|50|20|4|60|80|-1"),
                                QStringLiteral("1|102|10|Ewes|20|50|8|4|60|32|-1")};
    EXPECT_EQ(Harvest(), rewritten);
    // Equal figures alone would not tell an untouched row from one written again, so the keys are
    // compared too.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoRecID FROM LS_Harvest ORDER BY AutoRecID"));
    // Finishing with nothing changed makes the edit return false, though no error is trapped.
    EXPECT_FALSE(edit({next, next, [this] {
                           auto *p = Page<TCommodityFrm2>();
                           ASSERT_TRUE(p);
                           // The items maintained again: an item gone takes its line with it.
                           Exec(QStringLiteral("DELETE FROM LS_HarvestTypes WHERE HarvestID = 2"));
                           p->RefreshProduceRows();
                           // Milk is the item deleted, so the Wool line must survive the refresh.
                           EXPECT_EQ(p->NewRecs->RecordCount(), 1);
                           // Zeroed first so that the 1 expected at the end must have been set by
                           // this Commit, not left over from the earlier edit.
                           LSJobServices::LSWizardData().EntryRowCount = 0;
                           WizardForm->Commit->click();
                       }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Harvest(), rewritten);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoRecID FROM LS_Harvest ORDER BY AutoRecID")), keys);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 1);
}
