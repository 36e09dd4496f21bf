// A sprayer calibration through the program itself: on the demonstration data of a fresh home folder, made a
// horticulture dataset with a ground sprayer and a nozzle make, the main window's "Sprayer Calibration Records..."
// adds a calibration through its dialog with two measured nozzles, then its "Report" previews the year's
// calibrations. The stored calibration and nozzle rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace {

TEST(SprayerCalibrationJourney, ASprayerIsCalibratedWithItsNozzlesAndReported)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // The calibration records belong to the horticulture editions: the program runs as the viticulture edition.
    const QString program = CopyViticultureProgram(home.path());
    ASSERT_TRUE(StartViticultureDemo(home.path(), answers, program));
    for (const char *sql :
         {"INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, SprayerTypeID, SprayerID, TankVolume, IsCurrent, "
          "Manual) VALUES (2, 9201, 'Boom \"Wide\" O''Neil', 8, 2, 'B-7', 3000, -1, 0)",
          "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, IsCurrent, Manual) VALUES (2, 9202, 'Tractor "
          "90', 1, -1, 0)",
          "INSERT INTO SprayNozzles (NozzleID, Nozzle, Manufacturer, DefaultOutput, IsCurrent, ClientID) VALUES (9301, "
          "'Teejet 8002', 'Teejet', 0.8, -1, 2)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString script = QStringLiteral(
        "frmSprayerCalibrationRecs: btnAdd grab btnReport btnClose; "
        "frmCalibrationRecsMaint: cbSprayer=Boom%20\"Wide\"%20O'Neil cbVehicle=Tractor%2090 edGear=B2 edRPM=540 "
        "edSpeed=8 edStripWidth=15 edPressure=3 btnShowNozzles btnAddNozzle grdNozzles[1,0]=Teejet%208002 "
        "btnAddNozzle grdNozzles[3,1]=10.5 edTotalOutput?=11.3 grab btOK; "
        "frmRepSprayCalibration: btnGenerate; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,SprayerCalibrationRecords1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/calibration-%1.png")}},
        program);
    ASSERT_TRUE(ScriptedRunDone(run, 4));

    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    // The calibration of the sprayer, dated today, its vehicle the listed tractor, its total the nozzles' sum.
    const QStringList calibration =
        Rows(data, QStringLiteral("SELECT JobNo, Action, MethodID, CAST(TheDate AS INTEGER), VehicleID, "
                                  "VehicleDescription, Gear, RPM, Speed, StripWidth, Pressure, TotalOutput FROM "
                                  "MachineryQARecs WHERE MethodID = 9201"));
    ASSERT_EQ(calibration.size(), 1);
    const QString job = calibration[0].section(u'|', 0, 0);
    EXPECT_EQ(calibration[0].section(u'|', 1),
              QStringLiteral("1|9201|%1|9202||B2|540|8.0|15.0|3.0|11.3").arg(today));
    // The first nozzle took the make's specified output; the second the make of the first and its measured output.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT NozzleNumber, NozzleID, NozzleType, Output FROM SprayNozzleOutput "
                                        "WHERE JobNo = %1 ORDER BY NozzleNumber")
                             .arg(job)),
              (QStringList{QStringLiteral("1|9301|1|0.8"), QStringLiteral("2|9301|1|10.5")}));
}

} // namespace
