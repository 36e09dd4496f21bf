/*
 * Runs the wizard page on which pests, weeds, crop monitoring items, yield estimates or
 * contaminants are entered as rows of a grid; the activity id picks the work table, the item list
 * and the columns. Rows live in a work table behind NewRecs until SaveRecords hands them to
 * CmonPost and empties the table. WireFields puts labels and handlers on the query's fields and
 * ends in ConfigureMonitoringColumns, which works out the crop, fills the pick lists and only then
 * builds the grid columns from the visible fields. The wizard data carries the last observer,
 * inspection and growth stage from one posted row to the next new one. FillingDown marks posts
 * made by the page itself, so that the post handlers leave them alone.
 */
#include "vek/entry/panels/CmonPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/CmonPost.h"
#include "vek/entry/RecordTable.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/lists/forms/fmWeedsPastureAndPestStagesList.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QMenu>

using namespace RecordTable;

namespace {

// Activity ids as held in ActivityID. An id not handled in a switch below takes its default case,
// which for the work table is CmonRecsWork.
constexpr int PestCounts = 6, WeedCounts = 17, CropMonitoring = 18, YieldEstimates = 20, Contaminants = 29;

// True for a crop-only edition without viticulture. Such an edition has no observer column, so its
// LabrID field is hidden and gets no pick list.
bool SedrowickEdition()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

// The items a list fill gives, as a grid column's choices.
QList<TDBGrid::TPickItem> PickItems(const std::function<void(TStringList *)> &Fill)
{
    TStringList list;
    Fill(&list);
    QList<TDBGrid::TPickItem> items;
    // Each entry's object slot holds the record id, so the grid shows the text while the field
    // stores the id.
    for (int i = 0; i < list.Count(); ++i)
        items.append({list.Strings(i), Global::SlotID(list.Objects(i))});
    return items;
}

// The kind number that FillMonitoringItems takes. Crop monitoring has no case of its own and uses
// the default 0.
int ItemListKind(int ActivityID)
{
    switch (ActivityID) {
    case PestCounts:
        return 2;
    case WeedCounts:
        return 1;
    case YieldEstimates:
        return 3;
    case Contaminants:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Called to supply an argument of the base constructor, before any member exists, so it may depend
// on nothing but its parameter.
QString TCmonPanelForm::WorkTableForActivity(int ActivityID)
{
    switch (ActivityID) {
    case PestCounts:
        return QStringLiteral("PestRecsWork");
    case WeedCounts:
        return QStringLiteral("WeedRecsWork");
    default:
        return QStringLiteral("CmonRecsWork");
    }
}

TCmonPanelForm::TCmonPanelForm(int Activity, QWidget *Parent)
    : TMultiPanelForm(Activity, WorkTableForActivity(Activity), Parent)
{
    setObjectName(QStringLiteral("CmonPanelForm"));
    DialogTitle->setText(QStringLiteral("Crop Monitoring"));
    NewConsumable = ToolsMenu->addAction(QString());
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    EditCropItems = ToolsMenu->addAction(QStringLiteral("Edit Crop Items..."));
    EditCropItems->setObjectName(QStringLiteral("EditCropItems"));
    EditGrowthStage = ToolsMenu->addAction(QStringLiteral("Edit Growth Stages..."));
    EditGrowthStage->setObjectName(QStringLiteral("EditGrowthStage"));
    EditPestStages1 = ToolsMenu->addAction(QStringLiteral("Edit Pest Growth Stages..."));
    EditPestStages1->setObjectName(QStringLiteral("EditPestStages1"));
    AllocateCosts1->setVisible(false);
    connect(NewConsumable, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The new row is dealt with before the list opens, and an edit still open after that
            // is cancelled, so no half-typed row is in edit while the choices behind it are
            // refilled.
            SettlePendingRow();
            Global::CancelIfEditing(NewRecs.get());
            if (ActivityID == WeedCounts) {
                fmWeedsPastureAndPestStagesList::ShowWeedsAndPastureList();
                FillObservationItems();
            }
            Selections->setFocus();
        });
    });
    connect(EditGrowthStage, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            Global::CancelIfEditing(NewRecs.get());
            CropSetup::ShowCropSetupForCrop(CropID, 3, 9);
            // The dialog can change the growth stages, so the pick lists are read again before the
            // user returns to the grid.
            ConfigureMonitoringColumns();
        });
    });
    connect(EditCropItems, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            Global::CancelIfEditing(NewRecs.get());
            CropSetup::ShowCropSetupForCrop(CropID, ActivityID == PestCounts ? 4 : 5, 9);
            ConfigureMonitoringColumns();
        });
    });
    connect(EditPestStages1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // Tested again here because the setting is read afresh on each call, while the menu
            // item's visibility dates from the last ConfigureMonitoringColumns.
            if (!PestStageColumnShown())
                return;
            Global::CancelIfEditing(NewRecs.get());
            fmWeedsPastureAndPestStagesList::ShowPestGrowthStagesList();
            ConfigureMonitoringColumns();
        });
    });
    PlaceEntryGrid();
    // SkipPestStageColumn may itself change the current cell and so come back through this signal;
    // the second call finds a LabrID cell and returns at once.
    connect(Selections->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { AppHooks::Guarded([this] { SkipPestStageColumn(); }); });
    // The handler already on the grid is kept and called first, so its colours stand except where
    // the brush below replaces them.
    const auto previousColours = Selections->OnCalcCellColors;
    Selections->OnCalcCellColors = [this, previousColours](TDBGrid *Grid, TField *Field, int Row, bool Selected,
                                                           TCellAttributes &Attributes) {
        if (previousColours)
            previousColours(Grid, Field, Row, Selected, Attributes);
        // Greys the pest stage cell of an item that has no pest stages. The item is read from the
        // row being painted, which need not be the dataset's current row.
        if (Field && Field->FieldName() == QLatin1String("PestStageID") &&
            !ItemHasPestStages(
                NewRecs->ValueAt(Grid->CellRow(), NewRecs->FieldByName(QStringLiteral("ProblemID"))).toInt()))
            Attributes.Brush = palette().color(QPalette::Button);
    };
    WireFields();
}

