// Commands of the main window chosen as a person chooses them, each checked for what it shows and what it stores.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kDemoData = QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");

// The first start on a fresh home: the data folder made from the templates.
bool FirstStart(const QString &Home)
{
    const TRun first =
        RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")});
    EXPECT_TRUE(first.Finished && first.ExitCode == 0) << Transcript(first);
    return first.Finished && first.ExitCode == 0;
}

void Prepare(const QString &File, const QStringList &Statements)
{
    for (const QString &sql : Statements)
        ASSERT_EQ(Rows(File, sql, true), QStringList()) << sql.toStdString();
}

// Both rebuilds show their progress window while they run and say "Process Complete" at their end; the crop
// totals and the livestock unit costs are stored recomputed.
TEST(CommandsJourney, TheRebuildsShowTheirProgressAndSayWhenTheyAreComplete)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    const QStringList chemicals = Rows(demo, QStringLiteral("SELECT ChemCost FROM CropStats WHERE AutoID = 2"));
    ASSERT_EQ(chemicals.size(), 1);
    ASSERT_NE(chemicals.first(), QStringLiteral("999.0"));
    // A crop total gone stale, and a livestock record whose unit cost makes far more than its stored total (10 head
    // at 9 with 10 labour against 40: the unit cost is 3).
    ASSERT_NO_FATAL_FAILURE(Prepare(
        demo,
        {QStringLiteral("UPDATE CropStats SET ChemCost = 999 WHERE AutoID = 2"),
         QStringLiteral("INSERT INTO LS_MobRecs (AutoRecID, ClientID, ConID, UnitID, RateHd, Tally, Cost, Labour, "
                        "TtlCst, TheDate, [Group]) VALUES (99001, 2, 101, 1, 1, 10, 9, 10, 40, 46300, 'Ewes')")}));

    const TRun run =
        RunProgram(home.path(), QStringLiteral("Backup Data=7,Update Financials=6,Livestock Activities=6"),
                   {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                     QStringLiteral("DemoSwitch,UpdatePaddockandCropFinancials1,UpdateLivestockActivitiesCosts1")},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("CalcTotalsForm:;CalcTotalsForm:")}});
    ASSERT_TRUE(ScriptedRunDone(run, 2)) << Transcript(run);
    const QStringList messages = Matching(run.Lines, QStringLiteral("Message: "));
    const auto after = [&](const QString &Question) {
        const qsizetype at = messages.indexOf(Question);
        return at >= 0 && at + 1 < messages.size() ? messages[at + 1] : QString();
    };
    EXPECT_EQ(after(QStringLiteral(
                  "Message: Update Financials | Confirmation | VEK will now validate your data files ... /  / All "
                  "income/expenditure for all Crops and paddocks, for all seasons will be calculated, and indexed for "
                  "faster access. /  / Do you wish to proceed? -> 6")),
              QStringLiteral("Message: Update Financials | Please Note | Process Complete -> 6"))
        << Transcript(run);
    EXPECT_EQ(
        after(QStringLiteral("Message: Livestock Activities | Confirmation | This process will recalculate the "
                             "\"costs\" field for all your Livestock records. /  / Do you wish to proceed? -> 6")),
        QStringLiteral("Message: Livestock Activities | Please Note | Process Complete -> 6"))
        << Transcript(run);
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT ChemCost FROM CropStats WHERE AutoID = 2")), chemicals);
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Cost FROM LS_MobRecs WHERE AutoRecID = 99001")),
              QStringList{QStringLiteral("3.0")});
}

// Answered No, neither rebuild runs nor says it is complete.
TEST(CommandsJourney, ARebuildAnsweredNoSaysNothingMore)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const TRun run =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Livestock Activities=7"),
                   {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                     QStringLiteral("DemoSwitch,UpdatePaddockandCropFinancials1,UpdateLivestockActivitiesCosts1")}});
    ASSERT_TRUE(ScriptedRunDone(run, 0)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("Process Complete")),
              QStringList())
        << Transcript(run);
}

} // namespace

