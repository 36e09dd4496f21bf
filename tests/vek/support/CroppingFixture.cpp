/*
 * Fills the local test database with one client's farms, paddocks, crops and job records, small
 * and fixed by default and multiplied on request. Build comes first: inside a transaction it sends
 * the register, the seasons' crops, the base jobs and the optional scaled jobs through a
 * TInserter. A job record's row is mostly Common's shared columns joined with OwnColumns' columns
 * for its table, and Common takes each URI from the shared counter NextURI. The Add functions lay
 * report, grower, project and graph data on top; they update or refer to rows that Build wrote, so
 * they need it to have run. AddReportData has an inserter and a transaction of its own, while the
 * other three work mainly through dbUtil::ExecBoundSQL.
 */
#include "tests/vek/support/CroppingFixture.h"
#include "vek/db/FarmFilterServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/records/PABR.h"
#include "vek/db/dbUtil.h"

#include <QDate>
#include <QVariant>

#include <map>
#include <vector>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace CroppingFixture {

namespace {

using TColumns = std::vector<std::pair<QString, QVariant>>;

// One prepared INSERT per table and column list, reused for every row.
class TInserter {
public:
    // Keeps the name only. A query receives it when its statement is first needed, so the database
    // has to be known by the first call of Row, not yet here.
    explicit TInserter(const QString &Database) : FDatabase(Database) {}

