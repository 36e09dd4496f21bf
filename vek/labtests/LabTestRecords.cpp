/*
 * Reads and writes the laboratory test records of all members through shared SQL whose table and
 * column names come from the member's descriptor. A record is a header row and its detail rows,
 * one per test item, joined by JobNo. HeaderSelect and ReadHeader belong together for reading,
 * HeaderValues and OwnColumns for writing, and a new header column has to go into both pairs.
 * Adding or deleting a record runs in one transaction, so header and items come and go together.
 * Header and item edits are logged before the update, while the old row can still be read. Water
 * records hang on a pump instead of a paddock and have their own load, add and save.
 */
#include "vek/labtests/LabTestRecords.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/PABR.h"

#include <QHash>

namespace LabTests {

TInputRange ResultRange(const QString &ItemName)
{
    // A space or bracket must follow "pH" when the name goes on: "pH (water)" and "pH(CaCl2)" get
    // 0 to 14, while "Phosphorus", which also starts with these letters when case is ignored, gets
    // the wide range.
    const QString name = ItemName.trimmed();
    if (name.compare(QLatin1String("pH"), Qt::CaseInsensitive) == 0 ||
        name.startsWith(QLatin1String("pH "), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("pH("), Qt::CaseInsensitive))
        return {0, 14, false};
    return {0, 99999999, false};
}

QString ResultRefusal(const QString &ItemName, const QString &Text)
{
    return InputRanges::Refusal(Text, ResultRange(ItemName), ItemName.trimmed());
}

namespace {

using dbUtil::TBoundValues;

QVariant Client()
{
    // Read anew at each call, so a statement is bound to the client that is open when it runs.
    return AppContext::CurrentClientID;
}

QVariant DateOrNull(TDateTime Date)
{
    // The time of day is dropped: 45000.75 is stored as 45000. That lets CountDuplicates compare
    // dates for equality. A date of 0 or less becomes null.
    return Date > 0 ? QVariant(double(SysUtils::DateOf(Date))) : QVariant();
}

QVariant TextOrNull(const QString &Text)
{
    // An empty text is stored as null, not as an empty string.
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

QString Text(TovQuery *Q, const char *Name)
{
    // A column the query lacks reads the same as a null one. ReadHeader relies on this to read the
    // selects of different members with one list of names.
    TField *f = Q->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

int Int(TovQuery *Q, const char *Name)
{
    // 0 stands for a missing column as well as for null; where 0 is a value of its own, as with a
    // soil depth, the caller must test the field itself.
    TField *f = Q->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

double Float(TovQuery *Q, const char *Name)
{
    TField *f = Q->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

bool IsVirus(const TMemberInfo &M)
{
    return M.Member == TMember::Virus;
}

// The plant-tissue members keep the growth stage at sampling.
bool HasGrowthStage(const TMemberInfo &M)
{
    return M.Member == TMember::Sap || M.Member == TMember::Leaf;
}

// Soil, leaf and sap samples may lie in a soil zone or region and a paddock zone.
bool HasZone(const TMemberInfo &M)
{
    return M.Member == TMember::Soil || M.Member == TMember::Leaf || M.Member == TMember::Sap;
}

bool IsSoil(const TMemberInfo &M)
{
    return M.Member == TMember::Soil;
}

QVariant IDOrNull(int ID)
{
    // A row in memory uses 0 for "none", the table uses null; Int turns the null back into 0 on
    // reading.
    return ID > 0 ? QVariant(ID) : QVariant();
}

QString HeaderSelect(const TMemberInfo &M)
{
    // The header table stays the placeholder %1 in all the pieces and is filled in once, by the
    // last arg of the return line. Any text added here must name the table as %1 and must not
    // contain another numbered placeholder.
    QString columns = QStringLiteral("%1.JobNo, %1.PdkID, %1.[Year], %1.TheDate, %1.CropCode, %1.Site, %1.Notes, "
                                     "%1.MapID, %1.PABRID, Farms.Farm, PaddockList.Pdk");
    QString from = QStringLiteral("(%1 LEFT JOIN PaddockList ON %1.PdkID = PaddockList.PdkID) LEFT JOIN Farms ON "
                                  "PaddockList.FarmID = Farms.FarmID");
    // Virus records carry their test type: a record whose type is not listed is not shown.
    if (IsVirus(M)) {
        columns += QStringLiteral(", %1.VirusTestTypeID, %1.TestID, %1.Comment, %1.LinkedDocuments, "
                                  "VirusTestTypes.VirusTestType");
        // The two-argument arg replaces both markers in one pass, so the %1 inside the old from
        // text is left alone, and passing "%1" for %2 puts the table placeholder into the new
        // join. Each further join wraps the earlier ones in brackets.
        from = QStringLiteral("(%1) INNER JOIN VirusTestTypes ON %2.VirusTestTypeID = VirusTestTypes.VirusTestTypeID")
                   .arg(from, QStringLiteral("%1"));
    }
    // A left join, unlike the virus one: a record without a growth stage still appears, with an
    // empty Stage.
    if (HasGrowthStage(M)) {
        columns += QStringLiteral(", %1.GrowthID, GrowthStagesMaster.Stage");
        from = QStringLiteral("(%1) LEFT JOIN GrowthStagesMaster ON %2.GrowthID = GrowthStagesMaster.GrowthID")
                   .arg(from, QStringLiteral("%1"));
    }
    if (HasZone(M)) {
        // A paddock zone's name by its map object (one name, whatever the zone rows).
        columns += QStringLiteral(", %1.SoilTypeID, SoilList.Soil, %1.ZoneMapID, (SELECT Max(PdkZones.PdkZoneName) "
                                  "FROM PdkZones WHERE PdkZones.MapID = %1.ZoneMapID) AS PdkZoneName");
        from = QStringLiteral("(%1) LEFT JOIN SoilList ON %2.SoilTypeID = SoilList.SoilID").arg(from, QStringLiteral("%1"));
    }
    if (IsSoil(M)) {
        // TestDepth is a column of both tables. The lookup's one is renamed SoilTestDepth, so that
        // ReadHeader finds the record's own figure under TestDepth.
        columns += QStringLiteral(", %1.TestDepth, %1.TestDepthID, %1.SiteIrrigated, %1.LinkedDocuments, "
                                  "SoilTestDepths.TestDepth AS SoilTestDepth");
        from = QStringLiteral("(%1) LEFT JOIN SoilTestDepths ON %2.TestDepthID = SoilTestDepths.TestDepthID")
                   .arg(from, QStringLiteral("%1"));
    }
    // The first arg puts columns and from in place with their %1 markers intact; the second then
    // replaces every one of those markers with the header table's name.
    return QStringLiteral("SELECT %1 FROM %2 ").arg(columns, from).arg(M.Header);
}

THeaderRow ReadHeader(TovQuery *Q)
{
    THeaderRow h;
    h.JobNo = Int(Q, "JobNo");
    h.PdkID = Int(Q, "PdkID");
    h.Year = Text(Q, "Year");
    h.TheDate = Float(Q, "TheDate");
    h.CropCode = Text(Q, "CropCode");
    h.Site = Text(Q, "Site");
    h.Notes = Text(Q, "Notes");
    h.MapID = Int(Q, "MapID");
    h.PABRID = Int(Q, "PABRID");
    // The paddock and farm are left joined, so a record whose paddock is not listed shows just " /
    // ".
    h.FarmPdk = Text(Q, "Farm") + QStringLiteral(" / ") + Text(Q, "Pdk");
    h.VirusTestTypeID = Int(Q, "VirusTestTypeID");
    h.VirusTestType = Text(Q, "VirusTestType");
    h.TestID = Text(Q, "TestID");
    h.Comment = Text(Q, "Comment");
    // Only the presence of linked documents is kept, not their text; blanks alone count as none.
    h.HasLinkedDocuments = !Text(Q, "LinkedDocuments").trimmed().isEmpty();
    h.GrowthID = Int(Q, "GrowthID");
    h.Stage = Text(Q, "Stage");
    h.SoilTypeID = Int(Q, "SoilTypeID");
    h.Soil = Text(Q, "Soil");
    h.ZoneMapID = Int(Q, "ZoneMapID");
    h.PdkZoneName = Text(Q, "PdkZoneName");
    // The presence of this column marks a soil select; for other members the depth fields keep the
    // defaults of THeaderRow. TestDepth is read without a check for a missing column, so
    // HeaderSelect must always select the two together.
    if (TField *f = Q->FindField(QStringLiteral("TestDepthID"))) {
        // Null becomes -1 because 0 is a possible value; HeaderValues turns anything below 0 back
        // into null.
        h.TestDepthID = f->IsNull() ? -1 : f->AsInteger();
        TField *d = Q->FindField(QStringLiteral("TestDepth"));
        h.TestDepth = d->IsNull() ? -1 : d->AsInteger();
        h.SoilTestDepth = Text(Q, "SoilTestDepth");
        // Any value but 0 counts as yes, which covers the -1 that HeaderValues writes.
        h.SiteIrrigated = Int(Q, "SiteIrrigated") != 0;
    }
    return h;
}

// The variety of each crop row of the paddock and season, by crop code: one query for all rows.
QHash<QString, QString> Varieties(int PdkID, const QString &Year)
{
    QHash<QString, QString> out;
    // With this option on, the crop's name is shown in place of the variety.
    const bool vitOnly = ProgramOptions::LastInputs().VitOnly;
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropStats.CropCode, CropVarieties.Variety, CropNames.CropName FROM (CropStats LEFT "
                       "JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) LEFT JOIN CropNames ON "
                       "CropStats.CropID = CropNames.CropID WHERE CropStats.ClientID = :c AND CropStats.PdkID = :p "
                       "AND CropStats.[Year] = :y"),
        {{QStringLiteral("c"), Client()}, {QStringLiteral("p"), PdkID}, {QStringLiteral("y"), Year}});
    for (q->First(); !q->Eof(); q->Next()) {
        // A crop row without a variety is left out, also when the crop name would be shown, so its
        // records get an empty text.
        if (q->FieldByName(QStringLiteral("Variety"))->IsNull())
            continue;
        // Insert replaces an earlier entry, so when two rows bear the same crop code the later one
        // counts.
        out.insert(Text(q.get(), "CropCode"), vitOnly ? Text(q.get(), "CropName") : Text(q.get(), "Variety"));
    }
    return out;
}

TBoundValues HeaderValues(const TMemberInfo &M, const THeaderRow &V)
{
    // A blank code is stored as "#"; any other is cut to its first character, so "W1" becomes "W".
    const QString crop = V.CropCode.trimmed().isEmpty() ? QStringLiteral("#") : V.CropCode.left(1);
    // The parameter names here are the ones the statements of AddRecord and SaveHeader use. The
    // year keeps four characters ("2023/24" gives "2023") and the site 20.
    TBoundValues values{{QStringLiteral("j"), V.JobNo},
                        {QStringLiteral("p"), V.PdkID},
                        {QStringLiteral("y"), V.Year.left(4)},
                        {QStringLiteral("d"), DateOrNull(V.TheDate)},
                        {QStringLiteral("cc"), crop},
                        {QStringLiteral("s"), SysUtils::LeftChars(V.Site, 20)}};
    const int pabr = StampedPABRID(M);
    // Below 0 the member has no PABRID column and the parameter is left out. Both callers make the
    // same test when they build their SQL, so that statement and parameters agree.
    if (pabr >= 0)
        values.append({QStringLiteral("pabr"), pabr});
    // From here on each condition and parameter name must match OwnColumns, which puts the same
    // names into the SQL.
    if (HasGrowthStage(M))
        values.append({QStringLiteral("gs"), IDOrNull(V.GrowthID)});
    if (HasZone(M))
        values.append({QStringLiteral("st"), IDOrNull(V.SoilTypeID)});
    if (IsSoil(M)) {
        // A depth not given (below 0) stays empty.
        values.append({QStringLiteral("td"), V.TestDepth >= 0 ? QVariant(V.TestDepth) : QVariant()});
        values.append({QStringLiteral("tdi"), V.TestDepthID >= 0 ? QVariant(V.TestDepthID) : QVariant()});
        // Yes is stored as -1 and no as 0.
        values.append({QStringLiteral("si"), V.SiteIrrigated ? -1 : 0});
    }
    if (IsVirus(M)) {
        values.append({QStringLiteral("vt"), V.VirusTestTypeID});
        // Cut first and then tested for empty, so an empty ID or comment becomes null.
        values.append({QStringLiteral("ti"), TextOrNull(SysUtils::LeftChars(V.TestID, 20))});
        values.append({QStringLiteral("vc"), TextOrNull(SysUtils::LeftChars(V.Comment, 100))});
    }
    return values;
}

// The member's own header columns and their parameters, as an insert and an update name them.
QList<std::pair<QString, QString>> OwnColumns(const TMemberInfo &M)
{
    QList<std::pair<QString, QString>> out;
    // This branch assigns the list while the later ones append to it, so it has to stay first.
    if (IsVirus(M))
        out = {{QStringLiteral("VirusTestTypeID"), QStringLiteral("vt")},
               {QStringLiteral("TestID"), QStringLiteral("ti")},
               {QStringLiteral("Comment"), QStringLiteral("vc")}};
    if (HasGrowthStage(M))
        out.append({QStringLiteral("GrowthID"), QStringLiteral("gs")});
    if (HasZone(M))
        out.append({QStringLiteral("SoilTypeID"), QStringLiteral("st")});
    if (IsSoil(M))
        out += {{QStringLiteral("TestDepth"), QStringLiteral("td")},
                {QStringLiteral("TestDepthID"), QStringLiteral("tdi")},
                {QStringLiteral("SiteIrrigated"), QStringLiteral("si")}};
    return out;
}
// Each name brings its own leading comma, so the text can follow a fixed column list directly. Sap
// gives ", GrowthID, SoilTypeID"; a member without columns of its own, such as salt, gives an
// empty text.
QString ExtraColumns(const TMemberInfo &M)
{
    QString out;
    for (const auto &[column, param] : OwnColumns(M))
        out += QStringLiteral(", ") + column;
    return out;
}
// Runs over the same list as ExtraColumns, so the nth value belongs to the nth column: sap gives
// ", :gs, :st".
QString ExtraValues(const TMemberInfo &M)
{
    QString out;
    for (const auto &[column, param] : OwnColumns(M))
        out += QStringLiteral(", :") + param;
    return out;
}
// The update's form of the same list: sap gives ", GrowthID = :gs, SoilTypeID = :st".
QString ExtraAssignments(const TMemberInfo &M)
{
    QString out;
    for (const auto &[column, param] : OwnColumns(M))
        out += QStringLiteral(", %1 = :%2").arg(column, param);
    return out;
}

// Brings the record's detail rows into line with the items in use (UserPick above 0): a missing
// row is added with a null result, an existing one gets only the current display order and keeps
// its result and comment. Rows of items no longer in use stay. It opens no transaction, so the
// caller must have one. The count returned includes updated rows as well as added ones.
int GenerateInTransaction(const TMemberInfo &M, int JobNo)
{
    // The key is renamed to ID, so the loop reads the nutrient list, whose key is NutrientID, like
    // the others.
    auto items = dbUtil::OpenQuery(QStringLiteral("SELECT %1 AS ID, UserPick FROM %2 WHERE (UserPick > 0) ORDER BY "
                                                  "UserPick")
                                       .arg(M.MasterKey, M.Master),
                                   dbUtil::ooReRaise);
    // The IDs present are collected once, which spares a query per item; the block closes that
    // query before the writing starts.
    QHash<int, bool> existing;
    {
        auto rows = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT ID FROM %1 WHERE JobNo = :j AND ClientID = :c").arg(M.Detail),
            {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), Client()}});
        for (rows->First(); !rows->Eof(); rows->Next())
            existing.insert(Int(rows.get(), "ID"), true);
    }
    int written = 0;
    for (items->First(); !items->Eof(); items->Next()) {
        const int id = Int(items.get(), "ID");
        // The update and the insert use the same four parameters, so one list serves both.
        const TBoundValues values{{QStringLiteral("j"), JobNo},
                                  {QStringLiteral("i"), id},
                                  {QStringLiteral("u"), Int(items.get(), "UserPick")},
                                  {QStringLiteral("c"), Client()}};
        if (existing.contains(id))
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE %1 SET UserPick = :u WHERE JobNo = :j AND ID = :i AND ClientID = :c")
                    .arg(M.Detail),
                values);
        else
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (JobNo, ID, UserPick, Result, ClientID) VALUES "
                                                "(:j, :i, :u, NULL, :c)")
                                     .arg(M.Detail),
                                 values);
        ++written;
    }
    return written;
}

} // namespace

