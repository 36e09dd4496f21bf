// The checkpoints window on the fixture farm map (a checkpoint "Sowing" on day 45001): the list between "Now!" and
// "Start", showing the map at a checkpoint with the view's read-only state kept, hiding and "Show All", a new
// checkpoint through its dialog, administrators only, and the window's place kept on the screen.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapNewCheckpoint.h"
#include "lib/ovmap/MapPickCheckpoint.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace MapViewFixture;

namespace {

// The answers of the hide question, and what it asked.
class TBoxAnswers : public TRecordingRequests {
public:
    // Stands in for the user at a Yes/No question: it keeps caption and text joined by "|", checks
    // that No is the default button, and returns Answer. Answer starts as No, so a test has to set
    // kAppResultYes before the click that is meant to go through.
    int ShowMessageBox(const TAppMessageRequest &Request) override
    {
        Boxes << Request.Caption + QLatin1Char('|') + Request.Text;
        EXPECT_EQ(Request.Buttons, TAppButtons::YesNo);
        EXPECT_EQ(Request.DefaultResult, kAppResultNo);
        return Answer;
    }
    QStringList Boxes;
    int Answer = kAppResultNo;
};

// Adds a second checkpoint to the farm map, at 45005.5 against a clock fixed at 45010, so the
// tests have a newer and an older row to tell apart. The window is one shared form reached through
// MapPickCheckpoint, which outlives a close, so TearDown has to free it or the next test would
// start with this test's window.
class MapCheckpointsTest : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
        M->SetNow(45010);
        Harvest = Home->CreateCheckpoint(QStringLiteral("Harvest"), 45005.5);
    }
    void TearDown() override
    {
        // The tests read the window's settings back after this call, so the form goes first, while
        // ConfigFiler is still up.
        MapPickCheckpoint::FreeCheckpointsForm();
        ConfigFiler::FinaliseConfigFiler();
        FarmViewTest::TearDown();
    }
    TMapCheckpointsForm *Open()
    {
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns
        // void. The result can therefore be null after a failure.
        EXPECT_TRUE(MapPickCheckpoint::ShowMapCheckpointsForm(View.get()));
        return MapPickCheckpoint::CheckpointsForm();
    }
    static QStringList Rows(const TMapCheckpointsForm *Form)
    {
        // Column 1 holds the description and column 0 the date text, "Now!" or "Start". Rows come
        // in screen order, so comparing the list also checks the sorting.
        QStringList rows;
        for (int i = 0; i < Form->lvCheckpoints->topLevelItemCount(); ++i)
            rows << Form->lvCheckpoints->topLevelItem(i)->text(1);
        return rows;
    }
    // Returns the first row with exactly this text, or nullptr. The callers hand the result
    // straight to setCurrentItem, so a misspelt description selects no row.
    static QTreeWidgetItem *Row(const TMapCheckpointsForm *Form, const QString &Description)
    {
        for (int i = 0; i < Form->lvCheckpoints->topLevelItemCount(); ++i)
            if (Form->lvCheckpoints->topLevelItem(i)->text(1) == Description)
                return Form->lvCheckpoints->topLevelItem(i);
        return nullptr;
    }
    int Harvest = 0;
};

