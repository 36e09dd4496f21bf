/*
 * Shows and edits laboratory test records in one window class, which TMemberInfo adapts to each
 * kind. An outline node stands for a group of records; SelectNode loads their headers into
 * FHeaders, FCurrent marks one, and RefreshTestItems loads and paints its rows. Edits in the grid
 * are written at once. TfrmTestRecsMaint edits a record's header for AddTestRec and EditTestRec,
 * while water headers are edited in the window itself. FFilling is set while code fills the
 * outline or the grid, so that their signals are not taken for user actions.
 */
#include "vek/labtests/forms/TestRecordForms.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/ovColors.h"
#include "platform/dbcontrols/TextRules.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/labtests/forms/DataFileImportForm.h"
#include "vek/labtests/forms/NutrientAdviceForm.h"
#include "vek/labtests/forms/SoilTypesForms.h"
#include "vek/labtests/forms/TestDataExportForm.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/lists/forms/SoilTestDepths.h"
#include "vek/records/AreaInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QInputDialog>
#include <QIntValidator>
#include <QListWidget>
#include <QHash>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace LabTests;

namespace {

TestRecordForms::TShowHook gShowHook;

// The crop list's role for the vineyard block's present growth stage.
constexpr int kBlockGrowthRole = Qt::UserRole + 1;

// The maintenance dialog and the record windows are run through here, so a hook set by SetShowHook
// can take the place of exec and supply the result. With no hook set the dialog runs as usual.
int ShowModal(QDialog &Dialog)
{
    return gShowHook ? gShowHook(Dialog) : Dialog.exec();
}

// Gives back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <typename T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// Either a missing write right or a read-only user is enough. The window asks once, at the end of
// its constructor, and keeps the answer in FReadOnly.
bool TestsReadOnly()
{
    // The tests permission as the program options hold it (a missing node has the write right).
    const ProgramOptions::TOptionInputs &in = ProgramOptions::LastInputs();
    return !in.CanWrite(QStringLiteral("Tests")) || in.IsReadOnlyUser;
}

// A date of 0 or less means none and gives an empty text.
QString DateText(TDateTime Date)
{
    return Date > 0 ? SysUtils::DateToStr(Date) : QString();
}

// The depth list's text (the Pemberlo mode: the depth in centimetres); a record made before the list shows its
// typed depth.
QString SoilDepthText(const THeaderRow &H)
{
    // A typed depth of 30 gives "30 cm's". Both 0 and -1, which Values stores for an empty box,
    // give no text.
    const QString typed = H.TestDepth > 0 ? QString::number(H.TestDepth) + QStringLiteral(" cm's") : QString();
    if (CompanySettings::IsPemberlo())
        return typed;
    return H.SoilTestDepth.isEmpty() ? typed : H.SoilTestDepth;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The maintenance dialog

TfrmTestRecsMaint::TfrmTestRecsMaint(const TMemberInfo &Member, bool Adding, QWidget *Parent)
    : T_KeyDlgForm(Parent), FMember(Member), FAdding(Adding)
{
    // The object name is the class name without its first letter, so "TfrmX" gives "frmX".
    setObjectName(Member.DialogClass.mid(1));
    setWindowTitle((Adding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(Member.RecordWord));
    SetHelpContext(Member.DialogHelpContext);
    auto *title = Named(new QLabel(Member.TitleWord, this), "lblTitle");
    cbxPdkId = Named(new QComboBox(this), "cbxPdkId");
    cbxDate = Named(new TovDBDateEdit(this), "cbxDate");
    cbxYear = Named(new QComboBox(this), "cbxYear");
    cbxYear->setEditable(true);
    lkupCropCode = Named(new QComboBox(this), "lkupCropCode");
    edtSite = Named(new QLineEdit(this), "edtSite");
    edtSite->setMaxLength(20);
    auto *grid = new QGridLayout;
    grid->addWidget(title, 0, 0, 1, 2);
    const bool virus = Member.Member == TMember::Virus;
    const bool stages = Member.Member == TMember::Sap || Member.Member == TMember::Leaf;
    const bool soil = Member.Member == TMember::Soil;
    // The captions and fields are collected first and laid out in one loop below, so that the
    // kinds can append their own rows and the hiding of a row is decided in one place.
    std::vector<std::pair<const char *, QWidget *>> rows{
        {"&Farm/Paddock", cbxPdkId},
        {"&Date", cbxDate},
        {"S&eason", cbxYear},
        {"Cro&p", lkupCropCode},
        {virus ? "Sample ID" : stages || soil ? "Site &Number" : "Site", edtSite}};
    if (soil) {
        // The depth: the list of depths, or for an older record with only a depth typed, the free box.
        auto *depthRow = new QWidget(this);
        auto *h = new QHBoxLayout(depthRow);
        h->setContentsMargins(0, 0, 0, 0);
        cbSoilTestDepths = Named(new QComboBox(depthRow), "cbSoilTestDepths");
        btnSoilTestDepths = Named(new QPushButton(QStringLiteral("Soil Test Depths..."), depthRow), "btnSoilTestDepths");
        edtTestDepth = Named(new QLineEdit(depthRow), "edtTestDepth");
        edtTestDepth->setMaxLength(5);
        // The validator and the length of 5 keep the depth to whole numbers from 0 to 99999. An
        // empty box is still possible, and Values turns it into -1.
        edtTestDepth->setValidator(new QIntValidator(0, 99999, edtTestDepth));
        lblCms = Named(new QLabel(QStringLiteral("cm's"), depthRow), "cms");
        h->addWidget(cbSoilTestDepths, 1);
        h->addWidget(btnSoilTestDepths);
        h->addWidget(edtTestDepth);
        h->addWidget(lblCms);
        h->addStretch();
        rows.push_back({"&Test Depth", depthRow});
        connect(btnSoilTestDepths, &QPushButton::clicked, this, [this] {
            AppHooks::Guarded([this] {
                // The chosen ID is taken before the list is opened for maintenance, because
                // refilling the box clears the selection. The value 0 stands for no choice.
                const int keep = cbSoilTestDepths->currentIndex() >= 0 ? cbSoilTestDepths->currentData().toInt() : 0;
                SoilTestDepths::ShowSoilTestDepths();
                FillTestDepths(keep);
            });
        });
    }
    if (stages) {
        auto *stageRow = new QWidget(this);
        auto *h = new QHBoxLayout(stageRow);
        h->setContentsMargins(0, 0, 0, 0);
        cbxGrowthId = Named(new QComboBox(stageRow), "cbxGrowthId");
        btnNewStage = Named(new QPushButton(QStringLiteral("&New..."), stageRow), "btnNewStage");
        h->addWidget(cbxGrowthId, 1);
        h->addWidget(btnNewStage);
        rows.push_back({ProgramOptions::LastInputs().VitOnly ? "&Phenology" : "&Growth Stage", stageRow});
    }
    // The soil zone or region: with the zones option, or in the Wendmoor mode (which names paddock zones instead and
    // offers no list maintenance); the sap window's only with the option.
    QWidget *zoneRow = nullptr;
    const bool zoneShown = ProgramOptions::Flags().SoilLeafZone ||
                           (Member.Member != TMember::Sap && CompanySettings::IsWendmoor());
    if (soil || stages) {
        // The row is built for these kinds even when it will not be shown. Values can then test
        // the box's visibility and keep the stored zone if the user never saw it.
        zoneRow = new QWidget(this);
        auto *h = new QHBoxLayout(zoneRow);
        h->setContentsMargins(0, 0, 0, 0);
        cbxSoilType = Named(new QComboBox(zoneRow), "cbxSoilType");
        btnSoilTypes = Named(new QPushButton(soil ? QStringLiteral("Soil Type Zones...") : QStringLiteral("Zones..."), zoneRow),
                             "btnSoilTypes");
        btnSoilTypes->setVisible(!CompanySettings::IsWendmoor());
        h->addWidget(cbxSoilType, 1);
        h->addWidget(btnSoilTypes);
        rows.push_back({soil ? "Soil &Zone / Region" : "&Zone / Region", zoneRow});
        FillSoilZones(0);
        connect(btnSoilTypes, &QPushButton::clicked, this, [this] {
            AppHooks::Guarded([this] {
                SoilTypesForms::ShowSoilTypesList();
                FillSoilZones(FSoilTypeID);
            });
        });
        // The activated signal comes only from a choice by the user, so the refills in
        // FillSoilZones do not overwrite FSoilTypeID. That field also supplies the ID to select
        // again after the zones have been maintained.
        connect(cbxSoilType, &QComboBox::activated, this, [this] {
            FSoilTypeID = cbxSoilType->currentIndex() >= 0 ? cbxSoilType->currentData().toInt() : 0;
        });
    }
    QWidget *typeRow = nullptr;
    if (virus) {
        typeRow = new QWidget(this);
        auto *h = new QHBoxLayout(typeRow);
        h->setContentsMargins(0, 0, 0, 0);
        cbVirusTestTypes = Named(new QComboBox(typeRow), "cbVirusTestTypes");
        btnVirusTestTypes = Named(new QPushButton(QStringLiteral("Virus Test Types..."), typeRow), "btnVirusTestTypes");
        h->addWidget(cbVirusTestTypes, 1);
        h->addWidget(btnVirusTestTypes);
        edtTestID = Named(new QLineEdit(this), "edtTestID");
        edtTestID->setMaxLength(20);
        edtComment = Named(new QLineEdit(this), "edtComment");
        edtComment->setMaxLength(100);
        rows.push_back({"Virus Test Type", typeRow});
        rows.push_back({"Test ID", edtTestID});
        rows.push_back({"Comment", edtComment});
    }
    // Grid row 0 holds the title, so the fields start in row 1.
    int r = 1;
    for (const auto &[caption, field] : rows) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r++, 1);
        // The type's row is there for an administrator outside the Pemberlo mode only; the zone row as above.
        if ((field == typeRow && (!AppContext::UserIsAdmin() || CompanySettings::IsPemberlo())) ||
            (field == zoneRow && !zoneShown)) {
            // The fields are hidden, not removed, so the code that fills and reads them needs no
            // further case.
            label->hide();
            field->hide();
        }
    }
    if (Member.Member == TMember::Bud) {
        // The season follows the date: shown, not chosen.
        cbxYear->setEnabled(false);
        // Only the whole day counts for the season, so the time part is cut off. Setting the
        // season text also refreshes the crop list through the season box's own signal.
        connect(cbxDate, &QLineEdit::textChanged, this, [this] {
            AppHooks::Guarded([this] { cbxYear->setCurrentText(BudSeason(std::floor(cbxDate->Value()))); });
        });
    }
    if (stages) {
        FillGrowthStages(0);
        connect(btnNewStage, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { NewGrowthStage(); }); });
    }
    if (virus) {
        FillVirusTestTypes(0);
        connect(btnVirusTestTypes, &QPushButton::clicked, this, [this] {
            AppHooks::Guarded([this] {
                const int keep = cbVirusTestTypes->currentIndex() >= 0 ? cbVirusTestTypes->currentData().toInt() : 0;
                TestRecordForms::ShowVirusTestTypes();
                FillVirusTestTypes(keep);
            });
        });
    }
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();
    outer->addSpacing(40);
    // A hidden row gives its height back.
    resize(420, 200 + 30 * int(rows.size()) - (zoneRow && !zoneShown ? 30 : 0) -
                    (typeRow && typeRow->isHidden() ? 30 : 0));
    // Only an add passes fpCurrentOnly. An edit must find the record's stored paddock in this box,
    // since SetValues selects it by its ID and would otherwise leave no paddock chosen.
    dBLists::FillFarmsAndPaddocks(cbxPdkId, (Adding ? dBLists::fpCurrentOnly : 0) | dBLists::fpFarmPdkTexts, 0, QString());
    cbxPdkId->setCurrentIndex(-1);
    Formulae::FillYears(cbxYear);
    cbxYear->setEditable(true);
    // Connected after the paddock and season boxes have been filled, so filling them does not run
    // the crop query for half-set values.
    connect(cbxPdkId, &QComboBox::currentIndexChanged, this, [this] { AppHooks::Guarded([this] { RefreshCropCodes(); }); });
    connect(cbxYear, &QComboBox::currentTextChanged, this, [this] { AppHooks::Guarded([this] { RefreshCropCodes(); }); });
    if (stages)
        connect(lkupCropCode, &QComboBox::activated, this, [this] { AppHooks::Guarded([this] { CropChosen(); }); });
    if (soil)
        FillTestDepths(0);
    cbxPdkId->setFocus();
}

