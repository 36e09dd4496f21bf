/*
 * Shows categories and their sub-categories as a tree and lets the user add, change, move and
 * delete them. The tree is a picture of FRows: its items hold row numbers, and ObjectOf turns an
 * item back into its row. A change is written through the livestock units, after which the tree is
 * loaded again and the item found anew by name, id or code. New, changed and moved sub-categories
 * pass through ResolveClash before they are written. Changed tells the opener that its own lists
 * may be out of date, and in select mode Result carries the chosen category.
 */
#include "vek/livestock/forms/LSCategoriesForm.h"

#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSCategoryEdit.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LSCategoryForms.h"
#include "vek/livestock/forms/LSDialogBase.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using LSLookups::TSubCategoryRecord;

namespace {

// Items store an index into FRows and no pointer, so an index is valid only as long as the rows it
// was made from. LoadCategoryTree replaces rows and items together.
constexpr int kRowRole = Qt::UserRole;

// Extracts the part the edit dialog works on and leaves out the category's id and name. Take is
// the reverse. A new sub-category field has to be added to both, or it is lost on the way through
// the dialog.
TSubCategoryRecord RecordOf(const TCatObj &O)
{
    TSubCategoryRecord r;
    r.SubCategory = O.SubCategory;
    r.SubCatID = O.SubCatID;
    r.MaxReportYears = O.MaxReportYears;
    r.OmitFirstYear = O.OmitFirstYear;
    r.SexMales = O.SexMales;
    r.IsABreeder = O.IsABreeder;
    r.RequiresMarketCat = O.RequiresMarketCat;
    r.ShortName = O.ShortName;
    r.ADG = O.ADG;
    r.DaysOnFeed = O.DaysOnFeed;
    r.Market = O.Market;
    return r;
}

// Leaves CatID and Category of O untouched, so the object stays tied to its category whatever the
// dialog returned.
void Take(TCatObj &O, const TSubCategoryRecord &R)
{
    O.SubCategory = R.SubCategory;
    O.SubCatID = R.SubCatID;
    O.MaxReportYears = R.MaxReportYears;
    O.OmitFirstYear = R.OmitFirstYear;
    O.SexMales = R.SexMales;
    O.IsABreeder = R.IsABreeder;
    O.RequiresMarketCat = R.RequiresMarketCat;
    O.ShortName = R.ShortName;
    O.ADG = R.ADG;
    O.DaysOnFeed = R.DaysOnFeed;
    O.Market = R.Market;
}

// Only Yes counts as consent; No and Cancel both come back as false, and the callers then stop.
bool Ask(const QString &Caption, const QString &Heading, const QString &Text, int Kind)
{
    return VekMessage::AskYesNoCancel(Caption, Heading, Text, Kind, VekMessage::taCenter) == VekMessage::mrYes;
}

// Ending is the closing line, either a question or an instruction, depending on whether
// ResolveClash asks first. The same goes for NameTakenText.
QString CodeTakenText(const QString &Code, const QString &Category, const QString &Ending)
{
    return QStringLiteral("Subcategory Code : ") + Code +
           QStringLiteral("\n\nSubcategory Code already exists in "
                          "Category : \n\n") +
           Category + QStringLiteral("\n\n") + Ending;
}

QString NameTakenText(const QString &Name, const QString &Category, const QString &Ending)
{
    return QStringLiteral("Subcategory : ") + Name + QStringLiteral("\n\nSubcategory already exists for Category : ") +
           Category + QStringLiteral("\n\n") + Ending;
}

// Shared by the change and the drag, since both can lead to two mobs with one code in a paddock.
QString CannotMoveText(const QString &Name, const QString &Code)
{
    return QStringLiteral("This process cannot be performed...\n\nWhat? :  I cannot update Sub Category:\n\n") +
           QString(14, u' ') + Name + QLatin1Char(' ') + QStringLiteral("(Code: %1 )").arg(Code) +
           QStringLiteral("\n\nWhy? : The new mob code generated from this subcategory change would cause multiple "
                          "mobs in the same paddock, to have the same mob code. This is not allowed.\n\nPlease try "
                          "this operation again.");
}

bool CanConfigure()
{
    // The pointer is tested before its roles are read, so without a permissions object only an
    // administrator may configure.
    TVekPermission *p = UserCaps::Permissions();
    return TGlobalPermission::IsAdmin() || (p && p->GlobalRoles->ConfigAdmin->Write());
}

} // namespace

