/*
 * Lets a user view and change the program's settings in one tabbed dialog, and keeps the defaults
 * for stock tolerances and the emitter pump record. Two tables of feature rows drive the check
 * boxes: the constructor builds the widgets from them, LoadSettings ticks them from the flags and
 * SaveSettings writes them back under the same keys. LoadSettings must run before SelectPage, and
 * SaveSettings only after the dialog was accepted, while the form still exists. What a user may
 * change is held as two properties on the widgets, which Enable combines with the rules between
 * boxes. Some choices act at once, such as the colour scheme, the toolbar, the country and
 * livestock, and leaving the dialog without OK puts the screen appearance back.
 */
#include "vek/shell/ProgramSettings.h"

#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/CloseGuard.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/InvSOH_Tolerances.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"
#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Country.h"
#include "vek/db/widgets/CountryCombo.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/InvSOH_Tolerances.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/ReportFavourites.h"
#include "vek/shell/About.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/base/Errors.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/LivestockSettings.h"
#include "vek/shell/PastureSettings.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/base/VekMessage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using ProgramOptions::TOptionInputs;
using ProgramOptions::TProgramFlags;

namespace {

const QString kCaption = QStringLiteral("Program Settings");
// Identifies the PumpList row that AddRemoveDefaultEmitterConfigRecord adds and removes. The row
// is found by this text, so a new wording would no longer match rows already stored.
const QString kEmitters = QStringLiteral("Emitters");
// Marks the boxes that Select All and Select None act on. A box without the vekTag property reads
// as 0 and so never matches.
constexpr int kTag = 100;

// The Settings (2) boxes: the key (also the box's name after "cb"), the caption, the location, the flag it
// shows, the admin rule, the Select All / None tag and whether step 7 of the save writes it (the others are
// written by their own steps).
struct TFeatureRow {
    // Doubles as the settings key, so renaming it also changes which stored value is read and
    // written. Feature finds the box by it, ignoring case.
    const char *Key;
    const char *Caption;
    int Location;
    // Null for a row whose value has no member in TProgramFlags; LoadSettings then reads the
    // settings store directly under Key.
    bool TProgramFlags::*Flag;
    bool Admin;
    bool Tagged;
    // When this is false, SaveSettings must name the key in another step, or a change to the box
    // is never stored.
    bool Step7;
};
// The order is the order on the page: rows before Chemicals fill the left column, Chemicals and
// the rest fill the right one. Callers use the result of Feature without a null test, so a row may
// be removed only together with each use of its key.
const TFeatureRow kFeatures[] = {
    {"SoilTests", "Soil Tests", 3, &TProgramFlags::SoilTests, false, true, true},
    {"LeafTests", "Tissue (Leaf) Tests", 3, &TProgramFlags::LeafTests, false, true, true},
    {"SoilLeafZone", "Zone/Region Recording for Soil and Leaf Tests", 3, &TProgramFlags::SoilLeafZone, false, true,
     true},
    {"Watertests", "Water Analysis Tests", 3, &TProgramFlags::WaterTests, false, true, true},
    {"Sundries", "Sundry Consumables List and Records", 3, &TProgramFlags::Sundries, false, true, true},
    {"Staff", "Staff and Contractor Names and Tasks Performed Records", 4, &TProgramFlags::Staff, true, true, true},
    {"Machinery", "Machinery List and Records", 4, &TProgramFlags::Machinery, true, true, true},
    {"MachMaintenaceAndScheduling", "Machinery Maintenance and Scheduling", 4,
     &TProgramFlags::MachMaintenaceAndScheduling, true, false, true},
    {"Pasture", "Pasture Monitoring", 4, &TProgramFlags::Pasture, true, true, true},
    {"WaterSources", "Water Sources List", 3, &TProgramFlags::WaterSources, true, true, true},
    {"Inventory", "Inventory of Consumables System", 4, &TProgramFlags::Inventory, true, true, true},
    {"RetainPlans", "Retain Planned Events when converting to Actuals", 4, &TProgramFlags::RetainPlans, true, true,
     true},
    {"Manual", "Manual Tasks List and Records", 4, &TProgramFlags::Manual, true, true, true},
    {"Fertilisers", "Fertiliser List and Records", 4, &TProgramFlags::Fertilisers, true, true, true},
    {"Chemicals", "Chemical List and Records", 4, &TProgramFlags::Chemicals, true, true, true},
    {"ChemicalsBAndC", "Show Band % and Configuration %", 4, &TProgramFlags::ChemicalsBAndC, true, true, true},
    {"ChemicalsTargetsRequiredForActuals", "Targets are mandatory when converting or recording Actuals", 4,
     &TProgramFlags::ChemicalsTargetsRequiredForActuals, true, true, true},
    {"ChemicalsGrowthStageRequiredForActuals", "Growth Stage is mandatory when converting or recording Actuals", 4,
     &TProgramFlags::ChemicalsGrowthStageRequiredForActuals, true, true, true},
    {"EnforceChemicalQACheckingForActuals", "Enforce Chemical QA Checking", 4,
     &TProgramFlags::EnforceChemicalQACheckingForActuals, true, false, true},
    {"Irrigation", "Irrigation Records", 3, &TProgramFlags::Irrigation, false, true, false},
    {"GPD", "General Purpose Diary", 3, &TProgramFlags::GPD, false, true, true},
    {"ReportLogo", "Use custom Report Logo", 4, &TProgramFlags::ReportLogo, true, true, false},
    {"IndicatorPaddocks", "Use Indicator Paddocks for Pasture Growth && Laboratory Tests", 4,
     &TProgramFlags::IndicatorPaddocks, false, true, true},
    {"ShowPdkRexCosts", "Show Costs on Recommendation Data Entry Screens", 4, &TProgramFlags::ShowPdkRexCosts, true,
     true, false},
    {"GeneralOverheads", "General Overheads Recording", 4, &TProgramFlags::GeneralOverheads, true, false, false},
    {"KZQ.Permission.Global.ConfigAdmin", "Allow Data Entry users configuration Rights", 4, nullptr, true, false,
     false},
};

// The crop feature boxes of the Cropping page, stored as (box and (Annual or Perennial)) at location 3.
struct TCropRow {
    // CropFeature compares this with case, unlike Feature, so literals elsewhere must match it
    // exactly.
    const char *Key;
    const char *Caption;
    bool TProgramFlags::*Flag;
};
// The position decides the grid cell, two to a row: entry 0 goes to row 0 column 0, entry 3 to row
// 1 column 1. The twelve entries fill rows 0 to 5, and BuildCropping places its remaining widgets
// below by the same counter.
const TCropRow kCropFeatures[] = {
    {"Sap", "Crop Sap Analysis", &TProgramFlags::Sap},
    {"NutrientRemoval", "Harvest Nutrient Removal Tests", &TProgramFlags::NutrientRemoval},
    {"Straw", "Straw Production", &TProgramFlags::Straw},
    {"Hay", "Hay Production", &TProgramFlags::Hay},
    {"Cmon", "Crop Observations Monitoring", &TProgramFlags::Cmon},
    {"Pests", "Crop Pests and Diseases Monitoring", &TProgramFlags::Pests},
    {"PestsGrowthStages", "Pests Growth Stage Monitoring", &TProgramFlags::PestsGrowthStages},
    {"PdkZones", "Use Pest && Disease Monitoring Zones", &TProgramFlags::PdkZones},
    {"HarvInv", "Inventory of Harvested Produce", &TProgramFlags::HarvInv},
    {"WUE", "Crop Water Use Efficiency Analysis", &TProgramFlags::WUE},
    {"Weeds", "Weed Monitoring", &TProgramFlags::Weeds},
    {"Fodder", "Fodder Crop Production", &TProgramFlags::Fodder},
};

// The text itself is passed to SetScheme and compared with the stored ColourScheme, while the
// position is the button's id. The first entry is the one shown when the stored name is empty or
// unknown.
const char *const kSchemes[] = {"Default",   "Beaches", "Blue Yonder", "Forrest", "Harvest", "Sunset",
                                "Billabong", "Summer",  "Autumn",      "Winter",  "Spring"};

// The chemical types of the batch-number list with their type letters.
const struct {
    // Row i of lbChemTypes stands for entry i here, both on loading and on saving, so the list
    // widget must keep this order and must not be sorted.
    const char *Name;
    TMandatoryTracking TChemicalBatchNoTracking::*Rule;
} kChemTypes[] = {{"Adjuvant", &TChemicalBatchNoTracking::Adjuvant},
                  {"Attractant", &TChemicalBatchNoTracking::Attractant},
                  {"Defoliant", &TChemicalBatchNoTracking::Defoliant},
                  {"Fungicide", &TChemicalBatchNoTracking::Fungicide},
                  {"Herbicide", &TChemicalBatchNoTracking::Herbicide},
                  {"Insecticide", &TChemicalBatchNoTracking::Insecticide},
                  {"Organic", &TChemicalBatchNoTracking::Organic},
                  {"Regulator", &TChemicalBatchNoTracking::Regulator},
                  {"Rodenticide", &TChemicalBatchNoTracking::Rodenticide},
                  {"Seed Dressing", &TChemicalBatchNoTracking::SeedDressing},
                  {"Spraying Oil", &TChemicalBatchNoTracking::SprayingOil},
                  {"Wetting Agent", &TChemicalBatchNoTracking::WettingAgent}};

// Widgets only administrators may change, and those the edition disables; the enabling rules of the pages go
// through Enable so that neither is undone.
const char *const kAdminOnly = "vekAdminOnly";
// Set to true in LoadSettings and not cleared anywhere in the form, so a widget locked for the
// edition stays locked for the life of the dialog, for administrators too.
const char *const kEditionOff = "vekEditionOff";

// Combines the state a page rule asks for with the two marks on the widget. An unmarked widget
// simply follows State. With State true and IsAdmin false, a widget marked admin-only stays
// disabled; one marked edition-off is disabled whatever the other two say.
void Enable(QWidget *W, bool State, bool IsAdmin)
{
    // A property that was never set reads as an invalid QVariant, which converts to false, so
    // widgets need no mark to count as open to everyone.
    const bool admin = W->property(kAdminOnly).toBool();
    const bool edition = W->property(kEditionOff).toBool();
    W->setEnabled(State && (IsAdmin || !admin) && !edition);
}

// Creates a named check box. Layout may be null: callers that use a grid pass null and place the
// box themselves, because a plain addWidget could not give the cell.
QCheckBox *NewBox(QWidget *Parent, QLayout *Layout, const QString &Name, const QString &Caption)
{
    auto *box = new QCheckBox(Caption, Parent);
    box->setObjectName(Name);
    if (Layout)
        Layout->addWidget(box);
    return box;
}

// Removes the marker wherever it occurs in the text. The argument is a copy, so the caller's
// string stays as it was.
QString WithoutMarker(QString Text)
{
    return Text.remove(Global::TerminologyMarker);
}

} // namespace

// Builds every page but fills in no values; LoadSettings does that. The inputs are copied into
// FIn, which LivestockClicked later changes along with the program's own copy. The scheme, flat
// style and the visibility of the toolbar and status bar are recorded first, since done needs them
// to undo live changes.
TMoreGeneralSettingsForm::TMoreGeneralSettingsForm(const TOptionInputs &In, QWidget *Parent) : QDialog(Parent), FIn(In)
{
    setObjectName(QStringLiteral("MoreGeneralSettingsForm"));
    setWindowTitle(kCaption);
    // Without ovGlobal the start values keep their defaults, and the scheme handlers and the
    // restore test for it again before they act.
    if (ovGlobal) {
        FSchemeAtStart = ovGlobal->GetScheme();
        FFlatAtStart = ovGlobal->FlatStyle;
    }
    if (TScafoldForm *form = ScafoldFormInstance()) {
        // isVisibleTo asks whether the panel would show once the main form does. A plain isVisible
        // would give false while the main form itself is hidden or minimised, and the panel would
        // then be hidden on Cancel.
        FToolbarAtStart = form->ToolbarPanel() && form->ToolbarPanel()->isVisibleTo(form);
        FStatusBarAtStart = form->StatusBar1() && form->StatusBar1()->isVisibleTo(form);
    }

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    // Adds one scrolling tab and returns the inner widget for the builders to fill. Setting the
    // widget resizable lets the content follow the dialog's width, so only vertical scrolling is
    // needed.
    const auto page = [this](const QString &Name, const QString &Caption, int Number) {
        auto *scroll = new QScrollArea(PageControl1);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *w = new QWidget(scroll);
        w->setObjectName(Name);
        scroll->setWidget(w);
        PageControl1->addTab(scroll, Caption);
        // FPageNumbers runs parallel to the tabs: entry i is the page number of tab i. It must be
        // extended right after each addTab, because visibility and selection are looked up through
        // it.
        FPageNumbers << Number;
        return w;
    };
    // The calls run in tab order. Tabs are hidden rather than removed later on, so the indices
    // fixed here stay valid.
    tsSettings1 = page(QStringLiteral("tsSettings1"), QStringLiteral("Settings (1)"), pgSettings1);
    tsSettings2 = page(QStringLiteral("tsSettings2"), QStringLiteral("Settings (2)"), pgSettings2);
    tsCropping = page(QStringLiteral("tsCropping"), QStringLiteral("Cropping"), pgCropping);
    {
        // These two pages are widget classes of their own, so the lambda above, which makes a
        // plain widget, does not fit. The scroll areas get the same settings, and the page number
        // is still appended straight after its tab.
        auto *scroll = new QScrollArea(PageControl1);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Created before the builders run and loaded before FillStartScreens, which reads the wool
        // check box on this page.
        LivestockPage = new TLivestockSettingsPage(scroll);
        scroll->setWidget(LivestockPage);
        PageControl1->addTab(scroll, QStringLiteral("Livestock"));
        FPageNumbers << pgLivestock;
        auto *scroll2 = new QScrollArea(PageControl1);
        scroll2->setWidgetResizable(true);
        scroll2->setFrameShape(QFrame::NoFrame);
        scroll2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        AnimalsPage = new TIndividualAnimalsPage(scroll2);
        scroll2->setWidget(AnimalsPage);
        PageControl1->addTab(scroll2, QStringLiteral("Individual Animals"));
        FPageNumbers << pgIndividualAnimals;
    }
    tsPasture = page(QStringLiteral("tsPasture"), QStringLiteral("Pasture Monitoring"), pgPasture);
    (new QVBoxLayout(tsPasture))->addWidget(PasturePage = new TPastureSettingsPage(tsPasture));
    tsUserSettings = page(QStringLiteral("tsUserSettings"), QStringLiteral("User Settings"), pgUserSettings);
    tsInventory = page(QStringLiteral("tsInventory"), QStringLiteral("Inventory Settings"), pgInventory);

    // The builders lay out the page widgets made above and connect their signals. None of them
    // sets a stored value, so handlers that write settings are not triggered here.
    BuildSettings1();
    BuildSettings2();
    BuildCropping();
    BuildUserSettings();
    BuildInventory();

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btOK"));
    auto *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btCancel"));
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btHelp"));
    connect(help, &QPushButton::clicked, this, [] { Global::ShowHelpContext(15650); });
    layout->addWidget(buttons);
    // OK goes through OkClicked instead of straight to accept, so that the checks and the question
    // about the open window can keep the dialog up.
    connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);
}