TfrmTestRecsMaint::~TfrmTestRecsMaint()
{
    // The paddock box carries TAreaInfo objects that this dialog has to free; the box itself would
    // only drop the pointers.
    dBLists::FreeAreaInfoObjects(cbxPdkId);
}

// Lists the crops grown on the chosen paddock in the chosen season and leaves the box empty while
// either is missing. It runs whenever one of the two changes. The first crop added to the emptied
// box becomes the current one, as QComboBox does; SetValues afterwards selects the stored crop.
void TfrmTestRecsMaint::RefreshCropCodes()
{
    lkupCropCode->clear();
    const THeaderRow v = Values();
    if (v.PdkID <= 0 || v.Year.isEmpty())
        return;
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropStats.CropCode, CropVarieties.Variety, CropNames.CropName, CropStats.HarvType, "
                       "PdkStats.GaugeId, PerennialCrops.GrowthID AS BlockGrowthID, PerennialCrops.GrowthIDLastUpdated "
                       "FROM (((CropStats LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) "
                       "LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN PdkStats ON "
                       "CropStats.PdkID = PdkStats.PdkID) LEFT JOIN PerennialCrops ON (CropStats.VarietyID = "
                       "PerennialCrops.VarietyID) AND (CropStats.CropID = PerennialCrops.CropID) AND "
                       "(CropStats.PerennialID = PerennialCrops.AutoRecID) WHERE CropStats.ClientID = :c AND "
                       "CropStats.PdkID = :p AND CropStats.[Year] = :y ORDER BY CropNames.CropName, "
                       "CropVarieties.Variety, CropStats.CropCode"),
        {{QStringLiteral("c"), AppContext::CurrentClientID},
         {QStringLiteral("p"), v.PdkID},
         {QStringLiteral("y"), v.Year}});
    for (q->First(); !q->Eof(); q->Next()) {
        QString variety = q->FieldByName(QStringLiteral("Variety"))->AsString();
        // The hay mark goes behind the variety and before the crop name, as in "Alpha (Hay) -
        // Oats".
        if (q->FieldByName(QStringLiteral("HarvType"))->AsString() == QStringLiteral("H"))
            variety += QStringLiteral(" (Hay)");
        lkupCropCode->addItem(variety + QStringLiteral(" - ") + q->FieldByName(QStringLiteral("CropName"))->AsString(),
                              q->FieldByName(QStringLiteral("CropCode"))->AsString());
        // The stage of the perennial block rides along under a second role, with 0 for none, so
        // CropChosen needs no query of its own.
        TField *block = q->FieldByName(QStringLiteral("BlockGrowthID"));
        lkupCropCode->setItemData(lkupCropCode->count() - 1, block->IsNull() ? 0 : block->AsInteger(), kBlockGrowthRole);
    }
    lkupCropCode->setMaxVisibleItems(10);
}

// Loads a record into the controls. What the dialog does not show, such as the job number, the
// notes, the zone map and the irrigation mark, is kept in fields so that Values can hand it back
// and a save does not lose it.
void TfrmTestRecsMaint::SetValues(const THeaderRow &V)
{
    FJobNo = V.JobNo;
    FNotes = V.Notes;
    // The items are matched by the ID in their area object. With no match the box keeps the empty
    // selection from the constructor.
    for (int i = 0; i < cbxPdkId->count(); ++i)
        if (auto *a = static_cast<TAreaInfo *>(Global::ItemObject(cbxPdkId, i)); a && a->PdkID == V.PdkID)
            cbxPdkId->setCurrentIndex(i);
    cbxDate->SetValue(V.TheDate);
    // An empty season leaves the box as FillYears set it up.
    if (!V.Year.isEmpty())
        cbxYear->setCurrentText(V.Year);
    // Called directly because the boxes send no signal when the new value equals the old one. The
    // crop can only be found once the list belongs to this paddock and season; a code not in the
    // list, such as "#", leaves no crop selected.
    RefreshCropCodes();
    lkupCropCode->setCurrentIndex(lkupCropCode->findData(V.CropCode));
    edtSite->setText(V.Site);
    // A new bud dissection's site is always the same text.
    if (FMember.Member == TMember::Bud && FAdding)
        edtSite->setText(BudSite());
    FVirusTestTypeID = V.VirusTestTypeID;
    // The kinds without growth stages never create this box, so the pointer is tested; the zone,
    // depth and virus controls below are handled the same way.
    if (cbxGrowthId)
        FillGrowthStages(V.GrowthID);
    FSoilTypeID = V.SoilTypeID;
    FTestDepth = V.TestDepth;
    FTestDepthID = V.TestDepthID;
    FSiteIrrigated = V.SiteIrrigated;
    FZoneMapID = V.ZoneMapID;
    if (cbxSoilType)
        FillSoilZones(V.SoilTypeID);
    if (cbSoilTestDepths) {
        // A new record takes its depth from the list; an older one with only a typed depth keeps the free box.
        SetDepthMode(FAdding || V.TestDepthID > 0 || V.TestDepth <= 0);
        FillTestDepths(V.TestDepthID);
        // A negative depth means not entered and shows as an empty box, while 0 is a real entry
        // and shows as "0".
        edtTestDepth->setText(V.TestDepth >= 0 ? QString::number(V.TestDepth) : QString());
    }
    if (cbVirusTestTypes) {
        FillVirusTestTypes(V.VirusTestTypeID);
        edtTestID->setText(V.TestID);
        edtComment->setText(V.Comment);
    }
}

// An ID that is not in the list leaves nothing selected, as findData then gives -1. The vineyard
// option decides which stages are listed.
void TfrmTestRecsMaint::FillGrowthStages(int Selected)
{
    cbxGrowthId->clear();
    for (const TGrowthStage &g : GrowthStages(ProgramOptions::LastInputs().VitOnly))
        cbxGrowthId->addItem(g.Name, g.ID);
    cbxGrowthId->setCurrentIndex(cbxGrowthId->findData(Selected));
}

void TfrmTestRecsMaint::NewGrowthStage()
{
    TovQuery stages;
    stages.SetDatabaseName(dbUtil::CurrentDataAlias);
    stages.SetSQL(QStringLiteral("SELECT * FROM GrowthStagesMaster"));
    // The query is opened live because the add dialog puts its new row into it; the ID of that row
    // is read from the same query afterwards.
    stages.SetRequestLive(true);
    dbUtil::SafeOpenDataset(&stages, dbUtil::ooReRaise);
    if (!MasterItemDialogs::AddGrowthStage(&stages))
        return;
    // The stage just added is the record's.
    const int added = stages.FieldByName(QStringLiteral("GrowthID"))->AsInteger();
    FillGrowthStages(added);
}

// Shows either the depth list or the typed depth, never both. FDepthList remembers the choice, and
// Values uses it to decide which of the two controls to read.
void TfrmTestRecsMaint::SetDepthMode(bool List)
{
    FDepthList = List;
    cbSoilTestDepths->setVisible(List);
    btnSoilTestDepths->setVisible(List);
    edtTestDepth->setVisible(!List);
    lblCms->setVisible(!List);
}

void TfrmTestRecsMaint::FillTestDepths(int Selected)
{
    cbSoilTestDepths->clear();
    for (const TListEntry &d : SoilTestDepthList())
        cbSoilTestDepths->addItem(d.Name, d.ID);
    cbSoilTestDepths->setCurrentIndex(cbSoilTestDepths->findData(Selected));
}

// An ID of 0 or less selects nothing without a search of the list.
void TfrmTestRecsMaint::FillSoilZones(int Selected)
{
    cbxSoilType->clear();
    for (const TListEntry &z : SoilZones())
        cbxSoilType->addItem(z.Name, z.ID);
    cbxSoilType->setCurrentIndex(Selected > 0 ? cbxSoilType->findData(Selected) : -1);
}

void TfrmTestRecsMaint::CropChosen()
{
    // In a vineyard dataset a new record takes the block's present growth stage, when the list has it.
    if (!FAdding || !ProgramOptions::LastInputs().VitOnly || lkupCropCode->currentIndex() < 0)
        return;
    // A block without a stage gives 0 and changes nothing, and neither does a stage missing from
    // the list: whatever the stage box already shows is kept.
    const int block = lkupCropCode->currentData(kBlockGrowthRole).toInt();
    if (block > 0 && cbxGrowthId->findData(block) >= 0)
        cbxGrowthId->setCurrentIndex(cbxGrowthId->findData(block));
}

void TfrmTestRecsMaint::FillVirusTestTypes(int Selected)
{
    cbVirusTestTypes->clear();
    for (const TVirusTestType &t : VirusTestTypes())
        cbVirusTestTypes->addItem(t.Name, t.ID);
    cbVirusTestTypes->setCurrentIndex(cbVirusTestTypes->findData(Selected));
}

// Reads the header as the controls now show it, together with what SetValues kept aside.
// RefreshCropCodes calls it while the dialog is still half filled and the callers of the dialog
// after it has closed, so it must cope with empty boxes and cannot rely on the window being on
// screen.
THeaderRow TfrmTestRecsMaint::Values() const
{
    THeaderRow v;
    v.JobNo = FJobNo;
    v.Notes = FNotes;
    if (cbxPdkId->currentIndex() >= 0)
        if (auto *a = static_cast<TAreaInfo *>(Global::ItemObject(cbxPdkId, cbxPdkId->currentIndex())))
            v.PdkID = a->PdkID;
    // Whole days only: 45000.75 becomes 45000.
    v.TheDate = std::floor(cbxDate->Value());
    // A bud record's season is worked out from its date again, not read from the disabled box, so
    // the two cannot differ.
    v.Year = FMember.Member == TMember::Bud ? BudSeason(v.TheDate) : cbxYear->currentText().trimmed();
    v.CropCode = lkupCropCode->currentIndex() >= 0 ? lkupCropCode->currentData().toString() : QString();
    // The code "#" stands for no crop; a record never leaves here with an empty crop code.
    if (v.CropCode.isEmpty())
        v.CropCode = QStringLiteral("#");
    v.Site = edtSite->text();
    if (cbxGrowthId)
        v.GrowthID = cbxGrowthId->currentIndex() >= 0 ? cbxGrowthId->currentData().toInt() : 0;
    v.ZoneMapID = FZoneMapID;
    v.SiteIrrigated = FSiteIrrigated;
    v.SoilTypeID = FSoilTypeID;
    // isVisibleTo tells whether the box would show if the dialog did, so the test still works
    // after the dialog has closed, when isVisible would be false. A zone the user could not see
    // keeps its stored value.
    if (cbxSoilType && cbxSoilType->isVisibleTo(this))
        v.SoilTypeID = cbxSoilType->currentIndex() >= 0 ? cbxSoilType->currentData().toInt() : 0;
    v.TestDepth = FTestDepth;
    v.TestDepthID = FTestDepthID;
    if (cbSoilTestDepths) {
        // Only the depth control on show is read; the other value stays as the record had it. An
        // empty box gives -1, which SetValues shows as empty again.
        if (FDepthList)
            v.TestDepthID = cbSoilTestDepths->currentIndex() >= 0 ? cbSoilTestDepths->currentData().toInt() : 0;
        else
            v.TestDepth = edtTestDepth->text().trimmed().isEmpty() ? -1 : edtTestDepth->text().trimmed().toInt();
    }
    if (cbVirusTestTypes) {
        // A user who does not see the list keeps the record's type (0 for a new record).
        v.VirusTestTypeID = cbVirusTestTypes->isVisibleTo(this) && cbVirusTestTypes->currentIndex() >= 0
                                ? cbVirusTestTypes->currentData().toInt()
                                : FVirusTestTypeID;
        v.TestID = edtTestID->text();
        v.Comment = edtComment->text();
    }
    return v;
}

