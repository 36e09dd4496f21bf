// The shared calculation progress window: made, reused and closed; lines hidden by empty captions with the window
// shrunk to fit; the bar and the line values follow the updates; Ctrl+Alt+0 closes it; the records library
// reaches it once installed.
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/records/CalcProgress.h"
#include "vek/base/Registry.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

using namespace CalculateTotals;

namespace {

// The progress window and the handlers entry in the registry outlive a test, so the fixture puts
// both back afterwards. Without that, a window left open by one test would be found and reused by
// the next.
class CalcProgress : public TVekDataFixture {
protected:
    void TearDown() override
    {
        // The last argument true asks for closing, and the captions and the maximum are left empty
        // for it. A test that has already closed the window runs this a second time, so it has to
        // work with no window there.
        ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
        // Assigning an empty value takes out what InstallCalcProgress put in. The last test counts
        // on starting with no handlers, whatever ran before it.
        Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {};
        TVekDataFixture::TearDown();
    }
};

TEST_F(CalcProgress, LinesShownByTheirCaptionsAndTheWindowFitted)
{
    // The cases run from three lines down to none, which the strict height comparison at the end
    // of the loop depends on. The second one leaves a gap in the middle, so the lines below a
    // hidden one have to move up.
    const struct {
        const char *l1, *l2, *l3;
        int lines;
    } cases[] = {
        {"Activity :", "Season :", "Job Date :", 3},
        {"Activity :", "", "Job Date :", 2},
        {"Activities for  :", "", "", 1},
        {"", "", "", 0},
    };
    // Zero means there is no earlier case to compare with, so the first round skips the height
    // comparison.
    int previousHeight = 0;
    for (const auto &c : cases) {
        // The window is not closed between the rounds, so each layout is applied on top of the one
        // before it.
        ShowCalcProgress(QStringLiteral("Validate Activities Diary"), QStringLiteral("Validate data"),
                         QLatin1String(c.l1), QLatin1String(c.l2), QLatin1String(c.l3), 40, false);
        TCalcTotalsForm *form = CalcProgressForm();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isModal());
        EXPECT_FALSE(form->btAbort->isVisible());
        EXPECT_EQ(form->windowTitle(), "Validate Activities Diary");
        EXPECT_EQ(form->ProgressBar->maximum(), 40);
        EXPECT_EQ(form->ProgressBar->value(), 0);
        const std::pair<QLabel *, QLabel *> lines[] = {
            {form->Label1, form->laPdk}, {form->LblYear, form->laYear}, {form->laCrop2, form->laCrop}};
        const char *captions[] = {c.l1, c.l2, c.l3};
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            // An empty caption is a string whose first character is the terminating zero, so this
            // is false for it.
            const bool expected = *captions[i] != 0;
            EXPECT_EQ(lines[i].first->isVisible(), expected) << i;
            // The value label follows its caption: a line is hidden as a pair.
            EXPECT_EQ(lines[i].second->isVisible(), expected) << i;
            shown += expected;
            if (expected) { // the bar lies below every shown line
                EXPECT_GT(form->ProgressBar->y(), lines[i].first->y());
            }
        }
        EXPECT_EQ(shown, c.lines);
        // The window ends 40 below the panel whatever the number of lines, so shrinking the panel
        // shrinks the window with it.
        EXPECT_EQ(form->height(), form->Panel1->y() + form->Panel1->height() + 40);
        // QRect::bottom() is y + height - 1, so a bar ending exactly at the panel's edge still
        // passes.
        EXPECT_LE(form->ProgressBar->geometry().bottom(), form->Panel1->height());
        if (previousHeight > 0) {
            EXPECT_LT(form->height(), previousHeight);
        }
        previousHeight = form->height();
        SaveShot(form, QStringLiteral("calc-progress-%1-lines.png").arg(c.lines));
    }
}

TEST_F(CalcProgress, UpdatesReuseTheOneWindowAndCloseEndsIt)
{
    UpdateCalcProgress(5, QStringLiteral("nothing"), QString(), QString()); // no window: nothing
    EXPECT_EQ(CalcProgressForm(), nullptr);
    ShowCalcProgress(QStringLiteral("Area Change"), QStringLiteral("Updating"), QStringLiteral("Activity :"),
                     QStringLiteral("Season :"), QStringLiteral("Job Date :"), 10, false);
    TCalcTotalsForm *first = CalcProgressForm();
    UpdateCalcProgress(4, QStringLiteral("Spraying & Co"), QStringLiteral("2024"), QStringLiteral("6/05/2024"));
    EXPECT_EQ(first->ProgressBar->value(), 4);
    EXPECT_EQ(first->laPdk->text(), "Spraying & Co");
    EXPECT_EQ(first->laYear->text(), "2024");
    EXPECT_EQ(first->laCrop->text(), "6/05/2024");
    SaveShot(first, QStringLiteral("calc-progress-update.png"));
    // QProgressBar::setValue ignores a value outside the range, which would leave the bar at 4.
    // Reaching 10 means that 50 was cut to the maximum before it was set.
    UpdateCalcProgress(50, QString(), QString(), QString()); // beyond the maximum: the bar stays full
    EXPECT_EQ(first->ProgressBar->value(), 10);
    ShowCalcProgress(QStringLiteral("Again"), QStringLiteral("Again"), QStringLiteral("A :"), QString(), QString(), 3,
                     false);
    // The same pointer comes back: a second show while the window is open takes it over and starts
    // the bar again from 0.
    EXPECT_EQ(CalcProgressForm(), first);
    EXPECT_EQ(first->ProgressBar->value(), 0);
    ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
    EXPECT_EQ(CalcProgressForm(), nullptr);
    ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true); // closing twice is harmless
}

TEST_F(CalcProgress, CtrlAltZeroClosesTheSharedWindow)
{
    ShowCalcProgress(QStringLiteral("Long work"), QStringLiteral("Work"), QStringLiteral("A :"), QString(), QString(),
                     3, false);
    // A QPointer turns null when its object is destroyed, so it can tell a window that is merely
    // closed from one that is really deleted.
    QPointer<TCalcTotalsForm> form = CalcProgressForm();
    QTest::keyClick(form.data(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(CalcProgressForm(), form.data()); // Ctrl+0 alone does nothing
    QTest::keyClick(form.data(), Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(CalcProgressForm(), nullptr);
    // An object given to deleteLater() is freed when its DeferredDelete event is handled. No event
    // loop runs here, so the event is sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(CalcProgress, RecordsReachTheWindowOnceInstalled)
{
    // With no handlers installed the call has to pass quietly and make no window.
    PadGlobals::ShowCalcProgress(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("A :"), QString(), QString(),
                                 5, false);
    EXPECT_EQ(CalcProgressForm(), nullptr);
    InstallCalcProgress();
    PadGlobals::ShowCalcProgress(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("A :"), QString(), QString(),
                                 5, false);
    // An assertion, because the form is dereferenced below.
    ASSERT_NE(CalcProgressForm(), nullptr);
    PadGlobals::UpdateCalcProgress(2, QStringLiteral("v"), QString(), QString());
    EXPECT_EQ(CalcProgressForm()->ProgressBar->value(), 2);
    PadGlobals::ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
    EXPECT_EQ(CalcProgressForm(), nullptr);
}

} // namespace