namespace {

// Outside the maker's acceptance-test mode the date shift, from its menu and from its keys, asks nothing and moves
// no date, as the README's list of what the system does not do says.
TEST(CommandsJourney, TheDemoDateShiftOutsideTheAcceptanceModeMovesNothingAsTheReadmeSays)
{
    QFile readme(TestSupport::SourcePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Utilities > Database Maintenance > \"Set Demo Dates Up by One Year\" (Ctrl+Shift+F4) moves the open dataset's "
        "dates a year on only in the maker's acceptance-test mode")));
    EXPECT_TRUE(text.contains(QStringLiteral("elsewhere the command asks nothing, shows nothing and moves no date.")));

    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    const QString dates = QStringLiteral("SELECT (SELECT Sum(TheDate) FROM LS_Moves), (SELECT Sum(TheDate) FROM "
                                         "ChemRecs), (SELECT Sum(TheDate) FROM SA_WeightRecs), (SELECT Max([Year]) "
                                         "FROM CropStats)");
    const QStringList before = Rows(demo, dates);
    ASSERT_EQ(before.size(), 1);
    const TRun run =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                     QStringLiteral("DemoSwitch,SetDemoDates1,@ScafoldForm: {Ctrl+Shift+F4}")}});
    ASSERT_TRUE(ScriptedRunDone(run, 0)) << Transcript(run);
    QStringList after;
    bool started = false;
    for (const QString &line : run.Lines) {
        started = started || line.startsWith(QStringLiteral("Command: DemoSwitch "));
        if (started && (line.startsWith(QStringLiteral("Message: ")) || line.startsWith(QStringLiteral("Shown: "))))
            after << line;
    }
    EXPECT_EQ(after,
              QStringList{QStringLiteral("Message: Backup Data | Confirmation |  / Would you like to backup your "
                                         "data now? -> 7")})
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")),
              QStringList{QStringLiteral("Window: ScafoldForm: {Ctrl+Shift+F4} -> done")});
    EXPECT_EQ(Rows(demo, dates), before);
}

} // namespace

namespace {

// The items a run's "@list" offers under Database Maintenance, after the command Command (the first list: empty).
QStringList MaintenanceItems(const QStringList &Lines, int List)
{
    QStringList items;
    int at = -1;
    bool inList = false;
    for (const QString &line : Lines) {
        const bool item = line.startsWith(QStringLiteral("Item: "));
        if (item && !inList)
            ++at;
        inList = item;
        if (item && at == List && line.contains(QStringLiteral(" | Database Maintenance > ")))
            items << line.section(QStringLiteral(" | "), 1, 1);
    }
    return items;
}

// "Enable Fixup Menu" is ticked while the fix-up items are on, and its note says which items it showed and which it
// hid; chosen again it is unticked and every item it hid is back.
TEST(CommandsJourney, EnableFixupMenuShowsWhichWayItSwitched)
{
    QTemporaryDir home;
    const TRun run = ScriptedJourney(
        home.path(),
        QStringLiteral(
            "DemoSwitch,@list,@ScafoldForm: EnableFixupMenu1?=[%20]%20Enable%20Fixup%20Menu,EnableFixupMenu1,@list,"
            "@ScafoldForm: EnableFixupMenu1?=[x]%20Enable%20Fixup%20Menu,EnableFixupMenu1,@list,@ScafoldForm: "
            "EnableFixupMenu1?=[%20]%20Enable%20Fixup%20Menu"),
        QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(run, 0)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")).filter(QStringLiteral(" -> done")).size(), 3)
        << Transcript(run);
    const QStringList before = MaintenanceItems(run.Lines, 0), on = MaintenanceItems(run.Lines, 1),
                      off = MaintenanceItems(run.Lines, 2);
    ASSERT_TRUE(before.contains(QStringLiteral("DataMaintenance2"))) << Transcript(run);
    EXPECT_EQ(off, before);
    const QStringList fixes = {
        "FixP2PCropDups1",     "FixP2PLSDups1", "FixInvalidCropCodes1", "FixLabourCosts1", "FixLivestockLegacyRecords1",
        "LivestockTraceUtil1", "RecreateURIs1"};
    for (const QString &fix : fixes) {
        EXPECT_FALSE(before.contains(fix)) << fix.toStdString();
        EXPECT_TRUE(on.contains(fix)) << fix.toStdString();
    }
    // Only the items its note names as hidden are gone while it is on.
    QStringList gone;
    for (const QString &item : before)
        if (!on.contains(item))
            gone << item;
    EXPECT_EQ(gone, (QStringList{QStringLiteral("DataFixesAndUpdates1"), QStringLiteral("DataMaintenance2")}));
    const QStringList notes = Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("fix-up items"));
    ASSERT_EQ(notes.size(), 2) << Transcript(run);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("\"DataFixesAndUpdates\" and \"Dataset Maintenance\" are hidden")))
        << notes[0].toStdString();
    EXPECT_TRUE(notes[1].contains(QStringLiteral("The fix-up items are off: Database Maintenance shows "
                                                 "\"DataFixesAndUpdates\" and \"Dataset Maintenance\" again.")))
        << notes[1].toStdString();
}

} // namespace

