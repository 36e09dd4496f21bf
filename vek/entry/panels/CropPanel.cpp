/*
 * Takes the seeding and planting rows of a job, one per variety, keeps rate, total and cost per
 * hectare in step as cells change, and settles which crop each area gets. PanelNew empties the
 * work tables, PanelEntry fits columns and titles to the kind of job, PanelExit checks the rows
 * and asks about existing crops, and SaveRecords posts the result. The crop codes and PostState
 * that the posting uses are prepared by TestExistingCrops, so the exit check has to come before
 * the save. Handlers hang on the field objects of NewRecs, so WireFields must run again whenever
 * that query is closed and reopened.
 */
#include "vek/entry/panels/CropPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/entry/panels/PickChems.h"
#include "vek/inventory/InvStock.h"
#include "vek/lists/forms/CropSeedInfo.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/lists/forms/Rootstock.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/WorkTables.h"
#include "vek/records/forms/CropFixRecs.h"
#include "vek/records/forms/PadWizard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace RecordTable;

namespace {

constexpr int SowingActivity = CropPost::SowingActivity;
constexpr int SowingOperation = 1144;
// These are unit IDs for the Units functions, not quantities. Units::UseMetricUnits decides which
// of a pair is used.
constexpr int SquareMetre = 10, SquareFoot = 38, Gram = 1, Ounce = 21, Centimetre = 13, Inch = 26, Millimetre = 30;

// Ends without WHERE or ORDER BY, so that users can append their own: FillVarieties adds filters
// and sorting, the row lookups a single VarietyID.
const char *VarietiesSQL = "SELECT CropNames.CropName & \" : \" & CropVarieties.Variety & IIF(CropVarieties.IsCurrent "
                           "= 0,\" (Not Current)\",\"\") as Item, CropVarieties.Variety, CropVarieties.DefaultRate, "
                           "CropNames.CropName, CropNames.CropID, CropVarieties.VarietyID, CropVarieties.SeedCost, "
                           "CropVarieties.SeedCostUnit, CropVarieties.uri, CropNames.PlantUnits, "
                           "CropNames.PlantUnitsPer FROM CropNames INNER JOIN CropVarieties ON CropNames.CropID = "
                           "CropVarieties.CropID";

// In this mode the area stays on the crop it already has: the main crop flags are cleared and
// locked, and TestExistingCrops hands out no new code.
bool ReplantMode()
{
    return WizardData().SeedingOnCroppedArea;
}

QString ShortUnit(int UnitID)
{
    return UnitID > 0 ? Units::GetUnitName(UnitID, Units::unShort) : QString();
}

// Keeps "not entered" apart from zero for the saved record: an empty box gives null, while "0"
// gives 0. NumberOf treats both as 0, which is what the calculation wants.
QVariant NumberOrNull(const QLineEdit *Edit)
{
    bool ok = false;
    const double v = Edit->text().trimmed().toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

double NumberOf(const QLineEdit *Edit)
{
    return Edit->text().trimmed().toDouble();
}

QString TextOfValue(TField *Field)
{
    return Field->IsNull() ? QString() : SysUtils::FloatToStr(Field->AsFloat());
}

// Takes over the validator by making the edit its parent, so each call needs a validator of its
// own.
QLineEdit *NumberEdit(QWidget *Parent, const char *Name, QValidator *Validator)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    Validator->setParent(e);
    e->setValidator(Validator);
    e->setMaximumWidth(90);
    return e;
}

} // namespace

TCropPanelForm::TCropPanelForm(QWidget *Parent)
    : TMultiPanelForm(SowingActivity, QStringLiteral("CropRecsWork"), Parent)
{
    setObjectName(QStringLiteral("CropPanelForm"));
    setWindowTitle(QStringLiteral("Cropping"));
    DialogTitle->setText(QStringLiteral("Seeding and Planting Details"));
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New/Edit Crops && Varieties..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    NewEditSeedDressings1 = ToolsMenu->addAction(QStringLiteral("New/Edit Seed Dressings..."));
    NewEditSeedDressings1->setObjectName(QStringLiteral("NewEditSeedDressings1"));
    connect(NewConsumable, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { NewConsumableClick(); }); });
    connect(NewEditSeedDressings1, &QAction::triggered, this,
            [] { AppHooks::Guarded([] { ListsSetup::ShowConsumablesList(5, -1, 5); }); });
    // "Clear All" is for new jobs only: the job editor keeps the main crop's row.
    connect(ToolsMenu, &QMenu::aboutToShow, this,
            [this] { ClearAll->setEnabled(ClearAll->isEnabled() && !WizardData().EditMode); });

    BuildSeedDetails();
    btnSeedDetail = new QPushButton(QStringLiteral("Seed Details..."), ovWizardPanel1);
    btnSeedDetail->setObjectName(QStringLiteral("btnSeedDetail"));
    btnSeedDetail->setVisible(false);
    connect(btnSeedDetail, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SeedDetailClick(); }); });
    PlaceEntryGrid(btnSeedDetail);
    // The column is looked up by its field and not by a fixed position, so the double click still
    // finds the dressings when other columns are hidden or shown.
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = Selections->ColumnField(Index.column());
        if (f && f->FieldName() == QLatin1String("SeedDressings"))
            AppHooks::Guarded([this] { SeedDressingsCustomDlg(); });
    });
    Selections->CheckBoxFields = {QStringLiteral("MainCrop")};
    // The handler already on the grid is captured and called first. The required colours are set
    // after it, so they win for the batch cell.
    Selections->OnCalcCellColors = [this, base = Selections->OnCalcCellColors](TDBGrid *Grid, TField *Field, int State,
                                                                               bool Highlight, TCellAttributes &A) {
        if (base)
            base(Grid, Field, State, Highlight, A);
        // Only a batch cell the user can see and fill is marked, and only where seed needs a batch
        // number. The style is read through ovGlobal, hence the test for null.
        if (EditorLoading() || !ovGlobal || !Field || Field->FieldName() != QLatin1String("BatchNo") ||
            !Field->Visible() || Field->ReadOnly() || !InvStock::IsBatchNoEntryRequired(InvStock::ikSeed, QString()))
            return;
        A.Brush = ovColors::ToQColor(ovGlobal->DBGridStyle.Required.Color);
        A.FontColor = ovColors::ToQColor(ovGlobal->DBGridStyle.Required.FontColor);
    };
    WireFields();
}

TCropPanelForm::~TCropPanelForm()
{
    FreeControls();
}

