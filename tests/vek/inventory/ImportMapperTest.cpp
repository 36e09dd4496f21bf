// The import value mapper's model: joining, display texts and dedupe of source values, the master lists read from
// a schema-made client, mapping a work record to master IDs, the lookup statement, and the matches stored per
// import type and season.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/inventory/HarvestDelivery.h"
#include "vek/inventory/ImportMapper.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using L = TMapListItem;

// Builds the field definitions for the joining tests. The pairs keep their order, because the
// joiners match definitions to values by position. The flag of a pair becomes the key flag that
// the keys-only mode filters on.
TMapDefItems Defs(std::initializer_list<std::pair<const char *, bool>> NameAndKey)
{
    TMapDefItems d;
    for (const auto &[name, key] : NameAndKey)
        L::AddMapDefItem(&d, QString::fromUtf8(name), -1, QString(), false, true, key);
    return d;
}

// The comma follows a field's position in the whole definition list, not in the filtered one. With
// A a key and B not, "x" is not last, so it brings its comma and B then adds nothing: "x,". With A
// left out, its comma goes too, leaving "y". Values are joined without quoting, so "Smith, J" and
// "y" give a text that cannot be split back reliably.
TEST(ImportMapperModel, ValuesAreJoinedWithATrailingCommaWhenTheLastFieldIsNotAKey)
{
    const struct {
        TMapDefItems Defs;
        QStringList Values;
        const char *All, *Keys;
    } cases[] = {
        {Defs({{"A", true}, {"B", true}}), {"x", "y"}, "x,y", "x,y"},
        {Defs({{"A", true}, {"B", false}}), {"x", "y"}, "x,y", "x,"},
        {Defs({{"A", false}, {"B", true}}), {"x", "y"}, "x,y", "y"},
        {Defs({{"A", true}, {"B", true}}), {"Smith, J", "y"}, "Smith, J,y", "Smith, J,y"},
        {Defs({{"A", true}, {"B", false}, {"C", true}}), {"x", "", "z"}, "x,,z", "x,z"},
    };
    for (const auto &c : cases) {
        TMapValues v;
        v.MapValues = c.Values;
        EXPECT_EQ(v.GetMapValuesAsCSV(&c.Defs, false), QString::fromUtf8(c.All));
        EXPECT_EQ(v.GetMapValuesAsCSV(&c.Defs, true), QString::fromUtf8(c.Keys));
        // Without definitions there are no key flags to filter on, so asking for keys alone still
        // joins all the values.
        EXPECT_EQ(v.GetMapValuesAsCSV(nullptr, true), QString::fromUtf8(c.All));
    }
    // One value against two definitions must throw, since a positional pairing would otherwise be
    // wrong. ADD_FAILURE marks the path on which no exception came.
    TMapValues wrong;
    wrong.MapValues = {"x"};
    const TMapDefItems two = Defs({{"A", true}, {"B", true}});
    try {
        wrong.GetMapValuesAsCSV(&two, true);
        ADD_FAILURE() << "no count error";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), "TMapValues.GetMapValuesAsCSV() - ADefItemsList.Count <> MapValues.Count");
    }
    // Field names follow the same comma rule as the values, so a trailing non-key field leaves
    // "A,". The formats of the next check carry a blank on a field that is not last, which is why
    // some display texts further down end in one.
    EXPECT_EQ(L::GetMapDefItemsAsCSV(Defs({{"A", true}, {"B", false}}), L::dpFieldName, true, false, false), "A,");
    EXPECT_EQ(L::GetMapDefItemsAsCSV(Defs({{"A", true}, {"B", false}}), L::dpFormatStr, false, false, false),
              "%s ,%s");
    try {
        TMapDefItems d;
        L::AddMapDefItem(&d, QString(), -1, QString(), false, true, true);
        ADD_FAILURE() << "an empty name was taken";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), "TMapListItem.AddMapDefItem() - AFieldName not defined");
    }
}

