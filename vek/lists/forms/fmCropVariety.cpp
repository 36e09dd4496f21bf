/*
 * Adds or edits one variety of a crop through the caller's dataset, with the wording switched to
 * clones for viticulture-only data. The constructor fills the controls from the current row, and
 * leaving the name box for the first time may suggest a CA code for a new variety. OK copies the
 * controls into the row and validates the row, so the copy has to come first. A new row then gets
 * its ID and is left unposted, while an edited row is posted here only if its name changed. The
 * dialog ends with 1 on success and 2 on failure; a refused entry keeps it open. Deletion goes
 * through the routine shared with crops.
 */
#include "vek/lists/forms/fmCropVariety.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/lists/forms/RecordDialogRun.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QChar kNoBreak(0xA0);

QString KindWord(bool VitOnly)
{
    return VitOnly ? QStringLiteral("Clone") : QStringLiteral("Variety");
}

} // namespace

// The dataset must already be in its insert or edit state for a new row, since the default cost
// unit is written to it here and only when the state is dsInsert. CropID selects the crop's names
// and codes, and PlantUnitID limits the cost units on offer.
TfrmCropVariety::TfrmCropVariety(TDataSet *DataSet, bool IsEdit, int CropID, int PlantUnitID, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FIsEdit(IsEdit), FCropID(CropID), FPlantUnitID(PlantUnitID)
{
    setObjectName(QStringLiteral("frmCropVariety"));
    FVitOnly = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    const QString cropName = dBLists::GetCropName(CropID);
    setWindowTitle((IsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(KindWord(FVitOnly)));
    FTitle = new QLabel(cropName + QLatin1Char(' ') +
                            (FVitOnly ? QStringLiteral("Clone Maintenance") : QStringLiteral("Variety Maintenance")),
                        this);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FTitle->setGeometry(12, 8, 360, 20);
    FStartName = IsEdit ? DataSet->FieldByName(QStringLiteral("Variety"))->AsString() : QString();

    int top = 36;
    // Places one label and control and moves down 28 pixels. A hidden row returns before that
    // step, so it leaves no gap, but its control still exists and is still read on OK.
    const auto row = [this, &top](const QString &Text, QWidget *Edit, bool Visible) {
        auto *label = new QLabel(Text, this);
        label->setBuddy(Edit);
        label->setVisible(Visible);
        Edit->setVisible(Visible);
        if (!Visible)
            return;
        label->setGeometry(12, top + 3, 130, 18);
        Edit->move(150, top);
        top += 28;
    };
    FName = new QComboBox(this);
    FName->setObjectName(QStringLiteral("edVariety"));
    FName->setEditable(true);
    FName->setInsertPolicy(QComboBox::NoInsert);
    FName->resize(200, 22);
    FName->lineEdit()->setMaxLength(50);
    FName->lineEdit()->setValidator(
        new TPictureValidator(Inputs::DefaultMask, Inputs::DefaultInvalidChars, FName->lineEdit()));
    // The filter watches the inner line edit, because in an editable combo box that is the widget
    // which receives the keyboard focus.
    FName->lineEdit()->installEventFilter(this);
    FCACode = new QLineEdit(this);
    FCACode->setObjectName(QStringLiteral("edCACode"));
    FCACode->resize(100, 22);
    FSeedCost = new QLineEdit(this);
    FSeedCost->setObjectName(QStringLiteral("edSeedCost"));
    FSeedCost->setMaxLength(10);
    FSeedCost->resize(100, 22);
    FUnit = new QComboBox(this);
    FUnit->setObjectName(QStringLiteral("cbSeedCostUnit"));
    FUnit->resize(160, 22);
    row(FVitOnly ? QStringLiteral("Clone") : QStringLiteral("&Variety"), FName, true);
    row(QStringLiteral("CA Cod&e"), FCACode, AppContext::Current.Settings.ShowCACode);
    row(FVitOnly ? QStringLiteral("&Plant Cost") : QStringLiteral("Seed/Plant &Cost"), FSeedCost, true);
    row(FVitOnly ? QStringLiteral("Plant Cost &Units") : QStringLiteral("Seed/Plant Cost &Units"), FUnit, true);
    // The height follows the visible rows: four rows end at 36 + 4 * 28 = 148 and give 204, and
    // without the CA code row it is 176.
    resize(400, top + 56);

    // Standard names of the crop that no variety of the client has yet.
    if (!FVitOnly) {
        try {
            QStringList used;
            // Names are gathered across all crops, trimmed and upper-cased, so a standard name
            // already used under another crop is left out too.
            std::unique_ptr<TovQuery> own = dbUtil::OpenQuery(QStringLiteral("SELECT Variety FROM CropVarieties"));
            for (own->First(); !own->Eof(); own->Next())
                used << own->Field(0)->AsString().trimmed().toUpper();
            TovQuery query;
            // The standard names come from a separate database, matched by the crop's name and not
            // by its ID. If either query fails the error is shown and the dialog goes on; the name
            // can still be typed.
            query.SetDatabaseName(QStringLiteral("VEKCBLocal"));
            query.SetSQL(QStringLiteral(
                "SELECT CropsAndVarieties.Crop_name, CropsAndVarieties.Variety_name FROM CropsAndVarieties WHERE "
                "(((CropsAndVarieties.Crop_name)=:pCropName) AND ((CropsAndVarieties.Variety_name)<>'Other' And "
                "(CropsAndVarieties.Variety_name)<>'Unspecified')) ORDER BY CropsAndVarieties.Variety_name;"));
            query.ParamByName(QStringLiteral("pCropName")).SetAsString(cropName.trimmed());
            query.Open();
            for (query.First(); !query.Eof(); query.Next()) {
                const QString name = query.Field(1)->AsString().trimmed();
                if (!name.isEmpty() && !used.contains(name.toUpper()) && !FStandard.contains(name))
                    FStandard << name;
            }
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCropVariety.FormShow()"));
        }
    }
    const QString current = DataSet->FieldByName(QStringLiteral("Variety"))->AsString();
    if (!FStandard.isEmpty()) {
        QStringList items = FStandard;
        // The row's own name counts as used and so was filtered out above; it is put back so that
        // the list also contains the value being edited.
        if (!current.trimmed().isEmpty() && !items.contains(current.trimmed()))
            items << current.trimmed();
        items.sort(Qt::CaseInsensitive);
        FName->addItems(items);
    }
    // Has to follow addItems, which selects the first item of a previously empty combo and would
    // otherwise leave that name in the box.
    FName->setEditText(current);

    // Cost units of the planting unit's type.
    const QString letter = Units::GetUnitTypeCode(PlantUnitID);
    if (TUnitsList *list = Units::GetUnitsList())
        for (int i = 0; i < list->Count(); ++i)
            if (list->GetObject(i)->TypeShort == letter && !letter.isEmpty())
                FUnit->addItem(list->GetObject(i)->NameLong, list->GetObject(i)->UnitID);
    TField *unit = DataSet->FieldByName(QStringLiteral("SeedCostUnit"));
    // A new row without a cost unit gets a default that depends on the metric setting.
    if (DataSet->State() == dsInsert && (unit->IsNull() || unit->AsInteger() == 0))
        unit->SetAsInteger(Units::UseMetricUnits ? 3 : 20);
    // findData gives -1 when the row's unit is not among those offered. The combo then shows no
    // selection, and the user must choose a unit before OK succeeds.
    FUnit->setCurrentIndex(FUnit->findData(unit->AsInteger()));
    FCACode->setText(DataSet->FieldByName(QStringLiteral("CACode"))->AsString());
    TField *cost = DataSet->FieldByName(QStringLiteral("SeedCost"));
    FSeedCost->setText(cost->IsNull() ? QString() : cost->AsString());

    // Existing click handlers are removed first, so that only btOKClick closes the dialog or keeps
    // it open.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    if (IsEdit)
        FSeedCost->setFocus();
    else
        FName->setFocus();
}

bool TfrmCropVariety::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FName->lineEdit() && Event->type() == QEvent::FocusOut)
        NameExit();
    return T_KeyDlgDBTranForm::eventFilter(Watched, Event);
}