// Gives the message of the first check that fails, or an empty string when all pass, and for most
// failures moves the focus to the field concerned.
QString TfrmTestRecsMaint::Check()
{
    const THeaderRow v = Values();
    if (v.PdkID <= 0) {
        cbxPdkId->setFocus();
        return QStringLiteral("Please specify a Farm / Paddock before proceeding.");
    }
    if (v.TheDate <= 0)
        return QStringLiteral("Please specify a Date before proceeding.");
    if (v.Year.isEmpty()) {
        cbxYear->setFocus();
        return QStringLiteral("Please specify a Season before proceeding.");
    }
    if (v.Site.trimmed().isEmpty()) {
        edtSite->setFocus();
        return QStringLiteral("Please specify a Site Number before proceeding.");
    }
    // Comes last because it searches with the paddock, date and site, which the tests above have
    // found to be filled in. The record's own job number goes along, since an edited record is
    // itself stored already.
    if (CountDuplicates(FMember, v.JobNo, v.PdkID, v.TheDate, v.Site) > 0) {
        edtSite->setFocus();
        return FMember.Member == TMember::Bud
                   ? QStringLiteral("A record for this Farm / Paddock and Date already exists.")
                   : QStringLiteral("A record for this Farm / Paddock, Date and Site already exists.");
    }
    return {};
}

