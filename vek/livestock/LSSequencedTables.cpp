#include "vek/livestock/LSSequencedTables.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QHash>

#include <optional>

namespace LSSequencedTables {

namespace {

std::optional<QStringList> &Kept()
{
    static std::optional<QStringList> tables;
    return tables;
}

// The tables with the given prefixes holding every one of Columns, from the catalogue of the client database.
QStringList TablesWith(const QStringList &Prefixes, const QStringList &Columns)
{
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QString(), false, false, names);
    QStringList found;
    for (int i = 0; i < names.Count(); ++i) {
        const QString name = names.Strings(i);
        bool prefixed = false;
        for (const QString &p : Prefixes)
            prefixed = prefixed || name.startsWith(p, Qt::CaseInsensitive);
        if (!prefixed)
            continue;
        TStringList fields;
        try {
            ovData::ovSession()->GetFieldNames(dbUtil::CurrentDataAlias, name, fields);
        } catch (const Exception &) {
            continue; // a table that cannot be read is left out
        }
        bool all = true;
        for (const QString &c : Columns)
            all = all && fields.IndexOf(c) >= 0;
        if (all)
            found << name;
    }
    return found;
}

// The large sequenced tables keep a mark per client: every row of the client up to the row key RowKey of
// LS_SequencesChecked was found without a shared sequence. The schema's triggers clear a table's marks when a row
// under them is written, re-keyed or renumbered, so a shared sequence then holds a row above the mark.
const QHash<QString, QString> &MarkedTables()
{
    static const QHash<QString, QString> keys = {{QStringLiteral("ls_stkdpdks"), QStringLiteral("StkdID")},
                                                 {QStringLiteral("ls_moves"), QStringLiteral("AutoRecID")},
                                                 {QStringLiteral("ls_mobstats"), QStringLiteral("AutoID")},
                                                 {QStringLiteral("ls_splits"), QStringLiteral("AutoRecID")},
                                                 {QStringLiteral("ls_attributes"), QStringLiteral("AutoRecID")}};
    return keys;
}

int FirstInteger(const QString &SQL, const LSBoundSQL::TBinds &Binds)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, Binds);
    return q->IsEmpty() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsInteger();
}

// Every Sequence that two jobs of the client share in the table becomes each row's JobNo (any client's row of
// it). The client is tested inside the aggregates, not in a WHERE, so the grouping walks the sequence index in
// order instead of sorting the client's rows. A marked table groups only the sequences of the rows written
// since its mark, and is marked again when no sequence was shared.
void FixSharedSequences(const QString &Table)
{
    const int client = MultiClient::CurrentClientID;
    const QString key = MarkedTables().value(Table.toLower());
    const LSBoundSQL::TBinds binds = {{QStringLiteral("t"), Table}};
    const int mark = key.isEmpty() ? 0
                                   : FirstInteger(QStringLiteral("SELECT RowKey FROM LS_SequencesChecked WHERE "
                                                                 "TableName = :t AND ClientID = %1")
                                                      .arg(client),
                                                  binds);
    const QString recent =
        mark > 0 ? QStringLiteral("WHERE Sequence IN (SELECT Sequence FROM [%1] WHERE +ClientID = %2 AND %3 > %4) ")
                       .arg(Table)
                       .arg(client)
                       .arg(key)
                       .arg(mark)
                 : QString();
    const int changed = LSBoundSQL::Exec(
        QStringLiteral("UPDATE [%1] SET Sequence = JobNo WHERE Sequence IN (SELECT Sequence FROM [%1] %2GROUP BY "
                       "Sequence HAVING Max(IIf(ClientID = %3, JobNo, Null)) <> Min(IIf(ClientID = %3, JobNo, "
                       "Null)))")
            .arg(Table, recent)
            .arg(client),
        {});
    // A renumbered row may now share its JobNo with another job's sequence: the next repair reads every row.
    if (key.isEmpty() || changed > 0)
        return;
    const int latest = FirstInteger(QStringLiteral("SELECT Max(%1) FROM [%2] WHERE +ClientID = %3 AND %1 > %4")
                                        .arg(key, Table)
                                        .arg(client)
                                        .arg(mark),
                                    {});
    if (latest <= mark)
        return;
    LSBoundSQL::Exec(
        QStringLiteral("DELETE FROM LS_SequencesChecked WHERE TableName = :t AND ClientID = %1").arg(client), binds);
    LSBoundSQL::Insert(QStringLiteral("LS_SequencesChecked"), {{QStringLiteral("TableName"), Table},
                                                               {QStringLiteral("ClientID"), client},
                                                               {QStringLiteral("RowKey"), latest}});
}

} // namespace

const QStringList &GetLSSequencedTables()
{
    if (!Kept())
        Kept() = TablesWith({QStringLiteral("ls"), QStringLiteral("sa")},
                            {QStringLiteral("JobNo"), QStringLiteral("Sequence")});
    return *Kept();
}

void ResetLSSequencedTables()
{
    Kept().reset();
}

void FixLSSequences(bool FixAll, int JobNo, int NewSequence, int OldSequence)
{
    for (const QString &table : GetLSSequencedTables()) {
        if (FixAll) {
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET Sequence = JobNo WHERE Sequence IS NULL").arg(table));
            FixSharedSequences(table);
        } else {
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET Sequence = %2 WHERE JobNo = %3 AND Sequence = %4")
                                .arg(table)
                                .arg(NewSequence)
                                .arg(JobNo)
                                .arg(OldSequence));
        }
    }
}

QStringList GetSAJobTables()
{
    QStringList tables = TablesWith({QStringLiteral("sa")}, {QStringLiteral("JobNo"), QStringLiteral("AnimalID")});
    for (QString &t : tables)
        t = t.toLower();
    return tables;
}

QStringList GetLSJobTables()
{
    return TablesWith({QStringLiteral("ls"), QStringLiteral("sa")}, {QStringLiteral("JobNo")});
}

void DeleteJobRows(const QStringList &Tables, int JobNo)
{
    for (const QString &table : Tables)
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM [%1] WHERE JobNo = :JobNo")
                                 .arg(QString(table).replace(u']', QStringLiteral("]]"))),
                             {{QStringLiteral("JobNo"), JobNo}});
}

} // namespace LSSequencedTables
