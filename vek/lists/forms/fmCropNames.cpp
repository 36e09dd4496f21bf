/*
 * Adds, edits and deletes the crops of a client, which a vine-only client sees worded as
 * varieties. The dialog reads the caller's dataset row into its controls when it is built, and
 * pressing OK copies them back, checks the row and then either prepares a new crop or saves the
 * edit. An edit that changes the planting unit can also rescale the sow rates of the crop's
 * records and mend the seed cost units of its varieties, inside one transaction with the row
 * itself. Deletion works apart from the dialog: it asks twice, then removes the rows carrying the
 * key, again in a transaction. The steps report failure through a dialog result or a false return,
 * and a transaction is ended here just when it was started here.
 */
#include "vek/lists/forms/fmCropNames.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/lists/forms/RecordDialogRun.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/lists/RecDelete.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace fmCropNames {

namespace {

// Follows "Variety" in the titles and labels. QString::trimmed() counts it as white space and
// strips it, which matters in Invalid().
const QChar kNoBreak(0xA0);

// True for the crop-only flag without the viticulture flag. The dialog then hides the special
// harvest, fodder and forage boxes, but their values are still loaded and written back.
bool SedrowickEdition()
{
    return Version::Flags().UseCropOnly && !Version::Flags().UseViticulture;
}

} // namespace

// Calls the registered step hook with the name of the step about to run, and does nothing when
// none is registered. It is called in the middle of the conversion and the deletion, so an
// exception from a hook takes the same path as a failure of the step itself.
void RunStepHook(const QString &Step)
{
    if (const auto &hook = Registry::Entry<TStepHook>())
        hook(Step);
}

} // namespace fmCropNames

using namespace fmCropNames;

