/*
 * Runs the entry page for chemical applications: a grid of chemical lines, one row of spray
 * conditions and a grid of weather times, each on its own work table. Field handlers keep the
 * figures in step. A change in a line goes through RunChain, and a change of water goes through
 * WaterRateChanged or TotalWaterChanged and then over all lines; the shared Recalculating flag
 * stops the values written back from starting the handlers again. PanelNew empties the tables,
 * PanelEntry fits the page to the job, PanelExit checks it and passes hours and water on through
 * WizardData, and SaveRecords posts the lines.
 */
#include "vek/entry/panels/ChemPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBCtrls.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/PickDateTime.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/entry/ChemPost.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/entry/panels/PickTargets.h"
#include "vek/inventory/InvStock.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/lists/forms/fmChemicals.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/machinery/SprayWaterRate.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/WorkTables.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include <utility>

using namespace ChemPanel;

namespace {

constexpr int ChemicalActivity = 3;
constexpr int SprayOperation = 1143;
constexpr int MachineryActivity = 12, ManualActivity = 9;
constexpr int LitreUnit = 6;
// With this type the user enters the total water and the rate is derived from it;
// WaterRateChanged, SetWaterRateMode and UpdateCalibrationButton make an exception for it.
constexpr int SprayerSetByTotalWater = 4;

using ChemPanel::TakesTargets;

// True in the job editor until its pages are ready. In that time rows come from the stored job, so
// the handlers that give defaults, ask questions or check times hold back; otherwise they would
// overwrite or refuse what was recorded.
bool Loading()
{
    const TWizardData &d = WizardData();
    return d.EditMode && !d.EditPanelsReady;
}

// A field the dataset does not have counts as 0 and raises nothing, unlike FieldByName.
double FloatOf(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f ? f->AsFloat() : 0;
}

// Takes two grid columns, the label in Column and the edit in the next, so callers step by two: 0,
// 2, 4. The label becomes the edit's buddy, which is how the constructor finds the band and
// configuration labels again.
TwwDBSpinEdit *BoundEdit(QWidget *Parent, QGridLayout *Grid, int Row, int Column, const QString &Caption,
                         const QString &Name, const QString &Field, TDataSource *Source)
{
    auto *label = new QLabel(Caption, Parent);
    Grid->addWidget(label, Row, Column);
    auto *edit = new TwwDBSpinEdit(Parent);
    edit->setObjectName(Name);
    edit->SetDataSource(Source);
    edit->SetDataField(Field);
    label->setBuddy(edit);
    Grid->addWidget(edit, Row, Column + 1);
    return edit;
}

} // namespace

// Builds the page once; what depends on the job is set later in PanelNew and PanelEntry. The order
// matters: the spray and weather queries are opened before the controls that bind to them, and
// CostHa is added before WireEntryFields looks it up by name.
TChemPanelForm::TChemPanelForm(QWidget *Parent)
    : TMultiPanelForm(ChemicalActivity, QStringLiteral("ChemRecsWork"), Parent)
{
    setObjectName(QStringLiteral("ChemPanelForm"));
    DialogTitle->setText(QStringLiteral("Chemical Applications"));
    DialogTitle->setStyleSheet(QStringLiteral("background-color: yellow"));

    ChemRecsSprayWork = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ChemRecsSprayWork"), true);
    ChemRecsSprayDataSource = std::make_unique<TDataSource>(ChemRecsSprayWork.get());
    tbWeather = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ChemRecsWeatherWork"), true);
    tbWeatherDataSource = std::make_unique<TDataSource>(tbWeather.get());

    ovChemMixes = new QWidget(ovWizardPanel1);
    ovChemMixes->setObjectName(QStringLiteral("ovChemMixes"));
    auto *mixesRow = new QHBoxLayout(ovChemMixes);
    mixesRow->setContentsMargins(0, 0, 0, 0);
    auto *mixLabel = new QLabel(QStringLiteral("Mix Name:"), ovChemMixes);
    cbCMMixes = new TwwDBComboBox(ovChemMixes);
    cbCMMixes->setObjectName(QStringLiteral("cbCMMixes"));
    mixLabel->setBuddy(cbCMMixes);
    btnClear = new QPushButton(QStringLiteral("Clear"), ovChemMixes);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    auto *rgSelectionMethod = new QGroupBox(QStringLiteral("Chemical Selection Method  "), ovChemMixes);
    rgSelectionMethod->setObjectName(QStringLiteral("rgSelectionMethod"));
    auto *methods = new QHBoxLayout(rgSelectionMethod);
    rbMixesPickList = new QRadioButton(QStringLiteral("Mixes Pick List Method"), rgSelectionMethod);
    rbStandardMethod = new QRadioButton(QStringLiteral("Standard Method"), rgSelectionMethod);
    rbStandardMethod->setChecked(true);
    methods->addWidget(rbMixesPickList);
    methods->addWidget(rbStandardMethod);
    mixesRow->addWidget(mixLabel);
    mixesRow->addWidget(cbCMMixes, 1);
    mixesRow->addWidget(btnClear);
    mixesRow->addWidget(rgSelectionMethod);
    // The row for choosing a ready mix shows only where the configuration switches it on; without
    // the entry it stays hidden.
    ovChemMixes->setVisible(ConfigFiler::GetConfigBoolean(4, QStringLiteral("CentralChemMixes"), false));
    connect(btnClear, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnClearClick(); }); });
    Body->addWidget(ovChemMixes);

    auto *sprayTitle = new QLabel(QStringLiteral("Spray Conditions"), ovWizardPanel1);
    sprayTitle->setStyleSheet(QStringLiteral("background-color: yellow"));
    Body->addWidget(sprayTitle);
    auto *conditions = new QGridLayout;
    TDataSource *spray = ChemRecsSprayDataSource.get();
    edWaterHa = BoundEdit(ovWizardPanel1, conditions, 0, 0, QStringLiteral(" Water Rate"), QStringLiteral("edWaterHa"),
                          QStringLiteral("WaterRate"), spray);
    edTotalWater = BoundEdit(ovWizardPanel1, conditions, 0, 2, QStringLiteral("Total Water"),
                             QStringLiteral("edTotalWater"), QStringLiteral("TotalWater"), spray);
    edTankVolume = BoundEdit(ovWizardPanel1, conditions, 0, 4, QStringLiteral("Tank Volume"),
                             QStringLiteral("edTankVolume"), QStringLiteral("TankVolume"), spray);
    BandEdit = BoundEdit(ovWizardPanel1, conditions, 1, 0, QStringLiteral("Band (%)"), QStringLiteral("BandEdit"),
                         QStringLiteral("BandPc"), spray);
    ConfigEdit = BoundEdit(ovWizardPanel1, conditions, 1, 2, QStringLiteral("Configuration (%)"),
                           QStringLiteral("ConfigEdit"), QStringLiteral("ConfigPc"), spray);
    GroundSpeed = BoundEdit(ovWizardPanel1, conditions, 1, 4, QStringLiteral("Ground Speed"),
                            QStringLiteral("GroundSpeed"), QStringLiteral("GroundSpd"), spray);
    Pressure = BoundEdit(ovWizardPanel1, conditions, 2, 0, QStringLiteral("Pressure"), QStringLiteral("Pressure"),
                         QStringLiteral("Pressure"), spray);
    const auto labelled = [&](QWidget *Control, const QString &Caption, int Row, int Column) {
        auto *label = new QLabel(Caption, ovWizardPanel1);
        label->setBuddy(Control);
        conditions->addWidget(label, Row, Column);
        conditions->addWidget(Control, Row, Column + 1);
        return label;
    };
    Vigour = new QLineEdit(ovWizardPanel1);
    Vigour->setObjectName(QStringLiteral("Vigour"));
    Vigour->setMaxLength(20);
    labelled(Vigour, QStringLiteral("Plant Vigour"), 2, 2);
    cbGrowthStage = new TwwDBComboBox(ovWizardPanel1);
    cbGrowthStage->setObjectName(QStringLiteral("cbGrowthStage"));
    lblGrowthStage = labelled(cbGrowthStage, QStringLiteral("Growth Stage"), 2, 4);
    cbNozzle = new TwwDBComboBox(ovWizardPanel1);
    cbNozzle->setObjectName(QStringLiteral("cbNozzle"));
    labelled(cbNozzle, QStringLiteral("Nozzle/Droplet Size"), 3, 0);
    cbMethod = new TwwDBComboBox(ovWizardPanel1);
    cbMethod->setObjectName(QStringLiteral("cbMethod"));
    btnLastSprayerCalibrationDetails = new QToolButton(ovWizardPanel1);
    btnLastSprayerCalibrationDetails->setObjectName(QStringLiteral("btnLastSprayerCalibrationDetails"));
    btnLastSprayerCalibrationDetails->setText(QStringLiteral("..."));
    btnLastSprayerCalibrationDetails->setToolTip(QStringLiteral("Sprayer Calibration details..."));
    // The combo and its button share one wrapper widget so that they fit into a single grid cell.
    auto *sprayer = new QWidget(ovWizardPanel1);
    auto *sprayerRow = new QHBoxLayout(sprayer);
    sprayerRow->setContentsMargins(0, 0, 0, 0);
    sprayerRow->addWidget(cbMethod, 1);
    sprayerRow->addWidget(btnLastSprayerCalibrationDetails);
    lblSprayer = labelled(sprayer, QStringLiteral("Sprayer"), 3, 2);
    lblSprayer->setObjectName(QStringLiteral("lblSprayer"));
    // The wrapper was made the buddy by labelled; the combo replaces it, as the label is meant to
    // lead to the control that takes input.
    lblSprayer->setBuddy(cbMethod);
    // Hidden until PanelNew or PanelEntry knows whether the job has machinery.
    lblSprayer->setVisible(false);
    cbMethod->setVisible(false);
    btnLastSprayerCalibrationDetails->setVisible(false);
    // BoundEdit returns only the edit, so the two labels are looked up by their buddy. PanelEntry
    // shows and hides them together with their edits and accepts a null label.
    lblBand = lblConfig = nullptr;
    for (QLabel *label : ovWizardPanel1->findChildren<QLabel *>())
        if (label->buddy() == BandEdit)
            lblBand = label;
        else if (label->buddy() == ConfigEdit)
            lblConfig = label;
    BindLine(Vigour, QStringLiteral("Vigour"));
    BindCombo(cbGrowthStage, QStringLiteral("GrowthId"));
    BindCombo(cbNozzle, QStringLiteral("NozzleID"));
    // The sprayer combo has no data link: cbMethodChange writes the choice itself, along with the
    // machinery rows and the calibration. currentIndexChanged also fires when code moves the
    // index, so fills of this list block the signal. The nozzle's activated signal below comes
    // from the user's choice alone.
    connect(cbMethod, &QComboBox::currentIndexChanged, this,
            [this] { AppHooks::Guarded([this] { cbMethodChange(); }); });
    connect(cbNozzle, &QComboBox::activated, this, [this] { AppHooks::Guarded([this] { cbNozzleCloseUp(); }); });
    connect(btnLastSprayerCalibrationDetails, &QToolButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnLastSprayerCalibrationDetailsClick(); }); });
    SaveAsMix1->setText(QStringLiteral("Save entered Chemicals as a Mix"));
    ChooseMix->setTitle(QStringLiteral("Insert a pre-saved Mix"));
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New Chemical..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    connect(NewConsumable, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { AddItemClick(); }); });
    BrowseChemicals = ToolsMenu->addAction(QStringLiteral("Browse Chemicals..."));
    BrowseChemicals->setObjectName(QStringLiteral("BrowseChemicals"));
    connect(BrowseChemicals, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            ListsSetup::ShowConsumablesList(ListsSetup::pgChemicals, 0, 5);
            FillChemicalList();
        });
    });
    NewGrowthStage1 = ToolsMenu->addAction(QStringLiteral("Edit Growth Stages..."));
    NewGrowthStage1->setObjectName(QStringLiteral("NewGrowthStage1"));
    connect(NewGrowthStage1, &QAction::triggered, this,
            [this] { AppHooks::Guarded([this] { NewGrowthStage1Click(); }); });
    BrowseSprayers1 = ToolsMenu->addAction(QStringLiteral("Browse Sprayers..."));
    BrowseSprayers1->setObjectName(QStringLiteral("BrowseSprayers1"));
    BrowseSprayers1->setVisible(false);
    connect(BrowseSprayers1, &QAction::triggered, this,
            [this] { AppHooks::Guarded([this] { BrowseSprayers1Click(); }); });
    Body->addLayout(conditions);

    grdWeather = new TDBGrid(ovWizardPanel1);
    grdWeather->setObjectName(QStringLiteral("grdWeather"));
    grdWeather->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgEnterToTab | dgShowFooter |
                           dgAllowInsert | dgAllowDelete | dgConfirmDelete);
    grdWeather->SetDataSource(tbWeatherDataSource.get());
    grdWeather->setMaximumHeight(120);
    Body->addWidget(grdWeather);

    Selections->setVisible(true);
    Body->addWidget(Selections, 1);
    Body->addWidget(Panel4);
    Panel4->setVisible(true);
    Tools->setVisible(true);

    // The cost per area unit of each line, worked out as it shows.
    NewRecs->Close();
    // The calculated field is attached while the query is closed, and the query is opened again
    // after it.
    TField::Attach(std::make_unique<TCurrencyField>(QStringLiteral("CostHa")), NewRecs.get())
        ->SetFieldKind(fkCalculated);
    NewRecs->Open();
    NewRecs->OnCalcFields = [this](TDataSet *DataSet) {
        // Works on the row handed in and not on the current one, so that each displayed line gets
        // its own cost. Nothing is stored: the value follows the line, the spray conditions and
        // the worked area.
        DataSet->FieldByName(QStringLiteral("CostHa"))
            ->SetAsFloat(CostPerArea(LineOf(DataSet), SprayContext(), WizardData().TotalWorkedArea));
    };
    WireEntryFields();
    WireSprayFields();
    // Typing starts in the spray conditions: the sprayer, else the first water edit that takes typing.
    ovWizardPanel1->OnActivate = [this, rows = ovWizardPanel1->OnActivate](QObject *Sender) {
        // The handler that was there before runs first and is kept by value in the capture.
        if (rows)
            rows(Sender);
        // SetWaterRateMode takes the focus policy from the water rate when the total is typed, so
        // that edit is passed over here and the next one is tried.
        for (QWidget *w : {static_cast<QWidget *>(cbMethod), static_cast<QWidget *>(edWaterHa),
                           static_cast<QWidget *>(edTankVolume), static_cast<QWidget *>(edTotalWater)})
            if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                w->setFocus();
                break;
            }
    };
    // The target and batch cells open their pickers.
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        // The column is identified by its field and not by its position, since hidden fields shift
        // the columns.
        TField *f = Selections->ColumnField(Index.column());
        if (f && f->FieldName() == QLatin1String("Target"))
            AppHooks::Guarded([this] { TargetDlgCustomDlg(); });
        else if (f && f->FieldName() == QLatin1String("BatchNo"))
            AppHooks::Guarded([this] { BatchDlgCustomDlg(); });
    });
}

