/*
 * Brings an Access-style database, stored through SQLite with its own MSys catalogue tables, into
 * line with a schema, and reads a schema back out of one. ApplySchema opens a connection into
 * Database and runs in a fixed order: tables, key defaults, empty keys, saved queries, and last
 * the date stamp, which is written only while HasErrors is still false. The table methods reach
 * that connection through Db(), whereas the stamp check, zapping and extraction open their own.
 * ExecuteSQL takes statements in the Access dialect, while catalogue and row repairs go straight
 * to TEngine in SQLite's. A rebuild stage that fails travels as TRebuildFailure to WithRebuildBox,
 * which rolls back and asks the user.
 */
#include "lib/ovddf/ProcDDFAccess.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Reserved name: RebuildOnce drops whatever bears it before it builds the new structure there.
const QString TempTable = QStringLiteral("ZTempTable");

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// These two columns default to 0 in CreateTableFrom, VerifyOnce and
// SetDefaultFieldValueProperties. PopulateDefaultValues keeps its own list of the same names, so a
// further key column has to be added in both places.
bool IsKeyColumn(const QString &name)
{
    return SameName(name, QLatin1String("ClientID")) || SameName(name, QLatin1String("UserID"));
}

// Quoting for statements that go through ExecuteSQL. Statements given to TEngine directly quote
// with SqlName instead.
QString Bracket(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Only primary, unique and descending survive in the store; a primary index is always unique.
TIndexOptions StoredOptions(TIndexOptions o)
{
    // Both sides of a comparison go through here, so a definition with primary alone equals a
    // stored index with primary and unique, and VerifyOnce does not recreate it on each run. The
    // expression flag is dropped too; CreateTableFrom has to add it back.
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

// The letters come in a fixed order, so the same options give the same text on each extraction:
// primary and unique together give "PU", whichever was set first.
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

// The type word for ALTER TABLE ADD COLUMN, also used by FitValues to name a column's type in the
// log: a string of size 30 gives "text(30)". Types that are not listed, such as ftWord or
// ftCurrency, raise; in VerifyOnce that ends the table's verification and VerifyTable logs it.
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
    case ftBlob:
        return QStringLiteral("longbinary");
    // The same 40 characters that RoomOf allows; change both together.
    case ftGuid:
        return QStringLiteral("text(40)");
    default:
        throw Exception(QStringLiteral("Unknown data type ") + QString::number(int(d.DataType)));
    }
}

// A default as SQLite shows it ("(0)", "'x'") without its outer parentheses.
QString BareDefault(QString s)
{
    // Loops because parentheses can be nested: "((0))" becomes "(0)" and then "0", which is what
    // the key default is compared with.
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

// Reads the structure as the store holds it now, not as the schema file defines it. Pass null for
// indexes when the columns are enough, as CopyTable does. Defaults come back as SQLite text, so
// they must not be translated by SqlDefault again.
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
        // The destructor may run while a failed ALTER is unwinding the stack; a second exception
        // leaving it then would end the program.
        try {
            TEngine::Instance().Exec(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        } catch (...) {
        }
    }
};

// One unit of work: the outermost opens the transaction, a nested one is a savepoint inside it. Left without
// Commit, it is rolled back, and translations made for tables it created are forgotten.
class TUnit {
public:
    // The object's address identifies the transaction to the engine in begin, commit and rollback
    // alike. A copy would have another address, which is why copying is deleted below.
    TUnit() { TEngine::Instance().BeginTransaction(this); }
    ~TUnit()
    {
        // Still open means that no commit succeeded and no rollback was tried: the scope was left
        // early or by an exception. The rollback's own failure is swallowed, since nothing may
        // leave a destructor.
        if (m_open) {
            try {
                Rollback();
            } catch (...) {
            }
        }
    }
    TUnit(const TUnit &) = delete;
    TUnit &operator=(const TUnit &) = delete;
    void Commit()
    {
        TEngine::Instance().CommitTransaction(this);
        // Cleared only once the commit has returned. If the commit throws, the unit stays open and
        // the destructor rolls it back.
        m_open = false;
    }
    void Rollback()
    {
        // Cleared before the work starts, so a rollback that throws is not tried a second time by
        // the destructor.
        m_open = false;
        TEngine::Instance().ClearTranslationCache();
        TEngine::Instance().RollbackTransaction(this);
    }

private:
    bool m_open = true;
};

// A stage of a rebuild that failed; deliberately not an Exception, so that no handler on the way swallows it.
struct TRebuildFailure {
    // The step RebuildOnce was in, shown to the user by WithRebuildBox together with the error
    // text.
    QString Stage;
    QString Message;
};

// TEngine is one instance for all open databases, so a direct statement has to say by schema which
// file it means.
QString Qualified(const QString &schema, const QString &name)
{
    return SqlName(schema) + QLatin1Char('.') + SqlName(name);
}

// The values of a one-column query; they hold no unit separator.
QStringList Strings(const QString &sql, const QVariantList &binds = {})
{
    // Fetches a whole list with one scalar query: rows a and b arrive as one text joined by
    // character 31 and are split again. The query passed in must name its column v. group_concat
    // skips nulls, and no rows at all give Null and so an empty list.
    const QString all = TEngine::Instance()
                            .Scalar(QStringLiteral("SELECT group_concat(v, char(31)) FROM (%1)").arg(sql), binds)
                            .toString();
    return all.isEmpty() ? QStringList() : all.split(QChar(31));
}

// The highest value each counter of a table has handed out, deleted rows included: what the store remembers
// and what the rows hold, whichever is higher.
using TCounterMarks = QHash<QString, qint64>;

// The result holds counter columns alone, keyed by lower-case name so that KeepCounterMarks finds
// them in a table that spells them differently.
TCounterMarks ReadCounterMarks(const QString &schema, const QString &table)
{
    TEngine &e = TEngine::Instance();
    TCounterMarks marks;
    for (const TColumnInfo &c : e.Columns(schema, table)) {
        if (c.Class != TColumnClass::Counter)
            continue;
        // SQLite sorts text and blobs above numbers, so one stray text value would win the max;
        // the typeof test keeps them out. An empty table gives Null, which becomes 0.
        qint64 mark = e.Scalar(QStringLiteral("SELECT max(CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 END) "
                                              "FROM %2")
                                   .arg(SqlName(c.Name), Qualified(schema, table)))
                          .toLongLong();
        try {
            // Two kinds of counter are kept in two places. A primary-key counter is SQLite's own
            // and seq is the last value given; the others live in MSysCounters, where NextValue is
            // the next one to give, hence the minus 1: a NextValue of 8 gives a mark of 7.
            const QVariant given =
                c.PrimaryKey
                    ? e.Scalar(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ? COLLATE NOCASE")
                                   .arg(SqlName(schema)),
                               {table})
                    : e.Scalar(QStringLiteral("SELECT NextValue - 1 FROM %1.MSysCounters WHERE TableName = ? AND "
                                              "ColumnName = ?")
                                   .arg(SqlName(schema)),
                               {table, c.Name});
            // If the rows reach 5 but 9 was handed out and its row deleted, the mark is 9. A
            // missing row in the sequence table reads as 0 and leaves the mark from the rows.
            mark = std::max(mark, given.toLongLong());
        } catch (const Exception &) {
            // no sequence kept yet
        }
        marks.insert(c.Name.toLower(), mark);
    }
    return marks;
}

