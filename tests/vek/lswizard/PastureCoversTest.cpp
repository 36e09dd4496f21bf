// The pasture covers dialog: general mode (the business's paddocks at a date, indicator paddocks only, Apply saving
// and starting again) and movement mode (out paddocks paired with in paddocks under the move number); area and
// percentage kept in step; missing results confirmed; a failure half-way saves nothing and keeps what was typed.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "tests/vek/support/DockedView.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/DataChanges.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lswizard/PastureCovers.h"
#include "vek/records/PadGlobals.h"

#include <QCheckBox>
#include <QMainWindow>

// Checks the pasture covers dialog from the figures typed to the rows saved in PastureRecs.
// WhenShown hands the open form to a lambda, so it is called before whatever opens the dialog; the
// lambda finds a row with GoTo, types with Set, reads with Rows and closes the form with a button.
// The form works on rows of a work table, which become covers when OK or Apply is pressed, and
// Covers reads those back. Both modes use the same form and differ in the paddocks and the move
// number passed to ShowPastureCovers.
class PastureCovers : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        // Comes after the base SetUp, whose paddocks it changes. Two of the four become indicator
        // paddocks, one on each farm, so the form's filter has something to leave out.
        Exec(QStringLiteral("UPDATE PdkStats SET IsIndicatorPdk = -1 WHERE PdkID IN (%1, %2)")
                 .arg(PdkTop)
                 .arg(PdkGully));
        // The size becomes 40 while the arable area stays 30, so a saved area tells which of the
        // two it was taken from.
        Exec(QStringLiteral("UPDATE PdkStats SET [Size] = 40"));
    }
    QStringList Covers() const
    {
        // One text for each cover in the order of saving, with a dash for an empty field. The
        // season, the job number and the URI are given as comparisons, -1 when they hold, so a
        // test need not know their values.
        return QueryRows(QStringLiteral("SELECT PdkID, TheDate, Tdm, PGR, Area, CropCode, [Year] = '%1', MoveJobNo, "
                                        "JobNo > 0, URI IS NOT NULL FROM PastureRecs ORDER BY AutoRecID")
                             .arg(PadGlobals::CalculateSeason(Day(20))));
    }
    // The work row of the paddock on the side; false when there is none.
    static bool GoTo(TPastureCoversForm *F, const char *PdkField, int PdkID)
    {
        // The cursor stays on the row found, which is where Set types; after a miss it stands at
        // the end.
        for (F->tbPastureRecs->First(); !F->tbPastureRecs->Eof(); F->tbPastureRecs->Next())
            if (F->Field(PdkField)->AsInteger() == PdkID)
                return true;
        return false;
    }
    // Typed into the field's cell (a hidden field through the first column), as the grid's lock reads the column.
    static void Set(TPastureCoversForm *F, const char *Name, const QVariant &Value)
    {
        int column = 0;
        for (int c = 0; c < F->grd->ColumnCount(); ++c)
            if (F->grd->ColumnField(c) && F->grd->ColumnField(c)->FieldName() == QLatin1String(Name))
                column = c;
        // RecNo counts from 1 and the model's rows from 0. The current cell has to be set before
        // Edit, because the lock goes by it.
        F->grd->setCurrentIndex(F->grd->model()->index(F->tbPastureRecs->RecNo() - 1, column));
        F->tbPastureRecs->Edit();
        // An invalid QVariant empties the field, which is not the same as entering 0.
        if (Value.isValid())
            F->Field(Name)->SetAsFloat(Value.toDouble());
        else
            F->Field(Name)->Clear();
        F->tbPastureRecs->Post();
    }
    static QStringList Rows(TPastureCoversForm *F, const QStringList &Columns)
    {
        QStringList rows;
        // Runs the cursor to the end, so a test has to go to a row again before it calls Set.
        for (F->tbPastureRecs->First(); !F->tbPastureRecs->Eof(); F->tbPastureRecs->Next()) {
            QStringList row;
            for (const QString &c : Columns)
                row << F->tbPastureRecs->FieldByName(c)->AsString();
            rows << row.join(u'|');
        }
        return rows;
    }
};