TChemPanelForm::~TChemPanelForm()
{
    // Called here and not left to the base class: when this body ends, the queries, data sources
    // and links of this class are destroyed, and the base class would delete the controls bound to
    // them only afterwards.
    FreeControls();
}

// Sets up the columns, handlers and rules of the line grid. It runs again whenever the query was
// closed and opened by PanelNew, or by the load of the job editor. The grid's columns are taken
// from the visible fields, so SetGridColumnsFromFields stands at the end, after the last change of
// visibility.
void TChemPanelForm::WireEntryFields()
{
    TovQuery *q = NewRecs.get();
    const struct {
        const char *Name, *Label;
    } shown[] = {{"ConID", "Chemical"},
                 {"Rate", "Units~per"},
                 {"PcWater", "Units~/100"},
                 {"TotUnits", "Total~Units"},
                 {"AmountToDeductFromInventory", "Total deducted~from Inventory"},
                 {"Target", "Targets"},
                 {"BatchNo", "Batch # and~Location"},
                 {"Cost", "Cost~per Unit"}};
    for (int i = 0; i < q->Fields().Count(); ++i)
        q->Fields()[i]->SetVisible(false);
    for (const auto &s : shown)
        if (TField *f = q->FindField(QLatin1String(s.Name))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QLatin1String(s.Label));
        }
    // The rates name their units: per area unit, per 100 volume units of spray water.
    q->FieldByName(QStringLiteral("Rate"))->SetDisplayLabel(QStringLiteral("Units~per ") + Global::GetAreaUnitShortName());
    q->FieldByName(QStringLiteral("PcWater"))
        ->SetDisplayLabel(QStringLiteral("Units~/100") + Global::GetVolumeUnitShortName());
    // Visibility counts for more than display here. SprayContext hands it to the calculations as
    // DeductionVisible, and RunChain and the batch picker take their quantity from this field
    // while it is visible, otherwise from TotUnits.
    q->FieldByName(QStringLiteral("AmountToDeductFromInventory"))
        ->SetVisible(ProgramOptions::Flags().Inventory && PABR::IsActualsEntry());
    // The horticulture edition doses by concentration as well.
    if (Version::Flags().Horticulture) {
        // As with the deduction, the visible state of this field reaches the calculations, as
        // FactorVisible.
        TField *factor = q->FieldByName(QStringLiteral("ConcentrationFactor"));
        factor->SetVisible(true);
        factor->SetDisplayLabel(QStringLiteral("Conc.~Factor"));
    }
    TField *costHa = q->FieldByName(QStringLiteral("CostHa"));
    costHa->SetVisible(true);
    costHa->SetDisplayLabel(QStringLiteral("Costs~per ") + Global::GetAreaUnitShortName());
    // Turns a calculation step into a field handler that runs it on the current line through
    // RunChain.
    const auto chain = [this](void (*Step)(TChemLine &, const TSprayContext &)) {
        return [this, Step](TField *) { RunChain(Step); };
    };
    q->FieldByName(QStringLiteral("ConID"))->OnChange = [this](TField *) { ConIDChange(); };
    // A rate beyond what the records hold is refused where it is typed.
    if (auto *rate = dynamic_cast<TFloatField *>(q->FieldByName(QStringLiteral("Rate"))))
        rate->SetMaxValue(999999.999);
    q->FieldByName(QStringLiteral("Rate"))->OnChange = chain(&ChemPanel::RateChanged);
    q->FieldByName(QStringLiteral("PcWater"))->OnChange = chain(&ChemPanel::PcWaterChanged);
    q->FieldByName(QStringLiteral("TotUnits"))->OnChange = chain(&ChemPanel::TotUnitsChanged);
    q->FieldByName(QStringLiteral("ConcentrationFactor"))->OnChange = [this, q](TField *) {
        // Read before the chain starts, as the step needs to know whether the user is changing the
        // line.
        const bool editing = Global::IsEditOrInsert(q);
        RunChain([editing](TChemLine &L, const TSprayContext &C) { ConcentrationFactorChanged(L, C, editing); });
    };
    // A typed amount from stock re-splits the line's batch rows; the chain does so itself for what it computes.
    q->FieldByName(QStringLiteral("AmountToDeductFromInventory"))->OnChange = [this, q](TField *Field) {
        // RunChain writes this field too and splits the batches once at its end. A hidden field
        // has no typed amount, so it is ignored.
        if (Recalculating || !Field->Visible())
            return;
        PadGlobals::ApplyBatchPercentagesToQuantity(q->FieldByName(QStringLiteral("BatchID"))->AsInteger(),
                                                    Field->AsFloat());
    };
    q->FieldByName(QStringLiteral("Cost"))->OnChange =
        chain([](TChemLine &L, const TSprayContext &) { CostChanged(L); });
    q->OnNewRecord = [this, previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        if (Loading())
            return;
        // Target rows are tied to the line by ChemRecsKey and batch rows by BatchID, so a new line
        // needs both keys before either picker can store anything for it. Lines loaded by the job
        // editor keep the keys they come with.
        DataSet->FieldByName(QStringLiteral("ChemRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("SeasonTotalOk"))->SetAsBoolean(true);
    };
    q->AfterScroll = [this, previous = q->AfterScroll](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        // Whether a batch number is needed depends on the chemical type of the line, so the picker
        // is offered anew on each move.
        ConfigureBatchColumn();
    };
    // A row without a chemical is dropped without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        if (DataSet->FieldByName(QStringLiteral("ConID"))->AsInteger() <= 0) {
            // Cancel removes the row, and the silent exception then stops the post that is under
            // way. PanelExit warns about a typed line without a chemical before it comes to this.
            DataSet->Cancel();
            throw EAbort();
        }
    };
    // Emptied first because this method runs more than once; the rules would pile up otherwise.
    ColumnRules.clear();
    AddColumnRule(q->FieldByName(QStringLiteral("Cost")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("TotUnits")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("Rate")), crAboveZero);
    FillChemicalList();
    Global::SetGridColumnsFromFields(q, Selections);
}

