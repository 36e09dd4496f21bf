// The livestock activities diary docked in a main window on the fixture client with one job of each record kind:
// the date list and lines, the display options and layout, the edit button and Tools menu states, and the commands
// through a stand-in wizard that saves a movement the way the wizard's save does.

#include "tests/vek/livestock/LSDataTest.h"
#include "tests/vek/livestock/forms/LSDiarySteps.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/WriteFaults.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSEditRecs.h"
#include "lib/ovcont/ovDBDate.h"
#include "vek/livestock/forms/LSDiaryForm.h"
#include "vek/livestock/forms/LSPickDate.h"
#include "vek/livestock/forms/LADFilterForm.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/livestock/forms/LSFoundStockForm.h"
#include "vek/livestock/forms/LSForms.h"
#include "vek/livestock/forms/LSMobNotesForm.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/KeyForms.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/base/Screens.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace LivestockFixture;
using namespace LSDiarySteps;

namespace {

class TLSDiaryFormTest : public TLSDataTest {
protected:
    void SetUp() override
    {
        TLSDataTest::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::Permissions()->Livestock->SetWrite(true);
        LADiary::RebuildLADiary(0, false, false, false);
        Main.setCentralWidget(new QWidget(&Main));
        Main.resize(1100, 600);
        Main.show();
        Global::SetMainForm(&Main);
        // The stand-in wizard: a new job moves ten ewes from the yards to Ridge at the asked date and rebuilds the
        // diary from there, as the wizard's save does; an edit is looked at and left.
        Registry::Entry<LSEditRecs::TShowLSWizard>() = [this](const LSEditRecs::TLSWizardRequest &R) {
            LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            Asked << R;
            // The wizard's shared data is copied while the wizard is open, because the state is
            // reset once it returns: the edit test finds IsEdit false again afterwards.
            SeenInsert = w.IsInsert, SeenSequence = w.Sequence(), SeenJobNo = w.JobNo, SeenIsEdit = w.IsEdit;
            if (w.IsEdit)
                return false;
            Saved = Move(MobEwes, Yards, {{PdkRidge, 10, 0}}, R.Date, QStringLiteral("Ewes"));
            // Without a rebuild from the job's date the diary table would not know the new
            // movement, and the Add test would not see mov among the marks of the 11th.
            LADiary::RebuildLADiary(R.Date, false, true, false);
            w.SetJobDate(R.Date);
            // The date and the changed flag are left in the shared data, next to the true result,
            // as the wizard's word that a job was saved and on which day.
            w.JobChanged = true;
            return true;
        };
    }
    void TearDown() override
    {
        // The form goes first, while the window it is docked in and the main form pointer are
        // still there. The wizard entry must go too, since its lambda holds this fixture.
        LSDiaryForm::FreeForm();
        Registry::Entry<LSEditRecs::TShowLSWizard>() = nullptr;
        LSEditRecs::ClearLSLivestockWrite();
        Global::SetMainForm(nullptr);
        SettingsStoreFixture::Release();
        TLSDataTest::TearDown();
    }
    TLS_DiaryForm *Open(TDateTime Date)
    {
        // A further call works on the same form while it exists, so a pointer from an earlier Open
        // stays usable until FreeForm.
        LSDiaryForm::ShowLSDiary(true, Date);
        return LSDiaryForm::Form();
    }
    // Mob, paddock, item and number of each grid row.
    static QStringList Rows(TLS_DiaryForm *F)
    {
        QStringList rows;
        for (int r = 0; r < F->RecList->rowCount(); ++r) {
            QStringList cells;
            // A cell without an item gives an empty text, so the four parts keep their places, as
            // in M-22-001-01A|Top (Riv)||20, where the third part is empty.
            for (int c : {1, 3, 5, 7})
                cells << (F->RecList->item(r, c) ? F->RecList->item(r, c)->text() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }
    // The fixture's split leans on the moved rams: not part of the movement's story.
    void DropTheSplit()
    {
        // Job 901 is the split; the rebuild afterwards takes its mark out of the diary, since
        // deleting the rows alone leaves LA_Diary as it was.
        Exec(QStringLiteral("DELETE FROM LS_Splits WHERE JobNo = 901"));
        Exec(QStringLiteral("DELETE FROM LS_Moves WHERE JobNo = 901"));
        LADiary::RebuildLADiary(0, false, false, false);
    }
    // The Delete key on the movement of the 5th, every question answered Yes.
    TLS_DiaryForm *DeleteTheMovement(TScriptedShell &Shell)
    {
        TLS_DiaryForm *f = Open(Day(5));
        SelectRow(f, QStringLiteral("From: "));
        Shell.MessageAnswers = {6, 6, 6, 6};
        // The key goes to the grid and not to the menu item, so the grid's own key handling is
        // covered too.
        QTest::keyClick(f->RecList, Qt::Key_Delete);
        return f;
    }
    QMainWindow Main;
    // Requests in the order they came; the Seen fields hold the wizard's state at the latest of
    // them only.
    QList<LSEditRecs::TLSWizardRequest> Asked;
    bool SeenInsert = false, SeenIsEdit = false;
    int SeenSequence = 0, SeenJobNo = 0;
    TJob Saved;
};

TEST_F(TLSDiaryFormTest, DockedAtADateWithItsLinesInKeyOrder)
{
    TLS_DiaryForm *f = Open(Day(11));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Global::MainPanel(), f->ParentPanel);
    EXPECT_EQ(f->YearList->currentText(), QStringLiteral("2024"));
    // The 13th holds only a tally error: its mark alone.
    EXPECT_EQ(Dates(f), (QStringList{"July", "-13-Sat   (*  )", "-11-Thu   (mat,sup,vet,prg,shearing)",
                                     "-10-Wed   (trn,agtaway)", "-9-Tue   (pch,bth)", "-8-Mon   (sal)",
                                     "-7-Sun   (num)", "-6-Sat   (split)", "-5-Fri   (mov)", "-1-Mon   (num)"}));
    EXPECT_EQ(f->pnlDiaryTitle->text(), QStringLiteral("Livestock Activities Diary - Thu. 11 Jul 2024"));
    EXPECT_EQ(Rows(f),
              (QStringList{"M-22-001-01A|Top (Riv)||20", "M-22-001-01A|Top (Riv)||20",
                           "M-22-001-01A|Top (Riv)|Crutching Event|20", "F-22-002-01A|Flat (Riv)|Pregnancy Test|15",
                           "F-22-002-01A|Flat (Riv)|Autumn 2024|15"}));
    // The two cost columns are 9 and 10, the last ones, so switching them off leaves nine.
    EXPECT_EQ(f->RecList->columnCount(), 11);
    EXPECT_EQ(f->RecList->horizontalHeaderItem(10)->text(), QStringLiteral("Total $"));
    EXPECT_EQ(f->RecList->horizontalHeaderItem(9)->text(), QStringLiteral("$ / Hd"));
    SaveShot(&Main, QStringLiteral("lsdiary_docked_costs.png"));

    // Costs off: nine columns, the setting kept.
    f->Item(QStringLiteral("ShowCostsAndIncome1"))->trigger();
    EXPECT_EQ(f->RecList->columnCount(), 9);
    // The default passed is true, so only a stored false can satisfy this check.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("LadShowCostsAndIncome"), true));
    SaveShot(&Main, QStringLiteral("lsdiary_docked_nocosts.png"));

    // A date without records falls on the newest date of its year.
    f->ShowDate(true, Day(20));
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("13-Sat   (*  )"));
}

// Looking at the diary needs no room on the disk: on a full one it opens at the date with its days and lines, and
// says nothing of a save.
TEST_F(TLSDiaryFormTest, OnAFullDiskTheDiaryOpensWithItsDaysAndLines)
{
    TScriptedShell Shell;
    TLS_DiaryForm *f = nullptr;
    {
        // The full disk lasts only for the opening; the scope ends it before the checks, and f is
        // declared outside to survive it.
        const WriteFaults::TDiskFull full;
        f = Open(Day(11));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Global::MainPanel(), f->ParentPanel);
    EXPECT_EQ(f->pnlDiaryTitle->text(), QStringLiteral("Livestock Activities Diary - Thu. 11 Jul 2024"));
    EXPECT_EQ(Rows(f).size(), 5);
}

TEST_F(TLSDiaryFormTest, AClientWithoutRecordsShowsNothing)
{
    // Only the diary table is emptied, the job records stay; a window that rebuilt on opening
    // would list days again.
    Exec(QStringLiteral("DELETE FROM LA_Diary"));
    TLS_DiaryForm *f = Open(Day(11));
    EXPECT_EQ(f->YearList->count(), 0);
    EXPECT_EQ(f->DateList->topLevelItemCount(), 0);
    EXPECT_TRUE(f->Lines.Lines().empty());
    EXPECT_FALSE(f->EditRec->isEnabled());
}

TEST_F(TLSDiaryFormTest, TheYearArrowsMoveToAnotherListedYearKeepingMonthAndDay)
{
    Exec(QStringLiteral("INSERT INTO LA_Diary (ClientID, JobNo, TheDate, movrecs) VALUES (1, 0, %1, True)")
             .arg(SysUtils::EncodeDate(2023, 7, 11)));
    TLS_DiaryForm *f = Open(Day(11));
    EXPECT_EQ(f->YearList->count(), 2);
    EXPECT_EQ(f->YearList->itemText(0), QStringLiteral("2024")); // newest first
    // The step goes by time and not by list position: -1 is the earlier year, 2023, although it
    // stands at index 1 below 2024.
    f->SeasonSpin->stepBy(-1);
    EXPECT_EQ(f->YearList->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(Dates(f), (QStringList{"July", "-11-Tue   (mov)"}));
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("11-Tue   (mov)"));
    f->SeasonSpin->stepBy(-1); // no earlier year
    EXPECT_EQ(f->YearList->currentText(), QStringLiteral("2023"));
    f->SeasonSpin->stepBy(1);
    // Back in 2024 the same month and day are selected, 11 July, and not the newest day of the
    // year, the 13th.
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("11-Thu   (mat,sup,vet,prg,shearing)"));
}

