// Moving rows between tables of different kinds by generating one INSERT per row, and writing dBase links back.
#include "lib/ovsync/SyncDBUtils.h"
#include "lib/ovsync/SyncUtils.h"

#include "platform/dbf/DbfTable.h"
#include "platform/db/DBTables.h"

#include <QFileInfo>

namespace {

// The program's own exceptions carry their text as a QString; for others what() is read as UTF-8.
QString MessageOf(const std::exception &E)
{
    const auto *known = dynamic_cast<const Exception *>(&E);
    return known ? known->Message() : QString::fromUtf8(E.what());
}

// The types whose values BuildInsertSQLFromDataset puts in single quotes.
bool IsText(TFieldType Type)
{
    return Type == ftString || Type == ftMemo || Type == ftFmtMemo || Type == ftFixedChar || Type == ftWideString;
}

// Month comes first whatever the regional settings, without leading zeros: 5 March 2024 gives
// 3/5/2024.
QString DatePart(TDateTime Value)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Value, y, m, d);
    return QStringLiteral("%1/%2/%3").arg(m).arg(d).arg(y);
}

QString TimePart(TDateTime Value)
{
    return SysUtils::FormatDateTime(QStringLiteral("hh.nn.ss"), Value);
}

} // namespace

// dBase field names hold ten characters. A longer name ending in "ID" keeps that ending, so
// CustomerOrderID becomes CUSTOMERID and not CUSTOMEROR. The ending is tested in upper case only.
QString TSyncUtility::DBaseName(const QString &Name)
{
    if (Name.size() <= 10)
        return Name.toUpper();
    if (Name.endsWith(QStringLiteral("ID")))
        return (Name.left(8) + QStringLiteral("ID")).toUpper();
    return Name.left(10).toUpper();
}