TCmonPanelForm::~TCmonPanelForm()
{
    FreeControls();
}

// The setting counts as on when it is absent. Of the activities named above, only pest counts and
// crop monitoring can show the column.
bool TCmonPanelForm::PestStageColumnShown() const
{
    return ConfigFiler::GetConfigBoolean(3, QStringLiteral("PestsGrowthStages"), true) && ActivityID != WeedCounts &&
           ActivityID != YieldEstimates && ActivityID != Contaminants;
}

// Gives the entry query its labels, widths and handlers, then has the grid columns rebuilt. It
// runs at construction, after PanelNew reopens the query and when PanelEntry finds the editor
// loading. OnNewRecord and AfterPost call the handler they found in place; BeforePost and the
// field handlers simply replace it.
void TCmonPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"ProblemID", ActivityID == Contaminants ? QStringLiteral("Contaminants")
                                                              : QStringLiteral("Observation or Item")},
                     {"Reading", QStringLiteral("Reading")},
                     {"GrowthId", QStringLiteral("Growth~Stage")},
                     {"PestStageID", QStringLiteral("Pest~Stage")},
                     {"LabrID", QStringLiteral("Observed~By")},
                     {"ObservationCount", QStringLiteral("No. of~Observations")},
                     {"Inspection", QStringLiteral("Inspec-~tion #")},
                     {"Comment", QStringLiteral("Comment")}});
    q->FieldByName(QStringLiteral("ProblemFound"))->SetDisplayLabel(QStringLiteral("P&&D (Y/N)?"));
    for (const auto &[name, width] : {std::pair{"ProblemID", 20},
                                      {"ProblemFound", 8},
                                      {"Reading", 8},
                                      {"GrowthId", 16},
                                      {"PestStageID", 14},
                                      {"LabrID", 10},
                                      {"ObservationCount", 10},
                                      {"Inspection", 7},
                                      {"Comment", 18}})
        q->FieldByName(QLatin1String(name))->SetDisplayWidth(width);
    q->FieldByName(QStringLiteral("LabrID"))->SetVisible(!SedrowickEdition());
    // The shading of the pest stage cell depends on the item, so a changed item needs the grid
    // repainted.
    q->FieldByName(QStringLiteral("ProblemID"))->OnChange = [this](TField *) { Selections->viewport()->update(); };
    q->FieldByName(QStringLiteral("Reading"))->OnGetText = [this](TField *Field, QString &Text, bool Display) {
        Text = Field->IsNull() ? QString() : Field->AsString();
        // The unit is added to displayed text only; the text asked for otherwise stays the bare
        // reading, with no unit to strip off. It applies to item -101 of yield estimates in a
        // viticulture-only dataset.
        if (Display && PadWizGlobals::ViticultureOnlyDataset && ActivityID == YieldEstimates &&
            IntOf(NewRecs.get(), "ProblemID") == -101 && !Text.isEmpty())
            Text += Units::GetUnitName(Units::UseMetricUnits ? 1 : 21, Units::unShort);
    };
    q->OnNewRecord = [this, previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        const TWizardData &d = WizardData();
        // Zero means nothing was remembered, and the field is then left as it is. With
        // LastObservedBy 7 a new row starts with LabrID 7; with 0 the observer is not set.
        const auto carry = [DataSet](const char *Name, int Value) {
            if (Value != 0)
                DataSet->FieldByName(QLatin1String(Name))->SetAsInteger(Value);
        };
        carry("LabrID", d.LastObservedBy);
        carry("Inspection", d.LastInspection);
        carry("GrowthId", d.LastGrowthID);
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
    };
    q->BeforePost = [this](TDataSet *DataSet) {
        // Fill-down posts rows that may still lack an item; the check would stop it with a message
        // the user did nothing to cause.
        if (FillingDown)
            return;
        TField *item = DataSet->FieldByName(QStringLiteral("ProblemID"));
        if (item->IsNull() || item->AsString().trimmed().isEmpty()) {
            VekMessage::ShowMessageBox(
                windowTitle(), QStringLiteral("Problem"),
                QStringLiteral("A %1 record is not valid unless the field \"%2\" has a value")
                    .arg(DialogTitle->text(),
                         QString(item->DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char(' '))),
                VekMessage::mkError, VekMessage::taCenter);
            // The user has just been told the reason, so the abort only has to stop the post; the
            // row is not stored.
            throw EAbort();
        }
    };
    q->AfterPost = [this, previous = q->AfterPost](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        // AfterRowPosted posts rows of its own, each of which comes back here. Without this test
        // every one would start another fill-down.
        if (!FillingDown)
            AfterRowPosted();
    };
    ConfigureMonitoringColumns();
}

