/*
 * Adds, edits and deletes units of measure. AddUserUnitOfMeasure and EditUnit each open a Units
 * table of their own, put TfrmUnitsMaint on the row and post it themselves after the dialog
 * returns 1; the dialog writes and checks fields but does not post. Typing goes into the row at
 * once through ControlEdited, and FLoading holds that back while code fills the controls. DelUnit
 * first counts the records that refer to the unit and goes on only when there are none. All three
 * reload the shared unit list on the way out, whatever the outcome.
 */
#include "vek/lists/forms/fmUnitsMaint.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ListFieldReferences.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/NumberBoxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <array>
#include <cmath>

namespace {

const QString kItemWord = QStringLiteral("Unit of Measure");
const QString kLongName = QStringLiteral("Long Unit Name");
const QString kShortName = QStringLiteral("Unit Short Name");

struct TTypeEntry {
    const char *Name;
    const char *Letter;
};
// The position here is also the combo's index: the constructor adds the names in this order,
// TypeLetter goes from index to letter and LoadControls from letter to index. Index 2 is Liquid
// and is stored as "L".
const std::array<TTypeEntry, 5> kTypes = {{
    {"Area", "A"},
    {"Distance", "D"},
    {"Liquid", "L"},
    {"Mass", "M"},
    {"Other", "O"},
}};

constexpr auto Editing = Global::IsEditOrInsert;

std::unique_ptr<TovTable> OpenUnitsTable()
{
    ovData::Initialise();
    auto table = std::make_unique<TovTable>();
    table->SetDatabaseName(dbUtil::CurrentDataAlias);
    table->SetTableName(QStringLiteral("Units"));
    table->Open();
    return table;
}

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The row count of one referring column, or -1 after a reported failure.
int CountUses(const QString &Table, const QString &Field, int UnitID)
{
    try {
        ovData::Initialise();
        // Table and column names cannot be bound as parameters, so they go into the text in
        // brackets, while the ID is bound. For Packages this gives SELECT Count(*) AS N FROM
        // [Packages] WHERE [UnitID] = :UnitID.
        const auto query = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Count(*) AS N FROM [%1] WHERE [%2] = :UnitID").arg(Table, Field),
            {{QStringLiteral("UnitID"), UnitID}});
        return query->Fields().Field(0)->AsInteger();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmUnitsMaint.DelUnit"));
        return -1;
    }
}

