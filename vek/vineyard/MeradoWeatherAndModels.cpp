/*
 * Prepares the input files that outside grape disease and weather programs read, starts those
 * programs, and reads dates and events back from the ini files in their folders. Both launch
 * methods follow one path: check that the program file exists, write the station and profile
 * files, add config files for a model run, then hand over to StartProgram. The files under
 * MeradoFolder() and the process-wide Settings() are the shared state, so the root folder, season,
 * coordinates and any replacement runner or clock must be set before a launch. Text files tie a
 * run together through the site name, which serves as their section heading. A date of 0 stands
 * for "no date" throughout.
 */
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientPaths.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/CropSeasonEstimates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace SysUtils;

namespace MeradoWeatherAndModels {

namespace {

// Parallel to kDisplayNames and indexed by ModelID - 1, so the order of both arrays is fixed by
// the model ids: id 4 gives "lbam" and "Light Brown Apple Moth". GetTargetName holds the matching
// range check.
const char *const kShortNames[] = {"bs", "bt", "dm", "lbam", "pm", "mb"};
const char *const kDisplayNames[] = {"Black Spot",   "Botrytis",       "Downy Mildew",
                                     "Light Brown Apple Moth", "Powdery Mildew", "Mealybugs"};

void ShowError(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Error"), Text, VekMessage::mkError, VekMessage::taCenter);
}

QString AppTitle()
{
    return QCoreApplication::applicationName();
}

// A file of the models folder is replaced: the old one goes first (a file that cannot be removed raises).
void DeleteOldFile(const QString &FileName)
{
    if (QFileInfo::exists(FileName) && !QFile::remove(FileName))
        throw EInOutError(QStringLiteral("Unable to delete file \"%1\"").arg(FileName));
}

void WriteLines(const QString &FileName, const QStringList &Lines)
{
    TextFiles::WriteAllLines(FileName, Lines);
}

// Part of a model date-time text: characters From..From+Count-1 (1-based) as a number, -1 when not one.
int DatePart(const QString &Text, int From, int Count)
{
    bool ok = false;
    // For "2024.03.15 08:30", From 6 and Count 2 pick "03" and give 3. A range past the end of the
    // text yields an empty string, which fails the conversion and so comes back as -1.
    const int value = Text.mid(From - 1, Count).trimmed().toInt(&ok);
    return ok ? value : -1;
}

[[noreturn]] void RaiseInvalid(const char *Part)
{
    throw Exception(Format(QStringLiteral("Invalid \"%s\" value in file."), QString::fromLatin1(Part)));
}

// Goes through GetWeatherStationFolder, which creates the folder, so this is the path for writing;
// StationIniFileToRead is its counterpart without that side effect.
QString StationIniFile(int GaugeID)
{
    return GetWeatherStationFolder(GaugeID) + QStringLiteral("convert.ini");
}

// The station's convert.ini for reading: no folder is made, and a station without a usable name has none.
QString StationIniFileToRead(int GaugeID)
{
    try {
        return MeradoFolder() + GetWeatherStationFolderName(GaugeID) + QStringLiteral("/convert.ini");
    } catch (const Exception &) {
        // An empty file name never exists on disk, so the ini readers treat such a station like
        // one whose file has not been made yet and return their defaults.
        return QString();
    }
}

QString UnlocatedText(const QString &Program)
{
    return QStringLiteral("Unable to locate program...\n\n") + dbUtil::Quote(Program) +
           QStringLiteral("\n\nProcess Terminated");
}

// The runner in Settings() is looked up on each call and wins over the built-in one, so it can be
// swapped between runs. The built-in runner is created on first need and then kept for the life of
// the process.
IModelProgramRunner &Runner()
{
    static std::unique_ptr<IModelProgramRunner> process;
    if (Settings().Runner)
        return *Settings().Runner;
    if (!process)
        process = NewProcessRunner();
    return *process;
}

// Runs or starts an outside program as both the converter and the model programs are run.
bool StartProgram(const QString &Program, const QString &StartFolder, bool Wait)
{
    int code = 0;
    bool ok = false;
    if (Wait) {
        // A waited run is given ModelsFolder() whatever StartFolder says, and counts as successful
        // when the exit code is 0. StartFolder matters for a run that is not waited for.
        code = Runner().RunAndWait(Program, ModelsFolder());
        ok = code == 0;
    } else {
        ok = Runner().Start(Program, StartFolder);
        // The code is shown just in the failure message below, so its value after a successful
        // start reaches nobody; a failed start reports 0.
        code = ok ? 33 : 0;
    }
    if (!ok)
        ShowError(AppTitle(), QStringLiteral("Unable to execute program...\n\n") + dbUtil::Quote(Program) +
                                  QStringLiteral("\n\nWindows Error Code : ") + QString::number(code));
    return ok;
}

// The table lookups in this code take their tables as a variant holding a string list, even for a
// single table.
QVariant TableList(const char *Table)
{
    return QVariant(QStringList{QString::fromLatin1(Table)});
}

} // namespace

// ---- Settings

TMeradoSettings &Settings()
{
    // Built on first use and shared by the whole process. Callers get a reference, so a change
    // made through it is seen by the next path or launch.
    static TMeradoSettings settings;
    return settings;
}

void ResetSettings()
{
    // Assigns over the existing object instead of replacing it, so references obtained earlier
    // stay valid and see the defaults.
    Settings() = TMeradoSettings();
}

// ---- Names and folders

QString GetTargetName(int ModelID, bool Short)
{
    // Guards the array access below, which has no bounds check of its own: 0 or 7 would read
    // outside the tables.
    if (ModelID < 1 || ModelID > 6)
        throw Exception(QStringLiteral("MeradoWeatherAndModels.GetTargetName()\n\nUnknown ModelID ") +
                        QString::number(ModelID));
    return QString::fromLatin1(Short ? kShortNames[ModelID - 1] : kDisplayNames[ModelID - 1]);
}

// Keeps the rule that the result ends in a slash, because callers append names directly: a Root of
// "D:/m" becomes "D:/m/", and ModelsFolder() then gives "D:/m/Exe/".
QString MeradoFolder()
{
    QString root = Settings().Root;
    if (root.isEmpty())
        root = ClientPaths::DataFolder() + QStringLiteral("Merado/");
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString ModelsFolder()
{
    return MeradoFolder() + QStringLiteral("Exe/");
}

QString RulesFolder()
{
    return MeradoFolder() + QStringLiteral("Clips/");
}

// Reads by fixed position, as in "2024.03.15 08:30": year at 1-4, month at 6-7, day at 9-10, hour
// at 12-13, minute at 15-16. The separators are not checked. Empty text means no date and gives 0,
// while a part that is not a number raises, naming that part.
TDateTime ParseModelDateTime(const QString &Text)
{
    if (Text.isEmpty())
        return 0;
    const int year = DatePart(Text, 1, 4);
    const int month = DatePart(Text, 6, 2);
    const int day = DatePart(Text, 9, 2);
    if (year <= 0)
        RaiseInvalid("Year");
    if (month <= 0)
        RaiseInvalid("Month");
    if (day <= 0)
        RaiseInvalid("Day");
    TDateTime result = EncodeDate(year, month, day);
    // Ten characters are just the "yyyy.mm.dd" part, so such a text stands for midnight of that
    // day.
    if (Text.trimmed().size() <= 10)
        return result;
    const int hour = DatePart(Text, 12, 2);
    const int minute = DatePart(Text, 15, 2);
    // Zero is a proper hour and minute, so these tests reject only the -1 of an unreadable part,
    // whereas year, month and day must be above zero.
    if (hour < 0)
        RaiseInvalid("Hour");
    if (minute < 0)
        RaiseInvalid("Minute");
    return result + EncodeTime(hour, minute, 0, 0);
}

// The result is a lookup key as well as a label: it heads the sections of the spray, irrigation
// and dm.ini files and is used again by GetLastModelDate, so a change of format loses the link to
// existing entries. Client "Hill", paddock "P1" and season "2024" give "Hill P1 2024"; empty parts
// add no extra space.
QString GetModelSiteName(const QString &Enterprise, const QString &Paddock, const QString &Season)
{
    QString site = Enterprise.isEmpty() ? Global::GetSafeDefaultClientName() : Enterprise;
    if (!Paddock.isEmpty())
        site += QLatin1Char(' ') + Paddock;
    if (!Season.isEmpty())
        site += QLatin1Char(' ') + Season;
    return site;
}

QString GetWeatherStationFolderName(int GaugeID)
{
    QString name = dBLists::GetRainGaugeName(GaugeID);
    // Removing the slash keeps the name to one folder level below MeradoFolder(); "North/East?"
    // becomes "NorthEast".
    for (const QChar c : QStringLiteral("\";/*?|<>[]"))
        name.remove(c);
    // Trimming comes after the removal because a removed character can expose a space: "* Hill"
    // becomes "Hill".
    name = name.trimmed();
    // "." and ".." name folders that already exist above the station's: such a name counts as none.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        throw Exception(QStringLiteral("Unable to retrieve Folder name from Weather Station ID"));
    return name;
}

// Creates the folder when needed and leaves an existing one alone, so the returned path, with its
// closing slash, is ready for writing.
QString GetWeatherStationFolder(int GaugeID)
{
    const QString folder = MeradoFolder() + GetWeatherStationFolderName(GaugeID) + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        ShowError(QStringLiteral("Get Weather Station Path"),
                  QStringLiteral("Unable to create subfolder for Weather Station.\n\n") + dbUtil::Quote(folder) +
                      QStringLiteral("\n\nProcess Terminated"));
        // The user has already seen the message, so the work ends with the silent EAbort, which
        // callers with a general handler rethrow ahead of it.
        Abort();
    }
    return folder;
}

QString GetClientStateText()
{
    QString state;
    Global::GetCurrentClientInfo(0, 6, state);
    // This set also takes out dots, so a state entered as "N.S.W." is written to profile.dat as
    // "NSW".
    for (const QChar c : QStringLiteral("\";./:*?\\|<>[]"))
        state.remove(c);
    return state.trimmed();
}

// ---- Settings files

TDateTime ReadIniDateTime(const QString &FileName, const QString &Section, const QString &Key)
{
    // A missing file is an ordinary case, such as a station not yet converted, and gives 0 without
    // a message.
    if (!QFileInfo::exists(FileName))
        return 0;
    try {
        // A missing key reads as empty text and so gives 0 quietly; text that is present but
        // malformed raises and ends in the message below. Callers can't tell these cases apart by
        // the result.
        return ParseModelDateTime(TIniFile(FileName).ReadString(Section, Key, QString()));
    } catch (...) {
        ShowError(QStringLiteral("Extract Date and Time from Ini File"),
                  QStringLiteral("Unable to extract Date value from file\n\n") + dbUtil::Quote(FileName) +
                      QStringLiteral("\n\n") + MessageHooks::ExceptionMessage(std::current_exception()) +
                      QStringLiteral("\n\nProcess Terminated"));
        return 0;
    }
}

void ReadIniString(const QString &FileName, const QString &Section, const QString &Key, const QString &Default,
                   QString &Value)
{
    if (!QFileInfo::exists(FileName)) {
        Value = Default;
        return;
    }
    try {
        // A blank entry counts as missing and falls back to Default. If the read itself raises,
        // the message is shown and Value keeps what the caller passed in.
        Value = TIniFile(FileName).ReadString(Section, Key, QString()).trimmed();
        if (Value.isEmpty() && !Default.isEmpty())
            Value = Default;
    } catch (...) {
        ShowError(QStringLiteral("Extract String value from Ini File"),
                  QStringLiteral("Unable to extract string value from file\n\n") + dbUtil::Quote(FileName) +
                      QStringLiteral("\n\n") + MessageHooks::ExceptionMessage(std::current_exception()) +
                      QStringLiteral("\n\nProcess Terminated"));
    }
}

TDateTime GetLastModelDate(int ModelID, const QString &Paddock, const QString &Season)
{
    QString file;
    if (ModelID == miBlackSpot)
        file = QStringLiteral("bs.ini");
    else if (ModelID == miDownyMildew)
        file = QStringLiteral("dm.ini");
    else
        throw Exception(QStringLiteral("MeradoWeatherAndModels.GetLastModelDate()\n\nUnknown ModelID ") +
                        QString::number(ModelID));
    // The empty enterprise makes GetModelSiteName use the default client, the same way
    // CreateModelConfigFiles builds its section, so both address the same site.
    return ReadIniDateTime(ModelsFolder() + file, GetModelSiteName(QString(), Paddock, Season), QStringLiteral("Start"));
}

TDateTime GetWeatherConvertEndTime(int GaugeID)
{
    return ReadIniDateTime(StationIniFileToRead(GaugeID), QStringLiteral("Merado"), QStringLiteral("EndTime"));
}

void ReadWeatherConvertString(int GaugeID, const QString &Section, const QString &Key, const QString &Default,
                              QString &Value)
{
    ReadIniString(StationIniFileToRead(GaugeID), Section, Key, Default, Value);
}

// FieldName goes into the SQL text as it stands, so it must be a column name fixed in the code,
// not user input. A missing gauge or a null column comes back as 0, which lets callers convert the
// value to a number or date without a null check.
void GetRainGaugeMax(int GaugeID, const QString &FieldName, QVariant &Value)
{
    dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, TableList("RainGauges"), dbUtil::taMaximum,
                                  QStringLiteral("Max(") + FieldName + QLatin1Char(')'),
                                  QStringLiteral("Where (GaugeID = %1)").arg(GaugeID), true, 0, true, Value);
    if (Value.isNull() || !Value.isValid())
        Value = 0;
}

