// Wool lots on a client made from schema/ beside another business unit with its own lot and bales: the proposed lot
// number, the lot save's bale assignment, totals and mob shares (the kilograms credited per contribution), the
// unassigned view, delete releasing the bales, a fault injected at the mob shares undoing the whole save, the
// shearing's summary row, and the lots dialog's panels, toggling by drag and saving.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/WoolLots.h"
#include "vek/advices/forms/WoolBook.h"
#include "vek/advices/forms/WoolLotsForm.h"
#include "vek/livestock/LSEditRecs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>

// Seeds shearing 301 for client 1 and, under the same shearing ID, a lot and a bale of client 2,
// then drives WoolLots and the wool dialogs over those rows and reads the tables back as text.
// SetUp gives each test fresh rows. Assigned builds the bale list that a save takes, while
// OtherUnit and Snapshot capture stored state to compare before and after a call. The weights and
// the tallies 300 and 100 let the expected shares be worked out by hand. Tests that change the
// livestock write flag or the wool book's current shearing put them back through scope guards,
// because both outlive the test body.
class WoolLotsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the inserts below run through it; TearDown takes the two
        // down in the opposite order.
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (301, 1, 'S', 0)"));
        int id = 1;
        // The rows get the keys 1 to 3, but lots and bales refer to the WoolBrandID, 41 to 43.
        // They are stored under client 0, and the dialogs opened for client 1 still offer them.
        for (const auto &[brand, descr, type] :
             {std::tuple{41, "AAA", "F"}, std::tuple{42, "BBB", "P"}, std::tuple{43, "LLL", "L"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES "
                                "(%1, 0, %2, '%3', '%4')")
                     .arg(id++)
                     .arg(brand)
                     .arg(QLatin1String(descr), QLatin1String(type)));
        // Contributions A (300 head) and B (100 head); the other unit's contribution of the same key space.
        for (const auto &[client, key, tally] : {std::tuple{1, 5001, 300}, std::tuple{1, 5002, 100},
                                                 std::tuple{2, 6001, 50}})
            Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, PdkID, Tally) VALUES "
                                "(%1, 301, %2, %2, 10, %3)")
                     .arg(client)
                     .arg(key)
                     .arg(tally));
        // Lot 71 starts with zero bales and kilograms, so the totals a test reads later can only
        // come from a save.
        Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, WoolBrandID, Bales, "
                            "GWeight) VALUES (71, 1, 301, '7', 41, 0, 0)"));
        // Number 40 is larger than client 1's only lot number. A proposal that ignored the client
        // would therefore give 41 instead of 8.
        Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, WoolBrandID, Bales, "
                            "GWeight) VALUES (91, 2, 301, '40', 41, 1, 99)"));
        // Bale 1 holds A and B, bales 2 to 4 A alone, all 200 kg of brand AAA; bale 5 is of another brand.
        const struct {
            // There is one row per bale and contribution, and each row repeats the weight of the
            // whole bale. Client 1's brand 41 has five rows adding up to 1000 kg, but only four
            // bales weighing 800 kg, so totals must count each bale once.
            int Client, Bale, Brand, Lot, Key;
            double Weight;
        } rows[] = {{1, 1, 41, 0, 5001, 200}, {1, 1, 41, 0, 5002, 200}, {1, 2, 41, 0, 5001, 200},
                    {1, 3, 41, 0, 5001, 200}, {1, 4, 41, 0, 5001, 200}, {1, 5, 42, 0, 5002, 150},
                    {2, 1, 41, 91, 6001, 99}};
        for (const auto &r : rows)
            Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                "WoolKey, Weight) VALUES (%1, 301, %2, %3, %4, %5, %6)")
                     .arg(r.Client)
                     .arg(r.Bale)
                     .arg(r.Brand)
                     .arg(r.Lot)
                     .arg(r.Key)
                     .arg(r.Weight));
        // With this share client 2 has a row in each of the three tables that OtherUnit reads.
        Exec(QStringLiteral("INSERT INTO LS_MobWoolLots (ClientID, WoolKey, WoolLotID, GWeight) VALUES (2, 6001, 91, 99)"));
    }
    void TearDown() override
    {
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    QStringList Table(const char *SQL) { return QueryRows(QLatin1String(SQL)); }
    // Takes SQL put together at run time, such as a query ending in a lot ID; literals use the
    // overload above. Either way each row comes back as one string with its columns joined by a
    // bar.
    QStringList Table(const QByteArray &SQL) { return QueryRows(QString::fromLatin1(SQL)); }
    QStringList OtherUnit()
    {
        // The letter in front tells which table a row came from, and the zeros pad the shorter
        // selects because a UNION needs equal column counts.
        return Table("SELECT 'b', BaleNumber, WoolBrandID, WoolLotID, WoolKey, Weight FROM LS_WoolBales WHERE ClientID "
                     "= 2 UNION ALL SELECT 'l', WoolLotID, LotNumber, Bales, GWeight, 0 FROM LS_WoolLots WHERE ClientID "
                     "= 2 UNION ALL SELECT 'm', WoolKey, WoolLotID, GWeight, 0, 0 FROM LS_MobWoolLots WHERE ClientID = 2");
    }
    QStringList Snapshot()
    {
        // Unlike OtherUnit this has no client filter, so a rollback check also notices a stray
        // change to the other unit's rows.
        return Table("SELECT 'b', ClientID, BaleNumber, WoolBrandID, WoolLotID, WoolKey, Weight FROM LS_WoolBales "
                     "UNION ALL SELECT 'l', ClientID, WoolLotID, LotNumber, Bales, GWeight, 0 FROM LS_WoolLots UNION "
                     "ALL SELECT 'm', ClientID, WoolKey, WoolLotID, GWeight, 0, 0 FROM LS_MobWoolLots");
    }
    // The lot's bales of brand AAA shown in the view, each assigned to lot 71 unless it is in Left.
    QList<WoolLots::TLotBale> Assigned(WoolLots::TView View, const QList<int> &Left = {})
    {
        QList<WoolLots::TLotBale> grid = WoolLots::LoadBales(301, 41, View, 71);
        // Only LotID changes, with 0 meaning no lot; everything else stays as LoadBales returned
        // it. The loop needs the reference, as a copy would leave the grid untouched.
        for (WoolLots::TLotBale &b : grid)
            b.LotID = Left.contains(b.Number) ? 0 : 71;
        return grid;
    }
};

