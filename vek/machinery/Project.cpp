/*
 * Loads, validates and saves projects together with the business unit row a CAPEX project has in
 * ClientProjects. TProject keeps the values in memory: its setters test single fields and the date
 * order, and Check tests what needs the database or several fields. Save and Update both run
 * Check, then hand everything to TProjectDA, which tests the name and writes both tables in one
 * transaction. Dates are stored as whole days, and a missing end date is 0 in memory and null in
 * the table.
 */
#include "vek/machinery/Project.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <cmath>
#include <memory>

namespace {

// Makes empty text null in the table, so that optional fields such as the code and the notes have
// one form of empty.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// Drops the time of day: 45000.75 becomes 45000. Stored dates and the date CodeInUse compares both
// pass through here, so they meet as whole days.
int Day(TDateTime Date)
{
    return int(std::floor(Date));
}

// The bindings both Insert and Update use; Insert adds the URI itself. Flags are written as -1 and
// 0. An end date of 0 or less becomes null, which CodeInUse reads as a project that has not ended.
dbUtil::TBoundValues Values(int ClientID, int ProjectID, const QString &ProjectName, const QString &Code, bool IsCapex,
                            bool IsCurrent, TDateTime TheDate, TDateTime StartDate, TDateTime EndDate,
                            const QString &Notes, const QString &LinkedDocuments)
{
    return {{QStringLiteral("Client"), ClientID},
            {QStringLiteral("ID"), ProjectID},
            {QStringLiteral("Name"), TextOrNull(ProjectName)},
            {QStringLiteral("Code"), TextOrNull(Code)},
            {QStringLiteral("Capex"), IsCapex ? -1 : 0},
            {QStringLiteral("Current"), IsCurrent ? -1 : 0},
            {QStringLiteral("TheDate"), Day(TheDate)},
            {QStringLiteral("Notes"), TextOrNull(Notes)},
            {QStringLiteral("Docs"), TextOrNull(LinkedDocuments)},
            {QStringLiteral("Start"), Day(StartDate)},
            {QStringLiteral("End"), EndDate > 0 ? QVariant(Day(EndDate)) : QVariant()}};
}

// The business unit's key goes into the ClientID column of ClientProjects. Opens no transaction of
// its own, so call it inside the one that writes the project.
void InsertBusinessUnit(int BusinessUnitID, int ProjectID)
{
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID, URI) VALUES (:Unit, :ID, "
                                        ":URI) "),
                         {{QStringLiteral("Unit"), BusinessUnitID},
                          {QStringLiteral("ID"), ProjectID},
                          {QStringLiteral("URI"), URI::GenerateURI()}});
}

} // namespace

// Leaves out the project's own key, so an update that keeps the name passes.
bool TProjectDA::NameExists(int ClientID, int ProjectID, const QString &ProjectName)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT COUNT(*) FROM Projects WHERE ClientID = :Client AND %1 AND ProjectID <> :ID ")
            .arg(dbUtil::SameNameCondition(QStringLiteral("ProjectName"), QStringLiteral("Name"))),
        {{QStringLiteral("Client"), ClientID}, {QStringLiteral("Name"), ProjectName}, {QStringLiteral("ID"), ProjectID}});
    return q->Field(0)->AsInteger() > 0;
}

// Both ends of the span count. A project running from day 45000 to 45100 holds its code on day
// 45100 but not on 45101; one without an end holds it from its start onwards. The project's own
// key is excluded, so it never clashes with itself.
bool TProjectDA::CodeInUse(const QString &Code, int ClientID, int ProjectID, TDateTime AtDate)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT COUNT(*) FROM Projects WHERE %1 AND ((:At BETWEEN StartDate AND EndDate) OR (:At2 >= "
                       "StartDate AND EndDate IS NULL)) AND (ClientID = :Client AND ProjectID <> :ID) ")
            .arg(dbUtil::SameNameCondition(QStringLiteral("Code"), QStringLiteral("Code"))),
        {{QStringLiteral("Code"), Code},
         {QStringLiteral("At"), Day(AtDate)},
         {QStringLiteral("At2"), Day(AtDate)},
         {QStringLiteral("Client"), ClientID},
         {QStringLiteral("ID"), ProjectID}});
    return q->Field(0)->AsInteger() > 0;
}

