// Livestock and crop-monitoring mixes, inventory items by type and harvested crops in stock, over schema-made
// tables.
#include "tests/vek/db/widgets/ListFillFixture.h"
#include "vek/db/widgets/ListFillMixes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace dBLists;

namespace {

// The fixture seeds one small set of rows per mix table, and the tests fill outlines, menus and
// lists from them. Rows that share a MixName form one mix: it becomes a top item in an outline,
// with the rows below it as members. Items() indents members by two spaces, so the expected lists
// show the levels too. Tests that expect success end by checking that no trap was recorded.
class ListFillLivestockMixes : public TListFillFixture {
protected:
    void SetUp() override
    {
        TListFillFixture::SetUp();
        // NULLs are placed on purpose: one Weaning row lacks a method, and the Check row lacks
        // both consumable and method. They show which parts of a member's text fall away.
        ExecAll({"INSERT INTO Units (UnitID, Unit) VALUES (1, 'mL/hd'), (2, 'kg/hd')",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ApplUnits) VALUES (20, 'Drench', 16, 1), "
                 "(21, 'Vaccine', 16, 1), (30, 'Hay', 32, 2), (1, 'Urea', 1, 2), (2, 'Roundup', 2, 1)",
                 "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (5, 'Drenching'), (6, 'Vaccinating'), "
                 "(7, 'Feeding')",
                 "INSERT INTO LS_Method (MethodID, Method) VALUES (1, 'Oral'), (2, 'Trail')",
                 "INSERT INTO LS_VetMixes (ClientID, MixName, ActivityID, ConID, MethodID, RateHD) VALUES "
                 "(1, 'Weaning', 5, 20, 1, 10.5), (1, 'Weaning', 6, 21, NULL, 2), (1, 'Check', 6, NULL, NULL, 0)",
                 "INSERT INTO LS_SuppFeedMixes (ClientID, MixName, ActivityID, ConID, MethodID, RateHD) VALUES "
                 "(1, 'Winter', 7, 30, 2, 1.25)",
                 "INSERT INTO InvSuppliers (SupplierID, Supplier) VALUES (1, 'Smith Trucking')",
                 "INSERT INTO QV_TransportModes (ModeID, Mode) VALUES (1, 'Truck'), (2, 'Walk')",
                 "INSERT INTO QV_TransportMixes (ClientID, MixName, TransportModeID, CarrierID) VALUES "
                 "(1, 'To sale', 1, 1), (1, 'To sale', 2, NULL)",
                 "INSERT INTO QV_OtherCharges (OtherChargesID, OtherCharges) VALUES (1, 'Yard fees'), (2, 'Levy')",
                 "INSERT INTO QV_SANOtherChargesMixes (ClientID, MixName, OtherChargeID, OCCost) VALUES "
                 "(1, 'Saleyard', 1, 2), (1, 'Saleyard', 2, 1)",
                 "INSERT INTO LS_BirthsMixes (ClientID, MixName, MobID, Tally) VALUES (1, 'Lambing', 1, 100), "
                 "(1, 'Calving', 2, 40)"});
    }
};

