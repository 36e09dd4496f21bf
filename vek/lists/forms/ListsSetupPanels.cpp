/*
 * Builds the detail panel for one page of the consumables list and supplies the small data-aware
 * controls it is made of. BuildDetailPanel picks the page's rows and lets TPanelBuilder create
 * each control, name it, attach it to the one shared data source and place it in a two-column
 * grid. From then on data arrives through each control's TFieldDataLink, whose handlers call
 * DataChange to redraw from the current row. Going back, a line edit holds its text until the link
 * asks for it, while check boxes and combos write the field at the click. Static texts only
 * display, often through a Value function that turns several fields into one string.
 */
#include "vek/lists/forms/ListsSetupPanels.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/lists/forms/fmListsSetup.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

// ---- Bound controls

TListsDBEdit::TListsDBEdit(const QString &FieldName, QWidget *Parent)
    : QLineEdit(Parent), FLink(std::make_unique<TFieldDataLink>())
{
    // Only the field name is known at this point. The handlers are set before SetDataSource is
    // called, so they are in place when the link first gets a row.
    FLink->Control = this;
    FLink->SetFieldName(FieldName);
    FLink->OnDataChange = [this] { DataChange(); };
    FLink->OnEditingChange = [this] { setReadOnly(!FLink->CanModify()); };
    FLink->OnActiveChange = [this] { setReadOnly(!FLink->CanModify()); };
    // Runs when the link asks for the typed text. A blank or all-space box clears the field to
    // null instead of storing an empty text or a zero; other text is trimmed before it is
    // converted to the field's type.
    FLink->OnUpdateData = [this] {
        TField *f = FLink->Field();
        if (text().trimmed().isEmpty())
            f->Clear();
        else
            DBCtrls::SetTypedText(*f, text().trimmed());
    };
    // A number typed is refused when the box is left, as every number box is, before the row takes it (what the
    // row shows, money among it, is not checked).
    NumberBoxes::ForField(this, [this] { return FLink->IsModified() ? FLink->Field() : nullptr; });
    // textEdited comes only from the user's typing, not from setText, so the redraws in DataChange
    // never mark the box as modified. When the row refuses to go into edit state, the keystroke is
    // already in the box, and DataChange puts the row's value back over it.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FLink->Edit())
            FLink->Modified();
        else
            DataChange();
    });
}

// The link is a member and so outlives this body. Its display handlers capture this box, and
// clearing them first keeps a late notification from redrawing a control that is half destroyed.
TListsDBEdit::~TListsDBEdit()
{
    FLink->OnDataChange = nullptr;
    FLink->OnEditingChange = nullptr;
    FLink->OnActiveChange = nullptr;
}

// Shows the field's value, or an empty box when there is no field or the link is not active. In a
// money box 12.5 reads as a currency amount, such as $12.50 under a dollar locale, but as the
// plain field text while the box has the focus. A null is never formatted as money, so it does not
// appear as zero.
void TListsDBEdit::DataChange()
{
    TField *f = FLink->Field();
    QString text;
    if (f && FLink->Active())
        text = FMoney && !hasFocus() && !f->IsNull() ? SysUtils::Format(QStringLiteral("%m"), {f->AsFloat()})
                                                     : f->Text();
    setText(text);
    setReadOnly(!FLink->CanModify());
}

void TListsDBEdit::SetMoney(bool Money)
{
    // Redraws at once, because the mode may be switched after the data source is attached, as
    // TPanelBuilder::Money does.
    FMoney = Money;
    DataChange();
}

// A money box shows the plain number while it is typed into, and money again once left (unless its typing is
// still to be written to the row).
void TListsDBEdit::focusInEvent(QFocusEvent *Event)
{
    // Qt has already moved the focus when this event arrives, so hasFocus() is true and DataChange
    // picks the plain number. It must run before the base handler: that one may select the whole
    // text when the box is entered by Tab, and a later setText would drop the selection.
    if (FMoney && !FLink->IsModified())
        DataChange();
    QLineEdit::focusInEvent(Event);
}

