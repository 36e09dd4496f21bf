/*
 * Shows the modal consumables dialog, with a tab for each kind of item, and edits the Consumables
 * rows behind it. Free functions turn rights and settings into page visibility, enabled states and
 * SQL, which the form applies. A non-mix page joins an outline, a query and a detail panel;
 * SelectItem moves the query to the chosen row and reopens the detail grids. FLoading holds
 * selection back during building, FInItemDialog stops refills during crop item dialogs, and
 * RefillPending delays a refill until the query is browsing. ShowConsumablesList posts what is
 * pending on acceptance, and starts the diary work once the form is destroyed.
 */
#include "vek/lists/forms/fmListsSetup.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/inventory/inv_Actives.h"
#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/lists/forms/ListsSetupCommands.h"
#include "vek/lists/forms/ListsSetupPanels.h"
#include "vek/lists/forms/PickItems.h"
#include "vek/lists/forms/fmChemicals.h"
#include "vek/lists/forms/fmFertilizers.h"
#include "vek/lists/forms/fmLSConsum.h"
#include "vek/lists/forms/fmSundries.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace ListsSetup {

namespace {

// The item's name as stored now; empty when it is gone.
QString StoredName(int ConID)
{
    // The name is copied into a QString before ClearSQL, after which q must not be read. A null or
    // inactive query gives the same empty result as a missing row, so a caller cannot tell a
    // failed read from a deleted item.
    TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID = %1").arg(ConID));
    const QString name =
        q && q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("Consumable"))->AsString() : QString();
    dbUtil::ClearSQL();
    return name;
}

// The stored Type of a page that has exactly one. Fertilisers have two, 1 and 9, which PageSQL
// handles itself, so they fall to 0 here together with the mix pages.
int PageType(int Page)
{
    switch (Page) {
    case pgChemicals:
        return 2;
    case pgSundries:
        return 4;
    case pgVeterinary:
        return 16;
    case pgFeed:
        return 32;
    default:
        return 0;
    }
}

} // namespace

// Works from its argument alone, so a given set of inputs gives the same rights wherever it is
// called.
TListsRights ComputeRights(const TRightsInputs &In)
{
    TListsRights r;
    r.CanEditLists = In.IsAdmin || In.ConfigAdminWrite || In.ConsumablesInventoryWrite;
    // The two rights are independent outside Wendmoor. An administrator without cropping write
    // access gets CanEditLists true and CroppingViewOnly true, which is why later code tests both
    // before it allows a change. Under Wendmoor one is simply the opposite of the other.
    r.CroppingViewOnly = In.Wendmoor ? !r.CanEditLists : !In.CroppingWrite;
    // ConfigAdminWrite makes the livestock lists editable even without livestock write access. The
    // navigator and the live query of those pages still ask for LivestockWrite, so it is kept as a
    // right of its own.
    r.LivestockListsEditable = (In.LivestockWrite && In.AllowLSEdit) || In.ConfigAdminWrite;
    r.LivestockWrite = In.LivestockWrite;
    return r;
}

TRightsInputs CurrentRightsInputs()
{
    TRightsInputs in;
    TVekPermission *p = UserCaps::Permissions();
    in.IsAdmin = UserCaps::UserIsAdmin();
    in.ConfigAdminWrite = p->GlobalRoles->ConfigAdmin->Write();
    in.ConsumablesInventoryWrite = p->Cropping->ConsumablesInventory->Write();
    in.CroppingWrite = p->Cropping->Write();
    in.Wendmoor = CompanySettings::IsWendmoor();
    in.LivestockWrite = p->Livestock->Write();
    in.AllowLSEdit = Global::AllowLSEdit();
    return in;
}

// ShowConsumablesList takes this snapshot once, before the form is built, and the form works from
// it as FSettings. Options changed while the dialog is open do not reach it.
TScreenSettings CurrentScreenSettings()
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    const ProgramOptions::TOptionInputs &in = ProgramOptions::LastInputs();
    TScreenSettings s;
    s.Chemicals = f.Chemicals;
    s.Fertilisers = f.Fertilisers;
    s.Sundries = f.Sundries;
    s.Inventory = f.Inventory;
    s.LivestockModule = in.Livestock;
    s.CropOnlyEdition = in.CropOnly();
    s.Sedrowick = in.CropDiary();
    s.VitOnly = in.VitOnly;
    s.Horticulture = in.UseHorticulture;
    const ConsumableDialogs::TDialogOptions o = ConsumableDialogs::Options();
    s.Orbanvale = o.Orbanvale;
    s.ConsumableInterfacing = o.ConsumableInterfacing;
    s.ChemicalDatabase = o.ChemicalDatabaseInUse;
    s.Metric = o.Metric;
    s.UseCorvalume = in.UseCorvalume;
    s.Country3 = in.IsCountry(3);
    s.ShowCACode = ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
    return s;
}

bool PageShown(int Page, const TScreenSettings &S)
{
    switch (Page) {
    case pgChemicals:
        return S.Chemicals;
    case pgFertilisers:
        return S.Fertilisers;
    case pgSundries:
        return S.Sundries && !S.Sedrowick;
    case pgVeterinary:
    case pgFeed:
        return S.LivestockModule && !S.CropOnlyEdition;
    // The mix pages end here, so their tabs are built but stay hidden.
    default:
        return false;
    }
}

// Empty means that the query has no usable row; OutlineHasItems tells whether the outline shows
// anything. The two can differ, for instance when a filled outline stands beside a query that has
// been closed.
TPageState PageState(int Page, bool Empty, bool OutlineHasItems, const TListsRights &R, unsigned char Options)
{
    const bool livestock = Page == pgVeterinary || Page == pgFeed;
    TPageState s;
    s.Panel = !Empty;
    s.Controls = !Empty && R.CanEditLists;
    s.Picklist = !Empty;
    // An empty page allows adding when its outline is empty too, so that a first item can be
    // entered. With Empty true and items still in the outline the list and the query disagree, and
    // adding is off.
    s.Add = R.CanEditLists && !R.CroppingViewOnly && (!Empty || !OutlineHasItems);
    s.Navigator = livestock ? R.LivestockWrite && R.LivestockListsEditable && !Empty : !R.CroppingViewOnly && !Empty;
    s.Notes = !Empty && OutlineHasItems;
    s.Browse = !Empty;
    // Copies the navigator's state, so it must come after the assignment of s.Navigator.
    s.Tools = s.Navigator;
    s.ToolsItems = R.CanEditLists && !Empty;
    // Both commands need their option bit from the caller and cropping write access. That holds on
    // the livestock pages too, which otherwise go by the livestock rights.
    s.Backdate = (Options & clo_BackdateVisible) && !R.CroppingViewOnly && !Empty;
    s.Inventory = (Options & clo_InventoryEnabled) && !R.CroppingViewOnly && !Empty;
    return s;
}

namespace {

// The facts of each page, by page number; the mix pages have none.
struct TPageInfo {
    const char *Kind, *HideCaption, *HideSetting;
    unsigned char ListNo;
};
// Indexed by page number, so the rows must stay in the order of the page constants, as must the
// captions in the constructor. A new page needs an entry in both places.
const TPageInfo kPages[PageCount] = {
    {"Chemical", "Hide Non Current Chemicals", "ConfigShowHiddenChems", 3},
    {"", "", "", 0},
    {"Fertiliser", "Hide Non Current Fertilisers", "ConfigShowHiddenFerts", 5},
    {"", "", "", 0},
    {"Sundry Item", "Hide Non Current Sundries", "ConfigShowHiddenSunds", 14},
    {"Veterinary Treatment Item", "Hide Non Current Items", "ConfigShowHiddenVets", 23},
    {"Supplementary Feeding Item", "Hide Non Current Feeds", "ConfigShowHiddenFeeds", 35},
};

// A page number out of range gets the row of the chemical mixes: empty texts and list number 0.
const TPageInfo &Info(int Page)
{
    return kPages[Page >= 0 && Page < PageCount ? Page : pgChemMixes];
}

} // namespace

QString KindWord(int Page)
{
    return QLatin1String(Info(Page).Kind);
}

QString HideCaption(int Page)
{
    return QLatin1String(Info(Page).HideCaption);
}

// The stored value is the state of the hide box itself: true means that non-current items are left
// out, whatever the wording of the key suggests. HideClicked writes it and the constructor reads
// it back.
QString HideSetting(int Page)
{
    return QLatin1String(Info(Page).HideSetting);
}