TEST_F(TLSDiaryFormTest, TheLayoutIsKeptWithItsMinimumWidthsAndFiltersResetForAnotherClient)
{
    TLS_DiaryForm *f = Open(Day(11));
    // A width of 5 is below the minimum for column 0, so 16 is stored; 123 is stored as it is, and
    // column 4 is kept at 0, so the minimum does not reach every column.
    f->RecList->setColumnWidth(0, 5);
    f->RecList->setColumnWidth(1, 123);
    f->SaveLayout();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("LSCol0"), -1), 16);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("LSCol1"), -1), 123);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("LSCol4"), -1), 0);
    // The width is spoiled first, so that 123 can only come from the stored layout.
    f->RecList->setColumnWidth(1, 40);
    f->RestoreLayout();
    EXPECT_EQ(f->RecList->columnWidth(1), 123);
    EXPECT_EQ(f->RecList->columnWidth(0), 16);

    // The filters belong to the client they were set for.
    f->EditedOnly = true;
    f->HiddenKinds.set(23);
    LSDiaryForm::ShowLSDiary(true, Day(11));
    EXPECT_TRUE(f->EditedOnly) << "same client: kept";
    // Changing the remembered client number stands for a change of client: the next showing finds
    // filters set for 99 and drops them.
    f->FilterClientID = 99;
    LSDiaryForm::ShowLSDiary(true, Day(11));
    EXPECT_FALSE(f->EditedOnly);
    EXPECT_TRUE(f->HiddenKinds.none());
}

