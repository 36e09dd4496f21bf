/*
 * Edits the labour or contract cost rows of one work record in a modal grid, with an additional
 * amount entered beneath. A change to hours, items, a rate or the total runs a field handler,
 * which works out TotalCost where needed with FromHours or FromItems and then the dependent rates
 * with DeriveRates. The field handlers and the two amount boxes share m_Busy, which stops values
 * set by code from starting them again. ShowPickLabour prepares the form and, on OK, returns
 * Result; otherwise it puts the snapshot back.
 */
#include "vek/entry/panels/PickLabour.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/panels/PickRows.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

double FloatOf(TDataSet *DataSet, const char *Name)
{
    return DataSet->FieldByName(QLatin1String(Name))->AsFloat();
}

void SetFloat(TDataSet *DataSet, const char *Name, double Value)
{
    DataSet->FieldByName(QLatin1String(Name))->SetAsFloat(Value);
}

QDoubleSpinBox *MoneyEdit(QWidget *Parent, const char *Name)
{
    auto *e = new QDoubleSpinBox(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setDecimals(2);
    e->setRange(0, 999999999.99);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m "), {Value});
}

} // namespace

TPickLabourForm::TPickLabourForm(const QString &CostType_, int WorkRecsKey_, double DefaultHours_,
                                 double DefaultRatePerItem_, unsigned char Options_, QWidget *Parent)
    : T_PickRecsForm(Parent), CostType(CostType_.trimmed().toUpper()), WorkRecsKey(WorkRecsKey_), Options(Options_),
      DefaultHours(DefaultHours_), DefaultRatePerItem(DefaultRatePerItem_)
{
    setObjectName(QStringLiteral("PickLabourForm"));
    const bool contract = Options & plo_Contractors;
    setWindowTitle(contract ? QStringLiteral("Contract Details") : QStringLiteral("Labour Details"));
    // Piece work per plant needs the rows each worker did.
    RowSelection = !Version::Flags().UseCropOnly && ProgramOptions::Flags().RowSelection && (Options & plo_PerArea) &&
                   CostType == QLatin1String("I");
    if (CostType != QLatin1String("I") && CostType != QLatin1String("O"))
        DefaultRatePerItem = 0;

    auto *totals = new QGridLayout;
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), this);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->setVisible(false);
    lblTotalXCosts = new QLabel(
        contract ? QStringLiteral("Selected Contract Costs :") : QStringLiteral("Selected Labour Costs :"), this);
    stTotalXCosts = new QLabel(this);
    stTotalXCosts->setObjectName(QStringLiteral("stTotalXCosts"));
    edtAdditional = MoneyEdit(this, "edtAdditional");
    stTotal = new QLabel(this);
    stTotal->setObjectName(QStringLiteral("stTotal"));
    lblPerX = new QLabel(QStringLiteral("Per Ha"), this);
    stTotalXCostsPerX = new QLabel(this);
    stTotalXCostsPerX->setObjectName(QStringLiteral("stTotalXCostsPerX"));
    edtAdditionalPerX = MoneyEdit(this, "edtAdditionalPerX");
    stTotalPerX = new QLabel(this);
    stTotalPerX->setObjectName(QStringLiteral("stTotalPerX"));
    Browse = new QPushButton(QStringLiteral("&Labour..."), this);
    Browse->setObjectName(QStringLiteral("Browse"));
    Browse->setToolTip(QStringLiteral("Maintain staff/contractors..."));
    totals->addWidget(new QLabel(QStringLiteral("Total Costs"), this), 0, 0);
    totals->addWidget(lblPerX, 0, 2);
    totals->addWidget(lblTotalXCosts, 1, 0);
    totals->addWidget(stTotalXCosts, 1, 1);
    totals->addWidget(stTotalXCostsPerX, 1, 2);
    totals->addWidget(new QLabel(QStringLiteral("Pre-Configured or Additional Costs :"), this), 2, 0);
    totals->addWidget(edtAdditional, 2, 1);
    totals->addWidget(edtAdditionalPerX, 2, 2);
    totals->addWidget(new QLabel(QStringLiteral("Total :"), this), 3, 0);
    totals->addWidget(stTotal, 3, 1);
    totals->addWidget(stTotalPerX, 3, 2);
    totals->addWidget(stOnlyView, 4, 0);
    totals->addWidget(Browse, 4, 2);
    auto *extra = new QWidget(this);
    extra->setObjectName(QStringLiteral("pnpTotalCosts"));
    extra->setLayout(totals);
    extra->setGeometry(10, 275, 490, 135);

    const bool perArea = Options & plo_PerArea;
    for (QWidget *w : std::initializer_list<QWidget *>{lblPerX, stTotalXCostsPerX, edtAdditionalPerX, stTotalPerX})
        w->setVisible(perArea);
    // The two boxes hold one amount, as a total and per hectare, and each sets the other. Without
    // m_Busy the value rounded to two decimals would come back: 100 over 3 ha gives 33.33, and
    // 33.33 times 3 would turn the 100 into 99.99.
    connect(edtAdditional, &QDoubleSpinBox::valueChanged, this, [this, perArea](double V) {
        if (m_Busy)
            return;
        m_Busy = true;
        edtAdditionalPerX->setValue(perArea ? Global::SafeDivide(V, PadWizGlobals::GetJobTotalArea()) : V);
        m_Busy = false;
        UpdateTotals();
    });
    connect(edtAdditionalPerX, &QDoubleSpinBox::valueChanged, this, [this, perArea](double V) {
        if (m_Busy)
            return;
        m_Busy = true;
        edtAdditional->setValue(perArea ? V * PadWizGlobals::GetJobTotalArea() : V);
        m_Busy = false;
        UpdateTotals();
    });
    connect(Browse, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            // The contacts screen is the main window's "Vendors, Customers, Staff and Contractors" command.
            if (const Scafold::TMenuCommand contacts = Scafold::MenuCommand(QStringLiteral("mniVendors")))
                contacts();
            else
                throw Exception(QStringLiteral("\"%1\" is not available in this program.")
                                    .arg(QStringLiteral("Staff and Contractors")));
            FillLabourCombo(false);
        });
    });

    TovTable *t = tbPickRecs();
    t->SetTableName(QStringLiteral("LabrRecsWork"));
    t->SetFilterByID(false);
    // From here on only the handler below answers the button, and it accepts the dialog only when
    // a row still being edited could be posted.
    OK()->disconnect();
    connect(OK(), &QPushButton::clicked, this, [this] {
        if (Global::PostIfEditing(tbPickRecs()))
            accept();
    });
    resize(600, 420);
}

