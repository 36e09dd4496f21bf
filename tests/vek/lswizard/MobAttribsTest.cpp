// The alter-attributes page: the weight checks and the sharing of the number weighed as tables; through the
// wizard's Finish two mobs weighed together, a back-dated job before a later move, an edited job left unchanged,
// and a fault on the second mob rolled back; after each Finish the stocking rows equal a rebuild.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "lib/ovcont/RightEdit.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSMobAttributes.h"
#include "vek/lswizard/MobAttribsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using LSMobAttributes::ShareNumberWeighed;

// The helpers return a job's rows as text with the columns joined by bars, in the order of the
// SELECT list. The expected strings in the tests are written to that order, so a column added or
// moved here has to be added or moved there too.
class MobAttribs : public LSWizardRun {
protected:
    // Sorting by MobID puts the ewes before the wethers, whichever of them the page wrote first,
    // so the expected lists do not depend on the order of writing.
    QStringList JobAttributes(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, BCDExcept, BW, MinBW, MaxBW, CS, DSE, TallyWeighed FROM "
                                        "LS_Attributes WHERE JobNo = %1 ORDER BY MobID")
                             .arg(JobNo));
    }
    // Tally here is the head standing in the paddock, which stays 50 after a weighing; the part of
    // the number weighed is read from TallyWeighed by JobAttributes.
    QStringList JobStocking(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, BCDExcept, BodyWgt, CsIn, DSE, [Current] FROM "
                                        "LS_StkdPdks WHERE JobNo = %1 ORDER BY MobID")
                             .arg(JobNo));
    }
    // Takes whole rows, keys and notes included, so two snapshots differ when a row was added,
    // removed or given another value. Compare snapshots taken with nothing else written between
    // them.
    QStringList Everything() const
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_Moves", "LS_MobStats", "JobNotes"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    }
    // Returns null when the wizard stands on another page, so callers assert the result before
    // use. The change handler is called directly because a combo box sends no change signal when
    // its index is already the one being set.
    static TMobAttribsFrm *PageOnRiverbend()
    {
        auto *p = Page<TMobAttribsFrm>();
        if (!p)
            return nullptr;
        p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
        p->cbFarmChange();
        return p;
    }
    // Ewes of the top and wethers of the flat (50 head each), weighed 9 of them at 45 kg (40 to 50), CS 3, DSE 1.2.
    static void EnterTheWeighing(TMobAttribsFrm *P)
    {
        // A fatal assertion in this helper leaves the helper and not the test: the caller goes on
        // with the fields not yet filled, and its next check is the one that shows it.
        ASSERT_TRUE(P->SelectMob(MobEwes, PdkTop));
        ASSERT_TRUE(P->SelectMob(MobWethers, PdkFlat));
        P->edtAve->SetValue(45);
        P->edtMin->SetValue(40);
        P->edtMax->SetValue(50);
        P->edtCS->SetValue(3);
        P->edtDSE->SetValue(1.2);
        P->edtTallyWeighed->SetValue(9);
    }
    // Rows written by this page carry B, so attribute rows of another kind are passed over. With
    // no such row Max gives null, which toInt turns into 0; that is why callers assert that the
    // job number is above 0.
    int LastJob()
    {
        return Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Attributes WHERE BCDExcept = 'B'")).toInt();
    }
};

// Zero means a weight not given. An average of 300 is under a minimum of 320 even with no maximum,
// and 360 is over 350 even with no minimum. Without an average, 400 to 350 is reported as a
// minimum above its maximum; with an average of 300 the same pair gives the average's message, so
// that check has precedence. An empty text means no problem.
TEST_F(MobAttribs, TheWeightsMustLieInTheirRange)
{
    // Problem is a reference, and two rows bind it to a temporary QString. That holds because
    // brace initialization of an aggregate extends the temporary's life to that of the array; a
    // constructor in the struct would end this.
    const struct {
        int Ave, Min, Max;
        const QString &Problem;
    } cases[] = {
        {300, 320, 0, LSMobAttributes::AverageRangeText},
        {360, 0, 350, LSMobAttributes::AverageRangeText},
        {0, 400, 350, LSMobAttributes::MinMaxText},
        {300, 250, 350, QString()},
        {0, 0, 0, QString()},
        {300, 400, 350, LSMobAttributes::AverageRangeText},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LSMobAttributes::WeightRangeProblem(c.Ave, c.Min, c.Max), c.Problem)
            << c.Ave << " " << c.Min << " " << c.Max;
}

