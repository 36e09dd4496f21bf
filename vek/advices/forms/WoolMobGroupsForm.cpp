/*
 * Lets the user sort the mobs of the given shearings into named wool groups and then preview a
 * report on them. Choosing a group runs cbChange, which first stores pending moves of the group
 * left behind, then reads the lists Available and Members afresh. The two trees are only views of
 * those lists: MoveMobs shifts entries between the lists in memory, rebuilds both trees and sets
 * Changed. Nothing is stored until SaveGroupMobs runs, so the handlers for a new group, a deletion
 * and the report save first and stop if that fails. CurrentGroupID names the group that Members
 * belongs to, and -1 means none.
 */
#include "vek/advices/forms/WoolMobGroupsForm.h"

#include "vek/advices/forms/AdvicesForms.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

using WoolMobGroups::TMobWool;

using AdvicesForms::Guarded;

namespace {

const QString kCaption = QStringLiteral("Wool Mob Groups...");

} // namespace

TWoolMobGroupsForm::TWoolMobGroupsForm(const QList<int> &Shearings, bool Summary, QWidget *Parent)
    : T_KeyForm(Parent), Selection(Shearings), SummaryOnly(Summary)
{
    setObjectName(QStringLiteral("WoolMobGroupsForm"));
    setWindowTitle(QStringLiteral("Wool Mob Groups selection..."));
    auto *column = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Wool Mob Groups selection"), this);
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    header->setFont(bold);
    column->addWidget(header);
    auto *step1 = new QLabel(QStringLiteral("Step &1. Add New or select existing Wool Group name ..."), this);
    column->addWidget(step1);
    auto *names = new QHBoxLayout;
    cbGroups = new QComboBox(this);
    cbGroups->setObjectName(QStringLiteral("cbGroups"));
    cbGroups->setMinimumWidth(220);
    // With the buddy set, the label's mnemonic (Alt+1) moves the focus to the group list.
    step1->setBuddy(cbGroups);
    btnNew = new QPushButton(QStringLiteral("&New"), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setToolTip(QStringLiteral("Add a New Wool Group Name"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setToolTip(QStringLiteral("Remove Wool Group"));
    names->addWidget(cbGroups);
    names->addWidget(btnNew);
    names->addWidget(btnDelete);
    names->addStretch();
    column->addLayout(names);
    auto *step2 = new QLabel(QStringLiteral("Step &2. Select Mobs from Shearings for this Group..."), this);
    column->addWidget(step2);
    auto *mobs = new QHBoxLayout;
    const auto tree = [this](const char *Name) {
        auto *t = new QTreeWidget(this);
        t->setObjectName(QLatin1String(Name));
        t->setHeaderHidden(true);
        t->setSelectionMode(QAbstractItemView::ExtendedSelection);
        t->setMinimumSize(240, 260);
        return t;
    };
    tvAvailable = tree("tvAvailable");
    tvGroup = tree("tvGroup");
    step2->setBuddy(tvAvailable);
    auto *moves = new QVBoxLayout;
    // The button comes in as a reference to the pointer, so the call fills the form's own field as
    // well as placing the button.
    const auto move = [this, moves](QPushButton *&B, const char *Name, const char *Caption, const char *Hint) {
        B = new QPushButton(QLatin1String(Caption), this);
        B->setObjectName(QLatin1String(Name));
        B->setToolTip(QLatin1String(Hint));
        moves->addWidget(B);
    };
    moves->addStretch();
    move(btnInclude, "btnInclude", ">", "Include the selected Mobs");
    move(btnIncludeAll, "btnIncludeAll", ">>", "Include all Mobs");
    move(btnExclude, "btnExclude", "<", "Exclude the selected Mobs");
    move(btnExcludeAll, "btnExcludeAll", "<<", "Exclude all Mobs");
    moves->addStretch();
    mobs->addWidget(tvAvailable, 1);
    mobs->addLayout(moves);
    mobs->addWidget(tvGroup, 1);
    column->addLayout(mobs, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    bar->addWidget(btOK);
    bar->addWidget(btClose);
    column->addLayout(bar);

    // LoadGroupNames sets FLoading while it refills the list; without this test, clearing and
    // filling would run cbChange for passing selections.
    connect(cbGroups, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            Guarded(QStringLiteral("TWoolMobGroupsForm.cbChange()"), [this] { cbChange(); });
    });
    // The first argument is the direction (true moves into the group), the second takes every mob
    // instead of the selected ones.
    connect(btnInclude, &QPushButton::clicked, this, [this] { MoveMobs(true, false); });
    connect(btnIncludeAll, &QPushButton::clicked, this, [this] { MoveMobs(true, true); });
    connect(btnExclude, &QPushButton::clicked, this, [this] { MoveMobs(false, false); });
    connect(btnExcludeAll, &QPushButton::clicked, this, [this] { MoveMobs(false, true); });
    connect(btnNew, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TWoolMobGroupsForm.btnAddClick()"), [this] { NewClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TWoolMobGroupsForm.btnAddClick()"), [this] { DeleteClick(); }); });
    connect(btOK, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TWoolMobGroupsForm.btDoItClick()"), [this] { OKClick(); }); });
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 480);
    // Must come last: through cbChange it fills both trees and sets the buttons, so all of these
    // have to exist by now.
    LoadGroupNames();
}

