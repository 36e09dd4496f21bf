// Farms and paddocks in list controls, with an area object per item.
#include "vek/db/widgets/ListFillPaddocks.h"

#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Context.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/records/PABR.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace ListFillAreaRows;
using AreaInfo::OverheadPaddocksInUse;
using FarmFilterServices::IsFarmIncluded;

namespace {

// Decimal text without digit grouping, which lets the result go straight into SQL text and into
// the value half of a mapped combo item.
QString Num(int n)
{
    return QString::number(n);
}

// Appends the paddock code only when the global switch is on and the code is not empty: "North"
// with code "12" gives "North [12]", and without a code it stays "North".
QString PdkNameText(const TAreaInfo *area)
{
    QString name = area->Pdk;
    if (AreaInfo::ShowPdkNumbers && !area->PdkCode.isEmpty())
        name += QStringLiteral(" [") + area->PdkCode + QStringLiteral("]");
    return name;
}

// The node is attached by its constructor: below parent when there is one, otherwise at the top
// level of tree. The object is stored as a bare pointer, so deleting the node does not by itself
// free a TAreaInfo; FreeAreaInfoObjects does that.
QTreeWidgetItem *AddTreeNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, void *object, int image)
{
    auto *node = parent ? new QTreeWidgetItem(parent, QStringList{text}) : new QTreeWidgetItem(tree, QStringList{text});
    Global::SetItemObject(node, object);
    node->setData(0, ImageIndexRole, image);
    return node;
}

// Adds one area to a farm-and-paddock control; the area's ownership passes to the control (or it is freed).
class TAreaAdder {
public:
    // Finds out once which kind of control was given; the other methods then branch on whichever
    // pointer is set. An unsupported or null control leaves all six null and raises EBadParam
    // before anything is cleared or added.
    TAreaAdder(QObject *control, bool showUnCropped) : FShowUnCropped(showUnCropped)
    {
        FOutline = dynamic_cast<TMultiOutline *>(control);
        FList = qobject_cast<QListWidget *>(control);
        FMapped = qobject_cast<TwwDBComboBox *>(control);
        // A mapped combo must not also count as a plain one, because its items carry IDs as text
        // and no area objects.
        FCombo = FMapped ? nullptr : qobject_cast<QComboBox *>(control);
        FTree = qobject_cast<QTreeWidget *>(control);
        FGrid = qobject_cast<TStringGrid *>(control);
        if (!FOutline && !FList && !FMapped && !FCombo && !FTree && !FGrid)
            throw EBadParam(QString());
    }

    // True for the controls that show an area as one line of text. Callers add the un-cropped
    // suffix to the text only for these, since outlines and trees get it in Add and a grid has its
    // own column for it.
    bool IsTextList() const { return FList || FCombo || FMapped; }

    // Empties the control and prepares it for Add, so it has to run once before the first Add.
    // Apart from the list box and plain combo with freeOld, nothing here frees old area objects;
    // callers run FreeAreaInfoObjects first, or the pointers would be lost with the items.
    void Begin(bool freeOld)
    {
        QObject *control = Control();
        if (FList || FCombo)
            Global::ClearList(control, false, freeOld);
        else if (FMapped)
            Global::ClearList(control, false, false);
        else if (FOutline)
            FOutline->Clear();
        else if (auto *ov = qobject_cast<TovTreeView *>(FTree)) {
            // The selection is dropped while its nodes still exist, before clear deletes them.
            ov->UnSelectAllNodes();
            ov->clear();
        } else if (FTree)
            FTree->clear();
        // Add writes each item as shown text, TAB, paddock ID; map mode makes the combo treat the
        // two parts separately.
        if (FMapped)
            FMapped->SetMapList(true);
        if (FGrid) {
            const QString unit = AreaUnitShortName();
            // Row 0 holds the titles and row 1 stays as a blank row when no area follows. The grid
            // is only ever widened here, so extra columns set up by the caller survive.
            FGrid->SetRowCount(2);
            if (FShowUnCropped && FGrid->ColCount() < 3)
                FGrid->SetColCount(3);
            FGrid->SetCells(0, 0, QStringLiteral(" ") + Global::FarmPaddockTerms().Paddock + QStringLiteral(" (") +
                                      Global::FarmPaddockTerms().Farm + QStringLiteral(")"));
            FGrid->SetCells(1, 0, QStringLiteral(" ") + QStringLiteral("Arable Area") + QStringLiteral(" (") + unit +
                                      QStringLiteral(")"));
            if (FShowUnCropped) {
                FGrid->SetCells(2, 0, QStringLiteral(" ") + QStringLiteral("Un-Cropped") + QStringLiteral(" (") + unit +
                                          QStringLiteral(")"));
                FGrid->SetColWidths(2, FGrid->ColWidths(1));
            }
            // Row 1 outlives the resize, so its old texts and object slots are reset by hand. The
            // slots are overwritten without freeing, which relies on the areas having been freed
            // before.
            for (int col = 0; col < FGrid->ColCount(); ++col) {
                FGrid->SetCells(col, 1, QString());
                Global::SetGridObject(FGrid, col, 1, nullptr);
            }
        }
    }

