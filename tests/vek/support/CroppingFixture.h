#pragma once
// A cropping client in the client database of a TVekDataFixture: two farms with the agistment and overheads farms,
// paddocks (one not current, one with a perennial planting), two seasons with crops, one record of every cropping
// kind, a plan, a recommendation and a budget with their headers, year allocations, job notes and a management
// group. Scaled up (more paddocks, seasons and jobs) it serves the benchmarks.

#include <QString>
#include <QDate>
#include <QStringList>

#include <initializer_list>

namespace CroppingFixture {

// Fixed identities of the base data, so tests name what they look for.
constexpr int ClientID = 1;
constexpr int FarmNorth = 1, FarmSouth = 2, AgistmentFarm = -10, OverheadsFarm = -20;
constexpr int PdkTop = 10, PdkCreek = 11, PdkHill = 12 /* not current */, PdkVines = 13 /* planting */,
              PdkOffice = 14 /* overheads farm */;
constexpr int CropWheat = 5, CropBarley = 6, CropShiraz = 7 /* perennial */;
constexpr int VarietyMace = 51, VarietyShiraz = 71;
constexpr int PerennialBlock = 1;
constexpr int RecommendationID = 500, BudgetID = 600;
constexpr int ConChem = 100, ConFert = 101, ConSundry = 102;
inline const QString SeasonOld = QStringLiteral("2023"), SeasonNew = QStringLiteral("2024");

// Jobs of the base data, one per kind.
enum Job {
    JobChemAndMach = 1, // ChemRecs and MachRecs rows of one job, with labour and notes
    JobFert = 2,        // with a year allocation into the next season
    JobSowing = 3,
    JobIrri = 4,
    JobManual = 5,
    JobHarvest = 6,
    JobHay = 7,
    JobFodder = 8,
    JobStraw = 9,
    JobSundries = 10,
    JobCropObs = 11, // CMonRecs types 0 to 4 are jobs 11 to 15
    JobPasture = 16,
    JobDisease = 17,
    JobPlan = 20,
    JobRecommendation = 21,
    JobBudget = 22,
    JobVerifiable = 23,
    JobNoCrop = 24, // a whole-paddock record of the old season, without crop, plan, project or notes
};

struct TSize {
    int ExtraPaddocks = 0; // current paddocks beyond the base five, on farm North
    int ExtraSeasons = 0;  // seasons before the two base ones
    int JobsPerPaddockSeason = 0; // scaled actual jobs per paddock and season, cycling over the record tables
};

// Writes the data into the client database ("VekLocal") in one transaction; the three fixed PABR rows included.
// Returns the number of scaled jobs written.
int Build(const TSize &Size = TSize());

// The same, with the program's settings kept in the client's own Config table at each of Locations first (the
// way most tests of the records want them).
int BuildWithSettingsIn(std::initializer_list<int> Locations, const TSize &Size = TSize());

// The twelve cropping record tables, the order the scaled jobs cycle through.
QStringList RecordTables();

// ---- What the crop and quality-assurance reports read besides (added to a built client by AddReportData)

// A product of every chemical type (seed dressings "S" to rodenticides "E"), IDs ConChemTypes + index of the type
// in ChemTypes; the base chemical (ConChem, Glyphosate) becomes a herbicide with a 14-day withholding period and
// a 12-hour re-entry interval.
inline const QString ChemTypes = QStringLiteral("SHIRDFWAOTGE");
constexpr int ConChemTypes = 110;
// An insecticide named with both quote kinds, ";" and "%2": 21 days, no re-entry interval.
constexpr int ConInsect = 103;
inline const QString InsectName = QStringLiteral("Bug'n \"Mite\"; %2 Kill");
// Livestock products: a drench (28 days), a supplementary feed (3 days), a vaccine without a period.
constexpr int ConDrench = 104, ConFeed = 105, ConVaccine = 106;
// Operators (LabrList) and targets (TargetsList).
constexpr int LabrSam = 3, LabrJo = 4;
inline const QString SamName = QStringLiteral("Sam O'Neil"), JoName = QStringLiteral("Jo \"JJ\" Ng");
constexpr int TargetRyegrass = 1, TargetOats = 2;
constexpr int MobSteers = 1;
// Two manual work methods, the second named with both quote kinds; a manual task of Top in the new season on it.
constexpr int MethodHandWeed = 1, MethodQuoted = 5;
inline const QString QuotedMethodName = QStringLiteral("O'Brien's \"hand\" pick; %2");
constexpr int JobQuotedManual = 37;
// A coded overhead paddock (never shared out by the annual summary) beside the uncoded Office; Office's machinery
// of 1000 and the Workshop's sundries of 500 in the new season.
constexpr int PdkWorkshop = 15;
constexpr int JobOfficeMach = 38, JobWorkshopSundry = 39;
// The withholding jobs, all of the new season's actual records.
enum WithholdJob {
    JobSprayTop = 30,    // Top wheat 1 June 2024, Glyphosate (14 days): two targets, two operators, batch
                         // "GLY-01", weather stop time 1 June 15:30
    JobSprayBarley = 31, // Top barley 5 June, Glyphosate: the barley period of 7 days wins
    JobSprayCreek = 32,  // Creek wheat 8 June, the insecticide: its wheat period of 0 days wins
    JobSprayVines = 33,  // Vines shiraz 20 May, the insecticide (21 days): safe on 10 June
    JobDrench = 34,      // the steers on Hill, 20 May, drench, batch "DR-7"
    JobFeed = 35,        // the steers on Hill, 8 June, feed
    JobVaccine = 36,     // the steers on Hill, 8 June, vaccine (no period), batch "VAC-2"
};
// Today for the withholding tests: 10 June 2024.
QDate WithholdToday();

// Adds the products, crop periods, targets, operators, weather, batches, a mob and the withholding jobs above.
void AddReportData();

// ---- Projects (added to a built client by AddProjectData): the capital project Dam holding the fertiliser job
// and the operating project Trial holding the sowing, both listed for the client; Trial takes in Top.
constexpr int ProjectDam = 900, ProjectTrial = 901;
void AddProjectData();

// ---- A second grower (added to a built client by AddGrowerData): client 3 "Hillside Growers" in the register
// with its contact and address and one crop of the old season only; client 1 gets its GUID, contact, address,
// an acquirer and Top's wheat a contract "C-77" with a yield estimate of 12.25.
constexpr int SecondClientID = 3, AcquirerMill = 1;
inline const QString FirstGUID = QStringLiteral("{G-0001}"), SecondGUID = QStringLiteral("{G-0003}");
void AddGrowerData();

// ---- What the paddock-season graphs read besides (added to a built client by AddGraphData)

// Money of the new season: Top's paddock-season (income 5000, other income 300, every cost, total 2300), Creek's
// with a credit on chemicals (-20, total 280) and no income, Vines' with a zero total; the crops of Top (wheat with
// income 4000, barley with income 1000) and Creek (wheat, costs only); Top's budget (income 4500, fertiliser 700).
// Two paddocks of farm North without crops: Fallow (current, arable 25) and Sold (current but ended 1 March 2024,
// arable 40); Hill, no longer current, ended 1 June 2025.
constexpr int PdkFallow = 16, PdkSold = 17;
// Monitoring: the observation items "Plant count" and "Tillers" of wheat; growth stages Emergence, Tillering and
// Flowering of wheat (10, 30 and 60 days); Mace's plant count guides 50-80, 40-70 and 30-60 by stage. Readings of
// Top's wheat: plant count 65 at emergence (10 May 2024), 45 at flowering (1 August 2024) and 70 in the old season
// (10 May 2023, no stage), tillers 4 at tillering (15 June 2024); Creek's wheat plant count 55 (12 May 2024). The
// base data's observation (job 11, 6 May 2024, reading 3) is a plant count too.
constexpr int ItemPlantCount = 1, ItemTillers = 2;
// Water use: the units kg (2), t (3) and a 227 kg bale (9); wheat harvested in tonnes, potential yield 20 kg/ha/mm,
// no run-off; Top's wheat 120 t sold at 250 with 50 mm of stored soil moisture (its base harvest, job 6), Creek's
// wheat 40 t with 40 mm and a harvest of 20 June 2024 (job 45). No paddock has a rain gauge.
constexpr int UnitKg = 2, UnitTonne = 3, UnitBale = 9;
// Irrigation of Top's wheat besides the base record (12 mm, 6 May 2024): 8 mm on 20 May and 5 mm on 3 June 2024
// (jobs 46, 47); the budget's 30 mm on 1 July 2024 (job 48).
constexpr int StageEmergence = 1, StageTillering = 2, StageFlowering = 3;
// Leaf tests "Nitrogen" and "Potassium", Mace's nitrogen guides 4-5, 3.5-4.5 and 3-4 by stage: Top's wheat tested
// 12 May 2024 at emergence (N 4.5, K 2) and 20 June 2024 at tillering (N 3.8), Creek's 14 May 2024 (N 4). Sap test
// "Nitrate": Top's wheat 800 on 1 June 2024 at tillering (job 50); a planned test of 900 (job 51).
constexpr int LeafNitrogen = 1, LeafPotassium = 2, SapNitrate = 1;
void AddGraphData();

} // namespace CroppingFixture
