// The mob selection page on the trading kinds, through the livestock wizard: a transfer out of two mobs with the
// count held to a mob's head, a column filled down from its title, a line removed by a double click and the rest
// renumbered, the statistics rows and a stocking that a rebuild gives back; a failing write rolls the job back and
// keeps the wizard open; a client company's sale of part of a mob, ended on the page; an agistment out reached
// through the agistment page, its days and income from the arrival picker. On a cattle station, a sale of three
// mobs in two sale groups giving each mob the head it sold, and a group transfer through the mob page and the sale
// rows.
// With individual animal records: a purchase and a transfer in whose lines count the animals chosen in the animal
// selection dialog (new tags stored as animals; an edit dropping one; a failing row rolled back), an agistment
// return whose chosen animal comes home, and a cattle station's group transfer with its animal page.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LSAgistment.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/livestock/forms/LSProduceDialogs.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/base/Screens.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/base/Registry.h"
#include "vek/lspages/forms/AgistArrival.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "vek/lspages/forms/AgistmentIn.h"
#include "vek/lspages/forms/Purchase.h"
#include "vek/lspages/forms/SalesDetails.h"
#include <QTableWidget>
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/lswizard/AgistmentSelector.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"

#include <QHeaderView>
#include "lib/ovglob/MultiOutline.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>

// Fixture shared by the page tests below. It adds the operations the tested kinds need, turns on
// their option flags, registers the page factories and gives helpers that drive the mob selection
// grid through its data set. The flags and factories belong to the process and not to the test, so
// what SetUp turns on TearDown has to turn off again.
class TradingPages : public LSWizardRun {
protected:
    // The base SetUp comes first and the additions follow; derived fixtures keep the same order by
    // calling this SetUp before their own inserts.
    void SetUp() override
    {
        LSWizardRun::SetUp();
        // The ids come back as ActivityID in LS_MobStats: 1166 for transfers, 1168 for agistments
        // out, 1172 for agistments away. 1183 is the entry "Agistment", from which the tests reach
        // the other agistment kinds through the selector page. The names are the texts the tests
        // hand to Choose, so a renamed entry has to change in both places.
        for (const auto &[id, name] : QList<std::pair<int, const char *>>{
                 {1166, "Mob Transfers"}, {1168, "Agistment Out"}, {1172, "Agistment Away"}, {1183, "Agistment"}})
            Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (%1, 1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(name)));
        // TearDown puts these three flags to false whatever they were before, so nothing that runs
        // later may count on an earlier true.
        ProgramOptions::Flags().LSTransfers = true;
        ProgramOptions::Flags().LSAgistIn = true;
        ProgramOptions::Flags().LSAgistAway = true;
        LSPagesForms::Register();
    }
    // Undoes SetUp in the opposite order, with the base class last. Derived fixtures follow the
    // same pattern: first their own flags, hooks and pages, then this method.
    void TearDown() override
    {
        ProgramOptions::Flags().LSTransfers = false;
        ProgramOptions::Flags().LSAgistIn = false;
        ProgramOptions::Flags().LSAgistAway = false;
        // Numbers of the pages whose factories are taken out again. Fixtures for further kinds
        // remove their own page numbers in their TearDown, for example 111 for stock taken in and
        // 119 for the sale rows.
        for (int page : {101, 105, 112, 114, 122, 123, 125})
            LSWizard::UnregisterPageFactory(page);
        LSWizardRun::TearDown();
    }
    static std::function<void()> Choose(const char *Operation) { return LSPageSteps::Choose(Operation); }
    static TSelectTreatMobs *Riverbend() { return LSPageSteps::Riverbend(); }
    // Gives the position of the field's column in the grid, which serves both as the column of a
    // model index and as the section of the header. The result is -1 when no column shows the
    // field; the fill-down loop in TransferLines checks for that, while other callers pass the
    // result straight on.
    static int Column(TDBGrid *Grid, const char *Field)
    {
        for (int i = 0; i < Grid->ColumnCount(); ++i)
            if (Grid->ColumnField(i)->FieldName() == QLatin1String(Field))
                return i;
        return -1;
    }
    // Changes one field of the line at Row, counted from 0, as an edit in the grid would. Going
    // through Edit, SetValue and Post instead of an SQL update lets the page's own reactions run,
    // such as a count of 99 falling back to 50. The cursor stays on the line, so a caller can read
    // its fields right after.
    static void SetLine(TSelectTreatMobs *P, int Row, const char *Field, const QVariant &Value)
    {
        TovQuery *q = P->tbSel.get();
        q->First();
        q->MoveBy(Row);
        q->Edit();
        q->FieldByName(QLatin1String(Field))->SetValue(Value);
        q->Post();
    }
    // A new crossbred mob of the tag made on the mob dialog's new-mob page.
    static void MakeMob(TNewExistingMobFrm *D, const char *Tag)
    {
        // Switches the dialog to its new-mob page first, as the combos filled in below belong to
        // that page.
        D->SpeedButton2->click();
        // Qt sends activated when a user picks an entry, not when code calls setCurrentIndex, so
        // the signal is emitted by hand to make the dialog react. A text that is not in the combo
        // gives index -1 and leaves it without a choice.
        const auto choose = [](QComboBox *Combo, const char *Text) {
            Combo->setCurrentIndex(Combo->findText(QLatin1String(Text)));
            Q_EMIT Combo->activated(Combo->currentIndex());
        };
        choose(D->cbCategory, "Sheep");
        choose(D->cbSubCats, "Crossbred");
        choose(D->cbSex, "Male");
        choose(D->cbYearBorn, "Mixed");
        D->eTag->setText(QLatin1String(Tag));
        // A failing ASSERT_TRUE returns from this helper alone and leaves the dialog open. The
        // AddLine helpers cover that with a scope guard that rejects a dialog still visible, since
        // the test would otherwise hang in it.
        ASSERT_TRUE(D->Ok_Btn->isEnabled());
        D->Ok_Btn->click();
    }
    // Reads the page's work table, not the saved job. AutoID is the line number, so a line removed
    // without renumbering the rest would show as a gap, as in 1 and 3 in place of 1 and 2.
    static QStringList Lines()
    {
        return QueryRows(QStringLiteral("SELECT AutoID, MobID, Tally, Comments FROM lsMobSelections ORDER BY AutoID"),
                         true);
    }
    // One text per statistics row, its fields in the order of the SELECT and parted by '|'. In
    // "102|10|1166|-20|0|10|..." the ewes (102) leave the top paddock (10) with -20 under
    // Transfers and 10 under MiscCosts. Derived fixtures hide this method with a Stats of their
    // own for other activities and columns.
    static QStringList Stats()
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, ActivityID, Transfers, Agistments, MiscCosts, "
                                        "MiscIncome, TotVal, CostPerHead, SaleGroup, TotalDays FROM LS_MobStats WHERE "
                                        "ActivityID IN (1166, 1168) ORDER BY MobID, AutoID"));
    }
    // The rows a job's failed save must leave as they were: its statistics, stocking and moves.
    static QStringList JobRows()
    {
        QStringList all;
        // SELECT * takes the key columns in as well, so a row deleted and inserted again with the
        // same figures but a new key counts as a change. The order goes by the first three columns
        // by position, which keeps two snapshots of the same rows comparable.
        for (const char *table : {"LS_MobStats", "LS_StkdPdks", "LS_Moves"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)));
        return all;
    }
    // The wizard's Commit on page P while a trigger refuses the inserts into Table that meet When: the save ends in
    // one error trap from Routine and the wizard stays on P. Left then checks what the failed save left behind,
    // before the trigger goes again.
    template <class T>
    void CommitRefused(T *P, const char *Table, const char *When, const QString &Routine,
                       const std::function<void()> &Left)
    {
        // When is plain SQL and may count the rows already there: "count >= 1" lets the first row
        // in and refuses the second, so the save breaks with part of its work done. SQLite's
        // RAISE(ABORT) undoes just the refused statement and leaves the transaction open, so
        // bringing back the earlier state is up to the save itself.
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, "
                           "'injected fault'); END")
                .arg(QLatin1String(Table), QLatin1String(When)));
        // Emptied so that the check for one trap counts this Commit alone, not traps left by
        // earlier steps.
        Shell.Traps.clear();
        WizardForm->Commit->click();
        // The checks sit in a lambda called at once, because a failed ASSERT returns from the
        // innermost function. Here it leaves the lambda, and the DROP TRIGGER below still runs.
        [&] {
            ASSERT_EQ(Shell.Traps.size(), 1);
            EXPECT_EQ(Shell.Traps[0].Routine, Routine);
            EXPECT_EQ(Page<T>(), P);
            Left();
        }();
        // The trigger has to be gone before the caller goes on, since some callers press Commit a
        // second time and expect that save to succeed.
        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    }
    // Rams, ewes and wethers chosen for a transfer out; the ewes' count held to their 50, the comment filled down.
    static std::function<void()> TransferLines()
    {
        // The returned step ends with 20 ewes and 50 wethers on the page, 2.50 expenses a head and
        // shared costs of 35, but does not press Commit. The tests that use it add their own
        // Commit and build their expected rows on these figures, so a changed number here changes
        // theirs.
        return [] {
            TSelectTreatMobs *p = Riverbend();
            ASSERT_TRUE(p);
            // This kind works with the editable grid and its costs panel; the Selected list is
            // hidden for it.
            EXPECT_TRUE(p->grdSel->isVisible());
            EXPECT_FALSE(p->Selected->isVisible());
            EXPECT_TRUE(p->CostPanel->isVisible());
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobRams, PdkTop);
            p->SelectMob(MobWethers, PdkFlat);
            const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            ASSERT_EQ(w.Mobs.Count(), 3);
            ASSERT_EQ(p->tbSel->RecordCount(), 3);
            // A chosen mob starts with its whole head in the job: 3 mobs of 50 make 150.
            EXPECT_EQ(w.TotalTally, 150);
            // The page ends the wizard.
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            // The positions are looked up, as the job's list need not keep the order in which the
            // mobs were chosen. The same index serves for the list and for the lines of the work
            // table, because both run in the same order.
            const QList<int> order{w.Mobs.Objects(0)->MobID, w.Mobs.Objects(1)->MobID, w.Mobs.Objects(2)->MobID};
            const int ewes = order.indexOf(MobEwes), rams = order.indexOf(MobRams);
            // A count above the mob's head goes back to it; a count of 0 leaves the page incomplete.
            SetLine(p, ewes, "Tally", 99);
            EXPECT_EQ(p->tbSel->FieldByName(QStringLiteral("Tally"))->AsInteger(), 50);
            // A line of 0 head stays in the table and takes its 50 out of the total, leaving 50 +
            // 50 = 100, and it alone is enough to disable Commit.
            SetLine(p, ewes, "Tally", 0);
            EXPECT_EQ(w.TotalTally, 100);
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            SetLine(p, ewes, "Tally", 20);
            // The posted count has reached the mob object of the job as well as the work table,
            // and the total follows: 20 + 50 + 50 = 120.
            EXPECT_EQ(w.Mobs.Objects(ewes)->HeadInJob(), 20);
            EXPECT_EQ(w.TotalTally, 120);
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // The first line's comment and cost filled down by their titles' clicks.
            SetLine(p, 0, "Comments", QStringLiteral("to Smith's"));
            SetLine(p, 0, "CostPerHead", 2.5);
            // First is called before the click because the first line holds the values to be
            // copied down. Moving there again in the second round matters, as the fill of the
            // first column may leave the cursor elsewhere.
            for (const char *field : {"Comments", "CostPerHead"}) {
                const int c = Column(p->grdSel, field);
                ASSERT_GE(c, 0) << field;
                p->tbSel->First();
                // The header's signal is emitted directly, which spares working out a mouse
                // position inside the title.
                Q_EMIT p->grdSel->horizontalHeader()->sectionClicked(c);
            }
            // A read-only column is not filled down.
            p->tbSel->First();
            Q_EMIT p->grdSel->horizontalHeader()->sectionClicked(Column(p->grdSel, "MobCode"));
            // One count covers both filled columns and the codes: three lines have the comment,
            // the cost and a code that is still there after the click on the code's title. The
            // doubled quote is the SQL form of the apostrophe in the comment.
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM lsMobSelections WHERE Comments = 'to Smith''s' "
                                               "AND CostPerHead = 2.5 AND MobCode <> ''"),
                                true),
                      QStringList{QStringLiteral("3")});
            Shot(WizardForm, QStringLiteral("ls_transfer_out_mobs.png"));
            // The count and the destination are the cells to fill: yellow; read-only counts when only looking.
            const auto brush = [p](const char *Field) {
                // Calls the grid's colour handler directly for a cell of the first row. The brush
                // starts as white, so a white result means that the handler left the cell as it
                // was.
                TCellAttributes a;
                a.Brush = QColor(Qt::white);
                p->grdSel->OnCalcCellColors(p->grdSel, p->tbSel->FieldByName(QLatin1String(Field)), 0, false, a);
                return a.Brush;
            };
            EXPECT_EQ(brush("Tally"), QColor(Qt::yellow));
            EXPECT_EQ(brush("SupplierID"), QColor(Qt::yellow));
            EXPECT_EQ(brush("Comments"), QColor(Qt::white));
            // The visibility of this label is the page's view-only state: showing it changes the
            // colour of the counts here, and in the test of the finish rule it blocks finishing.
            // It is hidden again below, because the step has to leave a page that can be saved.
            p->stOnlyView->setVisible(true);
            EXPECT_NE(brush("Tally"), QColor(Qt::yellow));
            EXPECT_NE(brush("Tally"), QColor(Qt::white));
            p->stOnlyView->setVisible(false);
            // The Tools menu opens below its button.
            p->btnTools->click();
            // The click returns with the menu still open, so the menu does not block. It is hidden
            // before the mouse steps that follow, since an open popup takes the mouse in Qt.
            EXPECT_TRUE(p->ToolsMenu->isVisible());
            p->ToolsMenu->hide();
            // The rams' line removed by a double click: the others renumbered in the order of the chosen mobs.
            p->tbSel->First();
            p->tbSel->MoveBy(rams);
            // visualRect answers in coordinates of the viewport, so the mouse events go to the
            // viewport and not to the grid itself. The data cursor was moved to the same line just
            // before.
            const QRect cell = p->grdSel->visualRect(p->grdSel->model()->index(rams, Column(p->grdSel, "MobCode")));
            // A plain click comes before the double click, as it does with a real mouse, so the
            // cell is already the current one when the double click arrives.
            QTest::mouseClick(p->grdSel->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(p->grdSel->viewport(), Qt::LeftButton, {}, cell.center());
            ASSERT_EQ(w.Mobs.Count(), 2);
            // The expected lines are built from the order of the job's own list, numbered from 1
            // without a gap. If the ewes stand first, the first line is 1, 102, 20 head and the
            // filled-down comment; the wethers keep their full 50.
            QStringList expected;
            for (int i = 0; i < 2; ++i)
                expected << QStringLiteral("%1|%2|%3|to Smith's")
                                .arg(i + 1)
                                .arg(w.Mobs.Objects(i)->MobID)
                                .arg(w.Mobs.Objects(i)->MobID == MobEwes ? 20 : 50);
            EXPECT_EQ(Lines(), expected);
            EXPECT_EQ(w.TotalTally, 70);
            // 35 is a handy sum for the 70 head now left: it makes 0.50 a head, so 10 for the 20
            // ewes and 25 for the 50 wethers.
            p->edMiscCosts->setText(QStringLiteral("35"));
        };
    }
};

// The saved value is the head times the expenses plus the share of the costs, and the stored cost
// a head is that value divided by the head again. Ewes: 20 x 2.50 + 10 = 60, or 3 a head. Wethers:
// 50 x 2.50 + 25 = 150, also 3 a head.
TEST_F(TradingPages, ATransferOutOfTwoMobsIsSavedPerLineAndRebuildsToTheSameStocking)
{
    ASSERT_TRUE(Run({Choose("Mob Transfers"), TransferLines(), [] { WizardForm->Commit->click(); }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Misc costs of 35 shared by head (20 and 50 of 70); 2.50 a head.
    EXPECT_EQ(Stats(), (QStringList{QStringLiteral("102|10|1166|-20|0|10|-|60|3|E|0"),
                                    QStringLiteral("103|11|1166|-50|0|25|-|150|3|E|0")}));
    // The rams keep their 50, as their line was removed before the save. The ewes are down to 50 -
    // 20 = 30. The wethers went out whole, and the condition on Tally leaves them out of the
    // result.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND PdkID > 0 "
                                       "AND Tally > 0 ORDER BY MobID")),
              (QStringList{QStringLiteral("101|10|50"), QStringLiteral("102|10|30")}));
    ExpectRebuildKeepsStocking();
}

