/*
 * Runs the dialog that adds or edits one row of Packages. PrepareAdd or PrepareEdit has to be
 * called before the dialog is shown, because they fill the unit list and leave the table in insert
 * or edit state, which Save relies on when it writes the fields. OK is rewired so that the dialog
 * closes only after Save has posted the row, and a rejected dialog cancels the pending one. The
 * functions at the end wrap these steps and copy the stored name and unit back to the caller.
 */
#include "vek/inventory/forms/inv_AddNewPackage.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The base of the unit list's query; the Prepare methods append their WHERE clause to it, so it
// must end without one.
const QString UnitsSQL = QStringLiteral("SELECT Units.* FROM Units");

} // namespace

// The two flags are set in the initialiser list because KindWord and the captions below already
// read them. IsPackage picks the wording and the stored kind, IsEdit the title and how Save checks
// the name.
TNewPackFprm::TNewPackFprm(bool IsPackage, bool IsEdit, QWidget *Parent)
    : T_KeyDlgForm(Parent), FIsPackage(IsPackage), FIsEdit(IsEdit)
{
    setObjectName(QStringLiteral("NewPackFprm"));
    setWindowTitle(QStringLiteral("%1 %2").arg(IsEdit ? QStringLiteral("Edit a") : QStringLiteral("Add a"), KindWord()));
    resize(380, 200);
    FDetails = new QLabel(IsEdit ? QStringLiteral("Edit %1 Details").arg(KindWord())
                                 : QStringLiteral("%1 Details").arg(KindWord()),
                          this);
    FDetails->setObjectName(QStringLiteral("lblDetails"));
    FDetails->setGeometry(12, 8, 340, 18);
    QFont bold = FDetails->font();
    bold.setBold(true);
    FDetails->setFont(bold);
    // Places a caption beside its control: Top is the control's own top, and the label sits 3
    // pixels lower to line up with the text. A control at 34 gets its label at 37.
    const auto label = [this](const QString &Text, int Top, QWidget *Buddy) {
        auto *l = new QLabel(Text, this);
        l->setGeometry(12, Top + 3, 116, 18);
        l->setBuddy(Buddy);
    };
    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("edtPackName"));
    FName->setMaxLength(50);
    FName->setGeometry(132, 34, 232, 22);
    label(QStringLiteral("Package Name"), 34, FName);
    FUnits = new QComboBox(this);
    FUnits->setObjectName(QStringLiteral("cboUnits"));
    FUnits->setGeometry(132, 62, 160, 22);
    label(QStringLiteral("Units"), 62, FUnits);
    FNewUnit = new QPushButton(QStringLiteral("&New..."), this);
    FNewUnit->setObjectName(QStringLiteral("btnNewUnit"));
    FNewUnit->setGeometry(298, 61, 66, 24);
    // The button works only if a handler for adding units has been registered; an empty function
    // object converts to false and leaves it disabled.
    FNewUnit->setEnabled(bool(UnitsOfMeasure::UnitsDialogs().AddUserUnitOfMeasure));
    FMultiples = new TwwDBSpinEdit(this);
    FMultiples->setObjectName(QStringLiteral("edtMultiples"));
    // The spin edit is not bound to a field, so its type is set by hand. Fractions are allowed,
    // and the arrows move by half a unit.
    FMultiples->SetUnboundDataType(wwEdtFloat);
    FMultiples->SetIncrement(0.5);
    FMultiples->setMaxLength(10);
    FMultiples->setGeometry(132, 90, 100, 22);
    label(QStringLiteral("How Many Units?"), 90, FMultiples);
    FShort = new QLineEdit(this);
    FShort->setObjectName(QStringLiteral("edtShortName"));
    FShort->setMaxLength(20);
    FShort->setGeometry(132, 118, 100, 22);
    label(QStringLiteral("Short Name"), 118, FShort);

    ovData::Initialise();
    // The form owns its own table, opened only in PrepareAdd or PrepareEdit, so building the
    // dialog reads no package rows.
    FTable = std::make_unique<TovTable>();
    FTable->SetDatabaseName(dbUtil::CurrentDataAlias);
    FTable->SetTableName(QStringLiteral("Packages"));
    // A row without a key above 0 gets one as it is posted.
    FTable->BeforePost = [](TDataSet *DataSet) {
        TField *id = DataSet->FieldByName(QStringLiteral("PackID"));
        if (id->IsNull() || id->AsInteger() <= 0)
            id->SetAsInteger(Formulae::GetNextPrimaryID());
    };

    // The click runs inside a try because an exception must not travel out through Qt's event
    // handling; the OK handler below does the same.
    connect(FNewUnit, &QPushButton::clicked, this, [this] {
        try {
            NewUnitClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_AddNewPackage.btnNewUnitClick()"));
        }
    });
    // OK closes only when the row was stored.
    btOK()->disconnect();
    connect(btOK(), &QPushButton::clicked, this, [this] {
        try {
            if (Save())
                done(1);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_AddNewPackage.btnOKClick()"));
        }
    });
    // Cancel, Esc and the window's close button end here and drop the pending row. After a
    // successful save the dialog ends with done(1), which does not emit this signal.
    connect(this, &QDialog::rejected, this, [this] {
        if (FTable->Active() && Global::IsEditOrInsert(FTable.get()))
            FTable->Cancel();
    });
}

