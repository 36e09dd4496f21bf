/*
 * Edits the seed details of a sowing line, one row of the SeedRecsWork table, in a dialog with
 * three tabs. The form builds its controls in code and keeps them in FControls under the name of
 * their table field; that map drives loading, saving and the checks. LoadControls brings the row
 * into the controls, FieldExit checks or completes a field as the focus leaves it, and btOKClick
 * tests the required values, copies the controls back and posts the row. ShowSeedDetails and
 * ShowSeedDetailsForNewLine put the row into edit or insert state before they build the form, and
 * undo the changes unless the dialog ends with 1.
 */
#include "vek/lists/forms/CropSeedInfo.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/lists/forms/BeeHiveConfig.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace SysUtils;

namespace CropSeedInfo {

namespace {

// These patterns are both matched against the input and shown to the user in tool tips and notes,
// so a change here alters the check and its wording together.
const QString kVarietyPattern = QStringLiteral("AA99");
const QString kLotPattern = QStringLiteral("AA99AAA99A");
const QString kCyclePattern = QStringLiteral("999");
const QString kContractShort = QStringLiteral("A9999");
const QString kContractLong = QStringLiteral("A9999A");

QString Quoted(const QString &Pattern)
{
    return QLatin1Char('\'') + Pattern + QLatin1Char('\'');
}

// Gives 'A9999' or 'A9999A', quotes included, for the tool tip and the note alike.
QString ContractPatterns()
{
    return Quoted(kContractShort) + QStringLiteral(" or ") + Quoted(kContractLong);
}

// Fields whose text is converted with DateToStr and TryStrToDate. A date control missing from this
// list would be loaded and saved as plain text.
const QStringList kDateFields = {
    QStringLiteral("AnticHarvestDate"),   QStringLiteral("ConfirmationDate"),   QStringLiteral("LastUpdateDate"),
    QStringLiteral("TargetFemaleDay0R1"), QStringLiteral("TargetFemaleDay0R2"), QStringLiteral("TargetFemaleDay0R3"),
    QStringLiteral("ActualFemaleDay0R1"), QStringLiteral("ActualFemaleDay0R2"), QStringLiteral("ActualFemaleDay0R3")};

} // namespace

// Returns the message to show, or an empty string when there is nothing to object to. Empty text
// passes here, as OKNote deals with missing values, and so does a field without a pattern.
QString CodeNote(const QString &Field, const QString &Text)
{
    if (Text.isEmpty())
        return QString();
    QString pattern, first;
    if (Field == QLatin1String("VarietyCode")) {
        pattern = kVarietyPattern;
        first = QStringLiteral("Invalid Variety Code format.");
    } else if (Field == QLatin1String("RawSeedLotNo")) {
        pattern = kLotPattern;
        first = QStringLiteral("Invalid Raw Seed Lot Number format...");
    } else if (Field == QLatin1String("Cycle")) {
        pattern = kCyclePattern;
        first = QStringLiteral("Invalid Cycle format...");
    } else {
        return QString();
    }
    if (dbDirect::MatchesCodePattern(Text, pattern))
        return QString();
    return first + QStringLiteral("\n\nFormat should be %1").arg(Quoted(pattern));
}

// Like CodeNote, but blank text is an objection too and there are two accepted patterns. Refocus
// becomes true just for a wrong first letter: "D1234" sends the user back to the field, while a
// blank or otherwise badly formed number gives a note and lets the focus go.
QString ContractNote(const QString &Text, bool &Refocus)
{
    Refocus = false;
    if (Text.isEmpty())
        return QStringLiteral("Contract Number cannot be left blank.");
    // Upper-cased for this test alone, so "b1234" gets past it; the pattern match below receives
    // the text as typed.
    const QChar first = Text[0].toUpper();
    if (first != QLatin1Char('B') && first != QLatin1Char('C')) {
        Refocus = true;
        return QStringLiteral("First letter of Contact Number must be a \"B\" or \"C\"");
    }
    if (dbDirect::MatchesCodePattern(Text, kContractShort) || dbDirect::MatchesCodePattern(Text, kContractLong))
        return QString();
    return QStringLiteral("Invalid Contract Number format...\n\nFormat should be %1").arg(ContractPatterns());
}

// A Largest of 0 means no limit. Reaching the limit already counts as too large: with Largest 10,
// an area of 10 is refused and 9.9 is accepted. An area of 0 isn't reported here but by OKNote.
bool AreaTooLarge(double Area, double Largest)
{
    return Largest > 0 && Area > 0 && Area >= Largest;
}

// Returns the first objection to the values, or an empty string. A field missing from the map
// reads as empty and so counts as not filled in.
QString OKNote(const QMap<QString, QString> &Values)
{
    for (const char *field :
         {"LineNo", "Area", "VarietyCode", "WorkOrderNo", "ContactNo", "RawSeedLotNo", "Target", "Cycle"})
        if (Values.value(QLatin1String(field)).trimmed().isEmpty())
            return QStringLiteral("All fields have to be filled in except critical comments.");
    // Text that isn't a number converts to 0 and is caught here along with zero and negative
    // areas. The small margin avoids comparing a floating point value with exactly 0.
    if (Values.value(QStringLiteral("Area")).toDouble() <= 0.000001)
        return QStringLiteral("Area cannot be 0.");
    return QString();
}

} // namespace CropSeedInfo