// Remembers the posted row's observer, inspection and growth stage for the next new row. For yield
// estimates outside edit mode, whose rows are mostly laid out beforehand, it also copies them into
// the other rows.
void TCmonPanelForm::AfterRowPosted()
{
    TovQuery *q = NewRecs.get();
    TWizardData &d = WizardData();
    d.LastObservedBy = IntOf(q, "LabrID");
    d.LastInspection = IntOf(q, "Inspection");
    d.LastGrowthID = IntOf(q, "GrowthId");
    if (ActivityID != YieldEstimates || d.EditMode)
        return;
    // Yield estimates fill what was just typed down into the rows that lack it.
    const TBookmark here = q->GetBookmark();
    // Set before the first post of the loop and cleared on both ways out. The bookmark brings the
    // user back to the row just posted, and the controls stay disabled so the grid does not follow
    // the walk.
    FillingDown = true;
    q->DisableControls();
    try {
        for (q->First(); !q->Eof(); q->Next())
            for (const auto &[name, value] : {std::pair{"LabrID", d.LastObservedBy},
                                              {"Inspection", d.LastInspection},
                                              {"GrowthId", d.LastGrowthID}}) {
                TField *f = q->FieldByName(QLatin1String(name));
                // Null, 0 and -1 all count as not filled in, and a remembered 0 fills nothing.
                // With a remembered observer of 7, a row holding -1 becomes 7 while a row holding
                // 4 keeps it.
                if (value != 0 && (f->IsNull() || f->AsInteger() == 0 || f->AsInteger() == -1)) {
                    if (!Global::IsEditOrInsert(q))
                        q->Edit();
                    f->SetAsInteger(value);
                }
                // GrowthId is the last of the three names, so a row is posted once, after all its
                // values are set. A further name has to go ahead of it in the list, or its edit
                // would miss this post.
                if (Global::IsEditOrInsert(q) && QLatin1String(name) == QLatin1String("GrowthId"))
                    q->Post();
            }
    } catch (...) {
        // Drops the row that failed and restores the flag and the controls before passing the
        // error on. A flag left set would switch off the item check for later posts; rows already
        // filled stay filled.
        Global::CancelIfEditing(q);
        FillingDown = false;
        q->EnableControls();
        throw;
    }
    FillingDown = false;
    q->GotoBookmark(here);
    q->EnableControls();
}

