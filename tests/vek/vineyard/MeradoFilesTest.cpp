// The model files and outside programs of the vineyard models: names, folders, every file written and read.
#include "tests/support/TestSupport.h"
#include "tests/vek/vineyard/MeradoFixture.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextFiles.h"
#include "tests/vek/support/KilledChild.h"

#include <QElapsedTimer>

#include <QFileInfo>

using namespace MeradoWeatherAndModels;
using namespace SysUtils;

namespace {

using MeradoFiles = TMeradoFixture;

// Must be called from inside a catch block: the bare throw raises the current exception again, and
// without one the program would end. Returns the text of an Exception and the given Message for
// any other type.
QString ErrorText(const QString &Message)
{
    try {
        throw;
    } catch (const Exception &e) {
        return e.Message();
    } catch (...) {
        return Message;
    }
}

template <typename F> QString Raised(F &&Work)
{
    try {
        Work();
        return QStringLiteral("<none>");
    } catch (...) {
        return ErrorText(QStringLiteral("<other>"));
    }
}

} // namespace

TEST(MeradoNames, ModelDateTimesTargetNamesAndSites)
{
    // The parts are read by position, so other separators do no harm and a missing time means
    // midnight. An empty text is the date 0 and no error. A part that is no number or out of range
    // is named in the error.
    struct Case {
        const char *text;
        TDateTime expected;
        const char *error;
    } cases[] = {
        {"2006.10.05", EncodeDate(2006, 10, 5), nullptr},
        {"2006.10.05 07:30", EncodeDate(2006, 10, 5) + EncodeTime(7, 30, 0, 0), nullptr},
        {"2006.10.05 00:00", EncodeDate(2006, 10, 5), nullptr},
        {"2006.10.05 ", EncodeDate(2006, 10, 5), nullptr},
        {"2006/10/05-23x59", EncodeDate(2006, 10, 5) + EncodeTime(23, 59, 0, 0), nullptr}, // separators unread
        {"", 0, nullptr},
        {"2006.00.05", 0, "Invalid \"Month\" value in file."},
        {"0000.10.05", 0, "Invalid \"Year\" value in file."},
        {"2006.10.xx", 0, "Invalid \"Day\" value in file."},
        {"2006.10.05 -1:00", 0, "Invalid \"Hour\" value in file."},
        {"2006.10.05 10:ab", 0, "Invalid \"Minute\" value in file."},
    };
    for (const Case &c : cases) {
        // The start value -1 tells a result of 0, expected for the empty text, from an assignment
        // that never happened.
        TDateTime got = -1;
        const QString error = Raised([&] { got = ParseModelDateTime(QString::fromLatin1(c.text)); });
        if (c.error) {
            EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.text;
        } else {
            EXPECT_EQ(error, QStringLiteral("<none>")) << c.text;
            // The time is a fraction of a day added to the date, so the values are compared with a
            // small tolerance.
            EXPECT_NEAR(got, c.expected, 1e-9) << c.text;
        }
    }
    // An impossible date is the date conversion's error.
    EXPECT_THROW(ParseModelDateTime(QStringLiteral("2006.02.30")), EConvertError);

    // The rows stand in the order of the model ids, id 1 at index 0, with the short name first and
    // the long name second.
    const char *const names[][2] = {{"bs", "Black Spot"},           {"bt", "Botrytis"},
                                    {"dm", "Downy Mildew"},         {"lbam", "Light Brown Apple Moth"},
                                    {"pm", "Powdery Mildew"},       {"mb", "Mealybugs"}};
    for (int id = 1; id <= 6; ++id) {
        EXPECT_EQ(GetTargetName(id, true), QString::fromLatin1(names[id - 1][0]));
        EXPECT_EQ(GetTargetName(id, false), QString::fromLatin1(names[id - 1][1]));
    }
    // The ids just below and just above the valid range raise an error that names the id.
    for (int id : {0, 7})
        EXPECT_EQ(Raised([&] { GetTargetName(id, true); }),
                  QStringLiteral("MeradoWeatherAndModels.GetTargetName()\n\nUnknown ModelID %1").arg(id));
}

