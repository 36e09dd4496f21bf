// A spray job with chosen vine rows through the activity wizard with the program wired, row tracking on: when the
// job's rows cannot be stored the error reaches the wizard's save, which rolls the whole job back and shows the
// error trap, instead of a job saved without its rows.

#include "tests/vek/program/WiredSprayJob.h"
#include "tests/vek/support/RowTrackingOn.h"

#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

namespace {

using namespace SprayJob;

class VineRowsSave : public TWiredSprayJob {
protected:
    // The client database refuses every stored row of a job ("disk full").
    void RefuseJobRows()
    {
        TDatabase *client = ovData::ovSession()->OpenDatabase(QStringLiteral("VekLocal"));
        TEngine::Instance().Exec(QStringLiteral("CREATE TRIGGER %1.RefuseJobRows BEFORE INSERT ON JobRowRecs BEGIN "
                                                "SELECT RAISE(ABORT, 'disk full'); END")
                                     .arg(SqlName(client->Schema())));
    }
};

// Two chosen rows of the job in the work table, as the row picker leaves them.
std::function<void()> ChooseRows()
{
    return [] {
        const int job = WizardData().RowsJobNo;
        for (int row : {1, 2})
            ExecValues(QStringLiteral("INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, SectionID, RowID, "
                                      "RowNumber, VineSpace, IsSelected) VALUES (%1, %2, 0, 0, %3, '%3', 10, -1)")
                           .arg(job)
                           .arg(CroppingFixture::PdkTop)
                           .arg(row),
                       QStringLiteral("VekWorkLocal"));
    };
}

} // namespace

TEST_F(VineRowsSave, RowsThatCannotBeStoredRollTheJobBack)
{
    const TRowTrackingOn rows;
    RefuseJobRows();
    bool saved = true;
    try {
        saved = Run({Choose(false), Next(), PickAreas(true), ChooseRows(), Next(), PostHerbicide(), Finish()});
    } catch (const std::exception &) {
        saved = false;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = %1").arg(Day)), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobRowRecs")), "0");
    EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(QStringLiteral("disk full")))
        << Shell.TrapTexts().join(u'\n').toStdString();
}
