// The register's work table on the animal fixture: the animals of every show item, the joined conditions and the
// report statement, the quick-filter conditions of hostile texts, the order-by clauses, the sort rows kept across
// runs, the one-row refresh that keeps the row when its insert fails, the fall-back collection of a group
// operation's animals, and the tag-file filter filled in batches.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "vek/animals/AnimalHistory.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/TagFile.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace AnimalRegister;

// Tests derived from this fixture run against its animal data through the register's own calls.
// The helper goes the whole way from show item to table: ShowItemFilter gives a condition and a
// join, JoinConditions adds the quick filter, and BuildWorkTable makes the table that is read
// back.
class RegisterWorkTable : public TAnimalDataFixture {
protected:
    // The AnimalIDs the work table holds after a show of the item (plus a quick-filter condition).
    static QStringList Shown(int Tag, const QString &QuickFilter = QString())
    {
        TShowFilter filter;
        // A failed expectation here is only recorded, and the build goes on with whatever the
        // filter holds. An ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(ShowItemFilter(Tag, filter)) << Tag;
        // The join has to travel with the condition. The tag-file item's condition names
        // IARCSVFilter, an alias that exists only through its join.
        BuildWorkTable(JoinConditions({filter.Condition, QuickFilter}), filter.Join);
        // Rows come back as texts but are sorted by the database as numbers, so "10" follows "9"
        // in the expected lists.
        return QueryRows(QStringLiteral("SELECT AnimalID FROM ") + IARMainTableName() + QStringLiteral(" ORDER BY AnimalID"));
    }
};

TEST_F(RegisterWorkTable, EveryShowItemListsItsAnimals)
{
    // The fixture places every animal: the sire is taken out of his mob, the dam goes off the farm.
    Exec("UPDATE SA_AllAnimals SET OffFarm = False");
    // With both IDs at -99 and the animal still on the farm, it is the one that stUnassigned
    // lists; it stays in stCurrent as well.
    Exec("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE AnimalID = 1");
    // The dam now appears in stAssignedOrOffFarm by being off the farm, while animal 3 appears
    // there by its place.
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID = 2");
    Exec("UPDATE SA_AllAnimals SET JustImported = True, MissingImportData = True WHERE AnimalID = 6");
    Exec("UPDATE SA_TraitRecs SET IsValidTrait = False WHERE AnimalID = 3");
    // Each item is checked against its full list, so an animal too many fails as surely as one
    // missing. Animals 4 to 10 are non-current although OffFarm was reset for them, so that flag
    // alone does not decide the item. Animal 5 is in none of the three sex lists.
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
    // Shown builds the table anew for each item, so no case depends on the one before it.
    for (const auto &c : cases)
        EXPECT_EQ(Shown(c.Tag), c.IDs) << c.Tag;
    // A safe date in the past is no quarantine.
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2026, 1, 1); };
    // The data is unchanged and only the registered clock has moved, so the quarantine condition
    // follows the current date and not a stored state. Animal 3, listed a moment ago, is gone.
    EXPECT_EQ(Shown(stQuarantine), QStringList());
    TShowFilter search;
    // stFilter has no fixed condition, and the false result says so. A caller must check the
    // result before using the filter.
    EXPECT_FALSE(ShowItemFilter(stFilter, search));
}

