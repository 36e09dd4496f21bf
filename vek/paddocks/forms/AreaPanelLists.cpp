// The area page's source lists: which tabs a job shows, how each list is filled and marked, picking with mouse
// and keys, and the display options kept per user.
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/db/NameLookups.h"
#include "vek/paddocks/forms/AreaPanelPrivate.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/Terminology.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadOperations.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace AreaPanelPrivate;

namespace {

// Mouse releases on an outline: its click.
class TClickFilter : public QObject {
public:
    // The watched outline is passed as Parent, so Qt's object tree deletes the filter together
    // with the outline whose pointer Click captures.
    TClickFilter(QObject *Parent, std::function<void()> Click) : QObject(Parent), FClick(std::move(Click)) {}

protected:
    // One instance sits on an outline's viewport and another on the outline itself, because in a
    // Qt scroll area mouse events go to the viewport while key events go to the widget with the
    // focus.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Qt runs a filter before the target handles the event, so FClick works on the marks as
        // they stand before the outline sees this release. Other buttons and keys fall through
        // without a pick.
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton)
            FClick();
        else if (Event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space)
            FClick();
        // The base version returns false, so the filter only observes: returning true here would
        // swallow the event and the outline would never see its own release.
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FClick;
};

// A widget that isn't a page of Tabs gives index -1, which Qt reports as not visible, so the
// answer is then simply false.
bool TabShown(QTabWidget *Tabs, QWidget *Tab)
{
    return Tabs->isTabVisible(Tabs->indexOf(Tab));
}

// The page stays inside the tab widget while hidden, so its index, its controls and the list
// filled into it survive until it is shown again.
void ShowTab(QTabWidget *Tabs, QWidget *Tab, bool Show)
{
    Tabs->setTabVisible(Tabs->indexOf(Tab), Show);
}

// Each step of the tab refresh reports its own failure and lets the next run.
void Step(const QString &Part, const std::function<void()> &Body)
{
    // Neither handler rethrows. An EAbort ends the step without a message, and any other exception
    // is reported under the step's name. A Step nested in another one therefore can't stop the
    // outer one either, which lets the crop list fill after the paddock list has failed.
    try {
        Body();
    } catch (const EAbort &) {
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("AreaPanel.Refresh_VisibleTabsAndControls() - ") + Part);
    }
}

// Runs a query on the client database and hands over each row.
void ReadRows(const QString &SQL, const std::function<void(TDataSet *)> &Row)
{
    // Row receives a pointer to the live query, good only until the callback returns. Callers read
    // the fields by position, so the column order in a SELECT and the indexes in its callback have
    // to change together.
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(SQL);
    q.Open();
    for (; !q.Eof(); q.Next())
        Row(&q);
    q.Close();
}

// The area of an item; the first-level items (farms, crops, groups, paddocks) stand for no area of their own.
TAreaInfo *NodeArea(TOutlineNode *Node)
{
    // The level test matters because Data of a heading must not be read as an area. Valve outlines
    // keep an ID in Data instead of an area, so callers that walk moValves deal with it before
    // coming here.
    return Node && Node->Level() == 2 ? ListFillAreaRows::AreaOf(Node->Data) : nullptr;
}

// What the list rows leave out: the paddock's maximum workable and irrigated areas and weather station, and a
// planting's growth stage.
void LoadPaddockFigures(const QList<TAreaInfo *> &Areas)
{
    // Both queries below read a whole client, not a single paddock, so an empty list is turned
    // away before they run.
    if (Areas.isEmpty())
        return;
    struct TFigures {
        double SeedArea, IrrigatedArea;
        int GaugeID;
    };
    // Keyed by PdkID and loaded once, so a long list costs one query instead of one per item.
    // Should a paddock occur twice in the table, the row read last wins, as QHash::insert
    // replaces.
    QHash<int, TFigures> figures;
    ReadRows(QStringLiteral("SELECT PdkID, SeedArea, IrrigatedArea, GaugeId FROM PdkStats WHERE ClientID = %1")
                 .arg(MultiClient::CurrentClientID),
             [&](TDataSet *q) {
                 figures.insert(q->Fields()[0]->AsInteger(),
                                {q->Fields()[1]->AsFloat(), q->Fields()[2]->AsFloat(), q->Fields()[3]->AsInteger()});
             });
    QHash<int, QPair<int, TDateTime>> stages;
    // The growth stages are read only when at least one item belongs to a perennial planting;
    // otherwise the table stays empty and the second lookup below finds nothing.
    if (std::any_of(Areas.begin(), Areas.end(), [](const TAreaInfo *a) { return a->PerennialID > 0; }))
        ReadRows(QStringLiteral("SELECT AutoRecID, GrowthID, GrowthIDLastUpdated FROM PerennialCrops WHERE ClientID = %1")
                     .arg(MultiClient::CurrentClientID),
                 [&](TDataSet *q) {
                     // A missing update date is stored as 0, so GrowthIDLastUpdated gets a defined
                     // value even when the planting's stage was never dated.
                     stages.insert(q->Fields()[0]->AsInteger(),
                                   {q->Fields()[1]->AsInteger(), q->Fields()[2]->IsNull() ? 0 : q->Fields()[2]->AsDateTime()});
                 });
    for (TAreaInfo *a : Areas) {
        if (const auto it = figures.constFind(a->PdkID); it != figures.constEnd()) {
            // The paddock's figures only fill gaps. A row that came with a SeedArea of 12.5 keeps
            // it, while one with 0 takes the value from PdkStats; the irrigated area follows the
            // same rule, and the gauge counts as missing below 1.
            if (a->SeedArea <= 0)
                a->SeedArea = it->SeedArea;
            if (a->IrrigatedArea <= 0)
                a->IrrigatedArea = it->IrrigatedArea;
            if (a->GaugeID < 1)
                a->GaugeID = it->GaugeID;
        }
        // Unlike the paddock figures, the growth stage replaces whatever the item held, because
        // the planting's record is the source for it. Items without a planting (PerennialID of 0
        // or less) are left alone.
        if (const auto it = stages.constFind(a->PerennialID); a->PerennialID > 0 && it != stages.constEnd()) {
            a->GrowthID = it->first;
            a->GrowthIDLastUpdated = it->second;
        }
    }
}

} // namespace

namespace AreaPanelPrivate {

// Wraps a complete event handler, where Step wraps one part of a refresh. Nothing thrown by Body
// gets past it into Qt's event loop, and EAbort serves as the quiet way to give up a handler.
void Guard(const QString &Routine, const std::function<void()> &Body)
{
    try {
        Body();
    } catch (const EAbort &) {
    } catch (...) {
        // The cursor is put back before the error is shown, so the message doesn't come up under a
        // busy cursor left by the failed work.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.") + Routine + QStringLiteral("()"));
    }
}

} // namespace AreaPanelPrivate

