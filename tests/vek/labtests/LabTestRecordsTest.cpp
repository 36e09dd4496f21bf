// The test record family's data on databases made from schema/, run over every member whose tables have the
// family's shape: adding generates the items in use in their order, the duplicate count leaves the record itself
// out, generation renumbers and appends while rows of items out of use stay, deletion takes a record and its items
// and nothing else, PABRID follows the member's rule, typed text is stored as typed; a failure half-way leaves
// every table as it was.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/Context.h"
#include "vek/labtests/LabTestRecords.h"
#include "vek/records/PABR.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace LabTests;

// The text mixes what could break a query or a split: both kinds of quotes, a semicolon, the LIKE
// wildcards % and _, a star, and "²", which is itself the separator of five members. A value glued
// into SQL, matched as a pattern or cut at a separator would not come back unchanged.
const QString kHostile = QStringLiteral("it's \"1\" %_*;²");

TEST(LabTestMembers, EveryMemberHasItsScreenTablesAndSeparator)
{
    std::set<QString> screens, headers;
    // The loop variable has to be a reference, because the address of each entry is compared
    // below; a copy would have an address of its own.
    for (const TMemberInfo &m : Members()) {
        SCOPED_TRACE(m.Caption.toStdString());
        // insert().second is false when the value is already in the set, so a screen or header
        // table shared by two members fails here under the caption of the second one.
        EXPECT_TRUE(screens.insert(m.ScreenName).second);
        EXPECT_TRUE(headers.insert(m.Header).second);
        // Both lookups must hand out the very entry held in Members(), not an equal copy.
        EXPECT_EQ(&Member(m.Member), &m);
        EXPECT_EQ(MemberByScreen(m.ScreenName), &m);
    }
    // Since every insert above succeeded, the size of the set is also the number of members.
    EXPECT_EQ(screens.size(), 8u);
    EXPECT_EQ(MemberByScreen(QStringLiteral("ShowSomethingElse")), nullptr);
    // "\" in the salt, nutrient and water windows, "²" (code 178) in the others.
    for (TMember w : {TMember::Salt, TMember::Nutrient, TMember::Water})
        EXPECT_EQ(Member(w).Separator, QStringLiteral("\\"));
    for (TMember w : {TMember::Soil, TMember::Leaf, TMember::Sap, TMember::Virus, TMember::Bud})
        EXPECT_EQ(Member(w).Separator, QString(QChar(178)));
    EXPECT_EQ(Member(TMember::Salt).DeleteRoutine(), QStringLiteral("Delete Salt Test Record"));
    EXPECT_EQ(Member(TMember::Salt).AddRoutine(), QStringLiteral("AddSaltRec() - Add Records"));
    EXPECT_EQ(Member(TMember::Salt).NotFoundText(12), QStringLiteral("Unable to locate Salt Test record (JobNo : 12)"));
}

// Each test runs once per member on the same small data set, so expectations are written once and
// differ only where TMemberInfo says that members differ.
class LabTestData : public TVekDataFixture, public testing::WithParamInterface<TMember> {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Two farms with one paddock each: paddock 10 "Top" on North and paddock 20 "Creek" on
        // South. The tests work on paddock 10 and use 20 where a different paddock is needed.
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 2, 'South')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 2, 20, 'Creek', 1)"));
        const TMemberInfo &m = Member(GetParam());
        // Virus records show with a listed type: new ones have type 0.
        Exec(QStringLiteral("INSERT INTO VirusTestTypes (VirusTestTypeID, VirusTestType) VALUES (0, 'General')"));
        // Items: 3 in use (numeric with a guide, text, numeric without guide) and one out of use.
        const char *items[] = {"1, 'pH', 2, 'n', 5.5, 7", "2, 'Colour', 1, 'T', NULL, NULL", "3, 'EC', 3, 'N', 0, 4",
                               "4, 'Old', 0, 'N', 1, 2"};
        // Each text holds key, name, UserPick, type, lower and upper guide. UserPick is both
        // switch and position: 0 is out of use, otherwise it gives the order, here Colour 1, pH 2,
        // EC 3.
        for (const char *item : items) {
            const QString values = QString::fromLatin1(item);
            // Masters without guide columns take only the first three values, so "1, 'pH', 2, 'n',
            // 5.5, 7" becomes "1, 'pH', 2". The cut is made at plain commas, so an item name must
            // not contain one.
            if (m.MasterHasGuide)
                Exec(QStringLiteral("INSERT INTO %1 (%2, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                                    "(%3)")
                         .arg(m.Master, m.MasterKey, values));
            else
                Exec(QStringLiteral("INSERT INTO %1 (%2, %3, UserPick) VALUES (%4)")
                         .arg(m.Master, m.MasterKey, m.MasterName, values.section(u',', 0, 2)));
        }
    }
    const TMemberInfo &M() const { return Member(GetParam()); }
    // JobNo stays at its default, because the number of a new record is what AddRecord returns.
    // Site is the field that tells records of the same paddock and date apart.
    THeaderRow Header(int PdkID, const QString &Site, TDateTime Date = 46000) const
    {
        THeaderRow h;
        h.PdkID = PdkID;
        h.Year = QStringLiteral("2025");
        h.TheDate = Date;
        h.Site = Site;
        return h;
    }
    // One text per item, as "ID|UserPick|Result|Comment", with "-" where nothing was entered. Rows
    // come by ID, not in screen order, so renumbering an item does not move its row in the
    // expected lists.
    QStringList Details(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT ID, UserPick, Result, Comment FROM %1 WHERE JobNo = %2 ORDER BY ID")
                             .arg(M().Detail)
                             .arg(JobNo));
    }
    // A snapshot of the member's header and detail tables for comparing before and after. The
    // fixed order makes two snapshots equal exactly when the selected columns hold the same rows.
    QStringList Everything() const
    {
        return QueryRows(QStringLiteral("SELECT JobNo, PdkID, [Year], Site, Notes FROM %1 ORDER BY JobNo").arg(M().Header)) +
               QueryRows(QStringLiteral("SELECT JobNo, ID, UserPick, Result FROM %1 ORDER BY JobNo, ID").arg(M().Detail));
    }
};