TEST_F(MeradoFiles, SiteNamesAndStationFoldersStayInsideTheTree)
{
    // An empty enterprise is replaced by "Main Dataset". Empty paddock or season parts drop out
    // together with their blank, so no double or trailing space gets into the name, which also
    // serves as a section name in the model files.
    EXPECT_EQ(GetModelSiteName(QString(), QStringLiteral("Block A"), QStringLiteral("2007")),
              QStringLiteral("Main Dataset Block A 2007"));
    EXPECT_EQ(GetModelSiteName(QString(), QString(), QStringLiteral("2007")), QStringLiteral("Main Dataset 2007"));
    EXPECT_EQ(GetModelSiteName(QStringLiteral("Ent"), QString(), QString()), QStringLiteral("Ent"));

    // A null folder means the name is refused. Removing the slash can itself create a forbidden
    // name: " ./. " becomes " .. " and, trimmed, "..", so the test for dots must come after the
    // clean-up. "a/../b" turns into the single harmless folder name "a..b".
    struct Case {
        const char *gauge, *folder;
    } cases[] = {
        {"Valley Station", "Valley Station"},
        {" <North> [1]; ", "North 1"},
        {"a/../b", "a..b"},
        {"Say \"hi\" it's 5%", "Say hi it's 5%"},
        {"Café *?|", "Café"},
        {"..", nullptr},
        {".", nullptr},
        {" / . . ", ". ."},
        {" ./. ", nullptr},
        {"\"*?\"", nullptr},
        {"", nullptr},
    };
    // The ids start at 101, clear of the low gauge numbers that the other tests use.
    int id = 100;
    for (const Case &c : cases) {
        TovQuery insert;
        insert.SetDatabaseName(QStringLiteral("VekLocal"));
        insert.SetSQL(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge) VALUES (%1, :Gauge)").arg(++id));
        // Passed as a parameter, so quotes in the gauge name need no escaping in the statement.
        insert.ParamByName(QStringLiteral("Gauge")).SetAsString(QString::fromUtf8(c.gauge));
        insert.ExecSQL();
        QString folder;
        // Asking for the folder also creates it, which the isDir check below relies on.
        const QString error = Raised([&] { folder = GetWeatherStationFolder(id); });
        if (!c.folder) {
            EXPECT_EQ(error, QStringLiteral("Unable to retrieve Folder name from Weather Station ID")) << c.gauge;
            // Reading the end time of such a station gives 0 and lets no exception out.
            EXPECT_EQ(GetWeatherConvertEndTime(id), 0) << c.gauge;
            continue;
        }
        EXPECT_EQ(folder, MeradoFolder() + QString::fromUtf8(c.folder) + QLatin1Char('/')) << c.gauge;
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // Canonical paths resolve links and dots, so this compares where the folder really is.
        EXPECT_TRUE(QFileInfo(folder).canonicalFilePath().startsWith(QFileInfo(MeradoFolder()).canonicalFilePath()));
    }
    // Nothing was made outside the tree.
    QStringList outside = QDir(Dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(outside, QStringList{QStringLiteral("Merado")});
    EXPECT_EQ(GetClientStateText(), QStringLiteral("SA"));
}

TEST_F(MeradoFiles, TheStationFilesAreWrittenKeyByKeyInTheirOrder)
{
    // A block with a budburst estimate for the wizard's season, and one without.
    Exec(QStringLiteral("INSERT INTO CropSeasonEstimates (PerennialID, [Year], EstimatedBudBurst) VALUES (5, '2007', "
                        "#9/20/2006#)"));
    Settings().Run.Season = QStringLiteral("2007");
    // One call writes two files: the general LBAM.ini in the models folder and convert.ini in the
    // folder of station 1.
    ASSERT_TRUE(UpdateWeatherStationIni(1, 3, 5, QStringLiteral("2007"), QStringLiteral("A")));
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("LBAM.ini")),
              (QStringList{"[defaults]", "upperT=29", "lowerT=7", "", "[events]", "count=6", "1=215,MF", "2=400,EH",
                           "3=940,MF", "4=1125,EH", "5=1665,MF", "6=1850,EH"}));
    const QString convert = Station(QStringLiteral("Valley Station")) + QStringLiteral("convert.ini");
    // The budburst is the estimate stored above for season 2007, and DD=0 appears because the key
    // was missing. The order of sections and keys is part of the check.
    EXPECT_EQ(Lines(convert), (QStringList{"[defaults]", "StationType=ENV", "IntervalMin=15", "", "[lbam]", "DD=0",
                                           "start=2006.09.01 00:00", "budburst=2006.09.20", "", "[MonthlyAvMin]",
                                           "1=10.5", "2=11", "", "[MonthlyAvMax]", "1=26", "2=27", "", "[Rain]",
                                           "SeptOctLastYear=101.25", "SeptOctAv=80.5"}));

    // The converter's results stay; DD is written only when missing; the same run again changes nothing else.
    {
        // The block ends the life of this object before the station file is updated again, so two
        // writers never hold the same file.
        TIniFile ini(convert);
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("DD"), QStringLiteral("312.5"));
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("event1"), QStringLiteral("2006.10.02 11:00,MF"));
        ini.WriteString(QStringLiteral("Merado"), QStringLiteral("EndTime"), QStringLiteral("2007.03.01 23:00"));
        ini.UpdateFile();
    }
    // Without an estimate for the season: the lbam start's month and day in the year before the season; a station
    // without LBAM date starts today.
    Settings().Run.Season = QStringLiteral("2008");
    ASSERT_TRUE(UpdateWeatherStationIni(1, 3, 5, QStringLiteral("2008"), QStringLiteral("A")));
    // The season moved to 2008, so budburst is the start's 1 September in 2007. DD keeps 312.5
    // because the key exists, and event1 and the Merado section, which the update does not own,
    // come through unchanged.
    EXPECT_EQ(Lines(convert), (QStringList{"[defaults]", "StationType=ENV", "IntervalMin=15", "", "[lbam]",
                                           "DD=312.5", "start=2006.09.01 00:00", "budburst=2007.09.01",
                                           "event1=2006.10.02 11:00,MF", "", "[MonthlyAvMin]", "1=10.5", "2=11", "",
                                           "[MonthlyAvMax]", "1=26", "2=27", "", "[Rain]", "SeptOctLastYear=101.25",
                                           "SeptOctAv=80.5", "", "[Merado]", "EndTime=2007.03.01 23:00"}));
    // A season that is no number and a block id of 0 are accepted: budburst then falls one year
    // before the start, 15 March 2006 against 15 March 2007. The missing station type is written
    // as an empty value, and without monthly averages their sections are left out.
    ASSERT_TRUE(UpdateWeatherStationIni(2, 3, 0, QStringLiteral("not a year"), QStringLiteral("A")));
    EXPECT_EQ(Lines(Station(QStringLiteral("Hill")) + QStringLiteral("convert.ini")),
              (QStringList{"[defaults]", "StationType=", "IntervalMin=30", "", "[lbam]", "DD=0",
                           "start=2007.03.15 00:00", "budburst=2006.03.15", "", "[Rain]", "SeptOctLastYear=0",
                           "SeptOctAv=0"}));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(MeradoFiles, TheProfileNamesTheSiteTheStationAndTheState)
{
    // Writes profile.dat and, when the station has no weather file yet, an empty one at the path
    // that the profile names.
    ASSERT_TRUE(CreateProfileDat(1, QStringLiteral("Block A"), QStringLiteral("2007")));
    const QString wtr = Station(QStringLiteral("Valley Station")) + QStringLiteral("Valley Station.wtr");
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("profile.dat")),
              (QStringList{"[Plot]", "winery=ZEBO", "name=Block A", "enterprise=Main Dataset", "season=2007",
                           "site=Main Dataset Block A 2007", "StationPath=" + wtr, "ausstate=SA"}));
    EXPECT_EQ(TestSupport::FileBytes(wtr), QByteArray());
    // The converter's data is never touched once there; the main window's path has no paddock and no station.
    TextFiles::WriteAllText(wtr, QStringLiteral("data"));
    // A second call finds the weather file with data in it and must leave it alone.
    ASSERT_TRUE(CreateProfileDat(1, QString(), QStringLiteral("2007")));
    EXPECT_EQ(TestSupport::FileBytes(wtr), QByteArray("data"));
    ASSERT_TRUE(CreateProfileDat(0, QString(), QStringLiteral("2007")));
    // The profile is written afresh: the StationPath line of the earlier call is gone with gauge
    // 0. The empty paddock keeps its "name=" line but drops out of the site name.
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("profile.dat")),
              (QStringList{"[Plot]", "winery=ZEBO", "name=", "enterprise=Main Dataset", "season=2007",
                           "site=Main Dataset 2007", "ausstate=SA"}));
}

