/*
 * Supplies the data rules behind a window that lists water sources, weather stations and
 * irrigation valves, with a fixed row of texts and queries per page. CurrentInputs gathers the
 * program's flags and Layout turns them into what the window shows, so the choice itself depends
 * on its arguments alone. The row routines check names, delete entries with their details, fill a
 * station's temperatures and work out its spring rainfall. For valves, two queries split the
 * client's paddocks into free and allocated, and SaveValvePaddocks stores a new choice with
 * emitter counts from CalcValveEmitters. Writes go to the main database; location defaults are
 * read from the clients database.
 */
#include "vek/rainfall/WaterLists.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <QStringList>

#include <cmath>

namespace WaterLists {

namespace {

// Halves to even, as the emitter counts are made whole.
int RoundEven(double X)
{
    // The halves rule holds under the default floating-point rounding mode, which nearbyint
    // follows: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(X));
}

// Read afresh at each call, so a change of dataset takes effect without any reset here.
bool VitOnly()
{
    return AppContext::Current.Settings.ViticultureOnlyDataset;
}

// A column the query lacks counts as 0 just like a null one, so a misspelled name yields 0 and no
// error.
double FieldOr(TovQuery &Q, const QString &Name)
{
    TField *f = Q.FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

} // namespace

// The inner join leaves out a valve whose PumpID matches no PumpList row. EmmiterType 0 reads as
// drippers and every other number as overhead sprinklers.
const QString ValveBrowseSQL = QStringLiteral(
    "Select Valve, Pump AS [Water Source], EmmiterOutPut, IIF(EmmiterType=0,'Drippers','Overhead Sprinklers') AS "
    "[Emmiter Type] from Valves INNER JOIN PumpList ON PumpList.PumpID = Valves.PumpID Order By Valve");

// The returned reference points into a static table built on the first call, so callers may keep
// it for the life of the program.
const TPageContext &PageContext(TWaterPage Page)
{
    // Rows are found by position, so their order must follow the values of TWaterPage; the page
    // stored first in each row is not checked against the index. The parameter names :AWSID and
    // :AVID are part of the contract with whoever binds these detail queries.
    static const TPageContext pages[WaterPageCount] = {
        {wpWater, QStringLiteral("SELECT * FROM PumpList ORDER BY Pump"), QStringLiteral("Pump"),
         QStringLiteral("PumpID"), QStringLiteral("Water Source"), QStringLiteral("Delete Water Source"),
         QStringLiteral("Rename Water Source..."), QString(), QStringLiteral("PumpList")},
        {wpStations, QStringLiteral("SELECT * FROM RainGauges ORDER BY Gauge"), QStringLiteral("Gauge"),
         QStringLiteral("GaugeID"), QStringLiteral("Weather / Rainfall Station"),
         QStringLiteral("Delete Weather / Rainfall Station"), QStringLiteral("Rename Weather / Rainfall Station"),
         QStringLiteral("Select * from Temperatures Where GaugeID = :AWSID Order By MonthNumber"),
         QStringLiteral("WeatherStations")},
        {wpValves, QStringLiteral("SELECT * FROM Valves ORDER BY Valve"), QStringLiteral("Valve"),
         QStringLiteral("ValveID"), QStringLiteral("Irrigation Valve"), QStringLiteral("Delete Valve"),
         QStringLiteral("Rename Valve..."),
         QStringLiteral(
             "SELECT ValvePdks.ValveID, ValvePdks.ClientID, ValvePdks.PdkID, ValvePdks.Area, ValvePdks.Emmiters, "
             "Farms.FarmID, Farms.Farm, PdkStats.Pdk, PdkStats.AArea FROM (ValvePdks INNER JOIN PdkStats ON "
             "(ValvePdks.PdkId = PdkStats.PdkID) AND (ValvePdks.ClientID = PdkStats.ClientID)) INNER JOIN Farms ON "
             "(PdkStats.ClientID = Farms.ClientID) AND (PdkStats.FarmID = Farms.FarmID) WHERE ValvePdks.ValveID = "
             ":AVID ORDER BY Farms.Farm, PdkStats.Pdk"),
         QString()},
    };
    return pages[Page];
}

// Works in two steps: the kind of window picks pages, caption and active page, then the shared
// flags apply to every kind. A kind other than 1 or 2 gets the water-source layout. Fields a case
// doesn't set keep the defaults of TWindowLayout.
TWindowLayout Layout(const TWindowInputs &In)
{
    TWindowLayout l;
    switch (In.Kind) {
    case 1:
        l.PageShown[wpStations] = true;
        l.Active = wpStations;
        l.Caption = QStringLiteral("Weather and Rainfall Stations");
        l.HelpShown = false;
        l.HelpContext = 1011;
        l.Calculate = In.Weather;
        l.StationVitOnly = In.VitOnly;
        break;
    case 2:
        l.PageShown[wpWater] = true;
        // Valves are shown here whatever UseValves says; only the default layout below lets that
        // flag hide the page.
        l.PageShown[wpValves] = true;
        l.Active = wpValves;
        // Builds the plural from the page table, giving "Irrigation Valves", so a new KindName
        // there changes this caption too.
        l.Caption = PageContext(wpValves).KindName + QLatin1Char('s');
        break;
    default:
        l.PageShown[wpWater] = true;
        l.PageShown[wpValves] = In.UseValves;
        l.Active = wpWater;
        l.Caption = QStringLiteral("Water Sources");
        break;
    }
    l.BackdateItem = In.BackDating;
    l.DeleteWater = In.CanDelete;
    l.DeleteStation = In.CanDelete;
    // Unlike sources and stations, valves can be deleted even when CanDelete is false.
    l.DeleteValve = true;
    // Must come after the switch, because it reads the page visibility decided there: the stations
    // layout never sets the water page, so it gains no note from this line's other conditions.
    l.EmitterNote = In.Horticulture && In.UseEmitter && !In.VitOnly && l.PageShown[wpWater];
    l.WaterAddToolsBrowse = !In.UseEmitter;
    l.Rename = !In.UseEmitter;
    l.WaterDetails = !In.UseEmitter;
    return l;
}

// Kind and BackDating come from the caller and the rest from global program state, sampled once
// per call. A layout made from the result doesn't follow later option changes until this is called
// again.
TWindowInputs CurrentInputs(int Kind, bool BackDating)
{
    TWindowInputs in;
    in.Kind = Kind;
    in.BackDating = BackDating;
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    in.UseValves = f.UseValves;
    in.UseEmitter = f.UseEmitter;
    in.Weather = f.Weather;
    in.VitOnly = VitOnly();
    in.Horticulture = ProgramOptions::LastInputs().UseHorticulture;
    // The "reporter" switch takes the right to delete away; without it deletion is allowed.
    in.CanDelete = !UserCaps::HasSwitch(QStringLiteral("reporter"));
    return in;
}

// ---- Units and costs

int DefaultWaterUnit(bool Metric)
{
    return Metric ? LitreUnit : GallonUnit;
}

// Differs from DefaultWaterUnit only for metric, where reports use kilolitres instead of litres;
// both use gallons otherwise.
int DefaultReportUnit(bool Metric)
{
    return Metric ? KiloLitreUnit : GallonUnit;
}

// A ReportUnit of 0 or less means none was chosen, and the water unit stands in. The unit is kept
// only if TypeOf gives "L" or "l" for it. With ReportUnit 0 and a water unit of another type, a
// metric caller therefore gets kilolitres.
int ReportUnitFor(int ReportUnit, int WaterUnit, bool Metric, const std::function<QString(int)> &TypeOf)
{
    const int unit = ReportUnit > 0 ? ReportUnit : WaterUnit;
    if (TypeOf(unit).compare(QLatin1String("L"), Qt::CaseInsensitive) != 0)
        return DefaultReportUnit(Metric);
    return unit;
}

bool IsDepthWaterUnit(int WaterUnit)
{
    return WaterUnit == MillimetreUnit || WaterUnit == InchUnit;
}

// CostType "H" rules out a cost per volume whatever the unit and flags. For other types one
// condition is enough: a depth unit, emitters or valves. The comparison is case-sensitive, so "h"
// counts as another type.
bool UsesCostPerVolume(const QString &CostType, int WaterUnit, bool UseEmitter, bool UseValves)
{
    return CostType != QLatin1String("H") && (IsDepthWaterUnit(WaterUnit) || UseEmitter || UseValves);
}

// ---- Rows

bool NameTaken(TWaterPage Page, const QString &Name, int ExceptID)
{
    // ID and name are selected in this order because the loop below reads them by position.
    const TPageContext &c = PageContext(Page);
    const QString table = Page == wpWater ? QStringLiteral("PumpList")
                          : Page == wpStations ? QStringLiteral("RainGauges")
                                               : QStringLiteral("Valves");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1, %2 FROM %3").arg(c.IDField, c.NameField, table), {});
    // Folded in full, so that every script compares without regard to case.
    const QString sought = Name.toCaseFolded();
    // Skipping ExceptID lets an entry keep its own name, or change only its case, during a rename.
    // The comparison runs here and not in SQL, so quotes in the name need no escaping.
    for (q->First(); !q->Eof(); q->Next())
        if (q->Field(0)->AsInteger() != ExceptID && q->Field(1)->AsString().toCaseFolded() == sought)
            return true;
    return false;
}

// Gives the lowest PumpID. MIN over an empty table returns one row holding null, which is why null
// is tested as well as the end of the data; both give 0.
int FirstPumpID()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT MIN(PumpID) FROM PumpList"), {});
    return q->Eof() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsInteger();
}

// Returns how many detail rows were removed, 0 for stations and valves. It must run while the
// source's WaterRecs and Valves rows still exist, since the subqueries reach the details through
// them.
int DeleteDetailRowsOf(TWaterPage Page, int ID)
{
    if (Page != wpWater)
        return 0;
    const dbUtil::TBoundValues id{{QStringLiteral("ID"), ID}};
    int rows = 0;
    // Headers keyed by the source's PumpID whose details carry another key.
    const struct {
        const char *Count, *Delete;
    } details[] = {
        {"SELECT COUNT(*) FROM WaterRecsDet WHERE JobNo IN (SELECT JobNo FROM WaterRecs WHERE PumpID = :ID)",
         "DELETE FROM WaterRecsDet WHERE JobNo IN (SELECT JobNo FROM WaterRecs WHERE PumpID = :ID)"},
        {"SELECT COUNT(*) FROM ValvePdks WHERE ValveID IN (SELECT ValveID FROM Valves WHERE PumpID = :ID)",
         "DELETE FROM ValvePdks WHERE ValveID IN (SELECT ValveID FROM Valves WHERE PumpID = :ID)"},
    };
    for (const auto &d : details) {
        // The count has to be taken before the delete, or it would find nothing. With 5 water
        // details and 2 valve paddocks the result is 7.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QLatin1String(d.Count), id);
        rows += q->Field(0)->AsInteger();
        dbUtil::ExecBoundSQL(QLatin1String(d.Delete), id);
    }
    return rows;
}

// Deletes the current row of DataSet. A null, closed or empty dataset and the stations page are
// refused with false before any transaction starts.
bool DeleteWaterListEntry(TWaterPage Page, TDataSet *DataSet)
{
    if (!DataSet || !DataSet->Active() || DataSet->RecordCount() == 0 || Page == wpStations)
        return false;
    const TPageContext &c = PageContext(Page);
    // The key and name are copied out first, so the work below doesn't depend on the dataset still
    // standing on this row.
    const int id = DataSet->FieldByName(c.IDField)->AsInteger();
    const QString name = DataSet->FieldByName(c.NameField)->AsString();
    return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The callback hands over the rows that PumpID alone can't reach, such as WaterRecsDet,
        // which is keyed by JobNo. It runs within the same transaction as the rest of the
        // deletion.
        return unDBDelete::DeleteRecordWithAssociatedData(
            DataSet, QStringLiteral("Remove a %1").arg(c.KindName), c.KindName, name, c.IDField, QString::number(id),
            false, true, [Page, id] { return DeleteDetailRowsOf(Page, id); });
    });
}

