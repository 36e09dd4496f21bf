// The start-up unit's pieces: switches, the splash, schema progress, date formats, window layouts and the
// terminology hook.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/TempReportFiles.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ScriptedAnswers.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include <unistd.h>

namespace {

// Each pair is a format and what it should become. Letters turn into capitals, a year of one to
// three letters grows to four, and a month written as a name shrinks to one M: "d/mmm/yyyy" gives
// "D/M/YYYY". The day's letters keep their number, and a year in two pieces, "yy/y", is not
// widened.
TEST(InitialiseFormats, ShortDateFormatsBecomeNumericWithFourDigitYears)
{
    const char *const cases[][2] = {
        {"dd/mm/yy", "DD/MM/YYYY"},   {"d/mmm/yyyy", "D/M/YYYY"},    {"d/m/y", "D/M/YYYY"},
        {"mm-dd-yyy", "MM-DD-YYYY"},  {"dddd d mmmm yyyy", "DDDD D M YYYY"},
        {"yyyy-mm-dd", "YYYY-MM-DD"}, {"d/m/yy/y", "D/M/YY/Y"},
    };
    for (const auto &c : cases) {
        // Starts from new settings for each pair, so that no change carries over to the next.
        TFormatSettings fs = TFormatSettings::Australian();
        fs.ShortDateFormat = QString::fromLatin1(c[0]);
        Initialise::SetDateTimeFormats(fs);
        EXPECT_EQ(fs.ShortDateFormat, QString::fromLatin1(c[1])) << c[0];
    }
    TFormatSettings fs = TFormatSettings::Australian();
    // A morning sign made of blanks counts as missing and becomes "a". The afternoon sign has a
    // text and is left alone.
    fs.TimeAMString = QStringLiteral("  ");
    fs.TimePMString = QStringLiteral("PM");
    Initialise::SetDateTimeFormats(fs);
    EXPECT_EQ(fs.TimeAMString, QStringLiteral("a"));
    EXPECT_EQ(fs.TimePMString, QStringLiteral("PM"));
}

TEST(InitialiseDisplay, HighColourAndCopyright)
{
    // Either value is enough: 257 colours at a depth of 8, or 256 colours at a depth of 16. A
    // count of -1 is taken as high too, and 256 at 8 is the largest pair here that is not.
    EXPECT_TRUE(Initialise::IsHighColour(-1, 8));
    EXPECT_TRUE(Initialise::IsHighColour(257, 8));
    EXPECT_TRUE(Initialise::IsHighColour(256, 16));
    EXPECT_FALSE(Initialise::IsHighColour(256, 8));
    // The year shown does not fall below 2010, so a clock set to 2005 still gives 2010, while 2026
    // is shown as it is.
    EXPECT_TRUE(Initialise::CopyrightText(2005).contains(QStringLiteral("2010")));
    EXPECT_TRUE(Initialise::CopyrightText(2026).contains(QStringLiteral("2026")));
}

TEST(InitialiseDataFolder, AFailedFirstRunLeavesNoHalfMadeDataFolder)
{
    // One folder plays the installed program with its templates, the other the user's data. Both
    // vanish with the test.
    QTemporaryDir program, data;
    const QString templates = program.path() + QStringLiteral("/Template/");
    QDir().mkpath(templates + QStringLiteral("Budgets"));
    // Mapping.mdb is missing: the copy fails after the others were made.
    for (const char *name : {"VEK.mdb", "ClientsAndBudgets.mdb", "Budgets/Budget1.mdb"}) {
        QFile file(templates + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // A file the user had before is kept.
    QFile kept(data.filePath(QStringLiteral("VekDebug.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    Global::SetProgramFolder(program.path());
    // The failure arrives as an exception, whose text is kept here. The program folder is put back
    // straight afterwards, before any check can fail.
    const QString message = TestSupport::MessageOf([&] { Global::SetupDataFolder(data.path()); });
    Global::SetProgramFolder(QString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Whilst configuring your initial data setup"))) << message.toStdString();
    // The listing takes in folders as well as files, so it also proves that a Budgets folder made
    // on the way was removed again. The user's own file is the one entry left.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"VekDebug.txt"});

    // Adds the missing template and runs the set-up again on the same data folder, to show that
    // the failed run did not spoil it. An empty file is enough, as the set-up just copies it.
    QFile mapping(templates + QStringLiteral("Mapping.mdb"));
    ASSERT_TRUE(mapping.open(QIODevice::WriteOnly));
    mapping.close();
    Global::SetProgramFolder(program.path());
    Global::SetupDataFolder(data.path());
    Global::SetProgramFolder(QString());
    // Clients is not among the templates, so the set-up has to make it by itself.
    for (const char *name : {"VEK.mdb", "ClientsAndBudgets.mdb", "Mapping.mdb", "Budgets/Budget1.mdb", "Clients"})
        EXPECT_TRUE(QFileInfo::exists(data.filePath(QString::fromLatin1(name)))) << name;
}

// For the tests that read settings. Version flags, parameters, screen geometry and the farm and
// paddock words are shared by the whole program, so TearDown returns them to a neutral state for
// whichever test comes next.
class InitialiseTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Version::Flags() = Version::TVersionFlags();
        // Points the settings of kinds 2 and 4 at the fixture's own database, so the layouts
        // stored below do not reach other settings.
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigUserName(QString(), true);
    }
    void TearDown() override
    {
        Global::ClearParamList();
        // Null rectangles take back the screen that a test has set.
        Initialise::SetScreenGeometry(QRect(), QRect());
        Version::Flags() = Version::TVersionFlags();
        Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"),
                                     QStringLiteral("Paddocks")});
        // Closing fails when the test did not open the settings. The exception stops here so that
        // the base class still gets to clean up.
        try {
            ConfigFiler::CloseConfigDatabase(2);
        } catch (...) {
            // No setting was read.
        }
        TVekDataFixture::TearDown();
    }
};

TEST_F(InitialiseTest, SplashIsShownUnlessASwitchOrTheMachineSettingSaysNo)
{
    // The slash may be left out and capitals do not matter, but a dash is not accepted:
    // "-nosplash" leaves the splash on. One suitable switch among several is enough, as "/debug"
    // with "/lsrebuild" shows.
    const struct {
        QStringList Params;
        bool Shown;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("/nosplash")}, false},
        {{QStringLiteral("NOSPLASH")}, false},
        {{QStringLiteral("-nosplash")}, true},
        {{QStringLiteral("/debug"), QStringLiteral("/lsrebuild")}, false},
        {{QStringLiteral("snoexport")}, false},
        {{QStringLiteral("/AXEXPORT")}, false},
        {{QStringLiteral("/ddfall")}, false},
    };
    for (const auto &c : cases) {
        Global::SetParamList(c.Params);
        EXPECT_EQ(Initialise::ShowSplash(), c.Shown) << c.Params.join(u' ').toStdString();
    }
    // With the switches cleared, the machine setting alone decides: 0 hides the splash and 1 shows
    // it. The first case above shows that it also appears before the setting exists.
    Global::SetParamList({});
    Global::SetRegistryInteger(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK\\"),
                               QStringLiteral("ShowStartupForm"), 0);
    EXPECT_FALSE(Initialise::ShowSplash());
    Global::SetRegistryInteger(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK\\"),
                               QStringLiteral("ShowStartupForm"), 1);
    EXPECT_TRUE(Initialise::ShowSplash());
}

TEST_F(InitialiseTest, SplashLayoutFollowsTheEdition)
{
    // The flags are set before the form is made and laid out. Each edition below gets reset flags
    // and a form of its own, so nothing is left from the one before.
    Version::Flags().UseMultiClient = true;
    TInitialiseForm splash;
    splash.SetSplashLayout();
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Release: 7.2.9"));
    EXPECT_EQ(splash.lblFeatures->text(), QStringLiteral("MultiFarm Hollowfen"));
    EXPECT_FALSE(splash.lblFeatures->isHidden());
    EXPECT_FALSE(splash.lblMultiClient->isHidden());
    // Without the progress bar the splash is the bar's height lower, and the footer sits on its bottom.
    EXPECT_EQ(splash.height(), 321 - 13);
    EXPECT_EQ(splash.lblCopyright2->geometry().bottom() + 1, splash.height());
    EXPECT_EQ(splash.lblCopyright->geometry().bottom() + 1, splash.lblCopyright2->y());
    EXPECT_EQ(splash.lblMultiClient->geometry().bottom() + 1 + 10, splash.lblCopyright->y());
    EXPECT_EQ(splash.lblFeatures->geometry().bottom() + 1 + 5, splash.lblMultiClient->y());

    Version::Flags() = Version::TVersionFlags();
    Version::Flags().UsePrecisionMaps = false;
    Version::Flags().UseDataMerging = true;
    TInitialiseForm single;
    single.SetSplashLayout();
    EXPECT_EQ(single.lblFeatures->text(), QStringLiteral("MultiFarm with Mapping"));
    EXPECT_TRUE(single.lblMultiClient->isHidden());
    // Data merging adds a second line under the release, where the other notes on the edition go
    // as well.
    EXPECT_EQ(single.lblVersion->text(), QStringLiteral("Release: 7.2.9\nData Merging"));

    Version::Flags() = Version::TVersionFlags();
    Version::Flags().UseViticulture = true;
    TInitialiseForm viticulture;
    viticulture.SetSplashLayout();
    // This edition hides the line of features and names itself under the release number.
    EXPECT_TRUE(viticulture.lblFeatures->isHidden());
    EXPECT_TRUE(viticulture.lblVersion->text().endsWith(QStringLiteral("\nViticulture Specific")));
}

TEST_F(InitialiseTest, SplashOnTwoMonitorsSitsOnTheFirst)
{
    // A screen of 2560 by 1024 stands for two monitors side by side, each 1280 wide. Centred over
    // the whole width, the splash would lie across the gap between them.
    Initialise::SetScreenGeometry(QRect(0, 0, 2560, 1024), QRect(0, 0, 2560, 1000));
    TInitialiseForm wide;
    EXPECT_EQ(wide.x(), 425);
    // The middle is that of the full height, 1024 / 2 = 512, not of the work area of 1000. Half of
    // 321 is 160 in whole numbers, so the top is at 352.
    EXPECT_EQ(wide.y(), 512 - 321 / 2);
    Initialise::SetScreenGeometry(QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 870));
    TInitialiseForm one;
    // The columns run from 0 to 1599, and their middle is 799 in whole numbers.
    EXPECT_EQ(one.geometry().center().x(), 799);
}

