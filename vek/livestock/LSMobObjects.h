#pragma once
// The small objects the livestock screens attach to list items, outline nodes and grid rows: a mob (optionally as
// stocked in one paddock), a sub-category, an outline entry, the mobs of one group in a paddock, a text; how they
// are filled from a query row and copied; the sex codes.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/base/KeyedList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSet;
class TMobObjList;

// A mob, optionally as it stands in one paddock.
//
// Head counts: Tally is the head where the mob stands (the stocking tally; for an edited job the head just before
// the job); OriginalTally is the head taking part in the job (equal to Tally when filled, set by the pages and job
// editing; GetAverageWeight and GetCostPerHead divide by it). Other screens name them by meaning: HeadStanding(),
// HeadInJob().
//
// Some pages reuse fields for their own values: BodyWgt holds a line or row ID, DaysIn a head count or -1 for
// "selected", CSin a cost per head and DSE agistment days. A reader must know which page filled the object.
class TMobObj {
public:
    TMobObj();
    ~TMobObj();
    TMobObj(const TMobObj &) = delete;
    TMobObj &operator=(const TMobObj &) = delete;

    std::unique_ptr<TMobObjList> SubMobs;
    double DSE = 0;
    int ClientID = 0;
    QString MobCode, Group;
    int MobID = 0, PdkID = 0;
    QString Pdk;
    int Tally = 0, OriginalTally = 0;
    double CSin = 0, BodyWgt = 0, DaysIn = 0;
    int SAID = 0;
    QString Category, SubCategory, SubCatShortName;
    int Tag = 0;
    double X = 0, Y = 0, Z = 0;
    QChar MapSymbol = QLatin1Char('5');
    int MapColor = 0;
    int CatID = 0;
    QString SubCatID;
    bool Current = false;
    int LivestockType = 0;
    bool LinkToAccounts = false, OnAgistment = false;
    QString YearBorn;
    TSexType Sex = sexAll;
    TDateTime SireOutDate = 0;
    bool OffFarm = false;
    int IARTally = 0;
    bool Marked = false, NoAttributeTracking = false;
    double TotalWeight = 0, TotalCost = 0;

    int HeadStanding() const { return Tally; }
    int HeadInJob() const { return OriginalTally; }
    void SetDSE(double Value) { DSE = Value; }
    double GetAverageWeight() const;
    double GetCostPerHead() const;
    // "X" for sexAll, the code for the others; raises for sexUnknown.
    QString GetSexFromSexType() const;
};

// Owns its mobs.
class TMobObjList {
public:
    int Count() const { return int(FItems.size()); }
    TMobObj *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TMobObj *Add(std::unique_ptr<TMobObj> Mob);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TMobObj>> FItems;
};

// One sub-category.
struct TCatObj {
    QString SubCatID, Category, SubCategory;
    int CatID = 0, MaxReportYears = 0;
    bool OmitFirstYear = false, SexMales = false, IsABreeder = false, RequiresMarketCat = false;
    QString ShortName;
    double ADG = 0;
    int DaysOnFeed = 0;
    QString Market;
};

// An outline entry of a mob list grouped by category; MobID -1 for a category node or a missing mob.
struct TMobListObj {
    int ClientID = 0, CatID = 0, MobID = -1;
    QString Category = QStringLiteral("<Unknown - Please Fix>");
    QString SubCatID = QStringLiteral("X");
    QString SubCategory = QStringLiteral("<Unknown - Please Fix>");
    QString NickName, MobCode;
};

// The mobs of one group in one paddock: lines "MobID<TAB>Tally" and their total.
struct TMobsGroupObj {
    QStringList Lines;
    int TotalTally = 0;
};

// One text, for lists that need an object per item.
struct TStringObj {
    explicit TStringObj(const QString &Value) : Text(Value) {}
    QString Text;
};

namespace LSMobObjects {

// The sex read from a mob's code: "M", "F", "N", anything else sexAll.
TSexType SexTypeOfCode(const QString &Code);

// Copies the columns the row has into Mob (a missing column leaves its field alone); DaysIn is measured to the
// given moment.
void FillMobObjFromDataset(TMobObj &Mob, TDataSet &DataSet, TDateTime AtDate, TDateTime AtTime);
// A deep copy; a failure goes to the error trap and the partly filled copy is returned.
std::unique_ptr<TMobObj> CopyMobObject(const TMobObj &Mob);
std::unique_ptr<TMobObjList> CopyMobObjList(const TMobObjList &List);
void FillCatObjFromDataset(TCatObj &Cat, TDataSet &DataSet);
// A copy; a failure goes to the error trap and none is returned.
std::unique_ptr<TCatObj> CopyCatObject(const TCatObj &Cat);

// "X" (mixed) gives Default; sexAll passes every other code; otherwise the code must be the filter's.
bool SexMatches(TSexType Filter, bool Default, const QString &SexCode);
bool SameMobAndPaddock(const TMobObj &A, const TMobObj &B);
// The default DSE of the mob's category (ClientDataServices::GetMobDefaultLSUnitRating).
double GetDefaultLSUnitRating(int MobID);

} // namespace LSMobObjects
