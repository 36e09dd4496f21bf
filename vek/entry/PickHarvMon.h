#pragma once
// The harvest monitoring readings of one delivery while the job is entered: rows of HarvRecsMonWork under the
// delivery's HarvRecsKey, one per monitoring item chosen for the crop (HarvMonSel of the items of HarvMonMaster).

#include <QList>
#include <QString>

namespace PickHarvMon {

struct TMonItem {
    int HarvMonId = 0;
    QString Item;
};
// The crop's items in selection order; a selection naming no item of the master list is left out.
QList<TMonItem> CropMonItems(int CropID);

// Makes the delivery's rows match the crop's items: rows of items no longer chosen go, chosen items without a row
// get one with value 0, typed values stay. A crop of -1 (areas of different crops) or without items leaves none.
// Errors go to the error trap.
void ValidateHarvMonItems(int HarvRecsKey, int CropID);

} // namespace PickHarvMon
