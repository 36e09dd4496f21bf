// Cropped areas, management groups, paddock zones and perennial plantings in list controls, each item carrying
// the TAreaInfo of its area, and the areas watered by a valve.
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Context.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CroppedAreas.h"
#include "vek/records/PABR.h"
#include "vek/base/Errors.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using namespace ListFillAreaRows;
using AreaInfo::OverheadPaddocksInUse;
using dbUtil::InsertSQLWhere;
using FarmFilterServices::IsFarmIncluded;

namespace {

QString Num(int n)
{
    return QString::number(n);
}

// Management groups with their paddocks and the groups' crops, in group, farm, paddock and season order.
QString PdkGroupsSQL()
{
    // The left joins keep a group row even when no crop season matches its paddock, year and crop
    // code together. CropID is then null, LoadAreaRow turns it into -1, and FillPdkGroups shows
    // the paddock as un-cropped. The alias CroppedArea is the column name LoadAreaRow reads.
    return QStringLiteral(
               "SELECT PdkGroups.*, PaddockList.Farm, PaddockList.FarmID, PaddockList.Pdk, PaddockList.AArea, "
               "PaddockList.SeedArea, PaddockList.SprayArea, PaddockList.IsCode, PaddockList.PdkMapID, "
               "CropStats.CropID, "
               "CropStats.VarietyID, CropStats.Area AS CroppedArea, CropStats.PerennialID, CropNames.CropName, "
               "CropVarieties.Variety FROM (((PdkGroups LEFT JOIN PaddockList ON PdkGroups.PdkID = PaddockList.PdkID) "
               "LEFT "
               "JOIN CropStats ON (PdkGroups.PdkID = CropStats.PdkID) AND (PdkGroups.[Year] = CropStats.[Year]) AND "
               "(PdkGroups.CropCode = CropStats.CropCode)) LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) "
               "LEFT "
               "JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID WHERE (PdkGroups.ClientID = %1) "
               "ORDER BY "
               "PdkGroups.GroupName, PaddockList.Farm, PaddockList.Pdk, PdkGroups.[Year]")
        .arg(AppContext::CurrentClientID);
}

// Raises the busy cursor for the life of the object.
struct TBusy {
    // Tying the pair to a scope keeps begin and end balanced on each way out of a routine,
    // including a return from inside its try block.
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

// " (<crop code> - <area> <unit>)" of a cropped row; code replaces the crop code where given.
QString CroppedSuffix(const QString &code, double area)
{
    // With metric units, code "A" and area 12.5 give " (A - 12.5 ha)"; an empty code gives " (12.5
    // ha)", without a dangling dash.
    const QString figure = AreaText(area) + QStringLiteral(" ") + AreaUnitShortName();
    if (code.isEmpty())
        return QStringLiteral(" (") + figure + QStringLiteral(")");
    return QStringLiteral(" (") + code + QStringLiteral(" - ") + figure + QStringLiteral(")");
}

QTreeWidgetItem *AddTreeNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, void *object, int image)
{
    // The constructor attaches the node to its parent, or to the tree itself when parent is null,
    // so the tree owns it from here on. The object goes into the item's slot and may be null, as
    // it is for group headings.
    auto *node = parent ? new QTreeWidgetItem(parent, QStringList{text}) : new QTreeWidgetItem(tree, QStringList{text});
    Global::SetItemObject(node, object);
    node->setData(0, ImageIndexRole, image);
    return node;
}

// Shared by the record outlines: first column the top-level text, child text from ChildColumn, an area per
// child made from the row.
void FillRecordOutline(QObject *control, const QString &sql, int childColumn, bool farmFilter)
{
    auto *outline = dynamic_cast<TMultiOutline *>(control);
    if (!outline)
        throw EBadParam(QString());
    // Every outline's areas are freed first, so that refilling never leaks them.
    dBLists::FreeAreaInfoObjects(outline);
    outline->Clear();
    TovQuery *q = dbUtil::FetchSQL(sql, dbUtil::ooReRaise);
    try {
        int top = 0;
        QString last;
        for (q->First(); !q->Eof(); q->Next()) {
            // Filtering comes before the heading is added, so a farm that is left out leaves no
            // empty heading behind. The query must select a Farm column whenever farmFilter is
            // set.
            if (farmFilter && !IsFarmIncluded(FieldText(q, "Farm")))
                continue;
            const QString first = q->Fields()[0]->AsString();
            // A zero top means that no heading exists yet, so the first row gets one even if its
            // text is empty and equals the initial value of last. Later rows are compared with the
            // previous heading only, which is why the queries sort by their first column.
            if (top == 0 || first != last) {
                top = outline->Add(0, first);
                last = first;
            }
            std::unique_ptr<TAreaInfo> area = AreaInfo::CreateAreaInfoFromDataset(q);
            outline->AddChildObject(top, q->Fields()[childColumn]->AsString(), area.release());
        }
    } catch (...) {
        // The query is not owned here, so it is cleared rather than deleted, on failure as well as
        // at the normal end. The exception then goes on to the calling routine, which reports it.
        dbUtil::ClearSQL();
        throw;
    }
    dbUtil::ClearSQL();
}

// The test records of one table joined to the paddocks and farms, by farm (mode 0) or by year (mode 1).
QString TestRecordsSQL(const QString &table, int mode)
{
    // The inner joins drop records without a matching paddock or farm, and the null tests keep
    // headings and child texts from being built on missing parts. Both SELECT forms share this
    // clause.
    const QString from =
        QStringLiteral(" FROM (%1 INNER JOIN PaddockList ON %1.PdkID = PaddockList.PdkID) INNER JOIN Farms ON "
                       "PaddockList.FarmID = Farms.FarmID WHERE (%1.ClientID = %2) AND (%1.[Year] IS NOT NULL) AND "
                       "(PaddockList.Pdk IS NOT NULL) AND (Farms.Farm IS NOT NULL)")
            .arg(table, Num(AppContext::CurrentClientID));
    // These columns are selected for the area made from each row. As they also count for DISTINCT,
    // repeated tests of one paddock, year and crop code become one line, while two crop codes in
    // the same year give two lines with the same text.
    const QString area = QStringLiteral(", PaddockList.PdkID, PaddockList.FarmID, %1.CropCode").arg(table);
    // Column 0 must stay the heading and column 1 the child text, because FillRecordOutline reads
    // them by position. For paddock North on farm Hill in 2021, mode 1 gives "North / Hill" under
    // 2021, newest year first; another mode gives "North / 2021" under Hill.
    if (mode == 1)
        return QStringLiteral("SELECT DISTINCT %1.[Year], PaddockList.Pdk & \" / \" & Farms.Farm AS LevelTwo, "
                              "Farms.Farm, PaddockList.Pdk")
                   .arg(table) +
               area + from + QStringLiteral(" ORDER BY %1.[Year] DESC, PaddockList.Pdk, Farms.Farm").arg(table);
    return QStringLiteral("SELECT DISTINCT Farms.Farm, PaddockList.Pdk & \" / \" & %1.[Year] AS LevelTwo, "
                          "PaddockList.Pdk, %1.[Year]")
               .arg(table) +
           area + from + QStringLiteral(" ORDER BY Farms.Farm, PaddockList.Pdk, %1.[Year]").arg(table);
}

void FillTestRecords(QObject *outline, const QString &table, int mode, bool farmFilter, const QString &routine)
{
    try {
        // The 1 is the position of LevelTwo in both forms of the SQL. Errors end here: they are
        // shown under the caller's routine name and not passed on.
        FillRecordOutline(outline, TestRecordsSQL(table, mode), 1, farmFilter);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), routine);
    }
}

} // namespace

