#include "vek/machinery/Project.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <exception>
#include <memory>

namespace {

void SetDate(TField *Field, TDateTime Date)
{
    if (Date > 0)
        Field->SetAsDateTime(Date);
    else
        Field->Clear();
}

} // namespace

TProject TProject::NewProject()
{
    TProject p;
    p.ClientID = MultiClient::CurrentClientID;
    p.TheDate = SysUtils::Date();
    return p;
}

bool TProject::Load(int ID)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Projects WHERE ProjectID = %1").arg(ID), dbUtil::ooReRaise);
    if (q->RecordCount() == 0)
        return false;
    auto f = [&](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
    ProjectID = ID;
    ClientID = f("ClientID")->AsInteger();
    ProjectName = f("ProjectName")->AsString();
    Code = f("Code")->AsString();
    IsCapex = f("IsCapex")->AsBoolean();
    IsCurrent = f("IsCurrent")->AsBoolean();
    TheDate = f("TheDate")->AsDateTime();
    StartDate = f("StartDate")->AsDateTime();
    EndDate = f("EndDate")->AsDateTime();
    Notes = f("Notes")->AsString();
    LinkedDocuments = f("LinkedDocuments")->AsString();
    return true;
}

QString TProject::Refusal() const
{
    if (!Code.trimmed().isEmpty()) {
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentDataAlias);
        q.SetSQL(QStringLiteral("SELECT Count(*) FROM Projects WHERE ") +
                 dbUtil::SameNameCondition(QStringLiteral("Code"), QStringLiteral("Code")) +
                 QStringLiteral(" AND (ProjectID <> :ID) AND (IsCurrent <> 0)"));
        q.ParamByName(QStringLiteral("Code")).SetAsString(Code.trimmed());
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(ProjectID);
        q.Open();
        if (q.Field(0)->AsInteger() > 0)
            return QStringLiteral("The Project Code %1 is already being used by another active project").arg(Code);
    }
    if (IsCapex && BusinessUnitID <= 0)
        return QStringLiteral("This Project is a CAPEX project and must be associated with a Business Unit");
    return QString();
}

void TProject::Save()
{
    const QString refusal = Refusal();
    if (!refusal.isEmpty())
        throw Exception(refusal);
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("ProjectSave"));
    db.SetAliasName(dbUtil::CurrentDataAlias);
    db.StartTransaction();
    try {
        const bool adding = ProjectID <= 0;
        const int id = adding ? Formulae::GetNextPrimaryID() : ProjectID;
        std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM Projects WHERE ProjectID = %1").arg(id), dbUtil::ooLive | dbUtil::ooReRaise);
        if (adding) {
            row->Append();
            row->FieldByName(QStringLiteral("ProjectID"))->SetAsInteger(id);
            row->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        } else if (row->RecordCount() == 0) {
            throw Exception(QStringLiteral("Project %1 no longer exists").arg(id));
        } else {
            row->Edit();
        }
        const int client = ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
        row->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(client);
        row->FieldByName(QStringLiteral("ProjectName"))->SetAsString(ProjectName);
        row->FieldByName(QStringLiteral("Code"))->SetAsString(Code.trimmed());
        row->FieldByName(QStringLiteral("IsCapex"))->SetAsBoolean(IsCapex);
        row->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(IsCurrent);
        SetDate(row->FieldByName(QStringLiteral("TheDate")), TheDate > 0 ? TheDate : SysUtils::Date());
        SetDate(row->FieldByName(QStringLiteral("StartDate")), StartDate);
        SetDate(row->FieldByName(QStringLiteral("EndDate")), EndDate);
        row->FieldByName(QStringLiteral("Notes"))->SetAsString(Notes);
        if (LinkedDocuments.isEmpty())
            row->FieldByName(QStringLiteral("LinkedDocuments"))->Clear();
        else
            row->FieldByName(QStringLiteral("LinkedDocuments"))->SetAsString(LinkedDocuments);
        row->Post();
        if (!dbUtil::RecordExists(QStringLiteral("ClientProjects"),
                                  {QStringLiteral("ClientID"), QStringLiteral("ProjectID")}, {client, id}))
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID, URI) VALUES (%1, %2, %3)")
                                .arg(client)
                                .arg(id)
                                .arg(dbUtil::QuoteSQLString(URI::GenerateURI())));
        db.Commit();
        ProjectID = id;
        ClientID = client;
    } catch (...) {
        db.Rollback();
        throw;
    }
}
