// Long map work under the progress window: the caption, the steps of the bar at opening and after a reset, and the
// user's abort.
#include "lib/ovmap/MapProgress.h"
#include "lib/ovcont/ovProgress.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapImageProject.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs work lambdas inside MapProgress::OpenProgress and checks what the progress window shows
// while they run and how the call ends. The lambdas drive the bar through UpdateProgress and
// ResetProgress and read it back through the form that ovProgress shares between calls. Work ends
// the window with CloseProgress; a click on the abort button makes OpenProgress throw EAbort to
// its caller instead. The last test goes through TMapImageProject, whose own work opens the
// window.
TEST(MapProgressWindow, TitleStepsAndResets)
{
    std::vector<int> seen;
    QString caption;
    MapProgress::OpenProgress(
        QStringLiteral("Importing"), QStringLiteral("Shapes"), 1000,
        [&] {
            caption = ovProgress::ProgressForm()->windowTitle();
            QProgressBar *bar = ovProgress::GetProgressBarControl();
            // One per cent at opening: 10 of 1000.
            for (const int p : {10, 11}) {
                // The rise must exceed the step, not just reach it: with a step of 10, position 10
                // leaves the bar at 0 and 11 moves it to 11.
                MapProgress::UpdateProgress(p);
                seen.push_back(bar->value());
            }
            // Five per cent after a reset, counted from 0 again: 5 of 100.
            MapProgress::ResetProgress(QString(), 100);
            EXPECT_EQ(bar->maximum(), 100);
            for (const int p : {5, 6, 7, 12}) {
                // With a step of 5, position 5 leaves the bar at 0, 6 moves it, 7 is only 1
                // further on and stays at 6, and 12 is 6 further on and is drawn.
                MapProgress::UpdateProgress(p);
                seen.push_back(bar->value());
            }
            // A maximum below zero must give a step of 0, not a negative one; the text replaces
            // the info line at the same time.
            MapProgress::ResetProgress(QStringLiteral("Points"), -3);
            EXPECT_EQ(ovProgress::ProgressForm()->OnePercent, 0);
            EXPECT_EQ(ovProgress::ProgressForm()->laInfo->text(), QStringLiteral("Points"));
            MapProgress::CloseProgress();
        },
        QStringLiteral("Shapefile"));
    EXPECT_EQ(caption, QStringLiteral("Progress - Shapefile"));
    EXPECT_EQ(seen, (std::vector<int>{0, 11, 0, 6, 6, 12}));

    // Halves of the five per cent go to the even neighbour.
    for (const auto &[max, step] : {std::pair{50, 2}, {70, 4}, {30, 2}, {10, 0}}) {
        // Five per cent of 50, 70, 30 and 10 is 2.5, 3.5, 1.5 and 0.5, which become 2, 4, 2 and 0.
        // Rounding halves up would give 3 for 50.
        MapProgress::OpenProgress(
            QStringLiteral("t"), QString(), 10,
            [max = max] {
                MapProgress::ResetProgress(QString(), max);
                MapProgress::CloseProgress();
            },
            QString());
        // Read after OpenProgress has returned: the form outlives the call and keeps the step of
        // the last reset.
        EXPECT_EQ(ovProgress::ProgressForm()->OnePercent, step) << max;
        EXPECT_EQ(ovProgress::ProgressForm()->windowTitle(), QStringLiteral("Progress"));
    }
}

TEST(MapProgressWindow, AbortEndsTheWorkAndTheCaller)
{
    bool raisedInWork = false;
    EXPECT_THROW(MapProgress::OpenProgress(
                     QStringLiteral("Thinning"), QString(), 10,
                     [&] {
                         // The click does not throw by itself; the next UpdateProgress raises
                         // EAbort inside the work, so work that never reports progress would not
                         // notice it.
                         ovProgress::ProgressForm()->btAbort->click();
                         try {
                             MapProgress::UpdateProgress(QStringLiteral("next"));
                         } catch (const EAbort &) {
                             raisedInWork = true;
                             // Rethrown so that OpenProgress sees the abort too; swallowing it
                             // here would hide whether it reaches the caller.
                             throw;
                         }
                     },
                     QString()),
                 EAbort);
    EXPECT_TRUE(raisedInWork);
    EXPECT_FALSE(ovProgress::IsProgressVisible());
}