void TfrmTestRecsMaint::done(int Result)
{
    // OK (result 1) closes only when every check passes.
    if (Result != QDialog::Accepted) {
        T_KeyDlgForm::done(Result);
        return;
    }
    // A failed check returns before the base call, and an exception from it skips that call as
    // well, so in both cases the dialog stays open with what was typed.
    AppHooks::Guarded([this] {
        const QString failure = Check();
        if (!failure.isEmpty()) {
            Note(windowTitle(), failure);
            return;
        }
        T_KeyDlgForm::done(QDialog::Accepted);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// The window

TfrmTestRecs::TfrmTestRecs(const TMemberInfo &Member, QWidget *Parent) : T_KeyForm(Parent), FMember(Member)
{
    setObjectName(Member.WindowClass.mid(1));
    setWindowTitle(Member.Caption);
    SetHelpContext(Member.HelpContext);
    resize(860, 560);

    mol = Named(new TMultiOutline(this), "mol");
    mol->ItemSeparator = Member.Separator;
    mol->setToolTip(QStringLiteral("Double Click to Edit Item..."));
    auto *grp = Named(new QGroupBox(QStringLiteral("Sort By"), this), "grpSortBy");
    grp->setToolTip(QStringLiteral("Sort order of the box above"));
    auto *grpLayout = new QHBoxLayout(grp);
    for (int i = 0; i < 2; ++i) {
        SortBy[i] = new QRadioButton(Member.SortItems.value(i), grp);
        grpLayout->addWidget(SortBy[i]);
        // Both buttons report a change of sorting, one going off and one going on. Only the one
        // going on is followed, so the outline is filled once.
        connect(SortBy[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on && !FFilling)
                AppHooks::Guarded([this] { SortChanged(); });
        });
    }
    // The first choice is set under FFilling because SortChanged would otherwise run before the
    // grid, the menus and the outline's contents exist.
    FFilling = true;
    SortBy[0]->setChecked(true);
    FFilling = false;

    auto *pnl01 = Named(new QWidget(this), "pnl01");
    auto *hdr = new QGridLayout(pnl01);
    lblFarmPdk = Named(new QLabel(pnl01), "lblFarmPdk");
    lblDate = Named(new QLabel(pnl01), "lblDate");
    lblSite = Named(new QLabel(pnl01), "lblSite");
    lblCrop = Named(new QLabel(pnl01), "lblCrop");
    lblSeason = Named(new QLabel(pnl01), "lblSeason");
    hdr->addWidget(lblFarmPdk, 0, 0, 1, 4);
    const bool virus = Member.Member == TMember::Virus;
    std::vector<std::pair<const char *, QLabel *>> fields{
        {"Date", lblDate}, {virus ? "Sample ID" : "Site", lblSite}, {"Crop", lblCrop}, {"Season", lblSeason}};
    if (Member.Member == TMember::Water) {
        // The source and the date are edited here: there is no dialog.
        fields.clear();
        // The labels are hidden and not left out, because RefreshTestItems and
        // EnableRecordControls use them for all kinds without testing for null.
        for (QLabel *l : {lblDate, lblSite, lblCrop, lblSeason})
            l->hide();
        cbxPump = Named(new QComboBox(pnl01), "cbxPump");
        cbxPump->setEditable(true);
        cbxPump->lineEdit()->setMaxLength(50);
        cbxTheDate = Named(new TovDBDateEdit(pnl01), "cbxTheDate");
        cbxTheDate->setToolTip(QStringLiteral("Press Space Bar for calendar"));
        btnSave = Named(new QPushButton(QStringLiteral("Save"), pnl01), "btnSave");
        btnSave->setToolTip(QStringLiteral("Save"));
        btnCancelEdit = Named(new QPushButton(QStringLiteral("Cancel"), pnl01), "btnCancelEdit");
        btnCancelEdit->setToolTip(QStringLiteral("Cancel"));
        hdr->addWidget(new QLabel(QStringLiteral("Pump / Water Source"), pnl01), 1, 0);
        hdr->addWidget(cbxPump, 2, 0, 1, 2);
        hdr->addWidget(new QLabel(QStringLiteral("Date"), pnl01), 1, 2);
        hdr->addWidget(cbxTheDate, 2, 2);
        hdr->addWidget(btnSave, 2, 3);
        hdr->addWidget(btnCancelEdit, 3, 3);
        connect(btnSave, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SaveWaterRecord(); }); });
        connect(btnCancelEdit, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { CancelWaterEdit(); }); });
        FillWaterSources();
    }
    const bool vitOnly = ProgramOptions::LastInputs().VitOnly;
    if (Member.Member == TMember::Sap || Member.Member == TMember::Leaf) {
        lblStage = Named(new QLabel(pnl01), "lblStage");
        fields.push_back({Member.Member == TMember::Leaf && vitOnly ? "Phenology" : "Growth Stage", lblStage});
    }
    if (Member.Member == TMember::Soil) {
        lblTestDepth = Named(new QLabel(pnl01), "lblTestDepth");
        fields.push_back({"Test Depth", lblTestDepth});
    }
    // The zone or region shows with the zones option (never in the sap window).
    if ((Member.Member == TMember::Soil || Member.Member == TMember::Leaf) && ProgramOptions::Flags().SoilLeafZone) {
        lblZone = Named(new QLabel(pnl01), "lblZone");
        fields.push_back({"Zone / Region", lblZone});
    }
    if (Member.Member == TMember::Leaf && vitOnly)
        setWindowTitle(QStringLiteral("Petiole Test and Nutrition Recommendations"));
    if (virus) {
        lblTestType = Named(new QLabel(pnl01), "lblTestType");
        lblTestID = Named(new QLabel(pnl01), "lblTestID");
        lblComment = Named(new QLabel(pnl01), "lblComment");
        fields.push_back({"Test Type", lblTestType});
        fields.push_back({"Test ID", lblTestID});
        fields.push_back({"Comment", lblComment});
    }
    int col = 0;
    for (const auto &[caption, label] : fields) {
        // Four to a line: the virus record's own three below the family's.
        const int line = col / 4 * 2;
        // Each line takes two grid rows, the caption above its value. The sixth field has col 5,
        // so line is 2: its caption goes to row 3 and its value to row 4, both in column 1.
        hdr->addWidget(new QLabel(QString::fromLatin1(caption), pnl01), 1 + line, col % 4);
        hdr->addWidget(label, 2 + line, col % 4);
        ++col;
    }
    auto *nav = new QHBoxLayout;
    btFirst = Named(new QPushButton(QStringLiteral("|<"), this), "btFirst");
    btFirst->setToolTip(QStringLiteral("First site"));
    btPrior = Named(new QPushButton(QStringLiteral("<"), this), "btPrior");
    btPrior->setToolTip(QStringLiteral("Previous site"));
    btNext = Named(new QPushButton(QStringLiteral(">"), this), "btNext");
    btNext->setToolTip(QStringLiteral("Next site"));
    btLast = Named(new QPushButton(QStringLiteral(">|"), this), "btLast");
    btLast->setToolTip(QStringLiteral("Last site"));
    for (QPushButton *b : {btFirst, btPrior, btNext, btLast})
        nav->addWidget(b);
    nav->addStretch();
    // The four buttons pass any index they like; MoveTo keeps it within the records, so Previous
    // on the first site and Next on the last stay where they are.
    connect(btFirst, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { MoveTo(0); }); });
    connect(btPrior, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { MoveTo(FCurrent - 1); }); });
    connect(btNext, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { MoveTo(FCurrent + 1); }); });
    connect(btLast, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { MoveTo(int(FHeaders.size()) - 1); }); });

    DBGrid1 = Named(new QTableWidget(this), "DBGrid1");
    // Nutrients have no guide; salt shows whether an item is numeric.
    QStringList columns{QStringLiteral("Test Item"), QStringLiteral("Guide"), QStringLiteral("Result"),
                        QStringLiteral("Comment")};
    // Dropping Guide moves the later columns one to the left, which is why the result and comment
    // columns are looked up by heading below.
    if (!Member.MasterHasGuide)
        columns.removeAt(1);
    if (Member.Member == TMember::Bud) {
        // One result column per node, "Node" above the number.
        columns = {QStringLiteral("Test Item")};
        for (int n = 1; n <= BudNodes; ++n)
            columns << QStringLiteral("Node\n%1").arg(n);
    }
    if (Member.Member == TMember::Salt)
        columns << QStringLiteral("IsNumeric");
    DBGrid1->setColumnCount(int(columns.size()));
    DBGrid1->setHorizontalHeaderLabels(columns);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    const QHash<QString, int> widths{{QStringLiteral("Test Item"), 130}, {QStringLiteral("Guide"), 80},
                                     {QStringLiteral("Result"), 60}, {QStringLiteral("Comment"), 150},
                                     {QStringLiteral("IsNumeric"), 60}};
    if (Member.Member == TMember::Bud)
        DBGrid1->horizontalHeader()->setMinimumHeight(36);
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, Member.Member == TMember::Bud ? (c == 0 ? 110 : 44) : widths.value(columns[c]));
    // Both lookups give -1 for the bud window, whose grid has one column per node in place of
    // these two.
    FResultColumn = int(columns.indexOf(QStringLiteral("Result")));
    FCommentColumn = int(columns.indexOf(QStringLiteral("Comment")));
    TextRules::LimitColumn(DBGrid1, FCommentColumn, LabTests::ItemCommentLength);
    // A locked result is passed over: the cursor goes on to the comment.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Moving the cell raises this signal again, but then with the comment column, so it ends
        // after one step. While the grid is being filled the cursor is left alone.
        if (!FFilling && column == FResultColumn && ResultLocked(row))
            DBGrid1->setCurrentCell(row, FCommentColumn);
    });
    // The signal also comes when code puts items into the grid; without the test of FFilling each
    // refill would write all its cells back to the database. What the user typed is passed on by
    // column, and the setters store it at once.
    connect(DBGrid1, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (FFilling)
            return;
        AppHooks::Guarded([this, row, column] {
            const QString text = DBGrid1->item(row, column)->text();
            if (Bud()) {
                // The bud grid's column number is the node number, as column 0 holds the item's
                // name.
                if (column >= 1)
                    SetBudNode(row, column, text);
                return;
            }
            if (column == FResultColumn)
                SetResult(row, text);
            else if (column == FCommentColumn)
                SetComment(row, text);
        });
    });

    PopupMenu1 = new QMenu(this);
    mniEditRec = PopupMenu1->addAction(QStringLiteral("Edit Test Item"));
    mniGenItems = PopupMenu1->addAction(QStringLiteral("Generate Test Items"));
    mniDeleteAll = nullptr;
    mniSetup = nullptr;
    const bool soil = Member.Member == TMember::Soil;
    // Shared by the soil window, which places this entry before the setup, and by the others,
    // which place it after. The entry starts disabled; EnableRecordControls and, for soil,
    // UpdateState switch it on for an administrator.
    auto addDeleteAll = [this, &Member] {
        mniDeleteAll = PopupMenu1->addAction(Member.DeleteAllCaption);
        mniDeleteAll->setEnabled(false);
        connect(mniDeleteAll, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { DeleteAllRecords(); }); });
    };
    // The soil window's deletes come before its setup.
    if (soil) {
        PopupMenu1->addSeparator();
        mniDeleteSite = PopupMenu1->addAction(QStringLiteral("Delete record for this Site only"));
        connect(mniDeleteSite, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { DeleteRecord(); }); });
        addDeleteAll();
    }
    if (!Member.SetupCaption.isEmpty()) {
        PopupMenu1->addSeparator();
        mniSetup = PopupMenu1->addAction(Member.SetupCaption);
        connect(mniSetup, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { TestItemsSetup(); }); });
    }
    if (!soil && !Member.DeleteAllCaption.isEmpty()) {
        PopupMenu1->addSeparator();
        addDeleteAll();
    }
    if (soil || Member.Member == TMember::Leaf) {
        mnuSoilTypesSeparator = PopupMenu1->addSeparator();
        mniSoilTypes = PopupMenu1->addAction(QStringLiteral("Soil Type Zones and Regions ..."));
        connect(mniSoilTypes, &QAction::triggered, this, [this] {
            AppHooks::Guarded([this] {
                if (FReadOnly)
                    return;
                // Zone names may have changed: the record is shown again.
                if (SoilTypesForms::ShowSoilTypesList())
                    SelectRecord(QString(), CurrentJobNo());
            });
        });
        const bool zones = ProgramOptions::Flags().SoilLeafZone;
        // The separator is hidden along with its entry, so no empty section is left in the menu.
        mnuSoilTypesSeparator->setVisible(zones);
        mniSoilTypes->setVisible(zones);
    }
    // The members' laboratory file imports, each of its data kind.
    const auto importEntry = [this](QMenu *Menu, const QString &Caption, int Kind,
                                    const QString &Name = QStringLiteral("mniImportGenericCSV")) {
        QAction *a = Menu->addAction(Caption);
        a->setObjectName(Name);
        connect(a, &QAction::triggered, this, [this, Kind] { AppHooks::Guarded([this, Kind] { ImportData(Kind); }); });
        // Collected here so that read-only mode can hide all imports and PrepareToolsMenu can
        // enable or disable them together.
        FImportActions << a;
    };
    // The season's records written to a file the import reads back.
    const auto exportEntry = [this](const QString &Caption, int Kind) {
        mniExport = PopupMenu1->addAction(Caption);
        mniExport->setObjectName(QStringLiteral("mniExport"));
        connect(mniExport, &QAction::triggered, this,
                [Kind] { AppHooks::Guarded([Kind] { TestRecordForms::ShowTestDataExport(Kind); }); });
    };
    // The import and export numbers are separate series and must not be mixed: leaf is 5 for the
    // import but 1 for the export, sap 7 and 2, nutrients 8 and 3, and soil 4 and 0.
    switch (Member.Member) {
    case TMember::Soil:
        PopupMenu1->addSeparator();
        mnuImport = PopupMenu1->addMenu(QStringLiteral("&Import..."));
        importEntry(mnuImport, QStringLiteral("Generic CSV Soil Test Data"), 4);
        importEntry(mnuImport, QStringLiteral("Rinex SoilTRAX Soil Test Data"), 1, QStringLiteral("mniImportSoilTrax"));
        exportEntry(QStringLiteral("Export CSV File..."), 0);
        break;
    case TMember::Leaf:
    case TMember::Sap:
        PopupMenu1->addSeparator();
        mnuImport = PopupMenu1->addMenu(QStringLiteral("Import Test Data"));
        importEntry(mnuImport, QStringLiteral("Generic CSV Data"), Member.Member == TMember::Sap ? 7 : 5);
        exportEntry(QStringLiteral("Export Test Data"), Member.Member == TMember::Sap ? 2 : 1);
        break;
    case TMember::Nutrient: {
        PopupMenu1->addSeparator();
        mnuImport = PopupMenu1->addMenu(QStringLiteral("Import"));
        // The Quenalt import is not offered in this window.
        mnuImport->addAction(QStringLiteral("Quenalt Data"))->setVisible(false);
        importEntry(mnuImport, QStringLiteral("Generic CSV Data"), 8);
        exportEntry(QStringLiteral("Export Data"), 3);
        break;
    }
    case TMember::Bud:
        PopupMenu1->addSeparator();
        importEntry(PopupMenu1, QStringLiteral("Import Generic CSV Data"), 6);
        break;
    default:
        break;
    }
    // The state of the imports is worked out each time the menu opens, as farms may have been
    // added meanwhile.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { AppHooks::Guarded([this] { PrepareToolsMenu(); }); });
    connect(mniEditRec, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { EditRecord(); }); });
    connect(mniGenItems, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { GenerateItems(); }); });

    auto button = [this](const char *name, const QString &caption, const QString &hint) {
        auto *b = Named(new QPushButton(caption, this), name);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        return b;
    };
    Tools = button("Tools", QStringLiteral("&Tools"), QStringLiteral("Tools Menu"));
    btnBrowse = button("btnBrowse", QStringLiteral("&Browse"), QStringLiteral("Browse all records"));
    btnAdd = button("btnAdd", QStringLiteral("&Add"), QString());
    btnDelete = button("btnDelete", QStringLiteral("&Delete"), QStringLiteral("Delete the current record"));
    btNotes = button("btNotes", QStringLiteral("&Notes"), QString());
    // A vineyard's leaf records turn into nutrient advice.
    if (Member.Member == TMember::Leaf && vitOnly) {
        btnMeradoRecmd = button("btnMeradoRecmd", QStringLiteral("Recommendation"), QString());
        connect(btnMeradoRecmd, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { Recommendation(); }); });
    }
    if (Member.Member != TMember::Nutrient) {
        btRpts = button("btRpts", QStringLiteral("&Reports"), QStringLiteral("Reports Menu"));
        // A small function object that the report entries copy into their handlers, so they all
        // open their screens in the same way.
        const auto open = [this](const QString &Caption, const QString &Screen, const QVariantList &Args) {
            ScafoldCommands::OpenScreenFor(Caption, Screen, Args, QStringLiteral("TfrmTestRecs.btRptsClick"));
        };
        const bool soil = Member.Member == TMember::Soil;
        if (soil || Member.Member == TMember::Leaf || Member.Member == TMember::Sap) {
            mnuReports = new QMenu(this);
            mnuReports->setObjectName(QStringLiteral("mnuReports"));
            const QString what = soil ? QStringLiteral("Soil") : QStringLiteral("Soil, Sap  && Leaf");
            const std::tuple<QString, QString, QVariantList, const char *> entries[] = {
                {what + QStringLiteral(" Test Results (by Paddock)"), QStringLiteral("ShowSoilLeafReports"), {0},
                 "miReportsByPaddock"},
                {what + QStringLiteral(" Test Results (By Crop)"), QStringLiteral("ShowSoilLeafReports"), {1},
                 "miReportsByCrop"},
                {soil ? QStringLiteral("Soil && Leaf Tests Graphs") : what + QStringLiteral(" Tests Graphs"),
                 QStringLiteral("ShowSoilLeafTestGraphs"), {}, "miReportsGraphs"}};
            for (const auto &[caption, screen, args, name] : entries) {
                QAction *a = mnuReports->addAction(caption);
                a->setObjectName(QLatin1String(name));
                // The handler copies the caption, screen and arguments. The table they come from
                // lives only while the constructor runs, so references would dangle by the time
                // the entry is used.
                connect(a, &QAction::triggered, this, [open, caption, screen, args] { open(caption, screen, args); });
            }
            connect(btRpts, &QPushButton::clicked, this,
                    [this] { mnuReports->popup(btRpts->mapToGlobal(QPoint(0, btRpts->height()))); });
        } else {
            const QString screen = Member.Member == TMember::Water   ? QStringLiteral("ShowWaterTestReports")
                                   : Member.Member == TMember::Virus ? QStringLiteral("ShowVirusTestReports")
                                   : Member.Member == TMember::Salt  ? QStringLiteral("ShowSaltTestReports")
                                                                     : QStringLiteral("ShowBudDissectionReports");
            connect(btRpts, &QPushButton::clicked, this, [open, screen] { open(QStringLiteral("Reports"), screen, {}); });
        }
    }
    HelpButton = button("HelpButton", QStringLiteral("&Help"), QStringLiteral("Help and Information..."));
    btClose = button("btClose", QStringLiteral("&Close"), QStringLiteral("Close the form"));
    connect(Tools, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(Tools->mapToGlobal(QPoint(0, Tools->height()))); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { Browse(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { AddRecord(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DeleteRecord(); }); });
    connect(btNotes, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { EditNotes(); }); });
    connect(btClose, &QPushButton::clicked, this, [this] {
        // A water record typed and not saved is saved on the way out; one that cannot be is dropped after its note.
        if (Water() && !FReadOnly)
            AppHooks::Guarded([this] {
                const THeaderRow h = FCurrent >= 0 ? FHeaders[size_t(FCurrent)] : THeaderRow();
                // Two cases need saving: a new number has been drawn, or the source or date
                // differs from the stored header. Dates are compared by whole days, so a stored
                // time of day does not count as a change.
                if (FNewWaterJobNo > 0 || (FCurrent >= 0 && (cbxPump->currentText().trimmed() != h.Pump ||
                                                             std::floor(cbxTheDate->Value()) != std::floor(h.TheDate))))
                    SaveWaterRecord();
            });
        // Stands outside the guarded save, so the window closes whether or not there was something
        // to save.
        reject();
    });
    connect(HelpButton, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { AppHooks::Hooks().ShowHelp(this, HelpContext()); }); });

    auto *left = new QVBoxLayout;
    left->addWidget(mol, 1);
    left->addWidget(grp);
    auto *right = new QVBoxLayout;
    right->addWidget(pnl01);
    right->addLayout(nav);
    right->addWidget(DBGrid1, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(right, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Tools, btnBrowse, btnAdd, btnDelete, btNotes})
        buttons->addWidget(b);
    if (btnMeradoRecmd)
        buttons->addWidget(btnMeradoRecmd);
    if (btRpts)
        buttons->addWidget(btRpts);
    buttons->addStretch();
    buttons->addWidget(HelpButton);
    buttons->addWidget(btClose);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(buttons);

    // Selections made by code while FFilling is set are passed over; that code calls SelectNode
    // itself once the outline is complete.
    mol->OnSelect = [this] {
        if (!FFilling)
            AppHooks::Guarded([this] { SelectNode(); });
    };
    // Mouse events of a scrolling view arrive at its viewport, so the filter for the double-click
    // has to sit there and not on the outline.
    mol->viewport()->installEventFilter(this);

    // Asked once the menus exist, since the entries are hidden here one by one. The buttons are
    // not hidden but kept disabled by EnableRecordControls and UpdateState, which test the same
    // field.
    FReadOnly = TestsReadOnly();
    if (FReadOnly) {
        mniEditRec->setVisible(false);
        mniGenItems->setVisible(false);
        if (mniSetup)
            mniSetup->setVisible(false);
        // Entries that a kind does not have are null and are skipped. Delete all is hidden for
        // soil only; in the other windows it stays in view but disabled.
        for (QAction *a : {mniDeleteSite, mniSoilTypes, mnuSoilTypesSeparator, FMember.Member == TMember::Soil ? mniDeleteAll : nullptr,
                           mnuImport ? mnuImport->menuAction() : nullptr})
            if (a)
                a->setVisible(false);
        for (QAction *a : std::as_const(FImportActions))
            a->setVisible(false);
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Must stay last: it selects a node, and this loads a record into the labels, the grid and the
    // buttons built above and reads FReadOnly.
    ReloadOutline();
}

