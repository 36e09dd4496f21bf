#pragma once
// A cropping client in the client database of a TVekDataFixture: two farms with the agistment and overheads farms,
// paddocks (one not current, one with a perennial planting), two seasons with crops, one record of every cropping
// kind, a plan, a recommendation and a budget with their headers, year allocations, job notes and a management
// group. Scaled up (more paddocks, seasons and jobs) it serves the benchmarks.

#include <QString>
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

} // namespace CroppingFixture