QString GetWeatherStationTypeCode(int GaugeID)
{
    QVariant type;
    GetRainGaugeMax(GaugeID, QStringLiteral("WeatherStationTypeID"), type);
    static const char *const codes[] = {"ENV", "MON", "CR10", "MEA", "ADC"};
    const int t = type.toInt();
    // Ids 1 to 5 select a code, so 3 gives "CR10". The 0 that stands for an unset type, and ids
    // above 5, give an empty string.
    return t >= 1 && t <= 5 ? QString::fromLatin1(codes[t - 1]) : QString();
}

// Writes two files with different lifetimes: LBAM.ini is replaced by fixed defaults, while the
// station's convert.ini is changed key by key so that its other entries survive. PdkID and
// CropCode have no effect on the result.
bool UpdateWeatherStationIni(int GaugeID, int PdkID, int PerennialID, const QString &Season, const QString &CropCode)
{
    Q_UNUSED(PdkID);
    Q_UNUSED(CropCode);
    // This variable follows the file being worked on, so that the handler at the end can name the
    // one that failed.
    QString file = ModelsFolder() + QStringLiteral("LBAM.ini");
    try {
        QDir().mkpath(ModelsFolder());
        DeleteOldFile(file);
        WriteLines(file, {QStringLiteral("[defaults]"), QStringLiteral("upperT=29"), QStringLiteral("lowerT=7"),
                          QString(), QStringLiteral("[events]"), QStringLiteral("count=6"), QStringLiteral("1=215,MF"),
                          QStringLiteral("2=400,EH"), QStringLiteral("3=940,MF"), QStringLiteral("4=1125,EH"),
                          QStringLiteral("5=1665,MF"), QStringLiteral("6=1850,EH")});
        file = StationIniFile(GaugeID);
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("defaults"), QStringLiteral("StationType"), GetWeatherStationTypeCode(GaugeID));
        QVariant value;
        GetRainGaugeMax(GaugeID, QStringLiteral("SamplingInterval"), value);
        ini.WriteInteger(QStringLiteral("defaults"), QStringLiteral("IntervalMin"), int(value.toDouble()));
        // Just seeds the entry: an existing DD is kept across updates. GetNextLBAMEvent reports no
        // event while DD is 0 or less.
        if (!ini.ValueExists(QStringLiteral("lbam"), QStringLiteral("DD")))
            ini.WriteString(QStringLiteral("lbam"), QStringLiteral("DD"), QStringLiteral("0"));
        GetRainGaugeMax(GaugeID, QStringLiteral("LBAM"), value);
        // The gauge's LBAM column is read as a date number, and 0 means it was not set; the start
        // then becomes the current date, taken from the replaceable clock if there is one.
        TDateTime start = value.toDouble();
        if (start <= 0)
            start = Settings().Now ? Settings().Now() : ProgramNow();
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("start"),
                        FormatDateTime(QStringLiteral("yyyy.mm.dd"), start) + QStringLiteral(" 00:00"));
        TDateTime budburst = CropSeasonEstimates::GetCropSeasonEstimate(PerennialID, Settings().Run.Season,
                                                                       QStringLiteral("EstimatedBudBurst"));
        // Without an estimate, budburst falls in the year before the season, on the month and day
        // of the start date: season "2024" with a start of 15 September gives 2023.09.15. A season
        // that is not a plain number, such as "2023/24", makes the current year take its place.
        if (budburst <= 0) {
            bool ok = false;
            int year = Season.toInt(&ok);
            if (!ok)
                year = YearOf(Settings().Now ? Settings().Now() : ProgramNow());
            budburst = EncodeDate(year - 1, MonthOf(start), DayOf(start));
        }
        ini.WriteString(QStringLiteral("lbam"), QStringLiteral("budburst"),
                        FormatDateTime(QStringLiteral("yyyy.mm.dd"), budburst));
        std::unique_ptr<TovQuery> temps = dbUtil::OpenQuery(
            QStringLiteral("Select * from Temperatures where GaugeID = %1").arg(GaugeID), dbUtil::ooReRaise);
        // The month number is the key in both sections, so if two rows carry the same month the
        // later one read wins.
        for (temps->First(); !temps->Eof(); temps->Next()) {
            const QString month = temps->FieldByName(QStringLiteral("MonthNumber"))->AsString();
            ini.WriteString(QStringLiteral("MonthlyAvMin"), month,
                            temps->FieldByName(QStringLiteral("MinReading"))->AsString());
            ini.WriteString(QStringLiteral("MonthlyAvMax"), month,
                            temps->FieldByName(QStringLiteral("MaxReading"))->AsString());
        }
        GetRainGaugeMax(GaugeID, QStringLiteral("TotalRain"), value);
        ini.WriteString(QStringLiteral("Rain"), QStringLiteral("SeptOctLastYear"), FloatToStr(value.toDouble()));
        GetRainGaugeMax(GaugeID, QStringLiteral("AvgRain"), value);
        ini.WriteString(QStringLiteral("Rain"), QStringLiteral("SeptOctAv"), FloatToStr(value.toDouble()));
        // RunWeatherConversion goes on to start the converter, so the entries must be on disk
        // before this method returns.
        ini.UpdateFile();
        return true;
    } catch (const EAbort &) {
        // GetWeatherStationFolder has shown its own message before aborting; passing EAbort on
        // avoids a second one.
        throw;
    } catch (...) {
        ShowError(QStringLiteral("Update Weather Station (.ini File)"),
                  QStringLiteral("Unable to update Weather Station (.ini File)\n\n") + file + QStringLiteral("\n\n") +
                      MessageHooks::ExceptionMessage(std::current_exception()) +
                      QStringLiteral("\n\nProcess Terminated"));
        return false;
    }
}

