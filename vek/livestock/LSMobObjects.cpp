/*
 * Fills mob and sub-category objects from query rows, copies them and translates sex codes. The
 * fill functions go through small column helpers that look a column up by name and skip it when
 * the row lacks it, so one function serves queries with different column sets. Copying a mob is
 * recursive: CopyMobObject calls CopyMobObjList for the sub-mobs, which calls CopyMobObject again
 * for each entry.
 */
#include "vek/livestock/LSMobObjects.h"

#include "platform/db/DB.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/base/Errors.h"

#include <cmath>

// SubMobs starts as an empty list, not null; CopyMobObject dereferences it without a check.
TMobObj::TMobObj() : SubMobs(std::make_unique<TMobObjList>()) {}

// Defined here because TMobObjList is still incomplete where the header declares this class, and
// unique_ptr needs the full type to delete it.
TMobObj::~TMobObj() = default;

// A mob with no head in the job gives 0 instead of a division by zero.
double TMobObj::GetAverageWeight() const
{
    return OriginalTally == 0 ? 0 : TotalWeight / OriginalTally;
}

double TMobObj::GetCostPerHead() const
{
    return OriginalTally == 0 ? 0 : TotalCost / OriginalTally;
}

QString TMobObj::GetSexFromSexType() const
{
    if (Sex == sexAll)
        return QStringLiteral("X");
    if (Sex == sexUnknown)
        throw Exception(QStringLiteral("TMobObj.GetSexFromSexType() - Unknown Sex Type code"));
    return AnimalCodes::SexTypeToCode(Sex);
}

// The returned pointer is for use only; the list keeps ownership. It stays valid while the vector
// grows, because only the unique_ptrs move, and ends with Clear or the list itself.
TMobObj *TMobObjList::Add(std::unique_ptr<TMobObj> Mob)
{
    FItems.push_back(std::move(Mob));
    return FItems.back().get();
}