// Reads the names again and shows the group with SelectID, or the first group when that ID isn't
// in the list, or nothing when there are no groups. The signal is muted during the refill, so
// cbChange is called once by hand at the end, even if the index has stayed the same.
void TWoolMobGroupsForm::LoadGroupNames(int SelectID)
{
    Groups = WoolMobGroups::GroupNames();
    FLoading = true;
    cbGroups->clear();
    int at = Groups.isEmpty() ? -1 : 0;
    for (int i = 0; i < Groups.size(); ++i) {
        cbGroups->addItem(Groups[i].Name, Groups[i].WoolGroupID);
        if (Groups[i].WoolGroupID == SelectID)
            at = i;
    }
    cbGroups->setCurrentIndex(at);
    FLoading = false;
    cbChange();
}

// The combo box already shows the new group here, so the save goes by CurrentGroupID, which still
// names the group that Members was read for. It has to happen before Members is replaced.
void TWoolMobGroupsForm::cbChange()
{
    // A failed save is reported; the outlines are read again either way.
    if (Changed && CurrentGroupID >= 0)
        SaveGroupMobs(CurrentGroupID);
    Changed = false;
    Available = WoolMobGroups::AvailableMobs(Selection);
    Members.clear();
    CurrentGroupID = -1;
    if (cbGroups->currentIndex() >= 0) {
        CurrentGroupID = cbGroups->currentData().toInt();
        Members = WoolMobGroups::GroupMobs(CurrentGroupID, Selection);
        // Each member takes the first available mob of its shearing and mob.
        for (const TMobWool &m : Members)
            for (int i = 0; i < Available.size(); ++i)
                if (Available[i].ShearingID == m.ShearingID && Available[i].MobID == m.MobID) {
                    // Only one entry goes for each member: if a mob is listed twice in Available
                    // and once in Members, one entry stays available. Leaving the loop at once
                    // also avoids walking on over shifted positions.
                    Available.removeAt(i);
                    break;
                }
    }
    LoadOutline(tvAvailable, Available);
    LoadOutline(tvGroup, Members);
    UpdateGroupButtons();
}

// Starts a new shearing node whenever the ShearingID differs from the mob before, so the mobs of
// one shearing must stand together in the list. The order 7, 7, 9 gives two nodes, while 7, 9, 7
// would give three, with shearing 7 shown twice.
void TWoolMobGroupsForm::LoadOutline(QTreeWidget *Tree, const QList<TMobWool> &Mobs)
{
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    QTreeWidgetItem *shearing = nullptr;
    int shearingID = 0;
    for (int i = 0; i < Mobs.size(); ++i) {
        const TMobWool &m = Mobs[i];
        // The null test makes the first mob open a node even if its ShearingID equals the starting
        // value 0.
        if (!shearing || m.ShearingID != shearingID) {
            shearing = new QTreeWidgetItem(Tree, QStringList{m.ShearingName});
            // -1 marks a shearing row, which stands for no mob; MoveMobs skips it, so selecting
            // just the heading moves nothing.
            shearing->setData(0, Qt::UserRole, -1);
            shearingID = m.ShearingID;
        }
        const QString code =
            ReportSelections::PadTextToPixelWidth(m.MobCode, Tree->font(), 11, QLatin1Char('_'), QLatin1Char(' '));
        auto *item = new QTreeWidgetItem(
            shearing, QStringList{code + QStringLiteral(" : ") + m.Group + QStringLiteral(" [%1]").arg(m.Tally)});
        // The row keeps its mob's position in the list, which holds only until that list changes;
        // the tree must then be rebuilt.
        item->setData(0, Qt::UserRole, i);
    }
    Tree->expandAll();
    Tree->setUpdatesEnabled(true);
}

void TWoolMobGroupsForm::UpdateGroupButtons()
{
    const bool group = cbGroups->currentIndex() >= 0;
    btnDelete->setEnabled(group);
    tvAvailable->setEnabled(group);
    tvGroup->setEnabled(group);
    // Available is filled even when no group is chosen, so including needs the group test too.
    // Members is empty without a group, so the exclude buttons can do without it.
    btnInclude->setEnabled(group && !Available.isEmpty());
    btnIncludeAll->setEnabled(group && !Available.isEmpty());
    btnExclude->setEnabled(!Members.isEmpty());
    btnExcludeAll->setEnabled(!Members.isEmpty());
}

