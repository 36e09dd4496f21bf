#include "vek/clients/MultiClient.h"

#include <QCoreApplication>

namespace MultiClient {
namespace {

std::unique_ptr<TdbMultiClient> &Module()
{
    static std::unique_ptr<TdbMultiClient> module;
    return module;
}

int g_userID = 0;

} // namespace

int CurrentClientID = 1;

TdbMultiClient *GetMultiClient()
{
    if (!Module() && !QCoreApplication::closingDown())
        Module() = std::make_unique<TdbMultiClient>();
    return Module().get();
}

TdbMultiClient *MultiClientIfExists()
{
    return Module().get();
}

int GetUserID()
{
    return g_userID;
}

void ResetUserID()
{
    g_userID = 0;
}

} // namespace MultiClient

TdbMultiClient::TdbMultiClient() : FClientsAndBudgets(std::make_unique<TovDatabase>(ovData::ovSession()))
{
    ovData::Initialise();
    FClientsAndBudgets->SetName(QStringLiteral("ClientsAndBudgets"));
    FClientsAndBudgets->SetDatabaseName(QStringLiteral("VEKCBLocal"));
    FClientsAndBudgets->SetAliasName(QStringLiteral("VEKClientsAndBudgets"));
    FClientsAndBudgets->SetLoginPrompt(false);
    FClientsAndBudgets->SetKeepConnection(false);
}

TdbMultiClient::~TdbMultiClient() = default;
