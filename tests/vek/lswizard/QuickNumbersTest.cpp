// The quick entry of number changes: lines from the multiple-choice picker, one job per line on Finish with its
// own numbers, statistics row, re-stock, notice, causes and notes; lines that survive leaving the page and the
// notes button; every line checked before Finish; the navigator's Insert appending; counts of a mob on agistment
// blanked; the client-company refusal of mixed ages; a failure on the second line rolls every job back. With
// individual animals, each kind of a line moves the animal chosen for it, and an animal belongs to one line.

#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/lswizard/QuickNumbersPage.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QDialog>
#include <QListWidget>

#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

// Builds one mob as the picker would hand it over; the caller takes ownership. The head count of
// 50 is the base of the tallies expected later, and year 22 is what the client-company mode shows
// as the year group.
std::unique_ptr<TMobObj> Stocked(int MobID, const QString &Code, int PdkID, const QString &Pdk)
{
    auto m = std::make_unique<TMobObj>();
    m->MobID = MobID, m->MobCode = Code, m->Group = Code + QStringLiteral(" mob"), m->PdkID = PdkID, m->Pdk = Pdk;
    m->Tally = 50, m->CatID = CatSheep, m->DSE = 1.5, m->YearBorn = QStringLiteral("22");
    return m;
}

} // namespace

class QuickNumbers : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        ProgramOptions::Flags().LSMultiSelectAlterNum = true;
        // The picker answers with the ewes and rams of the top and the wethers of the flat.
        Registry::Entry<LSWizard::TMobCodesPicker>() = [this](const LSWizard::TMobCodesRequest &R,
                                                              std::vector<std::unique_ptr<TMobObj>> &Chosen) {
            // Keeps the request, so a test can check how often the picker was asked and for which
            // date.
            Requests << R;
            Chosen.push_back(Stocked(MobEwes, QStringLiteral("F-22-002-01A"), PdkTop, QStringLiteral("Top")));
            Chosen.push_back(Stocked(MobRams, QStringLiteral("M-22-001-01A"), PdkTop, QStringLiteral("Top")));
            Chosen.push_back(Stocked(MobWethers, QStringLiteral("N-22-003-01B"), PdkFlat, QStringLiteral("Flat")));
            // Marks only the last mob as mixed, after the ewes and rams are in the list, so a
            // refusal has two good mobs before it.
            if (MixedAge)
                Chosen.back()->YearBorn = QStringLiteral("MX");
            return true;
        };
    }
    void TearDown() override
    {
        // The picker captured this fixture by its pointer, so it has to leave the registry before
        // the fixture is destroyed.
        Registry::Entry<LSWizard::TMobCodesPicker>() = nullptr;
        LSWizardRun::TearDown();
    }

    // Gives one text per record: line number, mob code, paddock, mob tally, deaths, removed,
    // found. Four deaths on the ewes read "1|F-22-002-01A|Top|50|4|0|0".
    static QStringList Lines(TDeathsQAForm *P)
    {
        QStringList out;
        TovQuery *t = P->tbAlterNumbers.get();
        // Reading walks the cursor to the end of the table, so the record number is kept here and
        // put back below; without that, a following edit would hit another line.
        const int at = t->RecNo();
        for (t->First(); !t->Eof(); t->Next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(P->IntOf("LineNo"))
                       .arg(P->Field("MobCode")->AsString())
                       .arg(P->Field("Pdk")->AsString())
                       .arg(P->IntOf("MobTally"))
                       .arg(P->IntOf("Tally"))
                       .arg(P->IntOf("Remove"))
                       .arg(P->IntOf("Found"));
        t->SetRecNo(at);
        return out;
    }
    // Sets one count the way the grid does, by edit and post, so the page's rules run on it. RecNo
    // counts from 1, and the cursor stays on that record afterwards.
    static void SetCount(TDeathsQAForm *P, int RecNo, const char *Name, int Value)
    {
        P->tbAlterNumbers->SetRecNo(RecNo);
        P->tbAlterNumbers->Edit();
        P->Field(Name)->SetAsInteger(Value);
        P->tbAlterNumbers->Post();
    }
    // Three lines: four deaths (three unknown, one fox) on the ewes, five removed from the rams, two wethers found.
    static void FillThreeLines(TDeathsQAForm *P)
    {
        P->cbxMobCode2CustomDlg();
        // DeathsCustomDlg works on the current record, so the ewes' line is made current before it
        // is called.
        P->tbAlterNumbers->SetRecNo(1);
        P->ExecDeathCauses = [](int Line, TDeathCauseRows &Rows, int &Total) {
            EXPECT_EQ(Line, 1);
            Rows = {TDeathCauseRow{0, 3}, TDeathCauseRow{7, 1}};
            Total = 4;
            return true;
        };
        // Answers through the function set above instead of a dialog: causes 0 with three head and
        // 7 with one, total 4, which becomes the line's Tally. The function stays set on the page
        // until a test clears it.
        P->DeathsCustomDlg();
        SetCount(P, 2, "Remove", 5);
        SetCount(P, 3, "Found", 2);
    }
    // Takes whole rows of the six tables that a Finish writes to, ordered by their first column,
    // so that two snapshots compare equal only if nothing was added, removed or changed between
    // them.
    QStringList JobTables() const
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_MobStats", "LS_DeathCauses", "QV_san", "JobNotes"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    }
    QList<LSWizard::TMobCodesRequest> Requests;
    bool MixedAge = false;
};