// The name is checked before the transaction opens, so a clash leaves both tables untouched.
// BusinessUnitID is used only for a CAPEX project.
void TProjectDA::Insert(int ClientID, int ProjectID, const QString &ProjectName, const QString &Code, bool IsCapex,
                        bool IsCurrent, TDateTime TheDate, TDateTime StartDate, TDateTime EndDate,
                        const QString &Notes, const QString &LinkedDocuments, int BusinessUnitID)
{
    if (NameExists(ClientID, ProjectID, ProjectName))
        throw ERecordExists();
    dbUtil::TBoundValues values = Values(ClientID, ProjectID, ProjectName, Code, IsCapex, IsCurrent, TheDate, StartDate,
                                         EndDate, Notes, LinkedDocuments);
    // Only an insert sets the URI. Update does not bind it, so a project keeps the one it was
    // given first.
    values.append({QStringLiteral("URI"), URI::GenerateURI()});
    // The project and its business unit stand or fall together.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Projects (ClientID, ProjectID, ProjectName, Code, IsCapex, "
                                            "IsCurrent, TheDate, Notes, LinkedDocuments, StartDate, EndDate, URI) VALUES "
                                            "(:Client, :ID, :Name, :Code, :Capex, :Current, :TheDate, :Notes, :Docs, "
                                            ":Start, :End, :URI) "),
                             values);
        if (IsCapex)
            InsertBusinessUnit(BusinessUnitID, ProjectID);
    });
}

void TProjectDA::Update(int ClientID, int ProjectID, const QString &ProjectName, const QString &Code, bool IsCapex,
                        bool IsCurrent, TDateTime TheDate, TDateTime StartDate, TDateTime EndDate,
                        const QString &Notes, const QString &LinkedDocuments, int BusinessUnitID)
{
    if (NameExists(ClientID, ProjectID, ProjectName))
        throw ERecordExists();
    // The early return below leaves only the lambda, not a failed transaction: the changed project
    // row still stands.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Projects SET   ProjectName = :Name,   Code = :Code,   IsCapex = "
                                            ":Capex,   IsCurrent = :Current,   TheDate = :TheDate,   Notes = :Notes,   "
                                            "LinkedDocuments = :Docs,   StartDate = :Start,   EndDate = :End WHERE   "
                                            "ClientID = :Client AND   ProjectID = :ID"),
                             Values(ClientID, ProjectID, ProjectName, Code, IsCapex, IsCurrent, TheDate, StartDate,
                                    EndDate, Notes, LinkedDocuments));
        // A project that stops being CAPEX keeps its business unit's row.
        if (!IsCapex)
            return;
        // A project that has just become CAPEX may have no row yet, or may still have one from an
        // earlier CAPEX time. An existing row is pointed at the new unit and keeps its URI;
        // otherwise a row is added.
        if (dbUtil::RecordExists(QStringLiteral("ClientProjects"), {QStringLiteral("ProjectID")}, {ProjectID}))
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ClientProjects SET ClientID = :Unit WHERE ProjectID = :ID"),
                                 {{QStringLiteral("Unit"), BusinessUnitID}, {QStringLiteral("ID"), ProjectID}});
        else
            InsertBusinessUnit(BusinessUnitID, ProjectID);
    });
}

// ProjectID stays at -1, which is what makes Save draw a key.
TProject TProject::NewProject()
{
    TProject p;
    p.TheDate = SysUtils::Date();
    p.StartDate = SysUtils::Date();
    return p;
}

