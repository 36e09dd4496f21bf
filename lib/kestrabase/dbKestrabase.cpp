/*
 * Keeps the single data module of the chemical database, rebuilds its statements for the user's
 * selection, and offers fill lists, version table upkeep, import map seeding and index handling
 * around it. A scroll in qryProducts stores the row in the gLast... globals and then rebuilds the
 * actives and registrations queries. Each rebuild takes the text of a template query, adds
 * conditions and the filters from gCompanyCodes and its companions, binds the names and opens the
 * live query. The index functions share one saved list and need an order: SaveIndexes,
 * DropIndexes, the bulk work, RestoreIndexes, ClearSavedDatasets.
 */
#include "lib/kestrabase/dbKestrabase.h"

#include "platform/rtl/Classes.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace KestrabaseGlobal;

namespace {

// The static sits inside the function, so it is built at first use and doesn't depend on the
// initialisation order of other globals. Callers get the pointer itself by reference, which lets
// them test, fill and reset it.
std::unique_ptr<TKestrabaseDataModule> &Module()
{
    static std::unique_ptr<TKestrabaseDataModule> module;
    return module;
}

// ---- The statements, line by line

const QString kActivesSelect = QStringLiteral(
    "SELECT Kestrabase_ACTIVE.CompanyCode, Kestrabase_CONSTIT.PRODUCT, Kestrabase_CONSTIT.NRACODE, "
    "Kestrabase_ACTIVE.CONSTITUEN, Kestrabase_ACTIVE.GROUPNAME, Kestrabase_ACTIVE.ACTION, Kestrabase_ACTIVE.LD50, "
    "Kestrabase_ACTIVE.PRECAUTION, %1 AS INFO, Kestrabase_ACTIVE.TOXICTOBEE, Kestrabase_ACTIVE.PROTECTANT, "
    "Kestrabase_ACTIVE.ERADICANT, Kestrabase_ACTIVE.DATEADDED, %2(Kestrabase_WINEWHP.WINERY) AS WINERY, "
    "%2(Kestrabase_WINEWHP.WHPTEXT) AS WHPTEXT, Kestrabase_PRODUCT.INDUSTRYTYPE, Kestrabase_PRODUCT.CHEMTYPE, "
    "Kestrabase_Units.Unit AS DenominatorUnit, Kestrabase_Units_1.Unit AS NumeratorUnit, Kestrabase_CONSTIT.Sequence, "
    "Kestrabase_CONSTIT.Amount");
// The inner joins drop a constituent that has no ACTIVE or PRODUCT row, while the left joins keep
// one without a WINEWHP row or units. Units is joined twice, once for each of the two unit ids of
// a constituent, hence the alias Kestrabase_Units_1.
const QString kActivesFrom = QStringLiteral(
    "FROM ((((Kestrabase_CONSTIT INNER JOIN Kestrabase_ACTIVE ON (Kestrabase_CONSTIT.CompanyCode = "
    "Kestrabase_ACTIVE.CompanyCode) AND (Kestrabase_CONSTIT.CONSTITUEN = Kestrabase_ACTIVE.CONSTITUEN)) LEFT JOIN "
    "Kestrabase_WINEWHP ON (Kestrabase_ACTIVE.CompanyCode = Kestrabase_WINEWHP.CompanyCode) AND "
    "(Kestrabase_ACTIVE.CONSTITUEN = Kestrabase_WINEWHP.CONSTITUEN)) INNER JOIN Kestrabase_PRODUCT ON "
    "(Kestrabase_CONSTIT.CompanyCode = Kestrabase_PRODUCT.CompanyCode) AND (Kestrabase_CONSTIT.PRODUCT = "
    "Kestrabase_PRODUCT.PRODUCT) AND (Kestrabase_CONSTIT.NRACODE = Kestrabase_PRODUCT.NRACODE)) LEFT JOIN "
    "Kestrabase_Units ON Kestrabase_CONSTIT.DenominatorUnitID = Kestrabase_Units.UnitID) LEFT JOIN Kestrabase_Units "
    "AS Kestrabase_Units_1 ON Kestrabase_CONSTIT.NumeratorUnitID = Kestrabase_Units_1.UnitID");
// The Merado provider's constituents meet their products by name, without registration number.
const QString kActivesFromMerado = QStringLiteral(
    "FROM ((((Kestrabase_CONSTIT INNER JOIN Kestrabase_ACTIVE ON (Kestrabase_CONSTIT.CONSTITUEN = "
    "Kestrabase_ACTIVE.CONSTITUEN) AND (Kestrabase_CONSTIT.CompanyCode = Kestrabase_ACTIVE.CompanyCode)) LEFT JOIN "
    "Kestrabase_WINEWHP ON (Kestrabase_ACTIVE.CONSTITUEN = Kestrabase_WINEWHP.CONSTITUEN) AND "
    "(Kestrabase_ACTIVE.CompanyCode = Kestrabase_WINEWHP.CompanyCode)) INNER JOIN Kestrabase_PRODUCT ON "
    "(Kestrabase_CONSTIT.PRODUCT = Kestrabase_PRODUCT.PRODUCT) AND (Kestrabase_CONSTIT.CompanyCode = "
    "Kestrabase_PRODUCT.CompanyCode)) LEFT JOIN Kestrabase_Units ON Kestrabase_CONSTIT.DenominatorUnitID = "
    "Kestrabase_Units.UnitID) LEFT JOIN Kestrabase_Units AS Kestrabase_Units_1 ON Kestrabase_CONSTIT.NumeratorUnitID "
    "= Kestrabase_Units_1.UnitID");
// Lists each selected column that isn't aggregated; INFO, WINERY and WHPTEXT are the aggregated
// ones. Several WINEWHP rows of one constituent therefore collapse into one result row. A plain
// column added to kActivesSelect must be added here too, or the statement is rejected.
const QString kActivesGroupBy = QStringLiteral(
    "GROUP BY Kestrabase_ACTIVE.CompanyCode, Kestrabase_CONSTIT.PRODUCT, Kestrabase_CONSTIT.NRACODE, "
    "Kestrabase_ACTIVE.CONSTITUEN, Kestrabase_ACTIVE.GROUPNAME, Kestrabase_ACTIVE.ACTION, Kestrabase_ACTIVE.LD50, "
    "Kestrabase_ACTIVE.PRECAUTION, Kestrabase_ACTIVE.TOXICTOBEE, Kestrabase_ACTIVE.PROTECTANT, "
    "Kestrabase_ACTIVE.ERADICANT, Kestrabase_ACTIVE.DATEADDED, Kestrabase_PRODUCT.INDUSTRYTYPE, "
    "Kestrabase_PRODUCT.CHEMTYPE, Kestrabase_Units.Unit, Kestrabase_Units_1.Unit, Kestrabase_CONSTIT.Sequence, "
    "Kestrabase_CONSTIT.Amount, Kestrabase_PRODUCT.REGISTERED");
// Compares with 0 rather than with True, so whatever non-zero value stands for true passes.
const QString kRegisteredWhere = QStringLiteral("WHERE (Kestrabase_PRODUCT.REGISTERED <> 0)");

// SetProductActivesSQL searches this text for "MAX(Kestrabase_ACTIVE.INFO)" and swaps it for
// another expression. Changing the aggregate here without changing it there would make that
// replacement silently do nothing.
QStringList ActivesTemplate(bool Merado)
{
    return {kActivesSelect.arg(QStringLiteral("MAX(Kestrabase_ACTIVE.INFO)"), QStringLiteral("MIN")),
            Merado ? kActivesFromMerado : kActivesFrom, kRegisteredWhere, kActivesGroupBy};
}

// The same statement with First and "=True", the starting text of qryActives and
// qryProductActives. SetProductActivesSQL later overwrites the text of qryProductActives with one
// derived from the templates.
QStringList ActivesLive(bool Merado)
{
    return {kActivesSelect.arg(QStringLiteral("First(Kestrabase_ACTIVE.INFO)"), QStringLiteral("Min")),
            Merado ? kActivesFromMerado : kActivesFrom, QStringLiteral("WHERE (Kestrabase_PRODUCT.REGISTERED=True)"),
            kActivesGroupBy};
}

const QString kRegistrationsSelect =
    QStringLiteral("SELECT Kestrabase_REGISTRY.*, Kestrabase_PRODUCT.CHEMTYPE, Kestrabase_Units.Unit, "
                   "Kestrabase_STATE.STATE_NAME, Kestrabase_PRODUCT.INDUSTRYTYPE");

// The product join is bracketed together with its unit join, so a product without a unit still
// matches its registrations. No ORDER BY is included: conditions are still to be inserted, and the
// users of this text append their own order.
QStringList RegistrationsTemplate(bool Merado)
{
    const QString on = Merado ? QStringLiteral("(Kestrabase_REGISTRY.CompanyCode = Kestrabase_PRODUCT.CompanyCode) AND "
                                               "(Kestrabase_REGISTRY.PRODUCT = Kestrabase_PRODUCT.PRODUCT)")
                              : QStringLiteral("(Kestrabase_REGISTRY.NRACODE = Kestrabase_PRODUCT.NRACODE) AND "
                                               "(Kestrabase_REGISTRY.PRODUCT = Kestrabase_PRODUCT.PRODUCT) AND "
                                               "(Kestrabase_REGISTRY.CompanyCode = Kestrabase_PRODUCT.CompanyCode)");
    return {kRegistrationsSelect,
            QStringLiteral("FROM (Kestrabase_REGISTRY INNER JOIN (Kestrabase_PRODUCT LEFT JOIN Kestrabase_Units ON "
                           "Kestrabase_PRODUCT.UNITID = Kestrabase_Units.UnitID) ON ") +
                on + QStringLiteral(") LEFT JOIN Kestrabase_STATE ON Kestrabase_REGISTRY.STATE = Kestrabase_STATE.STATE"),
            kRegisteredWhere};
}

// Ends without a WHERE because SetTargetProductsSQL appends its own, both to the outer statement
// and to the subselect, which are built on this same join.
QString TargetsFrom(bool Merado)
{
    const QString on = Merado ? QStringLiteral("(Kestrabase_REGISTRY.CompanyCode = Kestrabase_PRODUCT.CompanyCode) AND "
                                               "(Kestrabase_REGISTRY.PRODUCT = Kestrabase_PRODUCT.PRODUCT)")
                              : QStringLiteral("(Kestrabase_REGISTRY.NRACODE = Kestrabase_PRODUCT.NRACODE) AND "
                                               "(Kestrabase_REGISTRY.PRODUCT = Kestrabase_PRODUCT.PRODUCT) AND "
                                               "(Kestrabase_REGISTRY.CompanyCode = Kestrabase_PRODUCT.CompanyCode)");
    return QStringLiteral("FROM ((Kestrabase_REGISTRY LEFT JOIN Kestrabase_STATE ON Kestrabase_REGISTRY.STATE = "
                          "Kestrabase_STATE.STATE) INNER JOIN Kestrabase_PRODUCT ON ") +
           on + QStringLiteral(") LEFT JOIN Kestrabase_Units ON Kestrabase_PRODUCT.UNITID = Kestrabase_Units.UnitID");
}

// SetTargetProductsSQL finds columns here by name plus the comma that follows, such as
// "Kestrabase_REGISTRY.LOW_MIX,". The columns it wraps in FIRST must keep their comma, so none of
// them may move to the end of the list.
const QString kTargetsSelect = QStringLiteral(
    "SELECT Kestrabase_REGISTRY.PESTNAME, Kestrabase_REGISTRY.PRODUCT, Kestrabase_REGISTRY.NRACODE, "
    "Kestrabase_STATE.STATE_NAME, Kestrabase_Units.Unit, Kestrabase_REGISTRY.LOW_MIX, Kestrabase_REGISTRY.HI_MIX, "
    "Kestrabase_REGISTRY.LOW_APP, Kestrabase_REGISTRY.HI_APP, Kestrabase_REGISTRY.APP_NOTE, "
    "Kestrabase_PRODUCT.CHEMTYPE, Kestrabase_PRODUCT.INDUSTRYTYPE, Kestrabase_REGISTRY.CompanyCode");

// With left joins throughout, a product stays in the result when its company, hazard schedule,
// unit or state is missing. The state is the company's, so it depends on the company join coming
// first.
const QString kProductsFrom = QStringLiteral(
    "FROM (((Kestrabase_PRODUCT LEFT JOIN Kestrabase_COMPANY ON (Kestrabase_PRODUCT.BRAND = Kestrabase_COMPANY.BRAND) "
    "AND (Kestrabase_PRODUCT.CompanyCode = Kestrabase_COMPANY.CompanyCode)) LEFT JOIN Kestrabase_HAZARD ON "
    "(Kestrabase_PRODUCT.SCHEDULE = Kestrabase_HAZARD.SCHEDULE) AND (Kestrabase_PRODUCT.CompanyCode = "
    "Kestrabase_HAZARD.CompanyCode)) LEFT JOIN Kestrabase_Units ON Kestrabase_PRODUCT.UNITID = "
    "Kestrabase_Units.UnitID) LEFT JOIN Kestrabase_STATE ON Kestrabase_COMPANY.STATE = Kestrabase_STATE.STATE");
const QString kProductsOrder = QStringLiteral("ORDER BY Kestrabase_PRODUCT.Product");

// A missing column reads as empty text, so display rules can ask for companion columns the current
// statement may not select.
QString FieldText(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f ? f->AsString() : QString();
}

bool NullOrEmpty(TField *Field)
{
    return Field->IsNull() || Field->AsString().isEmpty();
}

// Display-text handlers: shown text only, nothing while editing.
using TTextRule = std::function<QString(TField *)>;
// Names the dataset doesn't have are skipped. The rule is copied into each handler, so it outlives
// this call. The fields must already exist, which is why AttachDisplayTexts calls this after the
// dataset has opened.
void OnDisplay(TDataSet &DataSet, const QStringList &Fields, const TTextRule &Rule)
{
    for (const QString &name : Fields)
        if (TField *f = DataSet.FindField(name))
            f->OnGetText = [Rule](TField *Sender, QString &Text, bool Display) {
                Text = Display ? Rule(Sender) : QString();
            };
}

// Ignores case and replaces the first occurrence alone; a text without a match is left as it is,
// with no signal to the caller.
void ReplaceFirst(QString &Text, const QString &What, const QString &With)
{
    const qsizetype at = Text.indexOf(What, 0, Qt::CaseInsensitive);
    if (at >= 0)
        Text.replace(at, What.size(), With);
}

// Names reach the statements as the bound values :P0, :P1 ..., set once the text (filters included) is final.
void BindNames(TovQuery &Query, const QStringList &Values)
{
    // The position in the list gives the parameter number, whatever the order in the text:
    // {Product, NRACode} sets :P0 to the product and :P1 to the code. The list must be as long as
    // the numbering in the statement.
    for (int i = 0; i < Values.size(); ++i)
        Query.ParamByName(QStringLiteral("P%1").arg(i)).SetAsString(Values.at(i));
}

// The library's own Exception carries a Unicode message, so it is asked first; what() of other
// exceptions is read in the local 8-bit encoding. The routine is shown as, for example,
// "dbKestrabase.SaveIndexes()".
void Report(const QString &Routine, const std::exception &e)
{
    const auto *ours = dynamic_cast<const Exception *>(&e);
    ShowFailure(QStringLiteral("Please Note"), QStringLiteral("dbKestrabase.") + Routine + QStringLiteral("()"),
                ours ? ours->Message() : QString::fromLocal8Bit(e.what()));
}

// The index definitions of the tables, kept from SaveIndexes to ClearSavedDatasets.
struct TSavedTable {
    QString Name;
    std::vector<TIndexDef> Indexes;
};
// A null pointer means that nothing has been saved, which differs from a saved but empty list:
// dropping and restoring raise an error on null and simply find no work in an empty list.
std::unique_ptr<std::vector<TSavedTable>> &SavedDatasets()
{
    static std::unique_ptr<std::vector<TSavedTable>> saved;
    return saved;
}

} // namespace