void TListsDBEdit::focusOutEvent(QFocusEvent *Event)
{
    QLineEdit::focusOutEvent(Event);
    // The focus is gone by now, so DataChange formats as money again. With typing still pending it
    // must not run, since it would replace the typed text by the old value of the row.
    if (FMoney && !FLink->IsModified())
        DataChange();
}

TListsDBCheckBox::TListsDBCheckBox(const QString &Caption, const QString &FieldName, QWidget *Parent)
    : QCheckBox(Caption, Parent), FLink(std::make_unique<TFieldDataLink>())
{
    FLink->Control = this;
    FLink->SetFieldName(FieldName);
    FLink->OnDataChange = [this] { DataChange(); };
    // clicked is emitted for the user's action and not for setChecked, so showing a row never
    // writes to it. Qt has toggled the box before this runs; if the row cannot be edited,
    // DataChange turns it back to the stored state.
    connect(this, &QCheckBox::clicked, this, [this](bool Checked) {
        if (!FLink->Edit()) {
            DataChange();
            return;
        }
        // The field is set right here, so this control needs no OnUpdateData handler as the line
        // edit does.
        FLink->Field()->SetAsBoolean(Checked);
    });
}

TListsDBCheckBox::~TListsDBCheckBox()
{
    FLink->OnDataChange = nullptr;
}

void TListsDBCheckBox::DataChange()
{
    TField *f = FLink->Field();
    // Keeps moving from row to row from looking like a change of the box to whoever listens to its
    // signals.
    const QSignalBlocker block(this);
    setChecked(f && FLink->Active() && !FLink->DataSet()->IsEmpty() && f->AsBoolean());
}

TListsDBCombo::TListsDBCombo(const QString &FieldName, QWidget *Parent)
    : QComboBox(Parent), FLink(std::make_unique<TFieldDataLink>())
{
    FLink->Control = this;
    FLink->SetFieldName(FieldName);
    FLink->OnDataChange = [this] { DataChange(); };
    // activated is emitted only when the user picks an item, so selecting an item from DataChange
    // does not come back here as a write.
    connect(this, &QComboBox::activated, this, [this](int Index) {
        if (!FLink->Edit()) {
            DataChange();
            return;
        }
        const QVariant value = itemData(Index, ValueRole);
        // An item without a stored value, or one that carries NullValue, empties the field. With
        // NullValue at -1, picking the item valued -1 stores null and not -1, while picking an
        // item valued 7 stores 7.
        if (!value.isValid() || (NullValue.isValid() && value == NullValue))
            FLink->Field()->Clear();
        else
            FLink->Field()->SetAsInteger(value.toInt());
    });
}

TListsDBCombo::~TListsDBCombo()
{
    FLink->OnDataChange = nullptr;
}

void TListsDBCombo::DataChange()
{
    TField *f = FLink->Field();
    const QSignalBlocker block(this);
    if (!f || !FLink->Active() || FLink->DataSet()->IsEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // The reverse of the translation done on picking: a null field looks for the item that carries
    // NullValue. If NullValue was never set, or no item carries the value, the index becomes -1
    // and the combo shows nothing.
    const QVariant value = f->IsNull() ? NullValue : QVariant(f->AsInteger());
    setCurrentIndex(value.isValid() ? findData(value, ValueRole) : -1);
}

void TListsDBCombo::AddValue(const QString &Text, int Value)
{
    addItem(Text);
    // The value goes in under ValueRole in a second step because the data argument of addItem
    // would land in Qt::UserRole, where DataChange does not look.
    setItemData(count() - 1, Value, ValueRole);
}

TListsDBText::TListsDBText(const QString &FieldName, QWidget *Parent)
    : QLabel(Parent), FLink(std::make_unique<TFieldDataLink>())
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Values come from the database, so a name with a character such as < must appear literally
    // and not be taken for rich text.
    setTextFormat(Qt::PlainText);
    setMinimumWidth(90);
    FLink->Control = this;
    FLink->SetFieldName(FieldName);
    FLink->OnDataChange = [this] { DataChange(); };
    // The text depends on the state of the dataset as well as on its values, since the leading
    // blank is there only while browsing. It therefore has to be redrawn when editing starts or
    // ends.
    FLink->OnEditingChange = [this] { DataChange(); };
}