using namespace CropSeedInfo;

// Work must stand on the row to edit and must outlive the form, which keeps the bare pointer.
// Largest limits the area of a new line, and 0 means no limit.
TfmCropSeedInfo::TfmCropSeedInfo(TovQuery *Work, TDateTime JobDate, bool EditingJob, bool NewLine, double Largest,
                                 QWidget *Parent)
    : T_KeyDlgForm(Parent), FWork(Work), FJobDate(JobDate), FEditingJob(EditingJob), FNewLine(NewLine),
      FLargest(Largest)
{
    setObjectName(QStringLiteral("fmCropSeedInfo"));
    setWindowTitle(QStringLiteral("Seed Details"));
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl1"));
    // Each page gets its grid layout here; AddEdit, AddCombo and AddCheck cast the page's layout
    // to QGridLayout without a test, so they need pages made this way.
    const auto page = [this](const QString &Caption) {
        auto *w = new QWidget;
        new QGridLayout(w);
        FPages->addTab(w, Caption);
        return w;
    };
    QWidget *setup = page(QStringLiteral("&Setup"));
    QWidget *contract = page(QStringLiteral("Contract Details"));
    QWidget *paddock = page(QStringLiteral("%1 Details")
                                .arg(Global::FarmPaddockTermsCapitalised().Paddock.isEmpty()
                                         ? QStringLiteral("Paddock")
                                         : Global::FarmPaddockTermsCapitalised().Paddock));

    AddEdit(setup, 0, QStringLiteral("VarietyCode"), QStringLiteral("Variety Code"))
        ->setToolTip(QStringLiteral("Format %1").arg(Quoted(kVarietyPattern)));
    AddEdit(setup, 1, QStringLiteral("RawSeedLotNo"), QStringLiteral("Raw Seed Lot Number"))
        ->setToolTip(QStringLiteral("Format %1").arg(Quoted(kLotPattern)));
    AddEdit(setup, 2, QStringLiteral("ContactNo"), QStringLiteral("Contract Number"))
        ->setToolTip(QStringLiteral("Format %1").arg(ContractPatterns()));
    AddEdit(setup, 3, QStringLiteral("WorkOrderNo"), QStringLiteral(" Work Order Number"));
    AddEdit(setup, 4, QStringLiteral("Cycle"), QStringLiteral("Cycle"))
        ->setToolTip(QStringLiteral("Format %1").arg(Quoted(kCyclePattern)));
    AddEdit(setup, 5, QStringLiteral("LineNo"), QStringLiteral("Line Number"));
    AddEdit(setup, 6, QStringLiteral("Target"), QStringLiteral("Target Total (Tonnes)"));
    AddEdit(setup, 7, QStringLiteral("AnticHarvestDate"), QStringLiteral("Anticipated (Act.) Harvest Date"));
    AddEdit(setup, 8, QStringLiteral("DaysToHarvest"), QStringLiteral("Days to Harvest"));
    AddCheck(setup, 9, QStringLiteral("ContractRequired"), QStringLiteral("Grower Contract Required?"));
    AddCheck(setup, 10, QStringLiteral("ContractReceived"), QStringLiteral("Growers Contract Received?"));
    AddCheck(setup, 11, QStringLiteral("BeeContractRequired"), QStringLiteral("Bee Contract Required?"));
    AddCheck(setup, 12, QStringLiteral("BeeContractReceived"), QStringLiteral("Bee Contract Received?"));

    AddEdit(contract, 0, QStringLiteral("ContractGrowerPayment"), QStringLiteral("Contract Grower Payment"));
    AddCombo(contract, 1, QStringLiteral("PaymentTypeID"), QStringLiteral("Contract Grower Payment Type"));
    // The position in the list is the value stored in the row: for PaymentBasis, Graded is 0 and
    // Raw is 1. Reordering the texts would change the meaning of saved rows; new ones belong at
    // the end. These lists have no blank entry.
    const auto choices = [this](const QString &Field, const QStringList &Texts) {
        for (int i = 0; i < Texts.size(); ++i)
            Combo(Field)->addItem(Texts[i], i);
    };
    AddCombo(contract, 2, QStringLiteral("PaymentBasis"), QStringLiteral("Payment Basis"));
    choices(QStringLiteral("PaymentBasis"), {QStringLiteral("Graded"), QStringLiteral("Raw")});
    AddCombo(contract, 3, QStringLiteral("FreightCosts"), QStringLiteral("Freight Costs"));
    choices(QStringLiteral("FreightCosts"), {QStringLiteral("Grower"), QStringLiteral("Company")});
    AddCombo(contract, 4, QStringLiteral("DeliveryLocation"), QStringLiteral("Delivery Location"));
    choices(QStringLiteral("DeliveryLocation"),
            {QStringLiteral("Farm"), QStringLiteral("Drier"), QStringLiteral("Orbanvale")});
    AddCombo(contract, 5, QStringLiteral("Pollinator"), QStringLiteral("Pollinator"));
    choices(QStringLiteral("Pollinator"), {QStringLiteral("Harvest"), QStringLiteral("Destroy")});
    AddEdit(contract, 6, QStringLiteral("Area"), QStringLiteral("Area (Ha)"));
    AddEdit(contract, 7, QStringLiteral("BasePayment"), QStringLiteral("Parent Base Payment"));
    AddCombo(contract, 8, QStringLiteral("BasePaymentTypeID"), QStringLiteral("Parent Base Payment Type"));
    AddCombo(contract, 9, QStringLiteral("PaymentTermsID"), QStringLiteral("Apiarist Payment Terms"));
    AddCombo(contract, 10, QStringLiteral("ApiaristID"), QStringLiteral("Apiarist"));
    AddEdit(contract, 11, QStringLiteral("ApiaristPayment"), QStringLiteral("Apiarist Payment"));
    AddEdit(contract, 12, QStringLiteral("NoHives"), QStringLiteral("Number of Hives"));
    AddEdit(contract, 13, QStringLiteral("PollinationPeriod"), QStringLiteral("Pollination Period (days)"));
    AddEdit(contract, 14, QStringLiteral("ConfirmationDate"), QStringLiteral("Confirmation Date"));
    AddCombo(contract, 15, QStringLiteral("HiveConfigID"), QStringLiteral("Hive Configuration"));

    AddEdit(paddock, 0, QStringLiteral("RatioFemale"), QStringLiteral("Ratio female"));
    AddEdit(paddock, 1, QStringLiteral("RatioMale"), QStringLiteral("male"));
    AddCheck(paddock, 2, QStringLiteral("Certified"), QStringLiteral("Certified?"));
    AddCheck(paddock, 3, QStringLiteral("Endosulfan"), QStringLiteral("Endosulfan"));
    AddCheck(paddock, 4, QStringLiteral("Isolation"), QStringLiteral("Isolation"));
    AddEdit(paddock, 5, QStringLiteral("LastUpdateDate"), QStringLiteral("Last Update"));
    AddEdit(paddock, 6, QStringLiteral("LastUpdateUser"), QStringLiteral("by"));
    AddEdit(paddock, 7, QStringLiteral("CriticalComments"), QStringLiteral("Critical Comments"));
    // Targets take rows 8 to 10 and actuals rows 11 to 13, below the comments in row 7: for r = 2
    // the rows are 9 and 12.
    for (int r = 1; r <= 3; ++r) {
        AddEdit(paddock, 7 + r, QStringLiteral("TargetFemaleDay0R%1").arg(r),
                QStringLiteral("Target (Female Day 0) : R%1").arg(r));
        AddEdit(paddock, 10 + r, QStringLiteral("ActualFemaleDay0R%1").arg(r),
                QStringLiteral("Actual (Female Day 0) : R%1").arg(r));
    }

    // The area is offered only for a new line, and locked while an existing job is edited.
    Edit(QStringLiteral("Area"))->setVisible(FNewLine);
    // The label carries a name so that it can be found and hidden together with its edit.
    if (auto *label = contract->findChild<QLabel *>(QStringLiteral("lblArea")))
        label->setVisible(FNewLine);
    // Read-only rather than disabled: CopyControls passes over disabled controls, but still writes
    // this one back.
    Edit(QStringLiteral("Area"))->setReadOnly(FEditingJob);
    // AddCombo sets this pointer while it builds the PaymentTypeID row, so the line must come
    // after that call.
    FNewPaymentType->setVisible(UserCaps::UserIsAdmin());

    FPages->setGeometry(6, 6, 520, 470);
    resize(532, 520);
    FormResize();
    // Drops whatever the OK button was connected to before. Otherwise an earlier connection could
    // close the dialog without the checks and the post in btOKClick.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    // The lists must be filled before LoadControls, which looks up a combo's entry by the ID
    // stored in the row; in an empty list no ID would be found.
    FillCombos();
    LoadControls();
    // Only the first line of a contract sets its target.
    Edit(QStringLiteral("Target"))
        ->setEnabled(FWork->FieldByName(QStringLiteral("LineNo"))->AsString() == QLatin1String("1"));
    FPages->setCurrentIndex(0);
}

