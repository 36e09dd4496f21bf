/*
 * Builds two pages of the options window, one for livestock and one for individual animals, and
 * moves their values between the controls, the settings store and the program's flags in memory.
 * Each page is constructed, then loaded, then edited, and its save method writes the controls
 * back. Between load and save, signal handlers keep dependent controls consistent: the station and
 * transfer boxes on the first page, the three order lists on the second. Loading sets the same
 * controls, so the first page relies on those signals firing while the second holds them off with
 * FLoading.
 */
#include "vek/shell/LivestockSettings.h"

#include "vek/animals/LambPlanDefinitions.h"
#include "vek/animals/VisualIDFormat.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/shell/CompanySettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace VIDFormat {
namespace {
// List entries standing for an empty separator and for a single space, which would be invisible in
// the list. Load turns the value into the entry and save turns it back, so both must compare with
// these same constants.
const QString kNone = QStringLiteral("(none)");
const QString kSpace = QStringLiteral("<space>");
} // namespace
} // namespace VIDFormat

namespace {

// Makes a check box and places it in the layout. Parent owns the box, so the pages keep the
// returned pointer without deleting it. Name becomes the object name, by which the box can be
// found.
QCheckBox *Box(QWidget *Parent, QLayout *Layout, const QString &Name, const QString &Caption)
{
    auto *box = new QCheckBox(Caption, Parent);
    box->setObjectName(Name);
    Layout->addWidget(box);
    return box;
}

} // namespace

