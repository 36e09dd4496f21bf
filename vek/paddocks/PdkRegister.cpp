/*
 * Validates paddock entries, derives their areas, dates and statistics, and writes farm and
 * paddock rows. A dialog's entry goes through CheckPaddockEntry first and then to one of the two
 * posting routines, which round the areas and post the dataset. The setup screen's rows get their
 * rules from BeforePostPaddock, which changes the row but leaves the Post to its caller. Other
 * routines work by ID directly in SQL, and the edits they log are logged before the update so that
 * the old row can still be read. Rows are tied to the open client through
 * AppContext::CurrentClientID.
 */
#include "vek/paddocks/PdkRegister.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSLookups.h"
#include "vek/base/VekMessage.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/paddocks/PerennialRows.h"

#include <cmath>

namespace PdkRegister {

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-level const would be private to this translation unit.
const QString ForbiddenNameChars = QStringLiteral("\";./:*?\\|<>");

namespace {

const QString PdkStatsTable = QStringLiteral("PdkStats");

TField *Field(TDataSet *DataSet, const char *Name)
{
    return DataSet->FieldByName(QLatin1String(Name));
}

} // namespace

bool FarmNameTaken(const QString &Name, std::optional<int> ExceptFarmID)
{
    QString sql = QStringLiteral("SELECT Count(*) FROM Farms WHERE ") +
                  dbUtil::SameNameCondition(QStringLiteral("Farm"), QStringLiteral("Name"));
    dbUtil::TBoundValues values = {{QStringLiteral("Name"), Name.trimmed()}};
    // Without this exclusion a farm saved under its unchanged name would find its own row and
    // count as a duplicate.
    if (ExceptFarmID) {
        sql += QStringLiteral(" AND (FarmID <> :FarmID)");
        values << std::pair(QStringLiteral("FarmID"), *ExceptFarmID);
    }
    return dbUtil::OpenBoundQuery(sql, values)->Field(0)->AsInteger() > 0;
}

bool PaddockNameTaken(int FarmID, const QString &Name, std::optional<int> ExceptPdkID)
{
    // Both sides are trimmed, the column in SQL and the value before binding, so a stored name
    // with a trailing blank still matches. The FarmID condition lets two farms each have a paddock
    // of the same name.
    QString sql = QStringLiteral("SELECT Count(*) FROM PdkStats WHERE (FarmID = :FarmID) AND ") +
                  dbUtil::SameNameCondition(QStringLiteral("Trim(Pdk)"), QStringLiteral("Name"));
    dbUtil::TBoundValues values = {{QStringLiteral("FarmID"), FarmID}, {QStringLiteral("Name"), Name.trimmed()}};
    if (ExceptPdkID) {
        sql += QStringLiteral(" AND (PdkID <> :PdkID)");
        values << std::pair(QStringLiteral("PdkID"), *ExceptPdkID);
    }
    return dbUtil::OpenBoundQuery(sql, values)->Field(0)->AsInteger() > 0;
}

// Areas are kept to three decimals, so 12.3456 becomes 12.346.
double RoundArea(double Value)
{
    return Global::RoundToDecimals(3, Value);
}

// A grazable area of 10.0000005 against a total of 10 passes, while 10.001 is too large.
bool GrazableAreaTooLarge(double GrazableArea, double TotalArea)
{
    return GrazableArea - TotalArea > GrazableTolerance;
}

QString GrazableAreaMessage(double GrazableArea, double TotalArea)
{
    // The three-argument form of arg fills all placeholders in one pass, so a percent sign inside
    // the paddock term cannot be taken for a later placeholder.
    return QStringLiteral("The Grazable Area you have entered for this %1 is %2, which is greater than the Total Area "
                          "of %3.")
        .arg(Global::FarmPaddockTermsLower().Paddock, SysUtils::FloatToStr(GrazableArea),
             SysUtils::FloatToStr(TotalArea));
}

// The limits are exact, with no tolerance: 0 and the total itself are allowed.
bool IrrigatedAreaOutOfRange(double IrrigatedArea, double TotalArea)
{
    return IrrigatedArea < 0 || IrrigatedArea > TotalArea;
}

QString IrrigatedAreaMessage(double IrrigatedArea, double TotalArea)
{
    return QStringLiteral("The Irrigated Area you have entered for this %1 is %2, which is greater than the Total "
                          "Area of %3.")
        .arg(Global::FarmPaddockTermsLower().Paddock, SysUtils::FloatToStr(IrrigatedArea),
             SysUtils::FloatToStr(TotalArea));
}

// The checks run in order and the first failure is returned, so the user sees one message at a
// time. The name lookup relies on the farm and the non-empty name checked before it. An empty
// TRefusal means that the entry passed.
TRefusal CheckPaddockEntry(const TPaddockEntry &Entry)
{
    constexpr double tolerance = GrazableTolerance;
    if (Entry.FarmID == -1)
        return {QStringLiteral("Please select a Farm before continuing."), QStringLiteral("Pdk")};
    const QString name = Entry.Name.trimmed();
    if (name.isEmpty())
        return {QStringLiteral("Please enter a %1 name first before continuing.")
                    .arg(Global::FarmPaddockTermsLower().Paddock),
                QStringLiteral("Pdk")};
    if (PaddockNameTaken(Entry.FarmID, name, Entry.PdkID))
        return {QStringLiteral("This Farm - %1 combination already exists.\n\nPlease select another Farm or change "
                               "the %1 name.")
                    .arg(Global::FarmPaddockTerms().Paddock),
                QStringLiteral("Pdk")};
    // A total within the tolerance of zero counts as not entered, which also keeps the later
    // comparisons on a positive total.
    if (Entry.TotalBlank || Entry.Total <= tolerance)
        return {QStringLiteral("Please enter an area for this %1 before continuing ...")
                    .arg(Global::FarmPaddockTermsLower().Paddock),
                QStringLiteral("Size")};
    if (Entry.Arable - Entry.Total > tolerance)
        return {QStringLiteral("The Arable Area you have entered for this %1 is %2\n\n... which is greater than the "
                               "Total Area of \n\n%3")
                    .arg(Global::FarmPaddockTermsLower().Paddock, SysUtils::FloatToStr(Entry.Arable),
                         SysUtils::FloatToStr(Entry.Total)),
                QStringLiteral("AArea")};
    // The workable area may exceed the total by half: for a total of 10 the limit is 15, so 15
    // passes and 15.1 is refused.
    if (Entry.Workable - 1.5 * Entry.Total >= tolerance)
        return {QStringLiteral("The Maximum Workable Area you have entered for this %1 is %2\n\n... which is greater "
                               "than the maximum allowable area of \n\n%3")
                    .arg(Global::FarmPaddockTermsLower().Paddock, SysUtils::FloatToStr(Entry.Workable),
                         SysUtils::FloatToStr(1.5 * Entry.Total)),
                QStringLiteral("SeedArea")};
    return {};
}

// A LifeEnd already set is kept, so saving a retired paddock again does not move its retirement
// date. The floor drops the time of day, leaving a whole date.
void ApplyCurrentFlag(TDataSet *PdkStats, TDateTime Today)
{
    TField *lifeEnd = Field(PdkStats, "LifeEnd");
    if (Field(PdkStats, "IsCurrent")->AsBoolean())
        lifeEnd->Clear();
    else if (lifeEnd->IsNull())
        lifeEnd->SetAsDateTime(std::floor(Today));
}

bool IsNewZealandDairyFarm(int FarmID)
{
    // The country is tested first, so elsewhere, or with no country object, the answer is false
    // without a query.
    const TCountry *country = Country::CountryObject();
    if (!country || !country->IsCountry(1))
        return false;
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM Farms WHERE (FarmID = :FarmID) AND "
                                                 "(IsDairyFarm <> 0)"),
                                  {{QStringLiteral("FarmID"), FarmID}})
               ->Field(0)
               ->AsInteger() > 0;
}

