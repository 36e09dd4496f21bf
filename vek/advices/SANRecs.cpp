/*
 * Opens or creates the notice of a livestock job, checks its row, and saves, restores or removes
 * it. OpenOrCreateNotice supplies the number that the snapshots and the save work with. SaveNotice
 * posts the notice and then copies its supplier and numbers into the mob statistics through
 * UpdateMobStatsFromSAN. RestoreSnapshots undoes edits to an existing notice, while
 * DeleteNewNotice removes one that was just made. The type number drives the wording, the column
 * choice and which statistics are written.
 */
#include "vek/advices/SANRecs.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"

namespace SANRecs {

QString ConsigneeCaption(int SANType, const QString &FormCaption)
{
    QString caption;
    switch (SANType) {
    case 1:
    case 2:
    case 4:
        caption = QStringLiteral("Consigned From");
        break;
    case 6:
    case 7:
        caption = QStringLiteral("Consigned To Herd");
        break;
    case 12:
        caption = FormCaption;
        break;
    default:
        caption = QStringLiteral("Consigned To");
        break;
    }
    return caption + QStringLiteral(" :");
}

QString ConsigneeColumn(int SANType)
{
    // The grouping differs from the caption's: type 7 shares its caption with type 6 but is bound
    // to ConsignedToID, and type 12 is bound to ConsigneeID.
    switch (SANType) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 12:
        return QStringLiteral("ConsigneeID");
    default:
        return QStringLiteral("ConsignedToID");
    }
}

QString SupplierColumn(int SANType)
{
    // Types such as 6, 7 and 12 have no supplier column even though ConsigneeColumn names one for
    // them; the empty result makes UpdateMobStatsFromSAN leave the supplier alone.
    switch (SANType) {
    case 1:
    case 2:
    case 4:
        return QStringLiteral("ConsigneeID");
    case 0:
    case 3:
    case 5:
        return QStringLiteral("ConsignedToID");
    default:
        return QString();
    }
}

QString NumberText(int SANID)
{
    // Five is a minimum width: 42 becomes 00042, and 123456 stays whole.
    return QStringLiteral("%1").arg(SANID, 5, 10, QLatin1Char('0'));
}

QString StationsSQL()
{
    // Farm IDs from -999 to 0 are left out, so -5 is skipped and -1000 is listed. UNION ALL
    // doesn't merge the halves, so a name and ID present in both appear twice.
    return QStringLiteral("SELECT DISTINCT Farm AS Stn, FarmID AS ID FROM Farms WHERE (FarmID > 0 OR FarmID < -999) "
                          "UNION ALL SELECT DISTINCT Station AS Stn, StationID AS ID FROM QV_Stations");
}

bool IsKnownStation(int StationID)
{
    const dbUtil::TBoundValues id{{QStringLiteral("id"), StationID}};
    // The second query runs only when the first finds no farm.
    return !dbUtil::OpenBoundQuery(QStringLiteral("SELECT FarmID FROM Farms WHERE FarmID = :id"), id)->IsEmpty() ||
           !dbUtil::OpenBoundQuery(QStringLiteral("SELECT StationID FROM QV_Stations WHERE StationID = :id"), id)
                ->IsEmpty();
}

int OpenOrCreateNotice(int JobNo, int SANType, TDateTime JobDate, int StationID, bool &Created)
{
    Created = false;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SANID, StationID FROM QV_san WHERE JobNo = :job AND ClientID = :cl"),
        {{QStringLiteral("job"), JobNo}, {QStringLiteral("cl"), MultiClient::CurrentClientID}});
    // An existing notice is returned as it stands: SANType, JobDate and StationID apply only to a
    // new one, and Created stays false.
    if (!q->IsEmpty()) {
        const int sanID = q->FieldByName(QStringLiteral("SANID"))->AsInteger();
        // A station since removed is cleared, so that the station check makes the user pick one.
        if (!IsKnownStation(q->FieldByName(QStringLiteral("StationID"))->AsInteger()))
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE QV_san SET StationID = 0 WHERE SANID = :san"),
                                 {{QStringLiteral("san"), sanID}});
        return sanID;
    }
    const int sanID = dBLists::GetNextSANID();
    // The parameter :san fills both SANID and DisplaySANID, so a new notice shows its own number.
    // DateOf drops the time, which lets CancelledSANsSQL find notices by comparing whole days.
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, Status, CompanyID, JobNo, TheDate, SANType, "
                       "MergeJobNo, StationID, TravelledWell, Cancelled) VALUES (:san, :cl, :san, 'O', :co, :job, :d, "
                       ":t, :merge, :stn, 0, 0)"),
        {{QStringLiteral("san"), sanID},
         {QStringLiteral("cl"), MultiClient::CurrentClientID},
         {QStringLiteral("co"), dBLists::GetCompanyIDForClient()},
         {QStringLiteral("job"), JobNo},
         {QStringLiteral("d"), double(SysUtils::DateOf(JobDate))},
         {QStringLiteral("t"), SANType},
         {QStringLiteral("merge"), Formulae::GetNextPrimaryID()},
         {QStringLiteral("stn"), StationID}});
    Created = true;
    return sanID;
}

QString StationCheck(int StationID, bool ClientCompany)
{
    // This also catches the 0 that OpenOrCreateNotice stores when a notice's station no longer
    // exists.
    if (StationID > 0)
        return QString();
    QString text = QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Station"));
    if (ClientCompany)
        text += QStringLiteral("\n\nPlease specify a default Station via the KVS Configuration menu.");
    return text;
}