// The shares must add up to the number weighed wherever the mobs have head enough, although
// rounding one mob at a time can miss that sum in either direction.
TEST_F(MobAttribs, TheNumberWeighedIsSharedWithoutNegativesAndAddsUp)
{
    // Two mobs of 50 sharing 9 get 4.5 each, rounded to 4; the sum of 8 is one short, and the
    // first mob gets it. Five mobs of one head sharing 3 get 0.6 each, rounded to 1; the sum of 5
    // is two over, so the first two drop to 0 and none goes below. With 1, 3 and 1 head the shares
    // round to 1, 2 and 1, and the 2 gives one back. A mob of 50 takes no more than 50 of 60.
    const struct {
        const char *Name;
        QList<int> Tallies;
        int N;
        QList<int> Shares;
    } cases[] = {
        {"in proportion", {30, 20}, 10, {6, 4}},
        {"halves to even, the shortfall to the first", {1, 1}, 1, {1, 0}},
        {"halves to even on both", {50, 50}, 9, {5, 4}},
        // Each rounds up to 1: the excess of 2 is more than the largest mob's share of 1.
        {"an excess beyond the largest share", {1, 1, 1, 1, 1}, 3, {0, 0, 1, 1, 1}},
        {"the largest mob gives the excess", {1, 3, 1}, 3, {1, 1, 1}},
        {"no head: each keeps the whole number", {0, 0}, 4, {4, 4}},
        {"more weighed than stand", {50}, 60, {50}},
    };
    for (const auto &c : cases) {
        // The case's name goes into any failure message inside the loop body, which the two lists
        // alone would not tell apart.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShareNumberWeighed(c.Tallies, c.N), c.Shares);
    }
}