TLivestockSettingsPage::TLivestockSettingsPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("tsLivestock"));
    auto *layout = new QVBoxLayout(this);
    auto *unit = new QHBoxLayout;
    unit->addWidget(new QLabel(QStringLiteral("I Define a \"Livestock Unit\" as an Animal of"), this));
    seLivestockUnit = new QSpinBox(this);
    seLivestockUnit->setObjectName(QStringLiteral("seLivestockUnit"));
    // The spin box clamps what it is given: a stored 12000 would show as 10000, and the next save
    // would write 10000.
    seLivestockUnit->setRange(0, 10000);
    seLivestockUnit->setSuffix(QStringLiteral(" Kg"));
    unit->addWidget(seLivestockUnit);
    unit->addWidget(new QLabel(QStringLiteral("and refer to it as"), this));
    edDSEName = new QLineEdit(this);
    edDSEName->setObjectName(QStringLiteral("edDSEName"));
    // The limit also applies to text set by the program, so a longer stored name is cut to its
    // first ten characters on load.
    edDSEName->setMaxLength(10);
    unit->addWidget(edDSEName);
    unit->addStretch();
    layout->addLayout(unit);

    cbShowinLUPerKm = Box(this, layout, QStringLiteral("cbShowinLUPerKm"),
                          QStringLiteral("Show Stocking Rates in Livestock Units Per Square Km as well."));
    cbShowinHaPerDSE = Box(this, layout, QStringLiteral("cbShowinHaPerDSE"),
                           QStringLiteral("Show in Hectares Per Livestock Unit Instead"));
    cbLsAutoUpdateLU = Box(
        this, layout, QStringLiteral("cbLsAutoUpdateLU"),
        QStringLiteral("Automatically update \"Livestock Units\" if altering Mob \"Body Weights\" while moving mobs"));
    // The doubled ampersand shows as one; a single one would be taken as the mark of a shortcut
    // key.
    cbWoolSystem =
        Box(this, layout, QStringLiteral("cbWoolSystem"), QStringLiteral("Turn on the Wool && Shearing features."));
    cbCattleStation =
        Box(this, layout, QStringLiteral("cbCattleStation"), QStringLiteral("Turn on the Cattle Station Features"));
    cbLSAgistAway = Box(this, layout, QStringLiteral("cbLSAgistAway"),
                        QStringLiteral("Turn on the Agistment Away / Return (Expense) Features"));
    cbLSAgistIn = Box(this, layout, QStringLiteral("cbLSAgistIn"),
                      QStringLiteral("Turn on the Agistment In / Return (Income) Features"));
    cbLSTransfers = Box(
        this, layout, QStringLiteral("cbLSTransfers"),
        QStringLiteral("Turn on the Internal Transfers Out? (This Feature is used by Corporate Multi-Property users)"));
    cbLSTransfersIn = Box(
        this, layout, QStringLiteral("cbLSTransfersIn"),
        QStringLiteral("Turn on the Internal Transfers In? (This Feature is used by Corporate Multi-Property users)"));
    cbLSHarvest = Box(this, layout, QStringLiteral("cbLSHarvest"),
                      QStringLiteral("Turn on the Production (Milk, Eggs, Velvet etc) Features"));
    cbLSBreeding = Box(this, layout, QStringLiteral("cbLSBreeding"),
                       QStringLiteral("Turn on the Breeding Features (Mating, Pregnancy Tests, Births)"));
    cbLSBW = Box(this, layout, QStringLiteral("cbLSBW"),
                 QStringLiteral("Turn on Mob Attribute Recording (Weights, Conditions Score, etc)"));
    cbLSEstDeaths =
        Box(this, layout, QStringLiteral("cbLSEstDeaths"), QStringLiteral("Turn on the Estimated Deaths Recording"));
    cbDeathCauses =
        Box(this, layout, QStringLiteral("cbDeathCauses"), QStringLiteral("Monitor Causes of Deaths in Mobs"));
    cbTallyCorrection = Box(this, layout, QStringLiteral("cbTallyCorrection"),
                            QStringLiteral("Turn on \"Tally Correction\" option in Alter mob Number Activity"));
    cbLSMultiSelectAlterNum =
        Box(this, layout, QStringLiteral("cbLSMultiSelectAlterNum"),
            QStringLiteral("Use Multi-select Alter Mob Numbers in Livestock Wizard (Note: standard Alter Mob Numbers "
                           "always used for editing)"));

    auto *terms = new QGridLayout;
    laLongSAN = new QLabel(QStringLiteral("Terminology used for Livestock Consignment Advice"), this);
    edLongSAN = new QLineEdit(this);
    edLongSAN->setObjectName(QStringLiteral("edLongSAN"));
    laShortSAN = new QLabel(QStringLiteral("Abbreviation"), this);
    edShortSAN = new QLineEdit(this);
    edShortSAN->setObjectName(QStringLiteral("edShortSAN"));
    terms->addWidget(laLongSAN, 0, 0);
    terms->addWidget(edLongSAN, 0, 1);
    terms->addWidget(laShortSAN, 1, 0);
    terms->addWidget(edShortSAN, 1, 1);
    layout->addLayout(terms);
    edSANPrefix = new QLineEdit(this);
    edCCRegNo = new QLineEdit(this);
    edSANStart = new QLineEdit(this);
    // These three edits are in no layout, so unless hidden they would be drawn over the top left
    // corner of the page.
    for (QLineEdit *hidden : {edSANPrefix, edCCRegNo, edSANStart})
        hidden->hide();
    layout->addStretch();

    // Connected last because the handlers touch controls made above. The toggled signal also fires
    // when the program changes a box, and LoadLivestockSettings depends on that to run the station
    // rules.
    QObject::connect(cbCattleStation, &QCheckBox::toggled, this, [this] { CattleStationChanged(); });
    QObject::connect(cbLSTransfers, &QCheckBox::toggled, this, [this] { TransfersOutChanged(); });
}

