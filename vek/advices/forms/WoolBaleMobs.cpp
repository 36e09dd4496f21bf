/*
 * Assigns the mobs that contributed wool to the bales of a shearing. Load fills MobList and Bales
 * and mirrors them row by row in the mob list and the bale grid, so a row number is also an index
 * into its container. In allocation mode the selected mobs are added to the ticked bales; in
 * single mode the selection shows the current bale's mobs and replaces them on Apply. ApplyClick
 * changes Bales in memory and sets Modified; SaveClick stores them and has the wool book
 * recalculated. Load must run before the window is shown.
 */
#include "vek/advices/forms/WoolBaleMobs.h"

#include "vek/advices/forms/WoolBook.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

TfmAllocateWoolMobs::TfmAllocateWoolMobs(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmAllocateWoolMobs"));
    setWindowTitle(QStringLiteral("Allocate Wool to Mobs"));
    auto *main = new QVBoxLayout(this);
    auto *modes = new QHBoxLayout;
    const auto button = [this](QPushButton *&B, const char *Name, const QString &Caption, QHBoxLayout *Row) {
        B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        Row->addWidget(B);
    };
    button(btnAllocMode, "btnAllocMode", QStringLiteral("Allocate Mobs to &Bales Mode"), modes);
    button(btnSingleMode, "btnSingleMode", QStringLiteral("&View / Edit single Bale Mode"), modes);
    for (QPushButton *b : {btnAllocMode, btnSingleMode})
        b->setCheckable(true);
    modes->addStretch();
    main->addLayout(modes);
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *heads = new QHBoxLayout;
    for (const char *h : {"Bale #", "Brand", "# Mobs"})
        heads->addWidget(new QLabel(QLatin1String(h), this));
    left->addLayout(heads);
    grdBales = new QTableWidget(this);
    grdBales->setObjectName(QStringLiteral("Bales"));
    grdBales->setColumnCount(4);
    grdBales->horizontalHeader()->hide();
    grdBales->verticalHeader()->hide();
    grdBales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(grdBales, 1);
    body->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    Mobs = new QListWidget(this);
    Mobs->setObjectName(QStringLiteral("Mobs"));
    Mobs->setSelectionMode(QAbstractItemView::MultiSelection);
    right->addWidget(Mobs, 1);
    auto *picks = new QHBoxLayout;
    button(btnSelectAll, "btnSelectAll", QStringLiteral("Select A&ll"), picks);
    button(btnClear, "btnClear", QStringLiteral("Clea&r"), picks);
    button(btnInvert, "btnInvert", QStringLiteral("&Invert"), picks);
    right->addLayout(picks);
    body->addLayout(right, 1);
    main->addLayout(body, 1);
    auto *bottom = new QHBoxLayout;
    button(btnApply, "btnApply", QStringLiteral("&Apply Selections"), bottom);
    bottom->addStretch();
    button(btnSave, "btnSave", QStringLiteral("&Save Allocated Bales"), bottom);
    button(btnClose, "btnClose", QStringLiteral("&Close"), bottom);
    main->addLayout(bottom);
    resize(760, 480);

    connect(btnAllocMode, &QPushButton::clicked, this, [this] { SetAllocationMode(true); });
    connect(btnSingleMode, &QPushButton::clicked, this, [this] { SetAllocationMode(false); });
    // Selecting from code does not emit itemClicked, so this button, Clear and Invert call
    // MobsClicked themselves to bring the ticks up to date.
    connect(btnSelectAll, &QPushButton::clicked, this, [this] {
        Mobs->selectAll();
        MobsClicked();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        Mobs->clearSelection();
        MobsClicked();
    });
    connect(btnInvert, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < Mobs->count(); ++i)
            Mobs->item(i)->setSelected(!Mobs->item(i)->isSelected());
        MobsClicked();
    });
    connect(Mobs, &QListWidget::itemClicked, this, [this] { MobsClicked(); });
    connect(grdBales, &QTableWidget::currentCellChanged, this, [this] { BaleSelected(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { ApplyClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    // Both lists stay shut until Load has filled them.
    grdBales->setEnabled(false);
    Mobs->setEnabled(false);
}

void TfmAllocateWoolMobs::Load(int Shearing)
{
    ShearingID = Shearing;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // Row i of the Mobs list is MobList[i]. SelectedMobs returns rows that are used as indexes
    // into MobList, so neither may be sorted or filtered without the other.
    MobList = WoolBales::ContributingMobs(ShearingID);
    Mobs->clear();
    for (const WoolBales::TContribMob &m : MobList)
        Mobs->addItem(m.Text);
    Bales = WoolBales::LoadAllocation(ShearingID, ProgramOptions::LastInputs().IsCountry(1));
    grdBales->clearContents();
    // At least one row is made, so a shearing without bales shows a blank row that has no items.
    // Loops and row checks therefore go by Bales.size() and not by the grid's row count.
    grdBales->setRowCount(std::max<int>(1, int(Bales.size())));
    for (int r = 0; r < int(Bales.size()); ++r) {
        const WoolBales::TAllocBale &b = Bales[size_t(r)];
        grdBales->setItem(r, 0, new QTableWidgetItem(QString::number(b.Number)));
        grdBales->setItem(r, 1, new QTableWidgetItem(b.Brand));
        grdBales->setItem(r, 2, new QTableWidgetItem());
        auto *tick = new QTableWidgetItem;
        // Leaves out the selectable and editable flags, so the cell takes a tick and nothing else.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        grdBales->setItem(r, 3, tick);
    }
    ShowCounts();
    Modified = false;
    grdBales->setEnabled(true);
    Mobs->setEnabled(true);
    // Comes last because it resets the ticks on the rows created above and clears the mob
    // selection.
    SetAllocationMode(true);
}

void TfmAllocateWoolMobs::ShowCounts()
{
    for (int r = 0; r < int(Bales.size()); ++r)
        if (QTableWidgetItem *item = grdBales->item(r, 2))
            item->setText(QString::number(Bales[size_t(r)].Mobs.size()));
}

bool TfmAllocateWoolMobs::Ticked(int Row) const
{
    const QTableWidgetItem *item = grdBales->item(Row, 3);
    return item && item->checkState() == Qt::Checked;
}

void TfmAllocateWoolMobs::SetTicked(int Row, bool On)
{
    if (QTableWidgetItem *item = grdBales->item(Row, 3))
        item->setCheckState(On ? Qt::Checked : Qt::Unchecked);
}

QList<int> TfmAllocateWoolMobs::SelectedMobs() const
{
    QList<int> rows;
    for (int i = 0; i < Mobs->count(); ++i)
        if (Mobs->item(i)->isSelected())
            rows << i;
    return rows;
}

void TfmAllocateWoolMobs::SetAllocationMode(bool Allocation)
{
    // Set first, because BaleSelected below returns at once while AllocationMode is true.
    AllocationMode = Allocation;
    btnAllocMode->setChecked(Allocation);
    btnSingleMode->setChecked(!Allocation);
    grdBales->setSelectionBehavior(Allocation ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Ticks choose bales in allocation mode alone, so a switch in either direction starts without
    // them. Mob selections that were not applied are dropped by the switch too.
    for (int r = 0; r < int(Bales.size()); ++r)
        SetTicked(r, false);
    if (Allocation)
        Mobs->clearSelection();
    else
        BaleSelected();
}

// Ticks the bales that already hold the whole selection. For a bale with mobs A and B, selecting A
// ticks it, while A and C does not; with nothing selected, or a bale without mobs, there is no
// tick. Ticks set by hand are overwritten here, so the user has to select the mobs first and tick
// further bales afterwards.
void TfmAllocateWoolMobs::MobsClicked()
{
    if (!AllocationMode)
        return;
    const QList<int> selected = SelectedMobs();
    for (int r = 0; r < int(Bales.size()); ++r) {
        const WoolBales::TAllocBale &b = Bales[size_t(r)];
        bool all = !b.Mobs.isEmpty() && !selected.isEmpty();
        for (int i : selected)
            all = all && b.HasMob(MobList[i].WoolKey);
        SetTicked(r, all);
    }
}

// Shows the current bale's mobs as the selection in single mode. Having no current row, or the
// blank row of an empty shearing, leaves nothing selected.
void TfmAllocateWoolMobs::BaleSelected()
{
    if (AllocationMode)
        return;
    const int row = grdBales->currentRow();
    Mobs->clearSelection();
    if (row < 0 || row >= int(Bales.size()))
        return;
    for (int i = 0; i < MobList.size(); ++i)
        Mobs->item(i)->setSelected(Bales[size_t(row)].HasMob(MobList[i].WoolKey));
}

void TfmAllocateWoolMobs::ApplyClick()
{
    const QList<int> selected = SelectedMobs();
    // Adds the selected mobs the bale lacks. The HasMob test prevents duplicates and keeps
    // Modified unset when nothing changes.
    const auto give = [&](WoolBales::TAllocBale &b) {
        for (int i : selected)
            if (!b.HasMob(MobList[i].WoolKey)) {
                b.Mobs << qMakePair(MobList[i].Tally, MobList[i].WoolKey);
                Modified = true;
            }
    };
    if (AllocationMode) {
        for (int r = 0; r < int(Bales.size()); ++r)
            if (Ticked(r))
                give(Bales[size_t(r)]);
    } else {
        const int row = grdBales->currentRow();
        if (row < 0 || row >= int(Bales.size()))
            return;
        WoolBales::TAllocBale &b = Bales[size_t(row)];
        // Traced for single mode: the bale holds A and B, and B and C are selected. This call
        // appends C, giving A, B, C; the loop below then removes A and leaves B and C. An empty
        // selection empties the bale.
        give(b);
        // The mobs not selected leave the bale.
        for (int m = int(b.Mobs.size()) - 1; m >= 0; --m) {
            // Running from the last mob to the first keeps the indexes still to be visited valid
            // after a removeAt.
            bool kept = false;
            for (int i : selected)
                kept = kept || MobList[i].WoolKey == b.Mobs[m].second;
            if (!kept) {
                b.Mobs.removeAt(m);
                Modified = true;
            }
        }
    }
    // The counts in the third column are plain texts and have to be rewritten after Bales has
    // changed.
    ShowCounts();
}

bool TfmAllocateWoolMobs::SaveClick()
{
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        WoolBales::SaveAllocation(ShearingID, Bales);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Bale Allocater"));
        return false;
    }
    Modified = false;
    // Reached after a successful save, so the recalculation works on the new allocation.
    WoolBook::RecalculateWoolBook(ShearingID);
    return true;
}

void TfmAllocateWoolMobs::closeEvent(QCloseEvent *Event)
{
    if (Modified) {
        const int answer = VekMessage::AskYesNoCancelNoDefault(
            QStringLiteral("Bale List modified..."), QStringLiteral("Confirmation"),
            QStringLiteral("Bale list has been modified.") + QStringLiteral("\n\n") +
                QStringLiteral("Do you want to save your modifications?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        // Any answer other than Yes or No keeps the window open with its changes; No goes on to
        // close and drops them.
        if (answer != VekMessage::mrYes && answer != VekMessage::mrNo) {
            Event->ignore();
            return;
        }
        // A failed save has already been reported by SaveClick; the window stays open so that the
        // allocation is not lost.
        if (answer == VekMessage::mrYes && !SaveClick()) {
            Event->ignore();
            return;
        }
    }
    T_KeyForm::closeEvent(Event);
}

namespace WoolBaleMobs {

void ShowAllocateWoolMobs(int ShearingID)
{
    TfmAllocateWoolMobs form(QApplication::activeWindow());
    form.Load(ShearingID);
    KeyForms::ShowModal(&form);
}

} // namespace WoolBaleMobs
