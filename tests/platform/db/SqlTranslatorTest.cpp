// The dialect translator: desktop-engine SQL in, SQLite text out. Texts are compared in an essential form
// (case, brackets and spacing ignored); where meaning matters more than form, the result is run on a small
// in-memory fixture with the engine's functions registered.
#include "platform/db/SqlTranslator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <QVariant>

#include "platform/db/JetFunctions.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Turns the type word of a fixture column into the catalogue's class, in any letter case. A word
// that is not in the table gives Unknown and no error, so a typing slip in a column list shows up
// later, as a column the translator treats differently.
TColumnClass ClassOf(const QString &word)
{
    static const QHash<QString, TColumnClass> classes = {
        {"TEXT", TColumnClass::Text},      {"LONGTEXT", TColumnClass::Memo},     {"LONG", TColumnClass::Integer},
        {"SHORT", TColumnClass::SmallInt}, {"COUNTER", TColumnClass::Counter},   {"YESNO", TColumnClass::Boolean},
        {"DOUBLE", TColumnClass::Float},   {"CURRENCY", TColumnClass::Currency}, {"DATETIME", TColumnClass::DateTime},
    };
    return classes.value(word.toUpper(), TColumnClass::Unknown);
}

// A catalog over an in-memory connection with the schemas vek (the main alias), work and queries attached.
class TFakeCatalog : public ICatalogInfo {
public:
    // The connection is borrowed: whoever made it must close it, and after this object is gone.
    // The catalogue answers from its own lists, which AddTable, MarkRowKey and AddIndex change. A
    // table made through Exec or by running a translated CREATE TABLE exists in SQLite but stays
    // unknown to SchemaOfTable and Column.
    explicit TFakeCatalog(sqlite3 *db) : FDb(db) {}

    // The schema that SchemaOfTable tries first. Tests set it to "work" to translate as if that
    // file were the main one.
    QString Default = QStringLiteral("vek");
    QStringList AttachedFiles;

    // Columns as "Name WORD" or "Name TEXT(n)".
    void AddTable(const QString &schema, const QString &table, const QStringList &columns)
    {
        // The catalogue entry and the CREATE TABLE text are built from the same parse, so what the
        // translator is told about a table and what SQLite holds agree.
        std::vector<TColumnInfo> cols;
        QStringList defs;
        // Takes a name without blanks, a type word and an optional size: "Farm TEXT(50)" gives
        // Farm, TEXT and 50, while "JobNo LONG" leaves the third capture empty.
        static const QRegularExpression re(QStringLiteral("^(\\S+) (\\w+)(?:\\((\\d+)\\))?$"));
        for (const QString &c : columns) {
            const auto m = re.match(c);
            TColumnInfo info;
            info.Schema = schema;
            info.Table = table;
            info.Name = m.captured(1);
            info.Class = ClassOf(m.captured(2));
            // An empty capture converts to 0, which stands for a column without a size.
            info.Size = m.captured(3).toInt();
            // The type text comes from the translator's own function, so a fixture column is
            // declared as the translator declares that word and size, and comparisons behave alike
            // on both.
            info.DeclaredType = SqlTranslator::DeclaredType(m.captured(2), info.Size);
            cols.push_back(info);
            defs << SqlTranslator::QuoteName(info.Name) + u' ' + info.DeclaredType;
        }
        // Stored under the folded key; adding the same table again would replace the entry here,
        // but the CREATE TABLE below would then throw.
        FTables[Key(schema, table)] = cols;
        Exec(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, SqlTranslator::QuoteName(table), defs.join(u',')));
    }

    // Runs the text on SQLite as it stands, without the translator. sqlite3_exec takes several
    // statements divided by semicolons, which is why tests pass whole batches of inserts in one
    // call. When one fails, those before it have already taken effect.
    void Exec(const QString &sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied first, because sqlite3_free releases the buffer it lives in.
            const QString msg = QString::fromUtf8(err);
            sqlite3_free(err);
            throw EDatabaseError(msg + QStringLiteral(" in ") + sql);
        }
    }

    // Makes a column the table's integer row key, as a COUNTER key column is in the engine's catalogue.
    void MarkRowKey(const QString &schema, const QString &table, const QString &column)
    {
        // The loop needs references into the stored list, or the marks would be lost with a copy.
        // This changes the catalogue's picture and not the SQLite table. A table name that was not
        // added before would get an empty entry.
        for (TColumnInfo &c : FTables[Key(schema, table)])
            if (c.Name.compare(column, Qt::CaseInsensitive) == 0) {
                c.PrimaryKey = true;
                // In SQLite a single-column primary key is the row key itself when its declared
                // type is exactly INTEGER, so both marks are set together.
                c.DeclaredType = QStringLiteral("INTEGER");
            }
    }

    // Enters the index in the catalogue and creates nothing in SQLite. A translation that drops it
    // can therefore be compared as text but would fail if it were run.
    void AddIndex(const QString &schema, const QString &table, const QString &name)
    {
        TIndexInfo i;
        i.Schema = schema;
        i.Table = table;
        i.Name = name;
        // SQLite's index names are shared by a whole schema while the engine's belong to one
        // table, so the stored name carries both, as in PerennialCrops$CPCVID.
        i.PhysicalName = CatalogNames::PhysicalIndexName(table, name);
        FIndexes << i;
    }

    // Filled directly by the tests that need saved queries, and empty otherwise.
    QList<TSavedQuery> Queries;

    QString DefaultSchema() override { return Default; }
    // The default schema wins when several hold the name; then vek, work and queries are tried in
    // that order. ext1 is not among them, so its table Config is reached through an IN clause that
    // names a file.
    std::optional<QString> SchemaOfTable(const QString &table) override
    {
        if (FTables.contains(Key(Default, table)))
            return Default;
        for (const QString &s : {QStringLiteral("vek"), QStringLiteral("work"), QStringLiteral("queries")})
            if (FTables.contains(Key(s, table)))
                return s;
        return std::nullopt;
    }
    // Table and column are matched in any letter case, and the answer is a copy that stays good
    // when the lists change. An unknown table looks the same as an unknown column: no value.
    std::optional<TColumnInfo> Column(const QString &schema, const QString &table, const QString &column) override
    {
        for (const TColumnInfo &c : FTables.value(Key(schema, table)))
            if (c.Name.compare(column, Qt::CaseInsensitive) == 0)
                return c;
        return std::nullopt;
    }
    // An unknown table gives an empty list, not an error.
    std::vector<TColumnInfo> Columns(const QString &schema, const QString &table) override
    {
        return FTables.value(Key(schema, table));
    }
    // The table belongs to the match, since two tables may have indexes of the same name.
    std::optional<TIndexInfo> Index(const QString &schema, const QString &table, const QString &index) override
    {
        for (const TIndexInfo &i : FIndexes)
            if (Key(i.Schema, i.Table) == Key(schema, table) && i.Name.compare(index, Qt::CaseInsensitive) == 0)
                return i;
        return std::nullopt;
    }
    // The name is compared in any letter case, but the schema must be spelled exactly as it was
    // entered.
    std::optional<TSavedQuery> SavedQuery(const QString &schema, const QString &name) override
    {
        for (const TSavedQuery &q : Queries)
            if (q.Schema == schema && q.Name.compare(name, Qt::CaseInsensitive) == 0)
                return q;
        return std::nullopt;
    }
    // Opens no file. The two known paths lead to schemas the fixture already has; another path is
    // noted and answered with ext1, whichever file it names, so two such files in one test would
    // share a schema.
    QString AttachFile(const QString &path) override
    {
        const QString p = path.toLower();
        if (p == u"c:\\data\\vek.mdb")
            return QStringLiteral("vek");
        if (p == u"c:\\w\\work.mdb")
            return QStringLiteral("work");
        AttachedFiles << path;
        return QStringLiteral("ext1");
    }

private:
    // The form in which tables are stored and looked up: "vek" and "Farms" become "vek.farms". A
    // look-up that skipped this would miss names written in other letters.
    static QString Key(const QString &schema, const QString &table)
    {
        return schema.toLower() + u'.' + table.toLower();
    }
    sqlite3 *FDb;
    QHash<QString, std::vector<TColumnInfo>> FTables;
    QList<TIndexInfo> FIndexes;
};

// Case, brackets and spacing do not matter to the essential form.
std::string Essential(const QString &sql)
{
    // Lower-casing reaches the text inside quotes too: 'ZZZZZZ' compares as 'zzzzzz', so a form
    // case cannot show whether a literal kept its letters.
    QString s = sql.toLower();
    s.remove(u'[').remove(u']');
    // Runs of blanks, tabs and line ends shrink to one blank first, because the next pattern takes
    // away a single blank on either side of a bracket or comma.
    s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    // With this "IN (SELECT a , b)" becomes "in(select a,b)". Expected fragments go through the
    // same function, so they may be written with or without those blanks.
    s.replace(QRegularExpression(QStringLiteral(" ?([(),]) ?")), QStringLiteral("\\1"));
    return s.trimmed().toStdString();
}