// Pages are created in the order the tabs appear. The handlers are attached at the end, once the
// lists, boxes and buttons they capture exist. Which tabs and which of a tab's two list controls
// are visible is decided later by the refresh methods.
void TAreaPanelForm::BuildSourceTabs()
{
    // addTab takes ownership of the page, and the controls made below have the page as parent, so
    // the whole tree goes away with pgSourceAreas.
    auto page = [&](const QString &name, const QString &caption) {
        auto *w = new QWidget;
        w->setObjectName(name);
        pgSourceAreas->addTab(w, caption);
        return w;
    };
    auto check = [](const QString &name, const QString &caption, QWidget *parent) {
        auto *box = new QCheckBox(caption, parent);
        box->setObjectName(name);
        return box;
    };
    auto outline = [](const QString &name, QWidget *parent) {
        auto *o = new TMultiOutline(parent);
        o->setObjectName(name);
        return o;
    };
    // Row 0 is the fixed heading, so data starts at row 1 throughout this code. The grid starts
    // with two rows, and a list without entries is recognised by the empty object slot of row 1
    // and not by the row count.
    auto grid = [](const QString &name, QWidget *parent) {
        auto *g = new TAreaStringGrid(parent);
        g->setObjectName(name);
        g->SetColCount(1);
        g->SetRowCount(2);
        g->SetFixedRows(1);
        g->SetColWidths(0, 420);
        return g;
    };

    tbsCroppedAreas = page(QStringLiteral("tbsCroppedAreas"), QStringLiteral("Crops"));
    {
        auto *l = new QVBoxLayout(tbsCroppedAreas);
        auto *options = new QHBoxLayout;
        cbxCroppedAreasDisplayAsList =
            check(QStringLiteral("cbxCroppedAreasDisplayAsList"), QStringLiteral("Display as a list"), tbsCroppedAreas);
        cbxCroppedAreasCollapseExpandOutline = check(QStringLiteral("cbxCroppedAreasCollapseExpandOutline"),
                                                     QStringLiteral("Display Collapsed"), tbsCroppedAreas);
        rbCroppedAreasSortByCrop = new QRadioButton(QStringLiteral("Crop/Paddock"), tbsCroppedAreas);
        rbCroppedAreasSortByCrop->setObjectName(QStringLiteral("rbCroppedAreasSortByCrop"));
        // Auto-exclusion is turned off because Qt refuses to uncheck the checked button of an
        // exclusive pair through setChecked(false). LoadDisplayOptions and OptionClicked set both
        // buttons explicitly instead, and are what keeps exactly one of them checked.
        rbCroppedAreasSortByCrop->setAutoExclusive(false);
        rbCroppedAreasSortByPdk = new QRadioButton(QStringLiteral("Paddock/Crop"), tbsCroppedAreas);
        rbCroppedAreasSortByPdk->setObjectName(QStringLiteral("rbCroppedAreasSortByPdk"));
        rbCroppedAreasSortByPdk->setAutoExclusive(false);
        cbHideFullPaddocksList =
            check(QStringLiteral("cbHideFullPaddocksList"), QStringLiteral("Hide Paddock List"), tbsCroppedAreas);
        for (QWidget *w : std::initializer_list<QWidget *>{cbxCroppedAreasDisplayAsList,
                                                           cbxCroppedAreasCollapseExpandOutline,
                                                           rbCroppedAreasSortByCrop, rbCroppedAreasSortByPdk,
                                                           cbHideFullPaddocksList})
            options->addWidget(w);
        options->addStretch(1);
        l->addLayout(options);
        // The outline and the grid share the page's space; "Display as a list" chooses between
        // them and the refresh method hides the other. The other tabs that have both controls work
        // the same way.
        moCroppedAreas = outline(QStringLiteral("moCroppedAreas"), tbsCroppedAreas);
        grdCroppedAreas = grid(QStringLiteral("grdCroppedAreas"), tbsCroppedAreas);
        l->addWidget(moCroppedAreas, 1);
        l->addWidget(grdCroppedAreas, 1);
    }
    tbsUnCroppedAreas = page(QStringLiteral("tbsUnCroppedAreas"), QStringLiteral("Paddock"));
    {
        auto *l = new QVBoxLayout(tbsUnCroppedAreas);
        auto *options = new QHBoxLayout;
        btnUnCroppedAreasNewPdk = new QPushButton(QStringLiteral("Add New Paddock..."), tbsUnCroppedAreas);
        btnUnCroppedAreasNewPdk->setObjectName(QStringLiteral("btnUnCroppedAreasNewPdk"));
        cbxUnCroppedAreasDisplayAsList = check(QStringLiteral("cbxUnCroppedAreasDisplayAsList"),
                                               QStringLiteral("Display as a list"), tbsUnCroppedAreas);
        cbxUnCroppedAreasDisplayIndicatorPaddocksOnly =
            check(QStringLiteral("cbxUnCroppedAreasDisplayIndicatorPaddocksOnly"),
                  QStringLiteral("Display only indicator paddocks"), tbsUnCroppedAreas);
        cbxUnCroppedAreasCollapseExpandOutline = check(QStringLiteral("cbxUnCroppedAreasCollapseExpandOutline"),
                                                       QStringLiteral("Display Collapsed"), tbsUnCroppedAreas);
        for (QWidget *w : std::initializer_list<QWidget *>{btnUnCroppedAreasNewPdk, cbxUnCroppedAreasDisplayAsList,
                                                           cbxUnCroppedAreasDisplayIndicatorPaddocksOnly,
                                                           cbxUnCroppedAreasCollapseExpandOutline})
            options->addWidget(w);
        options->addStretch(1);
        l->addLayout(options);
        lblUnCroppedNotice = new QLabel(tbsUnCroppedAreas);
        lblUnCroppedNotice->setObjectName(QStringLiteral("lblUnCroppedNotice"));
        lblUnCroppedNotice->setVisible(false);
        l->addWidget(lblUnCroppedNotice);
        moUnCroppedAreas = outline(QStringLiteral("moUnCroppedAreas"), tbsUnCroppedAreas);
        grdUnCroppedAreas = grid(QStringLiteral("grdUnCroppedAreas"), tbsUnCroppedAreas);
        l->addWidget(moUnCroppedAreas, 1);
        l->addWidget(grdUnCroppedAreas, 1);
    }
    tbsPaddocks = page(QStringLiteral("tbsPaddocks"), QStringLiteral("Paddocks"));
    {
        auto *l = new QVBoxLayout(tbsPaddocks);
        auto *options = new QHBoxLayout;
        btnPaddocksNewPdk = new QPushButton(QStringLiteral("Add New Paddock..."), tbsPaddocks);
        btnPaddocksNewPdk->setObjectName(QStringLiteral("btnPaddocksNewPdk"));
        cbxPaddocksDisplayAsList =
            check(QStringLiteral("cbxPaddocksDisplayAsList"), QStringLiteral("Display as a list"), tbsPaddocks);
        cbxPaddocksDisplayIndicatorPaddocksOnly = check(QStringLiteral("cbxPaddocksDisplayIndicatorPaddocksOnly"),
                                                        QStringLiteral("Display only indicator paddocks"), tbsPaddocks);
        cbxPaddocksCollapseExpandOutline =
            check(QStringLiteral("cbxPaddocksCollapseExpandOutline"), QStringLiteral("Display Collapsed"), tbsPaddocks);
        for (QWidget *w : std::initializer_list<QWidget *>{btnPaddocksNewPdk, cbxPaddocksDisplayAsList,
                                                           cbxPaddocksDisplayIndicatorPaddocksOnly,
                                                           cbxPaddocksCollapseExpandOutline})
            options->addWidget(w);
        options->addStretch(1);
        l->addLayout(options);
        pnlPaddocksListInfo = new QLabel(
            QStringLiteral("Please Note : Only select from this list when you do not want the activity allocated to "
                           "a crop.\n\nYou may hide this list via selecting the \"Hide Paddock List\" option on the "
                           "Un-Cropped Areas tab."),
            tbsPaddocks);
        pnlPaddocksListInfo->setObjectName(QStringLiteral("pnlPaddocksListInfo"));
        pnlPaddocksListInfo->setWordWrap(true);
        l->addWidget(pnlPaddocksListInfo);
        moPaddocks = outline(QStringLiteral("moPaddocks"), tbsPaddocks);
        grdPaddocks = grid(QStringLiteral("grdPaddocks"), tbsPaddocks);
        l->addWidget(moPaddocks, 1);
        l->addWidget(grdPaddocks, 1);
    }
    tbsMgmntGroups = page(QStringLiteral("tbsMgmntGroups"), QStringLiteral("Management Groups"));
    {
        auto *l = new QVBoxLayout(tbsMgmntGroups);
        moMgmntGroups = outline(QStringLiteral("moMgmntGroups"), tbsMgmntGroups);
        l->addWidget(moMgmntGroups, 1);
    }
    ZonesPage = page(QStringLiteral("ZonesPage"), QStringLiteral("Management Zones "));
    {
        auto *l = new QVBoxLayout(ZonesPage);
        auto *options = new QHBoxLayout;
        cbFarms = new QComboBox(ZonesPage);
        cbFarms->setObjectName(QStringLiteral("cbFarms"));
        cbLayers = new QComboBox(ZonesPage);
        cbLayers->setObjectName(QStringLiteral("cbLayers"));
        options->addWidget(new QLabel(QStringLiteral("Filter by Farm: "), ZonesPage));
        options->addWidget(cbFarms, 1);
        options->addWidget(new QLabel(QStringLiteral("Filter by Zone Layer: "), ZonesPage));
        options->addWidget(cbLayers, 1);
        l->addLayout(options);
        moZones = outline(QStringLiteral("moZones"), ZonesPage);
        l->addWidget(moZones, 1);
    }
    tbsValves = page(QStringLiteral("tbsValves"), QStringLiteral("Valves"));
    {
        auto *l = new QVBoxLayout(tbsValves);
        cbxUseValvesList = check(QStringLiteral("cbxUseValvesList"), QStringLiteral("Display as a list"), tbsValves);
        l->addWidget(cbxUseValvesList);
        moValves = outline(QStringLiteral("moValves"), tbsValves);
        grdValves = grid(QStringLiteral("grdValves"), tbsValves);
        l->addWidget(moValves, 1);
        l->addWidget(grdValves, 1);
    }

    // Picking.
    for (TAreaStringGrid *g : {grdCroppedAreas, grdUnCroppedAreas, grdPaddocks, grdValves}) {
        // The column is ignored, as a row is picked as a whole. The button is passed on because a
        // right click asks for the area while other buttons take the row as it is.
        g->OnMouseDown = [this, g](int, int row, Qt::MouseButton button) {
            Guard(QStringLiteral("SourceGridMouseDown"), [&] { PickFromGrid(g, row, button); });
        };
        // The key travels by reference, so GridKeyPress can blank it and keep the grid from acting
        // on it as well.
        g->OnKeyPress = [this, g](QChar &key) { Guard(QStringLiteral("SourceGridKeyPress"), [&] { GridKeyPress(g, key); }); };
        g->OnDrawCell = [this, g](int c, int r, QPainter &p, const QRect &rect, TGridDrawState s) {
            DrawSourceCell(g, c, r, p, rect, s);
        };
    }
    for (TMultiOutline *o : {moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups, moZones, moValves}) {
        // OnSelect can also follow mark changes made by code. OutlineSelect therefore checks
        // SuppressOutlineSelect and FRefreshingMarks, and code that changes marks has to raise one
        // of them first.
        o->OnSelect = [this, o] { Guard(QStringLiteral("OutlineSelect"), [&] { OutlineSelect(o); }); };
        // A click is handled separately from a change of marks: OutlineSelect compares marks with
        // the selection, while OutlineClick does the picking for outlines that allow a single
        // choice.
        o->viewport()->installEventFilter(
            new TClickFilter(o, [this, o] { Guard(QStringLiteral("OutlineClick"), [&] { OutlineClick(o); }); }));
        o->installEventFilter(
            new TClickFilter(o, [this, o] { Guard(QStringLiteral("OutlineClick"), [&] { OutlineClick(o); }); }));
    }

    // Options.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             cbxCroppedAreasDisplayAsList, cbxCroppedAreasCollapseExpandOutline, cbxUnCroppedAreasDisplayAsList,
             cbxUnCroppedAreasCollapseExpandOutline, cbxUnCroppedAreasDisplayIndicatorPaddocksOnly,
             cbxPaddocksDisplayAsList, cbxPaddocksCollapseExpandOutline, cbxPaddocksDisplayIndicatorPaddocksOnly,
             cbxUseValvesList, rbCroppedAreasSortByCrop, rbCroppedAreasSortByPdk, cbHideFullPaddocksList})
        connect(b, &QAbstractButton::clicked, this, [this, b] { Guard(QStringLiteral("OptionClick"), [&] { OptionClicked(b); }); });
    for (QPushButton *b : {btnUnCroppedAreasNewPdk, btnPaddocksNewPdk})
        connect(b, &QPushButton::clicked, this, [this] {
            Guard(QStringLiteral("btnNewPdkClick"), [&] {
                PaddockServices::ShowFarmsAndPaddocksList(-1);
                // A paddock added in the dialog may belong in either list, so both are refilled;
                // each call returns at once if its own tab is hidden.
                Refresh_UnCroppedAreas();
                Refresh_Paddocks();
            });
        });
    // The layers on offer depend on the farm, so they are refilled before the zones are read.
    // FillLayers blocks the signals of cbLayers, which keeps the zones from being filled twice for
    // one change of farm.
    connect(cbFarms, &QComboBox::currentIndexChanged, this, [this] {
        if (cbFarms->signalsBlocked() || !ZonesInUse())
            return;
        Guard(QStringLiteral("cbFarmsChange"), [&] {
            FillLayers();
            Refresh_Zones();
        });
    });
    connect(cbLayers, &QComboBox::currentIndexChanged, this, [this] {
        if (cbLayers->signalsBlocked() || !ZonesInUse())
            return;
        Guard(QStringLiteral("cbLayersChange"), [&] { Refresh_Zones(); });
    });
}