TEST_F(PastureCovers, GeneralModeListsTheBusinessPaddocksAndApplyStartsAgain)
{
    const QString d20 = QStringLiteral("20/07/2024");
    bool answered = false;
    // Runs inside ShowPastureCovers further down. The flag shows afterwards that it did, since a
    // dialog that did not open would skip all the checks in here.
    WhenShown<TPastureCoversForm>([&](TPastureCoversForm *F) {
        answered = true;
        const QStringList names{QStringLiteral("FarmName"), QStringLiteral("PaddockName")};
        EXPECT_TRUE(F->btApply->isVisible());
        EXPECT_TRUE(F->cbxIndicatorPdks->isChecked());
        EXPECT_EQ(Rows(F, names), (QStringList{QStringLiteral("Hillside|Gully"), QStringLiteral("Riverbend|Top")}));
        // Every paddock, and the choice remembered.
        F->cbxIndicatorPdks->click();
        EXPECT_EQ(Rows(F, names).size(), 4);
        // The default passed is true, so a false can come only from the stored choice.
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("PastureCoversShowIndPdks"), true));
        ASSERT_TRUE(GoTo(F, "PdkID", PdkFlat));
        Set(F, "Tdm", 1500);
        Set(F, "PGR", 30);
        ASSERT_TRUE(GoTo(F, "PdkID", PdkRidge));
        Set(F, "Tdm", 1800);
        Set(F, "PGR", 0);
        // A failure on the second row: nothing saved, the question asked, the rows as typed.
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON PastureRecs WHEN NEW.PdkID = %1 BEGIN "
                           "SELECT RAISE(ABORT, 'injected fault'); END")
                .arg(PdkRidge));
        // Answers the question about missing results: the top and the gully are listed too and
        // have no figures.
        Shell.MessageAnswers = {VekMessage::mrYes};
        F->btOK->click();
        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        EXPECT_TRUE(F->isVisible());
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Save Pasture Covers"));
        // The flat has no cover either, though the trigger strikes at the ridge alone: the save is
        // kept whole or not at all.
        EXPECT_EQ(Covers(), QStringList{});
        ASSERT_TRUE(GoTo(F, "PdkID", PdkRidge));
        EXPECT_EQ(F->Field("Tdm")->AsFloat(), 1800);
        Shell.Traps.clear();
        // Apply saves and lists the paddocks again without values.
        Shell.Messages.clear();
        Shell.MessageAnswers = {VekMessage::mrYes};
        Shot(F, QStringLiteral("ls_pasture_covers_general.png"));
        F->btApply->click();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, LSPastureCovers::MissingResultsText);
        EXPECT_TRUE(F->isVisible());
        EXPECT_EQ(Rows(F, {QStringLiteral("Tdm")}), QStringList(4, QString()));
        // Nothing entered: OK closes without a question.
        Shell.Messages.clear();
        F->btOK->click();
        EXPECT_TRUE(Shell.Messages.isEmpty());
        EXPECT_FALSE(F->isVisible());
    });
    EXPECT_TRUE(LSWizard::ShowPastureCovers({}, {}, 0, Day(20)));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The out side takes the arable area; a growth rate of 0 is not written.
    EXPECT_EQ(Covers(), (QStringList{QStringLiteral("%1|%2|1800|-|30|#|-1|0|-1|-1").arg(PdkRidge).arg(d20),
                                     QStringLiteral("%1|%2|1500|30|30|#|-1|0|-1|-1").arg(PdkFlat).arg(d20)}));
}

