// The assign screen over the fixture's stocked mobs: its rows and counts, hiding fully assigned rows, marking by
// press and by the tools menu with the buttons' rules, the diagnostics window's removals and restores, its filter
// question, and every livestock and animal table back as it was once it goes.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/entry/WizardSteps.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/AssignIdentityForm.h"
#include "vek/base/VekMessage.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using LivestockFixture::MobEwes;
using LivestockFixture::MobRams;

class AssignIdentityForm_ : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Text;
            return Answer;
        });
    }
    void TearDown() override
    {
        VekMessage::SetPresenter(nullptr);
        TRegisterFormFixture::TearDown();
    }
    static QStringList GridRows(TfmAssignIdentity &F)
    {
        QStringList rows;
        for (int r = 1; r < F.grd->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < F.grd->ColCount(); ++c)
                cells << F.grd->Cells(c, r);
            rows << cells.join(u'|');
        }
        return rows;
    }
    static QStringList Snapshot()
    {
        QStringList rows;
        for (const QString &t : QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                         "(lower(name) LIKE 'ls%' OR lower(name) LIKE 'sa%') ORDER BY name")))
        {
            QStringList table = QueryRows(QStringLiteral("SELECT * FROM [%1]").arg(t));
            table.sort();
            rows << t << table;
        }
        return rows;
    }
    QStringList Messages;
    int Answer = VekMessage::mrYes;
};

TEST_F(AssignIdentityForm_, RowsCountsMarkingAndTheButtons)
{
    // The ewes hold a tagged ewe among their 50 head; the rams, cut to one head, hold the sire alone.
    const TDateTime day = LivestockFixture::StartDate() + 1;
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES "
                        "(%1, 51, 'EWE51', 'F', 0, -99, -99)").arg(LivestockFixture::ClientID));
    Whereabouts::InsertSAStkdPdk(51, 970, 1, -1, day, -99, -99, MobEwes, -1, LivestockFixture::ClientID);
    Whereabouts::InsertSAStkdPdk(AnimalFixture::Sire, 970, 1, -1, day, -99, -99, MobRams, -1, LivestockFixture::ClientID);
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET MobID = %1, PdkID = -1, Status = 0 WHERE AnimalID = %2")
             .arg(MobEwes).arg(51));
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET MobID = %1, PdkID = -1, Status = 0 WHERE AnimalID = %2")
             .arg(MobRams).arg(AnimalFixture::Sire));
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET Tally = 1 WHERE MobID = %1 AND [Current] <> 0").arg(MobRams));

    TfmAssignIdentity f;
    EXPECT_EQ(f.edtMobCodes->text(), QStringLiteral("None Selected"));
    EXPECT_FALSE(f.btnTools->isEnabled());
    EXPECT_FALSE(f.btnDebug->isVisible());
    f.MobIDs = {QString::number(MobEwes), QString::number(MobRams)};
    f.FillGrid(false);
    // Farm, paddock, mob code and description as stocked; identified at the last animal movement's date.
    const QStringList stocked = QueryRows(QStringLiteral(
        "SELECT Farm, Pdk, MobCode, [Group] FROM ls_stockedPaddocks WHERE [Current] <> 0 AND MobID IN (%1, %2) "
        "ORDER BY Farm, Pdk, MobCode").arg(MobEwes).arg(MobRams));
    ASSERT_EQ(stocked.size(), 2);
    EXPECT_EQ(GridRows(f), (QStringList{stocked[0] + QStringLiteral("|1|49"), stocked[1] + QStringLiteral("|1|0")}));
    EXPECT_TRUE(f.btnTools->isEnabled());
    EXPECT_FALSE(f.btnAssign->isEnabled());
    EXPECT_FALSE(f.btnUnassign->isEnabled());

    // The fully assigned rams hidden and shown again; their entry stays in the shared list.
    f.chkHideAllAssigned->click();
    EXPECT_EQ(GridRows(f), QStringList{stocked[0] + QStringLiteral("|1|49")});
    f.chkHideAllAssigned->click();
    EXPECT_EQ(GridRows(f).size(), 2);
    EXPECT_EQ(LSJobAnimals::SharedJobLists().MobPdkList()->Count(), 2);

    // Only the rams marked: nothing to assign, one to take off.
    f.ToggleRow(2);
    ASSERT_EQ(static_cast<TGridObj *>(f.grd->Objects(0, 2))->RowState, 1);
    EXPECT_FALSE(f.btnAssign->isEnabled());
    EXPECT_TRUE(f.btnUnassign->isEnabled());
    // Invert: the ewes alone, both buttons; none; all.
    f.popmTools->findChild<QAction *>(QStringLiteral("InvertSelection1"))->trigger();
    auto *ewes = static_cast<TGridObj *>(f.grd->Objects(0, 1));
    auto *rams = static_cast<TGridObj *>(f.grd->Objects(0, 2));
    EXPECT_EQ(QString("%1%2").arg(ewes->RowState).arg(rams->RowState), QStringLiteral("10"));
    EXPECT_TRUE(f.btnAssign->isEnabled());
    EXPECT_TRUE(f.btnUnassign->isEnabled());
    f.popmTools->findChild<QAction *>(QStringLiteral("UnSelectAll1"))->trigger();
    EXPECT_FALSE(f.btnAssign->isEnabled() || f.btnUnassign->isEnabled());
    f.popmTools->findChild<QAction *>(QStringLiteral("SelectAll1"))->trigger();
    EXPECT_EQ(ewes->RowState + rams->RowState, 2);
    SaveShot(&f, QStringLiteral("assign-identity.png"));

    // Ctrl+Shift+F5 shows "Debug".
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&f, &key);
    EXPECT_FALSE(f.btnDebug->isHidden());
    EXPECT_TRUE(f.btnDebug->isEnabled());
}