// Names the menu item for new entries and loads the choices of the item column. CropID must be set
// already, though the company setting tested first replaces it with a crop from CropNames, or -1
// if that table is empty.
void TCmonPanelForm::FillObservationItems()
{
    int crop = CropID;
    if (CompanySettings::IsWendmoor())
        crop =
            dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT TOP 1 CropID FROM CropNames"), -1, dbUtil::CurrentDataAlias);
    switch (ActivityID) {
    case PestCounts:
        NewConsumable->setText(QStringLiteral("New Disease/Pest..."));
        break;
    case WeedCounts:
        NewConsumable->setText(QStringLiteral("New Weed..."));
        break;
    case CropMonitoring:
        NewConsumable->setText(QStringLiteral("New Monitoring Item..."));
        break;
    case YieldEstimates:
        NewConsumable->setText(QStringLiteral("New Monitoring Item"));
        break;
    case Contaminants:
        NewConsumable->setText(QStringLiteral("New/Edit Contaminants..."));
        break;
    default:
        // An activity without a case keeps the pick list it had.
        return;
    }
    const int kind = ItemListKind(ActivityID), options = WizardData().EditMode ? 0 : 1;
    Selections->SetPickList(QStringLiteral("ProblemID"), PickItems([&](TStringList *List) {
                                dBLists::FillMonitoringItems(List, kind, crop, options);
                            }));
}

// Brings menus, pick lists and columns into line with the activity, the crop and the edition. It
// is also the refresh after each crop or stage dialog. Field visibility has to be settled before
// the grid columns are made from it.
void TCmonPanelForm::ConfigureMonitoringColumns()
{
    const TWizardData &d = WizardData();
    // Comes first because the item and growth stage lists are both filled for this crop. A
    // viticulture-only dataset uses -999 whatever the areas are, and a wizard without an area list
    // gives -1.
    CropID = PadWizGlobals::ViticultureOnlyDataset ? -999 : (d.AreaList ? d.AreaList->GetCommonCropID() : -1);
    FillObservationItems();
    EditCropItems->setVisible(ActivityID != WeedCounts);
    EditGrowthStage->setVisible(true);
    TovQuery *q = NewRecs.get();
    q->FieldByName(QStringLiteral("GrowthId"))->SetVisible(true);
    Selections->SetPickList(QStringLiteral("GrowthId"),
                            PickItems([this](TStringList *List) { dBLists::FillGrowthStages(List, CropID); }));
    if (!SedrowickEdition())
        Selections->SetPickList(QStringLiteral("LabrID"),
                                PickItems([&](TStringList *List) { dBLists::FillLabour(List, d.EditMode ? 0 : 1); }));
    const bool pestStages = PestStageColumnShown() && EditCropItems->isVisible();
    q->FieldByName(QStringLiteral("PestStageID"))->SetVisible(pestStages);
    EditPestStages1->setVisible(pestStages);
    if (pestStages)
        Selections->SetPickList(QStringLiteral("PestStageID"), PickItems([&](TStringList *List) {
                                    dBLists::FillPestStages(List, d.EditMode ? 0 : 1);
                                }));
    const bool mixes = ActivityID != YieldEstimates;
    // This can hide the mix items but not bring them back: for activities with mixes each keeps
    // the visibility it had, so one hidden for another reason stays hidden.
    for (QAction *a : {ChooseMix->menuAction(), SaveAsMix1, BrowseRenameDeleteMixes1})
        a->setVisible(mixes && a->isVisible());
    if (ActivityID == PestCounts)
        EditCropItems->setText(QStringLiteral("New/Edit Pests..."));
    else if (ActivityID == CropMonitoring || ActivityID == YieldEstimates)
        EditCropItems->setText(QStringLiteral("New/Edit Monitoring Items..."));
    // Only for weed counts does the action open a list; the other activities reach theirs through
    // EditCropItems.
    NewConsumable->setVisible(ActivityID == WeedCounts);
    // Comes after every SetVisible call above, and before the reordering below, which needs the
    // finished columns.
    Global::SetGridColumnsFromFields(q, Selections);
    if (CompanySettings::IsWendmoor()) {
        // The columns after the reading: counts first, then the observer, the stages and the comment.
        QStringList order{QStringLiteral("ProblemID"),   QStringLiteral("Reading"), QStringLiteral("ObservationCount"),
                          QStringLiteral("Inspection"),  QStringLiteral("LabrID"),  QStringLiteral("GrowthId"),
                          QStringLiteral("PestStageID"), QStringLiteral("Comment")};
        QHeaderView *header = Selections->horizontalHeader();
        int target = 0;
        for (const QString &name : order)
            for (int c = 0; c < Selections->ColumnCount(); ++c)
                if (TField *f = Selections->ColumnField(c); f && f->FieldName() == name) {
                    // Moves go by visual position while c is the column's own index, so the
                    // position is looked up afresh after earlier moves. The target advances only
                    // for a column that is found: if Inspection has none, LabrID lands at position
                    // 3 instead of 4.
                    header->moveSection(header->visualIndex(c), target++);
                    break;
                }
    }
}

