/*
 * Runs bound queries through LSBoundSQL and turns their rows into picker items, single values with
 * a default, or new category and sub-category rows. List functions read through Items and most
 * single-value ones through First. Listing sub-categories and translating their names and codes
 * use the browse module's query wrapped as Q, while the other lookups read LS_Categories,
 * LS_SubCats, Farms or the mob tables directly. No results are kept between calls, so each answer
 * reflects the database at that moment. Several answers also depend on the LSSettings mode, and
 * the category combo on the wizard's current operation.
 */
#include "vek/livestock/LSLookups.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/FarmFilterServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace LSLookups {

namespace {

using LSBoundSQL::TBinds;
using LSBoundSQL::YesNo;

// Column 0 becomes the text and column 1 the ID, so a query passed here must select them in that
// order. The ID stays a variant because it may be a number or a text code, and a null ID is passed
// on for the caller to handle.
TLookupItems Items(const QString &SQL, const TBinds &Binds)
{
    TLookupItems items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, Binds);
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(0)->AsString(), q->Field(1)->AsVariant()});
    return items;
}

// The first column of the first row, or nothing.
QVariant First(const QString &SQL, const TBinds &Binds)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, Binds);
    // No row and a null field both give an invalid QVariant. Callers that accept 0 or an empty
    // text convert it directly; those with another default, such as -1, 10 or "@", must test
    // isValid() first.
    return q->IsEmpty() || q->Field(0)->IsNull() ? QVariant() : q->Field(0)->AsVariant();
}

// The browse module's category query with sub-categories, its order taken off.
QString CategoriesSQL()
{
    QString sql = BrowseQueries::LSBrowseSQL(QStringLiteral("LivestockCategories"));
    // The query becomes a derived table in FromCategories, which sets its own order, so the sort
    // is cut off here. Searching from the end finds the outermost clause. The match needs a space
    // on both sides of ORDER BY, so the browse query has to keep it on one line.
    const int order = sql.lastIndexOf(QStringLiteral(" ORDER BY "), -1, Qt::CaseInsensitive);
    return order < 0 ? sql : sql.left(order);
}

// Columns of the browse module's category query (Category, SubCategory, CatID, SubCatID ...) as Q.
QString FromCategories(const QString &Columns, const QString &Where)
{
    // Where may carry an ORDER BY after its condition, as SubCategoryComboItems does. The three
    // texts are filled in by one arg() call, so a percent sign inside the browse query is not
    // taken for a placeholder.
    return QStringLiteral("SELECT %1 FROM (%2) AS Q WHERE %3").arg(Columns, CategoriesSQL(), Where);
}

// Table and column names cannot be bound as values, so GetJobCategory checks them here before
// putting them into its SQL. "MobID" passes; "Job No" and "1Mob" do not.
bool IsName(const QString &Name)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(Name).hasMatch();
}

// Sub-category SubCatID of FromCatID (all of them when SubCatID is empty) into ToCatID where it is missing, each
// with a new URI.
void CopySubCategories(int FromCatID, int ToCatID, const QString &SubCatID)
{
    // The codes already in the target are compared per ClientID, so existing rows are never
    // overwritten and a second run finds nothing to add. If the source holds A and B and the
    // target holds B for the same client, only A is copied.
    TBinds binds = {{QStringLiteral("from"), FromCatID}, {QStringLiteral("to"), ToCatID}};
    QString sql = QStringLiteral("SELECT * FROM LS_SubCats AS S WHERE S.CatID = :from AND S.SubCatID NOT IN (SELECT "
                                 "T.SubCatID FROM LS_SubCats AS T WHERE T.CatID = :to AND T.ClientID = S.ClientID)");
    // The condition and its bound value are added together, so the placeholders in the SQL and the
    // list of binds stay in step.
    if (!SubCatID.isEmpty()) {
        sql += QStringLiteral(" AND S.SubCatID = :sub");
        binds.append({QStringLiteral("sub"), SubCatID});
    }
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql, binds);
    for (q->First(); !q->Eof(); q->Next()) {
        TBinds row;
        // The row is copied by field name rather than from a fixed list, so a column added to
        // LS_SubCats is carried along without a change here. CatID and URI are the two exceptions:
        // the first moves the row to the target, the second keeps the copy from sharing the
        // source's identifier. Nulls stay null instead of turning into 0 or an empty text.
        for (int i = 0; i < q->Fields().Count(); ++i) {
            const QString name = q->Field(i)->FieldName();
            if (name.compare(QLatin1String("CatID"), Qt::CaseInsensitive) == 0)
                row.append({name, ToCatID});
            else if (name.compare(QLatin1String("URI"), Qt::CaseInsensitive) == 0)
                row.append({name, URI::GenerateURI()});
            else
                row.append({name, q->Field(i)->IsNull() ? QVariant() : q->Field(i)->AsVariant()});
        }
        LSBoundSQL::Insert(QStringLiteral("LS_SubCats"), row);
    }
}