// ---- The module

TKestrabaseDataModule::TKestrabaseDataModule(QObject *Parent) : QObject(Parent)
{
    setObjectName(QStringLiteral("dmKestrabase"));
    db.SetName(QStringLiteral("db"));
    db.SetDatabaseName(AliasName());
    db.SetAliasName(kKestrabaseAlias);
    db.SetLoginPrompt(false);
    db.SetKeepConnection(true);

    // The last argument sets RequestLive. It is true for the queries that get opened and false for
    // the templates further down. Nothing is opened here; InitQuery just stores name, database and
    // text.
    InitQuery(qryProducts, QStringLiteral("qryProducts"),
              {QStringLiteral("Select * from Kestrabase_RegisteredProducts order by Product")}, true);
    InitQuery(qryGroups, QStringLiteral("qryGroups"), {QStringLiteral("Select * from Kestrabase_Groups order by GroupName")},
              true);
    InitQuery(qryActives, QStringLiteral("qryActives"), ActivesLive(true), true);
    InitQuery(qryProductActives, QStringLiteral("qryProductActives"), ActivesLive(false), true);
    InitQuery(qryActiveProducts, QStringLiteral("qryActiveProducts"),
              {QStringLiteral("Select DISTINCT PRODUCT, COMPANYCODE from Kestrabase_ProductActives order by Product")},
              true);
    QStringList registrations = RegistrationsTemplate(false);
    registrations << QStringLiteral("ORDER BY Kestrabase_REGISTRY.PESTNAME, Kestrabase_STATE.STATE");
    InitQuery(qryRegistrations, QStringLiteral("qryRegistrations"), registrations, true);
    InitQuery(qryTargets, QStringLiteral("qryTargets"),
              {QStringLiteral("Select Distinct PESTNAME, CompanyCode from Kestrabase_Pest order by PESTNAME")}, true);
    InitQuery(qryTargetProducts, QStringLiteral("qryTargetProducts"),
              {QStringLiteral("SELECT * from Kestrabase_TargetsProducts"), QStringLiteral("Order By Product,STATE_NAME")},
              true);
    InitQuery(qryCountries, QStringLiteral("qryCountries"),
              {QStringLiteral("Select * from Kestrabase_Countries order by COUNTRY")}, true);
    InitQuery(qryCountryActiveResidues, QStringLiteral("qryCountryActiveResidues"),
              {QStringLiteral("Select * from Kestrabase_CountryActiveResidues order by CONSTITUEN")}, true);
    InitQuery(qryVersion, QStringLiteral("qryVersion"), {QStringLiteral("Select * from VERSION")}, true);
    InitQuery(qryUnits, QStringLiteral("qryUnits"), {QStringLiteral("Select * from Kestrabase_Units")}, true);
    InitQuery(qryTextSearch, QStringLiteral("qryTextSearch"), {}, true);
    InitQuery(qryProductsFill, QStringLiteral("qryProductsFill"),
              {QStringLiteral("SELECT DISTINCT Kestrabase_PRODUCT.Product"), kProductsFrom, kRegisteredWhere,
               kProductsOrder},
              true);
    InitQuery(qryMRLHosts, QStringLiteral("qryMRLHosts"), {QStringLiteral("Select * from Kestrabase_ConstituentHostMRL")},
              true);

    // The templates serve as text sources: the Set...SQL methods copy their SQL and work on the
    // copy, so a template stays unfiltered for the next rebuild.
    InitQuery(qryProductActivesStaticSQL, QStringLiteral("qryProductActivesStaticSQL"), ActivesTemplate(false), false);
    InitQuery(qryProductActivesStaticSQLMerado, QStringLiteral("qryProductActivesStaticSQLMerado"),
              ActivesTemplate(true), false);
    InitQuery(qryRegistrationsStaticSQL, QStringLiteral("qryRegistrationsStaticSQL"), RegistrationsTemplate(false),
              false);
    InitQuery(qryRegistrationsStaticSQLMerado, QStringLiteral("qryRegistrationsStaticSQLMerado"),
              RegistrationsTemplate(true), false);
    InitQuery(qryTargetProductsStaticSQL, QStringLiteral("qryTargetProductsStaticSQL"),
              {kTargetsSelect, TargetsFrom(false)}, false);
    // Used as the subselect of an IN, so it must yield exactly one column. Repeated products don't
    // change the result of IN, which is why this text has DISTINCT and its Merado counterpart does
    // without.
    InitQuery(qryTargetProductsStaticSQL2, QStringLiteral("qryTargetProductsStaticSQL2"),
              {QStringLiteral("SELECT DISTINCT Kestrabase_REGISTRY.PRODUCT"), TargetsFrom(false)}, false);
    InitQuery(qryTargetProductsStaticSQLMerado, QStringLiteral("qryTargetProductsStaticSQLMerado"),
              {kTargetsSelect, TargetsFrom(true)}, false);
    InitQuery(qryTargetProductsStaticSQL2Merado, QStringLiteral("qryTargetProductsStaticSQL2Merado"),
              {QStringLiteral("SELECT Kestrabase_REGISTRY.PRODUCT"), TargetsFrom(true)}, false);
    // The constant 1 AS ID gives the fill list the value column that FillSpec names for registered
    // products.
    InitQuery(qryProductsFillStatic, QStringLiteral("qryProductsFillStatic"),
              {QStringLiteral("SELECT DISTINCT Kestrabase_PRODUCT.Product, 1 AS ID"), kProductsFrom, kRegisteredWhere,
               kProductsOrder},
              false);
    InitQuery(qryProductsStatic, QStringLiteral("qryProductsStatic"),
              {QStringLiteral(
                   "SELECT Kestrabase_PRODUCT.*, Kestrabase_COMPANY.COMP_NAME, Kestrabase_HAZARD.LEVEL, "
                   "Kestrabase_Units.LongUnit, Kestrabase_Units.Unit, Kestrabase_Units.Type, Kestrabase_Units.Scale, "
                   "Kestrabase_Units.IsImperial, Kestrabase_COMPANY.[ADDRESS], Kestrabase_COMPANY.CITY, "
                   "Kestrabase_COMPANY.CODE, Kestrabase_STATE.STATE_NAME, Kestrabase_COMPANY.CONTACT, "
                   "Kestrabase_COMPANY.PHONE, Kestrabase_COMPANY.NOTES, Kestrabase_COMPANY.FAX, "
                   "Kestrabase_COMPANY.FreeCall, Kestrabase_COMPANY.Mobile, Kestrabase_COMPANY.Email, "
                   "Kestrabase_COMPANY.WebSite, Kestrabase_HAZARD.Notes AS HazardNotes"),
               kProductsFrom, kRegisteredWhere, kProductsOrder},
              false);

    // A product scroll also rebuilds the detail queries; the handlers of the other queries record
    // the selection, and the registrations one also updates the rate labels.
    qryProducts.AfterScroll = [this](TDataSet *ds) { qryProductsAfterScroll(ds); };
    for (TovQuery *q : {&qryActives, &qryProductActives, &qryActiveProducts, &qryTargetProducts})
        q->AfterScroll = [this](TDataSet *ds) { qryProductActivesAfterScroll(ds); };
    qryRegistrations.AfterScroll = [this](TDataSet *ds) { qryRegistrationsAfterScroll(ds); };
    AttachDisplayTexts();
}

