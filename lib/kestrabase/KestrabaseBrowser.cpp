/*
 * Prepares the statements and texts behind the browser's pages; it opens no dataset itself. The
 * Set...SQL functions share one pattern: SetText closes the query and replaces its text, the
 * filters held in the KestrabaseGlobal sets are spliced in where they apply, and Bind supplies the
 * names last. The queries belong to the data module passed in and keep their narrowed text until
 * it is replaced, so ResetSQLs is the way back to the full lists. The remaining functions turn
 * typed or stored text into patterns, notes, titles and checked addresses.
 */
#include "lib/kestrabase/KestrabaseBrowser.h"

#include "lib/kestrabase/dbKestrabase.h"
#include "platform/registry/RegistryStore.h"

#include <QFileInfo>

using namespace KestrabaseGlobal;

namespace KestrabaseBrowser {

namespace {

bool IsFile(const QString &Path)
{
    return !Path.isEmpty() && QFileInfo(Path).isFile();
}

QString WithDelimiter(const QString &Folder)
{
    // An empty folder must stay empty: adding the slash would turn it into the root folder.
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Names reach the statements as bound values :P0, :P1 ..., set once the text (filters included) is final.
void Bind(TovQuery &Query, const QStringList &Values)
{
    // The position in Values is the parameter's number, so {Country, Active} fills :P0 and :P1 and
    // the order must match the statement.
    for (int i = 0; i < Values.size(); ++i)
        Query.ParamByName(QStringLiteral("P%1").arg(i)).SetAsString(Values.at(i));
}

void SetText(TovQuery &Query, const QString &SQL)
{
    Query.Close();
    Query.SetSQL(SQL);
}

} // namespace

QString LocateDatabase(const QString &AliasPath, const QString &ProgramFolder, const QString &RegisterFolder)
{
    const QString alias = AliasPath.trimmed();
    // An alias that names a folder or a missing file fails this test and the search moves on to
    // the program folder.
    if (IsFile(alias))
        return alias;
    const QString program = WithDelimiter(ProgramFolder) + kDatabaseFileName;
    if (IsFile(program))
        return program;
    const QString folder = RegisterFolder.trimmed();
    // Without this check a blank register folder would make the search look for the bare file name
    // in the working directory.
    if (folder.isEmpty())
        return QString();
    const QString clients = WithDelimiter(folder) + kDatabaseFileName;
    return IsFile(clients) ? clients : QString();
}

QString KeyField(TPage Page)
{
    switch (Page) {
    case pgProducts:
        return QStringLiteral("Product");
    case pgGroups:
        return QStringLiteral("GroupName");
    case pgActives:
        return QStringLiteral("CONSTITUEN");
    case pgTargets:
        return QStringLiteral("PESTNAME");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

void ResetSQLs(TKestrabaseDataModule &Module)
{
    const QString product = QStringLiteral("Kestrabase_Product");
    // The two product queries are restored from their static twins, whose text is only read here.
    // Splicing into the current text instead would pile new filters on top of old ones and keep a
    // product chosen earlier.
    SetText(Module.qryProducts, Module.qryProductsStatic.SQL().Text());
    SetText(Module.qryProductsFill, Module.qryProductsFillStatic.SQL().Text());
    for (TovQuery *q : {&Module.qryProducts, &Module.qryProductsFill}) {
        SetCompanyCodesWhereForDataset(gCompanyCodes, q, product);
        SetIndustryTypeWhereForDataset(gIndustryTypes, q, product);
        SetChemTypeWhereForDataset(gChemTypes, q, product);
    }
    // The actives, groups and targets take the company filter alone; the industry and chemical
    // type filters are applied to the product queries above.
    SetText(Module.qryActives, QStringLiteral("SELECT * FROM Kestrabase_ACTIVE ORDER BY CONSTITUEN"));
    SetCompanyCodesWhereForDataset(gCompanyCodes, &Module.qryActives, QStringLiteral("Kestrabase_Active"));
    SetText(Module.qryGroups, QStringLiteral("SELECT * FROM Kestrabase_Groups ORDER BY GroupName"));
    SetCompanyCodesWhereForDataset(gCompanyCodes, &Module.qryGroups, QStringLiteral("Kestrabase_Groups"));
    SetText(Module.qryTargets, QStringLiteral("SELECT DISTINCT PESTNAME FROM Kestrabase_Pest ORDER BY PESTNAME "));
    SetCompanyCodesWhereForDataset(gCompanyCodes, &Module.qryTargets, QStringLiteral("Kestrabase_Pest"));
}

TovQuery &ListQuery(TKestrabaseDataModule &Module, TPage Page)
{
    switch (Page) {
    case pgGroups:
        return Module.qryGroups;
    case pgActives:
        return Module.qryActives;
    case pgTargets:
        return Module.qryTargets;
    case pgProducts:
        // Products leave the switch to share the final return, which hands out the fill query, not
        // the one behind the details.
        break;
    }
    return Module.qryProductsFill;
}

TovQuery &CurrentQuery(TKestrabaseDataModule &Module, TPage Page)
{
    // Products are the one page with separate list and detail queries; on the other pages both
    // functions return the same object.
    return Page == pgProducts ? Module.qryProducts : ListQuery(Module, Page);
}

void SetProductSQL(TKestrabaseDataModule &Module, const QString &Product)
{
    // Starting from the base text picks up the current filters and drops the previous product's
    // condition. It also closes the other pages' queries and undoes their narrowing, such as a
    // group's actives.
    ResetSQLs(Module);
    QString sql = Module.qryProducts.SQL().Text();
    InsertSQLWhere(sql, QStringLiteral("(Kestrabase_PRODUCT.Product = :P0)"));
    SetText(Module.qryProducts, sql);
    Bind(Module.qryProducts, {Product});
}

void SetGroupActivesSQL(TKestrabaseDataModule &Module, const QString &Group)
{
    // This reuses the query that lists the actives page, so that list stays limited to the group
    // until ResetSQLs runs.
    SetText(Module.qryActives,
            QStringLiteral("SELECT * FROM Kestrabase_ACTIVE WHERE (GROUPNAME = :P0) ORDER BY CONSTITUEN"));
    SetCompanyCodesWhereForDataset(gCompanyCodes, &Module.qryActives, QStringLiteral("Kestrabase_Active"));
    Bind(Module.qryActives, {Group});
}

void SetActiveProductsSQL(TKestrabaseDataModule &Module, const QString &Active)
{
    TovQuery &q = Module.qryActiveProducts;
    SetText(q, QStringLiteral("SELECT DISTINCT PRODUCT, COMPANYCODE FROM Kestrabase_ProductActives WHERE "
                              "(CONSTITUEN = :P0) ORDER BY PRODUCT"));
    // One table name serves all three filters, since this table is the only one the statement
    // reads.
    const QString table = QStringLiteral("Kestrabase_ProductActives");
    SetCompanyCodesWhereForDataset(gCompanyCodes, &q, table);
    SetIndustryTypeWhereForDataset(gIndustryTypes, &q, table);
    SetChemTypeWhereForDataset(gChemTypes, &q, table);
    Bind(q, {Active});
}

void SetResiduesSQL(TKestrabaseDataModule &Module, const QString &Country, const QString &Active)
{
    TovQuery &q = Module.qryCountryActiveResidues;
    SetText(q, QStringLiteral("SELECT * FROM Kestrabase_CountryActiveResidues Where (Country = :P0) AND "
                              "(CONSTITUEN = :P1) ORDER BY CONSTITUEN"));
    SetCompanyCodesWhereForDataset(gCompanyCodes, &q, QStringLiteral("Kestrabase_CountryActiveResidues"));
    Bind(q, {Country, Active});
}

void SetHostsSQL(TKestrabaseDataModule &Module, const QString &Country, const QString &Active)
{
    TovQuery &q = Module.qryMRLHosts;
    // No stored filter is applied here: the country and the active alone decide the rows.
    SetText(q, QStringLiteral("SELECT DISTINCT * FROM Kestrabase_ConstituentHostMRL WHERE (Country = :P0) AND "
                              "(Constituen = :P1) ORDER BY Constituen, Country, Host "));
    Bind(q, {Country, Active});
}

void SetSearchSQL(TovQuery &Search, const QString &ListSQL, const QString &KeyField, const QString &Typed)
{
    // Works on a copy, so the page's own list query keeps its text. KeyField becomes part of the
    // statement and should come from KeyField(), while the typed text travels only as a bound
    // value. The list text must not use :P0 already, because Bind gives that name the pattern.
    QString sql = ListSQL;
    InsertSQLWhere(sql, KeyField + QStringLiteral(" Like :P0"));
    SetText(Search, sql);
    Bind(Search, {SearchPattern(Typed)});
}

QString SearchPattern(const QString &Typed)
{
    QString pattern;
    // A wildcard in brackets stands for itself: typing 50% gives 50[%]* and matches keys that
    // begin with "50%". Empty input gives a lone *, which does not narrow the list by any text.
    for (QChar c : Typed) {
        if (c == QLatin1Char('[') || c == QLatin1Char('%') || c == QLatin1Char('*') || c == QLatin1Char('?'))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('*');
}

bool SearchRefuses(QChar Character)
{
    // The percent sign is not among the refused characters, so SearchPattern still has to bracket
    // it.
    static const QString refused = QStringLiteral("\";./:*?\\|<>[]");
    return refused.contains(Character);
}

QString ResidueNotesText(const QStringList &Notes)
{
    QStringList lines;
    for (const QString &raw : Notes) {
        const QString note = raw.trimmed();
        if (note.isEmpty())
            continue;
        if (note.startsWith(QLatin1Char('-'))) {
            lines << note;
        } else {
            // The blank line is prepended first so that it ends up below its note. Notes without a
            // dash therefore come out in reverse order: "A", "-x", "B" become B, blank, A, blank,
            // -x.
            lines.prepend(QString());
            lines.prepend(note);
        }
    }
    // Trimming the joined text removes the blank line left at the end when no dashed note follows.
    return lines.join(QLatin1Char('\n')).trimmed();
}

TKestrabaseIndustryTypes InitialIndustryTypes(const TKestrabaseIndustryTypes &Types)
{
    // Only the exact pair is replaced; a single industry is a real restriction and passes through
    // unchanged.
    if (Types == TKestrabaseIndustryTypes{cditViticulture, cditBroadAcre})
        return {cditAny};
    return Types;
}

TKestrabaseChemTypes InitialChemTypes(const TKestrabaseChemTypes &Types)
{
    // 0xFFFE has bits 1 to 15 set and bit 0 clear, which means every type is chosen but Any is
    // not. A set lacking even one type is kept as it is.
    if (KestrabaseTypes::ToBits(Types) == 0xFFFE)
        return {cdctAny};
    return Types;
}

const std::vector<TFilterItem> &CompanyItems()
{
    // Any carries 100 here but 0 in the industry menu, so a tag of zero cannot serve as a general
    // test for Any.
    static const std::vector<TFilterItem> items = {
        {QStringLiteral("Any"), 100}, {QStringLiteral("Merado"), 1}, {QStringLiteral("InfoPest"), 2}};
    return items;
}

const std::vector<TFilterItem> &IndustryItems()
{
    static const std::vector<TFilterItem> items = {
        {QStringLiteral("Any"), 0}, {QStringLiteral("Viticulture"), 1}, {QStringLiteral("Broad Acre"), 2}};
    return items;
}

const std::vector<TFilterItem> &ChemTypeItems()
{
    static const std::vector<TFilterItem> items = {
        {QStringLiteral("Any"), cdctAny},
        {QStringLiteral("Defoliants"), cdctDefoliants},
        {QStringLiteral("Regulators"), cdctRegulators},
        {QStringLiteral("Herbicides"), cdctHerbicides},
        {QStringLiteral("Insecticides"), cdctInsecticides},
        {QStringLiteral("Fungicides"), cdctFungicides},
        {QStringLiteral("Wetting Agents"), cdctWettingAgents},
        {QStringLiteral("Adjuvants"), cdctAdjuvants},
        {QStringLiteral("Spray Oils"), cdctSprayOils},
        {QStringLiteral("Seed Dressings"), cdctSeedDressings},
        {QStringLiteral("Nutrients"), cdctNutrients},
        {QStringLiteral("Attractants"), cdctAttractants},
        {QStringLiteral("Organics"), cdctOrganics},
        {QStringLiteral("Fertilisers"), cdctFertilisers},
        {QStringLiteral("Veterinary Treatments"), cdctVeterinaryTreatments},
        {QStringLiteral("Rodenticides"), cdctRodenticides},
    };
    return items;
}

QUrl WebSiteUrl(const QString &Text)
{
    QString text = Text.trimmed();
    if (text.isEmpty())
        return QUrl();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const bool hasScheme = colon > 0 && (slash < 0 || colon < slash);
    if (!hasScheme)
        text = QStringLiteral("http://") + text;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QUrl();
    return url;
}

QUrl MailUrl(const QString &Address)
{
    const QString address = Address.trimmed();
    // In a mailto address "?" starts extra fields such as a subject or body and "&" separates
    // them, so either one rejects the text.
    if (address.isEmpty() || address.contains(QLatin1Char('?')) || address.contains(QLatin1Char('&')) ||
        address.contains(QLatin1Char(' ')) || !address.contains(QLatin1Char('@')))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // setPath takes the text as plain characters, so a typed "%3F" is encoded again and does not
    // turn into a question mark.
    url.setPath(address);
    return url.isValid() ? url : QUrl();
}

QUrl RegulatorDetailsUrl(const QString &Host, const QString &RegistrationNumber)
{
    const QString code = RegistrationNumber.trimmed();
    const QUrl host = WebSiteUrl(Host);
    if (code.isEmpty() || !host.isValid())
        return QUrl();
    QUrl url = host;
    // Path and query replace whatever the host setting carried, while its scheme, host and port
    // remain.
    url.setPath(QStringLiteral("/PubcrisWebClient/details.do"));
    // Encoding the number first keeps it a single value: "12&a" becomes "12%26a" and cannot start
    // another parameter. Strict mode then accepts the query as already encoded.
    url.setQuery(QStringLiteral("view=general&pcode=") + QString::fromLatin1(QUrl::toPercentEncoding(code)),
                 QUrl::StrictMode);
    return url;
}

QString RegulatorHost()
{
    // An unset value gives an empty host, for which RegulatorDetailsUrl returns an invalid
    // address.
    return GetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kRegulatorHostValue, QString()).trimmed();
}

QString HostsTitle(const QString &Country, const QString &Active)
{
    // The comparison is exact, so another spelling or letter case of the country is shown as it
    // stands.
    if (Country == QLatin1String("Australia"))
        return Active + QStringLiteral("  (NRA)");
    return Active + QStringLiteral("  (") + Country + QLatin1Char(')');
}

} // namespace KestrabaseBrowser