// Adding and updating share this list, so a new category field needs to be entered here once for
// both. ClientID and URI are left out on purpose of the update: AddCategoryRecord supplies them,
// and an existing row keeps its own.
TBinds CategoryColumns(const TCategoryRecord &R)
{
    return {{QStringLiteral("Category"), R.Category},
            {QStringLiteral("Males"), R.Males},
            {QStringLiteral("Females"), R.Females},
            {QStringLiteral("Neuter"), R.Neuter},
            {QStringLiteral("CatID"), R.CatID},
            {QStringLiteral("Gestation"), R.Gestation},
            {QStringLiteral("CategoryCode"), R.CategoryCode},
            {QStringLiteral("CategorySubCode"), R.CategorySubCode},
            {QStringLiteral("LivestockType"), R.LivestockType},
            {QStringLiteral("DefaultLSUnitRating"), R.DefaultLSUnitRating},
            {QStringLiteral("LinkToAccounts"), YesNo(R.LinkToAccounts)},
            {QStringLiteral("MatingGroups"), R.MatingGroups},
            {QStringLiteral("MarketCategoryMandatory"), YesNo(R.MarketCategoryMandatory)},
            {QStringLiteral("InternalAgistment"), YesNo(R.InternalAgistment)},
            {QStringLiteral("ExternalAgistment"), YesNo(R.ExternalAgistment)},
            {QStringLiteral("ShortName"), R.ShortName},
            {QStringLiteral("NoAttributeTracking"), YesNo(R.NoAttributeTracking)}};
}

} // namespace

TLookupItems FarmComboItems(bool IncludeAgistmentFarm, bool AddTransferredIn)
{
    // The agistment farm is collected apart because the query sorts it among the others by name.
    // With both options on, the result runs: sorted farms, agistment farm, transferred-in entry.
    TLookupItems farms, agistment;
    for (const TLookupItem &f :
         Items(QStringLiteral("SELECT DISTINCT Farm, FarmID FROM Farms WHERE FarmID > -1%1 ORDER BY Farm")
                   .arg(IncludeAgistmentFarm ? QStringLiteral(" OR FarmID = -10") : QString()),
               {})) {
        // The filter is asked about the name stored in Farms, before the agistment farm's text is
        // replaced below. The agistment farm can therefore be filtered out like any other.
        if (!FarmFilterServices::IsFarmIncluded(f.Text))
            continue;
        if (f.ID.toInt() == kAgistmentFarmID)
            // The mob lists know the agistment farm by the look-up's name, cut to 20 characters.
            agistment.append({GetAgistmentFarmName(), f.ID});
        else
            farms.append(f);
    }
    farms << agistment;
    // This entry has no row in the query, so the farm filter does not apply to it.
    if (AddTransferredIn)
        farms.append({QStringLiteral("Transferred In Livestock"), kTransferredInFarmID});
    return farms;
}

