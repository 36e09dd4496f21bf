/*
 * Adds, edits and deletes one perennial planting of a paddock through a modal dialog, together
 * with the sections its rows are divided into. The entry routines at the end create the form, load
 * it with NewPlanting or LocatePlanting, and then prepare and show it; the controls are filled
 * from the open record, so that order matters. Control changes go into the record's edit buffer
 * through SetField, with FLoading and FSetting marking changes made by the code itself. Sections
 * are stored as they are posted, each in a transaction, while the planting itself waits for OK.
 */
#include "vek/paddocks/forms/PerennialsForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/paddocks/PerennialRows.h"
#include "vek/paddocks/forms/RowDetailForm.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/records/VineRows.h"
#include "vek/base/Errors.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kAreaFormat = QStringLiteral("########0.###");
constexpr int kNoBudget = -999;

QString FormatArea(double Value)
{
    return SysUtils::FormatFloat(kAreaFormat, Value);
}

// Empty or unreadable text gives 0, so " 2.50 " gives 2.5 and "abc" gives 0. Callers therefore
// treat 0 as "nothing entered". The conversion expects a point as the decimal sign.
double ToNumber(const QString &Text)
{
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

int CurrentYear()
{
    return SysUtils::YearOf(dbUtil::GetCurrentDateTime());
}

// True when the crop-only flag is set without the viticulture flag. The constructor then switches
// the horticulture part off, and RecalcTotals leaves the planting's area and row figures as they
// are.
bool IsSedrowick()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly && !f.UseViticulture;
}

// Administrators may add; anyone else needs write access to the ConfigAdmin role. Each link of the
// permission chain is tested first, so a missing role object counts as no permission.
bool CanAddListItems()
{
    if (UserCaps::UserIsAdmin())
        return true;
    TVekPermission *root = UserCaps::Permissions();
    return root && root->GlobalRoles && root->GlobalRoles->ConfigAdmin && root->GlobalRoles->ConfigAdmin->Write();
}

// An exception kept from a dataset event: events run inside the grid's edits, which report it themselves.
class ESectionRefused : public EAbort {
public:
    // The text is empty because the user has already read the reason in a note. Being a type of
    // its own lets PostSections tell a refused section from a database failure.
    ESectionRefused() : EAbort(QString()) {}
};

} // namespace

// Builds the controls and loads the lists that do not depend on a planting. FLoading is held on
// throughout, because filling a combo box fires its change signal, and those handlers would
// otherwise try to write to the planting. The planting's query gets its SQL later, from
// NewPlanting or LocatePlanting.
TPerennialsForm::TPerennialsForm(int PdkID, double ArableArea, QWidget *Parent)
    : T_KeyDlgForm(Parent), FPdkID(PdkID), FArableArea(ArableArea),
      FHorticulture(Version::Flags().Horticulture && !IsSedrowick()), FVitOnly(Global::VitOnly()),
      FSedrowick(IsSedrowick()), FCrop(std::make_unique<TovQuery>()), FSections(std::make_unique<TovQuery>()),
      FSectionsSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("PerennialsForm"));
    SetHelpContext(15054);
    FLoading = true;
    BuildControls();
    FCrop->SetDatabaseName(dbUtil::CurrentDataAlias);
    FCrop->SetRequestLive(true);
    LoadCropLists();
    LoadRootstocks();
    FLoading = false;
}

TPerennialsForm::~TPerennialsForm()
{
    // The grid is a child widget and outlives the form's members, which are destroyed before the
    // base class deletes its children. Detaching it first keeps it from holding a pointer to a
    // data source that is gone.
    FGrid->SetDataSource(nullptr);
    dbUtil::SafeCloseDataset(FSections.get());
    dbUtil::SafeCloseDataset(FCrop.get());
}

void TPerennialsForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    FHeading = new QLabel;
    QFont bold = FHeading->font();
    bold.setBold(true);
    FHeading->setFont(bold);
    layout->addWidget(FHeading);

    auto *grid = new QGridLayout;
    auto addRow = [&](int Row, QLabel *Label, QWidget *Field, QWidget *Button) {
        grid->addWidget(Label, Row, 0);
        grid->addWidget(Field, Row, 1);
        if (Button)
            grid->addWidget(Button, Row, 2);
    };
    auto combo = [](const char *Name) {
        auto *c = new QComboBox;
        c->setObjectName(QLatin1String(Name));
        c->setMinimumContentsLength(24);
        return c;
    };
    auto button = [](const char *Name) {
        auto *b = new QPushButton(QStringLiteral("New..."));
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    FCropLabel = new QLabel(QStringLiteral("Crop"));
    FCropNames = combo("cbCropNames");
    FNewCrop = button("btnNewCrop");
    addRow(0, FCropLabel, FCropNames, FNewCrop);
    FVarietyLabel = new QLabel(QStringLiteral("Variety"));
    FVarieties = combo("cbVarieties");
    FNewVariety = button("btnNewVariety");
    addRow(1, FVarietyLabel, FVarieties, FNewVariety);
    FSeasonLabel = new QLabel(QStringLiteral("Season Established"));
    FSeason = combo("cbPerenialSeason");
    addRow(2, FSeasonLabel, FSeason, nullptr);
    FRetiredLabel = new QLabel(QStringLiteral("Retired at the end of"));
    FRetired = combo("cbRetiredYear");
    addRow(3, FRetiredLabel, FRetired, nullptr);
    FRootstockLabel = new QLabel(QStringLiteral("Rootstock"));
    FRootstocks = combo("cbRootstocks");
    FNewRootstock = button("btnRootstock");
    addRow(4, FRootstockLabel, FRootstocks, FNewRootstock);
    FCloneLabel = new QLabel(QStringLiteral("Clone"));
    FClones = combo("cbClones");
    FNewClone = button("btnClone");
    addRow(5, FCloneLabel, FClones, FNewClone);
    FArea = new QLineEdit;
    FArea->setObjectName(QStringLiteral("edtArea"));
    FAreaOfArable = new QLabel;
    FAreaOfArable->setObjectName(QStringLiteral("lblAreaofArable"));
    addRow(6, new QLabel(QStringLiteral("Area")), FArea, FAreaOfArable);
    layout->addLayout(grid);

    FYields = new QWidget;
    FYields->setObjectName(QStringLiteral("pnlYields"));
    auto *yields = new QGridLayout(FYields);
    yields->setContentsMargins(0, 0, 0, 0);
    FTargetPerArea = new QLineEdit;
    FTargetPerArea->setObjectName(QStringLiteral("edtTargetYieldPerHa"));
    FTargetYield = new QLineEdit;
    FTargetYield->setObjectName(QStringLiteral("edtTargetYield"));
    FTargetPerAreaUnit = new QLabel;
    FTargetYieldUnit = new QLabel;
    yields->addWidget(new QLabel(QStringLiteral("Target Yield")), 0, 0);
    yields->addWidget(FTargetPerArea, 0, 1);
    yields->addWidget(FTargetPerAreaUnit, 0, 2);
    yields->addWidget(new QLabel(QStringLiteral("Total Target Yield")), 1, 0);
    yields->addWidget(FTargetYield, 1, 1);
    yields->addWidget(FTargetYieldUnit, 1, 2);
    layout->addWidget(FYields);

    FSectionsPanel = new QWidget;
    FSectionsPanel->setObjectName(QStringLiteral("pnlSections"));
    auto *sections = new QVBoxLayout(FSectionsPanel);
    sections->setContentsMargins(0, 0, 0, 0);
    FSectionTitle = new QLabel(QStringLiteral("Section Details"));
    FSectionTitle->setObjectName(QStringLiteral("pnlSectionTitle"));
    FSectionTitle->setFont(bold);
    sections->addWidget(FSectionTitle);
    auto *spacings = new QGridLayout;
    FRowSpace = new QLineEdit;
    FRowSpace->setObjectName(QStringLiteral("edtRowSpace"));
    FPlantSpace = new QLineEdit;
    FPlantSpace->setObjectName(QStringLiteral("edtPlantsPerArea"));
    FPlantSpace->setStyleSheet(QStringLiteral("background-color: yellow"));
    FRowDirection = new QLineEdit;
    FRowDirection->setObjectName(QStringLiteral("edtRowDirection"));
    FRowSpaceUnit = new QLabel;
    FPlantSpaceUnit = new QLabel;
    spacings->addWidget(new QLabel(QStringLiteral("Row Spacing")), 0, 0);
    spacings->addWidget(FRowSpace, 0, 1);
    spacings->addWidget(FRowSpaceUnit, 0, 2);
    spacings->addWidget(new QLabel(QStringLiteral("Plant Spacing")), 0, 3);
    spacings->addWidget(FPlantSpace, 0, 4);
    spacings->addWidget(FPlantSpaceUnit, 0, 5);
    spacings->addWidget(new QLabel(QStringLiteral("Row Direction")), 0, 6);
    spacings->addWidget(FRowDirection, 0, 7);
    spacings->addWidget(new QLabel(QStringLiteral("%1").arg(QChar(0x00B0))), 0, 8);
    sections->addLayout(spacings);
    FGrid = new TDBGrid;
    FGrid->setObjectName(QStringLiteral("grdSections"));
    FGrid->SetDataSource(FSectionsSource.get());
    FGrid->setMinimumHeight(fontMetrics().height() * 8);
    // Handles errors from posts that the grid starts itself, for example when the user leaves an
    // edited row; posts made by PostSections are caught there instead. A refusal just clears its
    // flag, and any other error rolls the section's transaction back before it is reported.
    FGrid->OnEditError = [this](TDBGrid *, const QString &Message) {
        // A refused section has had its note already.
        if (FSectionRefused) {
            FSectionRefused = false;
            return;
        }
        EndSectionTransaction(false);
        Errors::ShowErrorTrap(std::make_exception_ptr(Exception(Message)),
                              QStringLiteral("PerennialsForm.grdSections"));
    };
    sections->addWidget(FGrid);
    auto *sectionButtons = new QHBoxLayout;
    FPostSection = new QPushButton(QStringLiteral("Post"));
    FPostSection->setObjectName(QStringLiteral("dbnSectionsPost"));
    FCancelSection = new QPushButton(QStringLiteral("Cancel Edit"));
    FCancelSection->setObjectName(QStringLiteral("dbnSectionsCancel"));
    FAddSection = new QPushButton(QStringLiteral("&Add Section"));
    FAddSection->setObjectName(QStringLiteral("btnAddSection"));
    FDeleteSection = new QPushButton(QStringLiteral("&Delete Section"));
    FDeleteSection->setObjectName(QStringLiteral("btnDeleteSection"));
    FRowDetails = new QPushButton(QStringLiteral("Row and Plant Spaces Details"));
    FRowDetails->setObjectName(QStringLiteral("btnRowDetails"));
    for (QPushButton *b : {FPostSection, FCancelSection, FAddSection, FDeleteSection, FRowDetails})
        sectionButtons->addWidget(b);
    sectionButtons->addStretch();
    sections->addLayout(sectionButtons);
    FTotalsLabel = new QLabel;
    FTotalsLabel->setObjectName(QStringLiteral("lblPerennialArea"));
    sections->addWidget(FTotalsLabel);
    layout->addWidget(FSectionsPanel);
    layout->addStretch();
    // Room for the button bar the base form keeps at the bottom.
    layout->addSpacing(34);
    // Mouse presses on the panel and its title pass through eventFilter, which explains the lock
    // while the sections are partially locked.
    for (QWidget *w : {static_cast<QWidget *>(FSectionsPanel), static_cast<QWidget *>(FSectionTitle)})
        w->installEventFilter(this);

    // Wraps a handler so that no exception escapes into Qt's event loop. EAbort ends the step
    // silently; anything else resets the busy cursor and is reported under the routine's name.
    const auto guarded = [this](const QString &Routine, const std::function<void()> &Step) {
        return [this, Routine, Step] {
            try {
                Step();
            } catch (const EAbort &) {
            } catch (...) {
                Global::ResetBusyCursor();
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PerennialsForm.") + Routine);
            }
        };
    };
    // The activated signal comes only from a choice by the user, so setting the index in code does
    // not run these two handlers. SelectCrop and SelectVariety call them directly for that reason.
    connect(FCropNames, &QComboBox::activated, this, guarded(QStringLiteral("CropChange"), [this] { CropChanged(); }));
    connect(FVarieties, &QComboBox::activated, this,
            guarded(QStringLiteral("VarietyChange"), [this] { VarietyChanged(); }));
    connect(FNewCrop, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnNewCropClick"), [this] { NewCropClick(); }));
    connect(FNewVariety, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnNewVarietyClick"), [this] { NewVarietyClick(); }));
    connect(FNewRootstock, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnRootstockClick"), [this] { NewRootstockClick(); }));
    connect(FNewClone, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnCloneClick"), [this] { NewCloneClick(); }));
    // Unlike activated, currentIndexChanged also fires when the list is cleared, filled or set in
    // code. The FLoading test keeps those changes out of the record. The blank first entry is
    // stored as null, not as an empty string.
    connect(FSeason, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            SetField("CropYear",
                     FSeason->currentText().trimmed().isEmpty() ? QVariant() : QVariant(FSeason->currentText()));
    });
    connect(FRetired, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            SetField("RetiredYear",
                     FRetired->currentText().trimmed().isEmpty() ? QVariant() : QVariant(FRetired->currentText()));
    });
    connect(FRootstocks, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            SetField("Rootstock", FRootstocks->currentText());
    });
    connect(FClones, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            SetField("Clone", FClones->currentText());
    });
    connect(FArea, &QLineEdit::editingFinished, this,
            guarded(QStringLiteral("edtAreaExit"), [this] { AreaChanged(); }));
    connect(FTargetPerArea, &QLineEdit::editingFinished, this,
            guarded(QStringLiteral("TargetYieldPerHaChange"), [this] { TargetPerAreaChanged(); }));
    connect(FTargetYield, &QLineEdit::editingFinished, this,
            guarded(QStringLiteral("TargetYieldChange"), [this] { TargetYieldChanged(); }));
    connect(FRowSpace, &QLineEdit::editingFinished, this,
            guarded(QStringLiteral("edtRowSpaceExit"), [this] { SpacingChanged(); }));
    connect(FPlantSpace, &QLineEdit::editingFinished, this,
            guarded(QStringLiteral("edtPlantsPerAreaExit"), [this] { SpacingChanged(); }));
    // The direction is cut to whole degrees and held between 0 and 360: 87.9 is stored as 87, 400
    // as 360 and -5 as 0.
    connect(FRowDirection, &QLineEdit::editingFinished, this, [this] {
        if (!FLoading)
            SetField("RowDirection", qBound(0, int(ToNumber(FRowDirection->text())), 360));
    });
    connect(FPostSection, &QPushButton::clicked, this,
            guarded(QStringLiteral("dbnSectionsPost"), [this] { PostSections(); }));
    // Cancelling a newly added section takes its row away, and the grid does not notice a changed
    // row count by itself, hence the rebinding.
    connect(FCancelSection, &QPushButton::clicked, this, guarded(QStringLiteral("dbnSectionsCancel"), [this] {
                Global::CancelIfEditing(FSections.get());
                RefreshGrid();
            }));
    connect(FAddSection, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnAddSectionClick"), [this] { AddSection(); }));
    connect(FDeleteSection, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnDeleteSectionClick"), [this] { DeleteCurrentSection(); }));
    connect(FRowDetails, &QPushButton::clicked, this,
            guarded(QStringLiteral("btnRowDetailsClick"), [this] { RowDetailsClick(); }));
    // Drops the connections the base form made from OK to this form, so that the dialog closes
    // with OK only after SaveAndClose has succeeded. With the old connection left in place, OK
    // could run the base handler as well.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, guarded(QStringLiteral("btOKClick"), [this] {
                if (SaveAndClose())
                    accept();
            }));

    // Section dataset events.
    FSections->SetDatabaseName(dbUtil::CurrentDataAlias);
    FSections->SetRequestLive(true);
    FSections->SetFilterByID(true);
    // The query is only prepared here. OpenSections supplies the planting's ID and opens it, and
    // does so again whenever the stored rows have changed outside this dataset.
    FSections->SetSQL(
        QStringLiteral("Select * from PerennialRowSections Where PerennialID = :APerennialID Order By SectionNumber"));
    // These events carry the section logic, so a section gets the same checks and row rebuilding
    // whether it is posted by the Post button, by the grid, by OK or before another section
    // command.
    FSections->OnNewRecord = [this](TDataSet *) { SectionNewRecord(); };
    FSections->BeforePost = [this](TDataSet *) { SectionBeforePost(); };
    FSections->AfterPost = [this](TDataSet *) { SectionAfterPost(); };
    // Remembers the edited section's row count as the default for the next new section, at least
    // 1, and lets the edit tracking see the record before its values change.
    FSections->AfterEdit = [this](TDataSet *DataSet) {
        FLastRowCount = std::max(1, DataSet->FieldByName(QStringLiteral("NumberOfRows"))->AsInteger());
        EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, QStringLiteral("PerennialRowSections"));
    };
    // A failed post never reaches AfterPost, so the transaction opened in SectionBeforePost has to
    // be ended here.
    FSections->OnPostError = [this](TDataSet *, EDatabaseError &, TDataAction &) { EndSectionTransaction(false); };
    FSectionsSource->SetDataSet(FSections.get());
}

// Gives -1 while no planting is open. A new planting already has its ID before it is posted, which
// lets sections refer to it.
int TPerennialsForm::PerennialID() const
{
    return FCrop->Active() ? FCrop->FieldByName(QStringLiteral("AutoRecID"))->AsInteger() : -1;
}

// Writes one field of the planting's edit buffer and does nothing while no planting is open. An
// invalid or null value clears the field, so an unset year is stored as null.
void TPerennialsForm::SetField(const char *Name, const QVariant &Value)
{
    if (!FCrop->Active())
        return;
    TField *f = FCrop->FieldByName(QLatin1String(Name));
    if (!Value.isValid() || Value.isNull())
        f->Clear();
    else
        f->SetValue(Value);
}

// Reads a null field as 0. Unlike SetField it does not test whether the planting is open, so
// callers must make sure of that.
double TPerennialsForm::Field(const char *Name) const
{
    TField *f = FCrop->FieldByName(QLatin1String(Name));
    return f->IsNull() ? 0 : f->AsFloat();
}

double TPerennialsForm::PlantSpacing() const
{
    return ToNumber(FPlantSpace->text());
}

// Gives the record ID stored with the chosen entry, or -1 when nothing is chosen.
int TPerennialsForm::SelectedID(const QComboBox *Combo) const
{
    return Combo->currentIndex() < 0 ? -1 : Combo->currentData().toInt();
}