// Each test gets its own in-memory database with the same tables and no rows in them. Translate
// reads the catalogue, Run executes the result on the connection, and nothing a test changes
// reaches the next one.
class SqlTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &FDb), SQLITE_OK);
        // The translations call functions such as jet_concat and jet_int. They must be on the
        // connection before a translation is prepared, as SQLite refuses an unknown function at
        // that point.
        JetFunctions::Register(FDb);
        FCat = std::make_unique<TFakeCatalog>(FDb);
        // Every ATTACH of ':memory:' makes a separate database, so the four schemas share no
        // tables. ext1 must exist here because AttachFile only hands out its name.
        for (const char *s : {"vek", "work", "queries", "ext1"})
            FCat->Exec(QStringLiteral("ATTACH ':memory:' AS %1").arg(QLatin1String(s)));
        // The layer's own tables, where translated DDL keeps column types, indexes and counters
        // that SQLite's schema does not hold. They are made through Exec, so the catalogue does
        // not list them.
        for (const char *s : {"vek", "work"}) {
            const QString schema = QLatin1String(s);
            FCat->Exec(QStringLiteral("CREATE TABLE %1.MSysColumns (TableName, ColumnName, EngineType, Size, Required, "
                                      "DefaultValue, TimeOnly)")
                           .arg(schema));
            FCat->Exec(QStringLiteral("CREATE TABLE %1.MSysIndexes (TableName, IndexName, PhysicalName, Fields, "
                                      "IsPrimary, IsUnique, IsDescending, IgnoreNulls)")
                           .arg(schema));
            FCat->Exec(QStringLiteral("CREATE TABLE %1.MSysCounters (TableName, ColumnName, NextValue)").arg(schema));
        }
        const QString vek = QStringLiteral("vek");
        FCat->AddTable(vek, "Farms", {"FarmID LONG", "Farm TEXT(50)"});
        FCat->AddTable(vek, "Jobs",
                       {"JobNo LONG", "TheDate DATETIME", "SafeDate DATETIME", "CropCode TEXT(10)", "Farm TEXT(50)",
                        "Pdk TEXT(50)"});
        FCat->AddTable(vek, "ls_Woolrecs", {"ShearingID LONG", "Lambs YESNO"});
        FCat->AddTable(
            vek, "Weighings",
            {"AnimalID LONG", "JobNo LONG", "TheDate DATETIME", "Weight DOUBLE", "Fat DOUBLE", "Weaned YESNO"});
        FCat->AddTable(vek, "CropNames", {"CropID LONG", "CropName TEXT(50)", "CropType TEXT(50)"});
        FCat->AddTable(vek, "CropVarieties", {"VarietyID LONG", "CropId LONG", "Variety TEXT(50)", "IsCurrent YESNO"});
        FCat->AddTable(vek, "PastureRecs", {"TheDate DATETIME", "PGR DOUBLE"});
        FCat->AddTable(vek, "sa_StkdPdks", {"TheDate DATETIME", "Sequence LONG", "DateSequence DOUBLE"});
        FCat->AddTable(vek, "ClientBudget", {"BudgetID LONG", "Name TEXT(50)"});
        FCat->AddTable(vek, "LS_WoolLots", {"LotID LONG", "SummaryID LONG"});
        FCat->AddTable(vek, "LS_WoolStat", {"SummaryID LONG", "Micron DOUBLE"});
        // ChemID is a counter that is not marked as row key, so ordering by it still takes the
        // ranking form of TOP; LS_StkdPdks below has the marked one.
        FCat->AddTable(vek, "ChemRecs",
                       {"ChemID COUNTER", "JobNo LONG", "Product TEXT(40)", "Applied YESNO", "TheDate DATETIME"});
        FCat->AddTable(vek, "LS_StkdPdks", {"StkdID COUNTER", "MobID LONG", "TheDate DATETIME", "Sequence LONG"});
        // Lets the TOP cases compare both ways: ordering by StkdID cannot tie and gives a plain
        // LIMIT 1, while ordering without it needs the count of tied rows.
        FCat->MarkRowKey(vek, QStringLiteral("LS_StkdPdks"), QStringLiteral("StkdID"));
        FCat->AddTable(vek, "sa_jobs", {"JobNo LONG", "animalid LONG"});
        FCat->AddTable(vek, "ls_mobrecs", {"JobNo LONG", "matingid LONG", "Group TEXT(20)"});
        FCat->AddTable(vek, "LS_Harvest", {"HarvestID LONG", "TotalYield DOUBLE"});
        FCat->AddTable(vek, "CropMIGSGuide", {"VarietyID LONG", "Note TEXT(50)"});
        FCat->AddTable(vek, "LS_Method", {"MethodID LONG"});
        FCat->AddTable(vek, "KRNMasterProducts", {"Product TEXT(50)", "KRNProductCode TEXT(20)"});
        FCat->AddTable(vek, "Kestrabase_PRODUCT", {"PRODUCT TEXT(50)", "KRNProductCode TEXT(20)"});
        FCat->AddTable(vek, "MachRecs", {"MachID LONG", "MapID LONG"});
        FCat->AddTable(vek, "MapLinks", {"DataLinkID LONG"});
        FCat->AddTable(vek, "RptFarmFilter", {"ClientID LONG", "UserID LONG"});
        FCat->AddTable(vek, "PerennialCrops",
                       {"ClientID LONG", "PdkID LONG", "AutoRecID LONG", "CropID LONG", "VarietyID LONG"});
        FCat->AddTable(vek, "LeafRecsDet", {"Farm TEXT(20)", "Pdk TEXT(20)", "TestID LONG", "Result DOUBLE"});
        FCat->AddTable(vek, "LeafTest", {"Id LONG"});
        FCat->AddTable(vek, "Animals",
                       {"AnimalID LONG", "YearBorn TEXT(10)", "Year TEXT(4)", "pdkid LONG", "CropCode TEXT(10)",
                        "Type TEXT(5)", "TraitID LONG", "TheDate DATETIME", "TargetDate DATETIME", "EndDate DATETIME",
                        "Animals DOUBLE", "SANID LONG", "Domain TEXT(50)", "Jotting LONGTEXT", "TableName TEXT(50)"});
        // Lives in work alone, so a statement that names it while vek is the default shows the
        // search through the other schemas.
        FCat->AddTable(QStringLiteral("work"), "SA_Browse", {"VisualID LONG", "W1 DOUBLE"});
        FCat->AddTable(QStringLiteral("queries"), "fieldlist",
                       {"tablename TEXT(50)", "fieldname TEXT(50)", "foreignkeytable TEXT(50)"});
        // The name AttachFile gives for an unknown path must hold this table, or the case that
        // reads Config from another file could not be prepared.
        FCat->AddTable(QStringLiteral("ext1"), "Config", {"Domain TEXT(50)"});
        // Known to the catalogue alone; it serves the DROP CONSTRAINT check, which compares the
        // text without running it.
        FCat->AddIndex(vek, "PerennialCrops", "CPCVID");
    }
    void TearDown() override
    {
        // The catalogue goes first because it still holds the connection closed on the next line.
        FCat.reset();
        sqlite3_close(FDb);
    }

    // The catalogue is read at the time of the call, so changes to Default, Queries or the tables
    // count from the next translation on.
    TTranslation Translate(const QString &sql) { return SqlTranslator::Translate(sql, *FCat); }

    // Runs a translation; returns the rows of its last statement, each row's values joined by "|" (NULL as "~").
    QStringList Run(const TTranslation &t, const QVariantList &binds = {})
    {
        // Cleared for each statement, so a translation that first creates a table and then reads
        // it gives back just the last result.
        QStringList rows;
        for (const QString &sql : t.Statements) {
            rows.clear();
            // A statement is prepared after those before it have run, because it may name a table
            // that they make, as the INSERT of a SELECT INTO does.
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(FDb, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(FDb)) + QStringLiteral(" in ") + sql);
            // Values go by position, counted from 1 in SQLite. Each statement gets the same list
            // from its start and takes no more than it has parameters; a parameter without a value
            // stays NULL.
            for (int i = 0; i < binds.size() && i < sqlite3_bind_parameter_count(st); ++i) {
                const QVariant &v = binds[i];
                // Text is bound as text and everything else as a floating number. SQLITE_TRANSIENT
                // makes SQLite copy the bytes, which is needed because the UTF-8 buffer is a
                // temporary that dies at the end of this line.
                if (v.typeId() == QMetaType::QString)
                    sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_double(st, i + 1, v.toDouble());
            }
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                // A NULL is written as "~" to tell it from empty text. Numbers come in SQLite's
                // own text form, so a floating 21 reads "21.0" in the expected rows.
                QStringList values;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    values << (sqlite3_column_type(st, c) == SQLITE_NULL
                                   ? QStringLiteral("~")
                                   : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
                rows << values.join(u'|');
            }
            // Read before the statement is finalized, since later calls on the connection may
            // replace the message.
            const QString err = QString::fromUtf8(sqlite3_errmsg(FDb));
            // Finalized before the throw below: a statement left open would keep sqlite3_close
            // from closing the connection.
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw EDatabaseError(err + QStringLiteral(" in ") + sql);
        }
        return rows;
    }
    QStringList Run(const QString &sql, const QVariantList &binds = {}) { return Run(Translate(sql), binds); }
    // Rows are joined by commas and values by "|", so "1|10,2|~" is two rows of two values, the
    // last one NULL.
    std::string Rows(const QString &sql) { return Run(sql).join(u',').toStdString(); }

    sqlite3 *FDb = nullptr;
    std::unique_ptr<TFakeCatalog> FCat;
};

