/*
 * Shows the stored report favourites as a tree in which they can be run, renamed or deleted, and
 * stores the report in use as a new favourite. Loading fills a list of records and a tree whose
 * nodes hold indexes into it, so both are rebuilt together after a change. A preview runs the
 * favourite's menu command while an event filter hooks the windows it shows; when such a window is
 * activated, the stored entry is chosen in its report list. Adding a favourite works out its texts
 * from the last menu command and the active window, then opens the same dialog to name it.
 */
#include "vek/reports/forms/FavoriteReps.h"

#include "vek/base/Errors.h"
#include "vek/base/MenuCommandNumbers.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/FavouriteReplay.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/Terminology.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int ImageRole = Qt::UserRole;
// Holds a favourite's index into FReps. Group and item nodes have no such value, which is how
// FavouriteOf tells them apart.
constexpr int RepRole = Qt::UserRole + 1;
// Tree images: group, item, favourite, read-only favourite, budget group that cannot run now, budget favourite
// that cannot run now.
enum { imGroup = 0, imItem = 1, imFavourite = 2, imReadOnly = 3, imBudgetGroupOff = 4, imBudgetOff = 5 };

// The six images are read from the style once: a long list would otherwise decode them again for every node.
QIcon Image(int Index)
{
    // Made on the first call and not at program start, since the style is only there once the
    // application object exists. The pixmaps stand in the order of the enum values above, which
    // serve as indexes here.
    static const std::array<QIcon, 6> images = [] {
        const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DirClosedIcon,       QStyle::SP_DirOpenIcon,
                                                  QStyle::SP_FileIcon,            QStyle::SP_FileDialogInfoView,
                                                  QStyle::SP_DirIcon,             QStyle::SP_FileLinkIcon};
        std::array<QIcon, 6> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = QApplication::style()->standardIcon(pixmaps[i]);
        return made;
    }();
    return images[size_t(Index)];
}

void SetImage(QTreeWidgetItem *Node, int Index)
{
    Node->setData(0, ImageRole, Index);
    Node->setIcon(0, Image(Index));
}

// The paddock/season view while it shows budgets: on screen by itself, or docked in the main window (then its panel
// is there and the form itself stays hidden).
QWidget *BudgetView()
{
    // The result doubles as the test for whether budget favourites can run: null means the view is
    // absent, not in budget mode or not on screen.
    const Global::TDiaryView *view = Global::FindDiaryView(Global::dvPdkYear);
    if (!view || !view->Form || !view->Form->property("BudgetMode").toBool())
        return nullptr;
    const bool docked = view->ParentPanel && view->ParentPanel == Global::MainPanel() && view->ParentPanel->isVisible();
    return view->Form->isVisible() || docked ? view->Form.data() : nullptr;
}

// The report list of a report form: its name, and the chosen entry's text and index.
struct TReportList {
    QComboBox *Combo = nullptr;
    QListWidget *List = nullptr;
};
TReportList ReportListOf(QWidget *Form)
{
    TReportList list;
    // The names are tried in this order and the first combo box found wins; the list widget is
    // looked for only when there is none. Both pointers stay null for a form without a report
    // list.
    for (const char *name : {"cbReportList", "cb", "ComboBox1"})
        if (auto *c = Form->findChild<QComboBox *>(QLatin1String(name))) {
            list.Combo = c;
            return list;
        }
    list.List = Form->findChild<QListWidget *>(QStringLiteral("ViewList"));
    return list;
}

// While a favourite's command runs, each window it shows is taken over as the styling of forms does, also for
// forms the styling leaves alone.
class TShownWindows : public QObject {
public:
    // The filter sits on the application and so sees the events of all its widgets; it is
    // therefore installed only for the lifetime of this object, that is, while one command runs.
    explicit TShownWindows(QWidget *Own) : FOwn(Own) { qApp->installEventFilter(this); }
    ~TShownWindows() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Only top-level windows count, each taken over once, since a second show would otherwise
        // hook it again. The favourites window itself is left out.
        if (Event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(Watched); w && w->isWindow() && w != FOwn && !FTaken.contains(w)) {
                FTaken << w;
                FavouriteReplay::TakeOverActivation(w);
            }
        // The filter only watches: returning false lets the event go on to its window.
        return false;
    }

