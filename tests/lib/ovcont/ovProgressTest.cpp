// The progress window: the gauge's one-per-cent steps, the ticker, resets, and the user's abort.
#include "lib/ovcont/ovProgress.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace ovProgress;

// Position, text and ticker updates, and closing, can be called with no window open. Even the
// ticker value 5000 passes here, while 1000 raises an error once a window is showing.
TEST(ProgressWindow, RoutinesDoNothingWithoutAVisibleWindow)
{
    EXPECT_FALSE(IsProgressVisible());
    EXPECT_NO_THROW(UpdateProgress(5));
    EXPECT_NO_THROW(UpdateProgress(QStringLiteral("info")));
    EXPECT_NO_THROW(UpdateProgress(pmTicker, 5000));
    EXPECT_NO_THROW(CloseProgress());
}

// With a maximum of 1000 one per cent is 10, and the bar moves only when the new position is more
// than 10 ahead. So 5 and 10 leave it at 0, 11 moves it, and going back to 5 is ignored; 0 is the
// one backward step that counts.
TEST(ProgressWindow, GaugeMovesByMoreThanOnePercentOrBackToZero)
{
    struct Step {
        int position;
        int bar;
    };
    std::vector<int> seen;
    // OpenProgress runs the operation and returns after it has called CloseProgress, so capturing
    // locals by reference is fine.
    OpenProgress(QStringLiteral("Validating"), QStringLiteral("Paddocks"), 1000, [&] {
        for (int p : {5, 10, 11, 5, 0, 12})
        {
            UpdateProgress(p);
            seen.push_back(GetProgressBarControl()->value());
        }
        CloseProgress();
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 11, 11, 0, 12}));
    EXPECT_EQ(GetProgressBarControl()->value(), 1000) << "closing fills the bar";
    EXPECT_FALSE(IsProgressVisible());
}

// Halves go to the even neighbour: 0.5 becomes 0, while 1.5 and 2.5 both become 2. At a maximum of
// 50 the threshold is therefore 0, and a single step forward already exceeds it.
TEST(ProgressWindow, OnePercentRoundsHalvesToEven)
{
    const std::vector<std::pair<int, int>> cases = {{50, 0}, {150, 2}, {250, 2}, {1000, 10}, {149, 1}};
    for (const auto &[max, onePercent] : cases) {
        OpenProgress(QStringLiteral("t"), QString(), max, [] { CloseProgress(); });
        EXPECT_EQ(ProgressForm()->OnePercent, onePercent) << max;
    }
    std::vector<int> seen;
    OpenProgress(QStringLiteral("t"), QString(), 50, [&] {
        for (int p : {1, 2, 3}) {
            UpdateProgress(p);
            seen.push_back(GetProgressBarControl()->value());
        }
        CloseProgress();
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "with Max 50 every forward step moves";
}

TEST(ProgressWindow, ResetInfoTickerAndMilliseconds)
{
    QString infoAfterReset;
    int maxAfterReset = -1;
    std::vector<int> ticks;
    bool conversionError = false;
    OpenProgress(QStringLiteral("Sync"), QStringLiteral("first"), 100, [&] {
        // An empty text keeps the info line as it was, and a negative maximum is taken as 0.
        ResetProgress(QString(), -5);
        infoAfterReset = ProgressForm()->laInfo->text();
        maxAfterReset = GetProgressBarControl()->maximum();
        ResetProgress(QStringLiteral("second"), 100);
        UpdateProgress(QStringLiteral("third"));
        UpdateProgress(pmTicker, 0);
        for (int i = 0; i < 3; ++i) {
            UpdateProgress(0);
            ticks.push_back(ProgressForm()->TickCount);
        }
        // Caught inside the operation so that CloseProgress is still reached.
        try {
            UpdateProgress(pmTicker, 1000);
        } catch (const EConvertError &) {
            conversionError = true;
        }
        CloseProgress();
    });
    EXPECT_EQ(infoAfterReset, QStringLiteral("first"));
    EXPECT_EQ(maxAfterReset, 0);
    EXPECT_EQ(ProgressForm()->laInfo->text(), QStringLiteral("third"));
    EXPECT_EQ(ticks.front(), 1);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_TRUE(conversionError);
}

// The click throws nothing itself. The next UpdateProgress raises EAbort inside the operation, and
// OpenProgress passes it on to its caller after the window has gone.
TEST(ProgressWindow, AbortBecomesEAbortAtTheNextUpdateAndFromOpenProgress)
{
    int updatesAfterAbort = 0;
    bool updateRaised = false;
    try {
        OpenProgress(QStringLiteral("Checking"), QString(), 10, [&] {
            UpdateProgress(1);
            ProgressForm()->btAbort->click();
            try {
                UpdateProgress(2);
                ++updatesAfterAbort;
            } catch (const EAbort &) {
                updateRaised = true;
                // Thrown on so that OpenProgress sees the abort; swallowing it here would end the
                // operation as if it had finished.
                throw;
            }
        });
        ADD_FAILURE() << "OpenProgress returned normally";
    } catch (const EAbort &) {
    }
    EXPECT_TRUE(updateRaised);
    EXPECT_EQ(updatesAfterAbort, 0);
    EXPECT_FALSE(IsProgressVisible());
}

// The caller gets the operation's own exception, with its type and message kept, and the window is
// closed although the operation never called CloseProgress.
TEST(ProgressWindow, OperationErrorsComeBackAfterTheModalLoop)
{
    try {
        OpenProgress(QStringLiteral("t"), QString(), 10, [] { throw EInOutError(QStringLiteral("Disk gone")); });
        ADD_FAILURE();
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Disk gone"));
    }
    EXPECT_FALSE(IsProgressVisible());
}

TEST(ProgressWindow, Screenshot)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    bool saved = false;
    OpenProgress(QStringLiteral("Validating client databases"), QStringLiteral("Checking Paddocks"), 100, [&] {
        UpdateProgress(40);
        // The picture has to be taken inside the operation, while the window is still open.
        saved = ProgressForm()->grab().save(dir + QStringLiteral("/progress.png"));
        CloseProgress();
    });
    EXPECT_TRUE(saved);
}
