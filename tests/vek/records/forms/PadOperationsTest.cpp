// Paddock operations: the catalogue, the operations the wizard lists, and the activities of an operation with their
// flags folded into it.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Version.h"
#include "vek/records/PadOperations.h"
#include "vek/records/forms/OperationsList.h"
#include "lib/ovcont/ovOutlookBar.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/db/RecsIDs.h"
#include "vek/shell/CompanySettings.h"

#include <QListWidget>

using namespace PadOperations;

namespace {

// Fills the activity, operation and page tables with a small set whose flags differ just where the
// tests look. It also puts back the company switch that one test turns on.
class PadOperationsData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Activities: 3 chemical, 5 fertiliser (one area, one crop), 7 the harvest (disabled), 0 the area page.
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, "
                                  "MultipleAllowed, UniqueCrops, NeedArea, Tips) VALUES "
                                  "(0, 'Areas', 0, -1, -1, -1, 0, -1, NULL), (3, 'Chem', 0, -1, -1, -1, 0, 0, 'Spray tip'), "
                                  "(7, 'Fert', 0, 0, -1, 0, -1, 0, ''), (14, 'Harvest', -1, -1, -1, -1, 0, 0, NULL)"));
        // The primary activity decides whether an operation can be listed: 14 is the disabled one,
        // which takes 1151 off the list, while 3 and 7 are enabled. The groups 0, 1 and 2 are what
        // the list is filled by, and group 1 holds a single operation.
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1143, 3, 0, 'Spraying'), (1145, 7, 0, 'Fertilising'), (1151, 14, 0, 'Harvest'), "
                                  "(1188, 3, 0, 'Assess'), (1189, 3, 0, 'Contaminants'), (1152, 3, 1, 'Machinery'), "
                                  "(1180, 7, 2, 'Pasture')"));
        // Operation 1143: the area page, then fertiliser, then chemical; a hidden row of another user in between.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, CanFinish, "
                                  "CanDisable, Enabled, IsVisible) VALUES (1, 1143, 3, 3, 0, 0, -1, -1), "
                                  "(2, 1143, 2, 7, -1, -1, 0, -1), (1, 1143, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1143, 4, 14, -1, -1, -1, 0), (1, 1180, 1, 7, 0, 0, -1, -1)"));
    }
    void TearDown() override
    {
        // The switch is not part of the test database's rows set up here, so it is turned off by
        // hand. Left on, it would add operation 1189 to lists filled later.
        CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, false);
        TVekDataFixture::TearDown();
    }
    // Writes a row as its shown name and operation number. The cast relies on the list having been
    // filled by FillOperationsList, which hangs a TOperation on each item.
    static QStringList Texts(const QListWidget &List)
    {
        QStringList texts;
        for (int i = 0; i < List.count(); ++i)
            texts << List.item(i)->text() + QLatin1Char('=') +
                         QString::number(static_cast<TOperation *>(Global::ItemObject(List.item(i)))->OperationID);
        return texts;
    }
};