void TChemPanelForm::FillChemicalList()
{
    // The chemicals offered: those in use, and in the job editor any the job already has.
    QList<TDBGrid::TPickItem> chemicals;
    std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type = 2)%1 ORDER BY Consumable")
            .arg(WizardData().EditMode ? QString() : QStringLiteral(" AND (CurrentlyInUse <> 0)")),
        dbUtil::ooReRaise);
    for (; !list->Eof(); list->Next())
        chemicals.append({list->Fields()[0]->AsString(), list->Fields()[1]->AsInteger()});
    Selections->SetPickList(QStringLiteral("ConID"), chemicals);
}

// Adds a chemical to the list without leaving the page. The query is live, so the dialog can
// append to it; afterwards it stands on the new record, from which the id is taken for the new
// line. Nothing happens when the dialog is given up.
void TChemPanelForm::AddItemClick()
{
    std::unique_ptr<TovQuery> qryNewConsumable =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Consumables WHERE Type = 2 ORDER BY Consumable"),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    qryNewConsumable->OnNewRecord = [](TDataSet *DataSet) {
        // The list of this page reads Type 2 only, so a record without it would not be offered.
        DataSet->FieldByName(QStringLiteral("Type"))->SetAsInteger(2);
        // 1 makes ConIDChange put the default rate into PcWater, 0 into Rate.
        DataSet->FieldByName(QStringLiteral("DefaultRateType"))
            ->SetAsInteger(PadWizGlobals::ViticultureOnlyDataset ? 1 : 0);
        DataSet->FieldByName(QStringLiteral("IsContaminant"))->SetAsBoolean(false);
    };
    if (!fmChemicals::AddChemical(qryNewConsumable.get()))
        return;
    AddNewItemRow(qryNewConsumable.get(), qryNewConsumable->FieldByName(QStringLiteral("ConID"))->AsInteger(),
                  QStringLiteral("ConID"), QStringLiteral("Consumable"), QStringLiteral("ConID"));
}

void TChemPanelForm::NewGrowthStage1Click()
{
    const TAreaList *areas = WizardData().AreaList.get();
    CropSetup::ShowCropSetupForCrop(areas ? areas->GetCommonCropID() : -1, 3, 9);
    // Stages of any crop may have been added: all are offered now.
    const QSignalBlocker quiet(cbGrowthStage);
    dBLists::FillGrowthStages(cbGrowthStage, -1);
    cbGrowthStage->ApplyList();
    TovQuery *s = ChemRecsSprayWork.get();
    TField *stage = s->Active() ? s->FindField(QStringLiteral("GrowthId")) : nullptr;
    if (!stage || stage->IsNull() || !cbGrowthStage->SetValue(stage->AsString()))
        cbGrowthStage->setCurrentIndex(-1);
}

// Attaches the handlers of the spray row and the weather grid. CreateSprayRow and ReopenSideTables
// call it again after they have reopened a query.
void TChemPanelForm::WireSprayFields()
{
    TovQuery *s = ChemRecsSprayWork.get();
    // Total water depends on all three values, so they share one handler.
    for (const char *name : {"WaterRate", "BandPc", "ConfigPc"})
        s->FieldByName(QLatin1String(name))->OnChange = [this](TField *) { WaterRateChanged(); };
    s->FieldByName(QStringLiteral("TotalWater"))->OnChange = [this](TField *) { TotalWaterChanged(); };
    s->OnNewRecord = [](TDataSet *DataSet) {
        // 100 percent band and configuration stand for no reduction, which is the neutral start
        // for a new row.
        DataSet->FieldByName(QStringLiteral("BandPc"))->SetAsFloat(100);
        DataSet->FieldByName(QStringLiteral("ConfigPc"))->SetAsFloat(100);
    };

    TovQuery *w = tbWeather.get();
    const struct {
        const char *Name, *Label;
    } shown[] = {{"StartTime", "Start Time"}, {"StopTime", "Stop Time"},  {"Temp", "Temp"},
                 {"CloudCoverPC", "Cloud %"}, {"Humidity", "Humidity %"}, {"WindDir", "Wind Dir."},
                 {"WindStr", "Wind Speed"},   {"DeltaT", "DeltaT"}};
    for (int i = 0; i < w->Fields().Count(); ++i)
        w->Fields()[i]->SetVisible(false);
    for (const auto &f : shown) {
        TField *field = w->FieldByName(QLatin1String(f.Name));
        field->SetVisible(true);
        field->SetDisplayLabel(QLatin1String(f.Label));
    }
    // A new weather row starts from the latest start and stop among the rows posted so far, read
    // from the work table, so the grid's own cursor does not move.
    w->OnNewRecord = [](TDataSet *DataSet) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(
            QStringLiteral(
                "SELECT Max(StartTime) as MaxStartTime, Max(StopTime) AS MaxStopTime FROM ChemRecsWeatherWork"),
            dbUtil::ooReRaise);
        const TDateTime start =
            DefaultWeatherStart(q->Fields()[0]->AsFloat(), q->Fields()[1]->AsFloat(), WizardData().TheDate);
        // Defaults are not typed times: they move no job date.
        TField *startField = DataSet->FieldByName(QStringLiteral("StartTime"));
        TField *stopField = DataSet->FieldByName(QStringLiteral("StopTime"));
        auto onStart = std::exchange(startField->OnChange, nullptr);
        auto onStop = std::exchange(stopField->OnChange, nullptr);
        // Puts both handlers back even when setting a value throws; without them typed times would
        // no longer move the stop time or the job date.
        auto back = qScopeGuard([&] {
            startField->OnChange = onStart;
            stopField->OnChange = onStop;
        });
        startField->SetAsDateTime(start);
        // The 0 stands for a stop time not entered yet.
        stopField->SetAsDateTime(DefaultWeatherStop(start, 0, WizardData().TheDate));
    };
    // In the job editor a spray recorded on a later day moves the job to it.
    const auto laterDay = [this](TField *Field) {
        const PadWizGlobals::TJobEditorHooks &hooks = Registry::Entry<PadWizGlobals::TJobEditorHooks>();
        // isHidden asks whether the grid itself was switched off. isVisible would also be false
        // while another page is in front, and the date would then not follow.
        if (WizardData().EditMode && !grdWeather->isHidden() && hooks.JobDateAtLeast && !Field->IsNull())
            hooks.JobDateAtLeast(Field->AsFloat());
    };
    w->FieldByName(QStringLiteral("StartTime"))->OnChange = [laterDay](TField *Field) {
        if (Loading())
            return;
        TDataSet *d = Field->DataSet();
        TField *stop = d->FieldByName(QStringLiteral("StopTime"));
        // A new start carries the stop time along. This assignment raises the StopTime handler as
        // well, so a stop that falls on a later day also reaches the job date.
        stop->SetAsDateTime(DefaultWeatherStop(Field->AsFloat(), stop->AsFloat(), WizardData().TheDate));
        laterDay(Field);
    };
    w->FieldByName(QStringLiteral("StopTime"))->OnChange = [laterDay](TField *Field) {
        if (!Loading())
            laterDay(Field);
    };
    w->BeforePost = [](TDataSet *DataSet) {
        if (Loading())
            return;
        // Equal times pass; only a start after the stop is refused. The exception keeps the row in
        // edit, and PanelExit notices that and stays on the page.
        if (DataSet->FieldByName(QStringLiteral("StartTime"))->AsFloat() >
            DataSet->FieldByName(QStringLiteral("StopTime"))->AsFloat()) {
            VekMessage::ShowMessageBox(QStringLiteral("Weather Details"), QStringLiteral("Problem"),
                                       QStringLiteral("Please check the Start and Stop times before continuing."),
                                       VekMessage::mkError, VekMessage::taCenter);
            throw EAbort();
        }
    };
    w->FieldByName(QStringLiteral("WindDir"))->OnGetText = [](TField *Field, QString &Text, bool Display) {
        Text = Display ? WindDirDisplay(Field->AsString()) : Field->AsString();
    };
    // Shown with their units; typed as plain numbers. An empty value shows nothing.
    const auto showAs = [](TDataSet *DataSet, const char *Name, QString (*Display)(double)) {
        DataSet->FieldByName(QLatin1String(Name))->OnGetText = [Display](TField *Field, QString &Text, bool Shown) {
            Text = Shown && !Field->IsNull() ? Display(Field->AsFloat()) : Field->AsString();
        };
    };
    showAs(w, "Temp", &TempDisplay);
    showAs(w, "WindStr", &WindStrDisplay);
    showAs(s, "WaterRate", &WaterRateDisplay);
    showAs(s, "TotalWater", &TotalWaterDisplay);
    // An empty key swallows the character, so a direction that WindDirKeyAccepted refuses does not
    // get into the cell. The other columns are not filtered here.
    grdWeather->OnEditorKeyPress = [](TDBGrid *, TField *Field, QChar &Key, const QString &Text) {
        if (Field && Field->FieldName().compare(QLatin1String("WindDir"), Qt::CaseInsensitive) == 0 &&
            !WindDirKeyAccepted(Key, Text))
            Key = QChar();
    };
    w->AfterPost = [this](TDataSet *) {
        // Only noted here; AskSprayHours puts the question once, when the page is left forwards.
        // Without machinery or manual tasks there are no hours to bring into line.
        if (!Loading() && (JobHasMachinery || JobHasManual))
            SprayHoursChanged = true;
        UpdateWeatherFooter();
    };
    w->AfterDelete = [this](TDataSet *) { UpdateWeatherFooter(); };
    w->AfterCancel = [this](TDataSet *) { UpdateWeatherFooter(); };
    // Wide enough for the day and the time with its button.
    w->FieldByName(QStringLiteral("StartTime"))->SetDisplayFormat(QStringLiteral("d/mm/yyyy hh:nn am/pm"));
    w->FieldByName(QStringLiteral("StopTime"))->SetDisplayFormat(QStringLiteral("d/mm/yyyy h:nn am/pm"));
    for (const char *name : {"StartTime", "StopTime"})
        w->FieldByName(QLatin1String(name))->SetDisplayWidth(28);
    w->FieldByName(QStringLiteral("WindStr"))->SetDisplayWidth(14);
    Global::SetGridColumnsFromFields(w, grdWeather);
    for (const char *name : {"StartTime", "StopTime"})
        grdWeather->SetCellDialog(
            QLatin1String(name), [this](TDBGrid *, TField *Field) { WeatherTimeDropDown(Field); }, true);
}

