/*
 * Shows either the weeds or the pest growth stages in one grid, with FMode choosing the query, the
 * key field and the dialogs. The constructor opens the query first, because the columns and
 * buttons are set from its fields and current row. The click handlers pass the open query to the
 * mode's dialog or removal routine and show any error themselves. A removal is remembered in the
 * form, so that the weeds entry point can rebuild dependent data once the screen has closed.
 */
#include "vek/lists/forms/fmWeedsPastureAndPestStagesList.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/base/Scafold.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Marked as changed after a removal in either mode, so pest stages are reported under the same
// list number as weeds.
constexpr unsigned char kTargetsListNo = 16;

bool VitOnly()
{
    return ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
}

// Takes the mode as an argument because the constructor calls it while initialising the base
// class, before FMode has a value. Heading is called at the same point for the same reason.
QString Caption(TfrmWeedsPastureAndPestStagesList::TMode Mode)
{
    if (Mode == TfrmWeedsPastureAndPestStagesList::lmPestStages)
        return QStringLiteral("Pests Growth Stages...");
    return VitOnly() ? QStringLiteral("Weeds List...") : QStringLiteral("Weeds and Pasture Species List...");
}

QString Heading(TfrmWeedsPastureAndPestStagesList::TMode Mode)
{
    if (Mode == TfrmWeedsPastureAndPestStagesList::lmPestStages)
        return QStringLiteral("Pests Growth Stages");
    return VitOnly() ? QStringLiteral("Weeds") : QStringLiteral("Weeds and Pasture Species");
}

} // namespace

TfrmWeedsPastureAndPestStagesList::TfrmWeedsPastureAndPestStagesList(TMode Mode, QWidget *Parent)
    : TListMaintenanceForm(QStringLiteral("frmWeedsPastureAndPestStagesList"), Caption(Mode), Heading(Mode), Parent),
      FMode(Mode)
{
    resize(520, 400);
    FAdd->setToolTip(QStringLiteral("Add a new weed / pasture species"));
    FEdit->setToolTip(QStringLiteral("Edit the selected item"));
    FDelete->setToolTip(QStringLiteral("Delete the selected item"));
    FHelpButton = new QPushButton(QStringLiteral("&Help"), this);
    FHelpButton->setObjectName(QStringLiteral("btnHelp"));
    // Takes the first horizontal layout found among the form's children. Without one the button
    // still belongs to the form but no layout places it.
    if (auto *buttons = findChild<QHBoxLayout *>())
        buttons->addWidget(FHelpButton);
    // The button is created in both modes and only hidden for pest stages, so btnHelp() returns a
    // real button either way.
    FHelpButton->setVisible(Mode == lmWeeds);

    Global::BeginBusyCursor();
    // The guard also restores the cursor when opening the query throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // CurrentKey and SetButtons read their fields by name, so ItemID, PestStageID and both name
    // columns must stay in these selects even where the grid does not show them.
    FQuery->SetSQL(Mode == lmWeeds
                       ? QStringLiteral("SELECT ItemName, IsContaminant, CACode, ShortName, ItemID, ItemType, "
                                        "Notes, MeradoID, ClientID, URI FROM TargetsList WHERE ItemType=2 "
                                        "ORDER BY ItemName")
                       : QStringLiteral("SELECT PestStage, ShortName, CACode, IsCurrent, PestStageID, ClientID, URI "
                                        "FROM PestStages ORDER BY PestStage"));
    FQuery->Open();
    FGrid->SetDataSource(FSource.get());
    SetColumns();
    SetButtons();
}

// Hides every field and then shows the mode's own columns, so a column added to the select stays
// out of the grid until it is listed here. It is run again whenever the query is reopened after a
// delete or the grid is reattached after an add.
void TfrmWeedsPastureAndPestStagesList::SetColumns()
{
    struct TColumn {
        const char *Field;
        const char *Label;
        int Width; // characters
    };
    const QList<TColumn> columns = FMode == lmWeeds ? QList<TColumn>{{"ItemName", "Species", 34},
                                                                     {"IsContaminant", "Contaminant?", 10},
                                                                     {"CACode", "CA Code", 10},
                                                                     {"ShortName", "Short~Name", 6}}
                                                    : QList<TColumn>{{"PestStage", "Pest Growth Stage", 34},
                                                                     {"ShortName", "Short~Name", 6},
                                                                     {"CACode", "CA Code", 10}};
    for (TField *f : FQuery->Fields())
        f->SetVisible(false);
    for (const TColumn &c : columns) {
        TField *f = FQuery->FindField(QLatin1String(c.Field));
        if (!f)
            continue;
        f->SetDisplayLabel(QLatin1String(c.Label));
        f->SetDisplayWidth(c.Width);
        // A listed column is shown unless it depends on a setting: the CA code on the user's
        // settings, the contaminant flag on the company's.
        bool visible = true;
        if (QLatin1String(c.Field) == QLatin1String("CACode"))
            visible = AppContext::Current.Settings.ShowCACode;
        else if (QLatin1String(c.Field) == QLatin1String("IsContaminant"))
            visible = CompanySettings::IsOrbanvale();
        f->SetVisible(visible);
    }
    // Must come last, since the grid takes its columns from the labels, widths and visibility set
    // on the fields above.
    Global::SetGridColumnsFromFields(FQuery.get(), FGrid);
}

// The key of the row under the cursor, or 0 when the query is closed or empty, so callers need not
// test for that themselves.
int TfrmWeedsPastureAndPestStagesList::CurrentKey() const
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return 0;
    return FQuery->FieldByName(FMode == lmWeeds ? QStringLiteral("ItemID") : QStringLiteral("PestStageID"))
        ->AsInteger();
}

