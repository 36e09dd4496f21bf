#include "vek/vineyard/ViticultureOnly.h"

#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/base/VekMessage.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/MessageHooks.h"

#include <QCoreApplication>

namespace ViticultureOnly {
namespace {

// Location 6: the dataset's own rows (client ID -2).
constexpr int kDatasetLocation = 6;

void ShowFailure(const QString &Routine, const QString &Domain, std::exception_ptr E)
{
    QString text = QStringLiteral("ViticultureOnly.") + Routine + QStringLiteral("()\n\n");
    if (!Domain.isNull())
        text += QStringLiteral("\"") + Domain + QStringLiteral("\"\n\n");
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                               text + MessageHooks::ExceptionMessage(E), VekMessage::mkError, VekMessage::taCenter);
}

} // namespace

bool IsVitOnlyDataset(int ClientID)
{
    const Version::TVersionFlags &v = Version::Flags();
    if (v.UseCropOnly && !v.UseViticulture)
        return false;
    return VitiGetConfigFlag(QStringLiteral("VitOnly"), ClientID);
}

bool VitiGetConfigFlag(const QString &Domain, int ClientID)
{
    if (ClientID > 0 && ClientID != AppContext::CurrentClientID)
        return false;
    try {
        bool ok = false;
        const int value = ConfigFiler::GetConfigString(kDatasetLocation, Domain, QString()).trimmed().toInt(&ok);
        return ok && value != 0;
    } catch (...) {
        ShowFailure(QStringLiteral("VitiGetConfigFlag"), Domain, std::current_exception());
        return false;
    }
}

bool VitiSetConfigFlag(const QString &Domain, bool Value, int ClientID)
{
    if (ClientID > 0 && ClientID != AppContext::CurrentClientID)
        return false;
    try {
        ConfigFiler::SetConfigString(kDatasetLocation, Domain, Value ? QStringLiteral("1") : QStringLiteral("0"));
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
        if (IsVitOnlyDataset(id) && AppContext::UserIsAdmin() && !VitiGetConfigFlag(QStringLiteral("VitOnlyPromoted"), id))
            VitiSetConfigFlag(QStringLiteral("VitOnlyPromoted"), true, id);
    } catch (...) {
        ShowFailure(QStringLiteral("VitiAutoPromoteCurrentDataset"), QString(), std::current_exception());
    }
}

} // namespace ViticultureOnly