TEST_F(TLSDiaryFormTest, TheEditButtonAndToolsMenuFollowKindLockAndRights)
{
    TLS_DiaryForm *f = Open(Day(7));
    // MinRebuild 0 stands for no limit. In these rows AddBefore goes by the date alone: it is off
    // for the 7th under a limit of the 8th and for the 11th under the 12th, but stays on without
    // write rights. Delete needs write rights, and for the locked Deaths also a date that is not
    // before the limit. Edit is disabled only for the locked kind before the limit, while missing
    // rights leave it enabled as View.
    const struct {
        TDateTime Date;
        const char *Item;
        bool Write;
        TDateTime MinRebuild;
        bool Edit;
        const char *Caption;
        bool Delete, AddBefore;
    } cases[] = {
        {Day(7), "Deaths", true, 0, true, "Edit", true, true},
        // a locked kind before the minimum rebuild date is only viewed
        {Day(7), "Deaths", true, Day(8), false, "&View", false, false},
        {Day(7), "Deaths", false, 0, true, "&View", false, true},
        // not a locked kind, but before the date for an insert
        {Day(11), "Pregnancy", true, Day(12), true, "Edit", true, false},
        {Day(11), "Pregnancy", false, 0, true, "&View", false, true},
    };
    for (const auto &c : cases) {
        // The write right is held in two places, and a case sets both so that they agree.
        LSEditRecs::SetLSLivestockWrite(c.Write);
        UserCaps::Permissions()->Livestock->SetWrite(c.Write);
        f->ShowDate(false, c.Date);
        f->MinRebuildDate = c.MinRebuild;
        SelectRow(f, QLatin1String(c.Item));
        // The rights and the date were set straight on the objects, so the states are worked out
        // again by hand before they are read.
        f->UpdateEditButton();
        f->PrepareToolsMenu();
        const std::string name = std::string(c.Item) + (c.Write ? " write " : " read ") + std::to_string(c.MinRebuild);
        EXPECT_EQ(f->EditRec->isEnabled(), c.Edit) << name;
        EXPECT_EQ(f->EditRec->text(), QLatin1String(c.Caption)) << name;
        EXPECT_EQ(f->Item(QStringLiteral("Delete1"))->isEnabled(), c.Delete) << name;
        EXPECT_EQ(f->Item(QStringLiteral("AddBefore1"))->isEnabled(), c.AddBefore) << name;
        EXPECT_FALSE(f->Item(QStringLiteral("CopyJob1"))->isEnabled()) << name;
        EXPECT_FALSE(f->Item(QStringLiteral("SANDetails1"))->isVisible()) << name;
    }
    // The Delete key does nothing while the item is disabled.
    LSEditRecs::SetLSLivestockWrite(false);
    f->ShowDate(false, Day(7));
    SelectRow(f, QStringLiteral("Deaths"));
    TScriptedShell shell;
    // The key reaches the grid without passing the menu, so the handler has to respect the
    // disabled item itself; no question is asked and job 902 keeps its row.
    QTest::keyClick(f->RecList, Qt::Key_Delete);
    EXPECT_TRUE(shell.Messages.isEmpty());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE JobNo = 902")), QStringList{"1"});
    f->ToolsMenu->popup(f->Tools->mapToGlobal(QPoint(0, f->Tools->height())));
    SaveShot(f->ToolsMenu, QStringLiteral("lsdiary_tools_menu.png"));
    f->ToolsMenu->hide();
}

