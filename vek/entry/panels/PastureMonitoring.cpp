/*
 * Runs the pasture page over two work tables: PastureRecsWork holds the quality reading behind the
 * spin edits, PastureRecsDetWork the species rows behind the grid. The constructor builds and
 * binds the controls, PanelNew empties both tables, PanelEntry prepares or reopens the reading,
 * PanelExit checks it on leaving, and SaveRecords hands both tables to PanelPost. The reading
 * counts as an entry row of the job, so it bears on the Finish button just as the species rows do.
 */
#include "vek/entry/panels/PastureMonitoring.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/PanelPost.h"
#include "vek/lists/forms/fmWeedsPastureAndPestStagesList.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int PastureActivity = 27;

} // namespace

TPastureMonitoringForm::TPastureMonitoringForm(QWidget *Parent)
    : TMultiPanelForm(PastureActivity, QStringLiteral("PastureRecsDetWork"), Parent)
{
    setObjectName(QStringLiteral("PastureMonitoringForm"));
    DialogTitle->setText(QStringLiteral("Pasture Composition"));
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New Species..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    connect(NewConsumable, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { NewConsumableClick(); }); });
    // The base makes these menu entries for its pages and keeps pointers to them, so they are
    // hidden here rather than deleted.
    for (QAction *a : {SaveAsMix1, BrowseRenameDeleteMixes1, ChooseMix->menuAction(), AllocateCosts1})
        a->setVisible(false);

    tbPastureQuality = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureRecsWork"), true);
    tbPastureQualitySource = std::make_unique<TDataSource>(tbPastureQuality.get());
    // The reading lives outside NewRecs, so its new row has to be added to the job's entry count
    // here.
    tbPastureQuality->OnNewRecord = [this](TDataSet *) { AddEntryRowCount(1); };

    paMessages = new QLabel(ovWizardPanel1);
    paMessages->setObjectName(QStringLiteral("paMessages"));
    paMessages->setVisible(false);
    Body->addWidget(paMessages);
    paPastureQuality = new QWidget(ovWizardPanel1);
    paPastureQuality->setObjectName(QStringLiteral("paPastureQuality"));
    auto *box = new QVBoxLayout(paPastureQuality);
    box->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Pasture Quality"), paPastureQuality);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    box->addWidget(title);
    auto *grid = new QGridLayout;
    box->addLayout(grid);
    int row = 0, column = 0;
    // Adds one caption, spin edit and unit to the grid and returns the edit. After four rows it
    // moves three columns right, so the eight calls below fill two blocks: the first four edits
    // use columns 0 to 2, the last four columns 3 to 5. The order of the calls is therefore the
    // layout.
    const auto edit = [&](const char *Name, const char *Field, const QString &Caption, const QString &Unit) {
        auto *label = new QLabel(Caption, paPastureQuality);
        auto *e = new TwwDBSpinEdit(paPastureQuality);
        e->setObjectName(QLatin1String(Name));
        e->SetDataSource(tbPastureQualitySource.get());
        e->SetDataField(QLatin1String(Field));
        label->setBuddy(e);
        grid->addWidget(label, row, column);
        grid->addWidget(e, row, column + 1);
        grid->addWidget(new QLabel(Unit, paPastureQuality), row, column + 2);
        if (++row == 4) {
            row = 0;
            column += 3;
        }
        return e;
    };
    edSite = edit("edSite", "Site", QStringLiteral("&Site"), QString());
    edPastureCover = edit("edPastureCover", "Tdm", QStringLiteral("Pasture Cover (FOO)"), QStringLiteral("Kg DM/Ha"));
    edGrowthRate = edit("edGrowthRate", "PGR", QStringLiteral("Growth Rate (PGR)"), QStringLiteral("Kg DM/Ha/Day"));
    edForecastPGR =
        edit("edForecastPGR", "ForecastPGR", QStringLiteral("Forecast PGR*"), QStringLiteral("Kg DM/Ha/Day"));
    edCrudeProtein = edit("edCrudeProtein", "Cp", QStringLiteral("Crude &Protien %"), QString());
    edMetabolisableEnergy =
        edit("edMetabolisableEnergy", "Mj", QStringLiteral("Metabolisable &Energy"), QStringLiteral("MJ/Kg"));
    edFibre = edit("edFibre", "Fibre", QStringLiteral("F&ibre %"), QString());
    edDryMatter = edit("edDryMatter", "Dm", QStringLiteral("Dry Mat&ter %"), QString());
    Body->addWidget(paPastureQuality);
    PlaceEntryGrid();
    WireFields();
}