// Pest counts look the item up in TargetsList, one query per call, and both cell painting and cell
// moves call this. Crop monitoring and yield estimates accept every item, and other activities
// none.
bool TCmonPanelForm::ItemHasPestStages(int ItemID) const
{
    if (ActivityID == PestCounts)
        return dbUtil::GetSQLIntegerEx(
                   QStringLiteral("SELECT COUNT(*) FROM TargetsList WHERE (TargetsList.ItemType = 1) AND (ItemID = %1)")
                       .arg(ItemID),
                   0, dbUtil::CurrentDataAlias) > 0;
    return ActivityID == CropMonitoring || ActivityID == YieldEstimates;
}

// Sends the cursor on to the observer cell of the same row when it lands on a pest stage cell
// whose item has no stages, the same cells that are shaded grey.
void TCmonPanelForm::SkipPestStageColumn()
{
    if (!Selections->isEnabled() || NewRecs->IsEmpty())
        return;
    const QModelIndex current = Selections->currentIndex();
    if (!current.isValid())
        return;
    TField *field = Selections->ColumnField(current.column());
    // The cell's own row: the dataset may not have moved to it yet.
    if (!field || field->FieldName() != QLatin1String("PestStageID") ||
        ItemHasPestStages(NewRecs->ValueAt(current.row(), NewRecs->FieldByName(QStringLiteral("ProblemID"))).toInt()))
        return;
    // Where the grid has no LabrID column the loop finds nothing and the cursor stays where it is.
    for (int c = 0; c < Selections->ColumnCount(); ++c)
        if (TField *f = Selections->ColumnField(c); f && f->FieldName() == QLatin1String("LabrID")) {
            Selections->setCurrentIndex(Selections->model()->index(current.row(), c));
            return;
        }
}

