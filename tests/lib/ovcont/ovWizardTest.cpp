// The wizard framework driven through its buttons inside the modal loop, with every event logged.
#include "lib/ovcont/ovWizard.h"
#include "tests/lib/ovglob/RecordingHooks.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>

using ovWizard::WizardForm;

namespace {

// A null sender is logged as "nil" instead of being dereferenced. The first page's OnCancel and
// OnDestroy at the end of a run arrive that way.
QString Name(QObject *sender)
{
    return sender ? sender->objectName() : QStringLiteral("nil");
}

// A first page and lazily created activity pages whose every event lands in Log.
class WizardRig : public ::testing::Test {
protected:
    // Builds the least that ShowWizard accepts: a global object and a panel, both on the first
    // page. The object name ovWizardGlobal1 matters because the wizard looks for the global object
    // by it, and OnBuildActivityList and OnCreateForm have to be set. Tests change the handlers
    // afterwards, before they call Run.
    void SetUp() override
    {
        GlobalTools::InitUnit();
        first = std::make_unique<QWidget>();
        first->setObjectName(QStringLiteral("First"));
        global = new TovWizardGlobal(first.get());
        global->setObjectName(QStringLiteral("ovWizardGlobal1"));
        firstPanel = new TovWizardPanel(first.get());
        Wire(firstPanel, QStringLiteral("first"));
        global->OnStart = [this](QObject *s) { Log << "OnStart@" + Name(s); };
        global->OnFinish = [this](QObject *s) { Log << "OnFinish@" + Name(s); };
        global->OnBeforeChange = [this](QObject *) { Log << QStringLiteral("OnBeforeChange"); };
        global->OnAfterChange = [this](QObject *) { Log << QStringLiteral("OnAfterChange"); };
        global->OnBeforePost = [this](QObject *) { Log << QStringLiteral("OnBeforePost"); };
        global->OnAfterPost = [this](QObject *, bool ok, bool) { Log << QStringLiteral("OnAfterPost(%1)").arg(ok); };
        // Ids is read when the event fires, not when the handler is set, so a step can change the
        // list in the middle of a run.
        global->OnBuildActivityList = [this](QObject *, QList<int> &list) {
            Log << QStringLiteral("OnBuildActivityList");
            list = Ids;
        };
        // The request is logged and counted before the check for unavailable ids, so created
        // counts refused requests too. A refused id leaves form untouched, which the wizard
        // reports as "Activity currently unavailable". setup runs after Wire, so a handler it
        // assigns replaces the logging one, and that event is then missing from Log unless the new
        // handler logs it itself.
        global->OnCreateForm = [this](QObject *, int id, QWidget *&form) {
            Log << QStringLiteral("OnCreateForm(%1)").arg(id);
            ++created[id];
            if (unavailable.count(id))
                return;
            form = new QWidget;
            form->setObjectName(QStringLiteral("Page%1").arg(id));
            auto *panel = new TovWizardPanel(form);
            Wire(panel, QString::number(id));
            if (setup)
                setup(id, panel);
        };
    }
    // MissingSetUpRaisesBeforeAnyWindow also calls this by hand, so each InitUnit stays paired
    // with one DoneUnit.
    void TearDown() override { GlobalTools::DoneUnit(); }

    // Gives each event of a panel a handler that logs "tag.event@sender", as in
    // "10.OnEntry@Page10". The sender part is worth checking: the OnExit of a Finish comes from
    // WizardForm, the OnExit of a page change from the page.
    void Wire(TovWizardPanel *p, const QString &tag)
    {
        // The inner lambda keeps the bare event pointer, which works because the callers pass
        // string literals; tag is copied.
        auto note = [this, tag](const char *event) {
            return [this, tag, event](QObject *s) { Log << tag + QLatin1Char('.') + QLatin1String(event) + '@' + Name(s); };
        };
        p->OnCreate = note("OnCreate");
        p->OnDestroy = note("OnDestroy");
        p->OnActivate = note("OnActivate");
        p->OnEntry = note("OnEntry");
        p->OnExit = note("OnExit");
        p->OnNew = note("OnNew");
        p->OnBeforePost = note("OnBeforePost");
        p->OnPost = note("OnPost");
        p->OnAfterPost = note("OnAfterPost");
        p->OnCancel = note("OnCancel");
        // These two only log and leave their bool references as the wizard passed them, so a page
        // that doesn't override them runs with the wizard's own defaults.
        p->OnCanFinish = [this, tag](QObject *, bool &) { Log << tag + QStringLiteral(".OnCanFinish"); };
        p->OnCanChange = [this, tag](QObject *, bool &, bool &) { Log << tag + QStringLiteral(".OnCanChange"); };
    }

