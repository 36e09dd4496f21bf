/*
 * Builds one dialog for adding or editing a machine, a manual task or a person, driven by a list
 * of field specs rather than by three separate forms. ShowWorkRecordDialog puts the caller's
 * dataset into insert or edit state, then shows a TWorkRecordForm, which makes one input per spec
 * and fills it from the row. On OK the form checks the input, writes it back into the same row and
 * closes. The row is then posted by ShowWorkRecordDialog, except that an edited machine is first
 * handed to PostMachineAndMoveRecords inside the form. The dataset must stay open on the same row
 * throughout, since form and caller share it.
 */
#include "vek/machinery/forms/WorkListForms.h"

#include "vek/base/InputRules.h"
#include "vek/machinery/WorkListRecords.h"
#include "vek/machinery/forms/MachineryOperationsForms.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/machinery/forms/MachineryTypesForms.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/db/Settings.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace WorkListForms {

using namespace WorkListRecords;

namespace {

// A row label whose mnemonic reaches the row's box (the form's own labels get no buddy when the row is a layout).
QLabel *BuddyLabel(const QString &Text, QWidget *Buddy, QWidget *Parent)
{
    // The buddy must be set by hand here: QFormLayout links a label to its field only when the
    // field is a widget, and the operation and type rows are layouts holding a box and a button.
    auto *Label = new QLabel(Text, Parent);
    Label->setBuddy(Buddy);
    return Label;
}

// The kind picks the input in the constructor and the way its value is stored in OKClick. A new
// kind needs a case in both switches, since the constructor goes on to use the widget its switch
// made.
enum TFieldKind { fkName, fkMoney, fkFloat, fkLetter, fkBool, fkOperation, fkText, fkType };

// Field is the dataset's field name and also serves as the input's object name and as the key for
// Widget(). It is kept as a bare pointer, so it must point to text that outlives the form, as
// string literals do. Label becomes the check box's own text for fkBool and stays empty for
// fkLetter.
struct TFieldSpec {
    const char *Field;
    QString Label;
    TFieldKind Kind;
};

// The cost types a rate box offers: a machine's cost and fuel never O; labour and contract O only in the
// horticulture edition; a manual task never M.
QString CostLettersOf(TWorkKind Kind, const char *Field)
{
    const bool horticulture = Version::Flags().Horticulture;
    const QString field = QLatin1String(Field);
    if (field == QLatin1String("ChargeOutRateType"))
        return QStringLiteral("AT");
    // The prefix test covers LabourCostType and ContractCostType, while WorkCostType and
    // FuelCostType fall outside it. In the horticulture edition a machine's labour box thus offers
    // ATHVMIO and its fuel box ATHVMI, and a manual task's labour box offers ATHVIO.
    const bool labourOrContract = field.startsWith(QLatin1String("Labour")) || field.startsWith(QLatin1String("Contract"));
    QString letters = Kind == wkManualTask ? QStringLiteral("ATHVI") : QStringLiteral("ATHVMI");
    if (labourOrContract && horticulture)
        letters += QLatin1Char('O');
    return letters;
}

QString CostCaption(TWorkKind Kind, QChar Letter)
{
    switch (Letter.toLatin1()) {
    case 'A':
        return Global::TextToMeasurementSystem(QStringLiteral("per Hectare"));
    case 'T':
        return QStringLiteral("per Hour");
    case 'H':
        return QStringLiteral("per Harvest Unit");
    case 'V':
        return Kind == wkManualTask ? QStringLiteral("per Spray Volume")
                                    : Global::TextToMeasurementSystem(QStringLiteral("per Applied Litre"));
    case 'M':
        return Global::TextToMeasurementSystem(QStringLiteral("per Applied Tonne"));
    default:
        return dBLists::GetCostTypeCaption(QString(Letter));
    }
}

// The account code is offered only while the user's setting shows it.
bool ShowCACode()
{
    return ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
}

// The order of the vector is the order of the rows on screen. The name spec must stay first,
// because NameEdit() takes the first widget without looking at its field.
std::vector<TFieldSpec> MachineFields()
{
    const QString perHour = QStringLiteral("&Default ") + Global::GetAreaUnitShortName() + QStringLiteral("/Hour");
    std::vector<TFieldSpec> specs{{"Method", QStringLiteral("Machinery &Name"), fkName}};
    // The type and registration belong to machinery maintenance and scheduling.
    if (ProgramOptions::Flags().MachMaintenaceAndScheduling) {
        specs.push_back({"MachineryTypeID", QStringLiteral("T&ype"), fkType});
        specs.push_back({"SprayerID", QStringLiteral("Registration") + QStringLiteral("/ID No."), fkText});
    }
    // Each amount is followed directly by its cost type with an empty label, so the type box
    // appears under the amount it qualifies.
    specs.insert(specs.end(), {{"MachOpID", QStringLiteral("O&peration"), fkOperation},
                               {"WorkCost", QStringLiteral("&Machine Cost"), fkMoney},
                               {"WorkCostType", QString(), fkLetter},
                               {"Labour", QStringLiteral("&Labour Cost"), fkMoney},
                               {"LabourCostType", QString(), fkLetter},
                               {"Fuel", QStringLiteral("&Fuel Cost"), fkMoney},
                               {"FuelCostType", QString(), fkLetter},
                               {"Contract", QStringLiteral("Con&tract"), fkMoney},
                               {"ContractCostType", QString(), fkLetter}});
    if (CompanySettings::IsPemberlo())
        specs.insert(specs.end(), {{"ChargeOutRate", QStringLiteral("Cha&rge Out"), fkMoney},
                                   {"ChargeOutRateType", QString(), fkLetter}});
    specs.push_back({"DefaultHaHr", perHour, fkFloat});
    if (ShowCACode())
        specs.push_back({"CACode", QStringLiteral("C.A. Cod&e"), fkText});
    if (CompanySettings::IsWendmoor())
        specs.insert(specs.end(),
                     {{"DeliveryVehicleTareWeight",
                       QStringLiteral("Delivery Vehicle Tare Weight") + QStringLiteral(" (") +
                           Global::GetMassUnitShortName() + QStringLiteral(")"),
                       fkFloat},
                      {"IsDeliveryVehicle", QStringLiteral("Is this Item a Local Business Unit Harvest Delivery Vehicle?"),
                       fkBool}});
    // These rows are added apart from the charge-out rows above, although the condition is the
    // same, so that they come after the default rate and the account code.
    if (CompanySettings::IsPemberlo())
        specs.insert(specs.end(), {{"DepreciationCost", QStringLiteral("Depreciation Cost"), fkMoney},
                                   {"Metered", QStringLiteral("Metered"), fkBool},
                                   {"ConsumesFuel", QStringLiteral("Consumes Fuel"), fkBool},
                                   {"FuelIsDiesel", QStringLiteral("Fuel Is Diesel"), fkBool},
                                   {"DepreciationByHour", QStringLiteral("Depreciation By Hour"), fkBool}});
    specs.push_back({"IsCurrent", QStringLiteral("Include In Current Pick Lists?"), fkBool});
    return specs;
}

// A person has no cost type or operation rows, so SetTypes finds nothing to set on that form. A
// manual task has no machine cost or fuel row.
std::vector<TFieldSpec> FieldsOf(TWorkKind Kind)
{
    const QString perHour = QStringLiteral("&Default ") + Global::GetAreaUnitShortName() + QStringLiteral("/Hour");
    const QString current = QStringLiteral("Include In Current Pick Lists?");
    switch (Kind) {
    case wkMachine:
        return MachineFields();
    case wkManualTask: {
        std::vector<TFieldSpec> specs{{"Method", QStringLiteral("&Manual Task"), fkName},
                                      {"MachOpID", QStringLiteral("Task Categor&y"), fkOperation},
                                      {"Labour", QStringLiteral("&Labour Cost"), fkMoney},
                                      {"LabourCostType", QString(), fkLetter},
                                      {"Contract", QStringLiteral("Contrac&t"), fkMoney},
                                      {"ContractCostType", QString(), fkLetter},
                                      {"DefaultHaHr", perHour, fkFloat}};
        if (ShowCACode())
            specs.push_back({"CACode", QStringLiteral("C.A. Cod&e"), fkText});
        specs.push_back({"IsCurrent", current, fkBool});
        return specs;
    }
    case wkStaff:
    default:
        return {{"LabrName", QStringLiteral("&Name"), fkName},
                {"HourlyRate", QStringLiteral("Hourly &Rate"), fkMoney},
                {"Staff", QStringLiteral("&Staff"), fkBool},
                {"IsCurrent", current, fkBool},
                {"ChemicalUseCertified", QStringLiteral("Certified to &Use Chemicals"), fkBool}};
    }
}

// Adding changes the wording for a person only; machines and manual tasks show the same title
// either way.
QString Caption(TWorkKind Kind, bool Adding)
{
    switch (Kind) {
    case wkMachine:
        return QStringLiteral("Operations");
    case wkManualTask:
        return QStringLiteral("Manual Tasks");
    default:
        return (Adding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(KindWord(wkStaff));
    }
}

// The caption of the dialog's notes.
QString NoteCaption(TWorkKind Kind, bool Adding)
{
    return Kind == wkStaff ? QStringLiteral("Staff and Contractor Maintenance") : Caption(Kind, Adding);
}

// The form edits the row it is given and does not own it. The row must already be in insert or
// edit state, and its fields are written only in OKClick, so leaving the dialog any other way
// keeps the entered values out of the row. FSpecs and FWidgets run in parallel: index i in one
// belongs to index i in the other.
class TWorkRecordForm : public T_KeyDlgForm {
public:
    TWorkRecordForm(TWorkKind Kind, TDataSet *Row, bool Adding)
        : FKind(Kind), FRow(Row), FAdding(Adding), FSpecs(FieldsOf(Kind))
    {
        setObjectName(QStringLiteral("WorkRecordForm"));
        setWindowTitle(Caption(Kind, Adding));
        // The name is taken before anything can change it. OKClick compares against it to detect a
        // rename and puts it back when a refusal asks for that.
        FStartName = Adding ? QString() : FRow->FieldByName(NameField())->AsString();
        auto *body = new QWidget(this);
        auto *form = new QFormLayout(body);
        for (const TFieldSpec &spec : FSpecs) {
            // FindField gives null for a field the dataset lacks, where FieldByName would raise an
            // error. The input is still shown in that case, without a value, and OKClick skips it
            // when storing.
            TField *field = FRow->FindField(QLatin1String(spec.Field));
            QWidget *w = nullptr;
            switch (spec.Kind) {
            case fkName:
            case fkMoney:
            case fkFloat:
            case fkText: {
                auto *edit = new QLineEdit(body);
                if (spec.Kind == fkText)
                    edit->setMaxLength(field && field->Size() > 0 ? field->Size() : 20);
                if (spec.Kind == fkName) {
                    edit->setMaxLength(Kind == wkStaff ? 25 : 50);
                    // The picture only raises the words' first letters: it refuses nothing, any script included.
                    edit->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), edit, true));
                }
                // A null field leaves the box blank instead of showing 0.
                if (field && !field->IsNull())
                    edit->setText(spec.Kind == fkName || spec.Kind == fkText ? field->AsString()
                                                                             : SysUtils::FloatToStr(field->AsFloat()));
                if (spec.Kind == fkMoney || spec.Kind == fkFloat) {
                    // The number boxes are also collected in FNumberBoxes so that OKClick can
                    // check them together before storing anything.
                    NumberBoxes::Rule(edit, spec.Kind == fkMoney ? InputRules::Price() : InputRules::Rate());
                    FNumberBoxes << edit;
                }
                w = edit;
                break;
            }
            case fkLetter: {
                auto *combo = new QComboBox(body);
                for (const QChar c : CostLettersOf(Kind, spec.Field))
                    combo->addItem(CostCaption(Kind, c), QString(c));
                // Only the first character counts, in upper case. A stored letter that this box
                // does not offer selects nothing: a manual task holding M shows a blank labour
                // type, and on OK SetTypes(true) turns it into A.
                const QString letter = field ? field->AsString().left(1).toUpper() : QString();
                combo->setCurrentIndex(letter.isEmpty() ? -1 : combo->findData(letter));
                w = combo;
                break;
            }
            case fkBool: {
                auto *box = new QCheckBox(spec.Label, body);
                // The touched mark below hangs on clicked, which Qt emits for the user's own
                // action and not for setChecked. Filling the box here, or ticking IsCurrent
                // further down, therefore does not count as a touch.
                box->setChecked(field && field->AsBoolean());
                // A new person's staff and certification boxes count only once touched.
                connect(box, &QCheckBox::clicked, this, [this, name = QLatin1String(spec.Field)] { FTouched << name; });
                w = box;
                break;
            }
            case fkType: {
                auto *combo = new TwwDBComboBox(body);
                dBLists::FillMachineryTypes(combo);
                if (field && !field->IsNull())
                    combo->SetValue(field->AsString());
                else
                    combo->setCurrentIndex(-1);
                w = combo;
                break;
            }
            case fkOperation: {
                auto *combo = new QComboBox(body);
                FillOperations(combo);
                // The list must be filled before the id can be looked up in it. Selecting the item
                // in code does not emit activated, so opening the dialog leaves the default cost
                // types alone.
                const int index = field ? Global::FindID(combo, field->AsInteger()) : -1;
                combo->setCurrentIndex(index);
                // A new row's defaults are filled once, when its operation is first chosen.
                connect(combo, &QComboBox::activated, this, [this] { FillDefaults(); });
                w = combo;
                break;
            }
            }
            w->setObjectName(QLatin1String(spec.Field));
            // Exactly one widget is pushed for each spec, in the same order. Skipping one would
            // make Widget() and OKClick pair fields with the wrong inputs.
            FWidgets.push_back(w);
            if (spec.Kind == fkLetter || spec.Kind == fkBool) {
                form->addRow(QString(), w);
            } else if (spec.Kind == fkOperation) {
                // The operation (category) box with its "New" button.
                auto *row = new QHBoxLayout;
                row->addWidget(w, 1);
                auto *add = new QPushButton(QStringLiteral("New"), body);
                add->setObjectName(QStringLiteral("btnNewOperation"));
                // Only the button's caption and width change here. What a click does is decided in
                // NewOperation, which tests the company setting alone.
                if (CompanySettings::IsPemberlo() && Kind == wkMachine && !Adding) {
                    add->setText(QStringLiteral("Maintain..."));
                    add->setFixedWidth(60);
                }
                connect(add, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { NewOperation(); }); });
                row->addWidget(add);
                form->addRow(BuddyLabel(spec.Label, w, body), row);
            } else if (spec.Kind == fkType) {
                auto *row = new QHBoxLayout;
                row->addWidget(w, 1);
                auto *add = new QPushButton(QStringLiteral("New"), body);
                add->setObjectName(QStringLiteral("btnNewType"));
                connect(add, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { NewType(); }); });
                row->addWidget(add);
                form->addRow(BuddyLabel(spec.Label, w, body), row);
            } else {
                form->addRow(spec.Label, w);
            }
        }
        if (Adding)
            if (QCheckBox *current = Widget<QCheckBox>("IsCurrent"))
                current->setChecked(true);
        // The height follows the number of rows, 34 pixels each. A person's five rows give a body
        // of 180 pixels and a form of 220, which leaves 40 below the body.
        body->setGeometry(0, 0, 420, 34 * int(FSpecs.size()) + 10);
        resize(420, 34 * int(FSpecs.size()) + 50);
        // Whatever the base form connected from the OK button to this object is dropped first, so
        // that a click reaches only OKClick and the dialog stays open when a check fails. The
        // order matters: disconnecting afterwards would remove the new connection too.
        QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
        QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    }

    // The static cast holds because each list from FieldsOf starts with an fkName spec, which is
    // built as a QLineEdit.
    QLineEdit *NameEdit() const { return static_cast<QLineEdit *>(FWidgets.front()); }