TEST_F(MapCheckpointsTest, TheListShowsTheMapAtACheckpointAndCloseReturnsToNow)
{
    ConfigFiler::SetConfigInteger(QStringLiteral("MA_ShowAllCP"), 1);
    TMapCheckpointsForm *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Newest first between the two fixed rows: Harvest at 45005.5 stands above Sowing at 45001.
    EXPECT_EQ(Rows(form), (QStringList{"Show current map", "Harvest", "Sowing", "Show starting map"}));
    EXPECT_EQ(form->lvCheckpoints->topLevelItem(0)->text(0), QStringLiteral("Now!"));
    EXPECT_EQ(form->lvCheckpoints->topLevelItem(3)->text(0), QStringLiteral("Start"));
    EXPECT_EQ(form->lvCheckpoints->topLevelItem(1)->text(0), SysUtils::DateTimeToStr(45005.5));
    EXPECT_EQ(form->Info(form->lvCheckpoints->topLevelItem(1)).CheckpointID, Harvest);
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapCheckpoints.png"));

    form->btnShow->click(); // no row chosen: nothing
    // -2 is the drawing date of the current map; the "Now!" row brings the same value back further
    // down.
    EXPECT_EQ(View->DrawingDateValue(), -2);
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Sowing")));
    form->btnShow->click();
    EXPECT_EQ(View->DrawingDateValue(), 45001);
    // 45001 lies before Harvest at 45005.5, the last checkpoint, so the view is locked against
    // edits to the past.
    EXPECT_TRUE(View->GetReadOnly()) << "a date before the last checkpoint";
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Show starting map")));
    form->btnShow->click();
    EXPECT_EQ(View->DrawingDateValue(), 1.0);
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Show current map")));
    form->btnShow->click();
    EXPECT_EQ(View->DrawingDateValue(), -2);
    EXPECT_FALSE(View->GetReadOnly());
    // Harvest is left showing when the window closes, so the -2 and the writable view below must
    // come from the close itself and not from the "Now!" row.
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Harvest")));
    form->btnShow->click();
    form->btnClose->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(MapPickCheckpoint::CheckpointsForm(), form) << "hidden, not freed";
    EXPECT_EQ(View->DrawingDateValue(), -2);
    EXPECT_FALSE(View->GetReadOnly());

    // A view read-only when the window opened stays so, after "Now!" and after closing.
    View->SetReadOnly(true);
    form = Open();
    // The form is reused, and its first opening found a writable view, so this flag has to be
    // taken anew at each opening. With the old value, "Now!" or the close would unlock a view its
    // owner had locked.
    EXPECT_TRUE(form->ViewWasReadOnly);
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Show current map")));
    form->btnShow->click();
    EXPECT_TRUE(View->GetReadOnly());
    form->btnClose->click();
    EXPECT_TRUE(View->GetReadOnly());

    // The highlight box switches the view's option.
    View->SetMapViewOptions(voHighlightCheckpointObjects);
    form = Open();
    // The box takes its state from the view's options when the window opens, so the click below
    // turns it off and clears the flag.
    EXPECT_TRUE(form->cbHighlight->isChecked());
    form->cbHighlight->click();
    EXPECT_FALSE(View->ViewOptions & voHighlightCheckpointObjects);
}