TfrmTestRecs::~TfrmTestRecs()
{
    // The outline's nodes carry TAreaInfo objects that belong to this window and must be freed
    // with it.
    dBLists::FreeAreaInfoObjects(mol);
}

// The value 0 groups by season (or year for water) first, 1 by farm or water source first.
// RecordPath must build its text in the same order.
int TfrmTestRecs::Grouping() const
{
    return SortBy[1]->isChecked() ? 1 : 0;
}

// With no record under the cursor the result is 0, which is why the actions on a record test for a
// number above 0.
int TfrmTestRecs::CurrentJobNo() const
{
    return FCurrent >= 0 && FCurrent < int(FHeaders.size()) ? FHeaders[size_t(FCurrent)].JobNo : 0;
}

// Only the second level stands for a group of records. Null means that nothing, or a heading of
// the first level, is selected. Outline items are numbered from 1, so 0 and below are no
// selection.
TAreaInfo *TfrmTestRecs::SelectedArea() const
{
    const int sel = mol->SelectedItem();
    if (sel <= 0 || mol->Items(sel)->Level() != 2)
        return nullptr;
    return static_cast<TAreaInfo *>(mol->Items(sel)->Data);
}

// Fills the outline anew for the kind and grouping. Callers set FFilling around it and choose a
// node afterwards, and a caller that wants to return to the same group copies its ID and season
// first, as SortChanged does.
void TfrmTestRecs::RefreshMOL()
{
    // Window item 0 groups by season, the fill's mode 1.
    const int mode = Grouping() == 0 ? 1 : 0;
    switch (FMember.Member) {
    case TMember::Nutrient:
        dBLists::FillMOLNutrientRecs(mol, mode, true);
        break;
    case TMember::Virus:
        dBLists::FillMOLVirusRecs(mol, mode, true);
        break;
    case TMember::Sap:
        dBLists::FillMOLSapRecs(mol, mode, true);
        break;
    case TMember::Leaf:
        dBLists::FillMOLLeafRecs(mol, mode, true);
        break;
    case TMember::Soil:
        dBLists::FillMOLSoilRecs(mol, mode, true);
        break;
    case TMember::Bud:
        dBLists::FillMOLBudRecs(mol, mode, true);
        break;
    case TMember::Water:
        // Water's fill numbers "By Year" 3; no farm filter applies.
        dBLists::FillMOLWaterRecs(mol, Grouping() == 0 ? 3 : 0);
        break;
    default:
        dBLists::FillMOLSaltRecs(mol, mode, true);
        break;
    }
}

// Opens the first heading and selects item 2, the first entry below it, because item 1 is only a
// heading. The selection is made under FFilling and followed by one call of SelectNode, which also
// puts an empty outline's window into its blank state.
void TfrmTestRecs::ReloadOutline()
{
    FFilling = true;
    RefreshMOL();
    if (mol->ItemCount() > 0) {
        mol->Items(1)->Expand();
        if (mol->ItemCount() > 1)
            mol->SetSelectedItem(2);
    }
    FFilling = false;
    SelectNode();
}

// Brings the whole window in line with the selected node. The old headers are dropped first, so a
// heading shows no record. EnableRecordControls switches by the selection and UpdateState then
// narrows that to whether a record exists, so their order matters: a node without records ends
// with the grid and Delete disabled.
void TfrmTestRecs::SelectNode()
{
    FHeaders.clear();
    FCurrent = -1;
    const TAreaInfo *area = SelectedArea();
    if (area)
        FilterRecords(area);
    EnableRecordControls(area != nullptr);
    RefreshTestItems();
    UpdateState();
}

// Loads the headers of the node and stands on the first one. After its note the error is thrown
// on, so SelectNode does not continue as if the load had worked.
void TfrmTestRecs::FilterRecords(const TAreaInfo *Area)
{
    try {
        // A water node is identified by the VarietyID of its area object, the other kinds by the
        // paddock; the season or year is used by both.
        FHeaders = Water() ? LoadWaterHeaders(Area->VarietyID, Area->Year) : LoadHeaders(FMember, Area->PdkID, Area->Year);
        FCurrent = FHeaders.empty() ? -1 : 0;
    } catch (const std::exception &e) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("FilterRecords()\n\n") + QString::fromUtf8(e.what()),
                                   VekMessage::mkNote, VekMessage::taCenter);
        throw;
    }
}

// With five records, Next on index 4 asks for 5 and gets 4, and Previous on index 0 asks for -1
// and gets 0. An empty list must return first, as std::clamp is undefined when its upper bound is
// below the lower one.
void TfrmTestRecs::MoveTo(int Index)
{
    if (FHeaders.empty())
        return;
    FCurrent = std::clamp(Index, 0, int(FHeaders.size()) - 1);
    RefreshTestItems();
    UpdateState();
}

// Reads the current record's rows from the database and repaints the labels, the grid and the
// notes button. It is called after each move and after changes that add or remove rows, so the
// lists in memory match what is stored.
void TfrmTestRecs::RefreshTestItems()
{
    FItems.clear();
    FBudRows.clear();
    const int jobNo = CurrentJobNo();
    if (Bud()) {
        // The work table holds the record under the cursor only.
        BuildBudWork(jobNo);
        if (jobNo > 0)
            FBudRows = LoadBudWork(jobNo);
    } else if (jobNo > 0) {
        FItems = LoadItems(FMember, jobNo);
    }
    // Without a current record a default header is used, so the labels below come out blank and
    // need no separate path.
    const THeaderRow h = FCurrent >= 0 ? FHeaders[size_t(FCurrent)] : THeaderRow();
    lblFarmPdk->setText(FCurrent >= 0 ? h.FarmPdk : QString());
    lblDate->setText(FCurrent >= 0 ? QStringLiteral(" ") + DateText(h.TheDate) : QString());
    lblSite->setText(h.Site);
    lblCrop->setText(FCurrent >= 0 ? QStringLiteral(" ") + h.Variety : QString());
    lblSeason->setText(FCurrent >= 0 ? QStringLiteral(" ") + h.Year : QString());
    // This label and the ones tested below exist only in the windows of the kinds that show them.
    if (lblStage)
        lblStage->setText(FCurrent >= 0 ? QStringLiteral(" ") + h.Stage : QString());
    if (lblTestDepth)
        lblTestDepth->setText(FCurrent >= 0 ? SoilDepthText(h) : QString());
    // The Wendmoor mode names the paddock zone instead of the soil zone or region.
    if (lblZone)
        lblZone->setText(CompanySettings::IsWendmoor() ? h.PdkZoneName : h.Soil);
    if (Water())
        ShowWaterHeader();
    if (lblTestType) {
        lblTestType->setText(h.VirusTestType);
        lblTestID->setText(h.TestID);
        lblComment->setText(h.Comment);
    }
    FillGrid();
    UpdateNotesButton();
}

// Paints the grid from FItems or FBudRows without reading the database, so the setters also use it
// to put the stored value back after a refused entry. FFilling must be cleared on both ways out,
// or later typing would not be saved.
void TfrmTestRecs::FillGrid()
{
    FFilling = true;
    if (Bud()) {
        DBGrid1->setRowCount(int(FBudRows.size()));
        for (int r = 0; r < int(FBudRows.size()); ++r) {
            const TBudRow &b = FBudRows[size_t(r)];
            auto *name = new QTableWidgetItem(b.LongName);
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            DBGrid1->setItem(r, 0, name);
            for (int n = 1; n <= BudNodes; ++n) {
                // Nodes count from 1 and the results from 0, so node 1 is found at index 0.
                const QVariant &v = b.Results[size_t(n - 1)];
                // A node without a result stays empty and so can be told from a stored 0.
                auto *cell = new QTableWidgetItem(v.isNull() ? QString() : QString::number(v.toDouble()));
                if (FReadOnly)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                DBGrid1->setItem(r, n, cell);
            }
        }
        FFilling = false;
        return;
    }
    DBGrid1->setRowCount(int(FItems.size()));
    for (int r = 0; r < int(FItems.size()); ++r) {
        const TItemRow &i = FItems[size_t(r)];
        // Read-only mode wins over the editable argument, so no cell of a read-only user can be
        // typed in.
        auto cell = [&](int c, const QString &text, bool editable) {
            auto *item = new QTableWidgetItem(text);
            if (!editable || FReadOnly)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid1->setItem(r, c, item);
        };
        cell(0, i.LongName, false);
        if (FMember.MasterHasGuide)
            cell(1, i.Guide, false);
        cell(FResultColumn, i.Result.isNull() ? QString() : QString::number(i.Result.toDouble()), !ResultLocked(r));
        // The shade comes after the item has been put into the grid, since item() would give null
        // before. It follows the grid style of the program, with light gray when no global
        // settings object exists.
        if (ResultLocked(r))
            DBGrid1->item(r, FResultColumn)
                ->setBackground(ovGlobal ? ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color) : QColor(Qt::lightGray));
        cell(FCommentColumn, i.Comment, true);
        // Column 4 counts the Guide column in, which holds for salt only as long as its member
        // data says that it has a guide.
        if (FMember.Member == TMember::Salt)
            cell(4, i.IsNumeric ? QStringLiteral("True") : QStringLiteral("False"), false);
    }
    FFilling = false;
}

// Applies to the kinds that shade non-numeric items. A row outside the list counts as not locked,
// so the cursor handler may pass any row number.
bool TfrmTestRecs::ResultLocked(int Row) const
{
    return FMember.ShadeNonNumeric && Row >= 0 && Row < int(FItems.size()) && !FItems[size_t(Row)].IsNumeric;
}

// Follows whether a paddock and season is selected, not whether it has a record; UpdateState must
// run afterwards to switch off what needs one. The sort buttons stay enabled even without a
// selection.
void TfrmTestRecs::EnableRecordControls(bool On)
{
    for (QLabel *l : {lblFarmPdk, lblDate, lblSite, lblCrop, lblSeason})
        l->setEnabled(On);
    for (QPushButton *b : {btFirst, btPrior, btNext, btLast})
        b->setEnabled(On);
    btnBrowse->setEnabled(On);
    SortBy[0]->parentWidget()->setEnabled(true);
    btNotes->setEnabled(On && !FReadOnly);
    if (btnMeradoRecmd)
        btnMeradoRecmd->setEnabled(On && !FReadOnly);
    mniEditRec->setEnabled(On && !FReadOnly);
    if (mniDeleteAll)
        mniDeleteAll->setEnabled(On && !FReadOnly && AppContext::UserIsAdmin());
    // The test item setup is there in every state, also with nothing selected.
    if (mniSetup)
        mniSetup->setEnabled(!FReadOnly);
    DBGrid1->setEnabled(On);
}

void TfrmTestRecs::PrepareToolsMenu()
{
    // The farm list is read again, so that a farm added since the window opened counts.
    if (::Lists) {
        // The table is closed and opened again only if it was open, so its state is the same
        // afterwards.
        TovTable *farms = ::Lists->Farms();
        const bool open = farms->Active();
        if (open) {
            farms->Close();
            farms->Open();
        }
    }
    // A laboratory file names paddocks of the client's farms: without a farm there is nothing to import into.
    const bool hasFarm =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT FarmID FROM Farms WHERE ClientID = :c"),
                               {{QStringLiteral("c"), AppContext::CurrentClientID}})
            ->Eof() == false;
    // The lack of a farm disables the imports of the soil window only; read-only mode disables
    // them in all windows.
    for (QAction *a : std::as_const(FImportActions))
        a->setEnabled(!FReadOnly && (hasFarm || FMember.Member != TMember::Soil));
}