// The number under which ListRefresh is told that the list of this page has changed; 0 for the mix
// pages.
unsigned char ListNumber(int Page)
{
    return Info(Page).ListNo;
}

// Builds the statement that fills a page. Sundries with the hide box ticked give WHERE [Type] = 4
// AND CurrentlyInUse <> 0 ORDER BY Consumable. ShowOnceOffBlends matters for the fertiliser page
// alone.
QString PageSQL(int Page, bool HideNonCurrent, bool ShowOnceOffBlends)
{
    QString where;
    // The brackets round the two types are needed because AND binds tighter than OR. Without them
    // the conditions added below would apply to type 9 only, and every row of type 1 would come
    // through.
    if (Page == pgFertilisers) {
        where = QStringLiteral("([Type] = 1 OR [Type] = 9)");
        // The null test keeps fertilisers without a FertType. In SQL, NULL <> 2 is not true, so
        // the comparison alone would drop them along with the once-off blends.
        if (!ShowOnceOffBlends)
            where += QStringLiteral(" AND (FertType IS NULL OR FertType <> 2)");
    } else {
        // The type is the page's own constant, never outside input.
        where = QStringLiteral("[Type] = %1").arg(PageType(Page));
    }
    // A row whose CurrentlyInUse is null fails this comparison and is hidden like one that holds
    // 0.
    if (HideNonCurrent)
        where += QStringLiteral(" AND CurrentlyInUse <> 0");
    return QStringLiteral("SELECT Consumables.*, Cost AS Cost_ClientPrice FROM Consumables WHERE ") + where +
           QStringLiteral(" ORDER BY Consumable");
}

// ---- The form

namespace {

// A drop-down editor for an integer column of a grid: the choices are (value, text) pairs; the chosen value is
// written into the row, which is posted through the form's checks.
class TChoiceDelegate : public QStyledItemDelegate {
public:
    // Keeps the pointer to Choices, not a copy, so the list must outlive the delegate. In return a
    // list refilled in place is seen the next time an editor opens.
    TChoiceDelegate(QObject *Parent, const QList<QPair<int, QString>> *Choices,
                    std::function<void(int Row, int Value)> Write)
        : QStyledItemDelegate(Parent), FChoices(Choices), FWrite(std::move(Write))
    {
    }
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(Parent);
        for (const auto &c : *FChoices)
            combo->addItem(c.second, c.first);
        return combo;
    }
    // The cell displays a name and not the stored number, so the current choice is found by its
    // text. A text that is not among the choices gives index -1: the combo starts blank, and
    // setModelData writes nothing unless the user picks an entry.
    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        auto *combo = static_cast<QComboBox *>(Editor);
        combo->setCurrentIndex(combo->findText(Index.data(Qt::DisplayRole).toString()));
    }
    // The model is bypassed on purpose of the checks: the value goes to FWrite, which edits and
    // posts the dataset row, so the same handlers run as for any other change.
    void setModelData(QWidget *Editor, QAbstractItemModel *, const QModelIndex &Index) const override
    {
        auto *combo = static_cast<QComboBox *>(Editor);
        if (combo->currentIndex() >= 0)
            FWrite(Index.row(), combo->currentData().toInt());
    }

private:
    const QList<QPair<int, QString>> *FChoices;
    std::function<void(int Row, int Value)> FWrite;
};

// The null test comes first because a null QVariant converts to 0, which could match a choice with
// the value 0. A value that is not in the list also gives an empty text.
QString ChoiceText(const QList<QPair<int, QString>> &Choices, const QVariant &Value)
{
    if (Value.isNull() || !Value.isValid())
        return QString();
    for (const auto &c : Choices)
        if (c.first == Value.toInt())
            return c.second;
    return QString();
}

// The names shown for an integer field of a grid.
void ShowChoiceNames(TField *Field, const QList<QPair<int, QString>> *Choices, const QString &Label)
{
    // FindField returns null for a column the result set does not have, and callers pass its
    // result straight in.
    if (!Field)
        return;
    Field->SetDisplayLabel(Label);
    // The handler holds the pointer and looks the name up at each display, so a refilled list
    // shows without setting the handler again. The list has to live as long as the field.
    Field->OnGetText = [Choices](TField *Sender, QString &Text, bool) { Text = ChoiceText(*Choices, Sender->Value()); };
}

// Names that the dataset does not have are skipped.
void HideFields(TDataSet *DataSet, std::initializer_list<const char *> Names)
{
    for (const char *n : Names)
        if (TField *f = DataSet->FindField(QLatin1String(n)))
            f->SetVisible(false);
}

} // namespace

// The order of the steps matters. The choice lists come first, then the pages, then the two grids,
// which are looked up inside the panels the pages have built. After that the pages are filled and
// an item is selected, and only then does selection handling start.
TListsForm::TListsForm(int Page, int ItemID, unsigned char Options, const TListsRights &Rights,
                       const TScreenSettings &S, QWidget *Parent)
    : QDialog(Parent), FOptions(Options), FRights(Rights), FSettings(S)
{
    setObjectName(QStringLiteral("ListsForm"));
    setWindowTitle(QStringLiteral("Consumables List"));
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(FPages);
    auto *bottom = new QHBoxLayout;
    FViewMode = new QLabel(QStringLiteral(" View Mode Only "), this);
    FViewMode->setObjectName(QStringLiteral("lblViewMode"));
    FViewMode->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    FViewMode->setVisible(false);
    bottom->addWidget(FViewMode);
    bottom->addStretch();
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    FClose->setObjectName(QStringLiteral("btnClose"));
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(FClose);
    layout->addLayout(bottom);

    Global::BeginBusyCursor();
    // Ends the busy cursor on every way out of the constructor, including an exception.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // While this is set SelectItem returns at once, so the selections made during filling do not
    // open the detail grids.
    FLoading = true;
    // The choices of the actives grid: the master actives and the system units by short name.
    ReadActiveChoices();
    {
        // The system units of the measurement system, by short name.
        TwwDBComboBox units;
        // This combo is not part of the form. FillUnitsList works on a combo, so a local one is
        // filled, its value and text pairs are copied to FUnitChoices, and it goes away with this
        // block.
        units.SetMapList(true);
        dBLists::FillUnitsList(&units, QStringLiteral("?MLADVO"), 1 | 4 | 8 | 0x20);
        for (int i = 0; i < units.count(); ++i)
            FUnitChoices << qMakePair(units.MappedValue(i).toInt(), units.itemText(i));
    }
    ReadNutrientNames();

    const char *captions[PageCount] = {"Chemicals", "Chemical Mixes",       "Fertilisers",          "Fertiliser Mixes",
                                       "Sundries",  "Veterinary Treatment", "Supplementary Feeding"};
    // Pages that stay hidden are built as well, because code such as PostAll goes through all of
    // them and expects an outline on each.
    for (int p = 0; p < PageCount; ++p)
        BuildPage(p, QLatin1String(captions[p]));
    BuildActives();
    BuildNutrients();

    for (int p : {int(pgChemicals), int(pgFertilisers), int(pgSundries), int(pgVeterinary), int(pgFeed)}) {
        // A page that is merely switched off is still filled; one whose items the edition lacks is
        // skipped. With Chemicals off, PageShown is false but the second condition is false too,
        // so the page is filled. A hidden livestock page, or sundries under Sedrowick, is left
        // empty.
        if (!PageShown(p, FSettings) && (p == pgSundries ? FSettings.Sedrowick : Livestock(p)))
            continue; // the edition has no such items
        // The box must have its value before FillPage, which reads it to build the SQL.
        FPage[size_t(p)].Hide->blockSignals(true);
        // A missing setting counts as ticked.
        FPage[size_t(p)].Hide->setChecked(ConfigFiler::GetConfigBoolean(2, HideSetting(p), true));
        FPage[size_t(p)].Hide->blockSignals(false);
        // The tick just mirrors the setting for the user; FillPage reads the setting itself, not
        // the menu action.
        if (p == pgFertilisers)
            if (QAction *a = ToolsAction(pgFertilisers, QStringLiteral("Show \"Once Off\" Special Blends")))
                a->setChecked(ConfigFiler::GetConfigBoolean(1, QStringLiteral("FertBlendShowOnceOff"), false));
        FillPage(p);
    }
    // Tabs are hidden and not removed, so a tab's index remains its page number. CurrentPage
    // relies on this.
    for (int p = 0; p < PageCount; ++p)
        FPages->setTabVisible(p, PageShown(p, FSettings));
    // A requested page that is out of range or hidden is ignored, and the tab control keeps the
    // page it has.
    if (Page >= 0 && Page < PageCount && PageShown(Page, FSettings))
        FPages->setCurrentIndex(Page);
    TMultiOutline *outline = Outline(CurrentPage());
    // Outline items count from 1. Without an ItemID, or when the item is not on the current page,
    // index is not positive and the first item is selected.
    if (outline->ItemCount() > 0) {
        const int index = ItemID > 0 ? Global::FindID(outline, ItemID) : -1;
        outline->SetSelectedItem(index > 0 ? index : 1);
    }
    ApplySettingsToPanels();
    FLoading = false;
    // Connected after the first page is chosen, so choosing it does not run PageChanged. The
    // explicit call below does that once, now that FLoading is off and SelectItem will act.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    PageChanged();
    outline->setFocus();
}