TEST_F(MeradoFiles, TheConverterRunsInTheModelsFolderAndItsResultsAreRead)
{
    const QString program = ModelsFolder() + QStringLiteral("WTRIN.exe");
    // Missing: the box names the program, nothing is written.
    EXPECT_FALSE(RunWeatherConversion(1, 3, 5, QString(), QStringLiteral("2007"), QStringLiteral("A"), true));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Unable to locate program...\n\n'") + program +
                                          QStringLiteral("'\n\nProcess Terminated"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Error"));
    // The program is looked for before anything is prepared, so neither a run nor a profile
    // follows.
    EXPECT_TRUE(Runner->Runs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ModelsFolder() + QStringLiteral("profile.dat")));

    // An empty file is enough here, as the fake runner only notes the call and starts nothing.
    TextFiles::WriteAllText(program, QString());
    // Two leftovers of an earlier run are planted in the models folder; they must be gone after
    // the conversion.
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("convert.ini"), QStringLiteral("old"));
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("wtrin.wtr"), QStringLiteral("old"));
    const QString station = Station(QStringLiteral("Valley Station"));
    // The fake converter leaves what the real one would: the end of the data, degree days, events, rainy and
    // humid days.
    Runner->Effect = [&](const QString &) {
        // Runs while the program is supposedly running, after the station file was prepared. It
        // adds to that file just as a converter would.
        TIniFile ini(station + QStringLiteral("convert.ini"));
        ini.WriteString(QStringLiteral("Merado"), QStringLiteral("EndTime"), QStringLiteral("2006.10.10 06:00"));
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("DD"), QStringLiteral("450"));
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("event1"), QStringLiteral("2006.10.01 10:00,MF"));
        // Falls exactly on EndTime and so is not the next event. event3 is later but has an
        // unknown code, which leaves event4.
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("event2"), QStringLiteral("2006.10.10 06:00,EH"));
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("event3"), QStringLiteral("2006.10.20 08:00,XX"));
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("event4"), QStringLiteral("2006.11.02 14:00,eh"));
        ini.WriteString(QStringLiteral("botrytis"), QStringLiteral("RainyDays"), QStringLiteral("4"));
        ini.UpdateFile();
    };
    ASSERT_TRUE(RunWeatherConversion(1, 3, 5, QString(), QStringLiteral("2007"), QStringLiteral("A"), true));
    // The log text shows that the call waits for the program and that it runs in the models
    // folder.
    EXPECT_EQ(Runner->Runs, QStringList{QStringLiteral("wait ") + program + QStringLiteral(" in ") + ModelsFolder()});
    EXPECT_FALSE(QFileInfo::exists(ModelsFolder() + QStringLiteral("convert.ini")));
    EXPECT_FALSE(QFileInfo::exists(ModelsFolder() + QStringLiteral("wtrin.wtr")));
    EXPECT_TRUE(QFileInfo::exists(ModelsFolder() + QStringLiteral("profile.dat")));
    EXPECT_EQ(GetWeatherConvertEndTime(1), EncodeDate(2006, 10, 10) + EncodeTime(6, 0, 0, 0));
    QString code, date;
    // The first MF or EH event after the end of the data; the event at the end itself and other codes are passed.
    EXPECT_TRUE(GetNextLBAMEvent(1, code, date));
    // The code is matched without regard to case but returned as the file has it.
    EXPECT_EQ(code, QStringLiteral("eh"));
    EXPECT_EQ(date, QStringLiteral("Thu. 2 November 2006"));
    QString rainy;
    // Section and key are found although their case differs from the file's.
    ReadWeatherConvertString(1, QStringLiteral("Botrytis"), QStringLiteral("rainydays"), QStringLiteral("0"), rainy);
    EXPECT_EQ(rainy, QStringLiteral("4"));
    // A missing section gives the default, which replaces the 4 still held from the call before.
    ReadWeatherConvertString(1, QStringLiteral("mealybugs"), QStringLiteral("HumidDays"), QStringLiteral("0"), rainy);
    EXPECT_EQ(rainy, QStringLiteral("0"));

    // Started without waiting it runs in the station's folder; a converter that fails gives the code.
    Runner->Runs.clear();
    Runner->Effect = nullptr;
    ASSERT_TRUE(RunWeatherConversion(1, 3, 5, QString(), QStringLiteral("2007"), QStringLiteral("A"), false));
    // Without waiting the program is only started, and its working folder is the station's own.
    EXPECT_EQ(Runner->Runs, QStringList{QStringLiteral("start ") + program + QStringLiteral(" in ") + station});
    Runner->Code = 3;
    Shell.Messages.clear();
    // The code can be reported because this call waits. A code other than 0 makes the result False
    // and puts the number into the box.
    EXPECT_FALSE(RunWeatherConversion(1, 3, 5, QString(), QStringLiteral("2007"), QStringLiteral("A"), true));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Unable to execute program...\n\n'") + program +
                                          QStringLiteral("'\n\nWindows Error Code : 3"));
}

