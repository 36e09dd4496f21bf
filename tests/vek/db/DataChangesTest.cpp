// Changes told while screens hold them: collected once each, in order, and handed on when the last hold ends; a
// client switch drops what was held for the client that went.
#include "vek/db/DataChanges.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class DataChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&DataChanges::Notifier(), &TDataChanges::RecordsChanged, &Receiver,
                         [this](const TRecordsChange &c) {
                             Told << c.JobNo;
                             HeldWhenTold = HeldWhenTold || DataChanges::Held();
                         });
        QObject::connect(&DataChanges::Notifier(), &TDataChanges::RecordsDelivered, &Receiver,
                         [this] { Delivered << Told.size(); });
        QObject::connect(&DataChanges::Notifier(), &TDataChanges::ListChanged, &Receiver,
                         [this](int n) { Lists << n; });
    }
    QObject Receiver;
    QList<int> Told, Lists;
    // The number of changes told at each delivery.
    QList<int> Delivered;
    bool HeldWhenTold = false;
};

TEST_F(DataChangesTest, HeldChangesArriveOnceEachWhenTheLastHoldEnds)
{
    DataChanges::RecordsChanged({3, 1});
    EXPECT_EQ(Told, QList<int>{1});
    {
        std::optional<DataChanges::THold> outer;
        outer.emplace();
        DataChanges::RecordsChanged({3, 2});
        {
            const DataChanges::THold inner;
            DataChanges::RecordsChanged({5, 3});
            DataChanges::RecordsChanged({3, 2});
        }
        EXPECT_EQ(Told, QList<int>{1});
        // Lists are not views: they are told at once.
        DataChanges::ListChanged(7);
        EXPECT_EQ(Lists, QList<int>{7});
        EXPECT_EQ(Delivered, QList<int>{1});
        outer.reset();
        EXPECT_EQ(Told, (QList<int>{1, 2, 3}));
        // The held changes are delivered as one lot.
        EXPECT_EQ(Delivered, (QList<int>{1, 3}));
    }
    EXPECT_FALSE(HeldWhenTold);
    EXPECT_FALSE(DataChanges::Held());
}

TEST_F(DataChangesTest, AClientSwitchDropsWhatWasHeld)
{
    int switched = 0;
    QObject::connect(&DataChanges::Notifier(), &TDataChanges::ClientSwitched, &Receiver,
                     [&](int id) { switched = id; });
    {
        const DataChanges::THold hold;
        DataChanges::RecordsChanged({3, 9});
        DataChanges::ClientSwitched(4);
    }
    EXPECT_EQ(switched, 4);
    EXPECT_TRUE(Told.isEmpty());
    EXPECT_TRUE(Delivered.isEmpty());
}

} // namespace
