/*
 * Lets the user paint brands onto a range of bale numbers, type weights and save the range.
 * ShowWoolAllocator sets the shearing, loads its first range into the form and runs it modally.
 * The form fills TBaleModel from WoolBales::LoadRange; mouse events caught on the grid's viewport
 * become Paint calls on the model, and SaveClick hands the model's Bales to WoolBales::SaveRange.
 * Modified records painting since the last load or save, and both choosing a new range and closing
 * ask about it first.
 */
#include "vek/advices/forms/WoolAllocation.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSetupLists.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------------------------
// The bale model

int TBaleModel::rowCount(const QModelIndex &Parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return Parent.isValid() ? 0 : int(Bales.size());
}

int TBaleModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : 3;
}

QVariant TBaleModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || Index.row() >= int(Bales.size()))
        return {};
    const WoolBales::TBale &b = Bales[size_t(Index.row())];
    if (Role == Qt::DisplayRole || Role == Qt::EditRole) {
        switch (Index.column()) {
        case 0:
            return b.Number;
        case 1:
            // A brand ID without an entry in BrandTexts reads "(None)" too, for example a brand
            // with an empty description, which FillBrands leaves out.
            return b.BrandID > 0 ? BrandTexts.value(b.BrandID, QStringLiteral("(None)")) : QStringLiteral("(None)");
        default:
            return WoolBales::WeightText(b.Weight);
        }
    }
    // Yellow marks BrandID 0, as Paint sets it for "(None)". The -1 that SaveClick gives a number
    // without a stored bale stays white, so both read "(None)" but differ in colour.
    if (Role == Qt::BackgroundRole)
        return b.BrandID == 0 ? QColor(Qt::yellow) : QColor(Qt::white);
    if (Role == Qt::TextAlignmentRole && Index.column() == 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TBaleModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    static const char *const heads[] = {"Bale #", "Brand", "Kg"};
    return Section >= 0 && Section < 3 ? QVariant(QLatin1String(heads[Section])) : QVariant();
}