// Raises the counters of a table to the marks of the same columns, so that no value is handed out twice.
void KeepCounterMarks(const QString &schema, const QString &table, const TCounterMarks &marks)
{
    TEngine &e = TEngine::Instance();
    for (const TColumnInfo &c : e.Columns(schema, table)) {
        const auto mark = marks.constFind(c.Name.toLower());
        // A column that was no counter in the old table, or one that has handed out nothing, has
        // no mark to carry over.
        if (c.Class != TColumnClass::Counter || mark == marks.constEnd() || *mark <= 0)
            continue;
        if (c.PrimaryKey) {
            // SQLite adds a table's row to sqlite_sequence with the first insert. A table just
            // created has none, so the update changes 0 rows and the row is inserted here. Where
            // there is a row, max keeps a higher value already reached.
            if (e.Exec(QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, ?) WHERE name = ? COLLATE NOCASE")
                           .arg(SqlName(schema)),
                       {*mark, table}) == 0)
                e.Exec(QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (?, ?)").arg(SqlName(schema)),
                       {table, *mark});
        } else {
            // The reverse of ReadCounterMarks: a mark of 7 makes NextValue at least 8. This
            // updates an existing row and adds none.
            e.Exec(QStringLiteral("UPDATE %1.MSysCounters SET NextValue = max(NextValue, ?) WHERE TableName = ? AND "
                                  "ColumnName = ?")
                       .arg(SqlName(schema)),
                   {*mark + 1, table, c.Name});
        }
    }
}

// What a column of a new definition can hold.
struct TColumnRoom {
    // Any means that nothing is checked: MisfitTest gives no condition for it and FitValues passes
    // the column by.
    enum { Integer, Float, Date, Boolean, Text, Any } Kind = Any;
    // Both bounds are inclusive and have a meaning for Integer alone.
    qint64 Low = 0, High = 0;
    // The longest text in characters, used for Text alone.
    int Size = 0;
};

// Types without a case, such as memo and blob, stay Any and are copied unchecked. A new field type
// that has limits needs a case here, or its values reach the copy unfitted.
TColumnRoom RoomOf(const TFieldDef &d)
{
    TColumnRoom r;
    switch (d.DataType) {
    case ftSmallint:
        r.Kind = TColumnRoom::Integer;
        r.Low = -32768;
        r.High = 32767;
        break;
    case ftWord:
        r.Kind = TColumnRoom::Integer;
        // Low keeps its initial 0, so the range is 0 to 65535.
        r.High = 65535;
        break;
    case ftInteger:
    case ftAutoInc:
        r.Kind = TColumnRoom::Integer;
        r.Low = std::numeric_limits<qint32>::min();
        r.High = std::numeric_limits<qint32>::max();
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        r.Kind = TColumnRoom::Float;
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        r.Kind = TColumnRoom::Date;
        break;
    case ftBoolean:
        r.Kind = TColumnRoom::Boolean;
        break;
    case ftString:
    case ftFixedChar:
    case ftWideString:
        r.Kind = TColumnRoom::Text;
        // A text definition without a size counts as 255; with a limit of 0 each value would be
        // cut to nothing.
        r.Size = d.Size > 0 ? d.Size : 255;
        break;
    case ftGuid:
        r.Kind = TColumnRoom::Text;
        r.Size = 40;
        break;
    default:
        break;
    }
    return r;
}

// Rows whose value of column c may not fit; empty when every value fits.
QString MisfitTest(const TColumnRoom &r, const QString &c)
{
    // A coarse filter in SQL, so that FitValues fetches just the doubtful rows and not the whole
    // table. It may pick values that turn out to fit, which Fit then decides; it must not miss one
    // that does not. Nulls are never picked.
    switch (r.Kind) {
    case TColumnRoom::Integer:
        // For a small integer, 40000 is picked by the range and the text '12' by its type. A real
        // such as 3.0 is picked too, and Fit turns it into 3 without a note.
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'null') OR %1 < %2 OR %1 > %3")
            .arg(c)
            .arg(r.Low)
            .arg(r.High);
    case TColumnRoom::Float:
    case TColumnRoom::Date:
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(c);
    case TColumnRoom::Boolean:
        // Numbers are left as they are, which is why Fit accepts nothing but text for a Boolean.
        return QStringLiteral("typeof(%1) IN ('text', 'blob')").arg(c);
    case TColumnRoom::Text:
        // For a number, length() counts the characters of its text form, so 12345 is picked for a
        // column of size 4.
        return QStringLiteral("typeof(%1) = 'blob' OR length(%1) > %2").arg(c).arg(r.Size);
    case TColumnRoom::Any:
        break;
    }
    return QString();
}

// For the log alone: text is quoted so that empty text and blanks can be seen, and binary data is
// given by its size.
QString Shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("Null");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(%1 bytes of binary data)").arg(v.toByteArray().size());
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return v.toString();
}

// The value a column of that room holds for v, as the engine would convert it. Note is empty for a conversion
// that loses nothing, otherwise it says what became of the value. False when no value can stand for it.
bool Fit(const QVariant &v, const TColumnRoom &r, QVariant &out, QString &note)
{
    // Whatever is neither text nor a byte array counts as a number. A Null would too and come out
    // as 0 for an integer column, but FitValues passes none, since MisfitTest does not select
    // them.
    const bool isText = v.typeId() == QMetaType::QString;
    const bool isNumber = !isText && v.typeId() != QMetaType::QByteArray;
    const QString text = isText ? v.toString().trimmed() : QString();
    out = QVariant();
    note.clear();
    // Blank text stands for Null in a column that is not text. It counts as fitting and leaves no
    // note, so it is not logged.
    if (isText && text.isEmpty() && r.Kind != TColumnRoom::Text)
        return true;
    switch (r.Kind) {
    case TColumnRoom::Integer: {
        bool ok = isNumber;
        double x = isNumber ? v.toDouble() : 0;
        if (isText) {
            // Whole numbers are tried first and decimals after. "12" gives 12 without a note;
            // "12.5" fails the first test, is read as 12.5 and ends as 13 with the note "rounded
            // to 13".
            const qint64 whole = text.toLongLong(&ok);
            x = ok ? double(whole) : text.toDouble(&ok);
        }
        // Qt also reads texts such as "inf" and "nan" as doubles; they have no whole value to
        // store.
        if (!ok || !std::isfinite(x))
            return false;
        // The range is tested after rounding: for a small integer 32767.4 becomes 32767 and is
        // kept, while 32767.5 becomes 32768 and is refused.
        const double rounded = std::round(x);
        if (rounded < double(r.Low) || rounded > double(r.High))
            return false;
        out = qint64(rounded);
        if (rounded != x)
            note = QStringLiteral("rounded to ") + QString::number(qint64(rounded));
        return true;
    }
    case TColumnRoom::Float:
    case TColumnRoom::Date: {
        // Dates are held as day numbers, so a number needs no change for either kind. Binary data
        // is refused.
        if (!isText)
            return isNumber ? (out = v, true) : false;
        bool ok = false;
        // The number comes before the date: "45000.5" in a date column is taken as day 45000.5,
        // and text that is no number is then tried as a date, for date columns alone.
        const double x = text.toDouble(&ok);
        if (ok) {
            out = x;
            return true;
        }
        TDateTime when = 0;
        if (r.Kind == TColumnRoom::Date && SysUtils::TryStrToDateTime(text, when)) {
            out = when;
            return true;
        }
        return false;
    }
    case TColumnRoom::Boolean: {
        // Numbers never reach this point from FitValues, so what is refused here is binary data.
        if (!isText)
            return false;
        const QString w = text.toLower();
        bool ok = false;
        const double x = text.toDouble(&ok);
        // True is stored as -1. "Yes" and "5" give -1, "off" and "0" give 0, and a word that is
        // neither known nor a number is refused.
        if (w == u"yes" || w == u"true" || w == u"on" || (ok && x != 0))
            out = qint64(-1);
        else if (w == u"no" || w == u"false" || w == u"off" || ok)
            out = qint64(0);
        else
            return false;
        return true;
    }
    case TColumnRoom::Text: {
        if (!isText && !isNumber)
            return false;
        const QString s = v.toString();
        // A number goes in by its text form: 12345 for a column of size 4 becomes "1234" with the
        // note "cut to 4 characters".
        if (s.size() <= r.Size) {
            out = s;
            return true;
        }
        out = s.left(r.Size);
        note = QStringLiteral("cut to %1 characters").arg(r.Size);
        return true;
    }
    case TColumnRoom::Any:
        break;
    }
    out = v;
    return true;
}