// Fragments are sought anywhere in the joined statements, after Essential has been applied to both
// sides. An empty list checks nothing.
struct TFormCase {
    const char *Name;
    const char *Sql;
    std::vector<const char *> Has;    // essential fragments that must appear
    std::vector<const char *> HasNot; // fragments that must not
};

} // namespace

// Rewrites checked on the text, grouped as the translator's behaviours.
TEST_F(SqlTranslatorTest, RewritesToTheEssentialForm)
{
    // Date literals are read month first and become days since 30 December 1899: #3/5/2004# is 5
    // March 2004, day 38051, and 14.07.09 adds 50829 of 86400 seconds, 0.588298611. TOP keeps
    // ties, so its limit counts the rows whose rank is within the number asked for. A percentage
    // rounds up through (count * 10 + 99) / 100. The case without ";" also shows that one
    // statement came out, because several would be joined by that sign.
    const TFormCase cases[] = {
        {"date literal", "SELECT * FROM Jobs WHERE TheDate >= #3/5/2004#", {"where thedate >= 38051.0"}, {"#"}},
        {"blank before closing #", "SELECT * FROM Jobs WHERE TheDate = #3/5/2004 #", {"thedate = 38051.0"}, {}},
        {"date and time with dots",
         "SELECT * FROM Jobs WHERE TheDate = #3/5/2004 14.07.09#",
         {"thedate = 38051.588298611"},
         {}},
        {"pm time", "SELECT * FROM Jobs WHERE TheDate = #7/9/2012 02.30.00 pm#", {"thedate = 41099.604166666"}, {}},
        {"iso date", "SELECT * FROM Jobs WHERE TheDate < #2004-03-05#", {"thedate < 38051.0"}, {}},
        {"time only", "SELECT * FROM Jobs WHERE TheDate = #14.05.30#", {"thedate = 0.58715277"}, {}},
        {"hash inside strings is text",
         "SELECT * FROM Jobs WHERE (CropCode <> \"#\") And (CropCode <> \"@\")",
         {"where (cropcode <> '#') and (cropcode <> '@')"},
         {}},
        {"double quotes",
         "SELECT IIF(Farms.FarmID = -20, \"ZZZZZZ\", Farm) FROM Farms",
         {"iif(farms.farmid = -20,'zzzzzz',farm)", "from vek.farms"},
         {}},
        {"quote with apostrophe", "SELECT * FROM Farms WHERE Farm = \"O'Brien\"", {"where farm = 'o''brien'"}, {}},
        {"boolean in SET",
         "UPDATE ls_Woolrecs SET Lambs = FALSE WHERE ShearingID=3",
         {"update vek.ls_woolrecs set lambs = 0 where shearingid = 3"},
         {}},
        {"booleans in VALUES",
         "INSERT INTO Weighings VALUES (1,2,#3/5/2004#,45.5,0,TRUE)",
         {"values(1,2,38051.0,45.5,0,-1)"},
         {}},
        {"ampersand",
         "SELECT CropNames.CropName & \" : \" & CropVarieties.Variety & IIF(CropVarieties.IsCurrent = 0,\" (Not "
         "Current)\",\"\") FROM CropNames, CropVarieties",
         {"jet_concat(jet_concat(jet_concat(cropnames.cropname,' : "
          "'),cropvarieties.variety),iif(cropvarieties.iscurrent = 0,' (not current)',''))"},
         {}},
        {"plus on text",
         "SELECT [Farm]+' : '+[Pdk] AS FoundIn FROM Jobs",
         {"jet_add(jet_add(farm,' : '),pdk) collate nocase as foundin"},
         {}},
        {"plus on a date column",
         "UPDATE Jobs SET thedate = thedate+365",
         {"set thedate = thedate + 365"},
         {"jet_add"}},
        {"float division",
         "UPDATE sa_StkdPdks SET DateSequence = INT(TheDate) + (Sequence/100000000)",
         {"set datesequence = jet_int(thedate) + (sequence * 1.0 / 100000000)"},
         {}},
        {"top", "SELECT TOP 1 * FROM ClientBudget", {"select * from vek.clientbudget limit 1"}, {"top"}},
        {"top ordered by the row key",
         "SELECT TOP 1 S.MobID FROM LS_StkdPdks AS S WHERE S.MobID = 5 ORDER BY S.TheDate DESC, S.StkdID DESC",
         {"order by s.thedate desc, s.stkdid desc limit 1"},
         {"rank("}},
        {"top ordered without the row key",
         "SELECT TOP 1 MobID FROM LS_StkdPdks ORDER BY TheDate DESC, Sequence DESC",
         {"limit (select count(*) from (select rank() over (order by thedate desc, sequence desc) as r from "
          "vek.ls_stkdpdks) where r <= 1)"},
         {}},
        {"top percent",
         "SELECT TOP 10 PERCENT [VisualID] FROM SA_Browse ORDER BY [W1] DESC",
         {"order by w1 desc limit (select count(*) from (select rank() over (order by w1 desc) as r from work.sa_browse) "
          "where r <= (select(count(*)*10+99)/100 from work.sa_browse))"},
         {"percent"}},
        {"distinctrow on one table",
         "SELECT DISTINCTROW tablename,fieldname FROM fieldlist WHERE (lcase(foreignkeytable)='x')",
         {"select tablename,fieldname from queries.fieldlist where (jet_lcase(foreignkeytable) collate nocase = 'x')"},
         {"distinct"}},
        {"distinctrow on a join",
         "SELECT DISTINCTROW LS_WoolStat.* FROM LS_WoolLots INNER JOIN LS_WoolStat ON LS_WoolLots.SummaryID = "
         "LS_WoolStat.SummaryID",
         {"select ls_woolstat.* from vek.ls_woolstat where ls_woolstat._rowid_ in(select ls_woolstat._rowid_ from "
          "vek.ls_woollots inner join vek.ls_woolstat on"},
         {"distinct"}},
        {"in after joins",
         "select distinct a.animalid from sa_jobs as a left join ls_mobrecs as b on b.JobNo = a.JobNo IN "
         "'C:\\Data\\Vek.mdb' where b.matingid = 5",
         {"from vek.sa_jobs as a left join vek.ls_mobrecs as b on b.jobno = a.jobno where b.matingid = 5"},
         {"mdb"}},
        {"in inside a subquery",
         "SELECT * FROM Animals WHERE (TraitID = 1) AND (AnimalID IN (SELECT VisualID FROM SA_Browse IN "
         "'C:\\W\\Work.mdb'))",
         {"animalid in(select visualid from work.sa_browse)"},
         {"mdb"}},
        {"in another file",
         "SELECT * FROM Config IN 'C:\\Clients\\C2.mdb' WHERE ([Domain] = 'x')",
         {"select * from ext1.config where (domain = 'x')"},
         {}},
        {"alias without as",
         "SELECT HarvestID, Sum(TotalYield) [TotalYield] FROM LS_Harvest IN 'C:\\Data\\Vek.mdb' GROUP BY HarvestID",
         {"sum(totalyield) as totalyield from vek.ls_harvest group by harvestid"},
         {}},
        {"delete t.* over a join",
         "DELETE CropMIGSGuide.* FROM CropMIGSGuide INNER JOIN CropVarieties ON CropMIGSGuide.VarietyID = "
         "CropVarieties.VarietyID where (CropVarieties.CropId = 5)",
         {"delete from vek.cropmigsguide where _rowid_ in(select cropmigsguide._rowid_ from vek.cropmigsguide inner join "
          "vek.cropvarieties on cropmigsguide.varietyid = cropvarieties.varietyid where (cropvarieties.cropid = 5))"},
         {}},
        {"delete *",
         "Delete * from LS_Method Where MethodID = 3",
         {"delete from vek.ls_method where methodid = 3"},
         {"*"}},
        {"update join sets the second table",
         "UPDATE KRNMasterProducts INNER JOIN Kestrabase_PRODUCT ON KRNMasterProducts.Product = "
         "Kestrabase_PRODUCT.PRODUCT SET Kestrabase_PRODUCT.KRNProductCode = [KRNMasterProducts].[KRNProductCode]",
         {"update vek.kestrabase_product set krnproductcode = krnmasterproducts.krnproductcode from "
          "vek.krnmasterproducts where krnmasterproducts.product = kestrabase_product.product"},
         {}},
        {"update over a left join",
         "UPDATE DISTINCTROW MachRecs LEFT JOIN MapLinks ON MachRecs.MapID = MapLinks.DataLinkID SET MachRecs.MapID = "
         "NULL WHERE (MapLinks.DataLinkID IS NULL) AND (MachRecs.MapID > 0)",
         {"update vek.machrecs set mapid = null where _rowid_ in(select machrecs._rowid_ from vek.machrecs left join "
          "vek.maplinks on machrecs.mapid = maplinks.datalinkid where (maplinks.datalinkid is null) and "
          "(machrecs.mapid > 0))"},
         {"distinctrow"}},
        {"isnull",
         "SELECT * FROM Animals WHERE (not isnull(Animals.SANID)) and (Animals.SANID > 0)",
         {"where (not (animals.sanid is null)) and (animals.sanid > 0)"},
         {}},
        {"ucase", "SELECT * FROM CropNames WHERE UCase(CropName) = 'WHEAT'", {"where jet_ucase(cropname) collate nocase = 'wheat'"}, {}},
        {"nested joins",
         "SELECT * FROM ((Jobs INNER JOIN Farms ON Jobs.Farm = Farms.Farm) INNER JOIN ClientBudget ON Jobs.JobNo = "
         "ClientBudget.BudgetID) INNER JOIN LS_Method ON LS_Method.MethodID = Jobs.JobNo",
         {"from((vek.jobs inner join vek.farms on jobs.farm = farms.farm) inner join vek.clientbudget on",
          "inner join vek.ls_method on"},
         {}},
        {"lenient count distinct",
         "SELECT COUNT(DISTINCT(RptFarmFilter.ClientID)) FROM RptFarmFilter WHERE UserID = 3",
         {"select count(distinct(rptfarmfilter.clientid)) as expr1000 from vek.rptfarmfilter where userid = 3"},
         {}},
        {"trailing semicolon",
         "SELECT CropVarieties.* FROM CropVarieties INNER JOIN CropNames ON CropVarieties.CropId = CropNames.CropID;",
         {"inner join vek.cropnames on"},
         {";"}},
        {"CR LF as white space",
         "SELECT Month([TheDate]) AS TheMonth, Avg(PGR) AS AvePGR\r\nFROM PastureRecs\r\nGROUP BY Month([TheDate])",
         {"jet_month(thedate) as themonth,avg(pgr) as avepgr from vek.pasturerecs group by jet_month(thedate)"},
         {}},
        {"negated negative", "SELECT - -1, JobNo - -2 FROM Jobs", {"-(-1)", "jobno - -2"}, {"--"}},
        {"mod and integer division",
         "SELECT JobNo Mod 7, JobNo \\ 7, 2 ^ 3 FROM Jobs",
         {"jet_mod(jobno,7)", "jet_idiv(jobno,7)", "jet_pow(2,3)"},
         {}},
        {"yes and off literals",
         "SELECT * FROM CropVarieties WHERE IsCurrent = Yes OR IsCurrent = Off",
         {"iscurrent = -1 or iscurrent = 0"},
         {}},
        {"union with a top part",
         "SELECT TOP 1 JobNo FROM Jobs ORDER BY JobNo UNION SELECT FarmID FROM Farms ORDER BY JobNo",
         {"select * from(select jobno from vek.jobs order by jobno limit (select count(*) from (select rank() over "
          "(order by jobno) as r from vek.jobs) where r <= 1)) union select farmid from vek.farms order "
          "by jobno"},
         {}},
        {"unnamed columns are numbered per query",
         "SELECT Count(*), (SELECT Max(JobNo) FROM Jobs), Sum(JobNo) FROM Jobs",
         {"count(*) as expr1000,(select max(jobno) as expr1000 from vek.jobs) as expr1001,sum(jobno) as expr1002"},
         {}},
        {"switch and nz",
         "SELECT Switch(JobNo = 1, 'a', JobNo = 2, 'b'), Nz(Farm) FROM Jobs",
         {"case when jobno = 1 then 'a' when jobno = 2 then 'b' end", "ifnull(farm,'')"},
         {}},
        {"columns compare under their own collation, so their indexes serve",
         "SELECT Farm FROM Jobs WHERE JobNo = :p AND Farm = 'x'",
         {"where jobno = ?1 and farm = 'x'"},
         {"collate"}},
        {"a comparison used as a value is the engine's True",
         "SELECT (JobNo > 1) AS B FROM Jobs WHERE (JobNo > 1) AND Not (Farm = 'x')",
         {"(-(jobno > 1)) as b", "where (jobno > 1) and not (farm = 'x')"},
         {}},
        {"DELETE naming its table without FROM", "DELETE Jobs WHERE JobNo = 1", {"delete from vek.jobs where jobno = 1"}, {}},
        {"numbered parameter", "SELECT * FROM Jobs WHERE JobNo = :1", {"where jobno = ?1"}, {}},
    };
    for (const TFormCase &c : cases) {
        // The cases share one test, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.Name);
        TTranslation t;
        try {
            // A case that throws is noted and passed over; the cases after it still run.
            t = Translate(QString::fromUtf8(c.Sql));
        } catch (const Exception &e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        const std::string all = Essential(t.Statements.join(QStringLiteral(" ; ")));
        for (const char *h : c.Has)
            EXPECT_NE(all.find(Essential(QString::fromUtf8(h))), std::string::npos) << all << "\n  lacks: " << h;
        for (const char *h : c.HasNot)
            EXPECT_EQ(all.find(Essential(QString::fromUtf8(h))), std::string::npos) << all << "\n  has: " << h;
        // What the translator emits is valid SQLite for the fixture's schemas.
        for (const QString &s : t.Statements) {
            // Preparing checks syntax, tables, columns and functions without running anything, so
            // the cases leave the fixture as it was and parameters need no values. A form whose
            // second statement reads a table made by its first does not fit in this list, because
            // that table would not exist here.
            sqlite3_stmt *st = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(FDb, s.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
                << sqlite3_errmsg(FDb) << "\n"
                << s.toStdString();
            sqlite3_finalize(st);
        }
    }
}

TEST_F(SqlTranslatorTest, RefusesWhatItDoesNotHandle)
{
    // Each text must be refused by name and not passed on to SQLite, which would fail with a less
    // helpful message or give another meaning. The date cases are well formed but impossible: 30
    // February, and 25 hours with 61 minutes. Positions in messages count from 1: the '1' in the
    // index case is the 42nd character.
    const struct {
        const char *Sql;
        const char *Message; // part of the error
    } cases[] = {
        {"SELECT COUNT(*) FROM #InvSOH WHERE x = 1 /*OV*/", "/*OV*/"},
        {"SELECT CASE Month(MAX(TheDate)) WHEN 1 THEN 'January' END FROM Jobs\n\r/*OV*/\n\r", "/*OV*/"},
        {"SELECT COUNT(*) FROM #InvSOH", "server temporary table #InvSOH"},
        {"SELECT * FROM vekdb..PdkZones", "three-part name"},
        {"DELETE FROM Jobs; DELETE FROM Farms", "several statements"},
        {"UPDATE Jobs INNER JOIN Farms ON Jobs.Farm = Farms.Farm SET Jobs.JobNo = 1, Farms.FarmID = 2", "two tables"},
        {"UPDATE MachRecs LEFT JOIN MapLinks ON MachRecs.MapID = MapLinks.DataLinkID SET MachRecs.MapID = "
         "MapLinks.DataLinkID",
         "outer join"},
        {"SELECT Foo(JobNo) FROM Jobs", "function Foo"},
        {"SELECT * FROM Config IN '' [dBASE 5.0;DATABASE=C:\\x]", "connect string"},
        {"ALTER TABLE PerennialCrops ALTER COLUMN PdkID TEXT(5)", "ALTER TABLE ... ALTER"},
        {"EXECUTE qryX", "statement EXECUTE"},
        {"SELECT * FROM Jobs WHERE TheDate = #2/30/2004#", "Invalid date or time literal #2/30/2004#"},
        {"SELECT * FROM Jobs WHERE TheDate = #25.61#", "Invalid date or time literal #25.61#"},
        {"SELECT * FROM ZLNK_Sheep ORDER BY ID", "linked dBase table ZLNK_Sheep"},
        {"CREATE TABLE T (a WEIRDTYPE)", "column type WEIRDTYPE"},
        {"SELECT * FROM Jobs WHERE", "end of statement"},
        // An index counts a null as 0 only.
        {"CREATE UNIQUE INDEX K ON Jobs (Nz(JobNo, 1))", "'1' where 0 was expected at position 42"},
    };
    for (const auto &c : cases) {
        try {
            Translate(QString::fromUtf8(c.Sql));
            // Reached when Translate returns normally. The failure is recorded without leaving the
            // loop.
            ADD_FAILURE() << "not refused: " << c.Sql;
        } catch (const EDatabaseError &e) {
            // Part of the message is enough, so its wording may change around the part listed. The
            // check after it looks for the first 15 characters of the trimmed statement, for
            // instance "SELECT COUNT(*)"; a shorter statement is looked for whole.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
            // The message names the statement.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Sql).trimmed().left(15))) << e.Message().toStdString();
        }
    }
}

// Function semantics through translated statements on the fixture.
TEST_F(SqlTranslatorTest, ExpressionsGiveTheEngineResults)
{
    // The rows differ where the cases need it: 'mx9' tests letter case, 'XMX' has MX but not at
    // its start, '1999x' is a number with a tail, 38051.5 is noon of 5 March 2004, and NULLs stand
    // where a function must cope with them.
    FCat->Exec(QStringLiteral("INSERT INTO vek.Animals (AnimalID, YearBorn, Year, pdkid, CropCode, Type, TraitID, "
                              "TheDate, TargetDate, EndDate, Animals, SANID) VALUES "
                              "(1, 'MX2004', '2004', 12, 'A', 'T', 5, 38051, 38060.2, 38051.9, 2.5, NULL),"
                              "(2, 'mx9', NULL, 3, 'B', 'W', 7, NULL, NULL, NULL, 3.5, 4),"
                              "(3, 'XMX', '1999x', 4, 'C', 'T', 8, 38051.5, NULL, NULL, 1, 0)"));
    // Some results need working out. CINT rounds halves to the even number, so 2.5 gives 2 and 3.5
    // gives 4. 38060.2 - 38051.9 is 8.3, and Int gives 8. Str leaves a blank for the sign, hence "
    // 122004A" unless Trim removes it. Dividing by zero gives NULL. Joining with & takes a NULL
    // date as empty text, while CStr passes the NULL on.
    const struct {
        const char *Sql;
        const char *Rows;
    } cases[] = {
        {"SELECT AnimalID FROM Animals WHERE YearBorn LIKE 'MX*' ORDER BY AnimalID", "1,2"},
        {"SELECT AnimalID FROM Animals WHERE YearBorn NOT LIKE 'x%'", "1,2"},
        {"SELECT Min(iif([Year] is Null,0,Val([Year]))) FROM Animals", "0"},
        {"SELECT Max(Val([Year])) FROM Animals", "2004"},
        {"SELECT STR(pdkid) & Year & CropCode FROM Animals WHERE AnimalID = 1", " 122004A"},
        {"SELECT Type+Trim(Str([TraitID]))+IIf(IsNull(TheDate),\"\",\"~\"+Format([TheDate],\"yyyymmdd\")) FROM Animals "
         "ORDER BY AnimalID",
         "T5~20040305,W7,T8~20040305"},
        {"SELECT [year]+Val(\"1\") FROM Animals WHERE AnimalID = 1", "2005"},
        {"SELECT AnimalID FROM Animals WHERE (Format(TheDate,\"mmdd\") BETWEEN '0301' AND '0307')", "1,3"},
        {"SELECT DatePart('yyyy', TheDate), DatePart('m', TheDate) FROM Animals WHERE AnimalID = 1", "2004|3"},
        {"SELECT IIf(Month(TheDate)<7,Year(TheDate),Year(TheDate)+1) FROM Animals WHERE AnimalID = 1", "2004"},
        {"SELECT Int(TargetDate - EndDate) FROM Animals WHERE AnimalID = 1", "8"},
        {"SELECT CINT(SUM(Animals)) FROM Animals WHERE AnimalID = 1", "2"},
        {"SELECT CINT(SUM(Animals)) FROM Animals WHERE AnimalID = 2", "4"},
        {"SELECT AnimalID FROM Animals WHERE (not isnull(Animals.SANID)) and (Animals.SANID > 0)", "2"},
        {"SELECT IIf([YearBorn]='MX','++++',Right([YearBorn],4)) FROM Animals WHERE AnimalID = 1", "2004"},
        {"SELECT AnimalID FROM Animals WHERE UCase(YearBorn) = 'MX9'", "2"},
        {"SELECT 7/2, 7\\2, 7 Mod 2, 1/0 FROM Animals WHERE AnimalID = 1", "3.5|3|1|~"},
        {"SELECT AnimalID FROM Animals WHERE TheDate = #3/5/2004#", "1"},
        {"SELECT Count(*) FROM Animals WHERE TheDate >= Date()", "0"},
        // Dates in text contexts read as the engine writes them.
        {"SELECT 'On ' & TheDate, CStr(TheDate), \"Born \" + #3/5/2004# FROM Animals ORDER BY AnimalID",
         "On 5/03/2004|5/03/2004|Born 5/03/2004,On |~|Born 5/03/2004,On 5/03/2004 12:00:00 PM|5/03/2004 12:00:00 "
         "PM|Born 5/03/2004"},
    };
    for (const auto &c : cases) {
        try {
            // Translating, running and comparing happen inside the try, so a case that SQLite
            // rejects fails alone and with its own text.
            EXPECT_EQ(Rows(QString::fromUtf8(c.Sql)), c.Rows) << c.Sql;
        } catch (const Exception &e) {
            ADD_FAILURE() << c.Sql << ": " << e.Message().toStdString();
        }
    }
}

TEST_F(SqlTranslatorTest, FirstAndLastFollowRowOrderPerGroup)
{
    // Job 1 has three rows, and the row of job 2 stands between them, so the rows of a group are
    // not all neighbours.
    FCat->Exec(QStringLiteral("INSERT INTO vek.ls_mobrecs (JobNo, matingid, [Group]) VALUES (1, 1, 'a'), (1, 2, 'b'), "
                              "(2, 3, 'c'), (1, 4, 'd')"));
    // First and Last go by the order the rows were put in: job 1 gives a and d, and job 2, with a
    // single row, gives c for both.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, First(ls_mobrecs.[Group]) AS F, LAST(ls_mobrecs.[Group]) FROM "
                                  "ls_mobrecs GROUP BY JobNo ORDER BY JobNo")),
              "1|a|d,2|c|c");
}