// The order of the branches decides which restriction wins; they are not combined. With FarmID 5
// and TransferredInOnly both given, the list is that of farm 5, whether or not its mobs were
// transferred in.
TLookupItems CategoryListItems(bool AllCategories, int FarmID, bool, bool TransferredInOnly, bool, bool,
                               bool AttributeTrackedOnly)
{
    // Mobs are matched on MobID together with ClientID, so equal mob numbers of two clients are
    // not mixed. The inner join to LS_MobStats leaves out mobs without statistics, and DISTINCT
    // reduces many mobs of a category to one entry.
    const QString mobsOf = QStringLiteral(
        "SELECT DISTINCT C.Category, C.CatID FROM (LS_MobStats AS S INNER JOIN LS_MobsList AS M ON (S.MobID = "
        "M.MobID AND S.ClientID = M.ClientID)) INNER JOIN LS_Categories AS C ON M.CatID = C.CatID");
    // The empty branch skips all restrictions and drops to the full list at the end. The attribute
    // branch reads a null NoAttributeTracking as 0, so a category where it was never set counts as
    // tracked.
    if (AllCategories)
        ;
    else if (LSSettings::IsQuvoClient() && AttributeTrackedOnly)
        return Items(QStringLiteral("SELECT Category, CatID FROM LS_Categories WHERE Nz(NoAttributeTracking, 0) = 0 "
                                    "ORDER BY Category"),
                     {});
    else if (FarmID != 0)
        return Items(
            QStringLiteral("SELECT DISTINCT C.Category, C.CatID FROM ((LS_MobStats AS S INNER JOIN "
                           "LS_MobsList AS M ON (S.MobID = M.MobID AND S.ClientID = M.ClientID)) INNER JOIN "
                           "LS_Categories AS C ON M.CatID = C.CatID) INNER JOIN LSPaddockList AS P ON (S.PdkID "
                           "= P.PdkID AND S.ClientID = P.ClientID) WHERE P.FarmID = :farm ORDER BY "
                           "C.Category"),
            {{QStringLiteral("farm"), FarmID}});
    else if (TransferredInOnly)
        // Yes/No values are stored as -1: any true value counts.
        return Items(mobsOf + QStringLiteral(" WHERE M.TransferedIN <> 0 ORDER BY C.Category"), {});
    // Reached for AllCategories and also when no restriction applies, so a call with FarmID 0 and
    // no flags gives the full list too.
    return Items(QStringLiteral("SELECT Category, CatID FROM LS_Categories ORDER BY Category"), {});
}

TLookupItems CategoryComboItems(bool AllCategories, int FarmID, bool)
{
    // The last flag is passed as false, so even in the client-company mode this combo does not
    // leave out categories without attribute tracking.
    TLookupItems items = CategoryListItems(AllCategories, FarmID, false, false, false, false, false);
    const bool quvo = LSSettings::IsQuvoClient();
    const int operation = LSJobServices::LSWizardData().OperationID;
    // The client-company test outweighs the station test: in that mode operation 1153 gets "All"
    // and 1154 does not, whatever IsCattleStation says. Without that mode, "All" depends on the
    // station setting alone.
    if ((!LSSettings::IsCattleStation() && !quvo) ||
        (quvo && (operation == 1153 || operation == 1158 || operation == 1163)))
        items.prepend({QStringLiteral("All"), 0});
    return items;
}

TLookupItems SubCategoryComboItems(const QString &Category)
{
    if (Category.trimmed().isEmpty())
        return {};
    TLookupItems items;
    // Entries with a null code are dropped because callers identify a sub-category by its ID, and
    // such an entry would have none.
    for (const TLookupItem &i :
         Items(FromCategories(QStringLiteral("Q.SubCategory, Q.SubCatID"),
                              QStringLiteral("Q.Category = :c ORDER BY Q.Category, Q.SubCategory")),
               {{QStringLiteral("c"), Category}}))
        if (!i.ID.isNull())
            items.append(i);
    return items;
}

// An unknown category and a null LivestockType both end as 0, because toInt() of an invalid
// variant is 0.
int GetLivestockTypeOfCategory(const QString &Category)
{
    return First(QStringLiteral("SELECT LivestockType FROM LS_Categories WHERE Category = :c"),
                 {{QStringLiteral("c"), Category}})
        .toInt();
}