private:
    QWidget *FOwn;
    QList<QWidget *> FTaken;
};

} // namespace

// Kinds is a bit mask: 1 shows the ordinary reports, 2 the budget reports, 3 both. A command
// number other than 0 means that a favourite was just added; the dialog then opens with that name
// ready for editing.
TFavoriteReps::TFavoriteReps(int Kinds, int AddedCommandID, const QString &AddedName, QWidget *Parent)
    : QDialog(Parent), FKinds(Kinds), FAddedCommandID(AddedCommandID), FAddedName(AddedName)
{
    setObjectName(QStringLiteral("TFavoriteReps"));
    setWindowTitle(QStringLiteral("Report Favourites List..."));
    resize(520, 380);
    auto *layout = new QHBoxLayout(this);
    tvFavourites = new QTreeWidget(this);
    tvFavourites->setObjectName(QStringLiteral("tvFavourites"));
    tvFavourites->setHeaderHidden(true);
    tvFavourites->setEditTriggers(QAbstractItemView::EditKeyPressed);
    tvFavourites->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tvFavourites, 1);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    pmFavourites = new QMenu(this);
    pmFavourites->setObjectName(QStringLiteral("pmFavourites"));
    // Makes a button and its menu item in one go, so "btnPreview" also gives "miPreview". The
    // order of these calls becomes the order of the menu, which UpdateButtons relies on. The name
    // is kept as a bare pointer by the handler, so it has to be a string literal.
    const auto button = [&](QPushButton *&B, const char *Name, const QString &Caption, std::function<void()> Run) {
        B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        buttons->addWidget(B);
        QAction *item = pmFavourites->addAction(Caption);
        item->setObjectName(QStringLiteral("mi") + QLatin1String(Name).mid(3));
        const auto guarded = [Run, Name] {
            // Both signals go through this wrapper, because an exception must not escape from a
            // slot into Qt's event loop.
            try {
                Run();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TFavoriteReps.") + QLatin1String(Name));
            }
        };
        connect(B, &QPushButton::clicked, this, guarded);
        connect(item, &QAction::triggered, this, guarded);
    };
    button(btnPreview, "btnPreview", QStringLiteral("&Preview"), [this] { PreviewSelected(); });
    button(btnRename, "btnRename", QStringLiteral("&Rename"), [this] { RenameSelected(); });
    button(btnDelete, "btnDelete", QStringLiteral("&Delete"), [this] { DeleteSelected(); });
    button(btnDeleteAll, "btnDeleteAll", QStringLiteral("Delete &All"), [this] { DeleteAll(); });
    button(btnExpandAll, "btnExpandAll", QStringLiteral("&Expand All"), [this] { ExpandAll(true); });
    button(btnCollapseAll, "btnCollapseAll", QStringLiteral("Co&llapse All"), [this] { ExpandAll(false); });
    buttons->addStretch(1);
    button(btnClose, "btnClose", QStringLiteral("&Close"), [this] { accept(); });
    // A favourite just added is named first: no preview.
    if (FAddedCommandID != 0)
        btnPreview->hide();
    connect(tvFavourites, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(tvFavourites, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click goes through the button, so it does nothing while Preview is hidden or
        // disabled and its errors are trapped in the same way.
        if (btnPreview->isVisible() && btnPreview->isEnabled())
            btnPreview->click();
    });
    connect(tvFavourites, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Node) {
        // The signal does not tell an edit by the user from a change made by code, so changes
        // during loading are kept away from Renamed.
        if (!FLoading)
            Renamed(Node);
    });
    connect(tvFavourites, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        UpdateButtons();
        pmFavourites->popup(tvFavourites->viewport()->mapToGlobal(At));
    });
    // Comes after the buttons and the menu are made, since loading ends in UpdateButtons, which
    // uses them all.
    LoadFavourites();
    if (FAddedCommandID != 0)
        if (QTreeWidgetItem *node = tvFavourites->currentItem(); node && FavouriteOf(node))
            tvFavourites->editItem(node);
}