// Describes the plot for the outside programs. Trouble with the station file or with deleting the
// old profile raises, while a failure in building or writing the new one shows a message and
// returns false, so callers must be ready for both. A GaugeID of 0 or less leaves the StationPath
// line out.
bool CreateProfileDat(int GaugeID, const QString &Paddock, const QString &Season)
{
    QString stationPath;
    if (GaugeID > 0) {
        stationPath = QString(GetWeatherStationFolder(GaugeID) + GetWeatherStationFolderName(GaugeID) +
                              QStringLiteral(".wtr"))
                          .trimmed();
        // An empty weather file is created so that StationPath names a file that exists; one that
        // already holds readings is left untouched.
        if (!QFileInfo::exists(stationPath)) {
            QFile wtr(stationPath);
            if (!wtr.open(QIODevice::WriteOnly))
                throw EInOutError(QStringLiteral("Unable to create file \"%1\"").arg(stationPath));
        }
    }
    const QString file = ModelsFolder() + QStringLiteral("profile.dat");
    QDir().mkpath(ModelsFolder());
    DeleteOldFile(file);
    try {
        const QString enterprise = Global::GetSafeDefaultClientName();
        QStringList lines = {QStringLiteral("[Plot]"), QStringLiteral("winery=ZEBO"), QStringLiteral("name=") + Paddock,
                             QStringLiteral("enterprise=") + enterprise, QStringLiteral("season=") + Season,
                             QStringLiteral("site=") + GetModelSiteName(enterprise, Paddock, Season)};
        if (GaugeID > 0)
            lines << QStringLiteral("StationPath=") + QFileInfo(stationPath).absoluteFilePath();
        lines << QStringLiteral("ausstate=") + GetClientStateText();
        WriteLines(file, lines);
        return true;
    } catch (...) {
        ShowError(QStringLiteral("Create Profile DAT File"),
                  QStringLiteral("Unable to create \"profile.dat\" file.\n\n") + file + QStringLiteral("\n\n") +
                      MessageHooks::ExceptionMessage(std::current_exception()) +
                      QStringLiteral("\n\nProcess Terminated"));
        return false;
    }
}