// Suggests a CA code once, when the name of a new variety is first left. A code that is already
// there is never overwritten.
void TfrmCropVariety::NameExit()
{
    if (FIsEdit || FNameLeft)
        return;
    // Set before any lookup, so a failed query or a code the user clears later does not start the
    // suggestion again.
    FNameLeft = true;
    if (!FCACode->text().isEmpty())
        return;
    try {
        QString code;
        // The crop's own code is preferred. For viticulture-only data it is skipped, and the code
        // comes from the crop's varieties alone.
        if (!FVitOnly)
            code = dbUtil::GetSQLString(QStringLiteral("SELECT CACode FROM CropNames WHERE CropID = %1").arg(FCropID),
                                        QString(), dbUtil::CurrentDataAlias)
                       .trimmed();
        if (code.isEmpty()) {
            std::unique_ptr<TovQuery> varieties =
                dbUtil::OpenQuery(QStringLiteral("SELECT CACode FROM CropVarieties WHERE CropID = %1").arg(FCropID));
            // The loop runs on after a hit, so the last non-blank code read wins: codes "A", ""
            // and "B" give "B". With none found the box stays empty.
            for (varieties->First(); !varieties->Eof(); varieties->Next())
                if (!varieties->Field(0)->AsString().trimmed().isEmpty())
                    code = varieties->Field(0)->AsString().trimmed();
        }
        FCACode->setText(code);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCropVariety.edVarietyExit()"));
    }
}

