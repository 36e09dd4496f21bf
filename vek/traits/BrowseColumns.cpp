/*
 * Adds, drops, merges and sorts the columns of SA_Browse, the work table behind the trait browser,
 * and makes their headings for print and export. A column's name carries its meaning: the item's
 * key, then parts such as a date or a merge counter, set apart by "~". Merging, headings and date
 * columns rely on that form, so a change to it has to be made in all of them. MergeColumns and
 * AddDateColumn alter the table itself and return the new column's name, so a query opened on
 * SA_Browse earlier has to be opened again to show it.
 */
#include "vek/traits/BrowseColumns.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/animals/TraitObjects.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/TraitBrowse.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace BrowseColumns {

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

QString Bracketed(const QString &Name)
{
    // A name never holds "]": the browser makes every name from kinds, IDs, dates and counters.
    return QLatin1Char('[') + QString(Name).remove(QLatin1Char(']')) + QLatin1Char(']');
}

// A name without a date gives 0, so such columns sort first when the earliest leads and last when
// the latest does.
TDateTime DateOf(const QString &Column)
{
    TDateTime date = 0;
    return TraitBrowse::ColumnDate(Column, date) ? date : 0;
}

} // namespace

// The part before the first "~": "D12~Date" gives "D12"; a name without one is its own key.
QString ColumnKey(const QString &ColumnName)
{
    const int tilde = ColumnName.indexOf(QLatin1Char('~'));
    return tilde < 0 ? ColumnName : ColumnName.left(tilde);
}

void AddNumberColumn(const QString &ColumnName)
{
    dbUtil::ExecWorkSQL(S("ALTER TABLE SA_Browse ADD COLUMN ") + Bracketed(ColumnName) + S(" DOUBLE"));
}

void DropColumn(const QString &ColumnName)
{
    dbUtil::ExecWorkSQL(S("ALTER TABLE SA_Browse DROP COLUMN ") + Bracketed(ColumnName));
}

bool Mergeable(const QString &ColumnName)
{
    QChar kind;
    int id = 0;
    if (!TraitBrowse::ColumnItem(ColumnName, kind, id))
        return false;
    if (kind == QLatin1Char('W'))
        return true;
    // The merged column is a DOUBLE, so an item of another kind qualifies through its trait type
    // code "N". The type is looked up for a positive ID only.
    return id > 0 && TraitObjects::GetTraitTypeCode(id) == S("N");
}

QString MergeRefusal(const QStringList &Columns)
{
    if (Columns.size() < 2)
        return S("You need to select 2 or more fields to merge");
    // Every key is compared with the first one, so a single stranger among the columns refuses the
    // whole merge.
    for (const QString &c : Columns)
        if (ColumnKey(c) != ColumnKey(Columns.first()))
            return S("You can only merge fields of the same Trait Type");
    return QString();
}