// Each IIf adds DseArea to its own sum or adds 0, so one query gives both. Current paddocks of 10
// on the platform, 4 on the run-off and 6 on neither give 10 and 4. The client condition matters
// for reserved farm IDs, which clients can share.
TMilkingPlatformSums MilkingPlatformSums(int FarmID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Sum(IIf(IsOnMilkingPlatform <> 0, DseArea, 0)), Sum(IIf(IsPartOfTheRunOff <> 0, "
                       "DseArea, 0)) FROM PdkStats WHERE (FarmID = :FarmID) AND (ClientID = :ClientID) AND "
                       "(IsCurrent <> 0)"),
        {{QStringLiteral("FarmID"), FarmID}, {QStringLiteral("ClientID"), AppContext::CurrentClientID}});
    return {q->Field(0)->AsFloat(), q->Field(1)->AsFloat()};
}

void ApplyMilkingPlatform(TDataSet *PdkStats, const QString &Changed)
{
    if (CompanySettings::IsQuvo() || !IsNewZealandDairyFarm(Field(PdkStats, "FarmID")->AsInteger()))
        return;
    // Any field name other than IsOnMilkingPlatform is treated as the run-off. Only ticking a
    // field clears the other one; unticking changes nothing else, so a paddock may be on neither.
    const bool platform = Changed.compare(QLatin1String("IsOnMilkingPlatform"), Qt::CaseInsensitive) == 0;
    TField *set = Field(PdkStats, platform ? "IsOnMilkingPlatform" : "IsPartOfTheRunOff");
    if (set->AsBoolean())
        Field(PdkStats, platform ? "IsPartOfTheRunOff" : "IsOnMilkingPlatform")->SetAsBoolean(false);
}