TListsForm::~TListsForm()
{
    // The controls go before the data sources they watch.
    FActivesGrid->removeEventFilter(this);
    FActivesGrid->SetDataSource(nullptr);
    FNutrientsGrid->SetDataSource(nullptr);
    // Handlers of the actives source may still fire while the queries are torn down.
    // ApplyActivesState tests the grid for null and then leaves the panel alone.
    FActivesGrid = FNutrientsGrid = nullptr;
    // Members such as the queries and sources are destroyed before the QDialog base class deletes
    // its child widgets, so the bound controls have to be deleted here. Taking direct children
    // only avoids deleting a widget twice, as each one takes its own children with it.
    for (TPageParts &parts : FPage)
        if (parts.Panel)
            for (QWidget *w : parts.Panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                delete w;
}

// Sets what depends on settings and rights that stay fixed while the form is open, mostly
// visibility. ApplyPageState sets what follows the current data.
void TListsForm::ApplySettingsToPanels()
{
    const bool available = FSettings.ChemicalDatabase;
    for (int p = 0; p < PageCount; ++p) {
        // The mix pages have no tools menu.
        if (!FPage[size_t(p)].ToolsMenu)
            continue;
        for (QAction *a : FPage[size_t(p)].ToolsMenu->actions()) {
            // Actions are recognised by their caption. A caption changed in BuildCommands has to
            // be changed here, in ApplyPageState and in calls of ToolsAction as well, or the rule
            // for it silently stops applying.
            const QString text = a->text();
            if (text == QLatin1String("&Inventory..."))
                a->setVisible(FSettings.Inventory && !FSettings.Sedrowick);
            else if (text == QLatin1String("&Backdate Costs..."))
                a->setVisible((FOptions & clo_BackdateVisible) && BackDaterAvailable());
            else if (text == QLatin1String("Chemical Database...") || text == QLatin1String("Update Actives"))
                a->setVisible(available);
            else if (text == QLatin1String("Corvalume"))
                a->setVisible(false); // the label service's commands have no behaviour yet
        }
    }
    // The C.A. code: by the user's setting, always under the label service or in country 3.
    for (int p : {int(pgChemicals), int(pgVeterinary), int(pgFeed)})
        if (QWidget *row = FPage[size_t(p)].Panel->findChild<QWidget *>(QStringLiteral("paCACode"))) {
            const bool shown = FSettings.ShowCACode || FSettings.UseCorvalume || FSettings.Country3;
            row->setVisible(shown);
            if (QLabel *label = FPage[size_t(p)].Panel->findChild<QLabel *>(QStringLiteral("lblCACode")))
                label->setVisible(shown);
        }
    // Withholding per crop is not offered in a viticulture-only dataset, nor to a view-only user.
    if (QWidget *perCrop = FPage[pgChemicals].Panel->findChild<QWidget *>(QStringLiteral("btnWHPPerCrop")))
        perCrop->setVisible(!FSettings.VitOnly && !FRights.CroppingViewOnly);
    // Only the editing bit is changed; the grid's other options stay as they were. Without the
    // rights the rows can still be viewed.
    if (TDBGrid *grid = ActivesGrid())
        grid->SetOptions(FRights.CanEditLists && !FRights.CroppingViewOnly ? grid->Options() | dgEditing
                                                                           : grid->Options() & ~dgEditing);
    if (TDBGrid *grid = NutrientsGrid())
        grid->SetOptions(FRights.CanEditLists && !FRights.CroppingViewOnly ? grid->Options() | dgEditing
                                                                           : grid->Options() & ~dgEditing);
}

// Builds the widgets for any page, then, except for the mix pages, the query, data source, detail
// panel, commands and handlers.
void TListsForm::BuildPage(int Page, const QString &Caption)
{
    TPageParts &parts = FPage[size_t(Page)];
    auto *page = new QWidget;
    // The caption without its spaces makes the name, for example tsChemicalMixes; the buttons
    // below are named the same way, as in btnAddChemicalMixes.
    page->setObjectName(QStringLiteral("ts") + QString(Caption).remove(QLatin1Char(' ')));
    auto *column = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    column->addLayout(row, 1);
    auto *left = new QVBoxLayout;
    parts.Outline = new TMultiOutline(page);
    parts.Outline->MultiSelect = false;
    // The selected item stays marked while the detail panel has the focus.
    parts.Outline->SetOutlineOptions(parts.Outline->Options() | ooAlwaysShowHighlight);
    parts.Outline->setMinimumWidth(240);
    left->addWidget(parts.Outline, 1);
    parts.Hide = new QCheckBox(HideCaption(Page), page);
    left->addWidget(parts.Hide);
    auto *buttons = new QHBoxLayout;
    const QString add = Page == pgChemicals     ? QStringLiteral("&Add Chemical")
                        : Page == pgFertilisers ? QStringLiteral("&Add Fertiliser")
                        : Page == pgSundries    ? QStringLiteral("&Add Item")
                                                : QStringLiteral("&Add...");
    parts.Add = new QPushButton(add, page);
    parts.Edit = new QPushButton(QStringLiteral("&Edit ..."), page);
    parts.Delete = new QPushButton(QStringLiteral("&Delete ..."), page);
    // Named by their page, as every page has its own.
    for (auto [button, name] : {std::pair(parts.Add, "btnAdd"), std::pair(parts.Edit, "btnEdit"),
                                std::pair(parts.Delete, "btnDelete")})
        button->setObjectName(QLatin1String(name) + QString(Caption).remove(QLatin1Char(' ')));
    buttons->addWidget(parts.Add);
    buttons->addWidget(parts.Edit);
    buttons->addWidget(parts.Delete);
    left->addLayout(buttons);
    row->addLayout(left);
    parts.Panel = new QGroupBox(page);
    parts.Panel->setObjectName(QStringLiteral("pnlDetails"));
    auto *panel = new QVBoxLayout(parts.Panel);
    parts.Picklist = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), parts.Panel);
    parts.Picklist->setObjectName(QStringLiteral("chkPicklist"));
    panel->addWidget(parts.Picklist);
    panel->addStretch();
    row->addWidget(parts.Panel, 1);
    FPages->addTab(page, Caption);

    // For a mix page Query, Source, Navigator and ToolsMenu stay null. Code that may meet such a
    // page has to test for that, as FillPage and SelectItem do.
    if (Page == pgChemMixes || Page == pgFertMixes)
        return;
    parts.Query = std::make_unique<TovQuery>();
    parts.Query->SetDatabaseName(dbUtil::CurrentDataAlias);
    // Asks for an editable result set only when the user may write. ApplyPageState later checks
    // CanModify, since a request need not be granted.
    parts.Query->SetRequestLive(Livestock(Page) ? FRights.LivestockWrite : !FRights.CroppingViewOnly);
    parts.Source = std::make_unique<TDataSource>(parts.Query.get());
    ListsSetupPanels::TPanelSettings ps;
    ps.Horticulture = FSettings.Horticulture;
    ps.VitOnly = FSettings.VitOnly;
    ps.Orbanvale = FSettings.Orbanvale;
    ps.ConsumableInterfacing = FSettings.ConsumableInterfacing;
    ps.ChemicalDatabase = FSettings.ChemicalDatabase;
    ps.Metric = FSettings.Metric;
    ps.EPALabel = FSettings.UseCorvalume || FSettings.Country3;
    // Must run before the findChild calls below, which look up the panel's controls by name. A
    // control that this page does not have gives null, and its connection is skipped.
    ListsSetupPanels::BuildDetailPanel(Page, parts.Panel, parts.Source.get(), ps);
    BuildCommands(Page, page, column);

    parts.Source->OnUpdateData = [this, Page](TDataSource *) { PageUpdateData(Page); };
    // A null Field stands for a change of the record as a whole, such as a move to another row.
    // Changes to a single field are passed over, so typing does not reload the notes and the boxes
    // each time.
    parts.Source->OnDataChange = [this, Page](TDataSource *, TField *Field) {
        if (!Field)
            PageDataChange(Page);
    };
    parts.Query->AfterPost = [this, Page](TDataSet *) { QueryAfterPost(Page); };
    parts.Query->AfterDelete = [this, Page](TDataSet *) { QueryAfterPost(Page); };
    // The list is marked as soon as editing begins, so it counts as changed even if the edit is
    // cancelled.
    parts.Query->AfterEdit = [Page](TDataSet *) { ListRefresh::MarkListChanged(ListNumber(Page)); };
    // The picklist and liquid boxes are set by code and not by the data source, so after a cancel
    // they have to be read from the row again.
    parts.Query->AfterCancel = [this, Page](TDataSet *) { PageDataChange(Page); };
    // Both events lead to SelectItem, which may therefore run more than once for one move. A
    // repeat finds the row already current and does not move the query.
    parts.Outline->OnSelect = [this, Page] { SelectItem(Page); };
    parts.Outline->OnChange = [this, Page](TOutlineNode *) { SelectItem(Page); };
    connect(parts.Hide, &QCheckBox::clicked, this, [this, Page] { HideClicked(Page); });
    connect(parts.Picklist, &QCheckBox::clicked, this, [this, Page] { PicklistClicked(Page); });
    connect(parts.Add, &QPushButton::clicked, this, [this] { AddItem(); });
    connect(parts.Edit, &QPushButton::clicked, this, [this] { EditItem(); });
    connect(parts.Delete, &QPushButton::clicked, this, [this] { DeleteItem(); });
    if (auto *rateType = parts.Panel->findChild<QComboBox *>(QStringLiteral("cbRateType")))
        connect(rateType, &QComboBox::activated, this, [this, Page] {
            // The rate's text follows the rate type at once.
            ListsSetupPanels::RefreshStaticTexts(FPage[size_t(Page)].Panel);
        });
    if (auto *perCrop = parts.Panel->findChild<QPushButton *>(QStringLiteral("btnWHPPerCrop")))
        connect(perCrop, &QPushButton::clicked, this, [this] { WHPPerCropClick(); });
    if (auto *liquid = parts.Panel->findChild<QCheckBox *>(QStringLiteral("chkLiquid")))
        connect(liquid, &QCheckBox::clicked, this, [this](bool Checked) { LiquidClicked(Checked); });
    if (auto *pick = parts.Panel->findChild<QPushButton *>(QStringLiteral("btnPickNutrients")))
        connect(pick, &QPushButton::clicked, this, [this] { PickNutrientsClick(); });
    // The two buttons share one handler, which tells them apart by the Tag property of the button
    // clicked.
    for (const char *name : {"btnAddActive", "btnDeleteActive"})
        if (auto *b = parts.Panel->findChild<QPushButton *>(QLatin1String(name)))
            connect(b, &QPushButton::clicked, this, [this, b] { ActivesButtonClick(b->property("Tag").toInt()); });
    if (auto *view = parts.Panel->findChild<QPushButton *>(QStringLiteral("btnViewActive")))
        connect(view, &QPushButton::clicked, this, [this] { ViewActiveClick(); });
}