TEST_F(MapCheckpointsTest, HideAsksLeavesTheFixedRowsAndShowAllBringsThemBack)
{
    ConfigFiler::SetConfigInteger(QStringLiteral("MA_ShowAllCP"), 0);
    TMapCheckpointsForm *form = Open();
    EXPECT_FALSE(form->cbShowAll->isChecked());
    TBoxAnswers answers;
    // Neither fixed row may even raise the question, so answers must still be empty after both
    // clicks.
    for (const char *fixed : {"Show current map", "Show starting map"}) {
        form->lvCheckpoints->setCurrentItem(Row(form, QLatin1String(fixed)));
        form->btDelete->click();
    }
    EXPECT_TRUE(answers.Boxes.isEmpty()) << "the fixed rows cannot be hidden";
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Harvest")));
    form->btDelete->click();
    const QString asked = QStringLiteral("Hide Checkpoint!|Hide checkpoint \"") + SysUtils::DateTimeToStr(45005.5) +
                          QStringLiteral(" - Harvest\" .. are you sure?\r\n(Use the \"Show All\" box to reveal later)");
    EXPECT_EQ(answers.Boxes, QStringList{asked});
    // "Show All" is off here, yet all four rows show because no checkpoint is hidden yet.
    EXPECT_EQ(Rows(form).size(), 4) << "No hides nothing";
    answers.Answer = kAppResultYes;
    form->lvCheckpoints->setCurrentItem(Row(form, QStringLiteral("Harvest")));
    form->btDelete->click();
    EXPECT_EQ(Rows(form), (QStringList{"Show current map", "Sowing", "Show starting map"}));
    EXPECT_EQ(dbMapUtil::MapSQLScalar(
                  QStringLiteral("SELECT Hidden FROM Checkpoints WHERE CheckpointID=%1").arg(Harvest), {spMapNoClientID}),
              1);
    // Hiding sets the mark and keeps the record: Harvest and Sowing are both still counted, which
    // is what lets "Show All" bring the row back.
    EXPECT_EQ(dbMapUtil::MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Checkpoints"), {spMapNoClientID}), 2)
        << "never deleted";
    form->cbShowAll->click();
    EXPECT_EQ(Rows(form), (QStringList{"Show current map", "Harvest", "Sowing", "Show starting map"}));
    MapPickCheckpoint::FreeCheckpointsForm();
    // The setting began at 0 in this test, so a 1 read after the form is gone can only come from
    // the click on the box.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("MA_ShowAllCP"), -1), 1);
}

TEST_F(MapCheckpointsTest, ANewCheckpointThroughItsDialogAndNotInTheFuture)
{
    TMapCheckpointsForm *form = Open();
    Hooks.Errors.clear();
    // Has to be set up before btnCreate is clicked, since the dialog is filled in and closed from
    // here while that click is still running.
    WhenShown<TMapNewCheckpointForm>([&](TMapNewCheckpointForm *Dialog) {
        // A way out if OK fails to close the dialog: the queued reject then ends it, and the test
        // fails on its expectations instead of hanging. With Dialog as context, the timer is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(0, Dialog, [Dialog] { Dialog->reject(); });
        EXPECT_EQ(Dialog->edDate->text(), SysUtils::FormatDateTime(QStringLiteral("d/mmm/yyyy hh:nn:ss"), 45010));
        EXPECT_TRUE(Dialog->edDate->isReadOnly());
        Dialog->edDesc->setText(QStringLiteral("Fences moved"));
        // One day past the fixed clock of 45010, so OK must report the error and keep the dialog
        // open. The date box is read-only, so the test sets the member directly.
        Dialog->Time = 45011; // the clock went back meanwhile
        Dialog->btnOK->click();
        EXPECT_EQ(Hooks.Errors, QStringList{QStringLiteral("You cannot create a checkpoint in the future!")});
        EXPECT_TRUE(Dialog->isVisible());
        Dialog->Time = 45010;
        Dialog->btnOK->click();
    });
    form->btnCreate->click();
    EXPECT_EQ(Rows(form), (QStringList{"Show current map", "Fences moved", "Harvest", "Sowing", "Show starting map"}));
    EXPECT_EQ(Home->GetLastCheckpointDate(), 45010);
    // Cancel writes nothing.
    WhenShown<TMapNewCheckpointForm>([](TMapNewCheckpointForm *Dialog) { Dialog->btnCancel->click(); });
    // -1 is no valid result, so finding it unchanged shows that a cancelled dialog leaves the
    // caller's variable alone.
    int id = -1;
    EXPECT_FALSE(MapNewCheckpoint::ShowMapNewCheckpointForm(Home->GetID(), id));
    EXPECT_EQ(id, -1);
    // Sowing, Harvest and "Fences moved"; the cancelled dialog added no fourth.
    EXPECT_EQ(dbMapUtil::MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Checkpoints"), {spMapNoClientID}), 3);
}

TEST_F(MapCheckpointsTest, OnlyAdministratorsAndTheWindowStaysOnTheScreen)
{
    M->UserIsAdmin = false;
    for (const auto &open : std::vector<std::function<void()>>{
             [&] { MapPickCheckpoint::ShowMapCheckpointsForm(View.get()); },
             [&] {
                 int id = 0;
                 MapNewCheckpoint::ShowMapNewCheckpointForm(Home->GetID(), id);
             }}) {
        try {
            open();
            ADD_FAILURE() << "not an administrator";
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Function only available to Map administrators"));
        }
    }
    // The refusal comes before the window is made, so no form is left behind for a user without
    // the right.
    EXPECT_EQ(MapPickCheckpoint::CheckpointsForm(), nullptr);
    M->UserIsAdmin = true;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A place saved 500 pixels below the screen must be pulled up until the whole window fits. On
    // a screen 1080 high, a window 300 high saved at 1580 opens at 780, while the valid left of 30
    // is kept.
    ConfigFiler::SetConfigInteger(QStringLiteral("MA_CheckToolTop"), screen.height() + 500);
    ConfigFiler::SetConfigInteger(QStringLiteral("MA_CheckToolLeft"), 30);
    TMapCheckpointsForm *form = Open();
    EXPECT_EQ(form->y(), screen.height() - form->height());
    EXPECT_EQ(form->x(), 30);
    form->move(40, 50);
    MapPickCheckpoint::FreeCheckpointsForm();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("MA_CheckToolTop"), -1), 50);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("MA_CheckToolLeft"), -1), 40);
}

} // namespace
