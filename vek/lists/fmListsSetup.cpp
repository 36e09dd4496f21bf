/*
 * Runs the modal consumables list, with a tab page per kind of item, its list on the left and the
 * selected item's details on the right. ShowConsumablesList gathers rights and settings, opens
 * TListsForm with them and afterwards starts the diary work the form has noted. In the form, data
 * goes from PageSQL through a page's query into its outline (FillPage), and SelectItem then moves
 * the query to the selected item and shows it. A change to the items is followed by marking the
 * list as changed and, where needed, refilling and selecting again. The mix pages have no query
 * and stay hidden.
 */
#include "vek/lists/fmListsSetup.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListControls.h"
#include "vek/db/ListFill.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ConsumableDialogs.h"
#include "vek/lists/fmChemicals.h"
#include "vek/lists/fmFertilizers.h"
#include "vek/lists/fmLSConsum.h"
#include "vek/lists/fmSundries.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/Errors.h"
#include "vek/shell/KeyForms.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/ScafoldCommands.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace ListsSetup {

namespace {

// Holds the one handler shared by SetLivestockDiaryRebuild, which assigns it through the returned
// reference, and ShowConsumablesList, which calls it. Being a function static, it is constructed
// on first use, so it can be set at any point of program start. It is empty until set, and calling
// an empty std::function throws, so test it first.
std::function<void()> &LivestockDiaryRebuild()
{
    static std::function<void()> handler;
    return handler;
}

// The item's name as stored now; empty when it is gone.
QString StoredName(int ConID)
{
    // ConID is an int, so putting it into the SQL text cannot bring in quotes or other SQL.
    TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID = %1").arg(ConID));
    // The name is copied into its own string before ClearSQL, so the result no longer depends on
    // the fetched query.
    const QString name = q && q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("Consumable"))->AsString() : QString();
    dbUtil::ClearSQL();
    return name;
}

// Gives the Type value in Consumables for the pages that hold a single type. Fertilisers cover two
// types and are handled in PageSQL; they and the mix pages give 0 here.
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

// Works from its argument alone, with no global lookups, so a given set of inputs leads to the
// same rights each time.
TListsRights ComputeRights(const TRightsInputs &In)
{
    TListsRights r;
    r.CanEditLists = In.IsAdmin || In.ConfigAdminWrite || In.ConsumablesInventoryWrite;
    // With Wendmoor set, the crop pages follow the right to edit lists; otherwise they follow the
    // cropping right. A user with CroppingWrite but none of the three list rights is therefore
    // view-only with Wendmoor and not view-only without it.
    r.CroppingViewOnly = In.Wendmoor ? !r.CanEditLists : !In.CroppingWrite;
    // ConfigAdminWrite is enough by itself here, but LivestockWrite is kept as a separate right
    // because BuildPage asks for it before requesting an editable livestock query.
    r.LivestockListsEditable = (In.LivestockWrite && In.AllowLSEdit) || In.ConfigAdminWrite;
    r.LivestockWrite = In.LivestockWrite;
    return r;
}

// Collects the global state that ComputeRights needs, which keeps the lookups apart from the
// rules.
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

// Takes a snapshot for one opening of the screen. It draws on two sources: the flags say which
// lists are on, and the last inputs describe the edition and its modules.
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
    return s;
}

// Decides whether a page's tab is visible. The mix pages and unknown page numbers fall to the
// default and are not shown.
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
    default:
        return false;
    }
}

