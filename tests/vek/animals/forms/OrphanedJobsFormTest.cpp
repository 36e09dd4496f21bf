// The register's maintenance screens, opened from its Tools menu: the manual recalculation with its warning, its
// question (a count with thousands separators) and its progress label; the orphaned records screen on a job of no
// livestock table, both pages' lists with and without the mob/paddock filter, a removal and a restore stamped with
// the clock, the automatic recalculation at "Finished" covering only the flagged animals; and the note on a
// database without orphaned rows.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/OrphanedJobsForms.h"
#include "vek/base/VekMessage.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;
using LivestockFixture::MobEwes;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkTop;

// Drives the two maintenance dialogs without a user: a modal runner stands in for each dialog's
// event loop, and a message presenter records each message and returns a preset answer. SetUp
// leaves one orphaned job, 960, with three animals on two different movements, so the counts and
// lists expected below follow from it. The tests open the register, trigger a Tools action and let
// the runner work the dialog inside that call, then check the database and the recorded messages.
// Checks inside a runner count only if it ran, which is why the second test also sets flags there.
class OrphanedJobsForm : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // Only job 960 is orphaned: the fixture's own animal-only jobs go.
        Exec("DELETE FROM SA_StkdPdks WHERE JobNo > 0");
        // The second test computes the same StartDate() + 70 for the date it expects in the job
        // list, so the two must change together.
        const TDateTime day = LivestockFixture::StartDate() + 70;
        for (int id : {Sire, CycleA}) {
            Whereabouts::InsertSAStkdPdk(id, 960, 1, 1153, day, MobEwes, PdkTop, MobEwes, PdkFlat, 0);
            AnimalJobs::InsertSAJob(id, 960, 1, day, 1153, 1, QString(), 0, 0, 0, 0);
        }
        // CycleB gets a whereabouts row but no job row, and the screen is still expected to count
        // and list it along with the other two.
        Whereabouts::InsertSAStkdPdk(CycleB, 960, 1, 1153, day, MobEwes, PdkTop, MobEwes, PdkFlat, 0);
        // The 8 is CycleB's AnimalID written out. An empty source mob makes its movement differ
        // from the one Sire and CycleA share, which gives the job two movements for three animals.
        Exec("UPDATE SA_StkdPdks SET FromMobID = NULL WHERE AnimalID = 8 AND JobNo = 960");
        // With all flags cleared first, the animals flagged later are those the screen itself
        // flagged, and "3 of 3" can be expected.
        Exec("UPDATE SA_AllAnimals SET RecalcWhereabouts = False");
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Caption + u'|' + R.Heading + u'|' + R.Text;
            return Answer;
        });
    }
    // The presenter captures this test object, so it is taken away before the object dies; a
    // message in a later test would otherwise reach a destroyed fixture.
    void TearDown() override
    {
        VekMessage::SetPresenter(nullptr);
        TRegisterFormFixture::TearDown();
    }
    TfmIARMain *OpenRegister(TScafoldForm &Main)
    {
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        TfmIARMain *w = IARMainForm::Instance();
        w->ShowItem(AnimalRegister::stCurrent)->trigger();
        // The menu is not popped up in the tests, so the signal Qt sends before showing it is
        // emitted by hand to run what hangs on it.
        Q_EMIT w->pmTools->aboutToShow();
        return w;
    }
    // Searches by object name through all descendants of the menu, and gives null when no action
    // has that name.
    static QAction *Tool(TfmIARMain *W, const char *Name)
    {
        return W->pmTools->findChild<QAction *>(QLatin1String(Name));
    }
    // A cell without an item counts as an empty string, so the result has one entry for each row
    // and can be compared as a whole list.
    static QStringList Column(QTableWidget *G, int C)
    {
        QStringList out;
        for (int r = 0; r < G->rowCount(); ++r)
            out << (G->item(r, C) ? G->item(r, C)->text() : QString());
        return out;
    }
    QStringList Messages;
    // Returned for every message. 6 lets the recalculation go ahead and 7 declines it, as the
    // first test shows.
    int Answer = 6;
};