// Numbers run on from 1 for the life of the process, so two connections to one alias never share a
// name.
int NextConnection()
{
    static int counter = 0;
    return ++counter;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TDDFRebuildAnswer TDDFDialogs::RebuildFailed(const QString &Caption, const QString &Text)
{
    // Any answer other than Abort and Ignore counts as Retry, and the loop in WithRebuildBox
    // starts over.
    switch (MessageHooks::Hooks().Ask(TMessageKind::Critical, Caption, Text, mbAbort | mbRetry | mbIgnore, mbRetry,
                                      mbRetry)) {
    case mbAbort:
        return draAbort;
    case mbIgnore:
        return draIgnore;
    default:
        return draRetry;
    }
}

// True goes on with the next query. False makes CreateQuery raise EAbort, which ends the whole
// ApplySchema before the date stamp is written.
bool TDDFDialogs::ContinueQueries(const QString &Text)
{
    return MessageHooks::Hooks().Ask(TMessageKind::Critical, QStringLiteral("Error"), Text, mbYes | mbNo, mbYes,
                                     mbNo) == mbYes;
}

namespace ProcDDFAccess {

// Turns a default written in the schema's dialect into a SQLite expression: Yes becomes -1 and
// "O'Hara" in double quotes becomes 'O''Hara'. Empty in gives empty out, meaning no default. A
// text it does not know raises, so the table is not created with a default that has lost its
// meaning.
QString SqlDefault(const QString &EngineDefault)
{
    const QString s = EngineDefault.trimmed();
    if (s.isEmpty())
        return QString();
    // The length test keeps out a lone quote character, which both starts and ends with itself.
    if (s.size() >= 2 && ((s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) ||
                          (s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))))) {
        QString inner = s.mid(1, s.size() - 2);
        // Doubled quotes are undone first, because the next line doubles them all again: 'O''Hara'
        // goes through O'Hara and comes back unchanged, where otherwise it would get four quotes.
        if (s.startsWith(QLatin1Char('\'')))
            inner.replace(QLatin1String("''"), QLatin1String("'"));
        return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    // Plain decimals with digits on both sides of the point: "-1.5" passes as it stands, while
    // ".5" and "1e3" match nothing further down either and raise.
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
    // As for now(), but the cast cuts off the time of day: 45000.75 becomes 45000.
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

// ApplySchema sets Database and resets it at its end, also after a failure. A method that comes
// through here raises when it is called while none is open.
TovDatabase &TAccessDDF::Db()
{
    if (!Database)
        throw Exception(QStringLiteral("No database open"));
    return *Database;
}

// Each call opens a separate connection that the caller owns; letting go of the pointer ends it.
std::unique_ptr<TovDatabase> TAccessDDF::OpenDatabase(const QString &Alias)
{
    auto db = std::make_unique<TovDatabase>();
    db->SetAliasName(Alias);
    DBAlias::UpdateDatabasePath(db.get());
    // For alias Main the third connection of the process is Main3. Tables and queries find their
    // connection by this name, so they must be given DatabaseName() and not the alias.
    db->SetDatabaseName(Alias + QString::number(NextConnection()));
    // Stays connected while no dataset is open, as between the separate statements of ApplySchema.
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

// Nothing to drop is the usual case, so errors are ignored. A drop that fails for another reason
// is not reported here either; where that matters, as at the end of RenameTable, the statement is
// executed directly.
void TAccessDDF::DeleteTable(const QString &Name)
{
    try {
        ExecuteSQL(QStringLiteral("DROP TABLE ") + Bracket(Name));
    } catch (const Exception &) {
    }
}

// The store renames a table by a copy under the new name: its own Yes/No and counter triggers are named after
// the table, which an ALTER TABLE RENAME would leave behind under the old name. Like a rename, the copy keeps
// what its counters have handed out.
void TAccessDDF::RenameTable(const QString &OldName, const QString &NewName)
{
    Log(QStringLiteral("Renaming ") + OldName + QStringLiteral(" to ") + NewName);
    // Saved queries share their names with tables, so the new name must be free among both.
    TStringList queries;
    Db().GetQueryNames(queries);
    if (TableExists(NewName) || queries.IndexOf(NewName) >= 0)
        throw Exception(QStringLiteral("Table '%1' already exists").arg(NewName));
    TFieldDefs fields;
    TIndexDefs indexes;
    ReadStructure(Db(), OldName, fields, &indexes);
    const TCounterMarks marks = ReadCounterMarks(Db().Schema(), OldName);
    // The defaults were read from the store and are SQLite text already, hence false. SqlDefault
    // would refuse an expression such as the one it makes for now().
    CreateTableFrom(NewName, fields, &indexes, false);
    // Set before the rows arrive, so that a row copied with an empty counter gets a number that
    // was never handed out.
    KeepCounterMarks(Db().Schema(), NewName, marks);
    CopyTable(OldName, NewName);
    // The old table goes last, once its rows are in the copy. A failure here raises, unlike in
    // DeleteTable.
    ExecuteSQL(QStringLiteral("DROP TABLE ") + Bracket(OldName));
}

// Counters are copied with their values: other tables refer to them. A required column gets its type's zero for
// rows that hold none.
void TAccessDDF::CopyTable(const QString &Source, const QString &Target)
{
    // Columns are matched by name from the target's side: one that is new in the target is left to
    // its default, and one that the target lacks is not copied.
    TFieldDefs source, target;
    ReadStructure(Db(), Source, source, nullptr);
    ReadStructure(Db(), Target, target, nullptr);
    QStringList columns, values;
    for (int i = 0; i < target.Count(); ++i) {
        const TFieldDef &t = target[i];
        if (!source.Find(t.Name))
            continue;
        columns << Bracket(t.Name);
        // Counters are excepted although they are never empty: Nz would give the same 0 to each
        // row without a number.
        if (t.Required && t.DataType != ftAutoInc)
            values << QStringLiteral("Nz(%1, %2)").arg(Bracket(t.Name), ProcDDFAccess::ZeroValue(t.DataType));
        else
            values << Bracket(t.Name);
    }
    // With no column in common, the INSERT would have an empty column list; the target simply
    // stays empty.
    if (columns.isEmpty())
        return;
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(Bracket(Target), columns.join(u','), values.join(u','), Bracket(Source)));
}

// fromSchema tells which language the defaults are in: true for the schema's dialect, which
// SqlDefault translates, false for text read back from the store. IndexDefs may be null, as in
// RebuildOnce, where the indexes are made after the table has its final name.
void TAccessDDF::CreateTableFrom(const QString &TableName, const TFieldDefs &FieldDefs, const TIndexDefs *IndexDefs,
                                 bool fromSchema)
{
    TovTable t;
    t.SetDatabaseName(Db().DatabaseName());
    t.SetTableName(TableName);
    t.FieldDefs().Assign(FieldDefs);
    for (int i = 0; i < t.FieldDefs().Count(); ++i) {
        // This is the new table's own definition and not the caller's. The caller's defaults stay
        // untranslated, so a Retry can run through here again with the same FieldDefs.
        TFieldDef &d = t.FieldDefs()[i];
        if (fromSchema)
            d.DefaultValue = ProcDDFAccess::SqlDefault(d.DefaultValue);
        // Client and user keys are never left empty by the program.
        if (IsKeyColumn(d.Name) && d.DefaultValue.isEmpty())
            d.DefaultValue = QStringLiteral("0");
    }
    if (IndexDefs)
        for (int i = 0; i < IndexDefs->Count(); ++i) {
            const TIndexDef &x = (*IndexDefs)[i];
            TIndexOptions options = StoredOptions(x.Options);
            // StoredOptions has dropped this flag. It shapes the key itself, as in CreateIndexes,
            // where it makes nulls count as 0, so it has to be added back.
            if (x.Options.Contains(ixExpression))
                options.Include(ixExpression);
            t.IndexDefs().Add(x.Name, x.Fields, options);
        }
    t.CreateTable();
}

void TAccessDDF::CreateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs *IndexDefs, TDDFOptions)
{
    Log(QStringLiteral("Creating ") + TableName);
    // The table, its triggers, indexes and catalogue rows come into the file together or not at all.
    try {
        // The unit lives inside the try block, so it is already rolled back when the handler puts
        // the table's name into the message.
        TUnit unit;
        CreateTableFrom(TableName, FieldDefs, IndexDefs, true);
        unit.Commit();
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Error creating table ") + TableName + QStringLiteral("\n\nError: ") +
                        e.Message() + QLatin1Char('\n'));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Verifying

// A table whose creation an earlier version left unfinished lacks triggers or catalogue rows; the store then
// accepts Yes/No values other than -1 and 0 and leaves counters empty. Rebuilding it puts them back.
QString TAccessDDF::MissingTriggersAndCatalogue(const QString &TableName)
{
    // Returns an empty text when nothing is missing, otherwise one entry for each faulty column,
    // such as <Field "Paid" Yes/No triggers missing>. VerifyOnce logs the text as its reason and
    // takes the slow path, because a rebuild creates the table with all of its parts.
    const QString schema = Db().Schema();
    const QString s = SqlName(schema);
    const QStringList triggers = Strings(
        QStringLiteral("SELECT name AS v FROM %1.sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE")
            .arg(s),
        {TableName});
    const QStringList recorded =
        Strings(QStringLiteral("SELECT ColumnName AS v FROM %1.MSysColumns WHERE TableName = ?").arg(s), {TableName});
    const QStringList counted =
        Strings(QStringLiteral("SELECT ColumnName AS v FROM %1.MSysCounters WHERE TableName = ?").arg(s), {TableName});
    // Both spellings the store has used for its trigger names.
    const auto hasTrigger = [&](const QString &column, const char *what) {
        const QString w = QLatin1String(what);
        // For column Paid of table Orders and the mark yni, both Orders$yni$Paid and
        // Orders$Paid$yni count as present.
        return triggers.contains(TableName + u'$' + w + u'$' + column, Qt::CaseInsensitive) ||
               triggers.contains(TableName + u'$' + column + u'$' + w, Qt::CaseInsensitive);
    };
    QString reason;
    for (const TColumnInfo &c : TEngine::Instance().Columns(schema, TableName)) {
        QStringList missing;
        if (!recorded.contains(c.Name, Qt::CaseInsensitive))
            missing << QStringLiteral("catalogue row");
        // Both triggers of the pair are needed; one alone counts as missing.
        if (c.Class == TColumnClass::Boolean && !(hasTrigger(c.Name, "yni") && hasTrigger(c.Name, "ynu")))
            missing << QStringLiteral("Yes/No triggers");
        // SQLite itself keeps a counter that is the primary key, so that one has neither triggers
        // nor a row in MSysCounters.
        if (c.Class == TColumnClass::Counter && !c.PrimaryKey) {
            if (!(hasTrigger(c.Name, "cn") && hasTrigger(c.Name, "cx")))
                missing << QStringLiteral("counter triggers");
            if (!counted.contains(c.Name, Qt::CaseInsensitive))
                missing << QStringLiteral("counter row");
        }
        if (!missing.isEmpty())
            reason += QStringLiteral("<Field \"") + c.Name + QStringLiteral("\" ") +
                      missing.join(QStringLiteral(", ")) + QStringLiteral(" missing> ");
    }
    return reason;
}

void TAccessDDF::VerifyTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs, TDDFOptions)
{
    try {
        Log(QStringLiteral("Verifying ") + TableName);
        // The whole verification is the unit of work. After a Retry or an Ignore it starts again
        // from the structure as it stands once the rollback is done.
        WithRebuildBox(TableName, [&](bool skipRebuild) { VerifyOnce(TableName, FieldDefs, IndexDefs, skipRebuild); });
    } catch (const EAbort &) {
        // EAbort means the user chose to stop, so it has to leave ApplySchema as well. Other
        // errors end with this table: they are logged and set HasErrors, the other tables still
        // get their turn, and the date stamp is not written.
        throw;
    } catch (const Exception &e) {
        Log(SysUtils::Format(QStringLiteral("Verify Table Error \"%s\" - %s"), TableName, e.Message()));
        HasErrors = true;
    }
}

// Runs inside the table's transaction: the columns, a rebuild and the indexes are committed together.
void TAccessDDF::VerifyOnce(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs, bool skipRebuild)
{
    // Works in a fixed order: the indexes of catalogue and file are matched, the columns are
    // compared, the changes are made either by ALTER statements or by a rebuild, and the indexes
    // follow last. A rebuild leaves the table without indexes, so the last step cannot come
    // earlier.
    TEngine &engine = TEngine::Instance();
    const QString schema = Db().Schema();
    TFieldDefs existing;
    TIndexDefs existingIndexes;
    ReadStructure(Db(), TableName, existing, &existingIndexes);
    // The indexes that exist both in the catalogue and in the file. Each step that drops one
    // removes it here too, so the comparison at the end sees what is left.
    QList<TIndexDef> indexes;
    for (int i = 0; i < existingIndexes.Count(); ++i)
        indexes << existingIndexes[i];

    // The catalogue and the file must agree on the indexes: a physical index without its row would make every
    // later creation fail with "already exists", a row without its index would never be noticed.
    QString indexRepair;
    {
        // Indexes that SQLite makes by itself for a constraint have no SQL text and cannot be
        // dropped, so they are left out.
        const QStringList physical =
            Strings(QStringLiteral("SELECT name AS v FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                   "COLLATE NOCASE AND sql IS NOT NULL")
                        .arg(SqlName(schema)),
                    {TableName});
        const QStringList catalogued = Strings(
            QStringLiteral("SELECT PhysicalName AS v FROM %1.MSysIndexes WHERE TableName = ?").arg(SqlName(schema)),
            {TableName});
        for (const QString &p : physical)
            if (!catalogued.contains(p, Qt::CaseInsensitive)) {
                // Without a catalogue row the index can be reached by its physical name alone. If
                // the definition has it, CreateIndexes makes it again at the end, because a filled
                // indexRepair forces that step.
                engine.Exec(QStringLiteral("DROP INDEX ") + Qualified(schema, p));
                const QString prefix = TableName + u'$';
                // For the log the table's prefix is taken off: Orders$ByDate is reported as
                // ByDate.
                const QString name = p.startsWith(prefix, Qt::CaseInsensitive) ? p.mid(prefix.size()) : p;
                indexRepair += QStringLiteral("<Index \"") + name + QStringLiteral("\" catalogue row missing> ");
            }
        // Runs backwards because removeAt moves the later entries down.
        for (int x = indexes.size() - 1; x >= 0; --x) {
            const QString p = CatalogNames::PhysicalIndexName(TableName, indexes[x].Name);
            if (physical.contains(p, Qt::CaseInsensitive))
                continue;
            engine.Exec(
                QStringLiteral("DELETE FROM %1.MSysIndexes WHERE TableName = ? AND IndexName = ?").arg(SqlName(schema)),
                {TableName, indexes[x].Name});
            indexRepair += QStringLiteral("<Index \"") + indexes[x].Name + QStringLiteral("\" missing> ");
            indexes.removeAt(x);
        }
    }

    // Needed for one decision below: a required column without a default has to have one if there
    // are rows to fill.
    bool hasRows = false;
    {
        TovQuery q;
        q.SetDatabaseName(Db().DatabaseName());
        q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ") + Bracket(TableName));
        q.Open();
        hasRows = q.Fields()[0]->AsInteger() > 0;
    }

    // Statements for the fast path. They are dropped unused when one change needs a rebuild, since
    // the rebuild creates the table from the full definition and covers new and dropped columns as
    // well.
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
        // The definition's own default comes first, then 0 for a client or user key, then the
        // type's zero. A required text Code of size 10 added to a table with rows becomes "[Code]
        // text(10) NOT NULL DEFAULT ''". The default is not passed through SqlDefault, because
        // ExecuteSQL takes it in the schema's dialect.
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
            // SQLite refuses to drop a column that an index uses, so the index drops go into the
            // queue ahead of it. Taking the index off the list changes the count compared below,
            // so one that the new definition still has is created again.
            for (int x = indexes.size() - 1; x >= 0; --x)
                if (indexes[x].Fields.contains(e.Name)) {
                    queue << QStringLiteral("DROP INDEX [") + indexes[x].Name + QStringLiteral("] ON [") + TableName +
                                 QLatin1Char(']');
                    indexes.removeAt(x);
                }
            queue << QStringLiteral("ALTER TABLE [") + TableName + QStringLiteral("] DROP COLUMN [") + e.Name +
                         QLatin1Char(']');
            continue;
        }
        QString word;
        // A later test overwrites the word of an earlier one, so the log names one difference
        // where there may be several; any one of them is enough for a rebuild. Defaults are not
        // compared here.
        if (e.Size != d->Size && d->DataType != ftMemo)
            word = QStringLiteral("Size");
        if (e.DataType != d->DataType)
            word = QStringLiteral("Datatype");
        // A counter is never empty; the store does not report it as required.
        if (e.Required != d->Required && d->DataType != ftAutoInc)
            word = QStringLiteral("Required");
        if (!word.isEmpty()) {
            slow = true;
            reason += QStringLiteral("<Field \"") + e.Name + QLatin1String("\" ") + word + QStringLiteral(" changed> ");
        }
    }
    // Damage of this kind cannot be mended by adding a column, so it forces the slow path even
    // when all columns agree.
    const QString missing = MissingTriggersAndCatalogue(TableName);
    if (!missing.isEmpty()) {
        slow = true;
        reason += missing;
    }

    if (!reason.trimmed().isEmpty()) {
        Log(QStringLiteral("Reconfiguring Table: ") + TableName);
        Log(QStringLiteral("Reason:  ") + reason);
        if (slow) {
            Log(QStringLiteral("Slow Change"));
            // After an Ignore the column changes are left out, but the index step below still runs
            // against the table as it is.
            if (!skipRebuild)
                RebuildOnce(TableName, FieldDefs, true);
        } else {
            // Views that name a dropped column do not stop the drop.
            TLegacyAlter legacy;
            // The order of the queue counts: an index drop stands before the drop of its column. A
            // failing statement raises, and the unit of work undoes those before it.
            for (const QString &s : queue) {
                Log(QStringLiteral("New Column: ") + s);
                ExecuteSQL(s);
            }
        }
    }

    // Catches an index that is new in the definition, which the loop over the existing ones cannot
    // see.
    QString indexReason =
        indexes.size() != IndexDefs.Count() ? QStringLiteral("Number of indexes has changed") : QString();
    for (const TIndexDef &e : indexes) {
        QString word;
        const TIndexDef *n = IndexDefs.Find(e.Name);
        if (!n) {
            word = SysUtils::Format(QStringLiteral("Index \"%s\" not found in new definition"), e.Name);
        } else {
            // Fields is compared as text, so a changed order or spelling of the field names counts
            // as a change too.
            if (e.Fields != n->Fields)
                word = QStringLiteral("Fields");
            if (!(StoredOptions(e.Options) == StoredOptions(n->Options)))
                word = QStringLiteral("Options");
        }
        if (!word.isEmpty())
            indexReason +=
                QStringLiteral("<Index \"") + e.Name + QLatin1String("\" ") + word + QStringLiteral(" changed> ");
    }
    if (!indexRepair.isEmpty())
        indexReason += (indexReason.isEmpty() ? QString() : QStringLiteral(" ")) + indexRepair;
    // Runs after a slow change even without an index reason, since the rebuilt table was created
    // with none.
    if (!indexReason.isEmpty() || slow) {
        Log(QStringLiteral("Table ") + TableName);
        Log(QStringLiteral("  ") + indexReason);
        // After a rebuild these indexes went with the old table, so the drops fail and are logged
        // as not fatal. After an Ignore or a pure index change they are still there and are
        // dropped for real.
        for (const TIndexDef &e : indexes) {
            try {
                ExecuteSQL(QStringLiteral("DROP INDEX [") + e.Name + QStringLiteral("] ON [") + TableName +
                           QLatin1Char(']'));
            } catch (const Exception &x) {
                Log(QStringLiteral("Non fatal error dropping index [") + e.Name + QStringLiteral("] .. ") +
                    x.Message());
            }
        }
        // Creates all indexes of the definition, not just the changed ones; the loop above has
        // removed the old ones for that.
        CreateIndexes(TableName, IndexDefs);
    }
}

