// The shared loop of the data update runners: which steps run, what is recorded as done, what a failure does,
// the progress bar and the failure question, over the settings store of databases made from schema/.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Progress.h"
#include "vek/clients/DataUpdates.h"
#include "vek/db/dbUtil.h"

using DataUpdates::RunUpdateSteps;
using DataUpdates::TUpdateStep;
using DataUpdates::TUpdateStepList;

namespace {

// The failure test expects this text as the message caption and, with " - Error List" added, as
// the routine name of the error trap.
const QString kRunner = QStringLiteral("ClientData.InitialiseClientData()");
const QString kFirst =
    QStringLiteral("One or more errors were encountered when attempting to initialise this Client Dataset.");

// Drives RunUpdateSteps with steps that only record themselves: Ran holds the order of the steps
// that ran, and Fails picks the ones that throw. The steps keep a pointer to the fixture, so they
// must run while it exists.
class Runner : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // No database is assigned to location 6, where the done flags go; the end of the first
        // test shows that they land in the client database.
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        dbUtil::DebugMode = true;
    }
    void TearDown() override
    {
        // The settings store is closed before the base fixture takes its databases down, the
        // reverse of the order in SetUp.
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TVekDataFixture::TearDown();
    }

    // A step that records its run in Ran and fails when Fails holds its name.
    TUpdateStep Step(const QString &Name)
    {
        // Name is captured by value because the step outlives the call that built it. The run is
        // recorded before the throw, so a failing step still shows up in Ran. An unnamed step is
        // written as "-", but Fails is searched for the bare name, so an empty string there picks
        // the unnamed step.
        return {Name, [this, Name] {
                    Ran << (Name.isEmpty() ? QStringLiteral("-") : Name);
                    if (Fails.contains(Name))
                        throw Exception(QStringLiteral("no such table: ") + Name);
                }};
    }
    // Runs and tells whether the run ended with the silent abort.
    bool Run(const TUpdateStepList &Steps, TValidateOptions Options, int Location = 6, TProgress *Bar = nullptr)
    {
        // Only the silent abort is turned into a result; an exception of another type passes
        // through and fails the test.
        try {
            RunUpdateSteps(kRunner, Location, Steps, Options, Bar, kFirst);
        } catch (const EAbort &) {
            return true;
        }
        return false;
    }
    QString Trace() { return QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName())); }

    QStringList Ran;
    QStringList Fails;
};

} // namespace

TEST_F(Runner, DoneStepsAreSkippedForcedStepsRunAgainAndAFailingStepStopsUnrecorded)
{
    struct Case {
        const char *what;
        QStringList done;
        QStringList fails;
        TValidateOptions options;
        QStringList ran;
        QStringList doneAfter;
        bool aborted;
    };
    // Each case gives the flags set beforehand, the steps that throw, and the expected run and
    // flags. In the last one A and B are both flagged and forced; A runs, B throws, and B's old
    // flag is still set, so a failure neither sets nor clears a flag.
    const Case cases[] = {
        {"fresh database", {}, {}, {}, {"A", "-", "B"}, {"A", "B"}, false},
        {"A done", {"A"}, {}, {}, {"-", "B"}, {"A", "B"}, false},
        {"all done: the unnamed step still runs", {"A", "B"}, {}, {}, {"-"}, {"A", "B"}, false},
        {"forced", {"A", "B"}, {}, {vdForceDataUpdates}, {"A", "-", "B"}, {"A", "B"}, false},
        {"A fails", {}, {"A"}, {}, {"A"}, {}, true},
        {"B fails after A", {}, {"B"}, {}, {"A", "-", "B"}, {"A"}, true},
        {"unnamed fails", {}, {""}, {}, {"A", "-"}, {"A"}, true},
        {"forced and failing keeps the earlier flag", {"A", "B"}, {"B"}, {vdForceDataUpdates}, {"A", "-", "B"},
         {"A", "B"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("DELETE FROM Config"));
        // The rows were deleted by SQL and not through ConfigFiler, so its location is closed
        // before this case's flags are written.
        ConfigFiler::CloseConfigDatabase(6);
        for (const QString &name : c.done)
            ConfigFiler::SetConfigBoolean(6, name, true);
        Ran.clear();
        Fails = c.fails;
        Shell.Messages.clear();
        const bool aborted = Run({Step(QStringLiteral("A")), Step(QString()), Step(QStringLiteral("B"))}, c.options);
        EXPECT_EQ(Ran, c.ran);
        EXPECT_EQ(aborted, c.aborted);
        // An aborted run shows exactly one message and a run that ends normally shows none; the
        // list was cleared above to make the count per case.
        EXPECT_EQ(Shell.Messages.size(), c.aborted ? 1 : 0);
        QStringList doneAfter;
        // The unnamed step has no name to store a flag under, so only A and B can be looked up.
        for (const char *name : {"A", "B"})
            if (ConfigFiler::GetConfigBoolean(6, QString::fromLatin1(name), false))
                doneAfter << QString::fromLatin1(name);
        EXPECT_EQ(doneAfter, c.doneAfter);
    }
    // The flags sit in the client database, not in the register.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Config WHERE Domain = 'A'")),
              QStringLiteral("1"));
    // A step's name is stored in the Domain column. The last case left A flagged, so the client
    // database has one such row and the register has none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Config WHERE Domain = 'A'"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("0"));
}