// Builds the controls, fills the lists, puts the defaults of a new crop into the dataset row and
// then loads the controls from that row. Adding and editing therefore share one loading path, and
// the defaults must be set before the loading starts.
TfrmCropNames::TfrmCropNames(TDataSet *DataSet, bool IsEdit, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FIsEdit(IsEdit)
{
    setObjectName(QStringLiteral("frmCropNames"));
    FVitOnly = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    const QString word = FVitOnly ? QStringLiteral("Variety") + kNoBreak : QStringLiteral("Crop");
    setWindowTitle((IsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(word));
    // The stored name is the baseline for two later tests: the duplicate check, which must let a
    // crop keep its own name, and the rename test in EditOK(). It is empty for a new crop.
    FStartName = IsEdit ? DataSet->FieldByName(QStringLiteral("CropName"))->AsString() : QString();

    auto *heading =
        new QLabel(FVitOnly ? QStringLiteral("Variety Maintenance") : QStringLiteral("Crop Maintenance"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(12, 8, 300, 20);

    int top = 36;
    // Places one line of the form and moves top down by 28 pixels. A hidden line takes no room, so
    // the lines below close up. The second control sits at 290, clear of a 130 wide unit combo
    // that starts at 150 and ends at 280.
    const auto row = [this, &top](const QString &Text, QWidget *Edit, bool Visible, QWidget *Beside = nullptr) {
        QLabel *label = Text.isEmpty() ? nullptr : new QLabel(Text, this);
        if (label) {
            label->setBuddy(Edit);
            label->setVisible(Visible);
        }
        Edit->setVisible(Visible);
        if (Beside)
            Beside->setVisible(Visible);
        if (!Visible)
            return label;
        if (label)
            label->setGeometry(12, top + 3, 130, 18);
        Edit->move(150, top);
        if (Beside)
            Beside->move(290, top);
        top += 28;
        return label;
    };
    const auto combo = [this](const char *Name, int Width) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(Name));
        c->resize(Width, 22);
        return c;
    };
    const auto edit = [this](const char *Name, int Width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->resize(Width, 22);
        return e;
    };

    FType = combo("cbCropType", 200);
    FType->setEditable(true);
    FName = combo("cbCropName", 200);
    FName->setEditable(true);
    // Pressing Enter on a typed name must not add it to the drop-down, which holds just the
    // standard names for the type.
    FName->setInsertPolicy(QComboBox::NoInsert);
    FName->lineEdit()->setMaxLength(50);
    FName->lineEdit()->setValidator(
        new TPictureValidator(Inputs::DefaultMask, Inputs::DefaultInvalidChars, FName->lineEdit()));
    FCACode = edit("edCACode", 100);
    FCACode->setMaxLength(10);
    FCACode->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), FCACode));
    FPlantUnits = combo("cbPlantUnits", 130);
    FPlantPer = edit("edPlantUnitsPer", 90);
    FHarvestUnit = combo("cbHarvestUnit", 130);
    FHarvestPer = edit("edHarvestUnitPer", 90);
    for (QLineEdit *per : {FPlantPer, FHarvestPer})
        per->setReadOnly(true);
    FShortName = edit("edShortName", 50);
    FShortName->setMaxLength(3);
    // textEdited fires for typing but not for setText(), so changing the text here does not call
    // the handler again. setText() moves the cursor to the end, hence the saved position: without
    // it, typing in the middle of the text would jump.
    connect(FShortName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        const int at = FShortName->cursorPosition();
        FShortName->setText(Text.toUpper());
        FShortName->setCursorPosition(at);
    });
    const auto check = [this](const QString &Text, const char *Name) {
        auto *c = new QCheckBox(Text, this);
        c->setObjectName(QLatin1String(Name));
        c->resize(260, 22);
        return c;
    };
    FSpecialHarvest = check(QStringLiteral("Use Special Harvest &Units?"), "chkSpecialHarvestUnits");
    FFodder = check(QStringLiteral("Can Be Cut For &Fodder/Silage?"), "chkFodder");
    FPerennial = check(QStringLiteral("Is a Perennia&l?"), "chkPerennial");
    FForage = check(QStringLiteral("Can Be a Fora&ge Crop?"), "chkForage");

    const bool fodder =
        ConfigFiler::GetConfigBoolean(3, QStringLiteral("Fodder"), true) && !SedrowickEdition() && !FVitOnly;
    FTypeLabel =
        row(FVitOnly ? QStringLiteral("Variety Type") + kNoBreak : QStringLiteral("Crop &Type"), FType, !FVitOnly);
    FNameLabel = row(FVitOnly ? QStringLiteral("Variety Name") + kNoBreak : QStringLiteral("Crop &Name"), FName, true);
    row(QStringLiteral("CA Cod&e"), FCACode, AppContext::Current.Settings.ShowCACode);
    row(QStringLiteral("&Planting Units"), FPlantUnits, true, FPlantPer);
    row(QStringLiteral("H&arvest Units"), FHarvestUnit, true, FHarvestPer);
    row(QStringLiteral("&Short Name"), FShortName, true);
    row(QString(), FSpecialHarvest, !SedrowickEdition());
    row(QString(), FFodder, fodder);
    row(QString(), FPerennial, !FVitOnly);
    row(QString(), FForage, fodder);
    // The height follows the visible lines. A vine-only client without the CA code and with the
    // special harvest box has five of them: 36 + 5 * 28 = 176, so the form is 232 high.
    resize(420, top + 56);

    FillUnits(FPlantUnits, QStringLiteral("AMO"));
    FillUnits(FHarvestUnit, QStringLiteral("MO"));
    // A new crop's rates are per the program's area unit (hectare or acre), the unit its paddocks are measured in.
    const TUnitInfo *area = dbRecs::GlobalAreaUnit();
    const int areaID = area ? area->UnitID : -1;

    // Names the client already has, for the duplicate check and to keep them out of the standard names.
    {
        std::unique_ptr<TovQuery> names = dbUtil::OpenQuery(QStringLiteral("SELECT CropName FROM CropNames"));
        for (names->First(); !names->Eof(); names->Next())
            FCropNames << names->Field(0)->AsString().trimmed();
        FCropNames.sort();
    }
    // Needs FCropNames filled, since the names the client already has are left out of the standard
    // ones.
    BuildTypes();
    FType->addItems(FTypes);

    const auto set = [this](const char *Field, const QVariant &Value) {
        FDataSet->FieldByName(QLatin1String(Field))->SetAsVariant(Value);
    };
    if (IsEdit) {
        if (FDataSet->FieldByName(QStringLiteral("Perrenial"))->IsNull())
            set("Perrenial", false);
        // The unit is taken from the row, not from the combo, because CropTypeChanged() may select
        // another unit before the user touches anything. -1 stands for no unit, and EditOK() then
        // offers no conversion.
        TField *plant = FDataSet->FieldByName(QStringLiteral("PlantUnits"));
        FOldPlantUnit = plant->IsNull() ? -1 : plant->AsInteger();
    } else {
        set("Perrenial", false);
        set("SpecialHarvestUnits", false);
        set("PlantUnits", Units::UseMetricUnits ? 2 : 19);
        set("HarvestUnit", Units::UseMetricUnits ? 3 : 20);
        set("PlantUnitsPer", areaID);
        set("HarvestUnitPer", areaID);
        if (FVitOnly) {
            set("CropType", QStringLiteral("Vine"));
            set("Viticulture", true);
        }
    }
    FType->setEditText(FDataSet->FieldByName(QStringLiteral("CropType"))->AsString());
    FName->setEditText(FDataSet->FieldByName(QStringLiteral("CropName"))->AsString());
    FCACode->setText(FDataSet->FieldByName(QStringLiteral("CACode"))->AsString());
    FShortName->setText(FDataSet->FieldByName(QStringLiteral("ShortName"))->AsString());
    SelectUnit(FPlantUnits, FDataSet->FieldByName(QStringLiteral("PlantUnits"))->AsInteger());
    SelectUnit(FHarvestUnit, FDataSet->FieldByName(QStringLiteral("HarvestUnit"))->AsInteger());
    const auto per = [this](const char *Field) {
        return Units::GetUnitName(FDataSet->FieldByName(QLatin1String(Field))->AsInteger(),
                                  Units::unLong | Units::unSingular);
    };
    FPlantPer->setText(per("PlantUnitsPer"));
    FHarvestPer->setText(per("HarvestUnitPer"));
    FSpecialHarvest->setChecked(FDataSet->FieldByName(QStringLiteral("SpecialHarvestUnits"))->AsBoolean());
    FFodder->setChecked(FDataSet->FieldByName(QStringLiteral("Fodder"))->AsBoolean());
    // A vine-only client has no perennial box on screen, yet it is ticked here, so CopyControls()
    // stores the crop as perennial.
    FPerennial->setChecked(FVitOnly || FDataSet->FieldByName(QStringLiteral("Perrenial"))->AsBoolean());
    FForage->setChecked(FDataSet->FieldByName(QStringLiteral("Forage"))->AsBoolean());

    // Connected after the type text is loaded, so that loading does not trigger it. The handler is
    // called once by hand below, when the name and unit controls hold their values.
    connect(FType, &QComboBox::currentTextChanged, this, [this] { CropTypeChanged(); });
    // Drops whatever else was connected to the OK button's click, so that btOKClick() alone
    // decides whether the dialog closes. A refused entry has to leave it open.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    CropTypeChanged();
    FName->setFocus();
}