TEST_F(PastureCovers, MovementModePairsOutAndInPaddocksUnderTheMoveNumber)
{
    const QString d20 = QStringLiteral("20/07/2024");
    WhenShown<TPastureCoversForm>([&](TPastureCoversForm *F) {
        EXPECT_FALSE(F->btApply->isVisible());
        EXPECT_FALSE(F->deDate->isVisible());
        EXPECT_TRUE(F->pnlTitle->text().startsWith(QStringLiteral("Pasture Covers - ")));
        // The in paddocks in farm and paddock order: the gully first, the ridge on a row without an out paddock.
        EXPECT_EQ(Rows(F, {QStringLiteral("PaddockName"), QStringLiteral("ToPaddockName")}),
                  (QStringList{QStringLiteral("Riverbend Top|Hillside Gully"), QStringLiteral("|Hillside Ridge")}));
        ASSERT_TRUE(GoTo(F, "ToPdkID", PdkRidge));
        // The out side of that row is locked.
        EXPECT_THROW(Set(F, "Tdm", 900), EAbort);
        // The lock refuses by throwing EAbort; Cancel then drops any edit already begun, so the
        // cursor can leave the row.
        F->tbPastureRecs->Cancel();
        ASSERT_TRUE(GoTo(F, "ToPdkID", PdkGully));
        // Area and percentage in step, within the paddock's area.
        Set(F, "ToAreaPercentage", 150);
        // The 150 is cut to 100 %, and 100 % of the 30 arable is 30.
        EXPECT_EQ(F->Field("ToArea")->AsFloat(), 30);
        // The other way round, 15 of 30 makes 50 %. The out side is then set by its percentage,
        // and 50 % gives 15.
        Set(F, "ToArea", 15);
        EXPECT_EQ(F->Field("ToAreaPercentage")->AsFloat(), 50);
        Set(F, "AreaPercentage", 50);
        EXPECT_EQ(F->Field("Area")->AsFloat(), 15);
        Set(F, "Tdm", 1200);
        Set(F, "ToTdm", 2500);
        ASSERT_TRUE(GoTo(F, "ToPdkID", PdkRidge));
        Set(F, "ToTdm", 2400);
        // An in paddock with its area emptied is saved at its size, 40, and not at the 30 arable.
        Set(F, "ToArea", QVariant());
        Shot(F, QStringLiteral("ls_pasture_covers_movement.png"));
        Shell.Messages.clear();
        F->btOK->click();
        // Every side has its mass: no question.
        EXPECT_TRUE(Shell.Messages.isEmpty());
    });
    EXPECT_TRUE(LSWizard::ShowPastureCovers({PdkTop}, {PdkRidge, PdkGully}, 777, Day(20)));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The out paddock at its arable area, the in paddocks at the area entered or, with none, their whole size.
    EXPECT_EQ(Covers(), (QStringList{QStringLiteral("%1|%2|1200|-|30|#|-1|777|-1|-1").arg(PdkTop).arg(d20),
                                     QStringLiteral("%1|%2|2500|-|15|#|-1|777|-1|-1").arg(PdkGully).arg(d20),
                                     QStringLiteral("%1|%2|2400|-|40|#|-1|777|-1|-1").arg(PdkRidge).arg(d20)}));

    // Opened again for the move, the covers are replaced, not added to.
    WhenShown<TPastureCoversForm>([&](TPastureCoversForm *F) {
        // The ridge is no longer among the destinations, so its cover must go as well: the covers
        // of move 777 are replaced as a whole, not just those of the paddocks listed now.
        ASSERT_TRUE(GoTo(F, "ToPdkID", PdkGully));
        Set(F, "Tdm", 1100);
        Set(F, "ToTdm", 2600);
        Shell.MessageAnswers = {VekMessage::mrYes};
        F->btOK->click();
    });
    EXPECT_TRUE(LSWizard::ShowPastureCovers({PdkTop}, {PdkGully}, 777, Day(20)));
    // The gully is back at 30, not at the 15 saved before: the form started again from the arable
    // area, and no area was typed this time.
    EXPECT_EQ(Covers(), (QStringList{QStringLiteral("%1|%2|1100|-|30|#|-1|777|-1|-1").arg(PdkTop).arg(d20),
                                     QStringLiteral("%1|%2|2600|-|30|#|-1|777|-1|-1").arg(PdkGully).arg(d20)}));
}

TEST_F(PastureCovers, AMovementsCoversAreRekeyedToItsJobWhenItIsSaved)
{
    int moveNo = 0;
    const bool saved = Run({
        FirstPage(0.5),
        ChooseMobs({{MobEwes, PdkTop}}, {PdkRidge}, false),
        [&] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->btPastureCovers->isVisible());
            EXPECT_TRUE(p->btPastureCovers->isEnabled());
            EXPECT_FALSE(p->laEditPastureCovers->isVisible());
            // Set up before the button is pressed, since the click does not return until the form
            // is closed.
            WhenShown<TPastureCoversForm>([](TPastureCoversForm *F) {
                EXPECT_EQ(Rows(F, {QStringLiteral("PaddockName"), QStringLiteral("ToPaddockName")}),
                          QStringList{QStringLiteral("Riverbend Top|Hillside Ridge")});
                F->tbPastureRecs->First();
                Set(F, "Tdm", 1200);
                Set(F, "ToTdm", 2500);
                F->btOK->click();
            });
            p->btPastureCovers->click();
            // Saved under the pass's move number until the movement is.
            moveNo = LSJobServices::LSWizardData().PastureMoveNo;
            EXPECT_GT(moveNo, 0);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PastureRecs WHERE MoveJobNo = %1").arg(moveNo)),
                      QStringLiteral("2"));
            WizardForm->Commit->click();
        },
        [] { EXPECT_EQ(WizardForm->CurrentPosition, 0); },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The dates in LS_Moves are compared as numbers, hence the double.
    const int job =
        Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves WHERE TheDate = %1").arg(double(Day(20)))).toInt();
    ASSERT_GT(job, 0);
    // The two numbers must differ, or the next check could pass without the covers having been
    // moved to the job.
    EXPECT_NE(job, moveNo);
    EXPECT_EQ(
        QueryRows(
            QStringLiteral("SELECT PdkID, Tdm, MoveJobNo = %1, TheDate FROM PastureRecs ORDER BY PdkID").arg(job)),
        (QStringList{QStringLiteral("%1|1200|-1|20/07/2024").arg(PdkTop),
                     QStringLiteral("%1|2500|-1|20/07/2024").arg(PdkRidge)}));

    // The movement edited onto another day: its covers follow it; an edited job's covers are not entered here.
    std::unique_ptr<TovQuery> entry =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(job));
    // No step types a cover here, so their new date has to come from saving the movement.
    const bool changed = RunWizardSteps({[] {
                                             First()->TheDate->SetValue(Day(23));
                                             WizardForm->Next->click();
                                         },
                                         [] {
                                             ASSERT_TRUE(Page<TMoveStockFrm>());
                                             WizardForm->Next->click();
                                         },
                                         [] {
                                             auto *p = Page<TMoveMobfrm>();
                                             ASSERT_TRUE(p);
                                             EXPECT_FALSE(p->btPastureCovers->isEnabled());
                                             EXPECT_TRUE(p->laEditPastureCovers->isVisible());
                                             WizardForm->Commit->click();
                                         }},
                                        [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 24); });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The job keeps its number, so MoveJobNo still matches while the date has gone from the 20th
    // to the 23rd.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT PdkID, MoveJobNo = %1, TheDate FROM PastureRecs ORDER BY PdkID").arg(job)),
        (QStringList{QStringLiteral("%1|-1|23/07/2024").arg(PdkTop),
                     QStringLiteral("%1|-1|23/07/2024").arg(PdkRidge)}));
}