TfmCropSeedInfo::~TfmCropSeedInfo() = default;

// Null when the field has no control or one of another type; FieldExit relies on that. Combo and
// Check work the same way.
QLineEdit *TfmCropSeedInfo::Edit(const QString &Field) const
{
    return qobject_cast<QLineEdit *>(FControls.value(Field));
}

QComboBox *TfmCropSeedInfo::Combo(const QString &Field) const
{
    return qobject_cast<QComboBox *>(FControls.value(Field));
}

QCheckBox *TfmCropSeedInfo::Check(const QString &Field) const
{
    return qobject_cast<QCheckBox *>(FControls.value(Field));
}

// Adds a labelled edit and registers it. Field must be the exact column name, because LoadControls
// and CopyControls look the column up by this key.
QLineEdit *TfmCropSeedInfo::AddEdit(QWidget *Page, int Row, const QString &Field, const QString &Caption)
{
    auto *grid = static_cast<QGridLayout *>(Page->layout());
    auto *label = new QLabel(Caption);
    label->setObjectName(QStringLiteral("lbl") + Field);
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("ed") + Field);
    grid->addWidget(label, Row, 0);
    grid->addWidget(edit, Row, 1);
    // The filter reports the loss of focus to eventFilter, which is how FieldExit comes to run.
    // Combos and check boxes don't get it.
    edit->installEventFilter(this);
    FControls.insert(Field, edit);
    return edit;
}