// The number of the current record is taken before the import runs. A bud import reloads the
// outline in any case, the others only when the import has run. Nutrients then return to the same
// record, while the remaining kinds start again at the outline's first entry.
void TfrmTestRecs::ImportData(int Kind)
{
    if (FReadOnly)
        return;
    const int jobNo = CurrentJobNo();
    const bool ran = TestRecordForms::ShowDataFileImport(Kind);
    if (Bud()) {
        // Whatever the import did, the records are shown again.
        ReloadOutline();
        DBGrid1->setFocus();
        return;
    }
    if (!ran)
        return;
    if (FMember.Member == TMember::Nutrient) {
        // The current record gains the nutrients in use it lacked.
        if (jobNo > 0)
            GenerateDetails(FMember, jobNo);
        SelectRecord(QString(), jobNo);
        DBGrid1->setFocus();
        return;
    }
    ReloadOutline();
}

// The record number is read before the setup screen opens. A record on show is then compared with
// the changed item list, and with none there is nothing to compare.
void TfrmTestRecs::TestItemsSetup()
{
    if (FReadOnly)
        return;
    const int jobNo = CurrentJobNo();
    ScafoldCommands::OpenScreenFor(FMember.SetupCaption, ScafoldCommands::Screen<"ShowLabTestItemsSetup">(),
                                   {FMember.SetupPage}, FMember.SetupCaption);
    if (jobNo >= 1)
        CheckTestItemsChanged(jobNo);
}

// Asks only when the record lacks items that are now in use, so a setup visit without additions
// passes in silence. The rows are read again even after an error, to show what has actually been
// stored.
void TfrmTestRecs::CheckTestItemsChanged(int JobNo)
{
    if (CountMissingItems(FMember, JobNo) <= 0)
        return;
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                            QStringLiteral("Test Items configuration has changed.\n\nWould you like "
                                                           "to add these Test Items now?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        GenerateDetails(FMember, JobNo);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), FMember.GenerateRoutine());
    }
    RefreshTestItems();
}

// Sets what depends on a record being shown. It runs after EnableRecordControls and after each
// move, and overrides the grid, the notes button and the soil deletes set there.
void TfrmTestRecs::UpdateState()
{
    btnAdd->setEnabled(!FReadOnly);
    const bool hasRecord = CurrentJobNo() > 0;
    mniGenItems->setEnabled(hasRecord && !FReadOnly);
    btnDelete->setEnabled(hasRecord && !FReadOnly);
    DBGrid1->setEnabled(hasRecord);
    btNotes->setEnabled(hasRecord && !FReadOnly);
    // The leaf and sap windows export once a record is shown.
    if (mniExport && (FMember.Member == TMember::Leaf || FMember.Member == TMember::Sap))
        mniExport->setEnabled(hasRecord);
    // The soil window's delete items follow Delete (the delete-all only for an administrator).
    if (mniDeleteSite) {
        mniDeleteSite->setEnabled(btnDelete->isEnabled());
        // This entry needs no null test of its own, because the soil window creates both delete
        // entries together.
        mniDeleteAll->setEnabled(btnDelete->isEnabled() && AppContext::UserIsAdmin());
    }
}

// The star tells of notes or of linked documents, so it can show while the notes themselves are
// empty.
void TfrmTestRecs::UpdateNotesButton()
{
    const bool notes = FCurrent >= 0 && (!FHeaders[size_t(FCurrent)].Notes.isEmpty() ||
                                         FHeaders[size_t(FCurrent)].HasLinkedDocuments);
    btNotes->setText(notes ? QStringLiteral("&Notes *") : QStringLiteral("&Notes"));
}

// Must match the full path text of the outline node exactly, as FindOutlinePath compares whole
// strings. With "|" as separator, paddock North of farm Hill in 2021 gives "2021|North / Hill" by
// season and "Hill|North / 2021" by farm. Water builds its own path in SaveWaterRecord.
QString TfrmTestRecs::RecordPath(const TTestRecord &R) const
{
    if (Grouping() == 0)
        return R.Year + FMember.Separator + R.Pdk + QStringLiteral(" / ") + R.Farm;
    return R.Farm + FMember.Separator + R.Pdk + QStringLiteral(" / ") + R.Year;
}

// Searches twice: when the first pass finds nothing the outline is filled again, because a new or
// moved record may belong to a node that is not there yet. The refill happens under FFilling, so
// no selection is acted on. The result is the item number from 1, or -1.
int TfrmTestRecs::FindOutlinePath(const QString &Path)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= mol->ItemCount(); ++i)
            if (mol->Items(i)->GetFullPath() == Path)
                return i;
        if (pass == 0) {
            FFilling = true;
            RefreshMOL();
            FFilling = false;
        }
    }
    return -1;
}

// Goes to the node of the path, or stays on the current one when the path is empty, and then to
// the record in it. All headers are loaded again, so this also serves to refresh the record on
// show.
void TfrmTestRecs::SelectRecord(const QString &Path, int JobNo)
{
    const int node = Path.isEmpty() ? mol->SelectedItem() : FindOutlinePath(Path);
    if (node > 0) {
        FFilling = true;
        // The heading above is opened so that the selected entry can be seen.
        if (mol->Items(node)->Level() == 2)
            mol->Items(node)->Parent()->Expand();
        mol->SetSelectedItem(node);
        FFilling = false;
    }
    SelectNode();
    if (node > 0 && !FHeaders.empty()) {
        for (int i = 0; i < int(FHeaders.size()); ++i)
            if (FHeaders[size_t(i)].JobNo == JobNo) {
                MoveTo(i);
                return;
            }
        // The node no longer holds the record, so the outline is filled anew and shown from its
        // start.
        ReloadOutline();
    }
}

// Water starts an empty entry in the window, which SaveWaterRecord stores later. The other kinds
// run the dialog, which stores the record before it returns, and then move to it.
void TfrmTestRecs::AddRecord()
{
    if (FReadOnly)
        return;
    if (Water()) {
        OfferTestItems();
        // A new record in the window: its number is drawn now (an abandoned one uses it up).
        FNewWaterJobNo = Formulae::GetNextPrimaryID();
        // Only the display is emptied. FCurrent still points to the earlier record, so
        // CancelWaterEdit can show it again.
        FItems.clear();
        FillGrid();
        cbxPump->setCurrentIndex(-1);
        cbxPump->setEditText(QString());
        cbxTheDate->SetValue(0);
        lblFarmPdk->setText(QString());
        cbxPump->setFocus();
        return;
    }
    TTestRecord record;
    // The record on show supplies the paddock, season, date and stage offered by the dialog.
    // Without one, today's date and the calendar year are offered and the paddock is left open.
    if (FCurrent >= 0) {
        const THeaderRow &h = FHeaders[size_t(FCurrent)];
        record.PdkID = h.PdkID;
        record.Year = h.Year;
        record.TheDate = h.TheDate;
        // Leaf and sap: the next sample is likely taken at the same stage.
        record.GrowthID = h.GrowthID;
    } else {
        record.TheDate = SysUtils::Date();
        record.Year = QString::number(SysUtils::TodayDate().year());
    }
    if (!TestRecordForms::AddTestRec(FMember, record))
        return;
    // The record takes the items made in the list.
    if (OfferTestItems())
        GenerateDetails(FMember, record.JobNo);
    // AddTestRec has filled in the farm and paddock names that the path needs.
    SelectRecord(RecordPath(record), record.JobNo);
}

// Returns true once the setup screen has been opened, whether or not items were made in it. No
// question is asked for other kinds, for a kind without a setup page, or when at least one item is
// in use.
bool TfrmTestRecs::OfferTestItems()
{
    // The kinds whose items the user makes (none are shipped for them).
    const bool userItems = FMember.Member == TMember::Soil || FMember.Member == TMember::Leaf ||
                           FMember.Member == TMember::Sap || FMember.Member == TMember::Water;
    if (!userItems || FMember.SetupCaption.isEmpty() || ItemsInUse(FMember) > 0)
        return false;
    if (VekMessage::AskYesNoYesDefault(windowTitle(), QStringLiteral("Confirmation"),
                                       QStringLiteral("There are no %1 Test Items in use yet, so a record has no "
                                                      "results to enter.\n\nWould you like to add them now?")
                                           .arg(FMember.Kind),
                                       VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    ScafoldCommands::OpenScreenFor(FMember.SetupCaption, ScafoldCommands::Screen<"ShowLabTestItemsSetup">(),
                                   {FMember.SetupPage}, FMember.SetupCaption);
    return true;
}

void TfrmTestRecs::EditRecord()
{
    // Water records are edited in the window itself.
    if (FReadOnly || CurrentJobNo() <= 0 || Water())
        return;
    // A copy, not a reference: the old paddock and season are needed for the comparison after the
    // dialog.
    const THeaderRow before = FHeaders[size_t(FCurrent)];
    TTestRecord record;
    if (!TestRecordForms::EditTestRec(FMember, before.JobNo, record))
        return;
    QString path;
    // The path is built only when the record has moved to another paddock or season; otherwise it
    // stays empty and SelectRecord keeps the node. The names are looked up here because
    // EditTestRec gives back the paddock's ID but not its farm and paddock names.
    if (record.PdkID != before.PdkID || record.Year != before.Year) {
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Farms.Farm, PaddockList.Pdk FROM PaddockList INNER JOIN "
                                                       "Farms ON PaddockList.FarmID = Farms.FarmID WHERE "
                                                       "PaddockList.PdkID = :p"),
                                        {{QStringLiteral("p"), record.PdkID}});
        if (!q->Eof()) {
            record.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
            record.Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        }
        path = RecordPath(record);
    }
    SelectRecord(path, record.JobNo);
}

// Deletes the current record and then reads the group again. If records remain, the first is
// shown. If none do, the node is taken out of the outline by hand, without a refill, so the rest
// of the tree stays as the user had it.
void TfrmTestRecs::DeleteRecord()
{
    if (FReadOnly || !SelectedArea() || CurrentJobNo() <= 0)
        return;
    if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"), FMember.DeleteQuestion,
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        LabTests::DeleteRecord(FMember, CurrentJobNo());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), FMember.DeleteRoutine());
    }
    const int node = mol->SelectedItem();
    const TAreaInfo *area = SelectedArea();
    // Read again even after an error was shown, so the window follows what the database holds and
    // a record that could not be deleted is still listed.
    FHeaders = Water() ? LoadWaterHeaders(area->VarietyID, area->Year) : LoadHeaders(FMember, area->PdkID, area->Year);
    if (!FHeaders.empty()) {
        MoveTo(0);
        return;
    }
    // The paddock and season has no record left: its node goes and a neighbour is selected.
    TOutlineNode *parent = mol->Items(node)->Parent();
    const int parentIndex = parent->Index();
    // The area object belongs to the window, so it is freed before its node goes. The pointer is
    // cleared at once, so that nothing can reach the freed object through the node.
    delete static_cast<TAreaInfo *>(mol->Items(node)->Data);
    mol->Items(node)->Data = nullptr;
    mol->Delete(node);
    FFilling = true;
    // After the delete the next entry has moved up to the same number: with item 5 of 8 gone, the
    // old 6 is now 5. With item 8 gone, min gives 7. The entry is taken only if it lies under the
    // same heading; otherwise the heading's last entry is selected, and a heading left empty is
    // deleted too.
    int a = std::min(node, mol->ItemCount());
    if (a > 0 && mol->Items(a)->Level() == 2 && mol->Items(a)->Parent()->Index() == parentIndex)
        mol->SetSelectedItem(a);
    else if (mol->Items(parentIndex)->ChildCount() > 0)
        mol->SetSelectedItem(mol->Items(parentIndex)->GetLastChild());
    else if (mol->ItemCount() > 1) {
        mol->Delete(parentIndex);
        mol->SetSelectedItem(1);
    } else
        mol->Clear();
    // Opens the heading of the new selection only when that is an entry of the second level; item
    // 1, chosen after a heading was removed, is a heading itself.
    if (mol->ItemCount() > 0 && mol->SelectedItem() > 0 && mol->Items(mol->SelectedItem())->Level() == 2) {
        mol->Items(mol->SelectedItem())->Parent()->Expand();
        mol->Items(mol->SelectedItem())->Expand();
    }
    FFilling = false;
    SelectNode();
    // Reached only when the last record of a paddock and season has gone; a delete that leaves
    // records returns earlier.
    Formulae::UpdateFormulaeYears(-1);
}

