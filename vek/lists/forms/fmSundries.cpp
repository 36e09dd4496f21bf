/*
 * Runs the dialog for one sundry item directly on the caller's dataset: the controls write their
 * fields while the user works, and LoadControls reads them back. Show opens the dialog, and its
 * first display runs FormShow, which notes the stored name and unit, fills in a default unit and
 * loads the controls. OKClick checks the name and, for an existing item, posts the row and calls
 * for a back calculation when the unit has changed. The values noted at opening decide what counts
 * as a change.
 */
#include "vek/lists/forms/fmSundries.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/base/Errors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

using namespace ConsumableDialogs;

namespace {

const QString kWord = QStringLiteral("Sundry Item");

const Global::TPlacedControls kControls{140};

} // namespace

TfrmSundries::TfrmSundries(TDataSet *DataSet, bool Adding, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FAdding(Adding), FOptions(ConsumableDialogs::Options())
{
    setObjectName(QStringLiteral("TfrmSundries"));
    setWindowTitle(kWord);
    SetHelpContext(15109);

    auto *data = new QWidget(this);
    data->setObjectName(QStringLiteral("paData"));
    data->resize(400, 10);
    auto panel = [data](const char *Name, int Height) { return kControls.Panel(data, Name, Height); };
    QWidget *title = panel("paTitle", 30);
    auto *titleLabel = kControls.Label(title, QStringLiteral("Sundries Maintenance"), 10, 4, 300);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);

    QWidget *main = panel("paMain", 86);
    kControls.Label(main, QStringLiteral("Sundry &Name"), 10, 4)->setBuddy(FName = new QLineEdit(main));
    FName->setObjectName(QStringLiteral("edName"));
    FName->setGeometry(150, 4, 240, 22);
    FName->setMaxLength(50);
    kControls.Label(main, QStringLiteral("Cost per &Purchase Unit"), 10, 30)->setBuddy(FCost = new QLineEdit(main));
    FCost->setObjectName(QStringLiteral("edCost"));
    FCost->setGeometry(150, 30, 90, 22);
    FCost->setMaxLength(10);
    kControls.Label(main, QStringLiteral("&Units"), 10, 56)->setBuddy(FUnits = new TwwDBComboBox(main));
    FUnits->setObjectName(QStringLiteral("cbUnits"));
    FUnits->setGeometry(150, 56, 160, 22);

    QWidget *variance = panel("paVariance", 56);
    kControls.Label(variance, QStringLiteral("Inventory % Variance Limit"), 10, 4, 170);
    kControls.Label(variance, QStringLiteral("Inventory $ Variance Limit"), 10, 30, 170);
    variance->setVisible(FOptions.ConsumableInterfacing);

    QWidget *include = panel("paInclude", 28);
    FInclude = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), include);
    FInclude->setObjectName(QStringLiteral("chkInclude"));
    FInclude->setGeometry(150, 4, 240, 20);
    include->setVisible(FDataSet && FDataSet->FindField(QStringLiteral("CurrentlyinUse")));
    SizeToPanels(this, data, 44);
    FormResize();

    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    // textEdited fires for typing but not for setText, so LoadControls does not write the name
    // back. The combo and checkbox signals fire in both cases, which is why their handlers test
    // FLoading.
    connect(FName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        WriteField(FDataSet, QStringLiteral("Consumable"), MaskTypedName(FName, Text));
    });
    connect(FName, &QLineEdit::editingFinished, this, [this] { NameExit(); });
    connect(FCost, &QLineEdit::textEdited, this, [this](const QString &Text) {
        WriteField(FDataSet, QStringLiteral("Cost"), Text.trimmed().isEmpty() ? QVariant() : QVariant(Text));
    });
    connect(FUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("SundUnitId"), ComboUnit(FUnits));
    });
    connect(FInclude, &QCheckBox::toggled, this, [this](bool On) {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("CurrentlyInUse"), On);
    });
}

