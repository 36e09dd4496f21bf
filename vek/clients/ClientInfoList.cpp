/*
 * Reads the registered clients into a list and copies their names in the same order; a failed read
 * leaves Names empty.
 */
#include "vek/clients/ClientInfoList.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/ClientList.h"

namespace MultiClient {

bool FillClientInfoList(TClientList &List, QStringList &Names, int Options)
{
    Names.clear();
    if (!GetClientList(List, (Options & 1) != 0))
        return false;
    for (int i = 0; i < List.Count(); ++i)
        Names << List.GetItem(i)->Name;
    return true;
}

} // namespace MultiClient