// ---- Stations

void AddDefaultTemperatureRecordsForWeatherStation(int StationID, const QString &IDFieldName,
                                                   const QString &Location)
{
    // Does nothing outside a viticulture-only dataset, so existing temperatures are untouched
    // there.
    if (!VitOnly())
        return;
    const dbUtil::TBoundValues id{{QStringLiteral("ID"), StationID}};
    // Existing readings of the station are dropped before the new months are appended; without
    // this, a second call would add a second set of months.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM Temperatures WHERE GaugeID = :ID"), id);
    auto temps = std::make_unique<TovQuery>();
    temps->SetDatabaseName(dbUtil::CurrentDataAlias);
    temps->SetSQL(QStringLiteral("SELECT * FROM Temperatures WHERE GaugeID = :ID"));
    temps->SetRequestLive(true);
    dbUtil::BindValues(*temps, id);
    temps->Open();
    QList<int> months;
    // Appends one month; an invalid Min or Max leaves that reading unset instead of storing 0,
    // which would pass for a real temperature. A failure is reported and swallowed here, so one
    // bad month doesn't stop the others.
    auto append = [&](int Month, const QVariant &Min, const QVariant &Max) {
        try {
            temps->Append();
            temps->FieldByName(IDFieldName)->SetAsInteger(StationID);
            temps->FieldByName(QStringLiteral("MonthNumber"))->SetAsInteger(Month);
            if (Min.isValid())
                temps->FieldByName(QStringLiteral("MinReading"))->SetAsFloat(Min.toDouble());
            if (Max.isValid())
                temps->FieldByName(QStringLiteral("MaxReading"))->SetAsFloat(Max.toDouble());
            if (TField *client = temps->FindField(QStringLiteral("ClientID")); client && client->IsNull())
                client->SetAsInteger(MultiClient::CurrentClientID);
            temps->Post();
            // Recorded only after Post succeeds, so a default month that failed is tried again as
            // a blank row by the last loop.
            months << Month;
        } catch (...) {
            // Cancel is called only while the row is still being edited, which leaves the dataset
            // ready for the next Append.
            if (temps->State() == dsInsert || temps->State() == dsEdit)
                temps->Cancel();
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("AddDefaultTemperatureRecordsForWeatherStation()"));
        }
    };
    if (!Location.isEmpty()) {
        std::unique_ptr<TovQuery> defaults = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM MeradoDefaultTemps WHERE Location = :Location"),
            {{QStringLiteral("Location"), Location}}, dbUtil::ClientsAndBudgetsAlias);
        for (defaults->First(); !defaults->Eof(); defaults->Next()) {
            TField *min = defaults->FieldByName(QStringLiteral("AvgMin"));
            TField *max = defaults->FieldByName(QStringLiteral("AvgMax"));
            append(defaults->FieldByName(QStringLiteral("MonthNumber"))->AsInteger(),
                   min->IsNull() ? QVariant() : QVariant(min->AsFloat()),
                   max->IsNull() ? QVariant() : QVariant(max->AsFloat()));
        }
    }
    // Fills the gaps with rows that have no readings. If the location supplied months 1 to 10,
    // only 11 and 12 are added; with no location, or one without defaults, all twelve are.
    for (int month = 1; month <= 12; ++month)
        if (Location.isEmpty() || !months.contains(month))
            append(month, QVariant(), QVariant());
}