TEST_F(WoolLotsTest, TheProposedLotNumberIsTheLargestNumericOnePlusOne)
{
    // Lots without a number count for nothing, so "A1" and "B" still propose "<new>", and "X9" is
    // passed over in the last case. 7 and 12 must compare as numbers: as text "7" would be the
    // larger and the proposal would be 8.
    const struct {
        QStringList Numbers;
        const char *Proposed;
    } cases[] = {{{}, "<new>"}, {{"A1", "B"}, "<new>"}, {{"7", "12"}, "13"}, {{"3", "X9", "2"}, "4"}};
    for (const auto &c : cases) {
        // The cases share shearing 302 and reuse the IDs from 500, so the lots of the previous
        // case have to go first. Shearing 302 also keeps them apart from lot 71.
        Exec(QStringLiteral("DELETE FROM LS_WoolLots WHERE ShearingID = 302"));
        int id = 500;
        for (const QString &n : c.Numbers)
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber) VALUES (%1, 1, "
                                "302, '%2')")
                     .arg(id++)
                     .arg(n));
        EXPECT_EQ(WoolLots::ProposedLotNumber(302), QLatin1String(c.Proposed)) << c.Numbers.join(u',').toStdString();
    }
    // The other unit's lot 40 of the same shearing does not count.
    EXPECT_EQ(WoolLots::ProposedLotNumber(301), QStringLiteral("8"));
}

