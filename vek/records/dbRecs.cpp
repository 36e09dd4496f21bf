#include "vek/records/dbRecs.h"

TRecs *Recs = nullptr;

TRecs::TRecs(QObject *Owner) : QObject(Owner)
{
}

TRecs::~TRecs()
{
    if (Recs == this)
        Recs = nullptr;
}