TEST(ImportMapperModel, SourceRecordsBecomeDistinctValuesWithTheirDisplayTexts)
{
    TMapListItems lists;
    HarvestDelivery::AddPages(lists, QStringLiteral("2011"));
    // The lookup returns a null pointer for an unknown name, as the last check of this test shows,
    // so this dereference relies on AddPages having created the page.
    TMapListItem &crops = *lists.FindByName(QStringLiteral("cropvarpdk"));
    // Six records go in and three values come out. The second and the last repeat the first, one
    // of them but for case, and the Barley record has two values for three fields. The first
    // spelling met is the one kept.
    crops.ConvertStringListObjectToMapValuesObject({
        {"Wheat", "Mace", "North"},
        {"WHEAT", "mace", "north"},   // the same text but for case
        {"Wheat", "", "Creek & Co"},  // an empty variety shows as Unknown
        {"Barley", "Baudin"},         // too few values
        {"Canola", "Hyola, 50", "X"}, // a comma inside a value
        {"Wheat", "Mace", "North"},
    });
    QStringList texts;
    for (const TMapValueItem &v : crops.SourceValues)
        texts << v.Text;
    EXPECT_EQ(texts, QStringList({"Wheat Mace : North", "Wheat Unknown : Creek & Co", "Canola Hyola, 50 : X"}));
    // "Unknown" exists in the display text alone; the stored value stays empty, so the joined text
    // of such a value does not contain the word.
    EXPECT_EQ(crops.SourceValues[1].Values.MapValues, QStringList({"Wheat", "", "Creek & Co"}));
    EXPECT_EQ(crops.SourceValues[2].Values.GetMapValuesAsCSV(&crops.SourceDefItems, true), "Canola,Hyola, 50,X");
    // -1 means unmatched. A match replaces it with an index into the page's MasterValues.
    for (const TMapValueItem &v : crops.SourceValues)
        EXPECT_EQ(v.Values.MappedToIndex, -1);
    EXPECT_EQ(lists.FindByName(QStringLiteral("nothing")), nullptr);
}

TEST(ImportMapperModel, TheLookupStatementBindsEveryValue)
{
    TMapListItems lists;
    HarvestDelivery::AddPages(lists, QStringLiteral("2011"));
    const TMapListItem &crops = lists[0];
    const auto lookup = crops.BuildRecordSqlText(QStringLiteral("HarvRecs"), {"PdkID", "Year", "CropCode"},
                                                 {"12", "2011", "O'B \"x\""});
    // Parameters are named by position, V0 onwards, and the values travel beside the statement.
    // The quotes in the third value therefore never become part of the SQL text.
    EXPECT_EQ(lookup.SQL, "SELECT * FROM [HarvRecs] WHERE (PdkID = :V0) AND (Year = :V1) AND (CropCode = :V2)");
    EXPECT_EQ(lookup.Values, (QList<std::pair<QString, QVariant>>{{"V0", "12"}, {"V1", "2011"}, {"V2", "O'B \"x\""}}));
    // No fields gives an empty statement instead of a SELECT without a condition, which would
    // return the whole table. Unequal numbers of fields and values throw.
    EXPECT_EQ(crops.BuildRecordSqlText(QStringLiteral("HarvRecs"), {}, {}).SQL, QString());
    EXPECT_THROW(crops.BuildRecordSqlText(QStringLiteral("HarvRecs"), {"PdkID"}, {}), Exception);
    // CropCode is selected twice, once among the values and once among the IDs, because it serves
    // as its own ID. The season given to AddPages ends up in the WHERE clause, and the area
    // condition drops crops with nothing planted.
    EXPECT_EQ(crops.MasterListSQL(), "SELECT DISTINCT Crop,Variety,Pdk,Area,CropCode , CropID,VarietyID,PdkID,CropCode "
                                     "FROM [CropStatsBrowse] WHERE (Year = '2011') AND (Area > 0.0)");
}

