#pragma once
// What the paddock and area lists share: the area unit and figures in item texts, and areas made from or freed
// with list rows.

#include <QString>
#include <qnamespace.h>

class TAreaInfo;
class TDataSet;

namespace ListFillAreaRows {

// The image index of a tree node, as the farm and paddock trees mark them.
inline constexpr int ImageIndexRole = Qt::UserRole + 1;

// The area unit's fixed short name: the terminology's name comes from the unit table, which a new database
// leaves empty.
QString AreaUnitShortName();
// An area figure of an item text ("########0.###").
QString AreaText(double Value);
// "  (Un-Cropped : <area> <unit>)".
QString UnCroppedSuffix(const TAreaInfo *Area);
// The slot's area, if it holds a live one.
TAreaInfo *AreaOf(void *Slot);
// Frees the slot's area, if it holds one, and reports whether the slot is to be emptied.
bool FreeIfArea(void *Slot);

QString FieldText(TDataSet *DataSet, const char *Name, const QString &Fallback = QString());
int FieldInt(TDataSet *DataSet, const char *Name, int Fallback);
double FieldFloat(TDataSet *DataSet, const char *Name, double Fallback);

// Fills the area from the row's columns. Not the records' bulk loader: the lists show the overheads farm under
// its own name and the paddock code from the list's Code column, and count the whole arable area as un-cropped
// when the row has no cropped-area figure.
void LoadAreaRow(TAreaInfo &Area, TDataSet *DataSet);

} // namespace ListFillAreaRows