    // Runs the wizard; each step runs inside the modal loop after the previous one.
    bool Run(std::vector<std::function<void()>> steps)
    {
        // The queue is shared because the timer takes a copy of the function on each round, and
        // all copies must draw from the same steps.
        auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
        auto next = std::make_shared<std::function<void()>>();
        *next = [queue, next] {
            // A step may have closed the wizard. The steps still queued are then dropped without a
            // failure, so a test that depends on a later step has to check that it ran.
            if (queue->empty() || !WizardForm)
                return;
            // The step leaves the queue before it runs, and the next one is scheduled only after
            // it returns. An event loop inside a step therefore can't run that step twice or start
            // its successor early.
            auto step = queue->front();
            queue->pop_front();
            step();
            QTimer::singleShot(0, *next);
        };
        // This has to be queued before ShowWizard, which blocks until the window closes. The last
        // step must close the wizard, or Run doesn't return.
        QTimer::singleShot(0, *next);
        return ovWizard::ShowWizard(first.get());
    }

    // Gives an empty string when there is no wizard or no current page, so it can be called at any
    // point of a run.
    QString Shown() const { return WizardForm && WizardForm->CurrentForm ? WizardForm->CurrentForm->objectName() : QString(); }

    std::unique_ptr<QWidget> first;
    TovWizardGlobal *global = nullptr;
    TovWizardPanel *firstPanel = nullptr;
    QList<int> Ids{10, 20, 30};
    std::set<int> unavailable;
    // Calls of OnCreateForm for each id. Reading an id that was never requested inserts 0, which
    // is what the check of a skipped page relies on.
    std::map<int, int> created;
    std::function<void(int, TovWizardPanel *)> setup;
    QStringList Log;
};

// Takes a pointer to member because WizardForm exists only while the wizard runs, so the button is
// looked up at the time of the click. QPushButton::click does nothing on a disabled button; steps
// that must reach the handler regardless call NextClick instead.
void Click(QPushButton *(TWizardForm::*button))
{
    (WizardForm->*button)->click();
}

}  // namespace

