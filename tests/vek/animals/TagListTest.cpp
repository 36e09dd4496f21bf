// The tag list: loading it with its counts, storing new runs of tags all or nothing with their rejections, the
// NLIS-only pairing and the deletion of marked free tags.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/TagList.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/base/Progress.h"

#include <gtest/gtest.h>

namespace {

// Runs the tag list against a client database seeded with one animal, one assigned tag and two
// free tags. The tests load the list, pass it with a run of entries to the store or to the
// deletion of marked tags, and then compare three results that must agree: the list in memory, the
// caller's count of free tags and the rows in the tables. That count is passed in and updated by
// the calls, so it has to start at the seed's two. Expected counts and rows are all worked out
// from the seed, and a change to it changes them too.
class TagLists : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        // The format is shared state. The parts expected of stored tags, such as AB000, 2024 and
        // 1, hold for the default format, so it is put in place before each test.
        VIDFormat::UseFormat({});
        // EANIMAL is on an animal, ETAG on an assigned tag and EFREE on a free tag, one holder for
        // each way an electronic ID can already be in use. By character code 'afree' would sort
        // after 'ZASSIGNED', so its lower case shows whether an order ignores case.
        for (const char *row : {
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, ElectronicID) VALUES (1, 50, 'ONANIMAL', "
                 "'EANIMAL')",
                 "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID, NLISID) VALUES (1, "
                 "'ZASSIGNED', -1, 50, 'ETAG', 'NTAG')",
                 "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID) VALUES (1, 'BFREE', "
                 "0, NULL, 'EFREE')",
                 "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'afree', 0, NULL)",
             })
            Exec(QString::fromLatin1(row));
    }
    // The format and the configuration outlive a test, so they are released here, before the base
    // class takes down its database.
    void TearDown() override
    {
        VIDFormat::UnloadVIDFormat();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The Visual ID is both the entry's key and a field of its object. The object is moved into
    // Entries, which owns it from then on. IDs left out stay null strings.
    static void Add(TTagEntries &Entries, const QString &VisualID, const QString &EID = QString(),
                    const QString &NLISID = QString())
    {
        auto e = std::make_unique<TVIDListObj>();
        e->VisualID = VisualID;
        e->ElectronicID = EID;
        e->NLISID = NLISID;
        Entries.Add(VisualID, std::move(e));
    }
    // Writes each tag as Visual ID, assigned flag as 0 or 1, electronic ID and NLIS ID. The last
    // two go in with one arg call, so a place marker inside the electronic ID is not filled with
    // the NLIS ID.
    static QStringList Listed(const TTagList &List)
    {
        QStringList out;
        for (int i = 0; i < List.Count(); ++i) {
            const TVIDListObj &e = *List.Objects(i);
            out << QStringLiteral("%1|%2|%3|%4").arg(e.VisualID).arg(int(e.Assigned)).arg(e.ElectronicID, e.NLISID);
        }
        return out;
    }
    // Reads the table itself and not the loaded list, so a test can tell a change in memory from
    // one that was stored. A NULL shows as "-" in these rows.
    static QStringList Rows()
    {
        return QueryRows("SELECT VisualID, ClientID, Assigned, AssignedTo, ElectronicID, NLISID, VIDTag, VIDYear, "
                         "VIDNumber FROM SA_VIDList ORDER BY VisualID");
    }
};

TEST_F(TagLists, LoadingCountsAssignedAndFreeTagsInVisualIDOrder)
{
    // Both counts start at -1, a value no load can give, so a count left unset fails the
    // comparison.
    int assigned = -1, free = -1;
    const std::unique_ptr<TTagList> list = TagList::LoadTagListCounted(assigned, free);
    EXPECT_EQ(QStringLiteral("%1 %2").arg(assigned).arg(free), QStringLiteral("1 2"));
    EXPECT_EQ(Listed(*list), (QStringList{"afree|0||", "BFREE|0|EFREE|", "ZASSIGNED|1|ETAG|NTAG"}));
    // The lookup ignores case: AFREE finds the tag stored as 'afree', which is first in the list.
    EXPECT_EQ(list->IndexOf(QStringLiteral("AFREE")), 0);
    EXPECT_EQ(list->IndexOf(QStringLiteral("none")), -1);
    EXPECT_EQ(TagList::LoadTagList()->Count(), 3);
    EXPECT_EQ(TagList::GetTagNLISID(QStringLiteral("ZASSIGNED")), QStringLiteral("NTAG"));
    EXPECT_EQ(TagList::GetTagElectronicID(QStringLiteral("BFREE")), QStringLiteral("EFREE"));
    // A Visual ID that is not in the table gives an empty text and no error.
    EXPECT_EQ(TagList::GetTagElectronicID(TestSupport::HostileNames()[0]), QString());
}

