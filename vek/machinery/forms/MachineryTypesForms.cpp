/*
 * Lists machinery types in a grid and adds, edits or deletes them, using a modal record dialog for
 * the first two. Load reads the rows into FTypes and fills the grid in the same order, so a grid
 * row number is also the index of its type. The button handler works on a copy of the current type
 * and reloads the list after a change. The dialog writes to the caller's object only in Apply,
 * which runs after OK and before the insert or update. Service columns and fields show only with
 * the maintenance and scheduling option on.
 */
#include "vek/machinery/forms/MachineryTypesForms.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/machinery/forms/ListScreenParts.h"
#include "vek/machinery/forms/MachineryScreens.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

bool Maintenance()
{
    return ProgramOptions::Flags().MachMaintenaceAndScheduling;
}

// Nine digits fit a 32-bit int, so toInt() on the text can't overflow. The validator still lets
// the box be emptied while typing, and toInt() then gives 0.
QLineEdit *WholeNumber(QWidget *Parent, int Value, const char *Name)
{
    auto *edit = new QLineEdit(QString::number(Value), Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setValidator(new QIntValidator(0, 999999999, edit));
    return edit;
}

} // namespace

// Type is kept by reference and must outlive the dialog. The constructor only reads it.
TfrmMachTypesMaint::TfrmMachTypesMaint(TMachineryType &Type, const QString &Caption, QWidget *Parent)
    : QDialog(Parent), FType(Type)
{
    setObjectName(QStringLiteral("frmMachTypesMaint"));
    setWindowTitle(Caption);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Machinery Type"), this));
    auto *nameRow = new QFormLayout;
    edName = new QLineEdit(Type.Name(), this);
    edName->setObjectName(QStringLiteral("edName"));
    nameRow->addRow(QStringLiteral("Name"), edName);
    outer->addLayout(nameRow);

    pnlService = new QWidget(this);
    pnlService->setObjectName(QStringLiteral("pnlService"));
    auto *service = new QVBoxLayout(pnlService);
    auto *basisBox = new QGroupBox(QStringLiteral("Service Interval and Basis"), pnlService);
    auto *basis = new QHBoxLayout(basisBox);
    edServiceInterval = WholeNumber(basisBox, Type.ServiceInterval, "edServiceInterval");
    cbServiceIntervalType = new QComboBox(basisBox);
    cbServiceIntervalType->setObjectName(QStringLiteral("cbServiceIntervalType"));
    // Items go in by enum order because the combo index and the TServiceIntervalType value are
    // exchanged directly, here and in Apply. This needs siHoursWorked to be 0 and the values to
    // run without gaps.
    for (int i = siHoursWorked; i <= siDays; ++i)
        cbServiceIntervalType->addItem(MachineryTypes::BasisName(i));
    cbServiceIntervalType->setCurrentIndex(Type.ServiceIntervalType);
    basis->addWidget(new QLabel(QStringLiteral("Service Every"), basisBox));
    basis->addWidget(edServiceInterval);
    basis->addWidget(cbServiceIntervalType);
    auto *reminderBox = new QGroupBox(QStringLiteral("Next Service Due Reminder"), pnlService);
    auto *reminder = new QHBoxLayout(reminderBox);
    edReminderInterval = WholeNumber(reminderBox, Type.ReminderInterval, "edReminderInterval");
    lblUnit = new QLabel(reminderBox);
    lblUnit->setObjectName(QStringLiteral("lblUnit"));
    reminder->addWidget(new QLabel(QStringLiteral("Remind when within "), reminderBox));
    reminder->addWidget(edReminderInterval);
    reminder->addWidget(lblUnit);
    service->addWidget(basisBox);
    service->addWidget(reminderBox);
    outer->addWidget(pnlService);
    // The hidden boxes are still filled from the type, so with the option off Apply writes back
    // the intervals that were loaded.
    pnlService->setVisible(Maintenance());

    // UpdateOK uses btOK, so the buttons must be built before the signals are connected and before
    // the first call below.
    MachineryScreens::AddOKCancel(this, outer, btOK, btCancel);
    for (QLineEdit *edit : {edName, edServiceInterval, edReminderInterval})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(cbServiceIntervalType, &QComboBox::currentIndexChanged, this, [this] { UpdateOK(); });
    UpdateOK();
    // Without the service panel the dialog is shorter by its height.
    adjustSize();
}

