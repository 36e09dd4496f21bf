/*
 * Fills the template databases with a demonstration farm: paddocks drawn on the map, a season of
 * jobs, a plan, a recommendation, a budget and livestock. Each step writes the work table rows or
 * wizard data that a user's entry would leave and then calls the program's own posting routines.
 * Build sets up a TEnvironment, which points the aliases and global settings at the databases and
 * turns messages and errors into a recorded failure that Check raises. The steps share the wizard
 * data, the PABR context and the list Crops, so their order matters: seasons come before jobs, and
 * a sowing before the jobs on its crop.
 */
#include "vek/tools/DemoDataset.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/animals/BulkAdd.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/ChemPanelCalc.h"
#include "vek/entry/ChemPost.h"
#include "vek/entry/CropPost.h"
#include "vek/entry/PanelPost.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSNumberChanges.h"
#include "vek/livestock/LSSplitJoin.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/paddocks/PaddockSeasons.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/YearAlloc.h"
#include "vek/traits/TraitRecords.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace DemoDataset {

namespace {

// The alias the entry rows are written through. TEnvironment points it at a scratch copy, so these
// rows never reach the template's work database.
const QString Work = QStringLiteral("VekWorkLocal");

// The month comes first: Day(4, 20) is 20 April 2026. Only dates outside that year name one.
TDateTime Day(int Month, int DayOfMonth, int Year = 2026)
{
    return SysUtils::QDateToDateTime(QDate(Year, Month, DayOfMonth));
}

// The paddocks of the seed data.
constexpr int FarmRiverside = 1, FarmHilltop = 2;
// DrawPaddocks looks these numbers up in PdkStats, so they must stay equal to the PdkID values of
// the seed rows.
constexpr int PdkRiverFlat = 1, PdkHome = 2, PdkTopRidge = 3, PdkCreek = 4, PdkLucerne = 5, PdkBackRun = 6;
// Crops, varieties, chemicals and fertilisers of the seed data.
constexpr int CropWheat = 1, CropCanola = 2;
// Sow takes crop and variety as separate numbers, so a call must pair them itself: 11 with wheat,
// 21 with canola.
constexpr int VarietyScepter = 11, VarietyHyola = 21;
// These are ConID values of Consumables, where units and cost are read from; a changed seed row
// changes the quantities and costs of the jobs.
constexpr int ConGlyphosate = 101, ConClethodim = 104, ConProsaro = 105, ConAlphaCyper = 106, ConWetter = 107;
constexpr int ConUrea = 201, ConMAP = 202, ConSulphate = 205;
constexpr int CatSheep = 1, CatCattle = 2;
// The river pump, measured in litres and reported in megalitres.
constexpr int PumpRiver = 1, UnitLitre = 6;
// The paddock number under which a newly added mob is found: the first moves of the ewes, the
// wethers and the steers start from here.
constexpr int Yards = -1;

// What the program folder's demonstration databases are reached by while they are filled: the names the data
// services use, the client register and work database as scratch copies (their rows are no part of the dataset).
class TEnvironment {
public:
    // The order counts: the files are copied first, then the session is set up, the aliases are
    // added, and only after that come the calls that read through them, such as the units list and
    // the fixed PABR rows. The presenters go in last, so a message shown during the setup itself
    // is not caught by them.
    TEnvironment(const QString &ProgramFolder, const std::function<void(const QString &)> &Log) : FLog(Log)
    {
        const QString folder = SysUtils::IncludeTrailingPathDelimiter(ProgramFolder);
        const QString templates = folder + QStringLiteral("Template/");
        if (!FScratch.isValid())
            throw Exception(QStringLiteral("No temporary folder for the demonstration data"));
        // Work, queries and clients are filled as copies, while the budget and map store files are
        // opened in place: what is written to those two is the dataset.
        const QString work = Scratch(templates + QStringLiteral("VEKWork.mdb"), QStringLiteral("work.db"));
        const QString queries = Scratch(folder + QStringLiteral("VEKQueries.mdb"), QStringLiteral("queries.db"));
        const QString clients = Scratch(templates + QStringLiteral("ClientsAndBudgets.mdb"), QStringLiteral("cb.db"));
        ovData::Initialise();
        // Two names may lead to one file: work tables written through one alias are seen through
        // the other, and the same holds for the clients database.
        const QList<std::pair<QString, QString>> aliases = {
            {QStringLiteral("VekLocal"), templates + QStringLiteral("Budgets/Budget1.mdb")},
            {Work, work},
            {QStringLiteral("VEKWork"), work},
            {QStringLiteral("VEKQueriesLocal"), queries},
            {QStringLiteral("VEKCBLocal"), clients},
            {QStringLiteral("VEKClientsAndBudgets"), clients},
            {PadGlobals::MapStoreDatabase, templates + QStringLiteral("Mapping.mdb")}};
        for (const auto &[alias, file] : aliases) {
            // Checked before the alias is added, so the build stops with the path of the file it
            // lacks.
            if (!QFileInfo::exists(file))
                throw Exception(QStringLiteral("The demonstration data needs \"%1\"").arg(file));
            ovData::ovSession()->AddStandardAlias(alias, file);
            FAliases << alias;
        }
        // The posting routines are given no database by their callers here; they find it through
        // these global names, which therefore have to be set before the first job.
        dbUtil::CurrentDataAlias = QStringLiteral("VekLocal");
        dbUtil::CurrentWorkAlias = Work;
        MultiClient::CurrentClientID = ClientID;
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("Demonstration"), false);
        // Locations 1 and 3 keep their settings in the dataset; 2 and 4 keep them in the scratch
        // copy, which goes away with the build.
        for (int location : {1, 3})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        for (int location : {2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        TMapManager::SetDatabaseName(PadGlobals::MapStoreDatabase);
        TMapManager::SetClientID(ClientID);
        // The manager is one shared instance, so it is emptied before the build and again in the
        // destructor, lest a map loaded for one store be used with another.
        TMapManager::Instance()->Clear();
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        MapLinks::Register();
        PABR::EnsureFixedPABRRows();
        // Nothing here has a user to answer: the first message or trap stops the build with its text.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            // The failure is only recorded here, because the presenter is called from inside a
            // writer. The writer gets Cancel as its answer and returns in its own way; Check then
            // raises the text.
            Fail(QStringLiteral("message \"%1 / %2\": %3").arg(R.Caption, R.Heading, R.Text));
            return int(VekMessage::mrCancel);
        });
        // The error trap is handled alike, with Abort as the answer. Both lambdas hold this, so
        // the destructor has to take them out again.
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Fail(QStringLiteral("error in %1: %2").arg(R.Routine, R.Message));
            return int(Errors::trAbort);
        });
    }
    // The presenters go first, as they point into this object. The session is closed before its
    // aliases are deleted, and the scratch folder, a member, is removed only after this body has
    // run, when the copies are no longer open.
    ~TEnvironment()
    {
        VekMessage::SetPresenter({});
        Errors::SetPresenter({});
        TMapManager::Instance()->Clear();
        ConfigFiler::FinaliseConfigFiler();
        ovData::ovSession()->Close();
        for (const QString &alias : FAliases)
            ovData::ovSession()->DeleteAlias(alias);
    }
    void Say(const QString &Text) const
    {
        if (FLog)
            FLog(Text);
    }
    // The first failure a writer reported; raised once the writer has returned.
    void Check(const QString &Step)
    {
        // A recorded failure is not cleared, so a later Check would raise it too. A message during
        // "Ewe deaths" gives a text that starts with "Ewe deaths: message".
        if (!FFailure.isEmpty())
            throw Exception(Step + QStringLiteral(": ") + FFailure);
        // Logged only once the step has passed, so the last line of the log names the last step
        // that succeeded.
        Say(Step);
    }