// "Transferred To" lists the livestock contacts of the register, as the contacts screen keeps them (an agent kept
// under no business unit too), current ones for a new job; the one picked in the cell is the line's.
TEST_F(TradingPages, TheTransferredToListHoldsTheLivestockContactsAndThePickIsStored)
{
    // Each row tests one reason to be listed or not; -1 is true. 81 is an agent under business
    // unit 0, 82 a carrier, 83 a client that is no longer current, 84 staff alone and 85 a current
    // client. 81, 82 and 85 are expected in the list.
    for (const char *row : {"81, 0, 'Elders O''Brien', -1, 0, 0, -1, 0, 0", "82, 1, 'Carter Haul', -1, 0, 0, 0, -1, 0",
                            "83, 1, 'Old Buyer', 0, 0, -1, 0, 0, 0", "84, 1, 'Sue Staff', -1, 0, 0, 0, 0, -1",
                            "85, 1, 'Bob Buyer', -1, 0, -1, 0, 0, 0"})
        Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent, Is_Vendor, Is_Client, "
                            "Is_Agent, Is_Carrier, Is_Staff) VALUES (%1)")
                 .arg(QLatin1String(row)));
    ASSERT_TRUE(Run({Choose("Mob Transfers"), [this] {
                         TSelectTreatMobs *p = Riverbend();
                         ASSERT_TRUE(p);
                         p->SelectMob(MobEwes, PdkTop);
                         TDBGrid *grid = p->grdSel;
                         // The offered texts are compared as a whole, so their order counts too:
                         // an empty entry first, for no choice, then the names sorted.
                         QStringList offered;
                         for (const TDBGrid::TPickItem &i : grid->PickList(QStringLiteral("SupplierID")))
                             offered << i.Text;
                         EXPECT_EQ(offered, (QStringList{QString(), QStringLiteral("Bob Buyer"),
                                                         QStringLiteral("Carter Haul"),
                                                         QStringLiteral("Elders O'Brien")}));
                         // The cell's list opened by its edit key; the agent picked with the keys.
                         WizardForm->activateWindow();
                         // Keys and focusWidget depend on the window being active. Without the
                         // wait focusWidget could still be null when the cell's editor is looked
                         // for.
                         ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
                         const QModelIndex cell = grid->model()->index(0, Column(grid, "SupplierID"));
                         // A column scrolled out of view has its rectangle outside the viewport,
                         // and the click below would miss the cell.
                         grid->scrollTo(cell);
                         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
                         QTest::keyClick(grid, Qt::Key_F2);
                         // The editor has no name to look it up by, so it is taken as the widget
                         // that holds the focus after F2; the cast gives null if that is not a
                         // combo box.
                         auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
                         ASSERT_TRUE(combo);
                         // The list may open a moment after the key, so its visibility is waited
                         // for before keys are sent to it.
                         ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }));
                         // Steps down until the wanted entry is current. The second condition ends
                         // the loop on the last entry if the name is missing; the wrong pick then
                         // shows in the stored SupplierID.
                         while (combo->view()->currentIndex().data().toString() != QStringLiteral("Elders O'Brien") &&
                                combo->view()->currentIndex().row() < combo->count() - 1)
                             QTest::keyClick(combo->view(), Qt::Key_Down);
                         QTest::keyClick(combo->view(), Qt::Key_Return);
                         // Lets pending events run after Return, so that the pick has reached the
                         // line before Commit saves it.
                         QApplication::processEvents();
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // What is stored is the key of the contact, 81, not the text shown in the cell.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, SupplierID FROM LS_MobStats WHERE ActivityID = 1166")),
              QStringList{QStringLiteral("%1|81").arg(MobEwes)});
}

// The sale kind normally goes on to the sale rows. With the client-company switch on it ends on
// the mob page, which the test of the finish rule also expects for kind 25.
TEST_F(TradingPages, AClientCompanySaleOfPartOfAMobEndsOnThePageAndMovesTheHeadOut)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // The switch outlives the test, so a scope guard puts it back on the way out, also when an
    // ASSERT ends the test early.
    const auto restore = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false); });
    ASSERT_TRUE(Run({Choose("Sales"), [] {
                         TSelectTreatMobs *p = Riverbend();
                         ASSERT_TRUE(p);
                         // The mode offers no "All" category for a sale: the page opens on the first, the cattle,
                         // and lists the sheep once they are chosen.
                         QComboBox *category = p->MobChoice.Category;
                         EXPECT_EQ(category->findText(QStringLiteral("All")), -1);
                         EXPECT_EQ(category->currentText(), QStringLiteral("Cattle"));
                         // With the cattle listed, the ewes are not among the mobs offered and
                         // choosing them does nothing; the job's list stays empty. The same call
                         // succeeds once the sheep are shown.
                         p->SelectMob(MobEwes, PdkTop);
                         EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 0);
                         category->setCurrentIndex(category->findText(QStringLiteral("Sheep")));
                         // setCurrentIndex alone does not send activated, so the signal is emitted
                         // to make the page list the mobs of the new category.
                         Q_EMIT category->activated(category->currentIndex());
                         p->SelectMob(MobEwes, PdkTop);
                         ASSERT_EQ(p->tbSel->RecordCount(), 1);
                         // The estimated weight, hidden outside cattle-station mode, is not asked for.
                         SetLine(p, 0, "Tally", 20);
                         EXPECT_EQ(LSJobServices::LSWizardData().TotalTally, 20);
                         // A client company's sale has nothing to maintain here.
                         p->btnTools->click();
                         EXPECT_FALSE(p->ToolsMenu->isVisible());
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         EXPECT_FALSE(WizardForm->Next->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The head sold is stored as a positive 20 under Sales with Transfers left at 0, unlike a
    // transfer out, whose 20 head are stored as -20 under Transfers.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Sales, Transfers, TotVal, CostPerHead, AveWeight FROM "
                                       "LS_MobStats WHERE ActivityID = 1160")),
              QStringList{QStringLiteral("102|10|20|0|-|0|0")});
    // 20 of the 50 ewes left the top.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND PdkID > 0 "
                                       "AND Tally > 0 ORDER BY MobID")),
              (QStringList{QStringLiteral("101|10|50"), QStringLiteral("102|10|30"), QStringLiteral("103|11|50")}));
    ExpectRebuildKeepsStocking();
}

// The save breaks between its first and its second statistics row. The first row must go again,
// the lines on the page must stay, and a second Commit on the same page must then save the job
// once.
TEST_F(TradingPages, AFailingSecondLineRollsTheTransferBackAndKeepsTheWizardOpen)
{
    // Taken before the wizard starts, as the state the failed save has to return to.
    const QStringList stocking = Stocking();
    const bool saved = Run({Choose("Mob Transfers"), TransferLines(), [this, stocking] {
                                // The count of rows for 1166 is 0 for the first insert and 1 for
                                // the second, so the second is refused with the first already
                                // written.
                                Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobStats WHEN "
                                                   "(SELECT Count(*) FROM LS_MobStats WHERE ActivityID = 1166) >= 1 "
                                                   "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
                                Shell.Traps.clear();
                                auto *p = Page<TSelectTreatMobs>();
                                WizardForm->Commit->click();
                                ASSERT_EQ(Shell.Traps.size(), 1);
                                // The start of the routine's name is left open and the end alone
                                // is compared, which is why this test does its checks itself
                                // instead of using CommitRefused.
                                EXPECT_TRUE(Shell.Traps[0].Routine.endsWith(QStringLiteral(" - WizardPanelPost()")))
                                    << Shell.Traps[0].Routine.toStdString();
                                EXPECT_EQ(Page<TSelectTreatMobs>(), p);
                                EXPECT_EQ(Stats(), QStringList());
                                EXPECT_EQ(Stocking(), stocking);
                                // Both lines are still in the work table after the failure; the
                                // retry below depends on them, as nothing is typed in again.
                                EXPECT_EQ(Lines().size(), 2);
                                Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    // Two rows, one per line: the failed attempt has left none behind that would make it three.
    EXPECT_EQ(Stats().size(), 2);
}

// Follows the income from the arrival row to the saved job. The arrival is on day 6 and the job on
// day 20, which gives 14 days; 10 head at 7 a week for two weeks bring 10 x 7 x 14 / 7 = 140.
TEST_F(TradingPages, AnAgistmentOutTakesItsDaysAndIncomeFromTheArrivalChosen)
{
    // The wethers came in on agistment on the 6th at 7.00 a head a week.
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = True WHERE MobID = %1").arg(MobWethers));
    // The arrival that the agistment out is set against: 50 head as a positive number under
    // Agistments and 7 under CostPerHead. Group and Comments matter too, as the arrival picker
    // builds its text from them.
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, MobID, PdkID, [Group], Comments, TheDate, "
                        "Agistments, SaleGroup, CostPerHead) VALUES (1, 8001, 0, %1, %2, 'Wethers', 'from Jones', %3, "
                        "50, 'I', 7)")
             .arg(MobWethers)
             .arg(PdkFlat)
             .arg(double(Day(6))));
    ASSERT_TRUE(Run({Choose("Agistment"),
                     [] {
                         auto *s = Page<TfmAgistmentSelector>();
                         ASSERT_TRUE(s);
                         ASSERT_TRUE(s->rbAgistmentOut->isEnabled());
                         s->rbAgistmentOut->click();
                         WizardForm->Next->click();
                     },
                     [] {
                         TSelectTreatMobs *p = Riverbend();
                         ASSERT_TRUE(p);
                         // The costs box is captioned as income for this kind, and the 5 typed
                         // into it later is stored under MiscIncome, not under MiscCosts.
                         EXPECT_EQ(p->lblCosts->text(), QStringLiteral("Miscellaneous Inc&ome"));
                         // Only the stock on agistment is listed.
                         p->SelectMob(MobEwes, PdkTop);
                         EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 0);
                         p->SelectMob(MobWethers, PdkFlat);
                         ASSERT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
                         SetLine(p, 0, "Tally", 10);
                         // The handler is set up before DaysInDialog is called, because that call
                         // opens the dialog and the handler has to answer it while it is shown.
                         WhenShown<TAgistArrivalForm>([](TAgistArrivalForm *d) {
                             ASSERT_EQ(d->lbAgistIn->count(), 1);
                             EXPECT_TRUE(d->lbAgistIn->item(0)->text().startsWith(
                                 QStringLiteral("Wethers from Jones Arrived : ")));
                             Shot(d, QStringLiteral("ls_agist_arrival.png"));
                             d->lbAgistIn->setCurrentRow(0);
                             d->btOK()->click();
                         });
                         // The dialog works for the current line, so the cursor is put on it
                         // first.
                         p->tbSel->First();
                         p->DaysInDialog();
                         EXPECT_EQ(p->tbSel->FieldByName(QStringLiteral("TotalDays"))->AsInteger(), 14);
                         EXPECT_DOUBLE_EQ(p->tbSel->FieldByName(QStringLiteral("CostPerHead"))->AsFloat(), 7);
                         EXPECT_DOUBLE_EQ(p->tbSel->FieldByName(QStringLiteral("TotalCost"))->AsFloat(), 140);
                         // The extra 5 is added to the 140: the row is saved with a value of 145
                         // and 145 / 10 = 14.5 a head.
                         p->edMiscCosts->setText(QStringLiteral("5"));
                         Shot(WizardForm, QStringLiteral("ls_agistment_out_mobs.png"));
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Stats(), QStringList{QStringLiteral("103|11|1168|0|-10|0|5|145|14.5|I|14")});
    // 10 of the 50 left the flat.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID = %1 AND PdkID = %2")
                            .arg(MobWethers)
                            .arg(PdkFlat)),
              QStringList{QStringLiteral("40")});
}

// Two edits of the same saved transfer. One changes the expenses and has to rewrite the rows; the
// other changes nothing and has to leave the rows with their old keys.
TEST_F(TradingPages, AnEditedTransferLoadsItsLinesRewritesAChangeAndWritesNothingUnchanged)
{
    ASSERT_TRUE(Run({Choose("Mob Transfers"), TransferLines(), [] { WizardForm->Commit->click(); }}));
    // Opens the saved job from a diary record and runs the steps on it; the result says whether
    // the edit was saved. 32 is the kind that goes with activity 1166, as 25 goes with 1160, 26
    // with 1161 and 28 with 1156 in the other tests.
    const auto edit = [this](std::vector<std::function<void()>> Steps) {
        return RunWizardSteps(Steps, [] {
            // The record is read anew for each call, since the edit before it may have replaced
            // the job's rows. The query stays alive until EditLSDiaryEntry has returned.
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1166"),
                dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 32);
        });
    };
    // The two lines come back with their head and their expenses a head (the shared costs taken off).
    ASSERT_TRUE(edit({[] { WizardForm->Next->click(); },
                      [] {
                          // The edit opens on the page before this one, so the first step just
                          // presses Next.
                          auto *p = Page<TSelectTreatMobs>();
                          ASSERT_TRUE(p);
                          const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                          ASSERT_TRUE(w.IsEdit);
                          EXPECT_EQ(w.TotalTally, 70);
                          EXPECT_EQ(p->edMiscCosts->text(), QStringLiteral("35.00"));
                          // The stored cost a head was 3 with the shared costs in it. Loading
                          // takes the share off again: 3 - 10/20 = 2.5 for the ewes and 3 - 25/50
                          // = 2.5 for the wethers. Without that each edit would add the costs once
                          // more.
                          EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, CostPerHead FROM lsMobSelections "
                                                             "ORDER BY MobID"),
                                              true),
                                    (QStringList{QStringLiteral("102|20|2.5"), QStringLiteral("103|50|2.5")}));
                          SetLine(p, 0, "CostPerHead", 4);
                          SetLine(p, 1, "CostPerHead", 4);
                          WizardForm->Commit->click();
                      }}));
    // Ewes: 20 x 4 + 10 = 90, or 4.5 a head. Wethers: 50 x 4 + 25 = 225, also 4.5 a head. There
    // are still two rows, so the old ones were replaced and not added to.
    EXPECT_EQ(Stats(), (QStringList{QStringLiteral("102|10|1166|-20|0|10|-|90|4.5|E|0"),
                                    QStringLiteral("103|11|1166|-50|0|25|-|225|4.5|E|0")}));
    ExpectRebuildKeepsStocking();
    // A rewritten row gets a new AutoID, so an unchanged list of keys shows that the second edit
    // wrote no row again.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats ORDER BY AutoID"));
    // An edit without a change reports false, the same result as a wizard that was not saved,
    // although Commit was pressed.
    EXPECT_FALSE(edit({[] { WizardForm->Next->click(); },
                       [] {
                           ASSERT_TRUE(Page<TSelectTreatMobs>());
                           // Set to 0 so that the 1 checked at the end must have been put there
                           // after this point.
                           LSJobServices::LSWizardData().EntryRowCount = 0;
                           WizardForm->Commit->click();
                       }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats ORDER BY AutoID")), keys);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 1);
}

TEST_F(TradingPages, WhetherThePageMayFinishFollowsItsKindTheModeTheCountsAndViewOnly)
{
    // A row holds the kind, the client-company switch, the head in the job, the view-only state
    // and the expected answer. Kind 25 shows the pattern: with 10 head it may finish when the
    // switch is on and not when it is off, and with 0 head it may not finish even with the switch
    // on.
    const struct {
        int RecsID;
        bool ClientCompany;
        int Count;
        bool ViewOnly, CanFinish;
    } cases[] = {
        {23, false, 10, false, false}, {31, false, 10, false, false}, {35, false, 10, false, false},
        {32, false, 10, false, true},  {32, false, 0, false, false},  {32, false, 10, true, false},
        {28, false, 10, false, true},  {37, false, 10, false, true},  {25, false, 10, false, false},
        {25, true, 10, false, true},   {38, true, 10, false, true},   {38, false, 10, false, false},
        {25, true, 0, false, false},
    };
    for (const auto &c : cases) {
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, c.ClientCompany);
        // The page is built without a wizard around it. The kind is set before FillWorkTable,
        // since the lines and the finish rule depend on it.
        TSelectTreatMobs page;
        page.RecsID = c.RecsID;
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        // The job's list is shared by the whole process and still holds the mob of the case
        // before; left there, it would be added to the total.
        w.Mobs.Clear();
        auto mob = std::make_unique<TMobObj>();
        mob->MobID = MobEwes;
        mob->MobCode = QStringLiteral("E1");
        mob->PdkID = PdkTop;
        mob->Tally = 50;
        // The head that goes with the job is put in OriginalTally, while Tally is the mob's 50.
        // The total checked below is the former, 10 or 0.
        mob->OriginalTally = c.Count;
        // The list takes over the object; mob is empty after the move and must not be used again.
        w.Mobs.Add(QStringLiteral("E110"), std::move(mob));
        page.FillWorkTable();
        page.stOnlyView->setVisible(c.ViewOnly);
        // Starts as the opposite of the expected answer, so a handler that leaves the value alone
        // fails the case.
        bool canFinish = !c.CanFinish;
        page.ovWizardPanel1->OnCanFinish(nullptr, canFinish);
        EXPECT_EQ(canFinish, c.CanFinish) << c.RecsID << " " << c.ClientCompany << " " << c.Count << " " << c.ViewOnly;
        EXPECT_EQ(w.TotalTally, c.Count) << c.RecsID;
    }
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
    // Leaves no mob in the shared list for the tests that follow.
    LSJobServices::LSWizardData().Mobs.Clear();
}

// An agistment away moves stock between two paddocks, so one line of the page becomes two
// statistics rows: 20 ewes out of the top and 20 into the new paddock. The costs of 12 lie on the
// row that leaves, and the other row has 0.
TEST_F(TradingPages, AnAgistmentAwayGoesIntoANewAgistmentPaddockAndRebuildsToTheSameStocking)
{
    ASSERT_TRUE(Run({Choose("Agistment"),
                     [] {
                         auto *s = Page<TfmAgistmentSelector>();
                         ASSERT_TRUE(s);
                         ASSERT_TRUE(s->rbAgistmentAway->isEnabled());
                         s->rbAgistmentAway->click();
                         WizardForm->Next->click();
                     },
                     [] {
                         TSelectTreatMobs *p = Riverbend();
                         ASSERT_TRUE(p);
                         EXPECT_TRUE(WizardForm->windowTitle().startsWith(QStringLiteral("Agistment Away for ")))
                             << WizardForm->windowTitle().toStdString();
                         EXPECT_FALSE(p->MaintainCustomers->isVisible());
                         p->SelectMob(MobEwes, PdkTop);
                         ASSERT_EQ(p->tbSel->RecordCount(), 1);
                         SetLine(p, 0, "Tally", 20);
                         // Without a destination paddock the page is not complete.
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         // The handler has to be ready before the menu action opens the input box.
                         // The name has an apostrophe and double quotes in it, so it breaks any
                         // SQL on its way that does not quote it properly.
                         WhenShown<QInputDialog>([](QInputDialog *d) {
                             d->setTextValue(QStringLiteral("O'Hara's \"Creek\""));
                             d->accept();
                         });
                         p->NewAgistmentPaddockClick();
                         // For this kind the SupplierID column holds the destination paddock, not
                         // a contact. The list has the empty entry and the paddock just made, and
                         // its value is the key written to the line below.
                         const QList<TDBGrid::TPickItem> items = p->grdSel->PickList(QStringLiteral("SupplierID"));
                         ASSERT_EQ(items.size(), 2);
                         EXPECT_EQ(items[0].Text, QString());
                         EXPECT_EQ(items[1].Text, QStringLiteral("O'Hara's \"Creek\""));
                         SetLine(p, 0, "SupplierID", items[1].Value);
                         p->edMiscCosts->setText(QStringLiteral("12"));
                         // The destination was all that was missing: the same page refused Commit
                         // before it was set.
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The new paddock is found through its farm, -10. If there were none, value(0) would give an
    // empty text and the comparisons below would fail.
    const QString dest = QueryRows(QStringLiteral("SELECT PdkID FROM PdkStats WHERE FarmID = -10")).value(0);
    // The ewes' row out of the top and the row of the head coming into the agistment paddock.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, SupplierID, Agistments, MiscCosts, TotVal, SaleGroup, "
                                       "NewMobID FROM LS_MobStats WHERE ActivityID = 1172 ORDER BY AutoID")),
              (QStringList{QStringLiteral("102|10|%1|-20|12|12|E|102").arg(dest),
                           QStringLiteral("102|%1|10|20|0|0|I|102").arg(dest)}));
    // The ewes now stand in two places: 50 - 20 = 30 in the top and 20 in the agistment paddock.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID = %1 AND "
                                       "Tally > 0 ORDER BY PdkID")
                            .arg(MobEwes)),
              (QStringList{QStringLiteral("10|30"), dest + QStringLiteral("|20")}));
    ExpectRebuildKeepsStocking();

    // The ewes away are offered to come home: OK only once the mob (not its paddock) is chosen.
    LSJobServices::LSWizardData().SetSequence(-1);
    WhenShown<TAgistArrivalForm>([](TAgistArrivalForm *d) {
        // Closed whatever is found, so that the test never waits for a user.
        const auto close = qScopeGuard([d] { d->btOK()->isEnabled() ? d->btOK()->click() : d->btCancel()->click(); });
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select an Agisted Away mob..."));
        EXPECT_TRUE(d->cbCategory->isEnabled());
        // Two entries for one mob away: the paddock as item 1 and the mob below it as item 2.
        // Items count from 1 here.
        ASSERT_EQ(d->moAgisted->ItemCount(), 2) << d->cbCategory->count();
        // SetSelectedItem is followed by OutlineClick in both places, as the state of OK is
        // checked right after and has to follow the selection.
        d->moAgisted->SetSelectedItem(1);
        d->OutlineClick();
        EXPECT_FALSE(d->btOK()->isEnabled());
        d->moAgisted->SetSelectedItem(2);
        d->OutlineClick();
        EXPECT_TRUE(d->btOK()->isEnabled());
        Shot(d, QStringLiteral("ls_agisted_away_picker.png"));
    });
    std::unique_ptr<TMobObj> mob;
    // On OK the call returns true and hands over a new mob object through its first argument.
    ASSERT_TRUE(AgistArrival::SelectAgistedAwayMob(mob, QString(), false, Day(25)));
    ASSERT_TRUE(mob);
    EXPECT_EQ(mob->MobID, MobEwes);
    EXPECT_EQ(QString::number(mob->PdkID), dest);
    // The object holds the 20 head that are away, not the 30 that stayed in the top; its paddock
    // is the agistment paddock.
    EXPECT_EQ(mob->HeadStanding(), 20);
}