// Rebuilds without comparing first. After an Ignore it returns normally and the table is as it
// was.
void TAccessDDF::UpdateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &)
{
    WithRebuildBox(TableName, [&](bool skipRebuild) {
        if (!skipRebuild)
            RebuildOnce(TableName, FieldDefs, true);
    });
}

// A failing stage rolls back all of the table's work before the user is asked, so the table is never missing
// nor left as "_Old" + name, and Retry starts again from the intact table.
void TAccessDDF::WithRebuildBox(const QString &TableName, const std::function<void(bool)> &Work)
{
    // Once the user has chosen Ignore this stays true for the passes that follow.
    bool skipRebuild = false;
    for (;;) {
        // A fresh unit for each pass. An exception that is no TRebuildFailure leaves through its
        // destructor, which rolls back.
        TUnit unit;
        try {
            Work(skipRebuild);
            unit.Commit();
            return;
        } catch (const TRebuildFailure &f) {
            // Done by hand and not left to the destructor, so that no transaction stays open while
            // the dialog waits for an answer.
            unit.Rollback();
            const QString text = QStringLiteral("Unable to update the database format .. do you have the database open "
                                                "in another application?\r\rTable: ") +
                                 TableName + QStringLiteral(", Stage: ") + f.Stage + QStringLiteral("\rError: ") +
                                 f.Message;
            switch (Dialogs->RebuildFailed(QStringLiteral("Error updating database format!"), text)) {
            case draAbort:
                throw EAbort();
            case draIgnore:
                // Work is run once more without the rebuild, so the rest of it, such as the
                // indexes in VerifyOnce, still gets done and committed.
                skipRebuild = true;
                break;
            case draRetry:
                break;
            }
        }
    }
}