// Fills the page in a fixed order: the station box with its rules, then the enterprise state, then
// the stored flags. The station rules may tick both transfer boxes, so the stored transfer values
// have to come after them. Access is not applied here; ApplyAccessRule has to follow, since this
// method can enable controls again.
void TLivestockSettingsPage::LoadLivestockSettings(const ProgramOptions::TOptionInputs &In,
                                                   const ProgramOptions::TProgramFlags &F, bool AutomatedTransfers)
{
    FQuvo = In.IsQuvo;
    FEnterprise = In.UseEnterprise;
    // Cleared before the station box is set, so that a state left by an earlier load cannot send
    // CattleStationChanged into its early return and skip the rest of the rules.
    FAutomated = false;
    for (QWidget *w : {static_cast<QWidget *>(laLongSAN), static_cast<QWidget *>(edLongSAN),
                       static_cast<QWidget *>(laShortSAN), static_cast<QWidget *>(edShortSAN)})
        w->setEnabled(false);
    const CompanySettings::TLivestockTerms &terms = CompanySettings::LivestockTerms();
    edLongSAN->setText(terms.LSLongSAN);
    edShortSAN->setText(terms.LSShortSAN);

    // Set apart from its signal first so that the rules below run once the box shows the flag.
    cbCattleStation->blockSignals(true);
    // The toggled signal fires only on a change. Showing the opposite value first makes the later
    // call a change every time: on a second load with the station still on, the box would already
    // be ticked, no signal would come and the terminology edits would stay disabled.
    cbCattleStation->setChecked(!In.CattleStation);
    cbCattleStation->blockSignals(false);
    cbCattleStation->setChecked(In.CattleStation);
    // The enterprise state starts from its feature flag once the station rules have run.
    FAutomated = FEnterprise && AutomatedTransfers;

    // With the station on, the rules have usually just ticked this box, so a stored False unticks
    // it here. That runs TransfersOutChanged, which can clear FAutomated before the next line
    // reads it.
    cbLSTransfers->setChecked(F.LSTransfers);
    cbLSTransfersIn->setChecked(F.LSTransfersIn && !FAutomated);
    if (FQuvo || FAutomated)
        cbLSTransfersIn->setEnabled(false);
    // In enterprise mode the stored flag for transfers in has no say: the box ends as the opposite
    // of FAutomated. With F.LSTransfersIn False and FAutomated False it is ticked; with FAutomated
    // True it is unticked and locked.
    if (FEnterprise) {
        cbLSTransfersIn->setEnabled(!FAutomated && !FQuvo);
        cbLSTransfersIn->setChecked(!FAutomated);
    }
    cbShowinLUPerKm->setChecked(F.ShowinLUPerKm);
    cbShowinHaPerDSE->setChecked(F.ShowinHaPerDSE);
    cbLsAutoUpdateLU->setChecked(F.LsAutoUpdateLU);
    cbWoolSystem->setChecked(F.WoolSystem);
    cbLSAgistAway->setChecked(F.LSAgistAway);
    cbLSAgistIn->setChecked(F.LSAgistIn);
    cbLSHarvest->setChecked(F.LSHarvest);
    cbLSBreeding->setChecked(F.LSBreeding);
    cbLSBW->setChecked(F.LSBW);
    cbLSEstDeaths->setChecked(F.LSEstDeaths && !FQuvo);
    cbDeathCauses->setChecked(F.DeathCauses);
    cbTallyCorrection->setChecked(F.TallyCorrection);
    cbLSMultiSelectAlterNum->setChecked(F.LSMultiSelectAlterNum);
    seLivestockUnit->setValue(F.LivestockUnit);
    // The unit's name is read from the store, not from F, and is "LU" when none has been saved.
    edDSEName->setText(ConfigFiler::GetConfigString(4, QStringLiteral("DSEName"), QStringLiteral("LU")));
}

// Locks the controls whose values are saved at settings location 4; those saved at location 3,
// such as the wool and breeding boxes, stay open to everyone. A new control should follow the same
// split. The method only disables: calling it with Admin True does not undo an earlier False.
void TLivestockSettingsPage::ApplyAccessRule(bool Admin)
{
    for (QWidget *w : std::initializer_list<QWidget *>{seLivestockUnit, edDSEName, cbShowinLUPerKm, cbLsAutoUpdateLU,
                                                       cbCattleStation, cbLSAgistAway, cbLSAgistIn, cbLSTransfers,
                                                       cbLSTransfersIn, cbLSBW, cbLSEstDeaths, cbTallyCorrection,
                                                       cbLSMultiSelectAlterNum, edLongSAN, edShortSAN})
        if (!Admin)
            w->setEnabled(false);
}