// With 12 rows averaging 100 long and a spacing of 0.5 the total is 2400. A spacing of 0 gives no
// value instead of a division by zero.
std::optional<int> EmitterTotal(int Rows, double AvRowLength, double Spacing)
{
    if (Spacing <= 0)
        return std::nullopt;
    return int(std::lround(Rows * AvRowLength / Spacing));
}

int PlantingEmitterTotal(double Area, double RowSpacing, double EmitterSpacing, double SquareMetresPerAreaUnit)
{
    if (Area <= 0 || RowSpacing <= 0 || EmitterSpacing <= 0)
        return 0;
    // The area is converted to square metres, divided by the row spacing for the length of row,
    // then by the emitter spacing. An area of 2 at 10000 square metres per unit, with spacings 2.5
    // and 0.5, gives 16000.
    return int(std::lround(Area * SquareMetresPerAreaUnit / RowSpacing / EmitterSpacing));
}

void ApplyStationLocation(TDataSet *PdkStats)
{
    TField *gauge = Field(PdkStats, "GaugeId");
    TField *location = Field(PdkStats, "MeradoLocationID");
    if (gauge->IsNull() || gauge->AsInteger() <= 0) {
        location->Clear();
        return;
    }
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT MeradoLocationID FROM RainGauges WHERE GaugeID = :GaugeID"),
                               {{QStringLiteral("GaugeID"), gauge->AsInteger()}});
    // An unknown gauge, or one without a location, also clears the field, so the paddock cannot
    // keep the location of a station chosen earlier.
    if (q->Eof() || q->Field(0)->IsNull())
        location->Clear();
    else
        location->SetAsInteger(q->Field(0)->AsInteger());
}

void ReleaseIndicatorFollowers(int PdkID)
{
    // One statement covers the followers and the paddock's own link; its IsIndicatorPdk flag is
    // not touched here.
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE PdkStats SET IndicatorPdkID = NULL WHERE (IndicatorPdkID = :PdkID) OR (PdkID = "
                       ":PdkID)"),
        {{QStringLiteral("PdkID"), PdkID}});
}

// The log comes last so that it receives the row with its final values. A rule added here must go
// before it.
void BeforePostPaddock(TDataSet *PdkStats, const TSaveRules &Rules, TDateTime Today)
{
    ApplyCurrentFlag(PdkStats, Today);
    if (Rules.SetupRight)
        for (const char *name : {"Size", "AArea", "SeedArea", "DseArea"}) {
            TField *f = Field(PdkStats, name);
            // An empty area stays null; rounding it would write a number where none was entered.
            if (!f->IsNull())
                f->SetAsFloat(RoundArea(f->AsFloat()));
        }
    if (Rules.ViticultureOnly)
        ApplyStationLocation(PdkStats);
    // An indicator paddock follows no other, so a link left from before is removed.
    if (Rules.IndicatorRule && Field(PdkStats, "IsIndicatorPdk")->AsBoolean())
        Field(PdkStats, "IndicatorPdkID")->Clear();
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->BeforePost(PdkStats, PdkStatsTable);
}