// Writes the set of files a model reads, with a different rule for each: dm.ini is kept if
// complete, the spray file is rewritten, irr.tmp exists just for certain irrigation types, and the
// parameter file is created once. An unknown ModelID raises before anything is written; later
// failures show a message naming the current file and return false.
bool CreateModelConfigFiles(int ModelID, const QString &Paddock, const QString &Season, int PdkID,
                            const QString &CropCode, const QString &GrowthRate, const QString &IrrigationType)
{
    QString sprayFile, parmFile;
    if (ModelID == miBlackSpot) {
        sprayFile = QStringLiteral("bsspray.tmp");
        parmFile = QStringLiteral("bsparms.ini");
    } else if (ModelID == miDownyMildew) {
        sprayFile = QStringLiteral("dmspray.tmp");
        parmFile = QStringLiteral("dparms.ini");
    } else {
        throw Exception(QStringLiteral("Create Model Config Files\n\nUnknown ModelID ") + QString::number(ModelID));
    }
    const QString folder = ModelsFolder();
    const QString section = QLatin1Char('[') + GetModelSiteName(QString(), Paddock, Season) + QLatin1Char(']');
    QString file;
    try {
        QDir().mkpath(folder);
        if (ModelID == miDownyMildew) {
            file = folder + QStringLiteral("dm.ini");
            const QString text = QFileInfo::exists(file) ? TextFiles::ReadAllText(file) : QString();
            // The existing file is kept when it has this site's section and the three keys, which
            // preserves the "Start" entry GetLastModelDate reads. Otherwise the whole file is
            // replaced, including sections for other sites.
            if (!(text.contains(section) && text.contains(QLatin1String("latitude=")) &&
                  text.contains(QLatin1String("longitude=")) && text.contains(QLatin1String("timezone=")))) {
                const TMeradoRun &run = Settings().Run;
                WriteLines(file, QStringList{section, QStringLiteral("latitude=") + FloatToStr(run.Latitude),
                                             QStringLiteral("longitude=") + FloatToStr(run.Longitude),
                                             QStringLiteral("timezone=") + FloatToStr(run.TimeZone)});
            }
        }
        file = folder + sprayFile;
        // The section line goes in first, so the file has its heading even when a site has no
        // sprays.
        QStringList lines = {section};
        GetSprayRecords(ModelID, lines, Paddock, Season, PdkID, CropCode, GrowthRate);
        WriteLines(file, lines);
        if (ModelID == miDownyMildew) {
            file = folder + QStringLiteral("irr.tmp");
            // Deleted before the type is checked; otherwise a site without flood or sprinkler
            // records would run with the irrigation left by an earlier one.
            DeleteOldFile(file);
            if (IrrigationType.compare(QLatin1String("flood"), Qt::CaseInsensitive) == 0 ||
                IrrigationType.compare(QLatin1String("uvsprink"), Qt::CaseInsensitive) == 0) {
                QStringList irrigation = {section};
                GetIrrigationRecords(ModelID, irrigation, Paddock, Season, PdkID, CropCode, GrowthRate);
                WriteLines(file, irrigation);
            }
        }
        file = folder + parmFile;
        // These are starting values, so an existing file is never overwritten and adjusted
        // parameters survive later runs. Deleting the file brings the defaults back.
        if (!QFileInfo::exists(file)) {
            if (ModelID == miBlackSpot)
                WriteLines(file, {QStringLiteral("[level]"), QStringLiteral("high=33"), QStringLiteral("low=3")});
            else
                WriteLines(
                    file,
                    {QStringLiteral("[oilspotSurv]"), QStringLiteral("p_csu_1=1"), QStringLiteral("p_csu_2=50"),
                     QStringLiteral("p_csu_3=99"), QStringLiteral("p_csu_4=10"), QString(), QStringLiteral("[secInf]"),
                     QStringLiteral("p_sic_1=1.3"), QStringLiteral("p_sic_2=45.0"), QStringLiteral("p_sic_3=50.0"),
                     QStringLiteral("p_sic_4=71"), QStringLiteral("p_sic_5=1.0"), QStringLiteral("p_sic_6=0.5"),
                     QStringLiteral("p_sic_7=0.2"), QString(), QStringLiteral("[zooRel]"),
                     QStringLiteral("p_zoo_1=1.3"), QStringLiteral("p_zoo_2=50.0"), QStringLiteral("p_zoo_3=25"),
                     QStringLiteral("p_zoo_4=2"), QStringLiteral("p_zoo_10=2.5"), QStringLiteral("p_zoo_11=960"),
                     QStringLiteral("p_zoo_12=1200"), QStringLiteral("p_zoo_13=1.0"), QStringLiteral("p_zoo_21=5.0"),
                     QStringLiteral("p_zoo_22=2.5"), QStringLiteral("p_zoo_23=10.0"), QStringLiteral("p_zoo_31=8.0"),
                     QString(), QStringLiteral("[sporulation]"), QStringLiteral("p_spo_1=1.3"),
                     QStringLiteral("p_spo_2=12"), QStringLiteral("p_spo_3=240"), QStringLiteral("p_spo_4=11"),
                     QStringLiteral("p_spo_5=20"), QStringLiteral("p_spo_6=27"), QStringLiteral("p_spo_7=30"),
                     QStringLiteral("p_spo_8=1"), QStringLiteral("p_spo_9=0.1"), QString(),
                     QStringLiteral("[sporeSurv]"), QStringLiteral("p_spr_1=29"), QStringLiteral("p_spr_2=6"),
                     QStringLiteral("p_spr_3=22.5"), QString(), QStringLiteral("[cohorts]"),
                     QStringLiteral("visible=0.0")});
        }
        return true;
    } catch (...) {
        ShowError(QStringLiteral("Create Model Config Files"),
                  Format(QStringLiteral("Unable to create %s model config files."), GetTargetName(ModelID, false)) +
                      QStringLiteral("\n\n") + file + QStringLiteral("\n\n") +
                      MessageHooks::ExceptionMessage(std::current_exception()) +
                      QStringLiteral("\n\nProcess Terminated"));
        return false;
    }
}