// A result of 0 or more is the value to write, while -1 tells the callers to leave the column out.
// That is why they test for >= 0: 0 is a real value here, that of an actual record.
int StampedPABRID(const TMemberInfo &M)
{
    switch (M.PABR) {
    case TPABRRule::None:
        return -1;
    case TPABRRule::Actual:
        return 0;
    case TPABRRule::CurrentContext:
        // Looked up at the time of writing, so saving an older record also moves it to the plan
        // context current at that moment.
        return PABR::Context().CurrentPABRID;
    }
    return -1;
}

std::vector<THeaderRow> LoadHeaders(const TMemberInfo &M, int PdkID, const QString &Year)
{
    std::vector<THeaderRow> out;
    // The arg applies only to the WHERE text, since the call binds tighter than the plus;
    // HeaderSelect has already filled in its own part.
    auto q = dbUtil::OpenBoundQuery(
        HeaderSelect(M) + QStringLiteral("WHERE %1.ClientID = :c AND %1.PdkID = :p AND %1.[Year] = :y ORDER BY "
                                         "%1.TheDate, %1.Site")
                              .arg(M.Header),
        {{QStringLiteral("c"), Client()}, {QStringLiteral("p"), PdkID}, {QStringLiteral("y"), Year}});
    // Fetched once before the loop, because all rows share the paddock and season; a crop code
    // without an entry gives an empty variety.
    const QHash<QString, QString> varieties = Varieties(PdkID, Year);
    for (q->First(); !q->Eof(); q->Next()) {
        THeaderRow h = ReadHeader(q.get());
        h.Variety = varieties.value(h.CropCode);
        out.push_back(h);
    }
    return out;
}