namespace LSMobObjects {

namespace {

// Null when the row has no such column; the helpers below then leave their target untouched.
TField *Col(TDataSet &D, const char *Name)
{
    return D.FindField(QLatin1String(Name));
}

void Text(TDataSet &D, const char *Name, QString &Target)
{
    if (TField *f = Col(D, Name))
        Target = f->AsString().trimmed();
}

void Int(TDataSet &D, const char *Name, int &Target)
{
    if (TField *f = Col(D, Name))
        Target = f->AsInteger();
}

void Float(TDataSet &D, const char *Name, double &Target)
{
    if (TField *f = Col(D, Name))
        Target = f->IsNull() ? 0 : f->AsFloat();
}

void Bool(TDataSet &D, const char *Name, bool &Target)
{
    if (TField *f = Col(D, Name))
        Target = f->AsBoolean();
}

} // namespace

TSexType SexTypeOfCode(const QString &Code)
{
    const QString c = Code.trimmed().toUpper();
    if (c == u"M")
        return sexMales;
    if (c == u"F")
        return sexFemales;
    if (c == u"N")
        return sexNeuters;
    return sexAll;
}

void FillMobObjFromDataset(TMobObj &Mob, TDataSet &D, TDateTime AtDate, TDateTime AtTime)
{
    Int(D, "ClientID", Mob.ClientID);
    Text(D, "MobCode", Mob.MobCode);
    Text(D, "Group", Mob.Group);
    // Read after Group into the same field, so NickName wins when a row has both columns.
    Text(D, "NickName", Mob.Group);
    Int(D, "MobID", Mob.MobID);
    Int(D, "PdkID", Mob.PdkID);
    Text(D, "Pdk", Mob.Pdk);
    Int(D, "Tally", Mob.Tally);
    Text(D, "Category", Mob.Category);
    Text(D, "SubCategory", Mob.SubCategory);
    Text(D, "SubCatShortName", Mob.SubCatShortName);
    Bool(D, "Current", Mob.Current);
    Mob.OriginalTally = Mob.Tally;
    // DSE is read as text so that an empty or unreadable value can be told from a real 0; it then
    // falls back to the category's default rating. The fallback looks up Mob.MobID, so MobID has
    // to be filled before this step.
    if (TField *f = Col(D, "DSE")) {
        bool ok = false;
        const double dse = f->AsString().trimmed().toDouble(&ok);
        Mob.DSE = ok ? dse : ClientDataServices::GetMobDefaultLSUnitRating(Mob.MobID);
    }
    Float(D, "BodyWgt", Mob.BodyWgt);
    Float(D, "CsIn", Mob.CSin);
    if (TField *date = Col(D, "TheDate")) {
        TField *time = Col(D, "TheTime");
        // Dates are day counts with the time as a fraction: in on day 100 at noon (100.5), asked
        // for day 103 at 18:00 (103.75), gives 3.25 days. Without a TheTime column the stay counts
        // from midnight.
        const double from = date->AsFloat() + (time ? time->AsFloat() : 0);
        Mob.DaysIn = (AtDate + AtTime) - from;
    }
    Float(D, "X", Mob.X);
    Float(D, "Y", Mob.Y);
    Float(D, "Z", Mob.Z);
    if (TField *f = Col(D, "MapSymbol"))
        Mob.MapSymbol = QString(f->AsString() + QLatin1Char('5')).at(0);
    Int(D, "MapColor", Mob.MapColor);
    Int(D, "CatID", Mob.CatID);
    Text(D, "SubCatID", Mob.SubCatID);
    Int(D, "LivestockType", Mob.LivestockType);
    Bool(D, "LinkToAccounts", Mob.LinkToAccounts);
    Bool(D, "OnAgistment", Mob.OnAgistment);
    if (TField *f = Col(D, "SireOutDate"))
        Mob.SireOutDate = f->AsDateTime();
    Text(D, "YearBorn", Mob.YearBorn);
    if (TField *f = Col(D, "Sex"))
        Mob.Sex = SexTypeOfCode(f->AsString());
    Int(D, "IARTally", Mob.IARTally);
    // Reset first, so that an object being refilled does not keep an old true when the column is
    // absent.
    Mob.NoAttributeTracking = false;
    Bool(D, "NoAttributeTracking", Mob.NoAttributeTracking);
    Mob.Marked = false;
}

namespace {

// TMobObj cannot be copied by assignment, so a field added to the class must be added here too or
// copies lose it. SubMobs is left out because CopyMobObject clones it separately.
void CopyFields(const TMobObj &S, TMobObj &T)
{
    T.DSE = S.DSE;
    T.ClientID = S.ClientID;
    T.MobCode = S.MobCode;
    T.Group = S.Group;
    T.MobID = S.MobID;
    T.PdkID = S.PdkID;
    T.Pdk = S.Pdk;
    T.Tally = S.Tally;
    T.OriginalTally = S.OriginalTally;
    T.CSin = S.CSin;
    T.BodyWgt = S.BodyWgt;
    T.DaysIn = S.DaysIn;
    T.SAID = S.SAID;
    T.Category = S.Category;
    T.SubCategory = S.SubCategory;
    T.SubCatShortName = S.SubCatShortName;
    T.Tag = S.Tag;
    T.X = S.X;
    T.Y = S.Y;
    T.Z = S.Z;
    T.MapSymbol = S.MapSymbol;
    T.MapColor = S.MapColor;
    T.CatID = S.CatID;
    T.SubCatID = S.SubCatID;
    T.Current = S.Current;
    T.LivestockType = S.LivestockType;
    T.LinkToAccounts = S.LinkToAccounts;
    T.OnAgistment = S.OnAgistment;
    T.YearBorn = S.YearBorn;
    T.Sex = S.Sex;
    T.SireOutDate = S.SireOutDate;
    T.OffFarm = S.OffFarm;
    T.IARTally = S.IARTally;
    T.Marked = S.Marked;
    T.NoAttributeTracking = S.NoAttributeTracking;
    T.TotalWeight = S.TotalWeight;
    T.TotalCost = S.TotalCost;
}

} // namespace

std::unique_ptr<TMobObj> CopyMobObject(const TMobObj &Mob)
{
    auto copy = std::make_unique<TMobObj>();
    try {
        CopyFields(Mob, *copy);
        copy->SubMobs = CopyMobObjList(*Mob.SubMobs);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Copy Mob Object"));
    }
    return copy;
}

// Each entry is dereferenced, so the list must hold no null mobs.
std::unique_ptr<TMobObjList> CopyMobObjList(const TMobObjList &List)
{
    auto copy = std::make_unique<TMobObjList>();
    for (int i = 0; i < List.Count(); ++i)
        copy->Add(CopyMobObject(*List.Items(i)));
    return copy;
}

// Unlike the mob's text columns, these are taken as they stand, without trimming.
void FillCatObjFromDataset(TCatObj &Cat, TDataSet &D)
{
    if (TField *f = Col(D, "SubCatID"))
        Cat.SubCatID = f->AsString();
    if (TField *f = Col(D, "Category"))
        Cat.Category = f->AsString();
    if (TField *f = Col(D, "SubCategory"))
        Cat.SubCategory = f->AsString();
    Int(D, "CatID", Cat.CatID);
    Int(D, "MaxReportYears", Cat.MaxReportYears);
    Bool(D, "OmitFirstYear", Cat.OmitFirstYear);
    Bool(D, "SexMales", Cat.SexMales);
    Bool(D, "IsABreeder", Cat.IsABreeder);
    Bool(D, "RequiresMarketCat", Cat.RequiresMarketCat);
    if (TField *f = Col(D, "ShortName"))
        Cat.ShortName = f->AsString();
    Float(D, "ADG", Cat.ADG);
    Int(D, "DaysOnFeed", Cat.DaysOnFeed);
    if (TField *f = Col(D, "Market"))
        Cat.Market = f->AsString();
}

std::unique_ptr<TCatObj> CopyCatObject(const TCatObj &Cat)
{
    try {
        return std::make_unique<TCatObj>(Cat);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Copy Category Object"));
        return nullptr;
    }
}

bool SexMatches(TSexType Filter, bool Default, const QString &SexCode)
{
    // Tested before the filter, so even sexAll with Default false turns a mixed mob away.
    if (SexCode == u"X")
        return Default;
    if (Filter == sexAll)
        return true;
    // The code is compared as given, without the trimming and upper-casing that SexTypeOfCode
    // does.
    return SexCode == AnimalCodes::SexTypeToCode(Filter);
}

double GetDefaultLSUnitRating(int MobID)
{
    return ClientDataServices::GetMobDefaultLSUnitRating(MobID);
}

// One mob standing in two paddocks counts as two different entries.
bool SameMobAndPaddock(const TMobObj &A, const TMobObj &B)
{
    return A.MobID == B.MobID && A.PdkID == B.PdkID;
}

} // namespace LSMobObjects
