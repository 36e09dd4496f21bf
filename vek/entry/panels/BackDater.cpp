/*
 * Collects what a re-pricing run needs, namely the selected list items, actuals or one budget, the
 * period and the price source, and hands it to BackDate::Run. The data type is also written into
 * the shared PABR context whenever it changes, so the constructor saves three context values first
 * and done puts them back. ShowBackDater runs the dialog modally, and Install registers it with
 * the two list setup modules. A run leaves the dialog open; closing it after a run marks the lists
 * as changed.
 */
#include "vek/entry/panels/BackDater.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/lists/forms/ListsSetupCommands.h"
#include "vek/machinery/forms/ListsSetup2.h"
#include "vek/records/PABR.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace BackDate;

namespace {

const QString OtherNote = QStringLiteral(
    "<p><b><font color=red>To backdate costs:</font></b></p><ol><li>Select the items to backdate.</li><li>Choose the "
    "period of the records.</li><li>Then use either the <u><font color=darkblue>average inventory purchase "
    "price</font></u> of the period or the <u><font color=darkblue>currently listed price</font></u> of each "
    "item.</li></ol><p><b><font color=red>Budgets:</font></b> the period and price steps do not apply.</p>");
const QString HarvestNote = QStringLiteral(
    "<p><b><font color=red>Average inventory sale price:</font></b> the <u><font color=darkblue>average inventory "
    "sale price</font></u> of the period gives a weighted average price for all deliveries to on-farm storage, "
    "while deliveries to other delivery points take the currently listed <u><font color=darkblue>base "
    "price</font></u>.</p><p>Left unchecked, the base price of the harvest classes applies to all deliveries within "
    "the period.</p><p>The derived unit prices take the discounts recorded at harvest time into account.</p>");

} // namespace