// The combo starts empty; the constructor adds fixed choices right after the call, and FillCombos
// fills the lists that come from tables.
QComboBox *TfmCropSeedInfo::AddCombo(QWidget *Page, int Row, const QString &Field, const QString &Caption)
{
    auto *grid = static_cast<QGridLayout *>(Page->layout());
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("cb") + Field);
    grid->addWidget(new QLabel(Caption), Row, 0);
    grid->addWidget(combo, Row, 1);
    FControls.insert(Field, combo);
    // The lists of other screens have a "New ..." button beside them.
    static const QStringList withNew = {QStringLiteral("PaymentTypeID"), QStringLiteral("BasePaymentTypeID"),
                                        QStringLiteral("PaymentTermsID"), QStringLiteral("ApiaristID"),
                                        QStringLiteral("HiveConfigID")};
    if (withNew.contains(Field)) {
        auto *button = new QPushButton(QStringLiteral("New ..."));
        button->setObjectName(QStringLiteral("btNew") + Field);
        grid->addWidget(button, Row, 2);
        // Field is captured by value, as the click comes long after this call has returned.
        connect(button, &QPushButton::clicked, this, [this, Field] { NewListItem(Field); });
        if (Field == QLatin1String("PaymentTypeID"))
            FNewPaymentType = button;
    }
    return combo;
}

