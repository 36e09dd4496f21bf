#pragma once
// The vineyard pest and disease models as far as files, folders, outside programs and rule sessions go. The
// models run partly in outside programs (the weather converter WTRIN.exe and the disease models VOLSPOT.exe and
// VOLMILD.exe) that talk to the program only through small settings files, and partly in rule sessions on rule
// files of the rules folder.
//
// Folders: the "Merado" tree beside the databases ("Exe/" the outside programs and their files, "Clips/" the rule
// files, one folder per weather station). The tree, the clock, the program runner and the rule engine come
// through one settings object, so that tests and the benchmark can put their own in.

#include "platform/rtl/SysUtils.h"
#include "vek/vineyard/ModelProgramRunner.h"
#include "vek/vineyard/RuleSession.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace MeradoWeatherAndModels {

// The models: 1 black spot, 2 botrytis, 3 downy mildew, 4 light brown apple moth, 5 powdery mildew, 6 mealybugs.
enum TModelID : int { miBlackSpot = 1, miBotrytis, miDownyMildew, miLBAM, miPowderyMildew, miMealybugs };

// The area a model run is for (the first area of the wizard's run).
struct TMeradoArea {
    QString Pdk;
    int PdkID = 0;
    QString CropCode;
    int PerennialID = 0;
    int GrowthID = 0;
    int GaugeID = 0;
};

// What the model wizard knows of the job being entered; the model routines read it from the settings.
struct TMeradoRun {
    int JobNo = 0;
    TDateTime JobDate = 0;
    QString Season;
    QList<int> SelectedModels;
    QList<TMeradoArea> Areas;
    // The weather location of the area's station, for "dm.ini".
    double Latitude = 0;
    double Longitude = 0;
    double TimeZone = 0;
};

struct TMeradoSettings {
    // The "Merado" folder with a trailing "/"; empty: the data folder's "Merado/".
    QString Root;
    // Empty: the program's clock.
    std::function<TDateTime()> Now;
    // Null: the outside programs are run by QProcess.
    std::shared_ptr<IModelProgramRunner> Runner;
    // Empty: CLIPS.
    std::function<std::unique_ptr<IRuleSession>()> NewRuleSession;
    TMeradoRun Run;
};
TMeradoSettings &Settings();
// Back to the defaults (tests).
void ResetSettings();

// ---- Names, folders, model date-times

// The short ("bs") or display name ("Black Spot"); another ID raises.
QString GetTargetName(int ModelID, bool Short);
QString MeradoFolder();
QString ModelsFolder();
QString RulesFolder();
// "yyyy.mm.dd" or "yyyy.mm.dd hh:nn"; 0 for an empty text; raises on a bad part.
TDateTime ParseModelDateTime(const QString &Text);
QString GetModelSiteName(const QString &Enterprise, const QString &Paddock, const QString &Season);
// The station's folder name: its gauge name without the characters a path cannot hold; a name left empty or made
// of dots only raises "Unable to retrieve Folder name from Weather Station ID".
QString GetWeatherStationFolderName(int GaugeID);
// The station's folder with a trailing "/", made when missing.
QString GetWeatherStationFolder(int GaugeID);
QString GetClientStateText();

// ---- Settings files

TDateTime ReadIniDateTime(const QString &FileName, const QString &Section, const QString &Key);
void ReadIniString(const QString &FileName, const QString &Section, const QString &Key, const QString &Default,
                   QString &Value);
TDateTime GetLastModelDate(int ModelID, const QString &Paddock, const QString &Season);
TDateTime GetWeatherConvertEndTime(int GaugeID);
void ReadWeatherConvertString(int GaugeID, const QString &Section, const QString &Key, const QString &Default,
                              QString &Value);
// Max(FieldName) of the station's RainGauges row; 0 without a value.
void GetRainGaugeMax(int GaugeID, const QString &FieldName, QVariant &Value);
QString GetWeatherStationTypeCode(int GaugeID);
bool UpdateWeatherStationIni(int GaugeID, int PdkID, int PerennialID, const QString &Season, const QString &CropCode);
bool CreateProfileDat(int GaugeID, const QString &Paddock, const QString &Season);
bool CreateModelConfigFiles(int ModelID, const QString &Paddock, const QString &Season, int PdkID,
                            const QString &CropCode, const QString &GrowthRate, const QString &IrrigationType);
