#include "vek/reports/ReportServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QHash>

namespace ReportServices {

int CurrentBudgetID = 0;
QObject *ActiveReportForm = nullptr;

namespace {

QString &UserPath()
{
    static QString path;
    return path;
}

// One text value from the client register; nullopt without a row.
std::optional<QString> RegisterText(const QString &sql)
{
    auto query = dbUtil::OpenClientsAndBudgetsQuery(sql, false, dbUtil::ooReRaise);
    if (query->IsEmpty() || query->Field(0)->IsNull())
        return std::nullopt;
    return query->Field(0)->AsString();
}

} // namespace

TProgramOptions &Options()
{
    static TProgramOptions options;
    return options;
}

void ResetOptions()
{
    Options() = TProgramOptions();
    CurrentBudgetID = 0;
    ActiveReportForm = nullptr;
    UserPath().clear();
    Registry::Entry<TEmailSender>() = nullptr;
}

QString GetClientNameForID(int ClientID)
{
    const auto name = RegisterText(QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = %1").arg(ClientID));
    if (!name)
        throw Exception(QStringLiteral("I was unable to locate the details for Client ID #%1").arg(ClientID));
    return *name;
}

QString GetCurrentClientName()
{
    try {
        const auto name = RegisterText(
            QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = %1").arg(AppContext::CurrentClientID));
        return name ? *name : QStringLiteral("(Unknown)");
    } catch (const Exception &) {
        return QStringLiteral("(Unknown)");
    }
}

QString GetMainFormCaption()
{
    return GetCurrentClientName();
}

QString GetDefaultClientName()
{
    try {
        return RegisterText(QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = 1")).value_or(QString());
    } catch (const Exception &) {
        return QString();
    }
}

bool IsFarmIncluded(const QString &FarmName)
{
    const auto &included = Options().IncludedFarms;
    return !included || included->contains(FarmName.trimmed().toLower());
}

QString GetUserPath()
{
    return UserPath();
}

void SetUserPath(const QString &Path)
{
    UserPath() = Path.isEmpty() || Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient)
{
    if (const auto &sender = Registry::Entry<TEmailSender>())
        return sender(Attachments, Subject, UseBureau, Silent, Recipient);
    VekMessage::ShowMessageBox(Options().ApplicationTitle, QStringLiteral("Please Note"),
                               QStringLiteral("E-mail is not set up on this system; the report was not sent."),
                               VekMessage::mkNote, VekMessage::taCenter);
    return false;
}

bool ApplyTerminology(const QString &, QString &)
{
    return false;
}

void LookupShortNameAndID(const QString &LongName, const QString &Table, TovQuery *Query, QString &ShortName,
                          QString &ID)
{
    if (Table.isEmpty()) {
        ShortName = LongName;
        ID = LongName;
        return;
    }
    ID.clear();
    if (LongName.isEmpty()) {
        ShortName = QStringLiteral("na");
        return;
    }
    // ID, long name and short name columns of the look-up tables.
    struct TColumns {
        const char *Table, *ID, *Long, *Short;
    };
    static const TColumns kTables[] = {{"masternutrients", "NutrientID", "Nutrient", "shortname"},
                                       {"targetslist", "ItemID", "ItemName", "shortname"},
                                       {"cmonitemsmaster", "ItemID", "Item", "shortname"},
                                       {"labrlistunique", "labrid", "labrname", "labrname"},
                                       {"harvmonmaster", "harvmonid", "Item", "shortname"}};
    QString idCol = QStringLiteral("ID"), longCol = QStringLiteral("LongName"), shortCol = QStringLiteral("shortname");
    for (const auto &t : kTables)
        if (Table.compare(QLatin1String(t.Table), Qt::CaseInsensitive) == 0) {
            idCol = QLatin1String(t.ID);
            longCol = QLatin1String(t.Long);
            shortCol = QLatin1String(t.Short);
        }
    std::unique_ptr<TovQuery> own;
    if (!Query) {
        own = std::make_unique<TovQuery>();
        Query = own.get();
    }
    Query->Close();
    Query->SetDatabaseName(dbUtil::CurrentDataAlias);
    Query->SetSQL(QStringLiteral("SELECT %1, %2 AS AID FROM %3 WHERE %4 = %5")
                      .arg(shortCol, idCol, Table, longCol, dbUtil::Quote(LongName)));
    Query->Open();
    if (Query->IsEmpty()) {
        ShortName = QStringLiteral("na");
        return;
    }
    ShortName = Query->Field(0)->IsNull() ? LongName.left(6) : Query->Field(0)->AsString();
    ID = Query->FieldByName(QStringLiteral("AID"))->AsString();
}

QString GetConsumableTypeDescriptionForChemType(const QString &ChemType)
{
    static const QHash<QString, QString> kNames = {
        {QStringLiteral("D"), QStringLiteral("Defoliant")},    {QStringLiteral("R"), QStringLiteral("Regulator")},
        {QStringLiteral("H"), QStringLiteral("Herbicide")},    {QStringLiteral("I"), QStringLiteral("Insecticide")},
        {QStringLiteral("F"), QStringLiteral("Fungicide")},    {QStringLiteral("W"), QStringLiteral("Wetting Agent")},
        {QStringLiteral("A"), QStringLiteral("Adjuvant")},     {QStringLiteral("O"), QStringLiteral("Spraying Oil")},
        {QStringLiteral("S"), QStringLiteral("Seed Dressing")}, {QStringLiteral("N"), QStringLiteral("Nutrient")},
        {QStringLiteral("T"), QStringLiteral("Attractant")},   {QStringLiteral("G"), QStringLiteral("Organic")},
        {QStringLiteral("Z"), QStringLiteral("Fertiliser")},   {QStringLiteral("E"), QStringLiteral("Rodenticide")}};
    return kNames.value(ChemType.trimmed().toUpper(), QStringLiteral("Other"));
}

int GetFarmIDForPdkID(int PdkID, int Default)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT FarmID FROM PaddockList WHERE PdkID = %1").arg(PdkID),
                                   Default, dbUtil::CurrentDataAlias);
}

int GetPABRType(int PABRID)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT PABRType FROM PABR WHERE PABRID = %1").arg(PABRID), 0,
                                   dbUtil::CurrentDataAlias);
}

} // namespace ReportServices