TFavoriteReps::~TFavoriteReps()
{
    // The shared state outlives this dialog, so its pointer is dropped here, but only if it still
    // points to this window.
    if (FavouriteReplay::State().FavouritesWindow == this)
        FavouriteReplay::State().FavouritesWindow = nullptr;
}

// The result points into FReps and is good only until the next LoadFavourites. It is null for a
// null node and for group and item nodes.
const TFavoriteReps::TFavoriteRep *TFavoriteReps::FavouriteOf(const QTreeWidgetItem *Node) const
{
    if (!Node)
        return nullptr;
    const QVariant rep = Node->data(0, RepRole);
    return rep.isValid() && rep.toInt() >= 0 && rep.toInt() < int(FReps.size()) ? &FReps[size_t(rep.toInt())] : nullptr;
}

// Rebuilds the records and the tree from storage. Pointers to earlier records or nodes are no
// longer valid after it.
void TFavoriteReps::LoadFavourites()
{
    FLoading = true;
    auto done = qScopeGuard([this] { FLoading = false; });
    tvFavourites->clear();
    FReps.clear();
    const bool budgetsRun = BudgetView() != nullptr;
    const bool admin = UserCaps::UserIsAdmin();
    QTreeWidgetItem *remembered = nullptr;
    QTreeWidgetItem *group = nullptr, *item = nullptr;
    QString groupText, itemText;
    // The tree is built apart from the view and handed to it at once; the terms are applied once per text.
    QList<QTreeWidgetItem *> tops;
    QHash<QString, QString> terms;
    const auto term = [&terms](const QString &Text) {
        auto found = terms.constFind(Text);
        if (found == terms.constEnd())
            found = terms.insert(Text, Global::ApplyTerminologyToText(Text));
        return *found;
    };
    const auto top = [&tops](const QStringList &Text) {
        tops << new QTreeWidgetItem(Text);
        return tops.back();
    };
    for (const ReportFavourites::TFavouriteRow &row : ReportFavourites::LoadFavourites()) {
        const int kind = row.Budget() ? 1 : 0;
        // Kind 0 tests bit 1 of the mask and kind 1 tests bit 2, so with Kinds at 2 only budget
        // rows get through.
        if (!(FKinds & (1 << kind)))
            continue;
        TFavoriteRep rep;
        rep.Kind = kind;
        rep.Group = row.Group;
        rep.Item = row.Item;
        rep.ReportName = row.ReportName;
        rep.Domain = row.Domain;
        rep.CommandID = row.CommandID;
        rep.ReportIndex = row.ReportIndex;
        // A row shared by everybody while users share client datasets is the administrators' to change.
        rep.ReadOnly = Global::SharedData && row.UserName.isEmpty();
        // An ordinary report can always be run from here. A budget report needs its view on screen
        // and a menu item there that is enabled at this moment.
        rep.Available = kind == 0 || (budgetsRun && FavoriteReps::FindBudgetMenuItem(row.CommandID));
        // A group per group text, an item node per item text, below it the favourites.
        if (!group || row.Group != groupText) {
            groupText = row.Group;
            // The item is forgotten with its group, so the same item text under the next group
            // gets a node of its own.
            itemText.clear();
            item = nullptr;
            group = row.Group.isEmpty() ? nullptr : top({term(row.Group)});
            if (group)
                SetImage(group, kind == 1 && !budgetsRun ? imBudgetGroupOff : imGroup);
        }
        // Three rows in group G, two with item A and one with none, give G with node A holding the
        // first two favourites and the third directly below G.
        if (!row.Item.isEmpty() && (!item || row.Item != itemText)) {
            itemText = row.Item;
            item = group ? new QTreeWidgetItem(group, {term(row.Item)}) : top({term(row.Item)});
            SetImage(item, imItem);
        } else if (row.Item.isEmpty()) {
            item = nullptr;
        }
        QTreeWidgetItem *parent = item ? item : group;
        const QStringList text{term(row.ReportName)};
        auto *node = parent ? new QTreeWidgetItem(parent, text) : top(text);
        // The record is appended further down, so the present size is the index it will get.
        node->setData(0, RepRole, int(FReps.size()));
        SetImage(node, kind == 1 && !rep.Available ? imBudgetOff : rep.ReadOnly ? imReadOnly : imFavourite);
        if (admin || !rep.ReadOnly)
            node->setFlags(node->flags() | Qt::ItemIsEditable);
        // Compared with the stored name, not with the node's text, which may differ after the
        // terminology is applied.
        if (row.CommandID == FAddedCommandID && row.ReportName.compare(FAddedName, Qt::CaseInsensitive) == 0)
            remembered = node;
        FReps.push_back(rep);
    }
    tvFavourites->addTopLevelItems(tops);
    tvFavourites->setEnabled(tvFavourites->topLevelItemCount() > 0);
    tvFavourites->expandAll();
    // Without a newly added favourite the first top node is selected; for an empty list this is
    // null and nothing is selected.
    QTreeWidgetItem *selected = remembered ? remembered : tvFavourites->topLevelItem(0);
    if (selected) {
        tvFavourites->setCurrentItem(selected);
        // Scrolling to the topmost parent keeps the group heading in view above the selected
        // favourite.
        QTreeWidgetItem *top = selected;
        while (top->parent())
            top = top->parent();
        tvFavourites->scrollToItem(top, QAbstractItemView::PositionAtTop);
    }
    UpdateButtons();
}