// The counters keep what they have handed out: the temporary table starts from the old table's marks, and the
// renames carry them on.
void TAccessDDF::RebuildOnce(const QString &TableName, const TFieldDefs &FieldDefs, bool fromSchema)
{
    // Four moves: the new structure is made as ZTempTable and filled, the table becomes _Old plus
    // its name, ZTempTable takes the name, and the _Old table is dropped. In between, the table is
    // missing under its own name, so this must run inside the unit of WithRebuildBox. The result
    // has no indexes; VerifyOnce and SetDefaultFieldValueProperties create them afterwards.
    const QString old = QStringLiteral("_Old") + TableName;
    const QString schema = Db().Schema();
    // Set before each step, so that the handler below can name the step that failed.
    QString stage;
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
        // The marks go in before the rows, so rows with an empty counter are numbered above
        // everything handed out before.
        KeepCounterMarks(schema, TempTable, ReadCounterMarks(schema, TableName));
        // Changes the values in the old table, in place, so it has to come before the copy. A
        // rollback restores them.
        FitValues(TableName, FieldDefs);
        CopyTable(TableName, TempTable);
        stage = SysUtils::Format(QStringLiteral("Copying Table %s to _Old%s"), TableName, TableName);
        // RenameTable raises if a table or query already has the _Old name, which then fails this
        // stage.
        RenameTable(TableName, old);
        stage = QStringLiteral("Copying new Table structure to ") + TableName;
        RenameTable(TempTable, TableName);
        stage = QStringLiteral("Deleting defunct _Old") + TableName;
        DeleteTable(old);
    } catch (const EAbort &) {
        // EAbort is an Exception too; without this it would be turned into a failed stage and the
        // user would be asked.
        throw;
    } catch (const Exception &e) {
        throw TRebuildFailure{stage, e.Message()};
    }
}