// The calculations use this same test as the columns, so item fields are left alone where they are
// hidden.
bool TPickLabourForm::ItemsShown() const
{
    return CostType != QLatin1String("A") && CostType != QLatin1String("T");
}

// The option value is made of bits: 1 unless NonCurrent is set, then 2 for contractors or else 4
// for staff. Contractors win if both flags are set, so their list without NonCurrent asks for 1 +
// 2 = 3.
void TPickLabourForm::FillLabourCombo(bool NonCurrent)
{
    int options = NonCurrent ? 0 : 1;
    if (Options & plo_Contractors)
        options |= 2;
    else if (Options & plo_Staff)
        options |= 4;
    TStringList list;
    dBLists::FillLabour(TListTarget(&list), options);
    QList<TDBGrid::TPickItem> items;
    for (int i = 0; i < list.Count(); ++i)
        items.append({list.Strings(i), Global::SlotID(list.Objects(i))});
    // RowsDlg looks a worker's name up in this same list, by the identifier stored as the item's
    // value.
    TheGrid()->SetPickList(QStringLiteral("LabrId"), items);
}

void TPickLabourForm::WireFields()
{
    TovTable *t = tbPickRecs();
    const bool contract = Options & plo_Contractors;
    // Fields not listed here stay hidden, because the loop below first hides them all. With
    // RowSelection the item fields count plants, so their headings follow it.
    const struct {
        const char *Name, *Label;
        bool Shown;
    } fields[] = {{"LabrId", contract ? "Contractor" : "Labour", true},
                  {"HoursWorked", "Hours", true},
                  {"Rows", "Rows ", RowSelection},
                  {"NumItems", RowSelection ? "Number~of Plants" : "Number~of Items", ItemsShown()},
                  {"RatePerItem", RowSelection ? "Rate~($/Plant)" : "Rate~($/Item)", ItemsShown()},
                  {"Rate", "Rate~($/Hour)", true},
                  {"TotalCost", "Total~$", true},
                  {"CostHa", "Total~($/Ha)", bool(Options & plo_PerArea)}};
    for (int i = 0; i < t->Fields().Count(); ++i)
        t->Fields()[i]->SetVisible(false);
    for (const auto &f : fields) {
        TField *field = t->FieldByName(QLatin1String(f.Name));
        field->SetVisible(f.Shown);
        field->SetDisplayLabel(QLatin1String(f.Label));
    }
    const bool viewOnly = Options & plo_ViewOnly;
    stOnlyView->setVisible(viewOnly);
    DBNavigator1()->setVisible(!viewOnly);
    Browse->setVisible(!viewOnly);
    // View mode closes editing in several places: the fields become read-only, the grid loses
    // dgEditing, and further down the Rows dialog is not attached.
    if (viewOnly) {
        for (int i = 0; i < t->Fields().Count(); ++i)
            t->Fields()[i]->SetReadOnly(true);
        TheGrid()->SetOptions(TheGrid()->Options() & ~dgEditing);
    }
    // A change of hours or hourly rate makes their product the new total, even if the row was last
    // worked out by items: 8 hours at 25 give 200, and with 50 items the rate per item becomes 4.
    for (const char *name : {"HoursWorked", "Rate"})
        t->FieldByName(QLatin1String(name))->OnChange = [this](TField *F) {
            if (m_Busy)
                return;
            FromHours();
            DeriveRates(F->FieldName());
        };
    // Here the item product sets the total: 60 items at 4 give 240, and over 8 hours the hourly
    // rate becomes 30.
    for (const char *name : {"NumItems", "RatePerItem"})
        t->FieldByName(QLatin1String(name))->OnChange = [this](TField *F) {
            if (m_Busy)
                return;
            FromItems();
            DeriveRates(F->FieldName());
        };
    // A typed total is kept as it is and the rates are worked back from it, so 300 over 8 hours
    // gives 37.5 an hour.
    t->FieldByName(QStringLiteral("TotalCost"))->OnChange = [this](TField *) {
        if (!m_Busy)
            DeriveRates(QStringLiteral("TotalCost"));
    };
    t->FieldByName(QStringLiteral("LabrId"))->OnChange = [this](TField *) { LabrIdChange(); };
    t->OnNewRecord = [this](TDataSet *DataSet) {
        // Held while the fields are filled, so their handlers do not calculate from a half-filled
        // row; the total is worked out once at the end.
        m_Busy = true;
        DataSet->FieldByName(QStringLiteral("WorkRecsKey"))->SetAsInteger(WorkRecsKey);
        DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
        // New rows start with the hours of the row posted last, which AfterPost stores in
        // DefaultHours; zero or a negative figure becomes 1.
        if (!(DefaultHours > 0))
            DefaultHours = 1;
        SetFloat(DataSet, "HoursWorked", DefaultHours);
        if (ItemsShown()) {
            SetFloat(DataSet, "NumItems", 1);
            DefaultRatePerItem = 0;
            SetFloat(DataSet, "RatePerItem", 0);
        }
        if (RowSelection) {
            DataSet->FieldByName(QStringLiteral("Rows"))->SetAsInteger(WizardData().SelectedRows);
            SetFloat(DataSet, "NumItems", WizardData().SelectedPlants);
        }
        m_Busy = false;
        if (ItemsShown() && FloatOf(DataSet, "RatePerItem") != 0)
            FromItems();
        else
            FromHours();
    };
    t->BeforePost = [this](TDataSet *DataSet) {
        // An empty field reads as 0 and is refused, as is everything from -999 to 0, while -1000
        // passes. EAbort stops the post after the message.
        const int id = DataSet->FieldByName(QStringLiteral("LabrId"))->AsInteger();
        // IDs below -999 stand for people kept elsewhere and pass.
        if (id < 1 && id >= -999) {
            VekMessage::ShowMessageBox(
                windowTitle(), QStringLiteral("Please Note"),
                QStringLiteral("Please specify the %1 before proceeding.")
                    .arg((Options & plo_Contractors) ? QStringLiteral("Contractor") : QStringLiteral("Labourer")),
                VekMessage::mkNote, VekMessage::taCenter);
            throw EAbort();
        }
    };
    t->AfterPost = [this](TDataSet *DataSet) {
        DefaultHours = FloatOf(DataSet, "HoursWorked");
        if (ItemsShown())
            DefaultRatePerItem = FloatOf(DataSet, "RatePerItem");
        UpdateTotals();
    };
    t->AfterDelete = [this](TDataSet *) { UpdateTotals(); };
    if (RowSelection) {
        // Has to run before the delete, while LabrId can still be read from the row.
        t->BeforeDelete = [this](TDataSet *DataSet) {
            PadGlobals::DeleteLabourRowWorkRecsForStaff(WizardData().RowsJobNo, WorkRecsKey,
                                                        DataSet->FieldByName(QStringLiteral("LabrId"))->AsInteger());
        };
        if (!viewOnly)
            TheGrid()->SetCellDialog(QStringLiteral("Rows"),
                                     [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { RowsDlg(); }); });
    }
    Global::SetGridColumnsFromFields(t, TheGrid());
}