// A cattle station's agistment away and its stock advice notice, made through the notice button (the dialog's
// place taken by CreateSANForJob).
class StationAgistmentAway : public TradingPages {
protected:
    // A fixed job number, so that the notice made by the hook can be found again in QV_san.
    static constexpr int kJob = 880001;
    // Key of the station's agistment paddock; SetUp fills it through an out argument and AwayLines
    // writes it into both lines.
    int Dest = 0;
    // The modes with which the page called the notice hook, in order. One entry means that it was
    // called once.
    QList<int> Modes;
    void SetUp() override
    {
        TradingPages::SetUp();
        ProgramOptions::Flags().CattleStation = true;
        // The agistment farm has to exist before a paddock is made on it. These are ASSERTs
        // because a fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(LSAgistment::MakeAgistmentFarm());
        ASSERT_TRUE(LSAgistment::MakeAgistmentPdkUsingQuvoStation(QStringLiteral("Station Creek"), Dest, false, -1));
        // Stands in for the notice dialog: it notes the mode it was called with and makes the
        // notice at once, without a window to answer. It keeps a pointer to this fixture, so
        // TearDown has to clear the entry before the fixture goes.
        Registry::Entry<LSJobServices::TShowSANForJob>() = [this](int JobNo, int Mode, TDateTime TheDate) {
            Modes << Mode;
            int display = 0;
            LSJobServices::CreateSANForJob(JobNo, 7, QString(), TheDate, display, QString(), 0);
        };
    }
    void TearDown() override
    {
        // The hook refers to this object, and a call after the test would reach a fixture that no
        // longer exists.
        Registry::Entry<LSJobServices::TShowSANForJob>() = nullptr;
        ProgramOptions::Flags().CattleStation = false;
        TradingPages::TearDown();
    }
    static std::function<void()> AwayPage()
    {
        return [] {
            auto *s = Page<TfmAgistmentSelector>();
            ASSERT_TRUE(s);
            s->rbAgistmentAway->click();
            WizardForm->Next->click();
        };
    }
    // The ewes and the rams to the station's paddock; the job numbered as the notice dialog would.
    std::function<void()> AwayLines()
    {
        return [this] {
            // The number is set before the notice is made, as both the hook and Notices go by it.
            LSJobServices::LSWizardData().JobNo = kJob;
            TSelectTreatMobs *p = Riverbend();
            ASSERT_TRUE(p);
            // A cattle station chooses its mobs category by category.
            QComboBox *category = p->MobChoice.Category;
            category->setCurrentIndex(category->findText(QStringLiteral("Sheep")));
            Q_EMIT category->activated(category->currentIndex());
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobRams, PdkTop);
            ASSERT_EQ(p->tbSel->RecordCount(), 2);
            // Both lines need a destination, since one without it keeps the page from finishing.
            // Only the first line's count is lowered: the 20 ewes stand there, and the rams in the
            // second line keep their 50.
            SetLine(p, 0, "SupplierID", Dest);
            SetLine(p, 1, "SupplierID", Dest);
            SetLine(p, 0, "Tally", 20);
        };
    }
    // Counts the notices of the fixed job number: 1 after the button, 0 after going back or
    // cancelling.
    static int Notices()
    {
        return QueryRows(QStringLiteral("SELECT COUNT(*) FROM QV_san WHERE JobNo = %1").arg(kJob)).value(0).toInt();
    }
};

// The notice's life over one wizard run: made by the button, dropped by Previous, made again by
// F9, refused by Commit while it names no herd, and kept once the job is saved. The steps choose
// the kind and the lines a second time because the first round ends with Previous.
TEST_F(StationAgistmentAway, TheNoticeIsMadeByItsButtonDeletedGoingBackNeedsAHerdAndGetsTheFirstLinesHerds)
{
    const QString word = LSSettings::ShortSANWord();
    QList<int> firstMobs;
    ASSERT_TRUE(Run({Choose("Agistment"), AwayPage(), AwayLines(),
                     [this, word] {
                         TSelectTreatMobs *p = Page<TSelectTreatMobs>();
                         ASSERT_TRUE(p);
                         EXPECT_TRUE(p->btnSAN->isVisible());
                         EXPECT_EQ(p->btnSAN->text(), QStringLiteral("&%1 Details (F9)").arg(word));
                         EXPECT_TRUE(p->NewBreed->isVisible());
                         // Without its notice the job cannot be saved.
                         EXPECT_TRUE(p->lblSANNote->isVisible());
                         EXPECT_EQ(p->lblSANNote->text(), QStringLiteral("%1 details not yet entered...").arg(word));
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         p->btnSAN->click();
                         // The list has to be exactly one 7, so a click that called the hook twice
                         // would fail here too.
                         EXPECT_EQ(Modes, QList<int>{7});
                         EXPECT_EQ(Notices(), 1);
                         EXPECT_FALSE(p->lblSANNote->isVisible());
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         Shot(WizardForm, QStringLiteral("ls_station_agistment_away.png"));
                         // Going back from a new job drops the notice made for it.
                         WizardForm->Previous->click();
                         EXPECT_EQ(Notices(), 0);
                     },
                     Choose("Agistment"), AwayPage(), AwayLines(),
                     [this, word, &firstMobs] {
                         TSelectTreatMobs *p = Page<TSelectTreatMobs>();
                         ASSERT_TRUE(p);
                         EXPECT_TRUE(p->lblSANNote->isVisible());
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         // F9 does what the button does.
                         p->SANDetails->trigger();
                         EXPECT_EQ(Notices(), 1);
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         // The notice names no herd yet: the message, and the page stays.
                         Shell.Messages.clear();
                         // Commit is enabled at this point, so the missing herd is found when the
                         // button is pressed. It gives a message and no error trap, and no row is
                         // written.
                         WizardForm->Commit->click();
                         ASSERT_EQ(Shell.Messages.size(), 1);
                         EXPECT_EQ(Shell.Messages[0].Text,
                                   QStringLiteral("Please specify a Herd name in the %1 details form before continuing.")
                                       .arg(word));
                         EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
                         EXPECT_EQ(Page<TSelectTreatMobs>(), p);
                         EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_MobStats WHERE ActivityID = 1172")),
                                   QStringList{QStringLiteral("0")});
                         // Fills in by SQL what the user would enter in the notice. With it the
                         // second Commit gets past the herd check.
                         Exec(QStringLiteral("UPDATE QV_san SET ConsignedToID = 5 WHERE JobNo = %1").arg(kJob));
                         const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                         // The mobs are kept in the order of the lines, since the wizard's data
                         // cannot be counted on after the wizard has closed. The second one is
                         // needed later to give it its category back.
                         for (int i = 0; i < w.Mobs.Count(); ++i)
                             firstMobs << w.Mobs.Objects(i)->MobID;
                         // The second line's mob counted as cattle now: the herds are the first line's alone.
                         Exec(QStringLiteral("UPDATE LS_MobsList SET CatID = %1 WHERE MobID = %2")
                                  .arg(CatCattle)
                                  .arg(w.Mobs.Objects(1)->MobID));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_EQ(firstMobs.size(), 2);
    // Saved, the notice stays after the wizard closes; its herds are the first line's, once.
    EXPECT_EQ(Notices(), 1);
    const QString herd = QString::number(CatSheep);
    // Both herds are the sheep's category although the second line's mob counted as cattle during
    // the save, so the first line alone decides. The 5 entered by the test is still there.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HerdIDFrom, HerdIDTo, ConsignedToID FROM QV_san WHERE JobNo = %1")
                            .arg(kJob)),
              QStringList{herd + QLatin1Char('|') + herd + QStringLiteral("|5")});
    // The leaving rows carry the notice's number, the arriving rows none.
    const QString san = QueryRows(QStringLiteral("SELECT DisplaySANID FROM QV_san WHERE JobNo = %1").arg(kJob)).value(0);
    // Two mobs make four rows. Sorted by Agistments they are -50 and -20 leaving with the notice's
    // number, then 20 and 50 arriving with 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Agistments, SANID FROM LS_MobStats WHERE JobNo = %1 ORDER BY "
                                       "Agistments, MobID")
                            .arg(kJob)),
              (QStringList{QStringLiteral("101|-50|") + san, QStringLiteral("102|-20|") + san,
                           QStringLiteral("102|20|0"), QStringLiteral("101|50|0")}));
    // The second mob a sheep again, as it was stocked.
    Exec(QStringLiteral("UPDATE LS_MobsList SET CatID = %1 WHERE MobID = %2").arg(CatSheep).arg(firstMobs[1]));
    ExpectRebuildKeepsStocking();
}

// A save marks the notice as one to keep. When the save fails that mark has to go again, or Cancel
// would leave a notice in QV_san for a job that does not exist.
TEST_F(StationAgistmentAway, AFailedSaveForgetsTheNoticeWasKeptSoCancelDeletesIt)
{
    // Sent away to another business unit of the client (the caption says so).
    const auto internalAway = [] {
        Page<TfmAgistmentSelector>()->rbAgistmentAway->click();
        // Set between the choice and Next, so that the page finds it when it opens; its title
        // depends on it.
        LSJobServices::LSWizardData().IsInternalAgistment = true;
        WizardForm->Next->click();
    };
    ASSERT_FALSE(Run({Choose("Agistment"), internalAway, AwayLines(), [this] {
                          TSelectTreatMobs *p = Page<TSelectTreatMobs>();
                          ASSERT_TRUE(p);
                          EXPECT_TRUE(WizardForm->windowTitle().startsWith(QStringLiteral("Internal Agistment Away for ")))
                              << WizardForm->windowTitle().toStdString();
                          EXPECT_FALSE(p->NewAgistmentPaddock->isVisible());
                          p->btnSAN->click();
                          // Without a herd in the notice, Commit would stop at the message and not
                          // come as far as the refused insert.
                          Exec(QStringLiteral("UPDATE QV_san SET ConsignedToID = 5 WHERE JobNo = %1").arg(kJob));
                          // Two rows get in and the third is refused. A line of this kind writes
                          // two rows, so the job is half written when the save breaks.
                          Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobStats WHEN "
                                             "(SELECT Count(*) FROM LS_MobStats WHERE ActivityID = 1172) >= 2 "
                                             "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
                          WizardForm->Commit->click();
                          EXPECT_EQ(Page<TSelectTreatMobs>(), p);
                          // The failed save itself leaves the notice alone, because the page stays
                          // open and the user may try again. Cancel is what removes it.
                          EXPECT_EQ(Notices(), 1);
                          Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                          WizardForm->Cancel->click();
                      }}));
    // Neither the notice nor any of the rows that were let through before the failure is left.
    EXPECT_EQ(Notices(), 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_MobStats WHERE ActivityID = 1172")),
              QStringList{QStringLiteral("0")});
}