// ---- Tree

TCategoryTree::TCategoryTree(TMoverFrm *Form, QWidget *Parent) : QTreeWidget(Parent), FForm(Form)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void TCategoryTree::dragEnterEvent(QDragEnterEvent *Event)
{
    // The current item stands for the one being dragged. Categories cannot be moved, and neither
    // can anything without write rights.
    if (TMoverFrm::IsSubCategory(currentItem()) && LSSettings::LSLivestockWrite())
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TCategoryTree::dragMoveEvent(QDragMoveEvent *Event)
{
    // Dropping on a sub-category is accepted as well, because MoveSubCategory then uses its
    // parent. Empty space has no item and is refused.
    if (itemAt(Event->position().toPoint()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TCategoryTree::dropEvent(QDropEvent *Event)
{
    QTreeWidgetItem *source = currentItem();
    QTreeWidgetItem *target = itemAt(Event->position().toPoint());
    // The tree itself never moves items: the window reloads it from the rows written.
    Event->setDropAction(Qt::IgnoreAction);
    // With the action set to ignore, the view does not delete the dragged row when the drag ends,
    // as it does after a move. The row therefore stays in place if the move is refused.
    Event->accept();
    // Both items are used straight away, while they still exist; a successful move reloads the
    // tree and deletes them.
    if (source && target)
        LSDialogs::Guarded(QStringLiteral("TMoverFrm.MODragDrop()"),
                           [this, source, target] { FForm->MoveSubCategory(source, target); });
}

// ---- Window

TMoverFrm::TMoverFrm(bool SelectMode, QWidget *Parent) : QDialog(Parent), SelectMode(SelectMode)
{
    setObjectName(QStringLiteral("MoverFrm"));
    setWindowTitle(QStringLiteral("Livestock Categories Maintenance"));
    MO = new TCategoryTree(this, this);
    MO->setObjectName(QStringLiteral("MO"));
    MO->setHeaderHidden(true);
    stOnlyView = new QLabel(QStringLiteral(" View Mode Only "), this);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    stOnlyView->setVisible(!LSSettings::LSLivestockWrite());
    InfoPanel = new QLabel(this);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setTextFormat(Qt::RichText);
    InfoPanel->setWordWrap(true);
    InfoPanel->setText(QStringLiteral("<p>Drag a sub-category onto another category to move it there with all its "
                                      "mobs.</p><p>Double click an item to modify it.</p>"));
    auto button = [this](const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    CloseBtn = button("CloseBtn", QStringLiteral("&Close"));
    HelpBtn = button("HelpBtn", QStringLiteral("&Help"));
    BrowseBtn = button("BrowseBtn", QStringLiteral("&Browse"));
    Tools_Btn = button("Tools_Btn", QStringLiteral("&Tools"));
    Tools_Btn->setToolTip(QStringLiteral("Tools Menu"));
    AllCloseBtn = button("AllCloseBtn", QStringLiteral("&All Close"));
    AllOpenBtn = button("AllOpenBtn", QStringLiteral("All &Open"));
    ToolsMenu = new QMenu(this);
    Delete1 = ToolsMenu->addAction(QStringLiteral("&Delete Selected Item"));
    ToolsMenu->addSeparator();
    NewCategory1 = ToolsMenu->addAction(QStringLiteral("&New Category"));
    Newsubcategory1 = ToolsMenu->addAction(QStringLiteral("New &subcategory"));
    ToolsMenu->addSeparator();
    Modify = ToolsMenu->addAction(QStringLiteral("Modify a &Category"));
    Modifyasubcategory1 = ToolsMenu->addAction(QStringLiteral("&Modify a subcategory"));
    ToolsMenu->addSeparator();
    LivestockDescriptions = ToolsMenu->addAction(QStringLiteral("Livestock Descriptions"));
    LivestockDescriptions->setVisible(false);

    auto *main = new QHBoxLayout;
    main->addWidget(MO, 3);
    auto *side = new QVBoxLayout;
    side->addWidget(InfoPanel);
    side->addStretch();
    side->addWidget(stOnlyView);
    main->addLayout(side, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Tools_Btn, BrowseBtn, AllOpenBtn, AllCloseBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addLayout(buttons);

    // Wraps a method without parameters so that it runs through Guarded under the given routine
    // name. The lambda keeps the pointer to that name and not a copy of the text, so pass a string
    // literal.
    auto guarded = [this](const char *Routine, void (TMoverFrm::*Step)()) {
        return [this, Routine, Step] { LSDialogs::Guarded(QLatin1String(Routine), [this, Step] { (this->*Step)(); }); };
    };
    connect(NewCategory1, &QAction::triggered, this,
            guarded("TMoverFrm.NewCategory1Click()", &TMoverFrm::NewCategory1Click));
    connect(Newsubcategory1, &QAction::triggered, this,
            guarded("TMoverFrm.Newsubcategory1Click()", &TMoverFrm::Newsubcategory1Click));
    connect(Modify, &QAction::triggered, this, guarded("TMoverFrm.ModifyClick()", &TMoverFrm::ModifyClick));
    connect(Modifyasubcategory1, &QAction::triggered, this,
            guarded("Modify Sub Category", &TMoverFrm::Modifyasubcategory1Click));
    connect(Delete1, &QAction::triggered, this, guarded("LSCategoryDelete", &TMoverFrm::Delete1Click));
    connect(BrowseBtn, &QPushButton::clicked, this, guarded("TMoverFrm.BrowseBtnClick()", &TMoverFrm::BrowseBtnClick));
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, 15451); });
    connect(AllOpenBtn, &QPushButton::clicked, MO, &QTreeWidget::expandAll);
    connect(AllCloseBtn, &QPushButton::clicked, MO, &QTreeWidget::collapseAll);
    // The rights and the selection are evaluated again just before the menu opens, so it does not
    // show an earlier state.
    connect(Tools_Btn, &QPushButton::clicked, this, [this] {
        UpdateMenuState();
        Global::PopupMenuBelowControl(ToolsMenu, Tools_Btn);
    });
    connect(MO, &QTreeWidget::currentItemChanged, this, [this] { UpdateMenuState(); });
    connect(MO, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) {
        // this->SelectMode is the member. The constructor's parameter of the same name is not
        // captured, and it is gone by the time of the click.
        if (!LSSettings::LSLivestockWrite() || this->SelectMode)
            return;
        // Triggering the menu action runs the same guarded handler as the menu, and an action that
        // is disabled ignores the trigger.
        if (IsSubCategory(Item))
            Modifyasubcategory1->trigger();
        else
            Modify->trigger();
    });

    // The same window serves as a plain picker: the editing controls are hidden and dragging is
    // off, so the tree can be looked at but not changed. Close then hands back the selection.
    if (SelectMode) {
        const bool quvo = LSSettings::IsQuvoClient();
        setWindowTitle(QStringLiteral("Select a %1 to copy %2 from...")
                           .arg(quvo ? QStringLiteral("Herd") : QStringLiteral("Category"),
                                quvo ? QStringLiteral("Stock Classes") : QStringLiteral("Sub Categories")));
        for (QWidget *w : std::initializer_list<QWidget *>{stOnlyView, InfoPanel, Tools_Btn, BrowseBtn, HelpBtn,
                                                           AllOpenBtn, AllCloseBtn})
            w->hide();
        MO->setDragEnabled(false);
        resize(320, 340);
    } else {
        resize(620, 460);
    }
    // Comes last because loading ends in UpdateMenuState, which needs the actions created above.
    LoadCategoryTree();
}

// Returns a copy, which stays usable after the tree is reloaded. A null item or an index outside
// FRows gives an empty object.
TCatObj TMoverFrm::ObjectOf(const QTreeWidgetItem *Item) const
{
    const int i = Item ? Item->data(0, kRowRole).toInt() : -1;
    if (i < 0 || i >= FRows.size())
        return {};
    TCatObj o = FRows.at(i);
    // A category item points to the first row of its group, which may also describe a
    // sub-category. With rows 0 Cattle/Bulls and 1 Cattle/Cows, "Cattle" and "Bulls" both hold 0;
    // clearing the code keeps the category from passing for Bulls.
    if (!IsSubCategory(Item))
        o.SubCatID.clear();
    return o;
}

// Rebuilds the whole tree from the stored rows. Item pointers taken before the call are dangling
// afterwards, so callers copy what they need with ObjectOf first and search for the item again.
void TMoverFrm::LoadCategoryTree()
{
    Global::BeginBusyCursor();
    // Holds until the method returns, so no currentItemChanged arrives while rows and items are
    // out of step.
    const QSignalBlocker block(MO);
    MO->clear();
    FRows = LSCategoryEdit::CategoryTreeRows();
    QTreeWidgetItem *category = nullptr;
    QString previous;
    for (int i = 0; i < FRows.size(); ++i) {
        const TCatObj &r = FRows.at(i);
        const QString text = r.Category + QStringLiteral(" [") + QString::number(r.CatID) + QLatin1Char(']');
        // Starts a new category when the text differs from the row before, so the rows must arrive
        // grouped by category or one would appear twice. The id is part of the text, which keeps
        // two categories of the same name but different ids apart.
        if (!category || text != previous) {
            category = new QTreeWidgetItem(MO, {text});
            category->setData(0, kRowRole, i);
            previous = text;
        }
        // A row without a code stands for a category that has no sub-categories; it produces the
        // category item alone.
        if (!r.SubCatID.isEmpty()) {
            auto *sub =
                new QTreeWidgetItem(category, {r.SubCategory + QStringLiteral(" (") + r.SubCatID + QLatin1Char(')')});
            sub->setData(0, kRowRole, i);
        }
    }
    MO->expandAll();
    Global::EndBusyCursor();
    if (!MO->currentItem() && MO->topLevelItemCount() > 0)
        MO->setCurrentItem(MO->topLevelItem(0));
    // Needed here because the signal that normally does this is still blocked.
    UpdateMenuState();
}

// Compares the plain name without the id shown in the tree, ignoring case, and takes the first
// match. If there is none the selection stays as it was and the caller can choose another item.
bool TMoverFrm::SelectCategory(const QString &Category)
{
    for (int c = 0; c < MO->topLevelItemCount(); ++c)
        if (ObjectOf(MO->topLevelItem(c)).Category.compare(Category, Qt::CaseInsensitive) == 0) {
            MO->setCurrentItem(MO->topLevelItem(c));
            return true;
        }
    return false;
}

// Needs the category id as well as the code, because a code is checked for uniqueness within one
// category only.
bool TMoverFrm::SelectSubCategory(int CatID, const QString &Code)
{
    for (int c = 0; c < MO->topLevelItemCount(); ++c)
        for (int s = 0; s < MO->topLevelItem(c)->childCount(); ++s) {
            const TCatObj o = ObjectOf(MO->topLevelItem(c)->child(s));
            if (o.CatID == CatID && o.SubCatID.compare(Code, Qt::CaseInsensitive) == 0) {
                MO->setCurrentItem(MO->topLevelItem(c)->child(s));
                return true;
            }
        }
    return false;
}

// Combines two rights: the configuration right decides which sub-category actions are visible, the
// livestock write right which actions are enabled. Run it after a change of selection or of rows.
void TMoverFrm::UpdateMenuState()
{
    const bool write = LSSettings::LSLivestockWrite();
    const bool config = CanConfigure();
    QTreeWidgetItem *item = MO->currentItem();
    const bool sub = IsSubCategory(item);
    Newsubcategory1->setVisible(config);
    Modifyasubcategory1->setVisible(config);
    NewCategory1->setEnabled(write);
    Newsubcategory1->setEnabled(write && MO->topLevelItemCount() > 0);
    Modify->setEnabled(write && MO->topLevelItemCount() > 0);
    Delete1->setEnabled(write && item);
    Delete1->setText(
        QStringLiteral("Remove a %1").arg(sub ? QStringLiteral("Sub Category") : QStringLiteral("Category")));
    Modifyasubcategory1->setEnabled(write && sub);
    // Removing a sub-category needs the same right as changing one, so this follows the visibility
    // set above and must come after it. Removing a category is not tied to it.
    Delete1->setVisible(!sub || Modifyasubcategory1->isVisible());
}

// The dialog stores the category itself, so all that remains is to reload and select it by the
// name it returned.
void TMoverFrm::NewCategory1Click()
{
    QString name;
    int id = 0;
    if (!LSCategoryForms::ShowNewCategoryDialog(name, id, 0))
        return;
    Changed = true;
    LoadCategoryTree();
    SelectCategory(name);
}

void TMoverFrm::ModifyClick()
{
    QTreeWidgetItem *item = MO->currentItem();
    if (!item)
        return;
    // With a sub-category selected, its category is the one to be changed.
    if (item->parent())
        item = item->parent();
    // Copied before the reload, which deletes the item.
    const TCatObj o = ObjectOf(item);
    if (LSCategoryForms::ShowModifyCategoryDialog(o.CatID)) {
        Changed = true;
        LoadCategoryTree();
    }
    // Searches by id, since the name may be what was just changed.
    for (int c = 0; c < MO->topLevelItemCount(); ++c)
        if (ObjectOf(MO->topLevelItem(c)).CatID == o.CatID)
            MO->setCurrentItem(MO->topLevelItem(c));
    MO->setFocus();
}

// Repeats until neither code nor name is taken in the category, and returns false as soon as the
// user gives up. ExceptCode is the sub-category's own present code, so that it does not clash with
// itself. AskFirst is for a move, where the user first decides whether to change the values at
// all; otherwise a note is shown and the edit dialog opens. For example, a moved code that is
// taken is edited, the loop tests the new code, then the name, and returns true when both are
// free.
bool TMoverFrm::ResolveClash(int CatID, const QString &Category, TCatObj &Values, const QString &ExceptCode,
                             bool AskFirst)
{
    for (;;) {
        QString text;
        if (LSCategoryEdit::SubCategoryCodeExists(CatID, Values.SubCatID, ExceptCode))
            text = CodeTakenText(Values.SubCatID, Category,
                                 AskFirst ? QStringLiteral("Do you wish to change it?")
                                          : QStringLiteral("Please enter another Code."));
        else if (LSCategoryEdit::SubCategoryNameExists(CatID, Values.SubCategory, ExceptCode))
            text = NameTakenText(Values.SubCategory, Category,
                                 AskFirst ? QStringLiteral("Do you wish to rename it?")
                                          : QStringLiteral("Please enter another name."));
        else
            return true;
        if (AskFirst) {
            if (!Ask(windowTitle(), QStringLiteral("Confirmation"), text, VekMessage::mkQuestion))
                return false;
        } else {
            LSDialogs::Note(windowTitle(), text);
        }
        // The dialog edits a copy, so cancelling it leaves Values as they were at the start of
        // this round.
        TSubCategoryRecord r = RecordOf(Values);
        const QString caption = AskFirst ? QStringLiteral("Edit a %1").arg(QStringLiteral("Sub Category"))
                                         : QStringLiteral("New %1").arg(QStringLiteral("Sub Category"));
        if (!LSCategoryForms::EditSubCategory(caption, CatID, Category, r))
            return false;
        Take(Values, r);
    }
}

void TMoverFrm::Newsubcategory1Click()
{
    QTreeWidgetItem *item = MO->currentItem();
    if (!item)
        return;
    // A new sub-category can be started from a category or from one of its sub-categories; both
    // lead to the same parent.
    if (item->parent())
        item = item->parent();
    const TCatObj category = ObjectOf(item);
    TSubCategoryRecord r;
    if (!LSCategoryForms::EditSubCategory(QStringLiteral("New %1").arg(QStringLiteral("Sub Category")), category.CatID,
                                          item->text(0), r))
        return;
    // Begins with the category's row to get its id and name; Take then replaces the sub-category
    // fields, which may belong to the first sub-category of that row.
    TCatObj values = category;
    Take(values, r);
    if (!ResolveClash(category.CatID, item->text(0), values, QString(), false))
        return;
    LSLookups::AddSubCategoryRecord(category.Category, RecordOf(values));
    // Reads the code back from the stored record by name, so the steps below use what was saved.
    // The name identifies it because ResolveClash has just made sure it is not taken in this
    // category.
    const QString code = LSLookups::GetSubCatID(category.Category, values.SubCategory);
    if (LSSettings::IsQuvoClient())
        LSLookups::AutoFillQuvoSubCategories(category.CatID, true, code);
    Changed = true;
    LoadCategoryTree();
    SelectSubCategory(category.CatID, code);
}

void TMoverFrm::Modifyasubcategory1Click()
{
    QTreeWidgetItem *item = MO->currentItem();
    // The right is tested again because a double click leads here too, not just the menu.
    if (!IsSubCategory(item) || !CanConfigure())
        return;
    // The old values and the category text are taken now, since the reload further down deletes
    // the item they come from.
    const TCatObj old = ObjectOf(item);
    const QString categoryText = item->parent()->text(0);
    TSubCategoryRecord r = RecordOf(old);
    if (!LSCategoryForms::EditSubCategory(QStringLiteral("Modify Sub Category"), old.CatID, categoryText, r))
        return;
    TCatObj values = old;
    Take(values, r);
    const bool unchanged = values.SubCategory.compare(old.SubCategory, Qt::CaseInsensitive) == 0 &&
                           values.SubCatID.compare(old.SubCatID, Qt::CaseInsensitive) == 0 &&
                           values.ShortName == old.ShortName && values.Market == old.Market &&
                           values.MaxReportYears == old.MaxReportYears && values.OmitFirstYear == old.OmitFirstYear &&
                           values.SexMales == old.SexMales && values.IsABreeder == old.IsABreeder &&
                           values.ADG == old.ADG && values.DaysOnFeed == old.DaysOnFeed;
    if (unchanged) {
        SelectSubCategory(old.CatID, old.SubCatID);
        return;
    }
    // The old code is passed as the exception, otherwise a sub-category that keeps its code would
    // be reported as taken by itself.
    if (!ResolveClash(old.CatID, categoryText, values, old.SubCatID, false))
        return;
    // Mob codes are built from the sub-category code, so a new code affects the mobs that use it.
    // With 12 such mobs the user is asked first; with none, or with an unchanged code, there is no
    // question.
    if (values.SubCatID.compare(old.SubCatID, Qt::CaseInsensitive) != 0) {
        const int n = LSMobConfig::CountMobs(old.CatID, old.SubCatID);
        if (n > 0 &&
            !Ask(windowTitle(), QStringLiteral("Confirmation"),
                 QStringLiteral("There are %1 existing mob(s) with this %2:")
                         .arg(n)
                         .arg(QStringLiteral("Sub Category")) +
                     QStringLiteral("\n\n") + old.SubCategory + QStringLiteral("(Code: %1 )").arg(old.SubCatID) +
                     QStringLiteral("\n\nDo you wish to update these mobs?"),
                 VekMessage::mkQuestion)) {
            SelectSubCategory(old.CatID, old.SubCatID);
            return;
        }
    }
    // A change is written as a move from the category to itself. A false result means that mobs in
    // one paddock would end up with equal codes, which the note explains.
    if (!LSCategoryEdit::MoveSubCategoryTo(old.CatID, old.SubCatID, old.CatID, RecordOf(values))) {
        LSDialogs::Note(windowTitle(), CannotMoveText(old.SubCategory, old.SubCatID));
        return;
    }
    Changed = true;
    LoadCategoryTree();
    // The code may be new, so the item is looked up by the new one.
    SelectSubCategory(old.CatID, values.SubCatID);
    MO->setFocus();
}

// Handles a drop from the tree. The steps go from clashes of code and name, through the check on
// mob codes, to the user's consent, and the data is written last, so stopping at an earlier step
// leaves it as it was.
void TMoverFrm::MoveSubCategory(QTreeWidgetItem *Source, QTreeWidgetItem *Target)
{
    if (!IsSubCategory(Source) || !Target || !LSSettings::LSLivestockWrite())
        return;
    QTreeWidgetItem *targetCategory = Target->parent() ? Target->parent() : Target;
    const TCatObj source = ObjectOf(Source);
    const TCatObj target = ObjectOf(targetCategory);
    // A drop within the same category changes nothing.
    if (target.CatID == source.CatID)
        return;
    TCatObj values = source;
    if (!ResolveClash(target.CatID, targetCategory->text(0), values, QString(), true))
        return;
    // Built after ResolveClash because the user may have given the sub-category another code or
    // name there. The checks and the write below must use those final values.
    const TSubCategoryRecord record = RecordOf(values);
    if (!LSMobConfig::CanMoveSubCategory(source.CatID, source.SubCatID, target.CatID, record.SubCatID)) {
        LSDialogs::Note(windowTitle(), CannotMoveText(values.SubCategory, values.SubCatID));
        return;
    }
    // The mobs move along with their sub-category, so their number is shown for confirmation; with
    // no mobs the move goes ahead without a question.
    const int n = LSMobConfig::CountMobs(source.CatID, source.SubCatID);
    if (n > 0 && !Ask(windowTitle(), QStringLiteral("Confirmation"),
                      QStringLiteral("This action will effect %1 mobs.").arg(n) +
                          QStringLiteral("\n\nDo you wish to continue with the changes?"),
                      VekMessage::mkQuestion))
        return;
    if (!LSCategoryEdit::MoveSubCategoryTo(source.CatID, source.SubCatID, target.CatID, record))
        return;
    Changed = true;
    LoadCategoryTree();
    SelectSubCategory(target.CatID, record.SubCatID);
}

// Deletes the selected category or sub-category along with its mobs. It asks once in general, and
// a second time with the number of mobs if there are any.
void TMoverFrm::Delete1Click()
{
    QTreeWidgetItem *item = MO->currentItem();
    if (!item)
        return;
    const bool sub = IsSubCategory(item);
    const TCatObj o = ObjectOf(item);
    const QString text = sub ? QStringLiteral("You have chosen to delete the subcategory...\n\n") + o.SubCategory +
                                   QStringLiteral("\n\nDeleting SubCategories will delete all relevant livestock mobs")
                             : QStringLiteral("You have chosen to delete the category...\n\n") + o.Category +
                                   QStringLiteral("\n\nDeleting Categories will delete all relevant livestock mobs");
    if (!Ask(windowTitle(), QStringLiteral("Warning"),
             text + QStringLiteral("\n\nAND ALL THEIR DATA!!...\n\nDo you wish to proceed?"), VekMessage::mkWarning))
        return;
    // A category is passed without a code, so the count and the deletion below serve both kinds
    // with the same calls.
    const QString code = sub ? o.SubCatID : QString();
    const int n = LSMobConfig::CountMobs(o.CatID, code);
    if (n > 0 && !Ask(windowTitle(), QStringLiteral("Warning"),
                      QStringLiteral("There are %1 existing mob(s) with this %2:")
                              .arg(n)
                              .arg(sub ? QStringLiteral("sub category") : QStringLiteral("category")) +
                          QStringLiteral("\n\nAre you sure you wish to delete these mobs?"),
                      VekMessage::mkWarning))
        return;
    Global::BeginBusyCursor();
    LSMobConfig::TDeleteResult result = LSMobConfig::TDeleteResult::Cancelled;
    // If the deletion fails part of the data may already be gone, so the tree is reloaded from
    // what is stored before the error goes on to Guarded. The cursor is restored first, so that it
    // does not stay busy behind the message.
    try {
        result = LSMobConfig::DeleteCategory(o.CatID, code);
    } catch (...) {
        Global::ResetBusyCursor();
        Changed = true;
        LoadCategoryTree();
        throw;
    }
    Global::EndBusyCursor();
    // A refusal is a normal result and not an exception, so it is reported here.
    if (result == LSMobConfig::TDeleteResult::Refused)
        LSDialogs::Note(windowTitle(), LSMobConfig::SplitDestinationText());
    Changed = true;
    LoadCategoryTree();
    // The deleted item cannot be selected again, so the first category is taken if one is left.
    if (MO->topLevelItemCount() > 0)
        MO->setCurrentItem(MO->topLevelItem(0));
}

void TMoverFrm::BrowseBtnClick()
{
    LSDialogs::BrowseLSQuery(QStringLiteral("LivestockCategories"), QStringLiteral("Livestock Categories List"));
}

void TMoverFrm::CloseBtnClick()
{
    // A selected sub-category counts as its category, because the opener wants a category id.
    // Closing the window without this button leaves Result as it was.
    if (SelectMode && MO->topLevelItemCount() > 0 && MO->currentItem())
        Result = ObjectOf(MO->currentItem()->parent() ? MO->currentItem()->parent() : MO->currentItem()).CatID;
    // Closing is a rejection in both modes, so the dialog's return code says nothing; openers read
    // Changed or Result.
    reject();
}

namespace LSCategoriesForm {

bool ShowCategoriesMaintenance(const QString &Category)
{
    TMoverFrm form(false);
    form.CategoryToSelect = Category;
    // The constructor has already loaded the tree, so the search can run before the window is
    // shown. An unknown name falls back to the first category.
    if (!form.SelectCategory(Category) && form.MO->topLevelItemCount() > 0)
        form.MO->setCurrentItem(form.MO->topLevelItem(0));
    form.MO->setFocus();
    KeyForms::ShowModal(&form);
    return form.Changed;
}

int SelectCategoryToCopyFrom()
{
    TMoverFrm form(true);
    KeyForms::ShowModal(&form);
    return form.Result;
}

void Register()
{
    // Puts the picker in the registry under a type from LSLookups, so that code there can open
    // this window without including it. It has to run before the picker is first needed.
    Registry::Entry<LSLookups::TCategoryPicker>() = [] { return SelectCategoryToCopyFrom(); };
}

} // namespace LSCategoriesForm