TEST_F(WoolLotsTest, SavingALotAssignsItsBalesAndCreditsEachMobByTally)
{
    // Taken before the first save, so that the comparison at the end covers every save in this
    // test.
    const QStringList other = OtherUnit();
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll), WoolLots::vwAll, 4, 800);
    // Bale 1 has two rows, one per contribution, and both must take the lot. Bale 5 is of brand 42
    // and stays out.
    EXPECT_EQ(Table("SELECT BaleNumber, WoolBrandID, WoolLotID, WoolKey FROM LS_WoolBales WHERE ClientID = 1 ORDER BY "
                    "BaleNumber, WoolKey"),
              (QStringList{"1|41|71|5001", "1|41|71|5002", "2|41|71|5001", "3|41|71|5001", "4|41|71|5001",
                           "5|42|0|5002"}));
    EXPECT_EQ(Table("SELECT Bales, GWeight FROM LS_WoolLots WHERE WoolLotID = 71"), QStringList{"4|800"});
    // A gets 0.75 x 200 + 3 x 200, B 0.25 x 200; the view of the credited kilograms shows them beside the bales'.
    EXPECT_EQ(Table("SELECT WoolKey, GWeight FROM LS_MobWoolLots WHERE ClientID = 1 ORDER BY WoolKey"),
              (QStringList{"5001|750", "5002|50"}));
    // GWeight counts the full weight of each bale a contribution is in: 4 x 200 = 800 for 5001 and
    // 200 for 5002. OldGWeight is the credited share, and only that column adds up to the lot's
    // 800 kg.
    EXPECT_EQ(Table("SELECT WoolKey, OldGWeight, GWeight FROM LS_WoolWeights WHERE WoolLotID = 71 ORDER BY WoolKey"),
              (QStringList{"5001|750|800", "5002|50|200"}));
    // Saving again gives the same rows.
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll), WoolLots::vwAll, 4, 800);
    // The shares are replaced, not added to; adding would leave 1500 and 100 here.
    EXPECT_EQ(Table("SELECT WoolKey, GWeight FROM LS_MobWoolLots WHERE ClientID = 1 ORDER BY WoolKey"),
              (QStringList{"5001|750", "5002|50"}));

    // Unticking bale 4 in the all-bales view releases it with its brand; a lot of no bales credits nothing.
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll, {4}), WoolLots::vwAll, 3, 600);
    EXPECT_EQ(Table("SELECT WoolBrandID, WoolLotID FROM LS_WoolBales WHERE ClientID = 1 AND BaleNumber = 4"),
              QStringList{"41|0"});
    // Without bale 4, contribution 5001 gets 0.75 x 200 + 2 x 200 = 550. 5002 keeps its 50,
    // because that comes from bale 1 alone.
    EXPECT_EQ(Table("SELECT WoolKey, GWeight FROM LS_MobWoolLots WHERE ClientID = 1 ORDER BY WoolKey"),
              (QStringList{"5001|550", "5002|50"}));
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll, {1, 2, 3, 4}), WoolLots::vwAll, 0, 0);
    EXPECT_EQ(Table("SELECT Count(*) FROM LS_WoolBales WHERE WoolLotID = 71"), QStringList{"0"});
    EXPECT_EQ(Table("SELECT WoolKey FROM LS_MobWoolLots WHERE ClientID = 1"), QStringList());

    // From the unassigned view the ticked bales join and none is released; the totals are the bales held.
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll, {3, 4}), WoolLots::vwAll, 2, 400);
    // The lot holds bales 1 and 2 at this point, and neither is in the list passed, so a missing
    // bale must not be read as released in this view.
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwUnassigned, {4}), WoolLots::vwUnassigned, 1, 200);
    EXPECT_EQ(Table("SELECT DISTINCT BaleNumber FROM LS_WoolBales WHERE WoolLotID = 71 ORDER BY BaleNumber"),
              (QStringList{"1", "2", "3"}));
    // The call passed totals of 1 bale and 200 kg, but the lot stores 3 and 600, counted from
    // bales 1, 2 and 3.
    EXPECT_EQ(Table("SELECT Bales, GWeight FROM LS_WoolLots WHERE WoolLotID = 71"), QStringList{"3|600"});
    EXPECT_EQ(OtherUnit(), other);
}

