// The bale-to-mob allocation of a shearing on a client made from schema/ beside another business unit: the ticks of
// the allocation mode, Apply in both modes, the save writing back every bale (a bale without a brand included) with
// its lot and job, a failed save undoing all of it, and the Close question.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/forms/WoolBaleMobs.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace LivestockFixture;

class WoolBaleMobsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES (1, 0, "
                            "41, 'AAA', 'F')"));
        const struct {
            int Key, Mob, Pdk, Tally;
        } mobs[] = {{5001, MobEwes, PdkTop, 35}, {5002, MobWethers, PdkFlat, 30}};
        for (const auto &m : mobs)
            Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, PdkID, [Group], Tally) "
                                "VALUES (1, 301, %1, %2, %3, 'G', %4)")
                     .arg(m.Key)
                     .arg(m.Mob)
                     .arg(m.Pdk)
                     .arg(m.Tally));
        // Bale 1 of the ewes in lot 7; bale 2 whose brand the validation reset; bale 3 of both mobs; the other unit's.
        const struct {
            int Client, Bale, Brand, Lot, Key, Job;
        } bales[] = {{1, 1, 41, 7, 5001, 905}, {1, 2, 0, 0, 0, 0}, {1, 3, 41, 0, 5001, 0}, {1, 3, 41, 0, 5002, 0},
                     {2, 9, 41, 0, 7001, 0}};
        for (const auto &b : bales)
            Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                "WoolKey, Weight, JobNo) VALUES (%1, 301, %2, %3, %4, %5, 160, %6)")
                     .arg(b.Client)
                     .arg(b.Bale)
                     .arg(b.Brand)
                     .arg(b.Lot)
                     .arg(b.Key)
                     .arg(b.Job > 0 ? QString::number(b.Job) : QStringLiteral("NULL")));
    }
    void TearDown() override
    {
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    QStringList Bales()
    {
        return QueryRows(QStringLiteral("SELECT ClientID, BaleNumber, WoolBrandID, WoolLotID, WoolKey, Weight, JobNo "
                                        "FROM LS_WoolBales ORDER BY ClientID, BaleNumber, WoolKey"));
    }
    static void Select(TfmAllocateWoolMobs &Form, const QList<int> &Rows)
    {
        Form.Mobs->clearSelection();
        for (int r : Rows)
            Form.Mobs->item(r)->setSelected(true);
        Form.MobsClicked();
    }
    static QList<bool> Ticks(const TfmAllocateWoolMobs &Form)
    {
        QList<bool> ticks;
        for (int r = 0; r < Form.grdBales->rowCount(); ++r)
            ticks << Form.Ticked(r);
        return ticks;
    }
    static QStringList Counts(const TfmAllocateWoolMobs &Form)
    {
        QStringList counts;
        for (int r = 0; r < Form.grdBales->rowCount(); ++r)
            counts << Form.grdBales->item(r, 2)->text();
        return counts;
    }
};

TEST_F(WoolBaleMobsTest, TicksApplyAndTheSaveOfEveryBale)
{
    TScriptedShell shell;
    TfmAllocateWoolMobs form;
    form.Load(301);
    ASSERT_EQ(form.Mobs->count(), 2);
    EXPECT_EQ(form.Mobs->item(0)->text(), QStringLiteral("F-22-002-01A - G in Top: Riverbend [35]"));
    EXPECT_EQ(Counts(form), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2")}));
    EXPECT_EQ(form.grdBales->item(0, 1)->text(), QStringLiteral("AAA"));
    // A bale is ticked when it holds every selected mob; none selected ticks none.
    const struct {
        QList<int> Selected;
        QList<bool> Ticked;
    } cases[] = {{{0}, {true, false, true}}, {{0, 1}, {false, false, true}}, {{}, {false, false, false}}};
    for (const auto &c : cases) {
        Select(form, c.Selected);
        EXPECT_EQ(Ticks(form), c.Ticked);
    }
    // Allocation mode: the ticked bale 2 receives the wethers; Apply never removes.
    Select(form, {1});
    form.SetTicked(1, true);
    form.ApplyClick();
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(Counts(form), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    // Single-bale mode: bale 3's mobs are selected; leaving only the wethers selected removes the ewes.
    form.SetAllocationMode(false);
    form.grdBales->setCurrentCell(2, 0);
    EXPECT_TRUE(form.Mobs->item(0)->isSelected());
    EXPECT_TRUE(form.Mobs->item(1)->isSelected());
    form.Mobs->item(0)->setSelected(false);
    form.ApplyClick();
    EXPECT_EQ(Counts(form), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    ASSERT_TRUE(form.SaveClick());
    EXPECT_FALSE(form.Modified);
    // Every bale written back: the one without a brand too; lots, weights and jobs kept; the other unit untouched.
    EXPECT_EQ(Bales(), (QStringList{QStringLiteral("1|1|41|7|5001|160|905"), QStringLiteral("1|2|0|0|5002|160|-"),
                                    QStringLiteral("1|3|41|0|5002|160|-"), QStringLiteral("2|9|41|0|7001|160|-")}));
    EXPECT_TRUE(shell.Traps.isEmpty());
}

TEST_F(WoolBaleMobsTest, AFailedSaveUndoesItAllAndTheWindowKeepsItsState)
{
    TScriptedShell shell;
    TfmAllocateWoolMobs form;
    form.Load(301);
    const QStringList before = Bales();
    form.SetAllocationMode(false);
    form.grdBales->setCurrentCell(1, 0);
    form.Mobs->item(0)->setSelected(true);
    form.ApplyClick();
    Raw(QStringLiteral("CREATE TRIGGER fail_bale BEFORE INSERT ON LS_WoolBales WHEN NEW.BaleNumber = 3 BEGIN SELECT "
                       "RAISE(ABORT, 'injected'); END"));
    EXPECT_FALSE(form.SaveClick());
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Save Bale Allocater"));
    EXPECT_EQ(Bales(), before);
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.grdBales->item(1, 2)->text(), QStringLiteral("1"));
    // Closing: Cancel keeps the window; Yes with the failing save keeps it too; No closes without saving.
    form.show();
    shell.MessageAnswers = {2};
    EXPECT_FALSE(form.close());
    shell.MessageAnswers = {6};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(shell.Traps.size(), 2);
    shell.MessageAnswers = {7};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(Bales(), before);
}