int GetLivestockTypeOfCatID(int CatID)
{
    return First(QStringLiteral("SELECT LivestockType FROM LS_Categories WHERE CatID = :c"),
                 {{QStringLiteral("c"), CatID}})
        .toInt();
}

int GetSelectedCategoryLivestockType(const TLookupItem *Selected)
{
    // No selection gives -1, which differs from the 0 of a failed lookup. A selected "All" entry
    // has the ID 0 and is looked up as CatID 0, so it does not give -1.
    return Selected ? GetLivestockTypeOfCatID(Selected->ID.toInt()) : -1;
}

int GetCategoryID(const QString &Category)
{
    if (Category.trimmed().isEmpty())
        return -1;
    const QVariant id = First(QStringLiteral("SELECT CatID FROM LS_Categories WHERE Category = :c"),
                              {{QStringLiteral("c"), Category.trimmed()}});
    // The isValid() test is needed because toInt() would turn a missing row into 0 instead of -1.
    return id.isValid() ? id.toInt() : -1;
}

QString GetCategoryName(int CatID)
{
    return First(QStringLiteral("SELECT Category FROM LS_Categories WHERE CatID = :c"), {{QStringLiteral("c"), CatID}})
        .toString();
}

QString GetJobCategory(int JobNo, const QString &Table, const QString &MobIDField)
{
    // Both names go into the SQL text itself, so anything but a plain identifier is refused before
    // a query is built.
    if (!IsName(Table) || !IsName(MobIDField))
        throw EBadParam(QStringLiteral("GetJobCategory: %1.%2 is not a column name").arg(Table, MobIDField));
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT DISTINCT C.Category FROM ([%1] AS R INNER JOIN LS_MobsList AS M ON (R.ClientID = "
                       "M.ClientID AND R.[%2] = M.MobID)) INNER JOIN LS_Categories AS C ON M.CatID = C.CatID WHERE "
                       "R.JobNo = :job")
            .arg(Table, MobIDField),
        {{QStringLiteral("job"), JobNo}});
    // DISTINCT leaves one row per category, so a count of 1 means that all matched mobs agree.
    // Three mobs in one category give its name; three mobs across two categories give two rows and
    // an empty result.
    return q->RecordCount() == 1 ? q->Field(0)->AsString() : QString();
}

QString GetSubCatID(const QString &Category, const QString &SubCategory)
{
    // A blank argument is answered without a query. Callers have to compare with "@", not test for
    // an empty text, to see that nothing was found.
    if (Category.trimmed().isEmpty() || SubCategory.trimmed().isEmpty())
        return QStringLiteral("@");
    const QVariant id =
        First(FromCategories(QStringLiteral("Q.SubCatID"), QStringLiteral("Q.Category = :c AND Q.SubCategory = :s")),
              {{QStringLiteral("c"), Category}, {QStringLiteral("s"), SubCategory}});
    return id.isValid() ? id.toString() : QStringLiteral("@");
}

// The reverse of GetSubCatID, over the same query and with the same "@" result, which a null name
// gives as well.
QString GetSubCategoryName(const QString &Category, const QString &SubCatID)
{
    if (Category.trimmed().isEmpty() || SubCatID.trimmed().isEmpty())
        return QStringLiteral("@");
    const QVariant name =
        First(FromCategories(QStringLiteral("Q.SubCategory"), QStringLiteral("Q.Category = :c AND Q.SubCatID = :s")),
              {{QStringLiteral("c"), Category}, {QStringLiteral("s"), SubCatID}});
    return name.isValid() ? name.toString() : QStringLiteral("@");
}

int GetSubCatMaxReportYears(const QString &CatID, const QString &SubCatID)
{
    if (!LSSettings::IsQuvoClient())
        return 10;
    const QVariant v = First(QStringLiteral("SELECT MaxReportYears FROM LS_SubCats WHERE CatID = :c AND SubCatID = :s"),
                             {{QStringLiteral("c"), CatID.toInt()}, {QStringLiteral("s"), SubCatID}});
    // The default 10 covers a missing row and a null, but a stored 0 is returned as 0.
    return v.isValid() ? v.toInt() : 10;
}

