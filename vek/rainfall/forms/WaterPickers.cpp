/*
 * Modal pickers: a two-list dialog that moves items between a master and a chosen list, its
 * version for the paddocks of one valve, and two small dialogs with one combo box. In the two-list
 * dialog the move buttons, double-clicks and drops end in MoveSelected, and an OK goes through
 * done, which calls SaveLists before the dialog may close. The lists are not filled on showing, so
 * a caller has to run FormShow before the modal loop. The one-box functions build their dialog on
 * the stack, show it and hand the choice back through reference parameters, with modal result 1
 * standing for OK.
 */
#include "vek/rainfall/forms/WaterPickers.h"
#include "vek/rainfall/WaterLists.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/rainfall/forms/RainfallFormHelpers.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QComboBox>
#include <QCompleter>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Item data role under which AddItem keeps the integer ID. MoveSelected, Items and SaveLists read
// it back, so items for these lists have to be made through AddItem; an item without it reads as
// 0.
constexpr int ValueRole = Qt::UserRole;

QPushButton *MoveButton(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setFixedSize(32, 26);
    return b;
}

// Extended selection is what lets MoveSelected and MoveAll take several rows at once. Drops are
// enabled on the viewport as well, because an item view receives its drag events there, which is
// where TfmDualList2 filters them.
QListWidget *ItemList(QWidget *Parent, const char *Name)
{
    auto *l = new QListWidget(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setDragEnabled(true);
    l->setAcceptDrops(true);
    l->setDragDropMode(QAbstractItemView::DragDrop);
    l->setDefaultDropAction(Qt::MoveAction);
    l->viewport()->setAcceptDrops(true);
    return l;
}

void AddItem(QListWidget *List, const QString &Caption, int Value)
{
    auto *item = new QListWidgetItem(Caption, List);
    item->setData(ValueRole, Value);
}

} // namespace

// ---- The two-list picker