void TPickLabourForm::RowsDlg()
{
    if (Options & plo_ViewOnly)
        return;
    TovTable *t = tbPickRecs();
    const int id = t->FieldByName(QStringLiteral("LabrId"))->AsInteger();
    if (id < 1 && id >= -999) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Labour")),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    QString name;
    for (const TDBGrid::TPickItem &item : TheGrid()->PickList(QStringLiteral("LabrId")))
        if (item.Value.toInt() == id)
            name = item.Text;
    int rows = 0, plants = 0;
    if (!PickRows::ShowPickLabourRows(WorkRecsKey, id, name, rows, plants) || rows <= 0)
        return;
    // m_Busy holds back the NumItems handler until both fields are set. The total and the rates
    // are then worked out once, with FromItems first because DeriveRates divides the total it
    // sets.
    m_Busy = true;
    if (!Global::IsEditOrInsert(t))
        t->Edit();
    t->FieldByName(QStringLiteral("Rows"))->SetAsInteger(rows);
    SetFloat(t, "NumItems", plants);
    m_Busy = false;
    FromItems();
    DeriveRates(QStringLiteral("NumItems"));
}

// TotalCost is set under m_Busy so that its own handler does not run; callers that need the rates
// call DeriveRates next. The flag is cleared at the end and not put back to its earlier state, so
// a caller cannot count on it staying set across this call.
void TPickLabourForm::FromHours()
{
    TovTable *t = tbPickRecs();
    m_Busy = true;
    SetFloat(t, "TotalCost", FloatOf(t, "Rate") * FloatOf(t, "HoursWorked"));
    m_Busy = false;
}