namespace dBLists {

// Reads all areas first and then hands each one, with its text, to whichever target was given:
// list box, combo, outline, grid or plain list. Failures, an unsupported target included, are
// shown and not raised, so a caller cannot tell from the call that the filling stopped early.
void FillAreasEx(TAreaTarget Control, int Options, const QString &Year, const QString &CustomSQL, int AcquirerID,
                 int PdkID)
{
    TBusy busy;
    try {
        QObject *control = Control.Control;
        auto *list = qobject_cast<QListWidget *>(control);
        auto *combo = qobject_cast<QComboBox *>(control);
        auto *outline = dynamic_cast<TMultiOutline *>(control);
        auto *grid = qobject_cast<TStringGrid *>(control);
        // The old areas are freed before the items are cleared, because the items' slots are what
        // leads to them.
        if (control)
            FreeAreaInfoObjects(control);
        else if (Control.List)
            Control.List->ClearAndFree();
        if (!list && !combo && !outline && !grid && !Control.List)
            throw EBadParam(QString());

        const bool seedCompany = ListFillServices::CompanyFlag("orbanvale");
        const bool byFarm = Options & faByFarm;
        std::vector<CroppedAreas::TCroppedArea> areas = CroppedAreas::ReadCroppedAreas(
            Options, Year, CustomSQL, AcquirerID, PdkID, [](const QString &Farm) { return IsFarmIncluded(Farm); });
        if (list || combo)
            Global::ClearList(control, false, false);
        if (outline)
            outline->Clear();
        if (grid) {
            // One header row and one blank row remain when there are no areas. Cutting the grid to
            // two rows leaves the old contents of row 1 in place, so its texts and object slots
            // are emptied below; otherwise the slot could still refer to an earlier fill.
            grid->SetRowCount(2);
            const auto &terms = Global::FarmPaddockTerms();
            grid->SetCells(0, 0, QStringLiteral(" ") + QStringLiteral("%1 / %2").arg(terms.Paddock, terms.Farm));
            grid->SetCells(1, 0,
                           QStringLiteral(" ") +
                               QStringLiteral("%1 / %2").arg(QStringLiteral("Crop"), QStringLiteral("Variety")));
            if (grid->ColCount() > 2)
                grid->SetCells(2, 0, QStringLiteral(" ") + QStringLiteral("Cropped Area"));
            if (grid->ColCount() > 3)
                grid->SetCells(3, 0,
                               QStringLiteral(" ") + Year + QStringLiteral(" ") + QStringLiteral("Management Groups"));
            for (int col = 0; col < grid->ColCount(); ++col) {
                grid->SetCells(col, 1, QString());
                Global::SetGridObject(grid, col, 1, nullptr);
            }
        }

        int row = 0;
        int top = 0;
        QString lastTop;
        for (CroppedAreas::TCroppedArea &item : areas) {
            // The area belongs to this pointer until a branch below releases it to its target, so
            // an exception while the texts are being built frees it.
            std::unique_ptr<TAreaInfo> area = std::move(item.Area);
            const QStringList &groups = item.Groups;
            const int lineNo = item.LineNo;

            const bool useLine = seedCompany && (outline || grid);
            const QString code = useLine ? (lineNo > 0 ? Num(lineNo) : QString()) : area->CropCode;
            // The crop code "#" stands for a row without a crop, so the arable area is shown
            // instead of the cropped one: 40 ha gives " (40 ha)".
            QString suffix = area->CropCode == QLatin1String("#")
                                 ? QStringLiteral(" (") + AreaText(area->AArea) + QStringLiteral(" ") +
                                       AreaUnitShortName() + QStringLiteral(")")
                                 : CroppedSuffix(code, area->CropArea);
            if (area->PerennialID > 0)
                suffix += QStringLiteral(" [") + QStringLiteral("P") + QStringLiteral("]");
            // Groups A and B give "  [MGrp : A,B]". Combo items leave this text out, and a grid
            // shows the bare names in its fourth column when it has one.
            const QString groupText = groups.isEmpty()
                                          ? QString()
                                          : QStringLiteral("  [") + QStringLiteral("MGrp") + QStringLiteral(" : ") +
                                                groups.join(QLatin1Char(',')) + QStringLiteral("]");
            const QString listText = ((Options & faPdkFarmTexts) ? AreaInfo::GetAreaInfoVarietyName(*area) +
                                                                       QStringLiteral(" ") + area->GetPdkFarmText()
                                                                 : AreaInfo::GetAreaInfoCropVarietyText(*area)) +
                                     suffix;
            if (list) {
                Global::SetItemObject(new QListWidgetItem(listText + groupText, list), area.release());
            } else if (combo) {
                combo->addItem(listText);
                Global::SetItemObject(combo, combo->count() - 1, area.release());
            } else if (outline) {
                // Headings are told apart by ID and not by name, so two farms or crops with the
                // same name stay separate. Only the previous key is remembered: an ID that comes
                // back after another one gets a second heading, so the grouping depends on the
                // order of the areas.
                const QString topText = byFarm ? area->Farm : AreaInfo::GetAreaInfoCropName(*area);
                const QString topKey = byFarm ? Num(area->FarmID) : Num(area->CropID);
                if (top == 0 || topKey != lastTop) {
                    top = outline->Add(0, topText);
                    lastTop = topKey;
                }
                // Under a farm heading the child starts with the paddock, since the farm is
                // already named above it. Under a crop heading it uses the same text as the list
                // box.
                const QString child =
                    byFarm ? area->Pdk + QStringLiteral(" : ") + AreaInfo::GetAreaInfoCropVarietyText(*area) + suffix
                           : listText;
                outline->AddChildObject(top, child + groupText, area.release());
            } else if (grid) {
                // Row 0 holds the headers, so the first area goes into row 1, which already
                // exists; the grid grows from the second area on.
                ++row;
                if (row >= grid->RowCount())
                    grid->SetRowCount(row + 1);
                grid->SetCells(0, row, area->GetPdkFarmText());
                grid->SetCells(1, row, AreaInfo::GetAreaInfoCropVarietyText(*area));
                grid->SetCells(2, row, suffix.trimmed());
                if (grid->ColCount() > 3)
                    grid->SetCells(3, row, groups.join(QLatin1Char(',')));
                // The area is released last because the cells above still read it; after the
                // release the pointer is null. The row's object sits in column 0.
                Global::SetGridObject(grid, 0, row, area.release());
            } else {
                Control.List->Add(std::move(area));
            }
        }
        // Done once after the loop, when the longest text is known.
        if (combo)
            Global::FitComboDropDownWidth(combo);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillAreasEx()"));
    }
}

void FillAreas(TAreaTarget Control, int Options, const QString &Year, int AcquirerID, int PdkID)
{
    // Forces the item text that begins with the variety followed by the paddock and farm, and
    // passes an empty custom SQL.
    FillAreasEx(Control, Options | faPdkFarmTexts, Year, QString(), AcquirerID, PdkID);
}

// Fills a list box with group names only, or an outline or tree with a heading per group and its
// paddocks below, each carrying a TAreaInfo. Option bit 2 adds the un-cropped area to un-cropped
// paddocks, bit 4 leaves out those without any area, and bit 8 excludes the overhead paddocks.
// Errors are shown and not raised.
void FillPdkGroups(QObject *Control, int Options, const QString &Year, int CategoryID)
{
    try {
        auto *list = qobject_cast<QListWidget *>(Control);
        auto *outline = dynamic_cast<TMultiOutline *>(Control);
        auto *tree = qobject_cast<QTreeWidget *>(Control);
        if (!list && !outline && !tree)
            throw EBadParam(QString());
        QString sql = list ? QStringLiteral("SELECT PdkGroups.[Year], PdkGroups.GroupName FROM PdkGroups GROUP BY "
                                            "PdkGroups.[Year], PdkGroups.GroupName  ORDER BY PdkGroups.GroupName ")
                           : PdkGroupsSQL();
        // Only a positive whole number filters by year. An empty text or a word fails the
        // conversion, and all years are listed. The value is compared as quoted text, not as a
        // number.
        bool ok = false;
        const int year = Year.toInt(&ok);
        if (ok && year > 0)
            InsertSQLWhere(sql, QStringLiteral("PdkGroups.[Year] = ") + dbUtil::QuoteSQLString(Year));
        if (CategoryID > 0)
            InsertSQLWhere(sql, QStringLiteral("PdkCategoryID = ") + Num(CategoryID));
        // Leaves out paddocks that PdkStats places under farm -20, the farm ID that LoadAreaRow
        // marks as overheads.
        if (Options & 8)
            InsertSQLWhere(sql,
                           QStringLiteral("PdkGroups.PdkID NOT IN (SELECT PdkID FROM PdkStats WHERE (FarmID = -20))"));
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        if (list) {
            Global::ClearList(Control, false, false);
            for (q->First(); !q->Eof(); q->Next())
                list->addItem(FieldText(q.get(), "GroupName"));
            return;
        }
        // With an outline the tree pointer is null, and with a plain tree the cast fails, so this
        // step applies to TovTreeView alone. The selection is dropped while its nodes still exist,
        // before ClearList removes them.
        if (auto *ov = qobject_cast<TovTreeView *>(tree))
            ov->UnSelectAllNodes();
        Global::ClearList(Control, false, true);

        int top = 0;
        QTreeWidgetItem *topNode = nullptr;
        QString last;
        bool haveGroup = false;
        for (q->First(); !q->Eof(); q->Next()) {
            const QString group = FieldText(q.get(), "GroupName");
            // A separate flag marks the first row, because an empty group name would equal the
            // initial value of last and the tree would be left without a parent node for its
            // paddocks.
            if (!haveGroup || group != last) {
                haveGroup = true;
                last = group;
                if (outline)
                    top = outline->Add(0, group);
                else
                    topNode = AddTreeNode(tree, nullptr, group, nullptr, 0);
            }
            auto area = std::make_unique<TAreaInfo>();
            LoadAreaRow(*area, q.get());
            area->Year = FieldText(q.get(), "Year");
            // Replaces the code LoadAreaRow took from the Code column: these rows carry it as
            // IsCode, and it stays empty unless paddock numbers are switched on.
            area->PdkCode = AreaInfo::ShowPdkNumbers ? FieldText(q.get(), "IsCode") : QString();
            const QString farmPdk = GetFormattedDisplay_FarmAndPaddockName(q.get());
            // Both tests are needed. A group row can have a crop code while no crop season matches
            // it; its CropID is then -1, and there is no crop, variety or cropped area to show.
            const bool cropped = area->CropCode != QLatin1String("#") && area->CropID != -1;
            QString text;
            int image;
            if (cropped) {
                // For example, crop Wheat, variety Early, code A and 12.5 ha add " Wheat/Early  (A
                // - 12.5 ha)" to the farm and paddock name.
                text = farmPdk + QStringLiteral(" ") + FieldText(q.get(), "CropName") + QStringLiteral("/") +
                       FieldText(q.get(), "Variety") + QStringLiteral("  (") + area->CropCode + QStringLiteral(" - ") +
                       AreaText(area->CropArea) + QStringLiteral(" ") + AreaUnitShortName() + QStringLiteral(")");
                if (area->PerennialID > 0)
                    text += QStringLiteral(" [") + QStringLiteral("P") + QStringLiteral("]");
                image = 2;
            } else {
                // Sets the figures to match the un-cropped state whatever the row held: an arable
                // area of 40 becomes 0 cropped and 40 un-cropped. The bit 4 test and
                // UnCroppedSuffix below read the result.
                area->CropArea = 0;
                area->UnCroppedArea = area->AArea;
                // The small tolerance treats rounding remainders as zero. Skipping frees the new
                // area through its unique_ptr, but the group's heading has already been added and
                // may end up without children.
                if ((Options & 4) && area->UnCroppedArea <= 0.000001)
                    continue;
                text = farmPdk;
                if (Options & 2)
                    text += UnCroppedSuffix(area.get());
                image = 1;
            }
            if (outline)
                outline->AddChildObject(top, text, area.release());
            else
                AddTreeNode(tree, topNode, text, area.release(), image);
        }
        // Removes the headings left empty by the skipped paddocks. Both loops run backwards
        // because deleting an item shifts the ones after it; going forwards would pass over the
        // next item. Outline items are counted from 1 and tree items from 0.
        if (Options & 4) {
            if (outline) {
                for (int i = outline->ItemCount(); i >= 1; --i)
                    if (outline->Items(i)->Level() == 1 && !outline->Items(i)->HasChildren())
                        outline->Delete(i);
            } else {
                // takeTopLevelItem only detaches the node and hands it to the caller, so it has to
                // be deleted here.
                for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
                    if (tree->topLevelItem(i)->childCount() == 0)
                        delete tree->takeTopLevelItem(i);
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillPdkGroups()"));
    }
}

void FillPdkZones(QObject *Outline, int FarmID, const QString &LayerName)
{
    try {
        // Grouping by all the other columns and taking the lowest ObjectID gives one row per zone
        // even when several map objects belong to it. Sorting by Pdk first keeps a paddock's zones
        // together, as the heading logic below needs.
        const QString sql =
            QStringLiteral(
                "SELECT ClientID, Farm, FarmID, Pdk, PdkID, PdkZoneName, LayerName, Area, MapID, PdkZoneID, "
                "Min(ObjectID) AS ObjectID, AArea, UserArea, SeedArea FROM PaddockZones WHERE (ClientID = %1) "
                "AND (FarmID = %2) AND (LayerName = %3) AND (MapID IS NOT NULL) AND (Area IS NOT NULL) GROUP "
                "BY ClientID, Farm, FarmID, Pdk, PdkID, PdkZoneName, LayerName, Area, MapID, PdkZoneID, "
                "AArea, UserArea, SeedArea ORDER BY Pdk, PdkZoneName")
                .arg(Num(AppContext::CurrentClientID), Num(FarmID), dbUtil::QuoteSQLString(LayerName));
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        // The field object reads the current row, so it is looked up once and used throughout the
        // loop.
        TField *pdk = q->FindField(QStringLiteral("Pdk"));
        if (!pdk)
            throw Exception(QStringLiteral("Grouping Field \"Pdk\" not found!?"));
        auto *outline = dynamic_cast<TMultiOutline *>(Outline);
        if (!outline)
            throw EBadParam(QString());
        Global::ClearList(Outline, false, true);
        int top = 0;
        QString last;
        for (q->First(); !q->Eof(); q->Next()) {
            if (top == 0 || pdk->AsString() != last) {
                last = pdk->AsString();
                top = outline->Add(0, last);
            }
            auto area = std::make_unique<TAreaInfo>();
            LoadAreaRow(*area, q.get());
            // Size becomes the area of the zone itself, replacing what LoadAreaRow set. The item
            // text shows it with three fixed decimals, unlike AreaText: 3.25 appears as "3.250".
            area->Size = FieldFloat(q.get(), "Area", 0);
            area->CropID = -1;
            area->VarietyID = -1;
            // MapObjectID takes the MapID column here, not the ObjectID that the query also
            // selects.
            area->MapObjectID = FieldInt(q.get(), "MapID", -999);
            const QString text = FieldText(q.get(), "PdkZoneName") + QStringLiteral(" [") +
                                 SysUtils::Format(QStringLiteral("%.3f"), area->Size) + QStringLiteral(" ") +
                                 AreaUnitShortName() + QStringLiteral("]");
            outline->AddChildObject(top, text, area.release());
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillPdkZones()"));
    }
}

// Fills a combo with the perennial plantings of a year and, with option bit 8, returns the index
// of the item matching the Sel... arguments, or -1 if there is none. An empty year returns at once
// and leaves the control as it was. Bit 16 limits the rows to the user's filter areas, and a PdkID
// of 0 or less means every paddock.
int FillPerennials(QObject *Control, int PdkID, const QString &Year, int Options, int SelPdkID, const QString &SelYear,
                   const QString &SelCropCode)
{
    if (Year.isEmpty())
        return -1;
    int result = -1;
    try {
        // Both casts look at the same control: combo is needed for either kind, while mapped is
        // set only for a TwwDBComboBox and opens the mapped-list path.
        auto *mapped = qobject_cast<TwwDBComboBox *>(Control);
        auto *combo = qobject_cast<QComboBox *>(Control);
        QString sql = dBLists::ListQuerySQL((Options & 0x10) ? QStringLiteral("qryFillPerennialsWithFilterAreas")
                                                             : QStringLiteral("qryFillPerennials"));
        if (Options & 0x10) {
            // Falls back to the session's user when no positive user ID is set, so that the filter
            // rows can still be matched to someone.
            int user = AppContext::UserID();
            if (user <= 0)
                user = AppContext::SessionUserID();
            InsertSQLWhere(sql, QStringLiteral("(Filter_Areas.[UserID] = %1) AND (Filter_Areas.[ClientID] = %2)")
                                    .arg(Num(user), Num(AppContext::CurrentClientID)));
        }
        InsertSQLWhere(sql, QStringLiteral("CropStatsBrowse.[Year] = ") + dbUtil::QuoteSQLString(Year));
        if (PdkID > 0)
            InsertSQLWhere(sql, QStringLiteral("CropStatsBrowse.[PdkID] = ") + Num(PdkID));
        // The order matters: the year and paddock conditions above name CropStatsBrowse and must
        // already be in the SQL when the table name is replaced. The budget condition is built
        // with the new name and so is added afterwards.
        if (PABR::InBudgetMode()) {
            // The budget's crop seasons have a browse view of their own.
            dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStatsBrowse"),
                                          QStringLiteral("CropStats_BudgetBrowse"));
            InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false,
                                                         QStringLiteral("CropStats_BudgetBrowse")));
        }
        if (!combo)
            return -1;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        // With bit 1 each item carries a TAreaInfo, otherwise only the perennial's ID. A mapped
        // list is text with an ID and has no place for an object, so mapping is switched off
        // before the areas are stored.
        const bool keepAreas = Options & 1;
        if (keepAreas) {
            FreeAreaInfoObjects(combo);
            if (mapped)
                mapped->SetMapList(false);
        }
        Global::ClearList(Control, false, false);
        for (q->First(); !q->Eof(); q->Next()) {
            auto area = std::make_unique<TAreaInfo>();
            LoadAreaRow(*area, q.get());
            area->PdkCode = AreaInfo::ShowPdkNumbers ? FieldText(q.get(), "IsCode") : QString();
            // Without bits 2 and 4, paddock North with variety Early, code A and 12.5 ha reads
            // "North : Early (A - 12.5 ha)". Bit 2 puts the paddock and farm text in front, and
            // bit 4 adds the crop before the variety.
            QString text = (Options & 2) ? area->GetPdkFarmText() : area->Pdk + QStringLiteral(" :");
            text += QStringLiteral(" ") +
                    ((Options & 4) ? FieldText(q.get(), "Crop") + QStringLiteral(" ") + FieldText(q.get(), "Variety")
                                   : FieldText(q.get(), "Variety"));
            text += CroppedSuffix(area->CropCode, area->CropArea);
            // The item is not added yet, so the current count is the index it will get. The test
            // on result keeps the first match, and the comparison stands before the release
            // because it reads the area. Year and crop code are compared without regard to case.
            if ((Options & 8) && result < 0 && area->PdkID == SelPdkID &&
                area->Year.compare(SelYear, Qt::CaseInsensitive) == 0 &&
                area->CropCode.compare(SelCropCode, Qt::CaseInsensitive) == 0)
                result = combo->count();
            if (keepAreas) {
                combo->addItem(text);
                Global::SetItemObject(combo, combo->count() - 1, area.release());
            } else if (mapped && mapped->MapList()) {
                // Mapped items are collected as text, tab and ID, and take effect with ApplyList
                // after the loop. The area was needed only for the text here and is freed at the
                // end of each pass.
                mapped->AddItem(text + QLatin1Char('\t') + Num(area->PerennialID));
            } else {
                combo->addItem(text);
                Global::SetItemObject(combo, combo->count() - 1, Global::IDSlot(area->PerennialID));
            }
        }
        if (mapped && mapped->MapList())
            mapped->ApplyList();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillPerennials()"));
    }
    return (Options & 8) ? result : -1;
}

void FillMOLLeafRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    // The table name goes straight into the SQL, so a table passed to FillTestRecords must have
    // the columns ClientID, PdkID, Year and CropCode.
    FillTestRecords(Outline, QStringLiteral("LeafRecs"), Mode, FarmFilter, QStringLiteral("Lists.FillMOLLeafRecs()"));
}

void FillMOLSapRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    FillTestRecords(Outline, QStringLiteral("SapRecs"), Mode, FarmFilter, QStringLiteral("Lists.FillMOLSapRecs()"));
}

void FillMOLNutrientRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    FillTestRecords(Outline, QStringLiteral("NutrientRecs"), Mode, FarmFilter,
                    QStringLiteral("Lists.FillMOLNutrientRecs()"));
}

void FillMOLSoilRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    FillTestRecords(Outline, QStringLiteral("SoilRecs"), Mode, FarmFilter, QStringLiteral("Lists.FillMOLSoilRecs()"));
}

void FillMOLSaltRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    FillTestRecords(Outline, QStringLiteral("SaltRecs"), Mode, FarmFilter, QStringLiteral("Fill Salt Records List"));
}

void FillMOLVirusRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    FillTestRecords(Outline, QStringLiteral("VirusRecs"), Mode, FarmFilter,
                    QStringLiteral("TfrmVirusRecs.RefreshMOL.FillMOLVirusRecs()"));
}

void FillMOLBudRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    FillTestRecords(Outline, QStringLiteral("BudRecs"), Mode, FarmFilter, QStringLiteral("Fill Bud Records List"));
}

void FillMOLCottonRecs(QObject *Outline, int Mode, bool FarmFilter)
{
    try {
        // The rows are crop seasons rather than harvest records. EXISTS keeps a season that has at
        // least one harvest record for its paddock, year and crop code, without repeating it for
        // each record. The left join keeps seasons that have no variety.
        const QString from =
            QStringLiteral(
                " FROM (((CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) INNER JOIN Farms ON "
                "PaddockList.FarmID = Farms.FarmID) INNER JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT "
                "JOIN "
                "CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID WHERE (CropStats.ClientID = %1) AND "
                "(CropNames.CropType LIKE \"Cotton\") AND EXISTS (SELECT HarvRecs.PdkID FROM HarvRecs WHERE "
                "(HarvRecs.PdkID "
                "= CropStats.PdkID) AND (HarvRecs.[Year] = CropStats.[Year]) AND (HarvRecs.CropCode = "
                "CropStats.CropCode))")
                .arg(AppContext::CurrentClientID);
        const QString area = QStringLiteral(", PaddockList.Pdk, PaddockList.PdkID, PaddockList.FarmID, "
                                            "CropStats.CropCode, CropStats.CropID, CropStats.VarietyID");
        // Follows the same layout as the test records: heading in column 0, child text in column
        // 1, and Farm among the columns because the farm filter reads it. Mode 1 lists by year,
        // newest first; any other mode lists by farm.
        const QString sql =
            Mode == 1
                ? QStringLiteral("SELECT DISTINCT CropStats.[Year], PaddockList.Pdk & \" / \" & Farms.Farm & \" / \" "
                                 "& CropVarieties.Variety AS LevelTwo, Farms.Farm") +
                      area + from + QStringLiteral(" ORDER BY CropStats.[Year] DESC, PaddockList.Pdk, Farms.Farm")
                : QStringLiteral("SELECT DISTINCT Farms.Farm, PaddockList.Pdk & \" / \" & CropStats.[Year] & \" / "
                                 "\" & CropVarieties.Variety AS LevelTwo, CropStats.[Year]") +
                      area + from + QStringLiteral(" ORDER BY Farms.Farm, PaddockList.Pdk, CropStats.[Year]");
        FillRecordOutline(Outline, sql, 1, FarmFilter);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillMOLCottonRecs()"));
    }
}

