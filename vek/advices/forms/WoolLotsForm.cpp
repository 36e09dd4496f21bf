/*
 * Lets the user define the wool lots of one shearing and mark which bales belong to each. The main
 * dialog lists the lots; choosing one runs LotsClick, which fills the panels and loads the bales
 * of the lot's brand into FBales and the grid. Clicks and drags change FBales in memory only and
 * set Modified, and SaveLotClick writes them. Actions that would leave the current lot first go
 * through ConfirmSaveLot, which throws EAbort when the save fails so that the action stops. A
 * smaller dialog enters the details of a lot, and Changed tells the caller whether anything was
 * saved or deleted.
 */
#include "vek/advices/forms/WoolLotsForm.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kBlankLines = QStringLiteral("\n\n");

// Works like WoolForms::Guarded, but lets EAbort end the step without a message: ConfirmSaveLot
// throws it after SaveLotClick has already shown the error. The EAbort handler must stay ahead of
// the catch-all, or the user would get a second report.
template <class F> void Guarded(const QString &Routine, F &&Step)
{
    try {
        Step();
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

// The brands by text: (Descr, WoolBrandID).
QList<QPair<QString, int>> Brands()
{
    QList<QPair<QString, int>> brands;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Descr, WoolBrandID FROM LS_WoolList WHERE Descr <> '' ORDER BY Descr"), {});
    for (q->First(); !q->Eof(); q->Next())
        brands << qMakePair(q->Field(0)->AsString(), q->Field(1)->AsInteger());
    return brands;
}

// Gives an empty text for an ID that is not in the list, such as the -123 used when no lot is
// selected. Each call reads the whole brand list again, so it is better not called once per row.
QString BrandDescr(int BrandID)
{
    for (const QPair<QString, int> &b : Brands())
        if (b.second == BrandID)
            return b.first;
    return QString();
}

QLabel *Panel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Tls_NewLotForm

Tls_NewLotForm::Tls_NewLotForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("ls_NewLotForm"));
    setWindowTitle(QStringLiteral("New Lot"));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 330, 230);
    auto *column = new QVBoxLayout(panel);
    lblTitle = new QLabel(QStringLiteral("New Lot"), panel);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    column->addWidget(lblTitle);
    auto *form = new QFormLayout;
    column->addLayout(form);
    edLotNumber = new QLineEdit(panel);
    edLotNumber->setObjectName(QStringLiteral("edLotNumber"));
    edLotNumber->setMaxLength(20);
    edLotNumber->setPlaceholderText(QStringLiteral("<new>"));
    edGreasy = new QLineEdit(panel);
    edGreasy->setObjectName(QStringLiteral("edGreasy"));
    // Up to 1000000 kg with two decimals; the standard notation keeps out entries with an
    // exponent, such as 1e3.
    auto *kg = new QDoubleValidator(0, 1000000, 2, edGreasy);
    kg->setNotation(QDoubleValidator::StandardNotation);
    edGreasy->setValidator(kg);
    edType = new QLineEdit(panel);
    edType->setObjectName(QStringLiteral("edType"));
    edType->setMaxLength(9);
    cbBrand = new QComboBox(panel);
    cbBrand->setObjectName(QStringLiteral("cbBrand"));
    edBales = new QSpinBox(panel);
    edBales->setObjectName(QStringLiteral("edBales"));
    edBales->setRange(0, 1000000);
    const auto row = [form, panel](const QString &Caption, QWidget *Field) {
        auto *label = new QLabel(Caption, panel);
        label->setBuddy(Field);
        form->addRow(label, Field);
    };
    row(QStringLiteral("Lot Number"), edLotNumber);
    row(QStringLiteral("&Greasy Kg"), edGreasy);
    row(QStringLiteral(" Wool &Type"), edType);
    row(QStringLiteral("&Brand"), cbBrand);
    row(QStringLiteral("Bale Cou&nt"), edBales);
    auto *note = new QLabel(QStringLiteral("The greasy kilograms and bale count are worked out from the bales once "
                                           "bales are allocated to the lot."),
                            panel);
    note->setWordWrap(true);
    column->addWidget(note);
    setFixedSize(346, 285);
    FormResize();
    for (const QPair<QString, int> &b : Brands())
        cbBrand->addItem(b.first, b.second);
    // The message appears while the dialog is being built, so before it is shown. The dialog still
    // opens afterwards, with an empty brand list.
    if (cbBrand->count() == 0)
        VekMessage::ShowMessageBox(QStringLiteral("Wool Lot Maintenance..."), QStringLiteral("Please Note"),
                                   QStringLiteral("You have no Wool Brands defined.") + kBlankLines +
                                       QStringLiteral("To add a Wool Brand, please select") + kBlankLines +
                                       QStringLiteral("\"Livestock Produce Items\"") + kBlankLines +
                                       QStringLiteral(".. from the Configuration Menu."),
                                   VekMessage::mkNote, VekMessage::taCenter);
    // The button's own connections go, so that OK closes the dialog only after a save. When
    // OKClick throws, Guarded reports it, saved stays false and the dialog remains open with the
    // entries.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        bool saved = false;
        Guarded(QStringLiteral("Save/Update WoolLot Information"), [&] { saved = OKClick(); });
        if (saved)
            done(1);
    });
}

