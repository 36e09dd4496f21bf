#include "vek/entry/dbDirect.h"

TDirect *Direct = nullptr;

TDirect::TDirect(QObject *Owner) : QObject(Owner)
{
}

TDirect::~TDirect()
{
    if (Direct == this)
        Direct = nullptr;
}