TEST_F(Runner, AFailureAsksAboutAReportAndAbortsWhateverTheAnswer)
{
    Fails = {QStringLiteral("B")};
    ASSERT_TRUE(Run({Step(QStringLiteral("A")), Step(QStringLiteral("B"))}, {}));
    ASSERT_EQ(Shell.Messages.size(), 1);
    const VekMessage::TMessageRequest &m = Shell.Messages[0];
    EXPECT_EQ(m.Caption, kRunner);
    EXPECT_EQ(m.Heading, QStringLiteral("Error"));
    EXPECT_EQ(m.MsgKind, VekMessage::mkError);
    EXPECT_EQ(m.Alignment, VekMessage::taCenter);
    EXPECT_EQ(m.Buttons, VekMessage::TMsgButtons::YesNoCancel);
    EXPECT_EQ(m.DefaultResult, VekMessage::mrNo);
    EXPECT_TRUE(m.Text.startsWith(kFirst + QStringLiteral("\r\n\r\nWe recommend you restart your computer and "
                                                          "reinstall ")))
        << m.Text.toStdString();
    EXPECT_TRUE(m.Text.endsWith(QStringLiteral(
        " button to generate an error report, which you may then send to your dealer or to Olvenmar Technologies."
        "\r\n\r\nPlease contact Olvenmar Technologies or your dealer if you require further assistance.")))
        << m.Text.toStdString();
    // No Yes was queued for this run, so nothing may reach the error trap.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // The part before the dot is empty for a step, which is why B is traced as ".B()" and the
    // unnamed step is reported below as ".()".
    EXPECT_TRUE(Trace().contains(QLatin1String("Start Function : .B()")));
    EXPECT_TRUE(Trace().contains(QLatin1String("End Function : .B()")));

    // Yes: the error list goes to the error trap, and the run still ends with the silent abort.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    Fails = {QString()};
    ASSERT_TRUE(Run({Step(QString())}, {}));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, kRunner + QStringLiteral(" - Error List"));
    EXPECT_EQ(Shell.Traps[0].Message, kRunner + QStringLiteral(".()\r\nno such table: \r\n\r\n"));
}

TEST_F(Runner, TheBarRunsToAHundredAndGetsItsMaximumBack)
{
    TProgress bar;
    // The start values differ from 100 and 0, so the checks can tell a maximum that was put back
    // and a position that was reset from ones never touched.
    bar.setMaximum(250);
    bar.setProgress(17);
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("Done"), true);
    QList<QPair<int, int>> seen;
    auto look = [&] { seen << qMakePair(bar.maximum(), bar.progress()); };
    const TUpdateStepList steps = {{QStringLiteral("First"), look},
                                   {QStringLiteral("Done"), look},
                                   {QString(), look},
                                   {QStringLiteral("Last"), look}};
    // With four steps each place in the list is worth 25. The first step sees 0 and the third
    // still sees 25, as the skipped one did not move the bar. The last sees 75 and not 50, so the
    // position follows the place in the list and not the number of steps run.
    EXPECT_FALSE(Run(steps, {}, 6, &bar));
    // The skipped step moves nothing: the third step sees the first step's quarter.
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{100, 0}, {100, 25}, {100, 75}}));
    EXPECT_EQ(bar.maximum(), 250);
    EXPECT_EQ(bar.progress(), 0);

    // Nothing to run: only the traces.
    QFile::remove(dbUtil::DebugLogFileName());
    EXPECT_FALSE(Run({}, {vdMappingData}, 6, &bar));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    const QString trace = Trace();
    for (const char *line : {"Validate Options : vdMappingData", "Process All Data : OFF", "Process VEK Data : OFF",
                             "Process Mapping Data : ON"})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line;
    // Mapping data alone does not count as client data. An empty option set does, as does a set
    // that holds vdVEKData beside the mapping option.
    EXPECT_FALSE(DataUpdates::ClientDataProcessed({vdMappingData}));
    EXPECT_TRUE(DataUpdates::ClientDataProcessed({vdMappingData, vdVEKData}));
    EXPECT_TRUE(DataUpdates::ClientDataProcessed({}));
}