// Applies what the station box implies for the terminology edits, the estimated deaths box and the
// two transfer boxes. It runs on each change of the station box, by the user or by a load.
void TLivestockSettingsPage::CattleStationChanged()
{
    // A ticked box that is disabled counts as off here, so the terminology edits and the estimated
    // deaths box stay locked for a user who may not change the station setting.
    const bool station = cbCattleStation->isChecked() && cbCattleStation->isEnabled();
    // The automated state holds only while transfers out and the station are both on. It is
    // dropped before the test below, so that unticking the station goes on to the ordinary rules
    // instead of locking transfers in.
    if (FEnterprise && FAutomated && !(cbLSTransfers->isChecked() && station))
        FAutomated = false;
    for (QWidget *w : {static_cast<QWidget *>(laLongSAN), static_cast<QWidget *>(edLongSAN),
                       static_cast<QWidget *>(laShortSAN), static_cast<QWidget *>(edShortSAN)})
        w->setEnabled(station);
    cbLSEstDeaths->setEnabled(station && !FQuvo);
    // While transfers are automated, transfers in is forced off and locked, and the return keeps
    // the lines below from ticking and enabling it again.
    if (FEnterprise && FAutomated) {
        cbLSTransfersIn->setChecked(false);
        cbLSTransfersIn->setEnabled(false);
        return;
    }
    if (FQuvo)
        return;
    // Ticking the station ticks both transfer boxes, but unticking it leaves their ticks alone.
    // TransfersOutChanged may fire from here and returns at once, since the automated state cannot
    // hold at this point.
    if (cbCattleStation->isChecked()) {
        cbLSTransfers->setChecked(true);
        cbLSTransfersIn->setChecked(true);
    }
    cbLSTransfers->setEnabled(cbCattleStation->isEnabled());
    cbLSTransfersIn->setEnabled(cbCattleStation->isEnabled());
}

// Ends the automated state when transfers out is unticked, and hands transfers in back to the
// user, ticked. This goes one way: ticking transfers out again does not restore the state, which
// only LoadLivestockSettings sets.
void TLivestockSettingsPage::TransfersOutChanged()
{
    if (!FEnterprise || !FAutomated)
        return;
    if (!(cbLSTransfers->isChecked() && cbCattleStation->isChecked())) {
        FAutomated = false;
        cbLSTransfersIn->setEnabled(true);
        cbLSTransfersIn->setChecked(true);
    }
}

// A name made only of spaces comes back empty, which lets a caller test for a missing name.
// SaveLivestockSettings stores the text as typed.
QString TLivestockSettingsPage::UnitName() const
{
    return edDSEName->text().trimmed();
}

// Writes the controls whether or not they are enabled, so a locked box stores the value it shows.
// The page must have been loaded first, or the constructor's initial values would replace the
// stored ones.
void TLivestockSettingsPage::SaveLivestockSettings()
{
    using namespace ConfigFiler;
    SetConfigBoolean(4, QStringLiteral("MeradoLivestockFlag"), true);
    SetConfigInteger(4, QStringLiteral("LivestockUnit"), seLivestockUnit->value());
    SetConfigString(4, QStringLiteral("DSEName"), edDSEName->text());
    // Pairs each box with its key and settings location. The location is part of the address, so a
    // row moved from 3 to 4 would write a different setting. The last two rows share one box:
    // ticking cbLSBW sets both "LSBW" and "LSCS".
    const struct {
        int Location;
        const char *Key;
        const QCheckBox *Box;
    } boxes[] = {{3, "WoolSystem", cbWoolSystem},
                 {3, "DeathCauses", cbDeathCauses},
                 {4, "ShowinLUPerKm", cbShowinLUPerKm},
                 {3, "ShowinHaPerDSE", cbShowinHaPerDSE},
                 {4, "LsAutoUpdateLU", cbLsAutoUpdateLU},
                 {4, "CattleStation", cbCattleStation},
                 {4, "LSTransfers", cbLSTransfers},
                 {4, "LSTransfersIn", cbLSTransfersIn},
                 {4, "LSAgistAway", cbLSAgistAway},
                 {4, "LSAgistIn", cbLSAgistIn},
                 {3, "LSHarvest", cbLSHarvest},
                 {3, "LSBreeding", cbLSBreeding},
                 {4, "LSBW", cbLSBW},
                 {4, "LSCS", cbLSBW}};
    for (const auto &b : boxes)
        SetConfigBoolean(b.Location, QString::fromLatin1(b.Key), b.Box->isChecked());
    // Set in memory as well as in the store, so code reading the flag sees the change at once. The
    // other boxes on this page are handed only to the store here.
    ProgramOptions::Flags().CattleStation = cbCattleStation->isChecked();
    SetConfigString(4, QStringLiteral("LSLongSAN"), edLongSAN->text());
    SetConfigString(4, QStringLiteral("LSShortSAN"), edShortSAN->text());
    // LoadLivestockSettings takes these two terms from memory, not from the store, so without this
    // update a reopened page would show the old wording.
    CompanySettings::LivestockTerms().LSLongSAN = edLongSAN->text();
    CompanySettings::LivestockTerms().LSShortSAN = edShortSAN->text();
    // Quvo keeps this off on both sides: load does not tick the box, and save writes False
    // whatever it shows.
    SetConfigBoolean(4, QStringLiteral("LSEstDeaths"), cbLSEstDeaths->isChecked() && !FQuvo);
    SetConfigBoolean(4, QStringLiteral("TallyCorrection"), cbTallyCorrection->isChecked());
    SetConfigBoolean(4, QStringLiteral("LSMultiSelectAlterNum"), cbLSMultiSelectAlterNum->isChecked());
}

