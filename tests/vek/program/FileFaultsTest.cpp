// Faults of the files under the program's wiring: a disk that fills up, another program holding the client
// database's write lock. Each makes the fault, then checks what a person is told and what is kept.

#include "tests/vek/program/WiredSprayJob.h"

#include "platform/db/Engine.h"
#include "platform/db/WriteFaults.h"

#include <sqlite3.h>

namespace {

using namespace SprayJob;

const QString kDiskFull =
    QStringLiteral("There is not enough disk space to save. Free some space and save again.");
const QString kTryAgain = QStringLiteral("The data is in use by another program. Close that program or wait until "
                                         "it has finished.\n\nTry again now?");
const QString kInUse = QStringLiteral("The data is in use by another program. Close that program or wait until it "
                                      "has finished, then try again.");

// Another program's connection to a database file, holding its write lock ("IMMEDIATE") or every lock
// ("EXCLUSIVE", readers kept out too) until Release.
class TOtherProgram {
public:
    TOtherProgram(const QString &File, const char *Kind)
    {
        EXPECT_EQ(sqlite3_open(qUtf8Printable(File), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, qUtf8Printable(QStringLiteral("BEGIN %1").arg(QLatin1String(Kind))), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }
    ~TOtherProgram() { Release(); }
    void Release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
};

class FileFaults : public TWiredSprayJob {
protected:
    int Jobs() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs")).toInt(); }
    static std::function<void()> FillTheDisk(bool Full)
    {
        return [Full] { WriteFaults::SetDiskFull(Full); };
    }
    void SetUp() override
    {
        TWiredSprayJob::SetUp();
        // Another program's lock is waited for a moment only.
        TEngine::SetBusyTimeout(200);
    }
    void TearDown() override
    {
        TEngine::SetBusyTimeout(2000);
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

TEST_F(FileFaults, AJobSavedWhileAnotherProgramHoldsTheDataOffersToTryAgainAndSavesOnTheNextTry)
{
    const int before = Jobs();
    std::unique_ptr<TOtherProgram> other;
    // Tried again once while the other program still holds it, then given up.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrNo};
    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), PostHerbicide(),
                     [this, &other] { other = std::make_unique<TOtherProgram>(ClientFile(), "IMMEDIATE"); }, Finish(),
                     [this, before, &other] {
                         ASSERT_TRUE(ovWizard::WizardForm) << "the wizard stays open";
                         EXPECT_EQ(Jobs(), before);
                         EXPECT_EQ(Page<TChemPanelForm>()->NewRecs->RecordCount(), 1);
                         other->Release();
                     },
                     Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList(2, kTryAgain));
    EXPECT_GT(Jobs(), before);
}

// The wait for another program is shown as it begins, before the question, and again at each try: the user is
// never left before a window that does nothing.
TEST_F(FileFaults, AWaitForAnotherProgramIsShownAtOnceAndAtEachTry)
{
    QList<qsizetype> shownAt;
    TEngine::SetBusyWaitShown([this, &shownAt] { shownAt << Shell.Messages.size(); });
    std::unique_ptr<TOtherProgram> other;
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrNo};
    const bool ran = Run({Choose(false), Next(), PickAreas(true), Next(), PostHerbicide(),
                          [this, &other] { other = std::make_unique<TOtherProgram>(ClientFile(), "IMMEDIATE"); },
                          Finish(), [&other] { other->Release(); }, Finish()});
    TEngine::SetBusyWaitShown(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList(2, kTryAgain));
    // Shown before the first question, and before the second (the try again).
    ASSERT_GE(shownAt.size(), 2);
    EXPECT_EQ(shownAt[0], 0);
    EXPECT_TRUE(shownAt.contains(1)) << shownAt.size();
}

TEST_F(FileFaults, AChemicalPickedWhileAnotherProgramHoldsTheDataLeavesNoLineWithoutItsRateAndCost)
{
    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), [this] {
                         auto *page = Page<TChemPanelForm>();
                         ASSERT_TRUE(page);
                         TovQuery *lines = page->NewRecs.get();
                         {
                             lines->Append();
                             const TOtherProgram other(ClientFile(), "EXCLUSIVE");
                             // The grid's editor hands the failure to the error trap, as every handler does.
                             try {
                                 lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConHerbicide);
                             } catch (...) {
                                 EXPECT_ANY_THROW(Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Pick")));
                             }
                             EXPECT_EQ(lines->FieldByName(QStringLiteral("ConID"))->AsInteger(), 0);
                             try {
                                 lines->Post();
                             } catch (const EAbort &) {
                             }
                             EXPECT_EQ(lines->RecordCount(), 0) << "no half-filled line";
                         }
                         // Picked again once the other program is done, the line has its rate and cost.
                         lines->Append();
                         lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConHerbicide);
                         EXPECT_DOUBLE_EQ(lines->FieldByName(QStringLiteral("Rate"))->AsFloat(), 1.5);
                         EXPECT_DOUBLE_EQ(lines->FieldByName(QStringLiteral("Cost"))->AsFloat(), 10);
                         lines->Post();
                     },
                     Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{kInUse});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE Nz(Rate, 0) = 0 OR Nz(Cost, 0) = 0")), "0");
    EXPECT_NE(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE ConID = %1").arg(ConHerbicide)), "0");
}