void FillMOLWaterRecs(QObject *Outline, int Mode)
{
    try {
        const QString from = QStringLiteral(" FROM WaterRecs INNER JOIN PumpList ON WaterRecs.PumpID = PumpList.PumpID "
                                            "WHERE (WaterRecs.ClientID = %1) AND (WaterRecs.TheDate IS NOT NULL)")
                                 .arg(AppContext::CurrentClientID);
        // Listing by year is mode 3 here, not 1; any other mode lists by pump. PumpID is selected
        // under the name VarietyID because each row is turned into a TAreaInfo, so that column
        // must not be taken for a crop variety in this outline.
        const QString sql =
            Mode == 3
                ? QStringLiteral("SELECT DISTINCT Year(WaterRecs.TheDate) AS [Year], PumpList.Pump, PumpList.PumpID "
                                 "AS VarietyID") +
                      from + QStringLiteral(" ORDER BY Year(WaterRecs.TheDate) DESC, PumpList.Pump")
                : QStringLiteral("SELECT DISTINCT PumpList.Pump, Year(WaterRecs.TheDate) AS [Year], PumpList.PumpID "
                                 "AS VarietyID") +
                      from + QStringLiteral(" ORDER BY PumpList.Pump, Year(WaterRecs.TheDate) DESC");
        // Water records are joined to pumps and have no Farm column, so the farm filter must stay
        // off; with it on, each row would be tested with an empty farm name.
        FillRecordOutline(Outline, sql, 1, false);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.FillMOLWaterRecs()"));
    }
}

// The caller owns the returned list. No matching rows give an empty list, while a failure is shown
// and gives null, so the result must be checked before use. A ClientID or ValveID of 0 or less
// leaves out that condition.
std::unique_ptr<TAreaList> GetValvePdksAsAreaList(int ClientID, int ValveID)
{
    TBusy busy;
    try {
        QString sql = dBLists::ListQuerySQL(QStringLiteral("ValvePdksAreas"));
        if (ClientID > 0)
            InsertSQLWhere(sql, QStringLiteral("Valves.ClientID = ") + Num(ClientID));
        if (ValveID > 0)
            InsertSQLWhere(sql, QStringLiteral("Valves.ValveID = ") + Num(ValveID));
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        auto areas = std::make_unique<TAreaList>();
        for (q->First(); !q->Eof(); q->Next()) {
            auto area = std::make_unique<TAreaInfo>();
            LoadAreaRow(*area, q.get());
            // A valve area without a map reference gets -999, so readers of the list can tell it
            // from one that has a map ID.
            area->MapObjectID = FieldInt(q.get(), "MapID", -999);
            areas->Add(std::move(area));
        }
        return areas;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.GetValvePdksAsAreaList()"));
        return nullptr;
    }
}

} // namespace dBLists