namespace {

// The staff hours screen names the day its grid shows: today while no day has records (the day a new record is
// given), and the record's day once one is stored.
TEST(CommandsJourney, StaffHoursRecordsShowTheirDayBetweenTheDayButtons)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    ASSERT_NO_FATAL_FAILURE(Prepare(demo, {QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, "
                                                          "ClientID) VALUES (9002, 'Kim Lee', -1, -1, 2)")}));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {DemoSeasonDay(),
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,ToggleStaffHoursRecording1,StaffRecords1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("StaffHoursMain: lbDate?=Thu%20%2031%20%20Dec%20%202026 btAddSingle grdHours[0,0]=Kim%20Lee "
                         "grdHours[1,0]=07:00 btFirst lbDate?=Thu%20%2031%20%20Dec%20%202026")}});
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT LabrID, TheDate, CAST(round(DayStartTime * 1440) AS INTEGER) FROM "
                                        "LabrHours")),
              QStringList{QStringLiteral("9002|%1|420").arg(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 31)))})
        << Transcript(run);
}

} // namespace

namespace {

// The map's image manager is its "Images" pane: Tools > Image Manager (Ctrl+I) shows and hides it, ticked while it
// is shown; Precision Maps > "Image Manager..." opens the same pane and leaves it open when it is already.
TEST(CommandsJourney, BothImageManagerCommandsOpenTheMapsImagesPane)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    ASSERT_NO_FATAL_FAILURE(
        Prepare(home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb"),
                {QStringLiteral("INSERT INTO Images (ImageID, ClientID, Description, ImagePath, Generated) "
                                "VALUES (9001, NULL, 'Aerial 2026', '/nowhere/aerial.tif', 0)")}));
    const QString unticked = QStringLiteral("@FarmMapPanel: ShowImageManager?=[%20]%20Image%20Manager"),
                  ticked = QStringLiteral("@FarmMapPanel: ShowImageManager?=[x]%20Image%20Manager");
    const QStringList commands = {QStringLiteral("DisplayFarmMap1"),
                                  unticked,
                                  QStringLiteral("ImageManager1"),
                                  ticked,
                                  QStringLiteral("@FarmMapPanel: Images=Aerial%202026"),
                                  QStringLiteral("ImageManager1"),
                                  ticked,
                                  QStringLiteral("@FarmMapPanel: {Ctrl+I}"),
                                  unticked,
                                  QStringLiteral("@FarmMapPanel: {Ctrl+I}"),
                                  ticked,
                                  QStringLiteral("@FarmMapPanel: Images=Aerial%202026")};
    const TRun run = ScriptedJourney(home.path(), commands.join(u','), QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(run, 0)) << Transcript(run);
    const QStringList steps = Matching(run.Lines, QStringLiteral("Window: "));
    ASSERT_EQ(steps.size(), 9) << Transcript(run);
    for (const QString &step : steps)
        EXPECT_TRUE(step.endsWith(QStringLiteral(" -> done"))) << step.toStdString();
    // The image in the store is listed, so no note says the map has none.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("no images")), QStringList())
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Shown: window")), QStringList()) << Transcript(run);
}

} // namespace