void TAreaPanelForm::OptionClicked(QObject *Sender)
{
    // While LoadDisplayOptions is putting stored values into the boxes, nothing may be refilled,
    // saved or cleared on their account.
    if (FLoadingDisplayOptions)
        return;
    if (Sender == cbxCroppedAreasDisplayAsList || Sender == cbxCroppedAreasCollapseExpandOutline) {
        Refresh_CroppedAreas();
    } else if (Sender == cbxUnCroppedAreasDisplayAsList || Sender == cbxUnCroppedAreasCollapseExpandOutline ||
               Sender == cbxUnCroppedAreasDisplayIndicatorPaddocksOnly || Sender == cbxPaddocksDisplayAsList ||
               Sender == cbxPaddocksCollapseExpandOutline || Sender == cbxPaddocksDisplayIndicatorPaddocksOnly) {
        // Either paddock tab's options refresh both lists. The one whose tab is hidden returns
        // early, so the extra call costs little.
        Refresh_UnCroppedAreas();
        Refresh_Paddocks();
    } else if (Sender == cbxUseValvesList) {
        Refresh_Valves();
    } else if (Sender == rbCroppedAreasSortByCrop || Sender == rbCroppedAreasSortByPdk) {
        // The clicked button decides, not its checked state. Without auto-exclusion, clicking the
        // button that is already on turns it off; setting both from Sender turns it back on and
        // leaves the other one off.
        const bool byCrop = Sender == rbCroppedAreasSortByCrop;
        const QSignalBlocker b1(rbCroppedAreasSortByCrop), b2(rbCroppedAreasSortByPdk);
        rbCroppedAreasSortByCrop->setChecked(byCrop);
        rbCroppedAreasSortByPdk->setChecked(!byCrop);
        // Saved straight away, before the refresh that refills the crop list in the new order. The
        // selection is dropped as well, so the user picks again from the reordered list.
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("WizSortByCropPdk"), byCrop);
        ClearSelectedAreas();
        Refresh_VisibleTabsAndControls();
    } else if (Sender == cbHideFullPaddocksList) {
        // The stored value is the reverse of the box: ticking "Hide Paddock List" saves false
        // under WizShowPdkTab. SaveDisplayOptions doesn't write this key, so the click handler has
        // to.
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("WizShowPdkTab"), !cbHideFullPaddocksList->isChecked());
        ClearSelectedAreas();
        Refresh_VisibleTabsAndControls();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Display options

void TAreaPanelForm::LoadDisplayOptions()
{
    // Raised around every setChecked below so that OptionClicked ignores them, and lowered on the
    // last line. A new option belongs between the two.
    FLoadingDisplayOptions = true;
    // The second argument is what a user without a stored value gets. The keys have to match those
    // in SaveDisplayOptions letter for letter, or a choice is saved under one name and looked for
    // under another.
    auto get = [](const char *key, bool def) { return ConfigFiler::GetConfigBoolean(5, QLatin1String(key), def); };
    cbxUnCroppedAreasDisplayAsList->setChecked(get("WizPdksAsList", false));
    cbxUnCroppedAreasCollapseExpandOutline->setChecked(get("WizPdksCollapsed", false));
    cbxPaddocksDisplayAsList->setChecked(get("WizPdksAsList2", false));
    cbxPaddocksCollapseExpandOutline->setChecked(get("WizPdksCollapsed2", false));
    cbxCroppedAreasDisplayAsList->setChecked(get("WizCropsAsList", false));
    cbxCroppedAreasCollapseExpandOutline->setChecked(get("WizCropsCollapsed", false));
    // Only valve jobs load and save this option, so other jobs leave the stored choice as the last
    // valve job left it.
    if (IsValveOperation())
        cbxUseValvesList->setChecked(get("WizValvesAsList", false));
    // Defaults to true, so a new user starts with Crop/Paddock order. The pair is set from one
    // value, which keeps the buttons opposite to each other.
    const bool byCrop = get("WizSortByCropPdk", true);
    rbCroppedAreasSortByCrop->setChecked(byCrop);
    rbCroppedAreasSortByPdk->setChecked(!byCrop);
    FLoadingDisplayOptions = false;
}

void TAreaPanelForm::SaveDisplayOptions()
{
    auto set = [](const char *key, bool value) { ConfigFiler::SetConfigBoolean(5, QLatin1String(key), value); };
    set("WizPdksAsList", cbxUnCroppedAreasDisplayAsList->isChecked());
    set("WizPdksCollapsed", cbxUnCroppedAreasCollapseExpandOutline->isChecked());
    set("WizPdksAsList2", cbxPaddocksDisplayAsList->isChecked());
    set("WizPdksCollapsed2", cbxPaddocksCollapseExpandOutline->isChecked());
    set("WizCropsAsList", cbxCroppedAreasDisplayAsList->isChecked());
    set("WizCropsCollapsed", cbxCroppedAreasCollapseExpandOutline->isChecked());
    if (IsValveOperation())
        set("WizValvesAsList", cbxUseValvesList->isChecked());
    // Remembers whether the map or the lists were open. A dialog opened without a map has no such
    // choice to make and leaves the stored one untouched.
    if (!(DialogOptions & aoNoMap))
        set("WizMethodPage", pgMethod->currentWidget() == tbsMap);
    set("WizSortByCropPdk", rbCroppedAreasSortByCrop->isChecked());
}

// ---------------------------------------------------------------------------------------------------------
// Tabs

void TAreaPanelForm::SelectedAreas_SetActivePage()
{
    pgSelectedAreas->setCurrentWidget(MultipleAllowed() ? tbsSelectedAreas : SingleAreaTab);
}

void TAreaPanelForm::SetOutlineMultiSelect()
{
    // MultiSelect changes how picks are handled as well as how they look: OutlineClick picks only
    // when it is off, and RefreshAllMarks moves the current item only then. It must therefore
    // agree with MultipleAllowed before the user starts picking.
    const bool multi = MultipleAllowed();
    for (TMultiOutline *o : {moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups, moZones, moValves})
        o->MultiSelect = multi;
}

void TAreaPanelForm::Refresh_VisibleTabsAndControls()
{
    Trace(QStringLiteral("Refresh_VisibleTabsAndControls"), QStringLiteral("Start"));
    // The order of the steps matters: first the tabs are shown or hidden, then the groups tab is
    // narrowed using that state, then a page is opened, and the zone lists and the map mode follow
    // from what is visible by then. The operation may be null, in which case the crop and paddock
    // lists stay hidden for jobs other than valve jobs.
    TOperation *op = Data().Operation;
    const bool valves = IsValveOperation();
    Step(QStringLiteral("SetPagesVisible"), [&] { SelectedAreas_SetActivePage(); });
    Step(QStringLiteral("ValvesPage"), [&] {
        if (valves) {
            ShowTab(pgSourceAreas, tbsValves, true);
            // Adds to whatever the dialog asked for. The other branch copies DialogOptions back,
            // so changing from a valve job to another one brings the map and groups back if the
            // dialog allowed them.
            Options |= aoNoMap | aoNoGroups;
            for (QWidget *t : {tbsCroppedAreas, tbsUnCroppedAreas, tbsPaddocks, tbsMgmntGroups})
                ShowTab(pgSourceAreas, t, false);
            btnUnCroppedAreasNewPdk->setVisible(false);
            btnPaddocksNewPdk->setVisible(false);
            btnMaintainMgmntGroups->setVisible(false);
            ShowTab(pgMethod, tbsMap, false);
            // The flags are written into the operation itself because later steps and the refresh
            // methods read them there. A valve stands for paddocks, never for crops, which also
            // keeps the groups tab hidden.
            if (op) {
                op->UsesCroppedAreas = false;
                op->UsesPaddocks = true;
            }
            // The page is shown and opened before the fill, since Refresh_Valves returns without
            // doing anything while its tab is hidden.
            pgSourceAreas->setCurrentWidget(tbsValves);
            Refresh_Valves();
        } else {
            Options = DialogOptions;
            ShowTab(pgSourceAreas, tbsCroppedAreas, true);
            ShowTab(pgSourceAreas, tbsUnCroppedAreas, true);
            ShowTab(pgSourceAreas, tbsPaddocks, CompanySettings::IsWendmoor());
            ShowTab(pgMethod, tbsMap, !(Options & aoNoMap));
            // Another page is made current before the valves tab is hidden, so the hidden page
            // isn't the one left open.
            pgSourceAreas->setCurrentWidget(tbsUnCroppedAreas);
            ShowTab(pgSourceAreas, tbsValves, false);
            btnUnCroppedAreasNewPdk->setVisible(true);
            btnPaddocksNewPdk->setVisible(true);
        }
    });
    Step(QStringLiteral("SetPagesVisible"), [&] { SetMultiAreaSelectionControlsDisplayAndLayout(); });
    Step(QStringLiteral("Zones - SetPagesVisible"), [&] {
        // The valves step has already set these tabs; going on would show the crop and paddock
        // tabs again.
        if (valves)
            return;
        // Disease monitoring with paddock zones picks zones alone. Both Uses flags go to false
        // while NeedArea stays true, so an area is still required; with UsesCroppedAreas off, the
        // groups step below also hides its tab.
        if (ProgramOptions::Flags().PdkZones && IsDiseaseMonitoringJob()) {
            ShowTab(pgSourceAreas, tbsCroppedAreas, false);
            ShowTab(pgSourceAreas, tbsUnCroppedAreas, false);
            ShowTab(pgSourceAreas, tbsPaddocks, false);
            if (op) {
                op->UsesCroppedAreas = false;
                op->UsesPaddocks = false;
                op->NeedArea = true;
            }
            pgSourceAreas->setCurrentWidget(ZonesPage);
            moZones->MultiSelect = MultipleAllowed();
            return;
        }
        ShowTab(pgSourceAreas, tbsCroppedAreas, true);
        ShowTab(pgSourceAreas, tbsUnCroppedAreas, true);
        ShowTab(pgSourceAreas, tbsMgmntGroups, !Sedrowick());
        pgSourceAreas->setCurrentWidget(tbsCroppedAreas);
        // Nested so that a failure while filling the paddocks is reported on its own and the crops
        // below still get filled.
        Step(QStringLiteral("tbsUnCroppedAreas"), [&] {
            // The paddock list needs two things: an operation that works on paddocks, and a user
            // who hasn't ticked the box that hides it. The tab is shown before the fill because
            // Refresh_UnCroppedAreas skips a hidden tab.
            const bool show = op && op->UsesPaddocks && !cbHideFullPaddocksList->isChecked();
            ShowTab(pgSourceAreas, tbsUnCroppedAreas, show);
            if (show)
                Refresh_UnCroppedAreas();
        });
        ShowTab(pgSourceAreas, tbsPaddocks, false);
        Step(QStringLiteral("CropsPage"), [&] {
            const bool show = op && op->UsesCroppedAreas;
            ShowTab(pgSourceAreas, tbsCroppedAreas, show);
            if (show)
                Refresh_CroppedAreas();
        });
    });
    Step(QStringLiteral("tbsMgmntGroups"), [&] {
        // Starts from the visibility set by the steps before and can only narrow it. A group
        // stands for several areas, so the tab makes no sense for a job that takes one.
        const bool show = TabShown(pgSourceAreas, tbsMgmntGroups) && MultipleAllowed() && op &&
                          op->UsesCroppedAreas && !(Options & aoNoGroups);
        ShowTab(pgSourceAreas, tbsMgmntGroups, show);
        btnMaintainMgmntGroups->setVisible(show);
        pgSourceAreas->setTabText(pgSourceAreas->indexOf(tbsMgmntGroups),
                                  Data().Year + QStringLiteral(" Management Groups"));
        if (show)
            Refresh_MgmntGroups();
    });
    Step(QStringLiteral("SetActivePage"), [&] {
        QWidget *open = pgSourceAreas->currentWidget();
        // Returns the first of two candidates that is shown, or the page already open if neither
        // is. With the crops page open and an operation that uses paddocks only, this gives the
        // un-cropped tab if shown, otherwise the groups tab, otherwise no change.
        const auto firstShown = [&](QWidget *a, QWidget *b) -> QWidget * {
            if (TabShown(pgSourceAreas, a))
                return a;
            return TabShown(pgSourceAreas, b) ? b : open;
        };
        if (open == tbsCroppedAreas && !(op && op->UsesCroppedAreas))
            open = firstShown(tbsUnCroppedAreas, tbsMgmntGroups);
        else if (open == tbsUnCroppedAreas && !(op && op->UsesPaddocks))
            open = firstShown(tbsCroppedAreas, tbsMgmntGroups);
        else if (open == tbsMgmntGroups && !TabShown(pgSourceAreas, tbsMgmntGroups))
            open = firstShown(tbsCroppedAreas, tbsUnCroppedAreas);
        else if (open == ZonesPage && CompanySettings::IsWendmoor() && !TabShown(pgSourceAreas, ZonesPage))
            open = firstShown(tbsCroppedAreas, tbsUnCroppedAreas);
        pgSourceAreas->setCurrentWidget(open);
    });
    Step(QStringLiteral("SetActivePage"), [&] {
        if (!TabShown(pgSourceAreas, ZonesPage))
            return;
        {
            // Without the blocker, the first addItem and the clear would run the farm change
            // handler in the middle of filling. The block ends with the inner braces, and the
            // layers and zones are then filled once, on purpose.
            const QSignalBlocker block(cbFarms);
            cbFarms->clear();
            ReadRows(QStringLiteral("SELECT DISTINCT Farm, FarmID FROM PaddockZones WHERE (ClientID = %1) AND (FarmID NOT "
                                    "IN (SELECT ExcludedFarmID FROM FarmFilter)) ORDER BY Farm")
                         .arg(MultiClient::CurrentClientID),
                     [&](TDataSet *q) {
                         cbFarms->addItem(q->Fields()[0]->AsString());
                         // The farm's ID rides in the item's object slot. FillLayers and
                         // Refresh_Zones read it back with SlotID, so the text shown never has to
                         // identify the farm.
                         Global::SetItemObject(cbFarms, cbFarms->count() - 1, Global::IDSlot(q->Fields()[1]->AsInteger()));
                     });
            if (cbFarms->count() > 0)
                cbFarms->setCurrentIndex(0);
        }
        FillLayers();
        Refresh_Zones();
    });
    Step(QStringLiteral("SetActivePage"), [&] {
        QWidget *open = pgSourceAreas->currentWidget();
        Trace(QStringLiteral("Refresh_VisibleTabsAndControls"),
              QStringLiteral("Source Areas Active Page set to \"") +
                  pgSourceAreas->tabText(pgSourceAreas->indexOf(open)) + QStringLiteral("\""));
        pgSourceAreas->setCurrentWidget(open);
    });
    Step(QStringLiteral("SetActivePage"), [&] {
        if (!TabShown(pgMethod, tbsMap))
            return;
        // Checked means a click on the map picks a crop, unchecked a paddock. An operation that
        // uses only one of the two fixes the box and disables it. For an operation that uses
        // neither, the second test has the last word and leaves it unchecked.
        cbMapObjectSelectionMode->setEnabled(true);
        cbMapObjectSelectionMode->setChecked(false);
        if (op && !op->UsesPaddocks) {
            cbMapObjectSelectionMode->setChecked(true);
            cbMapObjectSelectionMode->setEnabled(false);
        }
        if (op && !op->UsesCroppedAreas) {
            cbMapObjectSelectionMode->setChecked(false);
            cbMapObjectSelectionMode->setEnabled(false);
        }
    });
    Trace(QStringLiteral("Refresh_VisibleTabsAndControls"), QStringLiteral("End"));
}