TEST_P(LabTestData, AddingGeneratesTheItemsInUseInTheirOrderWithEmptyResults)
{
    // One call writes the header and its items. Item 4 has UserPick 0 and must get no row.
    const int job = AddRecord(M(), Header(10, kHostile));
    ASSERT_GT(job, 0);
    EXPECT_EQ(Details(job), (QStringList{"1|2|-|-", "2|1|-|-", "3|3|-|-"}));
    // Header() sets no crop code, yet the stored row is expected to carry "#".
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, [Year], CropCode, Site FROM %1").arg(M().Header)),
              QStringList{QStringLiteral("10|2025|#|") + kHostile});
    // LoadItems gives the order of UserPick: Colour (1) comes before pH (2) although its ID is
    // higher.
    const std::vector<TItemRow> items = LoadItems(M(), job);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].LongName, QStringLiteral("Colour"));
    EXPECT_EQ(items[1].LongName, QStringLiteral("pH"));
    if (M().MasterHasGuide) {
        EXPECT_FALSE(items[0].IsNumeric);
        EXPECT_EQ(items[0].Guide, QString());
        EXPECT_TRUE(items[1].IsNumeric); // "n" counts as numeric, whatever the case
        EXPECT_EQ(items[1].Guide, QStringLiteral("5.5 - 7"));
        EXPECT_EQ(items[2].Guide, QString()); // a zero bound gives no guide
    }
    const std::vector<THeaderRow> headers = LoadHeaders(M(), 10, QStringLiteral("2025"));
    ASSERT_EQ(headers.size(), 1u);
    // The farm and paddock names are not in the header row; they are found through PdkID 10.
    EXPECT_EQ(headers[0].FarmPdk, QStringLiteral("North / Top"));
    EXPECT_EQ(headers[0].Site, kHostile);
}

TEST_P(LabTestData, TheDuplicateCountLeavesTheRecordItselfOut)
{
    const int job = AddRecord(M(), Header(10, kHostile));
    // The second record differs from the first in its site alone, so each case below can match one
    // of them at most.
    AddRecord(M(), Header(10, QStringLiteral("2")));
    // JobNo is the record being edited, and 0 stands for one not saved yet, which leaves nothing
    // out of the count. The "it%" case would count 1 if the site were compared with LIKE, since
    // kHostile starts with "it".
    struct TCase {
        int JobNo, PdkID;
        TDateTime Date;
        QString Site;
        int Count;
    } cases[] = {
        {0, 10, 46000, kHostile, 1},             // a new record on the same paddock, date and site
        {job, 10, 46000, kHostile, 0},           // the record itself, unchanged
        {0, 10, 46001, kHostile, 0},             // another date
        {0, 20, 46000, kHostile, 0},             // another paddock
        {job, 10, 46000, QStringLiteral("2"), 1}, // moved onto the other record's site
        {0, 10, 46000, QStringLiteral("it%"), 0}, // no pattern matching
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Site.toStdString());
        EXPECT_EQ(CountDuplicates(M(), c.JobNo, c.PdkID, c.Date, c.Site), c.Count);
    }
}