TListsDBText::~TListsDBText()
{
    FLink->OnDataChange = nullptr;
    FLink->OnEditingChange = nullptr;
}

void TListsDBText::DataChange()
{
    // The dataset is taken from the source and not from the bound field, because a Value function
    // may read quite different fields of the row.
    TDataSet *ds = FLink->DataSource() ? FLink->DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        clear();
        return;
    }
    QString value;
    // A Value function takes precedence over the bound field, whose display text is used only when
    // no function was set.
    if (Value)
        value = Value(ds);
    else if (TField *f = FLink->Field())
        value = f->DisplayText();
    setText(ListsSetupPanels::StaticText(value, ds->State() == dsBrowse));
}

namespace ListsSetupPanels {

QString StaticText(const QString &Value, bool Browsing)
{
    return Browsing ? QLatin1Char(' ') + Value : Value;
}

QString UnitText(const QVariant &UnitID)
{
    // Null, invalid, zero and negative IDs all count as no unit and are sorted out before the
    // units are looked up.
    if (UnitID.isNull() || !UnitID.isValid() || UnitID.toInt() <= 0)
        return QString();
    // Looked up first to learn whether the unit is known; the name is asked for only then.
    const TUnitInfo *unit = Units::GetUnitInfo(UnitID.toInt(), 1);
    return unit ? Units::GetUnitName(UnitID.toInt(), Units::unShort) : QString();
}

QString RateText(const QVariant &Rate, const QVariant &RateType, int ApplUnitID)
{
    if (Rate.isNull() || !Rate.isValid() || Rate.toString().isEmpty())
        return QString();
    const QString rate = SysUtils::FloatToStr(Rate.toDouble());
    const QString unit = UnitText(ApplUnitID);
    if (!RateType.isNull() && RateType.isValid()) {
        // With a rate of 2.5, the unit L and a per-area format of "%s / ha", this gives "2.5 L /
        // ha". Without a known unit it is "2.5 / ha", and with an empty format only "2.5 L"
        // remains.
        if (RateType.toInt() == 0) {
            const QString perArea = Global::GetPerAreaFormat();
            const QString amount = unit.isEmpty() ? rate : rate + QLatin1Char(' ') + unit;
            return perArea.isEmpty() ? amount : SysUtils::Format(perArea, {amount});
        }
        // The unit name is not used for this type: 2.5 reads "2.5 U / 100 " followed by the short
        // name of the volume unit.
        if (RateType.toInt() == 1)
            return rate + QStringLiteral(" U / 100 ") + Global::GetVolumeUnitShortName();
    }
    return rate;
}

QString ActivityText(const QVariant &ActivityID)
{
    if (ActivityID.isValid() && !ActivityID.isNull()) {
        // The ID is a number of the row, never outside text.
        TovQuery *q = dbUtil::FetchSQL(
            QStringLiteral("SELECT Activity FROM LS_Activity WHERE ActivityId = %1").arg(ActivityID.toInt()));
        // The name is copied out before ClearSQL, after which the query is not touched again. A
        // missing row and a blank name both end in the "no activity" text below.
        const QString name =
            q && q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("Activity"))->AsString() : QString();
        dbUtil::ClearSQL();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("** No Activity Selected **");
}

QString VarianceText(int ConID, bool Percentage)
{
    // Without an item there are no limits to look up, so the text stays empty.
    if (ConID <= 0)
        return QString();
    // One call brings the limits and the defaults for both kinds, and Percentage picks the pair. A
    // limit of 5 with a default of 10 reads "5   (Default = 10)".
    const ConsumablesModel::TInvTolerances t = ConsumablesModel::GetInvTolerances(ConID);
    const double limit = Percentage ? t.Percentage : t.Value;
    const double def = Percentage ? t.DefaultPercentage : t.DefaultValue;
    return SysUtils::FloatToStr(limit) + QStringLiteral("   (Default = ") + SysUtils::FloatToStr(def) +
           QLatin1Char(')');
}

namespace {

// A field the query does not have and a field that is null both come back as an invalid QVariant,
// which UnitText, RateText and ActivityText take as empty.
QVariant FieldValue(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return !f || f->IsNull() ? QVariant() : f->Value();
}

// Helper that lives only while one panel is being built. The widgets it creates belong to the
// panel through Qt's parent chain and stay when it goes, so nothing they keep, such as a Value
// function, may refer to the builder.
class TPanelBuilder {
public:
    TPanelBuilder(QGroupBox *Panel, TDataSource *Source) : FPanel(Panel), FSource(Source)
    {
        FGrid = new QGridLayout;
        FGrid->setColumnStretch(1, 1);
        // The panel must already have a box layout when it is handed in. The grid goes in at
        // position 0, above whatever that layout holds.
        qobject_cast<QBoxLayout *>(Panel->layout())->insertLayout(0, FGrid);
    }