// Moves the controls into the row without checking them; Invalid judges the result afterwards.
// Empty boxes become null rather than empty strings.
void TfrmCropVariety::CopyControls()
{
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert)
        FDataSet->Edit();
    const auto set = [this](const char *Field, const QVariant &Value) {
        TField *f = FDataSet->FieldByName(QLatin1String(Field));
        // Skipping equal values keeps unchanged fields from being assigned again.
        if (f->AsVariant() != Value)
            f->SetAsVariant(Value);
    };
    set("Variety", FName->currentText().isEmpty() ? QVariant() : QVariant(FName->currentText()));
    // The crop is filled in only when missing, so an existing variety is never moved to another
    // crop.
    if (FDataSet->FieldByName(QStringLiteral("CropID"))->IsNull())
        set("CropID", FCropID);
    set("CACode", FCACode->text().isEmpty() ? QVariant() : QVariant(FCACode->text()));
    // Text that does not parse as a number, an empty box included, stores a null cost rather than
    // 0.
    bool number = false;
    const double cost = FSeedCost->text().trimmed().toDouble(&number);
    set("SeedCost", number ? QVariant(cost) : QVariant());
    set("SeedCostUnit", FUnit->currentIndex() < 0 ? QVariant() : FUnit->currentData());
}

void TfrmCropVariety::Refuse(const QString &Text, QWidget *Focus)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               Text + QStringLiteral("\n\nPlease try again."), VekMessage::mkNote,
                               VekMessage::taCenter);
    // Focus is set after the message box has closed, since the box takes the focus while it is
    // open.
    Global::TrySetFocus(Focus);
}