// The scroll handlers are removed before closing, so that closing can't call back into a module
// that is being destroyed. Each Close has its own try: an exception leaving a destructor would end
// the program, and one query that fails must not keep the rest open.
TKestrabaseDataModule::~TKestrabaseDataModule()
{
    for (TovQuery *q : Queries()) {
        q->AfterScroll = nullptr;
        try {
            q->Close();
        } catch (const std::exception &) {
        }
    }
}

// Joins the lines with line breaks, so an empty list, as for qryTextSearch, gives an empty
// statement to be filled in later.
void TKestrabaseDataModule::InitQuery(TovQuery &Query, const QString &Name, const QStringList &Lines, bool Live)
{
    Query.SetName(Name);
    Query.SetDatabaseName(AliasName());
    Query.SetRequestLive(Live);
    Query.SetSQL(Lines.join(QStringLiteral("\r\n")));
}

// The destructor walks this list to detach and close. A new live query must be added here, or it
// would keep its scroll handler during destruction.
std::vector<TovQuery *> TKestrabaseDataModule::Queries()
{
    return {&qryProducts, &qryGroups, &qryActives, &qryProductActives, &qryActiveProducts, &qryRegistrations,
            &qryTargets, &qryTargetProducts, &qryCountries, &qryCountryActiveResidues, &qryVersion, &qryUnits,
            &qryTextSearch, &qryProductsFill, &qryMRLHosts};
}

std::vector<TovQuery *> TKestrabaseDataModule::Templates()
{
    return {&qryProductActivesStaticSQL, &qryProductActivesStaticSQLMerado, &qryRegistrationsStaticSQL,
            &qryRegistrationsStaticSQLMerado, &qryTargetProductsStaticSQL, &qryTargetProductsStaticSQL2,
            &qryTargetProductsStaticSQLMerado, &qryTargetProductsStaticSQL2Merado, &qryProductsFillStatic,
            &qryProductsStatic};
}