// Builds two alternative panels, the tip text and the seed boxes. PanelEntry shows exactly one of
// them, depending on SeedDetailsEnabled.
void TCropPanelForm::BuildSeedDetails()
{
    TipPanel = new QWidget(ovWizardPanel1);
    TipPanel->setObjectName(QStringLiteral("TipPanel"));
    auto *tips = new QVBoxLayout(TipPanel);
    TipTitle = new QLabel(QStringLiteral("Seeding and Planting Information"), TipPanel);
    TipTitle->setObjectName(QStringLiteral("TipTitle"));
    QFont bold = TipTitle->font();
    bold.setBold(true);
    TipTitle->setFont(bold);
    tips->addWidget(TipTitle);
    auto *tipText = new QLabel(QStringLiteral("Enter one row per variety sown. The first row is the main crop of the "
                                              "area; tick another row's Main Crop to make it the main crop instead."),
                               TipPanel);
    tipText->setWordWrap(true);
    tips->addWidget(tipText);
    Body->addWidget(TipPanel);

    pnlSeedDetails = new QWidget(ovWizardPanel1);
    pnlSeedDetails->setObjectName(QStringLiteral("pnlSeedDetails"));
    auto *grid = new QGridLayout(pnlSeedDetails);
    SeedDetailsTitle->setParent(pnlSeedDetails);
    SeedDetailsTitle->setText(QStringLiteral("Seed Details for Main Crop"));
    SeedDetailsTitle->setFont(bold);
    // Qt hides a widget when it gets a new parent, so the title has to be made visible again after
    // the move into this panel.
    SeedDetailsTitle->setVisible(true);
    grid->addWidget(SeedDetailsTitle, 0, 0, 1, 6);
    auto label = [&](const QString &Text, int Row, int Column) {
        auto *l = new QLabel(Text, pnlSeedDetails);
        grid->addWidget(l, Row, Column);
        return l;
    };
    auto *estValidator = new QDoubleValidator(0, 1e12, 2);
    // Standard notation keeps out input such as "1e5". The validator restricts typing only: a box
    // can still be empty, which counts as 0 in the sow rate and as null in the saved details.
    estValidator->setNotation(QDoubleValidator::StandardNotation);
    edtEstRate = NumberEdit(pnlSeedDetails, "edtEstRate", estValidator);
    edtSeedWeight = NumberEdit(pnlSeedDetails, "edtSeedWeight", new QIntValidator(0, 999999999));
    edtGermination = NumberEdit(pnlSeedDetails, "edtGermination", new QIntValidator(0, 100));
    edtFieldLossPerc = NumberEdit(pnlSeedDetails, "edtFieldLossPerc", new QIntValidator(0, 200));
    auto *moistureValidator = new QDoubleValidator(0, 1e9, 1);
    moistureValidator->setNotation(QDoubleValidator::StandardNotation);
    edtSoilMoisture = NumberEdit(pnlSeedDetails, "edtSoilMoisture", moistureValidator);
    cbSeedWeightPerXSeeds = new QComboBox(pnlSeedDetails);
    cbSeedWeightPerXSeeds->setObjectName(QStringLiteral("cbSeedWeightPerXSeeds"));
    // The index itself is saved as the weight scale: 0 means the weight of one seed, 1 that of
    // 1000. Changing the order would change the meaning of stored records.
    cbSeedWeightPerXSeeds->addItems({QStringLiteral("1"), QStringLiteral("1000")});
    chkSeedGraded = new QCheckBox(QStringLiteral("Seed Graded"), pnlSeedDetails);
    chkSeedGraded->setObjectName(QStringLiteral("chkSeedGraded"));
    chkInoculated = new QCheckBox(QStringLiteral("Innoculation"), pnlSeedDetails);
    chkInoculated->setObjectName(QStringLiteral("chkInoculated"));

    label(QStringLiteral("Required establishment Rate"), 1, 0);
    grid->addWidget(edtEstRate, 1, 1);
    lblSeedsPerSqMetreOrFoot = label(QString(), 1, 2);
    lblSeedsPerSqMetreOrFoot->setObjectName(QStringLiteral("lblSeedsPerSqMetreOrFoot"));
    label(QStringLiteral("Seed weight"), 2, 0);
    grid->addWidget(edtSeedWeight, 2, 1);
    lblGramsPer = label(QStringLiteral("grams per"), 2, 2);
    lblGramsPer->setObjectName(QStringLiteral("lblGramsPer"));
    grid->addWidget(cbSeedWeightPerXSeeds, 2, 3);
    label(QStringLiteral("seeds"), 2, 4);
    label(QStringLiteral("Germination %"), 3, 0);
    grid->addWidget(edtGermination, 3, 1);
    label(QStringLiteral("Expected field loss %"), 4, 0);
    grid->addWidget(edtFieldLossPerc, 4, 1);
    label(QStringLiteral("Sow Rate required"), 1, 5);
    stKgOrLbsSeedPerAreaRequired = label(QString(), 1, 6);
    stKgOrLbsSeedPerAreaRequired->setObjectName(QStringLiteral("stKgOrLbsSeedPerAreaRequired"));
    stKgOrLbsSeedPerAreaRequired->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stKgOrLbsSeedPerAreaRequired->setMinimumWidth(70);
    stKgOrLbsSeedPerAreaRequired->setFrameShape(QFrame::StyledPanel);
    lblSeedWeightPerAreaRequiredUnits = label(QString(), 1, 7);
    lblSeedWeightPerAreaRequiredUnits->setObjectName(QStringLiteral("lblSeedWeightPerAreaRequiredUnits"));
    label(QStringLiteral("Soil Moisture at Planting"), 2, 5);
    grid->addWidget(edtSoilMoisture, 2, 6);
    lblSoilMoistureUnits = label(QString(), 2, 7);
    lblSoilMoistureUnits->setObjectName(QStringLiteral("lblSoilMoistureUnits"));
    grid->addWidget(chkSeedGraded, 3, 5);
    grid->addWidget(chkInoculated, 4, 5);
    grid->setColumnStretch(8, 1);
    Body->addWidget(pnlSeedDetails);
    pnlSeedDetails->setVisible(false);

    // Any of these four values changes the required rate. FSeedHandlersOn is off while code fills
    // the boxes, so no rate is worked out from a half-filled set. Soil moisture plays no part in
    // the rate and has no handler.
    for (QLineEdit *e : {edtEstRate, edtSeedWeight, edtGermination, edtFieldLossPerc})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (FSeedHandlersOn && !EditorLoading())
                AppHooks::Guarded([this] { CalcRequiredSowRate(); });
        });
    connect(cbSeedWeightPerXSeeds, &QComboBox::currentIndexChanged, this, [this] {
        if (FSeedHandlersOn && !EditorLoading())
            AppHooks::Guarded([this] { CalcRequiredSowRate(); });
    });
}

// Compares the current VarietyId field object with the one WireFields saw last. A different object
// means that captions, handlers and column rules belong to the earlier set of fields.
void TCropPanelForm::RowsChanged()
{
    // Rows read again (Clear All) come with fields of their own.
    if (NewRecs->Active() && NewRecs->FindField(QStringLiteral("VarietyId")) != FWiredField)
        WireFields();
}