void TFavoriteReps::UpdateButtons()
{
    const TFavoriteRep *rep = FavouriteOf(tvFavourites->currentItem());
    // Administrators may change any favourite, others only those that are not read-only. Group and
    // item nodes have no record, so Rename and Delete are off for them.
    const bool changeable = rep && (UserCaps::UserIsAdmin() || !rep->ReadOnly);
    const bool any = tvFavourites->topLevelItemCount() > 0;
    btnPreview->setEnabled(rep && FAddedCommandID == 0 && rep->Available);
    btnRename->setEnabled(changeable);
    btnDelete->setEnabled(changeable);
    btnDeleteAll->setEnabled(any);
    btnExpandAll->setEnabled(any);
    btnCollapseAll->setEnabled(any);
    const QList<QAction *> items = pmFavourites->actions();
    const QPushButton *order[] = {btnPreview, btnRename, btnDelete, btnDeleteAll, btnExpandAll, btnCollapseAll, btnClose};
    // Menu items and buttons are matched by position, so this array must follow the order in which
    // the constructor made them.
    for (int i = 0; i < items.size() && i < 7; ++i) {
        items[i]->setEnabled(order[i]->isEnabled());
        // Buttons do not count as visible until the dialog is shown, so visibility is carried over
        // for Preview alone. The context menu calls this again just before it opens, when the
        // state is right.
        items[i]->setVisible(order[i]->isVisible() || order[i] != btnPreview);
    }
}

