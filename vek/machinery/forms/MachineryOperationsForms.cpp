#include "vek/machinery/forms/MachineryOperationsForms.h"

#include "lib/ovglob/GlobalTools.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/machinery/WorkListRecords.h"
#include "vek/machinery/forms/ListScreenParts.h"
#include "vek/machinery/forms/MachineryScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace MachineryOperations;

namespace {

constexpr int PanelHeight = 30;

QWidget *Panel(QWidget *Parent, const char *Name, QLabel *Label, QWidget *Control)
{
    auto *panel = new QWidget(Parent);
    panel->setObjectName(QLatin1String(Name));
    panel->setFixedHeight(PanelHeight);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 2, 8, 2);
    if (Label) {
        Label->setFixedWidth(110);
        Label->setBuddy(Control);
        row->addWidget(Label);
    }
    row->addWidget(Control, 1);
    return panel;
}

// The edit's post; a failure is reported and gives false, the row still in edit.
bool PostIfEditing(TDataSet *DataSet)
{
    try {
        if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
            DataSet->Post();
        return true;
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("PostIfEditing()"));
        return false;
    }
}

bool LocalUseKept()
{
    return CompanySettings::IsPemberlo() || CompanySettings::IsVantrelGroup();
}

} // namespace

TfrmMachOpsMaint::TfrmMachOpsMaint(TMode Mode, TDataSet *Row, bool Adding, bool UserDefined, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FMode(Mode), FRow(Row), FAdding(Adding)
{
    setObjectName(QStringLiteral("frmMachOpsMaint"));
    SetHelpContext(15403);
    const QString word = KindWord(Mode);
    setWindowTitle((Adding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(word));
    // A new operation is one of the user's.
    const bool userDefined = Adding || UserDefined;
    FStartName = Adding ? QString() : Row->FieldByName(QStringLiteral("Description"))->AsString();

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new QLabel(word, body);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFixedHeight(PanelHeight);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    lblOperation = new QLabel(Mode == omCategories ? QStringLiteral("Tas&k Category") : QStringLiteral("O&peration"), body);
    edtOperation = new QLineEdit(FStartName, body);
    edtOperation->setObjectName(QStringLiteral("edtOperation"));
    edtOperation->setMaxLength(60);
    // The picture only raises the words' first letters: it refuses nothing, any script included.
    edtOperation->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), edtOperation, true));
    edtOperation->setEnabled(Adding || UserDefined);
    paName = Panel(body, "paName", lblOperation, edtOperation);
    column->addWidget(paName);

    lblVEKOperation = new QLabel(QStringLiteral("&VEK Operation"), body);
    cbVEKOperation = new QComboBox(body);
    cbVEKOperation->setObjectName(QStringLiteral("cbVEKOperation"));
    paVEKOperation = Panel(body, "paVEKOperation", lblVEKOperation, cbVEKOperation);
    column->addWidget(paVEKOperation);
    const bool showOperation = userDefined && Mode == omOperations;
    paVEKOperation->setVisible(showOperation);
    if (showOperation) {
        dBLists::FillMachOps(cbVEKOperation, 0, -1);
        TField *internal = Row->FieldByName(QStringLiteral("InternalMachOpID"));
        const int index = internal->IsNull() ? -1 : Global::FindID(cbVEKOperation, internal->AsInteger());
        cbVEKOperation->setCurrentIndex(index >= 0 ? index : (cbVEKOperation->count() > 0 ? 0 : -1));
        cbVEKOperation->setEnabled(Adding || TGlobalPermission::IsAdmin());
    }

    cbIsCurrent = new QCheckBox(QStringLiteral("Is Current"), body);
    cbIsCurrent->setObjectName(QStringLiteral("cbIsCurrent"));
    TField *current = Row->FieldByName(QStringLiteral("IsCurrent"));
    cbIsCurrent->setChecked(Adding || current->IsNull() || current->AsBoolean());
    cbIsCurrent->setEnabled(Adding || Row->FieldByName(QStringLiteral("MachOpID"))->AsInteger() > 0);
    paIsCurrent = Panel(body, "paIsCurrent", nullptr, cbIsCurrent);
    column->addWidget(paIsCurrent);

    int height = 10;
    for (QWidget *panel : {static_cast<QWidget *>(title), paName, paVEKOperation, paIsCurrent})
        if (!panel->isHidden())
            height += PanelHeight;
    body->setGeometry(0, 0, 400, height);
    resize(400, height + paKeyButtons()->height() + 20);

    for (QWidget *control : {static_cast<QWidget *>(edtOperation), static_cast<QWidget *>(cbVEKOperation),
                             static_cast<QWidget *>(cbIsCurrent)})
        if (!control->isHidden() && control->isEnabled() && control->parentWidget()->isVisibleTo(this)) {
            control->setFocus();
            break;
        }
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

