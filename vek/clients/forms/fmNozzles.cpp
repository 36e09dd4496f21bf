#include "vek/clients/forms/fmNozzles.h"

#include "vek/base/Screens.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/forms/fmNozzlesEdit.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Settings.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Scafold.h"

#include <QPushButton>

TfrmNozzles::TfrmNozzles(QWidget *Parent)
    : TListMaintenanceForm(QStringLiteral("frmNozzles"), QStringLiteral("Spray Nozzles"),
                           QStringLiteral("Spray Nozzles / Droplet Size"), Parent)
{
    FQuery->SetSQL(QStringLiteral("SELECT * FROM SprayNozzles WHERE (SprayNozzles.ClientID IS NULL) OR "
                                  "(SprayNozzles.ClientID<= 0) OR (SprayNozzles.ClientID = :AClientID) ORDER BY "
                                  "SprayNozzles.Nozzle"));
    FQuery->ParamByName(QStringLiteral("AClientID")).SetAsInteger(MultiClient::CurrentClientID);
    // New nozzles are shared by every client and offered in data entry.
    FQuery->OnNewRecord = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(0);
        DataSet->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        DataSet->FieldByName(QStringLiteral("NozzleType"))->SetAsInteger(0);
    };
    dbUtil::SafeOpenDataset(FQuery.get());
    SetFields();
    FGrid->SetDataSource(FSource.get());
    SetButtons();
}

void TfrmNozzles::SetFields()
{
    if (!FQuery->Active())
        return;
    const bool vitOnly = Global::VitOnly();
    const bool wendmoor = CompanySettings::IsWendmoor();
    struct {
        const char *field;
        int width;
        const char *title;
        bool shown;
    } const columns[] = {
        {"Nozzle", 40, "Nozzle / Droplet Size", true},
        {"Manufacturer", 25, "Manufacturer ", vitOnly},
        {"NozzleType", 15, "Nozzle~Type", wendmoor},
        {"NoJets", 0, "Jets per~Head", vitOnly},
        {"DefaultOutput", 12, "Default~Output", vitOnly},
        {"GroundSpeed", 11, "Ground~Speed", wendmoor},
        {"Pressure", 10, "Pressure~(Bar)", wendmoor},
        {"WaterRate", 10, "Water~Rate", wendmoor},
        {"Notes", 10, "Notes", wendmoor},
        {"IsCurrent", 9, "Include in~Pick lists?", true},
    };
    for (int i = 0; i < FQuery->FieldCount(); ++i)
        FQuery->Field(i)->SetVisible(false);
    for (const auto &c : columns) {
        TField *field = FQuery->FindField(QLatin1String(c.field));
        if (!field)
            continue;
        field->SetVisible(c.shown);
        field->SetDisplayLabel(QLatin1String(c.title));
        if (c.width > 0)
            field->SetDisplayWidth(c.width);
    }
    if (TField *type = FQuery->FindField(QStringLiteral("NozzleType")))
        type->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = Sender->IsNull()               ? QString()
                   : Sender->AsInteger() == 1 ? QStringLiteral("Herbicide")
                                              : QStringLiteral("Non Herbicide");
        };
    // The hidden shared-item column takes 47 pixels off the designed width.
    resize((wendmoor ? 741 : vitOnly ? 677 : 380) - 47, height());
}

void TfrmNozzles::SetButtons()
{
    FEdit->setEnabled(FQuery->Active() && !FQuery->IsEmpty());
    FDelete->setEnabled(FEdit->isEnabled() && UserCaps::UserAbilities().contains(4));
    FGrid->setFocus();
}

void TfrmNozzles::btnAddClick()
{
    AddKeepingRow([this] { return fmNozzlesEdit::AddSprayNozzle(FQuery.get()); });
}

void TfrmNozzles::btnEditClick()
{
    if (!FEdit->isEnabled() || FQuery->FieldByName(QStringLiteral("NozzleID"))->AsInteger() < 1)
        return;
    fmNozzlesEdit::EditSprayNozzle(FQuery.get());
    SetButtons();
}

void TfrmNozzles::btnDeleteClick()
{
    if (!FDelete->isEnabled())
        return;
    fmNozzlesEdit::DeleteSprayNozzle(FQuery.get());
    ReopenQuery();
    SetFields();
    SetButtons();
}

namespace fmNozzles {

void ShowNozzles()
{
    TfrmNozzles form;
    KeyForms::ShowModal(&form);
    Global::ResetBusyCursor();
}

void RegisterNozzlesCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("miNozzles"), [] { ShowNozzles(); });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowNozzles"), [](const QVariantList &) {
        ShowNozzles();
        return QVariant();
    });
}

} // namespace fmNozzles