THeaderRow LoadHeader(const TMemberInfo &M, int JobNo)
{
    auto q = dbUtil::OpenBoundQuery(HeaderSelect(M) + QStringLiteral("WHERE %1.JobNo = :j").arg(M.Header),
                                    {{QStringLiteral("j"), JobNo}});
    // An unknown JobNo gives a default row and no error, so the caller has to check what it got.
    if (q->Eof())
        return {};
    THeaderRow h = ReadHeader(q.get());
    // The paddock and year come from the record itself, so it must be read before the variety can
    // be looked up.
    h.Variety = Varieties(h.PdkID, h.Year).value(h.CropCode);
    return h;
}

std::vector<TItemRow> LoadItems(const TMemberInfo &M, int JobNo)
{
    std::vector<TItemRow> out;
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ID, UserPick, Result, Comment FROM %1 WHERE JobNo = :j AND ClientID = :c ORDER BY "
                       "UserPick, ID")
            .arg(M.Detail),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), Client()}});
    for (q->First(); !q->Eof(); q->Next()) {
        TItemRow r;
        r.ID = Int(q.get(), "ID");
        r.UserPick = Int(q.get(), "UserPick");
        TField *result = q->FieldByName(QStringLiteral("Result"));
        // A null result stays null and does not become 0, so an item without a result can be told
        // from one measured as 0.
        r.Result = result->IsNull() ? QVariant() : QVariant(result->AsFloat());
        r.Comment = Text(q.get(), "Comment");
        // Each row's master data by its own query, as the grid computes its calculated fields.
        auto item = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = :i").arg(M.Master, M.MasterKey), {{QStringLiteral("i"), r.ID}});
        // An item no longer in the master list still gives a row, with its result but without name
        // or guide.
        if (!item->Eof()) {
            r.LongName = Text(item.get(), M.MasterName.toLatin1().constData());
            // MasterHasGuide is tested first because the nutrient list has no TextOrNum; for that
            // list IsNumeric and Guide are never set here.
            if (M.MasterHasGuide && Text(item.get(), "TextOrNum").compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) {
                r.IsNumeric = true;
                const double low = Float(item.get(), "GuideLow"), high = Float(item.get(), "GuideHigh");
                // Both ends must differ from 0: 5.5 and 7 give "5.5 - 7", while 0 and 5 give no
                // guide text.
                if (low != 0 && high != 0)
                    r.Guide = QString::number(low) + QStringLiteral(" - ") + QString::number(high);
            }
        }
        out.push_back(r);
    }
    return out;
}