    // Takes over area in every branch: most attach it to the new item, the mapped combo deletes
    // it. The caller must not touch area afterwards. For outlines and trees the rows must arrive
    // grouped by farm, since only the previous farm name is remembered: A, A, B gives two farm
    // nodes, but A, B, A would give three.
    void Add(TAreaInfo *area, const QString &text, bool overheadFarm)
    {
        if (FList) {
            Global::SetItemObject(new QListWidgetItem(text, FList), area);
        } else if (FCombo) {
            FCombo->addItem(text);
            Global::SetItemObject(FCombo, FCombo->count() - 1, area);
        } else if (FMapped) {
            // Only the ID is kept, as text after the TAB, so the area has no further owner and is
            // deleted at once.
            FMapped->AddItem(text + QLatin1Char('\t') + Num(area->PdkID));
            delete area;
        } else if (FOutline || FTree) {
            // The flag is needed beside the name: FLastFarm starts empty, so a first row with an
            // empty farm name would otherwise match it and get no farm node.
            if (!FHaveFarm || area->Farm != FLastFarm) {
                FHaveFarm = true;
                FLastFarm = area->Farm;
                // The farm node gets a copy of its first paddock's area. Sharing the pointer would
                // make FreeAreaInfoObjects free the same object twice.
                TAreaInfo *farm = AreaInfo::CloneAreaInfo(*area).release();
                if (FOutline)
                    FFarmIndex = FOutline->AddObject(0, area->Farm, farm);
                else
                    FFarmNode = AddTreeNode(FTree, nullptr, area->Farm, farm, overheadFarm ? 8 : 1);
            }
            // The farm is already the parent node, so the child shows the paddock alone and the
            // text argument is not used here.
            QString child = PdkNameText(area);
            if (FShowUnCropped)
                child += UnCroppedSuffix(area);
            if (FOutline)
                FOutline->AddChildObject(FFarmIndex, child, area);
            else
                AddTreeNode(FTree, FFarmNode, child, area, 2);
        } else if (FGrid) {
            // Counting up first puts the first area in row 1, below the titles. Begin left two
            // rows, so the first area fits and the second one, in row 2, grows the grid to three.
            ++FRow;
            if (FRow >= FGrid->RowCount())
                FGrid->SetRowCount(FRow + 1);
            Global::SetGridObject(FGrid, 0, FRow, area);
            // Our grid draws cell texts as they are (no accelerator prefixes), so an ampersand stays single.
            FGrid->SetCells(0, FRow, text);
            FGrid->SetCells(1, FRow, SysUtils::FloatToStr(area->AArea));
            if (FShowUnCropped)
                FGrid->SetCells(2, FRow, AreaText(area->UnCroppedArea));
        }
    }

    // Runs after the last Add. The mapped combo takes over its collected items in ApplyList, which
    // therefore comes before the drop-down width is fitted to them.
    void End()
    {
        if (FMapped)
            FMapped->ApplyList();
        if (FCombo || FMapped)
            Global::FitComboDropDownWidth(FCombo ? static_cast<QWidget *>(FCombo) : FMapped);
    }

private:
    // Tests the pointers in the same order as the branches of Begin and Add, with the grid as the
    // remaining case because the constructor rejects a control that matches nothing.
    QObject *Control() const
    {
        if (FOutline)
            return FOutline;
        if (FList)
            return FList;
        if (FMapped)
            return FMapped;
        if (FCombo)
            return FCombo;
        if (FTree)
            return FTree;
        return FGrid;
    }

