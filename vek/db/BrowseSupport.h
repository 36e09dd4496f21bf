#pragma once
// What the table browse modules and the data-table picker take from other parts of the program: the main
// window's module switches and client flags, the master-list name look-up, the plan condition, the user's
// terminology, display texts of cost types and machinery operations, and the crop-season water figures.
//
// The switches and flags are plain program-wide values set by the main window. The services that other modules
// own are hooks here, each with the plain behaviour (text unchanged, no water) until that module connects its own.

#include <QString>

#include "vek/base/Registry.h"

#include <functional>

class TDataSet;
class TDBDataSet;
class TovQuery;

namespace BrowseSupport {

// The main window's module switches, set once the client dataset is open (each on unless noted). The livestock
// switches are program flags (ProgramOptions::Flags()), their one store.
struct TModuleSwitches {
    bool Chemicals = true;
    bool Fertilisers = true;
    bool Crops = true;
    bool Perennial = true;
    bool Cmon = true;
    bool Weeds = true;
    bool Pests = true;
    bool NutrientRemoval = true;
    bool Irrigation = true;
    bool Inventory = true;
    bool Manual = true;
    bool Machinery = true;
    bool Pasture = true;
    bool SoilTests = true;
    bool WaterTests = true;
    bool LeafTests = true;
    bool Sap = true;
    bool Staff = true;
    bool Sundries = true;
    bool WaterSources = true;
};
TModuleSwitches &ModuleSwitches();

// Client flags and words read by the picker.
struct TClientFlags {
    bool CapitalProjects = false;
    bool ProjectsFeature = false;
    bool ViticultureOnly = false;
    bool HasCottonCrops = false;
    // The chemical-label product is used (its list replaces the register's chemical list).
    bool UseCorvalume = false;
    QString StockAdviceNoticeWord = QStringLiteral("Stock Advice Notice");
};
TClientFlags &ClientFlags();

// The company flags the browse modules test.
bool IsQuvo();
bool IsPemberlo();
bool IsMarrick();


// The name of a master-list item by its ID: the short name (or, when null, the first six characters of the long
// name), or the long name (or the short name's first six characters); "na" when there is none. The statement
// runs on Query (closed and reopened) or on a query of its own. ID is a number and goes into the text as one.
QString LookupItemName(bool WantShort, int ID, const QString &TableName, TDBDataSet *Query);

// Hooks of the services other modules own.
struct TServices {
    // The user's word for other costs; empty when the user has none.
    std::function<QString()> OtherCostsCaption;
    std::function<QString(const QString &Label)> ApplyOtherCostTerms;
    std::function<QString(const QString &Label)> ToMeasurementSystem;
    std::function<QString(const QString &Text)> ApplyTerminologyToText;
    std::function<QString(int MethodID, const QString &Text)> GetMachOpDescription;
    std::function<double(TDataSet *CropSeason)> CalcCropSeasonRainfall;
    std::function<double(TDataSet *CropSeason)> SumIrrigationForCrop;
    // The user's word for paddocks, plural.
    std::function<QString()> PaddockWord;
    // A query of the livestock data module by name; nullptr while that module does not exist.
    std::function<TovQuery *(const QString &Name)> LSDataQuery;
    // Opens the client's databases and creates the data modules.
    std::function<void()> OpenDatabases;
};
// Registry::Entry<TServices>() holds the hooks in force; an empty hook is never called (the plain behaviour is used
// instead: for the two water-use figures the paddock records' own calculation).

// Fills the hooks whose owners live in this library: the user's words, the machinery operation names, the
// crop-season water figures and the database start-up. The livestock query is the livestock module's own.
void Register();

QString OtherCostsCaption();
QString ApplyOtherCostTerms(const QString &Label);
QString ToMeasurementSystem(const QString &Label);
QString ApplyTerminologyToText(const QString &Text);
QString GetMachOpDescription(int MethodID, const QString &Text);
double CalcCropSeasonRainfall(TDataSet *CropSeason);
double SumIrrigationForCrop(TDataSet *CropSeason);
QString PaddockWord();
TovQuery *LSDataQuery(const QString &Name);
void OpenDatabases();

} // namespace BrowseSupport
