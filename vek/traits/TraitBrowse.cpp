/*
 * Collects the chosen animals' values as one row each in a work table, then pivots them into a
 * result table with one row per animal. Generate drives it: it splits the animals into batches,
 * runs the gather queries for each batch, dates the single traits alike, derives the result
 * columns from the rows found and copies a crosstab into them. That copy pairs columns by name, so
 * the names built from the keys and the headings made by the PIVOT expression have to stay in the
 * same form. The Column functions take such names apart again for display.
 */
#include "vek/traits/TraitBrowse.h"

#include "vek/animals/RegisterUtils.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/TraitObjects.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>

namespace TraitBrowse {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The work table's columns that describe a value; whatever else the table holds is treated as an
// animal column. The list is built once and lives as long as the program, so handing out a
// reference is sound.
const QStringList &ValueColumns()
{
    static const QStringList names{S("Type"), S("TraitID"), S("TheDate"), S("TraitValue")};
    return names;
}

bool IsValueColumn(const QString &Name)
{
    return ValueColumns().contains(Name, Qt::CaseInsensitive);
}

// An empty list gives an empty text, which is no valid IN list, so the callers test for that
// first.
QString Joined(const QList<int> &IDs)
{
    QStringList parts;
    for (const int id : IDs)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// The animal columns of the work table, VisualID first, in the table's order.
QStringList AnimalColumns()
{
    // The query is opened for its field list only; its rows are never read. A column added to the
    // work table is therefore picked up without a change here.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_BrowseUnion WHERE VisualID IS NULL"), dbUtil::ooReRaise);
    QStringList names;
    for (TField *f : q->Fields())
        if (!IsValueColumn(f->FieldName()))
            names << f->FieldName();
    return names;
}

// The detail columns of the gather queries: every animal column of the work table that the details view has,
// each selected by its own name so that the rows reach the work table by name.
QString DetailSelectList(const QStringList &Animal)
{
    // VisualID is left out because each gather query selects it itself, and a column the view
    // lacks would make the whole query fail. The brackets allow names that SQL would otherwise
    // misread.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(S("SELECT * FROM SA_AllAnimalsDetails WHERE AnimalID IS NULL"), dbUtil::ooReRaise);
    QStringList parts;
    for (const QString &name : Animal) {
        if (name.compare(S("VisualID"), Qt::CaseInsensitive) == 0 || !q->FindField(name))
            continue;
        parts << S("SA_AllAnimalsDetails.[") + name + S("]");
    }
    return parts.join(S(", "));
}

// One gather step. Routine is the name reported on failure, Kind goes into the Type column and so
// begins the column name, and Single marks traits whose records are later given one common date.
// An empty SQL means nothing of that kind was chosen, and the step is skipped.
struct TGather {
    const char *Routine;
    QChar Kind;
    bool Single;
    QString SQL;
};

// D is the detail select list and A one comma list of AnimalIDs, so the queries are rebuilt for
// each batch. The routine names and their order are repeated in GatherRoutines and must be kept
// the same there.
QList<TGather> GatherQueries(const TBrowseRequest &R, const QString &D, const QString &A)
{
    const QString F = dbUtil::DateToSQL(R.FromDate), U = dbUtil::DateToSQL(R.ToDate);
    const QString range =
        S("  AND ((SA_TraitRecs.TheDate >=") + F + S(") AND (SA_TraitRecs.TheDate <=") + U + S("))\n");
    // Value is a select expression that must be named TraitValue, the name AppendRows looks for.
    // Single traits pass false for Ranged, so their records count whatever their date, even when a
    // date range is set.
    const auto traits = [&](const QList<int> &IDs, const char *Value, bool Ranged, bool Ordered) -> QString {
        if (IDs.isEmpty())
            return QString();
        return S("SELECT SA_AllAnimalsDetails.VisualID, \n") + D +
               S("\n,SA_TraitRecs.TraitID, \nSA_TraitRecs.TheDate, \n") + S(Value) +
               S("\nFROM SA_AllAnimalsDetails \n") +
               S("INNER JOIN SA_TraitRecs ON SA_AllAnimalsDetails.AnimalID = SA_TraitRecs.AnimalID\n") +
               S("WHERE (SA_TraitRecs.TraitID IN (") + Joined(IDs) + S(")) AND (SA_AllAnimalsDetails.AnimalID IN (") +
               A + S("))\n") + (Ranged && R.UseDateRange ? range : QString()) +
               (Ordered ? S("ORDER BY SA_TraitRecs.TheDate\n") : QString());
    };
    QList<TGather> list;
    // This query has no TraitID, TheDate or TraitValue column. AppendRows recognises it by the
    // missing TraitValue, and its rows exist only to give an animal without values a place in the
    // crosstab.
    if (R.IncludeAll)
        list.append({"AddAllSelectedAnimals", QLatin1Char('T'), false,
                     S("SELECT SA_AllAnimalsDetails.VisualID,\n") + D +
                         S("\nFROM SA_AllAnimalsDetails\nWhere (SA_AllAnimalsDetails.AnimalID IN (") + A + S("))")});
    list.append({"AddMultipleNonNumericTraits", QLatin1Char('T'), false,
                 traits(R.MultipleText, "SA_TraitRecs.TextValue AS TraitValue", true, true)});
    list.append({"AddMultipleNumericTraits", QLatin1Char('T'), false,
                 traits(R.MultipleNumeric, "SA_TraitRecs.Rate AS TraitValue", true, true)});
    list.append({"AddSingleNonNumericTraits", QLatin1Char('T'), true,
                 traits(R.SingleText, "SA_TraitRecs.TextValue AS TraitValue ", false, false)});
    list.append({"AddSingleNumericTraits", QLatin1Char('T'), true,
                 traits(R.SingleNumeric, "SA_TraitRecs.Rate AS TraitValue ", false, false)});
    // Weights have no item ID of their own, so all share -1 and their columns are named "W-1~" and
    // the date. Null and zero weights are left out.
    if (R.Weights)
        list.append(
            {"AddMultipleWeights", QLatin1Char('W'), false,
             S("SELECT SA_AllAnimalsDetails.VisualID, \n") + D +
                 S("\n,-1 AS TraitID, \nSA_WeightRecs.TheDate, \nSA_WeightRecs.Weight AS TraitValue \n") +
                 S("FROM SA_AllAnimalsDetails \n") +
                 S("INNER JOIN SA_WeightRecs ON SA_AllAnimalsDetails.AnimalID = SA_WeightRecs.AnimalID\nWHERE\n") +
                 S("(SA_AllAnimalsDetails.AnimalID IN (") + A + S("))\n") +
                 (R.UseDateRange
                      ? S("AND ((SA_WeightRecs.TheDate >= ") + F + S(") AND (SA_WeightRecs.TheDate <= ") + U + S("))\n")
                      : QString()) +
                 S("AND ((SA_WeightRecs.Weight IS NOT NULL) AND (SA_WeightRecs.Weight <> 0))\n") +
                 S("ORDER BY SA_WeightRecs.TheDate\n")});
    // Breed values and breed indexes: the records of the chosen IDs with their dates and values.
    const auto records = [&](const char *Routine, QChar Kind, const QList<int> &IDs, const QString &Table,
                             const QString &ID, const QString &Date, const QString &Value) {
        if (IDs.isEmpty())
            return;
        const QString t = Table + QLatin1Char('.');
        list.append({Routine, Kind, false,
                     S("SELECT SA_AllAnimalsDetails.VisualID,\n") + D + S("\n,") + t + ID + S(" AS TraitID,\n") + t +
                         Date + S(" AS TheDate,\n") + t + Value + S(" AS TraitValue\nFROM SA_AllAnimalsDetails\n") +
                         S("INNER JOIN ") + Table + S(" ON SA_AllAnimalsDetails.AnimalID = ") + t + S("AnimalID\n") +
                         S("WHERE (") + t + ID + S(" IN (") + Joined(IDs) + S("))\n") +
                         S("AND (SA_AllAnimalsDetails.AnimalID IN (") + A + S("))")});
    };
    records("AddBreedValues", QLatin1Char('B'), R.BreedValues, S("SA_BreedValueRecs"), S("BreedValueID"), S("TheDate"),
            S("Rate"));
    // The date column of the indexes is LastDate; the alias TheDate brings it to the work table
    // under the common name. The date range is not applied to breed values or indexes.
    records("AddBreedIndexes", QLatin1Char('I'), R.BreedIndexes, S("SA_BreedIndexesRecs"), S("BreedIndexID"),
            S("LastDate"), S("IndexValue"));
    return list;
}

// Appends the rows of one gather query to the work table.
void AppendRows(const TGather &G, TovTable &Union, const TBrowseRequest &R, QSet<QString> &SingleIDs)
{
    // The source rows come from the data database and the target is in the work database, so they
    // are carried over one by one instead of by an INSERT ... SELECT.
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(G.SQL);
    q->Open();
    // Null for the query that only adds animals; the tests of this pointer below depend on that.
    TField *value = q->FindField(S("TraitValue"));
    for (q->First(); !q->Eof(); q->Next()) {
        Union.Append();
        dbUtil::CopyRecordFields(q.get(), &Union, S("TraitValue"));
        Union.FieldByName(S("Type"))->SetAsString(QString(G.Kind));
        // Text and numeric values share one text column, so numbers are written with FloatToStr;
        // Generate turns weights back with TryStrToFloat. A null value leaves the field unset.
        if (value && !value->IsNull())
            Union.FieldByName(S("TraitValue"))
                ->SetAsString(value->DataType() == ftString || value->DataType() == ftMemo ||
                                      value->DataType() == ftWideString
                                  ? value->AsString()
                                  : SysUtils::FloatToStr(value->AsFloat()));
        // TraitID 0 marks a row without a value: Generate makes no column for it, so its pivot
        // heading finds no partner and only the animal's row remains. The inner int() cuts the
        // time off the date.
        if (!value) {
            Union.FieldByName(S("TraitID"))->SetAsInteger(0);
            Union.FieldByName(S("TheDate"))->SetAsFloat(double(int(double(R.ToDate))));
        }
        // Only traits that really had records are collected. Generate sets one date on them
        // afterwards, since each record date would otherwise open a column of its own.
        if (G.Single)
            SingleIDs.insert(q->FieldByName(S("TraitID"))->AsString());
        Union.Post();
    }
}

// A crosstab key of one value: kind, ID and, for a dated value, "~" and the date.
struct TKey {
    // The date text of Name would not sort by time: 01/07/2006 comes before 15/03/2005 as text,
    // while 20060701 comes after 20050315.
    QString Sorted; // with the date as yyyymmdd: the engine's order of pivot headings
    QString Name;   // with the date as dd/mm/yyyy
    QChar Kind;
    int ID = 0;
};

} // namespace

QString ColumnDateText(TDateTime Date)
{
    // The text is put together by hand with fixed slashes and leading zeros, so 1 July 2006 is
    // 01/07/2006 under any regional setting. ColumnLabel relies on its length of ten characters.
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return QStringLiteral("%1/%2/%3")
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(y, 4, 10, QLatin1Char('0'));
}

bool ColumnDate(const QString &ColumnName, TDateTime &Date)
{
    // Only the second part is read as a date, so a suffix such as "~(Merge 1)" does no harm.
    const QStringList parts = ColumnName.split(QLatin1Char('~'));
    if (parts.size() < 2)
        return false;
    const QStringList dmy = parts[1].split(QLatin1Char('/'));
    if (dmy.size() != 3)
        return false;
    bool okD = false, okM = false, okY = false;
    const int d = dmy[0].toInt(&okD), m = dmy[1].toInt(&okM), y = dmy[2].toInt(&okY);
    // Three numbers are not enough; 31/02/2005 is refused because there is no such day.
    return okD && okM && okY && SysUtils::TryEncodeDate(y, m, d, Date);
}

bool ColumnItem(const QString &ColumnName, QChar &Kind, int &ID)
{
    // C and D are accepted besides the kinds gathered here: ColumnLabel reads C as a formula and D
    // as the date of a trait or weight.
    if (ColumnName.isEmpty() || !QStringLiteral("TWBICD").contains(ColumnName[0].toUpper()))
        return false;
    bool ok = false;
    // The ID is what stands between the letter and the first "~", or the end without one:
    // "T12~15/03/2005" gives 12 and "W-1" gives -1. A detail name that happens to start with a
    // kind letter fails the number conversion; ID is then 0, so the result must be checked before
    // ID is used.
    ID = ColumnName.mid(1, ColumnName.indexOf(QLatin1Char('~')) < 0 ? -1 : ColumnName.indexOf(QLatin1Char('~')) - 1)
             .toInt(&ok);
    Kind = ColumnName[0].toUpper();
    return ok;
}

QString ColumnLabel(const QString &ColumnName, const std::function<QString(const QString &)> &DetailCaption)
{
    if (ColumnName.compare(S("VisualID"), Qt::CaseInsensitive) == 0)
        return S("Visual ID");
    QChar kind;
    int id = 0;
    // Not an item, so a detail column; without a caption function its own name is the title.
    if (!ColumnItem(ColumnName, kind, id))
        return DetailCaption ? DetailCaption(ColumnName) : ColumnName;
    QString base;
    switch (kind.unicode()) {
    case 'B':
        base = TraitObjects::GetBreedValueName(id);
        break;
    case 'C':
        base = RegisterUtils::GetFormulaName(id);
        break;
    case 'I':
        base = TraitObjects::GetBreedIndexName(id);
        break;
    case 'T':
        base = TraitObjects::GetTraitName(id);
        break;
    case 'W':
        base = TraitObjects::GetWeightName(id);
        break;
    // Returns at once, as a date column's title takes nothing from the rest of its name. ID -1
    // stands for the weight, as in the gather query.
    case 'D':
        return (id == -1 ? TraitObjects::GetWeightName(id) : TraitObjects::GetTraitName(id)) + S("~Date");
    default:
        break;
    }
    // Everything after the first "~" is kept, so "W-1~01/07/2006~(Merge 1)" still shows both its
    // date and its suffix.
    const int tilde = ColumnName.indexOf(QLatin1Char('~'));
    QString rest = tilde < 0 ? QString() : ColumnName.mid(tilde + 1);
    // Eleven characters are the date and the "~" after it: "15/03/2005~(Merge 1)" leaves "(Merge
    // 1)", and a date alone leaves nothing, so the title is just the trait's name.
    if (kind == QLatin1Char('T') && TraitObjects::TraitIsSingle(id))
        rest = rest.mid(11);
    return rest.isEmpty() ? base : base + QLatin1Char('~') + rest;
}

QStringList AnimalBatches(const QList<TListedAnimal> &Counted)
{
    QStringList batches, list;
    for (const TListedAnimal &a : Counted) {
        list << QString::number(a.AnimalID);
        // Row is the place in the selection list, not a count of the animals taken. With rows 0 to
        // 450 all counted the batches hold 201, 200 and 50 animals; if row 200 is not counted, the
        // first batch runs on to row 400. Row 0 is excluded, or the first animal would be sent
        // alone.
        if (a.Row > 0 && a.Row % 200 == 0) {
            batches << list.join(QLatin1Char(','));
            list.clear();
        }
    }
    if (!list.isEmpty())
        batches << list.join(QLatin1Char(','));
    return batches;
}

QStringList GatherRoutines()
{
    return {S("AddAllSelectedAnimals"),    S("AddMultipleNonNumericTraits"),
            S("AddMultipleNumericTraits"), S("AddSingleNonNumericTraits"),
            S("AddSingleNumericTraits"),   S("AddMultipleWeights"),
            S("AddBreedValues"),           S("AddBreedIndexes")};
}

QStringList Generate(const TBrowseRequest &Request,
                     const std::function<void(std::exception_ptr, const QString &Routine)> &Report)
{
    // Rows of an earlier run have to go first, because the keys and the crosstab are taken from
    // the whole table.
    dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_BrowseUnion"));
    const QStringList animal = AnimalColumns();
    const QString D = DetailSelectList(animal);
    const QStringList batches = AnimalBatches(Request.Animals);
    QSet<QString> singleIDs;
    {
        TovTable table;
        table.SetDatabaseName(dbUtil::CurrentWorkAlias);
        table.SetTableName(S(UnionTable));
        table.Open();
        // The rows go in one transaction; a gather that fails takes back only its own rows.
        TDatabase *work = dbUtil::WorkDatabaseObject();
        dbUtil::RunInTransaction(work, [&] {
            for (const QString &A : batches)
                for (const TGather &g : GatherQueries(Request, D, A)) {
                    if (g.SQL.isEmpty())
                        continue;
                    try {
                        dbUtil::RunInSavepoint(work, [&] { AppendRows(g, table, Request, singleIDs); });
                    } catch (...) {
                        // A failure between Append and Post leaves a half-filled record open; it
                        // is cancelled so that the next gather starts from a settled table.
                        if (table.State() != dsBrowse)
                            table.Cancel();
                        // The exception ends here, after the savepoint has been left, so the outer
                        // transaction goes on with the remaining gathers.
                        if (Report)
                            Report(std::current_exception(), S(g.Routine));
                        else
                            Errors::ShowErrorTrap(std::current_exception(), S(g.Routine));
                    }
                }
        });
    }
    // Every value of a single trait lands in one column, dated the last day of the range.
    for (const QString &id : singleIDs)
        dbUtil::ExecWorkSQL(S("UPDATE SA_BrowseUnion SET TheDate = ") + QString::number(int(double(Request.ToDate))) +
                            S(" WHERE TraitID = ") + QString::number(id.toInt()));

    // The keys in the engine's heading order, and the longest value of each.
    std::map<QString, TKey> keys;
    QHash<QString, int> longest;
    {
        // The longest value is measured for each item and date, because the result's text columns
        // are created with a fixed width.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(
            S("SELECT Type, TraitID, TheDate, Max(Len(TraitValue)) AS Longest FROM SA_BrowseUnion "
              "WHERE TheDate IS NOT NULL GROUP BY Type, TraitID, TheDate"),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            TKey k;
            k.Kind = q->Field(0)->AsString().isEmpty() ? QLatin1Char(' ') : q->Field(0)->AsString()[0];
            k.ID = q->Field(1)->AsInteger();
            // Leaves out the rows added only to list an animal.
            if (k.ID == 0 && k.Kind.toUpper() != QLatin1Char('W'))
                continue;
            const TDateTime date = q->Field(2)->AsFloat();
            const QString head = QString(k.Kind) + QString::number(k.ID) + QLatin1Char('~');
            k.Sorted = head + SysUtils::FormatDateTime(S("yyyymmdd"), date);
            k.Name = head + ColumnDateText(date);
            // The map is keyed by the sortable form, and walking it later gives the column order.
            // IDs are compared as text too, so T12 comes before T2.
            keys[k.Sorted] = k;
            // Dates that differ only in their time are separate groups in the query but share one
            // name here, so the larger length is kept.
            longest[k.Name] = std::max(longest.value(k.Name), q->Field(3)->AsInteger());
        }
    }