TEST_F(QuickNumbers, ThreeLinesBecomeThreeJobs)
{
    // A category outside the accounts: each job gets its stock advice notice.
    Exec(QStringLiteral("UPDATE LS_Categories SET LinkToAccounts = 0 WHERE CatID = %1").arg(CatSheep));
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            auto *p = Page<TDeathsQAForm>();
            ASSERT_TRUE(p);
            // With no lines on the page there is nothing to save, so Finish starts disabled.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            FillThreeLines(p);
            ASSERT_EQ(Requests.size(), 1);
            EXPECT_EQ(Requests[0].AtDate, Day(20));
            EXPECT_EQ(Lines(p), (QStringList{QStringLiteral("1|F-22-002-01A|Top|50|4|0|0"),
                                             QStringLiteral("2|M-22-001-01A|Top|50|0|5|0"),
                                             QStringLiteral("3|N-22-003-01B|Flat|50|0|0|2")}));
            // The page passes its mobs on to the shared wizard data; the count there follows the
            // three lines.
            EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 3);
            EXPECT_FALSE(p->Field("Weight")->Visible());
            // The causes dialog of the first line, pictured over the grid; then the Delete key clears a line's deaths.
            p->tbAlterNumbers->SetRecNo(1);
            p->ExecDeathCauses = nullptr;
            // The handler has to be registered before the form opens, because DeathsCustomDlg does
            // not return until the form is closed.
            WhenShown<TDeathCausesForm>([](TDeathCausesForm *c) {
                // The picture is taken only when the environment names a folder for it; the checks
                // do not depend on it.
                if (!qEnvironmentVariable("VEK_SHOT_DIR").isEmpty()) {
                    QPixmap shot = WizardForm->grab();
                    QPainter(&shot).drawPixmap(180, 150, c->grab());
                    shot.save(qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/ls_quick_entry_causes.png"));
                }
                c->OKClick();
            });
            p->DeathsCustomDlg();
            // Accepting the real form without touching it keeps the total at 3 + 1 = 4.
            EXPECT_EQ(p->IntOf("Tally"), 4);
            SetCount(p, 3, "Tally", 1);
            LSNumberChanges::StoreLineCauses(3, MobWethers, PdkFlat, {{0, 1}});
            p->grData->setCurrentIndex(p->grData->model()->index(2, 4));
            QTest::keyClick(p->grData, Qt::Key_Delete);
            EXPECT_EQ(p->IntOf("Tally"), 0);
            EXPECT_TRUE(LSNumberChanges::StagedCauses(3).isEmpty());
            EXPECT_EQ(LSNumberChanges::StagedCauses(1).size(), 2);
            // The notes button (its editor cancelled) and the focus leaving the grid keep the lines.
            {
                // Copies the registered editor before it is replaced and puts it back when this
                // block ends, even if something in the block leaves early.
                const auto restore = qScopeGuard([previous = Registry::Entry<NotesEditor::TNotesEditor>()] {
                    Registry::Entry<NotesEditor::TNotesEditor>() = previous;
                });
                // Returning false stands for an editor that was cancelled.
                Registry::Entry<NotesEditor::TNotesEditor>().Show = [](TStringList &, int, QTextEdit *,
                                                                       const QString &) { return false; };
                WizardForm->UserButton->click();
            }
            // Moves the focus out of the grid and back; the next step counts the lines again.
            p->cbFarms->setFocus();
            p->grData->setFocus();
        },
        [&] {
            auto *p = Page<TDeathsQAForm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(Lines(p).size(), 3);
            // With false the check only gives its answer; with true, as the next test uses it, it
            // also shows a message and goes to the line at fault.
            EXPECT_TRUE(p->ValidateRows(false));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            *LSJobServices::LSWizardData().JobNotes << QStringLiteral("Counted on the run");
            Shot(WizardForm, QStringLiteral("ls_quick_entry.png"));
            WizardForm->Commit->click();
        },
        [&] { EXPECT_EQ(WizardForm->CurrentPosition, 0); },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Reads the statistics rows in job order, which is also line order: jobs[0] is the ewes,
    // jobs[1] the rams, jobs[2] the wethers.
    const QStringList jobs = QueryRows(
        QStringLiteral("SELECT JobNo, Sequence, MobID, PdkID, Corrections, Deaths, Losses, [Remove], DeathsSA, Found, "
                       "CurrentMobTally FROM LS_MobStats WHERE ActivityID = 1154 AND TheDate = %1 ORDER BY JobNo")
            .arg(double(Day(20))));
    ASSERT_EQ(jobs.size(), 3);
    // Three job numbers and three sequence numbers go into one set. Six members mean that no two
    // lines share a job or a sequence, and that no job number equals a sequence number.
    QSet<QString> numbers;
    for (const QString &j : jobs)
        numbers << j.section(u'|', 0, 0) << j.section(u'|', 1, 1);
    EXPECT_EQ(numbers.size(), 6) << jobs.join(u',').toStdString();
    // After mob and paddock come corrections, deaths, losses, removed, DeathsSA, found and the
    // tally before the change. Four deaths show as 4 in both death columns, beside the old tally
    // of 50.
    EXPECT_EQ(jobs[0].section(u'|', 2), QStringLiteral("%1|%2|0|4|0|0|4|0|50").arg(MobEwes).arg(PdkTop));
    // Five head removed are stored twice: as a correction of -5 and as 5 in Remove.
    EXPECT_EQ(jobs[1].section(u'|', 2), QStringLiteral("%1|%2|-5|0|0|5|0|0|50").arg(MobRams).arg(PdkTop));
    // Two head found count as a loss of -2 and as 2 in Found.
    EXPECT_EQ(jobs[2].section(u'|', 2), QStringLiteral("%1|%2|0|0|-2|0|0|2|50").arg(MobWethers).arg(PdkFlat));
    // The stocking after each job: 50 - 4 = 46 ewes, 50 - 5 = 45 rams, 50 + 2 = 52 wethers.
    const QStringList tallies = {QStringLiteral("46"), QStringLiteral("45"), QStringLiteral("52")};
    for (int i = 0; i < 3; ++i) {
        const QString job = jobs[i].section(u'|', 0, 0);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Tally, BCDExcept FROM LS_StkdPdks WHERE JobNo = %1").arg(job)),
                  QStringList{tallies[i] + QStringLiteral("|N")});
        // One notice per job, which depends on the category having been unlinked from the accounts
        // at the start of this test.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM QV_san WHERE SANType = 11 AND JobNo = %1").arg(job)),
                  QStringLiteral("1"));
        // The note was entered once for the wizard and is expected in full under each of the three
        // jobs.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).trimmed(),
                  QStringLiteral("Counted on the run"));
    }
    // Only the first line has deaths, so both cause rows carry its job number. Their head counts,
    // 3 and 1, add up to its four deaths.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, FateID, NumberOfDeaths FROM LS_DeathCauses ORDER BY FateID")),
              (QStringList{jobs[0].section(u'|', 0, 0) + QStringLiteral("|0|3"),
                           jobs[0].section(u'|', 0, 0) + QStringLiteral("|7|1")}));
    // A rebuild works the stocking out again from the saved jobs. An equal result shows that the
    // rows written on Finish are enough to reproduce the change.
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

