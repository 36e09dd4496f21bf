/*
 * Shows an editable grid of estimated bud burst and harvest dates for one season and crop, and
 * stores changes row by row. Prepare fills the three lists and connects them; a new choice in one
 * of them leads to cbCropsChange, which reloads the in-memory FTable from the database. A post on
 * FTable, whether from typing in the grid or from an Apply button, passes through the BeforePost
 * hook to SaveRow, which stores that row's two dates. FLoading separates posts made while loading
 * from the user's own. Prepare has to return true before the window is shown.
 */
#include "vek/vineyard/forms/CropSeasonEstimatesForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/vineyard/CropSeasonEstimates.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Paddock Harvest and Budburst Date Estimates");

// Gives the id kept in the selected item's object slot, or -1 with no selection. The "All" farms
// entry carries -999, so a negative farm id can still be a real choice.
int ComboID(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index >= 0 ? Global::SlotID(Global::ItemObject(Combo, index)) : -1;
}

void Note(const QString &Text)
{
    VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

// The columns the grid's table declares, in its order.
struct TColumn {
    const char *Name;
    TFieldType Type;
    int Size;
    const char *Title; // shown in the grid; null: hidden
    bool ReadOnly;
};
// Drives both the table definition and the grid's look, so a column is added in one place. Among
// the titled columns the two estimate dates are the editable ones; untitled columns such as
// PerennialID stay hidden but are still there for SaveRow to read.
const TColumn kColumns[] = {
    {"Farm", ftString, 20, "Farm", true},
    {"Pdk", ftString, 20, "Pdk", true},
    {"Variety", ftString, 20, "Variety", true},
    {"Area", ftFloat, 0, "Area", true},
    {"EstimatedBudBurst", ftDate, 0, "Estimated~Bud Burst", false},
    {"EstimatedHarvestDate", ftDate, 0, "Estimated~Harvest Date", false},
    {"Year", ftString, 4, nullptr, true},
    {"Clone", ftString, 25, nullptr, false},
    {"CropName", ftString, 15, nullptr, false},
    {"PerennialID", ftInteger, 0, nullptr, false},
    {"Rootstock", ftString, 25, nullptr, false},
    {"FarmID", ftInteger, 0, nullptr, false},
    {"PdkID", ftInteger, 0, nullptr, false},
    {"CropID", ftInteger, 0, nullptr, false},
    {"VarietyID", ftInteger, 0, nullptr, false},
    {"Current", ftBoolean, 0, nullptr, false},
    {"URI", ftString, 16, nullptr, false},
};

} // namespace

// Builds the controls and the empty table but leaves the three lists unconnected: Prepare connects
// them after filling, so filling cannot start a reload.
TfmCropSeasonEstimates::TfmCropSeasonEstimates(QWidget *Parent)
    : T_KeyForm(Parent), FTable(std::make_unique<TMemTable>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("fmCropSeasonEstimates"));
    setWindowTitle(kCaption);
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Paddock Estimates"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(
        new QLabel(QStringLiteral("Specify Estimates on a per Season basis here, or individually per area below...."), this));

    auto *top = new QGridLayout;
    // Takes two grid columns, the caption in Column and the control in Column + 1. The date
    // editors start at column 2 and so end in 3, which leaves column 4 for their Apply buttons.
    const auto labelled = [&](const QString &Caption, QWidget *Control, int Row, int Column) {
        auto *label = new QLabel(Caption, this);
        label->setBuddy(Control);
        top->addWidget(label, Row, Column);
        top->addWidget(Control, Row, Column + 1);
    };
    cbFarms = new QComboBox(this);
    cbFarms->setObjectName(QStringLiteral("cbFarms"));
    cbSeasons = new QComboBox(this);
    cbSeasons->setObjectName(QStringLiteral("cbSeasons"));
    cbCrops = new QComboBox(this);
    cbCrops->setObjectName(QStringLiteral("cbCrops"));
    labelled(QStringLiteral("&Farm :"), cbFarms, 0, 0);
    labelled(QStringLiteral("&Season :"), cbSeasons, 1, 0);
    labelled(QStringLiteral("C&rop :"), cbCrops, 2, 0);
    const auto dateEdit = [this](const char *Name) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(QLatin1String(Name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
        return edit;
    };
    EstBBGlobal = dateEdit("EstBBGlobal");
    EstHDGlobal = dateEdit("EstHDGlobal");
    btnApplyBB = new QPushButton(QStringLiteral("&Apply"), this);
    btnApplyBB->setObjectName(QStringLiteral("btnApplyBB"));
    btnApplyHD = new QPushButton(QStringLiteral("A&pply"), this);
    btnApplyHD->setObjectName(QStringLiteral("btnApplyHD"));
    labelled(QStringLiteral("Estimated &Bud Burst :"), EstBBGlobal, 0, 2);
    top->addWidget(btnApplyBB, 0, 4);
    labelled(QStringLiteral("Estimated &Harvest Date :"), EstHDGlobal, 1, 2);
    top->addWidget(btnApplyHD, 1, 4);
    layout->addLayout(top);

    for (const TColumn &c : kColumns)
        FTable->FieldDefs().Add(QLatin1String(c.Name), c.Type, c.Size);
    FTable->CreateTable();
    // Labels and read-only flags sit on the field objects, so this waits until CreateTable has
    // made the table.
    for (const TColumn &c : kColumns) {
        TField *field = FTable->FieldByName(QLatin1String(c.Name));
        field->SetVisible(c.Title != nullptr);
        if (c.Title)
            field->SetDisplayLabel(QLatin1String(c.Title));
        field->SetReadOnly(c.ReadOnly);
    }
    // Storing hangs on the post itself, so typed rows and rows changed by btnApplyClick take the
    // same path.
    FTable->BeforePost = [this](TDataSet *) { SaveRow(); };
    FSource->SetDataSet(FTable.get());
    grd = new TDBGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetDataSource(FSource.get());
    layout->addWidget(grd, 1);

    btnOK = new QPushButton(QStringLiteral("&Close"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOK);
    layout->addLayout(bottom);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnApplyBB, &QPushButton::clicked, this, [this] { btnApplyClick(0); });
    connect(btnApplyHD, &QPushButton::clicked, this, [this] { btnApplyClick(1); });
}

