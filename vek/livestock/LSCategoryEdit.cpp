/*
 * Reads and rewrites LS_Categories and LS_SubCats rows through LSBoundSQL, holding no state
 * between calls: a function opens its own query and hands back plain records, lists or yes/no
 * answers. One row reader serves both the single sub-category load and the tree, so the selects
 * behind them must both supply the columns it names. Saving goes by key: a plain update finds the
 * row under its old code, while a move first re-codes the mobs and then updates the row under its
 * new category and code, both steps inside one transaction.
 */
#include "vek/livestock/LSCategoryEdit.h"

#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSMobConfig.h"

#include <QSet>

#include <memory>

namespace LSCategoryEdit {

using LSBoundSQL::TBinds;
using LSLookups::TCategoryRecord;
using LSLookups::TSubCategoryRecord;

namespace {

QVariant YesNo(bool Value)
{
    return LSBoundSQL::YesNo(Value);
}

// Tests for nonzero rather than for 1, because a stored Yes is -1.
bool Flag(TovQuery &Q, const char *Name)
{
    return Q.FieldByName(QLatin1String(Name))->AsInteger() != 0;
}

QString Text(TovQuery &Q, const char *Name)
{
    return Q.FieldByName(QLatin1String(Name))->AsString();
}

// The query must stand on a row and carry the eleven columns read here. A column added here also
// has to go into the select of CategoryTreeRows, which names its columns one by one, and into the
// update below, or it is loaded and not saved.
TSubCategoryRecord SubCategoryOf(TovQuery &Q)
{
    TSubCategoryRecord r;
    r.SubCategory = Text(Q, "SubCategory");
    r.SubCatID = Text(Q, "SubCatID");
    r.MaxReportYears = Q.FieldByName(QStringLiteral("MaxReportYears"))->AsInteger();
    r.OmitFirstYear = Flag(Q, "OmitFirstYear");
    r.SexMales = Flag(Q, "SexMales");
    r.IsABreeder = Flag(Q, "IsABreeder");
    r.RequiresMarketCat = Flag(Q, "RequiresMarketCat");
    r.ShortName = Text(Q, "ShortName");
    r.ADG = Q.FieldByName(QStringLiteral("ADG"))->AsFloat();
    r.DaysOnFeed = Q.FieldByName(QStringLiteral("DaysOnFeed"))->AsInteger();
    r.Market = Text(Q, "Market");
    return r;
}

} // namespace

// With 1, 2 and 4 in use the list begins 3, 5, 6. Stored numbers outside 1 to 99 enter the set but
// have no effect, and the list is empty once all 99 are taken.
QList<int> FreeCategoryNumbers()
{
    QSet<int> used;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT CatID FROM LS_Categories"), {});
    for (q->First(); !q->Eof(); q->Next())
        used.insert(q->Field(0)->AsInteger());
    QList<int> free;
    for (int i = 1; i <= 99; ++i)
        if (!used.contains(i))
            free << i;
    return free;
}

bool CategoryNameExists(const QString &Name, const QString &Default)
{
    const QString name = Name.trimmed();
    // The category being modified leaves here, before the count, since its own row would otherwise
    // be found as a clash with itself.
    if (name.compare(Default, Qt::CaseInsensitive) == 0)
        return false;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_Categories WHERE ") +
            dbUtil::SameNameCondition(QStringLiteral("Category"), QStringLiteral("name")),
        {{QStringLiteral("name"), name}});
    // A Count(*) without grouping gives one row even when nothing matches, so the field is read
    // without testing for an empty result.
    return q->Field(0)->AsInteger() > 0;
}

void SexWordsOfType(const QString &TypeName, QString &Males, QString &Females, QString &Neuter)
{
    struct TWords {
        const char *Type, *Males, *Females, *Neuter;
    };
    static const TWords words[] = {
        {"Cattle", "Bulls", "Cows", "Steers"},
        {"Beef Cattle", "Bulls", "Cows", "Steers"},
        {"Dairy Cattle", "Bulls", "Cows", "Steers"},
        {"Sheep", "Rams", "Ewes", "Wethers"},
        {"Horses", "Stallions", "Mares", "Geldings"},
        {"Goats", "Billies", "Nannies", "Wethers"},
        {"Pigs", "Boars", "Sows", ""},
        {"Deer", "Stags", "Hinds", ""},
    };
    // Emptied before the search, so a type that is not in the table, or is spelled in another case
    // such as "cattle", does not leave the words of an earlier call in the caller's strings. Pigs
    // and Deer are found but have an empty neuter word.
    Males.clear(), Females.clear(), Neuter.clear();
    for (const TWords &w : words)
        if (TypeName == QLatin1String(w.Type)) {
            Males = QLatin1String(w.Males), Females = QLatin1String(w.Females), Neuter = QLatin1String(w.Neuter);
            return;
        }
}

