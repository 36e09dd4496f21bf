#include "vek/db/MapSQLs.h"

TMapSQLs *MapSQLs = nullptr;

TMapSQLs::TMapSQLs(QObject *Owner) : QObject(Owner)
{
}