    bool FShowUnCropped;
    TMultiOutline *FOutline = nullptr;
    QListWidget *FList = nullptr;
    TwwDBComboBox *FMapped = nullptr;
    QComboBox *FCombo = nullptr;
    QTreeWidget *FTree = nullptr;
    TStringGrid *FGrid = nullptr;
    // State of the farm grouping in Add: whether a farm node exists yet, its name, and its outline
    // index or tree node, whichever control is in use.
    bool FHaveFarm = false;
    QString FLastFarm;
    int FFarmIndex = 0;
    QTreeWidgetItem *FFarmNode = nullptr;
    // Last grid row filled; 0 is the title row, meaning no area has been added yet.
    int FRow = 0;
};

} // namespace

namespace dBLists {

// A null list is accepted and ignored.
void FreeAreaInfoObjects(TAreaList *List)
{
    if (List)
        List->ClearAndFree();
}

// Walks the items of whichever control type matches and does nothing for other types or null. Each
// freed slot is set to null so that a later call, or a clear that frees objects, does not meet a
// deleted pointer.
void FreeAreaInfoObjects(QObject *Control)
{
    if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
        // Outline items are numbered from 1, unlike the list, combo and grid indexes below.
        for (int i = 1; i <= outline->ItemCount(); ++i)
            if (FreeIfArea(outline->Items(i)->Data))
                outline->Items(i)->Data = nullptr;
    } else if (auto *list = qobject_cast<QListWidget *>(Control)) {
        for (int i = 0; i < list->count(); ++i)
            if (FreeIfArea(Global::ItemObject(list->item(i))))
                Global::SetItemObject(list->item(i), nullptr);
    } else if (auto *combo = qobject_cast<QComboBox *>(Control)) {
        for (int i = 0; i < combo->count(); ++i)
            if (FreeIfArea(Global::ItemObject(combo, i)))
                Global::SetItemObject(combo, i, nullptr);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(Control)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (FreeIfArea(Global::ItemObject(*it)))
                Global::SetItemObject(*it, nullptr);
    } else if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
        // Every column: the areas sit in column 0, which grids often keep as a fixed column.
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                if (FreeIfArea(Global::GridObject(grid, col, row)))
                    Global::SetGridObject(grid, col, row, nullptr);
    }
}

