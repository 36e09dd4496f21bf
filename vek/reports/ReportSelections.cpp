/*
 * Keeps the program-wide lists of chosen areas, items and years, and tests dataset rows and texts
 * against them. The lists are created on first use, filled through the references handed out, and
 * emptied by ResetSelections. For the two row filters an empty list means no restriction, while
 * the tests of a single name or value answer false on an empty list. Area entries are texts of the
 * form "Pdk: Farm", which the filters build from a row and FindSelectedAreaInText takes apart
 * again. The remaining functions convert, copy and order the objects attached to entries, name
 * test tables and pad text.
 */
#include "vek/reports/ReportSelections.h"

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "vek/db/dbUtil.h"
#include "vek/db/NameLookups.h"
#include "vek/base/Errors.h"
#include "vek/records/AreaInfo.h"

#include <QFontMetricsF>

// The constructor relies on this for the first values of the numeric members, so a new member must
// be set here too; -1 stands for no ID.
void TReportAreaObject::Clear()
{
    BusinessUnit.clear();
    ClientID = -1;
    FarmID = -1;
    Farm.clear();
    PdkID = -1;
    Pdk.clear();
    CropName.clear();
    CropID = -1;
    Variety.clear();
    VarietyID = -1;
    Area = 0;
    Season.clear();
    CropCode.clear();
    PdkCode.clear();
    Text.clear();
}

TReportAreaObject *TReportAreaObject::Clone() const
{
    // A member missing from this list would silently keep its cleared value in the copy, so a new
    // field must be added here as well.
    auto *copy = new TReportAreaObject;
    copy->BusinessUnit = BusinessUnit;
    copy->ClientID = ClientID;
    copy->FarmID = FarmID;
    copy->Farm = Farm;
    copy->PdkID = PdkID;
    copy->Pdk = Pdk;
    copy->CropName = CropName;
    copy->CropID = CropID;
    copy->Variety = Variety;
    copy->VarietyID = VarietyID;
    copy->Area = Area;
    copy->Season = Season;
    copy->CropCode = CropCode;
    copy->PdkCode = PdkCode;
    copy->Text = Text;
    return copy;
}

