#include "vek/livestock/LSSequencedTables.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"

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
            // A sequence the client's rows share between jobs. The client is tested inside the aggregates, not in
            // a WHERE, so the grouping walks the sequence index in order instead of sorting the client's rows.
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET Sequence = JobNo WHERE Sequence IN (SELECT Sequence FROM "
                                           "[%1] GROUP BY Sequence HAVING Max(IIf(ClientID = %2, JobNo, Null)) <> "
                                           "Min(IIf(ClientID = %2, JobNo, Null)))")
                                .arg(table)
                                .arg(MultiClient::CurrentClientID));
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

} // namespace LSSequencedTables