private:
    QString NameField() const { return Kind() == wkStaff ? QStringLiteral("LabrName") : QStringLiteral("Method"); }
    TWorkKind Kind() const { return FKind; }

    // Returns null when this kind of record has no such row, or when the input is not of type T.
    // Callers that cannot be sure of the row have to test the result; the two "New" handlers do
    // not, as their buttons exist only beside the box they look up.
    template <typename T> T *Widget(const char *Field) const
    {
        for (size_t i = 0; i < FSpecs.size(); ++i)
            if (qstrcmp(FSpecs[i].Field, Field) == 0)
                return qobject_cast<T *>(FWidgets[i]);
        return nullptr;
    }

    void FillOperations(QComboBox *Combo)
    {
        if (FKind == wkMachine) {
            dBLists::FillMachOps(Combo, FAdding ? 1 : 0, -1);
            return;
        }
        dBLists::FillObjectFromSQLEx(Combo, MachineryOperations::CategoryBoxSQL(FAdding), QStringLiteral("Description"),
                                     QStringLiteral("MachOPID"), dBLists::foMapped);
    }

    // For a machine the answer depends on the text of the operation shown, so the operation must
    // be chosen before this is called. With no operation selected an empty text is passed on.
    QString DefaultType() const
    {
        if (FKind != wkMachine)
            return QStringLiteral("A");
        const QComboBox *op = Widget<QComboBox>("MachOpID");
        return DefaultCostType(op ? op->currentText() : QString());
    }

    // With BlankOnly false the rate types are all overwritten, as when an operation is first
    // chosen for a new row. With it true only boxes without a selection are filled, as on OK. If a
    // box does not offer the default letter, findData gives -1 and the box ends up blank.
    void SetTypes(bool BlankOnly)
    {
        const QString type = DefaultType();
        // The four rates' types; the charge-out type keeps what the user chose.
        for (size_t i = 0; i < FSpecs.size(); ++i)
            if (FSpecs[i].Kind == fkLetter && qstrcmp(FSpecs[i].Field, "ChargeOutRateType") != 0) {
                auto *combo = static_cast<QComboBox *>(FWidgets[i]);
                if (!BlankOnly || combo->currentIndex() < 0)
                    combo->setCurrentIndex(combo->findData(type));
            }
    }

    // "New" next to the operation box: the full list in the Pemberlo layout, otherwise the add dialog; the box is
    // refilled, and shows the row just added.
    void NewOperation()
    {
        auto *combo = Widget<QComboBox>("MachOpID");
        const MachineryOperations::TMode mode =
            FKind == wkManualTask ? MachineryOperations::omCategories : MachineryOperations::omOperations;
        // The id is remembered rather than the position, because refilling the list can move the
        // same operation to another index.
        const int shown = combo->currentIndex() < 0 ? -1 : Global::SlotID(Global::ItemObject(combo, combo->currentIndex()));
        if (CompanySettings::IsPemberlo()) {
            // The full screen reports nothing back about what was added, so the list is reloaded
            // in any case and the earlier operation selected again by its id. No default cost
            // types are filled on this path.
            if (mode == MachineryOperations::omCategories)
                MachineryScreens::ShowManualTaskCategories();
            else
                MachineryScreens::ShowMachineryOperations();
            combo->clear();
            FillOperations(combo);
            combo->setCurrentIndex(Global::FindID(combo, shown));
        } else {
            std::unique_ptr<TovQuery> ops = MachineryOperationsForms::OpenMachOps(mode);
            const bool added = mode == MachineryOperations::omCategories
                                   ? MachineryOperationsForms::AddManualTaskCategory(ops.get())
                                   : MachineryOperationsForms::AddMachineryOperation(ops.get());
            if (added) {
                // The new id is read from the query the add dialog used. If that holds no positive
                // id, the highest one on file is taken as the row just added, and if that fails
                // too, the earlier selection is kept.
                int id = ops->FieldByName(QStringLiteral("MachOpId"))->AsInteger();
                if (id <= 0)
                    id = MachineryOperations::HighestID(mode);
                combo->clear();
                FillOperations(combo);
                combo->setCurrentIndex(Global::FindID(combo, id > 0 ? id : shown));
                // The selection was made in code and emits no activated signal, so the defaults
                // have to be filled by a direct call.
                if (id > 0)
                    FillDefaults();
            }
        }
        // The focus moves on to the first cost box even when the add dialog was cancelled.
        if (QLineEdit *next = Widget<QLineEdit>(FKind == wkManualTask ? "Labour" : "WorkCost"))
            next->setFocus();
    }

    // "New" next to the type box: a type added through its own dialog is listed and chosen.
    void NewType()
    {
        auto *combo = Widget<TwwDBComboBox>("MachineryTypeID");
        // Kept so that the earlier choice can return after the refill if the new type comes back
        // without a positive id. When the value cannot be set, the box is left without a
        // selection.
        const QString shown = combo->Value();
        TMachineryType type;
        if (!MachineryTypesForms::AddMachineryType(type))
            return;
        combo->clear();
        dBLists::FillMachineryTypes(combo);
        if (!combo->SetValue(type.MachineryTypeID > 0 ? QString::number(type.MachineryTypeID) : shown))
            combo->setCurrentIndex(-1);
    }

    // Works once per dialog and only for a new machine or manual task. Choosing an operation sets
    // the four types; if the user then changes labour to H and picks another operation, H stays.
    // An existing row's types are not replaced when its operation changes.
    void FillDefaults()
    {
        if (!FAdding || FDefaultsFilled || FKind == wkStaff)
            return;
        FDefaultsFilled = true;
        SetTypes(false);
    }

    // The order keeps the row untouched until the input is accepted: name check, number check,
    // blank types filled, fields written, date stamped, and last the posting of an edited machine.
    // Each failed check returns with the dialog still open.
    void OKClick()
    {
        const QString name = NameEdit()->text();
        const int id = FRow->FieldByName(KeyField(FKind))->AsInteger();
        // The lookup for a taken name is passed as a function, so RefuseName decides whether it
        // runs at all. It searches for the trimmed name and is given the row's own id along with
        // it.
        const TNameRefusal refusal = RefuseName(KindWord(FKind), name, FStartName, FAdding,
                                                [&] { return NameTaken(FKind, name.trimmed(), id); });
        // An empty text means the name was accepted. For a new row the name put back is blank,
        // since FStartName is empty then.
        if (!refusal.Text.isEmpty()) {
            if (refusal.PutBack)
                NameEdit()->setText(FStartName);
            VekMessage::ShowMessageBox(NoteCaption(FKind, FAdding), QStringLiteral("Please Note"), refusal.Text,
                                       VekMessage::mkNote, VekMessage::taCenter);
            NameEdit()->setFocus();
            return;
        }
        // A number box holding text stores nothing.
        if (!NumberBoxes::CheckBoxes(FNumberBoxes))
            return;
        // Blank cost types take the default; a row always names an operation (0 "Any Operation" when none).
        SetTypes(true);
        for (size_t i = 0; i < FSpecs.size(); ++i) {
            TField *field = FRow->FindField(QLatin1String(FSpecs[i].Field));
            if (!field)
                continue;
            QWidget *w = FWidgets[i];
            switch (FSpecs[i].Kind) {
            case fkName:
                field->SetAsString(name);
                break;
            case fkText: {
                // Text of nothing but spaces counts as blank and is stored as null.
                const QString text = static_cast<QLineEdit *>(w)->text().trimmed();
                if (text.isEmpty())
                    field->Clear();
                else
                    field->SetAsString(text);
                break;
            }
            case fkType: {
                const QString value = static_cast<TwwDBComboBox *>(w)->Value();
                // No type chosen is stored as null, not as type 0, unlike the operation below,
                // which falls back to 0.
                if (value.isEmpty())
                    field->Clear();
                else
                    field->SetAsInteger(value.toInt());
                break;
            }
            case fkMoney:
            case fkFloat:
                // A box whose text does not parse as a number, a blank one included, stores 0. A
                // cost that was null before is therefore 0 after OK.
                field->SetAsFloat(SysUtils::StrToFloatDef(static_cast<QLineEdit *>(w)->text(), 0));
                break;
            case fkLetter:
                // The item's data is the bare letter, not the caption. The charge-out type can
                // still be without a selection here, because SetTypes leaves it out, and then an
                // empty text is written.
                field->SetAsString(static_cast<QComboBox *>(w)->currentData().toString());
                break;
            case fkBool: {
                const QString fieldName = QLatin1String(FSpecs[i].Field);
                // For a new person an untouched Staff box is stored as true even though it shows
                // no tick, while one clicked on and off again is stored as false. IsCurrent is
                // stored as true for a new person whatever the box shows.
                bool value = static_cast<QCheckBox *>(w)->isChecked();
                // A new person is current, and staff and certified unless those boxes were touched.
                if (FAdding && FKind == wkStaff &&
                    (fieldName == QLatin1String("IsCurrent") || !FTouched.contains(fieldName)))
                    value = true;
                field->SetAsBoolean(value);
                break;
            }
            case fkOperation: {
                auto *combo = static_cast<QComboBox *>(w);
                field->SetAsInteger(combo->currentIndex() < 0
                                        ? 0
                                        : Global::SlotID(Global::ItemObject(combo, combo->currentIndex())));
                break;
            }
            }
        }
        // The date is set on each new row and on a renamed person, but not on an edited machine or
        // manual task. It is written before the machine branch below so that it would be part of
        // whatever that branch posts.
        const bool renamed = name != FStartName;
        if (FAdding || (FKind == wkStaff && renamed))
            dbUtil::SetFieldIfExists(FRow, QStringLiteral("TheDate"), SysUtils::Date());
        if (!FAdding && FKind == wkMachine) {
            // The machine and the move of its job records stand or fall together.
            try {
                PostMachineAndMoveRecords(FRow);
            } catch (...) {
                // The error is shown while the row is still at hand. Closing as rejected then
                // makes ShowWorkRecordDialog cancel the edit if it is still open and return false.
                Errors::ShowErrorTrapDataSet(std::current_exception(), FRow, QStringLiteral("PostIfEditing()"));
                done(QDialog::Rejected);
                return;
            }
        }
        done(QDialog::Accepted);
    }

    TWorkKind FKind;
    // Belongs to the caller and must outlive the form.
    TDataSet *FRow;
    bool FAdding;
    QString FStartName;
    bool FDefaultsFilled = false;
    // Field names of the check boxes the user has clicked; read only when a new person is stored.
    QSet<QString> FTouched;
    std::vector<TFieldSpec> FSpecs;
    // The widgets are children of the form's body, so Qt deletes them and these are plain
    // references.
    std::vector<QWidget *> FWidgets;
    QList<QLineEdit *> FNumberBoxes;
};

} // namespace