// The caption belongs to the check box itself, so column 0 of the row stays empty.
QCheckBox *TfmCropSeedInfo::AddCheck(QWidget *Page, int Row, const QString &Field, const QString &Caption)
{
    auto *grid = static_cast<QGridLayout *>(Page->layout());
    auto *check = new QCheckBox(Caption);
    check->setObjectName(QStringLiteral("cbx") + Field);
    grid->addWidget(check, Row, 1);
    FControls.insert(Field, check);
    return check;
}

// The query must select the ID first and the text second, as in "SELECT LabrID, LabrName". The
// rows are gathered before the combo is touched, so a query that throws leaves the old list in
// place.
void TfmCropSeedInfo::RefillCombo(const QString &Field, const QString &SQL)
{
    QList<dbDirect::TListItem> items;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(1)->AsString(), q->Field(0)->AsInteger()});
    RefillCombo(Field, items);
}

// Clearing loses the selection, so a caller that wants to keep it has to remember it, as
// NewListItem does.
void TfmCropSeedInfo::RefillCombo(const QString &Field, const QList<dbDirect::TListItem> &Items)
{
    QComboBox *combo = Combo(Field);
    combo->clear();
    // The blank entry has null data, which CopyControls stores as a null field. LoadControls also
    // tells by it whether a list can show "nothing chosen".
    combo->addItem(QString(), QVariant());
    for (const dbDirect::TListItem &item : Items)
        combo->addItem(item.Text, item.ID);
}

// Base picks the list: PaymentTypeID uses the payment types, while BasePaymentTypeID and
// PaymentTermsID share the base payment types.
void TfmCropSeedInfo::RefillPaymentCombo(const QString &Field, bool Base)
{
    QList<dbDirect::TListItem> items;
    if (Base)
        dbDirect::FillBasePaymentTypes(items);
    else
        dbDirect::FillPaymentTypes(items);
    RefillCombo(Field, items);
}

namespace {

// Non-staff entries of LabrList, by name. The statement already has a WHERE, so the extra
// condition joins with AND; in HivesSQL it has to bring its own WHERE.
QString ApiaristsSQL(bool CurrentOnly)
{
    return QStringLiteral("SELECT LabrID, LabrName FROM LabrList WHERE Staff = 0") +
           (CurrentOnly ? QStringLiteral(" AND IsCurrent <> 0") : QString()) + QStringLiteral(" ORDER BY LabrName");
}

QString HivesSQL(bool CurrentOnly)
{
    return QStringLiteral("SELECT HiveConfigID, HiveConfig FROM BeeHiveConfig") +
           (CurrentOnly ? QStringLiteral(" WHERE IsCurrent <> 0") : QString()) + QStringLiteral(" ORDER BY HiveConfig");
}

} // namespace

void TfmCropSeedInfo::FillCombos()
{
    RefillPaymentCombo(QStringLiteral("PaymentTypeID"), false);
    RefillPaymentCombo(QStringLiteral("BasePaymentTypeID"), true);
    RefillPaymentCombo(QStringLiteral("PaymentTermsID"), true);
    // An existing job keeps what it named, also items no longer current.
    RefillCombo(QStringLiteral("ApiaristID"), ApiaristsSQL(!FEditingJob));
    RefillCombo(QStringLiteral("HiveConfigID"), HivesSQL(!FEditingJob));
}

// Opens the screen that maintains the list, refills the combo when that call returns and selects
// the former entry again. An entry the user has just added is offered but not selected.
void TfmCropSeedInfo::NewListItem(const QString &Field)
{
    QComboBox *combo = Combo(Field);
    // Must be read before the refill, which clears the combo. The ID is kept rather than the
    // position, since added or renamed entries shift the order.
    const QVariant remembered = combo->currentData();
    if (Field == QLatin1String("PaymentTypeID")) {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Payment Types"), ScafoldCommands::Screen<"ShowWorkLists">(),
                                       {5, 3}, QStringLiteral("TfmCropSeedInfo.NewListItem()"));
        RefillPaymentCombo(Field, false);
    } else if (Field == QLatin1String("BasePaymentTypeID") || Field == QLatin1String("PaymentTermsID")) {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Payment Terms"), ScafoldCommands::Screen<"ShowWorkLists">(),
                                       {6, 3}, QStringLiteral("TfmCropSeedInfo.NewListItem()"));
        RefillPaymentCombo(Field, true);
    } else if (Field == QLatin1String("ApiaristID")) {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Contacts"), ScafoldCommands::Screen<"ShowContacts">(), {0, 0},
                                       QStringLiteral("TfmCropSeedInfo.NewListItem()"));
        // This refill lists current apiarists even while an existing job is edited, unlike
        // FillCombos; a former choice that is no longer current then falls back to the blank
        // entry. The hive list below does the same.
        RefillCombo(Field, ApiaristsSQL(true));
    } else if (Field == QLatin1String("HiveConfigID")) {
        BeeHiveConfig::ShowBeeHiveConfig();
        RefillCombo(Field, HivesSQL(true));
    }
    // A value no longer offered is emptied.
    const int at = remembered.isNull() ? 0 : combo->findData(remembered);
    // findData gives -1 for an ID that has gone, and index 0 is the blank entry.
    combo->setCurrentIndex(at < 0 ? 0 : at);
}