TfmDualList2::TfmDualList2(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("fmDualList2"));
    setWindowTitle(QStringLiteral("Select Items"));
    setMinimumSize(602, 334);
    setSizeGripEnabled(true);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    FData = new QWidget(this);
    FData->setObjectName(QStringLiteral("paData"));
    lblSource = new QLabel(QStringLiteral("Master Selection"), FData);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblDestination = new QLabel(QStringLiteral("Chosen Items"), FData);
    lblDestination->setObjectName(QStringLiteral("lblDestination"));
    lvSource = ItemList(FData, "lvSource");
    lvDestination = ItemList(FData, "lvDestination");
    lblSource->setBuddy(lvSource);
    lblDestination->setBuddy(lvDestination);
    IncludeBtn = MoveButton(FData, "IncludeBtn", QStringLiteral(">"));
    IncAllBtn = MoveButton(FData, "IncAllBtn", QStringLiteral(">>"));
    ExcludeBtn = MoveButton(FData, "ExcludeBtn", QStringLiteral("<"));
    ExAllBtn = MoveButton(FData, "ExAllBtn", QStringLiteral("<<"));
    // OK starts disabled and is enabled by the first UpdateButtons, which FormShow runs after
    // loading, so a dialog that was never loaded cannot be stored through the button.
    btOK()->setEnabled(false);
    using RainfallFormHelpers::Guarded;
    connect(IncludeBtn, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TfmDualList2.IncludeBtnClick()"), [this] { MoveSelected(lvSource, lvDestination); }); });
    connect(ExcludeBtn, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TfmDualList2.ExcludeBtnClick()"), [this] { MoveSelected(lvDestination, lvSource); }); });
    connect(IncAllBtn, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TfmDualList2.IncAllBtnClick()"), [this] { MoveAll(lvSource, lvDestination); }); });
    connect(ExAllBtn, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TfmDualList2.ExAllBtnClick()"), [this] { MoveAll(lvDestination, lvSource); }); });
    connect(lvSource, &QListWidget::itemDoubleClicked, this, [this] { MoveSelected(lvSource, lvDestination); });
    connect(lvDestination, &QListWidget::itemDoubleClicked, this, [this] { MoveSelected(lvDestination, lvSource); });
    // Drops move the dragged list's selection through MoveSelected, whatever list it came from.
    for (QListWidget *l : {lvSource, lvDestination})
        l->viewport()->installEventFilter(this);
    resize(602, 334);
}

// Takes over the drag events of both list viewports so that Qt's own item transfer does not run
// for them; returning true ends their handling here, and other events go on to the base class. The
// viewport that got the event decides the target list, the drag's source object the list to take
// from.
bool TfmDualList2::eventFilter(QObject *Watched, QEvent *Event)
{
    for (QListWidget *target : {lvSource, lvDestination}) {
        if (Watched != target->viewport())
            continue;
        if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(Event);
            if (qobject_cast<QListWidget *>(drag->source())) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            }
            return true;
        }
        if (Event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(Event);
            if (auto *from = qobject_cast<QListWidget *>(drop->source())) {
                RainfallFormHelpers::Guarded(QStringLiteral("TfmDualList2.DragDrop()"),
                                             [&] { MoveSelected(from, target); });
                // MoveSelected has already taken the rows out of the source. Reporting a move
                // would make the source view delete its selected rows once the drag ends, and by
                // then that is the neighbour MoveSelected has just selected; IgnoreAction prevents
                // this loss.
                drop->setDropAction(Qt::IgnoreAction);
                drop->accept();
            }
            return true;
        }
    }
    return T_KeyDlgForm::eventFilter(Watched, Event);
}

void TfmDualList2::UpdateButtons()
{
    IncludeBtn->setEnabled(lvSource->count() > 0);
    IncAllBtn->setEnabled(lvSource->count() > 0);
    ExcludeBtn->setEnabled(lvDestination->count() > 0);
    ExAllBtn->setEnabled(lvDestination->count() > 0);
    btOK()->setEnabled(true);
}

// Rebuilds each moved item in To from its caption and ID and deletes the original, so other item
// data such as tooltips or icons does not travel. With B and C selected in A, B, C, D the walk
// takes C, then B: To receives C, B, From keeps A, D, and first ends at 1, the lowest row removed.
void TfmDualList2::MoveSelected(QListWidget *From, QListWidget *To)
{
    int first = -1;
    const bool multi = From->selectionMode() != QAbstractItemView::SingleSelection;
    for (int i = From->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = From->item(i);
        if (!item->isSelected() && !(multi ? false : From->currentItem() == item))
            continue;
        AddItem(To, item->text(), item->data(ValueRole).toInt());
        // takeItem hands the item over to the caller, so it has to be deleted here. Going
        // backwards keeps the rows still to be visited at their numbers.
        delete From->takeItem(i);
        first = i;
    }
    From->clearSelection();
    if (first >= 0 && From->count() > 0) {
        // Selects the row that moved up into the gap, or the last row when the end was removed:
        // after taking rows 2 and 3 of four, min(2, 1) gives row 1. Repeated clicks can so empty a
        // list one by one.
        const int at = std::min(first, From->count() - 1);
        From->setCurrentRow(at);
        From->item(at)->setSelected(true);
    } else if (From->count() == 0) {
        From->setCurrentRow(-1);
    }
    UpdateButtons();
}

void TfmDualList2::MoveAll(QListWidget *From, QListWidget *To)
{
    // Works through the selection, so a whole list arrives reversed like any multiple move: A, B,
    // C is appended as C, B, A.
    From->selectAll();
    MoveSelected(From, To);
}

// Not a Qt event: the code that creates the dialog calls it before showing. LoadLists is virtual
// and could not reach the descendant from the base constructor.
void TfmDualList2::FormShow()
{
    LoadLists();
    UpdateButtons();
}

void TfmDualList2::showEvent(QShowEvent *Event)
{
    T_KeyDlgForm::showEvent(Event);
    // Laid out again on showing because a descendant's constructor may have changed FReserve since
    // the last resize.
    FormResize();
}

void TfmDualList2::resizeEvent(QResizeEvent *Event)
{
    T_KeyDlgForm::resizeEvent(Event);
    FormResize();
}

void TfmDualList2::FormResize()
{
    // The lists side by side, the move buttons centred between them.
    const int top = 34, bottom = height() - FReserve;
    FData->setGeometry(0, 0, width(), bottom);
    lblTitle->setGeometry(10, 6, width() - 20, 22);
    // At the base size of 602 by 334, bottom is 284, each list is (602 - 20 - 60) / 2 = 261 wide
    // and 224 high, the right one starts at 331, and the 32-wide buttons stand at x 285 in the
    // gap.
    const int gap = 60, listWidth = (width() - 20 - gap) / 2, listTop = top + 20, listHeight = bottom - listTop - 6;
    lblSource->setGeometry(10, top, listWidth, 18);
    lvSource->setGeometry(10, listTop, listWidth, listHeight);
    const int right = 10 + listWidth + gap;
    lblDestination->setGeometry(right, top, listWidth, 18);
    lvDestination->setGeometry(right, listTop, listWidth, listHeight);
    const int x = 10 + listWidth + (gap - 32) / 2, middle = listTop + listHeight / 2;
    IncludeBtn->move(x, middle - 62);
    IncAllBtn->move(x, middle - 32);
    ExcludeBtn->move(x, middle + 6);
    ExAllBtn->move(x, middle + 36);
}

void TfmDualList2::done(int Result)
{
    if (Result == QDialog::Accepted || Result == 1) {
        try {
            SaveLists();
        } catch (const EAbort &) {
            // An abort keeps the dialog open without a message: returning before the base done
            // leaves the modal loop running.
            return;
        } catch (...) {
            // Nothing was stored; the dialog stays for another try or a cancel.
            Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".SaveLists()"));
            return;
        }
    }
    T_KeyDlgForm::done(Result);
}