TEST_F(MeradoFiles, LBAMEventsNeedDegreeDaysAndAnEventLine)
{
    const QString convert = GetWeatherStationFolder(1) + QStringLiteral("convert.ini");
    QStringList lines = {QStringLiteral("untouched")};
    // Without a station file the list is not even emptied. Once the file exists it is replaced, as
    // the cases below show with their own start value.
    EXPECT_FALSE(GetLBAMEvents(1, lines));
    EXPECT_EQ(lines, QStringList{QStringLiteral("untouched")});
    // A start line alone is no event. With DD=0 the events are listed but no next one is given.
    // The DD and start lines are left out of the list, while "other=1" after an event stays. An
    // event of 1 September lies before the data's end on 1 October, so it is listed but is not the
    // next.
    struct Case {
        const char *lbam;
        bool events;
        QStringList lines;
        bool next;
        const char *code;
    } cases[] = {
        {"DD=0\nstart=2006.09.01 00:00", false, {}, false, "Unknown"},
        {"DD=0\nevent1=2006.11.01 10:00,MF", true, {"event1=2006.11.01 10:00,MF"}, false, "Unknown"},
        {"DD=12\nstart=x\nEVENT1=2006.11.01 10:00,MF\nother=1", true,
         {"EVENT1=2006.11.01 10:00,MF", "other=1"}, true, "MF"},
        {"DD=12\nevent1=2006.09.01 10:00,MF", true, {"event1=2006.09.01 10:00,MF"}, false, "Unknown"},
    };
    for (const Case &c : cases) {
        TextFiles::WriteAllText(convert, QStringLiteral("[Merado]\nEndTime=2006.10.01 00:00\n[lbam]\n") +
                                             QString::fromLatin1(c.lbam) + QStringLiteral("\n"));
        // Filled beforehand to show that the list is cleared even when no event is found.
        lines = {QStringLiteral("x")};
        EXPECT_EQ(GetLBAMEvents(1, lines), c.events) << c.lbam;
        EXPECT_EQ(lines, c.lines) << c.lbam;
        QString code, date;
        EXPECT_EQ(GetNextLBAMEvent(1, code, date), c.next) << c.lbam;
        // Without a next event the code reads "Unknown" and is not empty.
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.lbam;
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(MeradoFiles, ModelConfigurationFilesFollowTheirRules)
{
    Settings().Run.Latitude = -34.5;
    Settings().Run.Longitude = 138.75;
    Settings().Run.TimeZone = 9.5;
    const QString site = QStringLiteral("[Main Dataset Block A 2007]");
    const QString dm = ModelsFolder() + QStringLiteral("dm.ini");
    // Another site's file is replaced by this site's four lines.
    TextFiles::WriteAllText(dm, QStringLiteral("[Other 2007]\r\nlatitude=1\r\nlongitude=2\r\ntimezone=3\r\nStart=x\r\n"));
    ASSERT_TRUE(CreateModelConfigFiles(3, QStringLiteral("Block A"), QStringLiteral("2007"), 3, QStringLiteral("A"),
                                       QStringLiteral("Low"), QStringLiteral("Flood")));
    // The old section, its numbers and its Start line are gone, so a date from another site cannot
    // be taken for this one's.
    EXPECT_EQ(Lines(dm), (QStringList{site, "latitude=-34.5", "longitude=138.75", "timezone=9.5"}));
    // No chemical database here: the spray file is the site line alone; "Flood" writes the irrigation file.
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("dmspray.tmp")), QStringList{site});
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("irr.tmp")), QStringList{site});
    const QStringList dparms = Lines(ModelsFolder() + QStringLiteral("dparms.ini"));
    // The parameter file is checked by its line count, its first and last sections and two values
    // from the middle. Numbers are compared as text, so "45.0" must keep its zero.
    EXPECT_EQ(dparms.size(), 47);
    EXPECT_EQ(dparms.mid(0, 6), (QStringList{"[oilspotSurv]", "p_csu_1=1", "p_csu_2=50", "p_csu_3=99", "p_csu_4=10", ""}));
    EXPECT_EQ(dparms.mid(40), (QStringList{"[sporeSurv]", "p_spr_1=29", "p_spr_2=6", "p_spr_3=22.5", "", "[cohorts]",
                                           "visible=0.0"}));
    EXPECT_TRUE(dparms.contains(QStringLiteral("p_sic_2=45.0")));
    EXPECT_TRUE(dparms.contains(QStringLiteral("p_zoo_13=1.0")));

    // This site's file with the three keys stays as it is, though the location changed; parameter files that
    // exist are never rewritten; any other irrigation type leaves no "irr.tmp".
    TextFiles::WriteAllText(dm, site + QStringLiteral("\r\nStart=2006.10.05 07:30\r\nlatitude=0\r\nlongitude=0\r\n"
                                                      "timezone=0\r\n"));
    // The text is no valid parameter file on purpose: the file's existence alone decides, not its
    // content.
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("dparms.ini"), QStringLiteral("edited"));
    for (const char *type : {"dripper", "overhead", "none", ""}) {
        ASSERT_TRUE(CreateModelConfigFiles(3, QStringLiteral("Block A"), QStringLiteral("2007"), 3,
                                           QStringLiteral("A"), QStringLiteral("Low"), QString::fromLatin1(type)));
        // The file left by the "Flood" call above must be deleted on the first pass, since its
        // mere presence carries information.
        EXPECT_FALSE(QFileInfo::exists(ModelsFolder() + QStringLiteral("irr.tmp"))) << type;
    }
    ASSERT_TRUE(CreateModelConfigFiles(3, QStringLiteral("Block A"), QStringLiteral("2007"), 3, QStringLiteral("A"),
                                       QStringLiteral("Low"), QStringLiteral("UVSPRINK")));
    EXPECT_TRUE(QFileInfo::exists(ModelsFolder() + QStringLiteral("irr.tmp")));
    // The Start line is still there, so the file was kept and not rebuilt from the new location
    // values.
    EXPECT_EQ(Lines(dm)[1], QStringLiteral("Start=2006.10.05 07:30"));
    // The last model date is the Start value under this site's section.
    EXPECT_EQ(GetLastModelDate(3, QStringLiteral("Block A"), QStringLiteral("2007")),
              EncodeDate(2006, 10, 5) + EncodeTime(7, 30, 0, 0));
    EXPECT_EQ(TestSupport::FileBytes(ModelsFolder() + QStringLiteral("dparms.ini")), QByteArray("edited"));

    ASSERT_TRUE(CreateModelConfigFiles(1, QStringLiteral("Block A"), QStringLiteral("2007"), 3, QStringLiteral("A"),
                                       QStringLiteral("Low"), QStringLiteral("flood")));
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("bsparms.ini")), (QStringList{"[level]", "high=33", "low=3"}));
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("bsspray.tmp")), QStringList{site});
    // Model 1 has no Start value for this site, which reads as 0 and is no error.
    EXPECT_EQ(GetLastModelDate(1, QStringLiteral("Block A"), QStringLiteral("2007")), 0);
    // Ids 2, 4 and 5 have names in GetTargetName but are refused by these three functions, each
    // with its own heading before the id.
    EXPECT_EQ(Raised([] { CreateModelConfigFiles(2, {}, {}, 0, {}, {}, {}); }),
              QStringLiteral("Create Model Config Files\n\nUnknown ModelID 2"));
    EXPECT_EQ(Raised([] { GetLastModelDate(4, {}, {}); }),
              QStringLiteral("MeradoWeatherAndModels.GetLastModelDate()\n\nUnknown ModelID 4"));
    EXPECT_EQ(Raised([] { ExecuteMeradoModel(5, 1, {}, {}, true, 0, {}, {}, {}); }),
              QStringLiteral("Execute Merado Model\n\nUnknown ModelID 5"));

    // A bad date in a model's file: the box, and 0.
    TextFiles::WriteAllText(dm, site + QStringLiteral("\r\nStart=2006.13.05\r\n"));
    // Month 13 raises an error inside the parser, but here it is shown in a box and the date is
    // given as 0.
    EXPECT_EQ(GetLastModelDate(3, QStringLiteral("Block A"), QStringLiteral("2007")), 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Extract Date and Time from Ini File"));
}