// Installs the display handlers through AfterOpen, because the fields they hang on are looked up
// in the opened dataset. A handler changes what is shown; the stored value stays untouched.
void TKestrabaseDataModule::AttachDisplayTexts()
{
    // Asking for the text of LEVEL has a side effect: it hands the row's schedule and notes to
    // StyleHazard, so the hazard styling follows the row being shown. StyleHazard may be unset. An
    // empty value still yields the single leading space.
    const auto spaceThenValue = [this](TField *f) -> QString {
        if (f->FieldName().compare(QLatin1String("LEVEL"), Qt::CaseInsensitive) == 0 && StyleHazard)
            StyleHazard(FieldText(f->DataSet(), "SCHEDULE"), FieldText(f->DataSet(), "HazardNotes"));
        return QLatin1Char(' ') + f->AsString();
    };
    // A value of 7 becomes "7 day(s) " in WHPWINE and WHPTABLE and "7 " in the other columns. Null
    // and empty stay empty, so no unit stands alone.
    const auto valueThenSpace = [](TField *f) -> QString {
        if (NullOrEmpty(f))
            return QString();
        const bool days = f->FieldName().compare(QLatin1String("WHPWINE"), Qt::CaseInsensitive) == 0 ||
                          f->FieldName().compare(QLatin1String("WHPTABLE"), Qt::CaseInsensitive) == 0;
        return f->AsString() + QLatin1Char(' ') + (days ? QStringLiteral("day(s) ") : QString());
    };
    const auto attach = [this, spaceThenValue, valueThenSpace](TovQuery &q) {
        // An AfterOpen handler that was set earlier is kept and called last. Without this,
        // attaching the display rules would silently switch it off.
        const auto previous = q.AfterOpen;
        // The query is captured by reference; it is a member of the module, and the handler is
        // stored in that same query, so the reference lasts as long as the handler.
        q.AfterOpen = [this, &q, spaceThenValue, valueThenSpace, previous](TDataSet *ds) {
            if (&q == &qryProducts) {
                OnDisplay(q, {"COMP_NAME", "BRAND", "LEVEL", "ADDRESS", "CITY", "STATE_NAME", "CONTACT", "PHONE", "FAX",
                              "FreeCall", "Mobile", "Email", "WebSite", "CompanyCode"},
                          spaceThenValue);
                OnDisplay(q, {"CHEMTYPE"}, [](TField *f) -> QString {
                    return NullOrEmpty(f) ? QString()
                                          : QLatin1Char(' ') + GetConsumableTypeDescriptionForChemType(f->AsString());
                });
                OnDisplay(q, {"CHEMGROUP1", "LongUnit", "WHPWINE", "WHPTABLE"}, valueThenSpace);
                // A schedule of exactly "0" is shown as nothing, like a blank one. Other values
                // are shown unchanged, without the leading space of the neighbouring fields.
                OnDisplay(q, {"SCHEDULE"}, [](TField *f) -> QString {
                    const QString v = f->AsString();
                    return v.trimmed().isEmpty() || v == QLatin1String("0") ? QString() : v;
                });
            } else if (&q == &qryProductActives) {
                OnDisplay(q, {"CONSTITUEN", "GROUPNAME", "ACTION"}, spaceThenValue);
                OnDisplay(q, {"LD50"}, [](TField *f) -> QString {
                    return NullOrEmpty(f) ? QString() : f->AsString() + QStringLiteral(" mg/kg ");
                });
                // Combines three columns: Amount 500 with the units g and L shows as "500 g/L".
                // The units come from the same row, so the statement must go on selecting
                // NumeratorUnit and DenominatorUnit under these names.
                OnDisplay(q, {"Amount"}, [](TField *f) -> QString {
                    return QString(f->AsString() + QLatin1Char(' ') + FieldText(f->DataSet(), "NumeratorUnit") +
                                   QLatin1Char('/') + FieldText(f->DataSet(), "DenominatorUnit"))
                        .trimmed();
                });
            } else if (&q == &qryActives) {
                OnDisplay(q, {"GROUPNAME", "ACTION"}, spaceThenValue);
                OnDisplay(q, {"LD50"}, valueThenSpace);
            } else if (&q == &qryCountryActiveResidues) {
                OnDisplay(q, {"GROUPNAME"}, spaceThenValue);
                // Two decimals are fixed, so a value of 0.5 shows as "0.50 mg/kg ".
                OnDisplay(q, {"MRL"}, [](TField *f) -> QString {
                    return NullOrEmpty(f) ? QString()
                                          : SysUtils::Format(QStringLiteral("%.2f "), {f->AsFloat()}) +
                                                QStringLiteral("mg/kg ");
                });
            } else if (&q == &qryRegistrations || &q == &qryTargetProducts) {
                OnDisplay(q, {"LOW_MIX", "HI_MIX", "LOW_APP", "HI_APP"}, valueThenSpace);
                if (&q == &qryTargetProducts)
                    OnDisplay(q, {"APP_NOTE"},
                              [](TField *f) -> QString { return NullOrEmpty(f) ? QString() : f->AsString().trimmed(); });
            }
            if (previous)
                previous(ds);
        };
    };
    for (TovQuery *q : {&qryProducts, &qryProductActives, &qryActives, &qryCountryActiveResidues, &qryRegistrations,
                        &qryTargetProducts})
        attach(*q);
}

