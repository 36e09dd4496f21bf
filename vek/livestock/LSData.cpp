#include "vek/livestock/LSData.h"

TLSData *LSData = nullptr;

TLSData::TLSData(QObject *Owner) : QObject(Owner)
{
}

TLSData::~TLSData()
{
    if (LSData == this)
        LSData = nullptr;
}