namespace {

// Esc closes the farm map's tool windows as it closes every dialog: the drawing tools palette and the checkpoints
// window, each opened from the map's Tools menu, go with Esc, and each opens again from its menu.
TEST(CommandsJourney, EscClosesTheMapsDrawingToolsAndCheckpoints)
{
    QTemporaryDir home;
    const TRun run =
        ScriptedJourney(home.path(),
                        QStringLiteral("DisplayFarmMap1,@FarmMapPanel: DrawingTools,@MapDrawBarForm: {Esc},"
                                       "@FarmMapPanel: Checkpoints,@MapCheckpointsForm: {Esc},"
                                       "@FarmMapPanel: DrawingTools,@MapDrawBarForm: laHint?="),
                        QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(run, 0)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")).filter(QStringLiteral(" -> done")).size(), 6)
        << Transcript(run);
    QStringList closed;
    for (const QString &line : run.Lines)
        if (line.startsWith(QStringLiteral("Closed: ")) || line.startsWith(QStringLiteral("Window: ")))
            closed << line;
    EXPECT_EQ(closed, (QStringList{QStringLiteral("Window: FarmMapPanel: DrawingTools -> done"),
                                   QStringLiteral("Window: MapDrawBarForm: {Esc} -> done"),
                                   QStringLiteral("Closed: window MapDrawBarForm"),
                                   QStringLiteral("Window: FarmMapPanel: Checkpoints -> done"),
                                   QStringLiteral("Window: MapCheckpointsForm: {Esc} -> done"),
                                   QStringLiteral("Closed: window MapCheckpointsForm"),
                                   QStringLiteral("Window: FarmMapPanel: DrawingTools -> done"),
                                   QStringLiteral("Window: MapDrawBarForm: laHint?= -> done")}))
        << Transcript(run);
}

} // namespace

namespace {

// A report preview's Export opens its file chooser in the user's documents, not in the folder the program was
// started from; once a file is saved elsewhere, the next chooser opens in that folder. Both files are written.
TEST(CommandsJourney, AReportsExportChooserOpensInTheDocumentsThenWhereTheLastFileWent)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("Reports out"))));
    const QString documents = home.filePath(QStringLiteral("Documents")),
                  out = home.filePath(QStringLiteral("Reports out"));
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DemoSwitch,AnnualPaddockSummaryReport1"),
        QStringLiteral("REP_PdkIncExp2: Select3 btDoIt btDoIt btCancel; ovPreviewForm: ExportBtn CloseBtn; "
                       "ExportReportDialog: lookInCombo?=%1 fileNameEdit=%2 buttonBox; ovPreviewForm: ExportBtn "
                       "CloseBtn; ExportReportDialog: lookInCombo?=%3 fileNameEdit=second.pdf buttonBox")
            .arg(ScriptedText(documents), ScriptedText(out + QStringLiteral("/first.pdf")), ScriptedText(out)),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 5)) << Transcript(run);
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/first.pdf")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/second.pdf")));
}

} // namespace

