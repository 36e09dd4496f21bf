#pragma once
// Shearings (LS_Shearings), the wool system's unit of account: reading, checking and saving one and the outline of
// the wool book (years, newest first, with their shearings). The shearing of a record date and the contributing
// mobs are the mob engine's (LSJobServices).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace Shearings {

struct TShearing {
    int ShearingID = 0; // 0 for a new shearing
    QString Name;
    TDateTime StartDate = 0;
};

// The shearing of that ID; False when there is none.
bool ReadShearing(int ShearingID, TShearing &Shearing);

enum TShearingField { sfNone, sfName, sfStartDate };
// Why the shearing cannot be saved (the first failing check: name, name taken, date), with the field to focus;
// empty when it can. Names are compared as the database compares them (without regard to letter case).
QString CheckShearing(const TShearing &Shearing, TShearingField &Field);
// Inserts a new shearing (its ID, year and month, URI and GUID made here; the ID set in Shearing) or updates the
// name and start date of an existing one. Errors propagate.
void SaveShearing(TShearing &Shearing);

// One line of the wool book's outline: a year (Level 1) or a shearing under it (Level 2).
struct TOutlineItem {
    int Level = 1;
    QString Text;
    int ShearingID = -1;
    QString Name;
    TDateTime StartDate = 0;
};
// The current client's shearings, newest start first, each year's item added whenever the year differs from the
// row before (so alternating years by start date repeat a year item). Today's year stands in for a missing one.
QList<TOutlineItem> ShearingOutline();

// Resets the brand of every bale of the current client whose brand is unknown (no brand of that ID with a text) and
// the lot of every bale whose lot is not one of the client's lots, in one transaction; the number of bale rows
// changed. Other business units' bales are left alone.
int ValidateWoolBales();

} // namespace Shearings