TEST_F(PastureCovers, ForPemberloTheMovesSavedCoversAndAreasAreShownAgain)
{
    // The switch is set through CompanySettings and not on the form, so the test turns it off
    // again at its end.
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    WhenShown<TPastureCoversForm>([](TPastureCoversForm *F) {
        EXPECT_TRUE(F->Field("ToArea")->Visible());
        F->tbPastureRecs->First();
        Set(F, "Tdm", 1100);
        Set(F, "PGR", 25);
        Set(F, "ToTdm", 2600);
        Set(F, "ToArea", 12);
        F->btOK->click();
    });
    EXPECT_TRUE(LSWizard::ShowPastureCovers({PdkTop}, {PdkGully}, 778, Day(20)));
    WhenShown<TPastureCoversForm>([](TPastureCoversForm *F) {
        // The in area comes back as the 12 typed, where a fresh row would start at 30.
        EXPECT_EQ(Rows(F, {QStringLiteral("Tdm"), QStringLiteral("PGR"), QStringLiteral("Area"),
                           QStringLiteral("ToTdm"), QStringLiteral("ToArea")}),
                  QStringList{QStringLiteral("1100|25|30|2600|12")});
        F->btCancel->click();
    });
    // Cancel makes the call return false, whereas OK returns true even when nothing was entered.
    EXPECT_FALSE(LSWizard::ShowPastureCovers({PdkTop}, {PdkGully}, 778, Day(20)));
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
}