    // Only creates the label; placing it in a layout is left to the caller.
    QLabel *Label(const QString &Caption, const char *Name = nullptr)
    {
        auto *label = new QLabel(Caption, FPanel);
        if (Name)
            label->setObjectName(QLatin1String(Name));
        return label;
    }
    // A row: its caption and the controls beside it, left to right.
    QWidget *Row(const QString &Caption, std::initializer_list<QWidget *> Controls, const char *RowName = nullptr)
    {
        auto *row = new QWidget(FPanel);
        if (RowName)
            row->setObjectName(QLatin1String(RowName));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget *c : Controls) {
            c->setParent(row);
            layout->addWidget(c);
        }
        // Takes up the spare width, so the controls stay together at the left.
        layout->addStretch();
        QLabel *label = Label(Caption);
        // The buddy makes the & in a caption work: for "Co&st", Alt+S moves the focus to the first
        // control of the row, the cost box. The order of the controls in the list therefore
        // matters.
        if (Controls.size() > 0)
            label->setBuddy(*Controls.begin());
        // Each row is appended below the last, so the order of the calls is the order on screen.
        // An empty QGridLayout already counts one row, hence the first caption lands in row 1.
        const int at = FGrid->rowCount();
        FGrid->addWidget(label, at, 0);
        FGrid->addWidget(row, at, 1);
        FRowLabels.insert(row, label);
        return row;
    }
    // Adds a widget below the rows so far, across both the caption and the control column.
    void Full(QWidget *Widget)
    {
        Widget->setParent(FPanel);
        FGrid->addWidget(Widget, FGrid->rowCount(), 0, 1, 2);
    }
    // Name is the object name by which the control is found later and Field the column it is bound
    // to. Both are plain strings, so swapping them compiles without complaint.
    TListsDBEdit *Edit(const char *Name, const char *Field, int Width = 80)
    {
        auto *e = new TListsDBEdit(QLatin1String(Field), FPanel);
        e->setObjectName(QLatin1String(Name));
        e->setMaximumWidth(Width);
        e->SetDataSource(FSource);
        return e;
    }
    TListsDBEdit *Money(const char *Name, const char *Field)
    {
        TListsDBEdit *e = Edit(Name, Field);
        e->SetMoney(true);
        return e;
    }
    TListsDBText *Text(const char *Name, const char *Field, std::function<QString(TDataSet *)> Value = nullptr)
    {
        auto *t = new TListsDBText(QLatin1String(Field), FPanel);
        t->setObjectName(QLatin1String(Name));
        // Set before the data source, so that a redraw caused by attaching it already uses the
        // function.
        t->Value = std::move(Value);
        t->SetDataSource(FSource);
        return t;
    }
    TListsDBCheckBox *Check(const char *Name, const QString &Caption, const char *Field)
    {
        auto *c = new TListsDBCheckBox(Caption, QLatin1String(Field), FPanel);
        c->setObjectName(QLatin1String(Name));
        c->SetDataSource(FSource);
        return c;
    }
    TListsDBCombo *Combo(const char *Name, const char *Field)
    {
        auto *c = new TListsDBCombo(QLatin1String(Field), FPanel);
        c->setObjectName(QLatin1String(Name));
        c->SetDataSource(FSource);
        return c;
    }
    QLabel *Plain(const QString &Caption, const char *Name = nullptr)
    {
        QLabel *label = Label(Caption, Name);
        return label;
    }
    // The caption is a separate widget in the grid and has to be hidden along with the row. Hidden
    // controls still exist and stay bound, so a search by object name finds them.
    void HideRow(QWidget *Row)
    {
        Row->setVisible(false);
        if (QLabel *label = FRowLabels.value(Row))
            label->setVisible(false);
    }
    // Takes the widget that Row returned, not one of the controls inside it; for any other widget
    // the result is null.
    QLabel *RowLabel(QWidget *Row) const { return FRowLabels.value(Row); }