// Counts the other records of the same paddock, day and site; leaving out JobNo keeps a record
// under edit from counting as its own duplicate. Date and site are prepared as HeaderValues stores
// them, because a site longer than 20 characters would otherwise never match its stored form. A
// date of 0 is bound as null, which equals nothing in SQL, so the count is then 0.
int CountDuplicates(const TMemberInfo &M, int JobNo, int PdkID, TDateTime TheDate, const QString &Site)
{
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE JobNo <> :j AND PdkID = :p AND TheDate = :d AND Site = :s")
            .arg(M.Header),
        {{QStringLiteral("j"), JobNo},
         {QStringLiteral("p"), PdkID},
         {QStringLiteral("d"), DateOrNull(TheDate)},
         {QStringLiteral("s"), SysUtils::LeftChars(Site, 20)}});
    return q->Eof() ? 0 : Int(q.get(), "N");
}

// Writes a new header with its detail rows and returns its JobNo. A JobNo in Values is ignored:
// the number is taken inside the transaction and set on a copy.
int AddRecord(const TMemberInfo &M, const THeaderRow &Values)
{
    int jobNo = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        jobNo = Formulae::GetNextPrimaryID();
        THeaderRow v = Values;
        v.JobNo = jobNo;
        const bool pabr = StampedPABRID(M) >= 0;
        TBoundValues values = HeaderValues(M, v);
        values.append({QStringLiteral("c"), Client()});
        values.append({QStringLiteral("n"), TextOrNull(v.Notes)});
        // The markers come in pairs: %2 and %3 are the PABRID column and its value, %4 and %5 the
        // member's own columns and theirs. Both halves must list them in the same order, PABRID
        // first.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, "
                                            "Site, Notes%2%4) VALUES (:j, :c, :p, :y, :d, :cc, :s, :n%3%5)")
                                 .arg(M.Header, pabr ? QStringLiteral(", PABRID") : QString(),
                                      pabr ? QStringLiteral(", :pabr") : QString(), ExtraColumns(M), ExtraValues(M)),
                             values);
        // Calls the inner routine and not GenerateDetails, which would start a transaction of its
        // own.
        GenerateInTransaction(M, jobNo);
    });
    return jobNo;
}