TEST_F(SqlTranslatorTest, StatementFormsChangeTheRightRows)
{
    // Some rows have no partner on purpose: Potash and Lime match nothing, machine 2 points to a
    // missing link, and statistic 9 has no lot. Each statement below must leave such rows alone or
    // pick exactly them.
    FCat->Exec(QStringLiteral("INSERT INTO vek.KRNMasterProducts VALUES ('Urea', 'U1'), ('Potash', 'P1');"
                              "INSERT INTO vek.Kestrabase_PRODUCT VALUES ('urea', NULL), ('Lime', 'L0');"
                              "INSERT INTO vek.MachRecs VALUES (1, 10), (2, 20), (3, 0);"
                              "INSERT INTO vek.MapLinks VALUES (10);"
                              "INSERT INTO vek.CropVarieties VALUES (1, 5, 'V1', -1), (2, 6, 'V2', 0);"
                              "INSERT INTO vek.CropMIGSGuide VALUES (1, 'a'), (1, 'b'), (2, 'c');"
                              "INSERT INTO vek.LS_WoolLots VALUES (1, 7), (2, 7), (3, 8);"
                              "INSERT INTO vek.LS_WoolStat VALUES (7, 19.5), (8, 21), (9, 22);"));
    // The table being set is the second one of the join, so the translation has to make it the
    // target and read the first as the source. Lime has no match and keeps L0.
    Run(QStringLiteral("UPDATE KRNMasterProducts INNER JOIN Kestrabase_PRODUCT ON KRNMasterProducts.Product = "
                       "Kestrabase_PRODUCT.PRODUCT "
                       "SET Kestrabase_PRODUCT.KRNProductCode = [KRNMasterProducts].[KRNProductCode]"));
    // Text compares without regard to case, so 'urea' takes the code of 'Urea'.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRODUCT, KRNProductCode FROM Kestrabase_PRODUCT ORDER BY PRODUCT")),
              "Lime|L0,urea|U1");

    // A target row that several join rows match is updated once (the desktop engine may have applied the SET
    // once per joined row).
    FCat->Exec(QStringLiteral("INSERT INTO vek.Farms VALUES (1, 'Home'), (2, 'home'); INSERT INTO vek.Jobs (JobNo, "
                              "Farm) VALUES (5, 'Home')"));
    // Both farms equal 'Home' without regard to case, yet 5 becomes 10 and not 20.
    Run(QStringLiteral("UPDATE Jobs INNER JOIN Farms ON Jobs.Farm = Farms.Farm SET Jobs.JobNo = (Jobs.JobNo * 2)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo FROM Jobs")), "10");

    // Machine 1 has its link 10 and machine 3 has 0, which fails the second condition; the 20 of
    // machine 2 has no link and becomes NULL.
    Run(QStringLiteral("UPDATE DISTINCTROW MachRecs LEFT JOIN MapLinks ON MachRecs.MapID = MapLinks.DataLinkID SET "
                       "MachRecs.MapID = NULL "
                       "WHERE (MapLinks.DataLinkID IS NULL) AND (MachRecs.MapID > 0)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MachID, MapID FROM MachRecs ORDER BY MachID")), "1|10,2|~,3|0");

    // Only variety 1 belongs to crop 5, so its two notes go and the note of variety 2 stays. The
    // varieties themselves are not deleted.
    Run(QStringLiteral("DELETE CropMIGSGuide.* FROM CropMIGSGuide INNER JOIN CropVarieties ON CropMIGSGuide.VarietyID "
                       "= CropVarieties.VarietyID "
                       "where (CropVarieties.CropId = 5)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Note FROM CropMIGSGuide")), "c");

    // DISTINCTROW drops the duplicates the join makes of one table's rows; DISTINCT is not implied.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCTROW LS_WoolStat.* FROM LS_WoolLots INNER JOIN LS_WoolStat ON "
                                  "LS_WoolLots.SummaryID = LS_WoolStat.SummaryID ORDER BY Micron")),
              "7|19.5,8|21.0");
    // The plain join gives statistic 7 twice, for lots 1 and 2, and statistic 8 once: three rows
    // against the two above.
    EXPECT_EQ(Run(QStringLiteral("SELECT LS_WoolStat.* FROM LS_WoolLots INNER JOIN LS_WoolStat ON "
                                 "LS_WoolLots.SummaryID = LS_WoolStat.SummaryID"))
                  .size(),
              3);
}