// Gives the fields of NewRecs their captions, widths, texts and handlers, then rebuilds the grid
// columns. It can run any number of times: handlers are replaced, the rules are cleared first, and
// the base's two handlers are fetched only once so that the page's own never end up wrapped in
// themselves.
void TCropPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    FWiredField = q->FieldByName(QStringLiteral("VarietyId"));
    const bool vit = PadWizGlobals::ViticultureOnlyDataset;
    ShowEntryFields({{"VarietyId", vit ? QStringLiteral("Clone") : QStringLiteral("Variety")},
                     {"Cost", vit ? QStringLiteral("Plant Cost") : QStringLiteral("Seed/Plant~Cost")},
                     {"SowRate", vit ? QStringLiteral("Plant Rate") : QStringLiteral("Sow/Plant~Rate")},
                     {"TotUnits", QStringLiteral("Total~Units")},
                     {"BatchNo", QStringLiteral("Batch # and~Location")},
                     {"SeedDressings", QStringLiteral("Seed~Dressings")},
                     {"SowDepth", QStringLiteral("Sow Depth")},
                     {"Rowspacing", QStringLiteral("Row Spacing")},
                     {"MainCrop", vit ? QStringLiteral("Main~Variety") : QStringLiteral("Main~Crop")},
                     {"CostHa", QStringLiteral("Cost~ Per Ha")}});
    const std::pair<const char *, int> widths[] = {
        {"VarietyId", 16},     {"Cost", 10},    {"SowRate", 10},    {"TotUnits", 10}, {"BatchNo", 11},
        {"SeedDressings", 12}, {"SowDepth", 9}, {"Rowspacing", 10}, {"MainCrop", 4},  {"CostHa", 8}};
    for (const auto &[name, width] : widths)
        q->FieldByName(QLatin1String(name))->SetDisplayWidth(width);
    q->FieldByName(QStringLiteral("SeedDressings"))->SetVisible(SeedDetailsEnabled());
    q->FieldByName(QStringLiteral("VarietyId"))->OnChange = [this](TField *) { VarietyIDChange(); };
    q->FieldByName(QStringLiteral("SowRate"))->OnChange = [this](TField *) { SowRateChange(); };
    q->FieldByName(QStringLiteral("TotUnits"))->OnChange = [this](TField *) { TotUnitsChange(); };
    q->FieldByName(QStringLiteral("Cost"))->OnChange = [this](TField *) { RecalcCostHa(); };
    // Despite its name, Suffix returns the whole display text, value and unit together. It is
    // captured by copy because the field handler outlives this call. A null cell stays blank
    // instead of showing a zero with a unit.
    const auto unitText = [q](const char *Name, const std::function<QString()> &Suffix) {
        // The cell's editor gets the plain value: a cell passed through untouched keeps it.
        q->FieldByName(QLatin1String(Name))->OnGetText = [Suffix](TField *Field, QString &Text, bool Display) {
            Text = Field->IsNull() ? QString() : Display ? Suffix() : Field->AsString();
        };
    };
    unitText("Cost", [q]() -> QString {
        return SysUtils::Format(QStringLiteral("%m"), {q->FieldByName(QStringLiteral("Cost"))->AsFloat()}) +
               QLatin1Char('/') + ShortUnit(IntOf(q, "SeedCostUnit"));
    });
    // A rate of 12.50 planted in kg per ha reads "12.5 kg/ha" in the grid, while the cell's editor
    // holds just the number.
    unitText("SowRate", [q]() -> QString {
        return SysUtils::FormatFloat(QStringLiteral("#########0.##"), FloatOf(q, "SowRate")) + QLatin1Char(' ') +
               ShortUnit(IntOf(q, "PlantUnits")) + QLatin1Char('/') + ShortUnit(IntOf(q, "PlantUnitsPer"));
    });
    unitText("TotUnits", [q]() -> QString {
        return SysUtils::FormatFloat(QStringLiteral("#########0.##"), FloatOf(q, "TotUnits")) + QLatin1Char(' ') +
               ShortUnit(IntOf(q, "PlantUnits"));
    });
    for (const char *name : {"SowDepth", "Rowspacing"})
        unitText(name, [q, name]() -> QString {
            return TextOfValue(q->FieldByName(QLatin1String(name))) + QLatin1Char(' ') +
                   ShortUnit(Units::UseMetricUnits ? Centimetre : Inch);
        });
    // The base's handlers, taken once: each new wiring replaces the page's own.
    if (!FBaseNewRecord)
        FBaseNewRecord = q->OnNewRecord;
    if (!FBaseAfterPost)
        FBaseAfterPost = q->AfterPost;
    // The base's defaults come first, so the values set below have the last word.
    q->OnNewRecord = [this](TDataSet *DataSet) {
        if (FBaseNewRecord)
            FBaseNewRecord(DataSet);
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
        // A new row is no main crop until made one, also while the flag is not the user's to change.
        TField *flag = DataSet->FieldByName(QStringLiteral("MainCrop"));
        const bool locked = flag->ReadOnly();
        flag->SetReadOnly(false);
        flag->SetAsBoolean(false);
        flag->SetReadOnly(locked);
        // Rows being loaded by the job editor stop here: a new dressings key and the default main
        // crop are for rows that the user adds.
        if (EditorLoading())
            return;
        // This key ties the row to its lines in CropRecsSeedDressings, where it is stored as
        // JobNo. Two rows with the same key would share their dressings, so each gets a fresh ID.
        if (SeedDetailsEnabled())
            DataSet->FieldByName(QStringLiteral("SeedDressingsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
        TField *main = DataSet->FieldByName(QStringLiteral("MainCrop"));
        // Only the first row of a new job becomes the main crop by itself. The flag stays set
        // until PanelNew, so later rows start unticked even if that first row has been deleted.
        if (!WizardData().EditMode && !MainCropDefaulted && !main->ReadOnly()) {
            main->SetAsBoolean(true);
            MainCropDefaulted = true;
        }
    };
    // A row without a variety is dropped without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        if (DataSet->FieldByName(QStringLiteral("VarietyId"))->AsInteger() <= 0) {
            // The cancel ends the edit, and the silent exception then stops the post that is under
            // way.
            DataSet->Cancel();
            throw EAbort();
        }
    };
    q->AfterPost = [this](TDataSet *DataSet) {
        // While the editor loads a job, the main crop row tells what was sown originally.
        // TestExistingCrops and SaveRecords compare against this to notice a changed crop or
        // variety.
        if (EditorLoading() && DataSet->FieldByName(QStringLiteral("MainCrop"))->AsBoolean()) {
            OrigMainCropID = IntOf(DataSet, "CropId");
            OrigMainVarietyID = IntOf(DataSet, "VarietyId");
            PostState.OrigMainCropID = OrigMainCropID;
            PostState.OrigMainVarietyID = OrigMainVarietyID;
        }
        // MainCropRule and TestExistingCrops post rows themselves with this flag set. Without the
        // early return, each of the rule's own posts would start the rule again from inside its
        // loop.
        if (InMainCropUpdate)
            return;
        if (FBaseAfterPost)
            FBaseAfterPost(DataSet);
        MainCropRule();
    };
    // A variety already on the page.
    q->OnPostError = [](TDataSet *, EDatabaseError &E, TDataAction &Action) {
        // Only the duplicate is handled here. Other errors leave Action as it came, so they take
        // their usual course.
        if (!Errors::IsDuplicateKeyError(E))
            return;
        VekMessage::ShowMessageBox(
            QStringLiteral("Data Entry Item"), QStringLiteral("Please Note"),
            QStringLiteral("You have already entered this item. Please select another before continuing."),
            VekMessage::mkNote, VekMessage::taCenter);
        Action = daAbort;
    };
    q->BeforeDelete = [this](TDataSet *) {
        if (!CanDeleteMainCropRow(true))
            throw EAbort();
    };
    // The rules refer to field objects. Without the clear, each new wiring would add the same
    // rules again beside those for the former fields.
    ColumnRules.clear();
    AddColumnRule(q->FieldByName(QStringLiteral("Cost")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("SowRate")), crAboveZero);
    FillVarieties();
    // Comes last because the columns are built from the captions, widths and visibility set above.
    Global::SetGridColumnsFromFields(q, Selections);
}

QString TCropPanelForm::Caption() const
{
    return ovWizard::WizardForm ? ovWizard::WizardForm->windowTitle() : QString();
}

bool TCropPanelForm::SeedDetailsEnabled()
{
    return PadWizGlobals::IsSowingSoilMoistureEnabled();
}

