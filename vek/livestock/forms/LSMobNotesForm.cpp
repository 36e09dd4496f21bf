/*
 * Lists the mobs by category in a tree and serves as one of two dialogs, fixed by the FilterMode
 * given to the constructor. In notes mode the selected mob's notes fill the memo, CurrentMobID
 * says whose text it holds, and SaveNotes writes it back before another mob is loaded. In filter
 * mode the selected rows are gathered into ChosenMobs, which replaces the caller's list when the
 * dialog ends with 1. The flags must be set before FillOutline, and FillOutline must run before
 * SelectMob, which searches the filled tree.
 */
#include "vek/livestock/forms/LSMobNotesForm.h"

#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSMobFilter.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/forms/LSDialogBase.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the MobID on a mob's row and -1 on a category row, so a test for a value above 0 tells the
// two apart.
constexpr int kMobRole = Qt::UserRole;

} // namespace

TMemoEditForm1::TMemoEditForm1(bool FilterMode, QWidget *Parent) : QDialog(Parent), FilterMode(FilterMode)
{
    setObjectName(QStringLiteral("MemoEditForm1"));
    setWindowTitle(QStringLiteral("Livestock Mobs Notes"));
    Panel1 = new QLabel(QStringLiteral("Select a Mob from the List to view its Notes"), this);
    QFont bold = Panel1->font();
    bold.setBold(true);
    Panel1->setFont(bold);
    spl = new QSplitter(this);
    MobsMO = new QTreeWidget(spl);
    MobsMO->setObjectName(QStringLiteral("MobsMO"));
    MobsMO->setHeaderHidden(true);
    Memo = new QPlainTextEdit(spl);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setEnabled(false);
    Memo->installEventFilter(this);
    spl->setChildrenCollapsible(false);
    spl->setStretchFactor(0, 1);
    spl->setStretchFactor(1, 2);
    stOnlyView = new QLabel(QStringLiteral(" View Mode Only "), this);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    stOnlyView->hide();
    cbShowRedundantMobs = new QCheckBox(QStringLiteral("Show Redundant Mobs"), this);
    cbShowRedundantMobs->setObjectName(QStringLiteral("cbShowRedundantMobs"));
    cbShowRedundantMobs->hide();
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("&None"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->hide();
    btAll = new QPushButton(QStringLiteral("&All"), this);
    btAll->setObjectName(QStringLiteral("btAll"));
    btAll->hide();
    btHelp = new QPushButton(QStringLiteral("&Help"), this);
    btHelp->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbShowRedundantMobs);
    buttons->addWidget(stOnlyView);
    buttons->addStretch();
    for (QPushButton *b : {btCancel, btAll, btOK, btHelp})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(spl, 1);
    layout->addLayout(buttons);

    connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
    // None and All end with the same result 1 as OK: they are choices the caller accepts, not ways
    // to cancel. Esc gives 0.
    connect(btCancel, &QPushButton::clicked, this, [this] {
        NoneClick();
        done(1);
    });
    connect(btAll, &QPushButton::clicked, this, [this] {
        AllClick();
        done(1);
    });
    connect(btHelp, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, 3218); });
    connect(MobsMO, &QTreeWidget::itemSelectionChanged, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TMemoEditForm1.MobsMOChange()"), [this] {
            // this-> is needed because the constructor's parameter has the same name and is not
            // captured by the lambda.
            if (this->FilterMode)
                CollectChosen();
            else
                MobsMOSelect();
        });
    });
    connect(cbShowRedundantMobs, &QCheckBox::toggled, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TMemoEditForm1.cbShowRedundantMobsClick()"), [this] {
            FillOutline();
            for (const QString &id : InitialMobs)
                SelectMob(id.toInt());
        });
    });
    if (FilterMode) {
        setWindowTitle(QStringLiteral("Select Mob Codes to Filter Diary"));
        Panel1->setText(QStringLiteral("Select Mob Codes"));
        Memo->hide();
        Memo->setReadOnly(true);
        btCancel->show();
        btHelp->show();
        MobsMO->setSelectionMode(QAbstractItemView::MultiSelection);
        resize(350, 460);
    } else {
        MobsMO->setSelectionMode(QAbstractItemView::SingleSelection);
        resize(640, 420);
    }
}

