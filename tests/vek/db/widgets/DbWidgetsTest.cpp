// The list widgets' start-up wiring as the records reach it: their long work under the shared progress window (its
// bar following the work's progress object, its Cancel seen by the work), and plain work without the wiring.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/records/CalcProgress.h"

#include <QProgressBar>

namespace {

// Runs work through PadGlobals::RunWithProgressWindow once per table row, with the registry entry
// for the progress window either empty or filled by DbWidgets::Register. The work itself notes
// whether the window was up and where its bar stood, and the checks after the call compare those
// notes and the return value with the row. The registry entry outlives a test, so it is emptied
// before each row and filled again in TearDown for whatever runs next.
class DbWidgetsWiring : public TVekDataFixture {
protected:
    void TearDown() override
    {
        DbWidgets::Register();
        TVekDataFixture::TearDown();
    }
};

TEST_F(DbWidgetsWiring, TheRecordsLongWorkRunsUnderTheProgressWindow)
{
    const struct {
        const char *name;
        bool wired, cancel;
        bool window, cancelled;
    } cases[] = {
        {"wired", true, false, true, false},
        {"wired, cancelled by the window", true, true, true, true},
        {"not wired", false, false, false, false},
        {"not wired, cancelled by the work", false, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the wiring left by the row before; the unwired rows would otherwise still get the
        // window.
        Registry::Entry<PadGlobals::TProgressWindow>() = {};
        if (c.wired)
            DbWidgets::Register();
        bool window = false;
        int bar = -1;
        const bool done = PadGlobals::RunWithProgressWindow(
            [&](TProgress &Progress) {
                TfmProgress *form = ProgressForm::fmProgress();
                window = form && form->isVisible() && form->Progress() == &Progress;
                Progress.setMaximum(4);
                Progress.setProgress(2);
                // Progress 2 of 4 has to read 50 whatever maximum the bar uses, hence the scaling.
                // Without a form, bar keeps its -1.
                if (form)
                    bar = form->pg()->value() * 100 / form->pg()->maximum();
                if (c.cancel) {
                    if (form)
                        form->CancelClick();
                    else
                        Progress.cancel();
                }
            },
            QStringLiteral("Area Selection"), QStringLiteral("Updating"), QStringLiteral("Building"), c.cancel);
        EXPECT_EQ(window, c.window);
        EXPECT_EQ(done, !c.cancelled);
        EXPECT_EQ(bar, c.window ? 50 : -1);
        EXPECT_EQ(ProgressForm::fmProgress(), nullptr);
    }
}

} // namespace
