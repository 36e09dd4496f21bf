/*
 * Loads the provider's dBase files into the chemical database in three passes, inside the
 * transaction that RunImport opens. The first pass reads each mapped file into its "Temp_" work
 * table, the second fills the chemical database tables through saved queries named after them, and
 * the third empties the work tables. Between the second and third come steps that need the filled
 * tables: the notes on missing constituents, the state, country and mode rows, and the merging of
 * duplicate brands. The passes share the unit list, the current step's name and the progress
 * counters as members of one run object. An exception in a pass ends the run with a message and a
 * false result, which makes the frame roll back. The notes and the trace are kept outside the run
 * and written to text files once the frame has returned.
 */
#include "lib/kestrabase/KestrabaseInfoPest.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseTextRules.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbf/DbfTable.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <optional>

using namespace KestrabaseGlobal;
using KestrabaseTextRules::TUnit;

namespace KestrabaseImport {

namespace {

// Serves both as the provider name for the import map and the text rules and as the CompanyCode of
// the rows written, so the deletes and the inserts must agree on it.
const QString kInfoPest = QStringLiteral("InfoPest");
// Written to ImportCode of the company row a merged brand keeps; the delete that follows spares
// the row by this mark.
const QString kMerge = QStringLiteral("KRN_Merge");

// Ignores letter case, unlike the choice of the fill routine in Run, which compares the query's
// name exactly.
bool SameName(const QString &A, const char *B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

// A null for an empty text, so that the inserted row holds what an empty field means.
void Bind(TParams &Params, const QString &Name, TFieldType Type, const QVariant &Value)
{
    // The parameter is created with its type first, so that a null still carries the column's
    // type.
    TParam &p = Params.CreateParam(Type, Name);
    if (!Value.isValid() || Value.isNull() || (Value.typeId() == QMetaType::QString && Value.toString().isEmpty()))
        p.Clear();
    else
        p.SetValue(Value);
}

QString Text(TDataSet &Q, const char *Field)
{
    return Q.FieldByName(QLatin1String(Field))->AsString();
}

// Whether a PROD_CODE value is above "0": a number above 0, a text (trimmed) ordered after "0".
bool AboveZero(const QVariant &Code)
{
    // A missing code counts as not above zero, so its row is left out by the load.
    if (!Code.isValid() || Code.isNull())
        return false;
    if (Code.typeId() != QMetaType::QString)
        return Code.toDouble() > 0;
    // Texts are compared character by character, not as numbers: "10" and "00" are ordered after
    // "0" and pass, while "0", an empty text and "-5" do not, "-" coming before the digits.
    return Code.toString().trimmed().compare(QLatin1String("0")) > 0;
}

// The thirteen company fields a brand's merged row takes the longest value of.
const char *const kMergedFields[] = {"COMP_NAME", "ADDRESS", "CITY",     "STATE",  "CODE",  "PHONE",  "Contact",
                                     "NOTES",     "FAX",     "FreeCall", "Mobile", "Email", "WebSite"};

// The abbreviations and names that must exist in the state table; a state already there keeps its
// row and its name.
const QList<QPair<QString, QString>> &States()
{
    static const QList<QPair<QString, QString>> states = {
        {QStringLiteral("WA"), QStringLiteral("Western Australia")},
        {QStringLiteral("NT"), QStringLiteral("Northern Territory")},
        {QStringLiteral("ACT"), QStringLiteral("Australian Capital Territory")},
        {QStringLiteral("NSW"), QStringLiteral("New South Wales")},
        {QStringLiteral("VIC"), QStringLiteral("Victoria")},
        {QStringLiteral("QLD"), QStringLiteral("Queensland")},
        {QStringLiteral("TAS"), QStringLiteral("Tasmania")},
        {QStringLiteral("SA"), QStringLiteral("South Australia")}};
    return states;
}

// One run of the import inside the frame's transaction: the passes, their routines and the trace.
class TInfoPestRun {
public:
    // Keeps references, not copies: the database, the settings, the feedback and both lists must
    // outlive the run, as they do for the temporary made in DoImportData_InfoPest.
    TInfoPestRun(TDatabase &Db, const TInfoPestImport &Import, const TImportFeedback &Feedback, QStringList &Trace,
                 QStringList &Notes)
        : FDb(Db), FImport(Import), FFeedback(Feedback), FTrace(Trace), FNotes(Notes)
    {
    }

    // Returns true after all three passes. A std::exception from a step is caught here, traced and
    // shown, and becomes false, so the frame learns of the failure by the result.
    bool Run()
    {
        // Declared outside the try so that the handler can still name the query and tables being
        // worked on.
        QString Q, T, W;
        try {
            // Read once for the whole run; UnitFor adds to this list, so later lookups see the new
            // units too.
            FUnits = KestrabaseTextRules::TActiveRules(FDb, kInfoPest).Units();
            const std::vector<TMapRow> map = ReadImportMap(FDb, kInfoPest);
            // One step for each enabled row in each of the three passes. The last pass also walks
            // the disabled rows, so the count can go past the total: 10 enabled and 2 disabled
            // rows make 32 steps against 30, which Step holds at 100 percent.
            FTotal = 3 * int(map.size());
            // Pass 1: every file into its work table.
            for (const TMapRow &m : map) {
                // The work table is named after the provider's file: "PRODUCT" goes to
                // "Temp_PRODUCT".
                W = QStringLiteral("Temp_") + m.CompanyTableName;
                TableLabel(m.CompanyTableName);
                FStep = QStringLiteral("InfoPest_LoadTempTable");
                // Each table's indexes go when the import comes to write it; the rest keep theirs.
                dbKestrabase::DropIndexes({W});
                InfoPest_LoadTempTable(m.CompanyTableName, W);
            }
            TableLabel(QStringLiteral("Record Progress :"));
            // Pass 2: every table from its saved query.
            for (const TMapRow &m : map) {
                T = m.KestrabaseTableName;
                // The saved query must bear the target table's name: "Kestrabase_CONSTIT" is
                // filled from "QryKestrabase_CONSTIT".
                Q = QStringLiteral("Qry") + T;
                W = QStringLiteral("Temp_") + m.CompanyTableName;
                TableLabel(T);
                if (BeforeTableHook())
                    BeforeTableHook()(T);
                // Set before each call, since the error box and the trace name the failing routine
                // from it.
                FStep = QStringLiteral("InfoPest_UpdateDateVersion");
                InfoPest_UpdateDateVersion(m.CompanyTableName);
                // The table's indexes go for the load (its work table's went in the first pass).
                dbKestrabase::DropIndexes({T});
                // The special routines by the query's exact name; another spelling takes the general one.
                if (Q == QLatin1String("QryKestrabase_CONSTIT")) {
                    FStep = QStringLiteral("FillConstitTable");
                    InfoPest_FillConstitTable(Q, T, W);
                } else if (Q == QLatin1String("QryKestrabase_REGISTRY")) {
                    FStep = QStringLiteral("FillRegistryTable");
                    InfoPest_FillRegistryTable(Q, T);
                } else if (Q == QLatin1String("QryKestrabase_RESLEVEL")) {
                    FStep = QStringLiteral("FillResLevelTable");
                    InfoPest_FillResLevelTable(Q, T, W);
                } else if (Q == QLatin1String("QryKestrabase_PRODUCT")) {
                    FStep = QStringLiteral("FillProductTable");
                    InfoPest_FillProductTable(Q, T);
                    // Set after the fill has returned; without a product row in the map the notes
                    // on products are skipped.
                    FProductsFilled = true;
                } else {
                    FStep = QStringLiteral("FillKestrabaseTables");
                    InfoPest_FillKestrabaseTables(Q, T);
                }
            }
            // Cleared so that an error in the steps below is not reported with the last table's
            // names.
            Q.clear();
            T.clear();
            W.clear();
            NoteProductsWithoutActives();
            TableLabel(QStringLiteral("Record Progress :"));
            FStep = QStringLiteral("InfoPest_UpdateStateAndCountryTableFields");
            dbKestrabase::DropIndexes({QStringLiteral("Kestrabase_STATE"), QStringLiteral("Kestrabase_Country")});
            InfoPest_UpdateStateAndCountryTableFields();
            FStep = QStringLiteral("InfoPest_UpdateModeDesc");
            dbKestrabase::DropIndexes({QStringLiteral("Kestrabase_MODEDESC")});
            InfoPest_UpdateModeDesc();
            FStep = QStringLiteral("InfoPest_RemoveDuplicateBrands");
            dbKestrabase::DropIndexes({QStringLiteral("Kestrabase_COMPANY")});
            // Must follow the second pass, as it works on the company rows filled there.
            InfoPest_RemoveDuplicateBrands();
            // Pass 3: every work table emptied, those of disabled rows too.
            for (const TMapRow &m : ReadImportMap(FDb, kInfoPest, false)) {
                W = QStringLiteral("Temp_") + m.CompanyTableName;
                TableLabel(W);
                FStep = QStringLiteral("InfoPest_ClearTempTable");
                InfoPest_ClearTempTable(W);
            }
            TableLabel(QStringLiteral("Record Progress :"));
            return true;
        } catch (const std::exception &) {
            ForceDefaultCursor();
            const QString message = AppHooks::ExceptionMessage(std::current_exception());
            // The trace list belongs to the caller, so this text outlives the rollback and reaches
            // the log file.
            Trace(message + QStringLiteral("\n\n") + FStep + QStringLiteral("\nQueryName = ") + Q +
                  QStringLiteral("\nKestrabaseTableName = ") + T + QStringLiteral("\nTempTableName = ") + W);
            ShowMessageRequest(QString(), QStringLiteral("Error"),
                               FImport.Title + QLatin1Char('\n') + FStep + QStringLiteral("\n\n") + message, pmError,
                               pmCenter);
            return false;
        }
    }

private:
    void Trace(const QString &Line)
    {
        // Without the trace setting nothing is collected, so callers need not test it.
        if (FImport.Trace)
            FTrace << Line;
    }
    void TableLabel(const QString &Item)
    {
        // An item gets a colon, "PRODUCT" showing as "PRODUCT :"; the general caption already ends
        // with one and goes through as it is.
        if (FFeedback.TableLabel)
            FFeedback.TableLabel(Item == QLatin1String("Record Progress :") ? Item : Item + QStringLiteral(" :"));
    }
    // The table bar, told only when its value changes.
    void TableBar(qint64 Done, qint64 Total)
    {
        // An empty table counts as complete. The division rounds down, so with 300 rows the first
        // two report 0 and the third 1, and the form hears of it twice rather than three times.
        const int percent = Total > 0 ? int(Done * 100 / Total) : 100;
        if (percent != FTablePercent && FFeedback.TableProgress)
            FFeedback.TableProgress(percent);
        FTablePercent = percent;
    }
    void Step()
    {
        // Called once at the end of each load, fill and clearing of a table; a routine that left
        // it out would keep the overall bar short of its end.
        ++FSteps;
        if (FFeedback.OverallProgress)
            FFeedback.OverallProgress(FTotal > 0 ? qMin(100, int(qint64(FSteps) * 100 / FTotal)) : 100);
    }
    // The provider's condition without a table prefix, as the trace shows it.
    static QString Condition() { return dbKestrabase::WhereCC(kInfoPest, QString()); }
    // Deletes the provider's rows of T, traced with Indent before "Clearing Table".
    void ClearProviderRows(const QString &T, const QString &Indent)
    {
        // The condition is appended straight after the table name here and in the delete, so its
        // text has to bring its own WHERE.
        Trace(Indent + QStringLiteral("Clearing Table : DELETE FROM ") + T + Condition());
        FDb.Execute(QStringLiteral("DELETE FROM ") + Bracketed(T) + Condition());
    }
    // Columns and Selected are paired by position, so both lists must have the same order and
    // length. Q is the saved query the rows come from.
    QString Insert(const QString &T, const QString &Columns, const QString &Selected, const QString &Q) const
    {
        return QStringLiteral("INSERT INTO ") + Bracketed(T) + QStringLiteral(" (") + Columns +
               QStringLiteral(") SELECT ") + Selected + QStringLiteral(" FROM ") + Bracketed(Q);
    }
    // Every column of Q, or the routine's error naming T.
    QString FieldList(const QString &Q, const QString &T, const char *Routine) const
    {
        // The saved query is asked for its columns as if it were a table. An empty list would make
        // an INSERT without columns, so it is turned into an error that names the routine and the
        // table.
        const QString fields = dbKestrabase::GetFieldListForTableAsCSV(Q);
        if (fields.isEmpty())
            throw Exception(QLatin1String(Routine) + QStringLiteral("() : Unable to retrieve Field List for Table \"") +
                            T + u'"');
        return fields;
    }
    // The provider file of C: "<folder>C.dbf", else the folder's file of that name in another letter case.
    QString SourceFile(const QString &C) const
    {
        // The name is appended directly, so SourceFolder must end with a path delimiter.
        const QString exact = FImport.SourceFolder + C + QStringLiteral(".dbf");
        if (QFileInfo(exact).isFile())
            return exact;
        // Name filters of QDir ignore letter case by default, so "product.DBF" is found for
        // "PRODUCT". With no match the exact name is returned, and the caller works with the name
        // that was expected.
        const QStringList found = QDir(FImport.SourceFolder).entryList({C + QStringLiteral(".dbf")}, QDir::Files);
        return found.isEmpty() ? exact : FImport.SourceFolder + found.constFirst();
    }
    void Open(TovQuery &Q, const QString &SQL, bool WithCode = false)
    {
        // Queries go through the database that holds the import's transaction, so that they read
        // the rows written by the steps before.
        Q.SetDatabaseName(FDb.DatabaseName());
        Q.SetSQL(SQL);
        // WithCode requires a ":cc" parameter in the SQL; it is bound to the provider's code
        // before opening.
        if (WithCode)
            Q.ParamByName(QStringLiteral("cc")).SetAsString(kInfoPest);
        Q.Open();
    }

    // Matches the work table's columns to the file's fields by name, inserts the rows that have a
    // product code and then, for the products, removes the groups that are not kept. What is left
    // out is remembered for the notes.
    void InfoPest_LoadTempTable(const QString &C, const QString &W)
    {
        TableBar(0, 1);
        // Emptied first, so that rows left from another run cannot mix with this file's.
        FDb.Execute(QStringLiteral("DELETE FROM ") + Bracketed(W));
        const DbfTable::TTable table = DbfTable::Read(SourceFile(C));
        struct TColumn {
            QString Name;
            TFieldType Type;
            int Size, Source;
        };
        std::vector<TColumn> columns;
        {
            TovQuery q;
            // Opened for its column names, types and sizes, not for data: the table was just
            // emptied, and the fields exist without a row. The block closes the query before the
            // inserts begin.
            Open(q, QStringLiteral("SELECT TOP 1 * FROM ") + Bracketed(W));
            for (int i = 0; i < q.FieldCount(); ++i) {
                TField *f = q.Field(i);
                const int source = table.FieldIndex(f->FieldName());
                // A column the file does not have is left out of the insert altogether; a file
                // field without a column is likewise passed over.
                if (source >= 0)
                    columns.push_back({f->FieldName(), f->DataType(), f->Size(), source});
            }
        }
        // Negative for a file without product codes, whose rows are then all loaded.
        const int code = table.FieldIndex(QStringLiteral("PROD_CODE"));
        // What a row left out for its code names: the product (and, in the constituents, the active).
        const bool products = SameName(W, "Temp_PRODUCT"), constituents = SameName(W, "Temp_CONSTIT");
        const int productName = table.FieldIndex(QStringLiteral("PRODUCT"));
        const int constituent = table.FieldIndex(QStringLiteral("CONSTITUEN"));
        // A field the file lacks gives an empty text, so a note is never built from a wrong
        // column.
        const auto fieldText = [](const QVariantList &Row, int Index) {
            return Index < 0 ? QString() : Row.value(Index).toString().trimmed();
        };
        if (!columns.empty()) {
            QStringList names;
            std::vector<TFieldType> types;
            for (const TColumn &c : columns) {
                names << c.Name;
                types.push_back(c.Type);
            }
            // The types are moved into the insert and are gone here afterwards; the loop below
            // reads them from columns instead.
            TTableInsert insert(FDb, W, names, std::move(types));
            // Sized once and reused: each row overwrites every entry, so no value carries over
            // from the row before.
            QVariantList values(qsizetype(columns.size()));
            const qint64 total = qint64(table.Rows.size());
            qint64 done = 0;
            for (const QVariantList &row : table.Rows) {
                ++done;
                // A row with code 0, a negative one or none is skipped: codes 0, 12 and null load
                // just the row with 12.
                if (code >= 0 && !AboveZero(row.value(code))) {
                    const QString name = fieldText(row, productName);
                    // A product without a code is noted at once. A constituent is set aside
                    // instead, because whether its product comes in is known only after the second
                    // pass.
                    if (products && !name.isEmpty())
                        FNotes << name + QStringLiteral(" : left out, the product file gives it no product code "
                                                         "(PROD_CODE above 0).");
                    else if (constituents && !name.isEmpty())
                        FDroppedConstituents.append({name, fieldText(row, constituent)});
                    // Skipped rows count towards the bar too, so that it reaches 100 at the file's
                    // end.
                    TableBar(done, total);
                    continue;
                }
                for (size_t i = 0; i < columns.size(); ++i) {
                    QVariant v = row.value(columns[i].Source);
                    if (v.typeId() == QMetaType::QString) {
                        // Trimmed before it is cut, so that leading blanks do not use up the
                        // column: with size 4, "  ABCDE" is stored as "ABCD".
                        QString text = v.toString().trimmed();
                        // The cut applies to text columns with a known size; a text meant for a
                        // column of another type goes on uncut.
                        if (columns[i].Type == ftString && columns[i].Size > 0)
                            text = SysUtils::LeftChars(text, columns[i].Size);
                        // An empty text is stored as null, as the bound parameters of the other statements do.
                        v = text.isEmpty() ? QVariant() : QVariant(text);
                    }
                    values[qsizetype(i)] = v;
                }
                insert.Insert(values);
                TableBar(done, total);
            }
        }
        if (W.compare(QLatin1String("Temp_Product"), Qt::CaseInsensitive) == 0) {
            QStringList kept;
            for (const QString &g : KeptProductGroups())
                kept << Quote(g);
            // In SQL a null is neither in nor outside a list, so a product without a group, stored
            // as null above, stays in the work table.
            const QString notKept = QStringLiteral(" WHERE PRODUCT_GR NOT IN (") + kept.join(QStringLiteral(", ")) + u')';
            try {
                TovQuery q;
                // The names are read before the delete, which uses the same condition, so the
                // notes list the rows it is about to remove.
                Open(q, QStringLiteral("SELECT PRODUCT, PRODUCT_GR FROM ") + Bracketed(W) + notKept +
                            QStringLiteral(" ORDER BY PRODUCT"));
                for (q.First(); !q.Eof(); q.Next())
                    FNotes << Text(q, "PRODUCT") + QStringLiteral(" : left out, its product group \"") +
                                  Text(q, "PRODUCT_GR") +
                                  QStringLiteral("\" is not one of the groups the chemical database keeps.");
                FDb.Execute(QStringLiteral("DELETE FROM ") + Bracketed(W) + notKept);
            } catch (const std::exception &) {
            }
        }
        Step();
        // Dealers and hosts without a name get a visible one here in the work table, before the
        // second pass reads it.
        if (SameName(W, "Temp_DEALER") || SameName(W, "Temp_HOST"))
            FDb.Execute(QStringLiteral("UPDATE ") + Bracketed(W) +
                        QStringLiteral(" SET NAME = 'Un-Specified' WHERE NAME IS NULL OR NAME = ''"));
    }

    // The oldest change time of the files seen so far becomes the provider's version date.
    void InfoPest_UpdateDateVersion(const QString &C)
    {
        Trace(QStringLiteral("InfoPest_UpdateDateVersion() ... begin"));
        // Taken anew at each call, so a file dated after the present moment is passed over.
        const TDateTime now = SysUtils::ProgramNow();
        // Starts at the present time on the first call of the run; from then on it can only move
        // back.
        if (!FOldest)
            FOldest = now;
        const TDateTime changed = SysUtils::FileDateTime(SourceFile(C));
        // The row is rewritten just when this file is older than those before: change times
        // 45010.6, 45002.3 and 45020.1 store day 45010, then 45002, and the third changes nothing.
        if (changed > 0 && changed < now && changed < *FOldest) {
            FOldest = changed;
            dbKestrabase::DropIndexes({QStringLiteral("VERSION")});
            // The time of day is dropped, the whole part of the value being the day.
            const double day = std::floor(double(changed));
            TParams params;
            params.CreateParam(ftDateTime, QStringLiteral("d")).SetAsDateTime(TDateTime(day));
            params.CreateParam(ftString, QStringLiteral("cc")).SetAsString(kInfoPest);
            // The number of rows changed decides: 0 means the provider has no version row yet, and
            // one is inserted. Both statements name the same two parameters, so one set serves
            // them.
            if (FDb.Execute(QStringLiteral("UPDATE VERSION SET VersionDate = :d WHERE CompanyCode = :cc"), &params) ==
                0)
                FDb.Execute(QStringLiteral("INSERT INTO VERSION (VersionDate, CompanyCode) VALUES (:d, :cc)"), &params);
        }
        Trace(QStringLiteral("InfoPest_UpdateDateVersion() ... end"));
    }

    // The unit a constituent's unit text names. A text the units do not hold yet is added as the file gives it, so
    // that the amount shows with its unit ("450 g/L"); a text with blanks at an end, or longer than the units' column,
    // names none.
    QVariant UnitFor(const QString &Text)
    {
        const QVariant id = KestrabaseTextRules::FindUnitID(FUnits, Text);
        // Returns the unit found, or null for a text that must not become a new unit. "g" can be
        // added; "g " with its blank and the six letters of "litres" cannot.
        if (!id.isNull() || Text.isEmpty() || Text != Text.trimmed() || Text.size() > 5)
            return id;
        // The new number must be free in both the list in memory and the table: with 12 as the
        // highest in the list and 15 in the table, it becomes 16.
        int next = 1;
        for (const KestrabaseTextRules::TUnit &u : FUnits)
            next = std::max(next, u.UnitID + 1);
        TovQuery q;
        Open(q, QStringLiteral("SELECT Max(UnitID) AS M FROM Kestrabase_Units"));
        // Max gives one row holding null when the table is empty; the number from the list then
        // stands.
        if (!q.Eof() && !q.Fields()[0]->IsNull())
            next = std::max(next, q.Fields()[0]->AsInteger() + 1);
        TParams params;
        params.CreateParam(ftInteger, QStringLiteral("i")).SetAsInteger(next);
        params.CreateParam(ftString, QStringLiteral("u")).SetAsString(Text);
        params.CreateParam(ftString, QStringLiteral("l")).SetAsString(Text);
        FDb.Execute(QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit, LongUnit) VALUES (:i, :u, :l)"),
                    &params);
        // Remembered at once, so that the next constituent with this text finds the unit instead
        // of adding a second row for it.
        FUnits.push_back({Text, next});
        return next;
    }

    // Works in two stages: the saved query fills the table without units, then each work row's
    // unit text, such as "g/L", is split and its unit numbers are written to the matching target
    // row.
    void InfoPest_FillConstitTable(const QString &Q, const QString &T, const QString &W)
    {
        Trace(QStringLiteral("InfoPest_FillConstitTable() ... begin"));
        ClearProviderRows(T, QStringLiteral("  "));
        const QString insert = Insert(T, QStringLiteral("PRODUCT, NRACODE, CONSTITUEN, SEQUENCE, AMOUNT, COMPANYCODE"),
                                      QStringLiteral("Product, NRACode, CONSTITUEN, SEQUENCE, AMOUNT, COMPANYCODE"), Q);
        Trace(QStringLiteral("qryTemp2.SQL.Text = ") + insert);
        try {
            FDb.Execute(insert);
        } catch (const std::exception &) {
            // Traced here, right after the statement it belongs to, and thrown on so that Run
            // still ends the import.
            Trace(AppHooks::ExceptionMessage(std::current_exception()));
            throw;
        }
        Trace(QStringLiteral("  Updating Units ..."));
        // The separator keeps the parts apart: without it "AB" with "C" and "A" with "BC" would
        // give the same key. Blanks at the ends and letter case do not count.
        const auto key = [](const QString &Product, const QString &Code, const QString &Constituent) {
            return QString(Product.trimmed() + u'\x1f' + Code.trimmed() + u'\x1f' + Constituent.trimmed())
                .toCaseFolded();
        };
        // The first target row of each product, registration number and constituent.
        QHash<QString, qint64> targets;
        {
            TovQuery q;
            Open(q,
                 QStringLiteral("SELECT _rowid_ AS RID, PRODUCT, NRACODE, CONSTITUEN FROM ") + Bracketed(T) +
                     QStringLiteral(" WHERE CompanyCode = :cc"),
                 true);
            for (q.First(); !q.Eof(); q.Next()) {
                const QString k = key(Text(q, "PRODUCT"), Text(q, "NRACODE"), Text(q, "CONSTITUEN"));
                // The first of several equal keys is kept, as the lookup can lead to one row.
                // Several work rows with the same key then update that same row, a later one
                // overwriting the units it names.
                if (!targets.contains(k))
                    targets.insert(k, q.FieldByName(QStringLiteral("RID"))->AsLargeInt());
            }
        }
        TovQuery work;
        Open(work, QStringLiteral("SELECT PRODUCT, NRACODE, CONSTITUEN, ACTIVE_UNI FROM ") + Bracketed(W));
        const qint64 total = work.RecordCount();
        qint64 done = 0;
        for (work.First(); !work.Eof(); work.Next()) {
            const QString unit = Text(work, "ACTIVE_UNI").trimmed();
            const QString product = Text(work, "PRODUCT").trimmed(), constituent = Text(work, "CONSTITUEN").trimmed();
            // Blanks before the slash stay in the numerator, which then names no unit.
            const qsizetype slash = unit.indexOf(u'/');
            // Split at the first slash: "g/kg/d" gives "g" and "kg/d". A text without a slash
            // gives two empty parts and thus no unit.
            const QString numerator = slash < 0 ? QString() : unit.left(slash);
            const QString denominator = slash < 0 ? QString() : unit.mid(slash + 1).trimmed();
            const auto found = targets.constFind(key(product, Text(work, "NRACODE"), constituent));
            if (found != targets.constEnd()) {
                Trace(QStringLiteral("   Editing a Product;Constituen"));
                Trace(QStringLiteral("   Attempting Post to edit - ") + product + u':' + constituent);
                // Looked up inside the match on purpose: the call may add a unit, and a work row
                // without a target should not bring one in.
                const QVariant n = UnitFor(numerator);
                const QVariant d = UnitFor(denominator);
                QStringList sets;
                TParams params;
                // A side that names no unit is left out of the statement, so the target's column
                // keeps its value.
                if (!n.isNull()) {
                    sets << QStringLiteral("NumeratorUnitID = :n");
                    params.CreateParam(ftInteger, QStringLiteral("n")).SetAsInteger(n.toInt());
                }
                if (!d.isNull()) {
                    sets << QStringLiteral("DenominatorUnitID = :d");
                    params.CreateParam(ftInteger, QStringLiteral("d")).SetAsInteger(d.toInt());
                }
                // With neither side known there would be nothing after SET, and the statement
                // could not run.
                if (!sets.isEmpty()) {
                    params.CreateParam(ftLargeint, QStringLiteral("r")).SetValue(*found);
                    FDb.Execute(QStringLiteral("UPDATE ") + Bracketed(T) + QStringLiteral(" SET ") +
                                    sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE _rowid_ = :r"),
                                &params);
                }
            }
            TableBar(++done, total);
        }
        Step();
        Trace(QStringLiteral("InfoPest_FillConstitTable() ... end"));
    }

    // One statement moves all the provider's rows, so the bar jumps to its end; the failing SQL is
    // traced before the exception goes on to Run.
    void InfoPest_FillRegistryTable(const QString &Q, const QString &T)
    {
        Trace(QStringLiteral("InfoPest_FillRegistryTable() ... begin"));
        ClearProviderRows(T, QStringLiteral("  "));
        const QString columns = QStringLiteral("NRACODE, PRODUCT, PESTNAME, STATE, APP_NOTE, COMPANYCODE");
        const QString insert = Insert(T, columns, columns, Q);
        try {
            FDb.Execute(insert);
        } catch (const std::exception &) {
            Trace(QStringLiteral("*ERROR* FillRegistryTable() : SQL = ") + insert);
            throw;
        }
        TableBar(1, 1);
        Step();
        Trace(QStringLiteral("InfoPest_FillRegistryTable() ... end"));
    }

    // Cleans the three limits in the work table first and runs the saved query afterwards; the
    // insert must stay behind the loop to come after the cleaned values are stored.
    void InfoPest_FillResLevelTable(const QString &Q, const QString &T, const QString &W)
    {
        Trace(QStringLiteral("InfoPest_FillResLevelTable() ... begin"));
        ClearProviderRows(T, QStringLiteral(" "));
        // The limits cleaned of the provider's marks: "*0.05", "T0.1", "2E" are stored as the bare number.
        const char *const limits[] = {"NRA_MRL", "ANZFA_MRL", "CODEX_MRL"};
        TovQuery work;
        Open(work, QStringLiteral("SELECT _rowid_ AS RID, NRA_MRL, ANZFA_MRL, CODEX_MRL FROM ") + Bracketed(W));
        const QString update =
            QStringLiteral("UPDATE ") + Bracketed(W) +
            QStringLiteral(" SET NRA_MRL = :p0, ANZFA_MRL = :p1, CODEX_MRL = :p2 WHERE _rowid_ = :r");
        const qint64 total = work.RecordCount();
        qint64 done = 0;
        for (work.First(); !work.Eof(); work.Next()) {
            // Holds one entry for each limit in the order of the names above, which is also that
            // of p0 to p2.
            QVariantList values;
            bool changed = false;
            for (const char *f : limits) {
                TField *field = work.FieldByName(QLatin1String(f));
                // A null stays null and does not count as a change.
                if (field->IsNull()) {
                    values << QVariant();
                    continue;
                }
                QString v = field->AsString().trimmed();
                // Removes the marks wherever they stand, capitals only: "T*0.05" becomes "0.05",
                // while a small "t" stays.
                v.remove(u'*').remove(u'T').remove(u'E');
                v = v.trimmed();
                // Compared with the untrimmed field, so that blanks alone also cause a rewrite.
                // Once set, it holds for the whole row.
                changed = changed || v != field->AsString();
                values << v;
            }
            if (changed) {
                // The statement sets all three columns, so the unchanged limits and the nulls have
                // to be bound along with the changed one.
                TParams params;
                for (int i = 0; i < 3; ++i) {
                    TParam &p = params.CreateParam(ftString, QStringLiteral("p%1").arg(i));
                    if (values[i].isValid())
                        p.SetAsString(values[i].toString());
                    else
                        p.Clear();
                }
                params.CreateParam(ftLargeint, QStringLiteral("r"))
                    .SetValue(work.FieldByName(QStringLiteral("RID"))->AsLargeInt());
                FDb.Execute(update, &params);
            }
            TableBar(++done, total);
        }
        const QString columns =
            QStringLiteral("CONSTITUEN, COUNTRY, VERINFO, MRLFOID, MRL, RESIDUE, COMMODITY, COMPANYCODE");
        FDb.Execute(Insert(T, columns, columns, Q));
        Step();
        Trace(QStringLiteral("InfoPest_FillResLevelTable() ... end"));
    }

    void InfoPest_FillProductTable(const QString &Q, const QString &T)
    {
        Trace(QStringLiteral("InfoPest_FillProductTable() ... begin"));
        ClearProviderRows(T, QStringLiteral("  "));
        // The query's own column names are used on both sides of the insert, so each must exist
        // under the same name in the target table.
        const QString fields = FieldList(Q, T, "InfoPest_FillProductTable");
        FDb.Execute(Insert(T, fields, fields, Q));
        // The chemical groups: the group the text names, else the text itself; two groups split at the comma.
        TovQuery q;
        Open(q,
             QStringLiteral("SELECT _rowid_ AS RID, CHEMGROUP1, CHEMGROUP2 FROM ") + Bracketed(T) +
                 QStringLiteral(" WHERE CompanyCode = :cc"),
             true);
        // Fetched once before the loop; the fields show the values of the row the query stands on.
        TField *first = q.FieldByName(QStringLiteral("CHEMGROUP1")),
               *second = q.FieldByName(QStringLiteral("CHEMGROUP2"));
        // Cuts to the column's size; a size of 0 means no limit is known, and the text stays
        // whole.
        const auto cut = [](const QString &V, TField *F) {
            return F->Size() > 0 ? SysUtils::LeftChars(V, F->Size()) : V;
        };
        const QString update = QStringLiteral("UPDATE ") + Bracketed(T) +
                               QStringLiteral(" SET CHEMGROUP1 = :g1, CHEMGROUP2 = :g2 WHERE _rowid_ = :r");
        const qint64 total = q.RecordCount();
        qint64 done = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            // When the rules find no group in the text, the text itself is used, put into proper
            // case with the known words respected.
            const QVariant derived = KestrabaseTextRules::ExtractInfoFromField(
                KestrabaseTextRules::eitChemGroup1, first->IsNull() ? QVariant() : first->Value(), FUnits);
            const QString g =
                (derived.isNull() ? StrProperTextWithKnownWords(first->AsString().trimmed()) : derived.toString())
                    .trimmed();
            // Just the first comma splits: "Triazine, Urea, Other" gives "Triazine" and "Urea,
            // Other". Without a comma the second group becomes empty, which replaces whatever the
            // column held.
            const qsizetype comma = g.indexOf(u',');
            const QString g1 = cut(comma < 0 ? g : g.left(comma).trimmed(), first);
            const QString g2 = cut(comma < 0 ? QString() : g.mid(comma + 1).trimmed(), second);
            // The last two tests find a stored empty text that should be null: as texts the two
            // look equal, so the first comparisons alone would pass over it.
            if (g1 != first->AsString() || g2 != second->AsString() || (g1.isEmpty() && !first->IsNull()) ||
                (g2.isEmpty() && !second->IsNull())) {
                TParams params;
                Bind(params, QStringLiteral("g1"), ftString, g1);
                Bind(params, QStringLiteral("g2"), ftString, g2);
                params.CreateParam(ftLargeint, QStringLiteral("r"))
                    .SetValue(q.FieldByName(QStringLiteral("RID"))->AsLargeInt());
                FDb.Execute(update, &params);
            }
            TableBar(++done, total);
        }
        Step();
        Trace(QStringLiteral("InfoPest_FillProductTable() ... end"));
    }