// Two visited pages go through a failed Finish, a good one and the close box. ShowWizard still
// returns true after the close box, since the second Finish saved.
TEST_F(WizardRig, EventOrderOfARunWithASkippedPageMultiPassAPostErrorAndTheCloseBox)
{
    TRecordingHooks hooks;
    global->MultiPass = true;
    // std::exchange hands back true on the first post and false from then on, so only the first
    // Finish raises. The lambdas may hold this local by reference because Run blocks until the
    // wizard is closed.
    bool failOnce = true;
    setup = [&](int id, TovWizardPanel *p) {
        // This replaces the handler from Wire and so writes the same log line itself. Activities
        // follows the order of Ids from index 0, so Activities[1] is page 20.
        if (id == 10)
            p->OnNew = [this](QObject *s) {
                Log << "10.OnNew@" + Name(s);
                WizardForm->Activities[1]->Skip = true;
            };
        if (id == 30) {
            p->OnPost = [&, this](QObject *s) {
                Log << "30.OnPost@" + Name(s);
                if (std::exchange(failOnce, false))
                    throw EDatabaseError(QStringLiteral("Key violation"));
            };
            // The bool is left alone, yet no message is shown: having an OnPostError handler is
            // enough to suppress it.
            p->OnPostError = [this](QObject *s, const Exception &e, bool &) {
                Log << "30.OnPostError@" + Name(s) + ':' + e.Message();
            };
        }
    };
    auto mark = [this](const char *what) { Log << QLatin1String(what); };
    const bool result = Run({
        [&] { mark("-- Next"); Click(&TWizardForm::Next); },
        [&] { mark("-- Next"); Click(&TWizardForm::Next); },
        [&] { mark("-- Finish"); Click(&TWizardForm::Commit); },
        [&] { mark("-- Finish"); Click(&TWizardForm::Commit); },
        [&] { mark("-- close box"); WizardForm->close(); },
    });
    // Rules to read from the list: a page is created when it is first reached; the OnBeforePost of
    // both pages runs before either OnPost; and after a failed post no page gets OnAfterPost, only
    // the global event with 0. After the good post the wizard returns to First, but the pages stay
    // alive until the window closes, where they get OnCancel and then OnDestroy.
    const QStringList expected = {
        "OnStart@WizardForm", "first.OnCreate@WizardForm",
        "OnBeforeChange", "first.OnEntry@First", "OnAfterChange", "first.OnCanFinish", "first.OnActivate@First",
        "-- Next",
        "OnBuildActivityList", "OnCreateForm(10)", "10.OnCreate@Page10",
        "OnBeforeChange", "first.OnExit@First", "10.OnNew@Page10", "10.OnEntry@Page10", "OnAfterChange",
        "10.OnCanFinish", "10.OnActivate@Page10", "10.OnCanChange",
        "-- Next",  // page 20 is skipped
        "OnCreateForm(30)", "30.OnCreate@Page30",
        "OnBeforeChange", "10.OnExit@Page10", "30.OnNew@Page30", "30.OnEntry@Page30", "OnAfterChange",
        "30.OnCanFinish", "30.OnActivate@Page30", "30.OnCanChange",
        "-- Finish",
        "30.OnExit@WizardForm", "OnBeforePost", "10.OnBeforePost@Page10", "30.OnBeforePost@Page30",
        "10.OnPost@Page10", "30.OnPost@Page30", "30.OnPostError@Page30:Key violation", "OnAfterPost(0)",
        "-- Finish",
        "30.OnExit@WizardForm", "OnBeforePost", "10.OnBeforePost@Page10", "30.OnBeforePost@Page30",
        "10.OnPost@Page10", "30.OnPost@Page30", "10.OnAfterPost@Page10", "30.OnAfterPost@Page30", "OnAfterPost(1)",
        "OnBeforeChange", "30.OnExit@Page30", "first.OnEntry@First", "OnAfterChange", "first.OnCanFinish",
        "first.OnActivate@First",
        "-- close box",
        "10.OnCancel@Page10", "30.OnCancel@Page30",
        "OnAfterChange", "10.OnDestroy@Page10", "30.OnDestroy@Page30", "OnFinish@WizardForm",
        "first.OnCancel@nil", "first.OnDestroy@nil",
    };
    EXPECT_EQ(Log, expected);
    EXPECT_TRUE(hooks.Messages.isEmpty()) << "the page's OnPostError handled the database error";
    EXPECT_TRUE(hooks.Errors.isEmpty()) << hooks.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result);
    EXPECT_EQ(WizardForm, nullptr);
    // While the wizard runs the panel may sit in the wizard's window, so its parent is checked
    // once the window is gone.
    EXPECT_EQ(firstPanel->parentWidget(), first.get()) << "the first page's panel is back on its form";
}