void SaveHeader(const TMemberInfo &M, const THeaderRow &Values)
{
    // Must come before the update, as the log's query reads the row as it is stored at that
    // moment.
    EditOrDelete::GetEditOrDelete()->LogEditsForSQL(
        M.Header, QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2").arg(M.Header).arg(Values.JobNo));
    const bool pabr = StampedPABRID(M) >= 0;
    // Notes are not among the columns, so a header save leaves them as they are; SetNotes changes
    // them.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET PdkID = :p, [Year] = :y, TheDate = :d, CropCode = :cc, Site = "
                                        ":s%2%3 WHERE JobNo = :j")
                             .arg(M.Header, pabr ? QStringLiteral(", PABRID = :pabr") : QString(), ExtraAssignments(M)),
                         HeaderValues(M, Values));
}

int GenerateDetails(const TMemberInfo &M, int JobNo)
{
    // No record is selected at 0 or below, so nothing is written and the count is 0.
    if (JobNo <= 0)
        return 0;
    int written = 0;
    // Wraps the inner routine in a transaction, so that a failure halfway does not leave some
    // items renumbered and others not.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { written = GenerateInTransaction(M, JobNo); });
    return written;
}

int CountMissingItems(const TMemberInfo &M, int JobNo)
{
    // Counts the items in use for which the record has no detail row, which are the ones
    // GenerateDetails would add. Rows of items out of use play no part.
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE (UserPick > 0) AND %2 NOT IN "
                                                   "(SELECT ID FROM %3 WHERE ClientID = :c AND JobNo = :j)")
                                        .arg(M.Master, M.MasterKey, M.Detail),
                                    {{QStringLiteral("c"), Client()}, {QStringLiteral("j"), JobNo}});
    return q->Eof() ? 0 : Int(q.get(), "N");
}

