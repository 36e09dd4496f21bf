// The register's work table on the animal fixture: the animals of every show item, the joined conditions and the
// report statement, the quick-filter conditions of hostile texts, the order-by clauses, the sort rows kept across
// runs, the one-row refresh that keeps the row when its insert fails, the fall-back collection of a group
// operation's animals, and the tag-file filter filled in batches.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/TagFile.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace AnimalRegister;

class RegisterWorkTable : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 8, 1) + 0.5; };
        AnimalFixture::Build();
    }
    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The AnimalIDs the work table holds after a show of the item (plus a quick-filter condition).
    static QStringList Shown(int Tag, const QString &QuickFilter = QString())
    {
        TShowFilter filter;
        EXPECT_TRUE(ShowItemFilter(Tag, filter)) << Tag;
        BuildWorkTable(JoinConditions({filter.Condition, QuickFilter}), filter.Join);
        return QueryRows(QStringLiteral("SELECT AnimalID FROM ") + IARMainTableName() + QStringLiteral(" ORDER BY AnimalID"));
    }
};

TEST_F(RegisterWorkTable, EveryShowItemListsItsAnimals)
{
    // The fixture places every animal: the sire is taken out of his mob, the dam goes off the farm.
    Exec("UPDATE SA_AllAnimals SET OffFarm = False");
    Exec("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE AnimalID = 1");
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID = 2");
    Exec("UPDATE SA_AllAnimals SET JustImported = True, MissingImportData = True WHERE AnimalID = 6");
    Exec("UPDATE SA_TraitRecs SET IsValidTrait = False WHERE AnimalID = 3");
    const struct {
        int Tag;
        QStringList IDs;
    } cases[] = {
        {stAssignedOrOffFarm, {"2", "3"}},
        {stUnassigned, {"1"}},
        {stMales, {"1", "6", "8", "10"}},
        {stFemales, {"2", "3", "7", "9"}},
        {stNeuter, {"4"}},
        {stCurrent, {"1", "3"}},
        {stNonCurrent, {"2", "4", "5", "6", "7", "8", "9", "10"}},
        // The daughter's treatment keeps her safe until 14 days after it.
        {stQuarantine, {"3"}},
        {stInvalidRecords, {"3"}},
        {stJustImported, {"6"}},
        {stMissingImportData, {"6"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Shown(c.Tag), c.IDs) << c.Tag;
    // A safe date in the past is no quarantine.
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2026, 1, 1); };
    EXPECT_EQ(Shown(stQuarantine), QStringList());
    TShowFilter search;
    EXPECT_FALSE(ShowItemFilter(stFilter, search));
}

TEST_F(RegisterWorkTable, TheTagFileItemShowsTheFilteredAnimalsOfTheUser)
{
    const QStringList lines{QStringLiteral("Tag,Weight"), QStringLiteral("af00003 , 40"), QStringLiteral("\"AF 00006\",41"),
                            QStringLiteral("NOSUCH,1")};
    TagFile::TReadOptions options;
    options.HeaderLines = 1;
    TagFile::TTagItems tags;
    QStringList rejected;
    TagFile::ReadTags(lines, options, tags, rejected);
    TagFile::FilterByTagList(tags, TagFile::kkVisualID);
    // Another user's rows are not shown.
    Exec("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, 99, 1, 'AF00001')");
    EXPECT_EQ(Shown(stFromCSV), (QStringList{"3", "6"}));
    // With a quick filter the conditions join; the report names the join.
    TShowFilter filter;
    ShowItemFilter(stFromCSV, filter);
    const QString condition = JoinConditions({filter.Condition, QuickFilterCondition(0, QStringLiteral("AF00006"))});
    EXPECT_EQ(ReportStatement(filter.Join, condition),
              QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails INNER JOIN SA_AllAnimalsCSVFilter "
                             "AS IARCSVFilter ON IARCSVFilter.AnimalID = SA_AllAnimalsDetails.AnimalID  WHERE  "
                             "(IARCSVFilter.UserID = 5) AND (VisualID LIKE 'AF00006*')"));
    EXPECT_EQ(Shown(stFromCSV, QuickFilterCondition(0, QStringLiteral("AF00006"))), QStringList{"6"});
}