TEST_F(RegisterWorkTable, TheTagFileItemShowsTheFilteredAnimalsOfTheUser)
{
    // One header line, then tags with a trailing blank, with quotes and an inner blank, and with
    // no animal. After reading, "af00003 " and "AF 00006" match the animals AF00003 and AF00006,
    // whatever their case; NOSUCH adds nothing to the shown list.
    const QStringList lines{QStringLiteral("Tag,Weight"), QStringLiteral("af00003 , 40"), QStringLiteral("\"AF 00006\",41"),
                            QStringLiteral("NOSUCH,1")};
    TagFile::TReadOptions options;
    options.HeaderLines = 1;
    TagFile::TTagItems tags;
    QStringList rejected;
    TagFile::ReadTags(lines, options, tags, rejected);
    // This writes the tag list into SA_AllAnimalsCSVFilter, where the show item looks for it. It
    // must therefore run before the table is built.
    TagFile::FilterByTagList(tags, TagFile::kkVisualID);
    // Another user's rows are not shown.
    Exec("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, 99, 1, 'AF00001')");
    // Animal 1 has a filter row too, but under user 99. The item's condition takes only the rows
    // of user 5, which the fixture runs as.
    EXPECT_EQ(Shown(stFromCSV), (QStringList{"3", "6"}));
    // With a quick filter the conditions join; the report names the join.
    TShowFilter filter;
    ShowItemFilter(stFromCSV, filter);
    const QString condition = JoinConditions({filter.Condition, QuickFilterCondition(0, QStringLiteral("AF00006"))});
    // The whole text is compared, double blanks included. Selecting SA_AllAnimalsDetails.* keeps
    // the filter table's own columns out of the report, and the brackets around each condition
    // keep an OR inside one of them from reaching across the AND.
    EXPECT_EQ(ReportStatement(filter.Join, condition),
              QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails INNER JOIN SA_AllAnimalsCSVFilter "
                             "AS IARCSVFilter ON IARCSVFilter.AnimalID = SA_AllAnimalsDetails.AnimalID  WHERE  "
                             "(IARCSVFilter.UserID = 5) AND (VisualID LIKE 'AF00006*')"));
    // The quick filter narrows the list and does not replace it: of 3 and 6 only 6 is left.
    EXPECT_EQ(Shown(stFromCSV, QuickFilterCondition(0, QStringLiteral("AF00006"))), QStringList{"6"});
}

TEST_F(RegisterWorkTable, AnEmptyConditionWithAQuickFilterBuildsAndReports)
{
    // An empty search condition and a quick filter: no dangling AND, and the report has its WHERE only then.
    EXPECT_EQ(JoinConditions({QString(), QStringLiteral("(VisualID LIKE 'AF*')")}), QStringLiteral("(VisualID LIKE 'AF*')"));
    // A condition of blanks counts as empty, so two such parts give an empty result and not "( )
    // AND".
    EXPECT_EQ(JoinConditions({QStringLiteral(" "), QString()}), QString());
    EXPECT_EQ(ReportStatement(QString(), QString()), QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails"));
    // The condition also has to be valid when it stands alone and without a join, so it is run
    // against the database and not only compared as text.
    BuildWorkTable(JoinConditions({QString(), QuickFilterCondition(4, QStringLiteral("1"))}), QString());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM ") + IARMainTableName() + QStringLiteral(" ORDER BY AnimalID")),
              (QStringList{"1", "10"}));
    // Rebuilding drops the earlier table.
    BuildWorkTable(QStringLiteral("(AnimalID = -1)"), QString());
    // No animal has the ID -1, so a count of 0 shows that the two rows of the build before are
    // gone. A build that finds nothing still leaves a table that can be queried.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ") + IARMainTableName()), QStringList{"0"});
}

TEST_F(RegisterWorkTable, QuickFilterPatternsMatchTheirField)
{
    // Each case gives the exact condition and the animals it finds. Most fields match from the
    // start, "af0000" becoming 'af0000*', while field 3 matches the end: "24" becomes '*24'. Case
    // is ignored, and a typed ? goes into the pattern as it is. An empty text gives no condition.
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
        // An empty condition means no filtering. Building with it would list all ten animals and
        // not the empty list of that case.
        if (!condition.isEmpty()) {
            BuildWorkTable(condition, QString());
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM ") + IARMainTableName() +
                                QStringLiteral(" ORDER BY AnimalID")),
                      c.IDs)
                << c.Text;
        }
    }
    // A field number beyond the known ones gives no condition, even with a text.
    EXPECT_EQ(QuickFilterCondition(6, QStringLiteral("x")), QString());
    // Hostile texts: each either gives a condition the table can be built with, or raises before any SQL.
    for (const QString &text : TestSupport::HostileNames()) {
        QString condition;
        try {
            // A text may be refused only when it holds both kinds of quote. One with a single
            // kind, or none, must come through as a condition, so a refusal of any other text
            // fails the test.
            condition = QuickFilterCondition(1, text);
        } catch (const std::exception &) {
            EXPECT_TRUE(text.contains(u'\'') && text.contains(u'"')) << text.toStdString();
            // The condition is still empty after a refusal; going on would build an unfiltered
            // table and prove nothing.
            continue;
        }
        // Only the statement's validity is checked here, not the rows: a quote that ended the
        // literal early would make the build raise.
        EXPECT_NO_THROW(BuildWorkTable(condition, QString())) << text.toStdString();
    }
}