// An ID that is not in the list clears the selection, because findData then gives -1.
void TPerennialsForm::SelectID(QComboBox *Combo, int ID)
{
    Combo->setCurrentIndex(Combo->findData(ID));
}

// ---- Lists

void TPerennialsForm::LoadCropLists()
{
    // The left join keeps crops that have no varieties; they come back as one row with a null
    // VarietyID. One pass over the result fills the crop names, the varieties of each crop and the
    // index of all varieties.
    QString sql = QStringLiteral(
        "SELECT CropNames.CropID, CropNames.CropName, CropVarieties.VarietyID, CropVarieties.Variety FROM CropNames "
        "LEFT JOIN CropVarieties ON CropNames.CropID = CropVarieties.CropID ORDER BY CropNames.CropName, "
        "CropVarieties.Variety; ");
    // A viticulture-only dataset lists just the crops marked for viticulture. The -999 entry is
    // left out in either case, so a planting holding that CropID shows no crop selected.
    if (FVitOnly)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("CropNames.Viticulture <> 0"));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("CropNames.CropID <> -999"));
    FCropList.clear();
    FCropVarieties.clear();
    FAllVarieties.clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int crop = q->Field(0)->AsInteger();
        FCropList.insert(crop, q->Field(1)->AsString());
        // The bare subscript creates an empty list for the crop. FillVarietyCombo can then tell a
        // known crop without varieties from no crop at all.
        FCropVarieties[crop];
        if (!q->Field(2)->IsNull()) {
            FCropVarieties[crop].append(q->Field(2)->AsInteger());
            FAllVarieties.insert(q->Field(2)->AsInteger(), {q->Field(3)->AsString(), crop});
        }
    }
    // The earlier value is put back at the end instead of false, because the constructor calls
    // this while it is still loading and its guard must stay on.
    const bool loading = FLoading;
    FLoading = true;
    FCropNames->clear();
    for (auto it = FCropList.cbegin(); it != FCropList.cend(); ++it)
        FCropNames->addItem(it.value(), it.key());
    // The crops are added by the map's own order, which does not follow the names, so the entries
    // are sorted here. Each ID moves with its text.
    FCropNames->model()->sort(0);
    FCropNames->setCurrentIndex(-1);
    FLoading = loading;
}

// Lists the varieties of the chosen crop, or of all crops when none is chosen, so the user can
// start from the variety. The selection is left empty; callers that want to keep a variety must
// select it again afterwards.
void TPerennialsForm::FillVarietyCombo()
{
    const bool loading = FLoading;
    FLoading = true;
    const int crop = SelectedID(FCropNames);
    FVarieties->clear();
    // With no crop chosen the ID is -1, which is neither positive nor in the map, so the full list
    // is shown. A known crop without varieties gives an empty list.
    if (crop > 0 || FCropVarieties.contains(crop)) {
        for (int variety : FCropVarieties.value(crop))
            FVarieties->addItem(FAllVarieties.value(variety).Name, variety);
    } else {
        for (auto it = FAllVarieties.cbegin(); it != FAllVarieties.cend(); ++it)
            FVarieties->addItem(it.value().Name, it.key());
    }
    FVarieties->model()->sort(0);
    FVarieties->setCurrentIndex(-1);
    FLoading = loading;
}

void TPerennialsForm::LoadRootstocks()
{
    const bool loading = FLoading;
    FLoading = true;
    // The chosen name is kept across the refill. If it is no longer listed the blank entry is
    // selected, and since FLoading is on, the planting's field is not changed by that.
    const QString current = FRootstocks->currentText();
    FRootstocks->clear();
    FRootstocks->addItem(QString());
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM Vit_RootStocks WHERE Vit_RootStocks.RootStock <> \"\" ORDER BY Rootstock "),
        dbUtil::ooReRaise);
    QStringList names;
    for (q->First(); !q->Eof(); q->Next())
        names << q->FieldByName(QStringLiteral("Rootstock"))->AsString();
    // Sorted again without regard to case, whatever order the database's collation gave.
    names.sort(Qt::CaseInsensitive);
    FRootstocks->addItems(names);
    FRootstocks->setCurrentIndex(std::max(0, FRootstocks->findText(current)));
    FLoading = loading;
}

// Lists the clones of the chosen variety after a blank entry; without a variety only the blank
// remains. The first entry of an empty combo box becomes current by itself, so the blank is
// selected until the caller chooses a clone.
void TPerennialsForm::LoadClones()
{
    const bool loading = FLoading;
    FLoading = true;
    FClones->clear();
    FClones->addItem(QString());
    const int variety = SelectedID(FVarieties);
    if (variety > 0) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM Vit_Clones WHERE Vit_Clones.VarietyID = %1 ORDER BY Clone").arg(variety),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            FClones->addItem(q->FieldByName(QStringLiteral("Clone"))->AsString());
    }
    FLoading = loading;
}

// Offers the years in which the planting may have been established, newest first. A stored year
// outside the range is shown as blank, but the record keeps it because the list is filled under
// FLoading.
void TPerennialsForm::FillSeasonList()
{
    int first = 0, last = 0;
    PadGlobals::GetMaxYearOfUseForPerennial(PerennialID(), first, last, false);
    if (first <= 0)
        first = CurrentYear();
    const int retired = FRetired->currentText().trimmed().isEmpty() ? CurrentYear() : FRetired->currentText().toInt();
    // The range hangs on the earlier of first recorded use and retirement. With first use in 2015
    // and retirement in 2020, m is 2015 and the list runs from 2016 down to 1915.
    const int m = std::min(first, retired);
    const bool loading = FLoading;
    FLoading = true;
    const QString current = FCrop->FieldByName(QStringLiteral("CropYear"))->AsString().trimmed();
    FSeason->clear();
    FSeason->addItem(QString());
    for (int year = m + 1; year >= m - 100; --year)
        FSeason->addItem(QString::number(year));
    FSeason->setCurrentIndex(std::max(0, FSeason->findText(current)));
    FLoading = loading;
}

// Offers the retirement years, from five after the latest to five before the earliest year in use.
// PerennialID and CropYear must be readable, so the planting has to be open.
void TPerennialsForm::FillRetiredList()
{
    int first = 0, last = 0;
    PadGlobals::GetMaxYearOfUseForPerennial(PerennialID(), first, last, false);
    if (first <= 0)
        first = CurrentYear();
    if (last <= 0)
        last = CurrentYear();
    // The established year widens the range when it lies outside the recorded use. With use from
    // 2012 to 2020 and established in 2010, the list runs from 2025 down to 2005.
    const int established = FCrop->FieldByName(QStringLiteral("CropYear"))->AsString().trimmed().toInt();
    if (established > 0) {
        first = std::min(first, established);
        last = std::max(last, established);
    }
    const bool loading = FLoading;
    FLoading = true;
    const QString current = FCrop->FieldByName(QStringLiteral("RetiredYear"))->AsString().trimmed();
    FRetired->clear();
    FRetired->addItem(QString());
    for (int year = last + 5; year >= first - 5; --year)
        FRetired->addItem(QString::number(year));
    FRetired->setCurrentIndex(std::max(0, FRetired->findText(current)));
    FLoading = loading;
}

// ---- Opening

void TPerennialsForm::NewPlanting()
{
    FIsEdit = false;
    FCrop->Close();
    // Selects no rows on purpose: the live but empty result is there to append the new planting
    // to.
    FCrop->SetSQL(QStringLiteral("SELECT * FROM PerennialCrops WHERE AutoRecID = -1"));
    FCrop->Open();
    FCrop->Append();
    SetField("ClientID", MultiClient::CurrentClientID);
    SetField("PdkID", FPdkID);
    SetField("Current", true);
    // The ID is given now and not when the planting is posted, because sections can be stored
    // under it while the dialog is open. If the dialog is cancelled, AddPerennialCrop uses the
    // same ID to remove them.
    SetField("AutoRecID", Formulae::GetNextPrimaryID());
    SetField("Area", Perennials::DefaultPlantingArea(FPdkID, FArableArea));
}

