/*
 * Fills combo boxes, list boxes and outlines from map database rows. Each public filler works out
 * the control's kind by casting, opens or receives a data set, and walks it once, storing a row's
 * ID with its entry so that a later selection can be matched by ID and not by text. The outline
 * fillers start a new heading when the heading text changes from one row to the next, so their
 * rows must arrive grouped by that text.
 */
#include "lib/ovmap/dbMapLists.h"

#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapPalette.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmapbase/dbMapRecs.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/dbcontrols/CheckLst.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>

namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("dbMapLists", Text);
}

// Outline items carry IDs as their data.
void *AsData(int ID)
{
    // The number itself is packed into the pointer, so there is nothing to free and it must not be
    // dereferenced. An ID of 0 looks the same as an item without data.
    return reinterpret_cast<void *>(qintptr(ID));
}

// Tied to a scope so that the pop also runs when filling throws; otherwise the wait cursor would
// stay on.
struct TCursorWait {
    TCursorWait() { MapGlobal::PushCursorWait(); }
    ~TCursorWait() { MapGlobal::PopCursorWait(); }
};

// The data sets or snapshots of a farm and year in the control; D's filter is off again afterwards.
void FillPrecisionList(QWidget *Control, TDataSet *D, const QString &Group, const QString &Year)
{
    try {
        try {
            // Closed first so that the Open below runs with the new filter.
            D->Close();
            D->SetFilter(QStringLiteral("Group=") + dbMapUtil::FilterQuote(Group) + QStringLiteral(" AND Year=") +
                         dbMapUtil::FilterQuote(Year));
            D->SetFiltered(true);
            D->Open();
            // With an empty farm or year the data set is still reopened, but the control is not
            // touched.
            if (!Group.isEmpty() && !Year.isEmpty()) {
                // One routine serves both queries: a SnapshotID field, where there is one,
                // supplies the item IDs, otherwise DatasetID does.
                TField *snapshot = D->FindField(QStringLiteral("SnapshotID"));
                TField *id = snapshot ? snapshot : D->FieldByName(QStringLiteral("DatasetID"));
                TField *description = D->FieldByName(QStringLiteral("Description"));
                if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
                    TField *area = D->FieldByName(QStringLiteral("Area"));
                    TField *path = D->FindField(QStringLiteral("FilePath"));
                    outline->Clear();
                    QString heading;
                    int parent = 0;
                    for (D->First(); !D->Eof(); D->Next()) {
                        // The test for parent 0 gives the first row a heading even if its Area is
                        // empty, which would equal the initial empty heading. Areas A, A, B, A
                        // would give three headings, A, B and A.
                        if (parent == 0 || area->AsString() != heading) {
                            heading = area->AsString();
                            parent = outline->Add(0, heading);
                        }
                        QString text = description->AsString();
                        // A failing file check must not stop the fill: the item is then added
                        // without the note. Data sets lacking a FilePath field skip the check.
                        try {
                            if (path && !SysUtils::FileExists(path->AsString()))
                                text += Tr("    (Datafile missing)");
                        } catch (const std::exception &) {
                        }
                        outline->AddChildObject(parent, text, AsData(id->AsInteger()));
                    }
                    if (outline->ItemCount() < 20)
                        outline->FullExpand();
                } else if (auto *combo = qobject_cast<QComboBox *>(Control)) {
                    combo->clear();
                    for (D->First(); !D->Eof(); D->Next())
                        combo->addItem(description->AsString(), id->AsInteger());
                } else {
                    throw EBadParam();
                }
            }
        } catch (...) {
            // The filter has to come off before the exception moves on to the outer handler, as D
            // is shared and would otherwise stay restricted to this farm and year.
            D->SetFiltered(false);
            throw;
        }
        D->SetFiltered(false);
    } catch (...) {
        TMapManager::HandleException(std::current_exception(), QStringLiteral("Fill Map Datasets"));
    }
}

TMapRecs *Recs()
{
    // FillMapDatasets and FillMapSnapshots call this before entering FillPrecisionList, so this
    // exception goes to their caller and not to HandleException.
    if (!MapRecs)
        throw Exception(QStringLiteral("Assertion failed: MapRecs data module missing (dbMapLists.cpp)"));
    return MapRecs;
}

} // namespace

namespace dbMapLists {

void FillObject(QWidget *Control, TDataSet *DataSet, const QString &TextField, const QString &IDField)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    auto *list = qobject_cast<QListWidget *>(Control);
    // Checked before the data set is touched, so a wrong control leaves its state alone.
    if (!combo && !list)
        throw EBadParam();
    dbMapUtil::CloseTb(DataSet);
    dbMapUtil::OpenTb(DataSet);
    // Cleared after the reopening, so the old entries survive if that throws.
    if (combo)
        combo->clear();
    else
        list->clear();
    TField *text = DataSet->FieldByName(TextField);
    TField *id = IDField.isEmpty() ? nullptr : DataSet->FieldByName(IDField);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        // Without an ID field the entry holds an invalid QVariant, not 0.
        const QVariant data = id ? QVariant(id->AsInteger()) : QVariant();
        if (combo) {
            combo->addItem(text->AsString(), data);
        } else {
            // Passing the list to the constructor appends the item and gives the list ownership of
            // it.
            auto *item = new QListWidgetItem(text->AsString(), list);
            item->setData(MapStoreFill::ObjectRole, data);
        }
    }
}