private:
    // QFile::copy does not replace an existing file, so each copy needs a Name of its own in the
    // folder.
    QString Scratch(const QString &From, const QString &Name)
    {
        const QString to = FScratch.filePath(Name);
        if (!QFile::copy(From, to))
            throw Exception(QStringLiteral("Unable to copy \"%1\"").arg(From));
        return to;
    }
    void Fail(const QString &Text)
    {
        // A writer told to cancel or abort may report again on its way out; the later texts are
        // dropped so that the cause is kept.
        if (FFailure.isEmpty())
            FFailure = Text;
    }

    std::function<void(const QString &)> FLog;
    // Deletes the folder and the copies in it when the environment is destroyed.
    QTemporaryDir FScratch;
    QStringList FAliases;
    QString FFailure;
};

// Points to Build's local environment and is null outside a run, so the helpers below that call
// Check work only from within Build.
TEnvironment *Env = nullptr;

// ---- The map ------------------------------------------------------------------------------------------------

// The store's user map: the one the templates start with, which the farm map window opens.
TMap *UserMap()
{
    // Min picks the lowest number when there are several maps of type 0. With no such map the
    // result is not above 0, nothing is loaded and the exception below follows.
    const int id = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Min(MapID) FROM Maps WHERE MapType = 0"), 0,
                                           PadGlobals::MapStoreDatabase);
    TMap *map = id > 0 ? TMapManager::Instance()->LoadMapID(id) : nullptr;
    if (!map)
        throw Exception(QStringLiteral("The demonstration map store has no user map"));
    return map;
}

// The map's "Default View" saved as a user leaves it after drawing: over the paddocks, their layers shown.
void ShowPaddocksInDefaultView(TMap *Map, const QStringList &Layers)
{
    // The view is found by its description alone, so a renamed "Default View" stops the build.
    const int view =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Min(ViewID) FROM Views WHERE Description = 'Default View'"), 0,
                                PadGlobals::MapStoreDatabase);
    if (view <= 0)
        throw Exception(QStringLiteral("The user map has no default view"));
    // The bounds are worked out again first, because the view's window is taken from them and the
    // objects have only just been drawn.
    Map->UpdateBounds();
    // Sets each layer of the map one way or the other: a layer not named in Layers is hidden, even
    // if it was visible before.
    for (TMapLayerGroup *group : Map->Groups())
        for (TMapLayer *layer : group->Layers())
            layer->SetVisible(Layers.contains(layer->Description()));
    MapUtil::TViewRows rows;
    rows.ViewID = view;
    rows.Description = QStringLiteral("Default View");
    rows.Window = Map->BoundRect();
    // A margin of a tenth all round, so that no boundary lies on the window's edge.
    const double dx = (rows.Window.East - rows.Window.West) / 10, dy = (rows.Window.North - rows.Window.South) / 10;
    // The order is west, north, east, south. Bounds from 147.30 to 147.40 in longitude have a dx
    // of 0.01 and give a window from 147.29 to 147.41.
    rows.Window = {rows.Window.West - dx, rows.Window.North + dy, rows.Window.East + dx, rows.Window.South - dy};
    rows.Maps << Map;
    TovDatabase store;
    store.SetDatabaseName(QStringLiteral("DemoViewSave"));
    store.SetAliasName(TMapManager::DatabaseAlias());
    // The old rows are deleted and the new ones written under the same ViewID within one
    // transaction, so that a failure between the two does not leave the store without its default
    // view.
    dbUtil::RunInTransaction(&store, [&] {
        MapUtil::DeleteViewRows(view);
        MapUtil::WriteViewRows(rows);
    });
}

// A rectangle of Hectares drawn from the south-west corner (Lon, Lat) eastwards over Depth degrees of latitude,
// its width found from the map's own measure so that the object holds the area.
TMapObject *Rectangle(TMapLayer *Layer, double Lon, double Lat, double Depth, double Hectares, TMapColor Fill)
{
    // Makes an object on the layer with four corners, anticlockwise from the south-west; the first
    // corner is not repeated. The bounds are updated before the object is handed out, as callers
    // read them.
    const auto make = [&](double Width) {
        auto *object = new TMapObject(Layer, 1);
        for (const auto &[x, y] : {std::pair(Lon, Lat), std::pair(Lon + Width, Lat),
                                   std::pair(Lon + Width, Lat + Depth), std::pair(Lon, Lat + Depth)})
            TMapPoint::Create(object, x, y, 0);
        object->UpdateBounds();
        return object;
    };
    // Between fixed latitudes the area grows in step with the width, so one trial of known width
    // is enough. If a trial 0.006 wide measures 400000 square metres and 100 hectares are wanted,
    // the width is 0.006 * 100 * 10000 / 400000 = 0.015.
    TMapObject *trial = make(Depth);
    const double measured = trial->Area();
    // Taken off the layer again, or it would be saved with the map as a second object.
    trial->Delete();
    // Written this way round so that a NaN is refused as well as zero; the area is the divisor
    // below.
    if (!(measured > 0))
        throw Exception(QStringLiteral("The map measures no area"));
    TMapObject *object = make(Depth * Hectares * 10000 / measured);
    // A copy is changed and set back, which keeps the parts of the style other than the fill.
    TMapObjectStyle style = object->Style();
    style.stFillColor = Fill;
    style.stFillStyle = mfSolid;
    object->SetStyle(style);
    return object;
}

// Lon and Lat are the south-west corner and Depth the extent northwards, in degrees. There is no
// width, as Rectangle finds it from the paddock's hectares.
struct TPaddockShape {
    int PdkID;
    double Lon, Lat, Depth;
};