// Seeds a client with farm, paddocks, crops, destinations, classes and a monitored item, then
// builds the pages for season 2011 and gives them source values. The tests address the pages by
// position: 0 crop, variety and paddock, 1 site, 2 load grade, 3 the Protein item. Master lists
// are not loaded here; a test that needs them calls FillMasterLists first.
class ImportMapperTest : public TVekDataFixture {
protected:
    QStringList Traps;
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Trapped errors are collected as "routine: message" and answered with ignore, so loading
        // goes on past a bad row and a test can check what was reported. The lambda holds this, so
        // TearDown has to remove it.
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine + QStringLiteral(": ") + R.Message;
            return int(Errors::trIgnore);
        });
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 10, 1, 'North'), "
                                  "(1, 11, 1, 'O''Brien \"&\" Sons'), (1, 12, 1, 'Creek')"));
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 1, 'Wheat'), (1, 2, "
                                  "'Canola')"));
        ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 5, 1, "
                                  "'Mace'), (1, 6, 2, 'Hyola, 50')"));
        // Paddock 12's crop has no variety: its row cannot be matched and is left out through the error trap.
        ExecValues(QStringLiteral(
            "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) VALUES (1, 10, '2011', "
            "'A', 1, 5, 40), (1, 11, '2011', 'B', 2, 6, 12.5), (1, 12, '2011', 'A', 1, NULL, 3), (1, 10, '2011', 'C', "
            "1, 5, 0), (1, 10, '2010', 'A', 1, 5, 40)"));
        // The three destinations differ in their flags: off the farm, on the farm with an
        // inventory store, and on the farm without one. The last is not offered as a master value.
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (1, 7, 'Kwinana', 0, 0), (1, 8, 'Shed', -1, -1), (1, 9, 'Paddock heap', -1, 0)"));
        // The second class name consists partly of characters that SQL patterns treat as
        // wildcards, so a comparison by pattern instead of by equality could show up in the
        // results.
        ExecValues(QStringLiteral("INSERT INTO HarvestClasses (ClientID, CropID, Class, BasePrice) VALUES (1, 1, "
                                  "'APW1', 300), (1, 2, 'CAN%_*;', 500)"));
        ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (ClientID, HarvMonID, Item) VALUES (1, 3, 'Protein')"));
        HarvestDelivery::AddPages(Lists, QStringLiteral("2011"));
        // "North Block" differs from the master paddock "North", so this pair can be linked by an
        // explicit match but not by equal text.
        Lists[0].ConvertStringListObjectToMapValuesObject(
            {{"Wheat", "Mace", "North Block"}, {"Canola", "Hyola, 50", "O'Brien \"&\" Sons"}});
        Lists[1].ConvertStringListObjectToMapValuesObject({{"KWI"}, {"Farm shed"}});
        Lists[2].ConvertStringListObjectToMapValuesObject({{"APW1"}, {"CAN%_*;"}});
        Lists[3].ConvertStringListObjectToMapValuesObject({{"Protein"}});
    }
    // Both presenters are removed before the base class tears down. The error presenter points at
    // this fixture, and the message presenter that one test installs refers to that test's local
    // variables.
    void TearDown() override
    {
        Errors::SetPresenter(nullptr);
        VekMessage::SetPresenter(nullptr);
        TVekDataFixture::TearDown();
    }
    // Shows a master value as its text, " | " and its IDs joined by slashes. A field without an ID
    // still takes its place, so it appears as two slashes in a row.
    static QStringList Masters(const TMapListItem &Page)
    {
        QStringList out;
        for (const TMapValueItem &v : Page.MasterValues)
            out << v.Text + QStringLiteral(" | ") + v.Values.MasterIDValues.join(QLatin1Char('/'));
        return out;
    }
    // Rows with a NULL season come first in this order, and a NULL is shown as "-". The expected
    // lists depend on both.
    static QStringList Stored()
    {
        return QueryRows(QStringLiteral("SELECT ImportType, SourceField, IncomingValue, MappedValue, Season FROM "
                                        "ImportInfo ORDER BY Season, SourceField, IncomingValue"));
    }
    // The master statement has no ORDER BY, so tests find an index by the start of the text
    // instead of assuming one. The failure is recorded here because the returned -1 would
    // otherwise look like an ordinary unmatched value.
    static int Master(const TMapListItem &Page, const QString &Start)
    {
        for (int i = 0; i < Page.MasterValues.size(); ++i)
            if (Page.MasterValues[i].Text.startsWith(Start))
                return i;
        ADD_FAILURE() << "no master value " << Start.toStdString();
        return -1;
    }
    // Needs loaded master lists, since it stores indexes into them. "Farm shed", "APW1" and
    // "Protein" are left unmatched on purpose of the tests that check what happens to such values.
    void MatchAll()
    {
        Lists[0].SourceValues[0].Values.MappedToIndex = Master(Lists[0], QStringLiteral("Wheat"));
        Lists[0].SourceValues[1].Values.MappedToIndex = Master(Lists[0], QStringLiteral("Canola"));
        Lists[1].SourceValues[0].Values.MappedToIndex = Master(Lists[1], QStringLiteral("Kwinana"));
        Lists[2].SourceValues[1].Values.MappedToIndex = Master(Lists[2], QStringLiteral("CAN"));
    }
    TMapListItems Lists;
};