void TAreaPanelForm::SourceAreas_SetDefaultActivePage()
{
    if (IsValveOperation())
        return;
    TWizardData &data = Data();
    // Crops come first for operations that use them, except for seeding, where the paddock list is
    // the better start. The tests below can only turn this preference off.
    bool crops = data.Operation && data.Operation->UsesCroppedAreas && !IsSeedingJob();
    if (crops) {
        if (data.EditMode) {
            // When an existing job is edited, the areas it already has decide: one with a real
            // crop (CropID other than -1) is enough to open the crops page.
            bool anyCrop = false;
            for (int i = 0; i < data.AreaList->Count(); ++i)
                anyCrop = anyCrop || data.AreaList->Items(i)->CropID != -1;
            crops = anyCrop;
        } else {
            // For a new job the crops page is preferred only if it has something to pick. The grid
            // keeps a row even when empty, so its first data row is tested for an area; the
            // outline can simply be counted.
            crops = cbxCroppedAreasDisplayAsList->isChecked() ? ListFillAreaRows::AreaOf(Global::GridObject(grdCroppedAreas, 0, 1)) != nullptr
                                                              : moCroppedAreas->ItemCount() > 0;
        }
    }
    // If the preferred tab is hidden, neither branch applies and the page already open stays.
    if (crops && TabShown(pgSourceAreas, tbsCroppedAreas))
        pgSourceAreas->setCurrentWidget(tbsCroppedAreas);
    else if (!crops && TabShown(pgSourceAreas, tbsUnCroppedAreas))
        pgSourceAreas->setCurrentWidget(tbsUnCroppedAreas);
    Trace(QStringLiteral("SourceAreas_SetDefaultActivePage"),
          QStringLiteral("Default Source Areas Active Page set to \"") +
              pgSourceAreas->tabText(pgSourceAreas->currentIndex()) + QStringLiteral("\""));
    // Keeps the map in step with the lists: with the crops page open, a click on the map looks for
    // a crop.
    if (TabShown(pgMethod, tbsMap))
        cbMapObjectSelectionMode->setChecked(pgSourceAreas->currentWidget() == tbsCroppedAreas);
}

// ---------------------------------------------------------------------------------------------------------
// Fills

void TAreaPanelForm::Refresh_CroppedAreas()
{
    if (Loading)
        return;
    // The list is in use while the operation uses crops, its tab hidden or not: a seeding job's sub-areas are
    // drawn in crops it lists for the drawing only.
    const TOperation *op = Data().Operation;
    if (!TabShown(pgSourceAreas, tbsCroppedAreas) && !(op && op->UsesCroppedAreas)) {
        Trace(QStringLiteral("Refresh_CroppedAreas"), QStringLiteral("List not in use exiting"));
        return;
    }
    // The flags add up, so the paddock order and a crop restriction can apply together. The
    // restrictions by operation ID limit what is offered here and leave the existing selection
    // alone.
    int options = dBLists::faCurrentPdksOnly;
    if (rbCroppedAreasSortByPdk->isChecked())
        options |= dBLists::faByFarm;
    if (OperationID() == 1179 && VitOnly())
        options |= dBLists::faPerennialsOnly;
    if (OperationID() == 1142)
        options |= dBLists::faFodderOnly;
    if (OperationID() == 1140)
        options |= dBLists::faNoFodder;
    const bool asList = cbxCroppedAreasDisplayAsList->isChecked();
    cbxCroppedAreasCollapseExpandOutline->setEnabled(!asList);
    moCroppedAreas->setVisible(!asList);
    grdCroppedAreas->setVisible(asList);
    if (asList) {
        // The control that isn't shown gives up its areas first. MarkLists and RefreshAllMarks
        // walk the outline's nodes even while it is hidden, so the nodes have to go along with the
        // objects they pointed to.
        dBLists::FreeAreaInfoObjects(moCroppedAreas);
        moCroppedAreas->Clear();
        dBLists::FillAreas(dBLists::TAreaTarget(static_cast<QObject *>(grdCroppedAreas)), options, Data().Year, 0, -1);
    } else {
        dBLists::FreeAreaInfoObjects(grdCroppedAreas);
        dBLists::FillAreas(dBLists::TAreaTarget(static_cast<QObject *>(moCroppedAreas)), options, Data().Year, 0, -1);
        if (cbxCroppedAreasCollapseExpandOutline->isChecked())
            moCroppedAreas->FullCollapse();
        else
            moCroppedAreas->FullExpand();
    }
    // Cotton is told by the crop's type, which the list rows leave out.
    QHash<int, bool> cotton;
    // Read once for all crops and looked up by CropID below. A crop that isn't in the table, such
    // as -1, counts as not cotton.
    ReadRows(QStringLiteral("SELECT CropID, CropType FROM CropNames"), [&](TDataSet *q) {
        cotton.insert(q->Fields()[0]->AsInteger(), dBLists::IsCottonCropName(q->Fields()[1]->AsString()));
    });
    QList<TAreaInfo *> items;
    if (asList) {
        for (int r = 1; r < grdCroppedAreas->RowCount(); ++r)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(Global::GridObject(grdCroppedAreas, 0, r)))
                items << a;
    } else {
        // Outline items are numbered from 1 and include the headings, which NodeArea turns into
        // null and the loop skips.
        for (int i = 1; i <= moCroppedAreas->ItemCount(); ++i)
            if (TAreaInfo *a = NodeArea(moCroppedAreas->Items(i)))
                items << a;
    }
    for (TAreaInfo *a : items)
        a->IsCotton = cotton.value(a->CropID, false);
    // Comes after the fill, because the figures are written into the new area objects, and before
    // the marks, which go last since a refill leaves them to be set again from the selection.
    LoadPaddockFigures(items);
    RefreshAllMarks();
}

