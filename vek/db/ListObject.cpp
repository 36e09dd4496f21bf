#include "vek/db/ListObject.h"

#include <QSet>

namespace {

QSet<const void *> &LiveObjects()
{
    static QSet<const void *> live;
    return live;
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