// A new job offers current varieties only. The editor also lists the others, marked "(Not
// Current)", so that an old sowing still shows its variety by name. A viticulture-only dataset
// narrows both lists further.
void TCropPanelForm::FillVarieties()
{
    QString sql = QLatin1String(VarietiesSQL);
    QStringList where;
    if (!WizardData().EditMode)
        where << QStringLiteral("(CropVarieties.IsCurrent IS NOT NULL) AND (CropVarieties.IsCurrent <> 0)");
    if (PadWizGlobals::ViticultureOnlyDataset)
        where << QStringLiteral("(CropNames.Viticulture IS NOT NULL) AND (CropNames.Viticulture <> 0)");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY CropNames.CropName, CropVarieties.Variety");
    QList<TDBGrid::TPickItem> items;
    std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (; !list->Eof(); list->Next())
        items.append({list->FieldByName(QStringLiteral("Item"))->AsString(),
                      list->FieldByName(QStringLiteral("VarietyID"))->AsInteger()});
    Selections->SetPickList(QStringLiteral("VarietyId"), items);
}

// Copies crop, names, units and price of the picked variety into the row, then suggests rate,
// spacing and depth from its latest sowing. Does nothing while the editor loads, so stored values
// are not overwritten by today's list.
void TCropPanelForm::VarietyIDChange()
{
    TovQuery *q = NewRecs.get();
    if (!Global::IsEditOrInsert(q) || EditorLoading())
        return;
    const int varietyID = IntOf(q, "VarietyId");
    if (varietyID <= 0)
        return;
    std::unique_ptr<TovQuery> v = dbUtil::OpenBoundQuery(
        QLatin1String(VarietiesSQL) + QStringLiteral(" WHERE CropVarieties.VarietyID = :VarietyID"),
        {{QStringLiteral("VarietyID"), varietyID}});
    if (v->Eof()) {
        VekMessage::ShowMessageBox(Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("Variety ID #%1 not found in CropVarieties").arg(varietyID),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return;
    }
    q->FieldByName(QStringLiteral("CropId"))->SetAsInteger(v->FieldByName(QStringLiteral("CropID"))->AsInteger());
    q->FieldByName(QStringLiteral("CropName"))->SetAsString(v->FieldByName(QStringLiteral("CropName"))->AsString());
    q->FieldByName(QStringLiteral("Variety"))->SetAsString(v->FieldByName(QStringLiteral("Variety"))->AsString());
    // The units go in before the cost: setting Cost recalculates the cost per hectare at once, and
    // that needs the new variety's units and not the previous one's.
    q->FieldByName(QStringLiteral("SeedCostUnit"))->SetValue(v->FieldByName(QStringLiteral("SeedCostUnit"))->Value());
    q->FieldByName(QStringLiteral("PlantUnits"))->SetValue(v->FieldByName(QStringLiteral("PlantUnits"))->Value());
    q->FieldByName(QStringLiteral("PlantUnitsPer"))->SetValue(v->FieldByName(QStringLiteral("PlantUnitsPer"))->Value());
    q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(v->FieldByName(QStringLiteral("SeedCost"))->AsFloat());
    // The variety's last sowing gives what this one most likely repeats, where the row holds nothing the user
    // typed: an empty value, or the one an earlier variety of the row filled in.
    std::unique_ptr<TovQuery> last = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TOP 1 Croprecs.SowRate, Croprecs.RowSpacing, Croprecs.SowDepth FROM Croprecs WHERE "
                       "VarietyID = :VarietyID ORDER BY TheDate DESC"),
        {{QStringLiteral("VarietyID"), varietyID}});
    const int row = q->RecNo();
    // The remembered suggestions belong to one row only. On another row they start at zero, so a
    // number there that equals an old suggestion is not mistaken for one.
    if (FVarietyFill.RecNo != row)
        FVarietyFill = TVarietyFill{row, {0, 0, 0}};
    // The order must match the columns of the SELECT above, since the values are fetched by index.
    static const char *const names[3] = {"SowRate", "Rowspacing", "SowDepth"};
    for (int i = 0; i < 3; ++i) {
        TField *field = q->FieldByName(QLatin1String(names[i]));
        // If one variety filled in 80 and the user then picks another, 80 still equals the
        // remembered value and is replaced. A typed 95 differs and stays. Zero counts as empty.
        const bool typed = !field->IsNull() && field->AsFloat() != 0 && field->AsFloat() != FVarietyFill.Values[i];
        if (typed || last->Eof() || last->Fields()[i]->IsNull())
            continue;
        // For the sow rate this also fires its change handler, so the total units follow the
        // suggestion.
        field->SetAsFloat(last->Fields()[i]->AsFloat());
        FVarietyFill.Values[i] = last->Fields()[i]->AsFloat();
    }
    // Needed for the case where no earlier sowing was found and the rate was left alone, so none
    // of the assignments above refreshed the cost.
    RecalcCostHa();
}

double TCropPanelForm::GetSowRatePerAreaUnit() const
{
    return CropPost::SowRatePerAreaUnit(FloatOf(NewRecs.get(), "SowRate"), IntOf(NewRecs.get(), "PlantUnitsPer"));
}

// The rate leads and the total follows: 100 per hectare on a job of 20 hectares gives 2000. The
// area is that of the whole job, so PanelEntry calls this for each row when the selected areas
// change.
void TCropPanelForm::SowRateChange()
{
    TovQuery *q = NewRecs.get();
    Recalc("TotUnits", [q] {
        q->FieldByName(QStringLiteral("TotUnits"))
            ->SetAsFloat(FloatOf(q, "SowRate") * PadWizGlobals::GetJobTotalArea());
    });
    RecalcCostHa();
}

// The reverse of SowRateChange: a total of 2000 on 20 hectares gives a rate of 100. SafeDivide is
// used because the job's area can be zero. The batch shares are recalculated as well, as they
// depend on the total.
void TCropPanelForm::TotUnitsChange()
{
    TovQuery *q = NewRecs.get();
    Recalc("SowRate", [q] {
        q->FieldByName(QStringLiteral("SowRate"))
            ->SetAsFloat(Global::SafeDivide(FloatOf(q, "TotUnits"), PadWizGlobals::GetJobTotalArea()));
        PadGlobals::ApplyBatchPercentagesToQuantity(IntOf(q, "BatchID"), FloatOf(q, "TotUnits"));
    });
    RecalcCostHa();
}

// Turns the price into one per plant unit and multiplies it by the rate. Seed at 800 per tonne,
// sown at 100 kg per hectare, costs 800 * 0.001 = 0.80 per kg and so 80.00 per hectare. If either
// unit is missing the cost is 0, since nothing could be converted.
void TCropPanelForm::RecalcCostHa()
{
    TovQuery *q = NewRecs.get();
    Recalc("CostHa", [this, q] {
        double value = 0;
        const int costUnit = IntOf(q, "SeedCostUnit"), per = IntOf(q, "PlantUnitsPer");
        if (costUnit != 0 && per != 0)
            value = Global::RoundTo2Decimals(Units::UnitConvert(IntOf(q, "PlantUnits"), costUnit, FloatOf(q, "Cost")) *
                                             GetSowRatePerAreaUnit());
        q->FieldByName(QStringLiteral("CostHa"))->SetAsFloat(value);
    });
}