TEST_F(MobAttribs, TwoMobsWeighedTogetherThroughTheWizard)
{
    int job = 0;
    // The steps run in order, one at each stop of the wizard: the first page, the attributes page,
    // and the wizard after the save. The attributes step presses Commit three times: refused for a
    // weight, failed by the trigger, then saved.
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Attributes")),
        [&] {
            TMobAttribsFrm *p = PageOnRiverbend();
            ASSERT_TRUE(p);
            // With the farm chosen but no mob ticked there is nothing to save.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
            // A mob but no weight, rating or score.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            // The third argument unticks the mob, so the weighing is entered from an empty choice.
            p->SelectMob(MobEwes, PdkTop, false);
            EnterTheWeighing(p);
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // A minimum above the average keeps the page, with its message.
            p->edtMin->SetValue(50);
            // Cleared just before the click, so that the count of one below belongs to this click.
            Shell.Messages.clear();
            WizardForm->Commit->click();
            EXPECT_EQ(Page<TMobAttribsFrm>(), p);
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, LSMobAttributes::AverageRangeText);
            p->edtMin->SetValue(40);
            // A fault on the second mob: nothing of the job stays, the page keeps what was typed.
            const QStringList before = Everything();
            // SQLite's RAISE(ABORT) makes the insert of the wethers' attribute row fail while the
            // ewes' row is let through, so the save breaks partway through the job.
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_Attributes WHEN NEW.MobID = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                    .arg(MobWethers));
            Shell.Traps.clear();
            WizardForm->Commit->click();
            // Dropped directly after the click, before the checks, because the last Commit of this
            // step has to write the same row.
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
            EXPECT_EQ(Page<TMobAttribsFrm>(), p);
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine,
                      QStringLiteral("Error occurred in Alter Mob Attributes PanelPost, please report"));
            EXPECT_EQ(Everything(), before);
            // The choice and the number typed survive the fault, which lets the last Commit save
            // without entering anything again.
            EXPECT_EQ(p->SelectedMobs().size(), 2);
            EXPECT_EQ(p->edtTallyWeighed->ValueasInt(), 9);
            // The trap expected from the trigger is removed here; otherwise the check for no traps
            // after the run would fail on it.
            Shell.Traps.clear();
            Shot(WizardForm, QStringLiteral("ls_attributes.png"));
            WizardForm->Commit->click();
        },
        [&] {
            // After a save the wizard stands on its first page again. The job number is read here,
            // once the rows exist.
            EXPECT_EQ(WizardForm->CurrentPosition, 0);
            job = LastJob();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Fatal on purpose: with job 0 the queries below would look for rows of a job that was not
    // saved.
    ASSERT_GT(job, 0);
    // 4.5 each rounds to 4; the wethers, first in the outline (the flat before the top), take the head short.
    EXPECT_EQ(JobAttributes(job),
              (QStringList{QStringLiteral("%1|%2|B|45|40|50|3|1.2|4").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("%1|%2|B|45|40|50|3|1.2|5").arg(MobWethers).arg(PdkFlat)}));
    // Both mobs still count 50 head, because weighing 9 of 100 changes the attributes and not the
    // stocking number.
    EXPECT_EQ(JobStocking(job), (QStringList{QStringLiteral("%1|%2|50|B|45|3|1.2|True").arg(MobEwes).arg(PdkTop),
                                             QStringLiteral("%1|%2|50|B|45|3|1.2|True").arg(MobWethers).arg(PdkFlat)}));
    ExpectRebuildKeepsStocking();

    // Edited without a change, notes included: nothing is deleted or written.
    const QStringList before = Everything();
    // The job's stocking rows stand in for the diary entry to be opened. The query has to stay
    // open through both edits, since the lambda below holds it by reference.
    std::unique_ptr<TovQuery> entry =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_StkdPdks WHERE JobNo = %1").arg(job));
    // Opens the recorded job for editing and goes through to Commit, adding a line to the job's
    // notes when Note is not empty.
    const auto edit = [&](const QString &Note) {
        return RunWizardSteps({[] {
                                   TFirstPage *f = First();
                                   ASSERT_TRUE(f);
                                   EXPECT_EQ(f->lbActivity->currentItem()->text(),
                                             QStringLiteral("Alter Mob Attributes"));
                                   WizardForm->Next->click();
                               },
                               [Note] {
                                   auto *p = Page<TMobAttribsFrm>();
                                   ASSERT_TRUE(p);
                                   EXPECT_EQ(p->SelectedMobs().size(), 2);
                                   EXPECT_EQ(p->edtAve->Value(), 45);
                                   // The rows hold 4 and 5; the page has to show the 9 that was
                                   // typed.
                                   EXPECT_EQ(p->edtTallyWeighed->ValueasInt(), 9);
                                   // Filling the page from the stored rows sets the same fields a
                                   // user types in. If that marked the job as changed, Commit
                                   // would write it again with nothing edited.
                                   EXPECT_FALSE(LSJobServices::LSWizardData().JobChanged);
                                   if (!Note.isEmpty())
                                       *LSJobServices::LSWizardData().JobNotes << Note;
                                   WizardForm->Commit->click();
                               }},
                              [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 44); });
    };
    edit(QString());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Everything(), before);
    // A note alone changes the job: it is written again under its number, the rows as they were.
    edit(QStringLiteral("Weighed at the yards"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The text is trimmed, so a line break at the end of the stored notes makes no difference.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).trimmed(),
              QStringLiteral("Weighed at the yards"));
    // Sharing the 9 again must give the same 4 and 5 to the same mobs; otherwise editing a note
    // would shift the number weighed between them.
    EXPECT_EQ(JobAttributes(job),
              (QStringList{QStringLiteral("%1|%2|B|45|40|50|3|1.2|4").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("%1|%2|B|45|40|50|3|1.2|5").arg(MobWethers).arg(PdkFlat)}));
    ExpectRebuildKeepsStocking();
}

