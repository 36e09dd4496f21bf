// The bale descriptions of a shearing on a client made from schema/ beside another business unit: the first range,
// bales with several mob rows, painting by press and drag, weights, "(None)" removing a bale, a repainted bale keeping
// its lot, mobs and job, a stored bale without a brand kept, a failed save undoing all of it, and the range dialog.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/forms/WoolAllocation.h"

#include <QApplication>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

class WoolAllocationTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (301, 1, 'S', 0)"));
        int id = 1;
        for (const auto &[brand, descr] : {std::pair{41, "AAA"}, std::pair{42, "BBB"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES "
                                "(%1, 0, %2, '%3', 'F')")
                     .arg(id++)
                     .arg(brand)
                     .arg(QLatin1String(descr)));
        // Bale 3 holds two mobs in lot 7 with their jobs; bale 4 has no brand; bale 5 an ordinary one; the other
        // unit's bale 3 of the same shearing number.
        const struct {
            int Client, Bale, Brand, Lot, Key, Job;
            double Weight;
        } rows[] = {{1, 3, 41, 7, 5005, 905, 180},
                    {1, 3, 41, 7, 5008, 908, 180},
                    {1, 4, 0, 0, 0, 0, 150},
                    {1, 5, 42, 0, 0, 0, 170},
                    {2, 3, 41, 9, 6001, 0, 99}};
        for (const auto &r : rows)
            Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                "WoolKey, Weight, JobNo) VALUES (%1, 301, %2, %3, %4, %5, %6, %7)")
                     .arg(r.Client)
                     .arg(r.Bale)
                     .arg(r.Brand)
                     .arg(r.Lot)
                     .arg(r.Key)
                     .arg(r.Weight)
                     .arg(r.Job > 0 ? QString::number(r.Job) : QStringLiteral("NULL")));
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
    QStringList Grid(const TAllocateWoolForm &Form)
    {
        QStringList rows;
        for (int r = 0; r < Form.Model->rowCount(); ++r)
            rows << Form.Model->index(r, 0).data().toString() + u'|' + Form.Model->index(r, 1).data().toString() +
                        u'|' + Form.Model->index(r, 2).data().toString();
        return rows;
    }
    void SelectBrand(TAllocateWoolForm &Form, const QString &Text)
    {
        Form.lbBrands->setCurrentItem(Form.lbBrands->findItems(Text, Qt::MatchExactly).value(0));
    }
};