// Fills the dialog for an existing lot, or for a new one when the ID is not positive or the lot
// cannot be read. Call it once after construction, as the brand list it selects from is loaded
// there.
void Tls_NewLotForm::Prepare(int ShearingID, int WoolLotID)
{
    Lot = WoolLots::TLot();
    Lot.ShearingID = ShearingID;
    if (WoolLotID > 0 && WoolLots::ReadLot(WoolLotID, Lot)) {
        setWindowTitle(QStringLiteral("Edit Wool Lot"));
        lblTitle->setText(QStringLiteral("Edit Wool Lot"));
        edLotNumber->setText(Lot.LotNumber);
        edType->setText(Lot.BuyersType);
        // A weight of 0 is shown as an empty box, and OKClick reads an empty box back as 0.
        edGreasy->setText(Lot.GWeight != 0 ? QString::number(Lot.GWeight, 'f', 2) : QString());
        edBales->setValue(Lot.Bales);
        LoadedNumber = Lot.LotNumber;
        // findData gives -1 for a brand that is not in the list; the check further down then
        // selects the first brand.
        const int at = cbBrand->findData(Lot.WoolBrandID);
        cbBrand->setCurrentIndex(at);
    } else {
        const QString proposed = WoolLots::ProposedLotNumber(ShearingID);
        // The text "<new>" is not entered as a number; the box stays empty and its placeholder
        // shows the same words.
        if (proposed != QLatin1String("<new>"))
            edLotNumber->setText(proposed);
    }
    if (cbBrand->count() > 0 && cbBrand->currentIndex() < 0)
        cbBrand->setCurrentIndex(0);
    edLotNumber->setFocus();
}

