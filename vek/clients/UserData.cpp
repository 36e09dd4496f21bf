#include "vek/clients/UserData.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/DataUpdates.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/PostDDFRoutines.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

namespace UserData {
namespace {

using dbUtil::Quote;

struct TTermWords {
    const char *Setting, *Viticulture, *Crop;
};
const TTermWords kTerms[] = {{"FarmName", "Vineyard", "Farm"},
                             {"FarmNamePlural", "Vineyards", "Farms"},
                             {"PaddockName", "Block", "Paddock"},
                             {"PaddockNamePlural", "Blocks", "Paddocks"}};

bool SameWord(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

void ReloadTerms()
{
    Global::LoadFarmPaddockTerms(!MultiClient::EnterpriseMode());
}

// The values of each row a statement reads, a row to a text (a null told from every text, a Boolean as its stored
// -1 or 0), sorted: two statements read the same rows, each as many times, when their lists are equal.
QStringList RowTexts(const QString &SQL)
{
    QStringList rows;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        QString row;
        for (int i = 0; i < q->FieldCount(); ++i) {
            const QVariant v = q->Field(i)->AsVariant();
            if (v.isNull())
                row += QChar(0x1e);
            else if (v.typeId() == QMetaType::Bool)
                row += v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
            else
                row += v.toString();
            row += QChar(0x1f);
        }
        rows << row;
    }
    rows.sort();
    return rows;
}

// The year view's layout is the default one for the user at every start: written again only where it differs.
void AddDefaultPdkYearViewLayout()
{
    dbUtil::DebugLogLine(QStringLiteral(" Function : AddDefaultPdkYearViewLayout"));
    const QString defaults =
        QStringLiteral("SELECT %1, [Table], Data1, Data2, Data3, Data4, IIF(Data5 <> '0', True, False), "
                       "IIF(Data6 <> '0', True, False) FROM Updates%2 WHERE UpdateName = %3")
            .arg(MultiClient::GetUserID())
            .arg(PostDDFRoutines::QueriesInClause(), Quote(QStringLiteral("PDKYearViewLayout1")));
    const QString columns = QStringLiteral("UserID, TableName, FieldName, DisplayLabel, DisplayWidth, DisplayOrder, "
                                           "ShowWithFinancialsOff, ShowWithPlanNumbersOff");
    if (RowTexts(QStringLiteral("SELECT %1 FROM PdkYearViewLayout").arg(columns)) == RowTexts(defaults))
        return;
    dbUtil::RunSQL(QStringLiteral("DELETE FROM PdkYearViewLayout "));
    dbUtil::RunSQL(QStringLiteral("INSERT INTO PdkYearViewLayout (%1) %2").arg(columns, defaults));
}

void AddDefaultOperationActivities()
{
    if (UserCaps::IsReadOnlyUser())
        return;
    dbUtil::DebugLogLine(QStringLiteral(" Function : AddDefaultOperationActivities"));
    const int user = MultiClient::GetUserID();
    dbUtil::RunSQL(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible, URI) SELECT %1, M.OperationID, "
                                  "M.ProcessOrder, M.ActivityID, M.CanFinish, M.CanDisable, M.Enabled, M.IsVisible, "
                                  "NULL FROM OperationActivities AS M%2 WHERE (M.OperationID <> 1188) AND NOT EXISTS "
                                  "(SELECT * FROM OperationActivities AS U WHERE (U.UserID = %1) AND (U.OperationID = "
                                  "M.OperationID) AND (U.ActivityID = M.ActivityID))")
                       .arg(user)
                       .arg(PostDDFRoutines::QueriesInClause()));
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM OperationActivities WHERE URI IS NULL"), dbUtil::ooLive | dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        rows->Edit();
        rows->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        rows->Post();
    }
}

void InsertOperationActivity(int OperationID, int ProcessOrder, int ActivityID, bool CanFinish)
{
    dbUtil::RunSQL(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible, URI) VALUES (%1, %2, %3, %4, %5, False, "
                                  "True, True, \"%6\")")
                       .arg(MultiClient::GetUserID())
                       .arg(OperationID)
                       .arg(ProcessOrder)
                       .arg(ActivityID)
                       .arg(CanFinish ? QStringLiteral("True") : QStringLiteral("False"), URI::GenerateURI()));
}

int OperationRows(int OperationID)
{
    return dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT COUNT(*) FROM OperationActivities WHERE OperationID = %1").arg(OperationID), 0,
        dbUtil::CurrentDataAlias);
}

void AddVitiOperationActivities()
{
    if (UserCaps::IsReadOnlyUser())
        return;
    if (OperationRows(1179) == 0) {
        InsertOperationActivity(1179, 0, 0, false);
        for (int order = 1; order <= 6; ++order)
            InsertOperationActivity(1179, order, 20 + order, true);
    }
    if (OperationRows(1177) == 0) {
        InsertOperationActivity(1177, 0, 0, false);
        InsertOperationActivity(1177, 1, 20, true);
    }
    for (const auto &[operation, activity] : {std::pair{1148, 20}, std::pair{1177, 18}})
        dbUtil::RunSQL(QStringLiteral("DELETE FROM OperationActivities WHERE  (OperationID = %1) AND (ActivityID = %2)")
                           .arg(operation)
                           .arg(activity));
}

void SetCropFarmPaddockTerms()
{
    for (const TTermWords &t : kTerms) {
        const QString key = QString::fromLatin1(t.Setting);
        const QString viti = QString::fromLatin1(t.Viticulture);
        const QString crop = QString::fromLatin1(t.Crop);
        if (SameWord(ConfigFiler::GetConfigString(1, key, viti), viti))
            ConfigFiler::SetConfigString(1, key, crop);
        if (SameWord(ConfigFiler::GetConfigString(1, key, crop), crop))
            ConfigFiler::SetConfigString(1, key, ConfigFiler::GetConfigString(5, key, crop));
    }
    ReloadTerms();
}

void SetVitiFarmPaddockTerms()
{
    for (const TTermWords &t : kTerms) {
        const QString key = QString::fromLatin1(t.Setting);
        const QString crop = QString::fromLatin1(t.Crop);
        if (SameWord(ConfigFiler::GetConfigString(1, key, crop), crop))
            ConfigFiler::SetConfigString(1, key, QString::fromLatin1(t.Viticulture));
    }
    ReloadTerms();
}

} // namespace

void InitialiseUserData(TValidateOptions Options, TProgress *Progress)
{
    DataUpdates::TUpdateStepList steps;
    if (DataUpdates::ClientDataProcessed(Options)) {
        const bool enterprise = MultiClient::EnterpriseMode();
        steps.push_back({QString(), AddDefaultPdkYearViewLayout});
        steps.push_back({QString(), AddDefaultOperationActivities});
        if (Global::VitOnly()) {
            steps.push_back({QStringLiteral("VitiOpAct1"), AddVitiOperationActivities});
            steps.push_back({enterprise ? QString() : QStringLiteral("VitiProdUnitNames"), SetVitiFarmPaddockTerms});
        } else {
            steps.push_back({enterprise ? QString() : QStringLiteral("ProdUnitNames1"), SetCropFarmPaddockTerms});
        }
    }
    DataUpdates::RunUpdateSteps(
        QStringLiteral("UserData.InitialiseUserData()"), 2, steps, Options, Progress,
        QStringLiteral("One or more errors were encountered when attempting to initialise this User."));
}

} // namespace UserData