TPerennialStats PerennialStats(int PdkID)
{
    // Nz turns a missing row count or length into 0 before the two are multiplied. The third sum
    // is the combined length of all rows, needed for the average below.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Sum(Nz(NumOfRows, 0)), Sum(Nz(TotalPlants, 0)), Sum(Nz(AvRowLength, 0) * Nz(NumOfRows, "
                       "0)), Sum(Nz(Area, 0)) FROM PerennialCrops WHERE (PdkID = :PdkID) AND (Current <> 0)"),
        {{QStringLiteral("PdkID"), PdkID}});
    TPerennialStats stats;
    stats.NumOfRows = q->Field(0)->AsInteger();
    stats.TotalPlants = q->Field(1)->AsInteger();
    const double rowLength = q->Field(2)->AsFloat();
    stats.Area = q->Field(3)->AsFloat();
    // The average is weighted by rows: 10 rows of 100 and 30 rows of 200 give 7000 / 40 = 175, not
    // 150. Without rows, or without an area for the plant density, the result is 0 and nothing is
    // divided.
    stats.AvRowLength = stats.NumOfRows > 0 ? Global::RoundToDecimals(2, rowLength / stats.NumOfRows) : 0;
    stats.PlantsPerHa = stats.Area != 0 ? Global::RoundToDecimals(2, stats.TotalPlants / stats.Area) : 0;
    return stats;
}

// The summed Area is returned to the caller but not written to PdkStats.
TPerennialStats RebuildPerennialStats(int PdkID)
{
    const TPerennialStats stats = PerennialStats(PdkID);
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE PdkStats SET NumOfRows = :Rows, TotalPlants = :Plants, AvRowLength = :Length, "
                       "PlantsPerHa = :PerArea WHERE PdkID = :PdkID"),
        {{QStringLiteral("Rows"), stats.NumOfRows},
         {QStringLiteral("Plants"), stats.TotalPlants},
         {QStringLiteral("Length"), stats.AvRowLength},
         {QStringLiteral("PerArea"), stats.PlantsPerHa},
         {QStringLiteral("PdkID"), PdkID}});
    return stats;
}

// The order matters: areas are reset, recomputed per planting, raised to at least 0.01 where still
// empty, and only then used for the paddock statistics, whose plant density divides by them. The
// plantings are taken for all clients, the statistics for the open client's paddocks outside farm
// -20.
void RecalcAllPerennialAreas()
{
    dbUtil::ExecSQL(QStringLiteral("UPDATE PerennialCrops SET Area = 0.0"));
    {
        // The inner block ends the query's life before the next UPDATE on the same table.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT AutoRecID FROM PerennialCrops ORDER BY AutoRecID"), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            PerennialRows::RecalcPerennialLayoutTotals(q->Field(0)->AsInteger());
    }
    dbUtil::ExecSQL(QStringLiteral("UPDATE PerennialCrops SET Area = 0.01 WHERE (Area <= 0.000001) OR (Area IS NULL)"));
    const std::unique_ptr<TovQuery> pdks = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PdkID FROM PdkStats WHERE (ClientID = :ClientID) AND (FarmID <> -20)"),
        {{QStringLiteral("ClientID"), AppContext::CurrentClientID}});
    for (pdks->First(); !pdks->Eof(); pdks->Next())
        RebuildPerennialStats(pdks->Field(0)->AsInteger());
}

// The agistment farm has one fixed ID, so clients sharing the file can each have a farm with it.
int NewFarmID(const QString &Name, bool LivestockOn)
{
    if (LivestockOn && Name.trimmed().compare(LSLookups::GetAgistmentFarmName(), Qt::CaseInsensitive) == 0)
        return AgistmentFarmID;
    return Formulae::GetNextPrimaryID();
}

bool DeleteFarmRows(int FarmID, const QString &Context)
{
    // A reserved ID may occur under several clients, so the client ID is passed along to limit the
    // delete. Other farm IDs get an empty variant instead.
    return dbUtil::DeleteFromAllTables(QStringLiteral("FarmID"), FarmID, Context, QVariant(),
                                       FarmID < 0 ? QVariant(AppContext::CurrentClientID) : QVariant());
}