// Builds the page with the identity boxes and the visual ID grid, whose rows give each component's
// length and its place in the ID. The order lists hold no valid arrangement until
// LoadAnimalSettings has run.
TIndividualAnimalsPage::TIndividualAnimalsPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("tsIndividualAnimals"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    seLookBack = new QSpinBox(this);
    seLookBack->setObjectName(QStringLiteral("seLookBack"));
    seLookBack->setRange(0, 520);
    seLookBack->setSuffix(QStringLiteral(" Week(s)"));
    form->addRow(QStringLiteral("Weeks to look back when listing the animals of a paddock"), seLookBack);
    edUnIDName = new QLineEdit(this);
    edUnIDName->setObjectName(QStringLiteral("edUnIDName"));
    form->addRow(QStringLiteral("Name used for unidentified animals"), edUnIDName);
    layout->addLayout(form);

    auto *ids = new QGroupBox(QStringLiteral("Identities listed beside the Visual ID when animals are picked"), this);
    auto *idsLayout = new QHBoxLayout(ids);
    cbShowTattoo = Box(ids, idsLayout, QStringLiteral("cbShowTattoo"), QStringLiteral("Tattoo"));
    cbShowEID = Box(ids, idsLayout, QStringLiteral("cbShowEID"), QStringLiteral("Electronic ID"));
    cbShowNickname = Box(ids, idsLayout, QStringLiteral("cbShowNickname"), QStringLiteral("Nickname"));
    cbShowOtherID = Box(ids, idsLayout, QStringLiteral("cbShowOtherID"), QStringLiteral("Other ID"));
    cbShowSex = Box(ids, idsLayout, QStringLiteral("cbShowSex"), QStringLiteral("Sex"));
    layout->addWidget(ids);
    cbBreedPlan = Box(this, layout, QStringLiteral("cbBreedPlan"), QStringLiteral("Enable import/export to BreedPlan"));
    cbLambPlan = Box(this, layout, QStringLiteral("cbLambPlan"), QStringLiteral("Enable import/export to LambPlan"));
    cbPastoralMode = Box(this, layout, QStringLiteral("cbPastoralMode"),
                         QStringLiteral("Use IAR in restricted (simplified) mode - Animals are on file, but are not "
                                        "tightly bound to mobs"));

    auto *vid = new QGroupBox(QStringLiteral("Visual ID / Ear Tag"), this);
    auto *grid = new QGridLayout(vid);
    // The lists show 1 to 3, but the index 0 to 2 is what is loaded and saved: a component shown
    // as "1" is stored as 0.
    const QStringList orders{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const auto order = [&](const QString &Name) {
        auto *c = new QComboBox(vid);
        c->setObjectName(Name);
        c->addItems(orders);
        return c;
    };
    grid->addWidget(new QLabel(QStringLiteral("Component"), vid), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Length"), vid), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Order"), vid), 0, 2);
    cbIncTag = new QCheckBox(QStringLiteral("Prefix"), vid);
    cbIncTag->setObjectName(QStringLiteral("cbIncTag"));
    seTagDigits = new QSpinBox(vid);
    seTagDigits->setObjectName(QStringLiteral("seTagDigits"));
    seTagDigits->setRange(1, 20);
    cbTagOrder = order(QStringLiteral("cbTagOrder"));
    cbIncYear = new QCheckBox(QStringLiteral("Year"), vid);
    cbIncYear->setObjectName(QStringLiteral("cbIncYear"));
    cbYearDigits = new QComboBox(vid);
    cbYearDigits->setObjectName(QStringLiteral("cbYearDigits"));
    // Load finds the entry by its text and save converts the text to a number, so the entries must
    // stay plain numerals; their positions do not matter.
    cbYearDigits->addItems({QStringLiteral("2"), QStringLiteral("4")});
    cbYearOrder = order(QStringLiteral("cbYearOrder"));
    auto *number = new QLabel(QStringLiteral("Number"), vid);
    seNumDigits = new QSpinBox(vid);
    seNumDigits->setObjectName(QStringLiteral("seNumDigits"));
    seNumDigits->setRange(1, 20);
    cbNumberOrder = order(QStringLiteral("cbNumberOrder"));
    grid->addWidget(cbIncTag, 1, 0);
    grid->addWidget(seTagDigits, 1, 1);
    grid->addWidget(cbTagOrder, 1, 2);
    grid->addWidget(cbIncYear, 2, 0);
    grid->addWidget(cbYearDigits, 2, 1);
    grid->addWidget(cbYearOrder, 2, 2);
    grid->addWidget(number, 3, 0);
    grid->addWidget(seNumDigits, 3, 1);
    grid->addWidget(cbNumberOrder, 3, 2);
    cbLeadingZeros = new QCheckBox(QStringLiteral("Use Leading Zeros"), vid);
    cbLeadingZeros->setObjectName(QStringLiteral("cbLeadingZeros"));
    grid->addWidget(cbLeadingZeros, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Separator"), vid), 5, 0);
    cbSeparator = new QComboBox(vid);
    cbSeparator->setObjectName(QStringLiteral("cbSeparator"));
    cbSeparator->addItems({VIDFormat::kNone, VIDFormat::kSpace, QStringLiteral("-"), QStringLiteral("/")});
    grid->addWidget(cbSeparator, 5, 1);
    layout->addWidget(vid);
    cbEnforceVIDFormat = Box(this, layout, QStringLiteral("cbEnforceVIDFormat"),
                             QStringLiteral("Enforce Visual ID Formatting (Note: new Visual IDs must follow this "
                                            "format)"));
    layout->addStretch();

    // The sequence here is year, tag, number, which differs from the rows on screen. FRemembered
    // and the array in LoadAnimalSettings use the same indexes, so all three must change together.
    FOrders[0] = cbYearOrder;
    FOrders[1] = cbTagOrder;
    FOrders[2] = cbNumberOrder;
    // Connected after the lists are filled, because adding the first entry changes the current
    // index and would call OrderChanged before FOrders is set.
    for (QComboBox *c : FOrders)
        QObject::connect(c, &QComboBox::currentIndexChanged, this, [this, c] { OrderChanged(c); });
}

