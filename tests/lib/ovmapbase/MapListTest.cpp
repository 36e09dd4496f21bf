// The map pointer list: its growth steps, its change events with their exact counts, and Delete's message.
#include "lib/ovmapbase/MapList.h"
#include "tests/lib/ovutil/RecordingRequests.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Makes a distinct list item out of a number. The tests only compare these pointers and never
// follow them, so no memory need stand behind them; P(0) is the null item that the Pack test uses.
void *P(quintptr N)
{
    return reinterpret_cast<void *>(N);
}

// A list whose events are counted.
struct TCountedList {
    TMapList List;
    int Before = 0;
    int After = 0;
    TCountedList()
    {
        // Both handlers hold this object's address, so a copied TCountedList would go on counting
        // into the one it was copied from.
        List.OnBeforeModify = [this] { ++Before; };
        List.OnModify = [this] { ++After; };
    }
    void Fill(int N)
    {
        for (int i = 1; i <= N; ++i)
            List.Add(P(quintptr(i)));
        // Each Add fires events too, so the counts start over here and the test sees only what its
        // next operation fires.
        Before = After = 0;
    }
    void Reset() { Before = After = 0; }
};

} // namespace

TEST(MapList, GrowsInFixedSteps)
{
    TMapList list;
    struct TStep {
        int Items;
        int Capacity;
    };
    // One list is filled on from row to row, so the item counts must ascend. The 33rd item takes
    // the capacity from 32 to 64 and the 65th to 128; from there each step adds 128, as with 257
    // items giving 384.
    for (const TStep step : {TStep{1, 32}, TStep{32, 32}, TStep{33, 64}, TStep{64, 64}, TStep{65, 128}, TStep{128, 128},
                             TStep{129, 256}, TStep{257, 384}, TStep{385, 512}}) {
        while (list.Count() < step.Items)
            list.Add(P(quintptr(list.Count() + 1)));
        EXPECT_EQ(list.Capacity(), step.Capacity) << step.Items << " items";
    }
    EXPECT_EQ(list.Get(0), P(1));
    EXPECT_EQ(list.Last(), P(385));
}

TEST(MapList, FiresItsEventsAsTheOwnerExpects)
{
    TCountedList c;
    c.Fill(3);
    // Clear counts one before-event but two after-events, and gives up the capacity as well.
    c.List.Clear();
    EXPECT_EQ(c.Before, 1);
    EXPECT_EQ(c.After, 2);
    EXPECT_EQ(c.List.Capacity(), 0);

    c.Fill(3);
    // Moving an item onto its own index still fires one pair of events, though the order stays the
    // same.
    c.List.Move(2, 2);
    EXPECT_EQ(c.Before, 1);
    EXPECT_EQ(c.After, 1);

    c.Reset();
    // The before-event comes even when the item is not found; the after-event does not.
    EXPECT_EQ(c.List.Remove(P(99)), -1);
    EXPECT_EQ(c.Before, 1);
    EXPECT_EQ(c.After, 0);
    EXPECT_EQ(c.List.Count(), 3);

    // Remove and Move carry the events of the Delete and Insert they call.
    c.Reset();
    // Remove's own before-event plus Delete's pair make 2 and 1. Move below has a pair of its own,
    // plus one each from Delete and Insert, which makes 3 and 3.
    EXPECT_EQ(c.List.Remove(P(2)), 1);
    EXPECT_EQ(c.Before, 2);
    EXPECT_EQ(c.After, 1);
    c.Reset();
    c.List.Move(0, 1);
    EXPECT_EQ(c.Before, 3);
    EXPECT_EQ(c.After, 3);
    EXPECT_EQ(c.List.Get(0), P(3));
    EXPECT_EQ(c.List.Get(1), P(1));

    // SetCount fires only the after-event.
    c.Reset();
    c.List.SetCount(5);
    EXPECT_EQ(c.Before, 0);
    EXPECT_EQ(c.After, 1);
}

TEST(MapList, BeforeAddMayChooseTheIndex)
{
    TMapList list;
    list.Add(P(1));
    list.Add(P(2));
    TMapList *sender = nullptr;
    // The index is passed by reference, so the handler's 0 puts the item at the front and is also
    // what Add returns.
    list.OnBeforeAdd = [&](TMapList *ASender, int &ANewIndex) {
        sender = ASender;
        ANewIndex = 0;
    };
    EXPECT_EQ(list.Add(P(3)), 0);
    EXPECT_EQ(sender, &list);
    EXPECT_EQ(list.First(), P(3));
    EXPECT_EQ(list.Count(), 3);
    // An index the handler gives out of range fails as Insert does.
    list.OnBeforeAdd = [](TMapList *, int &ANewIndex) { ANewIndex = 9; };
    EXPECT_EQ(TestSupport::MessageOf([&] { list.Add(P(4)); }), QStringLiteral("IndexError in TMapList"));
    EXPECT_EQ(list.Count(), 3);
}