// A spontaneous show comes from the window system, such as a restore after minimising. Running
// FormShow then would replace the opening values with ones already edited.
void TfrmSundries::showEvent(QShowEvent *Event)
{
    T_KeyDlgDBTranForm::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfrmSundries::LoadControls()
{
    FLoading = true;
    // The guard lowers the flag even if a field read throws; left raised, it would stop unit and
    // checkbox changes from reaching the row.
    const auto done = qScopeGuard([this] { FLoading = false; });
    FName->setText(FDataSet->FieldByName(QStringLiteral("Consumable"))->AsString());
    FCost->setText(FDataSet->FieldByName(QStringLiteral("Cost"))->AsString());
    FillUnitCombo(FUnits, QString(), !FUnitsFilled, UnitOf(FDataSet, QStringLiteral("SundUnitId")));
    FUnitsFilled = true;
    if (TField *f = FDataSet->FindField(QStringLiteral("CurrentlyinUse")))
        FInclude->setChecked(f->AsBoolean());
}

void TfrmSundries::FormShow()
{
    try {
        if (!FAdding) {
            // Read before NameExit, which may write a default unit. Read later, that default would
            // pass for the stored unit and OKClick would see no change.
            FNameAtOpening = FDataSet->FieldByName(QStringLiteral("Consumable"))->Value();
            FUnitAtOpening = UnitOf(FDataSet, QStringLiteral("SundUnitId"));
        }
        NameExit();
        setWindowTitle((FAdding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(kWord));
        // Set before LoadControls, so that the checkbox comes up ticked for a new item.
        if (FAdding && FInclude->parentWidget()->isVisibleTo(this))
            WriteField(FDataSet, QStringLiteral("CurrentlyInUse"), true);
        LoadControls();
        FName->setFocus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmSundries.FormShow()"));
    }
}

// Gives a row without a unit a default one: 2 with the metric option, otherwise 19. It runs at
// opening, on leaving the name box and on OK; a unit already in the row is left alone.
void TfrmSundries::NameExit()
{
    if (!Editing(FDataSet) || !FDataSet->FieldByName(QStringLiteral("SundUnitId"))->IsNull())
        return;
    FDataSet->FieldByName(QStringLiteral("SundUnitId"))->SetAsInteger(FOptions.Metric ? 2 : 19);
    // Without the blocker, the combo's change signal would write the same field a second time.
    const QSignalBlocker block(FUnits);
    FUnits->SetValue(QString::number(FOptions.Metric ? 2 : 19));
}

void TfrmSundries::OKClick()
{
    RunOK(this, FDataSet, kWord, [&] {
        // Covers text that got into the box without typing and so raised no textEdited.
        if (FDataSet->FieldByName(QStringLiteral("Consumable"))->AsString() != FName->text())
            WriteField(FDataSet, QStringLiteral("Consumable"), FName->text());
        NameExit();
        if (NameRefused(FDataSet, kWord, FAdding, FNameAtOpening, kWord)) {
            LoadControls();
            FName->setFocus();
            return;
        }
        if (!FAdding) {
            const int conID = FDataSet->FieldByName(QStringLiteral("ConID"))->AsInteger();
            if (FDataSet->FieldByName(QStringLiteral("Consumable"))->AsString() != FNameAtOpening.toString()) {
                // The rename is saved on its own first, so the main panel can show it whatever the unit answer.
                if (!Global::PostIfEditing(FDataSet)) {
                    done(2);
                    return;
                }
                // Set only once the rename is stored. Show refreshes the main panel on it even if
                // the dialog is cancelled after a refused unit change.
                FNameChanged = true;
            }
            // setResult records the code without closing the dialog; it goes back to 0 below if
            // the unit change is refused.
            setResult(1);
            if (Editing(FDataSet))
                FDataSet->Post();
            const int unit = UnitOf(FDataSet, QStringLiteral("SundUnitId"));
            // The row is already posted here, so a refusal cannot just cancel the edit. If the
            // unit went from 2 to 19 and the calculation returns false, PutBackUnits is given 2 to
            // restore, and the dialog stays open with its controls reloaded. An unchanged unit
            // skips the calculation.
            if (unit != FUnitAtOpening && !dBLists::BackCalculateOnConsumableUnitsChange(
                                              ConsumablesModel::ctSundry, conID, FUnitAtOpening, unit, false, true)) {
                PutBackUnits(FDataSet, {{QStringLiteral("SundUnitId"), FUnitAtOpening}});
                setResult(0);
                LoadControls();
                return;
            }
            done(1);
            return;
        }
        // A new item has no earlier unit to convert from, so it needs just the stamp before
        // closing.
        StampNewConsumable(FDataSet, ConsumablesModel::ctSundry, FOptions.ConsumableInterfacing);
        done(1);
    });
}

// ---------------------------------------------------------------------------------------------------------------

namespace fmSundries {

namespace {

bool Show(TDataSet *DataSet, bool Adding)
{
    ReopenForDialog({&TLists::Units});
    // The callback copies the flag out of the form into this local, which is read after the dialog
    // has ended.
    bool renamed = false;
    const bool result =
        ShowDialog<TfrmSundries>(DataSet, Adding, {}, [&renamed](TfrmSundries &Form) { renamed = Form.NameChanged(); });
    if (!Adding && renamed)
        Global::RefreshMainPanelView(0);
    return result;
}

} // namespace

bool AddSundry(TDataSet *DataSet, bool)
{
    return Show(DataSet, true);
}

bool EditSundry(TDataSet *DataSet, bool)
{
    return Show(DataSet, false);
}

bool DeleteSundry(TDataSet *DataSet)
{
    return ConsumablesModel::DeleteConsumable(DataSet, ConsumablesModel::ctSundry);
}

} // namespace fmSundries
