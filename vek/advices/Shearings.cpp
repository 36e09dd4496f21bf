/*
 * Reads, checks, saves and lists the shearings of the current client, and resets bale references
 * that point nowhere. An edit goes through ReadShearing, CheckShearing and SaveShearing in that
 * order. SaveShearing repeats none of the checks, so a caller that skips CheckShearing can store
 * an empty or duplicate name. Each query on LS_Shearings is bound to the client ID, so another
 * client's shearing behaves like one that does not exist.
 */
#include "vek/advices/Shearings.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QDate>

namespace Shearings {

namespace {

int Client()
{
    return MultiClient::CurrentClientID;
}

} // namespace

// On False the caller's Shearing is left untouched, because its fields are filled only once a row
// was found.
bool ReadShearing(int ShearingID, TShearing &Shearing)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT [Name], StartDate FROM LS_Shearings WHERE (ShearingID = :id) AND (ClientID = :client)"),
        {{QStringLiteral("id"), ShearingID}, {QStringLiteral("client"), Client()}});
    if (q->IsEmpty())
        return false;
    Shearing.ShearingID = ShearingID;
    Shearing.Name = q->Field(0)->AsString();
    Shearing.StartDate = q->Field(1)->AsDateTime();
    return true;
}

QString CheckShearing(const TShearing &Shearing, TShearingField &Field)
{
    // Field is set ahead of the checks it belongs to, so an early return already names the right
    // control.
    Field = sfName;
    if (Shearing.Name.trimmed().isEmpty())
        return QStringLiteral("Please enter a shearing name");
    // The trimmed name is compared because SaveShearing stores it trimmed. The shearing's own ID
    // is excluded, so saving it under an unchanged name is not refused.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT [Name] FROM LS_Shearings WHERE ([Name] = :name) AND (ClientID = :client) AND "
                       "(ShearingID <> :id)"),
        {{QStringLiteral("name"), Shearing.Name.trimmed()},
         {QStringLiteral("client"), Client()},
         {QStringLiteral("id"), Shearing.ShearingID}});
    if (!q->IsEmpty())
        return QStringLiteral("This shearing name already exists");
    Field = sfStartDate;
    // A StartDate of 0, the default of a new TShearing, counts as no date.
    if (Shearing.StartDate <= 0)
        return QStringLiteral("Invalid Date");
    Field = sfNone;
    return QString();
}

void SaveShearing(TShearing &Shearing)
{
    const QString name = Shearing.Name.trimmed();
    // Only the day is stored; the time of day is dropped.
    const double start = SysUtils::DateOf(Shearing.StartDate);
    if (Shearing.ShearingID > 0) {
        // The year and month stay those of the shearing's creation.
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_Shearings SET [Name] = :name, StartDate = :start WHERE "
                                        "(ShearingID = :id) AND (ClientID = :client)"),
                         {{QStringLiteral("name"), name},
                          {QStringLiteral("start"), start},
                          {QStringLiteral("id"), Shearing.ShearingID},
                          {QStringLiteral("client"), Client()}});
        return;
    }
    // Year and month are stored as text without padding: a start on 5 March 2024 gives "2024" and
    // "3".
    const QDate date = SysUtils::DateTimeToQDate(Shearing.StartDate);
    const int id = Formulae::GetNextPrimaryID();
    LSBoundSQL::Insert(QStringLiteral("LS_Shearings"), {{QStringLiteral("ShearingID"), id},
                                                        {QStringLiteral("ClientID"), Client()},
                                                        {QStringLiteral("Name"), name},
                                                        {QStringLiteral("StartDate"), start},
                                                        {QStringLiteral("ShearYear"), QString::number(date.year())},
                                                        {QStringLiteral("ShearMonth"), QString::number(date.month())},
                                                        {QStringLiteral("LotsOnly"), 0},
                                                        {QStringLiteral("URI"), URI::GenerateURI()},
                                                        {QStringLiteral("GUID"), Global::CreateGUIDString()}});
    // Set after the insert, so a failed insert leaves the ID at 0 and the shearing still counts as
    // new.
    Shearing.ShearingID = id;
}

QList<TOutlineItem> ShearingOutline()
{
    QList<TOutlineItem> items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT ShearingID, [Name], StartDate, ShearYear FROM LS_Shearings WHERE ClientID = :client "
                       "ORDER BY StartDate DESC"),
        {{QStringLiteral("client"), Client()}});
    // No row can yield year 0, since such years are replaced below; the first row therefore gets a
    // year item.
    int previous = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Empty or non-numeric text converts to 0 and so takes the fallback year.
        int year = q->Field(3)->AsString().trimmed().toInt();
        if (year <= 0)
            year = SysUtils::DateTimeToQDate(dbUtil::GetCurrentDateTime()).year();
        // The rows are ordered by StartDate but grouped by ShearYear, which an update does not
        // change. Rows with 2024, 2024, 2023 give two year items; 2024, 2023, 2024 give three.
        if (year != previous) {
            TOutlineItem y;
            y.Text = QString::number(year);
            items << y;
            previous = year;
        }
        TOutlineItem s;
        s.Level = 2;
        s.ShearingID = q->Field(0)->AsInteger();
        s.Name = q->Field(1)->AsString();
        s.StartDate = q->Field(2)->AsDateTime();
        s.Text = s.Name + QStringLiteral(" (") + SysUtils::DateToStr(s.StartDate) + QStringLiteral(")");
        items << s;
    }
    return items;
}

int ValidateWoolBales()
{
    int changed = 0;
    const LSBoundSQL::TBinds client = {{QStringLiteral("client"), Client()}};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // NULL brand IDs are kept out of the subquery because NOT IN against a list holding a NULL
        // is never true, and nothing would be reset. Bales whose own brand is NULL fail the "<> 0"
        // test and stay as they are.
        changed += LSBoundSQL::Exec(
            QStringLiteral("UPDATE LS_WoolBales SET WoolBrandID = 0 WHERE (ClientID = :client) AND (WoolBrandID <> 0) "
                           "AND (WoolBrandID NOT IN (SELECT WoolBrandID FROM LS_WoolList WHERE (NOT WoolBrandID IS "
                           "NULL) AND (Descr <> '')))"),
            client);
        // A row with both an unknown brand and an unknown lot is updated twice and adds 2 to the
        // count.
        changed += LSBoundSQL::Exec(
            QStringLiteral("UPDATE LS_WoolBales SET WoolLotID = 0 WHERE (ClientID = :client) AND (WoolLotID <> 0) AND "
                           "(WoolLotID NOT IN (SELECT WoolLotID FROM LS_WoolLots WHERE ClientID = :client))"),
            client);
    });
    return changed;
}

} // namespace Shearings