    // The result table: VisualID, the ticked detail columns in the table's order, then the keys.
    dbUtil::ExecWorkSQLNoError(S("DROP TABLE SA_Temptbl1"));
    // Walking the table's columns instead of the request fixes the order and drops requested names
    // the table lacks. VisualID is skipped because it is always added first.
    QStringList details;
    for (const QString &name : animal)
        if (name.compare(S("VisualID"), Qt::CaseInsensitive) != 0 &&
            Request.DetailColumns.contains(name, Qt::CaseInsensitive))
            details << name;
    TovTable result;
    result.SetDatabaseName(dbUtil::CurrentWorkAlias);
    result.SetTableName(S(ResultTable));
    result.FieldDefs().Add(S("VisualID"), ftString, 20);
    for (const QString &name : details) {
        if (name.startsWith(QLatin1Char('W'), Qt::CaseInsensitive)) {
            result.FieldDefs().Add(name, ftFloat);
            continue;
        }
        // The width is that of the longest text found, but at least 7.
        const int size = dbUtil::GetSQLIntegerEx(S("SELECT Max(Len([") + name + S("])) FROM SA_BrowseUnion"), 0,
                                                 dbUtil::CurrentWorkAlias);
        result.FieldDefs().Add(name, ftString, std::max(7, size));
    }
    // Weights become numeric columns and all other kinds text. With type code "N" the width is 10,
    // otherwise that of the longest value, and never below 7.
    for (const auto &[sorted, k] : keys) {
        if (k.Kind.toUpper() == QLatin1Char('W'))
            result.FieldDefs().Add(k.Name, ftFloat);
        else
            result.FieldDefs().Add(
                k.Name, ftString,
                std::max(7, TraitObjects::GetTraitTypeCode(k.ID) == S("N") ? 10 : longest.value(k.Name)));
    }
    result.CreateTable();
    result.Open();