// The row just posted as main crop wins, and the tick is taken from the others: with row 1 ticked,
// ticking row 3 clears row 1. Posting an unticked row changes nothing, so a job can also be left
// without a main crop. An edited job or a locked flag is not touched.
void TCropPanelForm::MainCropRule()
{
    TovQuery *q = NewRecs.get();
    TField *main = q->FieldByName(QStringLiteral("MainCrop"));
    if (WizardData().EditMode || main->ReadOnly() || !main->AsBoolean())
        return;
    // Has to be set before the loop, as each Post in it runs the AfterPost handler.
    InMainCropUpdate = true;
    const int at = q->RecNo();
    // On an error the grid is released and the flag reset before the exception goes on. Otherwise
    // the grid would stay frozen and later posts would skip the rule.
    try {
        q->DisableControls();
        for (q->First(); !q->Eof(); q->Next())
            if (q->RecNo() != at && main->AsBoolean()) {
                q->Edit();
                main->SetAsBoolean(false);
                q->Post();
            }
        q->SetRecNo(at);
        q->EnableControls();
    } catch (...) {
        q->EnableControls();
        InMainCropUpdate = false;
        throw;
    }
    InMainCropUpdate = false;
}

// Locks the field object that is open now. After a reopen the lock has to be set again, which is
// why PanelEntry calls this after its own reopening.
void TCropPanelForm::SetMainCropReadOnly(bool ReadOnly)
{
    NewRecs->FieldByName(QStringLiteral("MainCrop"))->SetReadOnly(ReadOnly);
    Selections->viewport()->update();
}

// Only the main crop row of an edited job is protected; other rows and new jobs may lose theirs.
bool TCropPanelForm::CanDeleteMainCropRow(bool ShowMessage)
{
    if (!WizardData().EditMode || NewRecs->IsEmpty() || !NewRecs->FieldByName(QStringLiteral("MainCrop"))->AsBoolean())
        return true;
    // Until the edit panels are ready the refusal is silent, because no user has asked for the
    // deletion yet. The row is kept either way.
    if (ShowMessage && WizardData().EditPanelsReady)
        VekMessage::ShowMessageBox(Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("You cannot delete an existing Main Crop Seeding / Planting record "
                                                  "whilst in edit mode."),
                                   VekMessage::mkNote, VekMessage::taCenter);
    return false;
}

// Clears the boxes and sets the unit labels for metric or imperial use. The handlers are off
// meanwhile, or each cleared box would start a calculation with the values still left in the
// others.
void TCropPanelForm::ResetSeedDetails()
{
    FSeedHandlersOn = false;
    const bool metric = Units::UseMetricUnits;
    lblSeedsPerSqMetreOrFoot->setText(
        QStringLiteral("Seeds / %1")
            .arg(Units::GetUnitName(metric ? SquareMetre : SquareFoot, Units::unLong | Units::unSingular)));
    edtEstRate->clear();
    edtSeedWeight->clear();
    lblGramsPer->setText(
        QStringLiteral("%1 per").arg(Units::GetUnitName(metric ? Gram : Ounce, Units::unLong)).trimmed().toLower());
    // Index 1 is the weight per 1000 seeds, also the fallback for a stored row without a scale.
    cbSeedWeightPerXSeeds->setCurrentIndex(1);
    edtGermination->clear();
    edtFieldLossPerc->clear();
    stKgOrLbsSeedPerAreaRequired->clear();
    TUnitInfo *area = dbRecs::GlobalAreaUnit();
    lblSeedWeightPerAreaRequiredUnits->setText(
        QStringLiteral("%1 Seeds / %2")
            .arg(metric ? QStringLiteral("kg") : QStringLiteral("lb"), area ? area->NameShort : QString()));
    FSeedHandlersOn = true;
    edtSoilMoisture->clear();
    lblSoilMoistureUnits->setText(ShortUnit(metric ? Millimetre : Inch));
    chkSeedGraded->setChecked(false);
    chkInoculated->setChecked(false);
}

// Works out the seed weight needed per area unit from the boxes and shows it. It is for
// information only: the rows' own sow rate is not changed.
void TCropPanelForm::CalcRequiredSowRate()
{
    // Asks whether the panel would be visible once the page is shown. A plain visibility test
    // would fail while the page itself is still hidden, for example during loading.
    if (!pnlSeedDetails->isVisibleTo(this))
        return;
    const bool metric = Units::UseMetricUnits;
    double areaScale = 0;
    if (TUnitInfo *area = dbRecs::GlobalAreaUnit()) {
        // Square metres (feet) in one area unit.
        try {
            // For hectares this gives 10000 square metres. If the unit cannot be converted, its
            // own scale is used; without an area unit the value stays 0.
            areaScale = Units::UnitConvert(area->UnitID, metric ? SquareMetre : SquareFoot, 1);
        } catch (...) {
            areaScale = area->Scale;
        }
    }
    const double rate =
        CropPost::RequiredSowRate(NumberOf(edtEstRate), NumberOf(edtSeedWeight), cbSeedWeightPerXSeeds->currentIndex(),
                                  NumberOf(edtGermination), NumberOf(edtFieldLossPerc), metric, areaScale);
    stKgOrLbsSeedPerAreaRequired->setText(SysUtils::FormatFloat(QStringLiteral("#########0.##"), rate) +
                                          QLatin1Char(' '));
}

// Reads the boxes as they stand, blank ones as null. With seed details switched off an untouched
// default is returned, so leftovers in the hidden boxes are not saved.
CropPost::TSeedDetails TCropPanelForm::SeedDetails() const
{
    CropPost::TSeedDetails seed;
    if (!SeedDetailsEnabled())
        return seed;
    seed.EstRate = NumberOrNull(edtEstRate);
    seed.SeedWeight = NumberOrNull(edtSeedWeight);
    seed.Germination = NumberOrNull(edtGermination);
    seed.FieldLossPerc = NumberOrNull(edtFieldLossPerc);
    seed.SoilMoisture = NumberOrNull(edtSoilMoisture);
    seed.WeightScale = cbSeedWeightPerXSeeds->currentIndex();
    seed.Graded = chkSeedGraded->isChecked();
    seed.Inoculated = chkInoculated->isChecked();
    return seed;
}

// The viticulture titles are set first and the re-planting title may then replace them. Leaving
// re-planting on a new job brings the standard texts back; an edited job keeps what it has.
void TCropPanelForm::SetPanelTitles(bool Apply)
{
    static const QString savedDialog = QStringLiteral("Seeding and Planting Details"),
                         savedSeed = QStringLiteral("Seed Details for Main Crop");
    if (Apply && PadWizGlobals::ViticultureOnlyDataset) {
        DialogTitle->setText(QStringLiteral("%1 Details").arg(QStringLiteral("Planting")));
        TipTitle->setText(QStringLiteral("%1 Information").arg(QStringLiteral("Planting")));
    }
    TWizardData &d = WizardData();
    if (ReplantMode() && Apply) {
        QString title = QStringLiteral("Under Sowing or Re-Planting the Main Crop");
        // One area can name its crop and variety in the title. Several may differ, so they get a
        // general title in the plural.
        if (d.AreaList && d.AreaList->Count() == 1)
            title +=
                QStringLiteral(" (") + AreaInfo::GetAreaInfoCropVarietyText(*d.AreaList->Items(0)) + QLatin1Char(')');
        else if (d.AreaList && d.AreaList->Count() > 1)
            title = QStringLiteral("Under Sowing or Re-Planting Main Crops");
        DialogTitle->setText(title);
        SeedDetailsTitle->setText(QStringLiteral("Seed Details"));
    } else if (!ReplantMode() && !d.EditMode) {
        if (!PadWizGlobals::ViticultureOnlyDataset)
            DialogTitle->setText(savedDialog);
        SeedDetailsTitle->setText(savedSeed);
    }
}

