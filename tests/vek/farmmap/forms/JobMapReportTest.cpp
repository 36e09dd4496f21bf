// The map report window of one job: the title and areas, closed with OK or Cancel, and what is refused.
#include "tests/vek/farmmap/JobMapFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/farmmap/forms/JobMapReport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace FarmMap;

namespace {

using JobMapReport = TJobMapFixture;

// ShowJobMapReport does not return until its window is closed, so a timer queued before each call
// does the looking and clicking from inside the window's own event loop.
TEST_F(JobMapReport, WindowShowsTheTitleAndAreasAndAnswersOKOrCancel)
{
    for (const bool ok : {true, false}) {
        QStringList rows;
        QString title;
        // Zero delay means the lambda waits until an event loop runs, and here that is the modal
        // one. It writes to rows and title by reference, which works because both outlive the call
        // below.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            title = dialog->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
            auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("tvAreas"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(1) + QLatin1Char('/') + list->topLevelItem(i)->text(2) +
                            QLatin1Char('/') + list->topLevelItem(i)->text(4);
            if (ok)
                SaveShot(dialog, QStringLiteral("JobMapReport.png"));
            // The click ends the modal loop. Without it the call would wait for ever.
            dialog->findChild<QDialogButtonBox *>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        EXPECT_EQ(ShowJobMapReport(QStringLiteral("ChemRecs"), QStringLiteral("Spray job 70"), 70, -1), ok);
        EXPECT_EQ(title, QStringLiteral("Spray job 70"));
        // Each row is columns 1, 2 and 4 joined by slashes, in the order of the list.
        EXPECT_EQ(rows, QStringList({"Creek/#/1", "Top/A/2", "Top/B/0"}));
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(JobMapReport, NothingToShowOrATableThatIsNotARecordTable)
{
    EXPECT_FALSE(ShowJobMapReport(QStringLiteral("ChemRecs"), QStringLiteral("x"), 4711, -1));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("There are no areas to show for this job."));
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Job 70 does have areas, so the refusal comes from the table name alone. It is reported as a
    // trap, not as a message to the user.
    EXPECT_FALSE(ShowJobMapReport(QStringLiteral("Farms"), QStringLiteral("x"), 70, -1));
    EXPECT_EQ(Shell.TrapTexts(), QStringList({"ShowJobMapReport: \"Farms\" is not a record table."}));
}

} // namespace