namespace {

// "/debug" stamps each line of its trace with the day and the time as hours, minutes, seconds and thousandths, in
// the order the lines were written.
TEST(CommandsJourney, TheDebugTraceIsStampedWithHoursMinutesSecondsAndThousandths)
{
    QTemporaryDir home;
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash"), QStringLiteral("/debug")});
    ASSERT_TRUE(run.Finished && run.ExitCode == 0) << Transcript(run);
    QFile trace(home.path() + QStringLiteral("/Documents/VEK/VekDebug.txt"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(trace.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 10);
    const QRegularExpression stamp(QStringLiteral("^(\\d{1,2}/\\d{1,2}/\\d{4} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}) "));
    QDateTime previous;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = stamp.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const QDateTime at = QDateTime::fromString(match.captured(1), QStringLiteral("d/M/yyyy HH:mm:ss.zzz"));
        ASSERT_TRUE(at.isValid()) << line.toStdString();
        EXPECT_GE(at, previous) << line.toStdString();
        previous = at;
    }
}

} // namespace

namespace {

// The README says that two tips show before the main window at each of the first seven starts; they do, the second
// offering no help note or link this system cannot reach, and the eighth start shows none.
TEST(CommandsJourney, TheStartTipsShowAsTheReadmeSaysAndOfferNothingOutOfReach)
{
    QFile readme(TestSupport::SourcePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(readme.readAll())
                    .simplified()
                    .contains(QStringLiteral("Two tips show before the main window at each of the first seven starts, "
                                             "each until its \"Please don't show this message again\" is ticked: how "
                                             "to reach the demonstration data, and the inventory's batch number and "
                                             "location tracking.")));
    QTemporaryDir home;
    for (int start = 1; start <= 8; ++start) {
        SCOPED_TRACE(start);
        const TRun run =
            RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")});
        ASSERT_TRUE(run.Finished && run.ExitCode == 0) << Transcript(run);
        QStringList before;
        for (const QString &line : run.Lines) {
            if (line.startsWith(QStringLiteral("Main window shown after ")))
                break;
            if (line.startsWith(QStringLiteral("Tip: ")))
                before << line;
        }
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Tip: ")), before) << Transcript(run);
        if (start == 8) {
            EXPECT_EQ(before, QStringList()) << Transcript(run);
            continue;
        }
        ASSERT_EQ(before.size(), 2) << Transcript(run);
        EXPECT_TRUE(before[0].startsWith(QStringLiteral("Tip: Tip... | VEK Demonstration Data | ")));
        EXPECT_TRUE(before[0].contains(QStringLiteral("Alt + F7")));
        EXPECT_TRUE(before[1].startsWith(QStringLiteral("Tip: Tip... | Information on new VEK features | ")));
        EXPECT_TRUE(before[1].contains(QStringLiteral("Batch Number and Location tracking")));
        EXPECT_FALSE(before[1].contains(QStringLiteral("website"))) << before[1].toStdString();
        EXPECT_FALSE(before[1].contains(QStringLiteral(" | link: "))) << before[1].toStdString();
    }
}

} // namespace

namespace {

// The two report commands that open a shared report window open it on their own report: "Annual Crop Summary
// Report..." the annual summaries' window on the paddock crop summary, "Combined Livestock & Cropping Report..." the
// gross margins' window on the combined income and expenditure; each window keeps the caption its screen has.
TEST(CommandsJourney, ReportCommandsThatShareAWindowOpenItOnTheirOwnReport)
{
    QTemporaryDir home;
    const TRun run =
        ScriptedJourney(home.path(), QStringLiteral("DemoSwitch,CropRep4,CombinedRep1,LivestockGrossMarginReports1"),
                        QStringLiteral("REP_PdkIncExp2: REP_PdkIncExp2?=Annual%20Paddock%20Summary%20Reports "
                                       "cbReportList?=Annual%20Paddock%20Crop%20Summary btCancel; "
                                       "LSGrossMarginForm: LSGrossMarginForm?=Livestock%20Gross%20Margin%20Reports "
                                       "ReportTitle?=Combined%20Income%20and%20Expenditure btCancel; "
                                       "LSGrossMarginForm: LSGrossMarginForm?=Livestock%20Gross%20Margin%20Reports "
                                       "cbReportList?=Livestock%20Gross%20Margins%20by%20Mobs btCancel"),
                        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 3)) << Transcript(run);
}

} // namespace