TEST_F(QuickNumbers, EveryLineIsCheckedAndTheGridKeepsItsRules)
{
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobWethers));
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            auto *p = Page<TDeathsQAForm>();
            ASSERT_TRUE(p);
            p->cbxMobCode2CustomDlg();
            ASSERT_EQ(Lines(p).size(), 3);
            // A tally that would go below nothing cannot be posted: the note, the line kept in edit.
            p->tbAlterNumbers->SetRecNo(1);
            p->tbAlterNumbers->Edit();
            // Taking 60 from 50 head would leave -10, so the post below is refused with an abort.
            p->Field("Remove")->SetAsInteger(60);
            EXPECT_THROW(p->tbAlterNumbers->Post(), EAbort);
            EXPECT_EQ(Shell.Messages.last().Text,
                      QStringLiteral("\nCannot create transaction for Mob Code because tally will be negative.\n"));
            EXPECT_EQ(p->tbAlterNumbers->State(), dsEdit);
            // The record is still in edit after the refused post, so the value can be corrected
            // without calling Edit again: 50 - 6 leaves 44.
            p->Field("Remove")->SetAsInteger(6);
            p->tbAlterNumbers->Post();
            // The wethers are away on agistment: what is typed for them is blanked.
            p->tbAlterNumbers->SetRecNo(3);
            p->tbAlterNumbers->Edit();
            p->Field("Found")->SetAsInteger(3);
            // The count is blanked as soon as it is set, before the post, so the line never holds
            // a number for a mob that is away.
            EXPECT_TRUE(p->Field("Found")->IsNull());
            p->tbAlterNumbers->Post();
            // The current line passes, the others do not: Finish waits, and says which line.
            p->tbAlterNumbers->SetRecNo(1);
            EXPECT_TRUE(p->ValidateRow());
            EXPECT_FALSE(p->ValidateRows(false));
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(p->ValidateRows(true));
            EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Line 2: Please enter the number of alterations."));
            EXPECT_EQ(p->tbAlterNumbers->RecNo(), 2);
            // Insert on the first line appends a line at the end.
            p->tbAlterNumbers->SetRecNo(1);
            p->DBNavigator1->BtnClick(TPickNavigator::nbInsert);
            EXPECT_EQ(p->tbAlterNumbers->State(), dsInsert);
            EXPECT_EQ(p->IntOf("LineNo"), 4);
            // Cancelling drops the unposted line, and three remain.
            p->tbAlterNumbers->Cancel();
            EXPECT_EQ(Lines(p).size(), 3);
            // A line without a mob is not saved either.
            p->tbAlterNumbers->Append();
            p->Field("Found")->SetAsInteger(1);
            // Posting accepts a line without a mob; only the check of the whole grid refuses it.
            p->tbAlterNumbers->Post();
            Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = 0 WHERE MobID = %1").arg(MobWethers));
            for (int line : {2, 3})
                SetCount(p, line, "Tally", 1);
            EXPECT_FALSE(p->ValidateRows(true));
            EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Line 4: Please select a Mob Code."));
        },
    });
    // The steps end without a successful Finish, so nothing may be stored for that day.
    EXPECT_FALSE(saved);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE TheDate = %1").arg(double(Day(20)))),
              QStringLiteral("0"));
}