TEST_F(AssignIdentityForm_, TheDiagnosticsWindowRemovesRestoresAndRollsEverythingBack)
{
    const QStringList before = Snapshot();
    auto *f = new TfmAssignIdentity;
    // Without mobs there is nothing to look at.
    f->btnDebugClick();
    EXPECT_EQ(Messages, QStringList{"No Mobs Selected."});
    EXPECT_EQ(TfmIARDebug::Instance(), nullptr);
    f->MobIDs = {QString::number(MobEwes)};
    f->FillGrid(false);
    f->btnDebugClick();
    TfmIARDebug *d = TfmIARDebug::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->JobTables.contains(QStringLiteral("LS_MobStats")));
    EXPECT_TRUE(d->JobTables.contains(QStringLiteral("SA_StkdPdks")));
    EXPECT_EQ(d->cbxPaddock->itemText(0), QString());
    const int jobs = d->grdCurrent->rowCount();
    ASSERT_GE(jobs, 1);
    const int jobCol = int(d->Fields.indexOf(QStringLiteral("JobNo")));
    ASSERT_GE(jobCol, 0);
    const QString first = d->Current[0][jobCol];
    // Opening again only brings it to the front.
    f->btnDebugClick();
    EXPECT_EQ(TfmIARDebug::Instance(), d);

    // The newest job removed: its rows are gone inside the open transaction, and the grid counts without it.
    d->grdCurrent->selectRow(0);
    d->actRemoveExecute();
    ASSERT_EQ(d->Removed.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(d->Removed[0][0], QStringLiteral("1"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE JobNo = ") + first), QStringList{"0"});
    EXPECT_LT(d->grdCurrent->rowCount(), jobs);
    // Assigning is refused while it is open.
    Messages.clear();
    f->btnAssignClick();
    EXPECT_EQ(Messages, QStringList{"Close debug window first"});

    // The filter asks while removals are pending; No keeps them.
    Messages.clear();
    Answer = VekMessage::mrNo;
    d->cbxPaddock->setCurrentIndex(d->cbxPaddock->count() - 1);
    d->cbxPaddockChange();
    EXPECT_EQ(Messages, QStringList{"Apply filter?  This will undo changes."});
    EXPECT_EQ(d->Removed.size(), 1);
    // Restored: nothing removed, the rows back.
    d->pg->setCurrentIndex(1);
    d->grdRemoved->selectRow(0);
    EXPECT_TRUE(d->btnRestore->isEnabled());
    d->actRestoreExecute();
    EXPECT_TRUE(d->Removed.isEmpty());
    EXPECT_EQ(Snapshot(), before);

    // Removed again and "Finished": rolled back, and the screen counts the real rows.
    d->pg->setCurrentIndex(0);
    d->cbxPaddock->setCurrentIndex(0);
    d->cbxPaddockChange();
    d->grdCurrent->selectRow(0);
    d->actRemoveExecute();
    EXPECT_NE(Snapshot(), before);
    SaveShot(d, QStringLiteral("assign-identity-debug.png"));
    d->btnOk->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfmIARDebug::Instance(), nullptr);
    EXPECT_EQ(Snapshot(), before);

    // Closing the screen with the window open releases it first.
    f->btnDebugClick();
    ASSERT_NE(TfmIARDebug::Instance(), nullptr);
    TfmIARDebug::Instance()->grdCurrent->selectRow(0);
    TfmIARDebug::Instance()->actRemoveExecute();
    delete f;
    EXPECT_EQ(TfmIARDebug::Instance(), nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The register's Tools item opens the screen, modally, and the register is shown again afterwards.
TEST_F(AssignIdentityForm_, TheRegistersToolsItemOpensTheScreen)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    w->ShowItem(AnimalRegister::stCurrent)->trigger();
    QStringList opened;
    KeyForms::SetModalRunner([&](QDialog *D) {
        if (auto *f = qobject_cast<TfmAssignIdentity *>(D))
            opened << f->windowTitle() + u'|' + f->edtMobCodes->text();
        return 2;
    });
    QAction *item = w->pmTools->findChild<QAction *>(QStringLiteral("miAssignIdentity"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Assign Tagged Animals to Mobs..."));
    item->trigger();
    EXPECT_EQ(opened, QStringList{"Assign Tagged Animals To Mobs|None Selected"});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// A removal failing at a job table after others (the stock rows, after the mob's statistics were deleted) takes
// back what it had deleted; the error reaches the trap and nothing is listed as removed.
TEST_F(AssignIdentityForm_, ARemovalFailingHalfWayIsUndoneWhole)
{
    const QStringList before = Snapshot();
    TfmAssignIdentity f;
    f.MobIDs = {QString::number(MobEwes)};
    f.FillGrid(false);
    f.btnDebugClick();
    TfmIARDebug *d = TfmIARDebug::Instance();
    ASSERT_NE(d, nullptr);
    ASSERT_LT(d->JobTables.indexOf(QStringLiteral("LS_MobStats")), d->JobTables.indexOf(QStringLiteral("LS_StkdPdks")));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailDelete BEFORE DELETE ON LS_StkdPdks BEGIN SELECT "
                                        "RAISE(ABORT, 'disk full'); END"));
    d->grdCurrent->selectRow(0);
    d->actRemoveExecute();
    EXPECT_TRUE(d->Removed.isEmpty());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(QStringLiteral("disk full")));
    EXPECT_EQ(Snapshot(), before);
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailDelete"));
}

// Mob codes, paddock, farm and group names as users type them reach the grid as typed.
TEST_F(AssignIdentityForm_, HostileNamesAreShownAsTyped)
{
    // The ewes' stocking moved from the yards to a paddock of a farm.
    const int mob = MobEwes;
    const QString pdk = QString::number(LivestockFixture::PdkTop);
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET PdkID = %1 WHERE MobID = %2 AND [Current] <> 0").arg(pdk).arg(mob));
    for (const QString &name : TestSupport::HostileNames()) {
        SCOPED_TRACE(name.toStdString());
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LS_MobsList SET MobCode = :n WHERE MobID = :m"),
                             {{QStringLiteral("n"), name}, {QStringLiteral("m"), mob}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :n WHERE PdkID = :p"),
                             {{QStringLiteral("n"), name}, {QStringLiteral("p"), pdk.toInt()}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :n WHERE FarmID = (SELECT FarmID FROM "
                                            "PdkStats WHERE PdkID = :p)"),
                             {{QStringLiteral("n"), name}, {QStringLiteral("p"), pdk.toInt()}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LS_StkdPdks SET [Group] = :n WHERE MobID = :m"),
                             {{QStringLiteral("n"), QString(name + QStringLiteral("!"))}, {QStringLiteral("m"), mob}});
        TfmAssignIdentity f;
        f.MobIDs = {QString::number(mob)};
        f.FillGrid(false);
        const QStringList rows = GridRows(f);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].startsWith(QStringLiteral("%1|%1|%1|%1!|").arg(name))) << rows[0].toStdString();
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// An assignment failing inside the identity dialog opened from this screen writes nothing and leaves the grid's
// counts as they were.
TEST_F(AssignIdentityForm_, AnAssignmentFailingInTheDialogChangesNothing)
{
    StartupServices::Connect();
    for (int id : {61, 62})
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES "
                            "(%1, %2, 'TAG%2', 'F', 0, -99, -99)").arg(LivestockFixture::ClientID).arg(id));
    TfmAssignIdentity f;
    f.MobIDs = {QString::number(MobEwes)};
    f.FillGrid(false);
    const QStringList rowsBefore = GridRows(f);
    ASSERT_EQ(rowsBefore.size(), 1);
    f.ToggleRow(1);
    ASSERT_TRUE(f.btnAssign->isEnabled());
    const QStringList before = Snapshot();
    const auto form = [] {
        QWidget *d = QApplication::activeModalWidget();
        return d ? d->findChild<TfmSelectAnimal *>() : nullptr;
    };
    bool reached = false;
    RunModalSteps(
        {[&] {
            TfmSelectAnimal *s = form();
            ASSERT_TRUE(s);
            for (int i = 0; i < s->lbxLeft->count(); ++i)
                s->lbxLeft->item(i)->setSelected(s->lbxLeft->item(i)->text().startsWith(QStringLiteral("TAG6")));
            s->btnIncludeClick();
            ASSERT_EQ(s->lbxRight->count(), 2);
            RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailAssign BEFORE INSERT ON SA_Jobs WHEN (SELECT "
                                                "Count(*) FROM SA_Jobs WHERE JobNo = -1) >= 1 BEGIN SELECT "
                                                "RAISE(ABORT, 'injected fault'); END"));
            s->btnOk->click();
            // The dialog stays with the choices; the fault was reported once.
            EXPECT_EQ(form(), s);
            EXPECT_EQ(Shell.Traps.size(), 1);
            EXPECT_EQ(Snapshot(), before);
            reached = true;
            s->btnCancel->click();
        }},
        [&] {
            f.btnAssignClick();
            return true;
        },
        [&] { return form() != nullptr; },
        [] {
            if (QWidget *d = QApplication::activeModalWidget())
                if (auto *dialog = qobject_cast<QDialog *>(d))
                    dialog->reject();
        });
    EXPECT_TRUE(reached);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailAssign"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(GridRows(f), rowsBefore);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(QStringLiteral("injected fault")));
}

} // namespace