// The program's icon is the edition's letter icon, drawn when it is first asked for: each program target has its
// colour, and a target without one leaves the icon as it was.
TEST_F(InitialiseTest, ProgramIconIsTheEditionsLetterIcon)
{
    // Target 2 comes twice because the viticulture flag changes its colour, which shows that both
    // values go into the choice.
    const struct {
        int ExeTarget;
        bool Viticulture;
        QColor Colour;
    } cases[] = {
        {0, false, QColor(0x1d, 0x4d, 0x2b)},
        {1, false, QColor(0x1b, 0x2f, 0x5a)},
        {2, false, QColor(0x3a, 0x5a, 0x12)},
        {2, true, QColor(0x4a, 0x13, 0x3a)},
    };
    TInitialiseForm splash;
    for (const auto &c : cases) {
        // Takes away the icon of the case before, so that a call that sets nothing cannot pass
        // with the old one.
        QApplication::setWindowIcon(QIcon());
        Version::Flags().ExeTarget = c.ExeTarget;
        Version::Flags().UseViticulture = c.Viticulture;
        splash.SetProgramIcon();
        const QIcon icon = QApplication::windowIcon();
        ASSERT_FALSE(icon.isNull()) << c.ExeTarget;
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        const QImage image = icon.pixmap(32, 32).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corner is rounded off";
        // The point lies near the left edge at half height: inside the rounded square but clear of
        // the letter, so it shows the plain background colour.
        EXPECT_EQ(image.pixelColor(3, 16).rgb(), c.Colour.rgb()) << c.ExeTarget << c.Viticulture;
        // The letter is drawn in white across the middle.
        bool white = false;
        // Looks along the middle row for one pure white point. The smoothed edges of the letter
        // are mixtures and do not count, and its exact shape is left open.
        for (int x = 8; x < 24; ++x)
            white = white || image.pixelColor(x, 16).rgb() == QColor(Qt::white).rgb();
        EXPECT_TRUE(white) << c.ExeTarget;
    }
    QApplication::setWindowIcon(QIcon());
    // No icon belongs to target 3. As the icon was cleared just before, leaving it as it was means
    // that it is still null.
    Version::Flags().ExeTarget = 3;
    splash.SetProgramIcon();
    EXPECT_TRUE(QApplication::windowIcon().isNull());
}