TEST_F(WoolLotsTest, ABaleWhoseBrandIsGoneLosesItAndADeletedLotReleasesItsBales)
{
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll), WoolLots::vwAll, 4, 800);
    const QStringList other = OtherUnit();
    // Bale 2's brand is deleted: the lot's view shows it no longer, so saving releases it without a brand.
    Exec(QStringLiteral("UPDATE LS_WoolBales SET WoolBrandID = 44 WHERE BaleNumber = 2 AND ClientID = 1"));
    // Brand 44 has no row in LS_WoolList. Bale 2 still points at lot 71 but is missing from the
    // list loaded for brand 41, so the save has to find it by its lot.
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll), WoolLots::vwAll, 3, 600);
    EXPECT_EQ(Table("SELECT WoolBrandID, WoolLotID FROM LS_WoolBales WHERE ClientID = 1 AND BaleNumber = 2"),
              QStringList{"0|0"});
    WoolLots::DeleteLot(301, 71);
    EXPECT_EQ(Table("SELECT Count(*) FROM LS_WoolLots WHERE WoolLotID = 71"), QStringList{"0"});
    // Bales 1, 3 and 4 lose the lot but keep brand 41, which leaves them free for another lot of
    // that brand. Bale 2 was already released by the save before.
    EXPECT_EQ(Table("SELECT DISTINCT BaleNumber, WoolBrandID, WoolLotID FROM LS_WoolBales WHERE ClientID = 1 ORDER BY "
                    "BaleNumber"),
              (QStringList{"1|41|0", "2|0|0", "3|41|0", "4|41|0", "5|42|0"}));
    EXPECT_EQ(Table("SELECT Count(*) FROM LS_MobWoolLots WHERE WoolLotID = 71"), QStringList{"0"});
    EXPECT_EQ(OtherUnit(), other);
    // The lot is gone by now, and deleting it a second time is an error rather than a silent
    // no-op.
    EXPECT_THROW(WoolLots::DeleteLot(301, 71), Exception);
}

TEST_F(WoolLotsTest, AFaultAtTheMobSharesUndoesTheWholeSave)
{
    const QStringList before = Snapshot();
    // Only the share of contribution 5002 is refused, so the share of 5001 and the changes to
    // bales and totals may already have been written when the save fails.
    Raw(QStringLiteral("CREATE TRIGGER fail_share BEFORE INSERT ON LS_MobWoolLots WHEN NEW.WoolKey = 5002 BEGIN SELECT "
                       "RAISE(ABORT, 'injected'); END"));
    EXPECT_THROW(WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll), WoolLots::vwAll, 4, 800), std::exception);
    EXPECT_EQ(Snapshot(), before);
    // The re-save of every lot stops the same way.
    Exec(QStringLiteral("UPDATE LS_WoolBales SET WoolLotID = 71 WHERE ClientID = 1 AND BaleNumber = 1"));
    // A second snapshot is needed because bale 1 has just been put into lot 71. That bale holds
    // contribution 5002, so saving the lot again runs into the same trigger.
    const QStringList held = Snapshot();
    EXPECT_THROW(WoolLots::ResaveLots(301), std::exception);
    EXPECT_EQ(Snapshot(), held);
}

TEST_F(WoolLotsTest, TheShearingGetsOneSummaryRowWithItsShearingCosts)
{
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, ActivityID, ShearingID, TtlCst) VALUES (1, 1, 9, 301, "
                        "120.5)"));
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, ActivityID, ShearingID, TtlCst) VALUES (1, 2, 14, 301, "
                        "30)"));
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, ActivityID, ShearingID, TtlCst) VALUES (2, 3, 9, 301, "
                        "999)"));
    // True means that a row was made and false that one was there already; the query below has no
    // filter, so it also proves that there is only one.
    EXPECT_TRUE(WoolLots::EnsureWoolSummaryRecord(301));
    EXPECT_FALSE(WoolLots::EnsureWoolSummaryRecord(301));
    // The costs are 120.5 + 30 = 150.5 from client 1's two records; the 999 belongs to client 2. A
    // true comparison reads as -1 here, so that column says the row has a valid ID.
    EXPECT_EQ(Table("SELECT ClientID, ShearingID, IsSuperSummary, SummaryID > 0, SumShearing, SumFreight, SumOther FROM "
                    "LS_WoolSummaries"),
              QStringList{"1|301|False|-1|150.5|0|0"});
}

