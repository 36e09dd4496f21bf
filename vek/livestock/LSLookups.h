#pragma once

#include "vek/base/Registry.h"
// Category, sub-category and farm lookups of the livestock side: the items of the farm and category pickers (the
// screens put them into their combos and lists), lookups with fixed defaults for missing rows, and the writers of
// category and sub-category rows. Every name and code reaches SQL as a bound value.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace LSLookups {

// One entry of a picker: its text and the ID it stands for (a number, or a sub-category's code).
struct TLookupItem {
    QString Text;
    QVariant ID;
    bool operator==(const TLookupItem &O) const { return Text == O.Text && ID == O.ID; }
};
using TLookupItems = QList<TLookupItem>;

// Sentinel farms of the livestock pickers.
constexpr int kAgistmentFarmID = -10, kTransferredInFarmID = -20;

// The farms the user's farm filter includes, by name; the agistment farm (when asked) last, then "Transferred In
// Livestock" (-20) when asked.
TLookupItems FarmComboItems(bool IncludeAgistmentFarm, bool AddTransferredIn);
// Categories by name with their CatID: all; or in the client-company mode those with attribute tracking; or those
// of mobs with statistics on the farm's paddocks; or those of transferred-in mobs; else all. The arguments the
// pickers pass but that change nothing are accepted as they are.
TLookupItems CategoryListItems(bool AllCategories, int FarmID, bool Ignored1, bool TransferredInOnly, bool Ignored2,
                               bool Ignored3, bool AttributeTrackedOnly);
// As the list, with "All" (0) first outside the station and client-company modes, and in the client-company mode
// for the operations 1153, 1158 and 1163 of the wizard.
TLookupItems CategoryComboItems(bool AllCategories, int FarmID, bool Ignored);
// The category's sub-categories by name with their codes; none for a blank category.
TLookupItems SubCategoryComboItems(const QString &Category);

// LivestockType; 0 when none.
int GetLivestockTypeOfCategory(const QString &Category);
int GetLivestockTypeOfCatID(int CatID);
// Of the selected item (its CatID); -1 without one.
int GetSelectedCategoryLivestockType(const TLookupItem *Selected);
// CatID of the trimmed name; -1 when blank, unknown or null.
int GetCategoryID(const QString &Category);
// Empty when none.
QString GetCategoryName(int CatID);
// The one category of the mobs that the job's rows of Table name in MobIDField; empty for none or several.
QString GetJobCategory(int JobNo, const QString &Table, const QString &MobIDField);
// "@" when either argument is blank or nothing matches.
QString GetSubCatID(const QString &Category, const QString &SubCategory);
QString GetSubCategoryName(const QString &Category, const QString &SubCatID);
// Client-company mode only (else 10, false): the sub-category's report settings.
int GetSubCatMaxReportYears(const QString &CatID, const QString &SubCatID);
int GetSubCatMaxReportYearsAny(const QString &SubCatID);
bool GetSubCatOmitFirstYear(const QString &CatID, const QString &SubCatID);
bool GetSubCatOmitFirstYearAny(const QString &SubCatID);
// Client-company mode: the sub-category's SexMales; otherwise whether Sex is "M".
bool IsSubCatMale(const QString &CatID, const QString &SubCatID, const QString &Sex);
// The category's word for the sex ("Mixed" for other codes); "Sex Description Unknown" without the category.
QString GetSexDescription(const QString &Sex, const QString &CatID);
// True for "All", a blank name, or a category linked to the accounts.
bool CategoryLinksToAccounts(const QString &Category);

struct TCategoryRecord {
    QString Category, Males, Females, Neuter;
    int CatID = 0, Gestation = 0;
    QString CategoryCode, CategorySubCode;
    int LivestockType = 0;
    double DefaultLSUnitRating = 0;
    bool LinkToAccounts = false;
    int MatingGroups = 0;
    bool MarketCategoryMandatory = false, InternalAgistment = false, ExternalAgistment = false;
    QString ShortName;
    bool NoAttributeTracking = false;
};
void AddCategoryRecord(const TCategoryRecord &Record);
// The row of OldCatID takes the record (its CatID the new one); nothing without that row.
void UpdateCategoryRecord(int OldCatID, const TCategoryRecord &Record);

struct TSubCategoryRecord {
    QString SubCategory, SubCatID;
    int MaxReportYears = 0;
    bool OmitFirstYear = false, SexMales = false, IsABreeder = false, RequiresMarketCat = false;
    QString ShortName;
    double ADG = 0;
    int DaysOnFeed = 0;
    QString Market;
};
// Into the named category; nothing when it has no CatID above 0.
void AddSubCategoryRecord(const QString &Category, const TSubCategoryRecord &Record);

// Client-company mode: copies sub-categories between herds (a picked template's into CatID, or CatID's SubCatID
// into every other herd after the administrator's Yes). Reports its errors.
void AutoFillQuvoSubCategories(int CatID, bool ForAllHerds, const QString &SubCatID);
// The categories maintenance screen installs its picker of a template category (an ID of 0 or more; below 0
// nothing picked); until then nothing is offered.
struct TCategoryPicker : std::function<int()> {
    using function::function;
    using function::operator=;
};

// The agistment farm's name ("Agisted Livestock" without it), at most 20 characters.
QString GetAgistmentFarmName();

} // namespace LSLookups