// The grid is a child widget and is destroyed by the base class, after the FSource and FTable
// members are gone. It is detached here so that it does not outlive a source it still points to.
TfmCropSeasonEstimates::~TfmCropSeasonEstimates()
{
    grd->SetDataSource(nullptr);
    FTable->BeforePost = nullptr;
}

// Call once per form, since a second call would add a second set of connections. On false a note
// has been shown and the lists are not connected.
bool TfmCropSeasonEstimates::Prepare()
{
    const QString farmWord = Global::FarmPaddockTerms().Farm;
    dBLists::FillFarms(cbFarms, 0);
    if (cbFarms->count() == 0) {
        Note(QStringLiteral("Please configure at least one %1 via the Configuration menu before proceeding.")
                 .arg(farmWord));
        return false;
    }
    // Inserted after the count check above, which would otherwise count this entry as a farm.
    cbFarms->insertItem(0, QStringLiteral("All %1").arg(Global::FarmPaddockTerms().FarmPlural));
    Global::SetItemObject(cbFarms, 0, Global::IDSlot(-999));
    Formulae::FillYears(cbSeasons);
    if (cbSeasons->count() == 0)
        cbSeasons->addItem(QString::number(SysUtils::TodayDate().year()));
    dBLists::FillCropNames(cbCrops, 1);
    if (cbCrops->count() == 0) {
        const QString word = ProgramOptions::PerennialTerm();
        Note(QStringLiteral("You have no %1 Items defined.\n\nPlease configure at least one %1 via the Configuration "
                            "menu before proceeding.")
                 .arg(word));
        return false;
    }
    // The first entries are selected before the signals are connected, so the explicit
    // cbFarmsChange below does a single first load instead of one per list.
    cbSeasons->setCurrentIndex(0);
    cbCrops->setCurrentIndex(0);
    cbFarms->setCurrentIndex(0);
    connect(cbFarms, &QComboBox::currentIndexChanged, this, [this] { cbFarmsChange(); });
    connect(cbSeasons, &QComboBox::currentIndexChanged, this, [this] { cbFarmsChange(); });
    connect(cbCrops, &QComboBox::currentIndexChanged, this, [this] { cbCropsChange(); });
    cbFarmsChange();
    const QDate today = SysUtils::DateTimeToQDate(dbUtil::GetCurrentDateTime());
    EstBBGlobal->setDate(today);
    EstHDGlobal->setDate(today);
    return true;
}

// Serves the farm and the season list alike; both just need the rows fetched again.
void TfmCropSeasonEstimates::cbFarmsChange()
{
    if (cbFarms->currentIndex() >= 0 && cbSeasons->currentIndex() >= 0)
        cbCropsChange();
    UpdateButtons();
}