// Fills the controls from the current row, choosing the conversion by the type of widget.
void TfmCropSeedInfo::LoadControls()
{
    for (auto it = FControls.cbegin(); it != FControls.cend(); ++it) {
        // A control whose column is missing from the query is left as it was built.
        TField *f = FWork->FindField(it.key());
        if (!f)
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            if (f->IsNull())
                edit->clear();
            else if (kDateFields.contains(it.key()))
                edit->setText(DateToStr(f->AsDateTime()));
            else
                edit->setText(f->AsString());
        } else if (auto *check = qobject_cast<QCheckBox *>(it.value())) {
            check->setChecked(f->AsBoolean());
        } else if (auto *combo = qobject_cast<QComboBox *>(it.value())) {
            // An ID that isn't in the list is treated like a null one.
            const int at = f->IsNull() ? -1 : combo->findData(f->AsInteger());
            // Lists refilled from tables have a blank entry at 0, so a null apiarist selects that.
            // The fixed lists start with a real choice whose data is 0, so a null DeliveryLocation
            // gets -1, no selection, instead of appearing as "Farm".
            combo->setCurrentIndex(at < 0 ? (combo->itemData(0).isNull() ? 0 : -1) : at);
        }
    }
}

// The reverse of LoadControls: writes the controls into the row without posting it, which is left
// to btOKClick.
void TfmCropSeedInfo::CopyControls()
{
    // Field values can be set just in edit or insert state; a row already in one of them, such as
    // a freshly appended one, must not be put into edit again.
    if (FWork->State() != dsEdit && FWork->State() != dsInsert)
        FWork->Edit();
    for (auto it = FControls.cbegin(); it != FControls.cend(); ++it) {
        TField *f = FWork->FindField(it.key());
        // A disabled control is passed over, so the Target of a later line keeps the row's value.
        // Hidden controls are still enabled and are written back.
        if (!f || !it.value()->isEnabled())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            const QString text = edit->text().trimmed();
            // Empty text is stored as null, not as an empty string. A date that TryStrToDate can't
            // read also becomes null.
            TDateTime date = 0;
            if (text.isEmpty())
                f->Clear();
            else if (kDateFields.contains(it.key()))
                TryStrToDate(text, date) ? f->SetAsDateTime(date) : f->Clear();
            else
                f->SetAsString(text);
        } else if (auto *check = qobject_cast<QCheckBox *>(it.value())) {
            f->SetAsBoolean(check->isChecked());
        } else if (auto *combo = qobject_cast<QComboBox *>(it.value())) {
            // Null both for the blank entry and when nothing is selected, so either way the field
            // is cleared.
            const QVariant v = combo->currentData();
            v.isNull() ? f->Clear() : f->SetAsInteger(v.toInt());
        }
    }
}

// Collects the texts for OKNote. Combos and check boxes are left out, as OKNote asks for none of
// them. Area and Target come from the row when the user can't enter them, so the check judges the
// stored value and not the control.
QMap<QString, QString> TfmCropSeedInfo::Values() const
{
    QMap<QString, QString> values;
    for (auto it = FControls.cbegin(); it != FControls.cend(); ++it)
        if (auto *edit = qobject_cast<QLineEdit *>(it.value()))
            values.insert(it.key(), edit->text());
    // The area of a sowing line that does not show it is the row's.
    if (!FNewLine)
        values.insert(QStringLiteral("Area"), FWork->FieldByName(QStringLiteral("Area"))->AsString());
    // The target of a later line is the row's.
    if (!Edit(QStringLiteral("Target"))->isEnabled())
        values.insert(QStringLiteral("Target"), FWork->FieldByName(QStringLiteral("Target"))->AsString());
    return values;
}