// Runs the selected favourite's command with the shared replay state set up around it, so that
// windows opened by the command find their way to ApplyFavouriteToForm.
void TFavoriteReps::PreviewSelected()
{
    const TFavoriteRep *rep = FavouriteOf(tvFavourites->currentItem());
    if (!rep || !rep->Available)
        return;
    auto &state = FavouriteReplay::State();
    FRunning = rep;
    state.FavouriteRunning = true;
    state.FavouritesWindow = this;
    state.FavouritesActivateHandler = [this](QWidget *Form) { ApplyFavouriteToForm(Form); };
    // Ends the replay even when the command throws. The window pointer is left set and is cleared
    // by the destructor.
    auto over = qScopeGuard([this, &state] {
        state.FavouriteRunning = false;
        state.FavouritesActivateHandler = nullptr;
        FRunning = nullptr;
    });
    // Declared after the guard and so destroyed before it: the hooking of windows stops before the
    // replay state is taken down.
    TShownWindows shown(this);
    if (rep->Kind == 1) {
        // Looked up again, as the item may have been disabled or the view closed since the list
        // was loaded.
        if (QAction *action = FavoriteReps::FindBudgetMenuItem(rep->CommandID))
            action->trigger();
    } else {
        MenuCommandNumbers::RunCommandNumber(rep->CommandID);
    }
}

void TFavoriteReps::ApplyFavouriteToForm(QWidget *Form)
{
    auto &state = FavouriteReplay::State();
    // Taken as a copy, so the guard can put back this form's handler even if the shared state
    // changes while that handler runs.
    const FavouriteReplay::TActivateHandler saved = state.SavedActivateHandler;
    // The form's own handler comes back whatever happens.
    auto restore = qScopeGuard([Form, saved] { FavouriteReplay::SetOnActivate(Form, saved); });
    try {
        // The form's own handler goes first, so a list that it fills on activation already has its
        // entries when the index is applied.
        if (saved)
            saved(Form);
        if (!FRunning)
            return;
        const TReportList list = ReportListOf(Form);
        // An index of -1 means that no list entry was stored. That, or an index beyond the end of
        // the list, leaves the form's own choice in place.
        if (list.Combo && FRunning->ReportIndex >= 0 && FRunning->ReportIndex < list.Combo->count())
            list.Combo->setCurrentIndex(FRunning->ReportIndex);
        else if (list.List && FRunning->ReportIndex >= 0 && FRunning->ReportIndex < list.List->count())
            list.List->setCurrentRow(FRunning->ReportIndex);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TFavoriteReps.ApplyFavouriteToForm"));
    }
}

// Only opens the editor in the tree. Storing the new name follows from the change signal, which
// leads to Renamed.
void TFavoriteReps::RenameSelected()
{
    if (QTreeWidgetItem *node = tvFavourites->currentItem(); node && (node->flags() & Qt::ItemIsEditable) && FavouriteOf(node))
        tvFavourites->editItem(node);
}

// Runs inside the tree's change signal. The reload is queued because clearing the tree at this
// point would delete the node that the view is still working on.
void TFavoriteReps::Renamed(QTreeWidgetItem *Node)
{
    const TFavoriteRep *rep = FavouriteOf(Node);
    if (!rep)
        return;
    const QString domain = rep->Domain, old = rep->ReportName, text = Node->text(0);
    ReportFavourites::RenameFavourite(domain, old, text);
    // Reloaded in any case: a cancelled or failed rename shows the stored name again.
    QMetaObject::invokeMethod(this, [this] { LoadFavourites(); }, Qt::QueuedConnection);
}

// Relies on UpdateButtons to offer Delete only for favourites the user may change; another caller
// would have to make that test first.
void TFavoriteReps::DeleteSelected()
{
    if (const TFavoriteRep *rep = FavouriteOf(tvFavourites->currentItem())) {
        ReportFavourites::DeleteFavourite(rep->Domain, rep->ReportName);
        LoadFavourites();
    }
}

void TFavoriteReps::DeleteAll()
{
    ReportFavourites::DeleteAllFavourites();
    LoadFavourites();
}

void TFavoriteReps::ExpandAll(bool Expand)
{
    // The top node is found before the tree folds, so the view can return to the group the user
    // was in.
    QTreeWidgetItem *top = tvFavourites->currentItem();
    while (top && top->parent())
        top = top->parent();
    Expand ? tvFavourites->expandAll() : tvFavourites->collapseAll();
    if (top) {
        // After collapsing, a nested favourite would be selected but out of sight, so the
        // selection moves up to its top node.
        if (!Expand)
            tvFavourites->setCurrentItem(top);
        tvFavourites->scrollToItem(top, QAbstractItemView::PositionAtTop);
    }
    UpdateButtons();
}

