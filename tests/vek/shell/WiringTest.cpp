// The program's wiring as a whole: StartupServices::Connect() fills every registry entry that the program's code
// uses and connects every screen that it opens by name, except those listed here, each with the reason or the
// issue that fills it. The lists hold only what is empty now: an item that becomes filled must leave its list.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/StartupServices.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/Browse.h"
#include "vek/reports/ReportServices.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/shell/EmailSending.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/FormTerminology.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ShellHooks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <span>

namespace {

struct TLeftEmpty {
    const char *Name; // an entry type, "Type::Member", or a screen's creator name
    const char *Why;
};

// Entries the program leaves empty by design: answers a test gives in the user's place, failure injections, and
// seams whose empty default is the program's own behaviour.
const TLeftEmpty kByDesign[] = {
    {"About::TAboutBoxAnswer", "a test's answer in the user's place"},
    {"About::TShellOpen", "a test's answer; the program opens through the desktop"},
    {"AreaPanel::TAskTextHook", "empty: the standard input dialog"},
    {"ClientData::THorticultureFlag", "empty: the client's own setting, which the main window's flag is read from"},
    {"ClientScreenSwitch::TSwitcher", "empty: the real switch"},
    {"ConsumableDialogs::TOptionsSource", "empty: the program's settings"},
    {"CropCodeReAssignment::TProcessStageHook", "a test's failure injection"},
    {"IntegrityChecks::TClientRenumberStep", "a test's failure injection"},
    {"DataCollectionForms::TPreview", "empty: the print preview"},
    {"DataMaintenance::TClientRevalidation", "empty: the client switch with the data updates"},
    {"DataCollectionForms::TPrintDevice", "empty: the default printer"},
    {"DatabaseMaintenance::TCompactor", "empty: dbUtil::CompactDB"},
    {"DemoData::TRefreshAfterSwitch", "empty: the main window's own refresh"},
    {"EmailSending::TContactPicker", "empty: the contacts search"},
    {"EmailSending::TSendEmailAnswer", "a test's answer in the user's place"},
    {"EmailSettings::TConnectionAnswer", "a test's answer in the user's place"},
    {"EmailSettings::TFolderPicker", "a test's answer; empty: the folder dialog"},
    {"FPYStatsCosts::TAppendRaceHook", "a test's second writer"},
    {"FertBlend::TStoreBlendProbe", "a test's failure injection"},
    {"GPDiary::TWritePermission", "empty: the permission tree"},
    {"Global::TPrintDevice", "empty: the default printer"},
    {"Global::TScreenSize", "empty: the primary screen"},
    {"ImportListMatch::TShowHook", "a test's hand on the dialog"},
    {"ImportLog::TPrintDevice", "empty: the default printer"},
    {"Initialise::TClock", "empty: the real clock"},
    {"Initialise::TStartupServices::SwitchToDefaultClientForUser",
     "enterprise mode only, which needs a database server"},
    {"LADiary::TDiaryRefresh", "installed by the livestock diary while it is open"},
    {"LSEditRecs::TSelectedDiaryDate", "installed by the livestock diary while it is open"},
    {"LSRecDelete::TStepHook", "a test's failure injection"},
    {"LSStockNumbers::TRebuilder", "empty: the stock numbers' own rebuild"},
    {"Mixes::TAskTextHook", "empty: the standard input dialog"},
    {"MultiClient::TMapTemplateChooser", "a test's answer; empty: the mapping chooser"},
    {"PB_Globals::TWriteHook", "a test's failure injection"},
    {"PadCopy::TChooseAreasHook", "empty: the area page's dialog"},
    {"PadGlobals::TCopyActivityRecordsHook", "a test's failure injection"},
    {"PadView::TDiaryServices::ViewJob", "empty: the diary's View opens the job details sheet itself"},
    {"PdkSetup::TRecordPassHook", "a test's failure injection"},
    {"PerennialRows::TRenumberHook", "a test's failure injection"},
    {"PickBrowse::TModalRunner", "empty: the modal loop"},
    {"Rainfall::TWriteProbe", "a test's failure injection"},
    {"RecmdExchange::TStatementHook", "a test's failure injection"},
    {"RecordRepairs::TDiaryRebuild", "empty: LADiary::RebuildLADiary"},
    {"Reminders::TGridPrinter", "empty: the printer"},
    {"ScafoldConfigCommands::TCorbelinkFactory", "empty: the stand-in bridge (the outside module cannot be reached)"},
    {"ScafoldConfigCommands::TPrecisionMapHooks::EnsureContouredZones",
     "the precision data processor needs the maker's outside module"},
    {"ScafoldConfigCommands::TPrecisionMapHooks::LoadLayerGroup",
     "the precision data processor needs the maker's outside module"},
    {"ScafoldServices::TServices::CalculatorProgram", "empty: the first calculator program found on the system"},
    {"SelectFolderDlg::TFolderBrowser", "a test's answer; empty: the file dialog"},
    {"ShowTipForm::TTipAnswer", "a test's answer in the user's place"},
    {"TMapAreaConfigForm::TColourPicker", "a test's answer; empty: the colour dialog"},
    {"Version::TConfigSaver", "empty: the file writer"},
    {"WinNetUtils::TEffectiveUserId", "empty: the running account's"},
    {"dbUtil::TClock", "empty: the system clock"},
    {"dbUtil::TProgressEvent", "installed by the start-up while the schemas are applied"},
    {"dbUtil::TSleeper", "empty: the real pause"},
    {"fmCropNames::TStepHook", "a test's failure injection"},
    {"ovRepPreview::TOpenDialog", "empty: the file dialog"},
    {"ovRepPreview::TSaveDialog", "empty: the file dialog"},
    {"ovRepPreview::TShiftState", "empty: the keyboard's state"},
    {"unDBDelete::TMapTablesModule", "the program makes no map tables module"},
};

// Entries and screens that later work fills (issue numbers); none now.
const std::span<const TLeftEmpty> kFilledLater;

QStringList EmptyNow()
{
    QStringList empty;
    for (const Registry::TEntryState &state : Registry::EntryStates())
        for (const std::string &member : state.EmptyHooks)
            empty << QString::fromStdString(member.empty() ? state.Type : state.Type + "::" + member);
    const QStringList connected = ScafoldCommands::RegisteredScreens();
    for (const QString &creator : ScafoldCommands::OpenedScreens())
        if (!connected.contains(creator))
            empty << creator;
    return empty;
}

class WiringTest : public testing::Test {
protected:
    void TearDown() override
    {
        Registry::Reset();
        ScafoldCommands::ResetScreens();
    }
};

} // namespace

