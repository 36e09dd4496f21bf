// The water sources and stations lists and the rainfall files through the program itself on a fresh home folder:
// the main window's "&Irrigation Water Sources List..." adds a water source with its make and output, "Weather and
// Rainfall Stations List..." a station with its average rain; a station's rainfall exported to an LST file is
// imported into a second station. The stored rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace {

TEST(WaterListsJourney, AWaterSourceAndAStationAreAddedFromTheMainWindowsLists)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString script = QStringLiteral(
        "frmEnvironConfigLists: btnAddWater edtMake=Davey edtOutput=1200 grab btClose; "
        "InputForm: edInput=Bore%20One OK; "
        "frmEnvironConfigLists: btnAddWeatherStation edtAvgRain=12.5 grab btClose; "
        "InputForm: edInput=Ridge%20Top OK");
    // The stations list is offered on a viticulture-only dataset of the viticulture edition: the first start makes
    // the main dataset, which is then marked so.
    const QString program = CopyViticultureProgram(home.path());
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    ASSERT_TRUE(RunProgram(home.path(), answers, {QStringLiteral("/nosplash")}, {}, program).Finished);
    ASSERT_EQ(Rows(data, QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"), true),
              QStringList());
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Pump1,WeatherStationsList1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/water-%1.png")}},
        program);
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    ASSERT_EQ(done.size(), 4) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Pump, Make, Output, Ho, IsEmitterPump FROM PumpList")),
              QStringList{QStringLiteral("Bore One|Davey|1200.0|H|0")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Gauge, AvgRain, SamplingInterval, WeatherStationTypeID FROM RainGauges")),
              QStringList{QStringLiteral("Ridge Top|12.5|10|4")});
}

TEST(WaterListsJourney, AStationsRainfallExportedAndImportedIntoAnotherStation)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    const QString file = home.path() + QStringLiteral("/north.lst");
    const QString script =
        QStringLiteral("frmRainStations: btnAdd btnAdd btnClose; frmRainGaugeMaint: edtStation=North btOK; "
                       "frmRainGaugeMaint: edtStation=South btOK; "
                       "frmRainfall: mniAddDaily btnFirstMonth Day3=5.2 Day30=0.4 btnSave mniExport mniImportLST btnGraphs mniWeeklyTotals btnClose; "
                       "frmGaugeYearMaint: edtYear=2024 btOK; TransRainForm: btOK; SaveFile: fileNameEdit=%1 buttonBox; "
                       "OpenDialog: fileNameEdit=%1 buttonBox; RainImportForm: cbxGauge=South DestinationTable=Daily%20Rainfall%20Data btOK; "
                       // The chooser's row is picked by its whole text.
                       "Graphs: GraphList=Annual%20Totals~This%20bar%20chart%20shows%20annual%20rainfall%20totals%20for"
                       "%20a%20selected%20station%20over%20a%20span%20of%20selected%20years.%20!KRN!3 btnShowGraph; "
                       "AnnualTots: grab CloseButton; "
                       "RainPickStnYear: grab btOK")
            .arg(file);
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Rainfall3,Rainfall1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Rainfall Data Export | ")).size(), 1) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Data import facility | Please Note | Data Import complete.")).size(), 1)
        << all;
    EXPECT_TRUE(QFileInfo::exists(file)) << all;
    // Every scripted entry ran: the annual totals chart from the Graphs button, the weekly report's picker.
    for (const QString &entry : Matching(run.Lines, QStringLiteral("Dialog: "))) {
        if (!entry.contains(u'|')) {
            EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
        }
    }
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: AnnualTots: ")).size(), 1) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: RainPickStnYear: ")).size(), 1) << all;
    // Imported as daily rainfall, the second station holds the first's days and months.
    const QString rows = QStringLiteral(
        "SELECT d.[Year], d.[Month], d.Day3, d.Day30, d.Wets, d.MonthTot FROM DayTotal d INNER JOIN RainGauges g ON "
        "d.GaugeID = g.GaugeID WHERE g.Gauge = '%1' AND (d.MonthTot > 0) ORDER BY d.[Month]");
    const QStringList north = Rows(data, rows.arg(QStringLiteral("North")));
    EXPECT_EQ(north, QStringList{QStringLiteral("2024|1|5.2|0.4|2.0|5.6")});
    EXPECT_EQ(Rows(data, rows.arg(QStringLiteral("South"))), north) << all;
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT m.JanTot, m.Rain FROM MonthTot m INNER JOIN RainGauges g ON m.GaugeID = "
                                        "g.GaugeID WHERE g.Gauge = 'South'")),
              QStringList{QStringLiteral("5.6|5.6")});
}

// A generic CSV file with rain on 31 February and a reading that is no number is refused, naming both lines, and
// stores nothing; a file whose last line was cut short is imported with the month's totals of its readings.
TEST(WaterListsJourney, ARainfallFileWithLinesThatCannotBeStoredIsRefusedNamingThem)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    const QString bad = home.path() + QStringLiteral("/bad.csv");
    const QString cut = home.path() + QStringLiteral("/cut.csv");
    for (const auto &[name, text] : {std::pair{bad, QByteArray("20260101,2.5\r\n20260231,9.9\r\n20260301,abc\r\n20260302,1\r\n")},
                                     std::pair{cut, QByteArray("20260401,3\r\n20260405,5.0\r\n2026041")}}) {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    const QString script =
        QStringLiteral("frmRainStations: btnAdd btnClose; frmRainGaugeMaint: edtStation=North btOK; "
                       "frmRainfall: mniImportCSV mniImportCSV btnClose; "
                       "OpenDialog: fileNameEdit=%1 buttonBox; RainImportForm: cbxGauge=North "
                       "DestinationTable=Daily%20Rainfall%20Data btOK btCancel; "
                       "OpenDialog: fileNameEdit=%2 buttonBox; RainImportForm: cbxGauge=North "
                       "DestinationTable=Daily%20Rainfall%20Data btOK btCancel")
            .arg(bad, cut);
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("Rainfall3,Rainfall1"), script, QStringLiteral("rain-refused-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 7)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Data import facility")),
              QStringList({QStringLiteral("Message: Data import facility | Problem | The file cannot be imported: nothing was "
                                          "stored. /  / Line 2 (20260231,9.9): 31/02/2026 is no day / Line 3 "
                                          "(20260301,abc): the reading is no number -> 6"),
                           QStringLiteral("Message: Data import facility | Please Note | Data Import complete. -> 6")}))
        << Transcript(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT [Month], Day1, Day5, MonthTot, Wets FROM DayTotal WHERE MonthTot > 0")),
              QStringList{QStringLiteral("4|3.0|5.0|8.0|2.0")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JanTot, FebTot, MarTot, AprTot, Rain FROM MonthTot")),
              QStringList{QStringLiteral("0.0|0.0|0.0|8.0|8.0")});
}

} // namespace