Qt::ItemFlags TBaleModel::flags(const QModelIndex &Index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(Index);
    // Number and brand stay closed to typing; the brand changes through Paint.
    if (Index.column() == 2)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TBaleModel::setData(const QModelIndex &Index, const QVariant &Value, int Role)
{
    if (Role != Qt::EditRole || Index.column() != 2 || Index.row() >= int(Bales.size()))
        return false;
    double weight = 0;
    // Traced: "12.5" stores 12.5 and returns true; "abc" leaves ok false, so 0 is stored, the cell
    // is announced as changed and false is returned; "-3" parses but is refused before anything is
    // stored.
    const bool ok = SysUtils::TryStrToFloat(Value.toString().trimmed(), weight);
    if (ok && weight < 0) {
        // A bale weighs something: the weight it had stays, and the person is told why.
        VekMessage::ShowMessageBox(QStringLiteral("Wool Bales"), QStringLiteral("Please Note"),
                                   QStringLiteral("'%1' is not a bale weight: a bale cannot weigh less than 0 Kg.")
                                       .arg(Value.toString().trimmed()),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    Bales[size_t(Index.row())].Weight = ok ? weight : 0;
    Q_EMIT dataChanged(Index, Index);
    return ok;
}

void TBaleModel::Reset(std::vector<WoolBales::TBale> NewBales)
{
    // The swap stands between begin and end so that attached views drop their old indexes and read
    // the new row count.
    beginResetModel();
    Bales = std::move(NewBales);
    endResetModel();
}

// Puts a brand on one row, 0 meaning "(None)"; a row outside the range is ignored. PaintedNone
// tells a bale painted "(None)" from one that simply has no brand, a difference SaveClick needs.
// The whole row is announced as changed because the background colour covers the weight cell too.
void TBaleModel::Paint(int Row, int BrandID)
{
    if (Row < 0 || Row >= int(Bales.size()))
        return;
    WoolBales::TBale &b = Bales[size_t(Row)];
    b.BrandID = BrandID;
    b.PaintedNone = BrandID == 0;
    Q_EMIT dataChanged(index(Row, 0), index(Row, 2));
}

// ---------------------------------------------------------------------------------------------------------------
// The allocation dialog

TAllocateWoolForm::TAllocateWoolForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("AllocateWoolForm"));
    setWindowTitle(QStringLiteral("Allocate"));
    auto *main = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Allocate Bale Numbers and Descriptions"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    main->addWidget(title);
    auto *body = new QHBoxLayout;
    main->addLayout(body, 1);
    auto *left = new QVBoxLayout;
    body->addLayout(left);
    auto *range = new QFormLayout;
    lblStart = new QLabel(this);
    lblStart->setObjectName(QStringLiteral("lblStart"));
    lblEnd = new QLabel(this);
    lblEnd->setObjectName(QStringLiteral("lblEnd"));
    range->addRow(QStringLiteral("Start of Range"), lblStart);
    range->addRow(QStringLiteral("End of Range"), lblEnd);
    left->addLayout(range);
    left->addWidget(new QLabel(QStringLiteral("Available Brands"), this));
    lbBrands = new QListWidget(this);
    lbBrands->setObjectName(QStringLiteral("lbBrands"));
    left->addWidget(lbBrands, 1);
    auto *note = new QPlainTextEdit(this);
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral(
        "1. Define a bale range.\n2. Select a brand and click the bale numbers one by one.\n3. Repeat until all "
        "bales are accounted for.\nEntering bale weights is optional."));
    note->setMaximumHeight(90);
    left->addWidget(note);
    grdBales = new QTableView(this);
    grdBales->setObjectName(QStringLiteral("grdBales"));
    // Has to exist before FillBrands runs further down, since that writes into Model->BrandTexts.
    Model = new TBaleModel(this);
    grdBales->setModel(Model);
    grdBales->verticalHeader()->hide();
    grdBales->verticalHeader()->setDefaultSectionSize(20);
    grdBales->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBales->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the grid itself.
    grdBales->viewport()->installEventFilter(this);
    body->addWidget(grdBales, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton *&B, const char *Name, const QString &Caption) {
        B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        buttons->addWidget(B);
    };
    button(btFetch, "btFetch", QStringLiteral("&Define Bale Range "));
    button(btNewBrand, "btNewBrand", QStringLiteral("New &Brand..."));
    buttons->addStretch();
    button(btCommit, "btCommit", QStringLiteral("&Save Allocated Bales"));
    button(btOK, "btOK", QStringLiteral("&Close"));
    main->addLayout(buttons);
    resize(620, 520);
    // Runs a button's step: EAbort ends it silently, other exceptions reset the busy cursor and
    // are shown under the routine's name. The connections hold copies of this lambda, as the local
    // one is gone once the constructor returns. SaveClick is connected without it because it
    // reports its own failures.
    const auto guarded = [](const QString &Routine, const std::function<void()> &Step) {
        try {
            Step();
        } catch (const EAbort &) {
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), Routine);
        }
    };
    connect(btFetch, &QPushButton::clicked, this,
            [this, guarded] { guarded(QStringLiteral("TAllocateWoolForm.btFetchClick()"), [this] { FetchClick(); }); });
    connect(btNewBrand, &QPushButton::clicked, this, [this, guarded] {
        guarded(QStringLiteral("TAllocateWoolForm.BitBtn1Click()"), [this] { NewBrandClick(); });
    });
    connect(btCommit, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { close(); });
    // Painting and saving stay shut until LoadBaleRange has brought a range and enables these
    // again.
    grdBales->setEnabled(false);
    btCommit->setEnabled(false);
    lbBrands->setEnabled(false);
    FillBrands(0);
    // A count of 1 means that the list holds just the "(None)" entry.
    if (lbBrands->count() == 1)
        VekMessage::ShowMessageBox(QStringLiteral("Allocate Wool..."), QStringLiteral("Please Note"),
                                   QStringLiteral("You have no Wool Brands defined.") + QStringLiteral("\n\n") +
                                       QStringLiteral("Select the \"New Brand\" button to add them..."),
                                   VekMessage::mkNote, VekMessage::taCenter);
}

// Rebuilds the list and BrandTexts from the same query, so that the brand picked on the left and
// the text shown in the grid agree.
void TAllocateWoolForm::FillBrands(int SelectID)
{
    lbBrands->clear();
    Model->BrandTexts.clear();
    auto *none = new QListWidgetItem(QStringLiteral("(None)"));
    // The brand ID travels in UserRole, where SelectedBrandID reads it back; 0 stands for
    // "(None)".
    none->setData(Qt::UserRole, 0);
    lbBrands->addItem(none);
    // Brands belong to every client.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT WoolBrandID, Descr FROM LS_WoolList WHERE Descr <> '' ORDER BY Descr"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(1)->AsString());
        item->setData(Qt::UserRole, q->Field(0)->AsInteger());
        lbBrands->addItem(item);
        Model->BrandTexts.insert(q->Field(0)->AsInteger(), q->Field(1)->AsString());
    }
    for (int i = 0; i < lbBrands->count(); ++i)
        if (lbBrands->item(i)->data(Qt::UserRole).toInt() == SelectID)
            lbBrands->setCurrentRow(i);
    // When no entry carries SelectID, the choice falls back to "(None)", so painting has a defined
    // brand.
    if (!lbBrands->currentItem())
        lbBrands->setCurrentRow(0);
}