TEST_F(ListFillLivestockMixes, EachMixKindShowsItsMembers)
{
    TMultiOutline vet;
    FillVetMixes(&vet);
    // A member's text is put together from activity, "using" consumable, "by" method and the rate
    // with its unit. Parts that are NULL are left out with their joining word. Check has no
    // consumable and so no unit, which leaves "(0 )". Mixes are sorted by name, and a member's ID
    // is its ActivityID.
    EXPECT_EQ(Items(&vet), (QStringList{"Check=-", "  Vaccinating  (0 )=6", "Weaning=-",
                                        "  Drenching  using  Drench  by  Oral  (10.5 mL/hd)=5",
                                        "  Vaccinating  using  Vaccine  (2 mL/hd)=6"}));
    TMultiOutline feeds;
    FillSuppFeedMixes(&feeds);
    EXPECT_EQ(Items(&feeds), (QStringList{"Winter=-", "  Feeding  using  Hay  by  Trail  (1.25 kg/hd)=7"}));
    TMultiOutline transport;
    FillTransportMixes(&transport);
    // The carrier is not part of the text, so "To sale" lists just its modes, and the row without
    // a carrier is still kept.
    EXPECT_EQ(Items(&transport), (QStringList{"To sale=-", "  Truck=1", "  Walk=2"}));
    TMultiOutline charges;
    FillSANOtherChargesMixes(&charges);
    EXPECT_EQ(Items(&charges), (QStringList{"Saleyard=-", "  Yard fees=1", "  Levy=2"}));
    TMultiOutline births;
    FillBirthsMixes(&births);
    // Births mixes stop at the top level: MobID and Tally do not produce members.
    EXPECT_EQ(Items(&births), (QStringList{"Calving=-", "Lambing=-"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFillLivestockMixes, CropMonitoringMixesOfAKindAndCrop)
{
    // CropID 0 marks a mix for any crop. Asking for crop 7 gives Growth (0) and Wheat & barley (7)
    // but not Canola (8). The two Growth rows are inserted with another mix between them, so the
    // test also shows that they are grouped under a single top item.
    ExecAll({"INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (10, 'Plant height'), (11, 'Flowering'), "
             "(12, 'Hail damage')",
             "INSERT INTO CmonMixes (ClientID, MixName, CmonItemID, CmonType, CropID) VALUES "
             "(1, 'Growth', 10, 0, 0), (1, 'Wheat & barley', 11, 0, 7), (1, 'Growth', 11, 0, 0), "
             "(1, 'Damage', 12, 1, 0), (1, 'Canola', 10, 0, 8)"});
    TMultiOutline outline;
    FillCMonMixes(&outline, 0, 7);
    EXPECT_EQ(Items(&outline), (QStringList{"Growth=-", "  Plant height=10", "  Flowering=11", "Wheat & barley=-",
                                            "  Flowering=11"}));
    FillCMonMixes(&outline, 1, 7);
    EXPECT_EQ(Items(&outline), (QStringList{"Damage=-", "  Hail damage=12"}));

    QMenu menu;
    QList<int> clicked;
    // The menu has one action per mix, and its data carries an item ID that the handler reads
    // back: the second action yields 11, the item of Wheat & barley. The lambda captures clicked
    // by reference, so the list must exist whenever an action is triggered.
    FillCMonMixes(&menu, 0, 7, [&](QAction *item) { clicked << item->data().toInt(); });
    QStringList captions;
    for (QAction *a : menu.actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Growth", "Wheat && barley"}));
    EXPECT_TRUE(menu.isEnabled());
    menu.actions().at(1)->trigger();
    EXPECT_EQ(clicked, QList<int>{11});
    // No mix has kind 3, so the refill removes the earlier actions and disables the menu. The
    // click handler may be left out.
    FillCMonMixes(&menu, 3, 7);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFillLivestockMixes, InventoryItemsAndHarvestedCrops)
{
    // ConID 1 is in stock in two rows but must be listed once. The harvest rows go to destination
    // 5, an inventory store, except job 4, which goes to destination 6, which is not one.
    ExecAll({"INSERT INTO Inventory (ClientID, ConID, Quantity) VALUES (1, 1, 10), (1, 1, 5), (1, 2, 3), (1, 20, 1)",
             "INSERT INTO Inventory (ClientID, VarietyID, Quantity) VALUES (1, 11, 50), (1, 12, 20), (1, 21, 7)",
             "INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat'), (2, 'Barley')",
             "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (11, 1, 'Mace'), (12, 1, 'Scepter'), "
             "(21, 2, 'Spartacus')",
             "INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES (1, 5, 'Silo', "
             "-1, -1), (1, 6, 'Buyer', 0, 0)",
             "INSERT INTO HarvRecs (ClientID, JobNo, PABRID, VarietyID, TotUnits, HarvDestID) VALUES (1, 1, 0, 11, 50, "
             "5), (1, 2, 0, 12, 20, 5), (1, 3, 0, 21, 7, 5), (1, 4, 0, 12, 30, 6)",
             "INSERT INTO HarvInvSales (ClientID, HarvDestID, VarietyID, TotUnits, SoldTo) VALUES (1, 5, 12, 20, 'C')"});
    QListWidget list;
    FillInventoryItemsByType(&list, 0);
    // Type 0 means all types. The groups follow the type numbers 1, 2 and 16, with crop seeds
    // last, not the alphabet. Seeds show crop and variety and carry the VarietyID, the others the
    // ConID.
    EXPECT_EQ(Items(&list), (QStringList{"Urea(Fertiliser)=1", "Roundup(Chemical)=2",
                                         "Drench(Veterinary Treatment)=20", "Barley : Spartacus(Crop Seed)=21",
                                         "Wheat : Mace(Crop Seed)=11", "Wheat : Scepter(Crop Seed)=12"}));
    FillInventoryItemsByType(&list, 2);
    EXPECT_EQ(Items(&list), (QStringList{"Roundup(Chemical)=2"}));
    TMultiOutline outline;
    FillInventoryItemsByType(&outline, 0);
    // In an outline the type becomes the parent item, so the suffix in brackets is dropped from
    // the texts.
    EXPECT_EQ(Items(&outline), (QStringList{"Fertiliser=-", "  Urea=1", "Chemical=-", "  Roundup=2",
                                            "Veterinary Treatment=-", "  Drench=20", "Crop Seed=-",
                                            "  Barley : Spartacus=21", "  Wheat : Mace=11", "  Wheat : Scepter=12"}));

    // Scepter's stock is used up.
    TMultiOutline stock;
    // Stock is what was harvested into inventory stores less what was sold from them. For Scepter
    // that is 20 - 20 = 0, so it is left out; the 30 units sent to destination 6 do not count.
    // Mace keeps 50 and Spartacus 7.
    FillInvHarvCropVarieties(&stock);
    EXPECT_EQ(Items(&stock), (QStringList{"Barley=-", "  Spartacus=21", "Wheat=-", "  Mace=11"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    QComboBox combo;
    // Neither filler supports a plain QComboBox. Each call records its own trap and returns, so
    // the two traps stand in call order.
    FillInventoryItemsByType(&combo, 0);
    FillInvHarvCropVarieties(&combo);
    EXPECT_EQ(Shell.TrapTexts().size(), 2);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Lists.FillInventoryItemsByType()"));
    EXPECT_EQ(Shell.Traps.value(1).Routine, QStringLiteral("Lists.FillInvHarvCropVarieties()"));
}

} // namespace
