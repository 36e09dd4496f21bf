// The About box: what it shows, the scrolling team line, the links, the developer and administrator keys (the
// developer keys need an administrator on the maker's network), the developer panel's switches, and the season
// year turned into the financial year over a database made from schema/.

#include "tests/support/TestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/About.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/VekMessage.h"
#include "vek/db/WinNetUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace About;

namespace {

// Reset and Situation share this path, so the setting that one writes is the one the other blanks.
const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");

// With VEK_SHOT_DIR set the box is saved there as the user sees it.
void SaveShot(QWidget *Box, const char *Name)
{
    // Without the variable no picture is written. The folder has to exist already, as saving a
    // pixmap creates none.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        Box->grab().save(dir + QLatin1Char('/') + QLatin1String(Name));
}

// Drives the About box through the global state it reads: company switches, user flags, client
// features, version flags, the network functions and the registry hooks. Reset puts the switches
// and flags back before and after each test, and between the rows of some tables. Situation then
// sets the two things the developer keys depend on.
class AboutTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        // Reset writes the DeveloperDomain setting, so it comes after the settings store is in
        // use, and in TearDown before the store is released.
        Reset();
    }
    void TearDown() override
    {
        Reset();
        // The hooks hold lambdas that refer to a test's local variables, which are gone by now.
        Registry::Entry<About::TShellOpen>() = nullptr;
        Registry::Entry<About::TAboutBoxAnswer>() = nullptr;
        VekMessage::SetPresenter(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    static void Reset()
    {
        CompanySettings::ClearCompanySwitches();
        UserCaps::ResetUserFlags();
        ClientFeatures::OlvenmarAcceptance = false;
        ClientFeatures::ClientFlags() = ClientFeatures::TClientFlags();
        About::ClientAcceptance = false;
        Version::Flags().UseSA = false;
        WinNetUtils::SetNetSystem({});
        Global::SetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("DeveloperDomain"), QString());
    }
    // The machine in the maker's network (or not) and the user an administrator (or not).
    static void Situation(bool DeveloperNetwork, bool Admin)
    {
        Global::SetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("DeveloperDomain"),
                                  QStringLiteral("olvenmar.local"));
        // The domain setting is the same in both situations. Only the host name differs: it ends
        // in that domain or it doesn't.
        const QString host =
            DeveloperNetwork ? QStringLiteral("desk4.olvenmar.local") : QStringLiteral("desk4.farmnet.example");
        // The functions outlive this call, so they capture the name by value. Both return it, so
        // it doesn't matter which one is asked.
        WinNetUtils::SetNetSystem({[host] { return host; }, [host] { return host; }});
        UserCaps::SetUserIsAdmin(Admin);
    }
    static void Key(TAboutBox &Box, Qt::Key K, Qt::KeyboardModifiers M) { QTest::keyClick(&Box, K, M); }
};