TEST_F(ImportMapperTest, TheLookupFindsARowByValuesHoldingBothQuotes)
{
    const auto lookup = Lists[0].BuildRecordSqlText(QStringLiteral("PdkStats"), {"PdkID", "Pdk"},
                                                    {"11", "O'Brien \"&\" Sons"});
    const auto q = dbUtil::OpenBoundQuery(lookup.SQL, lookup.Values);
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName(QStringLiteral("PdkID"))->AsInteger(), 11);
    q->Next();
    EXPECT_TRUE(q->Eof());
}

TEST_F(ImportMapperTest, MasterListsAreReadWithTheirIDsAndARowWithoutAnIDIsLeftOut)
{
    TProgress progress;
    // Loading succeeds although a row was dropped. Of the five crop rows, the one with area 0 and
    // the one of 2010 are excluded by the statement, and the one without a variety goes through
    // the error trap, which leaves two.
    ASSERT_TRUE(ImportMapper::FillMasterLists(Lists, &progress));
    EXPECT_EQ(progress.text(), "Loading Master Lists");
    EXPECT_EQ(progress.progress(), 100);
    // The crop code, selected as value and as ID, gives both; a field without an ID column has an empty ID, and
    // a single field that is not the statement's last column keeps its format's blank.
    QStringList crops = Masters(Lists[0]);
    crops.sort();
    // In "2/6/11//B" the IDs are crop, variety, paddock, nothing for the area, and the crop code.
    // The ampersand is doubled in the display text, while the value checked next keeps the single
    // one.
    EXPECT_EQ(crops, QStringList({"Canola Hyola, 50 : O'Brien \"&&\" Sons (12.5Ha) (B) | 2/6/11//B",
                                              "Wheat Mace : North (40Ha) (A) | 1/5/10//A"}));
    EXPECT_EQ(Lists[0].MasterValues[Master(Lists[0], QStringLiteral("Canola"))].Values.MapValues,
              QStringList({"Canola", "Hyola, 50", "O'Brien \"&\" Sons", "12.5", "B"}));
    // Field names are compared without regard to case, and an index past the end of the list gives
    // an empty string.
    EXPECT_EQ(Lists[0].GetMasterValue(Master(Lists[0], QStringLiteral("Wheat")), QStringLiteral("area")), "40");
    EXPECT_EQ(Lists[0].GetMasterValue(5, QStringLiteral("Area")), QString());
    ASSERT_EQ(Traps.size(), 1);
    EXPECT_EQ(Traps[0], "TfmImportMultiListFieldMapper.AddMasterListItemToList(): MasterList Value = null (Variety)");
    QStringList sites = Masters(Lists[1]);
    sites.sort();
    EXPECT_EQ(sites, QStringList({"Kwinana  | 7", "Shed  | 8"}));
    QStringList classes = Masters(Lists[2]);
    classes.sort();
    EXPECT_EQ(classes, QStringList({"APW1  | APW1", "CAN%_*;  | CAN%_*;"}));
    EXPECT_EQ(Masters(Lists[3]), QStringList({"Protein  | 3"}));
    EXPECT_TRUE(ImportMapper::MandatoryListsHaveValues(Lists));
}