int ItemsInUse(const TMemberInfo &M)
{
    // At 0 there is nothing to generate: a new record would get a header and no detail rows.
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE (UserPick > 0)").arg(M.Master),
                               dbUtil::ooReRaise);
    return q->Eof() ? 0 : Int(q.get(), "N");
}

void SetNotes(const TMemberInfo &M, int JobNo, const QString &Notes)
{
    // Writes the one column and leaves the rest of the header alone; an empty text clears the
    // notes to null.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET Notes = :n WHERE JobNo = :j").arg(M.Header),
                         {{QStringLiteral("n"), TextOrNull(Notes)}, {QStringLiteral("j"), JobNo}});
}

void SaveItem(const TMemberInfo &M, int JobNo, int ID, const QVariant &Result, const QString &Comment)
{
    // An edit of a stored item row goes to the edit log.
    EditOrDelete::GetEditOrDelete()->LogEditsForSQL(
        M.Detail, QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2 AND ID = %3").arg(M.Detail).arg(JobNo).arg(ID));
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE %1 SET Result = :r, Comment = :m WHERE JobNo = :j AND ID = :i AND ClientID = :c")
            .arg(M.Detail),
        {{QStringLiteral("r"), Result.isNull() ? QVariant() : QVariant(Result.toDouble())},
         {QStringLiteral("m"), TextOrNull(SysUtils::LeftChars(Comment, ItemCommentLength))},
         {QStringLiteral("j"), JobNo},
         {QStringLiteral("i"), ID},
         {QStringLiteral("c"), Client()}});
}

// Removes the row from this record only. While the item stays in use, the next GenerateDetails
// adds it again with an empty result.
void DeleteItem(const TMemberInfo &M, int JobNo, int ID)
{
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = :j AND ID = :i AND ClientID = :c").arg(M.Detail),
                         {{QStringLiteral("j"), JobNo}, {QStringLiteral("i"), ID}, {QStringLiteral("c"), Client()}});
}

void DeleteRecord(const TMemberInfo &M, int JobNo)
{
    // Read before the transaction deletes the header, the only place here that holds the number.
    // Members that do not erase map objects get 0, which skips the map step below.
    const int mapID = M.EraseMapObjects ? dbUtil::GetSQLIntegerDef(
                                              QStringLiteral("SELECT MapID FROM %1 WHERE JobNo = %2").arg(M.Header).arg(JobNo), 0)
                                        : 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The details go first and the header last, so no detail row is ever without its header.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = :j").arg(M.Detail),
                             {{QStringLiteral("j"), JobNo}});
        // The sub-areas drawn for the record leave the map with its links.
        if (mapID > 0) {
            // Logged while the link rows still exist; the erase that follows would leave the query
            // nothing to find.
            EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
                QStringLiteral("MapLinks"), QStringLiteral("SELECT * FROM MapLinks WHERE (DataLinkID = %1)").arg(mapID));
            MapLinks::EraseMapDataLinks(mapID, MapLinks::elSubAreasOnly);
        }
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = :j").arg(M.Header),
                             {{QStringLiteral("j"), JobNo}});
    });
}