TCategoryRecord LoadCategory(int CatID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT * FROM LS_Categories WHERE CatID = :id"),
                                                   {{QStringLiteral("id"), CatID}});
    // Tested before any field is read: without it a missing number would go on to build a record
    // from no row.
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Category ID [%1] could not be found").arg(CatID));
    TCategoryRecord r;
    r.CatID = CatID;
    r.Category = Text(*q, "Category");
    r.Males = Text(*q, "Males");
    r.Females = Text(*q, "Females");
    r.Neuter = Text(*q, "Neuter");
    r.Gestation = q->FieldByName(QStringLiteral("Gestation"))->AsInteger();
    r.CategoryCode = Text(*q, "CategoryCode");
    r.CategorySubCode = Text(*q, "CategorySubCode");
    r.LivestockType = q->FieldByName(QStringLiteral("LivestockType"))->AsInteger();
    r.DefaultLSUnitRating = q->FieldByName(QStringLiteral("DefaultLSUnitRating"))->AsFloat();
    r.LinkToAccounts = Flag(*q, "LinkToAccounts");
    r.MatingGroups = q->FieldByName(QStringLiteral("MatingGroups"))->AsInteger();
    r.MarketCategoryMandatory = Flag(*q, "MarketCategoryMandatory");
    r.InternalAgistment = Flag(*q, "InternalAgistment");
    r.ExternalAgistment = Flag(*q, "ExternalAgistment");
    r.ShortName = Text(*q, "ShortName");
    r.NoAttributeTracking = Flag(*q, "NoAttributeTracking");
    return r;
}

// The rows are compared here rather than in SQL because the two tests cover different rows: the
// name is held against each row, the code against those not named Default. Renaming "Heifers"
// (code H) to "Weaners" with Default "Heifers" passes its own row although the code is the same,
// but a row "Calves" with code H makes it a clash.
bool SubCategoryClash(int CatID, const QString &Name, const QString &Code, const QString &Default)
{
    const QString name = Name.trimmed(), code = Code.trimmed();
    if (name.compare(Default, Qt::CaseInsensitive) == 0)
        return false;
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT SubCategory, SubCatID FROM LS_SubCats WHERE CatID = :cat"),
                         {{QStringLiteral("cat"), CatID}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString rowName = q->Field(0)->AsString().trimmed();
        if (rowName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
        if (rowName.compare(Default.trimmed(), Qt::CaseInsensitive) != 0 &&
            q->Field(1)->AsString().trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SubCategoryCodeExists(int CatID, const QString &Code, const QString &ExceptCode)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral(
            "SELECT Count(*) FROM LS_SubCats WHERE CatID = :cat AND SubCatID <> :except AND ") +
            dbUtil::SameNameCondition(QStringLiteral("SubCatID"), QStringLiteral("code")),
        {{QStringLiteral("cat"), CatID},
         {QStringLiteral("code"), Code.trimmed()},
         {QStringLiteral("except"), ExceptCode}});
    return q->Field(0)->AsInteger() > 0;
}

bool SubCategoryNameExists(int CatID, const QString &Name, const QString &ExceptCode)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral(
            "SELECT Count(*) FROM LS_SubCats WHERE CatID = :cat AND SubCatID <> :except AND ") +
            dbUtil::SameNameCondition(QStringLiteral("SubCategory"), QStringLiteral("name")),
        {{QStringLiteral("cat"), CatID},
         {QStringLiteral("name"), Name.trimmed()},
         {QStringLiteral("except"), ExceptCode}});
    return q->Field(0)->AsInteger() > 0;
}

// Without a row the result is a default record, which looks like an ordinary one, so the caller
// has to test Found before using it.
TSubCategoryRecord LoadSubCategory(int CatID, const QString &Code, bool &Found)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT * FROM LS_SubCats WHERE CatID = :cat AND SubCatID = :code"),
                         {{QStringLiteral("cat"), CatID}, {QStringLiteral("code"), Code}});
    Found = !q->IsEmpty();
    return Found ? SubCategoryOf(*q) : TSubCategoryRecord();
}

// OldCode finds the row and R.SubCatID is what it is stored under afterwards; the two are equal
// when the code stays. No row changed means the key was wrong, and raising keeps the caller from
// taking the values as saved.
void UpdateSubCategory(int CatID, const QString &OldCode, const TSubCategoryRecord &R)
{
    const int rows = LSBoundSQL::Exec(
        QStringLiteral("UPDATE LS_SubCats SET SubCatID = :code, SubCategory = :name, MaxReportYears = :years, "
                       "OmitFirstYear = :omit, SexMales = :males, IsABreeder = :breeder, RequiresMarketCat = :market, "
                       "ShortName = :short, ADG = :adg, DaysOnFeed = :dof, Market = :mkt "
                       "WHERE CatID = :cat AND SubCatID = :old"),
        {{QStringLiteral("code"), R.SubCatID},
         {QStringLiteral("name"), R.SubCategory},
         {QStringLiteral("years"), R.MaxReportYears},
         {QStringLiteral("omit"), YesNo(R.OmitFirstYear)},
         {QStringLiteral("males"), YesNo(R.SexMales)},
         {QStringLiteral("breeder"), YesNo(R.IsABreeder)},
         {QStringLiteral("market"), YesNo(R.RequiresMarketCat)},
         {QStringLiteral("short"), R.ShortName},
         {QStringLiteral("adg"), R.ADG},
         {QStringLiteral("dof"), R.DaysOnFeed},
         {QStringLiteral("mkt"), R.Market},
         {QStringLiteral("cat"), CatID},
         {QStringLiteral("old"), OldCode}});
    if (rows == 0)
        throw Exception(QStringLiteral("Error : Sub Category Record not found."));
}