// Opens a stored planting and puts it in edit state; false when there is no such record, in which
// case the form must not be shown. The paddock comes from the record, replacing the one given to
// the constructor.
bool TPerennialsForm::LocatePlanting(int AutoRecID)
{
    FIsEdit = true;
    FCrop->Close();
    FCrop->SetSQL(QStringLiteral("SELECT * FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID));
    FCrop->Open();
    if (FCrop->IsEmpty())
        return false;
    FPdkID = FCrop->FieldByName(QStringLiteral("PdkID"))->AsInteger();
    FOrigCropID = FCrop->FieldByName(QStringLiteral("CropID"))->AsInteger();
    FOrigVarietyID = FCrop->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
    FOrigSeason = FCrop->FieldByName(QStringLiteral("CropYear"))->AsString().trimmed();
    FOrigRetired = FCrop->FieldByName(QStringLiteral("RetiredYear"))->AsString().trimmed();
    // The stored area is kept because SaveAndClose hands both it and the new area to the update of
    // the paddock's records.
    FOrigArea = Field("Area");
    // The edit tracking is called before Edit, while the record still holds its stored values. Its
    // counterpart BeforePost runs in PostPlanting.
    EditOrDelete::GetEditOrDelete()->BeforeEdit(FCrop.get(), QStringLiteral("PerennialCrops"));
    FCrop->Edit();
    // Filled here, before PrepareToShow, because FillSeasonList reads the chosen retirement year.
    // A new planting does not need it, since its retirement row is hidden.
    FillRetiredList();
    return true;
}

// Copies the record into the controls. The order counts: the variety list depends on the selected
// crop and the clone list on the selected variety, so each list is filled before its value is
// looked up.
void TPerennialsForm::LoadControls()
{
    FLoading = true;
    // The placeholder crop is not in the list, so no crop is selected and varieties of all listed
    // crops are offered. SaveAndClose refuses a crop below 1, so the user has to pick a real one
    // before saving.
    if (FVitOnly && FCrop->FieldByName(QStringLiteral("CropID"))->IsNull())
        SetField("CropID", -999);
    SelectID(FCropNames, FCrop->FieldByName(QStringLiteral("CropID"))->AsInteger());
    FillVarietyCombo();
    SelectID(FVarieties, FCrop->FieldByName(QStringLiteral("VarietyID"))->AsInteger());
    LoadClones();
    FClones->setCurrentIndex(std::max(0, FClones->findText(FCrop->FieldByName(QStringLiteral("Clone"))->AsString())));
    FRootstocks->setCurrentIndex(
        std::max(0, FRootstocks->findText(FCrop->FieldByName(QStringLiteral("Rootstock"))->AsString())));
    FArea->setText(SysUtils::FormatFloat(QStringLiteral("########.###"), Field("Area")));
    FRowSpace->setText(QString::number(Field("RowSpacing")));
    FPlantSpace->setText(QString::number(Field("PlantsPerMetre")));
    FRowDirection->setText(QString::number(int(Field("RowDirection"))));
    FTargetYield->setText(QString::number(Field("TargetYield")));
    FLoading = false;
}

// Last step before the dialog is shown; it sets the texts, hides what the edition does not use and
// fills the controls. NewPlanting or a successful LocatePlanting must come first.
void TPerennialsForm::PrepareToShow()
{
    const QString term = ProgramOptions::PerennialTerm();
    setWindowTitle((FIsEdit ? QStringLiteral("Edit %1 Details") : QStringLiteral("%1 Details")).arg(term));
    FHeading->setText(term);
    // Without the right the New buttons stay visible but disabled.
    const bool canAdd = CanAddListItems();
    for (QPushButton *b : {FNewCrop, FNewVariety, FNewRootstock, FNewClone})
        b->setEnabled(canAdd);
    FAreaOfArable->setText(QStringLiteral("Part of ") + FormatArea(FArableArea) + QLatin1Char(' ') +
                           Global::GetAreaUnitShortName());
    FillSeasonList();
    FRowSpaceUnit->setText(Global::GetLengthUnitShortName());
    FPlantSpaceUnit->setText(Global::GetLengthUnitShortName());
    if (!FIsEdit) {
        FRetiredLabel->hide();
        FRetired->hide();
    }
    LoadControls();
    if (FVitOnly) {
        // The captions move up one row: the crop row takes the variety's caption, then the variety
        // row takes the clone's. The crop label must copy first, or it would get the already
        // replaced text. The clone row is then hidden.
        FCropLabel->setText(FVarietyLabel->text());
        FVarietyLabel->setText(FCloneLabel->text());
        FSeasonLabel->setText(Global::ApplyTerminologyToText(FSeasonLabel->text()));
        FRetiredLabel->setText(Global::ApplyTerminologyToText(FRetiredLabel->text()));
        FCloneLabel->hide();
        FClones->hide();
        FNewClone->hide();
    }
    if (FHorticulture) {
        OpenSections();
        // Rootstock, clone and yields are shown only in a viticulture-only dataset; other
        // horticulture plantings keep just the section part.
        if (!FVitOnly) {
            for (QWidget *w : {static_cast<QWidget *>(FRootstockLabel), static_cast<QWidget *>(FRootstocks),
                               static_cast<QWidget *>(FNewRootstock), static_cast<QWidget *>(FCloneLabel),
                               static_cast<QWidget *>(FClones), static_cast<QWidget *>(FNewClone), FYields})
                w->hide();
        }
        RecalcTargetYieldPerArea();
        HarvestUnitLabels();
        // A new planting cannot be locked yet, so the check for recorded use is made for an
        // existing one only. ApplyLock must follow, since it turns the flag into the state of the
        // controls.
        if (FIsEdit)
            FPartialLock = PerennialRows::RowsInUse(FPdkID, PerennialID());
        ApplyLock();
        RecalcTotals();
    } else {
        FYields->hide();
        FSectionsPanel->hide();
        for (QWidget *w : {static_cast<QWidget *>(FRootstockLabel), static_cast<QWidget *>(FRootstocks),
                           static_cast<QWidget *>(FNewRootstock), static_cast<QWidget *>(FCloneLabel),
                           static_cast<QWidget *>(FClones), static_cast<QWidget *>(FNewClone)})
            w->hide();
    }
    adjustSize();
}

// ---- Field changes

void TPerennialsForm::CropChanged()
{
    if (FLoading || FSetting)
        return;
    FSetting = true;
    SetField("CropID", SelectedID(FCropNames));
    // A variety belongs to one crop, so the old one is dropped along with its clone. The -1 makes
    // SaveAndClose refuse until a new variety is chosen.
    SetField("VarietyID", -1);
    SetField("Clone", QString());
    FillVarietyCombo();
    LoadClones();
    HarvestUnitLabels();
    FSetting = false;
}

// Stores the chosen variety and clears the clone, which belonged to the previous one. When no crop
// is chosen yet, the crop is taken from the variety.
void TPerennialsForm::VarietyChanged()
{
    if (FLoading || FSetting)
        return;
    FSetting = true;
    const int variety = SelectedID(FVarieties);
    SetField("VarietyID", variety);
    if (SelectedID(FCropNames) <= 0 && FAllVarieties.contains(variety)) {
        // Chosen from all varieties: the variety brings its crop.
        const int crop = FAllVarieties.value(variety).CropID;
        SetField("CropID", crop);
        // Refilling narrows the list to the crop's own varieties and loses the selection, so the
        // variety is selected again. Without that, LoadClones below would find no variety and list
        // nothing.
        FLoading = true;
        SelectID(FCropNames, crop);
        FillVarietyCombo();
        SelectID(FVarieties, variety);
        FLoading = false;
    }
    SetField("Clone", QString());
    LoadClones();
    FSetting = false;
}

// Selects a crop as if the user had picked it: setting the index does not raise activated, so the
// handler is called here. An ID that is not listed ends up as no crop.
void TPerennialsForm::SelectCrop(int CropID)
{
    SelectID(FCropNames, CropID);
    CropChanged();
}

void TPerennialsForm::SelectVariety(int VarietyID)
{
    SelectID(FVarieties, VarietyID);
    VarietyChanged();
}

// A typed area keeps the total target yield and recalculates the yield per area. A total of 100 on
// 10 units of area shows 10; changing the area to 20 shows 5.
void TPerennialsForm::AreaChanged()
{
    if (FLoading)
        return;
    SetField("Area", ToNumber(FArea->text()));
    RecalcTargetYieldPerArea();
}

// Runs when either spacing has been typed. The buttons are refreshed because adding a section
// needs a plant spacing above 0, and the totals because the calculated area depends on both
// spacings.
void TPerennialsForm::SpacingChanged()
{
    if (FLoading)
        return;
    SetField("RowSpacing", ToNumber(FRowSpace->text()));
    // Despite its name, the field holds the spacing typed by the user, as a length, and not a
    // number of plants.
    SetField("PlantsPerMetre", ToNumber(FPlantSpace->text()));
    UpdateSectionButtons();
    RecalcTotals();
}

// The typed yield per area sets the total, rounded to one decimal: an area of 2.5 with 4.2 per
// area stores 10.5. The typed figure stays as entered, because it is not worked back from the
// rounded total.
void TPerennialsForm::TargetPerAreaChanged()
{
    if (FLoading || FSetting)
        return;
    FTargetPerAreaValue = ToNumber(FTargetPerArea->text());
    const double yield = Global::RoundToDecimals(1, Field("Area") * FTargetPerAreaValue);
    SetField("TargetYield", yield);
    FSetting = true;
    FTargetYield->setText(QString::number(yield));
    FSetting = false;
}

// The other direction: the typed total is stored as entered and the figure per area follows from
// it.
void TPerennialsForm::TargetYieldChanged()
{
    if (FLoading || FSetting)
        return;
    SetField("TargetYield", ToNumber(FTargetYield->text()));
    RecalcTargetYieldPerArea();
}

// Only the total is written to the planting; the figure per area is derived from it for display.
// 10.5 on an area of 2.5 gives 4.2, and an area of 0 gives 0 instead of a division by zero.
void TPerennialsForm::RecalcTargetYieldPerArea()
{
    const double area = Field("Area");
    FTargetPerAreaValue = area == 0 ? 0 : Global::RoundToDecimals(1, Field("TargetYield") / area);
    FSetting = true;
    FTargetPerArea->setText(QString::number(FTargetPerAreaValue));
    FSetting = false;
}

// Shows the harvest unit of the chosen crop beside both yields. With no crop or no unit set the
// labels are blank.
void TPerennialsForm::HarvestUnitLabels()
{
    const int crop = SelectedID(FCropNames);
    const int unit =
        crop > 0
            ? dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT HarvestUnit FROM CropNames WHERE CropID = %1").arg(crop),
                                      0, dbUtil::CurrentDataAlias)
            : 0;
    const QString name = unit > 0 ? Units::GetUnitName(unit, 1) : QString();
    FTargetYieldUnit->setText(name);
    FTargetPerAreaUnit->setText(name.isEmpty() ? QString() : Global::GetPerAreaFormat().arg(name));
}

// ---- "New..." buttons

void TPerennialsForm::NewCropClick()
{
    // The callbacks are optional: if none is installed the button does nothing.
    const auto &show = Registry::Entry<Perennials::TListServices>().ShowNewCropDialog;
    if (!show)
        return;
    std::unique_ptr<TovQuery> crops =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CropNames"), dbUtil::ooLive | dbUtil::ooReRaise);
    if (!show(crops.get()))
        return;
    // The dialog's result does not carry the new ID, so the crop with the highest CropID is taken
    // as the one just added.
    std::unique_ptr<TovQuery> newest = dbUtil::OpenQuery(
        QStringLiteral("SELECT CropID, CropName FROM CropNames WHERE CropID = (SELECT MAX(CropID) FROM CropNames)"),
        dbUtil::ooReRaise);
    if (newest->IsEmpty())
        return;
    const int crop = newest->Field(0)->AsInteger();
    FCropList.insert(crop, newest->Field(1)->AsString());
    // Creates the crop's empty variety list, so that the variety box shows none for it.
    FCropVarieties[crop];
    FLoading = true;
    if (FCropNames->findData(crop) < 0)
        FCropNames->addItem(newest->Field(1)->AsString(), crop);
    FCropNames->model()->sort(0);
    FLoading = false;
    SelectCrop(crop);
    // Done after the selection, when the new crop is already in the lists and in the planting.
    if (FVitOnly && Registry::Entry<Perennials::TListServices>().CopyMasterCropConfig)
        Registry::Entry<Perennials::TListServices>().CopyMasterCropConfig(crop);
}

// A new variety has to be stored under a crop, so one must be chosen first. The new variety is
// then put in both variety indexes, the box is refilled from them, and the variety is selected.
void TPerennialsForm::NewVarietyClick()
{
    const int crop = SelectedID(FCropNames);
    if (crop < 1) {
        Note(QStringLiteral("Please select a Crop before entering a new Variety."), FCropNames);
        return;
    }
    const auto &show = Registry::Entry<Perennials::TListServices>().ShowNewVarietyDialog;
    if (!show)
        return;
    std::unique_ptr<TovQuery> varieties =
        dbUtil::OpenQuery(QStringLiteral("SELECT CropVarieties.* FROM CropVarieties WHERE CropID = %1").arg(crop),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    const int plantUnits = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT PlantUnits FROM CropNames WHERE CropID = %1").arg(crop), 0, dbUtil::CurrentDataAlias);
    if (!show(varieties.get(), crop, plantUnits))
        return;
    // As with crops, the newest variety is found by its highest ID, here among the varieties of
    // the chosen crop.
    std::unique_ptr<TovQuery> newest = dbUtil::OpenQuery(
        QStringLiteral("SELECT VarietyID, Variety FROM CropVarieties WHERE VarietyID = (SELECT MAX(VarietyID) FROM "
                       "CropVarieties WHERE CropID = %1)")
            .arg(crop),
        dbUtil::ooReRaise);
    if (newest->IsEmpty())
        return;
    const int variety = newest->Field(0)->AsInteger();
    FAllVarieties.insert(variety, {newest->Field(1)->AsString(), crop});
    // The highest ID may belong to a variety that was listed before, so it is appended only when
    // missing; a second entry would show it twice in the box.
    if (!FCropVarieties[crop].contains(variety))
        FCropVarieties[crop].append(variety);
    FillVarietyCombo();
    SelectVariety(variety);
}

void TPerennialsForm::NewRootstockClick()
{
    const auto &show = Registry::Entry<Perennials::TListServices>().ShowAddCloneNameDialog;
    if (!show)
        return;
    // The highest ID is read before and after the dialog. That tells a real addition apart from a
    // dialog that reported a change without adding a rootstock.
    const QString highest =
        QStringLiteral("SELECT MAX(RootStockID) FROM Vit_RootStocks WHERE Vit_RootStocks.RootStock <> \"\"");
    const int before = dbUtil::GetSQLIntegerEx(highest, 0, dbUtil::CurrentDataAlias);
    QString name;
    int id = 0;
    if (!show(1, name, 0, id))
        return;
    LoadRootstocks();
    const int after = dbUtil::GetSQLIntegerEx(highest, 0, dbUtil::CurrentDataAlias);
    // Only an added rootstock is selected. Otherwise the reloaded list keeps the earlier choice,
    // and the planting's field is left alone.
    if (after != before) {
        const QString added = dbUtil::GetSQLString(
            QStringLiteral("SELECT RootStock FROM Vit_RootStocks WHERE RootStockID = %1").arg(after), QString(),
            dbUtil::CurrentDataAlias);
        FRootstocks->setCurrentIndex(std::max(0, FRootstocks->findText(added)));
        SetField("Rootstock", added);
    }
}

// Works like the rootstock button, but for one variety: the highest ID is compared among that
// variety's clones, so one must be chosen first.
void TPerennialsForm::NewCloneClick()
{
    const int variety = SelectedID(FVarieties);
    if (variety <= 0) {
        Note(QStringLiteral("Please select a %1 before proceeding.")
                 .arg(FVitOnly ? QStringLiteral("Crop") : QStringLiteral("Variety")),
             FVarieties);
        return;
    }
    const auto &show = Registry::Entry<Perennials::TListServices>().ShowAddCloneNameDialog;
    if (!show)
        return;
    const QString highest = QStringLiteral("SELECT MAX(CloneID) FROM Vit_Clones WHERE (Vit_Clones.Clone <> \"\")  AND "
                                           "(Vit_Clones.VarietyID = %1) ")
                                .arg(variety);
    const int before = dbUtil::GetSQLIntegerEx(highest, 0, dbUtil::CurrentDataAlias);
    QString name;
    int id = 0;
    if (!show(0, name, variety, id))
        return;
    // Reloading leaves the blank entry selected. An added clone is selected and stored below.
    LoadClones();
    const int after = dbUtil::GetSQLIntegerEx(highest, 0, dbUtil::CurrentDataAlias);
    if (after != before) {
        const QString added =
            dbUtil::GetSQLString(QStringLiteral("SELECT Clone FROM Vit_Clones WHERE CloneID = %1").arg(after),
                                 QString(), dbUtil::CurrentDataAlias);
        FClones->setCurrentIndex(std::max(0, FClones->findText(added)));
        SetField("Clone", added);
    }
}

// ---- Sections

void TPerennialsForm::OpenSections()
{
    // Loads the stored sections of this planting, dropping what the dataset held. PostSections,
    // the deletion and the row details call it again to show the stored state. The column set-up
    // and field events are attached anew after each opening.
    FSections->Close();
    FSections->ParamByName(QStringLiteral("APerennialID")).SetAsInteger(PerennialID());
    FSections->Open();
    struct TColumn {
        const char *Name;
        const char *Label;
    };
    // All fields are hidden first and the six for the user are shown again, so the keys and IDs
    // stay out of the grid.
    for (TField *f : FSections->Fields())
        f->SetVisible(false);
    const QString unit = Global::GetLengthUnitShortName();
    for (const TColumn &c :
         {TColumn{"SectionNumber", "Section~Number"}, TColumn{"NumberOfRows", "Number~of Rows"},
          TColumn{"VineFirstRow", "Plants in~First Row"}, TColumn{"VineLastRow", "Plants in~Last Row"},
          TColumn{"LengthFirstRow", "Length of~First Row"}, TColumn{"LengthLastRow", "Length of~Last Row"}}) {
        TField *f = FSections->FieldByName(QLatin1String(c.Name));
        f->SetVisible(true);
        QString label = QLatin1String(c.Label);
        if (FVitOnly)
            label = Global::ApplyTerminologyToText(label);
        f->SetDisplayLabel(label);
    }
    // Lengths are shown with their unit, such as "12.5 m" in metres. A null length shows as empty
    // instead of 0 with a unit.
    for (const char *name : {"LengthFirstRow", "LengthLastRow"})
        FSections->FieldByName(QLatin1String(name))->OnGetText = [unit](TField *Sender, QString &Text, bool) {
            Text = Sender->IsNull() ? QString()
                                    : SysUtils::FormatFloat(QStringLiteral("#########0.###"), Sender->AsFloat()) +
                                          QLatin1Char(' ') + unit;
        };
    // Plants and length of a row are two views of the same thing at a given plant spacing.
    // Changing one fills in the other, for the first and the last row separately.
    FSections->FieldByName(QStringLiteral("VineFirstRow"))->OnChange = [this](TField *) { SectionPlantsChanged(true); };
    FSections->FieldByName(QStringLiteral("VineLastRow"))->OnChange = [this](TField *) { SectionPlantsChanged(false); };
    FSections->FieldByName(QStringLiteral("LengthFirstRow"))->OnChange = [this](TField *) {
        SectionLengthChanged(true);
    };
    FSections->FieldByName(QStringLiteral("LengthLastRow"))->OnChange = [this](TField *) {
        SectionLengthChanged(false);
    };
    RefreshGrid();
    UpdateSectionButtons();
}

void TPerennialsForm::RefreshGrid()
{
    // The grid's model follows the dataset's values but not a changed row count: it is rebound after rows come
    // or go.
    FGrid->SetDataSource(nullptr);
    FGrid->SetDataSource(FSectionsSource.get());
}

// Sets the row's length from its number of plants. Writing the length raises that field's own
// change event, and FSetting stops it from recalculating the plants the user has just typed.
void TPerennialsForm::SectionPlantsChanged(bool First)
{
    if (FSetting)
        return;
    FSetting = true;
    const int plants =
        FSections->FieldByName(First ? QStringLiteral("VineFirstRow") : QStringLiteral("VineLastRow"))->AsInteger();
    FSections->FieldByName(First ? QStringLiteral("LengthFirstRow") : QStringLiteral("LengthLastRow"))
        ->SetAsFloat(PadGlobals::RowLengthFromPlantSpaces(plants, PlantSpacing()));
    FSetting = false;
}

// The reverse direction, under the same guard: the typed length stays as it is and the number of
// plants is derived from it.
void TPerennialsForm::SectionLengthChanged(bool First)
{
    if (FSetting)
        return;
    FSetting = true;
    const double length =
        FSections->FieldByName(First ? QStringLiteral("LengthFirstRow") : QStringLiteral("LengthLastRow"))->AsFloat();
    FSections->FieldByName(First ? QStringLiteral("VineFirstRow") : QStringLiteral("VineLastRow"))
        ->SetAsInteger(PadGlobals::PlantSpacesFromRowLength(PlantSpacing(), length));
    FSetting = false;
}

// Gives a new section its keys, the next free number and, as a likely value, the row count of the
// section last edited or stored.
void TPerennialsForm::SectionNewRecord()
{
    const int crop = PerennialID();
    auto set = [this](const char *Name, const QVariant &Value) {
        FSections->FieldByName(QLatin1String(Name))->SetValue(Value);
    };
    set("ClientID", MultiClient::CurrentClientID);
    set("PerennialID", crop);
    set("SectionID", Formulae::GetNextPrimaryID());
    set("SectionNumber", PerennialRows::NextSectionNumber(crop));
    set("NumberOfRows", FLastRowCount);
}

// Checks a section before it is written and opens the transaction that also covers its rows. A
// check fails by showing a note and throwing, which makes the dataset give up the post. The
// transaction comes last, so a refused section leaves none open.
void TPerennialsForm::SectionBeforePost()
{
    const int crop = PerennialID();
    const int number = FSections->FieldByName(QStringLiteral("SectionNumber"))->AsInteger();
    const int section = FSections->FieldByName(QStringLiteral("SectionID"))->AsInteger();
    const int rows = FSections->FieldByName(QStringLiteral("NumberOfRows"))->AsInteger();
    auto refuse = [this](const QString &Text) {
        Note(Text, FGrid);
        FSectionRefused = true;
        throw ESectionRefused();
    };
    if (number <= 0)
        refuse(QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Section Number")));
    // The section's own ID is passed so that its stored record does not count as a duplicate when
    // it is edited without changing its number.
    if (PerennialRows::SectionNumberInUse(crop, number, section))
        refuse(QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Section Number")).arg(number));
    // Rows that recorded jobs or labour lines point at are never deleted under them.
    if (const int references = PerennialRows::CountReferencesBeyond(crop, section, rows))
        refuse(QStringLiteral("Section %1 cannot be reduced to %2 rows: %3 recorded job and labour row selections "
                              "refer to the rows that would be deleted.")
                   .arg(number)
                   .arg(rows)
                   .arg(references));
    // The edit tracking is told about changed sections; a new one has no earlier state to compare.
    if (FSections->State() == dsEdit)
        EditOrDelete::GetEditOrDelete()->BeforePost(FSections.get(), QStringLiteral("PerennialRowSections"));
    URI::AssignURI(FSections.get(), 1);
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The section and its rebuilt rows must be stored together. If a transaction is already
    // running it is used, and FSectionTransaction stays false so that ending it is left to whoever
    // started it.
    if (!db->InTransaction()) {
        db->StartTransaction();
        FSectionTransaction = true;
    }
}

// Rebuilds the section's rows from the stored figures and then commits the transaction opened
// before the post. Totals, grid and buttons are refreshed last, from the committed rows.
void TPerennialsForm::SectionAfterPost()
{
    const int crop = PerennialID();
    FLastRowCount = std::max(1, FSections->FieldByName(QStringLiteral("NumberOfRows"))->AsInteger());
    const QString saved = FTotalsLabel->text();
    Global::BeginBusyCursor();
    FTotalsLabel->setText(QStringLiteral("Updating Row information for Section ... Please wait"));
    try {
        PerennialRows::RebuildSectionRows(crop, FSections->FieldByName(QStringLiteral("SectionID"))->AsInteger(),
                                          FSections->FieldByName(QStringLiteral("VineFirstRow"))->AsInteger(),
                                          FSections->FieldByName(QStringLiteral("VineLastRow"))->AsInteger(),
                                          FSections->FieldByName(QStringLiteral("NumberOfRows"))->AsInteger(),
                                          PlantSpacing());
        EndSectionTransaction(true);
    } catch (...) {
        // Undoes the section along with its rows, restores the label and cursor, and throws again
        // so that the caller of Post learns of the failure.
        EndSectionTransaction(false);
        FTotalsLabel->setText(saved);
        Global::EndBusyCursor();
        throw;
    }
    FTotalsLabel->setText(saved);
    Global::EndBusyCursor();
    RecalcTotals();
    RefreshGrid();
    UpdateSectionButtons();
}

// Stores a pending section; true when nothing was pending or the post succeeded. The other section
// commands and OK call it first and stop on false. A section that cannot be stored loses its
// pending edit.
bool TPerennialsForm::PostSections()
{
    if (!FSections->Active() || (FSections->State() != dsEdit && FSections->State() != dsInsert))
        return true;
    try {
        FSections->Post();
        return true;
    } catch (const ESectionRefused &) {
        // The refusal is dealt with here. Were the flag left set, the grid would take its next
        // real error for a refusal and swallow it.
        FSectionRefused = false;
        Global::CancelIfEditing(FSections.get());
        RefreshGrid();
        return false;
    } catch (...) {
        // OnPostError may have ended the transaction already, in which case this call does
        // nothing. It is needed for failures after the post itself.
        EndSectionTransaction(false);
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PerennialsForm.PostSections"));
    }
    // What was written has been rolled back: show the sections as they are stored.
    Global::CancelIfEditing(FSections.get());
    OpenSections();
    RecalcTotals();
    return false;
}

// Ends the section's transaction if this form started it. Several error paths may call it for the
// same failure, and only the first call has an effect.
void TPerennialsForm::EndSectionTransaction(bool Commit)
{
    if (!FSectionTransaction)
        return;
    // Cleared before the database is touched, so the form no longer counts the transaction as its
    // own whatever happens next.
    FSectionTransaction = false;
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (!db->InTransaction())
        return;
    if (Commit)
        db->Commit();
    else
        db->Rollback();
}

// A pending section must be stored first; if it is refused, no new one is started.
// SectionNewRecord then fills in the appended record.
void TPerennialsForm::AddSection()
{
    if (!PostSections())
        return;
    FSections->Append();
    RefreshGrid();
    UpdateSectionButtons();
}

// Deletes the current section with its rows after confirmation. A pending edit is posted first, so
// that the question and the deletion refer to a stored section.
void TPerennialsForm::DeleteCurrentSection()
{
    if (!PostSections() || FSections->IsEmpty())
        return;
    const int section = FSections->FieldByName(QStringLiteral("SectionID"))->AsInteger();
    const int number = FSections->FieldByName(QStringLiteral("SectionNumber"))->AsInteger();
    if (VekMessage::AskYesNoCancelNoDefault(
            windowTitle(), QStringLiteral("Confirmation"),
            QStringLiteral("\nAre you sure you want to Delete this record?\n\nSection : "
                           "%1\n\nDo you wish to proceed?")
                .arg(number),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // With 0 rows to be kept, references to any of the section's rows count, and a single one
    // blocks the deletion.
    const int references = PerennialRows::CountReferencesBeyond(PerennialID(), section, 0);
    if (references > 0) {
        Note(
            QStringLiteral("Section %1 cannot be deleted: %2 recorded job and labour row selections refer to its rows.")
                .arg(number)
                .arg(references),
            FGrid);
        return;
    }
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Starts a transaction only if none is running, and then ends only its own. An error is thrown
    // on to the button's guard, which reports it.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        PerennialRows::DeleteSection(section);
        if (own)
            db->Commit();
    } catch (...) {
        if (own)
            db->Rollback();
        throw;
    }
    OpenSections();
    RecalcTotals();
}

// Lets the user work on the single rows and then brings the sections in line with them. It stays
// available under the partial lock, when the dialog is opened with a different mode.
void TPerennialsForm::RowDetailsClick()
{
    if (!PostSections())
        return;
    int number = -1;
    // Without any section there are no rows to show, and the dialog is skipped.
    if (!FSections->IsEmpty()) {
        number = FSections->FieldByName(QStringLiteral("SectionNumber"))->AsInteger();
        if (RowDetail::ShowRowDetails(PerennialID(), FPartialLock ? 2 : 0, PlantSpacing()))
            PerennialRows::ResyncSections(PerennialID());
    }
    OpenSections();
    // Reopening loses the position, so the section is looked up again by its number. If that
    // number is gone, the first section becomes current.
    if (number < 0 || !FSections->Locate(QStringLiteral("SectionNumber"), number))
        FSections->First();
    RecalcTotals();
}

// Must run after each change to the lock, the plant spacing or the list of sections, since all
// three decide which buttons are enabled.
void TPerennialsForm::UpdateSectionButtons()
{
    const bool enabled = FSectionsPanel->isEnabled() && !FPartialLock;
    // A plant spacing above 0 is required, because the plants and the length of a row are
    // converted through it.
    FAddSection->setEnabled(enabled && PlantSpacing() > 0);
    const bool any = FSections->Active() && !FSections->IsEmpty();
    FDeleteSection->setEnabled(enabled && any);
    // Deliberately does not look at the partial lock: the lock's message sends the user to this
    // button.
    FRowDetails->setEnabled(FSectionsPanel->isEnabled() && any);
}

namespace {

// Serves both the tooltip and the message box, which need different line breaks; the doubled break
// makes a blank line between paragraphs.
QString LockMessage(const QString &Break)
{
    return QStringLiteral(
               "This %1 has had activities recorded where not all rows were specified. %2%2You cannot modify "
               "the Section Details until you have either assigned all rows or remove these existing "
               "activities.%2%2You may also have to adjust row assignments for recorded Staff and Contract "
               "labour job details.%2%2You may still view and set Row Numbers by selecting the \"Row and Plant "
               "Spaces Details\" button.")
        .arg(ProgramOptions::PerennialTerm(), Break);
}

} // namespace

// Brings the section controls in line with FPartialLock. It works in both directions, so it also
// serves to lift the lock.
void TPerennialsForm::ApplyLock()
{
    for (QWidget *w :
         {static_cast<QWidget *>(FRowSpace), static_cast<QWidget *>(FPlantSpace), static_cast<QWidget *>(FRowDirection),
          static_cast<QWidget *>(FPostSection), static_cast<QWidget *>(FCancelSection)})
        w->setEnabled(!FPartialLock);
    // The grid is not disabled, only its editing option is taken away, so that the user can still
    // scroll through the sections.
    FGrid->SetOptions(FPartialLock ? FGrid->Options() & ~dgEditing : FGrid->Options() | dgEditing);
    FSectionTitle->setText(FPartialLock ? QStringLiteral("Section Details (Partially Locked - In Use)")
                                        : QStringLiteral("Section Details"));
    FSectionTitle->setToolTip(FPartialLock ? LockMessage(QStringLiteral("\r\n")) : QString());
    UpdateSectionButtons();
}

void TPerennialsForm::ShowLockNote()
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), LockMessage(QStringLiteral("\n")),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// Unlocks the sections for this dialog only: nothing is stored, and PrepareToShow checks the use
// again at the next opening. Without the horticulture part there are no sections to unlock.
void TPerennialsForm::LiftPartialLock()
{
    if (!FHorticulture)
        return;
    FPartialLock = false;
    ApplyLock();
}

// Calculates area, rows, plants and average row length from the stored rows and both spacings, and
// puts them in the planting. Pending section edits do not count until they are posted.
void TPerennialsForm::RecalcTotals()
{
    if (FSedrowick || !FCrop->Active())
        return;
    const double rowSpacing = ToNumber(FRowSpace->text());
    const double plantSpacing = PlantSpacing();
    const int crop = PerennialID();
    const PerennialRows::TLayoutTotals totals = PerennialRows::CalcLayoutTotals(crop, rowSpacing, plantSpacing);
    // A working copy of the four stored figures. ApplyLayoutTotals changes it as needed and tells
    // whether the calculated area disagrees with the planting's; then the totals turn red and the
    // panel gets a tooltip.
    PerennialRows::TLayoutFields fields{Field("Area"), int(Field("NumOfRows")), int(Field("TotalPlants")),
                                        Field("AvRowLength")};
    const bool differs = PerennialRows::ApplyLayoutTotals(totals, rowSpacing, plantSpacing, fields);
    // Differences up to a millionth are taken as rounding noise, so the area field and its text
    // are not rewritten for nothing.
    if (std::fabs(fields.Area - Field("Area")) > 0.000001) {
        SetField("Area", fields.Area);
        FLoading = true;
        FArea->setText(SysUtils::FormatFloat(QStringLiteral("########.###"), fields.Area));
        FLoading = false;
    }
    SetField("NumOfRows", fields.NumOfRows);
    SetField("TotalPlants", fields.TotalPlants);
    SetField("AvRowLength", fields.AvRowLength);
    FTotalsLabel->setStyleSheet(differs ? QStringLiteral("color: red") : QString());
    FSectionsPanel->setToolTip(differs ? QStringLiteral("The calculated area differs to the Total Area value above.")
                                       : QString());
    const int sections = FSections->Active() ? FSections->RecordCount() : 0;
    FTotalsLabel->setText(QStringLiteral("Total Calculated Area : %1 %2 of %3 rows in %4 sections.")
                              .arg(FormatArea(totals.Area), Global::GetAreaUnitShortNameDot(),
                                   QString::number(totals.Rows), QString::number(sections)));
}

// ---- OK, Cancel, hidden commands

void TPerennialsForm::Note(const QString &Text, QWidget *Focus)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
    if (Focus)
        Global::TrySetFocus(Focus);
}

// Checks the typed area: it must be above 0 and no larger than the paddock's arable area. Failing
// either, it shows a note, moves the focus to the area box and returns false.
bool TPerennialsForm::ValidateArea()
{
    const QString term = ProgramOptions::PerennialTerm();
    const double area = ToNumber(FArea->text());
    if (area <= 0) {
        Note(QStringLiteral("The Area for this %1 is currently 0 ha.\n\nPlease specify an Area > 0 for this %1 before "
                            "continuing.")
                 .arg(term),
             FArea);
        return false;
    }
    // The small tolerance lets an area equal to the arable area pass despite floating-point error.
    // With 10 arable, 10.0000001 is accepted and 10.001 refused.
    if (area - FArableArea >= 0.000001) {
        QString pdk, farm;
        int farmID = -1;
        dBLists::GetPdkFarmDetails(FPdkID, pdk, farm, farmID);
        Note(QStringLiteral("The Total Area for this %1 cannot exceed %2 Arable Area of...\n\n%3 %4")
                 .arg(term, pdk, FormatArea(FArableArea), Global::GetAreaUnitShortName()),
             FArea);
        return false;
    }
    return true;
}

// Completes the planting's fields and posts the record. SaveAndClose calls it inside a transaction
// after its checks; nothing is validated here.
void TPerennialsForm::PostPlanting()
{
    SetField("Area", Global::RoundToDecimals(3, Field("Area")));
    // A number is given once, when the planting has none, and an existing one is kept on later
    // edits.
    if (FCrop->FieldByName(QStringLiteral("MergeJobNo"))->AsInteger() < 1)
        SetField("MergeJobNo", Formulae::GetNextPrimaryID());
    const QString season = FCrop->FieldByName(QStringLiteral("CropYear"))->AsString().trimmed();
    if (!season.isEmpty())
        PadGlobals::ClearPerennialsConfigDomains(season, kNoBudget, false);
    SetField("Current", true);
    // A blank choice is stored as null, so a planting brought back from retirement has no
    // retirement year left.
    if (FRetired->currentText().trimmed().isEmpty())
        SetField("RetiredYear", QVariant());
    // A new planting is in insert state and has no earlier values, so the edit tracking is skipped
    // for it.
    if (FCrop->State() == dsEdit)
        EditOrDelete::GetEditOrDelete()->BeforePost(FCrop.get(), QStringLiteral("PerennialCrops"));
    URI::AssignURI(FCrop.get(), 0);
    FCrop->Post();
}

bool TPerennialsForm::SaveAndClose()
{
    // 1. A pending section edit.
    if (FHorticulture && !PostSections())
        return false;
    // 2. Crop and variety.
    const int crop = FCrop->FieldByName(QStringLiteral("CropID"))->AsInteger();
    // Read from the record and not from the boxes, because CropChanged and VarietyChanged have
    // already written both there. A changed crop without a new variety has -1 here and is refused.
    const int variety = FCrop->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
    if (FCrop->FieldByName(QStringLiteral("CropID"))->IsNull() || crop < 1 || variety <= 0) {
        Note(QStringLiteral("Please specify a Crop and Variety before continuing..."), FCropNames);
        return false;
    }
    // 3. and 4. Seasons.
    const int established = FSeason->currentText().trimmed().toInt();
    // A blank year reads as 0, and the comparison applies only when both are given. Established
    // and retired in the same year is accepted.
    const int retired = FRetired->currentText().trimmed().toInt();
    if (established > 0 && retired > 0 && retired < established) {
        Note(QStringLiteral(
                 "You have specified a Season Established value greater than your Season Retired.\n\nPlease try "
                 "again."),
             FSeason);
        return false;
    }
    int first = 0, last = 0;
    PadGlobals::GetMaxYearOfUseForPerennial(PerennialID(), first, last, false);
    // Records must not be older than the planting. With the first record in 2015, an established
    // year of 2018 is refused and 2015 is accepted; with no records or no year the test is
    // skipped.
    if (established > 0 && first > 0 && first < established) {
        Note(QStringLiteral(
                 "You have specified a Season Established value which is greater than the earliest recorded "
                 "season for either Activities, Other Costs and Income amounts, Insurance costs, or Crop Season "
                 "Notes, for this %1.\n\nSeason : %2\n\nPlease adjust these settings before proceeding.")
                 .arg(ProgramOptions::PerennialTerm(), QString::number(first)),
             FSeason);
        return false;
    }
    // The area is checked before anything is written (the summaries move only with the saved planting).
    if (!ValidateArea())
        return false;
    // Rounded to three decimals, as PostPlanting does: 12.3456 becomes 12.346. The same figure
    // goes to the record and to the update of the other records.
    const double area = Global::RoundToDecimals(3, ToNumber(FArea->text()));
    SetField("Area", area);
    if (FIsEdit) {
        // Only an existing planting can have records that follow its area. Cancel returns to the
        // open dialog; the other answers go on to save.
        const int answer = PdkSetup::ConfirmAndUpdateAreaForAllRecords(FPdkID, PerennialID(), true, FOrigArea, area);
        if (answer == VekMessage::mrCancel)
            return false;
    }
    // The crop summaries follow the crop and variety in the same transaction as the planting's post.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // If a transaction is already running, the changes join it, and committing or rolling back is
    // left to its owner.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        const int id = PerennialID();
        if (id > 0) {
            // Both the actual and the budget summaries repeat the planting's crop and variety, so
            // the two tables are changed alike.
            for (const char *table : {"CropStats", "CropStats_Budget"})
                dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET CropID = %2,VarietyID = %3 WHERE PerennialID = %4")
                                    .arg(QLatin1String(table))
                                    .arg(crop)
                                    .arg(variety)
                                    .arg(id));
        }
        PostPlanting();
        if (own)
            db->Commit();
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        // The record stays in its edit state for another try.
        if (FCrop->State() == dsBrowse) {
            FCrop->Edit();
        }
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::make_exception_ptr(Exception(
                                  QStringLiteral("Error: Cannot Save Perennial Crop Details ... Process Terminated."))),
                              QStringLiteral("PerennialsForm.btOKClick"));
        return false;
    }
    return true;
}

