/*
 * Stores, changes, deletes and lists machinery types. TMachineryType holds one record in memory
 * and passes its fields to the static methods of TMachineryTypeDA, which run one bound statement
 * per change. Both saves look for the name under another key before they write, and a clash
 * travels up as ERecordExists, with the business object attached on the way. Deletion through
 * TMachineryType is refused while WorkList still refers to the type. The functions at the end
 * touch no database and serve a caller's input rules and captions.
 */
#include "vek/machinery/MachineryTypes.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

namespace {

// Insert and Update share these bindings, so a name here must match a placeholder in both
// statements. An empty type name is bound as null rather than as an empty string.
dbUtil::TBoundValues Values(int ClientID, int MachineryTypeID, const QString &Name, int ServiceInterval,
                            int ServiceIntervalType, int ReminderInterval)
{
    return {{QStringLiteral("Client"), ClientID},
            {QStringLiteral("ID"), MachineryTypeID},
            {QStringLiteral("Name"), Name.isEmpty() ? QVariant() : QVariant(Name)},
            {QStringLiteral("Interval"), ServiceInterval},
            {QStringLiteral("Basis"), ServiceIntervalType},
            {QStringLiteral("Reminder"), ReminderInterval}};
}

} // namespace

// The type's own key is left out of the count, so saving type 7 again under its present name is no
// clash, while type 8 with that name is.
bool TMachineryTypeDA::NameExists(int ClientID, int MachineryTypeID, const QString &Name)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        // The name compared ignoring case in every script.
        QStringLiteral("SELECT COUNT(*) FROM MachineryTypes WHERE ClientID = :Client AND %1 AND "
                       "MachineryTypeID <> :ID ")
            .arg(dbUtil::SameNameCondition(QStringLiteral("[Name]"), QStringLiteral("Name"))),
        {{QStringLiteral("Client"), ClientID},
         {QStringLiteral("Name"), Name.isEmpty() ? QVariant() : QVariant(Name)},
         {QStringLiteral("ID"), MachineryTypeID}});
    // COUNT(*) yields a row even when nothing matches, so the field can be read without testing
    // for an empty result.
    return q->Field(0)->AsInteger() > 0;
}

// The name check comes first, so a clash raises before anything is written. The key must already
// be drawn; TMachineryType::Insert sees to that.
void TMachineryTypeDA::Insert(int ClientID, int MachineryTypeID, const QString &Name, int ServiceInterval,
                              int ServiceIntervalType, int ReminderInterval)
{
    if (NameExists(ClientID, MachineryTypeID, Name))
        throw ERecordExists();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO MachineryTypes (ClientID, MachineryTypeID, [Name], ServiceInterval, "
                                        "ServiceIntervalType, ReminderInterval) VALUES (:Client, :ID, :Name, "
                                        ":Interval, :Basis, :Reminder) "),
                         Values(ClientID, MachineryTypeID, Name, ServiceInterval, ServiceIntervalType, ReminderInterval));
}

// The client and the key only select the row and are not changed. A key that matches no row
// updates nothing and raises nothing here.
void TMachineryTypeDA::Update(int ClientID, int MachineryTypeID, const QString &Name, int ServiceInterval,
                              int ServiceIntervalType, int ReminderInterval)
{
    if (NameExists(ClientID, MachineryTypeID, Name))
        throw ERecordExists();
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MachineryTypes SET   [Name] = :Name,   ServiceInterval = :Interval,   "
                                        "ServiceIntervalType = :Basis,   ReminderInterval = :Reminder WHERE   "
                                        "ClientID = :Client AND   MachineryTypeID = :ID"),
                         Values(ClientID, MachineryTypeID, Name, ServiceInterval, ServiceIntervalType, ReminderInterval));
}

// Does not ask whether the type is in use. TMachineryType::Delete makes that check first, so go
// through it.
void TMachineryTypeDA::Delete(int ClientID, int MachineryTypeID)
{
    dbUtil::ExecBoundSQL(
        QStringLiteral("DELETE FROM MachineryTypes WHERE ClientID = :Client AND MachineryTypeID = :ID"),
        {{QStringLiteral("Client"), ClientID}, {QStringLiteral("ID"), MachineryTypeID}});
}

bool TMachineryTypeDA::IsUsed(int MachineryTypeID)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM WorkList WHERE MachineryTypeID = :ID"),
                               {{QStringLiteral("ID"), MachineryTypeID}});
    return q->Field(0)->AsInteger() > 0;
}