void TAreaPanelForm::Refresh_UnCroppedAreas()
{
    if (Loading)
        return;
    // Here a hidden tab is enough to skip the fill, whereas the crop list is also filled while
    // hidden if the operation uses crops.
    if (!TabShown(pgSourceAreas, tbsUnCroppedAreas)) {
        Trace(QStringLiteral("Refresh_UnCroppedAreas"), QStringLiteral("List not in use exiting"));
        return;
    }
    int options = dBLists::fpCurrentOnly;
    if (cbxUnCroppedAreasDisplayIndicatorPaddocksOnly->isVisible() &&
        cbxUnCroppedAreasDisplayIndicatorPaddocksOnly->isChecked())
        options |= dBLists::fpIndicatorOnly;
    if (ProgramOptions::Flags().GeneralOverheads && !IsSeedingJob())
        options |= dBLists::fpOverheads;
    const bool asList = cbxUnCroppedAreasDisplayAsList->isChecked();
    cbxUnCroppedAreasCollapseExpandOutline->setEnabled(!asList);
    moUnCroppedAreas->setVisible(!asList);
    grdUnCroppedAreas->setVisible(asList);
    QObject *control = asList ? static_cast<QObject *>(grdUnCroppedAreas) : static_cast<QObject *>(moUnCroppedAreas);
    // Frees the areas held by the control that is being switched away from. The outline's nodes
    // are then cleared too, because the mark methods would otherwise go on reading areas that are
    // gone.
    dBLists::FreeAreaInfoObjects(asList ? static_cast<QObject *>(moUnCroppedAreas) : static_cast<QObject *>(grdUnCroppedAreas));
    if (!asList)
        moUnCroppedAreas->Clear();
    dBLists::FillFarmsAndPaddocks(control, options, 0, Data().Year);
    TAreaList areas;
    // Collects the areas just filled from whichever control is in use. The list borrows them: the
    // control still needs them, so areas.Clear() below has to run before the list goes out of
    // scope.
    GetActiveAreaInfoList(areas, false);
    QList<TAreaInfo *> items;
    for (int i = 0; i < areas.Count(); ++i) {
        TAreaInfo *a = areas.Items(i);
        // A CropID of -1 with crop code "#" stands for the paddock as a whole.
        // ResolvePaddockCropConflict and the map's picks test the ID and MarkLists compares the
        // code, so both have to be set on every item.
        a->CropCode = QStringLiteral("#");
        a->CropID = -1;
        a->VarietyID = -1;
        a->Year = Data().Year;
        items << a;
    }
    // Lets go of the borrowed areas without freeing them. The pointers collected in items stay
    // good because the list control still holds the objects.
    areas.Clear();
    LoadPaddockFigures(items);
    if (!asList) {
        if (cbxUnCroppedAreasCollapseExpandOutline->isChecked())
            moUnCroppedAreas->FullCollapse();
        else
            moUnCroppedAreas->FullExpand();
    }
    RefreshAllMarks();
}

void TAreaPanelForm::Refresh_Paddocks()
{
    // Three conditions are combined: the form is past loading, the tab is shown, and the operation
    // works on paddocks. A null operation counts as not using them.
    if (Loading || !TabShown(pgSourceAreas, tbsPaddocks) || !(Data().Operation && Data().Operation->UsesPaddocks))
        return;
    int options = dBLists::fpCurrentOnly;
    if (cbxPaddocksDisplayIndicatorPaddocksOnly->isVisible() && cbxPaddocksDisplayIndicatorPaddocksOnly->isChecked())
        options |= dBLists::fpIndicatorOnly;
    if (ProgramOptions::Flags().GeneralOverheads && !IsSeedingJob())
        options |= dBLists::fpOverheads;
    const bool asList = cbxPaddocksDisplayAsList->isChecked();
    moPaddocks->setVisible(!asList);
    grdPaddocks->setVisible(asList);
    cbxPaddocksCollapseExpandOutline->setEnabled(!asList);
    QObject *control = asList ? static_cast<QObject *>(grdPaddocks) : static_cast<QObject *>(moPaddocks);
    dBLists::FreeAreaInfoObjects(asList ? static_cast<QObject *>(moPaddocks) : static_cast<QObject *>(grdPaddocks));
    if (!asList)
        moPaddocks->Clear();
    dBLists::FillFarmsAndPaddocks(control, options, 0, Data().Year);
    QList<TAreaInfo *> items;
    // Gives each paddock the same whole-paddock values as the un-cropped list, so that a paddock
    // picked in one list is recognised as the same area in the other.
    auto whole = [&](TAreaInfo *a) {
        a->CropCode = QStringLiteral("#");
        a->CropID = -1;
        a->VarietyID = -1;
        a->Year = Data().Year;
        items << a;
    };
    if (asList) {
        for (int r = 1; r < grdPaddocks->RowCount(); ++r)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(Global::GridObject(grdPaddocks, 0, r)))
                whole(a);
    } else {
        for (int i = 1; i <= moPaddocks->ItemCount(); ++i)
            if (TAreaInfo *a = NodeArea(moPaddocks->Items(i)))
                whole(a);
        if (cbxPaddocksCollapseExpandOutline->isChecked())
            moPaddocks->FullCollapse();
        else
            moPaddocks->FullExpand();
    }
    LoadPaddockFigures(items);
    RefreshAllMarks();
}

void TAreaPanelForm::Refresh_MgmntGroups()
{
    if (Loading)
        return;
    if (!TabShown(pgSourceAreas, tbsMgmntGroups)) {
        Trace(QStringLiteral("Refresh_MgmntGroups"), QStringLiteral("List not in use exiting"));
        return;
    }
    if (!MultipleAllowed())
        return;
    // The old areas are freed before the fill puts new ones into the same outline, and nothing may
    // read the nodes between the two calls.
    dBLists::FreeAreaInfoObjects(moMgmntGroups);
    dBLists::FillPdkGroups(moMgmntGroups, ProgramOptions::Flags().GeneralOverheads && IsSeedingJob() ? 8 : 0,
                           Data().Year, 0);
    moMgmntGroups->FullExpand();
    moMgmntGroups->MultiSelect = MultipleAllowed();
    RefreshAllMarks();
}

void TAreaPanelForm::FillLayers()
{
    // With signals blocked, choosing the first layer doesn't start a zone fill. The caller has to
    // call Refresh_Zones itself afterwards, as both callers here do.
    const QSignalBlocker block(cbLayers);
    cbLayers->clear();
    const int farm = cbFarms->currentIndex() >= 0 ? Global::SlotID(Global::ItemObject(cbFarms, cbFarms->currentIndex()))
                                                  : 0;
    // No farm means no layers. The combo box stays empty, and Refresh_Zones then leaves its own
    // list empty too.
    if (cbFarms->currentIndex() < 0)
        return;
    ReadRows(SysUtils::Format(QStringLiteral("SELECT DISTINCT LayerName FROM PaddockZones WHERE FarmID = %s ORDER BY "
                                             "LayerName"),
                              QString::number(farm)),
             [&](TDataSet *q) { cbLayers->addItem(q->Fields()[0]->AsString()); });
    if (cbLayers->count() > 0)
        cbLayers->setCurrentIndex(0);
}

void TAreaPanelForm::Refresh_Zones()
{
    if (Loading)
        return;
    if (!TabShown(pgSourceAreas, ZonesPage) || !ZonesInUse()) {
        Trace(QStringLiteral("Refresh_Zones"), QStringLiteral("List not in use exiting"));
        return;
    }
    // Freed and cleared before the farm and layer are checked, so that a filter without a choice
    // shows an empty list and not the zones of the previous one.
    dBLists::FreeAreaInfoObjects(moZones);
    moZones->Clear();
    if (cbFarms->currentIndex() < 0 || cbLayers->currentIndex() < 0)
        return;
    const int farm = Global::SlotID(Global::ItemObject(cbFarms, cbFarms->currentIndex()));
    dBLists::FillPdkZones(moZones, farm, cbLayers->currentText());
    // A zone is worked as a whole: its own area, in the job's season.
    QList<TAreaInfo *> items;
    for (int i = 1; i <= moZones->ItemCount(); ++i)
        if (TAreaInfo *a = NodeArea(moZones->Items(i))) {
            a->Year = Data().Year;
            // Only a missing worked area is filled in: a zone with Size 4.2 and WorkedArea 0 gets
            // 4.2, while one that already has 3.0 keeps it.
            if (a->WorkedArea <= 0)
                a->WorkedArea = a->Size;
            items << a;
        }
    LoadPaddockFigures(items);
    moZones->FullExpand();
    RefreshAllMarks();
}

void TAreaPanelForm::Refresh_Valves()
{
    if (Loading)
        return;
    if (!TabShown(pgSourceAreas, tbsValves)) {
        Trace(QStringLiteral("Refresh_Valves"), QStringLiteral("List not in use exiting"));
        return;
    }
    const bool asList = cbxUseValvesList->isChecked();
    moValves->setVisible(!asList);
    grdValves->setVisible(asList);
    if (asList) {
        // Valve entries carry the valve's ID in their slot and no area object. That is why this
        // refresh frees no areas and loads no paddock figures; the paddocks are looked up when a
        // valve is picked, in PickValve.
        dBLists::FillIrrigationValves(static_cast<QObject *>(grdValves), MultiClient::CurrentClientID);
        grdValves->SetCells(0, 0, QStringLiteral("Valve"));
    } else {
        moValves->Clear();
        dBLists::FillIrrigationValves(static_cast<QObject *>(moValves), MultiClient::CurrentClientID);
    }
    RefreshAllMarks();
}

void TAreaPanelForm::GetActiveAreaInfoList(TAreaList &List, bool Cropped)
{
    // The list type owns its items through unique_ptr, yet the areas added here still belong to
    // the list controls. Each caller has to call Clear() on the list before it is destroyed, or
    // the controls are left with pointers to freed areas.
    List.Clear();
    auto fromGrid = [&](TStringGrid *grid) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(Global::GridObject(grid, 0, r)))
                List.Add(std::unique_ptr<TAreaInfo>(a));
    };
    auto fromOutline = [&](TMultiOutline *outline) {
        for (int i = 1; i <= outline->ItemCount(); ++i)
            if (TAreaInfo *a = NodeArea(outline->Items(i)))
                List.Add(std::unique_ptr<TAreaInfo>(a));
    };
    if (Cropped) {
        const bool asList = cbxCroppedAreasDisplayAsList->isChecked();
        // An empty crop list is filled on demand, so a click on the map can find a crop even if
        // the list was never opened. In the grid, row 1 without an area means empty.
        const bool empty = asList ? !ListFillAreaRows::AreaOf(Global::GridObject(grdCroppedAreas, 0, 1))
                                  : moCroppedAreas->ItemCount() == 0;
        if (empty) {
            // Refresh_CroppedAreas returns at once while Loading is set, so the flag is lowered
            // for this one fill and then put back to what it was, not simply to true.
            const bool wasLoading = Loading;
            Loading = false;
            Refresh_CroppedAreas();
            Loading = wasLoading;
        }
        if (asList)
            fromGrid(grdCroppedAreas);
        else
            fromOutline(moCroppedAreas);
    } else if (cbxUnCroppedAreasDisplayAsList->isChecked()) {
        fromGrid(grdUnCroppedAreas);
    } else {
        fromOutline(moUnCroppedAreas);
    }
    // With the zones page open, the zones stand in when the list asked for has nothing in it.
    if (List.Count() == 0 && pgSourceAreas->currentWidget() == ZonesPage)
        fromOutline(moZones);
}

// ---------------------------------------------------------------------------------------------------------
// Marks