// AvgRain is the long-term September and October rain and TotalRain the rain of those months last
// year. The VitOnly parameter hides the function of that name, so the caller's value decides here.
TStationRainfall StationRainfall(int GaugeID, int LocationID, bool VitOnly, int ThisYear)
{
    TStationRainfall r;
    const dbUtil::TBoundValues gauge{{QStringLiteral("ID"), GaugeID}};
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Sum(Sep) + Sum(Oct) FROM LngtRmav WHERE (GaugeID = :ID)"), gauge);
        r.AvgRain = q->Eof() || q->Field(0)->IsNull() ? 0.0 : q->Field(0)->AsFloat();
    }
    // The location's average is a fallback only: a positive figure from the station's own
    // long-term row always wins.
    if (VitOnly && r.AvgRain <= 0 && LocationID > 0) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT MAX(AvgRain) FROM MeradoLocations WHERE LocationID = :ID"),
            {{QStringLiteral("ID"), LocationID}}, dbUtil::ClientsAndBudgetsAlias);
        r.AvgRain = q->Eof() || q->Field(0)->IsNull() ? 0.0 : q->Field(0)->AsFloat();
    }
    // MonthTot holds the year as text, so it is bound as a string: ThisYear 2024 looks for "2023".
    // The months are summed separately so that a null one counts 0 without losing the other.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SUM(SepTot) AS Sep, SUM(OctTot) AS Oct FROM MonthTot WHERE (GaugeID = :ID) AND "
                       "(Year = :Year)"),
        {{QStringLiteral("ID"), GaugeID}, {QStringLiteral("Year"), QString::number(ThisYear - 1)}});
    r.TotalRain = FieldOr(*q, QStringLiteral("Sep")) + FieldOr(*q, QStringLiteral("Oct"));
    return r;
}