TEST_F(WoolLotsTest, TheLotsDialogShowsTheLotTogglesBalesByDragAndSaves)
{
    Exec(QStringLiteral("UPDATE LS_WoolBales SET WoolLotID = 71 WHERE ClientID = 1 AND BaleNumber = 1"));
    TScriptedShell quiet;
    TSetupLotsForm form(301);
    form.LoadLots(-1);
    // The mouse positions further down come from the grid's item rectangles, so the form is given
    // a size and shown first.
    form.resize(900, 600);
    form.show();
    EXPECT_EQ(form.lbLots->count(), 1);
    EXPECT_EQ(form.pnlBrand->text(), QStringLiteral(" AAA"));
    // One bale counted (the entered count 0 is not shown).
    EXPECT_EQ(form.pnlBales->text(), QStringLiteral(" 1"));
    EXPECT_EQ(form.rbView[1]->text(), QStringLiteral("Show All &Unassigned AAA Bales"));
    // Bales 1 to 4 make one row each, although bale 1 is stored as two; bale 5 is left out for its
    // brand. Grid row n is therefore bale n + 1.
    ASSERT_EQ(form.grdBales->rowCount(), 4);
    // The column shows the lot's number, 7, and not its ID, 71.
    EXPECT_EQ(form.grdBales->item(0, 3)->text(), QStringLiteral("7"));
    // A press on bale 2 and a drag down to bale 4 take all three; the totals follow.
    QWidget *view = form.grdBales->viewport();
    const QPoint from = form.grdBales->visualItemRect(form.grdBales->item(1, 0)).center();
    const QPoint to = form.grdBales->visualItemRect(form.grdBales->item(3, 0)).center();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // In a move event the button that caused it is none and the held one is given separately.
    // Without the left button there the grid could not tell a drag from plain hovering.
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    // Bale 1 was in the lot already and the drag adds bales 2 to 4, making 4 bales of 200 kg.
    EXPECT_EQ(form.pnlBales->text(), QStringLiteral(" 4"));
    EXPECT_EQ(form.pnlGreasy->text(), QStringLiteral(" 800.0"));
    EXPECT_TRUE(form.btnSave->isEnabled());
    // Changing the view asks first; No keeps the picks.
    {
        TScriptedShell shell;
        // 7 is the answer No and 6 is Yes, as in the Windows message box results.
        shell.MessageAnswers = {7};
        form.rbView[2]->click();
        // The click had already moved the radio buttons, so refusing has to set the first one
        // back.
        EXPECT_TRUE(form.rbView[0]->isChecked());
        EXPECT_TRUE(form.Modified);
        ASSERT_EQ(shell.Messages.size(), 1);
        EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Show Bales..."));
    }
    ASSERT_TRUE(form.SaveLotClick());
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(Table("SELECT WoolKey, GWeight FROM LS_MobWoolLots WHERE ClientID = 1 ORDER BY WoolKey"),
              (QStringList{"5001|750", "5002|50"}));
    // Another grab of bale 1 releases it again.
    QTest::mouseClick(view, Qt::LeftButton, {}, form.grdBales->visualItemRect(form.grdBales->item(0, 0)).center());
    EXPECT_EQ(form.pnlBales->text(), QStringLiteral(" 3"));
    EXPECT_TRUE(form.grdBales->item(0, 3)->text().isEmpty());
}