void TWoolMobGroupsForm::MoveMobs(bool Include, bool All)
{
    QList<TMobWool> &from = Include ? Available : Members;
    QList<TMobWool> &to = Include ? Members : Available;
    QTreeWidget *tree = Include ? tvAvailable : tvGroup;
    QList<int> chosen;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int index = (*it)->data(0, Qt::UserRole).toInt();
        if (index >= 0 && (All || (*it)->isSelected()))
            chosen << index;
    }
    if (chosen.isEmpty())
        return;
    // Both loops below rely on ascending positions: the first to keep the mobs in their order, the
    // second to remove from the back.
    std::sort(chosen.begin(), chosen.end());
    // Each moved mob goes under its shearing, after that shearing's last mob (the shearing added when missing).
    for (int index : chosen) {
        const TMobWool &m = from[index];
        // With shearings 7, 7, 9 in the target, a mob of 7 goes in at position 2, giving 7, 7, 7,
        // 9; a mob of 8 finds no match and goes to the end. This keeps each shearing's mobs
        // together, as LoadOutline needs.
        int at = int(to.size());
        for (int i = 0; i < to.size(); ++i)
            if (to[i].ShearingID == m.ShearingID)
                at = i + 1;
        to.insert(at, m);
    }
    // Removal runs from the highest position down, so those still to come stay valid. With 1 and 3
    // chosen, removing 1 first would move the mob at 3 to 2, and the wrong one would go.
    for (int i = int(chosen.size()) - 1; i >= 0; --i)
        from.removeAt(chosen[i]);
    LoadOutline(tvAvailable, Available);
    LoadOutline(tvGroup, Members);
    Changed = true;
    UpdateGroupButtons();
}

// Stores Members as it stands under the given ID, so the caller must make sure the two belong
// together. Exceptions are shown here and turned into False; Changed is left to the caller.
bool TWoolMobGroupsForm::SaveGroupMobs(int WoolGroupID)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        WoolMobGroups::SaveGroupMobs(WoolGroupID, Members, Selection);
        return true;
    } catch (...) {
        // The guard runs only on return, after the message is closed, so the cursor is reset
        // before the error is shown.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Wool Mob Group Report Selection"));
        return false;
    }
}

// True also when there was nothing to save. After a failure Changed stays set, so the picks are
// kept and the next action tries again.
bool TWoolMobGroupsForm::SaveGroupIfChanged()
{
    if (!Changed || CurrentGroupID < 0)
        return true;
    if (!SaveGroupMobs(CurrentGroupID))
        return false;
    Changed = false;
    return true;
}

void TWoolMobGroupsForm::NewClick()
{
    if (!SaveGroupIfChanged())
        return;
    QString name;
    const bool asked = Inputs::AskForNewText(QStringLiteral("Enter Wool Group Name"), name, 20);
    // Trimming comes before the tests, so a name of blanks counts as empty and makes no group.
    name = name.trimmed();
    // Nothing made: the list is read again and its first group shown, as after every "&New".
    if (!asked || name.isEmpty() ||
        (WoolMobGroups::GroupNameTaken(name) &&
         VekMessage::AskYesNoCancel(
             kCaption, QStringLiteral("Please Note"),
             QStringLiteral("Wool Group Name : %1 already exists.\n\nDo you wish to proceed?").arg(name),
             VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)) {
        LoadGroupNames();
        return;
    }
    const int id = WoolMobGroups::AddGroup(name);
    // The new group starts empty: Members still holds the mobs of the group shown before, and
    // these would otherwise be stored under the new ID.
    Members.clear();
    CurrentGroupID = id;
    SaveGroupMobs(id);
    Changed = false;
    LoadGroupNames(id);
}

void TWoolMobGroupsForm::DeleteClick()
{
    if (!SaveGroupIfChanged() || CurrentGroupID < 0)
        return;
    if (VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Confirmation"),
                                   QStringLiteral("Are you sure you wish to remove Wool Group:\n\n") +
                                       cbGroups->currentText() + QStringLiteral("\n\nDo you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    WoolMobGroups::DeleteGroup(CurrentGroupID);
    // Cleared before the reload, so that cbChange can't save the members under the deleted ID.
    CurrentGroupID = -1;
    Changed = false;
    LoadGroupNames();
}

// The report call gets only the summary flag and the total, not the picks, so these are stored
// first. Returns True only once a listing has been handed to the preview; an empty shown group or
// an unset preview hook gives False.
bool TWoolMobGroupsForm::OKClick()
{
    if (!SaveGroupIfChanged())
        return false;
    if (Members.isEmpty()) {
        VekMessage::ShowMessageBox(QStringLiteral("Wool Mob Group selections"), QStringLiteral("Please Note"),
                                   QStringLiteral("No Wool Groups or Mobs for groups have been selected.\n\nPlease "
                                                  "select/create Wool groups and mobs before continuing."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    double total = 0;
    for (const TMobWool &m : Members)
        total += m.Kg;
    const auto &preview = Registry::Entry<WoolReports::THooks>().PreviewListing;
    if (!preview)
        return false;
    WoolReports::TListing listing;
    {
        // The inner block ends the busy cursor before the preview opens, and also when building
        // the listing throws.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        listing = WoolMobGroups::MobGroupsReport(SummaryOnly, total);
    }
    preview(listing);
    return true;
}

namespace WoolMobGroupsForm {

void ShowWoolMobGroups(const QList<int> &Selection, bool SummaryOnly)
{
    TWoolMobGroupsForm form(Selection, SummaryOnly, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

} // namespace WoolMobGroupsForm
