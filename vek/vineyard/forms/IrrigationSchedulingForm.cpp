/*
 * Edits soil moisture readings beside an outline that groups them by season and paddock, and shows
 * irrigation advice for the current one. Selecting an outline node opens FReadings for that group,
 * and its AfterScroll hook makes LoadReading fill the controls. User changes go through Changed,
 * which puts the row into edit mode; BeforePost then checks the controls and copies them into the
 * row, and AfterPost rebuilds the outline and finds the row again. FPlanting holds the planting
 * chosen in cbCrops and is saved along with the reading. Loading mutes Changed while code sets
 * controls, and Guard catches what the handlers throw.
 */
#include "vek/vineyard/forms/IrrigationSchedulingForm.h"
#include "platform/rtl/ProgramClock.h"

#include "vek/vineyard/forms/SoilMoistureForms.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"
#include "vek/vineyard/IrrigationScheduling.h"
#include "vek/vineyard/MeradoIrrigation.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLinearGradient>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace SysUtils;
namespace IS = IrrigationScheduling;

namespace {

const QString kCaption = QStringLiteral("Vine Growth and Irrigation Scheduling");

// The appearance index's colour bar: green, yellow and red across the bar's width.
QPixmap StressColourBar(const QSize &Size)
{
    QPixmap image(Size);
    QPainter painter(&image);
    // Stops are fractions of the width: on the 180 pixel bar used here yellow lies at pixel 90,
    // about above the slider's middle value 3.
    QLinearGradient colours(0, 0, Size.width(), 0);
    colours.setColorAt(0, QColor(0, 160, 0));
    colours.setColorAt(0.5, QColor(240, 220, 0));
    colours.setColorAt(1, QColor(210, 0, 0));
    painter.fillRect(image.rect(), colours);
    return image;
}

// Accepts null and closed datasets as not editing. A newly appended row counts as editing too, so
// callers can use this as the test before Post or Cancel.
bool Editing(TDataSet *Set)
{
    return Set && Set->Active() && (Set->State() == dsEdit || Set->State() == dsInsert);
}

void Note(const QString &Text)
{
    VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

// The check that names the missing item, focuses its control and stops the save.
[[noreturn]] void Missing(const QString &Item, QWidget *Focus)
{
    Note(QStringLiteral("Please specify the %1 before proceeding.").arg(Item));
    if (Focus)
        Focus->setFocus();
    // Throws EAbort, which leaves BeforePost and so stops the post. Guard swallows EAbort without
    // a message, so the note above is all the user sees, and the row stays in edit mode.
    Abort();
}

// Reads null as 0. For dates that makes 0 mean "no date", which BeforePost relies on when it tests
// for <= 0.
double FieldNumber(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FieldByName(Name);
    return f->IsNull() ? 0.0 : f->AsFloat();
}

// Keeps "not measured" apart from a measured zero: null gives an empty box, 0 gives "0".
// BeforePost does the reverse and clears the field for an empty box.
QString NumberText(TField *Field)
{
    return Field->IsNull() ? QString() : FloatToStr(Field->AsFloat());
}

} // namespace

// Builds the window in code, then connects the control signals and finally the dataset hooks.
// Default values such as the slider's 3 are set before the connections, so they do not reach
// Changed.
TfmMeradoIrriSched::TfmMeradoIrriSched(QWidget *Parent)
    : T_KeyForm(Parent), FReadings(std::make_unique<TovQuery>()), FPlanting(std::make_unique<TovQuery>())
{
    setObjectName(QStringLiteral("fmMeradoIrriSched"));
    setWindowTitle(kCaption);
    resize(900, 600);
    FReadings->SetName(QStringLiteral("SoilMoistureRecs"));
    FReadings->SetDatabaseName(dbUtil::CurrentDataAlias);
    // A live result is needed because readings are edited, appended and deleted directly through
    // this query.
    FReadings->SetRequestLive(true);
    FPlanting->SetName(QStringLiteral("qryPerennials"));
    FPlanting->SetDatabaseName(dbUtil::CurrentDataAlias);
    FPlanting->SetRequestLive(true);
    // LoadPlanting sets the parameter and reopens the query each time another planting is chosen.
    FPlanting->SetSQL(QStringLiteral("Select * from PerennialCrops Where AutoRecID = :APerennialID"));

    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    QFont bold = pnlTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    pnlTitle->setFont(bold);
    layout->addWidget(pnlTitle);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    // The outline of reading groups.
    pnlOutline = new QWidget(this);
    pnlOutline->setObjectName(QStringLiteral("pnlOutline"));
    auto *left = new QVBoxLayout(pnlOutline);
    left->setContentsMargins(0, 0, 0, 0);
    auto *sortBy = new QGroupBox(QStringLiteral("Sort By"), pnlOutline);
    sortBy->setObjectName(QStringLiteral("grpSortBy"));
    auto *sortLayout = new QHBoxLayout(sortBy);
    rbByYear = new QRadioButton(QStringLiteral("By Year"), sortBy);
    rbByYear->setObjectName(QStringLiteral("rbByYear"));
    rbByPaddock = new QRadioButton(QStringLiteral("By Paddock"), sortBy);
    rbByPaddock->setObjectName(QStringLiteral("rbByPaddock"));
    // Checked before its toggled signal is connected further down, so this does not trigger a
    // rebuild of the outline.
    rbByYear->setChecked(true);
    sortLayout->addWidget(rbByYear);
    sortLayout->addWidget(rbByPaddock);
    left->addWidget(sortBy);
    mol = new TMultiOutline(pnlOutline);
    mol->setObjectName(QStringLiteral("mol"));
    // The GetSelected methods read a single SelectedItem, so they depend on one node at a time
    // being selected.
    mol->MultiSelect = false;
    left->addWidget(mol, 1);
    pnlOutline->setFixedWidth(240);
    body->addWidget(pnlOutline);

    // The reading.
    pnlRecord = new QWidget(this);
    pnlRecord->setObjectName(QStringLiteral("pnlRecord"));
    auto *grid = new QGridLayout(pnlRecord);
    const auto labelled = [&](const QString &Caption, QWidget *Control, int Row, int Column, int Span = 1) {
        auto *label = new QLabel(Caption, pnlRecord);
        label->setBuddy(Control);
        grid->addWidget(label, Row, Column);
        grid->addWidget(Control, Row, Column + 1, 1, Span);
    };
    edSeason = new QSpinBox(pnlRecord);
    edSeason->setObjectName(QStringLiteral("edSeason"));
    edSeason->setRange(1900, 3000);
    edTheDate = new QDateEdit(pnlRecord);
    edTheDate->setObjectName(QStringLiteral("edTheDate"));
    edTheDate->setCalendarPopup(true);
    edTheDate->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    edTheDate->setToolTip(QStringLiteral("Press Space Bar for calendar"));
    cbCrops = new QComboBox(pnlRecord);
    cbCrops->setObjectName(QStringLiteral("cbCrops"));
    cbGrowthStage = new QComboBox(pnlRecord);
    cbGrowthStage->setObjectName(QStringLiteral("cbGrowthStage"));
    labelled(QStringLiteral("&Season :"), edSeason, 0, 0);
    labelled(QStringLiteral("&Moisture Sensing Date :"), edTheDate, 0, 2);
    labelled(QStringLiteral("&Paddock / Crop :"), cbCrops, 1, 0, 3);
    labelled(QStringLiteral("P&henology :"), cbGrowthStage, 2, 0, 3);

    auto *moisture = new QGroupBox(QStringLiteral(" Soil Moisture Status  (kPa) "), pnlRecord);
    auto *moistureGrid = new QGridLayout(moisture);
    // The index is used three ways: box i is named DBEdit(i + 2), shows field TensionAtDepth(i +
    // 1), and is stored in TensionUsedIndex as plain i. The second row is therefore DBEdit3,
    // TensionAtDepth2 and index 1.
    for (int i = 0; i < 3; ++i) {
        edTension[i] = new QLineEdit(moisture);
        edTension[i]->setObjectName(QStringLiteral("DBEdit%1").arg(i + 2));
        edTension[i]->setMaxLength(4);
        rbDepth[i] = new QRadioButton(QStringLiteral("Use"), moisture);
        rbDepth[i]->setObjectName(QStringLiteral("rbD%1").arg(i + 1));
        moistureGrid->addWidget(new QLabel(QStringLiteral("Depth %1 :").arg(i + 1), moisture), i, 0);
        moistureGrid->addWidget(edTension[i], i, 1);
        moistureGrid->addWidget(rbDepth[i], i, 2);
    }
    // Radio buttons exclude each other within one parent. The surface pair gets a parent of its
    // own, or choosing "Soil surface is dry" would uncheck the chosen depth.
    auto *surface = new QWidget(moisture);
    auto *surfaceLayout = new QHBoxLayout(surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    rbDrySurface = new QRadioButton(QStringLiteral("Soil surface is dry"), surface);
    rbDrySurface->setObjectName(QStringLiteral("rbDrySurface"));
    rbVisibleMoisture = new QRadioButton(QStringLiteral("Moisture visible"), surface);
    rbVisibleMoisture->setObjectName(QStringLiteral("rbVisibleMoisture"));
    surfaceLayout->addWidget(rbDrySurface);
    surfaceLayout->addWidget(rbVisibleMoisture);
    moistureGrid->addWidget(surface, 3, 0, 1, 3);
    grid->addWidget(moisture, 3, 0, 1, 2);

    grpShootLength = new QGroupBox(pnlRecord);
    grpShootLength->setObjectName(QStringLiteral("grpShootLength"));
    auto *shootGrid = new QGridLayout(grpShootLength);
    // Ten boxes in two rows of five: i = 7 goes to row 1, column 2, is named DBEdit12 and shows
    // field ShootLength8.
    for (int i = 0; i < 10; ++i) {
        edShoot[i] = new QLineEdit(grpShootLength);
        edShoot[i]->setObjectName(QStringLiteral("DBEdit%1").arg(i + 5));
        edShoot[i]->setFixedWidth(50);
        shootGrid->addWidget(edShoot[i], i / 5, i % 5);
    }
    DBEdit15 = new QLineEdit(grpShootLength);
    DBEdit15->setObjectName(QStringLiteral("DBEdit15"));
    // The average is computed in BeforePost from the ten lengths, so it cannot be typed.
    DBEdit15->setReadOnly(true);
    DBEdit15->setFixedWidth(50);
    lblAvgShootLengthUnit = new QLabel(grpShootLength);
    lblAvgShootLengthUnit->setObjectName(QStringLiteral("lblAvgShootLengthUnit"));
    shootGrid->addWidget(new QLabel(QStringLiteral("Average :"), grpShootLength), 2, 0, 1, 2);
    shootGrid->addWidget(DBEdit15, 2, 2);
    shootGrid->addWidget(lblAvgShootLengthUnit, 2, 3);
    grid->addWidget(grpShootLength, 3, 2, 1, 2);

    auto *appearance = new QGroupBox(QStringLiteral(" Appearance Index (Grapevine Stress Level) "), pnlRecord);
    auto *appearanceLayout = new QHBoxLayout(appearance);
    appearanceLayout->addWidget(new QLabel(QStringLiteral("None"), appearance));
    tbAppearanceIndex = new QSlider(Qt::Horizontal, appearance);
    tbAppearanceIndex->setObjectName(QStringLiteral("tbAppearanceIndex"));
    tbAppearanceIndex->setRange(0, 6);
    tbAppearanceIndex->setValue(3);
    tbAppearanceIndex->setTickPosition(QSlider::TicksBelow);
    // Above the bar, its colours: green for no stress through yellow to red for extreme stress.
    imgStressBar = new QLabel(appearance);
    imgStressBar->setObjectName(QStringLiteral("imgStressBar"));
    imgStressBar->setPixmap(StressColourBar(QSize(180, 10)));
    imgStressBar->setScaledContents(true);
    imgStressBar->setFixedHeight(10);
    auto *bar = new QVBoxLayout;
    bar->setSpacing(2);
    bar->addWidget(imgStressBar);
    bar->addWidget(tbAppearanceIndex);
    appearanceLayout->addLayout(bar, 1);
    appearanceLayout->addWidget(new QLabel(QStringLiteral("Extreme"), appearance));
    grid->addWidget(appearance, 4, 0, 1, 2);

    // These three boxes show attributes of the planting record, not of the reading. A tick here is
    // written to FPlanting and so affects the planting as a whole.
    grpPlanting = new QGroupBox(QStringLiteral(" Paddock / Crop Status "), pnlRecord);
    grpPlanting->setObjectName(QStringLiteral("grpPlanting"));
    auto *plantingLayout = new QVBoxLayout(grpPlanting);
    cbxSandyProfile = new QCheckBox(QStringLiteral("Sandy Profile"), grpPlanting);
    cbxSandyProfile->setObjectName(QStringLiteral("cbxSandyProfile"));
    cbxWaterLimited = new QCheckBox(QStringLiteral("Water Limited"), grpPlanting);
    cbxWaterLimited->setObjectName(QStringLiteral("cbxWaterLimited"));
    cbxFrostControlStrategy = new QCheckBox(QStringLiteral("Frost Control Strategy"), grpPlanting);
    cbxFrostControlStrategy->setObjectName(QStringLiteral("cbxFrostControlStrategy"));
    plantingLayout->addWidget(cbxSandyProfile);
    plantingLayout->addWidget(cbxWaterLimited);
    plantingLayout->addWidget(cbxFrostControlStrategy);
    grid->addWidget(grpPlanting, 4, 2, 1, 2);

    auto *advice = new QGroupBox(pnlRecord);
    auto *adviceLayout = new QGridLayout(advice);
    btnSuggest = new QPushButton(QStringLiteral("Suggest &Schedule"), advice);
    btnSuggest->setObjectName(QStringLiteral("btnSuggest"));
    btnSuggest->setEnabled(false);
    lblRecmd = new QLabel(advice);
    lblRecmd->setObjectName(QStringLiteral("lblRecmd"));
    lblRecmd->setWordWrap(true);
    lblRecmd->setAlignment(Qt::AlignCenter);
    lblIrriDays = new QLabel(advice);
    lblIrriDays->setObjectName(QStringLiteral("lblIrriDays"));
    lblIrriDate = new QLabel(advice);
    lblIrriDate->setObjectName(QStringLiteral("lblIrriDate"));
    adviceLayout->addWidget(btnSuggest, 0, 0);
    adviceLayout->addWidget(lblRecmd, 0, 1, 1, 3);
    adviceLayout->addWidget(new QLabel(QStringLiteral("Next Irrigation due"), advice), 1, 0);
    adviceLayout->addWidget(lblIrriDays, 1, 1);
    adviceLayout->addWidget(lblIrriDate, 1, 2);
    grid->addWidget(advice, 5, 0, 1, 4);
    body->addWidget(pnlRecord, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &Caption, const char *Name) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        return b;
    };
    Tools = button(QStringLiteral("&Tools"), "Tools");
    ToolsMenu = new QMenu(this);
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    mniSetupPlan = ToolsMenu->addAction(QStringLiteral("Setup Soil Moisture Plans..."));
    mniSetupPlan->setObjectName(QStringLiteral("mniSetupPlan"));
    mniGraphSoilMoistureData = ToolsMenu->addAction(QStringLiteral("Graph Soil Moisture Data..."));
    mniGraphSoilMoistureData->setObjectName(QStringLiteral("mniGraphSoilMoistureData"));
    // The same menu also opens as the outline's context menu, so both ways in go through its
    // aboutToShow handler.
    Tools->setMenu(ToolsMenu);
    btnFirst = button(QStringLiteral("|<"), "btnFirst");
    btnPrior = button(QStringLiteral("<"), "btnPrior");
    btnNext = button(QStringLiteral(">"), "btnNext");
    btnLast = button(QStringLiteral(">|"), "btnLast");
    btnPost = button(QStringLiteral("Post"), "btnPost");
    btnCancel = button(QStringLiteral("Cancel"), "btnCancel");
    for (QPushButton *b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setFixedWidth(32);
    buttons->addStretch();
    btnNotes = button(QStringLiteral("&Notes"), "btnNotes");
    btnAdd = button(QStringLiteral("&Add"), "btnAdd");
    btnDelete = button(QStringLiteral("&Delete"), "btnDelete");
    btClose = button(QStringLiteral("&Close"), "btClose");
    layout->addLayout(buttons);

    const QString unit = Global::GetSmallLengthUnitShortName();
    grpShootLength->setTitle(QStringLiteral(" ") + QStringLiteral("Shoot Length Status (%1)").arg(unit) +
                             QStringLiteral(" "));
    lblAvgShootLengthUnit->setText(unit + QLatin1Char('.'));

    // The shared change handler.
    const auto changed = [this](QObject *Sender) { Guard(QStringLiteral("edSeasonChange"), [&] { Changed(Sender); }); };
    // The sender is passed on because Changed reacts differently to the season, the crop and the
    // planting boxes. Errors from this group are all reported under the name edSeasonChange.
    connect(edSeason, &QSpinBox::valueChanged, this, [=, this] { changed(edSeason); });
    connect(edTheDate, &QDateEdit::dateChanged, this, [=, this] { changed(edTheDate); });
    connect(cbCrops, &QComboBox::currentIndexChanged, this, [=, this] { changed(cbCrops); });
    connect(cbGrowthStage, &QComboBox::currentIndexChanged, this, [=, this] { changed(cbGrowthStage); });
    connect(tbAppearanceIndex, &QSlider::valueChanged, this, [=, this] { changed(tbAppearanceIndex); });
    // Switching between two radio buttons emits toggled twice, once for the one going off and once
    // for the one going on. Passing on just the second gives one change per switch.
    for (QRadioButton *r : {rbDepth[0], rbDepth[1], rbDepth[2], rbDrySurface, rbVisibleMoisture})
        connect(r, &QRadioButton::toggled, this, [=, this](bool On) {
            if (On)
                changed(r);
        });
    // clicked is emitted for user action but not by setChecked, so loading a planting does not
    // look like an edit of it. textChanged, used for the line edits below, does fire on setText
    // and relies on Loading instead.
    for (QCheckBox *c : {cbxSandyProfile, cbxWaterLimited, cbxFrostControlStrategy})
        connect(c, &QCheckBox::clicked, this, [=, this] { changed(c); });
    for (QLineEdit *e : edTension)
        connect(e, &QLineEdit::textChanged, this, [=, this] { changed(e); });
    for (QLineEdit *e : edShoot)
        connect(e, &QLineEdit::textChanged, this, [=, this] { changed(e); });

    // Saves open edits as the menu appears. The result is not used here; the two menu actions call
    // PostPending again and open their window on a true result.
    connect(ToolsMenu, &QMenu::aboutToShow, this, [this] { Guard(QStringLiteral("ToolsClick"), [this] { PostPending(); }); });
    connect(mniSetupPlan, &QAction::triggered, this, [this] {
        Guard(QStringLiteral("mniSetupPlanClick"), [this] {
            if (PostPending())
                SoilMoistureForms::ShowSoilMoisturePlans();
        });
    });
    connect(mniGraphSoilMoistureData, &QAction::triggered, this, [this] {
        Guard(QStringLiteral("mniGraphSoilMoistureDataClick"), [this] {
            if (PostPending())
                SoilMoistureForms::ShowSoilMoistureChart(GetSelectedSeason());
        });
    });
    mol->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mol, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { ToolsMenu->popup(mol->mapToGlobal(At)); });
    // The two sort buttons exclude each other, so this one changes state on every switch in either
    // direction and one connection is enough.
    connect(rbByYear, &QRadioButton::toggled, this, [this] { Guard(QStringLiteral("grpSortByClick"), [this] { grpSortByClick(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("btnAddClick"), [this] { btnAddClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { Guard(QStringLiteral("btnDeleteClick"), [this] { btnDeleteClick(); }); });
    connect(btnNotes, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("btnNotesClick"), [this] { btnNotesClick(); }); });
    connect(btnSuggest, &QPushButton::clicked, this,
            [this] { Guard(QStringLiteral("btnSuggestClick"), [this] { btnSuggestClick(); }); });
    connect(btnFirst, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("navSoilMoisture"), [this] { Navigate(1); }); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("navSoilMoisture"), [this] { Navigate(2); }); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("navSoilMoisture"), [this] { Navigate(3); }); });
    connect(btnLast, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("navSoilMoisture"), [this] { Navigate(4); }); });
    connect(btnPost, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("navSoilMoisture"), [this] { Navigate(5); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Guard(QStringLiteral("navSoilMoisture"), [this] { Navigate(6); }); });
    connect(btClose, &QPushButton::clicked, this, [this] {
        Guard(QStringLiteral("btCloseClick"), [this] {
            if (PostPending())
                accept();
        });
    });

    // LoadReading is guarded here, so a loading error is shown and does not break off the scroll
    // or open that caused it.
    FReadings->AfterScroll = [this](TDataSet *) { Guard(QStringLiteral("SoilMoistureRecsAfterScroll"), [this] { LoadReading(); }); };
    FReadings->OnNewRecord = [this](TDataSet *) { NewRecord(); };
    // Left without a Guard on purpose of control flow: the exception from a failed check has to
    // leave the hook, or the post would go ahead.
    FReadings->BeforePost = [this](TDataSet *) { BeforePost(); };
    FReadings->AfterPost = [this](TDataSet *) { AfterPost(); };
    FReadings->AfterDelete = [this](TDataSet *) { AfterPost(); };
    // After a cancel there is no row to return to by key, so all readings are opened and the last
    // one is shown.
    FReadings->AfterCancel = [this](TDataSet *) { ReloadRecords(-1, QString(), -1); };
}