TEST_F(TLSDiaryFormTest, AddSavesAMovementThatTheDiaryShowsAndEditOpensIt)
{
    TLS_DiaryForm *f = Open(Day(11));
    f->Item(QStringLiteral("DisplayMovementTimes1"))->setChecked(true);
    QTest::mouseClick(f->Add, Qt::LeftButton);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Date, Day(11));
    EXPECT_EQ(Asked[0].RecordKind, 24);
    EXPECT_FALSE(SeenInsert);
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("11-Thu   (mat,mov,sup,vet,prg,shearing)"));
    QStringList moves;
    for (const QString &row : Rows(f))
        if (row.contains(QStringLiteral("From: ")))
            moves << row;
    EXPECT_EQ(moves,
              QStringList{QStringLiteral("F-22-002-01A|Ridge (Hil)|From: Yards [%1]|10").arg(SysUtils::TimeToStr(0))});

    // Edit on that line: the wizard opens the job in edit mode.
    SelectRow(f, QStringLiteral("From: "));
    ASSERT_TRUE(f->EditRec->isEnabled());
    QTest::mouseClick(f->EditRec, Qt::LeftButton);
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_TRUE(SeenIsEdit);
    EXPECT_EQ(SeenJobNo, Saved.JobNo);
    EXPECT_EQ(Asked[1].RecordKind, 24);
    // The wizard returned false, yet edit mode must be off again; left on, a later job could be
    // taken for an edit.
    EXPECT_FALSE(LSJobServices::LSWizardData().IsEdit);
}

TEST_F(TLSDiaryFormTest, AddBeforeSetsTheInsertStateWithTheLinesSequence)
{
    TLS_DiaryForm *f = Open(Day(7));
    SelectRow(f, QStringLiteral("Est. Deaths"));
    f->Item(QStringLiteral("AddBefore1"))->trigger();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(SeenInsert);
    // The sequence of the selected line is handed over so that the new job can go before it; the
    // job number is -1, as the job does not exist yet.
    EXPECT_EQ(SeenSequence, 903);
    EXPECT_EQ(SeenJobNo, -1);
    EXPECT_EQ(Asked[0].Date, Day(7));
}

TEST_F(TLSDiaryFormTest, DeletingAMovementRebuildsTheStockAndTheDateGoes)
{
    DropTheSplit();
    const QString current = QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND "
                                           "MobID = 101 ORDER BY PdkID");
    // The movement took 20 of the 50 head of mob 101 from paddock -1 to paddock 10. Once it is
    // deleted the single current row must hold all 50 again, so the stock has to be rebuilt and
    // not just the move removed.
    EXPECT_EQ(QueryRows(current), (QStringList{"101|-1|30", "101|10|20"}));
    TScriptedShell shell;
    TLS_DiaryForm *f = DeleteTheMovement(shell);
    EXPECT_FALSE(shell.Messages.isEmpty());
    // Five tables are asked by job number, so a leftover in one of them fails with that table's
    // name.
    for (const char *table : {"LS_Moves", "LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LA_Diary"})
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM %1 WHERE JobNo = %2")
                                .arg(QLatin1String(table))
                                .arg(MoveJob.JobNo)),
                  QStringList{"0"})
            << table;
    EXPECT_EQ(QueryRows(current), QStringList{"101|-1|50"});
    EXPECT_FALSE(Dates(f).contains(QStringLiteral("-5-Fri   (mov)")));
}

TEST_F(TLSDiaryFormTest, ADeleteFailingHalfWayLeavesTheJobTheStockAndTheDiaryAsTheyWere)
{
    DropTheSplit();
    // The job's stocking rows go first; its move rows then refuse to go.
    Raw(QStringLiteral("CREATE TRIGGER FailMoveDelete BEFORE DELETE ON LS_Moves BEGIN SELECT RAISE(ABORT, 'injected "
                       "failure'); END"));
    // Takes the tables as one string each, so a difference is reported for its own table.
    // Comparing them after the failure shows that the stocking rows already deleted came back.
    const auto snapshot = [] {
        QStringList all;
        for (const char *table : {"LS_Moves", "LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LA_Diary"})
            all << QLatin1String(table) + QStringLiteral(": ") +
                       QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)))
                           .join(QStringLiteral(" / "));
        return all;
    };
    const QStringList before = snapshot();
    TScriptedShell shell;
    TLS_DiaryForm *f = DeleteTheMovement(shell);
    EXPECT_FALSE(shell.Traps.isEmpty());
    EXPECT_TRUE(shell.TrapTexts().join(u'\n').contains(QStringLiteral("injected failure")))
        << shell.TrapTexts().join(u'\n').toStdString();
    const QStringList after = snapshot();
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after.value(i), before.at(i));
    // The window still lists the movement, and goes on working.
    EXPECT_TRUE(Dates(f).contains(QStringLiteral("-5-Fri   (mov)"))) << Dates(f).join(u'\n').toStdString();
    Raw(QStringLiteral("DROP TRIGGER FailMoveDelete"));
}