TEST_F(StationAgistmentAway, TheToolsAddABreedReturnToTheLineLeftAndRefillTheDestinations)
{
    QVariantList listsAsked;
    // Takes the place of the lists screen: it keeps the arguments and adds a breed, as a user
    // might do there. The page must then read its breeds again to show it.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowLSProduceConfig"), [this, &listsAsked](const QVariantList &Args) {
        listsAsked << Args;
        Exec(QStringLiteral("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (7701, 1, 'Angus')"));
        return QVariant();
    });
    // Takes the place of the paddock list: it adds a second agistment paddock and returns whether
    // that worked.
    Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = [](int) {
        int pdk = 0;
        return LSAgistment::MakeAgistmentPdkUsingQuvoStation(QStringLiteral("North Block"), pdk, false, -1);
    };
    // The guard is declared after listsAsked and so runs before that list is destroyed; the
    // screen's lambda holds a reference to it.
    const auto restore = qScopeGuard([] {
        ScafoldCommands::RegisterScreen(QStringLiteral("ShowLSProduceConfig"), {});
        Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = nullptr;
    });
    // The texts of a column's pick list in the order in which the grid offers them.
    const auto texts = [](TSelectTreatMobs *P, const char *Field) {
        QStringList out;
        for (const TDBGrid::TPickItem &i : P->grdSel->PickList(QLatin1String(Field)))
            out << i.Text;
        return out;
    };
    Run({Choose("Agistment"), AwayPage(), AwayLines(), [&] {
             TSelectTreatMobs *p = Page<TSelectTreatMobs>();
             ASSERT_TRUE(p);
             // The station's items; this kind maintains no contacts.
             EXPECT_FALSE(p->MaintainCustomers->isVisible());
             for (QAction *a : {p->NewBreed, p->MaintainBreeds, p->NewAgistmentPaddock, p->MaintainAgistmentPaddocks})
                 EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
             EXPECT_EQ(texts(p, "BreedID"), QStringList{QString()});
             // NewBreedClick opens the name dialog, so the answer to it is prepared first.
             InNextModal<TNewClassForm>([](TNewClassForm *d) {
                 d->edtClassName->setText(QStringLiteral("Brahman"));
                 d->btOK()->click();
             });
             p->NewBreedClick();
             EXPECT_EQ(texts(p, "BreedID"), (QStringList{QString(), QStringLiteral("Brahman")}));
             // From the second line to the breeds list and back to the second line.
             p->tbSel->First();
             p->tbSel->Next();
             // AutoID is the line number, here 2. The cursor is left on the second line on
             // purpose: a page that refilled its data and stayed on the first would go unnoticed
             // if the test began there.
             const int line = p->tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger();
             ASSERT_EQ(line, 2);
             p->MaintainBreedsClick();
             // The screen was asked for once, with the single argument 2.
             EXPECT_EQ(listsAsked, QVariantList{2});
             EXPECT_EQ(p->tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger(), line);
             // Both additions are in the list in sorted order, the one from the name dialog and
             // the one made behind the lists screen.
             EXPECT_EQ(texts(p, "BreedID"), (QStringList{QString(), QStringLiteral("Angus"), QStringLiteral("Brahman")}));
             // The destinations now show the paddock added by the hook next to the one made in
             // SetUp.
             p->MaintainAgistmentPaddocksClick();
             EXPECT_EQ(texts(p, "SupplierID"),
                       (QStringList{QString(), QStringLiteral("North Block"), QStringLiteral("Station Creek")}));
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Other owners' stock taken in on agistment: page 111 through the agistment page.
class AgistmentInPage : public TradingPages {
protected:
    void SetUp() override
    {
        TradingPages::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1156, 1, 'Agistment In')"));
    }
    void TearDown() override
    {
        // This kind's page is taken out here; the base TearDown then does the rest.
        LSWizard::UnregisterPageFactory(111);
        TradingPages::TearDown();
    }
    // A line: a new crossbred mob of the tag made in the mob dialog, its head and income a head a week.
    static void AddLine(TAgistmentInFrm *P, const char *Tag, int Head, double Income)
    {
        // The line is appended first because MobCodeDialog writes the mob into the line being
        // edited. It is still open when the dialog has closed, so head and income go into the same
        // line before Post.
        P->NewRecs->Append();
        InNextModal<TNewExistingMobFrm>([Tag](TNewExistingMobFrm *d) {
            // Closed whatever happens, so that the test never waits for a user.
            const auto close = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            MakeMob(d, Tag);
        });
        P->MobCodeDialog();
        P->NewRecs->FieldByName(QStringLiteral("Tally"))->SetAsInteger(Head);
        P->NewRecs->FieldByName(QStringLiteral("CostPerHead"))->SetAsFloat(Income);
        P->NewRecs->Post();
    }
    // Sorted by head, so the line of 10 comes before the line of 30 whatever keys the rows have.
    static QStringList Stats()
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Agistments, TotVal, CostPerHead, SaleGroup, MiscIncome "
                                        "FROM LS_MobStats WHERE ActivityID = 1156 ORDER BY Agistments"));
    }
    // The head standing in the yards, which are paddock -1. value() gives 0 for a missing mob, so
    // the query stays valid even if the list is short.
    QStringList Yards(const QList<int> &Mobs)
    {
        return QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND PdkID = -1 AND "
                                        "MobID IN (%1, %2) ORDER BY MobID, Tally")
                             .arg(Mobs.value(0))
                             .arg(Mobs.value(1)));
    }
};

// A first save and then two edits of the same job. The stock has to be in the yards once after
// each of them, and the edit without a change has to keep the row keys.
TEST_F(AgistmentInPage, TwoMobsTakenInAreStockedInTheYardsAndAnEditRewritesThemOnce)
{
    QList<int> mobs;
    ASSERT_TRUE(Run({Choose("Agistment"),
                     [] {
                         auto *s = Page<TfmAgistmentSelector>();
                         ASSERT_TRUE(s);
                         ASSERT_TRUE(s->rbAgistmentIn->isEnabled());
                         s->rbAgistmentIn->click();
                         WizardForm->Next->click();
                     },
                     [this, &mobs] {
                         auto *p = Page<TAgistmentInFrm>();
                         ASSERT_TRUE(p) << Shell.TrapTexts().join(u'\n').toStdString();
                         // A page without lines cannot finish; two complete lines change that.
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         AddLine(p, "AG", 10, 5);
                         AddLine(p, "BG", 30, 3);
                         // Collects the keys of the new mobs for the later queries. The loop ends
                         // with the cursor on the last line, the one with 30 head, and the edits
                         // below work on that line.
                         for (p->NewRecs->First(); !p->NewRecs->Eof(); p->NewRecs->Next())
                             mobs << p->NewRecs->FieldByName(QStringLiteral("MobID"))->AsInteger();
                         ASSERT_EQ(mobs.size(), 2);
                         EXPECT_NE(mobs[0], mobs[1]);
                         EXPECT_GT(mobs[0], 0);
                         // 40 head bringing 140.00 a week: 3.50 a head on average.
                         EXPECT_EQ(p->lblTotal->text(),
                                   SysUtils::Format(QStringLiteral("Total Agistments In: %d head at %m per head per "
                                                                   "week (Avg.) "),
                                                    {40, 3.5}));
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         // A negative head count is stored as none, and a line without head cannot finish.
                         p->NewRecs->Edit();
                         // The field corrects the value as soon as it is set, before Post: -4
                         // reads back as 0. The posted 0 then blocks Commit until the 30 is put
                         // back.
                         p->NewRecs->FieldByName(QStringLiteral("Tally"))->SetAsInteger(-4);
                         EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("Tally"))->AsInteger(), 0);
                         p->NewRecs->Post();
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         p->NewRecs->Edit();
                         p->NewRecs->FieldByName(QStringLiteral("Tally"))->SetAsInteger(30);
                         p->NewRecs->Post();
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         Shot(WizardForm, QStringLiteral("ls_agistment_in.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_EQ(mobs.size(), 2);
    // The value of a row is head times income: 10 x 5 = 50 and 30 x 3 = 90. The stock goes to the
    // yards, -1, with group I.
    EXPECT_EQ(Stats(), (QStringList{QStringLiteral("%1|-1|10|50|5|I|0").arg(mobs[0]),
                                    QStringLiteral("%1|-1|30|90|3|I|0").arg(mobs[1])}));
    const QStringList yards = Yards(mobs);
    ExpectRebuildKeepsStocking();

    // Opens the saved job as kind 28, which belongs to activity 1156. The diary record is read
    // anew for each of the two edits.
    const auto edit = [this](std::vector<std::function<void()>> Steps) {
        return RunWizardSteps(Steps, [] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1156"),
                dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 28);
        });
    };
    // The income of the first line changed: the job is written again, its head in the yards once.
    ASSERT_TRUE(edit({[] { WizardForm->Next->click(); },
                      [] {
                          auto *p = Page<TAgistmentInFrm>();
                          ASSERT_TRUE(p);
                          ASSERT_EQ(p->NewRecs->RecordCount(), 2);
                          // The total is there as soon as the lines are loaded, 10 + 30, before
                          // anything is changed.
                          EXPECT_EQ(p->TotalHead, 40);
                          p->NewRecs->First();
                          p->NewRecs->Edit();
                          p->NewRecs->FieldByName(QStringLiteral("CostPerHead"))->SetAsFloat(6);
                          p->NewRecs->Post();
                          WizardForm->Commit->click();
                      }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Stats(), (QStringList{QStringLiteral("%1|-1|10|60|6|I|0").arg(mobs[0]),
                                    QStringLiteral("%1|-1|30|90|3|I|0").arg(mobs[1])}));
    // The rewrite has to take the old head out before it puts the new in; if it did not, the yards
    // would hold 20 and 60 in place of 10 and 30.
    EXPECT_EQ(Yards(mobs), yards);
    ExpectRebuildKeepsStocking();
    // Unchanged, an edit writes nothing.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats ORDER BY AutoID"));
    EXPECT_FALSE(edit({[] { WizardForm->Next->click(); },
                       [] {
                           ASSERT_TRUE(Page<TAgistmentInFrm>());
                           WizardForm->Commit->click();
                       }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats ORDER BY AutoID")), keys);
    EXPECT_EQ(Yards(mobs), yards);
}

// Here the failing save is an edit, so the rows already saved are at stake: the job is deleted and
// written again within one save, and a failure in between has to bring back the old rows with
// their old keys.
TEST_F(AgistmentInPage, AnEditedJobWhoseSaveFailsHalfWayIsLeftAsItWasAndTheWizardStaysOpen)
{
    ASSERT_TRUE(Run({Choose("Agistment"),
                     [] {
                         Page<TfmAgistmentSelector>()->rbAgistmentIn->click();
                         WizardForm->Next->click();
                     },
                     [] {
                         auto *p = Page<TAgistmentInFrm>();
                         ASSERT_TRUE(p);
                         AddLine(p, "AG", 10, 5);
                         AddLine(p, "BG", 30, 3);
                         WizardForm->Commit->click();
                     }}));
    // Snapshot of the first save, keys included.
    const QStringList before = JobRows();
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1156"),
        dbUtil::ooReRaise);
    // False is expected, since the edit ends with Cancel after the refused save.
    const bool saved = RunWizardSteps(
        {[] { WizardForm->Next->click(); },
         [this, &before] {
             auto *p = Page<TAgistmentInFrm>();
             ASSERT_TRUE(p);
             p->NewRecs->First();
             p->NewRecs->Edit();
             p->NewRecs->FieldByName(QStringLiteral("CostPerHead"))->SetAsFloat(6);
             p->NewRecs->Post();
             // The second line's row refused, after the job was deleted and the first line written again.
             CommitRefused(p, "LS_MobStats", "(SELECT Count(*) FROM LS_MobStats WHERE ActivityID = 1156) >= 1",
                           QStringLiteral("Error occurred in Agistment In PanelPost, please report"), [p, &before] {
                               // The price of 6 was posted on the page but does not show in the
                               // tables, and the deletion of the old job is undone as well.
                               EXPECT_EQ(JobRows(), before);
                               EXPECT_EQ(p->NewRecs->RecordCount(), 2);
                           });
             WizardForm->Cancel->click();
         }},
        [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 28); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(JobRows(), before);
}

// Stock coming onto the farm on the purchases page: purchases (page 107), transfers in (113) and agistment returns
// (124, through the agistment page).
class PurchasePages : public TradingPages {
protected:
    void SetUp() override
    {
        TradingPages::SetUp();
        // 1161, 1165 and 1173 are the activities under which Stats(int) later looks for the rows.
        // The first two names are given to Choose; the return is reached through the agistment
        // page.
        for (const auto &[id, name] : QList<std::pair<int, const char *>>{{1161, "Livestock Purchases"},
                                                                          {1165, "Stock Transfers In"},
                                                                          {1173, "Agistments Return"}})
            Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (%1, 1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(name)));
        ProgramOptions::Flags().LSTransfersIn = true;
        // Paddocks in use.
        Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = -1"));
        // The number is stored in lower case with blanks around it. The page copies it as it is
        // and the saved row holds it trimmed and in capitals, so both steps can be told apart.
        Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent, Is_Vendor, "
                            "NationalLivestockNumber) VALUES (71, 1, 'Smith''s Stud', -1, -1, ' nsw123 ')"));
    }
    void TearDown() override
    {
        ProgramOptions::Flags().LSTransfersIn = false;
        for (int page : {107, 113, 124})
            LSWizard::UnregisterPageFactory(page);
        TradingPages::TearDown();
    }
    // The counterpart of SetLine for the purchase page: it edits the line at Row, counted from 0,
    // and posts it, so that the page's calculations and its finish rule run.
    static void SetRow(TPurchaseFrm *P, int Row, const char *Field, const QVariant &Value)
    {
        TovQuery *q = P->NewRecs.get();
        q->First();
        q->MoveBy(Row);
        q->Edit();
        q->FieldByName(QLatin1String(Field))->SetValue(Value);
        q->Post();
    }
    // A line of the mob made in the mob dialog (a crossbred of the tag) or, with Mob, of that existing mob.
    static void AddLine(TPurchaseFrm *P, const char *Tag, int Mob = 0)
    {
        // A line is appended before the dialog opens, as MobCodeDialog fills in the mob of the
        // current line.
        P->NewRecs->Append();
        InNextModal<TNewExistingMobFrm>([Tag, Mob](TNewExistingMobFrm *d) {
            const auto close = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            if (Mob) {
                // ListMobs runs parallel to the rows of the list box, so the index of the mob is
                // also its row. Entries without a mob object are skipped.
                for (size_t i = 0; i < d->ListMobs.size(); ++i)
                    if (d->ListMobs[i] && d->ListMobs[i]->MobID == Mob)
                        d->MobListBox->item(int(i))->setSelected(true);
                // Called directly so that the state of OK matches the selection made by code.
                d->UpdateOK();
                ASSERT_TRUE(d->Ok_Btn->isEnabled());
                d->Ok_Btn->click();
                return;
            }
            MakeMob(d, Tag);
        });
        P->MobCodeDialog();
    }
    static std::function<void()> AwayChosen()
    {
        return [] {
            Page<TfmAgistmentSelector>()->rbAgistmentAway->click();
            WizardForm->Next->click();
        };
    }
    // 20 ewes of the top to a new agistment paddock, Far Hills, with the expenses given; then Finish, or Next to the
    // animal page.
    static std::function<void()> EwesAwayToFarHills(const char *MiscCosts, bool ThenAnimals)
    {
        // MiscCosts is kept as a pointer and read when the step runs, later than the call, so the
        // argument has to be a literal or something that lives as long.
        return [MiscCosts, ThenAnimals] {
            TSelectTreatMobs *p = Riverbend();
            ASSERT_TRUE(p);
            p->SelectMob(MobEwes, PdkTop);
            SetLine(p, 0, "Tally", 20);
            WhenShown<QInputDialog>([](QInputDialog *d) {
                d->setTextValue(QStringLiteral("Far Hills"));
                d->accept();
            });
            p->NewAgistmentPaddockClick();
            // Entry 0 of the list is the empty one, so value(1) is the paddock just made.
            SetLine(p, 0, "SupplierID", p->grdSel->PickList(QStringLiteral("SupplierID")).value(1).Value);
            p->edMiscCosts->setText(QLatin1String(MiscCosts));
            (ThenAnimals ? WizardForm->Next : WizardForm->Commit)->click();
        };
    }
    // Takes the activity as an argument because purchases, transfers in and returns share the
    // columns and differ in which of Purchases, Transfers and Agistments holds the head.
    static QStringList Stats(int Operation)
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Purchases, Transfers, Agistments, MiscCosts, TotVal, "
                                        "CostPerHead, NationalLivestockNumber, SaleGroup, NewMobID, SupplierID FROM "
                                        "LS_MobStats WHERE ActivityID = %1 ORDER BY AutoID")
                             .arg(Operation));
    }
    // The purchase of the Part's example: 6 head at 100 of a new mob into the top, 4 wethers at 50 into the flat
    // from Smith's, miscellaneous costs of 20.
    static std::function<void()> PurchaseLines(int &NewMob)
    {
        // NewMob is a reference filled while the step runs. The caller's variable has to outlive
        // the wizard run, and it is 0 until then, so expected texts with the mob in them are built
        // after Run.
        return [&NewMob] {
            auto *p = Page<TPurchaseFrm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("Tally"))->DisplayLabel(), QStringLiteral("Number~Purchased"));
            EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("SupplierID"))->DisplayLabel(),
                      QStringLiteral("Purchased From"));
            // The days belong to agistment returns, where the same page shows this column.
            EXPECT_FALSE(p->NewRecs->FieldByName(QStringLiteral("TotalDays"))->Visible());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            AddLine(p, "PB");
            ASSERT_EQ(p->NewRecs->RecordCount(), 1);
            NewMob = p->NewRecs->FieldByName(QStringLiteral("MobID"))->AsInteger();
            // A key above that of the steers shows that the dialog made a new mob and did not take
            // one that was already there.
            ASSERT_GT(NewMob, MobSteers);
            // The destinations are the livestock paddocks by name and farm, then the yards.
            const QList<TDBGrid::TPickItem> paddocks = p->Selections->PickList(QStringLiteral("PdkID"));
            ASSERT_EQ(paddocks.size(), 5);
            EXPECT_EQ(paddocks.value(4).Text, QStringLiteral("Yards"));
            EXPECT_EQ(paddocks.value(4).Value.toInt(), -1);
            EXPECT_EQ(paddocks.value(2).Text, QStringLiteral("Flat : Riverbend"));
            EXPECT_EQ(paddocks.value(2).Value.toInt(), PdkFlat);
            SetRow(p, 0, "PdkID", PdkTop);
            SetRow(p, 0, "Tally", 6);
            SetRow(p, 0, "CostPerHead", 100);
            SetRow(p, 0, "Comments", QStringLiteral("Bought in"));
            SetRow(p, 0, "AvgWeight", 42.5);
            // 6 head at 100. The total is worked out by the page, as the test sets just the head
            // and the price.
            EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("TotalCost"))->AsFloat(), 600);
            // A new line carries the last posted line's details, and one without a mob is dropped silently.
            p->NewRecs->Append();
            // Comments, price and weight are carried over from the last line; mob, paddock and
            // head start empty, with -1, -1 and 0. The values are compared as texts, so that a
            // difference between whole and decimal number types does not matter.
            for (const auto &[field, value] : QList<std::pair<const char *, QVariant>>{
                     {"Comments", QStringLiteral("Bought in")}, {"CostPerHead", 100.0}, {"AvgWeight", 42.5},
                     {"MobID", -1}, {"PdkID", -1}, {"Tally", 0}})
                EXPECT_EQ(p->NewRecs->FieldByName(QLatin1String(field))->Value().toString(), value.toString())
                    << field;
            // Setting a count makes the new line a changed one, so that Post has something to
            // store. Without a mob it ends in EAbort, the exception that shows no message, and one
            // line is left.
            p->NewRecs->FieldByName(QStringLiteral("Tally"))->SetAsInteger(5);
            EXPECT_THROW(p->NewRecs->Post(), EAbort);
            EXPECT_EQ(p->NewRecs->RecordCount(), 1);
            // The tag is empty because it is not used when an existing mob is given.
            AddLine(p, "", MobWethers);
            ASSERT_EQ(p->NewRecs->RecordCount(), 2);
            SetRow(p, 1, "PdkID", PdkFlat);
            // The head the wethers have in the flat before the job.
            EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("CurrentMobTally"))->AsInteger(), 50);
            SetRow(p, 1, "Tally", 4);
            SetRow(p, 1, "CostPerHead", 50);
            // The vendor brings its PIC.
            SetRow(p, 1, "SupplierID", 71);
            // The number comes with the supplier exactly as it is stored, blanks and lower case
            // included.
            EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("NationalLivestockNumber"))->AsString(),
                      QStringLiteral(" nsw123 "));
            // 10 head costing 800: 80.00 a head.
            EXPECT_EQ(p->lblTotal->text(),
                      SysUtils::Format(QStringLiteral("%d at %s"),
                                       {10, SysUtils::Format(QStringLiteral("%s per Head"),
                                                             {SysUtils::Format(QStringLiteral("%m"), {80.0})})}) +
                          QLatin1Char(' '));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            // The 20 is shared over 10 head, 2 each: 12 for the new mob's 6 and 8 for the 4
            // wethers.
            p->edMiscCosts->setText(QStringLiteral("20"));
            Shot(WizardForm, QStringLiteral("ls_purchases.png"));
        };
    }
};