namespace FavoriteReps {

void ShowFavouriteReports(int Kinds, int AddedCommandID, const QString &AddedName)
{
    TFavoriteReps form(Kinds, AddedCommandID, AddedName, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

// The first action with the wanted number decides: if it is disabled or hidden the result is null,
// and no other is tried.
QAction *FindBudgetMenuItem(int CommandID)
{
    QWidget *view = BudgetView();
    if (!view)
        return nullptr;
    for (QAction *action : view->findChildren<QAction *>())
        if (!action->objectName().isEmpty() && MenuCommandNumbers::NumberOf(action->objectName()) == CommandID)
            return action->isEnabled() && action->isVisible() ? action : nullptr;
    return nullptr;
}

void AddToReportFavourites(bool Replace)
{
    try {
        // The report on screen is identified by the menu command that ran last; without one there
        // is nothing to store.
        QAction *command = Scafold::LastMenuCommand;
        if (!command)
            return;
        const int id = MenuCommandNumbers::NumberOf(command->objectName());
        QMenu *menu = nullptr;
        // The assignment is repeated for each object, so the pointer ends up null when none of
        // them is a menu.
        for (QObject *o : command->associatedObjects())
            if ((menu = qobject_cast<QMenu *>(o)))
                break;
        // A budget report is an item of the paddock/season view's menus: a pop-up menu is a window of its own, so
        // the view is found up its parents.
        bool budget = false;
        for (QWidget *w = qobject_cast<QWidget *>(command->parent()); w && !budget; w = w->parentWidget())
            budget = w->objectName() == QLatin1String("PdkYearForm");
        QString group = menu ? ReportFavourites::CleanMenuCaption(menu->title()) : QString();
        // An ordinary report from the plain "Reports" menu gets no group, so it does not hang
        // below a node that says nothing more.
        if (group == QLatin1String("Reports") && !budget)
            group.clear();
        if (budget && group.isEmpty())
            group = QStringLiteral("Budget Reports");
        QString item = ReportFavourites::CleanMenuCaption(command->text());
        QString name;
        // Stays -1 unless an entry of a report list is chosen below; on replay,
        // ApplyFavouriteToForm then leaves the list alone.
        int index = -1;
        if (QWidget *form = QApplication::activeWindow()) {
            const TReportList list = ReportListOf(form);
            // The name comes from the first source that has one: the chosen combo entry, the
            // current list row, the visible panel's text, then the window title.
            if (list.Combo && list.Combo->isVisible() && list.Combo->currentIndex() >= 0) {
                name = list.Combo->currentText();
                index = list.Combo->currentIndex();
            } else if (list.List && list.List->currentRow() >= 0) {
                name = list.List->currentItem()->text();
                index = list.List->currentRow();
            } else if (auto *panel = form->findChild<QWidget *>(QStringLiteral("CombinedPanel")); panel && panel->isVisible()) {
                name = panel->property("text").toString();
            }
            if (name.isEmpty())
                name = form->windowTitle();
        } else {
            name = item;
        }
        name = ReportFavourites::CleanMenuCaption(name);
        // An item equal to the group or to the name would only repeat its parent or child in the
        // tree, so it is dropped.
        if (item == group || item == name)
            item.clear();
        ReportFavourites::StoreFavourite(budget, id, group, item, name, index, Replace);
        // The dialog lists just the kind that was added, 2 for budget and 1 for ordinary reports,
        // and finds the new row by its number and name to start editing it.
        ShowFavouriteReports(budget ? 2 : 1, id, name);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AddToReportFavourites()"));
    }
}

} // namespace FavoriteReps