TMoreGeneralSettingsForm::~TMoreGeneralSettingsForm() = default;

// Returns the tab's widget, which is the scroll area and not the named page inside it, or null
// when the number is not one of the dialog's pages.
QWidget *TMoreGeneralSettingsForm::Page(int Number) const
{
    const int index = FPageNumbers.indexOf(Number);
    return index < 0 ? nullptr : PageControl1->widget(index);
}

// An unknown number counts as not visible, so a caller need not test it first.
bool TMoreGeneralSettingsForm::PageTabVisible(int Number) const
{
    const int index = FPageNumbers.indexOf(Number);
    return index >= 0 && PageControl1->isTabVisible(index);
}

// Builds the numbered panels of the first page. The numbers are left blank here, because which
// panels are visible is known only after LoadSettings; NumberPanels writes them then.
void TMoreGeneralSettingsForm::BuildSettings1()
{
    auto *layout = new QVBoxLayout(tsSettings1);
    cbLivestock =
        NewBox(tsSettings1, layout, QStringLiteral("cbLivestock"), QStringLiteral("Include Livestock features"));
    cbLivestock->setProperty(kAdminOnly, true);
    // Makes one panel, hands its number label back through Number and returns the layout for the
    // panel's contents. The callers reach the panel itself as the label's parent widget.
    const auto panel = [&](const QString &Name, QLabel *&Number) {
        auto *w = new QWidget(tsSettings1);
        w->setObjectName(Name);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 2, 0, 2);
        Number = new QLabel(w);
        // Replaces the first two letters of the panel's name, so paBackup gives laBackup. Names
        // passed in must therefore begin with a two-letter prefix.
        Number->setObjectName(QString(Name).replace(0, 2, QStringLiteral("la")));
        Number->setMinimumWidth(24);
        Number->setAlignment(Qt::AlignTop);
        h->addWidget(Number);
        auto *body = new QVBoxLayout;
        h->addLayout(body, 1);
        layout->addWidget(w);
        return body;
    };
    {
        QVBoxLayout *b = panel(QStringLiteral("paCACodes"), laCACodes);
        paCACodes = laCACodes->parentWidget();
        auto *label = new QLabel(
            QStringLiteral("Do you belong to a Farm Consultant's Group or take part in a Comparative Analysis "
                           "program? (The MultiClient version compares the results of different farms by their "
                           "codes.)"),
            paCACodes);
        label->setWordWrap(true);
        b->addWidget(label);
        auto *h = new QHBoxLayout;
        rbCAYes = new QRadioButton(QStringLiteral("Yes"), paCACodes);
        rbCAYes->setObjectName(QStringLiteral("rbCAYes"));
        rbCANo = new QRadioButton(QStringLiteral("No"), paCACodes);
        rbCANo->setObjectName(QStringLiteral("rbCANo"));
        // Qt makes radio buttons with the same parent exclusive, so this pair needs no button
        // group as long as both stay children of paCACodes.
        for (QRadioButton *r : {rbCAYes, rbCANo}) {
            r->setProperty(kAdminOnly, true);
            h->addWidget(r);
        }
        h->addStretch();
        b->addLayout(h);
    }
    {
        QVBoxLayout *b = panel(QStringLiteral("paCountryFeatures"), laCountryFeatures);
        paCountryFeatures = laCountryFeatures->parentWidget();
        b->addWidget(new QLabel(QStringLiteral("Use Features and Screen Labels for"), paCountryFeatures));
        cbCountry = new QComboBox(paCountryFeatures);
        cbCountry->setObjectName(QStringLiteral("cbCountry"));
        cbCountry->setProperty(kAdminOnly, true);
        b->addWidget(cbCountry);
        // The activated signal comes only from a user's choice. Setting the index in LoadSettings
        // therefore does not write to the running country object.
        connect(cbCountry, &QComboBox::activated, this, [this] { CountryChosen(); });
    }
    {
        QVBoxLayout *b = panel(QStringLiteral("paPaddockCode"), laPaddockCode);
        paPaddockCode = laPaddockCode->parentWidget();
        b->addWidget(new QLabel(QStringLiteral("Paper size for reports"), paPaddockCode));
        auto *h = new QHBoxLayout;
        rbA4 = new QRadioButton(QStringLiteral("A4"), paPaddockCode);
        rbA4->setObjectName(QStringLiteral("rbA4"));
        rbUSLetter = new QRadioButton(QStringLiteral("US Letter"), paPaddockCode);
        rbUSLetter->setObjectName(QStringLiteral("rbUSLetter"));
        // The pair excludes itself through its shared parent, apart from the Yes and No pair,
        // which belongs to another panel.
        for (QRadioButton *r : {rbA4, rbUSLetter}) {
            r->setProperty(kAdminOnly, true);
            h->addWidget(r);
        }
        h->addStretch();
        b->addLayout(h);
    }
    {
        QVBoxLayout *b = panel(QStringLiteral("paBackup"), laBackup);
        paBackup = laBackup->parentWidget();
        cbBackupOnExit = NewBox(paBackup, b, QStringLiteral("cbBackupOnExit"),
                                QStringLiteral("Remind me to back up whenever I exit VEK?"));
        // Updates the running value on the click itself; the stored BackupOnExit setting is
        // written by SaveSettings.
        connect(cbBackupOnExit, &QCheckBox::clicked, this,
                [this] { Initialise::BackupOnExit = cbBackupOnExit->isChecked(); });
    }
    {
        QVBoxLayout *b = panel(QStringLiteral("paDataMerge"), laDataMerge);
        paDataMerge = laDataMerge->parentWidget();
        cbLoginLogout = NewBox(paDataMerge, b, QStringLiteral("cbLoginLogout"),
                               QStringLiteral("Include facilities for Data Merging"));
        cbLoginLogout->setProperty(kAdminOnly, true);
        laUserType = new QLabel(QStringLiteral("I use the Data Merging facility as this type of User..."), paDataMerge);
        b->addWidget(laUserType);
        auto *group = new QButtonGroup(paDataMerge);
        rbMaster = new QRadioButton(QStringLiteral("I am a Master Only"), paDataMerge);
        rbMaster->setObjectName(QStringLiteral("rbMaster"));
        rbRemote = new QRadioButton(QStringLiteral("I am a Remote User Only"), paDataMerge);
        rbRemote->setObjectName(QStringLiteral("rbRemote"));
        rbBoth = new QRadioButton(QStringLiteral("I am both Master and Remote User"), paDataMerge);
        rbBoth->setObjectName(QStringLiteral("rbBoth"));
        // The user type is stored as a number, 0 for master, 1 for remote and 2 for both, which
        // LoadSettings and SaveSettings translate to and from these buttons.
        for (QRadioButton *r : {rbMaster, rbRemote, rbBoth}) {
            group->addButton(r);
            b->addWidget(r);
        }
        cbUseEmail = NewBox(paDataMerge, b, QStringLiteral("cbUseEmail"),
                            QStringLiteral("Enable the Automatic Email facility for Data Merging"));
        cbUseEmail->setProperty(kAdminOnly, true);
        // Reacts to toggled, so the dependent controls also follow when LoadSettings sets the box
        // from code.
        connect(cbLoginLogout, &QCheckBox::toggled, this, [this] { DataMergingClicked(); });
    }
    // Left null on purpose of NumberPanels, which lists this pair too and skips a panel or label
    // that is null.
    paPaddockNumbers = nullptr;
    laPaddockNumbers = nullptr;
    layout->addStretch();
    // Uses clicked and not toggled because LivestockClicked writes to the database and the
    // settings store; filling the box in LoadSettings must not set that off.
    connect(cbLivestock, &QCheckBox::clicked, this, [this] { LivestockClicked(); });
}