TEST(RegisterSorting, OrderByClausesAndCaptions)
{
    // Direction 1 sorts upwards and 2 adds DESC. VisualID is appended as the last key to settle
    // ties, unless the list already has it in any case: {"visualid", 1} gets no second VisualID.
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
    // The second call for the sex field found the entry in spite of its case. It changed the
    // direction from 1 to 2 and left the entry ahead of Age, so the sort priority stays.
    EXPECT_EQ(list, (TSortList{{"Sex", 2}, {"Age", 2}}));
    // Tag 3 takes a field out of the list. For a field that is not in it, as in the next call,
    // nothing happens.
    ApplySortTag(list, QStringLiteral("Sex"), 3);
    ApplySortTag(list, QStringLiteral("Missing"), 3);
    EXPECT_EQ(list, (TSortList{{"Age", 2}}));

    // The arguments after the caption are the direction and the place in the sort order: 2 and 1
    // give "~(Z-A) 1".
    EXPECT_EQ(SortedCaption(QStringLiteral("Age~(Years)"), 2, 1), QStringLiteral("Age~(Years)~(Z-A) 1"));
    // Only the sort mark at the end is cut off. The caption has a "~" part of its own, so cutting
    // at the first "~" would lose "(Years)".
    EXPECT_EQ(UnsortedCaption(QStringLiteral("Age~(Years)~(Z-A) 1")), QStringLiteral("Age~(Years)"));
    EXPECT_EQ(UnsortedCaption(QStringLiteral("Sex~(A-Z) 2")), QStringLiteral("Sex"));
    EXPECT_EQ(UnsortedCaption(QStringLiteral("Sex")), QStringLiteral("Sex"));
}

TEST_F(RegisterWorkTable, TheSortListIsKeptAcrossRuns)
{
    SaveSortList({{"Sex", 2}, {"BirthDate", 1}});
    // One row for each field, numbered from 00, and one for the count. The brackets in the pattern
    // make the underscore an ordinary character.
    EXPECT_EQ(QueryRows("SELECT Domain, Value1, Value2 FROM Config WHERE Domain LIKE 'IAR[_]Sort*' ORDER BY Domain"),
              (QStringList{"IAR_SortColumn00|Sex|2", "IAR_SortColumn01|BirthDate|1", "IAR_SortColumnCount|2|-"}));
    // ConfigFiler is shut down and set up again, as between two runs, so that the list has to come
    // from the Config table. Mode and database must be set again before the first read.
    ConfigFiler::FinaliseConfigFiler();
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
    EXPECT_EQ(LoadSortList(), (TSortList{{"Sex", 2}, {"BirthDate", 1}}));
    // An entry without a field or with no direction is not taken.
    ConfigFiler::SetConfigStringMultiple(1, QStringLiteral("IAR_SortColumn01"), QStringLiteral("Age"), QStringLiteral("x"),
                                         {}, {}, {});
    // The count row still says 2, but "x" is no direction, so entry 01 is dropped and entry 00 is
    // kept.
    EXPECT_EQ(LoadSortList(), (TSortList{{"Sex", 2}}));
}