TEST(PadOperationCatalogue, NamesIconsAndHelp)
{
    // An id the catalogue does not know, such as 1146, still gets a readable name with the number
    // in it, the icon index -999 and the help context 0.
    const struct {
        int id;
        QString name;
        int icon, help;
    } cases[] = {{1143, dbRecs::GetDisplayNameForRecsID(3), 0, 9830},
                 {1139, QStringLiteral("Sundry Item Consumption"), 10, 9940},
                 {1150, QStringLiteral("Diseases and Pests Monitoring"), 14, 9840},
                 {1179, QStringLiteral("Pests and Diseases Models"), -999, 0},
                 {1188, dbRecs::GetDisplayNameForRecsID(21), 16, 0},
                 {1000, QStringLiteral("General Overheads"), -999, 0},
                 {1146, QStringLiteral("Unknown Operation (1146)"), -999, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(GetOperationName(c.id), c.name) << c.id;
        EXPECT_EQ(GetOperationIconIndex(c.id), c.icon) << c.id;
        EXPECT_EQ(GetOperationHelpContext(c.id), c.help) << c.id;
    }
    // Sowing follows the horticulture setting.
    const Version::TVersionFlags saved = Version::Flags();
    QStringList sowing;
    for (const bool horticulture : {false, true}) {
        Version::Flags().Horticulture = horticulture;
        sowing << GetOperationName(1144);
        // The operation's name has to agree with the display name of records id 9 under both
        // settings. That the two settings differ at all is checked after the loop.
        EXPECT_EQ(sowing.last(), dbRecs::GetDisplayNameForRecsID(9));
    }
    // This test has no fixture to restore the flags, so the whole set is put back here.
    Version::Flags() = saved;
    EXPECT_NE(sowing[0], sowing[1]);
    // Activities 2 and 0 share the help context 9000, while 1, 19 and 20 have their own.
    for (const auto &[activity, help] : {std::pair{1, 9930}, {19, 9019}, {20, 9020}, {2, 9000}, {0, 9000}})
        EXPECT_EQ(GetActivityHelpContext(activity), help) << activity;
}

TEST_F(PadOperationsData, ListsOperationsByStoredNameWithEnabledPrimaries)
{
    QListWidget list;
    // The second argument is the group, the third the operation to select. 1143 sorts behind 1145,
    // so the current row becomes 1.
    FillOperationsList(&list, 0, 1143);
    // Fertilising before Spraying (stored names); harvest's primary is disabled; 1188 never, 1189 only for Orbanvale.
    EXPECT_EQ(Texts(list), QStringList({GetOperationName(1145) + "=1145", GetOperationName(1143) + "=1143"}));
    EXPECT_EQ(list.currentRow(), 1);
    // Each shows its icon of the cropping activities' images: fertilising 4, spraying 0.
    TImageList *images = PadGlobals::DiaryImageList(QStringLiteral("ImageList_CroppingActivities"));
    ASSERT_TRUE(images);
    // Icons have no comparison of their own, so the drawn pixels are compared.
    for (const auto &[row, icon] : {std::pair{0, 4}, {1, 0}})
        EXPECT_EQ(list.item(row)->icon().pixmap(16, 16).toImage(), images->Images.at(icon).toImage()) << row;
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    // Operation 4711 is not in the list, and the selection falls back to the first row.
    FillOperationsList(&list, 0, 4711);
    EXPECT_EQ(Texts(list), QStringList({GetOperationName(1189) + "=1189", GetOperationName(1145) + "=1145",
                                        GetOperationName(1143) + "=1143"}));
    EXPECT_EQ(list.currentRow(), 0);
    // Refilling frees the old operations.
    const int live = TListObject::LiveCount();
    FillOperationsList(&list, 1, 0);
    // The three operations of the last fill are freed and the single one of group 1 is created,
    // which makes a net change of two.
    EXPECT_EQ(TListObject::LiveCount(), live - 2);
    // An unknown group raises an error, but the old entries are already gone by then, so the list
    // is left empty and holds no operations of the earlier group.
    EXPECT_THROW(FillOperationsList(&list, 9, 0), Exception);
    EXPECT_EQ(list.count(), 0);
    QWidget other;
    // The function accepts a widget of any class, and one that is not an operations list is
    // refused with an exception.
    EXPECT_THROW(ClearOperationsList(&other), Exception);

    EXPECT_EQ(GetPrimaryActivityID(1145), 7);
    // An operation that is not in the table gives -1. Zero could not serve for that, as 0 is a
    // real activity.
    EXPECT_EQ(GetPrimaryActivityID(4711), -1);
    EXPECT_EQ(GetActivityTips(3), QStringLiteral("Spray tip"));
    // Three ways to have no tip: 0 stores null, 7 an empty text, and 99 does not exist. They all
    // get the standard text, whose lines are parted by a carriage return.
    for (const int activity : {0, 7, 99})
        EXPECT_EQ(GetActivityTips(activity), QStringLiteral("Use the tools menu to add new items\rCtrl-Enter to add another line"))
            << activity;
}

TEST_F(PadOperationsData, ActivitiesInPageOrderFoldTheirFlags)
{
    TOperation spraying;
    spraying.OperationID = 1143;
    std::vector<std::unique_ptr<TPadActivity>> activities;
    LoadOperationActivities(spraying, activities);
    QStringList got;
    for (const auto &a : activities)
        got << QStringLiteral("%1 %2 %3%4%5%6").arg(a->ActivityID).arg(a->Activity).arg(a->CanFinish).arg(a->CanDisable)
                   .arg(a->Enabled).arg(a->IsVisible);
    // The order is that of ProcessOrder, and the fertiliser page counts although its row belongs
    // to user 2. The digits are CanFinish, CanDisable, Enabled and IsVisible; loading leaves the
    // last at 0 even for rows stored as visible.
    EXPECT_EQ(got, QStringList({"0 " + dbRecs::GetDisplayNameForActivityID(0) + " 0010",
                                "7 " + dbRecs::GetDisplayNameForActivityID(7) + " 1100",
                                "3 " + dbRecs::GetDisplayNameForActivityID(3) + " 0010"}));
    // The fertiliser page uses no paddocks, one area, one crop; the area page's NeedArea does not count.
    EXPECT_FALSE(spraying.UsesPaddocks);
    // Cropped areas stay on because the three pages all use them. For the flags that permit
    // something, one page without it is enough to clear the operation's flag; UniqueCrops works
    // the other way round, and one page that has it sets it.
    EXPECT_TRUE(spraying.UsesCroppedAreas);
    EXPECT_FALSE(spraying.MultipleAllowed);
    EXPECT_TRUE(spraying.UniqueCrops);
    EXPECT_FALSE(spraying.NeedArea);
    // Pasture monitoring keeps paddocks; an operation without activities keeps the starting flags.
    TOperation pasture, none;
    // Its one page is activity 7, stored without paddocks, so folding alone would turn
    // UsesPaddocks off. This operation is exempt from that, but not from the single-area rule.
    pasture.OperationID = 1180;
    none.OperationID = 1150;
    // Set beforehand to show that loading resets the flags first and does not fold into what was
    // there before.
    none.NeedArea = true;
    // The vector from the first load is handed in again; getting one entry back shows that it is
    // emptied before it is filled.
    LoadOperationActivities(pasture, activities);
    EXPECT_EQ(activities.size(), 1u);
    EXPECT_TRUE(pasture.UsesPaddocks);
    EXPECT_FALSE(pasture.MultipleAllowed);
    LoadOperationActivities(none, activities);
    EXPECT_TRUE(activities.empty());
    EXPECT_TRUE(none.UsesPaddocks && none.UsesCroppedAreas && none.MultipleAllowed);
    EXPECT_FALSE(none.UniqueCrops || none.NeedArea);

    TPadActivity source, copy;
    source.Activity = QStringLiteral("X");
    source.ActivityID = 9;
    source.UniqueCrops = source.CanDisable = source.IsVisible = true;
    CopyPadActivity(copy, source);
    EXPECT_EQ(copy.Activity, QStringLiteral("X"));
    EXPECT_EQ(copy.ActivityID, 9);
    EXPECT_TRUE(copy.UniqueCrops && copy.CanDisable && copy.IsVisible);
    // Flags that the source left unset stay false in the copy, which also pins the starting values
    // of a new TPadActivity.
    EXPECT_FALSE(copy.Enabled || copy.NeedArea);
}

} // namespace