// Builds the query from the options, then filters the rows again in code for what the SQL does not
// cover: the farm filter, account codes and un-cropped area. Errors go to the error trap and do
// not reach the caller. The old area objects are freed first, so after a failed query the old
// items may remain, but without areas.
void FillFarmsAndPaddocks(QObject *Control, int Options, int ACCodeOptions, const QString &Year)
{
    // The year chooses the season of the un-cropped areas in the area binding; its least form reads the
    // areas of the paddock rows only.
    Q_UNUSED(Year);
    try {
        FreeAreaInfoObjects(Control);
        QString sql = QStringLiteral("SELECT IIF(PaddockList.FarmID = -20, 99, 1) AS ItemOrder, PaddockList.* FROM "
                                     "PaddockList ");
        if (Options & fpOverheads)
            dbUtil::InsertSQLWhere(sql, AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PaddockList")));
        else
            dbUtil::InsertSQLWhere(sql, QStringLiteral("(PaddockList.ClientID = ") + Num(AppContext::CurrentClientID) +
                                            QStringLiteral(") AND (PaddockList.FarmID <> -20)"));
        // Either bit alone restricts the list; with both set (3) or neither (0), no condition is
        // added and current and non-current paddocks are listed together.
        const int current = Options & (fpCurrentOnly | fpNonCurrentOnly);
        if (current == fpCurrentOnly)
            dbUtil::InsertSQLWhere(sql, QStringLiteral("PaddockList.IsCurrent <> 0"));
        else if (current == fpNonCurrentOnly)
            dbUtil::InsertSQLWhere(sql,
                                   QStringLiteral("(PaddockList.IsCurrent = 0) OR (PaddockList.IsCurrent IS NULL)"));
        if (!(Options & fpKeepAgistment))
            dbUtil::InsertSQLWhere(sql, QStringLiteral("PaddockList.FarmID <> -10"));
        if (Options & fpIndicatorOnly)
            dbUtil::InsertSQLWhere(sql, QStringLiteral("PaddockList.IsIndicatorPdk <> 0"));
        // Farm -20 sorts as 99 and so comes after the other farms, which sort as 1. The order by
        // farm is also what lets TAreaAdder give each farm a single node.
        sql += QStringLiteral(" ORDER BY IIF(PaddockList.FarmID = -20, 99, 1), Farm, ") + QStringLiteral("Pdk");

        // Created before the query runs, so an unsupported control fails without a trip to the
        // database.
        TAreaAdder adder(Control, Options & fpShowUnCropped);
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql);
        adder.Begin(true);
        // A query that did not open leaves the control empty but still finished properly by End.
        if (q->Active()) {
            TField *farm = q->FieldByName(QStringLiteral("Farm"));
            TField *size = q->FieldByName(QStringLiteral("Size"));
            TField *farmID = q->FieldByName(QStringLiteral("FarmID"));
            TField *acCode = q->FieldByName(QStringLiteral("ACCode"));
            q->FieldByName(QStringLiteral("Pdk"));
            for (q->First(); !q->Eof(); q->Next()) {
                const bool included = IsFarmIncluded(farm->AsString()) || (Options & fpIgnoreFarmFilter);
                bool listed;
                // Overhead paddocks must pass three further tests. With ACCodeOptions 1 a code of
                // only spaces counts as blank and is listed, while "410" is not; 2 reverses that,
                // and 0 or 3 accepts both.
                if (farmID->AsInteger() == -20) {
                    const bool blank = acCode->IsNull() || acCode->AsString().trimmed().isEmpty();
                    const bool codeOK = ACCodeOptions == 0 || ((ACCodeOptions & 1) && blank) ||
                                        ((ACCodeOptions & 2) && !blank);
                    listed = OverheadPaddocksInUse && (Options & fpOverheads) && included && codeOK;
                } else {
                    listed = included;
                }
                if (!listed)
                    continue;
                auto area = std::make_unique<TAreaInfo>();
                LoadAreaRow(*area, q.get());
                area->Size = size->AsFloat();
                area->Year = QStringLiteral("-1");
                // The small tolerance treats rounding remains as zero: 0.0000005 is skipped, 0.01
                // is kept. On continue the unique_ptr frees the skipped area.
                if ((Options & fpSkipNoUnCropped) && area->UnCroppedArea <= 0.000001)
                    continue;
                QString text = (Options & fpFarmPdkTexts) ? AreaInfo::GetAreaInfoFarmPdkText(*area)
                                                          : area->GetPdkFarmText();
                if ((Options & fpShowUnCropped) && adder.IsTextList())
                    text += UnCroppedSuffix(area.get());
                // Read before release, because the pointer is empty afterwards and Add may already
                // have deleted the area.
                const bool overhead = area->IsOverheads;
                adder.Add(area.release(), text, overhead);
            }
        }
        adder.End();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillFarmsAndPaddocks()"));
    }
}