TEST_F(TLSDiaryFormTest, RebuildDiaryAsksFirst)
{
    TLS_DiaryForm *f = Open(Day(11));
    TScriptedShell shell;
    // 7 is No and is also the default answer of the question; 6 below is Yes.
    shell.MessageAnswers = {7};
    f->Item(QStringLiteral("RebuildDiary1"))->trigger();
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Validate data"));
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("This procedure will validate your Diary to ensure that all dates "
                                                     "with activities are displayed.\n\nDo you wish to proceed?"));
    EXPECT_EQ(shell.Messages[0].DefaultResult, 7);
    // Yes rebuilds the dates from the records.
    Exec(QStringLiteral("DELETE FROM LA_Diary WHERE TheDate = %1").arg(Day(8)));
    // Only the diary row of the 8th was deleted, so the rebuild can find that day again from the
    // job's own records.
    shell.MessageAnswers = {6};
    f->Item(QStringLiteral("RebuildDiary1"))->trigger();
    EXPECT_TRUE(Dates(f).contains(QStringLiteral("-8-Mon   (sal)")));
}

// The mob filter: the dialog's choice lists only the days on which a chosen mob has a record in any table that refers
// to mobs; clearing the filters brings every day back.
TEST_F(TLSDiaryFormTest, TheMobFilterListsOnlyTheDaysOfTheChosenMobs)
{
    ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
    TLS_DiaryForm *f = Open(Day(11));
    ASSERT_NE(f, nullptr);
    const QStringList all = Dates(f);
    QAction *filter = f->Item(QStringLiteral("FilterMobCodes1"));
    ASSERT_TRUE(filter && filter->isEnabled());
    KeyForms::SetModalRunner([](QDialog *Form) {
        // The runner meets whatever modal form opens; 2 cancels one that is not the mob filter, so
        // a wrong dialog shows up in the checks after the trigger.
        auto *d = dynamic_cast<TMemoEditForm1 *>(Form);
        if (!d)
            return 2;
        const auto wethers = d->MobsMO->findItems(QStringLiteral("N-22-003"), Qt::MatchStartsWith | Qt::MatchRecursive);
        for (QTreeWidgetItem *i : wethers)
            i->setSelected(true);
        // Clicking OK lets the dialog take over the selection itself, and its own result is passed
        // on, since the runner's return value serves as the modal result.
        d->btOK->click();
        return d->result();
    });
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner({}); });
    filter->trigger();
    // The wethers were made on the 1st, changed in number on the 7th and stocked short on the 13th.
    EXPECT_EQ(f->MobFilter, QStringList{QString::number(MobWethers)});
    EXPECT_EQ(Dates(f), (QStringList{"July", "-13-Sat   (*  )", "-7-Sun   (num)", "-1-Mon   (num)"}));
    EXPECT_TRUE(f->Filter->font().bold());
    f->Item(QStringLiteral("ClearFilters1"))->trigger();
    EXPECT_EQ(Dates(f), all);
    EXPECT_FALSE(f->Filter->font().bold());
}

TEST_F(TLSDiaryFormTest, TheStartUpRegistersTheDiaryScreenAndItsView)
{
    // Takes the place of the shell's screen list: registration hands over a name and a function,
    // and the test calls the function itself with no arguments.
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    LSForms::Register([&](const QString &Creator, std::function<QVariant(const QVariantList &)> Screen) {
        screens.insert(Creator, std::move(Screen));
    });
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowLSDiary")));
    screens.value(QStringLiteral("ShowLSDiary"))({});
    const Global::TDiaryView *view = Global::FindDiaryView(Global::dvLSDiary);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ParentPanel, LSDiaryForm::Form()->ParentPanel);
    EXPECT_EQ(Global::MainPanel(), view->ParentPanel);
    // The status bar's click runs the form's rebuild item.
    QAction *rebuild = LSDiaryForm::Form()->findChild<QAction *>(QStringLiteral("RebuildStockNumbers1"));
    ASSERT_NE(rebuild, nullptr);
    EXPECT_TRUE(rebuild->isEnabled());
    // Closing undocks.
    QTest::mouseClick(LSDiaryForm::Form()->CloseUp, Qt::LeftButton);
    EXPECT_EQ(Global::MainPanel(), nullptr);
}