// Adds the navigator, the command buttons and the tools menu. The menu's edit and delete entries
// call the same methods as the buttons, so checks belong in those methods and not in the
// connections.
void TListsForm::BuildCommands(int Page, QWidget *PageWidget, QBoxLayout *Layout)
{
    TPageParts &parts = FPage[size_t(Page)];
    const int tag = Page == pgChemicals     ? 1
                    : Page == pgFertilisers ? 2
                    : Page == pgSundries    ? 3
                    : Page == pgVeterinary  ? 4
                                            : 5;
    auto *bar = new QHBoxLayout;
    parts.Navigator = new QWidget(PageWidget);
    parts.Navigator->setObjectName(QStringLiteral("Navigator"));
    parts.Navigator->setProperty("Tag", tag);
    auto *nav = new QHBoxLayout(parts.Navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    const char *glyphs[] = {"|<", "<", ">", ">|", "\u2713", "\u2717"};
    const char *hints[] = {"First", "Prior", "Next", "Last", "Post edit", "Cancel edit"};
    // The position b is what NavigatorClick receives, 0 for First up to 5 for Cancel edit, so
    // glyphs, hints and that method must agree on the order.
    for (int b = 0; b < 6; ++b) {
        auto *button = new QToolButton(parts.Navigator);
        // The last two glyphs lie outside Latin-1, hence fromUtf8.
        button->setText(QString::fromUtf8(glyphs[b]));
        button->setToolTip(QLatin1String(hints[b]));
        // The first word of the hint makes the name: "Post edit" gives nbPost.
        button->setObjectName(
            QStringLiteral("nb%1").arg(QString::fromLatin1(hints[b]).split(QLatin1Char(' ')).first()));
        connect(button, &QToolButton::clicked, this, [this, Page, b] { NavigatorClick(Page, b); });
        nav->addWidget(button);
    }
    bar->addWidget(parts.Navigator);
    bar->addStretch();
    parts.Notes = new QPushButton(QStringLiteral("&Notes"), PageWidget);
    parts.Browse = new QPushButton(QStringLiteral("&Browse"), PageWidget);
    parts.Tools = new QPushButton(QStringLiteral("&Tools"), PageWidget);
    parts.Tools->setProperty("Tag", tag);
    for (QPushButton *b : {parts.Notes, parts.Browse, parts.Tools})
        bar->addWidget(b);
    Layout->addLayout(bar);
    connect(parts.Notes, &QPushButton::clicked, this, [this, Page] { ShowNotes(Page); });
    connect(parts.Browse, &QPushButton::clicked, this, [this, Page] { BrowseList(Page); });
    connect(parts.Tools, &QPushButton::clicked, this, [this, Page] { ShowTools(Page); });
    // Starts hidden. PageDataChange loads the item's notes into it and hands it to
    // UpdateNotesButton.
    parts.RichText = new QTextEdit(PageWidget);
    parts.RichText->setVisible(false);

    // The tools menu of the page.
    parts.ToolsMenu = new QMenu(parts.Tools);
    const QString kind = Page == pgChemicals     ? QStringLiteral("Chemical")
                         : Page == pgFertilisers ? QStringLiteral("Fertiliser")
                         : Page == pgSundries    ? QStringLiteral("Item")
                         : Page == pgVeterinary  ? QStringLiteral("Vet Item")
                                                 : QStringLiteral("Feed Item");
    QMenu *menu = parts.ToolsMenu;
    connect(menu->addAction(QStringLiteral("&Delete %1").arg(kind)), &QAction::triggered, this,
            [this] { DeleteItem(); });
    connect(menu->addAction(QStringLiteral("&Edit %1...").arg(kind)), &QAction::triggered, this,
            [this] { EditItem(); });
    connect(menu->addAction(QStringLiteral("&Backdate Costs...")), &QAction::triggered, this,
            [this, Page] { BackdateCosts(Page); });
    connect(menu->addAction(QStringLiteral("&Inventory...")), &QAction::triggered, this, [this] { ShowInventory(); });
    if (Page == pgChemicals) {
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Chemical Database...")), &QAction::triggered, this,
                [this] { ChemicalDatabaseClick(); });
        connect(menu->addAction(QStringLiteral("Update Actives")), &QAction::triggered, this,
                [this] { UpdateActivesClick(); });
        menu->addSeparator();
        QMenu *label = menu->addMenu(QStringLiteral("Corvalume"));
        label->addAction(QStringLiteral("Fill Master List"));
        label->addAction(QStringLiteral("Refresh Master List"));
    } else if (Page == pgFertilisers) {
        menu->addSeparator();
        QAction *onceOff = menu->addAction(QStringLiteral("Show \"Once Off\" Special Blends"));
        onceOff->setCheckable(true);
        connect(onceOff, &QAction::triggered, this, [this] { ShowOnceOffBlends(); });
    }
}

// Clears and refills the same list object, because the delegates and the name handlers hold
// pointers to it. An error is shown and not passed on, so the form still opens, with whatever had
// been read by then.
void TListsForm::ReadActiveChoices()
{
    FActiveChoices.clear();
    try {
        std::unique_ptr<TovQuery> actives = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT DISTINCT ActiveID, Active FROM Actives ORDER BY Active"));
        // The loop condition also covers a query that is null or did not open; the list then stays
        // empty.
        for (; actives && actives->Active() && !actives->Eof(); actives->Next())
            FActiveChoices << qMakePair(actives->FieldByName(QStringLiteral("ActiveID"))->AsInteger(),
                                        actives->FieldByName(QStringLiteral("Active"))->AsString());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsSetup.FormCreate()"));
    }
}