    // The standard static texts.
    TListsDBText *UnitOf(const char *Name, const char *Field)
    {
        // The function keeps the pointer Field and reads it at every redraw, long after this call.
        // It must therefore point to text that lasts, such as a string literal.
        return Text(Name, Field, [Field](TDataSet *DataSet) { return UnitText(FieldValue(DataSet, Field)); });
    }
    TListsDBText *LastUpdated()
    {
        return Text("stLastUpdated", "TheDate", [](TDataSet *DataSet) {
            TField *f = DataSet->FieldByName(QStringLiteral("TheDate"));
            // The date alone is shown, without a time; a row never dated gives an empty text.
            return f->IsNull() ? QString() : SysUtils::DateToStr(f->AsDateTime());
        });
    }

private:
    QGroupBox *FPanel;
    TDataSource *FSource;
    QGridLayout *FGrid;
    // Finds the caption that goes with each widget returned by Row.
    QHash<QWidget *, QLabel *> FRowLabels;
};

// The click is not connected here. The object name is what lets other code find the button and
// attach its command.
QPushButton *Button(QWidget *Parent, const QString &Caption, const char *Name)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

void Variance(TPanelBuilder &B, bool Shown)
{
    // Makes one Value function per kind. The text is worked out from the row's ConID through
    // VarianceText; the tolerance fields only serve as the binding.
    const auto limit = [](bool Percentage) {
        return [Percentage](TDataSet *DataSet) {
            return VarianceText(DataSet->FieldByName(QStringLiteral("ConID"))->AsInteger(), Percentage);
        };
    };
    QWidget *percent =
        B.Row(QStringLiteral("Inventory % Variance Limit"),
              {B.Text("stVariancePercent", "SOH_Percentage_Tolerance", limit(true))}, "paVariancePercent");
    QWidget *value = B.Row(QStringLiteral("Inventory $ Variance Limit"),
                           {B.Text("stVarianceValue", "SOH_Value_Tolerance", limit(false))}, "paVarianceValue");
    // Both rows are built in either case and hidden afterwards, so their names exist on the panel
    // whatever the setting.
    if (!Shown) {
        B.HideRow(percent);
        B.HideRow(value);
    }
}

void ChemicalPanel(TPanelBuilder &B, QGroupBox *Panel, const TPanelSettings &S)
{
    B.Row(QStringLiteral("Chemical Type"), {B.Text("stChemType", "ChemType", [](TDataSet *DataSet) {
              return dBLists::GetConsumableTypeDescriptionForChemType(
                  DataSet->FieldByName(QStringLiteral("ChemType"))->AsString());
          })});
    B.Row(QStringLiteral("Chemical Groups"),
          {B.Text("stChemGroup", "ChemGroup"), B.Text("stChemScndGroup", "ChemScndGroup")});
    B.Row(QStringLiteral("Short Name"), {B.Text("stShortName", "ShortName")});
    QPushButton *perCrop = Button(Panel, QStringLiteral("per crop..."), "btnWHPPerCrop");
    B.Row(QStringLiteral("&Withholding Period"),
          {B.Edit("edWithHold", "ChemWithHold", 60), B.Plain(QStringLiteral("days")), perCrop});
    QWidget *ca = B.Row(QStringLiteral("C.A. C&ode"), {B.Edit("edCACode", "CACode", 120)}, "paCACode");
    B.RowLabel(ca)->setObjectName(QStringLiteral("lblCACode"));
    if (S.EPALabel)
        B.RowLabel(ca)->setText(QStringLiteral("EPA-Registration No"));
    // Replaces only the caption; the object name, the buddy and the bound field stay as they are.
    // The new text has no &, so the row has no Alt key in this form.
    B.Row(QStringLiteral("Co&st"),
          {B.Money("edCost", "Cost"), B.Plain(QStringLiteral("per")), B.UnitOf("stPurchUnits", "PurchUnits")});
    B.Row(QStringLiteral("Application Units"), {B.UnitOf("stApplUnits", "ApplUnits")});
    TListsDBCombo *rateType = B.Combo("cbRateType", "DefaultRateType");
    // The stored values 0 and 1 are the rate types that RateText tells apart, so the two places
    // must agree. The captions name metric units, and the combo is passed to the measurement
    // system call only once both items are in it.
    rateType->AddValue(QStringLiteral("Units Per Hectare"), 0);
    rateType->AddValue(QStringLiteral("Units Per 100 Litres"), 1);
    Global::ObjectToMeasurementSystem(rateType);
    // Sits beside the edit box for the same field and spells out the whole rate from three fields:
    // the number, its type and the application unit.
    TListsDBText *rate = B.Text("stDefaultRate", "DefaultRate", [](TDataSet *DataSet) {
        return RateText(FieldValue(DataSet, "DefaultRate"), FieldValue(DataSet, "DefaultRateType"),
                        DataSet->FieldByName(QStringLiteral("ApplUnits"))->AsInteger());
    });
    rate->setFrameStyle(QFrame::NoFrame);
    B.Row(QStringLiteral("Default &Rate"), {B.Edit("edDefaultRate", "DefaultRate", 70), rateType, rate});
    TListsDBCombo *pack = B.Combo("cbDefaultPack", "DefaultPackID");
    // A null pack shows the item valued -1, and picking that item clears the field. No items are
    // added here; whoever fills the combo must store the values under ValueRole and then call
    // DataChange to show the current pack.
    pack->NullValue = -1;
    pack->setMinimumWidth(140);
    B.Row(QStringLiteral("Default &Pack Size"), {pack});
    QWidget *rei = B.Row(QStringLiteral("Re-Entry Interval"),
                         {B.Edit("edREI", "REI", 60), B.Plain(QStringLiteral("Hours"))}, "paREI");
    if (!S.Horticulture)
        B.HideRow(rei);

    // Restrictions (viticulture-only datasets) and contaminants (Orbanvale) share one notebook.
    auto *notebook = new QTabWidget(Panel);
    notebook->setObjectName(QStringLiteral("nbRestrictions"));
    auto *restrictions = new QWidget;
    restrictions->setObjectName(QStringLiteral("tsRestrictions"));
    auto *rl = new QGridLayout(restrictions);
    rl->addWidget(new QLabel(QStringLiteral("This Chemical can be used until")), 0, 0);
    TListsDBEdit *days = B.Edit("edRestrictionDays", "RestrictionOnUseDays", 50);
    // The builder creates its controls on the panel, so those meant for a notebook page are moved
    // to that page.
    days->setParent(restrictions);
    rl->addWidget(days, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("days before Harvest, or before this")), 0, 2);
    TListsDBCombo *stage = B.Combo("cbRestrictionStage", "RestrictionOnUseGrowthID");
    stage->setParent(restrictions);
    stage->setMinimumWidth(140);
    rl->addWidget(stage, 1, 0, 1, 2);
    rl->addWidget(new QLabel(QStringLiteral("growth stage")), 1, 2);
    auto *contaminants = new QWidget;
    contaminants->setObjectName(QStringLiteral("tsContaminants"));
    auto *cl = new QVBoxLayout(contaminants);
    TListsDBCheckBox *contaminant = B.Check("chkContaminant", QStringLiteral("Contaminant?"), "IsContaminant");
    contaminant->setParent(contaminants);
    cl->addWidget(contaminant);
    cl->addStretch();
    notebook->addTab(restrictions, QStringLiteral("Restrictions"));
    notebook->addTab(contaminants, QStringLiteral("Contaminants"));
    // Each setting governs its own tab. With both on, the restrictions come up first; with only
    // Orbanvale on, the contaminants tab is selected; with neither, the whole notebook is hidden
    // although its controls exist.
    notebook->setTabVisible(0, S.VitOnly);
    notebook->setTabVisible(1, S.Orbanvale);
    notebook->setCurrentIndex(S.VitOnly ? 0 : 1);
    notebook->setVisible(S.VitOnly || S.Orbanvale);
    notebook->setMaximumHeight(90);
    B.Full(notebook);
    // The stages are read only when their tab can be seen. If the query gives no result, the combo
    // simply stays without items.
    if (S.VitOnly) {
        // The growth stages by name.
        TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT GrowthID, Stage FROM GrowthStagesMaster ORDER BY Stage"));
        for (; q && q->Active() && !q->Eof(); q->Next())
            stage->AddValue(q->FieldByName(QStringLiteral("Stage"))->AsString(),
                            q->FieldByName(QStringLiteral("GrowthID"))->AsInteger());
        dbUtil::ClearSQL();
    }
    Variance(B, S.ConsumableInterfacing);
    B.Row(QStringLiteral("Last Updated"), {B.LastUpdated()});

