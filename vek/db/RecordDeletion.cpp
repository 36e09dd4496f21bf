// Generic deletion of a record's rows over every registered table, with counting and detaching.
#include "vek/db/RecordDeletion.h"

#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <limits>

namespace unDBDelete {

namespace {

enum class TMode { Delete, Null };

// One table to work on, taken up only when it has all the key fields. Types runs parallel to the
// key list, so Types[k] tells how key k must be bound in this table; the same field may have
// another type elsewhere.
struct TTarget {
    QString Table;
    // The type of each key field in this table, in key order.
    QList<TFieldType> Types;
};



// Types found neither here, nor in the date list, nor boolean are bound as numbers in SetKeyValue,
// where a value such as "North" is refused. A further text type therefore has to be added here.
bool IsTextType(TFieldType Type)
{
    return Type == ftString || Type == ftMemo || Type == ftFmtMemo || Type == ftFixedChar || Type == ftWideString;
}

bool IsDateType(TFieldType Type)
{
    return Type == ftDate || Type == ftTime || Type == ftDateTime || Type == ftTimeStamp;
}

// A number in SQL form ("12", "-3.5"), bound as a number; anything else is refused.
bool SetNumber(TParam &Param, const QString &Text)
{
    // Whole numbers are tried first so that IDs stay exact: "12" is bound as an integer,
    // "3000000000" exceeds the int range and goes in as a large integer, and "-3.5" fails
    // toLongLong and ends as a float.
    const QString text = Text.trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) {
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            Param.SetAsInteger(int(whole));
        else
            Param.SetAsLargeInt(whole);
        return true;
    }
    const double value = text.toDouble(&ok);
    if (ok && !text.isEmpty() && !text.contains(QLatin1Char(' '))) {
        Param.SetAsFloat(value);
        return true;
    }
    return false;
}

// Binds by the type the field has in the table at hand, so one text serves different tables: "12"
// goes in as text for a string field and as an integer for a numeric one.
void SetKeyValue(TParam &Param, TFieldType Type, const QString &Field, const QString &Value)
{
    if (IsTextType(Type)) {
        Param.SetAsString(Value);
        return;
    }
    if (IsDateType(Type)) {
        Param.SetAsDateTime(SysUtils::StrToDateTime(Value));
        return;
    }
    if (Type == ftBoolean) {
        const QString word = Value.trimmed().toLower();
        if (word == u"true" || word == u"yes" || word == u"false" || word == u"no") {
            Param.SetAsBoolean(word == u"true" || word == u"yes");
            return;
        }
    }
    if (!SetNumber(Param, Value))
        throw EDBDeleteError(QStringLiteral("The value \"") + Value + QStringLiteral("\" of ") + Field +
                             QStringLiteral(" is not a number"));
}

// The elements of an IN list: numbers, or texts between single or double quotes (the quote doubled inside).
QStringList InListElements(const QString &List, QList<bool> &Quoted)
{
    // Splits by hand because a comma may stand inside a quoted text. The list 12, 'it''s', "a,b"
    // yields the elements 12, it's and a,b with Quoted false, true, true; both lists keep the same
    // length and order.
    QStringList elements;
    Quoted.clear();
    int i = 0;
    const int n = List.size();
    const auto refuse = [&] {
        throw EDBDeleteError(QStringLiteral("The list \"") + List +
                             QStringLiteral("\" is not a list of numbers or quoted texts"));
    };
    while (i < n) {
        while (i < n && List[i].isSpace())
            ++i;
        if (i >= n)
            refuse();
        QString element;
        bool quoted = false;
        if (List[i] == u'\'' || List[i] == u'"') {
            const QChar quote = List[i++];
            quoted = true;
            bool closed = false;
            while (i < n) {
                if (List[i] == quote) {
                    // A doubled quote adds one quote character and the text goes on; a single one
                    // ends it. Just the kind of quote that opened the text counts.
                    if (i + 1 < n && List[i + 1] == quote) {
                        element += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                element += List[i++];
            }
            if (!closed)
                refuse();
        } else {
            while (i < n && List[i] != u',')
                element += List[i++];
            element = element.trimmed();
            // The probe is thrown away: it runs the number test early, so that binding the element
            // later cannot fail. An empty element, as in "1,,2", is refused here.
            TParam probe;
            if (!SetNumber(probe, element))
                refuse();
        }
        while (i < n && List[i].isSpace())
            ++i;
        if (i < n) {
            if (List[i] != u',')
                refuse();
            ++i;
            if (i >= n)
                refuse();
        }
        elements << element;
        Quoted << quoted;
    }
    return elements;
}

// The registered tables are what "*" and a prefix choose from; names given outright are taken as
// written, without that filter. A prefix cannot be mixed with a list: "A;B*" looks for names
// beginning with "A;B".
std::vector<TTarget> TargetTables(const QString &TableMask, const QStringList &Keys)
{
    TStringList found;
    ovData::Initialise();
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QString(), false, false, found);
    QStringList candidates = found.ToStringList();
    dbUtil::RemoveUnlistedTables(candidates, false);

    QStringList selected;
    if (TableMask == u"*") {
        selected = candidates;
    } else if (TableMask.endsWith(QLatin1Char('*'))) {
        const QString start = TableMask.left(TableMask.size() - 1);
        for (const QString &name : candidates)
            if (name.startsWith(start, Qt::CaseInsensitive))
                selected << name;
    } else {
        selected = TableMask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

    std::vector<TTarget> targets;
    TovTable reader;
    reader.SetDatabaseName(dbUtil::CurrentDataAlias);
    for (const QString &name : selected) {
        reader.SetTableName(name);
        reader.FieldDefs().Update();
        TTarget target{name, {}};
        for (const QString &key : Keys) {
            // The first missing key ends the search and leaves Types shorter than the key list, so
            // the size test below drops the table. With keys A;B, a table having only A is passed
            // over, not matched on half a key.
            const TFieldDef *def = reader.FieldDefs().Find(key);
            if (!def)
                break;
            target.Types << def->DataType;
        }
        if (target.Types.size() == Keys.size())
            targets.push_back(target);
    }
    return targets;
}

int Run(TMode Mode, const QString &MasterTable, const QString &TableMask, const QString &KeyFields,
        const QString &KeyValues, bool CountOnly, bool UseInLists, bool StopWhenFound, const QString &Routine,
        bool RaiseOnFailure = false)
{
    if (TableMask.isEmpty() || KeyFields.isEmpty() || KeyValues.isEmpty())
        throw EDBDeleteError(QStringLiteral("All procedure parameters must have a value"));
    // Empty parts are kept so that fields and values stay paired by position: "A;B" with "5;"
    // still gives two values. A semicolon cannot be part of a value, even between quotes.
    const QStringList keys = KeyFields.split(QLatin1Char(';'));
    const QStringList values = KeyValues.split(QLatin1Char(';'));
    const std::vector<TTarget> targets = TargetTables(TableMask, keys);
    if (targets.empty())
        throw EDBDeleteError(QStringLiteral("No tables to delete from."));
    if (keys.size() != values.size())
        throw EDBDeleteError(QStringLiteral("Number of Fields don't match the number of Parameters"));

    int total = 0;
    // Key values are checked while each statement is built, so a refusal can come after earlier
    // tables were changed. Running the whole loop in one transaction lets those changes be undone
    // together.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const TTarget &target : targets) {
            TovQuery query;
            query.SetDatabaseName(dbUtil::CurrentDataAlias);
            QStringList lines;
            // Chooses between DELETE and UPDATE: true for every target in Delete mode, and in Null
            // mode just for the table named MasterTable. CountOnly comes before either.
            const bool master = Mode == TMode::Delete || target.Table.compare(MasterTable, Qt::CaseInsensitive) == 0;
            if (CountOnly) {
                lines << QStringLiteral("SELECT COUNT(*) FROM [") + target.Table + QLatin1Char(']');
            } else if (master) {
                lines << QStringLiteral("DELETE FROM [") + target.Table + QLatin1Char(']');
            } else {
                QString set = QStringLiteral("UPDATE [") + target.Table + QStringLiteral("] SET ");
                for (int k = 0; k < keys.size(); ++k)
                    set += QLatin1Char('[') + keys[k] +
                           (k + 1 < keys.size() ? QStringLiteral("] = NULL, ") : QStringLiteral("] = NULL "));
                lines << set;
            }
            lines << QStringLiteral("WHERE");
            // The values are bound once the text is complete (setting the text makes the parameter list).
            std::vector<std::function<void(TParams &)>> binders;
            for (int k = 0; k < keys.size(); ++k) {
                if (k > 0)
                    lines << QStringLiteral("AND");
                const QString name = QStringLiteral("Key%1").arg(k);
                const QString &value = values[k];
                if (UseInLists) {
                    QList<bool> quoted;
                    const QStringList elements = InListElements(value, quoted);
                    QStringList names;
                    // Each element gets its own parameter: three elements for the first key, A,
                    // become A IN (:Key0_0, :Key0_1, :Key0_2). The quotes in the list, not the
                    // field's type, decide between text and number.
                    for (int e = 0; e < elements.size(); ++e)
                        names << QLatin1Char(':') + name + QStringLiteral("_%1").arg(e);
                    lines << keys[k] + QStringLiteral(" IN (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
                    // The binder captures by value, as the locals of this loop are gone when the
                    // binders run.
                    binders.push_back([=](TParams &params) {
                        for (int e = 0; e < elements.size(); ++e) {
                            TParam &param = params.ParamByName(name + QStringLiteral("_%1").arg(e));
                            if (quoted[e])
                                param.SetAsString(elements[e]);
                            else
                                SetNumber(param, elements[e]);
                        }
                    });
                } else if (value.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                    lines << keys[k] + (Mode == TMode::Null ? QStringLiteral(" = Null") : QStringLiteral(" = NULL"));
                } else {
                    lines << keys[k] + QStringLiteral(" = :") + name;
                    const TFieldType type = target.Types[k];
                    const QString field = keys[k];
                    binders.push_back(
                        [=](TParams &params) { SetKeyValue(params.ParamByName(name), type, field, value); });
                }
            }
            query.SetSQL(lines.join(QLatin1Char('\n')));
            for (const auto &bind : binders)
                bind(query.Params());
            // Only running the statement is handled per table; binding stands outside, so a
            // refused value ends the whole call. Without RaiseOnFailure a failed table is
            // reported, adds nothing to the total and the loop goes on.
            try {
                if (CountOnly) {
                    query.Open();
                    total += query.IsEmpty() ? 0 : query.Field(0)->AsInteger();
                    query.Close();
                } else {
                    query.ExecSQL();
                    total += std::max(0, query.RowsAffected());
                }
            } catch (const EDatabaseError &) {
                if (RaiseOnFailure)
                    throw;
                Errors::ShowErrorTrapDataSet(std::current_exception(), &query, Routine);
            }
            // A single match does not stop the work: tables with 1, 0 and 3 rows give 4 and end at
            // the third. The total then leaves out the tables not reached.
            if (StopWhenFound && total > 1)
                break;
        }
    });
    return total;
}

} // namespace