// Lays out the yield estimate rows by SQL in the work table: first a copy of the latest earlier
// estimate, then an empty row for each standard item still missing. NewRecs must be closed
// meanwhile and opened afterwards to show them.
void TCmonPanelForm::PrefillYieldEstimates()
{
    const TWizardData &d = WizardData();
    // Without an area there is nothing to look up, and the standard items are not added either.
    if (!d.AreaList || d.AreaList->Count() == 0)
        return;
    // Only the first area of the list decides which earlier estimate is copied.
    const TAreaInfo &area = *d.AreaList->Items(0);
    const QString where =
        QStringLiteral(" WHERE") + Global::GetPdkYearCropWhereClause(area.PdkID, d.Year, area.CropCode, false);
    // Stays 0 when the area has no estimate for this year and crop, and the copy is then skipped.
    const double last = dbUtil::GetSQLFloat(QStringLiteral("SELECT Max(TheDate) FROM CMonVitiSpecificRecs") + where,
                                            dbUtil::CurrentDataAlias, 0);
    // The insert runs in the work database, so the table it reads from is reached by naming its
    // data file in the IN clause. The second lookup serves when the first alias has no path.
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    // Takes the rows of the latest date only, readings included. Inspection is set to NULL so that
    // the old inspection number does not carry over to the new estimate.
    if (last > 0)
        dbUtil::ExecWorkSQL(
            QStringLiteral("INSERT INTO CMonRecsWork (CropID, VarietyID,ProblemID, Reading, GrowthID, PestStageID, "
                           "MapID, LabrID, Comment, Inspection, URI) SELECT CropID, VarietyID, ProblemID, Reading, "
                           "GrowthID, PestStageID, MapID, LabrID, Comment, NULL, URI FROM CMonVitiSpecificRecs IN ") +
            dbUtil::Quote(file) + QLatin1Char(' ') + where + QStringLiteral(" AND (TheDate = ") +
            dbUtil::DateToSQL(last) + QStringLiteral(")  ORDER BY ProblemID ASC "));
    // Standard items are those with negative ids.
    std::unique_ptr<TovQuery> items = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT ItemID FROM CMonItemsMaster WHERE (ItemID < 0) ORDER BY ItemID ASC"),
        dbUtil::ooReRaise);
    for (; !items->Eof(); items->Next()) {
        const int item = items->Fields()[0]->AsInteger();
        // Keeps an item from appearing twice. If the copy brought -101 but not -102, and both are
        // standard items, only -102 is added; with no copy at all, every standard item gets an
        // empty row.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM CMonRecsWork WHERE ProblemID = %1").arg(item),
                                    0, dbUtil::CurrentWorkAlias) == 0)
            dbUtil::ExecWorkSQL(
                QStringLiteral("INSERT INTO CMonRecsWork (ProblemID, Applied) VALUES (%1, 0)").arg(item));
    }
}

// Starts a fresh entry with an emptied work table. The query is closed while SQL changes the table
// underneath it, and the prefill has to follow the DELETE or it would be wiped again.
void TCmonPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    NewRecs->Close();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + m_WorkTable);
    const bool prefill =
        ActivityID == YieldEstimates && PadWizGlobals::ViticultureOnlyDataset && !WizardData().EditMode;
    if (prefill)
        PrefillYieldEstimates();
    NewRecs->Open();
    WireFields();
    // The prefilled rows were inserted by SQL and not through NewRecs, so their number is added to
    // the entry row count here.
    if (prefill && !NewRecs->IsEmpty())
        AddEntryRowCount(NewRecs->RecordCount());
}

// Sets the activity's own title, which the message about a missing item also quotes, then lets the
// base page prepare itself before the columns are settled.
void TCmonPanelForm::PanelEntry()
{
    DialogTitle->setText(dbRecs::GetDisplayNameForActivityID(ActivityID));
    TMultiPanelForm::PanelEntry();
    if (EditorLoading())
        WireFields();
    TovQuery *q = NewRecs.get();
    // These settings take effect when ConfigureMonitoringColumns rebuilds the grid below, so they
    // have to precede it.
    q->FieldByName(QStringLiteral("Comment"))->SetVisible(true);
    q->FieldByName(QStringLiteral("Inspection"))->SetVisible(true);
    q->FieldByName(QStringLiteral("LabrID"))->SetVisible(!SedrowickEdition());
    q->FieldByName(QStringLiteral("ProblemFound"))->SetVisible(false);
    ConfigureMonitoringColumns();
}

// Posts the row still being typed, which runs the item check and can stop the save, then writes
// the rows out as records.
void TCmonPanelForm::SaveRecords()
{
    Global::PostIfEditing(NewRecs.get());
    // A refused save aborts before the DELETE, so the entered rows are still in the work table.
    if (!CmonPost::PostCmonRecsData(NewRecs.get(), ActivityID))
        throw EAbort();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + m_WorkTable);
}