TEST_F(AboutTest, DataModeNamesTheSharingAndForMultiClientTheMap)
{
    const struct {
        bool Shared, MultiClient, SharedMapping;
        const char *Text;
    } cases[] = {
        {true, false, true, "Shared"},
        {false, false, false, "Per User"},
        {true, true, true, "Shared, One map for all"},
        {false, true, false, "Per User, One map per client"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TAboutBox::DataModeText(c.Shared, c.MultiClient, c.SharedMapping), QString::fromLatin1(c.Text));
}

TEST_F(AboutTest, CompanyLineShowsTheFirstSwitchOnAndTheAdministratorOfQuvo)
{
    // Only the second row gets the administrator suffix. The fourth has an administrator too, but
    // another switch.
    const struct {
        CompanySettings::TCompanySwitch Switch;
        bool On, Admin;
        const char *Line; // nullptr: hidden
    } cases[] = {
        {CompanySettings::csQuvo, false, true, nullptr},
        {CompanySettings::csQuvo, true, true, "Company : Quvo - Administrator"},
        {CompanySettings::csQuvo, true, false, "Company : Quvo"},
        {CompanySettings::csPemberlo, true, true, "Company : Pemberlo"},
        {CompanySettings::csVantrelGroup, true, false, "Company : Vantrel Group"},
    };
    for (const auto &c : cases) {
        Reset();
        CompanySettings::SetCompanySwitch(c.Switch, c.On);
        UserCaps::SetUserIsAdmin(c.Admin);
        TAboutBox box;
        box.ShowCompany();
        SCOPED_TRACE(c.Line ? c.Line : "hidden");
        // The box is never shown, so isVisible would be false whatever ShowCompany did; isHidden
        // tells whether the label itself was hidden.
        EXPECT_EQ(box.lblCompany->isHidden(), c.Line == nullptr);
        if (c.Line) {
            EXPECT_EQ(box.lblCompany->text(), QString::fromLatin1(c.Line));
        }
    }
}

TEST_F(AboutTest, ShowingFillsTheBoxAndTheTeamLineScrollsRoundToItself)
{
    Version::Flags().UseMultiClient = true;
    Global::SetSharedMapMode(false);
    // Values are copied out of the box inside the hook for the checks after ShowAboutBox. If the
    // hook weren't called, the texts would stay empty and the checks would fail.
    QString release, build, copyright, mode, team;
    bool timerRunning = false;
    Registry::Entry<About::TAboutBoxAnswer>() = [&](TAboutBox *Box) {
        release = Box->lRel2->text();
        build = Box->lBuildDate2->text();
        copyright = Box->lblCopyright->text();
        mode = Box->lDataMode->text();
        timerRunning = Box->TimerDevelopers->isActive();
        const QString first = Box->laDevelopers->text();
        // Called directly, since the timer can't fire while the hook is running. Each step moves
        // the first character to the end: abc becomes bca, then cab, then abc again.
        Box->TimerDevelopersTimer();
        EXPECT_EQ(Box->laDevelopers->text(), first.mid(1) + first.left(1));
        // Starts from 1 because one step has been taken already; the steps then equal the length
        // of the text, a full turn.
        for (int i = 1; i < first.size(); ++i)
            Box->TimerDevelopersTimer();
        // A text that didn't come back round is replaced by a marker, which the later check for
        // blanks at both ends rejects.
        team = Box->laDevelopers->text() == first ? first : QStringLiteral("<changed>");
        SaveShot(Box, "about.png");
    };
    ShowAboutBox();
    // Reset leaves this flag alone, so the test turns it off itself.
    Version::Flags().UseMultiClient = false;
    EXPECT_EQ(release, QStringLiteral("7.2.9"));
    EXPECT_EQ(build, QStringLiteral("9/07/2012"));
    EXPECT_TRUE(copyright.endsWith(QString::number(QDate::currentDate().year()))) << copyright.toStdString();
    EXPECT_TRUE(mode.endsWith(QStringLiteral(", One map per client"))) << mode.toStdString();
    EXPECT_TRUE(timerRunning);
    EXPECT_TRUE(team.startsWith(QLatin1Char(' ')) && team.endsWith(QLatin1Char(' '))) << team.toStdString();
}

TEST_F(AboutTest, LinksOpenTheSiteAndANewMailAndConfigOpensTheTraceOnlyWhenItExists)
{
    QList<QUrl> opened;
    // Takes the place of the real opening, so the clicks only record their addresses and start no
    // browser or mail program.
    Registry::Entry<About::TShellOpen>() = [&](const QUrl &Url) { opened << Url; };
    TAboutBox box;
    QTest::mouseClick(box.lblWebLinkAddress, Qt::LeftButton);
    QTest::mouseClick(box.Image1, Qt::LeftButton);
    QTest::mouseClick(box.lblEmailLinkAddress, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(opened[2].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened[2].path(), box.lblEmailLinkAddress->text());

    opened.clear();
    // The trace is looked for in the test's own folder, and a file already there is removed so
    // that the first click finds none.
    dbUtil::SetDebugLogFolder(Dir());
    QFile::remove(dbUtil::DebugLogFileName());
    box.btShowConfigClick();
    EXPECT_TRUE(opened.isEmpty());
    QFile trace(dbUtil::DebugLogFileName());
    ASSERT_TRUE(trace.open(QIODevice::WriteOnly));
    trace.write("Start\r\n");
    trace.close();
    box.btShowConfigClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dbUtil::DebugLogFileName()));
    dbUtil::SetDebugLogFolder(QString());
}