// For callers that know only the code: the first row with that code decides, whatever its
// category.
int GetSubCatMaxReportYearsAny(const QString &SubCatID)
{
    if (!LSSettings::IsQuvoClient())
        return 10;
    const QVariant v = First(QStringLiteral("SELECT MaxReportYears FROM LS_SubCats WHERE SubCatID = :s"),
                             {{QStringLiteral("s"), SubCatID}});
    return v.isValid() ? v.toInt() : 10;
}

bool GetSubCatOmitFirstYear(const QString &CatID, const QString &SubCatID)
{
    // Outside the client-company mode the && stops before the query. The value is compared with 0
    // because a stored Yes is -1, not 1.
    return LSSettings::IsQuvoClient() &&
           First(QStringLiteral("SELECT OmitFirstYear FROM LS_SubCats WHERE CatID = :c AND SubCatID = :s"),
                 {{QStringLiteral("c"), CatID.toInt()}, {QStringLiteral("s"), SubCatID}})
                   .toInt() != 0;
}

bool GetSubCatOmitFirstYearAny(const QString &SubCatID)
{
    return LSSettings::IsQuvoClient() &&
           First(QStringLiteral("SELECT OmitFirstYear FROM LS_SubCats WHERE SubCatID = :s"),
                 {{QStringLiteral("s"), SubCatID}})
                   .toInt() != 0;
}

bool IsSubCatMale(const QString &CatID, const QString &SubCatID, const QString &Sex)
{
    // The two modes use different inputs: here only Sex counts and the IDs are ignored, while
    // below Sex is ignored and a missing row gives false.
    if (!LSSettings::IsQuvoClient())
        return Sex.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    return First(QStringLiteral("SELECT SexMales FROM LS_SubCats WHERE CatID = :c AND SubCatID = :s"),
                 {{QStringLiteral("c"), CatID.toInt()}, {QStringLiteral("s"), SubCatID}})
               .toInt() != 0;
}

QString GetSexDescription(const QString &Sex, const QString &CatID)
{
    QString description = QStringLiteral("Sex Description Unknown");
    if (CatID.trimmed().isEmpty())
        return description;
    // The fields are read by position below, so the column order Females, Males, Neuter must stay
    // in step with Field(0), Field(1) and Field(2).
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT Females, Males, Neuter FROM LS_Categories WHERE CatID = :c"),
                         {{QStringLiteral("c"), CatID.trimmed().toInt()}});
    if (q->IsEmpty())
        return description;
    // Trimming and upper case let " f" count as "F". Every other code, an empty one included,
    // falls through to "Mixed".
    const QString sex = Sex.trimmed().toUpper();
    if (sex == u"F")
        return q->Field(0)->AsString();
    if (sex == u"M")
        return q->Field(1)->AsString();
    if (sex == u"N")
        return q->Field(2)->AsString();
    return QStringLiteral("Mixed");
}