// Turns the state of the data and the user's rights into enable flags without touching a widget;
// ApplyPageState puts the results on the controls.
TPageState PageState(int Page, bool Empty, bool OutlineHasItems, const TListsRights &R, unsigned char Options)
{
    const bool livestock = Page == pgVeterinary || Page == pgFeed;
    TPageState s;
    s.Panel = !Empty;
    s.Controls = !Empty && R.CanEditLists;
    s.Picklist = !Empty;
    // An empty page must still allow adding, or the first item could not be entered. Empty with
    // items in the outline means that the query is closed or has no rows although the list shows
    // some, and then adding is off. With 0 outline items the last bracket is true; with 5 items
    // and a closed query it is false.
    s.Add = R.CanEditLists && !R.CroppingViewOnly && (!Empty || !OutlineHasItems);
    // The livestock pages need both livestock rights, while the crop pages depend on the view-only
    // right.
    s.Navigator = livestock ? R.LivestockWrite && R.LivestockListsEditable && !Empty : !R.CroppingViewOnly && !Empty;
    s.Notes = !Empty && OutlineHasItems;
    s.Browse = !Empty;
    s.Tools = s.Navigator;
    s.ToolsItems = R.CanEditLists && !Empty;
    // Options is a set of bits, so masking with one of them tests that option and ignores the
    // rest.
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
// Rows are found by position, so their order must match the page numbers, the captions in the
// constructor and the order in which the tabs are added. A new page needs its row at the same
// index in each.
const TPageInfo kPages[PageCount] = {
    {"Chemical", "Hide Non Current Chemicals", "ConfigShowHiddenChems", 3},
    {"", "", "", 0},
    {"Fertiliser", "Hide Non Current Fertilisers", "ConfigShowHiddenFerts", 5},
    {"", "", "", 0},
    {"Sundry Item", "Hide Non Current Sundries", "ConfigShowHiddenSunds", 14},
    {"Veterinary Treatment Item", "Hide Non Current Items", "ConfigShowHiddenVets", 23},
    {"Supplementary Feeding Item", "Hide Non Current Feeds", "ConfigShowHiddenFeeds", 35},
};

const TPageInfo &Info(int Page)
{
    // A page number out of range gets the row of a mix page, with empty texts and list number 0,
    // instead of reading past the array.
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

QString HideSetting(int Page)
{
    return QLatin1String(Info(Page).HideSetting);
}

unsigned char ListNumber(int Page)
{
    return Info(Page).ListNo;
}

// Builds the query text for a page. Chemicals with non-current items hidden give "WHERE [Type] = 2
// AND CurrentlyInUse <> 0 ORDER BY Consumable". The brackets round the two fertiliser types are
// needed because AND binds tighter than OR: without them the later conditions would apply to type
// 9 alone.
QString PageSQL(int Page, bool HideNonCurrent, bool ShowOnceOffBlends)
{
    QString where;
    if (Page == pgFertilisers) {
        where = QStringLiteral("([Type] = 1 OR [Type] = 9)");
        // The NULL test is needed because comparing NULL with 2 is not true in SQL, so fertilisers
        // without a FertType would drop out of the list along with the blends.
        if (!ShowOnceOffBlends)
            where += QStringLiteral(" AND (FertType IS NULL OR FertType <> 2)");
    } else {
        // The type is the page's own constant, never outside input.
        where = QStringLiteral("[Type] = %1").arg(PageType(Page));
    }
    if (HideNonCurrent)
        where += QStringLiteral(" AND CurrentlyInUse <> 0");
    // The columns include the fields that SelectItem shows and that PicklistClicked writes, so a
    // change to this list must keep them.
    return QStringLiteral("SELECT Consumables.*, Cost AS Cost_ClientPrice FROM Consumables WHERE ") + where +
           QStringLiteral(" ORDER BY Consumable");
}

// ---- The form

TListsForm::TListsForm(int Page, int ItemID, unsigned char Options, const TListsRights &Rights,
                       const TScreenSettings &S, QWidget *Parent)
    : QDialog(Parent), FOptions(Options), FRights(Rights), FSettings(S)
{
    setObjectName(QStringLiteral("ListsForm"));
    setWindowTitle(QStringLiteral("Consumables List"));
    resize(760, 520);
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

    const char *captions[PageCount] = {"Chemicals",  "Chemical Mixes",       "Fertilisers",          "Fertiliser Mixes",
                                       "Sundries",   "Veterinary Treatment", "Supplementary Feeding"};
    // Tabs are added in page order, hidden ones included, so a tab's index is its page number.
    // CurrentPage relies on this.
    for (int p = 0; p < PageCount; ++p)
        BuildPage(p, QLatin1String(captions[p]));

    Global::BeginBusyCursor();
    // The guard ends the busy cursor when the constructor is left, also when a fill throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // While this is set SelectItem returns at once, so selections made during the filling don't
    // move queries or write details page by page. The PageChanged call at the end does that once,
    // for the page in view.
    FLoading = true;
    for (int p : {int(pgChemicals), int(pgFertilisers), int(pgSundries), int(pgVeterinary), int(pgFeed)}) {
        // Sundries are skipped under Sedrowick and the livestock pages when they are not shown. A
        // crop page that is hidden for another reason is still filled.
        if (!PageShown(p, FSettings) && (p == pgSundries ? FSettings.Sedrowick : Livestock(p)))
            continue; // the edition has no such items
        // The stored tick is loaded with signals blocked so that it isn't taken for a change by
        // the user. It must be in place before FillPage, which reads the box to build its SQL.
        FPage[size_t(p)].Hide->blockSignals(true);
        // A missing setting counts as ticked.
        FPage[size_t(p)].Hide->setChecked(ConfigFiler::GetConfigBoolean(2, HideSetting(p), true));
        FPage[size_t(p)].Hide->blockSignals(false);
        FillPage(p);
    }
    // Tabs are hidden rather than removed, which keeps the indexes equal to the page numbers.
    for (int p = 0; p < PageCount; ++p)
        FPages->setTabVisible(p, PageShown(p, FSettings));
    if (Page >= 0 && Page < PageCount && PageShown(Page, FSettings))
        FPages->setCurrentIndex(Page);
    TMultiOutline *outline = Outline(CurrentPage());
    if (outline->ItemCount() > 0) {
        // Outline positions start at 1. If ItemID is not positive or isn't found on this page, the
        // first item is selected.
        const int index = ItemID > 0 ? Global::FindID(outline, ItemID) : -1;
        outline->SetSelectedItem(index > 0 ? index : 1);
    }
    FLoading = false;
    // Connected after the starting page is chosen, so PageChanged runs once for it, through the
    // direct call below, after FLoading is cleared.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    PageChanged();
    outline->setFocus();
}

TListsForm::~TListsForm() = default;

// Creates the widgets of one page and, except for the mix pages, its query and handlers. The
// constructor calls it for each page before filling, as the other methods expect the widgets to
// exist.
void TListsForm::BuildPage(int Page, const QString &Caption)
{
    TPageParts &parts = FPage[size_t(Page)];
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts") + QString(Caption).remove(QLatin1Char(' ')));
    auto *row = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    parts.Outline = new TMultiOutline(page);
    parts.Outline->MultiSelect = false;
    parts.Outline->setMinimumWidth(260);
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
    buttons->addWidget(parts.Add);
    buttons->addWidget(parts.Edit);
    buttons->addWidget(parts.Delete);
    left->addLayout(buttons);
    row->addLayout(left);
    parts.Panel = new QGroupBox(page);
    auto *panel = new QVBoxLayout(parts.Panel);
    parts.Details = new QLabel(parts.Panel);
    parts.Details->setTextFormat(Qt::PlainText);
    panel->addWidget(parts.Details);
    parts.Picklist = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), parts.Panel);
    panel->addWidget(parts.Picklist);
    panel->addStretch();
    row->addWidget(parts.Panel, 1);
    FPages->addTab(page, Caption);

    // The mix pages stop here with no query and no connections. A null query is what FillPage,
    // Positioned and AddItem test to leave such a page alone, while PostAll can still clear its
    // outline.
    if (Page == pgChemMixes || Page == pgFertMixes)
        return;
    parts.Query = std::make_unique<TovQuery>();
    parts.Query->SetDatabaseName(dbUtil::CurrentDataAlias);
    // An editable result is requested only for users who may write to this kind of page.
    // ApplyPageState later checks CanModify, which tells whether the query really can be changed.
    parts.Query->SetRequestLive(Livestock(Page) ? FRights.LivestockWrite : !FRights.CroppingViewOnly);
    // The page number is captured by value, so these handlers stay tied to their own page. The
    // three command handlers below work on the current page instead.
    parts.Outline->OnSelect = [this, Page] { SelectItem(Page); };
    parts.Outline->OnChange = [this, Page](TOutlineNode *) { SelectItem(Page); };
    connect(parts.Hide, &QCheckBox::clicked, this, [this, Page] { HideClicked(Page); });
    connect(parts.Picklist, &QCheckBox::clicked, this, [this, Page] { PicklistClicked(Page); });
    connect(parts.Add, &QPushButton::clicked, this, [this] { AddItem(); });
    connect(parts.Edit, &QPushButton::clicked, this, [this] { EditItem(); });
    connect(parts.Delete, &QPushButton::clicked, this, [this] { DeleteItem(); });
}