// The paddocks as a user draws them on the user map: each boundary on "Paddocks", each cropping paddock's arable
// area inside it on "Arable Areas", both linked to the paddock as the paddock register's map links do; each
// paddock's name as its boundary's label on "Note Positions".
void DrawPaddocks()
{
    TMap *map = UserMap();
    TMapLayer *paddocks = map->FindLayer(QStringLiteral("Paddocks"));
    TMapLayer *arable = map->FindLayer(QStringLiteral("Arable Areas"));
    // The names on a layer drawn over both, so that no area hides them.
    TMapLayer *names = map->FindLayer(QStringLiteral("Note Positions"));
    // The layers are found by their names and all three are needed, so a template without one of
    // them ends the build before anything is drawn.
    if (!paddocks || !arable || !names)
        throw Exception(QStringLiteral("The user map has no paddock layers"));
    // Near Wagga Wagga: Riverside on the river flats, Hilltop to the south-east.
    const TPaddockShape shapes[] = {{PdkRiverFlat, 147.300, -35.110, 0.0060}, {PdkHome, 147.300, -35.104, 0.0040},
                                    {PdkLucerne, 147.300, -35.100, 0.0030},   {PdkTopRidge, 147.340, -35.140, 0.0100},
                                    {PdkCreek, 147.340, -35.130, 0.0080},     {PdkBackRun, 147.340, -35.122, 0.0110}};
    struct TLink {
        int PdkID, ObjectID;
        const char *Field;
    };
    // Links are collected while drawing and made only after the map has been saved, so that they
    // refer to objects the store holds.
    QList<TLink> links;
    for (const TPaddockShape &s : shapes) {
        // The sizes come from the paddock's own row, so the drawn areas agree with the recorded
        // ones.
        const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Size, AArea, Pdk FROM PdkStats WHERE PdkID = :p"),
                                              {{QStringLiteral("p"), s.PdkID}});
        const double size = q->FieldByName(QStringLiteral("Size"))->AsFloat();
        const double aarea = q->FieldByName(QStringLiteral("AArea"))->AsFloat();
        TMapObject *boundary = Rectangle(paddocks, s.Lon, s.Lat, s.Depth, size, 0x80C080);
        links.append({s.PdkID, boundary->GetID(), "PdkMapID"});
        // The paddock's name in the middle of its boundary, the boundary's label.
        auto *label = new TMapObject(names, 6);
        label->SetStyle(names->DefaultStyle);
        const TMapRect &r = boundary->BoundRect();
        TMapPointText::Create(label, (r.West + r.East) / 2, (r.North + r.South) / 2, 0,
                              q->FieldByName(QStringLiteral("Pdk"))->AsString());
        label->UpdateBounds();
        // Ties the boundary to its label by number, so the label has to exist by now.
        boundary->ExtraID = label->GetID();
        if (aarea > 0) {
            // The arable area a strip narrower than the boundary, along its southern edge.
            const double inset = s.Depth * 0.02;
            // For a depth of 0.0060 the inset is 0.00012 and the area runs 0.0054 northwards,
            // which ends inside the boundary. The width follows from the arable hectares; to stay
            // inside on the east, AArea has to be a little under nine tenths of Size.
            TMapObject *area = Rectangle(arable, s.Lon + inset, s.Lat + inset, s.Depth * 0.9, aarea, 0x60B0E0);
            links.append({s.PdkID, area->GetID(), "ArableMapID"});
        }
    }
    // Saving comes before the view and the links, which are written to the databases apart from
    // the map.
    map->SaveToFile();
    ShowPaddocksInDefaultView(map, {QStringLiteral("Paddocks"), QStringLiteral("Arable Areas"),
                                    QStringLiteral("Note Positions")});
    for (const TLink &l : links)
        MapLinks::CreateMapDataLinks(l.PdkID, l.ObjectID, 0, QString::fromLatin1(l.Field), 1);
    Env->Check(QStringLiteral("Drew the paddock boundaries and arable areas on ") + map->Description);
}

// ---- Paddock jobs -------------------------------------------------------------------------------------------

// A crop of the season as its sowing left it.
struct TCrop {
    int PdkID = 0;
    // The code Sow drew for this crop on this paddock; later jobs carry it to be booked to the
    // same crop.
    QString Code;
    int CropID = 0, VarietyID = 0;
    double Area = 0;
};
// Filled by Sow when told to remember, read by CropArea and emptied at the end of Build.
QList<TCrop> Crops;

// An area for a job on the paddock as such. LoadForPaddock is given only the paddock, so the
// season is set here.
std::unique_ptr<TAreaInfo> WholePaddock(int PdkID)
{
    auto area = std::make_unique<TAreaInfo>();
    area->LoadForPaddock(PdkID);
    area->Year = Season;
    return area;
}

// An area for a job on a crop already sown in this run. It takes the sown hectares as both crop
// and worked area, so the job covers the whole crop. The first match is used, and a job placed
// before its sowing ends in the exception below.
std::unique_ptr<TAreaInfo> CropArea(int PdkID, int CropID)
{
    for (const TCrop &c : Crops)
        if (c.PdkID == PdkID && c.CropID == CropID) {
            auto area = WholePaddock(PdkID);
            area->CropCode = area->OriginalCropCode = c.Code;
            area->CropID = c.CropID;
            area->VarietyID = c.VarietyID;
            area->CropArea = area->WorkedArea = c.Area;
            return area;
        }
    throw Exception(QStringLiteral("No crop %1 on paddock %2").arg(CropID).arg(PdkID));
}

// The five shares add up to 100, all of it in the first.
const PadWizGlobals::TYearPercents AllThisSeason{100, 0, 0, 0, 0};

// The pages' queries read whole work tables without a filter, so rows left by one job would be
// posted again with the next. Target rows matter too: their keys start at 1 in each spray job and
// would join the next job's lines.
void ClearEntryRows()
{
    for (const char *table : {"ChemRecsWork", "ChemRecsSprayWork", "ChemRecsTgtWork", "ChemRecsWeatherWork", "FertRecsWork",
                              "CropRecsWork", "HarvRecsWork", "LabrRecsWork", "IrriRecsWork"})
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

// One job as the activity wizard saves it: the job's date, season and areas set, a number drawn, the page's
// writer run and the notes saved in one transaction, then the year allocations recalculated.
void SaveJob(const QString &What, TDateTime Date, std::vector<std::unique_ptr<TAreaInfo>> Areas, const QString &Note,
             const std::function<bool()> &Post)
{
    // The wizard data is one global object shared with the posting routines. Reset drops what the
    // previous job left in it.
    TWizardData &d = WizardData();
    d.Reset();
    d.Year = Season;
    d.TheDate = Date;
    for (auto &area : Areas)
        d.AreaList->Add(std::move(area));
    // Has to run before Post: the spray, fertiliser and sowing lambdas read TotalWorkedArea to
    // work out their quantities.
    PadWizGlobals::CalcJobAreaTotals();
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        d.JobNo = Formulae::GetNextPrimaryID();
        d.JobNos = {d.JobNo};
        // A writer that answers false is turned into an exception while the transaction is still
        // open, so a job that was refused does not count as saved.
        if (!Post())
            throw Exception(What + QStringLiteral(" was not saved"));
        // A job without a note gets no notes saved at all.
        if (!Note.isEmpty()) {
            d.JobNotes->Add(Note);
            PadGlobals::SaveJobNotes(d.JobNo, d.JobNotes.get(), QString(), 0);
        }
    });
    // The recalculation goes by job number and runs after the transaction, over the numbers in
    // JobNos as they stand once the writer has returned.
    for (int job : d.JobNos)
        PadGlobals::RecalcYearAllocForJob(QString::number(job));
    Formulae::UpdateFormulaeYears(Season.toInt());
    // The rows are cleared before Check, so the tables are empty for the next job by the time this
    // one is reported.
    ClearEntryRows();
    Env->Check(What);
}