int TAllocateWoolForm::SelectedBrandID() const
{
    return lbBrands->currentItem() ? lbBrands->currentItem()->data(Qt::UserRole).toInt() : 0;
}

// Replaces the grid's rows without asking, so a caller that may have unsaved painting has to go
// through ConfirmSaveBales first, as FetchClick does. ShearingID must be set beforehand.
void TAllocateWoolForm::LoadBaleRange(int NewFirst, int NewLast)
{
    Global::BeginBusyCursor();
    // Runs on a throw from LoadRange as well, so the busy cursor does not stay on.
    const auto done = qScopeGuard([this] {
        Global::EndBusyCursor();
        Modified = false;
        grdBales->setEnabled(true);
        btCommit->setEnabled(true);
        lbBrands->setEnabled(true);
    });
    First = NewFirst;
    Last = NewLast;
    lblStart->setText(QString::number(First));
    lblEnd->setText(QString::number(Last));
    Model->Reset(WoolBales::LoadRange(ShearingID, First, Last));
}

void TAllocateWoolForm::PaintRow(int Row)
{
    Model->Paint(Row, SelectedBrandID());
    Modified = true;
}

// Turns a left press and the drag after it into painting. Returning true keeps the event from the
// grid, which would otherwise select or edit cells on its own; events not used here go on to the
// base class.
bool TAllocateWoolForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdBales->viewport()) {
        if (Event->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(Event);
            const QModelIndex at = grdBales->indexAt(m->position().toPoint());
            // A press in column 2 is left to the grid, so that a weight can be selected and typed.
            if (m->button() == Qt::LeftButton && at.isValid() && at.column() < 2) {
                grdBales->setCurrentIndex(at);
                PaintRow(at.row());
                FPainting = true;
                return true;
            }
        } else if (Event->type() == QEvent::MouseMove && FPainting) {
            const QModelIndex at = grdBales->indexAt(static_cast<QMouseEvent *>(Event)->position().toPoint());
            // The current row is the one painted last, so moving within it does nothing and a row
            // is painted on being entered. Dragging from row 3 to row 4 paints 4 once; going back
            // paints 3 again. The column is not checked, so a drag may run across the weights, and
            // where there is no row nothing is painted while the drag goes on.
            if (at.isValid() && at.row() != grdBales->currentIndex().row()) {
                grdBales->setCurrentIndex(Model->index(at.row(), 0));
                PaintRow(at.row());
            }
            return true;
        } else if (Event->type() == QEvent::MouseButtonRelease && FPainting) {
            FPainting = false;
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

bool TAllocateWoolForm::SaveClick()
{
    try {
        Global::BeginBusyCursor();
        // Being inside the try, the guard ends this busy cursor before the catch block runs.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        WoolBales::SaveRange(ShearingID, First, Last, Model->Bales);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Bale Allocater"));
        return false;
    }
    // What is stored now: bales painted "(None)" are gone, the others stored.
    for (WoolBales::TBale &b : Model->Bales) {
        // Traced: brand 5 counts as stored. A stored bale with BrandID 0 stays stored unless it
        // was painted "(None)"; if it was, PaintedNone is set, Stored turns false and BrandID
        // becomes -1. A number already at -1 stays not stored.
        b.Stored = b.BrandID > 0 || (b.BrandID == 0 && b.Stored && !b.PaintedNone);
        if (!b.Stored && b.BrandID == 0)
            b.BrandID = -1;
        // Cleared so that the next save judges by the painting done after this one.
        b.PaintedNone = false;
    }
    Modified = false;
    return true;
}

bool TAllocateWoolForm::ConfirmSaveBales()
{
    if (!Modified)
        return true;
    const int answer = VekMessage::AskYesNoCancelNoDefault(
        QStringLiteral("Bale List modified..."), QStringLiteral("Confirmation"),
        QStringLiteral("Bale list has been modified.") + QStringLiteral("\n\n") +
            QStringLiteral("Do you want to save your modifications?"),
        VekMessage::mkQuestion, VekMessage::taCenter);
    // A failed save gives false just as Cancel does, so the caller stops and the painted grid is
    // kept. No gives true and leaves Modified set.
    if (answer == VekMessage::mrYes)
        return SaveClick();
    return answer == VekMessage::mrNo;
}

void TAllocateWoolForm::FetchClick()
{
    if (!ConfirmSaveBales())
        return;
    // Copies, so that First and Last still describe the grid until a new range is loaded.
    // Answering No and then cancelling the range dialog keeps both the grid and its Modified flag.
    int first = First, last = Last;
    if (WoolAllocation::PickBaleRange(first, last))
        LoadBaleRange(first, last);
}

void TAllocateWoolForm::NewBrandClick()
{
    const auto &add = Registry::Entry<LSSetupLists::TSetupHooks>().AddWoolBrand;
    QString descr;
    // With no hook registered, or when the hook returns false, the brand list stays as it was.
    if (!add || !add(descr))
        return;
    FillBrands(0);
    // The hook hands back a description and no ID, hence the search by text. With equal texts the
    // last one ends up selected; without a match "(None)" stays.
    for (int i = 0; i < lbBrands->count(); ++i)
        if (lbBrands->item(i)->text() == descr)
            lbBrands->setCurrentRow(i);
    // BrandTexts changed without a signal from the model, so the grid has to be told to redraw.
    grdBales->viewport()->update();
}

void TAllocateWoolForm::closeEvent(QCloseEvent *Event)
{
    // Ignoring the event keeps the window open, after a failed save as well as after Cancel.
    if (!ConfirmSaveBales()) {
        Event->ignore();
        return;
    }
    T_KeyForm::closeEvent(Event);
}

// ---------------------------------------------------------------------------------------------------------------
// The bale range dialog

TBaleRangeForm::TBaleRangeForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("BaleRangeForm"));
    setWindowTitle(QStringLiteral("Bale Range"));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 270, 100);
    auto *column = new QVBoxLayout(panel);
    auto *title = new QLabel(QStringLiteral("Choose Bale Range"), panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto *form = new QFormLayout;
    column->addLayout(form);
    // Goes through pointers to the two members so that one loop can create both boxes. The limits
    // also hold for the values PickBaleRange presets, since setValue clamps to them.
    for (QSpinBox **box : {&edStart, &edEnd}) {
        *box = new QSpinBox(panel);
        (*box)->setRange(0, 1000000);
    }
    edStart->setObjectName(QStringLiteral("edStart"));
    edEnd->setObjectName(QStringLiteral("edEnd"));
    const auto row = [form, panel](const QString &Caption, QWidget *Field) {
        auto *label = new QLabel(Caption, panel);
        label->setBuddy(Field);
        form->addRow(label, Field);
    };
    row(QStringLiteral("&Starting Bale Number:"), edStart);
    row(QStringLiteral("&Ending Bale Number:"), edEnd);
    setFixedSize(286, 150);
    FormResize();
    // The handlers connected so far have to go before the new one is added; with them in place, a
    // range that OKClick refuses could still close the dialog.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (OKClick())
            done(1);
    });
}