// Saves the entries and returns true once they are stored. A number that is already taken is
// allowed when the user confirms it, so lot numbers are not unique within a shearing.
bool Tls_NewLotForm::OKClick()
{
    const QString number = edLotNumber->text().trimmed();
    edLotNumber->setText(number);
    // The question comes only for a new lot or a changed number. Editing the weight of lot 12
    // without touching its number asks nothing, even when another lot 12 exists.
    if ((Lot.WoolLotID <= 0 || number != LoadedNumber) &&
        WoolLots::LotNumberTaken(Lot.ShearingID, number, Lot.WoolLotID) &&
        VekMessage::AskYesNoCancel(QStringLiteral("Wool Lot Maintenance..."), QStringLiteral("Please Note"),
                                   QStringLiteral("Lot number: ") + number +
                                       QStringLiteral("... has already been defined.") + kBlankLines +
                                       QStringLiteral("Do you wish to proceed?"),
                                   VekMessage::mkNote, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    // The entries go into a copy, and Lot takes it over only after the save, so a failed save
    // leaves Lot as it was loaded. NewLotClick then reads WoolLotID from Lot to select the lot in
    // its list.
    WoolLots::TLot lot = Lot;
    lot.LotNumber = number;
    lot.GWeight = QLocale::c().toDouble(edGreasy->text().trimmed());
    lot.BuyersType = edType->text();
    // Without a brand text the lot keeps the brand ID it had.
    if (!cbBrand->currentText().isEmpty())
        lot.WoolBrandID = cbBrand->currentData().toInt();
    lot.Bales = edBales->value();
    WoolLots::SaveLotDetails(lot);
    Lot = lot;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// TSetupLotsForm

TSetupLotsForm::TSetupLotsForm(int Shearing, QWidget *Parent) : T_KeyForm(Parent), ShearingID(Shearing)
{
    setObjectName(QStringLiteral("SetupLotsForm"));
    setWindowTitle(QStringLiteral("Select Wool Bales to allocate to Lots"));
    resize(760, 520);
    auto *main = new QHBoxLayout(this);
    auto *step1 = new QGroupBox(QStringLiteral("Step 1:  Choose Lot Number"), this);
    auto *s1 = new QVBoxLayout(step1);
    auto *listRow = new QHBoxLayout;
    lbLots = new QListWidget(step1);
    lbLots->setObjectName(QStringLiteral("lbLots"));
    listRow->addWidget(lbLots, 1);
    auto *arrows = new QVBoxLayout;
    btnUp = new QPushButton(QStringLiteral("up"), step1);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown = new QPushButton(QStringLiteral("down"), step1);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    arrows->addStretch();
    listRow->addLayout(arrows);
    s1->addLayout(listRow, 1);
    auto *panels = new QFormLayout;
    pnlGreasy = Panel(step1, "pnlGreasy");
    pnlType = Panel(step1, "pnlType");
    pnlBrand = Panel(step1, "pnlBrand");
    pnlBales = Panel(step1, "pnlBales");
    panels->addRow(QStringLiteral("Greasy Kg"), pnlGreasy);
    panels->addRow(QStringLiteral("Wool Type"), pnlType);
    panels->addRow(QStringLiteral("Brand"), pnlBrand);
    panels->addRow(QStringLiteral("Bales"), pnlBales);
    s1->addLayout(panels);
    auto *lotButtons = new QHBoxLayout;
    btnNew = new QPushButton(QStringLiteral("&New"), step1);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnEdit = new QPushButton(QStringLiteral("&Edit"), step1);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), step1);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton *b : {btnNew, btnEdit, btnDelete})
        lotButtons->addWidget(b);
    s1->addLayout(lotButtons);
    main->addWidget(step1, 2);

    auto *right = new QVBoxLayout;
    auto *step2 = new QGroupBox(QStringLiteral("Step 2:  Choose Bales in the Lot"), this);
    auto *s2 = new QVBoxLayout(step2);
    // The order matters: the index of a button is cast to WoolLots::TView when it is clicked, and
    // the accepted view is used as an index to check its button again.
    const char *views[] = {"rbAll", "rbUnassigned", "rbOwn"};
    for (int i = 0; i < 3; ++i) {
        rbView[i] = new QRadioButton(step2);
        rbView[i]->setObjectName(QLatin1String(views[i]));
        s2->addWidget(rbView[i]);
    }
    rbView[0]->setChecked(true);
    grdBales = new QTableWidget(step2);
    grdBales->setObjectName(QStringLiteral("grdBales"));
    grdBales->setColumnCount(4);
    grdBales->setHorizontalHeaderLabels(
        {QStringLiteral("Bale #"), QStringLiteral("Brand"), QStringLiteral("Weight"), QStringLiteral("Lot No")});
    grdBales->verticalHeader()->hide();
    grdBales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBales->setSelectionMode(QAbstractItemView::NoSelection);
    // The mouse events of a table's cells arrive at its viewport, so the filter sits there and not
    // on the table itself.
    grdBales->viewport()->installEventFilter(this);
    s2->addWidget(grdBales, 1);
    right->addWidget(step2, 1);
    auto *step3 = new QGroupBox(QStringLiteral("Step 3:  Save Lot Number"), this);
    auto *s3 = new QHBoxLayout(step3);
    btnSave = new QPushButton(QStringLiteral("&Save Lot"), step3);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), step3);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    s3->addWidget(btnSave);
    s3->addWidget(btnCancel);
    s3->addStretch();
    right->addWidget(step3);
    pnlProgress = new QWidget(this);
    auto *p = new QHBoxLayout(pnlProgress);
    p->addWidget(new QLabel(QStringLiteral(" Saving Allocations:"), pnlProgress));
    Progress = new QProgressBar(pnlProgress);
    p->addWidget(Progress, 1);
    pnlProgress->hide();
    right->addWidget(pnlProgress);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    closeRow->addWidget(btnClose);
    right->addLayout(closeRow);
    main->addLayout(right, 3);

    // Once the dialog is closing, a change of row no longer loads a lot or asks about saving.
    connect(lbLots, &QListWidget::currentRowChanged, this, [this] {
        if (!FClosing)
            Guarded(QStringLiteral("TSetupLotsForm.LotsClick()"), [this] { LotsClick(); });
    });
    connect(btnUp, &QPushButton::clicked, this, [this] { StepLot(1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { StepLot(-1); });
    connect(btnNew, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TSetupLotsForm.NewLotClick()"), [this] { NewLotClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TSetupLotsForm.actEditExecute()"), [this] { EditLotClick(); }); });
    // Delete and save are connected without Guarded because they report a failed delete or save
    // themselves.
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteLotClick(); });
    // The clicked signal comes from the user only; setChecked does not send it, so ViewClick can
    // restore the old button without calling itself.
    for (int i = 0; i < 3; ++i)
        connect(rbView[i], &QRadioButton::clicked, this, [this, i] {
            Guarded(QStringLiteral("TSetupLotsForm.ViewClick()"), [this, i] { ViewClick(WoolLots::TView(i)); });
        });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveLotClick(); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TSetupLotsForm.CancelItClick()"), [this] { CancelItClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("TSetupLotsForm.btCloseClick()"), [this] {
            // If the save fails, EAbort skips the two lines below and the dialog stays open with
            // the changes still marked. FClosing is set before done, so that closeEvent does not
            // ask again.
            ConfirmSaveLot();
            FClosing = true;
            done(1);
        });
    });
}

