#include "vek/db/ClientList.h"

int TClientList::Add(std::unique_ptr<TClientInfo> Info)
{
    FItems.push_back(std::move(Info));
    return Count() - 1;
}

namespace ClientList {

std::unique_ptr<TClientInfo> DuplicateClientInfo(const TClientInfo &Info)
{
    return std::make_unique<TClientInfo>(Info);
}

QString ClientAddressLine(const TClientInfo &Info)
{
    QString line = Info.Address1;
    for (const QString *part : {&Info.Address2, &Info.PostCode, &Info.State})
        if (!part->isEmpty())
            line += QLatin1Char(' ') + *part;
    return line;
}

} // namespace ClientList