// By hand: "+" shows the new line, and its Mob Code button makes a mob for it in the mob dialog.
TEST_F(PurchasePages, TheNewLineShowsAndItsMobButtonMakesAMobForIt)
{
    // Stays 0 if the step ends early, and the check after the run then fails.
    int mob = 0;
    // Nothing is finished: the wizard is cancelled when the step is done.
    Run({Choose("Livestock Purchases"), [&mob] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         QTest::mouseClick(p->DBNavigator1->Button(TPickNavigator::nbInsert), Qt::LeftButton);
                         TDBGrid *grid = p->Selections;
                         // The new line is in the grid while it is still being entered, before any
                         // Post; the asterisk in the row header marks it.
                         ASSERT_EQ(grid->model()->rowCount(), 1);
                         EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
                         const QModelIndex cell = grid->model()->index(0, Column(grid, "MobCode"));
                         grid->scrollTo(cell);
                         const QRect at = grid->visualRect(cell);
                         InNextModal<TNewExistingMobFrm>([](TNewExistingMobFrm *d) { MakeMob(d, "PB"); });
                         // The cell's button is at its right edge, so the click goes 3 pixels in
                         // from there. The dialog it opens is answered by the handler set up just
                         // before.
                         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(at.right() - 3, at.center().y()));
                         mob = p->NewRecs->FieldByName(QStringLiteral("MobID"))->AsInteger();
                         EXPECT_FALSE(p->NewRecs->FieldByName(QStringLiteral("MobCode"))->AsString().isEmpty());
                         // The mob went into the line that was open; no second line was added for
                         // it.
                         EXPECT_EQ(grid->model()->rowCount(), 1);
                     }});
    EXPECT_GT(mob, MobSteers);
}

// A new purchase line, before a destination is chosen, goes to the yards (-1): its cell says so, as the paddock
// names read it, never "-1".
TEST_F(PurchasePages, ANewLineShowsTheYardsAsItsDestinationNotAKey)
{
    Run({Choose("Livestock Purchases"), [] {
             auto *p = Page<TPurchaseFrm>();
             ASSERT_TRUE(p);
             QTest::mouseClick(p->DBNavigator1->Button(TPickNavigator::nbInsert), Qt::LeftButton);
             TDBGrid *grid = p->Selections;
             // The field itself holds the -1, and the cell's text below is what has to turn it
             // into a name.
             ASSERT_EQ(p->NewRecs->FieldByName(QStringLiteral("PdkID"))->AsInteger(), -1);
             const QModelIndex cell = grid->model()->index(0, Column(grid, "PdkID"));
             EXPECT_EQ(grid->CellText(cell), QStringLiteral("Yards"));
         }});
}

// A number the purchase grid refuses: the note, then the cell keeps the focus with what was typed, so the next
// keys correct it instead of landing in the weight beside it.
TEST_F(PurchasePages, ARefusedNumberKeepsTheFocusInItsCell)
{
    Run({Choose("Livestock Purchases"), [this] {
             auto *p = Page<TPurchaseFrm>();
             ASSERT_TRUE(p);
             QTest::mouseClick(p->DBNavigator1->Button(TPickNavigator::nbInsert), Qt::LeftButton);
             TDBGrid *grid = p->Selections;
             const QModelIndex code = grid->model()->index(0, Column(grid, "MobCode"));
             grid->scrollTo(code);
             const QRect at = grid->visualRect(code);
             InNextModal<TNewExistingMobFrm>([](TNewExistingMobFrm *d) { MakeMob(d, "PB"); });
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(at.right() - 3, at.center().y()));
             ASSERT_GT(p->NewRecs->FieldByName(QStringLiteral("MobID"))->AsInteger(), 0);
             // The mob dialog has taken the activation away, and keys would not reach the grid
             // until the wizard has it back.
             WizardForm->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             const QModelIndex tally = grid->model()->index(0, Column(grid, "Tally"));
             grid->scrollTo(tally);
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(tally).center());
             ASSERT_EQ(grid->currentIndex(), tally);
             // Each key to whatever holds the focus as it is pressed.
             const auto type = [](const QString &Text) {
                 // The focus is asked for again with each character, because the first key opens
                 // the cell's editor and the next ones belong to that editor.
                 for (const QChar c : Text) {
                     QWidget *target = QApplication::focusWidget();
                     ASSERT_TRUE(target);
                     QTest::keyClicks(target, QString(c));
                 }
             };
             type(QStringLiteral("abc"));
             QStringList notes;
             // Prepared before Tab, since leaving the cell is what brings up the note. The texts
             // are collected so that a second note would be noticed as well.
             WhenShown<QMessageBox>([&notes](QMessageBox *Box) {
                 notes << Box->text();
                 QTest::keyClick(Box, Qt::Key_Return);
             });
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QApplication::processEvents();
             ASSERT_EQ(notes.size(), 1);
             EXPECT_TRUE(notes[0].contains(QStringLiteral("'abc'"))) << notes[0].toStdString();
             EXPECT_EQ(grid->currentIndex(), tally) << "the focus stays in the refused cell";
             // The note gone, the window is the active one again.
             WizardForm->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             // The focus is in a line edit inside the grid, which means that the refused cell is
             // still being edited, and the text typed is still there.
             auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
             ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << "its editor still open";
             EXPECT_EQ(editor->text(), QStringLiteral("abc"));
             // Selects the old text, so that the 6 replaces "abc" and does not end up behind it.
             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
             type(QStringLiteral("6"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             // Tab has moved on to the weight, and the 41 goes there. Had the focus jumped too
             // early, the 6 would have landed in the weight.
             type(QStringLiteral("41"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QApplication::processEvents();
             EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("Tally"))->AsInteger(), 6);
             EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("AvgWeight"))->AsFloat(), 41);
             // Still one: the corrected number passed without a further note.
             EXPECT_EQ(notes.size(), 1);
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The saved price a head includes the share of the costs: (6 x 100 + 12) / 6 = 102 and (4 x 50 +
// 8) / 4 = 52. Three edits follow: a changed price, no change, and a price changed without the
// right to write.
TEST_F(PurchasePages, APurchaseSharesItsCostsByHeadStocksTheDestinationsAndAnEditRewritesIt)
{
    int mob = 0;
    ASSERT_TRUE(Run({Choose("Livestock Purchases"), PurchaseLines(mob), [] { WizardForm->Commit->click(); }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Misc costs 12 and 8 (6 and 4 of 10 head); TotVal 612 and 208; the PIC trimmed and upper-cased; no sale group
    // (the lines have none).
    EXPECT_EQ(Stats(1161), (QStringList{QStringLiteral("%1|10|6|0|0|12|612|102||-|0|0").arg(mob),
                                        QStringLiteral("103|11|4|0|0|8|208|52|NSW123|-|0|71")}));
    // The 4 bought wethers join the 50 in the flat and make 54; the new mob's 6 stand in the top.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID IN "
                                       "(%1, 103) AND Tally > 0 ORDER BY MobID, PdkID")
                            .arg(mob)),
              (QStringList{QStringLiteral("103|11|54"), QStringLiteral("%1|10|6").arg(mob)}));
    ExpectRebuildKeepsStocking();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LA_Diary WHERE pchrecs <> 0 AND TheDate = %1")
                            .arg(dbUtil::DateToSQL(Day(20)))),
              QStringList{QStringLiteral("1")});

    // Opens the purchase from its diary record as kind 26. The record is read on each call, as the
    // rewriting edits replace the job's rows.
    const auto edit = [this](std::vector<std::function<void()>> Steps) {
        return RunWizardSteps(Steps, [] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1161"),
                dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 26);
        });
    };
    // A price change has to leave the stocking as it is, so it is kept here to compare with after
    // the rewrites.
    const QStringList stocking = Stocking();
    // The lines come back with their own costs; a changed price rewrites the job, its head stocked once.
    ASSERT_TRUE(edit({[] { WizardForm->Next->click(); },
                      [] {
                          auto *p = Page<TPurchaseFrm>();
                          ASSERT_TRUE(p);
                          ASSERT_EQ(p->NewRecs->RecordCount(), 2);
                          EXPECT_EQ(p->TotalHead, 10);
                          EXPECT_EQ(p->MiscCosts(), 20);
                          p->NewRecs->First();
                          // Back to the price typed in: the stored 102 less 12 / 6 = 2 for the
                          // costs.
                          EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("CostPerHead"))->AsFloat(), 100);
                          SetRow(p, 0, "CostPerHead", 110);
                          WizardForm->Commit->click();
                      }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // 6 x 110 + 12 = 672, or 112 a head. The wethers' row has the same figures as before.
    EXPECT_EQ(Stats(1161), (QStringList{QStringLiteral("%1|10|6|0|0|12|672|112||-|0|0").arg(mob),
                                        QStringLiteral("103|11|4|0|0|8|208|52|NSW123|-|0|71")}));
    EXPECT_EQ(Stocking(), stocking);
    ExpectRebuildKeepsStocking();
    // Unchanged, an edit writes nothing.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats ORDER BY AutoID"));
    EXPECT_FALSE(edit({[] { WizardForm->Next->click(); },
                       [] {
                           ASSERT_TRUE(Page<TPurchaseFrm>());
                           WizardForm->Commit->click();
                       }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats ORDER BY AutoID")), keys);
    // A user who may change only the prices of the job: written again, its head still stocked once.
    ASSERT_TRUE(edit({[] { WizardForm->Next->click(); },
                      [] {
                          auto *p = Page<TPurchaseFrm>();
                          ASSERT_TRUE(p);
                          // The right is taken away once the page is loaded and before the line is
                          // changed. The price change has to be saved all the same.
                          LSJobServices::LSWizardData().CanWrite = false;
                          SetRow(p, 1, "CostPerHead", 55);
                          WizardForm->Commit->click();
                      }}));
    // 4 x 55 + 8 = 228, or 57 a head.
    EXPECT_EQ(Stats(1161).value(1), QStringLiteral("103|11|4|0|0|8|228|57|NSW123|-|0|71"));
    EXPECT_EQ(Stocking(), stocking);
}

// The purchase is new here, so after the refused second row the tables must look as they did
// before Commit, the first row and its stocking included.
TEST_F(PurchasePages, APurchaseWhoseSecondRowFailsIsRolledBackAndTheWizardStaysOpen)
{
    int mob = 0;
    QStringList before;
    EXPECT_FALSE(Run({Choose("Livestock Purchases"), PurchaseLines(mob), [this, &before] {
                          auto *p = Page<TPurchaseFrm>();
                          // Read after the lines were entered and right before Commit, so the
                          // comparison covers the save alone.
                          before = JobRows();
                          CommitRefused(p, "LS_MobStats",
                                        "(SELECT Count(*) FROM LS_MobStats WHERE ActivityID = 1161) >= 1",
                                        QStringLiteral("Wizard Panel Post"), [p, &before] {
                                            EXPECT_EQ(JobRows(), before);
                                            EXPECT_EQ(p->NewRecs->RecordCount(), 2);
                                        });
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(JobRows(), before);
}

// The same page as for purchases with other titles. The 15 head go under Transfers as a positive
// number, and the value is 15 x 3 = 45.
TEST_F(PurchasePages, ATransferInIsTitledForItsKindAndStoredAsTransfersIn)
{
    int mob = 0;
    ASSERT_TRUE(Run({Choose("Stock Transfers In"), [&mob] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("Tally"))->DisplayLabel(),
                                   QStringLiteral("Number~Transferred"));
                         EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("SupplierID"))->DisplayLabel(),
                                   QStringLiteral("Transferred From"));
                         AddLine(p, "TI");
                         mob = p->NewRecs->FieldByName(QStringLiteral("MobID"))->AsInteger();
                         SetRow(p, 0, "PdkID", PdkFlat);
                         SetRow(p, 0, "Tally", 15);
                         SetRow(p, 0, "CostPerHead", 3);
                         Shot(WizardForm, QStringLiteral("ls_transfer_in.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Stats(1165), QStringList{QStringLiteral("%1|11|0|15|0|0|45|3||-|0|0").arg(mob)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID = %1 AND "
                                       "Tally > 0")
                            .arg(mob)),
              QStringList{QStringLiteral("11|15")});
    ExpectRebuildKeepsStocking();
}

// Two wizard runs: 20 ewes go away, then part of them comes home. A return also writes two rows,
// one arriving in the flat and one leaving the agistment paddock.
TEST_F(PurchasePages, AnAgistmentReturnBringsPartOfTheMobHomeCappedAtTheHeadAway)
{
    // 20 ewes agisted away from the top with expenses of 12 (0.60 a head).
    ASSERT_TRUE(Run({Choose("Agistment"), AwayChosen(), EwesAwayToFarHills("12", false)}));
    // toInt gives 0 when there is no such paddock, and the ASSERT below then stops the test before
    // the key is used.
    const int away = QueryRows(QStringLiteral("SELECT PdkID FROM PdkStats WHERE FarmID = -10")).value(0).toInt();
    ASSERT_GT(away, 0);
    // Prepares the answer to one opening of the arrival picker, so it is called again before each
    // MobCodeDialog. Item 2 is the mob; item 1 is its paddock, which does not enable OK.
    const auto pickEwes = [] {
        WhenShown<TAgistArrivalForm>([](TAgistArrivalForm *d) {
            const auto close = qScopeGuard([d] { d->btOK()->isEnabled() ? d->btOK()->click() : d->btCancel()->click(); });
            d->moAgisted->SetSelectedItem(2);
            d->OutlineClick();
        });
    };
    ASSERT_TRUE(Run({Choose("Agistment"),
                     [] {
                         auto *s = Page<TfmAgistmentSelector>();
                         // The return can be chosen because the first run has put stock away.
                         ASSERT_TRUE(s->rbAgistmentReturn->isEnabled());
                         s->rbAgistmentReturn->click();
                         WizardForm->Next->click();
                     },
                     [&pickEwes] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("Tally"))->DisplayLabel(),
                                   QStringLiteral("Number~Returned"));
                         EXPECT_TRUE(p->NewRecs->FieldByName(QStringLiteral("TotalDays"))->Visible());
                         EXPECT_FALSE(p->NewRecs->FieldByName(QStringLiteral("SupplierID"))->Visible());
                         EXPECT_FALSE(p->MaintainConsignees->isVisible());
                         // The mob comes with all its head away and the expenses of its agistment.
                         p->NewRecs->Append();
                         pickEwes();
                         p->MobCodeDialog();
                         TovQuery *q = p->NewRecs.get();
                         // The mob's line is posted, so the grid shows it.
                         EXPECT_FALSE(Global::IsEditOrInsert(q));
                         EXPECT_EQ(q->RecordCount(), 1);
                         q->Edit();
                         EXPECT_EQ(q->FieldByName(QStringLiteral("MobID"))->AsInteger(), MobEwes);
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Supplier"))->AsString(), QStringLiteral("Far Hills"));
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 20);
                         // The first run's expenses of 12 spread over its 20 head.
                         EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("CostPerHead"))->AsFloat(), 0.6);
                         EXPECT_EQ(q->FieldByName(QStringLiteral("TotalDays"))->AsInteger(), 0);
                         // No more than the head away.
                         q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(25);
                         // Held to the head away as soon as it is set, like the count of a
                         // transfer.
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 20);
                         q->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkFlat);
                         q->Post();
                         // Makes room for the second line, as both draw on the same 20 head away.
                         SetRow(p, 0, "Tally", 12);
                         // A second line of the same mob: 12 and 10 of 20 keep the page from finishing.
                         p->NewRecs->Append();
                         pickEwes();
                         p->MobCodeDialog();
                         EXPECT_FALSE(Global::IsEditOrInsert(q));
                         q->Edit();
                         // 12 + 10 = 22 is more than the 20 away. Each line is within the limit by
                         // itself, so the page has to add up the lines of the same mob.
                         q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(10);
                         q->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkTop);
                         q->Post();
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         // Last moves to the second line, so that Delete removes that one and the
                         // first stays.
                         q->Last();
                         q->Delete();
                         // 5 head at 7 a head a week for 14 days: 70.
                         SetRow(p, 0, "Tally", 5);
                         // The price of a return is per head and week, so the days have to be
                         // given too: 5 x 7 x 14 / 7 = 70, which is stored as 14 a head.
                         SetRow(p, 0, "CostPerHead", 7);
                         SetRow(p, 0, "TotalDays", 14);
                         q->First();
                         EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("TotalCost"))->AsFloat(), 70);
                         EXPECT_EQ(p->lblTotal->text(),
                                   SysUtils::Format(QStringLiteral("%d at %s"),
                                                    {5, SysUtils::Format(QStringLiteral("%s per Head per week"),
                                                                         {SysUtils::Format(QStringLiteral("%m"),
                                                                                           {7.0})})}) +
                                       QLatin1Char(' '));
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         Shot(WizardForm, QStringLiteral("ls_agistment_return.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The ewes arriving in the flat, and leaving the agistment paddock.
    EXPECT_EQ(Stats(1173), (QStringList{QStringLiteral("102|11|0|0|5|0|70|14||E|102|%1").arg(away),
                                        QStringLiteral("102|%1|0|0|-5|0|0|0||I|102|%1").arg(away)}));
    // 30 ewes that stayed in the top, 5 home in the flat and 20 - 5 = 15 still away. The 50 are
    // all there, in three paddocks.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID = %1 AND "
                                       "Tally > 0 ORDER BY PdkID")
                            .arg(MobEwes)),
              (QStringList{QStringLiteral("10|30"), QStringLiteral("11|5"), QStringLiteral("%1|15").arg(away)}));
    ExpectRebuildKeepsStocking();
}

