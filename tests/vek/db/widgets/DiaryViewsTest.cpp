// The diary views in the main window: docking panels, refreshing the docked view, closing the datasets behind
// the views and the option texts.
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/widgets/DiaryViews.h"

#include "vek/db/DataChanges.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QVBoxLayout>

#include <memory>

using namespace Global;

namespace {

// A view: its own form with one panel holding a combo box, registered under a kind.
struct TTestView {
    QWidget Form;
    // Starts as a child of Form but is moved into the main window while docked, so Form frees it
    // only if it is back home by then.
    TovPanel *Panel;
    QComboBox *Combo;
    QStringList *Log;
    QString Name;

    TTestView(const QString &ViewName, TDiaryViewKind Kind, QStringList *EventLog) : Log(EventLog), Name(ViewName)
    {
        auto *Layout = new QVBoxLayout(&Form);
        Panel = new TovPanel(&Form);
        // Gives docking a bevel to take away: the docked panel is later expected to show bvNone.
        Panel->SetBevelOuter(bvRaised);
        Combo = new QComboBox(Panel);
        Combo->addItems({QStringLiteral("2005"), QStringLiteral("2006"), QStringLiteral("2007")});
        // Not the first entry, so a combo box that lost its state when its panel changed parents
        // would be noticed.
        Combo->setCurrentIndex(2);
        Layout->addWidget(Panel);
        TDiaryView View;
        View.Kind = Kind;
        View.Form = &Form;
        View.ParentPanel = Panel;
        View.Refresh = [this](quint8 Flags) { Log->append(Name + QStringLiteral(" refresh %1").arg(Flags)); };
        // Records three facts at the moment of the call, as 1 or 0: the sender is the view's form,
        // the panel is already back on that form, and MainPanel() still names it. Together they
        // pin the order of steps in undocking.
        View.OnHide = [this](QWidget *Sender) {
            Log->append(Name + QStringLiteral(" hide; sender is form: %1; panel home: %2; docked: %3")
                                   .arg(Sender == &Form)
                                   .arg(Panel->parentWidget() == &Form)
                                   .arg(MainPanel() == Panel));
        };
        RegisterDiaryView(View);
    }
    ~TTestView()
    {
        // Undocking comes first, while the view is still registered, so the panel returns to Form
        // and is freed with it. It also runs OnHide, which appends to Log, so the list must
        // outlive the view.
        if (MainPanel() == Panel)
            SetMainPanel(nullptr);
        // The registered callbacks capture this object and must not stay behind once it is gone.
        UnregisterDiaryView(&Form);
    }
};

class DiaryViewsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SetMainForm(&Main);
    }
    void TearDown() override
    {
        // Undocks while the main window is still set, and both globals are cleared before the Main
        // member is destroyed.
        SetMainPanel(nullptr);
        SetMainForm(nullptr);
        // A test's hooks capture the fixture by reference, so they are emptied before the fixture
        // goes away.
        Registry::Entry<Global::TDiaryDatasetHooks>() = TDiaryDatasetHooks();
        dbUtil::DebugMode = false;
        TVekDataFixture::TearDown();
    }

    QMainWindow Main;
    // A member of the fixture, so it outlives the views that a test body creates and that write to
    // it while being destroyed.
    QStringList Log;
};

} // namespace

TEST(DiaryViews, OptionsText)
{
    EXPECT_EQ(DiaryDatasetOptionsToText({}), QStringLiteral("None"));
    // The options are given in the reverse of the expected order: the text follows a fixed order
    // of its own, not the order of the list.
    EXPECT_EQ(DiaryDatasetOptionsToText({cddo_IgnorePADDatasets, cddo_PdkYear}),
              QStringLiteral("cddo_PdkYear, cddo_IgnorePADDatasets"));
    EXPECT_EQ(DiaryDatasetOptionsToText({cddo_PADDiary, cddo_gpDiary, cddo_LSDiary, cddo_LSWoolDiary, cddo_PADWizard,
                                         cddo_LSWizard, cddo_TSWizard, cddo_PADEdit}),
              QStringLiteral("cddo_PADDiary, cddo_gpDiary, cddo_LSDiary, cddo_LSWoolDiary, cddo_PADWizard, "
                             "cddo_LSWizard, cddo_TSWizard, cddo_PADEdit"));
}

TEST(DiaryViews, SetMainPanelNeedsAMainWindow)
{
    SetMainForm(nullptr);
    QWidget Panel;
    EXPECT_EQ(TestSupport::MessageOf([&] { SetMainPanel(&Panel); }),
              QStringLiteral("Global.SetMainPanel() - called without a main form!?"));
    // The refused call must leave the busy count balanced, even though it ended in an exception.
    EXPECT_EQ(BusyCount(), 0);
}