// The main window's menu item opens the diary docked, and the status bar's rebuild panel reaches the diary's item.
TEST_F(TLSDiaryFormTest, TheMainWindowOpensTheDiaryAndItsStatusBarReachesTheRebuildItem)
{
    // The fixture's plain window steps back, because the main form made below takes its place.
    Global::SetMainForm(nullptr);
    SettingsStoreFixture::AddMainDataset();
    // The start-up's wiring of the menu and of the diary screen, on a client that keeps livestock.
    ScafoldCommands::RegisterMainMenuCommands();
    LSForms::Register(ScafoldCommands::RegisterScreen);
    const bool livestock = ClientFeatures::ClientFlags().Livestock;
    // The screens and the livestock flag are shared by the whole program, so both are put back
    // however the test ends.
    const auto restore = qScopeGuard([livestock] {
        ScafoldCommands::ResetScreens();
        ClientFeatures::ClientFlags().Livestock = livestock;
    });
    TScafoldForm main(nullptr, true);
    Global::SetMainForm(&main);
    ClientFeatures::ClientFlags().Livestock = true;
    // The item's command (the rights of this fixture's user are not the matter here).
    main.RunMenuCommand(QStringLiteral("LivestockActivitiesDiary1"));
    TLS_DiaryForm *f = LSDiaryForm::Form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Global::MainPanel(), f->ParentPanel);
    // Being the main panel is not enough; the panel must also sit inside this very window.
    EXPECT_EQ(f->ParentPanel->window(), &main);
    SaveShot(&main, QStringLiteral("lsdiary_in_main_window.png"));

    int rebuilds = 0;
    QAction *rebuild = f->Item(QStringLiteral("RebuildStockNumbers1"));
    QObject::connect(rebuild, &QAction::triggered, [&] { ++rebuilds; });
    TScafoldStatusBar *bar = main.StatusBar1();
    bar->LivestockFeatures = true;
    // Panels count from 0, so index 2, the one clicked below, needs at least three.
    while (bar->PanelCount() < 3)
        bar->Panels().append(TStatusPanel());
    // Looks for the first pixel that falls into panel 2, so the test does not depend on panel
    // widths; running off the end is caught by the assertion.
    int x = 0;
    while (x < bar->width() && bar->HitTest(x, 2) != 2)
        ++x;
    ASSERT_LT(x, bar->width());
    // The click opens the rebuild dialog (cancelled here).
    QStringList dialogs;
    KeyForms::SetModalRunner([&](QDialog *D) {
        dialogs << D->windowTitle();
        return 2;
    });
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    bar->StatusBar1MouseDown(x, 5);
    // The counter shows that the click went through the diary's action, and the caption that the
    // action opened its dialog.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Rebuild Stock Numbers")});
    // Freed here because main is a local window and is destroyed before TearDown runs.
    LSDiaryForm::FreeForm();
    Global::SetMainForm(nullptr);
}

} // namespace

TEST_F(TLSDiaryFormTest, FoundStockAndRecoveriesOpenTheirDialogAtTheSelectedDate)
{
    ProgramOptions::Flags().CattleStation = true;
    const auto restore = qScopeGuard([] { ProgramOptions::Flags().CattleStation = false; });
    TLS_DiaryForm *f = Open(Day(11));
    for (const auto &[name, title] :
         {std::pair{"RecordFoundStock1", "Record Found Stock"}, std::pair{"RecordRecoveries1", "Record Recoveries"}}) {
        QAction *item = f->Item(QLatin1String(name));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isVisible()) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
        QString shownTitle;
        TDateTime shownDate = 0;
        // trigger does not return until the dialog closes, so the look at it is queued beforehand
        // and runs inside the dialog's own event loop. It reads the title and date and then
        // rejects, which lets trigger return.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TAddNegLosses *>(w); d && d->isVisible()) {
                    shownTitle = d->Title->text();
                    shownDate = d->thedate->Value();
                    d->reject();
                }
        });
        item->trigger();
        EXPECT_EQ(shownTitle, QLatin1String(title));
        EXPECT_EQ(shownDate, Day(11));
    }
}

// ---- The commands of the Tools, Filter and Reports menus: Repeat / Copy enabled by kind and rights, copying a
// treatment over three days and refused while a mob is not stocked, the activity filter emptying the diary with the
// Filter caption bold, Todays Events filling the report table for the day.

namespace {

// Selects the first grid row of a record kind; false when there is none.
bool SelectKind(TLS_DiaryForm *F, int RecsID)
{
    // Lines and grid rows run in parallel, so the index of the line is also the row to select.
    const auto &lines = F->Lines.Lines();
    for (size_t r = 0; r < lines.size(); ++r)
        if (lines[r].RecsID == RecsID) {
            F->RecList->selectRow(int(r));
            return true;
        }
    return false;
}

bool CopyEnabled(TLS_DiaryForm *F)
{
    // Opening the menu works out which items are enabled; it is closed at once and the item keeps
    // that state for reading.
    F->Tools->click();
    F->ToolsMenu->close();
    return F->Item(QStringLiteral("CopyJob1"))->isEnabled();
}

QStringList Copies()
{
    // The fixture's jobs, such as 901 and 902, lie below the bound, so the jobs made by the test
    // come back, in order of date.
    return QueryRows(QStringLiteral("SELECT TheDate, MobID, PdkID, ActivityID, Tally FROM ls_MobRecs WHERE JobNo > "
                                    "1000 ORDER BY TheDate"));
}

} // namespace

