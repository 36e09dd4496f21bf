// The register's group delete and detach window through the register's Tools menu: its texts and first source per
// mode and fall-back, the sources and the warning of "Include animals with transactions", the selection buttons
// and the counts, a delete confirmed, refused, cancelled half-way (Yes rolls back, No goes on) and failing half-way
// (the trap, nothing deleted), the menu rule,
// a detach with its rows, and a detach failing at its second animal reaching the error trap with nothing kept.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/GroupActionForm.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class GroupActionForm_ : public TRegisterFormFixture {
protected:
    TfmIARMain *OpenRegister(TScafoldForm &Main)
    {
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        TfmIARMain *w = IARMainForm::Instance();
        w->ShowItem(AnimalRegister::stMales)->trigger();
        return w;
    }
    // Runs the menu item with the window worked by Work; the window's result is returned by the runner.
    void RunWindow(QAction *Item, const std::function<void(TfmSAGroupAction *)> &Work)
    {
        bool shown = false;
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto *f = dynamic_cast<TfmSAGroupAction *>(D);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 2;
            shown = true;
            f->setResult(0);
            Work(f);
            return f->result();
        });
        Item->trigger();
        EXPECT_TRUE(shown);
    }
    static QStringList Listed(TfmSAGroupAction *F)
    {
        QStringList out;
        for (int i = 0; i < F->lbxAnimals->count(); ++i)
            out << F->lbxAnimals->item(i)->text();
        return out;
    }
    static void Select(TfmSAGroupAction *F, const QStringList &VisualIDs)
    {
        for (int i = 0; i < F->lbxAnimals->count(); ++i)
            F->lbxAnimals->item(i)->setSelected(VisualIDs.contains(F->lbxAnimals->item(i)->text()));
    }
};

using AnimalFixture::VisualIDOf;