void TMemoEditForm1::FillOutline()
{
    // Clearing the tree drops the selection; unblocked, that would run the selection handler on a
    // half-built list.
    const QSignalBlocker block(MobsMO);
    MobsMO->clear();
    // Notes mode lists non-current mobs too. Filter mode lists them only when the caller allows it
    // and the box is ticked.
    const bool showRedundant = !FilterMode || (AllowRedundant && cbShowRedundantMobs->isChecked());
    QTreeWidgetItem *category = nullptr;
    for (const LSPickLists::TMobListItem &it : LSPickLists::FillMobsByCategoryOutline(FilterMode && ExcludeAgisted)) {
        if (it.Level == 0) {
            category = new QTreeWidgetItem(MobsMO, {it.Text});
            category->setData(0, kMobRole, -1);
            // Without the selectable flag a category cannot be picked, by hand or by All, so the
            // selection holds mobs only.
            if (FilterMode)
                category->setFlags(Qt::ItemIsEnabled);
            continue;
        }
        if (FilterMode && !it.Current && !showRedundant)
            continue;
        QString text = it.Text;
        // Code "A1 " with nickname "Wethers" shows as "A1 : Wethers", with " <Non-Current>" added
        // when the mob is not current.
        if (FilterMode)
            text = it.Entry.MobCode.trimmed() + QStringLiteral(" : ") + it.Entry.NickName +
                   (it.Current ? QString() : QStringLiteral(" <Non-Current>"));
        auto *item = new QTreeWidgetItem(category, {text});
        item->setData(0, kMobRole, it.Entry.MobID);
    }
    if (FilterMode)
        MobsMO->expandAll();
}

bool TMemoEditForm1::SelectMob(int MobID)
{
    for (int c = 0; c < MobsMO->topLevelItemCount(); ++c)
        for (int m = 0; m < MobsMO->topLevelItem(c)->childCount(); ++m) {
            QTreeWidgetItem *item = MobsMO->topLevelItem(c)->child(m);
            if (item->data(0, kMobRole).toInt() == MobID) {
                // In filter mode only the first match becomes the current row; later ones are just
                // added to the selection. For the ids 4 and 9, both end up selected and 4 stays
                // current. In notes mode the row always becomes current, since MobsMOSelect reads
                // the current item.
                if (!MobsMO->currentItem() || !FilterMode)
                    MobsMO->setCurrentItem(item);
                item->setSelected(true);
                MobsMO->scrollToItem(item);
                return true;
            }
        }
    return false;
}

void TMemoEditForm1::MobsMOSelect()
{
    // Must come first, while the memo and CurrentMobID still belong to the mob being left.
    SaveNotes();
    // Reset before the memo is disabled: losing the focus then calls SaveNotes through
    // eventFilter, which writes nothing for -1.
    CurrentMobID = -1;
    Memo->setEnabled(false);
    Memo->clear();
    QTreeWidgetItem *item = MobsMO->currentItem();
    if (!item || !item->parent() || item->data(0, kMobRole).toInt() <= 0)
        return;
    CurrentMobID = item->data(0, kMobRole).toInt();
    Memo->setEnabled(true);
    Memo->setPlainText(LSMobFilter::LoadMobNotes(CurrentMobID));
    Memo->document()->setModified(false);
}

void TMemoEditForm1::SaveNotes()
{
    // A read-only memo is never written. Otherwise the text is saved whether or not it was
    // changed.
    if (FilterMode || CurrentMobID <= 0 || Memo->isReadOnly())
        return;
    LSMobFilter::SaveMobNotes(CurrentMobID, Memo->toPlainText());
}