TEST_F(DiaryViewsTest, DockingASecondViewHidesTheFirst)
{
    TTestView A(QStringLiteral("A"), dvPdkYear, &Log);
    TTestView B(QStringLiteral("B"), dvPadDiary, &Log);
    // Different numbers on the two forms show whose help context the main window has taken over.
    A.Form.setProperty("HelpContext", 120);
    B.Form.setProperty("HelpContext", 130);

    SetMainPanel(A.Panel);
    EXPECT_EQ(MainPanel(), A.Panel);
    EXPECT_EQ(MainPanelHome(), &A.Form);
    EXPECT_EQ(A.Panel->window(), &Main);
    EXPECT_EQ(A.Panel->BevelOuter(), bvNone);
    EXPECT_EQ(A.Combo->currentIndex(), 2); // control states survive the move
    EXPECT_EQ(Main.property("HelpContext").toInt(), 120);
    EXPECT_TRUE(Log.isEmpty());

    SetMainPanel(B.Panel);
    // The three ones mean that A's form is told after its panel has gone home but before
    // MainPanel() moves on to B.
    EXPECT_EQ(Log, QStringList{QStringLiteral("A hide; sender is form: 1; panel home: 1; docked: 1")});
    EXPECT_EQ(A.Panel->parentWidget(), &A.Form);
    EXPECT_EQ(B.Panel->window(), &Main);
    EXPECT_EQ(MainPanel(), B.Panel);
    EXPECT_EQ(MainPanelHome(), &B.Form);
    EXPECT_EQ(Main.property("HelpContext").toInt(), 130);
    EXPECT_EQ(BusyCount(), 0);

    // The panel already docked: nothing moves and no form is told.
    Log.clear();
    SetMainPanel(B.Panel);
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_EQ(B.Panel->window(), &Main);
    // The help context now reads 10, not the 130 taken over when B was first docked.
    EXPECT_EQ(Main.property("HelpContext").toInt(), 10);

    SetMainPanel(nullptr);
    EXPECT_EQ(B.Panel->parentWidget(), &B.Form);
    EXPECT_EQ(MainPanel(), nullptr);
    EXPECT_EQ(MainPanelHome(), nullptr);
    EXPECT_EQ(Log, QStringList{QStringLiteral("B hide; sender is form: 1; panel home: 1; docked: 1")});
}

// A screen made on the main window itself, docked and then replaced by a view: it goes back hidden, not laid over
// the view docked after it.
TEST_F(DiaryViewsTest, AScreenOfTheMainWindowGoesBackHiddenWhenAViewDocksAfterIt)
{
    TTestView A(QStringLiteral("A"), dvPdkYear, &Log);
    Main.setCentralWidget(new QWidget(&Main));
    Main.resize(400, 300);
    Main.show();
    auto *screen = new QWidget(&Main);
    SetMainPanel(screen);
    // The screen was created as a child of the main window and belongs to no registered view, so
    // its home is the main window itself.
    EXPECT_EQ(MainPanelHome(), &Main);
    EXPECT_TRUE(screen->isVisibleTo(&Main));

    SetMainPanel(A.Panel);
    EXPECT_EQ(MainPanel(), A.Panel);
    EXPECT_EQ(screen->parentWidget(), &Main);
    // isVisibleTo() asks whether the screen would show if Main did, so this tests the screen's own
    // hidden state and not whether Main is on the desktop.
    EXPECT_FALSE(screen->isVisibleTo(&Main));
    EXPECT_TRUE(A.Panel->isVisibleTo(&Main));
    EXPECT_EQ(BusyCount(), 0);
}

