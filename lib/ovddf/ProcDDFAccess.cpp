#include "lib/ovddf/ProcDDFAccess.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

const QString TempTable = QStringLiteral("ZTempTable");

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsKeyColumn(const QString &name)
{
    return SameName(name, QLatin1String("ClientID")) || SameName(name, QLatin1String("UserID"));
}

QString Bracket(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Only primary, unique and descending survive in the store; a primary index is always unique.
TIndexOptions StoredOptions(TIndexOptions o)
{
    TIndexOptions r;
    if (o.Contains(ixPrimary)) {
        r.Include(ixPrimary);
        r.Include(ixUnique);
    }
    if (o.Contains(ixUnique))
        r.Include(ixUnique);
    if (o.Contains(ixDescending))
        r.Include(ixDescending);
    return r;
}

QString OptionLetters(TIndexOptions o)
{
    QString s;
    if (o.Contains(ixPrimary))
        s += QLatin1Char('P');
    if (o.Contains(ixUnique))
        s += QLatin1Char('U');
    if (o.Contains(ixDescending))
        s += QLatin1Char('D');
    if (o.Contains(ixExpression))
        s += QLatin1Char('E');
    if (o.Contains(ixCaseInsensitive))
        s += QLatin1Char('C');
    return s;
}

QString AddedColumnType(const TFieldDef &d)
{
    switch (d.DataType) {
    case ftString:
    case ftWideString:
        return QStringLiteral("text(%1)").arg(d.Size);
    case ftSmallint:
        return QStringLiteral("short");
    case ftInteger:
        return QStringLiteral("long");
    case ftBoolean:
        return QStringLiteral("yesno");
    case ftFloat:
        return QStringLiteral("double");
    // Recorded as time only, so that the column verifies as the time it was defined as.
    case ftTime:
        return QStringLiteral("time");
    case ftDateTime:
        return QStringLiteral("datetime");
    case ftAutoInc:
        return QStringLiteral("counter");
    case ftMemo:
        return QStringLiteral("memo");
    case ftGuid:
        return QStringLiteral("text(40)");
    default:
        throw Exception(QStringLiteral("Unknown data type ") + QString::number(int(d.DataType)));
    }
}

// A default as SQLite shows it ("(0)", "'x'") without its outer parentheses.
QString BareDefault(QString s)
{
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

void ReadStructure(TovDatabase &db, const QString &table, TFieldDefs &fields, TIndexDefs *indexes)
{
    TovTable t;
    t.SetDatabaseName(db.DatabaseName());
    t.SetTableName(table);
    t.FieldDefs().Update();
    fields.Assign(t.FieldDefs());
    if (indexes) {
        t.IndexDefs().Update();
        indexes->Clear();
        for (int i = 0; i < t.IndexDefs().Count(); ++i)
            indexes->Add(t.IndexDefs()[i].Name, t.IndexDefs()[i].Fields, t.IndexDefs()[i].Options);
    }
}

// Runs on the connection itself: the dialect has no PRAGMA.
class TLegacyAlter {
public:
    TLegacyAlter() { TEngine::Instance().Exec(QStringLiteral("PRAGMA legacy_alter_table=ON")); }
    ~TLegacyAlter()
    {
        try {
            TEngine::Instance().Exec(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        } catch (...) {
        }
    }
};

int NextConnection()
{
    static int counter = 0;
    return ++counter;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TDDFRebuildAnswer TDDFDialogs::RebuildFailed(const QString &Caption, const QString &Text)
{
    QMessageBox box(QMessageBox::Critical, Caption, Text,
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    box.setDefaultButton(QMessageBox::Retry);
    box.setEscapeButton(QMessageBox::Retry);
    switch (box.exec()) {
    case QMessageBox::Abort:
        return draAbort;
    case QMessageBox::Ignore:
        return draIgnore;
    default:
        return draRetry;
    }
}

bool TDDFDialogs::ContinueQueries(const QString &Text)
{
    return QMessageBox::critical(nullptr, QStringLiteral("Error"), Text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

namespace ProcDDFAccess {

QString SqlDefault(const QString &EngineDefault)
{
    const QString s = EngineDefault.trimmed();
    if (s.isEmpty())
        return QString();
    if (s.size() >= 2 && ((s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) ||
                          (s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))))) {
        QString inner = s.mid(1, s.size() - 2);
        if (s.startsWith(QLatin1Char('\'')))
            inner.replace(QLatin1String("''"), QLatin1String("'"));
        return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    if (number.match(s).hasMatch())
        return s;
    const QString w = s.toLower();
    if (w == u"yes" || w == u"true" || w == u"on")
        return QStringLiteral("-1");
    if (w == u"no" || w == u"false" || w == u"off")
        return QStringLiteral("0");
    if (w == u"null")
        return QStringLiteral("NULL");
    // Day numbers from 30/12/1899, as every date column holds them.
    if (w == u"now()")
        return QStringLiteral("julianday('now','localtime') - 2415018.5");
    if (w == u"date()")
        return QStringLiteral("CAST(julianday('now','localtime') - 2415018.5 AS INTEGER)");
    throw Exception(QStringLiteral("Unsupported default value ") + s);
}

QString ZeroValue(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftMemo:
    case ftFmtMemo:
    case ftGuid:
        return QStringLiteral("''");
    default:
        return QStringLiteral("0");
    }
}

} // namespace ProcDDFAccess

// ---------------------------------------------------------------------------------------------------------------

TAccessDDF::TAccessDDF() : Dialogs(std::make_shared<TDDFDialogs>()) {}

TAccessDDF::~TAccessDDF() = default;

TovDatabase &TAccessDDF::Db()
{
    if (!Database)
        throw Exception(QStringLiteral("No database open"));
    return *Database;
}

std::unique_ptr<TovDatabase> TAccessDDF::OpenDatabase(const QString &Alias)
{
    auto db = std::make_unique<TovDatabase>();
    db->SetAliasName(Alias);
    DBAlias::UpdateDatabasePath(db.get());
    db->SetDatabaseName(Alias + QString::number(NextConnection()));
    db->SetKeepConnection(true);
    db->SetTemporary(false);
    db->SetLoginPrompt(false);
    db->Open();
    return db;
}

void TAccessDDF::ExecuteSQL(const QString &SQL)
{
    Db().Execute(SQL);
}

void TAccessDDF::GetTableNames(QStringList &Names)
{
    TStringList list;
    Db().GetTableNames(list, false);
    Names.clear();
    for (int i = 0; i < list.Count(); ++i)
        Names << list.Strings(i);
}

bool TAccessDDF::TableExists(const QString &Name)
{
    QStringList names;
    GetTableNames(names);
    return names.contains(Name, Qt::CaseInsensitive);
}

void TAccessDDF::DeleteTable(const QString &Name)
{
    try {
        ExecuteSQL(QStringLiteral("DROP TABLE ") + Bracket(Name));
    } catch (const Exception &) {
    }
}

// The store renames a table by a copy under the new name: its own Yes/No and counter triggers are named after
// the table, which an ALTER TABLE RENAME would leave behind under the old name.
void TAccessDDF::RenameTable(const QString &OldName, const QString &NewName)
{
    Log(QStringLiteral("Renaming ") + OldName + QStringLiteral(" to ") + NewName);
    TStringList queries;
    Db().GetQueryNames(queries);
    if (TableExists(NewName) || queries.IndexOf(NewName) >= 0)
        throw Exception(QStringLiteral("Table '%1' already exists").arg(NewName));
    TFieldDefs fields;
    TIndexDefs indexes;
    ReadStructure(Db(), OldName, fields, &indexes);
    CreateTableFrom(NewName, fields, &indexes, false);
    CopyTable(OldName, NewName);
    ExecuteSQL(QStringLiteral("DROP TABLE ") + Bracket(OldName));
}

// Counters are copied with their values: other tables refer to them. A required column gets its type's zero for
// rows that hold none.
void TAccessDDF::CopyTable(const QString &Source, const QString &Target)
{
    TFieldDefs source, target;
    ReadStructure(Db(), Source, source, nullptr);
    ReadStructure(Db(), Target, target, nullptr);
    QStringList columns, values;
    for (int i = 0; i < target.Count(); ++i) {
        const TFieldDef &t = target[i];
        if (!source.Find(t.Name))
            continue;
        columns << Bracket(t.Name);
        if (t.Required && t.DataType != ftAutoInc)
            values << QStringLiteral("Nz(%1, %2)").arg(Bracket(t.Name), ProcDDFAccess::ZeroValue(t.DataType));
        else
            values << Bracket(t.Name);
    }
    if (columns.isEmpty())
        return;
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(Bracket(Target), columns.join(u','), values.join(u','), Bracket(Source)));
}

void TAccessDDF::CreateTableFrom(const QString &TableName, const TFieldDefs &FieldDefs, const TIndexDefs *IndexDefs,
                                 bool fromSchema)
{
    TovTable t;
    t.SetDatabaseName(Db().DatabaseName());
    t.SetTableName(TableName);
    t.FieldDefs().Assign(FieldDefs);
    for (int i = 0; i < t.FieldDefs().Count(); ++i) {
        TFieldDef &d = t.FieldDefs()[i];
        if (fromSchema)
            d.DefaultValue = ProcDDFAccess::SqlDefault(d.DefaultValue);
        // Client and user keys are never left empty by the program.
        if (IsKeyColumn(d.Name) && d.DefaultValue.isEmpty())
            d.DefaultValue = QStringLiteral("0");
    }
    if (IndexDefs)
        for (int i = 0; i < IndexDefs->Count(); ++i)
            t.IndexDefs().Add((*IndexDefs)[i].Name, (*IndexDefs)[i].Fields, StoredOptions((*IndexDefs)[i].Options));
    t.CreateTable();
}

void TAccessDDF::CreateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs *IndexDefs, TDDFOptions)
{
    Log(QStringLiteral("Creating ") + TableName);
    try {
        CreateTableFrom(TableName, FieldDefs, IndexDefs, true);
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Error creating table ") + TableName + QStringLiteral("\n\nError: ") +
                        e.Message() + QLatin1Char('\n'));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Verifying

void TAccessDDF::VerifyTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs, TDDFOptions)
{
    try {
        Log(QStringLiteral("Verifying ") + TableName);
        TFieldDefs existing;
        TIndexDefs existingIndexes;
        ReadStructure(Db(), TableName, existing, &existingIndexes);
        QList<TIndexDef> indexes;
        for (int i = 0; i < existingIndexes.Count(); ++i)
            indexes << existingIndexes[i];

        bool hasRows = false;
        {
            TovQuery q;
            q.SetDatabaseName(Db().DatabaseName());
            q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ") + Bracket(TableName));
            q.Open();
            hasRows = q.Fields()[0]->AsInteger() > 0;
        }

        QStringList queue;
        QString reason;
        bool slow = false;
        for (int i = 0; i < FieldDefs.Count(); ++i) {
            const TFieldDef &d = FieldDefs[i];
            if (existing.Find(d.Name))
                continue;
            QString column = Bracket(d.Name) + QLatin1Char(' ') + AddedColumnType(d);
            if (d.Required && d.DataType != ftAutoInc)
                column += QStringLiteral(" NOT NULL");
            if (!d.DefaultValue.trimmed().isEmpty())
                column += QStringLiteral(" DEFAULT ") + d.DefaultValue.trimmed();
            else if (IsKeyColumn(d.Name))
                column += QStringLiteral(" DEFAULT 0");
            else if (d.Required && d.DataType != ftAutoInc && hasRows)
                // The rows already there need a value for the required column.
                column += QStringLiteral(" DEFAULT ") + ProcDDFAccess::ZeroValue(d.DataType);
            queue << QStringLiteral("ALTER TABLE [") + TableName + QStringLiteral("] ADD COLUMN ") + column;
            reason += QStringLiteral("<New field \"") + d.Name + QStringLiteral("\"> ");
        }
        for (int i = 0; i < existing.Count(); ++i) {
            const TFieldDef &e = existing[i];
            const TFieldDef *d = FieldDefs.Find(e.Name);
            if (!d) {
                reason += QStringLiteral("<Dropped field \"") + e.Name + QStringLiteral("\"> ");
                for (int x = indexes.size() - 1; x >= 0; --x)
                    if (indexes[x].Fields.contains(e.Name)) {
                        queue << QStringLiteral("DROP INDEX [") + indexes[x].Name + QStringLiteral("] ON [") +
                                     TableName + QLatin1Char(']');
                        indexes.removeAt(x);
                    }
                queue << QStringLiteral("ALTER TABLE [") + TableName + QStringLiteral("] DROP COLUMN [") + e.Name +
                             QLatin1Char(']');
                continue;
            }
            QString word;
            if (e.Size != d->Size && d->DataType != ftMemo)
                word = QStringLiteral("Size");
            if (e.DataType != d->DataType)
                word = QStringLiteral("Datatype");
            // A counter is never empty; the store does not report it as required.
            if (e.Required != d->Required && d->DataType != ftAutoInc)
                word = QStringLiteral("Required");
            if (!word.isEmpty()) {
                slow = true;
                reason +=
                    QStringLiteral("<Field \"") + e.Name + QLatin1String("\" ") + word + QStringLiteral(" changed> ");
            }
        }

        if (!reason.trimmed().isEmpty()) {
            Log(QStringLiteral("Reconfiguring Table: ") + TableName);
            Log(QStringLiteral("Reason:  ") + reason);
            if (slow) {
                Log(QStringLiteral("Slow Change"));
                UpdateTable(TableName, FieldDefs, IndexDefs);
            } else {
                // All or nothing, and views that name a dropped column do not stop the drop.
                TLegacyAlter legacy;
                Db().StartTransaction();
                try {
                    for (const QString &s : queue) {
                        Log(QStringLiteral("New Column: ") + s);
                        ExecuteSQL(s);
                    }
                    Db().Commit();
                } catch (...) {
                    Db().Rollback();
                    TEngine::Instance().ClearTranslationCache();
                    throw;
                }
            }
        }

        QString indexReason =
            indexes.size() != IndexDefs.Count() ? QStringLiteral("Number of indexes has changed") : QString();
        for (const TIndexDef &e : indexes) {
            QString word;
            const TIndexDef *n = IndexDefs.Find(e.Name);
            if (!n) {
                word = SysUtils::Format(QStringLiteral("Index \"%s\" not found in new definition"), e.Name);
            } else {
                if (e.Fields != n->Fields)
                    word = QStringLiteral("Fields");
                if (!(StoredOptions(e.Options) == StoredOptions(n->Options)))
                    word = QStringLiteral("Options");
            }
            if (!word.isEmpty())
                indexReason +=
                    QStringLiteral("<Index \"") + e.Name + QLatin1String("\" ") + word + QStringLiteral(" changed> ");
        }
        if (!indexReason.isEmpty() || slow) {
            Log(QStringLiteral("Table ") + TableName);
            Log(QStringLiteral("  ") + indexReason);
            for (const TIndexDef &e : indexes) {
                try {
                    ExecuteSQL(QStringLiteral("DROP INDEX [") + e.Name + QStringLiteral("] ON [") + TableName +
                               QLatin1Char(']'));
                } catch (const Exception &x) {
                    Log(QStringLiteral("Non fatal error dropping index [") + e.Name + QStringLiteral("] .. ") +
                        x.Message());
                }
            }
            CreateIndexes(TableName, IndexDefs);
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        Log(SysUtils::Format(QStringLiteral("Verify Table Error \"%s\" - %s"), TableName, e.Message()));
        HasErrors = true;
    }
}

void TAccessDDF::UpdateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &)
{
    Rebuild(TableName, FieldDefs, true);
}

// One transaction for the whole rebuild: a failing stage is rolled back before the user is asked, so the table
// is never missing nor left as "_Old" + name, and Retry starts again from the intact table.
void TAccessDDF::Rebuild(const QString &TableName, TFieldDefs &FieldDefs, bool fromSchema)
{
    const QString old = QStringLiteral("_Old") + TableName;
    for (;;) {
        QString stage;
        Db().StartTransaction();
        try {
            DeleteTable(TempTable);
            stage = QStringLiteral("Creating Temporary Table");
            Log(QStringLiteral("Creating ") + TempTable);
            try {
                CreateTableFrom(TempTable, FieldDefs, nullptr, fromSchema);
            } catch (const Exception &e) {
                throw Exception(QStringLiteral("Error creating table ") + TempTable + QStringLiteral("\n\nError: ") +
                                e.Message() + QLatin1Char('\n'));
            }
            stage = QStringLiteral("Copying data to Temporary Table");
            CopyTable(TableName, TempTable);
            stage = SysUtils::Format(QStringLiteral("Copying Table %s to _Old%s"), TableName, TableName);
            RenameTable(TableName, old);
            stage = QStringLiteral("Copying new Table structure to ") + TableName;
            RenameTable(TempTable, TableName);
            stage = QStringLiteral("Deleting defunct _Old") + TableName;
            DeleteTable(old);
            Db().Commit();
            return;
        } catch (const Exception &e) {
            Db().Rollback();
            TEngine::Instance().ClearTranslationCache();
            const QString text = QStringLiteral("Unable to update the database format .. do you have the database open "
                                                "in another application?\r\rTable: ") +
                                 TableName + QStringLiteral(", Stage: ") + stage + QStringLiteral("\rError: ") +
                                 e.Message();
            switch (Dialogs->RebuildFailed(QStringLiteral("Error updating database format!"), text)) {
            case draAbort:
                throw EAbort();
            case draIgnore:
                return;
            case draRetry:
                break;
            }
        }
    }
}

void TAccessDDF::CreateIndexes(const QString &TableName, TIndexDefs &IndexDefs)
{
    for (int i = 0; i < IndexDefs.Count(); ++i) {
        const TIndexDef &x = IndexDefs[i];
        const QStringList fields = x.Fields.split(u';');
        const bool descending = x.Options.Contains(ixDescending);
        QStringList columns;
        for (QString f : fields) {
            f.remove(QLatin1Char('\''));
            // The store keeps the direction only when the statement names it.
            columns << Bracket(f) + (descending ? QStringLiteral(" DESC") : QString());
        }
        QString sql = QStringLiteral("CREATE ") +
                      (x.Options.Contains(ixUnique) ? QStringLiteral("UNIQUE ") : QString()) +
                      QStringLiteral("INDEX [") + x.Name + QStringLiteral("] ON [") + TableName +
                      QStringLiteral("] (") + columns.join(u',') + QLatin1Char(')');
        if (x.Options.Contains(ixPrimary)) {
            sql += QStringLiteral(" WITH PRIMARY");
            for (QString f : fields) {
                f.remove(QLatin1Char('\''));
                try {
                    ExecuteSQL(QStringLiteral("UPDATE [") + TableName + QStringLiteral("] SET [") + f +
                               QStringLiteral("] = 0 WHERE [") + f + QStringLiteral("] IS NULL"));
                } catch (const Exception &) {
                }
            }
        }
        try {
            ExecuteSQL(sql);
        } catch (const Exception &e) {
            Log(QStringLiteral("Warning: Error creating index .. ") + sql + QStringLiteral(" .. ") + e.Message());
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Saved queries

namespace {

// What a saved text can be kept as: a view, or the text itself for the dialect layer to expand.
QString QueryKind(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("^\\s*(\\w+)"));
    const QString first = word.match(sql).captured(1).toUpper();
    if (first == u"TRANSFORM")
        return QStringLiteral("crosstab");
    if (first == u"PARAMETERS")
        return QStringLiteral("parameter");
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
    if (first == u"SELECT" && !into.match(sql).hasMatch())
        return QStringLiteral("view");
    return QStringLiteral("action");
}

// The SQLite text of a view of the file; empty when there is none.
QString ViewText(const QString &schema, const QString &name)
{
    return TEngine::Instance()
        .Scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE")
                    .arg(SqlName(schema)),
                {name})
        .toString();
}

void RecordQuery(TovDatabase &db, const QString &name, const QString &sql, const QString &kind)
{
    TParams params;
    params.CreateParam(ftString, QStringLiteral("Name")).SetAsString(name);
    params.CreateParam(ftMemo, QStringLiteral("SqlText")).SetAsMemo(sql);
    params.CreateParam(ftString, QStringLiteral("Kind")).SetAsString(kind);
    db.Execute(QStringLiteral("INSERT INTO MSysQueries (Name, SqlText, Kind) VALUES (:Name, :SqlText, :Kind)"),
               &params);
}

} // namespace

void TAccessDDF::CreateQuery(const QString &Name, bool Replace, const QString &SQL)
{
    TStringList names;
    Db().GetQueryNames(names);
    const bool exists = names.IndexOf(Name) >= 0;
    if (exists && !Replace)
        return;
    try {
        if (exists) {
            TParams params;
            params.CreateParam(ftString, QStringLiteral("Name")).SetAsString(Name);
            Db().Execute(QStringLiteral("DELETE FROM MSysQueries WHERE Name = :Name"), &params);
            if (!ViewText(Db().Schema(), Name).isEmpty())
                ExecuteSQL(QStringLiteral("DROP VIEW ") + Bracket(Name));
        }
        const QString kind = QueryKind(SQL);
        if (kind == u"view")
            ExecuteSQL(QStringLiteral("CREATE VIEW ") + Bracket(Name) + QStringLiteral(" AS ") + SQL);
        // The definition is kept as written, so that extraction gives it back.
        RecordQuery(Db(), Name, SQL, kind);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        if (!Dialogs->ContinueQueries(Name + QStringLiteral("\n\nError: ") + e.Message() +
                                      QStringLiteral("\n\nContinue processing Queries?")))
            throw EAbort();
    }
}

void TAccessDDF::ProcessQueryDDF(const QString &, TDDFList &Items, TDDFOptions)
{
    DDFProgress(dpMax, Items.Count());
    Log(QString());
    Log(QStringLiteral("Recreating Queries"));
    for (int i = 0; i < Items.Count(); ++i) {
        DDFProgress(dpPosition, i + 1);
        const TDDFItem &item = *Items.GetObject(i);
        Log(QStringLiteral("Recreating Query ") + item.Name);
        CreateQuery(item.Name, true, item.Definition);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Version stamp

TDateTime TAccessDDF::GetDBVersionDate(const QString &Alias, const QString &TableName)
{
    DBVersionDate = SysUtils::EncodeDate(1970, 1, 1);
    try {
        std::unique_ptr<TovDatabase> db = OpenDatabase(Alias);
        try {
            TovTable t;
            t.SetDatabaseName(db->DatabaseName());
            t.SetTableName(TableName);
            t.Open();
            if (!t.IsEmpty()) {
                t.First();
                DBVersionDate = t.FieldByName(QStringLiteral("VersionDate"))->AsDateTime();
            }
        } catch (const Exception &) {
        }
    } catch (const Exception &) {
    }
    return DBVersionDate;
}

void TAccessDDF::SetDBVersionDate(const QString &DatabaseName, const QString &TableName, TDateTime Date)
{
    Log(QStringLiteral("Setting DB Version Date to ... ") +
        SysUtils::FormatDateTime(QStringLiteral("dddddd tt"), Date));
    const auto stamp = [&](TDBDataSet &ds) {
        ds.Open();
        if (ds.IsEmpty()) {
            ds.Append();
        } else {
            ds.First();
            ds.Edit();
        }
        ds.FieldByName(QStringLiteral("VersionDate"))->SetAsDateTime(Date);
        ds.Post();
        DBVersionDate = Date;
    };
    const QString closing = QStringLiteral("  ****** DB Version Date NOT updated ******");
    try {
        try {
            TovQuery q;
            q.SetDatabaseName(DatabaseName);
            q.SetRequestLive(true);
            q.SetSQL(QStringLiteral("SELECT ") + TableName + QStringLiteral(".* FROM ") + TableName);
            stamp(q);
            Log(QStringLiteral("Setting DB Version Date completed."));
            return;
        } catch (const Exception &e) {
            Log(QStringLiteral(" ****** Setting DB Version FAILED with error ... "));
            Log(e.Message());
            Log(QStringLiteral("  2nd Attempt : Trying again using a TTable instead of TQuery ...."));
        }
        if (Database)
            Database->Close();
        try {
            TovTable t;
            t.SetDatabaseName(DatabaseName);
            t.SetTableName(TableName);
            stamp(t);
            Log(QStringLiteral("  2nd Attempt : DB Version Date set using TTable."));
            return;
        } catch (const Exception &e) {
            Log(QStringLiteral("  ****** 2nd Attempt FAILED with error ... "));
            Log(e.Message());
            Log(QStringLiteral("  3rd and final Attempt : Delete and Re-Create Version Table ...."));
        }
        try {
            Log(QStringLiteral("  3rd Attempt : Attempting to delete Version table ..."));
            TovTable t;
            t.SetDatabaseName(DatabaseName);
            t.SetTableName(TableName);
            if (t.Exists())
                t.DeleteTable();
            Log(QStringLiteral("  3rd Attempt : Version table Deleted."));
            Log(QStringLiteral("  3rd Attempt : Attempting to re-create Version table ..."));
            t.FieldDefs().Clear();
            t.FieldDefs().Add(QStringLiteral("VersionDate"), ftDateTime, 0, false);
            t.CreateTable();
            Log(QStringLiteral("  3rd Attempt : Version table re-created."));
            Log(QStringLiteral("  3rd Attempt : Attempting to update DB Version Date again..."));
            t.Open();
            t.Append();
            t.FieldByName(QStringLiteral("VersionDate"))->SetAsDateTime(Date);
            t.Post();
            Log(QStringLiteral("  3rd Attempt : DB Version Date set."));
            Log(QStringLiteral("  ******************************"));
            DBVersionDate = Date;
        } catch (const Exception &e) {
            Log(QStringLiteral("  ****** 3rd Attempt FAILED with error ... "));
            Log(e.Message());
            Log(closing);
        }
    } catch (const Exception &e) {
        Log(QStringLiteral("  ****** Attempt FAILED with error ... "));
        Log(e.Message());
        Log(closing);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Client and user keys

// Tables made here already default their keys to 0. A file made elsewhere whose keys lack it is rebuilt with it,
// since a column default cannot be changed in place.
void TAccessDDF::SetDefaultFieldValueProperties(const QString &Path)
{
    Log(QString());
    Log(QStringLiteral("Setting Default Field Value properties for database : ") + Path);
    try {
        QStringList names;
        GetTableNames(names);
        DDFProgress(dpMax, int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            DDFProgress(dpPosition, i + 1);
            TFieldDefs fields;
            TIndexDefs indexes;
            ReadStructure(Db(), names[i], fields, &indexes);
            bool lacking = false;
            for (int f = 0; f < fields.Count(); ++f)
                if (IsKeyColumn(fields[f].Name) && BareDefault(fields[f].DefaultValue) != u"0") {
                    fields[f].DefaultValue = QStringLiteral("0");
                    lacking = true;
                }
            if (!lacking)
                continue;
            Rebuild(names[i], fields, false);
            CreateIndexes(names[i], indexes);
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        HasErrors = true;
        Log(QStringLiteral(" Error setting Default Field Value properties for database : ") + Path);
        Log(e.Message());
        Log(QString());
        throw Exception(QStringLiteral("Error setting Default Field Value properties for database : ") + Path +
                        QStringLiteral("\n\nError: ") + e.Message() + QLatin1Char('\n'));
    }
}

// The two keys are filled independently: a table without ClientID still gets its UserID values.
void TAccessDDF::PopulateDefaultValues(const QStringList &TableNames)
{
    Log(QStringLiteral("Populating Default Field Values"));
    DDFProgress(dpMax, int(TableNames.size()));
    for (int i = 0; i < TableNames.size(); ++i) {
        DDFProgress(dpPosition, i + 1);
        for (const char *key : {"ClientID", "UserID"}) {
            try {
                ExecuteSQL(
                    QStringLiteral("UPDATE [%1] SET %2 = 0 WHERE %2 IS NULL").arg(TableNames[i], QLatin1String(key)));
            } catch (const Exception &) {
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

void TAccessDDF::ApplySchema(const QString &SchemaName, const QString &Alias, TDDFOptions Options)
{
    TCustomDDF::ApplySchema(SchemaName, Alias, Options);
    TDDFDatabaseSchema *schema = FindDatabase(SchemaName);
    if (!schema)
        throw Exception(SysUtils::Format(QStringLiteral("Schema name \"%s\" not found."), SchemaName));
    Database = OpenDatabase(Alias);
    HasErrors = false;
    try {
        QStringList existing;
        GetTableNames(existing);
        ProcessTableDDF(existing, Alias, schema->Tables, Options);
        SetDefaultFieldValueProperties(Database->FilePath());
        PopulateDefaultValues(existing);
        ProcessQueryDDF(Alias, schema->Views, Options);
        if (!HasErrors)
            SetDBVersionDate(Database->DatabaseName(), QStringLiteral("ZDDFInfo"), schema->TimeStamp);
    } catch (...) {
        Database.reset();
        throw;
    }
    Database.reset();
    Log(QStringLiteral("Completed"));
}

void TAccessDDF::ZapDB(const QString &Alias)
{
    {
        std::unique_ptr<TovDatabase> db = OpenDatabase(Alias);
        TStringList names;
        db->GetTableNames(names, false);
        for (int i = 0; i < names.Count(); ++i) {
            try {
                db->Execute(QStringLiteral("DROP TABLE [") + names.Strings(i) + QLatin1Char(']'));
            } catch (const Exception &) {
            }
        }
    }
    Log(QStringLiteral("Database Zapped!"));
}

// ---------------------------------------------------------------------------------------------------------------
// Extraction

void TAccessDDF::ExtractSchema(const QString &Alias, const QString &SchemaName, TDDFOptions Options, TCustomDDF *Target)
{
    TDDFDatabaseSchema *schema = FindDatabase(SchemaName);
    if (!schema)
        schema = AddDatabase(SchemaName);
    schema->Clear();
    if (Options.Contains(doGenerateSQL)) {
        if (!Target)
            throw Exception(QStringLiteral("Assertion failed: a target processor is needed to generate SQL"));
        SQLTarget = Target;
        SQLText.clear();
    }
    ExtractTableDDF(Alias, schema->Tables, Options);
    if (Options.Contains(doGenerateSQL))
        Target->SQLText = SQLText;
    else
        ExtractQueryDDF(Alias, schema->Views, Options);
}

void TAccessDDF::ExtractTableDDF(const QString &Alias, TDDFList &Items, TDDFOptions Options)
{
    Log(QStringLiteral("Extracting Table Schema from ") + Alias);
    Items.Clear();
    std::unique_ptr<TovDatabase> db = OpenDatabase(Alias);
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TStringList names;
        db->GetTableNames(names, false);
        DDFProgress(dpMax, names.Count());
        for (int i = 0; i < names.Count(); ++i) {
            DDFProgress(dpPosition, i);
            const QString name = names.Strings(i);
            Log(QStringLiteral("  Table ") + name);
            TovTable t;
            t.SetDatabaseName(db->DatabaseName());
            t.SetTableName(name);
            try {
                t.Open();
            } catch (const Exception &) {
                throw Exception(QStringLiteral("Couldn't open ") + name + QStringLiteral(" - operation aborted"));
            }
            t.FieldDefs().Update();
            t.IndexDefs().Update();
            if (Options.Contains(doGenerateSQL)) {
                SQLText += SQLTarget->GetCreateTableSQL(name, t.FieldDefs(), t.IndexDefs(), Options);
                continue;
            }
            QStringList lines;
            for (int f = 0; f < t.FieldDefs().Count(); ++f) {
                const TFieldDef &d = t.FieldDefs()[f];
                const int code = int(d.DataType);
                QString letter = DDFTypeLetter(d.DataType);
                if (letter.isEmpty()) {
                    if (code >= int(ftBytes) && code <= int(ftTypedBinary))
                        throw Exception(QStringLiteral("Unsupported field type ") + QString::number(code) +
                                        QStringLiteral(" in ") + name);
                    throw Exception(QStringLiteral("Unknown field type ") + QString::number(code) +
                                    QStringLiteral(" in ") + name);
                }
                lines << d.Name + u',' + letter + u',' + QString::number(d.Size) + u',' +
                             (d.Required ? QLatin1Char('1') : QLatin1Char('0'));
            }
            lines << QStringLiteral("Indexes:");
            for (int x = 0; x < t.IndexDefs().Count(); ++x) {
                const TIndexDef &d = t.IndexDefs()[x];
                const QString indexName = d.Name.isEmpty() && d.Options.Contains(ixPrimary) ? d.Fields : d.Name;
                lines << indexName + u',' + d.Fields + u',' + OptionLetters(d.Options);
            }
            Items.Add(std::make_unique<TDDFItem>(name, lines.join(QStringLiteral("\r\n"))));
            t.Close();
        }
    } catch (...) {
        if (gui)
            QGuiApplication::restoreOverrideCursor();
        throw;
    }
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

void TAccessDDF::ExtractQueryDDF(const QString &Alias, TDDFList &Items, TDDFOptions)
{
    Log(QStringLiteral("Extracting Query Schema from ") + Alias);
    Items.Clear();
    std::unique_ptr<TovDatabase> db = OpenDatabase(Alias);
    TStringList names;
    db->GetQueryNames(names);
    QStringList unique;
    for (int i = 0; i < names.Count(); ++i)
        if (!unique.contains(names.Strings(i), Qt::CaseInsensitive))
            unique << names.Strings(i);
    DDFProgress(dpMax, int(unique.size()));
    for (int i = 0; i < unique.size(); ++i) {
        const QString &name = unique[i];
        Log(QStringLiteral("  Query ") + name);
        QString sql;
        if (const auto saved = TEngine::Instance().SavedQuery(db->Schema(), name); saved && !saved->SqlText.isEmpty()) {
            sql = saved->SqlText;
        } else {
            // A view made elsewhere: its SQLite text after "AS".
            sql = ViewText(db->Schema(), name);
            static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+VIEW\\s+.*?\\s+AS\\s+"),
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
            sql.remove(head);
        }
        Items.Add(std::make_unique<TDDFItem>(name, sql));
        DDFProgress(dpPosition, i);
    }
}