// Builds the statement for the source's current row. Table goes in as given, so the caller
// brackets it where needed, while column names are bracketed here. Source columns without a
// partner in Dest are left out.
QString TSyncUtility::BuildInsertSQLFromDataset(const QString &Table, TDataSet &Source, TDataSet &Dest,
                                                TBuildSQLOptions Options)
{
    FDateQuote = (Options & bsDestIsMSSQL) ? QStringLiteral("'") : QStringLiteral("#");
    QStringList columns, values;
    for (TField *source : Source.Fields()) {
        TField *dest = nullptr;
        if (Options & bsDestIsDBF) {
            dest = Dest.FindField(DBaseName(source->FieldName()));
        } else if (Options & bsSourceIsDBF) {
            // The source has only shortened names, so each destination name is shortened the same
            // way and compared. If two long names shorten alike, the first one is taken.
            for (TField *candidate : Dest.Fields())
                if (DBaseName(candidate->FieldName()).compare(source->FieldName(), Qt::CaseInsensitive) == 0) {
                    dest = candidate;
                    break;
                }
        } else {
            dest = Dest.FindField(source->FieldName());
        }
        if (!dest)
            continue;
        // Each column name is followed by exactly one value on every path below, which keeps the
        // two lists in step.
        columns << QLatin1Char('[') + dest->FieldName() + QLatin1Char(']');
        if (source->IsNull()) {
            values << QStringLiteral("NULL");
            continue;
        }
        // The destination's type decides how the value is written, since that is the column that
        // has to accept it.
        const TFieldType type = dest->DataType();
        if (IsText(type)) {
            QString text = source->AsString();
            // Control characters go, line breaks and tabs included, so a memo of several lines
            // arrives as one. Quotes are then doubled: O'Brien becomes 'O''Brien'.
            text.removeIf([](QChar c) { return c.unicode() < 0x20; });
            values << QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        } else if (type == ftBoolean) {
            values << (source->AsBoolean() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (type == ftDate) {
            values << FDateQuote + DatePart(source->AsDateTime()) + FDateQuote;
        } else if (type == ftTime) {
            values << FDateQuote + TimePart(source->AsDateTime()) + FDateQuote;
        } else if (type == ftDateTime || type == ftTimeStamp) {
            const TDateTime at = source->AsDateTime();
            values << FDateQuote + DatePart(at) + QLatin1Char(' ') + TimePart(at) + FDateQuote;
        } else {
            values << source->AsString();
        }
    }
    return QStringLiteral("INSERT INTO %1 (").arg(Table) + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
           values.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Count is filled as the rows go by, so the caller still has the totals and the last statement
// when this throws.
void TSyncUtility::CopyRows(TDatabase &Dest, const QString &DeleteSQL, const QString &DestTable, TDataSet &Source,
                            TBuildSQLOptions Options, TCopyCount &Count,
                            const std::function<void(const QString &, const std::exception &)> &RowFailed)
{
    // Emptying and refilling are one step: a copy that cannot finish leaves the table as it was.
    Dest.StartTransaction();
    try {
        if (MegaLog)
            AddLog(DeleteSQL);
        Dest.Execute(DeleteSQL);
        // Only the destination's columns are read (the table is empty by now); a table object knows which
        // date-time columns hold a time of day only.
        TTable columns;
        columns.SetDatabaseName(Dest.DatabaseName());
        // The SQL needs the brackets around the name, while the table object is given it without
        // them.
        QString bare = DestTable;
        if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
            bare = bare.mid(1, bare.size() - 2);
        columns.SetTableName(bare);
        columns.Open();
        for (Source.First(); !Source.Eof(); Source.Next()) {
            // A failing row is counted and reported, and the loop goes on; the rows that worked
            // are still committed. Only an exception from outside this inner block, or from
            // RowFailed itself, reaches the rollback.
            try {
                Count.LastSQL = BuildInsertSQLFromDataset(DestTable, Source, columns, Options);
                if (MegaLog)
                    AddLog(Count.LastSQL);
                Dest.Execute(Count.LastSQL);
                ++Count.OK;
            } catch (const std::exception &e) {
                ++Count.Failed;
                RowFailed(Count.LastSQL, e);
            }
        }
        columns.Close();
        Dest.Commit();
    } catch (...) {
        Dest.Rollback();
        throw;
    }
}

// Returns true only when no row failed. A copy that could not finish is logged and thrown on to
// the caller.
bool TSyncUtility::CopyTable(const QString &SourceDatabase, const QString &SourceSQL, const QString &DestDatabase,
                             const QString &DestTable)
{
    if (MegaLog) {
        LogIndent(1);
        AddLog(QStringLiteral("Begin CopyTable \"%1\"").arg(DestTable));
        AddLog(QStringLiteral("Source: ") + SourceDatabase + QLatin1Char('.') + SourceSQL);
        AddLog(QStringLiteral("  Dest: ") + DestDatabase + QLatin1Char('.') + DestTable);
        LogIndent(1);
    }
    TCopyCount count;
    // The counts are captured by reference, so the line shows them as they stand when it is
    // called, after success as well as after a failure.
    const auto summary = [&] {
        AddLog(QStringLiteral("Copied %1, %2 OK, %3 failed").arg(DestTable).arg(count.OK).arg(count.Failed));
    };
    try {
        TDatabase *dest = Session().FindDatabase(DestDatabase);
        if (!dest)
            throw Exception(QStringLiteral("Database not found - ") + DestDatabase);
        TQuery source;
        source.SetDatabaseName(SourceDatabase);
        source.SetSQL(SourceSQL);
        source.Open();
        // Options 0 matches the columns by their full names and puts "#" around dates.
        CopyRows(*dest, QStringLiteral("DELETE FROM ") + DestTable, DestTable, source, 0, count,
                 [this](const QString &, const std::exception &e) { AddLog(QStringLiteral("Copy failure - ") + MessageOf(e)); });
        source.Close();
        summary();
    } catch (const std::exception &e) {
        summary();
        AddLog(QStringLiteral("Failed to copy %1, %2 OK, %3 failed - %4\r\nLastSQL: %5")
                   .arg(DestTable)
                   .arg(count.OK)
                   .arg(count.Failed)
                   .arg(MessageOf(e), count.LastSQL));
        // Takes back the two indents made at the start; the normal exit does the same, so the log
        // level is balanced either way.
        if (MegaLog)
            LogIndent(-2);
        throw;
    }
    if (MegaLog)
        LogIndent(-2);
    return count.Failed == 0;
}

// Replaces the records of the dBase file behind a link with the rows the link's table now returns.
void TSyncUtility::WriteLinkToDBF(const QString &LinkName)
{
    TDatabase *db = GetDatabase();
    TMDBUtility util;
    // A database opened by alias has its path looked up; otherwise its own file path is used.
    util.ConnectToDB(db->AliasName().isEmpty() ? db->FilePath() : TMDBUtility::GetPathForMDBAlias(db->AliasName()));
    const QString file = util.LinkSourceFile(LinkName);
    // The file keeps its own field layout; only its records are replaced.
    const DbfTable::TTable layout = DbfTable::Read(file);
    const std::vector<DbfTable::TField> &fields = layout.Fields;
    TQuery rows;
    rows.SetDatabaseName(DatabaseName);
    rows.SetSQL(QStringLiteral("SELECT * FROM [") + LinkName + QLatin1Char(']'));
    rows.Open();
    // Holds one entry per field of the file, in the file's order. A field the query does not
    // return gets a null pointer and is written as an empty value.
    std::vector<TField *> columns;
    for (const DbfTable::TField &f : fields)
        columns.push_back(rows.FindField(f.Name));
    std::vector<QVariantList> records;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QVariantList record;
        for (size_t i = 0; i < fields.size(); ++i) {
            const TField *column = columns[i];
            if (!column || column->IsNull())
                record << QVariant();
            else if (fields[i].Type == 'D')
                record << QVariant(SysUtils::DateTimeToQDateTime(column->AsDateTime()).date());
            else if (fields[i].Type == 'L')
                record << QVariant(column->AsBoolean());
            else if (fields[i].Type == 'N' || fields[i].Type == 'F')
                record << column->Value();
            else
                record << QVariant(column->AsString());
        }
        records.push_back(record);
    }
    // All rows are in memory by now. They came through the link to this same file, so the query is
    // closed before the file is rewritten.
    rows.Close();
    DbfTable::Write(file, fields, records, layout.Version);
}