TEST_F(SqlTranslatorTest, TopPercentRoundsUp)
{
    // W1 grows with VisualID, so descending W1 lists 11, 10, 9 and so on.
    for (int i = 1; i <= 11; ++i)
        FCat->Exec(QStringLiteral("INSERT INTO work.SA_Browse VALUES (%1, %2)").arg(i).arg(i * 1.5));
    FCat->Default = QStringLiteral("work");
    // Ten percent of 11 rows is 1.1 and rounds up to 2: (11 * 10 + 99) / 100 is 209 / 100, in
    // whole numbers 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TOP 10 PERCENT [VisualID] FROM SA_Browse ORDER BY [W1] DESC")), "11,10");
    // The WHERE clause must reach the count as well. It leaves 10 rows, and (100 + 99) / 100 is 1;
    // counting the whole table would give 2.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT TOP 10 PERCENT [VisualID] FROM SA_Browse WHERE VisualID <= 10 ORDER BY [W1] DESC")),
        "10");
}

TEST_F(SqlTranslatorTest, SelectIntoKeepsTheCatalogTypes)
{
    FCat->Exec(QStringLiteral("INSERT INTO vek.ChemRecs VALUES (1, 7, 'Urea', -1, 38051), (2, 8, 'Lime', 0, 38052)"));
    // The new table goes to the default schema, while the IN clause fixes the source in vek, so
    // the two sides of the copy lie in different schemas.
    FCat->Default = QStringLiteral("work");
    const TTranslation t =
        Translate(QStringLiteral("SELECT TOP 1 * INTO tmpChem FROM ChemRecs IN 'C:\\Data\\Vek.mdb' ORDER BY ChemID"));
    EXPECT_EQ(t.Kind, TStatementKind::SelectInto);
    const std::string all = Essential(t.Statements.join(QStringLiteral(" ; ")));
    // The copy is declared from the catalogue and not left to SQLite's CREATE TABLE AS, which
    // would not keep these types. The counter ChemID becomes a plain LONG, so the copied numbers
    // stay as they were.
    EXPECT_NE(all.find(Essential(QStringLiteral("CREATE TABLE work.tmpChem (ChemID LONG, JobNo LONG, Product TEXT(40) "
                                                "COLLATE NOCASE, Applied YESNO, TheDate DATETIME)"))),
              std::string::npos)
        << all;
    // ChemID is not marked as row key in the catalogue, so the limit takes ties into account,
    // although here one row has rank 1.
    EXPECT_NE(all.find(Essential(
                  QStringLiteral("INSERT INTO work.tmpChem SELECT * FROM vek.ChemRecs ORDER BY ChemID LIMIT (SELECT count(*) "
                                 "FROM (SELECT rank() OVER (ORDER BY ChemID) AS r FROM vek.ChemRecs) WHERE r <= 1)"))),
              std::string::npos)
        << all;
    // Runs the statements in their order: the table has to exist before the rows go in.
    Run(t);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Product, Applied, TheDate FROM work.tmpChem")), "Urea|-1|38051");
    // The copy's Yes/No column normalises later writes as the original does.
    FCat->Exec(QStringLiteral("UPDATE work.tmpChem SET Applied = 1"));
    // The UPDATE above bypassed the translator, so it is the database itself that turned 1 into
    // -1, through what the translated statements set up along with the table.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Applied FROM work.tmpChem")), "-1");
}