TEST_F(OrphanedJobsForm, TheManualRecalculationWarnsAsksAndCountsWithSeparators)
{
    // 1,234 animals in all.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
        // IDs 2000 to 3223 make 1,224 new animals, which with the 10 already there give the 1,234
        // expected in the question and the label.
        for (int id = 2000; id < 2000 + 1224; ++id)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, "
                                                "MobID, PdkID) VALUES (1, :A, :V, 'F', 0, 5, 5)"),
                                 {{QStringLiteral("A"), id}, {QStringLiteral("V"), QStringLiteral("X%1").arg(id)}});
    });
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = OpenRegister(main);
    QStringList labels;
    bool declined = false;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = dynamic_cast<TfmRecalculateIARWhereabouts *>(D);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 2;
        EXPECT_EQ(f->lblProgress->text(), QStringLiteral("Press OK to begin..."));
        // Declined: nothing changes and the dialog stays.
        Answer = 7;
        f->btnOkClick();
        // Read before the second click, because an accepted run changes the state being checked.
        declined = !f->Done() && f->btnOk->isEnabled();
        Answer = 6;
        // The run finishes inside btnOkClick, so its intermediate labels can only be caught from a
        // signal sent on the way. Connecting after the declined click keeps that attempt out of
        // the list.
        QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, f,
                         [&labels, f] { labels << f->lblProgress->text(); });
        f->btnOkClick();
        return f->result();
    });
    Tool(w, "miRecalculateWhereabouts")->trigger();
    EXPECT_TRUE(declined);
    // One warning and two questions, the declined and the accepted one; index 2 is the accepted
    // one.
    ASSERT_EQ(Messages.size(), 3);
    EXPECT_EQ(Messages[0], QStringLiteral("Recalculate Whereabouts|Important|We strongly recommend that you backup your "
                                          "data before proceeding."));
    EXPECT_EQ(Messages[2], QStringLiteral("Animal Whereabouts|Confirm|1,234 animals will be updated.\r\n\r\nDo you "
                                          "want to proceed?"));
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.contains(QStringLiteral("Processing Animals (1,234 of 1,234)...")));
    // Animal 2000 was inserted with mob and paddock 5 but no whereabouts rows, so the
    // recalculation replaces both with -99.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 2000")),
              QStringList{"-99|-99"});
}

