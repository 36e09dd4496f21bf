// The foreign-key metadata is complete: every client column that looks like a reference to a master list is
// its own table's key, has a FieldList row naming an existing target, or is a reviewed exemption.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ListFieldReferences.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// One line of the exemption file. Text keeps the pattern as written for the failure message, and
// Used records whether it excused at least one column.
struct TExemption {
    QRegularExpression Pattern;
    QString Text;
    bool Used = false;
};

// Reads the reviewed exemptions, one per line. Format errors are reported through EXPECT, so
// reading goes on and one run shows all the bad lines.
QList<TExemption> ReadExemptions()
{
    QFile file(TestSupport::SourcePath(QStringLiteral("tests/vek/lists/FieldListExemptions.txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<TExemption> list;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        // A comment needs its # in the first column; with a space before it the line is taken as
        // an entry and fails the format check.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        EXPECT_EQ(parts.size(), 2) << "pattern, tab, reason: " << line.toStdString();
        // value(1) gives an empty string when the line has no tab, so a malformed line fails here
        // without an out-of-range access. parts[0] exists in any case, because split returns at
        // least one part.
        EXPECT_FALSE(parts.value(1).trimmed().isEmpty()) << "an exemption needs its reason: " << line.toStdString();
        // The converted wildcard is anchored at both ends, so a pattern has to cover the whole
        // "table.column" text: "*.batchid" matches "chemrecsbatch.batchid", while "batchid" alone
        // matches nothing.
        list.append({QRegularExpression(QRegularExpression::wildcardToRegularExpression(parts[0]),
                                        QRegularExpression::CaseInsensitiveOption),
                     parts[0]});
    }
    return list;
}

// Integer columns named like an ID or a unit, and the text key Class of harvest classes.
bool LooksLikeAReference(const QString &Name, TFieldType Type)
{
    // This test comes before the type test because Class holds text and would otherwise be turned
    // away as a non-integer.
    if (Name.compare(QLatin1String("Class"), Qt::CaseInsensitive) == 0)
        return true;
    if (Type != ftInteger && Type != ftSmallint && Type != ftWord)
        return false;
    // The names are anchored at the end only, so GrowthID, PurchUnits and NumeratorUnitID all
    // match. So would an integer column whose name merely ends in these letters, such as "Paid";
    // that kind of column needs an exemption.
    static const QRegularExpression names(QStringLiteral("(ID|Unit|Units|UnitPer|UnitsPer)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return names.match(Name).hasMatch();
}

// SoleKey is true when the column by itself forms the primary key, which makes it the table's own
// number and not a reference.
struct TColumnInfo {
    TFieldType Type = ftUnknown;
    bool SoleKey = false;
};

// Reads the real structure of the client database into Columns and loads the FieldList seed, so
// the tests compare the metadata with the tables as they exist. The names are held in lower case
// because the two sources may differ in case.
class FieldListMetadata : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
        TStringList names;
        ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QStringLiteral("*"), false, false, names);
        for (int i = 0; i < names.Count(); ++i) {
            TovTable table;
            table.SetDatabaseName(QStringLiteral("VekLocal"));
            table.SetTableName(names[i]);
            table.Open();
            // The key text stays empty for a table without a primary index, and no column is then
            // marked as a sole key.
            QString key;
            table.IndexDefs().Update();
            // A key made of several columns lists all of them in Fields, so it equals no single
            // column name. Its parts therefore remain candidates: in a table keyed by crop and
            // pest, both columns still need a FieldList row.
            for (int k = 0; k < table.IndexDefs().Count(); ++k)
                if (table.IndexDefs()[k].Options.Contains(ixPrimary))
                    key = table.IndexDefs()[k].Fields;
            std::map<QString, TColumnInfo> &columns = Columns[names[i].toLower()];
            for (TField *f : table.Fields())
                columns[f->FieldName().toLower()] = {f->DataType(),
                                                     key.compare(f->FieldName(), Qt::CaseInsensitive) == 0};
            table.Close();
        }
    }
    // Lowers both names to match how Columns is keyed. An unknown table and an unknown column give
    // the same false answer.
    bool Exists(const QString &Table, const QString &Column) const
    {
        auto t = Columns.find(Table.toLower());
        return t != Columns.end() && t->second.count(Column.toLower()) > 0;
    }

    // Table -> column -> information, names in lower case.
    std::map<QString, std::map<QString, TColumnInfo>> Columns;
};

} // namespace

