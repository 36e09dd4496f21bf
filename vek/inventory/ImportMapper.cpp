/*
 * Matches the values found in an import file to rows of master tables and remembers the matches
 * from one import to the next. Each TMapListItem page holds source values, master values and, in
 * MappedToIndex, the position of the master value a source value stands for. FillMasterLists reads
 * the master rows, and LoadMappings must follow it, since it turns the texts stored in ImportInfo
 * into positions in the lists just loaded. SaveMappings writes the positions back as texts, and
 * GetMappedIDValuesForList uses them to give a file record its master IDs. After an import,
 * UpdateFinancials and ValidateDiary bring costs and diary up to date.
 */
#include "vek/inventory/ImportMapper.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/base/Registry.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/PADiary.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace {

// Shown in place of an empty source value, so a record whose displayed fields are all blank still
// has a text and gets listed.
const QString kUnknown = QStringLiteral("Unknown");

// Condition describes the failure, not the test: callers pass a text such as "A.Count <> B.Count"
// while Ok holds the equality.
void Check(bool Ok, const QString &Routine, const QString &Condition)
{
    if (!Ok)
        throw Exception(Routine + QStringLiteral(" - ") + Condition);
}

void CheckDefined(const void *P, const QString &Routine, const QString &Name)
{
    if (!P)
        throw Exception(Routine + QStringLiteral(" - %1 not defined").arg(Name));
}

// The joining rule: a "," after every included value that is not the list's last.
QString Join(const QStringList &Values, const std::function<bool(int)> &Included)
{
    QString out;
    for (int i = 0; i < Values.size(); ++i) {
        if (!Included(i))
            continue;
        out += Values[i];
        // The comma depends on the position in the whole list, not on what follows: A, B, C with C
        // left out gives "A,B,". The texts saved in ImportInfo are built by this rule and found
        // again by whole comparison, so changing it would leave saved matches unfound.
        if (i != Values.size() - 1)
            out += QLatin1Char(',');
    }
    return out;
}

QString DefaultFormat(const QString &Format, bool Last)
{
    if (!Format.isEmpty())
        return Format;
    // The blank parts a value from the next column, so the last column goes without it.
    return Last ? QStringLiteral("%s") : QStringLiteral("%s ");
}

// Fills the first "%s" only, by position, so a "%s" inside the value itself is left alone. A
// format without the mark comes back unchanged and the value does not appear.
QString ApplyFormat(const QString &Format, const QString &Value)
{
    QString out = Format;
    const int at = out.indexOf(QLatin1String("%s"));
    return at < 0 ? out : out.replace(at, 2, Value);
}

// Lets a click on Cancel arrive during a long loop. Other event handlers can run here too, so the
// lists being worked on must not be changed by them.
void Poll()
{
    QCoreApplication::processEvents();
}

// Without a progress object nothing can be cancelled, and no events are processed either.
bool Cancelled(TProgress *Progress)
{
    if (!Progress)
        return false;
    Poll();
    return Progress->isCancelled();
}

// Whole-number percent, rounded down: 1 of 3 shows 33. The test on Count keeps an empty list from
// dividing by zero.
void ShowPercent(TProgress *Progress, int Done, int Count)
{
    if (Progress && Count > 0)
        Progress->setProgress(Done * 100 / Count);
}

} // namespace

// ---- TMapValues

QString TMapValues::GetMapValuesAsCSV(const TMapDefItems *Defs, bool KeyOnly) const
{
    // Without Defs there is nothing to compare sizes with, and every value is included whatever
    // KeyOnly says. With Defs the two lists must run in parallel, since position i in one
    // describes position i in the other.
    if (Defs)
        Check(Defs->size() == MapValues.size(), QStringLiteral("TMapValues.GetMapValuesAsCSV()"),
              QStringLiteral("ADefItemsList.Count <> MapValues.Count"));
    return Join(MapValues, [&](int i) { return !Defs || !KeyOnly || (*Defs)[i].IsKey; });
}