TEST_F(InitialiseTest, SchemaProgressShowsOnTheVisibleSplashOnly)
{
    Initialise::InitDDFProgress(1, 5);  // no splash: nothing happens
    // Made on the heap and registered by its address. At the end it is unregistered before it is
    // deleted, so the progress calls are not left with a pointer to a form that is gone.
    auto *splash = new TInitialiseForm();
    splash->SetSplashLayout();
    Initialise::SetInitialiseForm(splash);
    // The form is registered but not shown yet, so the call must leave the bar hidden and the
    // height alone.
    Initialise::InitDDFProgress(0, 10);
    EXPECT_TRUE(splash->pg->isHidden());  // not visible yet
    splash->show();
    const int height = splash->height();
    // The first argument chooses the step. 0 shows the bar with a maximum of 10, 1 sets it to 4
    // and 2 moves it on by one, so it ends at 5.
    Initialise::InitDDFProgress(0, 10);
    Initialise::InitDDFProgress(1, 4);
    Initialise::InitDDFProgress(2, 0);
    EXPECT_FALSE(splash->pg->isHidden());
    EXPECT_EQ(splash->pg->value(), 5);
    EXPECT_EQ(splash->pg->maximum(), 10);
    // The splash grows by the 13 of the bar while progress is shown. Step 3 takes them away again,
    // and the footer has to return to the bottom with it.
    EXPECT_EQ(splash->height(), height + 13);
    Initialise::InitDDFProgress(3, 0);
    EXPECT_TRUE(splash->pg->isHidden());
    EXPECT_EQ(splash->height(), height);
    EXPECT_EQ(splash->lblCopyright2->geometry().bottom() + 1, height);
    Initialise::SetInitialiseForm(nullptr);
    delete splash;
}