void TfrmMachOpsMaint::Store()
{
    TField *description = FRow->FieldByName(QStringLiteral("Description"));
    if (edtOperation->text() != description->AsString())
        description->SetAsString(edtOperation->text());
    if (!paVEKOperation->isHidden() && cbVEKOperation->currentIndex() >= 0)
        FRow->FieldByName(QStringLiteral("InternalMachOpID"))
            ->SetAsInteger(Global::SlotID(Global::ItemObject(cbVEKOperation, cbVEKOperation->currentIndex())));
    FRow->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(cbIsCurrent->isChecked());
}

void TfrmMachOpsMaint::OKClick()
{
    Store();
    const QString name = FRow->FieldByName(QStringLiteral("Description"))->AsString();
    // The messages name the operation whichever the mode.
    const QString word = KindWord(omOperations);
    const WorkListRecords::TNameRefusal refusal = WorkListRecords::RefuseName(
        word, name, FStartName, FAdding, [&] { return NameExists(name, FStartName); });
    if (!refusal.Text.isEmpty()) {
        if (refusal.PutBack) {
            FRow->FieldByName(QStringLiteral("Description"))->SetAsString(FStartName);
            edtOperation->setText(FStartName);
        }
        VekMessage::ShowMessageBox(word, QStringLiteral("Please Note"), refusal.Text, VekMessage::mkNote,
                                   VekMessage::taCenter);
        edtOperation->setFocus();
        return;
    }
    // The local-use box is never shown: bringing its row in line would only remove the business unit's row.
    const bool localBoxShown = false;
    if (!FAdding) {
        if (name != FStartName && !PostIfEditing(FRow)) {
            done(2);
            return;
        }
        if (LocalUseKept() && localBoxShown)
            BringLocalUseInLine(FRow->FieldByName(QStringLiteral("MachOpID"))->AsInteger(),
                                MultiClient::CurrentClientID, false);
        done(1);
        return;
    }
    try {
        FRow->FieldByName(QStringLiteral("MachOpId"))->SetAsInteger(Formulae::GetNextPrimaryID());
        FRow->FieldByName(QStringLiteral("UserDefined"))->SetAsBoolean(true);
        FRow->FieldByName(QStringLiteral("IsManual"))->SetAsBoolean(FMode == omCategories);
        if (LocalUseKept() && localBoxShown)
            BringLocalUseInLine(FRow->FieldByName(QStringLiteral("MachOpID"))->AsInteger(),
                                MultiClient::CurrentClientID, false);
        done(1);
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FRow,
                                     FMode == omCategories ? QStringLiteral("Add New Manual Task Category")
                                                           : QStringLiteral("Add New Machinery Operation"));
        done(2);
    }
}

namespace MachineryOperationsForms {

namespace {

bool RunDialog(TMode Mode, TDataSet *DataSet, bool Adding)
{
    bool userDefined = false;
    if (!Adding) {
        TField *field = DataSet->FindField(QStringLiteral("UserDefined"));
        userDefined = field && field->AsBoolean();
    }
    if (Adding)
        DataSet->Append();
    TfrmMachOpsMaint form(Mode, DataSet, Adding, userDefined, Global::MainForm());
    return T_KeyDlgDBTranForm::ShowForm(&form, DataSet, Adding ? 2 : 1);
}

} // namespace

bool AddMachineryOperation(TDataSet *DataSet)
{
    return RunDialog(omOperations, DataSet, true);
}

bool AddManualTaskCategory(TDataSet *DataSet)
{
    return RunDialog(omCategories, DataSet, true);
}

bool EditMachineryOperation(TDataSet *DataSet)
{
    return RunDialog(omOperations, DataSet, false);
}

bool EditManualTaskCategory(TDataSet *DataSet)
{
    return RunDialog(omCategories, DataSet, false);
}

std::unique_ptr<TovQuery> OpenMachOps(TMode Mode)
{
    ovData::Initialise();
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(QStringLiteral("Select * FROM MachOps"));
    q->SetRequestLive(true);
    q->OnNewRecord = [Mode](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        DataSet->FieldByName(QStringLiteral("IsManual"))->SetAsBoolean(Mode == omCategories);
    };
    q->Open();
    return q;
}

} // namespace MachineryOperationsForms

