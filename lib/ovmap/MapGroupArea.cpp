#include "lib/ovmap/MapGroupArea.h"

#include "lib/ovmap/dbMapLists.h"
#include "lib/ovmap/dbMapUtil.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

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

void FillMapDataGroups(QWidget *Control, bool AddNone)
{
    FillMapDataGroupsDefault(Control, QString(), AddNone);
}

void FillMapDataGroupsDefault(QWidget *Control, const QString &, bool AddNone)
{
    try {
        TMapLists *lists = Lists();
        TDataSet *d = Reopened(lists->DataGroups.get());
        lists->DataAreaGroups->Close();
        auto *combo = qobject_cast<QComboBox *>(Control);
        if (!combo)
            return;
        combo->clear();
        for (d->First(); !d->Eof(); d->Next())
            combo->addItem(Text(d, GroupField), Int(d, GroupIDField));
        if (AddNone)
            combo->insertItem(
                0, QStringLiteral("(Not assigned to a ") + TMapManager::Instance()->GroupWord + QLatin1Char(')'),
                NotAssignedID);
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    } catch (...) {
        TMapManager::HandleException(std::current_exception(), QStringLiteral("Fill Map Data Groups"));
    }
}

void FillMapDataAreaGroups(QObject *Component, bool AddNone, const std::function<void(QAction *Item)> &OnClick)
{
    try {
        TDataSet *d = Reopened(Lists()->DataAreaGroups.get());
        if (auto *combo = qobject_cast<QComboBox *>(Component)) {
            const QString selected = combo->currentText();
            combo->clear();
            for (d->First(); !d->Eof(); d->Next()) {
                const QString area = Text(d, AreaField);
                combo->addItem(area + QStringLiteral(" / ") + Text(d, GroupField), int(area.size()));
            }
            if (AddNone) {
                const TMapManager *m = TMapManager::Instance();
                combo->insertItem(0,
                                  QStringLiteral("(Not assigned to a ") + m->GroupWord + QStringLiteral(" / ") +
                                      m->AreaWord + QLatin1Char(')'),
                                  NotAssignedID);
            }
            const int at = combo->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
            combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? 0 : -1));
        } else if (auto *menu = qobject_cast<QMenu *>(Component)) {
            menu->clear();
            QMenu *sub = nullptr;
            QString last;
            for (d->First(); !d->Eof(); d->Next()) {
                const QString group = Text(d, GroupField);
                if (!sub || group != last) {
                    sub = menu->addMenu(group);
                    sub->menuAction()->setData(Int(d, GroupIDField));
                    last = group;
                }
                QAction *item = sub->addAction(Text(d, AreaField));
                item->setData(Int(d, AreaIDField));
                if (OnClick)
                    QObject::connect(item, &QAction::triggered, item, [OnClick, item] { OnClick(item); });
            }
        } else {
            throw Exception(QStringLiteral("Internal Error"));
        }
    } catch (...) {
        TMapManager::HandleException(std::current_exception(), QStringLiteral("Fill Map Data Area Groups"));
    }
}

void GetMapDataAreaGroup(QWidget *Control, QString &Group, QString &Area)
{
    Group.clear();
    Area.clear();
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo || combo->currentIndex() < 0)
        return;
    const QString text = combo->currentText();
    const int n = combo->currentData().toInt();
    // The "not assigned" entry's negative length leaves no area and its whole text as a farm nobody has.
    if (n > 0)
        Area = text.left(n);
    Group = text.mid(std::max(n + 3, 0), 999);
}

void GetMapDataAreaGroup(QWidget *Control, int &GroupID, int &AreaID)
{
    QString group, area;
    GetMapDataAreaGroup(Control, group, area);
    GroupID = MapGetGroupID(group);
    AreaID = MapGetAreaID(GroupID, area);
}

void SetMapDataAreaGroupIndex(QWidget *Control, int GroupID, int AreaID)
{
    const QString text = MapGetArea(GroupID, AreaID) + QStringLiteral(" / ") + MapGetGroup(GroupID);
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        throw Exception(QStringLiteral("Invalid Control"));
    const int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? 0 : -1));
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