// The purchase page keeps the same rules for a station's notice as the mob page: no Commit without
// it, and Previous drops it. The kind is chosen twice, because the first round ends by going back.
TEST_F(PurchasePages, OnACattleStationAPurchaseNeedsItsNoticeDropsItGoingBackAndGivesItTheHerd)
{
    constexpr int kJob = 880002;
    ProgramOptions::Flags().CattleStation = true;
    QList<int> modes;
    Registry::Entry<LSJobServices::TShowSANForJob>() = [&modes](int JobNo, int Mode, TDateTime TheDate) {
        modes << Mode;
        int display = 0;
        LSJobServices::CreateSANForJob(JobNo, 1, QString(), TheDate, display, QString(), 0);
    };
    // Declared after modes, so it takes the hook out before the list goes, also when an ASSERT
    // ends the test early.
    const auto reset = qScopeGuard([] {
        Registry::Entry<LSJobServices::TShowSANForJob>() = nullptr;
        ProgramOptions::Flags().CattleStation = false;
    });
    const auto notices = [this] {
        return QueryRows(QStringLiteral("SELECT COUNT(*) FROM QV_san WHERE JobNo = %1").arg(kJob)).value(0).toInt();
    };
    int mob = 0;
    ASSERT_TRUE(Run({Choose("Livestock Purchases"),
                     [&] {
                         LSJobServices::LSWizardData().JobNo = kJob;
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         EXPECT_TRUE(p->btnSAN->isVisible());
                         EXPECT_TRUE(p->MaintainBreeds->isVisible());
                         // A station's line has a breed and no supplier column, the reverse of
                         // what the purchase test fills in.
                         EXPECT_TRUE(p->NewRecs->FieldByName(QStringLiteral("BreedID"))->Visible());
                         EXPECT_FALSE(p->NewRecs->FieldByName(QStringLiteral("SupplierID"))->Visible());
                         AddLine(p, "ST");
                         mob = p->NewRecs->FieldByName(QStringLiteral("MobID"))->AsInteger();
                         SetRow(p, 0, "PdkID", PdkTop);
                         SetRow(p, 0, "Tally", 8);
                         // Without its notice the job cannot be saved.
                         EXPECT_TRUE(p->lblSANWarning->isVisible());
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         p->btnSAN->click();
                         EXPECT_EQ(modes, QList<int>{1});
                         EXPECT_EQ(notices(), 1);
                         EXPECT_FALSE(p->lblSANWarning->isVisible());
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         Shot(WizardForm, QStringLiteral("ls_station_purchase.png"));
                         // Going back from a new job drops the notice made for it.
                         WizardForm->Previous->click();
                         EXPECT_EQ(notices(), 0);
                     },
                     Choose("Livestock Purchases"),
                     [&] {
                         // Given again for the second round, after the kind has been chosen anew,
                         // as the notice is made and looked up under this number.
                         LSJobServices::LSWizardData().JobNo = kJob;
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         // The mob made in the first round still exists although that round was
                         // left, so it is now taken from the list by its key.
                         AddLine(p, "", mob);
                         ASSERT_EQ(p->NewRecs->RecordCount(), 1);
                         SetRow(p, 0, "PdkID", PdkTop);
                         SetRow(p, 0, "Tally", 8);
                         SetRow(p, 0, "CostPerHead", 60);
                         p->btnSAN->click();
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The row carries the notice's number; the notice the herd of the mob bought.
    const QString san = QueryRows(QStringLiteral("SELECT DisplaySANID FROM QV_san WHERE JobNo = %1").arg(kJob)).value(0);
    // 8 head at 60 make 480, and the row has the number of the second notice, the first one being
    // gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Purchases, TotVal, SANID FROM LS_MobStats WHERE JobNo = %1")
                            .arg(kJob)),
              QStringList{QStringLiteral("%1|8|480|%2").arg(mob).arg(san)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HerdIDFrom FROM QV_san WHERE JobNo = %1").arg(kJob)),
              QStringList{QString::number(CatSheep)});
    ExpectRebuildKeepsStocking();
}

// A sale's head split into sale rows on the sales details page (page 119) after the mob selection page.
class SalesDetailsPage : public TradingPages {
protected:
    void SetUp() override
    {
        TradingPages::SetUp();
        // Class 1 is Prime and class 2 Store. The numbers are what the sale rows and the queries
        // below use.
        Exec(QStringLiteral("INSERT INTO LS_SaleClasses (SalesClassID, ClientID, className) VALUES (1, 1, 'Prime')"));
        Exec(QStringLiteral("INSERT INTO LS_SaleClasses (SalesClassID, ClientID, className) VALUES (2, 1, 'Store')"));
    }
    void TearDown() override
    {
        for (int page : {107, 111, 113, 119, 124})
            LSWizard::UnregisterPageFactory(page);
        TradingPages::TearDown();
    }
    // Sets several fields of one sale row in a single Edit and Post, in the order given. The order
    // matters: weight 40 followed by PriceKg 2.5 works out a price of 100 a head, and weight 40
    // followed by a price of 80 a head works out 2 a kilo.
    static void SetSaleRow(TSalesDetFrm *P, int Row, const QList<std::pair<const char *, QVariant>> &Values)
    {
        TovQuery *q = P->NewRecs.get();
        q->First();
        q->MoveBy(Row);
        q->Edit();
        for (const auto &[field, value] : Values)
            q->FieldByName(QLatin1String(field))->SetValue(value);
        q->Post();
    }
    static QStringList Stats()
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Sales, CurrentMobTally, MiscCosts, MiscIncome, TotVal, "
                                        "CostPerHead, PriceKg, AveWeight, SalesClassID FROM LS_MobStats WHERE "
                                        "ActivityID = 1160 ORDER BY AutoID"));
    }
};

// Two mobs of 5 head each sold in two rows of 5. The save splits each row over both mobs, so four
// statistics rows come out of it, and each mob's rows add up to its 5: 2 + 3 for the ewes and 3 +
// 2 for the rams.
TEST_F(SalesDetailsPage, ASaleOfTwoMobsSplitIntoTwoClassesIsWrittenPerRowAndMobAndAnEditRewritesIt)
{
    TFormatSettings &f = SysUtils::FormatSettings();
    // A copy of the settings, while f refers to the live ones. They are fixed for this test
    // because the totals below are compared as formatted texts.
    const TFormatSettings kept = f;
    f.CurrencyString = QStringLiteral("$");
    f.ThousandSeparator = QLatin1Char(',');
    f.DecimalSeparator = QLatin1Char('.');
    const auto restore = qScopeGuard([&f, kept] { f = kept; });
    ASSERT_TRUE(Run({Choose("Sales"),
                     [] {
                         TSelectTreatMobs *p = Riverbend();
                         ASSERT_TRUE(p);
                         p->SelectMob(MobEwes, PdkTop);
                         p->SelectMob(MobRams, PdkTop);
                         SetLine(p, 0, "Tally", 5);
                         SetLine(p, 1, "Tally", 5);
                         ASSERT_EQ(LSJobServices::LSWizardData().TotalTally, 10);
                         ASSERT_TRUE(WizardForm->Next->isEnabled());
                         WizardForm->Next->click();
                     },
                     [] {
                         auto *s = Page<TSalesDetFrm>();
                         ASSERT_TRUE(s);
                         TovQuery *q = s->NewRecs.get();
                         // One row of the group's 10 head; no further row while it holds them all.
                         ASSERT_EQ(q->RecordCount(), 1);
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 10);
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         // The group's 10 head are used up, so a new row would have nothing to
                         // take; the append is given up with EAbort, without a message.
                         EXPECT_THROW(q->Append(), EAbort);
                         SetSaleRow(s, 0, {{"Tally", 5}, {"SalesClassID", 1}, {"AveWeight", 40.0}, {"PriceKg", 2.5}});
                         EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("CostPerHead"))->AsFloat(), 100);
                         // The page works both out: 40 kg at 2.50 are 100 a head, and 5 head make
                         // 500.
                         EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("TotVal"))->AsFloat(), 500);
                         // 5 of the 10 head are in no row yet.
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         // The new row takes the head left.
                         q->Append();
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 5);
                         EXPECT_EQ(q->FieldByName(QStringLiteral("SaleGroup"))->AsString(), QStringLiteral("A"));
                         q->Post();
                         SetSaleRow(s, 1, {{"SalesClassID", 2}, {"AveWeight", 40.0}, {"CostPerHead", 80.0}});
                         // Goes back to the second row before its fields are read, so as not to
                         // depend on where the Post left the cursor.
                         q->First();
                         q->MoveBy(1);
                         EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("PriceKg"))->AsFloat(), 2);
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         // The strip adds up both rows: 10 head of 40 kg make 400 kg and 500 + 400
                         // = 900. That is 900 / 400 = 2.25 a kilo and 900 / 10 = 90 a head.
                         QStringList strip;
                         for (int c = 0; c < s->TotalsStrip->columnCount(); ++c)
                             strip << s->TotalsStrip->item(0, c)->text();
                         EXPECT_EQ(strip, (QStringList{"10", "40.00", "400.0", "$2.25", "$0.00", "$90.00", "$900.00"}));
                         // Costs and income are shared by head over the four rows: a row of 2 of
                         // the 10 head gets 20 of the 100 and 4 of the 20, a row of 3 gets 30 and
                         // 6. The value of a row leaves them out: 2 x 100 = 200.
                         s->eMiscCosts->setText(QStringLiteral("100"));
                         s->eMiscIncome->setText(QStringLiteral("20"));
                         s->eVendorDec->setText(QStringLiteral("NVD 123"));
                         Shot(WizardForm, QStringLiteral("ls_sales_details.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Row 1 gives the ewes 2 (2.5 rounded to even) and the rams the rest; row 2, the last, what each has left.
    EXPECT_EQ(Stats(), (QStringList{QStringLiteral("102|10|2|20|20|4|200|100|2.5|40|1"),
                                    QStringLiteral("101|10|3|30|30|6|300|100|2.5|40|1"),
                                    QStringLiteral("102|10|3|30|30|6|240|80|2|40|2"),
                                    QStringLiteral("101|10|2|20|20|4|160|80|2|40|2")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND PdkID = 10 AND "
                                       "Tally > 0 ORDER BY MobID")),
              (QStringList{QStringLiteral("101|45"), QStringLiteral("102|45")}));
    ExpectRebuildKeepsStocking();

    // Edited: the rows come back by class; the store price changed, the job is written again.
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1160"),
        dbUtil::ooReRaise);
    // An edited sale passes two pages before the sale rows, so there are two steps that press
    // Next. The head on the mob page is left alone.
    ASSERT_TRUE(RunWizardSteps({[] { WizardForm->Next->click(); },
                                [] { WizardForm->Next->click(); },
                                [] {
                                    auto *s = Page<TSalesDetFrm>();
                                    ASSERT_TRUE(s);
                                    ASSERT_EQ(s->NewRecs->RecordCount(), 2);
                                    EXPECT_EQ(s->eMiscCosts->text(), QStringLiteral("100.00"));
                                    // The declaration comes back with the job and is written again.
                                    EXPECT_EQ(s->eVendorDec->text(), QStringLiteral("NVD 123"));
                                    SetSaleRow(s, 1, {{"CostPerHead", 90.0}});
                                    WizardForm->Commit->click();
                                }},
                               [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 25); }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The ewes' share of the second row: 3 x 90 = 270, and 90 / 40 = 2.25 a kilo. The costs of 30
    // and the income of 6 are as before.
    EXPECT_EQ(Stats().value(2), QStringLiteral("102|10|3|30|30|6|270|90|2.25|40|2"));
    // DISTINCT with a single result shows that the rows of the job all have the declaration after
    // the rewrite.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT VendorDEC FROM LS_MobStats WHERE ActivityID = 1160")),
              QStringList{QStringLiteral("NVD 123")});
    ExpectRebuildKeepsStocking();
}

// The edit of a sale is saved by two pages: the mob page writes its part and the sales page its
// rows. A failure in the second has to undo the first as well.
TEST_F(SalesDetailsPage, AnEditedSaleWhoseRowsFailHalfWayIsLeftAsItWasAndTheWizardStaysOpen)
{
    const auto sale = [] {
        TSelectTreatMobs *p = Riverbend();
        ASSERT_TRUE(p);
        p->SelectMob(MobEwes, PdkTop);
        p->SelectMob(MobRams, PdkTop);
        SetLine(p, 0, "Tally", 5);
        SetLine(p, 1, "Tally", 5);
        WizardForm->Next->click();
    };
    ASSERT_TRUE(Run({Choose("Sales"), sale, [] {
                         auto *s = Page<TSalesDetFrm>();
                         ASSERT_TRUE(s);
                         // One row for the 10 head of both mobs, which the save turns into two
                         // statistics rows of class 2. The second of these is the one refused in
                         // the edit below.
                         SetSaleRow(s, 0, {{"SalesClassID", 2}, {"CostPerHead", 50.0}});
                         WizardForm->Commit->click();
                     }}));
    const QStringList before = JobRows();
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1160"),
        dbUtil::ooReRaise);
    EXPECT_FALSE(RunWizardSteps(
        {[] { WizardForm->Next->click(); }, [] { WizardForm->Next->click(); },
         [this, &before] {
             auto *s = Page<TSalesDetFrm>();
             ASSERT_TRUE(s);
             // The changed price makes the edit one that has to be written; an edit without a
             // change would not reach the insert.
             SetSaleRow(s, 0, {{"CostPerHead", 60.0}});
             // The page's second row refused, after the mob selection page wrote the job's moves again.
             CommitRefused(s, "LS_MobStats",
                           "NEW.SalesClassID = 2 AND (SELECT Count(*) FROM LS_MobStats WHERE SalesClassID = 2) >= 1",
                           QStringLiteral("Sales Panel Post"), [s, &before] {
                               EXPECT_EQ(JobRows(), before);
                               EXPECT_EQ(s->NewRecs->RecordCount(), 1);
                           });
             WizardForm->Cancel->click();
         }},
        [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 25); }));
    EXPECT_EQ(JobRows(), before);
}