TEST_F(ImportMapperTest, AWorkRecordMapsToTheIDsOfItsMatchedMasterValue)
{
    ASSERT_TRUE(ImportMapper::FillMasterLists(Lists, nullptr));
    MatchAll();
    const TMapListItem &crops = Lists[0];
    TWorkRecord load{{"LoadNumber", "commodity", "Variety", "Paddock"}, {"L1", "CANOLA", "hyola, 50",
                                                                          "O'Brien \"&\" Sons"}};
    QList<int> indexes;
    QStringList ids;
    // The IDs come back in the order of these keys, but Year and Receipt, for which the page has
    // no ID, are skipped without a placeholder. Six keys give four IDs, so a caller cannot pair
    // the two lists by position.
    const QStringList keys{"PdkID", "Year", "CropCode", "CropID", "VarietyID", "Receipt"};
    ASSERT_TRUE(crops.GetMappedIDValuesForList(load, false, indexes, ids, keys));
    EXPECT_EQ(indexes, QList<int>({Master(crops, QStringLiteral("Canola"))}));
    EXPECT_EQ(ids, QStringList({"11", "B", "2", "6"}));
    // Appending keeps what is there; an unmatched record produces nothing and empties without appending.
    ASSERT_TRUE(Lists[1].GetMappedIDValuesForList(TWorkRecord{{"Site"}, {"kwi"}}, true, indexes, ids, {"HarvDestID"}));
    EXPECT_EQ(ids, QStringList({"11", "B", "2", "6", "7"}));
    EXPECT_FALSE(Lists[1].GetMappedIDValuesForList(TWorkRecord{{"Site"}, {"Farm shed"}}, false, indexes, ids,
                                                   {"HarvDestID"}));
    EXPECT_TRUE(ids.isEmpty());
    // The record is matched, yet with no keys requested there is no ID to return and the result is
    // false.
    EXPECT_FALSE(crops.GetMappedIDValuesForList(load, false, indexes, ids, {}));
    EXPECT_EQ(ImportMapper::RecordLogLine(QStringLiteral("Record Skipped"), load),
              "Record Skipped : LoadNumber = L1,commodity = CANOLA,Variety = hyola, 50,Paddock = O'Brien \"&\" Sons");
    // An empty heading also drops the " : " after it, and an empty value still shows its field
    // name.
    EXPECT_EQ(ImportMapper::RecordLogLine(QString(), TWorkRecord{{"A"}, {""}}), "A = ");
}