TEST_F(TLSDiaryFormTest, RepeatCopyIsOfferedForTreatmentsAndFeedingWithWriteRights)
{
    TLS_DiaryForm *f = Open(Day(11));
    const struct {
        int RecsID;
        // Both kinds lie on the 11th and are refused only for missing write rights; the movement
        // checked after the loop is refused even with them.
        bool Write, Enabled;
    } cases[] = {{23, true, true}, {35, true, true}, {23, false, false}, {35, false, false}};
    for (const auto &c : cases) {
        LSEditRecs::SetLSLivestockWrite(c.Write);
        ASSERT_TRUE(SelectKind(f, c.RecsID)) << c.RecsID;
        EXPECT_EQ(CopyEnabled(f), c.Enabled) << c.RecsID << " write " << c.Write;
    }
    LSEditRecs::SetLSLivestockWrite(true);
    f = Open(Day(5));
    ASSERT_TRUE(SelectKind(f, 24)); // a movement
    EXPECT_FALSE(CopyEnabled(f));
}

TEST_F(TLSDiaryFormTest, RepeatCopyMakesAJobADayAndIsRefusedWhileAMobIsNotStocked)
{
    TLS_DiaryForm *f = Open(Day(11));
    ASSERT_TRUE(SelectKind(f, 23));
    const int job = f->Lines.Lines()[size_t(f->RecList->currentRow())].JobNo;
    const QString mob = Scalar(QStringLiteral("SELECT MobID FROM ls_MobRecs WHERE JobNo = %1").arg(job));
    // First a range before the mob reached its paddock (refused with the note), then 20 to 22 July.
    QList<std::pair<TDateTime, TDateTime>> ranges = {{Day(1), Day(2)}, {Day(20), Day(22)}};
    int asked = 0;
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *pick = qobject_cast<TPickDateForm2 *>(D);
        // The refused range makes the command ask again, so the ranges are handed out one per
        // dialog. Should a third dialog come, 2 cancels it and the test does not go round without
        // end.
        if (!pick || ranges.isEmpty())
            return 2;
        ++asked;
        const auto range = ranges.takeFirst();
        // The dates are put into the dialog itself, and the command takes them from there once 1
        // says OK.
        LSPickDate::PrepareRange(*pick, range.first, range.second);
        return 1;
    });
    Shell.Messages.clear();
    f->Item(QStringLiteral("CopyJob1"))->trigger();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(Shell.Messages.size(), 1);
    // The note names the last day of the refused range, the 2nd.
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("2nd"))) << Shell.Messages[0].Text.toStdString();
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("Please specify another Date before proceeding.")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const QStringList copies = Copies();
    // Three jobs for 20, 21 and 22 July: the range counts both its ends, and the refused one left
    // nothing behind.
    ASSERT_EQ(copies.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(copies[i].startsWith(SysUtils::DateToStr(Day(20 + i)) + u'|' + mob)) << copies[i].toStdString();
    // The diary lists the new days and shows the last.
    const QStringList dates = Dates(f);
    for (int d : {20, 21, 22})
        EXPECT_FALSE(dates.filter(QStringLiteral("-%1").arg(d)).isEmpty()) << d;
    TDateTime shown = 0;
    ASSERT_TRUE(f->GetSelectedDate(shown));
    EXPECT_EQ(shown, Day(22));
}

TEST_F(TLSDiaryFormTest, TheActivityFilterHidesTheUncheckedKindsWithTheFilterCaptionBold)
{
    TLS_DiaryForm *f = Open(Day(11));
    ASSERT_FALSE(Dates(f).isEmpty());
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *filter = dynamic_cast<TLADFilterForm *>(D);
        if (!filter)
            return 2;
        filter->btNone->click();
        return 1;
    });
    f->Item(QStringLiteral("FilterActivities1"))->trigger();
    EXPECT_TRUE(f->Filter->font().bold());
    // With None every listed kind is hidden, so no day has a mark left to show.
    EXPECT_TRUE(Dates(f).isEmpty());
    f->Item(QStringLiteral("ClearFilters1"))->trigger();
    EXPECT_FALSE(f->Filter->font().bold());
    EXPECT_FALSE(Dates(f).isEmpty());
}