TfrmBackDater::TfrmBackDater(int Kind_, int CropID_, QWidget *Parent) : QDialog(Parent), Kind(Kind_), CropID(CropID_)
{
    setObjectName(QStringLiteral("frmBackDater"));
    setWindowTitle(QStringLiteral("Backdate..."));
    setProperty("HelpContext", 0);
    // Read before the DataTypeChanged call at the end of the constructor, which already writes to
    // the same context.
    const PABR::TPABRContext &context = PABR::Context();
    m_SavedMode = context.CurrentPABRMode;
    m_SavedPABRID = context.CurrentPABRID;
    m_SavedConversion = context.PABRConversion;
    const bool harvest = Kind == bkHarvestClasses;

    auto *outer = new QVBoxLayout(this);
    pnlTitle = new QLabel(harvest ? QStringLiteral("Backdate Harvest Income for...")
                                  : QStringLiteral("Backdate costs for the selected items"),
                          this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    QFont bold = pnlTitle->font();
    bold.setBold(true);
    pnlTitle->setFont(bold);
    outer->addWidget(pnlTitle);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    lbx = new QListWidget(this);
    lbx->setObjectName(QStringLiteral("lbx"));
    lbx->setSelectionMode(QAbstractItemView::MultiSelection);
    lbx->setToolTip(QStringLiteral("Right Click for Popup Menu items..."));
    lbx->setContextMenuPolicy(Qt::ActionsContextMenu);
    SelectAll = new QAction(QStringLiteral("Select All"), lbx);
    DeselectAll = new QAction(QStringLiteral("De-Select All"), lbx);
    InvertSelection = new QAction(QStringLiteral("Invert Selection"), lbx);
    lbx->addActions({SelectAll, DeselectAll, InvertSelection});
    connect(SelectAll, &QAction::triggered, this, [this] { lbx->selectAll(); });
    connect(DeselectAll, &QAction::triggered, this, [this] { lbx->clearSelection(); });
    connect(InvertSelection, &QAction::triggered, this, [this] {
        for (int i = 0; i < lbx->count(); ++i)
            lbx->item(i)->setSelected(!lbx->item(i)->isSelected());
    });
    connect(lbx, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
    columns->addWidget(lbx, 1);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 2);
    auto *type = new QGroupBox(QStringLiteral("Data &Type"), this);
    type->setObjectName(QStringLiteral("rgPABRType"));
    auto *typeRow = new QHBoxLayout(type);
    rbActuals = new QRadioButton(QStringLiteral("Actuals"), type);
    rbBudget = new QRadioButton(QStringLiteral("Budget"), type);
    typeRow->addWidget(rbActuals);
    typeRow->addWidget(rbBudget);
    rbActuals->setChecked(true);
    right->addWidget(type);

    DatePanel1 = new TDatePanel(this);
    DatePanel1->setObjectName(QStringLiteral("DatePanel1"));
    DatePanel1->SetDateSelectionCaption(QStringLiteral("Date selection"));
    DatePanel1->SetStartingDateCaption(QStringLiteral("Starting date"));
    DatePanel1->SetEndingDateCaption(QStringLiteral("Ending date"));
    Global::FillDateRangeSelections(DatePanel1);
    // The panel places its controls itself and asks no size of the layout.
    DatePanel1->setMinimumSize(DatePanel1->size());
    right->addWidget(DatePanel1);

    BudgetPanel = new QWidget(this);
    BudgetPanel->setObjectName(QStringLiteral("BudgetPanel"));
    auto *budget = new QVBoxLayout(BudgetPanel);
    auto *budgetRow = new QHBoxLayout;
    auto *budgetLabel = new QLabel(QStringLiteral("&Budget :"), BudgetPanel);
    cbBudgets = new QComboBox(BudgetPanel);
    cbBudgets->setObjectName(QStringLiteral("cbBudgets"));
    budgetLabel->setBuddy(cbBudgets);
    budgetRow->addWidget(budgetLabel);
    budgetRow->addWidget(cbBudgets, 1);
    budget->addLayout(budgetRow);
    // These two buttons have BudgetPanel as parent and the data type buttons have their group box,
    // so Qt keeps each pair exclusive by itself.
    CurrentCosts = new QRadioButton(
        harvest ? QStringLiteral("Use Current Class Prices") : QStringLiteral("Use Current Item Costs"), BudgetPanel);
    CurrentCostsPlus = new QRadioButton(harvest ? QStringLiteral("Use Class Prices Plus/Minus %")
                                                : QStringLiteral("Use Item Costs Plus/Minus %"),
                                        BudgetPanel);
    CurrentCosts->setChecked(true);
    AlterBy = new QDoubleSpinBox(BudgetPanel);
    AlterBy->setObjectName(QStringLiteral("AlterBy"));
    AlterBy->setRange(-100, 100);
    AlterBy->setSingleStep(0.1);
    AlterBy->setDecimals(1);
    AlterBy->setEnabled(false);
    connect(CurrentCostsPlus, &QRadioButton::toggled, AlterBy, &QWidget::setEnabled);
    budget->addWidget(CurrentCosts);
    auto *plusRow = new QHBoxLayout;
    plusRow->addWidget(CurrentCostsPlus);
    plusRow->addWidget(AlterBy);
    budget->addLayout(plusRow);
    right->addWidget(BudgetPanel);

    cbxUseAvInv = new QCheckBox(harvest ? QStringLiteral("Use the average &Inventory Sale Price.")
                                        : QStringLiteral("Use the average &Inventory purchase price."),
                                this);
    cbxUseAvInv->setObjectName(QStringLiteral("cbxUseAvInv"));
    right->addWidget(cbxUseAvInv);
    infoOther = new QTextBrowser(this);
    infoOther->setObjectName(QStringLiteral("infoOther"));
    infoOther->setHtml(OtherNote);
    infoHarvest = new QTextBrowser(this);
    infoHarvest->setObjectName(QStringLiteral("infoHarvest"));
    infoHarvest->setHtml(HarvestNote);
    infoOther->setVisible(!harvest);
    infoHarvest->setVisible(harvest);
    right->addWidget(infoOther);
    right->addWidget(infoHarvest);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnOkClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The open client's budgets, the first chosen.
    std::unique_ptr<TovQuery> budgets = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PABRName, PABRID FROM PABR WHERE (PABRType = 3) AND (ClientID = :c) ORDER BY PABRName"),
        {{QStringLiteral("c"), AppContext::CurrentClientID}});
    // The name is shown and PABRID is kept as the item's data. DataTypeChanged and btnOkClick read
    // the id back through currentData, which gives 0 when the list is empty.
    for (; !budgets->Eof(); budgets->Next())
        cbBudgets->addItem(budgets->Fields()[0]->AsString(), budgets->Fields()[1]->AsInteger());
    rbBudget->setVisible(cbBudgets->count() > 0);
    // Connected only after the budgets are in: adding the first item changes the current index and
    // would run DataTypeChanged before FillItems has set the KindAllows property it reads. One
    // connection serves both data type buttons, since they exclude each other and a switch either
    // way toggles rbActuals.
    connect(rbActuals, &QRadioButton::toggled, this, [this] { AppHooks::Guarded([this] { DataTypeChanged(); }); });
    connect(cbBudgets, &QComboBox::currentIndexChanged, this,
            [this] { AppHooks::Guarded([this] { DataTypeChanged(); }); });
    ShowNote = [this](const QString &Note) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Note, VekMessage::mkNote,
                                   VekMessage::taCenter);
    };
    FillItems();
    DataTypeChanged();
    UpdateOk();
    resize(720, 460);
}

