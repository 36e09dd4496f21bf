// A home folder copied whole (as "cp -a" copies it) and the program started on the copy: a spray job saved there
// goes into the copy's own data, and not one file of the original home changes.

#include "tests/vek/program/FreshHome.h"
#include "tests/vek/support/DamagedFile.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Every file under Folder (hidden ones too) with the hash of its bytes.
QMap<QString, QByteArray> Hashes(const QString &Folder)
{
    QMap<QString, QByteArray> hashes;
    // QDir::Hidden also makes the iterator enter hidden folders such as .config. Folders
    // themselves are not recorded, so an empty one added or removed goes unseen.
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Relative keys let two maps of one home be compared, and QMap sorts them, so the order in
        // which the disk lists files does not matter.
        hashes.insert(QDir(Folder).relativeFilePath(file), FileHash(file));
    }
    return hashes;
}

class MovedHomeJourney : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    QString Original() const { return Folder.path() + QStringLiteral("/home"); }
    QString Copy() const { return Folder.path() + QStringLiteral("/copy"); }
    static QString Data(const QString &Home) { return Home + QStringLiteral("/Documents/VEK/VEK.mdb"); }

    // Answers is joined straight onto the fixed answers, so it must be empty or begin with a
    // comma. A failed ASSERT here returns from Run alone; the calling test goes on unless it
    // checks HasFatalFailure().
    void Run(const QString &Home, const QString &Commands, const QStringList &Dialogs, const QString &Answers)
    {
        const TRun run = RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7") + Answers,
                                    {QStringLiteral("/nosplash")},
                                    {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                                     {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))}});
        const std::string all = run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
        // The loop below passes over too few lines, even none, so the count is what catches a
        // scripted dialog that was never reported.
        EXPECT_EQ(done.size(), Dialogs.size()) << all;
        for (const QString &line : done)
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString() << '\n' << all;
    }
};

} // namespace

TEST_F(MovedHomeJourney, AJobSavedOnACopiedHomeGoesIntoTheCopyAndLeavesTheOriginalsFilesAsTheyWere)
{
    ASSERT_TRUE(QDir().mkpath(Original()));
    Run(Original(), FreshHomeFarmCommand, FreshHomeFarmSteps(), QString());
    // Amitrole 250 has to exist before the copy is taken, because the spray job on the copy picks
    // it by name.
    Run(Original(), QStringLiteral("Chemicals1"),
        {QStringLiteral("ListsForm: btnAddChemicals btnClose"),
         QStringLiteral("TfrmChemicals: cbChemType=Herbicide cbName=Amitrole%20250 edCost=8.4 btOK")},
        QString());
    if (HasFatalFailure())
        return;
    QProcess cp;
    // Copy() must not exist yet: cp would otherwise put the home inside it, as copy/home.
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), Original(), Copy()});
    ASSERT_TRUE(cp.waitForFinished() && cp.exitCode() == 0) << cp.readAllStandardError().toStdString();
    const QMap<QString, QByteArray> before = Hashes(Original());
    // Shows that the hashes reach into the hidden settings folder; without it the comparison could
    // pass with those files left out.
    ASSERT_TRUE(before.contains(QStringLiteral(".config/vek/registry-user.db")));

    Run(Copy(), QStringLiteral("PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=15/03/2026 "
                        "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                        "Selections[0,ConID]=Amitrole%20250 Selections[0,Rate]=2 Commit")},
        QStringLiteral(",Chemical Applications=6"));

    EXPECT_EQ(Rows(Data(Copy()), QStringLiteral("SELECT COUNT(*) FROM ChemRecs")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Rows(Data(Original()), QStringLiteral("SELECT COUNT(*) FROM ChemRecs")),
              QStringList{QStringLiteral("0")});
    // Taken after the query on the original's database, so a change made by that reading would
    // count as well.
    const QMap<QString, QByteArray> after = Hashes(Original());
    // Equal keys mean no file was added or removed; the loop then compares contents.
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
}