// Checks the row, not the controls, so it relies on CopyControls having run. It stops at the first
// problem, tells the user, and returns true to keep the dialog open.
bool TfrmCropVariety::Invalid()
{
    const QString kind = FVitOnly ? QStringLiteral("Clone") + kNoBreak : QStringLiteral("Variety");
    const QString name = FDataSet->FieldByName(QStringLiteral("Variety"))->AsString();
    if (name.trimmed().isEmpty()) {
        Refuse(QStringLiteral("\"%1\" must have a value").arg(kind), FName);
        return true;
    }
    TField *unit = FDataSet->FieldByName(QStringLiteral("SeedCostUnit"));
    // The unit must be set, be visible in the combo and be convertible to the crop's planting
    // unit. A cost per unit of another type could not be related to the sowing figures.
    if (unit->IsNull() || unit->AsInteger() < 1 || FUnit->currentText().isEmpty() ||
        !Units::UnitsCompatible(unit->AsInteger(), FPlantUnitID)) {
        Refuse(QStringLiteral("\"%1\" must have a value")
                   .arg(FVitOnly ? QStringLiteral("Plant Cost Units") : QStringLiteral("Seed/Plant Cost Units")),
               FUnit);
        return true;
    }
    // A name that differs from the starting one only in case or outer spaces skips the lookup,
    // which could otherwise find the variety's own row: "merlot" may become "Merlot". For a new
    // variety the starting name is empty, so the lookup runs. Names need to be unique only within
    // the crop.
    if (name.trimmed().compare(FStartName.trimmed(), Qt::CaseInsensitive) != 0 &&
        dbUtil::NameTaken(QStringLiteral("CropVarieties"), QStringLiteral("Variety"), name.trimmed(),
                          {QStringLiteral("CropID")}, {FDataSet->FieldByName(QStringLiteral("CropID"))->AsInteger()})) {
        if (FIsEdit) {
            // When editing, the old name is restored in both the row and the box, so the two agree
            // for the next attempt. When adding, the typed name is kept for correction.
            FDataSet->FieldByName(QStringLiteral("Variety"))->SetAsString(FStartName);
            FName->setEditText(FStartName);
            Refuse(QStringLiteral("Edited %1 already exists").arg(kind), FName);
        } else {
            Refuse(QStringLiteral("%1 \"%2\" already exists").arg(kind, name), FName);
        }
        return true;
    }
    return false;
}

void TfrmCropVariety::btOKClick()
{
    try {
        CopyControls();
        // A refusal returns without calling done, so the dialog stays open with the row still in
        // edit or insert.
        if (Invalid())
            return;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCropVariety.btOKClick()"));
        return;
    }
    if (!FIsEdit) {
        try {
            // The ID is drawn only after validation, so refused attempts do not use one up. The
            // row is not posted here; the dialog closes with it still pending.
            FDataSet->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(Formulae::GetNextPrimaryID());
            FDataSet->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
            done(1);
        } catch (...) {
            Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet,
                                         QStringLiteral("TfrmCropVariety.btOKClick()"));
            done(2);
        }
        return;
    }
    // This comparison is exact, unlike the one in Invalid, so a change of case alone also counts
    // as a rename and is posted at once. Other changes are left in the edit buffer when the dialog
    // closes.
    if (FDataSet->FieldByName(QStringLiteral("Variety"))->AsString() != FStartName) {
        try {
            FDataSet->Post();
            FRenamed = true;
        } catch (...) {
            // The exception is kept, not shown, so that the caller can report it after the dialog
            // has closed with 2.
            FPostError = std::current_exception();
            done(2);
            return;
        }
    }
    done(1);
}

namespace fmCropVariety {

namespace {

bool RunDialog(TDataSet *Table, bool IsEdit, int CropID, int PlantUnitID)
{
    // The dialog is built by a callback, so the runner decides when its constructor touches the
    // row. The callback captures by reference and must not outlive this call.
    return RecordDialogRun::Run<TfrmCropVariety>(
        Table, IsEdit, [&] { return std::make_unique<TfrmCropVariety>(Table, IsEdit, CropID, PlantUnitID); });
}

} // namespace

bool ShowAddVariety(TDataSet *VarietyTable, int CropID, int PlantUnitID)
{
    return RunDialog(VarietyTable, false, CropID, PlantUnitID);
}

bool ShowEditVariety(TDataSet *VarietyTable, int CropID, int PlantUnitID)
{
    return RunDialog(VarietyTable, true, CropID, PlantUnitID);
}

// Acts on the row the table currently stands on, whose ID and name are read before the shared
// deletion starts. The client's data type only changes the word used in the questions, not what is
// deleted.
bool DeleteCropVariety(TDataSet *VarietyTable)
{
    const bool vit = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    return fmCropNames::DeleteCropItem(VarietyTable, RecDelete::ckVariety, QStringLiteral("VarietyID"),
                                       VarietyTable->FieldByName(QStringLiteral("VarietyID"))->AsInteger(),
                                       KindWord(vit), VarietyTable->FieldByName(QStringLiteral("Variety"))->AsString(),
                                       QStringLiteral("fmCropVariety.DeleteCropVariety()"));
}

} // namespace fmCropVariety