// The note that refuses the deletion, or empty when nothing refers to the unit. Packages keep their own text.
QString UsedByText(int UnitID, bool &Failed)
{
    // An empty result means unused only while Failed is false. After a failed count it means
    // unknown, so the caller must test Failed first.
    Failed = false;
    const int packages = CountUses(QStringLiteral("Packages"), QStringLiteral("UnitID"), UnitID);
    if (packages < 0) {
        Failed = true;
        return QString();
    }
    if (packages > 0)
        return QStringLiteral("I cannot delete this unit as you have one or more packages defined in this unit.\n\n"
                              "Please remove these packages before proceeding.");
    QList<ListFieldReferences::TFieldReference> refs;
    try {
        refs = ListFieldReferences::ReferencesTo(QStringLiteral("Units"), QStringLiteral("UnitID"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmUnitsMaint.DelUnit"));
        Failed = true;
        return QString();
    }
    for (const ListFieldReferences::TFieldReference &ref : refs) {
        if (ref.TableName.compare(QLatin1String("Packages"), Qt::CaseInsensitive) == 0)
            continue;
        const int uses = CountUses(ref.TableName, ref.FieldName, UnitID);
        if (uses < 0) {
            Failed = true;
            return QString();
        }
        // The first table with a use ends the search, so the note names one table even if several
        // refer to the unit.
        if (uses > 0)
            return QStringLiteral("I cannot delete this unit as you have one or more records in %1 that use this "
                                  "unit.\n\nPlease change these records before proceeding.")
                .arg(ref.TableName);
    }
    return QString();
}

} // namespace

TfrmUnitsMaint::TfrmUnitsMaint(TDataSet *DataSet, const QString &Caption, QWidget *Parent)
    : T_KeyDlgForm(Parent), FDataSet(DataSet)
{
    setObjectName(QStringLiteral("frmUnitsMaint"));
    setWindowTitle(Caption);
    SetHelpContext(15652);
    resize(360, 200);

    auto label = [this](const QString &Text, int Top) {
        auto *l = new QLabel(Text, this);
        l->setGeometry(12, Top + 3, 100, 18);
        return l;
    };
    auto *title = new QLabel(QStringLiteral("Units Maintenance"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(12, 6, 300, 18);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    QLabel *longLabel = label(QStringLiteral("&Long Name"), 32);
    FLongUnit = new QLineEdit(this);
    FLongUnit->setObjectName(QStringLiteral("edtLongUnit"));
    FLongUnit->setMaxLength(15);
    FLongUnit->setGeometry(116, 32, 150, 22);
    longLabel->setBuddy(FLongUnit);

    QLabel *shortLabel = label(QStringLiteral("&Short Name"), 60);
    FUnit = new QLineEdit(this);
    FUnit->setObjectName(QStringLiteral("edtUnit"));
    FUnit->setMaxLength(5);
    FUnit->setGeometry(116, 60, 70, 22);
    shortLabel->setBuddy(FUnit);

    QLabel *typeLabel = label(QStringLiteral("&Type"), 88);
    FType = new QComboBox(this);
    FType->setObjectName(QStringLiteral("cboType"));
    for (const TTypeEntry &t : kTypes)
        FType->addItem(QLatin1String(t.Name));
    FType->setGeometry(116, 88, 110, 22);
    typeLabel->setBuddy(FType);

    FScaleLabel = label(QStringLiteral("&Is Equal to"), 116);
    FScaleLabel->setObjectName(QStringLiteral("lblScale"));
    FScale = new QLineEdit(this);
    FScale->setObjectName(QStringLiteral("edtScale"));
    FScale->setGeometry(116, 116, 70, 22);
    FScaleLabel->setBuddy(FScale);
    FBaseUnit = new QLabel(this);
    FBaseUnit->setObjectName(QStringLiteral("lblBaseUnit"));
    FBaseUnit->setGeometry(194, 119, 150, 18);

    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    connect(FLongUnit, &QLineEdit::textEdited, this,
            [this](const QString &t) { ControlEdited(QStringLiteral("LongUnit"), t); });
    connect(FUnit, &QLineEdit::textEdited, this,
            [this](const QString &t) { ControlEdited(QStringLiteral("Unit"), t); });
    connect(FScale, &QLineEdit::textEdited, this,
            [this](const QString &t) { ControlEdited(QStringLiteral("Scale"), t); });
    NumberBoxes::RefuseText(FScale);
    // Connected after the items are added, because adding the first one already changes the index.
    // ControlEdited comes before ShowScaleLine since it puts the row in edit, and ShowScaleLine
    // repairs the scale only in that state.
    connect(FType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FLoading)
            return;
        ControlEdited(QStringLiteral("Type"), TypeLetter(index));
        ShowScaleLine();
    });

    FOldLongUnit = FDataSet->FieldByName(QStringLiteral("LongUnit"))->AsString();
    // An appended row without a type starts as Other. A row opened through EditUnit is still in
    // browse state here, so a blank type stays blank and the combo shows no selection.
    if (Editing(FDataSet) && FDataSet->FieldByName(QStringLiteral("Type"))->AsString().trimmed().isEmpty())
        FDataSet->FieldByName(QStringLiteral("Type"))->SetAsString(QStringLiteral("O"));
    LoadControls();
    ShowScaleLine();
}

// Gives an empty text for an index outside the table, such as the -1 of a combo with no selection.
QString TfrmUnitsMaint::TypeLetter(int Index)
{
    if (Index < 0 || Index >= int(kTypes.size()))
        return QString();
    return QLatin1String(kTypes[size_t(Index)].Letter);
}

// A scale that is null, zero or negative becomes 1, while 0.5 stays. The dataset is put in edit
// only when there is something to repair.
void TfrmUnitsMaint::FixScale(TDataSet *DataSet)
{
    TField *scale = DataSet->FieldByName(QStringLiteral("Scale"));
    if (!scale->IsNull() && scale->AsFloat() > 0)
        return;
    if (!Editing(DataSet))
        DataSet->Edit();
    scale->SetAsFloat(1);
}

// Last step before Post, for added and edited rows alike. The row must already be in edit or
// insert state, because FixScale opens it only to repair a scale, while the two flags are written
// regardless. One flag is true and the other false, by the unit system in use at that moment.
void TfrmUnitsMaint::PrepareForPost(TDataSet *DataSet)
{
    FixScale(DataSet);
    DataSet->FieldByName(QStringLiteral("IsMetric"))->SetAsBoolean(Units::UseMetricUnits);
    DataSet->FieldByName(QStringLiteral("IsImperial"))->SetAsBoolean(!Units::UseMetricUnits);
}

void TfrmUnitsMaint::LoadControls()
{
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    FLongUnit->setText(FDataSet->FieldByName(QStringLiteral("LongUnit"))->AsString());
    FUnit->setText(FDataSet->FieldByName(QStringLiteral("Unit"))->AsString());
    // Trimmed and in capitals, so a stored " l" still finds Liquid. A letter that is not in the
    // table leaves -1, no selection.
    const QString letter = FDataSet->FieldByName(QStringLiteral("Type"))->AsString().trimmed().toUpper();
    int index = -1;
    for (int i = 0; i < int(kTypes.size()); ++i)
        if (letter == QLatin1String(kTypes[size_t(i)].Letter))
            index = i;
    FType->setCurrentIndex(index);
    TField *scale = FDataSet->FieldByName(QStringLiteral("Scale"));
    // With 15 digits 0.45359237 shows in full; the default of 6 would show 0.453592.
    FScale->setText(scale->IsNull() ? QString() : QString::number(scale->AsFloat(), 'g', 15));
}

// Brings the scale box and the base unit's name in line with the type in the combo. In edit state
// the scale is repaired first, so a box the user has emptied shows 1 after a change of type. Where
// no base unit is found, the line reads "Item" and is disabled.
void TfrmUnitsMaint::ShowScaleLine()
{
    if (Editing(FDataSet)) {
        FixScale(FDataSet);
        FLoading = true;
        FScale->setText(QString::number(FDataSet->FieldByName(QStringLiteral("Scale"))->AsFloat(), 'g', 15));
        FLoading = false;
    }
    const TUnitInfo *base = Units::GetBaseUnitForType(TypeLetter(FType->currentIndex()));
    FBaseUnit->setText(base ? base->NameLong : QStringLiteral("Item"));
    FScale->setEnabled(base != nullptr);
    FScaleLabel->setEnabled(base != nullptr);
    FBaseUnit->setEnabled(base != nullptr);
}

// The first change is what puts a browsed row in edit. An untouched dialog therefore leaves the
// row as it is, which OKClick recognises by the state.
void TfrmUnitsMaint::ControlEdited(const QString &FieldName, const QString &Text)
{
    if (FLoading)
        return;
    if (!Editing(FDataSet))
        FDataSet->Edit();
    TField *field = FDataSet->FieldByName(FieldName);
    if (FieldName == QLatin1String("Scale")) {
        bool ok = false;
        // "2.5" is stored as 2.5; an empty or half-typed value such as "-" is stored as null,
        // which PrepareForPost turns into 1 if it is still there at saving.
        const double value = Text.trimmed().toDouble(&ok);
        if (ok)
            field->SetAsFloat(value);
        else
            field->Clear();
    } else {
        field->SetAsString(Text);
    }
}

// The result is true each time, so that a check fits in one condition: the message shows only when
// the tests to its left hold, and the caller then returns.
bool TfrmUnitsMaint::Invalid(QLineEdit *Edit, const QString &Text)
{
    Edit->setFocus();
    Note(windowTitle(), Text);
    return true;
}

void TfrmUnitsMaint::OKClick()
{
    // No edit was begun, so there is nothing to save; the callers treat 2 like a cancel.
    if (!Editing(FDataSet)) {
        done(2);
        return;
    }
    FDataSet->FieldByName(QStringLiteral("Type"))->SetAsString(TypeLetter(FType->currentIndex()));
    TField *longUnit = FDataSet->FieldByName(QStringLiteral("LongUnit"));
    TField *unit = FDataSet->FieldByName(QStringLiteral("Unit"));
    // Trimmed before the checks, so a name of blanks alone counts as empty.
    longUnit->SetAsString(longUnit->AsString().trimmed());
    unit->SetAsString(unit->AsString().trimmed());
    const QString name = longUnit->AsString();
    if (name.isEmpty() && Invalid(FLongUnit, QStringLiteral("Please specify the %1 before proceeding.").arg(kLongName)))
        return;
    // The old name, also with other capitals, skips the lookup, which could otherwise find the
    // very row being edited: litre to Litre passes.
    if (name.compare(FOldLongUnit, Qt::CaseInsensitive) != 0 &&
        dbUtil::NameTaken(QStringLiteral("Units"), QStringLiteral("LongUnit"), name) &&
        Invalid(FLongUnit, QStringLiteral("%1 \"%2\" already exists").arg(kLongName, name) +
                               QStringLiteral("\n\nPlease specify another %1 before proceeding.").arg(kLongName)))
        return;
    if (unit->AsString().isEmpty() &&
        Invalid(FUnit, QStringLiteral("Please specify the %1 before proceeding.").arg(kShortName)))
        return;
    if (!NumberBoxes::CheckBoxes({FScale}))
        return;
    done(1);
}

namespace fmUnitsMaint {

int AddUserUnitOfMeasure()
{
    const auto reload = qScopeGuard([] { Units::RefreshUnitsList(); });
    const QString caption = QStringLiteral("Add a %1").arg(kItemWord);
    std::unique_ptr<TovTable> table;
    try {
        table = OpenUnitsTable();
        table->Append();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), caption);
        return -1;
    }
    // Declared after the table, so the form is destroyed first and its dataset pointer stays valid
    // for its whole life.
    TfrmUnitsMaint form(table.get(), caption);
    if (KeyForms::ShowModal(&form) != 1) {
        table->Cancel();
        return -1;
    }
    try {
        TfrmUnitsMaint::PrepareForPost(table.get());
        // Asked for only after OK, so a cancelled dialog takes no number.
        const int id = Formulae::GetNextPrimaryID();
        table->FieldByName(QStringLiteral("UnitID"))->SetAsInteger(id);
        table->FieldByName(QStringLiteral("UserDefined"))->SetAsBoolean(true);
        table->Post();
        return id;
    } catch (...) {
        table->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), table.get(), caption);
        return -1;
    }
}