    // Writes one row at once. The SQL text is built anew on each call and is also the key of the
    // kept statement, so rows with the same table and the same columns in the same order share one
    // query, while another order or one more column makes a second. A column may stand in the list
    // just once, because its name is its parameter's name too.
    void Row(const QString &Table, const TColumns &Columns)
    {
        QStringList names, params;
        for (const auto &column : Columns) {
            names << column.first;
            params << QLatin1Char(':') + column.first;
        }
        // For Farms with ClientID and FarmID this gives INSERT INTO [Farms] (ClientID, FarmID)
        // VALUES (:ClientID, :FarmID). Values travel as parameters, so texts with quotes or
        // ampersands need no escaping here.
        const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                .arg(Table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        // operator[] puts an empty pointer in the map for a text it has not met, and the reference
        // lets the block below fill that same entry. Later rows with this text skip the block.
        std::unique_ptr<TovQuery> &query = FQueries[sql];
        if (!query) {
            query = std::make_unique<TovQuery>();
            query->SetDatabaseName(FDatabase);
            query->SetSQL(sql);
        }
        // Each parameter is set again for each row, since a reused query would otherwise carry
        // over the value of the row before.
        for (const auto &column : Columns) {
            TParam &param = query->ParamByName(column.first);
            const QVariant &v = column.second;
            // The variant's own type picks the setter: invalid or null clears the parameter, dates
            // go in as date-times, and a type not listed, such as a 64-bit integer, goes in as
            // text. A number must therefore reach this point as int or double to be bound as a
            // number.
            if (!v.isValid() || v.isNull())
                param.Clear();
            else if (v.typeId() == QMetaType::QDate)
                param.SetAsDateTime(SysUtils::QDateToDateTime(v.toDate()));
            else if (v.typeId() == QMetaType::Bool)
                param.SetAsBoolean(v.toBool());
            else if (v.typeId() == QMetaType::Double)
                param.SetAsFloat(v.toDouble());
            else if (v.typeId() == QMetaType::Int)
                param.SetAsInteger(v.toInt());
            else
                param.SetAsString(v.toString());
        }
        query->ExecSQL();
    }

private:
    QString FDatabase;
    // Owns the queries for the inserter's lifetime. An inserter should therefore live no longer
    // than the database object it writes through, which is why Build and AddReportData declare
    // theirs after the TovDatabase and inside the try block.
    std::map<QString, std::unique_ptr<TovQuery>> FQueries;
};

// A named empty variant for the column lists. Row turns it into a cleared parameter, which keeps
// the column in the list and so keeps the statement the same for rows with and without a value.
QVariant Null()
{
    return QVariant();
}

// Says where and when a job record belongs. It is filled by position in braces, so the order of
// the fields matters to each place that makes one; PABRID and Area may be left off.
struct TRecordKey {
    int JobNo;
    int PdkID;
    QString Year;
    QString CropCode;
    QDate Date;
    // 0 marks the ordinary jobs. BaseJobs uses -1 for the plan, -2 for the verifiable record, and
    // the ID of the recommendation or budget for theirs.
    int PABRID = 0;
    // Ten is also the area of the SeedRecs row that BaseJobs writes for the sowing job, which
    // leaves this default in place.
    double Area = 10;
};

// Number of the next record URI. Build sets it back to 1, so each build gives the same URIs;
// AddReportData leaves it running, so its records continue after Build's instead of repeating
// them.
int NextURI = 1;

// The columns every record table has (CMonRecs and DiseaseAssessmentRecs have no Area).
TColumns Common(const QString &Table, const TRecordKey &Key)
{
    // The URI is FIX and the counter padded to eight digits, so the first record after a reset
    // gets FIX00000001. Each call uses up a number, even if the row is not written afterwards.
    TColumns c = {{QStringLiteral("ClientID"), ClientID},
                  {QStringLiteral("JobNo"), Key.JobNo},
                  {QStringLiteral("PdkID"), Key.PdkID},
                  {QStringLiteral("Year"), Key.Year},
                  {QStringLiteral("CropCode"), Key.CropCode},
                  {QStringLiteral("TheDate"), Key.Date},
                  {QStringLiteral("URI"), QStringLiteral("FIX%1").arg(NextURI++, 8, 10, QLatin1Char('0'))},
                  {QStringLiteral("PABRID"), Key.PABRID},
                  {QStringLiteral("Applied"), false},
                  {QStringLiteral("MapId"), Null()}};
    if (Table.compare(QLatin1String("CMonRecs"), Qt::CaseInsensitive) != 0 &&
        Table.compare(QLatin1String("DiseaseAssessmentRecs"), Qt::CaseInsensitive) != 0)
        c.push_back({QStringLiteral("Area"), Key.Area});
    return c;
}

// Appends b to a copy of a, which leaves the caller's lists as they were. Nothing is merged or
// checked: a column present in both would appear twice in the INSERT, so the second list must keep
// clear of the names in Common.
TColumns Join(TColumns a, const TColumns &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The kind's own columns of a record of the table, for the crop and cost given.
TColumns OwnColumns(const QString &Table, int Kind, int CropID, double Cost)
{
    // Lower case makes the match independent of how the caller spells the table. Cost mostly lands
    // in TotCst; the hay, crop monitoring, pasture and disease branches don't use it.
    const QString t = Table.toLower();
    if (t == QLatin1String("chemrecs"))
        return {{QStringLiteral("ConID"), ConChem},     {QStringLiteral("Rate"), 1.5},
                {QStringLiteral("Cost"), 8.0},          {QStringLiteral("TotCst"), Cost},
                {QStringLiteral("YrPercent"), 100.0},   {QStringLiteral("ChemRecsKey"), 0},
                {QStringLiteral("SprayID"), 0},         {QStringLiteral("Target"), QStringLiteral("Ryegrass")}};
    if (t == QLatin1String("irrirecs"))
        return {{QStringLiteral("PumpID"), 1},
                {QStringLiteral("Hours"), 6.0},
                {QStringLiteral("AppRate"), 12.0},
                {QStringLiteral("TotCst"), Cost}};
    if (t == QLatin1String("fertrecs"))
        return {{QStringLiteral("ConID"), ConFert},
                {QStringLiteral("Rate"), 80.0},
                {QStringLiteral("Cost"), 0.9},
                {QStringLiteral("TotCst"), Cost},
                {QStringLiteral("YrPercent"), 100.0}};
    // Cost goes into both Labour and TotCst, so the whole of a manual job's cost is labour.
    if (t == QLatin1String("manurecs"))
        return {{QStringLiteral("MethodID"), 1},
                {QStringLiteral("Hours"), 2.0},
                {QStringLiteral("Labour"), Cost},
                {QStringLiteral("TotCst"), Cost},
                {QStringLiteral("YRPercent"), 100.0}};
    // The harvest has no cost column here, so Cost is turned into a quantity: 900 gives 90 units,
    // at a fixed price of 300 each.
    if (t == QLatin1String("harvrecs"))
        return {{QStringLiteral("CropID"), CropID},
                {QStringLiteral("UnitPrice"), 300.0},
                {QStringLiteral("TotUnits"), Cost / 10},
                {QStringLiteral("HarvDestID"), 1}};
    // Kind picks a letter from HFS by its remainder: 0 gives H, 1 gives F, 2 gives S and 3 gives H
    // again. Since it is an index, Kind must not be negative. Units and price are fixed whatever
    // the cost.
    if (t == QLatin1String("harvrecsother"))
        return {{QStringLiteral("HarvType"), QString(QLatin1Char("HFS"[Kind % 3]))},
                {QStringLiteral("CropId"), CropID},
                {QStringLiteral("UnitPrice"), 50.0},
                {QStringLiteral("TotUnits"), 20.0}};
    if (t == QLatin1String("croprecs"))
        return {{QStringLiteral("CropId"), CropID},   {QStringLiteral("SowRate"), 60.0},
                {QStringLiteral("MainCrop"), true},   {QStringLiteral("Cost"), 0.5},
                {QStringLiteral("TotCst"), Cost},     {QStringLiteral("YrPercent"), 100.0}};
    if (t == QLatin1String("machrecs"))
        return {{QStringLiteral("MethodID"), 2},       {QStringLiteral("Hours"), 3.0},
                {QStringLiteral("OHeads"), 10.0},      {QStringLiteral("Fuel"), 20.0},
                {QStringLiteral("Labour"), 30.0},      {QStringLiteral("Contract"), 0.0},
                {QStringLiteral("WorkRecsKey"), 0},    {QStringLiteral("WorkTypeID"), 0},
                {QStringLiteral("TotCst"), Cost},      {QStringLiteral("YRPercent"), 100.0}};
    if (t == QLatin1String("sundrecs"))
        return {{QStringLiteral("ConID"), ConSundry},
                {QStringLiteral("Quantity"), 4.0},
                {QStringLiteral("Cost"), 2.5},
                {QStringLiteral("TotCst"), Cost}};
    // Kind sets the type and the problem together: 0 gives type 0 and problem 1, 4 gives type 4
    // and problem 5, and 7 wraps round to type 2 and problem 3.
    if (t == QLatin1String("cmonrecs"))
        return {{QStringLiteral("CmonType"), Kind % 5},
                {QStringLiteral("ProblemID"), 1 + Kind % 5},
                {QStringLiteral("Reading"), 3.0},
                {QStringLiteral("CropId"), CropID}};
    if (t == QLatin1String("pasturerecs"))
        return {{QStringLiteral("Tdm"), 1800.0}, {QStringLiteral("PGR"), 25.0}, {QStringLiteral("Site"), 1.0}};
    if (t == QLatin1String("diseaseassessmentrecs"))
        return {{QStringLiteral("ProblemID"), 9}, {QStringLiteral("CropId"), CropID}, {QStringLiteral("Inspection"), 1}};
    // Reached for a table without a branch above. A name added to RecordTables needs its branch
    // here as well, or a scaled Build throws when its turn comes and rolls everything in the
    // transaction back.
    throw Exception(QStringLiteral("No fixture columns for ") + Table);
}

// Writes a complete record with the standard columns. Records that need a link to other rows or a
// value of their own, such as a WorkRecsKey or a BatchNo, put their column list together
// themselves and call Row directly.
void Record(TInserter &In, const QString &Table, const TRecordKey &Key, int Kind, int CropID, double Cost)
{
    In.Row(Table, Join(Common(Table, Key), OwnColumns(Table, Kind, CropID, Cost)));
}

// Writes the rows the records refer to: client, farms, paddocks, crops, varieties, products, the
// perennial block and a paddock group. The IDs are fixed constants, which is how Seasons, BaseJobs
// and the Add functions can name these rows without looking them up.
void Register(TInserter &In, const TSize &Size)
{
    In.Row(QStringLiteral("ClientBudget"), {{QStringLiteral("ID"), ClientID},
                                            {QStringLiteral("ChildName"), QStringLiteral("Red & Gum Creek")}});
    const std::pair<int, const char *> farms[] = {
        {FarmNorth, "North"}, {FarmSouth, "South"}, {AgistmentFarm, "Agistment"}, {OverheadsFarm, "Overheads"}};
    // Map IDs are a base plus the row's own ID, with a different base for each use: 9000 for
    // farms, 5000 for paddocks, 6000 for their arable part and, in Seasons, 8000 for crops. A
    // wrong map link can thus be traced to its row.
    for (const auto &farm : farms)
        In.Row(QStringLiteral("Farms"), {{QStringLiteral("ClientID"), ClientID},
                                         {QStringLiteral("FarmID"), farm.first},
                                         {QStringLiteral("Farm"), QString::fromLatin1(farm.second)},
                                         {QStringLiteral("FarmMapID"), 9000 + farm.first}});
    struct TPdk {
        int PdkID, FarmID;
        QString Name;
        double Size, Arable;
        bool Current;
    };
    // Sizes come first, arable areas second. Hill is the one paddock that is not current, and
    // Office, on the overheads farm, has no arable area. Seasons repeats the farm of each paddock
    // in its own code, so moving a paddock here means changing it there too.
    std::vector<TPdk> pdks = {{PdkTop, FarmNorth, QStringLiteral("Top"), 100, 90, true},
                              {PdkCreek, FarmNorth, QStringLiteral("Creek"), 60, 50, true},
                              {PdkHill, FarmSouth, QStringLiteral("Hill"), 40, 30, false},
                              {PdkVines, FarmSouth, QStringLiteral("Vines"), 20, 18, true},
                              {PdkOffice, OverheadsFarm, QStringLiteral("Office"), 1, 0, true}};
    // Extra paddocks take the IDs 1000, 1001 and so on. Seasons and Build count them the same way
    // from the same Size, so the three loops have to stay in step.
    for (int i = 0; i < Size.ExtraPaddocks; ++i)
        pdks.push_back({1000 + i, FarmNorth, QStringLiteral("Pdk %1").arg(i + 1), 50, 45, true});
    for (const TPdk &pdk : pdks)
        In.Row(QStringLiteral("PdkStats"), {{QStringLiteral("ClientID"), ClientID},
                                            {QStringLiteral("FarmID"), pdk.FarmID},
                                            {QStringLiteral("PdkID"), pdk.PdkID},
                                            {QStringLiteral("Pdk"), pdk.Name},
                                            {QStringLiteral("Size"), pdk.Size},
                                            {QStringLiteral("AArea"), pdk.Arable},
                                            {QStringLiteral("SeedArea"), pdk.Arable},
                                            {QStringLiteral("DseArea"), pdk.Size},
                                            {QStringLiteral("IsCurrent"), pdk.Current},
                                            {QStringLiteral("PdkMapID"), 5000 + pdk.PdkID},
                                            {QStringLiteral("ArableMapID"), 6000 + pdk.PdkID}});
    // The last value marks the perennial crop. Shiraz alone has it, and it is the crop of the
    // perennial block on Vines.
    const std::tuple<int, const char *, bool> crops[] = {
        {CropWheat, "Wheat", false}, {CropBarley, "Barley", false}, {CropShiraz, "Shiraz", true}};
    for (const auto &[id, name, perennial] : crops)
        In.Row(QStringLiteral("CropNames"), {{QStringLiteral("ClientID"), ClientID},
                                             {QStringLiteral("CropID"), id},
                                             {QStringLiteral("CropName"), QString::fromLatin1(name)},
                                             {QStringLiteral("Perrenial"), perennial}});
    In.Row(QStringLiteral("CropVarieties"), {{QStringLiteral("VarietyID"), VarietyMace},
                                             {QStringLiteral("CropID"), CropWheat},
                                             {QStringLiteral("Variety"), QStringLiteral("Mace")}});
    In.Row(QStringLiteral("CropVarieties"), {{QStringLiteral("VarietyID"), VarietyShiraz},
                                             {QStringLiteral("CropID"), CropShiraz},
                                             {QStringLiteral("Variety"), QStringLiteral("Clone 1654")}});
    const std::pair<int, const char *> consumables[] = {
        {ConChem, "Glyphosate"}, {ConFert, "Urea"}, {ConSundry, "Twine"}};
    for (const auto &con : consumables)
        In.Row(QStringLiteral("Consumables"), {{QStringLiteral("ClientID"), ClientID},
                                               {QStringLiteral("ConID"), con.first},
                                               {QStringLiteral("Consumable"), QString::fromLatin1(con.second)}});
    // The block on Vines: 15 of the paddock's 18 arable. The crop row that Seasons writes for
    // Vines has the same area, crop and variety and points back here through PerennialID.
    In.Row(QStringLiteral("PerennialCrops"), {{QStringLiteral("AutoRecID"), PerennialBlock},
                                              {QStringLiteral("ClientID"), ClientID},
                                              {QStringLiteral("PdkID"), PdkVines},
                                              {QStringLiteral("CropID"), CropShiraz},
                                              {QStringLiteral("VarietyID"), VarietyShiraz},
                                              {QStringLiteral("Area"), 15.0},
                                              {QStringLiteral("CropYear"), QStringLiteral("2010")},
                                              {QStringLiteral("RetiredYear"), QString()},
                                              {QStringLiteral("NumOfRows"), 12},
                                              {QStringLiteral("Current"), true},
                                              {QStringLiteral("MapLinkID"), 7001}});
    In.Row(QStringLiteral("PdkGroups"), {{QStringLiteral("ClientID"), ClientID},
                                         {QStringLiteral("Year"), SeasonNew},
                                         {QStringLiteral("GroupName"), QStringLiteral("Home block")},
                                         {QStringLiteral("PdkID"), PdkTop},
                                         {QStringLiteral("CropCode"), QStringLiteral("A")}});
}

// Crops of each current paddock and season: Top grows wheat (A) and barley (B), Vines the perennial block, the
// others wheat. Hill, no longer current, has crops of the old season only.
void Seasons(TInserter &In, const QStringList &Years, int ExtraPaddocks)
{
    // Repeats the paddock IDs of Register, base ones first and then the extra ones from 1000.
    std::vector<int> pdks = {PdkTop, PdkCreek, PdkHill, PdkVines, PdkOffice};
    for (int i = 0; i < ExtraPaddocks; ++i)
        pdks.push_back(1000 + i);
    for (const QString &year : Years) {
        for (int pdk : pdks) {
            // The list of years runs from the oldest, so Hill gets rows in the first year alone.
            // Without extra seasons that is SeasonOld; with two extra seasons it is two years
            // before SeasonOld. The skip comes before the fpystats row, so the later years have
            // neither statistics nor crops for Hill.
            if (pdk == PdkHill && year != Years.first())
                continue;
            // Must agree with the farms given in Register: Office on overheads, Hill and Vines on
            // South, the rest, extra paddocks included, on North.
            const int farm = pdk == PdkOffice ? OverheadsFarm : (pdk == PdkHill || pdk == PdkVines ? FarmSouth : FarmNorth);
            In.Row(QStringLiteral("fpystats"), {{QStringLiteral("ClientID"), ClientID},
                                                {QStringLiteral("FarmID"), farm},
                                                {QStringLiteral("PdkID"), pdk},
                                                {QStringLiteral("Year"), year},
                                                {QStringLiteral("Net"), 0.0}});
            // Office keeps the fpystats row just written but grows nothing, so it has costs by
            // season and no CropStats row.
            if (pdk == PdkOffice)
                continue;
            // Writes one crop of the current paddock and year, which it takes from the loops by
            // reference. Variety and perennial are variants so that Null() can stand for none. The
            // map ID depends on the paddock alone, so the two crops of Top share one.
            auto crop = [&](const QString &code, int cropID, const QVariant &variety, double area,
                            const QVariant &perennial) {
                In.Row(QStringLiteral("CropStats"), {{QStringLiteral("ClientID"), ClientID},
                                                     {QStringLiteral("PdkID"), pdk},
                                                     {QStringLiteral("Year"), year},
                                                     {QStringLiteral("CropCode"), code},
                                                     {QStringLiteral("CropID"), cropID},
                                                     {QStringLiteral("VarietyID"), variety},
                                                     {QStringLiteral("Area"), area},
                                                     {QStringLiteral("PerennialID"), perennial},
                                                     {QStringLiteral("MapID"), 8000 + pdk},
                                                     {QStringLiteral("IsActive"), true},
                                                     {QStringLiteral("PABRID"), 0}});
            };
            if (pdk == PdkVines) {
                crop(QStringLiteral("A"), CropShiraz, VarietyShiraz, 15.0, PerennialBlock);
            } else if (pdk == PdkTop) {
                // Wheat on 60 and barley on 30 together fill Top's arable 90. The codes A and B
                // are what the job records carry in CropCode, so a record with B on Top belongs to
                // the barley.
                crop(QStringLiteral("A"), CropWheat, VarietyMace, 60.0, Null());
                crop(QStringLiteral("B"), CropBarley, Null(), 30.0, Null());
            } else {
                crop(QStringLiteral("A"), CropWheat, VarietyMace, 40.0, Null());
            }
        }
    }
}

// Writes at least one job for each of the record tables, then the special cases: a plan, a
// recommendation, a budget, a verifiable record and a job without a crop. Apart from that last
// one, they stand on Top's crop A in the new season, on one and the same day.
void BaseJobs(TInserter &In)
{
    const QString y = SeasonNew;
    const QDate d(2024, 5, 6);
    // The shared key of these jobs, so that they differ in job number and, for the special cases,
    // in PABRID. The area stays at the default of 10.
    auto key = [&](int job, int pabr = 0) { return TRecordKey{job, PdkTop, y, QStringLiteral("A"), d, pabr}; };
    Record(In, QStringLiteral("ChemRecs"), key(JobChemAndMach), 0, CropWheat, 120.0);
    // This row has the same job number as the ChemRecs row before it, so one job is spread over
    // two tables. Its columns are listed here because the standard ones would set WorkRecsKey to
    // 0, while 77 is needed to tie it to the LabrRecs row below. Labour 30 and 3 hours match that
    // row's cost and hours.
    In.Row(QStringLiteral("MachRecs"),
           Join(Common(QStringLiteral("MachRecs"), key(JobChemAndMach)),
                {{QStringLiteral("MethodID"), 2},
                 {QStringLiteral("Hours"), 3.0},
                 {QStringLiteral("Labour"), 30.0},
                 {QStringLiteral("WorkRecsKey"), 77},
                 {QStringLiteral("TotCst"), 60.0}}));
    In.Row(QStringLiteral("LabrRecs"), {{QStringLiteral("ClientID"), ClientID},
                                        {QStringLiteral("WorkRecsKey"), 77},
                                        {QStringLiteral("LabrID"), 3},
                                        {QStringLiteral("HoursWorked"), 3.0},
                                        {QStringLiteral("TotalCost"), 30.0}});
    In.Row(QStringLiteral("JobNotes"), {{QStringLiteral("ClientID"), ClientID},
                                        {QStringLiteral("JobNo"), JobChemAndMach},
                                        {QStringLiteral("Notes"), QStringLiteral("Sprayed before rain")}});
    TRecordKey fert = key(JobFert);
    // A job split over two years: 60 percent and a cost of 60 stay in the new season, and the
    // YearAlloc row with the same YearPCID 7000 carries the other 40 percent and 40 to 2025.
    // Change one side and the shares no longer add up to 100 percent.
    In.Row(QStringLiteral("FertRecs"), Join(Common(QStringLiteral("FertRecs"), fert),
                                            {{QStringLiteral("ConID"), ConFert},
                                             {QStringLiteral("Rate"), 80.0},
                                             {QStringLiteral("TotCst"), 60.0},
                                             {QStringLiteral("YrPercent"), 60.0},
                                             {QStringLiteral("YearPCID"), 7000}}));
    In.Row(QStringLiteral("YearAlloc"), {{QStringLiteral("ClientID"), ClientID},
                                         {QStringLiteral("YearPCID"), 7000},
                                         {QStringLiteral("Year"), QStringLiteral("2025")},
                                         {QStringLiteral("Percent"), 40.0},
                                         {QStringLiteral("TotCst"), 40.0},
                                         {QStringLiteral("SrcTable"), QStringLiteral("F")}});
    Record(In, QStringLiteral("CropRecs"), key(JobSowing), 0, CropWheat, 45.0);
    // The seed line of the sowing job, tied to it by JobNo. Its area of 10 and its crop repeat
    // those of the CropRecs row.
    In.Row(QStringLiteral("SeedRecs"), {{QStringLiteral("ClientID"), ClientID},
                                        {QStringLiteral("JobNo"), JobSowing},
                                        {QStringLiteral("LineNo"), 1},
                                        {QStringLiteral("Area"), 10.0},
                                        {QStringLiteral("CropId"), CropWheat},
                                        {QStringLiteral("VarietyId"), VarietyMace}});
    Record(In, QStringLiteral("IrriRecs"), key(JobIrri), 0, CropWheat, 15.0);
    Record(In, QStringLiteral("ManuRecs"), key(JobManual), 0, CropWheat, 25.0);
    Record(In, QStringLiteral("HarvRecs"), key(JobHarvest), 0, CropWheat, 900.0);
    // These three jobs differ in Kind alone, which OwnColumns turns into the letter given at the
    // end of each line.
    Record(In, QStringLiteral("HarvRecsOther"), key(JobHay), 0, CropWheat, 0.0);    // H
    Record(In, QStringLiteral("HarvRecsOther"), key(JobFodder), 1, CropWheat, 0.0); // F
    Record(In, QStringLiteral("HarvRecsOther"), key(JobStraw), 2, CropWheat, 0.0);  // S
    Record(In, QStringLiteral("SundRecs"), key(JobSundries), 0, CropWheat, 10.0);
    // Takes five job numbers in a row from JobCropObs, one for each type 0 to 4 with problems 1 to
    // 5. The four numbers after JobCropObs must stay free for them.
    for (int type = 0; type < 5; ++type)
        Record(In, QStringLiteral("CMonRecs"), key(JobCropObs + type), type, CropWheat, 0.0);
    Record(In, QStringLiteral("PastureRecs"), key(JobPasture), 0, CropWheat, 0.0);
    Record(In, QStringLiteral("DiseaseAssessmentRecs"), key(JobDisease), 0, CropWheat, 0.0);

    // A plan, a recommendation, a budget and a verifiable record.
    Record(In, QStringLiteral("ChemRecs"), key(JobPlan, -1), 0, CropWheat, 100.0);
    // Completes the plan: the ChemRecs row with PABRID -1 and this row share the job number.
    In.Row(QStringLiteral("PlannedJobs"), {{QStringLiteral("ClientID"), ClientID},
                                           {QStringLiteral("JobNo"), JobPlan},
                                           {QStringLiteral("PlanNo"), 1},
                                           {QStringLiteral("PABRName"), QStringLiteral("REDG - 00001")},
                                           {QStringLiteral("Season"), y}});
    // The record carries RecommendationID as its PABRID, and the row inserted next gives that ID
    // its name and its dates, the whole of June 2024.
    Record(In, QStringLiteral("FertRecs"), key(JobRecommendation, RecommendationID), 0, CropWheat, 70.0);
    PABR::InsertPABRRecord(ClientID, RecommendationID, QStringLiteral("00001 - 00001"), 1,
                           SysUtils::EncodeDate(2024, 6, 1), SysUtils::EncodeDate(2024, 6, 30), 1, 0, 2024, true);
    // One ID serves the whole budget: it is the PABRID of this record and of the budget's crop
    // row, and the BudgetID in PB_Budgets, fpystats_Budget and CropStats_Budget. The budget's farm
    // and crop statistics stand in tables of their own, apart from the actual ones.
    Record(In, QStringLiteral("ChemRecs"), key(JobBudget, BudgetID), 0, CropWheat, 200.0);
    PABR::InsertPABRRecord(ClientID, BudgetID, QStringLiteral("Budget 2024"), 3, SysUtils::EncodeDate(2024, 1, 1),
                           SysUtils::EncodeDate(2024, 12, 31), 0, 1, 2024, true);
    In.Row(QStringLiteral("PB_Budgets"),
           {{QStringLiteral("BudgetID"), BudgetID}, {QStringLiteral("BudgetName"), QStringLiteral("Budget 2024")}});
    In.Row(QStringLiteral("fpystats_Budget"), {{QStringLiteral("ClientID"), ClientID},
                                               {QStringLiteral("FarmID"), FarmNorth},
                                               {QStringLiteral("PdkID"), PdkTop},
                                               {QStringLiteral("Year"), y},
                                               {QStringLiteral("BudgetID"), BudgetID}});
    In.Row(QStringLiteral("CropStats_Budget"), {{QStringLiteral("ClientID"), ClientID},
                                                {QStringLiteral("PdkID"), PdkTop},
                                                {QStringLiteral("Year"), y},
                                                {QStringLiteral("CropCode"), QStringLiteral("A")},
                                                {QStringLiteral("CropID"), CropWheat},
                                                {QStringLiteral("Area"), 60.0},
                                                {QStringLiteral("BudgetID"), BudgetID},
                                                {QStringLiteral("PABRID"), BudgetID}});
    Record(In, QStringLiteral("ManuRecs"), key(JobVerifiable, -2), 0, CropWheat, 5.0);
    // A job on a paddock but on no crop: the code is # and the crop ID 0. Its area of 60 is the
    // whole size of Creek, and it falls in the old season.
    Record(In, QStringLiteral("MachRecs"),
           TRecordKey{JobNoCrop, PdkCreek, SeasonOld, QStringLiteral("#"), QDate(2023, 3, 1), 0, 60}, 0, 0, 33.0);
}

} // namespace

// The order matters, since a scaled Build goes through the list by index to pick the table of each
// job. Putting a name in the middle changes which job lands in which table.
QStringList RecordTables()
{
    return {QStringLiteral("ChemRecs"), QStringLiteral("IrriRecs"),    QStringLiteral("FertRecs"),
            QStringLiteral("ManuRecs"), QStringLiteral("HarvRecs"),    QStringLiteral("HarvRecsOther"),
            QStringLiteral("CropRecs"), QStringLiteral("MachRecs"),    QStringLiteral("SundRecs"),
            QStringLiteral("CMonRecs"), QStringLiteral("PastureRecs"), QStringLiteral("DiseaseAssessmentRecs")};
}

// Builds the whole client in one transaction and returns the number of scaled-up records, 0 when
// JobsPerPaddockSeason is 0; the base jobs are not counted. With no extra seasons, 2 extra
// paddocks and 10 jobs each, it is 2 years x 5 paddocks x 10 = 100.
int Build(const TSize &Size)
{
    NextURI = 1;
    // The database gets a name of its own, and the inserter below is given the same one, which is
    // what brings its rows under this transaction.
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("CroppingFixtureBuild"));
    db.SetAliasName(QStringLiteral("VekLocal"));
    db.StartTransaction();
    int scaled = 0;
    try {
        // Declared inside the try block so that, if a row fails, unwinding destroys the inserter
        // with its queries before the handler rolls back.
        TInserter in(QStringLiteral("CroppingFixtureBuild"));
        Register(in, Size);
        // The client register names the client too.
        TInserter(QStringLiteral("VEKCBLocal"))
            .Row(QStringLiteral("ClientBudget"), {{QStringLiteral("ID"), ClientID},
                                                  {QStringLiteral("ChildName"), QStringLiteral("Red & Gum Creek")},
                                                  {QStringLiteral("IsActive"), true}});
        QStringList years;
        // Counts down so that the oldest year comes first, as Seasons relies on. With ExtraSeasons
        // 2 the list is SeasonOld - 2, SeasonOld - 1, SeasonOld and SeasonNew.
        for (int i = Size.ExtraSeasons; i > 0; --i)
            years << QString::number(SeasonOld.toInt() - i);
        years << SeasonOld << SeasonNew;
        Seasons(in, years, Size.ExtraPaddocks);
        PABR::EnsureFixedPABRRows();
        BaseJobs(in);
        if (Size.JobsPerPaddockSeason > 0) {
            const QStringList tables = RecordTables();
            int job = 100000;
            // The base paddocks that have a crop A in each of the years; Hill and Office are left
            // out because they don't. The scaled records below use that code.
            std::vector<int> pdks = {PdkTop, PdkCreek, PdkVines};
            for (int i = 0; i < Size.ExtraPaddocks; ++i)
                pdks.push_back(1000 + i);
            for (const QString &year : years)
                for (int pdk : pdks)
                    for (int j = 0; j < Size.JobsPerPaddockSeason; ++j, ++job, ++scaled) {
                        // The counter runs on over paddocks and years instead of starting again,
                        // so the twelve tables are filled evenly even with few jobs each. With 5
                        // jobs per paddock and season, Top gets tables 0 to 4, Creek 5 to 9, and
                        // Vines 10, 11, 0, 1 and 2.
                        const QString table = tables.at(scaled % tables.size());
                        // One job a week from 1 January, kept within the year by the remainder: j
                        // = 52 gives day 364, and j = 53 gives 371 % 365 = 6, which is 7 January
                        // again.
                        const QDate date = QDate(year.toInt(), 1, 1).addDays((j * 7) % 365);
                        // Area and cost vary with j in a fixed pattern, 5 to 11 and 10 to 22, so
                        // totals are the same in every run. For j = 8 the area is 5 + 1 = 6 and
                        // the cost 10 + 8 = 18.
                        Record(in, table, TRecordKey{job, pdk, year, QStringLiteral("A"), date, 0, 5.0 + j % 7},
                               j, pdk == PdkVines ? CropShiraz : CropWheat, 10.0 + j % 13);
                    }
        }
        db.Commit();
    } catch (...) {
        db.Rollback();
        // Passes the failure on after the rollback, so the farm filter below is refreshed only
        // after a successful commit.
        throw;
    }
    // The lists keep to the user's farm filter, read as a client opens.
    FarmFilterServices::RefreshFarmFilter();
    return scaled;
}

// The fixed day on which the withholding periods of AddReportData are to be judged. Its dates are
// chosen around this one, so moving it changes which periods are still running.
QDate WithholdToday()
{
    return QDate(2024, 6, 10);
}

// Adds what the reports show: products with withholding periods, operators, targets, sprays with
// weather, overhead jobs and treatments of a mob. It needs the products, paddocks and crops of
// Build. A failure rolls back its own rows and leaves those of Build, which are already committed.
void AddReportData()
{
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("CroppingFixtureReports"));
    db.SetAliasName(QStringLiteral("VekLocal"));
    db.StartTransaction();
    try {
        TInserter in(QStringLiteral("CroppingFixtureReports"));
        TovQuery update;
        update.SetDatabaseName(QStringLiteral("CroppingFixtureReports"));
        // Completes the chemical that Build wrote with a name only. Its period of 14 days is the
        // one for crops without a row of their own in ConsumablesWHPperCrop.
        update.SetSQL(QStringLiteral("UPDATE Consumables SET ChemType = 'H', Type = 1, ChemWithHold = 14, REI = 12, "
                                     "CACode = '51234', ApplUnits = 1 WHERE ConID = :ConID"));
        update.ParamByName(QStringLiteral("ConID")).SetAsInteger(ConChem);
        update.ExecSQL();
        // One product for each entry of ChemTypes, with IDs counted up from ConChemTypes, so that
        // many IDs from there on must stay free of other products.
        for (int i = 0; i < ChemTypes.size(); ++i)
            in.Row(QStringLiteral("Consumables"),
                   {{QStringLiteral("ClientID"), ClientID},
                    {QStringLiteral("ConID"), ConChemTypes + i},
                    {QStringLiteral("Consumable"), QStringLiteral("Chemical %1").arg(ChemTypes.at(i))},
                    {QStringLiteral("Type"), 1},
                    {QStringLiteral("ChemType"), QString(ChemTypes.at(i))}});
        // Crop products have their period in ChemWithHold, livestock products in WithHold, and the
        // other column is null. The vaccine's 0 is a period of no days and not the same as a null.
        const struct {
            int ID;
            QString Name;
            int Type;
            QVariant ChemType, ChemWithHold, WithHold, REI;
        } products[] = {
            {ConInsect, InsectName, 1, QStringLiteral("I"), 21.0, Null(), Null()},
            {ConDrench, QStringLiteral("Drench"), 16, Null(), Null(), 28.0, Null()},
            {ConFeed, QStringLiteral("Hay ration"), 32, Null(), Null(), 3.0, Null()},
            {ConVaccine, QStringLiteral("Vaccine"), 16, Null(), Null(), 0.0, Null()},
        };
        for (const auto &p : products)
            in.Row(QStringLiteral("Consumables"), {{QStringLiteral("ClientID"), ClientID},
                                                   {QStringLiteral("ConID"), p.ID},
                                                   {QStringLiteral("Consumable"), p.Name},
                                                   {QStringLiteral("Type"), p.Type},
                                                   {QStringLiteral("ChemType"), p.ChemType},
                                                   {QStringLiteral("ChemWithHold"), p.ChemWithHold},
                                                   {QStringLiteral("WithHold"), p.WithHold},
                                                   {QStringLiteral("REI"), p.REI}});
        // Crop periods: barley shorter than the product's, wheat 0 for the insecticide, and one for the drench that
        // livestock never reads.
        const std::tuple<int, int, int> periods[] = {
            {ConChem, CropBarley, 7}, {ConInsect, CropWheat, 0}, {ConDrench, CropWheat, 1}};
        // Together with the spray dates below: barley sprayed on 5 June is held for 7 days until
        // 12 June, instead of 14 until 19 June; Creek's wheat, sprayed on 8 June with 0 days, is
        // not held. Shiraz has no row, so the insecticide's own 21 days hold for Vines.
        for (const auto &[con, crop, whp] : periods)
            in.Row(QStringLiteral("ConsumablesWHPperCrop"), {{QStringLiteral("ClientID"), ClientID},
                                                              {QStringLiteral("ConID"), con},
                                                              {QStringLiteral("CropID"), crop},
                                                              {QStringLiteral("WHP"), whp}});
        in.Row(QStringLiteral("Units"), {{QStringLiteral("UnitID"), 1}, {QStringLiteral("Unit"), QStringLiteral("L/ha")}});
        for (const auto &[id, name] : {std::pair<int, QString>{LabrSam, SamName}, {LabrJo, JoName}})
            in.Row(QStringLiteral("LabrList"), {{QStringLiteral("ClientID"), ClientID},
                                                {QStringLiteral("LabrID"), id},
                                                {QStringLiteral("LabrName"), name},
                                                {QStringLiteral("IsCurrent"), true}});
        for (const auto &[id, name] : {std::pair<int, QString>{TargetRyegrass, QStringLiteral("Ryegrass")},
                                       {TargetOats, QStringLiteral("Wild oats")}})
            in.Row(QStringLiteral("TargetsList"), {{QStringLiteral("ClientID"), ClientID},
                                                   {QStringLiteral("ItemID"), id},
                                                   {QStringLiteral("ItemName"), name},
                                                   {QStringLiteral("ItemType"), 1}});
        // Method 2 is the one that the MachRecs rows of this fixture carry, so this row gives them
        // their name.
        in.Row(QStringLiteral("WorkList"), {{QStringLiteral("MethodID"), 2},
                                            {QStringLiteral("Method"), QStringLiteral("Boom spray")},
                                            {QStringLiteral("Manual"), false}});
        for (const auto &[id, name] : {std::pair<int, QString>{MethodHandWeed, QStringLiteral("Hand weeding")},
                                       {MethodQuoted, QuotedMethodName}})
            in.Row(QStringLiteral("WorkList"), {{QStringLiteral("MethodID"), id},
                                                {QStringLiteral("Method"), name},
                                                {QStringLiteral("Manual"), true}});
        // Starts from the standard columns and changes the method in place. Adding a second
        // MethodID to the list would name the column twice in the INSERT.
        TColumns manual = OwnColumns(QStringLiteral("ManuRecs"), 0, CropWheat, 12.0);
        for (auto &c : manual)
            if (c.first == QLatin1String("MethodID"))
                c.second = MethodQuoted;
        in.Row(QStringLiteral("ManuRecs"),
               Join(Common(QStringLiteral("ManuRecs"),
                           TRecordKey{JobQuotedManual, PdkTop, SeasonNew, QStringLiteral("A"), QDate(2024, 6, 2), 0, 4}),
                    manual));

        // Sprays: job, paddock, crop code, date, product, key, spray.
        const struct {
            // Seen from 10 June, the day of WithholdToday: Top's wheat, sprayed on 1 June with 14
            // days, is held until 15 June, and Vines, sprayed on 20 May with 21 days, until 10
            // June, that very day.
            int Job, PdkID;
            const char *CropCode;
            QDate Date;
            int ConID;
            const char *Batch;
        } sprays[] = {{JobSprayTop, PdkTop, "A", QDate(2024, 6, 1), ConChem, "GLY-01"},
                      {JobSprayBarley, PdkTop, "B", QDate(2024, 6, 5), ConChem, ""},
                      {JobSprayCreek, PdkCreek, "A", QDate(2024, 6, 8), ConInsect, "INS-3"},
                      {JobSprayVines, PdkVines, "A", QDate(2024, 5, 20), ConInsect, ""}};
        for (const auto &s : sprays) {
            TRecordKey key{s.Job, s.PdkID, SeasonNew, QString::fromLatin1(s.CropCode), s.Date, 0, 20};
            TColumns own = OwnColumns(QStringLiteral("ChemRecs"), 0, CropWheat, 40.0);
            // Replaces the standard product and gives the spray its keys: 300 plus the job number
            // for its targets and 400 plus the job number for its weather. The rows for
            // ChemRecsTgt and ChemRecsWeather below work out the same sums to find their spray.
            for (auto &c : own) {
                if (c.first == QLatin1String("ConID"))
                    c.second = s.ConID;
                else if (c.first == QLatin1String("ChemRecsKey"))
                    c.second = 300 + s.Job;
                else if (c.first == QLatin1String("SprayID"))
                    c.second = 400 + s.Job;
            }
            // An empty batch becomes a null and not an empty text. The column is in the list
            // either way, so the sprays share one statement.
            own.push_back({QStringLiteral("BatchNo"), *s.Batch ? QVariant(QString::fromLatin1(s.Batch)) : Null()});
            in.Row(QStringLiteral("ChemRecs"), Join(Common(QStringLiteral("ChemRecs"), key), own));
        }
        for (int target : {TargetRyegrass, TargetOats})
            in.Row(QStringLiteral("ChemRecsTgt"), {{QStringLiteral("ClientID"), ClientID},
                                                   {QStringLiteral("ChemRecsKey"), 300 + JobSprayTop},
                                                   {QStringLiteral("TargetID"), target}});
        // Two machinery operations on the first spray, each with its operator.
        for (const auto &[workKey, labr] : {std::pair<int, int>{3001, LabrSam}, {3002, LabrJo}}) {
            // Both rows belong to the same spray job, and WorkRecsKey 3001 or 3002 tells them
            // apart. The LabrRecs row with the same key names the operator, so each operation
            // leads to its own person.
            in.Row(QStringLiteral("MachRecs"),
                   Join(Common(QStringLiteral("MachRecs"),
                               TRecordKey{JobSprayTop, PdkTop, SeasonNew, QStringLiteral("A"), QDate(2024, 6, 1), 0, 20}),
                        {{QStringLiteral("MethodID"), 2},
                         {QStringLiteral("Hours"), 1.0},
                         {QStringLiteral("WorkRecsKey"), workKey},
                         {QStringLiteral("TotCst"), 10.0}}));
            in.Row(QStringLiteral("LabrRecs"), {{QStringLiteral("ClientID"), ClientID},
                                                {QStringLiteral("WorkRecsKey"), workKey},
                                                {QStringLiteral("LabrID"), labr},
                                                {QStringLiteral("HoursWorked"), 1.0},
                                                {QStringLiteral("TotalCost"), 10.0}});
        }
        // Times are the date plus a fraction of a day: 13.0 / 24 is 13:00 and 15.5 / 24 is 15:30.
        in.Row(QStringLiteral("ChemRecsWeather"),
               {{QStringLiteral("ClientID"), ClientID},
                {QStringLiteral("SprayID"), 400 + JobSprayTop},
                {QStringLiteral("StartTime"), SysUtils::EncodeDate(2024, 6, 1) + 13.0 / 24},
                {QStringLiteral("StopTime"), SysUtils::EncodeDate(2024, 6, 1) + 15.5 / 24}});

        // A second paddock on the overheads farm beside Office. Each of the two gets one job
        // without a crop, 1000 on Office and 500 on the workshop, so overheads come to 1500 from
        // two paddocks and two tables.
        in.Row(QStringLiteral("PdkStats"), {{QStringLiteral("ClientID"), ClientID},
                                            {QStringLiteral("FarmID"), OverheadsFarm},
                                            {QStringLiteral("PdkID"), PdkWorkshop},
                                            {QStringLiteral("Pdk"), QStringLiteral("Workshop")},
                                            {QStringLiteral("Size"), 1.0},
                                            {QStringLiteral("AArea"), 0.0},
                                            {QStringLiteral("IsCurrent"), true},
                                            {QStringLiteral("ACCode"), QStringLiteral("WS1")}});
        Record(in, QStringLiteral("MachRecs"),
               TRecordKey{JobOfficeMach, PdkOffice, SeasonNew, QStringLiteral("#"), QDate(2024, 4, 1), 0, 1}, 0, 0,
               1000.0);
        Record(in, QStringLiteral("SundRecs"),
               TRecordKey{JobWorkshopSundry, PdkWorkshop, SeasonNew, QStringLiteral("#"), QDate(2024, 4, 2), 0, 1}, 0,
               0, 500.0);
        in.Row(QStringLiteral("LS_MobsList"), {{QStringLiteral("ClientID"), ClientID},
                                               {QStringLiteral("MobID"), MobSteers},
                                               {QStringLiteral("MobCode"), QStringLiteral("STR-24")},
                                               {QStringLiteral("Group"), QStringLiteral("Steers")},
                                               {QStringLiteral("Current"), true}});
        // Seen from 10 June, the drench of 20 May with 28 days runs until 17 June and the feed of
        // 8 June with 3 days until 11 June, while the vaccine's 0 days hold nothing back.
        const struct {
            int Job, ConID;
            QDate Date;
            const char *Batch;
        } treatments[] = {{JobDrench, ConDrench, QDate(2024, 5, 20), "DR-7"},
                          {JobFeed, ConFeed, QDate(2024, 6, 8), ""},
                          {JobVaccine, ConVaccine, QDate(2024, 6, 8), "VAC-2"}};
        // MobRecsKey is 3400 plus the job number. LabrRecs keeps keys of mob and machinery records
        // in the same column, so the base has to stay clear of 77, 3001 and 3002 used by the
        // machinery.
        for (const auto &t : treatments)
            in.Row(QStringLiteral("ls_MobRecs"),
                   {{QStringLiteral("ClientID"), ClientID},
                    {QStringLiteral("JobNo"), t.Job},
                    {QStringLiteral("MobID"), MobSteers},
                    {QStringLiteral("PdkID"), PdkHill},
                    {QStringLiteral("TheDate"), t.Date},
                    {QStringLiteral("ConID"), t.ConID},
                    {QStringLiteral("RateHd"), 2.0},
                    {QStringLiteral("Number"), 40},
                    {QStringLiteral("Group"), QStringLiteral("Steers")},
                    {QStringLiteral("Year"), SeasonNew},
                    {QStringLiteral("PABRID"), 0},
                    {QStringLiteral("MobRecsKey"), 3400 + t.Job},
                    {QStringLiteral("BatchNo"), *t.Batch ? QVariant(QString::fromLatin1(t.Batch)) : Null()}});
        // Gives the drench an operator. The feed and the vaccine have no such row and so show the
        // case without one.
        in.Row(QStringLiteral("LabrRecs"), {{QStringLiteral("ClientID"), ClientID},
                                            {QStringLiteral("WorkRecsKey"), 3400 + JobDrench},
                                            {QStringLiteral("LabrID"), LabrJo},
                                            {QStringLiteral("HoursWorked"), 1.0},
                                            {QStringLiteral("TotalCost"), 10.0}});
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

// Switches the settings to tables and points each given location to the local database before
// building, so that whatever Build calls already finds them there. Neither the mode nor the
// locations are put back here; they stay set after the return.
int BuildWithSettingsIn(std::initializer_list<int> Locations, const TSize &Size)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    for (int location : Locations)
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
    return Build(Size);
}

// Gives the client its grower details and adds a second client with one crop, a buyer and a grain
// reading. ClientBudget is written through VEKCBLocal by name, the crop and job tables through the
// default database of ExecBoundSQL. The UPDATE finds the row that Build put in VEKCBLocal.
void AddGrowerData()
{
    auto exec = [](const QString &SQL, const dbUtil::TBoundValues &Values) { dbUtil::ExecBoundSQL(SQL, Values); };
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ClientBudget SET GUID = :G, ContactFirstName = 'Ann', ContactLastName = "
                                            "'Lee', Address1 = '1 Mill Rd', Address2 = '', PostCode = '5000', State = 'SA', "
                                            "ChildType = 'CLIENT' WHERE ID = :C"),
                         {{QStringLiteral("G"), FirstGUID}, {QStringLiteral("C"), ClientID}}, QStringLiteral("VEKCBLocal"));
    TInserter(QStringLiteral("VEKCBLocal"))
        .Row(QStringLiteral("ClientBudget"), {{QStringLiteral("ID"), SecondClientID},
                                              {QStringLiteral("ChildName"), QStringLiteral("Hillside Growers")},
                                              {QStringLiteral("GUID"), SecondGUID},
                                              {QStringLiteral("ChildType"), QStringLiteral("CLIENT")},
                                              {QStringLiteral("ContactFirstName"), QStringLiteral("Bo")},
                                              {QStringLiteral("ContactLastName"), QStringLiteral("Kerr")},
                                              {QStringLiteral("Address1"), QStringLiteral("PO Box 9")},
                                              {QStringLiteral("State"), QStringLiteral("VIC")},
                                              {QStringLiteral("IsActive"), true}});
    // The second client's only crop: 50 from an area of 20, which is 2.5 per unit of area. It
    // reuses the paddock ID of Hill and the variety of the first client, so a query has to look at
    // ClientID to tell the two apart.
    exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, TotYield, "
                        "PABRID) VALUES (:C, :P, :Y, 'A', :Crop, :V, 20, 50, 0)"),
         {{QStringLiteral("C"), SecondClientID}, {QStringLiteral("P"), PdkHill}, {QStringLiteral("Y"), SeasonOld},
          {QStringLiteral("Crop"), CropWheat}, {QStringLiteral("V"), VarietyMace}});
    exec(QStringLiteral("INSERT INTO Acquirers (ClientID, AcquirerID, Acquirer, AcquirerClientCode) VALUES (:C, :A, "
                        "'Mill', 'RGC-01')"),
         {{QStringLiteral("C"), ClientID}, {QStringLiteral("A"), AcquirerMill}});
    // Links the buyer to one crop row, Top's wheat of the new season. The row comes from Seasons;
    // without it the UPDATE would change nothing and raise no error of its own.
    exec(QStringLiteral("UPDATE CropStats SET AcquirerID = :A, ContractNumber = 'C-77' WHERE ClientID = :C AND PdkID = :P "
                        "AND [Year] = :Y AND CropCode = 'A'"),
         {{QStringLiteral("A"), AcquirerMill}, {QStringLiteral("C"), ClientID}, {QStringLiteral("P"), PdkTop},
          {QStringLiteral("Y"), SeasonNew}});
    // Job 49 lies between the numbers AddGraphData uses, 40 to 48 before it and 50 and 51 after
    // it, so both functions can add to the same data. The URI FIXGROW1 cannot meet one made by
    // Common, which has digits only after FIX.
    exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, ItemID, Reading, CropId, "
                        "PABRID, URI) VALUES (:C, 49, :P, :Y, 'A', #2024-09-01#, -1, 12.25, :Crop, 0, 'FIXGROW1')"),
         {{QStringLiteral("C"), ClientID}, {QStringLiteral("P"), PdkTop}, {QStringLiteral("Y"), SeasonNew},
          {QStringLiteral("Crop"), CropWheat}});
}