// Collects the crop types for the type combo and, per type, the standard names for the name combo.
// Types come from the standard table, then the client's own crops, then a fixed list. The first
// spelling met wins: "cereal" is not added after "Cereal".
void TfrmCropNames::BuildTypes()
{
    try {
        TovQuery query;
        query.SetDatabaseName(QStringLiteral("VEKCBLocal"));
        const QString nameColumn = FVitOnly ? QStringLiteral("Variety_name") : QStringLiteral("Crop_name");
        query.SetSQL(QStringLiteral("SELECT CropType, %1 AS StdName FROM CropsAndVarieties WHERE CropType IS NOT NULL "
                                    "GROUP BY CropType, %1 ORDER BY CropType, %1")
                         .arg(nameColumn));
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            const QString type = query.Field(0)->AsString().trimmed();
            if (type.isEmpty())
                continue;
            if (!FTypes.contains(type, Qt::CaseInsensitive))
                FTypes << type;
            const QString name = query.Field(1)->AsString().trimmed();
            // Names are filed under the upper-case type, the key CropTypeChanged() looks up. A
            // name the client already has is skipped; when editing, that includes the crop's own
            // name, which the constructor sets as edit text instead.
            if (!name.isEmpty() && !FCropNames.contains(name, Qt::CaseInsensitive))
                FTypeNames[type.toUpper()] << name;
        }
    } catch (...) {
        // A failure to read the standard table is reported but does not stop the dialog: the
        // client's types and the fixed list still follow, with few or no standard names.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCropNames.FormCreate()"));
    }
    std::unique_ptr<TovQuery> own = dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT CropType FROM CropNames"));
    QStringList extra;
    for (own->First(); !own->Eof(); own->Next())
        extra << own->Field(0)->AsString().trimmed();
    // The fixed types include "Tree", "Vine" and "Cotton", the words CropTypeChanged() tests for,
    // so these can be picked even when no table supplies them.
    extra << QStringList{"Cane",    "Cereal", "Cotton",    "Legume", "Oil Seed",
                         "Pasture", "Tree",   "Vegetable", "Vine",   "Other"};
    for (const QString &type : extra)
        if (!type.isEmpty() && !FTypes.contains(type, Qt::CaseInsensitive))
            FTypes << type;
    FTypes.sort(Qt::CaseInsensitive);
}