// Shows the count of the last pick, for example "(3 Selected)", or nothing for none. It writes
// only to a row already being edited, so callers put the row into edit first.
void TCropPanelForm::SetSeedDressingsText()
{
    TovQuery *q = NewRecs.get();
    if (!Global::IsEditOrInsert(q))
        return;
    q->FieldByName(QStringLiteral("SeedDressings"))
        ->SetAsString(SeedDressingsCount > 0
                          ? QLatin1Char('(') + QStringLiteral("%1 Selected").arg(SeedDressingsCount) + QLatin1Char(')')
                          : QString());
}

// Fills the names and units of loaded rows from the variety list. PanelEntry runs it before
// LoadSeedDetailsFromRows, which needs PlantUnits to work out the tonnes of seed. A row whose
// variety is gone keeps what it has.
void TCropPanelForm::FillVarietyUnits()
{
    TovQuery *q = NewRecs.get();
    const int at = q->RecNo();
    for (q->First(); !q->Eof(); q->Next()) {
        std::unique_ptr<TovQuery> v = dbUtil::OpenBoundQuery(
            QLatin1String(VarietiesSQL) + QStringLiteral(" WHERE CropVarieties.VarietyID = :VarietyID"),
            {{QStringLiteral("VarietyID"), IntOf(q, "VarietyId")}});
        if (v->Eof())
            continue;
        q->Edit();
        for (const char *name : {"CropName", "Variety", "SeedCostUnit", "PlantUnits", "PlantUnitsPer"})
            q->FieldByName(QLatin1String(name))->SetValue(v->FieldByName(QLatin1String(name))->Value());
        q->Post();
    }
    // Returns to the row the user was on. The range test covers a query without a current row,
    // where the position may not be a valid one.
    if (at >= 1 && at <= q->RecordCount())
        q->SetRecNo(at);
}

// Fills the seed boxes from the first row only, as they apply to the whole job, but goes through
// each row for its dressings.
void TCropPanelForm::LoadSeedDetailsFromRows()
{
    TovQuery *q = NewRecs.get();
    if (q->IsEmpty())
        return;
    const int at = q->RecNo();
    TWizardData &d = WizardData();
    for (q->First(); !q->Eof(); q->Next()) {
        if (pnlSeedDetails->isVisibleTo(this) && !SeedDetailsLoaded) {
            // Off while the boxes are filled one by one; the single CalcRequiredSowRate call below
            // then uses the complete set.
            FSeedHandlersOn = false;
            const auto put = [q](QLineEdit *Edit, const char *Name) {
                Edit->setText(TextOfValue(q->FieldByName(QLatin1String(Name))));
            };
            put(edtEstRate, "SeedEstablishmentRate");
            TField *scale = q->FieldByName(QStringLiteral("SeedWeightScale"));
            cbSeedWeightPerXSeeds->setCurrentIndex(scale->IsNull() ? 1 : scale->AsInteger());
            put(edtSeedWeight, "SeedWeight");
            put(edtGermination, "Germination");
            put(edtFieldLossPerc, "SeedFieldLossPerc");
            FSeedHandlersOn = true;
            put(edtSoilMoisture, "SoilMoisture");
            chkSeedGraded->setChecked(q->FieldByName(QStringLiteral("SeedGraded"))->AsBoolean());
            chkInoculated->setChecked(q->FieldByName(QStringLiteral("SeedInoculation"))->AsBoolean());
            CalcRequiredSowRate();
            SeedDetailsLoaded = true;
        }
        const int key = IntOf(q, "SeedDressingsKey");
        if (!SeedDressingsRescaled) {
            const double seed =
                CropPost::QuantityInTonnes(IntOf(q, "PlantUnits"), d.TotalWorkedArea, GetSowRatePerAreaUnit());
            // Stored per area unit; the picker shows them per tonne of seed again.
            if (seed > 0.00001) {
                // Sowing 100 kg per hectare on 20 hectares takes 2 tonnes of seed, so a stored 0.5
                // per hectare becomes 0.5 * 20 / 2 = 5 per tonne. The limit above keeps a row
                // without seed from dividing by zero.
                dbUtil::ExecWorkSQL(QStringLiteral("UPDATE CropRecsSeedDressings SET Rate = Rate * %1 WHERE JobNo = %2")
                                        .arg(dbUtil::FloatToSQL(d.TotalWorkedArea / seed))
                                        .arg(key));
                PickChems::ShowPickChemicals(2, QStringLiteral("CropRecsSeedDressings"), key, d.TheDate,
                                             SeedDressingsCost, SeedDressingsCount, seed);
            }
        }
        // Counted from the table and not taken from the picker, which is skipped for rows with no
        // seed quantity or when the rates were converted earlier.
        SeedDressingsCount = dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM CropRecsSeedDressings WHERE JobNo = %1").arg(key), 0,
            dbUtil::CurrentWorkAlias);
        q->Edit();
        SetSeedDressingsText();
        q->Post();
    }
    // Set after the loop so that every row is converted in the first pass. Converting a second
    // time would multiply the stored rates again.
    SeedDressingsRescaled = true;
    if (at >= 1 && at <= q->RecordCount())
        q->SetRecNo(at);
}