    // The actives grid with its buttons.
    auto *actives = new QWidget(Panel);
    actives->setObjectName(QStringLiteral("paActives"));
    auto *al = new QHBoxLayout(actives);
    al->setContentsMargins(0, 0, 0, 0);
    auto *grid = new TDBGrid(actives);
    grid->setObjectName(QStringLiteral("grdActives"));
    grid->setMinimumHeight(110);
    al->addWidget(grid, 1);
    auto *buttons = new QVBoxLayout;
    QPushButton *add = Button(actives, QStringLiteral("Add"), "btnAddActive");
    // The Tag property tells the two buttons apart: 0 for adding, 1 for deleting.
    add->setProperty("Tag", 0);
    QPushButton *del = Button(actives, QStringLiteral("Delete"), "btnDeleteActive");
    del->setProperty("Tag", 1);
    QPushButton *view = Button(actives, QStringLiteral("View"), "btnViewActive");
    view->setVisible(S.ChemicalDatabase);
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addWidget(view);
    buttons->addStretch();
    al->addLayout(buttons);
    B.Full(actives);
}

} // namespace

// The pages share object names such as edCost and stLastUpdated, so code that looks up controls by
// name must search within the panel of its own page. A page without a case here gets an empty grid
// and no controls.
void BuildDetailPanel(int Page, QGroupBox *Panel, TDataSource *Source, const TPanelSettings &S)
{
    TPanelBuilder b(Panel, Source);
    const QString kg = S.Metric ? QStringLiteral("Kg") : QStringLiteral("Lb");
    switch (Page) {
    case ListsSetup::pgChemicals:
        ChemicalPanel(b, Panel, S);
        break;
    case ListsSetup::pgFertilisers: {
        b.Row(QStringLiteral("Short Name"), {b.Text("stShortName", "ShortName")});
        b.Row(QStringLiteral("Co&st"),
              {b.Money("edCost", "Cost"), b.Plain(QStringLiteral("per")), b.UnitOf("stPurchUnits", "PurchUnits")});
        b.Row(QStringLiteral("Application Units"), {b.UnitOf("stApplUnits", "ApplUnits")});
        b.Row(QStringLiteral("Default &Rate"), {b.Edit("edDefaultRate", "DefaultRate", 70)});
        // A plain check box without a data link, unlike its neighbours: nothing here loads or
        // stores its state, so that falls to the code that finds it by name.
        auto *liquid = new QCheckBox(QStringLiteral("Can be applied as liquid"), Panel);
        liquid->setObjectName(QStringLiteral("chkLiquid"));
        b.Row(QString(), {liquid});
        Variance(b, S.ConsumableInterfacing);
        b.Row(QStringLiteral("Last Updated"), {b.LastUpdated()});
        auto *nutrients = new QWidget(Panel);
        nutrients->setObjectName(QStringLiteral("paNutrients"));
        auto *nl = new QHBoxLayout(nutrients);
        nl->setContentsMargins(0, 0, 0, 0);
        auto *grid = new TDBGrid(nutrients);
        grid->setObjectName(QStringLiteral("grdNutrients"));
        grid->setMinimumHeight(110);
        nl->addWidget(grid, 1);
        auto *nb = new QVBoxLayout;
        nb->addWidget(Button(nutrients, QStringLiteral("Add/Remove Nutrient&s"), "btnPickNutrients"));
        nb->addStretch();
        nl->addLayout(nb);
        b.Full(nutrients);
        break;
    }
    case ListsSetup::pgSundries:
        b.Row(QStringLiteral("Co&st"),
              {b.Money("edCost", "Cost"), b.Plain(QStringLiteral("per")), b.UnitOf("stUnit", "SundUnitId")});
        Variance(b, S.ConsumableInterfacing);
        b.Row(QStringLiteral("Last Updated"), {b.LastUpdated()});
        break;
    case ListsSetup::pgVeterinary: {
        // Each redraw of this text runs a query for the activity's name through ActivityText.
        b.Row(QStringLiteral("Livestock Activity"), {b.Text("stActivity", "ActivityId", [](TDataSet *DataSet) {
                  return ActivityText(FieldValue(DataSet, "ActivityId"));
              })});
        b.Row(QStringLiteral("&Withholding Period"),
              {b.Edit("edWithHold", "WithHold", 60), b.Plain(QStringLiteral("days"))});
        b.Row(QStringLiteral("&E.Slaughter Interval"), {b.Edit("edESI", "ESI", 60), b.Plain(QStringLiteral("days"))});
        QWidget *ca = b.Row(QStringLiteral("C.A. C&ode"), {b.Edit("edCACode", "CACode", 120)}, "paCACode");
        b.RowLabel(ca)->setObjectName(QStringLiteral("lblCACode"));
        b.Row(QStringLiteral("Co&st"),
              {b.Money("edCost", "Cost"), b.Plain(QStringLiteral("per")), b.UnitOf("stPurchUnits", "PurchUnits")});
        b.Row(QStringLiteral("Application Units"), {b.UnitOf("stApplUnits", "ApplUnits")});
        b.Row(QStringLiteral("Default &Dose Rate"), {b.Edit("edDefaultRate", "DefaultRate", 70)});
        TListsDBCombo *pack = b.Combo("cbDefaultPack", "DefaultPackID");
        pack->NullValue = -1;
        pack->setMinimumWidth(140);
        b.Row(QStringLiteral("Default &Pack Size"), {pack});
        b.Row(QString(), {b.Check("chkHGP", QStringLiteral("&Hormone Growth Promotant?"), "HGP")});
        b.Row(QStringLiteral("Last Updated"), {b.LastUpdated()});
        break;
    }
    case ListsSetup::pgFeed: {
        QWidget *ca = b.Row(QStringLiteral("C.A. C&ode"), {b.Edit("edCACode", "CACode", 120)}, "paCACode");
        b.RowLabel(ca)->setObjectName(QStringLiteral("lblCACode"));
        b.Row(QStringLiteral("Co&st"),
              {b.Money("edCost", "Cost"), b.Plain(QStringLiteral("per")), b.UnitOf("stPurchUnits", "PurchUnits")});
        b.Row(QStringLiteral("Application Units"), {b.UnitOf("stApplUnits", "ApplUnits")});
        // The s after %1 is literal text, giving "&Kgs Per Day" or "&Lbs Per Day". Only the
        // caption follows the measurement system; the box shows the field's number without
        // conversion.
        b.Row(QStringLiteral("&%1s Per Day").arg(kg),
              {b.Edit("edFeedKgPerDay", "FeedKgPerDay", 70), b.Plain(QStringLiteral("(To maintain 1 L.U.)"))});
        b.Row(QStringLiteral("%1s &Per Second").arg(kg),
              {b.Edit("edKgsPerSec", "KgsPerSec", 70), b.Plain(QStringLiteral("(Flow rate for Trail Feeding)"))});
        b.Row(QStringLiteral("Last Updated"), {b.LastUpdated()});
        break;
    }
    default:
        break;
    }
}

void RefreshStaticTexts(QWidget *Panel)
{
    // findChildren searches all levels, so texts nested inside the row widgets are reached too.
    // Only the static texts are redrawn, which leaves typing still pending in an edit box
    // untouched.
    for (TListsDBText *t : Panel->findChildren<TListsDBText *>())
        t->DataChange();
}

} // namespace ListsSetupPanels