// Opens the date and time picker for a weather cell. The dataset goes into edit before the value
// is read, so on an empty grid the appended row's default times are already there and the picker
// opens on them. A null value opens on the job's date. When the picker is given up the field is
// not written, but the row stays in edit.
void TChemPanelForm::WeatherTimeDropDown(TField *Field)
{
    TovQuery *w = tbWeather.get();
    if (!Field || !w->Active())
        return;
    if (!Global::IsEditOrInsert(w)) {
        if (w->IsEmpty())
            w->Append();
        else
            w->Edit();
    }
    TDateTime value = Field->IsNull() ? TDateTime(WizardData().TheDate) : Field->AsDateTime();
    if (PickDateTime::SelectDateTime(grdWeather, value))
        Field->SetAsDateTime(value);
}

// Gathers the job-wide inputs of the calculations afresh for each use. Nothing is cached, so a
// changed area, water rate or column visibility takes effect with the next step. Without a spray
// row the water figures keep the defaults of TSprayContext.
TSprayContext TChemPanelForm::SprayContext() const
{
    TSprayContext c;
    c.JobArea = PadWizGlobals::GetJobTotalArea();
    // The row being appended counts as well: its values are the job's from the start.
    if (ChemRecsSprayWork && ChemRecsSprayWork->Active() &&
        (!ChemRecsSprayWork->IsEmpty() || Global::IsEditOrInsert(ChemRecsSprayWork.get()))) {
        c.WaterRate = FloatOf(ChemRecsSprayWork.get(), "WaterRate");
        c.BandPc = FloatOf(ChemRecsSprayWork.get(), "BandPc");
        c.ConfigPc = FloatOf(ChemRecsSprayWork.get(), "ConfigPc");
    }
    c.BandOption = ProgramOptions::Flags().ChemicalsBAndC;
    c.FactorVisible = NewRecs->FieldByName(QStringLiteral("ConcentrationFactor"))->Visible();
    c.DeductionVisible = NewRecs->FieldByName(QStringLiteral("AmountToDeductFromInventory"))->Visible();
    c.Loading = Loading();
    return c;
}

// Copies a row into the plain structure that the calculation steps work on. Cost and the two units
// are inputs: RunChain does not write them back.
TChemLine TChemPanelForm::LineOf(TDataSet *Row)
{
    TChemLine line;
    line.Rate = FloatOf(Row, "Rate");
    line.PcWater = FloatOf(Row, "PcWater");
    line.ConcentrationFactor = FloatOf(Row, "ConcentrationFactor");
    line.TotUnits = FloatOf(Row, "TotUnits");
    line.AmountToDeductFromInventory = FloatOf(Row, "AmountToDeductFromInventory");
    line.Cost = FloatOf(Row, "Cost");
    line.TotCst = FloatOf(Row, "TotCst");
    line.ApplUnits = Row->FieldByName(QStringLiteral("ApplUnits"))->AsInteger();
    line.PurchUnits = Row->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
    return line;
}

// Runs one calculation on the current line: the row is copied into a TChemLine, the step changes
// the copy, and the results go back into the fields. Writing a field raises its OnChange, which
// would enter this method again; Recalculating makes that inner call return at once. A step
// therefore sees the values from before the write-back and runs once for each typed change.
void TChemPanelForm::RunChain(const std::function<void(TChemLine &, const TSprayContext &)> &Step)
{
    if (Recalculating)
        return;
    Recalculating = true;
    try {
        TovQuery *q = NewRecs.get();
        TChemLine line = LineOf(q);
        const TSprayContext context = SprayContext();
        Step(line, context);
        const auto put = [q](const char *Name, double Value) {
            // Unchanged values are not written, which spares the row needless changes. A null
            // field is written even for 0, so after a chain these six fields hold numbers.
            TField *f = q->FieldByName(QLatin1String(Name));
            if (f->IsNull() || f->AsFloat() != Value)
                f->SetAsFloat(Value);
        };
        put("Rate", line.Rate);
        put("PcWater", line.PcWater);
        put("ConcentrationFactor", line.ConcentrationFactor);
        put("TotUnits", line.TotUnits);
        put("AmountToDeductFromInventory", line.AmountToDeductFromInventory);
        put("TotCst", line.TotCst);
        // The flag is only ever set here; a step that leaves it false does not clear the field.
        if (line.SeasonTotalOk)
            q->FieldByName(QStringLiteral("SeasonTotalOk"))->SetAsBoolean(true);
        // The batch rows follow the amount taken from stock.
        const double quantity = context.DeductionVisible ? line.AmountToDeductFromInventory : line.TotUnits;
        PadGlobals::ApplyBatchPercentagesToQuantity(q->FieldByName(QStringLiteral("BatchID"))->AsInteger(), quantity);
    } catch (...) {
        // Left set, the flag would silently switch off the later calculations of this page.
        Recalculating = false;
        throw;
    }
    Recalculating = false;
}

void TChemPanelForm::RecalcRowByRateType()
{
    // Captured before the chain, because TChemLine does not carry the rate type.
    const int rateType = NewRecs->FieldByName(QStringLiteral("DefaultRateType"))->AsInteger();
    RunChain([rateType](TChemLine &L, const TSprayContext &C) { RecalcByRateType(L, rateType, C); });
}

// Takes over the type, units, rate and cost of a newly chosen chemical. The units are written
// before the rate and the cost, because setting those runs the chain, and the chain reads the
// units from the row.
void TChemPanelForm::ConIDChange()
{
    TovQuery *q = NewRecs.get();
    if (!Global::IsEditOrInsert(q))
        return;
    std::unique_ptr<TovQuery> chem;
    try {
        chem = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DefaultRateType, ChemType, ApplUnits, PurchUnits, DefaultRate, Cost FROM "
                           "Consumables WHERE ConID = :ConID"),
            {{QStringLiteral("ConID"), q->FieldByName(QStringLiteral("ConID"))->AsInteger()}});
    } catch (...) {
        // The chemical's rate and cost could not be read: the line keeps the chemical it had (a new line none, so
        // it is dropped), never a chemical without its rate and cost.
        TField *con = q->FieldByName(QStringLiteral("ConID"));
        // The handler is taken off while the old chemical goes back; otherwise the assignment
        // would start the same read again.
        const auto onChange = std::exchange(con->OnChange, nullptr);
        con->SetValue(con->OldValue());
        con->OnChange = onChange;
        throw;
    }
    // An id without a record leaves the rest of the line as it was.
    if (chem->Eof())
        return;
    const int rateType = chem->FieldByName(QStringLiteral("DefaultRateType"))->AsInteger();
    const QString chemType = chem->FieldByName(QStringLiteral("ChemType"))->AsString();
    q->FieldByName(QStringLiteral("DefaultRateType"))->SetAsInteger(rateType);
    q->FieldByName(QStringLiteral("ChemType"))->SetAsString(chemType);
    q->FieldByName(QStringLiteral("ApplUnits"))->SetValue(chem->FieldByName(QStringLiteral("ApplUnits"))->Value());
    q->FieldByName(QStringLiteral("PurchUnits"))->SetValue(chem->FieldByName(QStringLiteral("PurchUnits"))->Value());
    q->FieldByName(QStringLiteral("ConcentrationFactor"))->SetAsFloat(1);
    // A loaded line keeps the rate and cost it was recorded with. For a new choice,
    // DefaultRateType 0 and a DefaultRate of 1.2346 put 1.235 into Rate; any other type puts it
    // into PcWater. The chain started by that field works out the rest.
    if (!Loading()) {
        const double rate = Global::RoundToDecimals(3, chem->FieldByName(QStringLiteral("DefaultRate"))->AsFloat());
        q->FieldByName(rateType != 0 ? QStringLiteral("PcWater") : QStringLiteral("Rate"))->SetAsFloat(rate);
        q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(chem->FieldByName(QStringLiteral("Cost"))->AsFloat());
    }
    q->FieldByName(QStringLiteral("Target"))->SetAsString(ChemPanel::NoTargetText(chemType));
    if (!TakesTargets(chemType)) {
        // Target rows picked for the former chemical still hang on this line's key. A type that
        // takes no targets must not keep them.
        const int key = q->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger();
        if (key > 0)
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsTgtWork WHERE ChemRecsKey = %1").arg(key));
    }
    ConfigureBatchColumn();
}