namespace {

const QString kBudgetView = QStringLiteral("DemoSwitch,PaddockBudgetView1,");

// The demonstration budget has its periods (March 2026 to February 2027, by months): Add opens the job wizard on its
// first month. A budget without its periods gets a plain note instead, and no wizard.
TEST(CommandsJourney, AddOnTheDemonstrationBudgetOpensOnItsFirstPeriod)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT StartOrRecheckedDate, EndDate, BudgetType FROM PABR WHERE PABRName = "
                                        "'2026 Paddock Budget'")),
              QStringList{QStringLiteral("%1|%2|0")
                              .arg(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1)))
                              .arg(QDate(1899, 12, 30).daysTo(QDate(2027, 2, 1)))});
    const TRun run = ScriptedJourney(home.path(), kBudgetView + QStringLiteral("@PdkYearForm: btnAdd"),
                                     QStringLiteral("WizardForm: cbDates?=March%202026 Cancel"), QString());
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);

    ASSERT_NO_FATAL_FAILURE(Prepare(
        demo, {QStringLiteral("UPDATE PABR SET StartOrRecheckedDate = 0 WHERE PABRName = '2026 Paddock Budget'")}));
    const TRun unset =
        ScriptedJourney(home.path(), kBudgetView + QStringLiteral("@PdkYearForm: btnAdd"), QString(), QString());
    ASSERT_TRUE(ScriptedRunDone(unset, 0)) << Transcript(unset);
    EXPECT_EQ(Matching(unset.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("Starting and Ending")),
              QStringList{QStringLiteral("Message: VEK | Please Note | Please configure your Budget's Starting and "
                                         "Ending periods before proceeding. -> 6")})
        << Transcript(unset);
}

// Editing the budget's commencing month stores that month and leaves the ending month as it was.
TEST(CommandsJourney, EditingABudgetsCommencingMonthKeepsItsEndingMonth)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const TRun run =
        ScriptedJourney(home.path(), kBudgetView + QStringLiteral("@PdkYearForm: btnBudgets>EditExistingBudget1"),
                        QStringLiteral("PdkBudgetsForm: cbStartDate?=March%202026 cbEndDate?=February%202027 "
                                       "cbStartDate=April%202026 btOK"),
                        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    EXPECT_EQ(Rows(home.path() + kDemoData, QStringLiteral("SELECT StartOrRecheckedDate, EndDate, Season FROM PABR "
                                                           "WHERE PABRName = '2026 Paddock Budget'")),
              QStringList{QStringLiteral("%1|%2|2026")
                              .arg(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 1)))
                              .arg(QDate(1899, 12, 30).daysTo(QDate(2027, 2, 1)))});
}

// Budget Costs and Income lists the budget's paddocks in its default view by paddocks (the river flat's budgeted
// sowing and fertiliser), and by crops takes an insurance cost, stored on the budget's crop and in the paddock's
// total.
TEST(CommandsJourney, BudgetCostsAndIncomeListsThePaddocksAndTakesInsuranceByCrops)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    const QStringList total =
        Rows(demo, QStringLiteral("SELECT Total FROM FPYStats_Budget WHERE PdkID = (SELECT PdkID FROM PdkStats WHERE "
                                  "Pdk = 'River Flat')"));
    ASSERT_EQ(total.size(), 1);
    const TRun run = ScriptedJourney(
        home.path(),
        kBudgetView + QStringLiteral("@PdkYearForm: moPdkYearList=Riverside\\River%20Flat btnTools>ShowCosts"),
        QStringLiteral("YearCostsForm: rbByPaddocks?= pnlTitle?=Riverside%20:%20River%20Flat pnlSeed?=2,302.65 "
                       "pnlFertiliser?=9,042.90 rbByCrops pnlTitle?=Scepter Insurance=500 BtnClose"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    EXPECT_EQ(
        Rows(demo, QStringLiteral("SELECT InsCost FROM CropStats_Budget WHERE PdkID = (SELECT PdkID FROM PdkStats "
                                  "WHERE Pdk = 'River Flat')")),
        QStringList{QStringLiteral("500.0")});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Total - %1 FROM FPYStats_Budget WHERE PdkID = (SELECT PdkID FROM "
                                        "PdkStats WHERE Pdk = 'River Flat')")
                             .arg(total.first())),
              QStringList{QStringLiteral("500.0")});
}