void TfrmCropNames::FillUnits(QComboBox *Combo, const QString &Letters)
{
    TUnitsList *list = Units::GetUnitsList();
    if (!list)
        return;
    for (int i = 0; i < list->Count(); ++i) {
        const TUnitInfo *unit = list->GetObject(i);
        // An empty string counts as contained in any string, so without the second test a unit
        // with no type letter would appear in both combos.
        if (Letters.contains(unit->TypeShort, Qt::CaseInsensitive) && !unit->TypeShort.isEmpty())
            Combo->addItem(unit->NameLong, unit->UnitID);
    }
}

void TfrmCropNames::SelectUnit(QComboBox *Combo, int UnitID)
{
    // findData() gives -1 for a unit that is not in the list, which leaves the combo with nothing
    // selected. SelectedUnit() reports that as -1 and CopyControls() stores it as null.
    Combo->setCurrentIndex(Combo->findData(UnitID));
}

int TfrmCropNames::SelectedUnit(const QComboBox *Combo) const
{
    return Combo->currentIndex() < 0 ? -1 : Combo->currentData().toInt();
}

// Refills the names for the chosen type and applies the type's unit rules. Both unit combos are
// unlocked first, so moving from "Cotton" to "Cereal" frees them again.
void TfrmCropNames::CropTypeChanged()
{
    const QString type = FType->currentText();
    const QString name = FName->currentText();
    // clear() also wipes the text being edited, so the name was saved above and is put back after
    // the refill. A type without standard names just gives an empty list.
    FName->clear();
    FName->addItems(FTypeNames.value(type.trimmed().toUpper()));
    FName->setEditText(name);
    FPlantUnits->setEnabled(true);
    FHarvestUnit->setEnabled(true);
    if (type.compare(QLatin1String("Tree"), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("Vine"), Qt::CaseInsensitive) == 0) {
        // The unit is found by its displayed name. If the list has no "Plants", the present
        // selection stays, but the combo is locked all the same.
        const int plants = FPlantUnits->findText(QStringLiteral("Plants"));
        if (plants >= 0)
            FPlantUnits->setCurrentIndex(plants);
        FPerennial->setChecked(true);
        FPlantUnits->setEnabled(false);
    } else if (type == QLatin1String("Cotton")) {
        // Only the exact word: cotton crops are weighed in the one unit the ginning results use.
        const int unit = Units::UseMetricUnits ? 2 : 19;
        SelectUnit(FPlantUnits, unit);
        SelectUnit(FHarvestUnit, unit);
        FPerennial->setChecked(false);
        FPlantUnits->setEnabled(false);
        FHarvestUnit->setEnabled(false);
    }
}