TEST_F(MeradoFiles, TheModelProgramsRunOnTheRealRunnerWithoutMovingTheCurrentFolder)
{
    // Without a runner set the programs are started as real processes, which is why the next lines
    // write a real script.
    Settings().Runner = nullptr;
    const QString program = ModelsFolder() + QStringLiteral("VOLMILD.exe");
    EXPECT_FALSE(ExecuteMeradoModel(3, 1, QStringLiteral("Block A"), QStringLiteral("2007"), true, 3,
                                    QStringLiteral("A"), QStringLiteral("Low"), QStringLiteral("none")));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Unable to locate program...\n\n'") + program +
                                          QStringLiteral("'\n\nProcess Terminated"));
    const QString before = QDir::currentPath();
    // One run that succeeds and one that ends with 3, so the code in the message comes from a real
    // exit status.
    for (int code : {0, 3}) {
        // The script leaves the folder it ran in, so the working folder can be checked.
        TextFiles::WriteAllText(program, QStringLiteral("#!/bin/sh\npwd > ran-in.txt\nexit %1\n").arg(code));
        // The script needs the execute right; without it the start itself fails, which is the case
        // at the end of this test.
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Shell.Messages.clear();
        EXPECT_EQ(ExecuteMeradoModel(3, 1, QStringLiteral("Block A"), QStringLiteral("2007"), true, 3,
                                     QStringLiteral("A"), QStringLiteral("Low"), QStringLiteral("none")),
                  code == 0);
        EXPECT_EQ(QDir::currentPath(), before);
        // The script writes by a relative name, so finding the file here already shows where it
        // ran. The output of pwd ends in a line break, hence the trimming, and canonical paths
        // allow for links in the temporary folder.
        EXPECT_EQ(QFileInfo(QString::fromLatin1(TestSupport::FileBytes(ModelsFolder() + "ran-in.txt")).trimmed())
                      .canonicalFilePath(),
                  QFileInfo(ModelsFolder()).canonicalFilePath());
        if (code == 0) {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        } else {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Unable to execute program...\n\n'") + program +
                                                  QStringLiteral("'\n\nWindows Error Code : 3"));
        }
    }
    // A file that is no program cannot be started: -1.
    TextFiles::WriteAllText(program, QStringLiteral("not a program"));
    // Permissions are set without the execute right, so the system refuses to start the file.
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Shell.Messages.clear();
    EXPECT_FALSE(ExecuteMeradoModel(3, 1, QStringLiteral("Block A"), QStringLiteral("2007"), true, 3,
                                    QStringLiteral("A"), QStringLiteral("Low"), QStringLiteral("none")));
    ASSERT_EQ(Shell.Messages.size(), 1);
    // The number -1 marks a program that never started, in contrast to the exit code 3 above.
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("Windows Error Code : -1")));
}