QStringList TfmDualList2::Items(const QListWidget *List)
{
    QStringList items;
    for (int i = 0; i < List->count(); ++i)
        items << List->item(i)->text() + QLatin1Char('=') + QString::number(List->item(i)->data(ValueRole).toInt());
    return items;
}

// ---- Valve paddocks

TfmPdkValves::TfmPdkValves(int ValveID, QWidget *Parent) : TfmDualList2(Parent), FValveID(ValveID)
{
    setObjectName(QStringLiteral("fmPdkValves"));
    setWindowTitle(QStringLiteral("Valves Allocated to Paddocks"));
    setSizeGripEnabled(false);
    lblSource->setText(QStringLiteral("&Master Paddocks List"));
    lblDestination->setText(QStringLiteral("Chosen &Paddocks"));
    auto *search = new QLabel(QStringLiteral("S&earch:"), this);
    search->setObjectName(QStringLiteral("lblSearch"));
    eQuickFilter = new QLineEdit(this);
    eQuickFilter->setObjectName(QStringLiteral("eQuickFilter"));
    search->setBuddy(eQuickFilter);
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setEnabled(false);
    // Leaves room for the search row as well as the button bar: in the fixed height of 380 the
    // lists' panel ends at 380 - 84 = 296, just above the search controls at 302. Those have fixed
    // positions, so the size and this reserve must change together.
    FReserve = 84;
    search->setGeometry(10, 302, 50, 22);
    eQuickFilter->setGeometry(62, 302, 180, 22);
    btnClear->setGeometry(248, 301, 60, 24);
    tmrQuickFilter = new QTimer(this);
    tmrQuickFilter->setObjectName(QStringLiteral("tmrQuickFilter"));
    tmrQuickFilter->setSingleShot(true);
    tmrQuickFilter->setInterval(500);
    // Starting a running timer restarts it, so the query waits until typing has paused for 500 ms
    // instead of running per keystroke.
    connect(eQuickFilter, &QLineEdit::textChanged, this, [this] { tmrQuickFilter->start(); });
    connect(tmrQuickFilter, &QTimer::timeout, this, [this] {
        RainfallFormHelpers::Guarded(QStringLiteral("TfmPdkValves.tmrQuickFilterTimer()"),
                                     [this] { tmrQuickFilterTimer(); });
    });
    connect(btnClear, &QPushButton::clicked, this, [this] { eQuickFilter->clear(); });
    setFixedSize(602, 380);
}

void TfmPdkValves::LoadLists()
{
    lvSource->clear();
    lvDestination->clear();
    const int client = MultiClient::CurrentClientID;
    for (const WaterLists::TListItem &i : WaterLists::UnallocatedPaddocks(client, FValveID))
        AddItem(lvSource, i.Caption, i.Value);
    for (const WaterLists::TListItem &i : WaterLists::ValvePaddocks(client, FValveID))
        AddItem(lvDestination, i.Caption, i.Value);
}