int TListsForm::CurrentPage() const
{
    return FPages->currentIndex();
}

// Returns the ConID stored in the selected outline item, or -1 when the list is empty or nothing
// is selected. Callers test for a value above 0.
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

// Reloads a page from the database and selects the first item. The earlier selection is lost, so
// callers that want it back save the ID or name first, and they call SelectItem or SelectByName
// afterwards to bring the details into line.
void TListsForm::FillPage(int Page)
{
    TPageParts &parts = FPage[size_t(Page)];
    if (!parts.Query)
        return;
    parts.Panel->setTitle(QString());
    // The dataset is closed before it gets new SQL, so a pending edit has to be posted before this
    // method is called, as HideClicked does.
    dbUtil::SafeCloseDataset(parts.Query.get());
    const bool onceOff = ConfigFiler::GetConfigBoolean(1, QStringLiteral("FertBlendShowOnceOff"), false);
    parts.Query->SetSQL(PageSQL(Page, parts.Hide->isChecked(), onceOff));
    dBLists::FillObject(parts.Outline, parts.Query.get(), QStringLiteral("Consumable"), QStringLiteral("ConID"), 0);
    parts.Filled = true;
    if (parts.Outline->ItemCount() > 0) {
        parts.Query->First();
        parts.Outline->SetSelectedItem(1);
    }
    ApplyPageState(Page);
}

