// The water sources and stations lists through the program itself on a fresh home folder: the main window's
// "&Irrigation Water Sources List..." adds a water source with its make and output, "Weather and Rainfall
// Stations List..." a station with its average rain. The stored rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Pump1,WeatherStationsList1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script},
                                 {QStringLiteral("VEK_SCREENSHOT"),
                                  shots.isEmpty() ? QString() : shots + QStringLiteral("/water-%1.png")}});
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

} // namespace
