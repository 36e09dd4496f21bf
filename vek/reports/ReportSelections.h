#pragma once
// What the user chose in a report selector, for the listings: three program-wide lists (areas, items, seasons)
// with their all-selected flags, the objects attached to selector entries, and the record filters that test a
// dataset row against the lists. Entries compare without regard to letter case.
//
// SelectedAreas owns copies of the selector's area objects; SelectedItems holds the selector's own item objects,
// so a listing reads them only while the selector lives.

#include "vek/db/ListObject.h"

#include <QChar>
#include <QFont>
#include <QString>

class TAreaInfo;
class TDataSet;
class TStringList;

// One area of a selector: a paddock of a farm, a crop area, the yards.
class TReportAreaObject : public TListObject {
public:
    TReportAreaObject() { Clear(); }
    void Clear();
    // A new object with every field copied; the caller owns it.
    TReportAreaObject *Clone() const;

    QString BusinessUnit;
    int ClientID;
    int FarmID;
    QString Farm;
    int PdkID;
    QString Pdk;
    QString CropName;
    int CropID;
    QString Variety;
    int VarietyID;
    double Area;
    QString Season;
    QString CropCode;
    QString PdkCode;
    QString Text;
};

// One item of a selector list: a paddock, pump, variety, mob or destination ID with its client.
class TIntegerObj : public TListObject {
public:
    explicit TIntegerObj(int ID) : ID(ID) {}
    TIntegerObj(int ClientID, int ID, int Extra) : ID(ID), ClientID(ClientID), Extra(Extra) {}
    int ID;
    int ClientID = 0;
    int Extra = 0;
};

namespace ReportSelections {

// The attached object of an entry as one of the two classes; nullptr for no object, an ID or another class.
TReportAreaObject *AsAreaObject(void *Object);
// A new area object of the client's crop area, with its crop and variety names; the caller owns it.
TReportAreaObject *AreaObjectOf(TAreaInfo &Area, int ClientID);
TIntegerObj *AsIntegerObj(void *Object);

TStringList &SelectedAreas();
TStringList &SelectedItems();
TStringList &SelectedYears();
extern bool AllAreasSelected;
extern bool AllItemsSelected;
extern bool AllYearsSelected;
// Set by each Generate from the selector's "Group by Business Unit".
extern bool GroupByBusinessUnit;

// Empties the lists (freeing the area copies) and clears the flags: a selector's create and destroy, and tests.
void ResetSelections();

// Order of area objects: business unit; farm ID with -1 first and -20 (overheads) last; farm, paddock, crop name,
// variety; texts by character code. <0, 0, >0.
int CompareAreaObjects(const TReportAreaObject &A, const TReportAreaObject &B);

// The row test of record filters. Field list "F0;F1;F2;F3[;F4]": farm, paddock, season, item (a trailing empty
// name is ignored). Areas are tested when chosen (F1 + ": " + F0, or the yards), seasons on F2 when chosen, items
// on F3 with four or more names; with five names F3 and F4 are both item fields and either may match.
bool FilterRecordBySelections(TDataSet *DataSet, const QString &FieldList);
// "F0;F1[;F2]": farm, paddock, item; a null paddock counts as the yards.
bool FilterRecordByAreasAndItems(TDataSet *DataSet, const QString &FieldList);
bool IsAreaNameSelected(TDataSet *DataSet, const QString &Name);
// The name of the row's ChemType letter is among the items.
bool IsChemTypeSelected(TDataSet *DataSet);
// The text of the field with exactly that name is among the items; the field must exist.
bool IsFieldValueSelected(TDataSet *DataSet, const QString &FieldName);
// The 1-based position of the first selected area named in the text ("Pdk" or "Pdk (Far)"); -1 when none.
int FindSelectedAreaInText(const QString &Text, bool CaseSensitive, int StartPos, bool Forward);

// 1 SoilTest ... 11 BudTest; "" for any other kind.
QString GetTestTableName(int TestKind);

// The text with Fill appended until it is as wide, in the font, as Count copies of Reference.
QString PadTextToPixelWidth(const QString &Text, const QFont &Font, int Count, QChar Reference, QChar Fill);

} // namespace ReportSelections