// Returns true only once the row has been saved. A cancelled dialog, an empty dataset on edit and
// an error all give false, and an edit or insert still open is cancelled first.
bool ShowWorkRecordDialog(TWorkKind Kind, TDataSet *Query, bool Append)
{
    try {
        if (Append) {
            Query->Append();
            // The key is set before the dialog opens because OKClick reads it for the name check.
            Query->FieldByName(KeyField(Kind))->SetAsInteger(Formulae::GetNextPrimaryID());
            Query->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
            if (Kind != wkStaff) {
                // Machines and manual tasks share the Method and MachOpID fields, and this flag
                // tells the two apart. Operation 0 stands until the user chooses one.
                Query->FieldByName(QStringLiteral("Manual"))->SetAsBoolean(Kind == wkManualTask);
                Query->FieldByName(QStringLiteral("MachOpID"))->SetAsInteger(0);
            }
            dbUtil::SetFieldIfExists(Query, QStringLiteral("ClientID"), MultiClient::CurrentClientID);
        } else {
            // Tested before Edit, so nothing is left in edit state when there is no row to change.
            if (Query->RecordCount() == 0)
                return false;
            Query->Edit();
        }
        const QString nameField = Kind == wkStaff ? QStringLiteral("LabrName") : QStringLiteral("Method");
        // Read before the dialog runs, since OKClick overwrites the field and the rename test at
        // the end needs the old value.
        const QString startName = Append ? QString() : Query->FieldByName(nameField)->AsString();
        TWorkRecordForm form(Kind, Query, Append);
        if (KeyForms::ShowModal(&form) != QDialog::Accepted) {
            if (Query->State() == dsEdit || Query->State() == dsInsert)
                Query->Cancel();
            return false;
        }
        // The state is tested because an edited machine has already been through
        // PostMachineAndMoveRecords in the form and may no longer be in edit state.
        if (Query->State() == dsEdit || Query->State() == dsInsert)
            Query->Post();
        // The docked diary shows these names: an edited machine refreshes it, a manual task or a person only when
        // renamed.
        if (!Append && (Kind == wkMachine || Query->FieldByName(nameField)->AsString() != startName))
            Global::RefreshMainPanelView(0);
        return true;
    } catch (...) {
        // The open edit is given up before the message appears, so the dataset is not left half
        // changed while the user reads it.
        if (Query->State() == dsEdit || Query->State() == dsInsert)
            Query->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), Query,
                                     QStringLiteral("WorkListRecords.ShowWorkRecordDialog()"));
        return false;
    }
}

// The second parameter is ignored here and in the wrappers that follow; whether a row is added or
// edited depends only on the last argument passed on.
bool AddMachineRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkMachine, Query, true);
}

bool EditMachineRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkMachine, Query, false);
}

bool AddManualTaskRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkManualTask, Query, true);
}

bool EditManualTaskRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkManualTask, Query, false);
}

bool AddStaffRecord(TDataSet *Table, bool)
{
    return ShowWorkRecordDialog(wkStaff, Table, true);
}

bool EditStaffRecord(TDataSet *Table, bool)
{
    return ShowWorkRecordDialog(wkStaff, Table, false);
}

} // namespace WorkListForms