void TfmCropSeedInfo::Note(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

// Turns the loss of focus of an edit into a FieldExit call with its field name. The event is
// passed on afterwards, so the edit still handles its own focus change.
bool TfmCropSeedInfo::eventFilter(QObject *Watched, QEvent *Event)
{
    // Qt sends this event also when another window becomes active, so FieldExit may run several
    // times for the same unchanged text.
    if (Event->type() == QEvent::FocusOut)
        for (auto it = FControls.cbegin(); it != FControls.cend(); ++it)
            if (it.value() == Watched) {
                FieldExit(it.key());
                break;
            }
    return T_KeyDlgForm::eventFilter(Watched, Event);
}

// Reacts to the user leaving a field: shows a note for a doubtful value, or works out a dependent
// field. It changes controls, never the row.
void TfmCropSeedInfo::FieldExit(const QString &Field)
{
    const QString text = Edit(Field) ? Edit(Field)->text().trimmed() : QString();
    if (Field == QLatin1String("VarietyCode") || Field == QLatin1String("RawSeedLotNo") ||
        Field == QLatin1String("Cycle")) {
        // The note just informs; the text stays and the focus moves on.
        const QString note = CodeNote(Field, text);
        if (!note.isEmpty())
            Note(note);
    } else if (Field == QLatin1String("ContactNo")) {
        bool refocus = false;
        const QString note = ContractNote(text, refocus);
        if (!note.isEmpty())
            Note(note);
        if (refocus)
            Global::TrySetFocus(Edit(Field));
    } else if (Field == QLatin1String("AnticHarvestDate") || Field == QLatin1String("ConfirmationDate")) {
        TDateTime harvest = 0;
        // The harvest date counts whichever of the two date fields was left. DateOf cuts the time
        // off the job date: from 1 March 14:00 to 11 March would be 9.4 days and round to 9, while
        // from midnight it is 10. An unreadable date leaves the days alone.
        if (TryStrToDate(Edit(QStringLiteral("AnticHarvestDate"))->text().trimmed(), harvest))
            Edit(QStringLiteral("DaysToHarvest"))->setText(QString::number(qRound(harvest - DateOf(FJobDate))));
    } else if (Field == QLatin1String("DaysToHarvest")) {
        bool ok = false;
        // The way back: 10 days from a job on 1 March sets 11 March. Text that isn't a whole
        // number leaves the date alone. Setting text from code causes no loss of focus, so the two
        // fields don't trigger each other.
        const int days = text.toInt(&ok);
        if (ok)
            Edit(QStringLiteral("AnticHarvestDate"))->setText(DateToStr(DateOf(FJobDate) + days));
    } else if (Field == QLatin1String("Area") || Field == QLatin1String("NoHives") ||
               Field == QLatin1String("PollinationPeriod")) {
        const QString area = Edit(QStringLiteral("Area"))->text().trimmed();
        // Checked again on leaving NoHives or PollinationPeriod, so a user who moved past a too
        // large area is sent back to it. FLargest is the limit the caller passed in.
        if (FNewLine && !area.isEmpty() && AreaTooLarge(area.toDouble(), FLargest)) {
            Note(QStringLiteral("Area size cannot be greater or equal to ") + QString::number(FLargest));
            Global::TrySetFocus(Edit(QStringLiteral("Area")));
        }
    }
}

// Closes the dialog with 1 after the row has been posted; with an objection it stays open and the
// row is untouched.
void TfmCropSeedInfo::btOKClick()
{
    try {
        const QString note = OKNote(Values());
        if (!note.isEmpty()) {
            Note(note);
            return;
        }
        // Copies before the client's name and number are set, as this call also makes sure that
        // the row is in edit or insert state.
        CopyControls();
        QString childName, customer;
        Global::ReadCurrentClientInfo(1, childName);
        Global::ReadCurrentClientInfo(13, customer);
        FWork->FieldByName(QStringLiteral("ChildName"))->SetAsString(childName);
        FWork->FieldByName(QStringLiteral("CustomerNum"))->SetAsString(customer);
        // Must succeed before done(1): the callers take 1 to mean that the row is stored and don't
        // cancel it.
        FWork->Post();
        done(1);
    } catch (...) {
        // An exception must not leave a slot and run into Qt's event loop. After the message the
        // dialog is still open, since done(1) wasn't reached.
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".btOKClick()"));
    }
}