// Adds two projects that differ in two ways: Dam is capital expenditure with the fertiliser job
// and no paddock, Trial is not and has the sowing job and the paddock Top. The jobs are those of
// BaseJobs.
void AddProjectData()
{
    auto exec = [](const QString &SQL, const dbUtil::TBoundValues &Values) { dbUtil::ExecBoundSQL(SQL, Values); };
    // The casts to int give both tuples the same type whatever the type of the job constants,
    // which a braced list in a range-for needs.
    for (const auto &[id, name, capex, job] : {std::tuple{ProjectDam, "Dam", true, int(JobFert)},
                                               std::tuple{ProjectTrial, "Trial", false, int(JobSowing)}}) {
        exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCapex, IsCurrent) VALUES (:P, :C, "
                            ":N, :X, -1)"),
             {{QStringLiteral("P"), id}, {QStringLiteral("C"), ClientID}, {QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("X"), capex}});
        // The project's ID is used for the link's own ID too, which works while each project has a
        // single job. A second job for a project would need another ProjectJobID.
        exec(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (:C, :P, :P, :J)"),
             {{QStringLiteral("C"), ClientID}, {QStringLiteral("P"), id}, {QStringLiteral("J"), job}});
        exec(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID) VALUES (:C, :P)"),
             {{QStringLiteral("C"), ClientID}, {QStringLiteral("P"), id}});
    }
    exec(QStringLiteral("INSERT INTO ProjectPdks (ClientID, ProjectID, PdkID) VALUES (:C, :P, :K)"),
         {{QStringLiteral("C"), ClientID}, {QStringLiteral("P"), ProjectTrial}, {QStringLiteral("K"), PdkTop}});
}