TEST_F(InitialiseTest, WindowLayoutsAreStoredAndCorrectedOnLoad)
{
    // The work area starts 30 below the top of the screen and is 840 high, so a correction that
    // used the screen instead would give other numbers.
    Initialise::SetScreenGeometry(QRect(0, 0, 1600, 900), QRect(0, 30, 1600, 840));
    QDialog form;
    form.setObjectName(QStringLiteral("SomeForm"));
    form.setMinimumSize(200, 150);
    form.setGeometry(100, 120, 500, 400);
    Initialise::OnSaveFormDimensions(&form);
    // A layout is stored under the form's object name as five items: whether it is maximised, then
    // left, top, width and height.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("Form.SomeForm.FormLayout"), QString()),
              QStringLiteral("False,%1,%2,500,400").arg(form.x()).arg(form.y()));

    // Stored layouts and the places the window should get. Off the screen means the work area's
    // corner plus 20, so (20, 50). Too wide gives a left of 20 and a width of 1600 - 40 = 1560.
    // Items that are not numbers become 50 for the position, while the readable size is kept.
    const struct {
        const char *Stored;
        QRect Expected;
    } cases[] = {
        {"False,1700,950,500,400", QRect(20, 50, 500, 400)},     // beyond the screen: work area + 20
        {"False,-25,10,500,400", QRect(20, 10, 500, 400)},       // too far left
        {"False,10,10,1700,400", QRect(20, 10, 1560, 400)},      // too wide
        {"False,10,10,100,100", QRect(10, 10, 200, 150)},        // below the minimum size
        {"False,x,y,500,400", QRect(50, 50, 500, 400)},          // not numbers
    };
    for (const auto &c : cases) {
        ConfigFiler::SetConfigString(2, QStringLiteral("Form.SomeForm.FormLayout"), QString::fromLatin1(c.Stored));
        // Puts the window in a place that none of the cases expects, so a load that did nothing
        // would be noticed.
        form.setGeometry(300, 300, 300, 300);
        Initialise::OnLoadFormDimensions(&form);
        EXPECT_EQ(QRect(form.pos(), form.size()), c.Expected) << c.Stored;
    }
    // Fewer than five items: nothing happens.
    ConfigFiler::SetConfigString(2, QStringLiteral("Form.SomeForm.FormLayout"), QStringLiteral("False,1,2,3"));
    // With four items in the setting the window must stay exactly here, neither moved nor resized.
    form.setGeometry(300, 300, 300, 300);
    Initialise::OnLoadFormDimensions(&form);
    EXPECT_EQ(QRect(form.pos(), form.size()), QRect(300, 300, 300, 300));
}

// A window whose layout is kept opens where it was each time it is shown again, framed or not: what is stored is the
// window's own area, and that is what it gets back (a frame position read back as the area's moved it up by its
// title bar each time on X11).
TEST_F(InitialiseTest, AWindowShownAgainOpensWhereItWasWithoutCreeping)
{
    // The stored window ends at 1040 across and 780 down, well inside this screen, so none of the
    // corrections has a reason to move it.
    Initialise::SetScreenGeometry(QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000));
    // Loads its layout whenever it is shown, after the base class has handled the event.
    struct TKept : QDialog {
        TKept()
        {
            setObjectName(QStringLiteral("Kept"));
            setMinimumSize(300, 200);
        }
        void showEvent(QShowEvent *Event) override
        {
            QDialog::showEvent(Event);
            Initialise::OnLoadFormDimensions(this);
        }
    };
    ConfigFiler::SetConfigString(2, QStringLiteral("Form.Kept.FormLayout"), QStringLiteral("False,400,300,640,480"));
    QList<QRect> shown;
    // Each round makes a new window that reads what the round before has stored, so a small error
    // would add up. With a title bar of 20, the top would go from 300 to 280 to 260.
    for (int i = 0; i < 3; ++i) {
        TKept form;
        form.show();
        // The window system places a window some time after show() returns, so its position is
        // read after it has appeared and settled.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(100);
        shown << form.geometry();
        form.hide();
        Initialise::OnSaveFormDimensions(&form);
        const QRect area = form.geometry();
        EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("Form.Kept.FormLayout"), QString()),
                  QStringLiteral("False,%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()))
            << i;
    }
    // A list of the same rectangle three times: the place from the setting, unchanged in every
    // round.
    EXPECT_EQ(shown, QList<QRect>(3, QRect(400, 300, 640, 480)));
}