// Drops a pending section first and then the planting. Sections already posted are stored and are
// not undone here; for a new planting AddPerennialCrop deletes them.
void TPerennialsForm::CancelEdits()
{
    if (FHorticulture && FSections->Active())
        Global::CancelIfEditing(FSections.get());
    Global::CancelIfEditing(FCrop.get());
}

// After confirmation, copies the stored area of each planting into its crop summaries. It reads
// the table, so an area typed in this dialog but not yet saved is not used.
void TPerennialsForm::AutoEditCropAreas()
{
    if (VekMessage::AskYesNoNoDefault(
            QStringLiteral("Auto Edit Crop Areas"), QStringLiteral("Please Note"),
            QStringLiteral("This function will update your records to match the perennial cropped "
                           "areas."),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::BeginBusyCursor();
    try {
        // Every client's plantings, as with the table's client filter off.
        std::unique_ptr<TovQuery> plantings =
            dbUtil::OpenQuery(QStringLiteral("SELECT AutoRecID, PdkID, Area FROM PerennialCrops"), dbUtil::ooReRaise);
        std::unique_ptr<TovQuery> update = std::make_unique<TovQuery>();
        update->SetDatabaseName(dbUtil::CurrentDataAlias);
        // One statement with parameters serves all plantings. Both paddock and planting must
        // match, so a summary held under another paddock keeps its area.
        update->SetSQL(
            QStringLiteral("UPDATE CropStats SET Area = :Area WHERE (PdkID = :PdkID) AND (PerennialID = :ID)"));
        for (plantings->First(); !plantings->Eof(); plantings->Next()) {
            update->ParamByName(QStringLiteral("Area")).SetAsFloat(plantings->Field(2)->AsFloat());
            update->ParamByName(QStringLiteral("PdkID")).SetAsInteger(plantings->Field(1)->AsInteger());
            update->ParamByName(QStringLiteral("ID")).SetAsInteger(plantings->Field(0)->AsInteger());
            update->ExecSQL();
        }
    } catch (...) {
        Global::EndBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    // Closes the dialog as if cancelled, so the calling routine drops the pending edits of the
    // planting on show.
    reject();
}

// Handles the two key commands, Alt+F9 and Ctrl+Shift+1, and passes other keys to the base form.
// True means the key has been used up.
bool TPerennialsForm::FormKeyPress(QKeyEvent *Event)
{
    // Other modifier bits, such as that of the numeric keypad, are masked out so that they do not
    // spoil the exact comparison.
    const auto mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    try {
        if (Event->key() == Qt::Key_F9 && mods == Qt::AltModifier) {
            AutoEditCropAreas();
            return true;
        }
        // With Shift held, many keyboard layouts report the 1 key as an exclamation mark, so both
        // codes are accepted.
        if ((Event->key() == Qt::Key_1 || Event->key() == Qt::Key_Exclam) &&
            mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            LiftPartialLock();
            return true;
        }
    } catch (...) {
        // Errors stop here because an exception must not travel through Qt's event handling. The
        // key still counts as handled.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PerennialsForm.FormKeyDown"));
        return true;
    }
    return T_KeyDlgForm::FormKeyPress(Event);
}

// While partially locked, a press on the panel or its title shows the reason and goes no further.
// Other events follow the base form's handling.
bool TPerennialsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (FPartialLock && Event->type() == QEvent::MouseButtonPress &&
        (Watched == FSectionsPanel || Watched == FSectionTitle)) {
        ShowLockNote();
        return true;
    }
    return T_KeyDlgForm::eventFilter(Watched, Event);
}

// ---- Entry routines

namespace Perennials {

namespace {

// Shared by adding and editing. The planting must already be loaded, since preparing the form
// reads its fields.
int RunDialog(TPerennialsForm &Form)
{
    Form.PrepareToShow();
    return KeyForms::ShowModal(&Form);
}

} // namespace

// True when the planting was saved. On cancel the appended record is dropped, and so are any
// sections stored under its ID while the dialog was open.
bool AddPerennialCrop(int PdkID, double ArableArea)
{
    bool ok = false;
    {
        TPerennialsForm form(PdkID, ArableArea);
        form.NewPlanting();
        // Read before the dialog, because after CancelEdits the record is gone and its ID can no
        // longer be asked for.
        const int id = form.PerennialID();
        ok = RunDialog(form) == QDialog::Accepted;
        if (!ok) {
            form.CancelEdits();
            if (form.Horticulture())
                PerennialRows::DeleteLayout(id);
        }
    }
    // Runs after a cancel too, and after the inner block has destroyed the form and closed its
    // datasets.
    PadGlobals::ClearPerennialsConfigDomains(QString(), kNoBudget, false);
    return ok;
}

// True when the changes were saved. The clean-up after the dialog looks at what is stored now, so
// it also runs after a cancel.
bool EditPerennialCrop(int AutoRecID, double ArableArea)
{
    // The paddock is not known yet; LocatePlanting replaces the -1 with the record's own.
    TPerennialsForm form(-1, ArableArea);
    if (!form.LocatePlanting(AutoRecID)) {
        VekMessage::ShowMessageBox(
            QStringLiteral("Edit %1 Details").arg(ProgramOptions::PerennialTerm()), QStringLiteral("Problem"),
            QStringLiteral("Error\n\nUnable to locate %1 information.\n\nProcess Terminated").arg(ProgramOptions::PerennialTerm()),
            VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    // Both years are noted before the dialog, while the record still holds the stored values, for
    // the comparison afterwards.
    const QString season = form.Planting()->FieldByName(QStringLiteral("CropYear"))->AsString().trimmed();
    const QString retired = form.Planting()->FieldByName(QStringLiteral("RetiredYear"))->AsString().trimmed();
    const bool ok = RunDialog(form) == QDialog::Accepted;
    if (!ok)
        form.CancelEdits();
    // The planting is looked up again, and without a record the comparison and clean-up are
    // skipped.
    const bool exists = dbUtil::GetSQLIntegerEx(
                            QStringLiteral("SELECT COUNT(*) FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID),
                            0, dbUtil::CurrentDataAlias) > 0;
    if (exists) {
        const QString nowSeason =
            dbUtil::GetSQLString(
                QStringLiteral("SELECT CropYear FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID), QString(),
                dbUtil::CurrentDataAlias)
                .trimmed();
        const QString nowRetired =
            dbUtil::GetSQLString(
                QStringLiteral("SELECT RetiredYear FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID), QString(),
                dbUtil::CurrentDataAlias)
                .trimmed();
        // A change to either year clears the domains without naming a season; PostPlanting has
        // cleared them just for the season saved.
        if (nowSeason != season || nowRetired != retired)
            PadGlobals::ClearPerennialsConfigDomains(QString(), kNoBudget, false);
        PadGlobals::CleanupPerennialCropStatsRecords(QString::number(AutoRecID));
    }
    return ok;
}

// Returns false when the planting does not exist or the user does not answer Yes; otherwise the
// result is that of the deletion callback.
bool DeletePerennialCrop(int AutoRecID)
{
    // Checked first, so that the user is not asked to confirm the removal of a record that is not
    // there.
    if (dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID), 0,
            dbUtil::CurrentDataAlias) == 0)
        return false;
    const QString term = ProgramOptions::PerennialTerm();
    const int answer = VekMessage::AskYesNoCancel(
        QStringLiteral("Remove a %1").arg(term), QStringLiteral("Confirmation"),
        QStringLiteral(
            "Are you sure you want to Delete this record?\n\nPlease note : If you proceed, All records for this "
            "%1 will be PERMANENTLY removed.\n\nYou should use the \"Edit\" option to Retire this %1 if you wish "
            "to keep your records.\n\nDo you wish to proceed?")
            .arg(term),
        VekMessage::mkQuestion, VekMessage::taCenter);
    if (answer != VekMessage::mrYes)
        return false;
    const auto &remove = Registry::Entry<Perennials::TListServices>().DeleteFromConfig;
    // The deletion itself belongs to the installed callback. If none is installed, nothing is
    // deleted and the result is false.
    return remove ? remove(1, AutoRecID) : false;
}

} // namespace Perennials