// The accepted view, not the checked button: a click has already moved the check mark while
// ViewClick is still asking whether to change.
WoolLots::TView TSetupLotsForm::View() const
{
    return FAcceptedView;
}

// Call this after each change of Modified or of the list, as the buttons do not follow by
// themselves. Save and Cancel need both a lot and unsaved changes.
void TSetupLotsForm::UpdateActions()
{
    const bool lots = lbLots->count() > 0;
    btnEdit->setEnabled(lots);
    btnDelete->setEnabled(lots);
    grdBales->setEnabled(lots);
    for (QRadioButton *r : rbView)
        r->setEnabled(lots);
    btnSave->setEnabled(lots && Modified);
    btnCancel->setEnabled(lots && Modified);
}

// Fills the list and selects SelectID, or the first lot when the ID is not found; callers pass -1
// to get the first.
void TSetupLotsForm::LoadLots(int SelectID)
{
    {
        // Without the blocker, clearing the list and setting the current item would run LotsClick
        // on a half-filled list. It is released at the end of the block, and LotsClick then runs
        // once for the final selection.
        const QSignalBlocker block(lbLots);
        lbLots->clear();
        for (const QPair<QString, int> &lot : WoolLots::LotList(ShearingID)) {
            auto *item = new QListWidgetItem(lot.first, lbLots);
            item->setData(Qt::UserRole, lot.second);
            if (lot.second == SelectID)
                lbLots->setCurrentItem(item);
        }
        if (!lbLots->currentItem() && lbLots->count() > 0)
            lbLots->setCurrentRow(0);
    }
    LotsClick();
}