// Keeps the three orders distinct by swapping: the list that already held the chosen place
// receives the place the changed list had before. From year 0, tag 1, number 2, setting year to 2
// finds number at 2 and gives it the remembered 0, leaving year 2, tag 1, number 0.
void TIndividualAnimalsPage::OrderChanged(QComboBox *Changed)
{
    if (FLoading)
        return;
    // Changed must be one of the three lists in FOrders; the search has no other end.
    int self = 0;
    while (FOrders[self] != Changed)
        ++self;
    const int now = Changed->currentIndex();
    // Moving the other list fires this handler again; the flag makes that nested call return at
    // once, so it cannot start a second swap.
    FLoading = true;
    for (int i = 0; i < 3; ++i)
        if (i != self && FOrders[i]->currentIndex() == now) {
            FOrders[i]->setCurrentIndex(FRemembered[self]);
            FRemembered[i] = FRemembered[self];
        }
    FLoading = false;
    // Updated only after the loop, which still needs the previous place to give away.
    FRemembered[self] = now;
}

// Fills the visual ID controls and the pastoral mode on every call, and the remaining settings
// only when Shown is True. Without Shown those keep what they held, and SaveAnimalSettings would
// write that, so a save belongs after a load with Shown True.
void TIndividualAnimalsPage::LoadAnimalSettings(const ProgramOptions::TOptionInputs &In,
                                                const ProgramOptions::TProgramFlags &F, bool Shown)
{
    // Holds OrderChanged off while the lists are set one by one; otherwise an intermediate
    // duplicate would trigger a swap and spoil the stored arrangement.
    FLoading = true;
    // Only an administrator in enterprise mode sees the enforcement box. For others it is hidden,
    // which also tells SaveAnimalSettings to leave that setting untouched.
    const bool enforce = In.IsAdmin && In.EnterpriseMode();
    cbEnforceVIDFormat->setVisible(enforce);
    cbEnforceVIDFormat->setEnabled(enforce);
    if (enforce)
        cbEnforceVIDFormat->setChecked(VIDFormat::GetEnforceVIDFormat());
    VIDFormat::LoadVIDFormat();
    const VIDFormat::TVIDFormat &v = VIDFormat::Format();
    cbIncYear->setChecked(v.IncYear);
    cbIncTag->setChecked(v.IncTag);
    seTagDigits->setValue(v.TagDigits);
    // findText gives -1 for a length not in the list, and max turns that into the first entry: a
    // stored 3 would show as "2".
    cbYearDigits->setCurrentIndex(std::max(0, cbYearDigits->findText(QString::number(v.YearDigits))));
    seNumDigits->setValue(v.NumDigits);
    const int orders[3] = {v.YearOrder, v.TagOrder, v.NumberOrder};
    for (int i = 0; i < 3; ++i) {
        // A stored order outside 0 to 2 falls back to the list's own index in FOrders, so a tag
        // order of 7 becomes 1. The result is remembered by hand because OrderChanged, which
        // normally does it, is held off.
        FOrders[i]->setCurrentIndex(orders[i] >= 0 && orders[i] <= 2 ? orders[i] : i);
        FRemembered[i] = FOrders[i]->currentIndex();
    }
    cbLeadingZeros->setChecked(v.LeadingZeros);
    const QString item = v.Separator.isEmpty()                ? VIDFormat::kNone
                         : v.Separator == QStringLiteral(" ") ? VIDFormat::kSpace
                                                              : v.Separator;
    // A separator that is not among the entries shows as "(none)", and the next save then stores
    // an empty one.
    cbSeparator->setCurrentIndex(std::max(0, cbSeparator->findText(item)));
    cbPastoralMode->setChecked(F.SA_PastoralMode);
    // Pastoral mode is saved at location 4 and is open to administrators only, in line with the
    // rule ApplyAccessRule follows on the livestock page.
    cbPastoralMode->setEnabled(In.IsAdmin);
    // The values given are the defaults for settings never saved: four weeks, "Unidentified", and
    // only the nickname listed. Pastoral mode is read again from the store, replacing the value
    // from F set above.
    if (Shown) {
        using namespace ConfigFiler;
        seLookBack->setValue(GetConfigInteger(3, QStringLiteral("SA_LookBackWk"), 4));
        edUnIDName->setText(GetConfigString(3, QStringLiteral("SA_UnIDName"), QStringLiteral("Unidentified")));
        cbShowTattoo->setChecked(GetConfigBoolean(3, QStringLiteral("SA_ShowTattoo"), false));
        cbShowEID->setChecked(GetConfigBoolean(3, QStringLiteral("SA_ShowEID"), false));
        cbShowNickname->setChecked(GetConfigBoolean(3, QStringLiteral("SA_ShowNickname"), true));
        cbShowOtherID->setChecked(GetConfigBoolean(3, QStringLiteral("SA_ShowOtherID"), false));
        cbShowSex->setChecked(GetConfigBoolean(3, QStringLiteral("SA_ShowSex"), false));
        cbBreedPlan->setChecked(GetConfigBoolean(3, QStringLiteral("SA_BreedPlan"), false));
        cbLambPlan->setChecked(GetConfigBoolean(3, QStringLiteral("SA_LambPlan"), false));
        cbPastoralMode->setChecked(GetConfigBoolean(4, QStringLiteral("SA_PastoralMode"), false));
    }
    FLoading = false;
}