TEST_F(RegisterWorkTable, AnEmptyConditionWithAQuickFilterBuildsAndReports)
{
    // An empty search condition and a quick filter: no dangling AND, and the report has its WHERE only then.
    EXPECT_EQ(JoinConditions({QString(), QStringLiteral("(VisualID LIKE 'AF*')")}), QStringLiteral("(VisualID LIKE 'AF*')"));
    EXPECT_EQ(JoinConditions({QStringLiteral(" "), QString()}), QString());
    EXPECT_EQ(ReportStatement(QString(), QString()), QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails"));
    BuildWorkTable(JoinConditions({QString(), QuickFilterCondition(4, QStringLiteral("1"))}), QString());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM ") + IARMainTableName() + QStringLiteral(" ORDER BY AnimalID")),
              (QStringList{"1", "10"}));
    // Rebuilding drops the earlier table.
    BuildWorkTable(QStringLiteral("(AnimalID = -1)"), QString());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ") + IARMainTableName()), QStringList{"0"});
}

TEST_F(RegisterWorkTable, QuickFilterPatternsMatchTheirField)
{
    const struct {
        int Field;
        const char *Text, *Condition;
        QStringList IDs;
    } cases[] = {
        {0, "af0000", "(VisualID LIKE 'af0000*')", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {3, "24", "(VIDYear LIKE '*24')", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {3, "25", "(VIDYear LIKE '*25')", {}},
        {2, "A?", "(VIDTag LIKE 'A?*')", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {5, "", "", {}},
    };
    for (const auto &c : cases) {
        const QString condition = QuickFilterCondition(c.Field, QLatin1String(c.Text));
        EXPECT_EQ(condition, QLatin1String(c.Condition)) << c.Text;
        if (!condition.isEmpty()) {
            BuildWorkTable(condition, QString());
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM ") + IARMainTableName() +
                                QStringLiteral(" ORDER BY AnimalID")),
                      c.IDs)
                << c.Text;
        }
    }
    EXPECT_EQ(QuickFilterCondition(6, QStringLiteral("x")), QString());
    // Hostile texts: each either gives a condition the table can be built with, or raises before any SQL.
    for (const QString &text : TestSupport::HostileNames()) {
        QString condition;
        try {
            condition = QuickFilterCondition(1, text);
        } catch (const std::exception &) {
            EXPECT_TRUE(text.contains(u'\'') && text.contains(u'"')) << text.toStdString();
            continue;
        }
        EXPECT_NO_THROW(BuildWorkTable(condition, QString())) << text.toStdString();
    }
}

TEST(RegisterSorting, OrderByClausesAndCaptions)
{
    const struct {
        TSortList List;
        const char *Clause;
    } cases[] = {
        {{}, "ORDER BY VisualID"},
        {{{"Sex", 1}}, "ORDER BY [Sex], VisualID"},
        {{{"Sex", 2}, {"BirthDate", 1}}, "ORDER BY [Sex] DESC, [BirthDate], VisualID"},
        {{{"VisualID", 2}}, "ORDER BY [VisualID] DESC"},
        {{{"Age", 1}, {"visualid", 1}}, "ORDER BY [Age], [visualid]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OrderByClause(c.List), QLatin1String(c.Clause));

    TSortList list;
    ApplySortTag(list, QStringLiteral("Sex"), 1);
    ApplySortTag(list, QStringLiteral("Age"), 2);
    ApplySortTag(list, QStringLiteral("sex"), 2); // a known field keeps its place
    EXPECT_EQ(list, (TSortList{{"Sex", 2}, {"Age", 2}}));
    ApplySortTag(list, QStringLiteral("Sex"), 3);
    ApplySortTag(list, QStringLiteral("Missing"), 3);
    EXPECT_EQ(list, (TSortList{{"Age", 2}}));

    EXPECT_EQ(SortedCaption(QStringLiteral("Age~(Years)"), 2, 1), QStringLiteral("Age~(Years)~(Z-A) 1"));
    EXPECT_EQ(UnsortedCaption(QStringLiteral("Age~(Years)~(Z-A) 1")), QStringLiteral("Age~(Years)"));
    EXPECT_EQ(UnsortedCaption(QStringLiteral("Sex~(A-Z) 2")), QStringLiteral("Sex"));
    EXPECT_EQ(UnsortedCaption(QStringLiteral("Sex")), QStringLiteral("Sex"));
}

TEST_F(RegisterWorkTable, TheSortListIsKeptAcrossRuns)
{
    SaveSortList({{"Sex", 2}, {"BirthDate", 1}});
    EXPECT_EQ(QueryRows("SELECT Domain, Value1, Value2 FROM Config WHERE Domain LIKE 'IAR[_]Sort*' ORDER BY Domain"),
              (QStringList{"IAR_SortColumn00|Sex|2", "IAR_SortColumn01|BirthDate|1", "IAR_SortColumnCount|2|-"}));
    ConfigFiler::FinaliseConfigFiler();
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
    EXPECT_EQ(LoadSortList(), (TSortList{{"Sex", 2}, {"BirthDate", 1}}));
    // An entry without a field or with no direction is not taken.
    ConfigFiler::SetConfigStringMultiple(1, QStringLiteral("IAR_SortColumn01"), QStringLiteral("Age"), QStringLiteral("x"),
                                         {}, {}, {});
    EXPECT_EQ(LoadSortList(), (TSortList{{"Sex", 2}}));
}

TEST_F(RegisterWorkTable, TheCurrentRowIsReplacedOrKept)
{
    BuildWorkTable(QString(), QString());
    const QString columns = QStringLiteral("AnimalID, VisualID, NickName, Sex, Status, Age, AgeDays, SireVID");
    const QString row = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM %1 WHERE AnimalID = 3");
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET NickName = 'Renamed', Sex = 'N', Status = 2 WHERE AnimalID = 3"));
    RefreshWorkRow(3);
    // Every column is copied, the view's read-only ones included.
    EXPECT_EQ(QueryRows(row.arg(IARMainTableName())), QueryRows(row.arg(QStringLiteral("SA_AllAnimalsDetails"))));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ") + IARMainTableName()), QStringList{"10"});

    // A failing insert leaves the old row.
    const QStringList before = QueryRows(row.arg(IARMainTableName()));
    RawSQL(ClientFile(),
           QStringLiteral("CREATE TRIGGER fail_iar BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
               .arg(IARMainTableName()));
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET NickName = 'Again' WHERE AnimalID = 3"));
    EXPECT_ANY_THROW(RefreshWorkRow(3));
    EXPECT_EQ(QueryRows(row.arg(IARMainTableName())), before);
}

TEST_F(RegisterWorkTable, GroupOperationsFallBackToTheShownAnimalsOfTheirMode)
{
    Exec("UPDATE SA_AllAnimals SET OffFarm = False, MobID = -99, PdkID = -99");
    Exec("UPDATE SA_AllAnimals SET MobID = 7, PdkID = 8 WHERE AnimalID IN (1, 2)");
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID IN (2, 3)");
    BuildWorkTable(QString(), QString());
    const struct {
        int Mode;
        QStringList IDs;
    } cases[] = {{0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
                 {1, {"4", "5", "6", "7", "8", "9", "10"}},
                 {2, {"1"}}};
    for (const auto &c : cases) {
        TAnimalList list;
        CollectWorkTableAnimals(c.Mode, list);
        QStringList ids;
        for (int i = 0; i < list.Count(); ++i) {
            ids << QString::number(list.Items(i)->AnimalID);
            EXPECT_TRUE(list.Items(i)->Selected);
            EXPECT_EQ(list.Items(i)->VisualID, AnimalFixture::VisualIDOf(list.Items(i)->AnimalID));
        }
        EXPECT_EQ(ids, c.IDs) << c.Mode;
    }
}

TEST_F(RegisterWorkTable, TextAfterWhereAndJobs)
{
    EXPECT_EQ(TextAfterWhere(QStringLiteral("SELECT * FROM X WHERE (Sex = 'M')")), QStringLiteral("(sex = 'm')"));
    EXPECT_EQ(TextAfterWhere(QStringLiteral("SELECT * FROM X")), QString());
    EXPECT_EQ(TextAfterWhere(QStringLiteral("SELECT Somewhere FROM X WHERE A = 1")), QStringLiteral("from x where a = 1"));
    EXPECT_EQ(IARMainTableName(), QStringLiteral("z5_IARMain"));
    EXPECT_TRUE(AnimalHasJobs(AnimalFixture::Daughter));
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 77, 'NOJOBS')");
    EXPECT_FALSE(AnimalHasJobs(77));
}

} // namespace