TEST_F(WoolAllocationTest, TheRangeIsLoadedPaintedAndSavedKeepingLotsMobsAndJobs)
{
    TScriptedShell shell;
    TAllocateWoolForm form;
    form.ShearingID = 301;
    int first = -1, last = -1;
    WoolBales::FirstRange(301, first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(3, 5));
    form.LoadBaleRange(2, 6);
    EXPECT_EQ(Grid(form), (QStringList{QStringLiteral("2|(None)|.0"), QStringLiteral("3|AAA|180.0"),
                                       QStringLiteral("4|(None)|150.0"), QStringLiteral("5|BBB|170.0"),
                                       QStringLiteral("6|(None)|.0")}));
    EXPECT_EQ(form.lbBrands->item(0)->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(form.Modified);
    // Only the stored bale without a brand is yellow.
    EXPECT_EQ(form.Model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(form.Model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // Weights: a number is kept with one decimal, a text refused as 0.
    EXPECT_TRUE(form.Model->setData(form.Model->index(0, 2), QStringLiteral("12"), Qt::EditRole));
    EXPECT_EQ(form.Model->index(0, 2).data().toString(), QStringLiteral("12.0"));
    EXPECT_FALSE(form.Model->setData(form.Model->index(4, 2), QStringLiteral("abc"), Qt::EditRole));
    EXPECT_EQ(form.Model->index(4, 2).data().toString(), QStringLiteral(".0"));
    EXPECT_FALSE(form.Model->setData(form.Model->index(4, 1), QStringLiteral("AAA"), Qt::EditRole));
    EXPECT_FALSE(form.Modified);
    // Painting with the mouse: a press on bale 2 and a drag down to bale 3 paint BBB on both.
    form.show();
    SelectBrand(form, QStringLiteral("BBB"));
    QWidget *viewport = form.grdBales->viewport();
    const QPoint at2 = form.grdBales->visualRect(form.Model->index(0, 0)).center();
    const QPoint at3 = form.grdBales->visualRect(form.Model->index(1, 1)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at2);
    QMouseEvent move(QEvent::MouseMove, at3, viewport->mapToGlobal(at3), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at3);
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.Model->index(0, 1).data().toString(), QStringLiteral("BBB"));
    EXPECT_EQ(form.Model->index(1, 1).data().toString(), QStringLiteral("BBB"));
    // A press in the weight column only moves there.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, form.grdBales->visualRect(form.Model->index(4, 2)).center());
    EXPECT_EQ(form.Model->index(4, 1).data().toString(), QStringLiteral("(None)"));
    // "(None)" painted on bale 5 removes it.
    SelectBrand(form, QStringLiteral("(None)"));
    form.PaintRow(3);
    ASSERT_TRUE(form.SaveClick());
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(Bales(), (QStringList{QStringLiteral("1|2|42|0|0|12|-"), QStringLiteral("1|3|42|7|5005|180|905"),
                                    QStringLiteral("1|3|42|7|5008|180|908"),
                                    // Never painted, without a brand: kept as it was.
                                    QStringLiteral("1|4|0|0|0|150|-"), QStringLiteral("2|3|41|9|6001|99|-")}));
    // Loaded again, the grid shows what is stored.
    form.LoadBaleRange(2, 6);
    EXPECT_EQ(Grid(form), (QStringList{QStringLiteral("2|BBB|12.0"), QStringLiteral("3|BBB|180.0"),
                                       QStringLiteral("4|(None)|150.0"), QStringLiteral("5|(None)|.0"),
                                       QStringLiteral("6|(None)|.0")}));
    EXPECT_TRUE(shell.Traps.isEmpty());
}

// A weight typed below 0 is refused with its note, and the bale keeps and saves the weight it had.
TEST_F(WoolAllocationTest, ABaleWeightBelowNothingIsRefusedAndTheOldOneKept)
{
    TScriptedShell shell;
    TAllocateWoolForm form;
    form.ShearingID = 301;
    form.LoadBaleRange(2, 6);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QModelIndex weight = form.Model->index(1, 2);
    QTest::mouseClick(form.grdBales->viewport(), Qt::LeftButton, {}, form.grdBales->visualRect(weight).center());
    ASSERT_EQ(form.grdBales->currentIndex(), weight);
    QTest::keyClick(form.grdBales, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != form.grdBales);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("-2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_TRUE(shell.Messages[0].Text.startsWith(QStringLiteral("'-2' is not a bale weight"))) << shell.Messages[0].Text.toStdString();
    EXPECT_EQ(weight.data().toString(), QStringLiteral("180.0"));
    SelectBrand(form, QStringLiteral("AAA"));
    form.PaintRow(1);
    ASSERT_TRUE(form.SaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Min(Weight) FROM LS_WoolBales WHERE ClientID = 1 AND ShearingID = 301 AND BaleNumber = 3")),
              QStringLiteral("180"));
    EXPECT_TRUE(shell.Traps.isEmpty());
}

TEST_F(WoolAllocationTest, AFailedSaveUndoesItAllAndKeepsTheGrid)
{
    TScriptedShell shell;
    TAllocateWoolForm form;
    form.ShearingID = 301;
    form.LoadBaleRange(3, 6);
    SelectBrand(form, QStringLiteral("AAA"));
    form.PaintRow(3);
    const QStringList before = Bales();
    // The second appended row fails: nothing of the save stays.
    Raw(QStringLiteral("CREATE TRIGGER fail_bale BEFORE INSERT ON LS_WoolBales WHEN NEW.WoolKey = 5008 BEGIN SELECT "
                       "RAISE(ABORT, 'injected'); END"));
    EXPECT_FALSE(form.SaveClick());
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Save Bale Allocater"));
    EXPECT_EQ(Bales(), before);
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.Model->index(3, 1).data().toString(), QStringLiteral("AAA"));
    // Cancel at the question on closing keeps the dialog with its paint; No closes without saving.
    shell.MessageAnswers = {2};
    form.show();
    EXPECT_FALSE(form.close());
    ASSERT_FALSE(shell.Messages.isEmpty());
    EXPECT_EQ(shell.Messages.last().Caption, QStringLiteral("Bale List modified..."));
    shell.MessageAnswers = {7};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(Bales(), before);
}

TEST_F(WoolAllocationTest, TheRangeDialogRefusesAnEndBelowTheStart)
{
    TScriptedShell shell;
    TBaleRangeForm form;
    const struct {
        int Start, End;
        bool OK;
    } cases[] = {{10, 10, true}, {11, 10, false}, {0, 1000000, true}};
    for (const auto &c : cases) {
        shell.Messages.clear();
        form.edStart->setValue(c.Start);
        form.edEnd->setValue(c.End);
        EXPECT_EQ(form.OKClick(), c.OK) << c.Start << " " << c.End;
        ASSERT_EQ(shell.Messages.size(), c.OK ? 0 : 1);
        if (!c.OK) {
            EXPECT_EQ(shell.Messages[0].Text,
                      QStringLiteral("Starting Bale Number must be less than the\nEnding Bale Number."));
        }
    }
    EXPECT_EQ(form.edEnd->maximum(), 1000000);
    EXPECT_EQ(form.edStart->minimum(), 0);
}