// The rows expected at the end are read in order of date and then StkdID, which keeps the two rows
// of paddock 10 and the new one of paddock 11 in a fixed order. The weight of 45 stays with the
// first row: the move's own rows carry 0, so replaying it must not copy the weighing forward.
TEST_F(MobAttribs, ABackDatedJobBeforeALaterMoveIsReplayedByTheWizard)
{
    // The ewes move from the top to the flat on day 25, after the weighing of day 20 recorded below.
    Move(MobEwes, PdkTop, {{PdkFlat, 50, 0}}, Day(25), QStringLiteral("Ewes"));
    int job = 0;
    ASSERT_TRUE(Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Attributes")),
        [&] {
            TMobAttribsFrm *p = PageOnRiverbend();
            ASSERT_TRUE(p);
            // At the job's moment the ewes still stand on the top.
            ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
            // An average weight alone is enough for Commit; rating and score stay at zero.
            p->edtAve->SetValue(45);
            // Zero is accepted in the wizard and stored as the mob's whole head, 50 here, whereas
            // the dialog tested below refuses it.
            p->edtTallyWeighed->SetValue(0);
            WizardForm->Commit->click();
        },
        [&] { job = LastJob(); },
    }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_GT(job, 0);
    // Nothing weighed: the mob counts its head.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TallyWeighed FROM LS_Attributes WHERE JobNo = %1").arg(job)),
              QStringLiteral("50"));
    // The weighing's row on the top, closed by the later move; the move re-stocks the flat with the attributes it
    // recorded itself.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally, BodyWgt, [Current] FROM LS_StkdPdks WHERE MobID = %1 AND "
                                       "TheDate >= %2 ORDER BY TheDate, StkdID")
                            .arg(MobEwes)
                            .arg(double(Day(20)))),
              (QStringList{QStringLiteral("10|50|45|False"), QStringLiteral("10|0|0|False"),
                           QStringLiteral("11|50|0|True")}));
    ExpectRebuildKeepsStocking();
}