TEST_F(SqlTranslatorTest, CrosstabRunsAsTwoSteps)
{
    // The test numbers 12 and 3 sort differently as numbers and as text, and F1 with P1 has two
    // results for test 12, so one cell must add them up.
    FCat->Exec(QStringLiteral("INSERT INTO vek.LeafTest VALUES (12), (3), (NULL);"
                              "INSERT INTO vek.LeafRecsDet VALUES ('F1', 'P1', 12, 1.5), ('F1', 'P1', 12, 2), ('F1', "
                              "'P2', 3, 4), ('F2', 'P1', 3, 5)"));
    const TTranslation t =
        Translate(QStringLiteral("TRANSFORM Sum(LeafRecsDet.Result) SELECT Farm, Pdk FROM LeafRecsDet LEFT JOIN "
                                 "LeafTest ON LeafRecsDet.TestID = LeafTest.Id "
                                 "GROUP BY Farm, Pdk ORDER BY Farm, Pdk PIVOT LeafTest.Id"));
    ASSERT_EQ(t.Kind, TStatementKind::CrossTab);
    // The lines below use the pivot without checking it again, so the test stops here when it is
    // missing.
    ASSERT_TRUE(t.Pivot.has_value());
    // Step 1: the keys as text, in the order of the numbers ("3" before "12").
    const QStringList keys = Run(TTranslation{TStatementKind::Select, {t.Pivot->KeysSql}, {}, std::nullopt, true});
    // As text "12" would come before "3"; the columns must follow the numbers.
    EXPECT_EQ(keys.join(u',').toStdString(), "3,12");
    // The columns depend on the data, so the second statement can be built only once the keys have
    // been read.
    const QString step2 = t.Pivot->BuildSql(keys);
    // The CASE around the sum keeps a cell without rows NULL. The key is compared as text and
    // without regard to case, since BuildSql is given the keys as strings.
    EXPECT_NE(Essential(step2).find(Essential(QStringLiteral(
                  "CASE WHEN count(*) FILTER (WHERE jet_cstr(LeafTest.Id) = '12' COLLATE NOCASE) > 0 THEN "
                  "sum(LeafRecsDet.Result) FILTER (WHERE jet_cstr(LeafTest.Id) = '12' COLLATE NOCASE) END AS \"12\""))),
              std::string::npos)
        << step2.toStdString();
    // The columns are Farm, Pdk, "3" and "12": F1 with P1 has 1.5 + 2 = 3.5 under 12 and nothing
    // under 3.
    EXPECT_EQ(Run(TTranslation{TStatementKind::Select, {step2}, {}, std::nullopt, true}).join(u',').toStdString(),
              "F1|P1|~|3.5,F1|P2|4.0|~,F2|P1|5.0|~");

    // A NULL key is the column "<>"; First stays exact inside the filtered columns.
    FCat->Exec(QStringLiteral("INSERT INTO vek.LeafRecsDet VALUES ('F3', 'P9', 99, 7)"));
    // Test 99 is not in LeafTest, so the left join gives F3 a NULL key. The NULL row in LeafTest
    // joins nothing, as NULL equals no value.
    const TTranslation first =
        Translate(QStringLiteral("TRANSFORM First(Result) SELECT Farm FROM LeafRecsDet LEFT JOIN LeafTest ON "
                                 "LeafRecsDet.TestID = LeafTest.Id GROUP BY Farm PIVOT LeafTest.Id"));
    // Written by hand in an order of its own, which the built columns must follow: first "<>",
    // then 12, then 3.
    QStringList withNull{QStringLiteral("<>"), QStringLiteral("12"), QStringLiteral("3")};
    sqlite3_stmt *st = nullptr;
    // Prepared just to read the column names. Column 0 is Farm, so the first key is column 1.
    ASSERT_EQ(sqlite3_prepare_v2(FDb, first.Pivot->BuildSql(withNull).toUtf8().constData(), -1, &st, nullptr),
              SQLITE_OK);
    EXPECT_STREQ(sqlite3_column_name(st, 1), "<>");
    sqlite3_finalize(st);
    // First takes 1.5 and not 2 for F1 under 12, because that row was inserted first. The 7 of F3
    // lands under "<>".
    EXPECT_EQ(Run(TTranslation{TStatementKind::Select, {first.Pivot->BuildSql(withNull)}, {}, std::nullopt, true})
                  .join(u',')
                  .toStdString(),
              "F1|~|1.5|4.0,F2|~|~|5.0,F3|7.0|~|~");

    // The pivot key of the trait browser: text order of "yyyymmdd" keys is calendar order.
    FCat->Exec(QStringLiteral(
        "INSERT INTO vek.Animals (AnimalID, CropCode, Type, TraitID, TheDate) VALUES "
        "(1, 'A', 'T', 5, 38051), (2, 'A', 'T', 5, 38050), (3, 'A', 'W', 7, NULL), (4, 'B', 'T', 5, 38050)"));
    // The key is put together from a type, a trait number and, where there is one, a date: "T", 5
    // and day 38051 give T5~20040305. Trim drops the sign blank of Str, and an animal without a
    // date gets W7 with no tilde.
    const TTranslation browse = Translate(QStringLiteral(
        "TRANSFORM First(AnimalID) SELECT CropCode FROM Animals GROUP BY CropCode "
        "PIVOT Type+Trim(Str([TraitID]))+IIf(IsNull(TheDate),\"\",\"~\"+Format([TheDate],\"yyyymmdd\"))"));
    const QStringList browseKeys =
        Run(TTranslation{TStatementKind::Select, {browse.Pivot->KeysSql}, {}, std::nullopt, true});
    EXPECT_EQ(browseKeys.join(u',').toStdString(), "T5~20040304,T5~20040305,W7");
    // Animal 2 has the earlier date and so comes before animal 1 in the row of crop A. Crop B has
    // one animal, and its other two cells are NULL.
    EXPECT_EQ(Run(TTranslation{TStatementKind::Select, {browse.Pivot->BuildSql(browseKeys)}, {}, std::nullopt, true})
                  .join(u',')
                  .toStdString(),
              "A|2|1|3,B|4|~|~");

    // Keys listed after PIVOT are known from the text, so they are on hand without asking the
    // data. Statements stays empty for a crosstab, whose SQL has to come from BuildSql.
    const TTranslation fixed = Translate(
        QStringLiteral("TRANSFORM Count(*) SELECT Farm FROM LeafRecsDet GROUP BY Farm PIVOT Pdk IN ('P1', 'P2')"));
    EXPECT_EQ(fixed.Pivot->FixedKeys.join(u',').toStdString(), "P1,P2");
    EXPECT_TRUE(fixed.Statements.isEmpty());
}