QString TIndividualAnimalsPage::UnidentifiedName() const
{
    return edUnIDName->text().trimmed();
}

// Writes the page to the visual ID format, the settings store and the flags in F. Controls are
// read as they stand, with no check of the unidentified name, which UnidentifiedName returns
// trimmed for callers.
void TIndividualAnimalsPage::SaveAnimalSettings(ProgramOptions::TProgramFlags &F)
{
    using namespace ConfigFiler;
    // isHidden reports only whether the box itself was hidden. Testing isVisible instead would
    // also fail when the page is merely not the one on screen, and the setting would then be
    // skipped.
    if (!cbEnforceVIDFormat->isHidden())
        VIDFormat::SetEnforceVIDFormat(cbEnforceVIDFormat->isChecked());
    // This is a reference to the shared format, so the assignments below change it for the whole
    // program at once. SaveVIDFormat takes no argument and must come after the last of them.
    VIDFormat::TVIDFormat &v = VIDFormat::Format();
    v.IncYear = cbIncYear->isChecked();
    v.IncTag = cbIncTag->isChecked();
    v.TagDigits = seTagDigits->value();
    bool ok = false;
    v.YearDigits = cbYearDigits->currentText().toInt(&ok);
    if (!ok)
        v.YearDigits = 4;
    v.NumDigits = seNumDigits->value();
    v.YearOrder = cbYearOrder->currentIndex();
    v.TagOrder = cbTagOrder->currentIndex();
    v.NumberOrder = cbNumberOrder->currentIndex();
    v.LeadingZeros = cbLeadingZeros->isChecked();
    const QString sep = cbSeparator->currentText();
    // The reverse of the mapping in LoadAnimalSettings: "(none)" becomes an empty string,
    // "<space>" one blank, and "-" or "/" is stored as shown.
    v.Separator = sep == VIDFormat::kNone ? QString() : sep == VIDFormat::kSpace ? QStringLiteral(" ") : sep;
    VIDFormat::SaveVIDFormat();
    SetConfigInteger(3, QStringLiteral("SA_LookBackWk"), seLookBack->value());
    SetConfigString(3, QStringLiteral("SA_UnIDName"), edUnIDName->text());
    SetConfigBoolean(3, QStringLiteral("SA_ShowNickname"), cbShowNickname->isChecked());
    SetConfigBoolean(3, QStringLiteral("SA_ShowOtherID"), cbShowOtherID->isChecked());
    SetConfigBoolean(3, QStringLiteral("SA_ShowTattoo"), cbShowTattoo->isChecked());
    SetConfigBoolean(3, QStringLiteral("SA_ShowEID"), cbShowEID->isChecked());
    SetConfigBoolean(3, QStringLiteral("SA_ShowSex"), cbShowSex->isChecked());
    SetConfigBoolean(4, QStringLiteral("SA_PastoralMode"), cbPastoralMode->isChecked());
    SetConfigBoolean(3, QStringLiteral("SA_BreedPlan"), cbBreedPlan->isChecked());
    SetConfigBoolean(3, QStringLiteral("SA_LambPlan"), cbLambPlan->isChecked());
    F.SA_LambPlan = cbLambPlan->isChecked();
    // The service's traits and weights, seeded once.
    if (cbLambPlan->isChecked())
        LambPlanDefinitions::CreateLambPlanDefinitions(false);
    // Copied into the caller's flags so that they match the store without a reload. The look-back
    // weeks, the unidentified name and the BreedPlan choice are not copied and go to the store
    // alone.
    F.SA_PastoralMode = cbPastoralMode->isChecked();
    F.SA_ShowNickname = cbShowNickname->isChecked();
    F.SA_ShowOtherID = cbShowOtherID->isChecked();
    F.SA_ShowTattoo = cbShowTattoo->isChecked();
    F.SA_ShowEID = cbShowEID->isChecked();
    F.SA_ShowSex = cbShowSex->isChecked();
}