TEST_F(RegisterWorkTable, TheCurrentRowIsReplacedOrKept)
{
    BuildWorkTable(QString(), QString());
    const QString columns = QStringLiteral("AnimalID, VisualID, NickName, Sex, Status, Age, AgeDays, SireVID");
    // The table name is left open so that the same columns can be read from the work table and
    // from the view, and the two results compared directly.
    const QString row = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM %1 WHERE AnimalID = 3");
    // The work table is a copy: this change reaches the animal's record but not the work table
    // until the row is refreshed.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET NickName = 'Renamed', Sex = 'N', Status = 2 WHERE AnimalID = 3"));
    RefreshWorkRow(3);
    // Every column is copied, the view's read-only ones included.
    EXPECT_EQ(QueryRows(row.arg(IARMainTableName())), QueryRows(row.arg(QStringLiteral("SA_AllAnimalsDetails"))));
    // Still ten rows: the refresh replaced the animal's row and did not add a second one.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ") + IARMainTableName()), QStringList{"10"});

    // A failing insert leaves the old row.
    const QStringList before = QueryRows(row.arg(IARMainTableName()));
    // The trigger makes every insert into the work table fail from here on, which stops the
    // refresh at the point where the old row could already have been deleted.
    RawSQL(ClientFile(),
           QStringLiteral("CREATE TRIGGER fail_iar BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
               .arg(IARMainTableName()));
    // The record is changed once more so that the new row would differ from the old one. Otherwise
    // the comparison at the end could not tell them apart.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET NickName = 'Again' WHERE AnimalID = 3"));
    // The error must also reach the caller and not be swallowed once the old row is restored.
    EXPECT_ANY_THROW(RefreshWorkRow(3));
    EXPECT_EQ(QueryRows(row.arg(IARMainTableName())), before);
}

TEST_F(RegisterWorkTable, GroupOperationsFallBackToTheShownAnimalsOfTheirMode)
{
    // Everyone starts on the farm and without a place. After the next two updates animal 1 is
    // placed and on the farm, 2 is placed but off it, 3 is unplaced and off it, and 4 to 10 are
    // unplaced and on it.
    Exec("UPDATE SA_AllAnimals SET OffFarm = False, MobID = -99, PdkID = -99");
    Exec("UPDATE SA_AllAnimals SET MobID = 7, PdkID = 8 WHERE AnimalID IN (1, 2)");
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID IN (2, 3)");
    // The table is built after the updates because it copies the values it finds at that moment.
    BuildWorkTable(QString(), QString());
    // Mode 0 takes every shown animal, mode 1 those on the farm without a place, mode 2 those on
    // the farm with one. Animals 2 and 3 are off the farm and so appear in mode 0 only.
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
            // The collected animals arrive already selected and with their visual IDs.
            EXPECT_TRUE(list.Items(i)->Selected);
            EXPECT_EQ(list.Items(i)->VisualID, AnimalFixture::VisualIDOf(list.Items(i)->AnimalID));
        }
        EXPECT_EQ(ids, c.IDs) << c.Mode;
    }
}

TEST_F(RegisterWorkTable, TextAfterWhereAndJobs)
{
    EXPECT_EQ(TextAfterWhere(QStringLiteral("SELECT * FROM X WHERE (Sex = 'M')")), QStringLiteral("(Sex = 'M')"));
    // Without a WHERE the result is empty, which JoinConditions takes as no condition.
    EXPECT_EQ(TextAfterWhere(QStringLiteral("SELECT * FROM X")), QString());
    EXPECT_EQ(TextAfterWhere(QStringLiteral("SELECT Somewhere FROM X WHERE A = 1")), QStringLiteral("FROM X WHERE A = 1"));
    EXPECT_EQ(IARMainTableName(), QStringLiteral("z5_IARMain"));
    EXPECT_TRUE(AnimalHasJobs(AnimalFixture::Daughter));
    // The new animal gets a record but no job, so the false result comes from the missing jobs and
    // not from a missing animal.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 77, 'NOJOBS')");
    EXPECT_FALSE(AnimalHasJobs(77));
}

} // namespace

