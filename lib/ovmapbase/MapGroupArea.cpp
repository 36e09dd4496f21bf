#include "lib/ovmapbase/MapGroupArea.h"

#include "lib/ovmapbase/dbMapLists.h"
#include "lib/ovmapbase/dbMapUtil.h"

namespace {

TMapLists *Lists()
{
    TMapManager::Instance(); // the unit start-up makes the data module
    if (!MapLists)
        throw Exception(QStringLiteral("Assertion failed: MapLists data module missing (MapGroupArea.cpp)"));
    return MapLists;
}

TDataSet *Opened(TovQuery *Query)
{
    dbMapUtil::OpenTb(Query);
    return Query;
}

TDataSet *Reopened(TovQuery *Query)
{
    Query->Close();
    return Opened(Query);
}

QString Text(TDataSet *D, const QString &Field)
{
    return D->FieldByName(Field)->AsString();
}

int Int(TDataSet *D, const QString &Field)
{
    return D->FieldByName(Field)->AsInteger();
}

bool Same(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Moves to the first row for which Match holds; false when none does.
template <typename F> bool Seek(TDataSet *D, F Match)
{
    for (D->First(); !D->Eof(); D->Next())
        if (Match())
            return true;
    return false;
}

const QString GroupField = QStringLiteral("Group");
const QString AreaField = QStringLiteral("Area");
const QString GroupIDField = QStringLiteral("GroupID");
const QString AreaIDField = QStringLiteral("AreaID");

QString NoneAssigned()
{
    const TMapManager *m = TMapManager::Instance();
    return QStringLiteral("No ") + m->GroupWord + QStringLiteral(" / ") + m->AreaWord + QStringLiteral(" assigned");
}

// The paddock of that farm name in the farm-and-paddock list; -1 when none.
int AreaOf(TDataSet *D, const QString &Group, const QString &Area)
{
    return Seek(D, [&] { return Same(Text(D, GroupField), Group) && Same(Text(D, AreaField), Area); })
               ? Int(D, AreaIDField)
               : -1;
}

} // namespace

namespace MapGroupArea {

int MapGetGroupID(const QString &Group)
{
    if (Same(Group, TMapManager::Instance()->UnassignedGroupWord))
        return -1;
    TDataSet *d = Opened(Lists()->DataGroups.get());
    return Seek(d, [&] { return Same(Text(d, GroupField), Group); }) ? Int(d, GroupIDField) : -1;
}

int MapGetGroupIDFromArea(const QString &Area)
{
    TDataSet *d = Opened(Lists()->DataAreaGroups.get());
    return Seek(d, [&] { return Same(Text(d, AreaField), Area); }) ? Int(d, GroupIDField) : -1;
}

int MapGetAreaID(const QString &Area)
{
    TDataSet *d = Opened(Lists()->DataAreas.get());
    return Seek(d, [&] { return Same(Text(d, AreaField), Area); }) ? Int(d, GroupIDField) : -1;
}

int MapGetAreaID(int GroupID, const QString &Area)
{
    TDataSet *d = Opened(Lists()->DataAreaGroups.get());
    if (GroupID == NotAssignedID) {
        const int id = AreaOf(d, QString(), Area);
        if (id != -1)
            return id;
    }
    return Seek(d, [&] { return Int(d, GroupIDField) == GroupID && Same(Text(d, AreaField), Area); })
               ? Int(d, AreaIDField)
               : -1;
}

int MapGetAreaID(const QString &Group, const QString &Area)
{
    TDataSet *d = Opened(Lists()->DataAreaGroups.get());
    if (Same(Group, TMapManager::Instance()->UnassignedGroupWord)) {
        const int id = AreaOf(d, QString(), Area);
        if (id != -1)
            return id;
    }
    return AreaOf(d, Group, Area);
}

bool MapGetGroupArea(int AreaID, QString &Group, QString &Area)
{
    TDataSet *d = Opened(Lists()->DataAreaGroups.get());
    if (!Seek(d, [&] { return !d->FieldByName(AreaIDField)->IsNull() && Int(d, AreaIDField) == AreaID; }))
        return false;
    Group = Text(d, GroupField);
    Area = Text(d, AreaField);
    return true;
}

QString MapGetGroupArea(int AreaID)
{
    QString group, area;
    if (!MapGetGroupArea(AreaID, group, area))
        return QString();
    return group + QStringLiteral(" / ") + area;
}

QString MapGetGroupArea(int GroupID, int AreaID)
{
    return MapGetGroupArea(MapGetArea(GroupID, AreaID), MapGetGroup(GroupID));
}

QString MapGetGroupArea(const QString &Area, const QString &Group)
{
    if (Area.isEmpty() || Group.isEmpty())
        return NoneAssigned();
    return Area + QStringLiteral(" / ") + Group;
}

QString MapGetGroup(int GroupID)
{
    return dbMapUtil::MapDataSQLScalar(QStringLiteral("SELECT [Group] FROM DataGroups WHERE GroupID=%1").arg(GroupID),
                                       QString());
}

QString MapGetArea(int GroupID, int AreaID)
{
    return dbMapUtil::MapDataSQLScalar(
        QStringLiteral("SELECT Area FROM DataAreas WHERE AreaID=%1 AND GroupID=%2").arg(AreaID).arg(GroupID),
        QString());
}

TDataSet *ReopenDataGroups()
{
    TMapLists *lists = Lists();
    TDataSet *d = Reopened(lists->DataGroups.get());
    lists->DataAreaGroups->Close();
    return d;
}

TDataSet *ReopenDataAreaGroups()
{
    return Reopened(Lists()->DataAreaGroups.get());
}

void CorrectDataAreasAndGroups()
{
    TMapManager *m = TMapManager::Instance();
    m->NeedDataDatabase();
    const QString alias = TMapManager::DataDatabaseName();
    auto live = [&](const QString &SQL) {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(alias);
        q->SetRequestLive(true);
        q->SetSQL(SQL);
        q->Open();
        return q;
    };
    auto groups = live(QStringLiteral("SELECT * FROM DataGroups WHERE GroupID Is Null"));
    for (groups->First(); !groups->Eof(); groups->Next()) {
        groups->Edit();
        groups->FieldByName(GroupIDField)->SetAsInteger(m->GetNextID(QStringLiteral("GroupID")));
        groups->Post();
    }
    TovQuery find;
    find.SetDatabaseName(alias);
    find.SetSQL(QStringLiteral("SELECT GroupID FROM DataGroups WHERE [Group]=:Group"));
    auto areas = live(QStringLiteral("SELECT * FROM DataAreas WHERE AreaID Is Null OR GroupID Is Null"));
    for (areas->First(); !areas->Eof(); areas->Next()) {
        areas->Edit();
        if (areas->FieldByName(GroupIDField)->IsNull()) {
            find.Close();
            find.ParamByName(QStringLiteral("Group")).SetValue(Text(areas.get(), GroupField));
            find.Open();
            areas->FieldByName(GroupIDField)->SetAsInteger(find.Eof() ? 0 : Int(&find, GroupIDField));
        }
        if (areas->FieldByName(AreaIDField)->IsNull())
            areas->FieldByName(AreaIDField)->SetAsInteger(m->GetNextID(QStringLiteral("AreaID")));
        areas->Post();
    }
}

} // namespace MapGroupArea

// ---- Pairs ---------------------------------------------------------------------------------------------------

TMapGroupArea::TMapGroupArea(const QString &Group, const QString &Area) : Group(Group), Area(Area) {}

TMapGroupArea::TMapGroupArea(int AreaID)
{
    if (MapGroupArea::MapGetGroupArea(AreaID, Group, Area))
        this->AreaID = AreaID;
}

bool TMapGroupArea::Equals(const QString &Group, const QString &Area) const
{
    return Same(this->Group, Group) && Same(this->Area, Area);
}

int TMapGroupArea::GetAreaID()
{
    if (AreaID <= 0)
        AreaID = MapGroupArea::MapGetAreaID(Group, Area);
    return AreaID;
}

int TMapGroupArea::GetGroupID()
{
    if (GroupID <= 0)
        GroupID = MapGroupArea::MapGetGroupID(Group);
    return GroupID;
}

TMapGroupAreas::~TMapGroupAreas()
{
    Clear();
}

TMapGroupArea *TMapGroupAreas::AddGroupArea(const QString &Group, const QString &Area)
{
    if (Duplicates != 1) {
        const int at = IndexOf(Group, Area);
        if (at >= 0) {
            if (Duplicates == 2)
                throw Exception(QStringLiteral("Attemp to add duplicate Group/Area to list!"));
            return GetObject(at);
        }
    }
    auto *pair = new TMapGroupArea(Group, Area);
    Add(pair);
    return pair;
}

int TMapGroupAreas::IndexOf(const QString &Group, const QString &Area) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i)->Equals(Group, Area))
            return i;
    return -1;
}

void TMapGroupAreas::Fill()
{
    Clear();
    TDataSet *d = Reopened(Lists()->DataAreaGroups.get());
    for (d->First(); !d->Eof(); d->Next()) {
        Add(new TMapGroupArea(Text(d, GroupField), Text(d, AreaField)));
    }
}

void TMapGroupAreas::Clear()
{
    for (int i = 0; i < Count(); ++i)
        delete GetObject(i);
    TMapList::Clear();
}