// Lays out one box for each row of kFeatures and hangs the emitter, overheads and weather controls
// beside the boxes they depend on. The key, the admin mark and the tag are kept as properties on
// the box, so later code needs no second table.
void TMoreGeneralSettingsForm::BuildSettings2()
{
    auto *layout = new QVBoxLayout(tsSettings2);
    layout->addWidget(new QLabel(QStringLiteral("Select the features you wish to use..."), tsSettings2));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0, col = 0;
    for (const TFeatureRow &f : kFeatures) {
        const QString key = QString::fromLatin1(f.Key);
        // Two columns: the second starts with the chemical boxes.
        if (key == QStringLiteral("Chemicals")) {
            // Starting again at row 0 in column 2 places the chemical boxes level with the first
            // box of the left half. Columns 1 and 3 serve as the indents.
            row = 0;
            col = 2;
        }
        // Dots are dropped for the object name only: KZQ.Permission.Global.ConfigAdmin becomes
        // cbKZQPermissionGlobalConfigAdmin. The vekKey property keeps the full key for lookups.
        auto *box = NewBox(tsSettings2, nullptr, QStringLiteral("cb") + QString(key).remove(QLatin1Char('.')),
                           QString::fromLatin1(f.Caption));
        box->setProperty("vekKey", key);
        box->setProperty(kAdminOnly, f.Admin);
        if (f.Tagged)
            box->setProperty("vekTag", kTag);
        FeatureBoxes << box;
        // Boxes whose key extends Chemicals are drawn as its sub-options. ChemicalsBAndC goes to
        // column 3 with a span of one, while Chemicals itself takes column 2 and spans both.
        const bool indented = key.startsWith(QStringLiteral("Chemicals")) && key != QStringLiteral("Chemicals");
        grid->addWidget(box, row++, col + (indented ? 1 : 0), 1, indented ? 1 : 2);
        if (key == QStringLiteral("Irrigation")) {
            auto *h = new QHBoxLayout;
            h->addWidget(new QLabel(QStringLiteral("Calculate Volumes and Costs:"), tsSettings2));
            cbEmitterMode = new QComboBox(tsSettings2);
            cbEmitterMode->setObjectName(QStringLiteral("cbEmitterMode"));
            // The order carries meaning: index 0 is saved as UseEmitter, index 2 as UseValves, and
            // index 1 as neither. A new entry belongs at the end, or the load and save code must
            // change with it.
            cbEmitterMode->addItems({QStringLiteral("By Areas with configured Emitter outputs"),
                                     QStringLiteral("By Water Source outputs"),
                                     QStringLiteral("By Valves with Emitter outputs")});
            cbEmitterMode->setProperty(kAdminOnly, true);
            h->addWidget(cbEmitterMode);
            h->addStretch();
            // Taking the next row here keeps the combo directly under the Irrigation box, and the
            // feature after it moves down by one.
            grid->addLayout(h, row++, col + 1);
        } else if (key == QStringLiteral("GeneralOverheads")) {
            auto *h = new QHBoxLayout;
            laOverheadsName = new QLabel(QStringLiteral("Default Name for Overheads Account"), tsSettings2);
            edOverheadsName = new QLineEdit(tsSettings2);
            edOverheadsName->setObjectName(QStringLiteral("edOverheadsName"));
            edOverheadsName->setProperty(kAdminOnly, true);
            // The label is marked as well as the edit, so both grey out together for a user who is
            // not an administrator.
            laOverheadsName->setProperty(kAdminOnly, true);
            h->addWidget(laOverheadsName);
            h->addWidget(edOverheadsName);
            grid->addLayout(h, row++, col + 1);
        }
    }
    auto *weather = new QVBoxLayout;
    cbWeather = NewBox(tsSettings2, nullptr, QStringLiteral("cbWeather"), QStringLiteral("Weather Records"));
    // Carries the tag although it has no row in kFeatures, so that Select All and Select None
    // include the weather box.
    cbWeather->setProperty("vekTag", kTag);
    rbDailyWeather = new QRadioButton(QStringLiteral("Comprehensive Daily Weather Records"), tsSettings2);
    rbDailyWeather->setObjectName(QStringLiteral("rbDailyWeather"));
    rbRainfallOnly = new QRadioButton(QStringLiteral("Rainfall Records (only)"), tsSettings2);
    rbRainfallOnly->setObjectName(QStringLiteral("rbRainfallOnly"));
    weather->addWidget(cbWeather);
    auto *kinds = new QVBoxLayout;
    kinds->setContentsMargins(20, 0, 0, 0);
    kinds->addWidget(rbDailyWeather);
    kinds->addWidget(rbRainfallOnly);
    weather->addLayout(kinds);
    // After the loop col is still 2 and row the next free one, so the weather controls land below
    // the last box of the right half.
    grid->addLayout(weather, row++, col, 1, 2);
    grid->setColumnMinimumWidth(1, 8);
    grid->setColumnMinimumWidth(3, 8);
    grid->setColumnStretch(0, 0);
    auto *buttons = new QHBoxLayout;
    btSelectAll2 = new QPushButton(QStringLiteral("Select All"), tsSettings2);
    btSelectAll2->setObjectName(QStringLiteral("btSelectAll2"));
    btSelectNone2 = new QPushButton(QStringLiteral("Select None"), tsSettings2);
    btSelectNone2->setObjectName(QStringLiteral("btSelectNone2"));
    buttons->addWidget(btSelectAll2);
    buttons->addWidget(btSelectNone2);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    // Uses click instead of setChecked, so each change sends the same signals as a user's own.
    // Disabled boxes are passed over. The children come in creation order, so Chemicals is ticked
    // before its sub-options are reached, and those are enabled by then and can be ticked in the
    // same pass.
    const auto select = [this](bool State) {
        for (QCheckBox *box : tsSettings2->findChildren<QCheckBox *>())
            if (box->property("vekTag").toInt() == kTag && box->isEnabled() && box->isChecked() != State)
                box->click();
    };
    connect(btSelectAll2, &QPushButton::clicked, this, [select] { select(true); });
    connect(btSelectNone2, &QPushButton::clicked, this, [select] { select(false); });
    // The connections from here on use toggled, so the dependent controls and tabs follow changes
    // made from code too, for example when LivestockClicked unticks Pasture. The handlers may
    // therefore run several times while LoadSettings fills the page, and must be harmless when
    // repeated.
    connect(Feature(QStringLiteral("Chemicals")), &QCheckBox::toggled, this, [this] { ChemicalsClicked(); });
    connect(Feature(QStringLiteral("Irrigation")), &QCheckBox::toggled, this, [this] { IrrigationClicked(); });
    connect(Feature(QStringLiteral("GeneralOverheads")), &QCheckBox::toggled, this, [this] { OverheadsClicked(); });
    connect(Feature(QStringLiteral("Pasture")), &QCheckBox::toggled, this, [this] { FeaturePagesFollow(); });
    connect(Feature(QStringLiteral("Inventory")), &QCheckBox::toggled, this, [this] { FeaturePagesFollow(); });
    // Only enables or disables the two kinds; which of them is selected is kept, so unticking and
    // ticking the box again brings back the earlier choice.
    connect(cbWeather, &QCheckBox::toggled, this, [this](bool On) {
        rbDailyWeather->setEnabled(On);
        rbRainfallOnly->setEnabled(On);
    });
}