// ---- Valve paddocks

namespace {

// Both list queries must name their columns Block and PdkID, as these are read by name. An empty
// result gives an empty list.
QList<TListItem> Items(TovQuery &Q)
{
    QList<TListItem> items;
    for (Q.First(); !Q.Eof(); Q.Next())
        items.append({Q.FieldByName(QStringLiteral("Block"))->AsString(),
                      Q.FieldByName(QStringLiteral("PdkID"))->AsInteger()});
    return items;
}

} // namespace

// Leaves out only paddocks already on this valve; one allocated to another valve is still offered.
// With an empty Search, this list and ValvePaddocks together cover the client's PaddockList.
QList<TListItem> UnallocatedPaddocks(int ClientID, int ValveID, const QString &Search)
{
    dbUtil::TBoundValues values{{QStringLiteral("Client"), ClientID}, {QStringLiteral("Valve"), ValveID}};
    QString filter;
    if (!Search.isEmpty()) {
        // The typed text is a value, so that "%", "_", "*" and quotes match themselves.
        filter = QStringLiteral(" AND (InStr(PaddockList.Farm + ' / ' + PaddockList.Pdk, :Search) > 0)");
        values.append({QStringLiteral("Search"), Search.toLower()});
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm + ' / ' + PaddockList.Pdk AS Block FROM "
                       "PaddockList WHERE PaddockList.ClientID = :Client AND NOT EXISTS (SELECT 1 FROM ValvePdks "
                       "WHERE (PdkID = PaddockList.PdkID) AND (ValvePdks.ClientID = :Client) AND "
                       "(ValvePdks.ValveID = :Valve))") +
            filter + QStringLiteral(" ORDER BY PaddockList.Farm, PaddockList.Pdk"),
        values);
    return Items(*q);
}