// Shows the lot selected in the list. On entry CurrentWoolLotID still names the lot shown before,
// so unsaved changes are offered and saved for that lot before the ID moves on.
void TSetupLotsForm::LotsClick()
{
    ConfirmSaveLot();
    // Set up only after ConfirmSaveLot, so an abort there leaves the grid and Modified untouched.
    // From here on each return loads the bales with the IDs set by then, and UpdateActions comes
    // last because it reads Modified.
    const auto done = qScopeGuard([this] {
        LoadBales();
        Modified = false;
        UpdateActions();
    });
    QListWidgetItem *item = lbLots->currentItem();
    const auto none = [this] {
        // Any negative ID means that no lot is selected; ToggleBale, SaveLotClick and EditLotClick
        // all return early on it.
        CurrentWoolLotID = -123;
        CurrentBrandID = -123;
        for (QLabel *l : {pnlGreasy, pnlType, pnlBrand, pnlBales})
            l->clear();
    };
    if (!item) {
        none();
        return;
    }
    CurrentWoolLotID = item->data(Qt::UserRole).toInt();
    WoolLots::TLot lot;
    if (!WoolLots::ReadLot(CurrentWoolLotID, lot)) {
        VekMessage::ShowMessageBox(QStringLiteral("Lot Selection..."), QStringLiteral("Problem"),
                                   QStringLiteral("Error: Wool lot not found."), VekMessage::mkError,
                                   VekMessage::taCenter);
        none();
        return;
    }
    int bales = 0;
    double kg = 0;
    WoolLots::LotPanels(lot, bales, kg);
    const QString brand = BrandDescr(lot.WoolBrandID);
    pnlGreasy->setText(QLatin1Char(' ') + WoolLots::WeightText(kg));
    pnlType->setText(QLatin1Char(' ') + lot.BuyersType);
    pnlBrand->setText(QLatin1Char(' ') + brand);
    pnlBales->setText(QLatin1Char(' ') + QString::number(bales));
    CurrentBrandID = lot.WoolBrandID;
    rbView[0]->setText(QStringLiteral("Show &All %1 Bales").arg(brand));
    rbView[1]->setText(QStringLiteral("Show All &Unassigned %1 Bales").arg(brand));
    rbView[2]->setText(QStringLiteral("Show &Only %1 Bales for this lot").arg(brand));
}

// Reads the bales for the current brand, view and lot into FBales and shows them. Row r of the
// grid is always FBales[r], which ToggleBale and the mouse handling rely on, so the grid must not
// be sorted or filtered on its own.
void TSetupLotsForm::LoadBales()
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    FBales = WoolLots::LoadBales(ShearingID, CurrentBrandID, FAcceptedView, CurrentWoolLotID);
    const QString brand = BrandDescr(CurrentBrandID);
    // At least one row stays, and blank cells replace its old content, so an empty result shows
    // one blank line. That line has no bale in FBales, and clicks on it are ignored.
    grdBales->setRowCount(std::max<qsizetype>(1, FBales.size()));
    for (int c = 0; c < 4; ++c)
        grdBales->setItem(0, c, new QTableWidgetItem);
    for (int r = 0; r < FBales.size(); ++r) {
        const WoolLots::TLotBale &b = FBales[r];
        const QString cells[] = {QString::number(b.Number), brand, WoolLots::WeightText(b.Weight), b.LotNumber};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c != 1)
                item->setTextAlignment(Qt::AlignCenter);
            grdBales->setItem(r, c, item);
        }
    }
    for (int r = 0; r < FBales.size(); ++r)
        for (int c = 0; c < 4; ++c)
            grdBales->item(r, c)->setBackground(FBales[r].LotID == CurrentWoolLotID ? QColor(Qt::yellow)
                                                                                     : QColor(Qt::white));
}

// Puts the bale into the current lot, or takes it out when it is already there. Nothing is written
// until SaveLotClick. A bale of another lot moves over on the first toggle; a second one leaves it
// with LotID 0, in no lot, and does not return it to the earlier lot.
void TSetupLotsForm::ToggleBale(int Row)
{
    if (Row < 0 || Row >= FBales.size() || CurrentWoolLotID < 0)
        return;
    WoolLots::TLotBale &b = FBales[Row];
    if (b.LotID == CurrentWoolLotID) {
        b.LotID = 0;
        b.LotNumber.clear();
    } else {
        b.LotID = CurrentWoolLotID;
        b.LotNumber = lbLots->currentItem() ? lbLots->currentItem()->text() : QString();
    }
    grdBales->item(Row, 3)->setText(b.LotNumber);
    for (int c = 0; c < 4; ++c)
        grdBales->item(Row, c)->setBackground(b.LotID == CurrentWoolLotID ? QColor(Qt::yellow) : QColor(Qt::white));
    Modified = true;
    UpdateLotTotals();
    UpdateActions();
}