// Each fault is found before OnStart fires and leaves WizardForm null, so a caller can mend the
// set-up and try again.
TEST_F(WizardRig, MissingSetUpRaisesBeforeAnyWindow)
{
    struct Case {
        std::function<void()> spoil;
        const char *message;
    };
    // The lambdas reach global through this, so they spoil the object made by the latest SetUp and
    // not the one that existed when the table was built.
    const std::vector<Case> cases = {
        {[this] { global->setObjectName(QStringLiteral("other")); }, "ovWizardGlobal1 not found on Wizard FirstPage"},
        {[this] { global->OnCreateForm = nullptr; }, "ovWizardGlobal1 has no OnCreateForm event"},
        {[this] { global->OnBuildActivityList = nullptr; }, "ovWizardGlobal1 has no OnBuildActivityList event"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Every case starts from an intact rig; otherwise the fault of the first case would still
        // be there and hide the later ones.
        TearDown();
        SetUp();
        c.spoil();
        EXPECT_EQ(TestSupport::MessageOf([&] { ovWizard::ShowWizard(first.get()); }), QLatin1String(c.message));
        EXPECT_EQ(WizardForm, nullptr);
        EXPECT_FALSE(Log.contains(QStringLiteral("OnStart@WizardForm")));
    }
    QWidget bare;
    bare.setObjectName(QStringLiteral("Bare"));
    EXPECT_EQ(TestSupport::MessageOf([&] { ovWizard::FindWizPanel(&bare); }),
              QStringLiteral("Unable to find TovWizardPanel on Form Bare"));
}

TEST_F(WizardRig, ButtonStatesOnTheFirstAndLaterPages)
{
    // The first page asks for Finish here, to show that the wizard overrules it.
    firstPanel->OnCanFinish = [](QObject *, bool &can) { can = true; };
    Ids = {10, 20};
    setup = [](int id, TovWizardPanel *p) {
        if (id == 10)
            p->OnCanChange = [](QObject *, bool &forwards, bool &) { forwards = false; };
    };
    struct State {
        QString shown;
        bool back, next, finish;
        QString cancel;
    };
    // look is passed as three separate steps. Its copies all append to this one vector, which
    // gives one snapshot for each page.
    std::vector<State> seen;
    auto look = [&] {
        seen.push_back({Shown(), WizardForm->Previous->isEnabled(), WizardForm->Next->isEnabled(),
                        WizardForm->Commit->isEnabled(), WizardForm->Cancel->text()});
    };
    Run({look,
         [&] { Click(&TWizardForm::Next); },
         look,
         [&] { WizardForm->NextClick(); },  // the handler itself still moves on
         look,
         [&] { Click(&TWizardForm::Cancel); }});
    // This has to be an ASSERT: if the wizard closed early, fewer snapshots would exist and the
    // indexing below would run past the end.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].shown, QStringLiteral("First"));
    EXPECT_FALSE(seen[0].back);
    EXPECT_TRUE(seen[0].next);
    EXPECT_FALSE(seen[0].finish) << "never on the first page, whatever it says";
    EXPECT_EQ(seen[0].cancel, QStringLiteral("Close"));
    EXPECT_EQ(seen[1].shown, QStringLiteral("Page10"));
    EXPECT_TRUE(seen[1].back);
    EXPECT_FALSE(seen[1].next) << "the page cleared Forwards";
    // Page 10 still has the handler from Wire, which doesn't touch its flag, so Finish is on by
    // default for a later page.
    EXPECT_TRUE(seen[1].finish);
    EXPECT_EQ(seen[1].cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(seen[2].shown, QStringLiteral("Page20"));
    EXPECT_FALSE(seen[2].next) << "the last page";
}

// With Ids 10, 20, 30 and page 20 skipped, Next goes from 10 to 30 and Previous from 30 straight
// back to 10.
TEST_F(WizardRig, SkipRulesForNextAndBack)
{
    QStringList shown;
    bool nextEnabledAtEnd = true;
    setup = [](int id, TovWizardPanel *p) {
        if (id == 10)
            p->OnNew = [](QObject *) { WizardForm->Activities[1]->Skip = true; };
    };
    Run({[&] { Click(&TWizardForm::Next); },
         [&] { shown << Shown(); Click(&TWizardForm::Next); },
         [&] { shown << Shown(); Click(&TWizardForm::Previous); },
         [&] {
             shown << Shown();
             // Every later page skipped: Next is off and stays put.
             WizardForm->Activities[2]->Skip = true;
             // Skip was set directly on the activity, so the buttons are worked out afresh before
             // Next is read.
             WizardForm->SetButtonStatus();
             nextEnabledAtEnd = WizardForm->Next->isEnabled();
             // Calling the handler bypasses the disabled button and shows that the handler itself
             // refuses to move when no page is left.
             WizardForm->NextClick();
             shown << Shown();
         },
         [&] { Click(&TWizardForm::Cancel); }});
    EXPECT_EQ(shown, (QStringList{"Page10", "Page30", "Page10", "Page10"}));
    EXPECT_FALSE(nextEnabledAtEnd);
    EXPECT_EQ(created[20], 0) << "a skipped page is never created";
}

// The page object is created once and kept, but each departure from the first page starts a new
// activity, so OnNew has to reset whatever the page still holds from the round before.
TEST_F(WizardRig, LeavingTheFirstPageAgainReusesPagesWithANewOnNew)
{
    Run({[&] { Click(&TWizardForm::Next); },
         [&] { Click(&TWizardForm::Previous); },
         [&] { Click(&TWizardForm::Next); },
         [&] { Click(&TWizardForm::Cancel); }});
    EXPECT_EQ(created[10], 1);
    EXPECT_EQ(Log.count(QStringLiteral("10.OnNew@Page10")), 2);
    EXPECT_EQ(Log.count(QStringLiteral("10.OnEntry@Page10")), 2);
}

// MultiPass is left at its default, so a successful Finish closes the wizard. OnCancel reaches the
// pages even though the save worked, so a page can't take it as a sign that its data was
// discarded.
TEST_F(WizardRig, SinglePassFinishCancelsEveryPageAndCloses)
{
    Ids = {10, 20};
    const bool result = Run({[&] { Click(&TWizardForm::Next); },
                             [&] { Click(&TWizardForm::Next); },
                             [&] { Click(&TWizardForm::Commit); }});
    EXPECT_TRUE(result);
    EXPECT_TRUE(Log.contains(QStringLiteral("10.OnCancel@Page10")));
    EXPECT_TRUE(Log.contains(QStringLiteral("20.OnCancel@Page20")));
    // The two entries must be neighbours: no page change back to First comes between the save and
    // the cancelling.
    EXPECT_EQ(Log.indexOf(QStringLiteral("OnAfterPost(1)")) + 1, Log.indexOf(QStringLiteral("10.OnCancel@Page10")));
}

// Without an OnPostError handler the wizard shows the error text itself and stays on the page.
// Nothing was saved, so the later Cancel makes ShowWizard return false.
TEST_F(WizardRig, DatabaseErrorWithoutAHandlerShowsTheMessageAndStays)
{
    TRecordingHooks hooks;
    setup = [](int id, TovWizardPanel *p) {
        if (id == 10)
            p->OnPost = [](QObject *) { throw EDatabaseError(QStringLiteral("Disk full")); };
    };
    QString shownAfter;
    const bool result = Run({[&] { Click(&TWizardForm::Next); },
                             [&] { Click(&TWizardForm::Commit); },
                             [&] { shownAfter = Shown(); Click(&TWizardForm::Cancel); }});
    EXPECT_FALSE(result);
    EXPECT_EQ(shownAfter, QStringLiteral("Page10"));
    EXPECT_EQ(hooks.Messages, QStringList{QStringLiteral("I was unable to save any of the activity information.\r\r"
                                                         "The error I got was \"Disk full\"")});
    EXPECT_FALSE(Log.contains(QStringLiteral("10.OnAfterPost@Page10")));
}

// The first click finds an empty activity list, the second a page whose form isn't delivered. Both
// errors are reported without ending the modal loop, and the first page stays current.
TEST_F(WizardRig, ErrorsOfTheButtonsGoToTheExceptionHandler)
{
    TRecordingHooks hooks;
    unavailable = {10};
    QString shown;
    Run({[&] { Ids.clear(); Click(&TWizardForm::Next); },
         [&] { Ids = {10}; Click(&TWizardForm::Next); },
         [&] { shown = Shown(); Click(&TWizardForm::Cancel); }});
    EXPECT_EQ(hooks.Errors, (QStringList{"No pages for this activity", "Activity currently unavailable"}));
    EXPECT_EQ(shown, QStringLiteral("First"));
}

// The handler goes on whichever page is created, and its exception vetoes the close. The third
// step lifts the refusal and closes again, since the loop would otherwise go on running.
TEST_F(WizardRig, AnOnCancelThatRaisesKeepsTheWindowOpen)
{
    TRecordingHooks hooks;
    bool refuse = true;
    setup = [&](int, TovWizardPanel *p) {
        p->OnCancel = [&](QObject *) {
            if (refuse)
                throw Exception(QStringLiteral("Unsaved notes"));
        };
    };
    bool openAfterRefusal = false;
    Run({[&] { Click(&TWizardForm::Next); },
         [&] { WizardForm->close(); },
         [&] {
             openAfterRefusal = WizardForm && WizardForm->isVisible();
             refuse = false;
             WizardForm->close();
         }});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(hooks.Errors, QStringList{QStringLiteral("Unsaved notes")});
}

// F8 acts as Next and F5 as Previous. The selection made on page 10 has to survive the trip to
// page 20 and back.
TEST_F(WizardRig, KeysAndComboSelectionsAcrossPageChanges)
{
    QPointer<QComboBox> combo;
    setup = [&](int id, TovWizardPanel *p) {
        if (id != 10)
            return;
        combo = new QComboBox(p);
        combo->addItems({"Wheat", "Barley", "Canola"});
    };
    QStringList shown;
    // The start value -1 is also the index of a combo box with no selection, so the final check
    // fails if the last step never ran.
    int indexAfter = -1;
    Run({[&] { QTest::keyClick(WizardForm, Qt::Key_F8); },
         [&] { shown << Shown(); combo->setCurrentIndex(2); QTest::keyClick(WizardForm, Qt::Key_F8); },
         [&] { shown << Shown(); QTest::keyClick(WizardForm, Qt::Key_F5); },
         [&] { shown << Shown(); indexAfter = combo->currentIndex(); Click(&TWizardForm::Cancel); }});
    EXPECT_EQ(shown, (QStringList{"Page10", "Page20", "Page10"}));
    EXPECT_EQ(indexAfter, 2);
}

// Writes three pictures for a person to look at; the test itself checks only that they could be
// saved.
TEST_F(WizardRig, ScreenshotOfTheWizardWithTwoPages)
{
    global->WindowCaption = QStringLiteral("Add Activity Wizard");
    global->UserButtonCaption = QStringLiteral("&Job Notes");
    global->UserButtonVisible = true;
    global->UserButtonEnabled();
    global->Width = 640;
    global->Height = 420;
    firstPanel->SetCaption(QStringLiteral("Choose the operation"));
    setup = [](int id, TovWizardPanel *p) {
        p->SetTag(1);
        p->SetColor(id == 10 ? 0xC0E0C0 : 0xE0D0C0);
        p->SetCaption(QStringLiteral("Page for activity %1").arg(id));
    };
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // QPixmap::save doesn't create directories, so the folder has to exist first.
    QDir().mkpath(dir);
    // Each step saves first and then combines the result, so one failure is remembered and the
    // later pictures are still written.
    bool saved = true;
    Run({[&] { saved = WizardForm->grab().save(dir + QStringLiteral("/wizard-first-page.png")) && saved; },
         [&] { Click(&TWizardForm::Next); },
         [&] { saved = WizardForm->grab().save(dir + QStringLiteral("/wizard-page-10.png")) && saved; },
         [&] { Click(&TWizardForm::Next); },
         [&] { saved = WizardForm->grab().save(dir + QStringLiteral("/wizard-page-20.png")) && saved; },
         [&] { Click(&TWizardForm::Cancel); }});
    EXPECT_TRUE(saved);
}