// Defined here because the unique_ptr member needs the complete table type, which the header only
// declares.
TNewPackFprm::~TNewPackFprm() = default;

// The word for the kind of row being edited, used in the title, the heading and the duplicate name
// message.
QString TNewPackFprm::KindWord() const
{
    return FIsPackage ? QStringLiteral("Package") : QStringLiteral("Harvest Unit");
}

// Each list entry carries its UnitID as its attached object; -1 means that nothing is chosen.
int TNewPackFprm::ChosenUnitID() const
{
    const int index = FUnits->currentIndex();
    return index < 0 ? -1 : Global::SlotID(Global::ItemObject(FUnits, index));
}

void TNewPackFprm::FillUnits(const QString &SQL)
{
    dBLists::FillObjectFromSQL(FUnits, SQL, QStringLiteral("LongUnit"), QStringLiteral("UnitID"), false, 0);
}

// Three lists are possible. UnitID 7 with FixedUnit lists unit 7 alone; UnitID 7 without it lists
// the units of 7's type, so a weight would offer other weights; 0 or less lists all units.
void TNewPackFprm::PrepareAdd(int UnitID, bool FixedUnit)
{
    QString sql = UnitsSQL;
    if (UnitID > 0) {
        if (FixedUnit)
            sql += QStringLiteral(" WHERE Units.UnitID = ") + QString::number(UnitID);
        else
            sql += QStringLiteral(" WHERE Units.Type = ") + dbUtil::Quote(Units::GetUnitTypeCode(UnitID));
    }
    FillUnits(sql);
    if (FUnits->count() > 0)
        FUnits->setCurrentIndex(0);
    // A fixed unit is the caller's choice, so both ways of changing it are closed, including the
    // button that would refill the list.
    if (FixedUnit) {
        FUnits->setEnabled(false);
        FNewUnit->setEnabled(false);
    }
    FTable->Open();
    // The new row is opened at once and stays pending while the dialog is up; Save fills and posts
    // it. The factor starts at 1, one unit per package.
    FTable->Append();
    FTable->FieldByName(QStringLiteral("Multiples"))->SetAsFloat(1);
    FMultiples->SetValue(1);
}

// False is returned before any field is loaded when the name is not found, so the caller must not
// show the dialog then.
bool TNewPackFprm::PrepareEdit(int UnitID, const QString &PackName, const QString &UnitName)
{
    QString sql = UnitsSQL;
    const QString letter = UnitID == -1 ? QString() : Units::GetUnitTypeCode(UnitID);
    // An unknown type, whether from UnitID -1, an empty code or "?", sets no filter, so the list
    // holds all units.
    if (!letter.isEmpty() && letter != QLatin1String("?"))
        sql += QStringLiteral(" WHERE Units.Type = ") + dbUtil::Quote(letter);
    FillUnits(sql);
    // findText gives -1 for a name that is not in the list, which leaves the box with no choice.
    FUnits->setCurrentIndex(FUnits->findText(UnitName));
    FTable->Open();
    // The exact name, letter case included.
    if (!FTable->Locate(QStringLiteral("PackName"), PackName))
        return false;
    // Kept as stored, so that Save can tell an unchanged name from a rename.
    FLoadedName = FTable->FieldByName(QStringLiteral("PackName"))->AsString();
    FName->setText(FLoadedName);
    FShort->setText(FTable->FieldByName(QStringLiteral("ShortName"))->AsString());
    FMultiples->SetValue(FTable->FieldByName(QStringLiteral("Multiples"))->AsFloat());
    FTable->Edit();
    return true;
}

// Shows the reason, puts the focus on the control at fault and returns False, so that Save can
// report and leave in one statement.
bool TNewPackFprm::Refuse(QWidget *Control, const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
    Control->setFocus();
    return false;
}

