#include "vek/db/ListObject.h"

#include <QSet>

namespace {

// Never freed: list objects held by other statics (the job context's areas) end after it at exit.
QSet<const void *> &LiveObjects()
{
    static auto *live = new QSet<const void *>;
    return *live;
}

} // namespace

TListObject::TListObject()
{
    LiveObjects().insert(this);
}
TListObject::~TListObject()
{
    LiveObjects().remove(this);
}
bool TListObject::IsLive(const void *Address)
{
    return Address && LiveObjects().contains(Address);
}
int TListObject::LiveCount()
{
    return int(LiveObjects().size());
}