// The hooks capture this and touch the controls, so they are removed before the queries are
// closed. The TAreaInfo objects hang on the crop items as plain pointers and are released here
// while the list still exists.
TfmMeradoIrriSched::~TfmMeradoIrriSched()
{
    mol->OnSelect = nullptr;
    mol->OnChange = nullptr;
    FReadings->AfterScroll = nullptr;
    FReadings->OnNewRecord = nullptr;
    FReadings->BeforePost = nullptr;
    FReadings->AfterPost = nullptr;
    FReadings->AfterDelete = nullptr;
    FReadings->AfterCancel = nullptr;
    FReadings->Close();
    FPlanting->Close();
    dBLists::FreeAreaInfoObjects(cbCrops);
}

// Runs Work and lets nothing escape into Qt's signal code. EAbort means the user has already been
// told, so it passes silently. For other errors the busy cursor and Loading are reset first,
// because the routine that threw may have left them set, and a Loading stuck at true would make
// Changed ignore further input.
void TfmMeradoIrriSched::Guard(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Loading = false;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmMeradoIrriSched.") + Routine);
    }
}

// The order decides what the outline levels mean: season above paddock, or paddock above season.
// Code that reads a node has to ask for it first.
int TfmMeradoIrriSched::Order() const
{
    return rbByPaddock->isChecked() ? IS::soByPaddock : IS::soByYear;
}