// Sets figures on the statistics rows that Build left at 0 or empty and adds the units, growth
// stages, readings, and leaf and sap tests that graphs are drawn from. The numbers are written
// directly and not worked out from the job records, so they don't follow changes in BaseJobs.
void AddGraphData()
{
    auto exec = [](const QString &SQL, const dbUtil::TBoundValues &Values = {}) { dbUtil::ExecBoundSQL(SQL, Values); };
    const QString year = SeasonNew;
    exec(QStringLiteral("UPDATE fpystats SET Income = 5000, OtherIncome = 300, Seed = 400, Fert = 600, Chem = 250, "
                        "InsCst = 90, Machinery = 300, Contract = 110, Labour = 150, Fuel = 120, Irrigation = 80, "
                        "Sundries = 30, Other1 = 50, CarriedCosts = 20, Total = 2300 WHERE PdkID = :P AND [Year] = :Y"),
         {{QStringLiteral("P"), PdkTop}, {QStringLiteral("Y"), year}});
    // A negative cost that lowers the total: 100 + 200 - 20 = 280.
    exec(QStringLiteral("UPDATE fpystats SET Seed = 100, Fert = 200, Chem = -20, Total = 280 WHERE PdkID = :P AND "
                        "[Year] = :Y"),
         {{QStringLiteral("P"), PdkCreek}, {QStringLiteral("Y"), year}});
    // Costs that cancel out, 40 - 40 = 0. A total of zero here does not mean that there are no
    // costs.
    exec(QStringLiteral("UPDATE fpystats SET Fert = 40, Chem = -40, Total = 0 WHERE PdkID = :P AND [Year] = :Y"),
         {{QStringLiteral("P"), PdkVines}, {QStringLiteral("Y"), year}});
    // Seed costs are split, 300 main and 50 secondary, and make up SeedCost 350. Income of 4000
    // here and 1000 on the barley below add up to the 5000 that the paddock's fpystats row has,
    // and fertiliser of 400 and 200 to its 600.
    exec(QStringLiteral("UPDATE CropStats SET TotInc = 4000, OtherIncome = 100, SeedCost = 350, SeedCostsMain = 300, "
                        "SeedCostsSecondary = 50, FertCost = 400, ChemCost = 200, WorkCosts = 500, LabrCosts = 100, "
                        "FuelCosts = 80, SundCost = 20, Other1 = 30 WHERE PdkID = :P AND [Year] = :Y AND CropCode = 'A'"),
         {{QStringLiteral("P"), PdkTop}, {QStringLiteral("Y"), year}});
    exec(QStringLiteral("UPDATE CropStats SET TotInc = 1000, FertCost = 200 WHERE PdkID = :P AND [Year] = :Y AND "
                        "CropCode = 'B'"),
         {{QStringLiteral("P"), PdkTop}, {QStringLiteral("Y"), year}});
    exec(QStringLiteral("UPDATE CropStats SET FertCost = 150, ChemCost = 60 WHERE PdkID = :P AND [Year] = :Y"),
         {{QStringLiteral("P"), PdkCreek}, {QStringLiteral("Y"), year}});
    // The budget's counterpart of Top's figures. BudgetID is part of the condition, so other
    // budgets of the paddock would keep their values.
    exec(QStringLiteral("UPDATE fpystats_Budget SET Income = 4500, Fert = 700, Total = 700 WHERE PdkID = :P AND "
                        "BudgetID = :B"),
         {{QStringLiteral("P"), PdkTop}, {QStringLiteral("B"), BudgetID}});
    const QString pdk = QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, [Size], AArea, IsCurrent, "
                                       "LifeEnd) VALUES (:C, :F, :P, :N, :S, :A, :Cur, :E)");
    // A current paddock with an arable area but neither crops nor statistics, as Seasons has no
    // rows for it.
    exec(pdk, {{QStringLiteral("C"), ClientID}, {QStringLiteral("F"), FarmNorth}, {QStringLiteral("P"), PdkFallow},
               {QStringLiteral("N"), QStringLiteral("Fallow")}, {QStringLiteral("S"), 30.0}, {QStringLiteral("A"), 25.0},
               {QStringLiteral("Cur"), true}, {QStringLiteral("E"), QVariant()}});
    // Still marked as current, yet its life ended on 1 March 2024, within the new season. Hill
    // below is the reverse case: not current, with an end on 1 June 2025, after that season. The
    // flag and the date therefore have to be read separately.
    exec(pdk, {{QStringLiteral("C"), ClientID}, {QStringLiteral("F"), FarmNorth}, {QStringLiteral("P"), PdkSold},
               {QStringLiteral("N"), QStringLiteral("Sold")}, {QStringLiteral("S"), 45.0}, {QStringLiteral("A"), 40.0},
               {QStringLiteral("Cur"), true}, {QStringLiteral("E"), SysUtils::EncodeDate(2024, 3, 1)}});
    exec(QStringLiteral("UPDATE PdkStats SET LifeEnd = :E WHERE PdkID = :P"),
         {{QStringLiteral("E"), SysUtils::EncodeDate(2025, 6, 1)}, {QStringLiteral("P"), PdkHill}});

    // One row per statement, as the dialect takes them.
    const auto row = [&](const QString &Table, const QStringList &Columns, const QVariantList &Values) {
        // Parameters are named by position, V0, V1 and so on, so columns and values must be given
        // in the same order. Values.value(i) gives an empty variant past the end of the list, so a
        // value left off is bound as empty and does not stop the run.
        QStringList params;
        dbUtil::TBoundValues bound;
        for (int i = 0; i < Columns.size(); ++i) {
            params << QStringLiteral(":V%1").arg(i);
            bound.append({QStringLiteral("V%1").arg(i), Values.value(i)});
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(Table, Columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
             bound);
    };
    // An item takes two rows: the master row with its name and the client's row that ties it to
    // wheat.
    for (const auto &[id, name] : {std::pair<int, const char *>{ItemPlantCount, "Plant count"}, {ItemTillers, "Tillers"}}) {
        row(QStringLiteral("CMonItemsMaster"), {QStringLiteral("ItemID"), QStringLiteral("Item")},
            {id, QString::fromLatin1(name)});
        row(QStringLiteral("CMonItems"), {QStringLiteral("ClientID"), QStringLiteral("ItemID"), QStringLiteral("CropID")},
            {ClientID, id, CropWheat});
    }
    struct TStage {
        int ID;
        const char *Name;
        int Days;
        double Low, High;
    };
    // The stages are not in the order of their days: 60, 10, 30. A list sorted by DaysFromOrigin
    // gives Emergence, Tillering, Flowering, which the order of writing does not.
    const TStage stages[] = {{StageFlowering, "Flowering", 60, 30, 60},
                             {StageEmergence, "Emergence", 10, 50, 80},
                             {StageTillering, "Tillering", 30, 40, 70}};
    for (const TStage &st : stages) {
        row(QStringLiteral("GrowthStagesMaster"), {QStringLiteral("GrowthID"), QStringLiteral("Stage")},
            {st.ID, QString::fromLatin1(st.Name)});
        row(QStringLiteral("GrowthStages"),
            {QStringLiteral("ClientID"), QStringLiteral("CropID"), QStringLiteral("GrowthID"),
             QStringLiteral("DaysFromOrigin")},
            {ClientID, CropWheat, st.ID, st.Days});
        // The guide range of each stage is for the plant count alone; tillers have a reading below
        // but no guide.
        row(QStringLiteral("CropMIGSGuide"),
            {QStringLiteral("ClientID"), QStringLiteral("VarietyID"), QStringLiteral("ItemID"),
             QStringLiteral("GrowthID"), QStringLiteral("LowValue"), QStringLiteral("HighValue")},
            {ClientID, VarietyMace, ItemPlantCount, st.ID, st.Low, st.High});
    }
    // Scale is the weight in kilograms, so a tonne is 1000 and a bale 227. Wheat is harvested in
    // tonnes by the UPDATE that follows, so the 120 of Top stands for 120000 kg.
    for (const auto &[id, unit, scale] : {std::tuple<int, const char *, double>{UnitKg, "kg", 1.0},
                                          {UnitTonne, "t", 1000.0},
                                          {UnitBale, "bale", 227.0}})
        row(QStringLiteral("Units"),
            {QStringLiteral("UnitID"), QStringLiteral("Unit"), QStringLiteral("LongUnit"), QStringLiteral("Type"),
             QStringLiteral("Scale"), QStringLiteral("IsMetric")},
            {id, QString::fromLatin1(unit), QString::fromLatin1(unit), QStringLiteral("W"), scale, true});
    exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = :U, PotentialYieldGS = 20, LossToRunoff = 0, "
                        "CropEndMonth = 12 WHERE CropID = :W"),
         {{QStringLiteral("U"), UnitTonne}, {QStringLiteral("W"), CropWheat}});
    // 120 from Top's 60 is a yield of 2 per unit of area; Creek's 40 from 40 below is 1. Creek
    // gets no price here.
    exec(QStringLiteral("UPDATE CropStats SET TotYield = 120, AvgHarvPrice = 250, SoilMoisture = 50 WHERE PdkID = :P "
                        "AND [Year] = :Y AND CropCode = 'A'"),
         {{QStringLiteral("P"), PdkTop}, {QStringLiteral("Y"), year}});
    exec(QStringLiteral("UPDATE CropStats SET TotYield = 40, SoilMoisture = 40 WHERE PdkID = :P AND [Year] = :Y"),
         {{QStringLiteral("P"), PdkCreek}, {QStringLiteral("Y"), year}});
    // A harvest on Creek with a date but neither quantity nor price.
    row(QStringLiteral("HarvRecs"),
        {QStringLiteral("ClientID"), QStringLiteral("JobNo"), QStringLiteral("PdkID"), QStringLiteral("Year"),
         QStringLiteral("CropCode"), QStringLiteral("TheDate"), QStringLiteral("PABRID"), QStringLiteral("CropID")},
        {ClientID, 45, PdkCreek, year, QStringLiteral("A"), SysUtils::EncodeDate(2024, 6, 20), 0, CropWheat});
    // The first two rows are actual irrigation, 8 + 5 = 13. The third has the budget's PABRID, and
    // counting it too would give 43.
    for (const auto &[job, date, rate, pabr] : {std::tuple<int, QDate, double, int>{46, QDate(2024, 5, 20), 8, 0},
                                                {47, QDate(2024, 6, 3), 5, 0},
                                                {48, QDate(2024, 7, 1), 30, BudgetID}})
        row(QStringLiteral("IrriRecs"),
            {QStringLiteral("ClientID"), QStringLiteral("JobNo"), QStringLiteral("PdkID"), QStringLiteral("Year"),
             QStringLiteral("CropCode"), QStringLiteral("TheDate"), QStringLiteral("PABRID"), QStringLiteral("AppRate")},
            {ClientID, job, PdkTop, year, QStringLiteral("A"),
             SysUtils::EncodeDate(date.year(), date.month(), date.day()), pabr, rate});
    const QString reading = QStringLiteral(
        "INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, ProblemID, "
        "GrowthID, Reading, CropId, VarietyId) VALUES (1, :J, :P, :Y, 'A', :D, 0, 0, :I, :G, :R, :W, :V)");
    struct TReading {
        int Job, Pdk;
        const char *Year;
        QDate Date;
        int Item;
        // A variant, so that a reading can be without a stage: the one of 2023 passes an empty
        // value for GrowthID.
        QVariant Stage;
        double Value;
    };
    // The plant counts with a stage lie inside its guide range: 65 and 55 at Emergence within 50
    // to 80, and 45 at Flowering within 30 to 60. Top has two of them in 2024 and one in 2023, so
    // there is a course within the season and a season to compare with.
    const TReading readings[] = {{40, PdkTop, "2024", QDate(2024, 5, 10), ItemPlantCount, StageEmergence, 65},
                                 {41, PdkTop, "2024", QDate(2024, 8, 1), ItemPlantCount, StageFlowering, 45},
                                 {42, PdkTop, "2023", QDate(2023, 5, 10), ItemPlantCount, QVariant(), 70},
                                 {43, PdkTop, "2024", QDate(2024, 6, 15), ItemTillers, StageTillering, 4},
                                 {44, PdkCreek, "2024", QDate(2024, 5, 12), ItemPlantCount, StageEmergence, 55}};
    for (const TReading &r : readings)
        exec(reading, {{QStringLiteral("J"), r.Job},
                       {QStringLiteral("P"), r.Pdk},
                       {QStringLiteral("Y"), QString::fromLatin1(r.Year)},
                       {QStringLiteral("D"), SysUtils::EncodeDate(r.Date.year(), r.Date.month(), r.Date.day())},
                       {QStringLiteral("I"), r.Item},
                       {QStringLiteral("G"), r.Stage},
                       {QStringLiteral("R"), r.Value},
                       {QStringLiteral("W"), CropWheat},
                       {QStringLiteral("V"), VarietyMace}});

    // Leaf and sap tests.
    for (const auto &[id, name] : {std::pair<int, const char *>{LeafNitrogen, "Nitrogen"}, {LeafPotassium, "Potassium"}})
        row(QStringLiteral("LeafTest"), {QStringLiteral("Id"), QStringLiteral("LongName"), QStringLiteral("UserPick"),
                                         QStringLiteral("ClientID")},
            {id, QString::fromLatin1(name), id, ClientID});
    row(QStringLiteral("SapTest"), {QStringLiteral("ID"), QStringLiteral("LongName"), QStringLiteral("UserPick"),
                                    QStringLiteral("ClientID")},
        {SapNitrate, QStringLiteral("Nitrate"), 1, ClientID});
    // Guide ranges for nitrogen only, so the potassium result below has nothing to be compared
    // with.
    for (const auto &[stage, low, high] : {std::tuple<int, double, double>{StageEmergence, 4, 5},
                                           {StageTillering, 3.5, 4.5},
                                           {StageFlowering, 3, 4}})
        row(QStringLiteral("CropLTGSGuide"),
            {QStringLiteral("ClientID"), QStringLiteral("VarietyID"), QStringLiteral("ItemID"),
             QStringLiteral("GrowthID"), QStringLiteral("LowValue"), QStringLiteral("HighValue")},
            {ClientID, VarietyMace, LeafNitrogen, stage, low, high});
    struct TTest {
        int Rec, Pdk;
        QDate Date;
        int Stage;
        // Pairs of test and result. One sample may hold several, and each becomes a LeafRecsDet
        // row.
        std::vector<std::pair<int, double>> Results;
    };
    // Against the guide: Top's nitrogen of 4.5 lies within 4 to 5 and its later 3.8 within 3.5 to
    // 4.5, while Creek's 4 is exactly the lower limit.
    const TTest leaf[] = {{1, PdkTop, QDate(2024, 5, 12), StageEmergence, {{LeafNitrogen, 4.5}, {LeafPotassium, 2}}},
                          {2, PdkTop, QDate(2024, 6, 20), StageTillering, {{LeafNitrogen, 3.8}}},
                          {3, PdkCreek, QDate(2024, 5, 14), StageEmergence, {{LeafNitrogen, 4}}}};
    for (const TTest &t : leaf) {
        row(QStringLiteral("LeafRecs"),
            {QStringLiteral("JobNo"), QStringLiteral("ClientID"), QStringLiteral("PdkID"), QStringLiteral("Year"),
             QStringLiteral("CropCode"), QStringLiteral("TheDate"), QStringLiteral("GrowthID")},
            {t.Rec, ClientID, t.Pdk, year, QStringLiteral("A"),
             SysUtils::EncodeDate(t.Date.year(), t.Date.month(), t.Date.day()), t.Stage});
        // Rec is the JobNo of both the sample and its results, which is what joins the two tables.
        for (const auto &[test, result] : t.Results)
            row(QStringLiteral("LeafRecsDet"), {QStringLiteral("JobNo"), QStringLiteral("ID"), QStringLiteral("Result"),
                                                QStringLiteral("ClientID")},
                {t.Rec, test, result, ClientID});
    }
    // Top's sap test; a planned one is no result.
    for (const auto &[job, pabr, result] : {std::tuple<int, int, double>{50, 0, 800}, {51, -1, 900}}) {
        // The two samples share paddock, crop, day and stage and differ in PABRID: 800 belongs to
        // the actual one with 0 and 900 to the planned one with -1. A query that leaves PABRID out
        // would find both.
        row(QStringLiteral("SapRecs"),
            {QStringLiteral("JobNo"), QStringLiteral("ClientID"), QStringLiteral("PdkID"), QStringLiteral("Year"),
             QStringLiteral("CropCode"), QStringLiteral("TheDate"), QStringLiteral("PABRID"), QStringLiteral("GrowthID")},
            {job, ClientID, PdkTop, year, QStringLiteral("A"), SysUtils::EncodeDate(2024, 6, 1), pabr, StageTillering});
        row(QStringLiteral("SapRecsDet"), {QStringLiteral("JobNo"), QStringLiteral("ID"), QStringLiteral("Result"),
                                           QStringLiteral("ClientID")},
            {job, SapNitrate, result, ClientID});
    }
}

} // namespace CroppingFixture