TEST_F(PastureCovers, AnOutPaddockTakesTheAreaLastRecordedWhenStockCameIn)
{
    // Covers of the top: three saved with the move that brought the ewes in, one with no move, one of another
    // paddock under that move.
    const int moveJob =
        Scalar(QStringLiteral("SELECT Min(JobNo) FROM LS_Moves WHERE ToPdkID = %1").arg(PdkTop)).toInt();
    ASSERT_GT(moveJob, 0);
    // Paddock, day of the month, area and move number. The first three can supply an area for the
    // top; the last two must be passed over, one for having no move and one for being the flat's.
    // The day also keeps the job numbers apart: 900 + 12 = 912.
    for (const auto &[pdk, day, area, move] : QList<std::tuple<int, int, double, int>>{{PdkTop, 12, 12, moveJob},
                                                                                       {PdkTop, 15, 9, moveJob},
                                                                                       {PdkTop, 25, 6, moveJob},
                                                                                       {PdkTop, 18, 3, 0},
                                                                                       {PdkFlat, 19, 4, moveJob}})
        Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, PdkID, Site, TheDate, Tdm, JobNo, Area, CropCode, "
                            "[Year], PABRID, MoveJobNo) VALUES (1, %1, 1, %2, 1000, %3, %4, '#', '2025', 0, %5)")
                 .arg(pdk)
                 .arg(dbUtil::DateToSQL(Day(day)))
                 .arg(900 + day)
                 .arg(area)
                 .arg(move));
    struct TCase {
        int Day;
        QString OutArea; // "Area|AreaPercentage" of the top's row
    };
    // The top's arable area is 30: with no cover before the date the row keeps it at 100 %.
    const QList<TCase> cases = {{11, QStringLiteral("30|100")},
                                {12, QStringLiteral("12|40")},
                                {14, QStringLiteral("12|40")},
                                {20, QStringLiteral("9|30")},
                                {25, QStringLiteral("6|20")}};
    // On the 20th the covers of the 12th and the 15th both qualify and the later one wins: area 9,
    // and 9 / 30 is 30 %. Those of the 18th and 19th are nearer but do not count. A cover of the
    // very day is already used, as the cases of the 12th and 25th show.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Day);
        LSPastureCovers::TCoversRequest r;
        r.Sources = {PdkTop};
        r.Destinations = {PdkGully};
        r.Date = Day(c.Day);
        // Fills the work table without opening the dialog, so the areas are read as they start
        // out, before a form could change them.
        LSPastureCovers::FillWorkTable(r);
        std::unique_ptr<TovQuery> work = dbUtil::OpenWorkQuery(
            QStringLiteral("SELECT PdkID, Area, AreaPercentage, ToPdkID, ToArea, ToAreaPercentage FROM "
                           "PastureCoversWork ORDER BY AutoID"));
        ASSERT_EQ(work->RecordCount(), 1);
        EXPECT_EQ(work->Field(0)->AsInteger(), PdkTop);
        EXPECT_EQ(work->Field(1)->AsString() + u'|' + work->Field(2)->AsString(), c.OutArea);
        // The in paddock always starts at its whole arable area.
        EXPECT_EQ(work->Field(3)->AsInteger(), PdkGully);
        EXPECT_EQ(work->Field(5)->AsFloat(), 100);
    }
}

TEST_F(PastureCovers, ASavedCoverRefreshesTheDockedViewOnOKAndTellsTheDiaries)
{
    TDockedView docked(Global::dvPdkYear);
    int &refreshes = docked.Refreshes;
    QList<TRecordsChange> told;
    // The slot writes to a local list, so the connection must be cut before that list is gone.
    const QMetaObject::Connection listening = QObject::connect(&DataChanges::Notifier(), &TDataChanges::RecordsChanged,
                                                               [&told](const TRecordsChange &C) { told << C; });
    // Locals are destroyed in reverse order, so the guard goes before the list it protects, also
    // when an assert leaves the test early.
    struct TUndo {
        QMetaObject::Connection C;
        ~TUndo() { QObject::disconnect(C); }
    } undo{listening};

    WhenShown<TPastureCoversForm>([&](TPastureCoversForm *F) {
        ASSERT_TRUE(GoTo(F, "PdkID", PdkTop));
        Set(F, "Tdm", 1500);
        // A failed save keeps the dialog and tells nobody.
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON PastureRecs BEGIN SELECT RAISE(ABORT, "
                           "'injected fault'); END"));
        Shell.MessageAnswers = {VekMessage::mrYes};
        F->btOK->click();
        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        EXPECT_TRUE(F->isVisible());
        EXPECT_EQ(refreshes, 0);
        EXPECT_TRUE(told.isEmpty());
        Shell.Traps.clear();
        // Apply tells the diaries; the docked view waits for OK.
        Shell.MessageAnswers = {VekMessage::mrYes};
        F->btApply->click();
        EXPECT_EQ(told, (QList<TRecordsChange>{{20, 0, Day(20), 0}}));
        EXPECT_EQ(refreshes, 0);
        ASSERT_TRUE(GoTo(F, "PdkID", PdkGully));
        Set(F, "Tdm", 1700);
        Shell.MessageAnswers = {VekMessage::mrYes};
        F->btOK->click();
        EXPECT_FALSE(F->isVisible());
    });
    EXPECT_TRUE(LSWizard::ShowPastureCovers({}, {}, 0, Day(20)));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // One refresh for the whole dialog, though it saved twice.
    EXPECT_EQ(refreshes, 1);
    // One from Apply and one from OK; the failed save added none.
    EXPECT_EQ(told.size(), 2);
    // The top's 1500 came from Apply and the gully's 1700 from OK.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PastureRecs")).toInt(), 2);

    // Nothing entered: OK closes without saving, and the view is left alone.
    WhenShown<TPastureCoversForm>([](TPastureCoversForm *F) { F->btOK->click(); });
    // True again although nothing was saved: the result tells that the form was closed with OK.
    EXPECT_TRUE(LSWizard::ShowPastureCovers({}, {}, 0, Day(20)));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(told.size(), 2);
}