// Runs on each change of a name, number or basis. The unit label repeats the basis chosen for the
// interval, as the reminder is counted in the same unit.
void TfrmMachTypesMaint::UpdateOK()
{
    lblUnit->setText(QStringLiteral("%1 of service").arg(cbServiceIntervalType->currentText()));
    btOK->setEnabled(MachineryTypes::CanSave(edName->text(), Maintenance(), cbServiceIntervalType->currentIndex(),
                                             edServiceInterval->text().toInt(), edReminderInterval->text().toInt()));
}

void TfrmMachTypesMaint::Apply()
{
    FType.ServiceInterval = edServiceInterval->text().toInt();
    // The combo gives -1 when nothing is chosen; max turns that into 0, the first basis, so that
    // no negative value is cast to the enum.
    FType.ServiceIntervalType = TServiceIntervalType(std::max(0, cbServiceIntervalType->currentIndex()));
    FType.ReminderInterval = edReminderInterval->text().toInt();
    FType.SetName(edName->text());
}

namespace MachineryTypesForms {

namespace {

// True only when the type was stored. Cancel returns before Apply and leaves Type as it was; an
// exception from Insert or Update passes to the caller with the dialog's values already in Type.
bool RunDialog(TMachineryType &Type, const QString &Caption, bool Adding)
{
    TfrmMachTypesMaint form(Type, Caption, Global::MainForm());
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    form.Apply();
    if (Adding)
        Type.Insert();
    else
        Type.Update();
    return true;
}

} // namespace

bool AddMachineryType(TMachineryType &Type)
{
    return RunDialog(Type, QStringLiteral("Add Machinery Type"), true);
}

bool EditMachineryType(TMachineryType &Type)
{
    return RunDialog(Type, QStringLiteral("Edit Machinery Type"), false);
}

} // namespace MachineryTypesForms

TfrmMachTypes::TfrmMachTypes(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmMachTypes"));
    setWindowTitle(QStringLiteral("Machinery Types"));
    setProperty("HelpContext", 15402);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Machinery Types"), this));
    const MachineryScreens::TListScreenParts parts = MachineryScreens::BuildListScreen(
        this, outer, "grdTypes", 15402, [this](QPushButton *Button) { ButtonClick(Button); }, [this] { UpdateStates(); });
    // ButtonClick tells the commands apart by comparing the pressed button with these members.
    grdTypes = parts.Grid;
    btnAdd = parts.Add;
    btnEdit = parts.Edit;
    btnDelete = parts.Delete;
    btnClose = parts.Close;
    btnHelp = parts.Help;
    resize(560, 360);
}