TEST_F(AboutTest, DeveloperKeysNeedTheMakersNetworkAndAnAdministrator)
{
    const struct {
        bool Network, Admin, Allowed;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "network " << c.Network << " admin " << c.Admin);
        Reset();
        Situation(c.Network, c.Admin);
        int asked = 0;
        // The count shows whether the key got through, and the answer No declines the conversion.
        VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
            ++asked;
            EXPECT_EQ(R.Text, QStringLiteral("\nChange seasons to finacial years?"));
            return int(VekMessage::mrNo);
        });
        TAboutBox box;
        // A child is visible only when its window is, so the box must really be shown for the
        // panel checks.
        box.show();
        const int firstHeight = box.height();
        Key(box, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(box.paNonReleaseSettings->isVisible(), c.Allowed);
        if (c.Allowed) {
            EXPECT_GT(box.height(), firstHeight);
            SaveShot(&box, "about-developer.png");
        }
        Key(box, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(box.paNonReleaseSettings->isVisible());
        EXPECT_EQ(box.height(), firstHeight);
        // The panel is closed by now, so this key is shown to work without it.
        Key(box, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(asked, c.Allowed ? 1 : 0);
        // The presenter refers to asked, which ends with this pass of the loop.
        VekMessage::SetPresenter(nullptr);
    }
}

TEST_F(AboutTest, AdministratorDigitKeysToggleOrbanvaleAndProjectsAfterClearingTheOtherSwitches)
{
    using namespace CompanySettings;
    // The administrator flag is set without Situation, so these keys are shown not to need the
    // maker's network.
    UserCaps::SetUserIsAdmin(true);
    SetCompanySwitch(csPemberlo, true);
    SetCompanySwitch(csQuvo, true);
    TAboutBox box;
    // Two switches are on beforehand, and the key has to clear them as well as turn on its own.
    Key(box, Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(IsOrbanvale());
    EXPECT_FALSE(IsPemberlo());
    EXPECT_FALSE(IsQuvo());
    EXPECT_FALSE(UseProjects());
    EXPECT_EQ(box.lblCompany->text(), QStringLiteral("Company : Orbanvale"));
    Key(box, Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(UseProjects());
    EXPECT_FALSE(IsOrbanvale());
    // The second press finds projects on and turns it off, so the key is a toggle.
    Key(box, Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(UseProjects());
    // On and off again, which leaves the whole list below off. The check with an ordinary user
    // further down therefore starts from off.
    Key(box, Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    Key(box, Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    for (TCompanySwitch s : {csQuvo, csOrbanvale, csQexaril, csPemberlo, csWendmoor, csVantrelGroup, csTolvane})
        EXPECT_FALSE(CompanySwitch(s)) << s;
    // Keys 1, 2, 3 and 5 change nothing; Ctrl+1 alone shows the Config button.
    Key(box, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(UseProjects());
    EXPECT_TRUE(box.btShowConfig->isHidden());
    Key(box, Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(box.btShowConfig->isHidden());

    // Not for other users.
    UserCaps::SetUserIsAdmin(false);
    // A second box is needed because the first already shows its Config button.
    TAboutBox other;
    Key(other, Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    Key(other, Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(IsOrbanvale());
    EXPECT_TRUE(other.btShowConfig->isHidden());
}

TEST_F(AboutTest, DeveloperPanelShowsAndAppliesTheSwitches)
{
    using namespace CompanySettings;
    Situation(true, true);
    // One company switch, one acceptance and one version flag are on and their neighbours off, so
    // a box tied to the wrong setting shows up.
    SetCompanySwitch(csWendmoor, true);
    ClientFeatures::OlvenmarAcceptance = true;
    Version::Flags().UseSA = true;
    TAboutBox box;
    box.LoadNonReleaseSettings();
    EXPECT_TRUE(box.cbWendmoor->isChecked());
    EXPECT_FALSE(box.cbQuvo->isChecked());
    EXPECT_TRUE(box.cbOlvenmarAcceptance->isChecked());
    EXPECT_FALSE(box.cbClientAcceptance->isChecked());
    // This box stands for UseSA in the version flags, despite the different name.
    EXPECT_TRUE(box.cbIAR->isChecked());
    EXPECT_FALSE(box.cbHorticulture->isChecked());
    // Situation made the user an administrator, and the group shows that as button 0.
    EXPECT_EQ(box.rgUserType->checkedId(), 0);

    // Six boxes are turned to the opposite of what was loaded, so an apply that did nothing would
    // fail every check after the click.
    box.cbWendmoor->setChecked(false);
    box.cbPemberlo->setChecked(true);
    box.cbOlvenmarAcceptance->setChecked(false);
    box.cbClientAcceptance->setChecked(true);
    box.cbIAR->setChecked(false);
    box.cbHorticulture->setChecked(true);
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(IsPemberlo());
    EXPECT_FALSE(IsWendmoor());
    EXPECT_FALSE(ClientFeatures::OlvenmarAcceptance);
    EXPECT_TRUE(About::ClientAcceptance);
    EXPECT_FALSE(Version::Flags().UseSA);
    EXPECT_TRUE(ClientFeatures::ClientFlags().UseHorticulture);
}

TEST_F(AboutTest, SeasonsBecomeFinancialYearsInDatedTablesOnly)
{
    // The inserts below change a table list that is cached. The caches are cleared again at the
    // end so that later tests don't see these two names.
    dbUtil::ClearTableListCaches();
    for (const char *name : {"ChemRecs", "Farms"})
        dbUtil::ExecQueriesSQL(
            QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(name)));
    // The year turns between 1 and 2 July: 1 July 2011 keeps 2011, 2 July 2011 gives 2012, and 30
    // June 2012 is still 2012. The literals are month first.
    const struct {
        int JobNo;
        const char *Date, *Year;
    } cases[] = {
        {1, "7/1/2011", "2011"}, {2, "7/2/2011", "2012"},  {3, "12/31/2011", "2012"},
        {4, "1/1/2012", "2012"}, {5, "6/30/2012", "2012"},
    };
    // The starting year 1999 is none of the expected ones, so a row the conversion missed is
    // found.
    for (const auto &c : cases)
        Exec(QStringLiteral("INSERT INTO ChemRecs (JobNo, TheDate, [Year]) VALUES (%1, #%2#, '1999')")
                 .arg(c.JobNo)
                 .arg(QLatin1String(c.Date)));
    // Farms is in the table list too, but its row is inserted without a date and must come through
    // unchanged.
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (5, 1, 'Home')"));
    ChangeSeasonsToFinancialYear();
    for (const auto &c : cases)
        EXPECT_EQ(Scalar(QStringLiteral("SELECT [Year] FROM ChemRecs WHERE JobNo = %1").arg(c.JobNo)),
                  QString::fromLatin1(c.Year))
            << c.Date;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 5")), QStringLiteral("Home"));
    dbUtil::ClearTableListCaches();
}

} // namespace