// Gives each area its crop code and asks what to do where the season already has a crop. False
// means the user went back or something failed, and PanelExit then keeps the page open. The
// answers are left in the areas, in PostState and in NewCropsCreated for SaveRecords.
bool TCropPanelForm::TestExistingCrops()
{
    NewCropsCreated = false;
    PostState.OldCropHasRecords = false;
    ClashChoice = 2;
    FCodes.Reset();
    TovQuery *q = NewRecs.get();
    TWizardData &d = WizardData();
    const PABR::TPABRContext &pabr = PABR::Context();
    const int convert = pabr.PABRConversion;
    q->DisableControls();
    try {
        for (int i = 0; d.AreaList && i < d.AreaList->Count(); ++i) {
            TAreaInfo &area = *d.AreaList->Items(i);
            // Every sown area starts as a new crop, with a code of its own in this run; an under-sowing or
            // re-planting stays on the crop it was chosen with, which has its summary already.
            if ((!d.EditMode || convert != 0) && !ReplantMode()) {
                // Remembers the code only once. On a repeated test CropCode may already be one
                // handed out here, and storing that would lose the area's real earlier code.
                if (area.PriorCropCode.isEmpty())
                    area.PriorCropCode = area.CropCode;
                area.CropCode = FCodes.Next(area.PdkID, d.Year);
            }
            for (q->First(); !q->Eof(); q->Next()) {
                // Only a main crop can clash with the one on record; additional varieties need no
                // question.
                if (!q->FieldByName(QStringLiteral("MainCrop"))->AsBoolean())
                    continue;
                const int cropID = IntOf(q, "CropId"), varietyID = IntOf(q, "VarietyId");
                // The crop or variety of an edited sowing was changed, so it matters whether work
                // is already recorded on the old one. The posting gets the answer through
                // PostState.
                if (d.EditMode && convert == 0 && (cropID != OrigMainCropID || varietyID != OrigMainVarietyID) &&
                    CropPost::OldCropHasRecords(area, OrigMainCropID, OrigMainVarietyID))
                    PostState.OldCropHasRecords = true;
                const bool asks = (!d.EditMode && (pabr.CurrentPABRID == 0 || pabr.CurrentPABRMode == 3)) ||
                                  (d.EditMode && (convert == 1 || convert == 3 || convert == 5));
                if (!asks)
                    continue;
                const QString table =
                    PABR::InBudgetMode() ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
                QString sql = QStringLiteral("SELECT CropID, PerennialID, Area, CropCode FROM ") + table +
                              Global::GetPdkYearWhereClause(area.PdkID, d.Year, true);
                if (PABR::InBudgetMode())
                    sql += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(pabr.CurrentPABRID);
                std::unique_ptr<TovQuery> stats =
                    dbUtil::OpenQuery(sql + QStringLiteral(" ORDER BY CropCode"), dbUtil::ooReRaise);
                // Nothing is on record for this paddock and season, so no question is needed.
                // SaveRecords still offers to fix earlier records because a new crop arises.
                if (stats->IsEmpty()) {
                    NewCropsCreated = true;
                    continue;
                }
                QString code;
                // The records are sorted by crop code and the question is based on the first of
                // them: its crop, planting and area. The dialog itself lists the others. A missing
                // planting goes in as -1.
                ClashChoice = CropClash::ShowExistingCropDialogEx(
                    TextOf(q, "CropName") + QLatin1Char(' ') + TextOf(q, "Variety"), area.PdkID,
                    IntOf(stats.get(), "CropID"), cropID,
                    stats->FieldByName(QStringLiteral("PerennialID"))->IsNull() ? -1
                                                                                : IntOf(stats.get(), "PerennialID"),
                    std::round(FloatOf(stats.get(), "Area")), area.AArea, d.Year, code);
                switch (ClashChoice) {
                case ecAnotherMainCrop:
                    NewCropsCreated = true;
                    break;
                // The row joins the chosen crop, so it loses its main crop tick and the area takes
                // that crop's code. The lock is lifted for the write and then restored, and the
                // flag around the post keeps the AfterPost handler from acting on it.
                case ecReSeeding: {
                    TField *main = q->FieldByName(QStringLiteral("MainCrop"));
                    const bool readOnly = main->ReadOnly();
                    main->SetReadOnly(false);
                    q->Edit();
                    main->SetAsBoolean(false);
                    InMainCropUpdate = true;
                    q->Post();
                    InMainCropUpdate = false;
                    main->SetReadOnly(readOnly);
                    area.CropCode = code;
                    break;
                }
                case ecReplacePerennial:
                case ecReplaceWithPerennial:
                    PostState.ReplaceCropVariety = PostState.ReplacePerennial = true;
                    area.CropCode = TextOf(stats.get(), "CropCode");
                    // An annual crop ends the link to the planting, hence -1. A perennial that
                    // replaces another keeps the planting ID on record.
                    area.PerennialID = ClashChoice == ecReplacePerennial ? -1 : IntOf(stats.get(), "PerennialID");
                    break;
                // The user wants to check the areas: codes handed out so far are taken back for
                // all areas with a remembered one, then the exception leaves both loops and the
                // method returns false.
                default:
                    for (int j = 0; j < d.AreaList->Count(); ++j)
                        if (TAreaInfo *a = d.AreaList->Items(j); !a->PriorCropCode.isEmpty())
                            a->CropCode = a->PriorCropCode;
                    throw EAbort();
                }
            }
        }
    } catch (...) {
        // The error may have struck between setting and clearing this flag. Left on, it would
        // switch off the main crop rule for later posts.
        InMainCropUpdate = false;
        q->EnableControls();
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TCropPanelForm.TestExistingCrops()"));
        return false;
    }
    q->EnableControls();
    // Spares the user the same questions on a second exit. PanelNew clears it, and so does each
    // entry to the page in a new job.
    ExistingCropsTested = true;
    return true;
}

// PrepareBatchRow may refuse, for instance when it finds the row unfit for a batch, and nothing is
// opened then. The number is written only if the picker reports success, so backing out leaves the
// cell as it was.
void TCropPanelForm::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const int varietyID = IntOf(q, "VarietyId");
    if (!PrepareBatchRow(varietyID, QStringLiteral("Variety")))
        return;
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(IntOf(q, "BatchID"), varietyID, text, WizardData().TheDate, InvStock::ikSeed,
                                           FloatOf(q, "TotUnits"), IntOf(q, "PlantUnits"), IntOf(q, "SeedCostUnit")))
        q->FieldByName(QStringLiteral("BatchNo"))->SetAsString(text);
}

void TCropPanelForm::SeedDressingsCustomDlg()
{
    TovQuery *q = NewRecs.get();
    // A row made before seed details were asked has no key for its dressings yet.
    if (IntOf(q, "SeedDressingsKey") <= 0) {
        if (!Global::IsEditOrInsert(q))
            q->Edit();
        q->FieldByName(QStringLiteral("SeedDressingsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
    }
    // The dressings are picked per tonne of seed, so the row's whole quantity is needed: 100 kg
    // per hectare on 20 hectares makes 2 tonnes.
    const double seed =
        CropPost::QuantityInTonnes(IntOf(q, "PlantUnits"), PadWizGlobals::GetJobTotalArea(), GetSowRatePerAreaUnit());
    if (PickChems::ShowPickChemicals(1, QStringLiteral("CropRecsSeedDressings"), IntOf(q, "SeedDressingsKey"),
                                     WizardData().TheDate, SeedDressingsCost, SeedDressingsCount, seed)) {
        // The row may not be in edit at this point, and SetSeedDressingsText would then do
        // nothing.
        if (!Global::IsEditOrInsert(q))
            q->Edit();
        SetSeedDressingsText();
    }
}

// Posts the row first, so that the tick and the IDs tested below are the saved ones. A failed post
// ends the click here.
void TCropPanelForm::SeedDetailClick()
{
    if (!CompanySettings::IsOrbanvale() || !Global::PostIfEditing(NewRecs.get()))
        return;
    TovQuery *q = NewRecs.get();
    if (!VekMessage::RequireSelection(
            !q->IsEmpty(), Caption(),
            QStringLiteral("Please select at least one %1 before proceeding.").arg(QStringLiteral("Variety")),
            VekMessage::taLeftJustify))
        return;
    if (q->FieldByName(QStringLiteral("MainCrop"))->AsBoolean() && IntOf(q, "CropId") > 0) {
        CropSeedInfo::ShowSeedDetails(IntOf(q, "CropId"), IntOf(q, "VarietyId"));
        return;
    }
    VekMessage::ShowMessageBox(Caption(), QStringLiteral("Please Note"),
                               QStringLiteral("Seed Details can only be recorded for a Seeding / Planting record "
                                              "marked as a \"Main Crop\"."),
                               VekMessage::mkNote, VekMessage::taLeftJustify);
}

void TCropPanelForm::NewConsumableClick()
{
    TovQuery *q = NewRecs.get();
    if (!Global::PostIfEditing(q))
        return;
    const TWizardData &d = WizardData();
    // The setup opens on the crop of the current row if it has one, else on the crop the areas
    // have in common.
    int crop = d.AreaList ? d.AreaList->GetCommonCropID() : -1;
    if (!q->IsEmpty() && IntOf(q, "CropId") > 0)
        crop = IntOf(q, "CropId");
    if (PadWizGlobals::ViticultureOnlyDataset)
        Rootstock::ShowRootstockAndClones(0);
    else
        CropSetup::ShowCropSetupForCrop(crop, 1, 9);
    FillVarieties();
    if (q->IsEmpty())
        return;
    const int at = q->RecNo();
    // Prices may have been changed in the setup, so each row takes its variety's price again,
    // replacing a cost typed by hand. Rows whose variety no longer exists are left alone.
    for (q->First(); !q->Eof(); q->Next()) {
        std::unique_ptr<TovQuery> v = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT SeedCost, SeedCostUnit FROM CropVarieties WHERE VarietyID = :VarietyID"),
            {{QStringLiteral("VarietyID"), IntOf(q, "VarietyId")}});
        if (v->Eof())
            continue;
        q->Edit();
        q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(v->Fields()[0]->AsFloat());
        q->FieldByName(QStringLiteral("SeedCostUnit"))->SetValue(v->Fields()[1]->Value());
        q->Post();
    }
    q->SetRecNo(at);
}

// The pick list is read again after the rows, because an edited job also lists varieties that are
// no longer current.
void TCropPanelForm::LoadRows(TDataSet *Records)
{
    TMultiPanelForm::LoadRows(Records);
    FillVarieties();
}

void TCropPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM CropRecsWork"));
    if (CompanySettings::IsOrbanvale())
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM SeedRecsWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM CropRecsSeedDressings"));
    // The tables were emptied by SQL behind the query's back, so it is reopened to drop its old
    // rows. That creates new fields, hence the WireFields call that follows.
    NewRecs->Close();
    NewRecs->Open();
    if (PadWizGlobals::ViticultureOnlyDataset)
        NewConsumable->setText(QStringLiteral("New/Edit Varieties && Clones") + QStringLiteral("..."));
    WireFields();
    ResetSeedDetails();
    MainCropDefaulted = false;
    OrigMainCropID = OrigMainVarietyID = -1;
    PostState = PanelPost::TCropPostState();
    SeedDressingsCost = 0;
    SeedDressingsCount = 0;
    ExistingCropsTested = false;
}