// Columns is taken by value because it is sorted here, up to twice, without disturbing the
// caller's list.
QString MergeColumns(QStringList Columns, int Number, const std::function<void(int Done, int Total)> &Progress)
{
    const QString refusal = MergeRefusal(Columns);
    if (!refusal.isEmpty())
        throw Exception(refusal);
    // The sort is stable, so columns of the same date keep the order they had before it.
    const auto byDate = [&](bool Earliest) {
        std::stable_sort(Columns.begin(), Columns.end(), [&](const QString &A, const QString &B) {
            return Earliest ? DateOf(A) < DateOf(B) : DateOf(A) > DateOf(B);
        });
    };
    const QString key = ColumnKey(Columns.first());
    TDateTime date = SysUtils::Date();
    // 2 names the merged column by the earliest source date and 3 by the latest; any other setting
    // leaves today's date.
    const int fieldDate = ConfigFiler::GetConfigInteger(3, S("TBSM_FieldDate"), 1);
    if (fieldDate == 2 || fieldDate == 3) {
        byDate(fieldDate == 2);
        date = DateOf(Columns.first());
    }
    // Key "W5" and Number 2 give "W5~", the date, then "~(Merge 2)". Number tells apart merges
    // with the same key and date; a name already in the table would make the ALTER TABLE fail.
    // CutAtSuffix later finds the ending by its "~(merge".
    const QString name = key + QLatin1Char('~') + TraitBrowse::ColumnDateText(date) + S("~(Merge ") +
                         QString::number(Number) + QLatin1Char(')');
    AddNumberColumn(name);

    const int multiple = ConfigFiler::GetConfigInteger(3, S("TBSM_MultipleD"), 1);
    const int missing = ConfigFiler::GetConfigInteger(3, S("TBSG_MissingDUse9"), 1);
    const int decimals = ConfigFiler::GetConfigInteger(3, S("TBSG_DecPlaces"), 2);
    // Sorted again, because the naming above may have left another order. The row loop takes the
    // first number it meets, so 1 gives the earliest value and 2 the latest; 3 averages, where the
    // order has no effect.
    if (multiple == 1 || multiple == 2)
        byDate(multiple == 1);
    // Opened after the column was added, so that SELECT * includes the target.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_Browse"), dbUtil::ooLive | dbUtil::ooReRaise);
    QList<TField *> sources;
    for (const QString &c : Columns)
        sources << q->FieldByName(c);
    TField *target = q->FieldByName(name);
    const int total = q->RecordCount();
    int done = 0;
    // One transaction for all the rows' posts.
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        for (q->First(); !q->Eof(); q->Next()) {
            bool found = false;
            double value = 0, sum = 0;
            int count = 0;
            for (TField *f : sources) {
                double v = 0;
                // Empty cells and texts that are not numbers are passed over, so they neither win
                // as the first value nor count in the average.
                if (f->IsNull() || f->AsString().trimmed().isEmpty() || !SysUtils::TryStrToFloat(f->AsString(), v))
                    continue;
                if (multiple == 3) {
                    sum += v;
                    ++count;
                } else if (!found) {
                    value = v;
                    found = true;
                }
            }
            if (multiple == 3 && count > 0) {
                // The average is rounded by way of its text: 10, 11 and 11 give 10.666..., which
                // is stored as 10.67 with two decimals.
                value =
                    SysUtils::StrToFloat(SysUtils::Format(S("%.") + QString::number(decimals) + S("f"), {sum / count}));
                found = true;
            }
            q->Edit();
            // A row without a number in any source gets 0 for setting 2, -999999 for 3, and
            // otherwise stays empty.
            if (found)
                target->SetAsFloat(value);
            else if (missing == 2)
                target->SetAsFloat(0);
            else if (missing == 3)
                target->SetAsFloat(-999999);
            else
                target->Clear();
            q->Post();
            if (Progress)
                Progress(++done, total);
        }
    });
    return name;
}