struct TChemEntry {
    int ConID;
    double Rate;
    // An empty string means no target was picked. It must not be null, as SprayLines reads its
    // first character.
    const char *Target;
};

// The spray page's lines as a user enters them: the chemical and its rate, the rest worked out as the page does.
std::unique_ptr<TovQuery> SprayLines(const QList<TChemEntry> &Entries, double WaterRate)
{
    // The area comes from the wizard data, so this function gives right totals only when called
    // from a Post lambda, after SaveJob has set the areas.
    ChemPanel::TSprayContext context;
    context.JobArea = WizardData().TotalWorkedArea;
    context.WaterRate = WaterRate;
    int lineKey = 0;
    for (const TChemEntry &e : Entries) {
        const auto con = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT ChemType, ApplUnits, PurchUnits, Cost FROM Consumables WHERE ConID = :c"),
            {{QStringLiteral("c"), e.ConID}});
        ChemPanel::TChemLine line;
        line.Rate = e.Rate;
        line.ApplUnits = con->FieldByName(QStringLiteral("ApplUnits"))->AsInteger();
        line.PurchUnits = con->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
        line.Cost = con->FieldByName(QStringLiteral("Cost"))->AsFloat();
        // The rate, units and cost have to be in the line before this call; the share of water,
        // the totals and the amount to deduct, inserted below, are read from the line after it.
        ChemPanel::RateChanged(line, context);
        // A target picked as the targets picker keeps it: a row of the line's key in the work table, the line
        // showing the target's name. The key only joins the two work rows (the page draws it from the key
        // counter; a line number here keeps the dataset's other record numbers).
        ++lineKey;
        const QString chemType = con->FieldByName(QStringLiteral("ChemType"))->AsString();
        // Without a picked target the line shows the text that belongs to its chemical type, and
        // no row goes into ChemRecsTgtWork.
        QString target = ChemPanel::NoTargetText(chemType);
        if (*e.Target) {
            const auto picked = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT ItemID, ItemName FROM TargetsList WHERE ItemName = :n"),
                {{QStringLiteral("n"), QString::fromLatin1(e.Target)}});
            // The name must match the seed's targets list; a name that is not there stops the
            // build instead of leaving a line without its target.
            if (picked->Eof())
                throw Exception(QStringLiteral("The target ") + QString::fromLatin1(e.Target) +
                                QStringLiteral(" is not in the targets list"));
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID) "
                                                "VALUES (:cl, :k, :t)"),
                                 {{QStringLiteral("cl"), ClientID},
                                  {QStringLiteral("k"), lineKey},
                                  {QStringLiteral("t"), picked->FieldByName(QStringLiteral("ItemID"))->AsInteger()}},
                                 Work);
            target = picked->FieldByName(QStringLiteral("ItemName"))->AsString();
        }
        // The line is stored with its worked-out figures, and lineKey joins it to the target row
        // inserted above.
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO ChemRecsWork (ConID, ChemType, Rate, PcWater, ConcentrationFactor, TotUnits, "
                           "AmountToDeductFromInventory, Cost, TotCst, ApplUnits, PurchUnits, Target, BatchNo, "
                           "Applied, ChemRecsKey) VALUES (:c, :t, :r, :w, 1, :u, :a, :p, :tc, :au, :pu, :tg, '', -1, "
                           ":k)"),
            {{QStringLiteral("c"), e.ConID},
             {QStringLiteral("t"), chemType},
             {QStringLiteral("r"), line.Rate},
             {QStringLiteral("w"), line.PcWater},
             {QStringLiteral("u"), line.TotUnits},
             {QStringLiteral("a"), line.AmountToDeductFromInventory},
             {QStringLiteral("p"), line.Cost},
             {QStringLiteral("tc"), line.TotCst},
             {QStringLiteral("au"), line.ApplUnits},
             {QStringLiteral("pu"), line.PurchUnits},
             {QStringLiteral("tg"), target},
             {QStringLiteral("k"), lineKey}},
            Work);
    }
    // One row for the whole job, whatever the number of chemicals. The total water is rate times
    // area: 80 over 100 hectares makes 8000.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ChemRecsSprayWork (SprayID, WaterRate, TotalWater, BandPc, "
                                        "ConfigPc, GroundSpd, Vigour) VALUES (-1, :w, :t, 100, 100, 16, 'Good')"),
                         {{QStringLiteral("w"), WaterRate}, {QStringLiteral("t"), WaterRate * context.JobArea}}, Work);
    const TDateTime day = WizardData().TheDate;
    // A TDateTime counts in days, so hours are added as parts of 24: 7.5 / 24 is half past seven
    // and 11.0 / 24 is eleven o'clock.
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO ChemRecsWeatherWork (StartTime, StopTime, Temp, WindDir, "
                       "WindStr) VALUES (:s, :e, 14, 'SE', 8)"),
        {{QStringLiteral("s"), double(day + 7.5 / 24)}, {QStringLiteral("e"), double(day + 11.0 / 24)}}, Work);
    // The lines are posted in order of ConID, not in the order they were entered.
    return dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ChemRecsWork ORDER BY ConID"), dbUtil::ooReRaise);
}

void Spray(const QString &What, TDateTime Date, std::vector<std::unique_ptr<TAreaInfo>> Areas,
           const QList<TChemEntry> &Entries, const QString &Note = QString())
{
    // The lines are made inside the lambda because SaveJob sets the date and the areas first.
    // Capturing by reference is enough, as SaveJob runs the lambda before it returns.
    SaveJob(What, Date, std::move(Areas), Note, [&] {
        const auto lines = SprayLines(Entries, 80);
        return ChemPanel::PostChemRecsData(lines.get(), AllThisSeason, ChemPanel::SprayPostOptions, nullptr, -999);
    });
}