QString TMapValues::GetMasterIDValuesAsCSV(const TMapDefItems *MasterDefs) const
{
    const QString routine = QStringLiteral("TMapValues.GetMasterIDValuesAsCSV()");
    CheckDefined(MasterDefs, routine, QStringLiteral("AMasterDefItemsList"));
    Check(MasterDefs->size() == MasterIDValues.size(), routine,
          QStringLiteral("AMasterDefItemsList.Count <> MasterIDValues.Count"));
    // Tests the definition, not the value: an empty ID under a column that has an ID field still
    // takes its place in the text.
    return Join(MasterIDValues, [&](int i) { return !(*MasterDefs)[i].MasterIDFieldName.isEmpty(); });
}

QString TMapValues::GetSourceMapValuesWithMasterIDsAsCSV(const TMapDefItems *SourceDefs,
                                                          const TMapDefItems *MasterDefs) const
{
    const QString routine = QStringLiteral("TMapValues.GetSourceMapValuesWithMasterIDsAsCSV()");
    CheckDefined(SourceDefs, routine, QStringLiteral("ASourceDefItemsList"));
    CheckDefined(MasterDefs, routine, QStringLiteral("AMasterDefItemsList"));
    Check(SourceDefs->size() == MapValues.size(), routine,
          QStringLiteral("ASourceDefItemsList.Count <> MapValues.Count"));
    return Join(MapValues, [&](int i) {
        // A source field names its master column by position in MasterDefs; a negative index means
        // it has none and is left out. With index 2, the value is included only when MasterDefs[2]
        // has an ID field.
        const int m = (*SourceDefs)[i].MasterFieldNameIndex;
        if (m < 0)
            return false;
        Check(m < MasterDefs->size(), routine, QStringLiteral("MasterFieldNameIndex > AMasterDefItemsList.Count"));
        return !(*MasterDefs)[m].MasterIDFieldName.isEmpty();
    });
}

// ---- TWorkRecord