// Hands over the complete set of chosen paddock IDs rather than the changes, in the order shown;
// with nothing chosen the list is empty. An exception goes up to done, which keeps the dialog
// open.
void TfmPdkValves::SaveLists()
{
    QList<int> chosen;
    for (int i = 0; i < lvDestination->count(); ++i)
        chosen << lvDestination->item(i)->data(ValueRole).toInt();
    WaterLists::SaveValvePaddocks(MultiClient::CurrentClientID, FValveID, chosen);
}

void TfmPdkValves::tmrQuickFilterTimer()
{
    tmrQuickFilter->stop();
    lvSource->clear();
    // Runs at scope exit, also when the query throws, so the Clear button follows the text either
    // way.
    const auto enableClear = qScopeGuard([this] { btnClear->setEnabled(!eQuickFilter->text().isEmpty()); });
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    for (const WaterLists::TListItem &i :
         WaterLists::UnallocatedPaddocks(MultiClient::CurrentClientID, FValveID, eQuickFilter->text()))
        AddItem(lvSource, i.Caption, i.Value);
    UpdateButtons();
}

// ---- Rain gauge and location pickers

namespace {

// One box to pick from, with OK and Cancel: the base of both pickers.
class TOneBoxPicker : public T_KeyForm {
public:
    TOneBoxPicker(const char *Name, const QString &Title, const QString &Heading, const QString &Caption, int Width)
        : T_KeyForm(nullptr)
    {
        setObjectName(QLatin1String(Name));
        setWindowTitle(Title);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(Heading, this));
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(Caption, this);
        cb = new QComboBox(this);
        cb->setObjectName(QStringLiteral("cb"));
        label->setBuddy(cb);
        row->addWidget(label);
        row->addWidget(cb, 1);
        layout->addLayout(row);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        OK = RainfallFormHelpers::Button(this, "btOK", QStringLiteral("OK"));
        QPushButton *cancel = RainfallFormHelpers::Button(this, "btCancel", QStringLiteral("Cancel"));
        buttons->addWidget(OK);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(OK, &QPushButton::clicked, this, [this] { done(1); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
        resize(Width, 130);
    }
    QComboBox *cb;
    QPushButton *OK;
};

class TfrmPickGauges : public TOneBoxPicker {
public:
    TfrmPickGauges()
        : TOneBoxPicker("frmPickGauges", QStringLiteral("Select Rain Gauge to include"),
                        QStringLiteral("Select Rain Gauge"), QStringLiteral("Gauge :"), 340)
    {
    }
};

class TfrmPickMeradoLocation : public TOneBoxPicker {
public:
    TfrmPickMeradoLocation()
        : TOneBoxPicker("frmPickMeradoLocation", QStringLiteral("Select Location"),
                        QStringLiteral("Select your Location"), QStringLiteral("Location :"), 460)
    {
        // Editable, so a name can be typed and completed in place regardless of case. NoInsert
        // keeps typed text from becoming a new entry, which would put the box out of step with
        // Names.
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->completer()->setCompletionMode(QCompleter::InlineCompletion);
        cb->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        connect(cb, &QComboBox::editTextChanged, this, [this] { cbChange(); });
    }
    // OK only while the text names a location.
    void cbChange() { OK->setEnabled(Row() >= 0); }
    // Finds the typed text among the names without regard to case and returns its index, or -1 for
    // no match. The caller uses the index into its own rows, so Names has to be filled in the same
    // order.
    int Row() const
    {
        for (int i = 0; i < Names.size(); ++i)
            if (Names[i].compare(cb->currentText(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QStringList Names;
};

} // namespace

namespace WaterPickers {

void ShowValvePaddocks(const QString &ValveName, int ValveID)
{
    TfmPdkValves form(ValveID);
    form.lblTitle->setText(QStringLiteral("Paddocks serviced by") + QLatin1Char(' ') + ValveName);
    form.FormShow();
    KeyForms::ShowModal(&form);
}

bool PickRainGauge(int &GaugeID, bool AllGauges)
{
    // Set before the dialog, so a cancel leaves -999. An OK with an empty box leaves it too and
    // still returns true, so callers have to look at the ID as well.
    GaugeID = -999;
    TfrmPickGauges form;
    dBLists::FillRainGauges(form.cb);
    if (AllGauges) {
        form.cb->insertItem(0, QStringLiteral("All Rain Gauges"));
        Global::SetItemObject(form.cb, 0, Global::IDSlot(0));
    }
    if (form.cb->count() > 0)
        form.cb->setCurrentIndex(0);
    form.OK->setFocus();
    const bool ok = KeyForms::ShowModal(&form) == 1;
    if (ok) {
        if (AllGauges && form.cb->currentIndex() == 0)
            GaugeID = 0;
        else if (form.cb->currentIndex() >= 0)
            GaugeID = Global::SlotID(Global::ItemObject(form.cb, form.cb->currentIndex()));
    }
    return ok;
}

bool PickMeradoLocation(int &LocationID, QString &Location, double &Latitude, double &Longitude, double &TimeZone)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("select LocationID,Location,State,AvgRain,Latitude,\nAbs(Longitude) as ALongitude,TimeZone\n"
                       "from MeradoLocations Order By State,Location"),
        {}, dbUtil::ClientsAndBudgetsAlias);
    if (q->Eof())
        return false;
    TfrmPickMeradoLocation form;
    struct TRow {
        int ID;
        QString Location;
        double Latitude, ALongitude, TimeZone;
    };
    QList<TRow> rows;
    for (q->First(); !q->Eof(); q->Next()) {
        rows.append({q->FieldByName(QStringLiteral("LocationID"))->AsInteger(),
                     q->FieldByName(QStringLiteral("Location"))->AsString(),
                     q->FieldByName(QStringLiteral("Latitude"))->AsFloat(),
                     q->FieldByName(QStringLiteral("ALongitude"))->AsFloat(),
                     q->FieldByName(QStringLiteral("TimeZone"))->AsFloat()});
        form.Names << rows.last().Location;
        form.cb->addItem(rows.last().Location);
        form.cb->setItemData(form.cb->count() - 1, q->FieldByName(QStringLiteral("State"))->AsString(),
                             Qt::ToolTipRole);
    }
    int at = -1;
    // A given ID comes first. One that is not in the table becomes -1, and the search goes on by
    // position.
    if (LocationID > 0) {
        for (int i = 0; i < rows.size() && at < 0; ++i)
            if (rows[i].ID == LocationID)
                at = i;
        if (at < 0)
            LocationID = -1;
    }
    if (at < 0) {
        // Exact comparison, so only unchanged table values match. The table side is the absolute
        // longitude, and the value returned below is absolute too, so a position picked here
        // earlier is found again.
        for (int i = 0; i < rows.size() && at < 0; ++i)
            if (rows[i].Latitude == Latitude && rows[i].ALongitude == Longitude)
                at = i;
        if (at < 0) {
            LocationID = -1;
            at = 0;
        }
    }
    form.cb->setCurrentIndex(at);
    form.cb->setEditText(rows[at].Location);
    // Run explicitly so that OK has the right state even if setting the text changed nothing and
    // sent no signal.
    form.cbChange();
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The choice is read from the text, as the state of the OK button is, not from the box's
    // current index. Apart from the LocationID reset above, the parameters are written only from
    // here on.
    const int chosen = form.Row();
    if (chosen < 0)
        return false;
    const TRow &r = rows[chosen];
    LocationID = r.ID;
    Location = r.Location;
    Latitude = r.Latitude;
    Longitude = std::fabs(r.ALongitude);
    TimeZone = r.TimeZone;
    return true;
}

bool GetStationMeradoLocation(int StationID, TMeradoLocationInfo &Info)
{
    WaterLists::TStationLocation location;
    if (!WaterLists::LoadStationLocation(StationID, location))
        return false;
    Info.LocationID = location.LocationID;
    Info.Location = location.Location;
    Info.Latitude = location.Latitude;
    Info.Longitude = location.Longitude;
    Info.TimeZone = location.TimeZone;
    return true;
}

} // namespace WaterPickers