// The fertiliser page's rows: the product and its rate, the quantity and cost of the whole job in its purchase unit.
void Fertilise(const QString &What, TDateTime Date, std::vector<std::unique_ptr<TAreaInfo>> Areas,
               const QList<std::pair<int, double>> &Rates, const QString &Note = QString())
{
    SaveJob(What, Date, std::move(Areas), Note, [&] {
        const double area = WizardData().TotalWorkedArea;
        for (const auto &[conID, rate] : Rates) {
            const auto con = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT ApplUnits, PurchUnits, Cost FROM Consumables WHERE ConID = :c"),
                {{QStringLiteral("c"), conID}});
            const int appl = con->FieldByName(QStringLiteral("ApplUnits"))->AsInteger();
            const int purch = con->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
            const double cost = con->FieldByName(QStringLiteral("Cost"))->AsFloat();
            // The quantity is worked out in application units and then converted, since the cost
            // is per purchase unit. At a rate of 80 over 100 hectares that is 8000; where the rate
            // is in kilograms and the product is bought in tonnes, 8 units are priced.
            const double units = Units::UnitConvert(appl, purch, rate * area);
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO FertRecsWork (ConID, Rate, TotUnits, BatchNo, Cost, TotCst, ApplUnits, "
                               "PurchUnits, MixID, Applied) VALUES (:c, :r, :u, '', :p, :t, :a, :pu, 0, -1)"),
                {{QStringLiteral("c"), conID},
                 {QStringLiteral("r"), rate},
                 {QStringLiteral("u"), units},
                 {QStringLiteral("p"), cost},
                 {QStringLiteral("t"), units * cost},
                 {QStringLiteral("a"), appl},
                 {QStringLiteral("pu"), purch}},
                Work);
        }
        const auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM FertRecsWork"), dbUtil::ooReRaise);
        return PanelPost::PostFertRecsData(rows.get(), AllThisSeason);
    });
}

// The irrigation page's row: the water source's hours, the litres pumped over the job, the depth and the cost.
void Irrigate(const QString &What, TDateTime Date, std::unique_ptr<TAreaInfo> Area, double Hours, double Litres,
              double Depth, double Cost)
{
    std::vector<std::unique_ptr<TAreaInfo>> areas;
    areas.push_back(std::move(Area));
    SaveJob(What, Date, std::move(areas), QString(), [&] {
        // Output is the litres per hour: 1200000 over 20 hours gives 60000, so Hours must not be
        // zero. Depth and cost are stored as the caller gives them, not worked out from the
        // litres.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO IrriRecsWork (PumpID, Hours, Output, TotOp, AppRate, TotCst, "
                                            "UnitID, Applied) VALUES (:p, :h, :o, :t, :d, :c, :u, -1)"),
                             {{QStringLiteral("p"), PumpRiver},
                              {QStringLiteral("h"), Hours},
                              {QStringLiteral("o"), Litres / Hours},
                              {QStringLiteral("t"), Litres},
                              {QStringLiteral("d"), Depth},
                              {QStringLiteral("c"), Cost},
                              {QStringLiteral("u"), UnitLitre}},
                             Work);
        const auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM IrriRecsWork"), dbUtil::ooReRaise);
        return PanelPost::PostIrriRecsData(rows.get(), {});
    });
}

// The sowing page: one variety sown at Rate kilograms per hectare on the whole arable area of each paddock, each
// paddock's new crop taking the first free crop code of its season.
void Sow(const QString &What, TDateTime Date, const QList<int> &Paddocks, int CropID, int VarietyID, double Rate,
         bool Remember)
{
    // One draw object serves all the paddocks of the sowing.
    CropPost::TCropCodeDraw codes;
    std::vector<std::unique_ptr<TAreaInfo>> areas;
    for (int pdk : Paddocks) {
        auto area = WholePaddock(pdk);
        // Kept before the next line overwrites it with the new crop's code.
        area->PriorCropCode = area->CropCode;
        area->CropCode = codes.Next(pdk, Season);
        area->CropID = CropID;
        area->VarietyID = VarietyID;
        area->CropArea = area->WorkedArea = area->AArea;
        // A budgeted sowing passes false, which keeps it out of the list CropArea takes as really
        // sown. The entry is made before the area is moved away below.
        if (Remember)
            Crops.append({pdk, area->CropCode, CropID, VarietyID, area->AArea});
        areas.push_back(std::move(area));
    }
    SaveJob(What, Date, std::move(areas), QString(), [&] {
        // The planting units belong to the crop and the seed cost to the variety, so the join
        // fetches both by the variety's number.
        const auto crop = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT c.PlantUnits, c.PlantUnitsPer, v.SeedCost, v.SeedCostUnit FROM CropNames c INNER "
                           "JOIN CropVarieties v ON v.CropID = c.CropID WHERE v.VarietyID = :v"),
            {{QStringLiteral("v"), VarietyID}});
        const int plantUnits = crop->FieldByName(QStringLiteral("PlantUnits"))->AsInteger();
        const int per = crop->FieldByName(QStringLiteral("PlantUnitsPer"))->AsInteger();
        const double area = WizardData().TotalWorkedArea;
        // The quantity is stored in tonnes whatever the planting unit is. A rate of 80 kilograms
        // per hectare over 100 hectares is 8 tonnes.
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO CropRecsWork (CropId, VarietyId, Cost, SowRate, TotUnits, MainCrop, "
                           "SeedCostUnit, PlantUnits, PlantUnitsPer, BatchNo, Applied) VALUES (:c, :v, :p, :r, :u, "
                           "-1, :pc, :pu, :per, '', -1)"),
            {{QStringLiteral("c"), CropID},
             {QStringLiteral("v"), VarietyID},
             {QStringLiteral("p"), crop->FieldByName(QStringLiteral("SeedCost"))->AsFloat()},
             {QStringLiteral("r"), Rate},
             {QStringLiteral("u"),
              CropPost::QuantityInTonnes(plantUnits, area, CropPost::SowRatePerAreaUnit(Rate, per))},
             {QStringLiteral("pc"), crop->FieldByName(QStringLiteral("SeedCostUnit"))->AsInteger()},
             {QStringLiteral("pu"), plantUnits},
             {QStringLiteral("per"), per}},
            Work);
        const auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM CropRecsWork"), dbUtil::ooReRaise);
        PanelPost::TCropPostState state;
        return PanelPost::PostCropRecsData(rows.get(), AllThisSeason, state);
    });
}