// Finds the box of a key by a linear search, ignoring case, and returns null for an unknown key.
// Most callers use the result at once, so a key passed in must have a row in kFeatures.
QCheckBox *TMoreGeneralSettingsForm::Feature(const QString &Key) const
{
    for (QCheckBox *box : FeatureBoxes)
        if (box->property("vekKey").toString().compare(Key, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

// Works as Feature does but over the crop boxes and with case. The soil moisture and row selection
// boxes are not in that list and cannot be found here.
QCheckBox *TMoreGeneralSettingsForm::CropFeature(const QString &Key) const
{
    for (QCheckBox *box : CropFeatureBoxes)
        if (box->property("vekKey").toString() == Key)
            return box;
    return nullptr;
}

// Builds the season choice, the two production boxes and the crop features. The production boxes
// govern the feature boxes: with neither ticked the features are disabled, and SaveSettings stores
// them as off.
void TMoreGeneralSettingsForm::BuildCropping()
{
    auto *layout = new QVBoxLayout(tsCropping);
    auto *form = new QFormLayout;
    cbSeasonMonth = new QComboBox(tsCropping);
    cbSeasonMonth->setObjectName(QStringLiteral("cbSeasonMonth"));
    form->addRow(QStringLiteral("Nominate the month your season starts :"), cbSeasonMonth);
    laSeasonYear = new QLabel(QStringLiteral("Setting your season :"), tsCropping);
    cbSeasonYear = new QComboBox(tsCropping);
    cbSeasonYear->setObjectName(QStringLiteral("cbSeasonYear"));
    form->addRow(laSeasonYear, cbSeasonYear);
    layout->addLayout(form);
    auto *production = new QHBoxLayout;
    cbCrops = NewBox(tsCropping, production, QStringLiteral("cbCrops"), QStringLiteral("Annual  Crop Production"));
    cbPerennial =
        NewBox(tsCropping, production, QStringLiteral("cbPerennial"), QStringLiteral("Perennial Crop Production"));
    cbCrops->setProperty(kAdminOnly, true);
    cbPerennial->setProperty(kAdminOnly, true);
    production->addStretch();
    layout->addLayout(production);
    auto *panel = new QGroupBox(QStringLiteral("Crop Features"), tsCropping);
    panel->setObjectName(QStringLiteral("paCropFeatures"));
    auto *grid = new QGridLayout(panel);
    // Counts the widgets placed, with i / 2 as the row and i % 2 as the column.
    int i = 0;
    for (const TCropRow &c : kCropFeatures) {
        auto *box =
            NewBox(panel, nullptr, QStringLiteral("cb") + QString::fromLatin1(c.Key), QString::fromLatin1(c.Caption));
        box->setProperty("vekKey", QString::fromLatin1(c.Key));
        box->setProperty("vekTag", kTag);
        CropFeatureBoxes << box;
        grid->addWidget(box, i / 2, i % 2);
        ++i;
    }
    cbSoilMoisture =
        NewBox(panel, nullptr, QStringLiteral("cbSoilMoisture"), QStringLiteral("Soil Moisture Status and Seed"));
    // With twelve feature boxes before it, i is 12 here, so the box takes row 6, column 0. It is
    // not in CropFeatureBoxes, and so neither the two select buttons nor the production rule touch
    // it.
    grid->addWidget(cbSoilMoisture, i / 2, i % 2);
    ++i;
    cbRowSelection = NewBox(panel, nullptr, QStringLiteral("cbRowSelection"),
                            QStringLiteral("Enable Selection of Rows for Data Entry"));
    cbRowSelection->setProperty(kAdminOnly, true);
    // With i now 13 this gives row 7, and the buttons below get row 8. The extra 1 and 2 keep
    // these rows clear of the last row of boxes, whether that row is full or not.
    grid->addWidget(cbRowSelection, i / 2 + 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    btSelectAllCrops = new QPushButton(QStringLiteral("Select All"), panel);
    btSelectAllCrops->setObjectName(QStringLiteral("btSelectAllCrops"));
    btSelectNoneCrops = new QPushButton(QStringLiteral("Select None"), panel);
    btSelectNoneCrops->setObjectName(QStringLiteral("btSelectNoneCrops"));
    buttons->addWidget(btSelectAllCrops);
    buttons->addWidget(btSelectNoneCrops);
    buttons->addStretch();
    grid->addLayout(buttons, i / 2 + 2, 0, 1, 2);
    layout->addWidget(panel);
    layout->addStretch();
    // Uses setChecked, unlike the select buttons of the other page. The Pests box reacts to
    // toggled, so its two dependents are enabled before the loop reaches them, as they come after
    // it in the table.
    const auto select = [this](bool State) {
        for (QCheckBox *box : CropFeatureBoxes)
            if (box->isEnabled())
                box->setChecked(State);
    };
    connect(btSelectAllCrops, &QPushButton::clicked, this, [select] { select(true); });
    connect(btSelectNoneCrops, &QPushButton::clicked, this, [select] { select(false); });
    // Reacts to clicked only. CropProductionClicked overwrites every crop feature box, so running
    // it while LoadSettings fills the page would lose the stored choices.
    connect(cbCrops, &QCheckBox::clicked, this, [this] { CropProductionClicked(); });
    connect(cbPerennial, &QCheckBox::clicked, this, [this] { CropProductionClicked(); });
    // Also fires while the combo is being filled or set from code, which is why SeasonMonthChanged
    // has to cope with a missing selection.
    connect(cbSeasonMonth, &QComboBox::currentIndexChanged, this, [this] { SeasonMonthChanged(); });
    // Both boxes depend on Pests. PdkZones stays disabled under IsWendmoor whatever the state of
    // Pests.
    connect(CropFeature(QStringLiteral("Pests")), &QCheckBox::toggled, this, [this](bool On) {
        Enable(CropFeature(QStringLiteral("PestsGrowthStages")), On, FIn.IsAdmin);
        Enable(CropFeature(QStringLiteral("PdkZones")), On && !FIn.IsWendmoor, FIn.IsAdmin);
    });
}

// Builds the per-user page. The screen options act on the running program as soon as they are
// clicked, so that the user sees the effect; RestoreScreenSettings takes them back if the dialog
// is not accepted.
void TMoreGeneralSettingsForm::BuildUserSettings()
{
    auto *layout = new QVBoxLayout(tsUserSettings);
    auto *screen = new QGroupBox(QStringLiteral("Screen Settings"), tsUserSettings);
    auto *screenLayout = new QGridLayout(screen);
    cbToolbar = NewBox(screen, nullptr, QStringLiteral("cbToolbar"), QStringLiteral("Main Toolbar"));
    cbStatusBar = NewBox(screen, nullptr, QStringLiteral("cbStatusBar"), QStringLiteral("Status Bar"));
    cbFlat = NewBox(screen, nullptr, QStringLiteral("cbFlat"), QStringLiteral("Flat/No Shadows"));
    screenLayout->addWidget(cbToolbar, 0, 0);
    screenLayout->addWidget(cbStatusBar, 1, 0);
    screenLayout->addWidget(cbFlat, 2, 0);
    auto *schemes = new QGroupBox(QStringLiteral("Screen Colour Scheme"), screen);
    auto *schemeLayout = new QGridLayout(schemes);
    auto *group = new QButtonGroup(schemes);
    int i = 0;
    for (const char *name : kSchemes) {
        auto *r = new QRadioButton(QString::fromLatin1(name), schemes);
        r->setObjectName(QStringLiteral("rbScheme%1").arg(i));
        // The id is the index into SchemeNames and SchemeButtons, which grow in step with it.
        // SchemeChosen relies on this to find the name.
        group->addButton(r, i);
        // Fills downwards, six to a column: Sunset, index 5, ends the first column and Billabong,
        // index 6, starts the second.
        schemeLayout->addWidget(r, i % 6, i / 6);
        SchemeButtons << r;
        SchemeNames << QString::fromLatin1(name);
        ++i;
    }
    screenLayout->addWidget(schemes, 0, 1, 4, 1);
    layout->addWidget(screen);
    // The idClicked signal is not sent when LoadSettings checks a button, so opening the dialog
    // does not restyle the program.
    connect(group, &QButtonGroup::idClicked, this, [this](int Id) { SchemeChosen(Id); });
    connect(cbFlat, &QCheckBox::clicked, this, [this] { FlatClicked(); });
    // Shows or hides the real toolbar straight away. The main form and its panel are both tested,
    // since the dialog can run without them.
    connect(cbToolbar, &QCheckBox::clicked, this, [this](bool On) {
        if (TScafoldForm *form = ScafoldFormInstance(); form && form->ToolbarPanel())
            form->ToolbarPanel()->setVisible(On);
    });
    connect(cbStatusBar, &QCheckBox::clicked, this, [this](bool On) {
        if (TScafoldForm *form = ScafoldFormInstance(); form && form->StatusBar1())
            form->StatusBar1()->setVisible(On);
    });

    auto *form = new QFormLayout;
    cbStartScreen = new QComboBox(tsUserSettings);
    cbStartScreen->setObjectName(QStringLiteral("cbStartScreen"));
    cbStartScreen->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(QStringLiteral("Starting Screen"), cbStartScreen);
    layout->addLayout(form);
    auto *language = new QGroupBox(QStringLiteral("Language"), tsUserSettings);
    auto *languageLayout = new QVBoxLayout(language);
    paLanguage = new QWidget(language);
    auto *h = new QHBoxLayout(paLanguage);
    h->setContentsMargins(0, 0, 0, 0);
    cbLanguage = new QComboBox(paLanguage);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    h->addWidget(cbLanguage);
    h->addStretch();
    languageLayout->addWidget(paLanguage);
    layout->addWidget(language);
    // Connected to activated, so refilling the combo does not count as choosing a language.
    connect(cbLanguage, &QComboBox::activated, this, [this] { LanguageChosen(); });

    auto *terms = new QGroupBox(QStringLiteral("Terminology"), tsUserSettings);
    auto *termsLayout = new QFormLayout(terms);
    // Creates one terminology field with its caption. All four share the limit of 30 characters.
    const auto edit = [&](const QString &Name, const QString &Caption) {
        auto *e = new QLineEdit(terms);
        e->setObjectName(Name);
        e->setMaxLength(30);
        termsLayout->addRow(Caption, e);
        return e;
    };
    edPaddockName = edit(QStringLiteral("edPaddockName"), QStringLiteral("Production Unit"));
    edFarmName = edit(QStringLiteral("edFarmName"), QStringLiteral("Production Centre"));
    edPaddockNamePlural = edit(QStringLiteral("edPaddockNamePlural"), QStringLiteral("Production Unit Plural"));
    edFarmNamePlural = edit(QStringLiteral("edFarmNamePlural"), QStringLiteral("Production Centre Plural"));
    layout->addWidget(terms);
    layout->addStretch();
}

// Builds the batch, location and tolerance parts. Which of them the user sees is settled in
// LoadSettings: with UseConsumableInterfacing the tolerances take the place of both tracking
// panels.
void TMoreGeneralSettingsForm::BuildInventory()
{
    auto *layout = new QVBoxLayout(tsInventory);
    paBatchTracking = new QWidget(tsInventory);
    auto *batch = new QVBoxLayout(paBatchTracking);
    cbBatchTracking = NewBox(paBatchTracking, batch, QStringLiteral("cbBatchTracking"),
                             QStringLiteral("Track your inventory by Batch Number"));
    cbBatchTracking->setProperty(kAdminOnly, true);
    gbBatchKinds = new QGroupBox(QStringLiteral("Use Batch Numbers for"), paBatchTracking);
    auto *kinds = new QGridLayout(gbBatchKinds);
    cbBatchFertilisers =
        NewBox(gbBatchKinds, nullptr, QStringLiteral("cbBatchFertilisers"), QStringLiteral("Fertilisers"));
    cbBatchSundries = NewBox(gbBatchKinds, nullptr, QStringLiteral("cbBatchSundries"), QStringLiteral("Sundries"));
    cbBatchCropSeeds =
        NewBox(gbBatchKinds, nullptr, QStringLiteral("cbBatchCropSeeds"), QStringLiteral("Crop Seed/Plants"));
    cbBatchFeeds = NewBox(gbBatchKinds, nullptr, QStringLiteral("cbBatchFeeds"), QStringLiteral("Supplementary Feeds"));
    cbBatchVetTreatments =
        NewBox(gbBatchKinds, nullptr, QStringLiteral("cbBatchVetTreatments"), QStringLiteral("Vet Treatments"));
    int r = 0;
    for (QCheckBox *b : {cbBatchFertilisers, cbBatchSundries, cbBatchCropSeeds, cbBatchFeeds, cbBatchVetTreatments})
        kinds->addWidget(b, r++, 0);
    laChemTypes = new QLabel(QStringLiteral("These Chemical Types"), gbBatchKinds);
    lbChemTypes = new QListWidget(gbBatchKinds);
    lbChemTypes->setObjectName(QStringLiteral("lbChemTypes"));
    for (const auto &t : kChemTypes) {
        auto *item = new QListWidgetItem(QString::fromLatin1(t.Name), lbChemTypes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The explicit state matters, because Qt draws a check box on a list item only once the
        // item has a check state.
        item->setCheckState(Qt::Unchecked);
    }
    kinds->addWidget(laChemTypes, 0, 1);
    kinds->addWidget(lbChemTypes, 1, 1, 5, 1);
    batch->addWidget(gbBatchKinds);
    layout->addWidget(paBatchTracking);
    paLocationTracking = new QWidget(tsInventory);
    auto *location = new QVBoxLayout(paLocationTracking);
    cbLocationTracking = NewBox(paLocationTracking, location, QStringLiteral("cbLocationTracking"),
                                QStringLiteral("Track your inventory by Storage Location"));
    cbLocationTracking->setProperty(kAdminOnly, true);
    layout->addWidget(paLocationTracking);
    paTolerances = new QGroupBox(QStringLiteral("Default Tolerable Variances"), tsInventory);
    paTolerances->setObjectName(QStringLiteral("paTolerances"));
    // One mark on the group covers all its spin boxes, since Qt disables the children along with a
    // disabled parent.
    paTolerances->setProperty(kAdminOnly, true);
    auto *tolerances = new QGridLayout(paTolerances);
    tolerances->addWidget(new QLabel(QStringLiteral("$ Value"), paTolerances), 0, 1);
    tolerances->addWidget(new QLabel(QStringLiteral("%"), paTolerances), 0, 2);
    int line = 1;
    // Adds one value and one percent box to each category. ToleranceValues[i] and
    // TolerancePercents[i] belong to category i, an order that loading and saving depend on.
    for (const ProgramSettings::TDefaultTolerance &t : ProgramSettings::DefaultToleranceCategories()) {
        tolerances->addWidget(new QLabel(t.Caption, paTolerances), line, 0);
        for (QList<QSpinBox *> *column : {&ToleranceValues, &TolerancePercents}) {
            auto *edit = new QSpinBox(paTolerances);
            edit->setRange(0, 999999);
            edit->setObjectName(
                QStringLiteral("se%1%2")
                    .arg(column == &ToleranceValues ? QStringLiteral("Value") : QStringLiteral("Percent"))
                    .arg(line));
            tolerances->addWidget(edit, line, column == &ToleranceValues ? 1 : 2);
            *column << edit;
        }
        ++line;
    }
    // Stays hidden unless LoadSettings finds UseConsumableInterfacing on.
    paTolerances->hide();
    layout->addWidget(paTolerances);
    layout->addStretch();
    // Connected to clicked, as the handler clears the kinds when the master box is off;
    // LoadSettings fills the master and the kinds first and has ApplyAccessRule call the handler
    // at the end.
    connect(cbBatchTracking, &QCheckBox::clicked, this, [this] { BatchTrackingClicked(); });
}

// Gives the two ways to name a season, in the order of the stored SeasonYear: index 0 names it
// after the year it ends in, index 1 after the year it starts in. For start month 7 and year 2024
// both describe July 2024 to June 2025, the first as "2025" and the second as "2024".
QStringList TMoreGeneralSettingsForm::SeasonChoiceTexts(int StartMonth, int Year)
{
    const TFormatSettings &fs = SysUtils::FormatSettings();
    // Turns a month from 1 to 12 into a zero-based index: 7 gives 18 % 12 = 6 for the start. The
    // line below gives 17 % 12 = 5, the month before it. Adding 11 and 10 instead of subtracting
    // keeps the value from going negative for month 1.
    const QString start = fs.LongMonthNames[(StartMonth + 11) % 12];
    const QString end = fs.LongMonthNames[(StartMonth + 10) % 12];
    const QString format = QStringLiteral(" I refer to the period from %1 %2 to %3 %4 as the season : \"%5\"");
    return {format.arg(start).arg(Year).arg(end).arg(Year + 1).arg(Year + 1),
            format.arg(start).arg(Year).arg(end).arg(Year + 1).arg(Year)};
}

// Lists the languages the user can pick. English is always first and needs no file; each of the
// others appears only if its translation file is found. The number beside a name is the combo's
// item data, and LanguageChosen maps it back to a code, so the two tables must agree.
QList<QPair<QString, int>> TMoreGeneralSettingsForm::AvailableLanguages()
{
    // Translations are shipped as "vek_<code>.qm" in the program's translations folder.
    QList<QPair<QString, int>> languages{{QStringLiteral("English"), 9}};
    const QDir folder(QDir(Global::GetAppPath()).filePath(QStringLiteral("translations")));
    const struct {
        const char *Code, *Name;
        int Number;
    } known[] = {{"ES", "Español", 10}, {"PT", "Português", 22}, {"PTB", "Português (Brasil)", 1046}};
    // The code is lowered for the file name, so PTB looks for vek_ptb.qm.
    for (const auto &k : known)
        if (folder.exists(QStringLiteral("vek_%1.qm").arg(QString::fromLatin1(k.Code).toLower())))
            languages << qMakePair(QString::fromUtf8(k.Name), k.Number);
    return languages;
}

// Rebuilds the list of starting screens for the present state of the livestock and wool boxes,
// keeping the user's choice where it is still offered. The item data are the numbers stored as
// DefaultScreen, so entries may move within the list but must keep their number.
void TMoreGeneralSettingsForm::FillStartScreens()
{
    // On the first call the combo is empty and the stored setting is used. Later calls take what
    // is shown, so a choice not yet saved survives the rebuild. It has to be read before the clear
    // below.
    const int current = cbStartScreen->count() > 0 && cbStartScreen->currentIndex() >= 0
                            ? cbStartScreen->currentData().toInt()
                            : ConfigFiler::GetConfigInteger(5, QStringLiteral("DefaultScreen"), 0);
    cbStartScreen->clear();
    const bool livestock = cbLivestock->isChecked();
    QList<QPair<QString, int>> items{{QStringLiteral("None"), 0}, {QStringLiteral("Farm Map View"), 1}};
    if (livestock) {
        items << qMakePair(QStringLiteral("Livestock Diary"), 2);
        // Reads the box on the livestock page, so that page must have been loaded before the first
        // call.
        if (LivestockPage->cbWoolSystem->isChecked())
            items << qMakePair(QStringLiteral("Wool Records"), 3);
    }
    items << qMakePair(QStringLiteral("Paddock Activities Diary"), 4)
          << qMakePair(QStringLiteral("Paddock Season Summary"), 5);
    if (FIn.UseMultiClient)
        items << qMakePair(QStringLiteral("MultiClient : Select A Client"), 6);
    for (const auto &item : items)
        cbStartScreen->addItem(Global::ApplyTerminologyToText(item.first), item.second);
    // If the earlier choice is gone, findData gives -1 and the maximum selects entry 0, None. With
    // Wool Records chosen and livestock then switched off, for example, the list falls back to
    // None.
    cbStartScreen->setCurrentIndex(std::max(0, cbStartScreen->findData(current)));
}

// Fills every page from the flags and the settings store, then applies the access and visibility
// rules. The values go in first and the rules run last, because the rules read the boxes. Most
// boxes here are set from code, which sends toggled but not clicked, so handlers that write
// settings stay quiet.
void TMoreGeneralSettingsForm::LoadSettings(const TProgramFlags &F)
{
    // Kept because LivestockClicked may load the animals page again later and needs the same
    // flags.
    FFlags = F;
    Global::BeginBusyCursor();
    // The destructor ends the busy cursor however the method is left, including by an exception.
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    const bool cd = FIn.CropDiary();
    const bool vitOnly = FIn.VitOnly;
    // The inventory tab starts hidden; FeaturePagesFollow at the end shows it again if the
    // Inventory box is ticked.
    PageControl1->setTabVisible(FPageNumbers.indexOf(pgInventory), false);

    // Edition rules that disable controls whatever the user's rights.
    if (cd) {
        // Only sets the marks; the widgets change state when ApplyAccessRule passes them through
        // Enable. Each key must exist in the table, as the result of Feature is used untested.
        for (const char *key :
             {"ChemicalsBAndC", "ChemicalsTargetsRequiredForActuals", "ChemicalsGrowthStageRequiredForActuals",
              "EnforceChemicalQACheckingForActuals", "Irrigation", "WaterSources", "Staff", "Manual", "Sundries",
              "Watertests", "Inventory", "RetainPlans", "SoilLeafZone", "IndicatorPaddocks", "GPD"})
            Feature(QString::fromLatin1(key))->setProperty(kEditionOff, true);
        for (const char *key : {"HarvInv", "Straw", "PestsGrowthStages", "NutrientRemoval", "Fodder"})
            CropFeature(QString::fromLatin1(key))->setProperty(kEditionOff, true);
        // The explicit list type is needed because the buttons, combo and check boxes have
        // different pointer types and the compiler could not deduce a common one.
        for (QWidget *w :
             std::initializer_list<QWidget *>{btSelectAll2, btSelectNone2, btSelectAllCrops, btSelectNoneCrops,
                                              cbEmitterMode, cbSoilMoisture, cbRowSelection})
            w->setProperty(kEditionOff, true);
    }

    // Step 3: language, terminology and start screens.
    FLoading = true;
    const QList<QPair<QString, int>> languages = AvailableLanguages();
    cbLanguage->clear();
    for (const auto &l : languages)
        cbLanguage->addItem(l.first, l.second);
    // Remembered as the current code, so that choosing the same language again does nothing. An
    // empty setting counts as English.
    FLanguageCode = ConfigFiler::GetConfigString(2, QStringLiteral("Language"), QString());
    if (FLanguageCode.isEmpty())
        FLanguageCode = QStringLiteral("EN");
    cbLanguage->setCurrentIndex(0);
    // With English alone there is nothing to choose, so the picker is hidden.
    paLanguage->setVisible(languages.size() > 1);
    Global::RememberTermsAsPrevious();
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTerms();
    // Takes the term now in use and goes to the settings store only when that is empty, with a
    // built-in default behind it. The marker is removed first and then added once, so the result
    // ends in a single marker whatever the source held. The first showEvent takes it off before
    // the user sees the field.
    const auto term = [](const QString &Key, const QString &Current, const QString &Default) -> QString {
        const QString value = Current.isEmpty() ? ConfigFiler::GetConfigString(1, Key, Default) : Current;
        return WithoutMarker(value) + Global::TerminologyMarker;
    };
    edPaddockName->setText(term(QStringLiteral("PaddockName"), terms.Paddock, QStringLiteral("Paddock")));
    edFarmName->setText(term(QStringLiteral("FarmName"), terms.Farm, QStringLiteral("Farm")));
    edPaddockNamePlural->setText(
        term(QStringLiteral("PaddockNamePlural"), terms.PaddockPlural, QStringLiteral("Paddocks")));
    edFarmNamePlural->setText(term(QStringLiteral("FarmNamePlural"), terms.FarmPlural, QStringLiteral("Farms")));

    // Step 4: colour scheme.
    const QString scheme = ConfigFiler::GetConfigString(5, QStringLiteral("ColourScheme"), QString());
    // An unknown or empty name gives index -1, which the maximum turns into 0, the Default scheme.
    const int schemeIndex = std::max<int>(0, SchemeNames.indexOf(scheme));
    SchemeButtons[schemeIndex]->setChecked(true);
    // The toolbar and status bar boxes show what the main window had when the dialog was made, not
    // a stored setting, so they agree with what the user sees.
    cbToolbar->setChecked(FToolbarAtStart);
    cbStatusBar->setChecked(FStatusBarAtStart);
    cbFlat->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ColourSchemeFlat"), false));

    // Step 5: Settings (1).
    const bool cropOnly = FIn.CropOnly();
    // Crop-only programs show livestock as off and hide the box, even if the inputs have livestock
    // on.
    cbLivestock->setChecked(FIn.Livestock && !cropOnly);
    cbLivestock->setVisible(!FIn.UseEnterprise && !cropOnly);
    if (cropOnly)
        ClientFeatures::ClientFlags().Livestock = false;
    (Initialise::ShowCACode ? rbCAYes : rbCANo)->setChecked(true);
    Country::FillCountryCombo(cbCountry, 0);
    const TCountry *country = Country::CountryObject();
    // Without a country object, or with one not in the list, nothing is selected; SaveSettings
    // then stores -1.
    cbCountry->setCurrentIndex(country ? cbCountry->findData(country->CountryID) : -1);
    (F.ReportPaperSize.compare(QStringLiteral("USLetter"), Qt::CaseInsensitive) == 0 ? rbUSLetter : rbA4)
        ->setChecked(true);
    cbBackupOnExit->setChecked(F.BackupOnExit);
    paDataMerge->setVisible(FIn.UseDataMerging);
    cbLoginLogout->setChecked(F.LoginLogout);
    cbUseEmail->setChecked(F.UseEmail);
    (F.LoginLogoutType == 1 ? rbRemote : F.LoginLogoutType == 2 ? rbBoth : rbMaster)->setChecked(true);

    // Settings (2) boxes.
    for (const TFeatureRow &f : kFeatures) {
        // Follows the table, so a new row is loaded without further code as long as it names a
        // flag member.
        QCheckBox *box = Feature(QString::fromLatin1(f.Key));
        // The row without a flag is read from the store with a default of true, but it is ticked
        // only when UseKZQ is on.
        box->setChecked(f.Flag ? F.*f.Flag
                               : ConfigFiler::GetConfigBoolean(4, QString::fromLatin1(f.Key), true) && FIn.UseKZQ);
    }
    QCheckBox *pasture = Feature(QStringLiteral("Pasture"));
    // Runs after the loop above and overrides what it set: with VitOnly the Pasture box is
    // cleared, hidden and locked, and otherwise it also needs livestock to be on.
    if (vitOnly) {
        pasture->setChecked(false);
        pasture->setVisible(false);
        pasture->setProperty(kEditionOff, true);
    } else {
        pasture->setChecked(FIn.Livestock && F.Pasture);
    }
    Feature(QStringLiteral("EnforceChemicalQACheckingForActuals"))->setVisible(About::ClientAcceptance);
    Feature(QStringLiteral("ShowPdkRexCosts"))->setVisible(FIn.UseMultiClient);
    Feature(QStringLiteral("KZQ.Permission.Global.ConfigAdmin"))->setVisible(FIn.UseKZQ);
    // UseEmitter wins if both flags are set, and index 1 stands for neither. This must come after
    // the Irrigation box has been set, since its handler can move the combo back to 1.
    cbEmitterMode->setCurrentIndex(F.UseEmitter ? 0 : F.UseValves ? 2 : 1);
    edOverheadsName->setText(F.GeneralOverheadsDefaultName);
    // VitOnly shows comprehensive daily weather as selected, whatever the stored flags say.
    if (vitOnly) {
        cbWeather->setChecked(true);
        rbDailyWeather->setChecked(true);
    } else {
        cbWeather->setChecked(F.Weather);
        // Should both flags be set, the later line wins and the daily records are selected, as the
        // two buttons exclude each other.
        if (F.Rainfall)
            rbRainfallOnly->setChecked(true);
        if (F.DailyWeather)
            rbDailyWeather->setChecked(true);
    }

    // Step 6: the livestock pages, Cropping, Pasture, Individual Animals, Inventory.
    // Without livestock the window's livestock flags were never read: the page shows the stored settings.
    TProgramFlags livestock = F;
    if (!FIn.Livestock)
        ProgramOptions::ReadLivestockFlags(FIn, livestock);
    LivestockPage->LoadLivestockSettings(FIn, livestock, false);
    // IsWendmoor moves the two season values from location 3 to location 4. SaveSettings picks the
    // location by the same test, and the two must stay alike.
    const int month = ConfigFiler::GetConfigInteger(FIn.IsWendmoor ? 4 : 3, QStringLiteral("CropCycleMonth"), 1);
    int seasonYear = ConfigFiler::GetConfigInteger(FIn.IsWendmoor ? 4 : 3, QStringLiteral("SeasonYear"), -1);
    // Only 0 and 1 are valid choices. A missing setting comes back as -1 and, like a value of 2 or
    // more, becomes 1, the season named after its starting year.
    if (seasonYear < 0 || seasonYear > 1)
        seasonYear = 1;
    // Must be set before SeasonMonthChanged runs, which falls back on it when the year combo has
    // no selection.
    FRememberedSeasonYear = seasonYear;
    Global::FillObjectWithMonthNames(cbSeasonMonth, true);
    cbSeasonMonth->setCurrentIndex(std::max(0, cbSeasonMonth->findData(month)));
    // Covers a month list whose items carry no matching data: the month is then used by position,
    // so 7 selects index 6. The clamp keeps a stored value outside 1 to 12 within the list.
    if (cbSeasonMonth->findData(month) < 0)
        cbSeasonMonth->setCurrentIndex(std::clamp(month - 1, 0, 11));
    // Called directly because the combo sends no signal if the index was already right, and the
    // season texts would then be missing.
    SeasonMonthChanged();
    // Puts back the stored choice, which the handler may have replaced while the month combo was
    // being filled. For months 1 to 5 the year combo is left without a selection.
    if (month >= 6)
        cbSeasonYear->setCurrentIndex(seasonYear);
    PasturePage->LoadPastureSettings(FIn.Livestock, FIn.IsAdmin);
    // The last argument is true only if livestock is on and the user may write IARAdmin;
    // LivestockClicked uses the same condition when it loads the page again.
    if (FIn.UseIAR)
        AnimalsPage->LoadAnimalSettings(FIn, F, FIn.Livestock && FIn.CanWrite(QStringLiteral("IARAdmin")));

    // These two lines do not run CropProductionClicked, so the features stored one by one are
    // kept.
    cbCrops->setChecked(F.Crops);
    cbPerennial->setChecked(F.Perennial);
    if (FIn.UseHorticulture)
        cbPerennial->setText(QStringLiteral("%1 Production").arg(QStringLiteral("Tree/Vine Crop")));
    // VitOnly fixes the production kind: annual crops are cleared, hidden and locked, and
    // perennial is ticked and locked.
    if (vitOnly) {
        cbCrops->setChecked(false);
        cbCrops->setVisible(false);
        cbCrops->setProperty(kEditionOff, true);
        cbPerennial->setChecked(true);
        cbPerennial->setProperty(kEditionOff, true);
    }
    // The crop diary has no perennial production, so the box is cleared and locked here.
    if (cd) {
        cbPerennial->setChecked(false);
        cbPerennial->setProperty(kEditionOff, true);
    }
    for (const TCropRow &c : kCropFeatures)
        CropFeature(QString::fromLatin1(c.Key))->setChecked(F.*c.Flag);
    // Runs after the loop that ticked the boxes, so that these four end up cleared, whatever their
    // flags were.
    if (vitOnly)
        for (const char *key : {"Fodder", "Hay", "Straw", "WUE"}) {
            QCheckBox *box = CropFeature(QString::fromLatin1(key));
            box->setChecked(false);
            box->setProperty(kEditionOff, true);
            box->setVisible(false);
        }
    CropFeature(QStringLiteral("PdkZones"))->setVisible(About::ClientAcceptance || FIn.IsWendmoor);
    cbSoilMoisture->setChecked(F.SoilMoisture);
    // Crop diary programs show row selection as off, matching the edition mark set on the box
    // earlier.
    cbRowSelection->setChecked(F.RowSelection && !cd);
    cbRowSelection->setVisible(FIn.UseHorticulture);

    // Inventory Settings.
    if (TInventoryBatchNoTracking *t = BatchNoTracking::InventoryBatchNoTracking()) {
        // Ticks the master and the kinds independently. Kinds left ticked under a cleared master
        // are unticked when ApplyAccessRule calls BatchTrackingClicked.
        cbBatchTracking->setChecked(t->Mandatory);
        cbBatchFertilisers->setChecked(t->Fertilisers.IsMandatory());
        cbBatchSundries->setChecked(t->Sundries.IsMandatory());
        cbBatchCropSeeds->setChecked(t->CropSeeds.IsMandatory());
        cbBatchFeeds->setChecked(t->SupplementaryFeeds.IsMandatory());
        cbBatchVetTreatments->setChecked(t->VetTreatments.IsMandatory());
        // The member pointer in entry i of kChemTypes selects the rule for list row i.
        for (int i = 0; i < lbChemTypes->count(); ++i)
            lbChemTypes->item(i)->setCheckState((t->Chemicals.*kChemTypes[i].Rule).IsMandatory() ? Qt::Checked
                                                                                                 : Qt::Unchecked);
    }
    cbLocationTracking->setChecked(F.InvLocationTracking);
    // With consumable interfacing, both kinds of tracking are forced off and their panels hidden,
    // and an accepted dialog then stores them as off.
    if (FIn.UseConsumableInterfacing) {
        cbBatchTracking->setChecked(false);
        cbLocationTracking->setChecked(false);
        paBatchTracking->hide();
        paLocationTracking->hide();
        paTolerances->show();
        const QList<ProgramSettings::TDefaultTolerance> tolerances = ProgramSettings::LoadDefaultTolerances();
        // The spin boxes were made from the same category list, so index i means the same category
        // on both sides.
        for (int i = 0; i < tolerances.size(); ++i) {
            ToleranceValues[i]->setValue(tolerances[i].Value);
            TolerancePercents[i]->setValue(tolerances[i].Percent);
        }
    }
    // Has to follow the loading of the livestock page and the livestock box, as the list depends
    // on both.
    FillStartScreens();
    FLoading = false;

    // Runs once all values are in place, since the rules decide from which boxes are ticked.
    ApplyAccessRule();
    // Follows the setVisible calls above, because hidden panels take no number.
    NumberPanels();
    FeaturePagesFollow();
    cbBatchFeeds->setVisible(cbLivestock->isChecked());
    cbBatchVetTreatments->setVisible(cbLivestock->isChecked());
}

// Works out the enabled state of all controls from the user's rights, the edition marks and the
// boxes now ticked. The first pass sets every marked widget as if its feature were on, and the
// rules after it narrow that down. Changing the order would let the general pass enable controls
// that a rule had just disabled.
void TMoreGeneralSettingsForm::ApplyAccessRule()
{
    const bool admin = FIn.IsAdmin;
    // Only marked widgets are visited; the others keep the state the designers of each page rule
    // give them.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->property(kAdminOnly).toBool() || w->property(kEditionOff).toBool())
            Enable(w, true, admin);
    LivestockPage->ApplyAccessRule(admin);
    // Wendmoor keeps its season for administrators.
    if (FIn.IsWendmoor) {
        // This combo has no admin mark, so the right is passed as State, and the last argument is
        // simply true.
        Enable(cbSeasonMonth, admin, true);
        // Asks for the present state as well, so a year combo that SeasonMonthChanged disabled for
        // months 1 to 5 is not enabled again for an administrator.
        Enable(cbSeasonYear, admin && cbSeasonYear->isEnabled(), true);
    }
    // The handlers are called by name, as no signal comes when a box kept the value it already
    // had.
    ChemicalsClicked();
    IrrigationClicked();
    OverheadsClicked();
    DataMergingClicked();
    {
        const bool production = cbCrops->isChecked() || cbPerennial->isChecked();
        // Enables PestsGrowthStages and PdkZones along with the rest, which is why their stricter
        // rules follow this loop.
        for (QCheckBox *box : CropFeatureBoxes)
            Enable(box, production, admin);
        Enable(btSelectAllCrops, production, admin);
        Enable(btSelectNoneCrops, production, admin);
        Enable(CropFeature(QStringLiteral("PestsGrowthStages")),
               production && CropFeature(QStringLiteral("Pests"))->isChecked(), admin);
        Enable(CropFeature(QStringLiteral("PdkZones")),
               production && CropFeature(QStringLiteral("Pests"))->isChecked() && !FIn.IsWendmoor, admin);
    }
    rbDailyWeather->setEnabled(cbWeather->isChecked());
    rbRainfallOnly->setEnabled(cbWeather->isChecked());
    // For the crop diary Pasture starts unticked at each load, and it can be ticked only while
    // livestock is on.
    if (FIn.CropDiary()) {
        QCheckBox *pasture = Feature(QStringLiteral("Pasture"));
        pasture->setChecked(false);
        Enable(pasture, cbLivestock->isChecked(), admin);
    }
    BatchTrackingClicked();
}

// Numbers the visible panels without gaps, so with the data merging panel hidden the others read
// 1. to 4. instead of leaving a number out.
void TMoreGeneralSettingsForm::NumberPanels()
{
    int number = 0;
    const QList<QPair<QWidget *, QLabel *>> panels{
        {paCACodes, laCACodes},         {paCountryFeatures, laCountryFeatures},
        {paPaddockCode, laPaddockCode}, {paBackup, laBackup},
        {paDataMerge, laDataMerge},     {paPaddockNumbers, laPaddockNumbers}};
    // Tests isHidden and not isVisible: before the dialog is shown no panel is visible yet, while
    // isHidden is true only for those hidden explicitly.
    for (const auto &p : panels)
        if (p.first && p.second && !p.first->isHidden())
            p.second->setText(QString::number(++number) + QLatin1Char('.'));
}

// Opens the dialog on one page or on all. A known page number leaves only that tab and User
// Settings; 0 or an unknown number keeps the tabs as the features set them and selects the first.
// Call it after LoadSettings, which changes the visibility of tabs itself.
void TMoreGeneralSettingsForm::SelectPage(int Page)
{
    const int count = PageControl1->count();
    // Remembered as a property because later clicks run FeaturePagesFollow, which would otherwise
    // bring the hidden tabs back.
    setProperty("vekSinglePage", Page > 0 && FPageNumbers.contains(Page));
    if (Page > 0 && FPageNumbers.contains(Page)) {
        for (int i = 0; i < count; ++i)
            PageControl1->setTabVisible(i, FPageNumbers[i] == Page || FPageNumbers[i] == pgUserSettings);
        PageControl1->setCurrentIndex(FPageNumbers.indexOf(Page));
    } else {
        PageControl1->setCurrentIndex(0);
    }
}

// Shows the tabs whose feature is ticked now. It goes by the boxes and not by stored settings, so
// a tab comes and goes as the user clicks.
void TMoreGeneralSettingsForm::FeaturePagesFollow()
{
    // A single page asked for keeps its tabs.
    if (property("vekSinglePage").toBool())
        return;
    const bool livestock = cbLivestock->isChecked();
    PageControl1->setTabVisible(FPageNumbers.indexOf(pgLivestock), livestock);
    // Needs three things at once: livestock ticked, UseIAR, and the user's right to write
    // IARAdmin.
    PageControl1->setTabVisible(FPageNumbers.indexOf(pgIndividualAnimals),
                                livestock && FIn.UseIAR && FIn.CanWrite(QStringLiteral("IARAdmin")));
    PageControl1->setTabVisible(FPageNumbers.indexOf(pgPasture),
                                livestock && Feature(QStringLiteral("Pasture"))->isChecked());
    PageControl1->setTabVisible(FPageNumbers.indexOf(pgInventory), Feature(QStringLiteral("Inventory"))->isChecked());
}

// Applies the chosen country to the running program right away; the setting itself is stored by
// SaveSettings.
void TMoreGeneralSettingsForm::CountryChosen()
{
    TCountry *country = Country::CountryObject();
    // Creates the country object at the first choice if the program has none yet, and gives up
    // quietly if that yields nothing.
    if (!country)
        country = Country::CreateCountryObject();
    if (!country)
        return;
    // No selection is passed on as an empty name with ID -1, the same number SaveSettings stores
    // for that case.
    if (cbCountry->currentIndex() < 0) {
        country->SetName(QString());
        country->SetID(-1);
    } else {
        country->SetName(cbCountry->currentText());
        country->SetID(cbCountry->currentData().toInt());
    }
}

// Switches livestock for the running program as soon as the box is clicked, before OK. It prepares
// the standard weights once, updates the shared flags, drops starting screens that need livestock
// and brings the tabs into line. LoadSettings does not trigger it, since the box is connected
// through clicked.
void TMoreGeneralSettingsForm::LivestockClicked()
{
    const bool on = cbLivestock->isChecked();
    const bool iar = FIn.UseIAR;
    // The setting acts as a once-only mark: when it reads true, the weights are not looked at
    // again, so a user who deletes one does not get it back.
    if (iar && !ConfigFiler::GetConfigBoolean(6, QStringLiteral("SA_SetUpWeight"), false)) {
        const struct {
            const char *Name, *Short, *Comment;
        } weights[] = {{"Birth Weight", "BW", "Weight of animal at birth"},
                       {"Terminal Weight", "TW", "Weight of animal when sold"}};
        for (const auto &w : weights) {
            const QString name = QString::fromLatin1(w.Name);
            // Each weight is looked up by name before it is inserted, so a list that already holds
            // one of the two gets only the other.
            if (dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM SA_WeightList WHERE WeightName = %1")
                                             .arg(dbUtil::StrToSQL(name)),
                                         0) > 0)
                continue;
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO SA_WeightList (WeightID, WeightName, WeightShortName, "
                                           "Comment, IsCurrent) VALUES (%1, %2, %3, %4, True)")
                                .arg(Formulae::GetNextPrimaryID())
                                .arg(dbUtil::StrToSQL(name), dbUtil::StrToSQL(QString::fromLatin1(w.Short)),
                                     dbUtil::StrToSQL(QString::fromLatin1(w.Comment))));
        }
        // Set after both inserts; if one of them throws, the mark is not written and the next
        // click tries again.
        ConfigFiler::SetConfigBoolean(FIn.EnterpriseMode() ? 4 : 6, QStringLiteral("SA_SetUpWeight"), true);
        AnimalsPage->LoadAnimalSettings(FIn, FFlags, on && FIn.CanWrite(QStringLiteral("IARAdmin")));
    }
    // The state is held in three places, and all must change together: the client flags, the
    // program's last inputs and this dialog's own copy, which later rules in the form read.
    ClientFeatures::ClientFlags().Livestock = on;
    ProgramOptions::LastInputs().Livestock = on;
    FIn.Livestock = on;
    if (!on) {
        const int screen = ConfigFiler::GetConfigInteger(5, QStringLiteral("DefaultScreen"), 0);
        // Screens 2 and 3 are the Livestock Diary and Wool Records, which FillStartScreens offers
        // only with livestock on. The stored value is reset here, and the combo below, so that
        // neither keeps pointing to a screen that is gone.
        if (screen == 2 || screen == 3)
            ConfigFiler::SetConfigInteger(5, QStringLiteral("DefaultScreen"), 0);
        const int shown = cbStartScreen->currentData().toInt();
        if (shown == 2 || shown == 3)
            cbStartScreen->setCurrentIndex(0);
    }
    FillStartScreens();
    // Cleared whichever way livestock was switched, so pasture monitoring has to be chosen anew
    // after livestock is turned on.
    Feature(QStringLiteral("Pasture"))->setChecked(false);
    cbBatchFeeds->setVisible(on);
    cbBatchVetTreatments->setVisible(on);
    // Called although Pasture is connected to it, because an already clear Pasture box sends no
    // signal.
    FeaturePagesFollow();
}

// Ticks all crop features if at least one kind of production is on and clears them all if none is.
// With both kinds on, unticking one leaves production true, so every feature is ticked again,
// including those the user had cleared.
void TMoreGeneralSettingsForm::CropProductionClicked()
{
    const bool production = cbCrops->isChecked() || cbPerennial->isChecked();
    for (QCheckBox *box : CropFeatureBoxes) {
        box->setChecked(production);
        Enable(box, production, FIn.IsAdmin);
    }
    Enable(btSelectAllCrops, production, FIn.IsAdmin);
    Enable(btSelectNoneCrops, production, FIn.IsAdmin);
}

// Rebuilds the two season texts for the chosen month and decides whether the year can be chosen at
// all. The earlier selection is carried over the rebuild, either in the combo or in
// FRememberedSeasonYear.
void TMoreGeneralSettingsForm::SeasonMonthChanged()
{
    // Prefers the month held as item data and otherwise counts from the position, where index 0 is
    // month 1.
    const int month = cbSeasonMonth->currentData().isValid() ? cbSeasonMonth->currentData().toInt()
                                                             : cbSeasonMonth->currentIndex() + 1;
    // Read before clear, which would lose it.
    const int selected = cbSeasonYear->currentIndex();
    cbSeasonYear->clear();
    // The clamp keeps the month names in range when nothing is selected and the month works out as
    // 0.
    QStringList texts = SeasonChoiceTexts(std::clamp(month, 1, 12), SysUtils::TodayDate().year());
    if (FIn.VitOnly)
        for (QString &t : texts)
            t = Global::ApplyTerminologyToText(t);
    cbSeasonYear->addItems(texts);
    // A season starting in months 1 to 5 offers no choice of year. The last choice is remembered
    // first: changing from July with index 1 to March empties and disables the combo, and going on
    // to August brings index 1 back.
    if (month >= 1 && month <= 5) {
        if (selected >= 0)
            FRememberedSeasonYear = selected;
        cbSeasonYear->setCurrentIndex(-1);
        cbSeasonYear->setEnabled(false);
        laSeasonYear->setEnabled(false);
    } else {
        // An explicit index is needed because Qt selects the first entry by itself when items are
        // added to an empty combo.
        cbSeasonYear->setCurrentIndex(selected >= 0 ? selected : FRememberedSeasonYear);
        laSeasonYear->setEnabled(true);
        // Under IsWendmoor only an administrator may change the year, the same rule as
        // ApplyAccessRule applies.
        cbSeasonYear->setEnabled(!FIn.IsWendmoor || FIn.IsAdmin);
    }
}

// The four sub-options can be changed only while Chemicals is ticked. Their ticks are left alone,
// so they come back as they were when Chemicals is ticked again.
void TMoreGeneralSettingsForm::ChemicalsClicked()
{
    const bool on = Feature(QStringLiteral("Chemicals"))->isChecked() && !FIn.CropDiary();
    for (const char *key : {"ChemicalsBAndC", "ChemicalsTargetsRequiredForActuals",
                            "ChemicalsGrowthStageRequiredForActuals", "EnforceChemicalQACheckingForActuals"})
        Enable(Feature(QString::fromLatin1(key)), on, FIn.IsAdmin);
}

// The emitter mode can be chosen only with UseHorticulture on and irrigation ticked.
void TMoreGeneralSettingsForm::IrrigationClicked()
{
    const bool on = FIn.UseHorticulture && Feature(QStringLiteral("Irrigation"))->isChecked();
    Enable(cbEmitterMode, on, FIn.IsAdmin);
    // Asks the combo itself, as the marks may have kept it disabled even though the rule allowed
    // it. Index 1 is then selected, which SaveSettings stores as UseEmitter and UseValves both
    // false.
    if (!cbEmitterMode->isEnabled())
        cbEmitterMode->setCurrentIndex(1);
}

void TMoreGeneralSettingsForm::OverheadsClicked()
{
    QCheckBox *box = Feature(QStringLiteral("GeneralOverheads"));
    // The box must be enabled as well as ticked, so the name cannot be edited where the box itself
    // is locked.
    const bool on = box->isEnabled() && box->isChecked();
    Enable(edOverheadsName, on, FIn.IsAdmin);
    Enable(laOverheadsName, on, FIn.IsAdmin);
}

// The user type and the email option follow the data merging box. The radio buttons carry no admin
// mark of their own; they are closed to other users because the box has one and must be enabled
// here.
void TMoreGeneralSettingsForm::DataMergingClicked()
{
    const bool on = cbLoginLogout->isChecked() && cbLoginLogout->isEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{laUserType, rbMaster, rbRemote, rbBoth, cbUseEmail})
        Enable(w, on, FIn.IsAdmin);
}

// The master box governs the kinds. Switching it off unticks every kind and chemical type and does
// not just grey them out, so switching it on again starts from an empty selection.
void TMoreGeneralSettingsForm::BatchTrackingClicked()
{
    const bool on = cbBatchTracking->isChecked();
    if (!on) {
        for (QCheckBox *b : gbBatchKinds->findChildren<QCheckBox *>())
            b->setChecked(false);
        for (int i = 0; i < lbChemTypes->count(); ++i)
            lbChemTypes->item(i)->setCheckState(Qt::Unchecked);
    }
    // Plain setEnabled is enough here, as these boxes carry neither of the two marks.
    for (QCheckBox *b : gbBatchKinds->findChildren<QCheckBox *>())
        b->setEnabled(on);
    lbChemTypes->setEnabled(on);
    laChemTypes->setEnabled(on);
}

// Applies the chosen scheme to the whole program as a preview. SaveSettings later stores whatever
// scheme ovGlobal then holds.
void TMoreGeneralSettingsForm::SchemeChosen(int Index)
{
    if (FLoading || !ovGlobal || Index < 0 || Index >= SchemeNames.size())
        return;
    ovGlobal->SetScheme(SchemeNames[Index]);
    Restyle();
}

void TMoreGeneralSettingsForm::FlatClicked()
{
    if (FLoading || !ovGlobal)
        return;
    ovGlobal->SetFlatStyle(cbFlat->isChecked());
    Restyle();
}

// Applies the scheme and flat style to the program with the pages hidden, so the many controls on
// them are not redrawn one after another.
void TMoreGeneralSettingsForm::Restyle()
{
    // Set before the work starts, so that a restyle that fails half-way is also undone when the
    // dialog is cancelled.
    FStyleChanged = true;
    const bool visible = isVisible();
    // Painting is stopped only if the dialog is on screen, and is switched on again under the same
    // condition.
    if (visible)
        setUpdatesEnabled(false);
    PageControl1->hide();
    try {
        ovGlobal->ApplySchemeGlobally();
    } catch (...) {
        // The pages and painting must be restored before the exception goes on, or the dialog
        // would stay blank.
        PageControl1->show();
        if (visible)
            setUpdatesEnabled(true);
        throw;
    }
    PageControl1->show();
    if (visible)
        setUpdatesEnabled(true);
}

// Stores the language as soon as it is chosen, not at OK, and tells the user to restart, in the
// language just chosen. Choosing the current language again does nothing.
void TMoreGeneralSettingsForm::LanguageChosen()
{
    if (FLoading)
        return;
    // The counterpart of the numbers in AvailableLanguages; a number missing here is treated as
    // English.
    static const QHash<int, QString> codes{{9, QStringLiteral("EN")},
                                           {10, QStringLiteral("ES")},
                                           {22, QStringLiteral("PT")},
                                           {1046, QStringLiteral("PTB")}};
    const QString code = codes.value(cbLanguage->currentData().toInt(), QStringLiteral("EN"));
    if (code == FLanguageCode)
        return;
    // The translation loaded at the next start follows this per-user setting.
    ConfigFiler::SetConfigString(2, QStringLiteral("Language"), code);
    FLanguageCode = code;
    Units::RefreshUnitsList();
    QString caption = QStringLiteral("Language Changed"), text = QStringLiteral("Please now restart the software");
    if (code == QStringLiteral("ES")) {
        caption = QStringLiteral("Idioma Cambiado");
        text = QStringLiteral("Por favor, ahora reiniciar el software");
    } else if (code == QStringLiteral("PT") || code == QStringLiteral("PTB")) {
        caption = QStringLiteral("Idioma alterado");
        text = QStringLiteral("Por favor, agora reiniciar o software");
    }
    VekMessage::ShowMessageBox(caption, caption, text, VekMessage::mkNote, VekMessage::taCenter);
}

// Strips the terminology marker from the four fields, on the first show only. Later shows leave
// the fields alone, so that they keep what the user has typed.
void TMoreGeneralSettingsForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (FShown)
        return;
    FShown = true;
    for (QLineEdit *e : {edPaddockName, edFarmName, edPaddockNamePlural, edFarmNamePlural})
        e->setText(WithoutMarker(e->text()));
}

// Checks the fields that must not be empty and returns whether the dialog may go on. All checks
// run even after one has failed, so the user sees each problem in one go.
bool TMoreGeneralSettingsForm::CheckSettings()
{
    bool ok = true;
    // Shows the message each time but moves the focus only for the first problem, while ok is
    // still true.
    const auto note = [&](QWidget *Field, const QString &Heading, const QString &Text, int Kind) {
        VekMessage::ShowMessageBox(kCaption, Heading, Text, Kind, VekMessage::taCenter);
        if (ok)
            Field->setFocus();
        ok = false;
    };
    const struct {
        QLineEdit *Edit;
        const char *Name;
    } terms[] = {{edPaddockName, "Production Unit"},
                 {edFarmName, "Production Centre"},
                 {edPaddockNamePlural, "Production Unit Plural"},
                 {edFarmNamePlural, "Production Centre Plural"}};
    // The marker and surrounding blanks do not count as content, so a field holding only spaces is
    // reported as empty.
    for (const auto &t : terms)
        if (WithoutMarker(t.Edit->text()).trimmed().isEmpty())
            note(t.Edit, QStringLiteral("Please Note"),
                 QStringLiteral("Please specify the %1 before proceeding.").arg(QString::fromLatin1(t.Name)),
                 VekMessage::mkNote);
    // The two livestock names are required only while livestock is ticked, because SaveSettings
    // does not save those pages otherwise.
    if (FIn.UseIAR && cbLivestock->isChecked() && AnimalsPage->UnidentifiedName().isEmpty())
        note(AnimalsPage->edUnIDName, QStringLiteral("Error"),
             QStringLiteral("You must provide a identification name for unidentified animals"), VekMessage::mkError);
    if (cbLivestock->isChecked() && LivestockPage->UnitName().isEmpty())
        note(LivestockPage->edDSEName, QStringLiteral("Please Note"),
             QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Livestock Unit Name")),
             VekMessage::mkError);
    // Brings the emitter pump record into line with the chosen mode. A failure here is shown to
    // the user but does not affect the result, so it cannot block the dialog.
    try {
        ProgramSettings::AddRemoveDefaultEmitterConfigRecord(cbEmitterMode->currentIndex() == 0, Units::UseMetricUnits);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AddRemoveDefaultEmitterConfigRecord"));
    }
    return ok;
}

// Runs the checks and, if the caller asked for it, gets the user's consent to close the open
// window. Any refusal returns with the dialog still open and nothing saved. The saving itself is
// left to ShowProgramSettings.
void TMoreGeneralSettingsForm::OkClicked()
{
    if (!CheckSettings())
        return;
    // Null if ClosesWindows is off, if there is no main form or if no panel is open; the whole
    // question is then skipped.
    if (QWidget *open = ClosesWindows && Global::MainForm() ? Global::MainPanel() : nullptr) {
        const QString name = open->windowTitle().isEmpty() ? QStringLiteral("the open window") : open->windowTitle();
        if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Close Windows"),
                                       QStringLiteral("The new settings are applied by closing %1.\n\nDo you wish "
                                                      "to close it now?")
                                           .arg(name),
                                       VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return;
        // The window is asked only after the user agreed, and it may still refuse.
        if (!CloseGuard::MayClose(open))
            return;
    }
    accept();
}

// Qt sends accept, reject and the close button of the window through here, so this one place
// covers every way of leaving without OK.
void TMoreGeneralSettingsForm::done(int Result)
{
    if (Result != QDialog::Accepted) {
        try {
            RestoreScreenSettings();
        } catch (...) {
            // Restoring the screen is best effort: the dialog must close.
        }
    }
    QDialog::done(Result);
}

// Takes back the live previews. Scheme and flat style are reapplied only if Restyle ran, as that
// touches the whole program; the visibility of the two bars is always set back.
void TMoreGeneralSettingsForm::RestoreScreenSettings()
{
    if (FStyleChanged && ovGlobal) {
        // Both values are set before the one call that applies them, so the program is restyled
        // once.
        ovGlobal->SetFlatStyle(FFlatAtStart);
        ovGlobal->SetScheme(FSchemeAtStart);
        ovGlobal->ApplySchemeGlobally();
        FStyleChanged = false;
    }
    if (TScafoldForm *form = ScafoldFormInstance()) {
        if (form->ToolbarPanel())
            form->ToolbarPanel()->setVisible(FToolbarAtStart);
        if (form->StatusBar1())
            form->StatusBar1()->setVisible(FStatusBarAtStart);
    }
}

// Writes the pages to the settings store, in numbered steps, and brings the program's live objects
// up to date. It reads the widgets directly and checks nothing, so it relies on CheckSettings
// having passed.
void TMoreGeneralSettingsForm::SaveSettings()
{
    using namespace ConfigFiler;
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    const bool cd = FIn.CropDiary();
    // A reference to the program's own flags, so the members assigned below take effect at once.
    // The other settings only reach the store here.
    TProgramFlags &F = ProgramOptions::Flags();

    // 1.
    SetConfigInteger(5, QStringLiteral("DefaultScreen"),
                     cbStartScreen->currentIndex() < 0 ? 0 : cbStartScreen->currentData().toInt());
    // A missing selection is stored as -1.
    SetConfigInteger(4, QStringLiteral("Country"),
                     cbCountry->currentIndex() < 0 ? -1 : cbCountry->currentData().toInt());
    SetConfigString(4, QStringLiteral("ReportPaperSize"),
                    rbUSLetter->isChecked() ? QStringLiteral("USLetter") : QStringLiteral("A4"));

    // 2.
    SetConfigBoolean(4, QStringLiteral("Livestock"), cbLivestock->isChecked());
    // With livestock off its pages are not saved, so the stored livestock settings are still there
    // when it is switched on again.
    if (cbLivestock->isChecked()) {
        LivestockPage->SaveLivestockSettings();
        if (FIn.UseIAR)
            AnimalsPage->SaveAnimalSettings(F);
    }

    // 3.
    const bool location = cbLocationTracking->isChecked() && !cd;
    F.InvLocationTracking = location;
    SetConfigBoolean(4, QStringLiteral("InvLocationTracking"), location);
    if (TInventoryBatchNoTracking *t = BatchNoTracking::InventoryBatchNoTracking()) {
        // Each kind is stored together with the master, so no kind stays mandatory once batch
        // tracking is off. The crop diary turns the master off whatever the box shows.
        const bool master = cbBatchTracking->isChecked() && !cd;
        t->Mandatory = master;
        t->Fertilisers.Mandatory = master && cbBatchFertilisers->isChecked();
        t->Sundries.Mandatory = master && cbBatchSundries->isChecked();
        t->CropSeeds.Mandatory = master && cbBatchCropSeeds->isChecked();
        t->SupplementaryFeeds.Mandatory = master && cbBatchFeeds->isChecked();
        t->VetTreatments.Mandatory = master && cbBatchVetTreatments->isChecked();
        for (int i = 0; i < lbChemTypes->count(); ++i)
            (t->Chemicals.*kChemTypes[i].Rule).Mandatory = master && lbChemTypes->item(i)->checkState() == Qt::Checked;
        t->SaveSettings();
    }
    if (FIn.UseConsumableInterfacing) {
        // Starts from the category list, so captions and types come from there and only the
        // numbers from the spin boxes, matched by index.
        QList<ProgramSettings::TDefaultTolerance> tolerances = ProgramSettings::DefaultToleranceCategories();
        for (int i = 0; i < tolerances.size(); ++i) {
            tolerances[i].Value = ToleranceValues[i]->value();
            tolerances[i].Percent = TolerancePercents[i]->value();
        }
        ProgramSettings::SaveDefaultTolerances(tolerances);
    }

    // 4.
    {
        // Works on a copy, and the program's terms are replaced in one go after the loop, and only
        // if something changed.
        Global::TFarmPaddockTerms terms = Global::FarmPaddockTerms();
        bool changed = false;
        const struct {
            QLineEdit *Edit;
            QString Global::TFarmPaddockTerms::*Term;
            const char *Key;
        } fields[] = {{edPaddockName, &Global::TFarmPaddockTerms::Paddock, "PaddockName"},
                      {edFarmName, &Global::TFarmPaddockTerms::Farm, "FarmName"},
                      {edPaddockNamePlural, &Global::TFarmPaddockTerms::PaddockPlural, "PaddockNamePlural"},
                      {edFarmNamePlural, &Global::TFarmPaddockTerms::FarmPlural, "FarmNamePlural"}};
        for (const auto &f : fields) {
            const QString value = WithoutMarker(f.Edit->text()).trimmed();
            // The comparison ignores case, so changing Paddock to paddock counts as no change and
            // is not stored.
            if (value.compare(terms.*f.Term, Qt::CaseInsensitive) == 0)
                continue;
            terms.*f.Term = value;
            SetConfigString(1, QString::fromLatin1(f.Key), value);
            changed = true;
        }
        if (changed) {
            Global::SetFarmPaddockTerms(terms);
            ReportFavourites::UpdateReportFavouritesSettings();
        }
    }

    // 5.
    Initialise::ShowCACode = rbCAYes->isChecked();
    SetConfigBoolean(4, QStringLiteral("ShowCACode"), rbCAYes->isChecked());
    SetConfigBoolean(5, QStringLiteral("BackupOnExit"), cbBackupOnExit->isChecked());
    const int seasonLocation = FIn.IsWendmoor ? 4 : 3;
    const int month = cbSeasonMonth->currentData().isValid() ? cbSeasonMonth->currentData().toInt()
                                                             : cbSeasonMonth->currentIndex() + 1;
    SetConfigInteger(seasonLocation, QStringLiteral("CropCycleMonth"), month);
    // The year combo has no selection for months 1 to 5, and its -1 is then stored as 0.
    SetConfigInteger(seasonLocation, QStringLiteral("SeasonYear"), std::max(0, cbSeasonYear->currentIndex()));

    // 6.
    SetConfigBoolean(4, QStringLiteral("LoginLogout"), cbLoginLogout->isChecked());
    // Without a selected type the stored one is left as it was.
    if (rbMaster->isChecked() || rbRemote->isChecked() || rbBoth->isChecked())
        SetConfigInteger(4, QStringLiteral("LoginLogoutType"), rbRemote->isChecked() ? 1 : rbBoth->isChecked() ? 2 : 0);
    SetConfigBoolean(4, QStringLiteral("UseEmail"), cbUseEmail->isChecked());

    // 7.
    for (const TFeatureRow &f : kFeatures)
        if (f.Step7)
            SetConfigBoolean(f.Location, QString::fromLatin1(f.Key), Feature(QString::fromLatin1(f.Key))->isChecked());
    const bool weather = cbWeather->isChecked();
    F.Weather = weather;
    SetConfigBoolean(3, QStringLiteral("Weather"), weather);
    // Both kinds are stored together with the main box, so with weather off all three are false
    // although a radio button may still be selected.
    SetConfigBoolean(3, QStringLiteral("Rainfall"), weather && rbRainfallOnly->isChecked());
    SetConfigBoolean(3, QStringLiteral("DailyWeather"), weather && rbDailyWeather->isChecked());
    SetConfigBoolean(3, QStringLiteral("Irrigation"), Feature(QStringLiteral("Irrigation"))->isChecked());
    // Index 1 leaves both of these false, which LoadSettings turns back into index 1.
    SetConfigBoolean(3, QStringLiteral("UseEmitter"), cbEmitterMode->currentIndex() == 0);
    SetConfigBoolean(3, QStringLiteral("UseValves"), cbEmitterMode->currentIndex() == 2);

    // 8.
    {
        const bool overheads = Feature(QStringLiteral("GeneralOverheads"))->isChecked();
        F.GeneralOverheads = overheads;
        SetConfigBoolean(4, QStringLiteral("GeneralOverheads"), overheads);
        // An empty name falls back to General Overheads, so the account always has one. The live
        // flags, AreaInfo, the setting and the Farms row then all get the same text.
        QString name = edOverheadsName->text().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("General Overheads");
        F.GeneralOverheadsDefaultName = name;
        AreaInfo::GeneralOverheadsName = name;
        SetConfigString(4, QStringLiteral("GeneralOverheadsDefaultName"), name);
        // The row with FarmID -20 holds the overheads account. A standard exception in this update
        // is dropped, so that the remaining settings are still saved.
        try {
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :Name WHERE FarmID = -20"),
                                 {{QStringLiteral("Name"), name}});
        } catch (const std::exception &) {
        }
        // With overheads switched off, the account's entry in the farm filter is removed as well.
        if (!overheads)
            dbUtil::ExecSQLNoError(QStringLiteral("DELETE FROM FarmFilter WHERE ExcludedFarmID = -20"));
    }

    // 9.
    const bool production = cbCrops->isChecked() || cbPerennial->isChecked();
    QCheckBox *configAdmin = Feature(QStringLiteral("KZQ.Permission.Global.ConfigAdmin"));
    SetConfigBoolean(4, QStringLiteral("KZQ.Permission.Global.ConfigAdmin"), FIn.UseKZQ && configAdmin->isChecked());
    SetConfigBoolean(4, QStringLiteral("ReportLogo"), Feature(QStringLiteral("ReportLogo"))->isChecked());
    SetConfigBoolean(4, QStringLiteral("ShowPdkRexCosts"), Feature(QStringLiteral("ShowPdkRexCosts"))->isChecked());
    SetConfigBoolean(4, QStringLiteral("Crops"), cbCrops->isChecked());
    // Row selection is stored as on only together with perennial production, whatever its own box
    // shows.
    SetConfigBoolean(4, QStringLiteral("RowSelection"), cbRowSelection->isChecked() && cbPerennial->isChecked());
    // A ticked feature is stored as off when neither kind of production is on, so the store never
    // claims a crop feature without crops.
    for (const TCropRow &c : kCropFeatures)
        SetConfigBoolean(3, QString::fromLatin1(c.Key),
                         CropFeature(QString::fromLatin1(c.Key))->isChecked() && production);
    SetConfigBoolean(3, QStringLiteral("Perennial"), cbPerennial->isChecked());
    SetConfigBoolean(3, QStringLiteral("SoilMoisture"), cbSoilMoisture->isChecked());

    // 10 and 12: the pasture keys, the nitrogen response and the monthly tables.
    PasturePage->SavePastureSettings();

    // 11.
    const auto cropBox = [&](const char *Key) {
        // Applies the same rule as the stored crop features, so the activity lists and the
        // settings agree.
        return CropFeature(QString::fromLatin1(Key))->isChecked() && production;
    };
    const auto box = [&](const char *Key) { return Feature(QString::fromLatin1(Key))->isChecked(); };
    // Pairs an activity number with whether its feature is on. Numbers 14 and 15 follow crop
    // production as a whole, and the others follow the one box named beside them.
    const QList<QPair<int, bool>> activities{{15, production},        {14, production},       {1, cropBox("Straw")},
                                             {18, cropBox("Cmon")},   {10, cropBox("Hay")},   {6, cropBox("Pests")},
                                             {17, cropBox("Weeds")},  {8, cropBox("Fodder")}, {12, box("Machinery")},
                                             {7, box("Fertilisers")}, {9, box("Manual")},     {11, box("Irrigation")},
                                             {3, box("Chemicals")},   {16, box("Sundries")}};
    // Sets every activity first and stores the disabled ones once at the end.
    for (const auto &a : activities)
        ListRefresh::SetActivityEnabled(a.first, a.second);
    ListRefresh::SaveDisabledActivities();

    // 13.
    SetConfigString(5, QStringLiteral("ColourScheme"), ovGlobal ? ovGlobal->GetScheme() : SchemeNames.value(0));
    SetConfigBoolean(5, QStringLiteral("ColourSchemeFlat"), cbFlat->isChecked());
    SetConfigBoolean(5, QStringLiteral("ScrStatusbar"), cbStatusBar->isChecked());

    // 14. Notification timings are always reset here; the screens that change them store them again.
    SetConfigBoolean(5, QStringLiteral("PemberloMobDescriptions"), false);
    SetConfigBoolean(5, QStringLiteral("LivestockNotifications"), false);
    SetConfigInteger(5, QStringLiteral("LivestockNotificationTiming"), 60000);
    SetConfigBoolean(5, QStringLiteral("RemindersNotifications"), false);
    SetConfigInteger(5, QStringLiteral("RemindersTiming"), 60000);
}

