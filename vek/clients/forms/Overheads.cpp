/*
 * Shows the general overheads, which are rows of PdkStats stored under a reserved farm number, in
 * a modal list. Prepare opens the query and sets up the grid, and must run before the form is
 * shown. The button handlers pass the live query to OverheadsEdit, which edits or deletes the
 * current row, while the query's own events supply defaults for new and saved rows.
 */
#include "vek/clients/forms/Overheads.h"

#include "vek/base/Screens.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/forms/OverheadsEdit.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Scafold.h"

#include <QPushButton>
#include <QScopeGuard>

TfrmOverheads::TfrmOverheads(QWidget *Parent)
    : TListMaintenanceForm(QStringLiteral("frmOverheads"), QStringLiteral("General Overheads List"),
                           QStringLiteral("General Overheads List"), Parent)
{
    setMinimumSize(400, 350);
    // The literal -20 has to match OverheadsEdit::GeneralOverheadsFarmID, which new rows receive;
    // if they differed, an added overhead would not appear in this list.
    FQuery->SetSQL(QStringLiteral("SELECT  ClientID, PdkID, FarmID, Pdk, IsCurrent, ACCode, SpreadMethod, "
                                  "SpreadWhenDate, RemnantVegArea, TreeArea,  WaterSaltArea,  AArea, Size, DseArea, "
                                  "DevelopedArea, SprayArea, SeedArea, IrrigatedArea, IsIndicatorPdk FROM PdkStats  "
                                  "WHERE FarmID = -20"));
    // PdkID is not set here; the dialog's AssignNew supplies it.
    FQuery->OnNewRecord = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
        DataSet->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(OverheadsEdit::GeneralOverheadsFarmID);
        DataSet->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        OverheadsEdit::SetOverheadAreaDefaults(DataSet);
        DataSet->FieldByName(QStringLiteral("IsIndicatorPdk"))->SetAsBoolean(false);
        DataSet->FieldByName(QStringLiteral("SpreadMethod"))->SetAsInteger(2);
    };
    // Areas that are empty or practically zero are filled again on each save while SpreadMethod is
    // 2, the value new rows start with. Other methods keep their areas untouched.
    FQuery->BeforePost = [](TDataSet *DataSet) {
        if (DataSet->FieldByName(QStringLiteral("SpreadMethod"))->AsInteger() == 2)
            OverheadsEdit::SetOverheadAreaDefaults(DataSet);
    };
}

void TfrmOverheads::SetFields()
{
    // Fields are configured on the open dataset, so a closed one is left alone.
    if (!FQuery->Active())
        return;
    for (int i = 0; i < FQuery->FieldCount(); ++i)
        FQuery->Field(i)->SetVisible(false);
    TField *pdk = FQuery->FieldByName(QStringLiteral("Pdk"));
    pdk->SetVisible(true);
    pdk->SetDisplayLabel(QStringLiteral("Overhead Name"));
    pdk->SetDisplayWidth(50);
    TField *current = FQuery->FieldByName(QStringLiteral("IsCurrent"));
    current->SetVisible(true);
    current->SetDisplayLabel(QStringLiteral("Include in~Pick lists?"));
}

void TfrmOverheads::Prepare()
{
    Global::BeginBusyCursor();
    // The guard restores the cursor even if opening the dataset throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    resize(minimumWidth(), height());
    dbUtil::SafeOpenDataset(FQuery.get());
    // Must follow the opening, because SetFields returns at once on a closed query.
    SetFields();
    FGrid->SetDataSource(FSource.get());
    SetButtons();
}

// The click handlers test these enabled states themselves, so a stale state would block or admit
// the wrong action.
void TfrmOverheads::SetButtons()
{
    FEdit->setEnabled(FQuery->Active() && !FQuery->IsEmpty());
    FDelete->setEnabled(FEdit->isEnabled());
}

void TfrmOverheads::btnAddClick()
{
    AddKeepingRow([this] { return OverheadsEdit::AddOverhead(FQuery.get()); });
}

void TfrmOverheads::btnEditClick()
{
    if (!FEdit->isEnabled() || FQuery->FieldByName(QStringLiteral("Pdk"))->AsString().isEmpty())
        return;
    OverheadsEdit::EditOverhead(FQuery.get());
    SetButtons();
}

void TfrmOverheads::btnDeleteClick()
{
    if (!FDelete->isEnabled())
        return;
    OverheadsEdit::DeleteOverHead(FQuery.get());
    // The row is removed by a separate SQL statement, so the query must be reopened to lose it.
    // Field visibility and buttons are then set again, also after a refused delete.
    ReopenQuery();
    SetFields();
    SetButtons();
}

namespace Overheads {

void ShowGeneralOverheads()
{
    if (!ConfigFiler::GetConfigBoolean(4, QStringLiteral("GeneralOverheads"), false))
        return;
    {
        // The inner scope destroys the form and its query before the main panel is refreshed.
        TfrmOverheads form;
        form.Prepare();
        KeyForms::ShowModal(&form);
        Global::ResetBusyCursor();
    }
    Global::RefreshMainPanelView(0);
}

void RegisterOverheadsCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("GeneralOverheads1"), [] { ShowGeneralOverheads(); });
    // The same list can be opened by screen name; arguments are ignored and an empty QVariant is
    // returned.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowGeneralOverheads"), [](const QVariantList &) {
        ShowGeneralOverheads();
        return QVariant();
    });
}

} // namespace Overheads