TEST_F(MobAttribs, TheDialogKeepsOneLineForItsFirstMob)
{
    // These pointers own the mobs, while the list passed to the dialog holds bare pointers, so
    // they must live until the second dialog has closed.
    std::vector<std::unique_ptr<TMobObj>> mobs;
    for (const auto &[id, code, group] : QList<std::tuple<int, const char *, const char *>>{
             {MobEwes, "F-22-002-01A", "Ewes"}, {MobRams, "M-22-001-01A", "Rams"}, {MobWethers, "N-22-003-01B", ""}}) {
        auto m = std::make_unique<TMobObj>();
        m->MobID = id;
        m->MobCode = QLatin1String(code);
        m->Group = QLatin1String(group);
        m->PdkID = id == MobWethers ? PdkFlat : PdkTop;
        m->Pdk = id == MobWethers ? QStringLiteral("Flat") : QStringLiteral("Top");
        // A mob without head is not listed.
        m->Tally = id == MobWethers ? 0 : 50;
        mobs.push_back(std::move(m));
    }
    // The order matters: the first mob, the ewes, is the one whose numbers are stored with the
    // line.
    const QList<const TMobObj *> line{mobs[0].get(), mobs[1].get(), mobs[2].get()};
    const auto form = [](QDialog *D) { return D->findChild<TMobAttribsFrm *>(); };
    // The callback is set up before the dialog is opened further down, because that call does not
    // return until the callback has pressed a button.
    WhenShown<QDialog>([&](QDialog *D) {
        TMobAttribsFrm *f = form(D);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->cbFarm->isVisible());
        // The mobs come from the caller's line, so the outline is locked; the ewes and the rams
        // are already chosen and the wethers, with no head, are left out.
        EXPECT_FALSE(f->moMobCodes->isEnabled());
        EXPECT_EQ(f->SelectedMobs().size(), 2);
        // Outline items count from 1. A mob's text is its code, its group and its head in
        // brackets.
        EXPECT_EQ(f->moMobCodes->Items(2)->Text, QStringLiteral("F-22-002-01A - Ewes [50]"));
        auto *ok = D->findChild<QPushButton *>(QStringLiteral("btnOk"));
        ASSERT_TRUE(ok);
        // The two mobs have 50 head each, so 100 is the most that can be weighed and 101 is
        // refused. A minimum of 300 without an average is refused even though a rating is given.
        // With weight, rating and score all zero there is nothing to record.
        const struct {
            double Ave, Min, DSE;
            int Weighed;
            const char *Problem;
        } refusals[] = {
            {45, 0, 0, 0, "Number Weighed must be between 1 and 100"},
            {45, 0, 0, 101, "Number Weighed must be between 1 and 100"},
            {0, 300, 1.2, 10,
             "The Average Liveweight must be between the Minimum and Maximum Liveweights (if Minimum "
             "or Maximum Liveweights are specified)"},
            {0, 0, 0, 10, "Please enter Average Weight, Livestock Unit Rating or Condition Score."},
        };
        for (const auto &r : refusals) {
            // The average is set before the rating because a change of weight can recalculate the
            // rating, which would overwrite the value the case asks for.
            f->edtAve->SetValue(r.Ave);
            f->edtMin->SetValue(r.Min);
            f->edtDSE->SetValue(r.DSE);
            f->edtTallyWeighed->SetValue(r.Weighed);
            Shell.Messages.clear();
            ok->click();
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(r.Problem));
            // A refusal leaves the dialog open, and the next case is typed into the same one.
            EXPECT_TRUE(D->isVisible());
        }
        // The last refusal left the average at 0, so setting 45 is a real change and brings the
        // rating with it; no rating is typed after this.
        f->edtAve->SetValue(45);
        f->edtMin->SetValue(40);
        f->edtTallyWeighed->SetValue(10);
        f->edtCS->SetValue(3);
        Shot(D, QStringLiteral("ls_attributes_dialog.png"));
        ok->click();
    });
    EXPECT_TRUE(LSWizard::ShowMobAttributesDialog(line, 3, false, Day(20)));
    // One row, for the first mob; the rating follows the weight (the recalculation box is ticked).
    const QString dse = QString::number(LSGrazingCalcs::CalcDSEFromWeight(45));
    // The fields are the line number 3, the mob, its paddock and group, average 45, minimum 40,
    // maximum 0 for none, the number weighed, the rating, score 3 and the recalculation box as 1.
    // The whole 10 stands on the one row and is not shared with the rams.
    const QString row = QStringLiteral("3|%1|%2|Ewes|45|40|0|10|%3|3|1").arg(MobEwes).arg(PdkTop).arg(dse);
    // Opens a new query at each call, so the second comparison reads the table as it is after
    // Cancel and not an earlier result.
    const auto lines = [] {
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral(
            "SELECT [LineNo], MobID, PdkID, [Group], AveWeight, MinWeight, MaxWeight, Tally, DSE, CS, Recalc FROM "
            "LSAttributes"));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList r;
            for (int i = 0; i < q->FieldCount(); ++i)
                r << q->Field(i)->AsString();
            rows << r.join(u'|');
        }
        return rows;
    };
    EXPECT_EQ(lines(), QStringList{row});

    // Opened again: the line's values; Cancel keeps the line as it was.
    WhenShown<QDialog>([&](QDialog *D) {
        TMobAttribsFrm *f = form(D);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->edtAve->Value(), 45);
        EXPECT_EQ(f->edtTallyWeighed->ValueasInt(), 10);
        // A value unlike the stored 45, so that a Cancel which saved would show in the row.
        f->edtAve->SetValue(60);
        D->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    // The return value tells OK from Cancel: true above, false here.
    EXPECT_FALSE(LSWizard::ShowMobAttributesDialog(line, 3, false, Day(20)));
    EXPECT_EQ(lines(), QStringList{row});
}