// Writes the controls into the dataset row without posting it. Invalid() reads the row rather than
// the controls, so this must run before it.
void TfrmCropNames::CopyControls()
{
    // A field is written just when its value differs, so unchanged fields are not touched.
    const auto set = [this](const QString &Field, const QVariant &Value) {
        TField *f = FDataSet->FieldByName(Field);
        if (f->AsVariant() != Value)
            f->SetAsVariant(Value);
    };
    // An emptied text is stored as null, not as an empty string.
    const auto text = [](const QString &Text) { return Text.isEmpty() ? QVariant() : QVariant(Text); };
    set(QStringLiteral("CropName"), text(FName->currentText()));
    set(QStringLiteral("CropType"), text(FType->currentText()));
    set(QStringLiteral("CACode"), text(FCACode->text()));
    set(QStringLiteral("ShortName"), text(FShortName->text()));
    const int plant = SelectedUnit(FPlantUnits);
    const int harvest = SelectedUnit(FHarvestUnit);
    set(QStringLiteral("PlantUnits"), plant < 0 ? QVariant() : QVariant(plant));
    set(QStringLiteral("HarvestUnit"), harvest < 0 ? QVariant() : QVariant(harvest));
    set(QStringLiteral("SpecialHarvestUnits"), FSpecialHarvest->isChecked());
    set(QStringLiteral("Fodder"), FFodder->isChecked());
    set(QStringLiteral("Perrenial"), FPerennial->isChecked());
    set(QStringLiteral("Forage"), FForage->isChecked());
    set(QStringLiteral("Viticulture"), FVitOnly);
}

void TfrmCropNames::Refuse(const QString &Text, QWidget *Focus)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               Text + QStringLiteral("\n\nPlease try again."), VekMessage::mkNote,
                               VekMessage::taCenter);
    Global::TrySetFocus(Focus);
}

// Checks the row in a fixed order (type, name, duplicate name) and stops at the first problem,
// after telling the user and moving the focus. True means the entry was refused and the dialog
// must stay open.
bool TfrmCropNames::Invalid()
{
    const auto label = [](const QLabel *Label) { return QString(Label->text()).remove(QLatin1Char('&')).trimmed(); };
    // Spelled out again rather than read from the label, because trimmed() would strip the
    // no-break space at its end.
    const QString typeLabel = FVitOnly ? QStringLiteral("Variety Type") + kNoBreak : label(FTypeLabel);
    const QString nameLabel = FVitOnly ? QStringLiteral("Variety Name") + kNoBreak : label(FNameLabel);
    const QString type = FDataSet->FieldByName(QStringLiteral("CropType"))->AsString().trimmed();
    const QString name = FDataSet->FieldByName(QStringLiteral("CropName"))->AsString().trimmed();
    if (type.isEmpty()) {
        Refuse(QStringLiteral("\"%1\" must have a value").arg(typeLabel), FType);
        return true;
    }
    if (name.isEmpty()) {
        Refuse(QStringLiteral("\"%1\" must have a value").arg(nameLabel), FName);
        return true;
    }
    // Both comparisons ignore case. Editing "Wheat" to "WHEAT" passes because it is still the
    // crop's own name, while changing it to "barley" is refused if the client has "Barley". For a
    // new crop the start name is empty, so any name goes on to the list test.
    if (name.compare(FStartName.trimmed(), Qt::CaseInsensitive) != 0 &&
        FCropNames.contains(name, Qt::CaseInsensitive)) {
        if (FIsEdit) {
            // CopyControls() has already put the refused name into the row, so the old one goes
            // back into the row as well as into the combo.
            FDataSet->FieldByName(QStringLiteral("CropName"))->SetAsString(FStartName);
            FName->setEditText(FStartName);
            Refuse(QStringLiteral("Edited %1 already exists").arg(nameLabel), FName);
        } else {
            Refuse(QStringLiteral("%1 \"%2\" already exists").arg(nameLabel, FName->currentText()), FName);
        }
        return true;
    }
    return false;
}

