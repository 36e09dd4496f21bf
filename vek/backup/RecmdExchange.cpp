/*
 * Moves recommendations in and out as zipped XML. For an import, FillKbmTableFromZippedXMLFile
 * unpacks the file and ReadRecommendationXML fills a TRecmdTable; SourceAreas condenses its rows
 * into areas, and WriteRecommendations stores the rows mapped to local areas in one transaction.
 * For an export, DoXMLZipExport creates the XML, has it filled through a callback and compresses
 * it, while WriteRecommendationFile writes the list tables and the selected rows. RecmdFields is
 * the field list that reading and sorting share. Both directions use the one global GlobalFileIO
 * object, so they must not overlap.
 */
#include "vek/backup/RecmdExchange.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/TableObjects.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/db/RecsIDs.h"
#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace RecmdExchange {

namespace {

const QString kRoutine = QStringLiteral("fmImportDataset.DoImportRecommendations()");

// The statements of an import, counted for the test hook.
int &StatementCount()
{
    // One counter for the whole process; WriteRecommendations sets it back to 0 when it starts.
    static int count = 0;
    return count;
}

// The INSERT statements built in this code pass through here. The hook gets the number before the
// statement runs, so a hook that throws at 3 leaves two statements executed. Writes made inside
// PABR, Formulae or the cost and diary updates are not counted.
void RunStatement(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    if (const auto &hook = Registry::Entry<TStatementHook>())
        hook(++StatementCount());
    dbUtil::ExecBoundSQL(SQL, Values);
}

bool Same(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The value of a field as the file gives it; invalid when the field cannot take it.
QVariant FieldValue(const TRecmdField &Field, const QString &Text)
{
    switch (Field.Type) {
    case rfFloat: {
        double v = 0;
        // Text that is no number gives an invalid value, and the reader then leaves the field out
        // of the row, so a missing rate stays distinct from a rate of 0.
        if (!SysUtils::TryStrToFloat(Global::ToLocalDecimalSeparator(Text.trimmed()), v,
                                     SysUtils::FormatSettings()))
            return {};
        return v;
    }
    case rfInteger: {
        bool ok = false;
        // Takes whole numbers only: " 12 " gives 12, while "12.0" and an empty text give an
        // invalid value.
        const int v = Text.trimmed().toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case rfDateTime: {
        // Today by the program's clock when the text cannot be read.
        const QString local = Global::NormaliseDateTimeText(Text, Global::idkDateTime, false);
        TDateTime v = 0;
        // This type has no invalid result, so a date element present in the file puts some date
        // into the row; the date is absent only when the element itself is.
        if (!SysUtils::TryStrToDateTime(local, v))
            v = SysUtils::DateOf(SysUtils::ProgramNow());
        return v;
    }
    case rfBoolean:
        // The text is compared as it stands, without trimming. Anything outside these spellings,
        // such as "Yes", is invalid rather than false.
        if (Same(Text, QStringLiteral("True")) || Text == QStringLiteral("1") || Text == QStringLiteral("-1"))
            return true;
        if (Same(Text, QStringLiteral("False")) || Text == QStringLiteral("0"))
            return false;
        return {};
    default:
        return Text;
    }
}

} // namespace

// ---- The table

const QList<TRecmdField> &RecmdFields()
{
    // A field not listed here is dropped on reading and ignored by Sort. Some columns carry
    // another quantity depending on the kind of record: WriteRecommendations stores GroundSpd as
    // WorkedArea for CropRecs and as Hours for IrriRecs, and Rate as Hours for MachRecs. Check
    // these uses before changing a type.
    static const QList<TRecmdField> fields = {
        {"RecNum", rfInteger},         {"TheDate", rfDateTime},       {"Label1", rfText},
        {"Item", rfText},              {"JobArea", rfFloat},          {"Rate", rfFloat},
        {"StartOrRecheckedDate", rfDateTime},
        {"Year", rfText},              {"Farm", rfText},              {"Pdk", rfText},
        {"Crop", rfText},              {"Variety", rfText},           {"CropCode", rfText},
        {"Applied", rfBoolean},        {"Unit", rfText},              {"TableName", rfText},
        {"EndDate", rfDateTime},       {"ConcentrationFactor", rfFloat}, {"PcWater", rfFloat},
        {"WaterRate", rfFloat},        {"GroundSpd", rfFloat},        {"BandPc", rfFloat},
        {"ConfigPc", rfFloat},         {"TotalWater", rfFloat},       {"Pressure", rfFloat},
        {"TankVolume", rfFloat},       {"Vigour", rfText},           {"SprayerMethodID", rfInteger},
        {"GrowthStage", rfText},       {"PestStage", rfText},         {"Inspection", rfInteger},
        {"ObservationCount", rfInteger}, {"LabrID", rfInteger},       {"Notes", rfMemo},
        {"Comments", rfMemo}};
    return fields;
}

// Ignores case. The pointer leads into the static list, so it stays valid and is not the caller's
// to delete; an unknown name gives null.
const TRecmdField *FindRecmdField(const QString &Name)
{
    for (const TRecmdField &f : RecmdFields())
        if (Same(f.Name, Name))
            return &f;
    return nullptr;
}

// Fields is a list such as "RecNum;Item", the most significant name first. Rows equal in all the
// names keep their present order, and unknown names are passed over.
void TRecmdTable::Sort(const QString &Fields)
{
    const QStringList names = Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::stable_sort(Rows.begin(), Rows.end(), [&](const TRecmdRow &A, const TRecmdRow &B) {
        for (const QString &name : names) {
            const TRecmdField *f = FindRecmdField(name);
            if (!f)
                continue;
            const QVariant a = A.Value(f->Name), b = B.Value(f->Name);
            // A row without the value comes before one that has it; two without it count as equal
            // and the next name decides. The comparison needs this fixed rule to stay a consistent
            // ordering, which the sort relies on.
            if (!a.isValid() || !b.isValid()) {
                if (a.isValid() != b.isValid())
                    return !a.isValid();
                continue;
            }
            int c = 0;
            // Texts compare without case, the other types as numbers, so RecNum 9 comes before 10,
            // which a text comparison would turn round.
            if (f->Type == rfText || f->Type == rfMemo)
                c = a.toString().compare(b.toString(), Qt::CaseInsensitive);
            else
                c = a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

// ---- Reading

bool ReadRecommendationXML(const QString &XMLFile, const QString &TableElement, TRecmdTable &Table)
{
    // Rows are added to those already in Table; clearing it is the caller's part. The result is
    // false only when the file holds no table data. A file that lacks the wanted table still gives
    // true, with no rows added.
    pt_XMLBase::TXMLImportBase reader;
    reader.OneRecordAtATime = true;
    reader.OpenReadXMLFile(XMLFile);
    if (!reader.FileContainsTableData()) {
        reader.CloseXMLFile();
        return false;
    }
    // Only a table's opening line is consumed, so the search runs line by line through the other tables.
    while (reader.NextTable() != 0 && !reader.Eof())
        if (Same(reader.TableName, TableElement))
            break;
    // The search also ends when the tables or the file run out, so the name is tested again to
    // tell a hit from that.
    if (Same(reader.TableName, TableElement)) {
        while (!reader.IsEndOfTables() && !reader.IsEndOfTable()) {
            reader.ReadNextRecord();
            if (!reader.CurrentRecord || reader.CurrentRecord->FieldCount == 0)
                continue;
            TRecmdRow row;
            for (const pt_XMLBase::TFieldDefinition &def : reader.CurrentRecord->Fields)
                if (const TRecmdField *field = FindRecmdField(def.FieldName)) {
                    // Stored under the field list's spelling, not the file's, so later lookups do
                    // not depend on how the file writes the name.
                    const QVariant value = FieldValue(*field, def.FieldValue);
                    if (value.isValid())
                        row.Values.insert(field->Name, value);
                }
            Table.Rows.push_back(std::move(row));
            reader.ClearRecords();
        }
    }
    reader.CloseXMLFile();
    return true;
}

// Table and Extracted are emptied before any check. Extracted is set as soon as the member is
// unpacked, so it names a file even when reading it then fails, and that file is not deleted here.
// Errors are shown here and become false; rows read before an error stay in Table, so go by the
// result, not by the row count.
bool FillKbmTableFromZippedXMLFile(TRecmdTable &Table, const QString &ZipFile, const QString &Caption,
                                   const QString &TableElement, QString &Extracted)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    Table.Rows.clear();
    Extracted.clear();
    if (ZipFile.isEmpty() || !QFileInfo::exists(ZipFile))
        return false;
    try {
        // Freeing before creating starts the operation on a new object. It is left in place on
        // return, unlike in DoXMLZipExport, which frees it at the end.
        GlobalFileIO::FreeGlobalFileIO();
        GlobalFileIO::CreateGlobalFileIO();
        GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
        io->OperationCaption = Caption;
        QString xml;
        if (!io->ExtractFileFromZIP(ZipFile, io->PrivateFolder(), xml) || xml.isEmpty() || !QFileInfo::exists(xml))
            return false;
        Extracted = xml;
        return ReadRecommendationXML(xml, TableElement, Table);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.FillKbmTableFromZippedXMLFile()"));
        return false;
    }
}

// ---- Areas

std::vector<TSourceArea> SourceAreas(const TRecmdTable &Table)
{
    // Gives one entry per distinct label. The first row with a label supplies the area's data, so
    // WorkedArea is that row's JobArea and not a sum over the rows.
    std::vector<TSourceArea> areas;
    for (const TRecmdRow &row : Table.Rows) {
        // A row that lacks the farm or the paddock name cannot be assigned to an area and is left
        // out of the list.
        if (row.Text(QStringLiteral("Farm")).isEmpty() || row.Text(QStringLiteral("Pdk")).isEmpty())
            continue;
        auto area = std::make_unique<TAreaInfo>();
        area->Farm = row.Text(QStringLiteral("Farm"));
        area->Pdk = row.Text(QStringLiteral("Pdk"));
        area->CropCode = row.Text(QStringLiteral("CropCode"));
        area->WorkedArea = row.Float(QStringLiteral("JobArea"));
        // The file gives names, not local IDs, so both start as -999.
        area->FarmID = -999;
        area->PdkID = -999;
        // The crop on a sowing row is the one to be sown, not the one standing there, so it does
        // not become part of the area.
        if (!Same(row.Text(QStringLiteral("TableName")), QStringLiteral("CropRecs"))) {
            area->CropName = row.Text(QStringLiteral("Crop"));
            area->VarietyText = row.Text(QStringLiteral("Variety"));
        }
        // Farm "Home", paddock "P1", crop "Wheat", variety "Red" and code "A" give "Home : P1 -
        // Wheat Red  (A)". A sowing row for the same paddock gives "Home : P1" and the code "#",
        // so the two are separate areas.
        QString text = area->Farm + QStringLiteral(" : ") + area->Pdk;
        if (!area->CropName.isEmpty() && !area->VarietyText.isEmpty())
            text = QString(text + QStringLiteral(" - ") + area->CropName + QLatin1Char(' ') + area->VarietyText).trimmed() +
                   QStringLiteral("  (") + area->CropCode + QLatin1Char(')');
        else
            area->CropCode = QStringLiteral("#");
        const bool known = std::any_of(areas.begin(), areas.end(), [&](const TSourceArea &a) { return Same(a.Text, text); });
        if (!known)
            areas.push_back({text, std::move(area)});
    }
    std::stable_sort(areas.begin(), areas.end(),
                     [](const TSourceArea &A, const TSourceArea &B) { return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0; });
    return areas;
}

// Tells whether a row of the file belongs to an area made by SourceAreas. Farm and paddock must
// match exactly; then a sowing row needs the area with code "#", and a row of another kind needs
// the same crop and variety.
bool RowListed(const TRecmdRow &Row, const TAreaInfo &Area, bool ExcludePrior, TDateTime Today)
{
    if (Row.Text(QStringLiteral("Farm")) != Area.Farm || Row.Text(QStringLiteral("Pdk")) != Area.Pdk)
        return false;
    const bool sowing = Same(Row.Text(QStringLiteral("TableName")), QStringLiteral("CropRecs"));
    if (sowing ? Area.CropCode != QStringLiteral("#")
               : (Row.Text(QStringLiteral("Crop")) != Area.CropName ||
                  Row.Text(QStringLiteral("Variety")) != Area.VarietyText))
        return false;
    // Both sides lose their time of day, so with Today at 14:30 a row dated 08:00 the same day is
    // still listed and one from the day before is not.
    return !ExcludePrior || SysUtils::DateOf(Row.Date(QStringLiteral("TheDate"))) >= SysUtils::DateOf(Today);
}

// The codes "#" and "@" count as no crop, as they do in WriteRecommendations. An observation is
// refused unless this holds, because its record takes CropID and VarietyID from the area.
bool CroppedWithVariety(const TAreaInfo &Area)
{
    return Area.CropCode != QStringLiteral("#") && Area.CropCode != QStringLiteral("@") && Area.CropID != -1 &&
           Area.VarietyID >= 1;
}

// These three kinds all end up in CMonRecs, where CMonType tells them apart. The import calls this
// only after its tests for the other kinds except irrigation.
bool IsObservationKind(const QString &TableName)
{
    return Same(TableName, QStringLiteral("PestRecs")) || Same(TableName, QStringLiteral("WeedRecs")) ||
           Same(TableName, QStringLiteral("CmonRecs"));
}

// A rate of 1.5 with unit "kg" gives "1.5 kg", and 2 without a unit gives "2", the trailing blank
// being trimmed. At most three decimals are shown. Without a rate the text is empty even if the
// row has a unit.
QString RateText(const TRecmdRow &Row)
{
    if (!Row.Has(QStringLiteral("Rate")))
        return {};
    return QString(SysUtils::FormatFloat(QStringLiteral("#########0.###"), Row.Float(QStringLiteral("Rate"))) +
                   QLatin1Char(' ') + Row.Text(QStringLiteral("Unit")))
        .trimmed();
}

// ---- Import

int LookupListID(const QString &Name, const QString &Table, const QString &NameField, const QString &IDField)
{
    // An empty name means the row names nothing, so it is answered as not found without a query.
    if (Name.isEmpty())
        return 0;
    // Max returns one row even when nothing matches, and its null is taken as 0, the callers' sign
    // for not found. If the name occurs twice, the higher ID wins. Table and field names become
    // part of the SQL text, so pass constants there and never text from a file; the name itself is
    // bound.
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Max([%1]) AS ID FROM [%2] WHERE [%3] = :Name")
                                        .arg(IDField, Table, NameField),
                                    {{QStringLiteral("Name"), Name}});
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("ID"))->AsInteger();
}

// Adds a row unless one with the same key values exists. An existing row is left as it is: the
// extra values are neither compared nor updated. Key values must not be null, since an equality
// test with null matches no row and a new one would be added at every call.
void CreateConfigTableRecord(const QString &Table, const QStringList &KeyFields, const QVariantList &KeyValues,
                             const QStringList &ExtraFields, const QVariantList &ExtraValues)
{
    const QString prefix = QStringLiteral("fmImportDataset.CreateConfigTableRecord() - ");
    if (KeyFields.isEmpty() || KeyValues.isEmpty())
        throw Exception(prefix + QStringLiteral("Field or Values list not a variant array"));
    if (KeyFields.size() != KeyValues.size())
        throw Exception(prefix + QStringLiteral("Field and Values list elements dont match"));
    if (ExtraFields.size() != ExtraValues.size())
        throw Exception(prefix + QStringLiteral("Extra Field and Values list elements dont match"));
    // The list serves both statements: K0, K1 and so on are bound in the count and again in the
    // INSERT. The extra values E0, E1 are appended only after the count, whose SQL has no such
    // parameters.
    dbUtil::TBoundValues values;
    QStringList where;
    for (int i = 0; i < KeyFields.size(); ++i) {
        where << QStringLiteral("([%1] = :K%2)").arg(KeyFields[i]).arg(i);
        values.append({QStringLiteral("K%1").arg(i), KeyValues[i]});
    }
    auto existing = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) AS N FROM [%1] WHERE ").arg(Table) +
                                               where.join(QStringLiteral(" AND ")),
                                           values);
    if (existing->FieldByName(QStringLiteral("N"))->AsInteger() > 0)
        return;
    QStringList columns, params;
    for (int i = 0; i < KeyFields.size(); ++i) {
        columns << QLatin1Char('[') + KeyFields[i] + QLatin1Char(']');
        params << QStringLiteral(":K%1").arg(i);
    }
    for (int i = 0; i < ExtraFields.size(); ++i) {
        columns << QLatin1Char('[') + ExtraFields[i] + QLatin1Char(']');
        params << QStringLiteral(":E%1").arg(i);
        values.append({QStringLiteral("E%1").arg(i), ExtraValues[i]});
    }
    RunStatement(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                     .arg(Table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                 values);
}

bool ListRowUsed(const QString &TableName, const std::function<QString(const QString &)> &Row,
                 const std::function<QString(const QString &)> &XML, const TRecmdTable &Table)
{
    // Each condition: pairs of (table field, value) that must all hold; a list of alternatives.
    using TCondition = QList<QPair<QString, QString>>;
    // The result is true when a mapped row of Table meets at least one alternative in full. A
    // table not named below, or one whose names are all empty, leaves the list empty and so gives
    // false.
    QList<TCondition> alternatives;
    // An empty name is left out because it would match the rows in which the field is empty.
    const auto one = [&](const QString &Field, const QString &Value) {
        if (!Value.isEmpty())
            alternatives.append(TCondition{{Field, Value}});
    };
    const QString t = TableName.toLower();
    if (t == QLatin1String("units")) {
        // A unit can be written either way: with Unit "L" and LongUnit "Litre", a row holding
        // either text counts as using it.
        one(QStringLiteral("Unit"), Row(QStringLiteral("Unit")));
        one(QStringLiteral("Unit"), Row(QStringLiteral("LongUnit")));
    } else if (t == QLatin1String("packages")) {
        one(QStringLiteral("Unit"), Row(QStringLiteral("PackName")));
        one(QStringLiteral("Unit"), Row(QStringLiteral("ShortName")));
    } else if (t == QLatin1String("machops")) {
        // A machine operation's description is looked for in PestStage, not in Item, which for
        // machine work holds the method's name.
        one(QStringLiteral("PestStage"), Row(QStringLiteral("Description")));
    } else if (t == QLatin1String("worklist")) {
        one(QStringLiteral("Item"), Row(QStringLiteral("Method")));
    } else if (t == QLatin1String("growthstagesmaster")) {
        one(QStringLiteral("GrowthStage"), Row(QStringLiteral("Stage")));
    } else if (t == QLatin1String("targetslist")) {
        one(QStringLiteral("Item"), Row(QStringLiteral("ItemName")));
    } else if (t == QLatin1String("cmonitemsmaster")) {
        one(QStringLiteral("Item"), Row(QStringLiteral("Item")));
    } else if (t == QLatin1String("peststages")) {
        one(QStringLiteral("PestStage"), Row(QStringLiteral("PestStage")));
    } else if (t == QLatin1String("consumables")) {
        one(QStringLiteral("Item"), Row(QStringLiteral("Consumable")));
    } else if (t == QLatin1String("cropnames")) {
        one(QStringLiteral("Crop"), Row(QStringLiteral("CropName")));
    } else if (t == QLatin1String("cropvarieties")) {
        one(QStringLiteral("Variety"), Row(QStringLiteral("Variety")));
    } else if (t == QLatin1String("fertnutrlist")) {
        one(QStringLiteral("Item"), XML(QStringLiteral("Consumable")));
    } else if (t == QLatin1String("harvmonsel")) {
        one(QStringLiteral("Crop"), XML(QStringLiteral("CropName")));
    } else if (t == QLatin1String("growthstages")) {
        // The stage alone is not enough here: the entry belongs to one crop, so crop and stage
        // must occur in the same row.
        if (!XML(QStringLiteral("CropName")).isEmpty() && !XML(QStringLiteral("Stage")).isEmpty())
            alternatives.append(TCondition{{QStringLiteral("Crop"), XML(QStringLiteral("CropName"))},
                                           {QStringLiteral("GrowthStage"), XML(QStringLiteral("Stage"))}});
    } else if (t == QLatin1String("cmonitems")) {
        if (!XML(QStringLiteral("CropName")).isEmpty() && !XML(QStringLiteral("Stage")).isEmpty())
            alternatives.append(TCondition{{QStringLiteral("Crop"), XML(QStringLiteral("CropName"))},
                                           {QStringLiteral("GrowthStage"), XML(QStringLiteral("Stage"))},
                                           {QStringLiteral("Item"), XML(QStringLiteral("Item"))}});
    } else if (t == QLatin1String("pestlist")) {
        if (!XML(QStringLiteral("CropName")).isEmpty() && !XML(QStringLiteral("ItemName")).isEmpty())
            alternatives.append(TCondition{{QStringLiteral("Crop"), XML(QStringLiteral("CropName"))},
                                           {QStringLiteral("Item"), XML(QStringLiteral("ItemName"))}});
    }
    for (const TRecmdRow &row : Table.Rows) {
        // Rows not mapped to a local area do not count, so they do not make a list entry used.
        if (!row.RecordMapped)
            continue;
        for (const TCondition &c : alternatives)
            if (std::all_of(c.begin(), c.end(), [&](const auto &p) { return row.Text(p.first) == p.second; }))
                return true;
    }
    return false;
}

namespace {

// What the rows of one recommendation share. There is one per RecNum of the file for the whole
// import, so a recommendation over three paddocks gets a single JobNo, PABRID and number.
struct TImportRecmdInfo {
    int ClientID = 0;
    int RecNum = 0;
    TDateTime TheDate = 0;
    TDateTime StartOrRecheckedDate = 0;
    TDateTime EndDate = 0;
    int Number = 0;
    QString Text;
    int JobNo = 0;
    int PABRID = 0;
    QString Notes;
    // Set once the recommendation's own record is stored, so a further area of the same
    // recommendation does not store it again.
    bool PABRWritten = false;
};

// A field absent from the file is stored as null and not as 0 or an empty text.
QVariant NullOr(const TRecmdRow &Row, const QString &Field)
{
    return Row.Has(Field) ? Row.Value(Field) : QVariant();
}

// Here 0 and negative numbers are stored as null too, not just absent fields.
QVariant IntOrNull(const TRecmdRow &Row, const QString &Field)
{
    return Row.Has(Field) && Row.Int(Field) > 0 ? QVariant(Row.Int(Field)) : QVariant();
}

// Gathers the columns and values of one INSERT: Prefix starts the record, Add appends to it, Write
// sends it and clears the lists. It holds a reference to the area, which must outlive it.
class TRecordWriter {
  public:
    explicit TRecordWriter(const TAreaInfo &Local) : Local(Local) {}

    void Exec(const QString &SQL, const dbUtil::TBoundValues &Values) { RunStatement(SQL, Values); }

    // The leading columns: ClientID, JobNo, PdkID, Year, [CropCode], [Area], TheDate, Applied, URI, PABRID.
    void Prefix(const TImportRecmdInfo &Info, const TRecmdRow &Row, bool WithCropCode, bool WithArea)
    {
        // Both lists are assigned, not extended, so Prefix has to come before any Add of the same
        // record; an earlier Add would be lost.
        Columns = {QStringLiteral("ClientID"), QStringLiteral("JobNo"), QStringLiteral("PdkID"), QStringLiteral("[Year]")};
        Values = {{QStringLiteral("ClientID"), Info.ClientID},
                  {QStringLiteral("JobNo"), Info.JobNo},
                  {QStringLiteral("PdkID"), Local.PdkID},
                  {QStringLiteral("Year"), Row.Text(QStringLiteral("Year"))}};
        if (WithCropCode)
            Add(QStringLiteral("CropCode"), Local.CropCode);
        if (WithArea)
            Add(QStringLiteral("Area"), NullOr(Row, QStringLiteral("JobArea")));
        // The date is a column without an entry in Values, because it goes into the SQL text as a
        // literal. Write relies on exactly this column having no value.
        Columns << QStringLiteral("TheDate");
        Params << QString();
        Add(QStringLiteral("Applied"), Row.Value(QStringLiteral("Applied")).toBool() ? 1 : 0);
        Add(QStringLiteral("URI"), URI::GenerateURI());
        Add(QStringLiteral("PABRID"), Info.PABRID);
        DateLiteral = dbUtil::DateToSQL(Info.TheDate);
    }
    // The parameter's name comes from the current length of Values, which keeps it unique within a
    // record. Prefix puts in four values first, so the first one added is P4.
    void Add(const QString &Column, const QVariant &Value)
    {
        Columns << Column;
        Values.append({QStringLiteral("P%1").arg(Values.size()), Value});
    }
    void Write(const QString &Table)
    {
        QStringList params;
        // Counts values, not columns, since the date uses none. With crop code and area present,
        // Applied is the eighth column but takes the seventh value, P6. A column added without a
        // value would shift the ones after it.
        int v = 0;
        for (const QString &column : Columns) {
            if (column == QLatin1String("TheDate")) {
                params << DateLiteral;
                continue;
            }
            params << QLatin1Char(':') + Values[v].first;
            ++v;
        }
        Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(Table, Columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
             Values);
        Columns.clear();
        Values.clear();
        Params.clear();
    }

    const TAreaInfo &Local;
    QStringList Columns;
    QStringList Params;
    dbUtil::TBoundValues Values;
    QString DateLiteral;
};

} // namespace

// Stores the mapped rows in one transaction, so an error takes back the whole import. Within an
// area the rows of one RecNum must stand next to each other, because each unbroken run is handled
// as one group with one spray record. Written counts recommendations with at least one stored row,
// not rows; Refused lists the rows passed over, which do not stop the import.
TWriteResult WriteRecommendations(const std::vector<TMappedArea> &Areas)
{
    StatementCount() = 0;
    TWriteResult result;
    // The lists do not change while the records are written: each name is looked up once.
    QHash<QString, int> found;
    // A name that is not found is kept as 0 and not queried again either. The import itself adds
    // rows only to GrowthStages, PestList and CMonItems among the lists, and no lookup here reads
    // those, so a kept result cannot go stale.
    const auto LookupListID = [&found](const QString &Name, const QString &Table, const QString &NameField,
                                       const QString &IDField) {
        // The separator character keeps the four parts apart, so two different sets of names do
        // not run together into the same key.
        const QString key = Name + u'\x1f' + Table + u'\x1f' + NameField + u'\x1f' + IDField;
        const auto at = found.constFind(key);
        if (at != found.constEnd())
            return at.value();
        const int id = RecmdExchange::LookupListID(Name, Table, NameField, IDField);
        found.insert(key, id);
        return id;
    };
    QStringList refused;
    // A row passed over, with why: its recommendation's number, its item and the list or area that lacks it.
    const auto refuse = [&refused](const TRecmdRow &Row, const TAreaInfo &Local, const QString &Why) {
        // A sowing row may have no item and is then named by its crop. A typical text is
        // "Recommendation 12, Urea on Home : P1: the product is not in this client's consumables",
        // with the local farm and paddock. The three texts go into one arg call, so a percent sign
        // and digit inside a name is not taken for a marker.
        const QString item = Row.Text(QStringLiteral("Item")).trimmed();
        refused << QStringLiteral("Recommendation %1, %2 on %3: %4")
                       .arg(Row.Int(QStringLiteral("RecNum")))
                       .arg(item.isEmpty() ? Row.Text(QStringLiteral("Crop")).trimmed() : item,
                            QString(Local.Farm + QStringLiteral(" : ") + Local.Pdk).trimmed(), Why);
    };
    int written = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // Set back inside the body, so that running it again would not add to the results of an
        // earlier run.
        refused.clear();
        written = 0;
        QMap<int, TImportRecmdInfo> infos;
        // The paddock-years' costs and the diary's days are brought up to date once each, at the end.
        QMap<QPair<int, QString>, dbRecs::TRecsIDSet> costs;
        QList<TDateTime> days;
        const int clientID = AppContext::CurrentClientID;
        for (const TMappedArea &area : Areas) {
            const TAreaInfo &local = *area.Local;
            size_t i = 0;
            // The inner loop moves i on by at least one row, since the row at i always has the
            // number just read; this is what ends the outer loop.
            while (i < area.Rows.size()) {
                const int recNum = area.Rows[i]->Int(QStringLiteral("RecNum"));
                if (!infos.contains(recNum)) {
                    // The first row met for a number supplies the dates and the notes for the
                    // whole recommendation. The records of later rows are stored under this
                    // TheDate, not under their own.
                    const TRecmdRow &first = *area.Rows[i];
                    TImportRecmdInfo info;
                    info.ClientID = clientID;
                    info.RecNum = recNum;
                    info.TheDate = first.Date(QStringLiteral("TheDate"));
                    info.StartOrRecheckedDate = first.Date(QStringLiteral("StartOrRecheckedDate"));
                    info.EndDate = first.Date(QStringLiteral("EndDate"));
                    PABR::GetNextRecommendationNumberDisplay(info.Number, info.Text);
                    info.JobNo = Formulae::GetNextPrimaryID();
                    info.PABRID = Formulae::GetNextPrimaryID();
                    info.Notes = first.Text(QStringLiteral("Notes")).trimmed();
                    infos.insert(recNum, info);
                }
                TImportRecmdInfo &info = infos[recNum];
                bool anyWritten = false;
                // Belongs to one recommendation on one area: its chemicals share a spray record,
                // and the next area gets a new one.
                int sprayID = 0;
                QString year;
                dbRecs::TRecsIDSet kinds;
                for (; i < area.Rows.size() && area.Rows[i]->Int(QStringLiteral("RecNum")) == recNum; ++i) {
                    const TRecmdRow &row = *area.Rows[i];
                    year = row.Text(QStringLiteral("Year"));
                    TRecordWriter w(local);
                    const QString kind = row.Text(QStringLiteral("TableName")).toLower();
                    // The kind is noted before the row is checked, so a refused row's kind is
                    // included as well if another row of the group is stored. Names without a
                    // number in the range 0 to 55 are left out.
                    if (const int recsID = dbRecs::GetRecsIDForTableName(kind); recsID >= 0 && recsID < 56)
                        kinds.set(size_t(recsID));
                    const bool cropped = local.CropCode != QStringLiteral("#") && local.CropCode != QStringLiteral("@");
                    if (kind == QLatin1String("chemrecs")) {
                        const int conID = LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("Consumables"),
                                                       QStringLiteral("Consumable"), QStringLiteral("ConID"));
                        // Checked before anything is written for the row, so a refused chemical
                        // creates no spray record.
                        if (conID == 0) {
                            refuse(row, local, QStringLiteral("the chemical is not in this client's consumables"));
                            continue;
                        }
                        const int growthID = LookupListID(row.Text(QStringLiteral("GrowthStage")),
                                                          QStringLiteral("GrowthStagesMaster"), QStringLiteral("Stage"),
                                                          QStringLiteral("GrowthID"));
                        // The first accepted chemical supplies the water, tank and sprayer values
                        // for the shared record; the same fields of the following rows are not
                        // stored.
                        if (sprayID == 0) {
                            sprayID = Formulae::GetNextPrimaryID();
                            w.Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, GrowthID, WaterRate, "
                                                  "TankVolume, TotalWater, SprayerMethodID, GroundSpd, BandPC, "
                                                  "ConfigPC, Pressure, Vigour, URI) VALUES (:C, :S, :G, :WR, :TV, "
                                                  ":TW, :SM, :GS, :BP, :CP, :PR, :VG, :URI)"),
                                   {{QStringLiteral("C"), info.ClientID},
                                    {QStringLiteral("S"), sprayID},
                                    {QStringLiteral("G"), growthID > 0 ? QVariant(growthID) : QVariant()},
                                    {QStringLiteral("WR"), NullOr(row, QStringLiteral("WaterRate"))},
                                    {QStringLiteral("TV"), NullOr(row, QStringLiteral("TankVolume"))},
                                    {QStringLiteral("TW"), NullOr(row, QStringLiteral("TotalWater"))},
                                    {QStringLiteral("SM"), NullOr(row, QStringLiteral("SprayerMethodID"))},
                                    {QStringLiteral("GS"), NullOr(row, QStringLiteral("GroundSpd"))},
                                    {QStringLiteral("BP"), NullOr(row, QStringLiteral("BandPc"))},
                                    {QStringLiteral("CP"), NullOr(row, QStringLiteral("ConfigPc"))},
                                    {QStringLiteral("PR"), NullOr(row, QStringLiteral("Pressure"))},
                                    {QStringLiteral("VG"), NullOr(row, QStringLiteral("Vigour"))},
                                    {QStringLiteral("URI"), URI::GenerateURI()}});
                        }
                        w.Prefix(info, row, true, true);
                        w.Add(QStringLiteral("ConID"), conID);
                        w.Add(QStringLiteral("Rate"), NullOr(row, QStringLiteral("Rate")));
                        w.Add(QStringLiteral("PCWater"), NullOr(row, QStringLiteral("PcWater")));
                        w.Add(QStringLiteral("ConcentrationFactor"), NullOr(row, QStringLiteral("ConcentrationFactor")));
                        w.Add(QStringLiteral("SprayID"), sprayID);
                        w.Write(QStringLiteral("ChemRecs"));
                        // The stage just used is added to the crop's own list if it is not there
                        // yet. Without a crop on the area there is no list to extend.
                        if (growthID > 0 && cropped)
                            CreateConfigTableRecord(QStringLiteral("GrowthStages"),
                                                    {QStringLiteral("CropID"), QStringLiteral("GrowthID")},
                                                    {local.CropID, growthID});
                    } else if (kind == QLatin1String("fertrecs") || kind == QLatin1String("sundrecs")) {
                        const bool fert = kind == QLatin1String("fertrecs");
                        const int conID = LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("Consumables"),
                                                       QStringLiteral("Consumable"), QStringLiteral("ConID"));
                        if (conID == 0) {
                            refuse(row, local, QStringLiteral("the product is not in this client's consumables"));
                            continue;
                        }
                        w.Prefix(info, row, true, true);
                        w.Add(QStringLiteral("ConID"), conID);
                        // The two tables differ only in the name of the column that takes the
                        // rate.
                        w.Add(fert ? QStringLiteral("Rate") : QStringLiteral("Quantity"), NullOr(row, QStringLiteral("Rate")));
                        w.Write(fert ? QStringLiteral("FertRecs") : QStringLiteral("SundRecs"));
                    } else if (kind == QLatin1String("machrecs") || kind == QLatin1String("manurecs")) {
                        const bool mach = kind == QLatin1String("machrecs");
                        const int methodID = LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("WorkList"),
                                                          QStringLiteral("Method"), QStringLiteral("MethodID"));
                        if (methodID == 0) {
                            refuse(row, local, QStringLiteral("the method is not in this client's work methods"));
                            continue;
                        }
                        w.Prefix(info, row, true, true);
                        w.Add(QStringLiteral("MethodID"), methodID);
                        // A machine record also takes the operation tied to the method in
                        // WorkList. Unlike the method, it may be missing and is then stored as 0.
                        if (mach)
                            w.Add(QStringLiteral("MachOpID"),
                                  LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("WorkList"),
                                               QStringLiteral("Method"), QStringLiteral("MachOpID")));
                        w.Add(QStringLiteral("Hours"), NullOr(row, QStringLiteral("Rate")));
                        w.Write(mach ? QStringLiteral("MachRecs") : QStringLiteral("ManuRecs"));
                    } else if (kind == QLatin1String("croprecs")) {
                        const int cropID = LookupListID(row.Text(QStringLiteral("Crop")), QStringLiteral("CropNames"),
                                                        QStringLiteral("CropName"), QStringLiteral("CropID"));
                        const int varietyID = LookupListID(row.Text(QStringLiteral("Variety")),
                                                           QStringLiteral("CropVarieties"), QStringLiteral("Variety"),
                                                           QStringLiteral("VarietyID"));
                        if (cropID == 0 || varietyID == 0) {
                            refuse(row, local, QStringLiteral("the crop or its variety is not in this client's lists"));
                            continue;
                        }
                        // The area's crop code is left out of the prefix because a sowing record
                        // is stored under the code "#" whatever the area holds now.
                        w.Prefix(info, row, false, true);
                        w.Add(QStringLiteral("CropCode"), QStringLiteral("#"));
                        w.Add(QStringLiteral("CropID"), cropID);
                        w.Add(QStringLiteral("VarietyID"), varietyID);
                        w.Add(QStringLiteral("SowRate"), NullOr(row, QStringLiteral("Rate")));
                        w.Add(QStringLiteral("WorkedArea"), NullOr(row, QStringLiteral("GroundSpd")));
                        w.Write(QStringLiteral("CropRecs"));
                    } else if (IsObservationKind(kind)) {
                        // The type also decides where the item is looked up: 0 in CMonItemsMaster,
                        // 1 for pests and 2 for weeds in TargetsList.
                        const int type = kind == QLatin1String("weedrecs") ? 2 : (kind == QLatin1String("pestrecs") ? 1 : 0);
                        if (!CroppedWithVariety(local)) {
                            refuse(row, local, QStringLiteral("an observation needs an area cropped with a variety"));
                            continue;
                        }
                        const int problemID =
                            type == 0 ? LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("CMonItemsMaster"),
                                                     QStringLiteral("Item"), QStringLiteral("ItemID"))
                                      : LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("TargetsList"),
                                                     QStringLiteral("ItemName"), QStringLiteral("ItemID"));
                        if (problemID == 0) {
                            refuse(row, local, QStringLiteral("the item is not in this client's observation lists"));
                            continue;
                        }
                        const int growthID = LookupListID(row.Text(QStringLiteral("GrowthStage")),
                                                          QStringLiteral("GrowthStagesMaster"), QStringLiteral("Stage"),
                                                          QStringLiteral("GrowthID"));
                        const int pestStageID = LookupListID(row.Text(QStringLiteral("PestStage")),
                                                             QStringLiteral("PestStages"), QStringLiteral("PestStage"),
                                                             QStringLiteral("PestStageID"));
                        // Takes the crop code but not the area, as an observation has no worked
                        // area to store.
                        w.Prefix(info, row, true, false);
                        w.Add(QStringLiteral("ProblemID"), problemID);
                        w.Add(QStringLiteral("CMonType"), type);
                        w.Add(QStringLiteral("Reading"), NullOr(row, QStringLiteral("Rate")));
                        w.Add(QStringLiteral("CropID"), local.CropID);
                        w.Add(QStringLiteral("VarietyID"), local.VarietyID);
                        w.Add(QStringLiteral("GrowthID"), growthID > 0 ? QVariant(growthID) : QVariant());
                        w.Add(QStringLiteral("PestStageID"), pestStageID > 0 ? QVariant(pestStageID) : QVariant());
                        w.Add(QStringLiteral("Comment"), row.Text(QStringLiteral("Comments")).isEmpty()
                                                             ? QVariant()
                                                             : QVariant(row.Text(QStringLiteral("Comments"))));
                        w.Add(QStringLiteral("Inspection"), IntOrNull(row, QStringLiteral("Inspection")));
                        w.Add(QStringLiteral("ObservationCount"), IntOrNull(row, QStringLiteral("ObservationCount")));
                        w.Add(QStringLiteral("LabrID"), IntOrNull(row, QStringLiteral("LabrID")));
                        w.Write(QStringLiteral("CMonRecs"));
                        // A weed observation (type 2) adds nothing to the crop's lists here or in
                        // the two steps below.
                        if (type != 2 && growthID > 0)
                            CreateConfigTableRecord(QStringLiteral("GrowthStages"),
                                                    {QStringLiteral("CropID"), QStringLiteral("GrowthID")},
                                                    {local.CropID, growthID});
                        if (type == 1 && pestStageID > 0)
                            CreateConfigTableRecord(QStringLiteral("PestList"),
                                                    {QStringLiteral("CropID"), QStringLiteral("PestID")},
                                                    {local.CropID, problemID});
                        if (type == 0 && pestStageID > 0)
                            CreateConfigTableRecord(QStringLiteral("CMonItems"),
                                                    {QStringLiteral("CropID"), QStringLiteral("ItemID")},
                                                    {local.CropID, problemID}, {QStringLiteral("GrowthID")},
                                                    {growthID > 0 ? QVariant(growthID) : QVariant()});
                    } else if (kind == QLatin1String("irrirecs")) {
                        const int pumpID = LookupListID(row.Text(QStringLiteral("Item")), QStringLiteral("PumpList"),
                                                        QStringLiteral("Pump"), QStringLiteral("PumpID"));
                        if (pumpID == 0) {
                            refuse(row, local, QStringLiteral("the pump is not in this client's pumps"));
                            continue;
                        }
                        w.Prefix(info, row, true, true);
                        w.Add(QStringLiteral("PumpID"), pumpID);
                        // The irrigation figures travel in fields named for spraying: BandPc holds
                        // the output, ConfigPc the TotOp value, GroundSpd the hours and
                        // ConcentrationFactor the unit's ID.
                        w.Add(QStringLiteral("AppRate"), NullOr(row, QStringLiteral("Rate")));
                        w.Add(QStringLiteral("Output"), NullOr(row, QStringLiteral("BandPc")));
                        w.Add(QStringLiteral("TotOp"), NullOr(row, QStringLiteral("ConfigPc")));
                        w.Add(QStringLiteral("Hours"), NullOr(row, QStringLiteral("GroundSpd")));
                        w.Add(QStringLiteral("UnitID"), NullOr(row, QStringLiteral("ConcentrationFactor")));
                        w.Write(QStringLiteral("IrriRecs"));
                    } else {
                        refuse(row, local, QStringLiteral("this kind of record is not imported"));
                        continue;
                    }
                    // Reached only by a stored row, since the refusals above leave the pass early.
                    anyWritten = true;
                }
                // A group in which every row was refused leaves no recommendation record, notes,
                // cost update or diary day behind. The numbers drawn for it are then not used by
                // this area.
                if (!anyWritten)
                    continue;
                // Written after the group's rows, so that it exists only when at least one of them
                // was stored. The year is that of the last row in the group, so the rows of one
                // recommendation on an area are expected to share it.
                if (!info.PABRWritten) {
                    PABR::InsertPABRRecord(info.ClientID, info.PABRID, info.Text, PABR::ptRecommendation,
                                           info.StartOrRecheckedDate, info.EndDate, info.Number, 0, year.toInt(),
                                           false);
                    if (!info.Notes.isEmpty())
                        TRecordWriter(local).Exec(
                            QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes, URI) VALUES (:C, :J, :N, :U)"),
                            {{QStringLiteral("C"), info.ClientID},
                             {QStringLiteral("J"), info.JobNo},
                             {QStringLiteral("N"), info.Notes},
                             {QStringLiteral("U"), URI::GenerateURI()}});
                    info.PABRWritten = true;
                    ++written;
                }
                // Several recommendations on the same paddock and year join their kinds in one
                // entry, so the costs are worked out once for all of them.
                costs[{local.PdkID, year}] |= kinds;
                if (!days.contains(info.TheDate))
                    days << info.TheDate;
            }
        }
        // Runs after the last record is in place, so the figures include them all, and still
        // inside the transaction, so a failure here takes the records back too.
        for (auto it = costs.constBegin(); it != costs.constEnd(); ++it)
            FPYStatsCosts::UpdateFPYCosts(it.key().first, it.key().second, it.value(), true);
        for (const TDateTime day : days)
            PadGlobals::ValidatePAD(clientID, 0, day);
    });
    result.Written = written;
    result.Refused = refused;
    return result;
}