// The page is driven without the wizard around it, by calling its panel's handlers directly.
TEST_F(MobAttribs, TheRatingFollowsTheWeightAndAFarmChangeClearsTheBoxes)
{
    // The job's date and activity are filled in first, because the page is opened on this job data
    // when its handlers run below.
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.SetJobDate(Day(20));
    w.OperationID = 1181;
    w.OperationName = QStringLiteral("Alter Mob Attributes");
    TMobAttribsFrm p;
    p.ovWizardPanel1->OnNew(&p);
    p.ovWizardPanel1->OnActivate(&p);
    ProgramOptions::Flags().LsAutoUpdateLU = true;
    p.edtAve->SetValue(45);
    // The tolerance of 0.005 allows for a rating rounded to two decimals in the field.
    EXPECT_NEAR(p.edtDSE->Value(), LSGrazingCalcs::CalcDSEFromWeight(45), 0.005);
    ProgramOptions::Flags().LsAutoUpdateLU = false;
    // With the option off, a weight of 60 must leave the rating worked out for 45 in place.
    p.edtAve->SetValue(60);
    EXPECT_NEAR(p.edtDSE->Value(), LSGrazingCalcs::CalcDSEFromWeight(45), 0.005);
    p.edtCS->SetValue(3);
    p.cbFarm->setCurrentIndex(p.cbFarm->findText(FarmRiverName));
    // The numbers typed belong to mobs of the former choice, so changing the farm has to return
    // them to zero, those typed and those worked out alike.
    p.cbFarmChange();
    for (TRightEdit *e : {p.edtAve, p.edtMin, p.edtMax, p.edtCS, p.edtDSE, p.edtTallyWeighed})
        EXPECT_EQ(e->Value(), 0) << e->objectName().toStdString();
    // The outline must offer the chosen farm's mobs after the clearing.
    EXPECT_TRUE(p.SelectMob(MobEwes, PdkTop));
}