TEST_F(WoolLotsTest, TheLotDialogProposesANumberAsksAboutARepeatAndSavesTheLot)
{
    TScriptedShell shell;
    {
        Tls_NewLotForm form;
        // -1 asks for a new lot; the edit dialog below passes the ID of an existing one.
        form.Prepare(301, -1);
        // Lot 7 is the shearing's largest number (the other unit's 40 does not count); the first brand is chosen.
        EXPECT_EQ(form.edLotNumber->text(), QStringLiteral("8"));
        EXPECT_EQ(form.cbBrand->currentText(), QStringLiteral("AAA"));
        // The spaces must be trimmed before the number is compared and stored, or lot 7 would not
        // be recognised as a repeat.
        form.edLotNumber->setText(QStringLiteral(" 7 "));
        form.edGreasy->setText(QStringLiteral("12.5"));
        form.edType->setText(QStringLiteral("Merino"));
        form.cbBrand->setCurrentIndex(form.cbBrand->findText(QStringLiteral("BBB")));
        form.edBales->setValue(3);
        // Lot 7 exists: No writes nothing, Yes saves a second lot 7.
        shell.MessageAnswers = {7};
        EXPECT_FALSE(form.OKClick());
        ASSERT_EQ(shell.Messages.size(), 1);
        EXPECT_EQ(shell.Messages[0].Text,
                  QStringLiteral("Lot number: 7... has already been defined.\n\nDo you wish to proceed?"));
        EXPECT_EQ(Table("SELECT Count(*) FROM LS_WoolLots WHERE ClientID = 1"), QStringList{"1"});
        shell.MessageAnswers = {6};
        ASSERT_TRUE(form.OKClick());
        // The row is looked up by ID because two lots now carry the number 7. SchYld was not
        // entered and is stored as 100.
        EXPECT_EQ(Table("SELECT LotNumber, Buyerstype, WoolBrandID, GWeight, Bales, SchYld FROM LS_WoolLots WHERE "
                        "WoolLotID = " +
                        QString::number(form.Lot.WoolLotID).toLatin1()),
                  QStringList{"7|Merino|42|12.5|3|100"});
    }
    // Editing under the number it had asks nothing.
    shell.Messages.clear();
    Tls_NewLotForm edit;
    // Another lot 7 exists since the save above, yet keeping the number is not treated as a
    // repeat.
    edit.Prepare(301, 71);
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Edit Wool Lot"));
    EXPECT_EQ(edit.edLotNumber->text(), QStringLiteral("7"));
    ASSERT_TRUE(edit.OKClick());
    EXPECT_TRUE(shell.Messages.isEmpty());
    // Without brands the dialog says so.
    Exec(QStringLiteral("DELETE FROM LS_WoolList"));
    // The constructor itself gives the message, as Prepare is not called on this dialog.
    Tls_NewLotForm none;
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Wool Lot Maintenance..."));
    EXPECT_TRUE(shell.Messages[0].Text.startsWith(QStringLiteral("You have no Wool Brands defined.")));
}

TEST_F(WoolLotsTest, TheWoolBookShowsEachLotAgainstTheKilogramsCreditedToEachMob)
{
    LSEditRecs::SetLSLivestockWrite(true);
    const auto write = qScopeGuard([] { LSEditRecs::ClearLSLivestockWrite(); });
    WoolLots::SaveLot(301, 71, Assigned(WoolLots::vwAll), WoolLots::vwAll, 4, 800);
    // This is a reference to a value shared by the program. At -1 no shearing is selected, so the
    // refresh has to choose 301 itself, and the guard below resets it for later tests.
    WoolBook::CurrentShearingID() = -1;
    const auto reset = qScopeGuard([] { WoolBook::CurrentShearingID() = -1; });
    Tls_WoolView view;
    view.RefreshWoolBook();
    ASSERT_EQ(WoolBook::CurrentShearingID(), 301);
    ASSERT_GE(view.MobGrid->rowCount(), 8);
    QStringList lot;
    for (int c = 0; c < 5; ++c)
        lot << view.MobGrid->item(7, c)->text();
    EXPECT_EQ(lot, (QStringList{"AAA", "", "4.0", "800", "7"}));
    QStringList credited;
    // From column 5 on there is one column per contribution, with its key stored as user data in
    // the top row. An unset cell has no item, hence the check before its text is read.
    for (int c = 5; c < view.MobGrid->columnCount(); ++c)
        credited << view.MobGrid->item(0, c)->data(Qt::UserRole).toString() + QLatin1Char('=') +
                        (view.MobGrid->item(7, c) ? view.MobGrid->item(7, c)->text() : QString());
    // Sorting keeps the check independent of the order of the columns.
    credited.sort();
    EXPECT_EQ(credited, (QStringList{"5001=750.0", "5002=50.0"}));
    // Selecting the shearing made its summary row.
    EXPECT_EQ(Table("SELECT Count(*) FROM LS_WoolSummaries WHERE ShearingID = 301 AND ClientID = 1"), QStringList{"1"});
    EXPECT_TRUE(view.btnStep[3]->isEnabled());
}