// Convert on a selected budget line offers the conversions of a budget activity; "to Actual" opens the conversion
// of its job, whose Convert stores the job as actual records beside the budget's own, which stay.
TEST(CommandsJourney, ConvertOnABudgetLineMakesItsJobActual)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    const QString fertiliser = QStringLiteral("SELECT PABRID, date(TheDate + 2415018.5), TotCst FROM FertRecs WHERE "
                                              "PdkID = (SELECT PdkID FROM PdkStats WHERE Pdk = 'River Flat') AND "
                                              "date(TheDate + 2415018.5) = '2026-05-10' ORDER BY PABRID, TotCst");
    const QStringList before = Rows(demo, fertiliser);
    ASSERT_EQ(before.size(), 2);
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Fertiliser Applications=6"),
        {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          kBudgetView + QStringLiteral("@PdkYearForm: moPdkYearList=Riverside\\River%20Flat RecommendationsGrid=MAP "
                                       "btnConvert>ConvertXXToActual1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("PadEditRecsForm: PadEditRecsForm?=Convert Save")}});
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    EXPECT_EQ(Rows(demo, fertiliser),
              (QStringList{QStringLiteral("0|2026-05-10|3354.0"), QStringLiteral("0|2026-05-10|5688.9")} + before))
        << Transcript(run);
}

// Copy Activities to Budget with the timing "None" puts each copied line in the budget period of its own day (the
// demonstration budget's sowing and fertiliser of 10 May into May), and "Up by 1 Month" one period later.
TEST(CommandsJourney, CopyActivitiesToBudgetKeepsEachLinesPeriodWithTheTimingNone)
{
    QTemporaryDir home;
    ASSERT_TRUE(FirstStart(home.path()));
    const QString demo = home.path() + kDemoData;
    const QString copies =
        QStringLiteral("SELECT 'Crop', date(TheDate + 2415018.5), [Year] FROM CropRecs WHERE "
                       "PABRID = %1 AND PdkID = %2 UNION ALL SELECT 'Fert', date(TheDate + 2415018.5), "
                       "[Year] FROM FertRecs WHERE PABRID = %1 AND PdkID = %2 ORDER BY "
                       "1, 2");
    const QStringList budget =
        Rows(demo, QStringLiteral("SELECT PABRID FROM PABR WHERE PABRName = '2026 Paddock Budget'"));
    const QStringList paddocks = Rows(demo, QStringLiteral("SELECT PdkID FROM PdkStats WHERE Pdk IN ('Home Paddock', "
                                                           "'Lucerne Flat') ORDER BY Pdk"));
    ASSERT_EQ(budget.size(), 1);
    ASSERT_EQ(paddocks.size(), 2);
    const auto copy = [&](const QString &Timing, const QString &Paddock) {
        return ScriptedJourney(
            home.path(),
            kBudgetView + QStringLiteral("@PdkYearForm: moPdkYearList=Riverside\\River%20Flat "
                                         "btnTools>CopyActivitiesToBudget1"),
            QStringLiteral("PadCopyForm: cbTimings?=None cbTimings=%1 SelectAll ChooseAreas btnApply; AreaPanelForm: "
                           "moUnCroppedAreas=Riverside\\%2 btOK")
                .arg(Timing, Paddock),
            QString());
    };
    const TRun none = copy(QStringLiteral("None"), QStringLiteral("Home%20Paddock"));
    ASSERT_TRUE(ScriptedRunDone(none, 2)) << Transcript(none);
    // The fertiliser job has two lines (MAP and urea).
    EXPECT_EQ(Rows(demo, copies.arg(budget.first(), paddocks[0])),
              (QStringList{"Crop|2026-05-01|2026", "Fert|2026-05-01|2026", "Fert|2026-05-01|2026"}));
    const TRun later = copy(QStringLiteral("Up%20by%201%20Month"), QStringLiteral("Lucerne%20Flat"));
    ASSERT_TRUE(ScriptedRunDone(later, 2)) << Transcript(later);
    EXPECT_EQ(Rows(demo, copies.arg(budget.first(), paddocks[1])),
              (QStringList{"Crop|2026-06-01|2026", "Fert|2026-06-01|2026", "Fert|2026-06-01|2026"}));
}

} // namespace