// Adds up the loaded bales marked for the current lot, without a query. With two marked bales of
// 180 and 175.5 the panels get 355.5 kg and 2. SaveLotClick reads its totals from these panels, so
// this must run after each toggle.
void TSetupLotsForm::UpdateLotTotals()
{
    double kg = 0;
    int count = 0;
    for (const WoolLots::TLotBale &b : FBales)
        if (b.LotID == CurrentWoolLotID) {
            kg += b.Weight;
            ++count;
        }
    pnlGreasy->setText(QLatin1Char(' ') + WoolLots::WeightText(kg));
    pnlBales->setText(QLatin1Char(' ') + QString::number(count));
}

// Writes the marked bales and the totals for the current lot; returns false when no lot is
// selected or the save fails. After a failure Modified stays set, so the user can try again.
bool TSetupLotsForm::SaveLotClick()
{
    if (CurrentWoolLotID < 0)
        return false;
    pnlProgress->show();
    Progress->setValue(0);
    const auto hide = qScopeGuard([this] { pnlProgress->hide(); });
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        bool okBales = false, okKg = false;
        // The panel texts start with a blank, hence the trimming. A text that is not a number
        // counts as 0.
        int bales = pnlBales->text().trimmed().toInt(&okBales);
        double kg = QLocale::c().toDouble(pnlGreasy->text().trimmed(), &okKg);
        WoolLots::SaveLot(ShearingID, CurrentWoolLotID, FBales, FAcceptedView, okBales ? bales : 0, okKg ? kg : 0);
        Progress->setValue(100);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save/Update WoolLot Information"));
        return false;
    }
    Modified = false;
    // Changed stays set until the dialog ends and becomes the result of ShowSetupWoolLots.
    Changed = true;
    UpdateActions();
    return true;
}

void TSetupLotsForm::CancelItClick()
{
    // Cleared first, so that LotsClick reloads the stored bales without asking whether to save the
    // changes being dropped.
    Modified = false;
    LotsClick();
}