// A cattle station's sales and group transfers: a mob's sale group is the last letter of its code, and the page's
// notice button makes the job's notice (as the notice dialog would, under the job's number).
class StationSales : public SalesDetailsPage {
protected:
    // The job number under which the notices are made, and the key of the mob this fixture adds.
    static constexpr int kJob = 880101, MobHoggets = 106;
    QList<int> Modes;
    void SetUp() override
    {
        SalesDetailsPage::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1174, 1, "
                            "'Stock Transfers Out')"));
        ProgramOptions::Flags().CattleStation = true;
        // The code ends in B, which puts the hoggets in another sale group than the ewes and rams,
        // who are in A. They have 30 head where the others have 50.
        AddMob(MobHoggets, QStringLiteral("F-23-008-01B"), CatSheep, QStringLiteral("B"), QStringLiteral("F"), 30,
               StartDate());
        // The hoggets go from the yards to the top on day 10, ahead of the sale on day 20.
        Move(MobHoggets, Yards, {{PdkTop, 30, 0}}, Day(10), QStringLiteral("Hoggets"));
        // Unlike the station agistment hook, this one passes the mode on to the notice, as the
        // tests here make notices of two modes: 0 for a sale and 3 for a transfer out.
        Registry::Entry<LSJobServices::TShowSANForJob>() = [this](int JobNo, int Mode, TDateTime TheDate) {
            Modes << Mode;
            int display = 0;
            LSJobServices::CreateSANForJob(JobNo, Mode, QString(), TheDate, display, QString(), 0);
        };
    }
    void TearDown() override
    {
        Registry::Entry<LSJobServices::TShowSANForJob>() = nullptr;
        ProgramOptions::Flags().CattleStation = false;
        SalesDetailsPage::TearDown();
    }
    // Ten head of each mob chosen category by category, the job numbered as the notice dialog would.
    static std::function<void()> TenOfEach(const QList<int> &Mobs)
    {
        // The list is copied into the step, which runs after the caller's temporary is gone.
        return [Mobs] {
            LSJobServices::LSWizardData().JobNo = kJob;
            TSelectTreatMobs *p = Riverbend();
            ASSERT_TRUE(p);
            QComboBox *category = p->MobChoice.Category;
            category->setCurrentIndex(category->findText(QStringLiteral("Sheep")));
            Q_EMIT category->activated(category->currentIndex());
            for (int mob : Mobs)
                p->SelectMob(mob, PdkTop);
            ASSERT_EQ(p->tbSel->RecordCount(), Mobs.size());
            for (int i = 0; i < Mobs.size(); ++i)
                SetLine(p, i, "Tally", 10);
            // Checked before the click, because a click on a disabled button does nothing and the
            // next step would fail with a less clear message.
            ASSERT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
        };
    }
    // The page's row of that sale group and class (0: none yet), made current.
    static bool FindRow(TSalesDetFrm *P, const char *Group, int ClassID)
    {
        // Leaves the cursor on the row it finds, which is what SetCurrent then edits. A row
        // without a class reads as 0. When nothing matches, the cursor is at the end and the
        // result is false.
        TovQuery *q = P->NewRecs.get();
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("SaleGroup"))->AsString() == QLatin1String(Group) &&
                q->FieldByName(QStringLiteral("SalesClassID"))->AsInteger() == ClassID)
                return true;
        return false;
    }
    // Works on the row the cursor is on, so FindRow has to come first. The fields are set in the
    // order given and posted together.
    static void SetCurrent(TSalesDetFrm *P, const QList<std::pair<const char *, QVariant>> &Values)
    {
        TovQuery *q = P->NewRecs.get();
        q->Edit();
        for (const auto &[field, value] : Values)
            q->FieldByName(QLatin1String(field))->SetValue(value);
        q->Post();
    }
    // Adds up the head of a mob over all its rows, so the result does not depend on how the save
    // split the sale rows. Column is the name of the field to add up, such as Sales or Transfers.
    static QStringList HeadByMob(int ActivityID, const char *Column)
    {
        return QueryRows(QStringLiteral("SELECT MobID, SaleGroup, Sum(%1) FROM LS_MobStats WHERE ActivityID = %2 "
                                        "GROUP BY MobID, SaleGroup ORDER BY MobID")
                             .arg(QLatin1String(Column))
                             .arg(ActivityID));
    }
};

// Group A holds ewes and rams, 10 each, and is sold in two classes; group B is the hoggets alone.
// The head of a row may be shared among the mobs of its own group only, and each mob has to come
// out with its 10.
TEST_F(StationSales, ASaleOfThreeMobsInTwoSaleGroupsGivesEachMobTheHeadItSold)
{
    ASSERT_TRUE(Run({Choose("Sales"), TenOfEach({MobEwes, MobRams, MobHoggets}), [this] {
                         auto *s = Page<TSalesDetFrm>();
                         ASSERT_TRUE(s);
                         TovQuery *q = s->NewRecs.get();
                         // A row per sale group with the group's head.
                         ASSERT_EQ(q->RecordCount(), 2);
                         ASSERT_TRUE(FindRow(s, "A", 0));
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 20);
                         // Group A sold in two classes: 15 prime, the 5 left as store.
                         SetCurrent(s, {{"Tally", 15}, {"SalesClassID", 1}, {"CostPerHead", 100.0}});
                         // The new row goes to group A by itself, because A has 20 - 15 = 5 head
                         // left and B's row still holds all of its 10.
                         q->Append();
                         EXPECT_EQ(q->FieldByName(QStringLiteral("SaleGroup"))->AsString(), QStringLiteral("A"));
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 5);
                         q->Post();
                         // The row just added is the one in A without a class, as the first has
                         // class 1 by now.
                         ASSERT_TRUE(FindRow(s, "A", 0));
                         SetCurrent(s, {{"SalesClassID", 2}, {"CostPerHead", 80.0}});
                         ASSERT_TRUE(FindRow(s, "B", 0));
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 10);
                         SetCurrent(s, {{"SalesClassID", 1}, {"CostPerHead", 90.0}});
                         // Without its notice the sale cannot finish; the button makes it.
                         EXPECT_TRUE(s->lblSANWarning->isVisible());
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         ASSERT_TRUE(s->btnSAN->isVisible());
                         s->btnSAN->click();
                         EXPECT_EQ(Modes, QList<int>{0});
                         EXPECT_FALSE(s->lblSANWarning->isVisible());
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         Shot(WizardForm, QStringLiteral("ls_station_sale.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Each mob's statistics rows hold the ten it sold, in its own group: group A's rows were shared over the ewes
    // and the rams only, group B's went to the hoggets whole.
    EXPECT_EQ(HeadByMob(1160, "Sales"), (QStringList{QStringLiteral("101|A|10"), QStringLiteral("102|A|10"),
                                                     QStringLiteral("106|B|10")}));
    // The money by group and class: 15 x 100 = 1500, 5 x 80 = 400 and 10 x 90 = 900.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SaleGroup, SalesClassID, Sum(Sales), Sum(TotVal) FROM LS_MobStats "
                                       "WHERE ActivityID = 1160 GROUP BY SaleGroup, SalesClassID ORDER BY 1, 2")),
              (QStringList{QStringLiteral("A|1|15|1500"), QStringLiteral("A|2|5|400"), QStringLiteral("B|1|10|900")}));
    // The notice's number on every row; the head left in Top.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(DISTINCT SANID), Min(SANID) > 0 FROM LS_MobStats WHERE "
                                       "ActivityID = 1160")),
              QStringList{QStringLiteral("1|-1")});
    // 10 of each mob are gone: 40 of 50 ewes, 40 of 50 rams and 20 of 30 hoggets.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND PdkID = %1 AND "
                                       "Tally > 0 ORDER BY MobID")
                            .arg(PdkTop)),
              (QStringList{QStringLiteral("101|40"), QStringLiteral("102|40"), QStringLiteral("106|20")}));
    ExpectRebuildKeepsStocking();
}

// A tally typed into a row of a sale group past what the group has left goes back to what is left.
TEST_F(StationSales, ATallyTypedPastWhatItsGroupHasLeftGoesBackToWhatIsLeft)
{
    // False is expected because the step ends with Cancel; the test is about what the cell's
    // editor shows while typing.
    ASSERT_FALSE(Run({Choose("Sales"), TenOfEach({MobEwes, MobRams, MobHoggets}), [this] {
                         auto *s = Page<TSalesDetFrm>();
                         ASSERT_TRUE(s);
                         TovQuery *q = s->NewRecs.get();
                         ASSERT_TRUE(FindRow(s, "A", 0));
                         SetCurrent(s, {{"Tally", 15}});
                         q->Append();
                         ASSERT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 5);
                         q->Post();
                         // Group A: 15 in one row, 5 in the other; the group's head is 20.
                         for (const auto &[typed, shown] : {std::pair{Qt::Key_7, "5"}, std::pair{Qt::Key_3, "3"}}) {
                             // RecNo counts from 1 and the rows of the grid from 0, hence the - 1.
                             QLineEdit *editor = LSPageSteps::OpenCellEditor(s->Selections, q->RecNo() - 1, "Tally");
                             ASSERT_TRUE(editor);
                             // The whole text is selected so that the key replaces the 5. A 7 is
                             // more than the 5 the group has left and turns into 5; a 3 fits and
                             // stays.
                             editor->selectAll();
                             QTest::keyClick(editor, typed);
                             EXPECT_EQ(editor->text(), QLatin1String(shown));
                             // Escape gives up the edit, so the second round starts from the
                             // stored 5 again.
                             QTest::keyClick(editor, Qt::Key_Escape);
                         }
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 5);
                         WizardForm->Cancel->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// A group transfer uses the pages of a sale but is stored under 1174 with its head under
// Transfers. The values are 10 x 70 = 700 for the ewes and 10 x 60 = 600 for the hoggets.
TEST_F(StationSales, AGroupTransferGoesThroughTheMobPageAndTheSaleRowsAndIsStoredAsTransfers)
{
    ASSERT_TRUE(Run({Choose("Stock Transfers Out"), TenOfEach({MobEwes, MobHoggets}), [this] {
                         auto *s = Page<TSalesDetFrm>();
                         ASSERT_TRUE(s);
                         TovQuery *q = s->NewRecs.get();
                         ASSERT_EQ(q->RecordCount(), 2);
                         ASSERT_TRUE(FindRow(s, "A", 0));
                         SetCurrent(s, {{"SalesClassID", 2}, {"CostPerHead", 70.0}});
                         ASSERT_TRUE(FindRow(s, "B", 0));
                         SetCurrent(s, {{"SalesClassID", 2}, {"CostPerHead", 60.0}});
                         s->btnSAN->click();
                         // The notice of a transfer out.
                         EXPECT_EQ(Modes, QList<int>{3});
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         Shot(WizardForm, QStringLiteral("ls_station_group_transfer.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(HeadByMob(1174, "Transfers"), (QStringList{QStringLiteral("102|A|10"), QStringLiteral("106|B|10")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, TotVal, CostPerHead FROM LS_MobStats WHERE ActivityID = 1174 "
                                       "AND Transfers > 0 ORDER BY MobID")),
              (QStringList{QStringLiteral("102|700|70"), QStringLiteral("106|600|60")}));
    // 50 - 10 = 40 ewes and 30 - 10 = 20 hoggets are left in the top.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND PdkID = %1 AND "
                                       "Tally > 0 AND MobID IN (102, 106) ORDER BY MobID")
                            .arg(PdkTop)),
              (QStringList{QStringLiteral("102|40"), QStringLiteral("106|20")}));
    // The diary lists the day's group transfer.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE quvogrpsalesrecs <> 0 AND TheDate = %1")
                            .arg(dbUtil::DateToSQL(Day(20)))),
              QStringList{QStringLiteral("1")});
    ExpectRebuildKeepsStocking();
}

// With individual animal records: a purchase's line counts the animals chosen for it in the animal selection
// dialog, new tags among them, and each is stored as a new animal in the line's mob and paddock; an edit that drops
// one leaves it on no mob with no row of the job.
class PurchaseAnimalPages : public PurchasePages {
protected:
    void SetUp() override
    {
        PurchasePages::SetUp();
        ProgramOptions::LastInputs().UseIAR = true;
        // Tags that no animal wears yet, Assigned 0. The tests take them for new animals and then
        // look at which of them have become assigned.
        for (const char *tag : {"NEW1", "NEW2", "NEW3"})
            Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, '%1', 0)")
                     .arg(QLatin1String(tag)));
        // Answers the animal selection dialog without showing it: it sets the ticks, presses OK
        // and returns the dialog's result. Any other dialog is run as usual, so the handlers
        // prepared for the mob dialog still work. The runner refers to this fixture and is taken
        // out in TearDown.
        KeyForms::SetModalRunner([this](QDialog *D) {
            auto *form = qobject_cast<TfmSelectAnimalsIAR *>(D);
            // The mob dialog is answered as it shows.
            if (!form)
                return D->exec();
            TFrameSelectAnimals *f = form->FrameSelectAnimals1;
            // The tags not yet worn listed when some are to be taken; else the line's own animals as listed.
            if (!Tick.isEmpty())
                f->UnassignedEarTagsVisualIDs->trigger();
            // A ticked animal stays ticked unless its tag is in Untick, and one without a tick
            // gets it if its tag is in Tick. With Tick empty and Untick holding NEW2, a line of
            // NEW1 and NEW2 keeps NEW1 alone.
            for (int i = 0; i < f->Count(); ++i)
                f->SetTicked(i, f->IsTicked(i) ? !Untick.contains(f->Record(i)->VisualID)
                                               : Tick.contains(f->Record(i)->VisualID));
            // The ticks were set by code, so the count is brought up to date before OK is pressed.
            form->UpdateCount();
            form->btnOKClick();
            return form->result();
        });
    }
    void TearDown() override
    {
        // Comes first, since the runner reads the Tick and Untick lists of this object.
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::LastInputs().UseIAR = false;
        // The animal part of the job is kept outside the wizard and would otherwise still hold
        // this test's animals in the next one.
        LSAnimalContext::AnimalJobContext().reset();
        for (int page : {152, 153, 158})
            LSWizard::UnregisterPageFactory(page);
        PurchasePages::TearDown();
    }
    // The tags the next animal selection is to take and to drop. A test fills them before the step
    // that opens the dialog and changes them between a purchase and its edit.
    QStringList Tick, Untick;

    // The animals of the purchase with their place and their move. The comparison of the two SAID
    // fields gives -1 when the animal's job row belongs to the statistics row. The joins drop an
    // animal without a job row, so one taken off the job disappears from this list.
    static QStringList Animals()
    {
        return QueryRows(QStringLiteral("SELECT A.VisualID, A.MobID, A.PdkID, A.Status, J.SAID = S.SAID, "
                                        "P.FromMobID, P.ToMobID, P.ToPdkID FROM ((SA_AllAnimals AS A INNER JOIN SA_Jobs "
                                        "AS J ON J.AnimalID = A.AnimalID) INNER JOIN SA_StkdPdks AS P ON P.AnimalID = "
                                        "A.AnimalID AND P.JobNo = J.JobNo) INNER JOIN LS_MobStats AS S ON S.JobNo = "
                                        "J.JobNo WHERE J.OperationID = 1161 ORDER BY A.VisualID"),
                         false);
    }
    // Every livestock and animal table a purchase writes, for a failed save to be compared with.
    static QStringList Snapshot()
    {
        return LSPageSteps::TableRows({"SA_AllAnimals", "SA_VIDList", "SA_StkdPdks", "SA_Jobs", "SA_PerformanceInfo",
                                       "LS_MobStats", "LS_StkdPdks"});
    }
    // A purchase line of the wethers' mob into the flat whose head is counted from the tags of Tick, Finish pressed
    // on its page; or, Edit, the saved purchase opened from its diary record and its line's animals chosen again.
    bool BuyOrEditTheLine(bool Edit, std::function<void()> Finish)
    {
        // One step for both uses: a new purchase first gets its line, an edited one already has
        // it. In both the dialog behind the head cell is opened, where the runner sets the ticks,
        // and then Finish runs on the page.
        const auto line = [Edit, Finish] {
            auto *p = Page<TPurchaseFrm>();
            ASSERT_TRUE(p);
            if (!Edit) {
                AddLine(p, "", MobWethers);
                SetRow(p, 0, "PdkID", PdkFlat);
                SetRow(p, 0, "Tally", 5);
            }
            ASSERT_TRUE(p->Selections->OpenCellDialog(p->NewRecs->FieldByName(QStringLiteral("Tally"))));
            ASSERT_TRUE(WizardForm->Commit->isEnabled());
            Finish();
        };
        // Finish may press Commit or Cancel, and the result says whether the purchase was saved.
        if (!Edit)
            return Run({Choose("Livestock Purchases"), line});
        return RunWizardSteps({[] { WizardForm->Next->click(); }, line}, [] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1161"),
                dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 26);
        });
    }
};