namespace ReportSelections {

// The filters below do not read these flags; they go by whether a list is empty.
bool AllAreasSelected = false;
bool AllItemsSelected = false;
bool AllYearsSelected = false;
bool GroupByBusinessUnit = false;

namespace {

const QString kYards = QStringLiteral("*Yards*");
// Used both to build and to split area entries, so entries added to SelectedAreas must use exactly
// this text.
const QString kSeparator = QStringLiteral(": ");

// The list is never deleted: the accessors keep a static reference to it, so it stays usable until
// the program ends.
TStringList &MakeList(bool sorted, bool owns)
{
    auto *list = new TStringList;
    list->SetCaseSensitive(false);
    list->SetSorted(sorted);
    list->SetOwnsObjects(owns);
    return *list;
}

QString FieldText(TDataSet *dataSet, const QString &name)
{
    return dataSet->FieldByName(name)->AsString();
}

// IndexOf follows the list's own setting, so "river: home" finds "River: Home".
bool InList(const TStringList &list, const QString &text)
{
    return list.IndexOf(text) >= 0;
}

// The area test shared by both filters.
bool AreaPasses(const QString &farm, const QString &pdk, bool pdkIsNull)
{
    const TStringList &areas = SelectedAreas();
    // Paddock "River" of farm "Home" is looked up as "River: Home".
    if (InList(areas, pdk + kSeparator + farm))
        return true;
    // The yards have a single entry without a farm, so yard rows of any farm pass once it is
    // chosen.
    const bool yards = pdkIsNull || pdk.compare(QLatin1String("YARDS"), Qt::CaseInsensitive) == 0 ||
                       pdk.compare(kYards, Qt::CaseInsensitive) == 0;
    return yards && InList(areas, kYards);
}

// The filters run for every row with the same list: the last list's names are kept.
const QStringList &SplitFields(const QString &fieldList)
{
    thread_local QString lastList;
    thread_local QStringList lastNames;
    // Qt treats a null string as equal to an empty one; the second test keeps the unfilled cache
    // from passing for a stored result.
    if (fieldList == lastList && !lastList.isNull())
        return lastNames;
    QStringList names = fieldList.split(QLatin1Char(';'));
    // "Farm;Pdk;" splits into three names with a blank last one. It is dropped because the filters
    // decide by the number of names which tests to run.
    if (!names.isEmpty() && names.last().trimmed().isEmpty())
        names.removeLast();
    lastList = fieldList;
    lastNames = names;
    return lastNames;
}

} // namespace

TReportAreaObject *AreaObjectOf(TAreaInfo &Area, int ClientID)
{
    // BusinessUnit and Text are not filled here and stay empty, as the constructor left them.
    auto *object = new TReportAreaObject;
    object->ClientID = ClientID;
    object->Farm = Area.Farm;
    object->FarmID = Area.FarmID;
    object->Pdk = Area.Pdk;
    object->PdkID = Area.PdkID;
    object->Season = Area.Year;
    object->CropCode = Area.CropCode;
    object->CropID = Area.CropID;
    object->VarietyID = Area.VarietyID;
    object->CropName = AreaInfo::GetAreaInfoCropName(Area);
    object->Variety = AreaInfo::GetAreaInfoVarietyName(Area);
    object->Area = Area.CropArea;
    object->PdkCode = Area.PdkCode;
    return object;
}

TReportAreaObject *AsAreaObject(void *Object)
{
    // The pointer may be an ID or an object already gone, so IsLive must come before the casts,
    // which would read the memory behind it.
    if (!Object || !TListObject::IsLive(Object))
        return nullptr;
    // A void pointer carries no type for dynamic_cast, so it goes through TListObject first; an
    // object of another class then gives nullptr.
    return dynamic_cast<TReportAreaObject *>(static_cast<TListObject *>(Object));
}

TIntegerObj *AsIntegerObj(void *Object)
{
    if (!Object || !TListObject::IsLive(Object))
        return nullptr;
    return dynamic_cast<TIntegerObj *>(static_cast<TListObject *>(Object));
}

TStringList &SelectedAreas()
{
    // Unsorted, so areas keep the order in which they were added; owning, so clearing the list
    // frees its objects.
    static TStringList &list = MakeList(false, true);
    return list;
}

TStringList &SelectedItems()
{
    // Sorted, but not owning: the attached objects belong to the selector and must not be freed
    // here.
    static TStringList &list = MakeList(true, false);
    return list;
}

TStringList &SelectedYears()
{
    static TStringList &list = MakeList(true, false);
    return list;
}

void ResetSelections()
{
    SelectedAreas().Clear();
    // Callers get the list by reference and may have set it to sorted, so the order of adding is
    // restored for the next selection.
    SelectedAreas().SetSorted(false);
    SelectedItems().Clear();
    SelectedYears().Clear();
    AllAreasSelected = AllItemsSelected = AllYearsSelected = false;
    GroupByBusinessUnit = false;
}

int CompareAreaObjects(const TReportAreaObject &A, const TReportAreaObject &B)
{
    // Unlike the lists, these comparisons respect letter case.
    if (const int c = A.BusinessUnit.compare(B.BusinessUnit))
        return c;
    // -1 (no farm) before every farm, the overheads farm after every farm.
    const auto farmRank = [](int id) { return id == -1 ? 0 : id == -20 ? 2 : 1; };
    // Farm -1 against farm 5 gives 0 - 1, so it comes first; -20 against 5 gives 2 - 1, so it
    // comes last. Two ordinary farms both rank 1 and are ordered by name below, not by ID.
    if (const int c = farmRank(A.FarmID) - farmRank(B.FarmID))
        return c;
    for (const auto member : {&TReportAreaObject::Farm, &TReportAreaObject::Pdk, &TReportAreaObject::CropName,
                              &TReportAreaObject::Variety})
        if (const int c = (A.*member).compare(B.*member))
            return c;
    return 0;
}

bool FilterRecordBySelections(TDataSet *DataSet, const QString &FieldList)
{
    const QStringList f = SplitFields(FieldList);
    // Each test needs both a choice and enough field names: with "Farm;Pdk" only areas are tested,
    // even when years or items are chosen.
    const bool testAreas = !SelectedAreas().IsEmpty() && f.size() >= 2;
    const bool testYears = !SelectedYears().IsEmpty() && f.size() >= 3;
    const bool testItems = !SelectedItems().IsEmpty() && f.size() >= 4;
    if (testAreas) {
        TField *pdk = DataSet->FieldByName(f[1]);
        // A null paddock is not taken as the yards here, in contrast to
        // FilterRecordByAreasAndItems.
        if (!AreaPasses(FieldText(DataSet, f[0]), pdk->AsString(), false))
            return false;
    }
    if (testYears && !InList(SelectedYears(), FieldText(DataSet, f[2])))
        return false;
    if (testItems) {
        bool found = InList(SelectedItems(), FieldText(DataSet, f[3]));
        // A fifth name is a second item field: either may carry the chosen item.
        if (!found && f.size() >= 5)
            found = InList(SelectedItems(), FieldText(DataSet, f[4]));
        if (!found)
            return false;
    }
    return true;
}

bool FilterRecordByAreasAndItems(TDataSet *DataSet, const QString &FieldList)
{
    const QStringList f = SplitFields(FieldList);
    const bool testAreas = !SelectedAreas().IsEmpty() && f.size() >= 2;
    // The third name is the item here, where FilterRecordBySelections expects the season, so field
    // lists cannot be swapped between the two.
    const bool testItems = !SelectedItems().IsEmpty() && f.size() >= 3;
    if (testAreas) {
        TField *pdk = DataSet->FieldByName(f[1]);
        if (!AreaPasses(FieldText(DataSet, f[0]), pdk->AsString(), pdk->IsNull()))
            return false;
    }
    if (testItems && !InList(SelectedItems(), FieldText(DataSet, f[2])))
        return false;
    return true;
}

bool IsAreaNameSelected(TDataSet *, const QString &Name)
{
    // Name must be a whole entry such as "River: Home"; the paddock alone does not match it.
    return InList(SelectedAreas(), Name);
}

bool IsChemTypeSelected(TDataSet *DataSet)
{
    // The items hold type names while the row holds a code, so the code is translated before the
    // lookup.
    return InList(SelectedItems(), dBLists::GetConsumableTypeDescriptionForChemType(
                                       FieldText(DataSet, QStringLiteral("ChemType")).trimmed()));
}

bool IsFieldValueSelected(TDataSet *DataSet, const QString &FieldName)
{
    TField *field = nullptr;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        if (DataSet->Field(i)->FieldName() == FieldName)
            field = DataSet->Field(i);
    // A missing field raises an error, since answering false would quietly drop every row.
    if (!field)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(FieldName));
    return InList(SelectedItems(), field->AsString());
}