bool TBaleRangeForm::OKClick()
{
    // Equal numbers pass: 7 to 7 is accepted, 8 to 7 is refused.
    if (edEnd->value() >= edStart->value())
        return true;
    VekMessage::ShowMessageBox(QStringLiteral("Pick Bale range..."), QStringLiteral("Please Note"),
                               QStringLiteral("Starting Bale Number must be less than the") + QStringLiteral("\n") +
                                   QStringLiteral("Ending Bale Number."),
                               VekMessage::mkNote, VekMessage::taCenter);
    edStart->setFocus();
    return false;
}

namespace WoolAllocation {

// Start and End preset the boxes and are overwritten on OK; on cancel they keep their values.
bool PickBaleRange(int &Start, int &End)
{
    TBaleRangeForm form(QApplication::activeWindow());
    form.edStart->setValue(Start);
    form.edEnd->setValue(End);
    form.edStart->setFocus();
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Start = form.edStart->value();
    End = form.edEnd->value();
    return true;
}

void ShowWoolAllocator(int ShearingID)
{
    TAllocateWoolForm form(QApplication::activeWindow());
    // Has to come before LoadBaleRange, which takes the shearing from the form, where it starts at
    // -1.
    form.ShearingID = ShearingID;
    int first = 0, last = 0;
    WoolBales::FirstRange(ShearingID, first, last);
    form.LoadBaleRange(first, last);
    KeyForms::ShowModal(&form);
}

} // namespace WoolAllocation