// The rights are tested here as well as in the menu's state. The deletion covers the selected
// paddock and season, not the whole kind.
void TfrmTestRecs::DeleteAllRecords()
{
    if (FReadOnly || !AppContext::UserIsAdmin() || !SelectedArea())
        return;
    if (VekMessage::AskYesNoNoDefault(
            windowTitle(), QStringLiteral("Confirmation"),
            QStringLiteral("\nAre you sure you wish to Delete all %1 Test records for this %2 / Year?")
                .arg(FMember.Kind, QStringLiteral("Paddock")),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    const TAreaInfo *area = SelectedArea();
    // Works on a list loaded for this purpose, so FHeaders is not walked while its records
    // disappear.
    for (const THeaderRow &h : LoadHeaders(FMember, area->PdkID, area->Year)) {
        try {
            LabTests::DeleteRecord(FMember, h.JobNo);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), FMember.DeleteRoutine());
            // The first failure ends the loop, so the user sees one message and not one per
            // record. Records deleted before it stay deleted, and the reload below shows what is
            // left.
            break;
        }
    }
    ReloadOutline();
}

// The rows are read again after a failure too, so the grid shows those that were added before it.
void TfrmTestRecs::GenerateItems()
{
    if (FReadOnly || CurrentJobNo() <= 0)
        return;
    try {
        GenerateDetails(FMember, CurrentJobNo());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), FMember.GenerateRoutine());
    }
    RefreshTestItems();
    DBGrid1->setFocus();
}

void TfrmTestRecs::Recommendation()
{
    const int jobNo = CurrentJobNo();
    if (jobNo <= 0)
        return;
    // Results are written as they are typed, so nothing is pending here; the answers the advice stores are seen
    // when the record is shown again.
    NutrientAdviceForm::ShowPetioleNutrientAdvice(jobNo);
    SelectRecord(QString(), jobNo);
}

void TfrmTestRecs::EditNotes()
{
    if (FReadOnly || CurrentJobNo() <= 0)
        return;
    // A reference into FHeaders, so the new notes are kept for the next visit to this record and
    // for the star on the button.
    THeaderRow &h = FHeaders[size_t(FCurrent)];
    TStringList lines;
    lines.SetText(h.Notes);
    if (!NotesEditor::ShowNotesEditor(lines, 44, nullptr, QString()))
        return;
    QString text = lines.Text();
    // TStringList ends its text with a line break after the last line. Without this trimming,
    // notes saved again and again would gain an empty line each time: "dry spot" with a line break
    // is stored as "dry spot".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    SetNotes(FMember, h.JobNo, text);
    // The notes are read back and not assumed, so the window holds what was really stored. A job
    // number of 0 means that the record no longer exists.
    const THeaderRow stored = LoadHeader(FMember, h.JobNo);
    if (stored.JobNo == 0)
        throw Exception(FMember.NotFoundText(h.JobNo));
    h.Notes = stored.Notes;
    UpdateNotesButton();
}

void TfrmTestRecs::Browse()
{
    // The member's query of the browse module (a crosstab of the results by item).
    BrowseView::BrowseDataset(windowTitle(), ::Browse ? ::Browse->Query(FMember.BrowseQuery) : nullptr,
                              {FMember.BrowseOption});
}

// Keeps the user on the same paddock and season when the grouping changes. Both are copied before
// the refill, as the area object belongs to a node that is about to be replaced.
void TfrmTestRecs::SortChanged()
{
    const TAreaInfo *area = SelectedArea();
    const int pdk = area ? area->PdkID : -1;
    const QString year = area ? area->Year : QString();
    FFilling = true;
    RefreshMOL();
    // Headings without an area object are passed over. The first entry with the same paddock and
    // season is opened and selected.
    for (int i = 1; i <= mol->ItemCount(); ++i) {
        auto *a = static_cast<TAreaInfo *>(mol->Items(i)->Data);
        if (a && a->PdkID == pdk && a->Year == year) {
            mol->Items(i)->Parent()->Expand();
            mol->SetSelectedItem(i);
            break;
        }
    }
    FFilling = false;
    SelectNode();
}

// Stores one typed result at once. An empty text clears it to null, which differs from 0. A text
// that is refused or cannot be read as a number changes neither the database nor the list, and the
// grid is painted again from the list.
void TfrmTestRecs::SetResult(int Row, const QString &Text)
{
    if (FReadOnly || Row < 0 || Row >= int(FItems.size()))
        return;
    TItemRow &item = FItems[size_t(Row)];
    QVariant value;
    if (!Text.trimmed().isEmpty()) {
        // A result is a number the item can be (a pH from 0 to 14, no amount below 0): the rest is refused and the
        // grid shows what is stored again.
        const QString refusal = ResultRefusal(item.LongName, Text);
        double c = 0;
        if (!refusal.isEmpty() || !InputRanges::ReadNumber(Text.trimmed(), c)) {
            Note(windowTitle(), refusal);
            FillGrid();
            return;
        }
        value = c;
    }
    // SaveItem takes the result and the comment together, so the comment the row already has must
    // go along. The list is updated after the write; if that throws, the list still holds the old
    // value.
    SaveItem(FMember, CurrentJobNo(), item.ID, value, item.Comment);
    item.Result = value;
}

void TfrmTestRecs::FillWaterSources()
{
    cbxPump->clear();
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT PumpID, Pump FROM PumpList ORDER BY Pump"), dbUtil::ooReRaise);
    // The fields are read by position, so the order in the SELECT matters: the name is shown and
    // the ID becomes the item's data, by which ShowWaterHeader finds the source.
    for (q->First(); !q->Eof(); q->Next())
        cbxPump->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
}

void TfrmTestRecs::ShowWaterHeader()
{
    const THeaderRow h = FCurrent >= 0 ? FHeaders[size_t(FCurrent)] : THeaderRow();
    const QSignalBlocker block(cbxPump);
    cbxPump->setCurrentIndex(cbxPump->findData(h.PumpID));
    // A source that is not in the list can still be shown by its name, as the box accepts free
    // text. Without a record this leaves the box empty.
    if (cbxPump->currentIndex() < 0)
        cbxPump->setEditText(h.Pump);
    cbxTheDate->SetValue(h.TheDate);
}

// Serves both a new record and a change to the current one: a number in FNewWaterJobNo means new.
// True comes back only when the record has been written and is on show.
bool TfrmTestRecs::SaveWaterRecord()
{
    if (FReadOnly || (FNewWaterJobNo == 0 && CurrentJobNo() <= 0))
        return false;
    const QString name = cbxPump->currentText().trimmed();
    // An empty name gives 0 without a search and is left to ValidateWaterRec. A name that is not
    // found also gives 0, but leads to the question whether to add it.
    int pumpID = name.isEmpty() ? 0 : FindWaterSource(name);
    if (pumpID == 0 && !name.isEmpty()) {
        if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                       QStringLiteral("%1 is not in your Water Sources list.\n\nWould you like to add it now?")
                                           .arg(dbUtil::QuoteSQLString(name)),
                                       VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
            // Any answer but Yes gives up the whole edit, and the record that was on show before
            // comes back.
            CancelWaterEdit();
            btnAdd->setFocus();
            return false;
        }
        pumpID = AddWaterSource(name);
        FillWaterSources();
    }
    const TDateTime date = std::floor(cbxTheDate->Value());
    const QString refused = ValidateWaterRec(pumpID, date);
    if (!refused.isEmpty()) {
        // The record stays as typed.
        Note(windowTitle(), refused);
        (pumpID <= 0 ? static_cast<QWidget *>(cbxPump) : static_cast<QWidget *>(cbxTheDate))->setFocus();
        return false;
    }
    int jobNo = FNewWaterJobNo;
    try {
        // An existing record takes its number from the current header. The assignment inside the
        // call matters, since jobNo is used again below to find the record.
        if (jobNo > 0)
            AddWaterRecord(jobNo, pumpID, date);
        else
            SaveWaterHeader(jobNo = CurrentJobNo(), pumpID, date);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmWaterRecs.GenerateWaterRecDetails()"));
        return false;
    }
    // Cleared only after the write has succeeded; after a failure the number stays, and a second
    // Save tries the same new record again.
    FNewWaterJobNo = 0;
    // The record's group: by year, the year then the source; by source, the other way round.
    const QString year = QString::number(SysUtils::YearOf(date));
    // The source's name as stored (what was typed may differ in case).
    auto stored = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Pump FROM PumpList WHERE PumpID = :p"),
                                         {{QStringLiteral("p"), pumpID}});
    const QString pump = stored->Eof() ? name : stored->Field(0)->AsString();
    FFilling = true;
    // Filled again because the date or source may have put the record under a year or source the
    // outline did not have. The path below must follow the grouping in force.
    RefreshMOL();
    FFilling = false;
    SelectRecord(Grouping() == 0 ? year + FMember.Separator + pump : pump + FMember.Separator + year, jobNo);
    // SelectRecord falls back to another record without a message when it cannot find this one, so
    // the result is checked here.
    if (CurrentJobNo() != jobNo)
        throw Exception(
            QStringLiteral("TfrmWaterRecs.qryWaterRecsAfterPost() - Unable to locate Water Test record for JobNo: %1")
                .arg(jobNo));
    DBGrid1->setFocus();
    return true;
}

// Forgets the number drawn for a new record, so Close has nothing to save, and shows the current
// record's stored source, date and items again.
void TfrmTestRecs::CancelWaterEdit()
{
    FNewWaterJobNo = 0;
    RefreshTestItems();
    UpdateState();
}

// Works as SetResult does, but for one node of a bud item. Node counts from 1, as the grid's
// columns do, so node 3 is kept at index 2 of the row's results.
void TfrmTestRecs::SetBudNode(int Row, int Node, const QString &Text)
{
    if (FReadOnly || Row < 0 || Row >= int(FBudRows.size()))
        return;
    QVariant value;
    TBudRow &b = FBudRows[size_t(Row)];
    if (!Text.trimmed().isEmpty()) {
        const QString refusal = ResultRefusal(b.LongName, Text);
        double c = 0;
        if (!refusal.isEmpty() || !InputRanges::ReadNumber(Text.trimmed(), c)) {
            Note(windowTitle(), refusal);
            FillGrid();
            return;
        }
        value = c;
    }
    // Written first and then kept in memory, so a failed write leaves the row's old value in
    // place.
    SetBudResult(CurrentJobNo(), b.ID, Node, value);
    b.Results[size_t(Node - 1)] = value;
}

// The result goes along unchanged, as one call stores both. In memory the comment is cut to the
// length limit that also applies to the grid's column.
void TfrmTestRecs::SetComment(int Row, const QString &Text)
{
    if (FReadOnly || Row < 0 || Row >= int(FItems.size()))
        return;
    TItemRow &item = FItems[size_t(Row)];
    SaveItem(FMember, CurrentJobNo(), item.ID, item.Result, Text);
    item.Comment = SysUtils::LeftChars(Text, LabTests::ItemCommentLength);
}

// Asks first and deletes one item of the current record. A bud row is taken out of the list in
// memory and repainted, while the other kinds read their rows again.
void TfrmTestRecs::DeleteItemRow(int Row)
{
    if (Bud()) {
        // The item's stored node results go with its row.
        if (FReadOnly || Row < 0 || Row >= int(FBudRows.size()))
            return;
        if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"), QStringLiteral("Delete record?"),
                                          VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return;
        DeleteBudItem(CurrentJobNo(), FBudRows[size_t(Row)].ID);
        FBudRows.erase(FBudRows.begin() + Row);
        FillGrid();
        return;
    }
    if (FReadOnly || Row < 0 || Row >= int(FItems.size()))
        return;
    if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"), QStringLiteral("Delete record?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    DeleteItem(FMember, CurrentJobNo(), FItems[size_t(Row)].ID);
    RefreshTestItems();
}