void TPickLabourForm::FromItems()
{
    TovTable *t = tbPickRecs();
    m_Busy = true;
    SetFloat(t, "TotalCost", FloatOf(t, "RatePerItem") * FloatOf(t, "NumItems"));
    m_Busy = false;
}

// Brings the rates into line with TotalCost, which must be up to date first. A rate named by
// Trigger is the one just typed and is left alone; with another trigger, such as the hours or the
// total, both are worked out. A rate of 25 typed for 8 hours and 50 items stays 25, while the rate
// per item becomes 200 / 50 = 4.
void TPickLabourForm::DeriveRates(const QString &Trigger)
{
    TovTable *t = tbPickRecs();
    m_Busy = true;
    const double total = FloatOf(t, "TotalCost");
    if (Trigger == QLatin1String("Rate")) {
        if (ItemsShown())
            SetFloat(t, "RatePerItem", Global::SafeDivide(total, FloatOf(t, "NumItems")));
    } else if (Trigger == QLatin1String("RatePerItem")) {
        SetFloat(t, "Rate", Global::SafeDivide(total, FloatOf(t, "HoursWorked")));
    } else {
        // Piece work can have a total without hours. With plo_KeepRateWithoutHours the hourly rate
        // then stays as it is instead of being divided out of zero hours.
        if (!(Options & plo_KeepRateWithoutHours) || FloatOf(t, "HoursWorked") > 0)
            SetFloat(t, "Rate", Global::SafeDivide(total, FloatOf(t, "HoursWorked")));
        if (ItemsShown())
            SetFloat(t, "RatePerItem", Global::SafeDivide(total, FloatOf(t, "NumItems")));
    }
    if (Options & plo_PerArea)
        SetFloat(t, "CostHa", Global::SafeDivide(total, PadWizGlobals::GetJobTotalArea()));
    m_Busy = false;
}