// Returns the [lbam] lines from the first event entry onward, or false when there is no file or no
// event.
bool GetLBAMEvents(int GaugeID, QStringList &Lines)
{
    try {
        const QString file = StationIniFileToRead(GaugeID);
        if (file.isEmpty() || !QFileInfo::exists(file))
            return false;
        Lines = TIniFile(file).ReadSectionValues(QStringLiteral("lbam"));
        // Drops leading entries such as DD, start and budburst. Lines after the first event are
        // not filtered, so the caller still has to check each one.
        while (!Lines.isEmpty() &&
               !(Lines.first().toLower().startsWith(QLatin1String("event")) && Lines.first().contains(QLatin1Char('='))))
            Lines.removeFirst();
        return !Lines.isEmpty();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Get LBAM Events"));
        return false;
    }
}

bool GetNextLBAMEvent(int GaugeID, QString &Code, QString &DateText)
{
    // Both results are filled before the early exits, so a caller has text to show even when the
    // answer is false.
    Code = QStringLiteral("Unknown");
    DateText = QStringLiteral("Unknown");
    const TDateTime endTime = GetWeatherConvertEndTime(GaugeID);
    // Without an end time there is nothing to compare events with, since "next" means after the
    // last converted weather reading.
    if (endTime <= 0)
        return false;
    QString dd;
    ReadWeatherConvertString(GaugeID, QStringLiteral("lbam"), QStringLiteral("DD"), QStringLiteral("0"), dd);
    if (Global::SafeStrToFloat(dd, 0) <= 0)
        return false;
    QStringList lines;
    if (!GetLBAMEvents(GaugeID, lines))
        return false;
    for (const QString &line : lines) {
        // "event1=2024.10.02 06:00,MF" leaves "2024.10.02 06:00,MF", which the comma splits into
        // the time and the code.
        const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        const QString code = value.mid(comma + 1).trimmed();
        // Besides other event kinds, this skips unrelated entries that follow the events in the
        // section. It comes before the date is parsed, because ParseModelDateTime raises on text
        // that is no date.
        if (code.compare(QLatin1String("MF"), Qt::CaseInsensitive) != 0 &&
            code.compare(QLatin1String("EH"), Qt::CaseInsensitive) != 0)
            continue;
        const TDateTime time = ParseModelDateTime(value.left(comma).trimmed());
        // The first match in file order is returned, so the result is the nearest event as long as
        // the entries are listed by time. An event exactly at endTime counts as past.
        if (time > 0 && time > endTime) {
            Code = code;
            DateText = FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), time);
            return true;
        }
    }
    return false;
}