TfrmBackDater::~TfrmBackDater() = default;

// Fills the list through the filler that belongs to the kind. An unknown kind leaves the list
// empty, which keeps OK disabled through UpdateOk. Varieties and harvest classes are those of
// CropID; the other kinds do not use it.
void TfrmBackDater::FillItems()
{
    switch (Kind) {
    case bkChemicals:
        dBLists::FillChemicalsByChemType(lbx, QString(), 0);
        break;
    case bkFertilisers:
        dBLists::FillFertilisers(lbx, 0);
        break;
    case bkSundries:
        dBLists::FillSundries(lbx, 0);
        break;
    case bkFeeds:
        dBLists::FillFeeds(lbx, false);
        break;
    case bkTreatments:
        dBLists::FillVet(lbx, false);
        break;
    case bkMachinery:
        dBLists::FillWorkListMethods(lbx, 0, -1, QString());
        break;
    case bkLabour:
        dBLists::FillLabour(lbx, 0);
        break;
    case bkManualTasks:
        dBLists::FillManualTasks(lbx, 0, -1, QString());
        break;
    case bkVarieties:
        dBLists::FillCropVarieties(lbx, CropID, 0);
        break;
    case bkHarvestClasses:
        dBLists::FillHarvestClasses(lbx, CropID, 0);
        break;
    case bkPumps:
        dBLists::FillPumps(lbx, 0);
        break;
    default:
        break;
    }
    // The comparison depends on the order of the kind constants: kinds up to bkTreatments, plus
    // varieties and harvest classes, may use the average price. The answer is kept as a property
    // and not as the enabled state, because DataTypeChanged combines it with the data type and
    // must be able to enable the box again when Actuals returns.
    const bool average = Kind <= bkTreatments || Kind == bkVarieties || Kind == bkHarvestClasses;
    cbxUseAvInv->setProperty("KindAllows", average);
}

void TfrmBackDater::DataTypeChanged()
{
    // Checking rbActuals raises its toggled signal, so once that is connected this method runs
    // nested here. The outer call then goes on and sets the same values again.
    if (cbBudgets->count() == 0 && rbBudget->isChecked())
        rbActuals->setChecked(true);
    const bool actuals = rbActuals->isChecked();
    // A disabled box can still be ticked, which is why btnOkClick tests both states.
    cbxUseAvInv->setEnabled(actuals && cbxUseAvInv->property("KindAllows").toBool());
    // Feeds and treatments re-price the period's livestock records under either data type: the period stays shown.
    DatePanel1->setVisible(actuals || Kind == bkFeeds || Kind == bkTreatments);
    BudgetPanel->setVisible(!actuals);
    PABR::TPABRContext &context = PABR::Context();
    if (actuals) {
        context.CurrentPABRMode = PABR::ptActual;
        context.CurrentPABRID = 0;
    } else {
        context.CurrentPABRMode = PABR::ptBudget;
        // Only the budget choice clears the conversion; Actuals leaves it as it stands. The value
        // from before the dialog comes back in done.
        context.PABRConversion = 0;
        context.CurrentPABRID = cbBudgets->currentData().toInt();
    }
}