int DBDelAll(const QString &TableMask, const QString &KeyFields, const QString &KeyValues, bool CountOnly,
             bool UseInLists, bool StopWhenFound, bool RaiseOnFailure)
{
    return Run(TMode::Delete, QString(), TableMask, KeyFields, KeyValues, CountOnly, UseInLists, StopWhenFound,
               QStringLiteral("unDBDelete.DBDelAll.ExecuteDelete()"), RaiseOnFailure);
}

// MasterTable must be covered by TableMask, since just the tables the mask selects are touched;
// otherwise the others are detached and the master's rows stay. A failing table is reported and
// skipped.
int DBNullAll(const QString &MasterTable, const QString &TableMask, const QString &KeyFields, const QString &KeyValues,
              bool CountOnly)
{
    return Run(TMode::Null, MasterTable, TableMask, KeyFields, KeyValues, CountOnly, false, false,
               QStringLiteral("unDBDelete.DBNullAll.ExecuteDelete()"));
}

// Without CountOnly the rows are deleted before the second question, so the number shown is what
// the open transaction has removed, and a refusal has to undo it. Without Ask neither question
// appears.
bool DeleteRecordWithAssociatedData(TDataSet *DataSet, const QString &Caption, const QString &TypeName,
                                    const QString &Description, const QString &KeyField, const QString &KeyValue,
                                    bool CountOnly, bool Ask, const TAssociatedRowsDeletion &Associated)
{
    if (!CheckNotEditing(DataSet))
        return false;
    const QString title = QCoreApplication::applicationName();
    // The three placeholders are filled in one call, so a "%2" inside Description stays as it is.
    // A paddock North gives: Delete the paddock "North" and all its associated data?
    const QString question = QStringLiteral("Delete the %1 and all its associated data?\n\nThis will remove the %2 "
                                            "from all areas of %3")
                                 .arg(TypeName + QStringLiteral(" \"") + Description + QLatin1Char('"'), TypeName,
                                      QLatin1Char('\n') + title + QLatin1Char('.')) +
                             QStringLiteral("\n\nDo you wish to proceed?");
    if (Ask && VekMessage::AskYesNoCancel(Caption, QStringLiteral("Confirmation"), question, VekMessage::mkQuestion,
                                          VekMessage::taCenter) != VekMessage::mrYes)
        return false;

    Global::RefreshActiveForm(false);
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Only a transaction started here is committed or rolled back here; one that was already open
    // stays the caller's to finish.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        int rows = 0;
        {
            // The inner block ends the busy cursor before the count question is shown; the guard
            // does so on an exception too.
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
            // The records first, through their own engine, so that their child rows, shares and totals follow.
            if (Registry::Entry<TRecordsDeletion>() && !CountOnly)
                rows += Registry::Entry<TRecordsDeletion>()(KeyField, KeyValue);
            if (Associated && !CountOnly)
                rows += Associated();
            // Runs last: rows taken by the two steps above are gone and not counted twice, and
            // Associated can still find its rows through the ones deleted here.
            rows += DBDelAll(QStringLiteral("*"), KeyField, KeyValue, CountOnly, false, false);
        }
        if (rows > 0) {
            const QString count = QStringLiteral("The number of records that will be removed from %1 is %2")
                                      .arg(QLatin1Char('\n') + title, QStringLiteral("\n\n") + QString::number(rows));
            if (Ask && VekMessage::AskYesNoCancel(Caption, QStringLiteral("Confirmation"),
                                                  count + QStringLiteral("\n\nDo you wish to proceed?"),
                                                  VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
                // Inside a caller's transaction the deletions are still pending here, and the
                // False result leaves undoing them to the caller.
                if (own)
                    db->Rollback();
                return false;
            }
            Global::RefreshActiveForm(false);
            if (own)
                db->Commit();
        } else if (own) {
            // Nothing was removed, so this just closes the transaction; the count question is
            // skipped and the result is still True.
            db->Rollback();
        }
    } catch (const EAbort &) {
        // Already reported (or refused) by the part that failed: undo everything; inside a caller's transaction
        // the caller's rollback covers it.
        if (!own)
            throw;
        if (db->InTransaction())
            db->Rollback();
        return false;
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
    return true;
}

// A null dataset counts as not being edited, so callers without one pass.
bool CheckNotEditing(TDataSet *DataSet)
{
    if (DataSet && (DataSet->State() == dsEdit || DataSet->State() == dsInsert)) {
        VekMessage::ShowMessageBox(QStringLiteral(" "), QStringLiteral("Confirm"),
                                   QStringLiteral("The record you are about to remove is currently being edited.\n\n"
                                                  "Before attempting to remove this record please ensure you're not "
                                                  "editing or inserting data."),
                                   VekMessage::mkQuestion, VekMessage::taCenter);
        return false;
    }
    return true;
}



void CloseAllMapTables()
{
    if (!Registry::Entry<TMapTablesModule>())
        return;
    for (TDataSet *dataSet : Registry::Entry<TMapTablesModule>()())
        dbUtil::SafeCloseDataset(dataSet);
}

} // namespace unDBDelete