// ---- Outside programs

bool RunWeatherConversion(int GaugeID, int PdkID, int PerennialID, const QString &Paddock, const QString &Season,
                          const QString &CropCode, bool Wait)
{
    const QString program = ModelsFolder() + QStringLiteral("WTRIN.exe");
    // Checked before any file is deleted or written, so a missing program leaves the earlier
    // results in place.
    if (!QFileInfo::exists(program)) {
        ShowError(AppTitle(), UnlocatedText(program));
        return false;
    }
    // These two are in the models folder, apart from the station's own convert.ini. Removing them
    // keeps files of an earlier conversion from being mistaken for this one's.
    DeleteOldFile(ModelsFolder() + QStringLiteral("convert.ini"));
    DeleteOldFile(ModelsFolder() + QStringLiteral("wtrin.wtr"));
    const QString station = GetWeatherStationFolder(GaugeID);
    // Evaluated left to right: the profile is not written if the station settings failed. Either
    // method has already shown its message, so nothing is added here.
    if (!UpdateWeatherStationIni(GaugeID, PdkID, PerennialID, Season, CropCode) ||
        !CreateProfileDat(GaugeID, Paddock, Season))
        return false;
    return StartProgram(program, station, Wait);
}

bool ExecuteMeradoModel(int ModelID, int GaugeID, const QString &Paddock, const QString &Season, bool Wait, int PdkID,
                        const QString &CropCode, const QString &GrowthRate, const QString &IrrigationType)
{
    QString program;
    if (ModelID == miBlackSpot)
        program = QStringLiteral("VOLSPOT.exe");
    else if (ModelID == miDownyMildew)
        program = QStringLiteral("VOLMILD.exe");
    else
        throw Exception(QStringLiteral("Execute Merado Model\n\nUnknown ModelID ") + QString::number(ModelID));
    program = ModelsFolder() + program;
    if (!QFileInfo::exists(program)) {
        ShowError(AppTitle(), UnlocatedText(program));
        return false;
    }
    if (!CreateProfileDat(GaugeID, Paddock, Season) ||
        !CreateModelConfigFiles(ModelID, Paddock, Season, PdkID, CropCode, GrowthRate, IrrigationType))
        return false;
    // With Wait the result means the model ended with exit code 0; without it, true says no more
    // than that the program was started, and its output may not be there yet.
    return StartProgram(program, ModelsFolder(), Wait);
}