TfrmMachOps::TfrmMachOps(TMode Mode, QWidget *Parent) : QDialog(Parent), FMode(Mode)
{
    setObjectName(QStringLiteral("frmMachOps"));
    setWindowTitle(ListCaption(Mode));
    setProperty("HelpContext", 15402);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(ListCaption(Mode), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    outer->addWidget(title);
    const MachineryScreens::TListScreenParts parts = MachineryScreens::BuildListScreen(
        this, outer, "grdOperations", 15402, [this](QPushButton *Button) { ButtonClick(Button); }, [this] { UpdateStates(); });
    grdOperations = parts.Grid;
    btnAdd = parts.Add;
    btnEdit = parts.Edit;
    btnDelete = parts.Delete;
    btnClose = parts.Close;
    btnHelp = parts.Help;
    resize(600, 400);
}

TfrmMachOps::~TfrmMachOps() = default;

void TfrmMachOps::Load(int MachOpID)
{
    try {
        AddDefaultOperations();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AddDefaultOperations()"));
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(ListSQL(), dbUtil::ooReRaise);
    const bool operations = FMode == omOperations;
    QStringList headings = {QStringLiteral("Operation")};
    if (operations)
        headings << QStringLiteral("VEKOperation");
    headings << QStringLiteral("Current?");
    grdOperations->clear();
    grdOperations->setColumnCount(int(headings.size()));
    grdOperations->setHorizontalHeaderLabels(headings);
    const int widths[] = {35, 40, 8};
    // Never narrower than the column's title.
    for (int c = 0; c < headings.size(); ++c)
        grdOperations->setColumnWidth(
            c, std::max((c == headings.size() - 1 ? widths[2] : widths[c]) * fontMetrics().averageCharWidth() + 8,
                        grdOperations->horizontalHeader()->sectionSizeHint(c)));
    FRows.clear();
    grdOperations->setRowCount(0);
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("MachOpID"))->AsInteger();
        if (!InMode(FMode, id, q->FieldByName(QStringLiteral("IsManual"))->AsBoolean()))
            continue;
        const bool userDefined = q->FieldByName(QStringLiteral("UserDefined"))->AsBoolean();
        const int row = grdOperations->rowCount();
        grdOperations->insertRow(row);
        grdOperations->setItem(
            row, 0,
            new QTableWidgetItem(dBLists::GetMachOpDescription(id, q->FieldByName(QStringLiteral("Description"))->AsString())));
        int column = 1;
        if (operations) {
            QString mapped;
            if (userDefined) {
                TField *internal = q->FieldByName(QStringLiteral("InternalMachOpID"));
                const QString joined = q->FieldByName(QStringLiteral("VEKOperation"))->AsString();
                mapped = internal->IsNull() ? joined : dBLists::GetMachOpDescription(internal->AsInteger(), joined);
            }
            grdOperations->setItem(row, column++, new QTableWidgetItem(mapped));
        }
        grdOperations->setItem(row, column,
                               new QTableWidgetItem(q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean()
                                                        ? QStringLiteral("Yes")
                                                        : QStringLiteral("No")));
        FRows.push_back({id, userDefined});
    }
    int select = FRows.empty() ? -1 : 0;
    for (size_t r = 0; r < FRows.size(); ++r)
        if (FRows[r].ID == MachOpID)
            select = int(r);
    if (select >= 0) {
        grdOperations->setCurrentCell(select, 0);
        grdOperations->selectRow(select);
    }
    UpdateStates();
}

int TfrmMachOps::CurrentID() const
{
    const int row = grdOperations->currentRow();
    return row < 0 || row >= int(FRows.size()) ? -1 : FRows[size_t(row)].ID;
}

void TfrmMachOps::UpdateStates()
{
    const int row = grdOperations->currentRow();
    const bool has = row >= 0 && row < int(FRows.size());
    btnEdit->setEnabled(has);
    btnDelete->setEnabled(has && FRows[size_t(row)].UserDefined && TGlobalPermission::IsAdmin());
}

void TfrmMachOps::ButtonClick(QPushButton *Button)
{
    try {
        std::unique_ptr<TovQuery> ops = MachineryOperationsForms::OpenMachOps(FMode);
        const bool categories = FMode == omCategories;
        const int id = CurrentID();
        if (Button == btnAdd) {
            const bool added = categories ? MachineryOperationsForms::AddManualTaskCategory(ops.get())
                                          : MachineryOperationsForms::AddMachineryOperation(ops.get());
            if (added) {
                const int newID = ops->FieldByName(QStringLiteral("MachOpId"))->AsInteger();
                Load(newID);
                if (CurrentID() != newID)
                    throw Exception(QStringLiteral("Unable to locate new MachOpId"));
            }
        } else if (Button == btnEdit && id >= 0) {
            if (!ops->Locate(QStringLiteral("MachOpId"), id))
                throw Exception(QStringLiteral("Unable to locate edited MachOpId"));
            const bool edited = categories ? MachineryOperationsForms::EditManualTaskCategory(ops.get())
                                           : MachineryOperationsForms::EditMachineryOperation(ops.get());
            if (edited) {
                Load(id);
                if (CurrentID() != id)
                    throw Exception(QStringLiteral("Unable to locate edited MachOpId"));
            }
        } else if (Button == btnDelete && id > 0) {
            if (!ops->Locate(QStringLiteral("MachOpId"), id))
                throw Exception(QStringLiteral("Unable to locate MachOpId"));
            if (categories ? DeleteManualTaskCategory(ops.get()) : DeleteMachineryOperation(ops.get()))
                Load(-1);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmMachOps.ButtonClick()"));
    }
    UpdateStates();
}

namespace MachineryScreens {

namespace {

void ShowList(TMode Mode, const QString &Routine)
{
    try {
        TfrmMachOps form(Mode, Global::MainForm());
        form.Load();
        KeyForms::ShowModal(&form);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MachineryScreens.") + Routine);
    }
}

} // namespace

void ShowMachineryOperations()
{
    ShowList(omOperations, QStringLiteral("ShowMachineryOperations()"));
}

void ShowManualTaskCategories()
{
    ShowList(omCategories, QStringLiteral("ShowManualTaskCategories()"));
}

} // namespace MachineryScreens