TEST_F(InitialiseTest, MaximisedLayoutKeepsTheLastNormalBounds)
{
    Initialise::SetScreenGeometry(QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 870));
    QDialog form;
    form.setObjectName(QStringLiteral("Big"));
    // The state can be set without showing the window, and the saving code reads it from there.
    form.setWindowState(Qt::WindowMaximized);
    Initialise::OnSaveFormDimensions(&form);
    // Nothing was stored before, so the maximised window is saved with stand-by bounds that begin
    // at 50, 50 and not with the size it fills.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("Form.Big.FormLayout"), QString()),
              QStringLiteral("True,50,50,1500,843"));
    // With normal bounds already stored, saving a maximised window changes just the first item to
    // True. The bounds 10, 20, 640 and 480 stay, ready for when the window is made normal again.
    ConfigFiler::SetConfigString(2, QStringLiteral("Form.Big.FormLayout"), QStringLiteral("False,10,20,640,480"));
    Initialise::OnSaveFormDimensions(&form);
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("Form.Big.FormLayout"), QString()),
              QStringLiteral("True,10,20,640,480"));
    // Another window with the same object name picks up the layout, since the name is the key to
    // it, and opens maximised.
    QDialog other;
    other.setObjectName(QStringLiteral("Big"));
    Initialise::OnLoadFormDimensions(&other);
    EXPECT_TRUE(other.windowState().testFlag(Qt::WindowMaximized));
}

// A modal window with a stored layout lets events through while it is shown, before its modal loop runs. A scripted
// run (or a click) that closed it then would leave the loop waiting on a hidden window for ever; the script must wait
// until the window is up.
TEST_F(InitialiseTest, AWindowBeingShownWithItsLayoutIsNotServedBeforeItsLoopRuns)
{
    Initialise::SetScreenGeometry(QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 870));
    ConfigFiler::SetConfigString(2, QStringLiteral("Form.Shown.FormLayout"), QStringLiteral("False,10,20,400,300"));
    // Has a Cancel button for the script to click and loads its layout while it is being shown,
    // which is the moment when events can get in early.
    struct TShown : QDialog {
        QPushButton *Cancel = new QPushButton(QStringLiteral("Cancel"), this);
        TShown()
        {
            setObjectName(QStringLiteral("Shown"));
            Cancel->setObjectName(QStringLiteral("btCancel"));
            connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
        }
        void showEvent(QShowEvent *Event) override
        {
            QDialog::showEvent(Event);
            // Long enough for the script's watcher to be due while the layout lets events through.
            QThread::msleep(150);
            // Events are let through here, before exec() has begun to wait. A click served now
            // would hide the form too soon, so the script has to hold back until this is over.
            Initialise::OnLoadFormDimensions(this);
        }
    };
    ScriptedAnswers::Install(QString());
    // Says that the dialog named Shown is to be answered by a click on btCancel.
    ScriptedAnswers::InstallDialogs(QStringLiteral("Shown: btCancel"));
    TShown form;
    bool rescued = false;
    // Gets the test out if the window was closed too early, as exec() would then wait for good. It
    // shows the form again and rejects it inside the loop, and the flag turns that into a failure.
    // The form is the timer's context, so the timer ends with it.
    QTimer::singleShot(5000, &form, [&form, &rescued] {
        rescued = true;
        form.show();
        form.reject();
    });
    EXPECT_EQ(form.exec(), int(QDialog::Rejected));
    // The transcript is copied before the script is removed, and the checks come after that, so a
    // failure leaves no script behind.
    const QStringList transcript = ScriptedAnswers::Transcript();
    ScriptedAnswers::Uninstall();
    EXPECT_FALSE(rescued) << "the window was closed before its loop ran";
    EXPECT_EQ(transcript, QStringList{QStringLiteral("Dialog: Shown: btCancel -> done")});
    EXPECT_EQ(form.geometry(), QRect(10, 20, 400, 300));
    // The busy mark must not stay on the form once it has been shown. A property that was not set
    // also reads as false here.
    EXPECT_FALSE(form.property("vekBusy").toBool());
}

TEST_F(InitialiseTest, FormUpdateAppliesTheUsersWordsExceptOnExcludedForms)
{
    // The words come in the order farm, paddock, farms, paddocks, and TearDown puts the usual ones
    // back.
    Global::SetFarmPaddockTerms({QStringLiteral("Property"), QStringLiteral("Block"), QStringLiteral("Properties"),
                                 QStringLiteral("Blocks")});
    QDialog form;
    form.setWindowTitle(QStringLiteral("Paddock Details"));
    auto *label = new QLabel(QStringLiteral("Paddock"), &form);
    label->setToolTip(QStringLiteral("Choose a Farm"));
    // The label alone is passed, yet the title of its window changes too, so the update covers the
    // window that the control belongs to. The label's text and its tool tip are both translated.
    Initialise::OnFormUpdate(label);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Block Details"))) << form.windowTitle().toStdString();
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Block"))) << label->text().toStdString();
    EXPECT_TRUE(label->toolTip().startsWith(QStringLiteral("Choose a Property"))) << label->toolTip().toStdString();
}

} // namespace