// ---- Weather settings

void LoadWeatherSettings(int &GaugeID, int &PdkID, int &PerennialID, QString &Season, QString &CropCode)
{
    // -999 marks an id that was never saved. Being below 1, it also makes CreateProfileDat leave
    // out the station.
    GaugeID = ConfigFiler::GetConfigInteger(1, QStringLiteral("MeradoWtrGaugeID"), -999);
    PdkID = ConfigFiler::GetConfigInteger(1, QStringLiteral("MeradoWtrPdkID"), -999);
    // The key is spelled this way in SaveWeatherSettings too; both must change together, or saved
    // values are no longer found.
    PerennialID = ConfigFiler::GetConfigInteger(1, QStringLiteral("MeradoWtrPennialID"), -999);
    Season = ConfigFiler::GetConfigString(1, QStringLiteral("MeradoWtrSeason"), QString());
    CropCode = ConfigFiler::GetConfigString(1, QStringLiteral("MeradoWtrCropCode"), QString());
}

void SaveWeatherSettings(int GaugeID, int PdkID, int PerennialID, const QString &Season, const QString &CropCode)
{
    ConfigFiler::SetConfigInteger(1, QStringLiteral("MeradoWtrGaugeID"), GaugeID);
    ConfigFiler::SetConfigInteger(1, QStringLiteral("MeradoWtrPdkID"), PdkID);
    ConfigFiler::SetConfigInteger(1, QStringLiteral("MeradoWtrPennialID"), PerennialID);
    ConfigFiler::SetConfigString(1, QStringLiteral("MeradoWtrSeason"), Season);
    ConfigFiler::SetConfigString(1, QStringLiteral("MeradoWtrCropCode"), CropCode);
}

// ---- Growth stages

int GetMeradoStageNumber(int GrowthID)
{
    QVariant value;
    dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, TableList("GrowthStagesMaster"), dbUtil::taMaximum,
                                  QStringLiteral("Max(MeradoGrowthStageID)"),
                                  QStringLiteral("Where GrowthID = %1").arg(GrowthID), true, -1, true, value);
    // No row or no mapped stage gives -1, unlike GetRainGaugeMax, so a stored stage number of 0
    // stays distinct from "none".
    return value.isNull() || !value.isValid() ? -1 : value.toInt();
}

QString GetGrowthStageName(int GrowthID)
{
    QVariant value;
    dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, TableList("GrowthStagesMaster"), dbUtil::taFirst,
                                  QStringLiteral("First(Stage)"), QStringLiteral("Where GrowthID = %1").arg(GrowthID),
                                  true, QString(), true, value);
    // A growth id without a stage gives an empty name instead of an error.
    return value.isNull() ? QString() : value.toString();
}

} // namespace MeradoWeatherAndModels
