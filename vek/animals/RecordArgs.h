#pragma once
// The records the register's detail pages hand to the record editors' screens, carried in the screens' arguments.

#include "vek/animals/TraitObjects.h"

#include <QMetaType>

Q_DECLARE_METATYPE(TTraitRecObj)
Q_DECLARE_METATYPE(TWeightObj)