TEST_F(QuickNumbers, MixedAgesAreRefusedInTheClientCompanyMode)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    MixedAge = true;
    // The page is used without the wizard around it, so OnNew, which prepares it, is called by
    // hand.
    auto p = std::make_unique<TDeathsQAForm>();
    p->ovWizardPanel1->OnNew(p.get());
    EXPECT_THROW(p->cbxMobCode2CustomDlg(), EAbort);
    // Switched back before the assertion below, which would leave the test at once on failure and
    // carry the mode into later tests.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("N-22-003-01B"));
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("There appears to be no Stock Return Year Groups for this Stock Class"));
    // The mobs before the mixed one are taken.
    EXPECT_EQ(Lines(p.get()).size(), 2);
}

TEST_F(QuickNumbers, AFailureOnTheSecondLineLeavesNoJob)
{
    QStringList before;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            auto *p = Page<TDeathsQAForm>();
            ASSERT_TRUE(p);
            FillThreeLines(p);
            // Taken after the lines are filled and before Finish, so any difference later can come
            // only from Finish itself.
            before = JobTables();
            // The trigger lets the first insert of the day through, as it finds 0 rows, and aborts
            // the second, which finds 1. The first job is therefore already written inside the
            // transaction when the failure comes.
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobStats WHEN (SELECT Count(*) FROM "
                               "LS_MobStats WHERE TheDate = %1) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                    .arg(double(Day(20))));
            // Emptied so that the first trap read below is the one raised by Finish.
            Shell.Traps.clear();
            WizardForm->Commit->click();
            // Dropped straight after the click, before an assertion can end the step.
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
            EXPECT_EQ(Page<TDeathsQAForm>(), p);
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Alter Mob Numbers Post"));
            // Equal snapshots show that the first line's job was undone together with the second.
            EXPECT_EQ(JobTables(), before);
            // The page and its lines stay, so the user can press Finish again without typing
            // everything anew.
            EXPECT_EQ(Lines(p).size(), 3);
        },
    });
    EXPECT_FALSE(saved);
}