bool TNewPackFprm::Save()
{
    const QString multiples = FMultiples->text().trimmed();
    // The text is tested apart from the value so that an emptied box is refused too. 0 and -1 are
    // refused, 0.5 passes.
    if (multiples.isEmpty() || FMultiples->Value() <= 0)
        return Refuse(FMultiples, QStringLiteral("Please select a %1 before proceeding.")
                                      .arg(QStringLiteral("Multiple") + QStringLiteral(" > 0")));
    // The name is kept as typed.
    const QString name = FName->text();
    // Trimming serves only this test: a name of blanks is refused, but " Drum" is stored with its
    // leading blank.
    if (name.trimmed().isEmpty())
        return Refuse(FName,
                      QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Package Name")));
    // The duplicate check is skipped only for an edit that leaves the name exactly as loaded;
    // otherwise the row would find itself and could not be saved. Adding runs it each time.
    if (!(FIsEdit && name == FLoadedName)) {
        // Any row of that name whatever the case of its letters, this one's too: a rename by case only is refused.
        const auto same = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Count(*) FROM Packages WHERE ") +
                dbUtil::SameNameCondition(QStringLiteral("PackName"), QStringLiteral("Name")),
            {{QStringLiteral("Name"), name}});
        if (same->Field(0)->AsInteger() > 0)
            return Refuse(FName, QStringLiteral("%1 \"%2\" already exists").arg(KindWord(), name) +
                                     QStringLiteral("\n\n") +
                                     QStringLiteral("Please specify another %1 before proceeding.").arg(KindWord()));
    }
    const int unitID = ChosenUnitID();
    try {
        FTable->FieldByName(QStringLiteral("PackName"))->SetAsString(name);
        FTable->FieldByName(QStringLiteral("ShortName"))->SetAsString(FShort->text());
        FTable->FieldByName(QStringLiteral("Multiples"))->SetAsFloat(FMultiples->Value());
        FTable->FieldByName(QStringLiteral("UnitID"))->SetAsInteger(unitID);
        // The kind is written only for a new row, False for a package and True for a harvest unit.
        // An edit keeps the stored kind, whatever IsPackage the caller passed.
        if (!FIsEdit)
            FTable->FieldByName(QStringLiteral("HarvestUnit"))->SetAsBoolean(!FIsPackage);
        FTable->Post();
    } catch (...) {
        FTable->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), FTable.get(), windowTitle());
        return false;
    }
    // Set only after the post succeeded, so the callers never read a name or unit that was not
    // stored.
    FSavedName = name;
    FSavedUnitID = unitID;
    return true;
}

// With no registered handler, or an ID of 0 or less from it, the list and the choice stay as they
// were.
void TNewPackFprm::NewUnitClick()
{
    const auto &add = UnitsOfMeasure::UnitsDialogs().AddUserUnitOfMeasure;
    const int unitID = add ? add() : -1;
    if (unitID <= 0)
        return;
    // The list is refilled with the new unit's type, which may differ from the one listed before;
    // otherwise the new unit could be absent from the list and could not be chosen.
    dBLists::FillUnitsList(FUnits, Units::GetUnitTypeCode(unitID), 0);
    FUnits->setCurrentIndex(Global::FindID(FUnits, unitID));
}

namespace inv_AddNewPackage {

// NewUnitID and PackName are written only after OK; on a cancel the caller keeps its own values.
bool ShowNewPackage(int UnitID, int &NewUnitID, QString &PackName, bool IsPackage, bool FixedUnit)
{
    TNewPackFprm form(IsPackage, false);
    form.PrepareAdd(UnitID, FixedUnit);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    PackName = form.SavedName();
    NewUnitID = form.SavedUnitID();
    return true;
}

// False means either a cancel or a name not found; in the second case no dialog appears. The
// arguments are changed only after OK.
bool ShowEditPackage(int &UnitID, QString &PackName, const QString &UnitName, bool IsPackage)
{
    TNewPackFprm form(IsPackage, true);
    if (!form.PrepareEdit(UnitID, PackName, UnitName))
        return false;
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    PackName = form.SavedName();
    UnitID = form.SavedUnitID();
    return true;
}

// Reads the kind from the row, since these callers do not know it; a missing row or a False flag
// counts as a package. UnitID is passed by value, so only a changed name reaches the caller, not a
// changed unit.
bool EditPackage(int UnitID, QString &PackName, const QString &LongUnit)
{
    const auto row = dbUtil::OpenBoundQuery(QStringLiteral("SELECT HarvestUnit FROM Packages WHERE PackName = :Name"),
                                            {{QStringLiteral("Name"), PackName}});
    const bool isPackage = row->IsEmpty() || !row->Field(0)->AsBoolean();
    return ShowEditPackage(UnitID, PackName, LongUnit, isPackage);
}

} // namespace inv_AddNewPackage