void TMemoEditForm1::CollectChosen()
{
    ChosenMobs.clear();
    for (QTreeWidgetItem *item : MobsMO->selectedItems())
        if (item->parent() && item->data(0, kMobRole).toInt() > 0)
            ChosenMobs << QString::number(item->data(0, kMobRole).toInt());
}

void TMemoEditForm1::NoneClick()
{
    const QSignalBlocker block(MobsMO);
    MobsMO->clearSelection();
    ChosenMobs.clear();
}

void TMemoEditForm1::AllClick()
{
    {
        // Blocked so that the handler does not run for the change; the chosen mobs are collected
        // once, below.
        const QSignalBlocker block(MobsMO);
        MobsMO->selectAll();
    }
    CollectChosen();
}

bool TMemoEditForm1::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only watches: the event is passed on, so the memo still handles its own loss of focus.
    if (Watched == Memo && Event->type() == QEvent::FocusOut)
        LSDialogs::Guarded(QStringLiteral("TMemoEditForm1.MemoExit()"), [this] { SaveNotes(); });
    return QDialog::eventFilter(Watched, Event);
}

// OK, Esc and the window's close button all arrive here, so notes are saved on each of these ways
// out; there is no way to discard them.
void TMemoEditForm1::done(int Result)
{
    LSDialogs::Guarded(QStringLiteral("TMemoEditForm1.FormClose()"), [this] { SaveNotes(); });
    // Saved once: a second close writes nothing more.
    CurrentMobID = -1;
    QDialog::done(Result);
}

namespace LSMobNotesForm {

namespace {

void ShowNotes(int MobID, bool ReadOnly)
{
    TMemoEditForm1 form(false);
    // Set before a mob is selected, because SaveNotes relies on it to refuse writing.
    form.Memo->setReadOnly(ReadOnly);
    form.stOnlyView->setVisible(ReadOnly);
    form.FillOutline();
    // Selecting the row loads the notes through the selection signal. Without a MobID the first
    // mob of the first category is opened; if that category is empty, nothing is selected and the
    // memo stays disabled.
    if (MobID > 0) {
        form.SelectMob(MobID);
    } else if (form.MobsMO->topLevelItemCount() > 0 && form.MobsMO->topLevelItem(0)->childCount() > 0) {
        form.MobsMO->topLevelItem(0)->setExpanded(true);
        form.MobsMO->setCurrentItem(form.MobsMO->topLevelItem(0)->child(0));
    }
    KeyForms::ShowModal(&form);
}

} // namespace

void ShowMobNotes(bool ReadOnly)
{
    ShowNotes(-1, ReadOnly);
}

void EditNotesOfMob(int MobID, bool ReadOnly)
{
    ShowNotes(MobID, ReadOnly);
}

bool SelectMobCodesFilter(QStringList &MobList, bool AllowRedundant, bool ExcludeAgisted)
{
    TMemoEditForm1 form(true);
    form.InitialMobs = MobList;
    form.AllowRedundant = AllowRedundant;
    form.ExcludeAgisted = ExcludeAgisted;
    form.btAll->setVisible(AllowRedundant);
    form.cbShowRedundantMobs->setVisible(AllowRedundant);
    form.FillOutline();
    {
        // Selecting the starting mobs would otherwise collect the choice once per id. The single
        // CollectChosen after the block makes OK without any click return those listed.
        const QSignalBlocker block(form.MobsMO);
        for (const QString &id : MobList)
            form.SelectMob(id.toInt());
    }
    form.CollectChosen();
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    MobList = form.ChosenMobs;
    // A failure to write the filter table is shown to the user, and the call still returns true
    // with the new list.
    try {
        LSMobFilter::PopulateMobIDFilterTable(MobList);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TMemoEditForm1.PopulateMobIDFilterTable"));
    }
    return true;
}

} // namespace LSMobNotesForm