TEST_F(DiaryViewsTest, RefreshReachesOnlyTheDockedViewWhileAllowed)
{
    TTestView PdkYear(QStringLiteral("PdkYear"), dvPdkYear, &Log);
    TTestView LS(QStringLiteral("LS"), dvLSDiary, &Log);
    RefreshMainPanelView(1); // nothing docked
    EXPECT_TRUE(Log.isEmpty());

    SetMainPanel(LS.Panel);
    RefreshMainPanelView(1);
    // PdkYear is registered too, but it is not docked and so leaves no entry.
    EXPECT_EQ(Log, QStringList{QStringLiteral("LS refresh 1")});

    Log.clear();
    {
        // The refresh is dropped while the hold lives, not put off: the log is checked after the
        // hold has ended and is still empty.
        const DataChanges::THold hold;
        RefreshMainPanelView(0);
    }
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(DiaryViewsTest, CloseDiaryDatasetsTracesEachStepAndHonoursTheOptions)
{
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 5, 'Home')"));
    TTestView PdkYear(QStringLiteral("PdkYear"), dvPdkYear, &Log);
    auto Query = std::make_unique<TovQuery>();
    Query->SetDatabaseName(QStringLiteral("VekLocal"));
    Query->SetSQL(QStringLiteral("SELECT * FROM Farms"));
    // Ties the query to the form's object tree, where SetFormDatasetsActiveState finds it. The
    // query itself stays owned by the unique_ptr.
    new TDataSetComponent(&PdkYear.Form, Query.get());
    SetFormDatasetsActiveState(&PdkYear.Form, true);
    ASSERT_TRUE(Query->Active());

    TDiaryDatasetHooks &Hooks = Registry::Entry<Global::TDiaryDatasetHooks>();
    // The hooks log their calls in place of closing real tables, which shows both the order and
    // the argument passed on. The steps without a hook set here still appear in the trace below.
    Hooks.CloseAllListTables = [&] { Log << QStringLiteral("lists"); };
    Hooks.CloseRecsDatasets = [&](bool Stats) { Log << QStringLiteral("recs %1").arg(Stats); };
    Hooks.CloseLSDataSets = [&] { Log << QStringLiteral("ls"); };
    // The direct tables and map reports do not exist here.

    dbUtil::DebugMode = true;
    dbUtil::SetDebugLogFolder(Dir());
    // The expected lines are searched from the top of the file, so text from an earlier run must
    // not be there.
    QFile::remove(dbUtil::DebugLogFileName());

    // With this pair of options the view's query stays open and the records hook is told True,
    // meaning statistics tables only. The trace accordingly has no SetFormDatasetsActiveState line
    // for this call.
    CloseDiaryDatasets({cddo_PdkYear, cddo_IgnorePADDatasets});
    EXPECT_EQ(Log, (QStringList{QStringLiteral("lists"), QStringLiteral("recs 1"), QStringLiteral("ls")}));
    EXPECT_TRUE(Query->Active());

    Log.clear();
    // Now the form's query is closed as well, between the lists and the records, and the records
    // hook gets False.
    CloseDiaryDatasets({cddo_PADWizard});
    EXPECT_EQ(Log, (QStringList{QStringLiteral("lists"), QStringLiteral("recs 0"), QStringLiteral("ls")}));
    EXPECT_FALSE(Query->Active());

    // Reopened so that the held call below has an open query it could wrongly close.
    SetFormDatasetsActiveState(&PdkYear.Form, true);
    Log.clear();
    {
        const DataChanges::THold hold;
        // Under the hold the call ends before the first hook. The trace still gets its options
        // line and the line about exiting.
        CloseDiaryDatasets({});
    }
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_TRUE(Query->Active());

    // The trace names every step, in order, and always ends what it started.
    const QString Trace = QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName()));
    const QStringList Expected = {
        "Close Diary Datasets Options : cddo_PdkYear, cddo_IgnorePADDatasets",
        "dbLists.CloseAllListTables()",
        "dbRecs.CloseAllRecsTables(OnlyStatsTables = True)",
        "dbLSData.CloseAllLSDataTables()",
        "dbDirect.CloseAllDirectTables()",
        "dbMaps.CloseAllMapTables()",
        "dbMapReps.CloseAllMapRepTables()",
        "Close Diary Datasets Options : cddo_PADWizard",
        "dbLists.CloseAllListTables()",
        "Global.SetFormDatasetsActiveState(PdkYearForm, ActiveState = False)",
        "dbRecs.CloseAllRecsTables(OnlyStatsTables = False)",
        "dbLSData.CloseAllLSDataTables()",
        "dbDirect.CloseAllDirectTables()",
        "dbMaps.CloseAllMapTables()",
        "dbMapReps.CloseAllMapRepTables()",
        "Close Diary Datasets Options : None",
        "RefreshMainPanel option is FALSE ... exiting",
    };
    // Each search starts where the last match ended, so lines that occur twice, such as the one
    // for the lists, must turn up again in their place. Other text between the lines is allowed.
    qsizetype From = 0;
    for (const QString &Line : Expected) {
        const qsizetype At = Trace.indexOf(Line, From);
        // Stops at the first missing line, because a position of -1 would give the following
        // searches a meaningless start.
        ASSERT_GE(At, 0) << qPrintable(Line) << "\n" << qPrintable(Trace);
        From = At + Line.size();
    }
    EXPECT_EQ(Trace.count(QStringLiteral("Global.CloseDiaryDatasets()")), 6); // a Start and an End per call
    // The wool view does not exist, so its step is not traced.
    EXPECT_FALSE(Trace.contains(QStringLiteral("ls_WoolView")));
}