TEST_F(TLSDiaryFormTest, TodaysEventsFillsTheDaysReportTableAndPreviewsItByDate)
{
    TLS_DiaryForm *f = Open(Day(11));
    EXPECT_FALSE(f->Item(QStringLiteral("Report1"))->isEnabled()); // no report engine
    EXPECT_TRUE(f->Item(QStringLiteral("Report11"))->isEnabled());
    QStringList asked;
    int rows = -1;
    const auto noHooks = qScopeGuard([] { Registry::Entry<LSReportHooks::THooks>() = {}; });
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport = [&](const QString &Title, bool AllRows,
                                                                           bool Notes) {
        asked << QStringLiteral("%1|%2|%3").arg(Title).arg(AllRows).arg(Notes);
        // The count is taken inside the hook, at the moment when the report would read the table,
        // so the rows must have been filled in before the call. The table is in the local work
        // database.
        rows = Scalar(QStringLiteral("SELECT Count(*) FROM LaDiaryReport WHERE TheDate = %1").arg(double(Day(11))),
                      QStringLiteral("VekWorkLocal"))
                   .toInt();
    };
    // Opening the menu again makes the item notice the hook that has been set since.
    f->ReportsMenu->popup(QPoint());
    f->ReportsMenu->close();
    ASSERT_TRUE(f->Item(QStringLiteral("Report1"))->isEnabled());
    f->Item(QStringLiteral("Report1"))->trigger();
    EXPECT_EQ(asked, QStringList{SysUtils::DateToStr(Day(11)) + QStringLiteral("|1|1")});
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(TLSDiaryFormTest, TheListingsOpenInTheDataBrowserTitledWithTheirItems)
{
    TLS_DiaryForm *f = Open(Day(11));
    QStringList shown;
    BrowseView::SetModalRunner([&](TBrowseViewForm &B) { shown << B.windowTitle(); });
    const auto noRunner = qScopeGuard([] { BrowseView::SetModalRunner(nullptr); });
    QStringList expected;
    for (int n : {2, 3, 4, 6, 7, 9, 10}) {
        QAction *a = f->Item(QStringLiteral("Report%1").arg(n));
        ASSERT_TRUE(a->isEnabled()) << n;
        // The expected title is taken from the item itself, so a changed menu text is followed
        // here; the fixed text checked for the first one keeps empty titles from matching each
        // other.
        expected << BrowseView::BrowseCaption(a->text());
        a->trigger();
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.first(), BrowseView::BrowseCaption(QStringLiteral("Mob - Paddock Listing...")));
    // The empty paddocks and the losses report come with their own parts.
    EXPECT_FALSE(f->Item(QStringLiteral("Report5"))->isEnabled());
    EXPECT_FALSE(f->Item(QStringLiteral("Report8"))->isEnabled());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The stocking listings give each mob's date into its paddock: the moment its current stocking row began.
TEST_F(TLSDiaryFormTest, TheStockingListingsShowTheDateEachMobCameIn)
{
    // Each row of a query as mob, paddock and the day number of the date column.
    const auto rows = [](TDataSet *Q, const QString &DateColumn) {
        QStringList all;
        for (Q->First(); !Q->Eof(); Q->Next())
            all << QStringLiteral("%1|%2|%3").arg(Q->FieldByName(QStringLiteral("MobID"))->AsString(),
                                                  Q->FieldByName(QStringLiteral("PdkID"))->AsString(),
                                                  QString::number(Q->FieldByName(DateColumn)->AsFloat()));
        // Sorting removes the differing row orders of the queries, and dates taken as day numbers
        // keep display formats out of the comparison.
        all.sort();
        return all;
    };
    // Ten ewes moved onto the ridge on the 12th, as the wizard saves a movement.
    Move(MobEwes, Yards, {{PdkRidge, 10, 0}}, Day(12), QStringLiteral("Ewes"));
    TLS_DiaryForm *f = Open(Day(12));
    const std::unique_ptr<TovQuery> current =
        dbUtil::OpenQuery(QStringLiteral("SELECT MobID, PdkID, TheDate FROM LS_StkdPdks WHERE [Current] <> 0"));
    const QStringList stocked = rows(current.get(), QStringLiteral("TheDate"));
    // Makes sure that the reference rows hold the ewes on the ridge from the 12th; without it two
    // empty lists would pass as equal.
    ASSERT_TRUE(stocked.contains(QStringLiteral("%1|%2|%3").arg(MobEwes).arg(PdkRidge).arg(double(Day(12)))))
        << stocked.join(u' ').toStdString();
    for (const char *item : {"Report2", "Report4"}) {
        SCOPED_TRACE(item);
        QStringList shown;
        BrowseView::SetModalRunner([&](TBrowseViewForm &B) {
            // A failed assertion leaves only this lambda, but shown then stays empty and the
            // comparison after the trigger fails too.
            ASSERT_TRUE(B.Browsed() && B.Browsed()->Active());
            shown = rows(B.Browsed(), QStringLiteral("Date In"));
        });
        const auto noRunner = qScopeGuard([] { BrowseView::SetModalRunner(nullptr); });
        f->Item(QLatin1String(item))->trigger();
        EXPECT_EQ(shown, stocked);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(TLSDiaryFormTest, MobNotesAreReadOnlyWithoutWriteRights)
{
    TLS_DiaryForm *f = Open(Day(11));
    QList<bool> readOnly;
    KeyForms::SetModalRunner([&](QDialog *D) {
        if (auto *notes = dynamic_cast<TMemoEditForm1 *>(D))
            readOnly << notes->Memo->isReadOnly();
        // 2 cancels the dialog, so looking at the notes does not confirm anything and the second
        // round starts from the same notes.
        return 2;
    });
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    for (bool write : {true, false}) {
        LSEditRecs::SetLSLivestockWrite(write);
        f->Item(QStringLiteral("MobNotes1"))->trigger();
    }
    EXPECT_EQ(readOnly, (QList<bool>{false, true}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