TEST_F(MeradoFiles, WeatherSettingsAndGrowthStages)
{
    int gauge = 0, pdk = 0, block = 0;
    QString season = QStringLiteral("x"), crop = QStringLiteral("x");
    LoadWeatherSettings(gauge, pdk, block, season, crop);
    // With nothing saved the numbers come back as -999 and the texts empty, whatever the variables
    // held before.
    EXPECT_EQ((QList<int>{gauge, pdk, block}), (QList<int>{-999, -999, -999}));
    EXPECT_EQ(season + crop, QString());
    SaveWeatherSettings(1, 3, 5, QStringLiteral("2007"), QStringLiteral("A"));
    LoadWeatherSettings(gauge, pdk, block, season, crop);
    EXPECT_EQ((QList<int>{gauge, pdk, block}), (QList<int>{1, 3, 5}));
    EXPECT_EQ(season + crop, QStringLiteral("2007A"));
    EXPECT_EQ(GetMeradoStageNumber(40), 12);
    // A growth stage without a record gives -1 as its number and an empty name, so callers must
    // check for both.
    EXPECT_EQ(GetMeradoStageNumber(41), -1);
    EXPECT_EQ(GetGrowthStageName(40), QStringLiteral("Flowering"));
    EXPECT_EQ(GetGrowthStageName(41), QString());
    EXPECT_EQ(GetWeatherStationTypeCode(1), QStringLiteral("ENV"));
    // Station 2 has no type, which matches the empty StationType line written for it in the
    // station file test.
    EXPECT_EQ(GetWeatherStationTypeCode(2), QString());
    QVariant rain;
    GetRainGaugeMax(1, QStringLiteral("AvgRain"), rain);
    EXPECT_DOUBLE_EQ(rain.toDouble(), 80.5);
    GetRainGaugeMax(99, QStringLiteral("AvgRain"), rain);
    // An unknown gauge sets the value to 0 and does not leave the 80.5 of the previous call.
    EXPECT_EQ(rain.toDouble(), 0);
}