TEST_F(FieldListMetadata, EveryReferenceColumnIsAKeyListedOrExempt)
{
    // Guards against a hollow pass: with no tables read, the loops below would find nothing to
    // complain about.
    ASSERT_GT(Columns.size(), 100u);
    const QList<ListFieldReferences::TFieldReference> refs = ListFieldReferences::AllReferences();
    ASSERT_FALSE(refs.isEmpty());
    QSet<QString> listed, toMobs;
    for (const ListFieldReferences::TFieldReference &r : refs) {
        // The key has the form "table.column" in lower case, the same form that is built from
        // Columns further down; the two must stay alike or the lookups miss.
        listed.insert(r.TableName.toLower() + QLatin1Char('.') + r.FieldName.toLower());
        // A mob column counts as covered only when its row points to LS_MobsList.MobID; a row to
        // some other target does not satisfy the mob check.
        if (r.ForeignKeyTable.compare(QLatin1String("LS_MobsList"), Qt::CaseInsensitive) == 0 &&
            r.ForeignKeyField.compare(QLatin1String("MobID"), Qt::CaseInsensitive) == 0)
            toMobs.insert(r.TableName.toLower() + QLatin1Char('.') + r.FieldName.toLower());
        EXPECT_TRUE(Exists(r.TableName, r.FieldName))
            << "no column " << r.TableName.toStdString() << "." << r.FieldName.toStdString();
        EXPECT_TRUE(Exists(r.ForeignKeyTable, r.ForeignKeyField))
            << r.TableName.toStdString() << "." << r.FieldName.toStdString() << " names a missing target "
            << r.ForeignKeyTable.toStdString() << "." << r.ForeignKeyField.toStdString();
    }

    QList<TExemption> exemptions = ReadExemptions();
    QStringList unlisted, mobColumns;
    int references = 0;
    for (const auto &[table, columns] : Columns)
        for (const auto &[column, info] : columns) {
            // A table's own key is skipped here, before it is counted as a reference.
            if (!LooksLikeAReference(column, info.Type) || info.SoleKey)
                continue;
            ++references;
            const QString name = table + QLatin1Char('.') + column;
            // A mob column has no exemption: the diary's mob filter finds its dates only through these rows.
            if (column.endsWith(QLatin1String("mobid")) && !toMobs.contains(name))
                mobColumns << name;
            // The mob check stands before this line on purpose. A mob column listed with a
            // different target would leave the loop here and never be reported.
            if (listed.contains(name))
                continue;
            bool exempt = false;
            // The loop does not stop at the first match, so overlapping patterns are all marked as
            // used. Columns with a FieldList row never get this far, so an exemption becomes stale
            // once all its columns have rows.
            for (TExemption &e : exemptions)
                if (e.Pattern.match(name).hasMatch())
                    exempt = e.Used = true;
            if (!exempt)
                unlisted << name;
        }
    // Another guard: if the name or type test stopped recognising columns, the lists of missing
    // rows would be empty for the wrong reason.
    EXPECT_GT(references, 200);
    EXPECT_TRUE(mobColumns.isEmpty()) << "mob columns without a FieldList row to LS_MobsList.MobID: "
                                      << mobColumns.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unlisted.isEmpty()) << "columns without a FieldList row: "
                                    << unlisted.join(QStringLiteral(", ")).toStdString();
    // An exemption that matches nothing is stale.
    for (const TExemption &e : exemptions)
        EXPECT_TRUE(e.Used) << "exemption matches no column: " << e.Text.toStdString();
}

TEST_F(FieldListMetadata, EveryClientTableIsRegistered)
{
    // The all-tables operations (deleting a list item with everything that refers to it, re-coding crops) reach
    // only the registered tables.
    ListsTestSupport::LoadQueriesSeed(QStringLiteral("TableList"));
    // The registered names are lowered like the keys of Columns, so the two sets can be compared
    // in both directions.
    QSet<QString> registered;
    auto query = dbUtil::OpenQueriesQuery(QStringLiteral("SELECT TableName FROM TableList"));
    for (query->First(); !query->Eof(); query->Next())
        registered.insert(query->Field(0)->AsString().toLower());
    QStringList missing;
    // Tables whose names begin with z may be left unregistered. The reverse check below makes no
    // such exception: a registered name must exist whatever its first letter.
    for (const auto &[table, columns] : Columns)
        if (!table.startsWith(QLatin1Char('z')) && !registered.contains(table))
            missing << table;
    EXPECT_TRUE(missing.isEmpty()) << "client tables missing from TableList: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    for (const QString &name : registered)
        EXPECT_TRUE(Columns.count(name) > 0) << "TableList names no client table: " << name.toStdString();
}

TEST_F(FieldListMetadata, AColumnReferringToTwoListsHasARowForEach)
{
    // The targets are compared as a list, so the test also fixes the order in which AllReferences
    // returns the two rows. Unlike the completeness test, the names are compared with their exact
    // case.
    QStringList targets;
    for (const ListFieldReferences::TFieldReference &r : ListFieldReferences::AllReferences())
        if (r.TableName == QLatin1String("CMonRecs") && r.FieldName == QLatin1String("ProblemID"))
            targets << r.ForeignKeyTable + QLatin1Char('.') + r.ForeignKeyField;
    EXPECT_EQ(targets, QStringList({QStringLiteral("CMonItemsMaster.ItemID"), QStringLiteral("TargetsList.ItemID")}));

    // The readers that want one row per column take distinct pairs.
    auto query = dbUtil::OpenQueriesQuery(
        QStringLiteral("SELECT DISTINCT TableName, FieldName FROM FieldList WHERE TableName = 'CMonRecs'"));
    // Each comparison adds 0 or 1. The two ProblemID rows differ only in their target, so DISTINCT
    // over table and field has to fold them into one.
    int problem = 0;
    for (query->First(); !query->Eof(); query->Next())
        problem += query->FieldByName(QStringLiteral("FieldName"))->AsString() == QLatin1String("ProblemID");
    EXPECT_EQ(problem, 1);

    // The lookup in the other direction, from a target to the columns that refer to it. The names
    // below are samples that must be among the results; further columns are allowed.
    QStringList units;
    for (const ListFieldReferences::TFieldReference &r :
         ListFieldReferences::ReferencesTo(QStringLiteral("Units"), QStringLiteral("UnitID")))
        units << r.TableName + QLatin1Char('.') + r.FieldName;
    for (const char *column : {"Consumables.PurchUnits", "Consumables.ApplUnits", "Consumables.SundUnitId",
                               "CropNames.PlantUnits", "CropNames.HarvestUnit", "CropVarieties.SeedCostUnit",
                               "ConsumablesActiveIngredients.NumeratorUnitID", "Packages.UnitID"})
        EXPECT_TRUE(units.contains(QLatin1String(column))) << column;
}