// Joins on client as well as paddock, so an equal PdkID under another client doesn't bring in that
// client's allocation.
QList<TListItem> ValvePaddocks(int ClientID, int ValveID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm + ' / ' + PaddockList.Pdk AS Block FROM "
                       "PaddockList INNER JOIN ValvePdks ON PaddockList.PdkID = ValvePdks.PdkID AND "
                       "PaddockList.ClientID = ValvePdks.ClientID WHERE (PaddockList.ClientID = :Client) AND "
                       "(ValvePdks.ValveID = :Valve) ORDER BY PaddockList.Farm, PaddockList.Pdk"),
        {{QStringLiteral("Client"), ClientID}, {QStringLiteral("Valve"), ValveID}});
    return Items(*q);
}

// Makes the stored set equal to Chosen by adding what is missing and then deleting the rest. With
// 3 and 5 stored and 5 and 8 chosen, 5 stays as it is, 8 is inserted and 3 is deleted.
void SaveValvePaddocks(int ClientID, int ValveID, const QList<int> &Chosen)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Joins a transaction the caller already has open and leaves its commit or rollback to the
    // caller; errors are passed on either way.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        QStringList kept;
        for (int pdk : Chosen) {
            kept << QString::number(pdk);
            const dbUtil::TBoundValues key{{QStringLiteral("Pdk"), pdk},
                                           {QStringLiteral("Client"), ClientID},
                                           {QStringLiteral("Valve"), ValveID}};
            std::unique_ptr<TovQuery> count = dbUtil::OpenBoundQuery(
                QStringLiteral("Select Count(*) FROM ValvePdks WHERE PdkID = :Pdk AND ClientID = :Client AND "
                               "ValveID = :Valve"),
                key);
            // A paddock already on the valve keeps its stored emitters and area. A number repeated
            // in Chosen is also caught here, because the first pass has inserted its row.
            if (count->Field(0)->AsInteger() > 0)
                continue;
            // A value that isn't positive asks CalcValveEmitters to look the area up and return it
            // through this variable.
            double area = -1;
            const int emitters = CalcValveEmitters(ClientID, pdk, area);
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ValvePdks (ClientID, PdkId, ValveID, Emmiters, Area) "
                                                "Values(:Client, :Pdk, :Valve, :Emitters, :Area)"),
                                 key + dbUtil::TBoundValues{{QStringLiteral("Emitters"), emitters},
                                                            {QStringLiteral("Area"), area}});
        }
        const dbUtil::TBoundValues valve{{QStringLiteral("Client"), ClientID}, {QStringLiteral("Valve"), ValveID}};
        // An empty choice needs its own statement, since NOT IN with an empty list isn't valid
        // SQL.
        if (kept.isEmpty())
            dbUtil::ExecBoundSQL(
                QStringLiteral("DELETE FROM ValvePdks WHERE ClientID = :Client AND ValveID = :Valve"), valve);
        else
            // The list holds the program's own numbers.
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ValvePdks WHERE ClientID = :Client AND ValveID = "
                                                ":Valve AND PdkID NOT IN (%1)")
                                     .arg(kept.join(QLatin1Char(','))),
                                 valve);
        if (own)
            db->Commit();
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
}