namespace CropSeedInfo {

namespace {

// Selects without a condition, so both callers work on the first row of the table.
std::unique_ptr<TovQuery> OpenWork()
{
    return dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM SeedRecsWork"), dbUtil::ooLive | dbUtil::ooReRaise);
}

} // namespace

// Edits the first work row, or a new one filled with defaults when the table is empty. The
// changes, including an appended row, are dropped unless the user accepts.
void ShowSeedDetails(int CropID, int VarietyID)
{
    Global::BeginBusyCursor();
    TWizardData &wizard = WizardData();
    // The area list may be missing or empty; the new row then gets paddock -1 and area 0.
    TAreaInfo *first = wizard.AreaList && wizard.AreaList->Count() > 0 ? wizard.AreaList->Items(0) : nullptr;
    const int pdk = first ? first->PdkID : -1;
    // Declared before the form, so it is destroyed after it; the form holds a bare pointer to the
    // query.
    std::unique_ptr<TovQuery> work;
    std::unique_ptr<TfmCropSeedInfo> form;
    try {
        work = OpenWork();
        if (work->IsEmpty()) {
            // The row stays in insert state, unposted, until btOKClick posts it. The defaults must
            // be set before the form is built, because its constructor loads them into the
            // controls.
            work->Append();
            work->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(0);
            work->FieldByName(QStringLiteral("Area"))->SetAsFloat(first ? first->WorkedArea : 0);
            work->FieldByName(QStringLiteral("LineNo"))
                ->SetAsInteger(dbDirect::GetNextSeedLineNo(pdk, wizard.Year, CropID, VarietyID).toInt());
            work->FieldByName(QStringLiteral("CropId"))->SetAsInteger(CropID);
            work->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(VarietyID);
            work->FieldByName(QStringLiteral("Certified"))->SetAsBoolean(false);
            work->FieldByName(QStringLiteral("LastUpdateDate"))->SetAsDateTime(Date());
            work->FieldByName(QStringLiteral("ContractRequired"))->SetAsBoolean(true);
            for (const char *f : {"ContractReceived", "Isolation", "Endosulfan"})
                work->FieldByName(QLatin1String(f))->SetAsBoolean(false);
            work->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(pdk);
        } else {
            work->First();
            work->Edit();
        }
        // Not a new line, so the area is hidden and the limit of 0 is never applied.
        form = std::make_unique<TfmCropSeedInfo>(work.get(), wizard.TheDate, wizard.EditMode, false, 0);
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    // Reset before the modal dialog, or the busy cursor would stay on while the user types. The
    // catch above does the same for a failure.
    Global::ResetBusyCursor();
    if (KeyForms::ShowModal(form.get()) != 1)
        Global::CancelIfEditing(work.get());
}

// Needs a work row that already exists; without one it returns false and shows nothing. Area goes
// in as the limit and comes out as the accepted area: passing 50 allows 49.5 but not 50. On false
// it is unchanged.
bool ShowSeedDetailsForNewLine(int PdkID, int CropID, double &Area)
{
    Q_UNUSED(PdkID);
    Q_UNUSED(CropID);
    std::unique_ptr<TovQuery> work = OpenWork();
    if (work->IsEmpty())
        return false;
    work->First();
    work->Edit();
    const double largest = Area;
    bool ok = false;
    {
        // The form lives in its own block, so it is gone before the row it points to is cancelled
        // or deleted.
        TfmCropSeedInfo form(work.get(), WizardData().TheDate, false, true, largest);
        Global::TrySetFocus(form.Edit(QStringLiteral("Area")));
        ok = KeyForms::ShowModal(&form) == 1;
    }
    if (!ok) {
        // Cancel drops the new line.
        Global::CancelIfEditing(work.get());
        // Deletes the row that First moved to, after its pending edit has been cancelled.
        work->Delete();
        return false;
    }
    // Read from the posted row, not from the control, which no longer exists.
    Area = work->FieldByName(QStringLiteral("Area"))->AsFloat();
    return true;
}

} // namespace CropSeedInfo