// Each kind of rejection with its message; the accepted tags are free tags with their parts split by the format,
// empty IDs stored as NULL, and an electronic ID taken from a free tag leaves that tag.
TEST_F(TagLists, StoringARunRejectsTagsInUseAndStoresTheRest)
{
    int assigned = 0, free = 0;
    std::unique_ptr<TTagList> list = TagList::LoadTagListCounted(assigned, free);
    const QString hostile = TestSupport::HostileNames()[0];
    TTagEntries entries;
    Add(entries, QStringLiteral("2024AB0001"), QStringLiteral("E1"), QStringLiteral("N1"));
    Add(entries, QStringLiteral("AFREE"));                                 // in the loaded list
    Add(entries, QStringLiteral("2024AB0002"), QStringLiteral("EANIMAL")); // on an animal
    Add(entries, QStringLiteral("2024AB0003"), QStringLiteral("ETAG"));    // on an assigned tag
    Add(entries, QStringLiteral("ONANIMAL"));                              // the Visual ID of an animal
    Add(entries, QStringLiteral("2024AB0001"));                            // twice in the run
    Add(entries, QStringLiteral("2024AB0004"), QStringLiteral("EFREE"));   // taken from a free tag
    Add(entries, hostile);
    // Of the eight entries five are rejected and three stored. The messages come back in the order
    // of the entries, and a rejection does not stop the rest of the run.
    const QStringList rejected = TagList::StoreTagEntries(*list, entries, TagList::smAdd, free);
    EXPECT_EQ(rejected,
              (QStringList{"Visual ID \"AFREE\" already exists",
                           "Electronic ID \"EANIMAL\" is already allocated to Visual ID \"ONANIMAL\"",
                           "Electronic ID \"ETAG\" is already allocated to Visual ID \"ZASSIGNED\"",
                           "Visual ID \"ONANIMAL\" already exists", "Visual ID \"2024AB0001\" already exists"}));
    EXPECT_EQ(TagList::RejectionReport(rejected).first(),
              QStringLiteral("These (5) tags already exist in VEK.  Tags must be unique throughout the system.\n"));
    // Two free tags from the seed and three stored ones make five. Taking EFREE from BFREE does
    // not change the count, as BFREE stays a free tag. The list grows from three to six in the
    // same way.
    EXPECT_EQ(free, 5);
    EXPECT_EQ(list->Count(), 6);
    EXPECT_GE(list->IndexOf(hostile.toUpper()), 0);
    // Split by the default format: four year digits, five of the prefix, four of the number.
    QStringList rows = Rows();
    // Sorting again in memory gives the hostile Visual ID a fixed place between BFREE and
    // ZASSIGNED, whatever the database's own order makes of its characters.
    rows.sort(Qt::CaseInsensitive);
    // The split goes by position and not by letters and digits: 2024AB0001 gives the year 2024,
    // the next five characters AB000 as prefix and the remaining 1 as number. EFREE now stands on
    // 2024AB0004, and BFREE has lost it.
    EXPECT_EQ(
        rows,
        (QStringList{"2024AB0001|1|False|-|E1|N1|AB000|2024|1", "2024AB0004|1|False|-|EFREE|-|AB000|2024|4",
                     "afree|1|False|-|-|-|-|-|-", "BFREE|1|False|-|-|-|-|-|-",
                     QStringLiteral("%1|1|False|-|-|-|%2|2000|0").arg(hostile.toUpper(), hostile.toUpper().mid(4, 5)),
                     "ZASSIGNED|1|True|50|ETAG|NTAG|-|-|-"}));
}