// Area works both ways: a positive value from the caller is used as given, otherwise it is
// replaced by one from the tables. Viticulture-only datasets count from the crop rows' spacings,
// others take the paddock's stored emitter total.
int CalcValveEmitters(int ClientID, int PdkID, double &Area)
{
    const dbUtil::TBoundValues key{{QStringLiteral("Pdk"), PdkID}, {QStringLiteral("Client"), ClientID}};
    const bool vitOnly = VitOnly();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        vitOnly ? QStringLiteral("SELECT ClientID, AutoRecID, TotalPlants, Area, EmmitterSpacing, RowSpacing, "
                                 "PlantsPerMetre FROM PerennialCrops WHERE (PdkID = :Pdk) AND (ClientID = :Client) "
                                 "GROUP BY ClientID, AutoRecID, TotalPlants, Area, EmmitterSpacing, RowSpacing, "
                                 "PlantsPerMetre ")
                : QStringLiteral("SELECT SUM(TotalEmmitters) AS TotEmitters, MAX(AArea) AS Area FROM PdkStats WHERE "
                                 "(PdkID = :Pdk) AND (ClientID = :Client)"),
        key);
    // Stays 1 for the stored totals, and also when no global area unit can be created. Otherwise
    // it converts Area to the square of the spacing unit before the divisions.
    double scale = 1;
    if (vitOnly) {
        if (!dbRecs::GlobalAreaUnit())
            dbRecs::CreateGlobalAreaUnitObject();
        if (TUnitInfo *unit = dbRecs::GlobalAreaUnit())
            scale = unit->Scale;
    }
    int count = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        if (Area <= 0)
            Area = FieldOr(*q, QStringLiteral("Area"));
        if (!vitOnly) {
            // The cast drops any fraction, so 12.7 counts as 12, unlike the spacing results, which
            // are rounded.
            count += int(FieldOr(*q, QStringLiteral("TotEmitters")));
            continue;
        }
        const double rows = FieldOr(*q, QStringLiteral("RowSpacing"));
        const double emitters = FieldOr(*q, QStringLiteral("EmmitterSpacing"));
        const double plants = FieldOr(*q, QStringLiteral("PlantsPerMetre"));
        // Zero or missing spacings are tested first to avoid dividing by zero. For example, an
        // area of 2 with a scale of 10000, rows 3 apart and emitters 0.5 apart gives 20000 / 3 /
        // 0.5, rounded to 13333.
        if (rows > 0 && emitters > 0)
            count += RoundEven(Area * scale / rows / emitters);
        else if (rows > 0 && plants > 0)
            count += RoundEven(Area * scale / rows / plants);
        else
            count += int(FieldOr(*q, QStringLiteral("TotalPlants")));
    }
    if (Area <= 0) {
        std::unique_ptr<TovQuery> a = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT AArea FROM PdkStats WHERE (PdkID = :Pdk) AND (ClientID = :Client)"), key);
        Area = a->Eof() || a->Field(0)->IsNull() ? 0 : RoundEven(a->Field(0)->AsFloat());
        count = 0;
    }
    return count;
}

// Returns false, leaving Location untouched, when the station has no positive location ID or that
// ID finds no row. The fields are filled only after both lookups succeed, so callers should use
// them only on true.
bool LoadStationLocation(int GaugeID, TStationLocation &Location)
{
    const int id = dbUtil::GetSQLIntegerDef(
        QStringLiteral("Select Max(MeradoLocationID) from RainGauges Where GaugeID = %1").arg(GaugeID), 0);
    if (id <= 0)
        return false;
    std::unique_ptr<TovQuery> q = MultiClient::OpenClientsQuery(
        QStringLiteral("Select * from MeradoLocations Where LocationID = ") + QString::number(id), false);
    if (!q || !q->Active() || q->Eof())
        return false;
    Location.LocationID = id;
    Location.Location = q->FieldByName(QStringLiteral("Location"))->AsString();
    Location.Latitude = q->FieldByName(QStringLiteral("Latitude"))->AsFloat();
    Location.Longitude = q->FieldByName(QStringLiteral("Longitude"))->AsFloat();
    Location.TimeZone = q->FieldByName(QStringLiteral("TimeZone"))->AsFloat();
    return true;
}

} // namespace WaterLists