// Copies and checks first; a refusal or an error there leaves the dialog open for another try. An
// edit then goes on to EditOK(), while a new crop gets its ID and the growth stages of its type
// here.
void TfrmCropNames::btOKClick()
{
    try {
        CopyControls();
        if (Invalid())
            return;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCropNames.btOKClick()"));
        return;
    }
    if (FIsEdit) {
        EditOK();
        return;
    }
    try {
        // The ID is drawn after the checks have passed, so a refused entry does not use one up.
        // The growth stages added below need it to refer to the new crop.
        const int cropID = Formulae::GetNextPrimaryID();
        FDataSet->FieldByName(QStringLiteral("CropID"))->SetAsInteger(cropID);
        FDataSet->FieldByName(QStringLiteral("CropEndMonth"))->Clear();
        const QString type = FType->currentText();
        if (!type.trimmed().isEmpty()) {
            TovQuery stages;
            stages.SetDatabaseName(QStringLiteral("VEKCBLocal"));
            stages.SetSQL(QStringLiteral("SELECT CropGrowthStages.Crop_GS_Description FROM CropGrowthStages WHERE "
                                         "(((CropGrowthStages.CropType_Description)=:pCropType));"));
            stages.ParamByName(QStringLiteral("pCropType")).SetAsString(type);
            stages.Open();
            QStringList names;
            for (stages.First(); !stages.Eof(); stages.Next())
                names << stages.Field(0)->AsString().trimmed();
            if (!names.isEmpty())
                MasterItemDialogs::AddGrowthStagesToCrop(cropID, names);
        }
        // The new row is not posted in this method. Result 1 reports success, and 2 marks a
        // failure that has already been shown.
        done(1);
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet, QStringLiteral("Add New Crop Name"));
        done(2);
    }
}