// Needs the outline and query as FillPage leaves them, which is why it runs last there.
void TListsForm::ApplyPageState(int Page)
{
    TPageParts &parts = FPage[size_t(Page)];
    const bool items = parts.Outline->ItemCount() > 0;
    // Empty covers no listed items, no query, a closed query and no rows. The order matters,
    // because the query is tested for null before it is used.
    const bool empty = !items || !parts.Query || !parts.Query->Active() || parts.Query->IsEmpty();
    const TPageState s = PageState(Page, empty, items, FRights, FOptions);
    parts.Panel->setEnabled(s.Panel);
    parts.Picklist->setEnabled(s.Picklist && parts.Query && parts.Query->CanModify());
    const bool writable = parts.Query && parts.Query->CanModify();
    // The right to write and the data's own ability to change must both hold, and a livestock page
    // also needs its lists to be editable.
    parts.Add->setEnabled(s.Add && writable && (!Livestock(Page) || FRights.LivestockListsEditable));
    parts.Edit->setEnabled(!empty && writable && (!Livestock(Page) || FRights.LivestockListsEditable));
    parts.Delete->setEnabled(s.ToolsItems && writable);
    // The crop pages offer deleting only to users with the delete ability.
    parts.Delete->setVisible(Livestock(Page) || UserCaps::UserAbilities().contains(4));
}