// convert.ini written while the writer is killed anywhere is the old file or the new one, whole.
TEST_F(MeradoFiles, AStationFileKilledWhileWrittenIsOldOrNewWhole)
{
    // A large file of the converter's own lines, so that writing it takes a while.
    const QString convert = GetWeatherStationFolder(1) + QStringLiteral("convert.ini");
    QString text = QStringLiteral("[lbam]\r\nDD=10\r\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("event%1=2006.10.01 10:00,MF\r\n").arg(i);
    TextFiles::WriteAllText(convert, text);
    // Brings the file into the form that the update itself writes for season 2007, so the old
    // state is a complete station file too.
    ASSERT_TRUE(UpdateWeatherStationIni(1, 3, 5, QStringLiteral("2007"), QStringLiteral("A")));
    const QByteArray old = TestSupport::FileBytes(convert);
    QElapsedTimer clock;
    clock.start();
    // A delay of 0 lets the child run to its end. This run supplies both the finished new content
    // and the time a whole update takes.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [] {
        Settings().Run.Season = QStringLiteral("2009");
        // A failed update is turned into an exception, so the child does not pass for a successful
        // one.
        if (!UpdateWeatherStationIni(1, 3, 5, QStringLiteral("2009"), QStringLiteral("A")))
            throw std::runtime_error("not written");
    }));
    // Nanoseconds become microseconds, the unit in which the kill delay is given below.
    const long span = long(clock.nsecsElapsed() / 1000);
    const QByteArray written = TestSupport::FileBytes(convert);
    // If both states were equal, the comparison in the loop would hold whatever happened to the
    // file.
    ASSERT_NE(written, old);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // Each run starts from the old content again, as the one before may have completed its
        // write.
        TextFiles::WriteFileWhole(convert, old);
        // The delays spread over the measured time: with 8 runs they are 1/9, 2/9 and so on up to
        // 8/9 of it, so the kills fall at different stages of the update.
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), [] {
            UpdateWeatherStationIni(1, 3, 5, QStringLiteral("2009"), QStringLiteral("A"));
        });
        killed += finished ? 0 : 1;
        const QByteArray found = TestSupport::FileBytes(convert);
        // Whole contents are compared, so a cut-off file or a mix of both states fails. The size
        // in the message helps to tell which it was.
        EXPECT_TRUE(found == old || found == written) << "run " << run << ": " << found.size() << " bytes";
    }
    // If every child had finished in time, the loop would have shown nothing about an interrupted
    // write.
    EXPECT_GT(killed, 0) << "no run was cut short";
    // No temporary file is left beside it that a later reader could take for the station's file.
    for (const QString &name : QDir(GetWeatherStationFolder(1)).entryList(QDir::Files))
        EXPECT_TRUE(name == QLatin1String("convert.ini") || name.startsWith(QLatin1String("convert.ini")))
            << name.toStdString();
}