bool CategoryLinksToAccounts(const QString &Category)
{
    if (Category.trimmed().isEmpty() || Category.trimmed().compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
        return true;
    // A name that is not in LS_Categories gives false, unlike a blank one, because the missing
    // value converts to 0.
    return First(QStringLiteral("SELECT LinkToAccounts FROM LS_Categories WHERE Category = :c"),
                 {{QStringLiteral("c"), Category}})
               .toInt() != 0;
}

// The caller must have set Record.CatID: no number is assigned here, and the default of 0 would be
// stored as it is.
void AddCategoryRecord(const TCategoryRecord &Record)
{
    TBinds row = CategoryColumns(Record);
    row.prepend({QStringLiteral("ClientID"), MultiClient::CurrentClientID});
    row.append({QStringLiteral("URI"), URI::GenerateURI()});
    LSBoundSQL::Insert(QStringLiteral("LS_Categories"), row);
}

// OldCatID finds the row while Record.CatID is written into it. To keep the number, pass the same
// value in both places; a record left at its default would renumber the category to 0.
void UpdateCategoryRecord(int OldCatID, const TCategoryRecord &Record)
{
    LSBoundSQL::Update(QStringLiteral("LS_Categories"), QStringLiteral("CatID"), OldCatID, CategoryColumns(Record));
}

void AddSubCategoryRecord(const QString &Category, const TSubCategoryRecord &Record)
{
    const int catID = GetCategoryID(Category);
    // Rejects both the -1 of an unknown or blank name and a stored CatID of 0, so no sub-category
    // is written without a category. The caller gets no signal that nothing was added.
    if (catID <= 0)
        return;
    LSBoundSQL::Insert(QStringLiteral("LS_SubCats"),
                       {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                        {QStringLiteral("CatID"), catID},
                        {QStringLiteral("SubCatID"), Record.SubCatID},
                        {QStringLiteral("SubCategory"), Record.SubCategory},
                        {QStringLiteral("MaxReportYears"), Record.MaxReportYears},
                        {QStringLiteral("OmitFirstYear"), YesNo(Record.OmitFirstYear)},
                        {QStringLiteral("SexMales"), YesNo(Record.SexMales)},
                        {QStringLiteral("IsABreeder"), YesNo(Record.IsABreeder)},
                        {QStringLiteral("RequiresMarketCat"), YesNo(Record.RequiresMarketCat)},
                        {QStringLiteral("ShortName"), Record.ShortName},
                        {QStringLiteral("ADG"), Record.ADG},
                        {QStringLiteral("DaysOnFeed"), Record.DaysOnFeed},
                        {QStringLiteral("Market"), Record.Market},
                        {QStringLiteral("URI"), URI::GenerateURI()}});
}

void AutoFillQuvoSubCategories(int CatID, bool ForAllHerds, const QString &SubCatID)
{
    if (!LSSettings::IsQuvoClient())
        return;
    try {
        if (!ForAllHerds) {
            // The picker is tested before it is called because calling an empty std::function
            // throws. Both no picker and a cancelled choice end as a negative number, which skips
            // the copy.
            const int from = Registry::Entry<TCategoryPicker>() ? Registry::Entry<TCategoryPicker>()() : -1;
            if (from >= 0)
                CopySubCategories(from, CatID, QString());
        } else if (TGlobalPermission::IsAdmin()) {
            // Only administrators are asked; for other users ForAllHerds does nothing.
            const int answer = VekMessage::AskYesNoYesDefault(
                QCoreApplication::applicationName(), QStringLiteral("Confirmation"),
                QStringLiteral("Do you wish to create this Stock Class for ALL Herds?\n\nSelect \"No\" to create Stock "
                               "Class just for this Herd"),
                VekMessage::mkQuestion, VekMessage::taCenter);
            // "No" would copy the class into its own herd, which holds it already.
            if (answer == VekMessage::mrYes) {
                // The condition on SubCatID filters rows, not herds. A herd holding X and Y is
                // still listed through Y when X is being spread, and CopySubCategories then skips
                // it because X is there already. A herd without any LS_SubCats row is not listed
                // and receives nothing.
                std::unique_ptr<TovQuery> herds = LSBoundSQL::Open(
                    QStringLiteral("SELECT DISTINCT CatID FROM LS_SubCats WHERE CatID <> :c AND SubCatID <> :s"),
                    {{QStringLiteral("c"), CatID}, {QStringLiteral("s"), SubCatID}});
                for (herds->First(); !herds->Eof(); herds->Next())
                    CopySubCategories(CatID, herds->Field(0)->AsInteger(), SubCatID);
            }
        }
    } catch (...) {
        // Errors are shown and end here, so the caller carries on as after a success.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Auto Fill Quvo Sub Categories"));
    }
}

QString GetAgistmentFarmName()
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = -10"), {});
    const QString name = q->IsEmpty() ? QStringLiteral("Agisted Livestock") : q->Field(0)->AsString();
    // The cut applies to the stored name; the fallback has 17 characters and passes whole.
    // FarmComboItems uses this same result, so its text matches the mob lists.
    return SysUtils::LeftChars(name, 20);
}

} // namespace LSLookups