void FillMapPalette(QWidget *Control, int SelectedID)
{
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM MapPalettes WHERE Hidden=0 ORDER BY Description"));
    FillObject(Control, q.get(), QStringLiteral("Description"), QStringLiteral("PaletteID"));
    q.reset();
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    // The rising index puts the built-in palettes in front in table order; inserting each at 0
    // would reverse them.
    int at = 0;
    for (const auto &palette : MapPalette::BuiltInPalettes)
        combo->insertItem(at++, QLatin1String(palette.Name), palette.ID);
    // Looked up after the inserts, so that built-in IDs are found too and the index already allows
    // for the shifted entries.
    const int selected = combo->findData(SelectedID);
    combo->setCurrentIndex(selected >= 0 ? selected : 0);
}

void FillOutline(TCustomMultiOutline *Outline, int Index, TDataSet *DataSet, const QString &ParentField,
                 const QString &ParentIDField, const QString &ChildField, const QString &ChildIDField)
{
    // A starting value unlike a normal heading, so that the first row opens one even when its
    // parent text is empty.
    QString heading = QStringLiteral("$$$");
    int parent = Index;
    TField *parentText = DataSet->FieldByName(ParentField);
    TField *childText = DataSet->FieldByName(ChildField);
    TField *parentID = ParentIDField.isEmpty() ? nullptr : DataSet->FieldByName(ParentIDField);
    TField *childID = ChildIDField.isEmpty() ? nullptr : DataSet->FieldByName(ChildIDField);
    // There is no First() here: the caller positions the data set, and rows before the current one
    // are left out.
    for (; !DataSet->Eof(); DataSet->Next()) {
        // Headings are compared by text, not ID: neighbouring parents with equal text share one
        // heading, which carries the ID of the first.
        if (parentText->AsString() != heading) {
            heading = parentText->AsString();
            parent = Outline->AddObject(Index, heading, parentID ? AsData(parentID->AsInteger()) : nullptr);
        }
        Outline->AddChildObject(parent, childText->AsString(), childID ? AsData(childID->AsInteger()) : nullptr);
    }
}

void MapFillOutline(TCustomMultiOutline *Outline, int Index, const QString &SQL, const QString &ParentField,
                    const QString &ParentIDField, const QString &ChildField, const QString &ChildIDField)
{
    try {
        // The fetch is inside the try, so MapClearSQL runs after a failed fetch, a failed fill and
        // a normal end alike. The query is not freed here, and q must not be used after the clear.
        TovQuery *q = dbMapUtil::MapFetchSQL(SQL);
        FillOutline(Outline, Index, q, ParentField, ParentIDField, ChildField, ChildIDField);
    } catch (...) {
        dbMapUtil::MapClearSQL();
        throw;
    }
    dbMapUtil::MapClearSQL();
}

void FillMapDatasets(QWidget *Control, const QString &Group, const QString &Year)
{
    FillPrecisionList(Control, Recs()->DatasetsQuery.get(), Group, Year);
}

void FillMapSnapshots(QWidget *Control, const QString &Group, const QString &Year)
{
    FillPrecisionList(Control, Recs()->SnapshotsQuery.get(), Group, Year);
}

void FillMapViewList(QWidget *Control, int ViewType)
{
    // -1 serves as "no default": unless a view has that ID, a list box gets no current row, while
    // a combo box shows its first entry, which Qt selects when an empty box is filled.
    FillMapViewListDefault(Control, ViewType, -1);
}

void FillMapViewListDefault(QWidget *Control, int ViewType, int DefaultViewID)
{
    TCursorWait wait;
    auto q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT * FROM Views WHERE ViewType=%1 ORDER BY Description").arg(ViewType));
    // A check list box must also pass the QListWidget cast below, since its items are added
    // through list.
    auto *checks = qobject_cast<TCheckListBox *>(Control);
    auto *list = qobject_cast<QListWidget *>(Control);
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!list && !combo)
        throw Exception(Tr("Unsupported control in FillMapViews"));
    if (list)
        list->clear();
    else
        combo->clear();
    TField *description = q->FieldByName(QStringLiteral("Description"));
    TField *id = q->FieldByName(QStringLiteral("ViewID"));
    // Looked up for check lists alone; sync stays null for the other controls and is not read for
    // them.
    TField *sync = checks ? q->FieldByName(QStringLiteral("Sync")) : nullptr;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString text = description->AsString();
        // Temporary views.
        if (text.startsWith(QLatin1String("@@@Z")))
            continue;
        if (combo) {
            combo->addItem(text, id->AsInteger());
            continue;
        }
        auto *item = new QListWidgetItem(text, list);
        item->setData(MapStoreFill::ObjectRole, id->AsInteger());
        if (checks)
            item->setCheckState(sync->AsBoolean() ? Qt::Checked : Qt::Unchecked);
    }
    // Ticks replace the selection here, so DefaultViewID has no effect on a check list.
    if (checks)
        return;
    if (combo) {
        const int at = combo->findData(DefaultViewID);
        if (at >= 0)
            combo->setCurrentIndex(at);
        return;
    }
    // When no item has the ID, as with a temporary view skipped above, the current row is left
    // unset.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(MapStoreFill::ObjectRole).toInt() == DefaultViewID) {
            list->setCurrentRow(i);
            break;
        }
}

} // namespace dbMapLists