// Choosing a person replaces the hourly rate, even one typed before, and an identifier of 0 or
// less sets it to 0. The rate per item and the number of items are filled in only where they are
// not yet positive.
void TPickLabourForm::LabrIdChange()
{
    TovTable *t = tbPickRecs();
    if (m_Busy || !Global::IsEditOrInsert(t))
        return;
    m_Busy = true;
    const int id = t->FieldByName(QStringLiteral("LabrId"))->AsInteger();
    // The hourly rates are kept with the staff list; the unique-name list holds names only.
    const double rate =
        id <= 0 ? 0
                : dbUtil::GetSQLFloat(QStringLiteral("SELECT HourlyRate FROM LabrList WHERE (LabrID = %1)").arg(id),
                                      dbUtil::CurrentDataAlias, 0);
    SetFloat(t, "Rate", rate);
    if (ItemsShown()) {
        if (!(FloatOf(t, "RatePerItem") > 0))
            SetFloat(t, "RatePerItem", DefaultRatePerItem);
        if (!(FloatOf(t, "NumItems") > 0.00001))
            SetFloat(t, "NumItems", 1);
    }
    m_Busy = false;
    // With a rate per item other than 0 the item product decides the total, and DeriveRates then
    // replaces the hourly rate just read: 10 items at 3 over 5 hours give a total of 30 and 6 an
    // hour.
    if (ItemsShown() && FloatOf(t, "RatePerItem") != 0) {
        FromItems();
        DeriveRates(QStringLiteral("NumItems"));
    } else {
        FromHours();
        DeriveRates(QStringLiteral("HoursWorked"));
    }
}

// Walks the filtered rows and returns to the record it started from, so adding up does not move
// the user's place in the grid.
double TPickLabourForm::RowsTotal() const
{
    TovTable *t = tbPickRecs();
    double sum = 0;
    const int at = t->RecNo();
    for (t->First(); !t->Eof(); t->Next())
        sum += FloatOf(t, "TotalCost");
    if (at > 0)
        t->SetRecNo(at);
    return sum;
}

// With plo_PerArea the caller gets the cost per hectare and not the whole amount: rows of 500 plus
// 100 additional over 4 ha give 150.
double TPickLabourForm::Result() const
{
    const double total = RowsTotal() + edtAdditional->value();
    return (Options & plo_PerArea) ? Global::SafeDivide(total, PadWizGlobals::GetJobTotalArea()) : total;
}

// Whatever the rows do not account for goes into the additional box: 500 with rows of 420 leaves
// 80. If the rows come to more than the opening total, the box is set to 0 and the rows' sum
// stands.
void TPickLabourForm::SetOpeningTotal(double TotalCost)
{
    const double more = TotalCost - RowsTotal();
    edtAdditional->setValue(more > 0 ? more : 0);
}

void TPickLabourForm::UpdateTotals()
{
    const double sum = RowsTotal(), additional = edtAdditional->value();
    stTotalXCosts->setText(Money(sum));
    stTotal->setText(Money(sum + additional));
    if (Options & plo_PerArea) {
        const double area = PadWizGlobals::GetJobTotalArea();
        stTotalXCostsPerX->setText(Money(Global::SafeDivide(sum, area)));
        stTotalPerX->setText(Money(Global::SafeDivide(sum + additional, area)));
    }
}

namespace PickLabour {

bool ShowPickLabour(const QString &CostType, int WorkRecsKey, double &TotalCost, double DefaultHours,
                    double DefaultRatePerItem, unsigned char Options)
{
    TPickLabourForm form(CostType, WorkRecsKey, DefaultHours, DefaultRatePerItem, Options);
    const QString where = QStringLiteral("WorkRecsKey = %1").arg(WorkRecsKey);
    form.TakeSnapShot(QStringLiteral("LabrRecsWork"), where);
    form.SetPickFilter(where);
    const TWizardData &d = WizardData();
    // Follows SetPickFilter because IsEmpty must see only this work record's rows. In edit mode
    // with rows present, the list is asked for without bit 1.
    form.FillLabourCombo(d.EditMode && !form.tbPickRecs()->IsEmpty());
    form.WireFields();
    form.SetOpeningTotal(TotalCost);
    // Needed although the additional box refreshes the totals itself: a Qt spin box signals only a
    // changed value, so with nothing left over the labels would stay empty.
    form.UpdateTotals();
    if (form.exec() != QDialog::Accepted) {
        form.RestoreSnapShot(QStringLiteral("LabrRecsWork"), where);
        return false;
    }
    TotalCost = form.Result();
    return true;
}

} // namespace PickLabour