// The harvest delivery page: loads of one area, each delivered whole.
void Harvest(const QString &What, TDateTime Date, std::unique_ptr<TAreaInfo> Area,
             const QList<std::pair<double, double>> &Loads)
{
    std::vector<std::unique_ptr<TAreaInfo>> areas;
    areas.push_back(std::move(Area));
    SaveJob(What, Date, std::move(areas), QString(), [&] {
        // Receipts count up from JGT-0001 and start again with each call, so a second harvest in
        // the dataset would repeat the numbers.
        int receipt = 0;
        // Discounts and premiums are 0, so the base price is also the unit price. The first load
        // of 98.5 tonnes at 335 is worth 32997.5.
        for (const auto &[tonnes, price] : Loads)
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO HarvRecsWork (Class, Receipt, HarvDestID, TotUnits, "
                               "BasePrice, Discounts, Premiums, UnitPrice, TotalValue, Applied) "
                               "VALUES ('APW1', :r, 1, :t, :p, 0, 0, :p, :v, -1)"),
                {{QStringLiteral("r"), QStringLiteral("JGT-%1").arg(++receipt, 4, 10, QLatin1Char('0'))},
                 {QStringLiteral("t"), tonnes},
                 {QStringLiteral("p"), price},
                 {QStringLiteral("v"), tonnes * price}},
                Work);
        const auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM HarvRecsWork"), dbUtil::ooReRaise);
        PanelPost::THarvPostState state;
        return PanelPost::PostHarvRecsData(rows.get(), state);
    });
}

// Builds the list of areas for a job. A unique_ptr can only be moved and a braced list would copy,
// so the items are pushed one by one, in the order given.
template <class... T> std::vector<std::unique_ptr<TAreaInfo>> Of(T... Items)
{
    std::vector<std::unique_ptr<TAreaInfo>> areas;
    (areas.push_back(std::move(Items)), ...);
    return areas;
}

void RecordSeason()
{
    // Each paddock is paired with its farm. The seasons are added first, because the jobs below
    // are recorded against them.
    for (const auto &[farm, pdk] : {std::pair(FarmRiverside, PdkRiverFlat), std::pair(FarmRiverside, PdkHome),
                                    std::pair(FarmRiverside, PdkLucerne), std::pair(FarmHilltop, PdkTopRidge),
                                    std::pair(FarmHilltop, PdkCreek), std::pair(FarmHilltop, PdkBackRun)})
        PdkYearSetupNew::AddPaddockSeason(farm, pdk, Season);
    Env->Check(QStringLiteral("Added the season ") + Season);

    // Nothing has been sown yet, so the job is on whole paddocks; CropArea would find no crop.
    Spray(QStringLiteral("Knockdown before sowing"), Day(4, 20),
          Of(WholePaddock(PdkRiverFlat), WholePaddock(PdkTopRidge)),
          {{ConGlyphosate, 1.5, "Summer weeds"}, {ConWetter, 0.2, ""}}, QStringLiteral("Knockdown ahead of the wheat"));
    Sow(QStringLiteral("Sowing the canola"), Day(4, 28), {PdkCreek}, CropCanola, VarietyHyola, 4, true);
    // Both paddocks are sown in one job, under one job number, and each gets its own entry in
    // Crops. From here on CropArea finds the wheat.
    Sow(QStringLiteral("Sowing the wheat"), Day(5, 12), {PdkRiverFlat, PdkTopRidge}, CropWheat, VarietyScepter, 80,
        true);
    Fertilise(QStringLiteral("MAP at sowing"), Day(5, 12),
              Of(CropArea(PdkRiverFlat, CropWheat), CropArea(PdkTopRidge, CropWheat)), {{ConMAP, 80}});
    Spray(QStringLiteral("Grass control in the canola"), Day(6, 15), Of(CropArea(PdkCreek, CropCanola)),
          {{ConClethodim, 0.5, "Annual ryegrass"}, {ConWetter, 0.2, ""}});
    Fertilise(QStringLiteral("Urea top dressing"), Day(7, 20),
              Of(CropArea(PdkRiverFlat, CropWheat), CropArea(PdkTopRidge, CropWheat)), {{ConUrea, 100}},
              QStringLiteral("Top dressed ahead of rain"));
    Spray(QStringLiteral("Fungicide in the wheat"), Day(8, 25),
          Of(CropArea(PdkRiverFlat, CropWheat), CropArea(PdkTopRidge, CropWheat)),
          {{ConProsaro, 0.3, "Stripe rust"}, {ConWetter, 0.2, ""}});
    // Three loads make 296.75 tonnes worth 98739.25. The harvest is of the river flat alone; the
    // wheat on the ridge stays unharvested in the dataset.
    Harvest(QStringLiteral("Harvesting the wheat"), Day(12, 5), CropArea(PdkRiverFlat, CropWheat),
            {{98.5, 335}, {102.25, 335}, {96, 328}});
}

// The wheat's two waterings from the river pump, actual jobs written last so that every other job, mob and record
// keeps the number it had before the dataset had any irrigation.
void WaterTheWheat()
{
    // With the context reset the jobs are written as actual ones, whatever kind was recorded
    // before.
    PABR::ResetPABRContext();
    // The cost follows the hours at 45 each: 20 hours make 900 here and 14 hours make 630 below.
    Irrigate(QStringLiteral("Watering the river flat"), Day(9, 10), CropArea(PdkRiverFlat, CropWheat), 20, 1200000,
             12, 900);
    Irrigate(QStringLiteral("Watering the ridge"), Day(9, 24), CropArea(PdkTopRidge, CropWheat), 14, 800000, 6, 630);
}

// A plan, a recommendation and a budget, each written as the wizard writes its kind.
void RecordPlansAndBudget()
{
    // A reference to the global context: each assignment below decides what kind of record the
    // following jobs become, so it has to stand before the call that saves them.
    PABR::TPABRContext &context = PABR::Context();
    // The planned job: sulphate of ammonia for the canola, not done yet.
    context = {PABR::ptPlan, -1, 0, false};
    Fertilise(QStringLiteral("Planned sulphate of ammonia"), Day(7, 30), Of(CropArea(PdkCreek, CropCanola)),
              {{ConSulphate, 75}});
    int number = 0;
    QString name;
    // Sets number and name for the plan. The loop below then adds a plan record for each job
    // number still in the wizard data, so it has to run before another job resets them.
    PABR::GetNextPlanNumberDisplay(Season, number, name);
    for (int job : WizardData().JobNos)
        PABR::AddPlanRecord(job, number, name, Season);
    Env->Check(QStringLiteral("Planned job ") + name);

    // The agronomist's recommendation: an insecticide for the canola, to be checked again in a week.
    const int recommendation = Formulae::GetNextPrimaryID();
    // The recommendation's number is drawn beforehand, as the job is saved under it through the
    // context and the record inserted afterwards has to carry the same one.
    context = {PABR::ptRecommendation, recommendation, 0, false};
    const TDateTime written = Day(8, 28);
    Spray(QStringLiteral("Recommended insecticide"), written, Of(CropArea(PdkCreek, CropCanola)),
          {{ConAlphaCyper, 0.2, "Aphids"}});
    PABR::GetNextRecommendationNumberDisplay(number, name);
    // Written on 28 August, so the two dates passed are 4 and 11 September.
    PABR::InsertPABRRecord(ClientID, recommendation, name, PABR::ptRecommendation, written + 7, written + 14, number, 0,
                           Season.toInt(), true);
    Env->Check(QStringLiteral("Recommendation ") + name);

    // The budget of the season on Riverside's river flat, by months from March to February: its dates are the
    // starts of its first and last periods.
    const int budget = Formulae::GetNextPrimaryID();
    // Unlike the recommendation, the budget's record is inserted before its jobs, under the number
    // the context then gives them.
    PABR::InsertPABRRecord(ClientID, budget, Season + QStringLiteral(" Paddock Budget"), PABR::ptBudget, Day(3, 1),
                           Day(2, 1, 2027), 0, 0, Season.toInt(), true);
    context = {PABR::ptBudget, budget, 0, false};
    // False keeps the budgeted wheat out of Crops, so the later watering still finds the wheat
    // that was sown.
    Sow(QStringLiteral("Budgeted sowing"), Day(5, 10), {PdkRiverFlat}, CropWheat, VarietyScepter, 85, false);
    {
        // The area is put together by hand because the budgeted crop is not in Crops, and CropArea
        // would give the actual crop with its own code.
        auto area = WholePaddock(PdkRiverFlat);
        area->CropCode = area->OriginalCropCode = QStringLiteral("A");
        area->CropID = CropWheat;
        area->VarietyID = VarietyScepter;
        area->CropArea = area->WorkedArea = area->AArea;
        Fertilise(QStringLiteral("Budgeted fertiliser"), Day(5, 10), Of(std::move(area)),
                  {{ConMAP, 90}, {ConUrea, 80}});
    }
    // Leaves the budget, or later jobs would be written into it.
    PABR::ResetPABRContext();
}

