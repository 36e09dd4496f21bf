#include "vek/machinery/Project.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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
        q.SetSQL(QStringLiteral("SELECT Count(*) FROM Projects WHERE (Code = :Code) AND (ProjectID <> :ID) AND "
                                "(IsCurrent <> 0)"));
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
        if (!dbUtil::RecordExists(QStringLiteral("ClientProjects"), {QStringLiteral("ClientID"), QStringLiteral("ProjectID")},
                                  {client, id}))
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

namespace Project {

namespace {

class TProjectForm : public T_KeyDlgForm {
public:
    TProjectForm(TProject &Project, bool Adding, const QString &ErrorRoutine)
        : FProject(Project), FErrorRoutine(ErrorRoutine)
    {
        setObjectName(QStringLiteral("ProjectForm"));
        setWindowTitle(Adding ? QStringLiteral("Add a Project") : QStringLiteral("Edit a Project"));
        auto *body = new QWidget(this);
        auto *form = new QFormLayout(body);
        FName = new QLineEdit(Project.ProjectName, body);
        FName->setObjectName(QStringLiteral("edProjectName"));
        FName->setMaxLength(50);
        form->addRow(QStringLiteral("Project Name"), FName);
        FCode = new QLineEdit(Project.Code, body);
        FCode->setObjectName(QStringLiteral("edCode"));
        form->addRow(QStringLiteral("Project Code"), FCode);
        FCapex = new QCheckBox(QStringLiteral("Is Capex Project? "), body);
        FCapex->setObjectName(QStringLiteral("cbIsCapex"));
        FCapex->setChecked(Project.IsCapex);
        form->addRow(QString(), FCapex);
        FCurrent = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), body);
        FCurrent->setObjectName(QStringLiteral("cbIsCurrent"));
        FCurrent->setChecked(Project.IsCurrent);
        form->addRow(QString(), FCurrent);
        FStart = DateEdit(body, Project.StartDate, "edStartDate");
        form->addRow(QStringLiteral("Project Start Date"), FStart);
        FEnd = DateEdit(body, Project.EndDate, "edEndDate");
        form->addRow(QStringLiteral("Project End Date"), FEnd);
        FNotes = new QPlainTextEdit(Project.Notes, body);
        FNotes->setObjectName(QStringLiteral("edNotes"));
        form->addRow(QStringLiteral("Notes"), FNotes);
        body->setGeometry(0, 0, 420, 260);
        resize(420, 300);
        QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
        QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    }

private:
    static QDateEdit *DateEdit(QWidget *Parent, TDateTime Date, const char *Name)
    {
        auto *edit = new QDateEdit(Parent);
        edit->setObjectName(QLatin1String(Name));
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDate(Date > 0 ? SysUtils::DateTimeToQDate(Date) : edit->minimumDate());
        return edit;
    }
    static TDateTime DateOf(const QDateEdit *Edit)
    {
        return Edit->date() == Edit->minimumDate() ? 0 : SysUtils::QDateToDateTime(Edit->date());
    }
    void OKClick()
    {
        TProject p = FProject;
        p.ProjectName = FName->text().trimmed();
        p.Code = FCode->text().trimmed();
        p.IsCapex = FCapex->isChecked();
        p.IsCurrent = FCurrent->isChecked();
        p.StartDate = DateOf(FStart);
        p.EndDate = DateOf(FEnd);
        p.Notes = FNotes->toPlainText();
        try {
            if (p.ProjectName.isEmpty())
                throw Exception(QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Project Name")));
            p.Save();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), FErrorRoutine);
            return;
        }
        FProject = p;
        done(QDialog::Accepted);
    }

    TProject &FProject;
    QString FErrorRoutine;
    QLineEdit *FName, *FCode;
    QCheckBox *FCapex, *FCurrent;
    QDateEdit *FStart, *FEnd;
    QPlainTextEdit *FNotes;
};

} // namespace

bool AddProjectRecord(TProject &Project)
{
    TProjectForm form(Project, true, QStringLiteral("Saving Project"));
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

bool EditProjectRecord(TProject &Project)
{
    TProjectForm form(Project, false, QStringLiteral("Modify Project"));
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace Project