    void InfoPest_FillKestrabaseTables(const QString &Q, const QString &T)
    {
        FDb.Execute(QStringLiteral("DELETE FROM ") + Bracketed(T) + Condition());
        // Company rows that carry the provider's name as their web site go as well, whatever their
        // company code, before the new rows come in.
        if (SameName(T, "Kestrabase_Company"))
            FDb.Execute(QStringLiteral("DELETE FROM ") + Bracketed(T) + QStringLiteral(" WHERE WebSite = ") +
                        Quote(kInfoPest));
        const QString fields = FieldList(Q, T, "InfoPest_FillKestrabaseTables");
        FDb.Execute(Insert(T, fields, fields, Q));
        TableBar(1, 1);
        Step();
    }

    // The two tables are treated differently: the states belong to no provider, so missing ones
    // are added and none removed, while the provider's country rows are deleted and written anew.
    void InfoPest_UpdateStateAndCountryTableFields()
    {
        Trace(QStringLiteral("InfoPest_UpdateStateAndCountryTableFields() ... begin"));
        // Gives the first column's values with letter case folded; the provider's code is bound
        // when the SQL asks for it.
        const auto present = [this](const QString &SQL) {
            QSet<QString> names;
            TovQuery q;
            Open(q, SQL, SQL.contains(QLatin1String(":cc")));
            for (q.First(); !q.Eof(); q.Next())
                names.insert(q.Field(0)->AsString().toCaseFolded());
            return names;
        };
        const QSet<QString> states = present(QStringLiteral("SELECT STATE FROM Kestrabase_STATE"));
        for (const auto &[state, name] : States()) {
            // Compared without regard to case, so a stored "wa" keeps "WA" from being added a
            // second time.
            if (states.contains(state.toCaseFolded()))
                continue;
            TParams params;
            params.CreateParam(ftString, QStringLiteral("s")).SetAsString(state);
            params.CreateParam(ftString, QStringLiteral("n")).SetAsString(name);
            FDb.Execute(QStringLiteral("INSERT INTO Kestrabase_STATE (STATE, STATE_NAME) VALUES (:s, :n)"), &params);
        }
        FDb.Execute(QStringLiteral("DELETE FROM Kestrabase_Country") + Condition());
        const QSet<QString> countries =
            present(QStringLiteral("SELECT Name FROM Kestrabase_Country WHERE CompanyCode = :cc"));
        // The same three names as those that head the limit columns cleaned in the residue levels'
        // work table.
        for (const char *country : {"NRA", "ANZFA", "Codex"}) {
            if (countries.contains(QString::fromLatin1(country).toCaseFolded()))
                continue;
            TParams params;
            params.CreateParam(ftString, QStringLiteral("n")).SetAsString(QLatin1String(country));
            params.CreateParam(ftString, QStringLiteral("cc")).SetAsString(kInfoPest);
            FDb.Execute(QStringLiteral("INSERT INTO Kestrabase_Country (Name, CompanyCode) VALUES (:n, :cc)"), &params);
        }
        Trace(QStringLiteral("InfoPest_UpdateStateAndCountryTableFields() ... end"));
    }

