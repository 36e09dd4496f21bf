#include "vek/clients/UserCaps.h"

namespace UserCaps {
namespace {
bool g_admin = false;
}

bool UserIsAdmin()
{
    return g_admin;
}

void SetUserIsAdmin(bool Value)
{
    g_admin = Value;
}

} // namespace UserCaps