// Lists a pump's water tests of one calendar year. Water rows are not selected by a year column
// but by a range of dates, and the fields shown in the outline are worked out from the date and
// the pump.
std::vector<THeaderRow> LoadWaterHeaders(int PumpID, const QString &Year)
{
    const TMemberInfo &M = Member(TMember::Water);
    bool number = false;
    int year = Year.trimmed().toInt(&number);
    // A text that is no whole number, such as "2023/24" or an empty one, falls back to 1900 and so
    // in practice gives an empty list, not an error.
    if (!number)
        year = 1900;
    // The upper end is left out of the range: 2023 runs from 1 January 2023 up to but not
    // including 1 January 2024, so a test on 31 December with a time of day still counts.
    const double from = SysUtils::EncodeDate(year, 1, 1), to = SysUtils::EncodeDate(year + 1, 1, 1);
    std::vector<THeaderRow> out;
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1.JobNo, %1.PumpID, %1.TheDate, %1.Notes, PumpList.Pump FROM %1 LEFT JOIN PumpList ON "
                       "%1.PumpID = PumpList.PumpID WHERE %1.ClientID = :c AND %1.PumpID = :p AND %1.TheDate >= :f AND "
                       "%1.TheDate < :t ORDER BY %1.TheDate, %1.JobNo")
            .arg(M.Header),
        {{QStringLiteral("c"), Client()}, {QStringLiteral("p"), PumpID}, {QStringLiteral("f"), from},
         {QStringLiteral("t"), to}});
    for (q->First(); !q->Eof(); q->Next()) {
        THeaderRow h;
        h.JobNo = Int(q.get(), "JobNo");
        h.PumpID = Int(q.get(), "PumpID");
        h.TheDate = Float(q.get(), "TheDate");
        h.Notes = Text(q.get(), "Notes");
        h.Pump = Text(q.get(), "Pump");
        h.Year = h.TheDate > 0 ? QString::number(SysUtils::YearOf(h.TheDate)) : QString();
        // FarmPdk holds the pump and year here, so code that shows this field works for water
        // records too.
        h.FarmPdk = PumpYear(h.Pump, h.TheDate);
        out.push_back(h);
    }
    return out;
}

QString PumpYear(const QString &Pump, TDateTime Date)
{
    // Gives "Bore 1 / 2023", or the pump's name alone when there is no date.
    return Date > 0 ? Pump + QStringLiteral(" / ") + QString::number(SysUtils::YearOf(Date)) : Pump;
}

int FindWaterSource(const QString &Name)
{
    // The name is trimmed and cut to 50 characters exactly as AddWaterSource stores it, so a
    // longer name still finds its row. 0 means there is none.
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT PumpID FROM PumpList WHERE ") +
                                        dbUtil::SameNameCondition(QStringLiteral("Pump"), QStringLiteral("Param")),
                                    {{QStringLiteral("Param"), SysUtils::LeftChars(Name.trimmed(), 50)}});
    return q->Eof() ? 0 : Int(q.get(), "PumpID");
}

// Does not look for an existing source of that name, so FindWaterSource should be asked first if a
// second one is not wanted.
int AddWaterSource(const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PumpList (PumpID, ClientID, Pump) VALUES (:i, :c, :n)"),
                         {{QStringLiteral("i"), id},
                          {QStringLiteral("c"), Client()},
                          {QStringLiteral("n"), SysUtils::LeftChars(Name.trimmed(), 50)}});
    return id;
}

// Returns the message of the first problem, the pump being tested before the date; an empty text
// means both are given.
QString ValidateWaterRec(int PumpID, TDateTime TheDate)
{
    if (PumpID <= 0)
        return QStringLiteral("Please specify a Pump / Water Source before proceeding.");
    if (TheDate <= 0)
        return QStringLiteral("Please specify a Date before proceeding.");
    return {};
}

// Takes its JobNo from the caller, unlike AddRecord, so the number must be new: if the header
// exists, the insert would clash with it or repeat it.
void AddWaterRecord(int JobNo, int PumpID, TDateTime TheDate)
{
    const TMemberInfo &M = Member(TMember::Water);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The items first, then the header: both or neither.
        GenerateInTransaction(M, JobNo);
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (JobNo, ClientID, PumpID, TheDate) VALUES (:j, :c, :p, :d)")
                                 .arg(M.Header),
                             {{QStringLiteral("j"), JobNo},
                              {QStringLiteral("c"), Client()},
                              {QStringLiteral("p"), PumpID},
                              {QStringLiteral("d"), DateOrNull(TheDate)}});
    });
}

void SaveWaterHeader(int JobNo, int PumpID, TDateTime TheDate)
{
    const TMemberInfo &M = Member(TMember::Water);
    // Logs the stored row ahead of the update, in the same order as SaveHeader; the detail rows
    // are not touched.
    EditOrDelete::GetEditOrDelete()->LogEditsForSQL(M.Header,
                                                    QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2").arg(M.Header).arg(JobNo));
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET PumpID = :p, TheDate = :d WHERE JobNo = :j").arg(M.Header),
                         {{QStringLiteral("j"), JobNo}, {QStringLiteral("p"), PumpID}, {QStringLiteral("d"), DateOrNull(TheDate)}});
}

