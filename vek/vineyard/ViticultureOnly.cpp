/*
 * Decides whether a client's dataset counts as viticulture-only and reads and writes the flags
 * behind that decision. The flag routines take one of two paths: the open dataset goes through
 * ConfigFiler, while another client's dataset is reached by a query on that client's own database
 * file. Their exceptions end in ShowFailure, so callers get a plain bool in which False may mean
 * "off", "no row" or "failed".
 */
#include "vek/vineyard/ViticultureOnly.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/BulkTables.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/MessageHooks.h"

#include <QCoreApplication>

namespace ViticultureOnly {
namespace {

// Location 6: the dataset's own rows (client ID -2).
constexpr int kDatasetLocation = 6;

} // namespace

// Domain is tested with isNull, so QString() drops the quoted line, while an empty but non-null
// string would still print a pair of quotes.
void ShowFailure(const QString &Routine, const QString &Domain, std::exception_ptr E)
{
    QString text = QStringLiteral("ViticultureOnly.") + Routine + QStringLiteral("()\n\n");
    if (!Domain.isNull())
        text += QStringLiteral("\"") + Domain + QStringLiteral("\"\n\n");
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                               text + MessageHooks::ExceptionMessage(E), VekMessage::mkError, VekMessage::taCenter);
}

bool RunInOneTransaction(const QString &Routine, const std::function<void()> &Work)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // When the caller already has a transaction open, own is false and this routine neither
    // commits nor rolls back. The exception still stops here, so such a caller must act on the
    // False result to undo its work.
    const bool own = !db->InTransaction();
    try {
        if (own)
            db->StartTransaction();
        Work();
        if (own)
            db->Commit();
        return true;
    } catch (...) {
        // InTransaction is asked again because StartTransaction itself may have failed, leaving
        // nothing to roll back.
        if (own && db->InTransaction())
            db->Rollback();
        ShowFailure(Routine, QString(), std::current_exception());
        return false;
    }
}

bool IsVitOnlyDataset(int ClientID)
{
    const Version::TVersionFlags &v = Version::Flags();
    // The crop-diary edition.
    if (v.UseCropOnly && !v.UseViticulture)
        return false;
    // The edition flag is tested first, so the dataset's flag is not read at all in the
    // viticulture edition.
    if (v.UseEnterprise)
        return v.UseViticulture || VitiGetConfigFlag(QStringLiteral("VitOnly"), ClientID);
    if (!v.UseViticulture)
        return false;
    return ClientID == 1 || VitiGetConfigFlag(QStringLiteral("VitOnly"), -1);
}

namespace {

// With client 3 open, 3, 0 and -1 all mean the open dataset, and 5 means another file.
bool OtherClient(int ClientID)
{
    return ClientID > 0 && ClientID != AppContext::CurrentClientID;
}

// The flag rows of another client's dataset: "SELECT * FROM Config IN '<its file>' WHERE ([Domain] = ...)".
std::unique_ptr<TovQuery> OtherClientFlag(const QString &Domain, int ClientID, bool Live)
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetRequestLive(Live);
    // The file path has to be part of the SQL text, hence the quoting; the domain is bound as a
    // parameter. Live asks for an editable result, which the Append, Edit and Post in
    // VitiSetConfigFlag rely on.
    query->SetSQL(QStringLiteral("SELECT * FROM Config IN ") +
                  dbUtil::QuoteSQLString(MultiClient::GetDBPathForClientID(ClientID)) +
                  QStringLiteral(" WHERE ([Domain] = :Domain)"));
    query->ParamByName(QStringLiteral("Domain")).SetAsString(Domain);
    query->Open();
    return query;
}

// "1", " 2 " and "-1" give True; "0", an empty text and "True" give False, the last because toInt
// fails on it.
bool FlagValue(const QString &Text)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok && value != 0;
}

} // namespace

bool VitiGetConfigFlag(const QString &Domain, int ClientID)
{
    try {
        if (OtherClient(ClientID)) {
            const std::unique_ptr<TovQuery> flag = OtherClientFlag(Domain, ClientID, false);
            return !flag->IsEmpty() && FlagValue(flag->FieldByName(QStringLiteral("Value1"))->AsString());
        }
        return FlagValue(ConfigFiler::GetConfigString(kDatasetLocation, Domain, QString()));
    } catch (...) {
        ShowFailure(QStringLiteral("VitiGetConfigFlag"), Domain, std::current_exception());
        return false;
    }
}

bool VitiSetConfigFlag(const QString &Domain, bool Value, int ClientID)
{
    try {
        const QString text = Value ? QStringLiteral("1") : QStringLiteral("0");
        if (OtherClient(ClientID)) {
            const std::unique_ptr<TovQuery> flag = OtherClientFlag(Domain, ClientID, true);
            if (flag->IsEmpty()) {
                flag->Append();
                flag->FieldByName(QStringLiteral("Domain"))->SetAsString(Domain);
            } else {
                flag->Edit();
            }
            // Set for a new and an existing row alike, so an edited row also ends up under the
            // dataset's own ID with no user name.
            flag->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(-2);
            flag->FieldByName(QStringLiteral("UserName"))->Clear();
            flag->FieldByName(QStringLiteral("Value1"))->SetAsString(text);
            flag->Post();
        } else {
            ConfigFiler::SetConfigString(kDatasetLocation, Domain, text);
        }
        // Turning "VitOnly" off leaves the global key as it is.
        if (Value && Domain.compare(QLatin1String("VitOnly"), Qt::CaseInsensitive) == 0)
            ConfigFiler::SetConfigBoolean(4, QStringLiteral("Viticulture"), false);
        return true;
    } catch (...) {
        ShowFailure(QStringLiteral("VitiSetConfigFlag"), Domain, std::current_exception());
        return false;
    }
}

void VitiAutoPromoteCurrentDataset()
{
    try {
        const int id = AppContext::CurrentClientID;
        // The promoted flag is looked up last, and once it is set later calls write nothing.
        if (IsVitOnlyDataset(id) && AppContext::UserIsAdmin() && !VitiGetConfigFlag(QStringLiteral("VitOnlyPromoted"), id))
            VitiSetConfigFlag(QStringLiteral("VitOnlyPromoted"), true, id);
    } catch (...) {
        ShowFailure(QStringLiteral("VitiAutoPromoteCurrentDataset"), QString(), std::current_exception());
    }
}

} // namespace ViticultureOnly