bool EditUnit(int UnitID)
{
    const auto reload = qScopeGuard([] { Units::RefreshUnitsList(); });
    const QString caption = QStringLiteral("Edit a %1").arg(kItemWord);
    std::unique_ptr<TovTable> table;
    try {
        table = OpenUnitsTable();
        if (!table->Locate(QStringLiteral("UnitID"), UnitID))
            return false;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), caption);
        return false;
    }
    TfrmUnitsMaint form(table.get(), caption);
    if (KeyForms::ShowModal(&form) != 1) {
        table->Cancel();
        return false;
    }
    // PrepareForPost and Post need a row in edit state.
    if (!Editing(table.get()))
        return false;
    try {
        TfrmUnitsMaint::PrepareForPost(table.get());
        table->Post();
        return true;
    } catch (...) {
        table->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), table.get(), caption);
        return false;
    }
}

bool DelUnit(int UnitID)
{
    const auto reload = qScopeGuard([] { Units::RefreshUnitsList(); });
    const QString caption = QStringLiteral("Remove a %1").arg(kItemWord);
    bool failed = false;
    const QString used = UsedByText(UnitID, failed);
    if (failed)
        return false;
    if (!used.isEmpty()) {
        Note(caption, used);
        return false;
    }
    TDatabase *db = dbUtil::MainDatabaseObject();
    // A transaction already open belongs to the caller, so the delete joins it: there is no start,
    // commit or rollback here, and the row count is not judged.
    const bool own = !db->InTransaction();
    ovData::Initialise();
    TovQuery query;
    try {
        if (own) {
            db->SetConnected(true);
            db->StartTransaction();
        }
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        query.SetSQL(QStringLiteral("DELETE FROM Units WHERE UnitId = :UnitID"));
        query.ParamByName(QStringLiteral("UnitID")).SetAsInteger(UnitID);
        query.ExecSQL();
        const int rows = query.RowsAffected();
        if (!own)
            return true;
        if (rows == 1) {
            db->Commit();
            return true;
        }
        // The delete has run but is not committed while the question is open, so an answer other
        // than Yes can still undo it. One row commits without asking, 3 rows ask, and 0 rows skip
        // the question, roll back and return false.
        if (rows > 1) {
            const QString text = QStringLiteral("The number of records that will be removed from %1 is %2")
                                     .arg(QLatin1Char('\n') + QCoreApplication::applicationName(),
                                          QStringLiteral("\n\n") + QString::number(rows)) +
                                 QStringLiteral("\n\nDo you wish to proceed??");
            if (VekMessage::AskYesNoCancel(caption, QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                           VekMessage::taCenter) == VekMessage::mrYes) {
                db->Commit();
                return true;
            }
        }
        db->Rollback();
        return false;
    } catch (...) {
        // The error may have come before the transaction began or after it ended, so its state is
        // checked first. One that was open on entry is left to its owner.
        if (own && db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrapDataSet(std::current_exception(), &query, QStringLiteral("fmUnitsMaint.DelUnit"));
        return false;
    }
}

} // namespace fmUnitsMaint