// Lists paddocks from PdkStats alone or joined to one season's statistics, using the same adder as
// FillFarmsAndPaddocks but without un-cropped areas. The farm filter is not applied here. Errors
// end in the error trap.
void FillPdkYear(QObject *Control, const QString &Year)
{
    try {
        FreeAreaInfoObjects(Control);
        bool ok = false;
        // Text that is not a number counts as 0 and so selects every paddock, as do "0" and "1";
        // "2023" selects that season.
        int year = Year.toInt(&ok);
        if (!ok)
            year = 0;
        QString sql;
        if (year < 2) {
            sql = QStringLiteral("SELECT IIF(PdkStats.FarmID = -20, 99, 1) AS ItemOrder, Farms.Farm, PdkStats.* FROM "
                                 "Farms INNER JOIN PdkStats ON (Farms.ClientID = PdkStats.ClientID) AND (Farms.FarmID "
                                 "= PdkStats.FarmID) ORDER BY IIF(PdkStats.FarmID = -20, 99, 1), Farms.Farm, "
                                 "PdkStats.Pdk");
        } else {
            // In budget mode the same query runs on the budget table, and is then limited to the
            // current budget so that rows of other budgets do not appear.
            const bool budget = PABR::InBudgetMode();
            const QString stats = budget ? QStringLiteral("FPYStats_Budget") : QStringLiteral("FPYStats");
            // The paddock's own farm: a season row's FarmID is a copy that budget rows may lack.
            sql = QStringLiteral("SELECT IIF(PdkStats.FarmID = -20, 99, 1) AS ItemOrder, Farms.Farm, Farms.FarmID, "
                                 "PdkStats.Pdk, %1.*, PdkStats.[Size], PdkStats.AArea, PdkStats.Code, PdkStats.IsCode "
                                 "FROM (Farms INNER JOIN PdkStats ON Farms.FarmID = PdkStats.FarmID) INNER JOIN %1 ON "
                                 "%1.PdkID = PdkStats.PdkID WHERE %1.[Year] = %2 ORDER BY IIF(PdkStats.FarmID = -20, "
                                 "99, 1), Farms.Farm, PdkStats.Pdk")
                      .arg(stats, dbUtil::QuoteSQLString(Year));
            if (budget)
                dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID,
                                                                                 false, stats));
            if (OverheadPaddocksInUse)
                dbUtil::InsertSQLWhere(sql, AreaInfo::BuildFarmStatsClientWhere(0, QStringLiteral("Farms"), stats));
        }
        // The client condition is added once per path: with overheads in use, a season query
        // already got it above, and this branch serves the query for every paddock. Without
        // overheads, both queries are limited to the current client and leave out farm -20.
        if (year < 2 && OverheadPaddocksInUse)
            dbUtil::InsertSQLWhere(sql, AreaInfo::BuildFarmStatsClientWhere(0, QStringLiteral("Farms"),
                                                                                    QStringLiteral("PdkStats")));
        else if (!OverheadPaddocksInUse)
            dbUtil::InsertSQLWhere(sql, QStringLiteral("(Farms.ClientID = ") + Num(AppContext::CurrentClientID) +
                                            QStringLiteral(") AND (Farms.FarmID <> -20)"));

        auto *outline = dynamic_cast<TMultiOutline *>(Control);
        auto *tree = qobject_cast<QTreeWidget *>(Control);
        auto *list = qobject_cast<QListWidget *>(Control);
        auto *combo = qobject_cast<QComboBox *>(Control);
        // Narrower than the adder's own check: a string grid is refused here although TAreaAdder
        // could fill it.
        if (!outline && !tree && !list && !combo)
            throw EBadParam(QString());
        TAreaAdder adder(Control, false);
        // The query is not owned here, so ClearSQL has to follow on both paths; the inner catch
        // does it and passes the error on to the outer one.
        TovQuery *q = dbUtil::FetchSQL(sql);
        try {
            adder.Begin(true);
            for (q->First(); q->Active() && !q->Eof(); q->Next()) {
                auto area = std::make_unique<TAreaInfo>();
                LoadAreaRow(*area, q);
                area->Size = q->FieldByName(QStringLiteral("Size"))->AsFloat();
                // The year is stored as the caller's text, not as the parsed number.
                area->Year = Year;
                const QString text = area->GetPdkFarmText();
                const bool overheadFarm = area->IsOverheads && OverheadPaddocksInUse;
                adder.Add(area.release(), text, overheadFarm);
            }
            adder.End();
        } catch (...) {
            dbUtil::ClearSQL();
            throw;
        }
        dbUtil::ClearSQL();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillPdkYear()"));
    }
}

// Unlike the fills above, this one has no error trap: a failed query raises to the caller, after
// the combo has already been emptied.
void FillLSPaddocks(TwwDBComboBox *Combo, int PdkID, int FarmID)
{
    QString sql = QStringLiteral("SELECT * FROM LSPaddockListAll WHERE ((IsCurrent<>0) OR (PdkID = %1)) AND (FarmID <> "
                                 "-10) ")
                      .arg(PdkID);
    // For FarmID 5 the condition becomes "(FarmID = 5) OR (PdkID = -1)", the outer brackets
    // keeping the OR from loosening the conditions before it. With -1 no farm condition is added.
    if (FarmID != -1) {
        sql += QStringLiteral(" AND ((FarmID = %1)").arg(FarmID);
        if (FarmID != -10)
            sql += QStringLiteral(" OR (PdkID = -1)");
        sql += QStringLiteral(")");
    }
    sql += QStringLiteral(" ORDER BY Farm, Pdk ");
    if (!Combo)
        return;
    Combo->clear();
    Combo->setEditText(QString());
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); q->Active() && !q->Eof(); q->Next()) {
        const int pdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const QString farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        // The paddock passed as PdkID stays in the list even when the user's farm filter leaves
        // out its farm, so a record's present value can still be shown.
        if (pdkID != PdkID && !IsFarmIncluded(farm))
            continue;
        Combo->AddItem(q->FieldByName(QStringLiteral("Pdk"))->AsString() + QStringLiteral(" : ") + farm +
                       QLatin1Char('\t') + Num(pdkID));
    }
    // Map mode is not switched on here, so the combo must already have it for the TAB-separated
    // items to work.
    Combo->ApplyList();
}

} // namespace dBLists