// The number of animals chosen and the head of the line are separate figures. Animals beyond the
// head raise it, from 1 to 2 here, but head beyond the animals is allowed, as with 5 head and 2
// tagged animals.
TEST_F(PurchaseAnimalPages, ALinesNewTagsAreStoredInItsMobAndAnEditThatDropsOneLeavesItOnNoMob)
{
    ASSERT_TRUE(LSWizard::AreOperationPagesRegistered(1161));
    // Set before the run, because the runner reads it when the dialog opens.
    Tick = {"NEW1", "NEW2"};
    ASSERT_TRUE(Run({Choose("Livestock Purchases"), [] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         AddLine(p, "", MobWethers);
                         SetRow(p, 0, "PdkID", PdkFlat);
                         TovQuery *q = p->NewRecs.get();
                         // The line has its own SAID as soon as it has a mob. Through it the
                         // animals of the job are later matched with their statistics row.
                         EXPECT_GT(q->FieldByName(QStringLiteral("SAID"))->AsInteger(), 0);
                         SetRow(p, 0, "Tally", 1);
                         // Two animals for a line of one head: the head follows the animals.
                         ASSERT_TRUE(p->Selections->OpenCellDialog(q->FieldByName(QStringLiteral("Tally"))));
                         EXPECT_EQ(q->FieldByName(QStringLiteral("IARTally"))->AsInteger(), 2);
                         EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 2);
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         EXPECT_FALSE(WizardForm->Next->isEnabled());
                         // Fewer head than animals chosen: no Finish.
                         SetRow(p, 0, "Tally", 1);
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         SetRow(p, 0, "Tally", 5);
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // What follows the tag in the result: mob and paddock, status 0, -1 for the matching SAID,
    // then from mob 0 to the line's mob and paddock. Both animals have the same.
    const QString in = QStringLiteral("|%1|%2|0|-1|0|%1|%2").arg(MobWethers).arg(PdkFlat);
    EXPECT_EQ(Animals(), (QStringList{QStringLiteral("NEW1") + in, QStringLiteral("NEW2") + in}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID FROM SA_VIDList WHERE Assigned <> 0 ORDER BY VisualID"), false),
              (QStringList{"NEW1", "NEW2"}));
    ExpectRebuildKeepsStocking();

    // Edited: NEW2 dropped from the line.
    Tick.clear();
    // With Tick emptied, the runner does not list the unused tags but the line's own animals, and
    // takes NEW2 off them.
    Untick = {"NEW2"};
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1161"),
        dbUtil::ooReRaise);
    ASSERT_TRUE(RunWizardSteps({[] { WizardForm->Next->click(); },
                                [] {
                                    auto *p = Page<TPurchaseFrm>();
                                    ASSERT_TRUE(p);
                                    TovQuery *q = p->NewRecs.get();
                                    ASSERT_EQ(q->RecordCount(), 1);
                                    ASSERT_TRUE(
                                        p->Selections->OpenCellDialog(q->FieldByName(QStringLiteral("Tally"))));
                                    EXPECT_EQ(q->FieldByName(QStringLiteral("IARTally"))->AsInteger(), 1);
                                    // Dropping an animal does not lower the head: it stays at 5
                                    // while the animals go from 2 to 1.
                                    EXPECT_EQ(q->FieldByName(QStringLiteral("Tally"))->AsInteger(), 5);
                                    ASSERT_TRUE(WizardForm->Commit->isEnabled());
                                    WizardForm->Commit->click();
                                }},
                               [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 26); }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Animals(), QStringList{QStringLiteral("NEW1") + in});
    // NEW2 is still in the table of animals, but with -99 for mob and paddock and without a move.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.MobID, A.PdkID, A.Status, (SELECT COUNT(*) FROM SA_StkdPdks AS P WHERE "
                                       "P.AnimalID = A.AnimalID) FROM SA_AllAnimals AS A WHERE A.VisualID = 'NEW2'"),
                        false),
              QStringList{"-99|-99|0|0"});
    ExpectRebuildKeepsStocking();
}

// When a whole mob comes home there is nothing to choose and the purchase page ends the wizard.
// When part of it comes home, the page asks for Next, and the animals are chosen on the page that
// follows.
TEST_F(PurchaseAnimalPages, AnAgistmentReturnOfPartOfAMobBringsHomeTheAnimalsChosenOnItsPage)
{
    for (int id : {71, 72})
        PlaceAnimal(id, QStringLiteral("EW%1").arg(id), QStringLiteral("F"), MobEwes, PdkTop);
    // Sets the selection of every entry, not just of the wanted one, so nothing selected before is
    // moved along with it.
    const auto choose = [](QListWidget *List, const QString &Tag) {
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(List->item(i)->text().startsWith(Tag));
    };
    // 20 ewes away to Far Hills, both tagged ewes among them.
    ASSERT_TRUE(Run({Choose("Agistment"), AwayChosen(), EwesAwayToFarHills("0", true),
                     [] {
                         auto *p = Page<TfmSelectAnimal>();
                         ASSERT_TRUE(p);
                         // Makes the first mob's row current and then fills the lists by hand, so
                         // that they show that mob's animals.
                         p->GetGrid()->SetRow(1);
                         p->FillAnimalLists();
                         p->btnIncAllClick();
                         WizardForm->Commit->click();
                     }}));
    const int away = QueryRows(QStringLiteral("SELECT PdkID FROM PdkStats WHERE FarmID = -10")).value(0).toInt();
    // Both ewes are away with status 1. The second run needs this state, as it brings one of them
    // back.
    ASSERT_EQ(QueryRows(QStringLiteral("SELECT Status, PdkID FROM SA_AllAnimals WHERE AnimalID IN (71, 72)"), false),
              (QStringList{QStringLiteral("1|%1").arg(away), QStringLiteral("1|%1").arg(away)}));
    ASSERT_TRUE(LSWizard::AreOperationPagesRegistered(1173));
    ASSERT_TRUE(Run({Choose("Agistment"),
                     [] {
                         Page<TfmAgistmentSelector>()->rbAgistmentReturn->click();
                         WizardForm->Next->click();
                     },
                     [] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         p->NewRecs->Append();
                         WhenShown<TAgistArrivalForm>([](TAgistArrivalForm *d) {
                             const auto close =
                                 qScopeGuard([d] { d->btOK()->isEnabled() ? d->btOK()->click() : d->btCancel()->click(); });
                             d->moAgisted->SetSelectedItem(2);
                             d->OutlineClick();
                         });
                         p->MobCodeDialog();
                         TovQuery *q = p->NewRecs.get();
                         q->Edit();
                         q->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(PdkFlat);
                         q->Post();
                         // The whole mob home: no animals to choose.
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         EXPECT_FALSE(WizardForm->Next->isEnabled());
                         // Five of the 20: their animals are chosen on the page that follows.
                         SetRow(p, 0, "Tally", 5);
                         // 5 of the 20 away: the same line that could finish with 20 now needs the
                         // animal page.
                         EXPECT_FALSE(WizardForm->Commit->isEnabled());
                         ASSERT_TRUE(WizardForm->Next->isEnabled());
                         WizardForm->Next->click();
                     },
                     [&choose] {
                         auto *p = Page<TfmSelectAnimal>();
                         ASSERT_TRUE(p);
                         EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                   LSAnimalContext::samAgistReturn);
                         p->GetGrid()->SetRow(1);
                         p->FillAnimalLists();
                         ASSERT_EQ(p->lbxLeft->count(), 2);
                         choose(p->lbxLeft, QStringLiteral("EW71"));
                         p->btnIncludeClick();
                         Shot(WizardForm, QStringLiteral("ls_agistment_return_animals.png"));
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The ewe chosen comes home to the flat and is current there; the other stays away.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, FromMobID, FromPdkID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE "
                                       "OperationID = 1173"),
                        false),
              QStringList{QStringLiteral("71|%1|%2|%1|%3").arg(MobEwes).arg(away).arg(PdkFlat)});
    // The ewe chosen is in the flat with status 0; the other keeps status 1 and the agistment
    // paddock.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID IN "
                                       "(71, 72) ORDER BY AnimalID"),
                        false),
              (QStringList{QStringLiteral("71|%1|%2|0").arg(MobEwes).arg(PdkFlat),
                           QStringLiteral("72|%1|%2|1").arg(MobEwes).arg(away)}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, SAID FROM SA_Jobs WHERE OperationID = 1173"), false),
              QStringList{"71|-1"});
    ExpectRebuildKeepsStocking();
}

// The refused insert comes late in the save, when livestock rows and animals are already written,
// so the rollback has to cover the animal tables as well. The second Commit on the same page must
// then store each animal once.
TEST_F(PurchaseAnimalPages, AFailingNewAnimalsJobRowRollsThePurchaseBackAndARetryStoresThemOnce)
{
    // A transfer in chooses its animals the same way and has its page.
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1165));
    Tick = {"NEW1", "NEW2"};
    // Taken before the wizard starts, while the three tags are still unassigned.
    const QStringList before = Snapshot();
    ASSERT_TRUE(Run({Choose("Livestock Purchases"), [this, &before] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         AddLine(p, "", MobWethers);
                         SetRow(p, 0, "PdkID", PdkFlat);
                         ASSERT_TRUE(p->Selections->OpenCellDialog(p->NewRecs->FieldByName(QStringLiteral("Tally"))));
                         // The second new animal cannot be linked to the job.
                         CommitRefused(p, "SA_Jobs",
                                       "NEW.AnimalID = (SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'NEW2')",
                                       QStringLiteral("Wizard Panel Post"),
                                       [&before] { EXPECT_EQ(Snapshot(), before); });
                         // The trigger is gone by now, and the page still has its line and the
                         // animals chosen.
                         WizardForm->Commit->click();
                     }}));
    // One job row per animal; a leftover of the failed attempt would show as a 2 or as a further
    // row.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, COUNT(*) FROM SA_AllAnimals AS A INNER JOIN SA_Jobs AS J ON "
                                       "J.AnimalID = A.AnimalID WHERE J.OperationID = 1161 GROUP BY A.VisualID ORDER BY "
                                       "A.VisualID"),
                        false),
              (QStringList{"NEW1|1", "NEW2|1"}));
}

// The edited purchase whose line gains a tag that cannot be linked to the job: the error trap names the post, every
// livestock and animal table stays as the first save left it, and the wizard stays on the purchase page.
TEST_F(PurchaseAnimalPages, AnEditedPurchaseWhoseNewAnimalsJobRowFailsIsLeftAsItWasAndTheWizardStaysOpen)
{
    Tick = {"NEW1", "NEW2"};
    ASSERT_TRUE(BuyOrEditTheLine(false, [] { WizardForm->Commit->click(); }));
    // The state after the first save, with NEW1 and NEW2 stored.
    const QStringList before = Snapshot();
    // Adds NEW3 to the line. The two animals already on it stay, as Untick is empty.
    Tick = {"NEW3"};
    BuyOrEditTheLine(true, [this, &before] {
        CommitRefused(Page<TPurchaseFrm>(), "SA_Jobs",
                      "NEW.AnimalID = (SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'NEW3')",
                      QStringLiteral("Wizard Panel Post"), [&before] { EXPECT_EQ(Snapshot(), before); });
        WizardForm->Cancel->click();
    });
    // Compared once more after Cancel, which must not change anything either.
    EXPECT_EQ(Snapshot(), before);
}

// On a cattle station with individual animal records: a group transfer picks the ewe going with the ten head on
// its animal page, before the sale rows; she leaves her mob as transferred out.
class StationGroupTransferAnimals : public StationSales {
protected:
    void SetUp() override
    {
        // The station part is set up first; the individual records are turned on after it, before
        // the two ewes are placed.
        StationSales::SetUp();
        ProgramOptions::LastInputs().UseIAR = true;
        PlaceAnimal(71, QStringLiteral("EW71"), QStringLiteral("F"), MobEwes, PdkTop);
        PlaceAnimal(72, QStringLiteral("EW72"), QStringLiteral("F"), MobEwes, PdkTop);
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        // The animal part of the job is held outside the wizard and has to be cleared for the next
        // test.
        LSAnimalContext::AnimalJobContext().reset();
        LSWizard::UnregisterPageFactory(154);
        StationSales::TearDown();
    }
};

// The way leads over three pages: the mob page, the animal page and the sale rows. The choice made
// on the second has to last until Commit on the third.
TEST_F(StationGroupTransferAnimals, TheEwePickedOnTheAnimalPageLeavesHerMobAsTransferredOut)
{
    ASSERT_TRUE(Run({Choose("Stock Transfers Out"), TenOfEach({MobEwes}),
                     [] {
                         auto *p = Page<TfmSelectAnimal>();
                         ASSERT_TRUE(p);
                         EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                   LSAnimalContext::samTransferOut);
                         // Row 1 is the line of the ewes. FillAnimalLists then puts both of them
                         // on the left, the side of those that stay.
                         p->GetGrid()->SetRow(1);
                         p->FillAnimalLists();
                         ASSERT_EQ(p->lbxLeft->count(), 2);
                         // Sets or clears the selection of each entry, so that EW71 alone is moved
                         // by the button.
                         for (int i = 0; i < p->lbxLeft->count(); ++i)
                             p->lbxLeft->item(i)->setSelected(p->lbxLeft->item(i)->text().startsWith(u"EW71"));
                         p->btnIncludeClick();
                         // The transfer cannot end here, as the sale rows and the notice are still
                         // to come.
                         ASSERT_TRUE(WizardForm->Next->isEnabled());
                         WizardForm->Next->click();
                     },
                     [this] {
                         auto *s = Page<TSalesDetFrm>();
                         ASSERT_TRUE(s);
                         ASSERT_TRUE(FindRow(s, "A", 0));
                         SetCurrent(s, {{"SalesClassID", 2}, {"CostPerHead", 70.0}});
                         s->btnSAN->click();
                         // A group transfer still ends on the sale rows.
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, FromMobID, FromPdkID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE "
                                       "OperationID = 1174"),
                        false),
              QStringList{QStringLiteral("71|%1|%2|0|0").arg(MobEwes).arg(PdkTop)});
    // The ewe picked has status 2 and the one left behind still 0. The move above ends in mob 0
    // and paddock 0, which means no place on the farm.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, Status FROM SA_AllAnimals WHERE AnimalID IN (71, 72) ORDER BY "
                                       "AnimalID"),
                        false),
              (QStringList{"71|2", "72|0"}));
    // The head is counted for the mob as a whole: 10, although just one of them has a record of
    // her own.
    EXPECT_EQ(HeadByMob(1174, "Transfers"), QStringList{QStringLiteral("102|A|10")});
    ExpectRebuildKeepsStocking();
}

// The runner and the head cell work as for a purchase, and the animal is stored under 1165. One
// tagged animal on a line of 3 head leaves the head at 3.
TEST_F(PurchaseAnimalPages, ATransferInsNewTagIsStoredInItsLinesMobAsATransferIn)
{
    Tick = {"NEW3"};
    ASSERT_TRUE(Run({Choose("Stock Transfers In"), [] {
                         auto *p = Page<TPurchaseFrm>();
                         ASSERT_TRUE(p);
                         AddLine(p, "", MobWethers);
                         SetRow(p, 0, "PdkID", PdkFlat);
                         SetRow(p, 0, "Tally", 3);
                         ASSERT_TRUE(p->Selections->OpenCellDialog(p->NewRecs->FieldByName(QStringLiteral("Tally"))));
                         EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("IARTally"))->AsInteger(), 1);
                         EXPECT_EQ(p->NewRecs->FieldByName(QStringLiteral("Tally"))->AsInteger(), 3);
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The new animal is in the mob and paddock of its line with status 0, and its move leads into
    // the same mob. The line was given no price, and the animal's purchase price is 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, A.MobID, A.PdkID, A.Status, J.OperationID, J.PurchasePrice, "
                                       "P.ToMobID FROM (SA_AllAnimals AS A INNER JOIN SA_Jobs AS J ON J.AnimalID = "
                                       "A.AnimalID) INNER JOIN SA_StkdPdks AS P ON P.AnimalID = A.AnimalID AND P.JobNo "
                                       "= J.JobNo WHERE A.VisualID = 'NEW3'"),
                        false),
              QStringList{QStringLiteral("NEW3|%1|%2|0|1165|0|%1").arg(MobWethers).arg(PdkFlat)});
    EXPECT_EQ(Stats(1165).size(), 1);
    ExpectRebuildKeepsStocking();
}