// Asks about converting the sow rates if the planting unit changed, then saves everything in one
// transaction. The question comes before the transaction starts, so none is opened here while
// waiting for the user.
void TfrmCropNames::EditOK()
{
    const int cropID = FDataSet->FieldByName(QStringLiteral("CropID"))->AsInteger();
    const int newUnit = SelectedUnit(FPlantUnits);
    // Case counts here, unlike in the duplicate check: "wheat" to "Wheat" is a rename.
    const bool renamed = FDataSet->FieldByName(QStringLiteral("CropName"))->AsString() != FStartName;
    bool convert = false;
    // The question needs a known old unit, a known new one and a crop ID. It can appear though the
    // user never touched the unit: a "Tree" crop stored in another unit has "Plants" selected as
    // the dialog opens.
    if (FOldPlantUnit != -1 && newUnit != -1 && cropID != 0 && FOldPlantUnit != newUnit) {
        const QString word = FVitOnly ? QStringLiteral("Variety") + kNoBreak : QStringLiteral("Crop");
        const QString title = QCoreApplication::applicationName();
        const QString question =
            QStringLiteral("The Planting Units for this %1 has changed from %2 to %3.\n\n%4 will now recalculate the "
                           "Sow rates of all your cropping records for this crop type.\n\nnb. If the Seed/Plant cost "
                           "units of the Variety is no longer compatible (ie. not of the same type),  then %5 will set "
                           "the Seed/Plant cost unit to %6.")
                .arg(word, Units::GetUnitName(FOldPlantUnit, Units::unLong), FPlantUnits->currentText(), title, title,
                     FPlantUnits->currentText()) +
            QStringLiteral("\n\nDo you wish to proceed?");
        // An answer other than Yes skips the conversion but not the saving: the row keeps its new
        // unit and the sow rates keep their numbers.
        convert =
            VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"), question,
                                                VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
    }
    // The rename, the conversion, the variety repair and the row's other fields stand or fall together.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // When the caller already has a transaction open, this method neither commits nor rolls back;
    // the outcome of the work stays with the caller.
    const bool own = !db->InTransaction();
    bool inVarieties = false;
    try {
        if (own)
            db->StartTransaction();
        if (renamed) {
            FDataSet->Post();
            FRenamed = true;
        }
        if (convert) {
            Global::RefreshActiveForm(false);
            inVarieties = true;
            ConvertPlantingUnit(cropID, FOldPlantUnit, newUnit);
            inVarieties = false;
        }
        // A rename has already posted the row, so a second Post is made just when the row is
        // still, or again, being edited.
        if (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert)
            FDataSet->Post();
        if (own)
            db->Commit();
        done(1);
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        // The rename no longer counts once the save has failed. An error from the conversion is
        // shown at once, and any other is kept in FPostError without a message here.
        FRenamed = false;
        if (inVarieties)
            Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet,
                                         QStringLiteral("Update Crop Varieities SeedCost Unit"));
        else
            FPostError = std::current_exception();
        done(2);
    }
}

