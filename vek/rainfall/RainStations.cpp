/*
 * Checks, adds, renames and removes rain stations for the dialogs. The checks return a message or
 * an empty result and write nothing, so a caller runs StationNameProblem before AddStation or
 * RenameStation, which do not check the name again. Names are cut by the same function when
 * compared and when stored. Removal first detaches the paddocks, then hands the row to the general
 * deletion, all in one transaction.
 */
#include "vek/rainfall/RainStations.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainfallTotals.h"

namespace RainStations {

namespace {

QString CutName(const QString &Name)
{
    // Cut in whole characters: a pair of surrogates is one character.
    QString name = Name.trimmed();
    // Two counters run side by side: units is the position in the string, characters what the
    // limit of 50 applies to. 49 letters and one surrogate pair make 50 characters but 51 units,
    // and all 51 are kept. A high surrogate in the last position counts as one unit, so units
    // cannot pass the end.
    int units = 0, characters = 0;
    while (units < name.size() && characters < 50) {
        units += name.at(units).isHighSurrogate() && units + 1 < name.size() ? 2 : 1;
        ++characters;
    }
    return name.left(units);
}

bool Writes(TPermission *Permission)
{
    return Permission && Permission->Write();
}

} // namespace

QString StationWord()
{
    return QStringLiteral("Weather Station");
}

bool CanWriteWeather()
{
    // Without a permission tree only an administrator passes; a missing Weather entry counts as no
    // permission.
    TVekPermission *root = UserCaps::Permissions();
    return UserCaps::UserIsAdmin() || (root && Writes(root->Weather));
}

bool CanChangeStations()
{
    if (CanWriteWeather())
        return true;
    TVekPermission *root = UserCaps::Permissions();
    return root && root->GlobalRoles && Writes(root->GlobalRoles->ConfigAdmin);
}

bool StationNameTaken(const QString &Name, int ExceptGaugeID)
{
    // The name is cut before the comparison because the table holds cut names: two names that
    // differ only after the 50th character count as the same. StationNameProblem passes 0 as the
    // exception when adding, as there is no station of its own to leave out yet.
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM RainGauges WHERE %1 AND (GaugeID <> :ID)")
                                      .arg(dbUtil::SameNameCondition(QStringLiteral("Gauge"), QStringLiteral("Name"))),
                                  {{QStringLiteral("Name"), CutName(Name)}, {QStringLiteral("ID"), ExceptGaugeID}})
               ->Field(0)
               ->AsInteger() > 0;
}

QString StationNameProblem(const QString &Name, const QString &Previous, bool Adding, int GaugeID)
{
    const QString word = StationWord();
    if (Name.trimmed().isEmpty())
        return QStringLiteral("\"%1\" must have a value").arg(word);
    const bool sameAsBefore = Name.trimmed().compare(Previous.trimmed(), Qt::CaseInsensitive) == 0 ||
                              Name.trimmed().toCaseFolded() == Previous.trimmed().toCaseFolded();
    // A new name is looked up among the stations unless it equals Previous. When editing, an
    // unchanged name is accepted before the lookup, so the query runs only for a real rename, and
    // there it leaves out the station itself.
    if (Adding)
        return !sameAsBefore && StationNameTaken(Name, 0)
                   ? QStringLiteral("%1 \"%2\" already exists").arg(word, Name.trimmed())
                   : QString();
    if (sameAsBefore)
        return QString();
    return StationNameTaken(Name, GaugeID) ? QStringLiteral("Edited %1 already exists").arg(word) : QString();
}

int AddStation(const QString &Name)
{
    // The ID is drawn before the insert because the same value goes into the row and back to the
    // caller.
    const int id = Formulae::GetNextPrimaryID();
    Rainfall::ProbeWrite(QStringLiteral("RainGauges insert"));
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (:ClientID, :ID, "
                                        ":Name)"),
                         {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                          {QStringLiteral("ID"), id},
                          {QStringLiteral("Name"), CutName(Name)}});
    return id;
}

void RenameStation(int GaugeID, const QString &Name)
{
    Rainfall::ProbeWrite(QStringLiteral("RainGauges rename"));
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE RainGauges SET Gauge = :Name WHERE GaugeID = :ID"),
                         {{QStringLiteral("Name"), CutName(Name)}, {QStringLiteral("ID"), GaugeID}});
}

bool DeleteRainGauge(TDataSet *Gauges)
{
    if (!Gauges || !Gauges->Active() || Gauges->RecordCount() == 0)
        return false;
    // ID and name are read now, while the row is still there: the deletion needs both for its
    // questions and its condition.
    const int id = Gauges->FieldByName(QStringLiteral("GaugeId"))->AsInteger();
    const QString name = Gauges->FieldByName(QStringLiteral("Gauge"))->AsString();
    const QString word = StationWord();
    try {
        return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
            const dbUtil::TBoundValues station{{QStringLiteral("ID"), id}};
            std::unique_ptr<TovQuery> linked =
                dbUtil::OpenBoundQuery(QStringLiteral("SELECT PdkID FROM PdkStats WHERE GaugeId = :ID"), station);
            // The paddock IDs must be collected before the unlink, since afterwards no PdkStats
            // row carries this GaugeId and a declined deletion could not tell which ones to link
            // again.
            QStringList paddocks;
            for (linked->First(); !linked->Eof(); linked->Next())
                paddocks << QString::number(linked->Field(0)->AsInteger());
            Rainfall::ProbeWrite(QStringLiteral("PdkStats unlink"));
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET GaugeId = NULL WHERE GaugeId = :ID"), station);
            const bool deleted = unDBDelete::DeleteRecordWithAssociatedData(
                Gauges, QStringLiteral("Remove a %1").arg(word), word, name, QStringLiteral("GaugeId"),
                QString::number(id), false, true);
            // Declined: the paddocks keep their station, also inside a caller's transaction that goes on.
            if (!deleted && !paddocks.isEmpty())
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET GaugeId = :ID WHERE PdkID IN (%1)")
                                         .arg(paddocks.join(QLatin1Char(','))),
                                     station);
            return deleted;
        });
    } catch (const EAbort &) {
        // An abort passes on to the caller without a message; other exceptions are shown and give
        // false.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Removing a Rain Station"));
        return false;
    }
}

TStationYearProblem StationYearProblem(int GaugeID, const QString &Year)
{
    // The tests run from the cheapest to the query, and the first that fails decides the message.
    // OnYear is true for the two problems that lie in the year and false for a missing station.
    // LowestYear itself passes, while text that is no whole number is refused like a year that is
    // too low.
    if (GaugeID < 1)
        return {QStringLiteral("Please select a Station before continuing."), QStringLiteral("Station records"),
                false};
    bool ok = false;
    const int year = Year.trimmed().toInt(&ok);
    if (!ok || year < LowestYear)
        return {QStringLiteral("Please enter a Year after 1850 before continuing."), QStringLiteral("Station records"),
                true};
    if (Rainfall::StationYearExists(GaugeID, Year.trimmed()))
        return {QStringLiteral("Station / Year already exists"), QStringLiteral("Add Station records"), true};
    return {};
}

} // namespace RainStations