namespace {

// Cuts at whichever suffix comes first, in any letter case: "Fleece~1~(Merge 2)" becomes
// "Fleece~1".
QString CutAtSuffix(const QString &Label)
{
    qsizetype cut = Label.size();
    for (const char *suffix : {"~(calc", "~(merge"}) {
        const qsizetype at = Label.indexOf(QLatin1String(suffix), 0, Qt::CaseInsensitive);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return Label.left(cut).trimmed();
}

// Swaps the part before the first "~" for Name and keeps the rest, so the date stays with the new
// name.
QString WithName(const QString &Label, const QString &Name)
{
    const qsizetype tilde = Label.indexOf(QLatin1Char('~'));
    return tilde < 0 ? Name : Name + Label.mid(tilde);
}

} // namespace

// "Fleece~1~(Merge 2)" prints as "Fleece 1", or as "FL 1" with the short name "FL". When short
// names are wanted but there is none, an item with a positive ID gets the first six characters,
// "Fleece", and any other column its label unchanged.
QString PrintHeading(const QString &Label, bool UseShort, const QString &ShortName, int ID)
{
    const auto heading = [](const QString &Text) {
        return CutAtSuffix(Text).replace(QLatin1Char('~'), QLatin1Char(' ')).trimmed();
    };
    if (!UseShort)
        return heading(Label);
    if (!ShortName.isEmpty())
        return heading(WithName(Label, ShortName));
    return ID > 0 ? heading(Label).left(6).trimmed() : Label;
}

// Unlike the printed heading, this keeps the remaining "~": with the export name "FX",
// "Fleece~1~(Merge 2)" gives "FX~1".
QString ExportHeading(const QString &Label, const QString &ExportName)
{
    return CutAtSuffix(WithName(Label, ExportName));
}

// The table is rebuilt through a temporary one because ALTER TABLE would put the new column at the
// end, away from its item.
QString AddDateColumn(int ID)
{
    const QString name = S("D") + QString::number(ID) + S("~Date");
    {
        // SA_Temptbl: every column of SA_Browse in order, the date column after the item's own.
        const std::unique_ptr<TovQuery> source =
            dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_Browse"), dbUtil::ooReRaise);
        dbUtil::ExecWorkSQLNoError(S("DROP TABLE SA_Temptbl"));
        TovTable temp;
        temp.SetDatabaseName(dbUtil::CurrentWorkAlias);
        temp.SetTableName(S("SA_Temptbl"));
        bool placed = false;
        for (TField *f : source->Fields()) {
            const bool text = f->DataType() == ftString || f->DataType() == ftWideString;
            temp.FieldDefs().Add(f->FieldName(), f->DataType(), text ? f->Size() : 0);
            QChar kind;
            int id = 0;
            // The first column of this item that is not itself a "D" column decides the place. The
            // flag keeps a second column of the same item from defining the date column twice.
            if (!placed && TraitBrowse::ColumnItem(f->FieldName(), kind, id) && id == ID && kind != QLatin1Char('D')) {
                temp.FieldDefs().Add(name, ftDateTime);
                placed = true;
            }
        }
        // The item has no column in the table, so the date column goes last.
        if (!placed)
            temp.FieldDefs().Add(name, ftDateTime);
        temp.CreateTable();
        temp.Open();
        for (source->First(); !source->Eof(); source->Next()) {
            temp.Append();
            for (TField *f : source->Fields())
                if (!f->IsNull())
                    temp.FieldByName(f->FieldName())->SetAsVariant(f->AsVariant());
            temp.Post();
        }
        // The query still reads SA_Browse, so it is closed before the rebuilt table is copied back
        // under that name.
        source->Close();
        dbUtil::CopyTable(&temp, S("SA_Browse"), Global::TVekAlias::VEKWork);
    }
    // The dates by visual ID, the trait's records first, then the weighings; a later one wins.
    QHash<QString, TDateTime> dates;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        S("SELECT SA_AllAnimals.VisualID, SA_TraitRecs.TheDate FROM SA_TraitRecs INNER JOIN SA_AllAnimals ON "
          "SA_TraitRecs.AnimalID = SA_AllAnimals.AnimalID WHERE (TraitID = :T) UNION ALL SELECT "
          "SA_AllAnimals.VisualID, SA_WeightRecs.TheDate FROM SA_WeightRecs INNER JOIN SA_AllAnimals ON "
          "SA_WeightRecs.AnimalID = SA_AllAnimals.AnimalID WHERE (WeightID = :W)"),
        {{S("T"), ID}, {S("W"), ID}});
    for (q->First(); !q->Eof(); q->Next())
        if (!q->Field(1)->IsNull())
            dates.insert(q->Field(0)->AsString().toCaseFolded(), q->Field(1)->AsFloat());
    const std::unique_ptr<TovQuery> rows =
        dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_Browse"), dbUtil::ooLive | dbUtil::ooReRaise);
    TField *target = rows->FieldByName(name);
    TField *visual = rows->FieldByName(S("VisualID"));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // The visual ID is folded on both sides so that letter case cannot part a row from its
        // date. Rows without a recorded date keep the column empty.
        const auto at = dates.constFind(visual->AsString().toCaseFolded());
        if (at == dates.constEnd())
            continue;
        rows->Edit();
        target->SetAsDateTime(at.value());
        rows->Post();
    }
    return name;
}

QSet<QString> PercentageIDs(const QString &ColumnName, int Percent, bool Highest)
{
    // The percentage is held to 1 to 100: 0 asks for 1 percent and 150 for all rows. ORDER BY
    // decides which end of the column TOP takes from.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQueryEx(S("SELECT TOP ") + QString::number(std::clamp(Percent, 1, 100)) +
                                    S(" PERCENT [VisualID] FROM SA_Browse  ORDER BY ") + Bracketed(ColumnName) +
                                    (Highest ? S(" DESC") : S(" ASC")),
                                dbUtil::ooReRaise);
    QSet<QString> ids;
    for (q->First(); !q->Eof(); q->Next())
        ids.insert(q->Field(0)->AsString());
    return ids;
}

QString BrowseSQL(const QList<TSortKey> &Sort)
{
    // Earlier keys rank above later ones, and ascending needs no word: A, then B descending, gives
    // "ORDER BY [A], [B] DESC". Without keys the clause is left out altogether, since an empty
    // ORDER BY is not valid SQL.
    QStringList keys;
    for (const TSortKey &k : Sort)
        keys << Bracketed(k.Column) + (k.Descending ? S(" DESC") : QString());
    return keys.isEmpty() ? S("SELECT * FROM SA_Browse") : S("SELECT * FROM SA_Browse ORDER BY ") + keys.join(S(", "));
}

} // namespace BrowseColumns