// Prepares the query, handlers and editors of the actives grid without opening the query.
// ReopenActives does that once a chemical is selected and :ConID has a value.
void TListsForm::BuildActives()
{
    TDBGrid *grid = FActivesGrid = FPage[pgChemicals].Panel->findChild<TDBGrid *>(QStringLiteral("grdActives"));
    FActives = std::make_unique<TovQuery>();
    FActives->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The column order counts: once ConID, ClientID and URI are hidden, the grid shows ActiveID,
    // Quantity, NumeratorUnitID and DenominatorUnitID as columns 0 to 3, and the editors below are
    // assigned by those numbers.
    FActives->SetSQL(
        QStringLiteral("SELECT ConID, ActiveID, Quantity, NumeratorUnitID, DenominatorUnitID, ClientID, URI "
                       "FROM ConsumablesActiveIngredients WHERE ConID = :ConID"));
    FActives->SetRequestLive(!FRights.CroppingViewOnly);
    FActivesSource = std::make_unique<TDataSource>(FActives.get());
    FActives->AfterOpen = [this](TDataSet *DataSet) {
        // A chemical taken from the chemical database may have added actives to the master list since the last
        // opening.
        ReadActiveChoices();
        HideFields(DataSet, {"ConID", "ClientID", "URI"});
        ShowChoiceNames(DataSet->FindField(QStringLiteral("ActiveID")), &FActiveChoices, QStringLiteral("Active"));
        ShowChoiceNames(DataSet->FindField(QStringLiteral("NumeratorUnitID")), &FUnitChoices, QStringLiteral("Unit"));
        ShowChoiceNames(DataSet->FindField(QStringLiteral("DenominatorUnitID")), &FUnitChoices,
                        QStringLiteral("per Unit"));
        if (TField *q = DataSet->FindField(QStringLiteral("Quantity")))
            q->SetDisplayFormat(QStringLiteral("0.###"));
    };
    // Links the new row to the chemical that is current on the page; without the ConID it would
    // not come back when the query is reopened.
    FActives->OnNewRecord = [this](TDataSet *DataSet) {
        TovQuery *chem = Query(pgChemicals);
        DataSet->FieldByName(QStringLiteral("ConID"))
            ->SetAsInteger(chem->FieldByName(QStringLiteral("ConID"))->AsInteger());
        DataSet->FieldByName(QStringLiteral("NumeratorUnitID"))->SetAsInteger(1);
        const int per =
            ActiveDenominatorUnit(chem->FieldByName(QStringLiteral("PurchUnits"))->AsInteger(), FSettings.Metric);
        // When no unit can be derived from the purchase units, the field is left for the user to
        // fill.
        if (per > 0)
            DataSet->FieldByName(QStringLiteral("DenominatorUnitID"))->SetAsInteger(per);
    };
    FActives->BeforePost = [this](TDataSet *DataSet) {
        const TActiveRowCheck check = CheckActiveRow(DataSet);
        if (check == arRepeated)
            VekMessage::ShowMessageBox(QStringLiteral("Consumable Actives"), QStringLiteral("Please Note"),
                                       RepeatedActiveText(ChoiceText(
                                           FActiveChoices, DataSet->FieldByName(QStringLiteral("ActiveID"))->Value())),
                                       VekMessage::mkNote, VekMessage::taCenter);
        // EAbort stops the post, so the row stays in editing. A message is shown here for a
        // repeated active alone; the other refusals leave this handler without one.
        if (check != arOk)
            throw EAbort();
    };
    // Runs after the row is stored, so a refused active does not reach the local master list.
    FActives->AfterPost = [this](TDataSet *DataSet) {
        if (FSettings.Sedrowick)
            return;
        const QVariant id = DataSet->FieldByName(QStringLiteral("ActiveID"))->Value();
        inv_Actives::AddActiveToLocalMasterList(id.toInt(), ChoiceText(FActiveChoices, id));
    };
    // Both events are needed: the first follows moves between rows, the second the change between
    // browsing and editing.
    FActivesSource->OnDataChange = [this](TDataSource *, TField *) { ApplyActivesState(); };
    FActivesSource->OnStateChange = [this](TDataSource *) { ApplyActivesState(); };
    grid->SetDataSource(FActivesSource.get());
    grid->OnEditError = [](TDBGrid *, const QString &) {}; // refusals were shown by the checks
    // Makes the write function for one column. Field is kept as a bare pointer, which is sound for
    // the string literals passed below but would not be for a temporary string.
    const auto write = [this](const char *Field) {
        return [this, Field](int Row, int Value) {
            // Edit works on the dataset's current row, so the row whose editor was closed has to
            // be made current first.
            ActivesGrid()->Model()->SetCurrentRow(Row);
            if (!FActives->CanModify())
                return;
            FActives->Edit();
            FActives->FieldByName(QLatin1String(Field))->SetAsInteger(Value);
            // Each choice is posted at once, so the BeforePost checks judge the row after every
            // pick and not just when it is complete.
            PostActives();
        };
    };
    grid->setItemDelegateForColumn(0, new TChoiceDelegate(grid, &FActiveChoices, write("ActiveID")));
    grid->setItemDelegateForColumn(2, new TChoiceDelegate(grid, &FUnitChoices, write("NumeratorUnitID")));
    grid->setItemDelegateForColumn(3, new TChoiceDelegate(grid, &FUnitChoices, write("DenominatorUnitID")));
    grid->installEventFilter(this);
}

// The counterpart of BuildActives for fertilisers; ReopenNutrients gives :ConID its value and
// opens the query.
void TListsForm::BuildNutrients()
{
    TDBGrid *grid = FNutrientsGrid = FPage[pgFertilisers].Panel->findChild<TDBGrid *>(QStringLiteral("grdNutrients"));
    FNutrients = std::make_unique<TovQuery>();
    FNutrients->SetDatabaseName(dbUtil::CurrentDataAlias);
    FNutrients->SetSQL(QStringLiteral("SELECT * FROM FertNutrList WHERE ConID = :ConID"));
    FNutrients->SetRequestLive(!FRights.CroppingViewOnly);
    FNutrientsSource = std::make_unique<TDataSource>(FNutrients.get());
    FNutrients->AfterOpen = [this](TDataSet *DataSet) {
        HideFields(DataSet, {"ConID", "ClientID", "URI"});
        ShowChoiceNames(DataSet->FindField(QStringLiteral("NutrientID")), &FNutrientNames, QStringLiteral("Nutrient"));
        // The nutrient of a row is fixed once it has been picked.
        if (TField *f = DataSet->FindField(QStringLiteral("NutrientID")))
            f->SetReadOnly(true);
        if (TField *f = DataSet->FindField(QStringLiteral("Percent")))
            f->SetDisplayLabel(QStringLiteral("Percent"));
    };
    // Tells the two ways of inserting apart by the focus. With the grid focused the user is typing
    // a new row, which is refused with a note and EAbort; an insert made while another control has
    // the focus goes through.
    FNutrients->BeforeInsert = [this](TDataSet *) {
        // Nutrients come through the pick list; a row typed into the grid would have none.
        if (NutrientsGrid()->window()->focusWidget() == NutrientsGrid()) {
            ConsumableDialogs::CheckNote(
                QStringLiteral("Fertilisers"),
                QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Nutrients")));
            throw EAbort();
        }
    };
    grid->SetDataSource(FNutrientsSource.get());
}

// Finds an action by its exact caption, ampersand included. Null when there is none or the page
// has no menu.
QAction *TListsForm::ToolsAction(int Page, const QString &Caption) const
{
    QMenu *menu = ToolsMenu(Page);
    if (!menu)
        return nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == Caption)
            return a;
    return nullptr;
}

int TListsForm::CurrentPage() const
{
    return FPages->currentIndex();
}

// The ConID behind the selected outline item, or -1 when the outline is empty or nothing is
// selected. Valid positions start at 1.
int TListsForm::SelectedID(int Page) const
{
    TMultiOutline *outline = Outline(Page);
    if (outline->ItemCount() == 0)
        return -1;
    const int index = outline->SelectedItem();
    if (index <= 0)
        return -1;
    return Global::SlotID(outline->Items(index)->Data);
}