// ---- Livestock ----------------------------------------------------------------------------------------------

int AddMob(const QString &Name, const QString &Sex, int CatID, int Year, const QString &Tag, int Head, TDateTime Date)
{
    LSMobConfig::TMobDetails mob;
    mob.SexCode = Sex;
    mob.Year = QString::number(Year);
    mob.CatID = CatID;
    mob.SubCatID = QStringLiteral("A");
    mob.Tag = Tag;
    // The code is composed from the sex, year, tag and categories, so those fields have to be set
    // first.
    mob.MobCode = LSMobConfig::ComposeMobCode({Sex, mob.Year, Tag, CatID, mob.SubCatID, false});
    mob.Nickname = Name;
    mob.NumStart = Head;
    mob.Created = Date;
    mob.MapSymbol = QStringLiteral("5");
    // Clears what an earlier livestock job left in the shared wizard data before the mob is added.
    LSJobServices::LSWizardData().reset();
    const int id = LSMobConfig::AddMob(mob);
    Env->Check(QStringLiteral("Added the mob ") + Name);
    return id;
}

// The mob in a paddock at the date, as the stocking lists give it.
std::unique_ptr<TMobObj> MobAt(int MobID, int PdkID, TDateTime Date)
{
    // The list is asked for at Date + 1, the midnight that ends the day: a mob wanted on 14 July
    // is looked up at 15 July, 0:00.
    LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkListAtDate(
        LSStockingQueries::mtOutline, LSStockingQueries::AllFarmsMarker, QStringLiteral("All"), false, Date + 1, 0, -1,
        0, false, false, false, false, 0, 0);
    // An item may have no mob, hence the test. The mob is copied because the list, and what it
    // holds, ends with this function. A mob can stand in two paddocks at once, as the steers do
    // from September, so both numbers must match.
    for (LSStockingQueries::TMobPdkItem &item : list.Items)
        if (item.Mob && item.Mob->MobID == MobID && item.Mob->PdkID == PdkID)
            return LSMobObjects::CopyMobObject(*item.Mob);
    throw Exception(QStringLiteral("Mob %1 is not in paddock %2").arg(MobID).arg(PdkID));
}

// A movement as the farm map's move dialog saves it: Head of the mob from one paddock to another, the rest staying.
void Move(const QString &What, int MobID, int FromPdkID, int ToPdkID, int Head, TDateTime Date)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // The reset has to come first, as it would wipe the settings made below.
    w.reset();
    w.OperationID = 1153;
    w.SetJobDate(Date);
    w.FromMap = true;
    LSJobServices::LSEditJobDate = Date;
    LSJobServices::LSEditJobTime = 0;
    w.Mobs.Add(QStringLiteral("m"), MobAt(MobID, FromPdkID, Date));
    auto to = std::make_unique<LSGrazingCalcs::TPdkID>();
    to->PdkID = ToPdkID;
    // A paddock whose area comes back as 0 counts as 1, so the destination never has an area of
    // zero; larger areas stay as they are.
    to->DSEArea = std::max(1.0, LSJobRecords::GetPaddockDSEArea(ToPdkID));
    w.DestPaddocks.Add(QString::number(ToPdkID), std::move(to));
    LSMovements::TMoveBands bands = LSMovements::BuildMoveBands(w.Mobs, 1, false, 0, &w.DestPaddocks);
    LSMovements::TMoveBand &band = bands.at(0);
    // One destination, so one allocation, written as text. Moving and Leaving add up to the tally:
    // 30 of 60 steers leave 30 behind, and all 400 ewes leave 0.
    band.Allocations = {QString::number(Head)};
    band.Mod = LSMovements::TModObj();
    band.Mod.Moving = Head;
    band.Mod.Leaving = band.Mob->Tally - Head;
    if (!LSMovements::SaveStandAloneMovement(bands, w.DestPaddocks, false))
        throw Exception(What + QStringLiteral(" was not saved"));
    Env->Check(What);
}

// Takes Head animals off the mob in that paddock. The mob is read as it stood at the date, and the
// change is posted in a transaction opened here.
void Deaths(const QString &What, int MobID, int PdkID, int Head, TDateTime Date)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.reset();
    w.SetJobDate(Date);
    LSJobServices::LSEditJobDate = Date;
    const std::unique_ptr<TMobObj> mob = MobAt(MobID, PdkID, Date);
    LSNumberChanges::TNumberCounts counts;
    counts.Deaths = Head;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        LSNumberChanges::PostAlterNumbers(*mob, counts, QStringLiteral("Fly strike"), {});
    });
    Env->Check(What);
}