// Copies the three choices into FFarmID, FSeason and FCropID and refills the table from them.
// SaveRow later uses the FSeason stored here, not the text in the list. Errors are shown here and
// do not reach the caller.
void TfmCropSeasonEstimates::cbCropsChange()
{
    if (cbFarms->currentIndex() < 0 || cbSeasons->currentIndex() < 0 || cbCrops->currentIndex() < 0) {
        UpdateButtons();
        return;
    }
    FFarmID = ComboID(cbFarms);
    FSeason = cbSeasons->currentText().trimmed();
    FCropID = ComboID(cbCrops);
    // FFarmID is left out of this test because -999 stands for all farms.
    if (FSeason.isEmpty() || FCropID <= 0) {
        UpdateButtons();
        return;
    }
    Global::BeginBusyCursor();
    FTable->DisableControls();
    try {
        FTable->EmptyTable();
        // Runs before the query, so that rows it adds can be part of the result.
        CropSeasonEstimates::AddMissingEstimates(FSeason, MultiClient::CurrentClientID);
        // While this is set SaveRow returns at once, so rows copied from the database are not
        // written straight back to it.
        FLoading = true;
        TovQuery *rows = dbUtil::FetchSQL(CropSeasonEstimates::BrowseSQL(FFarmID, FCropID, FSeason));
        try {
            FTable->LoadFromDataSet(rows, false);
        } catch (...) {
            dbUtil::ClearSQL();
            throw;
        }
        dbUtil::ClearSQL();
        FLoading = false;
        FTable->First();
    } catch (...) {
        FLoading = false;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("cbCropsChange()"));
    }
    FTable->EnableControls();
    Global::EndBusyCursor();
    UpdateButtons();
}

// Tag 0 applies the bud burst date, any other value the harvest date. With 3 rows listed it posts
// 3 times, and each post sends both dates of its row, the other one as it stood.
void TfmCropSeasonEstimates::btnApplyClick(int Tag)
{
    if (FSeason.isEmpty())
        return;
    Global::BeginBusyCursor();
    FTable->DisableControls();
    try {
        const TDateTime date = SysUtils::QDateToDateTime((Tag == 0 ? EstBBGlobal : EstHDGlobal)->date());
        const QString field =
            Tag == 0 ? QStringLiteral("EstimatedBudBurst") : QStringLiteral("EstimatedHarvestDate");
        // A failed store is reported inside SaveRow and does not leave it, so the loop goes on to
        // the next row.
        for (FTable->First(); !FTable->Eof(); FTable->Next()) {
            FTable->Edit();
            FTable->FieldByName(field)->SetAsDateTime(date);
            FTable->Post();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnApplyClick()"));
    }
    FTable->EnableControls();
    Global::EndBusyCursor();
    // Reloads, so the grid shows what the database holds after the run.
    cbCropsChange();
}

// Runs before a row is posted. A row without a planting id has nothing to be stored under and is
// passed over.
void TfmCropSeasonEstimates::SaveRow()
{
    if (FLoading)
        return;
    const TField *planting = FTable->FieldByName(QStringLiteral("PerennialID"));
    if (planting->IsNull() || FSeason.isEmpty())
        return;
    // An empty date is sent as 0.0: a row with bud burst typed and harvest blank passes its bud
    // burst date and 0.0.
    const auto date = [this](const char *Name) {
        const TField *f = FTable->FieldByName(QLatin1String(Name));
        return f->IsNull() ? 0.0 : f->AsFloat();
    };
    try {
        CropSeasonEstimates::UpdateEstimate(planting->AsInteger(), FSeason, date("EstimatedBudBurst"),
                                            date("EstimatedHarvestDate"));
    } catch (...) {
        // The grid row keeps the typed dates until the next reload.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("tblBeforePost()"));
    }
}

// With no rows there is nothing to edit or apply a date to, so the grid and both Apply buttons are
// disabled together.
void TfmCropSeasonEstimates::UpdateButtons()
{
    const bool rows = FTable->Active() && FTable->RecordCount() > 0;
    grd->setEnabled(rows);
    btnApplyBB->setEnabled(rows);
    btnApplyHD->setEnabled(rows);
}

namespace CropSeasonEstimatesForm {

bool ShowCropSeasonEstimates()
{
    ovData::Initialise();
    TfmCropSeasonEstimates form;
    if (!form.Prepare())
        return false;
    const bool closed = KeyForms::ShowModal(&form) == QDialog::Accepted;
    // A date typed into the current row may still be unposted when the window closes. Posting it
    // while the form is alive lets BeforePost store it, however the window was closed.
    if (form.tbl()->State() == dsEdit || form.tbl()->State() == dsInsert)
        form.tbl()->Post();
    form.tbl()->Close();
    return closed;
}

} // namespace CropSeasonEstimatesForm