TPastureMonitoringForm::~TPastureMonitoringForm()
{
    // The spin edits point at tbPastureQualitySource, a member that is destroyed before the base
    // destructor runs. The controls must go first, while that source still exists.
    FreeControls();
}

// Sets the titles, widths and species choices on the fields first and builds the grid columns from
// them last, so a change to a field belongs above the final call.
void TPastureMonitoringForm::WireFields()
{
    ShowEntryFields({{"SpeciesID", QStringLiteral("Species")}, {"Result", QStringLiteral("Result (%)")}});
    NewRecs->FieldByName(QStringLiteral("SpeciesID"))->SetDisplayWidth(80);
    NewRecs->FieldByName(QStringLiteral("Result"))->SetDisplayWidth(15);
    FillSpecies();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

// Reads the choices afresh on each call. The query's columns are taken by position, name first and
// ID second, so the cell shows the name while SpeciesID holds the number; swapping them in the
// SELECT would break the pairs.
void TPastureMonitoringForm::FillSpecies()
{
    QList<TDBGrid::TPickItem> items;
    std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(
        QStringLiteral("SELECT ItemName, ItemID FROM TargetsList WHERE ItemType = 2 ORDER BY ItemName"),
        dbUtil::ooReRaise);
    for (; !list->Eof(); list->Next())
        items.append({list->Fields()[0]->AsString(), list->Fields()[1]->AsInteger()});
    Selections->SetPickList(QStringLiteral("SpeciesID"), items);
}

void TPastureMonitoringForm::NewConsumableClick()
{
    // A half-typed species row is posted or dropped before the list dialog opens, so none is left
    // pending behind it.
    SettlePendingRow();
    try {
        fmWeedsPastureAndPestStagesList::ShowWeedsAndPastureList();
    } catch (...) {
        // The list may have been changed before the failure, so the choices are refreshed on this
        // path too, and then the error goes on to the caller.
        FillSpecies();
        Selections->viewport()->update();
        throw;
    }
    FillSpecies();
    Selections->viewport()->update();
}

void TPastureMonitoringForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    // These deletes go straight to the tables, past the open queries, which is why both queries
    // are closed and opened again afterwards.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PastureRecsWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PastureRecsDetWork"));
    NewRecs->Close();
    NewRecs->Open();
    tbPastureQuality->Close();
    tbPastureQuality->Open();
    WireFields();
}

// A new job gets one reading row made here; an edited job keeps the rows already in the work table
// and only reads them again.
void TPastureMonitoringForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    if (EditorLoading())
        WireFields();
    const TWizardData &d = WizardData();
    if (!d.EditMode) {
        // A fresh reading each time: the site is the paddock's next of the day on a one-area job.
        tbPastureQuality->Close();
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PastureRecsWork"));
        tbPastureQuality->Open();
        tbPastureQuality->Append();
        // Exactly one area asks for the next site number of its paddock on the job's date. No
        // list, an empty list or, say, three areas all give site 1, as there is no single paddock
        // to number by.
        const int areas = d.AreaList ? d.AreaList->Count() : 0;
        tbPastureQuality->FieldByName(QStringLiteral("Site"))
            ->SetAsInteger(areas < 2 && areas > 0 ? dBLists::GetNextSiteNo(QStringLiteral("PastureRecs"),
                                                                           d.AreaList->Items(0)->PdkID, d.TheDate)
                                                  : 1);
        tbPastureQuality->Post();
    } else {
        tbPastureQuality->Close();
        tbPastureQuality->Open();
    }
    // In edit mode the table may hold a reading for each area, and the edits must show the first.
    tbPastureQuality->First();
}

// Going back while entering a new job skips the check, so the user can leave with nothing filled
// in. Without a wizard window the move counts as forward.
void TPastureMonitoringForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    const bool forward = ovWizard::WizardForm ? ovWizard::WizardForm->MovingForwards : true;
    if (!(WizardData().EditMode || forward))
        return;
    // Pending edits are posted before the emptiness test, so a reading still being typed counts as
    // data.
    Global::PostIfEditing(NewRecs.get());
    Global::PostIfEditing(tbPastureQuality.get());
    if (tbPastureQuality->IsEmpty())
        throw Exception(QStringLiteral("Please enter some Pasture Quality Data"));
}

// Posts both tables again, since values may still be in edit when the save starts, then copies
// them to the records. A false result becomes EAbort, so the wizard's save does not carry on as if
// the page had been written.
void TPastureMonitoringForm::SaveRecords()
{
    Global::PostIfEditing(tbPastureQuality.get());
    Global::PostIfEditing(NewRecs.get());
    if (!PanelPost::PostPastureRecsData(tbPastureQuality.get(), NewRecs.get(), PadWizard::JobNoForArea))
        throw EAbort();
}