// Rereads a page from the database and selects its first item. The former selection is lost, so
// callers that want to keep it read SelectedID beforehand and look the item up again afterwards,
// as HideClicked does.
void TListsForm::FillPage(int Page)
{
    TPageParts &parts = FPage[size_t(Page)];
    if (!parts.Query)
        return;
    parts.Panel->setTitle(QString());
    dbUtil::SafeCloseDataset(parts.Query.get());
    const bool onceOff = ConfigFiler::GetConfigBoolean(1, QStringLiteral("FertBlendShowOnceOff"), false);
    parts.Query->SetSQL(PageSQL(Page, parts.Hide->isChecked(), onceOff));
    // The open nutrient rows belong to an item that may no longer be listed; SelectItem opens them
    // again for the new one.
    if (Page == pgFertilisers)
        dbUtil::SafeCloseDataset(FNutrients.get());
    dBLists::FillObject(parts.Outline, parts.Query.get(), QStringLiteral("Consumable"), QStringLiteral("ConID"), 0);
    parts.Filled = true;
    if (parts.Outline->ItemCount() > 0) {
        parts.Query->First();
        parts.Outline->SetSelectedItem(1);
    }
    ApplyPageState(Page);
}

// Combines the rights from PageState with what the query really allows, and applies the result to
// the panel, buttons and menu. Runs after each fill and at the end of EditItem.
void TListsForm::ApplyPageState(int Page)
{
    TPageParts &parts = FPage[size_t(Page)];
    const bool items = parts.Outline->ItemCount() > 0;
    const bool empty = !items || !parts.Query || !parts.Query->Active() || parts.Query->IsEmpty();
    const TPageState s = PageState(Page, empty, items, FRights, FOptions);
    const bool writable = parts.Query && parts.Query->CanModify();
    parts.Panel->setEnabled(s.Panel);
    // Controls of the panel follow the editing right; the picklist box (and the contaminant and HGP boxes) only
    // the empty state.
    for (QWidget *w : parts.Panel->findChildren<QWidget *>()) {
        // Containers, recognised by the prefixes of their names, are skipped because disabling a
        // parent in Qt disables all its children, which would also lock the boxes that are to stay
        // usable. Labels, unnamed widgets and grids keep their state.
        if (qobject_cast<QLabel *>(w) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("pa")) ||
            w->objectName().startsWith(QLatin1String("ts")) || w->objectName().startsWith(QLatin1String("nb")) ||
            qobject_cast<TDBGrid *>(w))
            continue;
        const bool always = w == parts.Picklist || w->objectName() == QLatin1String("chkContaminant") ||
                            w->objectName() == QLatin1String("chkHGP") ||
                            w->objectName() == QLatin1String("edRestrictionDays") ||
                            w->objectName() == QLatin1String("cbRestrictionStage");
        // The boxes marked as always do not need CanEditLists, but they still need a writable
        // query.
        w->setEnabled(always ? s.Picklist && writable : s.Controls && writable);
    }
    // These two buttons were already set by the loop above, so their own rules must come after it.
    if (auto *perCrop = parts.Panel->findChild<QWidget *>(QStringLiteral("btnWHPPerCrop")))
        perCrop->setEnabled(FRights.CanEditLists && !empty);
    if (auto *pick = parts.Panel->findChild<QWidget *>(QStringLiteral("btnPickNutrients")))
        pick->setEnabled(FRights.CanEditLists && !FRights.CroppingViewOnly && !empty);
    if (Page == pgChemicals)
        ApplyActivesState();
    parts.Add->setEnabled(s.Add && writable && (!Livestock(Page) || FRights.LivestockListsEditable));
    parts.Edit->setEnabled(!empty && writable && (!Livestock(Page) || FRights.LivestockListsEditable));
    parts.Delete->setEnabled(s.ToolsItems && writable);
    // The crop pages offer deleting only to users with the delete ability.
    parts.Delete->setVisible(Livestock(Page) || UserCaps::UserAbilities().contains(4));
    parts.Navigator->setEnabled(s.Navigator);
    parts.Notes->setEnabled(s.Notes);
    parts.Browse->setEnabled(s.Browse);
    parts.Tools->setEnabled(s.Tools);
    for (QAction *a : parts.ToolsMenu->actions()) {
        if (a->text() == QLatin1String("&Backdate Costs..."))
            a->setEnabled(s.Backdate);
        else if (a->text() == QLatin1String("&Inventory..."))
            a->setEnabled(s.Inventory);
        else if (!a->isSeparator())
            a->setEnabled(s.ToolsItems);
        // Applies to the menu the same rule as to the delete button. Hiding is separate from
        // enabling: without the ability a crop page does not show the command at all.
        if (a->text().startsWith(QLatin1String("&Delete")))
            a->setVisible(Livestock(Page) || UserCaps::UserAbilities().contains(4));
    }
}

void TListsForm::ApplyActivesState()
{
    TDBGrid *grid = ActivesGrid();
    // The grid is null while the form is being destroyed, and events of the source can still
    // arrive then.
    if (!grid || !FActives)
        return;
    QWidget *panel = FPage[pgChemicals].Panel;
    const bool open = FActives->Active() && FActives->CanModify() && FRights.CanEditLists;
    const bool rows = FActives->Active() && !FActives->IsEmpty();
    grid->setEnabled(FActives->Active());
    if (auto *b = panel->findChild<QPushButton *>(QStringLiteral("btnAddActive")))
        b->setEnabled(open);
    if (auto *b = panel->findChild<QPushButton *>(QStringLiteral("btnDeleteActive")))
        b->setEnabled(open && rows);
    // isVisibleTo tells whether the button would show if the panel did. Plain isVisible is false
    // while the tab or the dialog is not on screen, and would leave the button disabled.
    if (auto *b = panel->findChild<QPushButton *>(QStringLiteral("btnViewActive")))
        b->setEnabled(b->isVisibleTo(panel) && rows);
}

// True only when the query stands on the row of the selected outline item. Methods that change a
// row call this first, so that the outline and the query cannot refer to different items.
bool TListsForm::Positioned(int Page)
{
    TovQuery *q = Query(Page);
    const int id = SelectedID(Page);
    if (!q || !q->Active() || q->IsEmpty() || id <= 0)
        return false;
    // The browse test matters: with an edit pending on this very row the shortcut is not taken,
    // and the edit is posted below.
    if (q->FieldByName(QStringLiteral("ConID"))->AsInteger() == id && q->State() == dsBrowse)
        return true;
    // Moving on posts the pending edit of the row left (reported there when it fails).
    if (!Global::PostIfEditing(q))
        Global::CancelIfEditing(q);
    // A failed post has been cancelled by now, so the query is free to move; the changes to that
    // row are lost.
    return q->Locate(QStringLiteral("ConID"), id);
}