TEST(MapList, DeleteShowsItsFailureAndLeavesTheList)
{
    TRecordingRequests hooks;
    TCountedList c;
    c.Fill(3);
    // Index 5 is outside the three items. Delete catches the error itself and shows it with its
    // own prefix, so nothing is thrown to the caller and no after-event follows.
    c.List.Delete(5);
    EXPECT_EQ(hooks.Messages, QStringList{QStringLiteral("Error in MapList.Delete - IndexError in TMapList")});
    EXPECT_EQ(c.List.Count(), 3);
    EXPECT_EQ(c.After, 0);

    // A refused edit lock of the owner is shown the same way.
    hooks.Messages.clear();
    c.List.OnBeforeModify = [] { throw Exception(QStringLiteral("Layer locked by Fred")); };
    c.List.Delete(0);
    EXPECT_EQ(hooks.Messages, QStringList{QStringLiteral("Error in MapList.Delete - Layer locked by Fred")});
    EXPECT_EQ(c.List.Count(), 3);
    // ... while the other operations pass it to the caller, unchanged.
    EXPECT_EQ(TestSupport::MessageOf([&] { c.List.Put(0, P(7)); }), QStringLiteral("Layer locked by Fred"));
    EXPECT_EQ(c.List.Get(0), P(1));
    // The list fires OnBeforeModify once more when it is destroyed. A handler that still throws
    // there could let an exception out of a destructor, which ends the program.
    c.List.OnBeforeModify = nullptr;
}

TEST(MapList, ChecksIndexesOfItsChangingOperations)
{
    const QString indexError = QStringLiteral("IndexError in TMapList");
    TMapList list;
    list.Add(P(1));
    list.Add(P(2));
    // Inserting at Count is allowed and appends; Count + 1 is the first index refused. Exchange,
    // Put and Move need an existing item, so with three items index 3 already fails.
    list.Insert(list.Count(), P(3));
    EXPECT_EQ(list.Last(), P(3));
    EXPECT_EQ(TestSupport::MessageOf([&] { list.Insert(list.Count() + 1, P(4)); }), indexError);
    EXPECT_EQ(TestSupport::MessageOf([&] { list.Insert(-1, P(4)); }), indexError);
    EXPECT_EQ(TestSupport::MessageOf([&] { list.Exchange(0, 3); }), indexError);
    EXPECT_EQ(TestSupport::MessageOf([&] { list.Put(3, P(4)); }), indexError);
    EXPECT_EQ(TestSupport::MessageOf([&] { list.Move(0, 3); }), indexError);
    // A capacity below the current count of 3 is refused rather than cutting items off.
    EXPECT_EQ(TestSupport::MessageOf([&] { list.SetCapacity(2); }), indexError);
    EXPECT_EQ(TestSupport::MessageOf([&] { list.SetCount(-1); }), indexError);
    EXPECT_EQ(TestSupport::MessageOf([&] { list.SetCount(TMapList::MaxListSize + 1); }), indexError);
    EXPECT_EQ(list.Count(), 3);
    list.Exchange(0, 2);
    EXPECT_EQ(list.First(), P(3));
    EXPECT_EQ(list.IndexOf(P(1)), 2);
    // Reads outside the list touch nothing.
    EXPECT_EQ(list.Get(5), nullptr);
}

TEST(MapList, PacksAndSetsItsCount)
{
    TMapList list;
    for (void *item : {P(0), P(1), P(0), P(2)})
        list.Add(item);
    list.Pack();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), P(1));
    EXPECT_EQ(list.Get(1), P(2));

    list.Add(P(3));
    list.Add(P(4));
    // Growing from 4 to 10 keeps the first four items and fills indexes 4 to 9 with null.
    list.SetCount(10);
    EXPECT_EQ(list.Count(), 10);
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(list.Get(i), nullptr) << i;
    EXPECT_EQ(list.Get(3), P(4));
    list.SetCount(1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Expand(), &list);
}

TEST(MapList, DestructionClearsWithTheOwnersEvents)
{
    int before = 0;
    int after = 0;
    {
        TMapList list;
        list.Add(P(1));
        // Set after the Add so that only the destruction is counted; it gives the same one and two
        // events as Clear. The counters stand outside the inner block because they must outlive
        // the list.
        list.OnBeforeModify = [&] { ++before; };
        list.OnModify = [&] { ++after; };
    }
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2);
}