void TAreaPanelForm::MarkLists(TAreaInfo *Area, bool Selected)
{
    // Tells OutlineSelect that the marks below are set by code. Without it each SetSelect could be
    // taken for a pick and change the selection that is being shown.
    FRefreshingMarks = true;
    for (TMultiOutline *o : {moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups}) {
        for (int i = 1; i <= o->ItemCount(); ++i) {
            TOutlineNode *node = o->Items(i);
            TAreaInfo *a = NodeArea(node);
            // Paddock and crop code together identify the entry, so an area that appears in
            // several lists or groups is marked everywhere at once. Zones are left out here
            // because they are marked by map object, and valves because they are marked by ID.
            if (a && a->PdkID == Area->PdkID && a->CropCode == Area->CropCode) {
                node->SetSelect(Selected);
                // The current item moves only to a node that can be seen, so an entry under a
                // collapsed heading is marked without the outline jumping to it.
                if (Selected && node->IsVisible())
                    o->SetSelectedItem(i);
            }
        }
        o->viewport()->update();
    }
    // The grids keep no marks of their own. DrawSourceCell asks the selection each time it paints,
    // so a repaint is all they need.
    for (TStringGrid *g : {grdCroppedAreas, grdUnCroppedAreas, grdPaddocks, grdValves})
        g->viewport()->update();
    FRefreshingMarks = false;
}

void TAreaPanelForm::RefreshAllMarks()
{
    // Sets every outline's marks from the selection, whatever they were before. This is also how a
    // mark left by a refused pick disappears.
    FRefreshingMarks = true;
    for (TMultiOutline *o : {moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups, moZones, moValves}) {
        const bool zones = o == moZones;
        bool markedOne = false;
        for (int i = 1; i <= o->ItemCount(); ++i) {
            TOutlineNode *node = o->Items(i);
            bool marked = false;
            if (o == moValves) {
                marked = IsValveSelected(Global::SlotID(node->Data));
            } else if (TAreaInfo *a = NodeArea(node)) {
                // A zone counts as picked by its own map object, while the other lists go by area.
                marked = zones ? MapObjectSelected(*a) : IsAreaSelected(*a);
                // In a job that takes one area, only the first matching zone keeps its mark, even
                // if more than one matches.
                if (zones && !o->MultiSelect && markedOne)
                    marked = false;
            }
            node->SetSelect(marked);
            // The current item follows the first marked node that can be seen, and only in
            // single-choice outlines; with several marks allowed, moving it would take the user's
            // place in the list away.
            if (marked && !markedOne && node->IsVisible() && !o->MultiSelect)
                o->SetSelectedItem(i);
            markedOne = markedOne || marked;
        }
        o->viewport()->update();
    }
    for (TStringGrid *g : {grdCroppedAreas, grdUnCroppedAreas, grdPaddocks, grdValves})
        g->viewport()->update();
    FRefreshingMarks = false;
}

void TAreaPanelForm::DrawSourceCell(TAreaStringGrid *Grid, int Col, int Row, QPainter &P, const QRect &Rect,
                                    TGridDrawState State)
{
    bool selected = false;
    // The slot is read from column 0 whichever cell is painted, so a picked row is highlighted
    // across its full width. The heading row has no slot and never counts as picked.
    void *slot = Row >= 1 ? Global::GridObject(Grid, 0, Row) : nullptr;
    if (Grid == grdValves) {
        selected = slot && IsValveSelected(Global::SlotID(slot));
    } else if (TAreaInfo *a = ListFillAreaRows::AreaOf(slot)) {
        selected = IsAreaSelected(*a);
    }
    QColor back = palette().color(Row == 0 ? QPalette::Button : QPalette::Base);
    QColor fore = palette().color(Row == 0 ? QPalette::ButtonText : QPalette::Text);
    QFont font = Grid->font();
    // A picked row's highlight wins over the shade of the grid's current row, so a row that is
    // both shows as picked.
    if (selected) {
        const TStyle style = HighlightStyle();
        back = ovColors::ToQColor(style.Color);
        fore = ovColors::ToQColor(style.FontColor);
        font = style.Font;
    } else if ((State & gdSelected) && Row >= 1) {
        back = palette().color(QPalette::AlternateBase);
    }
    P.fillRect(Rect, back);
    // Clip, font and pen are put back afterwards, so a picked row's style doesn't spill over into
    // cells painted later with the same painter.
    P.save();
    P.setClipRect(Rect);
    P.setFont(font);
    P.setPen(fore);
    P.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, Grid->Cells(Col, Row));
    P.restore();
}

// ---------------------------------------------------------------------------------------------------------
// Picking

void TAreaPanelForm::ResolvePaddockCropConflict(const TAreaInfo &Area)
{
    // A paddock can't be selected both as a whole and by crop. If paddock 7 is in the list as a
    // whole (CropID -1) and a crop on paddock 7 is picked, the old row goes. A seeding job can't
    // mix the two kinds at all, so a row of any paddock counts and the whole selection is cleared.
    const bool seeding = IsSeedingJob();
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row) {
        TAreaInfo *a = RowArea(row);
        if (!a || (!seeding && a->PdkID != Area.PdkID))
            continue;
        if ((a->CropID == -1) != (Area.CropID == -1)) {
            if (seeding)
                ClearSelectedAreas();
            else
                RemoveSelectedRow(row);
            // Stops after the first conflict, as removing a row shifts the ones below and row
            // would no longer match them.
            return;
        }
    }
}

bool TAreaPanelForm::AskAndAddArea(TAreaInfo *Area)
{
    const QString unit = AreaUnit();
    const QString caption = SysUtils::Format(QStringLiteral("Adding %s / %s"), Area->Pdk, Area->Farm);
    const QString prompt = SysUtils::Format(QStringLiteral("Area used? (Total: %.3f%s, Arable: %.3f%s)"), Area->Size,
                                            unit, Area->AArea, unit);
    // The arable area is what most picks need, so it is the proposed answer; the prompt shows the
    // total next to it.
    QString answer = Num(Area->AArea);
    bool ok = false;
    if (const auto &ask = Registry::Entry<AreaPanel::TAskTextHook>())
        ok = ask(caption, prompt, answer);
    else
        ok = Inputs::AskForText(prompt, Inputs::NoMask, answer, caption);
    // Cancelling and typing something that isn't a number both give -1, and zero is refused with
    // them. "3.5" goes on as 3.5, "abc" ends with nothing added.
    const double value = ok ? SysUtils::StrToFloatDef(answer.trimmed(), -1) : -1;
    if (value <= 0)
        return false;
    const double own = Area->WorkedArea;
    // The item in the source list carries the entered area only while AddSelection runs. Its own
    // value is put back afterwards, also when adding throws, so the next pick from the list starts
    // from the real figure again.
    Area->WorkedArea = value;
    try {
        AddSelection(Area);
    } catch (...) {
        Area->WorkedArea = own;
        throw;
    }
    Area->WorkedArea = own;
    return AreaAdded;
}

void TAreaPanelForm::AfterPick(bool Added)
{
    // Covers both a refused pick and a cancelled area prompt. The marks are reset from the
    // selection because the list may already show the entry as picked.
    if (!Added) {
        ShowCropTypeClash();
        RefreshAllMarks();
    }
}

void TAreaPanelForm::PickValve(int ValveID, const QString &Valve, bool Remove)
{
    // A valve is a shorthand for the paddocks it waters: picking it adds each of them, and
    // deselecting it removes each of them. The areas belong to this local list and exist only
    // until the method returns; a null result means there is nothing to pick.
    std::unique_ptr<TAreaList> areas = dBLists::GetValvePdksAsAreaList(MultiClient::CurrentClientID, ValveID);
    if (!areas)
        return;
    QList<TAreaInfo *> items;
    for (int i = 0; i < areas->Count(); ++i)
        items << areas->Items(i);
    LoadPaddockFigures(items);
    for (int i = 0; i < areas->Count(); ++i) {
        TAreaInfo *a = areas->Items(i);
        // Season and valve are set before the area is compared, added or removed, so that these
        // calls see it as part of this valve and this job's season.
        a->Year = Data().Year;
        a->ValveID = ValveID;
        a->Valve = Valve;
        if (Remove) {
            RemoveSelection(a);
        } else if (!IsAreaSelected(*a)) {
            ResolvePaddockCropConflict(*a);
            AddSelection(a);
        }
    }
}

void TAreaPanelForm::PickFromGrid(TAreaStringGrid *Grid, int Row, Qt::MouseButton Button)
{
    if (Row < 1)
        return;
    void *slot = Global::GridObject(Grid, 0, Row);
    if (!slot)
        return;
    if (Grid == grdValves) {
        const int valve = Global::SlotID(slot);
        const bool selected = IsValveSelected(valve);
        // In a job that takes one area, a click on the chosen valve changes nothing. Only where
        // several are allowed does a second click take it off again.
        if (selected && !MultipleAllowed())
            return;
        PickValve(valve, Grid->Cells(0, Row), selected);
        RefreshAllMarks();
        return;
    }
    TAreaInfo *area = ListFillAreaRows::AreaOf(slot);
    if (!area)
        return;
    if (!IsAreaSelected(*area)) {
        bool added = false;
        {
            // Adding can change the outlines' marks, which OutlineSelect would otherwise treat as
            // picks by the user.
            SuppressOutlineSelect = true;
            ResolvePaddockCropConflict(*area);
            if (Button == Qt::RightButton)
                added = AskAndAddArea(area);
            else {
                AddSelection(area);
                added = AreaAdded;
            }
            SuppressOutlineSelect = false;
        }
        // Only additions come through here. A click on a selected area removes it where several
        // are allowed and is ignored in a job that takes one.
        AfterPick(added);
    } else if (MultipleAllowed()) {
        RemoveSelection(area);
    }
}

void TAreaPanelForm::GridKeyPress(TAreaStringGrid *Grid, QChar &Key)
{
    const int row = Grid->Row();
    void *slot = row >= 1 ? Global::GridObject(Grid, 0, row) : nullptr;
    const bool valves = Grid == grdValves;
    // Space picks or unpicks the current row, like a click. Backspace, character 8, is the
    // keyboard's right click: it asks for the area before adding.
    if (Key == QLatin1Char(' ') || Key == QChar(8)) {
        const bool ask = Key == QChar(8);
        // Blanked before any early return, so the key is used up even on an empty row and the grid
        // doesn't process it as well.
        Key = QChar();
        if (!slot)
            return;
        if (valves) {
            // Space toggles a valve. Backspace can take a selected valve off but doesn't add one,
            // because there is no single area to ask about for a group of paddocks.
            const int valve = Global::SlotID(slot);
            if (IsValveSelected(valve))
                PickValve(valve, Grid->Cells(0, row), true);
            else if (!ask)
                PickValve(valve, Grid->Cells(0, row), false);
            RefreshAllMarks();
            return;
        }
        TAreaInfo *area = ListFillAreaRows::AreaOf(slot);
        if (!area)
            return;
        if (IsAreaSelected(*area)) {
            RemoveSelection(area);
            return;
        }
        ResolvePaddockCropConflict(*area);
        bool added;
        if (ask) {
            added = AskAndAddArea(area);
        } else {
            AddSelection(area);
            added = AreaAdded;
        }
        AfterPick(added);
        return;
    }
    // Any other key jumps to an entry by its first letter and is then used up in the same way.
    Global::SelectByFirstLetter(Grid, Key);
    Key = QChar();
}