TEST_F(GroupActionForm_, TheDeleteWindowOffersSelectsConfirmsAndRollsBackACancel)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    UserCaps::SetUserIsAdmin(true);
    Exec("UPDATE SA_AllAnimals SET OffFarm = False, MobID = -99, PdkID = -99, Status = 0");
    Exec("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 10 WHERE AnimalID = 1");
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID = 8");
    TfmIARMain *w = OpenRegister(main);
    Q_EMIT w->pmTools->aboutToShow();
    const QStringList items = [w] {
        QStringList out;
        for (QAction *a : w->pmTools->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }();
    // Detach just before "Delete Animal...", the group delete just after it.
    const qsizetype detach = items.indexOf(QStringLiteral("Detach Animals from Mobs..."));
    ASSERT_GE(detach, 0);
    EXPECT_EQ(items.mid(detach, 3), (QStringList{"Detach Animals from Mobs...", "Delete Animal...", "Group Delete Animals..."}));

    // No row chosen: the register falls back to all it shows, so "IAR Main All" comes first.
    const QString answered = Scalar("SELECT COUNT(*) FROM SA_AllAnimals");
    RunWindow(w->miGroupDeleteAnimals, [&](TfmSAGroupAction *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Group Delete Animals"));
        EXPECT_EQ(f->btnOK->text(), QStringLiteral("Delete"));
        EXPECT_EQ(f->gbSource->title(), QStringLiteral("Show Unassigned Animals From"));
        EXPECT_TRUE(f->pnlDate->isHidden());
        EXPECT_TRUE(f->chkDeleteAssigned->isEnabled());
        EXPECT_TRUE(f->rbIARMainAll->isChecked());
        // The males on the farm without a mob; the one in a mob comes with the tick, after its warning.
        EXPECT_EQ(Listed(f), (QStringList{VisualIDOf(6), VisualIDOf(10)}));
        f->chkDeleteAssigned->setChecked(true);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Warning"));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("WARNING: Using this option will also remove")));
        EXPECT_EQ(Listed(f), (QStringList{VisualIDOf(1), VisualIDOf(6), VisualIDOf(10)}));
        f->chkDeleteAssigned->setChecked(false);
        EXPECT_EQ(Shell.Messages.size(), 1);
        f->rbAll->setChecked(true);
        EXPECT_EQ(Listed(f).size(), 8); // every on-farm animal of no mob: off-farm 8 and the sire left out
        f->btnSelectAll->click();
        EXPECT_EQ(f->StatusPanels[0]->text(), QStringLiteral("8 Animals Listed"));
        EXPECT_EQ(f->StatusPanels[1]->text(), QStringLiteral("8 Animals Selected"));
        f->btnInvertSelection->click();
        EXPECT_EQ(f->StatusPanels[1]->text(), QStringLiteral("0 Animals Selected"));
        f->btnSelectAll->click();
        f->btnSelectNone->click();
        EXPECT_EQ(f->SelectedAnimalIDs(), QList<int>());
        Select(f, {VisualIDOf(6), VisualIDOf(10)});
        SaveShot(f, QStringLiteral("group-delete-animals.png"));
        // No to the confirmation: closed with OK, nothing deleted.
        Shell.Messages.clear();
        Shell.MessageAnswers = {7};
        f->btnOK->click();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Do you want to delete these animals and remove them from all "
                                                         "transactions, including weights & traits?"));
        EXPECT_EQ(f->result(), 1);
    });
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals"), answered);

    // Two rows chosen: "IAR Main Selected" first. Cancel pressed during the run, Yes to the question: rolled back.
    const auto chooseRows = [w](QList<int> Rows) {
        w->grdAnimals->UnselectAllRows();
        for (int r : Rows)
            w->grdAnimals->SetRowSelected(r, true);
    };
    chooseRows({1, 3}); // Visual ID order of the males: 1, 6, 8, 10
    RunWindow(w->miGroupDeleteAnimals, [&](TfmSAGroupAction *f) {
        EXPECT_TRUE(f->rbIARMainSelected->isChecked());
        EXPECT_EQ(Listed(f), (QStringList{VisualIDOf(6), VisualIDOf(10)}));
        f->btnSelectAll->click();
        Shell.Messages.clear();
        Shell.MessageAnswers = {6, 6};
        QTimer::singleShot(0, f->btnCancel, &QPushButton::click);
        f->btnOK->click();
        ASSERT_EQ(Shell.Messages.size(), 2);
        EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Are you sure you want to cancel the group delete?\r\nIf you "
                                                         "cancel the group delete, all changes will be rolled back."));
        EXPECT_EQ(Shell.Messages[1].Alignment, VekMessage::taLeftJustify);
    });
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals"), answered);

    // No to the cancel question: the delete goes on and commits; the register shows what is left.
    chooseRows({1, 3});
    RunWindow(w->miGroupDeleteAnimals, [&](TfmSAGroupAction *f) {
        f->btnSelectAll->click();
        Shell.MessageAnswers = {6, 7};
        QTimer::singleShot(0, f->btnCancel, &QPushButton::click);
        f->btnOK->click();
    });
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM SA_AllAnimals WHERE AnimalID IN (6, 10)"), QStringList{"0"});
    QStringList shown;
    for (int r = 0; r < w->Query()->RecordCount(); ++r)
        shown << w->Query()->ValueAt(r, w->Query()->FieldByName(QStringLiteral("AnimalID"))).toString();
    EXPECT_EQ(shown, (QStringList{"1", "8"}));

    // A delete failing half-way reaches the trap as "GroupDeleteAnimals" and keeps every animal.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_delete BEFORE DELETE ON SA_AllAnimals WHEN OLD.AnimalID = 1 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QString left = Scalar("SELECT COUNT(*) FROM SA_AllAnimals");
    RunWindow(w->miGroupDeleteAnimals, [&](TfmSAGroupAction *f) {
        f->rbAll->setChecked(true);
        f->chkDeleteAssigned->setChecked(true);
        f->btnSelectAll->click();
        Shell.MessageAnswers = {6};
        f->btnOK->click();
        EXPECT_EQ(f->result(), 1);
    });
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("GroupDeleteAnimals"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals"), left);
    Shell.Traps.clear();

    // Without the IARAdmin write right the item is disabled and does nothing.
    UserCaps::SetUserIsAdmin(false);
    Q_EMIT w->pmTools->aboutToShow();
    EXPECT_FALSE(w->miGroupDeleteAnimals->isEnabled());
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no window without the right";
        return 2;
    });
    w->RunGroupAction(GroupActions::gmDelete);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(GroupActionForm_, TheDetachWindowDetachesOnItsDateAndKeepsNothingOfAFailure)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    Exec("UPDATE SA_AllAnimals SET OffFarm = False, MobID = -99, PdkID = -99, Status = 0");
    Exec("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 10 WHERE AnimalID IN (1, 6, 10)");
    TfmIARMain *w = OpenRegister(main);
    RunWindow(w->miDetachAnimals, [&](TfmSAGroupAction *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Detach Animals from Mobs"));
        EXPECT_EQ(f->btnOK->text(), QStringLiteral("Detach"));
        EXPECT_EQ(f->gbSource->title(), QStringLiteral("Show Assigned Animals From"));
        EXPECT_FALSE(f->pnlDate->isHidden());
        EXPECT_FALSE(f->chkDeleteAssigned->isEnabled());
        EXPECT_EQ(f->edTheDate->date(), QDate(2024, 8, 1));
        EXPECT_TRUE(f->rbIARMainAll->isChecked());
        EXPECT_EQ(Listed(f), (QStringList{VisualIDOf(1), VisualIDOf(6), VisualIDOf(10)}));
        Select(f, {VisualIDOf(6), VisualIDOf(10)});
        f->edTheDate->setDate(QDate(2024, 7, 20));
        SaveShot(f, QStringLiteral("detach-animals.png"));
        Shell.MessageAnswers = {6};
        f->btnOK->click();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
            QStringLiteral("Do you want to detach these animals from their mobs?\r\n\r\nNOTE: Animals with")));
    });
    EXPECT_EQ(QueryRows("SELECT AnimalID, TheDate, ToMobID FROM SA_StkdPdks WHERE JobNo = -2 AND TheDate = #7/20/2024# "
                        "ORDER BY Sequence"),
              (QStringList{"6|20/07/2024|-99", "10|20/07/2024|-99"}));
    EXPECT_EQ(QueryRows("SELECT AnimalID, MobID, PdkID FROM SA_AllAnimals WHERE AnimalID IN (1, 6, 10) ORDER BY AnimalID"),
              (QStringList{"1|102|10", "6|-99|-99", "10|-99|-99"}));

    // A failure at the second animal: the trap names the routine and the first keeps its mob too.
    Exec("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 10 WHERE AnimalID IN (6, 10)");
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_job BEFORE INSERT ON SA_Jobs WHEN NEW.AnimalID = 6 AND "
                                        "NEW.JobNo = -2 AND NEW.TheDate > 45500 BEGIN SELECT RAISE(ABORT, 'injected'); "
                                        "END"));
    const QString moves = Scalar("SELECT COUNT(*) FROM SA_StkdPdks");
    RunWindow(w->miDetachAnimals, [&](TfmSAGroupAction *f) {
        Select(f, {VisualIDOf(1), VisualIDOf(6)});
        Shell.MessageAnswers = {6};
        f->btnOK->click();
    });
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts()[0].startsWith(QStringLiteral("TfmSAGroupAction.btnOKClick()"))) << Shell.TrapTexts()[0].toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_StkdPdks"), moves);
    EXPECT_EQ(QueryRows("SELECT AnimalID, MobID FROM SA_AllAnimals WHERE AnimalID IN (1, 6) ORDER BY AnimalID"),
              (QStringList{"1|102", "6|102"}));
}

} // namespace