// Before the copy, each value is made one that its new column holds: converted as the engine converts (numeric
// text to numbers, "Yes" to True), otherwise cut to the new size or emptied, and every value changed beyond a
// conversion is logged with its table, field and key, so nothing goes unnoticed. An emptied value of a required
// column becomes its type's zero.
void TAccessDDF::FitValues(const QString &TableName, const TFieldDefs &FieldDefs)
{
    TEngine &e = TEngine::Instance();
    const QString schema = Db().Schema();
    const QString table = Qualified(schema, TableName);
    const std::vector<TColumnInfo> columns = e.Columns(schema, TableName);
    // Serves the log alone: the fields of the primary index, failing that the counters, and
    // failing both the rowid.
    QStringList keyFields;
    for (const TIndexInfo &i : e.Indexes(schema, TableName))
        if (i.Primary)
            keyFields = i.Fields;
    if (keyFields.isEmpty())
        for (const TColumnInfo &c : columns)
            if (c.Class == TColumnClass::Counter)
                keyFields << c.Name;
    // With a two-field key this gives a text such as "OrderID=5, LineNo=2".
    const auto keyOf = [&](qint64 rowid) {
        if (keyFields.isEmpty())
            return QStringLiteral("row %1").arg(rowid);
        QStringList parts;
        for (const QString &f : keyFields)
            parts << f + QLatin1Char('=') +
                         e.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(SqlName(f), table), {rowid})
                             .toString();
        return parts.join(QStringLiteral(", "));
    };
    for (int i = 0; i < FieldDefs.Count(); ++i) {
        const TFieldDef &d = FieldDefs[i];
        const auto old = std::find_if(columns.begin(), columns.end(), [&](const TColumnInfo &c) {
            return c.Name.compare(d.Name, Qt::CaseInsensitive) == 0;
        });
        // A column that is new in the definition has no old values to fit.
        if (old == columns.end())
            continue;
        // The limits come from the new definition, while the SQL uses the name as the old table
        // spells it.
        const TColumnRoom room = RoomOf(d);
        const QString column = SqlName(old->Name);
        const QString test = MisfitTest(room, column);
        if (test.isEmpty())
            continue;
        // The row numbers are collected before the first update, so the updates do not change a
        // query that is still being read.
        const QStringList rowids = Strings(QStringLiteral("SELECT rowid AS v FROM %1 WHERE %2").arg(table, test));
        for (const QString &r : rowids) {
            const qint64 rowid = r.toLongLong();
            const QVariant value =
                e.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(column, table), {rowid});
            QVariant fitted;
            QString note;
            if (!Fit(value, room, fitted, note)) {
                // The old column may refuse an empty value; its type's zero then stands in.
                if (d.Required || old->Required) {
                    // Without this branch fitted stays Null, which empties the value.
                    fitted = room.Kind == TColumnRoom::Text ? QVariant(QString()) : QVariant(qint64(0));
                    note = QStringLiteral("cannot be held as %1 and was replaced by %2")
                               .arg(AddedColumnType(d), ProcDDFAccess::ZeroValue(d.DataType));
                } else {
                    note = QStringLiteral("cannot be held as %1 and was emptied").arg(AddedColumnType(d));
                }
            }
            // Written before the update, so that the key is shown as it was even when the key
            // column is the one being changed. A pure conversion, such as "12" to 12, has no note
            // and is not logged.
            if (!note.isEmpty())
                Log(QStringLiteral("Table \"%1\", field \"%2\", key %3: %4 %5")
                        .arg(TableName, d.Name, keyOf(rowid), Shown(value), note));
            // Conversions without a note are written as well, since the copy takes the values
            // straight from this table.
            e.Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, column), {fitted, rowid});
        }
    }
}