TEST(MapProgressWindow, ALowerPositionResetsTheRecordWithoutMovingTheBarBack)
{
    // Each row is the position sent, then the bar value and the recorded LastPosition expected
    // after it. Rows build on each other, so their order matters.
    struct {
        int Position, Bar, Last;
    } const steps[] = {
        {500, 500, 500}, {505, 500, 500}, // a rise of not more than the step is not drawn or recorded
        {100, 500, 100},                  // lower: recorded, the bar stays
        {115, 500, 115},                  // a rise past the step from there, still below the bar
        {990, 990, 990},
    };
    MapProgress::OpenProgress(
        QStringLiteral("Loading"), QString(), 1000,
        [&] {
            TovProgressForm *form = ovProgress::ProgressForm();
            for (const auto &s : steps) {
                // The step is 10 here. After 100 is recorded, 115 is a rise of 15 and is recorded,
                // yet the bar stays at 500 until 990 passes it.
                MapProgress::UpdateProgress(s.Position);
                EXPECT_EQ(form->ProgressBar->value(), s.Bar) << s.Position;
                EXPECT_EQ(form->LastPosition, s.Last) << s.Position;
            }
            if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
                form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapProgress.png"));
            MapProgress::CloseProgress();
        },
        QStringLiteral("Loading maps"));
}

TEST(MapProgressWindow, TheTickerMovesByItselfInTenthsAndItsIntervalStaysBelowASecond)
{
    std::vector<int> bars;
    MapProgress::OpenProgress(
        QStringLiteral("Sampling"), QString(), 100,
        [&] {
            // An interval of 1000 is refused with EConvertError, after which 0 is accepted.
            EXPECT_THROW(MapProgress::UpdateProgress(pmTicker, 1000), EConvertError);
            MapProgress::UpdateProgress(pmTicker, 0);
            for (int i = 0; i < 12; ++i) {
                // Lets a little time pass, so that each update finds the interval of 0 elapsed and
                // moves the bar.
                QThread::usleep(200);
                MapProgress::UpdateProgress(0); // positions are ignored
                bars.push_back(ovProgress::GetProgressBarControl()->value());
            }
            MapProgress::CloseProgress();
        },
        QString());
    // Twelve updates show the wrap: the tenth reaches 100, the eleventh starts again at 0 and the
    // twelfth gives 10.
    EXPECT_EQ(bars, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}));
}

TEST(MapProgressWindow, WorkThatNeverClosesLeavesTheWindowOpenUntilAbort)
{
    bool openAfterWork = false;
    EXPECT_THROW(MapProgress::OpenProgress(
                     QStringLiteral("Exporting"), QString(), 10,
                     [&] {
                         MapProgress::UpdateProgress(5);
                         // Both timers can fire only when events are processed, after the work has
                         // returned: the one at 20 ms sees the window still open, the one at 40 ms
                         // ends the wait.
                         QTimer::singleShot(20, [&] { openAfterWork = ovProgress::IsProgressVisible(); });
                         QTimer::singleShot(40, [] { ovProgress::ProgressForm()->btAbort->click(); });
                     },
                     QString()),
                 EAbort);
    EXPECT_TRUE(openAfterWork);
    EXPECT_FALSE(ovProgress::IsProgressVisible());
}

} // namespace

TEST(MapProgressWindow, AReprojectionIsCancelledFromTheWindow)
{
    auto photo = std::make_unique<TMapImage>();
    photo->Bitmap = QImage(200, 150, QImage::Format_RGB32);
    photo->Bitmap.fill(Qt::green);
    // 0.02 degrees over 200 pixels and 0.015 over 150 both come to 0.0001 degrees a pixel.
    photo->BoundRect = {146.0, -35.0, 146.02, -35.015};
    photo->CoordSystem = mcWGS84;
    QTimer cancel;
    int clicks = 0;
    QObject::connect(&cancel, &QTimer::timeout, [&clicks] {
        // The visibility test comes first, so ticks before the window opens are not counted and
        // cannot use up the single click.
        if (ovProgress::IsProgressVisible() && clicks++ == 0)
            ovProgress::ProgressForm()->btAbort->click();
    });
    cancel.start(1);
    TMapImageProject project;
    EXPECT_THROW(project.Project(photo.get(), mcMGA94), EAbort);
    EXPECT_GE(clicks, 1);
    // An aborted run must not leave the project marked as done.
    EXPECT_FALSE(project.Projected);
    EXPECT_FALSE(ovProgress::IsProgressVisible());
}