void TfmMeradoIrriSched::Prepare()
{
    FReadings->Close();
    FPlanting->Close();
    dBLists::FillGrowthStages(cbGrowthStage, -999);
    // Runs from the end because removeItem shifts the items after it; counting upwards would skip
    // the item following each removed one.
    for (int i = cbGrowthStage->count() - 1; i >= 0; --i)
        if (!IS::StageOffered(
                MeradoWeatherAndModels::GetMeradoStageNumber(Global::SlotID(Global::ItemObject(cbGrowthStage, i)))))
            cbGrowthStage->removeItem(i);
    ClearRecordControls(true);
    FillRecordsOutline(Order());
    // Outline items count from 1, so item 1 is the first heading and item 2 its first group.
    // FillRecordsOutline has attached the handlers again by now, which lets this selection load
    // its readings through molSelect.
    if (mol->ItemCount() > 1) {
        mol->Items(1)->FullExpand();
        mol->SetSelectedItem(2);
    }
}

// Builds the two levels from the reading groups. A new heading starts whenever the first-level
// text changes, so groups with the same heading must arrive next to each other, or the heading
// would appear twice. Errors are shown here, and the outline then keeps the nodes added so far.
void TfmMeradoIrriSched::FillRecordsOutline(int Order)
{
    // Clearing and adding nodes must not be taken for a user's selection, so the handlers are off
    // until the list is complete.
    mol->OnSelect = nullptr;
    mol->OnChange = nullptr;
    try {
        mol->Clear();
        QString previous;
        int parent = 0;
        bool first = true;
        for (const IS::TReadingGroup &g : IS::ReadingGroups(Order)) {
            const QString level1 = Order == IS::soByYear ? g.Year : g.Pdk;
            // The first flag covers a first group whose heading text is empty: it equals the
            // initial previous, and without the flag no parent would be created for it.
            if (first || level1 != previous) {
                parent = mol->AddObject(0, level1,
                                        Global::IDSlot(Order == IS::soByYear ? g.Year.toInt() : g.PdkID));
                previous = level1;
                first = false;
            }
            mol->AddChildObject(parent, Order == IS::soByYear ? g.Pdk : g.Year,
                                Global::IDSlot(IS::NodeKey(g.PdkID, g.Year)));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Fill ") + kCaption + QStringLiteral(" Records List"));
    }
    // Placed after the catch, so the outline responds again even if filling failed.
    mol->OnSelect = [this] { Guard(QStringLiteral("molSelect"), [this] { molSelect(); }); };
    mol->OnChange = [this](TOutlineNode *) { Guard(QStringLiteral("molSelect"), [this] { molSelect(); }); };
    UpdateControlStates();
}

// Gives -1 when the selection names no paddock, as on a season heading. In year order a child
// holds the combined key and its parent the year, so subtraction yields the paddock: key 2036
// under 2024 gives 12. This relies on NodeKey being the paddock id plus the year. In paddock order
// the heading holds the paddock id itself.
int TfmMeradoIrriSched::GetSelectedPdkID() const
{
    if (mol->ItemCount() == 0)
        return -1;
    TOutlineNode *node = mol->Items(mol->SelectedItem());
    if (!node)
        return -1;
    const int key = Global::SlotID(node->Data);
    if (Order() == IS::soByYear)
        return node->Level() == 2 && node->Parent() ? key - Global::SlotID(node->Parent()->Data) : -1;
    return node->Level() == 1 ? key : Global::SlotID(node->Parent()->Data);
}

// In year order both levels know the season. In paddock order a heading spans several seasons, so
// it gives an empty string, which molSelect takes as "no group chosen".
QString TfmMeradoIrriSched::GetSelectedSeason() const
{
    if (mol->ItemCount() == 0)
        return QString();
    TOutlineNode *node = mol->Items(mol->SelectedItem());
    if (!node)
        return QString();
    if (Order() == IS::soByYear)
        return node->Level() == 1 ? node->Text : node->Parent()->Text;
    return node->Level() == 2 ? node->Text : QString();
}

// The mirror image of GetSelectedSeason: here the season heading is the level without an answer.
QString TfmMeradoIrriSched::GetSelectedPaddockName() const
{
    if (mol->ItemCount() == 0)
        return QString();
    TOutlineNode *node = mol->Items(mol->SelectedItem());
    if (!node)
        return QString();
    if (Order() == IS::soByYear)
        return node->Level() == 2 ? node->Text : QString();
    return node->Level() == 1 ? node->Text : node->Parent()->Text;
}

// Closes what was shown and opens the selected group. On a heading either the paddock or the
// season is missing, so the controls stay empty. The controls are not filled here but by
// LoadReading through AfterScroll.
void TfmMeradoIrriSched::molSelect()
{
    ClearRecordControls(true);
    const int pdk = GetSelectedPdkID();
    const QString season = GetSelectedSeason();
    if (pdk > 0 && !season.isEmpty()) {
        FReadings->SetSQL(QStringLiteral("select * from soilmoisturerecs ") +
                          Global::GetPdkYearWhereClause(pdk, season, true, QStringLiteral("soilmoisturerecs")));
        FReadings->Open();
        TOutlineNode *node = mol->Items(mol->SelectedItem());
        if (!FReadings->IsEmpty() && node && node->Parent() && node->Level() == 2 && !node->Parent()->Expanded())
            node->Parent()->Expand();
    }
    UpdateControlStates();
}

// Despite its name, AfterPost does what is needed here: it notes the current reading, rebuilds the
// outline in the new order and selects that reading again.
void TfmMeradoIrriSched::grpSortByClick()
{
    AfterPost();
}

// Empties the controls without raising Changed. LoadReading passes false, since it is about to
// read from the open FReadings. The season box keeps its value, which NewRecord then uses for a
// new row.
void TfmMeradoIrriSched::ClearRecordControls(bool CloseDatasets)
{
    // The old value is put back at the end instead of false, because LoadReading calls this with
    // Loading already set and needs it to stay set.
    const bool was = Loading;
    Loading = true;
    if (CloseDatasets) {
        FReadings->Close();
        FPlanting->Close();
    }
    dBLists::FreeAreaInfoObjects(cbCrops);
    cbCrops->clear();
    cbGrowthStage->setCurrentIndex(-1);
    edTheDate->setDate(SysUtils::TodayDate());
    for (QLineEdit *e : edTension)
        e->clear();
    for (QLineEdit *e : edShoot)
        e->clear();
    DBEdit15->clear();
    for (QRadioButton *r : {rbDepth[0], rbDepth[1], rbDepth[2], rbDrySurface, rbVisibleMoisture}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for a moment to leave the group with no choice.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    for (QCheckBox *c : {cbxSandyProfile, cbxWaterLimited, cbxFrostControlStrategy})
        c->setChecked(false);
    tbAppearanceIndex->setValue(3);
    lblRecmd->clear();
    lblIrriDays->clear();
    lblIrriDate->clear();
    pnlTitle->clear();
    Loading = was;
}

// Copies the current row into the controls. It runs from AfterScroll, so it follows opening,
// moving and appending alike. On an empty result the controls are left cleared.
void TfmMeradoIrriSched::LoadReading()
{
    Loading = true;
    try {
        ClearRecordControls(false);
        Global::UpdateNotesButton(btnNotes, FReadings.get(), nullptr, nullptr);
        if (!FReadings->Active() || FReadings->IsEmpty()) {
            Loading = false;
            return;
        }
        UpdateTitle();
        const QString year = FReadings->FieldByName(QStringLiteral("Year"))->AsString();
        // Has to come before FillPlantings, which takes the season for its list from this box. A
        // year that is no positive number falls back to the current one.
        edSeason->setValue(year.toInt() > 0 ? year.toInt() : SysUtils::TodayDate().year());
        edTheDate->setDate(DateTimeToQDate(FieldNumber(FReadings.get(), QStringLiteral("TheDate"))));
        FillPlantings(true);
        // Comes after FillPlantings, which may have set the stage recorded on the planting. The
        // reading's own stage must win.
        SetPhenology(FReadings->FieldByName(QStringLiteral("GrowthID"))->AsInteger());
        for (int i = 0; i < 3; ++i)
            edTension[i]->setText(NumberText(FReadings->FieldByName(QStringLiteral("TensionAtDepth%1").arg(i + 1))));
        for (int i = 0; i < 10; ++i)
            edShoot[i]->setText(NumberText(FReadings->FieldByName(QStringLiteral("ShootLength%1").arg(i + 1))));
        DBEdit15->setText(NumberText(FReadings->FieldByName(QStringLiteral("AverageShootLength"))));
        tbAppearanceIndex->setValue(FReadings->FieldByName(QStringLiteral("AppearanceIndex"))->AsInteger());
        tbAppearanceIndex->setToolTip(IS::AppearanceHint(tbAppearanceIndex->value()));
        const int used = FReadings->FieldByName(QStringLiteral("TensionUsedIndex"))->AsInteger();
        // The stored index is checked before it is used on the three-element rbDepth array; an
        // index outside 0 to 2 leaves no depth chosen.
        if (used >= 0 && used <= 2)
            rbDepth[used]->setChecked(true);
        const bool dry = FReadings->FieldByName(QStringLiteral("SurfaceIsDry"))->AsBoolean();
        (dry ? rbDrySurface : rbVisibleMoisture)->setChecked(true);
        FNotes = FReadings->FieldByName(QStringLiteral("Notes"))->AsString();
    } catch (...) {
        Loading = false;
        throw;
    }
    Loading = false;
    UpdateControlStates();
}

// Lists the plantings of the season in edSeason. With Preselect the current reading's paddock,
// year and crop are looked up and chosen; without it nothing is selected, so after a change of
// season the user has to choose the crop again.
void TfmMeradoIrriSched::FillPlantings(bool Preselect)
{
    const bool was = Loading;
    Loading = true;
    dBLists::FreeAreaInfoObjects(cbCrops);
    cbCrops->clear();
    const QString season = QString::number(edSeason->value());
    int index = -1;
    if (Preselect && FReadings->Active() && !FReadings->IsEmpty())
        index = dBLists::FillPerennials(cbCrops, 0, season, 1 | 8, FReadings->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                                        FReadings->FieldByName(QStringLiteral("Year"))->AsString(),
                                        FReadings->FieldByName(QStringLiteral("CropCode"))->AsString());
    else
        dBLists::FillPerennials(cbCrops, 0, season, 1, 0, QString(), QString());
    // Changed is muted at this point, so it will not react to the new selection. LoadPlanting is
    // therefore called directly below when something was found.
    cbCrops->setCurrentIndex(index);
    Loading = was;
    if (index >= 0)
        LoadPlanting();
}

// Opens the planting record behind the selected crop and shows its attributes and stage. With no
// crop selected FPlanting ends up closed, and a missing record raises an error that names the id
// and the crop text.
void TfmMeradoIrriSched::LoadPlanting()
{
    // A ticked attribute of the planting shown before belongs to that planting: it is kept.
    if (Editing(FPlanting.get()))
        FPlanting->Post();
    FPlanting->Close();
    const int index = cbCrops->currentIndex();
    auto *area = index >= 0 ? static_cast<TAreaInfo *>(Global::ItemObject(cbCrops, index)) : nullptr;
    if (!area)
        return;
    FPlanting->ParamByName(QStringLiteral("APerennialID")).SetAsInteger(area->PerennialID);
    FPlanting->Open();
    if (FPlanting->IsEmpty())
        throw Exception(QStringLiteral("Unable to locate perennial record (%1)\n\n").arg(area->PerennialID) +
                        cbCrops->currentText());
    const bool was = Loading;
    Loading = true;
    cbxSandyProfile->setChecked(FPlanting->FieldByName(QStringLiteral("AttrSandyProfile"))->AsBoolean());
    cbxWaterLimited->setChecked(FPlanting->FieldByName(QStringLiteral("AttrWaterLimited"))->AsBoolean());
    cbxFrostControlStrategy->setChecked(FPlanting->FieldByName(QStringLiteral("AttrFrostControl"))->AsBoolean());
    // Suggests the planting's stage for the reading. If the reading is being edited, SetPhenology
    // writes it into the row as well; while a stored reading is merely being shown, it changes the
    // list alone.
    SetPhenology(FPlanting->FieldByName(QStringLiteral("GrowthID"))->AsInteger());
    Loading = was;
}

// An id of 0 or less clears the list but leaves the row's GrowthID as it is. A positive id is
// written to the row if that is in edit mode, so that list and row agree.
void TfmMeradoIrriSched::SetPhenology(int GrowthID)
{
    const int index = GrowthID > 0 ? Global::FindID(cbGrowthStage, GrowthID) : -1;
    cbGrowthStage->setCurrentIndex(index);
    if (GrowthID > 0 && Editing(FReadings.get()))
        FReadings->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(GrowthID);
}

// Handles a change in any editing control. Most values stay in the controls until BeforePost
// copies them; what happens here is what cannot wait, such as refilling the crop list.
void TfmMeradoIrriSched::Changed(QObject *Sender)
{
    // Stands before the Loading test so that the hint also follows values set by code.
    if (Sender == tbAppearanceIndex)
        tbAppearanceIndex->setToolTip(IS::AppearanceHint(tbAppearanceIndex->value()));
    if (Loading)
        return;
    // Entering edit mode comes first: MoveDateToSeason and SetPhenology write to the row further
    // down just when it is being edited. It also makes a tick on the planting enable the save of
    // both records.
    if (FReadings->Active() && !FReadings->IsEmpty() && FReadings->State() == dsBrowse)
        FReadings->Edit();
    if (Sender == edSeason) {
        MoveDateToSeason();
        FillPlantings(false);
    } else if (Sender == cbCrops) {
        LoadPlanting();
    } else if ((Sender == cbxSandyProfile || Sender == cbxWaterLimited || Sender == cbxFrostControlStrategy) &&
               FPlanting->Active() && !FPlanting->IsEmpty()) {
        // The planting has an edit state of its own. PostPending, BeforePost and LoadPlanting each
        // post it if it is still open.
        if (FPlanting->State() == dsBrowse)
            FPlanting->Edit();
        FPlanting->FieldByName(QStringLiteral("AttrSandyProfile"))->SetAsBoolean(cbxSandyProfile->isChecked());
        FPlanting->FieldByName(QStringLiteral("AttrWaterLimited"))->SetAsBoolean(cbxWaterLimited->isChecked());
        FPlanting->FieldByName(QStringLiteral("AttrFrostControl"))->SetAsBoolean(cbxFrostControlStrategy->isChecked());
    }
    UpdateControlStates();
}

// Carries the row's date over into the season now in edSeason and sets box and row to the same
// value. With FReadings closed the starting date is 0.
void TfmMeradoIrriSched::MoveDateToSeason()
{
    if (FReadings->Active() && FReadings->State() == dsBrowse && !FReadings->IsEmpty())
        FReadings->Edit();
    const TDateTime old = FReadings->Active() ? FieldNumber(FReadings.get(), QStringLiteral("TheDate")) : 0;
    // A TDateTime counts days with the time as fraction, so floor keeps the day alone: 45000.75
    // becomes 45000.
    const TDateTime moved =
        IS::MoveDateToSeason(old, edSeason->value(), std::floor(dbUtil::GetCurrentDateTime()));
    // Setting the date box would otherwise call Changed again from within Changed.
    const bool was = Loading;
    Loading = true;
    edTheDate->setDate(DateTimeToQDate(moved));
    Loading = was;
    if (Editing(FReadings.get()))
        FReadings->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(moved);
}

// A paddock id of 0, as set by NewRecord, marks a reading not yet assigned. For others the title
// is the selected node's text and the reading's date, so it is right only once the outline
// selection matches the row; ReloadRecords calls it again for that reason.
void TfmMeradoIrriSched::UpdateTitle()
{
    QString title;
    if (FReadings->Active() && !FReadings->IsEmpty()) {
        if (FReadings->FieldByName(QStringLiteral("PdkID"))->AsInteger() <= 0)
            title = QStringLiteral("New Record");
        else if (mol->ItemCount() > 0 && mol->SelectedItem() > 0 && !GetSelectedPaddockName().isEmpty())
            title = mol->Items(mol->SelectedItem())->Text + QLatin1Char(' ') +
                    FormatDateTime(FormatSettings().ShortDateFormat, FieldNumber(FReadings.get(), QStringLiteral("TheDate")));
    }
    pnlTitle->setText(title);
}

// Gives an appended row its defaults and sets the controls to match, since BeforePost will later
// copy the controls back over the row. If something throws here, the Guard around btnAddClick
// resets Loading.
void TfmMeradoIrriSched::NewRecord()
{
    Loading = true;
    FReadings->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(0);
    // Starts from today and moves that date into the season shown, so a reading added for another
    // season does not begin with a date outside it.
    const TDateTime moved = IS::MoveDateToSeason(std::floor(dbUtil::GetCurrentDateTime()), edSeason->value(),
                                                 std::floor(dbUtil::GetCurrentDateTime()));
    FReadings->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(moved);
    edTheDate->setDate(DateTimeToQDate(moved));
    FReadings->FieldByName(QStringLiteral("Year"))->SetAsString(QString::number(edSeason->value()));
    FillPlantings(false);
    FReadings->FieldByName(QStringLiteral("AverageShootLength"))->SetAsFloat(0);
    FReadings->FieldByName(QStringLiteral("AppearanceIndex"))->SetAsInteger(3);
    tbAppearanceIndex->setValue(3);
    rbVisibleMoisture->setChecked(true);
    FReadings->FieldByName(QStringLiteral("SurfaceIsDry"))->SetAsBoolean(false);
    // Index 1 is the second depth, TensionAtDepth2; button and field have to name the same one.
    rbDepth[1]->setChecked(true);
    FReadings->FieldByName(QStringLiteral("TensionUsedIndex"))->SetAsInteger(1);
    Loading = false;
}

// Last step before a reading is stored: takes the values from the controls, fills in what is
// derived and stops at the first missing item. Each check tests the row after copying, so it
// covers what will be stored and not just what is displayed.
void TfmMeradoIrriSched::BeforePost()
{
    // Posted ahead of the checks, so ticks on the planting are kept even if the reading is then
    // refused.
    if (Editing(FPlanting.get()))
        FPlanting->Post();
    TDataSet *r = FReadings.get();
    const QString season = QString::number(edSeason->value());
    r->FieldByName(QStringLiteral("Year"))->SetAsString(season);
    if (season.isEmpty() || r->FieldByName(QStringLiteral("Year"))->AsString().isEmpty())
        Missing(QStringLiteral("Season"), edSeason);
    if (edTheDate->date().isValid())
        r->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(QDateToDateTime(edTheDate->date()));
    if (!edTheDate->date().isValid() || FieldNumber(r, QStringLiteral("TheDate")) <= 0)
        Missing(QStringLiteral("Moisture Sensing Date"), edTheDate);
    const int index = cbCrops->currentIndex();
    // The selected planting supplies both paddock and crop code. This replaces the 0 that
    // NewRecord put into PdkID, which the check further down would refuse.
    if (auto *area = index >= 0 ? static_cast<TAreaInfo *>(Global::ItemObject(cbCrops, index)) : nullptr) {
        r->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(area->PdkID);
        r->FieldByName(QStringLiteral("CropCode"))->SetAsString(area->CropCode);
    }
    if (cbCrops->currentText().isEmpty() || r->FieldByName(QStringLiteral("CropCode"))->AsString().isEmpty())
        Missing(QStringLiteral("Crop"), cbCrops);
    if (r->FieldByName(QStringLiteral("PdkID"))->AsInteger() <= 0)
        Missing(Global::FarmPaddockTerms().Paddock, cbCrops);
    if (cbGrowthStage->currentIndex() >= 0)
        r->FieldByName(QStringLiteral("GrowthID"))
            ->SetAsInteger(Global::SlotID(Global::ItemObject(cbGrowthStage, cbGrowthStage->currentIndex())));
    if (cbGrowthStage->currentIndex() < 0 || r->FieldByName(QStringLiteral("GrowthID"))->AsInteger() <= 0)
        Missing(QStringLiteral("Phenology"), cbGrowthStage);
    // A number is drawn after the required items have passed, so a refused save does not use one
    // up. A stored reading keeps its number, by which ReloadRecords finds it again.
    if (r->FieldByName(QStringLiteral("JobNo"))->AsInteger() <= 0)
        r->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
    // Text that is no number clears the field instead of storing 0: "12.5" stores 12.5, while ""
    // or "abc" leaves null.
    const auto number = [](QLineEdit *Edit, TField *Field) {
        bool ok = false;
        const double value = Edit->text().trimmed().toDouble(&ok);
        if (ok)
            Field->SetAsFloat(value);
        else
            Field->Clear();
    };
    for (int i = 0; i < 3; ++i)
        number(edTension[i], r->FieldByName(QStringLiteral("TensionAtDepth%1").arg(i + 1)));
    // Passes ten values whatever was filled in, with an empty box as 0.0: two boxes holding 30 and
    // 40 give 30, 40 and eight zeros.
    QList<double> lengths;
    for (int i = 0; i < 10; ++i) {
        TField *f = r->FieldByName(QStringLiteral("ShootLength%1").arg(i + 1));
        number(edShoot[i], f);
        lengths << (f->IsNull() ? 0.0 : f->AsFloat());
    }
    r->FieldByName(QStringLiteral("AverageShootLength"))->SetAsFloat(IS::AverageShootLength(lengths));
    r->FieldByName(QStringLiteral("AppearanceIndex"))->SetAsInteger(tbAppearanceIndex->value());
    // With no depth button checked, the row keeps the index it had.
    for (int i = 0; i < 3; ++i)
        if (rbDepth[i]->isChecked())
            r->FieldByName(QStringLiteral("TensionUsedIndex"))->SetAsInteger(i);
    r->FieldByName(QStringLiteral("SurfaceIsDry"))->SetAsBoolean(rbDrySurface->isChecked());
}

// Runs after a post, a delete and a change of sort order. The row's key is read first, because
// ReloadRecords closes the dataset. With no row left, the -1 values make it open all readings.
void TfmMeradoIrriSched::AfterPost()
{
    int pdk = -1, job = -1;
    QString year;
    if (FReadings->Active() && !FReadings->IsEmpty() && !FReadings->Eof()) {
        pdk = FReadings->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        year = FReadings->FieldByName(QStringLiteral("Year"))->AsString();
        job = FReadings->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    }
    FillRecordsOutline(Order());
    ReloadRecords(pdk, year, job);
}

// Opens the readings of one paddock and season, or all of them if either is missing, and goes to
// the one with JobNo, otherwise to the last. It then selects the matching outline node. Errors are
// passed on after cursor and painting have been restored.
void TfmMeradoIrriSched::ReloadRecords(int PdkID, const QString &Season, int JobNo)
{
    setUpdatesEnabled(false);
    Global::BeginBusyCursor();
    try {
        ClearRecordControls(true);
        QString sql = QStringLiteral("select * from soilmoisturerecs ");
        if (PdkID > 0 && !Season.isEmpty())
            sql += Global::GetPdkYearWhereClause(PdkID, Season, true, QStringLiteral("soilmoisturerecs"));
        FReadings->SetSQL(sql);
        FReadings->Open();
        bool found = false;
        if (JobNo > 0)
            found = FReadings->Locate(QStringLiteral("JobNo"), JobNo, {});
        if (!found)
            FReadings->Last();
        if (!FReadings->IsEmpty()) {
            const int key = IS::NodeKey(FReadings->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                                        FReadings->FieldByName(QStringLiteral("Year"))->AsString());
            mol->FullCollapse();
            const int index = Global::FindID(mol, key);
            // Positions count from 1, so anything lower means that the outline has no node for
            // this group and the selection stays as it is.
            if (index > 0) {
                TOutlineNode *node = mol->Items(index);
                if (node->Parent())
                    node->Parent()->Expand();
                // The row is already in place. If the selection reached molSelect, that would
                // close and reopen the query and lose the position just found.
                mol->OnSelect = nullptr;
                mol->OnChange = nullptr;
                mol->SetSelectedItem(index);
                // LoadReading set a title while the previous node was still selected, so it is
                // rebuilt now.
                UpdateTitle();
                mol->OnSelect = [this] { Guard(QStringLiteral("molSelect"), [this] { molSelect(); }); };
                mol->OnChange = [this](TOutlineNode *) { Guard(QStringLiteral("molSelect"), [this] { molSelect(); }); };
                mol->setFocus();
            }
        }
    } catch (...) {
        Global::EndBusyCursor();
        UpdateControlStates();
        setUpdatesEnabled(true);
        throw;
    }
    Global::EndBusyCursor();
    UpdateControlStates();
    setUpdatesEnabled(true);
}

// Saves planting and reading, and returns true when no reading is left in edit mode. A refused
// save does not come back as false: the exception from Missing passes through here and ends the
// caller too, so callers need a Guard around them.
bool TfmMeradoIrriSched::PostPending()
{
    if (Editing(FPlanting.get()))
        FPlanting->Post();
    if (Editing(FReadings.get()))
        FReadings->Post();
    return !Editing(FReadings.get());
}

void TfmMeradoIrriSched::btnAddClick()
{
    if (!PostPending())
        return;
    // After a heading was selected, or with an empty outline, no query is open, so one is opened
    // to have something to append to.
    if (!FReadings->Active()) {
        FReadings->SetSQL(QStringLiteral("select * from soilmoisturerecs "));
        FReadings->Open();
    }
    FReadings->Append();
    // Has to precede setFocus: it enables the record panel for the new row, and a disabled control
    // does not take the focus.
    UpdateControlStates();
    edSeason->setFocus();
}

// Pending edits are saved first, so a reading that fails its checks cannot be deleted until it is
// completed or cancelled. The outline is refreshed by the AfterDelete hook.
void TfmMeradoIrriSched::btnDeleteClick()
{
    if (!PostPending() || !FReadings->Active() || FReadings->IsEmpty())
        return;
    if (VekMessage::AskYesNoYesDefault(kCaption, QStringLiteral("Confirmation"),
                                       QStringLiteral("\nAre you sure you want to Delete this record?"),
                                       VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        FReadings->Delete();
}

void TfmMeradoIrriSched::btnNotesClick()
{
    if (!FReadings->Active() || FReadings->IsEmpty())
        return;
    // The row has to be in edit mode before its Notes field can be set. It is not posted here; the
    // text is stored with the next save of the reading.
    if (FReadings->State() == dsBrowse)
        FReadings->Edit();
    TStringList lines;
    lines.SetText(FReadings->FieldByName(QStringLiteral("Notes"))->AsString());
    if (NotesEditor::ShowNotesEditor(lines, 0, nullptr, QString())) {
        // No lines are stored as null, not as an empty text.
        if (lines.Count() == 0)
            FReadings->FieldByName(QStringLiteral("Notes"))->Clear();
        else
            FReadings->FieldByName(QStringLiteral("Notes"))->SetAsString(lines.Text());
    }
}

// Saves first, so that the advice is worked out for a stored reading, which by then has its JobNo.
// Saving reloads the controls, so the crop and stage are read after it.
void TfmMeradoIrriSched::btnSuggestClick()
{
    if (!PostPending())
        return;
    const int crop = cbCrops->currentIndex();
    auto *area = crop >= 0 ? static_cast<TAreaInfo *>(Global::ItemObject(cbCrops, crop)) : nullptr;
    if (!area || cbGrowthStage->currentIndex() < 0)
        return;
    QString tension, advice;
    MeradoWeatherAndModels::GetMeradoIrrigationRecommendation(
        area->PerennialID, GetSelectedPdkID(), GetSelectedPaddockName(), GetSelectedSeason(),
        Global::SlotID(Global::ItemObject(cbGrowthStage, cbGrowthStage->currentIndex())),
        FReadings->FieldByName(QStringLiteral("JobNo"))->AsInteger(), tension, advice);
    lblRecmd->setText(advice);
    // The tension returned along with the advice serves as the threshold for predicting the next
    // irrigation.
    ShowIrrigationSchedule(tension);
}

// Collects the stored reading for PredictNextIrrigation and shows the days and date it returns.
// The old texts are cleared first, so an error does not leave an earlier prediction standing.
void TfmMeradoIrriSched::ShowIrrigationSchedule(const QString &Threshold)
{
    lblIrriDays->clear();
    lblIrriDate->clear();
    IS::TReading reading;
    reading.PdkID = FReadings->FieldByName(QStringLiteral("PdkID"))->AsInteger();
    reading.Year = FReadings->FieldByName(QStringLiteral("Year"))->AsString();
    reading.CropCode = FReadings->FieldByName(QStringLiteral("CropCode"))->AsString();
    reading.TensionUsedIndex = FReadings->FieldByName(QStringLiteral("TensionUsedIndex"))->AsInteger();
    // The index is 0-based and the field names start at 1, so index 1 reads TensionAtDepth2.
    // Outside 0 to 2 there is no such field, and Tension keeps its initial value.
    if (reading.TensionUsedIndex >= 0 && reading.TensionUsedIndex <= 2)
        reading.Tension =
            FieldNumber(FReadings.get(), QStringLiteral("TensionAtDepth%1").arg(reading.TensionUsedIndex + 1));
    reading.TheDate = FieldNumber(FReadings.get(), QStringLiteral("TheDate"));
    const IS::TPrediction p = IS::PredictNextIrrigation(Threshold, reading);
    lblIrriDays->setText(p.Days);
    lblIrriDate->setText(p.Date);
}

// Steps 1 to 4 move and leave the display to AfterScroll; 5 posts and 6 cancels, both just when an
// edit is open. Without an open dataset the buttons do nothing.
void TfmMeradoIrriSched::Navigate(int Step)
{
    if (!FReadings->Active())
        return;
    switch (Step) {
    case 1:
        FReadings->First();
        break;
    case 2:
        FReadings->Prior();
        break;
    case 3:
        FReadings->Next();
        break;
    case 4:
        FReadings->Last();
        break;
    case 5:
        if (Editing(FReadings.get()))
            FReadings->Post();
        break;
    case 6:
        if (Editing(FReadings.get()))
            FReadings->Cancel();
        break;
    }
}

// Derives all button and panel states from two facts: whether a second-level node, a group of
// readings, is selected, and whether a reading is being edited. Call it after anything that may
// change either one.
void TfmMeradoIrriSched::UpdateControlStates()
{
    const bool hasItems = mol->ItemCount() > 0;
    bool onReading = false;
    if (hasItems && mol->SelectedItem() > 0) {
        TOutlineNode *node = mol->Items(mol->SelectedItem());
        onReading = node && node->Level() == 2;
    }
    const bool editing = Editing(FReadings.get());
    // Editing alone is enough to enable the panels, so the very first reading can be entered while
    // the outline is still empty.
    pnlOutline->setEnabled(hasItems || editing);
    pnlRecord->setEnabled(onReading || editing);
    grpPlanting->setEnabled((onReading || editing) && cbCrops->currentIndex() >= 0);
    btnDelete->setEnabled(onReading);
    for (QPushButton *b : {btnFirst, btnPrior, btnNext, btnLast, btnPost, btnCancel})
        b->setEnabled(onReading || editing);
    btnAdd->setEnabled(!editing);
    mniGraphSoilMoistureData->setEnabled(hasItems);
    // These are the inputs btnSuggestClick needs: a date, a planting and a growth stage.
    btnSuggest->setEnabled((onReading || editing) && edTheDate->date().isValid() && cbCrops->currentIndex() >= 0 &&
                           cbGrowthStage->currentIndex() >= 0);
}

// The window stays open unless the pending edit could be saved. Guard swallows the exception of a
// refused save, which leaves posted at its initial false.
void TfmMeradoIrriSched::closeEvent(QCloseEvent *Event)
{
    bool posted = false;
    Guard(QStringLiteral("FormCloseQuery"), [&] { posted = PostPending(); });
    if (posted)
        Event->accept();
    else
        Event->ignore();
}

// QDialog calls this for the Escape key. Pending edits are saved, not dropped, and the dialog then
// ends as accepted, the same result as the Close button gives.
void TfmMeradoIrriSched::reject()
{
    bool posted = false;
    Guard(QStringLiteral("FormCloseQuery"), [&] { posted = PostPending(); });
    if (posted)
        accept();
}

namespace IrrigationSchedulingForm {

// Returns true when the dialog ended as accepted. Nothing needs posting afterwards, since the
// Close button, reject and closeEvent each call PostPending before the window goes.
bool ShowIrrigationScheduling()
{
    ovData::Initialise();
    TfmMeradoIrriSched form;
    form.Prepare();
    const bool closed = KeyForms::ShowModal(&form) == QDialog::Accepted;
    return closed;
}

} // namespace IrrigationSchedulingForm
