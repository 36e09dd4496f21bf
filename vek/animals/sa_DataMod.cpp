#include "vek/animals/sa_DataMod.h"

Tdm *dm = nullptr;

Tdm::Tdm(QObject *Owner) : QObject(Owner)
{
}

Tdm::~Tdm()
{
    if (dm == this)
        dm = nullptr;
}