// FTypes is emptied and read again from the database, so indexes and copies taken before the call
// no longer match the list.
void TfrmMachTypes::Load(int RecordNo)
{
    FTypes.clear();
    std::unique_ptr<TovQuery> q = TMachineryType::GetList();
    for (q->First(); !q->Eof(); q->Next())
        FTypes << TMachineryType::CreateFromDataSet(q.get());
    const bool maintenance = Maintenance();
    QStringList headings = {QStringLiteral("Name")};
    if (maintenance)
        headings << QStringLiteral("Service Interval") << QStringLiteral("Service Interval Basis");
    // clear() also removes the header items but keeps the row and column counts, so counts and
    // headings are both set again below.
    grdTypes->clear();
    grdTypes->setColumnCount(int(headings.size()));
    grdTypes->setHorizontalHeaderLabels(headings);
    // Widths are in characters: with an average character of 7 pixels, 20 becomes 20 * 7 + 8 = 148
    // pixels. There must be an entry for each possible heading.
    const int widths[] = {20, 15, 20};
    for (int c = 0; c < headings.size(); ++c)
        grdTypes->setColumnWidth(c, widths[c] * fontMetrics().averageCharWidth() + 8);
    grdTypes->setRowCount(int(FTypes.size()));
    for (int r = 0; r < FTypes.size(); ++r) {
        const TMachineryType &t = FTypes[r];
        grdTypes->setItem(r, 0, new QTableWidgetItem(t.Name()));
        if (maintenance) {
            grdTypes->setItem(r, 1, new QTableWidgetItem(QString::number(t.ServiceInterval)));
            grdTypes->setItem(r, 2, new QTableWidgetItem(MachineryTypes::BasisName(t.ServiceIntervalType)));
        }
    }
    // RecordNo counts from 1 and is held to the last row. After deleting row 5 of 5, min(5, 4) - 1
    // = 3 selects the new last row; 0 selects the first.
    if (!FTypes.isEmpty())
        grdTypes->selectRow(RecordNo > 0 ? std::min(RecordNo, int(FTypes.size())) - 1 : 0);
    UpdateStates();
}

// Copies the current row's type and leaves Type untouched on False. The bounds test covers a grid
// without a current row (-1) and the time inside Load when FTypes is already emptied but the grid
// still has its old rows.
bool TfrmMachTypes::CurrentType(TMachineryType &Type) const
{
    const int row = grdTypes->currentRow();
    if (row < 0 || row >= FTypes.size())
        return false;
    Type = FTypes[row];
    return true;
}

void TfrmMachTypes::UpdateStates()
{
    TMachineryType current;
    // The ID is looked at only after CurrentType has succeeded, since current holds no listed type
    // otherwise. In that layout IDs 1 and 2 disable both buttons, and 3 leaves them enabled.
    bool edit = CurrentType(current);
    // The Pemberlo layout keeps its first two types as shipped.
    if (edit && CompanySettings::IsPemberlo())
        edit = current.MachineryTypeID > 2;
    btnEdit->setEnabled(edit);
    btnDelete->setEnabled(edit);
}

void TfrmMachTypes::ButtonClick(QPushButton *Button)
{
    // Taken before anything changes, so that the reload returns to the same position. Without a
    // current row it is -1 + 1 = 0, which Load answers with the first row.
    const int recordNo = grdTypes->currentRow() + 1;
    bool changed = false;
    try {
        // Add needs no current row and starts from this fresh object; for the other commands
        // CurrentType overwrites it.
        TMachineryType type;
        if (Button == btnAdd) {
            changed = MachineryTypesForms::AddMachineryType(type);
        } else if (CurrentType(type)) {
            if (Button == btnEdit) {
                changed = MachineryTypesForms::EditMachineryType(type);
            } else if (VekMessage::AskYesNoNoDefault(QStringLiteral("Delete Machinery Type"),
                                                     QStringLiteral("Confirmation"),
                                                     QStringLiteral("Are you sure you wish to delte this Machinery Type?"),
                                                     VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes) {
                type.Delete();
                changed = true;
            }
        }
    } catch (const ERecordHasAssociatedRecords &) {
        // This handler must stand before the general one, or the refusal would be shown as an
        // error. The throw skips the assignment of changed, so the list isn't reloaded.
        VekMessage::ShowMessageBox(QStringLiteral("Delete Error"), QStringLiteral("Delete Error"),
                                   QStringLiteral("VEK can not delete the %1.\n\nIt has already been used in your records")
                                       .arg(QStringLiteral("Machinery Type")),
                                   VekMessage::mkError, VekMessage::taCenter);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmMachTypes.ButtonClick()"));
    }
    if (changed)
        Load(recordNo);
}

namespace MachineryScreens {

void ShowMachineryTypes()
{
    try {
        TfrmMachTypes form(Global::MainForm());
        // The constructor leaves the grid empty, so the list has to be loaded before the dialog
        // runs.
        form.Load(0);
        form.exec();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MachineryScreens.ShowMachineryTypes()"));
    }
}

} // namespace MachineryScreens