namespace fmCropNames {

// Carries a crop over to a new planting unit in two steps: its sow rates are scaled, then its
// varieties get a seed cost unit that suits. It opens no transaction, so a caller that wants both
// steps or neither must provide one, as EditOK() does.
void ConvertPlantingUnit(int CropID, int OldUnitID, int NewUnitID)
{
    if (Units::UnitsCompatible(OldUnitID, NewUnitID)) {
        // The factor is what one old unit comes to in the new one. If that is 0.001, a sow rate of
        // 80 becomes 0.08. Running this twice would scale twice. Incompatible units have no
        // factor, so those rates stay as they are.
        const double factor = Units::UnitConvert(OldUnitID, NewUnitID, 1);
        dbUtil::RunSQL(QStringLiteral("UPDATE CropRecs SET sowrate = sowrate * ") + dbUtil::FloatToSQL(factor) +
                       QStringLiteral(" WHERE CropID = ") + QString::number(CropID));
    }
    RunStepHook(QStringLiteral("VarietyUnits"));
    ovData::Initialise();
    TovQuery varieties;
    varieties.SetDatabaseName(dbUtil::CurrentDataAlias);
    // The loop edits and posts through the query itself, so the result must be live.
    varieties.SetRequestLive(true);
    varieties.SetSQL(QStringLiteral("SELECT * FROM CropVarieties WHERE CropID = :CropID"));
    varieties.ParamByName(QStringLiteral("CropID")).SetAsInteger(CropID);
    varieties.Open();
    for (varieties.First(); !varieties.Eof(); varieties.Next()) {
        TField *unit = varieties.FieldByName(QStringLiteral("SeedCostUnit"));
        // A variety keeps its seed cost unit if that is set, known and compatible with the new
        // planting unit. A null, unknown or incompatible one is replaced, but no price is
        // converted.
        const bool fits = !unit->IsNull() && Units::GetUnitInfo(unit->AsInteger(), 1) &&
                          Units::UnitsCompatible(unit->AsInteger(), NewUnitID);
        if (fits)
            continue;
        varieties.Edit();
        unit->SetAsInteger(NewUnitID);
        varieties.Post();
    }
}

namespace {

bool RunDialog(TDataSet *CropTable, bool IsEdit)
{
    // The lambda captures its arguments by reference, so it may be called just while this function
    // is running.
    return RecordDialogRun::Run<TfrmCropNames>(CropTable, IsEdit,
                                               [&] { return std::make_unique<TfrmCropNames>(CropTable, IsEdit); });
}

} // namespace

bool ShowAddCrop(TDataSet *CropTable)
{
    return RunDialog(CropTable, false);
}

bool ShowEditCrop(TDataSet *CropTable)
{
    return RunDialog(CropTable, true);
}

// Deletes one item by KeyField and ID, with the wording passed in. Table is used just to check
// that no edit is under way. True means the deletion went through; a cancelled question and a
// failure both give false.
bool DeleteCropItem(TDataSet *Table, int Kind, const QString &KeyField, int ID, const QString &ItemWord,
                    const QString &Name, const QString &FailureRoutine)
{
    if (!unDBDelete::CheckNotEditing(Table))
        return false;
    const QString caption = QStringLiteral("Remove a %1").arg(ItemWord);
    if (!MasterItemDialogs::AskDeleteItem(caption, ItemWord, Name))
        return false;
    // The paddocks showing the crop (variety) keep their rows: only their crop is cleared, so they are not counted.
    int rows = 0;
    try {
        // The paddock rows are taken off the figure put to the user: 12 rows found, 5 of them in
        // PdkStats, makes the question speak of 7.
        rows = unDBDelete::DBDelAll(QStringLiteral("*"), KeyField, QString::number(ID), true, false, false) -
               dbUtil::GetSQLInteger(
                   QStringLiteral("SELECT Count(*) FROM PdkStats WHERE [%1] = %2").arg(KeyField).arg(ID));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), FailureRoutine);
        return false;
    }
    if (!MasterItemDialogs::AskDeleteRows(caption, rows))
        return false;

    TDatabase *db = dbUtil::MainDatabaseObject();
    const bool keep = db->KeepConnection();
    db->SetKeepConnection(true);
    // Puts the old setting back on every way out. It is declared outside the try block, so that
    // happens after the commit or rollback.
    const auto release = qScopeGuard([db, keep] { db->SetKeepConnection(keep); });
    const bool own = !db->InTransaction();
    try {
        Global::BeginBusyCursor();
        // This guard lives inside the try block, so on an exception the busy cursor ends before a
        // handler below shows its message.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        if (own)
            db->StartTransaction();
        // The configuration goes first, and the tables are touched only if that succeeded. If
        // either step returns false, both are undone without a message from here, provided the
        // transaction was started here.
        bool done = RecDelete::DeleteFromConfig(Kind, ID);
        if (done) {
            RunStepHook(QStringLiteral("RowsCarryingKey"));
            done = dbUtil::DeleteFromAllTables(KeyField, ID, FailureRoutine, QVariant());
        }
        if (!done) {
            if (own && db->InTransaction())
                db->Rollback();
            return false;
        }
        if (own)
            db->Commit();
        return true;
    } catch (const EAbort &) {
        // EAbort is a silent cancel: the work is rolled back and nothing is shown. Its handler
        // must stand before the general one, which would otherwise report it as an error.
        if (own && db->InTransaction())
            db->Rollback();
        return false;
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), FailureRoutine);
        return false;
    }
}

bool DeleteCropName(TDataSet *CropTable)
{
    // The ID and name are read from the row the table stands on, so it must be positioned on the
    // crop to delete.
    return DeleteCropItem(CropTable, RecDelete::ckCrop, QStringLiteral("CropID"),
                          CropTable->FieldByName(QStringLiteral("CropID"))->AsInteger(), QStringLiteral("Crop"),
                          CropTable->FieldByName(QStringLiteral("CropName"))->AsString(), QStringLiteral("Crop"));
}

} // namespace fmCropNames