namespace ProgramSettings {

// Shows the dialog and returns true if the user accepted it and the settings were saved. Page 0
// offers all pages. ClosesWindows has to be set before exec, as OkClicked reads it.
bool ShowProgramSettings(int Page, bool ClosesWindows)
{
    TMoreGeneralSettingsForm form(ProgramOptions::CurrentInputs(), ScafoldFormInstance());
    form.ClosesWindows = ClosesWindows;
    // Must come before SelectPage: it hides the inventory tab and lets the features choose the
    // tabs, which would undo part of a single-page selection.
    form.LoadSettings(ProgramOptions::Flags());
    form.SelectPage(Page);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Runs after exec has returned but while the form still exists, since the values are read from
    // its widgets.
    form.SaveSettings();
    return true;
}

// Lists the categories with caption and types only; the value and percent keep their defaults
// until LoadDefaultTolerances or the spin boxes supply them. The order is that of Categories, on
// which every index into the list depends.
QList<TDefaultTolerance> DefaultToleranceCategories()
{
    QList<TDefaultTolerance> list;
    for (const TInvSOH_Tolerances::TCategory &c : TInvSOH_Tolerances::Categories())
        list << TDefaultTolerance{QString::fromLatin1(c.Caption), c.ConType, QString::fromLatin1(c.ChemType)};
    return list;
}

namespace {

// The program's tolerances object, or a local one where the start-up did not make it (a screen shown alone).
template <typename Work> void WithTolerances(Work &&Do)
{
    if (TInvSOH_Tolerances *global = BatchNoTracking::InvSOH_Tolerances()) {
        Do(*global);
        return;
    }
    // Exists only for this call, so the work passed in must copy out or save what it needs before
    // it returns.
    TInvSOH_Tolerances local;
    Do(local);
}

} // namespace

QList<TDefaultTolerance> LoadDefaultTolerances()
{
    QList<TDefaultTolerance> list = DefaultToleranceCategories();
    WithTolerances([&](TInvSOH_Tolerances &T) {
        // Read from the store first, so the values returned are the stored ones even if the object
        // was only just made.
        T.LoadTolerances();
        for (int i = 0; i < list.size(); ++i) {
            const TInvSOH_Tolerances::TCategory &c = TInvSOH_Tolerances::Categories()[size_t(i)];
            // The category holds member pointers, so the loop needs no branch for each category.
            // Entry i of the list was made from category i.
            list[i].Value = T.*c.Value;
            list[i].Percent = T.*c.Percent;
        }
    });
    return list;
}

// Copies the numbers into the tolerances object by index and saves them. The captions and types in
// the list are not looked at, so the caller must keep the order of DefaultToleranceCategories.
void SaveDefaultTolerances(const QList<TDefaultTolerance> &Tolerances)
{
    WithTolerances([&](TInvSOH_Tolerances &T) {
        // Stops at the shorter of the two lists, so a list of another length cannot run past
        // either end.
        for (int i = 0; i < Tolerances.size() && i < int(TInvSOH_Tolerances::Categories().size()); ++i) {
            const TInvSOH_Tolerances::TCategory &c = TInvSOH_Tolerances::Categories()[size_t(i)];
            T.*c.Value = Tolerances[i].Value;
            T.*c.Percent = Tolerances[i].Percent;
        }
        T.SaveTolerances();
    });
}

// Makes sure the Emitters pump exists when emitters are used, and removes it when they are not and
// no other record refers to it. It can be called again with the same arguments: a second call
// finds nothing left to do.
void AddRemoveDefaultEmitterConfigRecord(bool UseEmitters, bool Metric)
{
    if (UseEmitters) {
        // An existing row is left as it is, including its unit, even if Metric now differs.
        if (dbUtil::GetSQLIntegerDef(
                QStringLiteral("SELECT Count(*) FROM PumpList WHERE Pump = %1").arg(dbUtil::StrToSQL(kEmitters)), 0) >
            0)
            return;
        const int unit = Metric ? 6 : 24;
        // The marker %3 appears twice and one argument fills both, so UnitID and ReportUnitID
        // start out the same.
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, UnitID, ReportUnitID, Ho, IsEmitterPump, "
                                       "URI) VALUES (%1,%2,%3,%3,%4, True, %5)")
                            .arg(Formulae::GetNextPrimaryID())
                            .arg(dbUtil::StrToSQL(kEmitters))
                            .arg(unit)
                            .arg(dbUtil::StrToSQL(QStringLiteral("O")), dbUtil::StrToSQL(URI::GenerateURI())));
        return;
    }
    // Should several rows carry the name, the one with the highest ID is taken. No row gives 0,
    // and there is nothing to remove.
    const int pump = dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT Max(PumpID) FROM PumpList WHERE Pump = %1").arg(dbUtil::StrToSQL(kEmitters)), 0);
    if (pump <= 0)
        return;
    QStringList tables;
    {
        // FieldList names the tables with a foreign key to PumpList, so a table described there is
        // included in the search without a change here.
        auto query = dbUtil::OpenQueriesQuery(QStringLiteral("SELECT TableName FROM FieldList WHERE "
                                                             "(ForeignKeyTable = 'PumpList') AND (ForeignKeyField = "
                                                             "'PumpID') ORDER BY TableName"));
        // A table with two such fields is listed twice, so it is added only once, ignoring case;
        // otherwise its rows would be counted twice.
        for (query->First(); !query->Eof(); query->Next())
            if (!tables.contains(query->Field(0)->AsString(), Qt::CaseInsensitive))
                tables << query->Field(0)->AsString();
    }
    int uses = 0;
    if (!tables.isEmpty()) {
        QVariant result;
        // Adds up the number of rows with this PumpID over all the tables found. The condition
        // names the column PumpID in each of them.
        dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, QVariant(tables), dbUtil::taSum,
                                      QStringLiteral("Count(*)"), QStringLiteral("WHERE (PumpID = %1)").arg(pump), true,
                                      0, false, result);
        uses = result.toInt();
    }
    // Deletes the pump only when the count is 0, since other rows would be left pointing to a
    // missing record.
    if (uses == 0)
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM PumpList WHERE PumpID = %1").arg(pump));
}

// Lets other parts of the program open the dialog by name. The first argument is the page and the
// second whether windows are closed; missing ones count as 0 and false, because value gives an
// invalid QVariant past the end of the list.
void RegisterProgramSettingsCommands()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowProgramSettings"), [](const QVariantList &Args) {
        return QVariant(ShowProgramSettings(Args.isEmpty() ? 0 : Args.first().toInt(), Args.value(1).toBool()));
    });
}

} // namespace ProgramSettings