// Moves the query to the selected item and tells whether that worked. This side effect is what
// callers rely on: after true, field reads and edits concern the selected item; after false, the
// query's record must not be used for it.
bool TListsForm::Positioned(int Page)
{
    TovQuery *q = Query(Page);
    const int id = SelectedID(Page);
    return q && q->Active() && !q->IsEmpty() && id > 0 && q->Locate(QStringLiteral("ConID"), id);
}

void TListsForm::SelectItem(int Page)
{
    if (FLoading)
        return;
    TPageParts &parts = FPage[size_t(Page)];
    if (!Positioned(Page)) {
        parts.Details->clear();
        parts.Picklist->setChecked(false);
        return;
    }
    TovQuery *q = parts.Query.get();
    // A group box title takes a single ampersand as a shortcut mark, so it is doubled: "Salt &
    // Lime" is set as "Salt && Lime" and shows as "Salt & Lime".
    parts.Panel->setTitle(q->FieldByName(QStringLiteral("Consumable"))->AsString().replace(QLatin1Char('&'),
                                                                                          QStringLiteral("&&")));
    QStringList lines;
    if (!Livestock(Page) && Page != pgSundries)
        lines << QStringLiteral("Short name: ") + q->FieldByName(QStringLiteral("ShortName"))->AsString();
    // Two decimals are fixed, so 12.5 shows as 12.50.
    lines << QStringLiteral("Cost: ") + QString::number(q->FieldByName(QStringLiteral("Cost"))->AsFloat(), 'f', 2);
    lines << QStringLiteral("Last updated: ") + q->FieldByName(QStringLiteral("TheDate"))->AsString();
    parts.Details->setText(lines.join(QLatin1Char('\n')));
    parts.Picklist->setChecked(q->FieldByName(QStringLiteral("CurrentlyInUse"))->AsBoolean());
}

void TListsForm::PageChanged()
{
    const int page = CurrentPage();
    SelectItem(page);
    FViewMode->setVisible(Livestock(page) ? !FRights.LivestockListsEditable : FRights.CroppingViewOnly);
}

void TListsForm::HideClicked(int Page)
{
    // An open edit is posted first, because FillPage closes the query.
    Global::PostIfEditing(Query(Page));
    ConfigFiler::SetConfigBoolean(2, HideSetting(Page), HideBox(Page)->isChecked());
    // The ID is taken before the refill, which resets the selection. If the item is no longer
    // listed, for example because it is not current and is now hidden, the first item stays
    // selected.
    const int id = SelectedID(Page);
    FillPage(Page);
    const int index = id > 0 ? Global::FindID(Outline(Page), id) : -1;
    if (index > 0)
        Outline(Page)->SetSelectedItem(index);
    SelectItem(Page);
}

// Runs on the user's click. SelectItem sets the box with setChecked, which does not emit clicked,
// so showing an item cannot write to it.
void TListsForm::PicklistClicked(int Page)
{
    if (!Positioned(Page))
        return;
    TovQuery *q = Query(Page);
    try {
        q->Edit();
        q->FieldByName(QStringLiteral("CurrentlyInUse"))->SetAsBoolean(PicklistBox(Page)->isChecked());
        q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(SysUtils::Date());
        q->Post();
    } catch (...) {
        // Leaves edit mode after a failure, so the half-made change is not posted later by
        // PostIfEditing.
        q->Cancel();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ListsForm.PicklistClicked()"));
        return;
    }
    AfterPost(Page);
}

// Follows a stored change to an item. The refill is needed when an item has just been taken out of
// the picklist while non-current items are hidden, as it no longer belongs in the list; otherwise
// the list stays as it is.
void TListsForm::AfterPost(int Page)
{
    ListRefresh::MarkListChanged(ListNumber(Page));
    // During an add or edit on a crop page the dialog works on the page's query, so refilling here
    // would close it underneath the dialog. AddItem and EditItem refill once the dialog is done.
    if (FInItemDialog)
        return;
    TovQuery *q = Query(Page);
    if (!q->FieldByName(QStringLiteral("CurrentlyInUse"))->AsBoolean() && HideBox(Page)->isChecked()) {
        FillPage(Page);
        SelectItem(Page);
    }
}