    void InfoPest_UpdateModeDesc()
    {
        Trace(QStringLiteral("InfoPest_UpdateModeDesc() ... begin"));
        // The provider's rows are removed first, so that repeated imports leave it with the single
        // mode 'A'.
        ClearProviderRows(QStringLiteral("Kestrabase_MODEDESC"), QStringLiteral("  "));
        FDb.Execute(QStringLiteral("INSERT INTO Kestrabase_MODEDESC (MODE, CompanyCode) VALUES ('A', ") +
                    Quote(kInfoPest) + u')');
        Trace(QStringLiteral("InfoPest_UpdateModeDesc() ... end"));
    }

    // A brand listed by several company rows keeps one, marked "KRN_Merge", holding the longest value of each field.
    void InfoPest_RemoveDuplicateBrands()
    {
        Trace(QStringLiteral("InfoPest_RemoveDuplicateBrands() ... begin"));
        // The brands are collected and the query closed before the loop starts to change and
        // delete the rows it read.
        QStringList brands;
        {
            TovQuery q;
            Open(q,
                 QStringLiteral("SELECT BRAND FROM Kestrabase_COMPANY WHERE CompanyCode = :cc GROUP BY BRAND HAVING "
                                "COUNT(*) > 1 ORDER BY BRAND"),
                 true);
            for (q.First(); !q.Eof(); q.Next())
                brands << q.Field(0)->AsString();
        }
        QStringList fields, sets;
        for (const char *f : kMergedFields) {
            fields << QLatin1String(f);
            // Each parameter is named after its field, as in "CITY = :CITY", which lets the values
            // be bound by the same list of names below.
            sets << QLatin1String(f) + QStringLiteral(" = :") + QLatin1String(f);
        }
        const QString update = QStringLiteral("UPDATE Kestrabase_COMPANY SET ") + sets.join(QStringLiteral(", ")) +
                               QStringLiteral(", ImportCode = :m WHERE _rowid_ = :r");
        for (const QString &brand : brands) {
            TovQuery q;
            q.SetDatabaseName(FDb.DatabaseName());
            q.SetSQL(
                QStringLiteral("SELECT _rowid_ AS RID, ") + fields.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Kestrabase_COMPANY WHERE CompanyCode = :cc AND BRAND = :b ORDER BY _rowid_"));
            q.ParamByName(QStringLiteral("cc")).SetAsString(kInfoPest);
            q.ParamByName(QStringLiteral("b")).SetAsString(brand);
            q.Open();
            // Brands that are null form a group too and arrive here as an empty text. Equality
            // does not match a null, so no row is found and those companies stay as they are.
            if (q.IsEmpty())
                continue;
            q.First();
            // The rows come in ascending row number, so the brand's first row is the one that
            // survives and gives the starting values.
            const qint64 kept = q.FieldByName(QStringLiteral("RID"))->AsLargeInt();
            std::vector<TField *> columns;
            QStringList values;
            for (const char *f : kMergedFields) {
                columns.push_back(q.FieldByName(QLatin1String(f)));
                values << columns.back()->AsString();
            }
            // Each field is decided on its own, so the kept row may combine several rows. Of
            // "Perth", "East Perth" and "West Perth" it takes "East Perth": longer than the first,
            // and not replaced by one of equal length.
            for (q.Next(); !q.Eof(); q.Next())
                for (size_t i = 0; i < columns.size(); ++i) {
                    const QString v = columns[i]->AsString();
                    // Lengths are counted in whole characters, so one stored as a pair of UTF-16
                    // units does not count twice.
                    if (!v.isEmpty() && v.toUcs4().size() > values[qsizetype(i)].toUcs4().size())
                        values[qsizetype(i)] = v;
                }
            TParams params;
            for (size_t i = 0; i < columns.size(); ++i)
                Bind(params, QLatin1String(kMergedFields[i]), columns[i]->DataType(), values[qsizetype(i)]);
            params.CreateParam(ftString, QStringLiteral("m")).SetAsString(kMerge);
            params.CreateParam(ftLargeint, QStringLiteral("r")).SetValue(kept);
            // Has to run before the delete: it sets the mark by which the delete recognises the
            // row to spare.
            FDb.Execute(update, &params);
            TParams others;
            others.CreateParam(ftString, QStringLiteral("cc")).SetAsString(kInfoPest);
            others.CreateParam(ftString, QStringLiteral("b")).SetAsString(brand);
            others.CreateParam(ftString, QStringLiteral("m")).SetAsString(kMerge);
            // The null test is needed because a comparison with null is never true in SQL; rows
            // without an import code would otherwise stay behind as duplicates.
            FDb.Execute(QStringLiteral("DELETE FROM Kestrabase_COMPANY WHERE CompanyCode = :cc AND BRAND = :b AND "
                                       "(ImportCode IS NULL OR ImportCode <> :m)"),
                        &others);
        }
        Trace(QStringLiteral("InfoPest_RemoveDuplicateBrands() ... end"));
    }

    // A product the files give no constituent for comes in as it is, and is named; so is a constituent of a product
    // that came in, left out for its code.
    void NoteProductsWithoutActives()
    {
        // Only the products this import wrote.
        if (!FProductsFilled)
            return;
        // Lower case on both sides, so that the constituents file may spell a product differently
        // from the products file.
        QSet<QString> imported;
        {
            TovQuery q;
            Open(q, QStringLiteral("SELECT PRODUCT FROM Kestrabase_PRODUCT WHERE CompanyCode = :cc"), true);
            for (q.First(); !q.Eof(); q.Next())
                imported.insert(Text(q, "PRODUCT").toLower());
        }
        // A constituent whose product did not come in gets no note of its own here.
        for (const auto &[product, constituent] : FDroppedConstituents)
            if (imported.contains(product.toLower()))
                FNotes << product + QStringLiteral(" : its active constituent \"") + constituent +
                              QStringLiteral("\" left out, the constituents file gives it no product code "
                                             "(PROD_CODE above 0).");
        TovQuery q;
        // The left join gives a product without constituents a null on the right side, which the
        // condition picks out; grouping names it once. Joining on the company code as well keeps
        // another provider's constituents from counting.
        Open(q,
             QStringLiteral("SELECT p.PRODUCT FROM Kestrabase_PRODUCT AS p LEFT JOIN Kestrabase_CONSTIT AS c ON "
                            "(c.CompanyCode = p.CompanyCode) AND (c.PRODUCT = p.PRODUCT) WHERE (p.CompanyCode = :cc) "
                            "AND (c.PRODUCT IS NULL) GROUP BY p.PRODUCT ORDER BY p.PRODUCT"),
             true);
        for (q.First(); !q.Eof(); q.Next())
            FNotes << Text(q, "PRODUCT") + QStringLiteral(" : imported without an active constituent, the "
                                                          "constituents file gives none for it.");
    }

    // Leaves the work table in place and removes its rows, counting one step for each, including
    // those of disabled map rows.
    void InfoPest_ClearTempTable(const QString &W)
    {
        FDb.Execute(QStringLiteral("DELETE FROM ") + Bracketed(W));
        TableBar(1, 1);
        Step();
    }

    TDatabase &FDb;
    const TInfoPestImport &FImport;
    const TImportFeedback &FFeedback;
    QStringList &FTrace;
    QStringList &FNotes;
    // Product and constituent of the rows left out in the first pass, kept until the filled
    // product table shows which of them to note.
    QList<QPair<QString, QString>> FDroppedConstituents;
    bool FProductsFilled = false;
    // Name of the step in progress, for the error box and the trace.
    QString FStep;
    std::vector<TUnit> FUnits;
    // Oldest change time so far; empty until the first version update of the run.
    std::optional<TDateTime> FOldest;
    // The table bar starts at -1, a value no percentage takes, so that the first report of 0 is
    // sent.
    int FSteps = 0, FTotal = 0, FTablePercent = -1;
};

} // namespace

QString ImportLogFileName()
{
    return DataFolder() + QStringLiteral("Kestrabase_ImportLog.txt");
}

QString NotesFileName()
{
    return DataFolder() + QStringLiteral("InfoPest Chemical Database Import Notes.txt");
}

// Product groups that stay in the chemical database; the load quotes them into its SQL condition,
// and a product of another group is noted and removed.
const QStringList &KeptProductGroups()
{
    static const QStringList groups = {QStringLiteral("I"),  QStringLiteral("IK"), QStringLiteral("K"),
                                       QStringLiteral("IS"), QStringLiteral("F"),  QStringLiteral("S"),
                                       QStringLiteral("SG"), QStringLiteral("V"),  QStringLiteral("VI"),
                                       QStringLiteral("G"),  QStringLiteral("D"),  QStringLiteral("H")};
    return groups;
}

bool DoImportData_InfoPest(const TInfoPestImport &Import, const TImportFeedback &Feedback)
{
    // Both lists live outside the import function, so they are still there after the frame has
    // committed or rolled back.
    QStringList trace, notes;
    // No Prepare step is given, as the dBase files are read directly and nothing has to be
    // attached. The drop mode leaves it to the run to drop the indexes of the tables it writes.
    const bool ok = RunImport(
        {},
        [&](TDatabase &Db) {
            // Emptied at the start of the run, so that the notes describe this run and no other.
            notes.clear();
            return TInfoPestRun(Db, Import, Feedback, trace, notes).Run();
        },
        Feedback, idAsWritten);
    if (ok) {
        // What was left out, or came in without an active, is told before the completion message.
        const QString file = NotesFileName();
        QDir().mkpath(QFileInfo(file).path());
        // The text goes to a temporary file that replaces the old one at the commit. It is written
        // without notes too, so that an earlier import's notes do not remain.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            for (const QString &line : notes)
                out.write(line.toUtf8() + '\n');
            out.commit();
        }
        // Opened just when there is something to tell; the zeros leave the viewer's own size.
        if (!notes.isEmpty())
            ShowImportLogDlg(file, QCoreApplication::applicationName(), 0, 0, false);
    }
    // Runs after a failed import as well, which is when the trace with the error text is needed.
    if (Import.Trace) {
        // In the user's own folder: a fixed name in the shared temporary folder could be another user's link.
        const QString file = ImportLogFileName();
        QDir().mkpath(QFileInfo(file).path());
        if (QFileInfo::exists(file)) {
            // The owner's write permission is added first, since a read-only file cannot be
            // deleted on every platform.
            QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
            QFile::remove(file);
        }
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            for (const QString &line : trace)
                out.write(line.toUtf8() + '\n');
            out.commit();
        }
        ShowImportLogDlg(file, QCoreApplication::applicationName(), 0, 0, false);
    }
    // The import's own result: a notes or log file that could not be written does not change it.
    return ok;
}

} // namespace KestrabaseImport