void TfrmWeedsPastureAndPestStagesList::SetButtons()
{
    const QString nameField = FMode == lmWeeds ? QStringLiteral("ItemName") : QStringLiteral("PestStage");
    // The order of the tests matters: the name is read only when the query is open and has a row.
    // A row counts when it has a key or, failing that, a name.
    const bool has = FQuery->Active() && !FQuery->IsEmpty() &&
                     (CurrentKey() != 0 || !FQuery->FieldByName(nameField)->AsString().isEmpty());
    FEdit->setEnabled(has);
    FDelete->setEnabled(has);
}

void TfrmWeedsPastureAndPestStagesList::btnAddClick()
{
    try {
        FGrid->SetDataSource(nullptr);
        // Unbinds the grid while the dialog works on the query. The guard binds it again on
        // success, cancel or error, and on an error it does so before the handler below shows the
        // message.
        const auto reattach = qScopeGuard([this] {
            FGrid->SetDataSource(FSource.get());
            SetColumns();
        });
        AddKeepingRow([this] {
            return FMode == lmWeeds ? MasterItemDialogs::AddTargetItem(FQuery.get(), 1)
                                    : MasterItemDialogs::AddPestGrowthStage(FQuery.get());
        });
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".btnAddClick()"));
    }
    Global::TrySetFocus(FGrid);
}

void TfrmWeedsPastureAndPestStagesList::btnEditClick()
{
    try {
        // Only a positive key opens a dialog. On an empty list CurrentKey gives 0 and the click
        // just refreshes the buttons and the focus.
        if (CurrentKey() > 0) {
            if (FMode == lmWeeds)
                MasterItemDialogs::EditTargetItem(FQuery.get());
            else
                MasterItemDialogs::EditPestGrowthStage(FQuery.get());
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".btnEditClick()"));
    }
    SetButtons();
    Global::TrySetFocus(FGrid);
}

void TfrmWeedsPastureAndPestStagesList::btnDeleteClick()
{
    try {
        // Read before the removal, because afterwards the cursor no longer stands on this row.
        const int key = CurrentKey();
        const bool removed = FMode == lmWeeds ? MasterItemDialogs::RemoveTargetItem(FQuery.get())
                                              : fmWeedsPastureAndPestStagesList::RemovePestGrowthStage(FQuery.get());
        if (removed) {
            ListRefresh::MarkListChanged(kTargetsListNo);
            // Set before the query is reopened, so the removal is still reported if reopening
            // fails.
            FItemRemoved = true;
        }
        ReopenQuery();
        SetColumns();
        const QString keyField = FMode == lmWeeds ? QStringLiteral("ItemID") : QStringLiteral("PestStageID");
        // After a refused removal of key 12 the cursor goes back to row 12, or to the first row if
        // 12 has gone. After a removal Locate is not tried and the cursor goes straight to the
        // first row.
        if (removed || !FQuery->Locate(keyField, key))
            FQuery->First();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".btnDeleteClick()"));
    }
    SetButtons();
    Global::TrySetFocus(FGrid);
}

namespace fmWeedsPastureAndPestStagesList {

void ShowWeedsAndPastureList()
{
    // The flag is copied out because the inner block destroys the form, and its query with it,
    // before the diary is rebuilt.
    bool removed = false;
    {
        TfrmWeedsPastureAndPestStagesList form(TfrmWeedsPastureAndPestStagesList::lmWeeds);
        KeyForms::ShowModal(&form);
        removed = form.ItemRemoved();
    }
    // Removed weeds took their monitoring records with them.
    if (removed)
        ClientDataServices::ValidatePAD(-1, 3, 0);
}

void ShowPestGrowthStagesList()
{
    TfrmWeedsPastureAndPestStagesList form(TfrmWeedsPastureAndPestStagesList::lmPestStages);
    KeyForms::ShowModal(&form);
}

// Table must stand on the stage to remove. Errors are shown here and come back as false, so the
// caller sees a failure and a refusal alike.
bool RemovePestGrowthStage(TDataSet *Table)
{
    const int id = Table->FieldByName(QStringLiteral("PestStageID"))->AsInteger();
    const QString name = Table->FieldByName(QStringLiteral("PestStage"))->AsString();
    TDatabase *db = dbUtil::MainDatabaseObject();
    bool removed = false;
    try {
        db->StartTransaction();
        // Clearing the link first means the deletion finds no monitoring record that still names
        // the stage, so those records survive. For stage 7, rows holding 7 become null; if the
        // user then declines, the rollback gives them 7 again.
        dbUtil::RunSQL(QStringLiteral("UPDATE CmonRecs SET PestStageId= Null WHERE PestStageId=%1").arg(id));
        // The deletion joins this transaction and leaves committing to it.
        removed = unDBDelete::DeleteRecordWithAssociatedData(
            Table, QStringLiteral("Remove a %1").arg(QStringLiteral("Pest Growth Stage")),
            QStringLiteral("Pest Growth Stage"), name, QStringLiteral("PestStageId"), QString::number(id), false, true);
        if (removed)
            db->Commit();
        else
            db->Rollback();
    } catch (...) {
        // The transaction may never have started, or may already have ended, when the error
        // arrives, so it is rolled back only while still open.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Removing a Pest Stage"));
        removed = false;
    }
    return removed;
}

} // namespace fmWeedsPastureAndPestStagesList