TEST_F(ImportMapperTest, MatchesAreStoredPerSeasonAndFoundAgain)
{
    // Four older rows test the reach of a save: another season, no season, a value of this season
    // that the file no longer holds, and another import type.
    ExecValues(QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue, Season) "
                              "VALUES (10, 'Site', 'Old', 'Kwinana', '2010'), (10, 'Site', 'Older', 'Kwinana', NULL), "
                              "(10, 'Site', 'Gone', 'Kwinana', '2011'), (9, 'Bale', '', '', NULL)"));
    ASSERT_TRUE(ImportMapper::FillMasterLists(Lists, nullptr));
    MatchAll();
    // Saving replaces the season's rows of this import type: "Gone" disappears and the current
    // matches are written. Rows of 2010 and rows without a season stay, and unmatched values leave
    // no row.
    ImportMapper::SaveMappings(Lists, QStringLiteral("2011"), nullptr);
    // The mapped text holds the key fields alone. Canola's area of 12.5 is missing between paddock
    // and crop code, so a stored match does not depend on the area.
    const QStringList season2011{
        "10|Commodity,Variety,Paddock|Canola,Hyola, 50,O'Brien \"&\" Sons|Canola,Hyola, 50,O'Brien \"&\" Sons,B|2011",
        "10|Commodity,Variety,Paddock|Wheat,Mace,North Block|Wheat,Mace,North,A|2011",
        "10|LoadGrade|CAN%_*;|CAN%_*;|2011",
        "10|Site|KWI|Kwinana|2011",
    };
    QStringList expected{"9|Bale|||-", "10|Site|Older|Kwinana|-", "10|Site|Old|Kwinana|2010"};
    expected += season2011;
    EXPECT_EQ(Stored(), expected);

    // A fresh set of pages of the same file finds every match again, ignoring case.
    TMapListItems again;
    // LoadMappings links source values to master values, so the pages, their source values and the
    // master lists all have to be in place before it runs.
    HarvestDelivery::AddPages(again, QStringLiteral("2011"));
    again[0].ConvertStringListObjectToMapValuesObject(
        {{"WHEAT", "Mace", "north block"}, {"Canola", "Hyola, 50", "O'Brien \"&\" Sons"}});
    again[1].ConvertStringListObjectToMapValuesObject({{"KWI"}, {"Farm shed"}});
    again[2].ConvertStringListObjectToMapValuesObject({{"APW1"}, {"CAN%_*;"}});
    ASSERT_TRUE(ImportMapper::FillMasterLists(again, nullptr));
    TProgress progress;
    ImportMapper::LoadMappings(again, QStringLiteral("2011"), &progress);
    EXPECT_EQ(progress.text(), "Loading existing matched Items");
    EXPECT_EQ(again[0].SourceValues[0].Values.MappedToIndex, Master(again[0], QStringLiteral("Wheat")));
    EXPECT_EQ(again[0].SourceValues[1].Values.MappedToIndex, Master(again[0], QStringLiteral("Canola")));
    EXPECT_EQ(again[1].SourceValues[0].Values.MappedToIndex, Master(again[1], QStringLiteral("Kwinana")));
    EXPECT_EQ(again[1].SourceValues[1].Values.MappedToIndex, -1);
    // APW1 stays unmatched although a master value has exactly this name: loading restores stored
    // pairs and does not match by equal text.
    EXPECT_EQ(again[2].SourceValues[0].Values.MappedToIndex, -1);
    EXPECT_EQ(again[2].SourceValues[1].Values.MappedToIndex, Master(again[2], QStringLiteral("CAN")));

    // The row without a season counts as another season and is deleted too. In SQL a comparison
    // with NULL is not true, so an inequality on Season would not reach it alone. The row of
    // import type 9 stays.
    ImportMapper::DeleteOtherSeasonMappings(Lists, QStringLiteral("2011"));
    expected = QStringList{"9|Bale|||-"} + season2011;
    EXPECT_EQ(Stored(), expected);
}

TEST_F(ImportMapperTest, AFailureOrACancelWhileSavingKeepsTheStoredMatches)
{
    ExecValues(QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue, Season) "
                              "VALUES (10, 'Site', 'Old', 'Kwinana', '2011')"));
    ASSERT_TRUE(ImportMapper::FillMasterLists(Lists, nullptr));
    MatchAll();
    const QStringList before = Stored();
    // A value too long for its column fails after the delete and the first rows.
    Lists[3].SourceValues[0].Values.MapValues[0] = QString(300, QLatin1Char('x'));
    // The match makes this value part of the save. It is on the last page, so rows of the earlier
    // pages have been written by the time it fails, and the unchanged rows prove that the delete
    // and the inserts are undone together.
    Lists[3].SourceValues[0].Values.MappedToIndex = 0;
    EXPECT_ANY_THROW(ImportMapper::SaveMappings(Lists, QStringLiteral("2011"), nullptr));
    EXPECT_EQ(Stored(), before);

    // Takes the overlong value out of the save again, so that the next exception can come from the
    // cancel alone.
    Lists[3].SourceValues[0].Values.MappedToIndex = -1;
    TProgress progress;
    progress.cancel();
    EXPECT_THROW(ImportMapper::SaveMappings(Lists, QStringLiteral("2011"), &progress), EAbort);
    EXPECT_EQ(Stored(), before);

    // An empty set of pages supplies no import type, and saving must refuse it before it can touch
    // stored rows.
    TMapListItems untyped;
    try {
        ImportMapper::SaveMappings(untyped, QStringLiteral("2011"), nullptr);
        ADD_FAILURE() << "saved without an import type";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), "No File Type Defined");
    }
}