bool TProject::Load(int ID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM Projects WHERE ProjectID = :ID"),
                                                         {{QStringLiteral("ID"), ID}});
    // Leaves before any field is assigned, so a failed load keeps the object's former values.
    if (q->RecordCount() == 0)
        return false;
    auto f = [&](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
    // The fields are set directly, not through the setters, so a stored row loads even if it would
    // fail today's checks, and the old dates of a reused object do not interfere.
    ProjectID = ID;
    ClientID = 0;
    ProjectName = f("ProjectName")->AsString();
    Code = f("Code")->AsString();
    IsCapex = f("IsCapex")->AsBoolean();
    IsCurrent = f("IsCurrent")->AsBoolean();
    TheDate = f("TheDate")->AsDateTime();
    StartDate = f("StartDate")->AsDateTime();
    // Null becomes 0, the in-memory form of no end, and Values turns it back into null on saving.
    EndDate = f("EndDate")->IsNull() ? 0 : f("EndDate")->AsDateTime();
    Notes = f("Notes")->AsString();
    LinkedDocuments = f("LinkedDocuments")->AsString();
    std::unique_ptr<TovQuery> unit = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ClientID FROM ClientProjects WHERE ProjectID = :ID"), {{QStringLiteral("ID"), ID}});
    // Without a row the unit is 0, which Check refuses once the project is CAPEX.
    BusinessUnitID = unit->RecordCount() > 0 ? unit->Field(0)->AsInteger() : 0;
    return true;
}

// The length is measured on the text as given, spaces included, and the name is stored untrimmed.
// Only the test for a blank name trims.
void TProject::SetProjectName(const QString &Value)
{
    if (Value.size() > MaxNameLength)
        throw EValidationError(QStringLiteral("A Project Name cannot contain more than 50 characters"), this);
    if (Value.trimmed().isEmpty())
        throw EValidationError(QStringLiteral("A Project Name must be specified"), this);
    ProjectName = Value;
}

// An empty code is accepted, and is saved as null.
void TProject::SetCode(const QString &Value)
{
    if (Value.size() > MaxCodeLength)
        throw EValidationError(QStringLiteral("A Project Code cannot contain more than 7 characters"), this);
    Code = Value;
}

// Compares with the end date set at that moment, so the order of the two setters matters. To move
// a project from days 100 to 200 on to days 300 to 400, set the end first, since a start of 300 is
// refused while the end is 200. To move it earlier, set the start first.
void TProject::SetStartDate(TDateTime Value)
{
    if (EndDate > 0 && Value > EndDate)
        throw EValidationError(QStringLiteral("A Project Start Date cannot be after the Projects End Date"), this);
    StartDate = Value;
}

// A value of 0 skips the comparison and clears the end. An end equal to the start is allowed.
void TProject::SetEndDate(TDateTime Value)
{
    if (Value > 0 && Value < StartDate)
        throw EValidationError(QStringLiteral("A Project End Date cannot be less than the Projects Start Date"), this);
    EndDate = Value;
}

// Tests the start date held in memory, so set the dates before asking.
bool TProject::CodeInUse() const
{
    return TProjectDA::CodeInUse(Code, ClientID, ProjectID, StartDate);
}

// Runs before a key is drawn or a row written, so a refusal leaves a new project at -1. The code
// is tested first, so when both rules are broken the code is the one reported.
void TProject::Check()
{
    if (CodeInUse()) {
        // Built as a variable, not thrown in place, because DataObject has to be filled in before
        // it leaves.
        ERecordExists e(QStringLiteral("The Project Code %1 is already being used by another active project").arg(Code));
        e.DataObject = this;
        throw e;
    }
    if (IsCapex && BusinessUnitID <= 0)
        throw Exception(QStringLiteral("This Project is a CAPEX project and must be associated with a Business Unit"));
}

// This is an insert even when ProjectID is already set; a stored project goes through Update. The
// key drawn here remains after a name clash, so a retry reuses it.
void TProject::Save()
{
    Check();
    if (ProjectID <= 0)
        ProjectID = Formulae::GetNextPrimaryID();
    try {
        TProjectDA::Insert(ClientID, ProjectID, ProjectName, Code, IsCapex, IsCurrent, TheDate, StartDate, EndDate,
                           Notes, LinkedDocuments, BusinessUnitID);
    } catch (ERecordExists &e) {
        // Names this project in the clash TProjectDA reported. The bare throw passes on the same
        // exception object.
        e.DataObject = this;
        throw;
    }
}

// Draws no key, so the project must have been loaded or saved before.
void TProject::Update()
{
    Check();
    try {
        TProjectDA::Update(ClientID, ProjectID, ProjectName, Code, IsCapex, IsCurrent, TheDate, StartDate, EndDate,
                           Notes, LinkedDocuments, BusinessUnitID);
    } catch (ERecordExists &e) {
        e.DataObject = this;
        throw;
    }
}