TEST_F(SqlTranslatorTest, ParametersBindOncePerNameInOrderOfUse)
{
    // The place of a name in ParamNames is the number in the SQL: dStart is ?1 and dEnd is ?2.
    // Callers bind by that order.
    const TTranslation dates =
        Translate(QStringLiteral("SELECT * FROM Jobs WHERE (TheDate >= :dStart) AND (TheDate <= :dEnd)"));
    EXPECT_EQ(dates.ParamNames.join(u',').toStdString(), "dStart,dEnd");
    EXPECT_NE(
        Essential(dates.Statements.first()).find(Essential(QStringLiteral("(TheDate >= ?1) AND (TheDate <= ?2)"))),
        std::string::npos);

    // span occurs three times but gets one number, the first, because the select list comes before
    // the WHERE clause.
    const TTranslation spans =
        Translate(QStringLiteral("SELECT Int([Weight]/:span) AS Bin, Count(*) FROM Weighings WHERE (Weight >= :lo) AND "
                                 "(Weight <= :hi) GROUP BY Int([Weight]/:span) ORDER BY Int([Weight]/:span)"));
    EXPECT_EQ(spans.ParamNames.join(u',').toStdString(), "span,lo,hi");
    FCat->Exec(QStringLiteral("INSERT INTO vek.Weighings (Weight) VALUES (41), (45), (52), (80)"));
    // The values are span 10, lo 40 and hi 60. 41 and 45 fall in bin 4 and 52 in bin 5; 80 is
    // above the limit.
    EXPECT_EQ(Run(spans, {10.0, 40.0, 60.0}).join(u',').toStdString(), "4|2,5|1");

    // Names declared by PARAMETERS bind without a colon.
    const TTranslation declared = Translate(QStringLiteral("PARAMETERS [From Date] DateTime, Lo Long; SELECT JobNo "
                                                           "FROM Jobs WHERE TheDate >= [From Date] AND JobNo > Lo;"));
    EXPECT_EQ(declared.ParamNames.join(u',').toStdString(), "From Date,Lo");
}

TEST_F(SqlTranslatorTest, DdlUsesTheLayerTypesAndKeepsTheCatalog)
{
    // The table names no schema and so goes to the default, vek. INT, FLOAT, BIT and MEMO are
    // other words for LONG, DOUBLE, YESNO and LONGTEXT, and both text types get the collation that
    // ignores case.
    const TTranslation create = Translate(
        QStringLiteral("CREATE TABLE [X] ( [a] TEXT(50), [b] INT, [c] FLOAT, [d] DATETIME, [e] BIT, [f] MEMO)"));
    EXPECT_EQ(create.Kind, TStatementKind::DDL);
    const std::string all = Essential(create.Statements.join(QStringLiteral(" ; ")));
    EXPECT_NE(all.find(Essential(QStringLiteral("CREATE TABLE vek.X (a TEXT(50) COLLATE NOCASE, b LONG, c DOUBLE, d "
                                                "DATETIME, e YESNO, f LONGTEXT COLLATE NOCASE)"))),
              std::string::npos)
        << all;
    // The checks below, down to the added column, need this table to exist.
    Run(create);
    // The catalogue holds the engine's type names. A size is kept for the text column, and the
    // rest have 0.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT ColumnName, EngineType, Size FROM MSysColumns WHERE TableName = 'X' ORDER BY ColumnName")),
              "a|text|50,b|long|0,c|double|0,d|datetime|0,e|yesno|0,f|memo|0");
    // Any non-zero written to a Yes/No column reads back as True (-1); memo text keeps leading zeros.
    FCat->Exec(QStringLiteral(
        "INSERT INTO vek.X (a, e, f) VALUES ('ABC', 1, '007'); INSERT INTO vek.X (a, e) VALUES ('n', 0)"));
    FCat->Exec(QStringLiteral("UPDATE vek.X SET e = 5 WHERE a = 'n'"));
    // The row was written with 'ABC', e = 1 and '007'. It is found by 'abc', its 1 reads -1, and
    // the memo has not turned into the number 7.
    EXPECT_EQ(Rows(QStringLiteral("SELECT e, f FROM X WHERE a = 'abc'")), "-1|007");
    EXPECT_EQ(Rows(QStringLiteral("SELECT e FROM X WHERE a = 'N'")), "-1");

    // X already has two rows without a value for the new column, and the statement must still run.
    // That the column is required is then read from the catalogue table.
    Run(QStringLiteral("ALTER TABLE [X] ADD COLUMN [Notes] memo NOT NULL"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Required, EngineType FROM MSysColumns WHERE ColumnName = 'Notes'")),
              "-1|memo");
    // Translated without being run, so PerennialCrops keeps its columns for the index made next.
    // The word COLUMN is optional in the source and present in the result.
    EXPECT_NE(Essential(Translate(QStringLiteral("ALTER TABLE PerennialCrops ADD PerennialID INT")).Statements.first())
                  .find("alter table vek.perennialcrops add column perennialid long"),
              std::string::npos);

    Run(QStringLiteral("CREATE UNIQUE INDEX pk_PerennialCrops ON PerennialCrops (ClientID, PdkID, AutoRecID, CropID, "
                       "VarietyID) WITH PRIMARY"));
    // The table's name is put before the index's, because SQLite allows an index name once per
    // schema.
    EXPECT_EQ(Rows(QStringLiteral("SELECT name FROM vek.sqlite_master WHERE type = 'index'")),
              "PerennialCrops$pk_PerennialCrops");
    // The fields are kept in key order, joined by semicolons, and both flags use the engine's
    // True, -1.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT Fields, IsPrimary, IsUnique FROM MSysIndexes WHERE IndexName = 'pk_PerennialCrops'")),
              "ClientID;PdkID;AutoRecID;CropID;VarietyID|-1|-1");
    // Every table's primary index may have the same engine name.
    Run(QStringLiteral("CREATE INDEX PrimaryKey ON Farms (FarmID) WITH PRIMARY"));
    Run(QStringLiteral("CREATE INDEX PrimaryKey ON Jobs (JobNo)"));
    // The name alone would fit two indexes; the table after ON decides which one goes, and the one
    // on Jobs must remain.
    Run(QStringLiteral("DROP INDEX [PrimaryKey] ON [Farms]"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT name FROM vek.sqlite_master WHERE type = 'index' ORDER BY name")),
              "Jobs$PrimaryKey,PerennialCrops$pk_PerennialCrops");
    // This index exists in the catalogue alone, so the text is compared and not run.
    EXPECT_EQ(
        Essential(Translate(QStringLiteral("ALTER TABLE PerennialCrops DROP CONSTRAINT CPCVID")).Statements.first()),
        "drop index vek.perennialcrops$cpcvid");

    // A primary key with a constraint name uses that name, and the unnamed UNIQUE takes the name
    // of its column, Code.
    Run(QStringLiteral("CREATE TABLE Keyed (ID LONG CONSTRAINT pkKeyed PRIMARY KEY, Code TEXT(5) UNIQUE)"));
    EXPECT_EQ(
        Rows(QStringLiteral(
            "SELECT IndexName, IsPrimary, IsUnique FROM MSysIndexes WHERE TableName = 'Keyed' ORDER BY IndexName")),
        "Code|0|-1,pkKeyed|-1|-1");
    FCat->Exec(QStringLiteral("INSERT INTO vek.Keyed VALUES (1, 'a')"));
    // 'A' equals the stored 'a' under the column's collation, so the unique index refuses it.
    EXPECT_THROW(FCat->Exec(QStringLiteral("INSERT INTO vek.Keyed VALUES (2, 'A')")), EDatabaseError);

    // A view in an attached schema names its tables in that schema only.
    Run(QStringLiteral(
        "CREATE VIEW FarmJobs AS SELECT Farms.Farm, Jobs.JobNo FROM Farms INNER JOIN Jobs ON Farms.Farm = Jobs.Farm"));
    FCat->Exec(QStringLiteral(
        "INSERT INTO vek.Farms VALUES (1, 'Home'); INSERT INTO vek.Jobs (JobNo, Farm) VALUES (9, 'home')"));
    // The view is not in the fake catalogue, so the query names its schema. The match of 'Home'
    // with 'home' shows that the columns' collation holds inside the view too.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM vek.FarmJobs")), "Home|9");
    Run(QStringLiteral("DROP VIEW FarmJobs"));
}