void TAreaPanelForm::HandleNodePick(TMultiOutline *Outline, TOutlineNode *Node, bool Marked)
{
    if (Outline == moValves) {
        const int valve = Global::SlotID(Node->Data);
        // The last argument asks for removal. It is true only when the mark was taken off and
        // several areas are allowed; in a single-choice job either state of the mark adds the
        // valve.
        PickValve(valve, Node->Text, !(Marked || !MultipleAllowed()));
        return;
    }
    TAreaInfo *area = NodeArea(Node);
    if (!area || Node->Level() != 2)
        return;
    // A job that takes one area has no deselecting here: the node is added whatever its mark.
    // Removal needs both an unmarked node and a job that takes several.
    if (!MultipleAllowed()) {
        AddSelection(area);
    } else if (Marked) {
        ResolvePaddockCropConflict(*area);
        AddSelection(area);
    } else {
        RemoveSelection(area);
        return;
    }
    if (!AreaAdded) {
        // The mark of a refused area is taken back so the outline matches the selection. The flag
        // keeps that change from coming back through OutlineSelect as a deselection.
        FRefreshingMarks = true;
        Node->SetSelect(false);
        FRefreshingMarks = false;
    }
}

void TAreaPanelForm::OutlineSelect(TMultiOutline *Outline)
{
    if (SuppressOutlineSelect || FRefreshingMarks || Loading)
        return;
    if (ZonesInUse()) {
        // Zones and the other lists aren't picked from at the same time. When picking moves from
        // the zones to another page, the zone marks are cleared, with the flag raised so that
        // clearing them isn't taken for a pick.
        if (SelectingFromZones && pgSourceAreas->currentWidget() != ZonesPage) {
            FRefreshingMarks = true;
            moZones->ClearSelected();
            FRefreshingMarks = false;
        }
        SelectingFromZones = pgSourceAreas->currentWidget() == ZonesPage;
    }
    // The marks that differ from the selection are the ones the user changed.
    for (int i = 1; i <= Outline->ItemCount(); ++i) {
        // The state is worked out afresh for each node, so an earlier pick in the same loop
        // counts. If it removed a conflicting area, later nodes are compared with the selection as
        // it is now.
        TOutlineNode *node = Outline->Items(i);
        bool selected;
        if (Outline == moValves) {
            selected = IsValveSelected(Global::SlotID(node->Data));
        } else {
            TAreaInfo *a = NodeArea(node);
            // Headings carry no area, so their marks are passed over instead of being compared
            // with the selection.
            if (!a || node->Level() != 2)
                continue;
            selected = Outline == moZones ? MapObjectSelected(*a) : IsAreaSelected(*a);
        }
        if (node->Selected() != selected)
            HandleNodePick(Outline, node, node->Selected());
    }
    if (Outline->MultiSelect)
        SuppressOutlineSelect = false;
}

void TAreaPanelForm::OutlineClick(TMultiOutline *Outline)
{
    if (Loading || Outline->ItemCount() == 0)
        return;
    if (SelectingFromZones && pgSourceAreas->currentWidget() != ZonesPage) {
        FRefreshingMarks = true;
        moZones->ClearSelected();
        FRefreshingMarks = false;
    }
    SelectingFromZones = pgSourceAreas->currentWidget() == ZonesPage;
    // Where several marks are allowed, OutlineSelect has already turned the changed marks into
    // picks. A single-choice outline is handled here, from its current item, since clicking the
    // current item needn't change any mark.
    if (!Outline->MultiSelect) {
        const int index = Outline->SelectedItem();
        TOutlineNode *node = index > 0 ? Outline->Items(index) : nullptr;
        if (!node)
            return;
        // Picking changes marks, so OutlineSelect is held off until the pick is finished. The flag
        // is also lowered when a pick throws; left up, it would make the outlines ignore later
        // picks.
        SuppressOutlineSelect = true;
        try {
            // Valves are picked at whatever level they stand, while in the other outlines only
            // level 2 holds areas. A collapsed heading stands for its children and hands each of
            // them over; an expanded one does nothing.
            if (node->Level() == 2 || Outline == moValves) {
                HandleNodePick(Outline, node, true);
            } else if (node->Level() == 1 && node->HasChildren() && !node->Expanded()) {
                for (int c = 0; c < node->ChildCount(); ++c)
                    HandleNodePick(Outline, node->GetNode(c), true);
            }
        } catch (...) {
            SuppressOutlineSelect = false;
            throw;
        }
        SuppressOutlineSelect = false;
    }
    ShowCropTypeClash();
    RefreshAllMarks();
}

// ---------------------------------------------------------------------------------------------------------------
// The map's picks

void TAreaPanelForm::ShowListsOrMap()
{
    // Works in both directions: on going to the map it sets the map's mode from the open list, and
    // on coming back it opens the list that fits the mode.
    if (Loading)
        return;
    const bool zonePicks = SelectingFromZones && TabShown(pgSourceAreas, ZonesPage);
    if (pgMethod->currentWidget() == tbsMap) {
        // The map picks what the lists were picking.
        if (zonePicks)
            cbMapObjectSelectionMode->setChecked(false);
        else if (pgSourceAreas->currentWidget() == tbsCroppedAreas || IsEditingSeedingJob())
            cbMapObjectSelectionMode->setChecked(true);
        else if (Data().Operation && Data().Operation->UsesPaddocks)
            cbMapObjectSelectionMode->setChecked(false);
        return;
    }
    // The zones page comes first if picking was going on there. After that a checked crop mode
    // opens the crops page if it is shown; otherwise the un-cropped list or, failing that, the
    // paddock list is opened. If none is shown, the page stays.
    if (zonePicks)
        pgSourceAreas->setCurrentWidget(ZonesPage);
    else if (cbMapObjectSelectionMode->isChecked() && TabShown(pgSourceAreas, tbsCroppedAreas))
        pgSourceAreas->setCurrentWidget(tbsCroppedAreas);
    else if (TabShown(pgSourceAreas, tbsUnCroppedAreas))
        pgSourceAreas->setCurrentWidget(tbsUnCroppedAreas);
    else if (TabShown(pgSourceAreas, tbsPaddocks))
        pgSourceAreas->setCurrentWidget(tbsPaddocks);
}

namespace {

// A paddock object is either its arable area or its boundary; the two never share a row.
bool IsArableObject(int ObjectID)
{
    // The object is arable if a paddock's ArableMapID is the link that leads to it; one such row
    // is enough. It runs a query on each call, which matters to callers that loop over objects.
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM PdkStats INNER JOIN MapLinks ON "
                                                 "PdkStats.ArableMapID = MapLinks.DataLinkID WHERE MapLinks.ObjectID = "
                                                 ":ObjectID"),
                                  {{QStringLiteral("ObjectID"), ObjectID}})
               ->Field(0)
               ->AsInteger() > 0;
}

bool IsDrawnSubArea(int ObjectID)
{
    // Without a list of drawn objects, as in a job that had no sub-areas drawn, the answer is
    // false.
    const QList<int> *drawn = Data().SubAreaMapObjects.get();
    return drawn && drawn->contains(ObjectID);
}

} // namespace