// The one place where a selection takes effect: moves the query, then refreshes the title, pack
// list, detail grid and unbound controls. The refill check stands last because a refill closes and
// reopens the query the other steps read.
void TListsForm::SelectItem(int Page)
{
    if (FLoading)
        return;
    TPageParts &parts = FPage[size_t(Page)];
    if (!parts.Query)
        return;
    // Nutrient edits are posted before the fertiliser they belong to is left.
    Global::PostIfEditing(FNutrients.get());
    // Without a current row the box is unticked and the actives are closed, so nothing of the
    // previous item stays in view.
    if (!Positioned(Page)) {
        parts.Picklist->setChecked(false);
        if (Page == pgChemicals)
            dbUtil::SafeCloseDataset(FActives.get());
        RefillIfPending(Page);
        return;
    }
    TovQuery *q = parts.Query.get();
    // A single ampersand in a group box title marks a shortcut key and is not displayed. "Salt &
    // Lime" has to become "Salt && Lime" to show as stored.
    parts.Panel->setTitle(
        q->FieldByName(QStringLiteral("Consumable"))->AsString().replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (Page == pgChemicals) {
        RefillPackages(Page);
        ReopenActives();
    } else if (Page == pgFertilisers) {
        ReopenNutrients();
    } else if (Page == pgVeterinary) {
        RefillPackages(Page);
    }
    PageDataChange(Page);
    RefillIfPending(Page);
}

// The packs offered depend on the item's purchase units, so the list is built anew for each item.
// Signals are blocked so that the refill is not taken for a choice by the user.
void TListsForm::RefillPackages(int Page)
{
    auto *pack = FPage[size_t(Page)].Panel->findChild<TListsDBCombo *>(QStringLiteral("cbDefaultPack"));
    if (!pack)
        return;
    const QSignalBlocker block(pack);
    dBLists::FillPackages(pack, Query(Page)->FieldByName(QStringLiteral("PurchUnits"))->AsInteger(), 0);
    // Stores each pack's ID under the role the combo uses for its values; DataChange below can
    // then show the stored pack. It has to come after this loop.
    for (int i = 0; i < pack->count(); ++i)
        if (auto *item = static_cast<TUnitPackageItem *>(Global::ItemObject(pack, i)))
            pack->setItemData(i, item->PackID, TListsDBCombo::ValueRole);
    pack->DataChange();
}

void TListsForm::ReopenActives()
{
    dbUtil::SafeCloseDataset(FActives.get());
    // The parameter is changed while the query is closed, and the reopening then fetches the rows
    // of the current chemical.
    const int id = Query(pgChemicals)->FieldByName(QStringLiteral("ConID"))->AsInteger();
    FActives->ParamByName(QStringLiteral("ConID")).SetAsInteger(id);
    dbUtil::SafeOpenDataset(FActives.get());
    // The grid takes its columns again: the key and stamp fields were hidden after the open.
    FActivesGrid->SetDataSource(nullptr);
    FActivesGrid->SetDataSource(FActivesSource.get());
    ApplyActivesState();
}

// Clears and refills the list in place, as the nutrient column's name handler keeps a pointer to
// it.
void TListsForm::ReadNutrientNames()
{
    FNutrientNames.clear();
    TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT NutrientID, Nutrient FROM MasterNutrients ORDER BY Nutrient"));
    for (; q && q->Active() && !q->Eof(); q->Next())
        FNutrientNames << qMakePair(q->FieldByName(QStringLiteral("NutrientID"))->AsInteger(),
                                    q->FieldByName(QStringLiteral("Nutrient"))->AsString());
    dbUtil::ClearSQL();
}

void TListsForm::ReopenNutrients()
{
    dbUtil::SafeCloseDataset(FNutrients.get());
    FNutrients->ParamByName(QStringLiteral("ConID"))
        .SetAsInteger(Query(pgFertilisers)->FieldByName(QStringLiteral("ConID"))->AsInteger());
    dbUtil::SafeOpenDataset(FNutrients.get());
    // As with the actives, detaching and attaching the source makes the grid build its columns
    // after AfterOpen has hidden and named the fields.
    FNutrientsGrid->SetDataSource(nullptr);
    FNutrientsGrid->SetDataSource(FNutrientsSource.get());
}

// Brings the controls that are filled by code into line with the current row: picklist and liquid
// boxes, notes and static texts. On an empty page the boxes are unticked and the notes cleared.
void TListsForm::PageDataChange(int Page)
{
    TPageParts &parts = FPage[size_t(Page)];
    TovQuery *q = parts.Query.get();
    if (!q || !q->Active() || (Livestock(Page) && !EditionHasLivestock()))
        return;
    const bool rows = !q->IsEmpty();
    {
        const QSignalBlocker block(parts.Picklist);
        parts.Picklist->setChecked(rows && q->FieldByName(QStringLiteral("CurrentlyInUse"))->AsBoolean());
    }
    if (auto *liquid = parts.Panel->findChild<QCheckBox *>(QStringLiteral("chkLiquid"))) {
        const QSignalBlocker block(liquid);
        // Liquid is read from Type: 9 ticks the box, and any other type leaves it clear.
        liquid->setChecked(rows && q->FieldByName(QStringLiteral("Type"))->AsInteger() == 9);
    }
    const QString stored = rows ? q->FieldByName(QStringLiteral("LinkedDocuments"))->AsString() : QString();
    // Notes may be stored as plain text or as HTML. Plain text loaded through setHtml would lose
    // its line breaks.
    if (Qt::mightBeRichText(stored))
        parts.RichText->setHtml(stored);
    else
        parts.RichText->setPlainText(stored);
    Global::UpdateNotesButton(parts.Notes, q, nullptr, parts.RichText);
    ListsSetupPanels::RefreshStaticTexts(parts.Panel);
}

// Runs when the source asks for pending data ahead of a post. It stamps the date on each change
// and gives a new row its fixed values. Type matters most, since PageSQL selects by it: a chemical
// stored without 2 would not appear on its page.
void TListsForm::PageUpdateData(int Page)
{
    TovQuery *q = Query(Page);
    q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(SysUtils::Date());
    if (q->State() == dsInsert) {
        switch (Page) {
        case pgChemicals:
            q->FieldByName(QStringLiteral("Type"))->SetAsInteger(2);
            q->FieldByName(QStringLiteral("DefaultRateType"))->SetAsInteger(FSettings.VitOnly ? 1 : 0);
            q->FieldByName(QStringLiteral("IsContaminant"))->SetAsBoolean(false);
            break;
        case pgFertilisers:
            q->FieldByName(QStringLiteral("Type"))->SetAsInteger(1);
            q->FieldByName(QStringLiteral("FertType"))->SetAsInteger(0);
            break;
        case pgSundries:
            if (!FSettings.Sedrowick)
                q->FieldByName(QStringLiteral("Type"))->SetAsInteger(4);
            break;
        default:
            break;
        }
    }
    // Applies to edited rows as well as new ones. A new chemical in a viticulture-only dataset
    // already has 1 from above, so it is left alone.
    if (Page == pgChemicals && q->FieldByName(QStringLiteral("DefaultRateType"))->IsNull())
        q->FieldByName(QStringLiteral("DefaultRateType"))->SetAsInteger(0);
}

void TListsForm::QueryAfterPost(int Page)
{
    ListRefresh::MarkListChanged(ListNumber(Page));
    // The crop dialogs post through this same query. AddItem and EditItem refill the page
    // themselves afterwards, so a refill here would disturb the dialog's row.
    if (FInItemDialog)
        return;
    TovQuery *q = Query(Page);
    // The posted item has left the picklist while such items are hidden, so it no longer belongs
    // in the list.
    if (HideBox(Page)->isChecked() && q->Active() && !q->IsEmpty() &&
        !q->FieldByName(QStringLiteral("CurrentlyInUse"))->AsBoolean()) {
        FPage[size_t(Page)].RefillPending = true;
        // The refill waits until the post that asked for it has ended.
        QTimer::singleShot(0, this, [this, Page] { RefillIfPending(Page); });
    }
}

// Does the refill that QueryAfterPost asked for. If the query is still editing the request stays
// set, and a later call from SelectItem or PicklistClicked takes it up.
void TListsForm::RefillIfPending(int Page)
{
    TPageParts &parts = FPage[size_t(Page)];
    if (!parts.RefillPending || !parts.Query || parts.Query->State() != dsBrowse)
        return;
    // Cleared before the refill, because SelectItem at the end calls this method again and would
    // otherwise recurse without end.
    parts.RefillPending = false;
    // Read before FillPage replaces the outline's items. An item that has just been hidden is not
    // found afterwards, and the first one stays selected.
    const int id = SelectedID(Page);
    FillPage(Page);
    const int index = id > 0 ? Global::FindID(parts.Outline, id) : -1;
    if (index > 0)
        parts.Outline->SetSelectedItem(index);
    SelectItem(Page);
}

// The reverse of Positioned: the outline follows the query. An unchanged position is not set
// again, which avoids a needless selection event.
void TListsForm::SyncOutlineToQuery(int Page)
{
    TovQuery *q = Query(Page);
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const int index = Global::FindID(Outline(Page), q->FieldByName(QStringLiteral("ConID"))->AsInteger());
    if (index > 0 && index != Outline(Page)->SelectedItem())
        Outline(Page)->SetSelectedItem(index);
}

void TListsForm::PageChanged()
{
    const int page = CurrentPage();
    SelectItem(page);
    // The two groups of pages follow different rights, so the label can come and go as the user
    // changes tabs.
    FViewMode->setVisible(Livestock(page) ? !FRights.LivestockListsEditable : FRights.CroppingViewOnly);
}

void TListsForm::HideClicked(int Page)
{
    // Posted first, because FillPage closes the query and a pending edit must not be open then.
    Global::PostIfEditing(Query(Page));
    ConfigFiler::SetConfigBoolean(2, HideSetting(Page), HideBox(Page)->isChecked());
    const int id = SelectedID(Page);
    FillPage(Page);
    const int index = id > 0 ? Global::FindID(Outline(Page), id) : -1;
    if (index > 0)
        Outline(Page)->SetSelectedItem(index);
    SelectItem(Page);
}

// Writes the box to the row at once. Positioned comes first, so that the query stands on the
// selected item and is back in browse state before this edit begins.
void TListsForm::PicklistClicked(int Page)
{
    if (!Positioned(Page))
        return;
    TovQuery *q = Query(Page);
    try {
        q->Edit();
        q->FieldByName(QStringLiteral("CurrentlyInUse"))->SetAsBoolean(PicklistBox(Page)->isChecked());
        q->Post();
    } catch (...) {
        // Cancelling also resets the box, since AfterCancel runs PageDataChange, which reads the
        // stored value.
        q->Cancel();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsForm.PicklistClicked()"));
        return;
    }
    // Unticking while non-current items are hidden has just set the refill request. It is served
    // here, and the call queued by QueryAfterPost then finds nothing to do.
    RefillIfPending(Page);
}

// Selects the first item with this name, ignoring case. When there is none, for example because a
// new item is not current and such items are hidden, the selection stays as FillPage left it.
void TListsForm::SelectByName(int Page, const QString &Name)
{
    TMultiOutline *outline = Outline(Page);
    for (int i = 1; i <= outline->ItemCount(); ++i)
        if (outline->Items(i)->Text.compare(Name, Qt::CaseInsensitive) == 0) {
            outline->SetSelectedItem(i);
            break;
        }
    SelectItem(Page);
}

void TListsForm::AddItem()
{
    const int page = CurrentPage();
    TovQuery *q = Query(page);
    if (!q || !AddButton(page)->isEnabled())
        return;
    // Only the crop dialogs work on the page's own query; the livestock ones are given no query
    // and return the ID of the new item.
    FInItemDialog = !Livestock(page);
    // Runs on every way out, including a cancelled dialog or an exception, so that the flag cannot
    // stay set and block later refills.
    const auto restore = qScopeGuard([this, page] {
        FInItemDialog = false;
        SelectItem(page);
    });
    try {
        QString name;
        if (Livestock(page)) {
            const int id = page == pgVeterinary ? fmLSConsum::AddVetConsumable() : fmLSConsum::AddLivestockConsumable();
            if (id <= 0)
                return;
            name = StoredName(id);
        } else {
            const bool added = page == pgChemicals     ? fmChemicals::AddChemical(q)
                               : page == pgFertilisers ? fmFertilizers::AddFertiliser(q)
                                                       : fmSundries::AddSundry(q);
            if (!added)
                return;
            name = q->FieldByName(QStringLiteral("Consumable"))->AsString();
        }
        ListRefresh::MarkListChanged(ListNumber(page));
        FillPage(page);
        SelectByName(page, name);
        Outline(page)->setFocus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsForm.AddItem()"));
    }
}

// The common check before editing and deleting. The button's state is tested because the tools
// menu reaches the same methods without going through the button. An item without a name is
// refused with a note such as "Please specify the Chemical before proceeding."
bool TListsForm::NamedItemReady(int Page, QPushButton *Command)
{
    if (!Command->isEnabled() || !Positioned(Page))
        return false;
    if (Query(Page)->FieldByName(QStringLiteral("Consumable"))->AsString().isEmpty()) {
        ConsumableDialogs::CheckNote(KindWord(Page),
                                     QStringLiteral("Please specify the %1 before proceeding.").arg(KindWord(Page)));
        return false;
    }
    return true;
}

void TListsForm::EditItem()
{
    const int page = CurrentPage();
    if (!NamedItemReady(page, EditButton(page)))
        return;
    TovQuery *q = Query(page);
    // Kept from before the dialog, because the name may change in it while the ID does not. The
    // new name is read back by this ID below.
    const int id = SelectedID(page);
    FInItemDialog = !Livestock(page);
    // Keeps the navigator from moving the query under the dialog. ApplyPageState in the guard
    // below restores it according to the rights, which a plain enabling would ignore.
    Navigator(page)->setEnabled(false);
    const auto restore = qScopeGuard([this, page] {
        FInItemDialog = false;
        ApplyPageState(page);
        SelectItem(page);
    });
    try {
        if (page == pgChemicals)
            fmChemicals::EditChemical(q);
        else if (page == pgFertilisers)
            fmFertilizers::EditFertiliser(q);
        else if (page == pgSundries)
            fmSundries::EditSundry(q);
        else if (EditionHasLivestock() && id > 0)
            page == pgVeterinary ? fmLSConsum::EditVetConsumable(id) : fmLSConsum::EditFeedConsumable(id);
        const QString name = StoredName(id);
        // The dialog's result is not looked at, so the list is refilled after a cancelled edit
        // too.
        ListRefresh::MarkListChanged(ListNumber(page));
        FillPage(page);
        SelectByName(page, name);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsForm.EditItem()"));
    }
}

void TListsForm::DeleteItem()
{
    const int page = CurrentPage();
    if (!NamedItemReady(page, DeleteButton(page)))
        return;
    TovQuery *q = Query(page);
    try {
        const bool deleted = page == pgChemicals     ? fmChemicals::DeleteChemical(q)
                             : page == pgFertilisers ? fmFertilizers::DeleteFertiliser(q)
                             : page == pgSundries    ? fmSundries::DeleteSundry(q)
                                                     : fmLSConsum::DeleteLivestockConsumable(q);
        if (!deleted)
            return;
        // The follow-up is only noted here; ShowConsumablesList reads these flags and does the
        // work after the dialog has closed, once for any number of deletions.
        if (Livestock(page))
            FLivestockDiaryNeedsRebuild = true;
        else
            FDiaryNeedsValidation = true;
        ListRefresh::MarkListChanged(ListNumber(page));
        FillPage(page);
        Outline(page)->setFocus();
        SelectItem(page);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsForm.DeleteItem()"));
    }
}

// Called after the dialog has been accepted. The detail rows are posted before the items they
// belong to.
void TListsForm::PostAll()
{
    Global::PostIfEditing(FNutrients.get());
    if (FActives && FActives->Active())
        PostActives();
    for (int p : {int(pgChemicals), int(pgFertilisers), int(pgSundries), int(pgFeed), int(pgVeterinary)})
        if (TovQuery *q = Query(p); q && q->Active()) {
            FPage[size_t(p)].Source->SetEnabled(true);
            Global::PostIfEditing(q);
        }
    // Comes last: with empty outlines SelectedID gives -1, so no row can be reached through the
    // form any more.
    for (int p = 0; p < PageCount; ++p)
        Outline(p)->Clear();
}

void TListsForm::keyPressEvent(QKeyEvent *Event)
{
    // Esc closes as "&Close" does.
    if (Event->key() == Qt::Key_Escape) {
        // QDialog would reject on Esc, and ShowConsumablesList calls PostAll only for an accepted
        // dialog, so a pending edit would not be posted.
        accept();
        return;
    }
    // Enter moves to the next control (a memo takes it as a line break).
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        !qobject_cast<QTextEdit *>(focusWidget()) && !qobject_cast<QAbstractButton *>(focusWidget())) {
        // Buttons are excluded above so that Enter on a button still reaches QDialog, which
        // handles it as a click.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// The entry to the dialog. Returns true when it was closed by acceptance, which says nothing about
// whether anything was changed.
bool ShowConsumablesList(unsigned char Page, int ItemID, unsigned char Options)
{
    const TScreenSettings settings = CurrentScreenSettings();
    // Without the inventory module the caller's option bit is removed, so PageState keeps the
    // command disabled.
    if (!settings.Inventory)
        Options &= ~clo_InventoryEnabled;
    bool ok = false, validate = false, rebuild = false;
    {
        // The braces end the form's life, and with it its queries, before the diary work below
        // begins. What is needed later is copied out first.
        TListsForm form(Page, ItemID, Options, ComputeRights(CurrentRightsInputs()), settings);
        ok = KeyForms::ShowModal(&form) == QDialog::Accepted;
        if (ok)
            form.PostAll();
        // Read even when the dialog was not accepted, because deletions take effect at once and
        // are not undone by closing.
        validate = form.DiaryNeedsValidation();
        rebuild = form.LivestockDiaryNeedsRebuild();
    }
    if (validate)
        ClientDataServices::ValidatePAD(-1, 3, 0);
    // The rebuild is a function looked up in the registry. It is called when a livestock item was
    // deleted, the edition has livestock, and the entry is not empty.
    if (const auto &rebuildDiary = Registry::Entry<TLivestockDiaryRebuild>();
        rebuild && !settings.CropOnlyEdition && rebuildDiary)
        rebuildDiary();
    return ok;
}

} // namespace ListsSetup