void TChemPanelForm::ConfigureBatchColumn()
{
    // A closed query has no current type, so the rule is asked with an empty one.
    const QString type = NewRecs->Active() ? NewRecs->FieldByName(QStringLiteral("ChemType"))->AsString() : QString();
    OfferBatchPicker(InvStock::IsBatchNoEntryRequired(InvStock::ikChemical, type));
}

void TChemPanelForm::TargetDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const QString chemType = q->FieldByName(QStringLiteral("ChemType"))->AsString();
    if (q->FieldByName(QStringLiteral("ConID"))->AsInteger() <= 0) {
        VekMessage::ShowMessageBox(
            dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Chemical")),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // Types without targets end silently; the cell keeps the text that ConIDChange put there.
    if (!TakesTargets(chemType))
        throw EAbort();
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    // The picker receives the line's key, so one is given out first if it is missing. The summary
    // text goes into the cell only when the picker reports success.
    if (q->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger() <= 0)
        q->FieldByName(QStringLiteral("ChemRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
    const TAreaList *areas = WizardData().AreaList.get();
    QString summary;
    if (PickTargets::ShowPickTargets(q->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger(), chemType,
                                     areas ? areas->GetCommonCropID() : -1, summary))
        q->FieldByName(QStringLiteral("Target"))->SetAsString(summary);
}

// Opens the batch picker for the line, with the quantity to be split over the batches. As in
// RunChain, this is the amount taken from stock while that column shows, otherwise the total
// units. If the two places differed, the batch split would change with the next recalculation.
void TChemPanelForm::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const int conID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
    if (conID <= 0) {
        VekMessage::ShowMessageBox(
            dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Chemical")),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    if (q->FieldByName(QStringLiteral("BatchID"))->AsInteger() < 1)
        q->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    TField *deduction = q->FieldByName(QStringLiteral("AmountToDeductFromInventory"));
    const double quantity =
        deduction->Visible() ? deduction->AsFloat() : q->FieldByName(QStringLiteral("TotUnits"))->AsFloat();
    const int unit = q->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(q->FieldByName(QStringLiteral("BatchID"))->AsInteger(), conID, text,
                                           WizardData().TheDate, InvStock::ikChemical, quantity, unit, unit))
        q->FieldByName(QStringLiteral("BatchNo"))->SetAsString(text);
}

// Sums the times from the work table through a query of its own, which leaves the grid's current
// row alone. A row still being edited counts with the values it had when last posted.
double TChemPanelForm::GetSprayHoursTotal() const
{
    QList<TWeatherTimes> rows;
    std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT StartTime, StopTime FROM ChemRecsWeatherWork"), dbUtil::ooReRaise);
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields()[0]->AsFloat(), q->Fields()[1]->AsFloat()});
    return SprayHoursTotal(rows);
}

void TChemPanelForm::UpdateWeatherFooter()
{
    grdWeather->SetColumnFooter(QStringLiteral("StartTime"), SprayHoursFooter(GetSprayHoursTotal()));
}

// Handler for water rate, band and configuration. The other pages' cost units are marked before
// the Recalculating test on purpose: when TotalWaterChanged writes a derived rate, this method
// still marks them and then returns.
void TChemPanelForm::WaterRateChanged()
{
    // The machinery and manual pages cost per litre sprayed: they take the new water as cost units again.
    const TWizardData &job = WizardData();
    if (!Loading() && job.Operation && job.Operation->OperationID == SprayOperation) {
        if (JobHasMachinery)
            WizardData().CostUnitsChanged.insert(MachineryActivity);
        if (JobHasManual)
            WizardData().CostUnitsChanged.insert(ManualActivity);
    }
    if (Recalculating)
        return;
    TovQuery *s = ChemRecsSprayWork.get();
    // A type 4 sprayer's total water is typed; its water rate follows from it.
    if (!Global::IsEditOrInsert(s) || WizardData().SprayerTypeID == SprayerSetByTotalWater)
        return;
    // The crop-only edition keeps no total water of its own.
    if (!Version::Sedrowick()) {
        // The flag keeps TotalWaterChanged from turning the new total back into a rate. It must be
        // off again before the lines are recalculated, as RunChain does nothing while it is set.
        Recalculating = true;
        const TSprayContext context = SprayContext();
        s->FieldByName(QStringLiteral("TotalWater"))->SetAsFloat(TotalWaterFromRate(context));
        Recalculating = false;
    }
    ApplyToAllRows([this] { RecalcRowByRateType(); });
}

// The reverse of WaterRateChanged: a typed total gives the rate for the job's area, band and
// configuration, and the lines then follow that rate. Only a change made while the spray row is in
// edit or insert counts.
void TChemPanelForm::TotalWaterChanged()
{
    if (Recalculating || Loading() || Version::Sedrowick())
        return;
    TovQuery *s = ChemRecsSprayWork.get();
    if (!Global::IsEditOrInsert(s))
        return;
    // While the rate is written, WaterRateChanged stops at this flag and does not work out the
    // total again. It is cleared before the lines run for the same reason as there.
    Recalculating = true;
    const double rate = WaterRateFromTotal(FloatOf(s, "TotalWater"), SprayContext());
    s->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(rate);
    Recalculating = false;
    ApplyToAllRows([this] { RecalcRowByRateType(); });
}

// Refills the sprayer combo without raising its change handler, picks the job's sprayer again and
// then calls cbMethodChange once by hand. That call happens even when the selection is the same,
// so the calibration is applied again as well.
void TChemPanelForm::FillSprayerList()
{
    if (Version::Sedrowick())
        return;
    Recalculating = true;
    {
        const QSignalBlocker quiet(cbMethod);
        const bool horticulture = Version::Flags().Horticulture;
        dBLists::FillWorkListMethods(cbMethod, (WizardData().EditMode ? 0 : 1) | 2 | (horticulture ? 4 : 0), -1,
                                     QString());
        cbMethod->ApplyList();
        // A sprayer missing from the refilled list leaves the combo empty, and cbMethodChange then
        // treats the job as having none.
        if (!cbMethod->SetValue(QString::number(WizardData().SprayerMethodID)))
            cbMethod->setCurrentIndex(-1);
    }
    Recalculating = false;
    cbMethodChange();
    SetWaterRateMode();
}

// Moves the job to the chosen sprayer: its type is reset, the machinery rows of the former sprayer
// are cleared, a default row for the new one is added, and its latest calibration goes into the
// spray row. -999 stands for no sprayer, and the former sprayer counts only while the job has
// machinery. Nothing is done during a load or a silent refill.
void TChemPanelForm::cbMethodChange()
{
    TovQuery *s = ChemRecsSprayWork.get();
    if (Recalculating || Loading() || !s->Active() || Version::Sedrowick())
        return;
    Global::BeginBusyCursor();
    // The guard covers the early return as well, so the busy cursor ends and the calibration
    // button matches the new sprayer on each way out.
    auto done = qScopeGuard([this] {
        Global::EndBusyCursor();
        UpdateCalibrationButton();
    });
    TWizardData &d = WizardData();
    d.SprayerTypeID = -999;
    const int previous = JobHasMachinery && d.SprayerMethodID > 0 ? d.SprayerMethodID : -999;
    const QString value = cbMethod->Value().trimmed();
    const int sprayer = value.isEmpty() ? -999 : value.toInt();
    d.SprayerMethodID = sprayer;
    const auto putSprayer = [s](int ID) {
        // Without a spray row there is nothing to store the sprayer in; CreateSprayRow is the
        // place that makes one.
        if (s->IsEmpty())
            return;
        if (!Global::IsEditOrInsert(s))
            s->Edit();
        s->FieldByName(QStringLiteral("SprayerMethodID"))->SetAsInteger(ID);
    };
    if (sprayer <= 0) {
        putSprayer(0);
        Global::PostIfEditing(s);
        if (previous > 0)
            PadWizGlobals::ClearAssociatedMachineryWorkTablesForMethodID(previous);
        // The type was reset above, so this makes the water rate writable again after a sprayer
        // set by total water.
        SetWaterRateMode();
        return;
    }
    // Choosing the same sprayer again keeps its machinery rows; only a real change clears them,
    // and it does so before the new default row goes in.
    if (previous > 0 && previous != sprayer)
        PadWizGlobals::ClearAssociatedMachineryWorkTablesForMethodID(previous);
    double hours = Global::RoundToDecimals(2, GetSprayHoursTotal());
    // Without weather times the hours are 0, and the sprayer's default from the work list is used
    // in their place.
    if (!(hours > 0))
        hours = dbUtil::GetSQLFloat(QStringLiteral("SELECT DefaultHaHr FROM WorkList WHERE MethodID = ") +
                                        QString::number(sprayer),
                                    dbUtil::CurrentDataAlias, 0);
    if (PadWizGlobals::InsertDefaultMachineryWorkTablesRecordForMethodID(sprayer, hours))
        RefreshMachineryRow(sprayer);
    SetWaterRateMode();
    putSprayer(sprayer);
    ApplySprayerCalibration(sprayer, hours);
    Global::PostIfEditing(s);
}

// Copies tank volume, nozzle, speed, pressure and water rate of a sprayer into the spray row, as
// far as they are known. The left joins give a row even for a sprayer never calibrated, with nulls
// in the calibration fields, so Eof means that the method itself does not exist. Being sorted by
// date, the query stands on the latest calibration.
void TChemPanelForm::ApplySprayerCalibration(int Sprayer, double Hours)
{
    TovQuery *s = ChemRecsSprayWork.get();
    // The sprayer with its calibrations, the latest first; a calibration's nozzle is its own or its first measured
    // nozzle's make.
    std::unique_ptr<TovQuery> qrySprayerCalibration = dbUtil::OpenBoundQuery(
        QStringLiteral(
            "SELECT WorkList.MethodID, WorkList.SprayerID, WorkList.SprayerTypeID, "
            "WorkList.TankVolume, MachineryQARecs.JobNo, MachineryQARecs.TheDate, MachineryQARecs.VehicleID, "
            "MachineryQARecs.Speed, MachineryQARecs.Pressure, MachineryQARecs.StripWidth, "
            "MachineryQARecs.TotalOutput, Calibrated.NozzleID, SprayNozzles.GroundSpeed AS SprayNozzleGroundSpeed, "
            "SprayNozzles.Pressure AS SprayNozzlePressure, SprayNozzles.WaterRate AS SprayNozzleWaterRate FROM "
            "((WorkList LEFT JOIN MachineryQARecs ON (MachineryQARecs.MethodID = WorkList.MethodID) AND "
            "(MachineryQARecs.Action = 1)) LEFT JOIN (SELECT MachineryQARecs.JobNo, IIf(MachineryQARecs.NozzleID > "
            "0, MachineryQARecs.NozzleID, (SELECT Min(SprayNozzleOutput.NozzleID) FROM SprayNozzleOutput WHERE "
            "(SprayNozzleOutput.JobNo = MachineryQARecs.JobNo) AND (SprayNozzleOutput.NozzleNumber = (SELECT "
            "Min(First.NozzleNumber) FROM SprayNozzleOutput AS First WHERE First.JobNo = MachineryQARecs.JobNo)))) "
            "AS NozzleID FROM MachineryQARecs) AS Calibrated ON Calibrated.JobNo = MachineryQARecs.JobNo) LEFT JOIN "
            "SprayNozzles ON SprayNozzles.NozzleID = Calibrated.NozzleID WHERE WorkList.MethodID = :AMethodID "
            "ORDER BY MachineryQARecs.TheDate DESC"),
        {{QStringLiteral("AMethodID"), Sprayer}});
    if (qrySprayerCalibration->Eof())
        return;
    TovQuery *c = qrySprayerCalibration.get();
    const auto field = [c](const char *Name) { return c->FieldByName(QLatin1String(Name)); };
    const bool horticulture = Version::Flags().Horticulture;
    // The vehicle used for the calibration gets a default machinery row too, with the same hours
    // as the sprayer.
    if (const int vehicle = field("VehicleID")->AsInteger(); vehicle > 0)
        if (PadWizGlobals::InsertDefaultMachineryWorkTablesRecordForMethodID(vehicle, Hours))
            RefreshMachineryRow(vehicle);
    TWizardData &d = WizardData();
    // Set before anything is written to the water rate: SetWaterRateMode and WaterRateChanged
    // decide by this type which of rate and total is typed.
    if (horticulture && !field("SprayerTypeID")->IsNull())
        d.SprayerTypeID = field("SprayerTypeID")->AsInteger();
    SetWaterRateMode();
    if (s->IsEmpty())
        return;
    if (!Global::IsEditOrInsert(s))
        s->Edit();
    d.SprayerTankVolume = field("TankVolume")->AsFloat();
    TField *nozzle = s->FieldByName(QStringLiteral("NozzleID"));
    // Cleared first so that the nozzle of the former sprayer does not stay behind. The calibrated
    // one is taken only if the combo offers it.
    nozzle->Clear();
    const int calibrated = field("NozzleID")->AsInteger();
    if (calibrated > 0 && cbNozzle->SetValue(QString::number(calibrated)))
        nozzle->SetAsInteger(calibrated);
    s->FieldByName(QStringLiteral("TankVolume"))->SetAsFloat(d.SprayerTankVolume);
    // The other editions take over the nozzle and the tank volume and stop here.
    if (!horticulture)
        return;
    const bool byNozzle = CompanySettings::IsWendmoor() && !nozzle->IsNull();
    // Copies one value from the nozzle or from the calibration; a null source leaves what the
    // spray row already has.
    const auto take = [&](const char *Target, const char *FromNozzle, const char *FromCalibration) {
        TField *from = field(byNozzle ? FromNozzle : FromCalibration);
        if (!from->IsNull())
            s->FieldByName(QLatin1String(Target))->SetAsFloat(from->AsFloat());
    };
    take("GroundSpd", "SprayNozzleGroundSpeed", "Speed");
    take("Pressure", "SprayNozzlePressure", "Pressure");
    double rate = byNozzle ? field("SprayNozzleWaterRate")->AsFloat() : 0;
    // A nozzle rate this close to zero counts as not given, and the rate is worked out from the
    // calibration by sprayer type. Other types, among them the one set by total water, leave the
    // water rate untouched.
    if (!(rate > 1e-6)) {
        QString message;
        switch (d.SprayerTypeID) {
        case 1:
        case 2:
            SprayWaterRate::CalcGroundSprayWaterRate(c, rate, message);
            break;
        case 3:
            SprayWaterRate::CalcSprayWaterRate(c, rate, message);
            break;
        default:
            return;
        }
    }
    // The spray row is in edit, so this also runs WaterRateChanged, which brings the total water
    // and the lines into step.
    s->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(rate);
}

// Works in two stages: with a mix chosen it only empties the selection, and with none chosen it
// clears the lines.
void TChemPanelForm::btnClearClick()
{
    if (cbCMMixes->currentIndex() < 0)
        ClearAllRows();
    else
        cbCMMixes->setCurrentIndex(-1);
    WizardData().SprayMixID = 0;
}

void TChemPanelForm::UpdateCalibrationButton()
{
    const TWizardData &d = WizardData();
    btnLastSprayerCalibrationDetails->setEnabled(
        !Version::Sedrowick() && !cbMethod->isHidden() && cbMethod->count() > 0 && !cbMethod->currentText().isEmpty() &&
        d.SprayerMethodID > 0 && !(Version::Flags().Horticulture && d.SprayerTypeID == SprayerSetByTotalWater));
}

void TChemPanelForm::btnLastSprayerCalibrationDetailsClick()
{
    // Repaints the window on whichever way the method is left.
    auto refresh = qScopeGuard([this] { window()->update(); });
    if (!Version::Flags().Horticulture || CompanySettings::IsWendmoor()) {
        MachineryScreens::ShowQualityAssuranceRecords(7, 14);
        return;
    }
    MachineryScreens::ShowSprayerCalibrationRecords(WizardData().SprayerMethodID);
    if (VekMessage::AskYesNoYesDefault(
            dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Confirmation"),
            QStringLiteral("Do you wish to update Chemical Spray Conditions with the last Calibration details for "
                           "this Sprayer?"),
            VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        cbMethodChange();
}

void TChemPanelForm::BrowseSprayers1Click()
{
    if (Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists)
        Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists(0);
    // Sprayers may have been added or altered in the work lists, so the combo is read again even
    // if no service was registered to show them.
    FillSprayerList();
}

void TChemPanelForm::FillNozzleList()
{
    // The selection comes back from the spray row. A nozzle not in the list shows as blank while
    // its id stays in the field, and with the signals blocked none of this counts as a choice by
    // the user.
    const QSignalBlocker quiet(cbNozzle);
    dBLists::FillSprayNozzles(cbNozzle, (WizardData().EditMode ? 0 : 1) | 2);
    cbNozzle->ApplyList();
    TovQuery *s = ChemRecsSprayWork.get();
    TField *f = s->Active() ? s->FindField(QStringLiteral("NozzleID")) : nullptr;
    if (!f || f->IsNull() || !cbNozzle->SetValue(f->AsString()))
        cbNozzle->setCurrentIndex(-1);
}

// Under one company setting, a nozzle picked by hand brings its own water rate, ground speed and
// pressure. Null values of the nozzle leave the spray row as it is. Writing the rate runs
// WaterRateChanged and with it the totals and the lines.
void TChemPanelForm::cbNozzleCloseUp()
{
    const QString value = cbNozzle->Value().trimmed();
    TovQuery *s = ChemRecsSprayWork.get();
    if (!CompanySettings::IsWendmoor() || value.isEmpty() || !s->Active() || s->IsEmpty())
        return;
    std::unique_ptr<TovQuery> nozzle = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WaterRate, GroundSpeed, Pressure FROM SprayNozzles WHERE NozzleID = :NozzleID"),
        {{QStringLiteral("NozzleID"), value.toInt()}});
    if (nozzle->Eof())
        return;
    if (!Global::IsEditOrInsert(s))
        s->Edit();
    const struct {
        const char *From, *To;
    } values[] = {{"WaterRate", "WaterRate"}, {"GroundSpeed", "GroundSpd"}, {"Pressure", "Pressure"}};
    for (const auto &v : values)
        if (TField *from = nozzle->FieldByName(QLatin1String(v.From)); !from->IsNull())
            s->FieldByName(QLatin1String(v.To))->SetAsFloat(from->AsFloat());
}

// Ties a combo to a field of the spray row in both directions. A change of the data selects the
// matching entry, or none, under a signal blocker. Back to the field goes only the user's own
// pick, since activated is not raised by code.
void TChemPanelForm::BindCombo(TwwDBComboBox *Combo, const QString &Field)
{
    auto link = std::make_unique<TFieldDataLink>();
    TFieldDataLink *l = link.get();
    l->Control = Combo;
    l->OnDataChange = [Combo, l] {
        const QSignalBlocker quiet(Combo);
        TField *f = l->Field();
        if (!f || f->IsNull() || !Combo->SetValue(f->AsString()))
            Combo->setCurrentIndex(-1);
    };
    l->SetDataSource(ChemRecsSprayDataSource.get());
    l->SetFieldName(Field);
    connect(Combo, &QComboBox::activated, this, [Combo, l] {
        AppHooks::Guarded([Combo, l] {
            // If the dataset cannot be put into edit, the choice is not written. An empty value
            // clears the field to null and does not store 0, which OnDataChange would look up as
            // an id.
            if (!l->Field() || !l->Edit())
                return;
            const QString value = Combo->Value().trimmed();
            if (value.isEmpty())
                l->Field()->Clear();
            else
                l->Field()->SetAsInteger(value.toInt());
        });
    });
    // The lambdas hold the raw pointer, so the link must live as long as the combo can signal;
    // m_Links owns it.
    m_Links.push_back(std::move(link));
}

// The counterpart of BindCombo for a text edit. textEdited is raised by typing and not by setText,
// so text shown from the data is not written back to it.
void TChemPanelForm::BindLine(QLineEdit *Edit, const QString &Field)
{
    auto link = std::make_unique<TFieldDataLink>();
    TFieldDataLink *l = link.get();
    l->Control = Edit;
    l->OnDataChange = [Edit, l] {
        const QSignalBlocker quiet(Edit);
        Edit->setText(l->Field() ? l->Field()->AsString() : QString());
    };
    l->SetDataSource(ChemRecsSprayDataSource.get());
    l->SetFieldName(Field);
    connect(Edit, &QLineEdit::textEdited, this, [Edit, l] {
        AppHooks::Guarded([Edit, l] {
            if (l->Field() && l->Edit())
                l->Field()->SetAsString(Edit->text());
        });
    });
    m_Links.push_back(std::move(link));
}

// Decides which of water rate and total water the user types. The total stays open in either case;
// the rate is read-only and out of the tab order for a sprayer set by total water. The method also
// hides the Rate column for such a sprayer under two conversions of the job editor, so the grid
// columns are rebuilt at the end.
void TChemPanelForm::SetWaterRateMode()
{
    if (Version::Sedrowick())
        return;
    const bool byTotal = WizardData().SprayerTypeID == SprayerSetByTotalWater;
    const auto setWritable = [](TwwDBSpinEdit *Edit, bool Writable) {
        Edit->setReadOnly(!Writable);
        Edit->setFocusPolicy(Writable ? Qt::StrongFocus : Qt::NoFocus);
        Edit->setBackgroundRole(Writable ? QPalette::Base : QPalette::Window);
    };
    setWritable(edWaterHa, !byTotal);
    setWritable(edTotalWater, true);
    const int conversion = PABR::Context().PABRConversion;
    NewRecs->FieldByName(QStringLiteral("Rate"))
        ->SetVisible(!(byTotal && WizardData().EditMode && (conversion == 1 || conversion == 8)));
    UpdateCalibrationButton();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

// Sets the same hours on the rows of the machinery and manual pages and lets those pages
// recalculate. The hours go in by one SQL statement per table; the loop then calls the field's own
// handler on each row, since the statement raises none. An error is shown here and does not stop
// the page from being left.
void TChemPanelForm::UpdateMachineryHoursAndCostsForAllMethods(double Hours)
{
    try {
        const struct {
            int Activity;
            bool Has;
            const char *Table;
        } pages[] = {{MachineryActivity, JobHasMachinery, "WorkRecsWork"},
                     {ManualActivity, JobHasManual, "ManuRecsWork"}};
        for (const auto &p : pages) {
            QWidget *form = nullptr;
            TDataSet *rows = nullptr;
            // A page the job does not have, or that is not open, is passed over.
            if (!p.Has || !PadWizGlobals::GetActivityEntryDataset(p.Activity, form, rows))
                continue;
            // Re-read rather than reopened, so the page's fields keep their handlers.
            Global::PostIfEditing(rows);
            // A pending edit was posted before this, so the refresh does not meet a half-typed
            // row. The number is written with a decimal point whatever the locale, as SQL needs
            // it: 7.5 stays 7.5.
            dbUtil::ExecWorkSQL(QStringLiteral("UPDATE %1 SET [Hours] = %2")
                                    .arg(QLatin1String(p.Table), QString::number(Hours, 'g', 15)));
            rows->Refresh();
            TField *hours = rows->FieldByName(QStringLiteral("Hours"));
            for (rows->First(); !rows->Eof(); rows->Next()) {
                rows->Edit();
                if (hours->OnChange)
                    hours->OnChange(hours);
                rows->Post();
            }
            rows->First();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("ChemPanel.UpdateMachineryHoursAndCostsForAllMethods()"));
    }
}

// Offers the spray hours to the machinery and manual rows. It uses JobHours, which PanelExit must
// have set just before. Hours of 7.456 are shown as 7.46, and the rounded value is also the one
// applied.
void TChemPanelForm::AskSprayHours()
{
    if (!(JobHasMachinery || JobHasManual) || !SprayHoursChanged)
        return;
    const int rows =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM WorkRecsWork"), 0, dbUtil::CurrentWorkAlias) +
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM ManuRecsWork"), 0, dbUtil::CurrentWorkAlias);
    if (rows > 0) {
        const double hours = WizardData().JobHours;
        if (VekMessage::AskYesNoYesDefault(
                dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Confirmation"),
                QString::asprintf("Do you wish to update all associated Machinery/Manual Tasks record's \"Hours\" "
                                  "values to \n\n%.2f hours?\n\nNote : Please manually verify all Contract and "
                                  "Labour details are correct before saving changes.",
                                  hours),
                VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
            UpdateMachineryHoursAndCostsForAllMethods(Global::RoundToDecimals(2, hours));
    }
    // Cleared after either answer and also when there were no rows, so the question returns only
    // after another weather row is posted.
    SprayHoursChanged = false;
}

// Makes the open machinery page show a row that was added to its work table from here. After the
// refresh the handlers of MethodID and Hours are called by hand, because the row came in without
// them and its dependent values still have to follow.
void TChemPanelForm::RefreshMachineryRow(int MethodID)
{
    QWidget *form = nullptr;
    TDataSet *rows = nullptr;
    if (!PadWizGlobals::GetActivityEntryDataset(MachineryActivity, form, rows))
        return;
    rows->Refresh();
    if (!rows->Locate(QStringLiteral("MethodID"), MethodID))
        return;
    rows->Edit();
    for (const char *name : {"MethodID", "Hours"})
        if (TField *f = rows->FindField(QLatin1String(name)); f && f->OnChange)
            f->OnChange(f);
    rows->Post();
    rows->First();
}

// Gives a new job its single spray row with default values. An existing row is left alone, so
// going back to the page keeps what was entered, and during a load the row comes from the stored
// job.
void TChemPanelForm::CreateSprayRow()
{
    if (!ChemRecsSprayWork->IsEmpty() || Loading())
        return;
    const TWizardData &d = WizardData();
    const TSprayDefaults defaults =
        DefaultSprayRow(d.TotalWorkedArea, d.AreaChanged, ProgramOptions::Flags().ChemicalsBAndC);
    // Weather rows left without a spray row belong to no entry, so they go before the new row is
    // made.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsWeatherWork"));
    tbWeather->Close();
    tbWeather->Open();
    WireSprayFields();
    // Holds back the water handlers while the defaults go in one by one; otherwise each would
    // calculate from a half-filled row.
    Recalculating = true;
    TovQuery *s = ChemRecsSprayWork.get();
    s->Append();
    s->FieldByName(QStringLiteral("SprayID"))->SetAsInteger(-1);
    s->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(defaults.WaterRate);
    s->FieldByName(QStringLiteral("TankVolume"))->SetAsFloat(defaults.TankVolume);
    s->FieldByName(QStringLiteral("BandPc"))->SetAsFloat(defaults.BandPc);
    s->FieldByName(QStringLiteral("ConfigPc"))->SetAsFloat(defaults.ConfigPc);
    s->FieldByName(QStringLiteral("TotalWater"))->SetAsFloat(defaults.TotalWater);
    s->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
    Recalculating = false;
    // The latest spray gives the rate; the total water is this job's, for its areas.
    WaterRateChanged();
    // Posting comes last: WaterRateChanged works only while the row is in edit or insert.
    s->Post();
}

// Makes both side queries read what was written to their tables from outside, then attaches the
// handlers again.
void TChemPanelForm::ReopenSideTables()
{
    ChemRecsSprayWork->Close();
    ChemRecsSprayWork->Open();
    tbWeather->Close();
    tbWeather->Open();
    WireSprayFields();
}

// Starts the page empty for a new job. The five work tables are cleared by SQL, so the open
// queries must be reopened to see it, and their handlers are wired again after that. The question
// about spray hours is withdrawn too.
void TChemPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    for (const char *table :
         {"ChemRecsWork", "ChemRecsSprayWork", "ChemRecsTgtWork", "ChemRecsWeatherWork", "ChemRecsBatchWork"})
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    NewRecs->Close();
    NewRecs->Open();
    WireEntryFields();
    ReopenSideTables();
    UpdateWeatherFooter();
    SprayHoursChanged = false;
    const bool enterprise = Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
    NewConsumable->setVisible(!enterprise);
    NewGrowthStage1->setVisible(!enterprise);
    if (!Loading()) {
        UpdateJobFlags();
        ShowSprayerControls(JobHasMachinery && !Version::Sedrowick());
        if (JobHasMachinery) {
            // Emptied silently, so that the sprayer of the former job does not linger and no
            // sprayer change is run for it.
            const QSignalBlocker quiet(cbMethod);
            cbMethod->clear();
        }
    }
}

// This visibility also steers the logic: PanelEntry fills the sprayer list only when the combo is
// not hidden, and PanelExit resets the sprayer only then.
void TChemPanelForm::ShowSprayerControls(bool Visible)
{
    for (QWidget *w : {static_cast<QWidget *>(lblSprayer), static_cast<QWidget *>(cbMethod),
                       static_cast<QWidget *>(btnLastSprayerCalibrationDetails)})
        w->setVisible(Visible);
    BrowseSprayers1->setVisible(Visible);
}

// Fits the page to the job each time it is entered: columns, lists and options first, then the
// spray row, then the sprayer, and last the recalculation for a changed area. The spray row has to
// exist before the sprayer list is filled, because choosing a sprayer writes into it.
void TChemPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    // The job editor loads the job's lines, spray conditions and weather into the work tables underneath.
    if (Loading()) {
        WireEntryFields();
        ReopenSideTables();
    }
    // Decided again on each entry, as the job may have changed between actuals and plans since the
    // fields were wired. SetGridColumnsFromFields below then picks up the new state.
    NewRecs->FieldByName(QStringLiteral("AmountToDeductFromInventory"))
        ->SetVisible(ProgramOptions::Flags().Inventory && PABR::IsActualsEntry());
    SetCostFieldsVisible();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
    ConfigureBatchColumn();
    // Weather is recorded for actuals, and for plans and recommendations only while they become actuals.
    const int conversion = PABR::Context().PABRConversion;
    const int pabr = PABR::Context().CurrentPABRID;
    const bool weather =
        pabr == 0 || pabr == -2 || conversion == 1 || conversion == 3 || conversion == 5 || conversion == 7;
    // Hiding the grid also stops its times from moving the job date, as that handler asks whether
    // the grid is hidden.
    grdWeather->setVisible(weather);
    // The growth stage may be required of actuals; its list is the stages of the job's one crop, else all.
    const bool stageRequired = PABR::IsActualsEntry() && ProgramOptions::Flags().ChemicalsGrowthStageRequiredForActuals;
    cbGrowthStage->setStyleSheet(stageRequired ? QStringLiteral("background-color: yellow") : QString());
    {
        const QSignalBlocker quiet(cbGrowthStage);
        const TAreaList *areas = WizardData().AreaList.get();
        dBLists::FillGrowthStages(cbGrowthStage, areas ? areas->GetCommonCropID() : -1);
        cbGrowthStage->ApplyList();
    }
    const bool band = ProgramOptions::Flags().ChemicalsBAndC;
    for (QWidget *w : {static_cast<QWidget *>(BandEdit), static_cast<QWidget *>(ConfigEdit),
                       static_cast<QWidget *>(lblBand), static_cast<QWidget *>(lblConfig)})
        if (w)
            w->setVisible(band);
    FillNozzleList();
    CreateSprayRow();
    // The sprayer is offered when the job has machinery to give its row to.
    if (!Loading())
        ShowSprayerControls(JobHasMachinery && !Version::Sedrowick());
    if (!cbMethod->isHidden())
        FillSprayerList();
    else
        SetWaterRateMode();
    TWizardData &d = WizardData();
    // The job editor recalculates on each entry. In the wizard a changed area is handled once per
    // activity, with AreaChangeHandled keeping the mark, so later entries do not go over the lines
    // again.
    if (d.EditMode || (d.AreaChanged && !d.AreaChangeHandled.contains(ChemicalActivity))) {
        d.AreaChangeHandled.insert(ChemicalActivity);
        ApplyToAllRows([this] { RunChain(&ChemPanel::RateChanged); });
        // The total water follows the new area at an unchanged rate. A row that is already in edit
        // is left alone.
        if (d.AreaChanged && Global::IsEditOrInsert(ChemRecsSprayWork.get()) == false) {
            ChemRecsSprayWork->Edit();
            ChemRecsSprayWork->FieldByName(QStringLiteral("TotalWater"))
                ->SetAsFloat(TotalWaterFromRate(SprayContext()));
            ChemRecsSprayWork->Post();
        }
    }
    UpdateWeatherFooter();
}

void TChemPanelForm::PanelExit()
{
    // A line typed into without its chemical is not given up on the way forward without a word.
    const bool forward = ovWizard::WizardForm ? ovWizard::WizardForm->MovingForwards : true;
    TovQuery *q = NewRecs.get();
    // Tested before the base class handles the exit, because a post of such a line would drop it
    // silently. Going backwards skips the message.
    if (forward && Global::IsEditOrInsert(q) && q->Modified() &&
        q->FieldByName(QStringLiteral("ConID"))->AsInteger() <= 0) {
        VekMessage::ShowMessageBox(
            dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Chemical")),
            VekMessage::mkNote, VekMessage::taCenter);
        throw EAbort();
    }
    TMultiPanelForm::PanelExit();
    // A false result alone may just mean that there was nothing to post. Only if the row is still
    // in edit afterwards was the post refused, and then the page is not left.
    if (!Global::PostIfEditing(ChemRecsSprayWork.get()) && Global::IsEditOrInsert(ChemRecsSprayWork.get()))
        throw EAbort();
    if (!Global::PostIfEditing(tbWeather.get()) && Global::IsEditOrInsert(tbWeather.get()))
        throw EAbort();
    CheckBatchRulesOnExit(InvStock::ikChemical, QStringLiteral("ChemType"));
    TWizardData &d = WizardData();
    TovQuery *spray = ChemRecsSprayWork.get();
    // From here on WizardData carries the hours and water figures for the other pages. The rows
    // were posted above, so the work table holds the final times.
    d.JobHours = GetSprayHoursTotal();
    d.WaterRate = FloatOf(spray, "WaterRate");
    if (!Version::Sedrowick()) {
        d.TotalWater = FloatOf(spray, "TotalWater");
        d.TankVolume = FloatOf(spray, "TankVolume");
        d.BandPc = FloatOf(spray, "BandPc");
        d.ConfigPc = FloatOf(spray, "ConfigPc");
    }
    // A sprayer combo on show but left empty means no sprayer, and an id kept from an earlier
    // choice must not survive.
    if (!cbMethod->isHidden() && (cbMethod->currentText().isEmpty() || cbMethod->currentIndex() < 0))
        d.SprayerMethodID = d.SprayerTypeID = -999;
    // A spray job is costed per litre, in line with the cost units that WaterRateChanged marks for
    // the other pages.
    if (d.Operation && d.Operation->OperationID == SprayOperation)
        d.CostUnitID = LitreUnit;
    // Targets must be named for actuals where the option asks, checked when moving on.
    const bool checks = forward && !Version::Sedrowick();
    if (checks && PABR::IsActualsEntry() && ProgramOptions::Flags().ChemicalsTargetsRequiredForActuals) {
        // The join leaves ChemRecsTgtWork null for lines without a target row, and these are
        // counted. The chemical types are spelled out here, apart from TakesTargets, so a change
        // in which types take targets concerns both places.
        const int missing = dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork LEFT JOIN ChemRecsTgtWork ON ChemRecsWork.ChemRecsKey = "
                           "ChemRecsTgtWork.ChemRecsKey WHERE ChemRecsTgtWork.ChemRecsKey Is Null AND "
                           "ChemRecsWork.ChemType IN ('F', 'I', 'H', 'T', 'G')"),
            0, dbUtil::CurrentWorkAlias);
        if (missing > 0) {
            VekMessage::ShowMessageBox(
                dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Please Note"),
                QStringLiteral("Please specify Target details for all relevant Chemicals before proceeding."),
                VekMessage::mkNote, VekMessage::taCenter);
            throw EAbort();
        }
    }
    if (checks && PABR::IsActualsEntry() && ProgramOptions::Flags().ChemicalsGrowthStageRequiredForActuals &&
        FloatOf(spray, "GrowthId") <= 0) {
        VekMessage::ShowMessageBox(
            dbRecs::GetDisplayNameForActivityID(ChemicalActivity), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Growth Stage")),
            VekMessage::mkNote, VekMessage::taCenter);
        throw EAbort();
    }
    // Asked last, so that the other pages' hours are not altered when one of the checks above
    // keeps the user here.
    if (forward)
        AskSprayHours();
}

// Posts the lines with their cost allocation. A false result becomes a silent abort, so the
// surrounding save does not carry on as though the lines had been stored.
void TChemPanelForm::SaveRecords()
{
    if (!PostChemRecsData(NewRecs.get(), CostAllocation, SprayPostOptions, nullptr, -999, PadWizard::JobNoForArea))
        throw EAbort();
}