// Returns at once when nothing is unsaved. Yes saves, and any other answer gives up the changes.
// Callers must run inside Guarded, since a failed save leaves by EAbort.
void TSetupLotsForm::ConfirmSaveLot()
{
    if (!Modified)
        return;
    if (VekMessage::AskYesNoCancel(QStringLiteral("Updating Lot Brand Information..."), QStringLiteral("Confirmation"),
                                   QStringLiteral("The Lot info/Brand allocation has been modified.") + kBlankLines +
                                       QStringLiteral("Do you want to save your modifications?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes) {
        if (!SaveLotClick())
            throw EAbort();
        return;
    }
    Modified = false;
}

// Unsaved bales are dealt with before the dialog opens, because the reload at the end replaces
// FBales. The new lot is then selected by the ID in the form's Lot.
void TSetupLotsForm::NewLotClick()
{
    ConfirmSaveLot();
    Tls_NewLotForm form(this);
    form.Prepare(ShearingID, -1);
    if (KeyForms::ShowModal(&form) != 1)
        return;
    LoadLots(form.Lot.WoolLotID);
}

void TSetupLotsForm::EditLotClick()
{
    if (CurrentWoolLotID < 0)
        return;
    ConfirmSaveLot();
    Tls_NewLotForm form(this);
    form.Prepare(ShearingID, CurrentWoolLotID);
    if (KeyForms::ShowModal(&form) != 1)
        return;
    LoadLots(CurrentWoolLotID);
    // The reload has worked out the panels for the edited lot, and this save stores those totals
    // with it, replacing what was typed for weight and bales. It runs even though Modified is
    // false, and it also sets Changed.
    SaveLotClick();
}

void TSetupLotsForm::DeleteLotClick()
{
    QListWidgetItem *item = lbLots->currentItem();
    if (!item)
        return;
    if (VekMessage::AskYesNoCancel(QStringLiteral("Delete Lot..."), QStringLiteral("Confirmation"),
                                   QStringLiteral("\nDelete the current lot ") + item->text() + QLatin1Char('?'),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::BeginBusyCursor();
    // Runs after a successful and a failed delete alike. Modified must be cleared before LoadLots,
    // or LotsClick would offer to save bales for the lot just deleted. The item pointer is no
    // longer valid once the list is rebuilt.
    const auto reload = qScopeGuard([this] {
        Global::EndBusyCursor();
        Modified = false;
        LoadLots(-1);
    });
    try {
        WoolLots::DeleteLot(ShearingID, item->data(Qt::UserRole).toInt());
        Changed = true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Delete lot"));
    }
}

// Changes which bales are listed. Clicking the view already in use does nothing, so it neither
// asks nor reloads.
void TSetupLotsForm::ViewClick(WoolLots::TView View)
{
    if (View == FAcceptedView)
        return;
    if (Modified &&
        VekMessage::AskYesNoCancel(
            QStringLiteral("Show Bales..."), QStringLiteral("Confirmation"),
            QStringLiteral("\nChanging the view without first saving your data will discard any bale associations you "
                           "have made for this Lot Number.") +
                kBlankLines + QStringLiteral("Do you still want to change the view?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
        // The click has already checked the new button, so a refusal puts the mark back on the
        // accepted view.
        rbView[FAcceptedView]->setChecked(true);
        return;
    }
    // The view is set before LotsClick because LoadBales reads it, and Modified is cleared so that
    // ConfirmSaveLot does not ask a second question.
    FAcceptedView = View;
    Modified = false;
    LotsClick();
}

void TSetupLotsForm::StepLot(int By)
{
    // Keeps the row inside the list: with three lots, row 2 and a step of 1 give 3, cut back to 2,
    // so nothing happens. The inner max keeps the upper bound at 0 for an empty list, as clamp
    // needs a bound not below the lower one.
    const int row = std::clamp(lbLots->currentRow() + By, 0, std::max(0, lbLots->count() - 1));
    if (lbLots->count() > 0 && row != lbLots->currentRow())
        lbLots->setCurrentRow(row);
}

// Turns presses and drags on the grid into toggles. The events it handles are consumed, so the
// table does not act on them itself. Only the height of the mouse position counts, so a click in
// any column toggles the bale.
bool TSetupLotsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdBales->viewport()) {
        const auto rowAt = [this](QEvent *E) {
            const int row = grdBales->rowAt(static_cast<QMouseEvent *>(E)->position().toPoint().y());
            return row >= 0 && row < FBales.size() ? row : -1;
        };
        if (Event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton && grdBales->isEnabled()) {
            const int row = rowAt(Event);
            FMouseDown = true;
            // A press below the last bale stores -1; the drag then starts with the first bale it
            // reaches.
            FLastRow = row;
            Guarded(QStringLiteral("TSetupLotsForm.ToggleBale()"), [this, row] { ToggleBale(row); });
            return true;
        }
        if (Event->type() == QEvent::MouseMove && FMouseDown) {
            const int row = rowAt(Event);
            if (row >= 0 && row != FLastRow) {
                // Every row passed over on the way is toggled too.
                const int step = row > FLastRow ? 1 : -1;
                // Fast movement can skip rows between two events. After a press on row 2 and a
                // move to row 5, rows 3, 4 and 5 are toggled, as row 2 was done by the press.
                // Moving back to row 3 toggles 4 and 3 again, so they return to unmarked if they
                // began unmarked.
                for (int r = FLastRow < 0 ? row : FLastRow + step; r != row + step; r += step)
                    Guarded(QStringLiteral("TSetupLotsForm.ToggleBale()"), [this, r] { ToggleBale(r); });
                FLastRow = row;
            }
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease && FMouseDown) {
            FMouseDown = false;
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

// Handles closing by other means than the Close button, which sets FClosing itself. The flag
// closing becomes true only when ConfirmSaveLot returns normally; after a failed save the event is
// ignored and the window stays open.
void TSetupLotsForm::closeEvent(QCloseEvent *Event)
{
    if (!FClosing && Modified) {
        bool closing = false;
        Guarded(QStringLiteral("TSetupLotsForm.FormClose()"), [&] {
            ConfirmSaveLot();
            closing = true;
        });
        if (!closing) {
            Event->ignore();
            return;
        }
    }
    FClosing = true;
    T_KeyForm::closeEvent(Event);
}

namespace WoolLotsForm {

bool ShowSetupWoolLots(int ShearingID)
{
    TSetupLotsForm form(ShearingID, QApplication::activeWindow());
    form.LoadLots(-1);
    KeyForms::ShowModal(&form);
    // The answer does not depend on how the dialog was closed: lots saved or deleted before that
    // are already stored.
    return form.Changed;
}

} // namespace WoolLotsForm