// Copies the current row's key columns into the gLast... globals. A column the dataset lacks
// leaves its global at the earlier value: a scroll in qryActiveProducts sets gLastProduct but not
// gLastNRACode. A closed or empty dataset, or a page change in progress, changes nothing.
void TKestrabaseDataModule::GetLastSelection(TDataSet *DataSet)
{
    if (gPageChanging || !DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return;
    const std::pair<const char *, QString *> fields[] = {{"CONSTITUEN", &gLastActive}, {"GROUPNAME", &gLastGroup},
                                                         {"PRODUCT", &gLastProduct},   {"NRACODE", &gLastNRACode},
                                                         {"CHEMTYPE", &gLastChemTypeCode}, {"PESTNAME", &gLastPest}};
    for (const auto &[name, target] : fields)
        if (TField *f = DataSet->FindField(QLatin1String(name)))
            *target = f->AsString();
}

// The selection has to be stored first, since the two rebuilds read gLastProduct and gLastNRACode.
// The page-change test is repeated here because GetLastSelection returning early would not stop
// the rebuilds.
void TKestrabaseDataModule::qryProductsAfterScroll(TDataSet *DataSet)
{
    if (gPageChanging)
        return;
    GetLastSelection(DataSet);
    SetProductActivesSQL(gLastProduct, gLastNRACode);
    SetProductRegistrationsSQL(gLastProduct, gLastNRACode);
}

void TKestrabaseDataModule::qryProductActivesAfterScroll(TDataSet *DataSet)
{
    GetLastSelection(DataSet);
}

void TKestrabaseDataModule::qryRegistrationsAfterScroll(TDataSet *DataSet)
{
    GetLastSelection(DataSet);
    // A closed or empty query counts as having no unit, so its fields aren't read.
    const auto unitOf = [](TovQuery &q) {
        return q.Active() && !q.IsEmpty() ? FieldText(&q, "Unit") : QString();
    };
    // The labels are wanted as soon as either list has a unit on its current row. ShowRateLabels
    // is optional and is skipped when unset.
    const bool visible = !unitOf(qryRegistrations).isEmpty() || !unitOf(qryTargetProducts).isEmpty();
    if (ShowRateLabels)
        ShowRateLabels(visible);
}

namespace {
// Raises the busy cursor and keeps the dataset's controls off while its statement is rebuilt.
class TRebuild {
public:
    // Works by scope: the Set...SQL methods create one as their first step, so cursor and controls
    // are restored on their early returns and when opening the query throws.
    explicit TRebuild(TDataSet &DataSet) : FDataSet(DataSet)
    {
        PushCursorWait();
        FDataSet.DisableControls();
    }
    // Undoes the two steps in reverse order.
    ~TRebuild()
    {
        FDataSet.EnableControls();
        PopCursorWait();
    }
    // A copy would enable the controls and pop the cursor a second time, so copying is ruled out.
    TRebuild(const TRebuild &) = delete;
    TRebuild &operator=(const TRebuild &) = delete;

private:
    TDataSet &FDataSet;
};
} // namespace

// Builds the actives of one product from the template: swap the INFO aggregate, insert the
// conditions, append the order, apply the provider filter, bind, open.
void TKestrabaseDataModule::SetProductActivesSQL(const QString &Product, const QString &NRACode)
{
    TRebuild rebuild(qryProductActives);
    // Closing comes before the test for an empty product, so that without a product the old rows
    // disappear instead of staying on screen.
    CloseTb(&qryProductActives);
    if (Product.isEmpty())
        return;
    // One Merado entry among the selected providers is enough to choose the join without
    // registration number, even when other providers are selected too.
    const bool merado = gCompanyCodes.count(cdccMerado) > 0;
    QString sql = (merado ? qryProductActivesStaticSQLMerado : qryProductActivesStaticSQL).SQL().Text();
    // Turns a null INFO into an empty text before the aggregate sees it.
    ReplaceFirst(sql, QStringLiteral("MAX(Kestrabase_ACTIVE.INFO)"),
                 QStringLiteral("FIRST(IIF(Kestrabase_ACTIVE.INFO IS NULL, '', Kestrabase_ACTIVE.INFO))"));
    // The template already has a WHERE followed by GROUP BY, so conditions can't just be appended;
    // they go in through InsertSQLWhere. The ORDER BY comes last in the statement and can be
    // appended.
    InsertSQLWhere(sql, QStringLiteral("(Kestrabase_CONSTIT.Product = :P0)"));
    if (!merado)
        InsertSQLWhere(sql, QStringLiteral("(Kestrabase_CONSTIT.NRACode = :P1)"));
    sql += QStringLiteral(" ORDER BY Kestrabase_Active.CONSTITUEN");
    qryProductActives.SetSQL(sql);
    // This filter works on the query's own SQL, so it has to follow SetSQL, which would otherwise
    // overwrite it.
    SetCompanyCodesWhereForDataset(gCompanyCodes, &qryProductActives, QStringLiteral("Kestrabase_CONSTIT"));
    // The list follows the choice above: :P1 exists in the text when the provider isn't Merado, so
    // NRACode is bound just then.
    BindNames(qryProductActives, merado ? QStringList{Product} : QStringList{Product, NRACode});
    OpenTb(&qryProductActives);
}

// Prepares the registrations of one product under the provider, industry and chemical type
// filters. The statement is rebuilt on each call, but opened just when its page is on show.
void TKestrabaseDataModule::SetProductRegistrationsSQL(const QString &Product, const QString &NRACode)
{
    TRebuild rebuild(qryRegistrations);
    CloseTb(&qryRegistrations);
    if (Product.isEmpty())
        return;
    const bool merado = gCompanyCodes.count(cdccMerado) > 0;
    QString sql = (merado ? qryRegistrationsStaticSQLMerado : qryRegistrationsStaticSQL).SQL().Text();
    InsertSQLWhere(sql, QStringLiteral("Kestrabase_REGISTRY.Product = :P0"));
    // The parameter numbers are chosen so that the Merado text uses :P0 and :P1 without a gap; the
    // other providers add :P2 and :P3 for the code on both sides of the join. The numbers don't
    // follow the order of the conditions.
    if (!merado) {
        InsertSQLWhere(sql, QStringLiteral("Kestrabase_REGISTRY.NRACODE = :P2"));
        InsertSQLWhere(sql, QStringLiteral("Kestrabase_PRODUCT.NRACODE = :P3"));
    }
    InsertSQLWhere(sql, QStringLiteral("Kestrabase_PRODUCT.Product = :P1"));
    sql += QStringLiteral(" ORDER BY Kestrabase_REGISTRY.PESTNAME, Kestrabase_STATE.STATE");
    qryRegistrations.SetSQL(sql);
    const QString alias = QStringLiteral("Kestrabase_Product");
    SetCompanyCodesWhereForDataset(gCompanyCodes, &qryRegistrations, alias);
    SetIndustryTypeWhereForDataset(gIndustryTypes, &qryRegistrations, alias);
    SetChemTypeWhereForDataset(gChemTypes, &qryRegistrations, alias);
    BindNames(qryRegistrations, merado ? QStringList{Product, Product} : QStringList{Product, Product, NRACode, NRACode});
    // With the page hidden, or no RegistrationsPageShown set, the query stays closed with its
    // final text and bound names, so it is ready to be opened later.
    if (RegistrationsPageShown && RegistrationsPageShown())
        OpenTb(&qryRegistrations);
}

// Lists the products registered against a target, optionally within one state. With a secondary
// target the rows shown are those of the secondary one, limited to products that are registered
// against Target as well.
void TKestrabaseDataModule::SetTargetProductsSQL(const QString &Target, const QString &SecondaryTarget,
                                                 const QString &StateName)
{
    TRebuild rebuild(qryTargetProducts);
    CloseTb(&qryTargetProducts);
    if (Target.isEmpty())
        return;
    const bool merado = gCompanyCodes.count(cdccMerado) > 0;
    QString sql = (merado ? qryTargetProductsStaticSQLMerado : qryTargetProductsStaticSQL).SQL().Text();
    const QString sub = (merado ? qryTargetProductsStaticSQL2Merado : qryTargetProductsStaticSQL2).SQL().Text();
    QStringList names;
    // The plain case: without a state there is one condition and one name, with a state a second
    // of each. The names list grows together with the text, so the numbering stays in step.
    if (SecondaryTarget.isEmpty()) {
        sql += QStringLiteral(" WHERE (Kestrabase_REGISTRY.PESTNAME = :P0) ");
        names = {Target};
        if (!StateName.isEmpty()) {
            sql += QStringLiteral(" AND (Kestrabase_STATE.STATE_NAME = :P1) ");
            names << StateName;
        }
    } else if (!StateName.isEmpty()) {
        // Both halves are tied to the state: a product must have a registration for each target in
        // that state. With targets A and B (secondary) and state S, the names are B, S, A, S, so S
        // is bound twice.
        sql += QStringLiteral("WHERE ((Kestrabase_REGISTRY.PESTNAME = %1) AND (Kestrabase_STATE.State_Name = %2)) AND  "
                              "(Kestrabase_REGISTRY.PRODUCT IN    (") +
               sub +
               QStringLiteral("    WHERE (Kestrabase_REGISTRY.PESTNAME = %3) AND (Kestrabase_STATE.State_Name = %4)) "
                              " ) ");
        // The four placeholders are filled in one call over the whole statement, template text
        // included. The templates must therefore contain no "%1" to "%4" of their own.
        sql = sql.arg(QStringLiteral(":P0"), QStringLiteral(":P1"), QStringLiteral(":P2"), QStringLiteral(":P3"));
        names = {SecondaryTarget, StateName, Target, StateName};
    } else {
        // Without a state, the two registrations of a product may lie in different states.
        sql += QStringLiteral("WHERE (Kestrabase_REGISTRY.PESTNAME = %1) AND  (Kestrabase_REGISTRY.PRODUCT IN    (") +
               sub + QStringLiteral("    WHERE (Kestrabase_REGISTRY.PESTNAME = %2) ) ") + QStringLiteral(" ) ");
        sql = sql.arg(QStringLiteral(":P0"), QStringLiteral(":P1"));
        names = {SecondaryTarget, Target};
    }
    // "Kestrabase_REGISTRY.LOW_MIX," becomes "FIRST(Kestrabase_REGISTRY.LOW_MIX) AS LOW_MIX,". The
    // alias keeps the column name that the display rules and GetLastSelection look for.
    if (!merado) {
        // One row per product, state and unit: the first registration's rates stand for its repeats.
        for (const char *column : {"NRACODE", "LOW_MIX", "HI_MIX", "LOW_APP", "HI_APP", "APP_NOTE"})
            ReplaceFirst(sql, QStringLiteral("Kestrabase_REGISTRY.%1,").arg(QLatin1String(column)),
                         QStringLiteral("FIRST(Kestrabase_REGISTRY.%1) AS %1,").arg(QLatin1String(column)));
        // Names exactly the selected columns that weren't wrapped in FIRST above. A column added
        // to kTargetsSelect needs either the wrapping or a place here.
        sql += QStringLiteral(" GROUP BY ") +
               QStringLiteral("Kestrabase_REGISTRY.PESTNAME, Kestrabase_REGISTRY.PRODUCT,Kestrabase_STATE.STATE_NAME, ") +
               QStringLiteral("Kestrabase_Units.Unit, ") +
               QStringLiteral("Kestrabase_PRODUCT.CHEMTYPE, Kestrabase_PRODUCT.INDUSTRYTYPE, ") +
               QStringLiteral("Kestrabase_REGISTRY.CompanyCode ");
    }
    sql += QStringLiteral(" ORDER BY Kestrabase_REGISTRY.Product, Kestrabase_STATE.STATE_NAME ");
    qryTargetProducts.SetSQL(sql);
    SetCompanyCodesWhereForDataset(gCompanyCodes, &qryTargetProducts, QStringLiteral("Kestrabase_REGISTRY"));
    SetIndustryTypeWhereForDataset(gIndustryTypes, &qryTargetProducts, QStringLiteral("Kestrabase_PRODUCT"));
    SetChemTypeWhereForDataset(gChemTypes, &qryTargetProducts, QStringLiteral("Kestrabase_PRODUCT"));
    BindNames(qryTargetProducts, names);
    OpenTb(&qryTargetProducts);
}

// Finds one product name for a registration number. Where several products share the number, MAX
// makes the choice repeatable: it is the last name in sort order, whatever order the rows are
// stored in.
QString TKestrabaseDataModule::GetFirstProductForNRACode(const QString &NRACode)
{
    if (NRACode.isEmpty())
        return QString();
    TovQuery query;
    query.SetDatabaseName(gDatabaseName);
    query.SetSQL(QStringLiteral("SELECT MAX(PRODUCT) AS FirstProduct FROM Kestrabase_RegisteredProducts "
                                "WHERE (NRACode = :P0)"));
    BindNames(query, {NRACode});
    OpenTb(&query);
    // An aggregate without GROUP BY returns one row even when nothing matches, so this test
    // catches a query that didn't open rather than an unknown code.
    if (!query.Active() || query.IsEmpty())
        return QString();
    return query.FieldByName(QStringLiteral("FirstProduct"))->AsString();
}

// ---- The two exports

TKestrabaseDataModule *CreateKestrabaseDataModule()
{
    // Repeated calls return the existing module without checking alias or file again, so functions
    // that need the module can simply call this first.
    if (Module())
        return Module().get();
    // Alias and file are checked before the module is built, so the user gets a message naming the
    // cause and no half-working module is kept. The file is looked at just when the alias
    // resolves.
    QString problem;
    if (!MakeDatabaseNameResolvable())
        problem = QStringLiteral("The alias \"%1\" is not defined.").arg(kKestrabaseAlias);
    else if (const QString path = ovData::ovSession()->AliasPath(kKestrabaseAlias); !QFileInfo(path).isFile())
        problem = QStringLiteral("The database \"%1\" was not found.").arg(path);
    if (!problem.isEmpty()) {
        ShowFailure(QStringLiteral("Error"), QStringLiteral("Unable to create Chemical Database Data module..."),
                    problem);
        return nullptr;
    }
    Module() = std::make_unique<TKestrabaseDataModule>();
    return Module().get();
}

// Pointers handed out earlier, by the create function or dmKestrabase, are invalid after this. A
// later create builds a new module with the starting statements.
void DestroyKestrabaseDataModule()
{
    Module().reset();
}

namespace dbKestrabase {

// Returns null until CreateKestrabaseDataModule has succeeded; unlike that function, it doesn't
// create the module.
TKestrabaseDataModule *dmKestrabase()
{
    return Module().get();
}

// Looks up the statement and columns for one kind of list, then adds the current provider and
// industry filters. The filters are read at each call, so a specification must be fetched again
// after the selection changes.
TFillSpec FillSpec(TKestrabaseFill Kind)
{
    struct TRow {
        TKestrabaseFill Kind;
        const char *SQL;
        const char *Alias; // nullptr: no filters
        bool Industries;
        const char *Display;
        const char *Value;
        bool Mapped;
    };
    // Most lists have no key and select a constant 1 as ID; Units supplies its real UnitID and is
    // the one mapped list. An alias must be a table or derived table named in the statement. For
    // Destinations both halves of the UNION select CompanyCode, because the provider filter refers
    // to it.
    static const TRow rows[] = {
        {TKestrabaseFill::Pests, "SELECT PESTNAME, 1 AS ID FROM Kestrabase_PEST GROUP BY PESTNAME ORDER BY PESTNAME",
         "Kestrabase_PEST", false, "PESTNAME", "ID", false},
        {TKestrabaseFill::States,
         "Select STATE_NAME,1 as ID from Kestrabase_STATE GROUP BY STATE_NAME ORDER BY STATE_NAME", nullptr, false,
         "STATE_NAME", "ID", false},
        {TKestrabaseFill::Countries,
         "SELECT COUNTRY, 1 AS ID FROM Kestrabase_Countries GROUP BY COUNTRY ORDER BY COUNTRY", "Kestrabase_Countries",
         false, "COUNTRY", "ID", false},
        {TKestrabaseFill::CountriesAndStandards,
         "SELECT COUNTRY, 1 AS ID FROM (SELECT COUNTRY, CompanyCode FROM Kestrabase_Countries UNION ALL SELECT Name AS "
         "COUNTRY, CompanyCode FROM Kestrabase_Country) AS Destinations GROUP BY COUNTRY ORDER BY COUNTRY",
         "Destinations", false, "COUNTRY", "ID", false},
        {TKestrabaseFill::RegisteredProducts, nullptr, "Kestrabase_Product", true, "PRODUCT", "ID", false},
        {TKestrabaseFill::UnRegisteredProducts,
         "SELECT PRODUCT, 1 AS ID FROM Kestrabase_UnRegisteredProducts GROUP BY PRODUCT ORDER BY PRODUCT",
         "Kestrabase_UnRegisteredProducts", true, "PRODUCT", "ID", false},
        {TKestrabaseFill::Groups, "SELECT GROUPNAME, 1 AS ID FROM Kestrabase_Groups GROUP BY GROUPNAME ORDER BY GROUPNAME",
         "Kestrabase_Groups", false, "GROUPNAME", "ID", false},
        {TKestrabaseFill::Actives,
         "SELECT CONSTITUEN, 1 AS ID FROM Kestrabase_ACTIVE GROUP BY CONSTITUEN ORDER BY CONSTITUEN",
         "Kestrabase_ACTIVE", false, "CONSTITUEN", "ID", false},
        {TKestrabaseFill::HazardLevels, nullptr, "Kestrabase_RegisteredProducts", true, "AHAZARDLEVEL", "ID", false},
        {TKestrabaseFill::Brands,
         "SELECT BRAND, 1 AS ID FROM Kestrabase_RegisteredProducts GROUP BY BRAND ORDER BY BRAND",
         "Kestrabase_RegisteredProducts", true, "BRAND", "ID", false},
        {TKestrabaseFill::GroupModes,
         "SELECT DESCRIPT, 1 AS ID FROM Kestrabase_MODEDESC GROUP BY DESCRIPT ORDER BY DESCRIPT", "Kestrabase_MODEDESC",
         false, "DESCRIPT", "ID", false},
        {TKestrabaseFill::Units, "SELECT Unit, UnitID FROM Kestrabase_Units GROUP BY Unit, UnitID ORDER BY Unit",
         nullptr, false, "Unit", "UnitID", true},
    };
    for (const TRow &row : rows) {
        if (row.Kind != Kind)
            continue;
        // A row whose SQL is null starts with an empty text, which one of the two branches below
        // must fill.
        QString sql = QLatin1String(row.SQL);
        // Without a module the same statement is put together from the shared constants, so this
        // list can be specified before the module exists.
        if (Kind == TKestrabaseFill::RegisteredProducts) {
            TKestrabaseDataModule *dm = Module().get();
            sql = dm ? dm->qryProductsFillStatic.SQL().Text()
                     : QStringLiteral("SELECT DISTINCT Kestrabase_PRODUCT.Product, 1 AS ID\r\n") + kProductsFrom +
                           QStringLiteral("\r\n") + kRegisteredWhere + QStringLiteral("\r\n") + kProductsOrder;
        } else if (Kind == TKestrabaseFill::HazardLevels) {
            // A LEVEL of "Poison" with SCHEDULE "S6" gives "Poison [S6]"; a null or empty schedule
            // gives "<None>".
            const QString level = QStringLiteral("IIF(Kestrabase_RegisteredProducts.SCHEDULE IS NULL OR "
                                                 "Kestrabase_RegisteredProducts.SCHEDULE = '', %1, "
                                                 "Kestrabase_RegisteredProducts.LEVEL & ' [' & "
                                                 "Kestrabase_RegisteredProducts.SCHEDULE & ']')")
                                      .arg(Quote(QStringLiteral("<None>")));
            // The expression is repeated in SELECT, GROUP BY and ORDER BY, since the grouping must
            // match what is selected. One arg call fills all three places.
            sql = QStringLiteral("SELECT Kestrabase_RegisteredProducts.SCHEDULE, %1 AS AHAZARDLEVEL, 1 AS ID FROM "
                                 "Kestrabase_RegisteredProducts GROUP BY Kestrabase_RegisteredProducts.SCHEDULE, %1 "
                                 "ORDER BY Kestrabase_RegisteredProducts.SCHEDULE, %1")
                      .arg(level);
        }
        // An empty provider or industry text adds no condition, so it means no restriction. The
        // brackets keep each filter together as one unit beside the conditions already there.
        // Industries are considered just for rows that have an alias.
        if (row.Alias) {
            const QString alias = QLatin1String(row.Alias);
            const QString providers = GetCompanyCodesSQLWhere(gCompanyCodes, alias);
            if (!providers.isEmpty())
                InsertSQLWhere(sql, QLatin1Char('(') + providers + QLatin1Char(')'));
            if (row.Industries) {
                const QString industries = GetIndustryTypesSQLWhere(gIndustryTypes, alias);
                if (!industries.isEmpty())
                    InsertSQLWhere(sql, QLatin1Char('(') + industries + QLatin1Char(')'));
            }
        }
        return {sql, QLatin1String(row.Display), QLatin1String(row.Value), row.Mapped};
    }
    // A kind without a row in the table yields an empty specification instead of an error.
    return {};
}

void Fill(TKestrabaseFill Kind, TStringList &Target)
{
    const TFillSpec spec = FillSpec(Kind);
    FillObject(Target, spec.SQL, spec.DisplayField, spec.ValueField, spec.Mapped);
}

// The session can list tables only for a name it can resolve, so that is arranged first; the
// module itself isn't needed.
void FillObjectWithTableNames(TStringList &Target)
{
    MakeDatabaseNameResolvable();
    ovData::ovSession()->GetTableNames(TKestrabaseDataModule::AliasName(), QStringLiteral("*"), false, false, Target);
}

// The blanks at both ends let the result be appended straight to a statement. With the alias
// "Version" the column becomes Version.CompanyCode; a blank alias leaves it unqualified.
QString WhereCC(const QString &CompanyName, const QString &Alias)
{
    const QString prefix = Alias.trimmed().isEmpty() ? QString() : Alias + QLatin1Char('.');
    return QStringLiteral(" WHERE (") + prefix + QStringLiteral("CompanyCode = ") + Quote(CompanyName) +
           QStringLiteral(") ");
}

// Does nothing unless the dataset is being edited or inserted into, so it has to be called between
// Edit or Append and Post. A table without the column is accepted, which UpdateVersionTable relies
// on.
void SetCompanyCodeField(TDataSet *DataSet, const QString &CompanyName)
{
    if (!DataSet || (DataSet->State() != dsEdit && DataSet->State() != dsInsert))
        return;
    if (TField *f = DataSet->FindField(QStringLiteral("CompanyCode")))
        f->SetAsString(CompanyName);
}

namespace {
// The module's database for statements: the module's own, or one made for the call.
void ExecuteOnDb(const QString &SQL)
{
    // Uses the open module's connection when there is one. Otherwise the database object lives for
    // this one statement, and no module is created as a side effect.
    if (TKestrabaseDataModule *dm = Module().get()) {
        dm->db.Execute(SQL);
        return;
    }
    MakeDatabaseNameResolvable();
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("KestrabaseWork"));
    db.SetAliasName(TKestrabaseDataModule::AliasName());
    db.Execute(SQL);
}
} // namespace

// Clearing this table is optional to the caller: a failure, such as a missing table, is swallowed
// without a message.
void ClearDDFInfoTable()
{
    try {
        ExecuteOnDb(QStringLiteral("DELETE FROM ZDDFInfo"));
    } catch (const std::exception &) {
    }
}

// Deletes the version rows of one provider and leaves those of the others. A failure is shown to
// the user and returned as false.
bool ClearVersionTable(TKestrabaseCompanyCode Code)
{
    try {
        TKestrabaseDataModule *dm = CreateKestrabaseDataModule();
        if (!dm)
            return false;
        // The query is closed before its table is changed and opened again afterwards, so it
        // doesn't go on showing deleted rows.
        CloseTb(&dm->qryVersion);
        dm->db.Execute(QStringLiteral("DELETE FROM Version ") +
                       WhereCC(Kestrabase_GetCompanyCodeNameForCompanyCode(Code), QStringLiteral("Version")));
        OpenTb(&dm->qryVersion);
        return true;
    } catch (const std::exception &e) {
        Report(QStringLiteral("ClearVersionTable"), e);
        return false;
    }
}

// Writes the date into the provider's version row and creates that row when needed. Both the
// failure to get a module and a reported exception return false.
bool UpdateVersionTable(TKestrabaseCompanyCode Code, TDateTime Date)
{
    try {
        TKestrabaseDataModule *dm = CreateKestrabaseDataModule();
        if (!dm)
            return false;
        TovQuery &q = dm->qryVersion;
        // Reopening brings in the current rows, as the choice between Edit and Append depends on
        // them.
        CloseTb(&q);
        OpenTb(&q);
        const QString name = Kestrabase_GetCompanyCodeNameForCompanyCode(Code);
        // Three cases: an empty table gets its first row; a table with CompanyCode has the
        // provider's row edited, or one added if Locate finds none; a table without that column
        // holds one version for all, so its first row is edited.
        if (q.IsEmpty()) {
            q.Append();
        } else if (q.FindField(QStringLiteral("CompanyCode"))) {
            if (q.Locate(QStringLiteral("CompanyCode"), name, {loCaseInsensitive}))
                q.Edit();
            else
                q.Append();
        } else {
            q.First();
            q.Edit();
        }
        q.FieldByName(QStringLiteral("VersionDate"))->SetAsDateTime(Date);
        SetCompanyCodeField(&q, name);
        q.Post();
        return true;
    } catch (const std::exception &e) {
        Report(QStringLiteral("UpdateVersionTable"), e);
        return false;
    }
}

// Raises instead of returning null, so the reference is valid for the caller and its connection is
// open. It belongs to the module and ends with DestroyKestrabaseDataModule.
TDatabase &KestrabaseDatabase()
{
    TKestrabaseDataModule *dm = CreateKestrabaseDataModule();
    if (!dm)
        throw Exception(QStringLiteral("The chemical database could not be opened"));
    if (!dm->db.Connected())
        dm->db.Open();
    return dm->db;
}

// Adds to TableImportMap the rows of the shipped database that the local one lacks, and returns
// how many were added. Existing rows are left alone, so a local change to Enabled or ProcessOrder
// survives.
int SeedImportMap(TDatabase &Database, const QString &ShippedFile)
{
    const QFileInfo shipped(ShippedFile);
    // Canonical paths resolve links and relative parts, so the database is recognised as the
    // shipped file itself even under another spelling, and nothing is copied onto itself.
    if (!shipped.isFile() || shipped.canonicalFilePath() == QFileInfo(Database.FilePath()).canonicalFilePath())
        return 0;
    // Provider and table name identify a row, regardless of case and outer blanks. The line break
    // between them keeps pairs apart that would otherwise run together, such as "AB" + "C" and "A"
    // + "BC".
    const auto key = [](TDataSet &q) -> QString {
        return q.FieldByName(QStringLiteral("CompanyCode"))->AsString().trimmed().toCaseFolded() + u'\n' +
               q.FieldByName(QStringLiteral("KestrabaseTableName"))->AsString().trimmed().toCaseFolded();
    };
    QSet<QString> present;
    {
        TovQuery q;
        q.SetDatabaseName(Database.DatabaseName());
        q.SetSQL(QStringLiteral("SELECT CompanyCode, KestrabaseTableName FROM TableImportMap"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            present.insert(key(q));
    }
    // The shipped file gets a database name of its own and is opened read-only, so it can be read
    // beside the local database without being changed.
    TovDatabase source(ovData::ovSession());
    source.SetDatabaseName(QStringLiteral("KestrabaseShippedMap"));
    source.Params().Add(QStringLiteral("PATH=") + shipped.absoluteFilePath());
    source.SetReadOnly(true);
    source.Open();
    int added = 0;
    {
        TovQuery q;
        q.SetDatabaseName(source.DatabaseName());
        q.SetSQL(QStringLiteral("SELECT CompanyCode, Enabled, ProcessOrder, KestrabaseTableName, CompanyTableName "
                                "FROM TableImportMap ORDER BY CompanyCode, ProcessOrder"));
        q.Open();
        // A transaction the caller has already started is used as it is, and its commit or
        // rollback stays with the caller. Otherwise the rows go in under a transaction of this
        // function, all or none.
        const bool own = !Database.InTransaction();
        if (own)
            Database.StartTransaction();
        try {
            for (q.First(); !q.Eof(); q.Next()) {
                if (present.contains(key(q)))
                    continue;
                // Recording the key at once also skips repeats within the shipped table. The first
                // row in provider and ProcessOrder order wins.
                present.insert(key(q));
                TParams params;
                const char *names[] = {"CompanyCode", "Enabled", "ProcessOrder", "KestrabaseTableName",
                                       "CompanyTableName"};
                for (const char *name : names) {
                    TField *f = q.FieldByName(QLatin1String(name));
                    // The parameter takes its type from the source field, so a null still reaches
                    // the insert with a defined type.
                    TParam &p = params.CreateParam(f->DataType(), QLatin1String(name));
                    if (f->IsNull())
                        p.Clear();
                    else
                        p.SetValue(f->Value());
                }
                Database.Execute(QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, "
                                                "KestrabaseTableName, CompanyTableName) VALUES (:CompanyCode, "
                                                ":Enabled, :ProcessOrder, :KestrabaseTableName, :CompanyTableName)"),
                                 &params);
                ++added;
            }
            if (own)
                Database.Commit();
        } catch (...) {
            // Undoes just the transaction started here; the rethrow tells a caller with its own
            // transaction that it has to decide.
            if (own)
                Database.Rollback();
            throw;
        }
    }
    source.Close();
    return added;
}

// Returns the column names in table order, for instance "[A] , [B]". The brackets allow names with
// blanks or reserved words. A blank table name or a query that isn't active gives an empty text.
QString GetFieldListForTableAsCSV(const QString &TableName)
{
    if (TableName.trimmed().isEmpty())
        return QString();
    // One row is enough, because just the field definitions are used; an empty table works too.
    // TableName goes in unchanged, so a name that needs brackets must bring them.
    auto query = CreateQuery(QStringLiteral("SELECT TOP 1 * FROM ") + TableName, false);
    if (!query->Active())
        return QString();
    QStringList names;
    for (int i = 0; i < query->FieldCount(); ++i)
        names << QLatin1Char('[') + query->Field(i)->FieldName() + QLatin1Char(']');
    return names.join(QStringLiteral(" , "));
}

// False can mean that there was nothing to clear, not just a failure; the first case shows no
// message.
bool ClearSavedDatasets()
{
    try {
        if (!SavedDatasets())
            return false;
        SavedDatasets().reset();
        return true;
    } catch (const std::exception &e) {
        Report(QStringLiteral("ClearSavedDatasets"), e);
        return false;
    }
}

namespace {
// The index definitions of the named tables.
std::vector<TSavedTable> ReadIndexes(const QStringList &Tables)
{
    // A table without indexes still gets an entry. That marks it as known, so DropIndexes with a
    // table list won't read it again.
    std::vector<TSavedTable> saved;
    for (const QString &name : Tables) {
        TovTable table;
        table.SetDatabaseName(TKestrabaseDataModule::AliasName());
        table.SetTableName(name);
        table.IndexDefs().Update();
        TSavedTable entry{name, {}};
        for (int x = 0; x < table.IndexDefs().Count(); ++x)
            entry.Indexes.push_back(table.IndexDefs()[x]);
        saved.push_back(std::move(entry));
    }
    return saved;
}
} // namespace

// Records the indexes of all tables the session lists. It has to run while the indexes still
// exist, since RestoreIndexes knows nothing beyond this record.
bool SaveIndexes()
{
    try {
        // The old list goes first, so after a failure nothing is saved and a following DropIndexes
        // refuses to run instead of using outdated definitions.
        SavedDatasets().reset();
        CloseDatabase(kKestrabaseAlias);
        MakeDatabaseNameResolvable();
        TStringList names;
        ovData::ovSession()->GetTableNames(TKestrabaseDataModule::AliasName(), QStringLiteral("*"), false, false,
                                           names);
        QStringList tables;
        for (int i = 0; i < names.Count(); ++i)
            tables << names.Strings(i);
        SavedDatasets() = std::make_unique<std::vector<TSavedTable>>(ReadIndexes(tables));
        return true;
    } catch (const std::exception &e) {
        Report(QStringLiteral("SaveIndexes"), e);
        return false;
    }
}

// The same for the named tables alone; it replaces an earlier list rather than adding to it.
bool SaveIndexes(const QStringList &Tables)
{
    try {
        SavedDatasets().reset();
        CloseDatabase(kKestrabaseAlias);
        MakeDatabaseNameResolvable();
        SavedDatasets() = std::make_unique<std::vector<TSavedTable>>(ReadIndexes(Tables));
        return true;
    } catch (const std::exception &e) {
        Report(QStringLiteral("SaveIndexes"), e);
        return false;
    }
}

namespace {
// Runs Each on a table of every saved definition, after closing the connections; failures are reported.
bool ForSavedTables(const QString &Routine, const std::function<void(TovTable &, const TSavedTable &)> &Each)
{
    // A missing list is raised inside the try, so it is reported like any other failure. The first
    // table that fails ends the loop, leaving the tables before it already processed.
    try {
        if (!SavedDatasets())
            throw Exception(QStringLiteral("SavedDatasets not assigned!?"));
        CloseDatabase(kKestrabaseAlias);
        for (const TSavedTable &saved : *SavedDatasets()) {
            TovTable table;
            table.SetDatabaseName(TKestrabaseDataModule::AliasName());
            table.SetTableName(saved.Name);
            Each(table, saved);
        }
        return true;
    } catch (const std::exception &e) {
        Report(Routine, e);
        return false;
    }
}
} // namespace

bool DropIndexes()
{
    // DROP INDEX name ON table, through the dataset layer, which also forgets the index's logical name.
    return ForSavedTables(QStringLiteral("DropIndexes"), [](TovTable &Table, const TSavedTable &Saved) {
        // Primary indexes stay in place; the others can be rebuilt from the saved definitions.
        for (const TIndexDef &index : Saved.Indexes)
            if (!index.Options.Contains(ixPrimary))
                Table.DeleteIndex(index.Name);
    });
}

// Extends the saved list by tables not yet in it and drops the indexes of just those. It needs an
// earlier SaveIndexes, even one with an empty table list.
bool DropIndexes(const QStringList &Tables)
{
    try {
        if (!SavedDatasets())
            throw Exception(QStringLiteral("SavedDatasets not assigned!?"));
        QStringList added;
        // Tables already saved are left out, because their indexes may be gone by now: reading
        // them again would record an empty definition, and the restore would bring nothing back.
        // Names are compared without case, and repeats in the argument count once.
        for (const QString &name : Tables)
            if (!added.contains(name, Qt::CaseInsensitive) &&
                std::none_of(SavedDatasets()->begin(), SavedDatasets()->end(), [&name](const TSavedTable &T) {
                    return T.Name.compare(name, Qt::CaseInsensitive) == 0;
                }))
                added << name;
        if (added.isEmpty())
            return true;
        CloseDatabase(kKestrabaseAlias);
        for (TSavedTable &saved : ReadIndexes(added)) {
            TovTable table;
            table.SetDatabaseName(TKestrabaseDataModule::AliasName());
            table.SetTableName(saved.Name);
            for (const TIndexDef &index : saved.Indexes)
                if (!index.Options.Contains(ixPrimary))
                    table.DeleteIndex(index.Name);
            // Moved into the list after the loop has finished with its indexes, so RestoreIndexes
            // covers this table as well.
            SavedDatasets()->push_back(std::move(saved));
        }
        return true;
    } catch (const std::exception &e) {
        Report(QStringLiteral("DropIndexes"), e);
        return false;
    }
}

// Adds just the indexes missing by name, so primary ones that were never dropped are passed over
// and a second run after a partial failure completes the work. The saved list is kept until
// ClearSavedDatasets.
bool RestoreIndexes()
{
    return ForSavedTables(QStringLiteral("RestoreIndexes"), [](TovTable &Table, const TSavedTable &Saved) {
        TStringList present;
        Table.GetIndexNames(present);
        for (const TIndexDef &index : Saved.Indexes)
            if (present.IndexOf(index.Name) < 0)
                Table.AddIndex(index.Name, index.Fields, index.Options);
    });
}

// Copies values between fields of the same name; the caller puts Destination into an editing state
// and posts it. False means that a field failed: the fields before it have already been assigned
// and no message is shown, so the caller should cancel or report.
bool Kestrabase_CopyMatchingFields(TDataSet *Source, TDataSet *Destination, const QString &Excluded, bool Trim,
                                   bool EmptyAsNull)
{
    try {
        // "ID, Notes" becomes "id" and "notes", matching the lowered field names below.
        QStringList excluded;
        if (!Excluded.trimmed().isEmpty())
            for (const QString &name : Excluded.toLower().trimmed().split(QLatin1Char(',')))
                excluded << name.trimmed();
        for (int i = 0; i < Source->FieldCount(); ++i) {
            TField *from = Source->Field(i);
            TField *to = Destination->FindField(from->FieldName());
            // Source fields without a counterpart are passed over, as are destination fields that
            // aren't stored data, such as calculated ones.
            if (!to || to->FieldKind() != fkData)
                continue;
            // The autorecid column is left out whatever the caller excludes, so the destination
            // keeps its own value.
            if (to->FieldName().compare(QLatin1String("autorecid"), Qt::CaseInsensitive) == 0 ||
                excluded.contains(to->FieldName().toLower()))
                continue;
            const TFieldType type = to->DataType();
            // A negative TDateTime lies before the type's day zero. Such a value isn't copied, and
            // the destination field keeps what it had.
            if ((type == ftDate || type == ftTime || type == ftDateTime) && !from->IsNull() && from->AsDateTime() < 0)
                continue;
            to->SetValue(from->Value());
            // Trimming comes before the empty test, so the two options combine: a text of blanks
            // becomes null with both set, an empty text with Trim alone, and stays as it is with
            // EmptyAsNull alone.
            const bool text = type == ftString || type == ftMemo || type == ftWideString || type == ftFixedChar;
            if (text && Trim)
                to->SetAsString(to->AsString().trimmed());
            if (text && EmptyAsNull && to->AsString().isEmpty())
                to->Clear();
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

THazardStyle HazardStyle(const QString &Schedule, const QString &HazardNotes)
{
    THazardStyle style;
    // The first match in rising order decides, so a text naming both S5 and S6 is styled as S5. S2
    // to S5 give green, S6 and S7 red, and S7 is bold as well; a text with none of them keeps the
    // default style.
    for (const char *s : {"S2", "S3", "S4", "S5", "S6", "S7"}) {
        if (!Schedule.contains(QLatin1String(s), Qt::CaseInsensitive))
            continue;
        // The digit is the second character: "S6" gives 6.
        const int n = s[1] - '0';
        style.Colour = n <= 5 ? THazardStyle::Green : THazardStyle::Red;
        style.Bold = n == 7;
        break;
    }
    // Hint and hand cursor depend on the notes alone, so they also appear for a schedule without a
    // colour.
    if (!HazardNotes.isEmpty()) {
        style.Hint = WrapText(HazardNotes, 45);
        style.HandCursor = true;
    }
    return style;
}

// Fills each line with as many words as fit. With Width 10, "one two three four" becomes "one two"
// and "three four", the second being exactly 10 long. Existing line breaks are kept, including
// blank lines; runs of blanks shrink to one.
QString WrapText(const QString &Text, int Width)
{
    QStringList lines;
    for (const QString &paragraph : Text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The test for an empty line lets a word longer than Width stand whole on its own
            // line, and avoids putting a blank line before it.
            if (!line.isEmpty() && line.size() + 1 + word.size() > Width) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace dbKestrabase
