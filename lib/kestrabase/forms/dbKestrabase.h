#pragma once
// The widget half of the chemical database's data module: its pick lists filled into controls, and the hazard
// styling of the browser's hazard and schedule texts.

#include "lib/kestrabase/dbKestrabase.h"

class QLabel;
class QObject;

namespace dbKestrabase {

// Fills a combo box, list widget or multi-selection outline (KestrabaseGlobal::FillObject) with the pick list.
void Fill(TKestrabaseFill Kind, QObject *Target);

// Styles the hazard text for the schedule (green S2 to S5, red S6, red and bold S7, else the type text's font),
// gives it the notes as hint with the hand cursor, and the schedule text the same hint, cursor and font.
void ApplyHazardStyle(QLabel *Hazard, QLabel *Schedule, const QLabel *TypeText, const QString &ScheduleValue,
                      const QString &HazardNotes);

} // namespace dbKestrabase