TEST_F(MobAttribs, TheViewsShowTheChoiceOfTheOutlineSortByChooses)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.SetJobDate(Day(20));
    w.OperationID = 1181;
    w.OperationName = QStringLiteral("Alter Mob Attributes");
    // Heading lines carry no mob, hence the null test on Data. The keys are sorted because the two
    // outlines list the same mobs in different orders.
    const auto selectedIn = [](TMultiOutline *O) {
        QStringList keys;
        for (int i = 1; i <= O->ItemCount(); ++i)
            if (const auto *m = static_cast<const TMobObj *>(O->Items(i)->Data); m && O->Items(i)->Selected())
                keys << QStringLiteral("%1/%2").arg(m->MobID).arg(m->PdkID);
        keys.sort();
        return keys;
    };
    const auto selectedInList = [](QTreeWidget *L) {
        QStringList rows;
        for (QTreeWidgetItem *i : L->selectedItems())
            rows << i->text(0) + u'|' + i->text(1);
        rows.sort();
        return rows;
    };
    // Runs the same checks for both settings of the company flag: without it the page offers the
    // list view, with it the sorting by mob.
    for (const bool quvo : {false, true}) {
        SCOPED_TRACE(quvo ? "client company" : "own farm");
        // The flag is shared by the whole program, so its value is kept and put back once the page
        // is set up; the checks after that rest on what the page took from it.
        const bool was = Version::CompanyFlag("quvo");
        Version::SetCompanyFlag("quvo", quvo);
        TMobAttribsFrm p;
        p.resize(834, 550);
        p.ovWizardPanel1->OnCreate(&p);
        p.ovWizardPanel1->OnNew(&p);
        p.ovWizardPanel1->OnActivate(&p);
        // Farm and stock are both set before the one call of the handler, so the outlines are
        // filled for the pair.
        p.cbFarm->setCurrentIndex(p.cbFarm->findText(FarmRiverName));
        p.cbStock->setCurrentIndex(p.cbStock->findText(QStringLiteral("Sheep")));
        p.cbFarmChange();
        Version::SetCompanyFlag("quvo", was);
        // isVisibleTo asks whether the control would show if the page did. The page itself has not
        // been shown, so isVisible would be false for every control.
        EXPECT_EQ(p.CheckBox2->isVisibleTo(&p), !quvo);
        EXPECT_EQ(p.PdkMobSort->isVisibleTo(&p), quvo);
        EXPECT_FALSE(p.pnlImport->isVisibleTo(&p));
        EXPECT_FALSE(p.pcAttributes->tabBar()->isVisibleTo(&p));
        EXPECT_EQ(p.pcAttributes->currentWidget(), p.tsStandard);
        // The by-mob outline holds the same mobs under their codes.
        const auto mobCount = [](TMultiOutline *O) {
            int n = 0;
            for (int i = 1; i <= O->ItemCount(); ++i)
                n += O->Items(i)->Data != nullptr;
            return n;
        };
        EXPECT_EQ(mobCount(p.moMobCodesPdk), mobCount(p.moMobCodes));
        EXPECT_EQ(p.lb->topLevelItemCount(), mobCount(p.moMobCodes));

        if (quvo)
            p.rbSortMob->click();
        EXPECT_EQ(p.Notebook1->currentWidget(), quvo ? p.moMobCodesPdk : p.moMobCodes);
        // The outline on show is the one the choice is made in; the other has to follow it.
        TMultiOutline *source = quvo ? p.moMobCodesPdk : p.moMobCodes;
        TMultiOutline *other = quvo ? p.moMobCodes : p.moMobCodesPdk;
        ASSERT_TRUE(p.SelectMob(MobRams, PdkTop));
        ASSERT_TRUE(p.SelectMob(MobWethers, PdkFlat));
        const QStringList chosen{QStringLiteral("%1/%2").arg(MobRams).arg(PdkTop),
                                 QStringLiteral("%1/%2").arg(MobWethers).arg(PdkFlat)};
        EXPECT_EQ(selectedIn(source), chosen);
        EXPECT_EQ(selectedIn(other), chosen);
        ASSERT_EQ(p.SelectedMobs().size(), 2);
        // The pointers themselves are looked up, so a mob taken from the hidden outline would fail
        // here even with the same MobID.
        for (const TMobObj *m : p.SelectedMobs())
            EXPECT_GT(source->GetDataItem(m), 0) << "a mob of the shown outline";
        // The upper limit of the number weighed follows the chosen mobs and is 100 for these two.
        EXPECT_EQ(p.edtTallyWeighed->EdtMax(), 100);
        const QStringList listed = selectedInList(p.lb);
        ASSERT_EQ(listed.size(), 2);
        EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Flat|"))) << listed[0].toStdString();
        EXPECT_TRUE(listed[1].startsWith(QStringLiteral("Top|"))) << listed[1].toStdString();

        // The list view shows the choice; choosing in it is not taken up.
        if (!quvo) {
            p.CheckBox2->click();
            EXPECT_EQ(p.Notebook1->currentWidget(), p.lb);
            Shot(&p, QStringLiteral("ls_attributes_list.png"));
            // Clearing the list's selection must leave both mobs chosen, since the choice is held
            // by the outline.
            p.lb->clearSelection();
            EXPECT_EQ(p.SelectedMobs().size(), 2);
            p.CheckBox2->click();
            EXPECT_EQ(p.Notebook1->currentWidget(), p.moMobCodes);
        } else {
            Shot(&p, QStringLiteral("ls_attributes_by_mob.png"));
            // Unticking in the by-mob outline is mirrored; back to paddocks shows the paddock outline's choice.
            ASSERT_TRUE(p.SelectMob(MobRams, PdkTop, false));
            // Dropping the first key, the rams, leaves the wethers.
            EXPECT_EQ(selectedIn(p.moMobCodes), chosen.mid(1));
            p.rbSortPaddock->click();
            EXPECT_EQ(p.Notebook1->currentWidget(), p.moMobCodes);
            // Collects the chosen mobs again from the outline now on show, so the list examined
            // next no longer refers to the by-mob one.
            p.BuildSelectedMobs();
            ASSERT_EQ(p.SelectedMobs().size(), 1);
            EXPECT_EQ(p.SelectedMobs()[0]->MobID, MobWethers);
            EXPECT_EQ(selectedIn(p.moMobCodesPdk), chosen.mid(1));
        }
        // A new activity's page opens on the paddock outline.
        p.ovWizardPanel1->OnActivate(&p);
        EXPECT_EQ(p.Notebook1->currentIndex(), 0);
    }
}