// What main() links beside the wiring, so that this test sees the code the program holds.
[[maybe_unused]] static const void *const kProgramParts[] = {
    reinterpret_cast<const void *>(&Initialise::Init),
    reinterpret_cast<const void *>(&ScriptedAnswers::InstallFromEnvironment),
    reinterpret_cast<const void *>(&ShellHooks::InstallShellHooks),
    reinterpret_cast<const void *>(&FormTerminology::InstallFormTerminologyHook),
    &TScafoldForm::staticMetaObject,
};

TEST_F(WiringTest, ConnectFillsEveryEntryAndScreenTheCodeUsesButThoseListed)
{
    Registry::Reset();
    ScafoldCommands::ResetScreens();
    StartupServices::Connect();
    const QStringList empty = EmptyNow();
    QSet<QString> listed;
    for (const std::span<const TLeftEmpty> list :
         {std::span<const TLeftEmpty>(kByDesign), kFilledLater})
        for (const TLeftEmpty &item : list)
            listed.insert(QString::fromLatin1(item.Name));
    // A listed name the registry does not see at all is code this program does not hold (a library's object file
    // links only when something refers to it, or to a file compiled in one unit with it): neither empty nor filled.
    QSet<QString> seen;
    for (const Registry::TEntryState &state : Registry::EntryStates())
        seen.insert(QString::fromStdString(state.Type));
    for (const QString &creator : ScafoldCommands::OpenedScreens())
        seen.insert(creator);
    const auto isSeen = [&seen](const QString &name) {
        if (seen.contains(name))
            return true;
        const qsizetype member = name.lastIndexOf(QStringLiteral("::"));
        return member > 0 && seen.contains(name.left(member));
    };
    QStringList unlisted, filled;
    for (const QString &name : empty)
        if (!listed.contains(name))
            unlisted << name;
    for (const QString &name : listed)
        if (!empty.contains(name) && isSeen(name))
            filled << name;
    filled.sort();
    EXPECT_TRUE(unlisted.isEmpty()) << "left empty by the wiring (" << unlisted.size() << "):\n  "
                                    << unlisted.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(filled.isEmpty()) << "filled now, take off the lists:\n  "
                                  << filled.join(QStringLiteral("\n  ")).toStdString();
}

// The lists above mean something only while the registry sees the program's code: entry types and screen names
// from all over it, also those no test has touched.
TEST_F(WiringTest, TheRegistrySeesTheEntriesAndScreensOfTheWholeProgram)
{
    std::vector<std::string> types;
    for (const Registry::TEntryState &state : Registry::EntryStates())
        types.push_back(state.Type);
    for (const char *type : {"PadView::TDiaryServices", "MailSender::TEmailSender", "EntryPanels::TOpenScreen",
                             "FarmFilterServices::TFarmFilter"})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    const QStringList opened = ScafoldCommands::OpenedScreens();
    for (const char *creator :
         {"ShowDiaryJobDetails", "ShowBackDater", "ShowRainGaugeAddDialog", "ShowPlannedConsumablesReports"})
        EXPECT_TRUE(opened.contains(QString::fromLatin1(creator))) << creator;
}

