#include "vek/traits/BrowseColumns.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/TraitObjects.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/TraitBrowse.h"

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

TDateTime DateOf(const QString &Column)
{
    TDateTime date = 0;
    return TraitBrowse::ColumnDate(Column, date) ? date : 0;
}

} // namespace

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
    return id > 0 && TraitObjects::GetTraitTypeCode(id) == S("N");
}

QString MergeRefusal(const QStringList &Columns)
{
    if (Columns.size() < 2)
        return S("You need to select 2 or more fields to merge");
    for (const QString &c : Columns)
        if (ColumnKey(c) != ColumnKey(Columns.first()))
            return S("You can only merge fields of the same Trait Type");
    return QString();
}

QString MergeColumns(QStringList Columns, int Number, const std::function<void(int Done, int Total)> &Progress)
{
    const QString refusal = MergeRefusal(Columns);
    if (!refusal.isEmpty())
        throw Exception(refusal);
    const auto byDate = [&](bool Earliest) {
        std::stable_sort(Columns.begin(), Columns.end(), [&](const QString &A, const QString &B) {
            return Earliest ? DateOf(A) < DateOf(B) : DateOf(A) > DateOf(B);
        });
    };
    const QString key = ColumnKey(Columns.first());
    TDateTime date = SysUtils::Date();
    const int fieldDate = ConfigFiler::GetConfigInteger(3, S("TBSM_FieldDate"), 1);
    if (fieldDate == 2 || fieldDate == 3) {
        byDate(fieldDate == 2);
        date = DateOf(Columns.first());
    }
    const QString name = key + QLatin1Char('~') + TraitBrowse::ColumnDateText(date) + S("~(Merge ") +
                         QString::number(Number) + QLatin1Char(')');
    AddNumberColumn(name);

    const int multiple = ConfigFiler::GetConfigInteger(3, S("TBSM_MultipleD"), 1);
    const int missing = ConfigFiler::GetConfigInteger(3, S("TBSG_MissingDUse9"), 1);
    const int decimals = ConfigFiler::GetConfigInteger(3, S("TBSG_DecPlaces"), 2);
    if (multiple == 1 || multiple == 2)
        byDate(multiple == 1);
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_Browse"), dbUtil::ooLive | dbUtil::ooReRaise);
    QList<TField *> sources;
    for (const QString &c : Columns)
        sources << q->FieldByName(c);
    TField *target = q->FieldByName(name);
    const int total = q->RecordCount();
    int done = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        bool found = false;
        double value = 0, sum = 0;
        int count = 0;
        for (TField *f : sources) {
            double v = 0;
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
            value = SysUtils::StrToFloat(SysUtils::Format(S("%.") + QString::number(decimals) + S("f"), {sum / count}));
            found = true;
        }
        q->Edit();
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
    return name;
}

QSet<QString> PercentageIDs(const QString &ColumnName, int Percent, bool Highest)
{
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
    QStringList keys;
    for (const TSortKey &k : Sort)
        keys << Bracketed(k.Column) + (k.Descending ? S(" DESC") : QString());
    return keys.isEmpty() ? S("SELECT * FROM SA_Browse") : S("SELECT * FROM SA_Browse ORDER BY ") + keys.join(S(", "));
}

} // namespace BrowseColumns