// Runs on selection changes and after a run. With an empty list the three menu actions are off as
// well, as 0 selected is not below a count of 0. Inverting needs at least one selected item, so
// with nothing selected only Select All is offered.
void TfrmBackDater::UpdateOk()
{
    btnOk->setEnabled(!lbx->selectedItems().isEmpty());
    const int selected = int(lbx->selectedItems().size());
    SelectAll->setEnabled(selected < lbx->count());
    DeselectAll->setEnabled(selected > 0);
    InvertSelection->setEnabled(selected > 0);
}

void TfrmBackDater::btnOkClick()
{
    QList<TItem> items;
    for (int i = 0; i < lbx->count(); ++i) {
        QListWidgetItem *item = lbx->item(i);
        if (!item->isSelected())
            continue;
        // Harvest classes are passed by name together with the crop, the other kinds by the ID
        // stored with the list item.
        if (Kind == bkHarvestClasses)
            items.append(TItem(item->text(), CropID));
        else
            items.append(TItem(Global::SlotID(Global::ItemObject(item))));
    }
    if (items.isEmpty()) {
        lbx->setFocus();
        return;
    }
    TRunState state;
    state.Kind = Kind;
    state.Budget = rbBudget->isChecked();
    state.BudgetPABRID = cbBudgets->currentData().toInt();
    // The percentage is passed along even when its button is off; UsePlusMinus tells the run which
    // price was chosen.
    state.UsePlusMinus = CurrentCostsPlus->isChecked();
    state.PlusMinus = AlterBy->value();
    state.UseAverageInventory = cbxUseAvInv->isEnabled() && cbxUseAvInv->isChecked();
    // Without a valid period From and To keep the defaults of TRunState.
    if (DatePanel1->Valid()) {
        state.From = DatePanel1->FromDate();
        state.To = DatePanel1->ToDate();
    }
    // Notes of the run go through ShowNote, so code that replaced it beforehand receives them in
    // place of the message box.
    state.OnNote = ShowNote;
    btnOk->setEnabled(false);
    // The run below blocks the event loop, so the disabled button is painted now.
    repaint();
    Global::BeginBusyCursor();
    int count = 0;
    try {
        count = BackDate::Run(state, items);
    } catch (...) {
        // Nothing of the run stays: the error is reported in place of the completion message.
        Global::ResetBusyCursor();
        // Set after a failed run too, so that done still marks the lists as changed. The cursor
        // was reset before the rethrow, as the error is reported only after it has left this
        // method for the Guarded wrapper around the click handler.
        Ran = true;
        DataTypeChanged();
        UpdateOk();
        throw;
    }
    Global::ResetBusyCursor();
    Ran = true;
    // Writes the data type shown by the controls into the context again; UpdateOk then enables the
    // button that was disabled for the run.
    DataTypeChanged();
    UpdateOk();
    VekMessage::ShowMessageBox(pnlTitle->text(), QStringLiteral("Please Note"),
                               QStringLiteral("%1 Record(s) updated.\n\nProcess Complete").arg(count),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// Accepting, rejecting and closing the window all pass through done, which makes it the one place
// to restore the context.
void TfrmBackDater::done(int Result)
{
    // The data type chosen here was for the dialog's runs only.
    PABR::TPABRContext &context = PABR::Context();
    context.CurrentPABRMode = m_SavedMode;
    context.CurrentPABRID = m_SavedPABRID;
    context.PABRConversion = m_SavedConversion;
    // A dialog closed without a run changed no prices, so the lists are not marked.
    if (Ran)
        ListRefresh::MarkAllListsChanged();
    QDialog::done(Result);
}

namespace BackDater {

// Blocks until the dialog closes and returns its dialog result. That does not tell whether
// anything was updated, because Ran goes away with the form.
int ShowBackDater(int Kind, int CropID)
{
    TfrmBackDater form(Kind, CropID);
    return form.exec();
}

void Install()
{
    // The first screen passes the crop along with the kind. The second knows only the kind, so the
    // crop is -1 there.
    ListsSetup::SetBackDater([](int Kind, int CropID) { ShowBackDater(Kind, CropID); });
    ListsSetup2::SetBackDater([](int Kind) { ShowBackDater(Kind, -1); });
}

} // namespace BackDater