namespace {

// Files go when their name begins with qrp, ends in .tmp and lies in the program's own folder. The
// five made here are two that fit, one with another beginning, one with another ending and one in
// the shared folder.
TEST(TempReportFiles, OnlyTheProgramsOwnTemporaryFolderIsCleared)
{
    // The path ends with a separator, so file names are added to it directly below.
    const QString own = Global::ReportTempFolder();
    EXPECT_TRUE(own.startsWith(QDir::tempPath() + QStringLiteral("/vek-")));
    EXPECT_TRUE(QDir(own).exists());
    // Neither the group nor others may read or write in the folder, so its owner's reports stay
    // private.
    EXPECT_EQ(QFile::permissions(own) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    const auto touch = [](const QString &Name) {
        QFile file(Name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << Name.toStdString();
    };
    const QString shared = QDir::tempPath() + QStringLiteral("/qrp-shared-test.tmp");
    for (const QString &name : QStringList{own + QStringLiteral("qrp1.tmp"), own + QStringLiteral("qrpAB.tmp"),
                                           own + QStringLiteral("report.tmp"), own + QStringLiteral("qrp1.txt"), shared})
        touch(name);
    // The result is the number of files removed, here qrp1.tmp and qrpAB.tmp.
    EXPECT_EQ(Global::RemoveTempReportFiles(), 2);
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("qrp1.tmp")));
    for (const QString &name : QStringList{own + QStringLiteral("report.tmp"), own + QStringLiteral("qrp1.txt"), shared})
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    // The shared file has to outlive the clearing, so the test removes it by itself.
    QFile::remove(shared);
}

TEST(TempReportFiles, APlantedLinkOrAFolderOpenToOthersIsNeverUsed)
{
    // A temporary folder of the test's own, where the planted entries cannot disturb other runs.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // QDir::tempPath() follows TMPDIR on Unix, so changing the variable moves the whole test into
    // its own folder. The guard puts the old value back, or removes the variable if there was
    // none, even after a failed assertion.
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto restore = qScopeGuard([&] {
        if (saved.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    });
    // This is the name the program would choose first, built from the user's number. Each case
    // puts something unsuitable in its place.
    const QString fixed = QDir::tempPath() + QStringLiteral("/vek-") + QString::number(::geteuid());
    QTemporaryDir elsewhere;
    const struct {
        const char *name;
        std::function<void()> plant;
    } cases[] = {
        {"a link to another folder", [&] { ASSERT_TRUE(QFile::link(elsewhere.path(), fixed)); }},
        {"a folder others may write to",
         [&] {
             ASSERT_TRUE(QDir().mkpath(fixed));
             // Qt writes these permissions in hexadecimal, one digit each for owner, user, group
             // and others, so 0x7777 opens the folder to everyone.
             ASSERT_TRUE(QFile::setPermissions(fixed, QFile::Permissions(0x7777)));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first call removes a link itself and does nothing to a folder, which the second then
        // clears. In this order the folder that a link points to is not emptied.
        QFile::remove(fixed);
        QDir(fixed).removeRecursively();
        c.plant();
        const QString used = Global::ReportTempFolder();
        // The result ends with a separator, so one is added to the refused name; without it the
        // two would differ even if the folder had been used.
        EXPECT_NE(used, fixed + QLatin1Char('/'));
        // Both paths are resolved first, so a result that reaches the other folder by way of a
        // link is noticed too.
        EXPECT_FALSE(QFileInfo(used).canonicalFilePath().startsWith(QFileInfo(elsewhere.path()).canonicalFilePath()));
        // The replacement has to be as private as the usual folder. Here the right to enter it is
        // checked as well, not just reading and writing.
        EXPECT_EQ(QFile::permissions(used) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup |
                                              QFile::WriteGroup | QFile::ExeOther | QFile::ExeGroup),
                  QFile::Permissions());
    }
}

} // namespace

namespace {

TEST(ScriptedAnswers, DialogScriptsFillAndClickTheNamedWidgetsOfTheirDialogsInTurn)
{
    // A dialog like the program's: an edit, a list and OK, each with its object name.
    struct TDialog : QDialog {
        QLineEdit *Name = new QLineEdit(this);
        QListWidget *List = new QListWidget(this);
        QPushButton *OK = new QPushButton(QStringLiteral("OK"), this);
        explicit TDialog(const QString &ObjectName)
        {
            setObjectName(ObjectName);
            Name->setObjectName(QStringLiteral("edtChildName"));
            List->setObjectName(QStringLiteral("lbxNames"));
            List->addItems({QStringLiteral("Main Dataset"), QStringLiteral("Smith")});
            OK->setObjectName(QStringLiteral("btnOK"));
            connect(OK, &QPushButton::clicked, this, &QDialog::accept);
            // Laid out, so that each widget shows where the script clicks it.
            auto *layout = new QVBoxLayout(this);
            // The casts give the three pointers one common type, which a list in braces needs.
            for (QWidget *w : {static_cast<QWidget *>(Name), static_cast<QWidget *>(List), static_cast<QWidget *>(OK)})
                layout->addWidget(w);
        }
    };
    ScriptedAnswers::Install(QString());
    // Dialogs are separated by semicolons and steps by spaces. A step with = fills a widget or
    // picks an item, and a bare name clicks. frmSelect stands here twice, and its entries are used
    // one after the other, Smith first and then Jones.
    ScriptedAnswers::InstallDialogs(QStringLiteral("frmAdd: edtChildName=Smith btnOK; frmSelect: lbxNames=Smith "
                                                   "btnOK; frmSelect: lbxNames=Jones btnOK"));
    TDialog add(QStringLiteral("frmAdd"));
    EXPECT_EQ(add.exec(), int(QDialog::Accepted));
    EXPECT_EQ(add.Name->text(), QStringLiteral("Smith"));
    TDialog select(QStringLiteral("frmSelect"));
    // The list must have Smith chosen before OK is clicked, so the steps run in the order they are
    // written.
    EXPECT_EQ(select.exec(), int(QDialog::Accepted));
    EXPECT_EQ(select.List->currentItem()->text(), QStringLiteral("Smith"));
    // No such item: the dialog is closed unanswered rather than left waiting.
    TDialog again(QStringLiteral("frmSelect"));
    // The step that picks Jones fails, so the click on OK after it is not made and the dialog ends
    // as rejected. The transcript names the step and the reason.
    EXPECT_EQ(again.exec(), int(QDialog::Rejected));
    // A dialog the script does not name is cancelled, not left waiting for a user.
    TDialog other(QStringLiteral("frmOther"));
    // The line break in the title shows that the transcript keeps to one line per dialog: it is
    // written there as " / ".
    other.setWindowTitle(QStringLiteral("Other\nDialog"));
    EXPECT_EQ(other.exec(), int(QDialog::Rejected));
    const QStringList transcript = ScriptedAnswers::Transcript();
    ScriptedAnswers::Uninstall();
    EXPECT_EQ(transcript, QStringList({QStringLiteral("Dialog: frmAdd: edtChildName=Smith btnOK -> done"),
                                       QStringLiteral("Dialog: frmSelect: lbxNames=Smith btnOK -> done"),
                                       QStringLiteral("Dialog: frmSelect: lbxNames=Jones btnOK -> failed at "
                                                      "lbxNames=Jones: lbxNames shows no item Jones"),
                                       QStringLiteral("Dialog: frmOther | Other / Dialog -> closed")}));
}

TEST(ScriptedAnswers, StepsTypeEscapedTextTickCheckListsAndTriggerButtonMenus)
{
    // A dialog whose edit hears only the user's typing, a check list, and a button with a menu that sets up its item
    // as it opens.
    struct TDialog : QDialog {
        QLineEdit *Name = new QLineEdit(this);
        QListWidget *Checks = new QListWidget(this);
        QPushButton *Tools = new QPushButton(QStringLiteral("Tools"), this);
        QAction *Close = nullptr;
        QString Typed;
        TDialog()
        {
            setObjectName(QStringLiteral("frmSteps"));
            Name->setObjectName(QStringLiteral("edName"));
            // This signal comes when a user edits the text and not when setText() is called, so
            // Typed stays empty unless the script really types.
            connect(Name, &QLineEdit::textEdited, this, [this](const QString &Text) { Typed = Text; });
            Checks->setObjectName(QStringLiteral("lbChecks"));
            for (const QString &text : {QStringLiteral("One"), QStringLiteral("Two")}) {
                auto *item = new QListWidgetItem(text, Checks);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // One starts ticked and Two does not. The script turns both round, so neither
                // result can come from the starting state.
                item->setCheckState(text == QLatin1String("One") ? Qt::Checked : Qt::Unchecked);
            }
            Tools->setObjectName(QStringLiteral("Tools"));
            auto *menu = new QMenu(this);
            Close = menu->addAction(QStringLiteral("Close"));
            Close->setObjectName(QStringLiteral("CloseItem"));
            // The action now belongs to the dialog, although the menu still lists it.
            Close->setParent(this);
            Close->setEnabled(false);
            // The item is enabled as the menu opens. Triggering it without opening the menu would
            // do nothing, and the dialog would not be accepted.
            connect(menu, &QMenu::aboutToShow, this, [this] { Close->setEnabled(true); });
            connect(Close, &QAction::triggered, this, &QDialog::accept);
            Tools->setMenu(menu);
            auto *layout = new QVBoxLayout(this);
            for (QWidget *w : {static_cast<QWidget *>(Name), static_cast<QWidget *>(Checks), static_cast<QWidget *>(Tools)})
                layout->addWidget(w);
        }
    };
    ScriptedAnswers::Install(QString());
    // Spaces and semicolons divide the script, so inside a value they are written %20 and %3B, and
    // the percent sign itself is %25. Thus "c%252%20" becomes "c%2 ", decoded once and not twice.
    // The signs -= and += take a tick away and set one.
    ScriptedAnswers::InstallDialogs(
        QStringLiteral("frmSteps: edName=A%20b%3Bc%252%20\"'\u00dc lbChecks-=One lbChecks+=Two CloseItem"));
    TDialog dialog;
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Typed, QStringLiteral("A b;c%2 \"'\u00dc"));
    EXPECT_EQ(dialog.Checks->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.Checks->item(1)->checkState(), Qt::Checked);
    // The one entry has been used up, so nothing is left waiting for another dialog.
    EXPECT_FALSE(ScriptedAnswers::DialogsPending());
    ScriptedAnswers::Uninstall();
}

// Pages that each hold a button of one name: the step clicks the one of the page shown, as a person can only.
TEST(ScriptedAnswers, AStepReachesTheShownPagesControlOfANameThePagesShare)
{
    // Notes which page's button was clicked and closes on either, so the result tells the two
    // apart where exec() alone could not.
    struct TDialog : QDialog {
        QTabWidget *Pages = new QTabWidget(this);
        QString Clicked;
        TDialog()
        {
            setObjectName(QStringLiteral("frmPages"));
            for (const QString &page : {QStringLiteral("First"), QStringLiteral("Second")}) {
                auto *add = new QPushButton(QStringLiteral(">"));
                add->setObjectName(QStringLiteral("btAdd"));
                // The page name is captured by value, since the loop variable is gone by the time
                // the button is clicked.
                connect(add, &QPushButton::clicked, this, [this, page] {
                    Clicked = page;
                    accept();
                });
                Pages->addTab(add, page);
            }
            // Shows the second page, although the first page's button of that name was made
            // earlier. A search that took the first match without asking what is visible could
            // pick the wrong one.
            Pages->setCurrentIndex(1);
            (new QVBoxLayout(this))->addWidget(Pages);
        }
    };
    ScriptedAnswers::Install(QString());
    ScriptedAnswers::InstallDialogs(QStringLiteral("frmPages: btAdd"));
    TDialog dialog;
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Clicked, QStringLiteral("Second"));
    ScriptedAnswers::Uninstall();
}

TEST(ScriptedAnswers, QuestionsTakeTheScriptThenTheirDefaultAndEverythingIsWrittenDown)
{
    // A bare number answers the next question, and Other=2 answers those with the caption Other.
    // The numbers are the message results: 7 is No, 2 is Cancel and 6 is Yes.
    ScriptedAnswers::Install(QStringLiteral("7, Other=2, 2"));
    const auto ask = [] {
        return VekMessage::AskYesNoCancelYesDefault(QStringLiteral("Cap"), QStringLiteral("Head"),
                                                    QStringLiteral("Line 1\nLine 2"), 4, 2);
    };
    EXPECT_EQ(ask(), int(VekMessage::mrNo));
    // A plain message takes no answer from the script: the 2 is still there for the next question.
    // It is written down with the result 6.
    VekMessage::ShowMessageBox(QStringLiteral("Cap"), QStringLiteral("Note"), QStringLiteral("Done"), 5, 2);
    EXPECT_EQ(ask(), int(VekMessage::mrCancel));
    // Both bare answers are used up, so the question gets its own default, Yes.
    EXPECT_EQ(ask(), int(VekMessage::mrYes));
    // The answer given for a caption is not used up. It serves both times and overrides the
    // default of No.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(VekMessage::AskYesNoNoDefault(QStringLiteral("Other"), QString(), QString(), 4, 2),
                  int(VekMessage::mrCancel));
    // An error is written down as a line beginning with Trap, with the routine and the error's
    // text, and the test goes on without anyone having to close a window.
    Errors::ShowErrorTrap(std::make_exception_ptr(Exception(QStringLiteral("boom"))), QStringLiteral("Unit.Routine()"));
    const QStringList transcript = ScriptedAnswers::Transcript();
    ScriptedAnswers::Uninstall();
    // One line for each event, in the order they came. Line breaks in a text become " / ", and an
    // empty heading or text leaves its place between the bars empty.
    EXPECT_EQ(transcript, QStringList({QStringLiteral("Message: Cap | Head | Line 1 / Line 2 -> 7"),
                                       QStringLiteral("Message: Cap | Note | Done -> 6"),
                                       QStringLiteral("Message: Cap | Head | Line 1 / Line 2 -> 2"),
                                       QStringLiteral("Message: Cap | Head | Line 1 / Line 2 -> 6"),
                                       QStringLiteral("Message: Other |  |  -> 2"),
                                       QStringLiteral("Message: Other |  |  -> 2"),
                                       QStringLiteral("Trap: Unit.Routine() | boom")}));
}

} // namespace