    // One row per animal: the crosstab of the work table.
    QStringList columns;
    // The same list serves as SELECT and GROUP BY. An animal's rows carry equal details, so they
    // fall into one group and give one result row.
    for (const QString &name : animal)
        columns << S("SA_BrowseUnion.[") + name + S("]");
    // A crosstab is opened as it stands: the query helpers would take it for a table name.
    const auto cross = std::make_unique<TovQuery>();
    cross->SetDatabaseName(dbUtil::CurrentWorkAlias);
    // First picks one value when several records of an animal share a heading. Trim is needed
    // because Str puts a space before a positive number; 12 would otherwise give "T 12~..." and
    // match no result column.
    cross->SetSQL(
        S("TRANSFORM First(SA_BrowseUnion.TraitValue) AS TraitValue SELECT ") + columns.join(S(", ")) +
        S(" FROM SA_BrowseUnion GROUP BY ") + columns.join(S(", ")) +
        S(" PIVOT Type+Trim(Str([TraitID]))+IIf(IsNull(TheDate),\"\",\"~\"+Format([TheDate],\"dd/mm/yyyy\"))"));
    cross->Open();
    // Fields are paired once, before the rows are walked. A heading without a result column, such
    // as that of TraitID 0, is simply not copied.
    QList<QPair<TField *, TField *>> pairs;
    for (TField *target : result.Fields())
        if (TField *source = cross->FindField(target->FieldName()))
            pairs.append(qMakePair(source, target));
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        for (cross->First(); !cross->Eof(); cross->Next()) {
            result.Append();
            for (const auto &[source, target] : pairs) {
                if (source->IsNull())
                    continue;
                if (target->DataType() == ftFloat) {
                    // A text that is no number leaves the numeric field empty instead of stopping
                    // the copy.
                    double v = 0;
                    if (SysUtils::TryStrToFloat(source->AsString(), v))
                        target->SetAsFloat(v);
                } else {
                    // Cut to the width the column was created with, which can be shorter than the
                    // value, as with the fixed 10.
                    target->SetAsString(SysUtils::LeftChars(source->AsString(), target->Size()));
                }
            }
            result.Post();
        }
    });
    return batches;
}

} // namespace TraitBrowse