QList<TGrowthStage> GrowthStages(bool VitOnly)
{
    QList<TGrowthStage> list;
    // The narrower list joins the stages to crop rows, where a stage can occur several times,
    // hence the DISTINCT; the full list reads the master table alone and needs none.
    auto q = dbUtil::OpenQuery(
        VitOnly ? QStringLiteral("SELECT DISTINCT Stage, GrowthStagesMaster.GrowthID FROM GrowthStagesMaster INNER JOIN "
                                 "GrowthStages ON GrowthStages.GrowthID = GrowthStagesMaster.GrowthID WHERE CropID = "
                                 "-999 ORDER BY Stage")
                : QStringLiteral("SELECT Stage, GrowthID FROM GrowthStagesMaster ORDER BY Stage"),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        list.append({Int(q.get(), "GrowthID"), Text(q.get(), "Stage")});
    return list;
}

namespace {
// Columns are read by position, so the query must select the ID first and the name second.
QList<TListEntry> Entries(const QString &SQL)
{
    QList<TListEntry> list;
    auto q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        list.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    return list;
}
} // namespace

QList<TListEntry> SoilZones()
{
    return Entries(QStringLiteral("SELECT SoilID, Soil FROM SoilList ORDER BY Soil"));
}

QList<TListEntry> SoilTestDepthList()
{
    // TestDepth is the entry's display text here; the ID beside it is what a soil record stores as
    // TestDepthID.
    return Entries(QStringLiteral("SELECT TestDepthID, TestDepth FROM SoilTestDepths ORDER BY TestDepth"));
}

// Fills the three texts only when it returns true. Because both joins are inner, a record whose
// paddock or farm cannot be found gives false just like an unknown JobNo.
bool SoilRecordPlace(int JobNo, QString &Year, QString &Pdk, QString &Farm)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT SoilRecs.[Year], PdkStats.Pdk, Farms.Farm FROM (SoilRecs "
                                                   "INNER JOIN PdkStats ON SoilRecs.PdkID = PdkStats.PdkID) INNER JOIN "
                                                   "Farms ON PdkStats.FarmID = Farms.FarmID WHERE SoilRecs.JobNo = :j"),
                                    {{QStringLiteral("j"), JobNo}});
    if (q->Eof())
        return false;
    Year = Text(q.get(), "Year");
    Pdk = Text(q.get(), "Pdk");
    Farm = Text(q.get(), "Farm");
    return true;
}

QList<TVirusTestType> VirusTestTypes()
{
    QList<TVirusTestType> list;
    auto q = dbUtil::OpenQuery(
        QStringLiteral("SELECT VirusTestType, VirusTestTypeID FROM VirusTestTypes ORDER BY VirusTestType"),
        dbUtil::ooReRaise);
    // Fields are read by name here, so the select may list the name before the ID.
    for (q->First(); !q->Eof(); q->Next())
        list.append({Int(q.get(), "VirusTestTypeID"), Text(q.get(), "VirusTestType")});
    return list;
}

// Returns the refusal's message, or an empty text when the name may be used. ExceptID is the type
// being renamed, so keeping its own name is no clash.
QString VirusTestTypeNameRefused(const QString &Name, int ExceptID)
{
    // Cut to the stored length before the search, so two names that differ only after the 50th
    // character count as the same.
    const QString name = SysUtils::LeftChars(Name.trimmed(), 50);
    if (name.isEmpty())
        return QStringLiteral("\"Virus Test Type\" must have a value\n\nPlease try again.");
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT VirusTestTypeID FROM VirusTestTypes WHERE VirusTestTypeID <> "
                                                   ":Except AND ") +
                                        dbUtil::SameNameCondition(QStringLiteral("VirusTestType"), QStringLiteral("Param")),
                                    {{QStringLiteral("Except"), ExceptID}, {QStringLiteral("Param"), name}});
    return q->Eof() ? QString()
                    : QStringLiteral("Virus Test Type \"%1\" already exists\n\nPlease try again.").arg(name);
}

// Stores the name without testing it; VirusTestTypeNameRefused has to be asked beforehand, or an
// empty or repeated name gets in.
int AddVirusTestType(const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO VirusTestTypes (VirusTestTypeID, VirusTestType) VALUES (:i, :n)"),
                         {{QStringLiteral("i"), id}, {QStringLiteral("n"), SysUtils::LeftChars(Name.trimmed(), 50)}});
    return id;
}

void RenameVirusTestType(int ID, const QString &Name)
{
    // Records refer to the type by its ID, so they show the new name without being changed
    // themselves.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE VirusTestTypes SET VirusTestType = :n WHERE VirusTestTypeID = :i"),
                         {{QStringLiteral("i"), ID}, {QStringLiteral("n"), SysUtils::LeftChars(Name.trimmed(), 50)}});
}

bool VirusTestTypeInUse(int ID)
{
    // Counts the records of all clients, as the list of types carries no client either.
    return dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM VirusRecs WHERE VirusTestTypeID = %1").arg(ID),
                                    0) > 0;
}

// Ask VirusTestTypeInUse first, since nothing is checked here. HeaderSelect joins the types with
// an inner join, so records of a deleted type would no longer appear in any list though their rows
// remain.
void DeleteVirusTestType(int ID)
{
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM VirusTestTypes WHERE VirusTestTypeID = :i"), {{QStringLiteral("i"), ID}});
}

} // namespace LabTests