namespace {

TEST(TagFileColumns, ValuesOfAColumnAndTheColumnCount)
{
    // Columns count from 1, and a PriceColumn of 0 means there is none. Blanks inside a value are
    // removed, "af 001" giving "af001", and a comma in quotes does not split. The $ is dropped
    // only when the column asked for is the price column. An empty, blank or absent column gives
    // false and an empty value.
    const struct {
        const char *Line;
        int Column, PriceColumn;
        bool Found;
        const char *Value;
    } cases[] = {
        {"af 001,40,$12.50", 1, 0, true, "af001"},   {"af 001,40,$12.50", 3, 3, true, "12.50"},
        {"af 001,40,$12.50", 3, 0, true, "$12.50"},  {"\"a,b\",c", 1, 0, true, "a,b"},
        {"\"a,b\",c", 2, 0, true, "c"},              {"x,,z", 2, 0, false, ""},
        {"x", 2, 0, false, ""},                      {"  ", 1, 0, false, ""},
    };
    for (const auto &c : cases) {
        QString value;
        EXPECT_EQ(TagFile::GetCSVColumnValue(QLatin1String(c.Line), c.Column, c.PriceColumn, value), c.Found) << c.Line;
        EXPECT_EQ(value, QLatin1String(c.Value)) << c.Line << " " << c.Column;
    }
    EXPECT_EQ(TagFile::ColumnCount(QStringLiteral("a,b,c")), 3);
    // Counting stops at the first empty column: "a,,c" has 1, not 3.
    EXPECT_EQ(TagFile::ColumnCount(QStringLiteral("a,,c")), 1);
}

TEST(TagFileColumns, RepeatedTagsSkippedOrTakingTheLaterLine)
{
    // The first two lines carry the same tag in different case, so they make one item. "BAD TAG"
    // is accepted and becomes "badtag", since keys are kept in lower case without blanks.
    const QStringList lines{QStringLiteral("AF1,10,$1"), QStringLiteral("af1,20,$2"), QStringLiteral("BAD TAG,5,$5")};
    TagFile::TReadOptions o;
    o.WeightColumn = 2;
    o.PriceColumn = 3;
    o.OfferPrices = true;
    o.SkipDuplicates = true;
    TagFile::TTagItems tags;
    QStringList rejected;
    TagFile::ReadTags(lines, o, tags, rejected);
    ASSERT_EQ(tags.Count(), 2);
    EXPECT_EQ(tags.Strings(0), QStringLiteral("af1"));
    EXPECT_EQ(tags.Objects(0)->Price, 1); // skipped: the first line's
    // EntryFlags tells which values were offered: 2 with the price alone, and 3 further down, once
    // weights are offered as well.
    EXPECT_EQ(tags.Objects(0)->EntryFlags, 2);
    EXPECT_EQ(tags.Strings(1), QStringLiteral("badtag"));
    o.OfferWeights = true; // weights offered: no skipping
    TagFile::ReadTags(lines, o, tags, rejected);
    // SkipDuplicates is still set, but offering weights overrides it. The later line wins for both
    // values: weight 20 and price 2 in place of 10 and 1.
    EXPECT_EQ(tags.Objects(0)->Weight, 20);
    EXPECT_EQ(tags.Objects(0)->Price, 2);
    EXPECT_EQ(tags.Objects(0)->EntryFlags, 3);
    EXPECT_EQ(tags.Objects(0)->VisualID, QStringLiteral("af1"));
    o.VisualIDs = false;
    TagFile::ReadTags(lines, o, tags, rejected);
    // With VisualIDs off, the same column is taken as the electronic tag and the visual ID stays
    // empty.
    EXPECT_EQ(tags.Objects(0)->ElectronicID, QStringLiteral("af1"));
    EXPECT_EQ(tags.Objects(0)->VisualID, QString());
}

TEST_F(RegisterWorkTable, TheFilterIsFilledInBatchesByVisualOrElectronicTagsHostileOnesIncluded)
{
    const QStringList hostile = TestSupport::HostileNames();
    TagFile::TTagItems tags;
    // The number is chosen to need more than one batch. The first animals carry the hostile names
    // as visual IDs, the rest plain ones such as B400.
    for (int i = 0; i < 401; ++i) {
        // IDs from 5000 keep the new animals apart from the fixture's, so they can be counted on
        // their own.
        const int id = 5000 + i;
        const QString vid = i < hostile.size() ? hostile[i].toUpper() : QStringLiteral("B%1").arg(i);
        // Bound values let the hostile names into the table unchanged, whatever quotes they hold.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, ElectronicID) "
                                            "VALUES (1, :A, :V, :E)"),
                             {{QStringLiteral("A"), id}, {QStringLiteral("V"), vid},
                              {QStringLiteral("E"), QStringLiteral("982%1").arg(id)}});
        // The tags are in lower case and the stored IDs in upper case, so a match must ignore
        // case.
        tags.Add(vid.toLower(), std::make_unique<TAnimalObj>());
    }
    QStringList rejected;
    // The result is the number of batches: 401 tags take two, and the three tags further down take
    // one.
    EXPECT_EQ(TagFile::FillCSVFilter(tags, TagFile::kkVisualID, false, rejected), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimalsCSVFilter WHERE UserID = 5 AND AnimalID >= 5000"),
              QStringLiteral("401"));
    // Electronic tags: the rows carry them; no tags without an animal are added.
    TagFile::TTagItems eids;
    for (const QString &e : {QStringLiteral("9825000"), QStringLiteral("9825001"), QStringLiteral("NOSUCH")})
        eids.Add(e.toLower(), std::make_unique<TAnimalObj>());
    // The third argument asks for unknown tags to be added, but this has no effect for electronic
    // ones, so NOSUCH gets no row. The query that follows has no user condition and finds two
    // rows, so the 401 of the earlier fill were replaced.
    EXPECT_EQ(TagFile::FillCSVFilter(eids, TagFile::kkElectronicID, true, rejected), 1);
    EXPECT_EQ(QueryRows("SELECT AnimalID, VIDorEID FROM SA_AllAnimalsCSVFilter ORDER BY AnimalID"),
              (QStringList{"5000|9825000", "5001|9825001"}));
    // Visual tags with new tags added: a tag of no animal goes in without one.
    TagFile::TTagItems vids;
    for (const QString &v : {AnimalFixture::VisualIDOf(3), QStringLiteral("BRAND-NEW")})
        vids.Add(v.toLower(), std::make_unique<TAnimalObj>());
    TagFile::FillCSVFilter(vids, TagFile::kkVisualID, true, rejected);
    // A tag without an animal is stored with AnimalID -1, and in upper case although its key is in
    // lower case.
    EXPECT_EQ(QueryRows("SELECT AnimalID, VIDorEID FROM SA_AllAnimalsCSVFilter ORDER BY AnimalID"),
              (QStringList{"-1|BRAND-NEW", "3|AF00003"}));
    TagFile::FilterUnassignedVIDs();
    // The list of unassigned visual IDs also replaces the user's earlier rows, and its one entry
    // has no animal either.
    EXPECT_EQ(QueryRows("SELECT AnimalID, VIDorEID FROM SA_AllAnimalsCSVFilter"), QStringList{"-1|FREE-1"});
    // Clearing takes the current user's rows only: another user's register filter keeps its list.
    Exec(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) "
                        "VALUES (1, 77, 3, 'OTHER-USER')"));
    TagFile::ClearCSVFilter();
    EXPECT_EQ(QueryRows("SELECT UserID, VIDorEID FROM SA_AllAnimalsCSVFilter"), QStringList{"77|OTHER-USER"});
    TagFile::FillCSVFilter(vids, TagFile::kkVisualID, false, rejected);
    // Filling clears the user's old rows first, and that step too must leave the other user's row
    // alone.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimalsCSVFilter WHERE UserID = 77"), QStringLiteral("1"));
}