namespace {

class ReportWiringTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
    }
    void TearDown() override
    {
        Registry::Reset();
        ScafoldCommands::ResetScreens();
        TVekDataFixture::TearDown();
    }
    TScriptedShell Shell;
};

} // namespace

// The report preview's E-mail reaches the shell's mail dialog through the program's wiring, not the note that mail
// is not set up.
TEST_F(ReportWiringTest, TheReportsMailGoesThroughTheShellsMailDialog)
{
    StartupServices::Connect();
    QString subject, to;
    Registry::Entry<EmailSending::TSendEmailAnswer>() = [&](TfrmSendEmail *Dialog) {
        subject = Dialog->edSubject->text();
        to = Dialog->edTo->text();
        Dialog->accept();
    };
    QString recipient = QStringLiteral("office@example.org");
    EXPECT_TRUE(ReportServices::SendEmailWithAttachments({QStringLiteral("/tmp/Report.pdf")},
                                                         QStringLiteral("VEK_Report"), true, false, recipient));
    EXPECT_EQ(subject, QStringLiteral("VEK_Report"));
    EXPECT_EQ(to, QStringLiteral("office@example.org"));
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();

    Registry::Reset();
    EXPECT_FALSE(ReportServices::SendEmailWithAttachments({}, QString(), true, false, recipient));
    ASSERT_EQ(Shell.Messages.size(), 1) << "without the wiring only the note";
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("E-mail is not set up on this system; the report was not sent."));
}

// A cotton crop added to the client shows the main window's cotton ginning items once the farm filter is refreshed
// (as the crop setup and a client switch do); the activities a client disables are read again on a switch.
TEST_F(ReportWiringTest, TheCottonItemsFollowTheCropsAndTheSwitchRereadsTheDisabledActivities)
{
    StartupServices::Connect();
    const auto reset = qScopeGuard([] {
        dBLists::CottonCrops = false;
        ListRefresh::ClearDisabledActivities();
    });
    TScafoldForm form(nullptr, false);
    form.SetProgramOptions(false);
    QAction *ginning = form.Item(QStringLiteral("CottonRecords1"));
    EXPECT_FALSE(ginning->isVisible());
    Exec(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 901, 'Sicot 74', "
                        "'COTTON')"));
    FarmFilter::RefreshFarmFilter();
    EXPECT_TRUE(ginning->isVisible());
    EXPECT_TRUE(ginning->isEnabled());
    EXPECT_TRUE(form.Item(QStringLiteral("CottonGinningReports1"))->isVisible());
    Exec(QStringLiteral("DELETE FROM CropNames WHERE CropID = 901"));
    FarmFilter::RefreshFarmFilter();
    EXPECT_FALSE(ginning->isVisible());

    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Disabled) VALUES (3, -1)"));
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Disabled) VALUES (7, 0)"));
    ListRefresh::SetActivityEnabled(7, false);
    ASSERT_TRUE(Registry::Entry<MultiClient::TSwitchServices>().RefreshActiveActivities);
    Registry::Entry<MultiClient::TSwitchServices>().RefreshActiveActivities();
    EXPECT_FALSE(ListRefresh::IsActivityEnabled(3));
    EXPECT_TRUE(ListRefresh::IsActivityEnabled(7));
}

// The data-table picker and the browse columns speak the user's words through the program's wiring: the paddock
// word, the terminology of captions and the machinery operations' own names.
TEST_F(ReportWiringTest, TheBrowseModulesTakeTheUsersWordsFromTheirOwners)
{
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Station"), QStringLiteral("Block"), QStringLiteral("Stations"), QStringLiteral("Blocks")});
    const auto pickerTexts = [] {
        TPickBrowseForm form;
        form.FillEntries();
        QStringList texts;
        for (int i = 0; i < form.TableList()->count(); ++i)
            texts << form.TableList()->item(i)->text();
        return texts.join(QLatin1Char('\n'));
    };
    const QString plain = pickerTexts();
    EXPECT_TRUE(plain.contains(QStringLiteral("Chemical Applications by Paddocks"))) << qPrintable(plain);
    EXPECT_EQ(BrowseSupport::GetMachOpDescription(8, QStringLiteral("Spray")), QStringLiteral("Spray"));

    StartupServices::Connect();
    const QString wired = pickerTexts();
    EXPECT_TRUE(wired.contains(QStringLiteral("Chemical Applications by Blocks"))) << qPrintable(wired);
    EXPECT_TRUE(wired.contains(QStringLiteral("Block  - Season Total Cost Summary"))) << qPrintable(wired);
    EXPECT_FALSE(wired.contains(QStringLiteral("Paddock"))) << qPrintable(wired);
    EXPECT_EQ(BrowseSupport::GetMachOpDescription(8, QStringLiteral("Spray")), QStringLiteral("Chemical Application"));
    EXPECT_EQ(BrowseSupport::GetMachOpDescription(40, QStringLiteral("Spray")), QStringLiteral("Spray"));
}