TEST_F(SqlTranslatorTest, CountersAreNumberedAndNeverReused)
{
    // A counter that is the whole primary key. A number given by hand moves the count on, so the
    // row after 100 gets 101.
    Run(QStringLiteral("CREATE TABLE Sole (ID COUNTER PRIMARY KEY, Name TEXT(10))"));
    FCat->Exec(QStringLiteral("INSERT INTO vek.Sole (Name) VALUES ('a'); INSERT INTO vek.Sole (ID, Name) VALUES (100, "
                              "'b'); INSERT INTO vek.Sole (Name) VALUES ('c')"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID FROM Sole ORDER BY ID")), "1,100,101");

    // Here the counter is one of two key columns. SQLite's own row key is a single column, so it
    // cannot number this one, and the translation must see to it by other means.
    Run(QStringLiteral("CREATE TABLE Perennials (ClientID LONG, AutoRecID COUNTER, CropID LONG, CONSTRAINT pk PRIMARY "
                       "KEY (ClientID, AutoRecID))"));
    FCat->Exec(QStringLiteral("INSERT INTO vek.Perennials (ClientID, CropID) VALUES (0, 1); INSERT INTO vek.Perennials "
                              "(ClientID, CropID) VALUES (0, 2)"));
    // The row with number 2 is the highest when it is deleted; the next one still gets 3, where
    // the highest number left plus one would give 2 again.
    FCat->Exec(QStringLiteral(
        "DELETE FROM vek.Perennials WHERE CropID = 2; INSERT INTO vek.Perennials (ClientID, CropID) VALUES (0, 3)"));
    FCat->Exec(QStringLiteral("INSERT INTO vek.Perennials (ClientID, AutoRecID, CropID) VALUES (0, 50, 4); INSERT INTO "
                              "vek.Perennials (ClientID, CropID) VALUES (0, 5)"));
    // Sorted by crops 1, 3, 4 and 5: the number 2 is gone for good, 50 was given by hand and 51
    // follows it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AutoRecID FROM Perennials ORDER BY CropID")), "1,3,50,51");
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsPrimary FROM MSysIndexes WHERE TableName = 'Perennials'")), "-1");

    // A column with a trigger can still be dropped.
    Run(QStringLiteral("ALTER TABLE Perennials DROP COLUMN CropID"));
    // The Yes/No column brings triggers that normalise its values, and SQLite does not drop a
    // column that a trigger uses. The translation has to remove them first, and the count of 0
    // shows that none is left behind.
    Run(QStringLiteral("CREATE TABLE Flags (F YESNO, G LONG)"));
    Run(QStringLiteral("ALTER TABLE Flags DROP COLUMN F"));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT count(*) FROM vek.sqlite_master WHERE type = 'trigger' AND tbl_name = 'Flags'")),
        "0");
}

TEST_F(SqlTranslatorTest, SavedParameterQueriesExpandInPlace)
{
    // The stored text declares its own parameter, Since, which must become a parameter of whatever
    // statement reads from the query.
    FCat->Queries << TSavedQuery{
        QStringLiteral("vek"), QStringLiteral("RecentJobs"),
        QStringLiteral("PARAMETERS Since DateTime; SELECT JobNo FROM Jobs WHERE TheDate >= Since"),
        QStringLiteral("parameter")};
    // Its text is a mere stub: the kind is what marks it as a crosstab, and the last line of the
    // test expects it to be refused as a table.
    FCat->Queries << TSavedQuery{QStringLiteral("vek"), QStringLiteral("JobsByFarm"), QStringLiteral("TRANSFORM ..."),
                                 QStringLiteral("crosstab")};
    FCat->Exec(QStringLiteral("INSERT INTO vek.Jobs (JobNo, TheDate) VALUES (1, 38000), (2, 38100)"));
    const TTranslation t = Translate(QStringLiteral("SELECT * FROM RecentJobs WHERE JobNo > :min"));
    // The statement's own parameters come first, then those of the expanded query.
    EXPECT_EQ(t.ParamNames.join(u',').toStdString(), "min,Since");
    // The values follow ParamNames: min is 0 and Since is 38050. Job 2 has day 38100 and passes,
    // job 1 has 38000 and does not. In the other order no row would be found.
    EXPECT_EQ(Run(t, {0.0, 38050.0}).join(u',').toStdString(), "2");
    EXPECT_THROW(Translate(QStringLiteral("SELECT * FROM JobsByFarm")), EDatabaseError);
}

TEST_F(SqlTranslatorTest, CacheTranslatesEachTextOncePerSchema)
{
    TSqlTranslationCache cache;
    const auto a = cache.Get(QStringLiteral("SELECT * FROM Jobs"), *FCat);
    // The same text under the same default schema gives back the entry made before.
    EXPECT_EQ(cache.Get(QStringLiteral("SELECT * FROM Jobs"), *FCat), a);
    FCat->Default = QStringLiteral("work");
    // A table name without a schema may mean another table when the default changes, so the schema
    // is part of what an entry is found by.
    EXPECT_NE(cache.Get(QStringLiteral("SELECT * FROM Jobs"), *FCat), a);
    // A text that attaches a file is not kept: the attachment may be gone next time.
    cache.Get(QStringLiteral("SELECT * FROM Config IN 'C:\\Clients\\C2.mdb'"), *FCat);
    // The two entries are the Jobs query under vek and the same query under work; the one with the
    // IN clause has left none.
    EXPECT_EQ(cache.Count(), 2);
}

TEST(SqlTranslatorQuoteName, BareOnlyForPlainNamesThatAreNoKeyword)
{
    // Keywords are recognised in any letter case. A leading digit, a blank, a hyphen, a letter
    // outside ASCII and the empty name also call for brackets, while a leading underscore and
    // later digits do not.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"Paddocks", u"Paddocks"},     {u"_Crop2", u"_Crop2"},     {u"select", u"[select]"},
        {u"Order", u"[Order]"},         {u"2020", u"[2020]"},       {u"Crop Year", u"[Crop Year]"},
        {u"Größe", u"[Größe]"},         {u"", u"[]"},               {u"Ab-c", u"[Ab-c]"},
        {u"Name\n", u"Name\n"},         {u"Name\n\n", u"[Name\n\n]"}, {u"\n", u"[\n]"},
    };
    for (const auto &[name, quoted] : cases)
        EXPECT_EQ(SqlTranslator::QuoteName(QString::fromUtf16(name)), QString::fromUtf16(quoted))
            << QString::fromUtf16(name).toStdString();
}