TEST_F(RegisterWorkTable, HistoryLoadersListTheAnimalsRecordsInOrder)
{
    using namespace AnimalHistory;
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SA_WeightBirths"), 2002);
    TKeyedList<TAnimalObj> progeny;
    LoadProgeny(AnimalFixture::Sire, progeny);
    QStringList kids;
    for (int i = 0; i < progeny.Count(); ++i)
        kids << progeny.Strings(i) + QLatin1Char(':') + QString::number(progeny.Objects(i)->Weight);
    EXPECT_EQ(kids, (QStringList{"3:41.5", "4:0", "5:0", "6:0"}));
    // The list still holds the sire's four offspring. A count of 0 shows that the loader empties
    // the list it is given, so lists can be used again.
    LoadProgeny(AnimalFixture::Grandson, progeny);
    EXPECT_EQ(progeny.Count(), 0);

    // Movements: the alter-number row of comment 2 is not listed; a transfer out written by another unit reads as a
    // transfer in from it, its ID standing in when the unit is gone.
    Exec(QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, Sequence, TheDate, FromMobID, FromPdkID, "
                        "ToMobID, ToPdkID) VALUES (2, 3, 950, 1, 46000, 0, 0, 0, 0)"));
    Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID) VALUES (2, 3, "
                        "950, 1, 46000, 1166)"));
    TKeyedList<TMovementsObj> moves;
    LoadMovements(AnimalFixture::Daughter, moves);
    QStringList texts;
    for (int i = 0; i < moves.Count(); ++i)
        texts << QStringLiteral("%1|%2|%3").arg(moves.Objects(i)->JobNo).arg(moves.Objects(i)->MovementText,
                                                                             moves.Objects(i)->OtherParty);
    // Job 900 is listed with neither a text nor another party. Job 950, written under client 2,
    // shows that number as the other party.
    EXPECT_EQ(texts, (QStringList{"900||", "950|Transfered In|2"}));
    LoadMovements(AnimalFixture::Neuter, moves);
    EXPECT_EQ(moves.Count(), 0);

    // For operation 1154 the comment decides the text: 0, 6 and 7 each have their own, and 3 gives
    // none. An operation without a text, such as 1153, gives an empty string.
    const struct {
        int Operation, Comment;
        const char *Text;
    } words[] = {{1154, 0, "Add (Alter Mob Number)"}, {1154, 6, "Lost (Alter Mob Number)"},
                 {1154, 7, "Found (Alter Mob Number)"}, {1154, 3, ""}, {1160, 0, "Sold"}, {1165, 0, "Transfered In"},
                 {1174, 0, "Transfered Out"}, {1176, 0, "Split/Join to Stock Class"}, {1153, 0, ""}};
    for (const auto &w : words)
        EXPECT_EQ(MovementText(w.Operation, w.Comment), QLatin1String(w.Text)) << w.Operation;

    TKeyedList<TVetManuTaskObj> treatments;
    LoadVetManuTasks(AnimalFixture::Daughter, treatments, QString());
    // The count is asserted, not just expected, because the lines below read the first entry.
    ASSERT_EQ(treatments.Count(), 1);
    EXPECT_EQ(treatments.Objects(0)->JobNo, AnimalFixture::JobTreat);
    EXPECT_DOUBLE_EQ(treatments.Objects(0)->TotalCost, 10);
    // The last argument is a further condition on the records. This one matches no job, so the
    // list filled just before ends up empty.
    LoadVetManuTasks(AnimalFixture::Daughter, treatments, QStringLiteral("(JobNo = -5)"));
    EXPECT_EQ(treatments.Count(), 0);
    TKeyedList<TSuppFeedObj> feeds;
    LoadSuppFeeds(AnimalFixture::Daughter, feeds, QString());
    ASSERT_EQ(feeds.Count(), 1);
    EXPECT_DOUBLE_EQ(feeds.Objects(0)->FeedCost, 10);

    TKeyedList<TPregTestObj> tests;
    LoadPregnancyTests(AnimalFixture::Dam, tests);
    EXPECT_EQ(tests.Count(), 2);

    // Matings: the dam's partner is the sire; the sire's the dams of the job; a mating without its mob record is
    // not listed.
    TKeyedList<TMatingsObj> matings;
    LoadMatings(AnimalFixture::Dam, matings);
    EXPECT_EQ(matings.Count(), 0);
    // The mob record, the dam and the sire are tied together by the shared job number, and the
    // loader needs all three to list the mating.
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, %1, 1, 1, 45000)")
             .arg(AnimalFixture::JobMating));
    Exec(QStringLiteral("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (1, %1, 2, 1)")
             .arg(AnimalFixture::JobMating));
    Exec(QStringLiteral("INSERT INTO SA_MatingSires (ClientID, JobNo, AnimalID, MatingType, OutDate) VALUES (1, %1, 1, "
                        "1, 45010)")
             .arg(AnimalFixture::JobMating));
    LoadMatings(AnimalFixture::Dam, matings);
    ASSERT_EQ(matings.Count(), 1);
    EXPECT_EQ(matings.Objects(0)->SireVID, AnimalFixture::VisualIDOf(1));
    // The date out is stored with the sire's row, yet it is shown when the matings are loaded from
    // the dam's side.
    EXPECT_EQ(matings.Objects(0)->OutDate, 45010);
    // The same mating read from the other side: the entry now names the dam as the partner.
    LoadMatings(AnimalFixture::Sire, matings);
    ASSERT_EQ(matings.Count(), 1);
    EXPECT_EQ(matings.Objects(0)->DamVID, AnimalFixture::VisualIDOf(2));
}

} // namespace