TEST_F(QuickNumbers, InTheClientCompanyModeALineIsItsStatisticsRowAndStockingChangeAlone)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // The switch is shared state, and an assertion can leave the test early, so the guard turns it
    // off on any way out.
    const auto restore = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false); });
    Exec(QStringLiteral("UPDATE LS_Categories SET LinkToAccounts = 0 WHERE CatID = %1").arg(CatSheep));
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // No first page runs here, so the date and the activity it would supply are set directly
    // before the page is made.
    w.SetJobDate(Day(20));
    w.OperationID = 1154;
    auto p = std::make_unique<TDeathsQAForm>();
    p->ovWizardPanel1->OnNew(p.get());
    EXPECT_FALSE(p->Field("Add")->Visible());
    EXPECT_EQ(p->Field("RDeaths")->DisplayLabel(), QStringLiteral("Recoveries"));
    p->cbxMobCode2CustomDlg();
    // Uses the line number as the number of deaths, so 1, 2 and 3 tell the three mobs apart in the
    // results.
    for (int line = 1; line <= 3; ++line)
        SetCount(p.get(), line, "Tally", line);
    // The client-company columns, the year group from the mob; weight and breed painted apart.
    EXPECT_TRUE(p->Field("Weight")->Visible());
    p->tbAlterNumbers->SetRecNo(1);
    EXPECT_EQ(p->Field("YearGroup")->AsString(), QStringLiteral("22"));
    for (int c = 0; c < p->grData->ColumnCount(); ++c) {
        const QString name = p->grData->ColumnField(c)->FieldName();
        const QColor brush = p->grData->CellAttributes(p->grData->model()->index(0, c)).Brush;
        // Compares two truths: a cell is yellow exactly when its column is Weight or BreedID. It
        // fails for a missing colour as well as for one too many.
        EXPECT_EQ(brush == QColor(Qt::yellow), name == QLatin1String("Weight") || name == QLatin1String("BreedID"))
            << name.toStdString();
    }
    // A cause is staged on purpose, so the empty causes table below shows that this mode leaves it
    // out, not that there was none to write.
    LSNumberChanges::StoreLineCauses(1, MobEwes, PdkTop, {{7, 1}});
    // Posts the lines directly, without the wizard's Finish.
    LSNumberChanges::PostQuickEntryLines({});
    // The rows a rebuild needs to keep the change; no notice and no causes.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, DeathsSA FROM LS_MobStats WHERE TheDate = %1 ORDER BY MobID")
                            .arg(double(Day(20)))),
              (QStringList{QStringLiteral("%1|2").arg(MobRams), QStringLiteral("%1|1").arg(MobEwes),
                           QStringLiteral("%1|3").arg(MobWethers)}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM QV_san")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_DeathCauses")), QStringLiteral("0"));
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0").arg(MobWethers)),
        QStringLiteral("47"));
}