bool GetLBAMEvents(int GaugeID, QStringList &Lines);
bool GetNextLBAMEvent(int GaugeID, QString &Code, QString &DateText);

// ---- Outside programs

// True when the converter ran and ended with exit code 0 (Wait) or was started.
bool RunWeatherConversion(int GaugeID, int PdkID, int PerennialID, const QString &Paddock, const QString &Season,
                          const QString &CropCode, bool Wait);
bool ExecuteMeradoModel(int ModelID, int GaugeID, const QString &Paddock, const QString &Season, bool Wait, int PdkID,
                        const QString &CropCode, const QString &GrowthRate, const QString &IrrigationType);

// ---- Weather settings (per user and client)

void LoadWeatherSettings(int &GaugeID, int &PdkID, int &PerennialID, QString &Season, QString &CropCode);
void SaveWeatherSettings(int GaugeID, int PdkID, int PerennialID, const QString &Season, const QString &CropCode);

// ---- Growth stages

int GetMeradoStageNumber(int GrowthID);
QString GetGrowthStageName(int GrowthID);

// ---- Rule sessions

QString MakeFactText(const QString &Name, const QString &Value);
QString EncodeFactValue(const QString &Value);
QString DecodeFactValue(const QString &Value);
QString BoolToFactText(bool Value);
bool FactTextToBool(const QString &Text);
QString ParseFactValue(const QString &Line);
QString GetFactValue(const QStringList &List, const QString &Name, const QString &Default);

// One session on one rule file: opened by the constructor (step 1), closed by Close or the destructor, which
// also run after a failure. Caption names the run in its messages.
class TRuleSession {
public:
    enum TCloseKind { ckResetAndRemove, ckRemoveOnly };
    TRuleSession(const QString &Caption, TCloseKind CloseKind = ckResetAndRemove);
    ~TRuleSession();
    TRuleSession(const TRuleSession &) = delete;
    TRuleSession &operator=(const TRuleSession &) = delete;

    // A ".clp" file (any case) as text rules, anything else as an image; true only when the engine loaded it
    // whole.
    bool LoadRuleFile(const QString &FileName);
    // Loads the rule file of the rules folder and resets the engine; raises the run's load-failure text.
    void Begin(const QString &RuleFile);
    void Reset();
    // Asserts (Name Value); an empty value, a text over 50 characters or one the engine does not take shows the
    // missing-value note and gives false.
    bool AssertFact(const QString &Caption, const QString &Name, const QString &Value);
    // Asserts a fact text the program built itself; false when the engine did not take it.
    bool AssertText(const QString &FactText);
    int RunRules();
    int ReadAllFacts(QStringList &List);
    void Close();

private:
    QString m_caption;
    TCloseKind m_closeKind;
    std::unique_ptr<IRuleSession> m_engine;
    bool m_open = false;
};

// ---- Spray history and cover

// The spray lines of the area for the disease of ModelID, in date order.
void GetSprayRecords(int ModelID, QStringList &Lines, const QString &Paddock, const QString &Season, int PdkID,
                     const QString &CropCode, const QString &GrowthRate);
// The days of cover of one spray and action ("P" or "E") at its growth stage.
int GetSprayDaysCover(int StageNumber, int ModelID, const QString &GrowthRate, const QString &Action);
// Sets the item of ModelID in Cover (items "days" with the model ID) to the days of cover left at the job date.
void GetSprayCoverForTarget(int ModelID, const QString &GrowthRate, QList<QPair<int, QString>> &Cover);
void GetIrrigationRecords(int ModelID, QStringList &Lines, const QString &Paddock, const QString &Season, int PdkID,
                          const QString &CropCode, const QString &GrowthRate);
// The path of the chemical database (alias KRNKestrabase); empty when there is none.
QString ChemicalDatabasePath();

} // namespace MeradoWeatherAndModels
