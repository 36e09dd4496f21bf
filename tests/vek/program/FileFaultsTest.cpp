// Faults of the files under the program's wiring: a disk that fills up, another program holding the client
// database's write lock. Each makes the fault, then checks what a person is told and what is kept.

#include "tests/vek/program/WiredSprayJob.h"

#include "platform/db/Engine.h"
#include "platform/db/WriteFaults.h"

namespace {

using namespace SprayJob;

const QString kDiskFull =
    QStringLiteral("There is not enough disk space to save. Free some space and save again.");

class FileFaults : public TWiredSprayJob {
protected:
    int Jobs() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs")).toInt(); }
    static std::function<void()> FillTheDisk(bool Full)
    {
        return [Full] { WriteFaults::SetDiskFull(Full); };
    }
    void TearDown() override
    {
        WriteFaults::SetDiskFull(false);
        TWiredSprayJob::TearDown();
    }
};

} // namespace

TEST_F(FileFaults, AJobSavedOnAFullDiskSaysSoPlainlyAndKeepsTheWizardsLines)
{
    const int before = Jobs();
    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), PostHerbicide(), FillTheDisk(true), Finish(),
                     [this, before] {
                         ASSERT_TRUE(ovWizard::WizardForm) << "the wizard stays open";
                         EXPECT_EQ(Jobs(), before) << "nothing of the job is stored";
                         auto *page = Page<TChemPanelForm>();
                         ASSERT_TRUE(page);
                         EXPECT_EQ(page->NewRecs->RecordCount(), 1) << "the typed line is kept";
                     },
                     FillTheDisk(false), Finish()}) == true);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{kDiskFull});
    EXPECT_GT(Jobs(), before);
}