// With individual animals each line names its animals in the stock adjustment dialog: the ewe chosen as a death
// makes the line valid, fewer deaths than animals chosen make it invalid; on Finish the ewe gets its job row, its
// move off the farm and the status Dead, beside the line's mob rows.
class QuickAnimals : public QuickNumbers {
protected:
    void SetUp() override
    {
        QuickNumbers::SetUp();
        ProgramOptions::LastInputs().UseIAR = true;
        // Two ewes, EW71 and EW72, stand in the ewes' mob on the top paddock.
        for (int id : {71, 72}) {
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                                "VALUES (1, %1, 'EW%1', 'F', %2, %3, 0)")
                     .arg(id)
                     .arg(MobEwes)
                     .arg(PdkTop));
            // Gives each ewe a movement into the mob on day 10, before the day of the number
            // change, so that her history agrees with where she stands.
            Whereabouts::InsertSAStkdPdkRow(id, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        }
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        // The animal context outlives the page; without the reset, animals chosen in one test
        // would still be there for the next.
        LSAnimalContext::AnimalJobContext().reset();
        QuickNumbers::TearDown();
    }
};

TEST_F(QuickAnimals, TheEweChosenForALineIsRecordedWithItsJob)
{
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            auto *p = Page<TDeathsQAForm>();
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->Field("IAREntered")->Visible());
            EXPECT_EQ(p->Field("IAREntered")->DisplayLabel(), QStringLiteral("IAR~Details"));
            FillThreeLines(p);
            p->tbAlterNumbers->SetRecNo(1);
            // The line knows of two individual animals in the mob, though its tally is 50 head.
            EXPECT_EQ(p->IntOf("IARTally"), 2);
            // Registered before IARDetailsCustomDlg is called, since that call blocks until the
            // dialog closes.
            InNextModal<QDialog>([](QDialog *D) {
                auto *f = D->findChild<TfmSelectAnimal *>();
                ASSERT_TRUE(f);
                // The grid lists only the kinds that have a count on the line. The ewes have
                // deaths alone, so these come first, in row 1.
                EXPECT_EQ(f->grdAdjustment->Cells(0, 1), QStringLiteral("Deaths"));
                ASSERT_EQ(f->lbxLeft->count(), 2);
                for (int i = 0; i < f->lbxLeft->count(); ++i)
                    f->lbxLeft->item(i)->setSelected(f->lbxLeft->item(i)->text() == QLatin1String("EW72"));
                f->btnIncludeClick();
                f->btnOk->click();
            });
            // One ewe is named for four deaths. Fewer animals than heads is valid, as the rest may
            // be unidentified.
            p->IARDetailsCustomDlg();
            EXPECT_EQ(p->Field("IAREntered")->Text(), QStringLiteral("Valid"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // No deaths left for the ewe chosen: the line is refused.
            SetCount(p, 1, "Tally", 0);
            EXPECT_FALSE(p->LineAnimalsFit());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            // With four deaths again the chosen ewe fits, so the choice survived the refused count
            // and Finish opens without a second visit to the dialog.
            SetCount(p, 1, "Tally", 4);
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Joins the animal's job, its movement, the animal and the mob's statistics row through one
    // job number. Expected is only EW72: kind 2, from the ewes on the top to -9, status 3 and fate
    // 0, one of the two causes staged on the line.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT J.AnimalID, J.AlterType, J.Comment, S.FromMobID, S.FromPdkID, "
                                       "S.ToMobID, S.ToPdkID, A.Status, Nz(A.FateID, -1), J.JobNo = M.JobNo FROM "
                                       "((SA_Jobs AS J INNER JOIN SA_StkdPdks AS S ON (S.AnimalID = J.AnimalID AND "
                                       "S.JobNo = J.JobNo)) INNER JOIN SA_AllAnimals AS A ON A.AnimalID = J.AnimalID) "
                                       "INNER JOIN LS_MobStats AS M ON (M.JobNo = J.JobNo AND M.MobID = %1) WHERE "
                                       "J.JobNo > 0")
                            .arg(MobEwes)),
              QStringList{QStringLiteral("72|2|2|%1|%2|-9|-9|3|0|-1").arg(MobEwes).arg(PdkTop)});
    // The animal rows written beside the mob rows must not change what a rebuild works out.
    ExpectRebuildKeepsStocking();
}