TEST_P(LabTestData, GenerationRenumbersAndAppendsWhileRowsOutOfUseStay)
{
    const int job = AddRecord(M(), Header(10, QStringLiteral("1")));
    // The typed result and comment must survive the renumbering of pH further down.
    SaveItem(M(), job, 1, 6.5, kHostile);
    // After these three updates pH moves from 2 to 5, Colour goes out of use and Old comes into
    // use at 4, while EC keeps 3.
    Exec(QStringLiteral("UPDATE %1 SET UserPick = 5 WHERE %2 = 1").arg(M().Master, M().MasterKey));
    Exec(QStringLiteral("UPDATE %1 SET UserPick = 0 WHERE %2 = 2").arg(M().Master, M().MasterKey));
    Exec(QStringLiteral("UPDATE %1 SET UserPick = 4 WHERE %2 = 4").arg(M().Master, M().MasterKey));
    // Only Old is in use without a row in the record. Colour's leftover row does not count either
    // way.
    EXPECT_EQ(CountMissingItems(M(), job), 1);
    // Three items are in use now, pH, EC and Old, though just one of them is new to the record.
    EXPECT_EQ(GenerateDetails(M(), job), 3);
    EXPECT_EQ(CountMissingItems(M(), job), 0);
    // Colour keeps its row with the old number 1; it is neither removed nor set to 0.
    EXPECT_EQ(Details(job), (QStringList{QStringLiteral("1|5|6.5|") + SysUtils::LeftChars(kHostile, 20), "2|1|-|-",
                                         "3|3|-|-", "4|4|-|-"}));
    // Job number 0 means no record, and nothing is generated for it.
    EXPECT_EQ(GenerateDetails(M(), 0), 0);
}

TEST_P(LabTestData, DeletingTakesTheRecordAndItsItemsOnly)
{
    const int gone = AddRecord(M(), Header(10, QStringLiteral("1")));
    const int kept = AddRecord(M(), Header(10, QStringLiteral("2")));
    DeleteRecord(M(), gone);
    EXPECT_EQ(Details(gone), QStringList());
    EXPECT_EQ(Details(kept).size(), 3);
    // LoadHeader reports a record that does not exist by a row with JobNo 0, so callers test that
    // field.
    EXPECT_EQ(LoadHeader(M(), gone).JobNo, 0);
    EXPECT_EQ(LoadHeader(M(), kept).JobNo, kept);
}

TEST_P(LabTestData, NotesAndResultsAreStoredAsTyped)
{
    const int job = AddRecord(M(), Header(10, QStringLiteral("1")));
    SetNotes(M(), job, kHostile + QStringLiteral("\nline two"));
    EXPECT_EQ(LoadHeader(M(), job).Notes, kHostile + QStringLiteral("\nline two"));
    // An empty note is stored as NULL, not as an empty text. The query needs no WHERE because the
    // table holds this one record.
    SetNotes(M(), job, QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM %1").arg(M().Header)), QStringLiteral("<null>"));
    SaveItem(M(), job, 3, 2.25, QString());
    // An empty QVariant leaves the result blank while the comment is still stored, so the two
    // fields are independent.
    SaveItem(M(), job, 1, QVariant(), QStringLiteral("x"));
    EXPECT_EQ(Details(job), (QStringList{"1|2|-|x", "2|1|-|-", "3|3|2.25|-"}));
    DeleteItem(M(), job, 2);
    EXPECT_EQ(Details(job), (QStringList{"1|2|-|x", "3|3|2.25|-"}));
}

TEST_P(LabTestData, PABRIDFollowsTheMembersRule)
{
    // The current PABRID is shared state outside the fixture. It is set just for the AddRecord
    // call and put back to 0 so that records added by later tests are not stamped with 77.
    PABR::Context().CurrentPABRID = 77;
    const int job = AddRecord(M(), Header(10, QStringLiteral("1")));
    PABR::Context().CurrentPABRID = 0;
    const QString stamped = Scalar(QStringLiteral("SELECT PABRID FROM %1 WHERE JobNo = %2").arg(M().Header).arg(job));
    EXPECT_EQ(stamped, M().PABR == TPABRRule::CurrentContext ? QStringLiteral("77") : QStringLiteral("0"));
}

TEST_P(LabTestData, AFailureHalfWayLeavesEveryTableAsItWas)
{
    const int kept = AddRecord(M(), Header(10, QStringLiteral("1")));
    // The snapshot serves both failures: the first must change nothing, so it is still the right
    // state to compare with after the second.
    const QStringList before = Everything();
    // The third item's insert fails: the header and the first items go too.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailItem BEFORE INSERT ON %1 WHEN NEW.ID = 3 BEGIN SELECT RAISE(ABORT, "
                        "'disk full'); END")
             .arg(M().Detail));
    EXPECT_ANY_THROW(AddRecord(M(), Header(20, QStringLiteral("9"))));
    EXPECT_EQ(Everything(), before);
    // The header delete fails after the items were deleted: the items come back.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailHeader BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
             .arg(M().Header));
    // The item trigger is still in place but fires on inserts only, so what fails here is the
    // delete of the header.
    EXPECT_ANY_THROW(DeleteRecord(M(), kept));
    EXPECT_EQ(Everything(), before);
}

// Water is the one member not listed; it is covered by the LabTestMembers test alone.
INSTANTIATE_TEST_SUITE_P(Members, LabTestData,
                         testing::Values(TMember::Salt, TMember::Nutrient, TMember::Virus, TMember::Sap, TMember::Bud, TMember::Soil,
                                         TMember::Leaf),
                         [](const testing::TestParamInfo<TMember> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the Kind of each listed member must
                             // keep to that.
                             return Member(info.param).Kind.toStdString();
                         });

} // namespace