// Keeps two things in step: the list of selected map objects and the grid rows, where one row
// holds the sum of its area's objects. The cases in order are an area without a row, an object new
// to its row, a forced refresh, a click that deselects, and a changed area. Each path returns
// true.
bool TAreaPanelForm::UpdateMapAreaSelections(TAreaInfo *Area, bool ForcedAdd)
{
    TWizardData &data = Data();
    TAreaList *selected = data.MapAreaInfo.get();
    const bool valves = IsValveOperation();
    // The area's other selected objects.
    double sum = 0;
    // The clicked object is left out of the sum, so each case adds its area or not as needed. With
    // objects of 3.0 and 2.0 in the row, a third of 1.5 finds sum at 5.0 and brings the row to
    // 6.5.
    for (int i = 0; i < selected->Count(); ++i)
        if (SameRowArea(*selected->Items(i), *Area, valves) && selected->Items(i)->MapObjectID != Area->MapObjectID)
            sum += selected->Items(i)->WorkedArea;
    int row = FindAreaRow(*Area);
    // In a job that takes one area, a different object of the same area counts as a new choice.
    // Treating the row as missing sends it through AddSelection instead of adding its area to the
    // old object's.
    if (row > 0 && data.Operation && !data.Operation->MultipleAllowed && RowArea(row)->MapObjectID != Area->MapObjectID)
        row = -1;
    Trace(QStringLiteral("UpdateMapAreaSelections"), QStringLiteral("Existing Row: %1").arg(row));
    const QString unit = AreaUnit();
    // The total is read from the job's data when this is called, so the row has to be updated
    // first or the text shows the previous total.
    const auto info = [&](double Worked, bool Selected, double UpdatedFrom = -1) {
        const QString pdk = AreaInfo::GetAreaInfoFarmPdkText(*Area);
        const QString crop = Area->CropID == -1 ? QString() : AreaInfo::GetAreaInfoCropVarietyText(*Area);
        const QString state = Selected ? QStringLiteral("selected") : QStringLiteral("deselected");
        QString text;
        if (UpdatedFrom >= 0)
            text =
                SysUtils::Format(QStringLiteral("%s %s : %.3f %s .. (Area updated from %.3f %s) Total Area : %.3f %s"),
                                 pdk, crop, Worked, unit, UpdatedFrom, unit, data.TotalWorkedArea, unit);
        else if (Worked > 0)
            text = SysUtils::Format(QStringLiteral("%s %s : %.3f %s .. (Area %s) Total Area : %.3f %s"), pdk, crop,
                                    Worked, unit, state, data.TotalWorkedArea, unit);
        else
            text = SysUtils::Format(QStringLiteral("%s %s %s .. Total Area : %.3f %s"), pdk, crop, state,
                                    data.TotalWorkedArea, unit);
        paInfo->setText(QStringLiteral("  ") + Amp(text));
    };
    // The figure in the grid and the one in the row's area object are written together, so that
    // neither is left showing an old sum.
    const auto setRow = [&](int Row, double Worked) {
        SetRowWorkedArea(Row, Worked);
        if (TAreaInfo *rowArea = RowArea(Row))
            rowArea->WorkedArea = R3(Worked);
    };

    if (row < 0) {
        ResolvePaddockCropConflict(*Area);
        // For the length of AddSelection the area carries the full sum, which the row is to show.
        // The object's own part is recovered by subtraction: with 2.0 from other objects and 1.5
        // here, 3.5 is added and own is 1.5 again.
        Area->WorkedArea = R3(sum + Area->WorkedArea);
        const double own = Area->WorkedArea - sum;
        AddSelection(Area);
        if (AreaAdded) {
            // The selection keeps the object's own area; the row holds the sum.
            SelectMapObject(*Area, false);
            auto copy = AreaInfo::CloneAreaInfo(*Area);
            copy->WorkedArea = own;
            SelectMapObject(*copy, true);
            info(CellNum(grdSelectedAreas, colWorked, FindAreaRow(*Area)), true);
        } else {
            info(0, false);
            ShowCropTypeClash();
        }
        return true;
    }
    const int index = IndexOfMapObject(Area->MapObjectID);
    if (index < 0) {
        // The object joins its row: objects picked otherwise, and (but for drawn sub-areas) those of the other
        // paddock kind, leave it.
        const bool subArea = IsDrawnSubArea(Area->MapObjectID);
        const bool arable = IsArableObject(Area->MapObjectID);
        // Walks backwards, since removing an entry shifts those after it.
        for (int i = selected->Count() - 1; i >= 0; --i) {
            TAreaInfo *other = selected->Items(i);
            if (!SameRowArea(*other, *Area, valves))
                continue;
            // Boundary and arable area overlap, so adding both would count the ground twice. With
            // a boundary of 10.0 in the row, a click on the arable area of 8.5 takes 10.0 off the
            // sum, and the row ends at 8.5.
            if (other->FromMap != Area->FromMap || (!subArea && IsArableObject(other->MapObjectID) != arable)) {
                sum -= other->WorkedArea;
                selected->Remove(other);
            }
        }
        SelectMapObject(*Area, true);
        // The row's link follows its objects: one that left the selection gives way to the object joining.
        if (TAreaInfo *rowArea = RowArea(row); rowArea && IndexOfMapObject(rowArea->MapObjectID) < 0)
            rowArea->MapObjectID = Area->MapObjectID;
        setRow(row, sum + Area->WorkedArea);
        info(sum + Area->WorkedArea, true);
        return true;
    }
    // For an object that is already selected, a forced call rewrites the row and its text and
    // never deselects, where an ordinary click goes on to the test below.
    if (ForcedAdd) {
        setRow(row, sum + Area->WorkedArea);
        info(sum + Area->WorkedArea, true);
        return true;
    }
    // A click on a selected object: it goes, unless its area changed by more than 5% since.
    TAreaInfo *stored = selected->Items(index);
    // The 5% is measured against the new area. With 10.0 stored, a click at 10.4 differs by 0.4,
    // within 0.52, and deselects the object; one at 11.0 differs by 1.0, more than 0.55, and
    // updates the area instead.
    if (std::abs(stored->WorkedArea - Area->WorkedArea) <= 0.05 * Area->WorkedArea) {
        SelectMapObject(*Area, false);
        bool left = false;
        // Checks whether the row still has another object. With none left the row goes, except
        // when a seeding job is edited, where it stays with an area of 0; otherwise it falls back
        // to the sum of the rest.
        for (int i = 0; i < selected->Count() && !left; ++i)
            left = SameRowArea(*selected->Items(i), *Area, valves);
        if (!left && IsEditingSeedingJob())
            setRow(row, 0);
        else if (!left)
            RemoveSelectedRow(row);
        else
            setRow(row, sum);
        // A row that keeps objects is linked to one of them, never to the one clicked off.
        if (TAreaInfo *rowArea = left ? RowArea(row) : nullptr; rowArea && IndexOfMapObject(rowArea->MapObjectID) < 0)
            for (int i = 0; i < selected->Count(); ++i)
                if (SameRowArea(*selected->Items(i), *Area, valves)) {
                    rowArea->MapObjectID = selected->Items(i)->MapObjectID;
                    break;
                }
        info(left ? sum : 0, false);
        return true;
    }
    // The old figure is kept before it is overwritten, because the text names both the new area
    // and the one it replaced.
    const double previous = stored->WorkedArea;
    stored->WorkedArea = Area->WorkedArea;
    setRow(row, sum + Area->WorkedArea);
    info(sum + Area->WorkedArea, true, previous);
    return true;
}

void TAreaPanelForm::MapViewObjectClick(int ObjectID, double ObjectArea)
{
    Guard(QStringLiteral("MapViewObjectClick"), [&] {
        Global::BeginBusyCursor();
        // Ends the busy cursor on every way out, including the many early returns and an
        // exception, so begin and end stay paired.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        TWizardData &data = Data();
        // Every branch below uses this one scaled figure as the worked area, so a row never mixes
        // the map's raw area with scaled ones.
        const double area = R3(ObjectArea / PadGlobals::AreaScale());
        // A zone polygon stands for its paddock as a whole.
        if (ProgramOptions::Flags().PdkZones && data.MapObjects && data.MapObjects->contains(ObjectID)) {
            // An object linked to several paddocks gives the lowest PdkID. The value -999 means
            // none was found, and the click then does nothing.
            const int pdkID = dbUtil::GetSQLIntegerDef(
                QStringLiteral("SELECT MIN(PdkID) FROM MapLinks WHERE ObjectID = %1").arg(ObjectID), -999);
            if (pdkID == -999)
                return;
            TAreaList paddocks;
            // Declared after the list and so destroyed before it: the borrowed areas are let go
            // before the list's own destructor could free them.
            const auto borrowed = qScopeGuard([&paddocks] { paddocks.Clear(); });
            GetActiveAreaInfoList(paddocks, false);
            for (int i = 0; i < paddocks.Count(); ++i)
                if (paddocks.Items(i)->PdkID == pdkID && paddocks.Items(i)->CropID == -1) {
                    // A copy takes the map link and the drawn area, so the entry in the paddock
                    // list keeps its own figures for later picks.
                    auto copy = AreaInfo::CloneAreaInfo(*paddocks.Items(i));
                    copy->MapObjectID = ObjectID;
                    copy->FromMap = true;
                    copy->WorkedArea = area;
                    UpdateMapAreaSelections(copy.get(), false);
                    RefreshAllMarks();
                    return;
                }
            return;
        }
        // A sub-area drawn for the job.
        if (data.SubAreaMapObjects && data.SubAreaAreaInfo) {
            // The drawn objects and their areas are parallel lists, so a position in one is used
            // in the other. The bounds test covers an object whose area entry doesn't exist. The
            // entry is updated in place and not copied, unlike the picks from the lists.
            const int index = int(data.SubAreaMapObjects->indexOf(ObjectID));
            if (index >= 0 && index < data.SubAreaAreaInfo->Count()) {
                TAreaInfo *entry = data.SubAreaAreaInfo->Items(index);
                entry->WorkedArea = area;
                entry->MapObjectID = ObjectID;
                UpdateMapAreaSelections(entry, false);
                return;
            }
        }
        // A crop of the season.
        if (cbMapObjectSelectionMode->isChecked() && !IsSeedingJob()) {
            int pdkID = 0, link = 0;
            QString code;
            // The list borrows the page's items: emptied, never freed.
            TAreaList crops;
            const auto borrowed = qScopeGuard([&crops] { crops.Clear(); });
            // If no crop is linked to the object, the list stays empty, the loop finds nothing and
            // the message below is shown, just as for a crop that is missing from the list.
            if (MapLinks::FindCropAreaForMapObject(ObjectID, data.Year, pdkID, code, link))
                GetActiveAreaInfoList(crops, true);
            // The code has to match as well as the paddock, since one paddock can carry several
            // crops in a season.
            for (int i = 0; i < crops.Count(); ++i)
                if (crops.Items(i)->PdkID == pdkID && crops.Items(i)->CropCode == code) {
                    auto copy = AreaInfo::CloneAreaInfo(*crops.Items(i));
                    copy->MapObjectID = ObjectID;
                    copy->WorkedArea = area;
                    UpdateMapAreaSelections(copy.get(), false);
                    return;
                }
            VekMessage::ShowMessageBox(QStringLiteral("Map Object Selection"), QStringLiteral("Error"),
                                       QStringLiteral("Unable to find Cropped Area list item for object!?"),
                                       VekMessage::mkError, VekMessage::taCenter);
            return;
        }
        // A paddock's boundary or arable area; an object of none may be assigned now.
        int pdkID = -1, link = 0, kind = 0;
        MapLinks::FindPaddockForMapObjectID(ObjectID, pdkID, link, kind);
        // pdkID is captured by reference, so calling this again after the user has assigned a
        // paddock reads the new one. An object without a link and one linked to a paddock that is
        // no longer current both give no row.
        const auto paddock = [&] {
            return dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT PaddockList.*, :Year AS [Year] FROM PaddockList WHERE "
                               "(PaddockList.IsCurrent <> 0) AND (PaddockList.PdkID = :PdkID)"),
                {{QStringLiteral("Year"), data.Year}, {QStringLiteral("PdkID"), pdkID}});
        };
        std::unique_ptr<TovQuery> q = paddock();
        if (q->Eof()) {
            const int answer = VekMessage::AskYesNoCancel(
                QStringLiteral("Map Object Selection"), QStringLiteral("Confirmation"),
                SysUtils::Format(
                    QStringLiteral("The object you selected has not been assigned... \n\nWould you like to "
                                   "assign a %s or arable area to it now?"),
                    Global::FarmPaddockTermsLower().Paddock),
                VekMessage::mkQuestion, VekMessage::taCenter);
            // Answering anything but yes, or leaving the paddock choice, ends the click without a
            // change to the selection.
            if (answer != VekMessage::mrYes || !PaddockServices::PickPaddockForMapObject(ObjectID))
                return;
            // The link is looked up again instead of being assumed, since the chosen paddock may
            // not have been stored or may not be current. The two exceptions tell these cases
            // apart, and Guard reports them.
            if (!MapLinks::FindPaddockForMapObjectID(ObjectID, pdkID, link, kind))
                throw Exception(QStringLiteral("Link not successfull/1"));
            q = paddock();
            if (q->Eof())
                throw Exception(QStringLiteral("Link not successfull/2"));
        }
        TAreaInfo picked;
        // Loading comes first, because the season, area and map link set after it describe this
        // click and must not be overwritten by the paddock's record.
        picked.LoadFromDataset(q.get());
        picked.Year = data.Year;
        picked.WorkedArea = area;
        picked.DataLinkID = link;
        picked.MapObjectID = ObjectID;
        UpdateMapAreaSelections(&picked, false);
    });
}