void MovePaddock(int PdkID, int FarmID)
{
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->LogEditsForSQL(PdkStatsTable, QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = %1").arg(PdkID));
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET FarmID = :FarmID WHERE PdkID = :PdkID"),
                         {{QStringLiteral("FarmID"), FarmID}, {QStringLiteral("PdkID"), PdkID}});
}

bool RenamePaddock(int PdkID, const QString &Name)
{
    const int farmID = dbUtil::OpenBoundQuery(QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = :PdkID"),
                                              {{QStringLiteral("PdkID"), PdkID}})
                           ->Field(0)
                           ->AsInteger();
    // The name needs to be unique only within the paddock's own farm, hence the lookup above.
    // Passing PdkID as the exception allows a change of letter case, such as north to North.
    if (PaddockNameTaken(farmID, Name, PdkID))
        return false;
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->LogEditsForSQL(PdkStatsTable, QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = %1").arg(PdkID));
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :Name WHERE PdkID = :PdkID"),
                         {{QStringLiteral("Name"), Name.trimmed()}, {QStringLiteral("PdkID"), PdkID}});
    return true;
}

namespace {

// The parameter Field hides the helper function of that name, so the dataset is asked directly.
void SetArea(TDataSet *DataSet, const char *Field, double Value)
{
    DataSet->FieldByName(QLatin1String(Field))->SetAsFloat(RoundArea(Value));
}

} // namespace

// The dataset must already be in insert state, since the fields are filled and posted without an
// Append here.
void PostNewPaddock(TDataSet *PdkStats, const TPaddockEntry &Entry)
{
    TDataSet *d = PdkStats;
    // The open client's paddock: the register's lists show a client's own rows only.
    d->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    d->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(Entry.FarmID);
    d->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    d->FieldByName(QStringLiteral("Pdk"))->SetAsString(Entry.Name.trimmed());
    d->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
    d->FieldByName(QStringLiteral("HasADG"))->SetAsBoolean(true);
    d->FieldByName(QStringLiteral("LifeBegin"))->SetAsDateTime(std::floor(dbUtil::GetCurrentDateTime()));
    d->FieldByName(QStringLiteral("LifeEnd"))->Clear();
    SetArea(d, "Size", Entry.Total);
    SetArea(d, "AArea", Entry.Arable);
    SetArea(d, "SeedArea", Entry.Workable);
    SetArea(d, "DseArea", Entry.Total);
    d->Post();
}

// The row must be in edit state. On false it still holds the new, unposted values, so the caller
// decides whether to cancel the edit.
bool PostRenamedPaddock(TDataSet *PdkStats, const TPaddockEntry &Entry, double OriginalArable)
{
    TDataSet *d = PdkStats;
    d->FieldByName(QStringLiteral("Pdk"))->SetAsString(Entry.Name.trimmed());
    SetArea(d, "Size", Entry.Total);
    SetArea(d, "AArea", Entry.Arable);
    SetArea(d, "SeedArea", Entry.Workable);
    // The entry has no grazing area, so the row's present value is only rounded again.
    SetArea(d, "DseArea", d->FieldByName(QStringLiteral("DseArea"))->AsFloat());
    // The rounded value is used from here on, so the records and the growth test below work with
    // the same figure as the row.
    const double arable = RoundArea(Entry.Arable);
    const int pdkID = d->FieldByName(QStringLiteral("PdkID"))->AsInteger();
    if (PdkSetup::ConfirmAndUpdateAreaForAllRecords(pdkID, -1, true, OriginalArable, arable) == VekMessage::mrCancel)
        return false;
    // Growth from 20 to 22.5 sets both areas to 22.5, replacing the workable area entered; a drop
    // to 18 leaves them as they are.
    if (arable - OriginalArable > GrazableTolerance) {
        SetArea(d, "SeedArea", arable);
        SetArea(d, "DseArea", arable);
    }
    EditOrDelete::GetEditOrDelete()->BeforePost(d, QStringLiteral("PdkStats"));
    d->Post();
    return true;
}

} // namespace PdkRegister