TEST_F(OrphanedJobsForm, TheScreenListsRemovesRestoresAndRecalculatesTheFlaggedAnimalsAtFinished)
{
    Exec("UPDATE SA_AllAnimals SET MobID = 5, PdkID = 5 WHERE AnimalID IN (1, 3)");
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    // Set before the register opens and its menu signal is sent, so both already see an
    // administrator. The base TearDown resets it.
    UserCaps::SetUserIsAdmin(true);
    TfmIARMain *w = OpenRegister(main);
    ASSERT_TRUE(Tool(w, "miViewOrphanedRecords")->isVisible());
    const TDateTime clock = SysUtils::EncodeDate(2024, 8, 1) + 0.5;
    bool shown = false, recalculated = false;
    KeyForms::SetModalRunner([&](QDialog *D) {
        // The same runner serves both dialogs, as pressing Finished leads to the recalculation, so
        // the type is tested first.
        if (auto *r = dynamic_cast<TfmRecalculateIARWhereabouts *>(D)) {
            // The automatic run: "Preparing...", no question, the flagged animals only.
            r->FormShow();
            EXPECT_EQ(r->lblProgress->text(), QStringLiteral("Preparing..."));
            EXPECT_FALSE(r->btnOk->isEnabled());
            // The timer's handler is called directly instead of waiting for the timer, just as
            // FormShow is called because the runner does not show the dialog.
            r->tmrAutoTimer();
            recalculated = r->Done();
            EXPECT_EQ(r->lblProgress->text(), QStringLiteral("Processing Animals (3 of 3)..."));
            return r->result();
        }
        auto *f = dynamic_cast<TfmIAROrphanedJobs *>(D);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 2;
        shown = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Orphaned IAR Job Records"));
        EXPECT_EQ(f->pcPages->tabText(0), QStringLiteral("Current Transactions"));
        EXPECT_EQ(f->grdJobs[0]->horizontalHeaderItem(4)->text(), QStringLiteral("Date\nRestored"));
        EXPECT_EQ(f->grdJobs[1]->horizontalHeaderItem(4)->text(), QStringLiteral("Date\nRemoved"));
        const QString date = SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy"), LivestockFixture::StartDate() + 70);
        EXPECT_EQ(Column(f->grdJobs[0], 0), QStringList{date});
        EXPECT_EQ(Column(f->grdJobs[0], 2), QStringList{"2"});
        EXPECT_EQ(Column(f->grdJobs[0], 3), QStringList{"3"});
        EXPECT_EQ(Column(f->grdJobs[0], 4), QStringList{""});
        EXPECT_EQ(f->grdMobPdk[0]->rowCount(), 2);
        EXPECT_EQ(Column(f->grdAnimals[0], 0), (QStringList{VisualIDOf(Sire), VisualIDOf(CycleA), VisualIDOf(CycleB)}));
        // The filter, ticked on one page, ticks the other and narrows to the movement's animals.
        const int nullRow = f->grdMobPdk[0]->item(0, 0)->text().isEmpty() ? 0 : 1;
        f->SelectMobPdk(0, nullRow);
        f->chkMobPdk[0]->setChecked(true);
        // setChecked does not emit clicked in Qt, so the click handler has to be called by hand.
        f->chkMobPdkClick(0);
        EXPECT_TRUE(f->chkMobPdk[1]->isChecked());
        EXPECT_EQ(Column(f->grdAnimals[0], 0), QStringList{VisualIDOf(CycleB)});
        EXPECT_TRUE(f->btnRemove->isEnabled());
        EXPECT_FALSE(f->btnRestore->isEnabled());
        SaveShot(f, QStringLiteral("orphaned-records-current.png"));
        // The removal takes the whole job, not just the one animal the filter shows: page 0 has no
        // jobs left, and all three rows carry the stamp at the end.
        f->actMoveExecute(false);
        EXPECT_TRUE(f->Changed());
        EXPECT_FALSE(f->HasJobs(0));
        EXPECT_TRUE(f->HasJobs(1));
        EXPECT_EQ(Column(f->grdJobs[1], 4), QStringList{SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn AM/PM"),
                                                                                 clock)});
        f->pcPages->setCurrentIndex(1);
        EXPECT_TRUE(f->btnRestore->isEnabled());
        // The filter is still ticked, so this page also lists CycleB alone.
        EXPECT_EQ(Column(f->grdAnimals[1], 0), QStringList{VisualIDOf(CycleB)});
        SaveShot(f, QStringLiteral("orphaned-records-removed.png"));
        f->actMoveExecute(true);
        EXPECT_TRUE(f->HasJobs(0));
        EXPECT_FALSE(f->HasJobs(1));
        f->btnOk->click();
        return f->result();
    });
    Tool(w, "miViewOrphanedRecords")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(recalculated);
    // Removal and restore write the same column, and the clock stands still, so the stamp left by
    // the restore equals the one the removal wrote.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT RemovedReinstatedDate FROM SA_StkdPdks WHERE JobNo = 960")),
              QStringList(3, SysUtils::DateTimeToStr(clock)));
    // The flagged animals were recalculated, the other one was not.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, RecalcWhereabouts FROM SA_AllAnimals WHERE "
                                       "AnimalID IN (1, 3) ORDER BY AnimalID")),
              (QStringList{QStringLiteral("1|%1|%2|False").arg(MobEwes).arg(PdkFlat), "3|5|5|False"}));
    // Neither moving the job nor the automatic recalculation may ask anything; a message would
    // have been recorded here.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(OrphanedJobsForm, ACleanDatabaseGetsTheNoteInsteadOfTheScreen)
{
    // Deletes the rows of job 960 that SetUp added, leaving nothing for the screen to list.
    Exec("DELETE FROM SA_StkdPdks WHERE JobNo > 0");
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no screen expected";
        return 2;
    });
    OrphanedJobsForms::ShowOrphanedJobRecords();
    EXPECT_EQ(Messages, QStringList{"Orphaned IAR Job Records||No orphaned IAR records were found."});
}

} // namespace