// Selects the first item with this name, ignoring case. With no match the present selection stays,
// and SelectItem shows whichever item is selected.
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
    FInItemDialog = !Livestock(page);
    // The guard runs on each way out, including the early returns when nothing was added. The
    // dialog may have moved the query, so SelectItem puts it back on the selected item.
    const auto restore = qScopeGuard([this, page] {
        FInItemDialog = false;
        SelectItem(page);
    });
    try {
        QString name;
        if (Livestock(page)) {
            // The livestock dialogs return an ID rather than use the page's query, so the name is
            // looked up in the database. An ID of 0 or less ends the command without a refill.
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
            // Read before FillPage closes the query and loses its current record.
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

// Common check before editing and deleting. The button state is tested as well, so the command
// stays barred if it is called by other means than a click. On true the query stands on the
// selected item.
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
    const int id = SelectedID(page);
    FInItemDialog = !Livestock(page);
    const auto restore = qScopeGuard([this, page] {
        FInItemDialog = false;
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
        // The name is read again by ID because the dialog may have changed it, and with it the
        // item's place in the sorted list. The refill happens whatever the dialog's outcome.
        const QString name = StoredName(id);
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
        // The diary work is only noted here; ShowConsumablesList does it once after the form has
        // closed, however many items were deleted.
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

// Stores edits still open on the pages, then empties the outlines. The queries are posted first,
// while the form is still whole.
void TListsForm::PostAll()
{
    for (int p : {int(pgChemicals), int(pgFertilisers), int(pgSundries), int(pgFeed), int(pgVeterinary)})
        if (TovQuery *q = Query(p); q && q->Active())
            Global::PostIfEditing(q);
    for (int p = 0; p < PageCount; ++p)
        Outline(p)->Clear();
}

void TListsForm::keyPressEvent(QKeyEvent *Event)
{
    // Esc closes as "&Close" does.
    if (Event->key() == Qt::Key_Escape) {
        // QDialog would reject on Esc, and ShowConsumablesList would then return false and skip
        // PostAll.
        accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

bool ShowConsumablesList(unsigned char Page, int ItemID, unsigned char Options)
{
    const TScreenSettings settings = CurrentScreenSettings();
    if (!settings.Inventory)
        Options &= ~clo_InventoryEnabled;
    bool ok = false, validate = false, rebuild = false;
    {
        TListsForm form(Page, ItemID, Options, ComputeRights(CurrentRightsInputs()), settings);
        ok = KeyForms::ShowModal(&form) == QDialog::Accepted;
        if (ok)
            form.PostAll();
        // The flags are read whatever the result, since deletions have been made by then. They are
        // copied out because the inner block destroys the form and its queries before the diary
        // work starts.
        validate = form.DiaryNeedsValidation();
        rebuild = form.LivestockDiaryNeedsRebuild();
    }
    if (validate)
        ClientDataServices::ValidatePAD(-1, 3, 0);
    if (rebuild && !settings.CropOnlyEdition && LivestockDiaryRebuild())
        LivestockDiaryRebuild()();
    return ok;
}

void SetLivestockDiaryRebuild(std::function<void()> Handler)
{
    LivestockDiaryRebuild() = std::move(Handler);
}

// Makes the screen callable by name with up to three optional arguments. Missing ones get
// defaults: the arguments (2) open page 2, Fertilisers, with item -1, meaning no particular item,
// and options 3.
void RegisterConsumablesListCommands()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowConsumablesList"), [](const QVariantList &Args) {
        const auto arg = [&Args](int i, int Default) { return i < Args.size() ? Args.at(i).toInt() : Default; };
        return QVariant(ShowConsumablesList(static_cast<unsigned char>(arg(0, 0)), arg(1, -1),
                                            static_cast<unsigned char>(arg(2, 3))));
    });
}

} // namespace ListsSetup