// A split as its page saves it: Head of the mob into another mob, stocked in another paddock.
void Split(const QString &What, int MobID, int PdkID, int IntoMobID, int ToPdkID, int Head, TDateTime Date)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.reset();
    w.SetJobDate(Date);
    w.OperationID = 1176;
    LSJobServices::LSEditJobDate = Date;
    LSJobServices::LSEditJobTime = 0;
    // Empties the split tables before the line number is drawn and the row inserted, so the job
    // posts this split alone.
    LSSplitJoin::ResetSplitWorkTables();
    // LineNo and Group stand in brackets because they would otherwise be read as words of SQL. The
    // row names the mob that receives the animals; the mob they come from is passed to
    // PostSplitJob.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LSSplits ([LineNo], MobID, Tally, DestinationPdkID, [Group], "
                                        "BreedID, MarketCategoryID, AvgWeight) VALUES (:l, :m, :t, :p, :g, -1, -1, 0)"),
                         {{QStringLiteral("l"), LSSplitJoin::NextSplitLineNo()},
                          {QStringLiteral("m"), IntoMobID},
                          {QStringLiteral("t"), Head},
                          {QStringLiteral("p"), ToPdkID},
                          {QStringLiteral("g"), LSMobConfig::ReadMob(IntoMobID).Nickname}},
                         Work);
    // PostSplitJob gets a bare pointer, so source has to live until the transaction is over.
    const std::unique_ptr<TMobObj> source = MobAt(MobID, PdkID, Date);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { LSSplitJoin::PostSplitJob({source.get()}); });
    Env->Check(What);
}

// Three of the steers as individual animals, each with its ear tag's visual, electronic and NLIS IDs, placed on
// their mob on the lucerne, and each weighed once in the spring.
void AddSteerAnimals(int MobID, int PdkID)
{
    // What the three animals share. Mob and paddock have to name a place where the mob stands:
    // half the steers are still on the lucerne after the move of 1 September.
    BulkAdd::TCommon common;
    common.Sex = QStringLiteral("N");
    common.BirthDate = Day(8, 20, 2025);
    common.MobID = MobID;
    common.PdkID = PdkID;
    const struct {
        const char *Visual, *Electronic, *NLIS;
        double Weight;
    } steers[] = {{"S001", "982 000123456701", "3ABCD001XBE00001", 412},
                  {"S002", "982 000123456702", "3ABCD001XBE00002", 398.5},
                  {"S003", "982 000123456703", "3ABCD001XBE00003", 431}};
    for (const auto &steer : steers) {
        // The number returned ties the weighing to the animal, so each animal is added before it
        // is weighed.
        const int animal = BulkAdd::AddAnimal({QString::fromLatin1(steer.Visual), QString::fromLatin1(steer.Electronic),
                                               QString::fromLatin1(steer.NLIS)},
                                              common, ClientID);
        TraitRecords::TWeighing weighing;
        weighing.AnimalID = animal;
        weighing.TheDate = Day(9, 1);
        weighing.Weight = steer.Weight;
        TraitRecords::SaveWeighing(weighing, nullptr, ClientID);
        Env->Check(QStringLiteral("Added and weighed the steer ") + QString::fromLatin1(steer.Visual));
    }
}

// Follows the mobs through the year, in order of date because each step finds its mob where the
// step before left it. The 400 ewes lose 3 in July and 120 in October, which leaves 277 on the
// Back Run; the steers end as 30 on the lucerne and 30 in the Home Paddock.
void RecordLivestock()
{
    const int ewes = AddMob(QStringLiteral("Merino Ewes"), QStringLiteral("F"), CatSheep, 2023, QStringLiteral("001"),
                            400, Day(2, 2));
    const int wethers = AddMob(QStringLiteral("Merino Wethers"), QStringLiteral("N"), CatSheep, 2024,
                               QStringLiteral("002"), 250, Day(2, 2));
    const int steers = AddMob(QStringLiteral("Angus Steers"), QStringLiteral("N"), CatCattle, 2025,
                              QStringLiteral("003"), 60, Day(3, 10));
    // A new mob stands in the yards, so its first movement starts there, a day after it was added.
    Move(QStringLiteral("Ewes out to the Back Run"), ewes, Yards, PdkBackRun, 400, Day(2, 3));
    Move(QStringLiteral("Wethers into the Home Paddock"), wethers, Yards, PdkHome, 250, Day(2, 3));
    Move(QStringLiteral("Steers onto the lucerne"), steers, Yards, PdkLucerne, 60, Day(3, 11));
    Deaths(QStringLiteral("Ewe deaths"), ewes, PdkBackRun, 3, Day(7, 14));
    Move(QStringLiteral("Half the steers to the Home Paddock"), steers, PdkLucerne, PdkHome, 30, Day(9, 1));
    // The maiden ewes drafted off into a mob of their own.
    LSMobConfig::TMobDetails maidens;
    maidens.SexCode = QStringLiteral("F");
    maidens.Year = QStringLiteral("2025");
    maidens.CatID = CatSheep;
    maidens.SubCatID = QStringLiteral("A");
    maidens.Tag = QStringLiteral("004");
    maidens.MobCode =
        LSMobConfig::ComposeMobCode({maidens.SexCode, maidens.Year, maidens.Tag, CatSheep, maidens.SubCatID, false});
    maidens.Nickname = QStringLiteral("Maiden Ewes");
    maidens.MapSymbol = QStringLiteral("5");
    // No head count is given here: the 120 animals come into the mob through the split that
    // follows, which needs the mob's number.
    const int maidenMob = LSMobConfig::CreatePickedMob(maidens, false, Day(10, 15));
    Split(QStringLiteral("Maiden ewes split off"), ewes, PdkBackRun, maidenMob, PdkHome, 120, Day(10, 15));
    // Dated a week after the harvest of the river flat on 5 December, so the mob goes onto
    // stubble.
    Move(QStringLiteral("Wethers onto the wheat stubble"), wethers, PdkHome, PdkRiverFlat, 250, Day(12, 12));
    AddSteerAnimals(steers, PdkLucerne);
    // Rebuilt after the mobs, movements and animals have been recorded, starting from 1 January,
    // before the first of them.
    LADiary::RebuildLADiary(Day(1, 1), false, true, false);
    Env->Check(QStringLiteral("Rebuilt the livestock diary"));
}

} // namespace

// Runs the whole build and lets an exception through to the caller after clearing up. Steps
// already saved are not taken back, so a failed run leaves a partly filled dataset.
void Build(const QString &ProgramFolder, const std::function<void(const QString &)> &Log)
{
    TEnvironment environment(ProgramFolder, Log);
    Env = &environment;
    // The wizard data, the context and Crops are global and outlive this call. They are cleared on
    // both ways out, so that another run starts empty and Env does not point to a destroyed
    // object. This happens while the environment is still there, with the databases open.
    const auto release = [] {
        WizardData().Reset();
        PABR::ResetPABRContext();
        LSJobServices::LSWizardData().reset();
        Crops.clear();
        Env = nullptr;
    };
    try {
        // The order also decides the record numbers, which are drawn one after another: moving a
        // step would renumber what comes after it.
        DrawPaddocks();
        RecordSeason();
        RecordPlansAndBudget();
        RecordLivestock();
        WaterTheWheat();
    } catch (...) {
        release();
        throw;
    }
    release();
}

} // namespace DemoDataset