// The columns selected here include those CreateFromDataSet reads by name, so dropping or renaming
// one breaks loading from this list.
std::unique_ptr<TovQuery> TMachineryTypeDA::GetList()
{
    return dbUtil::OpenQuery(QStringLiteral("SELECT   ClientID,   MachineryTypeID,   [Name],   ServiceInterval,   "
                                            "ServiceIntervalType,   ReminderInterval FROM   MachineryTypes ORDER BY "
                                            "[Name] "),
                             dbUtil::ooReRaise);
}

// Reads the row the dataset stands on and does not move it. The name goes straight into FName,
// past SetName, so a stored name is loaded without the length check. ClientID keeps its default of
// 0.
TMachineryType TMachineryType::CreateFromDataSet(TDataSet *DataSet)
{
    TMachineryType type;
    type.MachineryTypeID = DataSet->FieldByName(QStringLiteral("MachineryTypeID"))->AsInteger();
    type.FName = DataSet->FieldByName(QStringLiteral("Name"))->AsString();
    type.ServiceInterval = DataSet->FieldByName(QStringLiteral("ServiceInterval"))->AsInteger();
    // The column holds the enum's number, so renumbering TServiceIntervalType would change the
    // meaning of rows already stored.
    type.ServiceIntervalType =
        TServiceIntervalType(DataSet->FieldByName(QStringLiteral("ServiceIntervalType"))->AsInteger());
    type.ReminderInterval = DataSet->FieldByName(QStringLiteral("ReminderInterval"))->AsInteger();
    return type;
}

void TMachineryType::SetName(const QString &Value)
{
    // The shortened name is stored before the raise: 53 characters leave the first 50 in FName,
    // and a caller that catches the error goes on with those.
    if (Value.size() > MaxNameLength) {
        FName = Value.left(MaxNameLength);
        throw EValidationError(QStringLiteral("A Machinery Type Name can only be a maximum of 50 characters"), this);
    }
    FName = Value;
}

void TMachineryType::Insert()
{
    // Only a type without a key draws one. The key stays set when the insert then fails, so a
    // second try after a new name uses the same key.
    if (MachineryTypeID == 0)
        MachineryTypeID = Formulae::GetNextPrimaryID();
    try {
        TMachineryTypeDA::Insert(0, MachineryTypeID, FName, ServiceInterval, ServiceIntervalType, ReminderInterval);
    } catch (ERecordExists &e) {
        // Caught by reference and rethrown with a bare throw, so the caller receives this same
        // exception with DataObject filled in.
        e.DataObject = this;
        throw;
    }
}

void TMachineryType::Update()
{
    try {
        TMachineryTypeDA::Update(0, MachineryTypeID, FName, ServiceInterval, ServiceIntervalType, ReminderInterval);
    } catch (ERecordExists &e) {
        e.DataObject = this;
        throw;
    }
}

// The usage check must precede the delete, as the data-access method would remove the row
// regardless.
void TMachineryType::Delete()
{
    if (TMachineryTypeDA::IsUsed(MachineryTypeID))
        throw ERecordHasAssociatedRecords(this);
    TMachineryTypeDA::Delete(0, MachineryTypeID);
}

std::unique_ptr<TovQuery> TMachineryType::GetList()
{
    return TMachineryTypeDA::GetList();
}

namespace MachineryTypes {

// A name of spaces alone counts as none. Without maintenance the three numbers are ignored. With
// it, interval 250 and reminder 25 pass, while reminder 250 fails because it must be below the
// interval. Interval 1 leaves no whole number for the reminder, so 2 is the smallest that can
// pass.
bool CanSave(const QString &Name, bool Maintenance, int Basis, int Interval, int Reminder)
{
    if (Name.trimmed().isEmpty())
        return false;
    return !Maintenance || (Basis >= 0 && Interval >= 1 && Reminder > 0 && Reminder < Interval);
}

// Takes a plain int so that a caller can pass -1 for no choice, which gives the empty string.
QString BasisName(int Basis)
{
    switch (Basis) {
    case siHoursWorked:
        return QStringLiteral("Hours Worked");
    case siOdometerIncrements:
        return QStringLiteral("Odometer Increments");
    case siDays:
        return QStringLiteral("Days");
    default:
        return QString();
    }
}

} // namespace MachineryTypes
