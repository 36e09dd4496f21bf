/*
 * Defines the two global browse module pointers, null until assigned.
 */
#include "vek/db/Browse.h"

TBrowse *Browse = nullptr;
TLSBrowse *LSBrowse = nullptr;

TBrowse::TBrowse(QObject *Owner) : QObject(Owner)
{
}

TLSBrowse::TLSBrowse(QObject *Owner) : QObject(Owner)
{
}