int TWorkRecord::IndexOf(const QString &Name) const
{
    // The first match wins, so of two fields with the same name only the earlier can be reached.
    for (int i = 0; i < Names.size(); ++i)
        if (Names[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Copies the current row as text, so the record stays usable after the dataset moves on.
TWorkRecord TWorkRecord::FromDataSet(const TDataSet &DataSet)
{
    TWorkRecord r;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        r.Names << DataSet.Field(i)->FieldName();
        r.Values << DataSet.Field(i)->AsString();
    }
    return r;
}

// ---- TMapListItem

TMapDefItem &TMapListItem::AddMapDefItem(TMapDefItems *List, const QString &FieldName, int MasterFieldNameIndex,
                                         const QString &MasterIDFieldName, bool IsQuoted, bool IsDisplayed,
                                         bool IsKey, const QString &FormatStr)
{
    const QString routine = QStringLiteral("TMapListItem.AddMapDefItem()");
    CheckDefined(List, routine, QStringLiteral("ADefItemsList"));
    // An empty name is reported through the null check, giving the same "not defined" message as a
    // missing list.
    if (FieldName.isEmpty())
        CheckDefined(nullptr, routine, QStringLiteral("AFieldName"));
    List->append(TMapDefItem{FieldName, MasterFieldNameIndex, MasterIDFieldName, IsQuoted, IsDisplayed, IsKey,
                             FormatStr});
    // The reference points into the list, and a later append can move its storage: finish with it
    // before adding the next item.
    return List->last();
}

int TMapListItem::FindMapDefItemInList(const TMapDefItems &Defs, const QString &FieldName)
{
    for (int i = 0; i < Defs.size(); ++i)
        if (Defs[i].FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The filters add up: an item has to pass each one that is asked for. As in Join, the comma
// follows the position in the full list, so key fields A and B before a plain C give "A,B,".
QString TMapListItem::GetMapDefItemsAsCSV(const TMapDefItems &Defs, TDefPart What, bool KeyOnly, bool DisplayedOnly,
                                          bool WithIDOnly)
{
    QString out;
    for (int i = 0; i < Defs.size(); ++i) {
        const TMapDefItem &d = Defs[i];
        if ((KeyOnly && !d.IsKey) || (DisplayedOnly && !d.IsDisplayed) || (WithIDOnly && d.MasterIDFieldName.isEmpty()))
            continue;
        out += What == dpFieldName           ? d.FieldName
               : What == dpMasterIDFieldName ? d.MasterIDFieldName
                                             : DefaultFormat(d.FormatStr, i == Defs.size() - 1);
        if (i != Defs.size() - 1)
            out += QLatin1Char(',');
    }
    return out;
}

// Compares the joined texts as a whole, ignoring case, and returns the first match or -1. Csv must
// have been built with the same choice of columns: key columns when KeyOnly is used with Defs,
// else all of them.
int TMapListItem::FindMapValuesFromCSVString(const TMapValueList &Values, const QString &Csv, bool KeyOnly,
                                             const TMapDefItems *Defs)
{
    for (int i = 0; i < Values.size(); ++i)
        if (Values[i].Values.GetMapValuesAsCSV(Defs, KeyOnly).compare(Csv, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TMapListItem::ClearMappedToIndexValues(TMapValueList &Values)
{
    for (TMapValueItem &v : Values)
        v.Values.MappedToIndex = -1;
}

QString TMapListItem::DisplayText(const TMapValues &Values, bool Master) const
{
    const TMapDefItems &defs = Master ? MasterDefItems : SourceDefItems;
    QString text;
    for (int i = 0; i < defs.size() && i < Values.MapValues.size(); ++i) {
        if (!defs[i].IsDisplayed)
            continue;
        QString v = Values.MapValues[i];
        // Master texts get "&&" because a control that takes "&" as a shortcut mark would
        // otherwise swallow it. The stored values are not touched, so comparisons still see the
        // plain "&".
        if (Master)
            v.replace(QLatin1Char('&'), QLatin1String("&&"));
        else if (v.isEmpty())
            v = kUnknown;
        // With default formats the source values "Wheat" and "" give "Wheat Unknown".
        text += ApplyFormat(DefaultFormat(defs[i].FormatStr, i == Values.MapValues.size() - 1), v);
    }
    // A hidden last column leaves the blank of the one before it at the end, which the trim
    // removes from source texts.
    return Master ? text : text.trimmed();
}

void TMapListItem::ConvertStringListObjectToMapValuesObject(const QList<QStringList> &Records)
{
    for (const QStringList &record : Records) {
        // A record with a different number of values cannot be lined up with the definitions and
        // is passed over.
        if (record.size() != SourceDefItems.size())
            continue;
        TMapValues values;
        values.MapValues = record;
        // Fills empty formats in the definitions themselves, so they stay set for later calls.
        for (int i = 0; i < SourceDefItems.size(); ++i)
            SourceDefItems[i].FormatStr = DefaultFormat(SourceDefItems[i].FormatStr, i == record.size() - 1);
        const QString text = DisplayText(values, false);
        if (text.isEmpty())
            continue;
        // Duplicates are judged by the displayed text, ignoring case, and the first record's
        // values are kept. SourceValues is not cleared beforehand, so entries from earlier calls
        // count as well.
        const bool listed = std::any_of(SourceValues.cbegin(), SourceValues.cend(), [&](const TMapValueItem &v) {
            return v.Text.compare(text, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            SourceValues.append({text, values});
    }
}

QString TMapListItem::MasterListSQL() const
{
    const QString fields = GetMapDefItemsAsCSV(MasterDefItems, dpFieldName, false, false, false);
    // An empty statement tells FillMasterLists that the page has nothing to load.
    if (fields.isEmpty() || MasterTableName.isEmpty())
        return QString();
    // DISTINCT takes in the ID columns added below, so two rows with the same name but different
    // IDs both come through.
    QString sql = QStringLiteral("SELECT DISTINCT ") + fields;
    const QString ids = GetMapDefItemsAsCSV(MasterDefItems, dpMasterIDFieldName, false, false, true);
    if (!ids.isEmpty())
        sql += QStringLiteral(" , ") + ids;
    sql += QStringLiteral(" FROM [") + MasterTableName + QLatin1Char(']');
    // MasterWhereSQL goes in as it stands and must not bring its own WHERE.
    if (!MasterWhereSQL.isEmpty())
        sql += QStringLiteral(" WHERE ") + MasterWhereSQL;
    return sql;
}

void TMapListItem::AddMasterListItemToList(const TDataSet &DataSet)
{
    TMapValues values;
    QString text;
    const int last = DataSet.FieldCount() - 1;
    for (int c = 0; c <= last; ++c) {
        const QString column = DataSet.Field(c)->FieldName();
        const int d = FindMapDefItemInList(MasterDefItems, column);
        // A column without a definition, such as an ID column, makes no entry of its own; its
        // value is fetched below together with the column it belongs to.
        if (d < 0)
            continue;
        TMapDefItem &def = MasterDefItems[d];
        const QString value = DataSet.Field(c)->AsString();
        // A blank name cannot be offered for matching to an ID. FillMasterLists reports the error
        // for this row and goes on with the next.
        if (value.isEmpty() && !def.MasterIDFieldName.isEmpty())
            throw Exception(QStringLiteral("MasterList Value = null (%1)").arg(column));
        // The last column is counted over the whole dataset, ID columns included: for Name and
        // NameID, Name is column 0 of 2 and takes "%s ". The format then stays in the definition
        // for later rows.
        def.FormatStr = DefaultFormat(def.FormatStr, c == last);
        if (def.IsDisplayed)
            text += ApplyFormat(def.FormatStr, QString(value).replace(QLatin1Char('&'), QLatin1String("&&")));
        // Kept without the doubled "&" of the text. The SELECT names the fields in the order of
        // the definitions, which is what lets other methods use a definition's index to find its
        // value here.
        values.MapValues << value;
        const TField *id = def.MasterIDFieldName.isEmpty() ? nullptr : DataSet.FindField(def.MasterIDFieldName);
        // An empty ID is added too, so that MasterIDValues keeps step with MapValues.
        values.MasterIDValues << (id ? id->AsString() : QString());
    }
    if (!text.isEmpty())
        MasterValues.append({text, values});
}

// Finds the record's source value, follows its match to the master row and returns that row's IDs
// for the key fields asked for. With Append, IDs from earlier calls stay in IDValues and also
// count towards a true result.
bool TMapListItem::GetMappedIDValuesForList(const TWorkRecord &Record, bool Append, QList<int> &MappedIndexes,
                                            QStringList &IDValues, const QStringList &KeyFieldNames) const
{
    if (!Append) {
        MappedIndexes.clear();
        IDValues.clear();
    }
    if (KeyFieldNames.isEmpty())
        return false;
    QStringList values;
    // Takes the values in the order of the definitions, since the text must equal the one built
    // from SourceValues. The order of the record's own fields does not matter.
    for (const TMapDefItem &d : SourceDefItems) {
        const int at = Record.IndexOf(d.FieldName);
        if (at >= 0)
            values << Record.Values[at];
    }
    const int s = FindMapValuesFromCSVString(SourceValues, values.join(QLatin1Char(',')), false, nullptr);
    // An index beyond the master list counts as no match, as it can be left over from a longer
    // list.
    if (s < 0 || SourceValues[s].Values.MappedToIndex < 0 ||
        SourceValues[s].Values.MappedToIndex >= MasterValues.size())
        return false;
    const int m = SourceValues[s].Values.MappedToIndex;
    // Added before the IDs are looked up, so the index can be there even when the result is false.
    MappedIndexes << m;
    QStringList idNames, idValues;
    const TMapValues &master = MasterValues[m].Values;
    for (int i = 0; i < MasterDefItems.size(); ++i)
        if (!MasterDefItems[i].MasterIDFieldName.isEmpty()) {
            idNames << MasterDefItems[i].MasterIDFieldName;
            if (i < master.MasterIDValues.size())
                idValues << master.MasterIDValues[i];
        }
    if (idNames.size() != idValues.size())
        throw Exception(QStringLiteral("GetMappedIDValues() - fail"));
    // The IDs come out in the order of the key names, not of the definitions: keys VarietyID,
    // CropID with CropID 3 and VarietyID 12 give 12, 3. A key without a counterpart adds nothing.
    for (const QString &key : KeyFieldNames)
        for (int i = 0; i < idNames.size(); ++i)
            if (idNames[i].compare(key, Qt::CaseInsensitive) == 0)
                IDValues << idValues[i];
    return !IDValues.isEmpty();
}

TMapListItem::TRecordLookup TMapListItem::BuildRecordSqlText(const QString &TableName, const QStringList &FieldNames,
                                                             const QStringList &Values) const
{
    Check(FieldNames.size() == Values.size(), QStringLiteral("TMapListItem.BuildRecordSqlText()"),
          QStringLiteral("AFieldsList.Count <> AValuesList.Count"));
    // Values come from the file: bound, never spliced in (a text bound against a number column compares as the
    // number, so quoted and unquoted fields take the same form).
    TRecordLookup lookup;
    QStringList pairs;
    for (int i = 0; i < FieldNames.size(); ++i) {
        // Parameters are named by position, so Crop and Area give "(Crop = :V0) AND (Area = :V1)"
        // even if a field name could not serve as a parameter name.
        const QString name = QStringLiteral("V%1").arg(i);
        pairs << QStringLiteral("(%1 = :%2)").arg(FieldNames[i], name);
        lookup.Values.push_back({name, Values[i]});
    }
    // Without fields the statement stays empty; a SELECT without conditions would return the whole
    // table.
    if (!pairs.isEmpty())
        lookup.SQL = QStringLiteral("SELECT * FROM [") + TableName + QStringLiteral("] WHERE ") +
                     pairs.join(QStringLiteral(" AND "));
    return lookup;
}

void TMapListItem::SetMappedToIndexForItem(const QString &SourceCsv, const QString &MasterCsv)
{
    const int s = FindMapValuesFromCSVString(SourceValues, SourceCsv, false, nullptr);
    const int m = FindMapValuesFromCSVString(MasterValues, MasterCsv, false, nullptr);
    // When either text is not found, the match the source value had before stays as it was.
    if (s >= 0 && m >= 0)
        SourceValues[s].Values.MappedToIndex = m;
}

// Returns an empty text for an unknown field or an index out of range, so an unmatched value's -1
// can be passed straight in.
QString TMapListItem::GetMasterValue(int MasterIndex, const QString &FieldName) const
{
    const int d = FindMapDefItemInList(MasterDefItems, FieldName);
    if (d < 0 || MasterIndex < 0 || MasterIndex >= MasterValues.size() ||
        d >= MasterValues[MasterIndex].Values.MapValues.size())
        return QString();
    return MasterValues[MasterIndex].Values.MapValues[d];
}

// This text is stored as SourceField and tells the pages of one import type apart. Changing the
// key fields or their order means matches saved earlier are no longer found.
QString TMapListItem::SourceKeyFieldNames() const
{
    return GetMapDefItemsAsCSV(SourceDefItems, dpFieldName, true, false, false);
}

// False for an empty source list, which has nothing left to match.
bool TMapListItem::HasUnmatchedSource() const
{
    return std::any_of(SourceValues.cbegin(), SourceValues.cend(),
                       [](const TMapValueItem &v) { return v.Values.MappedToIndex < 0; });
}

// ---- TMapListItems

TMapListItem &TMapListItems::Add(const QString &ListName, const QString &SourceCaption, const QString &MasterCaption,
                                 const QString &MasterTableName, const QString &WhereSQL, bool MustMap,
                                 bool SortSourceList)
{
    auto page = std::make_unique<TMapListItem>();
    page->ListName = ListName;
    page->SourceListCaption = SourceCaption;
    page->MasterListCaption = MasterCaption;
    page->MasterTableName = MasterTableName;
    page->MasterWhereSQL = WhereSQL;
    page->MustMap = MustMap;
    page->SortSourceList = SortSourceList;
    // The list owns the pages through pointers, so the reference returned stays good when more
    // pages are added.
    Items.push_back(std::move(page));
    return *Items.back();
}

TMapListItem *TMapListItems::FindByName(const QString &ListName) const
{
    for (const auto &p : Items)
        if (p->ListName.compare(ListName, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

// ---- Services

namespace ImportMapper {

// False means cancelled or failed, and pages already read stay filled. EAbort passes through to
// the caller without a message.
bool FillMasterLists(TMapListItems &Lists, TProgress *Progress)
{
    if (Progress)
        Progress->setText(QStringLiteral("Loading Master Lists"));
    try {
        for (int p = 0; p < Lists.Count(); ++p) {
            TMapListItem &page = Lists[p];
            // Positions held in MappedToIndex refer to the old list from here on, until
            // LoadMappings sets them anew.
            page.MasterValues.clear();
            const QString sql = page.MasterListSQL();
            if (!sql.isEmpty()) {
                std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql);
                for (; !q->Eof(); q->Next()) {
                    // Caught row by row, so one unusable master row does not stop the rest from
                    // loading.
                    try {
                        page.AddMasterListItemToList(*q);
                    } catch (const EAbort &) {
                        throw;
                    } catch (...) {
                        Errors::ShowErrorTrap(std::current_exception(),
                                              QStringLiteral("TfmImportMultiListFieldMapper.AddMasterListItemToList()"));
                    }
                }
            }
            ShowPercent(Progress, p + 1, Lists.Count());
            if (Cancelled(Progress))
                return false;
        }
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportMultiListFieldMapper.FillMasterLists()"));
        return false;
    }
}

namespace {
// Without a season the condition drops out, and loading or deleting then covers the import type in
// all seasons.
QString SeasonCondition(const QString &Season)
{
    return Season.isEmpty() ? QString() : QStringLiteral(" AND (Season = :Season)");
}
dbUtil::TBoundValues Bound(const TMapListItems &Lists, const QString &Season)
{
    dbUtil::TBoundValues v{{QStringLiteral("Type"), Lists.ImportType}};
    // Bound only when SeasonCondition has put :Season into the statement; the two must test the
    // season alike.
    if (!Season.isEmpty())
        v.append({QStringLiteral("Season"), Season});
    return v;
}
} // namespace

void LoadMappings(TMapListItems &Lists, const QString &Season, TProgress *Progress)
{
    if (Progress)
        Progress->setText(QStringLiteral("Loading existing matched Items"));
    for (int p = 0; p < Lists.Count(); ++p) {
        TMapListItem &page = Lists[p];
        const QString names = page.SourceKeyFieldNames();
        // A page without key fields has no SourceField to look under, so its present matches are
        // kept, not cleared.
        if (names.isEmpty())
            continue;
        // Matches made since the last save are lost here, because the stored ones replace them.
        TMapListItem::ClearMappedToIndexValues(page.SourceValues);
        dbUtil::TBoundValues v = Bound(Lists, Season);
        v.append({QStringLiteral("Source"), names});
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT IncomingValue, MappedValue FROM ImportInfo WHERE (ImportType = :Type) AND "
                           "(SourceField = :Source)") +
                SeasonCondition(Season),
            v);
        for (; !q->Eof(); q->Next()) {
            const int s = TMapListItem::FindMapValuesFromCSVString(page.SourceValues, q->Fields()[0]->AsString(),
                                                                   true, &page.SourceDefItems);
            const int m = TMapListItem::FindMapValuesFromCSVString(page.MasterValues, q->Fields()[1]->AsString(),
                                                                   true, &page.MasterDefItems);
            // A stored pair counts only while both sides are still listed; if the file or the
            // master table no longer has the value, the source value stays unmatched.
            if (s >= 0 && m >= 0)
                page.SourceValues[s].Values.MappedToIndex = m;
            ShowPercent(Progress, p + 1, Lists.Count());
            // Cancelling keeps the matches set so far, and the caller gets no sign of it from this
            // function.
            if (Cancelled(Progress))
                return;
        }
    }
}

void SaveMappings(const TMapListItems &Lists, const QString &Season, TProgress *Progress)
{
    if (Progress)
        Progress->setText(QStringLiteral("Saving matched Items List"));
    // Tested before the transaction, so nothing is deleted when the import type was not set.
    if (Lists.ImportType < 0)
        throw Exception(QStringLiteral("No File Type Defined"));
    // The old matches are deleted and the new ones inserted as one unit, so a failure between the
    // two does not cost the user the saved list.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ImportInfo WHERE (ImportType = :Type)") +
                                 SeasonCondition(Season),
                             Bound(Lists, Season));
        for (int p = 0; p < Lists.Count(); ++p) {
            const TMapListItem &page = Lists[p];
            for (const TMapValueItem &s : page.SourceValues) {
                const int m = s.Values.MappedToIndex;
                if (m < 0 || m >= page.MasterValues.size())
                    continue;
                // Both values are stored by their key columns, the same form LoadMappings searches
                // with. An empty season is stored as NULL.
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue, "
                                   "Season) VALUES (:Type, :Source, :Incoming, :Mapped, :Season)"),
                    {{QStringLiteral("Type"), Lists.ImportType},
                     {QStringLiteral("Source"), page.SourceKeyFieldNames()},
                     {QStringLiteral("Incoming"), s.Values.GetMapValuesAsCSV(&page.SourceDefItems, true)},
                     {QStringLiteral("Mapped"), page.MasterValues[m].Values.GetMapValuesAsCSV(&page.MasterDefItems, true)},
                     {QStringLiteral("Season"), Season.isEmpty() ? QVariant() : QVariant(Season)}});
            }
            ShowPercent(Progress, p + 1, Lists.Count());
            if (Cancelled(Progress))
                throw EAbort(QStringLiteral("Saving matched Items List cancelled"));
        }
    });
}

void DeleteOtherSeasonMappings(const TMapListItems &Lists, const QString &Season)
{
    try {
        // NULL needs its own test, because in SQL "Season <> :Season" is not true for a row
        // without a season.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ImportInfo WHERE (ImportType = :Type) AND ((Season <> "
                                            ":Season) OR (Season IS NULL))"),
                             {{QStringLiteral("Type"), Lists.ImportType}, {QStringLiteral("Season"), Season}});
    } catch (...) {
    }
}

bool MandatoryListsHaveValues(const TMapListItems &Lists)
{
    // A mandatory page needs values on both sides before anything can be matched.
    // HasUnmatchedSource would not notice an empty source list.
    for (const auto &p : Lists.Items)
        if (p->MustMap && (p->SourceValues.isEmpty() || p->MasterValues.isEmpty()))
            return false;
    return true;
}

QString UnmatchedMandatoryQuestion()
{
    return QStringLiteral("Not all Red Import file items have been matched to a Master List item.\n\nThe records "
                          "containing these items will not be imported.\n\nDo you wish to proceed?");
}

bool ConfirmUnmatchedMandatoryItems(const TMapListItems &Lists, const QString &Caption)
{
    const bool unmatched = std::any_of(Lists.Items.cbegin(), Lists.Items.cend(),
                                       [](const auto &p) { return p->MustMap && p->HasUnmatchedSource(); });
    if (!unmatched)
        return true;
    // No and Cancel both count as refusal; only Yes lets the import go on.
    return VekMessage::AskYesNoCancelNoDefault(Caption, QStringLiteral("Confirmation"), UnmatchedMandatoryQuestion(),
                                               VekMessage::mkQuestion, 0) == VekMessage::mrYes;
}

QString RecordLogLine(const QString &Prefix, const TWorkRecord &Record)
{
    QStringList parts;
    // A name without a value is written with an empty one. With prefix "Skipped" a line reads
    // "Skipped : Crop = Wheat,Area = 12".
    for (int i = 0; i < Record.Names.size(); ++i)
        parts << Record.Names[i] + QStringLiteral(" = ") + Record.Values.value(i);
    return (Prefix.isEmpty() ? QString() : Prefix + QStringLiteral(" : ")) + parts.join(QLatin1Char(','));
}

// Each entry of ChangedAreas is a comma-separated text of at least four parts: a whole number, two
// texts and a number with a decimal point. Shorter entries are passed over. False means cancelled
// or failed.
bool UpdateFinancials(const QStringList &ChangedAreas, TProgress *Progress)
{
    try {
        if (Progress)
            Progress->setText(QStringLiteral("Updating Crop Costs"));
        QStringList seasons;
        dbRecs::TRecsIDSet harvest;
        harvest.set(7);
        for (int i = 0; i < ChangedAreas.size(); ++i) {
            const QStringList a = ChangedAreas[i].split(QLatin1Char(','));
            if (a.size() < 4)
                continue;
            CropStatsCosts::RecalcCropStatsCosts(a[0].toInt(), a[1], a[2], a[3].toDouble(), harvest, true);
            // Collects each pair of the first two parts once, so "5,2020,A,1" and "5,2020,B,2"
            // leave the single key "5!2020" and its totals are worked out once.
            const QString key = a[0] + QLatin1Char('!') + a[1];
            if (!seasons.contains(key))
                seasons << key;
            ShowPercent(Progress, i + 1, ChangedAreas.size());
            // Cancelling here leaves the areas done so far recalculated, but the totals below are
            // not run.
            if (Cancelled(Progress))
                return false;
        }
        if (Progress)
            Progress->setText(BrowseSupport::ApplyTerminologyToText(QStringLiteral("Updating Paddock / Season Costs")));
        const auto &totals = Registry::Entry<TRecalcHooks>().CalculateTotalsForPaddockYear;
        // Runs after all areas are done, so that the totals are not worked out while some crop
        // costs are still old.
        for (int i = 0; i < seasons.size(); ++i) {
            const QStringList k = seasons[i].split(QLatin1Char('!'));
            // The hook can be unset; the loop then only moves the progress on.
            if (totals)
                totals(k[0].toInt(), k[1]);
            ShowPercent(Progress, i + 1, seasons.size());
            if (Cancelled(Progress))
                return false;
        }
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportMultiListFieldMapper.UpdateFinancials()"));
        return false;
    }
}

// Checks the diary date by date and stops between dates when cancelled. False stands for both
// cancelling and failure, but a failure has already been shown to the user.
bool ValidateDiary(const QList<double> &ChangedDates, TProgress *Progress)
{
    try {
        if (Progress)
            Progress->setText(QStringLiteral("Validating Activities Diary"));
        for (int i = 0; i < ChangedDates.size(); ++i) {
            PadGlobals::ValidatePAD(-1, PadGlobals::vpReportErrors, ChangedDates[i]);
            ShowPercent(Progress, i + 1, ChangedDates.size());
            if (Cancelled(Progress))
                return false;
        }
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportMultiListFieldMapper.ValidateDiary()"));
        return false;
    }
}

} // namespace ImportMapper