// The grid must have the focus; Ctrl+Delete elsewhere goes on to the base. Returning true marks
// the key as handled.
bool TfrmTestRecs::FormKeyPress(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Delete && (Event->modifiers() & Qt::ControlModifier) && DBGrid1->hasFocus()) {
        AppHooks::Guarded([this] { DeleteItemRow(DBGrid1->currentRow()); });
        return true;
    }
    return T_KeyForm::FormKeyPress(Event);
}

// True is returned for a read-only user too, so the outline does not react to the double-click in
// its own way.
bool TfrmTestRecs::eventFilter(QObject *Watched, QEvent *Event)
{
    // A double-click on the outline edits the header; a read-only user gets no dialog.
    if (Watched == mol->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        if (!FReadOnly)
            AppHooks::Guarded([this] { EditRecord(); });
        return true;
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

TfrmSaltRecs::TfrmSaltRecs(QWidget *Parent) : TfrmTestRecs(LabTests::Member(TMember::Salt), Parent) {}

TfrmNutrientRecs::TfrmNutrientRecs(QWidget *Parent) : TfrmTestRecs(LabTests::Member(TMember::Nutrient), Parent) {}

// One class serves leaf and sap; the flag only selects the member data, from which the window
// takes its differences.
TfrmLeafRecs::TfrmLeafRecs(bool SapMode, QWidget *Parent)
    : TfrmTestRecs(LabTests::Member(SapMode ? TMember::Sap : TMember::Leaf), Parent)
{
}

TfrmSoilRecs::TfrmSoilRecs(QWidget *Parent) : TfrmTestRecs(LabTests::Member(TMember::Soil), Parent) {}

// Moves an open window to one soil record and returns true only if that record is then current. A
// job number without a place, or whose node cannot be found, gives false.
bool TfrmSoilRecs::ShowRecord(int JobNo)
{
    QString year, pdk, farm;
    Global::BeginBusyCursor();
    bool found = false;
    // The busy cursor has to be ended on the way out through an exception as well, so the error is
    // caught, the cursor restored and the error thrown on.
    try {
        found = SoilRecordPlace(JobNo, year, pdk, farm);
    } catch (...) {
        Global::EndBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    if (!found)
        return false;
    // The record's season, then its paddock and farm (the outline's first grouping).
    if (Grouping() != 0)
        SortBy[0]->setChecked(true);
    // Tested on its own first, because SelectRecord would answer an unknown path by loading
    // whatever node is selected. The path is written for grouping 0, which has been set above.
    if (FindOutlinePath(year + Member().Separator + pdk + QStringLiteral(" / ") + farm) < 0)
        return false;
    SelectRecord(year + Member().Separator + pdk + QStringLiteral(" / ") + farm, JobNo);
    return CurrentJobNo() == JobNo;
}

TfrmWaterRecs::TfrmWaterRecs(QWidget *Parent) : TfrmTestRecs(LabTests::Member(TMember::Water), Parent)
{
    // There is no header dialog.
    mniEditRec->setVisible(false);
}

TfrmBudRecs::TfrmBudRecs(QWidget *Parent) : TfrmTestRecs(LabTests::Member(TMember::Bud), Parent) {}

TfrmVirusRecs::TfrmVirusRecs(QWidget *Parent) : TfrmTestRecs(LabTests::Member(TMember::Virus), Parent) {}

// ---------------------------------------------------------------------------------------------------------------
// The virus test types

namespace {

// Holds the function that asks for a name, created on first use with an input box as its default.
// A reference is returned so that SetAskName can replace it. The value changes only when the user
// confirms.
TestRecordForms::TAskName &AskName()
{
    static TestRecordForms::TAskName ask = [](const QString &Caption, const QString &Prompt, QString &Value) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Value, &ok);
        if (ok)
            Value = text;
        return ok;
    };
    return ask;
}

} // namespace

TfrmVirusTestTypes::TfrmVirusTestTypes(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("frmVirusTestTypes"));
    setWindowTitle(QStringLiteral("Virus Test Types"));
    auto *layout = new QVBoxLayout(this);
    lstTypes = Named(new QListWidget(this), "lstTypes");
    layout->addWidget(lstTypes, 1);
    auto *buttons = new QHBoxLayout;
    btnAdd = Named(new QPushButton(QStringLiteral("&Add..."), this), "btnAdd");
    btnRename = Named(new QPushButton(QStringLiteral("&Rename..."), this), "btnRename");
    btnDelete = Named(new QPushButton(QStringLiteral("&Delete"), this), "btnDelete");
    btClose = Named(new QPushButton(QStringLiteral("&Close"), this), "btClose");
    for (QPushButton *b : {btnAdd, btnRename, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btClose);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { AddClick(); }); });
    connect(btnRename, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { RenameClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DeleteClick(); }); });
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    Reload(0);
    resize(360, 320);
}

// Selects the type with the given ID, or the first one when the ID is 0 or gone. Rename and Delete
// are enabled only while the list has an entry.
void TfrmVirusTestTypes::Reload(int ID)
{
    lstTypes->clear();
    for (const TVirusTestType &t : VirusTestTypes()) {
        auto *item = new QListWidgetItem(t.Name, lstTypes);
        item->setData(Qt::UserRole, t.ID);
        if (t.ID == ID)
            lstTypes->setCurrentItem(item);
    }
    if (!lstTypes->currentItem() && lstTypes->count() > 0)
        lstTypes->setCurrentRow(0);
    btnRename->setEnabled(lstTypes->count() > 0);
    btnDelete->setEnabled(lstTypes->count() > 0);
}

void TfrmVirusTestTypes::AddClick()
{
    QString name;
    if (!AskName()(windowTitle(), QStringLiteral("New Virus Test Type"), name))
        return;
    // The -1 says that no existing type is being renamed; RenameClick passes the type's own ID
    // here.
    const QString refused = VirusTestTypeNameRefused(name, -1);
    if (!refused.isEmpty()) {
        Note(windowTitle(), refused);
        return;
    }
    // The ID of the new type is passed on to Reload, which makes it the selected one. FChanged is
    // set only when the write has not thrown.
    Reload(AddVirusTestType(name));
    FChanged = true;
}

void TfrmVirusTestTypes::RenameClick()
{
    QListWidgetItem *item = lstTypes->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    QString name = item->text();
    // Cancel and an unchanged name both end here, before any check or write.
    if (!AskName()(windowTitle(), QStringLiteral("Virus Test Type"), name) || name == item->text())
        return;
    const QString refused = VirusTestTypeNameRefused(name, id);
    if (!refused.isEmpty()) {
        Note(windowTitle(), refused);
        return;
    }
    RenameVirusTestType(id, name);
    Reload(id);
    FChanged = true;
}

void TfrmVirusTestTypes::DeleteClick()
{
    QListWidgetItem *item = lstTypes->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    // Tested before the question, so the user is not asked to confirm a delete that would then be
    // refused.
    if (VirusTestTypeInUse(id)) {
        Note(windowTitle(), QStringLiteral("\"%1\" is the test type of virus test records and cannot be deleted.")
                                .arg(item->text()));
        return;
    }
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                   QStringLiteral("Delete the Virus Test Type \"%1\"?").arg(item->text()),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    DeleteVirusTestType(id);
    Reload(0);
    FChanged = true;
}

// ---------------------------------------------------------------------------------------------------------------

namespace TestRecordForms {

void SetAskName(const TAskName &Ask)
{
    AskName() = Ask;
}

// Tells the caller whether a type was added, renamed or deleted while the window was open.
bool ShowVirusTestTypes()
{
    TfrmVirusTestTypes form;
    KeyForms::ShowModal(&form);
    return form.Changed();
}

void SetShowHook(const TShowHook &Hook)
{
    gShowHook = Hook;
}

// Record works in both directions: its paddock, season, date, site and stage fill the dialog, and
// after success it holds the stored values, the names and the new job number. On Cancel it is not
// touched.
bool AddTestRec(const TMemberInfo &M, TTestRecord &Record)
{
    TfrmTestRecsMaint dialog(M, true);
    THeaderRow preset;
    preset.PdkID = Record.PdkID;
    preset.Year = Record.Year;
    preset.TheDate = Record.TheDate;
    preset.Site = Record.Site;
    preset.GrowthID = Record.GrowthID;
    dialog.SetValues(preset);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    try {
        const THeaderRow v = dialog.Values();
        Record.PdkID = v.PdkID;
        Record.Year = v.Year;
        Record.TheDate = v.TheDate;
        Record.Site = v.Site;
        // Stays false until the record has been written. If the write fails, Record already
        // carries the dialog's values, but Added and the return value both say that nothing was
        // stored.
        Record.Added = false;
        // The farm and paddock names are looked up for the caller, which builds the outline path
        // of the new record from them.
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Farms.Farm, Farms.FarmID, PaddockList.Pdk FROM "
                                                       "PaddockList INNER JOIN Farms ON PaddockList.FarmID = "
                                                       "Farms.FarmID WHERE PaddockList.PdkID = :p"),
                                        {{QStringLiteral("p"), v.PdkID}});
        if (!q->Eof()) {
            Record.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
            Record.FarmID = q->FieldByName(QStringLiteral("FarmID"))->AsInteger();
            Record.Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        }
        Record.JobNo = LabTests::AddRecord(M, v);
        Record.Added = true;
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), M.AddRoutine());
        return false;
    }
}

// True means that a change was written. Cancel, a missing record, an unchanged header and a failed
// save all give false, and the window then leaves its display alone. Record is filled only on
// success.
bool EditTestRec(const TMemberInfo &M, int JobNo, TTestRecord &Record)
{
    if (JobNo <= 0)
        return false;
    const THeaderRow stored = LoadHeader(M, JobNo);
    if (stored.JobNo == 0)
        return false;
    TfrmTestRecsMaint dialog(M, false);
    dialog.SetValues(stored);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    const THeaderRow v = dialog.Values();
    // Nothing the dialog edits has changed: nothing is written.
    if (v.PdkID == stored.PdkID && v.Year == stored.Year && v.TheDate == stored.TheDate &&
        v.CropCode == stored.CropCode && v.Site == stored.Site && v.GrowthID == stored.GrowthID &&
        v.SoilTypeID == stored.SoilTypeID && v.TestDepth == stored.TestDepth && v.TestDepthID == stored.TestDepthID &&
        v.VirusTestTypeID == stored.VirusTestTypeID && v.TestID == stored.TestID && v.Comment == stored.Comment)
        return false;
    try {
        SaveHeader(M, v);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), M.EditRoutine());
        return false;
    }
    Record.JobNo = JobNo;
    Record.PdkID = v.PdkID;
    Record.Year = v.Year;
    Record.TheDate = v.TheDate;
    Record.Site = v.Site;
    Record.GrowthID = v.GrowthID;
    Record.Added = false;
    return true;
}

// Leaf and sap share a class and differ by its flag. The form is held by a pointer because its
// class depends on the kind, and it is destroyed once the modal window has closed.
void ShowTestRecords(TMember Which)
{
    std::unique_ptr<TfrmTestRecs> form;
    if (Which == TMember::Salt)
        form = std::make_unique<TfrmSaltRecs>();
    else if (Which == TMember::Nutrient)
        form = std::make_unique<TfrmNutrientRecs>();
    else if (Which == TMember::Virus)
        form = std::make_unique<TfrmVirusRecs>();
    else if (Which == TMember::Sap)
        form = std::make_unique<TfrmLeafRecs>(true);
    else if (Which == TMember::Bud)
        form = std::make_unique<TfrmBudRecs>();
    else if (Which == TMember::Water)
        form = std::make_unique<TfrmWaterRecs>();
    else if (Which == TMember::Leaf)
        form = std::make_unique<TfrmLeafRecs>(false);
    else if (Which == TMember::Soil)
        form = std::make_unique<TfrmSoilRecs>();
    else
        form = std::make_unique<TfrmTestRecs>(Member(Which));
    ShowModal(*form);
}

void ShowSoilTestRecordsAt(int JobNo)
{
    TfrmSoilRecs form;
    // The result is not used: when the record cannot be found the window still opens, on what its
    // outline has selected.
    form.ShowRecord(JobNo);
    ShowModal(form);
}

} // namespace TestRecordForms