// Every kind of a line with the animal it names, as the stock adjustment dialog takes them: on the ewes' line a tag
// on no mob added, one ewe removed and one lost, and a lost, a dead and a rationed ewe of the mob given back; on the
// rams' line a ram rationed, and a found head left unidentified because the one lost ewe belongs to the first line.
// Each animal's job row carries its kind, its movement and status follow the kind, and those given back lose their
// fate.
TEST_F(QuickAnimals, EachKindOfALineMovesItsAnimalAndAnAnimalBelongsToOneLine)
{
    // Uses the same number for mob and paddock, which suits animals outside any mob, such as -99
    // or -9. A negative fate is stored as NULL.
    const auto place = [this](int ID, const char *VID, int MobID, int Status, int FateID) {
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status, "
                            "FateID) VALUES (1, %1, '%2', 'F', %3, %3, %4, %5)")
                 .arg(ID)
                 .arg(QLatin1String(VID))
                 .arg(MobID)
                 .arg(Status)
                 .arg(FateID < 0 ? QStringLiteral("NULL") : QString::number(FateID)));
    };
    place(91, "NEW91", -99, 0, -1);
    // Lost, dead (of a fox) and rationed out of the ewes on the top on the 12th.
    for (const auto &[id, vid, status, fate] :
         {std::tuple(95, "LOST95", 5, -1), std::tuple(96, "DEAD96", 3, 7), std::tuple(97, "RAT97", 4, -1)}) {
        place(id, vid, -9, status, fate);
        // Two movements, into the ewes' mob on day 10 and out to -9 on day 12, tie the animal to
        // the mob it left.
        Whereabouts::InsertSAStkdPdkRow(id, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        Whereabouts::InsertSAStkdPdkRow(id, 0, 2, 0, Day(12), MobEwes, PdkTop, -9, -9, 0);
    }
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) VALUES "
                        "(1, 81, 'RAM81', 'M', %1, %2, 0)")
             .arg(MobRams)
             .arg(PdkTop));
    Whereabouts::InsertSAStkdPdkRow(81, 0, 1, 0, Day(10), -99, -99, MobRams, PdkTop, 0);

    // Takes one row of the dialog: checks its kind, makes it current, refreshes the lists,
    // compares the animals on offer and includes the one named. The offered names are sorted
    // first, so Offered has to be given in sorted order.
    const auto pick = [](TfmSelectAnimal *F, int Row, const QString &Kind, const QStringList &Offered,
                         const QString &VID) {
        SCOPED_TRACE(Kind.toStdString());
        EXPECT_EQ(F->grdAdjustment->Cells(0, Row), Kind);
        F->GetGrid()->SetRow(Row);
        F->FillAnimalLists();
        F->UpdateDetails();
        QStringList offered;
        for (int i = 0; i < F->lbxLeft->count(); ++i)
            offered << F->lbxLeft->item(i)->text();
        offered.sort();
        EXPECT_EQ(offered, Offered);
        // An empty name matches no item, so nothing is selected and the include adds no animal.
        for (int i = 0; i < F->lbxLeft->count(); ++i)
            F->lbxLeft->item(i)->setSelected(F->lbxLeft->item(i)->text() == VID);
        F->btnIncludeClick();
    };
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            auto *p = Page<TDeathsQAForm>();
            ASSERT_TRUE(p);
            p->cbxMobCode2CustomDlg();
            // Six kinds with one head each fill rows 1 to 6 of the dialog; deaths and rations stay
            // at zero and get no row.
            for (const char *count : {"Add", "Remove", "RDeaths", "RRations", "Lost", "Found"})
                SetCount(p, 1, count, 1);
            // The count in this field appears in the dialog as Rations.
            SetCount(p, 2, "KFH", 1);
            SetCount(p, 2, "Found", 1);
            // The wethers' line needs a count for Finish to open, but names no animal.
            SetCount(p, 3, "Remove", 1);
            p->tbAlterNumbers->SetRecNo(1);
            InNextModal<QDialog>([&](QDialog *D) {
                auto *f = D->findChild<TfmSelectAnimal *>();
                ASSERT_TRUE(f);
                pick(f, 1, QStringLiteral("Added to Original Number"), {"NEW91"}, QStringLiteral("NEW91"));
                pick(f, 2, QStringLiteral("Removed from Original Number"), {"EW71", "EW72"}, QStringLiteral("EW71"));
                pick(f, 3, QStringLiteral("Reinstated Deaths"), {"DEAD96"}, QStringLiteral("DEAD96"));
                pick(f, 4, QStringLiteral("Reinstated Rations"), {"RAT97"}, QStringLiteral("RAT97"));
                // EW71 was taken as removed three rows above, so only EW72 is still on offer: an
                // animal serves one kind of a line.
                pick(f, 5, QStringLiteral("Lost"), {"EW72"}, QStringLiteral("EW72"));
                pick(f, 6, QStringLiteral("Found"), {"LOST95"}, QStringLiteral("LOST95"));
                f->btnOk->click();
            });
            p->IARDetailsCustomDlg();
            EXPECT_EQ(p->Field("IAREntered")->Text(), QStringLiteral("Valid"));
            p->tbAlterNumbers->SetRecNo(2);
            InNextModal<QDialog>([&](QDialog *D) {
                auto *f = D->findChild<TfmSelectAnimal *>();
                ASSERT_TRUE(f);
                pick(f, 1, QStringLiteral("Rations"), {"RAM81"}, QStringLiteral("RAM81"));
                // LOST95 is held by the first line, so nothing is offered here. The line still
                // counts as valid, with the found head unnamed.
                pick(f, 2, QStringLiteral("Found"), {}, QString());
                f->btnOk->click();
            });
            p->IARDetailsCustomDlg();
            EXPECT_EQ(p->Field("IAREntered")->Text(), QStringLiteral("Valid"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Mob and paddock as one text, to stand in the expected rows both as a movement's start or end
    // and as the animal's place. Ewes put back in the mob come from 0|0 and end here with status
    // 0; DEAD96 had fate 7 and must now read -1, which the query gives for NULL.
    const QString ewes = QStringLiteral("%1|%2").arg(MobEwes).arg(PdkTop);
    // The ram's row starts from this pair and ends at -9 with status 4. EW71, only removed, goes
    // to -99 and keeps status 0, unlike EW72, who is lost at -9 with status 5.
    const QString rams = QStringLiteral("%1|%2").arg(MobRams).arg(PdkTop);
    // AnimalID, kind and comment, the movement, where the animal stands, its status and fate, and whether the job is
    // its line's.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT J.AnimalID, J.AlterType, J.Comment, S.FromMobID, S.FromPdkID, "
                                       "S.ToMobID, S.ToPdkID, A.MobID, A.PdkID, A.Status, Nz(A.FateID, -1), "
                                       "M.MobID FROM ((SA_Jobs AS J INNER JOIN SA_StkdPdks AS S ON (S.AnimalID = "
                                       "J.AnimalID AND S.JobNo = J.JobNo)) INNER JOIN SA_AllAnimals AS A ON A.AnimalID "
                                       "= J.AnimalID) INNER JOIN LS_MobStats AS M ON M.JobNo = J.JobNo WHERE J.JobNo "
                                       "> 0 ORDER BY J.AnimalID")),
              (QStringList{QStringLiteral("71|1|1|%1|-99|-99|-99|-99|0|-1|%2").arg(ewes).arg(MobEwes),
                           QStringLiteral("72|6|6|%1|-9|-9|-9|-9|5|-1|%2").arg(ewes).arg(MobEwes),
                           QStringLiteral("81|4|4|%1|-9|-9|-9|-9|4|-1|%2").arg(rams).arg(MobRams),
                           QStringLiteral("91|0|0|0|0|%1|%1|0|-1|%2").arg(ewes).arg(MobEwes),
                           QStringLiteral("95|7|7|0|0|%1|%1|0|-1|%2").arg(ewes).arg(MobEwes),
                           QStringLiteral("96|3|3|0|0|%1|%1|0|-1|%2").arg(ewes).arg(MobEwes),
                           QStringLiteral("97|5|5|0|0|%1|%1|0|-1|%2").arg(ewes).arg(MobEwes)}));
    ExpectRebuildKeepsStocking();
}