TEST_F(ImportMapperTest, TheQuestionIsAskedOnlyWhileAMandatoryValueIsUnmatched)
{
    QStringList asked;
    int answer = VekMessage::mrNo;
    // The presenter reads answer by reference, so assigning the variable changes the reply to the
    // next question. It also checks that No is the default result.
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
        asked << R.Caption + QStringLiteral("|") + R.Heading + QStringLiteral("|") + R.Text;
        EXPECT_EQ(R.DefaultResult, VekMessage::mrNo);
        return answer;
    });
    const QString caption = QStringLiteral("Import data from an external source");
    EXPECT_FALSE(ImportMapper::ConfirmUnmatchedMandatoryItems(Lists, caption));
    answer = VekMessage::mrYes;
    EXPECT_TRUE(ImportMapper::ConfirmUnmatchedMandatoryItems(Lists, caption));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], caption + "|Confirmation|Not all Red Import file items have been matched to a Master List "
                                  "item.\n\nThe records containing these items will not be imported.\n\nDo you wish to "
                                  "proceed?");
    // Unmatched values on the other pages ask nothing.
    Lists[0].SourceValues[0].Values.MappedToIndex = 0;
    // Any index other than -1 counts as matched here; the master lists were not loaded in this
    // test.
    Lists[0].SourceValues[1].Values.MappedToIndex = 0;
    answer = VekMessage::mrNo;
    // The result is true although the presenter would now answer No, because no question is put.
    // The unchanged count of two confirms it.
    EXPECT_TRUE(ImportMapper::ConfirmUnmatchedMandatoryItems(Lists, caption));
    EXPECT_EQ(asked.size(), 2);
}

} // namespace

namespace {

TEST_F(ImportMapperTest, AfterAnImportEachPaddockSeasonIsTotalledOnceAndACancelStops)
{
    QStringList totalled;
    Registry::Entry<ImportMapper::TRecalcHooks>().CalculateTotalsForPaddockYear = [&](int PdkID, const QString &Year) {
        totalled << QStringLiteral("%1!%2").arg(PdkID).arg(Year);
    };
    // The hook refers to the local list, so it must be gone before the list is. The guard is
    // declared after the list and therefore runs before its destruction, even when an assertion
    // leaves the test early.
    const auto reset = qScopeGuard([] { Registry::Entry<ImportMapper::TRecalcHooks>() = {}; });
    ExecValues(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, PABRID, "
                              "TotUnits, UnitPrice, Area) VALUES (1, 1, 10, '2011', 'A', 1, 0, 80, 300, 40)"));
    TProgress progress;
    // Each text holds paddock, season, crop code and area. The first two share paddock 10 and
    // season 2011, so three texts lead to two totals. The crop's own figures come from the harvest
    // record: 80 units at 300 give an income of 24000.
    EXPECT_TRUE(ImportMapper::UpdateFinancials({"10,2011,A,40", "10,2011,C,0", "11,2011,B,12.5"}, &progress));
    EXPECT_EQ(totalled, QStringList({"10!2011", "11!2011"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TotYield, TotInc FROM CropStats WHERE PdkID = 10 AND CropCode = 'A' "
                                       "AND [Year] = '2011'")),
              QStringList({"80|24000"}));
    EXPECT_TRUE(ImportMapper::ValidateDiary({46000.0}, &progress));
    EXPECT_EQ(progress.text(), "Validating Activities Diary");
    // From here the same progress object reports a cancel. The list is cleared first, so that it
    // can show that the hook was not called again.
    progress.cancel();
    totalled.clear();
    EXPECT_FALSE(ImportMapper::UpdateFinancials({"10,2011,A,40", "11,2011,B,12.5"}, &progress));
    EXPECT_TRUE(totalled.isEmpty());
}

} // namespace