// Runs on each visit to the page, so it sets everything that the job or the areas may have
// changed: panels, titles, the variety list, totals, locks and the batch column.
void TCropPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    TWizardData &d = WizardData();
    // The user may have gone back and chosen other areas, so the earlier answers no longer count.
    if (!d.EditMode)
        ExistingCropsTested = false;
    const bool seed = SeedDetailsEnabled();
    pnlSeedDetails->setVisible(seed);
    TipPanel->setVisible(!seed);
    NewRecs->FieldByName(QStringLiteral("SeedDressings"))->SetVisible(seed);
    SetPanelTitles(true);
    NewEditSeedDressings1->setVisible(NewConsumable->isVisible() && seed);
    FillVarieties();
    if (EditorLoading()) {
        FillVarietyUnits();
        LoadSeedDetailsFromRows();
    }
    // A change of areas is handled once per activity. The rates stay and the totals follow: at 100
    // per hectare, going from 20 to 25 hectares turns 2000 into 2500.
    if (d.AreaChanged && !d.AreaChangeHandled.contains(SowingActivity)) {
        d.AreaChangeHandled.insert(SowingActivity);
        ApplyToAllRows([this] { SowRateChange(); });
    }
    if (ReplantMode()) {
        // An open edit is given up before the close. The ticks are cleared by SQL in one go, which
        // needs neither the lock lifted nor the post handlers run.
        Global::CancelIfEditing(NewRecs.get());
        NewRecs->Close();
        dbUtil::ExecWorkSQL(QStringLiteral("UPDATE CropRecsWork SET MainCrop = 0"));
        NewRecs->Open();
        // The reopened rows have fields of their own: they take the page's columns and handlers again.
        WireFields();
        NewRecs->FieldByName(QStringLiteral("SeedDressings"))->SetVisible(seed);
    }
    // Must follow the reopening above, since the lock belongs to the field object. The editor
    // keeps its main crop row and a re-planting has none, so both are locked.
    SetMainCropReadOnly(d.EditMode || ReplantMode());
    SetupBatchColumn();
    const PABR::TPABRContext &pabr = PABR::Context();
    btnSeedDetail->setVisible(CompanySettings::IsOrbanvale() && pabr.CurrentPABRMode == 0 && pabr.PABRConversion == 0);
    // Repeated here because the visibility of several columns has changed since WireFields built
    // them.
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

// Checks the rows when the user moves on and aborts if something is missing, which stops the page
// change. After a commit there is nothing left to check.
void TCropPanelForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    TWizardForm *wizard = ovWizard::WizardForm;
    if (wizard && wizard->Committed)
        return;
    // Outside the wizard's own back and forth, in the editor or without a wizard, leaving counts
    // as moving forward. Going back skips the checks, so an unfinished page never holds the user.
    const bool forward = WizardData().EditMode || !wizard || wizard->MovingForwards;
    if (!forward) {
        SetMainCropReadOnly(false);
        return;
    }
    // A row still being typed has to be posted before the test for an empty grid, or it might not
    // be counted.
    Global::PostIfEditing(NewRecs.get());
    if (NewRecs->IsEmpty()) {
        VekMessage::ShowMessageBox(
            Caption(), QStringLiteral("Please Note"),
            QStringLiteral("Please add at least one Crop Variety on the grid before proceeding."), VekMessage::mkNote,
            VekMessage::taCenter);
        Selections->setFocus();
        throw EAbort();
    }
    CheckBatchRulesOnExit(InvStock::ikSeed);
    // Comes after the other checks because its answers take effect at once: areas get new codes,
    // and a replaced planting is retired as soon as the dialog is confirmed.
    if (!ExistingCropsTested && !TestExistingCrops())
        throw EAbort();
    SetMainCropReadOnly(false);
}

// Completes PostState with the seed boxes, posts the rows and then offers to move earlier work to
// the new crop. A failed posting aborts before that offer.
void TCropPanelForm::SaveRecords()
{
    PostState.Seed = SeedDetails();
    PostState.SeedDetailsEnabled = SeedDetailsEnabled();
    if (!PanelPost::PostCropRecsData(NewRecs.get(), CostAllocation, PostState, PadWizard::JobNoForArea))
        throw EAbort();
    TWizardData &d = WizardData();
    if (!d.AreaList)
        return;
    if (NewCropsCreated) {
        CropFixRecs::ShowCropFixRecs(*d.AreaList, d.Year, d.TheDate);
        return;
    }
    // An edited sowing now of another crop: the paddocks' earlier work may be the new crop's, as for a new sowing.
    if (!d.EditMode || PABR::Context().PABRConversion != 0)
        return;
    TovQuery *q = NewRecs.get();
    int cropID = -1, varietyID = -1;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("MainCrop"))->AsBoolean()) {
            cropID = IntOf(q, "CropId");
            varietyID = IntOf(q, "VarietyId");
            break;
        }
    // Only a different crop counts here, not a mere change of variety. Without a known old or new
    // main crop there is nothing to compare.
    if (cropID <= 0 || OrigMainCropID <= 0 || cropID == OrigMainCropID)
        return;
    // Works on copies, so the new crop is set for this offer without altering the areas of the job
    // itself.
    TAreaList areas;
    areas.AddCopiesFrom(*d.AreaList);
    for (int i = 0; i < areas.Count(); ++i) {
        areas.Items(i)->CropID = cropID;
        areas.Items(i)->VarietyID = varietyID;
    }
    CropFixRecs::ShowCropFixRecs(areas, d.Year, d.TheDate);
}