// ---- Export

void TDataExportXML::WriteHeaders()
{
    // Every character of the recommendation is kept for its import, which reads the declared encoding.
    Utf8 = true;
    WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    WriteLine(QStringLiteral("<root>"));
    WriteLine(QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"));
    WriteLine(QStringLiteral("  <tables>"));
}

// Reads on from the reader's start to its end, or stops after one record when SingleRecord is set.
// Without rows it writes just the table's tags, and nothing at all when WriteTableTags is off.
void TDataExportXML::ExportTableContents(const QString &TableName, TRowReader &Dataset)
{
    if (WriteTableTags)
        WriteLine(QStringLiteral("    <") + TableName + QLatin1Char('>'));
    QStringList names;
    std::vector<TFieldType> types;
    for (int i = 0; i < Dataset.FieldCount(); ++i) {
        names << Dataset.FieldName(i);
        types.push_back(Dataset.FieldType(i));
    }
    while (Dataset.Next()) {
        QVariantList values;
        for (int i = 0; i < Dataset.FieldCount(); ++i)
            values << Dataset.Value(i);
        ExportRecord(names, types, values);
        if (SingleRecord)
            break;
    }
    if (WriteTableTags)
        WriteLine(QStringLiteral("    </") + TableName + QLatin1Char('>'));
}

// Names sets the number of elements. A row with fewer values gives empty ones for the rest, but
// Types is indexed unchecked and must be at least as long as Names.
void TDataExportXML::ExportRecord(const QStringList &Names, const std::vector<TFieldType> &Types,
                                  const QVariantList &Values)
{
    WriteLine(QStringLiteral("      <record>"));
    for (int i = 0; i < Names.size(); ++i)
        WriteLine(QStringLiteral("        <") + Names[i] + QLatin1Char('>') +
                  XMLString(ExportValue(Types[size_t(i)], Values.value(i))) + QStringLiteral("</") + Names[i] +
                  QLatin1Char('>'));
    WriteLine(QStringLiteral("      </record>"));
}

QString TDataExportXML::ExportValue(TFieldType Type, const QVariant &Value)
{
    const bool moment = Type == ftDate || Type == ftTime || Type == ftDateTime;
    if (!moment)
        return ColumnText(Type, Value);
    // Written as a negated test so that nulls, 0 and negative values all come out empty.
    if (Value.isNull() || !Value.isValid() || !(Value.toDouble() > 0))
        return {};
    // The separators are the user's, written literally into the pictures.
    const TFormatSettings &fs = SysUtils::FormatSettings();
    const QString date = QStringLiteral("dd\"%1\"mm\"%1\"yyyy").arg(fs.DateSeparator);
    const QString time = QStringLiteral("hh\"%1\"nn\"%1\"ss").arg(fs.TimeSeparator);
    // With "/" and ":" as separators, a date and time field holding 5 March 2024, 14:07:09 becomes
    // "05/03/2024 14:07:09"; a date field gives the first half and a time field the second.
    const QString picture = Type == ftDate ? date : (Type == ftTime ? time : date + QLatin1Char(' ') + time);
    return SysUtils::FormatDateTime(picture, Value.toDouble());
}

// For "D:/Out/June Recs.ZIP" this gives "KRN june recs.xml". Only the last suffix is dropped, so
// "a.b.zip" keeps "a.b".
QString ExportMemberName(const QString &ZipFile)
{
    return QStringLiteral("KRN ") + QFileInfo(ZipFile).completeBaseName().toLower() + QStringLiteral(".xml");
}

// Returns true only when the archive was made. A cancelled step gives false, and an error is shown
// here and gives false as well. The one exception that reaches the caller from the checks is the
// missing Writer, raised before anything is set up.
bool DoXMLZipExport(const QString &Caption, const TExportWriter &Writer, const QString &FileName,
                    const std::function<void(int)> &Bar)
{
    if (!Writer)
        throw Exception(QStringLiteral("DoXMLZipExport - Processing Func not defined!"));
    GlobalFileIO::CreateGlobalFileIO();
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    // The suffix given is replaced: "D:/Out/recs.txt" leads to "D:/Out/recs.ZIP".
    const QString zip = QFileInfo(FileName).path() + QLatin1Char('/') + QFileInfo(FileName).completeBaseName() +
                        QStringLiteral(".ZIP");
    io->CatalogueFile.clear();
    io->Password.clear();
    io->DeleteOldFiles = false;
    io->OldFilesDeleted = false;
    io->OperationCaption = Caption;
    io->DestinationFolder = QFileInfo(FileName).absolutePath() + QLatin1Char('/');
    io->DriveLetter = GlobalFileIO::GetPathDriveLetter(io->DestinationFolder);
    io->ProgressBar = Bar;
    // The one flag through which the steps below stop: each tests it first, so after a cancel the
    // rest is skipped and control still reaches the tidying up at the end.
    io->Cancelled = false;
    io->Zip.FileList.clear();
    Global::BeginBusyCursor();
    bool ok = false;
    try {
        const QString xml = io->PrivateFolder() + ExportMemberName(zip);
        // Removes a file of the same name left by an earlier export.
        QFile::remove(xml);
        {
            TDataExportXML writer;
            writer.CreateXMLFile(xml);
            writer.WriteHeaders();
            // False from the callback means cancelled: the footer is not written and the file is
            // not handed on for compression.
            if (!Writer(writer))
                io->Cancelled = true;
            if (!io->Cancelled) {
                writer.WriteFooters();
                // The file has to be closed before it is compressed, so that its buffered end is
                // on disk; the block also ends the writer's life before that step.
                writer.CloseXMLFile();
                io->Zip.FileList << xml;
            }
        }
        if (!io->Cancelled) {
            GlobalFileIO::WaitForDriveType(io->DriveLetter, Caption, io->Cancelled);
            // The work is in the condition: it asks again until the drive is ready or the user
            // cancels.
            while (!io->Cancelled && !GlobalFileIO::CheckDriveReady(io->DriveLetter, Caption, io->Cancelled)) {
            }
        }
        if (!io->Cancelled) {
            bool oldDeleted = false;
            if (!GlobalFileIO::PrepareDestinationDrive(0, io->DestinationFolder, Caption, true, io->Cancelled,
                                                       io->FirstDisk, false, oldDeleted))
                io->Cancelled = true;
        }
        if (!io->Cancelled) {
            io->Zip.ArchiveFile = zip;
            io->ReplaceFailedText = QStringLiteral("Cant remove existing compressed file ");
            if (!io->Compress())
                io->Cancelled = true;
        }
        ok = !io->Cancelled;
    } catch (...) {
        // Takes the busy cursor off before the message appears.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("DoXMLZIPExport - ") + Caption);
        ok = false;
    }
    if (Bar)
        Bar(0);
    // Runs after success, cancel and a caught error alike, and before the object that knows the
    // temporary files is freed.
    io->CleanUpArchiveTempFiles();
    Global::EndBusyCursor();
    GlobalFileIO::FreeGlobalFileIO();
    return ok;
}

// Ignores case; -1 means there is no such column.
int TExportRows::Column(const QString &Name) const
{
    for (int i = 0; i < Names.size(); ++i)
        if (Same(Names[i], Name))
            return i;
    return -1;
}

void LoadExportRows(const QString &SQL, TExportRows &Rows)
{
    // Any earlier content is dropped, names and types included. The whole result is held in
    // memory, and a row's position in it is the index that WriteRecommendationFile expects in
    // Selection.
    Rows = {};
    TQuery query;
    query.SetDatabaseName(QStringLiteral("VekLocal"));
    query.SetSQL(SQL);
    TRowReader reader(query);
    for (int i = 0; i < reader.FieldCount(); ++i) {
        Rows.Names << reader.FieldName(i);
        Rows.Types.push_back(reader.FieldType(i));
    }
    while (reader.Next()) {
        QVariantList values;
        for (int i = 0; i < reader.FieldCount(); ++i)
            values << reader.Value(i);
        Rows.Rows.push_back(values);
    }
}

void WriteRecommendationFile(TDataExportXML &Writer, const TListSQL &ListSQL, const TExportRows &Rows,
                             const QList<int> &Selection, const std::function<void(int)> &Bar)
{
    // Checked before the first write, so the error leaves the file without any table.
    if (Rows.Rows.empty())
        throw Exception(QStringLiteral("No Records To Export!"));
    const auto bar = [&](int p) {
        if (Bar)
            Bar(p);
    };
    bar(0);
    // The list is global: it is emptied, filled with the exchange tables, copied and emptied
    // again, so the export works on its own copy. Whatever was registered before the call is gone
    // afterwards.
    TableObjects::TableObjectList().clear();
    TableObjects::RegisterDatasetExchangeTables();
    const QList<TableObjects::TTableObject> tables = TableObjects::TableObjectList();
    TableObjects::TableObjectList().clear();
    Writer.WriteTableTags = true;
    Writer.SingleRecord = false;
    for (int i = 0; i < tables.size(); ++i) {
        QString sql;
        ListSQL(tables[i].TableName, sql);
        TQuery query;
        query.SetDatabaseName(QStringLiteral("VekLocal"));
        query.SetSQL(sql);
        // A first reader only finds out whether there is a row; a second one then reads from the
        // beginning, so the first row is not lost. A table without rows gets no element at all.
        TRowReader counter(query);
        const bool any = counter.Next();
        if (any) {
            TRowReader rows(query);
            Writer.ExportTableContents(tables[i].TableName, rows);
        }
        // With four tables the bar shows 0, 25, 50 and 75; it is set back to 0 before the
        // recommendations start.
        bar(int(double(i) / tables.size() * 100));
    }
    bar(0);
    Writer.WriteTableTags = false;
    Writer.SingleRecord = true;
    Writer.WriteText(QStringLiteral("    <Recommendation Data>"));
    // Writes the closing tag when the function is left, also by an exception. Its own errors are
    // swallowed because an exception leaving a destructor would end the program.
    struct TClose {
        TDataExportXML &W;
        ~TClose()
        {
            try {
                W.WriteText(QStringLiteral("    </Recommendation Data>"));
            } catch (...) {
            }
        }
    } close{Writer};
    for (int i = 0; i < Selection.size(); ++i) {
        const int index = Selection[i];
        // An index outside the loaded rows is passed over without an error, so the file can hold
        // fewer records than Selection has entries.
        if (index < 0 || index >= int(Rows.Rows.size()))
            continue;
        Writer.ExportRecord(Rows.Names, Rows.Types, Rows.Rows[size_t(index)]);
        bar(int(double(i) / Selection.size() * 100));
    }
}

} // namespace RecmdExchange