int FindSelectedAreaInText(const QString &Text, bool CaseSensitive, int StartPos, bool Forward)
{
    const TStringList &areas = SelectedAreas();
    if (Text.trimmed().isEmpty() || areas.IsEmpty())
        return -1;
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The order of the list decides, not the position in the text: the first entry that occurs
    // anywhere in the searched range wins.
    for (int i = 0; i < areas.Count(); ++i) {
        const QString entry = areas[i];
        const int sep = entry.indexOf(kSeparator);
        const QString pdk = sep < 0 ? entry : entry.left(sep);
        const QString farm = sep < 0 ? QString() : entry.mid(sep + kSeparator.size());
        if (pdk.trimmed().isEmpty())
            continue;
        // Entry "River: Homestead" is searched as "River (Hom)", and an entry without a farm by
        // its paddock alone.
        const QString search =
            farm.trimmed().isEmpty() ? pdk : pdk + QStringLiteral(" (") + farm.left(3) + QLatin1Char(')');
        // StartPos counts from 1 and Qt from 0, so 0 and 1 both start at the first character.
        // Backwards, 0 or less starts from the end of the text.
        const int from = std::max(StartPos, 1) - 1;
        const int at = Forward ? Text.indexOf(search, from, cs)
                               : Text.lastIndexOf(search, StartPos <= 0 ? -1 : from, cs);
        if (at >= 0)
            return at + 1;
    }
    return -1;
}

QString GetTestTableName(int TestKind)
{
    switch (TestKind) {
    case 1: return QStringLiteral("SoilTest");
    case 2: return QStringLiteral("LeafTest");
    case 3: return QStringLiteral("WaterTest");
    case 4: return QStringLiteral("SapTest");
    case 5: return QStringLiteral("SaltTest");
    case 6: return QStringLiteral("VirusTest");
    case 7: return QStringLiteral("MasterNutrients");
    case 8: return QStringLiteral("CMonItemsMaster");
    // Kinds 9 and 10 share one table.
    case 9:
    case 10: return QStringLiteral("TargetsList");
    case 11: return QStringLiteral("BudTest");
    default: return QString();
    }
}

QString PadTextToPixelWidth(const QString &Text, const QFont &Font, int Count, QChar Reference, QChar Fill)
{
    const QFontMetricsF metrics(Font);
    const double target = metrics.horizontalAdvance(QString(Count, Reference));
    // A fill character without width would never bring the text nearer to the target, and the loop
    // below would not end.
    if (metrics.horizontalAdvance(Fill) <= 0)
        return Text;
    QString result = Text;
    // Text already wide enough is returned uncut, and the result may pass the target slightly:
    // with a target of 100 and a fill 4 wide, text 93 wide grows to 97, then 101.
    while (metrics.horizontalAdvance(result) < target)
        result += Fill;
    return result;
}

} // namespace ReportSelections