QString TravelledWellCheck(int SANType, bool TravelledWell, const QString &Notes, bool ClientCompany)
{
    // Only type 2 outside client-company mode can be refused, and only when the stock did not
    // travel well and the notes are blank; notes made of spaces count as blank.
    if (ClientCompany || SANType != 2 || TravelledWell || !Notes.trimmed().isEmpty())
        return QString();
    return QStringLiteral("You have indicated that the stock did not travel well...\n\nPlease specify some "
                          "\"Corrective Action or Comments\" details before proceeding.");
}

namespace {

// The order must match the parts arrays in TakeSnapshots and RestoreSnapshots, which pair with it
// by index. A further table needs an entry in all three, a snapshot member and a higher loop
// limit.
const char *const kTables[] = {"QV_san", "QV_Transport", "QV_SANOtherCharges", "QV_ManagerDecl"};

QString Condition(int SANID)
{
    return QStringLiteral("(SANID = %1)").arg(SANID);
}

} // namespace

TNoticeSnapshots TakeSnapshots(int SANID)
{
    TNoticeSnapshots s;
    dbUtil::TDatasetSnapshot *parts[] = {&s.San, &s.Transport, &s.Charges, &s.Decl};
    for (int i = 0; i < 4; ++i)
        dbUtil::TakeDatasetSnapshot(*parts[i], Global::TVekAlias::VEK, QString::fromLatin1(kTables[i]),
                                    Condition(SANID));
    return s;
}

void RestoreSnapshots(const TNoticeSnapshots &Snapshots, int SANID)
{
    const dbUtil::TDatasetSnapshot *parts[] = {&Snapshots.San, &Snapshots.Transport, &Snapshots.Charges,
                                               &Snapshots.Decl};
    // One transaction keeps the four tables in step: if one restore throws, the notice isn't left
    // half old and half edited.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (int i = 0; i < 4; ++i)
            dbUtil::RestoreDatasetSnapshot(*parts[i], Global::TVekAlias::VEK, QString::fromLatin1(kTables[i]),
                                           Condition(SANID));
    });
}

int UpdateMobStatsFromSAN(const TMobStatsUpdate &Update)
{
    const QString column = SupplierColumn(Update.SANType);
    // Type 1 with ConsigneeID 57 gives supplier 57, type 3 takes ConsignedToID, and type 12 gives
    // -1.
    const int supplier = column == QLatin1String("ConsigneeID")     ? Update.ConsigneeID
                         : column == QLatin1String("ConsignedToID") ? Update.ConsignedToID
                                                                    : -1;
    // An invalid QVariant is bound as NULL, so a blank number clears the stored one.
    const QVariant nln = Update.NationalLivestockNumber.trimmed().isEmpty()
                             ? QVariant()
                             : QVariant(Update.NationalLivestockNumber.trimmed());
    const dbUtil::TBoundValues values{{QStringLiteral("s"), supplier},
                                      {QStringLiteral("nln"), nln},
                                      {QStringLiteral("san"), Update.SANID},
                                      {QStringLiteral("job"), Update.JobNo}};
    // Hands each statement just the parameters it names, in the order asked for, out of the one
    // shared list.
    auto pick = [&values](std::initializer_list<const char *> names) {
        dbUtil::TBoundValues v;
        for (const char *n : names)
            for (const auto &pair : values)
                if (pair.first == QLatin1String(n))
                    v << pair;
        return v;
    };
    // A supplier of 0 or below never overwrites the one already in the statistics.
    if (supplier > 0) {
        if (Update.WizardRunning)
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE LSMobSelections SET SupplierID = :s, NationalLivestockNumber = :nln"),
                pick({"s", "nln"}), dbUtil::CurrentWorkAlias);
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE LS_MobStats SET SupplierID = :s, NationalLivestockNumber = :nln WHERE JobNo = :job"),
            pick({"s", "nln", "job"}));
    }
    // The work tables are updated without a WHERE clause, so every row in them takes this notice's
    // number.
    if (Update.WizardRunning)
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LSMobSelections SET SANID = :san"), pick({"san"}),
                             dbUtil::CurrentWorkAlias);
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LSMobStatsWork SET SANID = :san"), pick({"san"}),
                         dbUtil::CurrentWorkAlias);
    // This runs even without a supplier, so a type 12 notice still passes on its two numbers.
    // Types 6 and 7 have no supplier either, which leaves their LS_MobStats rows wholly untouched.
    if (Update.SANType != 6 && Update.SANType != 7)
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE LS_MobStats SET SANID = :san, NationalLivestockNumber = :nln WHERE JobNo = :job"),
            pick({"san", "nln", "job"}));
    return supplier;
}

int SaveNotice(const std::function<void()> &Posts, const TMobStatsUpdate &Update)
{
    int supplier = -1;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // Posts comes first, so a post that throws stops the save before the statistics are
        // touched. An empty function is allowed and just updates the statistics.
        if (Posts)
            Posts();
        supplier = UpdateMobStatsFromSAN(Update);
    });
    return supplier;
}

void DeleteNewNotice(int JobNo)
{
    // Deletes by job number instead of notice number, so it must be called only when
    // OpenOrCreateNotice reported Created; otherwise it would remove a notice that existed before.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(),
                             [&] { LSJobServices::DeleteSANViaFieldOrRaise(QStringLiteral("jobno"), JobNo); });
}

} // namespace SANRecs