// A failure at the tenth tag stores none of the run and leaves the loaded list and count as they were.
TEST_F(TagLists, AFailingStoreLeavesTheListAsItWas)
{
    int assigned = 0, free = 0;
    std::unique_ptr<TTagList> list = TagList::LoadTagListCounted(assigned, free);
    const QStringList before = Rows();
    // The trigger refuses an insert once the table holds 12 rows. With three seeded rows the first
    // nine tags go in and the tenth fails, so there are nine inserts to be undone.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_VIDList WHEN "
                                        "(SELECT Count(*) FROM SA_VIDList) >= 12 BEGIN SELECT RAISE(ABORT, 'injected "
                                        "fault'); END"));
    TTagEntries entries;
    for (int n = 1; n <= 20; ++n)
        Add(entries, QStringLiteral("RUN%1").arg(n, 2, 10, QLatin1Char('0')));
    EXPECT_ANY_THROW(TagList::StoreTagEntries(*list, entries, TagList::smAdd, free));
    EXPECT_EQ(Rows(), before);
    // The list and the count may change only once the whole run is stored. Otherwise they would
    // show tags that the table does not have.
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(free, 2);
}

// Each entry is a step; a cancel half-way stores none of the run.
TEST_F(TagLists, AStoreFollowsItsProgressAndACancelStoresNothing)
{
    // This way of loading returns no counts, so the seed's two free tags are set by hand.
    int free = 2;
    std::unique_ptr<TTagList> list = TagList::LoadTagList();
    const QStringList before = Rows();
    TTagEntries entries;
    for (int n = 1; n <= 5; ++n)
        Add(entries, QStringLiteral("P%1").arg(n));
    TProgress progress;
    // The cancel comes from inside the progress signal, at step 3 of 5, while the store is
    // running. The store then ends with EAbort.
    QObject::connect(&progress, &TProgress::progressChanged, [&progress](int Position, int) {
        if (Position == 3)
            progress.cancel();
    });
    EXPECT_THROW(TagList::StoreTagEntries(*list, entries, TagList::smAdd, free, &progress), EAbort);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(free, 2);

    TProgress counted;
    // The same entries and list serve again. All five are accepted, which shows that the cancelled
    // run neither used up the entries nor left one of their Visual IDs behind to be rejected as
    // existing.
    EXPECT_TRUE(TagList::StoreTagEntries(*list, entries, TagList::smAdd, free, &counted).isEmpty());
    EXPECT_EQ(QStringLiteral("%1/%2").arg(counted.progress()).arg(counted.maximum()), QStringLiteral("5/5"));
    EXPECT_EQ(free, 7);
}

TEST_F(TagLists, NLISOnlyPairsIDsWithTagsAndAnimalsAndMarkedFreeTagsAreDeleted)
{
    // One entry for each outcome: ZASSIGNED is a tag and gets the trimmed NNEW, ONANIMAL is found
    // among the animals, a blank NLIS ID leaves BFREE as it was, and a blank Visual ID is passed
    // over.
    TTagEntries entries;
    Add(entries, QStringLiteral("ZASSIGNED"), QString(), QStringLiteral(" NNEW "));
    Add(entries, QStringLiteral("ONANIMAL"), QString(), QStringLiteral("NANIMAL"));
    Add(entries, QStringLiteral("BFREE"), QString(), QStringLiteral("   "));
    Add(entries, QStringLiteral("   "), QString(), QStringLiteral("NTAG"));
    int free = 2;
    std::unique_ptr<TTagList> list = TagList::LoadTagList();
    // Entries that are passed over are not reported as rejections, so the result is empty although
    // two of the four changed nothing.
    EXPECT_TRUE(TagList::StoreTagEntries(*list, entries, TagList::smNLISOnly, free).isEmpty());
    EXPECT_EQ(QueryRows("SELECT VisualID, NLISID FROM SA_VIDList ORDER BY VisualID"),
              (QStringList{"afree|-", "BFREE|-", "ZASSIGNED|NNEW"}));
    EXPECT_EQ(QueryRows("SELECT VisualID, NLISID FROM SA_AllAnimals"), QStringList{"ONANIMAL|NANIMAL"});
    EXPECT_EQ(list->Count(), 3); // the loaded list is not changed by this mode

    // No tag is marked yet, so nothing is deleted and the count stays at two for the next call.
    EXPECT_EQ(TagList::DeleteMarkedTags(*list, free), 0);
    for (int i = 0; i < list->Count(); ++i)
        list->Objects(i)->Marked = true; // the assigned tag's mark is ignored
    // Three tags are marked but two are deleted. They leave the list and the table together, and
    // the free count falls from two to zero.
    EXPECT_EQ(TagList::DeleteMarkedTags(*list, free), 2);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(Listed(*list), QStringList{"ZASSIGNED|1|ETAG|NTAG"});
    EXPECT_EQ(QueryRows("SELECT VisualID FROM SA_VIDList"), QStringList{"ZASSIGNED"});
}

} // namespace