bool MoveSubCategoryTo(int CatID, const QString &OldCode, int NewCatID, const TSubCategoryRecord &R)
{
    // A code differing in case alone, "h1" to "H1", is no re-code: the mobs stay as they are and
    // just the row is rewritten. The update then looks for "H1", so it relies on the database
    // comparing codes without regard to case.
    const bool recode = NewCatID != CatID || R.SubCatID.compare(OldCode, Qt::CaseInsensitive) != 0;
    // Asked before the transaction starts, so a refusal leaves nothing to undo.
    if (recode && !LSMobConfig::CanMoveSubCategory(CatID, OldCode, NewCatID, R.SubCatID))
        return false;
    bool moved = true;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The re-code has to come first: the update below looks for the row under NewCatID and the
        // new code, where it stands only after the move. If the move reports false the update is
        // skipped, as it would raise for a missing row.
        if (recode)
            moved = LSMobConfig::MoveSubCategory(CatID, OldCode, NewCatID, R.SubCatID, R.SubCategory);
        if (moved)
            UpdateSubCategory(NewCatID, R.SubCatID, R);
    });
    return moved;
}

QList<TCatObj> CategoryTreeRows()
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT C.Category, C.CatID, S.SubCategory, S.SubCatID, S.MaxReportYears, S.OmitFirstYear, "
                       "S.SexMales, S.IsABreeder, S.RequiresMarketCat, S.ShortName, S.ADG, S.DaysOnFeed, S.Market "
                       "FROM LS_Categories AS C LEFT JOIN LS_SubCats AS S ON C.CatID = S.CatID "
                       "ORDER BY C.Category, S.SubCategory"),
        {});
    QList<TCatObj> rows;
    for (q->First(); !q->Eof(); q->Next()) {
        TCatObj o;
        o.Category = Text(*q, "Category");
        o.CatID = q->FieldByName(QStringLiteral("CatID"))->AsInteger();
        // The left join gives a category without sub-categories one row whose S columns are null.
        // Its sub-category members then keep their defaults, while CatID is still known because it
        // is taken from C.
        if (!q->FieldByName(QStringLiteral("SubCatID"))->IsNull()) {
            const TSubCategoryRecord r = SubCategoryOf(*q);
            o.SubCatID = r.SubCatID, o.SubCategory = r.SubCategory, o.MaxReportYears = r.MaxReportYears;
            o.OmitFirstYear = r.OmitFirstYear, o.SexMales = r.SexMales, o.IsABreeder = r.IsABreeder;
            o.RequiresMarketCat = r.RequiresMarketCat, o.ShortName = r.ShortName, o.ADG = r.ADG;
            o.DaysOnFeed = r.DaysOnFeed, o.Market = r.Market;
        }
        rows << o;
    }
    return rows;
}

QStringList OffFarmYearsBorn(int CatID, const QString &SubCatID, const QString &Sex, TDateTime AtDate)
{
    // RecordinDateRange is a function of the program that SQL calls; LSDataModule::Register has it
    // registered, which must happen before this select runs. The date is bound as a whole day
    // number: 45000.75 goes in as 45000, so the time of AtDate plays no part.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT DISTINCT M.YearBorn FROM LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON S.MobID = "
                       "M.MobID WHERE S.PdkID = -99 AND M.CatID = :cat AND M.SubCatID = :sub AND M.Sex = :sex AND "
                       "RecordinDateRange(S.TheDate, S.OutDate, :at, S.[Current], S.ClientID) <> 0 "
                       "ORDER BY M.YearBorn"),
        {{QStringLiteral("cat"), CatID},
         {QStringLiteral("sub"), SubCatID},
         {QStringLiteral("sex"), Sex},
         {QStringLiteral("at"), double(SysUtils::DateOf(AtDate))}});
    QStringList years;
    // DISTINCT can still return a row for mobs without a year; it is left out so that the list has
    // no blank entry.
    for (q->First(); !q->Eof(); q->Next())
        if (!q->Field(0)->IsNull())
            years << q->Field(0)->AsString();
    return years;
}

} // namespace LSCategoryEdit