void TAccessDDF::CreateIndexes(const QString &TableName, TIndexDefs &IndexDefs)
{
    for (int i = 0; i < IndexDefs.Count(); ++i) {
        const TIndexDef &x = IndexDefs[i];
        // Fields holds several names separated by semicolons: "ClientID;Code" gives two key
        // columns.
        const QStringList fields = x.Fields.split(u';');
        // The option holds for the whole index, so DESC is put on each of its columns.
        const bool descending = x.Options.Contains(ixDescending);
        // An expression key counts a null as 0, so a unique one lets no two rows differ by null and 0 alone.
        const bool nullAsZero = x.Options.Contains(ixExpression);
        QStringList columns;
        for (QString f : fields) {
            f.remove(QLatin1Char('\''));
            const QString column = nullAsZero ? QStringLiteral("Nz(%1, 0)").arg(Bracket(f)) : Bracket(f);
            // The store keeps the direction only when the statement names it.
            columns << column + (descending ? QStringLiteral(" DESC") : QString());
        }
        // A unique descending index ByCode over ClientID;Code of table Items gives CREATE UNIQUE
        // INDEX [ByCode] ON [Items] ([ClientID] DESC,[Code] DESC).
        QString sql = QStringLiteral("CREATE ") +
                      (x.Options.Contains(ixUnique) ? QStringLiteral("UNIQUE ") : QString()) +
                      QStringLiteral("INDEX [") + x.Name + QStringLiteral("] ON [") + TableName +
                      QStringLiteral("] (") + columns.join(u',') + QLatin1Char(')');
        if (x.Options.Contains(ixPrimary)) {
            sql += QStringLiteral(" WITH PRIMARY");
            // A primary key may hold no Null, so empty key fields are set to 0 before the index is
            // created. A failure here is ignored; if it matters, creating the index fails and is
            // logged.
            for (QString f : fields) {
                f.remove(QLatin1Char('\''));
                try {
                    ExecuteSQL(QStringLiteral("UPDATE [") + TableName + QStringLiteral("] SET [") + f +
                               QStringLiteral("] = 0 WHERE [") + f + QStringLiteral("] IS NULL"));
                } catch (const Exception &) {
                }
            }
        }
        // The index and its catalogue row are made together; a failing one leaves neither.
        try {
            // Inside VerifyOnce this is a savepoint: a failed index takes back its own work and
            // the table's other changes stay.
            TUnit unit;
            ExecuteSQL(sql);
            unit.Commit();
        } catch (const Exception &e) {
            // A warning only: HasErrors is not set, so the schema still gets its date stamp.
            Log(QStringLiteral("Warning: Error creating index .. ") + sql + QStringLiteral(" .. ") + e.Message());
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Saved queries

namespace {

// A trigger of the file, written in the engine's own dialect: the name after CREATE TRIGGER and the rest.
// Its table and body name no schema, so the trigger is created in the file's own.
std::optional<QPair<QString, QString>> TriggerParts(const QString &sql)
{
    // "CREATE TRIGGER [T1] AFTER INSERT ..." gives T1 and "AFTER INSERT ...". The dot has to match
    // line ends too, because a trigger's body usually runs over several lines.
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+\\[?([\\w$]+)\\]?\\s+(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = trigger.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    return QPair<QString, QString>(m.captured(1), m.captured(2));
}

// What a saved text can be kept as: a view, or the text itself for the dialect layer to expand.
QString QueryKind(const QString &sql)
{
    // The first word decides. Only the kind "view" becomes an object in the file; CreateQuery
    // keeps the other kinds as catalogue text alone.
    static const QRegularExpression word(QStringLiteral("^\\s*(\\w+)"));
    const QString first = word.match(sql).captured(1).toUpper();
    if (first == u"TRANSFORM")
        return QStringLiteral("crosstab");
    if (first == u"PARAMETERS")
        return QStringLiteral("parameter");
    // SELECT ... INTO makes a table and so is an action. INTO is looked for as a whole word
    // anywhere in the text, so a column called Pointo does not match.
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
    if (first == u"SELECT" && !into.match(sql).hasMatch())
        return QStringLiteral("view");
    return QStringLiteral("action");
}

// The SQLite text of a view of the file; empty when there is none.
QString ViewText(const QString &schema, const QString &name)
{
    // CreateQuery uses this as a test for existence; ExtractQueryDDF uses the text itself.
    return TEngine::Instance()
        .Scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE")
                    .arg(SqlName(schema)),
                {name})
        .toString();
}

// Asked just for being empty or not, which tells whether a real table has the name of a query.
QString TableText(const QString &schema, const QString &name)
{
    return TEngine::Instance()
        .Scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                    .arg(SqlName(schema)),
                {name})
        .toString();
}

// The values go in as parameters, so quotes inside the SQL text need no doubling.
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
    try {
        // Looked at first, because a trigger has no row among the saved queries and the name check
        // below would not find it.
        if (const auto trigger = TriggerParts(SQL)) {
            CreateTrigger(Name, Replace, trigger->first, trigger->second);
            return;
        }
        TStringList names;
        Db().GetQueryNames(names);
        const bool exists = names.IndexOf(Name) >= 0;
        if (exists && !Replace)
            return;
        // The view and its catalogue row go together.
        TUnit unit;
        if (exists) {
            TParams params;
            params.CreateParam(ftString, QStringLiteral("Name")).SetAsString(Name);
            Db().Execute(QStringLiteral("DELETE FROM MSysQueries WHERE Name = :Name"), &params);
            // Parameter, crosstab and action queries have a catalogue row but no view in the file,
            // and a DROP VIEW for them would raise.
            if (!ViewText(Db().Schema(), Name).isEmpty())
                ExecuteSQL(QStringLiteral("DROP VIEW ") + Bracket(Name));
        }
        const QString kind = QueryKind(SQL);
        // A table that the schema now defines as a view gives way to it (its rows were derived data).
        if (kind == u"view" && !TableText(Db().Schema(), Name).isEmpty())
            ExecuteSQL(QStringLiteral("DROP TABLE ") + Bracket(Name));
        if (kind == u"view")
            ExecuteSQL(QStringLiteral("CREATE VIEW ") + Bracket(Name) + QStringLiteral(" AS ") + SQL);
        // The definition is kept as written, so that extraction gives it back.
        RecordQuery(Db(), Name, SQL, kind);
        unit.Commit();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // The unit has been rolled back by now, so the former query is still there while the user
        // is asked. On Yes the method returns normally and HasErrors stays as it was.
        if (!Dialogs->ContinueQueries(Name + QStringLiteral("\n\nError: ") + e.Message() +
                                      QStringLiteral("\n\nContinue processing Queries?")))
            throw EAbort();
    }
}

// A trigger is no saved query: it is not listed among the queries, and it is replaced as a whole.
void TAccessDDF::CreateTrigger(const QString &Name, bool Replace, const QString &Named, const QString &Rest)
{
    // The old trigger is dropped by the item's name and the new one is created under it, so the
    // name inside the text has to be the same.
    if (Named.compare(Name, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("The trigger is named %1 in its text").arg(Named));
    TEngine &engine = TEngine::Instance();
    const QString schema = Db().Schema();
    const bool exists = engine
                            .Scalar(QStringLiteral("SELECT Count(*) FROM %1.sqlite_master WHERE type = 'trigger' AND "
                                                   "name = ? COLLATE NOCASE")
                                        .arg(SqlName(schema)),
                                    {Name})
                            .toInt() > 0;
    if (exists && !Replace)
        return;
    TUnit unit;
    // The text of the trigger names no schema; the qualified name puts it into this database's
    // file.
    engine.Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Qualified(schema, Name)));
    engine.Exec(QStringLiteral("CREATE TRIGGER %1 %2").arg(Qualified(schema, Name), Rest));
    unit.Commit();
}

void TAccessDDF::ProcessQueryDDF(const QString &, TDDFList &Items, TDDFOptions)
{
    DDFProgress(dpMax, Items.Count());
    Log(QString());
    Log(QStringLiteral("Recreating Queries"));
    // Replace is true, so each definition of the schema overwrites the stored one. Queries that
    // the schema does not list are left alone.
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
    // The answer when the stamp cannot be read: a database that does not open, a missing table or
    // an empty one gives 1 January 1970, and no exception reaches the caller. The result is kept
    // in DBVersionDate as well.
    DBVersionDate = SysUtils::EncodeDate(1970, 1, 1);
    try {
        std::unique_ptr<TovDatabase> db = OpenDatabase(Alias);
        try {
            // One read of the stamp (every start checks each file's): no table with its indexes to open.
            TovQuery q;
            q.SetDatabaseName(db->DatabaseName());
            q.SetSQL(QStringLiteral("SELECT VersionDate FROM ") + Bracket(TableName));
            q.Open();
            if (!q.IsEmpty()) {
                q.First();
                DBVersionDate = q.Fields()[0]->AsDateTime();
            }
        } catch (const Exception &) {
        }
    } catch (const Exception &) {
    }
    return DBVersionDate;
}

// Tries three ways in turn, each only if the one before raised: a live query, the table itself,
// and a newly made table. When all fail it logs that and returns, so the caller sees no exception
// and the old stamp stands.
void TAccessDDF::SetDBVersionDate(const QString &DatabaseName, const QString &TableName, TDateTime Date)
{
    Log(QStringLiteral("Setting DB Version Date to ... ") +
        SysUtils::FormatDateTime(QStringLiteral("dddddd tt"), Date));
    // Shared by the first two attempts. The table is treated as having one row, which is edited,
    // or appended when there is none. DBVersionDate changes only after Post has succeeded.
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
        // Database is null when this is called outside ApplySchema with none open.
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
            // The new table has this one column; others that the old one had are not made again.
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
            // A store default of "(0)" counts as 0 and leaves the table alone. A key with no
            // default or another one is set to 0 here, and one such column is enough to rebuild
            // the table.
            for (int f = 0; f < fields.Count(); ++f)
                if (IsKeyColumn(fields[f].Name) && BareDefault(fields[f].DefaultValue) != u"0") {
                    fields[f].DefaultValue = QStringLiteral("0");
                    lacking = true;
                }
            if (!lacking)
                continue;
            // The rebuilt table and its indexes are committed together.
            WithRebuildBox(names[i], [&](bool skipRebuild) {
                // After an Ignore the table keeps its former defaults and its indexes, and the
                // loop goes on with the next table.
                if (skipRebuild)
                    return;
                // These definitions come from the store, so their defaults are SQLite text already
                // and must not be translated.
                RebuildOnce(names[i], fields, false);
                // The rebuilt table has no indexes; these were read from the old one before the
                // rebuild began.
                CreateIndexes(names[i], indexes);
            });
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // The flag is set and the error raised again, so ApplySchema stops before the queries and
        // the date stamp.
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
        // One statement for each key: where a table lacks the column, its statement fails and is
        // ignored, and the other key is still filled.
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
    // The schema must have been loaded before; this does not read a file.
    TDDFDatabaseSchema *schema = FindDatabase(SchemaName);
    if (!schema)
        throw Exception(SysUtils::Format(QStringLiteral("Schema name \"%s\" not found."), SchemaName));
    Database = OpenDatabase(Alias);
    HasErrors = false;
    try {
        QStringList existing;
        GetTableNames(existing);
        // The order counts: defaults and data need the final tables, the queries name tables and
        // columns that may have just been added, and the stamp comes last because it declares all
        // the rest done.
        ProcessTableDDF(existing, Alias, schema->Tables, Options);
        SetDefaultFieldValueProperties(Database->FilePath());
        // The list was read before the tables were processed, so it names those that were there at
        // the start. Tables created since then have no old rows to fill.
        PopulateDefaultValues(existing);
        ProcessQueryDDF(Alias, schema->Views, Options);
        if (!HasErrors)
            SetDBVersionDate(Database->DatabaseName(), QStringLiteral("ZDDFInfo"), schema->TimeStamp);
    } catch (...) {
        // Also reached by EAbort after the user's Abort. The connection must not outlive the call,
        // since Db() takes a set Database for one that is ready.
        Database.reset();
        throw;
    }
    Database.reset();
    Log(QStringLiteral("Completed"));
}

void TAccessDDF::ZapDB(const QString &Alias)
{
    {
        // The inner block closes the connection before the log line below. Tables that cannot be
        // dropped are passed over, and saved queries are not touched here.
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
    // The entry is reused or added, then emptied, so extracting the same schema twice does not
    // double its items.
    TDDFDatabaseSchema *schema = FindDatabase(SchemaName);
    if (!schema)
        schema = AddDatabase(SchemaName);
    schema->Clear();
    // In this mode no schema items are made: each table's CREATE text, written by the target in
    // its own dialect, is gathered in SQLText and handed to the target at the end. Queries are
    // left out.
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
    // The override cursor needs a GUI application; in a console program the calls are skipped.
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
                // Opened for the sake of the test: a table that cannot be read stops the
                // extraction, so no schema is left that silently lacks it.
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
                    // Either way the extraction ends, because the text has no letter for the type;
                    // the two messages tell a known type without a letter from an unknown one.
                    if (code >= int(ftBytes) && code <= int(ftTypedBinary))
                        throw Exception(QStringLiteral("Unsupported field type ") + QString::number(code) +
                                        QStringLiteral(" in ") + name);
                    throw Exception(QStringLiteral("Unknown field type ") + QString::number(code) +
                                    QStringLiteral(" in ") + name);
                }
                // One line for each field: name, type letter, size and 1 or 0 for required. A
                // required field Code of size 10 ends in ",10,1".
                lines << d.Name + u',' + letter + u',' + QString::number(d.Size) + u',' +
                             (d.Required ? QLatin1Char('1') : QLatin1Char('0'));
            }
            lines << QStringLiteral("Indexes:");
            for (int x = 0; x < t.IndexDefs().Count(); ++x) {
                const TIndexDef &d = t.IndexDefs()[x];
                // A primary index may have no name and then takes its field list as one: a primary
                // unique index on ID gives "ID,ID,PU".
                const QString indexName = d.Name.isEmpty() && d.Options.Contains(ixPrimary) ? d.Fields : d.Name;
                lines << indexName + u',' + d.Fields + u',' + OptionLetters(d.Options);
            }
            Items.Add(std::make_unique<TDDFItem>(name, lines.join(QStringLiteral("\r\n"))));
            t.Close();
        }
    } catch (...) {
        // Qt stacks override cursors, so the one set above has to be taken off on the failing path
        // as well as on the normal one.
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
    // Names that differ in case alone are one query; the first spelling is kept.
    QStringList unique;
    for (int i = 0; i < names.Count(); ++i)
        if (!unique.contains(names.Strings(i), Qt::CaseInsensitive))
            unique << names.Strings(i);
    DDFProgress(dpMax, int(unique.size()));
    for (int i = 0; i < unique.size(); ++i) {
        const QString &name = unique[i];
        Log(QStringLiteral("  Query ") + name);
        QString sql;
        // The saved text is preferred because CreateQuery stored it as the schema wrote it, while
        // the file's view holds the SQLite form.
        if (const auto saved = TEngine::Instance().SavedQuery(db->Schema(), name); saved && !saved->SqlText.isEmpty()) {
            sql = saved->SqlText;
        } else {
            // A view made elsewhere: its SQLite text after "AS".
            sql = ViewText(db->Schema(), name);
            // The match is lazy and ends at the first AS, so a view text ending in "AS SELECT a AS
            // b" gives "SELECT a AS b".
            static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+VIEW\\s+.*?\\s+AS\\s+"),
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
            sql.remove(head);
        }
        Items.Add(std::make_unique<TDDFItem>(name, sql));
        DDFProgress(dpPosition, i);
    }
}
